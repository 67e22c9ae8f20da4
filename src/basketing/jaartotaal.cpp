/*
 * Keeps one grid row per race and member with what was charged, paid and received, and turns the
 * grid into a printed list, totals per race or a workbook. A booking goes from file to grid and
 * back, and stops before saving when the load fails. The column order of the enum ties captions,
 * formats, sums and the workbook's formula letters together. Bookings and the workbook add in
 * whole cents; the printed list adds doubles and rounds at the end. Totals per race rewrite the
 * key column, so they come after any booking in the same grid.
 */
#include "basketing/jaartotaal.h"

#include "core/globals.h"
#include "platform/grid.h"
#include "platform/gridfile.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/xlsxbook.h"
#include "basketing/poolsheet.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace qor::jaartotaal {

namespace {

// The upper and lower caption of each column, in the order of the column enum: inrichten picks
// them by column number, so a column that moves in the enum must move here too.
constexpr std::array<std::pair<const char *, const char *>, Kolommen> kKoppen{{
    {"Wedvluchtcode", ""}, {"Gezet", ""}, {"Vracht", "kosten"}, {"Kosten", "per duif"}, {"Kosten", "per lid"},
    {"Kosten", "uitslag"}, {"Kosten", "brieven"}, {"Kosten", "klokken"}, {"Totaal", "Gepould"},
    {"Prijzen", "geld"}, {"Door lid", "betalen"}, {"Aan lid", "betalen"}, {"Lid", "betaald"},
    {"Lid", "ontvangt"}, {"   Saldo", ""}, {"NPO-", "lidnummer"}, {"Naam", ""},
}};

constexpr int kLinks = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRechts = Qt::AlignRight | Qt::AlignVCenter;

// The statement's columns write a longer text whole.
constexpr auto L = &values::padRightWhole;
constexpr auto R = &values::padLeftWhole;

qint64 centen(const QString &tekst)
{
    return values::centen(tekst);
}

QString bedrag(qint64 c)
{
    return geld::euro(c);
}

// A printed cell: column 1 a count, the others euros.
QString celtekst(int c, double waarde)
{
    // The width of 11 equals that of the captions in lijstregels, which keeps figures under their
    // headings.
    return R(values::Format(waarde, c == Gezet ? QStringLiteral("##########0") : QStringLiteral("#####0.00 \u20ac")),
             11);
}

} // namespace

QString bestand()
{
    return paths::join(globals().programmapad, QStringLiteral("\\vluchten\\jaartotaal.grd"));
}

int ontwerpbreedte(int kolom)
{
    switch (kolom) {
    case Sleutel:
        return 1500;
    case Gezet:
        return 750;
    case Vracht:
    case KostenKlokken:
    case Gepould:
    case Prijzengeld:
        return 800;
    case Naam:
        return 2000;
    default:
        return 1000;
    }
}

// Runs after the file is loaded, so the captions, formats and widths set here replace those that
// came with the saved layout.
void inrichten(Grid &g)
{
    g.setCols(Kolommen);
    // Rows are only added, never cut, so loaded data rows survive.
    if (g.rows() < KopRijen)
        g.setRows(KopRijen);
    g.setFixedRows(KopRijen);
    g.setFixedCols(0);
    for (int c = 0; c < Kolommen; ++c) {
        g.setTextMatrix(0, c, QString::fromLatin1(kKoppen[size_t(c)].first));
        g.setTextMatrix(1, c, QString::fromLatin1(kKoppen[size_t(c)].second));
        if (c == Gezet)
            g.setColFormat(c, QStringLiteral("######0"));
        else if (c >= Vracht && c <= Saldo) {
            g.setColFormat(c, QStringLiteral("####0.00"));
            // Totals, prints and the screen read a payment typed "1,25" as 1.25.
            g.setColDataType(c, ColType::Money);
        }
        g.setColAlignment(c, c == Sleutel || c == Naam ? kLinks : kRechts);
        g.setColWidth(c, ontwerpbreedte(c));
    }
    g.setEditable(true);
}

bool laden(Grid &g)
{
    const QString pad = paths::existingNoCase(bestand());
    // Without a file the grid keeps the rows it came with, so pass a fresh one to get an empty
    // ledger.
    if (QFileInfo::exists(pad) && !g.loadGrid(pad, GridSave::WithLayout))
        return false;
    inrichten(g);
    return true;
}

