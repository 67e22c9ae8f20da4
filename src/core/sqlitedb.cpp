#include "core/sqlitedb.h"
#include "core/sqlitelib.h"

#include "core/storeunit.h"

#include "platform/faults.h"
#include "platform/foutmeldingen.h"
#include "platform/sidebyside.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cerrno>
#include <cstring>
#include <map>
#include <atomic>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qor::sqlite {

namespace {

// SQLite's failure in the words of the table of failures (SQLite's own text
// goes to the log); a connection that could not even be made ran out of memory.
QString opslagfout(sqlite3 *db, const QString &file, const char *tekst = nullptr)
{
    if (!db)
        return foutmelding::opslag(SQLITE_NOMEM, file, QString()).tekst();
    return foutmelding::opslag(sqlite3_extended_errcode(db), file, QString::fromUtf8(tekst ? tekst : sqlite3_errmsg(db)))
        .tekst();
}

// Inside a batch a transaction is committed after this many writes, which
// keeps the write-ahead log small during long bulk work.
constexpr int kMaxWrites = 4000;

} // namespace

// The batches of one group of threads: the process's own, or those of a
// thread that works apart on stores of its own (StoreBatchScope).
struct BatchScope {
    int depth = 0;
    // Why the open batch can no longer be committed whole (empty while it can).
    QString failure;
};

namespace {

BatchScope g_processScope;
thread_local BatchScope *t_scope = nullptr;

// The scope of the calling thread's batches.
BatchScope &currentScope()
{
    return t_scope ? *t_scope : g_processScope;
}

// Guards every scope's failure while commitAll() commits connections side by
// side.
std::mutex g_batchFailureSlot;
// Write transactions committed (commits may run side by side).
std::atomic<quint64> g_committedWrites{0};
// Guards the registries below: threads that work apart open and close their
// own connections.
std::mutex g_registry;

// The registries live as long as the process: a database that is still open
// when static objects are destroyed at exit unregisters from them, whatever
// the order of destruction.
QSet<Database *> &openDatabases()
{
    static auto *set = new QSet<Database *>;
    return *set;
}

// Open connections by file; std::map keeps its nodes in place.
std::map<QString, std::vector<Database *>> &connectionsByFile()
{
    static auto *map = new std::map<QString, std::vector<Database *>>;
    return *map;
}

// The connections being closed aside (Database::setClosedAside), each on a
// thread of its own. Waited for by waitForClosing() and at the program's end.
struct Closing {
    std::mutex slot;
    std::condition_variable done;
    int pending = 0;
    ~Closing() { wait(); }
    void add(sqlite3 *db)
    {
        {
            const std::lock_guard<std::mutex> l(slot);
            ++pending;
        }
        auto close = [this, db] {
            // Folded without holding the file against a connection that opens
            // it meanwhile (the next race of the championship): closing would
            // hold it until the log is folded whole.
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            sqlite3_close_v2(db);
            // Told under the lock: once a waiter sees none pending, nothing
            // here touches this object any more.
            const std::lock_guard<std::mutex> l(slot);
            --pending;
            done.notify_all();
        };
        try {
            std::thread(close).detach();
        } catch (const std::system_error &) {
            close();   // no thread to be had: closed here
        }
    }
    void wait()
    {
        std::unique_lock<std::mutex> l(slot);
        done.wait(l, [this] { return pending == 0; });
    }
};
Closing &closing()
{
    static Closing c;
    return c;
}

// The registry's name of `file`: one file has one name however it is reached.
QString registryKey(const QString &file)
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    return canonical.isEmpty() ? file : canonical;
}

// A file's bytes told apart by their number and a hash of them: a file held
// whole whose bytes are those of a file found sound is not checked again
// (Database::knownSound()).
struct Image {
    quint64 size = 0;
    size_t hash = 0;
    bool operator==(const Image &) const = default;
};

Image imageOf(const unsigned char *bytes, qint64 size)
{
    // Any fixed seed: the hashes are only compared within one run.
    return {quint64(size), qHashBits(bytes, size_t(size), 0x5eed)};
}

// The bytes of each file held whole that this program found sound, or wrote
// from a file found sound, by registry name; guarded by g_registry.
std::map<QString, Image> &soundImages()
{
    static auto *map = new std::map<QString, Image>;
    return *map;
}

// Where a whole write of `file` is made before it is renamed over the file.
QString wholeWriteOf(const QString &file)
{
    return file + QStringLiteral("-whole");
}

