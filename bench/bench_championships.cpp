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
// Beside the season: the same season written as plain sequential SQLite
// updates of the same records, in one run: per championship one file with
// one row per competitor (its key, member, organisation, score, total and
// the 75 race columns), each race one transaction per championship that adds
// every prize pigeon's points to its row (or makes the row). No rules, no
// correction: the writes alone, as a measure of what the store layer costs.
//   goals: one race under 1 s; the season at least 5 times faster than the
//   plain updates; one race and the season each peak at 250 MB at most, the
//   season no higher than one race; the season writes no more than a few
//   times the size of the stores it ends with.
// Printed beside them: the share of the machine's cores each figure used
// (processor time over wall time and cores), the bytes the season wrote
// to storage (/proc/self/io), and how long a reader's copy of the largest
// store takes to build after the season.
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
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "peak.h"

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

// The plain reference: championship `k`'s race in column `kolom` written
// into the SQLite file at `pad` with one upsert per prize pigeon, in one
// transaction. False when a statement failed.
bool gewoneSqlite(const QString &pad, const Kampioenschap &k, const QList<PrRecord> &prijzen, int kolom)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(pad.toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    QByteArray tabel = "CREATE TABLE IF NOT EXISTS k(sleutel TEXT PRIMARY KEY, lid TEXT, cc TEXT, score INTEGER, "
                       "totaal REAL";
    for (int v = 1; v <= AantalVluchten; ++v)
        tabel += QByteArray(", v") + QByteArray::number(v) + " REAL DEFAULT 0";
    tabel += ")";
    const QByteArray v = "v" + QByteArray::number(kolom);
    const QByteArray zet = "INSERT INTO k(sleutel, lid, cc, score, totaal, " + v + ") VALUES(?1, ?2, ?3, 1, ?4, ?4) "
                           "ON CONFLICT(sleutel) DO UPDATE SET score = score + 1, totaal = totaal + ?4, " + v + " = " + v
                           + " + ?4";
    bool ok = sqlite3_exec(db, tabel.constData(), nullptr, nullptr, nullptr) == SQLITE_OK
              && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, zet.constData(), -1, &st, nullptr) == SQLITE_OK;
    const bool duif = k.soortkamp == Duifstandaard || k.soortkamp == Natour || k.soortkamp == GoudenRingenDuif
                      || k.soortkamp == Asduif;
    for (const PrRecord &p : prijzen) {
        if (!ok)
            break;
        const QByteArray sleutel = (duif ? QString::number(p.Jaar % 10) + QLatin1Char('-') + QString::number(p.Ring)
                                         : p.Lliefh)
                                       .toUtf8()
                                   + "A01";
        const QByteArray lid = p.Lliefh.toUtf8();
        sqlite3_bind_text(st, 1, sleutel.constData(), int(sleutel.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, lid.constData(), int(lid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, "A01", 3, SQLITE_STATIC);
        sqlite3_bind_double(st, 4, double(p.PuntenC));
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    return sqlite3_close(db) == SQLITE_OK && ok;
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
    const int kernen = std::max(1, int(std::thread::hardware_concurrency()));
    auto kerndeel = [kernen](double cpu, double wand) { return wand > 0 ? 100.0 * cpu / (wand * kernen) : 0.0; };
    bench::resetPeak();
    const double vooraf = bench::peakMb();
    double cpu = bench::cpuSeconds();
    QElapsedTimer t;
    t.start();
    eenRace(ks, QStringLiteral("A01"), fouten);
    sqlite::Database::waitForClosing();
    const double race = t.elapsed() / 1000.0;
    const double racePiek = bench::peakMb();
    std::printf("one race of %d prize pigeons into 20 championships: %.2f s (goal < 1 s), peak %.0f MB (goal <= 250 MB; "
                "%.0f MB before it), %.0f %% of %d cores\n",
                n, race, racePiek, vooraf, kerndeel(bench::cpuSeconds() - cpu, race), kernen);

    for (const Kampioenschap &k : ks)
        (void)KeyedFile::deleteFiles(kampioenbestand(QStringLiteral("A01"), k.kampno));
    double langste = 0;
    bench::resetPeak();
    const double geschrevenVooraf = bench::writtenBytes();
    cpu = bench::cpuSeconds();
    t.start();
    for (int v = 1; v <= vluchten; ++v) {
        QElapsedTimer r;
        r.start();
        eenRace(ks, code(v), fouten);
        langste = std::max(langste, r.elapsed() / 1000.0);
    }
    sqlite::Database::waitForClosing();
    const double seizoen = t.elapsed() / 1000.0;
    const double seizoenCpu = bench::cpuSeconds() - cpu;
    const double seizoenPiek = bench::peakMb();
    const double geschreven = bench::writtenBytes() - geschrevenVooraf;
    // The stores the season ends with, every file of each.
    qint64 opslag = 0;
    for (const Kampioenschap &k : ks) {
        for (const QString &f : KeyedFile::fileSet(kampioenbestand(QStringLiteral("A01"), k.kampno)))
            for (const QString &deel : QStringList{f} + sqlite::Database::companions(f))
                opslag += QFileInfo(deel).size();
    }
    std::printf("season of %d races: %.2f s, slowest race %.2f s, peak %.0f MB (goal <= 250 MB and no "
                "higher than one race), %.0f %% of %d cores\n",
                vluchten, seizoen, langste, seizoenPiek, kerndeel(seizoenCpu, seizoen), kernen);
    std::printf("the season wrote %.0f MB to storage: %.1f times the %.1f MB of the stores it ends with (goal: a few "
                "times)\n",
                geschreven / 1e6, opslag > 0 ? geschreven / double(opslag) : 0.0, double(opslag) / 1e6);

    // A reader's view of the largest store the season ends with: the keyed
    // file openbestand() builds from it, as a window or list opens it.
    {
        QString grootste;
        qint64 grootte = -1;
        for (const Kampioenschap &k : ks) {
            const QString basis = kampioenbestand(QStringLiteral("A01"), k.kampno);
            const qint64 g = QFileInfo(KeyedFile::fileSet(basis).value(0)).size();
            if (g > grootte) {
                grootte = g;
                grootste = basis;
            }
        }
        KeyedFile f;
        QElapsedTimer o;
        o.start();
        if (!openbestand(f, grootste))
            ++fouten;
        const double geopend = o.elapsed() / 1000.0;
        std::printf("a reader's copy of the largest store (%.1f MB, %d records): %.2f s\n", double(grootte) / 1e6,
                    f.info(), geopend);
        (void)f.close();
    }

    // The same season as plain sequential SQLite updates, each race's prize
    // file read as the run reads it.
    t.start();
    for (int v = 1; v <= vluchten; ++v) {
        const Prijzenlezing p = prijzenbestandLezen(prijzenbestand(code(v), QStringLiteral("A01")));
        for (const Kampioenschap &k : ks)
            if (!p.gevonden || !gewoneSqlite(tmp.filePath(QStringLiteral("gewoon-%1.sqlite").arg(k.kampno)), k, p.records, v))
                ++fouten;
    }
    const double gewoon = t.elapsed() / 1000.0;
    std::printf("the same season as plain sequential SQLite updates: %.2f s: the season %.1fx faster (goal >= 5x)\n",
                gewoon, seizoen > 0 ? gewoon / seizoen : 0.0);
    const bool gehaald = race < 1.0 && seizoen * 5 <= gewoon && racePiek <= 250
                         && seizoenPiek <= 250 && seizoenPiek <= racePiek;
    std::printf("goals of speed and memory: %s\n", gehaald ? "met" : "NOT met");
    if (fouten)
        std::printf("%d championship races failed\n", fouten);
    return fouten ? 1 : 0;
}
