#include "exchange/backuparchive.h"

#include "core/restorejournal.h"
#include "core/sqlitedb.h"

#include "platform/foutmeldingen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace qor::archief {

namespace {

const QString kMomentFormaat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The extensions of a record store's five files.
bool isWinkelbestand(const QString &naam)
{
    static const QStringList ext = {QStringLiteral(".isd"), QStringLiteral(".isf"), QStringLiteral(".isl"),
                                    QStringLiteral(".ism"), QStringLiteral(".isn")};
    for (const QString &e : ext)
        if (naam.endsWith(e, Qt::CaseInsensitive))
            return true;
    return false;
}

QString winkelbasis(const QString &naam)
{
    return naam.left(naam.size() - 4);
}

// A file that holds an SQLite database: a record store's data file or a
// keyed file. Its log may hold what was last committed (a keyed file may
// still be being closed on a thread of its own).
bool isDatabase(const QString &naam)
{
    return naam.endsWith(QLatin1String(".isd"), Qt::CaseInsensitive)
           || naam.endsWith(QLatin1String(".kfd"), Qt::CaseInsensitive);
}

QString schoon(const QString &pad)
{
    return QDir::cleanPath(QString(pad).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

struct ZipSluiter {
    void operator()(zip_t *z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipSluiter>;

// A failure of the archive library in the table's words; its own text goes
// to the log.
QString zipMelding(const zip_error_t *e, const QString &zip)
{
    auto *fout = const_cast<zip_error_t *>(e);
    return foutmelding::zip(zip_error_code_zip(fout), zip_error_code_system(fout), zip,
                            QString::fromUtf8(zip_error_strerror(fout)))
        .tekst();
}

QString openFout(int code, const QString &zip)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString t = zipMelding(&e, zip);
    zip_error_fini(&e);
    return t;
}

ZipPtr openZip(const QString &zip, int flags, QString &fout)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(zip).constData(), flags, &code);
    if (!z)
        fout = openFout(code, zip);
    return ZipPtr(z);
}

QString zipFout(zip_t *z, const QString &zip)
{
    return zipMelding(zip_get_error(z), zip);
}

// A file that was to go into the archive could not be read.
QString bronFout(zip_t *z, const QString &bestand)
{
    return foutmelding::bestand(foutmelding::Bestandsactie::Lezen, QFileDevice::ReadError, bestand,
                                QString::fromUtf8(zip_strerror(z)))
        .tekst();
}

// Writes pending changes; the archive is closed either way.
bool sluitZip(ZipPtr &z, const QString &zip, QString &fout)
{
    if (zip_close(z.get()) != 0) {
        fout = zipFout(z.get(), zip);
        return false;  // the deleter discards it
    }
    z.release();
    return true;
}

void voortgangVan(zip_t *, double deel, void *ud)
{
    if (auto *v = static_cast<const Voortgang *>(ud); v && *v)
        (*v)(int(deel * 100));
}

Entry entryVan(zip_t *z, zip_uint64_t i)
{
    Entry e;
    e.index = int(i);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, i, 0, &st) != 0)
        return e;
    e.naam = QString::fromUtf8(st.name);
    e.bestand = bestandVan(e.naam);
    if (st.valid & ZIP_STAT_SIZE)
        e.omvang = qint64(st.size);
    if (st.valid & ZIP_STAT_COMP_SIZE)
        e.gecomprimeerd = qint64(st.comp_size);
    if (st.valid & ZIP_STAT_MTIME)
        e.gewijzigd = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
    zip_uint8_t opsys = 0;
    zip_uint32_t attributen = 0;
    zip_file_get_external_attributes(z, i, 0, &opsys, &attributen);
    e.map = e.naam.endsWith(QLatin1Char('/')) || (opsys == ZIP_OPSYS_DOS && (attributen & 0x10));
    zip_uint32_t lengte = 0;
    if (const char *c = zip_file_get_comment(z, i, &lengte, 0))
        e.commentaar = QString::fromUtf8(c, int(lengte));
    return e;
}

} // namespace

