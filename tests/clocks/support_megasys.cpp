/*
 * Plays the clock from byte records held in memory and builds those records at fixed offsets.
 * vulRace loads a race into the public fields, the get calls copy them out, and the set calls keep
 * what was sent for the test to inspect. Each overridden call defined here goes through roep
 * first, so the log also holds calls that fail or are refused. Only openMegaConnection and
 * closeMegaConnection change m_open, and readMega alone depends on it.
 */
#include "clocks/support_megasys.h"

#include "clocks/megasysrecords.h"

namespace clocksim {

// Logs before it compares, and returns 0 only for the name in falen. An empty falen matches no
// call, so by default all succeed.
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
    // A port that is not a number converts to 0, so with poortMetKlok at 1 it finds no clock.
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
    // The race number is only logged: whatever race is asked for, getMegaData later hands out the
    // same record.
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
    // Levels count from 1 and the list from 0, so level 3 reads poules[2]. Level 0 or one past the
    // end returns 0 and leaves poolRecord untouched.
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
    // The first successful call is only counted; from the second on the record is kept, the latest
    // replacing the one before. A call failed through falen does not count.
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
    // A failed write also sets geschreven back to false, so it tells the outcome of the last
    // attempt.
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
    // Padding and cutting to exactly 8 bytes keeps the later offsets in place, since replace would
    // otherwise lengthen or shorten the record. The count below is padded but not cut, so it must
    // fit 4 digits.
    r.replace(1, 8, lidnr.toLatin1().leftJustified(8, ' ', true));
    r.replace(108, 4, QByteArray::number(aantal).rightJustified(4, ' '));
    return r;
}

QByteArray raceRecord(const QString &lidnr, const QString &vlucht, const QString &zet, const QString &mklok,
                      const QString &lklok)
{
    QByteArray r(qor::clocks::MegasysRaceRecordLengte, ' ');
    r.replace(1, 6, "SN0001");
    r.replace(7, 8, lidnr.toLatin1().leftJustified(8, ' ', true));
    r.replace(115, 10, zet.toLatin1().leftJustified(10, ' ', true));
    r.replace(125, 10, mklok.toLatin1().leftJustified(10, ' ', true));
    r.replace(135, 10, lklok.toLatin1().leftJustified(10, ' ', true));
    r.replace(149, 16, vlucht.toLatin1().leftJustified(16, ' ', true));
    return r;
}

namespace {
QByteArray getal(int v, int n)
{
    // A number that is too long loses its last digits: 2024 in 2 places becomes "20". Callers
    // therefore pass a ring year as 24.
    return QByteArray::number(v).rightJustified(n, '0', true);
}
} // namespace

QByteArray pouleRecord(int niveau, int aantal, int uitslag, const QList<int> &tellingen)
{
    // The fields before the counts take 3+2+4+2+2+3 = 16 bytes, so count k starts at offset 16+3k.
    // Missing counts become "000" and those past 32 are dropped.
    QByteArray r = "   " + getal(niveau, 2) + getal(aantal, 4) + "  " + getal(uitslag, 2) + "   ";
    for (int k = 0; k < 32; ++k)
        r += getal(k < tellingen.size() ? tellingen[k] : 0, 3);
    r += ' ';
    Q_ASSERT(r.size() == qor::clocks::MegasysPoolRecordLengte);
    return r;
}

QByteArray raceduifRecord(int vlucht, int jaar, const QString &ring, char sexe, const QString &chip,
                          const QString &inkorf, const QString &aankomst, int volgnr, int vak)
{
    // The ring is filled with zeros on the left, the times on the right. A pigeon that was not
    // clocked gets ten zeros as its arrival.
    QByteArray r = " " + getal(vlucht, 2) + "NL" + getal(jaar, 2) + ring.toLatin1().rightJustified(10, '0', true)
        + sexe + chip.toLatin1().leftJustified(8, ' ', true) + getal(vak, 4) + "ESA12"
        + inkorf.toLatin1().leftJustified(10, '0', true)
        + (aankomst.isEmpty() ? QByteArray(10, '0') : aankomst.toLatin1().leftJustified(10, '0', true)) + "KONTR123"
        + getal(volgnr, 4) + "CR01";
    Q_ASSERT(r.size() == qor::clocks::MegasysRaceDuifLengte);
    return r;
}

void vulRace(NepMegasys &m, const QByteArray &race, const QList<QByteArray> &poules, const QList<QByteArray> &duiven)
{
    m.race = race;
    m.poules = poules;
    // With 3 lists given, i runs from 3 to 17 and adds levels 4 to 18. The given lists are not
    // renumbered, so they must come in level order from 1.
    for (qsizetype i = poules.size(); i < 18; ++i)
        m.poules << pouleRecord(int(i) + 1, 0, 0, {});
    // Offset 7 is where raceRecord puts the member number, so owner and race agree, and the
    // owner's pigeon count follows the list.
    m.eigenaar = megasysEigenaar(QString::fromLatin1(race.mid(7, 8)), int(duiven.size()));
    m.duiven = duiven;
}

} // namespace clocksim
