#include "exchange/ftpinstellingen.h"

#include "core/globals.h"
#include "core/mailinstellingen.h"
#include "core/password.h"
#include "core/settings.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qor::ftp {

namespace {

const QString kSectie = QStringLiteral("FTP");
// The server shown while none is set.
const QString kStandaardServer = QStringLiteral("smtp.kpnmail.nl");
// The access code as delivered; an installation may keep its own as a hash.
const QString kStandaardToegangscode = QStringLiteral("KWZ!&*+");

QString lees(const QString &sleutel)
{
    return leesini(inipad(), kSectie, sleutel);
}

bool vinkje(const QString &waarde)
{
    return waarde.trimmed() == QLatin1String("1") || waarde.trimmed() == QLatin1String("-1");
}

QString vinkjetekst(bool aan)
{
    return aan ? QStringLiteral(" 1") : QStringLiteral(" 0");
}

// A password from the keyring; an older settings file may still hold it in
// the clear, and then that is the password until the settings are written.
QString paswoord(const Geheimen &g, const char16_t *entry, const QString &sleutel)
{
    const QString oud = lees(sleutel);
    if (!oud.isEmpty())
        return oud;
    return g.lees ? g.lees(QString::fromUtf16(entry)) : QString();
}

bool isGetypt(const QString &wachtwoord)
{
    return !wachtwoord.trimmed().isEmpty() && wachtwoord != QString::fromUtf16(kVerborgen);
}

} // namespace

Instellingen leesFtpInstellingen(const Geheimen &g)
{
    Instellingen s;
    s.url = lees(QStringLiteral("URL"));
    s.inlognaam = lees(QStringLiteral("Inlognaam"));
    s.ftpPaswoord = paswoord(g, kFtppaswoordSleutel, QStringLiteral("FTPPaswoord"));
    s.poort = lees(QStringLiteral("Poort"));
    s.map = lees(QStringLiteral("Map"));
    s.uploaden = vinkje(lees(QStringLiteral("Uploaden")));
    s.onbeveiligdFtp = vinkje(lees(QStringLiteral("FTPonbeveiligd")));
    s.sftpVingerafdruk = lees(QStringLiteral("SFTPvingerafdruk")).trimmed();
    s.sftpSleutelbestand = lees(QStringLiteral("SFTPsleutelbestand")).trimmed();
    s.pop3server = lees(QStringLiteral("pop3server"));
    s.pop3poort = lees(QStringLiteral("Pop3poort"));
    if (s.pop3poort.size() < 2)
        s.pop3poort = QStringLiteral("110");
    s.afzender = lees(QStringLiteral("Afzenderadres"));
    s.mailsLezen = vinkje(lees(QStringLiteral("Mails-lezen")));
    s.account = lees(QStringLiteral("Accountnaam"));
    s.mailPaswoord = paswoord(g, kMailpaswoordSleutel, QStringLiteral("Mailpaswoord"));
    s.smtpServer = lees(QStringLiteral("SMTPserver"));
    if (s.smtpServer.isEmpty())
        s.smtpServer = kStandaardServer;
    s.smtpPoort = lees(QStringLiteral("SMTPpoort"));
    if (s.smtpPoort.size() < 2)
        s.smtpPoort = QStringLiteral("25");
    s.authorisatie = vinkje(lees(QStringLiteral("Authorisatie")));
    s.ssl = vinkje(lees(QStringLiteral("SSL")));
    s.caBestand = lees(QString::fromUtf16(kCaBestandSleutel)).trimmed();
    return s;
}

