#pragma once
// The window `Fondclub` of race task 14: the fond club's member list of the
// current organisation, the selective reading of a station's race file into
// the race for those members, the participant list and address labels of the
// list, and the list as a spreadsheet. "Klaar / OK" saves the list and
// restarts the program; any other way out saves nothing.

#include "core/windows/qorwindow.h"
#include "platform/grid.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QRadioButton;

namespace qor {

class GridView;

class Fondclub : public QorDialog {
    Q_OBJECT
public:
    explicit Fondclub(QWidget *parent = nullptr);
    Grid &lijst() { return m_lijst; }

private:
    void lidOpzoeken(int rij);          // an edit of column 0
    void importeren();                  // Command1
    [[nodiscard]] bool deelnemersPrinten();           // Command3
    [[nodiscard]] bool labelsPrinten();               // Command5
    void excelMaken();                  // Command4
    void excelLezen();                  // Command6
    int aantalLeden() const;            // the rows holding a member number
    void kolommenPassen();              // the columns side by side in the list's width
    bool eventFilter(QObject *object, QEvent *event) override;
    void klaar();                       // Command2
    void regelInvoegen(int rij);
    void regelVerwijderen(int rij);

    Grid m_lijst;
    bool m_geladen = true;              // the list file was read (or was not there)
    QString m_bestand;                  // the chosen race file
    GridView *m_view = nullptr;
    QListWidget *m_bestanden = nullptr;
    QLineEdit *m_aantal = nullptr;
    QRadioButton *m_tweeKolommen = nullptr;
    QRadioButton *m_drieKolommen = nullptr;
    QCheckBox *m_kix = nullptr;
    QProgressBar *m_voortgang = nullptr;
};

// Registers the window as the window of race task 14.
void registreerFondclub();

} // namespace qor
