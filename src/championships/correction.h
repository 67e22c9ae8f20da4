#pragma once
// `korrigeer`: takes one race out of a championship again. Before a race is
// counted, the run takes out what an earlier count of the same race left
// (so counting a race twice gives the same standing as counting it once);
// the removal command takes a race out for good and retires its code, which
// keeps its column ("XXX"), so the other races keep theirs.

#include "championships/definitions.h"

#include <QString>

#include <functional>

namespace qor {

class KeyedFile;

namespace kampioen {

struct Correctie {
    int novlucht = 0;        // the race column of the race; 0 = the championship never counted it
    int schrijffouten = 0;   // records the store refused
    QString melding;         // what failed
    bool gelukt() const { return melding.isEmpty() && schrijffouten == 0; }
};

// On the open store of a championship with the rules `regels`: empties the
// column of race `wedvluchtcode` in every record, lowers each record's
// score by the pigeons that race counted and recomputes its total. Every
// record's counters of the race computed last go to 0. Except with
// `verwijderen` the race is first given its column (as the calculation
// does); with `verwijderen` its code is retired. A composite championship
// changes nothing. `voortgang` gets the record number and the count.
[[nodiscard]] Correctie korrigeer(KeyedFile &bestand, const QString &wedvluchtcode, const Kampioenschap &regels,
                                  bool verwijderen, const std::function<void(int, int)> &voortgang = {});

// `korrigeer` as the run does it: on the store of championship `regels` of
// organisation `org`, opened for it and closed after, its writes gathered in
// one batch. The melding says what failed (the store not opened or not saved).
[[nodiscard]] Correctie korrigeerKampioenschap(const QString &org, const QString &wedvluchtcode,
                                               const Kampioenschap &regels, bool verwijderen,
                                               const std::function<void(int, int)> &voortgang = {});

} // namespace kampioen
} // namespace qor
