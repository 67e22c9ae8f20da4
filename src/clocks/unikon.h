#pragma once
// The read-out of a Unikon pigeon clock: the race block it sends to "W"
// (straight over the port or through a basketing antenna), the three record
// kinds of that block, the list of races it holds, and the coupling of its
// chip rings into the loft-ring store.
//
// A read that does not end properly (a silent clock, a damaged block, the
// user's Cancel) keeps nothing: the race list is then empty and the user
// reads again.

#include "clocks/klokrecords.h"
#include "clocks/link.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace qor {
class RecordStore;
}

namespace qor::clocks {

namespace unikon {

// Lengths of the three records (UnikonRaceHeader, UnikonPoolListRecord,
// UnikonPigeonRecord); through an antenna a short header comes as well.
constexpr int KopLengte = 86;
constexpr int KorteKopLengte = 55;
constexpr int PoulelijstLengte = 106;
constexpr int DuifLengte = 66;

// Characters `van`..`tot` (1-based, inclusive) of a record; blanks for what
// the record does not hold.
QString deel(const QString &record, int van, int tot);

// The ring of a UnikonPigeonRecord in either layout: two-letter country
// (year at 3-4, number at 5-12) or, when position 2 is a digit, one letter
// (year at 2-3, number at 4-12).
struct Ring {
    QString land;
    int jaar = 0;          // two digits as a number
    qint64 nummer = 0;
    QString ring() const;  // the number written "#0000000"
};
Ring ring(const QString &duifrecord);

// A clock time of the race header (day, month, two-digit year, hour,
// minute, second): invalid when it is no date. Years 00-79 are 2000-2079.
QDateTime kloktijd(const QString &twaalfCijfers);
// Positions 25-34 of a pigeon record read as one number are 0: the pigeon
// was not basketed.
bool nietIngekorfd(const QString &duifrecord);
// The basketing moment of a pigeon record in the year `jaar`.
QDateTime inkorftijd(const QString &duifrecord, int jaar);

// The checked decoders of the three record kinds of the race block. A
// header (86 characters, 55 through an antenna): digits for the member
// number, the race number and the three clock times, each time a real one
// or none (zeros or blanks). A pool list (106): digits for its level, counts
// and result mark. A pigeon (66): a ring of its layout (country letters,
// year and number digits), a chip of hexadecimal digits, the clocked mark
// "0" or "1", digits for the basketing and arrival times, the sequence
// number and the compartment, and a real arrival for a clocked pigeon.
Gecontroleerd<QString> kop(const QByteArray &record);
Gecontroleerd<QString> poulelijst(const QByteArray &record);
Gecontroleerd<QString> duif(const QByteArray &record);

} // namespace unikon

// What one Start read from the clock, in the order the clock sent it. Each
// text begins with the 4-digit race number of the header received last.
struct UnikonBlok {
    QStringList koppen;
    QStringList poulelijsten;
    QStringList duiven;
    QString vluchtregels;   // the entries of the race list, each starting "@"
};

struct UnikonUitlezing {
    Uitkomst uitkomst = Uitkomst::Ok;
    bool geenAntwoord = false;   // the clock did not take "W" (no ACK)
    UnikonBlok blok;
};

// Reads the race block of the clock on port `nummer`: `antenne` false sends
// the UnivesFrame straight, true tunnels it through the antenna that
// announces itself. `jaar` is the year the race list's dates get. The port
// is closed at the end; progress goes to the connection's callback.
UnikonUitlezing unikonUitlezen(Verbinding &v, int nummer, bool antenne, int jaar);

// One row of the race list.
struct UnikonVlucht {
    QString nummer;   // 4 digits
    QString tekst;    // race code, a blank, race name
    QString datum;    // the basketing date, "dd-MM-yyyy"; empty when unknown
};
// The race list: one row per race and distinct basketing date, sorted;
// every race the clock holds.
QList<UnikonVlucht> unikonVluchten(const UnikonBlok &blok);

// The chosen race: its header, member, pool lists and pigeons.
struct UnikonVluchtkeuze {
    int vluchtnr = 0;
    QString kop;                 // UnikonRaceHeader
    QString lidnr;               // 8 characters
    QStringList poulelijsten;    // with their 4-digit prefix
    QStringList duiven;          // UnikonPigeonRecords without prefix
    bool gevonden() const { return !kop.isEmpty(); }
    bool afgedrukt() const;      // header position 84 is "2"
};
UnikonVluchtkeuze unikonKeuze(const UnikonBlok &blok, int vluchtnr);

// The clock's chip rings into the loft-ring store for member `lid`: each
// chip is taken from any other ring first, then the ring is updated or
// added with the system "Unikon". `korfZetten` false (a race code
// beginning "N") leaves the basket mark alone. All or nothing.
struct Koppelbijwerking {
    bool ok = true;
    int ringen = 0;
    QString fout;
};
[[nodiscard]] Koppelbijwerking koppeltabel_bijwerken(RecordStore &hok, const QString &lid,
                                                     const QStringList &duiven, bool korfZetten);

// The system name of a Unikon coupling, in the store and on paper.
inline const char *const UnikonSysteem = "Unikon";

} // namespace qor::clocks
