#pragma once
// The member pool sheet `poulen` without its window: the table `poulstaat`
// that shows one sheet of the basketing window's pool-sheet table (its
// current row) with prices and amounts, the checks of a typed count under
// the pool rules, the amount due of the sheet and the steps to the member's
// other sheets. Accepted counts go into the sheet at once; the store is
// written later by poulebriefbijwerken().

#include "platform/grid.h"

#include <QString>

#include <array>

namespace qor {

namespace poulstaatkolom {
enum { Nummer = 0, Naam, Aantal, Maal, Prijs, Is, Bedrag, Kolommen };
}
constexpr int PoulstaatRijen = 38;
constexpr int PoulstaatTotaal = 37;

class Poulelijst {
public:
    Poulelijst();

    Grid &poulstaat() { return m_poulstaat; }
    QString caption() const { return m_caption; }

    // Fills the table for the current sheet row of the pool-sheet table; `stap`
    // for the refill after F11/F12. The cursor ends in column 2 of the first row.
    void vullen(bool stap = false);

    // The check of an entry in row r (the user changed column 2 there). Returns
    // the rule's message, empty when the entry was accepted. A refused count
    // gives way to the count its rule allows, as in the pool-sheet table:
    // that count is in the cell and in the sheet (`inPlaats`); otherwise the
    // cell still holds what was typed, for the window to put back what it
    // held. `volgendeRij` is where the cursor goes (accepted entries only;
    // -1 otherwise).
    struct Uitkomst {
        QString melding;
        int volgendeRij = -1;
        bool inPlaats = false;
    };
    Uitkomst controleren(int r);

    // The amount due of the current sheet (on stepping and on closing).
    void teBetalen();
    // F12 (vooruit) or F11: the amount due, then the next or previous sheet.
    void stappen(bool vooruit);
    // Closing: the amount due, and the basketing cursor to the next sheet.
    void sluiten();
    // After the sheet in hand was stored: a count the store brought within
    // the pool rules is shown as stored; the cursor stays where it was.
    void alsOpgeslagen();

private:
    void totaal(bool altijd);
    void bedragZetten(int r, qint64 aantal);

    Grid m_poulstaat;
    QString m_caption;
    std::array<qint64, PoulstaatRijen> m_prijs{};     // cents per unit
    std::array<qint64, PoulstaatRijen> m_bedrag{};    // cents shown in column 6
};

} // namespace qor
