#pragma once
// The age structure of the membership, from the member table's member number
// (column 1) and birth date (column 23): the count and percentage per
// five-year band with the average age, and a count per club in four broad
// bands. A member's age is this year minus his birth year.

#include <QDate>
#include <QString>

namespace qor {
class Grid;
}

namespace qor::members {

inline constexpr int kBanden = 20;

struct Leeftijdsopbouw {
    int aantal[kBanden] = {};
    int percentage[kBanden] = {};  // of all counted members, halves to even
    int totaal = 0;
    double gemiddelde = 0;         // one decimal, halves to even
};
// Members aged 1 to 99 with a birth date count; band k (from 0) holds the
// ages 5k to 5k+4.
Leeftijdsopbouw leeftijdsopbouw(const Grid &leden, const QDate &vandaag);

// "Gemiddelde leeftijd is:  45.3 jaar".
QString gemiddeldeTekst(double gemiddelde);

// The band table `VSopbouw`: headings, band names, counts and percentages.
void bandtabelVullen(Grid &tabel, const Leeftijdsopbouw &opbouw);
// The club table in the same grid: one row per club in the order the clubs
// first occur, the members aged up to 18, 19-40, 41-65, 66-100 and the total.
void clubtabelVullen(Grid &tabel, const Grid &leden, const QDate &vandaag);

// "\output\Leeftijdsopbouw.xlsx" under the program folder.
QString leeftijdsopbouwBestand(const QString &programmapad);

} // namespace qor::members
