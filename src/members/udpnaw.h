#pragma once
// The federation's member file, the "NAW UDP-bestand": one fixed-width record
// of 374 characters a line (record type 106), Windows-1252, CR LF, no heading.
// Member records update or add members; a record whose member part (positions
// 12-15) is 0 describes a club. This system writes member records only.
//
// Positions this system adds to what the federation fills (the federation
// leaves them "0"): 315-322 carry the whole samenspel code, so that a file
// written here and read back keeps it (23-25 keep their old use as well).

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace qor {
class RecordStore;
}

namespace qor::members {

constexpr int kNawLengte = 374;

// The tick list `updatevelden`: rows 1..34 (index 0 unused). Row k is member
// field k, except row 11 ("Midfond"), which reads position 24 into the field
// "Midfond", and row 20 ("CH/CO"), which selects nothing.
using Vinken = std::array<bool, 35>;
QStringList updateveldenNamen();      // the 34 row names, row 1 first
Vinken alleVinken();

// One record line for the current member record of `lid`.
QString nawRegel(const RecordStore &lid);

// A member file read and checked before anything is stored.
struct NawBestand {
    QStringList leden;     // member record lines of the chosen club(s)
    QStringList clubs;     // club record lines of the chosen club(s)
    QStringList fouten;    // damaged record lines ("Regel 12: ...")
    int records = 0;       // record lines in the whole file
    bool leesbaar = true;  // false when the file could not be read
    bool goed() const { return leesbaar && fouten.isEmpty() && !(leden.isEmpty() && clubs.isEmpty()); }
};

// Decodes the file (UTF-8 when it is valid UTF-8 with multi-byte characters,
// Windows-1252 otherwise), so that each character is one position. With
// `vreemdeTekens` every character outside ASCII becomes one "?".
NawBestand leesNawBestand(const QByteArray &bytes, const QString &clubfilter, bool vreemdeTekens);

// Copies the ticked fields of one record line into the current member record
// (the caller updates it). `vandaag` fixes the youth-member age rule.
void updaten(RecordStore &lid, const QString &regel, const Vinken &v, const QDate &vandaag);

struct NawResultaat {
    int nieuw = 0;
    int bijgewerkt = 0;
    int clubs = 0;
    int verwijderd = 0;
    QString fout;   // not empty: the store refused a write; nothing was stored
};

// What nawToepassen would do with the file, counted without storing
// anything: members deleted first, added, updated, and the clubs.
NawResultaat nawTellen(const NawBestand &bestand, RecordStore &lid, bool wissen, const QString &clubfilter);

// Stores a checked file: with `wissen` the members of the chosen club (all
// members for "9999") are deleted first. Every member line updates the member
// with its number or adds one, which always gets its number.
NawResultaat nawToepassen(const NawBestand &bestand, RecordStore &lid, RecordStore &ver,
                          const Vinken &v, bool wissen, const QString &clubfilter,
                          const QDate &vandaag);

// The whole member store as a member file, in member-number order. Members
// without a valid member number are left out. False when writing failed.
[[nodiscard]] bool nawExporteren(RecordStore &lid, const QString &pad, int *aantal = nullptr);

// One text line per member with the ticked fields in fixed-width columns.
QString tekstRegel(const RecordStore &lid, const Vinken &v);
bool textbestand(RecordStore &lid, const QString &pad, const Vinken &v);

} // namespace qor::members
