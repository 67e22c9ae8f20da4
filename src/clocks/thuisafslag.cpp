/*
 * Builds the web addresses for the Tipes, Benzing and Unikon services and turns their answers into
 * a race file or a set of clock lines. A caller builds an address, fetches it elsewhere and hands
 * the answer to the matching converter; no request is sent from here. Tipes and Benzing give a
 * Racebestand with either bytes or a Dutch message in `fout`, Unikon a UnikonRace whose `gevonden`
 * tells whether the race was there. The changeable state kept between calls is the download folder
 * override and the shared request options.
 */
#include "clocks/thuisafslag.h"

#include "exchange/racefilereader.h"
#include "exchange/udpline.h"
#include "platform/http.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace qor::clocks::thuisafslag {

namespace {

// Holds the folder given to setDownloadmap. An empty string means that none was given, and
// downloadmap then falls back on the standard folders.
QString &downloadmapOverride()
{
    static QString map;
    return map;
}

// Strips every trailing slash after trimming, so callers can append a path that begins with one
// without doubling it.
QString zonderSlash(const QString &basis)
{
    QString b = basis.trimmed();
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    return b;
}

// Lower-cases the whole encoded address, query values included; an invalid address comes back as
// an empty one.
QUrl kleineLetters(const QUrl &url)
{
    return url.isValid() ? QUrl(url.toString(QUrl::FullyEncoded).toLower(), QUrl::StrictMode) : QUrl();
}

// The constant of the Benzing member token. The service decodes the token
// with the same value; it is the program's own choice.
constexpr ushort kBenzingConstante = 0x5A;

// Takes the line's kind from its first character. An empty line or one that starts with a letter
// counts as 0, the same as a line starting with '0'.
int soort(const QByteArray &regel)
{
    const char c = regel.isEmpty() ? 0 : regel.at(0);
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

bool begintMet(const QByteArray &regel, const char *begin)
{
    return regel.startsWith(begin);
}

// The lines whose last 8 characters are a check code the reader verifies.
bool verzegeld(const QByteArray &regel)
{
    return !begintMet(regel, udp::kFamilieLadies) && !begintMet(regel, udp::kFamilieControle);
}

// Overwrites the code at the end of the line with one computed over all bytes before it, so it
// must run after the last change to the line. A line shorter than the code is left as it is.
void verzegel(QByteArray &regel)
{
    if (regel.size() < udp::kControlecodeLengte)
        return;
    const qsizetype data = regel.size() - udp::kControlecodeLengte;
    regel = regel.left(data) + udp::crc32hex(regel.left(data)).toLatin1();
}

QByteArray samenvoegen(const QList<QByteArray> &regels)
{
    QByteArray uit;
    for (const QByteArray &r : regels)
        uit += r + "\r\n";
    return uit;
}

} // namespace

http::Opties &dienstopties()
{
    static http::Opties opties;
    return opties;
}

QString downloadmap()
{
    if (!downloadmapOverride().isEmpty())
        return downloadmapOverride();
    const QString map = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return map.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation) : map;
}

// Setting an empty folder brings the standard one back.
void setDownloadmap(const QString &map)
{
    downloadmapOverride() = map;
}

bool geldigLidnummer(const QString &lidnr)
{
    static const QRegularExpression acht(QStringLiteral("^\\d{8}$"));
    return acht.match(lidnr).hasMatch();
}

// Blanks around the code are ignored: " A05 " and "A5" pass, "A123" and "AB1" do not.
bool geldigeVluchtcode(const QString &wedvluchtcode)
{
    static const QRegularExpression code(QStringLiteral("^[A-Za-z]\\d{1,2}$"));
    return code.match(wedvluchtcode.trimmed()).hasMatch();
}

int tipesVluchtnummer(const QString &wedvluchtcode)
{
    return wedvluchtcode.trimmed().mid(1).toInt();
}

// Race "A05" of member 12345678 with ".PDF" gives "a05-12345678.pdf". The code keeps its zero
// here, while the race folder in tipesAdres is the bare number 5.
QString tipesBestandsnaam(const QString &wedvluchtcode, const QString &lidnr, const QString &extensie)
{
    return (wedvluchtcode.trimmed() + QLatin1Char('-') + lidnr + extensie).toLower();
}

