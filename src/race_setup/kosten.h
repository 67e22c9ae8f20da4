#pragma once
// The costs of a pool sheet: what a participant owes an organisation for one
// race (freight, extra costs, result lists, pool sheets, clock setting, pool
// stakes) and what was paid out to him. The pool-sheet table, the pool-sheet
// list, every statement, overview and settlement that shows these amounts
// computes them here, so that a member sees the same figures on each of them.
// All amounts are whole cents.
//
// The freight is charged on the pigeons entered (pool 1, "Inleg") and on the
// fly-in pigeons (pool 36, "Poul Z") alike; the stakes run over all 36 pools.

#include "race_setup/poolsystem.h"

#include <QString>

#include <array>

namespace qor {

class RecordStore;

// The counts of one pool sheet (or of several, summed).
struct Poulestaattelling {
    std::array<qint64, AantalPoules + 1> poul{};   // 1 = "Inleg" .. 36 = "Poul Z"; 0 unused
    qint64 extraduif = 0;    // "Extra-duif"
    qint64 extralid = 0;     // "Extra-lid" (may be negative)
    qint64 uitslag = 0;      // "Uitslag": result lists ordered
    qint64 brief = 0;        // "Brief": pool sheets
    qint64 klok = 0;         // "Klok": clocks set
    qint64 uitbetaald = 0;   // "Uitbetaald": cents paid out at the previous race
    qint64 betaald = 0;      // "Betaald": cents paid at basketing
    int bladen = 0;          // number of sheets summed

    // The pigeons that travel: entered plus fly-in.
    qint64 duiven() const { return poul[1] + poul[AantalPoules]; }
    Poulestaattelling &operator+=(const Poulestaattelling &o);
};

// The counts of the current record of the pool-sheet store. A field that is
// empty or no number counts as 0.
Poulestaattelling leesPoulestaat(const RecordStore &vspoule);

struct Kosten {
    qint64 vracht = 0;       // freight on the travelling pigeons
    qint64 extraduif = 0;    // extra costs per pigeon
    qint64 extralid = 0;     // extra costs per participant (may be negative)
    qint64 uitslag = 0;      // result lists
    qint64 brief = 0;        // pool sheets
    qint64 klok = 0;         // clock setting
    qint64 inleg = 0;        // stake of pool 1
    qint64 poules = 0;       // stakes of pools 2..36
    qint64 uitbetaald = 0;   // paid out at the previous race

    qint64 gepould() const { return inleg + poules; }
    // The six fees and the stakes.
    qint64 totaal() const { return vracht + extraduif + extralid + uitslag + brief + klok + gepould(); }
    // What the participant still has to pay (negative: to receive).
    qint64 saldo() const { return totaal() - uitbetaald; }
    Kosten &operator+=(const Kosten &o);
};

// The costs of the counts under an organisation's pool system. The extra
// costs per pigeon may be a fraction of a cent per pigeon; their total is
// rounded to whole cents, halves away from zero as a printed amount shows
// them, and that is the only rounding of a pool sheet's money.
Kosten berekenKosten(const Poulestaattelling &t, const PouleSysteemRecord &ps);

// The amount due of a pool sheet: every fee, the freight and the stakes,
// less what was paid out at the previous race. It is what the sheet's
// "Bedrag" holds and the basketing window shows as "Te betalen", whichever
// part of the program wrote the sheet (basketing, the race-file reader, the
// clock readers, the race split), so that a list adds like with like.
qint64 teBetalen(const Poulestaattelling &t, const PouleSysteemRecord &ps);
// An amount as a sheet's "Bedrag" holds it: euros with a decimal point and
// no trailing zeros ("12.5", "-0.75", "3").
QString bedragtekst(qint64 centen);

// The price of pool k (1..36): stake plus extra costs, cents.
qint64 poulprijs(const PouleSysteemRecord &ps, int k);

// Cents as euros for a statement's number formats.
inline double euro(qint64 centen) { return double(centen) / 100.0; }

} // namespace qor
