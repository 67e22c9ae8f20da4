/*
 * Tells the program's own files from received ones by comparing a file's SHA-256 checksum with the
 * one noted for its name in a register in the same folder. vrijmaken belongs before a write and
 * renames a file that the register does not vouch for; vastleggen belongs after it and notes the
 * checksum of what then stands there. Nothing is kept in memory between the two: they share only
 * the register file, which both read afresh.
 */
#include "exchange/eigenbestanden.h"

#include "platform/safefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace qor::eigenbestand {

namespace {

const QString kRegister = QStringLiteral(".eigen-bestanden");
// A register beyond this size is not the program's; it vouches for nothing.
constexpr qint64 kMaxRegister = 1024 * 1024;

QString registerVan(const QString &pad)
{
    return QFileInfo(pad).absoluteDir().filePath(kRegister);
}

// The register: file name -> checksum, as hex.
QMap<QString, QByteArray> lees(const QString &registerpad)
{
    QMap<QString, QByteArray> r;
    QFile f(registerpad);
    // A missing register has size 0 and then fails to open, so it gives the same empty map as an
    // oversized one: no file is vouched for.
    if (f.size() > kMaxRegister || !f.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray &regel : f.readAll().split('\n')) {
        // The line is split at its last tab, because a hex checksum holds none while a file name
        // may. The empty piece after the final newline has no tab and is skipped.
        const int tab = regel.lastIndexOf('\t');
        if (tab > 0)
            r.insert(QString::fromUtf8(regel.left(tab)), regel.mid(tab + 1));
    }
    return r;
}

QByteArray checksum(const QString &pad)
{
    QFile f(pad);
    QCryptographicHash h(QCryptographicHash::Sha256);
    // An empty result stands for a file that cannot be read; no real checksum is empty, so callers
    // can tell the two apart.
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return QByteArray();
    return h.result().toHex();
}

} // namespace

QString ontvangennaam(const QString &pad, const QDateTime &moment)
{
    const QFileInfo fi(pad);
    const QString naam = fi.fileName();
    const int punt = int(naam.lastIndexOf(QLatin1Char('.')));
    // A dot in first place starts no extension: ".profiel" is all stem, while "a.b.UDP" splits
    // into "a.b" and ".UDP".
    const QString stam = punt > 0 ? naam.left(punt) : naam;
    const QString ext = punt > 0 ? naam.mid(punt) : QString();
    const QString basis = stam + QStringLiteral("-ONTVANGEN-") + moment.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kandidaat = fi.absoluteDir().filePath(basis + ext);
    // exists() follows a link and reports false for a dangling one, hence the separate link test.
    // A second file within the same second gets "-2", the next "-3".
    for (int n = 2; QFileInfo::exists(kandidaat) || QFileInfo(kandidaat).isSymLink(); ++n)
        kandidaat = fi.absoluteDir().filePath(basis + QLatin1Char('-') + QString::number(n) + ext);
    return kandidaat;
}

Vrijgemaakt vrijmaken(const QString &pad, const QDateTime &moment)
{
    Vrijgemaakt v;
    const QFileInfo fi(pad);
    // Only a file can have come in from outside; a folder in the way makes
    // the write itself fail, and says so there.
    if (!fi.isFile() && !fi.isSymLink()) {
        v.gelukt = true;
        return v;
    }
    const QByteArray bekend = lees(registerVan(pad)).value(fi.fileName());
    // isFile() follows links, so a link is ruled out separately and moved aside even when its
    // target matches. The test for an empty `bekend` keeps an unreadable file's empty checksum
    // from matching a name that is not in the register.
    if (fi.isFile() && !fi.isSymLink() && !bekend.isEmpty() && checksum(pad) == bekend) {
        v.gelukt = true;
        return v;
    }
    const QString apart = ontvangennaam(pad, moment);
    if (!QFile::rename(pad, apart)) {
        v.fout = QStringLiteral("Het bestand %1 is niet door dit programma gemaakt en kon niet opzij worden gezet "
                                "als %2; het is niet overschreven.")
                     .arg(QDir::toNativeSeparators(pad), QDir::toNativeSeparators(apart));
        return v;
    }
    v.apart = apart;
    v.gelukt = true;
    return v;
}

QString apartTekst(const QString &pad, const QString &apart)
{
    return QStringLiteral("In de map stond al een bestand %1 dat niet door dit programma is gemaakt (bijvoorbeeld "
                          "ontvangen van een ander station). Het is niet overschreven maar bewaard als:\n%2")
        .arg(QFileInfo(pad).fileName(), QDir::toNativeSeparators(apart));
}

bool vastleggen(const QString &pad, QString *fout)
{
    const QString registerpad = registerVan(pad);
    QMap<QString, QByteArray> r = lees(registerpad);
    // Taken before anything is saved, so that an unreadable file leaves the register as it was.
    const QByteArray som = checksum(pad);
    if (som.isEmpty()) {
        if (fout)
            *fout = QDir::toNativeSeparators(pad) + QStringLiteral(": kan niet worden gelezen");
        return false;
    }
    r.insert(QFileInfo(pad).fileName(), som);
    // Names of files that are gone are vouched for no longer.
    QByteArray tekst;
    for (auto it = r.cbegin(); it != r.cend(); ++it)
        if (QFileInfo::exists(QFileInfo(pad).absoluteDir().filePath(it.key())))
            tekst += it.key().toUtf8() + '\t' + it.value() + '\n';
    return saveFile(registerpad, tekst, fout);
}

} // namespace qor::eigenbestand
