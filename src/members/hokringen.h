#pragma once
// The loft-ring register's record logic: the keys of a loft ring, completing
// a ring number typed short, the one-time key conversion of the store, the
// member table and the pigeon table of the register window and writing a
// pigeon row back into the store. The window (members/windows/hokring.h)
// only shows the tables and asks the questions.

#include "core/records.h"
#include "core/recordstore.h"
#include "platform/grid.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace qor::hokringen {

// Columns of the pigeon table `flexhok`; 0 to 13 carry the fields of
// HokringRecord with the same numbers.
enum Kolom {
    kPkey = hokveld("Pkey"), kJaar = hokveld("Jaar"), kRing = hokveld("Ringnummer"), kMV = hokveld("M/V"),
    kLand = hokveld("Land"), kVaccin = hokveld("Vaccin"), kKorf = hokveld("Korf"), kChip = hokveld("Chipring"),
    kSleutel = hokveld("Sleutel"), kLid = hokveld("Lid"), kSysteem = hokveld("Systeem"),
    kLadies = hokveld("Ladies-L"), kDatumVaccin = hokveld("Datum-vaccin"), kPloeg = hokveld("Ploeg"), kKey = 14,
    kBewerken = 15, kKolommen = 17
};

// The marker record whose presence says that the keys have been converted.
inline constexpr char16_t kMarkerSleutel[] = u"00-0000000000";
// The number of pigeons in the store: its records without the marker. The
// store's current index is kept.
int aantalDuiven(RecordStore &hok);
// "Sleutel": the member number followed by the last three characters of the ring.
QString sleutel(const QString &lidnr, const QString &ringnummer);
// The last three characters of the trimmed ring number.
QString laatsteDrie(const QString &ringnummer);
// A ring number typed with fewer than six characters is completed with the
// front of the last ring typed: 89 after 3456721 gives 3456789. An empty text
// or one of six characters or more stands as typed.
QString vulRingAan(const QString &getypt, const QString &laatstering);
// False for a chip code starting with "7A", "7F" or "14".
bool chipgeldig(const QString &chip);
// Text, "(", the count with one blank before it, ")": "Vaccin: ( 3)".
QString telKop(const QString &tekst, int aantal);
// The text the date cells show and are read from.
QString datumTekst(const QDate &d);

// The key conversion that runs when the register opens. Without the marker
// record: adds it (Lid = `inkorflokaal`) and gives every record with a year
// the key built from its year and ring. Returns the keys that are still not
// in the converted form (longer than 12 characters, the marker excepted);
// the caller shows them and deletes them only when the user agrees. With the
// marker already there nothing changes and the list is empty.
QStringList converteerSleutels(RecordStore &hok, const QString &inkorflokaal);
// Deletes the records with these keys; the number deleted, or -1 when a
// record could not be deleted (hok.lastError() says why; the rest stay).
int verwijderSleutels(RecordStore &hok, const QStringList &sleutels);

// Fills the member table: from the saved member table when `ledenGrd` exists,
// else from the member store (columns 0 to 5); then its layout and the sort
// on the member number.
void vulLedenTabel(Grid &flexLID, RecordStore &lid, const QString &ledenGrd);

// The pigeon table's layout; column "Systeem" hidden for a basketing centre.
void maakDuivenTabel(Grid &flexhok, RecordStore &hok, bool verbergSysteem);

struct Tellers {
    int vaccin = 0;
    int chip = 0;
    int ladies = 0;
    int ongeldigeChips = 0;   // chips shown red and marked
};
// Loads the pigeons of one member (trimmed member number) into the table,
// sorted on the ring number, with the count headings.
Tellers laadDuiven(Grid &flexhok, RecordStore &hok, const QString &lidnr);
// Counts the ticked check boxes of one column.
int telAangevinkt(const Grid &flexhok, int kolom);

// Writes row `rij` back into its record (found by the key in column 0): the
// key is rebuilt from year and ring, empty cells become ten blanks in the
// table, every field gets its trimmed cell. False when the record is not
// found, another record holds the new key, or the store refused the write;
// `fout` then says which.
[[nodiscard]] bool schrijfRijTerug(Grid &flexhok, int rij, RecordStore &hok, QString *fout = nullptr);

// Looks a key up with the Pkey index; true when found (then current).
bool zoek(RecordStore &hok, const QString &key);
// Shows in row `rij` what its record (by the key in column 0) holds, as the
// register loads it: after a write that failed, the row shows what is
// stored. False when the record is not there (the row is left as it is).
bool rijTonen(Grid &flexhok, int rij, RecordStore &hok);

// Moves every pigeon of member `oud` to member `nieuw` (Lid and Sleutel);
// the number of records rewritten.
int lidnummerWijzigen(RecordStore &hok, const QString &oud, const QString &nieuw);

} // namespace qor::hokringen