bool schrijfFtpInstellingen(const Instellingen &s, bool mailPaswoordGewijzigd, bool ftpPaswoordGewijzigd,
                            const Geheimen &g, QString *fout)
{
    const auto geheim = [&](const char16_t *entry, const QString &waarde) {
        if (g.schrijf && g.schrijf(QString::fromUtf16(entry), waarde))
            return true;
        if (fout)
            *fout = QStringLiteral("Het wachtwoord kon niet in de sleutelbos van het bureaublad worden bewaard.");
        return false;
    };
    // A password still in the clear in the file moves to the keyring, so that
    // wiping it from the file loses nothing.
    const bool ftpOud = !lees(QStringLiteral("FTPPaswoord")).isEmpty();
    const bool mailOud = !lees(QStringLiteral("Mailpaswoord")).isEmpty();
    if ((ftpPaswoordGewijzigd || ftpOud) && !geheim(kFtppaswoordSleutel, s.ftpPaswoord))
        return false;
    if ((mailPaswoordGewijzigd || mailOud) && !geheim(kMailpaswoordSleutel, s.mailPaswoord.trimmed()))
        return false;

    const QList<std::pair<QString, QString>> sleutels = {
        {QStringLiteral("URL"), s.url},
        {QStringLiteral("Inlognaam"), s.inlognaam},
        {QStringLiteral("FTPPaswoord"), QString()},
        {QStringLiteral("Poort"), s.poort},
        {QStringLiteral("Map"), s.map},
        {QStringLiteral("Uploaden"), vinkjetekst(s.uploaden)},
        {QStringLiteral("Accountnaam"), s.account},
        {QStringLiteral("Mailpaswoord"), QString()},
        {QStringLiteral("Pop3server"), s.pop3server},
        {QStringLiteral("SMTPserver"), s.smtpServer},
        {QStringLiteral("Afzenderadres"), s.afzender},
        {QStringLiteral("Pop3poort"), s.pop3poort},
        {QStringLiteral("SMTPpoort"), s.smtpPoort},
        {QStringLiteral("Authorisatie"), vinkjetekst(s.authorisatie)},
        {QStringLiteral("SSL"), vinkjetekst(s.ssl)},
        {QStringLiteral("Mails-lezen"), vinkjetekst(s.mailsLezen)},
        {QStringLiteral("FTPonbeveiligd"), vinkjetekst(s.onbeveiligdFtp)},
        {QStringLiteral("SFTPvingerafdruk"), s.sftpVingerafdruk.trimmed()},
        {QStringLiteral("SFTPsleutelbestand"), s.sftpSleutelbestand.trimmed()},
        {QString::fromUtf16(kCaBestandSleutel), s.caBestand.trimmed()},
    };
    for (const auto &[sleutel, waarde] : sleutels) {
        // The password keys are only wiped where a clear password stood.
        if ((sleutel == QLatin1String("FTPPaswoord") && !ftpOud)
            || (sleutel == QLatin1String("Mailpaswoord") && !mailOud))
            continue;
        if (!schrijfini(inipad(), kSectie, sleutel, waarde)) {
            if (fout)
                *fout = QStringLiteral("De instelling \"%1\" kon niet in %2 worden geschreven.")
                            .arg(sleutel, QDir::toNativeSeparators(inipad()));
            return false;
        }
    }
    return true;
}

QString caBestandFout(const QString &pad)
{
    const QString p = pad.trimmed();
    if (p.isEmpty())
        return QString();
    QFile f(p);
    if (!QFileInfo(p).isFile() || !f.open(QIODevice::ReadOnly))
        return QStringLiteral("Het CA-bestand %1 bestaat niet of kan niet gelezen worden.")
            .arg(QDir::toNativeSeparators(p));
    if (!f.read(1024 * 1024).contains("-----BEGIN CERTIFICATE-----"))
        return QStringLiteral("Het CA-bestand %1 bevat geen certificaat (PEM).").arg(QDir::toNativeSeparators(p));
    return QString();
}

bool toegangscodeKlopt(const QString &getypt)
{
    const QString bewaard = lees(QStringLiteral("Toegangscode")).trimmed();
    if (bewaard.isEmpty())
        return getypt == kStandaardToegangscode;
    return ishash(bewaard) && paswoordklopt(getypt, bewaard);
}

QString providerbestand()
{
    return paths::join(globals().programmapad, QStringLiteral("SMTP-servers.grd"));
}

