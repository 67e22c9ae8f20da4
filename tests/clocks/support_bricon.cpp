/*
 * Builds race-data lines by joining fields without separators, so every argument must have its
 * full width or all later fields shift.
 */
#include "clocks/support_bricon.h"

namespace qortest::bricon {

QString klokregel(const QString &zet, const QString &mk, const QString &lk)
{
    return "31234" + BriconLid + QString(10, ' ') + zet + mk + lk + "SER98765" + "C0C1";
}

QString duifregel(const QString &jaar, const QString &ring, const QString &aankomst, const QString &inkorf,
                  const QString &ornik, int volgnr)
{
    // The length adds up to 86 only with a 2-character year and ornik and 10-character times; the
    // ring is padded to 10.
    const QString r = "41234" + BriconLid + "V" + "NL" + "  " + jaar + ring.rightJustified(10, '0')
        + QString::number(volgnr).rightJustified(3, '0') + "002" + aankomst + "0A1B2C3D" + ornik + "ESA12345"
        + "KONTR123" + inkorf + "CR01";
    Q_ASSERT(r.size() == 86);
    return r;
}

QString pouleregel(int niveau, const QList<int> &tellingen)
{
    QString r = "21234" + BriconLid + QString::number(niveau).rightJustified(2, '0') + "01";
    // Missing counts become "000"; those past the 33rd are ignored.
    for (int i = 0; i < 33; ++i)
        r += QString::number(i < tellingen.size() ? tellingen[i] : 0).rightJustified(3, '0');
    return r;
}

} // namespace qortest::bricon
