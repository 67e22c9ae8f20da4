#pragma once
// Opening the current race (`wedvluchtopenen`, without the dialog): the race's
// organisation and release tables are loaded into the race set-up data, the
// release values taken from them, and the three race stores vspoule, duif and
// klok opened on the race's files in "\vluchten", created when new.

#include <QString>

#include <functional>


namespace qor {

struct Raceopening {
    enum Uitkomst { Geopend, OngeldigeNaam, WinkelFout } uitkomst = Geopend;
    QString bestand;     // the store that failed (base path)
    QString reden;
};

// Steps of the opening up to and including the stores. `programmarij` is the
// programme row the race was chosen from, 0 when the caller set `wedvlucht`
// and the release values itself.
Raceopening wedvluchtladen(int programmarij);

// The opening's last step lays out (and fills) the tables of the task window
// through the layer's hook `taaktabellenopmaker`: the tables belong to the
// basketing layer.

// Base path of a race store: program folder + "\vluchten\" + race name + suffix.
QString racewinkelpad(const QString &achtervoegsel);

} // namespace qor
