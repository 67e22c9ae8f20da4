/*
 * Turns the checked answers of a Tipes clock into store records and grid rows, once for the
 * basketing (leesinzet) and once for the arrivals (leesprijsduif). Both first have the whole
 * reading checked by tipesControleren and look for pigeons of the chosen race, and only then open
 * a StoreBatch. The clock record comes first, then the pigeons, and the batch is committed at the
 * end; a store failure returns earlier, without the commit. Basketing also fills the pool sheet
 * grid and the loft rings, while arrivals have their flight time calculated before they are
 * stored. Messages, counts and skipped rings go back to the caller in one result.
 */
#include "clocks/tipesrace.h"

#include "clocks/racestore.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/storebatch.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/flighttime.h"
#include "race_setup/poolsystem.h"
#include "race_setup/racedata.h"

namespace qor::clocks {

namespace {

// The index in this string is a pool number less one: pool 2 is '1', pool 11 is 'A'. leesinzet
// goes from number to character and back through it, so the order may not change.
const QString kPoulletters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// Takes a number out of a fixed-width text; `positie` counts from 1, not from 0 as QString does.
int getal(const QString &tekst, int positie, int lengte)
{
    return int(values::ValInt(tekst.mid(positie - 1, lengte).trimmed()));
}

// Joins a day and month from the clock with a year from the caller; `tijd` is hhmmss without
// separators, so "134502" gives 13:45:02. An impossible date such as month 0 gives an invalid
// QDateTime, which callers can test with isValid().
QDateTime dagInJaar(int jaar, int maand, int dag, const QString &tijd)
{
    return QDateTime(QDate(jaar, maand, dag), QTime(getal(tijd, 1, 2), getal(tijd, 3, 2), getal(tijd, 5, 2)));
}

// Outcome of kiesKlok; `nummer` is 0 when `ok` is false.
struct Klokkeuze {
    int nummer = 0;
    bool ok = true;
};

// The clock's number among the member's clocks: the first free number or the
// number of the clock with this serial number; its record is current.
Klokkeuze kiesKlok(RecordStore &klok, const QString &npolidnr, const QString &serienr)
{
    // The seeks below look up klokSleutel values, so this index must be the active one.
    klok.setIndex(QStringLiteral("SLEUTEL"));
    // With serial A stored under number 1 and B under 2, reading B again gives 2 and its record is
    // overwritten, while a new serial C gets 3.
    for (int c = 1; c <= 99; ++c) {
        klok.moveFirst();
        if (klok.seek(klokSleutel(npolidnr, c)) != 0) {
            // The new record is still empty and unsaved here: the caller fills it, the key
            // included, and calls update().
            klok.addNew();
            return {c, true};
        }
        if (klok.text(QStringLiteral("Serienr")).trimmed() == serienr.trimmed())
            return {c, true};
    }
    // All 99 numbers belong to clocks with other serial numbers; no record has been added.
    return {0, false};
}

// Compares the first three characters of the clock's race name with the race code and asks the
// user when they differ. `gevraagd` belongs to the caller and stays set, so one reading asks at
// most once; callers must stop on false, since a further call would return true.
bool doorgaan(const TipesVraag &vraag, const QString &wedvluchtcode, const QString &wedvlucht, const QString &naam,
              bool &gevraagd)
{
    if (gevraagd || naam.left(3) == wedvluchtcode)
        return true;
    gevraagd = true;
    // Without a callback the answer counts as yes.
    return !vraag || vraag(tipesRacecodevraag(wedvluchtcode, wedvlucht, naam));
}

// Makes sure row `rij` exists; a grid that is already large enough is left as it is, never
// shortened.
void zetRij(Grid &g, int rij)
{
    if (g.rows() <= rij)
        g.setRows(rij + 1);
}

} // namespace

// The clock's race name is shown whole, although doorgaan compares only its first three
// characters.
QString tipesRacecodevraag(const QString &wedvluchtcode, const QString &wedvlucht, const QString &klokvlucht)
{
    return QStringLiteral("Bezig met wedvlucht: ") + wedvluchtcode + QStringLiteral("-") + wedvlucht.trimmed()
        + QStringLiteral("\r\n\r\nUit de klok wordt wedvlucht: ") + klokvlucht.trimmed()
        + QStringLiteral(" ingelezen.\r\n\r\nDoorgaan??");
}

// Adds or updates one loft ring, found by year and ring number. It saves the record itself but
// does not commit: that is left to the caller's batch.
bool schrijfhokring(RecordStore &hok, const QString &npolidnr, const QString &land, int jaar, const QString &ring,
                    const QString &chip, const QString &sexe, const QString &wedvluchtcode, QString *fout)
{
    const QString key = ringkey(jaar, values::ValInt(ring));
    hok.setIndex(kPkeyVeld);
    hok.moveFirst();
    if (!zoekHokring(hok, key)) {
        // Only a new ring starts with Vaccin and Korf at 0; a known ring keeps its values, apart
        // from Korf below.
        hok.addNew();
        hok.setField(QStringLiteral("Vaccin"), 0);
        hok.setField(QStringLiteral("Korf"), 0);
    }
    // The chain stops at the first field that is refused. Sleutel is the member number followed by
    // the last three characters of the ring: ring 1234567 gives the ending 567.
    bool ok = hok.setField(kPkeyVeld, key) && hok.setField(QStringLiteral("Jaar"), QString::number(jaar))
        && hok.setField(QStringLiteral("Ringnummer"), ring.trimmed())
        && hok.setField(QStringLiteral("M/V"), sexe.trimmed().toUpper())
        && hok.setField(QStringLiteral("Land"), land.trimmed()) && hok.setField(QStringLiteral("Chipring"), chip.trimmed())
        && hok.setField(QStringLiteral("Sleutel"), npolidnr + ring.trimmed().right(3))
        && hok.setField(QStringLiteral("Lid"), npolidnr) && hok.setField(QStringLiteral("Systeem"), QStringLiteral("Tipes-klok"));
    // For a race code starting with N, Korf stays as it was: 0 for a new ring, the stored value
    // for a known one.
    if (ok && !wedvluchtcode.startsWith(QLatin1Char('N')))
        ok = hok.setField(QStringLiteral("Korf"), 1);
    if (!ok || !hok.update()) {
        if (fout)
            *fout = QStringLiteral("hokring ") + key + QStringLiteral(": ") + hok.lastError();
        // The error text is taken before this call, while it still belongs to the failed write.
        hok.cancelUpdate();
        return false;
    }
    return true;
}

// Stores the basketing of one race. The steps run from clock record to pool levels, pigeon count
// and pigeons; a slave clock or a refused race name ends the work early but still commits the
// clock record.
TipesRaceuitkomst leesinzet(const TipesUitlezing &u, const TipesKeuze &k, const TipesInzet &o)
{
    TipesRaceuitkomst uit;
    // Every answer in form before anything is written.
    const TipesControle gelezen = tipesControleren(u);
    if (!gelezen.melding.isEmpty()) {
        uit.melding = gelezen.melding;
        return uit;
    }
    uit.aantal = tipesAantal(u.vlucht, k.testtipesnr);
    if (uit.aantal == 0) {
        uit.melding = QStringLiteral("Geen wedvluchtgegevens voor wedvlucht: ") + k.tipesvluchtnr
            + QStringLiteral(" in de klok.");
        return uit;
    }
    StoreBatch batch;
    // Fills in the failure and returns a copy of the result, so callers can return it directly and
    // thereby skip the commit.
    auto mislukt = [&uit](const QString &wat, const RecordStore &store) {
        uit.ok = false;
        uit.fout = wat + QStringLiteral(": ") + store.lastError();
        return uit;
    };

    // The clock's record.
    const Klokkeuze c = kiesKlok(o.klok, u.npolidnr, u.serienr);
    if (!c.ok)
        return mislukt(QStringLiteral("klok"), o.klok);
    uit.klokrij = c.nummer;
    // These stay empty for a clock that was not stopped; DAG1 then becomes 0.
    QDateTime zetslag;
    QString zettijd, crc;
    if (gelezen.tijden && gelezen.tijden->gestopt) {
        zetslag = gelezen.tijden->zetslag;
        zettijd = gelezen.tijden->zettijd;
        crc = gelezen.tijden->crc;
    }
    RecordStore &klok = o.klok;
    const bool gezet = klok.setField(QStringLiteral("Ver"), o.inkorflokaal) && klok.setField(QStringLiteral("Lid"), u.npolidnr)
        && klok.setField(QStringLiteral("SLEUTEL"), klokSleutel(u.npolidnr, c.nummer))
        && klok.setField(QStringLiteral("Kloknr"), c.nummer)
        && klok.setField(QStringLiteral("DAG1"), zetslag.isValid() ? values::weekdayFromFriday(zetslag.date()) : 0)
        && klok.setField(QStringLiteral("TIJD1"), zettijd) && klok.setField(QStringLiteral("ZETSLAG"), zetslag)
        && klok.setField(QStringLiteral("Type"), 2) && klok.setField(QStringLiteral("Invoer"), 2)
        && klok.setField(QStringLiteral("Serienr"), u.serienr.trimmed()) && klok.setField(QStringLiteral("CRC"), crc);
    if (!gezet || !klok.update()) {
        klok.cancelUpdate();
        return mislukt(QStringLiteral("klok"), klok);
    }
    // The common way out for a finished, stopped or slave reading: nothing is kept as a success
    // until this commit has worked.
    auto klaar = [&]() {
        if (!batch.commit()) {
            uit.ok = false;
            uit.fout = batch.error();
        }
        return uit;
    };
    // A slave clock gives its clock record only.
    if (k.masterSlave > 0)
        return klaar();

    // Pool lists: the levels of the chosen race's block.
    const int laatstePoul = tipesOudeVersie(u.versie) ? 26 : 31;
    bool gevraagd = false;
    for (const TipesPoulblok &blok : gelezen.blokken) {
        if (blok.vluchtnr != k.tipesvluchtnr)
            continue;
        // Asked before the test on `poullijsten`, so a refusal also stops the pigeons when no pool
        // lists are wanted.
        if (!doorgaan(o.vraag, o.wedvluchtcode, o.wedvlucht, blok.naam, gevraagd)) {
            uit.gestopt = true;
            return klaar();
        }
        if (!o.poullijsten)
            continue;
        for (const TipesNiveau &rec : blok.niveaus) {
            // The row whose NiveauEC equals the clock's level; the last match wins and a level
            // without a row is skipped. The same row number then serves `werk`, `flexpoul` and
            // `pooltabel`, so these three must stay in step.
            int r = -1;
            for (int i = 1; i < o.werk.rows(); ++i)
                if (o.werk.textMatrix(i, werkkolom::NiveauEC).trimmed() == QString::number(rec.niveau))
                    r = i;
            if (r < 0)
                continue;
            const QString inleg = QString::number(rec.inleg);
            Grid &fp = o.flexpoul;
            zetRij(fp, r);
            fp.setTextMatrix(r, poulestaat::Lokaal, o.station);
            fp.setTextMatrix(r, poulestaat::Lid, u.npolidnr);
            fp.setTextMatrix(r, poulestaat::Organisatie, o.werk.textMatrix(r, werkkolom::Organisatie));
            fp.setTextMatrix(r, poulestaat::Niveau, QString::number(rec.niveau));
            fp.setTextMatrix(r, poulestaat::Inleg, inleg);
            fp.setTextMatrix(r, poulestaat::Uitslag, QString::number(rec.uitslag));
            fp.setTextMatrix(r, poulestaat::ExtraLid, QStringLiteral("1"));
            fp.setTextMatrix(r, poulestaat::ExtraDuif, inleg);
            fp.setTextMatrix(r, poulestaat::Poulebrief, QStringLiteral("1"));
            fp.setTextMatrix(r, poulestaat::Klokken, QStringLiteral("1"));
            // The clock counts the organisation's pools in use, in order.
            const PouleSysteemRecord &ps = o.pooltabel[r];
            // The leading "0" fills the place of pool 1, so that character n - 1 belongs to the
            // clock's value n - 2.
            QString inGebruik = QStringLiteral("0");
            // A pool is in use when it has a name or when its stake and extra costs together
            // exceed 0.
            for (int p = 2; p <= 34; ++p)
                if (!ps.poulenaam[p].trimmed().isEmpty() || ps.inlegbedrag[p] + ps.extrakosten[p] > 0)
                    inGebruik += kPoulletters.at(p - 1);
            // With only pools 2 and 4 in use, `inGebruik` is "013". For n = 2 the clock's value 0
            // meets '1' and goes to the column of pool 2; for n = 3 value 1 meets '3' and goes to
            // that of pool 4. The loop ends at the version's limit, the pools in use or the values
            // received, whichever comes first.
            for (int n = 2; n <= laatstePoul && n <= inGebruik.size() && n - 2 < rec.poulen.size(); ++n) {
                const int waarde = rec.poulen.at(n - 2);
                if (waarde >= 1)
                    fp.setTextMatrix(r, poulestaat::kolom(int(kPoulletters.indexOf(inGebruik.at(n - 1))) + 1),
                                     QString::number(waarde));
            }
            if (o.poulenGelezen)
                o.poulenGelezen();
        }
    }

    // The number of pigeons on the pool sheets.
    const QString aantal = QString::number(uit.aantal);
    // With `aantalgezetauto` every organisation row gets the count, otherwise row 1 only. A work
    // table of 4 rows has a heading and 3 organisations; one with just a heading still gives row
    // 1.
    const int organisaties = o.aantalgezetauto ? std::max(o.werk.rows() - 1, 1) : 1;
    for (int r = 1; r <= organisaties; ++r) {
        Grid &fp = o.flexpoul;
        zetRij(fp, r);
        // This comes after the pool levels and replaces Inleg, ExtraDuif and Uitslag in rows they
        // share; the pool columns themselves are not touched.
        fp.setTextMatrix(r, poulestaat::Inleg, aantal);
        fp.setTextMatrix(r, poulestaat::Organisatie, o.werk.rows() > r ? o.werk.textMatrix(r, werkkolom::Organisatie) : QString());
        fp.setTextMatrix(r, poulestaat::Lokaal, o.station);
        fp.setTextMatrix(r, poulestaat::Lid, u.npolidnr);
        fp.setTextMatrix(r, poulestaat::Niveau, o.werk.rows() > r ? o.werk.textMatrix(r, werkkolom::NiveauEC) : QString());
        fp.setTextMatrix(r, poulestaat::ExtraLid, QStringLiteral("1"));
        fp.setTextMatrix(r, poulestaat::ExtraDuif, aantal);
        fp.setTextMatrix(r, poulestaat::Uitslag, QStringLiteral("0"));
        fp.setTextMatrix(r, poulestaat::Poulebrief, QStringLiteral("1"));
        fp.setTextMatrix(r, poulestaat::Klokken, QStringLiteral("1"));
    }

    // The basketed pigeons and their loft rings.
    for (const TipesDuif &duif : gelezen.duiven) {
        const TipesDuif *d = &duif;
        // The test on an empty status is needed because QString::contains is true for an empty
        // string.
        if (d->vluchtnr != k.tipesvluchtnr || !QStringLiteral("*!#").contains(d->status) || d->status.isEmpty())
            continue;
        Klokduif kd;
        kd.ver = o.station;
        kd.lid = u.npolidnr;
        kd.volgnummer = d->volgnummer;
        kd.jaar = d->jaar;
        kd.ring = d->ring;
        kd.dag = d->inkorfdag;
        kd.zuivtijd = o.nu;
        kd.chipring = d->chip;
        kd.sexe = d->sexe;
        kd.vak = d->vak;
        kd.kloknr = 1;
        // The clock supplies no year: `o.jaar` is used when set, otherwise the year of `o.nu`.
        kd.ingekorfd = dagInJaar(o.jaar > 0 ? o.jaar : o.nu.date().year(), d->inkorfmaand, d->inkorfdag, d->inkorftijd);
        kd.land = d->land;
        kd.crc = d->crc;
        kd.ornik = d->ornik;
        kd.esa = tipesApparaatnummer(u.apparaten, d->apparaat);
        kd.efa = QStringLiteral("TIPES");
        switch (duifopslaan(o.duif, kd, u.versie)) {
        case Duifopslag::Toegevoegd:
        case Duifopslag::Bijgewerkt:
            break;
        case Duifopslag::Fout:
            return mislukt(QStringLiteral("duif ") + d->ring, o.duif);
        default:
            // Any other outcome of duifopslaan counts as a refusal and names the ring as
            // year-ring. The `continue` acts on the pigeon loop, so the loft ring is not written
            // either.
            ++uit.geweigerd;
            uit.overgeslagen << QString::number(d->jaar) + QLatin1Char('-') + d->ring;
            continue;
        }
        QString fout;
        // Written only once the pigeon itself is stored; a failure here ends the whole reading
        // without a commit.
        if (!schrijfhokring(o.hok, u.npolidnr, d->land, d->jaar, d->ring, d->chip, d->sexe, o.wedvluchtcode, &fout)) {
            uit.ok = false;
            uit.fout = fout;
            return uit;
        }
        ++uit.opgeslagen;
    }
    return klaar();
}

// Stores the arrivals of one race for a member who is on the pool sheet. The set and stop times go
// into the clock record and into each flight time, so they are settled before the pigeon loop.
TipesRaceuitkomst leesprijsduif(const TipesUitlezing &u, const TipesKeuze &k, const TipesAankomst &o)
{
    TipesRaceuitkomst uit;
    // Row 0 is passed over; if the member occurs more than once the last row counts. Without a row
    // the result goes back empty, with no message.
    int lidrij = -1;
    for (int r = 1; r < o.flexpoul.rows(); ++r)
        if (o.flexpoul.textMatrix(r, 1).trimmed() == u.npolidnr)
            lidrij = r;
    if (lidrij < 0)
        return uit;
    // Moves to the member's row but keeps the column, or takes column 0 when none is current.
    o.flexpoul.setCurrent(lidrij, o.flexpoul.col() >= 0 ? o.flexpoul.col() : 0);
    // Every answer in form before anything is written.
    const TipesControle gelezen = tipesControleren(u);
    if (!gelezen.melding.isEmpty()) {
        uit.melding = gelezen.melding;
        return uit;
    }
    uit.aantal = tipesAantal(u.vlucht, k.testtipesnr);
    if (uit.aantal == 0) {
        uit.melding = QStringLiteral("Geen wedvluchtgegevens voor wedvlucht: ") + k.tipesvluchtnr
            + QStringLiteral(" in de klok.");
        return uit;
    }
    const QString centrum = o.flexpoul.textMatrix(lidrij, 0);
    // A copy of the current race context with this race's release and nights, so the calculation
    // follows `o` without changing the shared context.
    const RaceContext race = [&o] {
        RaceContext r = RaceContext::huidig();
        r.losdatum = o.losdatum;
        r.overnachtingen = o.overnachtingen;
        return r;
    }();

    // The set and stop times; a clock that was not stopped counts from the
    // start of the release day to the end of its last night.
    QDateTime zetslag, mklok, lklok;
    QString zettijd, stoptijd, crc;
    // Released on 3 June with one night: the set time becomes 3 June 00:00:01 and the stop time 4
    // June 23:59:59. Both stop clocks are then equal, so VERLOOP is 0.
    if (!gelezen.tijden || !gelezen.tijden->gestopt) {
        zetslag = QDateTime(o.losdatum.date(), QTime(0, 0, 1));
        zettijd = QStringLiteral("000001");
        mklok = QDateTime(o.losdatum.date().addDays(o.overnachtingen), QTime(23, 59, 59));
        stoptijd = QStringLiteral("235959");
        lklok = mklok;
    } else {
        const TipesKloktijden &t = *gelezen.tijden;
        zetslag = t.zetslag;
        zettijd = t.zettijd;
        lklok = t.lklok;
        mklok = t.mklok;
        stoptijd = t.stoptijd;
        crc = t.crc;
    }
    // A stop before the release cannot belong to this race; the test stands before the batch so
    // that no store has been changed yet.
    if (mklok < o.losdatum) {
        uit.melding = QStringLiteral("Controleer de losdatum/tijd etc.!");
        return uit;
    }

    StoreBatch batch;
    auto mislukt = [&uit](const QString &wat, const RecordStore &store) {
        uit.ok = false;
        uit.fout = wat + QStringLiteral(": ") + store.lastError();
        return uit;
    };
    RecordStore &lid = o.lid;
    lid.setIndex(lidveld("NPO-lidnr"));
    lid.moveFirst();
    QString zone;
    // A member who is not found is no error: `zone` stays empty and the arrivals are still stored.
    if (lid.seek(u.npolidnr) == 0) {
        zone = lid.text(QStringLiteral("Zone"));
        if (!lid.setField(QStringLiteral("EC-systeem"), QStringLiteral("Tipes"))
            || !lid.setField(QStringLiteral("Serienummer"), u.serienr) || !lid.update()) {
            lid.cancelUpdate();
            return mislukt(QStringLiteral("lid ") + u.npolidnr, lid);
        }
    }

    const Klokkeuze c = kiesKlok(o.klok, u.npolidnr, u.serienr);
    if (!c.ok)
        return mislukt(QStringLiteral("klok"), o.klok);
    uit.klokrij = c.nummer;
    RecordStore &klok = o.klok;
    // VERLOOP is the seconds from M_KLOK to L_KLOK: 20:00:00 against 20:00:03 gives 3, and an
    // L_KLOK that is behind gives a negative number.
    const bool gezet = klok.setField(QStringLiteral("Ver"), centrum) && klok.setField(QStringLiteral("Lid"), u.npolidnr)
        && klok.setField(QStringLiteral("SLEUTEL"), klokSleutel(u.npolidnr, c.nummer))
        && klok.setField(QStringLiteral("Kloknr"), c.nummer)
        && klok.setField(QStringLiteral("DAG1"), values::weekdayFromFriday(zetslag.date()))
        && klok.setField(QStringLiteral("TIJD1"), zettijd) && klok.setField(QStringLiteral("ZETSLAG"), zetslag)
        && klok.setField(QStringLiteral("DAG2"), values::weekdayFromFriday(mklok.date()))
        && klok.setField(QStringLiteral("TIJD2"), stoptijd) && klok.setField(QStringLiteral("M_KLOK"), mklok)
        && klok.setField(QStringLiteral("VERLOOP"), QString::number(mklok.secsTo(lklok)))
        && klok.setField(QStringLiteral("L_KLOK"), lklok) && klok.setField(QStringLiteral("Type"), 2)
        && klok.setField(QStringLiteral("Invoer"), 2) && klok.setField(QStringLiteral("Serienr"), u.serienr.trimmed())
        && klok.setField(QStringLiteral("CRC"), crc);
    if (!gezet || !klok.update()) {
        klok.cancelUpdate();
        return mislukt(QStringLiteral("klok"), klok);
    }

    bool gevraagd = false;
    // A clock gives day and month only: the year is the race's.
    const int jaar = o.losdatum.date().year();
    for (const TipesDuif &duif : gelezen.duiven) {
        const TipesDuif *d = &duif;
        // Narrower than in leesinzet: status "*" is accepted there but not here.
        if (d->vluchtnr != k.tipesvluchtnr || (d->status != QLatin1String("!") && d->status != QLatin1String("#")))
            continue;
        if (!doorgaan(o.vraag, o.wedvluchtcode, o.wedvlucht, d->vluchtnaam, gevraagd)) {
            // Leaves the loop but not the method: the clock record and pigeons already stored are
            // still committed.
            uit.gestopt = true;
            break;
        }
        const QDateTime constatering = dagInJaar(jaar, d->aankomstmaand, d->aankomstdag, d->aankomsttijd);
        // An arrival before the release is no arrival of this race.
        if (!constatering.isValid() || constatering < o.losdatum) {
            // Counted as refused, but not named in `overgeslagen`, unlike a refusal by
            // duifopslaan.
            ++uit.geweigerd;
            continue;
        }
        ClockedArrival a;
        a.zetslag = zetslag;
        a.mklok = mklok;
        a.constatering = constatering;
        a.lklok = lklok;
        a.afstand = o.afstand;
        a.vak = qint16(d->vak);
        a.kloktype = 2;
        const FlightResult vlucht = berekenVliegtijd(race, a);

        // The pigeon found is the current record when its speed is read. An equal speed also keeps
        // the stored arrival, and such a pigeon is counted neither as stored nor as refused.
        if (zoekDuif(o.duif, d->jaar, values::ValInt(d->ring))
            && o.duif.number(QStringLiteral("Snelheid")) >= vlucht.snelheid)
            continue;   // the faster arrival stays

        Klokduif kd;
        kd.ver = centrum;
        kd.lid = u.npolidnr;
        kd.volgnummer = d->volgnummer;
        kd.jaar = d->jaar;
        kd.ring = d->ring;
        // Day and `zuivtijd` come from the calculated result, while `consttijd` keeps the time
        // text as the clock gave it.
        kd.dag = values::weekdayFromFriday(vlucht.constatering.date());
        kd.consttijd = d->aankomsttijd;
        kd.zuivtijd = vlucht.constatering;
        kd.snelheid = vlucht.snelheid;
        kd.afstand = o.afstand;
        kd.chipring = d->chip;
        kd.afd = QStringLiteral("Afd");
        kd.zone = zone;
        kd.sexe = d->sexe;
        kd.vak = d->vak;
        kd.kloknr = c.nummer;
        kd.ingekorfd = dagInJaar(jaar, d->inkorfmaand, d->inkorfdag, d->inkorftijd);
        kd.land = d->land;
        kd.crc = d->crc;
        // A single character gets a leading zero, "7" becoming "07"; other lengths are passed on
        // unchanged.
        kd.ornik = d->ornik.trimmed().size() == 1 ? QStringLiteral("0") + d->ornik.trimmed() : d->ornik;
        kd.esa = tipesApparaatnummer(u.apparaten, d->apparaat);
        kd.efa = QStringLiteral("TIPES");
        switch (duifopslaan(o.duif, kd, u.versie)) {
        case Duifopslag::Toegevoegd:
        case Duifopslag::Bijgewerkt:
            break;
        case Duifopslag::Fout:
            return mislukt(QStringLiteral("duif ") + d->ring, o.duif);
        default:
            ++uit.geweigerd;
            uit.overgeslagen << QString::number(d->jaar) + QLatin1Char('-') + d->ring;
            continue;
        }
        // The flight fields go into the record duifopslaan has just handled, which must still be
        // current; they need their own update() to be saved.
        schrijfVliegtijd(o.duif, vlucht);
        if (!o.duif.update()) {
            o.duif.cancelUpdate();
            return mislukt(QStringLiteral("duif ") + d->ring, o.duif);
        }
        ++uit.opgeslagen;
    }
    // Reached after the last pigeon and after a refused race name alike; if it fails, the counts
    // in `uit` remain but `ok` is false.
    if (!batch.commit()) {
        uit.ok = false;
        uit.fout = batch.error();
    }
    return uit;
}

} // namespace qor::clocks
