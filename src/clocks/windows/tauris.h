#pragma once
// The Tauris windows: the read-out window `tauris` ("Tauris systeem gegevens
// inlezen!"), which reads one clock and stores its data as the basketing
// data (task 1) or arrival data (task 2) of the open race, and the coupling
// window `Tauris_koppel`, which reads a clock's coupling table into the
// loft-ring store, sends a member's table to the clock and prints it.

#include "clocks/windows/koppelvenster.h"
#include "core/windows/qorwindow.h"

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qor::clocks {

class Verbinding;

class Tauris : public QorDialog {
    Q_OBJECT
public:
    explicit Tauris(int taak, QWidget *parent = nullptr);
    ~Tauris() override;
    void setStatus(const QString &tekst);
    void setVluchtnummer(const QString &tekst);
    // True when the clock's data went into the stores.
    bool ingelezen() const { return m_ingelezen; }

protected:
    void reject() override;

private:
    void start();       // Command2
    void annuleren();   // Command1
    void bezig(bool aan);

    int m_taak;
    QLineEdit *m_poort = nullptr;
    QLineEdit *m_vlucht = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_annuleren = nullptr;
    QProgressBar *m_voortgang = nullptr;
    QLabel *m_status = nullptr;
    bool m_bezig = false;
    bool m_afbreken = false;
    bool m_ingelezen = false;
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
