/*
 * Turns rows of the championship grid into rules and holds the small calculations on those rules.
 * tabelInrichten prepares the grid, nieuweRij appends a row with defaults, and uitRij reads a row
 * into a Kampioenschap that the checks and the calculation can use without the grid. The cells
 * hold the numeric codes offered by keuzelijst, so a code must mean the same in the lists, in the
 * defaults and in tellen2. The last function stands apart: it proposes a race column from lines of
 * the counted-races log.
 */
#include "championships/definitions.h"

#include "platform/grid.h"
#include "platform/values.h"

#include <cmath>

namespace qor::kampioen {

namespace {

const QString kAantallen = QStringLiteral("|#0;geen|#1;Een|#2;Twee|#3;Drie|#4;Vier|#5;Vijf");
// The codes 996 to 999 are the ones tellen2 turns into one per 5, 10, 15 or 20 pigeons. Their
// order here must match its table.
const QString kPerIngezet = QStringLiteral(
    "|#996;Een per 5 ingezette duiven|#997;Een per 10 ingezette duiven|#998;Een per 15 ingezette duiven"
    "|#999;Een per 20 ingezette duiven");

} // namespace

QString keuzelijst(int kolom)
{
    switch (kolom) {
    case Soort:
        return QStringLiteral(
            "|#1;Duifkampioenschap standaard|#2;Hokkampioenschap NPO universeel|#3;Derby kampioenschap"
            "|#4;Ploegenkampioenschap (leden)|#5;Meeste prijzen|#6;Ploegenkampioenschap (duiven)"
            "|#7;Duifkampioenschap natour|#8;Hokkampioenschap Afd Limburg|#9;Hokkampioenschap 1:10 variabel"
            "|#10;Hoogste percentage|#11;Duifkampioenschap Gouden ringen|#12;Hokkampioenschap Gouden ringen"
            "|#13;Asduif over meerdere jaren|#14;Samenge(s)teld kampioenschap"
            "|#15;Getekende duiven over meerdere jaren|#16;ZLU Pyreneeen Cup");
    // Has its own texts for 996 to 999, and adds 995, which tellen2 passes on unchanged.
    case Onaangewezen:
        return kAantallen
            + QStringLiteral("|#995;Alle prijs duiven|#996;Een per 5 ingezette duiven (verfijnd)"
                             "|#997;Een per 10 ingezette duiven (verfijnd)|#998;Een per 15 ingezette duiven (verfijnd)"
                             "|#999;Een per 20 ingezette duiven (verfijnd)");
    // One column with two meanings: 1 to 5 divide, 10 and up set a window of top pigeons, and 0
    // takes them all.
    case DeelOnaangewezen:
        return QStringLiteral(
            "|#0;Alle duiven|#1;Delen door 1|#2;Delen door 2|#3;Delen door 3|#4;Delen door 4|#5;Delen door 5"
            "|#10;Bovenste 10 duiven|#15;Bovenste 15 duiven|#20;Bovenste 20 duiven|#25;Bovenste 25 duiven"
            "|#30;Bovenste 30 duiven|#40;Bovenste 40 duiven|#50;Bovenste 50 duiven|#75;Bovenste 75 duiven"
            "|#100;Bovenste 100 duiven");
    // The count and the window it is taken from offer the same choices, 0 included.
    case Aangewezen:
    case UitAangewezen:
        return kAantallen + kPerIngezet;
    // Leaves out 0, because this value is divided by; delerToegestaan keeps typed values to the
    // same lower limit.
    case DelerAangewezen:
        return QStringLiteral("|#1;Een|#2;Twee|#3;Drie|#4;Vier|#5;Vijf") + kPerIngezet;
    // The one offered choice, 75, stands for all races. It is also the default of a new row.
    case Vluchten:
        return QStringLiteral("|#75;Alle vluchten");
    case Telling:
        return QStringLiteral("|#0;Punten|#1;score");
    case Groep:
        return QStringLiteral("|#2;Twee|#3;Drie|#4;Vier|#5;Vijf|#6;Zes|#7;Zeven|#8;Acht");
    case Wissel:
        return QStringLiteral(
            "|#0;Standaard puntentelling|#1;Punten zone/regio naar CC|#2;Punten vereniging naar CC"
            "|#3;Punten CC naar zone/regio|#4;Punten vereniging naar zone|#5;Punten CC naar vereniging"
            "|#6;Punten zone naar vereniging|#7;Prijs in CC, eigen punten in ver."
            "|#8;Alleen punten CC/samenspel tellen|#9;Alleen punten Zone/regio tellen"
            "|#10;Alleen punten vereniging tellen|#11;Alleen punten oude duiven in kampioenschap"
            "|#12;Alleen punten jarige/jonge duiven in kampioenschap"
            "|#13;Alleen punten late Jonge duiven in kampioenschap");
    // Columns such as the number, the name and the check box have no list. tabelInrichten asks for
    // every column and passes the empty text on.
    default:
        return {};
    }
}

void tabelInrichten(Grid &g)
{
    g.setCols(AantalKolommen);
    // Rows are only added when there are too few for the headings, so a filled grid keeps its
    // championships.
    if (g.rows() < EersteRij)
        g.setRows(EersteRij);
    g.setFixedRows(2);
    g.setFixedCols(1);
    // Each heading is spread over two fixed rows, this one above the next. These arrays and the
    // widths are indexed by Kolom, so a new column needs its entry at the same place in all three.
    static const char *const kop0[AantalKolommen] = {"", "", "", "", "Aantal", "Delen door / Uit", "Aantal",
                                                      "Uit bovenste", "Deler", "", "Punten-", "Deelnemers",
                                                      "Wissel", ""};
    static const char *const kop1[AantalKolommen] = {"No", "Selectie", "Naam", "Kampioenschap", "onaangewezen",
                                                      "bovenste poulebrief", "aangewezen", "van poulebrief",
                                                      "aangewezen", "Vluchten", "telling", "koppel/ploeg",
                                                      "punten", ""};
    static const int breedte[AantalKolommen] = {500, 800, 3000, 3000, 1500, 1500, 1500,
                                                1500, 1500, 1500, 1200, 1200, 1500, 0};
    for (int c = 0; c < AantalKolommen; ++c) {
        g.setTextMatrix(0, c, QString::fromLatin1(kop0[c]));
        g.setTextMatrix(1, c, QString::fromLatin1(kop1[c]));
        g.setColWidth(c, breedte[c]);
        g.setColComboList(c, keuzelijst(c));
        const bool links = c == Naam || c == Soort;
        g.setColAlignment(c, int(links ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter));
    }
    g.setColDataType(Selectie, ColType::Boolean);
    g.setEditable(true);
    g.setColHidden(Delen, true);
}

// Expects a grid that tabelInrichten has laid out: the new row goes at the end, and without the
// two heading rows it would land above EersteRij.
int nieuweRij(Grid &g)
{
    const int rij = g.rows();
    g.setRows(rij + 1);
    // Numbers on from the last row, not from the highest number: after rows 1, 7 and 4 the new one
    // becomes 5. Rows out of order can therefore lead to a number already in use.
    const int vorige = rij > EersteRij ? int(values::Val(g.textMatrix(rij - 1, No))) : 0;
    g.setTextMatrix(rij, No, QString::number(vorige + 1));
    g.setCellChecked(rij, Selectie, CellCheck::Unchecked);
    // The cells store codes as text, the way uitRij reads them back. The divisor starts at 1, so
    // the row passes delerOngeldig as soon as designated pigeons are counted.
    const std::pair<int, const char *> standaard[] = {
        {Soort, "1"}, {Onaangewezen, "0"}, {DeelOnaangewezen, "1"}, {Aangewezen, "0"}, {UitAangewezen, "0"},
        {DelerAangewezen, "1"}, {Vluchten, "75"}, {Telling, "0"}, {Groep, "2"}, {Wissel, "0"}};
    for (const auto &[kolom, waarde] : standaard)
        g.setTextMatrix(rij, kolom, QString::fromLatin1(waarde));
    // Puts the cursor on the name, which has no default.
    g.setCurrent(rij, Naam);
    return rij;
}

// Every field is overwritten from its cell, so the defaults in the struct, such as divisor 1, do
// not stand in for an empty cell. The row must exist.
Kampioenschap uitRij(const Grid &g, int r)
{
    auto getal = [&](int c) { return int(values::Val(g.textMatrix(r, c))); };
    Kampioenschap k;
    k.kampno = getal(No);
    k.naam = g.textMatrix(r, Naam);
    k.soortkamp = getal(Soort);
    k.nogetoond = getal(Onaangewezen);
    k.deelgetoond = getal(DeelOnaangewezen);
    k.nogetekend = getal(Aangewezen);
    k.uitgetekende = getal(UitAangewezen);
    k.deelgetekend = getal(DelerAangewezen);
    k.aantalvluchten = getal(Vluchten);
    k.telling = getal(Telling);
    k.groep = getal(Groep);
    k.wissel = getal(Wissel);
    k.delen = g.textMatrix(r, Delen);
    return k;
}

// With rule 997 and 23 entered pigeons, 23 / 10 = 2.3 gives 3. No entered pigeons gives 0 for
// these four rules, while a fixed rule such as 3 stays 3 whatever was entered.
int tellen2(int getoond, int aantald)
{
    if (getoond < 996 || getoond > 999)
        return getoond;
    static const int per[] = {5, 10, 15, 20};
    // Without the cast the division would be between whole numbers and drop the remainder before
    // ceil could round it up.
    return int(std::ceil(double(aantald) / per[getoond - 996]));
}

// Rule 998 with 31 pigeons gives 3. The result can be 0, for a stored 0 or when nothing was
// entered, so a caller that divides by it has to deal with that.
int DELER(int deeldoor, int aantald)
{
    return tellen2(deeldoor, aantald);
}

bool delerToegestaan(const QString &tekst)
{
    double v = 0;
    // The value is looked at only after the text proved numeric. The codes 996 to 999 pass as
    // well, being numbers above 1.
    return values::IsNumeric(tekst.trimmed(), &v) && v >= 1;
}

bool isLidsoort(int soort)
{
    switch (soort) {
    case NpoUniverseel:
    case PloegLeden:
    case AfdLimburg:
    case Variabel110:
    case GoudenRingenHok:
    case GetekendMeerjarig:
    case Pyreneeen: return true;
    default: return false;
    }
}

// All three conditions are needed: for other kinds, or with no designated pigeons counted, a
// stored 0 does no harm and is not reported.
bool delerOngeldig(const Kampioenschap &k)
{
    return isLidsoort(k.soortkamp) && k.nogetekend > 0 && k.deelgetekend < 1;
}

} // namespace qor::kampioen