QString momentTekst(const QDateTime &moment)
{
    return moment.toString(kMomentFormaat);
}

QDateTime moment(const QString &commentaar)
{
    return QDateTime::fromString(commentaar.trimmed(), kMomentFormaat);
}

namespace {

const QString kGeneratieFormaat = QStringLiteral("yyyyMMdd-HHmmss");

// "~20260314-101500", optionally "-2" when two generations share a second.
const QRegularExpression &generatiedeel()
{
    static const QRegularExpression re(QStringLiteral("~\\d{8}-\\d{6}(?:-\\d+)?$"));
    return re;
}

// The moment of an entry: its backup moment, else the file's own date.
QDateTime entrymoment(const Entry &e)
{
    const QDateTime m = moment(e.commentaar);
    return m.isValid() ? m : e.gewijzigd;
}

} // namespace

QString generatienaam(const QString &bestand, const QDateTime &moment)
{
    return bestand + QLatin1Char('~') + moment.toString(kGeneratieFormaat);
}

QString bestandVan(const QString &naam)
{
    QString b = naam;
    return b.remove(generatiedeel());
}

Inhoud lijst(const QString &zip)
{
    Inhoud r;
    if (!QFileInfo(zip).isFile()) {
        r.fout = zip + QStringLiteral(": bestaat niet");
        return r;
    }
    // libzip reads an empty file as an empty archive; every archive the
    // program writes holds at least its closing record.
    if (QFileInfo(zip).size() == 0) {
        r.fout = zip + QStringLiteral(": leeg bestand, geen ZIP-archief");
        return r;
    }
    ZipPtr z = openZip(zip, ZIP_RDONLY, r.fout);
    if (!z)
        return r;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i)
        r.entries.append(entryVan(z.get(), zip_uint64_t(i)));
    int lengte = 0;
    if (const char *c = zip_get_archive_comment(z.get(), &lengte, 0))
        r.map = QString::fromUtf8(c, lengte);
    r.gelukt = true;
    return r;
}

QString submap(const QString &programmapad, const QString &masker)
{
    const QString basis = schoon(programmapad);
    const QString m = schoon(masker);
    if (!m.startsWith(basis + QLatin1Char('/')))
        return QString();
    const QString rest = m.mid(basis.size() + 1);
    const int slash = rest.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : QLatin1Char('\\') + rest.left(slash);
}

