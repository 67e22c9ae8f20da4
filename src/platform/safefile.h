#pragma once
// Files the program rewrites are written to a temporary file beside them and
// renamed into place, so a crash or a full disk never leaves half a file.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qor {

// Replaces the file at `path` with `bytes`. The folder must exist. False (and
// the old file untouched) when anything failed; `error` then says why.
[[nodiscard]] bool saveFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// The lines as Windows-1252 text with CR LF line ends, saved as above.
[[nodiscard]] bool saveLines(const QString &path, const QStringList &lines, QString *error = nullptr);

} // namespace qor
