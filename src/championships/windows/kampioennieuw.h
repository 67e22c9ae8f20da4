#pragma once
// The rules editor `Kampioen_nieuw`: one championship row of the definitions
// table turned on its side, a label and the value per column. Every edit goes
// straight into the definitions row; there is no separate save.

#include "core/windows/qorwindow.h"
#include "platform/grid.h"

namespace qor {

class GridView;

class KampioenNieuw : public QorDialog {
    Q_OBJECT
public:
    // Edits row `rij` of `vskamp`.
    KampioenNieuw(Grid &vskamp, int rij, QWidget *parent = nullptr);

    Grid &VSkampnew() { return m_grid; }
    GridView *view() const { return m_view; }

private:
    void naBewerking(int row, int col);
    void dubbelklik();

    Grid &m_kamp;
    int m_rij;
    Grid m_grid;
    GridView *m_view = nullptr;
};

// After a choice of kind 14 ("Samenge(s)teld kampioenschap"): asks for the
// numbers of its parts and writes them into column 13 of the row; an empty
// answer (or Cancel) changes nothing. True when the row changed.
bool samengesteldVragen(Grid &vskamp, int rij, QWidget *parent);

} // namespace qor
