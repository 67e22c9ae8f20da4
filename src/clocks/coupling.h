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
#include <optional>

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
// The printed coupling table of a member with every row of the table: pages
// of lines, each with the heading (an empty line after the date); a new page
// begins before every `nieuweBladzijde`-th ring line; a rule after the last.
QList<QStringList> koppeltabelPrint(const Grid &flexhok, const QString &lidnr, const QString &naam, const QDateTime &nu,
                                    int nieuweBladzijde = 50);

// A chip belongs to one ring: takes it off every loft ring that holds it,
// `behalve` (a Pkey) aside. False when a write failed (the store's
// lastError says why).
[[nodiscard]] bool chipVrijgeven(RecordStore &hok, const QString &chip, const QString &behalve = {});
struct Koppelvastlegging {
    bool ok = true;
    QString fout;
};
// Couples loft ring `pkey` to `chip` under clocking system `systeem`; the
// chip leaves any other ring. One batch: all of it or nothing.
[[nodiscard]] Koppelvastlegging koppelingVastleggen(RecordStore &hok, const QString &pkey, const QString &chip,
                                                    const QString &systeem);

// What storing a Megasys or Tauris ring table came to.
struct Ringtabelopslag {
    bool ok = true;   // false: the store refused a write (fout says which)
    int opgeslagen = 0;
    QString fout;
};

// A coupling table read from a clock as its caller gets it: on any outcome
// but Ok nothing of it is kept but the outcome.
template <class Tabel>
Tabel koppeltabelGelezen(Tabel t)
{
    if (t.uitkomst == Uitkomst::Ok)
        return t;
    Tabel leeg{};
    leeg.uitkomst = t.uitkomst;
    return leeg;
}

// The steps the Atis, Bricon and Unikon coupling tables share on their way
// into the stores (one batch, all or nothing; the outcome of each make keeps
// the fields `ok`, `fout`, `lidnr`, `ringen`):
// True when the member store (index "NPO-lidnr") does not hold `lidnr` yet;
// the member is current when it does.
[[nodiscard]] bool lidOntbreekt(RecordStore &lid, const QString &lidnr);
// A refused write: "<wat>: <the store's error>", the pending write cancelled.
QString koppelweigering(RecordStore &s, const QString &wat);
// The outcome of a table that a store refused, with the message.
template <class Opslag>
Opslag koppelingGeweigerd(Opslag &uit, const QString &fout)
{
    uit.ok = false;
    uit.fout = fout;
    return uit;
}
// The fields of a loft ring the member's clock holds, written into the
// current record of the loft-ring store and stored; false when the store
// refused (the caller cancels).
struct Hokringkoppeling {
    QString jaar, ringnummer, sexe;
    std::optional<QString> land;   // nothing: the field keeps what it held
    QString chip;
    QString sleutel;   // the member number with the ring's last three digits
    QString lidnr, systeem;
};
[[nodiscard]] bool hokringKoppelen(RecordStore &hok, const Hokringkoppeling &k);
// Loft ring `pkey` made current: found, or added with vaccination and
// basket marks 0. False when the store refused a field of the new record.
[[nodiscard]] bool hokringZoekenOfToevoegen(RecordStore &hok, const QString &pkey);
// The refusal as the Megasys and Tauris ring tables word it: the pending
// write cancelled, then "Hokring <pkey> kon niet worden opgeslagen: <the
// store's error>".
QString hokringweigering(RecordStore &hok, const QString &pkey);
// The batch's end: a commit that failed turns the outcome into its error.
template <class Opslag, class Batch>
Opslag koppelbatchSluiten(Batch &batch, Opslag &uit)
{
    if (!batch.commit()) {
        uit.ok = false;
        uit.fout = batch.error();
    }
    return uit;
}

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
