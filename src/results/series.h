#pragma once
// The prizes of groups of pigeons after the result: series pools (a member's
// designated or undesignated series of 2, 3 or 4 prize pigeons, ranked by the
// sum of their speeds and paid from the pool's pot), free prizes in kind
// (designated pairs by the sum of their speeds, one prize per member) and the
// sensation pool (designated pairs by the sum of their points, no money).

#include "results/listoutput.h"
#include "results/shortlists.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace qor::uitslag {

// One group (`SerieTempRecord`): up to four positions, each with its value
// (speed or points), prize number and designation or running number.
struct Serie {
    QString lid;
    std::array<double, 5> waarde{};
    std::array<qint64, 5> prijs{};
    std::array<int, 5> nummer{};
    double som = 0;
    // The first position with a prize number.
    qint64 eerstePrijs() const;
};

// The series size of a series pool kind (2..7, 18); 0 for another kind.
int seriegrootte(int soort);

// Groups the entries whose key begins with `code` (code + member + four
// digits), in key order: by series number (number ÷ size rounded up) when
// `vasteReeksen`, else from each entry up to the next multiple of the size.
// Only entries with prijsa == `prijsa` count (-1: all).
QList<Serie> groepen(const QList<PrijzennRecord> &prijzenn, QChar code, int grootte, bool vasteReeksen,
                     qint64 prijsa = -1);

// `QXSERIE`: pays series pool `pool` from its full pot, highest sum first,
// books each payment on the prize record of the series' first pigeon (field
// Serie) and lists the paid series. Returns the cents paid.
qint64 QXSERIE(Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron, Resultaat &u, int pool,
               const QString &poulnaam, int snelheidseenheid);

// `GRATIS`: the free prizes `prijzen` (descriptions, in order) to the best
// candidate pairs, one per member. Returns the members in prize order.
QStringList GRATIS(Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron, const Resultaat &u,
                   const QStringList &prijzen, int snelheidseenheid);

// `Sensatie`: the pairs of the sensation pool by their points, at most 99 lines.
void Sensatie(Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron, const Resultaat &u, QChar code,
              int snelheidseenheid);

} // namespace qor::uitslag
