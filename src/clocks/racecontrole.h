#pragma once
// The chip-ring race control kept at basketing: every chip laid on a Tipes
// basketing antenna is logged with its security byte, time and basket in a
// control table per race; after the race the clocked pigeons of the race's
// pigeon store are checked against it. Also here: the antenna's frames, the
// basket count, the chip search, the merge of other stations' tables and the
// printed list.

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

// The columns of the control table `chipdata`.
namespace controlekolom {
enum {
    Lidnr = 0, Naam, Chip, Tijd, Mand, Security, Sleutel, Ring, Match, Opmerking, Snelheid, Ifc, Antenne,
    OrnikUdp, Kolommen
};
}

// The antenna's frames: the probe, its answer, and the security request.
QByteArray controleProbe();
QByteArray controleProbeAntwoord();
QByteArray controleVerzoek();

// A security answer of the antenna (13 bytes): the chip code (8 hexadecimal
// digits), the security byte (2) and the row key (both). Nothing for an
// answer of another length.
struct Controlelezing {
    QString chip, security, sleutel;
};
std::optional<Controlelezing> leesControleantwoord(const QByteArray &antwoord);

// Lays out the control table (headers, widths, hidden columns); the rows it
// holds stay.
void controletabelOpmaken(Grid &t);
// The control table's file of race `code` in the program folder.
QString controlebestand(const QString &programmapad, const QString &code);

// Logs a chip: the row with its key (appended when there is none) gets chip,
// time, basket, security byte and key. Returns the row.
int controleLoggen(Grid &t, const Controlelezing &l, const QString &tijd, const QString &mand);

// How full basket `mand` is: the table is sorted on the basket column first;
// `rood` are the counter places taken (1..maxduif), `vol` when the basket
// holds maxduif pigeons or more.
struct Mandstatus {
    int aantal = 0;
    bool vol = false;
};
Mandstatus mandstatus(Grid &t, const QString &mand, int maxduif);

// The row of a chip: a decimal number is taken as a chip number and turned
// into hexadecimal (`gezocht` then holds it); 10 characters must match chip
// and security byte, other texts the beginning of the key. -1: not found.
int controleZoeken(const Grid &t, const QString &tekst, QString *gezocht = nullptr);

// Merges another station's table: rows with a key already present get its
// columns 0-7, new keys are appended. Returns the number of rows merged.
int controleSamenvoegen(Grid &t, const Grid &ander);

// The check of the clocked pigeons of the race pigeon store against the
// control table. `naam` gives a member's name (empty: not a member). A
// clocked pigeon whose chip was never logged gets a row of its own, flagged.
struct Controleuitkomst {
    int gecontroleerd = 0;   // clocked pigeons compared
    int ok = 0;
    int nietOk = 0;          // security code wrong
    int nietIngekorfd = 0;   // clocked, never logged at basketing
};
Controleuitkomst controleren(Grid &t, RecordStore &duif, const std::function<QString(const QString &lidnr)> &naam);

// The printed list: pages of 60 rows with the race code heading.
QList<QStringList> controleprint(const Grid &t, const QString &code);

} // namespace qor::clocks
