#pragma once
// A Megasys clock behind the interface of the vendor's library, for the
// tests: it holds the records a test gives it, records every call in order,
// and fails the call a test names.

#include "clocks/megasys.h"

#include <QStringList>

namespace clocksim {

class NepMegasys : public qor::clocks::Megasys {
public:
    QByteArray race;                 // the race record of readMega's race
    QList<QByteArray> poules;        // levels 1 to 18
    QByteArray eigenaar;             // the owner record
    QList<QByteArray> duiven;        // the pigeons, index 1 first
    QStringList aanroepen;           // every call, e.g. "readMega 3"
    QString falen;                   // the name of a call that fails
    int poortMetKlok = 1;            // the port a clock answers on
    int weigerWedvlucht = -1;        // the release point of this race is refused

    QByteArray gezondenEigenaar;
    QList<QByteArray> gezondenDuiven;
    QStringList losplaatsen;
    bool geschreven = false;

    bool beschikbaar() const override { return true; }
    void regOptionBase(int basis) override;
    int openMegaConnection(const QString &poort) override;
    void closeMegaConnection() override;
    int readMega(int wedvlucht) override;
    int getMegaData(QByteArray &raceRecord) override;
    int getMegaPoulData(QByteArray &poolRecord, int niveau) override;
    int getMegaStockOwnerData(QByteArray &ownerRecord) override;
    int getMegaStockData(QByteArray &pigeonRecord, int index) override;
    int setMegaStockOwnerData(const QByteArray &ownerRecord) override;
    int setMegaStockData(const QByteArray &pigeonRecord, int index) override;
    int writeMega() override;
    int setLiberationPoints(const QString &tekst, int wedvlucht) override;
    bool xferTAfiles(const QString &centrum, const QString &host, const QString &wedvluchtcode, const QString &lidnr,
                     const QString &map) override;
    int openMegaPPT(int modus) override;
    void closeMegaPPT() override;

private:
    int roep(const QString &naam, const QString &arg = {});
    bool m_open = false;
    int m_eigenaarsAanroepen = 0;
};

// An owner record with `aantal` pigeons (the count at offset 108).
QByteArray megasysEigenaar(const QString &lidnr, int aantal);

// A MegasysRaceRecord of member `lidnr`: the race as the clock knows it and
// its times ("ddMMhhmmss").
QByteArray raceRecord(const QString &lidnr, const QString &vlucht, const QString &zet = QStringLiteral("1705063000"),
                      const QString &mklok = QStringLiteral("1805203000"),
                      const QString &lklok = QStringLiteral("1805203005"));
// A MegasysPoolRecord: level, count, result mark and up to 32 counts.
QByteArray pouleRecord(int niveau, int aantal, int uitslag, const QList<int> &tellingen);
// A MegasysRacePigeonRecord: race, ring year and number, sex code, chip,
// basketing and arrival ("ddMMhhmmss"; empty: not clocked), sequence
// number, compartment.
QByteArray raceduifRecord(int vlucht, int jaar, const QString &ring, char sexe, const QString &chip,
                          const QString &inkorf, const QString &aankomst, int volgnr, int vak = 0);
// A clock that holds one race: its record, 18 pool lists (the given ones
// first, then empty levels) and its pigeons.
void vulRace(NepMegasys &m, const QByteArray &race, const QList<QByteArray> &poules, const QList<QByteArray> &duiven);

} // namespace clocksim
