#pragma once
// The lists after the result of an organisation level: the short
// classification per basketing centre, the winner of every club, the highest
// percentages of prizes and the distribution statement per club. Each is
// made from the computed result and written through a Lijstuitvoer.

#include "results/listoutput.h"
#include "results/ranking.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qor::uitslag {

struct Vereniging {
    QString nummer, naam, plaats;
};

// The race line values every list heads with.
struct Lijstkop {
    QString organisatie;       // trimmed
    QString uitslagnaam;
    QDateTime losdatum;
    qint64 aantalduiven = 0;
};

// What the lists read of a computed result.
struct Lijstbron {
    const Resultaat *resultaat = nullptr;
    const QHash<QString, Lid> *leden = nullptr;          // by member number
    QHash<QString, Vereniging> verenigingen;             // by club number
    QList<QString> verenigingsvolgorde;                  // club numbers in "Vernr" order

    // The printed name of a member; a member missing from the store has
    // a blank name.
    QString naam(const QString &lid) const;
    // The printed name, or the member number of a member deleted after
    // basketing (as the result list names him), for a list that shows no
    // number beside the name.
    QString naamOfNummer(const QString &lid) const;
    QString woonplaats(const QString &lid) const;
    QString verenigingsnaam(const QString &club) const;
};

// The computed result of the run, as the lists after it read it.
struct Uitkomst {
    const Keuzes *keuzes = nullptr;
    const Wedvluchtinvoer *invoer = nullptr;
    const Samenstelling *samenstelling = nullptr;
    const Resultaat *resultaat = nullptr;
};

// `RECAPSTATEN`: per centre its prize winners with their prize numbers.
// A centre of the prizes that the club store lacks (a calculation station
// fed only by a race file) is listed under its number, in number order.
struct VerkorteKlasseringUitkomst {
    int centra = 0;              // blocks written
    QStringList ontbrekend;      // centres listed that the club store lacks
};
VerkorteKlasseringUitkomst verkorteKlassering(Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron);
// `winnaars`: the best-placed prize pigeon of every club, in prize order.
void winnaars(Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron, int snelheidseenheid);
// `Hoogstepercentage`: members by their share of prizes; `alle` false
// stops at 50 lines.
void hoogstePercentage(Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron, bool alle);
// `verdeelstaat`: stakes, winnings and percentages per club.
void verdeelstaat(Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron);

// The prize entries (centre + member + prize number) among the records of
// the Prijzenn work file, in key order.
QList<const PrijzennRecord *> prijsregels(const Resultaat &u);

// "ddd dd/mmm/yyyy hh:nn uur": the release as the list heads write it.
QString losdatumtekst(const QDateTime &losdatum);

} // namespace qor::uitslag
