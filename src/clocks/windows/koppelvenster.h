#pragma once
// What the coupling windows of the clocks that keep their coupling table in
// the clock share: the member list with its station filter, the chosen
// member's loft rings and their chip rings, the port box, a progress bar and
// a status line, and the printed coupling table. Each window adds its own
// commands.

#include "clocks/couplingprep.h"
#include "core/windows/qorwindow.h"

#include <QList>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qor {
class Grid;
class GridView;
} // namespace qor

namespace qor::clocks {

class Verbinding;

// The menu command of a make's coupling window: opens the master stores,
// fills the member list for `systeem`, lets `tonen` show the window with it
// modally, and closes the stores again.
void koppelvensterOpenen(Koppelsysteem systeem, const std::function<void(Grid &flexlid)> &tonen);

// A question with OK and Cancel; true for OK.
bool okAnnuleren(const QString &tekst, const QString &titel);

// The status lines after a coupling table read or send that failed.
inline const QString kLezenAfgebroken = QStringLiteral("Inlezen koppeltabel is afgebroken; de koppelingen zijn ongewijzigd.");
inline const QString kZendenMislukt = QStringLiteral("Zenden koppeltabel is niet gelukt!");

class Koppelvenster : public QorDialog {
    Q_OBJECT
public:
    Grid &koppeltabel() { return *m_flexhok; }
    ~Koppelvenster() override;

protected:
    // `namen`: the names of the member grid, the ring grid and (when not
    // "Text1") the port box; `poort`: the program-wide port number the port
    // box edits.
    Koppelvenster(const QString &naam, Grid &flexlid, const QStringList &namen, qint16 &poort,
                  const QString &status, QWidget *parent);
    // How a make lays its window out around the shared parts.
    struct Indeling {
        QString poortkop = QStringLiteral(" [ Communicatie-poort instellen ] ");
        QString poortlabel = QStringLiteral("Nr. communicatie-poort: ");   // empty: none
        QLayout *bovenPoort = nullptr;     // above the port box
        QList<QWidget *> onderPoort;       // between the port box and the buttons
        QSize grootte = QSize(900, 560);
    };
    // The port box headed "Nummer communicatie-poort:", `onderPoort` under it.
    static Indeling nummerPoort(const QList<QWidget *> &onderPoort = {}, QSize grootte = QSize(900, 560))
    {
        Indeling i;
        i.poortlabel = QStringLiteral("Nummer communicatie-poort:");
        i.onderPoort = onderPoort;
        i.grootte = grootte;
        return i;
    }
    // Lays the window out with the window's own buttons on the right, under
    // the port box; the buttons are off while the window talks to a clock.
    void opbouwen(const QList<QPushButton *> &knoppen, const Indeling &indeling);
    void opbouwen(const QList<QPushButton *> &knoppen) { opbouwen(knoppen, Indeling()); }

    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;

    QString lidnr() const;
    QString lidnaam() const;
    int gekoppeld() const;
    // "<voor><rings>, gekoppeld: <coupled>" in the status line.
    void tellen(const QString &voor);
    // The member's loft rings into the ring grid; `markeren` as when the
    // member list is left: the count in the status line, sorted when coupled.
    int vullen(const QString &lid, bool markeren);
    void toonRingen(const QString &lid);   // after a read: the rings and their counts
    // The member row of `lid` made current and scrolled into view.
    void kiesLid(const QString &lid);
    // After a coupling table read from the clock is stored: a member the
    // read added to the member store gets his row, and his row is chosen.
    void lidIngelezen(const QString &lid, bool toegevoegd);
    void bezig(bool aan);
    int poortnummer() const;
    // Before a dialogue with a clock whose control unit must be set to the
    // PC link first (Tauris, Megasys): true when the user confirms; on
    // cancel `geannuleerd` goes in the status line.
    bool pcVerbindingGekozen(const QString &geannuleerd);
    // "Weet u zeker dat u de gegevens van ... Naar de klok wilt zenden?":
    // true for Yes.
    bool zendenBevestigd(const QString &lid, const QString &naam, bool metIcoon = true);
    // Before sending: the member store on member `lid`; false, and said
    // under `titel`, when he is not in it.
    bool lidZoeken(const QString &lid, const QString &titel);
    // One dialogue with the clock on the serial port, the window busy while
    // `stappen` runs; the progress bar follows it and is empty again after.
    // `stappen` gives true when the dialogue did what it should. A failed
    // one has said why in one message (a time-out and the step it broke
    // together); the status line then says `afgebroken` (when given) and the
    // window is ready for the next command.
    bool verbinden(const std::function<bool(Verbinding &)> &stappen, const QString &afgebroken = {});
    // Prints the member's coupling table, a new page before every
    // `nieuweBladzijde`-th ring line; the progress bar follows the lines.
    void printen(const QString &document, int nieuweBladzijde = 50);
    // Prints the pages `paginas` makes of the coupling table for the lines a
    // page holds, as `document` of the make followed by the member's number
    // (one member's table never replaces another's); says what it wrote.
    // False when nothing was printed.
    [[nodiscard]] bool printen(const QString &document,
                               const std::function<QList<QStringList>(int perPagina)> &paginas);

    Grid &m_flexlid;
    std::unique_ptr<Grid> m_flexhok;
    GridView *m_leden = nullptr;
    GridView *m_ringen = nullptr;
    QCheckBox *m_filter = nullptr;
    QLineEdit *m_poort = nullptr;
    QProgressBar *m_voortgang = nullptr;
    QLabel *m_status = nullptr;
    QList<QPushButton *> m_knoppen;
    QList<QWidget *> m_ookUit;   // a make's own controls, off while busy too
    bool m_bezig = false;
    bool m_afbreken = false;

private:
    void filteren(bool aan);
};

} // namespace qor::clocks
