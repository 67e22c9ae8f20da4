/*
 * Computes membership fees from a table of counts and prices, lays out the invoice text, and books
 * each invoice as a row of the year totals, which can be printed as an overview or exported as a
 * workbook. Cells hold euros as text, while all adding is done in cents. An edited line goes
 * through regelBerekenen; the printed invoice and its booking both take their amounts from
 * regelCenten and totaalCenten, so they agree. The functions address fixed rows and columns, so a
 * table must be laid out before it is used. The tariff, the year totals and the printer queue each
 * have their own file.
 */
#include "members/contributie.h"

#include "core/globals.h"
#include "core/seizoen.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"
#include "platform/xlsxbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace qor::members::contributie {

using values::Format;
using values::padLeft;
using values::padRight;

namespace {

// Fee line r has its label at index r - 1. The order must match the headings from EersteRegel on
// in kJaarKoppen, because bookings are placed by line number alone.
const std::array<QString, kRegels> kRegelLabels{
    QStringLiteral("Contributie"),    QStringLiteral("Contributie Speciaal"), QStringLiteral("Chipringen"),
    QStringLiteral("NPO-ringen"),     QStringLiteral("Fondclub-ringen"),      QStringLiteral("Derby-ringen"),
    QStringLiteral("Donateur"),       QStringLiteral("Speciaal"),             QStringLiteral("Diversen"),
};

// Headings of the year totals, row 0 and row 1, columns 0 to 14.
const std::array<std::pair<const char *, const char *>, JaarKolommen> kJaarKoppen{{
    {"Aanvinken", ""},
    {"NPO-", "Lidnr."},
    {"Naam", ""},
    {"Contributie", ""},
    {"Contributie", "speciaal"},
    {"Chip-", "ringen"},
    {"NPO-", "ringen"},
    {"Fondclub-", "ringen"},
    {"Derby-", "ringen"},
    {"Donateur", ""},
    {"Speciaal", ""},
    {"Diversen", ""},
    {"Totaal", ""},
    {"Liefhebber", "Betaald"},
    {"        Saldo", ""},
}};

const QString kEuro = QStringLiteral("#####0.00 \u20ac");
// As wide as an invoice line: 20 + 9 + 5 + 8 + 2 + 17 + 10 = 71 characters.
const QString kSterren(71, QLatin1Char('*'));

constexpr int kRechts = int(Qt::AlignRight | Qt::AlignVCenter);
constexpr int kLinks = int(Qt::AlignLeft | Qt::AlignVCenter);
constexpr int kMidden = int(Qt::AlignHCenter | Qt::AlignVCenter);

QString euro(qint64 c, const QString &patroon)
{
    return Format(double(c) / 100.0, patroon);
}

// The overview and the workbook both pick their rows with this test, so they hold the same
// members.
bool aangevinkt(const Grid &jaar, int r)
{
    return jaar.cellChecked(r, Aanvinken) == CellCheck::Checked;
}

} // namespace

QString tariefbestand()
{
    return paths::join(globals().programmapad, QStringLiteral("\\contributie.grd"));
}

QString jaartotaalbestand()
{
    return paths::join(globals().programmapad, seizoen::kContributietotaal);
}

qint64 centen(const QString &euros)
{
    return values::centen(euros);
}

QString eurotekst(qint64 c)
{
    return gridNumberText(double(c) / 100.0);
}

