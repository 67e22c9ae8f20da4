#pragma once
// The fixed-width records of the Megasys clocks that the windows read and
// build: the race record of a read-out, the fancier and pigeon records of a
// coupling table, and the storing of a coupling table in the loft-ring store.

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
// Times in `jaar` (the clock keeps no year); an unreadable time is invalid.
MegasysRace megasysRace(const QByteArray &record, int jaar);

// MegasysOwnerRecord: the member's number and the pigeon count it announces.
QString megasysEigenaarLid(const QByteArray &record);
QByteArray megasysEigenaarRecord(const QString &lidnr, const QString &naam, const QString &adres,
                                 const QString &postcode, const QString &plaats, const QString &noord,
                                 const QString &oost, int aantal);
// MegasysPigeonRecord of one ring row: sex "M"/"V"/other, year, country,
// ring number and chip ("00000000": no chip, also for an invalid chip).
QByteArray megasysDuifRecord(const QString &sexe, const QString &jaar, const QString &land, const QString &ring,
                             const QString &chip);

struct MegasysKoppelopslag {
    bool ok = true;   // false: the store refused a write (fout says which)
    int opgeslagen = 0;
    QString fout;
};
// Stores the pigeon records of member `lidnr` in the loft-ring store with
// the system "Megasys": a ring that is there is updated (also its owner),
// a new one added.
[[nodiscard]] MegasysKoppelopslag megasysKoppelingenOpslaan(RecordStore &hok, const QString &lidnr,
                                                            const QList<QByteArray> &duiven);

} // namespace qor::clocks
