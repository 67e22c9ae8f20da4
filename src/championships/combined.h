#pragma once
// The combined ("generaal") loft championship: a composite championship
// lists other championships ("@2@5@9"); the end totals of the loft
// championships among them (kinds 2, 8, 9 and 12) are added up per member.
// The table has one value column per list element; the loft championships
// fill them from the left, so an element that is no loft championship leaves
// an empty column at the end.

#include "championships/standings.h"

#include <QDate>

namespace qor {

class Grid;

namespace kampioen {

struct Combideel {
    int nummer = 0;
    QString naam;
    int vluchten = 75;
};

struct Combilid {
    QString lidnr;
    QString naam;
    double totaal = 0;
    double score = 0;
    QList<double> kampioenschap;   // points per value column
};

struct Combigeneraal {
    QList<Combideel> delen;    // the loft championships, in list order
    QStringList koppen;        // one heading per list element
    QList<Combilid> leden;     // highest total first
};

// True for the kinds whose totals a combined championship adds up.
bool hokkampioenschap(int soortkamp);

// `combigeneraal`: the combined table of the composite championship in row
// `rij` of the definitions table `vskamp`, over the records of organisation
// `org`. `stand` gives a championship's records from the highest total down
// (nothing for a championship without a store).
Combigeneraal combigeneraal(const Grid &vskamp, int rij, const QString &org,
                            const std::function<QList<Kamprecord>(int nokamp)> &stand, const Lidzoeker &lid);

// The list of the combined championship: at most `aantal` members.
Standlijst combilijst(const Combigeneraal &c, const QString &organisatie, int aantal, const QDate &vandaag);

} // namespace kampioen
} // namespace qor
