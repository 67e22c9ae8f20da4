#pragma once
// Membership fees: the tariff table of the fee window (`VScontributie`, nine
// fee lines with a count, a price and a description), the printed invoice, and
// the year totals (`VSjaartotaal`, one row per printed invoice) with their
// collective overview and spreadsheet export.
//
// Amounts are computed in whole cents: a line total is count x price rounded
// to the cent once, and every total is the sum of its lines. The tables keep
// euros as number text ("27.5"), shown with their column formats.

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <QStringList>

namespace qor {
class Grid;
}

namespace qor::members::contributie {

// Columns of the tariff table.
enum Tariefkolom { Label = 0, Aantal = 1, Maal = 2, Bedrag = 3, Omschrijving = 4, Totaal = 5, TariefKolommen = 6 };
constexpr int kRegels = 9;       // fee lines 1 to 9
constexpr int kTotaalRij = 10;   // the "TOTAAL" row
// A hidden column: its cell in the "TOTAAL" row holds the member number the
// counts were typed for, so that counts confirmed and not yet invoiced come
// back with their member after a stop.
constexpr int kOpenLid = TariefKolommen;

// Columns of the year totals; columns 3 to 11 hold fee lines 1 to 9.
enum Jaarkolom {
    Aanvinken = 0, Lidnr = 1, Naam = 2, EersteRegel = 3, Factuur = 12, Betaald = 13, Saldo = 14, JaarKolommen = 15
};
constexpr int kJaarKopRijen = 2;  // member rows start at row 2

// Program folder + "\contributie.grd" and + "\vluchten\contributietotaal.grd".
QString tariefbestand();
QString jaartotaalbestand();

// An amount typed or stored as euros, in cents (a decimal comma reads as a point).
qint64 centen(const QString &euros);
// Cents as cell text in euros ("27.5", "-3", "0").
QString eurotekst(qint64 centen);

// Lays the tariff table out (after loading its file): 6 columns, 11 rows,
// titles, line labels, widths, alignments, formats and the "X" marks; the
// counts and line totals of the fee lines and the total become 0.
void tariefInrichten(Grid &tarief);
// Opening the fee window: loads the tariff file when there is one, then lays
// it out. Counts the file holds for a member (confirmed, and not invoiced
// when the program stopped) stay, with their line totals: the member number
// is returned. Otherwise the counts are 0 and the result is empty.
QString tariefLaden(Grid &tarief);
// The member the counts are typed for, kept with the tariff (empty: none).
void openLidZetten(Grid &tarief, const QString &lidnr);
// A count as typed: a whole number of 0 or more ("" is 0); anything else
// (a fraction, a sign, a word) is no count.
std::optional<int> aantalGelezen(const QString &getypt);
// After an edit of fee line `row`: its line total and the table's total.
void regelBerekenen(Grid &tarief, int row);
// Count x price of fee line `row`, and the sum over the fee lines, in cents.
qint64 regelCenten(const Grid &tarief, int row);
qint64 totaalCenten(const Grid &tarief);
// After an invoice: counts, line totals and total back to 0.
void tellingenWissen(Grid &tarief);
// True when a fee line has a count: typed, and not yet invoiced.
bool tellingenIngevuld(const Grid &tarief);

// The printed invoice of one member, line by line, as laid out on paper.
QStringList factuur(const Grid &tarief, const QString &lidnr, const QString &kop, const QDate &printdatum);

// Lays the year totals out (after loading its file): 15 columns, the check-box
// column, formats, alignments, widths and the two heading rows.
void jaartotaalInrichten(Grid &jaar);
// Loads the year totals file when there is one, then lays it out. False when
// the file is there but cannot be read: it is damaged and must not be saved
// over (no invoice may be booked in it).
[[nodiscard]] bool jaartotaalLaden(Grid &jaar);
[[nodiscard]] bool jaartotaalBewaren(const Grid &jaar);
// An invoice as the year totals book it: member number, name, the nine line
// totals and the invoice total, in cents.
struct Factuurboeking {
    QString lidnr, naam;
    std::array<qint64, kRegels> regels{};
    qint64 totaal = 0;
};
Factuurboeking factuurboeking(const Grid &tarief, const QString &lidnr, const QString &naam);
// Appends the row of a printed invoice: member number, name, the nine line
// totals, the invoice total as total and as balance (paid stays empty).
void factuurToevoegen(Grid &jaar, const Factuurboeking &f);
void factuurToevoegen(Grid &jaar, const Grid &tarief, const QString &lidnr, const QString &naam);
// The printer queue: the lines of the invoices booked and not yet written
// to paper (the page waiting for the printer, or a page that could not be
// written), kept in program folder + "\contributie-wachtrij.txt" so that a
// stop loses no invoice. Empty when nothing waits; saving an empty queue
// removes the file.
QString wachtrijbestand();
QStringList wachtrijLaden();
[[nodiscard]] bool wachtrijBewaren(const QStringList &regels);
// The member numbers of the invoices in printed lines, in page order.
QStringList wachtrijLeden(const QStringList &regels);

// Balance of member row `row`: invoice total - paid.
void saldoBerekenen(Grid &jaar, int row);

// The collective overview of the ticked member rows, with the columns 3 to 14
// that are not hidden.
struct Verzameloverzicht {
    QString kop1;
    QString kop2;
    QStringList leden;    // one line per ticked member row
    QString totaal;       // the "TOTAAL" line with the column sums
};
Verzameloverzicht verzameloverzicht(const Grid &jaar);
// The printed document: title with the date, headings, rules, members, total.
QStringList verzameloverzichtRegels(const Verzameloverzicht &o, const QDate &printdatum);

// The spreadsheet of the ticked member rows: the headings in rows 1 and 2, a
// member per row from row 4, the balance as a formula, a bold "TOTAAL" row of
// column sums two rows below the last member, euro formats. All columns 1 to
// 14 go out, hidden or not. False when the file could not be written.
bool jaartotaalWerkmap(const Grid &jaar, const QString &pad);

} // namespace qor::members::contributie
