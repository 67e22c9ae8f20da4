#pragma once
// The result of one organisation level (`uitslagberekenen`): the prize
// pigeons in ranking order with their prize numbers and points at the
// organisation, zone and club level, their pool payouts and gold-ring
// prizes, the prize records, and the records the lists read later (prize,
// series, couple, free-prize and sensation entries, first prizes per club
// and per member).

#include "results/assembly.h"
#include "results/prizefile.h"

#include <QList>
#include <QString>

namespace qor::uitslag {

struct PrijzennRecord {
    QString prijsk{};
    qint64 prijsn = 0, prijsa = 0;
    double snelheid = 0, afstand = 0, rvitess = 0;
    qint64 aantald = 0;
    QString perc{}, lid{}, lok{}, ver{};
};

struct Prijsduif {
    int p = 0;                 // list number
    int duif = 0;              // index into Samenstelling::duiven
    qint64 bedrag = 0;         // cents won in pools and gold rings
    QString merken;            // one character per pool column
    PrRecord record;
};

struct Eerstever {
    int prijs = 0;
    QString club, lid;
};

struct Resultaat {
    qint64 prijzen = 0;                     // P
    QString poulkolommen;                   // the codes of the list's pool columns
    QList<Prijsduif> prijsduiven;
    QList<PrijzennRecord> prijzenn;
    QList<Eerstever> eerstever;
    QList<std::pair<QString, int>> eersteduiflid;
    std::array<uitbetaling::Poulstand, AantalPoules + 1> poules{};
    std::map<int, Groep> zones, clubs;
    std::map<QString, Clubtotaal> clubtotalen;
    qint64 totaalGereserveerd = 0;          // cents
    QHash<QString, qint64> prijzenlid;      // prizes per ranking name (member or Ladies team)
    uitbetaling::GoudenRingen goud;

    QList<PrRecord> prijsrecords() const;
};

// The maximum, minimum and step of the points of an organisation.
struct Punten {
    int M = 0, m = 0, s = 0;
    int regel = 0;             // 22: the speed-difference rule
};
Punten puntenVan(const Keuzes &k);

// The number of prizes before the question of a 1:1 ratio: the pigeons
// entered by the ratio, rounded up, no more than the ranked pigeons (and
// the Ladies League's named pigeons); the federation file gives one prize
// per three pigeons entered.
qint64 aantalPrijzen(const Samenstelling &s, const Keuzes &k);

// Computes the result with `P` prizes (the answer to the 1:1 question, or
// aantalPrijzen()); P is cut to the ranked pigeons.
Resultaat uitslagberekenen(const Samenstelling &s, const Keuzes &k, qint64 P);

} // namespace qor::uitslag
