// Amounts of money read from text: what a secretary types, what the
// program's files hold.

#include "platform/values.h"

#include <charconv>
#include <string>

namespace qor::values {

namespace {

// An empty text passes too, so callers test for emptiness where it matters. Only 0 to 9 count,
// which leaves nothing that std::from_chars cannot read later.
bool cijfers(QStringView t)
{
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The whole part with its thousands marks: one to three digits, then groups
// of three after each mark ("1.250.000").
bool inGroepen(QStringView t, QChar scheiding, QString &zonder)
{
    // A mark at the front or two in a row gives an empty group, which the size test refuses.
    // Groups passed before a failure stay in `zonder`, so its content counts only when the result
    // is true.
    const QList<QStringView> groepen = t.split(scheiding);
    for (qsizetype i = 0; i < groepen.size(); ++i) {
        const QStringView g = groepen.at(i);
        if (!cijfers(g) || (i == 0 ? (g.isEmpty() || g.size() > 3) : g.size() != 3))
            return false;
        zonder += g;
    }
    return true;
}

// A sign and the euro sign, in either order, before the number; the euro
// sign may also follow it ("12,50 €", as the fee boxes show an amount).
QStringView zonderTekens(QStringView t, bool &negatief)
{
    // Each sign is taken once, so "--5" keeps a "-" that later fails as a digit. The returned view
    // points into the caller's text.
    bool teken = false, euro = false;
    for (;;) {
        t = t.trimmed();
        if (!teken && !t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
            negatief = t.front() == u'-';
            teken = true;
            t = t.mid(1);
        } else if (!euro && t.startsWith(u'\u20ac')) {
            euro = true;
            t = t.mid(1);
        } else {
            break;
        }
    }
    if (!euro && t.endsWith(u'\u20ac'))
        t = t.chopped(1).trimmed();
    return t;
}

} // namespace

Bedraglezing leesBedrag(const QString &tekst, double *euros)
{
    bool negatief = false;
    const QStringView t = zonderTekens(tekst, negatief);
    if (t.isEmpty())
        return Bedraglezing::GeenBedrag;
    const qsizetype punten = t.count(u'.'), kommas = t.count(u',');
    const qsizetype punt = t.lastIndexOf(u'.'), komma = t.lastIndexOf(u',');
    QString geheel;
    QStringView breuk;
    if (punten > 0 && kommas > 0) {
        // Both marks: the last is the decimal mark, the other the thousands.
        const bool kommaDecimaal = komma > punt;
        // The decimal mark may stand there once: "1.250,00" gives "1250" and "00", but
        // "1.234,567.89" ends on a second point and is refused.
        if ((kommaDecimaal ? kommas : punten) != 1
            || !inGroepen(t.left(kommaDecimaal ? komma : punt), kommaDecimaal ? u'.' : u',', geheel))
            return Bedraglezing::GeenBedrag;
        breuk = t.mid((kommaDecimaal ? komma : punt) + 1);
    } else if (kommas > 1) {
        return Bedraglezing::GeenBedrag;
    } else if (punten > 1) {
        if (!inGroepen(t, u'.', geheel))
            return Bedraglezing::GeenBedrag;
    } else {
        // Without a mark `punt` is -1, and the text as a whole is the whole part.
        const qsizetype mark = kommas == 1 ? komma : punt;
        geheel = (mark < 0 ? t : t.left(mark)).toString();
        if (mark >= 0)
            breuk = t.mid(mark + 1);
        if (!cijfers(geheel))
            return Bedraglezing::GeenBedrag;
        // "0.250" starts with a zero and "1250.000" has four digits in front, so neither can be
        // thousands and both are read as decimals.
        if (punten == 1 && breuk.size() == 3 && cijfers(breuk) && !geheel.isEmpty() && geheel.size() <= 3
            && geheel.front() != u'0')
            return Bedraglezing::Tweeduidig;
    }
    // "12," and ",5" pass with one side empty; a lone "," does not.
    if (!cijfers(breuk) || (geheel.isEmpty() && breuk.isEmpty()))
        return Bedraglezing::GeenBedrag;
    const std::string getal = (geheel.isEmpty() ? QStringLiteral("0") : geheel).toStdString()
        + (breuk.isEmpty() ? std::string() : "." + breuk.toString().toStdString());
    double v = 0;
    // from_chars reads '.' whatever the locale is, and a number too large for a double sets an
    // error.
    const auto res = std::from_chars(getal.data(), getal.data() + getal.size(), v);
    if (res.ec != std::errc() || res.ptr != getal.data() + getal.size())
        return Bedraglezing::GeenBedrag;
    if (euros)
        *euros = negatief ? -v : v;
    return Bedraglezing::Bedrag;
}

qint64 centen(const QString &euros)
{
    double v = 0;
    if (leesBedrag(euros, &v) != Bedraglezing::Bedrag)
        v = ValComma(euros);
    // As a double, 1.005 * 100 is 100.49999999999999; rounding on 15 digits sees 100.5 and gives
    // 101 cents.
    return CLng(roundHalfAway(v * 100.0));
}

bool centen(const QString &euros, qint64 min, qint64 max, qint64 *cents)
{
    double v = 0;
    // "1.250" is refused here as ambiguous, where the one-argument reading takes 1.25.
    if (!euros.trimmed().isEmpty() && leesBedrag(euros, &v) != Bedraglezing::Bedrag)
        return false;
    const double c = roundHalfAway(v * 100.0);
    // The limits apply to the rounded cents: with a max of 1000, "10,004" becomes 1000 and passes.
    if (!(c >= double(min) && c <= double(max)))
        return false;
    if (cents)
        *cents = qint64(c);
    return true;
}

QString euroTekst(qint64 cents)
{
    // Negating as unsigned also holds for the lowest qint64. The sign is written apart because -5
    // / 100 is 0 and would lose it: -5 gives "-0.05".
    const quint64 a = cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.')
        + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

} // namespace qor::values
