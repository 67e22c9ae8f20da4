/*
 * Moves one participant's clocks between the clock grid and the store `klok`, and works out what
 * those clocks mean for his pigeons. Loading walks the store by its index "Lid"; writing and
 * deleting first make a record current by its key and then act on that record, so the seek has to
 * come before the edit. Date-times travel as text in the grid and are turned back when a row is
 * stored. The pigeon lists read `duif` in the same walking manner and change nothing in it. The
 * functions that judge a typed deviation or a set time use just the values passed to them. The
 * store calls shift the index and current record, which callers must not count on afterwards.
 */
#include "basketing/clocks.h"

#include "basketing/arrivals.h"

#include "core/recordstore.h"
#include "core/records.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/racedata.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace qor {

using namespace klokkolom;

namespace {

// These columns hold date-times as text in the grid, so `schrijfRij` has to convert them before
// they go into the store.
bool datumkolom(int c)
{
    return c == Zetslag || c == Mklok || c == Lklok;
}

// A date-time takes the form of `kloktijdtekst`, the counterpart of the `kloktijd` with which
// `schrijfRij` reads it back.
QString celtekst(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return kloktijdtekst(v.toDateTime());
    return v.toString();
}

// The highest clock number the member has in the store.
int hoogsteOpgeslagen(RecordStore &klok, const QString &lidnr)
{
    // A store that is not open counts as holding no clocks, so the caller's numbering rests on the
    // grid alone.
    if (!klok.isOpen())
        return 0;
    int hoogste = 0;
    klok.setIndex(QStringLiteral("Lid"));
    if (klok.seek(lidnr) != 0)
        return 0;
    // The index keeps a member's records together, so the walk may stop at the first other number.
    // `lidnr` must come in trimmed, because it is compared with the trimmed field.
    for (; !klok.eof() && klok.text(QStringLiteral("Lid")).trimmed() == lidnr; klok.moveNext()) {
        // Number and key are both weighed: a record with Kloknr 2 whose key ends in "03" gives 3,
        // so that key is not handed out again.
        hoogste = std::max(hoogste, int(values::ValInt(klok.text(QStringLiteral("Kloknr")))));
        // A key written by another reader counts as well.
        hoogste = std::max(hoogste, int(values::ValInt(klok.text(QStringLiteral("SLEUTEL")).right(2))));
    }
    return hoogste;
}

// On true the record with this key is current, which the following setField, update or
// deleteRecord depends on. A blank key is refused before the seek.
bool zoek(RecordStore &klok, const QString &sleutel)
{
    if (!klok.isOpen() || sleutel.trimmed().isEmpty())
        return false;
    klok.setIndex(QStringLiteral("SLEUTEL"));
    return klok.seek(sleutel.trimmed()) == 0;
}

// Fills the current record without storing it: the caller has made one current with addNew or
// `zoek` and must call update afterwards.
void schrijfRij(const Grid &flexklok, RecordStore &klok, int r)
{
    for (int c = 0; c < Kolommen; ++c) {
        const QString tekst = flexklok.textMatrix(r, c);
        if (datumkolom(c)) {
            // A blank date cell is passed over and leaves the field as it is, while the other
            // columns are written even when blank.
            if (!tekst.trimmed().isEmpty())
                klok.setField(c, kloktijd(tekst));
        } else {
            klok.setField(c, tekst);
        }
    }
}

} // namespace

QString kloktijdtekst(const QDateTime &moment)
{
    return datumtekst(moment);
}

QDateTime kloktijd(const QString &tekst)
{
    return leesdatumtekst(tekst);
}

