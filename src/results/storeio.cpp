#include "results/storeio.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/storebatch.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/checkednumber.h"
#include "platform/values.h"
#include "race_setup/racedata.h"
#include "race_setup/special.h"
#include "results/workfiles.h"

#include <QDebug>
#include <QFileInfo>

namespace qor::uitslag {

namespace wb = werkbestanden;

namespace {

QString tekst(const RecordStore &st, const char *veld)
{
    return st.text(QString::fromLatin1(veld));
}

double getal(const RecordStore &st, const char *veld)
{
    const QVariant v = st.field(QString::fromLatin1(veld));
    return v.typeId() == QMetaType::QString ? values::Val(v.toString()) : v.toDouble();
}

bool ladenGrid(Grid &g, const QString &relatief)
{
    const QString pad = paths::existingNoCase(paths::join(globals().programmapad, relatief));
    return QFileInfo(pad).isFile() && g.loadGrid(pad, GridSave::DataOnly);
}

} // namespace

Wedvluchtinvoer leesWedvlucht()
{
    Wedvluchtinvoer in;
    SharedObjects &so = shared();

    RecordStore &poule = so.vspoule;
    if (poule.isOpen()) {
        poule.setIndex(QStringLiteral("OrgLid"));
        for (poule.moveFirst(); !poule.eof(); poule.moveNext()) {
            Poulestaat b;
            b.orglid = tekst(poule, "OrgLid");
            b.lid = tekst(poule, "Lid").trimmed();
            b.orglok = tekst(poule, "orglok");
            b.orgver = tekst(poule, "orgver");
            b.zone = tekst(poule, "Zone");
            for (int k = 1; k <= AantalPoules; ++k)
                b.telling[k] = qint64(poule.field(pouleTelling(k)).toDouble());
            b.inleg = b.telling[1];
            b.invlieg = int(getal(poule, "Invlieg"));
            b.betaald = qint64(getal(poule, "Betaald"));
            in.poulestaten.append(b);
        }
    }

    RecordStore &duif = so.duif;
    if (duif.isOpen()) {
        duif.setIndex(QStringLiteral("Pkey"));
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
        for (const Duif &d : std::as_const(in.duiven)) {
            const QString sleutel = hokringVan(d);
            if (in.hokringen.contains(sleutel) || hok.seek(sleutel) != 0)
                continue;
            Hokring h;
            h.korf = getal(hok, "Korf") != 0;
            h.ladiesnaam = tekst(hok, "Ladies-L");
            in.hokringen.insert(sleutel, h);
        }
    }
    return in;
}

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
        const Hokring *ring = it == in.hokringen.constEnd() ? nullptr : &*it;
        if (indeling == Leeftijdsindeling::LateJongen && !ring)
            continue;
        const QString zone = leeftijdsklasse(indeling, d, ring, losjaar);
        if (zone == d.zone)
            continue;
        d.zone = zone;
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

Keuzes keuzesVanRace(int rij)
{
    const RaceData &rd = racedata();
    Keuzes k;
    k.organisatie = rd.organisatie(rij);
    if (rij >= 0 && rij <= MaxOrganisaties) {
        k.poolsysteem = rd.pooltabel[rij];
        k.poolsysteem.bedragen = rd.pooltabelkopie[rij].bedragen;
        k.puntenregel = rd.puntenregel[rij];
    }
    Grid profiel;
    if (poolsysteem::laden(k.organisatie, profiel))
        for (int p = 1; p <= AantalPoules; ++p)
            if (poolsysteem::isSponsorSoort(k.poolsysteem.soortpoule[p]))
                k.sponsor[p] = qint64(values::roundHalfAway(poolsysteem::sponsorbedrag(profiel, p) * 100.0));
    goudenRingenLezen(k);
    const Globals &g = globals();
    k.losjaar = g.losdatum.isValid() ? g.losdatum.date().year() % 100 : 0;
    if (g.jongeduivenvlucht)
        k.leeftijd = Leeftijdsindeling::Jongen;
    else if (g.jaarlingenvlucht)
        k.leeftijd = Leeftijdsindeling::Jaarlingen;
    else if (g.onbevlogenvlucht && g.wedvluchtcode.startsWith(QLatin1Char('N'), Qt::CaseInsensitive))
        k.leeftijd = Leeftijdsindeling::LateJongen;
    return k;
}

void goudenRingenLezen(Keuzes &k)
{
    Grid ringen, prijzen;
    if (ladenGrid(ringen, QStringLiteral("\\QXringen.grd")))
        for (int r = 1; r < ringen.rows(); ++r) {
            uitbetaling::Ring van, tot;
            if (special::goudenRing(ringen.textMatrix(r, 3), van.jaar, van.nummer)
                && special::goudenRing(ringen.textMatrix(r, 4), tot.jaar, tot.nummer))
                k.goudenReeksen.append({van, tot});
        }
    if (ladenGrid(prijzen, QStringLiteral("\\QXprijzen.grd")))
        for (int r = 1; r < prijzen.rows(); ++r) {
            // Counts and amounts beyond any series are refused, not paid out.
            constexpr qint64 maxAantal = 9999, maxEuro = 999999;
            const qint64 aantal = values::wholeVal(prijzen.textMatrix(r, 0), 0, maxAantal, -1);
            const qint64 euro = values::wholeVal(prijzen.textMatrix(r, 1), 0, maxEuro, -1);
            if (aantal >= 0 && euro >= 0)
                k.goudenPrijzen.append({int(aantal), int(euro)});
            else
                qWarning().noquote() << "Gouden ringen: prijsrij" << r << "geweigerd:" << prijzen.textMatrix(r, 0)
                                     << prijzen.textMatrix(r, 1);
        }
}

bool werkbestandenSchrijven(const Samenstelling &s, const Resultaat &u, QString *fout)
{
    wb::Werkbestanden &w = wb::werkbestanden();
    StoreBatch batch;   // bulk work: one commit at the end
    KeyedFile &tp = w.tempprijzn;
    KeyedFile &ut = w.uitslagtemp;
    KeyedFile &pz = w.prijzenn;
    // The files were made for this run: they are filled in bulk, their key
    // indexes built once at the end.
    const auto bulkKlaar = [&]() {
        bool ok = true;
        for (KeyedFile *f : {&tp, &ut, &pz})
            if (!f->endBulk() && ok) {
                ok = false;
                if (fout)
                    *fout = f->lastError();
            }
        return ok;
    };
    // The first refused record stops the writing; the batch is rolled back.
    const auto stoppen = [&](const KeyedFile &file) {
        const QString waarom = file.lastError();
        (void)bulkKlaar();   // the file's own failure is the one reported
        if (fout)
            *fout = waarom;
        return false;
    };
    for (KeyedFile *f : {&tp, &ut, &pz})
        if (!f->beginBulk())
            return stoppen(*f);

    // Field numbers, looked up once for the many records of a run.
    const auto veld = [](const KeyedFile &f, const char *naam) { return f.fieldNumber(QString::fromLatin1(naam)); };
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
            tp.clearBuffer();
            tp.store(sleutel, t.sleutel);
            tp.store(naam, t.naam);
            tp.store(centrum, t.centrum);
            tp.store(ver, t.ver);
            tp.store(npolid, t.npolid);
            tp.store(adres, t.adres);
            tp.store(postcode, t.postcode);
            tp.store(woonplaats, t.woonplaats);
            tp.store(ad, t.ad);
            tp.store(afstand, t.afstand);
            tp.store(aluring, t.aluring);
            tp.store(get, t.get);
            tp.store(klokdatum, klokdatumtekst(t.zuivtijd));
            tp.store(vitesseindex, werkbestanden::vitesseindex(t.snelheid));
            tp.store(snelheid, t.snelheid);
            tp.store(poulgezet, t.poulgezet);
            tp.store(zone, t.zone);
            tp.store(afd, t.afd);
            tp.store(nfact, t.nfact);
            tp.store(tijd800, t.tijd800);
            tp.store(rvitess, t.rvitess);
            tp.store(sexe, t.sexe);
            tp.store(land, t.land);
            if (!wb::nieuwRecord(tp))
                return stoppen(tp);
        }
    }

    {
        const int sleutel = veld(ut, "Sleutel"), centrum = veld(ut, "Centrum"), aantaldv = veld(ut, "Aantaldv"),
                  betaaldv = veld(ut, "Betaaldv"), gepouldv = veld(ut, "Gepouldv"), deelnver = veld(ut, "Deelnver"),
                  aantalpv = veld(ut, "Aantalpv"), winstver = veld(ut, "Winstver"), prijs = veld(ut, "prijs"),
                  lidveld = veld(ut, "Lid"), prijzenlid = veld(ut, "Prijzenlid"), ver = veld(ut, "Ver"),
                  eersteduif = veld(ut, "Eersteduif");
        auto uitslagrecord = [&ut, sleutel](const QString &k) {
            ut.clearBuffer();
            ut.store(sleutel, k);
        };
        for (const auto &[club, c] : u.clubtotalen) {
            uitslagrecord(wb::centrumsleutel(club));
            ut.store(centrum, club);
            ut.store(aantaldv, double(c.aantaldv));
            ut.store(betaaldv, double(c.betaaldv) / 100.0);
            ut.store(gepouldv, double(c.gepouldv) / 100.0);
            ut.store(deelnver, double(c.deelnver));
            ut.store(aantalpv, double(c.aantalpv));
            ut.store(winstver, double(c.winstver) / 100.0);
            if (!wb::nieuwRecord(ut))
                return stoppen(ut);
        }
        for (int r = 0; r < s.rangorde.size(); ++r) {
            const TempPrijs &t = s.duiven.at(s.rangorde.at(r));
            const QString k = wb::positiesleutel(t.rangnaam, r + 1);
            uitslagrecord(k);
            ut.store(prijs, k);
            ut.store(lidveld, t.rangnaam);
            if (!wb::nieuwRecord(ut))
                return stoppen(ut);
        }
        QStringList leden = u.prijzenlid.keys();
        leden.sort();
        for (const QString &lid : std::as_const(leden)) {
            uitslagrecord(wb::maxsleutel(lid));
            ut.store(lidveld, lid);
            ut.store(prijzenlid, double(u.prijzenlid.value(lid)));
            if (!wb::nieuwRecord(ut))
                return stoppen(ut);
        }
        for (const Eerstever &e : u.eerstever) {
            uitslagrecord(wb::eersteversleutel(e.prijs, e.club));
            ut.store(ver, e.club);
            ut.store(eersteduif, double(e.prijs));
            ut.store(lidveld, e.lid);
            if (!wb::nieuwRecord(ut))
                return stoppen(ut);
        }
        for (const auto &[lid, prijs1] : u.eersteduiflid) {
            uitslagrecord(wb::eersteduiflidsleutel(lid));
            ut.store(lidveld, lid);
            ut.store(eersteduif, double(prijs1));
            if (!wb::nieuwRecord(ut))
                return stoppen(ut);
        }
    }

    {
        const int prijsk = veld(pz, "Prijsk"), prijsn = veld(pz, "Prijsn"), prijsa = veld(pz, "prijsa"),
                  snelheid = veld(pz, "Snelheid"), afstand = veld(pz, "Afstand"), rvitess = veld(pz, "Rvitess"),
                  aantald = veld(pz, "Aantald"), perc = veld(pz, "Perc"), lid = veld(pz, "Lid"), lok = veld(pz, "Lok"),
                  ver = veld(pz, "Ver");
        for (const PrijzennRecord &r : u.prijzenn) {
            pz.clearBuffer();
            pz.store(prijsk, r.prijsk);
            pz.store(prijsn, r.prijsn);
            pz.store(prijsa, r.prijsa);
            pz.store(snelheid, r.snelheid);
            pz.store(afstand, r.afstand);
            pz.store(rvitess, r.rvitess);
            pz.store(aantald, r.aantald);
            pz.store(perc, r.perc);
            pz.store(lid, r.lid);
            pz.store(lok, r.lok);
            pz.store(ver, r.ver);
            if (!wb::nieuwRecord(pz))
                return stoppen(pz);
        }
    }
    if (!bulkKlaar())
        return false;
    if (!batch.commit()) {
        if (fout)
            *fout = batch.error();
        return false;
    }
    return true;
}

} // namespace qor::uitslag