int opruimen(const QString &zip)
{
    const QFileInfo fi(zip);
    const QDir map = fi.absoluteDir();
    if (!map.exists())
        return 0;
    // libzip writes the new archive as "<name>.XXXXXX" and renames it over
    // the old one; a kill in between leaves it behind.
    static const QRegularExpression achtervoegsel(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    int weg = 0;
    for (const QFileInfo &f : map.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString naam = f.fileName();
        if (naam.size() == fi.fileName().size() + 7 && naam.startsWith(fi.fileName())
            && achtervoegsel.match(naam.mid(fi.fileName().size())).hasMatch() && QFile::remove(f.absoluteFilePath()))
            ++weg;
    }
    return weg;
}

namespace {

// Adds `bestanden` (inside the program folder) to `zip` under their paths
// relative to it, with `map` as the archive's folder and `moment` as each
// entry's comment; an earlier entry of a file stays as a generation.
Resultaat backupVan(const QString &programmapad, const QString &zip, const QStringList &bestanden,
                    const QByteArray &map, const QDateTime &moment, const Voortgang &voortgang)
{
    Resultaat r;
    opruimen(zip);
    const QString basis = schoon(programmapad);
    // A store's log is folded into its data file first, so the archive holds
    // the store as a whole.
    for (const QString &f : bestanden)
        if (isDatabase(f))
            sqlite::Database::settle(f);

    QDir().mkpath(QFileInfo(zip).absolutePath());
    ZipPtr z = openZip(zip, ZIP_CREATE, r.fout);
    if (!z)
        return r;
    if (zip_set_archive_comment(z.get(), map.isEmpty() ? nullptr : map.constData(), zip_uint16_t(map.size())) != 0) {
        r.fout = zipFout(z.get(), zip);
        return r;
    }
    const QByteArray commentaar = momentTekst(moment).toUtf8();
    const QDir basisDir(basis);
    for (const QString &f : bestanden) {
        const QByteArray naam = basisDir.relativeFilePath(f).toUtf8();
        zip_source_t *bron = zip_source_file(z.get(), QFile::encodeName(f).constData(), 0, -1);
        if (!bron) {
            r.fout = bronFout(z.get(), f);
            return r;
        }
        // The earlier entry of the file stays as a generation of its own; the
        // file comes in under its own name.
        if (const zip_int64_t oud = zip_name_locate(z.get(), naam.constData(), ZIP_FL_ENC_UTF_8); oud >= 0) {
            const Entry vorige = entryVan(z.get(), zip_uint64_t(oud));
            const QString basisnaam = generatienaam(QString::fromUtf8(naam), entrymoment(vorige));
            QString nieuwenaam = basisnaam;
            for (int n = 2; zip_name_locate(z.get(), nieuwenaam.toUtf8().constData(), ZIP_FL_ENC_UTF_8) >= 0; ++n)
                nieuwenaam = basisnaam + QLatin1Char('-') + QString::number(n);
            if (zip_file_rename(z.get(), zip_uint64_t(oud), nieuwenaam.toUtf8().constData(), ZIP_FL_ENC_UTF_8) != 0) {
                zip_source_free(bron);
                r.fout = zipFout(z.get(), zip);
                return r;
            }
        }
        const zip_int64_t index = zip_file_add(z.get(), naam.constData(), bron, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(bron);
            r.fout = zipFout(z.get(), zip);
            return r;
        }
        if (zip_file_set_comment(z.get(), zip_uint64_t(index), commentaar.constData(), zip_uint16_t(commentaar.size()),
                                 0)
            != 0) {
            r.fout = zipFout(z.get(), zip);
            return r;
        }
        ++r.bestanden;
    }
    zip_register_progress_callback_with_state(z.get(), 0.01, voortgangVan, nullptr,
                                              const_cast<Voortgang *>(&voortgang));
    if (!sluitZip(z, zip, r.fout))
        return r;
    r.gelukt = true;
    return r;
}

} // namespace

QString onleesbaar(const QString &zip)
{
    return QStringLiteral("Het archief %1 kan niet worden gelezen (het bestaat niet of is beschadigd); "
                          "er is niets teruggezet.")
        .arg(QDir::toNativeSeparators(zip));
}

namespace {

// The permissions of a file the program writes anew: read and write for
// all, less the process's umask (as a save gives a new file).
mode_t eigenModus()
{
    mode_t masker = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &regel : status.readAll().split('\n')) {
            if (regel.startsWith("Umask:")) {
                bool goed = false;
                const uint m = regel.mid(6).trimmed().toUInt(&goed, 8);
                if (goed)
                    masker = mode_t(m);
                break;
            }
        }
    }
    return 0666 & ~masker;
}

QString beschadigdTekst(const QString &entry)
{
    return QStringLiteral("Het archief is beschadigd: %1 kan niet worden uitgepakt.\n\nEr is niets teruggezet.")
        .arg(entry);
}

bool binnen(const QString &basis, const QString &pad)
{
    return pad == basis || pad.startsWith(basis + QLatin1Char('/'));
}

QString buitenProgrammamap(const QString &pad)
{
    return QStringLiteral("Alleen bestanden in de programmamap kunnen in een backup: ") + pad;
}

// A data file's companions are settled into it, never archived, and the
// archive does not go into itself.
bool hoortInBackup(const QFileInfo &f, const QString &zip)
{
    return !sqlite::Database::isCompanion(f.fileName()) && f.absoluteFilePath() != QFileInfo(zip).absoluteFilePath();
}

} // namespace

