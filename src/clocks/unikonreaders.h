#pragma once
// The two readers of a Unikon race: `UNIKONlezen` turns the chosen race into
// the member's basketing data (member and clock record, pool sheets,
// basketed pigeons), `unikonprijzen` into arrival data (clock times and the
// clocked pigeons with their speeds). They read the race header and pigeon
// records the read-out left (or, for a clock stopped at home, the arrivals
// window's own), write the race stores and the task window's tables, and
// open no port.

#include "clocks/link.h"
#include "clocks/racestore.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace qor {
class Grid;
class RecordStore;
struct Inkorftabellen;
struct Lichttabellen;
} // namespace qor

namespace qor::clocks {

// The stores the readers write.
struct Unikonopslag {
    RecordStore &lid;
    RecordStore &klok;
    RecordStore &duif;
};

struct Unikonuitkomst {
    int retc = 0;            // as the callers know it: 0 read, 99 clock not stopped
    bool gelezen = false;    // the race's data went into the stores
    int opgeslagen = 0;      // pigeons stored
    int overgeslagen = 0;    // pigeons refused by the pigeon store (see meldingen)
    QString fout;            // a store that refused a write: the read stopped there
};

// Basketing. `lidnr` and `kop` from the race choice, `poulelijsten` with
// their 4-digit prefix, `duiven` without. The pool sheets go into the
// basketing window's pool-sheet table; the caller stores them.
Unikonuitkomst UNIKONlezen(const QString &lidnr, const QString &kop, const QStringList &poulelijsten,
                           const QStringList &duiven, Inkorftabellen &t, const Unikonopslag &s,
                           const std::function<void(const Melding &)> &melder);

// Arrivals. `lidnr` is the member of the read-out; empty (or `thuisafslag`)
// takes the participant of the current row. Returns the member worked for in
// `lid` (empty: no participant, nothing done).
struct Unikonprijzen {
    Unikonuitkomst uitkomst;
    QString lid;
};
Unikonprijzen unikonprijzen(const QString &lidnr, const QString &kop, const QStringList &duiven, bool thuisafslag,
                            Lichttabellen &t, const Unikonopslag &s,
                            const std::function<void(const Melding &)> &melder);

namespace tekst {
// The member of the clock is not in the member store.
QString unikonOnbekendLid(const QString &lidnr);
inline const char *const OnbekendLidTitel = "Fout bij inlezen gegevens";
}

} // namespace qor::clocks
