/*
 * Moves one race between the open race stores, the set-up tables and the result work files, with
 * plain value structures in between. leesWedvlucht() copies sheets, pigeons, members and loft
 * rings into a Wedvluchtinvoer, and leeftijdsklassenZetten() works on that copy and brings changed
 * zone letters back to the pigeon store. keuzesVanRace() gathers the choices for one organisation
 * row. After the calculation werkbestandenSchrijven() fills three work files side by side. Both
 * writers work inside a StoreBatch, so an early return leaves the stores as they were. The stores
 * and settings are shared objects, and reading moves their current record and index.
 */
#include "results/storeio.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/storebatch.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/checkednumber.h"
#include "platform/sidebyside.h"
#include "platform/values.h"
#include "race_setup/racedata.h"
#include "race_setup/racepoolsystem.h"
#include "race_setup/special.h"
#include "results/workfiles.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>

#include <utility>
#include <vector>

namespace qor::uitslag {

namespace wb = werkbestanden;

namespace {

// Field names are written here as plain literals; this turns them into the QString the store
// expects. The text comes back as stored, so callers that compare member numbers trim it
// themselves.
QString tekst(const RecordStore &st, const char *veld)
{
    return st.text(QString::fromLatin1(veld));
}

double getal(const RecordStore &st, const char *veld)
{
    const QVariant v = st.field(QString::fromLatin1(veld));
    return v.typeId() == QMetaType::QString ? values::Val(v.toString()) : v.toDouble();
}

// Looks the file up under the program folder without regard to upper and lower case. A missing
// file gives false before any loading is tried, which the callers take as "no such table".
bool ladenGrid(Grid &g, const QString &relatief)
{
    const QString pad = paths::existingNoCase(paths::join(globals().programmapad, relatief));
    return QFileInfo(pad).isFile() && g.loadGrid(pad, GridSave::DataOnly);
}

} // namespace

// A store that is not open leaves its part of the result empty, without an error. The pigeons have
// to be read before the loft rings, because the rings are looked up from the pigeon list. Member
// numbers of sheets, pigeons and members are all trimmed, so that they match each other whatever
// padding the stores carry.
Wedvluchtinvoer leesWedvlucht()
{
    Wedvluchtinvoer in;
    SharedObjects &so = shared();

    RecordStore &poule = so.vspoule;
    if (poule.isOpen()) {
        poule.setIndex(QStringLiteral("OrgLid"));
        // Made at its size: a list grown by doubling leaves its earlier
        // buffers behind, tens of megabytes in a large race.
        in.poulestaten.reserve(qsizetype(std::max<qint64>(poule.recordCount(), 0)));
        for (poule.moveFirst(); !poule.eof(); poule.moveNext()) {
            Poulestaat b;
            b.orglid = tekst(poule, "OrgLid");
            b.lid = tekst(poule, "Lid").trimmed();
            b.orglok = tekst(poule, "orglok");
            b.orgver = tekst(poule, "orgver");
            b.zone = tekst(poule, "Zone");
            // Pools are numbered from 1 to AantalPoules; element 0 is not filled here.
            for (int k = 1; k <= AantalPoules; ++k)
                b.telling[k] = qint64(poule.field(pouleTelling(k)).toDouble());
            // The count of pool 1 serves as the number of pigeons entered, so it must be taken
            // after the counts have been read.
            b.inleg = b.telling[1];
            b.invlieg = int(getal(poule, "Invlieg"));
            b.betaald = qint64(getal(poule, "Betaald"));
            b.uitbetaald = qint64(getal(poule, "Uitbetaald"));
            b.extraduif = qint64(getal(poule, "Extra-duif"));
            b.extralid = qint64(getal(poule, "Extra-lid"));
            b.uitslag = qint64(getal(poule, "Uitslag"));
            b.brief = qint64(getal(poule, "Brief"));
            b.klok = qint64(getal(poule, "Klok"));
            in.poulestaten.append(b);
        }
    }

    RecordStore &duif = so.duif;
    if (duif.isOpen()) {
        duif.setIndex(QStringLiteral("Pkey"));
        in.duiven.reserve(qsizetype(std::max<qint64>(duif.recordCount(), 0)));
        for (duif.moveFirst(); !duif.eof(); duif.moveNext()) {
            Duif d;
            d.sleutel = tekst(duif, "Pkey");
            d.lid = tekst(duif, "Lid").trimmed();
            d.centrum = tekst(duif, "Ver");
            d.jaar = tekst(duif, "Jaar");
            d.aluring = tekst(duif, "Alu-ring");
            d.get1 = int(getal(duif, "Get(1)"));
            d.getLL = int(getal(duif, "Get(LL)"));
            d.vak = int(getal(duif, "vak"));
            d.snelheid = getal(duif, "Snelheid");
            d.afstand = getal(duif, "Afstand");
            // The clocking time is kept as a date and time; a field that cannot be converted gives
            // an invalid QDateTime, not a zero time.
            d.zuivtijd = duif.field(QStringLiteral("Zuiv-tijd")).toDateTime();
            d.zone = tekst(duif, "Zone");
            d.nfact = tekst(duif, "NFact");
            d.sexe = tekst(duif, "Sexe");
            d.land = tekst(duif, "Land");
            d.tijd800 = getal(duif, "tijd800");
            d.rvitess = getal(duif, "Rvitess");
            in.duiven.append(d);
        }
    }

    RecordStore &lid = so.lid;
    if (lid.isOpen()) {
        lid.setIndex(QStringLiteral("NPO-lidnr"));
        for (lid.moveFirst(); !lid.eof(); lid.moveNext()) {
            Lid l;
            l.naam = tekst(lid, "Naam");
            l.naamOpUitslag = tekst(lid, "Naam op uitslag");
            l.adres = tekst(lid, "Adres");
            l.postcode = tekst(lid, "Postcode");
            l.woonplaats = tekst(lid, "Woonplaats");
            in.leden.insert(tekst(lid, "NPO-lidnr").trimmed(), l);
        }
    }

    RecordStore &hok = so.hok;
    if (hok.isOpen()) {
        hok.setIndex(QStringLiteral("Pkey"));
        // Only rings of pigeons in this race are fetched, not the whole loft store. A pigeon whose
        // ring is not found gets no entry, and leeftijdsklassenZetten() relies on that absence to
        // tell an unknown ring.
        for (const Duif &d : std::as_const(in.duiven)) {
            const QString sleutel = hokringVan(d);
            // The order of the two tests matters: a ring already held is not searched again, and a
            // successful search leaves the store on the record that the next lines read.
            if (in.hokringen.contains(sleutel) || !zoekHokring(hok, sleutel))
                continue;
            Hokring h;
            h.korf = getal(hok, "Korf") != 0;
            h.ladiesnaam = tekst(hok, "Ladies-L");
            in.hokringen.insert(sleutel, h);
        }
    }
    return in;
}

// Works on a copy of the input and hands it over only after the commit. When a record is refused
// or the commit fails, both the store and `in` therefore keep their old zone letters and `fout`,
// if given, holds the reason. With no age division there is nothing to do, which counts as
// success.
bool leeftijdsklassenZetten(Wedvluchtinvoer &in, Leeftijdsindeling indeling, int losjaar, QString *fout)
{
    if (indeling == Leeftijdsindeling::Geen)
        return true;
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Pkey"));
    StoreBatch batch;   // bulk work: one commit at the end
    Wedvluchtinvoer nieuw = in;
    for (Duif &d : nieuw.duiven) {
        const auto it = in.hokringen.constFind(hokringVan(d));
        // The pointer looks into the rings of `in`, which stays untouched during the loop; null
        // means that the ring was not found in the loft store.
        const Hokring *ring = it == in.hokringen.constEnd() ? nullptr : &*it;
        // For late youngsters a pigeon without a known ring keeps the zone it has. The other
        // divisions go on and pass the null ring to leeftijdsklasse().
        if (indeling == Leeftijdsindeling::LateJongen && !ring)
            continue;
        const QString zone = leeftijdsklasse(indeling, d, ring, losjaar);
        // Pigeons that already carry the right letter cost no write, so a second run over the same
        // race updates nothing.
        if (zone == d.zone)
            continue;
        d.zone = zone;
        // A pigeon that is no longer in the store still gets its class in memory; only a refused
        // update of a record that was found ends the run.
        if (duif.isOpen() && duif.seek(d.sleutel) == 0) {
            duif.setField(QStringLiteral("Zone"), zone);
            if (!duif.update()) {
                if (fout)
                    *fout = duif.lastError();
                return false;   // the batch is rolled back
            }
        }
    }
    if (!batch.commit()) {
        if (fout)
            *fout = batch.error();
        return false;
    }
    in = std::move(nieuw);
    return true;
}

// A row outside 0 to MaxOrganisaties leaves the pool system and points rule at their defaults. The
// pool system has to be in place before the sponsor amounts are read, as its pool kinds decide
// which pools are looked at.
Keuzes keuzesVanRace(int rij)
{
    const RaceData &rd = racedata();
    Keuzes k;
    k.organisatie = rd.organisatie(rij);
    if (rij >= 0 && rij <= MaxOrganisaties) {
        k.poolsysteem = rd.pooltabel[rij];
        // The pool set-up comes from the current table but its payout amounts from the copy table,
        // so changes to amounts in the current table do not reach the result.
        k.poolsysteem.bedragen = rd.pooltabelkopie[rij].bedragen;
        k.puntenregel = rd.puntenregel[rij];
    }
    Grid profiel;
    // The sponsor amounts of the pool system the race runs on.
    if (wedvluchtpoules::laden(globals().wedvluchtnaam, k.organisatie, profiel))
        for (int p = 1; p <= AantalPoules; ++p)
            if (poolsysteem::isSponsorSoort(k.poolsysteem.soortpoule[p]))
                k.sponsor[p] = qint64(values::roundHalfAway(poolsysteem::sponsorbedrag(profiel, p) * 100.0));
    goudenRingenLezen(k);
    const Globals &g = globals();
    // Two digits of the release year, so 2024 gives 24; without a valid release date it is 0.
    k.losjaar = g.losdatum.isValid() ? g.losdatum.date().year() % 100 : 0;
    // The first flag that is set wins: youngsters go before yearlings, and yearlings before late
    // youngsters. The last division also needs a race code starting with N, in either case;
    // otherwise the default division stays.
    if (g.jongeduivenvlucht)
        k.leeftijd = Leeftijdsindeling::Jongen;
    else if (g.jaarlingenvlucht)
        k.leeftijd = Leeftijdsindeling::Jaarlingen;
    else if (g.onbevlogenvlucht && g.wedvluchtcode.startsWith(QLatin1Char('N'), Qt::CaseInsensitive))
        k.leeftijd = Leeftijdsindeling::LateJongen;
    return k;
}

// Appends to the lists in `k` without clearing them, so it should run once on a fresh Keuzes, as
// keuzesVanRace() does. Either table may be missing; its list then gets nothing. Row 0 of both
// tables is skipped.
void goudenRingenLezen(Keuzes &k)
{
    Grid ringen, prijzen;
    if (ladenGrid(ringen, QStringLiteral("\\QXringen.grd")))
        for (int r = 1; r < ringen.rows(); ++r) {
            // The keys of the cells as they stand, through the one key
            // function; a table that holds only its keys is read by them.
            const auto sleutel = [&ringen, r](int c) {
                // Column 0 is combined with column 1 for the start of the series and with column 2
                // for its end. If that gives no key, the ready-made key is taken two columns
                // further on, from column 3 or 4.
                const QString s = special::goudenRingsleutel(ringen.textMatrix(r, 0), ringen.textMatrix(r, c));
                return s.isEmpty() ? ringen.textMatrix(r, c + 2) : s;
            };
            uitbetaling::Ring van, tot;
            // Both ends must be readable; a row with one bad end is passed over as a whole.
            if (!special::goudenRing(sleutel(1), van.jaar, van.nummer)
                || !special::goudenRing(sleutel(2), tot.jaar, tot.nummer))
                continue;
            // A series kept from its high end before is the same series.
            if (tot < van)
                std::swap(van, tot);
            k.goudenReeksen.append({van, tot});
        }
    if (ladenGrid(prijzen, QStringLiteral("\\QXprijzen.grd")))
        for (int r = 1; r < prijzen.rows(); ++r) {
            // Counts and amounts beyond any series are refused, not paid out;
            // an amount is read with its decimals, as every money cell.
            constexpr qint64 maxAantal = 9999, maxCenten = 99999999;
            // A refused count comes back as -1, which also keeps the amount from being parsed. A
            // count of 0 is within range. The upper limit for the amount, 99999999 cents, is
            // 999999.99.
            const qint64 aantal = values::wholeVal(prijzen.textMatrix(r, 0), 0, maxAantal, -1);
            qint64 centen = -1;
            if (aantal >= 0 && values::centen(prijzen.textMatrix(r, 1), 0, maxCenten, &centen))
                k.goudenPrijzen.append({int(aantal), centen});
            else
                qWarning().noquote() << "Gouden ringen: prijsrij" << r << "geweigerd:" << prijzen.textMatrix(r, 0)
                                     << prijzen.textMatrix(r, 1);
        }
}

namespace {

// One work file's part of werkbestandenSchrijven: its records from the run's
// values, under the running numbers from `nummer` on. The first refused
// record stops the writing; the file's key indexes are built again either
// way. False (the file's lastError() says why) when something was refused.
using Vuller = bool (*)(KeyedFile &f, const Samenstelling &s, const Resultaat &u, qint64 nummer);

// Looks a field's number up by name. The fillers do this once before their loops, so that each
// record is set by number without a search by name.
int veld(const KeyedFile &f, const char *naam)
{
    return f.fieldNumber(QString::fromLatin1(naam));
}

// Writes one record per assembled pigeon, in the order of s.duiven. The result argument is not
// used, but the signature must fit Vuller. The numbers run on from `nummer`, so the caller must
// have reserved as many as there are pigeons.
bool tempprijznVullen(KeyedFile &tp, const Samenstelling &s, const Resultaat &, qint64 nummer)
{
    const int sleutel = veld(tp, "Sleutel"), naam = veld(tp, "Naam"), centrum = veld(tp, "Centrum"),
              ver = veld(tp, "Ver"), npolid = veld(tp, "NPOlid"), adres = veld(tp, "Adres"),
              postcode = veld(tp, "Postcode"), woonplaats = veld(tp, "Woonplaats"), ad = veld(tp, "AD"),
              afstand = veld(tp, "Afstand"), aluring = veld(tp, "Aluring"), get = veld(tp, "Get"),
              klokdatum = veld(tp, "Klokdatum"), vitesseindex = veld(tp, "Vitesseindex"),
              snelheid = veld(tp, "Snelheid"), poulgezet = veld(tp, "Poulgezet"), zone = veld(tp, "Zone"),
              afd = veld(tp, "Afd"), nfact = veld(tp, "Nfact"), tijd800 = veld(tp, "tijd800"),
              rvitess = veld(tp, "Rvitess"), sexe = veld(tp, "Sexe"), land = veld(tp, "Land");
    for (const TempPrijs &t : s.duiven) {
        tp.startRecord();
        tp.set(sleutel, t.sleutel);
        tp.set(naam, t.naam);
        tp.set(centrum, t.centrum);
        tp.set(ver, t.ver);
        tp.set(npolid, t.npolid);
        tp.set(adres, t.adres);
        tp.set(postcode, t.postcode);
        tp.set(woonplaats, t.woonplaats);
        tp.set(ad, double(t.ad));
        tp.set(afstand, t.afstand);
        tp.set(aluring, t.aluring);
        tp.set(get, double(t.get));
        tp.set(klokdatum, klokdatumtekst(t.zuivtijd));
        // Derived from the same speed as the field set next, so the index and the plain value in a
        // record belong together.
        tp.set(vitesseindex, wb::vitesseindex(t.snelheid));
        tp.set(snelheid, t.snelheid);
        tp.set(poulgezet, t.poulgezet);
        tp.set(zone, t.zone);
        tp.set(afd, t.afd);
        tp.set(nfact, t.nfact);
        tp.set(tijd800, t.tijd800);
        tp.set(rvitess, t.rvitess);
        tp.set(sexe, t.sexe);
        tp.set(land, t.land);
        if (!wb::nieuwRecordGezet(tp, nummer++))
            return false;
    }
    return true;
}

// The number of records uitslagtempVullen() writes, one term for each of its five loops. With 2
// clubs, 30 ranked pigeons, 5 members with prizes, 4 first-of-club records and 5 first pigeons it
// is 46. The two must change together: a count that is too low would let its running numbers
// overlap those reserved for the next file.
qint64 uitslagtempAantal(const Samenstelling &s, const Resultaat &u)
{
    return qint64(u.clubtotalen.size()) + s.rangorde.size() + u.prijzenlid.size() + u.eerstever.size()
        + u.eersteduiflid.size();
}

// Puts five kinds of record into one file: club totals, ranked positions, prizes per member, first
// of each club per prize, and first pigeon per member. The kinds are told apart by the key that
// the helper functions build, and each sets only the fields it has values for.
bool uitslagtempVullen(KeyedFile &ut, const Samenstelling &s, const Resultaat &u, qint64 nummer)
{
    const int sleutel = veld(ut, "Sleutel"), centrum = veld(ut, "Centrum"), aantaldv = veld(ut, "Aantaldv"),
              betaaldv = veld(ut, "Betaaldv"), gepouldv = veld(ut, "Gepouldv"), deelnver = veld(ut, "Deelnver"),
              aantalpv = veld(ut, "Aantalpv"), winstver = veld(ut, "Winstver"), prijs = veld(ut, "prijs"),
              lidveld = veld(ut, "Lid"), prijzenlid = veld(ut, "Prijzenlid"), ver = veld(ut, "Ver"),
              eersteduif = veld(ut, "Eersteduif");
    auto uitslagrecord = [&ut, sleutel](QStringView k) {
        ut.startRecord();
        ut.set(sleutel, k);
    };
    for (const auto &[club, c] : u.clubtotalen) {
        uitslagrecord(wb::centrumsleutel(club));
        ut.set(centrum, club);
        ut.set(aantaldv, double(c.aantaldv));
        // The calculation counts in cents and the file holds whole currency units, so 1250 is
        // written as 12.5. Counts are written unchanged.
        ut.set(betaaldv, double(c.betaaldv) / 100.0);
        ut.set(gepouldv, double(c.gepouldv) / 100.0);
        ut.set(deelnver, double(c.deelnver));
        ut.set(aantalpv, double(c.aantalpv));
        ut.set(winstver, double(c.winstver) / 100.0);
        if (!wb::nieuwRecordGezet(ut, nummer++))
            return false;
    }
    for (int r = 0; r < s.rangorde.size(); ++r) {
        // rangorde holds positions in s.duiven, not pigeons, so the assembly must not be reordered
        // after ranking. The printed position starts at 1, hence r + 1 in the key.
        const TempPrijs &t = s.duiven.at(s.rangorde.at(r));
        const QString k = wb::positiesleutel(t.rangnaam, r + 1);
        uitslagrecord(k);
        ut.set(prijs, k);
        ut.set(lidveld, t.rangnaam);
        if (!wb::nieuwRecordGezet(ut, nummer++))
            return false;
    }
    QStringList leden = u.prijzenlid.keys();
    // Sorted so that the running numbers given to the members do not depend on the order in which
    // the container hands out its keys.
    leden.sort();
    for (const QString &lid : std::as_const(leden)) {
        uitslagrecord(wb::maxsleutel(lid));
        ut.set(lidveld, lid);
        ut.set(prijzenlid, double(u.prijzenlid.value(lid)));
        if (!wb::nieuwRecordGezet(ut, nummer++))
            return false;
    }
    for (const Eerstever &e : u.eerstever) {
        uitslagrecord(wb::eersteversleutel(e.prijs, e.club));
        ut.set(ver, e.club);
        ut.set(eersteduif, double(e.prijs));
        ut.set(lidveld, e.lid);
        if (!wb::nieuwRecordGezet(ut, nummer++))
            return false;
    }
    for (const auto &[lid, prijs1] : u.eersteduiflid) {
        uitslagrecord(wb::eersteduiflidsleutel(lid));
        ut.set(lidveld, lid);
        ut.set(eersteduif, double(prijs1));
        if (!wb::nieuwRecordGezet(ut, nummer++))
            return false;
    }
    return true;
}

// Copies the prize records in the order of the calculation, one running number each. The assembly
// is not used and is there only to fit Vuller.
bool prijzennVullen(KeyedFile &pz, const Samenstelling &, const Resultaat &u, qint64 nummer)
{
    const int prijsk = veld(pz, "Prijsk"), prijsn = veld(pz, "Prijsn"), prijsa = veld(pz, "prijsa"),
              snelheid = veld(pz, "Snelheid"), afstand = veld(pz, "Afstand"), rvitess = veld(pz, "Rvitess"),
              aantald = veld(pz, "Aantald"), perc = veld(pz, "Perc"), lid = veld(pz, "Lid"), lok = veld(pz, "Lok"),
              ver = veld(pz, "Ver");
    for (const PrijzennRecord &r : u.prijzenn) {
        pz.startRecord();
        pz.set(prijsk, r.prijsk);
        pz.set(prijsn, double(r.prijsn));
        pz.set(prijsa, double(r.prijsa));
        pz.set(snelheid, r.snelheid);
        pz.set(afstand, r.afstand);
        pz.set(rvitess, r.rvitess);
        pz.set(aantald, double(r.aantald));
        pz.set(perc, r.perc);
        pz.set(lid, r.lid);
        pz.set(lok, r.lok);
        pz.set(ver, r.ver);
        if (!wb::nieuwRecordGezet(pz, nummer++))
            return false;
    }
    return true;
}

// Fills one file in bulk: its key indexes set aside and built once at the
// end, its records committed in one go with the batch (an intermediate
// commit would write its pages twice).
bool vullen(KeyedFile &f, Vuller vuller, const Samenstelling &s, const Resultaat &u, qint64 nummer, QString &fout)
{
    // Whole-batch mode has to be on before the bulk work starts and is switched off again on
    // success and failure alike, since the file object lives on after this run.
    f.setWholeBatch(true);
    bool ok = f.beginBulk() && vuller(f, s, u, nummer);
    // The error is picked up before endBulk() runs, so that the reason kept is that of the refused
    // record. If beginBulk() fails, the filler is not called at all.
    if (!ok)
        fout = f.lastError();
    // After a refusal the indexes come back all the same (the batch then
    // rolls both back); the refusal is the failure reported.
    if (!f.endBulk() && ok) {
        fout = f.lastError();
        ok = false;
    }
    f.setWholeBatch(false);
    return ok;
}

} // namespace

// Takes the running numbers, fills the three files in parallel and commits once. True means that
// all three were filled and committed; otherwise `fout`, if given, gets the reason.
bool werkbestandenSchrijven(const Samenstelling &s, const Resultaat &u, QString *fout)
{
    wb::Werkbestanden &w = wb::werkbestanden();
    StoreBatch batch;   // bulk work: one commit at the end
    // The running numbers run on from file to file as if the records were
    // written one after the other.
    struct Deel {
        KeyedFile &file;
        Vuller vuller;
        qint64 nummer;
        QString fout;
        // Starts as false, so a part counts as written only when its filler has said so.
        bool ok = false;
    };
    // The ranges are reserved here, before any thread starts, so that the threads share no
    // counter. With 100 pigeons and 46 result records, the second file starts 100 after the first
    // and the third 146 after it.
    const qint64 tpEerste = w.volgnummersNemen(s.duiven.size());
    const qint64 utEerste = w.volgnummersNemen(uitslagtempAantal(s, u));
    const qint64 pzEerste = w.volgnummersNemen(u.prijzenn.size());
    Deel delen[] = {{w.tempprijzn, tempprijznVullen, tpEerste, {}},
                    {w.uitslagtemp, uitslagtempVullen, utEerste, {}},
                    {w.prijzenn, prijzennVullen, pzEerste, {}}};
    // Each file is a database of its own with its own connection, used by
    // one thread only until it is joined: the three are written side by
    // side. A thread that cannot be started leaves its file to this one.
    sideBySide(int(std::size(delen)), [&](int i) {
        // Each call touches only its own element, including its own error text; `s` and `u` are
        // shared but only read. That is why no lock is needed.
        Deel &d = delen[i];
        d.ok = vullen(d.file, d.vuller, s, u, d.nummer, d.fout);
    });
    // Checked after all parts have finished. If several failed, the first in the order of the
    // array is the one reported.
    for (const Deel &d : delen)
        if (!d.ok) {
            if (fout)
                *fout = d.fout;
            return false;   // the batch is rolled back
        }
    if (!batch.commit()) {
        if (fout)
            *fout = batch.error();
        return false;
    }
    return true;
}

} // namespace qor::uitslag
