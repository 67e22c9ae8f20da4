/*
 * Turns one row of the pigeon table into a web request and sends it: verstuur() has verzoekadres()
 * build the address from the pairs that parameters() makes. It checks neither the key's form nor
 * the vaccination date; geldigeSleutel() and entdatumGeldig() are there for the caller to ask
 * first.
 */
#include "members/zezaridov.h"

#include "core/settings.h"
#include "members/koppelingen.h"
#include "platform/values.h"

#include <QRegularExpression>

namespace qor::zezaridov {

bool geldigeSleutel(const QString &sleutel)
{
    static const QRegularExpression vorm(QStringLiteral("^[A-Z0-9]{18}$"));
    return vorm.match(sleutel).hasMatch();
}

QString ringnr(const Duif &d)
{
    return d.land.trimmed() + QLatin1Char('-') + d.jaar.trimmed() + QLatin1Char('-') + d.ring.trimmed();
}

bool entdatumGeldig(const QString &datum, const QDate &vandaag)
{
    // A date 399 days back passes and one 400 days back fails; for a future date daysTo is
    // negative, so it passes.
    const QDate d = values::parseDate(datum.trimmed());
    return d.isValid() && d.daysTo(vandaag) < 400;
}

QList<QPair<QString, QString>> parameters(const Duif &d, const QString &sleutel)
{
    const QDate datum = values::parseDate(d.datum.trimmed());
    const QString geslacht = d.geslacht.trimmed().isEmpty() ? QStringLiteral("M") : d.geslacht;
    // An invalid date keeps its place in the list with an empty value.
    return {{QStringLiteral("apikey"), sleutel},
            {QStringLiteral("lidnr"), d.lid.trimmed()},
            {QStringLiteral("ringnr"), ringnr(d)},
            {QStringLiteral("entdatum"), datum.isValid() ? values::Format(datum, QStringLiteral("yyyy-mm-dd")) : QString()},
            {QStringLiteral("chipcode"), d.chip.trimmed()},
            {QStringLiteral("geslacht"), geslacht}};
}

QUrl verzoekadres(const QString &adres, const Duif &d, const QString &sleutel)
{
    return http::bouwUrl(adres, parameters(d, sleutel));
}

QString interfaceadres()
{
    return leesini(inipad(), QString::fromLatin1(kSectie), QString::fromLatin1(kAdresSleutel)).trimmed();
}

bool heeftSleutelBron()
{
    return bool(members::koppelingen().zezaridovSleutel);
}

QString toegangssleutel()
{
    const auto &bron = members::koppelingen().zezaridovSleutel;
    // An unset std::function must not be called, as that throws; a key of spaces counts as none.
    const QString k = bron ? bron().trimmed() : QString();
    return k.isEmpty() ? QString::fromLatin1(kStandaardSleutel) : k;
}

http::Opties &verzendopties()
{
    // One object for the whole run, changed in place through the reference; verstuur() uses it
    // when the caller passes it on.
    static http::Opties o;
    return o;
}

http::Antwoord verstuur(const QString &adres, const Duif &d, const QString &sleutel, const http::Opties &opties)
{
    return http::get(verzoekadres(adres, d, sleutel), opties);
}

} // namespace qor::zezaridov
