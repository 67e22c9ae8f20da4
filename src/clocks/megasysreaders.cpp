#include "clocks/megasysreaders.h"

#include "basketing/participants.h"
#include "basketing/tasktables.h"
#include "clocks/klokopslag.h"
#include "clocks/klokpoulestaat.h"
#include "clocks/racestore.h"
#include "core/globals.h"
#include "core/recordstore.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "race_setup/racedata.h"

#include <algorithm>

namespace qor::clocks {

namespace {

// The member of the clock with the clock's system and serial; false when the
// store refused it. `bekend` false: not in the member store, nothing written.
bool lidBijwerken(RecordStore &lid, const MegasysRace &r, Megasysgelezen &u)
{
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    u.lidBekend = !r.lidnr.isEmpty() && lid.seek(r.lidnr) == 0;
    if (!u.lidBekend)
        return true;
    if (lid.setField(QStringLiteral("EC-systeem"), QLatin1String(MegasysLidsysteem))
        && lid.setField(QStringLiteral("Serienummer"), r.serie) && lid.update())
        return true;
    lid.cancelUpdate();
    u.ok = false;
    u.fout = QStringLiteral("Lid %1 kon niet worden opgeslagen: %2").arg(r.lidnr, lid.lastError());
    return false;
}

bool klokGeplaatst(const Klokplaats &p, Megasysgelezen &u)
{
    if (p.ok)
        return true;
    u.ok = false;
    u.fout = p.fout;
    u.foutTitel = p.titel;
    return false;
}

// The clock's serial and its (empty) check text on the clock record.
bool klokvelden(RecordStore &klok, const MegasysRace &r)
{
    return klok.setField(QStringLiteral("Serienr"), r.serie) && klok.setField(QStringLiteral("CRC"), QString());
}

bool duifOpslaan(RecordStore &duif, const Klokduif &d, Megasysgelezen &u)
{
    return duifGeteldIn(duif, d, QStringLiteral("MEGA"), u);
}

// The fields both reads hand over.
Klokduif basisduif(const MegasysRaceDuif &m, const QString &lidnr)
{
    Klokduif d;
    d.lid = lidnr;
    d.volgnummer = m.volgnummer;
    d.jaar = m.jaar;
    d.ring = m.ring;
    d.chipring = m.chip;
    d.sexe = m.sexe;
    d.vak = m.vak;
    d.kloknr = 1;
    d.ingekorfd = m.inkorf;
    d.land = m.land;
    d.crc = m.crc;
    d.esa = m.esa;
    d.efa = QStringLiteral("MEGA");
    return d;
}

} // namespace

Megasysgelezen megalezen(const MegasysWedvlucht &w, int vluchtnr, Inkorftabellen &t, const Megasysopslag &s)
{
    Megasysgelezen u;
    const Globals &g = globals();
    const MegasysRace &r = w.race;
    if (!lidBijwerken(s.lid, r, u))
        return u;
    if (u.lidBekend
        && !klokGeplaatst(klokInkorven(s.klok, {r.lidnr, g.inkorflokaal, r.zetslag, {}, {},
                                                QLatin1String(MegasysKloksysteem),
                                                [&r](RecordStore &klok) { return klokvelden(klok, r); }}),
                          u))
        return u;

    const QString station = t.ver.rows() > 1 && t.ver.row() >= 1 ? t.ver.textMatrix(t.ver.row(), 0) : QString();
    int ingekorfd = 0;
    for (const MegasysRaceDuif &m : w.duiven) {
        if (m.vluchtnr != vluchtnr)
            continue;
        ++ingekorfd;
        Klokduif d = basisduif(m, r.lidnr);
        d.ver = station;
        d.dag = m.inkorf.isValid() ? values::weekdayFromFriday(m.inkorf.date()) : 0;
        d.zuivtijd = Clock::currentDateTime();
        d.kontrole = m.kontrole;
        if (!duifOpslaan(s.duif, d, u))
            return u;
    }

    // Each level's pool list on its own organisation's row.
    Grid &fp = t.flexpoul;
    const Grid &werk = racedata().werk;
    QList<int> gevuld;
    for (const MegasysPoule &p : w.poules) {
        int som = 0;
        for (int n : p.tellingen)
            som += n;
        if (som <= 0)
            continue;
        int o = -1;
        for (int i = 1; i < werk.rows() && o < 0; ++i)
            if (werk.textMatrix(i, werkkolom::NiveauEC).trimmed() == QString::number(p.niveau))
                o = i;
        if (o < 1)
            continue;   // a level the race does not have
        if (fp.rows() <= o)
            fp.setRows(o + 1);
        // A pool cannot hold more pigeons than the clock basketed; the
        // clock gives counts for 30 pools.
        QList<int> tellingen;
        for (qsizetype k = 0; k < p.tellingen.size() && k < 30; ++k)
            tellingen << std::min(p.tellingen.at(k), ingekorfd);
        klokPoulelijst(fp, o, station, r.lidnr, p.niveau, p.aantal, p.uitslag, tellingen);
        gevuld << o;
    }
    klokAantalGezet(fp, station, r.lidnr, ingekorfd, g.aantalgezetauto, gevuld);
    return u;
}

Megasysgelezen megaprijzen(const MegasysWedvlucht &w, int vluchtnr, Lichttabellen &t, const Megasysopslag &s)
{
    Megasysgelezen u;
    const MegasysRace &r = w.race;
    Grid &fp = t.flexpoul;
    const int rij = lidrij(fp, r.lidnr);
    if (rij < 1) {
        u.gevonden = false;
        return u;
    }
    const QString centrum = fp.textMatrix(rij, 0);
    fp.setCurrent(rij, fp.col());
    if (!lidBijwerken(s.lid, r, u))
        return u;
    double afstand = 0;
    QString zone;
    int kloknr = 1;
    if (u.lidBekend) {
        zone = s.lid.text(QStringLiteral("Zone"));
        vl_afstand(r.lidnr, afstand);
        const Klokplaats p = klokAankomst(s.klok, t.flexklok,
                                          {r.lidnr, centrum, r.zetslag, r.mklok, r.lklok,
                                           QLatin1String(MegasysKloksysteem),
                                           [&r](RecordStore &klok) { return klokvelden(klok, r); }});
        if (!klokGeplaatst(p, u))
            return u;
        kloknr = p.kloknr;
    }

    // The clocked pigeons of the race; one of another race or not clocked
    // is no arrival of this race.
    for (const MegasysRaceDuif &m : w.duiven) {
        if (m.vluchtnr != vluchtnr || !m.aankomst.isValid())
            continue;
        Klokduif d = basisduif(m, r.lidnr);
        d.ver = centrum;
        d.kloknr = kloknr;
        d.afd = QStringLiteral("afd");
        d.zone = zone;
        d.afstand = afstand;
        d.consttijd = m.aankomsttekst;
        d.ornik = m.kontrole;
        // Speeds are stored in metres per second; the unit of the options is
        // only how a window shows them.
        d.vlucht = klokvlucht({r.zetslag, r.mklok, m.aankomst, r.lklok, afstand, qint16(m.vak), 2});
        d.snelheid = d.vlucht->snelheid;
        d.zuivtijd = d.vlucht->constatering;
        d.dag = values::weekdayFromFriday(m.aankomst.date());
        if (!duifOpslaan(s.duif, d, u))
            return u;
    }
    return u;
}

} // namespace qor::clocks