int klokkenLaden(Grid &flexklok, RecordStore &klok, const QString &lidnr)
{
    // Drawing is held back while rows are added and sorted; there is no early return below, so it
    // is switched on again on every path.
    flexklok.setRedraw(false);
    flexklok.setRows(1);
    const QString lid = lidnr.trimmed();
    int n = 0;
    if (klok.isOpen() && !lid.isEmpty()) {
        klok.setIndex(QStringLiteral("Lid"));
        if (klok.seek(lid) == 0) {
            // Bounds the copy by the table's columns as well as by the store's fields: a
            // `fieldCount()` of 12 gives columns 0 to 12, one of 20 stops at the sixteen of the
            // table.
            const int velden = std::min(int(Kolommen), klok.fieldCount() + 1);
            for (; !klok.eof() && klok.text(QStringLiteral("Lid")).trimmed() == lid; klok.moveNext()) {
                flexklok.setRows(flexklok.rows() + 1);
                const int r = flexklok.rows() - 1;
                for (int c = 0; c < velden; ++c)
                    flexklok.setTextMatrix(r, c, celtekst(klok.field(c)));
                ++n;
            }
        }
    }
    // Without clocks just the header row is left, and there is no row 1 to make current.
    if (n > 0) {
        flexklok.sort(Zetslag);
        flexklok.setCurrent(1, Zetslag);
    }
    flexklok.setRedraw(true);
    return n;
}

int klokAanmaken(Grid &flexklok, RecordStore &klok, const QString &centrum, const QString &lidnr,
                 const QDateTime &zetslag, const QDateTime &mklok)
{
    if (!klok.isOpen())
        return -1;
    // Search and key use the trimmed number cut to eight characters; the row's own Lid cell gets
    // `lidnr` as passed.
    const QString lid = lidnr.trimmed().left(8);
    int hoogste = hoogsteOpgeslagen(klok, lid);
    // Rows in the grid count beside the stored records: with 2 as the highest in the store and 3
    // in the grid, the new clock becomes number 4.
    for (int r = 1; r < flexklok.rows(); ++r)
        hoogste = std::max(hoogste, int(values::ValInt(flexklok.textMatrix(r, Kloknr))));
    const int n = hoogste + 1;
    const QString sleutel = klokSleutel(lid, n);

    // The record is opened before the row is filled, because the row takes its Pkey from it.
    // `schrijfRij` later writes that same value back.
    klok.addNew();
    const QString pkey = klok.field(kPkeyVeld).toString();
    flexklok.setRows(flexklok.rows() + 1);
    const int r = flexklok.rows() - 1;
    flexklok.setTextMatrix(r, Pkey, pkey);
    flexklok.setTextMatrix(r, Ver, centrum);
    flexklok.setTextMatrix(r, Lid, lidnr);
    flexklok.setTextMatrix(r, Sleutel, sleutel);
    flexklok.setTextMatrix(r, Kloknr, QString::number(n));
    flexklok.setTextMatrix(r, Zetslag, kloktijdtekst(zetslag));
    flexklok.setTextMatrix(r, Mklok, kloktijdtekst(mklok));
    flexklok.setTextMatrix(r, Verloop, QStringLiteral("0"));
    // The clock's own reading starts equal to the stop, which agrees with the deviation of 0 set
    // above.
    flexklok.setTextMatrix(r, Lklok, kloktijdtekst(mklok));
    flexklok.setTextMatrix(r, Type, QStringLiteral("2"));
    flexklok.setTextMatrix(r, Invoer, QStringLiteral("1"));
    schrijfRij(flexklok, klok, r);
    // When the store refuses, both halves are undone, the pending record and the new last row, so
    // the grid shows no clock without a record.
    if (!klok.update()) {
        klok.cancelUpdate();
        flexklok.removeItem(r);
        return -1;
    }
    return r;
}

bool klokOpslaan(const Grid &flexklok, RecordStore &klok, int r)
{
    // The row is checked before its key is read, and `zoek` must succeed before anything is
    // written, as it selects the record that `schrijfRij` fills.
    if (r < 1 || r >= flexklok.rows() || !zoek(klok, flexklok.textMatrix(r, Sleutel)))
        return false;
    schrijfRij(flexklok, klok, r);
    if (klok.update())
        return true;
    klok.cancelUpdate();
    return false;
}

bool klokVerwijderen(Grid &flexklok, RecordStore &klok, int r)
{
    if (r < 1 || r >= flexklok.rows())
        return false;
    // The store goes first and the row follows, so a refused deletion leaves the two in agreement.
    if (zoek(klok, flexklok.textMatrix(r, Sleutel)) && !klok.deleteRecord())
        return false;
    flexklok.removeItem(r);
    return true;
}

