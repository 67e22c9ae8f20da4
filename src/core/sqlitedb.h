#pragma once
// One SQLite connection as the record stores and keyed files use it: prepared
// statements kept for the life of the connection, and writes gathered in a
// transaction that is committed soon after (see Database::wrote()).
//
// Why gather writes: the program writes records one at a time, often tens of
// thousands in one command (basketing, reading a clock, a result run). One
// transaction per record would sync the disk every time. A write opens a
// transaction when none is open; it is committed when the program returns to
// its event loop, after a quarter of a second or a few thousand writes,
// whichever comes first, and always when the file is closed. Reads on the same
// connection see every write at once. The journal is SQLite's write-ahead log,
// so the data file itself is always consistent, and closing the last
// connection folds the log back into it (the store's file set is complete
// again).

#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;
class QObject;

namespace qor::sqlite {

class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens `file`; with `create` a missing file is made. False on failure
    // (error() says why); the connection is closed then.
    bool open(const QString &file, bool create);
    // Commits what is pending and closes. Harmless when closed.
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString file() const { return m_file; }
    sqlite3 *handle() const { return m_db; }

    // A statement for `sql`, prepared once and kept; it comes back reset with
    // its bindings cleared. Null on failure (error() says why).
    sqlite3_stmt *prepare(const QByteArray &sql);
    // Runs SQL without results (schema, pragmas). False on failure.
    bool exec(const QByteArray &sql);

    // Call before a write statement: opens the gathering transaction.
    bool beginWrite();
    // Call after a write statement: commits when the transaction is due.
    void wrote();
    // Commits the gathering transaction now (no-op when none is open).
    bool commit();

    QString error() const { return m_error; }
    void setError(const QString &text) { m_error = text; }
    // The connection's last SQLite error text.
    QString sqliteError() const;

    // Commits the pending writes of every open connection of the program
    // (before another connection or a file copy looks at the files).
    static void commitAll();
    // Folds a write-ahead log left behind by a crashed run back into `file`.
    static void settle(const QString &file);

private:
    sqlite3 *m_db = nullptr;
    QString m_file;
    QString m_error;
    QHash<QByteArray, sqlite3_stmt *> m_statements;
    bool m_inTransaction = false;
    int m_writes = 0;
    QElapsedTimer m_since;
    std::unique_ptr<QObject> m_ticker;   // commits when the event loop runs
};

} // namespace qor::sqlite