bool bewaren(const Grid &g)
{
    const QString pad = paths::existingNoCase(bestand());
    QDir().mkpath(QFileInfo(pad).absolutePath());
    return g.saveGrid(pad, GridSave::WithLayout);
}

// After a booking at most one of DoorLid and AanLid holds an amount, so adding both gives the
// balance. Owing 25.00 with 20.00 paid leaves 5.00; an AanLid of -12.50 with 12.50 received comes
// to 0.
qint64 saldo(const Grid &g, int row)
{
    return centen(g.textMatrix(row, DoorLid)) + centen(g.textMatrix(row, AanLid))
        - centen(g.textMatrix(row, LidBetaald)) + centen(g.textMatrix(row, LidOntvangt));
}

void saldoBijwerken(Grid &g, int row)
{
    // The lower bound keeps the caption "Saldo" from being overwritten by an amount.
    if (row >= KopRijen && row < g.rows())
        g.setTextMatrix(row, Saldo, bedrag(saldo(g, row)));
}

int boeken(Grid &g, const Boeking &b)
{
    const QString sleutel = b.wedvluchtcode + QLatin1Char('-') + b.lidnr;
    // The search starts below the captions. Booking the same race and member again lands on the
    // same row and replaces its amounts, so a repeated statement is not counted twice.
    int r = g.findRow(sleutel, Sleutel, KopRijen);
    if (r < 0) {
        r = g.rows();
        g.setRows(r + 1);
    }
    const Kosten &k = b.kosten;
    g.setTextMatrix(r, Sleutel, sleutel);
    g.setTextMatrix(r, Gezet, QString::number(b.gezet));
    g.setTextMatrix(r, Vracht, bedrag(k.vracht));
    g.setTextMatrix(r, KostenDuif, bedrag(k.extraduif));
    g.setTextMatrix(r, KostenLid, bedrag(k.extralid));
    g.setTextMatrix(r, KostenUitslag, bedrag(k.uitslag));
    g.setTextMatrix(r, KostenBrieven, bedrag(k.brief));
    g.setTextMatrix(r, KostenKlokken, bedrag(k.klok));
    g.setTextMatrix(r, Gepould, bedrag(k.gepould()));
    g.setTextMatrix(r, Prijzengeld, bedrag(b.prijzengeld()));
    const qint64 balans = b.balans();
    // A balance of exactly zero counts as owed by the member and is written in DoorLid. Costs of
    // 10.00 against 12.50 prize money give -2.50, which goes into AanLid with its minus sign, as
    // saldo expects.
    g.setTextMatrix(r, DoorLid, balans >= 0 ? bedrag(balans) : QString());
    g.setTextMatrix(r, AanLid, balans < 0 ? bedrag(balans) : QString());
    // Columns 12 and 13 are the treasurer's: what he typed there stays and
    // enters the saldo.
    g.setTextMatrix(r, Lidnummer, b.lidnr);
    g.setTextMatrix(r, Naam, b.naam.trimmed());
    // Comes last because the saldo is read back from the grid cells, the balance just written
    // included.
    saldoBijwerken(g, r);
    return r;
}

bool boekenInBestand(const Boeking &b)
{
    Grid g;
    if (!laden(g))
        return false;
    boeken(g, b);
    return bewaren(g);
}

// These lengths must stay equal to the cases in geselecteerd; a length accepted here but unknown
// there would select no rows.
bool geldigeSelectie(const QString &antwoord)
{
    const int n = int(antwoord.size());
    return n == 1 || n == 3 || n == 4 || n == 8;
}

bool geselecteerd(const Grid &g, int row, const QString &antwoord)
{
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    // The length of the answer decides what it means: with key "N12-01234567", "n" matches the
    // first letter, "N12" the race code and "01234567" the member number column.
    switch (antwoord.size()) {
    case 1:
    case 3:
        return g.textMatrix(row, Sleutel).left(int(antwoord.size())).compare(antwoord, cs) == 0;
    // Any four characters select every row; the text itself is not looked at.
    case 4:
        return true;
    case 8:
        return g.textMatrix(row, Lidnummer).left(8).compare(antwoord, cs) == 0;
    default:
        return false;
    }
}

