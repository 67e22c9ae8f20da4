#pragma once
// The Unikon read-out window `unikon` ("UNIKON wedvlucht gegevens inlezen"):
// reads a Unikon clock's race block, straight over the port or through a
// basketing antenna, lists its races, and a click (or Enter) on a race
// turns it into the basketing data (task 1) or arrival data (task 2) of the
// member whose clock it is. The window then closes itself.

#include "clocks/unikon.h"
#include "core/windows/qorwindow.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qor {
class Grid;
class GridView;
}

namespace qor::clocks {

class Unikon : public QorDialog {
    Q_OBJECT
public:
    // The read-out for the open race: `taak` 1 basketing (the basketing
    // window's tables), 2 arrivals (the arrivals window's tables).
    explicit Unikon(int taak, QWidget *parent = nullptr);
    ~Unikon() override;
    // True when a race was read into the stores.
    bool ingelezen() const { return m_ingelezen; }

protected:
    // Escape or the close box during a read cancels the read first.
    void reject() override;

private:
    void start();                 // Command2
    void annuleren();             // Command1
    void kiezen(int rij);         // a race of the list
    void bezig(bool aan);
    void vluchtenTonen();

    int m_taak;
    UnikonBlok m_blok;
    std::unique_ptr<Grid> m_vluchten;
    GridView *m_view = nullptr;
    QLineEdit *m_poort = nullptr;
    QRadioButton *m_direct = nullptr;
    QRadioButton *m_antenne = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_annuleren = nullptr;
    QProgressBar *m_voortgang = nullptr;
    QLabel *m_label = nullptr;
    bool m_bezig = false;
    bool m_afbreken = false;
    bool m_ingelezen = false;
};

} // namespace qor::clocks
