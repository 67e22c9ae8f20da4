/*
 * Loads, checks, edits and saves pool systems, each a grid with the pools in the first rows and
 * the settings below them. A loaded file is checked for size and number ranges before
 * poulesOvernemen copies its cells into the fixed-width fields of a record. Payout steps are
 * stored as hundredfolds but shown in whole units with a decimal comma, so afgangenTonen and
 * afgangenOpslaan belong around an editing session. Editing a row keeps the settings rows in
 * place, because other code finds them by fixed row number. The limits on pool counts sit in one
 * table, read by both toetsen and begrenzen.
 */
#include "race_setup/poolsystem.h"
#include "race_setup/poolwarnings.h"

#include "core/globals.h"
#include "core/records.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace qor {

// A pool row k is stored in field pouleTelling(k) of its sheet.
static_assert(AantalPoules == kPouleTellingen);

// The amount is kept as a whole number of ten-thousandths: 2.5 becomes 25000.
Currency Currency::fromDouble(double v)
{
    // CLng saturates: no value, however large, converts with undefined behaviour.
    return Currency{values::CLng(v * 10000.0)};
}

namespace poolsysteem {

QString bestand(const QString &organisatie)
{
    return paths::join(globals().programmapad, QStringLiteral("\\") + organisatie + QStringLiteral(".pro"));
}

namespace {
// Empties the grid, so that a refused file leaves no half-loaded system behind. It returns false
// so that callers can pass the result straight on; `fout` may be null.
bool mislukt(Grid &profiel, QString *fout, const QString &reden)
{
    profiel.setRows(0);
    profiel.setCols(0);
    if (fout)
        *fout = reden;
    return false;
}
} // namespace

bool laden(const QString &organisatie, Grid &profiel, QString *fout)
{
    const QString naam = organisatie.trimmed();
    // The name is tested before a path is made from it, as bestand does no check of its own.
    if (!paths::isSafeFileNamePart(naam))
        return mislukt(profiel, fout, QStringLiteral("ongeldige naam"));
    return ladenBestand(paths::existingNoCase(bestand(naam)), profiel, fout);
}

bool ladenBestand(const QString &pad, Grid &profiel, QString *fout)
{
    if (!QFileInfo(pad).isFile())
        return mislukt(profiel, fout, QStringLiteral("bestand ontbreekt"));
    if (!profiel.loadGrid(pad, GridSave::DataOnly))
        return mislukt(profiel, fout, QStringLiteral("bestand onleesbaar"));
    // This has to precede the range check and later reading, which count on all rows and columns.
    // A file without the extra sponsor column is still complete.
    if (profiel.rows() < Rijen || profiel.cols() < Kolommen)
        return mislukt(profiel, fout, QStringLiteral("geen volledig poulesysteem"));
    // A number that does not fit its field refuses the file with its row,
    // rather than being clamped or wrapped into another amount.
    const QString rij = getalBuitenBereik(profiel);
    if (!rij.isEmpty())
        return mislukt(profiel, fout, rij);
    return true;
}

// Two kinds of cell hold text of limited length: the pool names and the account number. For any
// other cell the result is 0.
int tekstlengte(int rij, int kol)
{
    const bool naam = rij >= 1 && rij <= AantalPoules && kol == 1;
    return naam || (rij == Bankrekening && kol == Waarde) ? Tekstlengte : 0;
}

QString getalBuitenBereik(const Grid &profiel)
{
    // Row 0 and columns 0 and 1 hold text and are skipped. The search ends at the first number
    // that does not fit, and a grid with too few rows is checked as far as it goes.
    for (int r = 1; r < std::min(profiel.rows(), int(Rijen)); ++r) {
        for (int c = 2; c < Kolommen; ++c) {
            // The cell's text goes in last, so a "%1" inside it is not taken for a placeholder. It
            // is cut to 20 characters to keep the message short.
            if (!getalPast(r, c, profiel.textMatrix(r, c)))
                return QStringLiteral("rij %1, kolom %2: getal \"%3\" past niet")
                    .arg(r)
                    .arg(c)
                    .arg(profiel.textMatrix(r, c).left(20));
        }
    }
    return {};
}

// Tells whether the number in a cell fits the field it is copied to. True is also the answer for
// cells that are not checked, such as headings and names.
bool getalPast(int rij, int kol, const QString &tekst)
{
    constexpr double bedragMax = 2147483647.0;   // cents in a 32-bit field
    constexpr double kortMax = 32767.0;          // a 16-bit field
    constexpr double afgangMax = 1e12;           // payout steps, in cents
    if (rij < 1 || rij >= Rijen || kol < 2 || kol >= Kolommen)
        return true;
    if (rij > AantalPoules && (kol != Waarde || rij == Bankrekening))
        return true;   // the account number is text, whatever its digits
    // In a pool row the column decides: 40000 is fine as a stake in column 2 but too large for the
    // 16-bit kind in column 5. In the settings rows just the value column gets this far.
    const double max = rij > AantalPoules ? bedragMax : (kol <= 3 ? bedragMax : kol <= 8 ? kortMax : afgangMax);
    const double v = values::Val(tekst);
    return std::isfinite(v) && std::fabs(v) <= max;
}

// Leaves `veld` untouched when the text is not a number, so the caller keeps the earlier value
// instead of a 0.
bool geheel(const QString &text, qint16 &veld)
{
    double v = 0;
    if (!values::IsNumeric(text, &v))
        return false;
    veld = values::CInt(v);
    return true;
}

namespace {
// Negative amounts and text count as 0. The narrowing to 32 bits relies on the range that
// getalPast allows for these columns.
qint32 bedragBovenNul(const QString &text)
{
    const double v = values::Val(text);
    return v > 0 ? qint32(values::CLng(v)) : 0;
}
} // namespace

// Copies the pool rows into the record. Without `volledig` just stake, extra costs, kind and group
// are renewed; name, payout, reserve and steps keep what the record had.
void poulesOvernemen(PouleSysteemRecord &rec, Grid &profiel, bool volledig)
{
    for (int k = 1; k <= AantalPoules; ++k) {
        rec.inlegbedrag[k] = bedragBovenNul(profiel.textMatrix(k, 2));
        rec.extrakosten[k] = bedragBovenNul(profiel.textMatrix(k, 3));
        geheel(profiel.textMatrix(k, 5), rec.soortpoule[k]);
        // An empty cell is not numeric, so geheel would leave the old group standing. The 0 is
        // written into the grid itself, which is why the grid is not const here.
        if (profiel.textMatrix(k, 6).trimmed().isEmpty())
            profiel.setTextMatrix(k, 6, QStringLiteral("0"));
        geheel(profiel.textMatrix(k, 6), rec.groep[k]);
        if (!volledig)
            continue;
        rec.poulenaam[k] = values::padRight(profiel.textMatrix(k, 1), Tekstlengte);
        rec.soortafgang[k] = values::CInt(values::Val(profiel.textMatrix(k, 7)));
        rec.uitbetaling[k] = values::CInt(values::Val(profiel.textMatrix(k, 4)));
        rec.reservering[k] = values::CInt(values::Val(profiel.textMatrix(k, 8)));
        // Columns 9 to 13 hold the five steps as hundredfolds: "125" becomes 1.25 and is stored as
        // 12500 ten-thousandths.
        for (int j = 1; j <= 5; ++j)
            rec.bedragen[k][j] = Currency::fromDouble(values::Val(profiel.textMatrix(k, 8 + j)) / 100.0);
    }
}

namespace {

// The place in this list is the number stored in the file, counted from 1: the thirteenth entry is
// kind 13. Inserting or reordering names would change the meaning of existing files.
const char *const soortnamen[] = {
    "Standaard poule", "Aangewezen serie 2", "Aangewezen serie 3", "Aangewezen serie 4", "Onaangewezen serie 2",
    "Onaangewezen serie 3", "Onaangewezen serie 4", "Koppel (serie 2)", "Trio (serie 3)", "Liefhebberswed",
    "Verplichte poule", "Sponsor prijs (standaard)", "Gouden (QX) ringen", "1x inleg per 5 duiven",
    "1x inleg per 10 duiven", "1x inleg voor alle duiven", "Sensatie-poule", "Sponsor prijs (aangewezen 2)",
    "Alleen op inleg", "Wed 1e getekende", "NPO puntentelling", "Meteraftrek", "Gouden crack"};

// One settings row: its place in the grid, the label for the name column and the value a new
// system starts with.
struct Instelling {
    int rij;
    const char *label;
    const char *waarde;
};
const Instelling instellingen[] = {
    {Niveau, "Poule niveau EC systeem:", "1"},   {ExtraDuif, "Extra kosten per duif:", "0"},
    {ExtraLid, "Extra kosten deelnemer:", "0"},  {Uitslag, "Kosten van de uitslag:", "250"},
    {PouleBrief, "Kosten van de poulebrief:", "0"}, {KostenKlok, "Kosten klokken zetten:", "0"},
    {Prijzen1Op, "Verdeling van de prijzen 1:", "4"}, {Punten, "Punten kampioenschap:", "1000"},
    {Rekengeld, "Rekengeld per duif:", "0"},     {Bankrekening, "Bank/girorekening:", "0"},
};

const char *const titels[Kolommen] = {"Poule",       "Naam",         "Inleg",    "Extra kosten", "% uitbetalen",
                                      "Soort poule/puntentelling", "groep", "Soort afgang", "Reservering",
                                      "Afgang 1",    "Afgang 2",     "Afgang 3", "Afgang 4",     "Afgang 5"};
constexpr int breedtes[Kolommen] = {800, 2000, 700, 1000, 1200, 2100, 550, 1500, 1500, 850, 850, 850, 850, 850};

} // namespace

QString soortkeuzelijst()
{
    // The result starts "#1;Standaard poule|#2;Aangewezen serie 2": the number to store, then the
    // text to show.
    QStringList delen;
    for (int i = 0; i < int(std::size(soortnamen)); ++i)
        delen << QStringLiteral("#%1;%2").arg(i + 1).arg(QString::fromLatin1(soortnamen[i]));
    return delen.join(QLatin1Char('|'));
}

QString afgangkeuzelijst()
{
    return QStringLiteral("#1;Bedrag|#2;Percentage");
}

QString reserveringkeuzelijst()
{
    return QStringLiteral("#1;Geen|#2;Eenmaal|#3;Meermaals");
}

bool isSponsorSoort(int soort)
{
    return soort == SponsorStandaard || soort == SponsorAangewezen2;
}

// Collects remarks about settings that give odd results, without refusing or changing anything. An
// empty list means there is nothing to report.
QStringList waarschuwingen(const Grid &profiel)
{
    QStringList uit;
    for (int k = 1; k <= AantalPoules && k < profiel.rows(); ++k) {
        const int soort = int(values::Val(profiel.textMatrix(k, KolSoort)));
        const QString poule =
            (profiel.textMatrix(k, KolPoule).simplified() + QLatin1Char(' ') + profiel.textMatrix(k, KolNaam)).trimmed();
        // The kinds whose stakes the prize loop pays out step by step.
        const bool metAfgang = soort == StandaardPoule || soort == Koppel || soort == Trio
            || soort == Liefhebberswed || soort == VerplichtePoule || soort == InlegPer5 || soort == InlegPer10
            || soort == InlegAlleDuiven || soort == AlleenOpInleg || soort == EersteGetekende;
        // One step other than 0 is enough. The steps are read with a decimal comma, the form in
        // which afgangGetoond writes them.
        bool afgang = false;
        for (int c = KolAfgang1; c < KolAfgang1 + 5; ++c)
            afgang = afgang || values::ValComma(profiel.textMatrix(k, c)) != 0;
        if (metAfgang && values::Val(profiel.textMatrix(k, KolInleg)) > 0 && !afgang)
            uit << poule + QStringLiteral(": neemt inleg maar heeft geen afgang; de hele pot wordt niet uitbetaald.");
        // The gold rings are paid from their own prize table, by a pool whose
        // pot stays 0: a stake would make a pot that no prize ever pays.
        if (soort == GoudenRingen && (values::Val(profiel.textMatrix(k, KolInleg)) != 0 || afgang))
            uit << poule + QStringLiteral(": gouden ringen met inleg of afgang; de gouden ringen worden dan niet "
                                          "uitbetaald en de inleg blijft in de pot. Laat inleg en afgang leeg.");
        const bool serie = (soort >= Aangewezen2 && soort <= Onaangewezen4) || soort == SponsorAangewezen2;
        // Row numbers are one higher than the labels: row 10 is labelled 9 and row 11 is labelled
        // 10. The pools 10 to 35 in the message are therefore rows 11 to 36.
        if (serie && k <= 10)
            uit << poule + QStringLiteral(": een serie in deze regel wordt door de uitslag niet berekend; "
                                          "zet series in poule 10 t/m 35.");
    }
    return uit;
}

QString afgangeenheid()
{
    return QStringLiteral("Inleg en extra kosten in centen per duif (25 = 0,25 euro). "
                          "Afgang 1 t/m 5: bij soort afgang \"Bedrag\" het bedrag in euro per prijs, "
                          "bij \"Percentage\" het deel van de pot per prijs (0,10 = 10%).");
}

double sponsorbedrag(const Grid &profiel, int rij)
{
    return double(values::centen(profiel.textMatrix(rij, SponsorKolom))) / 100.0;
}

void setSponsorbedrag(Grid &profiel, int rij, double bedrag)
{
    // A file without the sponsor column loads normally, so the column is added, hidden, at the
    // first amount that is set.
    if (profiel.cols() <= SponsorKolom) {
        profiel.setCols(SponsorKolom + 1);
        profiel.setColHidden(SponsorKolom, true);
    }
    profiel.setTextMatrix(rij, SponsorKolom, gridNumberText(bedrag));
}

// Labels count from 0: row 1 is "Poule: 0" and row 11 is "poule:  10".
QString poollabel(int k)
{
    return k <= 10 ? QStringLiteral("Poule: %1").arg(k - 1) : QStringLiteral("poule:  %1").arg(k - 1);
}

namespace {

// Pool row k as a new system has it: its label and the defaults, nothing else.
void legePoolrij(Grid &profiel, int k)
{
    // Clears all columns the grid has, including the hidden sponsor amount, so nothing of an
    // earlier pool stays behind.
    for (int c = 0; c < profiel.cols(); ++c)
        profiel.setTextMatrix(k, c, QString());
    profiel.setTextMatrix(k, KolPoule, poollabel(k));
    profiel.setTextMatrix(k, KolUitbetalen, QStringLiteral("100"));
    profiel.setTextMatrix(k, KolSoort, QStringLiteral("1"));
    profiel.setTextMatrix(k, KolAfgang, QStringLiteral("1"));
    profiel.setTextMatrix(k, KolReservering, QStringLiteral("1"));
}

} // namespace

// Makes a new system with default values. The headings and choice lists are not set here but in
// opmaken.
void standaard(Grid &profiel)
{
    profiel.setCols(Kolommen + 1);
    profiel.setRows(Rijen);
    profiel.setFixedRows(1);
    profiel.setFixedCols(1);
    profiel.setColHidden(SponsorKolom, true);
    profiel.setEditable(true);
    for (int k = 1; k <= AantalPoules; ++k)
        legePoolrij(profiel, k);
    for (const Instelling &i : instellingen) {
        profiel.setTextMatrix(i.rij, KolPoule, QStringLiteral("Div"));
        profiel.setTextMatrix(i.rij, KolNaam, QString::fromLatin1(i.label));
        profiel.setTextMatrix(i.rij, Waarde, QString::fromLatin1(i.waarde));
        for (int c : {4, 5, 7, 8})
            profiel.setTextMatrix(i.rij, c, QStringLiteral("0"));
    }
}

void opmaken(Grid &profiel)
{
    // Files are loaded as data without layout, so widths, lists and the hidden column have to be
    // set again after loading.
    if (profiel.cols() <= SponsorKolom)
        profiel.setCols(SponsorKolom + 1);
    profiel.setColHidden(SponsorKolom, true);
    for (int c = 0; c < Kolommen; ++c) {
        profiel.setTextMatrix(0, c, QString::fromLatin1(titels[c]));
        profiel.setColWidth(c, breedtes[c]);
    }
    profiel.setColComboList(KolSoort, soortkeuzelijst());
    profiel.setColDataType(KolGroep, ColType::Boolean);
    profiel.setColComboList(KolAfgang, afgangkeuzelijst());
    profiel.setColComboList(KolReservering, reserveringkeuzelijst());
    // A 0 or an empty cell counts as not filled in. A new system gets a 0 here from standaard,
    // which this turns into 21.
    if (values::Val(profiel.textMatrix(Punten, 5)) == 0)
        profiel.setTextMatrix(Punten, 5, QStringLiteral("21"));
}

// Writes the cells as they stand, so steps in the shown form must first go through
// afgangenOpslaan.
bool bewaren(const Grid &profiel, const QString &pad)
{
    return profiel.saveGrid(pad, GridSave::WithLayout);
}

// Turns a stored step into the shown form: "125" becomes "1,25" and "12.5" becomes "0,125". An
// empty cell stays empty, which keeps it apart from a step of 0.
QString afgangGetoond(const QString &opgeslagen)
{
    if (opgeslagen.trimmed().isEmpty())
        return {};
    // The file's number is read as the results read it.
    QString t = QString::number(values::Val(opgeslagen) / 100.0, 'f', 4);
    // Drops closing zeros but keeps at least two decimals: "1.2500" is cut to "1.25" and "1.0000"
    // to "1.00".
    while (t.endsWith(QLatin1Char('0')) && t.indexOf(QLatin1Char('.')) < t.size() - 3)
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The reverse of afgangGetoond: "1,25" becomes 125. Two decimals in the stored number match the
// four that can be shown, so a step survives the way there and back.
QString afgangOpgeslagen(const QString &getoond)
{
    if (getoond.trimmed().isEmpty())
        return {};
    // Read as every typed amount is: "1.250,00" is 1250 euros.
    double v = 0;
    // Text that does not read as an amount still gets a value through ValComma, so typing errors
    // are not reported here.
    if (values::leesBedrag(getoond, &v) != values::Bedraglezing::Bedrag)
        v = values::ValComma(getoond);
    return gridNumberText(values::roundHalfEven(v * 100.0, 2));
}

namespace {
// Runs one conversion over the step columns of the pool rows. The settings rows are left out,
// because their values are not steps.
void afgangenOmzetten(Grid &profiel, QString (*omzetten)(const QString &))
{
    for (int k = 1; k <= AantalPoules && k < profiel.rows(); ++k)
        for (int c = KolAfgang1; c < KolAfgang1 + 5 && c < profiel.cols(); ++c)
            profiel.setTextMatrix(k, c, omzetten(profiel.textMatrix(k, c)));
}
} // namespace

// Call this once after loading: a second call would divide the steps by 100 again.
void afgangenTonen(Grid &profiel)
{
    afgangenOmzetten(profiel, afgangGetoond);
}

// Call this once before saving, on steps in the shown form; a stored step put through it again
// would become a hundred times larger.
void afgangenOpslaan(Grid &profiel)
{
    afgangenOmzetten(profiel, afgangOpgeslagen);
}

// Level 1 gives "A01".
QString code(const Grid &profiel)
{
    return QStringLiteral("A") + values::Format(values::Val(profiel.textMatrix(Niveau, Waarde).trimmed()),
                                                QStringLiteral("00"));
}

namespace {
// Cuts at the first dot, so "a.b.pro" becomes "a". A name without a dot is returned whole.
QString voorDePunt(const QString &naam)
{
    const int punt = naam.indexOf(QLatin1Char('.'));
    return punt >= 0 ? naam.left(punt) : naam;
}
} // namespace

// Puts the level code in front unless the name already starts with it: with "A01", "Zomer.pro"
// becomes "A01-Zomer" and "A01-Zomer.pro" becomes "A01-Zomer".
QString voorgesteldeNaam(const QString &huidig, const QString &code)
{
    if (huidig.left(3) == code)
        return voorDePunt(huidig);
    return code + QLatin1Char('-') + voorDePunt(huidig);
}

// "A01 mijn poule" becomes "A01-mijn-poule.pro". Trimming comes first, or outer spaces would turn
// into dashes. An empty result means that no name was left.
QString opslagnaam(const QString &antwoord)
{
    const QString naam = voorDePunt(antwoord).trimmed();
    if (naam.isEmpty())
        return {};
    return QString(naam).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".pro");
}

void regelKnippen(Grid &profiel, int rij, Rijbuffer &buffer)
{
    // Settings rows and the heading cannot be copied; the buffer then keeps what it had.
    if (rij < 1 || rij > AantalPoules)
        return;
    for (int c = 0; c < Kolommen; ++c)
        buffer[c] = profiel.textMatrix(rij, c);
    buffer[SponsorKolom] = profiel.cols() > SponsorKolom ? profiel.textMatrix(rij, SponsorKolom) : QString();
    // The row itself stays as it is: pasting the copy elsewhere and removing
    // this row are the user's own next steps.
}

void regelPlakken(Grid &profiel, int rij, const Rijbuffer &buffer)
{
    if (rij < 1 || rij > AantalPoules)
        return;
    // The row keeps its own label ("Poule: 10"): only the pool's values move,
    // its sponsor amount with it.
    for (int c = profiel.fixedCols(); c < Kolommen; ++c)
        profiel.setTextMatrix(rij, c, buffer[c]);
    // An empty sponsor slot also has to clear the cell, or the pasted pool would inherit the
    // amount of the pool it replaces.
    if (!buffer[SponsorKolom].isEmpty())
        setSponsorbedrag(profiel, rij, values::Val(buffer[SponsorKolom]));
    else if (profiel.cols() > SponsorKolom)
        profiel.setTextMatrix(rij, SponsorKolom, QString());
}

void regelVerwijderen(Grid &profiel, int rij)
{
    // A grid without all its rows is left alone, because moving rows in it would not put the
    // settings back where they belong.
    if (rij < 1 || rij > AantalPoules || profiel.rows() < Rijen)
        return;
    profiel.removeItem(rij);
    // The pools below move up; the labels name the places, so they stay,
    // and row 36 becomes an empty pool with its label and defaults, which
    // keeps the settings rows in their places.
    profiel.addItem(QString(), AantalPoules);
    // After removing row 5, the pool from row 6 stands in row 5 and still carries "Poule: 5"; this
    // gives it back "Poule: 4".
    for (int k = rij; k < AantalPoules; ++k)
        profiel.setTextMatrix(k, KolPoule, poollabel(k));
    legePoolrij(profiel, AantalPoules);
}

namespace {

// What a pool kind allows of a count against the base count b (the pigeons
// entered): the one table that both the pool-sheet entry's check and the
// pool-sheet recomputation's capping read.
enum class Grens {
    TotInleg,      // at most b (the standard kind: not on the last pool row)
    Series,        // series of `deler` pigeons: count x deler at most b
    Een,           // at most once
    GelijkInleg,   // exactly b
    PerInleg,      // one per `deler` pigeons entered, begun: (b - 1) / deler + 1
};

// The rule for one pool kind, with the message shown when a count breaks it.
struct Grensregel {
    int soort;
    Grens grens;
    int deler;
    bool corrigeren;       // the check puts the allowed count into the cell
    const char *melding;   // "%1" stands for `deler`
};

// A kind has at most one line here, as the first match is used, and a kind without a line has no
// limit. `corrigeren` concerns toetsen alone; begrenzen caps the other kinds too.
constexpr Grensregel Grensregels[] = {
    {StandaardPoule, Grens::TotInleg, 1, true, "Het aantal duiven op deze poul is groter dan  toegestaan!"},
    {Aangewezen2, Grens::Series, 2, true, "Het aantal serie's * %1 is groter dan het aantal duiven op inleg!"},
    {Aangewezen3, Grens::Series, 3, true, "Het aantal serie's * %1 is groter dan het aantal duiven op inleg!"},
    {Aangewezen4, Grens::Series, 4, true, "Het aantal serie's * %1 is groter dan het aantal duiven op inleg!"},
    {Onaangewezen2, Grens::TotInleg, 1, false, "Het aantal poulen is groter dan het aantal duiven op inleg!"},
    {Onaangewezen3, Grens::TotInleg, 1, false, "Het aantal poulen is groter dan het aantal duiven op inleg!"},
    {Onaangewezen4, Grens::TotInleg, 1, false, "Het aantal poulen is groter dan het aantal duiven op inleg!"},
    {Koppel, Grens::TotInleg, 1, false, "Het aantal poulen is groter dan het aantal duiven op inleg!"},
    {Trio, Grens::TotInleg, 1, false, "Het aantal poulen is groter dan het aantal duiven op inleg!"},
    {SponsorStandaard, Grens::TotInleg, 1, false, "Het aantal poulen is groter dan het aantal duiven op inleg!"},
    {GoudenRingen, Grens::TotInleg, 1, false, "Het aantal poulen is groter dan het aantal duiven op inleg!"},
    {Liefhebberswed, Grens::Een, 1, true, "Liefhebberswed max. 1X inleg voor alle duiven!"},
    {VerplichtePoule, Grens::GelijkInleg, 1, true, "Verplichte poule!! aantal moet gelijk zijn aan inleg!"},
    {InlegPer5, Grens::PerInleg, 5, true, "Het aantal inleg * %1 is groter dan het aantal duiven op inleg!"},
    {InlegPer10, Grens::PerInleg, 10, true, "Het aantal inleg * %1 is groter dan het aantal duiven op inleg!"},
    {InlegAlleDuiven, Grens::Een, 1, true, "Max 1X inleg voor deze poule toegestaan!"},
    {EersteGetekende, Grens::Een, 1, true, "Max 1X inleg voor deze poule toegestaan!"},
};

// A null result means that no limit applies. `laatste` says that the count belongs to the last
// pool row.
const Grensregel *grensregel(int soort, bool laatste)
{
    for (const Grensregel &r : Grensregels) {
        if (r.soort == soort)
            // The standard kind leaves the last pool row free.
            return soort == StandaardPoule && laatste ? nullptr : &r;
    }
    return nullptr;
}

// The count the rule allows against b.
qint64 toegestaan(const Grensregel &r, qint64 b)
{
    switch (r.grens) {
    case Grens::TotInleg:
    case Grens::GelijkInleg:
        return b;
    case Grens::Series:
        // The division drops the remainder: 7 pigeons allow 3 series of 2.
        return b / r.deler;
    case Grens::Een:
        return 1;
    case Grens::PerInleg:
        // A group that has begun counts as a whole one: with a divisor of 5, 10 pigeons allow 2
        // and 11 allow 3.
        return (b - 1) / r.deler + 1;
    }
    return b;
}

// For the equal-count rule too few is as wrong as too many. For series the pigeons needed are
// compared: with 7 entered, 3 series of 2 need 6 and pass, 4 need 8 and do not.
bool teveel(const Grensregel &r, qint64 v, qint64 b)
{
    switch (r.grens) {
    case Grens::GelijkInleg:
        return v != b;
    case Grens::Series:
        return v * r.deler > b;
    default:
        return v > toegestaan(r, b);
    }
}

} // namespace

// Returns the count after capping, without a message: for one stake per 5 pigeons, 4 against 11
// entered becomes 3. A kind without a rule gets its count back unchanged.
qint64 begrenzen(int soort, qint64 v, qint64 b, bool laatste)
{
    const Grensregel *r = grensregel(soort, laatste);
    if (!r)
        return v;
    if (r->grens == Grens::GelijkInleg)
        return b;
    return teveel(*r, v, b) ? toegestaan(*r, b) : v;
}

// Gives an empty result when the count is allowed. Otherwise it holds the message, whether the
// cell is to be corrected, and the count to put there, which is the typed one when no correction
// applies.
Poultoets toetsen(int soort, qint64 v, qint64 b, bool laatste)
{
    const Grensregel *r = grensregel(soort, laatste);
    if (!r || !teveel(*r, v, b))
        return {};
    QString melding = QString::fromLatin1(r->melding);
    // Qt warns when arg() finds no placeholder, and some messages have none.
    if (melding.contains(QLatin1String("%1")))
        melding = melding.arg(r->deler);
    return Poultoets{melding, r->corrigeren, r->corrigeren ? toegestaan(*r, b) : v};
}

} // namespace poolsysteem

