#pragma once
// The clocks of one participant in the arrivals window's clock table
// (`KlokkenTabel`, one row per clock, column i = field i of the race's clock
// store `klok`): loading, creating, storing and removing a clock, and the
// clock's deviation from a typed number of seconds or its own reading.
//
// A row finds its record by its own key (column 3, `SLEUTEL`), never by its
// position: after a sort on the set time or a removal the positions no longer
// match the clock numbers, and writing by position would overwrite another
// clock of the member.

#include "core/records.h"

#include <QDateTime>
#include <QString>

namespace qor {

class Grid;
class RecordStore;

namespace klokkolom {
enum {
    Pkey = klokveld("Pkey"), Ver = klokveld("Ver"), Lid = klokveld("Lid"),
    Sleutel = klokveld("SLEUTEL"), Kloknr = klokveld("Kloknr"), Dag1 = klokveld("DAG1"),
    Tijd1 = klokveld("TIJD1"), Zetslag = klokveld("ZETSLAG"), Dag2 = klokveld("DAG2"),
    Tijd2 = klokveld("TIJD2"), Mklok = klokveld("M_KLOK"), Verloop = klokveld("VERLOOP"),
    Lklok = klokveld("L_KLOK"), Systeem = klokveld("Systeem"), Type = klokveld("Type"),
    Invoer = klokveld("Invoer"), Kolommen = 16
};
}

// A date-time as the clock table's date columns hold it, and back.
QString kloktijdtekst(const QDateTime &moment);
QDateTime kloktijd(const QString &tekst);

// The member's clocks into the table (cut back to its header), sorted on the
// set time, row 1 current. Returns the number of clocks.
int klokkenLaden(Grid &flexklok, RecordStore &klok, const QString &lidnr);

// A new clock of the member at the end of the table: its number is one above
// the highest the member has (in the table or in the store), its record is
// added at once with the given set and stop moments, deviation 0, type 2
// (electronic) and entry mark 1 (typed). Returns its row, -1 when the store
// refused it.
int klokAanmaken(Grid &flexklok, RecordStore &klok, const QString &centrum, const QString &lidnr,
                 const QDateTime &zetslag, const QDateTime &mklok);

// Writes row r into its own record; false (nothing written) when the row's
// key has no record.
[[nodiscard]] bool klokOpslaan(const Grid &flexklok, RecordStore &klok, int r);

// Deletes the record of row r and removes the row; the record of another
// clock is never touched (a row whose key has no record is removed alone).
// False when the store refused the deletion: the row stays, as the store
// still holds the clock.
[[nodiscard]] bool klokVerwijderen(Grid &flexklok, RecordStore &klok, int r);

// The member's pigeons of the race that stand on clock number `kloknr`: an
// arrival clocked on it, or it named as their control clock. Each is named
// by its ring (the sheet's number for a pigeon without one) and, when
// clocked on it, its arrival time. A clock that pigeons stand on is not to
// be removed: their arrivals would point to a clock that no longer exists.
QStringList duivenOpKlok(RecordStore &duif, const QString &lidnr, int kloknr);
// The member's pigeons whose arrival on clock `kloknr` (on its day of a race
// released on `losdatum`) would lie before the set time `zetslag` or after the
// stop `mklok`, named as above: a clock is not set or stopped past an arrival
// it holds, which would then count by times it could not have had.
QStringList duivenBuitenKlok(RecordStore &duif, const QString &lidnr, int kloknr, const QDate &losdatum,
                             const QDateTime &zetslag, const QDateTime &mklok);

// A clock's set time against the race's release. A clock runs from its set
// time through the release, so a set time after the release, or one more
// than `kMaxZetdagen` days before it (a slip of a digit in the day gives
// weeks), is most likely mistyped; both can still be true (a release put off
// for days), so they are put to the user, not refused. The question to ask,
// empty when the set time lies in reason; `geldig` false when the set time
// is no date at all, which is refused.
inline constexpr qint64 kMaxZetdagen = 7;
struct Zetslagtoets {
    bool geldig = true;
    QString vraag;
};
Zetslagtoets zetslagToetsen(const QDateTime &zetslag, const QDateTime &losdatum);

// The deviation typed in the clock table for a clock stopped at `mklok`:
// up to 5 characters a number of seconds (may be negative), exactly 6 the
// clock's own reading HHMMSS, taken on the date that lies nearest to the stop
// (a stop at 23:59:50 read as 000005 is five seconds fast the next day).
// Another length computes nothing; a number of seconds beyond a day either
// way, or a text that is no whole number, computes nothing and says why.
inline constexpr qint64 kMaxKlokverloop = 86400;
struct Klokverloop {
    bool berekend = false;
    QDateTime lklok;        // the clock's own reading at the stop
    qint64 seconden = 0;    // lklok - mklok
    QString fout;           // the field's message when the text was refused
};
Klokverloop verloopInvoeren(const QString &tekst, const QDateTime &mklok);

// The row of clock number `kloknr` (column 4), -1 when the member has none.
int klokrij(const Grid &flexklok, int kloknr);

// The clock a pigeon without one is put on: clock 1, or when that was
// removed the lowest number the member still has (his only clock may be
// number 2); 0 when he has none.
int voorgesteldeKlok(const Grid &flexklok);

// The readings of the clock of row r as the flight time needs them; the own
// reading follows the stop when none was entered.
struct Klokstand {
    bool gevonden = false;
    QDateTime zetslag, mklok, lklok;
    qint16 type = 2;
};
Klokstand klokstand(const Grid &flexklok, int r);

} // namespace qor
