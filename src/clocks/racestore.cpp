/*
 * Writes pigeons from a clock read-out into the race's pigeon store and reloads the arrivals
 * tables of one member. duifopslaan validates a pigeon, finds its record by year and ring, and
 * then updates or adds it; duifGeteld turns that outcome into counts and tells the reader whether
 * to go on. The rings passed over are gathered for one message at the end. klokkenvanlid runs
 * after the storing, as it loads the tables from the same stores.
 */
#include "clocks/racestore.h"

#include "basketing/clocks.h"
#include "basketing/participants.h"
#include "clocks/link.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "platform/checkednumber.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor::clocks {

QString storeFout(const RecordStore &store, const QString &wat)
{
    return QStringLiteral("%1 kon niet worden opgeslagen: %2").arg(wat, store.lastError());
}

// The store is left on this index, also when the number is blank and no search is made.
bool zoekLid(RecordStore &lid, const QString &lidnr)
{
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    return !lidnr.trimmed().isEmpty() && lid.seek(lidnr) == 0;
}

namespace {
QString laatste8(const QString &s)
{
    return s.trimmed().right(8);
}
} // namespace

Duifopslag duifopslaan(RecordStore &duif, const Klokduif &d, const QString &klokversie,
                       const Duifovernamevraag &vraag)
{
    // These checks come before the store is touched. The sequence number is limited to 9999
    // because it becomes the four-digit tail of Lidget.
    qint64 ring = 0;
    if (!values::wholeNumber(d.ring.trimmed(), 1, 9999999999LL, &ring) || d.jaar < 0 || d.jaar > 9999
        || d.volgnummer < 0 || d.volgnummer > 9999)
        return Duifopslag::Ongeldig;
    const QString key = ringkey(d.jaar, ring);
    const QString alu = values::Format(double(ring), QStringLiteral("#0000000"));

    const bool gevonden = zoekDuif(duif, d.jaar, ring);
    if (gevonden) {
        // A ring of another country with the same year and number is another
        // pigeon.
        const QString landOud = duif.text(QStringLiteral("Land")).trimmed();
        // A blank country on either side is no conflict, so the ring is then taken as the same
        // one.
        if (!landOud.isEmpty() && !d.land.trimmed().isEmpty() && landOud != d.land.trimmed())
            return Duifopslag::AndereRing;
        const QString ander = duif.text(QStringLiteral("Lid")).trimmed();
        // With no question to ask, a ring of another member is refused. A record without a member
        // is taken over silently.
        if (!ander.isEmpty() && ander != d.lid.trimmed() && !(vraag && vraag(key, ander)))
            return Duifopslag::AnderLid;
    } else {
        duif.addNew();
    }

    bool ok = true;
    // setField stands before the && so that it still runs after an earlier field failed; ok
    // remembers a single refusal.
    auto zet = [&duif, &ok](const char *veld, const QVariant &waarde) {
        ok = duif.setField(QLatin1String(veld), waarde) && ok;
    };
    zet("Ver", d.ver);
    zet("Lid", d.lid);
    zet("Jaar", QString::number(d.jaar));
    zet("Alu-ring", alu);
    // A pigeon the clock holds without an arrival says nothing of one: an
    // arrival stored before (typed, or from another read) stays whole.
    const bool aankomstBlijft = gevonden && values::wholeVal(d.consttijd, 0, 999999, 0) <= 0 && !d.vlucht
                                && d.snelheid <= 0 && values::wholeVal(duif.text(QStringLiteral("Const-tijd")), 0, 999999, 0) > 0;
    // For example, a stored Const-tijd of 101530 survives a read that brings no time, flight
    // result or speed. The fields after this block are written either way.
    if (!aankomstBlijft) {
        zet("Dag", d.dag);
        zet("Const-tijd", d.consttijd);
        zet("Zuiv-tijd", d.zuivtijd);
        zet("Snelheid", d.snelheid);
        zet("Kloknr-1", d.kloknr);
    }
    zet("Afstand", d.afstand);
    zet("Chipring", d.chipring);
    zet("Afd", d.afd);
    zet("Zone", d.zone);
    zet("vak", d.vak);
    zet("Ingekorfd", d.ingekorfd);
    zet("CRC", d.crc);
    zet("Ornik", d.ornik);
    zet("ESA", laatste8(d.esa));
    zet("EFA", laatste8(d.efa));
    // Member 01234567 with sequence number 12 gives "012345670012".
    zet("Lidget", d.lid + values::Format(double(d.volgnummer), QStringLiteral("0000")));
    zet("Ringkey", key);
    if (!d.kontrole.isEmpty())
        zet("Kontrole", d.kontrole);
    zet("1e-band", 0);
    zet("2e-band", 0);
    // A later read of the same pigeon leaves these fields as they were, SW-Versie included.
    if (!gevonden) {
        zet("Get(1)", d.volgnummer);
        zet("Sexe", d.sexe);
        zet("Mandnr", d.mandnr);
        zet("Land", d.land);
        zet("Vl-merk", QStringLiteral(" "));
        zet("Kontr-tijd", QStringLiteral(" "));
        zet("Kloknr-2", 0);
        zet("Reserve", 0);
        zet("Get(LL)", 0);
        zet("NFact", QStringLiteral(" "));
        zet("SW-Versie", klokversie);
    }
    if (d.vlucht)
        schrijfVliegtijd(duif, *d.vlucht);
    // One refused field is enough to skip update(); cancelUpdate then drops the pending edit, so
    // no half-filled record is written.
    if (!ok || !duif.update()) {
        duif.cancelUpdate();
        return Duifopslag::Fout;
    }
    return gevonden ? Duifopslag::Bijgewerkt : Duifopslag::Toegevoegd;
}

