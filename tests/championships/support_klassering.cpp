/*
 * Puts records into the shared race stores with just the fields set here. Two functions each add a
 * pool sheet to vspoule; the third changes a pigeon already in duif, so one must be stored before
 * it is called. The outcome of each update goes to fixture() with the store's error text.
 */
#include "championships/support_klassering.h"

#include "core/recordstore.h"
#include "core/shared.h"

#include "coresupport.h"

#include <QDateTime>

using namespace qor;

namespace qortest {

void klasseringBlad(const QString &lidnr, int inleg)
{
    RecordStore &p = shared().vspoule;
    p.addNew();
    p.setField(QStringLiteral("Org"), QStringLiteral("A01"));
    p.setField(QStringLiteral("Lid"), lidnr);
    p.setField(QStringLiteral("OrgLid"), QStringLiteral("A01") + lidnr);
    p.setField(QStringLiteral("Inleg"), inleg);
    fixture(p.update(), p.lastError());
}

void kontroleBlad(const QString &lidnr, const QString &lokaal, int inleg, const QString &org)
{
    RecordStore &p = shared().vspoule;
    p.addNew();
    p.setField(QStringLiteral("Org"), org);
    p.setField(QStringLiteral("Lid"), lidnr);
    p.setField(QStringLiteral("Lokaal"), lokaal);
    p.setField(QStringLiteral("OrgLid"), org + lidnr);
    // For A01, centre 1234 and member 12340001 this gives A01123412340001.
    p.setField(QStringLiteral("reserve"), org + lokaal + lidnr);
    p.setField(QStringLiteral("Inleg"), inleg);
    p.setField(QStringLiteral("Uitslag"), QStringLiteral("1"));
    fixture(p.update(), p.lastError());
}

void klasseringGeklokt(int minuut, double snelheid)
{
    RecordStore &d = shared().duif;
    // moveLast() follows the index in use, so without this line another record could be the last.
    d.setIndex(QStringLiteral("Pkey"));
    d.moveLast();
    d.setField(QStringLiteral("Const-tijd"), QStringLiteral("12%100").arg(minuut, 2, 10, QLatin1Char('0')));
    d.setField(QStringLiteral("Zuiv-tijd"), QDateTime(QDate(2024, 5, 18), QTime(12, minuut)));
    d.setField(QStringLiteral("Snelheid"), snelheid);
    fixture(d.update(), d.lastError());
}

} // namespace qortest
