#pragma once
// The two reads of a race chosen in the Atis/Benzing read-out: `atislezen`
// turns it into the member's basketing data (member and clock record, the
// basketed pigeons, the pool sheets from the clock's pool lists),
// `atisprijzen` into arrival data (the clock's times and the clocked pigeons
// with their speeds). They work on what the read-out took from the clock and
// open no port.

#include "clocks/link.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace qor {
class RecordStore;
struct Inkorftabellen;
struct Lichttabellen;
} // namespace qor

namespace qor::clocks {

struct Atisopslag {
    RecordStore &lid;
    RecordStore &klok;
    RecordStore &duif;
};

// What the chosen race of the read-out holds.
struct Atisvlucht {
    int atisnr = 0;                   // the race number chosen
    QByteArray basisdata;             // AtisSystemFrame
    int atistype = 0;
    QList<QByteArray> duiven;         // AtisPigeonFrames
    QList<QByteArray> poulelijsten;   // AtisPoolListRecords, level 1 first (basketing)
};

struct Atisuitkomst {
    bool gelezen = false;    // the race's data went into the stores
    QString lid;             // the member worked for
    int geteld = 0;          // pigeons of the race in the clock
    int opgeslagen = 0;
    int overgeslagen = 0;    // refused by the pigeon store (named in a message)
    QString fout;            // a store that refused a write: the read stopped there
};

// Basketing: `zetdatum` is the clock's set time. The pool sheets go into the
// basketing window's pool-sheet table; the caller stores them.
Atisuitkomst atislezen(const Atisvlucht &v, const QDateTime &zetdatum, Inkorftabellen &t, const Atisopslag &s,
                       const std::function<void(const Melding &)> &melder);

// Arrivals: `stoptijd` is the reference time of the stop, `klokStop` the
// clock's own time at that moment. A member who is not among the race's
// participants gives nothing (and no message).
Atisuitkomst atisprijzen(const Atisvlucht &v, const QDateTime &zetdatum, const QDateTime &klokStop,
                         const QDateTime &stoptijd, Lichttabellen &t, const Atisopslag &s,
                         const std::function<void(const Melding &)> &melder);

namespace tekst {
inline const char *const AtisOnbekendLid = "Lid staat niet in het ledenbestand!\rGegevens lid eerst invoeren!!";
inline const char *const AtisOnbekendLidTitel = "Inlezen Atis systeem mislukt";
}

// The system name the read-out gives the member and the clock.
inline const char *const AtisLidsysteem = "Atis/Benzing";
inline const char *const AtisKloksysteem = "Atis";

} // namespace qor::clocks
