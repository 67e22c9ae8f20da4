#pragma once
// The arrivals window `prijzen` (race task 2; the class is `Prijzen`, as
// `prijzen()` names its tables): participant by participant
// his clocks are confirmed or entered with set time, stop time and
// deviation, and the arrival times of his pigeons are entered, checked,
// computed and stored at once; "Volgende deelnemer" prints his statement
// (a participant finished before gets it again only when an arrival or a
// clock of his was typed, corrected, removed or read in since: one only
// looked at keeps the statement he got) and
// marks his sheets done, "Klaar / OK" ends the task with an optional
// backup and a restart.
//
// The four tables are the shared task tables of basketing/tasktables.h; the
// clock and arrival rules live in basketing/clocks.h and arrivals.h. The
// focus handlers run after the focus has moved and are public so that the
// race's other parts and the tests can run them.

#include "basketing/arrivalcycle.h"
#include "basketing/arrivals.h"
#include "core/windows/qorwindow.h"
#include "platform/windows/gridview.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QProgressBar;
class QPushButton;

namespace qor {

struct Taakvoorbereiding;

class Prijzen : public QorDialog {
    Q_OBJECT
public:
    explicit Prijzen(QWidget *parent = nullptr);
    ~Prijzen() override;

    // What the race set-up dialog does before it shows the window.
    void voorbereiden(const Taakvoorbereiding &v);

    // The buttons.
    void volgendeDeelnemer();
    void klaar();
    void duivenVerwijderen();
    void volgendeKlok();
    void klokVerwijderen();
    void doorgaan();
    // "Klok inlezen": the arrivals of a member read from his clock or from a
    // race file, by the entry chosen in `Combo`.
    void klokInlezen();

    // The participants table.
    void deelnemerFocus();
    void deelnemerTypen(QChar teken);
    void deelnemerEnter();
    // The clocks table.
    void klokFocus();
    void klokBewerkt(int row, int col);
    // A set time (c the set-time column) or a stop typed in row r that would
    // leave an arrival stored on the clock outside its times is refused with
    // the pigeons named, and put back: false.
    // The set time typed for row r put to the user when it lies after the
    // release or long before it; false (put back, nothing stored) when not
    // confirmed or no date.
    bool zetslagAanvaard(int r);
    bool klokOmAankomsten(int r, int c);
    // The pigeon table.
    void duifFocus();
    void duifBewerkt(int row, int col);
    // The loft rings: the ring in hand goes to the pigeon row.
    void ringGekozen();

    // The counter caption.
    void prijzen_ingevoerd();
    // "Klassering op beeldscherm": the running classification of the
    // organisation chosen in `Combo1`.
    void klasseringOpBeeldscherm();

    GridView *actieveTabel() const { return m_actief; }
    QColor achtergrond(const GridView *tabel) const;
    QString startzoeklid() const { return m_startzoeklid; }
    int stopcol() const { return m_stopcol; }
    const Aankomstinvoer &invoer() const { return *m_invoer; }

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Tabel { Poul, Klok, Duif, Hok, Tabellen };
    void focusGewijzigd(QWidget *oud, QWidget *nu);
    Tabel tabelVan(QWidget *w) const;
    void binnen(Tabel t);
    void buiten(Tabel t);
    void kleur(Tabel t, bool focus);
    void geefFocus(Tabel t);
    bool toets(Tabel t, QKeyEvent *key);
    void bewerken(Tabel t, int row, int col);