void providertabelOpmaken(Grid &t)
{
    t.setCols(8);
    t.setRows(std::max(t.rows(), 2));
    t.setFixedRows(1);
    t.setFixedCols(0);
    const QStringList koppen = {QStringLiteral("Keuze"),        QStringLiteral("Provider"),
                                QStringLiteral("SMTP-server"),  QStringLiteral("Accountnaam"),
                                QStringLiteral("Wachtwoord"),   QStringLiteral("SMTP-Poort"),
                                QStringLiteral("Authorisatie vereist"), QStringLiteral("SSL vereist")};
    const int breedtes[] = {1000, 2500, 2500, 2500, 2500, 1000, 1500, 1000};
    for (int c = 0; c < 8; ++c) {
        t.setTextMatrix(0, c, koppen.at(c));
        t.setColWidth(c, breedtes[c]);
    }
    for (int c : {int(provider::Keuze), int(provider::Authorisatie), int(provider::Ssl)}) {
        t.setColDataType(c, ColType::Boolean);
        t.setColAlignment(c, int(Qt::AlignCenter));
        for (int r = 1; r < t.rows(); ++r)
            if (t.cellChecked(r, c) == CellCheck::None)
                t.setCellChecked(r, c, CellCheck::Unchecked);
    }
    t.setColAlignment(provider::Poort, int(Qt::AlignCenter));
    t.setEditable(true);
    t.setCurrent(1, 0);
    t.sort(provider::Keuze, SortOrder::Ascending);
}

bool providerBewerkt(Grid &t, int rij, int kolom, Instellingen &s)
{
    if (rij < t.fixedRows() || rij >= t.rows())
        return false;
    if ((kolom == provider::Keuze || kolom == provider::Authorisatie || kolom == provider::Ssl)
        && t.cellChecked(rij, kolom) == CellCheck::Checked) {
        for (int r = t.fixedRows(); r < t.rows(); ++r)
            if (r != rij)
                t.setCellChecked(r, kolom, CellCheck::Unchecked);
    }
    if (kolom == provider::Wachtwoord && isGetypt(t.textMatrix(rij, kolom))) {
        // The password is kept with its row and never shown again.
        t.setRowData(rij, t.textMatrix(rij, kolom));
        t.setTextMatrix(rij, kolom, QString::fromUtf16(kVerborgen));
    }
    bool gewijzigd = false;
    for (int r = t.fixedRows(); r < t.rows(); ++r) {
        if (t.cellChecked(r, provider::Keuze) != CellCheck::Checked)
            continue;
        s.account = t.textMatrix(r, provider::Account);
        const QString getypt = t.rowData(r).toString();
        if (isGetypt(getypt) && getypt != s.mailPaswoord) {
            s.mailPaswoord = getypt;
            gewijzigd = true;
        }
        s.smtpServer = t.textMatrix(r, provider::Server);
        s.smtpPoort = t.textMatrix(r, provider::Poort);
    }
    return gewijzigd;
}

void providersAfsluiten(Grid &t, Instellingen &s)
{
    s.authorisatie = false;
    s.ssl = false;
    for (int r = t.fixedRows(); r < t.rows(); ++r) {
        s.authorisatie = s.authorisatie || t.cellChecked(r, provider::Authorisatie) == CellCheck::Checked;
        s.ssl = s.ssl || t.cellChecked(r, provider::Ssl) == CellCheck::Checked;
        if (!t.textMatrix(r, provider::Wachtwoord).trimmed().isEmpty())
            t.setTextMatrix(r, provider::Wachtwoord, QString::fromUtf16(kVerborgen));
    }
}

int testrij(const Grid &t)
{
    for (int r = t.fixedRows(); r < t.rows(); ++r)
        if (t.cellChecked(r, provider::Keuze) == CellCheck::Checked)
            return r;
    return t.rows() > t.fixedRows() ? t.fixedRows() : -1;
}

} // namespace qor::ftp
