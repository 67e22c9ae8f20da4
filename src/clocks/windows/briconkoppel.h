#pragma once
// The Bricon coupling window `Bricon_koppelen` ("Bricon koppeltabel zenden /
// lezen"): a member's loft rings and their chip rings; couples a ring to a
// chip passed over the Bricon basketing antenna, removes a coupling, prints
// the member's coupling table, and exchanges the member record and coupling
// table with the clock (read, send, restore a race into the clock).

#include "clocks/windows/koppelvenster.h"

namespace qor::clocks {

// The menu command (`koppeltabelbricon`): opens the master stores, shows the
// window modally with the member list, and closes the stores again.
void openBriconKoppel(QWidget *parent);

class BriconKoppel : public Koppelvenster {
    Q_OBJECT
public:
    // `flexlid`: the member table the preparation filled (not owned).
    explicit BriconKoppel(Grid &flexlid, QWidget *parent = nullptr);
    ~BriconKoppel() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void koppelen();            // Command3 / double click on a ring
    void registreren();         // Command2
    void verwijderen();         // Command8
    void lezen();               // Command1
    void zenden();              // Command5
    void herstellen();          // Command9
    template <typename F>
    bool dialoog(F &&stappen, const QString &afgebroken = {});
};

} // namespace qor::clocks
