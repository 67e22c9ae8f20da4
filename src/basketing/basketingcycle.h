#pragma once
// The participant cycle of the basketing window without its widgets: loading
// a participant's stored pool sheets, telling whether a typed sheet is still
// unstored, the basketing statement's file and copies, and bringing the
// loft-ring register up to date when the basketing ends.

#include <QString>

#include <functional>

namespace qor {

class Grid;
class RecordStore;
struct Inkorftabellen;

// The member's stored pool sheets into the pool-sheet table: a row per
// organisation of the race with its name, level and fee marks, then every
// record of the member on the row of its organisation level (a record whose
// level is not in the race is passed over), and the station table on the
// sheets' station. `zondag` gets the Sunday flag (1 when nothing is stored).
// Returns the number of records shown.
int poulestatenLaden(Inkorftabellen &t, RecordStore &vspoule, const QString &lidnr, int &zondag);

// True when a sheet row holds what the pool-sheet store does not: counts
// typed for a member with no stored sheet of that organisation, or counts
// that differ from the stored ones. Whatever is true here would be lost by
// leaving the participant without "Volgende deelnemer".
bool poulestaatOnopgeslagen(const Grid &flexpoul, RecordStore &vspoule);

// Before one more pigeon of the participant in hand is stored: his sheets
// are stored first when the store does not hold them as typed (the amount
// paid left open), so that the race never holds a pigeon that no stored
// sheet pays for; a stop between the two leaves a sheet, never a pigeon
// alone. `duiven` is the number of his pigeons once this one is stored.
// False (the reason in `fout`; the pigeon must not be stored) when there is
// no member in hand, the sheets could not be stored, or the stored sheets
// take fewer pigeons. `bewaard` tells whether the sheets were stored.
[[nodiscard]] bool poulestaatDekken(Inkorftabellen &t, RecordStore &vspoule, int duiven, bool *bewaard = nullptr,
                                    QString *fout = nullptr);

// True when the pool-sheet store holds a sheet of the member.
bool heeftPoulestaat(RecordStore &vspoule, const QString &lidnr);

// True when a stored sheet of the member still has its payment open (an
// amount due and nothing paid on it): he was stored while in hand and never
// finished, also when a stop came in between.
bool poulestaatInHand(RecordStore &vspoule, const QString &lidnr);
// Calls `doe` with each record of member `lid` (trimmed) in `store` current,
// by its index "Lid", until `doe` returns false. False when it stopped so.
bool elkRecordVanLid(RecordStore &store, const QString &lid, const std::function<bool()> &doe);

// The first pigeon row of the participant when the pool sheet is confirmed:
// row 1 with sequence number 1, its station and member; its record comes
// when the row is first stored. Returns the row.
int eersteDuifrij(Inkorftabellen &t);

// The basketing statement's PDF document: program folder + "\Inkorven\D" +
// race code + "-" + member number + ".PDF".
QString inkorfstaatpad(const QString &programmapad, const QString &wedvluchtcode, const QString &lidnr);
// The document name the statement gets while it prints.
QString inkorfstaatnaam(const QString &wedvluchtcode, const QString &lidnr);
// The copies asked in the race set-up ("Aantal te printen kopieen: "), a
// whole number (0 for text that is none).
int aantalKopieen(const QString &tekst);

// Prints and files the basketing statement of the participant in hand
// (`akopie` the copies asked, `waar` the PDF document). The statement
// belongs to its own part of the program, which installs itself in the
// layer's hooks; without it nothing is printed. True when the statement's
// document was written.
using Inkorfstaatprinter = std::function<bool(int akopie, const QString &waar)>;
bool heeftInkorfstaatprinter();
[[nodiscard]] bool printinkorfstaat(int akopie, const QString &waar);

// Brings the loft-ring register `hok` up to date from every pigeon of the
// race: a registered ring is marked basketed; an unregistered one is added
// (system "Inkorven"). In a race whose code starts with "N" a registered ring
// stays as it is and an added young pigeon of the race year is not marked
// basketed. Returns the number of rings added, or -1 (the reason in `fout`)
// when a ring could not be stored: then none is.
int hokringenBijwerken(RecordStore &duif, RecordStore &hok, const QString &wedvluchtcode, int wedstrijdjaar,
                       QString *fout = nullptr);

} // namespace qor
