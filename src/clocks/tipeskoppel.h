#pragma once
// Coupling loft rings to chip rings on the Tipes basketing antenna, and the
// exchanges of the Tipes coupling window with a clock: the member's data and
// coupling table loaded into the clock (with the race programme and the pool
// legend on request) and read back from it. The dialogues take no widget:
// questions, messages and the status line go through callbacks.

#include "clocks/link.h"
#include "clocks/tipesread.h"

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

inline const char *const TipesSysteem = "Tipes2015";

// ---- Coupling on the antenna -------------------------------------------

// How the coupling of one ring on the antenna ended.
struct Tipeskoppelpoging {
    enum Soort {
        Gekoppeld,     // `chip` may be recorded for the ring
        Afgebroken,    // the user cancelled the wait for a chip
        GeenAntenne,   // the antenna does not answer (its message was given)
        GeenAntwoord,  // the chip ring gave no answer (message given)
        NietGeschreven,// the member number could not be written (message given)
    } soort = GeenAntenne;
    QString chip;
};

// Waits for a chip other than `vorigeChip` on the antenna (port open with
// the Tipes settings) and, when `npoNummer` is given, writes that member
// number into it unless it already holds it or is protected.
Tipeskoppelpoging tipesChipKoppelen(Verbinding &v, const QString &vorigeChip, std::optional<qint64> npoNummer);

struct Tipesopslag {
    bool ok = true;
    QString fout;
};
// Records `chip` for loft ring `pkey`: every ring that held the chip loses
// it, then the ring gets the chip and the system name. All or nothing.
[[nodiscard]] Tipesopslag tipesKoppelingVastleggen(RecordStore &hok, const QString &pkey, const QString &chip);
// Clears the coupling of loft ring `pkey`.
[[nodiscard]] Tipesopslag tipesKoppelingWissen(RecordStore &hok, const QString &pkey);

// True when a chip cell counts as a coupling: not blank and not 0 as a
// hexadecimal number.
bool tipesGekoppeld(const QString &chip);

// The printed coupling table as the loft-ring store holds it: pages of ring
// lines, each page with its heading (49 rings on the first page, 50 on the
// others). The date of the clock's last upload is no part of it: the print
// does not wait for a clock (the window asks the clock afterwards).
QList<QStringList> tipesKoppelprint(const Grid &flexhok, const QString &lidnr, const QString &naam,
                                    const QDateTime &nu);

// ---- The clock's payloads ----------------------------------------------

namespace tipespayload {
QByteArray lidnr(const QString &lidnr);                                 // command 163
// One ring's record (21 characters); empty when the ring is not sent
// (no usable chip).
QByteArray koppelrecord(const QString &land, const QString &jaar, const QString &ring, const QString &sexe,
                        const QString &chip);
// The records of every ring of the coupling table sorted on year and ring,
// each followed by TAB, the last TAB an EOT (command 164); empty when no ring
// is sent. Rings whose country or number do not fit the record are left out
// and named in `passenNiet`.
QByteArray koppellijst(const Grid &flexhok, QStringList *passenNiet = nullptr);
QByteArray naam(const QString &naam);                                   // command 160
QByteArray adres(const QString &adres, const QString &postcode, const QString &woonplaats,
                 const QString &telefoon);                              // command 161
QByteArray club(const QString &lidnr);                                  // command 162
QByteArray positie(const QString &oost, const QString &noord);          // command 172
// The races of the programme table marked for the clock (at most 75), with
// their distances to the loft at `oost`/`noord`, as the list of command 169.
// Empty when no race is marked.
QByteArray programmalijst(const Grid &flexprog, const QString &oost, const QString &noord);
} // namespace tipespayload

// ---- Upload ---------------------------------------------------------------

struct Tipesupload {
    int poort = 1;
    bool adapter = false;          // through the read-out adapter, else the antenna
    QString lidnr;
    QByteArray koppellijst;        // tipespayload::koppellijst
    QString naam, adres, postcode, woonplaats, telefoon, oost, noord;
    // The race programme and the pool legend; nothing when no file exists.
    std::optional<QByteArray> programma;
    std::optional<QList<QByteArray>> legenda;
    std::function<void(const QString &)> status;
    // OK/Cancel and yes/no questions: true for OK or yes.
    std::function<bool(const QString &tekst, const QString &titel)> vraagOkCancel;
    std::function<bool(const QString &tekst, const QString &titel)> vraagJaNee;
};

struct Tipesuploaduitkomst {
    enum Soort { Klaar, Geannuleerd, Mislukt } soort = Mislukt;
    QString serienr;
    QString datum;                 // the upload date the clock reported
    QStringList geweigerd;         // parts the clock did not take
};

// The upload dialogue; the port is closed when it ends.
Tipesuploaduitkomst tipesKoppeltabelZenden(Verbinding &v, const Tipesupload &o);

// Logs the upload date of member `lidnr` to the clock `serienr` in the
// keyed file at `pad` (one record per member and clock).
[[nodiscard]] bool tipesUploadLoggen(const QString &pad, const QString &lidnr, const QString &serienr,
                                     const QString &datum, QString *fout = nullptr);

// ---- Reading back ---------------------------------------------------------

struct Tipesteruglezing {
    int poort = 1;
    bool adapter = false;
    std::function<void(const QString &)> status;
    std::function<bool(const QString &tekst, const QString &titel)> vraagOkCancel;
    std::function<bool(const QString &npolidnr)> lidBekend;
};

struct Tipesterugleesuitkomst {
    enum Soort { Klaar, Geannuleerd, Mislukt } soort = Mislukt;
    QString lidnr;
    std::optional<TipesNieuwLid> nieuwLid;   // the clock's member, unknown to the store
    QByteArray koppeltabel;                  // answer to command 191
};

// Reads the clock's member (and, for an unknown member, his name, address
// and loft position) and its coupling table. Stores nothing.
Tipesterugleesuitkomst tipesKoppeltabelTerugLezen(Verbinding &v, const Tipesteruglezing &o);

} // namespace qor::clocks
