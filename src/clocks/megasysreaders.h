#pragma once
// The two reads of a Megasys read-out: `megalezen` turns the race into the
// member's basketing data (member and clock record, the basketed pigeons,
// the pool sheets from the clock's pool lists), `megaprijzen` into arrival
// data (the clock's times and the clocked pigeons with their speeds). They
// work on a read-out the checked decoders took apart and open nothing.

#include "clocks/megasysrecords.h"

#include <QString>
#include <QStringList>

namespace qor {
class RecordStore;
struct Inkorftabellen;
struct Lichttabellen;
} // namespace qor

namespace qor::clocks {

struct Megasysopslag {
    RecordStore &lid;
    RecordStore &klok;
    RecordStore &duif;
};

struct Megasysgelezen {
    bool ok = true;                   // false: a store refused a write, or a third clock (fout)
    bool lidBekend = false;           // the member store holds the clock's member
    bool gevonden = true;             // arrivals: the member is a participant
    int opgeslagen = 0;
    QStringList overgeslagenRingen;   // refused by the pigeon store (another pigeon or member)
    QString fout;
    QString foutTitel;
};

// The system names of a Megasys read.
inline const char *const MegasysLidsysteem = "Mega";
inline const char *const MegasysKloksysteem = "Megasys";

// Basketing: the pigeons of race `vluchtnr`, the member's clock record (when
// the member is known) and his pool-sheet rows in the basketing window's
// table; the caller stores the pool sheets.
Megasysgelezen megalezen(const MegasysWedvlucht &w, int vluchtnr, Inkorftabellen &t, const Megasysopslag &s);
// Arrivals: the participant's clock (row 1 of the clock table and its
// record, when the member is known) and the clocked pigeons of race
// `vluchtnr` with their speeds. `gevonden` false: no participant, nothing
// stored.
Megasysgelezen megaprijzen(const MegasysWedvlucht &w, int vluchtnr, Lichttabellen &t, const Megasysopslag &s);

} // namespace qor::clocks
