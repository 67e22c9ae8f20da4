#include "clocks/atisreaders.h"

#include "basketing/clocks.h"
#include "basketing/participants.h"
#include "basketing/poolentry.h"
#include "basketing/tasktables.h"
#include "clocks/atis.h"
#include "clocks/klokopslag.h"
#include "clocks/klokpoulestaat.h"
#include "clocks/primitives.h"
#include "clocks/racestore.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "race_setup/flighttime.h"
#include "race_setup/racedata.h"

namespace qor::clocks {

namespace {

using atis::deel;

int getal(const QString &t)
{
    return int(values::ValInt(t));
}

// The year the clock's dates belong to: the race's, so that a read after
// New Year does not move the race.
int racejaar()
{
    const Globals &g = globals();
    return g.losdatum.isValid() ? g.losdatum.date().year() : Clock::currentDate().year();
}

// The member of the clock, current in `lid`, with the clock's system and
// serial; false (with the message, or `fout` set) when that failed.
bool lidVanKlok(RecordStore &lid, const QString &lidnr, const QString &serie, Atisuitkomst &u,
                const std::function<void(const Melding &)> &melder)
{
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    if (lid.seek(lidnr) != 0) {
        if (melder)
            melder({QLatin1String(tekst::AtisOnbekendLid), QLatin1String(tekst::AtisOnbekendLidTitel),
                    Melding::Icoon::Uitroep});
        return false;
    }
    if (lid.setField(QStringLiteral("EC-systeem"), QLatin1String(AtisLidsysteem))
        && lid.setField(QStringLiteral("Serienummer"), serie) && lid.update())
        return true;
    lid.cancelUpdate();
    u.fout = storeFout(lid, QStringLiteral("Lid ") + lidnr);
    return false;
}

QString sexe(const QByteArray &duif)
{
    const QString s = deel(duif, 19, 19);
    if (s == QLatin1String("0"))
        return QStringLiteral("V");
    if (s == QLatin1String("1"))
        return QStringLiteral("M");
    return s;
}

// The fields every read hands on for a pigeon frame.
Klokduif basisduif(const QByteArray &f, const QString &lidnr, const QString &zone, int atistype)
{
    const bool top = atistype == atis::TopType;
    Klokduif d;
    d.lid = lidnr;
    d.volgnummer = atis::volgnummer(f);
    d.jaar = getal(deel(f, 6, 7));
    d.ring = deel(f, 12, 18).trimmed();
    d.chipring = deel(f, 87, 94).trimmed();
    d.zone = zone;
    d.sexe = sexe(f);
    d.vak = getal(deel(f, 83, 86));
    d.kloknr = 1;
    // Each pigeon its own basketing moment.
    d.ingekorfd = atis::inkorftijd(f);
    d.land = QStringLiteral("NL");
    d.crc = top ? QStringLiteral("  ") : deel(f, 105, 106);
    d.esa = deel(f, 75, 82);
    d.efa = top ? QStringLiteral("ATIS") : QStringLiteral("BENZING");
    return d;
}

QString tijd(const QDateTime &t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

Atisuitkomst atislezen(const Atisvlucht &v, const QDateTime &zetdatum, Inkorftabellen &t, const Atisopslag &s,
                       const std::function<void(const Melding &)> &melder)
{
    Atisuitkomst u;
    const Globals &g = globals();
    const QString lidnr = atis::lidnummer(v.basisdata);
    const QString serie = atis::serienummer(v.basisdata);
    u.lid = lidnr;
    const QString station = t.ver.rows() > 1 && t.ver.row() >= 1 ? t.ver.textMatrix(t.ver.row(), 0) : QString();
    if (!lidVanKlok(s.lid, lidnr, serie, u, melder))
        return u;
    const QString zone = s.lid.text(QStringLiteral("Zone"));

    // The member's clock, made once; a later read leaves it as it is.
    u.fout = eersteKlokInkorven(s.klok, lidnr, g.inkorflokaal, zetdatum, tijd(zetdatum), [&](RecordStore &klok) {
        return klok.setField(QStringLiteral("Serienr"), serie)
            && klok.setField(QStringLiteral("Systeem"), QLatin1String(AtisKloksysteem));
    });
    if (!u.fout.isEmpty())
        return u;

    // The pigeons of the chosen race; one the clock numbered 0 is counted
    // but not stored.
    QStringList overgeslagen;
    for (const QByteArray &f : v.duiven) {
        if (atis::vluchtnummer(f) != v.atisnr)
            continue;
        ++u.geteld;
        Klokduif d = basisduif(f, lidnr, zone, v.atistype);
        if (d.volgnummer <= 0)
            continue;
        d.ver = station;
        d.dag = d.ingekorfd.isValid() ? d.ingekorfd.date().day() : 0;
        d.zuivtijd = Clock::currentDateTime();
        d.afd = QStringLiteral("Afd");
        d.ornik = QStringLiteral("   ");
        if (!duifGeteldIn(s.duif, d, QStringLiteral("ATIS"), u, overgeslagen))
            return u;
    }

    // The pool sheets: the clock's pool list of a level on the row of the
    // organisation of that level.
    Grid &fp = t.flexpoul;
    const Grid &werk = racedata().werk;
    if (fp.rows() <= 1 && !v.poulelijsten.isEmpty())
        poulestaatinvoer::opbouwen(fp);
    for (qsizetype i = 0; i < v.poulelijsten.size() && i < atis::Niveaus; ++i) {
        const QByteArray &p = v.poulelijsten.at(i);
        const int niveau = int(i) + 1;
        const int w = werk.findRow(QString::number(niveau), werkkolom::NiveauEC);
        if (w < 1 || w >= fp.rows())
            continue;   // a level the race does not have
        QList<int> tellingen;
        for (int m = 1; m <= 32; ++m)
            tellingen << getal(deel(p, 3 * m - 2, 3 * m));
        klokPoulelijst(fp, w, station, lidnr, niveau, getal(deel(p, 98, 100)), getal(deel(p, 97, 97)), tellingen);
    }
    // The basketed count of the race on the sheet.
    if (!g.aantalgezetauto) {
        if (fp.rows() <= 1)
            fp.setRows(2);
        klokSheetrij(fp, 1, 1, station, lidnr, u.geteld);
    } else {
        if (fp.rows() <= 1)
            poulestaatinvoer::opbouwen(fp);
        for (int r = 1; r < fp.rows() && r < werk.rows(); ++r)
            klokSheetrij(fp, r, r, station, lidnr, u.geteld);
    }
    meldOvergeslagen(melder, overgeslagen);
    u.gelezen = true;
    return u;
}

Atisuitkomst atisprijzen(const Atisvlucht &v, const QDateTime &zetdatum, const QDateTime &klokStop,
                         const QDateTime &stoptijd, Lichttabellen &t, const Atisopslag &s,
                         const std::function<void(const Melding &)> &melder)
{
    Atisuitkomst u;
    const QString lidnr = atis::lidnummer(v.basisdata);
    const QString serie = atis::serienummer(v.basisdata);
    Grid &fp = t.flexpoul;
    const int rij = lidrij(fp, lidnr);
    if (rij < 1)
        return u;   // not a participant of this race
    u.lid = lidnr;
    const QString club = fp.textMatrix(rij, 0);
    fp.setCurrent(rij, fp.col());
    if (!lidVanKlok(s.lid, lidnr, serie, u, melder))
        return u;
    const QString zone = s.lid.text(QStringLiteral("Zone"));
    double afstand = 0;
    vl_afstand(lidnr, afstand);

    // The clock into row 1 of the clock table and its record.
    u.fout = eersteKlokAankomst(
        s.klok, t.flexklok,
        {.lidnr = lidnr, .ver = club, .zetslag = zetdatum, .mklok = stoptijd, .lklok = klokStop,
         .tijd1 = tijd(zetdatum), .tijd2 = tijd(stoptijd),
         .verloop = stoptijd.isValid() && klokStop.isValid() ? stoptijd.secsTo(klokStop) : 0,
         .systeem = QLatin1String(AtisKloksysteem), .nieuw = {},
         .extra = [&](RecordStore &klok) { return klok.setField(QStringLiteral("Serienr"), serie); }});
    if (!u.fout.isEmpty())
        return u;

    // The clocked pigeons of the chosen race with their speeds.
    const int jaar = racejaar();
    QStringList overgeslagen;
    for (const QByteArray &f : v.duiven) {
        if (atis::vluchtnummer(f) != v.atisnr)
            continue;
        ++u.geteld;
        const QString aankomst = deel(f, 28, 33);
        Klokduif d = basisduif(f, lidnr, zone, v.atistype);
        if (values::ValInt(aankomst) <= 0 || d.volgnummer <= 0)
            continue;
        QDateTime constatering(QDate(jaar, getal(deel(f, 24, 25)), getal(deel(f, 26, 27))),
                               QTime(getal(deel(f, 28, 29)), getal(deel(f, 30, 31)), getal(deel(f, 32, 33))));
        if (!constatering.isValid())
            continue;   // no arrival the clock could have recorded
        // Speeds are stored in metres per second; the unit of the options is
        // only how a window shows them.
        d.vlucht = klokvlucht({zetdatum, stoptijd, constatering, klokStop, afstand, qint16(d.vak), 2});
        d.snelheid = d.vlucht->snelheid;
        constatering = d.vlucht->constatering;
        d.ver = club;
        d.afstand = afstand;
        d.dag = values::weekdayFromFriday(constatering.date());
        d.consttijd = aankomst;
        d.zuivtijd = constatering;
        d.afd = QStringLiteral("afd");
        d.ornik = f.size() >= 107 ? hexn(quint8(f.at(106)), 2) : QStringLiteral("00");
        if (!duifGeteldIn(s.duif, d, QStringLiteral("ATIS"), u, overgeslagen))
            return u;
    }
    meldOvergeslagen(melder, overgeslagen);
    u.gelezen = true;
    return u;
}

} // namespace qor::clocks
