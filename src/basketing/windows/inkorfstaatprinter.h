#pragma once
// The basketing statement on paper, as a PDF document and by mail: the
// window side of `printinkorfstaat` (basketing/inkorfstaat.h gathers and
// lays out the statement and makes the bookings).

#include "core/pagesetup.h"

#include <QString>

namespace qor {

class PagePrinter;

// The page of the statement on `p`: A4 upright, the program's list font at
// size 8 (smaller when this system's font is wider), so that a line of 124
// characters fits between the margins.
Paginamaten inkorfstaatpagina(PagePrinter &p);

// Makes the statement of the participant in hand: `akopie` above 0 prints
// one paper copy; the PDF document `waar`, the prize-money payout, the
// basketed marks, the mail (once per participant) and the season-ledger
// booking are made in any case. True when the document got out (its
// failure is said).
[[nodiscard]] bool drukinkorfstaat(int akopie, const QString &waar);

// Installs drukinkorfstaat as the basketing window's statement printer.
void registreerinkorfstaat();

} // namespace qor
