#pragma once
// Reading the money settlements that calculation stations send into the
// prize-money ledger "uitbetalen.grd" (basketing/uitbetalen.h): one row per
// member with prize money, keyed so that the same settlement never enters
// the ledger twice, and the log of what was read.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace qor {

class Grid;
class RecordStore;

namespace afrekening {

struct Leesverslag {
    bool gelezen = false;   // the file could be read
    int toegevoegd = 0;     // rows added to the ledger
    int alBekend = 0;       // member lines already in the ledger
};

// The race a settlement names in its race line ("<organisation>, wedvlucht:
// <race>, gelost: ..."); empty when it names none.
QString wedvluchtUitAfrekening(const QStringList &regels);

// The key of a ledger row: member, "-", race, "-", settlement number.
QString sleutel(const QString &lidnr, const QString &wedvlucht, const QString &nummer);

// Reads the settlement text at `pad` into the ledger `g`. A line with
// "AFREKENING" sets the settlement number (the 9 characters 12 after the
// word); a line whose first 8 characters are a member of `leden` with prize
// money above 0 (characters 96-107, a decimal comma allowed) adds a row:
// member, printed name, `wedvluchtnaam`, `organisatie`, the money as written,
// no paid mark, the key. The key takes the race the settlement names (the
// current race when it names none), so a settlement read again, also while
// another race is open, adds nothing.
Leesverslag inlezen(Grid &g, const QString &pad, RecordStore &leden, const QString &wedvluchtnaam,
                    const QString &organisatie);

// Removes every row with a paid mark; returns how many went.
int betaaldVerwijderen(Grid &g);

// Program folder + "\vluchten\log-afrekening.txt".
QString logpad();
// Appends one line to the log: the moment between "#" characters, then the
// race code, the organisation and the file read, each in double quotes.
[[nodiscard]] bool loggen(const QDateTime &moment, const QString &wedvluchtcode, const QString &organisatie,
                          const QString &pad, QString *fout = nullptr);

} // namespace afrekening
} // namespace qor
