#pragma once
// The registers of a championship's participants, opened from the
// championship window for its first ticked championship of the kind: `derby`
// (the pigeons of a derby) and `ploeg` (the members or pigeons of the teams).
// Every registration and removal is written to the championship's store at
// once; the store is open while the window is.

#include "championships/participants.h"
#include "core/keyedfile.h"
#include "core/windows/qorwindow.h"
#include "platform/grid.h"

namespace qor {

class GridView;

// Shared by both registers: the store, the grid and its view, the buttons.
class Deelnemersvenster : public QorDialog {
    Q_OBJECT
public:
    Grid &grid() { return m_grid; }
    GridView *view() const { return m_view; }
    // False when the championship's store could not be opened.
    bool geopend() const { return m_bestand.isOpen(); }

protected:
    Deelnemersvenster(const QString &naam, const QString &org, const QString &basis, QWidget *parent);
    void knoppen(const QString &toevoegen, const QString &verwijderen, const QString &printen, const QString &klaar);
    // "... toevoegen": an empty row, its first column in edit.
    void toevoegen();
    // "... verwijderen" after the question `vraag`: `weg` removes the row's
    // records; the row goes when it succeeded.
    void verwijderen(const QString &vraag, const std::function<bool(int)> &weg);
    void printen(const QString &titel);
    // A change of row `row` would drop the counted season `verlies` of the
    // record it is stored under: the user is asked ("Nee" the default),
    // naming the pigeon or member, what was counted and `nieuw`.
    bool seizoenOpgeven(int row, const QString &verlies, const QString &nieuw, const QString &titel);
    // The row shows what its record holds again (`rij` makes its columns).
    void rijTerugzetten(int row, const std::function<kampioen::Deelnemerrij(const kampioen::Kamprecord &)> &rij);
    // The next column after an edit of column `col` (a hidden one skipped).
    void verder(int row, int col);
    // Row `row` now stands for the record under `sleutel`: another row that
    // stood for it (the same pigeon or member typed again), or for a record
    // of `verhuisd` that moved into it, goes, so that the register shows each
    // record once, as the store holds it. Gives the place of row `row`
    // afterwards.
    int eenRijPerRecord(int row, const QString &sleutel, const QStringList &verhuisd = {});
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    void afsluiten();

    QString m_org;
    KeyedFile m_bestand;
    Grid m_grid;
    GridView *m_view = nullptr;
    bool m_afgesloten = false;
};

class DerbyVenster : public Deelnemersvenster {
    Q_OBJECT
public:
    // The derby pigeons of organisation `org` in the store at `basis`.
    DerbyVenster(const QString &org, const QString &basis, QWidget *parent = nullptr);

    void Command1_Click();   // "Duif toevoegen"
    void Command2_Click();   // "Duif verwijderen"
    void Command3_Click();   // "Klaar/stoppen"
    void Command4_Click();   // "Printen"

protected:
    // Enter on the unchanged ring of a row whose year was changed confirms
    // the ring: the pigeon is registered under its new year.
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void naBewerking(int row, int col);
    // The year of row `row` differs from the year of the record it stands for.
    bool jaarGewijzigd(int row);
    // A year changed on a registered row is stored with its ring: until the
    // ring is confirmed the window holds work that closing would drop.
    void jaarWijzigingenVolgen();
};

class PloegVenster : public Deelnemersvenster {
    Q_OBJECT
public:
    // The team members of a championship of kind `soort` (4 members, 6
    // pigeons) in the store at `basis`.
    PloegVenster(const QString &org, const QString &basis, int soort, QWidget *parent = nullptr);

    void Command1_Click();   // "Lid toevoegen" / "Duif toevoegen"
    void Command2_Click();   // "Lid verwijderen" / "Duif verwijderen"
    void Command3_Click();   // "Klaar / OK"
    void Command4_Click();   // "Print"

private:
    void naBewerking(int row, int col);
    int m_soort;
};

} // namespace qor
