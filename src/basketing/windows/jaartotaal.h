#pragma once
// The season-ledger window `jaartotaal` (" [ Jaartotalen wedvluchten ] "):
// the treasurer's view of the season ledger of basketing, where payments are
// typed in, columns hidden, the ledger printed, totalled per race and
// exported to a spreadsheet.

#include "core/windows/qorwindow.h"
#include "platform/grid.h"

class QProgressBar;

namespace qor {

class GridView;

class JaartotaalVenster : public QorDialog {
    Q_OBJECT
public:
    explicit JaartotaalVenster(QWidget *parent = nullptr);
    ~JaartotaalVenster() override;

    Grid &tabel() { return m_tabel; }
    GridView *view() const { return m_view; }
    bool nietBewaren() const { return m_nietBewaren; }

    // The buttons.
    void printLijst();
    void totalenPerWedvlucht();
    void maakExcel();
    void alleKolommenZichtbaar();
    void klaar();

    void done(int r) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void celGekozen(int row, int col);
    // Stores the ledger; false (and said) when it could not be, and then the
    // work stays unsaved.
    bool opslaan();
    void kolommenPassen();
    // Prints the visible rows as `document`; says what it wrote, or that
    // the selection `selectie` holds no rows.
    void lijstPrinten(const QString &document, const QString &selectie);

    Grid m_tabel;
    GridView *m_view = nullptr;
    QProgressBar *m_voortgang = nullptr;
    bool m_nietBewaren = false;
    bool m_bewaard = false;
};

// The menu command "Jaaroverzicht inkorven".
void openJaartotaal(QWidget *parent);
void registreerjaartotaal();

} // namespace qor
