/*
 * Lays out the address grid, gathers its ticked rows, derives the names of the files that belong
 * to an exchange file, and sends the mail. The sending is split in two: verzender() binds the mail
 * settings into a Verzender, and versturen() calls that function once per address and then for the
 * sender's copy. The result is an Uitkomst, whose alles(), mislukt() and gelukt() only read what
 * versturen() recorded. Apart from the mail itself, omgenummerdeKopie() is the one step here that
 * changes files on disk.
 */
#include "exchange/udpmailen.h"

#include "core/globals.h"
#include "core/settings.h"
#include "exchange/eigenbestanden.h"
#include "platform/clock.h"
#include "platform/foutmeldingen.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qor::udpmail {

QString adresboek()
{
    return paths::join(globals().programmapad, QStringLiteral("email-adressen.grd"));
}

void adresboekOpmaken(Grid &b)
{
    b.setCols(3);
    b.setRows(kAdresrijen);
    b.setFixedRows(1);
    b.setFixedCols(0);
    b.setTextMatrix(0, Naam, QStringLiteral("Naam"));
    b.setTextMatrix(0, Adres, QStringLiteral("E-Mail adres"));
    b.setTextMatrix(0, Versturen, QStringLiteral("Versturen naar"));
    for (int c = 0; c < 3; ++c)
        b.setColWidth(c, 2500);
    b.setColDataType(Versturen, ColType::Boolean);
    b.setColAlignment(Versturen, int(Qt::AlignCenter));
    // Only cells that have no check state yet are set, so ticks already in the grid survive when
    // it is laid out again.
    for (int r = 1; r < b.rows(); ++r)
        if (b.cellChecked(r, Versturen) == CellCheck::None)
            b.setCellChecked(r, Versturen, CellCheck::Unchecked);
    b.setEditable(true);
    b.setCurrent(1, 0);
}

bool isZezaridov(const QString &naam)
{
    return naam.trimmed().toUpper() == QLatin1String("ZEZARIDOV");
}

QString zezaridovadres()
{
    return leesini(inipad(), QStringLiteral("FTP"), QStringLiteral("Zezaridovadres")).trimmed();
}

QList<Adresregel> aangevinkt(const Grid &b)
{
    QList<Adresregel> regels;
    // Row 0 is the heading. The second limit stops at row 249 even when the grid has grown past
    // kAdresrijen. A ticked row is returned also when its name or address is empty.
    for (int r = 1; r < b.rows() && r < kAdresrijen; ++r)
        if (b.cellChecked(r, Versturen) == CellCheck::Checked)
            regels.append({r, b.textMatrix(r, Naam).trimmed(), b.textMatrix(r, Adres).trimmed()});
    return regels;
}

QString adressenlijst(const QList<Adresregel> &regels)
{
    QString t;
    for (const Adresregel &r : regels)
        t += QStringLiteral("  ") + r.adres + QStringLiteral("\r\n");
    return t;
}

