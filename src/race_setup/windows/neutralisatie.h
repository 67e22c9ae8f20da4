#pragma once
// The windows Neutralisatie_npo and Neutralisatie_int: a season table of
// neutralisation times for reference, computed for a year the user types,
// printed on request and kept in the program folder between sessions.

#include "core/windows/qorwindow.h"
#include "platform/grid.h"
#include "race_setup/neutralisation.h"

class QPushButton;

namespace qor {

class GridView;

class Neutralisatie : public QorDialog {
    Q_OBJECT
public:
    // Loads the saved table, or computes one (asking the year) when there is
    // no saved table yet.
    explicit Neutralisatie(NeutralisatieSoort soort, QWidget *parent = nullptr);

    Grid &neutralisatietijden() { return m_grid; }

    // "Bereken neutralisatietijden".
    void berekenen();
    // "Tabel printen".
    void printen();

    // Every way of closing saves the table with its layout.
    void done(int result) override;

private:
    [[nodiscard]] bool opslaan();
    NeutralisatieSoort m_soort;
    Grid m_grid;
    GridView *m_view = nullptr;
};

} // namespace qor