QString errnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Writes `size` bytes as the new content of `file`: beside it, synced, then
// renamed over it and the rename synced with the folder. Empty when done,
// else why not (the file is then as it was). Not the program's safe save
// (platform/safefile): the file beside has a name of its own, so that what
// an interrupted write left is found and removed (see open()), its bytes
// count as a store's writes for the test seam, and the rename is synced.
QString replaceWhole(const QString &file, const unsigned char *bytes, qint64 size)
{
    const QByteArray path = QFile::encodeName(file);
    const QByteArray beside = QFile::encodeName(wholeWriteOf(file));
    struct stat st {};
    const mode_t mode = ::stat(path.constData(), &st) == 0 ? (st.st_mode & 0777) : 0644;
    const int fd = ::open(beside.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return errnoText(errno);
    QString why;
    const qint64 allowed = faults::allowed(faults::Writer::Store, size);
    qint64 done = 0;
    while (done < allowed) {
        const ssize_t n = ::write(fd, bytes + done, size_t(std::min<qint64>(allowed - done, qint64(1) << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            why = errnoText(n < 0 ? errno : ENOSPC);
            break;
        }
        done += n;
    }
    if (why.isEmpty() && done < size)
        why = faults::deviceFullText();
    if (why.isEmpty() && ::fdatasync(fd) != 0)
        why = errnoText(errno);
    if (::close(fd) != 0 && why.isEmpty())
        why = errnoText(errno);
    if (why.isEmpty() && ::rename(beside.constData(), path.constData()) != 0)
        why = errnoText(errno);
    if (!why.isEmpty()) {
        ::unlink(beside.constData());
        return why;
    }
    // The rename itself survives a power cut once the folder is synced.
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        if (::fsync(dir) != 0)
            why = errnoText(errno);
        ::close(dir);
    }
    return why;
}

// The open connections of `scope`, in the registry's order.
std::vector<Database *> connectionsOf(const BatchScope *scope)
{
    std::vector<Database *> of;
    const std::lock_guard<std::mutex> lock(g_registry);
    for (Database *db : std::as_const(openDatabases()))
        if (db->scope() == scope)
            of.push_back(db);
    return of;
}

} // namespace

Database::Database() = default;

Database::~Database()
{
    // The owner closes first and reports; what is left here was never asked for.
    (void)close();
}

bool Database::open(const QString &file, bool create, int pageSize, Holding holding, bool synced)
{
    if (!close())
        return false;
    m_error.clear();
    const QString key = registryKey(file);
    releaseWholeHolders(key);
    if (!create && QFile::exists(file)) {
        bool alone = false;
        {
            const std::lock_guard<std::mutex> lock(g_registry);
            alone = connectionsByFile().count(key) == 0;
        }
        if (alone) {
            // A unit of several stores that a killed run left under way is
            // put back before anything reads the file.
            (void)StoreUnit::recover(file);
            // What a whole write left when it was interrupted is not the file.
            if (QFile::exists(wholeWriteOf(file)))
                QFile::remove(wholeWriteOf(file));
            if (holding == Holding::Whole) {
                settle(file);
                if (!QFile::exists(file + QStringLiteral("-wal")))
                    return openWhole(file);
            }
        }
    }
    const int flags = create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE;
    if (!openConnection(QFile::encodeName(file), flags))
        return false;
    m_file = file;
    sqlite3_busy_timeout(m_db, 5000);
    // The page size of a new file is fixed by its first write, which the
    // switch to the write-ahead log below already makes.
    if (create && pageSize > 0 && !exec("PRAGMA page_size=" + QByteArray::number(pageSize)))
        return closeFailed();
    // The write-ahead log keeps the data file consistent at every moment; a
    // full sync at each commit keeps every committed write across a power cut.
    // A new file's switch to the log is its first write: a file that need not
    // survive a crash makes it unsynced too.
    exec(synced ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
    exec("PRAGMA journal_mode=WAL");
    return ready();
}

bool Database::ready()
{
    // A race store of 100,000 pigeons with a dozen indexes is some 40 MB;
    // keeping its hot pages in memory makes walks and look-ups several times
    // faster than SQLite's small default cache.
    exec("PRAGMA cache_size=-32768");
    exec("PRAGMA mmap_size=268435456");
    // Check that this really is a database (a damaged or foreign file fails here).
    if (!exec("SELECT count(*) FROM sqlite_master"))
        return closeFailed();
    m_scope = &currentScope();
    const std::lock_guard<std::mutex> lock(g_registry);
    openDatabases().insert(this);
    m_peers = &connectionsByFile()[registryKey(m_file)];
    m_peers->push_back(this);
    return true;
}

QStringList checkFindings(sqlite3_stmt *check)
{
    QStringList bevindingen;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const QString regel = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
        if (regel != QLatin1String("ok"))
            bevindingen << regel;
    }
    if (rc != SQLITE_DONE)
        bevindingen << QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_reset(check);
    return bevindingen;
}

void prepareLibrary()
{
    // SQLite keeps memory statistics under one process-wide lock taken on
    // every allocation; nothing here reads them, and the results run and the
    // championship count write from several threads at once. This must be
    // set before SQLite starts, which the first connection does.
    static const bool memoryStatsOff = [] {
        return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    }();
    Q_UNUSED(memoryStatsOff)
}

bool Database::openConnection(const QByteArray &name, int flags)
{
    prepareLibrary();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        m_error = opslagfout(db, QString::fromUtf8(name));
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    return true;
}

bool Database::closeFailed()
{
    // Nothing was written before the opening checks: there is nothing to
    // commit, and the reason stays.
    const QString why = m_error;
    (void)close();
    m_error = why;
    return false;
}

bool Database::openWhole(const QString &file)
{
    if (!openConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return false;
    m_file = file;
    m_whole = true;
    // Every commit is noted, whatever made it (a batch, a single write, a
    // change of the file's fields): the file is written after each.
    sqlite3_commit_hook(
        m_db,
        [](void *self) {
            static_cast<Database *>(self)->m_wholeChanged = true;
            return 0;
        },
        this);
    if (!loadWhole())
        return closeFailed();
    // A statement that fails is undone in memory; nothing here waits for a disk.
    exec("PRAGMA journal_mode=MEMORY");
    if (!ready())
        return false;
    // A page that is not in the cache is copied from the image in memory, so
    // a cache as large as a store on disk has would only keep a second copy
    // of the file: enough for the pages one statement works on.
    exec("PRAGMA cache_size=-2048");
    return true;
}

bool Database::loadWhole()
{
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = foutmelding::bestand(foutmelding::Bestandsactie::Lezen, f).tekst();
        return false;
    }
    const qint64 size = f.size();
    // Room to grow: a race adds records, and a buffer that is full is moved
    // whole into one twice its size.
    const qint64 room = size + size / 8 + (1 << 20);
    auto *bytes = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(room)));
    if (!bytes) {
        m_error = foutmelding::opslag(SQLITE_NOMEM, m_file, QString()).tekst();
        return false;
    }
    qint64 done = 0;
    while (done < size) {
        const qint64 n = f.read(reinterpret_cast<char *>(bytes) + done, size - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (done != size) {
        m_error = foutmelding::bestand(foutmelding::Bestandsactie::Lezen, f).tekst();
        sqlite3_free(bytes);
        return false;
    }
    // Known again when this program found these very bytes sound.
    const Image image = imageOf(bytes, size);
    m_imageSize = image.size;
    m_imageHash = image.hash;
    {
        const QString key = registryKey(m_file);
        const std::lock_guard<std::mutex> lock(g_registry);
        const auto it = soundImages().find(key);
        m_sound = it != soundImages().end() && it->second == image;
    }
    // A file last written through the log says so in its header; in memory
    // it is kept with a journal of its own (written that way, the header is
    // the one a whole write gives anyway).
    if (size >= 20 && bytes[18] == 2 && bytes[19] == 2)
        bytes[18] = bytes[19] = 1;
    // SQLite owns the bytes from here, also when it refuses them.
    if (sqlite3_deserialize(m_db, "main", bytes, size, room,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
        != SQLITE_OK) {
        m_error = sqliteError();
        return false;
    }
    m_wholeChanged = false;
    return true;
}

bool Database::writeWhole()
{
    if (!m_wholeChanged)
        return true;
    QString why;
    if (m_wholeShut) {
        why = QStringLiteral("the file is open elsewhere in the program");
    } else {
        sqlite3_int64 size = 0;
        unsigned char *bytes = sqlite3_serialize(m_db, "main", &size, SQLITE_SERIALIZE_NOCOPY);
        unsigned char *copy = nullptr;
        if (!bytes)
            bytes = copy = sqlite3_serialize(m_db, "main", &size, 0);
        why = bytes ? replaceWhole(m_file, bytes, size) : QStringLiteral("out of memory");
        if (why.isEmpty()) {
            const Image image = imageOf(bytes, size);
            m_imageSize = image.size;
            m_imageHash = image.hash;
        }
        sqlite3_free(copy);
    }
    if (why.isEmpty()) {
        m_wholeChanged = false;
        // Written from a file found sound by SQLite's own writes: sound too.
        if (m_sound)
            noteSoundImage();
        return true;
    }
    // What was committed in memory but never reached the file is dropped, as
    // a failed commit drops it: memory holds the file again.
    // When the file cannot be read again either, nothing more is written.
    if (!loadWhole())
        m_wholeShut = true;
    m_error = why;
    return false;
}

void Database::setSound()
{
    if (!m_whole || !m_db)
        return;
    m_sound = true;
    // Memory holds what was last read or written: those bytes are sound.
    if (!m_inTransaction && !m_wholeChanged && sqlite3_get_autocommit(m_db))
        noteSoundImage();
}

void Database::noteSoundImage()
{
    const QString key = registryKey(m_file);
    const std::lock_guard<std::mutex> lock(g_registry);
    soundImages()[key] = Image{m_imageSize, m_imageHash};
}

void Database::releaseWholeHolders(const QString &key)
{
    std::vector<Database *> holders;
    {
        const std::lock_guard<std::mutex> lock(g_registry);
        const auto it = connectionsByFile().find(key);
        if (it == connectionsByFile().end())
            return;
        for (Database *db : it->second)
            if (db->m_whole && !db->m_wholeShut)
                holders.push_back(db);
    }
    // Its commit writes the file the new connection opens; a failed one is
    // reported by the holder's batch.
    for (Database *db : holders) {
        (void)db->commit();
        db->m_wholeShut = true;
    }
}

QStringList Database::companions(const QString &file)
{
    return QStringList{file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), file + QStringLiteral("-journal"),
                       wholeWriteOf(file)}
           + StoreUnit::journalFiles(file);
}

bool Database::isCompanion(const QString &fileName)
{
    for (const char *end : {"-wal", "-shm", "-journal", "-whole", "-eenheid", "-eenheid.db", "-eenheid.lijst"})
        if (fileName.endsWith(QLatin1String(end), Qt::CaseInsensitive))
            return true;
    return false;
}

bool Database::close()
{
    if (!m_db)
        return true;
    const bool ok = commit() && (!m_whole || writeWhole());
    const QString why = m_error;
    std::unique_lock<std::mutex> lock(g_registry);
    openDatabases().remove(this);
    if (m_peers) {
        m_peers->erase(std::remove(m_peers->begin(), m_peers->end(), this), m_peers->end());
        if (m_peers->empty()) {
            auto &map = connectionsByFile();
            for (auto it = map.begin(); it != map.end(); ++it) {
                if (&it->second == m_peers) {
                    map.erase(it);
                    break;
                }
            }
        }
        m_peers = nullptr;
    }
    lock.unlock();
    for (sqlite3_stmt *st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
    if (m_closedAside)
        closing().add(m_db);
    else
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_inTransaction = false;
    m_writes = 0;
    m_whole = m_wholeChanged = m_wholeShut = m_sound = false;
    if (!ok)
        m_error = why;
    return ok;
}

QString Database::sqliteError() const
{
    return m_db ? opslagfout(m_db, m_file) : QStringLiteral("not open");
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
        m_error = opslagfout(m_db, m_file, msg);
        sqlite3_free(msg);
        return false;
    }
    // Held whole, what was committed is written before this returns.
    if (m_whole && sqlite3_get_autocommit(m_db))
        return writeWhole();
    return true;
}

bool Database::syncPeers()
{
    if (!hasPeers())
        return true;
    bool ok = true;
    std::vector<Database *> peers;
    {
        const std::lock_guard<std::mutex> lock(g_registry);
        peers = *m_peers;
    }
    for (Database *peer : peers) {
        if (peer != this && !peer->commit()) {
            m_error = peer->error();
            ok = false;
        }
    }
    return ok;
}

bool Database::beginWrite()
{
    if (!m_db)
        return false;
    if (m_inTransaction)
        return true;
    if (m_whole && m_wholeShut) {
        m_error = QStringLiteral("%1: the file is open elsewhere in the program").arg(m_file);
        return false;
    }
    // A peer's open transaction would block ours; a peer whose writes cannot
    // be committed makes this write fail too (the disk refuses either way).
    if (!syncPeers())
        return false;
    if (!exec("BEGIN IMMEDIATE"))
        return false;
    m_inTransaction = true;
    m_writes = 0;
    return true;
}

bool Database::wrote()
{
    if (!m_inTransaction)
        return true;
    ++m_writes;
    if (m_scope->depth == 0 || (m_writes >= kMaxWrites && !m_wholeBatch))
        return commit();
    return true;
}

bool Database::commit()
{
    if (!m_db || !m_inTransaction)
        return true;
    if (m_beforeCommit)
        m_beforeCommit();
    QString refused;
    if ((m_commitGuard && !m_commitGuard(refused)) || !exec("COMMIT")) {
        if (!refused.isEmpty())
            m_error = refused;
        // A commit only fails when the disk refuses. The writes are dropped
        // rather than kept for a later commit: the caller reports them as not
        // done, so they must not appear afterwards either.
        const QString why = QStringLiteral("%1: %2").arg(m_file, m_error);
        rollback();
        m_error = why;
        const std::lock_guard<std::mutex> slot(g_batchFailureSlot);
        if (m_scope->depth > 0 && m_scope->failure.isEmpty())
            m_scope->failure = why;
        return false;
    }
    m_inTransaction = false;
    m_writes = 0;
    ++g_committedWrites;
    return true;
}

quint64 Database::committedWrites()
{
    return g_committedWrites.load();
}

void Database::rollback()
{
    if (!m_db || !m_inTransaction)
        return;
    // SQLite may have rolled back itself after an I/O error.
    if (!sqlite3_get_autocommit(m_db))
        exec("ROLLBACK");
    m_inTransaction = false;
    m_writes = 0;
    if (m_afterRollback)
        m_afterRollback();
}

bool Database::commitAll(QString *error)
{
    BatchScope &scope = currentScope();
    // A commit mostly waits for its own file (its log written and synced):
    // the connections with writes are committed side by side, one thread
    // each, and their outcomes taken in the same order as one after the other.
    std::vector<Database *> open;
    for (Database *db : connectionsOf(&scope))
        if (db->m_db && db->m_inTransaction)
            open.push_back(db);
    if (open.empty())
        return true;
    std::vector<char> committed(open.size());
    const QString failureBefore = scope.failure;
    sideBySide(int(open.size()), [&](int i) { committed[size_t(i)] = open[size_t(i)]->commit(); });
    // The batch's failure, and the one reported, is the first in that order.
    scope.failure = failureBefore;
    bool ok = true;
    for (size_t i = 0; i < open.size(); ++i) {
        if (committed[i])
            continue;
        if (scope.depth > 0 && scope.failure.isEmpty())
            scope.failure = open[i]->error();
        if (ok && error)
            *error = open[i]->error();
        ok = false;
    }
    return ok;
}

void Database::rollbackAll()
{
    for (Database *db : connectionsOf(&currentScope()))
        db->rollback();
}

void Database::waitForClosing()
{
    closing().wait();
}

void Database::settle(const QString &file)
{
    if (!QFile::exists(file + QStringLiteral("-wal")))
        return;
    // A connection closed aside may be folding this very log.
    waitForClosing();
    if (!QFile::exists(file + QStringLiteral("-wal")))
        return;
    // A checkpoint folds the log into the file; closing the last connection
    // removes the log.
    Database db;
    if (db.open(file, false)) {
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        (void)db.close();   // nothing written: there is nothing to commit
    }
}

bool Database::committedBytes(const QString &file, QByteArray &bytes, QString *error)
{
    sqlite3 *db = nullptr;
    const auto fout = [&](const QString &why) {
        if (error)
            *error = why;
        sqlite3_close(db);
        return false;
    };
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        return fout(opslagfout(db, file));
    sqlite3_busy_timeout(db, 5000);
    // One read transaction: the pages are those of one commit.
    if (sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fout(opslagfout(db, file));
    sqlite3_int64 size = 0;
    unsigned char *data = sqlite3_serialize(db, "main", &size, 0);
    if (!data)
        return fout(opslagfout(db, file));
    bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    sqlite3_free(data);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // A copy of a database in the write-ahead log is marked so in its
    // header; as a file of its own it is an ordinary database.
    if (bytes.size() >= 20 && bytes.at(18) == 2 && bytes.at(19) == 2) {
        bytes[18] = 1;
        bytes[19] = 1;
    }
    return true;
}

QString Database::replaceFile(const QString &file, const QByteArray &bytes)
{
    return replaceWhole(file, reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
}

bool Database::restoreOpenFile(const QString &file, const QString &from, QString *error)
{
    std::vector<Database *> peers;
    {
        const std::lock_guard<std::mutex> lock(g_registry);
        const auto it = connectionsByFile().find(registryKey(file));
        if (it != connectionsByFile().end())
            peers = it->second;
    }
    std::erase_if(peers, [](Database *db) { return !db->m_db; });
    if (peers.empty()) {
        if (error)
            *error = file + QStringLiteral(": not open");
        return false;
    }
    for (Database *db : peers)
        db->rollback();
    if (!peers.front()->restoreFrom(from)) {
        if (error)
            *error = peers.front()->error();
        return false;
    }
    for (Database *db : peers)
        if (db->m_afterRollback)
            db->m_afterRollback();   // what the owner keeps beside the records is read again
    return true;
}

bool Database::restoreFrom(const QString &from)
{
    rollback();
    sqlite3 *src = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        m_error = opslagfout(src, from);
        sqlite3_close(src);
        return false;
    }
    sqlite3_backup *b = sqlite3_backup_init(m_db, "main", src, "main");
    int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(m_db);
    if (b)
        rc = rc == SQLITE_DONE ? sqlite3_backup_finish(b) : (sqlite3_backup_finish(b), rc);
    sqlite3_close(src);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        m_error = sqliteError();
        return false;
    }
    if (m_whole) {
        // Pages copied from another file, unchecked: no longer known sound.
        m_sound = false;
        m_wholeChanged = true;
        if (!writeWhole())
            return false;
    }
    return true;
}

bool Database::stepWrite(sqlite3_stmt *st, QString &error)
{
    if (!st) {
        error = m_error;   // the statement could not be prepared
        return false;
    }
    if (!beginWrite()) {
        error = m_error;
        sqlite3_reset(st);
        return false;
    }
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        error = sqliteError();
    else
        m_lastInsertId = sqlite3_last_insert_rowid(m_db);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        return false;
    if (!wrote()) {
        error = m_error;
        return false;
    }
    return true;
}

} // namespace qor::sqlite

