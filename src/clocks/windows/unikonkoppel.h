#pragma once
// The Unikon coupling window `Unikon_leeskoppel` ("Unikon koppeltabel
// inlezen"): a member's loft rings and their chip rings; reads the clock's
// master data and coupling table into the stores, sends them back, and
// prints the member's coupling table.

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

// The menu command: opens the master stores, shows the window modally with
// the member list, and closes the stores again.
void openUnikonKoppel(QWidget *parent);

class UnikonKoppel : public QorDialog {
    Q_OBJECT
public:
    // `flexlid`: the member table the preparation filled (not owned).
    explicit UnikonKoppel(Grid &flexlid, QWidget *parent = nullptr);
    ~UnikonKoppel() override;
    Grid &koppeltabel() { return *m_flexhok; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;

private:
    void vullen();          // the member's loft rings into Flexhok
    void tellen(const QString &voor);
    void filteren(bool aan);
    void lezen();           // Command1
    void zenden();          // Command3
    void printen();         // Command4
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
    QRadioButton *m_direct = nullptr;
    QRadioButton *m_antenne = nullptr;
    QPushButton *m_lees = nullptr;
    QPushButton *m_zend = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_klaar = nullptr;
    QProgressBar *m_voortgang = nullptr;
    QLabel *m_status = nullptr;
    bool m_bezig = false;
    bool m_afbreken = false;
};

} // namespace qor::clocks
