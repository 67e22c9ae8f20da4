/*
 * Sorts the members of the table into age groups and fills one grid with the result in one of two
 * shapes. leeftijdsopbouw makes one pass over the member rows and returns counts, percentages and
 * the average, which bandtabelVullen then lays out as twenty rows. clubtabelVullen works straight
 * from the member table and keeps its counters in the grid cells themselves. Both passes get the
 * age from leeftijdVan, which leaves out rows without a valid birth date.
 */
#include "members/leeftijdsopbouw.h"

#include "members/ledenrapport.h"
#include "members/ledentabel.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"

namespace qor::members {

namespace {

// The age of row r, false when the row has no birth date.
bool leeftijdVan(const Grid &leden, int r, const QDate &vandaag, int &leeftijd)
{
    const QDate geboren = geboortedatum(leden.textMatrix(r, GebDatum));
    if (!geboren.isValid())
        return false;
    // Day and month play no part: someone born on 31-12-2000 counts as 25 from 1 January 2025 on.
    leeftijd = vandaag.year() - geboren.year();
    return true;
}

} // namespace

Leeftijdsopbouw leeftijdsopbouw(const Grid &leden, const QDate &vandaag)
{
    Leeftijdsopbouw o;
    long long som = 0;
    for (int r = leden.fixedRows(); r < leden.rows(); ++r) {
        int leeftijd = 0;
        // The bounds also guard the array: 99 / 5 is 19, the last band, while an age of 100 would
        // write past the end of aantal.
        if (!leeftijdVan(leden, r, vandaag, leeftijd) || leeftijd < 1 || leeftijd > 99)
            continue;
        som += leeftijd;
        ++o.aantal[leeftijd / 5];
    }
    for (int k = 0; k < kBanden; ++k)
        o.totaal += o.aantal[k];
    // Without counted members the percentages and the average stay 0, and the divisions below are
    // not reached.
    if (o.totaal == 0)
        return o;
    // Rounded band by band, so the column need not add up to 100: three equal bands give 33 each,
    // 99 together.
    for (int k = 0; k < kBanden; ++k)
        o.percentage[k] = int(values::roundHalfEven(double(o.aantal[k]) / o.totaal * 100));
    o.gemiddelde = values::roundHalfEven(double(som) / o.totaal, 1);
    return o;
}

QString gemiddeldeTekst(double gemiddelde)
{
    return QStringLiteral("Gemiddelde leeftijd is: ") + values::Str(gemiddelde) + QStringLiteral(" jaar");
}

void bandtabelVullen(Grid &tabel, const Leeftijdsopbouw &opbouw)
{
    tabel.setRedraw(false);
    tabel.clear();
    tabel.setFixedRows(1);
    tabel.setFixedCols(1);
    tabel.setCols(3);
    tabel.setRows(kBanden + 1);
    const int breedtes[3] = {1200, 1000, 1000};
    const char *koppen[3] = {"Leeftijds-groep", "Aantal", "Percentage"};
    for (int c = 0; c < 3; ++c) {
        tabel.setColWidth(c, breedtes[c]);
        tabel.setTextMatrix(0, c, QString::fromLatin1(koppen[c]));
        tabel.setColAlignment(c, c > 0 ? int(Qt::AlignRight | Qt::AlignVCenter) : 0);
    }
    for (int k = 0; k < kBanden; ++k) {
        // Band 1 becomes "05-09 jaar".
        tabel.setTextMatrix(k + 1, 0, values::Format(5 * k, QStringLiteral("00")) + QLatin1Char('-')
                                          + values::Format(5 * k + 4, QStringLiteral("00")) + QStringLiteral(" jaar"));
        tabel.setTextMatrix(k + 1, 1, QString::number(opbouw.aantal[k]));
        tabel.setTextMatrix(k + 1, 2, QString::number(opbouw.percentage[k]));
    }
    tabel.setRedraw(true);
}

void clubtabelVullen(Grid &tabel, const Grid &leden, const QDate &vandaag)
{
    tabel.setRedraw(false);
    tabel.clear();
    tabel.setFixedRows(1);
    tabel.setFixedCols(1);
    tabel.setCols(6);
    // Just the heading row; club rows are added as the clubs turn up in the member table.
    tabel.setRows(1);
    const char *koppen[6] = {"Vereniging", "0 t/m 18", "19 t/m 40", "41 t/m 65", "65  e.o.", "Totaal"};
    for (int c = 0; c < 6; ++c) {
        tabel.setColWidth(c, 900);
        tabel.setColAlignment(c, int(Qt::AlignRight | Qt::AlignVCenter));
        tabel.setTextMatrix(0, c, QString::fromLatin1(koppen[c]));
    }
    for (int r = leden.fixedRows(); r < leden.rows(); ++r) {
        int leeftijd = 0;
        if (!leeftijdVan(leden, r, vandaag, leeftijd))
            continue;
        // The club is the first four positions of the member number, brought to four digits so
        // that findRow meets the same text each time: 01230045 gives "0123".
        const QString club = values::Format(values::Val(leden.textMatrix(r, NPOlidnr).trimmed().left(4)),
                                            QStringLiteral("0000"));
        int rij = tabel.findRow(club, 0);
        if (rij < 0) {
            rij = tabel.rows();
            tabel.setRows(rij + 1);
            tabel.setTextMatrix(rij, 0, club);
            for (int c = 1; c < 6; ++c)
                tabel.setTextMatrix(rij, c, QStringLiteral("0"));
        }
        const int kolom = leeftijd <= 18 ? 1 : leeftijd <= 40 ? 2 : leeftijd <= 65 ? 3 : leeftijd <= 100 ? 4 : 0;
        // Above 100 nothing is counted, but the club's row has been made by then and stays, with
        // zeros if no other member counts.
        if (kolom == 0)
            continue;
        // Raising column 5 together with the age column keeps the total equal to the sum of
        // columns 1 to 4.
        for (int c : {kolom, 5})
            tabel.setTextMatrix(rij, c, QString::number(tabel.textMatrix(rij, c).toInt() + 1));
    }
    tabel.setRedraw(true);
}

QString leeftijdsopbouwBestand(const QString &programmapad)
{
    return paths::join(programmapad, QStringLiteral("\\output\\Leeftijdsopbouw.xlsx"));
}

} // namespace qor::members
