/*
 * Builds the lines of a station's race file for tests. Each maker starts a line with its code and
 * length, puts the values at fixed positions with zet(position, width, text) and seals it last,
 * since the returned text holds only what was set before. bestand() then joins the sealed lines
 * into the bytes of a file.
 */
#include "support_fondclub.h"

#include "exchange/udpline.h"

using qor::udp::UdpRegel;

namespace qortest::udp {

namespace {

// Fills with zeros on the left: 7 in width 3 gives 007. A number that is too long is not cut, so
// 1234 stays 1234 and the caller has to keep within the width.
QString getal(qint64 n, int breedte)
{
    return QString::number(n).rightJustified(breedte, QLatin1Char('0'));
}

} // namespace

QString kop(const QString &ddmmyy)
{
    UdpRegel r(QString::fromUtf16(qor::udp::kLosplaatsCode), qor::udp::kLosplaatsLengte);
    r.zet(6, 6, ddmmyy);
    r.zet(12, 4, QStringLiteral("0715"));
    r.zet(16, 4, QStringLiteral("0471"));
    r.zet(20, 20, QStringLiteral("BOURGES").leftJustified(20));
    return r.verzegeld();
}

QString poule(const QString &station, const QString &lidnr, int niveau, int inleg)
{
    UdpRegel r(QString::fromUtf16(qor::udp::kPouleCode), qor::udp::kPouleLengte);
    r.zet(4, 4, station);
    r.zet(8, 8, lidnr);
    r.zet(16, 2, getal(niveau, 2));
    r.zet(18, 2, QStringLiteral("01"));
    // The same number goes into two fields: 5 pigeons give 005 at 20 and again at 23.
    r.zet(20, 3, getal(inleg, 3));
    r.zet(23, 3, getal(inleg, 3));
    return r.verzegeld();
}

QString klok(const QString &lidnr, int kloknr, const QString &zetDdmm, const QString &zetTijd,
             const QString &stopDdmm, const QString &stopTijd, const QString &leesDdmm, const QString &leesTijd,
             int soort)
{
    UdpRegel r(QString::fromUtf16(qor::udp::kKlokCode), qor::udp::kKlokLengte);
    // The first four digits of the member number fill the place where a pool sheet has its
    // separately given station: 21001001 gives 2100.
    r.zet(4, 4, lidnr.left(4));
    r.zet(8, 8, lidnr);
    r.zet(16, 2, getal(kloknr, 2));
    r.zet(18, 4, zetDdmm);
    r.zet(22, 6, zetTijd);
    r.zet(28, 4, zetDdmm);
    r.zet(32, 6, zetTijd);
    r.zet(38, 4, stopDdmm);
    r.zet(42, 6, stopTijd);
    r.zet(48, 4, leesDdmm);
    r.zet(52, 6, leesTijd);
    r.zet(58, 1, QString::number(soort));
    return r.verzegeld();
}

QString duif(const QString &lidnr, int jaar, int ring, int get1, const QString &ddmm, const QString &tijd, int kloknr)
{
    UdpRegel r(QString::fromUtf16(qor::udp::kDuifCode), qor::udp::kDuifLengte);
    r.zet(4, 4, lidnr.left(4));
    r.zet(8, 8, lidnr);
    r.zet(16, 1, QStringLiteral("V"));
    r.zet(17, 4, QStringLiteral("NL  "));
    r.zet(21, 2, getal(jaar, 2));
    r.zet(23, 10, getal(ring, 10));
    r.zet(33, 3, getal(get1, 3));
    // Without a time the pigeon counts as not clocked: the clock number and the day are then left
    // out too, even if the caller gave them.
    if (!tijd.isEmpty()) {
        r.zet(48, 2, getal(kloknr, 2));
        r.zet(53, 4, ddmm);
        r.zet(57, 6, tijd);
    }
    r.zet(63, 6, QString(6, QLatin1Char(' ')));
    r.zet(80, 8, QString(8, QLatin1Char(' ')));
    return r.verzegeld();
}

QByteArray bestand(const QStringList &regels)
{
    QByteArray b;
    for (const QString &r : regels)
        b += qor::udp::udpregelbytes(r);
    return b;
}

} // namespace qortest::udp
