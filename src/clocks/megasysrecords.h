#pragma once
// The fixed-width records of the Megasys clocks that the windows read and
// build: the race record of a read-out, the fancier and pigeon records of a
// coupling table, and the storing of a coupling table in the loft-ring store.

#include "clocks/coupling.h"
#include "clocks/klokrecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace qor {
class RecordStore;
}

namespace qor::clocks {

// MegasysRaceRecord: what the read-out window uses of it.
struct MegasysRace {
    QString serie;      // clock serial number
    QString lidnr;      // the member's NPO number
    QDateTime zetslag;  // set time
    QDateTime mklok;    // reference time at the stop
    QDateTime lklok;    // the clock's own time at the stop
    QString vlucht;     // the race as the clock knows it; its first 3 characters the race code
};
// The checked decoder of the race record: 166 characters, the member's
// number in digits, and three times (day, month, hour, minute, second; in
// `jaar`, the clock keeps no year) that are real moments or none (zeros or
// blanks: invalid).
Gecontroleerd<MegasysRace> megasysRace(const QByteArray &record, int jaar);

// MegasysPoolRecord: one level's pool list.
struct MegasysPoule {
    int niveau = 0;
    int aantal = 0;          // pigeons entered at the level
    int uitslag = 0;         // the result mark
    QList<int> tellingen;    // 32 counts, in the order of the level's present pools
};
// The checked decoder: 113 characters, digits for the level, the count,
// the result mark and the 32 counts.
Gecontroleerd<MegasysPoule> megasysPoule(const QByteArray &record);

// MegasysRacePigeonRecord: one pigeon of the race read.
constexpr int MegasysRaceDuifLengte = 71;
struct MegasysRaceDuif {
    int vluchtnr = 0;
    QString land;
    int jaar = 0;
    QString ring;            // ring number, digits
    QString sexe;            // "M", "V", a blank for code "1", another code as it came
    QString chip;
    int vak = 0;
    QString esa;
    QDateTime inkorf;        // invalid: not given
    QDateTime aankomst;      // invalid: not clocked
    QString aankomsttekst;   // hhmmss
    QString kontrole;
    int volgnummer = 0;
    QString crc;
};
// The checked decoder: 71 characters; digits for the race, ring year and
// number, compartment and sequence number; a chip of hexadecimal digits;
// basketing and arrival times that are real moments or none (zeros), in
// `jaar`.
Gecontroleerd<MegasysRaceDuif> megasysRaceDuif(const QByteArray &record, int jaar);

// A read-out taken apart: the race record, the pool lists of levels 1 to 18
// and the race's pigeons, each through its decoder. Refused whole (the
// record named) when one is out of form.
struct MegasysWedvlucht {
    MegasysRace race;
    QList<MegasysPoule> poules;
    QList<MegasysRaceDuif> duiven;
};
Gecontroleerd<MegasysWedvlucht> megasysWedvlucht(const QByteArray &race, const QList<QByteArray> &poules,
                                                 const QList<QByteArray> &duiven, int jaar);

// MegasysOwnerRecord: the member's number and the pigeon count it announces.
QString megasysEigenaarLid(const QByteArray &record);
QByteArray megasysEigenaarRecord(const QString &lidnr, const QString &naam, const QString &adres,
                                 const QString &postcode, const QString &plaats, const QString &noord,
                                 const QString &oost, int aantal);
// MegasysPigeonRecord of one ring row: sex "M"/"V"/other, year, country,
// ring number and chip ("00000000": no chip, also for an invalid chip).
QByteArray megasysDuifRecord(const QString &sexe, const QString &jaar, const QString &land, const QString &ring,
                             const QString &chip);

using MegasysKoppelopslag = Ringtabelopslag;
// Stores the pigeon records of member `lidnr` in the loft-ring store with
// the system "Megasys": a ring that is there is updated (also its owner),
// a new one added.
[[nodiscard]] MegasysKoppelopslag megasysKoppelingenOpslaan(RecordStore &hok, const QString &lidnr,
                                                            const QList<QByteArray> &duiven);

} // namespace qor::clocks