namespace {

QString duifnaam(RecordStore &duif)
{
    const QString naam = duifRingkey(duif);
    return naam.isEmpty() ? QStringLiteral("getekende ") + duif.text(QStringLiteral("Get(1)")).trimmed() : naam;
}

// Six digits get colons, so "093015" becomes " (09:30:15)"; a text of another length is shown as
// it is, such as " (93015)".
QString aankomsttekst(const QString &tijd)
{
    return QStringLiteral(" (")
           + (tijd.size() == 6 ? tijd.left(2) + QLatin1Char(':') + tijd.mid(2, 2) + QLatin1Char(':') + tijd.right(2) : tijd)
           + QLatin1Char(')');
}

// The stored pigeons of member `lidnr`, each made current in `duif` in turn.
void elkeDuifVanLid(RecordStore &duif, const QString &lidnr, const std::function<void()> &doe)
{
    const QString lid = lidnr.trimmed();
    if (!duif.isOpen() || lid.isEmpty())
        return;
    duif.setIndex(QStringLiteral("Lid"));
    if (duif.seek(lid) != 0)
        return;
    // `doe` must leave the index and position of `duif` alone, since the walk continues from the
    // current record.
    for (; !duif.eof() && duif.text(QStringLiteral("Lid")).trimmed() == lid; duif.moveNext())
        doe();
}

} // namespace

QStringList duivenOpKlok(RecordStore &duif, const QString &lidnr, int kloknr)
{
    QStringList uit;
    // Zero stands for no clock; without this test a pigeon whose clock field reads 0 would match.
    if (kloknr <= 0)
        return uit;
    elkeDuifVanLid(duif, lidnr, [&] {
        const QString tijd = duif.text(QStringLiteral("Const-tijd")).trimmed();
        // A clock number without an arrival time above zero is not an arrival. The control clock
        // needs no time, and one pigeon may match on both and then carries both additions.
        const bool geklokt = values::ValInt(duif.text(QStringLiteral("Kloknr-1"))) == kloknr && values::ValInt(tijd) > 0;
        const bool kontrole = values::ValInt(duif.text(QStringLiteral("Kloknr-2"))) == kloknr;
        if (!geklokt && !kontrole)
            return;
        QString naam = duifnaam(duif);
        if (geklokt)
            naam += aankomsttekst(tijd);
        if (kontrole)
            naam += QStringLiteral(" (kontroleklok)");
        uit << naam;
    });
    return uit;
}

QStringList duivenBuitenKlok(RecordStore &duif, const QString &lidnr, int kloknr, const QDate &losdatum,
                             const QDateTime &zetslag, const QDateTime &mklok)
{
    QStringList uit;
    if (kloknr <= 0)
        return uit;
    elkeDuifVanLid(duif, lidnr, [&] {
        const QString tijd = duif.text(QStringLiteral("Const-tijd")).trimmed();
        if (values::ValInt(duif.text(QStringLiteral("Kloknr-1"))) != kloknr || values::ValInt(tijd) <= 0)
            return;
        // A time stored without its leading zero is filled up first: "93015" is read as 09:30:15.
        // What still is no time of day is passed over.
        const QTime t = QTime::fromString(tijd.rightJustified(6, QLatin1Char('0')), QStringLiteral("HHmmss"));
        if (!t.isValid())
            return;
        const QDateTime aankomst(dagdatum(losdatum, int(values::ValInt(duif.text(QStringLiteral("Dag"))))), t);
        // Both bounds are inclusive, so an arrival at the very second of the set time or the stop
        // is not listed. A bound that is no valid moment is not tested.
        if ((zetslag.isValid() && aankomst < zetslag) || (mklok.isValid() && aankomst > mklok))
            uit << duifnaam(duif) + aankomsttekst(tijd);
    });
    return uit;
}

