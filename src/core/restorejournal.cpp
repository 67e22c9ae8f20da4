#include "core/restorejournal.h"

#include "core/sqlitedb.h"
#include "platform/foutmeldingen.h"
#include "platform/paths.h"
#include "platform/safefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace qor::terugzetjournaal {

namespace {

const QString kNaam = QStringLiteral("terugzetten.bezig");
// The last line: "einde", the number of moves before it and the checksum of
// every byte before it, so that a torn write or a bad block anywhere in the
// list is seen.
const QString kEinde = QStringLiteral("einde ");
// No list of a restore comes near this size; one that does is not read.
constexpr qint64 kMaxLijst = 4 * 1024 * 1024;

void syncMap(const QString &pad)
{
    const QByteArray map = QFile::encodeName(QFileInfo(pad).absolutePath());
    const int fd = ::open(map.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);   // best effort: the rename is made either way
        ::close(fd);
    }
}

QString lijstmap(const QString &journaal)
{
    return QDir::cleanPath(QFileInfo(journaal).absolutePath());
}

// The copy of a target as a restore unpacks it: the target's name, a point
// and six letters or digits.
bool kopieVan(const QString &tijdelijk, const QString &pad)
{
    if (tijdelijk.size() != pad.size() + 7 || !tijdelijk.startsWith(pad) || tijdelijk.at(pad.size()) != u'.')
        return false;
    for (qsizetype i = pad.size() + 1; i < tijdelijk.size(); ++i) {
        const QChar c = tijdelijk.at(i);
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    }
    return true;
}

// Size and checksum of a file's content, as a line of the list records
// them for the copy it moves; empty when it cannot be read.
std::optional<std::pair<qint64, QByteArray>> inhoud(const QString &pad)
{
    QFile f(pad);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return std::nullopt;
    return std::pair{f.size(), h.result().toHex()};
}

QByteArray som(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A move relative to `map`, when it may stand in its list.
std::optional<std::pair<QString, QString>> relatieveVerplaatsing(const QString &map, const Verplaatsing &v)
{
    const QString voor = map + QLatin1Char('/');
    const QString tijdelijk = QDir::cleanPath(QFileInfo(v.tijdelijk).absoluteFilePath());
    const QString pad = QDir::cleanPath(QFileInfo(v.pad).absoluteFilePath());
    if (!pad.startsWith(voor) || !tijdelijk.startsWith(voor))
        return std::nullopt;
    const QString t = tijdelijk.mid(voor.size()), p = pad.mid(voor.size());
    if (!paths::isRelativeBelow(p) || !paths::isRelativeBelow(t) || !kopieVan(t, p)
        || isLijstnaam(QFileInfo(p).fileName()))
        return std::nullopt;
    return std::pair{t, p};
}

// The moves of a list as it is on disk, checked line by line before any of
// them is made; nothing, with `fout`, when one line is not what the list
// holds.
std::optional<QList<Verplaatsing>> lees(const QString &journaal, QString &fout)
{
    const QString naam = QDir::toNativeSeparators(journaal);
    QFile f(journaal);
    if (!f.open(QIODevice::ReadOnly)) {
        fout = foutmelding::bestand(foutmelding::Bestandsactie::Lezen, f).tekst();
        return std::nullopt;
    }
    if (f.size() > kMaxLijst) {
        fout = naam + QStringLiteral(": te groot voor een lijst van het terugzetten");
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    if (bytes.contains('\r') || bytes.contains('\0')) {
        fout = naam + QStringLiteral(": beschadigd (stuurtekens in de regels)");
        return std::nullopt;
    }
    QStringList regels = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!bytes.endsWith('\n') || regels.size() < 2
        || !regels.at(regels.size() - 2).startsWith(kEinde + QString::number(regels.size() - 2) + QLatin1Char(' '))) {
        fout = naam + QStringLiteral(": afgebroken (de slotregel met het aantal ontbreekt of klopt niet)");
        return std::nullopt;
    }
    const qsizetype slot = bytes.lastIndexOf('\n', bytes.size() - 2) + 1;
    if (regels.at(regels.size() - 2) != kEinde + QString::number(regels.size() - 2) + QLatin1Char(' ')
                                            + QString::fromLatin1(som(bytes.left(slot)))) {
        fout = naam + QStringLiteral(": beschadigd (de controlesom over de lijst klopt niet)");
        return std::nullopt;
    }
    regels.resize(regels.size() - 2);
    const QString map = lijstmap(journaal);
    QList<Verplaatsing> lijst;
    for (qsizetype i = 0; i < regels.size(); ++i) {
        const QStringList delen = regels.at(i).split(QLatin1Char('\t'));
        const QString regel = QStringLiteral("regel %1").arg(i + 1);
        if (delen.size() != 4 || !paths::isRelativeBelow(delen.at(0)) || !paths::isRelativeBelow(delen.at(1))
            || !kopieVan(delen.at(0), delen.at(1)) || isLijstnaam(QFileInfo(delen.at(1)).fileName())) {
            fout = naam + QStringLiteral(": ") + regel
                   + QStringLiteral(" is geen verplaatsing van een uitgepakte kopie naast zijn bestand in ")
                   + QDir::toNativeSeparators(map);
            return std::nullopt;
        }
        const Verplaatsing v{map + QLatin1Char('/') + delen.at(0), map + QLatin1Char('/') + delen.at(1)};
        // Only a file takes the place of a file: never a folder, never a
        // link that leads elsewhere.
        const QFileInfo kopie(v.tijdelijk), doel(v.pad);
        if ((kopie.exists() || kopie.isSymLink()) && (!kopie.isFile() || kopie.isSymLink())) {
            fout = naam + QStringLiteral(": ") + regel + QStringLiteral(": ") + QDir::toNativeSeparators(v.tijdelijk)
                   + QStringLiteral(" is geen gewoon bestand");
            return std::nullopt;
        }
        if (doel.isDir() || doel.isSymLink()) {
            fout = naam + QStringLiteral(": ") + regel + QStringLiteral(": ") + QDir::toNativeSeparators(v.pad)
                   + QStringLiteral(" is geen gewoon bestand");
            return std::nullopt;
        }
        // The copy still waits beside its target with what was unpacked, or
        // it was moved before the stop and the target holds exactly that.
        // Anything else (a copy gone and an older target, a copy changed)
        // would finish the restore with files of two archives.
        const auto verwacht = std::pair{delen.at(2).toLongLong(), delen.at(3).toLatin1()};
        const bool klaar = kopie.exists() ? inhoud(v.tijdelijk) == verwacht : inhoud(v.pad) == verwacht;
        if (!klaar) {
            fout = naam + QStringLiteral(": ") + regel + QStringLiteral(": ")
                   + (kopie.exists() ? QDir::toNativeSeparators(v.tijdelijk) + QStringLiteral(" is veranderd sinds het "
                                                                                             "uitpakken")
                                     : QDir::toNativeSeparators(v.tijdelijk)
                                           + QStringLiteral(" ontbreekt en ") + QDir::toNativeSeparators(v.pad)
                                           + QStringLiteral(" is niet het teruggezette bestand"));
            return std::nullopt;
        }
        lijst.append(v);
    }
    return lijst;
}

// The targets a list names, as far as its lines can still be read: the
// files a refused list leaves to be restored again.
QStringList doelenVan(const QString &journaal)
{
    QFile f(journaal);
    QStringList doelen;
    if (f.size() > kMaxLijst || !f.open(QIODevice::ReadOnly))
        return doelen;
    for (const QByteArray &regel : f.readAll().split('\n')) {
        const QList<QByteArray> delen = regel.split('\t');
        const QString doel = delen.size() >= 2 ? QString::fromUtf8(delen.at(1)) : QString();
        if (!doel.isEmpty() && paths::isRelativeBelow(doel) && !doelen.contains(doel)
            && std::none_of(doel.begin(), doel.end(), [](QChar c) { return c.unicode() < 0x20; }))
            doelen.append(doel);
    }
    return doelen;
}

} // namespace