QUrl tipesAdres(const QString &basis, int jaar, const QString &wedvluchtcode, const QString &lidnr,
                const QString &extensie)
{
    // Both values go into the path as they are, so they are checked before anything is built from
    // them.
    if (!geldigLidnummer(lidnr) || !geldigeVluchtcode(wedvluchtcode))
        return {};
    QString b = zonderSlash(basis);
    if (extensie.compare(QLatin1String(".pdf"), Qt::CaseInsensitive) == 0 && b.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        b = QStringLiteral("http://") + b.mid(8);
    const QUrl url(b + QStringLiteral("/nl/") + QString::number(jaar) + QLatin1Char('/')
                       + QString::number(tipesVluchtnummer(wedvluchtcode)) + QLatin1Char('/')
                       + tipesBestandsnaam(wedvluchtcode, lidnr, extensie),
                   QUrl::StrictMode);
    return http::isHttpUrl(url) ? kleineLetters(url) : QUrl();
}

Racebestand tipesOmzetten(const QByteArray &antwoord, const QString &centrum)
{
    Racebestand uit;
    // The file ends with its trailer; what a page holds after it is not
    // part of it. A lone line feed ends a line as well.
    QByteArray bestand;
    for (const QByteArray &r : udp::udpregels(antwoord)) {
        bestand += r + "\r\n";
        if (soort(r) == 9)
            break;
    }
    // The check has to come before the first change: once a line is sealed again its code fits
    // whatever it holds, and damage from the transfer could no longer be seen.
    const racefile::Bestandscontrole c = racefile::controleerBestand(bestand);
    if (!c.fout.isEmpty()) {
        uit.fout = QStringLiteral("Het bestand van de dienst is niet goed: ") + c.fout;
        return uit;
    }
    for (qsizetype i = 0; i < c.regels.size(); ++i)
        if (!c.regels.at(i).isEmpty() && !c.goed.at(i)) {
            uit.fout = QStringLiteral("Het bestand van de dienst is niet goed: regel ") + QString::number(i + 1)
                       + QStringLiteral(" is beschadigd.");
            return uit;
        }
    // Exactly four characters, padded or cut on the right: "12" becomes "0012" and "12345" becomes
    // "1234". A fixed width keeps all later columns in place.
    const QByteArray ver = centrum.trimmed().rightJustified(4, QLatin1Char('0'), true).toLatin1();
    QList<QByteArray> regels;
    bool slot = false;
    for (QByteArray r : c.regels) {
        if (r.isEmpty())
            continue;
        const int k = soort(r);
        if (k == 0) {
            // The race header: the reader needs it to know the race.
            if (begintMet(r, udp::kFamilieLosplaats))
                regels << r;
            continue;
        }
        // Index 3 is position 4 of the line. The centre goes in first and the seal after it,
        // because the check code covers these characters too.
        if (r.size() >= 7)
            r.replace(3, 4, ver);
        if (verzegeld(r))
            verzegel(r);
        regels << r;
        if (k == 9) {
            slot = true;
            break;
        }
    }
    if (!slot) {
        uit.fout = QStringLiteral("Het bestand van de dienst heeft geen slotregel.");
        return uit;
    }
    // The trailer counts the lines and sums each family's bytes; both
    // changed with the centre.
    QByteArray &s = regels.last();
    // The trailer needs 9 + 15 * 6 = 99 bytes to hold the line count and six sums. The count
    // includes the header and the trailer itself, so 120 lines give "000120"; it overwrites the
    // centre just put there.
    if (s.size() >= 9 + 15 * 6) {
        s.replace(3, 6, QByteArray::number(regels.size()).rightJustified(6, '0'));
        const QList<QByteArray> families{udp::kFamilieLosplaats, udp::kFamilieLid, udp::kFamiliePoule,
                                         udp::kFamilieKlok, udp::kFamilieDuif, udp::kFamilieDuif};
        // The sums stand at offsets 9, 24, 39, 54, 69 and 84. The last two are both over the
        // kFamilieDuif lines and differ in the final argument, 0 or 35.
        for (int i = 0; i < 6; ++i)
            s.replace(9 + 15 * i, 15, udp::kontrolegetal(regels, families.at(i), i == 5 ? 35 : 0).toLatin1());
        verzegel(s);
    }
    uit.bytes = samenvoegen(regels);
    return uit;
}

// For member 12345678 the last digit '8' (0x38) comes first as 62, then '7' as 6D, and the '1'
// ends the token as 6B. Each character takes two digits, so eight give sixteen.
QString benzingToken(const QString &lidnr)
{
    QString token;
    for (qsizetype i = lidnr.size() - 1; i >= 0; --i)
        token += QString::number(lidnr.at(i).unicode() ^ kBenzingConstante, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return token;
}

// A release on 15 June asks for 5 June to 20 June. The result does not go through kleineLetters,
// unlike the Unikon addresses.
QUrl benzingAdres(const QString &basis, const QString &sleutel, const QString &token, const QDate &losdag)
{
    const QString iso = QStringLiteral("yyyy-MM-dd");
    return http::bouwUrl(zonderSlash(basis) + QStringLiteral("/api/calculators/v3/"),
                         {{QStringLiteral("api_key"), sleutel},
                          {QStringLiteral("country"), QStringLiteral("nl")},
                          {QStringLiteral("token"), token},
                          {QStringLiteral("format"), QStringLiteral("udp")},
                          {QStringLiteral("date_from"), losdag.addDays(-10).toString(iso)},
                          {QStringLiteral("date_to"), losdag.addDays(5).toString(iso)},
                          {QStringLiteral("client"), QStringLiteral("QOR2000")}});
}

Racebestand benzingOmzetten(const QByteArray &antwoord, const QString &wedvluchtcode, const QString &lidnr)
{
    Racebestand uit;
    // Race "a05" of member 12345678 is looked for as "WA0512345678"; both sides are upper-cased
    // for the comparison only.
    const QByteArray zoek = ("W" + wedvluchtcode.trimmed() + lidnr).toLatin1().toUpper();
    QByteArray gevonden;
    // There is no break, so a later matching line replaces an earlier one.
    for (const QByteArray &r : udp::udpregels(antwoord))
        if (r.toUpper().contains(zoek))
            gevonden = r;
    if (gevonden.isEmpty()) {
        uit.fout = QStringLiteral("Geen gegevens van wedvlucht: ") + wedvluchtcode.trimmed() + QStringLiteral(" gevonden.");
        return uit;
    }
    // The answer carries the file's line breaks escaped ("\n"); the letters
    // stay as sent, since every line's check code is over them.
    static const QRegularExpression breuk(QStringLiteral("\\\\n"), QRegularExpression::CaseInsensitiveOption);
    const QStringList delen = QString::fromLatin1(gevonden).split(breuk);
    QList<QByteArray> regels;
    for (qsizetype i = 0; i < delen.size(); ++i) {
        // Only the first piece has two leading characters to drop; the others begin right after an
        // escaped break. Empty pieces are left out.
        const QString deel = i == 0 ? delen.at(i).mid(2) : delen.at(i);
        if (!deel.isEmpty())
            regels << deel.toLatin1();
    }
    uit.bytes = samenvoegen(regels);
    return uit;
}

// Member 12345678 becomes "0123405678".
QString unikonLiefhebber(const QString &lidnr)
{
    return QLatin1Char('0') + lidnr.left(4) + QLatin1Char('0') + lidnr.right(4);
}

QUrl unikonRaceAdres(const QString &basis, const QDate &losdag, const QString &liefhebber, const QString &sleutel)
{
    const QString iso = QStringLiteral("yyyy-MM-dd");
    return kleineLetters(http::bouwUrl(zonderSlash(basis) + QStringLiteral("/api/race"),
                                       {{QStringLiteral("from"), losdag.addDays(-4).toString(iso)},
                                        {QStringLiteral("to"), losdag.addDays(5).toString(iso)},
                                        {QStringLiteral("fancier"), liefhebber},
                                        {QStringLiteral("key"), sleutel}}));
}

QUrl unikonPdfAdres(const QString &basis, const QString &raceId, const QString &sleutel)
{
    static const QRegularExpression id(QStringLiteral("^[0-9A-Za-z]{24}$"));
    // The id becomes part of the path, so anything but 24 letters and digits gives an empty
    // address.
    if (!id.match(raceId).hasMatch())
        return {};
    return kleineLetters(http::bouwUrl(zonderSlash(basis) + QStringLiteral("/api/race/") + raceId
                                           + QStringLiteral("/pdf"),
                                       {{QStringLiteral("key"), sleutel}}));
}

UnikonRace unikonRace(const QByteArray &json, const QString &wedvluchtcode)
{
    UnikonRace race;
    // The blank at the end keeps race "A1" from matching a line of race "A12".
    const QString zoek = wedvluchtcode.trimmed().toUpper() + QLatin1Char(' ');
    for (const QByteArray &b : udp::udpregels(json)) {
        QString regel = QString::fromUtf8(b);
        // The id is read before the line is upper-cased. It may stand on an earlier line than the
        // race code, so the latest one seen is kept; it belongs to the asked race only when
        // `gevonden` is true.
        const qsizetype id = regel.indexOf(QLatin1String("\"id\""));
        if (id >= 0)
            race.id = regel.mid(id + 6, 24);
        regel = regel.toUpper();
        if (!regel.contains(zoek))
            continue;
        // The clock's lines, their breaks escaped and upper-cased ("\R\N").
        const QStringList delen = regel.split(QStringLiteral("\\R\\"));
        race.gevonden = true;
        race.kop = delen.value(0).mid(2);
        // Pieces 1 to 17 are passed over. Each piece after the first still starts with the "N" of
        // its break, which mid(1) removes.
        for (qsizetype i = 18; i < delen.size(); ++i)
            race.duiven << delen.at(i).mid(1);
        // The first line that matches decides, unlike benzingOmzetten.
        break;
    }
    return race;
}

} // namespace qor::clocks::thuisafslag
