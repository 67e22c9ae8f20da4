/*
 * Makes writes fail as on a full disk once a set number of bytes is used up. failAfter() sets the
 * budget of one kind of writer and allowed() draws on it; FileWriter asks it for files, and a
 * layer registered as an SQLite VFS asks it for stores. SQLite picks the VFS when a database is
 * opened, so routeStoresThroughSeam() must run before a store that is to be covered.
 */
#include "platform/faults.h"

#include <QSaveFile>

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <mutex>

namespace qor::faults {

namespace {

// Bytes each kind may still write; -1 while it is not failing. Atomic: the
// results run and the race file reader write stores from more than one
// thread.
std::array<std::atomic<qint64>, 3> g_budget{-1, -1, -1};

} // namespace

void failAfter(Writer kind, qint64 bytes)
{
    // A negative count becomes 0, since a negative budget means "not failing"; with 0 the next
    // write of any bytes is refused.
    g_budget[size_t(kind)] = qMax<qint64>(0, bytes);
}

void clear()
{
    for (std::atomic<qint64> &left : g_budget)
        left = -1;
}

qint64 allowed(Writer kind, qint64 bytes)
{
    std::atomic<qint64> &left = g_budget[size_t(kind)];
    qint64 was = left.load();
    qint64 n = 0;
    // With 10 bytes left, a request for 8 gets 8 and the next for 5 gets 2; after that the answer
    // is 0. When another thread changed the budget in between, the exchange fails and loads the
    // new value into `was`, and the share is worked out again, so no byte is granted twice.
    do {
        if (was < 0)
            return bytes;
        n = qMin(was, bytes);
    } while (!left.compare_exchange_weak(was, was - n));
    return n;
}

QString deviceFullText()
{
    return QStringLiteral("No space left on device");
}

FileWriter::FileWriter(QIODevice &inner)
    : m_inner(inner)
{
}

// Opens just this wrapper. The inner device is not owned: the caller opens it and keeps it alive.
bool FileWriter::open(OpenMode mode)
{
    m_failed = false;
    return QIODevice::open(mode);
}

qint64 FileWriter::writeData(const char *data, qint64 len)
{
    // The part that still fits is really written, as on a disk that fills up halfway: with 3 bytes
    // left and 8 asked, 3 reach the inner device and the caller gets -1.
    const qint64 n = allowed(Writer::File, len);
    const qint64 written = n > 0 ? m_inner.write(data, n) : 0;
    if (written >= 0 && n == len)
        return written;
    setErrorString(written < 0 ? m_inner.errorString() : deviceFullText());
    m_failed = true;
    // After cancelWriting() a QSaveFile refuses to commit, so the half-written text does not
    // replace the existing file.
    if (auto *save = qobject_cast<QSaveFile *>(&m_inner))
        save->cancelWriting();
    return -1;
}

// A layer between SQLite and the operating system's files: every call goes
// through to the real layer, except that a write the budget refuses fails as
// on a full disk.
namespace {

// `base` must stay the first member: SQLite knows the file by a pointer to it, which realOf()
// casts back to the whole struct.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_vfs *g_real = nullptr;

sqlite3_file *realOf(sqlite3_file *f)
{
    return reinterpret_cast<ShimFile *>(f)->real;
}

int shimClose(sqlite3_file *f)
{
    return realOf(f)->pMethods->xClose(realOf(f));
}
int shimRead(sqlite3_file *f, void *buf, int amt, sqlite3_int64 off)
{
    return realOf(f)->pMethods->xRead(realOf(f), buf, amt, off);
}
int shimWrite(sqlite3_file *f, const void *buf, int amt, sqlite3_int64 off)
{
    // A write that does not fit is refused whole, yet uses up what was left: 4096 bytes against a
    // budget of 1000 write nothing and leave 0.
    if (allowed(Writer::Store, amt) < amt)
        return SQLITE_FULL;
    return realOf(f)->pMethods->xWrite(realOf(f), buf, amt, off);
}
int shimTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int shimSync(sqlite3_file *f, int flags)
{
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int shimFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int shimLock(sqlite3_file *f, int lock)
{
    return realOf(f)->pMethods->xLock(realOf(f), lock);
}
int shimUnlock(sqlite3_file *f, int lock)
{
    return realOf(f)->pMethods->xUnlock(realOf(f), lock);
}
int shimCheckReservedLock(sqlite3_file *f, int *out)
{
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int shimFileControl(sqlite3_file *f, int op, void *arg)
{
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int shimSectorSize(sqlite3_file *f)
{
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int shimDeviceCharacteristics(sqlite3_file *f)
{
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int shimShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **out)
{
    // kShimMethods claims version 3, so SQLite may call this whatever the real layer offers.
    // Method tables below version 2 have no shared-memory entries, so the version is tested before
    // the pointer is used.
    if (realOf(f)->pMethods->iVersion < 2)
        return SQLITE_IOERR_SHMMAP;
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int shimShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    if (realOf(f)->pMethods->iVersion < 2)
        return SQLITE_IOERR_SHMLOCK;
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file *f)
{
    if (realOf(f)->pMethods->iVersion >= 2)
        realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int shimShmUnmap(sqlite3_file *f, int deleteFlag)
{
    if (realOf(f)->pMethods->iVersion < 2)
        return SQLITE_OK;
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int shimFetch(sqlite3_file *f, sqlite3_int64 off, int amt, void **out)
{
    if (realOf(f)->pMethods->iVersion < 3) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return realOf(f)->pMethods->xFetch(realOf(f), off, amt, out);
}
int shimUnfetch(sqlite3_file *f, sqlite3_int64 off, void *p)
{
    if (realOf(f)->pMethods->iVersion < 3)
        return SQLITE_OK;
    return realOf(f)->pMethods->xUnfetch(realOf(f), off, p);
}

const sqlite3_io_methods kShimMethods = {
    3, shimClose, shimRead, shimWrite, shimTruncate, shimSync, shimFileSize, shimLock, shimUnlock,
    shimCheckReservedLock, shimFileControl, shimSectorSize, shimDeviceCharacteristics, shimShmMap,
    shimShmLock, shimShmBarrier, shimShmUnmap, shimFetch, shimUnfetch,
};

int shimOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *shim = reinterpret_cast<ShimFile *>(f);
    // The real layer's file lies directly behind the ShimFile, in the same block that SQLite
    // allocated.
    shim->real = reinterpret_cast<sqlite3_file *>(shim + 1);
    shim->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. The shim therefore
    // sets its own methods exactly when the real file has some, so that file gets closed too.
    if (shim->real->pMethods)
        shim->base.pMethods = &kShimMethods;
    return rc;
}

int shimDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    // Here and in the calls below g_real replaces the VFS received, because the real functions
    // expect their own object.
    return g_real->xDelete(g_real, name, syncDir);
}
int shimAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return g_real->xAccess(g_real, name, flags, out);
}
int shimFullPathname(sqlite3_vfs *, const char *name, int n, char *out)
{
    return g_real->xFullPathname(g_real, name, n, out);
}
void *shimDlOpen(sqlite3_vfs *, const char *name)
{
    return g_real->xDlOpen(g_real, name);
}
void shimDlError(sqlite3_vfs *, int n, char *msg)
{
    g_real->xDlError(g_real, n, msg);
}
void (*shimDlSym(sqlite3_vfs *, void *h, const char *sym))(void)
{
    return g_real->xDlSym(g_real, h, sym);
}
void shimDlClose(sqlite3_vfs *, void *h)
{
    g_real->xDlClose(g_real, h);
}
int shimRandomness(sqlite3_vfs *, int n, char *out)
{
    return g_real->xRandomness(g_real, n, out);
}
int shimSleep(sqlite3_vfs *, int micro)
{
    return g_real->xSleep(g_real, micro);
}
int shimCurrentTime(sqlite3_vfs *, double *out)
{
    return g_real->xCurrentTime(g_real, out);
}
int shimGetLastError(sqlite3_vfs *, int n, char *out)
{
    return g_real->xGetLastError(g_real, n, out);
}
int shimCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    return g_real->xCurrentTimeInt64(g_real, out);
}

// Static, because SQLite keeps the pointer after registration.
sqlite3_vfs g_shim;

} // namespace

void routeStoresThroughSeam()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Must come before the registration below: afterwards the default VFS is the shim, which
        // would then call itself.
        g_real = sqlite3_vfs_find(nullptr);
        if (!g_real)
            return;
        g_shim = sqlite3_vfs{};
        g_shim.iVersion = 2;
        // Room for both files: a ShimFile of 16 bytes and a real file of 120 make SQLite allocate
        // 136.
        g_shim.szOsFile = int(sizeof(ShimFile)) + g_real->szOsFile;
        g_shim.mxPathname = g_real->mxPathname;
        g_shim.zName = "qor-faults";
        g_shim.xOpen = shimOpen;
        g_shim.xDelete = shimDelete;
        g_shim.xAccess = shimAccess;
        g_shim.xFullPathname = shimFullPathname;
        g_shim.xDlOpen = shimDlOpen;
        g_shim.xDlError = shimDlError;
        g_shim.xDlSym = shimDlSym;
        g_shim.xDlClose = shimDlClose;
        g_shim.xRandomness = shimRandomness;
        g_shim.xSleep = shimSleep;
        g_shim.xCurrentTime = shimCurrentTime;
        g_shim.xGetLastError = shimGetLastError;
        g_shim.xCurrentTimeInt64 = shimCurrentTimeInt64;
        // The 1 makes this the default VFS, used by each later open that names no other.
        sqlite3_vfs_register(&g_shim, 1);
    });
}

} // namespace qor::faults