Resultaat backup(const QString &programmapad, const QString &zip, const QString &masker,
                 const QDateTime &moment, const Voortgang &voortgang)
{
    const QString basis = schoon(programmapad);
    QString map;
    QStringList patronen;
    if (masker.contains(QLatin1Char(';'))) {
        map = basis;
        patronen = {QStringLiteral("*.ini"), QStringLiteral("*.Pro"), QStringLiteral("*.grd")};
    } else {
        const QString m = schoon(masker);
        const int slash = m.lastIndexOf(QLatin1Char('/'));
        map = slash < 0 ? basis : m.left(slash);
        patronen = {slash < 0 ? m : m.mid(slash + 1)};
    }
    if (!binnen(basis, map)) {
        Resultaat r;
        r.fout = buitenProgrammamap(map);
        return r;
    }

    QStringList bestanden;
    // Name filters match without regard to case unless told otherwise.
    for (const QFileInfo &fi : QDir(map).entryInfoList(patronen, QDir::Files, QDir::Name))
        if (hoortInBackup(fi, zip))
            bestanden.append(fi.absoluteFilePath());
    // The settings backup takes files directly from the program folder.
    const QByteArray folder =
        masker.contains(QLatin1Char(';')) ? QByteArray() : submap(programmapad, masker).toUtf8();
    return backupVan(programmapad, zip, bestanden, folder, moment, voortgang);
}

Resultaat backupBestanden(const QString &programmapad, const QString &zip, const QStringList &bestanden,
                          const QDateTime &moment, const Voortgang &voortgang)
{
    const QString basis = schoon(programmapad);
    QStringList lijst;
    for (const QString &f : bestanden) {
        const QFileInfo fi(f);
        const QString pad = schoon(fi.absoluteFilePath());
        if (!binnen(basis, pad) || pad == basis) {
            Resultaat r;
            r.fout = buitenProgrammamap(f);
            return r;
        }
        if (fi.isFile() && hoortInBackup(fi, zip))
            lijst.append(pad);
    }
    // Files of several folders: the archive has no folder of its own, so a
    // restore proposes the program folder and every file goes back to its place.
    return backupVan(programmapad, zip, lijst, QByteArray(), moment, voortgang);
}

Resultaat zipBestand(const QString &bestand, const QString &zip)
{
    return zipBestanden({bestand}, zip);
}

