#include "clocks/megasysrecords.h"

#include "clocks/coupling.h"
#include "clocks/megasys.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "platform/values.h"

namespace qor::clocks {

namespace {

QString deel(const QByteArray &r, int offset, int lengte)
{
    return QString::fromLatin1(r.mid(offset, lengte)).leftJustified(lengte);
}

int getal(const QString &t)
{
    return int(values::ValInt(t));
}

QDateTime tijd(const QString &t, int jaar)
{
    const QDate d(jaar, getal(t.mid(2, 2)), getal(t.mid(0, 2)));
    const QTime u(getal(t.mid(4, 2)), getal(t.mid(6, 2)), getal(t.mid(8, 2)));
    if (!d.isValid() || !u.isValid())
        return {};
    return QDateTime(d, u);
}

// A text field: left-justified, blank-padded, cut to its width.
QByteArray veld(const QString &t, int breedte)
{
    return t.left(breedte).leftJustified(breedte).toLatin1();
}

QString coordinaat(const QString &t)
{
    QString c = t.trimmed();
    if (const qsizetype komma = c.indexOf(QLatin1Char(',')); komma >= 0)
        c[komma] = QLatin1Char('.');
    return values::Format(values::Val(c), QStringLiteral("00000000.0"));
}

} // namespace

MegasysRace megasysRace(const QByteArray &r, int jaar)
{
    MegasysRace m;
    m.serie = deel(r, 1, 6).trimmed();
    m.lidnr = deel(r, 7, 8).trimmed();
    m.zetslag = tijd(deel(r, 115, 10), jaar);
    m.mklok = tijd(deel(r, 125, 10), jaar);
    m.lklok = tijd(deel(r, 135, 10), jaar);
    m.vlucht = deel(r, 149, 16);
    return m;
}

QString megasysEigenaarLid(const QByteArray &record)
{
    return deel(record, 1, 8).trimmed();
}

QByteArray megasysEigenaarRecord(const QString &lidnr, const QString &naam, const QString &adres,
                                 const QString &postcode, const QString &plaats, const QString &noord,
                                 const QString &oost, int aantal)
{
    QByteArray r(1, '\0');
    r += veld(lidnr, 8) + veld(naam.trimmed(), 20) + veld(adres.trimmed(), 30) + veld(plaats.trimmed(), 22)
        + veld(postcode.trimmed(), 7) + veld(coordinaat(noord), 10) + veld(coordinaat(oost), 10)
        + veld(QString::number(aantal), 4);
    r += '\0';
    return r;
}

QByteArray megasysDuifRecord(const QString &sexe, const QString &jaar, const QString &land, const QString &ring,
                             const QString &chip)
{
    const QString s = sexe.trimmed().toUpper();
    const QString code = s == QLatin1String("M") ? QStringLiteral("0") : s == QLatin1String("V") ? QStringLiteral("2") : QStringLiteral("1");
    QString c = chip.trimmed();
    if (c.isEmpty() || !chipgeldig(c))
        c = QStringLiteral("00000000");
    QByteArray r(1, '\0');
    r += veld(land, 2) + veld(values::Format(double(values::ValInt(jaar)), QStringLiteral("00")), 2)
        + veld(ring.trimmed(), 10) + QByteArray(6, '\0') + code.toLatin1() + veld(c, 8);
    r += '\0';
    return r;
}

MegasysKoppelopslag megasysKoppelingenOpslaan(RecordStore &hok, const QString &lidnr, const QList<QByteArray> &duiven)
{
    MegasysKoppelopslag uit;
    for (const QByteArray &d : duiven) {
        const QString code = deel(d, 21, 1);
        const QString sexe = code == QLatin1String("0") ? QStringLiteral("M") : code == QLatin1String("2") ? QStringLiteral("V") : QStringLiteral(" ");
        const int jaar = getal(deel(d, 3, 2));
        const QString ring = deel(d, 5, 10);
        const QString chipcode = deel(d, 22, 8);
        const QString chip = chipcode == QLatin1String("00000000") ? QString(8, QLatin1Char(' ')) : chipcode;
        const qint64 nummer = values::ValInt(ring);
        const QString key = hokringPkey(jaar, nummer);
        hok.setIndex(kPkeyVeld);
        if (hok.seek(key) != 0) {
            hok.addNew();
            (void)hok.setField(QStringLiteral("Pkey"), key);
            (void)hok.setField(QStringLiteral("Vaccin"), 0);
            (void)hok.setField(QStringLiteral("Korf"), 0);
        }
        const bool gezet = hok.setField(QStringLiteral("Jaar"), QString::number(jaar))
            && hok.setField(QStringLiteral("Ringnummer"), values::Format(double(nummer), QStringLiteral("#0000000")))
            && hok.setField(QStringLiteral("M/V"), sexe) && hok.setField(QStringLiteral("Land"), deel(d, 1, 2))
            && hok.setField(QStringLiteral("Chipring"), chip)
            && hok.setField(QStringLiteral("Sleutel"), lidnr + ring.trimmed().right(3))
            && hok.setField(QStringLiteral("Lid"), lidnr) && hok.setField(QStringLiteral("Systeem"), QStringLiteral("Megasys"));
        if (!gezet || !hok.update()) {
            hok.cancelUpdate();
            uit.ok = false;
            uit.fout = QStringLiteral("Hokring %1 kon niet worden opgeslagen: %2").arg(key, hok.lastError());
            return uit;
        }
        ++uit.opgeslagen;
    }
    return uit;
}

} // namespace qor::clocks
