#include "exchange/wvlubestand.h"

#include "core/raceprogramme.h"
#include "exchange/udpline.h"
#include "platform/codec.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <QDebug>

namespace qor::wvlu {

namespace {

using namespace programma;

QString coordinaat(const QString &cel)
{
    QString uit = values::Format(values::Val(cel), QStringLiteral("+000000.00;-000000.00"));
    uit.replace(QLatin1Char(','), QLatin1Char('.'));
    return uit;
}

// "ddmmyy" of the programme's date cell; blanks when it holds no date.
QString datum(const QString &cel)
{
    const QDate d = values::parseDate(cel.trimmed());
    return d.isValid() ? values::Format(d, QStringLiteral("ddmmyy")) : QStringLiteral("      ");
}

} // namespace

QString regel(const Grid &flexprog, int rij, const QString &station)
{
    udp::UdpRegel r(QString::fromUtf16(udp::kLosplaatsCode), kRegelLengte);
    const QString code = flexprog.textMatrix(rij, Vluchtcode).trimmed().left(3);
    r.zet(6, 6, datum(flexprog.textMatrix(rij, Datum)));
    r.zet(12, 4, QStringLiteral("0800"));
    r.zet(16, 4, flexprog.textMatrix(rij, LosplCode).trimmed());
    r.zet(20, 20, values::padRight(flexprog.textMatrix(rij, NaamLosplaats).trimmed(), 20));
    r.zet(40, 20, QStringLiteral("FCI-West-Europa     "));
    r.zet(74, 10, coordinaat(flexprog.textMatrix(rij, GpsNoord)));
    r.zet(84, 10, coordinaat(flexprog.textMatrix(rij, GpsOost)));
    r.zet(94, 12, QLatin1Char('W') + code + station.left(4) + QStringLiteral(".UDP"));
    r.zet(106, 3, values::Format(rij, QStringLiteral("000")));
    r.zet(109, 4, QStringLiteral("0000"));
    r.zet(113, 18, QString(18, QLatin1Char(' ')));
    return r.verzegeld();
}

QStringList regels(const Grid &flexprog, const QString &station)
{
    QStringList uit;
    for (int i = 1; i < flexprog.rows(); ++i) {
        if (!flexprog.textMatrix(i, Vluchtcode).trimmed().isEmpty())
            uit << regel(flexprog, i, station);
    }
    return uit;
}

QString Leesresultaat::samenvatting() const
{
    if (afgekeurd == 0 && overgeslagen == 0)
        return QString();
    QString t = QStringLiteral("Ingelezen wedvluchten: %1").arg(gelezen);
    if (afgekeurd > 0) {
        t += QStringLiteral("\nRegels met een onjuiste controlecode (niet ingelezen): %1").arg(afgekeurd);
        for (const QString &r : afgekeurdeRegels)
            t += QStringLiteral("\n  ") + r;
    }
    if (overgeslagen > 0)
        t += QStringLiteral("\nOvergeslagen regels (geen wedvlucht of programma vol): %1").arg(overgeslagen);
    return t;
}

Leesresultaat lees(Grid &flexprog, const QByteArray &bestand)
{
    Leesresultaat res;
    flexprog.setRows(1);
    const QStringList lijnen = codec::splitLines(bestand);
    for (int n = 0; n < lijnen.size(); ++n) {
        QString lijn = lijnen.at(n);
        if (!lijn.startsWith(QString::fromUtf16(udp::kLosplaatsCode))) {
            ++res.overgeslagen;
            continue;
        }
        qint16 fout = 0;
        udp::lijncontrolecode(lijn, 1, fout);
        if (fout != 0 || lijn.size() != kRegelLengte) {
            const QString melding = QStringLiteral("regel %1: %2").arg(n + 1).arg(lijn.left(40));
            ++res.afgekeurd;
            res.afgekeurdeRegels << melding;
            qWarning().noquote() << "Wedvluchtenprogramma: controlecode onjuist," << melding;
            continue;
        }
        if (flexprog.rows() > MaxWedvluchten) {
            ++res.overgeslagen;
            continue;
        }
        // Positions are 1-based in the record layout.
        auto veld = [&lijn](int van, int lengte) { return lijn.mid(van - 1, lengte); };
        const QDate d = QDate::fromString(veld(6, 6), QStringLiteral("ddMMyy"));
        const int r = flexprog.rows();
        flexprog.setRows(r + 1);
        flexprog.setTextMatrix(r, Vluchtnr, values::Format(values::Val(veld(106, 3)), QStringLiteral("0000")));
        // Two-digit years belong to this century.
        flexprog.setTextMatrix(r, Datum, d.isValid() ? values::Format(d.year() < 2000 ? d.addYears(100) : d,
                                                                      QStringLiteral("dd/mm/yyyy"))
                                                     : QString());
        flexprog.setTextMatrix(r, Vluchtcode, veld(95, 3));
        flexprog.setTextMatrix(r, NaamLosplaats, veld(20, 20));
        flexprog.setTextMatrix(r, GpsNoord, veld(74, 10));
        flexprog.setTextMatrix(r, GpsOost, veld(84, 10));
        flexprog.setTextMatrix(r, LosplCode, veld(16, 4));
        flexprog.setTextMatrix(r, SoortUitslag, QStringLiteral("1"));
        flexprog.setCellChecked(r, NaarECKlok, CellCheck::Unchecked);
        ++res.gelezen;
    }
    return res;
}

} // namespace qor::wvlu
