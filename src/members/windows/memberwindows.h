#pragma once
// The member and club windows as the main window's menu opens them, and the
// windows of other subsystems that the member window opens in turn.
//
//   "Ledenbestand"         openLeden        the member administration `leden`
//   "Verenigingenbestand"  openClubs        the club register `clubs`
//
// The member entry form, the member file exchange and the club file exchange
// are opened from those windows.

#include <QString>

#include <functional>

class QWidget;

namespace qor {
class Grid;
}

namespace qor::members {

// Menu command "Ledenbestand" (`mnuBasisleden_Click`).
void openLeden(QWidget *parent);
// Menu command "Verenigingenbestand" (`mnuBasisvereniging_Click`).
void openClubs(QWidget *parent);

// The member table of the open member window, read live by the windows opened
// from it (member lists, fees, distances, map, age structure, member mail);
// nullptr when the member window is not open.
Grid *ledenTabel();
// The club table of the open club window; nullptr when it is not open.
Grid *verenigingenTabel();

} // namespace qor::members
