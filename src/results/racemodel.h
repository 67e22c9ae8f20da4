#pragma once
// What a result run reads of one race, as plain values: the pool sheets, the
// basketed pigeons, the members and their loft rings, and the choices of the
// results window. The stores are read into this once (storeio.h); assembly
// and ranking are functions of it, so that the same race always gives the
// same result.

#include "race_setup/poolsystem.h"
#include "results/payouts.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <array>

namespace qor::uitslag {

struct Poulestaat {
    QString orglid;            // organisation code + member number (the walk order)
    QString lid;               // member number (trimmed)
    QString orglok, orgver, zone;
    qint64 inleg = 0;          // pigeons entered (count of column 1)
    std::array<qint64, AantalPoules + 1> telling{};   // 1..36; 1 equals inleg
    int invlieg = 0;
    qint64 betaald = 0;        // cents paid at basketing
    qint64 uitbetaald = 0;     // cents of an earlier race's prize money set off on the sheet
    // The fees of the sheet ("Extra-duif", "Extra-lid", "Uitslag", "Brief",
    // "Klok"): with the counts, what the sheet is due.
    qint64 extraduif = 0, extralid = 0, uitslag = 0, brief = 0, klok = 0;
};

struct Duif {
    QString sleutel;           // record key in the pigeon store
    QString lid;
    QString centrum;           // the pigeon's basketing centre (field Ver)
    QString jaar, aluring;     // ring year and number as stored
    int get1 = 0, getLL = 0, vak = 0;
    double snelheid = 0;       // metres per second
    double afstand = 0;
    QDateTime zuivtijd;
    QString zone, nfact, sexe, land;
    double tijd800 = 0, rvitess = 0;
};

struct Lid {
    QString naamOpUitslag, naam, adres, postcode, woonplaats;
};

struct Hokring {
    bool korf = false;
    QString ladiesnaam;
};

struct Wedvluchtinvoer {
    QList<Poulestaat> poulestaten;        // in OrgLid order
    QList<Duif> duiven;                   // in key order
    QHash<QString, Lid> leden;            // by member number
    QHash<QString, Hokring> hokringen;    // by loft-ring key
};

enum class Leeftijdsindeling { Geen, Jaarlingen, Jongen, LateJongen };

struct Keuzes {
    QString organisatie;                  // the current organisation's name
    PouleSysteemRecord poolsysteem;       // with the amounts of the window's opening
    std::array<qint64, AantalPoules + 1> sponsor{};   // cents, pools of kind 12 and 18
    int puntenregel = 0;
    qint64 bovenste = 9999;               // "Uit bovenste: " (Text2)
    QString filter = QStringLiteral("0000");          // club or zone (Text4)
    Leeftijdsindeling leeftijd = Leeftijdsindeling::Geen;
    int uitslagkeuze = 0;                 // 1 combined, 2 young class, 3 the others
    int losjaar = 0;                      // two digits of the release year
    bool digitaal = false;                // the federation result file is made
    // Gold rings (when the pool system has a gold-ring pool).
    QList<std::pair<uitbetaling::Ring, uitbetaling::Ring>> goudenReeksen;
    QList<std::pair<int, qint64>> goudenPrijzen;      // count, cents each

    QString org3() const { return organisatie.left(3); }
    bool ladies() const { return organisatie.toUpper().contains(QStringLiteral("LADIES")); }
};

// The loft-ring key of a pigeon.
QString hokringVan(const Duif &d);

// The age class a split race gives a pigeon as its zone letter ("J", "L" or
// "O"), by the year of the release: `losjaar` has two digits.
QString leeftijdsklasse(Leeftijdsindeling indeling, const Duif &d, const Hokring *ring, int losjaar);

} // namespace qor::uitslag