QString bestand(const QString &programmapad)
{
    return programmapad + QLatin1Char('/') + kNaam;
}

bool isLijstnaam(const QString &bestandsnaam)
{
    return bestandsnaam.compare(kNaam, Qt::CaseInsensitive) == 0;
}

bool past(const QString &journaal, const Verplaatsing &v)
{
    return relatieveVerplaatsing(lijstmap(journaal), v).has_value();
}

bool vastleggen(const QString &journaal, const QList<Verplaatsing> &verplaatsingen, QString *fout)
{
    const QString map = lijstmap(journaal);
    QByteArray tekst;
    for (const Verplaatsing &v : verplaatsingen) {
        const auto r = relatieveVerplaatsing(map, v);
        if (!r) {
            if (fout)
                *fout = QDir::toNativeSeparators(v.pad) + QStringLiteral(": kan niet worden teruggezet buiten ")
                        + QDir::toNativeSeparators(map);
            return false;
        }
        const auto kopie = inhoud(v.tijdelijk);
        if (!kopie) {
            if (fout)
                *fout = QDir::toNativeSeparators(v.tijdelijk) + QStringLiteral(": kan niet worden gelezen");
            return false;
        }
        tekst += r->first.toUtf8() + '\t' + r->second.toUtf8() + '\t' + QByteArray::number(kopie->first) + '\t'
                 + kopie->second + '\n';
    }
    tekst += (kEinde + QString::number(verplaatsingen.size())).toUtf8() + ' ' + som(tekst) + '\n';
    return saveFile(journaal, tekst, fout);
}

bool uitvoeren(const QList<Verplaatsing> &verplaatsingen, int *gedaan, QString *fout)
{
    int n = 0;
    for (const Verplaatsing &v : verplaatsingen) {
        if (!QFile::exists(v.tijdelijk))
            continue;
        for (const QString &naast : sqlite::Database::companions(v.pad))
            QFile::remove(naast);
        if (std::rename(QFile::encodeName(v.tijdelijk).constData(), QFile::encodeName(v.pad).constData()) != 0) {
            if (gedaan)
                *gedaan = n;
            if (fout)
                *fout = v.pad + QStringLiteral(": kan niet worden vervangen");
            return false;
        }
        syncMap(v.pad);
        ++n;
    }
    if (gedaan)
        *gedaan = n;
    return true;
}

Afloop afmaken(const QString &journaal)
{
    Afloop a;
    if (!QFileInfo::exists(journaal))
        return a;
    a.onderbroken = true;
    const std::optional<QList<Verplaatsing>> lijst = lees(journaal, a.fout);
    if (!lijst) {
        a.opnieuw = doelenVan(journaal);
        return a;
    }
    if (!uitvoeren(*lijst, &a.bestanden, &a.fout))
        return a;
    if (!QFile::remove(journaal)) {
        a.fout = journaal + QStringLiteral(": kan niet worden verwijderd");
        return a;
    }
    a.afgemaakt = true;
    return a;
}

} // namespace qor::terugzetjournaal
