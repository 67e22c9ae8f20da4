#pragma once
// The pool sheets of the member being basketed: the limits of the pool
// rules on the counts, the amount due, and storing the sheets in the race's
// pool-sheet store `vspoule` (`poulebriefbijwerken`). The sheets stand in the
// basketing window's pool-sheet table (basketing/tasktables.h), one row per
// organisation of the race; the pool rules come from `pooltabel`.
//
// Money is kept in whole cents; texts are made from cents only where a cell
// shows an amount.

#include <QString>

namespace qor {

class Grid;
struct PouleSysteemRecord;
struct Poulestaattelling;

namespace geld {
// Cents as "####0.00" ("12.50", "0.05", "-3.00").
QString euro(qint64 centen);
// Cents as every amount cell of the basketing window shows them, whichever
// step wrote it ("12.50 €", "0.05 €", "-3.00 €").
QString getoond(qint64 centen);
// Cents as a plain number text in euros ("12.5", "12", "-0.05").
QString kaal(qint64 centen);
// An amount in euros as a cell shows it, back to cents (exact to the cent).
qint64 centen(const QString &euroTekst);
// The "Uitbetaald" cell is typed and shown in euros ("2.00") while the
// sheet store keeps its cents as a whole number ("200"): the one turn each
// way between them.
QString uitbetaaldGetoond(const QString &opgeslagen);
QString uitbetaaldOpgeslagen(const QString &cel);
}

// A cell read as a whole number (empty or non-numeric text is 0).
qint64 telling(const Grid &g, int row, int col);

// A count as the user types it on a pool sheet (pigeons, pools, clocks):
// blank or digits only, at most 9999. Empty when `tekst` is one; else the
// message that refuses it, so that a letter never reads as a count of 0 the
// sheet does not show.
// The Inleg (`inleg`) may instead hold one of the words "LIJST", "UITSLAG", "W".
QString aantalGeweigerd(const QString &tekst, bool inleg = false);

// The row of the organisation table for the sheet in row `s` of the
// pool-sheet table: by the name in column 4, else by the level in column 5;
// -1 when neither is there.
int sheetorganisatie(const Grid &flexpoul, int s);
// The pool table entry of that organisation (the sheet's own row when the
// organisation is not found).
const PouleSysteemRecord &sheetpoolsysteem(const Grid &flexpoul, int s);

// The amount due of the sheet in row `r`, in cents: the fee marks times the
// organisation's fees, the freight on the pigeons entered (pool 1) and the
// fly-in pigeons (pool 36), less what was paid out, plus every pool's count
// times its stake and extra costs. A compulsory pool takes the count of
// pool 1 first, so the cell shows what is charged.
qint64 poulestaatbedrag(Grid &flexpoul, int r, const PouleSysteemRecord &ps);
// The counts of row `r` of the pool-sheet table: pool counts, fee marks and
// paid out, each cell read as a whole number (race_setup/kosten.h).
Poulestaattelling poulestaatrij(const Grid &flexpoul, int r);
// A compulsory pool of the sheet in row `r` takes the count of pool 1.
void verplichtePoulesVullen(Grid &flexpoul, int r, const PouleSysteemRecord &ps);
// The per-pigeon extra of the sheet in row `r` counts its pigeons entered
// (pool 1): set whenever a count of the sheet is typed, in the pool-sheet
// table and in the member pool sheet alike, so that the same counts cost
// the same whichever window they were typed in.
void extraDuivenTellen(Grid &flexpoul, int r);

// Recomputes the member's sheets and stores them; acts only when `lid` is
// the member selected in the basketing window's member list. False (the
// reason in `fout`) when the sheets could not be stored: then none is.
// `afrekenen` false stores the sheets of a participant still in hand (so
// that the pigeons typed with them never stand in the race without them):
// the amount paid is then left as it stands, and is fixed by the
// participant's own save when he is finished. A full save (`afrekenen`),
// whoever makes it, finishes the participant in hand: his in-hand mark
// (Inkorftabellen::onvoltooid) is cleared.
struct Bladopslag {
    // In: the participant's statement follows this save when it writes a
    // sheet; that statement books his season-ledger row, so the save leaves
    // the ledger to it. What was paid on a sheet is set only while it is 0:
    // the statement asks the rest against it (`reedsBetaald`).
    bool staatNaSchrijven = false;
    // Out: a sheet was written or removed: a sheet shown and left as it was is not.
    bool geschreven = false;
    // Cents booked as paid on the member's sheets before this save (what a
    // save books as paid now, the amount due of a sheet nothing was paid
    // on, is not in it).
    qint64 reedsBetaald = 0;
    // Out: why the season ledger could not follow a sheet changed without
    // a statement (empty: it did, or had no row of the member to follow).
    QString jaartotaalFout;
};
[[nodiscard]] bool poulebriefbijwerken(const QString &lid, QString *fout = nullptr, bool afrekenen = true,
                                       Bladopslag *opslag = nullptr);

} // namespace qor
