#pragma once
// A race in basketing for the pool-sheet tests: organisations in the
// organisation table with their pool-table entries, the basketing window's
// tables with one station and one member selected, and an empty pool-sheet
// store.

#include "race_setup/poolsystem.h"

#include <QString>

namespace qortest {

// Appends organisation row r (returned) named `naam` with `niveau`; its pool
// table entry gets pool 1 "INLEG" and the costs given (cents), every pool
// kind 1 and no names beyond pool 1.
int organisatieRij(const QString &naam, int niveau, int vracht = 10, int extraduif = 0, int extralid = 0,
                   int uitslag = 0, int brief = 0, int klok = 0);
qor::PouleSysteemRecord &pools(int r);
// A named pool k of organisation r with kind, stake and extra cost.
void pool(int r, int k, const QString &naam, int soort, int inleg, int extra = 0, bool groep = false);

// Lays out the basketing tables and selects station `station` and member `lidnr`.
void inkorven(const QString &station, const QString &lidnr, const QString &naam = QStringLiteral("JANSEN"));
// One pool-sheet row for the organisation row `r` (the name and level copied),
// for the member selected; returns the sheet row.
int sheetRij(int r);

// Creates and opens shared().vspoule in the program folder.
bool maakPouleStore(const QString &map);

} // namespace qortest
