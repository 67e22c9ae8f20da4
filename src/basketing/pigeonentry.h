#pragma once
// The entry of a participant's basketed pigeons in the basketing window's
// pigeon table (`InkorfDuivenTabel`, basketing/tasktables.h), without widgets: the
// checks on rubber bands and rings, the completion of a ring typed short, the
// search number that takes a ring from the member's loft rings, storing the
// row in the race's pigeon store at the end of every edit, the automatic next
// row, and adding and removing a pigeon. The window shows the tables, asks
// the questions through `Vragen` and moves the focus as the outcome says.
//
// A row is tied to its record by the record's key in column 0; a row gets its
// record, written whole, once its ring is known and accepted, so a row never
// stored (refused, without a ring, or typed when the program stopped) leaves
// nothing in the race. Every ring key
// is the one of core/records.h: `ringkey`, for the pigeon and for the
// registered loft ring alike.

#include "core/records.h"

#include <QString>

#include <functional>

namespace qor {

class RecordStore;
struct Inkorftabellen;

namespace duifinvoer {

// Columns of the pigeon table that the entry reads or types.
enum Kolom {
    PKey = duifveld("Pkey"), Ver = duifveld("Ver"), Lid = duifveld("Lid"), Get1 = duifveld("Get(1)"),
    Band1 = duifveld("1e-band"), Band2 = duifveld("2e-band"), Jaar = duifveld("Jaar"),
    Ring = duifveld("Alu-ring"), ZuivTijd = duifveld("Zuiv-tijd"), Chipring = duifveld("Chipring"),
    Ringkey = duifveld("Ringkey"), Sexe = duifveld("Sexe"), Lidget = duifveld("Lidget"),
    Land = duifveld("Land"), GetLL = duifveld("Get(LL)"), Mandnr = duifveld("Mandnr"), Esa = duifveld("ESA"),
    LadiesNaam = duifveld("Ladies-L naam"), Kolommen = 41
};

// The rubber-band options of the race set-up (racedata().gummibanden).
enum Gummibanden { EenBand = 1, Gelijk = 2, Opeenvolgend = 3, Series = 4 };

// The window's working values, kept while it is open.
struct Invoerstand {
    int door = 27;            // the last input column of a row
    QString laatstejaar;      // the last ring year typed
    QString laatstemand;      // the last basket number typed
    bool uithoklijst = false; // the row's ring came from the ring table
    bool ringgetest = false;  // the row's ring has been tested
};

// The questions an edit may ask. `melding` shows a message (critical or
// plain); `vraag` asks Yes/No and returns Yes.
struct Vragen {
    std::function<void(const QString &tekst, const QString &titel, bool kritiek)> melding;
    std::function<bool(const QString &tekst, const QString &titel)> vraag;
};

// What the window does after an edit.
struct Uitkomst {
    bool opgeslagen = false;   // the row reached the store
    bool terugInBewerking = false; // the edited cell goes back into edit mode
    int terugKolom = -1;       // ... that column of the row
    int ringkeuze = -1;        // the user chooses among these ring rows: the ring table gets the focus here
    bool nieuweRij = false;    // a row was added (the window beeps)
    bool alleenLezen = false;  // every basketed pigeon is entered
};

// The settings an edit depends on.
struct Omgeving {
    int gummibanden = EenBand;
    bool ringtabelGetoond = true;
    QString *laatstering = nullptr;   // the program-wide last ring typed
    // Before a row is stored: the sheet in hand stored so that it covers
    // this many pigeons of the member; false keeps the row unstored (the
    // callee said why). Empty: the rows are stored without it.
    std::function<bool(int duiven)> dekken;
};

// `testvoetring`: column 18 := the ring key of the row's year and ring when
// both are filled. A pigeon of the race with the same key, other than the
// row's own record, refuses the ring with a message: false (the row must
// then not be stored). Marks the ring tested.
bool testvoetring(Inkorftabellen &t, Invoerstand &s, RecordStore &duif, int r, const Vragen &v);

// A cell (row r, column c) of the pigeon table has been edited.
Uitkomst bewerkt(Inkorftabellen &t, Invoerstand &s, RecordStore &duif, RecordStore &hok, int r, int c,
                 const Omgeving &o, const Vragen &v);

// Stores row r into its record (found by column 0; a row without one gets a
// new record, written whole); false when the row's record is gone or the
// store refused it.
[[nodiscard]] bool opslaan(Inkorftabellen &t, RecordStore &duif, RecordStore &hok, int r);

// The ring of ring-table row h goes into pigeon row r (year, ring, sex), as
// when the user takes it from the ring table, and is handled as a typed ring;
// nothing when row r lies beyond the stake of the member's sheet.
Uitkomst ringOvernemen(Inkorftabellen &t, Invoerstand &s, RecordStore &duif, RecordStore &hok, int r, int h,
                       const Omgeving &o, const Vragen &v);

// The row a ring taken from the ring table goes into, the pigeon table's
// current row being `r`: that row while it holds no stored pigeon, or when
// the ring table was reached to choose the ring of that very row
// (`gekozen`); a stored pigeon is otherwise never overwritten: the ring goes
// into the first row not yet stored, or a new row while the stake has room.
// -1 when the stake is full (said with a message).
int ringrij(Inkorftabellen &t, int r, bool gekozen, const Vragen &v);

// A new pigeon row at `rij` (inserted there) of the participant in hand; its
// record comes when the row is first stored. Returns the row.
int nieuweRij(Inkorftabellen &t, int rij);

// "Duif toevoegen": refusals as messages, else an empty row after the last
// row that came from a clock (or after the current row), and every stored
// row renumbered. Returns the new row, -1 when refused.
int toevoegen(Inkorftabellen &t, RecordStore &duif, bool basketingCentre, const Vragen &v);

// "Duif verwijderen": the current row and its record go (a row never stored
// has none and just leaves the table); the rest renumbered and stored. False
// when refused or nothing was removed.
bool verwijderen(Inkorftabellen &t, RecordStore &duif, bool basketingCentre, const Vragen &v);

// Column 3 := the row number for every row, and the row's record updated
// (fields 1 to 20 and the member-and-sequence key). False when a record could
// not be stored (duif.lastError() says why); the rows after it are not stored.
[[nodiscard]] bool hernummeren(Inkorftabellen &t, RecordStore &duif);

// The last input column: the highest of 8, 21, 25, 26 and 27 still shown.
int laatsteInvoerkolom(const Inkorftabellen &t);

// The pigeons the member baskets: the largest Inleg of his pool-sheet rows.
int inleg(const Inkorftabellen &t);

} // namespace duifinvoer
} // namespace qor
