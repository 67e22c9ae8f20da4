/*
 * Builds the fixed-length lines of the federation result file and closes that file on disk. Each
 * line builder puts its values at set positions in a fresh udp::UdpRegel and seals it as its last
 * step, so a field changed later would need a new line. The header and pigeon lines must already
 * be in the file when uBestandAfsluiten runs. It appends the identification line, reads the whole
 * file back and derives the control line from what it read.
 */
#include "results/udpresult.h"

#include "exchange/udpline.h"
#include "platform/values.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace qor::uitslag {

namespace {

// A whole number in a field of `breedte` digits. A value that would not fit
// is held at the largest the field can carry, and nothing negative enters a
// field: the federation reads these as unsigned digits.
QString cijfers(qint64 waarde, int breedte)
{
    // Becomes ten to the power `breedte`, one above the largest value that fits. With `breedte` 3,
    // 7 gives "007", 1200 gives "999" and -5 gives "000".
    qint64 max = 1;
    for (int i = 0; i < breedte; ++i)
        max *= 10;
    return QStringLiteral("%1").arg(std::clamp<qint64>(waarde, 0, max - 1), breedte, 10, QLatin1Char('0'));
}

} // namespace

qint64 millimeterPerMinuut(double meterPerSeconde)
{
    // A speed of 20.5 m/s gives 1230000, which fits the seven digits uPrijsregel reserves for it.
    return std::llround(meterPerSeconde * 60000.0);
}

QString uBestandsnaam(const QString &vluchtcode, const QString &cc)
{
    return QLatin1Char('U') + vluchtcode.trimmed().toUpper() + cc.trimmed().toUpper() + QStringLiteral(".UDP");
}

QString uKopregel(const UKop &kop)
{
    udp::UdpRegel r(QString::fromUtf16(udp::kLosplaatsCode), kUKopLengte);
    r.zet(6, 6, values::Format(kop.losdatum, QStringLiteral("ddmmyy")));
    r.zet(12, 4, values::Format(kop.losdatum, QStringLiteral("hhnn")));
    r.zet(16, 4, QStringLiteral("0000"));
    r.zet(20, 20, values::padRight(udp::losplaatsdeel(kop.uitslagnaam), 20));
    r.zet(74, 10, udp::udpcoordinaat(kop.gpsNoord));
    r.zet(84, 10, udp::udpcoordinaat(kop.gpsOost));
    r.zet(94, 12, kop.bestandsnaam);
    r.zet(113, 10, QStringLiteral("XXXXXXXXXX"));
    r.zet(123, 6, values::Format(kop.gemaakt, QStringLiteral("ddmmyy")));
    r.zet(129, 6, values::Format(kop.gemaakt, QStringLiteral("hhnnss")));
    r.zet(135, 2, cijfers(kop.niveau, 2));
    r.zet(137, 4, kop.cc.trimmed());
    r.zet(141, 5, cijfers(kop.aantalduiven, 5));
    return r.verzegeld();
}

QString uPrijsregel(int lijstnummer, bool prijs, const TempPrijs &duif, const PrRecord &record, qint64 centen)
{
    // A fresh line for every pigeon: nothing of the previous pigeon's fields
    // (a longer country code, a sex) can stay behind.
    udp::UdpRegel r(QString::fromUtf16(udp::kPrijsCode), kUPrijsLengte);
    r.zet(4, 5, cijfers(lijstnummer, 5));
    r.zet(9, 1, prijs ? QStringLiteral("1") : QStringLiteral("0"));
    r.zet(10, 4, record.Centrum);
    r.zet(14, 8, record.Lliefh);
    r.zet(22, 3, cijfers(record.Aantald, 3));
    r.zet(25, 1, duif.sexe.trimmed());
    r.zet(26, 4, duif.land.trimmed());
    r.zet(30, 2, cijfers(record.Jaar, 2));
    r.zet(32, 10, cijfers(record.Ring, 10));
    r.zet(42, 3, cijfers(record.Getekende, 3));
    r.zet(45, 3, cijfers(record.Nogeklokt, 3));
    r.zet(48, 7, cijfers(record.Afstand, 7));
    r.zet(55, 7, cijfers(millimeterPerMinuut(duif.snelheid), 7));
    const QString klok = klokdatumtekst(duif.zuivtijd);
    // The cuts below fit a text laid out like "14-06-25 13:05:09", giving "1406" and "130509"; the
    // year is skipped. A shorter text leaves both fields unset.
    if (klok.size() >= 17) {
        r.zet(62, 4, klok.mid(0, 2) + klok.mid(3, 2));
        r.zet(66, 6, klok.mid(9, 2) + klok.mid(12, 2) + klok.mid(15, 2));
    }
    // Points go out in thousandths: 12.3456 becomes "0012346".
    r.zet(72, 7, cijfers(std::llround(std::max(0.0, double(record.PuntenC)) * 1000.0), 7));
    r.zet(79, 6, cijfers(centen, 6));
    return r.verzegeld();
}

QString uIdentregel()
{
    udp::UdpRegel r(QString::fromUtf16(udp::kIdentCode), kUIdentLengte);
    r.zet(9, 20, values::padRight(QStringLiteral("QOR2015"), 20));
    r.zet(29, 20, values::padRight(udp::programmaversie(), 20));
    r.zet(49, 7, QString(7, QLatin1Char(' ')));
    return r.verzegeld();
}

QString uControleregel(const QList<QByteArray> &regels, const QString &bestandsnaam)
{
    udp::UdpRegel r(QString::fromUtf16(udp::kUitslagControleCode), kUControleLengte);
    // The extra one counts this control line itself: a header, three pigeons and the
    // identification give "000006".
    r.zet(4, 6, cijfers(regels.size() + 1, 6));
    r.zet(10, 15, udp::kontrolegetal(regels, QByteArray(udp::kFamilieLosplaats)));
    r.zet(100, 12, bestandsnaam.left(12));
    r.zet(112, 15, udp::kontrolegetal(regels, QByteArray(udp::kFamiliePrijs)));
    return r.verzegeld();
}

// Call this once per file, because each call appends both closing lines. On false the file may
// already hold the identification line.
bool uBestandAfsluiten(const QString &pad, const QString &bestandsnaam)
{
    QFile f(pad);
    if (!f.open(QIODevice::Append))
        return false;
    if (f.write(udp::udpregelbytes(uIdentregel())) < 0)
        return false;
    // Closing flushes the buffered line, so the read by path below includes it in the count and
    // sums.
    f.close();
    QList<QByteArray> regels;
    if (!udp::leesudpregels(pad, regels))
        return false;
    if (!f.open(QIODevice::Append))
        return false;
    const bool ok = f.write(udp::udpregelbytes(uControleregel(regels, bestandsnaam))) > 0;
    f.close();
    // Checked after closing, since a buffered write may fail only when it is flushed.
    return ok && f.error() == QFileDevice::NoError;
}

} // namespace qor::uitslag