// Prices and descriptions of the fee lines are not written here, so they stay as loaded. Counts,
// line totals and the open member are wiped at the end; tariefLaden has to take them out first.
void tariefInrichten(Grid &tarief)
{
    // One column more than the visible ones, for kOpenLid; the width and alignment loop below
    // stops before it.
    tarief.setCols(TariefKolommen + 1);
    tarief.setColHidden(kOpenLid, true);
    tarief.setRows(kTotaalRij + 1);
    tarief.setFixedRows(1);
    tarief.setFixedCols(1);
    tarief.setEditable(true);
    const int breedte[] = {2000, 1000, 500, 1000, 2500, 1100};
    const int uitlijning[] = {0, kRechts, kMidden, kRechts, kLinks, kRechts};
    for (int c = 0; c < TariefKolommen; ++c) {
        tarief.setColWidth(c, breedte[c]);
        tarief.setColAlignment(c, uitlijning[c]);
    }
    tarief.setColFormat(Bedrag, QStringLiteral("#####0.00"));
    tarief.setColFormat(Totaal, QStringLiteral("#####0.00"));
    // A price is read as a secretary types it ("1.250,00" is 1250.00).
    tarief.setColDataType(Bedrag, ColType::Money);
    tarief.setColDataType(Totaal, ColType::Money);
    tarief.setTextMatrix(0, Label, QString());
    tarief.setTextMatrix(0, Aantal, QStringLiteral("Aantal"));
    tarief.setTextMatrix(0, Maal, QString());
    tarief.setTextMatrix(0, Bedrag, QStringLiteral("Bedrag"));
    tarief.setTextMatrix(0, Omschrijving, QStringLiteral("Omschrijving"));
    tarief.setTextMatrix(0, Totaal, QStringLiteral("Totaal"));
    for (int r = 1; r <= kRegels; ++r) {
        tarief.setTextMatrix(r, Label, kRegelLabels[size_t(r - 1)]);
        tarief.setTextMatrix(r, Maal, QStringLiteral("X"));
    }
    tarief.setTextMatrix(kTotaalRij, Label, QStringLiteral("TOTAAL"));
    tellingenWissen(tarief);
}

// Takes the member and the counts out of the loaded table, lays the table out, which clears both,
// and then puts back what is still valid.
QString tariefLaden(Grid &tarief)
{
    const QString pad = paths::existingNoCase(tariefbestand());
    if (QFileInfo::exists(pad))
        tarief.loadGrid(pad, GridSave::WithLayout);
    // Counts without a member are the counts last shown, not work in hand.
    const QString lidnr = tarief.cols() > kOpenLid && tarief.rows() > kTotaalRij
                              ? tarief.textMatrix(kTotaalRij, kOpenLid).trimmed()
                              : QString();
    // Must come before tariefInrichten, which sets the counts to 0. A table with too few rows or
    // columns gives empty texts, and those read as 0.
    QStringList aantallen;
    for (int r = 1; r <= kRegels; ++r)
        aantallen << (r < tarief.rows() && tarief.cols() > Aantal ? tarief.textMatrix(r, Aantal) : QString());
    tariefInrichten(tarief);
    if (lidnr.isEmpty())
        return {};
    for (int r = 1; r <= kRegels; ++r) {
        // A count that is no count (kept by an older version) is not billed.
        const std::optional<int> aantal = aantalGelezen(aantallen.at(r - 1));
        tarief.setTextMatrix(r, Aantal, QString::number(aantal.value_or(0)));
        regelBerekenen(tarief, r);
    }
    // A member with nothing but zero counts has no work in hand; the layout has already cleared
    // the member cell.
    if (!tellingenIngevuld(tarief))
        return {};
    // The layout wiped this cell, so the member is written back for the next save.
    openLidZetten(tarief, lidnr);
    return lidnr;
}

