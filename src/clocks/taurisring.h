#pragma once
// The Tauris clock's packed 7-byte ring record (sex, ring year, country and
// ring number in 56 bits) with the 4 bytes of the pigeon's chip code beside
// it, read and written in one place.

#include <QByteArray>
#include <QString>

#include <optional>

namespace qor::clocks {

struct TaurisRing {
    QString sexe;                 // "M", "V", or two blanks when not given
    int jaar = 0;                 // two-digit ring year
    std::optional<QString> land;  // nothing: a country outside the table
    QString ringnummer;           // at least seven digits
    QString chipcode;             // 8 hexadecimal digits
};

// The country of a Tauris country code and back (63: any other country).
std::optional<QString> taurisLand(int code);
int taurisLandcode(const QString &land);

// Decodes one record and its chip bytes; nothing unless they are 7 and 4
// bytes long.
std::optional<TaurisRing> taurisringen(const QByteArray &ringbytes, const QByteArray &chipbytes);

// Whether a record holds a ring number of the form both sides share: group 1
// empty and group 2 empty or "no character" with one digit, so at most seven
// digits. A record shifted by a lost byte rarely passes.
bool taurisringVorm(const QByteArray &ringbytes);

// The 12 bytes of one ring of the coupling upload: the record, the chip and
// 0x00. `geldigeChip` false (or an empty chip) sends chip 00000000. Nothing
// when the ring cannot be coded: a year outside the record's range (2000 to
// 2031, so a ring of 1995 to 1999 is not sent), a sex
// other than "M", "V" or empty, or a ring number the record cannot hold.
std::optional<QByteArray> taurisringBytes(const QString &sexe, const QString &jaar, const QString &land,
                                          const QString &ring, const QString &chip, bool geldigeChip);

} // namespace qor::clocks
