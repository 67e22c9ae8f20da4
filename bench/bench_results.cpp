// The result calculation of a large race: 40,000 pigeons of 2,000 members in
// 10 organisations, each with a full pool system. Times assembly, ranking
// and payouts of every organisation, beside a plain sort of the same pigeons
// by speed in the same run.

#include "results/ranking.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace qor::uitslag;
namespace ps = qor::poolsysteem;

int main()
{
    constexpr int Leden = 2000, PerLid = 20, Organisaties = 10;
    QRandomGenerator rnd(4242);
    Wedvluchtinvoer in;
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

    // A plain sort of the same pigeons by speed.
    QElapsedTimer t;
    t.start();
    QList<Duif> kopie = in.duiven;
    std::stable_sort(kopie.begin(), kopie.end(), [](const Duif &a, const Duif &b) { return a.snelheid > b.snelheid; });
    const double sorteren = double(t.nsecsElapsed()) / 1e6;

    t.restart();
    const std::clock_t cpu = std::clock();
    qint64 prijzen = 0, betaald = 0, samenstellen = 0;
    for (const Keuzes &k : keuzes) {
        QElapsedTimer deel;
        deel.start();
        const Samenstelling s = vluchtsamenstellen(in, k);
        samenstellen += deel.nsecsElapsed();
        const Resultaat r = uitslagberekenen(s, k, aantalPrijzen(s, k));
        prijzen += r.prijzen;
        for (const Prijsduif &d : r.prijsduiven)
            betaald += d.bedrag;
    }
    const double uitslag = double(t.nsecsElapsed()) / 1e6;
    const double uitslagCpu = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
    std::printf("of which assembly: %.1f ms\n", double(samenstellen) / 1e6);

    std::printf("pigeons %lld, organisations %d, prizes %lld, paid %.2f EUR\n", qint64(in.duiven.size()),
                Organisaties, prijzen, double(betaald) / 100.0);
    std::printf("plain sort by speed: %.1f ms\n", sorteren);
    std::printf("assembly + ranking + payouts, all organisations: %.1f ms wall, %.1f ms CPU "
                "(%.1f ms per organisation, %.1fx the sort)\n",
                uitslag, uitslagCpu, uitslag / Organisaties, uitslag / Organisaties / sorteren);
    return 0;
}
