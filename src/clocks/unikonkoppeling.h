#pragma once
// The coupling table of a Unikon clock: its master data (club S1, S2 and
// fancier S3) and its coupling records, read from the clock ("X") into the
// member and loft-ring stores, and sent back from the loft-ring store ("R",
// S1-S3, "Z" records). Straight over the port or through a basketing
// antenna, as the read-out.
//
// The loft rings change only after the whole table arrived: a clock that
// falls silent half-way leaves every coupling as it was.

#include "clocks/link.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qor {
class Grid;
class RecordStore;
}

namespace qor::clocks {

namespace unikon {
// The master records as the PC sends them.
QByteArray s1(const QString &vernr, const QString &clubnaam);
QByteArray s2(const QString &vernr, const QString &clubnaam);
QByteArray s3(const QString &lidnr, const QString &naam, const QString &gpsNoord, const QString &gpsOost);

// One coupling (UnikonCouplingRecord).
struct Koppeling {
    QString land;
    int jaar = 0;
    qint64 ring = 0;
    bool pop = false;
    QString chip;   // empty: no chip
};
// A record as the clock sends it (position 1 not read).
Koppeling koppeling(const QString &record);
// The record the PC sends ("Z"); empty when the ring does not fit the
// layout of its country.
QByteArray koppelrecord(const QString &land, const QString &jaar, const QString &ring, const QString &sexe,
                        const QString &chip);
} // namespace unikon

struct Unikonkoppeltabel {
    Uitkomst uitkomst = Uitkomst::Ok;
    QString s1, s2, s3;
    QStringList records;
};
using Statustekst = std::function<void(const QString &)>;

// Reads master data and coupling table from the clock on port `nummer`;
// on any outcome but Ok nothing of it is kept. The port is closed.
Unikonkoppeltabel unikonKoppeltabelLezen(Verbinding &v, int nummer, bool antenne, const Statustekst &status);

struct Unikonkoppelopslag {
    bool ok = true;
    QString lidnr, naam;
    bool lidToegevoegd = false;
    int ringen = 0;
    QString fout;
};
// Stores a whole table: the member of S3 (added when missing), every loft
// ring of his loses its chip, then each coupling is applied. All or nothing.
[[nodiscard]] Unikonkoppelopslag unikonKoppelingenOpslaan(RecordStore &lid, RecordStore &hok,
                                                          const Unikonkoppeltabel &tabel);

// Sends master data and coupling records to the clock. Every frame must be
// taken (ACK, after at most one repeat on NAK; through an antenna its answer
// frame); the first that is not ends the send with its message.
Uitkomst unikonKoppeltabelZenden(Verbinding &v, int nummer, bool antenne, const QList<QByteArray> &stamgegevens,
                                 const QList<QByteArray> &records, const Statustekst &status);

} // namespace qor::clocks

namespace qor::clocks {

// The printed coupling table of a member: the rows of the system "Unikon",
// in pages of `regelsPerPagina` ring lines, each page with its heading; the
// totals after the last line.
struct Koppelprint {
    QList<QStringList> paginas;
    int aantal = 0;
    int gekoppeld = 0;
};
Koppelprint unikonKoppelprint(const Grid &flexhok, const QString &lidnr, const QString &naam, const QDateTime &nu,
                              int regelsPerPagina);

} // namespace qor::clocks
