#pragma once
// The coupling table of a Tauris clock: read (">3") into the loft-ring
// store, and a member's data and coupling table sent to the clock (">1").
// Also the printed coupling table of a member that the Tauris and Megasys
// coupling windows share.

#include "clocks/coupling.h"
#include "clocks/link.h"
#include "clocks/taurisring.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {
class Grid;
class RecordStore;
} // namespace qor

namespace qor::clocks {

// The value of eight characters read as a binary number, the first the most
// significant bit: "1" is a one bit, any other character a zero bit.
int bin2getal(const QString &bin);

// The clock's coupling table: the member and his rings.
struct TaurisKoppeltabel {
    Uitkomst uitkomst = Uitkomst::Ok;
    QString lidnr;
    QList<TaurisRing> ringen;
};
// Sends ">3" to the clock on port `nummer` and reads the whole table; a
// table that does not arrive whole gives its outcome and no rings. The port
// is closed at the end.
TaurisKoppeltabel taurisKoppeltabelLezen(Verbinding &v, int nummer);

using TaurisKoppelopslag = Ringtabelopslag;
// Stores the rings for member `lidnr` with the system "Tauris": a ring that
// is there (also another member's) is taken over, a new one added. A chip
// "13000000" or "00000000" is no chip.
[[nodiscard]] TaurisKoppelopslag taurisKoppelingenOpslaan(RecordStore &hok, const QString &lidnr,
                                                          const QList<TaurisRing> &ringen);

// The most rings one upload can carry (its length is a 16-bit value).
constexpr int TaurisMaxKoppelingen = (65535 - 34) / 12;

// TaurisCouplingUpload of the member's rows of `flexhok` (the loft-ring
// table, in its order) with his number, printed name, loft position and
// the computer's time `nu`. Rows whose ring the clock cannot hold are left
// out and named in `passenNiet`. Nothing when more rings than one upload
// carries remain.
std::optional<QByteArray> taurisKoppelUpload(const QString &lidnr, const QString &naam, const QString &gpsNoord,
                                             const QString &gpsOost, const Grid &flexhok, const QDateTime &nu,
                                             QStringList *passenNiet = nullptr);
// Sends the upload to the clock on port `nummer`; Ok when it answered ">".
// The port is closed at the end.
Uitkomst taurisKoppeltabelZenden(Verbinding &v, int nummer, const QByteArray &upload);


} // namespace qor::clocks
