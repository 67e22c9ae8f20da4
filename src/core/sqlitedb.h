#pragma once
// One SQLite connection as the record stores and keyed files use it: prepared
// statements kept for the life of the connection, and every write committed
// before it returns, unless an explicit batch (StoreBatch) is open.
//
// Why batches: a typed row must survive a crash the moment the window shows it
// as stored, so a single write is committed (and synced) at once. Bulk work
// (imports, a results run, renumbering) writes tens of thousands of records in
// one command; one sync per record would make it crawl, so it opens a batch:
// its writes are gathered in one transaction per connection that is committed
// when the batch ends (and every few thousand writes, to keep the log small).
// Reads on the same connection see every write at once; another connection of
// the program to the same file makes the gathered writes commit before it
// reads or writes (syncPeers()). The journal is SQLite's write-ahead log, so
// the data file itself is always consistent, and closing the last connection
// folds the log back into it (the store's file set is complete again).
//
// Work that rewrites most of a file's pages in one batch (a race counted into
// a championship) may hold the file whole instead (Holding::Whole): read into
// memory when opened, and written whole at each commit, beside the file under
// a name of its own, synced and renamed over it. Through the log every page
// would be written twice, into the log and again into the file; and the file
// on disk is at every moment the last commit, whole.

#include <QHash>
#include <QString>
#include <QStringList>

