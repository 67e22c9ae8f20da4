/*
 * Moves the mail and FTP settings between the [FTP] section of the settings file and an
 * Instellingen, with the passwords going to the keyring or, failing that, to the session. Saving
 * builds the new settings in a temporary copy, replaces the settings file and the provider table
 * one after the other, and hands over the passwords last. The table functions let the user tick a
 * mail provider and copy its row into the same Instellingen, which a later save writes. The
 * remaining functions check what was typed: mailbox server, port, CA file and access code.
 */
#include "exchange/ftpinstellingen.h"

#include "core/globals.h"
#include "core/mailinstellingen.h"
#include "core/password.h"
#include "core/settings.h"
#include "platform/foutmeldingen.h"
#include "platform/gridfile.h"
#include "platform/mailbox.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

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

// Both 1 and -1 count as ticked. Trimming is needed because vinkjetekst writes the digit with a
// space before it; any other text, an empty one included, is unticked.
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
    // The order of the three sources matters: clear text in the settings file wins over the
    // session, and the session over the keyring. schrijfFtpInstellingen relies on this when it
    // empties the file's key and clears the session copy, since a value left behind in an earlier
    // source would hide a newer one.
    const QString oud = lees(sleutel);
    if (!oud.isEmpty())
        return oud;
    // A password the keyring did not take is kept for the session.
    const QString sessie = sessiegeheim(QString::fromUtf16(entry));
    if (!sessie.isEmpty())
        return sessie;
    // Without a read function for the keyring the password is simply empty.
    return g.lees ? g.lees(QString::fromUtf16(entry)) : QString();
}

// The settings file as it is, with `sleutels` set in section [FTP]: made in a
// copy, so that the file itself is replaced in one step or not at all.
std::optional<QByteArray> nieuweInstellingen(const QList<std::pair<QString, QString>> &sleutels, QString *fout)
{
    // The directory and the copy in it are removed when this function returns, so the result is
    // handed back as bytes and not as a path.
    QTemporaryDir map;
    const QString kopie = map.filePath(QStringLiteral("qor2000.ini"));
    QFile bron(inipad());
    QByteArray inhoud;
    // A settings file that does not exist yet is no error: the copy then starts empty and receives
    // only the given keys.
    if (bron.exists()) {
        if (!bron.open(QIODevice::ReadOnly)) {
            *fout = QStringLiteral("%1 kan niet worden gelezen.").arg(QDir::toNativeSeparators(inipad()));
            return std::nullopt;
        }
        inhoud = bron.readAll();
    }
    if (!map.isValid() || !saveFile(kopie, inhoud, fout))
        return std::nullopt;
    for (const auto &[sleutel, waarde] : sleutels) {
        // Keys are written one by one, so a failure can leave the copy half filled; the real
        // settings file has not been touched at that point.
        if (!schrijfini(kopie, kSectie, sleutel, waarde)) {
            *fout = QStringLiteral("De instelling \"%1\" kon niet in %2 worden geschreven.")
                        .arg(sleutel, QDir::toNativeSeparators(inipad()));
            return std::nullopt;
        }
    }
    QFile klaar(kopie);
    if (!klaar.open(QIODevice::ReadOnly)) {
        *fout = QStringLiteral("%1 kon niet worden samengesteld.").arg(QDir::toNativeSeparators(inipad()));
        return std::nullopt;
    }
    return klaar.readAll();
}

// kVerborgen is the text put in a cell in place of a password. Finding it there, or only blanks,
// means that nothing new was typed.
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
    // The test is on the length of the text, not on its value: an empty text or "0" becomes "110",
    // while "995" stays. The SMTP port below follows the same rule with "25".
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

