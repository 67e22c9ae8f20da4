/*
 * Checks the bytes of a clock record field by field and words the refusal. A decoder chains the
 * checks of one Vormcontrole; the field checks read through `deel`, and `weiger` keeps the first
 * failure, after which the rest change nothing. The object refers to the caller's bytes without a
 * copy, so these must outlive it. Times go through `klokmoment`, whose invalid result `moment` can
 * turn into a reason.
 */
#include "clocks/klokrecords.h"

#include <algorithm>
#include <cctype>

namespace qor::clocks {

namespace {

bool allesBlank(const QByteArray &t)
{
    for (char c : t)
        if (c != ' ')
            return false;
    return true;
}

} // namespace

QByteArray Vormcontrole::deel(int van, int tot) const
{
    QByteArray uit = m_r.mid(van - 1, tot - van + 1);
    uit.append(QByteArray(std::max<qsizetype>(0, tot - van + 1 - uit.size()), ' '));
    return uit;
}

// An empty m_reden means accepted, so a reason must never be an empty text.
Vormcontrole &Vormcontrole::weiger(const QString &reden)
{
    if (m_reden.isEmpty())
        m_reden = reden;
    return *this;
}

Vormcontrole &Vormcontrole::lengte(int n)
{
    if (ok() && m_r.size() != n)
        weiger(QStringLiteral("%1 tekens in plaats van %2").arg(m_r.size()).arg(n));
    return *this;
}

Vormcontrole &Vormcontrole::minstens(int n)
{
    if (ok() && m_r.size() < n)
        weiger(QStringLiteral("%1 tekens, minder dan %2").arg(m_r.size()).arg(n));
    return *this;
}

Vormcontrole &Vormcontrole::cijfers(int van, int tot, const char *veld)
{
    if (!ok())
        return *this;
    for (char c : deel(van, tot))
        if (c < '0' || c > '9')
            return weiger(QStringLiteral("%1 (tekens %2-%3) is geen getal").arg(QLatin1String(veld)).arg(van).arg(tot));
    return *this;
}

Vormcontrole &Vormcontrole::cijfersOfLeeg(int van, int tot, const char *veld)
{
    if (ok() && allesBlank(deel(van, tot)))
        return *this;
    return cijfers(van, tot, veld);
}

Vormcontrole &Vormcontrole::hexOfLeeg(int van, int tot, const char *veld)
{
    const QByteArray t = deel(van, tot);
    if (!ok() || allesBlank(t))
        return *this;
    for (char c : t)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return weiger(QStringLiteral("%1 (tekens %2-%3) is geen chipcode").arg(QLatin1String(veld)).arg(van).arg(tot));
    return *this;
}

Vormcontrole &Vormcontrole::letters(int van, int tot, const char *veld)
{
    if (!ok())
        return *this;
    for (char c : deel(van, tot))
        if (c != ' ' && !std::isalpha(static_cast<unsigned char>(c)))
            return weiger(QStringLiteral("%1 (tekens %2-%3) zijn geen letters").arg(QLatin1String(veld)).arg(van).arg(tot));
    return *this;
}

Vormcontrole &Vormcontrole::een(int positie, const char *toegestaan, const char *veld)
{
    // A record too short for `positie` gives a blank here, which passes only when `toegestaan`
    // holds one.
    if (ok() && !QByteArray(toegestaan).contains(deel(positie, positie).at(0)))
        weiger(QStringLiteral("%1 (teken %2) is onbekend").arg(QLatin1String(veld)).arg(positie));
    return *this;
}

Vormcontrole &Vormcontrole::eis(bool goed, const QString &reden)
{
    if (ok() && !goed)
        weiger(reden);
    return *this;
}

Vormcontrole &Vormcontrole::moment(const QDateTime &m, const char *veld, bool gegeven)
{
    if (ok() && gegeven && !m.isValid())
        weiger(QStringLiteral("%1 is geen bestaand tijdstip").arg(QLatin1String(veld)));
    return *this;
}

QDateTime klokmoment(const QByteArray &t, int jaar, const char *volgorde)
{
    if (t.size() < 10)
        return {};
    int dag = 0, maand = 0, uur = 0, minuut = 0, seconde = 0;
    // With "dMhms", "0506143015" gives day 5, month 6 and 14:30:15. A part that `volgorde` leaves
    // out stays 0, which no date accepts for day or month.
    for (int i = 0; i < 5 && volgorde[i]; ++i) {
        const QByteArray paar = t.mid(2 * i, 2);
        if (paar.size() != 2 || !std::isdigit(static_cast<unsigned char>(paar.at(0)))
            || !std::isdigit(static_cast<unsigned char>(paar.at(1))))
            return {};
        const int w = paar.toInt();
        switch (volgorde[i]) {
        case 'd': dag = w; break;
        case 'M': maand = w; break;
        case 'h': uur = w; break;
        case 'm': minuut = w; break;
        case 's': seconde = w; break;
        default: return {};
        }
    }
    const QDate d(jaar, maand, dag);
    const QTime u(uur, minuut, seconde);
    if (!d.isValid() || !u.isValid())
        return {};
    return QDateTime(d, u);
}

void inkorftijdBinnenWedvlucht(Vormcontrole &v, const QDateTime &inkorf, const QDateTime &losdatum)
{
    if (!losdatum.isValid() || !inkorf.isValid())
        return;
    // daysTo counts changes of date, not spans of 24 hours: from 1 May 23:00 to 11 May 01:00 is 10
    // and passes, to 12 May is 11 and is refused.
    v.eis(inkorf <= losdatum, QStringLiteral("ingekorfd na de lossing"))
        .eis(inkorf.daysTo(losdatum) <= basketingMaxDagen,
             QStringLiteral("ingekorfd meer dan %1 dagen voor de lossing").arg(basketingMaxDagen));
}

QString antwoordGeweigerd(const QString &antwoord, const QString &reden)
{
    return QStringLiteral("Het antwoord van de klok op %1 is niet goed overgekomen: %2.\r\n"
                          "Er is niets opgeslagen; lees de klok opnieuw in.")
        .arg(antwoord, reden);
}

} // namespace qor::clocks
