#pragma once
// The championship definitions of an organisation (`KampioenschapTabel`):
// one row per championship from row 2, with its kind, count rules, divisor,
// races counted, totalling and point source. The grid file is
// Org + "-kampioen.grd" in the program folder (cells only).

#include <QString>

namespace qor {

class Grid;

namespace kampioen {

enum Kolom {
    No = 0,
    Selectie = 1,
    Naam = 2,
    Soort = 3,
    Onaangewezen = 4,       // non-designated count rule
    DeelOnaangewezen = 5,   // non-designated divisor or window
    Aangewezen = 6,         // designated count rule
    UitAangewezen = 7,      // designated window rule
    DelerAangewezen = 8,    // designated divisor
    Vluchten = 9,           // number of best races in the season total
    Telling = 10,           // 0 points, 1 score
    Groep = 11,             // members or pigeons per team
    Wissel = 12,            // point source
    Delen = 13,             // the parts of a composite championship, "@1@12@15"
    AantalKolommen = 14
};
inline constexpr int EersteRij = 2;

// The kinds of column 3.
enum Soortkamp {
    Duifstandaard = 1, NpoUniverseel = 2, Derby = 3, PloegLeden = 4, MeestePrijzen = 5, PloegDuiven = 6,
    Natour = 7, AfdLimburg = 8, Variabel110 = 9, HoogstePercentage = 10, GoudenRingenDuif = 11,
    GoudenRingenHok = 12, Asduif = 13, Samengesteld = 14, GetekendMeerjarig = 15, Pyreneeen = 16
};

// The choice list of a column as the grid writes it ("|#code;text|..."),
// empty for a column without one.
QString keuzelijst(int kolom);

// The table's layout: 14 columns, 2 fixed rows, 1 fixed column, headings,
// widths, the check-box column, choice lists, alignment, column 13 hidden.
// Cells already in the grid stay.
void tabelInrichten(Grid &vskamp);

// Appends a championship with the defaults of a new row, numbered one above
// the row before it (1 for the first). Returns its row.
int nieuweRij(Grid &vskamp);

// The rules of one championship row, read as the calculation uses them.
struct Kampioenschap {
    int kampno = 0;
    QString naam;
    int soortkamp = 0;
    int nogetoond = 0;
    int deelgetoond = 0;
    int nogetekend = 0;
    int uitgetekende = 0;
    int deelgetekend = 1;
    int aantalvluchten = 75;
    int telling = 0;
    int groep = 2;
    int wissel = 0;
    QString delen;
};
Kampioenschap uitRij(const Grid &vskamp, int rij);

// The member championships: counted per member, with the non-designated
// and designated steps (kinds 2, 4, 8, 9, 12, 15, 16).
bool isLidsoort(int soort);

// `tellen2`: a count rule for a member who entered `aantald` pigeons:
// the rule itself below 996 and above 999, one per 5, 10, 15 or 20 entered
// pigeons (rounded up) for 996..999.
int tellen2(int getoond, int aantald);
// `DELER`: the same mapping for a divisor.
int DELER(int deeldoor, int aantald);

// A designated divisor as typed: true when it may be stored (a number of 1
// or more).
bool delerToegestaan(const QString &tekst);
// True when the run divides designated points of `k` by its stored divisor
// (a member championship that counts designated pigeons) and that divisor is
// below 1, so that the run counts with 1 instead.
bool delerOngeldig(const Kampioenschap &k);

} // namespace kampioen
} // namespace qor

#include <QDate>
#include <QStringList>

namespace qor::kampioen {
// The race column proposed for championship `nummer` from the lines of the
// counted-races log (each line one quoted text: number in characters 1-6,
// race column 8-13, race name 15-34, release date 36-43): the column of the
// line of this race (name and release date), else one above the highest
// column logged for the championship, 1 when none.
int vluchtvoorstel(const QStringList &regels, int nummer, const QString &naam, const QDate &losdatum);
} // namespace qor::kampioen
