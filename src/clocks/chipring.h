#pragma once
// The data block of a Tipes chip ring (the ring's country and its owner's NPO
// member number, with a CRC-8), and the antenna exchanges that read and
// write it.

#include "clocks/link.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace qor::clocks {

using Chipblok = std::array<quint8, 8>;

// The CRC-8 (x^8 + x^7 + x^6 + x + 1, most significant bit first, register
// from 0) of the 64 bits of the block taken as a plain polynomial division.
quint8 crc8chip(Chipblok blok);

// The block of country `land` and number `nummer` with its check byte, and
// its 16 hexadecimal digits. Nothing for a country above 1023 or a number
// that does not fit 34 bits.
std::optional<Chipblok> chipblok(int land, qint64 nummer);
QString chipblokHex(const Chipblok &blok);
// The decoded text of a block: country "000" and number "0000000000".
QString chipblokTekst(const Chipblok &blok);

// How a chip-ring read ended.
enum class Chipstatus {
    Gelezen = 0,     // code: the 13-digit decoded text
    Leeg = 1,        // never written or erased: code sixteen "0"
    Onvolledig = 2,  // malformed answer
    Beschermd = 3,   // the ring cannot be written
    GeenAntwoord = 4,
    CrcFout = 5,     // code: the 16 digits read
    Afgebroken = 6,  // the user cancelled
};
struct Chipringlezing {
    Chipstatus status = Chipstatus::GeenAntwoord;
    QString code;
    QByteArray antwoord;   // the antenna's raw answer
};

// Reads the block of the ring on the antenna (port open with the Tipes
// settings), in two attempts.
Chipringlezing leeschipring(Verbinding &v);

// Writes the block for `land` and `nummer` and reads it back. True only
// when the ring holds it afterwards; every failure gives its message.
[[nodiscard]] bool schrijfchipring(Verbinding &v, int land, qint64 nummer);

// The write exchange without ring data: brings the antenna back to its
// waiting state.
void wekantenne(Verbinding &v);

// The chip code of the ring on the antenna (command 185), polled until a
// ring is placed: the user's Cancel ends the wait, and an antenna that
// echoes but has no ring yet is no time-out. An antenna that does not echo
// at all is one.
Lezing wachtOpChipcode(Verbinding &v);

// The display form of a decoded code: "049..." as "987/65 43.210", "031..."
// as the member number and two blanks, any other as "ccc nnnnnnnnnn".
QString chipcodeopmaak(const QString &code);

} // namespace qor::clocks
