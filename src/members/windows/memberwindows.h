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

// Windows the member and club windows open but other subsystems own. The
// program wires them at start-up; a button whose window is not wired stays
// disabled. Each is shown modally and returns when it closes.
struct LedenKoppelingen {
    std::function<void(QWidget *)> ledenprint;       // "Afdrukken / E-mail"
    std::function<void(QWidget *)> geodist;          // "Afstanden/snelheid"
    std::function<void(QWidget *)> leeftijdsopbouw;  // "Leeftijdsopbouw"
    std::function<void(QWidget *)> kaart;            // "Kaart tonen"
    std::function<void(QWidget *)> contributie;      // "Contributie etc."
    // The member mail window `ledenmail` of the print desk, with the member
    // group chosen there (-1 none).
    std::function<void(QWidget *, int groep)> ledenmail;
    // The backup window `archief` with an archive and a file mask.
    std::function<void(QWidget *, const QString &zip, const QString &masker)> archief;
};
LedenKoppelingen &ledenKoppelingen();

} // namespace qor::members
