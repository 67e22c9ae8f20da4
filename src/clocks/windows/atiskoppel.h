#pragma once
// The Atis/Benzing coupling window `atis_koppel` ("Atis koppeltabel zenden /
// lezen"): a member's loft rings and their chip rings; couples one ring to
// the chip passed over the antenna, removes one coupling, reads, sends and
// erases the clock's whole coupling table, prints it, and opens the race
// programme. "Klaar / OK" restarts the program.

#include "core/windows/qorwindow.h"

#include <memory>

class QCheckBox;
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

class Verbinding;
struct Atispoort;

// The menu command: opens the master stores, shows the window modally with
// the member list, closes the stores again and restarts after "Klaar / OK".
void openAtisKoppel(QWidget *parent);

class AtisKoppel : public QorDialog {
    Q_OBJECT
public:
    // `flexlid`: the member table the preparation filled (not owned).
    explicit AtisKoppel(Grid &flexlid, QWidget *parent = nullptr);
    ~AtisKoppel() override;
    Grid &koppeltabel() { return *m_flexhok; }
    // True when the window was ended with "Klaar / OK".
    bool herstart() const { return m_herstart; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;

private:
    void vullen(bool markeren = true);   // atisduivenvullen
    void tellen();
    void filteren(bool aan);
    void koppelen();        // Command7, double click on a pigeon
    void verwijderen();     // Command6
    void lezen();           // Command1
    void zenden();          // Command5
    void wissen();          // Command3
    void printen();         // Command4
    void bezig(bool aan);
    bool tabelGeladen();
    QString lidnr() const;
    QString naam() const;
    template <typename F>
    auto dialoog(F &&stappen);

    Grid &m_flexlid;
    std::unique_ptr<Grid> m_flexhok;
    GridView *m_leden = nullptr;
    GridView *m_ringen = nullptr;
    QCheckBox *m_filter = nullptr;
    QLineEdit *m_poort = nullptr;
    QRadioButton *m_antenne = nullptr;
    QRadioButton *m_node = nullptr;
    QList<QPushButton *> m_knoppen;
    QProgressBar *m_voortgang = nullptr;
    QLabel *m_status = nullptr;
    bool m_bezig = false;
    bool m_afbreken = false;
    bool m_herstart = false;
};

} // namespace qor::clocks
