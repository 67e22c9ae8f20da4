#pragma once
// The read-out of an Atis or Benzing pigeon clock: the pigeon list it sends
// to "L" (111-character frames), its system data ("G"), the pool lists of a
// race, and the list of races the pigeons belong to.
//
// Every answer is taken frame by frame by its own count and check byte: a
// lost or damaged byte ends the read with a message and keeps nothing, so it
// can never shift into the records after it.

#include "clocks/frames.h"
#include "clocks/klokrecords.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace qor {
class Grid;
}

namespace qor::clocks {

namespace atis {

constexpr int FrameLengte = 111;        // AtisPigeonFrame and the coupling-table frames
constexpr int PoulelijstLengte = 101;   // AtisPoolListRecord
constexpr int Niveaus = 18;             // pool lists per race
constexpr int TopType = -99;            // `atistype` of an Atis Top clock
constexpr int BenzingType = 99;         // any other clock

// Characters `van`..`tot` (1-based) of a frame as received, header
// included; blanks where the frame is short.
QString deel(const QByteArray &frame, int van, int tot);

// The decimal value of a packed-BCD byte (0x24 gives 24).
int binair(int byte);

// '3', address, 'D', 2, `eerste`, f and the check byte: asks the clock to
// start function f.
QByteArray verzoek(char adres, char functie, quint8 eerste = 0);
// '3', address, f, 2, `status`, 0 and the check byte: the PC's
// acknowledgement of a frame of function f.
QByteArray bevestiging(char adres, char functie, quint8 status = 0);

// Reads the next frame of the clock, passing over the hellos it may have
// sent just before it heard the PC. Messages as `leesFrame`.
Framelezing leesKlokframe(Verbinding &v, char adres);

// The basketing moment of a pigeon frame (positions 99-104, packed BCD; a
// year below 30 is 20xx); invalid when it is no date.
QDateTime inkorftijd(const QByteArray &duif);
// A time of the system data (month, day, hour, minute and second at
// `van` + 2) in the year `jaar`; the clock's own year digits are not used.
QDateTime systeemtijd(const QByteArray &basisdata, int van, int jaar);
// The member's NPO number in the system data: club "0000", member "0000".
QString lidnummer(const QByteArray &basisdata);
QString serienummer(const QByteArray &basisdata);
// Race number (positions 20-21) and sequence number (35-37) of a pigeon frame.
int vluchtnummer(const QByteArray &duif);
int volgnummer(const QByteArray &duif);

// The checked decoders of the two record kinds the readers take apart. A
// pigeon frame: 111 characters; digits for the ring year and number, the
// race, the arrival, the sequence number and the compartment; an arrival
// and a basketing moment that exist when they are given (zeros: none). A
// pool-list record: 101 characters, digits for its 32 counts, result mark
// and level count.
Gecontroleerd<QByteArray> duifframe(const QByteArray &frame);
Gecontroleerd<QByteArray> poulelijst(const QByteArray &record);

} // namespace atis

// What Start read from the clock.
struct AtisUitlezing {
    Uitkomst uitkomst = Uitkomst::Ok;
    bool geenDuiven = false;      // the clock holds no pigeons (its message was given)
    int atistype = 0;             // atis::TopType or atis::BenzingType; 0 unknown
    QString model;                // "M1", "M3" or empty
    QList<QByteArray> duiven;     // AtisPigeonFrames, 111 characters each
    QByteArray basisdata;         // AtisSystemFrame
    bool ok() const { return uitkomst == Uitkomst::Ok && !geenDuiven; }
};

// Identifies the clock on port `nummer`, then reads its pigeon list and its
// system data. `tipesNode` opens the port with the settings of a Tipes node.
// Anything that breaks the read off keeps nothing. The port is closed at the
// end.
AtisUitlezing atisUitlezen(Verbinding &v, int nummer, bool tipesNode);

// The pool lists of race `atisnr` (levels 1 to 18). An Atis Top clock is
// asked with the race's letter ("Q" to "U" for races 1 to 5; no lists for
// another number), a Benzing clock with the race number. All or nothing;
// the port is closed at the end.
struct AtisPoulelijsten {
    Uitkomst uitkomst = Uitkomst::Ok;
    QList<QByteArray> lijsten;    // AtisPoolListRecords of 101 characters, level 1 first
};
AtisPoulelijsten atisPoulelijsten(Verbinding &v, int nummer, bool tipesNode, int atistype, int atisnr);

// One row of the race list.
struct AtisVlucht {
    QString nummer;   // 4 digits
    QString tekst;    // race code, a blank and the race text; "Atis Top klok" for a Top clock
    QDate datum;      // the basketing date; none for a Top clock
    bool operator==(const AtisVlucht &) const = default;
};
// The races of the pigeon frames, each race (and basketing date) once,
// sorted; every race the clock holds. `flexprog` is the race programme (column 0 the race
// number, 2 the race code, 3 the release site).
QList<AtisVlucht> atisVluchten(const QList<QByteArray> &duiven, int atistype, const Grid &flexprog);

namespace tekst {
inline const char *const AtisGeenDuiven = "Geen ingekorfde of geconstateerde duiven in de klok!";
inline const char *const AtisInlezenTitel = "Wedvluchtgegevens inlezen";
inline const char *const AtisLijstBeschadigd =
    "De duivenlijst van de klok is beschadigd overgekomen; er is niets ingelezen. Lees de klok opnieuw in.";
}

} // namespace qor::clocks
