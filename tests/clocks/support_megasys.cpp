#include "clocks/support_megasys.h"

namespace clocksim {

int NepMegasys::roep(const QString &naam, const QString &arg)
{
    aanroepen << (arg.isEmpty() ? naam : naam + QLatin1Char(' ') + arg);
    return naam == falen ? 0 : 1;
}

void NepMegasys::regOptionBase(int basis)
{
    roep(QStringLiteral("regOptionBase"), QString::number(basis));
}

int NepMegasys::openMegaConnection(const QString &poort)
{
    if (!roep(QStringLiteral("openMegaConnection"), poort) || poort.toInt() != poortMetKlok)
        return 0;
    m_open = true;
    return 1;
}

void NepMegasys::closeMegaConnection()
{
    roep(QStringLiteral("closeMegaConnection"));
    m_open = false;
}

int NepMegasys::readMega(int wedvlucht)
{
    return roep(QStringLiteral("readMega"), QString::number(wedvlucht)) && m_open;
}

int NepMegasys::getMegaData(QByteArray &raceRecord)
{
    if (!roep(QStringLiteral("getMegaData")))
        return 0;
    raceRecord = race;
    return 1;
}

int NepMegasys::getMegaPoulData(QByteArray &poolRecord, int niveau)
{
    if (!roep(QStringLiteral("getMegaPoulData"), QString::number(niveau)) || niveau < 1 || niveau > poules.size())
        return 0;
    poolRecord = poules[niveau - 1];
    return 1;
}

int NepMegasys::getMegaStockOwnerData(QByteArray &ownerRecord)
{
    if (!roep(QStringLiteral("getMegaStockOwnerData")))
        return 0;
    ownerRecord = eigenaar;
    return 1;
}

int NepMegasys::getMegaStockData(QByteArray &pigeonRecord, int index)
{
    if (!roep(QStringLiteral("getMegaStockData"), QString::number(index)) || index < 1 || index > duiven.size())
        return 0;
    pigeonRecord = duiven[index - 1];
    return 1;
}

int NepMegasys::setMegaStockOwnerData(const QByteArray &ownerRecord)
{
    if (!roep(QStringLiteral("setMegaStockOwnerData")))
        return 0;
    if (m_eigenaarsAanroepen++ > 0)
        gezondenEigenaar = ownerRecord;
    return 1;
}

int NepMegasys::setMegaStockData(const QByteArray &pigeonRecord, int index)
{
    if (!roep(QStringLiteral("setMegaStockData"), QString::number(index)))
        return 0;
    gezondenDuiven << pigeonRecord;
    return 1;
}

int NepMegasys::writeMega()
{
    geschreven = roep(QStringLiteral("writeMega"));
    return geschreven;
}

int NepMegasys::setLiberationPoints(const QString &tekst, int wedvlucht)
{
    if (!roep(QStringLiteral("setLiberationPoints"), QString::number(wedvlucht)) || wedvlucht == weigerWedvlucht)
        return 0;
    losplaatsen << tekst;
    return 1;
}

bool NepMegasys::xferTAfiles(const QString &, const QString &, const QString &, const QString &, const QString &)
{
    return roep(QStringLiteral("xferTAfiles"));
}

int NepMegasys::openMegaPPT(int modus)
{
    return roep(QStringLiteral("openMegaPPT"), QString::number(modus));
}

void NepMegasys::closeMegaPPT()
{
    roep(QStringLiteral("closeMegaPPT"));
}

QByteArray megasysEigenaar(const QString &lidnr, int aantal)
{
    QByteArray r(qor::clocks::MegasysOwnerRecordLengte, ' ');
    r[0] = '\0';
    r.replace(1, 8, lidnr.toLatin1().leftJustified(8, ' ', true));
    r.replace(108, 4, QByteArray::number(aantal).rightJustified(4, ' '));
    return r;
}

} // namespace clocksim
