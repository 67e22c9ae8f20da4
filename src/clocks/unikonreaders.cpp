/*
 * Takes the chosen race of a Unikon clock into the program: UNIKONlezen at basketing,
 * unikonprijzen after the arrivals. Both look up the member first, since the later steps use the
 * row that zoekLid leaves current in `s.lid`. Then they write the clock's serial number to it,
 * make the clock record, and walk the pigeon records, passing over those not basketed. An unknown
 * member or unusable times set `retc`, a refused write to the member or clock fills `fout`, and
 * `gelezen` becomes true only at the very end.
 */
#include "clocks/unikonreaders.h"

#include "basketing/clocks.h"
#include "basketing/participants.h"
#include "basketing/poolentry.h"
#include "clocks/klokopslag.h"
#include "clocks/klokpoulestaat.h"
#include "clocks/unikon.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "basketing/tasktables.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "race_setup/flighttime.h"
#include "race_setup/racedata.h"

namespace qor::clocks {

QString tekst::unikonOnbekendLid(const QString &lidnr)
{
    return QStringLiteral("deelnemmer met NPOnr.: ") + lidnr + QStringLiteral(" niet in het ledenbestand!!\r\n")
        + QStringLiteral("Gegevens van deelnemer eerst invoeren/kontroleren!");
}

namespace {

using unikon::deel;

int getal(const QString &t)
{
    return int(values::ValInt(t));
}

// The member's clock system and serial number.
bool lidBijwerken(RecordStore &lid, const QString &serie)
{
    if (lid.setField(QStringLiteral("EC-systeem"), QLatin1String(UnikonSysteem))
        && lid.setField(QStringLiteral("Serienummer"), serie) && lid.update())
        return true;
    lid.cancelUpdate();
    return false;
}

// The ring, sex and chip of a pigeon record as every reader hands them on.
Klokduif basisduif(const QString &r, const QString &lidnr, const QString &zone, double afstand)
{
    // Only the part both readers share: the caller still sets `ver`, `sexe`, `ingekorfd`,
    // `consttijd` and `zuivtijd`.
    const unikon::Ring ring = unikon::ring(r);
    Klokduif d;
    d.lid = lidnr;
    d.jaar = ring.jaar;
    d.ring = ring.ring();
    d.land = ring.land;
    d.chipring = deel(r, 14, 21).trimmed();
    d.volgnummer = getal(deel(r, 46, 48));
    d.afstand = afstand;
    d.afd = QStringLiteral("afd");
    d.zone = zone;
    d.kloknr = 1;
    d.crc = deel(r, 65, 66).trimmed();
    d.efa = QStringLiteral("UNIKON");
    return d;
}

bool isPoppen(const QString &r)
{
    // For a record without "W" UNIKONlezen stores "M", but unikonprijzen a blank.
    return deel(r, 13, 13).compare(QStringLiteral("W"), Qt::CaseInsensitive) == 0;
}

} // namespace

Unikonuitkomst UNIKONlezen(const QString &lidnr, const QString &kop, const QStringList &poulelijsten,
                           const QStringList &duiven, Inkorftabellen &t, const Unikonopslag &s,
                           const std::function<void(const Melding &)> &melder)
{
    Unikonuitkomst u;
    const Globals &g = globals();
    const QString serie = deel(kop, 11, 18);
    if (!zoekLid(s.lid, lidnr)) {
        if (melder)
            melder({tekst::unikonOnbekendLid(lidnr), QLatin1String(tekst::OnbekendLidTitel), Melding::Icoon::Kritiek});
        u.retc = 1;
        return u;
    }
    const QString zone = s.lid.text(QStringLiteral("Zone"));
    if (!lidBijwerken(s.lid, serie)) {
        u.fout = storeFout(s.lid, QStringLiteral("Lid ") + lidnr);
        return u;
    }

    // The member's clock, made once; a later read leaves it as it is.
    const QDateTime zetslag = unikon::kloktijd(deel(kop, 19, 30));
    // The twelve digits of the setting time serve twice: "240521083000" gives the moment
    // 24-05-2021 08:30:00, and positions 25-30 give its time as the text "083000".
    u.fout = eersteKlokInkorven(s.klok, lidnr, g.inkorflokaal, zetslag, deel(kop, 25, 30), [&](RecordStore &klok) {
        return klok.setField(QStringLiteral("Serienr"), serie)
            && klok.setField(QStringLiteral("CRC"), deel(kop, 85, 86).trimmed());
    });
    if (!u.fout.isEmpty())
        return u;

    // The pool sheets: one row per organisation, the clock's pool lists on
    // the row of their level.
    Grid &fp = t.flexpoul;
    const Grid &werk = racedata().werk;
    // A sheet that already has rows is not rebuilt, so the entries in it stay.
    if (fp.rows() <= 1)
        poulestaatinvoer::opbouwen(fp);
    const QString station = t.ver.rows() > 1 && t.ver.row() >= 1 ? t.ver.textMatrix(t.ver.row(), 0) : QString();
    for (int k = 0; k < poulelijsten.size() && k < 18; ++k) {
        const QString p = poulelijsten.at(k).mid(4);
        const int niveau = getal(deel(p, 1, 2));
        int rij = -1;
        // The level is compared as the text of a number, so "03" from the clock finds a cell with
        // "3". The row found in `werk` is used in `fp` too, so both tables must list the
        // organisations in the same order.
        for (int w = 1; w < werk.rows() && rij < 0; ++w)
            if (werk.textMatrix(w, werkkolom::NiveauEC).trimmed() == QString::number(niveau))
                rij = w;
        if (rij < 0 || rij >= fp.rows())
            continue;   // a level the race does not have
        // Thirty-two counts of three digits: the first at 9-11, the last at 9 + 93 = 102 to 104 of
        // the 106 characters.
        QList<int> tellingen;
        for (int j = 0; j < 32; ++j)
            tellingen << getal(deel(p, 9 + 3 * j, 11 + 3 * j));
        klokPoulelijst(fp, rij, station, lidnr, niveau, getal(deel(p, 3, 5)), getal(deel(p, 6, 8)), tellingen);
    }

    // The basketed count of the clock.
    qint64 ingekorfd = 0;
    for (const QString &d : duiven)
        if (!unikon::nietIngekorfd(d))
            ++ingekorfd;
    // Without `aantalgezetauto` the count goes on row 1 alone; with it, on each row that both
    // tables have.
    if (!g.aantalgezetauto) {
        if (fp.rows() <= 1)
            fp.setRows(2);
        klokSheetrij(fp, 1, 1, station, lidnr, ingekorfd);
    } else {
        for (int r = 1; r < fp.rows() && r < werk.rows(); ++r)
            klokSheetrij(fp, r, r, station, lidnr, ingekorfd);
    }

    double afstand = 0;
    vl_afstand(lidnr, afstand);
    // The records carry day and month but no year, so it comes from `losdatum`, or from today when
    // that is not set.
    const int jaar = g.losdatum.isValid() ? g.losdatum.date().year() : Clock::currentDate().year();
    QStringList overgeslagen;
    for (const QString &r : duiven) {
        if (unikon::nietIngekorfd(r))
            continue;
        Klokduif d = basisduif(r, lidnr, zone, afstand);
        d.ver = station;
        d.sexe = isPoppen(r) ? QStringLiteral("V") : QStringLiteral("M");
        d.consttijd = QStringLiteral("000000");
        d.zuivtijd = Clock::currentDateTime();
        // Each pigeon gets its own basketing moment.
        d.ingekorfd = unikon::inkorftijd(r, jaar);
        d.esa = deel(r, 52, 57);
        // On false the read ends with `gelezen` still unset. Skipped rings are gathered and
        // reported in one message after the loop.
        if (!duifGeteldIn(s.duif, d, QStringLiteral("UNIKON"), u, overgeslagen))
            return u;
    }
    meldOvergeslagen(melder, overgeslagen);
    u.gelezen = true;
    return u;
}

Unikonprijzen unikonprijzen(const QString &lidnr, const QString &kop, const QStringList &duiven, bool thuisafslag,
                            Lichttabellen &t, const Unikonopslag &s,
                            const std::function<void(const Melding &)> &melder)
{
    Unikonprijzen uit;
    Unikonuitkomst &u = uit.uitkomst;
    const Globals &g = globals();
    Grid &fp = t.flexpoul;
    int rij = -1;
    QString lid = lidnr.trimmed();
    // With a member number the sheet is searched for him. With `thuisafslag`, or without a number,
    // the current row decides, and its column 1 replaces the number passed in.
    if (!thuisafslag && !lid.isEmpty()) {
        rij = lidrij(fp, lid);
    } else {
        rij = fp.rows() > 1 ? fp.row() : -1;
        if (rij >= 1)
            lid = fp.textMatrix(rij, 1).trimmed();
    }
    if (rij < 1)
        return uit;
    uit.lid = lid;
    const QString centrum = fp.textMatrix(rij, 0);
    fp.setCurrent(rij, fp.col());

    // A member the store does not hold has no distance: nothing is read.
    if (!zoekLid(s.lid, lid)) {
        if (melder)
            melder({tekst::unikonOnbekendLid(lid), QLatin1String(tekst::OnbekendLidTitel), Melding::Icoon::Kritiek});
        u.retc = 1;
        return uit;
    }
    const QString t1 = deel(kop, 19, 30), t2 = deel(kop, 31, 42), t3 = deel(kop, 43, 54);
    // A third time of zeros or blanks is accepted only for `thuisafslag`; otherwise the user must
    // print first.
    if (values::ValInt(t3) == 0 && !thuisafslag) {
        if (melder)
            melder({QStringLiteral("Eerst de wedvlucht-gegevens printen,\rdan pas de gegevens inlezen"),
                    QStringLiteral("Wedvluchtgegevens inlezen"), Melding::Icoon::Uitroep});
        u.retc = 99;
        return uit;
    }
    QDateTime zetslag, mklok, lklok;
    QString tijd1, tijd2;
    qint64 verloop = 0;
    // A header with blank times comes this far only with `thuisafslag`. The span is then 00:00:01
    // on `losdatum` to 23:59:59 on the last day: with `overnachtingen` 1, the end of the next day.
    // `verloop` stays 0.
    if ((t1 + t2 + t3).trimmed().size() < 11) {
        const QDate los = g.losdatum.date();
        zetslag = QDateTime(los, QTime(0, 0, 1));
        tijd1 = QStringLiteral("000001");
        mklok = QDateTime(los.addDays(g.overnachtingen), QTime(23, 59, 59));
        tijd2 = QStringLiteral("235959");
        lklok = mklok;
    } else {
        zetslag = unikon::kloktijd(t1);
        mklok = unikon::kloktijd(t2);
        lklok = unikon::kloktijd(t3);
        if (!zetslag.isValid() || !mklok.isValid() || (!lklok.isValid() && !thuisafslag)) {
            if (melder)
                melder({QStringLiteral("De zet- en afslagtijden van de klok zijn onleesbaar; er is niets ingelezen."),
                        QStringLiteral("Wedvluchtgegevens inlezen"), Melding::Icoon::Kritiek});
            u.retc = 99;
            return uit;
        }
        // Happens for `thuisafslag` alone; the third time then equals the second, so `verloop` is
        // 0.
        if (!lklok.isValid())
            lklok = mklok;
        tijd1 = t1.mid(6, 6);
        tijd2 = t2.mid(6, 6);
        // Seconds from the second time to the third: 12:00:00 and 12:00:05 give 5, the other way
        // round -5.
        verloop = mklok.secsTo(lklok);
    }

    const QString serie = deel(kop, 11, 18);
    const QString zone = s.lid.text(QStringLiteral("Zone"));
    // The first write to a store comes after the tests on the times, so a refusal there leaves the
    // member as he was.
    if (!lidBijwerken(s.lid, serie)) {
        u.fout = storeFout(s.lid, QStringLiteral("Lid ") + lid);
        return uit;
    }
    double afstand = 0;
    vl_afstand(lid, afstand);

    // The clock into row 1 of the clock table and its record.
    u.fout = eersteKlokAankomst(
        s.klok, t.flexklok,
        {.lidnr = lid, .ver = centrum, .zetslag = zetslag, .mklok = mklok, .lklok = lklok, .tijd1 = tijd1,
         .tijd2 = tijd2, .verloop = verloop, .systeem = QLatin1String(UnikonSysteem),
         .nieuw = [&](RecordStore &klok) {
             return klok.setField(QStringLiteral("Serienr"), serie)
                 && klok.setField(QStringLiteral("CRC"), deel(kop, 85, 86).trimmed());
         },
         .extra = {}});
    if (!u.fout.isEmpty())
        return uit;

    const int jaar = g.losdatum.date().year();
    QStringList overgeslagen;
    for (const QString &r : duiven) {
        if (unikon::nietIngekorfd(r))
            continue;
        if (deel(r, 24, 24) != QLatin1String("1"))
            continue;   // basketed, not clocked
        Klokduif d = basisduif(r, lid, zone, afstand);
        d.ver = centrum;
        d.sexe = isPoppen(r) ? QStringLiteral("V") : QStringLiteral(" ");
        // A single character gets a zero in front, "7" becoming "07"; a blank field stays empty.
        const QString ornik = deel(r, 22, 23).trimmed();
        d.ornik = ornik.size() == 1 ? QLatin1Char('0') + ornik : ornik;
        d.vak = getal(deel(r, 49, 51));
        d.ingekorfd = unikon::inkorftijd(r, jaar);
        // Time comes before date in the record, and day before month: "0842171905" from position
        // 35 is 08:42:17 on 19 May.
        QDateTime constatering(QDate(jaar, getal(deel(r, 43, 44)), getal(deel(r, 41, 42))),
                               QTime(getal(deel(r, 35, 36)), getal(deel(r, 37, 38)), getal(deel(r, 39, 40))));
        double snelheid = 0;
        // An arrival that is no real moment gets speed 0 and no `vlucht`, but the pigeon is still
        // handed to the store.
        if (constatering.isValid()) {
            d.vlucht = klokvlucht({zetslag, mklok, constatering, lklok, afstand, qint16(d.vak), 2});
            snelheid = d.vlucht->snelheid;
            // The moment from klokvlucht replaces the raw one before the weekday is taken, since a
            // moment moved past midnight falls on another day. `consttijd` below keeps the digits
            // of the clock.
            constatering = d.vlucht->constatering;
            d.dag = values::weekdayFromFriday(constatering.date());
        }
        // Speeds are stored in metres per second; the unit of the options
        // is only how a window shows them.
        d.snelheid = snelheid;
        d.consttijd = deel(r, 35, 40);
        d.zuivtijd = constatering;
        if (!duifGeteldIn(s.duif, d, QStringLiteral("UNIKON"), u, overgeslagen))
            return uit;
    }
    meldOvergeslagen(melder, overgeslagen);
    u.gelezen = true;
    return uit;
}

} // namespace qor::clocks