FlightResult klokvlucht(const ClockedArrival &a)
{
    return berekenVliegtijd(RaceContext::huidig(), a);
}

// No question is passed on, so another member's ring is passed over. True means the reader can
// continue, not that the pigeon was stored.
bool duifGeteld(RecordStore &duif, const Klokduif &d, const QString &klokversie, Duiventelling &t)
{
    const QString ring = QString::number(d.jaar) + QLatin1Char('-') + d.ring;
    switch (duifopslaan(duif, d, klokversie)) {
    case Duifopslag::Toegevoegd:
    case Duifopslag::Bijgewerkt:
        ++t.opgeslagen;
        return true;
    case Duifopslag::AnderLid:
    case Duifopslag::AndereRing:
    case Duifopslag::Ongeldig:
        t.overgeslagen << ring;
        return true;
    case Duifopslag::Fout:
        break;
    }
    t.fout = QStringLiteral("Duif %1 kon niet worden opgeslagen: %2").arg(ring, duif.lastError());
    return false;
}

QString overgeslagenDuiven(const QStringList &ringen)
{
    return QStringLiteral("Deze duiven staan al onder een andere ring of een ander lid in de wedvlucht en zijn "
                          "niet ingelezen:\r\n")
        + ringen.join(QStringLiteral(", "));
}

void meldOvergeslagen(const std::function<void(const Melding &)> &melder, const QStringList &ringen)
{
    if (!ringen.isEmpty() && melder)
        melder({overgeslagenDuiven(ringen), QLatin1String(OvergeslagenTitel), Melding::Icoon::Uitroep});
}

Klokkenvanlid klokkenvanlid(const Aankomsttabellen &t, RecordStore &klok, RecordStore &duif, RecordStore &hok,
                            const QString &lid, bool rekenstation, bool klokingelezen)
{
    Klokkenvanlid uit;
    if (lidrij(t.flexpoul, lid) < 0) {
        // Nothing of this member is in hand: what the window shows next was
        // not read from a clock.
        globals().klokingelezen = 0;
        return uit;
    }
    uit.gevonden = true;
    uit.klokken = klokkenLaden(t.flexklok, klok, lid);
    // Without clocks the table still gets one empty row under its header, for the cursor to stand
    // on.
    if (uit.klokken == 0) {
        t.flexklok.setRows(2);
        t.flexklok.setCurrent(1, 0);
    }
    // Emptied at other stations too, so that no rings of the previous member stay in view.
    t.flexhok.setRows(1);
    if (rekenstation)
        uit.ringen = lidringenLaden(t.flexhok, hok, lid);
    uit.duiven = duivenLaden(t.flexduif, duif, lid);
    if (klokingelezen && t.flexduif.rows() > 1) {
        // Picks the first visible column from 4 on: with 4 and 5 hidden, 6. The search ends at the
        // last column even if that is hidden.
        int kolom = 4;
        while (kolom < t.flexduif.cols() - 1 && t.flexduif.colHidden(kolom))
            ++kolom;
        t.flexduif.setCurrent(t.flexduif.rows() - 1, kolom);
    }
    return uit;
}

} // namespace qor::clocks
