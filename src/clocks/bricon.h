#pragma once
// The read-out of a Bricon pigeon clock for one member: the PC-mode and
// race checks, the fancier record, the member's race data (header, pool
// sheets "2", clock "3", pigeons "4", end "9"), and the two readers that
// store them for basketing and for arrivals.
//
// A read that does not end properly (a silent clock, the user's Cancel)
// keeps nothing.

#include "clocks/klokrecords.h"
#include "clocks/link.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace qor {
class RecordStore;
struct Inkorftabellen;
struct Lichttabellen;
} // namespace qor

namespace qor::clocks {

namespace bricon {
// Characters `van`..`tot` (1-based) of a line, blanks where it is short.
QString deel(const QString &regel, int van, int tot);
// A moment of the race data (day, month, hour, minute, second) in `jaar`.
// The hour rule: hour "24" or "00" of a set time is 00:00:01 of the day,
// of a stop time 23:59:59 of the day.
enum class Uurregel { Geen, Zetten, Stoppen };
QDateTime moment(const QString &tienCijfers, int jaar, Uurregel regel = Uurregel::Geen);
// The pool alphabet ("0".."9", "A".."Z") letters of an organisation's
// pools with a stake: "0" (the basic stake) and then pool p's letter.
QString poulletters(int organisatierij);
// The pool-sheet column of a letter of the pool alphabet ("0" column 16).
int poulkolom(QChar letter);

// The checked decoders of the three line kinds the readers take. A pool
// sheet "2" (116 characters): digits for the member, the level, the result
// mark and the 33 counts. A clock "3" (65): digits for the member and the
// three times, each a real moment or none (zeros). A pigeon "4" (86): digits
// for the member, ring year and number, sequence number, compartment,
// arrival and basketing time, each time a real one or none, and a chip of
// hexadecimal digits.
Gecontroleerd<QString> pouleregel(const QString &regel);
Gecontroleerd<QString> klokregel(const QString &regel);
Gecontroleerd<QString> duifregel(const QString &regel);
// The race data line by line through their decoders: empty when every line
// is in form, otherwise the first line out of form and why.
QString vorm(const QString &data);
} // namespace bricon

// The fancier record's fields the read-out uses.
struct Briconlid {
    QString lidnr, naam, adres, postcode, woonplaats;
    static Briconlid uit(const QByteArray &record);
};

struct BriconUitlezing {
    Uitkomst uitkomst = Uitkomst::Ok;
    bool gestopt = false;    // the clock refused (a message said why): nothing read
    Briconlid lid;
    QString data;            // BriconRaceData, lines separated by CR LF
    QString vlucht() const;  // the clock's race: characters 2-20, trimmed
};

// Reads the member's race data from the clock on port `nummer`. A member
// the store does not hold is added from the fancier record and the read
// stops with the message that says so. The port is closed at the end.
BriconUitlezing briconUitlezen(Verbinding &v, int nummer, RecordStore &lid);

// Adds the member of a fancier record to the member store (fields as the
// clock gives them, blanks for telephone, combination and zone). False when
// the store refused it.
[[nodiscard]] bool briconLidToevoegen(RecordStore &lid, const Briconlid &b, const QString &gpsNoord = {},
                                      const QString &gpsOost = {});

struct Briconopslag {
    RecordStore &lid;
    RecordStore &klok;
    RecordStore &duif;
};
struct Briconuitkomst {
    bool ok = true;          // false: a store refused a write (fout says which)
    int duiven = 0;          // pigeon lines
    int opgeslagen = 0;
    int overgeslagen = 0;    // refused by the pigeon store (another pigeon or member)
    QString fout;
    QStringList overgeslagenRingen;
};

// Basketing: the clock record, the member's pool-sheet rows and the
// basketed pigeons. The caller stores the pool sheets afterwards.
Briconuitkomst briconlezen(const QString &data, const QString &lidnr, Inkorftabellen &t, const Briconopslag &s);
// Arrivals: the clock record with its stop times and the pigeons with
// distance and, when clocked, speed.
Briconuitkomst briconprijzen(const QString &data, const QString &lidnr, const Briconopslag &s);

} // namespace qor::clocks
