#pragma once
// The recalculation of an opened race ("Herberekenen"): the distance, zone,
// corrected arrival and speed of every basketed pigeon, recomputed from the
// race stores after the release data changed. It reads the release data of
// the release table (racedata().lossing) and writes only the pigeon store.
//
// Clock readings are taken as they stand: a clock that was never stopped, a
// stop reading before an arrival, a set time after the release of a one-day
// race and a clocked pigeon without its clock are listed, and the pigeons
// concerned keep their times and speeds. An arrival keeps its own day: the
// day the clock recorded (field "Dag"), never the day a correction moved it
// to, so running the recalculation again changes nothing.

#include <QStringList>

#include <functional>

namespace qor {

struct Herberekening {
    int klokken = 0;             // clock records checked
    int duiven = 0;              // pigeon records visited
    int berekend = 0;            // clocked pigeons given a fresh speed
    QStringList nietberekend;    // what could not be recomputed, one line each
    QString fout;                // not empty: the pigeon store refused; nothing was stored
};

// `voortgang` gets the progress value (0..499) and the status text.
Herberekening herberekenen(const std::function<void(int, const QString &)> &voortgang = {});

} // namespace qor
