#pragma once
// The Bricon coupling window `Bricon_koppelen` ("Bricon koppeltabel zenden /
// lezen"): a member's loft rings and their chip rings; couples a ring to a
// chip passed over the Bricon basketing antenna, removes a coupling, prints
// the member's coupling table, and exchanges the member record and coupling
// table with the clock (read, send, restore a race into the clock).

#include "core/windows/qorwindow.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qor {
class Grid;
class GridView;
}

namespace qor::clocks {

class Verbinding;

// The menu command (`koppeltabelbricon`): opens the master stores, shows the
// window modally with the member list, and closes the stores again.
void openBriconKoppel(QWidget *parent);

class BriconKoppel : public QorDialog {
    Q_OBJECT
public:
    // `flexlid`: the member table the preparation filled (not owned).
    explicit BriconKoppel(Grid &flexlid, QWidget *parent = nullptr);
    ~BriconKoppel() override;
    Grid &koppeltabel() { return *m_flexhok; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    // Escape or the close box during a clock command cancels the command.
    void reject() override;

private:
    void vullen();              // the member's loft rings into Flexhok
    void tellen(const QString &voor);
    void filteren(bool aan);
    void koppelen();            // Command3 / double click on a ring
    void registreren();         // Command2
    void verwijderen();         // Command8
    void lezen();               // Command1
    void zenden();              // Command5
    void herstellen();          // Command9
    void printen();             // Command7
    void bezig(bool aan);
    QString lidnr() const;
    template <typename F>
    void dialoog(F &&stappen);

    Grid &m_flexlid;
    std::unique_ptr<Grid> m_flexhok;
    GridView *m_leden = nullptr;
    GridView *m_ringen = nullptr;
    QCheckBox *m_filter = nullptr;
    QLineEdit *m_poort = nullptr;
    QPushButton *m_koppel = nullptr, *m_registreer = nullptr, *m_verwijder = nullptr, *m_lees = nullptr,
                *m_zend = nullptr, *m_programma = nullptr, *m_print = nullptr, *m_herstel = nullptr,
                *m_klaar = nullptr;
    QProgressBar *m_voortgang = nullptr;
    QLabel *m_status = nullptr;
    bool m_bezig = false;
    bool m_afbreken = false;
};

} // namespace qor::clocks
