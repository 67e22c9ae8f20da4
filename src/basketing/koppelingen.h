#pragma once
// The hooks of the basketing layer: what its routines and windows reach in
// parts of the program that sit elsewhere (the statements' printers, the
// results window's lists, the clocks' reading windows). The program wires
// them at start-up; an empty hook means the part is not there, and what
// needs it does nothing or stays disabled.

#include "basketing/arrivalcycle.h"
#include "basketing/basketingcycle.h"
#include "basketing/tasktables.h"

#include <QString>

#include <functional>
#include <map>

class QProgressBar;
class QWidget;

namespace qor {

// What the chosen clock entry hands the reading window.
struct Leesopdracht {
    int taak = 1;              // 1 basketing, 2 arrivals
    QString caption;           // the window's caption, empty: its own
    QString status;            // its status line, empty: its own
    QString vluchtnr;          // its race-number box (Megasys, Tauris), empty: its own
};

// Opens a clock's reading window modally and returns when it has closed.
using Leesvenster = std::function<void(QWidget *ouder, const Leesopdracht &opdracht)>;

// The import of a basketing station's race file ("Tipes vluchtservice"):
// asks for the file (D files at basketing, W files at arrivals), reads it
// for every organisation of the race and returns the member number the file
// names (empty when nothing was read).
using Racebestandimport = std::function<QString(QWidget *ouder, int taak)>;

// The home-stop import of the arrivals window ("Tipes Thuis afslag" ...):
// fetches the clock data of the participant of the current row from the
// vendor's service and reads them; returns the member number whose row is
// to be made current and entered (empty: none).
using Thuisafslagimport = std::function<QString(QWidget *ouder, const QString &systeem)>;

} // namespace qor

namespace qor::basketing {

struct Koppelingen {
    // The progress of filling the task tables (the main window's bar).
    Voortgang taaktabelvoortgang;
    // Prints and files the basketing statement of the participant in hand.
    Inkorfstaatprinter inkorfstaatprinter;
    // Prints and files the arrival statement of the participant in hand.
    Lichtstaatprinter lichtstaatprinter;
    // The results window's basket list ("Print mandenlijst").
    std::function<void(QWidget *)> mandenlijstprinter;
    // The on-screen total statement of the organisation chosen (the Ladies
    // League button outside the correction run).
    std::function<void(QWidget *, const QString &organisatie, QProgressBar *voortgang)> totaalstaatvenster;
    // The clocks' reading windows by the name the clock lists give them.
    std::map<QString, Leesvenster> leesvensters;
    Racebestandimport racebestandimport;
    Thuisafslagimport thuisafslagimport;
};
Koppelingen &koppelingen();

} // namespace qor::basketing
