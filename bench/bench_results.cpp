// The result run of a large race: 40,000 pigeons of 2,000 members in 10
// organisations, each with a full pool system. Times the whole run of every
// organisation as the results window makes it: assembly, ranking and payouts,
// the three work files and the prize-record file. Beside it, in the same run,
// the honest lower bound of a ranking: a sort of (speed, index) pairs of the
// same pigeons, once per organisation. The calculation (assembly, ranking and
// payouts of all ten) is held against ten times that sort, the whole run
// against 3 s, and the peak resident set of the whole run against 150 MB.

#include "platform/clock.h"
#include "platform/memory.h"
#include "core/globals.h"
#include "results/prizefile.h"
#include "results/ranking.h"
#include "results/storeio.h"
#include "results/workfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <vector>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "peak.h"

using namespace qor::uitslag;
namespace ps = qor::poolsysteem;

int main(int argc, char **argv)
{
    qor::pinSystemTimeZone();   // as the program does at start
    const qor::KeptFreedMemory kept;   // as the results run does before it reads the race
    QCoreApplication app(argc, argv);
    // The work files go to disk as in a real run (QOR_BENCH_DIR chooses where).
    QTemporaryDir map(qEnvironmentVariable("QOR_BENCH_DIR", QDir::tempPath()) + QStringLiteral("/qor-bench-XXXXXX"));
    if (!map.isValid()) {
        std::fprintf(stderr, "no folder for the work files\n");
        return 1;
    }
    qor::globals().programmapad = map.path();
    QDir(map.path()).mkpath(QStringLiteral("vluchten"));
    constexpr int Leden = 2000, PerLid = 20, Organisaties = 10;
    QRandomGenerator rnd(4242);
    Wedvluchtinvoer in;
    // At their size, as the run reads them from the race's stores.
    in.poulestaten.reserve(Leden * Organisaties);
    in.duiven.reserve(Leden * PerLid);
    for (int l = 0; l < Leden; ++l) {
        const QString lid = QStringLiteral("%1%2").arg(2000 + l % 40).arg(l, 4, 10, QLatin1Char('0'));
        in.leden.insert(lid, Lid{QString(), QStringLiteral("Lid %1").arg(l), QStringLiteral("Straat 1"),
                                 QStringLiteral("1234 AB"), QStringLiteral("Plaats")});
        for (int o = 0; o < Organisaties; ++o) {
            Poulestaat b;
            b.lid = lid;
            b.orglid = QStringLiteral("A%1").arg(o, 2, 10, QLatin1Char('0')) + lid;
            b.orglok = b.orglid.left(3) + lid.left(4);
            b.orgver = b.orglok;
            b.zone = QString(QChar(u'A' + l % 6));
            b.inleg = b.telling[1] = PerLid;
            for (int p = 2; p <= qor::AantalPoules; ++p)
                b.telling[p] = rnd.bounded(0, 4);
            in.poulestaten.append(b);
        }
        for (int g = 1; g <= PerLid; ++g) {
            Duif d;
            d.lid = lid;
            d.sleutel = lid + QString::number(g);
            d.centrum = lid.left(4);
            d.jaar = QStringLiteral("24");
            d.aluring = QString::number(l * 100 + g);
            d.get1 = g;
            d.snelheid = 15.0 + rnd.generateDouble() * 10.0;
            d.afstand = 300000 + rnd.bounded(50000);
            d.zuivtijd = QDateTime(QDate(2026, 5, 2), QTime(12, 0));
            d.zone = QString(QChar(u'A' + l % 6));
            in.duiven.append(d);
        }
    }
    std::stable_sort(in.poulestaten.begin(), in.poulestaten.end(),
                     [](const Poulestaat &a, const Poulestaat &b) { return a.orglid < b.orglid; });

    // Full pool systems: every pool kind that pays in the prize loop.
    const int soorten[] = {ps::StandaardPoule, ps::Koppel, ps::Trio, ps::Liefhebberswed, ps::VerplichtePoule,
                           ps::InlegPer5, ps::InlegPer10, ps::InlegAlleDuiven, ps::AlleenOpInleg,
                           ps::EersteGetekende, ps::Onaangewezen2, ps::Aangewezen3};
    QList<Keuzes> keuzes;
    for (int o = 0; o < Organisaties; ++o) {
        Keuzes k;
        k.organisatie = QStringLiteral("A%1 Samenspel").arg(o, 2, 10, QLatin1Char('0'));
        k.poolsysteem.prijzen1op = 4;
        k.poolsysteem.startpunten = 1000;
        k.poolsysteem.minpunten = 100;
        for (int p = 1; p <= qor::AantalPoules; ++p) {
            k.poolsysteem.soortpoule[p] = qint16(soorten[p % std::size(soorten)]);
            k.poolsysteem.inlegbedrag[p] = 50 * (1 + p % 5);
            k.poolsysteem.uitbetaling[p] = 90;
            k.poolsysteem.soortafgang[p] = 2;
            k.poolsysteem.reservering[p] = qint16(1 + p % 3);
            k.poolsysteem.bedragen[p][1] = qor::Currency::fromDouble(0.10);
            k.poolsysteem.bedragen[p][2] = qor::Currency::fromDouble(0.05);
            k.poolsysteem.bedragen[p][3] = qor::Currency::fromDouble(0.01);
        }
        keuzes.append(k);
    }

    // The lower bound: (speed, index) pairs of the same pigeons sorted by
    // speed, once for every organisation.
    QElapsedTimer t;
    t.start();
    double controle = 0;
    for (int o = 0; o < Organisaties; ++o) {
        std::vector<std::pair<double, int>> paren(size_t(in.duiven.size()));
        for (qsizetype i = 0; i < in.duiven.size(); ++i)
            paren[size_t(i)] = {in.duiven.at(i).snelheid, int(i)};
        std::sort(paren.begin(), paren.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        controle += paren.front().first;
    }
    const double sorteren = double(t.nsecsElapsed()) / 1e6;

    t.restart();
    const std::clock_t cpu = std::clock();
    qint64 prijzen = 0, betaald = 0, samenstellen = 0, rekenen = 0;
    qint64 maken = 0, vullen = 0, prijsbestand = 0, sluiten = 0, records = 0;
    bool gelukt = true;
    for (const Keuzes &k : keuzes) {
        QElapsedTimer deel;
        deel.start();
        const Samenstelling s = vluchtsamenstellen(in, k);
        samenstellen += deel.nsecsElapsed();
        deel.restart();
        const Resultaat r = uitslagberekenen(s, k, aantalPrijzen(s, k));
        rekenen += deel.nsecsElapsed();
        deel.restart();
        gelukt = qor::werkbestanden::opentempfile() && gelukt;
        maken += deel.nsecsElapsed();
        deel.restart();
        gelukt = werkbestandenSchrijven(s, r) && gelukt;
        vullen += deel.nsecsElapsed();
        records += s.duiven.size() + s.rangorde.size() + r.prijzenn.size() + r.prijzenlid.size()
            + r.eerstever.size() + qsizetype(r.eersteduiflid.size()) + qsizetype(r.clubtotalen.size());
        deel.restart();
        gelukt = prijzenbestandSchrijven(QStringLiteral("A25-Bench"), k.organisatie, r.prijsrecords()) && gelukt;
        prijsbestand += deel.nsecsElapsed();
        deel.restart();
        qor::werkbestanden::closetempfile();
        sluiten += deel.nsecsElapsed();
        prijzen += r.prijzen;
        for (const Prijsduif &d : r.prijsduiven)
            betaald += d.bedrag;
    }
    const double uitslag = double(t.nsecsElapsed()) / 1e6;
    const double uitslagCpu = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
    if (!gelukt || controle <= 0) {
        std::fprintf(stderr, "the work files or prize-record files could not be written\n");
        return 1;
    }

    std::printf("pigeons %lld, organisations %d, prizes %lld, paid %.2f EUR\n", qint64(in.duiven.size()),
                Organisaties, prijzen, double(betaald) / 100.0);
    const double berekening = double(samenstellen + rekenen) / 1e6;
    std::printf("lower bound, sort of (speed, index) pairs, all organisations: %.1f ms\n", sorteren);
    std::printf("calculation (assembly, ranking and payouts), all organisations: %.1f ms (%.1fx the lower bound)\n",
                berekening, berekening / sorteren);
    std::printf("whole run, all organisations: %.1f ms wall, %.1f ms CPU (%.1fx the lower bound)\n", uitslag,
                uitslagCpu, uitslag / sorteren);
    std::printf("  assembly %.1f ms, ranking and payouts %.1f ms, work files and prize-record files %.1f ms\n",
                double(samenstellen) / 1e6, double(rekenen) / 1e6,
                double(maken + vullen + prijsbestand + sluiten) / 1e6);
    std::printf("  work files: making %.1f ms, %lld records written %.1f ms (%.2f us each), closing and"
                " deleting %.1f ms; prize-record files %.1f ms\n",
                double(maken) / 1e6, records, double(vullen) / 1e6, double(vullen) / 1e3 / double(qMax(records, qint64(1))),
                double(sluiten) / 1e6, double(prijsbestand) / 1e6);
    std::printf("target: calculation at most 10x the lower bound: %s\n", berekening <= 10.0 * sorteren ? "met" : "NOT met");
    std::printf("target: whole run under 3 s: %s\n", uitslag < 3000.0 ? "met" : "NOT met");
    const double piek = bench::peakMb();
    std::printf("peak resident set of the run: %.0f MB (goal <= 150 MB: %s)\n", piek, piek <= 150.0 ? "met" : "NOT met");
    return 0;
}
