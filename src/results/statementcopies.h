#pragma once
// The copies of the basketing statements printed in the results run
// (`kopie_inkorfstaat`): one per pool sheet of the organisation in hand,
// from the race stores, laid out as the basketing statement with the
// copy's own pigeon lines and its own sheet's costs, and without any of the
// statement's bookings.

#include "race_setup/kosten.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace qor {

class RecordStore;

namespace kopiestaat {

struct Duif {
    qint64 get = 0, band1 = 0, band2 = 0, mandnr = 0;
    QString chipring, ringkey;
    QString vaccin;            // "   ", "NOK" or " OK"
};

struct Kopie {
    QDateTime nu;
    QString wedvluchtnaam;
    QDateTime losdatum;
    QString lidnr, naam;
    double afstand = 0;
    QString lokaal, clubnaam, plaats;
    QString organisatie;
    PouleSysteemRecord ps;
    Poulestaattelling telling;
    QList<Duif> duiven;
};

// The lines of one copy; a line "\f" starts a new page, after which the
// heading is repeated. `regelsPerPagina` is the page's room in lines.
QStringList opmaken(const Kopie &k, int regelsPerPagina);

// The vaccination mark of a loft ring ("   " when it is not registered).
QString vaccinatie(bool gevonden, qint64 vaccin, const QDate &datum, const QDate &vandaag);

// The pigeons of the copy: from the member's pigeon with sequence number 1
// on, at most `inleg` records in the order of member and sequence number,
// those of the member.
QList<Duif> leesDuiven(RecordStore &duif, RecordStore &hok, const QString &lidnr, qint64 inleg, const QDate &vandaag);

} // namespace kopiestaat
} // namespace qor
