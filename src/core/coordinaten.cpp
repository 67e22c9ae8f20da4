#include "core/coordinaten.h"

#include "platform/values.h"

#include <QRegularExpression>

namespace qor {

QString coordinaatveld(const QString &cel)
{
    QString uit = values::Format(values::ValComma(cel), QStringLiteral("+000000.00;-000000.00"));
    uit.replace(QLatin1Char(','), QLatin1Char('.'));
    return uit;
}

bool geldigCoordinaatveld(const QString &veld, int maxGraden)
{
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
    return graden < maxGraden || veld.mid(3) == QStringLiteral("0000.00");
}

std::optional<QString> getypteCoordinaat(const QString &tekst, int maxGraden, bool alleDecimalen)
{
    static const QRegularExpression twee(QStringLiteral("^[+-]?\\d+([.,]\\d{0,2})?$"));
    static const QRegularExpression alle(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
    const QString t = tekst.trimmed();
    if (!t.isEmpty() && !(alleDecimalen ? alle : twee).match(t).hasMatch())
        return std::nullopt;
    const QString veld = coordinaatveld(t);
    if (!geldigCoordinaatveld(veld, maxGraden))
        return std::nullopt;
    return veld;
}

QString geenCoordinaatTekst(const QString &getypt)
{
    return QStringLiteral("\"%1\" is geen coördinaat.\n\nTyp graden, minuten en seconden aaneen (DDMMSS.ss), "
                          "met hoogstens twee decimalen: +504024.00 is 50° 40' 24\"; een - is zuid of west.")
        .arg(getypt.trimmed());
}

} // namespace qor
