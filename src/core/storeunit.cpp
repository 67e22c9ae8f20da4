#include "core/storeunit.h"

#include "core/recordstore.h"
#include "core/sqlitedb.h"
#include "core/sqlitelib.h"
#include "platform/foutmeldingen.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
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

// The last line of a list: "einde" and the number of stores before it. A
// list cut short lacks it.
const QString kEinde = QStringLiteral("einde ");
// No mark or list of a unit is near this size; one that is, is not read.
constexpr qint64 kMaxJournaal = 64 * 1024;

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
// A unit that could not be put back, by the stores it names: put back
// after all (through another store's sound mark), it is no longer news.
struct NietTeruggezet {
    QStringList winkels;
    QString tekst;
};
QList<NietTeruggezet> &unrecovered()
{
    static QList<NietTeruggezet> list;
    return list;
}

void stap(const char *naam)
{
    if (testHook())
        testHook()(naam);
}

// Told once: every opening of a store of a unit that cannot be put back
// finds it again.
void meldTeruggezet(const QString &tekst, const QStringList &winkels)
{
    const std::lock_guard<std::mutex> l(g_slot);
    if (!recovered().contains(tekst))
        recovered() << tekst;
    unrecovered().removeIf([&winkels](const NietTeruggezet &n) {
        return std::any_of(n.winkels.begin(), n.winkels.end(),
                           [&winkels](const QString &w) { return winkels.contains(w); });
    });
}
void meldNietTeruggezet(const QString &tekst, const QStringList &winkels)
{
    const std::lock_guard<std::mutex> l(g_slot);
    for (const NietTeruggezet &n : std::as_const(unrecovered()))
        if (n.tekst == tekst)
            return;
    unrecovered().append({winkels, tekst});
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

QString schoon(const QString &pad)
{
    return QDir::cleanPath(QFileInfo(pad).absoluteFilePath());
}

// Whether `pad` lies in `map` or below it.
bool binnen(const QString &pad, const QString &map)
{
    return pad.startsWith(map.endsWith(QLatin1Char('/')) ? map : map + QLatin1Char('/'));
}

// The folder that holds every one of `files`.
QString eenheidsmap(const QStringList &files)
{
    QString map = QFileInfo(files.first()).absolutePath();
    for (const QString &f : files)
        while (!binnen(f, map) && map != QDir::rootPath())
            map = QFileInfo(map).absolutePath();
    return map;
}

// The lines of a small file of the unit, read whole; nothing when it cannot
// be read, is empty or too large, or holds a CR (a line would name another
// file than was written).
std::optional<QStringList> leesRegels(const QString &pad)
{
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxJournaal)
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty() || bytes.contains('\r') || !bytes.endsWith('\n'))
        return std::nullopt;
    QStringList regels = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    regels.removeLast();
    return regels;
}

// Why the bytes of a copy are no store to put back; empty when they are one
// that SQLite's own check passes, whole.
QString ondeugdelijk(const QByteArray &bytes)
{
    static const char kopTekst[] = "SQLite format 3";
    if (bytes.size() < 100 || std::memcmp(bytes.constData(), kopTekst, sizeof kopTekst) != 0)
        return QStringLiteral("geen database");
    const auto getal = [&bytes](int at, int n) {
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | uchar(bytes.at(at + i));
        return v;
    };
    const quint64 pagina = getal(16, 2) == 1 ? 65536 : getal(16, 2);
    if (pagina < 512 || (pagina & (pagina - 1)) != 0 || quint64(bytes.size()) % pagina != 0)
        return QStringLiteral("geen database");
    // The page count the header holds, when it is current, is the file's.
    const quint64 paginas = getal(28, 4);
    if (paginas != 0 && getal(24, 4) == getal(92, 4) && paginas * pagina != quint64(bytes.size()))
        return QStringLiteral("afgebroken (%1 van de %2 pagina's)").arg(quint64(bytes.size()) / pagina).arg(paginas);
    sqlite3 *db = nullptr;
    sqlite::prepareLibrary();
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("kan niet worden gecontroleerd");
    }
    auto *buffer = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(bytes.size())));
    if (!buffer) {
        sqlite3_close(db);
        return QStringLiteral("kan niet worden gecontroleerd");
    }
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    QString waarom;
    if (sqlite3_deserialize(db, "main", buffer, bytes.size(), bytes.size(),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY)
        != SQLITE_OK) {
        waarom = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK)
            waarom = QString::fromUtf8(sqlite3_errmsg(db));
        else if (sqlite3_step(st) != SQLITE_ROW)
            waarom = QString::fromUtf8(sqlite3_errmsg(db));
        else if (const auto *t = sqlite3_column_text(st, 0);
                 !t || qstrcmp(reinterpret_cast<const char *>(t), "ok") != 0)
            waarom = t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QStringLiteral("beschadigd");
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return waarom;
}

