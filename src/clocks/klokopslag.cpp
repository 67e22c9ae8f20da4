/*
 * Writes basketing and arrival data of a member's clocks into the clock store. klokInkorven and
 * klokAankomst share opslaan, which lets klokplek choose between the member's two clocks; the
 * eersteKlok functions look up clock 1 by its key themselves. They all work on the store's current
 * record, so nothing may move it between finding and storing. The arrival functions also fill row
 * 1 of the grid. A refused write is cancelled and comes back as a message.
 */
#include "clocks/klokopslag.h"

#include "basketing/clocks.h"
#include "basketing/tasktables.h"
#include "clocks/klokplek.h"
#include "clocks/racestore.h"
#include "core/recordstore.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor::clocks {

namespace {

QString uurtekst(const QDateTime &m)
{
    return m.toString(QStringLiteral("hh:mm:ss"));
}

// The record of the member's clock (one of his two), its fields by
// `velden`, stored.
Klokplaats opslaan(RecordStore &klok, const Klokregistratie &k, const std::function<bool(int kloknr)> &velden)
{
    Klokplaats p;
    const Klokplek plek = klokplek(klok, k.lidnr, k.zetslag);
    // Number 0 means neither clock can take this setting time; no field has been written yet, so
    // there is nothing to cancel.
    if (plek.kloknr == 0) {
        p.ok = false;
        p.fout = derdeKlok(k.lidnr);
        p.titel = QStringLiteral("Wedvluchtgegevens inlezen");
        return p;
    }
    p.kloknr = plek.kloknr;
    // The order matters: velden goes first, so Systeem and the caller's extra overwrite what it
    // wrote. klokAankomst depends on this, as it first puts blanks in the system column. The first
    // refusal skips the rest, the update included.
    if (!velden(plek.kloknr) || !klok.setField(QStringLiteral("Systeem"), k.systeem) || (k.extra && !k.extra(klok))
        || !klok.update()) {
        klok.cancelUpdate();
        p.ok = false;
        p.fout = storeFout(klok, QStringLiteral("Klok ") + klokSleutel(k.lidnr, plek.kloknr));
    }
    return p;
}

} // namespace

// Touches only the setting side of the record; the arrival fields are left alone. The key and
// Kloknr both use the number opslaan found.
Klokplaats klokInkorven(RecordStore &klok, const Klokregistratie &k)
{
    return opslaan(klok, k, [&](int nr) {
        return klok.setField(QStringLiteral("Ver"), k.ver) && klok.setField(QStringLiteral("Lid"), k.lidnr)
            && klok.setField(QStringLiteral("SLEUTEL"), klokSleutel(k.lidnr, nr))
            && klok.setField(QStringLiteral("Kloknr"), nr)
            && klok.setField(QStringLiteral("DAG1"), values::weekdayFromFriday(k.zetslag.date()))
            && klok.setField(QStringLiteral("TIJD1"), uurtekst(k.zetslag))
            && klok.setField(QStringLiteral("ZETSLAG"), k.zetslag) && klok.setField(QStringLiteral("Type"), 2)
            && klok.setField(QStringLiteral("Invoer"), 2);
    });
}