#include "core/storebatch.h"

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qor::sqlite {

struct BatchScope;

class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // How the connection holds its file (see above). A file that another
    // connection of the program has open, or whose log could not be folded
    // back into it, is held on disk all the same. A connection that opens a
    // file held whole makes the holder write what it committed, and from then
    // on the holder's writes fail rather than overwrite the other's.
    enum class Holding { OnDisk, Whole };

    // Opens `file`; with `create` a missing file is made, with pages of
    // `pageSize` bytes when given (a power of two from 512 to 65536; an
    // existing file keeps its own). False on failure (error() says why); the
    // connection is closed then. Only an existing file is held whole.
    // Not `synced`: for a file made afresh for one piece of work and thrown
    // away after it, nothing waits for the disk, its making included.
    bool open(const QString &file, bool create, int pageSize = 0, Holding holding = Holding::OnDisk,
              bool synced = true);
    // Commits what is pending and closes. Harmless when closed. False when
    // the pending writes could not be committed (they are rolled back; error()
    // says why); the connection is closed all the same.
    [[nodiscard]] bool close();
    bool isOpen() const { return m_db != nullptr; }
    QString file() const { return m_file; }
    sqlite3 *handle() const { return m_db; }

    // A statement for `sql`, prepared once and kept; it comes back reset with
    // its bindings cleared. Null on failure (error() says why).
    sqlite3_stmt *prepare(const QByteArray &sql);
    // Runs SQL without results (schema, pragmas). False on failure.
    bool exec(const QByteArray &sql);

    // Call before a write statement: opens the transaction.
    [[nodiscard]] bool beginWrite();
    // Call after a write statement: commits at once outside a batch, and inside
    // one after a few thousand writes. False when the commit failed.
    [[nodiscard]] bool wrote();
    // Inside a batch, gathers every write of this connection into the one
    // commit at the batch's end. For work that rewrites most of a file's
    // pages (a championship race): each intermediate commit would write every
    // page to the log again, and its checkpoint once more into the file.
    void setWholeBatch(bool whole) { m_wholeBatch = whole; }
    // Closes the connection on a thread of its own: closing the last
    // connection folds the log back into the file (every page the work
    // changed written once more, and synced), and work that closes many
    // large files need not wait for that. What was committed is safe in the
    // log already; another connection may open the file meanwhile. Deleting
    // or copying files (settle()) and the program's end wait for it.
    void setClosedAside(bool aside) { m_closedAside = aside; }
    // Held whole, whether the file as read at opening is known to be sound
    // without checking it again: its bytes are those this program found
    // sound (setSound()) or wrote from a file found sound, to the last byte.
    bool knownSound() const { return m_whole && m_sound; }
    // The open file was checked and found sound: held whole, it and what is
    // committed to it from now on are known to be sound while its bytes
    // stay those this program read or wrote.
    void setSound();
    // Waits until every connection closed aside is closed.
    static void waitForClosing();
    // Runs one prepared write statement (committed at once outside a batch)
    // and resets it; false with `error` set when it failed.
    [[nodiscard]] bool stepWrite(sqlite3_stmt *st, QString &error);
    // The row id the last stepWrite() inserted (the commit after it may
    // insert rows of its own).
    qint64 lastInsertId() const { return m_lastInsertId; }
    // Commits the gathering transaction now (no-op when none is open). A
    // failed commit rolls the transaction back, so that nothing is left half
    // written or written later unasked; inside a batch it makes the batch fail.
    [[nodiscard]] bool commit();
    // Drops the gathering transaction (no-op when none is open).
    void rollback();
    // Called after the gathering transaction was rolled back (for values the
    // owner keeps in memory beside the written ones).
    void setAfterRollback(std::function<void()> hook) { m_afterRollback = std::move(hook); }
    // Called inside the transaction right before it is committed (for values
    // that are cheaper to write once per transaction than once per record).
    void setBeforeCommit(std::function<void()> hook) { m_beforeCommit = std::move(hook); }
    // Called inside the transaction right before it is committed, after
    // setBeforeCommit()'s hook, and able to refuse the commit: for a file
    // that stands in for another store, whose writes must reach that store
    // first. A refusal fails the commit as a refused disk write does (the
    // transaction is rolled back); `error` says why.
    void setCommitGuard(std::function<bool(QString &error)> guard) { m_commitGuard = std::move(guard); }

    QString error() const { return m_error; }
    void setError(const QString &text) { m_error = text; }
    // The connection's last SQLite error text.
    QString sqliteError() const;

    // Commits what other connections of this program to the same file have
    // gathered, so that this one reads their writes and can write itself.
    // Cheap when the file has no other connection. False when a peer's commit
    // failed (error() says why; the peer's writes are rolled back).
    [[nodiscard]] bool syncPeers();
    bool hasPeers() const { return m_peers && m_peers->size() > 1; }

    // How many write transactions the program has committed so far: a
    // window that notes it at opening knows at closing whether it stored
    // anything.
    static quint64 committedWrites();

    // Commits the pending writes of every open connection of the program
    // (before another connection or a file copy looks at the files). False
    // when one failed; `error` then names the file and why.
    [[nodiscard]] static bool commitAll(QString *error = nullptr);
    // Rolls back the pending writes of every open connection (a dropped batch).
    static void rollbackAll();
    // Folds a write-ahead log left behind by a crashed run back into `file`.
    static void settle(const QString &file);
    // The files SQLite and a connection make beside `file` (its log, the
    // log's index, a journal, a whole write under way): never data of their
    // own, deleted with the file.
    static QStringList companions(const QString &file);
    static bool isCompanion(const QString &fileName);

    // The committed state of `file` as the bytes of a database file, read
    // beside any connection that is writing it (what another connection
    // has gathered and not committed is not in it). False (`error` says
    // why) when it could not be read.
    [[nodiscard]] static bool committedBytes(const QString &file, QByteArray &bytes, QString *error = nullptr);
    // Writes `bytes` as the new content of `file` beside it, synced, and
    // renames it over the file (the rename synced too). Empty when done,
    // else why not; the file is then as it was. Its bytes count as a
    // store's writes for the test seam.
    static QString replaceFile(const QString &file, const QByteArray &bytes);
    // Replaces the database of `file`, open in this program, by the database
    // file `from` (what committedBytes() read, saved), in one transaction:
    // what the file's connections had pending is dropped first, and their
    // owners read again what they keep beside the records. False (`error`
    // says why) when that failed or the file is not open.
    [[nodiscard]] static bool restoreOpenFile(const QString &file, const QString &from, QString *error = nullptr);

    // The batches this connection's writes belong to: those of the thread
    // that opened it (StoreBatchScope).
    BatchScope *scope() const { return m_scope; }
    void setScope(BatchScope *scope) { m_scope = scope; }

private:
    // The settings every connection gets, the check that the file is a
    // database and the connection's place in the registry; false (and
    // closed) when the check fails.
    bool ready();
    // Connects to `name` (a file, or ":memory:") with SQLite's `flags`;
    // false (error() says why) when it could not.
    bool openConnection(const QByteArray &name, int flags);
    // Closes a connection that failed its opening checks, keeping error();
    // always false.
    bool closeFailed();
    bool openWhole(const QString &file);
    bool loadWhole();
    [[nodiscard]] bool writeWhole();
    // Notes the bytes last read or written as those of this file found sound.
    void noteSoundImage();
    static void releaseWholeHolders(const QString &key);
    // Replaces this connection's database by the database file `from`.
    bool restoreFrom(const QString &from);

    sqlite3 *m_db = nullptr;
    QString m_file;
    QString m_error;
    QHash<QByteArray, sqlite3_stmt *> m_statements;
    bool m_inTransaction = false;
    int m_writes = 0;
    bool m_wholeBatch = false;
    qint64 m_lastInsertId = 0;
    std::function<void()> m_beforeCommit;
    std::function<void()> m_afterRollback;
    std::function<bool(QString &)> m_commitGuard;
    std::vector<Database *> *m_peers = nullptr;   // every open connection to this file
    BatchScope *m_scope = nullptr;
    bool m_closedAside = false;
    bool m_whole = false;          // held whole in memory
    bool m_wholeChanged = false;   // a commit since the file was last written
    bool m_wholeShut = false;      // another connection opened the file: no more writes
    bool m_sound = false;          // held whole, found sound (see knownSound())
    quint64 m_imageSize = 0;       // held whole, the file's bytes as last read or written:
    size_t m_imageHash = 0;        // their number and their hash
};

} // namespace qor::sqlite
