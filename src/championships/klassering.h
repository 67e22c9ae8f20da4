#pragma once
// The running classification of one organisation while the arrivals are
// entered (`KlasseringTabel`): the clocked pigeons of members with a pool
// sheet for the organisation, within the pigeons the member entered, ranked
// by speed. In the Ladies League (organisation code "A12") the table lists
// the pigeons that carry a Ladies-L name, grouped by name and member, and
// each learns the rank of the next slower pigeon of its group. The basketing
// control lists every entered pigeon by member and basketing time with the
// seconds between a member's successive basketings.
//
// Each row carries the pigeon's record key ("Pkey" of duif) as its row data,
// so that a removal finds the pigeon whatever the row shows.

#include "platform/grid.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace qor {

class RecordStore;

namespace klassering {

namespace kol {
enum {
    Nr = 0, Naam, Plaats, Aluring, Afstand, Zuiveretijd, Snelheid, Get, Npo, Inkorftijd, Verschil, Inkorflok,
    Antenne, Chipring, Volgende, Kolommen
};
}

inline const QString LadiesOrg = QStringLiteral("A12");
// The duif field that keeps a Ladies League pigeon's next rank.
inline const QString VolgendeVeld = QStringLiteral("Volgende-pr");

// Progress of the table as it fills: the number of rows so far.
using Voortgang = std::function<void(int rijen)>;

// `laden`: rebuilds `t` as the classification of organisation code `org`
// from the race stores duif, vspoule and lid (the Ladies League form for
// "A12"). The Ladies League's next ranks are stored with the pigeons; false
// when such a store failed (the table is complete all the same).
[[nodiscard]] bool laden(Grid &t, const QString &org, const Voortgang &voortgang = {}, QString *fout = nullptr);

// The basketing control of organisation `org`: every entered pigeon within
// the member's count, by member and basketing time; red below 5 seconds
// between two basketings of a member, yellow above 300.
void kontroleInkorving(Grid &t, const QString &org, const Voortgang &voortgang = {});

// The speed column's display pattern for the speed unit of the options.
QString snelheidspatroon();

// The lines of the printed classification of rows 1..n (heading first):
// `kop` is the organisation, race and release line.
QStringList printregels(const Grid &t, int n, const QString &kop);
// The lines of the mailed classification of rows 1..n.
QStringList mailregels(const Grid &t, int n, const QString &kop);
// The lines of "klassering.txt", the published running classification: the
// race and release line, the 72-wide heading and hyphens, then every row
// with a speed above 0 (name cut to 20, the ring without its first
// character) with the pigeons its member entered, found in the first row of
// `deelnemers` (column 1) with his number (column 6; 0 without one).
QStringList publicatieregels(const Grid &t, const Grid *deelnemers, const QString &wedvluchtnaam,
                             const QDateTime &losdatum);
// The heading line of both: organisation name, race name, release moment.
QString koptekst(const QString &organisatie, const QString &wedvluchtnaam, const QDateTime &losdatum);

// The pigeon of a row as a question or a message names it: its ring, the
// Ladies League name it is signed for (when it is), and its member.
QString duifnaam(const Grid &t, int rij);

// Removes the pigeons of the given rows (found by the record key the row
// carries) and their rows; a row whose pigeon is not there stays. In the
// Ladies League (`ladies`) a pigeon leaves the Ladies League only: its name,
// its number and its next rank are cleared and it stays in the race, paid
// for and ranked in every other organisation; otherwise it is deleted from
// the race. `weg` gets the pigeons removed (as duifnaam names them); `fout`
// names a store that refused.
int duivenVerwijderen(Grid &t, RecordStore &duif, QList<int> rijen, bool ladies, QStringList *weg = nullptr,
                      QString *fout = nullptr);

} // namespace klassering
} // namespace qor