Resultaat zipBestanden(const QStringList &bestanden, const QString &zip)
{
    Resultaat r;
    ZipPtr z = openZip(zip, ZIP_CREATE | ZIP_TRUNCATE, r.fout);
    if (!z)
        return r;
    for (const QString &bestand : bestanden) {
        const QByteArray naam = QFileInfo(bestand).fileName().toUtf8();
        zip_source_t *bron = zip_source_file(z.get(), QFile::encodeName(bestand).constData(), 0, -1);
        if (!bron || zip_file_add(z.get(), naam.constData(), bron, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (bron)
                zip_source_free(bron);
            r.fout = bron ? zipFout(z.get(), zip) : bronFout(z.get(), bestand);
            return r;
        }
    }
    if (!sluitZip(z, zip, r.fout))
        return r;
    r.bestanden = int(bestanden.size());
    r.gelukt = true;
    return r;
}

QString voorgesteldeDoelmap(const QString &programmapad, const QString &archiefmap)
{
    // Only the first folder below the program folder counts.
    QString m = QString(archiefmap).replace(QLatin1Char('/'), QLatin1Char('\\'));
    const int tweede = m.indexOf(QLatin1Char('\\'), 1);
    if (tweede > 0)
        m = m.left(tweede);
    m.remove(0, m.startsWith(QLatin1Char('\\')) ? 1 : 0);
    return m.isEmpty() ? schoon(programmapad) : schoon(programmapad) + QLatin1Char('/') + m;
}

Resultaat terugzetten(const QString &zip, const QStringList &namen, const QString &doelmap,
                      const std::function<void()> &sluitWinkels, const Voortgang &voortgang,
                      const Grenzen &grenzen, const QString &journaal, const Afleiden &afleiden)
{
    Resultaat r;
    const Inhoud inhoud = lijst(zip);
    if (!inhoud.gelukt) {
        r.fout = onleesbaar(zip);
        return r;
    }
    // Newer: the later backup moment, and of equal moments the one added last.
    const auto nieuwer = [](const Entry &a, const Entry &b) { return entrymoment(a) >= entrymoment(b); };
    // The newest entry of each name.
    QHash<QString, Entry> perNaam;
    for (const Entry &e : inhoud.entries) {
        auto it = perNaam.find(e.naam);
        if (it == perNaam.end() || nieuwer(e, *it))
            perNaam.insert(e.naam, e);
    }
    // Of the entries named for one file, the newest; a store's other files
    // come from the same backup.
    QHash<QString, Entry> perBestand;
    QStringList volgorde;
    auto kies = [&](const Entry &e) {
        auto it = perBestand.find(e.bestand);
        if (it == perBestand.end()) {
            volgorde.append(e.bestand);
            perBestand.insert(e.bestand, e);
        } else if (nieuwer(e, *it)) {
            *it = e;
        }
    };
    for (const QString &naam : namen) {
        if (perNaam.contains(naam))
            kies(perNaam.value(naam));
        else if (!r.ontbreekt.contains(naam))
            r.ontbreekt.append(naam);
    }
    // A list shown before the archive changed names what it no longer holds:
    // restoring the rest would mix two generations in one folder.
    if (!r.ontbreekt.isEmpty()) {
        r.fout = QStringLiteral("Er is niets teruggezet: het archief bevat deze bestanden niet (meer):\n\n")
                 + r.ontbreekt.join(QLatin1Char('\n'));
        return r;
    }
    for (const QString &bestand : QStringList(volgorde)) {
        const Entry gekozenEntry = perBestand.value(bestand);
        if (!isWinkelbestand(bestand))
            continue;
        QHash<QString, Entry> deelgenoten;
        for (const Entry &e : inhoud.entries) {
            if (e.bestand == bestand || !isWinkelbestand(e.bestand)
                || winkelbasis(e.bestand) != winkelbasis(bestand) || volgorde.contains(e.bestand))
                continue;
            auto it = deelgenoten.find(e.bestand);
            const bool zelfdeBackup = e.commentaar == gekozenEntry.commentaar;
            const bool huidigZelfde = it != deelgenoten.end() && it->commentaar == gekozenEntry.commentaar;
            if (it == deelgenoten.end() || (zelfdeBackup && !huidigZelfde)
                || (zelfdeBackup == huidigZelfde && nieuwer(e, *it)))
                deelgenoten.insert(e.bestand, e);
        }
        for (const Entry &e : std::as_const(deelgenoten)) {
            volgorde.append(e.bestand);
            perBestand.insert(e.bestand, e);
        }
    }

    const QString doel = schoon(doelmap);
    QString voorvoegsel = schoon(inhoud.map);
    while (voorvoegsel.startsWith(QLatin1Char('/')))
        voorvoegsel.remove(0, 1);
    if (!voorvoegsel.isEmpty())
        voorvoegsel += QLatin1Char('/');

    struct Stap {
        Entry entry;
        QString pad;
    };
    QList<Stap> stappen;
    for (const QString &bestand : std::as_const(volgorde)) {
        const Entry entry = perBestand.value(bestand);
        QString rel = QString(bestand).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!voorvoegsel.isEmpty() && rel.startsWith(voorvoegsel, Qt::CaseInsensitive))
            rel = rel.mid(voorvoegsel.size());
        const bool absoluut = rel.startsWith(QLatin1Char('/')) || (rel.size() > 1 && rel.at(1) == QLatin1Char(':'));
        const QString pad = QDir::cleanPath(doel + QLatin1Char('/') + rel);
        // An entry named like a restore's list of moves, or like what SQLite
        // or a unit of stores keeps beside a store, would be obeyed as such at
        // the next start; one with a control character names another file.
        const QString bestandsnaam = QFileInfo(pad).fileName();
        const bool bijzonder =
            terugzetjournaal::isLijstnaam(bestandsnaam) || sqlite::Database::isCompanion(bestandsnaam)
            || std::any_of(rel.begin(), rel.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
        if (absoluut || bijzonder || !pad.startsWith(doel + QLatin1Char('/'))) {
            r.geweigerd.append(entry.naam);
            continue;
        }
        stappen.append({entry, pad});
    }
    if (!r.geweigerd.isEmpty()) {
        r.fout = QStringLiteral("Er is niets teruggezet: het archief is beschadigd of niet door dit programma "
                                "gemaakt. Het pad van deze bestanden ligt buiten de doelmap:\n\n")
                 + r.geweigerd.join(QLatin1Char('\n'));
        return r;
    }

    // Sizes first: an entry beyond reason, or more than the disk holds,
    // stops the restore before anything is written.
    qint64 totaal = 0;
    for (const Stap &s : stappen) {
        if (s.entry.omvang < 0 || s.entry.omvang > grenzen.maxEntry) {
            r.fout = s.entry.naam
                     + QStringLiteral(": te groot om terug te zetten (%1 bytes, hoogstens %2).\n\n"
                                      "Er is niets teruggezet.")
                           .arg(s.entry.omvang)
                           .arg(grenzen.maxEntry);
            return r;
        }
        totaal += s.entry.omvang;
    }
    QDir().mkpath(doel);
    const qint64 vrij = grenzen.vrij ? grenzen.vrij(doel) : QStorageInfo(doel).bytesAvailable();
    if (vrij >= 0 && totaal + grenzen.reserve > vrij) {
        r.fout = QStringLiteral("Te weinig schijfruimte in %1: nodig %2 MB, vrij %3 MB.\n\nEr is niets teruggezet.")
                     .arg(doel)
                     .arg((totaal + grenzen.reserve) / (1024 * 1024))
                     .arg(vrij / (1024 * 1024));
        return r;
    }

    QString fout;
    ZipPtr z = openZip(zip, ZIP_RDONLY, fout);
    if (!z) {
        r.fout = onleesbaar(zip);
        return r;
    }
    // Unpack everything beside its target first.
    struct Klaar {
        QString tijdelijk;
        QString pad;
    };
    QList<Klaar> klaar;
    auto wegdoen = [&klaar] {
        for (const Klaar &k : klaar)
            QFile::remove(k.tijdelijk);
    };
    for (int i = 0; i < stappen.size(); ++i) {
        const Stap &s = stappen.at(i);
        if (voortgang)
            voortgang(i * 100 / int(stappen.size()));
        if (s.entry.map) {
            QDir().mkpath(s.pad);
            continue;
        }
        if (!QDir().mkpath(QFileInfo(s.pad).absolutePath())) {
            wegdoen();
            r.fout = s.pad + QStringLiteral(": map kan niet worden gemaakt");
            return r;
        }
        // An interrupted restore left its unpacked copy beside the target
        // under the same kind of name; it goes before a new one is made.
        opruimen(s.pad);
        QTemporaryFile tijdelijk(s.pad + QStringLiteral(".XXXXXX"));
        tijdelijk.setAutoRemove(false);
        zip_file_t *bron = zip_fopen_index(z.get(), zip_uint64_t(s.entry.index), 0);
        if (!tijdelijk.open() || !bron) {
            if (bron)
                zip_fclose(bron);
            wegdoen();
            QFile::remove(tijdelijk.fileName());
            if (bron) {
                r.fout = QStringLiteral("Er is niets teruggezet.\n")
                         + foutmelding::bestand(foutmelding::Bestandsactie::Tijdelijk, tijdelijk.error(), s.pad,
                                                tijdelijk.errorString())
                               .tekst();
            } else {
                r.beschadigd = true;
                r.fout = beschadigdTekst(s.entry.naam);
            }
            return r;
        }
        klaar.append({tijdelijk.fileName(), s.pad});
        char buffer[65536];
        zip_int64_t gelezen = 0;
        qint64 geschreven = 0;
        bool goed = true;
        bool teGroot = false;
        while ((gelezen = zip_fread(bron, buffer, sizeof buffer)) > 0) {
            // An entry that holds more than it states is not believed further.
            geschreven += gelezen;
            if (geschreven > s.entry.omvang || geschreven > grenzen.maxEntry) {
                goed = false;
                teGroot = true;
                break;
            }
            if (tijdelijk.write(buffer, gelezen) != gelezen) {
                goed = false;
                break;
            }
        }
        if (gelezen < 0)
            goed = false;
        zip_fclose(bron);
        // The copy is on the disk before the list of moves names it.
        if (goed && (!tijdelijk.flush() || ::fsync(tijdelijk.handle()) != 0))
            goed = false;
        if (!goed) {
            wegdoen();
            // Data that does not unpack, or holds more than the archive
            // states, is a damaged archive; a write that fails is the disk's.
            r.beschadigd = teGroot || gelezen < 0;
            r.fout = r.beschadigd ? beschadigdTekst(s.entry.naam)
                                  : QStringLiteral("Er is niets teruggezet.\n")
                                        + foutmelding::bestand(foutmelding::Bestandsactie::Schrijven,
                                                               tijdelijk.error(), s.pad, tijdelijk.errorString())
                                              .tekst();
            return r;
        }
        tijdelijk.close();
    }

    bool winkels = false;
    for (const Klaar &k : klaar)
        winkels = winkels || isWinkelbestand(k.pad);
    if (winkels && sluitWinkels)
        sluitWinkels();
    sqlite::Database::waitForClosing();
    // The moves are put on disk before the first one is made: a restore cut
    // off after that is finished at the next start, so the folder never holds
    // the files of two archives side by side.
    QList<terugzetjournaal::Verplaatsing> verplaatsingen;
    for (const Klaar &k : klaar)
        verplaatsingen.append({k.tijdelijk, k.pad});
    // What the program makes from the restored files is made now, from the
    // unpacked copies, and goes into place in the same unit.
    if (afleiden) {
        QList<terugzetjournaal::Verplaatsing> erbij;
        if (!afleiden(verplaatsingen, erbij, &fout)) {
            for (const auto &v : std::as_const(erbij))
                QFile::remove(v.tijdelijk);
            wegdoen();
            r.fout = fout;
            return r;
        }
        verplaatsingen += erbij;
    }
    // A restored file, and one made from it, is the program's own file from
    // now on: it gets the permissions of a file the program writes, not the
    // private ones of the temporary copy it was made as (and a later save
    // keeps the permissions it finds). A failure leaves a file private,
    // which loses nothing.
    const mode_t modus = eigenModus();
    for (const auto &v : std::as_const(verplaatsingen))
        (void)::chmod(QFile::encodeName(v.tijdelijk).constData(), modus);
    // A list names only moves inside its own folder: a restore into a folder
    // outside the program folder keeps its list in the target folder.
    QString lijstpad = journaal.isEmpty() ? terugzetjournaal::bestand(doel) : journaal;
    if (!std::all_of(verplaatsingen.begin(), verplaatsingen.end(),
                     [&lijstpad](const terugzetjournaal::Verplaatsing &v) {
                         return terugzetjournaal::past(lijstpad, v);
                     }))
        lijstpad = terugzetjournaal::bestand(doel);
    if (!terugzetjournaal::vastleggen(lijstpad, verplaatsingen, &fout)) {
        for (const auto &v : std::as_const(verplaatsingen))
            QFile::remove(v.tijdelijk);
        r.fout = fout;
        return r;
    }
    if (!terugzetjournaal::uitvoeren(verplaatsingen, &r.bestanden, &fout)) {
        // What was moved stays: the list finishes the rest at the next start.
        r.fout = fout + QStringLiteral("\nHet terugzetten wordt bij de volgende start van het programma afgemaakt.");
        return r;
    }
    QFile::remove(lijstpad);
    if (voortgang)
        voortgang(100);
    r.gelukt = true;
    return r;
}

} // namespace qor::archief
