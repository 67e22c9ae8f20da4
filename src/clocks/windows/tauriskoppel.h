#pragma once
// The Tauris coupling window `Tauris_koppel` ("Tauris koppeltabel"): reads a
// clock's coupling table into the loft-ring store, sends a member's table to
// the clock and prints it.

#include "clocks/windows/koppelvenster.h"

namespace qor::clocks {

// The menu command "Koppeltabel lezen / zenden": opens the master stores,
// shows the coupling window modally with the member list, and closes the
// stores again.
void openTaurisKoppel(QWidget *parent);

class TaurisKoppel : public Koppelvenster {
    Q_OBJECT
public:
    // `flexlid`: the member table the preparation filled (not owned).
    explicit TaurisKoppel(Grid &flexlid, QWidget *parent = nullptr);

private:
    void lezen();     // Command1
    void zenden();    // Command2
};

} // namespace qor::clocks
