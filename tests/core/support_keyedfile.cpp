/*
 * Looks into a keyed file through a separate, read-only SQLite connection, so tests see what is
 * really on disk. readOutside() opens and closes the connection around a callback, and the other
 * two functions run their query inside it.
 */
#include "coresupport.h"

#include "core/keyedfile.h"

#include <QFile>

#include <sqlite3.h>

namespace qortest {

void readOutside(const QString &file, const std::function<void(sqlite3 *)> &read)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);   // as a reader waits while the file is being closed
        read(db);
    }
    // Also needed after a failed open, which can still leave a handle; closing null does nothing.
    sqlite3_close(db);
}

QStringList keyedFileSchema(const QString &path)
{
    QStringList out;
    readOutside(qor::KeyedFile::fileSet(path).value(0), [&](sqlite3 *db) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT type,name,sql FROM sqlite_master", -1, &st, nullptr);
        // st stays null when the statement can't be prepared, and the list is then empty.
        while (st && sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) + " "
                       + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))) + " "
                       + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
        sqlite3_finalize(st);
    });
    // Sorted, so that two schemas compare equal whatever order their objects were created in.
    out.sort();
    return out;
}

int numberInFile(const QString &file, const char *sql)
{
    // Remains -1 when the file doesn't open, the query fails or no row comes back.
    int n = -1;
    readOutside(file, [&](sqlite3 *db) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (st && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    });
    return n;
}

} // namespace qortest