namespace qor {

StoreBatch::StoreBatch()
{
    ++sqlite::currentScope().depth;
}

StoreBatch::~StoreBatch()
{
    if (m_ended)
        return;
    // Dropped without commit(): an error or an early return left the work
    // half done.
    sqlite::BatchScope &scope = sqlite::currentScope();
    if (--scope.depth == 0) {
        sqlite::Database::rollbackAll();
        scope.failure.clear();
    } else if (scope.failure.isEmpty()) {
        scope.failure = QStringLiteral("an inner part of the work was not completed");
    }
}

bool StoreBatch::commit()
{
    if (m_ended)
        return m_error.isEmpty();
    m_ended = true;
    sqlite::BatchScope &scope = sqlite::currentScope();
    if (--scope.depth > 0) {
        m_error = scope.failure;
        return m_error.isEmpty();
    }
    QString why = scope.failure;
    if (why.isEmpty()) {
        if (!sqlite::Database::commitAll(&why) && why.isEmpty())
            why = QStringLiteral("commit failed");
    } else {
        sqlite::Database::rollbackAll();
    }
    scope.failure.clear();
    m_error = why;
    return why.isEmpty();
}

bool StoreBatch::active()
{
    return sqlite::currentScope().depth > 0;
}

StoreBatchScope::StoreBatchScope()
    : m_scope(std::make_unique<sqlite::BatchScope>()), m_outer(sqlite::t_scope)
{
    sqlite::t_scope = m_scope.get();
}

StoreBatchScope::~StoreBatchScope()
{
    sqlite::t_scope = m_outer;
    // A connection left open past its thread's scope joins the batches of
    // the thread's outer scope (under the registry's lock: other threads read
    // every connection's scope).
    const std::lock_guard<std::mutex> lock(sqlite::g_registry);
    for (sqlite::Database *db : std::as_const(sqlite::openDatabases()))
        if (db->scope() == m_scope.get())
            db->setScope(&sqlite::currentScope());
}

} // namespace qor
