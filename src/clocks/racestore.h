#pragma once
// Storing what a clock read-out found in the race: one pigeon into the race's
// pigeon store, and the refresh of the arrivals window's tables for one
// member afterwards. Every clock reader ends with these two steps.

#include "race_setup/flighttime.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qor {
class Grid;
class RecordStore;
}

namespace qor::clocks {

struct Melding;

// The message of a store that refused a write: "<wat> kon niet worden
// opgeslagen: <the store's error>".
QString storeFout(const RecordStore &store, const QString &wat);

// The member record of `lidnr`, made current in `lid`; false when the number
// is empty or no member has it.
bool zoekLid(RecordStore &lid, const QString &lidnr);

// One pigeon as a clock reader hands it over.
struct Klokduif {
    QString ver;             // basketing centre
    QString lid;             // member number, 8 digits
    int volgnummer = 0;      // sequence number of the pigeon
    int jaar = 0;            // ring year, two or four digits
    QString ring;            // ring number
    int dag = 0;
    QString consttijd;
    QDateTime zuivtijd;
    double snelheid = 0;     // metres per second
    double afstand = 0;      // metres
    QString chipring, afd, zone, sexe;
    int mandnr = 0, vak = 0, kloknr = 0;
    QDateTime ingekorfd;
    QString land, crc, ornik, esa, efa;
    QString kontrole;        // the clock's check text; written when given
    // A clocked arrival: what the race's rules made of it. Its night factor
    // and minimum-speed fields go into this pigeon's record in the same
    // write as the speed.
    std::optional<FlightResult> vlucht;
};

// The speed of one clocked arrival by the open race's rules (the
// program-wide race values), with the fields `Klokduif::vlucht` carries.
FlightResult klokvlucht(const ClockedArrival &a);

enum class Duifopslag {
    Toegevoegd,
    Bijgewerkt,
    AnderLid,     // the ring is another member's and the take-over was not confirmed
    AndereRing,   // a ring of another country has the same year and number
    Ongeldig,     // a value does not fit its field
    Fout,         // the store refused the write
};

// Asked before a pigeon of another member is taken over; true takes it.
using Duifovernamevraag = std::function<bool(const QString &ringkey, const QString &anderLid)>;

// Writes the pigeon into `duif` under its ring key: updates the record of the
// ring when it is there (sequence number, sex, basket and country keep their
// first values), adds it otherwise. `klokversie` marks a new record.
[[nodiscard]] Duifopslag duifopslaan(RecordStore &duif, const Klokduif &d, const QString &klokversie,
                                     const Duifovernamevraag &vraag = {});

// What a clock reader's pigeons came to: stored, passed over by
// `duifopslaan` (another member's ring, another ring under the same key, a
// value that does not fit), or refused by the store.
struct Duiventelling {
    int opgeslagen = 0;
    QStringList overgeslagen;   // "year-ring" of each pigeon passed over
    QString fout;               // the store refused a write: the reader stops
};
// One pigeon through `duifopslaan`, counted. False when the store refused
// the write (`fout` names the pigeon and the store's error).
[[nodiscard]] bool duifGeteld(RecordStore &duif, const Klokduif &d, const QString &klokversie, Duiventelling &t);

// The same into a reader's own outcome, for the readers that keep its
// fields `ok`, `opgeslagen`, `overgeslagenRingen` (and a count
// `overgeslagen`, when they have one) and `fout`.
template <class Uitkomst>
[[nodiscard]] bool duifGeteldIn(RecordStore &duif, const Klokduif &d, const QString &klokversie, Uitkomst &u)
{
    Duiventelling t;
    const bool ok = duifGeteld(duif, d, klokversie, t);
    u.opgeslagen += t.opgeslagen;
    u.overgeslagenRingen += t.overgeslagen;
    if constexpr (requires { u.overgeslagen; })
        u.overgeslagen += int(t.overgeslagen.size());
    if (!ok) {
        u.ok = false;
        u.fout = t.fout;
    }
    return ok;
}

// The same for the readers that name the pigeons passed over in one message
// at the end of the read: `overgeslagen` gathers them, `u.fout` takes the
// store's refusal (empty while it accepts).
template <class Uitkomst>
[[nodiscard]] bool duifGeteldIn(RecordStore &duif, const Klokduif &d, const QString &klokversie, Uitkomst &u,
                                QStringList &overgeslagen)
{
    Duiventelling t;
    const bool ok = duifGeteld(duif, d, klokversie, t);
    u.opgeslagen += t.opgeslagen;
    u.overgeslagen += int(t.overgeslagen.size());
    overgeslagen += t.overgeslagen;
    u.fout = t.fout;
    return ok;
}

// The message after a read-out that passed rings over (`AnderLid`,
// `AndereRing`, `Ongeldig`), naming them.
QString overgeslagenDuiven(const QStringList &ringen);
inline const char *const OvergeslagenTitel = "Wedvluchtgegevens inlezen";
// That message through a reader's `melder`, when pigeons were passed over.
void meldOvergeslagen(const std::function<void(const Melding &)> &melder, const QStringList &ringen);

// The arrivals window's tables for member `lid` after a read-out.
struct Aankomsttabellen {
    Grid &flexpoul;   // participants: column 1 the member number
    Grid &flexklok;   // the member's clocks
    Grid &flexduif;   // the member's pigeons
    Grid &flexhok;    // the member's loft rings (a calculation station only)
};
struct Klokkenvanlid {
    bool gevonden = false;   // false: not a participant, nothing refreshed
    int klokken = 0;
    int duiven = 0;
    int ringen = 0;
};
// Refreshes the tables from the race's clock and pigeon stores and, at a
// calculation station, the loft-ring store. After a clock read-out
// (`klokingelezen`) the last pigeon row is made current. A member who is no
// participant sets the program-wide `klokingelezen` back to 0.
Klokkenvanlid klokkenvanlid(const Aankomsttabellen &t, RecordStore &klok, RecordStore &duif, RecordStore &hok,
                            const QString &lid, bool rekenstation, bool klokingelezen);

} // namespace qor::clocks
