#pragma once
// The coupling of loft rings to chip rings: the validity rule of chip codes,
// the loft-ring table every coupling window shows, and the storing of the
// coupling table read from a Tipes clock into the loft-ring store.

#include "clocks/link.h"

#include <QList>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace qor {
class Grid;
class RecordStore;
}

namespace qor::clocks {

// False for chip codes beginning "7A", "7F" or "14".
bool chipgeldig(const QString &chip);

// The loft-ring table of a coupling window (8 columns, header row 0).
namespace koppelkolom {
enum { Pkey = 0, Key, Jaar, Ring, Sexe, Land, Chipring, Systeem, Kolommen };
}
inline const char *const OngeldigeChip = "Ongeldige chipring, opnieuw koppelen!";
// The member's loft rings into the table, in store order; a row with an
// invalid chip is marked red with its message. Returns the number of rows.
int koppeltabelVullen(Grid &flexhok, RecordStore &hok, const QString &lidnr);
// Row `r` of the table as a line of a printed coupling table.
QString koppelprintregel(const Grid &flexhok, int r);
// The heading of each page of a printed coupling table: member, print
// time, column heads, a rule.
QStringList koppelprintkop(const QString &lidnr, const QString &naam, const QDateTime &nu);

// One coupling as the Tipes clock returns it (21 characters).
struct TipesKoppeling {
    QString chip;   // 8 hexadecimal digits, "FFFFFFFF" = no chip
    QString land;   // two blanks when empty
    QString jaar;   // two digits
    QString ring;   // the ring number's digits
    QString sexe;
};
struct Koppelantwoord {
    QList<TipesKoppeling> koppelingen;
    int ongeldig = 0;   // records that could not be read: not stored
};
// Takes the answer of the coupling-table command apart (TAB between the
// records, EOT at the end).
Koppelantwoord tipeskoppelingen(const QByteArray &antwoord);

// Asked before a ring of another member is taken over; true takes it.
using Overnamevraag = std::function<bool(const QString &pkey, const QString &anderLid)>;

struct Koppelopslag {
    bool ok = true;          // false: a write failed (fout says which)
    int opgeslagen = 0;
    int overgeslagen = 0;    // rings of another member not taken over
    int ongeldig = 0;
    QString fout;
};
// Stores the couplings for member `lid`: each chip is released from any
// ring that held it, the ring is updated or added (vaccination and basket
// marks 0) with the system "Tipes2015".
[[nodiscard]] Koppelopslag koppelingenOpslaan(RecordStore &hok, const QString &lid,
                                              const QList<TipesKoppeling> &koppelingen, const Overnamevraag &vraag);

// Reads the coupling table of the Tipes clock on the open port and stores
// it. Nothing is stored unless the whole answer arrived.
struct Koppeltabellezing {
    Uitkomst uitkomst = Uitkomst::Ok;
    Koppelopslag opslag;
};
Koppeltabellezing tipeskoppeltabellezen(Verbinding &v, RecordStore &hok, const QString &lid,
                                        const Overnamevraag &vraag);

} // namespace qor::clocks
