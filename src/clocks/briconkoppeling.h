#pragma once
// The coupling of a member's loft rings to chip rings with a Bricon clock:
// a chip read from the basketing antenna ("ADGk"), the member record and
// coupling table read from the clock ("ADGl", "ADGr") and sent to it ("ADGa",
// "ADGb", "ADGL", "ADGR"), and the restore of a race's pigeons into a clock
// that lost its race data ("ADGI").
//
// The clock's sex codes, used the same way in all three directions: "V" a
// hen, "M" a cock, a blank unknown; on reading "F" is taken as a cock too.
//
// The table read changes the stores only after it arrived whole: a clock
// that falls silent half-way leaves every coupling as it was.

#include "clocks/link.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qor {
class Grid;
class RecordStore;
}

namespace qor::clocks {

namespace bricon {

// The chip text of a chip answer that ends exactly at the end of
// `ontvangen` (8 upper-case hexadecimal digits); nothing when it holds none.
std::optional<QString> chipantwoord(const QByteArray &ontvangen);

// The member record as the PC sends it (102 characters) from the member
// store's current record.
QByteArray lidrecord(const RecordStore &lid);

// One coupling record (20 characters).
struct Koppeling {
    QString land;      // trimmed
    int jaar = 0;
    qint64 ring = 0;
    QString sexe;      // "V", "M" or empty
    QString chip;      // 8 hexadecimal digits
};
Koppeling koppeling(const QByteArray &record);
QByteArray koppelrecord(const QString &land, const QString &jaar, const QString &ring, const QString &sexe,
                        const QString &chip);

// The restore record of the pigeon store's current record, and the pigeon
// as the status texts name it.
QByteArray herstelrecord(const RecordStore &duif);
QString hersteldeDuif(const RecordStore &duif);

} // namespace bricon

using Statustekst = std::function<void(const QString &)>;

// Reads a chip from the Bricon basketing antenna on port `nummer`. Waits at
// most `maxSeconden` for the chip and stops at the user's Cancel. Ok with an
// empty chip: the antenna ended the command without one.
struct Briconchip {
    Uitkomst uitkomst = Uitkomst::Ok;
    QString chip;
};
Briconchip briconChipLezen(Verbinding &v, int nummer, int maxSeconden = 120);

struct Briconkoppeltabel {
    Uitkomst uitkomst = Uitkomst::Ok;
    QByteArray lidrecord;        // 103 characters; empty when the clock named no member
    QList<QByteArray> records;   // 20 characters each
};
// Reads the member record and the coupling table from the clock on port
// `nummer`; on any outcome but Ok nothing of it is kept. The port is closed.
Briconkoppeltabel briconKoppeltabelLezen(Verbinding &v, int nummer, const Statustekst &status);

struct Briconkoppelopslag {
    bool ok = true;
    QString lidnr;
    bool lidToegevoegd = false;
    int ringen = 0;
    QString fout;
};
// Stores a whole table: the member of the record (added when missing), then
// each coupling as a loft ring of his with system "Bricon"; a chip moves off
// any other ring that held it. All or nothing.
[[nodiscard]] Briconkoppelopslag briconKoppelingenOpslaan(RecordStore &lid, RecordStore &hok,
                                                          const Briconkoppeltabel &tabel);

// Sends the member record and the coupling records (the valid ones, in the
// order given; no more than the clock accepts) to the clock. Ok only when the
// clock took both; `verzonden` is the number of records sent.
Uitkomst briconKoppeltabelZenden(Verbinding &v, int nummer, const QByteArray &lidrecord,
                                 const QList<QByteArray> &records, const Statustekst &status, int *verzonden = nullptr);

// Sends every pigeon of member `lidnr` in the race pigeon store `duif` back
// into the clock. Ok when the walk ended (pigeons the clock refused are
// named in the status texts); Fout when the clock has no race.
Uitkomst briconKlokHerstellen(Verbinding &v, int nummer, RecordStore &duif, const QString &lidnr,
                              const Statustekst &status);

// The printed coupling table of a member: every row of the table, in pages
// (a new page before the 55th, 110th ... line), each page with its heading.
QList<QStringList> briconKoppelprint(const Grid &flexhok, const QString &lidnr, const QString &naam,
                                     const QDateTime &nu);

} // namespace qor::clocks
