#pragma once
// The settlement lists of the results run: the settlements per basketing
// centre and per club with their mail files and mails, and the final
// settlement of the race. They gather the level's stores and result,
// print, write the run's text file, and mail the settlements.

namespace qor {

struct Lijstcontext;

// A run of the settlements: `soort` 1 per basketing centre, 2 per club; their
// totals go into `ctx.afrekeningen` for the final settlement.
void afrekeningenMaken(Lijstcontext &ctx, int soort);
// The copies of the basketing statements of the organisation in hand.
void kopieInkorfstaten(Lijstcontext &ctx);
// The payment notes per member.
void strookjesMaken(Lijstcontext &ctx);
// The final settlement, from the totals that the settlements of the run
// left in `ctx.afrekeningen`.
void eindafrekeningMaken(Lijstcontext &ctx);

// Registers both with the results run.
void registreerAfrekeningen();

} // namespace qor
