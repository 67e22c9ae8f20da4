#pragma once
// The recalculation of an opened race ("Herberekenen"): the distance, zone,
// corrected arrival and speed of every basketed pigeon, recomputed from the
// race stores after the release data changed. It reads the release data of
// the release table (racedata().lossing) and writes the pigeon and clock stores.
//
// The clocks are checked and repaired first (a reading without a deviation
// becomes the stop; a clock never stopped, a stop before an arrival and a
// one-day race's clock set after the release get the usual moments; a
// clocked pigeon without its clock is computed with default moments), and
// written to the clock store. What still cannot be computed is listed and
// the pigeon left exactly as it was: a new distance is never stored beside an
// old speed. An arrival keeps its own day: the day the clock recorded (field
// "Dag"), never the day a correction moved it to, so running the
// recalculation again changes nothing.

#include <QDateTime>
#include <QStringList>

#include <functional>

namespace qor {

struct Herberekening {
    int klokken = 0;             // clock records checked
    int duiven = 0;              // pigeon records visited
    int berekend = 0;            // clocked pigeons given a fresh speed
    QStringList nietberekend;    // what could not be recomputed, one line each
    int snelhedenGelaten = 0;    // clocked pigeons among them: their speeds stay those of before
    QString fout;                // not empty: the pigeon store refused; nothing was stored
    bool opgeslagen = true;      // false: nothing was stored (`fout`, or all or none refused)
};

// Every clocked pigeon follows, or none does: after a corrected release time
// a pigeon left with its old speed would stand beside new ones.
enum class Herberekenwijze { Gewoon, AllesOfNiets };

// `voortgang` gets the progress value (0..499) and the status text. A run
// that leaves no clocked pigeon on its old speed ends the mark of
// lostijdZonderSnelheden().
Herberekening herberekenen(const std::function<void(int, const QString &)> &voortgang = {},
                           Herberekenwijze wijze = Herberekenwijze::Gewoon);

// The mark of a race whose release time was changed while its speeds were
// not yet computed from it again: set before the new time is stored, ended
// once every clocked pigeon follows it or the old time is back. While it
// stands no list may print the release time over those speeds.
[[nodiscard]] bool lostijdGewijzigdMarkeren(const QDateTime &snelhedenVan, QString *fout = nullptr);
[[nodiscard]] bool lostijdMarkeringOpheffen();
// True while the mark stands; `snelhedenVan` then gets the release time the
// speeds were computed from.
bool lostijdZonderSnelheden(QDateTime *snelhedenVan = nullptr);

// Whether the race holds a clocked pigeon: its speed was computed from the
// release moment, and follows it when that changes.
bool heeftAankomsten();

} // namespace qor
