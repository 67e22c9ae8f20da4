/*
 * Gives the reports their padded columns, member kinds and member records. lidOpzoeken moves the
 * shared store to a number and lets huidigLid copy the record found there; code that walks the
 * store itself can call huidigLid directly.
 */
#include "members/ledenrapport.h"

#include "core/kix.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "members/ledentabel.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor::members {

QString links(const QString &tekst, int breedte)
{
    return values::padRight(tekst.trimmed(), breedte);
}

QString rechts(const QString &tekst, int breedte)
{
    return values::padLeft(tekst.trimmed(), breedte);
}

bool isCombinatie(const QString &lidnr)
{
    return values::Val(lidnr.trimmed().mid(4, 4)) >= 9000;
}

bool isJunior(const QDate &geboren, int jaar)
{
    return geboren.isValid() && geboren > QDate(jaar - 18, 1, 1);
}

QDate geboortedatum(const QString &tekst)
{
    const QDate d = values::parseDate(tekst.trimmed());
    return d.isValid() && d.year() != 1899 ? d : QDate();
}

double coordinaatWaarde(const QString &tekst)
{
    QString t = tekst;
    const int komma = t.indexOf(QLatin1Char(','));
    if (komma >= 0)
        t[komma] = QLatin1Char('.');
    return values::Val(t);
}

LidGegevens lidOpzoeken(const QString &lidnr)
{
    // A member who is not found keeps his number, so a list can still print it in front of empty
    // columns.
    if (!lidVinden(shared().lid, lidnr)) {
        LidGegevens g;
        g.lidnr = lidnr.trimmed();
        return g;
    }
    return huidigLid();
}

LidGegevens huidigLid()
{
    const RecordStore &lid = shared().lid;
    LidGegevens g;
    g.gevonden = true;
    g.lidnr = lid.text(QStringLiteral("NPO-lidnr"));
    g.naam = naamopuitslag();
    g.adres = lid.text(QStringLiteral("Adres"));
    g.postcode = lid.text(QStringLiteral("Postcode"));
    g.woonplaats = lid.text(QStringLiteral("Woonplaats"));
    g.telefoon = lid.text(QStringLiteral("Telefoon"));
    g.gpsNoord = lid.text(QStringLiteral("GPS-Noord"));
    g.gpsOost = lid.text(QStringLiteral("GPS-Oost"));
    g.zone = lid.text(QStringLiteral("Zone"));
    g.kombinatie = lid.text(QStringLiteral("Kombinatie"));
    g.email = lid.text(QStringLiteral("E-mail"));
    const QDateTime geboren = lid.field(QStringLiteral("Geb-datum")).toDateTime();
    // An empty birth date is stored as a day in 1899, so that year counts as no date.
    if (geboren.isValid() && geboren.date().year() != 1899)
        g.geboren = geboren.date();
    // adresDeel has its printed codes in this same order.
    const char *rollen[6] = {"Je", "Ri", "HB", "Pe", "Se", "Vo"};
    for (int i = 0; i < 6; ++i)
        g.rol[i] = lid.field(QString::fromLatin1(rollen[i])).toInt();
    return g;
}

QList<int> verenigingsRijen(const Grid &leden, const QString &club)
{
    QList<int> rijen;
    const QString nr = club.trimmed();
    int r = leden.fixedRows();
    // The club's rows must be adjacent: a second block further down is not collected. Sorting on
    // member number brings them together, as the number begins with the club.
    while (r < leden.rows() && leden.textMatrix(r, NPOvernr).trimmed() != nr)
        ++r;
    while (r < leden.rows() && leden.textMatrix(r, NPOvernr).trimmed() == nr)
        rijen << r++;
    return rijen;
}

} // namespace qor::members
