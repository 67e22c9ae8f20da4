#pragma once
// Assembling one organisation level of a race for its result
// (`vluchtsamenstellen`): which pool sheets count, the pigeons entered, the
// participants, the pool counts and pots, the counters per zone and club,
// one work record per clocked pigeon that may win, their ranking and each
// member's number of prizes.

#include "results/racemodel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>

#include <cstring>

namespace qor::uitslag {

// One row of `groepstellers`: a zone or a club.
struct Groep {
    qint64 ingezet = 0;        // pigeons entered in the group
    qint64 prijzen = 0;        // prizes of the group
    qint64 gegeven = 0;        // prizes given so far
    qint64 deelnemers = 0;
    double eersteSnelheid = 0;
};

// A `TempPrijsRecord`: one clocked pigeon of the level.
struct TempPrijs {
    QString sleutel, naam, centrum, ver, npolid, adres, postcode, woonplaats;
    qint64 ad = 0;
    double afstand = 0;
    QString aluring;           // year, a blank, number
    int get = 0;
    QDateTime zuivtijd;        // corrected clocking time (klokdatumtekst() gives the text)
    double snelheid = 0;       // metres per second (werkbestanden::vitesseindex gives the ranking key)
    QString poulgezet;
    QString zone, afd, nfact, sexe, land;
    double tijd800 = 0, rvitess = 0;
    int vak = 0;
    QString rangnaam;          // member, or the whole Ladies name
    // The member and the ranking name as numbers of the level, equal texts
    // equal numbers (from 0, fewer than Samenstelling's counts of them): the
    // ranking counts per member without looking texts up for every prize.
    int lidnr = 0, rangnr = 0;

    // A pigeon timed under the minimum-speed rule keeps a negative `snelheid`
    // (so that it ranks after every pigeon timed as usual) and its speed in
    // `rvitess`: that speed is the one its prize, points and lists use.
    double rangsnelheid() const { return snelheid < 0 ? rvitess : snelheid; }
};

// Equal texts, asked for every pigeon, sheet and prize of a large race: the
// same characters shared, or the characters compared directly.
inline bool gelijkeTekst(const QString &a, const QString &b)
{
    return a.size() == b.size()
        && (a.constData() == b.constData()
            || std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0);
}

// Whether a pigeon of the store can be ranked: a speed above 0, or one timed
// under the minimum-speed rule (a negative stored speed with its own speed).
inline bool rangschikbaar(double snelheid, double rvitess)
{
    return snelheid > 0 || (snelheid < 0 && rvitess > 0);
}

struct Clubtotaal {
    QString club;
    qint64 aantaldv = 0, deelnver = 0, aantalpv = 0;
    qint64 betaaldv = 0, gepouldv = 0, winstver = 0;   // cents
    // What the club's sheets are due (stakes and fees, as the settlements
    // charge them), cents: what was paid beyond it goes back to the members.
    qint64 tebetalenv = 0;
    // Earlier prize money set off against the club's sheets, cents: paid as
    // well as the cash in `betaaldv`, which is what the members handed over.
    qint64 uitbetaaldv = 0;
};

struct Samenstelling {
    qint64 aantalduiven = 0;
    qint64 deelnmr = 0;
    qint64 totaalinleg = 0;    // cents
    std::array<qint64, AantalPoules + 1> poulaantal{};
    std::array<uitbetaling::Poulstand, AantalPoules + 1> poules{};
    std::map<int, Groep> zones;      // by zone index 1..36
    std::map<int, Groep> clubs;      // by club number
    std::map<QString, Clubtotaal> clubtotalen;
    qint64 somladies = 0;
    QString allelokalen = QStringLiteral("*");
    struct Ladiesteam { qint64 getekend = 0; };
    std::map<QString, Ladiesteam> ladies;   // by team name
    QList<TempPrijs> duiven;         // the taken pigeons, in the order taken
    QList<int> rangorde;             // indexes into duiven, fastest first
    int leden = 0, rangnamen = 0;    // the distinct TempPrijs::lidnr and rangnr
    // Counted sheets whose member is no longer in the member store: counted
    // and ranked under the member number (as the recap charges them), in
    // sheet order.
    QStringList ontbrekendeLeden;
};

// Assembles the level `keuzes.organisatie` of `invoer`. Age classes are not
// set here: the caller gives the pigeons their class letters first.
Samenstelling vluchtsamenstellen(const Wedvluchtinvoer &invoer, const Keuzes &keuzes);

// The order of two work records: faster first; equal speeds (to the twelve
// decimals of the ranking key) by compartment, then ring, then key.
bool sneller(const TempPrijs &a, const TempPrijs &b);

// The work file's clocking time "dd-mm-yy hh:mm:ss" (empty without a time).
QString klokdatumtekst(const QDateTime &moment);
// Its time of day alone, "hh:mm:ss" (empty without a time).
QString kloktijdtekst(const QDateTime &moment);

// Year (two digits) and number of a ring text "year number".
void ringVan(const QString &aluring, int &jaar, qint64 &nummer);
// The same in the prize record's field sizes.
void ringVan(const QString &aluring, qint16 &jaar, qint32 &ring);

// The pigeons a sheet covers in pool k of kind `soort`.
qint64 gedekt(const Poulestaat &s, int k, int soort);

// The number of a club code (a member number's first four characters).
int clubnummer(QStringView club);

// Prizes for `aantal` pigeons at one per `ratio`, rounded up; 0 for no ratio.
qint64 prijzenVoor(qint64 aantal, qint64 ratio);

} // namespace qor::uitslag
