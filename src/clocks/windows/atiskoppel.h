#pragma once
// The Atis/Benzing coupling window `atis_koppel` ("Atis koppeltabel zenden /
// lezen"): a member's loft rings and their chip rings; couples one ring to
// the chip passed over the antenna, removes one coupling, reads, sends and
// erases the clock's whole coupling table, prints it, and opens the race
// programme. "Klaar / OK" restarts the program.

#include "clocks/windows/koppelvenster.h"

class QRadioButton;

namespace qor::clocks {

struct Atispoort;

// The menu command: opens the master stores, shows the window modally with
// the member list, closes the stores again and restarts after "Klaar / OK".
void openAtisKoppel(QWidget *parent);

class AtisKoppel : public Koppelvenster {
    Q_OBJECT
public:
    // `flexlid`: the member table the preparation filled (not owned).
    explicit AtisKoppel(Grid &flexlid, QWidget *parent = nullptr);
    ~AtisKoppel() override;
    // True when the window was ended with "Klaar / OK".
    bool herstart() const { return m_herstart; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void markeren();        // after the rings are filled: counts, and to the rings when coupled
    void koppelen();        // Command7, double click on a pigeon
    void verwijderen();     // Command6
    void lezen();           // Command1
    void zenden();          // Command5
    void wissen();          // Command3
    void printen();         // Command4
    bool tabelGeladen();
    template <typename F>
    auto dialoog(F &&stappen, const QString &afgebroken);

    QRadioButton *m_antenne = nullptr;
    QRadioButton *m_node = nullptr;
    bool m_herstart = false;
};

} // namespace qor::clocks