QStringList lijstregels(const Grid &g, const QDateTime &printdatum)
{
    QString kop1 = L(g.textMatrix(0, Sleutel), 15) + L(g.textMatrix(0, Naam), 20);
    QString kop2 = L(g.textMatrix(1, Sleutel), 15) + L(g.textMatrix(1, Naam), 20);
    for (int c = Gezet; c <= Saldo; ++c)
        if (!g.colHidden(c)) {
            kop1 += R(g.textMatrix(0, c), 11);
            kop2 += R(g.textMatrix(1, c), 11);
        }

    QStringList regels{QStringLiteral("Verzamel overzicht inkorven.  Printdatum: ")
                           + values::Format(printdatum, QStringLiteral("dd-mm-yyyy hh:nn:ss")),
                       QString(), kop1, kop2, QString(kop1.size(), QLatin1Char('*')), QString()};
    std::array<double, Kolommen> totaal{};
    for (int r = KopRijen; r < g.rows(); ++r) {
        // Hidden rows are left out of the sums as well, so the TOTAAL line agrees with the rows on
        // paper.
        if (g.rowHidden(r))
            continue;
        QString regel = L(g.textMatrix(r, Sleutel), 15) + L(g.textMatrix(r, Naam), 20);
        for (int c = Gezet; c <= Saldo; ++c)
            if (!g.colHidden(c)) {
                const double waarde = g.valueMatrix(r, c);
                totaal[size_t(c)] += waarde;
                regel += celtekst(c, waarde);
            }
        regels << regel;
    }
    QString som = L(QStringLiteral("TOTAAL"), 15) + QString(20, QLatin1Char(' '));
    // Adding doubles leaves tiny errors (0.10 + 0.20 is not exactly 0.30), so each sum is rounded
    // to two decimals before it is formatted.
    for (int c = Gezet; c <= Saldo; ++c)
        if (!g.colHidden(c))
            som += celtekst(c, values::roundHalfEven(totaal[size_t(c)], 2));
    regels << QString(kop2.size(), QLatin1Char('*')) << QString() << som;
    return regels;
}

namespace {
// The caption of a race's total row, before its race code.
const QString kTotaal = QStringLiteral("Totaal");
} // namespace

// Cuts the keys in the grid itself: afterwards boeken would no longer find a member's row by its
// full key and would add a new one.
void totalenPerWedvlucht(Grid &g)
{
    // Earlier total rows must go before the keys are cut, or "Totaal N12" would become "Tot" and
    // be totalled as a race of its own.
    g.removeSubtotals();
    for (int r = KopRijen; r < g.rows(); ++r)
        g.setTextMatrix(r, Sleutel, g.textMatrix(r, Sleutel).left(3));
    // Rows of one race may lie apart after the user sorted on another column;
    // each race gets one total all the same.
    g.sort(Sleutel);
    QList<int> som;
    for (int c = Gezet; c <= Saldo; ++c)
        som << c;
    g.subtotal(Sleutel, som, kTotaal);
    g.setSubtotalsCollapsed(true);
}

// In "Totaal N12" the letter is at position 7, after the six letters and the space. A race row
// "N12" has nothing there, so it never matches and is hidden. Rows are only hidden here, never
// shown again.
void totalenSelecteren(Grid &g, const QString &antwoord)
{
    if (antwoord.size() != 1)
        return;
    // A total row reads "Totaal " and the race code; the code's first letter
    // is its discipline. The race rows (their key cut to the code) go.
    for (int r = KopRijen; r < g.rows(); ++r)
        if (g.textMatrix(r, Sleutel).mid(kTotaal.size() + 1, 1).compare(antwoord, Qt::CaseInsensitive) != 0)
            g.setRowHidden(r, true);
}

