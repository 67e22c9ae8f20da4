/*
 * Writes files through QSaveFile, so that the old content stays until a commit replaces it.
 * SafeFileWriter remembers its first error and commit() reports it; the functions below build on
 * it to save, restore or skip an unchanged file.
 */
#include "platform/safefile.h"

#include "platform/codec.h"
#include "platform/faults.h"
#include "platform/foutmeldingen.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qor {

struct SafeFileWriter::Impl {
    explicit Impl(const QString &path)
        : file(path)
        , out(file)
    {
    }
    // Must stay declared before `out`, which is constructed from it: members are made in the order
    // of declaration.
    QSaveFile file;
    faults::FileWriter out;
    QString error;
};

SafeFileWriter::SafeFileWriter(const QString &path)
    : d(std::make_unique<Impl>(path))
{
    if (!d->file.open(QIODevice::WriteOnly)) {
        d->error = foutmelding::bestand(foutmelding::Bestandsactie::Schrijven, d->file).tekst();
        return;
    }
    d->out.open(QIODevice::WriteOnly);
}

// Without a commit the QSaveFile discards what was written and the target keeps its old content.
SafeFileWriter::~SafeFileWriter() = default;

bool SafeFileWriter::write(const QByteArray &bytes)
{
    if (!d->error.isEmpty())
        return false;
    if (d->out.write(bytes) == bytes.size())
        return true;
    d->error = foutmelding::bestand(foutmelding::Bestandsactie::Schrijven, QFileDevice::WriteError, d->file.fileName(),
                                    d->out.errorString())
                   .tekst();
    // Makes sure the partly written content cannot replace the target.
    d->file.cancelWriting();
    return false;
}

bool SafeFileWriter::commit(QString *error)
{
    if (d->error.isEmpty() && !d->file.commit())
        d->error = foutmelding::bestand(foutmelding::Bestandsactie::Vervangen, d->file).tekst();
    // Also sets the caller's text on success, to empty, so no older message is left in it.
    if (error)
        *error = d->error;
    return d->error.isEmpty();
}

namespace {

// The file at `path` holds exactly `bytes` already.
bool holdsAlready(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Comparing sizes first saves reading a file that differs anyway. A missing file has size 0,
    // like empty `bytes`, but fails to open, so an empty file still gets created.
    if (f.size() != bytes.size() || !f.open(QIODevice::ReadOnly))
        return false;
    return f.readAll() == bytes;
}

} // namespace

// No value means the file could not be opened; an empty file gives an empty array. restoreFile
// relies on that difference.
std::optional<QByteArray> fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

bool restoreFile(const QString &path, const std::optional<QByteArray> &bytes, QString *error)
{
    if (bytes)
        return saveFile(path, *bytes, error);
    if (error)
        error->clear();
    // Without bytes the file has to go, and one that is not there counts as done.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

bool saveFileIfChanged(const QString &path, const QByteArray &bytes, QString *error)
{
    if (holdsAlready(path, bytes)) {
        if (error)
            error->clear();
        return true;
    }
    return saveFile(path, bytes, error);
}

bool saveFile(const QString &path, const QByteArray &bytes, QString *error)
{
    SafeFileWriter f(path);
    (void)f.write(bytes);   // a failure is what commit() reports
    return f.commit(error);
}

bool saveLines(const QString &path, const QStringList &lines, QString *error)
{
    return saveFile(path, codec::joinLines(lines), error);
}

} // namespace qor
