#pragma once
// The Tipes coupling window `Tipes_koppelen` ("Tipes systeem duiven
// koppelen."): a member's loft rings coupled to chip rings laid on the Tipes
// basketing antenna, couplings cleared and printed, member data corrected,
// and the member's data and coupling table sent to a Tipes clock or read
// back from one.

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

// The menu command "Duiven koppelen": opens the master stores, shows the
// window modally with the member list and closes the stores again.
void openTipesKoppelen(QWidget *parent);

class TipesKoppelen : public QorDialog {
    Q_OBJECT
public:
    // `flexlid`: the member table the preparation filled (not owned).
    explicit TipesKoppelen(Grid &flexlid, QWidget *parent = nullptr);
    ~TipesKoppelen() override;
    Grid &koppeltabel() { return *m_flexhok; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;

private:
    void vullen();            // the member's loft rings into Flexhok
    void tellen();            // Text2
    void toonRingen();
    void koppelen();          // Command3
    void wissen();            // Command6
    void printen();           // Command5
    void terugLezen();        // Command1
    void zenden();            // Command2
    void lidBewerkt(int rij, int kolom);
    void adapterGekozen(bool adapter);
    void bezig(bool aan);
    QString lidnr() const;
    template <typename F>
    void dialoog(F &&stappen);

    Grid &m_flexlid;
    std::unique_ptr<Grid> m_flexhok;
    GridView *m_leden = nullptr;
    GridView *m_ringen = nullptr;
    QLineEdit *m_chip = nullptr;
    QLineEdit *m_aantal = nullptr;
    QLineEdit *m_poort = nullptr;
    QRadioButton *m_antenne = nullptr;
    QRadioButton *m_adapter = nullptr;
    QCheckBox *m_filter = nullptr;
    QCheckBox *m_schrijven = nullptr;
    QPushButton *m_koppel = nullptr;
    QPushButton *m_wis = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_lees = nullptr;
    QPushButton *m_zend = nullptr;
    QPushButton *m_klaar = nullptr;
    QProgressBar *m_voortgang = nullptr;
    QLabel *m_status = nullptr;
    bool m_lidKiezen = true;    // the member-choice flag
    QString m_vorigeChip;       // never coupled twice in a row
    QString m_oudLidnr;         // the member number before an edit
    bool m_bezig = false;
    bool m_afbreken = false;
};

} // namespace qor::clocks