// An empty result means there is nothing to tell. One unsaved password gives "is"; two are joined
// with " en " and give "zijn".
QString nietBewaardMelding(const Opslag &o)
{
    if (o.nietBewaard.isEmpty())
        return {};
    const bool een = o.nietBewaard.size() == 1;
    return QStringLiteral("De instellingen zijn opgeslagen, maar ") + o.nietBewaard.join(QStringLiteral(" en "))
           + (een ? QStringLiteral(" is") : QStringLiteral(" zijn"))
           + QStringLiteral(" niet bewaard.\n") + o.reden + QStringLiteral("\n\nEen wachtwoord wordt nooit leesbaar in ")
           + QDir::toNativeSeparators(inipad())
           + QStringLiteral(" gezet. Het programma vraagt erom wanneer het nodig is en onthoudt het tot het wordt "
                            "afgesloten.");
}

// Each early return leaves the reason in `fout` and skips `opgeslagen`, which is set only once
// both files are in place. A password that the keyring refuses does not undo that: it is listed in
// `nietBewaard`, from which nietBewaardMelding makes the message.
Opslag schrijfFtpInstellingen(const Instellingen &s, const Grid &providers, bool mailPaswoordGewijzigd,
                              bool ftpPaswoordGewijzigd, const Geheimen &g)
{
    Opslag o;
    // A password still in the clear in the file is wiped from it and goes to
    // the keyring (or is kept for the session) like a typed one.
    const bool ftpOud = !lees(QStringLiteral("FTPPaswoord")).isEmpty();
    // Both flags must be taken before the save, which empties these keys; afterwards there would
    // be no sign that a clear password still has to go to the keyring.
    const bool mailOud = !lees(QStringLiteral("Mailpaswoord")).isEmpty();

    // The two password keys are listed with an empty value: the passwords in `s` do not go into
    // this file but through `geheim` below.
    QList<std::pair<QString, QString>> sleutels = {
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
    // The password keys are only wiped where a clear password stood.
    sleutels.removeIf([&](const auto &p) {
        return (p.first == QLatin1String("FTPPaswoord") && !ftpOud)
               || (p.first == QLatin1String("Mailpaswoord") && !mailOud);
    });

    // The settings file and the provider table as one step: the table is
    // written whole beside its place first, the settings file is put in
    // place, and only then the table is renamed over the old one (a rename
    // writes nothing, so a full disk cannot stop it half-way).
    const std::optional<QByteArray> ini = nieuweInstellingen(sleutels, &o.fout);
    if (!ini)
        return o;
    const QString tabel = providerbestand();
    // Lies in the same folder as the table itself, so that the later rename stays within one file
    // system.
    const QString nieuweTabel = tabel + QStringLiteral(".nieuw");
    QString reden;
    if (!saveFile(nieuweTabel, GridFile::toBytes(providers, GridSave::WithLayout), &reden)) {
        QFile::remove(nieuweTabel);
        o.fout = QStringLiteral("De tabel met mailproviders kon niet worden opgeslagen in %1: %2")
                     .arg(QDir::toNativeSeparators(tabel), reden);
        return o;
    }
    // When this fails the prepared table is dropped, so that the old table does not end up beside
    // settings it was not saved with.
    if (!saveFile(inipad(), *ini, &reden)) {
        QFile::remove(nieuweTabel);
        o.fout = QStringLiteral("%1 kon niet worden geschreven: %2").arg(QDir::toNativeSeparators(inipad()), reden);
        return o;
    }
    // QFile::rename would refuse here, as it does not replace a target that exists.
    if (std::rename(QFile::encodeName(nieuweTabel).constData(), QFile::encodeName(tabel).constData()) != 0) {
        QFile::remove(nieuweTabel);
        o.fout = QStringLiteral("De instellingen zijn opgeslagen, maar de tabel met mailproviders kon niet in %1 "
                                "worden gezet.")
                     .arg(QDir::toNativeSeparators(tabel));
        return o;
    }
    o.opgeslagen = true;

    // Stores one password in the keyring or else for the session, and in the second case adds its
    // description to the list for the user.
    const auto geheim = [&](const char16_t *entry, const QString &waarde, const QString &wat) {
        const QString sleutel = QString::fromUtf16(entry);
        QString fout;
        if (g.schrijf && g.schrijf(sleutel, waarde, &fout)) {
            // The session copy has to go once the keyring holds the password: paswoord looks in
            // the session first and would keep returning the older value.
            sessiegeheimZetten(sleutel, QString());
            return;
        }
        sessiegeheimZetten(sleutel, waarde);
        o.nietBewaard << wat;
        // Only the first reason is kept, also when both passwords fail. Without a write function,
        // or when it gives no text, the general message about a missing keyring is used.
        if (o.reden.isEmpty())
            o.reden = fout.isEmpty() ? foutmelding::sleutelbos(foutmelding::Sleutelbosfout::GeenSleutelbos, QString()).tekst()
                                     : fout;
    };
    // A password is handed over when it was changed or when it stood in the clear in the file;
    // otherwise the keyring is left alone. The mail password is trimmed first, while the FTP
    // password keeps any spaces around it.
    if (mailPaswoordGewijzigd || mailOud)
        geheim(kMailpaswoordSleutel, s.mailPaswoord.trimmed(), QStringLiteral("het wachtwoord van de mailserver"));
    if (ftpPaswoordGewijzigd || ftpOud)
        geheim(kFtppaswoordSleutel, s.ftpPaswoord, QStringLiteral("het wachtwoord van de website (FTP)"));
    return o;
}

// An empty result means that the name can be used. The protocol is derived from the name alone; no
// connection is made here.
QString postbusFout(const QString &naam)
{
    const QString n = naam.trimmed();
    if (n.isEmpty())
        return QStringLiteral("er is geen postbus ingesteld (\"E-mail POP3 Server:\" in de e-mail en FTP "
                              "instellingen is leeg).");
    if (!mailbox::protocolForServer(n))
        return QStringLiteral("de naam van de postbusserver \"%1\" bevat geen \"pop\" of \"imap\" (in kleine "
                              "letters). Daaraan ziet het programma of het de postbus met POP3 of met IMAP leest; "
                              "vul de naam in zoals de provider hem geeft, b.v. pop.provider.nl of imap.provider.nl.")
            .arg(n);
    return {};
}

// 0 means that the typed port is not used and the default encrypted one applies. That holds for
// text that is no whole number from 1 to 65535 and for 110 and 143, the usual unencrypted ports of
// POP3 and IMAP. So "995" gives 995, while "70000" gives 0, and so does the "110" that
// leesFtpInstellingen fills in.
int postbusPoort(const QString &getypt)
{
    qint64 poort = 0;
    if (!values::wholeNumber(getypt.trimmed(), 1, 65535, &poort) || poort == 110 || poort == 143)
        return 0;
    return int(poort);
}

QString postbuspoortUitleg(const QString &getypt)
{
    const int poort = postbusPoort(getypt);
    if (poort > 0)
        return QStringLiteral("versleuteld (TLS) via poort %1").arg(poort);
    return QStringLiteral("niet gebruikt: versleuteld via 995 (POP3) of 993 (IMAP)");
}

// An empty path is no error, since the setting is optional; an empty result means there is nothing
// to report.
QString caBestandFout(const QString &pad)
{
    const QString p = pad.trimmed();
    if (p.isEmpty())
        return QString();
    QFile f(p);
    if (!QFileInfo(p).isFile() || !f.open(QIODevice::ReadOnly))
        return QStringLiteral("Het CA-bestand %1 bestaat niet of kan niet gelezen worden.")
            .arg(QDir::toNativeSeparators(p));
    // Only the first mebibyte is searched for the PEM heading; the certificate itself is not
    // parsed here.
    if (!f.read(1024 * 1024).contains("-----BEGIN CERTIFICATE-----"))
        return QStringLiteral("Het CA-bestand %1 bevat geen certificaat (PEM).").arg(QDir::toNativeSeparators(p));
    return QString();
}

bool toegangscodeKlopt(const QString &getypt)
{
    const QString bewaard = lees(QStringLiteral("Toegangscode")).trimmed();
    if (bewaard.isEmpty())
        return getypt == kStandaardToegangscode;
    // A stored value that is not a hash matches no typed code; it is not compared as plain text.
    return ishash(bewaard) && paswoordklopt(getypt, bewaard);
}

QString providerbestand()
{
    return paths::join(globals().programmapad, QStringLiteral("SMTP-servers.grd"));
}

void providertabelOpmaken(Grid &t)
{
    t.setCols(8);
    // Existing rows are kept, but there is at least one below the heading, which setCurrent(1, 0)
    // needs.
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
    // Only cells without any check state are given an empty box, so ticks already in the table
    // survive.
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
    // Sorting comes last and may move rows, so a row number taken before this call need not point
    // to the same provider afterwards.
    t.sort(provider::Keuze, SortOrder::Ascending);
}

// Call it after a cell was edited. The result is true only when the mail password in `s` changed;
// a new account, server or port is copied without being reported.
bool providerBewerkt(Grid &t, int rij, int kolom, Instellingen &s)
{
    if (rij < t.fixedRows() || rij >= t.rows())
        return false;
    // Makes each of these three columns a single choice: ticking row 3 clears rows 1, 2 and 4 in
    // that column. Clearing a tick changes no other row, so a column may have none.
    if ((kolom == provider::Keuze || kolom == provider::Authorisatie || kolom == provider::Ssl)
        && t.cellChecked(rij, kolom) == CellCheck::Checked) {
        for (int r = t.fixedRows(); r < t.rows(); ++r)
            if (r != rij)
                t.setCellChecked(r, kolom, CellCheck::Unchecked);
    }
    // isGetypt keeps the placeholder from being stored as the password when the cell is left
    // unchanged after an edit.
    if (kolom == provider::Wachtwoord && isGetypt(t.textMatrix(rij, kolom))) {
        // The password is kept with its row and never shown again.
        t.setRowData(rij, t.textMatrix(rij, kolom));
        t.setTextMatrix(rij, kolom, QString::fromUtf16(kVerborgen));
    }
    bool gewijzigd = false;
    // Every edit goes through the whole table again, so `s` follows the chosen row whichever cell
    // was changed. With no row chosen, `s` stays as it was.
    for (int r = t.fixedRows(); r < t.rows(); ++r) {
        if (t.cellChecked(r, provider::Keuze) != CellCheck::Checked)
            continue;
        s.account = t.textMatrix(r, provider::Account);
        const QString getypt = t.rowData(r).toString();
        // A chosen row without a password of its own leaves the one in `s` in place, and an equal
        // one is not reported as a change.
        if (isGetypt(getypt) && getypt != s.mailPaswoord) {
            s.mailPaswoord = getypt;
            gewijzigd = true;
        }
        s.smtpServer = t.textMatrix(r, provider::Server);
        s.smtpPoort = t.textMatrix(r, provider::Poort);
    }
    return gewijzigd;
}

// Both settings start at false and become true when any row has the tick. The whole table is
// searched because these ticks are independent of Keuze and may stand in another row.
void providersAfsluiten(Grid &t, Instellingen &s)
{
    s.authorisatie = false;
    s.ssl = false;
    for (int r = t.fixedRows(); r < t.rows(); ++r) {
        s.authorisatie = s.authorisatie || t.cellChecked(r, provider::Authorisatie) == CellCheck::Checked;
        s.ssl = s.ssl || t.cellChecked(r, provider::Ssl) == CellCheck::Checked;
        // Rows without a password stay blank, so the placeholder still shows which rows had one.
        if (!t.textMatrix(r, provider::Wachtwoord).trimmed().isEmpty())
            t.setTextMatrix(r, provider::Wachtwoord, QString::fromUtf16(kVerborgen));
    }
}

// Falls back on the first row below the heading when none is chosen, and gives -1 when there is no
// such row: with one fixed row and one row in all, 1 > 1 fails.
int testrij(const Grid &t)
{
    for (int r = t.fixedRows(); r < t.rows(); ++r)
        if (t.cellChecked(r, provider::Keuze) == CellCheck::Checked)
            return r;
    return t.rows() > t.fixedRows() ? t.fixedRows() : -1;
}

} // namespace qor::ftp