std::optional<int> aantalGelezen(const QString &getypt)
{
    const QString t = getypt.trimmed();
    if (t.isEmpty())
        return 0;
    // Checked by character because toInt would accept a sign: "-1", "+2", "1,5" and "2 3" are all
    // refused here.
    for (const QChar ch : t)
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    // Digits alone can still be too large for an int: "2147483648" is no count.
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

void openLidZetten(Grid &tarief, const QString &lidnr)
{
    tarief.setTextMatrix(kTotaalRij, kOpenLid, lidnr.trimmed());
}

// Multiplies first and rounds last. With 10 pieces at 0.335 the line is 3.35, or 335 cents;
// rounding the price to a cent first would put it 5 cents off.
qint64 regelCenten(const Grid &tarief, int row)
{
    // A price may hold part of a cent ("0.335"): the line is rounded once.
    const QString prijs = tarief.textMatrix(row, Bedrag);
    double euros = 0;
    // A text that leesBedrag does not take as an amount gets the reading of centen instead, in
    // whole cents.
    if (values::leesBedrag(prijs, &euros) != values::Bedraglezing::Bedrag)
        euros = double(centen(prijs)) / 100.0;
    return qint64(values::roundHalfAway(values::Val(tarief.textMatrix(row, Aantal)) * euros * 100.0));
}

// Recomputed from the counts and prices, not read from the Totaal cells, so old text there does
// not matter. The lines are already rounded, so the total equals the sum of the printed line
// totals.
qint64 totaalCenten(const Grid &tarief)
{
    qint64 som = 0;
    for (int r = 1; r <= kRegels; ++r)
        som += regelCenten(tarief, r);
    return som;
}

void regelBerekenen(Grid &tarief, int row)
{
    if (row >= 1 && row <= kRegels) {
        tarief.setTextMatrix(row, Maal, QStringLiteral("X"));
        tarief.setTextMatrix(row, Totaal, eurotekst(regelCenten(tarief, row)));
    } else if (row == kTotaalRij) {
        // The total row has a description only.
        tarief.setTextMatrix(row, Aantal, QString());
        tarief.setTextMatrix(row, Bedrag, QString());
    }
    // Runs for every `row`, also one that is no fee line, so the shown total follows each edit.
    tarief.setTextMatrix(kTotaalRij, Totaal, eurotekst(totaalCenten(tarief)));
}

// Prices and descriptions stay for the next invoice. Call this only after factuur and
// factuurboeking have run, since both read the counts, and the open member is forgotten too.
void tellingenWissen(Grid &tarief)
{
    for (int r = 1; r <= kRegels; ++r) {
        tarief.setTextMatrix(r, Aantal, QStringLiteral("0"));
        tarief.setTextMatrix(r, Totaal, QStringLiteral("0"));
    }
    tarief.setTextMatrix(kTotaalRij, Totaal, QStringLiteral("0"));
    openLidZetten(tarief, QString());
}

bool tellingenIngevuld(const Grid &tarief)
{
    for (int r = 1; r <= kRegels; ++r)
        if (values::Val(tarief.textMatrix(r, Aantal)) != 0)
            return true;
    return false;
}

QStringList factuur(const Grid &tarief, const QString &lidnr, const QString &kop, const QDate &printdatum)
{
    // wachtrijLeden recognises an invoice by these first three lines: the member number followed
    // by a blank, an empty line, and a heading that starts with "Naam ". A change here must be
    // made there as well.
    QStringList regels{lidnr + QStringLiteral("  ") + kop, QString(),
                       QStringLiteral("Naam                   Aantal   X   Bedrag  Omschrijving         Totaal"),
                       kSterren, QString()};
    for (int r = 1; r <= kRegels; ++r) {
        // The price is printed in whole cents while the line total uses the full price, so for a
        // price with part of a cent the two printed figures need not multiply out exactly.
        regels << padRight(tarief.textMatrix(r, Label), 20)
                      + padLeft(Format(values::Val(tarief.textMatrix(r, Aantal)), QStringLiteral("####0")), 9)
                      + QStringLiteral("   X ")
                      + padLeft(euro(centen(tarief.textMatrix(r, Bedrag)), QStringLiteral("###0.00")), 8)
                      + QStringLiteral("  ") + padRight(tarief.textMatrix(r, Omschrijving), 17)
                      + padLeft(euro(regelCenten(tarief, r), QStringLiteral("#####0.00")), 10);
    }
    // 20 + 41 + 10 characters, so the total ends in the same print column as the line totals.
    regels << QString() << kSterren
           << padRight(QStringLiteral("TOTAAL"), 20) + padRight(tarief.textMatrix(kTotaalRij, Omschrijving), 41)
                  + padLeft(euro(totaalCenten(tarief), QStringLiteral("#####0.00")), 10)
           << QString() << QStringLiteral("Printdatum: ") + Format(printdatum, QStringLiteral("dd-mm-yyyy"));
    for (int i = 0; i < 4; ++i)
        regels << QString();
    return regels;
}

void jaartotaalInrichten(Grid &jaar)
{
    jaar.setCols(JaarKolommen);
    // Rows are only added, never taken away, so the member rows of a loaded file survive the
    // layout.
    if (jaar.rows() < kJaarKopRijen)
        jaar.setRows(kJaarKopRijen);
    jaar.setFixedRows(kJaarKopRijen);
    jaar.setFixedCols(0);
    jaar.setEditable(true);
    jaar.setColDataType(Aanvinken, ColType::Boolean);
    jaar.setColFormat(Lidnr, QStringLiteral("00000000"));
    for (int c = 0; c < JaarKolommen; ++c) {
        if (c >= EersteRegel) {
            jaar.setColFormat(c, QStringLiteral("####0.00"));
            // A payment is read as a secretary types it ("1.000,00" is 1000.00).
            jaar.setColDataType(c, ColType::Money);
        }
        jaar.setColAlignment(c, c == Naam ? kLinks : kRechts);
        jaar.setColWidth(c, c == Naam ? 2000 : 1000);
        jaar.setTextMatrix(0, c, QString::fromLatin1(kJaarKoppen[size_t(c)].first));
        jaar.setTextMatrix(1, c, QString::fromLatin1(kJaarKoppen[size_t(c)].second));
    }
}

bool jaartotaalLaden(Grid &jaar)
{
    const QString pad = paths::existingNoCase(jaartotaalbestand());
    // A file that does not exist is no error: the table is laid out and the result is true. A
    // failed load returns before the layout, and the caller must then neither book nor save.
    if (QFileInfo::exists(pad) && !jaar.loadGrid(pad, GridSave::WithLayout))
        return false;
    jaartotaalInrichten(jaar);
    return true;
}

bool jaartotaalBewaren(const Grid &jaar)
{
    const QString pad = paths::existingNoCase(jaartotaalbestand());
    QDir().mkpath(QFileInfo(pad).absolutePath());
    return jaar.saveGrid(pad, GridSave::WithLayout);
}

// Copies the amounts out of the tariff, so the booking stays valid after tellingenWissen has
// cleared the counts.
Factuurboeking factuurboeking(const Grid &tarief, const QString &lidnr, const QString &naam)
{
    Factuurboeking f;
    f.lidnr = lidnr;
    f.naam = naam;
    for (int i = 1; i <= kRegels; ++i)
        f.regels[size_t(i - 1)] = regelCenten(tarief, i);
    f.totaal = totaalCenten(tarief);
    return f;
}

// The new row goes directly after the last one, so the heading rows must already be there;
// otherwise the invoice would land among them.
void factuurToevoegen(Grid &jaar, const Factuurboeking &f)
{
    const int r = jaar.rows();
    jaar.setRows(r + 1);
    jaar.setCellChecked(r, Aanvinken, CellCheck::Unchecked);
    jaar.setTextMatrix(r, Lidnr, f.lidnr);
    jaar.setTextMatrix(r, Naam, f.naam);
    for (int i = 1; i <= kRegels; ++i)
        jaar.setTextMatrix(r, EersteRegel + i - 1, eurotekst(f.regels[size_t(i - 1)]));
    const QString totaal = eurotekst(f.totaal);
    // Nothing is paid yet, so the balance equals the total: 2750 cents puts "27.5" in both cells.
    // saldoBerekenen takes over once a payment is entered.
    jaar.setTextMatrix(r, Factuur, totaal);
    jaar.setTextMatrix(r, Saldo, totaal);
}

void factuurToevoegen(Grid &jaar, const Grid &tarief, const QString &lidnr, const QString &naam)
{
    factuurToevoegen(jaar, factuurboeking(tarief, lidnr, naam));
}

QString wachtrijbestand()
{
    return paths::join(globals().programmapad, QStringLiteral("\\contributie-wachtrij.txt"));
}

QStringList wachtrijLaden()
{
    QFile f(paths::existingNoCase(wachtrijbestand()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The split leaves an empty piece after the last line break, which is the one removed:
    // "a\n\nb\n" gives a, an empty line and b. An empty file gives a single empty piece and so an
    // empty list.
    QStringList regels = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    regels.removeLast();   // every line ends with its line break
    return regels;
}

bool wachtrijBewaren(const QStringList &regels)
{
    const QString pad = paths::existingNoCase(wachtrijbestand());
    // With nothing waiting, success means that there is no file left, also when there was none to
    // begin with.
    if (regels.isEmpty())
        return !QFileInfo::exists(pad) || QFile::remove(pad);
    QByteArray bytes;
    // The last line gets its line break too; wachtrijLaden drops whatever follows the final break
    // and would lose a line that had none.
    for (const QString &regel : regels)
        bytes += regel.toUtf8() + '\n';
    return saveFile(pad, bytes);
}

QStringList wachtrijLeden(const QStringList &regels)
{
    // An invoice starts with its member line, an empty line and the heading.
    QStringList leden;
    // The heading is looked for two lines ahead, hence the bound i + 2. From "00001234  ..." the
    // part before the first blank is taken, 00001234. An invoice whose first line is no longer in
    // the list is not counted.
    for (qsizetype i = 0; i + 2 < regels.size(); ++i)
        if (regels.at(i + 2).startsWith(QStringLiteral("Naam ")) && regels.at(i + 1).isEmpty())
            leden << regels.at(i).section(QLatin1Char(' '), 0, 0);
    return leden;
}

void saldoBerekenen(Grid &jaar, int row)
{
    // Heading rows and rows past the end are left alone, so the headings cannot be overwritten by
    // a balance.
    if (row < kJaarKopRijen || row >= jaar.rows())
        return;
    // A total of 27.50 with 30 paid gives 2750 - 3000 = -250 cents, written as "-2.5".
    jaar.setTextMatrix(row, Saldo,
                       eurotekst(centen(jaar.textMatrix(row, Factuur)) - centen(jaar.textMatrix(row, Betaald))));
}

// Headings, member lines and the total line share one layout: 15 + 20 characters, then 12 for each
// visible column, 179 when all twelve are shown. A width changed in one place must change in all
// three.
Verzameloverzicht verzameloverzicht(const Grid &jaar)
{
    Verzameloverzicht o;
    auto kop = [&jaar](int rij) {
        QString t = padRight(jaar.textMatrix(rij, Lidnr), 15) + padRight(jaar.textMatrix(rij, Naam), 20);
        for (int c = EersteRegel; c < JaarKolommen; ++c)
            if (!jaar.colHidden(c))
                t += padLeft(jaar.textMatrix(rij, c).trimmed(), 12);
        return t;
    };
    o.kop1 = kop(0);
    o.kop2 = kop(1);
    // Indexed by table column, so the entries before EersteRegel stay unused.
    std::array<qint64, JaarKolommen> sommen{};
    for (int r = kJaarKopRijen; r < jaar.rows(); ++r) {
        if (!aangevinkt(jaar, r))
            continue;
        QString t = padRight(jaar.textMatrix(r, Lidnr), 15) + padRight(jaar.textMatrix(r, Naam), 20);
        for (int c = EersteRegel; c < JaarKolommen; ++c) {
            if (jaar.colHidden(c))
                continue;
            // The balance is taken from its cell here and not worked out again, so saldoBerekenen
            // must have run after a change of the paid amount.
            const qint64 bedrag = centen(jaar.textMatrix(r, c));
            sommen[size_t(c)] += bedrag;
            t += padLeft(euro(bedrag, kEuro), 12);
        }
        o.leden << t;
    }
    o.totaal = padRight(QStringLiteral("TOTAAL"), 15) + QString(20, QLatin1Char(' '));
    for (int c = EersteRegel; c < JaarKolommen; ++c)
        if (!jaar.colHidden(c))
            o.totaal += padLeft(euro(sommen[size_t(c)], kEuro), 12);
    return o;
}

QStringList verzameloverzichtRegels(const Verzameloverzicht &o, const QDate &printdatum)
{
    // The star rules take their length from the headings, so they shrink along when columns are
    // hidden.
    QStringList regels{QStringLiteral("Verzamel overzicht Contributie.  Printdatum: ")
                           + Format(printdatum, QStringLiteral("dd-mm-yyyy")),
                       QString(), o.kop1, o.kop2, QString(o.kop1.size(), QLatin1Char('*')), QString()};
    regels << o.leden;
    regels << QString(o.kop2.size(), QLatin1Char('*')) << QString() << o.totaal;
    return regels;
}

// The workbook calls count rows and columns from 0, while the formula texts count rows from 1;
// `rij` is the first kind and `nummer` the second. Amounts are summed in cents alongside, to give
// each formula its computed value.
bool jaartotaalWerkmap(const Grid &jaar, const QString &pad)
{
    QDir().mkpath(QFileInfo(pad).absolutePath());
    XlsxBook boek(pad);
    if (!boek.isOpen())
        return false;

    // Spreadsheet column c - 1 holds table column c (column 0, the tick, stays out).
    const QString euroFormaat = QStringLiteral("######0.00 \"\u20ac\"");
    XlsxStyle lidnrStijl;
    lidnrStijl.numberFormat = QStringLiteral("00000000");
    XlsxStyle bedragStijl;
    bedragStijl.numberFormat = euroFormaat;
    bedragStijl.alignRight = true;
    XlsxStyle saldoStijl = bedragStijl;
    // Two sections: the first is for zero and above, the second for negative balances.
    saldoStijl.numberFormat = QStringLiteral("[Blue]+######0.00 \"\u20ac\";[Red]-######0.00 \"\u20ac\"");
    auto stijl = [&](int c, bool vet) {
        // Saldo also satisfies c >= EersteRegel, so it has to be tested first to get its own
        // format.
        XlsxStyle s = c == Lidnr ? lidnrStijl : c == Saldo ? saldoStijl : c >= EersteRegel ? bedragStijl : XlsxStyle();
        if (vet) {
            s.bold = true;
            s.colour = QColor(0x33, 0x99, 0x66);   // colour 50 of the spreadsheet's standard palette
        }
        return s;
    };
    std::array<int, JaarKolommen> breedte{};
    // Keeps the longest text per column. Amounts are measured as formatted text, because the cell
    // itself holds a bare number.
    auto meet = [&breedte](int c, const QString &t) { breedte[size_t(c)] = qMax(breedte[size_t(c)], int(t.size())); };

    for (int rij = 0; rij < kJaarKopRijen; ++rij)
        for (int c = Lidnr; c < JaarKolommen; ++c) {
            const QString t = jaar.textMatrix(rij, c);
            if (!t.isEmpty())
                boek.text(rij, c - 1, t, stijl(c, false));
            // Trimmed, since the Saldo heading carries leading blanks that would widen its column.
            meet(c, t.trimmed());
        }

    std::array<qint64, JaarKolommen> sommen{};
    // The headings fill rows 1 and 2 and row 3 stays empty. The SUM formulas below start at the
    // same 4.
    int nummer = 4;   // spreadsheet row number of the next member
    for (int r = kJaarKopRijen; r < jaar.rows(); ++r) {
        if (!aangevinkt(jaar, r))
            continue;
        const int rij = nummer - 1;
        boek.text(rij, Lidnr - 1, jaar.textMatrix(r, Lidnr), stijl(Lidnr, false));
        boek.text(rij, Naam - 1, jaar.textMatrix(r, Naam), stijl(Naam, false));
        meet(Lidnr, jaar.textMatrix(r, Lidnr));
        meet(Naam, jaar.textMatrix(r, Naam));
        // Stops before Saldo, which is written as a formula instead of a number.
        for (int c = EersteRegel; c < Saldo; ++c) {
            const qint64 bedrag = centen(jaar.textMatrix(r, c));
            sommen[size_t(c)] += bedrag;
            boek.number(rij, c - 1, double(bedrag) / 100.0, stijl(c, false));
            meet(c, euro(bedrag, kEuro));
        }
        const qint64 saldo = centen(jaar.textMatrix(r, Factuur)) - centen(jaar.textMatrix(r, Betaald));
        sommen[Saldo] += saldo;
        // L and M are the spreadsheet columns of Factuur (12) and Betaald (13), one to the left of
        // their table numbers. Moving those columns means changing this text too.
        boek.formula(rij, Saldo - 1, QStringLiteral("=L%1-M%1").arg(nummer), double(saldo) / 100.0, stijl(Saldo, false));
        // The extra character makes room for the sign that the balance format puts in front.
        meet(Saldo, euro(saldo, kEuro) + QLatin1Char('+'));
        ++nummer;
    }

    // Two empty rows between the last member and the totals.
    const int totaalrij = nummer + 1;
    // Stands in the member number column but takes the style of Naam, which has no number format.
    boek.text(totaalrij, 0, QStringLiteral("TOTAAL"), stijl(Naam, true));
    for (int c = EersteRegel; c < JaarKolommen; ++c) {
        const QString letter = XlsxBook::columnLetters(c - 1);
        // After two members, in rows 4 and 5, `nummer` is 6: the sum of the first fee column is
        // C4:C6 and TOTAAL stands in row 8. The range includes the empty row below the last
        // member, so without any members it is still a valid C4:C4.
        boek.formula(totaalrij, c - 1, QStringLiteral("=SUM(%1%2:%1%3)").arg(letter).arg(4).arg(nummer),
                     double(sommen[size_t(c)]) / 100.0, stijl(c, true));
    }
    for (int c = Lidnr; c < JaarKolommen; ++c)
        boek.setColumnWidth(c - 1, breedte[size_t(c)] + 2);
    return boek.close();
}

} // namespace qor::members::contributie
