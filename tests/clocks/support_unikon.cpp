/*
 * Composes the three record kinds of a race block from fixed-width fields. veld and getal force
 * each value to its width, so a wrong length can only come from the layout itself, which the
 * asserts check.
 */
#include "clocks/support_unikon.h"

#include <QList>

namespace qortest::unikon {

namespace {
QByteArray veld(const QString &s, int n)
{
    return s.leftJustified(n, QLatin1Char(' '), true).toLatin1();
}
QByteArray getal(int v, int n)
{
    // Too long a number keeps its first digits: 1234 in 3 places becomes "123".
    return QString::number(v).rightJustified(n, QLatin1Char('0'), true).toLatin1();
}
} // namespace

QByteArray kop(const QString &lidnr, int vluchtnr, const QString &naam, const QString &code, const QString &zet,
               const QString &mklok, const QString &lklok, bool afgedrukt)
{
    // The member number is split in two, so "12345678" becomes " 1234 5678". The times start at
    // offsets 18, 30 and 42, the race number at 54.
    QByteArray k = " " + veld(lidnr.left(4), 4) + " " + veld(lidnr.mid(4, 4), 4) + "SER12345" + veld(zet, 12)
        + veld(mklok, 12) + veld(lklok, 12) + getal(vluchtnr, 2) + QByteArray(7, ' ') + veld(naam, 8)
        + QByteArray(8, ' ') + veld(code, 3) + "A" + (afgedrukt ? "2" : "1") + "C7";
    Q_ASSERT(k.size() == 86);
    return k;
}

QByteArray duif(const QString &ring, bool pop, const QString &chip, const QString &inkorf, const QString &aankomst,
                int volgnr, int vak)
{
    const bool geklokt = !aankomst.isEmpty();
    // An empty arrival sets the flag at offset 23 to "0" and the time to zeros, so the two always
    // agree.
    QByteArray d = veld(ring, 12) + (pop ? "W" : "M") + veld(chip, 8) + "7 " + (geklokt ? "1" : "0") + veld(inkorf, 10)
        + veld(geklokt ? aankomst : QStringLiteral("0000000000"), 10) + " " + getal(volgnr, 3) + getal(vak, 3)
        + "ESA123" + QByteArray(7, ' ') + "D9";
    Q_ASSERT(d.size() == 66);
    return d;
}

QByteArray poulelijst(int niveau, int aantal, int uitslag, const QList<int> &poules)
{
    QByteArray p = getal(niveau, 2) + getal(aantal, 3) + getal(uitslag, 3);
    // Count j sits at offset 8+3j; missing ones become "000".
    for (int j = 0; j < 32; ++j)
        p += getal(j < poules.size() ? poules[j] : 0, 3);
    p += "  ";
    Q_ASSERT(p.size() == 106);
    return p;
}

} // namespace qortest::unikon
