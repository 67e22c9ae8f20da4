#pragma once
// The basketing window `Voorinput` (race task 1): one participant after the
// other, the basketing station and member are chosen, the pool sheet is
// typed per organisation of the race and, at a basketing centre, the
// basketed pigeons; "Volgende deelnemer" stores the sheet, prints the
// statement and clears the window; "Klaar / OK" ends the basketing with the
// loft-ring register update and a restart.
//
// The five tables are the shared task tables of basketing/tasktables.h; this
// window shows them and handles their focus, keys and edits. The focus
// handlers of the tables run after the focus has moved (the entry order
// relies on it) and are public so that the race's other parts and the tests
// can run them.

#include "basketing/pigeonentry.h"
#include "core/windows/qorwindow.h"
#include "platform/windows/gridview.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qor {

struct Taakvoorbereiding;

class Voorinput : public QorDialog {
    Q_OBJECT
public:
    explicit Voorinput(QWidget *parent = nullptr);
    ~Voorinput() override;

    // What the race set-up dialog does before it shows the window.
    void voorbereiden(const Taakvoorbereiding &v);

    // The buttons.
    // False when the participant stays in hand (not confirmed, or his
    // sheet could not be stored).
    bool volgendeDeelnemer();
    void klaar();
    void mededelingWijzigen();
    void poulestaatVerwijderen();
    // The Ladies League marking of the participant in hand (`Voorinput.ladies`),
    // the repair over every participant of the Ladies League ("A12") and
    // the button that runs it in correction mode.
    void ladies();
    void repairll();
    void totstaatKnop();
    // "Inlezen": the basketing data of a member read from his clock or from
    // a basketing station's race file, by the entry chosen in `Combo`.
    void inlezen();

    // The station table.
    void stationFocus();
    void stationEnter();
    // The member table.
    void lidFocus();
    void lidTypen(QChar teken);
    void lidEnter();
    void lidVerlaten();
    void lidDubbelklik();
    void filterGeklikt();
    // The pool-sheet table.
    void poulestaatFocus();
    void poulestaatBewerkt(int row, int col);
    void poulestaatEnter();
    void poulestaatEinde();
    void poulestaatKoppen(int wissel);
    void pouleformulier();
    // The pigeon and ring tables and the pigeon buttons.
    void duifFocus();
    void duifBewerkt(int row, int col);
    void duifDubbelklik(int col);
    void hokFocus();
    void hokEnter();
    void duifToevoegen();
    void duifVerwijderen();
    const duifinvoer::Invoerstand &invoerstand() const { return m_invoer; }

    // The table that has the focus as far as the entry order goes, and the
    // background a table shows (the window colour while it has the focus,
    // light yellow after it lost it).
    GridView *actieveTabel() const { return m_actief; }
    QColor achtergrond(const GridView *tabel) const;
    QString startzoeklid() const { return m_startzoeklid; }
    bool bingokey() const { return m_bingokey; }
    int wissel() const { return m_wissel; }
    bool tabgedrukt() const { return m_tabgedrukt; }
    int zondag() const { return m_zondag; }

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Tabel { Ver, Lid, Poul, Duif, Hok, Tabellen };
    void focusGewijzigd(QWidget *oud, QWidget *nu);
    Tabel tabelVan(QWidget *w) const;
    void binnen(Tabel t);
    void buiten(Tabel t);
    void kleur(Tabel t, bool focus);
    void geefFocus(Tabel t);
    bool toets(Tabel t, QKeyEvent *key);
    bool lidklikVasthouden(QEvent *event);
    void zoeken(Tabel t, QChar teken, int wachttijd);
    // Shows the member number typed so far at the member table.
    void lidnummerTonen();

    void ladenA();
    void trainingSplitsen();
    void caption(const QString &tekst);
    void totaalTonen();
    void zondagTonen(int waarde);
    bool vasteStation() const;
    // Asks to store an unstored sheet; true when "Ja" stored it (or tried)
    // or Escape took the question back: the caller stops. `nietOpgeslagen`
    // says whether the participant is still in hand (Escape, or a store that
    // failed). "Nee" lets the sheet's unstored pigeons go too, unless
    // `loslaten` is false.
    bool onopgeslagenVragen(bool loslaten = true, bool *nietOpgeslagen = nullptr);
    bool verouderdeStatenLoslaten();
    void sluiten();
    void instellingenBewaren();
    void terugInBewerking(int row, int col, Tabel tabel = Poul);
    // Stores the sheet in hand as soon as a value of it is confirmed (a
    // count, the pool sheet closed, a pigeon about to be stored), so that a
    // stop before "Volgende deelnemer" loses nothing the user confirmed. The
    // participant stays in hand; false (said) when the store failed.
    [[nodiscard]] bool poulestaatBewaren();
    void duifCelGewijzigd(int row, int col);
    void uitkomstVolgen(int row, const duifinvoer::Uitkomst &u);
    duifinvoer::Omgeving omgeving();
    duifinvoer::Vragen vragen();

    GridView *m_tabel[Tabellen] = {};
    QPointer<GridView> m_actief;
    // The table that had the focus before it went to a button.
    QPointer<GridView> m_vorigeTabel;
    QLabel *m_label1 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QCheckBox *m_check1 = nullptr;
    QCheckBox *m_check2 = nullptr;
    QCheckBox *m_check4 = nullptr;
    QRadioButton *m_option1 = nullptr;
    QRadioButton *m_option2 = nullptr;
    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo = nullptr;
    QProgressBar *m_progress = nullptr;
    QProgressBar *m_progress1 = nullptr;
    // The buttons, numbered as their "Command<n>" names.
    enum Knop {
        KnopTotstaat = 1, KnopDuifVerwijderen = 2, KnopDuifToevoegen = 3, KnopKostenoverzicht = 4,
        KnopPoulestaatVerwijderen = 5, KnopMandenlijst = 6, KnopVolgendeDeelnemer = 7, KnopKlaar = 8,
        KnopMededeling = 10, KnopInlezen = 11, Knoppen
    };
    QPushButton *m_knop[Knoppen] = {};

    bool m_bingokey = false;
    QString m_startzoeklid;
    QString m_zoektekst[Tabellen];
    QElapsedTimer m_zoektijd[Tabellen];
    QString m_waar;
    int m_wissel = 122;
    bool m_tabgedrukt = false;
    duifinvoer::Invoerstand m_invoer;
    int m_duifrij = -1;
    bool m_duifcel = false;
    int m_zondag = 1;
    int m_poulrij = -1;
    // The pool-sheet cell last clicked (column, row), until the sheet's focus step.
    std::optional<QPoint> m_poulklik;
    // A member row clicked while another member's sheet was in hand (column,
    // row): it becomes current once that member is finished or let go.
    std::optional<QPoint> m_lidklik;
    // The pigeon row whose ring the user is choosing in the ring table; -1
    // when the ring table was reached otherwise.
    int m_ringkeuzeRij = -1;
    // Leaving the member table refused the member (its message shown).
    bool m_lidGeweigerd = false;
    // The member table's focus step is still to run.
    bool m_lidStapWacht = false;
    int m_lidkolom = -1;
    bool m_gesloten = false;
    quint64 m_schrijfmerk = 0;   // the stores' writes when the window opened (backupVragen)
    // His pigeons were typed, taken over or removed since he was chosen: his
    // statement is printed again even when his sheets stay as they were.
    bool m_duivenBewerkt = false;
};

// Registers the basketing window as the window of race task 1.
void registreerinkorfvenster();

} // namespace qor