namespace qor::kampioen {
// Goes through the lines once and stops at the line of this race. If none matches, the answer
// comes from the highest column seen: logged columns 1, 2 and 4 give 5, and no lines for the
// championship give 1.
int vluchtvoorstel(const QStringList &regels, int nummer, const QString &naam, const QDate &losdatum)
{
    int hoogste = 0;
    bool eerder = false;
    for (QString regel : regels) {
        // Outer blanks go first, so that the quotes are at the ends. After the quotes are removed
        // nothing more is trimmed, because the fields below are cut at fixed positions and leading
        // blanks count.
        regel = regel.trimmed();
        if (regel.startsWith(QLatin1Char('"')))
            regel.remove(0, 1);
        if (regel.endsWith(QLatin1Char('"')))
            regel.chop(1);
        if (int(values::Val(regel.mid(0, 6))) != nummer)
            continue;
        const int kolom = int(values::Val(regel.mid(7, 6)));
        QDate datum = QDate::fromString(regel.mid(35, 8), QStringLiteral("dd-MM-yy"));
        // Qt reads a two-digit year as 19xx, so 12-05-24 arrives as 1924 and is moved to 2024.
        // Without this no date would equal a release date of this century.
        if (datum.isValid() && datum.year() < 2000)
            datum = datum.addYears(100);
        // Both names are trimmed because the log pads the name to 20 characters. The date must
        // agree too, since a race name can return in another season.
        if (regel.mid(14, 20).trimmed() == naam.trimmed() && datum == losdatum)
            return eerder ? kolom : 1;
        eerder = true;
        hoogste = std::max(hoogste, kolom);
    }
    return hoogste + 1;
}
} // namespace qor::kampioen
