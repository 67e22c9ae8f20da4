#pragma once
// The season's race programme sent to a clock or terminal of each system
// that takes one: the record every system keeps per race, and the senders
// that talk to the clock. The senders read the programme table as the
// editor shows it (unsaved edits included), ask their questions through
// callbacks, and report what the clock confirmed: a race the clock refused
// or never acknowledged is not counted as sent.

#include "clocks/link.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qor {
class Grid;
}

namespace qor::clocks {

class Megasys;

namespace programmarecord {
// TipesProgrammeRecord (27 bytes).
QByteArray tipes(const QString &code, const QString &naam, int nummer, double afstand);
// BenzingRaceBlock (136 bytes).
QByteArray benzing(const QString &code, const QString &naam);
// BriconRaceSlot: 0x01, the name in 12 characters, 0x00 for a name of two
// characters or more; 0x00 alone otherwise.
QByteArray briconSlot(const QString &naam);
// TaurisProgrammeRecord (17 bytes); `nummer` must fit 0-127.
QByteArray tauris(int nummer, const QString &code, const QString &naam);
// UnikonRaceRecord (25 characters); `nummer` must fit 0-99. An invalid date
// gives "0000".
QByteArray unikon(int nummer, const QDate &datum, const QString &naam, const QString &station, const QString &code);
} // namespace programmarecord

// A programme row ticked "Naar EC-klok".
bool naarKlok(const Grid &flexprog, int rij);

// The Tipes list of command 169: the marked rows (at most 75) with their
// distance to the loft at `loftOost`/`loftNoord` (decimal degrees; a north
// of 0 gives distance 0). `genomen` counts the rows taken, `records` holds
// the records sent (rows with no code and name are left out).
struct Tipeslijst {
    QList<QByteArray> records;
    QList<int> rijen;   // the programme row of each record
    int genomen = 0;
    // The records joined by TAB, ended by EOT (EOT alone when empty).
    QByteArray bytes() const;
};
Tipeslijst tipesProgrammalijst(const Grid &flexprog, double loftOost, double loftNoord);

// What the user is asked during a send; each optional (absent: OK).
struct Programmavragen {
    std::function<void(const QString &)> status;
    // OK/Cancel: true for OK.
    std::function<bool(const QString &tekst, const QString &titel)> okCancel;
    // An input box; false on Cancel.
    std::function<bool(const QString &tekst, const QString &titel, QString &antwoord)> invoer;
};

struct Programmazending {
    enum Soort { Verzonden, Geannuleerd, Geweigerd, Mislukt } soort = Mislukt;
    int verzonden = 0;       // races the clock confirmed (or took, where it confirms nothing)
    QStringList geweigerd;   // races the clock refused or did not acknowledge
};

// The senders. Each opens the port itself with its system's settings and
// closes it at the end; every message goes through the link's melder.
Programmazending tipesprogrammaZenden(Verbinding &v, int poort, bool adapter, const Grid &flexprog,
                                      const Programmavragen &vragen);
Programmazending benzingprogrammaZenden(Verbinding &v, int poort, const Grid &flexprog, const Programmavragen &vragen);
Programmazending briconprogrammaZenden(Verbinding &v, int poort, const Grid &flexprog, const Programmavragen &vragen);
Programmazending taurisprogrammaZenden(Verbinding &v, int poort, const Grid &flexprog, const Programmavragen &vragen);
Programmazending unikonprogrammaZenden(Verbinding &v, int poort, const Grid &flexprog, const QString &inkorflokaal,
                                       const Programmavragen &vragen);
// Megasys through the vendor's interface; `melder` shows its messages.
Programmazending megaprogrammaZenden(Megasys &m, int poort, const Grid &flexprog, const Programmavragen &vragen,
                                     const std::function<void(const Melding &)> &melder);

} // namespace qor::clocks
