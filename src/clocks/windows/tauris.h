#pragma once
// The Tauris windows: the read-out window `tauris` ("Tauris systeem gegevens
// inlezen!"), which reads one clock and stores its data as the basketing
// data (task 1) or arrival data (task 2) of the open race, and the coupling
// window `Tauris_koppel`, which reads a clock's coupling table into the
// loft-ring store, sends a member's table to the clock and prints it.

#include "clocks/windows/koppelvenster.h"
#include "clocks/windows/leesvenster.h"

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qor::clocks {

class Verbinding;

class Tauris : public Leesvenster {
    Q_OBJECT
public:
    explicit Tauris(int taak, QWidget *parent = nullptr);

private:
    void start() override;   // Command2
};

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
