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

} // namespace clocksim
