#pragma once
// Distance booklets (a half page per member with his loft position and the
// distance to every chosen release site) and distance lists (a club's members
// against the chosen sites, ten sites per sheet). The chosen sites and the
// distance itself belong to the race set-up; the program wires them in
// (the `afstanden` of the layer's hooks), so the members' layer never reaches
// upwards.

#include "members/ledenrapport.h"

#include <QDateTime>

#include <functional>

namespace qor::members {

// A release site: its name and coordinate texts (DDMMSS.ss).
struct Losplaats {
    QString naam, breedte, lengte;
};

struct AfstandenKoppeling {
    // The sites ticked in the release-site table, in table order.
    std::function<QList<Losplaats>()> losplaatsen;
    // The result distance (metres) from the site to the loft of a member;
    // `alsWedvlucht` also makes the site the current race's name.
    std::function<double(const QString &lidnr, const Losplaats &site, bool alsWedvlucht)> afstand;
};

// One booklet: rows of one or two cells; a second cell prints in the
// second column.
using Boekje = QList<QStringList>;
// The booklets of the club (4 characters) or the one member (8 characters),
// from the member store in member-number order; members without a loft
// position get none.
QList<Boekje> afstandenboekjes(const QString &selectie, bool metAdres, const QList<Losplaats> &sites);

// The sheets of the distance list of `club`, ten sites per sheet; none
// without a chosen site. Each sheet's lines are the headings, then the rows.
Paginas afstandenlijst(const Grid &leden, const QString &club, const QList<Losplaats> &sites, const QDateTime &nu);
// For "9999": one line per member-table row (empty without a loft position).
QStringList afstandenAlleLeden(const Grid &leden, const QList<Losplaats> &sites);

} // namespace qor::members
