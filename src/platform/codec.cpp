#include "platform/codec.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace qor::codec {

namespace {

// Bytes 0x80..0x9F. Windows-1252 leaves five of them undefined; those map to
// the C1 control character of the same code so that every byte survives a
// round trip through text.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

// The byte for one UTF-16 code unit, or -1 when Windows-1252 has none.
int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < int(kHigh.size()); ++i) {
        if (kHigh[size_t(i)] == c)
            return 0x80 + i;
    }
    return -1;
}

// Whether a byte of 0x80..0x9F occurs, eight bytes at a time: their top
// three bits are 100, so masked and flipped they become a zero byte, which
// the usual test for a zero byte in a word finds.
bool hasC1Byte(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w = 0;
        std::memcpy(&w, p + i, sizeof w);
        const quint64 x = (w & 0xE0E0E0E0E0E0E0E0ULL) ^ 0x8080808080808080ULL;
        if ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL)
            return true;
    }
    for (; i < n; ++i)
        if (uchar(p[i]) - 0x80u < 0x20u)
            return true;
    return false;
}

} // namespace

QString fromCp1252(const QByteArray &bytes)
{
    // Text without a byte of 0x80..0x9F is Latin-1 as it stands (most lines
    // of a race file are), which Qt widens fast.
    if (!hasC1Byte(bytes))
        return QString::fromLatin1(bytes);
    QString text;
    text.resize(bytes.size());
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

QString decodeText(const QByteArray &bytes)
{
    const bool high = std::any_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) > 127; });
    if (high) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString t = utf8.decode(bytes);
        if (!utf8.hasError()) {
            if (t.startsWith(QChar(0xFEFF)))
                t.remove(0, 1);
            return t;
        }
    }
    QString t = fromCp1252(bytes);
    for (QChar &c : t)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = QLatin1Char('?');
    return t;
}

bool hasUtf8Bom(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

std::optional<QString> fromUtf8Strict(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString t = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return t;
}

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

bool isControlByte(char b)
{
    const auto u = uchar(b);
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F && kHigh[u - 0x80] == char16_t(u));
}

qsizetype firstControl(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isControl(text.at(i)))
            return i;
    return -1;
}

QByteArray toCp1252(const QString &text, char replacement)
{
    QByteArray bytes;
    appendCp1252(bytes, text, replacement);
    return bytes;
}

void appendCp1252(QByteArray &out, QStringView text, char replacement)
{
    const qsizetype begin = out.size();
    out.resize(begin + text.size());   // never more bytes than characters
    char *p = out.data() + begin;
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A character outside the basic plane is one character: one replacement.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            p[n++] = replacement;
            ++i;
            continue;
        }
        const int b = byteFor(c);
        p[n++] = b < 0 ? replacement : char(b);
    }
    out.resize(begin + n);
}

bool fitsCp1252(const QString &text)
{
    for (const QChar c : text) {
        if (byteFor(c.unicode()) < 0)
            return false;
    }
    return true;
}

QStringList splitLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.append(fromCp1252(bytes.mid(start, i - start)));
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(fromCp1252(bytes.mid(start)));
    return lines;
}

QByteArray joinLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += toCp1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace qor::codec