Klokverloop verloopInvoeren(const QString &tekst, const QDateTime &mklok)
{
    Klokverloop v;
    const QString t = tekst.trimmed();
    // Returns with `berekend` false and no message; callers must look at `berekend`, as an empty
    // `fout` does not mean that something was computed.
    if (t.isEmpty() || t.size() > 6 || !mklok.isValid())
        return v;
    if (t.size() <= 5) {
        if (!values::wholeNumber(t, -kMaxKlokverloop, kMaxKlokverloop, &v.seconden)) {
            v.fout = QStringLiteral("Het klokverloop \"%1\" is geen aantal seconden van %2 tot %3 en geen kloktijd uummss.")
                         .arg(t)
                         .arg(-kMaxKlokverloop)
                         .arg(kMaxKlokverloop);
            return v;
        }
        // The sign carries through: "-45" puts the own reading 45 seconds before the stop.
        v.lklok = mklok.addSecs(v.seconden);
        v.berekend = true;
        return v;
    }
    const QTime tijd(t.left(2).toInt(), t.mid(2, 2).toInt(), t.right(2).toInt());
    if (!tijd.isValid())
        return v;
    // The reading on the stop's own date, the day before or the day after:
    // whichever lies nearest to the stop.
    QDateTime beste;
    // For a stop at 23:59:50 and "000005" the three candidates lie -172785, -86385 and +15 seconds
    // away, so the next day wins. The strict comparison keeps the earlier date on a tie: midnight
    // against a stop at 12:00:00 stays on the stop's own date.
    for (int dag = -1; dag <= 1; ++dag) {
        const QDateTime kandidaat(mklok.date().addDays(dag), tijd);
        if (!beste.isValid() || std::llabs(mklok.secsTo(kandidaat)) < std::llabs(mklok.secsTo(beste)))
            beste = kandidaat;
    }
    v.lklok = beste;
    v.seconden = mklok.secsTo(beste);
    v.berekend = true;
    return v;
}

int klokrij(const Grid &flexklok, int kloknr)
{
    if (kloknr <= 0)
        return -1;
    for (int r = 1; r < flexklok.rows(); ++r)
        if (values::ValInt(flexklok.textMatrix(r, Kloknr)) == kloknr)
            return r;
    return -1;
}

int voorgesteldeKlok(const Grid &flexklok)
{
    int laagste = 0;
    for (int r = 1; r < flexklok.rows(); ++r) {
        const int n = int(values::ValInt(flexklok.textMatrix(r, Kloknr)));
        // `laagste` 0 means none found yet, so rows without a positive number are skipped and can
        // never be the answer.
        if (n > 0 && (laagste == 0 || n < laagste))
            laagste = n;
    }
    return laagste;
}

Klokstand klokstand(const Grid &flexklok, int r)
{
    Klokstand k;
    if (r < 1 || r >= flexklok.rows())
        return k;
    k.gevonden = true;
    k.zetslag = kloktijd(flexklok.textMatrix(r, Zetslag));
    k.mklok = kloktijd(flexklok.textMatrix(r, Mklok));
    k.lklok = kloktijd(flexklok.textMatrix(r, Lklok));
    if (!k.lklok.isValid())
        k.lklok = k.mklok;
    const qint64 type = values::ValInt(flexklok.textMatrix(r, Type));
    // Any value but 1, a blank cell included, is taken as type 2.
    k.type = type == 1 ? 1 : 2;
    return k;
}

Zetslagtoets zetslagToetsen(const QDateTime &zetslag, const QDateTime &losdatum)
{
    Zetslagtoets t;
    if (!zetslag.isValid()) {
        t.geldig = false;
        return t;
    }
    // Without a release moment there is nothing to compare with: the set time passes as valid and
    // no question is asked.
    if (!losdatum.isValid())
        return t;
    const QString fmt = QStringLiteral("dd-MM-yyyy HH:mm:ss");
    const QString zet = zetslag.toString(fmt), los = losdatum.toString(fmt);
    // Counts calendar days, not periods of 24 hours: set on the 1st at 23:00 for a release on the
    // 8th at 06:00 gives 7 and passes, a release on the 9th gives 8 and raises the question.
    const qint64 dagen = zetslag.date().daysTo(losdatum.date());
    if (zetslag > losdatum)
        t.vraag = QStringLiteral("De zetslag %1 ligt na de lossing (%2).").arg(zet, los);
    else if (dagen > kMaxZetdagen)
        t.vraag = QStringLiteral("De zetslag %1 ligt %2 dagen voor de lossing (%3).").arg(zet).arg(dagen).arg(los);
    // The closing question is added to a remark already made, so an empty `vraag` keeps meaning
    // that there is nothing to ask.
    if (!t.vraag.isEmpty())
        t.vraag += QStringLiteral("\n\nIs deze zetslag juist en moet de klok zo worden opgeslagen?");
    return t;
}

} // namespace qor
