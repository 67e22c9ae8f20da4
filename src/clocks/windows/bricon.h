#pragma once
// The Bricon read-out window `bricon` ("Wedvluchtgegevens Bricon inlezen"):
// reads one member's race data from a Bricon clock and stores it as the
// basketing data (task 1) or arrival data (task 2) of the open race, then
// closes itself.

#include "core/windows/qorwindow.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qor::clocks {

class Bricon : public QorDialog {
    Q_OBJECT
public:
    // The read-out for the open race: `taak` 1 basketing (the basketing
    // window's tables), 2 arrivals (the arrivals window's tables).
    explicit Bricon(int taak, QWidget *parent = nullptr);
    // True when the member's race data went into the stores.
    bool ingelezen() const { return m_ingelezen; }

protected:
    // Escape or the close box during a read cancels the read first.
    void reject() override;

private:
    void start();       // Command1
    void annuleren();   // Command2
    void bezig(bool aan);

    int m_taak;
    QLineEdit *m_poort = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_annuleren = nullptr;
    QProgressBar *m_voortgang = nullptr;
    QLabel *m_status = nullptr;
    bool m_bezig = false;
    bool m_afbreken = false;
    bool m_ingelezen = false;
};

} // namespace qor::clocks
