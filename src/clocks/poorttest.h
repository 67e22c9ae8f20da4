#pragma once
// The port test: which serial ports of this machine can be opened, and on
// which of them a clock of a chosen system answers its shortest identifying
// command. It changes no setting; the user types the port found into the
// clock windows' port boxes.

#include "clocks/link.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace qor::clocks {

class Megasys;

// The port numbers of this machine's serial ports (ttyUSB<n-1>, ttyACM<n-1>
// or ttyS<n-1> is port n), ascending. Tests install their own list (the
// layer's hook `poortnummers`).
QList<int> poortnummers();

enum class Poortsysteem { Atis, Bricon, Mega, Tauris, Tipes, Victory, Unikon };

// "Comm.poort: n beschikbaar" for each port that opens.
QStringList beschikbarePoorten(Verbinding &v);

struct Poortzoek {
    QStringList regels;   // the result lines, in order
    QString status;       // the last line, for the status bar
    int gevonden = 0;     // the port of the find, 0 none
};
// Tries the ports in turn until the system answers on one. The port is
// closed at the end.
Poortzoek zoekSysteem(Verbinding &v, Megasys &mega, Poortsysteem systeem);

} // namespace qor::clocks
