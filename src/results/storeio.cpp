#include "results/storeio.h"

#include "core/globals.h"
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
                b.telling[k] = qint64(poule.field(k).toDouble());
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

void leeftijdsklassenZetten(Wedvluchtinvoer &in, Leeftijdsindeling indeling, int losjaar)
{
    if (indeling == Leeftijdsindeling::Geen)
        return;
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Pkey"));
    for (Duif &d : in.duiven) {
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
            duif.update();
        }
    }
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

bool werkbestandenSchrijven(const Samenstelling &s, const Resultaat &u)
{
    wb::Werkbestanden &w = wb::werkbestanden();
    // Work files of one run: written in one batch, not synced record by record.
    const StoreBatch batch;
    bool gelukt = true;

    KeyedFile &tp = w.tempprijzn;
    for (const TempPrijs &t : s.duiven) {
        tp.clearBuffer();
        tp.store(QStringLiteral("Sleutel"), t.sleutel);
        tp.store(QStringLiteral("Naam"), t.naam);
        tp.store(QStringLiteral("Centrum"), t.centrum);
        tp.store(QStringLiteral("Ver"), t.ver);
        tp.store(QStringLiteral("NPOlid"), t.npolid);
        tp.store(QStringLiteral("Adres"), t.adres);
        tp.store(QStringLiteral("Postcode"), t.postcode);
        tp.store(QStringLiteral("Woonplaats"), t.woonplaats);
        tp.store(QStringLiteral("AD"), t.ad);
        tp.store(QStringLiteral("Afstand"), t.afstand);
        tp.store(QStringLiteral("Aluring"), t.aluring);
        tp.store(QStringLiteral("Get"), t.get);
        tp.store(QStringLiteral("Klokdatum"), klokdatumtekst(t.zuivtijd));
        tp.store(QStringLiteral("Vitesseindex"), werkbestanden::vitesseindex(t.snelheid));
        tp.store(QStringLiteral("Snelheid"), t.snelheid);
        tp.store(QStringLiteral("Poulgezet"), t.poulgezet);
        tp.store(QStringLiteral("Zone"), t.zone);
        tp.store(QStringLiteral("Afd"), t.afd);
        tp.store(QStringLiteral("Nfact"), t.nfact);
        tp.store(QStringLiteral("tijd800"), t.tijd800);
        tp.store(QStringLiteral("Rvitess"), t.rvitess);
        tp.store(QStringLiteral("Sexe"), t.sexe);
        tp.store(QStringLiteral("Land"), t.land);
        gelukt = wb::nieuwRecord(tp) && gelukt;
    }

    KeyedFile &ut = w.uitslagtemp;
    auto uitslagrecord = [&ut](const QString &sleutel) {
        ut.clearBuffer();
        ut.store(QStringLiteral("Sleutel"), sleutel);
    };
    for (const auto &[club, c] : u.clubtotalen) {
        uitslagrecord(wb::centrumsleutel(club));
        ut.store(QStringLiteral("Centrum"), club);
        ut.store(QStringLiteral("Aantaldv"), double(c.aantaldv));
        ut.store(QStringLiteral("Betaaldv"), double(c.betaaldv) / 100.0);
        ut.store(QStringLiteral("Gepouldv"), double(c.gepouldv) / 100.0);
        ut.store(QStringLiteral("Deelnver"), double(c.deelnver));
        ut.store(QStringLiteral("Aantalpv"), double(c.aantalpv));
        ut.store(QStringLiteral("Winstver"), double(c.winstver) / 100.0);
        gelukt = wb::nieuwRecord(ut) && gelukt;
    }
    for (int r = 0; r < s.rangorde.size(); ++r) {
        const TempPrijs &t = s.duiven.at(s.rangorde.at(r));
        const QString k = wb::positiesleutel(t.rangnaam, r + 1);
        uitslagrecord(k);
        ut.store(QStringLiteral("prijs"), k);
        ut.store(QStringLiteral("Lid"), t.rangnaam);
        gelukt = wb::nieuwRecord(ut) && gelukt;
    }
    QStringList leden = u.prijzenlid.keys();
    leden.sort();
    for (const QString &lid : std::as_const(leden)) {
        uitslagrecord(wb::maxsleutel(lid));
        ut.store(QStringLiteral("Lid"), lid);
        ut.store(QStringLiteral("Prijzenlid"), double(u.prijzenlid.value(lid)));
        gelukt = wb::nieuwRecord(ut) && gelukt;
    }
    for (const Eerstever &e : u.eerstever) {
        uitslagrecord(wb::eersteversleutel(e.prijs, e.club));
        ut.store(QStringLiteral("Ver"), e.club);
        ut.store(QStringLiteral("Eersteduif"), double(e.prijs));
        ut.store(QStringLiteral("Lid"), e.lid);
        gelukt = wb::nieuwRecord(ut) && gelukt;
    }
    for (const auto &[lid, prijs] : u.eersteduiflid) {
        uitslagrecord(wb::eersteduiflidsleutel(lid));
        ut.store(QStringLiteral("Lid"), lid);
        ut.store(QStringLiteral("Eersteduif"), double(prijs));
        gelukt = wb::nieuwRecord(ut) && gelukt;
    }

    KeyedFile &pz = w.prijzenn;
    for (const PrijzennRecord &r : u.prijzenn) {
        pz.clearBuffer();
        pz.store(QStringLiteral("Prijsk"), r.prijsk);
        pz.store(QStringLiteral("Prijsn"), r.prijsn);
        pz.store(QStringLiteral("prijsa"), r.prijsa);
        pz.store(QStringLiteral("Snelheid"), r.snelheid);
        pz.store(QStringLiteral("Afstand"), r.afstand);
        pz.store(QStringLiteral("Rvitess"), r.rvitess);
        pz.store(QStringLiteral("Aantald"), r.aantald);
        pz.store(QStringLiteral("Perc"), r.perc);
        pz.store(QStringLiteral("Lid"), r.lid);
        pz.store(QStringLiteral("Lok"), r.lok);
        pz.store(QStringLiteral("Ver"), r.ver);
        gelukt = wb::nieuwRecord(pz) && gelukt;
    }
    return gelukt;
}

} // namespace qor::uitslag
