#pragma once
// The race-programme editor `Tipes_programma` ("Wedvluchten programma
// electronische systemen"): the season's programme (its own copy of the
// programme file, written as soon as a change is confirmed), release sites added
// from the release-site table, row operations, unique race numbers, the
// "Naar EC-klok" marks, the programme file's import and export, the printed
// programme, a member's distance booklet and the race-programme exchange
// file ("Maak UDP" / "Lees UDP"), and the send controls that pass the
// programme as it stands on screen to the clock links.

#include "core/raceprogramme.h"
#include "core/windows/qorwindow.h"
#include "platform/grid.h"
#include "race_setup/koppelingen.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace qor {

class GridView;

// The exchange file and the clock links live in later layers; they register
// in the race set-up layer's hooks (`wvlu`, `programmazender`).

class TipesProgramma : public QorDialog {
    Q_OBJECT
public:
    explicit TipesProgramma(QWidget *parent = nullptr);

    Grid &programma() { return m_prog; }
    Grid &losplaatsen() { return m_los; }
    GridView *programmaview() const { return m_progview; }
    QMenu *bewerkmenu() const { return m_menu; }

    void losplaatsToevoegen();
    void celBewerkt(int row, int col);
    // A double click in the "Naar EC-klok" column marks every race.
    void dubbelklik(int col);
    void rijKopieren();
    void rijKnippen();
    void rijPlakken();
    void rijInvoegen();
    void rijVerwijderen();
    void opnieuwNummeren();
    void importeren();
    void exporteren();
    void maakUdp();
    void leesUdp();
    void afdrukken();
    void afstandenboekje();
    void klaar();
    // "Zenden": the programme on screen to the clock of the chosen system.
    void zenden();

    void done(int r) override;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void gewijzigd();
    // Writes the programme as closing would, the table on screen untouched;
    // a write that fails is named, an unreadable programme only when
    // `nietGelezenMelden` (it was named when the window opened).
    [[nodiscard]] bool bewaren(bool nietGelezenMelden);
    // Race numbers that more than one row holds, named once the window shows.
    void dubbeleNummersMelden();

    bool m_sluitend = false;   // closing: a write that fails names an unreadable programme
    Grid m_prog;
    Grid m_los;
    GridView *m_progview = nullptr;
    GridView *m_losview = nullptr;
    QMenu *m_menu = nullptr;
    QComboBox *m_systeem = nullptr;
    QWidget *m_zendvak = nullptr;
    QWidget *m_via = nullptr;
    QWidget *m_adapter = nullptr;
    class QStatusBar *m_status = nullptr;
    programma::Rijbuffer m_buffer;
    bool m_getoond = false;
};

// Opens the editor modally (menus, the main window's programme table, the
// coupling windows).
void openTipesProgramma(QWidget *parent);

} // namespace qor
