#pragma once
// Files exchanged with other stations are Windows-1252 bytes with CR LF line
// ends. This is the one place that converts between those bytes and text.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qor::codec {

// Windows-1252 bytes to text. The five bytes Windows-1252 leaves undefined
// (0x81 0x8D 0x8F 0x90 0x9D) map to the control characters of the same code.
QString fromCp1252(const QByteArray &bytes);
// The text of a file that comes from outside (another station, the
// federation, an editor): UTF-8 when the bytes are valid UTF-8 holding at
// least one multi-byte character (a leading byte-order mark is dropped),
// Windows-1252 otherwise, where a byte that Windows-1252 leaves undefined
// becomes "?" rather than a control character.
QString decodeText(const QByteArray &bytes);
// Text to Windows-1252 bytes, one byte per character; a character that
// Windows-1252 cannot hold becomes `replacement`.
QByteArray toCp1252(const QString &text, char replacement = '?');
// The same appended to `out` (for a writer that gathers many lines in one
// buffer without a copy of each).
void appendCp1252(QByteArray &out, QStringView text, char replacement = '?');
// True when every character of the text has a Windows-1252 byte.
bool fitsCp1252(const QString &text);

// Splits Windows-1252 file content into lines (CR LF, LF or CR ends a line);
// a final line break gives no empty last line.
QStringList splitLines(const QByteArray &bytes);
// Joins lines to Windows-1252 bytes, each line ended by CR LF.
QByteArray joinLines(const QStringList &lines);

} // namespace qor::codec
