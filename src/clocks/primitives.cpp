/*
 * Computes the check byte of the clock protocols and converts numbers between text, bytes and
 * other bases. The functions keep no state, and only hex2bytes leans on another one, hexcijfer,
 * for the value of a digit. Input that cannot be converted is answered with 0, an untouched vector
 * or nullopt.
 */
#include "clocks/primitives.h"

#include <cmath>

namespace qor::clocks {

char checksom8(const QByteArray &tekst)
{
    unsigned som = 0;
    for (char c : tekst)
        som += quint8(c);
    return char(som & 0xFF);
}

QString hexn(qint64 waarde, int n)
{
    // A negative value is taken as its 64-bit two's complement, so hexn(-1, 4) gives "FFFF".
    const QString h = QString::number(quint64(waarde), 16).toUpper();
    if (h.size() >= n)
        return h.right(n);
    return QString(n - h.size(), QLatin1Char('0')) + h;
}

namespace {
int hexcijfer(QChar c)
{
    const char a = c.toLatin1();
    if (a >= '0' && a <= '9')
        return a - '0';
    if (a >= 'A' && a <= 'F')
        return a - 'A' + 10;
    if (a >= 'a' && a <= 'f')
        return a - 'a' + 10;
    return -1;
}
} // namespace

void hex2bytes(const QString &tekst, std::vector<quint8> &bytes)
{
    if (tekst.size() > 255)
        return;
    // "1AF" on two elements gives 0x1A and then 0x0F for the lone last digit.
    for (qsizetype i = 0, e = 0; i < tekst.size() && e < qsizetype(bytes.size()); i += 2, ++e) {
        const int hoog = hexcijfer(tekst.at(i));
        if (i + 1 >= tekst.size()) {
            bytes[e] = hoog < 0 ? 0 : quint8(hoog);
            break;
        }
        const int laag = hexcijfer(tekst.at(i + 1));
        bytes[e] = (hoog < 0 || laag < 0) ? 0 : quint8(hoog * 16 + laag);
    }
}

int bittest(qint16 waarde, int n)
{
    if (n < 0 || n > 15)
        return 0;
    return (quint16(waarde) >> n) & 1;
}

std::optional<QString> grondtal(const QString &tekst, int van, int naar)
{
    if (van < 2 || van > 36 || naar < 2 || naar > 36)
        return std::nullopt;
    constexpr quint64 grens = quint64(1) << 53;
    quint64 waarde = 0;
    for (QChar c : tekst) {
        const char a = c.toUpper().toLatin1();
        int cijfer = -1;
        if (a >= '0' && a <= '9')
            cijfer = a - '0';
        else if (a >= 'A' && a <= 'Z')
            cijfer = a - 55;
        if (cijfer < 0 || cijfer >= van)
            return std::nullopt;
        // Dividing first means the test itself cannot overflow; what passes keeps waarde * van +
        // cijfer at or below 2^53.
        if (waarde > (grens - quint64(cijfer)) / quint64(van))
            return std::nullopt;
        waarde = waarde * quint64(van) + quint64(cijfer);
    }
    if (waarde == 0)
        return QStringLiteral("0");
    QString uit;
    while (waarde > 0) {
        const int rest = int(waarde % quint64(naar));
        // 55 is 'A' - 10. 255 in base 16 leaves remainders 15 and 15, prepended as "FF".
        uit.prepend(QChar(rest < 10 ? '0' + rest : rest + 55));
        waarde /= quint64(naar);
    }
    return uit;
}

} // namespace qor::clocks