// The grid row is filled before the store accepts anything, so after a failure it shows values
// that were not stored.
Klokplaats klokAankomst(RecordStore &klok, Grid &kt, const Klokregistratie &k)
{
    if (kt.rows() < 2)
        kt.setRows(2);
    const Klokplaats p = opslaan(klok, k, [&](int nr) {
        kt.setTextMatrix(1, klokkolom::Pkey, klok.text(QStringLiteral("Pkey")));
        kt.setTextMatrix(1, klokkolom::Ver, k.ver);
        kt.setTextMatrix(1, klokkolom::Lid, k.lidnr);
        kt.setTextMatrix(1, klokkolom::Sleutel, klokSleutel(k.lidnr, nr));
        kt.setTextMatrix(1, klokkolom::Kloknr, QString::number(nr));
        kt.setTextMatrix(1, klokkolom::Dag1, QString::number(values::weekdayFromFriday(k.zetslag.date())));
        kt.setTextMatrix(1, klokkolom::Tijd1, uurtekst(k.zetslag));
        kt.setTextMatrix(1, klokkolom::Zetslag, kloktijdtekst(k.zetslag));
        kt.setTextMatrix(1, klokkolom::Dag2, QString::number(values::weekdayFromFriday(k.mklok.date())));
        kt.setTextMatrix(1, klokkolom::Tijd2, uurtekst(k.mklok));
        kt.setTextMatrix(1, klokkolom::Mklok, kloktijdtekst(k.mklok));
        // Seconds from mklok to lklok, negative when lklok is earlier: 12:00:00 against 12:00:03
        // gives 3, against 11:59:58 gives -2.
        kt.setTextMatrix(1, klokkolom::Verloop, QString::number(k.mklok.secsTo(k.lklok)));
        kt.setTextMatrix(1, klokkolom::Lklok, kloktijdtekst(k.lklok));
        kt.setTextMatrix(1, klokkolom::Systeem, QString(7, QLatin1Char(' ')));
        kt.setTextMatrix(1, klokkolom::Type, QStringLiteral("2"));
        kt.setTextMatrix(1, klokkolom::Invoer, QStringLiteral("2"));
        bool ok = true;
        // Grid column numbers serve as store field numbers here, so both orders have to stay
        // equal. The loop starts at Ver and thereby leaves Pkey unwritten. The three moments are
        // passed as date-times rather than as their grid text.
        for (int c = klokkolom::Ver; c < klokkolom::Kolommen && ok; ++c) {
            if (c == klokkolom::Zetslag)
                ok = klok.setField(c, k.zetslag);
            else if (c == klokkolom::Mklok)
                ok = klok.setField(c, k.mklok);
            else if (c == klokkolom::Lklok)
                ok = klok.setField(c, k.lklok);
            else
                ok = klok.setField(c, kt.textMatrix(1, c));
        }
        return ok && klok.setField(QStringLiteral("Kloknr"), nr);
    });
    // Read again after storing, so that the row carries the key of the stored record.
    if (p.ok)
        kt.setTextMatrix(1, klokkolom::Pkey, klok.text(QStringLiteral("Pkey")));
    return p;
}

// Adds clock 1 only when the member has none. An empty result means stored or already present,
// without telling which. The function extra must be set, because it is called without a test.
QString eersteKlokInkorven(RecordStore &klok, const QString &lidnr, const QString &ver, const QDateTime &zetslag,
                           const QString &tijd1, const std::function<bool(RecordStore &klok)> &extra)
{
    const QString sleutel = klokSleutel(lidnr, 1);
    klok.setIndex(QStringLiteral("SLEUTEL"));
    // A seek result of 0 means found; an existing record is left exactly as it is.
    if (klok.seek(sleutel) == 0)
        return {};
    klok.addNew();
    // Without a valid setting time, DAG1 becomes 0 and ZETSLAG is not written, while TIJD1 still
    // takes the text given.
    const bool ok = klok.setField(QStringLiteral("Ver"), ver) && klok.setField(QStringLiteral("Lid"), lidnr)
        && klok.setField(QStringLiteral("SLEUTEL"), sleutel) && klok.setField(QStringLiteral("Kloknr"), 1)
        && klok.setField(QStringLiteral("DAG1"), zetslag.isValid() ? values::weekdayFromFriday(zetslag.date()) : 0)
        && klok.setField(QStringLiteral("TIJD1"), tijd1)
        && (!zetslag.isValid() || klok.setField(QStringLiteral("ZETSLAG"), zetslag))
        && klok.setField(QStringLiteral("Type"), 2) && klok.setField(QStringLiteral("Invoer"), 2) && extra(klok);
    if (!ok || !klok.update()) {
        klok.cancelUpdate();
        return storeFout(klok, QStringLiteral("Klok ") + sleutel);
    }
    return {};
}

