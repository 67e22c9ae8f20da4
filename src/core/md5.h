#pragma once
// The MD5 digest (RFC 1321) of a text, taken over the text's Windows-1252
// bytes, one byte per character.

#include <QString>

class clsMD5 {
public:
    // 32 lower-case hexadecimal digits. Each call starts afresh, so one
    // instance serves any number of messages. A character that Windows-1252
    // cannot hold is hashed as "?", the byte it would get in a file.
    QString CalculateMD5(const QString &message) const;
};
