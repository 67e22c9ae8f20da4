#pragma once
// The window `afrekening` of race task 17: money settlements received from
// the calculation stations are read into the prize-money ledger
// "uitbetalen.grd"; paid rows are removed, the ledger is printed and edited.
// Every way out saves the ledger and restarts the program.

#include "core/windows/qorwindow.h"
#include "platform/grid.h"

class QLabel;

namespace qor {

class GridView;
class MapKeuze;

class Afrekening : public QorDialog {
    Q_OBJECT
public:
    explicit Afrekening(QWidget *parent = nullptr);
    Grid &ledger() { return m_ledger; }
    MapKeuze *keuze() const { return m_keuze; }

protected:
    void done(int r) override;

private:
    void rijGekozen(int rij);
    void inlezen();               // Command3
    void betaaldVerwijderen();    // Command1
    void printen();               // Command4
    [[nodiscard]] bool bewaren();

    Grid m_duplo;
    Grid m_ledger;
    bool m_geladen = false;       // the ledger file was read (or was not there)
    GridView *m_duploView = nullptr;
    GridView *m_view = nullptr;
    MapKeuze *m_keuze = nullptr;
    QLabel *m_status = nullptr;
};

// Registers the window as the window of race task 17.
void registreerAfrekening();

} // namespace qor
