// The record store against plain SQLite doing the same work in the same run,
// on a race store of pigeons (the duif record) with 100,000 records:
//   add       addNew + 12 fields + update for every record
//   seek      seek every Ringkey (in shuffled order) and read one field
//   walk      walk the "Snelheid" index from first to last, reading two fields
//   find      a filter range on "Lid" (a tenth of the members), findFirst/findNext
//             through it in "Lid" order, reading one field
//   update    walk by Pkey and change one field of every record
//   typed     change one record at a time outside a batch, each write durable
//             before it returns (a row typed on race day); raw SQLite commits
//             each change in its own transaction too
// Bulk work (add, update) runs inside a StoreBatch, as imports and the
// results run do.
// Usage: bench_recordstore [records] [folder]

#include "platform/clock.h"
#include "core/records.h"
#include "core/recordstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <random>
#include <cstdio>
#include <vector>

using namespace qor;

namespace {

// The values of one record, made before any timer starts, so that the store and raw SQLite are
// given the same data and making it is not measured.
struct Pigeon {
    QString ver, lid, ringkey, alu, chip, lidget;
    int get = 0, band = 0, mand = 0;
    double snelheid = 0, afstand = 0;
    QDateTime zuiv;
};

// The seed is fixed, so each run with the same n works on the same records.
std::vector<Pigeon> makePigeons(int n)
{
    QRandomGenerator rng(20260509);
    std::vector<Pigeon> out(static_cast<size_t>(n));
    const QDateTime release(QDate(2026, 5, 9), QTime(7, 30));
    for (int i = 0; i < n; ++i) {
        Pigeon &p = out[size_t(i)];
        // Pigeon 4150 belongs to member 41: ver "0901", lid "09010041", get 51 and lidget
        // "090100410051".
        const int member = i / 100;   // 100 pigeons a member
        p.ver = QStringLiteral("%1").arg(900 + member % 40, 4, 10, QLatin1Char('0'));
        p.lid = p.ver + QStringLiteral("%1").arg(member, 4, 10, QLatin1Char('0'));
        p.get = i % 100 + 1;
        // For pigeon 4150 this is ringkey(26, 1029050). Since 7 and 9,000,000 share no factor,
        // ring numbers do not repeat below 9,000,000 records; the seek and typed steps rely on a
        // key meaning one pigeon. The cast keeps the product from overflowing an int.
        p.ringkey = ringkey(20 + i % 7, 1000000 + qint64(i) * 7 % 9000000);
        p.alu = QStringLiteral("NL%1").arg(i, 8, 10, QLatin1Char('0'));
        p.chip = QStringLiteral("%1").arg(quint32(rng.generate()), 8, 16, QLatin1Char('0')).toUpper();
        p.lidget = p.lid + QStringLiteral("%1").arg(p.get, 4, 10, QLatin1Char('0'));
        p.band = i % 3;
        p.mand = i % 500;
        // Speeds run from 1000.000 to 1799.999 in steps of a thousandth, so equal speeds can
        // occur.
        p.snelheid = 1000 + rng.bounded(800000) / 1000.0;
        p.afstand = 100000 + rng.bounded(400000);
        // Less than ten hours after 07:30, so the time stays on the release day.
        p.zuiv = release.addSecs(rng.bounded(36000));
    }
    return out;
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Prints both totals, the time per operation and ours divided by raw: 300 ms against 200 ms for
// 100,000 operations gives 3.00 and 2.00 us and a ratio of 1.50, where above 1 means the store is
// slower. ops must not be 0.
void report(const char *what, double ours, double raw, int ops)
{
    std::printf("%-8s %10.1f ms %8.2f us/op   raw SQLite %10.1f ms %8.2f us/op   ratio %5.2f\n", what, ours,
                ours * 1000 / ops, raw, raw * 1000 / ops, raw > 0 ? ours / raw : 0.0);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed because b is gone
// on return. Positions count from 1.
void bindText(sqlite3_stmt *st, int pos, const QString &s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Ends the program when the SQL does not compile, so callers use the result without a check. The
// caller must finalize the statement.
sqlite3_stmt *prep(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
    return st;
}

// A write the store refused ends the run: its timings would mean nothing.
int stop(const QString &why)
{
    std::printf("store write failed: %s\n", qPrintable(why));
    return 1;
}

int stop(const RecordStore &store)
{
    return stop(store.lastError());
}

} // namespace

// Runs each step first on the store and then on the raw database, with one timer restarted in
// between: the store's time is saved in a variable, and the raw time is read when report() is
// called. The steps build on each other, as the reads need the added records and the later ones
// the updated state.
int main(int argc, char **argv)
{
    qor::pinSystemTimeZone();   // as the program does at start
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi and so becomes the minimum of 1000.
    const int n = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    QTemporaryDir tmp(argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/benchXXXXXX") : QString());
    const std::vector<Pigeon> pigeons = makePigeons(n);
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    // Each index stays in the list exactly once, so every pigeon is sought once, but not in the
    // order it was added. The fixed seed repeats the order from run to run.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    const QString lo = pigeons[size_t(n / 2)].lid, hi = pigeons[size_t(n / 2 + n / 10 - 1)].lid;
    std::printf("records: %d   filter Lid %s..%s   folder %s\n", n, qPrintable(lo), qPrintable(hi),
                qPrintable(tmp.path()));

    // The raw database gets the very same schema: made by the store, then closed.
    const QString rawBase = tmp.filePath(QStringLiteral("raw_duiven"));
    {
        RecordStore s;
        createStore(s, rawBase, DuifRecord());
    }
    RecordStore store;
    if (!createStore(store, tmp.filePath(QStringLiteral("bench_duiven")), DuifRecord())) {
        std::fprintf(stderr, "cannot create the store: %s\n", qPrintable(store.lastError()));
        return 1;
    }
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE no new, empty database is made when the file is not there; the
    // table has to come from the store.
    sqlite3_open_v2(QFile::encodeName(rawBase + QStringLiteral(".ISD")).constData(), &db, SQLITE_OPEN_READWRITE,
                    nullptr);
    // With a write-ahead log, synchronous=FULL syncs the log at each commit, which the typed step
    // needs for a fair comparison. A negative cache size is in KiB, so this is 32 MiB, and the
    // memory map is 256 MiB.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL;PRAGMA synchronous=FULL;PRAGMA cache_size=-32768;PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);

    // --- add
    QElapsedTimer t;
    t.start();
    // An optional, so that the batch can be ended inside the timed part and a new one made for the
    // update step.
    std::optional<StoreBatch> batch(std::in_place);
    for (const Pigeon &p : pigeons) {
        store.addNew();
        store.setField("Ver", p.ver);
        store.setField("Lid", p.lid);
        store.setField("Get(1)", p.get);
        store.setField("1e-band", p.band);
        store.setField("Alu-ring", p.alu);
        store.setField("Zuiv-tijd", p.zuiv);
        store.setField("Snelheid", p.snelheid);
        store.setField("Afstand", p.afstand);
        store.setField("Chipring", p.chip);
        store.setField("Ringkey", p.ringkey);
        store.setField("Lidget", p.lidget);
        store.setField("Mandnr", p.mand);
        if (!store.update())
            return stop(store);
    }
    // The commit belongs to the measured time: the timer is read only after the batch is committed
    // and gone.
    if (!batch->commit())
        return stop(batch->error());
    batch.reset();
    const double addOurs = ms(t);
    t.restart();
    {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // Thirteen values against the twelve fields set above: the extra one is f0, the record
        // key, which has to be supplied by hand here.
        sqlite3_stmt *st = prep(db, "INSERT INTO rec(f0,f1,f2,f3,f4,f8,f14,f15,f16,f17,f18,f24,f27) "
                                    "VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13)");
        // Keys are ten digits with leading zeros, "0000000001" first, so that their text order is
        // also their number order.
        qint64 key = 1;
        for (const Pigeon &p : pigeons) {
            bindText(st, 1, QStringLiteral("%1").arg(key++, 10, 10, QLatin1Char('0')));
            bindText(st, 2, p.ver);
            bindText(st, 3, p.lid);
            sqlite3_bind_int(st, 4, p.get);
            sqlite3_bind_int(st, 5, p.band);
            bindText(st, 6, p.alu);
            // The date is stored as days since 30 December 1899 with the time as a fraction: 9 May
            // 2026, 07:30 becomes 46151.3125.
            sqlite3_bind_double(st, 7, double(QDate(1899, 12, 30).daysTo(p.zuiv.date()))
                                           + p.zuiv.time().msecsSinceStartOfDay() / 86400000.0);
            sqlite3_bind_double(st, 8, p.snelheid);
            sqlite3_bind_double(st, 9, p.afstand);
            bindText(st, 10, p.chip);
            bindText(st, 11, p.ringkey);
            bindText(st, 12, p.lidget);
            sqlite3_bind_int(st, 13, p.mand);
            sqlite3_step(st);
            // A statement must be reset before its parameters can be bound again for the next row.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    report("add", addOurs, ms(t), n);
    // Both start the reads from a data file with its log folded in.
    if (!store.close())
        return stop(store);
    openStore(store, tmp.filePath(QStringLiteral("bench_duiven")), DuifRecord());
    // Copies the log into the database file and cuts the log to zero length.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);

    // --- seek
    qint64 check = 0;
    // The index is chosen before the timer starts, so only the seeks are measured.
    store.setIndex("Ringkey");
    t.restart();
    // The lengths of the members found are added up, both to force the field to be read and to
    // compare with the raw side. With 100,000 records and 8 characters a member, the sum is
    // 800,000 when every key is found.
    for (int i : order) {
        if (store.seek(pigeons[size_t(i)].ringkey) == 0)
            check += store.text("Lid").size();
    }
    const double seekOurs = ms(t);
    qint64 checkRaw = 0;
    t.restart();
    {
        // Preparing the statement falls inside the raw time. Ordering by id as well picks the
        // lowest id if keys were equal.
        sqlite3_stmt *st = prep(db, "SELECT id,f2 FROM rec WHERE f18=?1 ORDER BY f18,id LIMIT 1");
        for (int i : order) {
            bindText(st, 1, pigeons[size_t(i)].ringkey);
            if (sqlite3_step(st) == SQLITE_ROW)
                checkRaw += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))).size();
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    report("seek", seekOurs, ms(t), n);
    if (check != checkRaw)
        std::printf("  seek results differ: %lld / %lld\n", check, checkRaw);

    // --- walk an index
    store.setIndex("Snelheid");
    int count = 0;
    // The two sums are compared for exact equality, which works only if both sides add the speeds
    // in the same order. Records with equal speed may change places without altering the sum.
    double sum = 0;
    t.restart();
    for (store.moveFirst(); !store.eof(); store.moveNext()) {
        sum += store.number("Snelheid");
        count += store.text("Lid").isEmpty() ? 0 : 1;
    }
    const double walkOurs = ms(t);
    int countRaw = 0;
    double sumRaw = 0;
    t.restart();
    {
        sqlite3_stmt *st = prep(db, "SELECT id,f15,f2 FROM rec ORDER BY f15,id");
        while (sqlite3_step(st) == SQLITE_ROW) {
            sumRaw += sqlite3_column_double(st, 1);
            countRaw += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2))).isEmpty() ? 0 : 1;
        }
        sqlite3_finalize(st);
    }
    report("walk", walkOurs, ms(t), n);
    if (count != countRaw || sum != sumRaw)
        std::printf("  walk results differ\n");

    // --- filter range + findNext
    store.setIndex("Lid");
    // Both bounds are inclusive, as in the raw query below.
    store.setFilter(QStringLiteral("field(\"Lid\")>=\"%1\" and field(\"Lid\")<=\"%2\"").arg(lo, hi));
    count = 0;
    t.restart();
    for (store.findFirst(); !store.eof(); store.findNext())
        count += store.text("Ringkey").isEmpty() ? 0 : 1;
    const double findOurs = ms(t);
    countRaw = 0;
    t.restart();
    {
        sqlite3_stmt *st = prep(db, "SELECT id,f18 FROM rec WHERE f2>=?1 AND f2<=?2 ORDER BY f2,id");
        bindText(st, 1, lo);
        bindText(st, 2, hi);
        while (sqlite3_step(st) == SQLITE_ROW)
            countRaw += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))).isEmpty() ? 0 : 1;
        sqlite3_finalize(st);
    }
    // The time is per record found, not per record in the store; the minimum of 1 avoids a
    // division by zero when nothing matches.
    report("find", findOurs, ms(t), std::max(1, count));
    if (count != countRaw)
        std::printf("  find results differ: %d / %d\n", count, countRaw);

    // --- update every record in a walk
    store.setIndex("Pkey");
    t.restart();
    batch.emplace();
    // The walk follows Pkey while only "Afstand" is changed, so an update does not move a record
    // within the order being walked.
    for (store.moveFirst(); !store.eof(); store.moveNext()) {
        store.setField("Afstand", store.number("Afstand") + 1);
        if (!store.update())
            return stop(store);
    }
    if (!batch->commit())
        return stop(batch->error());
    batch.reset();
    const double updOurs = ms(t);
    t.restart();
    {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *sel = prep(db, "SELECT id,f16 FROM rec ORDER BY f0,id");
        // Changes f16 while the SELECT on the same connection is still open. That query is ordered
        // by f0 and id, which stay as they are, so each row is visited once.
        sqlite3_stmt *upd = prep(db, "UPDATE rec SET f16=?1 WHERE id=?2");
        while (sqlite3_step(sel) == SQLITE_ROW) {
            sqlite3_bind_double(upd, 1, sqlite3_column_double(sel, 1) + 1);
            sqlite3_bind_int64(upd, 2, sqlite3_column_int64(sel, 0));
            sqlite3_step(upd);
            sqlite3_reset(upd);
        }
        sqlite3_finalize(sel);
        sqlite3_finalize(upd);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    report("update", updOurs, ms(t), n);

    // --- single durable changes, as typed rows are stored
    const int typed = std::min(n, 200);
    // No batch is open here, as the last one was reset after the update step; each update()
    // therefore stands by itself.
    store.setIndex("Ringkey");
    t.restart();
    // The first entries of the shuffled order, so the changes are spread over the store. The raw
    // loop takes the same pigeons and writes the same values.
    for (int i = 0; i < typed; ++i) {
        if (store.seek(pigeons[size_t(order[size_t(i)])].ringkey) == 0) {
            store.setField("Mandnr", i);
            if (!store.update())
                return stop(store);
        }
    }
    const double typedOurs = ms(t);
    t.restart();
    {
        // There is no BEGIN around this loop, so SQLite commits each UPDATE on its own.
        sqlite3_stmt *upd = prep(db, "UPDATE rec SET f27=?1 WHERE f18=?2");
        for (int i = 0; i < typed; ++i) {
            sqlite3_bind_int(upd, 1, i);
            bindText(upd, 2, pigeons[size_t(order[size_t(i)])].ringkey);
            sqlite3_step(upd);
            sqlite3_reset(upd);
        }
        sqlite3_finalize(upd);
    }
    report("typed", typedOurs, ms(t), typed);

    // Closing the store is timed and printed apart, so its cost is not hidden in the figure of the
    // typed step.
    t.restart();
    if (!store.close())
        return stop(store);
    std::printf("close    %10.1f ms\n", ms(t));
    sqlite3_close(db);
    return 0;
}
