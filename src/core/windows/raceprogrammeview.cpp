/*
 * Puts the shared programme grid on screen. The presentation is one repeatable set-up, and a
 * reload after the editor runs it again on the main window's view.
 */
#include "core/windows/raceprogrammeview.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/shared.h"
#include "core/windows/frmmain.h"
#include "platform/windows/gridview.h"

#include <QPalette>

namespace qor {

void programmaweergave(GridView &view)
{
    Grid &flexprog = shared().flexprog;
    // The set-up may run again on a view that already shows this grid, so it is attached only when
    // it differs.
    if (view.grid() != &flexprog)
        view.setGrid(&flexprog);
    view.setRowSelection(true);
    view.setSortOnHeaderClick(true);
    // The names and the coordinates ("+470449.10") are shown whole, whatever
    // widths the programme file brings.
    for (const int kolom : {programma::NaamLosplaats, programma::GpsNoord, programma::GpsOost})
        view.autoSizeCol(kolom);
    // The column stays as it was; only the row changes.
    flexprog.setCurrent(0, flexprog.col());
    QPalette kleuren = view.palette();
    kleuren.setColor(QPalette::Base, kleuren.color(QPalette::ToolTipBase));
    kleuren.setColor(QPalette::Text, kleuren.color(QPalette::WindowText));
    view.setPalette(kleuren);
    view.setVisible(true);
}

void programmaBijwerken()
{
    Globals &g = globals();
    // Any value but -1 leaves the loaded programme alone, and the 0 set at the end makes a second
    // call return here.
    if (g.herstartnodig != -1)
        return;
    laadwedvluchtenprogramma();
    if (frmMain *w = hoofdscherm())
        if (auto *view = w->findChild<GridView *>(QStringLiteral("flexprog")))
            programmaweergave(*view);
    g.herstartnodig = 0;
}

} // namespace qor