namespace {

// "D" or "W", a three-character race code, four digits, ".UDP".
const QRegularExpression &korteNaam()
{
    static const QRegularExpression re(QStringLiteral("^[DW]([A-Z0-9]{3})([0-9]{4})\\.UDP$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

QString kostenbestand(const QString &udpbestand, const QString &map)
{
    const QRegularExpressionMatch m = korteNaam().match(QFileInfo(udpbestand).fileName());
    if (!m.hasMatch())
        return QString();
    // The station becomes the name and the race code the extension: "DN011234.UDP" gives
    // "KS1234.N01". The captured code keeps the case it had in the file name.
    return paths::join(map, QStringLiteral("KS") + m.captured(2) + QLatin1Char('.') + m.captured(1));
}

// Pads each number to at least four digits without a separator: 25, 100 and 3 give "002501000003"
// and the line end. Four is a minimum width, so a value above 9999 makes the line longer and
// shifts the fields after it.
QByteArray kostenregel(int duif, int lid, int manden)
{
    return QStringLiteral("%1%2%3\r\n")
        .arg(duif, 4, 10, QLatin1Char('0'))
        .arg(lid, 4, 10, QLatin1Char('0'))
        .arg(manden, 4, 10, QLatin1Char('0'))
        .toLatin1();
}

// A result with both `gemaakt` false and `fout` empty means that no copy was due: the name has no
// four characters before ".UDP", they are not a number, or the station is 5000 or lower. Example:
// "DN015123.UDP" has station 5123, less 5000 is 123, so the copy is named "DN010123.UDP" in the
// same folder.
Kopie omgenummerdeKopie(const QString &udpbestand)
{
    Kopie k;
    const QFileInfo fi(udpbestand);
    const QString naam = fi.fileName();
    const int punt = naam.toUpper().lastIndexOf(QLatin1String(".UDP"));
    if (punt < 4)
        return k;
    bool getal = false;
    const int station = naam.mid(punt - 4, 4).toInt(&getal);
    if (!getal || station <= 5000)
        return k;
    const QString nieuw = naam.left(punt - 4) + QStringLiteral("%1").arg(station - 5000, 4, 10, QLatin1Char('0'))
                          + naam.mid(punt);
    k.pad = fi.path() + QLatin1Char('/') + nieuw;
    // This must come before the removal below: a file that has to be kept is moved aside first,
    // and a failure here ends the work with the old file untouched.
    const eigenbestand::Vrijgemaakt vrij = eigenbestand::vrijmaken(k.pad, Clock::currentDateTime());
    if (!vrij.gelukt) {
        k.fout = vrij.fout;
        return k;
    }
    k.apart = vrij.apart;
    // QFile::copy does not overwrite, so whatever still has this name has to go before the copy is
    // made.
    QFile::remove(k.pad);
    QFile bron(udpbestand);
    if (!bron.copy(k.pad)) {
        k.fout = foutmelding::bestand(foutmelding::Bestandsactie::Schrijven, bron.error(), k.pad, bron.errorString()).tekst();
        return k;
    }
    // Unrecorded, the copy counts as received next time and is kept: safe.
    (void)eigenbestand::vastleggen(k.pad);
    k.gemaakt = true;
    return k;
}

QString zipnaam(const QString &bestand)
{
    const QFileInfo fi(bestand);
    // Only the last extension is replaced: "DN010123.UDP" gives "DN010123.ZIP", and "a.b.udp"
    // gives "a.b.ZIP".
    return fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".ZIP");
}

bool Uitkomst::alles() const
{
    if (!kopie.gelukt)
        return false;
    for (const Verzending &v : verzendingen)
        if (!v.gelukt)
            return false;
    // With no addresses at all the answer is false, even when the copy to the sender went out.
    return !verzendingen.isEmpty();
}

QStringList Uitkomst::mislukt() const
{
    QStringList m;
    for (const Verzending &v : verzendingen)
        if (!v.gelukt)
            m << v.adres;
    // The copy of an Uitkomst that was never filled has no address and is not listed as a failure.
    if (!kopie.gelukt && !kopie.adres.isEmpty())
        m << QStringLiteral("Kopie: ") + kopie.adres;
    return m;
}

QStringList Uitkomst::gelukt() const
{
    QStringList g;
    for (const Verzending &v : verzendingen)
        if (v.gelukt)
            g << v.adres;
    return g;
}

Verzender verzender(const Mailinstellingen &m)
{
    // The settings are captured by value, so the returned function stays usable after the caller's
    // `m` is gone.
    return [m](const QString &aan, const QString &onderwerp, const QString &tekst, const QString &bijlage) {
        return mailversturen(aan, m.afzender, onderwerp, tekst, m.server, m.poort, m.account, m.wachtwoord, bijlage,
                             m.authorisatie, m.ssl, QStringLiteral(" "), QStringLiteral(" "));
    };
}

Uitkomst versturen(const QStringList &adressen, const QString &afzender, const QString &onderwerp,
                   const QString &tekst, const QString &bijlage, const Verzender &verstuur)
{
    Uitkomst u;
    // After a failure of the server the other addresses are not tried: they
    // would fail the same way, each after its own wait.
    QString serverfout;
    for (const QString &adres : adressen) {
        if (!serverfout.isEmpty()) {
            u.verzendingen.append({adres, false, serverfout});
            continue;
        }
        const MailUitkomst m = verstuur(adres, onderwerp, tekst, bijlage);
        u.verzendingen.append({adres, m.gelukt, m.fout});
        // A failure that concerns one address leaves `serverfout` empty and the loop goes on. With
        // three addresses and a server failure at the second, the third and the copy get the same
        // error text without a call to `verstuur`.
        if (!m.gelukt && m.serverfout)
            serverfout = m.fout;
    }
    if (serverfout.isEmpty()) {
        const MailUitkomst k = verstuur(afzender, QStringLiteral("Kopie: ") + onderwerp, tekst, bijlage);
        u.kopie = {afzender, k.gelukt, k.fout};
    } else {
        u.kopie = {afzender, false, serverfout};
    }
    // The outcome is also left in the shared mailgelukt(), and each call overwrites the one
    // before.
    mailgelukt() = u.alles() ? 1 : 0;
    return u;
}

} // namespace qor::udpmail
