#pragma once
// The Ladies League of the basketing window: pigeons whose ring starts with
// "70" are signed for a named lady (the name of the member's registered
// loft ring) and numbered per name. The marking writes name and number into
// the pigeon rows and records and sets the Inleg of every Ladies League
// sheet row to the number of signed pigeons.

#include <QString>
#include <QStringList>

namespace qor {

class Grid;
class RecordStore;
struct Inkorftabellen;

// An organisation name that makes a sheet row a Ladies League.
bool isLadiesLeague(const QString &organisatie);

// The number of the `plaats`-th name of `namen` (0-based): how often that
// whole name occurs up to and including that place. A name is never counted
// inside a longer one ("ANNA" is not found in "ANNAMARIE").
int ladiesnummer(const QStringList &namen, int plaats);

// `Voorinput.ladies`: marks the participant's pigeon rows (records found by
// the row's key in column 0): "70" rings of a registered loft ring with a
// name get the name in column 40 and the number in column 26 (automatic:
// per name in table order; else the number typed in column 26 stays; a name
// of one character gets 0); a "70" ring that is not registered gets 0; any
// other ring loses name and number. Every Ladies League sheet row's Inleg
// becomes the number of signed pigeons, through the sheet's edit handling.
// Returns that number. `fout` gets the reason when a pigeon record could not
// be stored (the marking goes on; the table shows what was meant).
int ladiesMarkeren(Inkorftabellen &t, RecordStore &duif, bool automatisch, QString *fout = nullptr);

// The row of a ring in the ring table (column 2), compared as numbers so
// that leading zeros do not matter; -1 when absent.
int hokringRij(const Grid &flexhok, const QString &ring);

// A "70" ring has just been typed in pigeon row r: the row takes the Ladies
// League name of its registered loft ring and its number within that name,
// and every Ladies League sheet row's Inleg becomes the number of named
// pigeon rows. Nothing happens for a ring that is not registered.
void ladiesRingGetypt(Inkorftabellen &t, int r);

// The members with a sheet of organisation code `code` at any station, in
// store order, each once.
QStringList ladiesdeelnemers(RecordStore &vspoule, const QString &code);

// The pigeons of `leden` signed for a lady (a name and a number above 0):
// what a repair reports it made.
int ladiesGetekend(RecordStore &duif, const QStringList &leden);
// The line a repair ends with: how many participants it did and how many of
// their pigeons are signed; `ontbreekt` (not empty) names the member it could
// not load, where it stopped.
QString ladiesReparatieMelding(int gedaan, int getekend, const QString &ontbreekt);

} // namespace qor
