#include "core/sqlitedb.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <sqlite3.h>

namespace qor::sqlite {

namespace {

// A transaction is committed after this many writes or this much time,
// whichever comes first, even when the event loop does not run.
constexpr int kMaxWrites = 4000;
constexpr qint64 kMaxMilliseconds = 250;

QSet<Database *> &openDatabases()
{
    static QSet<Database *> set;
    return set;
}

} // namespace

Database::Database() = default;

Database::~Database()
{
    close();
}

bool Database::open(const QString &file, bool create)
{
    close();
    m_error.clear();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(file);
    if (sqlite3_open_v2(name.constData(), &db, flags, nullptr) != SQLITE_OK) {
        m_error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    m_file = file;
    sqlite3_busy_timeout(m_db, 5000);
    // The write-ahead log keeps the data file consistent at every moment; a
    // full sync at each commit keeps every committed write across a power cut.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("PRAGMA foreign_keys=OFF");
    // Check that this really is a database (a damaged or foreign file fails here).
    if (!exec("SELECT count(*) FROM sqlite_master")) {
        const QString why = m_error;
        close();
        m_error = why;
        return false;
    }
    openDatabases().insert(this);
    return true;
}

void Database::close()
{
    if (!m_db)
        return;
    commit();
    openDatabases().remove(this);
    for (sqlite3_stmt *st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_ticker.reset();
    m_inTransaction = false;
    m_writes = 0;
}

QString Database::sqliteError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("not open");
}

sqlite3_stmt *Database::prepare(const QByteArray &sql)
{
    if (!m_db) {
        m_error = QStringLiteral("not open");
        return nullptr;
    }
    auto it = m_statements.constFind(sql);
    if (it != m_statements.constEnd()) {
        sqlite3_reset(*it);
        sqlite3_clear_bindings(*it);
        return *it;
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr)
        != SQLITE_OK) {
        m_error = sqliteError();
        sqlite3_finalize(st);
        return nullptr;
    }
    m_statements.insert(sql, st);
    return st;
}

bool Database::exec(const QByteArray &sql)
{
    if (!m_db)
        return false;
    char *msg = nullptr;
    if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        m_error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(m_db));
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool Database::beginWrite()
{
    if (!m_db)
        return false;
    if (m_inTransaction)
        return true;
    if (!exec("BEGIN IMMEDIATE"))
        return false;
    m_inTransaction = true;
    m_writes = 0;
    m_since.start();
    // Commit as soon as the program is back in its event loop: the command
    // that wrote is done by then.
    if (QCoreApplication::instance()) {
        if (!m_ticker)
            m_ticker = std::make_unique<QObject>();
        QTimer::singleShot(0, m_ticker.get(), [this] { commit(); });
    }
    return true;
}

void Database::wrote()
{
    if (!m_inTransaction)
        return;
    ++m_writes;
    if (m_writes >= kMaxWrites || m_since.elapsed() >= kMaxMilliseconds)
        commit();
}

bool Database::commit()
{
    if (!m_db || !m_inTransaction)
        return true;
    if (!exec("COMMIT")) {
        // A commit only fails when the disk refuses; keep the transaction so
        // that a later commit (or the close) can still write it.
        return false;
    }
    m_inTransaction = false;
    m_writes = 0;
    return true;
}

void Database::commitAll()
{
    const auto all = openDatabases();
    for (Database *db : all)
        db->commit();
}

void Database::settle(const QString &file)
{
    if (!QFile::exists(file + QStringLiteral("-wal")))
        return;
    // Opening and closing the last connection folds the log into the file.
    Database db;
    if (db.open(file, false))
        db.close();
}

} // namespace qor::sqlite
