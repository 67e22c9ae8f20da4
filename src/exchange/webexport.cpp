/*
 * Downloads one UDP file over https and saves it under its exchange name. The small functions at
 * the top check and normalise what the user typed; they return an empty string, or false, for
 * input that does not fit. ophalen() then joins the parts: it checks the request and the key,
 * builds the address, fetches, checks the content and only then writes. At the first failure it
 * stops with a reason in `fout`, and `gelukt` and `pad` are set only once the file is stored.
 */
#include "exchange/webexport.h"

#include "core/settings.h"
#include "exchange/koppelingen.h"
#include "exchange/racefilereader.h"
#include "platform/paths.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

namespace qor::webexport {

namespace {

const TokenBron &bron()
{
    return exchange::koppelingen().webexporttoken;
}

} // namespace

bool geldigBestandtype(const QString &antwoord)
{
    // Capitals and small letters are both accepted, but blanks are not trimmed here: " D" is
    // refused.
    const QString a = antwoord.toUpper();
    return a == QLatin1String("D") || a == QLatin1String("W");
}

QString basketingcentrum(const QString &antwoord)
{
    const QString a = antwoord.trimmed();
    // At most nine digits, so that toInt() below cannot overflow.
    static const QRegularExpression cijfers(QStringLiteral("^[0-9]{1,9}$"));
    if (!cijfers.match(a).hasMatch())
        return QString();
    const int n = a.toInt();
    // Going through the number drops leading zeros: "0123" gives "123", while "99" and "2621" give
    // an empty string.
    return n >= 100 && n <= 2620 ? QString::number(n) : QString();
}

QString wedvluchtcode(const QString &antwoord)
{
    const QString code = antwoord.trimmed().toUpper();
    static const QRegularExpression vorm(QStringLiteral("^[A-Z0-9]{3}$"));
    return vorm.match(code).hasMatch() ? code : QString();
}

QString exportRacecode(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    // "N01" becomes "N-01", the form sent as raceCode; the file name keeps the code without the
    // hyphen.
    return c.left(1) + QLatin1Char('-') + c.mid(1, 2);
}

bool geldigToken(const QString &token)
{
    static const QRegularExpression vorm(QStringLiteral("^[a-z0-9]{24}$"));
    return vorm.match(token).hasMatch();
}

QUrl exportadres(const QString &host, const Verzoek &v, const QString &token)
{
    const QString h = host.trimmed();
    // A host, not an address: anything that would change the path or the
    // scheme makes no address.
    if (h.isEmpty() || h.contains(QRegularExpression(QStringLiteral("[/?#@\\s\\\\]"))))
        return QUrl();
    const QUrl url = http::bouwUrl(QStringLiteral("https://") + h + QStringLiteral("/paslive/export_UDP.php"),
                                   {{QStringLiteral("countryCode"), QStringLiteral("NL")},
                                    {QStringLiteral("raceCode"), exportRacecode(v.code)},
                                    {QStringLiteral("clubLicense"), v.npo},
                                    {QStringLiteral("appToken"), token},
                                    {QStringLiteral("fileType"), v.bestandtype}});
    // The scheme is checked again on the finished address, so a caller gets either an https
    // address or an empty one that isValid() refuses.
    return url.scheme() == QLatin1String("https") ? url : QUrl();
}

QString bestandsnaam(const Verzoek &v)
{
    // Type "d", code "N01" and number "123" give "DN010123.UDP". Only the type is put in capitals
    // here; the code is used as it comes.
    return v.bestandtype.toUpper() + v.code + v.npo.rightJustified(4, QLatin1Char('0')) + QStringLiteral(".UDP");
}

QString host()
{
    return leesini(inipad(), QString::fromLatin1(kSectie), QString::fromLatin1(kHostSleutel)).trimmed();
}

bool heeftTokenBron()
{
    return bool(bron());
}

QString token()
{
    // The source is optional and is tested before it is called. Without one, or when it yields
    // only blanks, the default key is used.
    const QString t = bron() ? bron()().trimmed() : QString();
    return t.isEmpty() ? QString::fromLatin1(kStandaardToken) : t;
}

http::Opties &opties()
{
    // One object for the whole program: what a caller changes through the reference holds for
    // every later download.
    static http::Opties o;
    return o;
}

Uitkomst ophalen(const Verzoek &v, const QString &map)
{
    Uitkomst u;
    if (!geldigBestandtype(v.bestandtype) || v.npo.isEmpty() || v.code.isEmpty()) {
        u.fout = QStringLiteral("onvolledige aanvraag");
        return u;
    }
    const QString t = token();
    // Checked before the address is built, so a malformed key leads to no request at all.
    if (!geldigToken(t)) {
        u.fout = QStringLiteral("de applicatiesleutel van de web-export is ongeldig");
        return u;
    }
    const QUrl url = exportadres(host(), v, t);
    if (!url.isValid()) {
        u.fout = QStringLiteral("er is geen geldig adres van de web-export ingesteld ([%1] \"%2\")")
                     .arg(QString::fromLatin1(kSectie), QString::fromLatin1(kHostSleutel));
        return u;
    }
    const http::Antwoord a = http::get(url, opties());
    if (!a.verbonden) {
        u.fout = a.fout;
        return u;
    }
    // Being connected is not enough: a server that answers with an error status ends here, and its
    // body is not looked at.
    if (!a.gelukt()) {
        u.fout = QStringLiteral("HTTP-status %1").arg(a.status);
        return u;
    }
    const racefile::Bestandscontrole controle = racefile::controleerBestand(a.inhoud);
    // An empty answer is refused even when the check itself reports no error; the message then
    // carries no further reason.
    if (a.inhoud.isEmpty() || !controle.fout.isEmpty()) {
        u.fout = QStringLiteral("het antwoord is geen geldig UDP-bestand")
                 + (controle.fout.isEmpty() ? QString() : QStringLiteral(": ") + controle.fout);
        return u;
    }
    const QString naam = bestandsnaam(v);
    if (!paths::isSafeFileNamePart(naam) || !QDir().mkpath(map)) {
        u.fout = QStringLiteral("de map %1 kon niet worden gemaakt").arg(QDir::toNativeSeparators(map));
        return u;
    }
    const QString pad = QDir(map).filePath(naam);
    // An existing file of this name is replaced only by a successful commit(); when writing fails
    // the old one stays.
    QSaveFile f(pad);
    if (!f.open(QIODevice::WriteOnly) || f.write(a.inhoud) != a.inhoud.size() || !f.commit()) {
        u.fout = QStringLiteral("%1 kon niet worden opgeslagen").arg(QDir::toNativeSeparators(pad));
        return u;
    }
    u.gelukt = true;
    u.pad = pad;
    return u;
}

} // namespace qor::webexport
