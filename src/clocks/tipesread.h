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
// Also here: the fields of one pigeon record and the race list.

#include "clocks/link.h"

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

// One pigeon of one race as the clock gives it (answer to command 186).
struct TipesDuif {
    QString chip;            // 8 hexadecimal digits
    QString ornik;           // 2 characters as they came
    QString land;            // the ring's country letters
    int jaar = 0;            // two-digit ring year
    QString ring;            // 7 characters
    QString sexe;
    QString inkorftijd;      // HHMMSS
    int inkorfdag = 0, inkorfmaand = 0;
    QString aankomsttijd;    // HHMMSS
    int aankomstdag = 0, aankomstmaand = 0;
    int apparaat = 0;        // index into the device list
    QString vluchtnr;        // 4 characters
    QString vluchtnaam;      // 14 characters
    int volgnummer = 0;
    QString status;          // "*", "!", "#" or another character
    int vak = 0;
    QString crc;
};
// The fields of one record; nothing for a record shorter than its layout.
std::optional<TipesDuif> leesTipesDuif(const QString &record);
// The records of the race data: the answer split at TAB, the EOT left out.
QStringList tipesRecords(const QByteArray &vlucht);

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
QList<TipesWedvlucht> tipesWedvluchten(const QByteArray &vlucht, int jaar);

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
inline const char *const PoortNietOpen = "Communicatie kanaal kan niet worden geopend!";
}

// The read-out dialogue (opens the port, closes it when done). Messages go
// through the link's message callback.
TipesLeesuitkomst tipesUitlezen(Verbinding &v, const TipesLeesopdracht &o);

// Adds the member a clock holds to the member store. False when the store
// refused it (`fout` says why).
[[nodiscard]] bool tipesLidToevoegen(RecordStore &lid, const TipesNieuwLid &n, QString *fout = nullptr);

} // namespace qor::clocks
