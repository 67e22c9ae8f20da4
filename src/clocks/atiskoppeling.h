#pragma once
// The coupling dialogues of an Atis or Benzing clock: coupling one loft ring
// to the chip passed over the basketing antenna, removing one coupling, and
// reading, sending and erasing the clock's whole coupling table with the
// member's data and loft position. The records these dialogues carry are
// built and read here; the coupling window drives them.
//
// Every answer of the clock is read as a frame by its own count and check
// byte and judged: a command counts as done only on the clock's success
// answer, and what the clock refused is named, never reported as done.

#include "clocks/frames.h"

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

namespace atis {

// AtisCountryDigit of a country code ("" counts as "NL"); a blank for a
// country the clock does not know.
char landcijfer(const QString &land);
// The country code of a digit read back; empty for an unknown digit.
QString landVanCijfer(char cijfer);

// One loft ring as the dialogues name it.
struct Ring {
    QString land, jaar, ring, sexe, chip;
};

// AtisRingRecord (19 characters) for coupling or, with `verwijderen`, for
// removing; `lidnr` is the owner's NPO number (its first 4 characters are
// the club).
QByteArray ringrecord(const Ring &r, const QString &lidnr, bool verwijderen);
// AtisCouplingRecord (106 characters); a ring without chip "00000000".
QByteArray koppelrecord(const Ring &r, const QString &lidnr);
// AtisFancierRecord (102 characters).
QByteArray liefhebberrecord(const QString &naam, const QString &lidnr);
// AtisPositionRecord (74 bytes) from the member's coordinates ("+520530.07").
QByteArray positierecord(const QString &noord, const QString &oost);
// A coordinate of a position answer (sign, degrees, minutes, seconds,
// hundredths as bytes) as the member store keeps it.
QString coordinaat(const QByteArray &vijfBytes);

// The coupling statuses of the clock.
enum Status : quint8 {
    Gekoppeld = 0x00, Communicatiefout = 0x20, GeheugenVol = 0x60, RingAlGekoppeld = 0x61, AnderLid = 0x62,
    Ingekorfd = 0x65, Antennefout = 0x66, GeenChip = 0x67, ChipAlGekoppeld = 0x68, StopWissen = 0x69,
};
// The message of a coupling status that is no question; empty for 0x00,
// 0x61 and 0x68.
QString koppelmelding(quint8 status, const QString &naam);

} // namespace atis

// The port a coupling dialogue talks through.
struct Atispoort {
    int nummer = 1;
    bool tipesNode = false;   // the hidden Tipes-node choice: odd parity
};

// Couples the ring of `ringrecord` to the chip the user passes over the
// antenna. `wachtSec` bounds the wait for the ring (the user's Cancel ends
// it too). Status 0x00 comes with the chip the clock coupled; 0x61 and 0x68
// with the ring and chip the clock named.
struct Atiskoppeling {
    Uitkomst uitkomst = Uitkomst::Ok;
    quint8 status = 0;
    QString chip;                   // status 0x00
    QString genoemdJaar, genoemdRing, genoemdChip;   // 0x61, 0x68
};
Atiskoppeling atisKoppelen(Verbinding &v, const Atispoort &p, const QByteArray &ringrecord, int wachtSec = 20);

// Removes the coupling of one ring in the clock: the clock's status (0x00
// removed, 0x65 basketed for a race, another value refused).
struct Atisverwijdering {
    Uitkomst uitkomst = Uitkomst::Ok;
    quint8 status = 0xFF;
    bool verwijderd() const { return uitkomst == Uitkomst::Ok && status == atis::Gekoppeld; }
};
Atisverwijdering atisVerwijderen(Verbinding &v, const Atispoort &p, const QByteArray &ringrecord);

// The clock's coupling table, member answer ("G") and loft position ("j").
// Whole or nothing.
struct Atistabel {
    Uitkomst uitkomst = Uitkomst::Ok;
    QList<QByteArray> records;   // AtisCouplingRecords
    QByteArray naw;              // the "G" frame, header included
    QByteArray positie;          // the "j" frame, header included
    QString lidnr() const;       // club "0000" and member "0000" of the member answer
    QString naam() const;
};
Atistabel atisTabelLezen(Verbinding &v, const Atispoort &p);

// Sends a new table (erasing the old one first) unless `alleenNaw` (an Atis
// Top clock), then the member data and the loft position. Every answer is
// judged; the rings the clock did not take are named, and a refused member
// or position record ends the send as not done.
struct Atiszending {
    Uitkomst uitkomst = Uitkomst::Ok;
    QStringList geweigerd;       // ring numbers (7 digits) the clock refused
    QString fout;                // what the clock did not take, when it stopped
    bool gelukt() const { return uitkomst == Uitkomst::Ok && geweigerd.isEmpty() && fout.isEmpty(); }
};
Atiszending atisTabelZenden(Verbinding &v, const Atispoort &p, const QList<QByteArray> &records, bool alleenNaw,
                            const QByteArray &liefhebber, const QByteArray &positie,
                            const std::function<void(const QString &)> &status = {});

// Reads the clock's table and removes its pigeons one by one, then sends
// the member data and the position. `gewist` names the rings the clock
// erased; `ingekorfd` those it kept because they are basketed.
struct Atiswissing {
    Uitkomst uitkomst = Uitkomst::Ok;
    QStringList gewist, ingekorfd, geweigerd;
    bool gestopt = false;        // the clock ended the run (0x20, 0x69)
};
Atiswissing atisTabelWissen(Verbinding &v, const Atispoort &p, const QByteArray &liefhebber, const QByteArray &positie,
                            const std::function<void(const QString &)> &status = {});

// The table read into the stores: a member the store does not know is added
// with the clock's name and position, and every pigeon's ring is updated or
// added with its chip and the system "Atis", all in one batch.
struct Atistabelopslag {
    bool ok = true;
    bool lidToegevoegd = false;
    QString lidnr;
    int ringen = 0;
    QString fout;
};
[[nodiscard]] Atistabelopslag atisTabelOpslaan(RecordStore &lid, RecordStore &hok, const Atistabel &tabel);

// The chips of member `lidnr`'s rings named in `ringen` (ring numbers) are
// cleared in the loft-ring store, in one batch.
[[nodiscard]] bool atisChipsWissen(RecordStore &hok, const QString &lidnr, const QStringList &ringen, QString *fout);

// The printed coupling table: pages of `regelsPerPagina` (L) lines, each
// with its heading; the first page holds L - 2 pigeon lines, every further
// page L - 1, a rule after the last.
QList<QStringList> atisKoppelprint(const Grid &flexhok, const QString &lidnr, const QString &naam, const QDateTime &nu,
                                   int regelsPerPagina);

namespace tekst {
inline const char *const AtisGeenRing = "TIMEOUT: geen ring over de antenne gehaald";
inline const char *const AtisKoppelTitel = "[ Duiven koppelen ]";
}

} // namespace qor::clocks
