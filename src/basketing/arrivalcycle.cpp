/*
 * Counts a race's clocked and basketed pigeons, finishes a participant's pool sheets, deletes
 * pigeons, and builds the texts and file name of the arrival statement. The counts feed the
 * caption: clocked pigeons are counted once per ring, basketed ones by each participant's largest
 * stake, and the share of the two is shown. No state is kept here; the functions work on the
 * stores and grid passed in, and some of them change a store's index and current record. Printing
 * is handed to a hook installed elsewhere.
 */
#include "basketing/arrivalcycle.h"

#include "basketing/koppelingen.h"
#include "core/recordstore.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace qor {

double klokaandeel(int duiven, qint64 ingekorfd)
{
    // Rounding the share in thousandths to a whole number before dividing by 10 leaves one
    // decimal: 37 of 120 gives 308.33, then 308, then 30.8.
    return ingekorfd > 0 ? values::roundHalfEven(1000.0 * duiven / double(ingekorfd), 0) / 10.0 : 0.0;
}

QString tellercaption(const QString &wedvluchtnaam, int duiven, qint64 ingekorfd, const QString &centrum,
                      int centrumduiven)
{
    const double p = klokaandeel(duiven, ingekorfd);
    return wedvluchtnaam + QStringLiteral(".          Totaal ingevoerd: ") + values::Str(duiven)
        + QStringLiteral(" duiven =") + values::Str(p) + QStringLiteral("%.             Ingevoerd inzetlokaal ")
        + centrum + QStringLiteral(": ") + values::Str(centrumduiven) + QStringLiteral(" duiven.");
}

Geklokt geklokteDuiven(RecordStore &duif, const QString &centrum)
{
    Geklokt n;
    if (!duif.isOpen())
        return n;
    const QString station = centrum.trimmed();
    QSet<QString> gezien;
    const bool gelezen = duif.readAll(QStringLiteral("Pkey"),
                                      {QStringLiteral("Pkey"), QStringLiteral("Ver"), QStringLiteral("Const-tijd"),
                                       QStringLiteral("Ringkey")},
                                      [&](const RecordStore::Row &rij) {
        if (!(values::Val(rij.text(2)) > 0))
            return;
        const QString ring = rij.text(3).trimmed();
        // A pigeon without a ring is told apart by its record key, or all ringless pigeons would
        // count as one. The "#" keeps such a key from matching a ring of the same digits.
        const QString sleutel = ring.isEmpty() ? QStringLiteral("#") + rij.text(0) : ring;
        if (gezien.contains(sleutel))
            return;
        gezien.insert(sleutel);
        ++n.totaal;
        if (!station.isEmpty() && rij.text(1).trimmed() == station)
            ++n.centrum;
    });
    // A read that fails halfway gives zeros, not a partial count.
    return gelezen ? n : Geklokt{};
}

qint64 ingekorfdeDuiven(RecordStore &vspoule)
{
    if (!vspoule.isOpen())
        return 0;
    // Sheets of 12 and 8 for one member and 5 for another make 12 + 5 = 17.
    QHash<QString, qint64> perLid;
    (void)vspoule.readAll(QStringLiteral("Pkey"), {QStringLiteral("Lid"), QStringLiteral("Inleg")},
                          [&perLid](const RecordStore::Row &rij) {
        qint64 &inleg = perLid[rij.text(0).trimmed()];
        inleg = std::max(inleg, qint64(rij.number(1)));
    });
    qint64 totaal = 0;
    for (const qint64 inleg : std::as_const(perLid))
        totaal += std::max<qint64>(inleg, 0);
    return totaal;
}