// Updates clock 1 or adds it when the key is not found. Unlike klokAankomst it takes the time
// texts and verloop from the caller instead of deriving them.
QString eersteKlokAankomst(RecordStore &klok, Grid &kt, const Eenklokaankomst &k)
{
    if (kt.rows() < 2)
        kt.setRows(2);
    const QString sleutel = klokSleutel(k.lidnr, 1);
    klok.setIndex(QStringLiteral("SLEUTEL"));
    const bool nieuw = klok.seek(sleutel) != 0;
    if (nieuw)
        klok.addNew();
    kt.setTextMatrix(1, klokkolom::Pkey, klok.text(QStringLiteral("Pkey")));
    // An existing record keeps its own Ver and Lid, and the grid shows those rather than the
    // caller's values.
    kt.setTextMatrix(1, klokkolom::Ver, nieuw ? k.ver : klok.text(QStringLiteral("Ver")));
    kt.setTextMatrix(1, klokkolom::Lid, nieuw ? k.lidnr : klok.text(QStringLiteral("Lid")));
    kt.setTextMatrix(1, klokkolom::Sleutel, sleutel);
    kt.setTextMatrix(1, klokkolom::Kloknr, QStringLiteral("1"));
    kt.setTextMatrix(1, klokkolom::Dag1, QString::number(values::weekdayFromFriday(k.zetslag.date())));
    kt.setTextMatrix(1, klokkolom::Tijd1, k.tijd1);
    kt.setTextMatrix(1, klokkolom::Zetslag, kloktijdtekst(k.zetslag));
    kt.setTextMatrix(1, klokkolom::Dag2, QString::number(values::weekdayFromFriday(k.mklok.date())));
    kt.setTextMatrix(1, klokkolom::Tijd2, k.tijd2);
    kt.setTextMatrix(1, klokkolom::Mklok, kloktijdtekst(k.mklok));
    kt.setTextMatrix(1, klokkolom::Verloop, QString::number(k.verloop));
    kt.setTextMatrix(1, klokkolom::Lklok, kloktijdtekst(k.lklok));
    kt.setTextMatrix(1, klokkolom::Systeem, k.systeem);
    kt.setTextMatrix(1, klokkolom::Type, QStringLiteral("2"));
    kt.setTextMatrix(1, klokkolom::Invoer, QStringLiteral("2"));
    // The identifying fields and the k.nieuw step apply to a new record only; the remaining fields
    // are written in both cases. k.extra comes last and can therefore override any of them. Both
    // functions are optional.
    const bool ok = (!nieuw
                     || (klok.setField(QStringLiteral("Ver"), k.ver) && klok.setField(QStringLiteral("Lid"), k.lidnr)
                         && klok.setField(QStringLiteral("SLEUTEL"), sleutel) && (!k.nieuw || k.nieuw(klok))))
        && klok.setField(QStringLiteral("Kloknr"), 1)
        && klok.setField(QStringLiteral("DAG1"), kt.textMatrix(1, klokkolom::Dag1))
        && klok.setField(QStringLiteral("TIJD1"), k.tijd1) && klok.setField(QStringLiteral("ZETSLAG"), k.zetslag)
        && klok.setField(QStringLiteral("DAG2"), kt.textMatrix(1, klokkolom::Dag2))
        && klok.setField(QStringLiteral("TIJD2"), k.tijd2) && klok.setField(QStringLiteral("M_KLOK"), k.mklok)
        && klok.setField(QStringLiteral("VERLOOP"), QString::number(k.verloop))
        && klok.setField(QStringLiteral("L_KLOK"), k.lklok) && klok.setField(QStringLiteral("Systeem"), k.systeem)
        && klok.setField(QStringLiteral("Type"), QStringLiteral("2"))
        && klok.setField(QStringLiteral("Invoer"), QStringLiteral("2")) && (!k.extra || k.extra(klok));
    // Cancelling drops the pending record or changes, but the grid row filled above stays as it
    // is.
    if (!ok || !klok.update()) {
        klok.cancelUpdate();
        return storeFout(klok, QStringLiteral("Klok ") + sleutel);
    }
    kt.setTextMatrix(1, klokkolom::Pkey, klok.text(QStringLiteral("Pkey")));
    return {};
}

} // namespace qor::clocks
