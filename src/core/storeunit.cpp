#include "core/storeunit.h"

#include "core/recordstore.h"
#include "core/sqlitedb.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <mutex>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace qor {

namespace {

QString kopieVan(const QString &file)
{
    return file + QStringLiteral("-eenheid.db");
}
QString merkVan(const QString &file)
{
    return file + QStringLiteral("-eenheid");
}
QString lijstBij(const QString &file)
{
    return file + QStringLiteral("-eenheid.lijst");
}

std::mutex g_slot;
std::function<void(const char *)> &testHook()
{
    static std::function<void(const char *)> hook;
    return hook;
}
QStringList &recovered()
{
    static QStringList list;
    return list;
}

void stap(const char *naam)
{
    if (testHook())
        testHook()(naam);
}

// Removes `file` and syncs its folder, so that the removal outlasts a power
// cut (removing the list is the moment a unit is done).
bool verwijder(const QString &file)
{
    if (QFile::exists(file) && !QFile::remove(file))
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

QStringList leesLijst(const QString &lijst)
{
    QFile f(lijst);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    for (const QByteArray &r : f.readAll().split('\n'))
        if (!r.trimmed().isEmpty())
            files << QFile::decodeName(r.trimmed());
    return files;
}

// The SQLite file of a store's set, as the store opens it.
QString dataFileOf(const RecordStore &s)
{
    return paths::existingNoCase(s.fileName() + QStringLiteral(".ISD"));
}

} // namespace

StoreUnit::StoreUnit(const QList<RecordStore *> &stores)
    : m_stores(stores)
{
}

StoreUnit::~StoreUnit()
{
    if (m_begun && !m_done)
        (void)putBack();
}

QStringList StoreUnit::journalFiles(const QString &dataFile)
{
    return {merkVan(dataFile), kopieVan(dataFile), lijstBij(dataFile)};
}

void StoreUnit::setTestHook(std::function<void(const char *)> hook)
{
    testHook() = std::move(hook);
}

QStringList StoreUnit::takeRecovered()
{
    const std::lock_guard<std::mutex> l(g_slot);
    return std::exchange(recovered(), {});
}

bool StoreUnit::begin()
{
    m_files.clear();
    for (RecordStore *s : std::as_const(m_stores))
        if (s && s->isOpen())
            m_files << dataFileOf(*s);
    if (m_files.isEmpty()) {
        m_begun = m_done = true;
        return true;
    }
    m_list = lijstBij(m_files.first());
    // The committed state of every store, beside it; then the marks; then
    // the list, which makes the unit under way.
    QString why;
    for (const QString &f : std::as_const(m_files)) {
        QByteArray bytes;
        if (!sqlite::Database::committedBytes(f, bytes, &why))
            break;
        if (const QString w = sqlite::Database::replaceFile(kopieVan(f), bytes); !w.isEmpty()) {
            why = kopieVan(f) + QStringLiteral(": ") + w;
            break;
        }
    }
    for (int i = 0; why.isEmpty() && i < m_files.size(); ++i)
        if (const QString w = sqlite::Database::replaceFile(merkVan(m_files.at(i)), QFile::encodeName(m_list));
            !w.isEmpty())
            why = merkVan(m_files.at(i)) + QStringLiteral(": ") + w;
    if (why.isEmpty()) {
        QByteArray lijst;
        for (const QString &f : std::as_const(m_files))
            lijst += QFile::encodeName(f) + '\n';
        if (const QString w = sqlite::Database::replaceFile(m_list, lijst); !w.isEmpty())
            why = m_list + QStringLiteral(": ") + w;
    }
    if (!why.isEmpty()) {
        verwijder(m_list);
        removeJournal();
        m_error = QStringLiteral("de kopie van de bestanden kon niet worden gemaakt: ") + why;
        return false;
    }
    m_begun = true;
    stap("begonnen");
    return true;
}

bool StoreUnit::commit(StoreBatch &batch)
{
    if (!batch.commit()) {
        m_error = batch.error();
        m_done = true;
        if (m_begun && !putBack())
            return false;
        return false;
    }
    m_done = true;
    if (!m_begun || m_files.isEmpty())
        return true;
    stap("gecommit");
    // The unit is done once its list is gone; the copies go after it.
    verwijder(m_list);
    removeJournal();
    return true;
}

bool StoreUnit::undo()
{
    if (!m_begun || m_done)
        return m_restored;
    m_done = true;
    return putBack();
}

bool StoreUnit::putBack()
{
    QStringList niet;
    for (const QString &f : std::as_const(m_files)) {
        QString why;
        if (!sqlite::Database::restoreOpenFile(f, kopieVan(f), &why))
            niet << QFileInfo(f).fileName() + QStringLiteral(" (") + why + QLatin1Char(')');
    }
    if (!niet.isEmpty()) {
        // The list stays: the next opening puts back what is left.
        m_restored = false;
        m_error += QStringLiteral("; ") + niet.join(QStringLiteral(", "))
                   + QStringLiteral(" kon niet worden teruggezet en wordt bij de volgende opening teruggezet");
        return false;
    }
    verwijder(m_list);
    removeJournal();
    return true;
}

void StoreUnit::removeJournal()
{
    for (const QString &f : std::as_const(m_files)) {
        QFile::remove(merkVan(f));
        QFile::remove(kopieVan(f));
    }
}

QString StoreUnit::recover(const QString &dataFile)
{
    const QString merk = merkVan(dataFile);
    if (!QFile::exists(merk))
        return {};
    QFile m(merk);
    const QString lijst = m.open(QIODevice::ReadOnly) ? QFile::decodeName(m.readAll().trimmed()) : QString();
    m.close();
    const QStringList files = lijst.isEmpty() ? QStringList() : leesLijst(lijst);
    if (files.isEmpty()) {
        // No list: the unit was done (or never under way); its copy goes.
        QFile::remove(merk);
        QFile::remove(kopieVan(dataFile));
        return {};
    }
    // Every store of the unit as it was before it, the logs of the unit's
    // writes removed first (they would be played into the copy).
    for (const QString &f : files) {
        QFile kopie(kopieVan(f));
        if (!kopie.open(QIODevice::ReadOnly))
            return {};   // not whole: left for the next opening
        const QByteArray bytes = kopie.readAll();
        kopie.close();
        for (const char *end : {"-wal", "-shm", "-journal"})
            QFile::remove(f + QLatin1String(end));
        if (!sqlite::Database::replaceFile(f, bytes).isEmpty())
            return {};
    }
    verwijder(lijst);
    for (const QString &f : files) {
        QFile::remove(merkVan(f));
        QFile::remove(kopieVan(f));
    }
    QStringList namen;
    for (const QString &f : files)
        namen << QDir::toNativeSeparators(f);
    const QString tekst = QStringLiteral("Een bewerking die werd afgebroken is teruggedraaid; deze bestanden zijn weer "
                                         "zoals ze ervoor waren: ")
                          + namen.join(QStringLiteral(", "));
    const std::lock_guard<std::mutex> l(g_slot);
    recovered() << tekst;
    return tekst;
}

} // namespace qor