// Makes short column headings in up to three rounds: the name cut to the width, then the first
// letter with the closing number, then the row number. A later round changes just the headings
// that are still shared. Rows outside the valid range are ignored, and pools not shown keep an
// empty heading.
std::array<QString, AantalPoules + 1> poulkoppen(const PouleSysteemRecord &ps, const QList<int> &getoond,
                                                 int breedte)
{
    std::array<QString, AantalPoules + 1> kop{};
    const auto geldig = [](int k) { return k >= 1 && k <= AantalPoules; };
    // Pools whose heading is shared by another pool shown.
    const auto dubbel = [&] {
        // Compares all pairs of shown pools. A row that is listed twice does not clash with
        // itself, while two empty headings do clash.
        QList<int> uit;
        for (int k : getoond)
            for (int j : getoond)
                if (geldig(k) && geldig(j) && j != k && kop[size_t(j)] == kop[size_t(k)] && !uit.contains(k))
                    uit << k;
        return uit;
    };
    for (int k : getoond)
        if (geldig(k))
            kop[size_t(k)] = ps.poulenaam[size_t(k)].left(breedte).trimmed();
    // The list is made once, before the loop changes a heading, so both pools of a pair are
    // treated. At width 6, "Sensatie 1" and "Sensatie 2" both start as "Sensat" and become "S1"
    // and "S2".
    for (int k : dubbel()) {
        const QString naam = ps.poulenaam[size_t(k)].trimmed();
        int begin = int(naam.size());
        while (begin > 0 && naam.at(begin - 1).isDigit())
            --begin;
        const QString nummer = naam.mid(begin);
        QString eigen = naam.left(1) + nummer;
        // A name of digits alone uses just its number, as the first letter would repeat a digit:
        // "12" would become "112". Without a closing number, or with one wider than the column,
        // the heading becomes empty.
        if (nummer.isEmpty() || begin == 0 || eigen.size() > breedte)
            eigen = nummer.isEmpty() || nummer.size() > breedte ? QString() : nummer;
        kop[size_t(k)] = eigen;
    }
    // Headings that are still equal, including several left empty by the round above, get their
    // row number.
    for (int k : dubbel())
        kop[size_t(k)] = QString::number(k);
    return kop;
}

} // namespace qor
