// A record store file: either the bytes as the data file, or (any other
// input) a store whose stored layout, field names and key counter are the
// input's "key=value" lines. Opening, walking and adding a record must never
// go wrong, whatever the file says.
#include "core/recordstore.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdint>

namespace {

// Builds a store whose record table is always the same, four columns and one row, while the meta
// rows come from the input, so the two may contradict each other. The file must not hold these
// tables yet: CREATE TABLE fails on an existing one and the result is false.
bool metaStore(const QString &bestand, const QByteArray &bytes)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(bestand).constData(), &db) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and that handle must be
        // closed too.
        sqlite3_close(db);
        return false;
    }
    bool ok = sqlite3_exec(db,
                           "CREATE TABLE meta(key TEXT PRIMARY KEY,value);"
                           "CREATE TABLE rec(id INTEGER PRIMARY KEY,f0 TEXT NOT NULL,f1,f2,f3);"
                           "CREATE UNIQUE INDEX ix0 ON rec(f0);"
                           "INSERT INTO rec(f0,f1,f2,f3) VALUES('0000000001','a',1,2.5);",
                           nullptr, nullptr, nullptr)
        == SQLITE_OK;
    sqlite3_stmt *st = nullptr;
    // Prepared only once the tables exist, since SQLite compiles against them. On failure st stays
    // null, which sqlite3_finalize accepts. A repeated key keeps its last value.
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO meta(key,value) VALUES(?1,?2)", -1, &st, nullptr) == SQLITE_OK;
    for (const QByteArray &regel : bytes.split('\n')) {
        if (!ok)
            break;
        // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c".
        const qsizetype is = regel.indexOf('=');
        if (is < 0)
            continue;
        const QByteArray k = regel.left(is), v = regel.mid(is + 1);
        sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        bool getal = false;
        // "12" is stored as an integer; "12x", an empty value or a number too large for 64 bits
        // stays text.
        const qlonglong n = v.toLongLong(&getal);
        if (getal)
            sqlite3_bind_int64(st, 2, n);
        else
            sqlite3_bind_text(st, 2, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The directory outlives a single call, so each run first removes the files of the one before.
    static QTemporaryDir map;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString basis = map.filePath(QStringLiteral("fuzz"));
    qor::RecordStore::removeFiles(basis);
    const QString bestand = basis + QStringLiteral(".ISD");
    if (bytes.startsWith("SQLite format 3")) {
        // The block closes the file, flushing its buffer, before the store opens it.
        QFile f(bestand);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 0;
    } else if (!metaStore(bestand, bytes)) {
        return 0;
    }
    qor::RecordStore store;
    store.setFileName(basis);
    if (!store.open())
        return 0;
    for (int i = 0; i <= store.fieldCount(); ++i) {
        (void)store.fieldName(i);
        (void)store.field(i);
    }
    store.moveFirst();
    // The cap of 100 ends the walk even if eof() is never reached.
    for (int n = 0; n < 100 && !store.eof(); ++n)
        store.moveNext();
    store.addNew();
    if (store.fieldCount() >= 1)
        (void)store.setField(1, QStringLiteral("x"));
    (void)store.update();
    store.close();
    return 0;
}
