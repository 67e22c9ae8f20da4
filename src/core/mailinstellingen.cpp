/*
 * Reads the mail settings from the settings file on each call and takes the password from a map of
 * session secrets, or else from the installed source. Secrets that are set or typed go through
 * that one in-memory map, keyed by entry name. The CA file and the address check stand apart from
 * it.
 */
#include "core/mailinstellingen.h"

#include "core/koppelingen.h"
#include "core/settings.h"
#include "platform/curlsupport.h"
#include "platform/values.h"

#include <QHash>
#include <QRegularExpression>

namespace qor {

namespace {

QString ftp(const QString &sleutel)
{
    return leesini(inipad(), QStringLiteral("FTP"), sleutel);
}

QHash<QString, QString> &sessiegeheimen()
{
    static QHash<QString, QString> geheimen;
    return geheimen;
}

} // namespace

void sessiegeheimZetten(const QString &sleutel, const QString &geheim)
{
    // An empty secret removes the entry, so a cancelled question also clears an earlier answer.
    if (geheim.isEmpty())
        sessiegeheimen().remove(sleutel);
    else
        sessiegeheimen().insert(sleutel, geheim);
}

QString sessiegeheim(const QString &sleutel)
{
    return sessiegeheimen().value(sleutel);
}

void sessiegeheimenWissen()
{
    sessiegeheimen().clear();
}

QString geheimVragen(const QString &sleutel, const QString &wat)
{
    const Geheimvrager &vrager = core::koppelingen().geheimvrager;
    if (!vrager)
        return {};
    const QString geheim = vrager(wat);
    sessiegeheimZetten(sleutel, geheim);
    return geheim;
}

Mailinstellingen leesMailinstellingen()
{
    Mailinstellingen m;
    m.account = ftp(QStringLiteral("Accountnaam")).trimmed();
    m.server = ftp(QStringLiteral("SMTPserver")).trimmed();
    m.poort = qint32(values::ValInt(ftp(QStringLiteral("SMTPpoort"))));
    m.authorisatie = values::CInt(values::Val(ftp(QStringLiteral("Authorisatie"))));
    m.afzender = ftp(QStringLiteral("Afzenderadres")).trimmed();
    m.ssl = values::CInt(values::Val(ftp(QStringLiteral("SSL"))));
    m.wachtwoord = sessiegeheim(QString::fromUtf16(kMailwachtwoordSleutel));
    // The source is asked only when the session holds no password.
    if (m.wachtwoord.isEmpty())
        if (const auto &bron = core::koppelingen().mailwachtwoordbron)
            m.wachtwoord = bron();
    return m;
}

QString caBestand()
{
    return ftp(QString::fromUtf16(kCaBestandSleutel)).trimmed();
}

void installeerCaBestand()
{
    // The path is looked up inside the callback, so a changed setting counts without installing
    // again.
    curlsupport::setExtraCaSource([] { return caBestand(); });
}

bool geldigMailadres(const QString &adres)
{
    static const QRegularExpression patroon(
        QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    return patroon.match(adres).hasMatch();
}

} // namespace qor
