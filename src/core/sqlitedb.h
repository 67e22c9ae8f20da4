#pragma once
// One SQLite connection as the record stores and keyed files use it: prepared
// statements kept for the life of the connection, and writes gathered in a
// transaction that is committed soon after (see Database::wrote()).
//
// Why gather writes: the program writes records one at a time, often tens of
// thousands in one command (basketing, reading a clock, a result run). One
// transaction per record would sync the disk every time. A write opens a
// transaction when none is open; it is committed a quarter of a second later
// when the program is back in its event loop, after a few thousand writes or
// when a write comes more than a quarter of a second after the first, and
// always when the file is closed. Reads on the same connection see every write
// at once; another connection of the program to the same file makes the
// gathered writes commit before it reads or writes (syncPeers()). The journal is SQLite's write-ahead log,
// so the data file itself is always consistent, and closing the last
// connection folds the log back into it (the store's file set is complete
// again).

#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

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
    // Runs one prepared write statement inside the gathering transaction and
    // resets it; false with `error` set when it failed.
    bool stepWrite(sqlite3_stmt *st, QString &error);
    // Commits the gathering transaction now (no-op when none is open).
    bool commit();
    // Called inside the transaction right before it is committed (for values
    // that are cheaper to write once per transaction than once per record).
    void setBeforeCommit(std::function<void()> hook) { m_beforeCommit = std::move(hook); }

    QString error() const { return m_error; }
    void setError(const QString &text) { m_error = text; }
    // The connection's last SQLite error text.
    QString sqliteError() const;

    // Commits what other connections of this program to the same file have
    // gathered, so that this one reads their writes and can write itself.
    // Cheap when the file has no other connection.
    void syncPeers();
    bool hasPeers() const { return m_peers && m_peers->size() > 1; }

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
    std::unique_ptr<QObject> m_ticker;            // commits when the event loop runs
    std::function<void()> m_beforeCommit;
    std::vector<Database *> *m_peers = nullptr;   // every open connection to this file
};

} // namespace qor::sqlite