// Rows are chosen by geselecteerd alone, so a row hidden in the grid is still exported when the
// answer selects it.
bool werkmap(const Grid &g, const QString &antwoord, const QString &pad)
{
    QDir().mkpath(QFileInfo(pad).absolutePath());
    XlsxBook boek(pad);
    if (!boek.isOpen())
        return false;

    XlsxStyle tekststijl;
    XlsxStyle lidnrstijl;
    // The member number is written as a number, which drops leading zeros; this format shows
    // 1234567 as 01234567.
    lidnrstijl.numberFormat = QStringLiteral("00000000");
    lidnrstijl.alignRight = true;
    XlsxStyle getalstijl;
    getalstijl.alignRight = true;
    XlsxStyle bedragstijl;
    bedragstijl.numberFormat = QStringLiteral("######0.00 \"\u20ac\"");
    bedragstijl.alignRight = true;
    XlsxStyle saldostijl = bedragstijl;
    // With two sections the first also covers zero, so a settled row shows a blue +0.00.
    saldostijl.numberFormat = QStringLiteral("[Blue]+######0.00 \"\u20ac\";[Red]-######0.00 \"\u20ac\"");
    auto stijl = [&](int c, bool vet) {
        XlsxStyle s = c == Lidnummer ? lidnrstijl
            : c == Saldo             ? saldostijl
            : c >= Vracht && c < Saldo ? bedragstijl
            : c == Gezet             ? getalstijl
                                     : tekststijl;
        if (vet) {
            s.bold = true;
            s.colour = QColor(0x33, 0x99, 0x66);   // colour 50 of the spreadsheet's standard palette
        }
        return s;
    };
    std::array<int, Kolommen> breedte{};
    auto meet = [&breedte](int c, const QString &t) { breedte[size_t(c)] = qMax(breedte[size_t(c)], int(t.size())); };

    for (int rij = 0; rij < KopRijen; ++rij)
        for (int c = 0; c < Kolommen; ++c) {
            boek.text(rij, c, g.textMatrix(rij, c), stijl(c, false));
            meet(c, g.textMatrix(rij, c));
        }

    std::array<qint64, Kolommen> sommen{};
    // Counts from 1 as the formulas do, while the workbook calls count from 0, hence n - 1 below.
    // Starting at 4 leaves row 3 empty under the captions.
    int n = 4;   // sheet row number of the next data row
    for (int r = KopRijen; r < g.rows(); ++r) {
        if (!geselecteerd(g, r, antwoord))
            continue;
        const int rij = n - 1;
        for (int c = 0; c < Kolommen; ++c) {
            const QString t = g.textMatrix(r, c);
            meet(c, t);
            if (c == Sleutel || c == Naam) {
                boek.text(rij, c, t, stijl(c, false));
            } else if (c == Saldo) {
                const qint64 s = saldo(g, r);
                sommen[size_t(c)] += s;
                // K, L, M and N are columns 10 to 13, the same four that saldo uses; if the enum
                // order changes, these letters must follow. The cents passed along are the
                // formula's result value.
                boek.formula(rij, c, QStringLiteral("=K%1+L%1-M%1+N%1").arg(n), double(s) / 100.0, stijl(c, false));
            } else if (c == Lidnummer || c == Gezet) {
                const double v = values::Val(t);
                // Counts are scaled by 100 so that they share the division by 100 in the totals
                // row: 12 pigeons are kept as 1200 and come out as 12.
                sommen[size_t(c)] += qint64(v) * 100;
                boek.number(rij, c, v, stijl(c, false));
            } else {
                const qint64 v = centen(t);
                sommen[size_t(c)] += v;
                boek.number(rij, c, double(v) / 100.0, stijl(c, false));
            }
        }
        ++n;
    }

    // With two selected rows the data is in rows 4 and 5, m is 6, the sums run from 4 to 6 and the
    // totals stand in row 8. Including the empty row m keeps the range valid when nothing is
    // selected: b4:b4.
    const int m = n;   // the sheet row after the last data row
    const int totaalrij = m + 2 - 1;
    boek.text(totaalrij, 0, QStringLiteral("TOTAAL"), stijl(Sleutel, true));
    for (int c = Gezet; c <= Saldo; ++c) {
        const QString letter = XlsxBook::columnLetters(c).toLower();
        boek.formula(totaalrij, c, QStringLiteral("=sum(%1%2:%1%3)").arg(letter).arg(4).arg(m),
                     double(sommen[size_t(c)]) / 100.0, stijl(c, true));
    }
    // Widths follow the longest grid text in characters, with 2 to spare and never below 10.
    for (int c = 0; c < Kolommen; ++c)
        boek.setColumnWidth(c, qMax(breedte[size_t(c)], 8) + 2);
    return boek.close();
}

} // namespace qor::jaartotaal