// The copy of a store as it is on disk, checked: empty `waarom` when it can
// be put back.
QByteArray leesKopie(const QString &file, QString &waarom)
{
    QFile kopie(kopieVan(file));
    if (!kopie.exists()) {
        waarom = QDir::toNativeSeparators(kopie.fileName()) + QStringLiteral(" ontbreekt");
        return {};
    }
    if (!kopie.open(QIODevice::ReadOnly)) {
        waarom = foutmelding::bestand(foutmelding::Bestandsactie::Lezen, kopie).tekst();
        return {};
    }
    const QByteArray bytes = kopie.readAll();
    if (const QString fout = ondeugdelijk(bytes); !fout.isEmpty())
        waarom = QDir::toNativeSeparators(kopie.fileName()) + QStringLiteral(" is geen goede kopie (") + fout
                 + QLatin1Char(')');
    return bytes;
}

// Every copy of a unit checked before any store is replaced: empty when all
// can be put back, else why the first cannot.
QString controleerKopieen(const QStringList &files)
{
    for (const QString &f : files) {
        QString waarom;
        (void)leesKopie(f, waarom);
        if (!waarom.isEmpty())
            return waarom;
    }
    return {};
}

// What the files of a store's mark say of its unit.
struct Eenheid {
    enum Staat { Klaar, Onderweg, Beschadigd };
    Staat staat = Beschadigd;
    QString waarom;        // Beschadigd: which file, and why
    QString lijst;         // the list, as it is found now
    QStringList winkels;   // Onderweg: the data files of its stores
};

Eenheid leesEenheid(const QString &dataFile)
{
    Eenheid e;
    const QString bestand = schoon(dataFile);
    const QString merk = merkVan(dataFile);
    const auto beschadigd = [&e](const QString &pad, const QString &waarom) {
        e.staat = Eenheid::Beschadigd;
        e.winkels.clear();
        e.waarom = QDir::toNativeSeparators(pad) + QLatin1Char(' ') + waarom;
        return e;
    };
    const std::optional<QStringList> m = leesRegels(merk);
    // The mark: the store and the list, relative to the unit's folder. The
    // store's own place tells where that folder is now.
    if (!m || m->size() != 2 || !paths::isRelativeBelow(m->at(0)) || !paths::isRelativeBelow(m->at(1)))
        return beschadigd(merk, QStringLiteral("is onleesbaar of onvolledig"));
    if (!bestand.endsWith(QLatin1Char('/') + m->at(0)))
        return beschadigd(merk, QStringLiteral("hoort niet bij ") + QDir::toNativeSeparators(bestand));
    const QString map = bestand.chopped(m->at(0).size() + 1);
    e.lijst = map + QLatin1Char('/') + m->at(1);
    if (!QFile::exists(e.lijst)) {
        e.staat = Eenheid::Klaar;
        return e;
    }
    // The list: every store, then its own count; a list without its end,
    // or naming anything but stores in the unit's folder, is not obeyed.
    const std::optional<QStringList> l = leesRegels(e.lijst);
    if (!l || l->size() < 2 || l->last() != kEinde + QString::number(l->size() - 1))
        return beschadigd(e.lijst, QStringLiteral("is onleesbaar of afgebroken"));
    for (qsizetype i = 0; i + 1 < l->size(); ++i) {
        if (!paths::isRelativeBelow(l->at(i)))
            return beschadigd(e.lijst,
                              QStringLiteral("noemt een bestand buiten de map ") + QDir::toNativeSeparators(map));
        e.winkels << map + QLatin1Char('/') + l->at(i);
    }
    if (!e.winkels.contains(bestand))
        return beschadigd(merk, QStringLiteral("hoort niet bij ") + QDir::toNativeSeparators(e.lijst));
    e.staat = Eenheid::Onderweg;
    return e;
}

QString nietTeruggezet(const QString &waarom, const QStringList &winkels)
{
    QStringList namen;
    for (const QString &f : winkels)
        namen << QDir::toNativeSeparators(f);
    return QStringLiteral("Een bewerking die werd afgebroken kan niet worden teruggedraaid: %1. Er is niets "
                          "teruggezet; de bestanden zijn gebleven zoals ze waren%2. Zet dat bestand terug of zet "
                          "een backup van de bestanden terug.")
        .arg(waarom, namen.isEmpty() ? QString() : QStringLiteral(" (") + namen.join(QStringLiteral(", ")) + u')');
}

// The data file of a store's set, as the store opens it.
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

QStringList StoreUnit::takeUnrecovered()
{
    const std::lock_guard<std::mutex> l(g_slot);
    QStringList teksten;
    for (const NietTeruggezet &n : std::exchange(unrecovered(), {}))
        teksten << n.tekst;
    return teksten;
}