    void laden();
    // Loads the participant of the participants table's current row from
    // the stores; `focus`: and goes on to his clocks.
    void deelnemerLaden(bool focus = true);
    // The participants table's cursor moved to `row`: unless the window
    // moved it itself, the tables follow the participant chosen.
    void deelnemerVolgen(int row);
    // Asks before the participant in hand, with arrivals typed and no
    // statement yet, is let go; false keeps him in hand.
    bool anderDeelnemerToestaan();
    // The question for a participant whose arrivals no statement lists,
    // ending as the step it holds up (another participant, or closing).
    static QString nietAfgedruktVraag(const QString &lidnr, bool sluiten);
    // Before the window closes: asks about such a participant ("Nee", the
    // default, keeps the window open with him current); true to close.
    bool sluitenNaStaten();
    // The cursor and the work back to the participant in hand.
    void terugNaarInHand();
    int m_geweigerdeRij = -1;   // the row just refused, while its click ends
    void kontroleKolommen();
    // The pigeon table's columns for the participant loaded, his clocks, the
    // race and the control data.
    void duifKolommen();
    void duifbreedte();
    // Enter in the clocks table outside an editor.
    void klokEnter();
    void klokcelGewijzigd(int row, int col);
    void duifcelGewijzigd(int row, int col);
    // A key typed in the pigeon table outside an editor; true when it is
    // swallowed, false when it starts the edit of the (new) current cell.
    bool duifTypen();
    // The pigeon table's columns past the last one typed (the times and the
    // speed worked out from it, the stored keys): shown, never typed.
    bool geenTijdinvoer(int col) const;
    void volgendeRij(int row);
    // At a basketing centre: the first pigeon row without an arrival time
    // (the last row when every pigeon has one), and the cell of row `r` that
    // takes the first key typed for it (its clock while several clocks leave
    // it unsaid, else the day or the time).
    int eersteZonderAankomst(int vanaf) const;
    bool geklokt(int r) const;
    int typkolom(int r) const;
    // In every role: a key typed on cell (r, c) of a clocked pigeon changes
    // its stored arrival only where the user himself went (a click, the
    // arrows) or in the row he is typing; elsewhere the program put the
    // cursor, and the key is refused with a word (aankomstBewaard).
    bool zelfGekozen(int r, int c) const;
    // `wat`: what was refused, when not the time typed.
    void aankomstBewaard(int r, const QString &wat = QString());
    void lichtstaatMailen(const QString &waar, const QString &lidnr);
    Klasseringaanroep klasseringaanroep();
    // The participants row whose clocks and pigeons the tables hold (the
    // one loaded), wherever the cursor of the participants table stands
    // since; the cursor's row while nobody is loaded.
    int deelnemerrij() const;
    Lichtdeelnemer deelnemer() const;
    Lichtrace race() const;
    int klokken() const;
    void sluiten();

    GridView *m_tabel[Tabellen] = {};
    QPointer<GridView> m_actief;
    // The set time and the stop last chosen ("DTPicker1" and "DTPicker2"):
    // an empty cell and a new clock start from them.
    QDateTime m_zetslag;
    QDateTime m_mklok;
    QComboBox *m_combo = nullptr;
    QComboBox *m_combo1 = nullptr;
    QCheckBox *m_check1 = nullptr;
    QCheckBox *m_check2 = nullptr;
    QProgressBar *m_progress = nullptr;
    // The buttons, numbered as their "Command<n>" names.
    enum Knop {
        KnopThuisafslag = 1, KnopKlassering = 3, KnopKlokVerwijderen = 4, KnopVolgendeKlok = 5, KnopDoorgaan = 6,
        KnopVolgendeDeelnemer = 7, KnopKlaar = 8, KnopDuivenVerwijderen = 10, KnopKlokInlezen = 11, Knoppen
    };
    QPushButton *m_knop[Knoppen] = {};

    std::unique_ptr<Aankomstinvoer> m_invoer;
    QString m_startzoeklid;
    QElapsedTimer m_zoektijd;
    int m_poulkolom = -1;
    int m_stopcol = 10;
    int m_sortcol = 0;
    int m_sortorder = 0;
    int m_inHand = -1;   // the participants row loaded (deelnemerrij)
    bool m_poulZelf = false;   // the window itself moves the participants table's cursor
    int m_duifrij = -1;
    int m_duifkol = -1;
    bool m_tabgedrukt = false;
    bool m_duifKlik = false;   // the pigeon table took the focus by a click
    bool m_zelfVerplaatst = false;   // the window itself moves the pigeon table's cursor
    bool m_naDoorgaan = false;   // "Doorgaan" placed the pigeon table's cursor before its focus step
    bool m_pijl = false;   // the pigeon table's cursor moves by the user's arrow key
    int m_gekozenRij = -1;   // the pigeon cell the user went to himself (zelfGekozen)
    int m_gekozenKol = -1;
    int m_rijInHand = -1;   // the pigeon row whose entry the user is typing
    bool m_gesloten = false;
    quint64 m_schrijfmerk = 0;   // the stores' writes when the window opened (backupVragen)
    bool m_bezig = false;
    // An arrival or clock of the participant in hand was stored changed or
    // removed since he was loaded: his statement is written anew.
    bool m_gewijzigd = false;
    // The user typed or removed an arrival or clock of the participant in
    // hand in this visit: choosing another one without "Volgende deelnemer"
    // is asked first.
    bool m_bewerkt = false;
    QSet<QString> m_nietGeschreven;   // members whose statement did not get out
};

// Registers the arrivals window as the window of race task 2.
void registreerlichtvenster();

} // namespace qor