qint64 poulestatenKlaar(RecordStore &vspoule, const QString &lidnr)
{
    const QString lid = lidnr.trimmed();
    if (!vspoule.isOpen() || lid.isEmpty())
        return 0;
    // The walk below stops at the first other member, so it needs the sheets in member order.
    vspoule.setIndex(QStringLiteral("Lid"));
    if (vspoule.seek(lid) != 0)
        return 0;
    // A participant's pigeons count once, however many organisations he
    // plays them in: his share of the total is the largest Inleg of his
    // finished sheets (the participants table's load counts the same), so
    // what a finish adds is how far it raises that.
    qint64 voor = 0;
    qint64 na = 0;
    for (; !vspoule.eof() && vspoule.text(QStringLiteral("Lid")).trimmed() == lid; vspoule.moveNext()) {
        const qint64 inleg = qint64(vspoule.number(QStringLiteral("Inleg")));
        if (vspoule.text(QStringLiteral("Klaar")) == QLatin1String("klaar")) {
            // A sheet finished earlier raises both maxima and so adds nothing by itself. With a
            // finished sheet of 10 and an open one of 14 the result is 14 - 10 = 4, and a second
            // call gives 0.
            voor = std::max(voor, inleg);
            na = std::max(na, inleg);
            continue;
        }
        vspoule.setField(QStringLiteral("Klaar"), QStringLiteral("klaar"));
        // Only a sheet that was really stored counts towards the new maximum; a refused one stays
        // open.
        if (vspoule.update())
            na = std::max(na, inleg);
        else
            vspoule.cancelUpdate();
    }
    return na - voor;
}

bool deelnemerKlaar(RecordStore &vspoule, const QString &lidnr)
{
    const QString lid = lidnr.trimmed();
    if (!vspoule.isOpen() || lid.isEmpty())
        return false;
    vspoule.setIndex(QStringLiteral("Lid"));
    // A member without sheets is not finished, though the loop below would find nothing open.
    if (vspoule.seek(lid) != 0)
        return false;
    for (; !vspoule.eof() && vspoule.text(QStringLiteral("Lid")).trimmed() == lid; vspoule.moveNext())
        if (vspoule.text(QStringLiteral("Klaar")) != QLatin1String("klaar"))
            return false;
    return true;
}

int duivenVerwijderen(Grid &flexduif, RecordStore &duif, QList<int> rijen)
{
    // Rows go from the bottom up, because removing one shifts those below it: with 2 and 5,
    // removing 2 first would turn 5 into 4.
    std::sort(rijen.begin(), rijen.end(), std::greater<int>());
    int n = 0;
    for (int r : rijen) {
        // Row 0 holds the headings and is never removed.
        if (r < 1 || r >= flexduif.rows())
            continue;
        const QString pkey = flexduif.textMatrix(r, 0).trimmed();
        // A row without a key has no record to find; it leaves the table but is not counted.
        if (duif.isOpen() && !pkey.isEmpty()) {
            duif.setIndex(kPkeyVeld);
            if (duif.seek(pkey) == 0 && duif.deleteRecord())
                ++n;
        }
        flexduif.removeItem(r);
    }
    return n;
}

QString lichtstaatnaam(const QString &wedvluchtcode, const QString &lidnr)
{
    // Race code 12 and member 345 give W12-345.PDF.
    return QStringLiteral("W") + wedvluchtcode + QLatin1Char('-') + lidnr.trimmed() + QStringLiteral(".PDF");
}

QString lichtstaatpad(const QString &programmapad, const QString &wedvluchtcode, const QString &lidnr)
{
    return paths::join(programmapad, QStringLiteral("\\Lichten\\") + lichtstaatnaam(wedvluchtcode, lidnr));
}

QString lichtstaatonderwerp(const QString &wedvluchtnaam, const QDateTime &losdatum)
{
    return QStringLiteral("Lichtstaat: ") + wedvluchtnaam + QStringLiteral(", Losdatum: ")
        + values::Format(losdatum, QStringLiteral("ddd dd/mm/yyyy"));
}

QString lichtstaattekst(const QString &onderwerp)
{
    return QStringLiteral("Hallo sportvriend,\r\n\r\nIn de bijlage: ") + onderwerp;
}

bool printlichtstaat(int akopie, const QString &waar, const Lichtstaatlid &lid)
{
    const auto &printer = basketing::koppelingen().lichtstaatprinter;
    // Without an installed printer the result is false, the same as for a failed print, so the
    // caller has no statement to mail.
    return printer && printer(akopie, waar, lid);
}

} // namespace qor
