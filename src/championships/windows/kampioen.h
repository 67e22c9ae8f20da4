#pragma once
// The championship window `kampioen` of race task 5: the championship
// definitions of the current organisation (`KampioenschapTabel`), one row
// per championship. Championships are added (through the rules editor),
// edited in place, deleted with their store; the schema is printed; a right
// click lists the races a championship has counted; closing after changes
// offers a backup of the championship files.

#include "championships/calculation.h"
#include "championships/correction.h"
#include "championships/raceinput.h"
#include "core/windows/qorwindow.h"
#include "platform/grid.h"

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qor {

class GridView;
struct Uitslagmail;

class Kampioen : public QorDialog {
    Q_OBJECT
public:
    // `org` is the organisation code, `organisatienaam` its whole name.
    Kampioen(const QString &org, const QString &organisatienaam, QWidget *parent = nullptr);

    Grid &VSkamp() { return m_grid; }
    GridView *view() const { return m_view; }
    bool kampgewijzigd() const { return m_gewijzigd; }
    // While the results run drives the window its table is not saved when
    // the window closes (the run saves it itself), and the run's status and
    // progress show on the results window's `status` and `voortgang`.
    void setDoorUitslag(bool aan, QLabel *status = nullptr, QProgressBar *voortgang = nullptr);
    QString tabelbestand() const;

    // Adds the race of the current race set-up to the championship of
    // definitions row `rij` (its store opened and closed here). Kinds 13 and
    // 15 ask for the prize file. Shows what failed; returns the outcome.
    [[nodiscard]] kampioen::Rekenuitkomst Berekenen(int rij);

    void Command1_Click();   // "Kampioenschap toevoegen"
    void Command2_Click();   // "Kampioenschap verwijderen"
    // "Kampioenschap berekenen": every ticked championship takes the race out
    // again and counts it anew; the results run drives it too.
    void Command3_Click();
    void Command4_Click();   // "Kampioenschap printen"
    // "Derby invoeren", "Ploegen invoeren": the participants of the first
    // ticked championship of the kind.
    void Command5_Click();
    void Command6_Click();
    // "Klassering E-mailen": the standing of the first ticked championship
    // goes to the mail window.
    void Command7_Click();
    void Command8_Click();   // "Klaar/OK"
    void Command9_Click();   // "Historie": the counted-races log
    void Command10_Click();  // "Schema printen"
    // "Punten ... verwijderen": takes the race out of every ticked
    // championship for good, asking for each.
    void Command11_Click();
    // "Automatisch berekenen": the automatic schema and its settings.
    void Command12_Click();
    // "U*.UDP bestand inlezen": the race's federation result files become
    // its prize file, which the run then counts.
    void Command13_Click();
    // The races the championship of row `rij` has counted (right click).
    void berekendeVluchten(int rij);
    // Proposes each selected row's starting race column (its row data).
    void vluchtkolomVoorstellen();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void naBewerking(int row, int col);
    void regelsBewerken();
    // Asks for a race code until it has 3 characters; empty when cancelled.
    QString vluchtcodeVragen(const QString &voorbeeld);
    // Opens the store of championship `k`, takes the race out (korrigeer),
    // closes it. Shows what failed.
    kampioen::Correctie corrigeren(const kampioen::Kampioenschap &k, bool verwijderen);
    // The input of championship `k` for the current race: the race's prize
    // file, for kinds 13 and 15 one the user chooses. False (shown, and said
    // in `lezing.melding`) when there is none.
    // `gelezen`: the prize files read so far in this run, by path.
    bool invoerLezen(const kampioen::Kampioenschap &k, kampioen::Invoerlezing &lezing,
                     QHash<QString, Prijzenlezing> *gelezen = nullptr);
    void status(const QString &tekst);
    // Saves the definitions to their file; a failure is shown (false).
    [[nodiscard]] bool tabelOpslaan();
    // The counted-races log: the line of championship `k` and race column
    // `novlucht` is written (replacing one there was), or taken out when the
    // race was `verwijderd` from the championship.
    void logregel(const kampioen::Kampioenschap &k, int rij, int novlucht, bool verwijderd = false);
    void afsluiten();
    // The first ticked row whose kind is one of `soorten`; -1 when none
    // (said to the user).
    int eersteAangevinkt(std::initializer_list<int> soorten);

    QString m_org;
    QString m_organisatienaam;
    Grid m_grid;
    GridView *m_view = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_voortgang = nullptr;
    bool m_gewijzigd = false;
    bool m_afgesloten = false;
    bool m_doorUitslag = false;
    QString m_voorBewerking;   // the cell's text before the edit in hand
};

// Race task 5: the window for the organisation of the race set-up, shown
// modally with `caption`.
void openKampioen(QWidget *parent, const QString &caption);
// Registers task 5.
void registreerKampioen();
// The window from the results window ("Naar kampioenschappen"), for the race in hand.
void openKampioenVanuitUitslag(QWidget *parent);

// The results run's automatic championships for the race in hand: the
// championships the organisation's automatic schema ticks for the race are
// computed, without showing the window, their progress on the status bar
// "StatusBar" and progress bar "ProgresBar" of `uitslagvenster`; then printed
// when "Automatisch printen" is on. Nothing happens for a race the schema
// does not list.
// Returns why nothing was computed (no schema, the race not in it), empty
// when the championships of the race were computed.
QString automatischeKampioenschappen(QWidget *uitslagvenster);
// Where the standings are mailed and how the automatic ones are printed:
// the layer's hooks (`kampioenmailer`, `kampioenAutomatischPrinten`).

} // namespace qor
