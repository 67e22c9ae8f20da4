#pragma once
// The Unikon coupling window `Unikon_leeskoppel` ("Unikon koppeltabel
// inlezen"): a member's loft rings and their chip rings; reads the clock's
// master data and coupling table into the stores, sends them back, and
// prints the member's coupling table.

#include "clocks/windows/koppelvenster.h"

class QRadioButton;

namespace qor::clocks {

// The menu command: opens the master stores, shows the window modally with
// the member list, and closes the stores again.
void openUnikonKoppel(QWidget *parent);

class UnikonKoppel : public Koppelvenster {
    Q_OBJECT
public:
    // `flexlid`: the member table the preparation filled (not owned).
    explicit UnikonKoppel(Grid &flexlid, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void lezen();           // Command1
    void zenden();          // Command3
    void printen();         // Command4
    template <typename F>
    bool dialoog(F &&stappen, const QString &afgebroken);

    QRadioButton *m_direct = nullptr;
    QRadioButton *m_antenne = nullptr;
};

} // namespace qor::clocks
