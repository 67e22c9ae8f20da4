#include "clocks/taurisring.h"

#include "clocks/primitives.h"
#include "platform/values.h"

#include <array>

namespace qor::clocks {

namespace {

struct Landcode {
    int code;
    const char *land;
};
constexpr std::array<Landcode, 13> landen{{{0, "D"}, {4, "L"}, {6, "I"}, {7, "P"}, {8, "E"}, {9, "NL"}, {10, "F"},
                                           {11, "B"}, {12, "PL"}, {13, "DK"}, {14, "GB"}, {15, "CH"}, {20, "AU"}}};

// Bits `van` .. `van + breedte - 1` (1 = the top bit of byte 1) as a number.
quint32 bits(const QByteArray &r, int van, int breedte)
{
    quint32 w = 0;
    for (int i = van; i < van + breedte; ++i) {
        const int byte = (i - 1) / 8;
        const int bit = 7 - (i - 1) % 8;
        w = (w << 1) | quint32(bittest(qint16(quint8(r.at(byte))), bit));
    }
    return w;
}

QString groep(quint32 v)
{
    const quint32 code = v / 45;
    const QChar c = (code >= 48 && code <= 57) ? QChar(char(code)) : QLatin1Char(' ');
    return QString(c) + QString::number(v % 45);
}

} // namespace

std::optional<QString> taurisLand(int code)
{
    for (const auto &l : landen)
        if (l.code == code)
            return QString::fromLatin1(l.land);
    return std::nullopt;
}

int taurisLandcode(const QString &land)
{
    const QString t = land.trimmed().toUpper();
    for (const auto &l : landen)
        if (t == QLatin1String(l.land))
            return l.code;
    return 63;
}

std::optional<TaurisRing> taurisringen(const QByteArray &r, const QByteArray &chip)
{
    if (r.size() != 7 || chip.size() != 4)
        return std::nullopt;
    TaurisRing t;
    t.sexe = bits(r, 2, 1) ? QStringLiteral("  ") : bits(r, 1, 1) ? QStringLiteral("V") : QStringLiteral("M");
    // The five bits hold 0 to 31: the rings of 2000 to 2031, the same rule
    // the writing side keeps.
    t.jaar = int(bits(r, 4, 5));
    t.land = taurisLand(int(bits(r, 9, 6)));
    const quint32 groep1 = bits(r, 15, 11);
    const QString tekst = (groep1 == 0 ? QStringLiteral(" 0") : groep(groep1)) + groep(bits(r, 26, 11))
        + QStringLiteral("%1").arg(bits(r, 37, 20), 6, 10, QLatin1Char('0'));
    t.ringnummer = values::Format(double(values::ValInt(QString(tekst).remove(QLatin1Char(' ')))),
                                  QStringLiteral("#0000000"));
    for (char b : chip)
        t.chipcode += hexn(quint8(b), 2);
    return t;
}

bool taurisringVorm(const QByteArray &r)
{
    if (r.size() != 7)
        return false;
    const quint32 groep2 = bits(r, 26, 11);
    return bits(r, 15, 11) == 0 && (groep2 == 0 || (groep2 / 45 == 36 && groep2 % 45 <= 9))
        && bits(r, 37, 20) <= 999999;
}

std::optional<QByteArray> taurisringBytes(const QString &sexe, const QString &jaar, const QString &land,
                                          const QString &ring, const QString &chip, bool geldigeChip)
{
    std::vector<bool> b;
    auto schrijf = [&b](quint32 waarde, int breedte) {
        for (int i = breedte - 1; i >= 0; --i)
            b.push_back((waarde >> i) & 1);
    };
    const QString s = sexe.trimmed().toUpper();
    if (s == QLatin1String("M"))
        schrijf(0b001, 3);
    else if (s == QLatin1String("V"))
        schrijf(0b101, 3);
    else if (s.isEmpty())
        schrijf(0b111, 3);
    else
        return std::nullopt;

    qint64 j = 0;
    if (!values::wholeNumber(jaar.trimmed(), 0, 9999, &j))
        return std::nullopt;
    // The same rule as the reading side: the field holds the years 2000 to
    // 2031. A ring of 1995 to 1999 cannot be told from one of 2025 to 2029
    // and is not sent.
    j %= 100;
    if (j > 31)
        return std::nullopt;
    schrijf(quint32(j), 5);
    schrijf(quint32(taurisLandcode(land)), 6);

    // Seven-digit rings: group 1 empty, group 2 "no character" with the
    // first digit; six digits or fewer: both groups 0. Longer ring numbers
    // do not fit the record's groups.
    const QString r = ring.trimmed();
    qint64 nummer = 0;
    if (r.size() > 7 || !values::wholeNumber(r, 0, 9999999, &nummer))
        return std::nullopt;
    if (r.size() == 7) {
        schrijf(0, 11);
        schrijf(36 * 45 + quint32(r.at(0).digitValue()), 11);
    } else {
        schrijf(0, 11);
        schrijf(0, 11);
    }
    schrijf(quint32(nummer % 1000000), 20);

    QByteArray uit(7, '\0');
    for (int i = 0; i < 56; ++i)
        if (b[size_t(i)])
            uit[i / 8] = char(quint8(uit[i / 8]) | (0x80 >> (i % 8)));
    QString c = chip.trimmed();
    if (c.isEmpty() || !geldigeChip || c.size() != 8)
        c = QStringLiteral("00000000");
    std::vector<quint8> chipbytes(4, 0);
    hex2bytes(c, chipbytes);
    for (quint8 x : chipbytes)
        uit += char(x);
    uit += '\0';
    return uit;
}

} // namespace qor::clocks
