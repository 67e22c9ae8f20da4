#pragma once
// The season ledger of basketing (`JaartotaalTabel`): one row per race and
// participant with what the basketing statement charged him, the prize money
// set against it, the balance, and what he paid or received afterwards. The
// table is kept in the grid file "\vluchten\jaartotaal.grd"; the statement
// books its rows, the ledger window shows, edits, prints, totals and exports
// it. Amounts are euro texts with two decimals, read back by their value.

#include "race_setup/kosten.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace qor {

class Grid;

namespace jaartotaal {

enum Kolom {
    Sleutel = 0, Gezet, Vracht, KostenDuif, KostenLid, KostenUitslag, KostenBrieven, KostenKlokken, Gepould,
    Prijzengeld, DoorLid, AanLid, LidBetaald, LidOntvangt, Saldo, Lidnummer, Naam, Kolommen
};
constexpr int KopRijen = 2;   // data rows start at row 2

// Program folder + "\vluchten\jaartotaal.grd".
QString bestand();

// The design width of a column, in twips.
int ontwerpbreedte(int kolom);
// Sets the 17 columns, both caption rows, formats, alignments and widths
// over whatever the table holds; the table is editable.
void inrichten(Grid &g);
// Loads the file when it exists (an empty ledger otherwise), then lays it out.
// False when the file is there but cannot be read: it is damaged and must not
// be saved over.
[[nodiscard]] bool laden(Grid &g);
[[nodiscard]] bool bewaren(const Grid &g);

// The saldo of a row: what the member owes (column 10, or column 11 as a
// negative amount owed to him), less what he paid (12), plus what he
// received (13). Cents.
qint64 saldo(const Grid &g, int row);
void saldoBijwerken(Grid &g, int row);

// One statement's booking.
struct Boeking {
    QString wedvluchtcode;
    QString lidnr;
    QString naam;          // printed name
    qint64 gezet = 0;      // pigeons set
    Kosten kosten;         // summed over the statement's sheets
    qint64 nuUitbetaald = 0;   // prize-money ledger amounts paid out at this statement, cents
    // Prize money set against the costs, and the balance; cents.
    qint64 prijzengeld() const { return kosten.uitbetaald + nuUitbetaald; }
    qint64 balans() const { return kosten.totaal() - prijzengeld(); }
};
// Finds the row of key race code + "-" + member number (or adds one) and
// writes the booked columns; the balance goes into column 10 or 11 and the
// other of the two is cleared, so that a balance that changed sign leaves no
// stale amount behind. Columns 12 and 13 are typed by the user only: a
// booking leaves them as they are, and they enter the saldo. Returns the row.
int boeken(Grid &g, const Boeking &b);
// Loads the ledger file, books and saves it. False when it cannot be read
// (then it is left as it is) or saved.
[[nodiscard]] bool boekenInBestand(const Boeking &b);

// The selection asked before printing or exporting: true when the answer
// has a length that selects (1, 3, 4 or 8), and whether a data row is in it.
bool geldigeSelectie(const QString &antwoord);
bool geselecteerd(const Grid &g, int row, const QString &antwoord);

// The printed list of the visible rows and columns: title, empty line, two
// caption lines, a rule, an empty line, the rows, a rule, an empty line and
// the totals line.
QStringList lijstregels(const Grid &g, const QDateTime &printdatum);

// "Totalen per wedvlucht": column 0 cut to the race code, one subtotal row
// per race code with the sums of columns 1 to 14, folded to the subtotals.
void totalenPerWedvlucht(Grid &g);
// After the totals: hides every row but the totals of the races whose code
// starts with `letter` (a one-character answer; other answers hide nothing).
void totalenSelecteren(Grid &g, const QString &antwoord);

// The workbook of the selected rows: caption rows 1 and 2, data from row 4
// with the saldo as a formula, a bold totals row two rows below the last.
bool werkmap(const Grid &g, const QString &antwoord, const QString &pad);

} // namespace jaartotaal
} // namespace qor
