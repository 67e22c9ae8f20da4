#pragma once
// The read-out of a Tauris clock: the system data (">V") and the race data
// of one race (">5" with its number), taken apart into the member, the
// clock's times, its pigeons and its pool lists, and the two readers that
// store them for basketing and for arrivals.
//
// A read that does not end properly keeps nothing, and race data shorter
// than their own counts say are refused whole.

#include "clocks/klokrecords.h"
#include "clocks/link.h"
#include "clocks/taurisring.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qor {
class RecordStore;
struct Inkorftabellen;
struct Lichttabellen;
} // namespace qor

namespace qor::clocks {

// The system name the Tauris readers give the member's clock record.
inline const char *const TaurisKloksysteem = "Taurus";

// The race numbers the clock can be asked for (one byte of ">5").
constexpr int TaurisMaxVluchtnr = 255;

// TaurisTimeWord: flags A and B, day, hour, month, minute, second.
struct TaurisTijdwoord {
    bool vlagA = false;
    bool vlagB = false;
    int dag = 0, uur = 0, maand = 0, minuut = 0, seconde = 0;
    // Clocked: flag A 0 and flag B 1.
    bool geconstateerd() const { return !vlagA && vlagB; }
    // The moment in `jaar`; invalid when the word holds no real date.
    QDateTime moment(int jaar) const;
};
TaurisTijdwoord taurisTijdwoord(const QByteArray &vierBytes);

struct TaurisDuif {
    TaurisRing ring;            // decoded ring and chip (land empty: a country outside the table)
    QByteArray chipbytes;       // the 4 chip bytes
    quint8 chipbyte5 = 0;       // the fifth byte of the chip field
    TaurisTijdwoord inkorf;
    TaurisTijdwoord aankomst;
    QByteArray aankomstbytes;   // the 4 bytes of the arrival word
    int volgnummer = 0;
    int vak = 0;
};

struct TaurisPoulelijst {
    int vluchtnr = 0;
    int ingezet = 0;            // pigeons staked
    int uitslag = 0;            // result flag
    int niveau = 0;             // organisation level
    std::array<int, 25> aantallen{};   // pool columns 2 to 26 of the sheet
};

// TaurisRaceData, as it follows the clock's ">".
struct TaurisRaceData {
    QString lidnr;              // club part "0000" and member part "0000"
    QString naam;
    QString noord, oost;        // loft coordinates, "+DDMMSS.ss"
    bool zondag = false;        // the member's Sunday flag
    QDateTime zetslag, lklok, mklok;
    int ingekorfd = 0;
    int geconstateerd = 0;
    int vluchtnr = 0;
    QList<TaurisDuif> duiven;
    QList<TaurisPoulelijst> poulelijsten;
    int crc = 0;                // the second-last byte
};
// The checked decoders of the two record kinds of the race data, dates in
// `jaar`. A pigeon record: 24 bytes, a ring number of its size (seven digits
// at most), an arrival that exists when the pigeon is clocked, and a
// basketing time that exists and that the calendar allows: not after the
// clock's stop (when it was stopped), the pigeon's arrival or the release
// `losdatum` (when known), and not more days before the release than a race
// can take (`basketingMaxDagen`). Whether the clock was set before or after
// basketing is the club's choice: both are read. A pool-list record: 28
// bytes.
Gecontroleerd<TaurisDuif> taurisDuifrecord(const QByteArray &record, int jaar, const QDateTime &zetslag,
                                           const QDateTime &mklok, const QDateTime &losdatum = {});
Gecontroleerd<TaurisPoulelijst> taurisPoulerecord(const QByteArray &record);

// Takes the race data apart, dates in `jaar`. The data have no check byte,
// so their form is checked: refused (with the record named) when they are
// shorter than their header and pigeon count say, the member number or the
// set time cannot be read, a record is out of form (the basketing times of
// the race `lossing` names against its release), or the pool-list area
// does not divide into whole records followed by the check byte and the
// closing byte.
// The race the user asked for and its release: the basketing times of that
// race's data are held against the release.
struct TaurisLossing {
    int vluchtnr = 0;
    QDateTime losdatum;
};
Gecontroleerd<TaurisRaceData> taurisRaceData(const QByteArray &data, int jaar, const TaurisLossing &lossing = {});
// A 16-bit field whose high byte counts only when it is 0, 1 or 2.
int taurisBeperkt16(quint8 hoog, quint8 laag);

// The two answers of one read-out.
struct TaurisUitlezing {
    Uitkomst uitkomst = Uitkomst::Ok;
    QByteArray systeem;         // after the ">" of ">V"
    QByteArray race;            // after the ">" of ">5"
    QString serienummer;        // characters 21-26 of the system data
};
// Reads the system data and the race data of race `vluchtnr` from the
// clock on port `nummer`, with the messages of a failed step. A race number
// the clock cannot hold is refused before anything is sent. The port is
// closed at the end.
TaurisUitlezing taurisUitlezen(Verbinding &v, int nummer, int vluchtnr);

struct Taurisopslag {
    RecordStore &lid;
    RecordStore &klok;
    RecordStore &duif;
};
struct Taurisuitkomst {
    bool ok = true;             // false: a store refused a write, or the clock could not be placed (fout)
    int opgeslagen = 0;
    QStringList overgeslagenRingen;   // refused by the pigeon store (another pigeon or member)
    QString fout;
    QString foutTitel;
};

// Basketing: the member's clock record, the basketed pigeons of race
// `vluchtnr` and his pool-sheet rows in the basketing window's table. The
// caller stores the pool sheets afterwards.
Taurisuitkomst taurislezen(const TaurisRaceData &d, int vluchtnr, Inkorftabellen &t, const Taurisopslag &s);
// Arrivals: the participant's clock (row 1 of the clock table and its
// record) and, when the data are of race `vluchtnr`, the clocked pigeons
// with their speeds. `gevonden` false: the member is no participant and
// nothing was stored.
struct Taurisprijzen {
    Taurisuitkomst uitkomst;
    bool gevonden = false;
};
Taurisprijzen taurisprijzen(const TaurisRaceData &d, const QString &serienummer, int vluchtnr, Lichttabellen &t,
                            const Taurisopslag &s);

} // namespace qor::clocks
