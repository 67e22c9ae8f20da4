#pragma once
// Check sums and number conversions of the clock protocols. Texts on the wire
// are byte strings: one character per byte.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace qor::clocks {

// Control characters of the dialogues.
namespace teken {
constexpr char STX = 0x02, ETX = 0x03, EOT = 0x04, ACK = 0x06, BS = 0x08, TAB = 0x09, NAK = 0x15;
}

// The sum of all byte codes modulo 256 (0 for an empty text): the check byte
// of the addressed frames and the Bricon commands.
char checksom8(const QByteArray &tekst);

// The upper-case hexadecimal digits of `waarde`, padded with "0" on the left
// to `n` digits; of a longer number only the last n digits.
QString hexn(qint64 waarde, int n);

// Pairs of hexadecimal digits to bytes, the first pair to element 0. A pair
// that is not hexadecimal gives 0, an odd last digit converts alone, and
// elements beyond `bytes` are not written. Texts longer than 255 characters
// convert nothing.
void hex2bytes(const QString &tekst, std::vector<quint8> &bytes);

// 1 when bit `n` (0 = least significant) of the 16-bit `waarde` is set.
int bittest(qint16 waarde, int n);

// The number written in base `van` written in base `naar` (2..36). Digits
// are 0-9 and A-Z in either case. Nothing when a base is out of range or a
// character is no digit of `van`, or the value passes 2^53.
std::optional<QString> grondtal(const QString &tekst, int van, int naar);

} // namespace qor::clocks