bool StoreUnit::begin()
{
    m_files.clear();
    for (RecordStore *s : std::as_const(m_stores))
        if (s && s->isOpen())
            m_files << schoon(dataFileOf(*s));
    if (m_files.isEmpty()) {
        m_begun = m_done = true;
        return true;
    }
    m_folder = eenheidsmap(m_files);
    m_list = lijstBij(m_files.first());
    const auto relatiefPad = [this](const QString &f) {
        return f.mid(m_folder.size() + (m_folder.endsWith(u'/') ? 0 : 1));
    };
    // The committed state of every store, beside it; then the marks; then
    // the list, which makes the unit under way. A name its recovery would
    // not take is not begun with.
    QString why;
    for (const QString &f : std::as_const(m_files))
        if (!paths::isRelativeBelow(relatiefPad(f)))
            why = f + QStringLiteral(": deze naam kan niet in de lijst van de eenheid");
    for (const QString &f : std::as_const(m_files)) {
        QByteArray bytes;
        if (!why.isEmpty() || !sqlite::Database::committedBytes(f, bytes, &why))
            break;
        if (const QString w = sqlite::Database::replaceFile(kopieVan(f), bytes); !w.isEmpty()) {
            why = kopieVan(f) + QStringLiteral(": ") + w;
            break;
        }
    }
    if (why.isEmpty())
        stap("gekopieerd");
    for (int i = 0; why.isEmpty() && i < m_files.size(); ++i) {
        const QByteArray merk =
            (relatiefPad(m_files.at(i)) + QLatin1Char('\n') + relatiefPad(m_list) + QLatin1Char('\n')).toUtf8();
        if (const QString w = sqlite::Database::replaceFile(merkVan(m_files.at(i)), merk); !w.isEmpty())
            why = merkVan(m_files.at(i)) + QStringLiteral(": ") + w;
    }
    if (why.isEmpty()) {
        QByteArray lijst;
        for (const QString &f : std::as_const(m_files))
            lijst += relatiefPad(f).toUtf8() + '\n';
        lijst += (kEinde + QString::number(m_files.size())).toUtf8() + '\n';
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
    // No store is put back before every copy is found sound: a half
    // put-back would mix the unit's writes with the state before it.
    if (const QString waarom = controleerKopieen(m_files); !waarom.isEmpty()) {
        m_restored = false;
        m_error += QStringLiteral("; er is niets teruggezet: ") + waarom;
        return false;
    }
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
    const Eenheid e = leesEenheid(dataFile);
    if (e.staat == Eenheid::Klaar) {
        // No list: the unit was done (or never under way); its copy goes.
        QFile::remove(merk);
        QFile::remove(kopieVan(dataFile));
        return {};
    }
    QString waarom = e.waarom;
    if (e.staat == Eenheid::Onderweg)
        waarom = controleerKopieen(e.winkels);
    if (!waarom.isEmpty()) {
        // Named once for the unit, whichever of its stores was opened.
        const QString tekst = nietTeruggezet(waarom, e.winkels);
        meldNietTeruggezet(tekst, e.winkels.isEmpty() ? QStringList{schoon(dataFile)} : e.winkels);
        return tekst;
    }
    // Every store of the unit as it was before it, the logs of the unit's
    // writes removed first (they would be played into the copy). A store
    // that cannot be replaced now is put back at the next opening: the copies
    // and the list stay until every one is.
    for (const QString &f : e.winkels) {
        QString fout;
        const QByteArray bytes = leesKopie(f, fout);
        for (const char *end : {"-wal", "-shm", "-journal"})
            if (fout.isEmpty())
                QFile::remove(f + QLatin1String(end));
        if (fout.isEmpty())
            fout = sqlite::Database::replaceFile(f, bytes);
        if (!fout.isEmpty()) {
            const QString tekst = QStringLiteral("Een bewerking die werd afgebroken kon niet helemaal worden "
                                                 "teruggedraaid: %1: %2. Bij de volgende opening wordt het opnieuw "
                                                 "geprobeerd.")
                                      .arg(QDir::toNativeSeparators(f), fout);
            meldNietTeruggezet(tekst, e.winkels);
            return tekst;
        }
    }
    verwijder(e.lijst);
    for (const QString &f : e.winkels) {
        QFile::remove(merkVan(f));
        QFile::remove(kopieVan(f));
    }
    QStringList namen;
    for (const QString &f : e.winkels)
        namen << QDir::toNativeSeparators(f);
    const QString tekst = QStringLiteral("Een bewerking die werd afgebroken is teruggedraaid; deze bestanden zijn weer "
                                         "zoals ze ervoor waren: ")
                          + namen.join(QStringLiteral(", "));
    meldTeruggezet(tekst, e.winkels);
    return tekst;
}

void StoreUnit::startup(const QStringList &folders)
{
    for (const QString &map : folders) {
        const QDir d(map);
        for (const QString &merk : d.entryList({QStringLiteral("*-eenheid")}, QDir::Files | QDir::Hidden))
            (void)recover(d.filePath(merk.chopped(int(qstrlen("-eenheid")))));
        // A copy without its mark was made by a unit killed before it marked
        // anything, so before it wrote anything: the copy is of no use.
        for (const QString &kopie : d.entryList({QStringLiteral("*-eenheid.db")}, QDir::Files | QDir::Hidden)) {
            const QString file = d.filePath(kopie.chopped(int(qstrlen("-eenheid.db"))));
            if (!QFile::exists(merkVan(file)))
                QFile::remove(d.filePath(kopie));
        }
    }
}

} // namespace qor
