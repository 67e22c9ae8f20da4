#pragma once
// The Atis/Benzing read-out window `Atis` ("Atis/Benzing systeem wedvlucht
// gegevens inlezen"): reads an Atis or Benzing clock's pigeon list and
// system data, lists its races, and a click (or Enter) on a race turns it
// into the basketing data (task 1) or arrival data (task 2) of the member
// whose clock it is. The window then closes itself.

#include "clocks/atis.h"
#include "core/windows/qorwindow.h"

#include <memory>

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

class Atis : public QorDialog {
    Q_OBJECT
public:
    // The read-out for the open race: `taak` 1 basketing (the basketing
    // window's tables), 2 arrivals (the arrivals window's tables).
    explicit Atis(int taak, QWidget *parent = nullptr);
    ~Atis() override;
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
    Verbinding verbinding(Poort &poort);

    int m_taak;
    AtisUitlezing m_uitlezing;
    std::unique_ptr<Grid> m_vluchten;
    GridView *m_view = nullptr;
    QLineEdit *m_poort = nullptr;
    QRadioButton *m_atisAntenne = nullptr;
    QRadioButton *m_tipesNode = nullptr;
    QRadioButton *m_poulenWel = nullptr;
    QRadioButton *m_poulenNiet = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_annuleren = nullptr;
    QProgressBar *m_voortgang = nullptr;
    QLabel *m_label = nullptr;
    bool m_bezig = false;
    bool m_afbreken = false;
    bool m_ingelezen = false;
};

} // namespace qor::clocks
