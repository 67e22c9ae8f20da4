/*
 * Converts coordinates to one fixed 10-character field and refuses text that does not fit it.
 * getypteCoordinaat() checks the shape of the text, lets coordinaatveld() format it and
 * geldigCoordinaatveld() judge the digits, so the ranges are tested in one place. After a refusal
 * geenCoordinaatTekst() picks the message, trying the decimal-degrees explanation first.
 */
#include "core/coordinaten.h"

#include "platform/values.h"

#include <QRegularExpression>

#include <cmath>

namespace qor {

QString coordinaatveld(const QString &cel)
{
    // The format pads with zeros but does not cut: 1234567 becomes "+1234567.00", 11 characters,
    // which geldigCoordinaatveld() then refuses on its length.
    QString uit = values::Format(values::ValComma(cel), QStringLiteral("+000000.00;-000000.00"));
    uit.replace(QLatin1Char(','), QLatin1Char('.'));
    return uit;
}

bool geldigCoordinaatveld(const QString &veld, int maxGraden)
{
    // The length is tested first, which makes the fixed positions used below valid: sign at 0,
    // point at 7, digits elsewhere.
    if (veld.size() != 10 || (veld[0] != u'+' && veld[0] != u'-') || veld[7] != u'.')
        return false;
    for (int i = 1; i < 10; ++i) {
        if (i != 7 && (veld[i] < u'0' || veld[i] > u'9'))
            return false;
    }
    const int graden = veld.mid(1, 2).toInt();
    const int minuten = veld.mid(3, 2).toInt();
    const int seconden = veld.mid(5, 2).toInt();
    if (minuten >= 60 || seconden >= 60 || graden > maxGraden)
        return false;
    // At the maximum itself only whole degrees count: with maxGraden 90, "+900000.00" is accepted
    // and "+900000.01" is not.
    return graden < maxGraden || veld.mid(3) == QStringLiteral("0000.00");
}

namespace {

// Fewer than five digits before the decimal sign and some after it: in the
// notation that is 0 degrees, a place no loft or release site lies, while a
// GPS shows decimal degrees just so ("52.0907").
bool decimaleGradenVorm(const QString &t)
{
    static const QRegularExpression vorm(QStringLiteral("^[+-]?\\d{1,4}[.,]\\d+$"));
    return vorm.match(t).hasMatch();
}

} // namespace

std::optional<QString> getypteCoordinaat(const QString &tekst, int maxGraden, bool alleDecimalen)
{
    static const QRegularExpression twee(QStringLiteral("^[+-]?\\d+([.,]\\d{0,2})?$"));
    static const QRegularExpression alle(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
    const QString t = tekst.trimmed();
    // An empty text skips both shape checks and is left to coordinaatveld(). The decimal-degrees
    // check holds with alleDecimalen too, so "52.0907" is refused in either mode.
    if (!t.isEmpty() && (!(alleDecimalen ? alle : twee).match(t).hasMatch() || decimaleGradenVorm(t)))
        return std::nullopt;
    const QString veld = coordinaatveld(t);
    if (!geldigCoordinaatveld(veld, maxGraden))
        return std::nullopt;
    return veld;
}

std::optional<QString> decimaleGradenTekst(const QString &getypt, int maxGraden)
{
    const QString t = getypt.trimmed();
    if (!decimaleGradenVorm(t))
        return std::nullopt;
    QString getal = t;
    getal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double graden = getal.toDouble(&ok);
    // Whole hundredths of a second, carried into seconds, minutes and degrees.
    const qint64 honderdsten = ok ? qRound64(std::abs(graden) * 360000.0) : 0;
    // Worked through for 52.0907: 18752652 hundredths give 52 degrees, 3125 % 60 = 5 minutes,
    // 187526 % 60 = 26 seconds and 52 hundredths, so "+520526.52". The sign is set apart because
    // the count is made from the absolute value.
    const QString veld = QStringLiteral("%1%2%3%4.%5")
                             .arg(graden < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(honderdsten / 360000, 2, 10, QLatin1Char('0'))
                             .arg(honderdsten / 6000 % 60, 2, 10, QLatin1Char('0'))
                             .arg(honderdsten / 100 % 60, 2, 10, QLatin1Char('0'))
                             .arg(honderdsten % 100, 2, 10, QLatin1Char('0'));
    if (!ok || !geldigCoordinaatveld(veld, maxGraden))
        return std::nullopt;
    // A plus is dropped from the suggested text, as it may be left out when typing; a minus stays,
    // since without it the place would change.
    return QStringLiteral("%1 lijkt op decimale graden; typ graden, minuten en seconden als DDMMSS.ss, "
                          "bijvoorbeeld %2")
        .arg(t, veld.startsWith(u'+') ? veld.mid(1) : veld);
}

QString geenCoordinaatTekst(const QString &getypt, int maxGraden)
{
    if (const std::optional<QString> decimaal = decimaleGradenTekst(getypt, maxGraden))
        return *decimaal;
    return QStringLiteral("\"%1\" is geen coördinaat.\n\nTyp graden, minuten en seconden aaneen (DDMMSS.ss), "
                          "met hoogstens twee decimalen: +504024.00 is 50° 40' 24\"; een - is zuid of west.")
        .arg(getypt.trimmed());
}

} // namespace qor
