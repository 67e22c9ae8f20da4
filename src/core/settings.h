#pragma once
// The settings file "qor2000.ini": ANSI text with CR LF line ends, section
// headers "[name]" on a line of their own and key lines "key=value". Every
// setting of the program is read and written one key at a time through these
// two functions, so that every window sees the same matching rules.

#include <QList>
#include <QString>

#include <utility>

namespace qor {

// Path of "qor2000.ini" in the program folder (an existing file whose name
// differs only in letter case is used as it is).
QString inipad();

// The value of `key` in `section`, or "" when the file, the section or the
// key is missing. Section and key names match without regard to case; the
// value is the rest of the key line, unchanged. A section ends at the next
// header line (a line that, without its outer blanks, starts with "[" and ends
// with "]"); a "[" inside a value does not end it. A missing file is created
// empty. `ok` (optional) is false when the file could not be read.
QString leesini(const QString &file, const QString &section, const QString &key, bool *ok = nullptr);

// Sets `key` in `section` to `value` and rewrites the whole file safely (a
// temporary file renamed into place). A key that is missing is added directly
// under its section header; a missing section is appended after one blank line.
// Headers are found line by line whatever the line ends (CR LF, LF or CR);
// untouched lines keep theirs, new lines get CR LF. The result has no leading
// or trailing blank lines, never two blank lines in a row and ends with
// exactly one CR LF; a value keeps a tab or control character at its end. Refused (false, file unchanged): a section, key
// or value holding CR or LF, a key starting with "[" (it could never be read
// back), or a file that cannot be read or written.
[[nodiscard]] bool schrijfini(const QString &file, const QString &section, const QString &key, const QString &value);
// Several keys of one section in one safe rewrite, as if written one after the
// other: a form whose values belong together is on disk whole or not at all.
// One refused key or value refuses them all.
[[nodiscard]] bool schrijfini(const QString &file, const QString &section,
                              const QList<std::pair<QString, QString>> &keys);

// A yes/no setting as stored: "True"/"False" (any case) or a number, non-zero
// being yes. Anything else leaves `target` as it was and gives false.
bool leesjanee(const QString &text, bool &target);

} // namespace qor
