#pragma once
// Reading a Tipes clock in one pass through the Tipes basketing antenna or the
// Tipes read-out adapter: the member, the clock's version and serial number,
// its master/slave flags, pool lists, set and stop times, the pigeons of every
// race it holds and the serial numbers of the devices that handled them. The
// answers are kept as they came (`TipesUitlezing`); the basketing and arrival
// readers (tipesbasketing.h, tipesarrival.h) turn one race of them into race
// data. Nothing is stored while the clock is read: a read that stops half-way
// leaves every store as it was.
//
// Every answer the readers parse is checked record by record as it comes
// (tipesrecords.h): an answer with a record out of form ends the read-out
// with a message naming the command and the record, and nothing is kept.
//
// Also here: the race list.

#include "clocks/link.h"
#include "clocks/tipesrecords.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qor {
class RecordStore;
}

namespace qor::clocks {

// How many records of the race with key `testtipesnr` (race number and the
// first three characters of its name) the race data hold.
int tipesAantal(const QByteArray &vlucht, const QString &testtipesnr);

// One entry of the race list.
struct TipesWedvlucht {
    QString nummer;          // 4 characters
    QString naam;            // 14 characters
    QDate inkorfdatum;       // in year `jaar`
    bool operator==(const TipesWedvlucht &) const = default;
};
// The distinct races of the race data in ascending order (race number, name,
// basketing date); race "9999" is never listed. Basketing dates fall in year
// `jaar`.
QList<TipesWedvlucht> tipesWedvluchten(const QList<TipesDuif> &duiven, int jaar);

// The master/slave flag of race `vluchtnr`: 0 the clock is the race's master
// clock, 1 or more a slave (backup) clock.
int tipesMasterSlave(const QByteArray &antwoord, const QString &vluchtnr);

// The serial number of the device with index `index` in the device list
// (characters 5 to 12 of its entry); empty when there is no such entry.
QString tipesApparaatnummer(const QStringList &apparaten, int index);

// The answers of one read-out.
struct TipesUitlezing {
    QString npolidnr;        // 8 characters
    QString versie;
    QByteArray masterslave;
    QString serienr;
    QByteArray poul;         // pool lists (basketing, when asked for)
    QByteArray ulz;          // set and stop times
    QByteArray vlucht;       // race data
    QStringList apparaten;   // device list, from index 0
};

// Every answer of a read-out checked by its record decoders; the first that
// is out of form gives the message (naming the command and the record).
// `duiven` of the result holds the race data's records.
struct TipesControle {
    QList<TipesDuif> duiven;
    std::optional<TipesKloktijden> tijden;
    QList<TipesPoulblok> blokken;
    QString melding;   // empty: every answer reads right
};
TipesControle tipesControleren(const TipesUitlezing &u);

// The member that a clock holds but the member store lacks.
struct TipesNieuwLid {
    QString npolidnr, naam, adres, postcode, woonplaats, oost, noord;
};

enum class Tipesapparaat { Antenne = 1, Adapter = 2, Benzing = 3 };

struct TipesLeesopdracht {
    int poort = 1;
    Tipesapparaat apparaat = Tipesapparaat::Antenne;
    int taak = 1;                // 1 basketing, 2 arrivals
    bool poulen = true;          // read the pool lists (basketing only)
    // The status line of the window.
    std::function<void(const QString &)> status;
    // The question before the antenna and the clock are connected; false
    // cancels the read-out.
    std::function<bool()> verbindingMaken;
    // Whether the member store holds `npolidnr`.
    std::function<bool(const QString &npolidnr)> lidBekend;
};

struct TipesLeesuitkomst {
    enum Soort {
        Klaar,          // everything read: `uitlezing` holds the answers
        Mislukt,        // the message has been given; nothing kept
        Geannuleerd,    // the user said no before the connection
        LidOnbekend,    // the clock's member is not in the member store: `nieuwLid`
    } soort = Mislukt;
    TipesUitlezing uitlezing;
    TipesNieuwLid nieuwLid;
};

namespace tipestekst {
inline const char *const GeenNaw = "Geen NAW-gegevens en koppeltabel in de klok!!!";
inline const char *const GeenVluchtgegevens = "Geen vluchtgegevens in de klok!!!";
inline const char *const GeenPc = "Er is geen PC-communicatie, probeer het nog eens!!";
inline const char *const Geannuleerd = "Inlezen van wedvluchtgegevens is geannuleerd!";
inline const char *const PoortNietOpen = tekst::PoortNietOpen;
}

// The read-out dialogue (opens the port, closes it when done). Messages go
// through the link's message callback.
TipesLeesuitkomst tipesUitlezen(Verbinding &v, const TipesLeesopdracht &o);

// Adds the member a clock holds to the member store. False when the store
// refused it (`fout` says why).
[[nodiscard]] bool tipesLidToevoegen(RecordStore &lid, const TipesNieuwLid &n, QString *fout = nullptr);

} // namespace qor::clocks
