#pragma once
// Files the program rewrites are written to a temporary file beside them and
// renamed into place, so a crash or a full disk never leaves half a file.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qor {

// Replaces the file at `path` with `bytes`. The folder must exist. False (and
// the old file untouched) when anything failed; `error` then says why.
[[nodiscard]] bool saveFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// The same for the files a window keeps on closing (tables, layouts,
// settings): a file that holds `bytes` already is not written again, so a
// window opened and closed without a change leaves it and its date alone.
// A document the user asks for is written with saveFile, date and all.
[[nodiscard]] bool saveFileIfChanged(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// What the file at `path` holds, or nothing when there is no file to read:
// kept by a window that stores at once, to put the file back on Cancel.
std::optional<QByteArray> fileBytes(const QString &path);
// Puts the file back as fileBytes() found it: the same bytes, saved as
// above, or no file at all.
[[nodiscard]] bool restoreFile(const QString &path, const std::optional<QByteArray> &bytes, QString *error = nullptr);
// The lines as Windows-1252 text with CR LF line ends, saved as above.
[[nodiscard]] bool saveLines(const QString &path, const QStringList &lines, QString *error = nullptr);

// The same for a file written in parts as its bytes are made (a file too
// large to hold whole): nothing is in place until commit() succeeds. After a
// failed write nothing more is written and commit() reports that failure;
// a writer dropped without commit() leaves no file.
class SafeFileWriter {
public:
    explicit SafeFileWriter(const QString &path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    // False once anything failed (opening included).
    bool write(const QByteArray &bytes);
    // Puts the file in place; false with `error` saying why when it or
    // anything before it failed.
    [[nodiscard]] bool commit(QString *error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qor
