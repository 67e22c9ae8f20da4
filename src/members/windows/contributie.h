#pragma once
// The fee windows: `FContributie` ("Contributie etc.") prices the fee lines of
// the member selected in the member window and prints invoices, several to a
// page; every printed invoice adds a row to the year totals. `contributiesom`
// (" [ Jaartotalen contributies ] ") keeps those rows: what each member paid,
// the collective overview of the ticked members and their spreadsheet.

#include "core/windows/qorwindow.h"
#include "members/contributie.h"
#include "platform/grid.h"

class QLabel;
class QLineEdit;
class QProgressBar;

namespace qor {
class GridView;
class RecordStore;
}

namespace qor::members {

class FContributie : public QorDialog {
    Q_OBJECT
public:
    // `ledentabel` is the member window's table (its current row is the
    // member), `ver` the open club store; either may be missing.
    FContributie(Grid *ledentabel, RecordStore *ver, QWidget *parent = nullptr);

    Grid &tabel() { return m_tarief; }
    QString kop() const;
    // The buttons.
    void factuurPrinten();
    void totaalOverzicht();
    void klaar();

    void done(int r) override;

private:
    void lidZoeken(const QString &nummer);
    // Stores the tariff (prices, descriptions); a failure is said.
    void tariefOpslaan();
    // What Escape and the close box ask about: a tariff not stored.
    void werkBijwerken();
    // Opens a page for the invoice of `lidnr` when none is open; invoices
    // still waiting from a page that could not be written go on it first.
    // False (and said) when nothing can be printed.
    bool paginaBeginnen(const QString &lidnr);
    // Writes the page of waiting invoices; on success the queue is emptied.
    // False (and said) when not: the invoices stay waiting.
    bool paginaAfdrukken();
    // Writes whatever waits in the queue, on a page of its own when needed.
    bool wachtrijAfdrukken();

    Grid *m_leden;
    RecordStore *m_ver;
    Grid m_tarief;
    GridView *m_view;
    QLineEdit *m_text1;
    QLabel *m_label1;
    QLabel *m_text2;
    int m_lidRij = -1;                // the member invoiced: his row of the member table, -1 for none
    bool m_tariefOnbewaard = false;   // a price or description could not be stored
    bool m_bewaard = false;
    bool m_geladen = false;           // the window shows what it read: changes are the user's
    // The lines of the invoices booked and not yet written (the queue).
    QStringList m_wachtregels;
};

class Contributiesom : public QorDialog {
    Q_OBJECT
public:
    explicit Contributiesom(QWidget *parent = nullptr);

    Grid &tabel() { return m_jaar; }
    GridView *view() const { return m_view; }
    // The buttons and the pop-up menu's "Regel verwijderen".
    void alleKolommenZichtbaar();
    void maakExcel();
    void printLijst();
    void regelVerwijderen();

    void done(int r) override;

private:
    void celGekozen(int row, int col);
    // Stores the year totals; a failure is said, and the work stays unsaved.
    void opslaan();

    Grid m_jaar;
    GridView *m_view;
    QProgressBar *m_voortgang;
    bool m_nietBewaren = false;   // the file could not be read: never saved over
    bool m_gesloten = false;
};

// Menu command "Totaalverzicht contributie etc.".
void openContributiesom(QWidget *parent);
// The member window's "Contributie etc.".
void openContributie(QWidget *parent);

} // namespace qor::members
