#pragma once
// The Tipes coupling window `Tipes_koppelen` ("Tipes systeem duiven
// koppelen."): a member's loft rings coupled to chip rings laid on the Tipes
// basketing antenna, couplings cleared and printed, member data corrected,
// and the member's data and coupling table sent to a Tipes clock or read
// back from one.

#include "clocks/windows/koppelvenster.h"

class QRadioButton;

namespace qor::clocks {

// The menu command "Duiven koppelen": opens the master stores, shows the
// window modally with the member list and closes the stores again.
void openTipesKoppelen(QWidget *parent);

class TipesKoppelen : public Koppelvenster {
    Q_OBJECT
public:
    // `flexlid`: the member table the preparation filled (not owned).
    explicit TipesKoppelen(Grid &flexlid, QWidget *parent = nullptr);
    ~TipesKoppelen() override;

protected:
    // The member list is the Tipes window's own: Enter or a double click
    // goes to the rings, the right button edits or sorts the members.
    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;

private:
    void ringenVullen();      // the member's loft rings into Flexhok
    void aantalTonen();       // Text2
    void naarRingen();
    void koppelen();          // Command3
    void wissen();            // Command6
    void printen();           // Command5
    void terugLezen();        // Command1
    void zenden();            // Command2
    void lidBewerkt(int rij, int kolom);
    void adapterGekozen(bool adapter);
    template <typename F>
    bool dialoog(F &&stappen, const QString &afgebroken = {});

    QLineEdit *m_chip = nullptr;
    QLineEdit *m_aantal = nullptr;
    QRadioButton *m_antenne = nullptr;
    QRadioButton *m_adapter = nullptr;
    QCheckBox *m_schrijven = nullptr;
    QPushButton *m_koppel = nullptr;
    bool m_lidKiezen = true;    // the member-choice flag
    QString m_vorigeChip;       // never coupled twice in a row
    QString m_oudLidnr;         // the member number before an edit
};

} // namespace qor::clocks
