#pragma once
// The loft-ring register `hokring`: the members above (`flexLID`), the
// pigeons of the chosen member below (`flexhok`), and the commands on them.

#include "core/windows/qorwindow.h"
#include "platform/grid.h"
#include "platform/windows/gridview.h"

#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

class RecordStore;

// The pigeon table's view: the chip, key, member and system columns open for
// editing only where the register allows it.
class DuivenView : public GridView {
    Q_OBJECT
public:
    using GridView::GridView;
    using GridView::edit;
    std::function<bool(int row, int col)> magBewerken;
    bool bezigMetBewerken() const { return state() == QAbstractItemView::EditingState; }

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
};

class Hokring : public QorDialog {
    Q_OBJECT
public:
    explicit Hokring(QWidget *parent = nullptr);
    ~Hokring() override;

    Grid &flexLID() { return m_flexLID; }
    Grid &flexhok() { return m_flexhok; }
    // Loads the pigeons of the member in the member table's current row.
    void laadDuiven();
    // The cell edit of the pigeon table (also run by the name commands).
    void naBewerken(int rij, int kol);
    // True when "Klaar / stoppen" of the file exchange asked for a restart.
    bool herstartDirect() const { return m_herstartDirect; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bouwScherm();
    void laden();
    void toonAantal();
    QString lidnr() const;       // member table, current row, column 1
    QString lidnaam() const;     // column 2
    QList<int> gemarkeerdOfGeselecteerd(bool alleenZichtbaarGemarkeerd) const;
    // "12 duif/duiven: 24-1234567, ..." for a question about these rows.
    QString duivenLijst(const QList<int> &rijen) const;
    // The question before a change of these pigeons, with their count; none
    // is refused, several are offered the backup first. True to go on.
    bool duivenBevestigen(const QList<int> &rijen, const QString &vraag, const QString &titel);
    void zetKolomLadies();

    void duifToevoegen();        // Command1
    void serieToevoegen();       // Command6
    // The year of the series field when it is one; else said, and the field
    // put back to the last year it took. True when it is a year.
    bool serieJaarNemen();
    void duivenVerwijderen();    // Command2
    void bewerken();             // Command7
    void entdatumInvoeren();     // Command9
    void jaarSelecteren();       // Command10
    void ledenFilter();          // Check1
    void lidnummerWijzigen();    // Command8
    void kopieeren();            // Command4
    void printHoklijst();        // Command5
    void zezaridovVersturen();   // Command11
    bool sluiten(bool backupVragen);
    // Typed work of the series and number-change boxes, for Escape's question.
    void werkBijwerken();

    void naamWissen();
    void naamKopieeren();
    void naamPlakken();
    void toetsHulp();

    RecordStore &hok();
    // The store was changed: closing the register restarts the program.
    static void gewijzigd();

    Grid m_flexLID;
    Grid m_flexhok;
    GridView *m_lidView = nullptr;
    DuivenView *m_hokView = nullptr;
    QLabel *m_aantal = nullptr;
    QLineEdit *m_text1 = nullptr, *m_text2 = nullptr, *m_text3 = nullptr, *m_text4 = nullptr,
              *m_text5 = nullptr, *m_text6 = nullptr;
    QDateEdit *m_datumkeuze = nullptr;
    QPushButton *m_command10 = nullptr;
    QCheckBox *m_check1 = nullptr;
    QString m_menuBuffer;        // "Naam kopieeren" / "Naam plakken"
    QString m_shiftBuffer;       // Shift and Enter in the Ladies-L column
    QString m_serieJaar;         // the last year the series field took
    QString m_geladenLid;        // the member whose pigeons the pigeon table shows
    bool m_gesloten = false;
    bool m_herstartDirect = false;
    bool m_uploadBezig = false;
    bool m_serieGetypt = false;   // a series typed and not yet added
    bool m_lidGetypt = false;     // a number change typed and not yet carried out
};

} // namespace qor
