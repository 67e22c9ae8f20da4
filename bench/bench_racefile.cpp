// Writing the race exchange file of a large race: 40,000 pigeons of 2,000
// members in two organisations, with their pool sheets, clocks and loft
// rings, from the race stores to the file on disk. Reported beside reading
// the same bytes back and computing the check code of every line.

#include "platform/clock.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/storebatch.h"
#include "exchange/racefile.h"
#include "exchange/udpline.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace qor;

namespace {

// The process's CPU time in milliseconds: on a busy machine the wall time
// alone says little.
double cpuMs()
{
    // This clock adds up the time of all threads, so parallel work can make it exceed the wall
    // time; use only the difference between two calls.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A write the store refused ends the run: its timings would mean nothing.
int mislukt(const qor::RecordStore &store)
{
    std::printf("store write failed: %s\n", qPrintable(store.lastError()));
    return 1;
}

} // namespace

// Fills five stores in one batch, has udpmaken() write the race file from them, then reads that
// file back with a check of each line. The second figure is the yardstick: the writing time is
// printed as a multiple of it.
int main(int argc, char **argv)
{
    qor::pinSystemTimeZone();   // as the program does at start
    QCoreApplication app(argc, argv);
    // 2,000 members with 20 pigeons each give 40,000 pigeon and loft ring records, 2,000 clocks
    // and, with two organisations, 4,000 pool sheets.
    constexpr int Leden = 2000, PerLid = 20;
    // Declared before the stores, so it is destroyed after them and the folder is removed only
    // when they are gone.
    QTemporaryDir map;
    RecordStore vspoule, duif, klok, lid, hok;
    if (!createStore(vspoule, map.filePath("poulen"), PouleRecord()) || !createStore(duif, map.filePath("duiven"), DuifRecord())
        || !createStore(klok, map.filePath("klokken"), KlokRecord()) || !createStore(lid, map.filePath("lid"), LidRecord())
        || !createStore(hok, map.filePath("hok"), HokringRecord())) {
        std::printf("stores could not be made\n");
        return 1;
    }
    const QDateTime los(QDate(2026, 5, 16), QTime(7, 30));
    {
        StoreBatch batch;
        for (int l = 0; l < Leden; ++l) {
            // Member 41 becomes "2401" + "0041" = "24010041". The last four digits keep the number
            // unique, while 50 members share each of the 40 prefixes.
            const QString nr = QStringLiteral("%1%2").arg(2400 + l % 40).arg(l, 4, 10, QLatin1Char('0'));
            lid.addNew();
            lid.setField("NPO-lidnr", nr);
            lid.setField("Naam", QStringLiteral("Lid %1").arg(l));
            lid.setField("Adres", QStringLiteral("Straat 1"));
            lid.setField("Postcode", QStringLiteral("1234 AB"));
            lid.setField("Woonplaats", QStringLiteral("Plaats"));
            lid.setField("GPS-Noord", QStringLiteral("52,1"));
            lid.setField("GPS-Oost", QStringLiteral("6,1"));
            if (!lid.update())
                return mislukt(lid);
            // The level is the last digit of the organisation code: "A01" gives "1". It has to
            // agree with the level cut from the organisation names further down.
            for (const char *org : {"A01", "A02"}) {
                vspoule.addNew();
                vspoule.setField("Lid", nr);
                vspoule.setField("Org", QString::fromLatin1(org));
                vspoule.setField("OrgLid", QString::fromLatin1(org) + nr);
                vspoule.setField("niv", QString::fromLatin1(org).right(1));
                vspoule.setField("Lokaal", nr.left(4));
                vspoule.setField("Inleg", PerLid);
                vspoule.setField("Poul 1", 5);
                if (!vspoule.update())
                    return mislukt(vspoule);
            }
            // The clock is set a day before the release; both stop readings fall ten hours after
            // it, 17:30:00 and 17:30:02.
            klok.addNew();
            klok.setField("Ver", nr.left(4));
            klok.setField("Lid", nr);
            klok.setField("Kloknr", 1);
            klok.setField("ZETSLAG", los.addDays(-1));
            klok.setField("M_KLOK", los.addSecs(36000));
            klok.setField("L_KLOK", los.addSecs(36002));
            if (!klok.update())
                return mislukt(klok);
            for (int g = 1; g <= PerLid; ++g) {
                // The factor 100 leaves room for the pigeon number, so rings stay unique while
                // PerLid is below 100: member 41, pigeon 3 gives 7004103.
                const QString ring = QString::number(7000000 + l * 100 + g);
                duif.addNew();
                duif.setField("Ver", nr.left(4));
                duif.setField("Lid", nr);
                duif.setField("Get(1)", g);
                duif.setField("Jaar", 25);
                duif.setField("Alu-ring", ring);
                duif.setField("Get(LL)", g % 4 == 0 ? g : 0);
                duif.setField("Lidget", nr + QStringLiteral("%1").arg(g, 4, 10, QLatin1Char('0')));
                // Odd pigeons have a clocking time and a speed, even ones have neither, so half of
                // each member's 20 pigeons count as home.
                duif.setField("Const-tijd", g % 2 ? QStringLiteral("121314") : QString());
                duif.setField("Dag", 2);
                duif.setField("Snelheid", g % 2 ? 20.0 : 0.0);
                duif.setField("Ingekorfd", los.addDays(-1));
                if (!duif.update())
                    return mislukt(duif);
                hok.addNew();
                // The key is built from the same year and ring number as the pigeon record above,
                // so each pigeon has a matching loft ring record.
                hok.setField(0, ringkey(25, ring.toLongLong()));
                hok.setField("Jaar", QStringLiteral("25"));
                hok.setField("Ringnummer", ring);
                hok.setField("Vaccin", 1);
                hok.setField("Datum-vaccin", los.addDays(-60));
                hok.setField("Ladies-L", QStringLiteral("Naam %1").arg(l));
                if (!hok.update())
                    return mislukt(hok);
            }
        }
        if (!batch.commit()) {
            std::printf("stores could not be filled: %s\n", qPrintable(batch.error()));
            return 1;
        }
    }

    racefile::Invoer in;
    in.wedvlucht = QStringLiteral("Bench-Orléans");
    in.wedvluchtcode = QStringLiteral("A26");
    in.losdatum = los;
    in.losdag = 2;
    in.inkorflokaal = QStringLiteral("2466");
    for (const char *naam : {"A01-NPO", "A02-AFDELING"}) {
        racefile::Organisatie o;
        o.naam = QString::fromLatin1(naam);
        // The third character of the name is the level: "A01-NPO" gives "1", "A02-AFDELING" gives
        // "2", the values stored in "niv" above.
        o.niveau = o.naam.mid(2, 1);
        o.poulenamen[1] = QStringLiteral("INLEG");
        o.poulenamen[2] = QStringLiteral("POULE");
        in.organisaties.append(o);
    }
    in.map = map.path();
    in.nu = QDateTime::currentDateTime();
    racefile::Koppeling k;
    // The answers are handed out in this order, one per question, and repeat the race code and
    // basketing place set above. takeFirst() needs a non-empty list, so a third question would
    // need a third answer here.
    QStringList antwoorden{"A26", "2466"};
    k.vraag = [&](const QString &, const QString &, QString &a) {
        a = antwoorden.takeFirst();
        return true;
    };

    QElapsedTimer t;
    // Where the time goes, step by step (the writer's status texts).
    k.status = [&t](const QString &tekst) {
        std::printf("  %8.1f ms  %s\n", double(t.nsecsElapsed()) / 1e6, qPrintable(tekst));
    };
    t.start();
    double cpu = cpuMs();
    // The stores are passed by position, so their order here must follow the members of Bron.
    const racefile::Uitkomst u = racefile::udpmaken(racefile::Bron{vspoule, duif, klok, lid, hok}, in, k);
    // Both times are taken before the result is looked at, so printing an error is not part of
    // them.
    const double schrijven = double(t.nsecsElapsed()) / 1e6, schrijvenCpu = cpuMs() - cpu;
    if (!u.gelukt()) {
        std::printf("the file was not written: %s\n", qPrintable(u.fout));
        return 1;
    }

    // From here the yardstick runs: opening, reading, splitting into lines and checking.
    t.restart();
    cpu = cpuMs();
    QFile f(u.pad);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = f.readAll();
    // Counts the lines whose last 8 characters equal the check code of everything before them; a
    // line of 100 bytes is checked over its first 92.
    int goed = 0;
    for (const QByteArray &r : udp::udpregels(bytes))
        goed += udp::crc32hex(r.left(r.size() - 8)) == QLatin1String(r.right(8));
    const double lezen = double(t.nsecsElapsed()) / 1e6, lezenCpu = cpuMs() - cpu;

    std::printf("lines %d (%d verified), bytes %lld, sheets marked %d\n", u.cijfers.regels, goed,
                qint64(bytes.size()), u.gemarkeerd);
    std::printf("read the file back and check every line: %.1f ms (CPU %.1f ms)\n", lezen, lezenCpu);
    // The ratios divide writing by reading back: 300 ms against 100 ms prints 3.0x.
    std::printf("write the race file from the stores (store reads, lines, file, marks): %.1f ms (%.1fx; CPU %.1f ms, "
                "%.1fx)\n",
                schrijven, schrijven / lezen, schrijvenCpu, schrijvenCpu / lezenCpu);
    return 0;
}
