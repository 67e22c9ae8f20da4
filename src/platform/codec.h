#pragma once
// Files exchanged with other stations are Windows-1252 bytes with CR LF line
// ends. This is the one place that converts between those bytes and text.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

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
// Whether the bytes start with a UTF-8 byte-order mark: a file that says it
// is UTF-8. The program's own exchange files are Windows-1252, whatever their
// bytes happen to look like, unless they say otherwise.
bool hasUtf8Bom(const QByteArray &bytes);
// The bytes read as UTF-8; nothing when they are not valid UTF-8.
std::optional<QString> fromUtf8Strict(const QByteArray &bytes);
// Whether a character is a control character (C0, DEL or C1): in a field of
// a file it is another text than was meant, and a reader refuses it.
bool isControl(QChar c);
// The same for a Windows-1252 byte: C0, DEL, and the five bytes the code
// page leaves undefined (they read as C1 control characters).
bool isControlByte(char b);
// The position of the first control character of a text, -1 when none.
qsizetype firstControl(QStringView text);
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
