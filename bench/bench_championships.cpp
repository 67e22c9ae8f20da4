// Championships on the store layer: one race of 10,000 prize pigeons added to
// 20 championships (ten pigeon and ten member championships of different
// kinds and rules), then a season of 30 such races added to the same 20
// championships from fresh stores. Each championship's race is counted as the
// run of the championship window (and the results run through it) does: the
// race's prize file, written by the results run's writer before the clock
// starts, is read once for the 20 championships, and the race is first taken
// out of the store again (korrigeer) and then counted (Berekenen), on the
// store opened for the two, in one batch; the 20 championships side by side,
// each on its own store. Each figure runs until every store is closed.
//   goal: one race under 1 s, the season under 20 s
// Usage: bench_championships [prize pigeons] [races] [folder]

#include "platform/clock.h"
#include "championships/calculation.h"
#include "championships/store.h"
#include "core/globals.h"
#include "core/keyedfile.h"
#include "core/sqlitedb.h"
#include "results/prizefile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

using namespace qor;
using namespace qor::kampioen;

namespace {

QList<Kampioenschap> kampioenschappen()
{
    QList<Kampioenschap> l;
    const int soorten[] = {Duifstandaard, Duifstandaard, Natour, GoudenRingenDuif, Asduif,
                           Duifstandaard, Duifstandaard, Duifstandaard, Duifstandaard, Duifstandaard,
                           NpoUniverseel, NpoUniverseel, NpoUniverseel, Variabel110, AfdLimburg,
                           MeestePrijzen, HoogstePercentage, GoudenRingenHok, GetekendMeerjarig, Pyreneeen};
    for (int i = 0; i < 20; ++i) {
        Kampioenschap k;
        k.kampno = i + 1;
        k.soortkamp = soorten[i];
        k.nogetoond = i % 3 == 0 ? 2 : (i % 3 == 1 ? 995 : 996);
        k.deelgetoond = i % 2;
        k.nogetekend = 2;
        k.uitgetekende = 5;
        k.deelgetekend = 1;
        k.aantalvluchten = i % 4 == 0 ? 10 : 75;
        k.telling = i % 5 == 0 ? 1 : 0;
        l << k;
    }
    return l;
}

// A race of `n` prize pigeons of about n / 4 members, fastest first.
QList<PrRecord> race(int n, int nummer)
{
    QRandomGenerator rnd(quint32(1000 + nummer));
    QList<PrRecord> l;
    l.reserve(n);
    QHash<QString, int> geklokt;
    for (int i = 0; i < n; ++i) {
        PrRecord p;
        p.Lliefh = QStringLiteral("2011%1").arg(rnd.bounded(n / 4 + 1), 4, 10, QLatin1Char('0'));
        p.Jaar = qint16(20 + rnd.bounded(5));
        // Most pigeons race all season; a few are new each race.
        p.Ring = qint32(3000000 + rnd.bounded(n * 11 / 10));
        p.PuntenC = float(1000.0 * (n - i) / n);
        p.PuntenZ = p.PuntenC;
        p.PuntenV = p.PuntenC;
        p.Snelheid = 25.0 - 10.0 * i / n;
        p.Afd = QStringLiteral("A01");
        p.Nogeklokt = qint16(++geklokt[p.Lliefh]);
        p.Getekende = qint16(rnd.bounded(6));
        p.Aantald = qint16(10 + rnd.bounded(20));
        p.Naam = QStringLiteral("Liefhebber ") + p.Lliefh;
        l << p;
    }
    return l;
}

// The prize file of race `code`, as the results run leaves it.
bool prijzenbestandKlaar(const QList<PrRecord> &prijzen, const QString &code)
{
    return prijzenbestandSchrijven(code, QStringLiteral("A01"), prijzen);
}

// Counts race `code` into the championships; `fouten` counts what failed.
void eenRace(const QList<Kampioenschap> &ks, const QString &code, int &fouten)
{
    const QString pad = prijzenbestand(code, QStringLiteral("A01"));
    QList<Rekeninvoer> invoer;
    const Prijzenlezing p = prijzenbestandLezen(pad);
    if (!p.gevonden) {
        ++fouten;
        return;
    }
    for (const Kampioenschap &k : ks) {
        Rekeninvoer in;
        in.prijzen = p.records;
        in.regels = k;
        in.org = QStringLiteral("A01");
        in.organisatienaam = QStringLiteral("A01 Afdeling");
        in.wedvluchtcode = code;
        in.seizoensjaar = 2024;
        in.goudenReeksen = {{{20, 3000000}, {24, 3005000}}};
        in.hokring = [](qint32) { return std::optional<Hokringstand>(); };
        invoer << in;
    }
    for (const Raceteling &r : telRaces(QStringLiteral("A01"), invoer)) {
        if (!r.correctie.gelukt() || !r.geteld || !r.uitkomst.gelukt())
            ++fouten;
    }
}

} // namespace

int main(int argc, char **argv)
{
    qor::pinSystemTimeZone();   // as the program does at start
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? atoi(argv[1]) : 10000;
    const int vluchten = argc > 2 ? atoi(argv[2]) : 30;
    QTemporaryDir tmp(argc > 3 ? QString::fromLocal8Bit(argv[3]) + QStringLiteral("/champXXXXXX") : QString());
    globals().programmapad = tmp.path();
    const QList<Kampioenschap> ks = kampioenschappen();
    int fouten = 0;

    // The prize files are there before the clock starts, as the results run
    // leaves them; each figure ends when every store is closed (a store is
    // closed aside while the others are counted on).
    auto code = [](int v) { return QStringLiteral("S%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (!prijzenbestandKlaar(race(n, 0), QStringLiteral("A01")))
        ++fouten;
    for (int v = 1; v <= vluchten; ++v)
        if (!prijzenbestandKlaar(race(n, v), code(v)))
            ++fouten;
    QElapsedTimer t;
    t.start();
    eenRace(ks, QStringLiteral("A01"), fouten);
    sqlite::Database::waitForClosing();
    std::printf("one race of %d prize pigeons into 20 championships: %.2f s (goal < 1 s)\n", n, t.elapsed() / 1000.0);

    for (const Kampioenschap &k : ks)
        (void)KeyedFile::deleteFiles(kampioenbestand(QStringLiteral("A01"), k.kampno));
    double langste = 0;
    t.start();
    for (int v = 1; v <= vluchten; ++v) {
        QElapsedTimer r;
        r.start();
        eenRace(ks, code(v), fouten);
        langste = std::max(langste, r.elapsed() / 1000.0);
    }
    sqlite::Database::waitForClosing();
    const double seizoen = t.elapsed() / 1000.0;
    std::printf("season of %d races: %.2f s (goal < 20 s), slowest race %.2f s\n", vluchten, seizoen, langste);
    if (fouten)
        std::printf("%d championship races failed\n", fouten);
    return fouten ? 1 : 0;
}
