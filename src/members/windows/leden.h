#pragma once
// The member administration `leden`: the member table `LedenTabel` (grid
// `Flexlid`), editable in place and written through to the member store.

#include "platform/grid.h"

#include "core/windows/qorwindow.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace qor {
class GridView;
}

namespace qor::members {

class Leden : public QorDialog {
    Q_OBJECT
public:
    explicit Leden(QWidget *parent = nullptr);
    ~Leden() override;

    // Lays the table out and copies every member into it (the stores are open).
    void laden();
    Grid &tabel() { return m_tabel; }
    GridView *view() const { return m_view; }
    bool ledengewijzigd() const { return m_ledengewijzigd; }
    QString statusTekst() const;

    // The buttons' commands.
    void lidToevoegen();
    void lidVerwijderen();
    void imExporteren();
    void opschonen();
    void fondVullen();
    void maakExcel();
    void naamNotatie();
    void mailBestand();
    void alleenEigenVereniging(bool aan);
    // The entry form for the table's current row.
    // Returns how the entry form closed (QDialog::Accepted or Rejected).
    int openInvoer();

    void done(int r) override;

private:
    void naCelBewerking(int r, int c);
    void toonAantal(const QString &voorTekst);
    QPushButton *knop(const QString &naam, const QString &tekst);

    Grid m_tabel;
    GridView *m_view = nullptr;
    QCheckBox *m_check1 = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_voortgang = nullptr;
    QString m_bewerklidnr;        // member number of the current row before an edit
    bool m_ledengewijzigd = false;
    bool m_gesloten = false;
    bool m_bezig = false;         // a write-back is running (its own changes are no edits)
};

} // namespace qor::members
