/*
 * Edits the settings for uploading, the mailbox, outgoing mail and two kinds of keys, all through
 * one working copy, m_s. The constructor fills the fields from it and schrijven() fills it from
 * the fields again, checks it and stores it; secrets go through the read and write functions in
 * m_geheimen. Separate flags remember whether the mail password, the FTP password or the Zezaridov
 * key was changed. There are three ways out: opslaan() stores, klaar() discards and restarts, and
 * the close box stores only when something changed. m_gesloten keeps the closing path from storing
 * twice.
 */
#include "exchange/windows/ftpqor2000.h"

#include "core/settings.h"
#include "core/globals.h"
#include "core/mailinstellingen.h"
#include "core/startup.h"
#include "core/windows/emailmelding.h"
#include "core/windows/menucommands.h"
#include "exchange/koppelingen.h"
#include "exchange/overdracht.h"
#include "members/windows/zezaridovsleutel.h"
#include "members/zezaridov.h"
#include "platform/foutmeldingen.h"
#include "platform/gridfile.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/keyring.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace qor {

namespace {

// The read and write functions the window uses when its caller gives none. A failed write returns
// false and puts its reason in fout.
ftp::Geheimen sleutelbos()
{
    ftp::Geheimen g;
    g.lees = [](const QString &sleutel) { return keyring::read(sleutel); };
    g.schrijf = [](const QString &sleutel, const QString &geheim, QString *fout) {
        return keyring::write(sleutel, geheim, fout);
    };
    return g;
}

// Makes a label with its entry field to the right. The field starts 4 pixels after the label: with
// the standard label width that is 8 + 170 + 4 = 182, the same position at which the check boxes
// below are placed.
QLineEdit *veld(QWidget *ouder, const QString &naam, const QString &label, int y, int labelbreedte = 170,
                int breedte = 300)
{
    auto *l = new QLabel(label, ouder);
    l->setGeometry(8, y, labelbreedte, 22);
    auto *e = new QLineEdit(ouder);
    e->setObjectName(naam);
    e->setGeometry(8 + labelbreedte + 4, y, breedte, 22);
    l->setBuddy(e);
    return e;
}

// A field that is never shown. These hold the account, password, server and port of the chosen
// mail provider: providerBewerkt() fills them and schrijven() reads them.
QLineEdit *verborgen(QWidget *ouder, const QString &naam)
{
    auto *e = new QLineEdit(ouder);
    e->setObjectName(naam);
    e->setVisible(false);
    return e;
}

} // namespace

// The given functions are used when they can at least read, otherwise the keyring. A set that
// reads but cannot write is accepted, which is why schrijven() tests for the write function before
// calling it. Controls are built first, then filled, and only then are most signals connected, so
// that filling the fields does not look like typing.
FTPqor2000::FTPqor2000(QWidget *parent, ftp::Geheimen geheimen)
    : QorDialog(QStringLiteral("FTPqor2000"), parent),
      m_geheimen(geheimen.lees ? std::move(geheimen) : sleutelbos())
{
    setWindowTitle(QStringLiteral("FTP instellingen Meldpost QOR2000"));

    m_code = veld(this, QStringLiteral("Text1"), QStringLiteral("FTP toegandscode:"), 8);
    m_code->setPlaceholderText(QStringLiteral("Voer toegangscode in."));
    m_code->setEchoMode(QLineEdit::Password);
    // The order of this list must match the indexes FtpUrl, FtpInlognaam, FtpPaswoord, FtpPoort
    // and FtpMap, by which the rest of the class finds the fields. A field put in elsewhere would
    // send, say, the password to the port.
    m_ftpVelden = {veld(this, QStringLiteral("Text2"), QStringLiteral("FTP-URL website:"), 36),
                   veld(this, QStringLiteral("Text3"), QStringLiteral("Inlognaam website:"), 62),
                   veld(this, QStringLiteral("Text4"), QStringLiteral("Paswoord website:"), 88),
                   veld(this, QStringLiteral("Text5"), QStringLiteral("FTP-Poort:"), 114, 170, 80),
                   veld(this, QStringLiteral("Text6"), QStringLiteral("FTP map bij provider:"), 140)};
    m_ftpVelden.at(FtpPaswoord)->setEchoMode(QLineEdit::Password);
    m_ftpVelden.at(FtpUrl)->setPlaceholderText(QStringLiteral("server, of server:poort"));
    m_uploaden = new QCheckBox(QStringLiteral("Meldlijst uploaden"), this);
    m_uploaden->setObjectName(QStringLiteral("Check1"));
    m_uploaden->setGeometry(182, 166, 300, 22);
    // Plain FTP sends the password and the lists unencrypted; it is the
    // installer's choice, locked like the other upload fields, and named as
    // what it is.
    m_onbeveiligd = new QCheckBox(QStringLiteral("Onbeveiligd FTP (zonder TLS)"), this);
    m_onbeveiligd->setObjectName(QStringLiteral("CheckOnbeveiligd"));
    m_onbeveiligd->setGeometry(280, 114, 320, 22);
    // The two SFTP labels are longer than the others: their fields start further right.
    m_vingerafdruk = veld(this, QStringLiteral("TextVingerafdruk"), QStringLiteral("SFTP-sleutel server (SHA256):"),
                          192, 200, 390);
    m_vingerafdruk->setPlaceholderText(QStringLiteral("SHA256:... (leeg: bekende servers van ssh)"));
    m_sleutelbestand = veld(this, QStringLiteral("TextSleutelbestand"), QStringLiteral("SFTP-sleutelbestand:"), 218,
                            200, 390);

    m_pop3 = veld(this, QStringLiteral("Text9"), QStringLiteral("E-mail POP3 Server:"), 252, 170, 250);
    auto *pl = new QLabel(QStringLiteral("Poort:"), this);
    pl->setGeometry(440, 252, 50, 22);
    m_pop3poort = new QLineEdit(this);
    m_pop3poort->setObjectName(QStringLiteral("Text12"));
    m_pop3poort->setGeometry(492, 252, 70, 22);
    pl->setBuddy(m_pop3poort);
    // Whether the mailbox named can be read at all, and on which port: said
    // while it is typed, in the words the reading windows use.
    m_postbusUitleg = new QLabel(this);
    m_postbusUitleg->setObjectName(QStringLiteral("LabelPostbus"));
    m_postbusUitleg->setGeometry(8, 275, 594, 18);
    m_afzender = veld(this, QStringLiteral("Text11"), QStringLiteral("E-mail adres afzender:"), 296);
    m_mailsLezen = new QCheckBox(QStringLiteral("E-mails met meldingen inlezen"), this);
    m_mailsLezen->setObjectName(QStringLiteral("Check2"));
    m_mailsLezen->setGeometry(182, 322, 300, 22);
    // Trust for a club's own servers, and the key of the pigeon data upload.
    m_caBestand = veld(this, QStringLiteral("TextCAbestand"), QStringLiteral("Extra CA-bestand (PEM):"), 348, 170, 420);
    m_caBestand->setPlaceholderText(QStringLiteral("leeg: alleen de certificaten van het systeem"));
    m_caBestand->setToolTip(QStringLiteral("Certificaat van een eigen CA, vertrouwd voor e-mail, postbus, FTPS en "
                                           "web, naast de certificaten van het systeem"));
    m_zezaridov = veld(this, QStringLiteral("TextZezaridovSleutel"), QStringLiteral("Sleutel duivengegevens Zezaridov:"),
                       374, 230, 250);
    m_zezaridov->setEchoMode(QLineEdit::Password);
    m_zezaridov->setPlaceholderText(QStringLiteral("18 hoofdletters en cijfers"));
    m_account = verborgen(this, QStringLiteral("Text7"));
    m_mailpaswoord = verborgen(this, QStringLiteral("Text8"));
    // Set although the field is hidden, so the password would stay masked if the field were ever
    // shown.
    m_mailpaswoord->setEchoMode(QLineEdit::Password);
    m_server = verborgen(this, QStringLiteral("Text10"));
    m_poort = verborgen(this, QStringLiteral("Text13"));

    // What the two provider columns of old do not do.
    auto *tls = new QLabel(QStringLiteral("E-mail gaat altijd versleuteld (TLS) en met inloggen; \"Authorisatie vereist\" "
                                          "en \"SSL vereist\" veranderen daar niets aan. Een mailserver zonder TLS kan "
                                          "niet worden gebruikt."),
                           this);
    tls->setObjectName(QStringLiteral("LabelTls"));
    tls->setWordWrap(true);
    tls->setGeometry(8, 400, 594, 32);
    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("VSsmtp"));
    m_grid->setGeometry(8, 434, 594, 104);
    m_grid->setRowSelection(true);
    m_grid->setSortOnHeaderClick(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *opslaan = new QPushButton(QStringLiteral("Instellingen opslaan"), this);
    opslaan->setObjectName(QStringLiteral("Command3"));
    opslaan->setGeometry(8, 546, 190, 30);
    auto *testen = new QPushButton(QStringLiteral("Email testen"), this);
    testen->setObjectName(QStringLiteral("Command5"));
    testen->setGeometry(210, 546, 190, 30);
    auto *klaar = new QPushButton(QStringLiteral("Klaar / OK"), this);
    klaar->setObjectName(QStringLiteral("Command4"));
    klaar->setGeometry(412, 546, 190, 30);
    // In a dialog a push button is auto-default, so Enter in an entry field could press one of
    // them. Enter after the access code should not save or close anything.
    for (QPushButton *b : {opslaan, testen, klaar})
        b->setAutoDefault(false);

    auto *invoegen = new QAction(QStringLiteral("Rij invoegen"), this);
    invoegen->setObjectName(QStringLiteral("mnu_ftp_invoegen"));
    auto *verwijderen = new QAction(QStringLiteral("Rij verwijderen"), this);
    verwijderen->setObjectName(QStringLiteral("mnu_ftp_verwijderen"));
    connect(invoegen, &QAction::triggered, this, &FTPqor2000::rijInvoegen);
    connect(verwijderen, &QAction::triggered, this, &FTPqor2000::rijVerwijderen);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this, invoegen, verwijderen](const QPoint &p) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("mnu_ftp"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(invoegen);
        menu->addAction(verwijderen);
        menu->popup(m_grid->viewport()->mapToGlobal(p));
    });

    // Opening: the upload fields stay locked until the access code is typed.
    if (QFile::exists(ftp::providerbestand()))
        (void)m_providers.loadGrid(ftp::providerbestand(), GridSave::WithLayout);
    // Runs on the loaded table, or on the empty one when there is no file yet, before the view
    // gets it.
    ftp::providertabelOpmaken(m_providers);
    m_grid->setGrid(&m_providers);
    // From here on m_s is the working copy. The fields are filled from it now, and schrijven()
    // overwrites it with what the fields hold.
    m_s = ftp::leesFtpInstellingen(m_geheimen);
    toonFtp(m_s);
    // Disabling stops typing only. The fields are still filled, and schrijven() still reads them,
    // so saving without the access code stores the upload settings as they were read.
    for (QLineEdit *e : std::as_const(m_ftpVelden))
        e->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{m_onbeveiligd, m_vingerafdruk, m_sleutelbestand})
        w->setEnabled(false);
    m_pop3->setText(m_s.pop3server);
    m_pop3poort->setText(m_s.pop3poort);
    m_afzender->setText(m_s.afzender);
    m_mailsLezen->setChecked(m_s.mailsLezen);
    m_account->setText(m_s.account);
    m_mailpaswoord->setText(m_s.mailPaswoord);
    m_server->setText(m_s.smtpServer);
    m_poort->setText(m_s.smtpPoort);
    m_caBestand->setText(m_s.caBestand);
    // The key is not part of m_s: it is read from the secrets here and written to them separately
    // at the end of schrijven().
    m_zezaridov->setText(m_geheimen.lees ? m_geheimen.lees(QString::fromUtf16(kZezaridovSleutel)) : QString());

    // Called once by hand, because the text was set before the signals below were connected and so
    // caused no call.
    postbusUitleggen();
    connect(m_pop3, &QLineEdit::textChanged, this, &FTPqor2000::postbusUitleggen);
    connect(m_pop3poort, &QLineEdit::textChanged, this, &FTPqor2000::postbusUitleggen);
    // This follows textChanged, so a pasted code opens the fields as well as one typed letter by
    // letter.
    connect(m_code, &QLineEdit::textChanged, this, &FTPqor2000::toegangscodeGetypt);
    // textEdited comes only from the user, not from setText(). Filling the field in toonFtp()
    // therefore leaves the flag down, and an untouched password does not count as changed.
    connect(m_ftpVelden.at(FtpPaswoord), &QLineEdit::textEdited, this, [this] { m_ftpGewijzigd = true; });
    connect(m_zezaridov, &QLineEdit::textEdited, this, [this] { m_zezaridovGewijzigd = true; });
    connect(m_grid, &GridView::cellEdited, this, &FTPqor2000::providerBewerkt);
    connect(opslaan, &QPushButton::clicked, this, &FTPqor2000::opslaan);
    connect(klaar, &QPushButton::clicked, this, &FTPqor2000::klaar);
    connect(testen, &QPushButton::clicked, this, &FTPqor2000::testmail);
    // The close box stores the settings, but only what the user changed: a
    // look at them writes nothing. The access code opens fields, it is no
    // setting.
    bewaartBijSluiten();
    // This follows the entry fields of the whole window, and the call after it does the same for
    // the provider table, whose rows can change without a field being edited.
    werkVolgen(static_cast<QWidget *>(this));
    werkVolgen(&m_providers);
    // Must come after werkVolgen(), which makes the connection that is cut here. Only textEdited
    // is cut: opening the locked fields hangs on textChanged and keeps working.
    disconnect(m_code, &QLineEdit::textEdited, this, nullptr);
    posities_bewaren();
}

// Shows the upload part of the settings, at opening and again when the access code is right. It
// takes the settings as an argument, so it can show freshly read ones without touching m_s.
void FTPqor2000::toonFtp(const ftp::Instellingen &s)
{
    m_ftpVelden.at(FtpUrl)->setText(s.url);
    m_ftpVelden.at(FtpInlognaam)->setText(s.inlognaam);
    m_ftpVelden.at(FtpPaswoord)->setText(s.ftpPaswoord);
    m_ftpVelden.at(FtpPoort)->setText(s.poort);
    m_ftpVelden.at(FtpMap)->setText(s.map);
    m_uploaden->setChecked(s.uploaden);
    m_onbeveiligd->setChecked(s.onbeveiligdFtp);
    m_vingerafdruk->setText(s.sftpVingerafdruk);
    m_sleutelbestand->setText(s.sftpSleutelbestand);
}

// Keeps the line under the mailbox field up to date while the name or port is typed: a red warning
// for a name that cannot be read, otherwise the port that will be used.
void FTPqor2000::postbusUitleggen()
{
    const QString fout = ftp::postbusFout(m_pop3->text());
    // An empty name is not treated as a mistake, since no mailbox may be wanted; the line then
    // shows the port explanation.
    if (!m_pop3->text().trimmed().isEmpty() && !fout.isEmpty()) {
        m_postbusUitleg->setText(QStringLiteral("Wordt niet gelezen: de naam bevat geen \"pop\" of \"imap\"."));
        m_postbusUitleg->setToolTip(QStringLiteral("De postbus kon niet worden gelezen: ") + fout);
        m_postbusUitleg->setStyleSheet(QStringLiteral("color: #C00000"));
        return;
    }
    m_postbusUitleg->setText(QStringLiteral("Poort: ") + ftp::postbuspoortUitleg(m_pop3poort->text()));
    // The same label serves both cases, so the tooltip and the red colour of an earlier warning
    // have to be removed.
    m_postbusUitleg->setToolTip(QString());
    m_postbusUitleg->setStyleSheet(QString());
}

// Runs at every change of the code field and does nothing until the whole code is right. Once
// opened, the fields stay open, even when the code is changed or erased afterwards.
void FTPqor2000::toegangscodeGetypt(const QString &tekst)
{
    if (!ftp::toegangscodeKlopt(tekst))
        return;
    for (QLineEdit *e : std::as_const(m_ftpVelden))
        e->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{m_onbeveiligd, m_vingerafdruk, m_sleutelbestand})
        w->setEnabled(true);
    // Reads the stored settings again and shows those. The result is not kept in m_s, which
    // schrijven() fills from the fields anyway.
    toonFtp(ftp::leesFtpInstellingen(m_geheimen));
}

// Passes an edit of the provider table on to ftp::providerBewerkt(), which works out what it means
// for the mail account. The current password goes in through m_s, and the result comes back
// through m_s into the four hidden fields.
void FTPqor2000::providerBewerkt(int rij, int kolom)
{
    m_s.mailPaswoord = m_mailpaswoord->text();
    // The flag is only ever raised here. A later edit that returns false must not undo an earlier
    // change; only a successful save lowers it.
    if (ftp::providerBewerkt(m_providers, rij, kolom, m_s))
        m_mailGewijzigd = true;
    // schrijven() reads the account from these fields, not from m_s, so without this copy the old
    // account would overwrite the one just chosen.
    m_account->setText(m_s.account);
    m_mailpaswoord->setText(m_s.mailPaswoord);
    m_server->setText(m_s.smtpServer);
    m_poort->setText(m_s.smtpPoort);
}

// Inserts an empty row at the current place and moves the current row down. With no row chosen, or
// the headings current, nothing happens.
void FTPqor2000::rijInvoegen()
{
    const int r = m_providers.row();
    if (r < m_providers.fixedRows())
        return;
    m_providers.addItem(QString(), r);
    // addItem() brings empty text only, so the three tick columns get an explicit unticked state.
    // The new provider is therefore neither chosen nor marked for login or SSL.
    for (int c : {int(ftp::provider::Keuze), int(ftp::provider::Authorisatie), int(ftp::provider::Ssl)})
        m_providers.setCellChecked(r, c, CellCheck::Unchecked);
}

void FTPqor2000::rijVerwijderen()
{
    const int r = m_providers.row();
    // Both ends are tested: the headings may not be removed, and after removals the current row
    // may lie outside the table.
    if (r >= m_providers.fixedRows() && r < m_providers.rows())
        m_providers.removeItem(r);
}

// Collects the fields, checks them, stores the settings and last of all the Zezaridov key. False
// means the settings were not stored and the user has been told. True means they were, though a
// password or key may have been refused by the keyring, which a warning then says.
bool FTPqor2000::schrijven()
{
    // m_s is filled before the checks. After a refusal it holds the rejected values, but nothing
    // is stored from it, and the next call fills it again from the fields.
    m_s.url = m_ftpVelden.at(FtpUrl)->text();
    m_s.inlognaam = m_ftpVelden.at(FtpInlognaam)->text();
    m_s.ftpPaswoord = m_ftpVelden.at(FtpPaswoord)->text();
    m_s.poort = m_ftpVelden.at(FtpPoort)->text();
    m_s.map = m_ftpVelden.at(FtpMap)->text();
    m_s.uploaden = m_uploaden->isChecked();
    m_s.onbeveiligdFtp = m_onbeveiligd->isChecked();
    m_s.sftpVingerafdruk = m_vingerafdruk->text();
    m_s.sftpSleutelbestand = m_sleutelbestand->text();
    m_s.pop3server = m_pop3->text();
    m_s.pop3poort = m_pop3poort->text();
    m_s.afzender = m_afzender->text();
    m_s.mailsLezen = m_mailsLezen->isChecked();
    m_s.account = m_account->text();
    m_s.mailPaswoord = m_mailpaswoord->text();
    m_s.smtpServer = m_server->text();
    m_s.smtpPoort = m_poort->text();
    // Trimmed, so a field holding only spaces counts as empty.
    m_s.caBestand = m_caBestand->text().trimmed();
    // Checked before anything is written: a wrong CA file would make every
    // encrypted connection fail, a wrong key every upload of pigeon data.
    if (const QString fout = ftp::caBestandFout(m_s.caBestand); !fout.isEmpty()) {
        msgbox(fout + QStringLiteral(" De instellingen zijn niet gewijzigd."), MsgIcon::Critical);
        return false;
    }
    const QString sleutel = m_zezaridov->text().trimmed();
    // Only a key typed in this session is judged. A stored key that was not touched, or a field
    // that was emptied, does not stop the other settings from being saved.
    if (m_zezaridovGewijzigd && !sleutel.isEmpty() && !zezaridov::geldigeSleutel(sleutel)) {
        msgbox(QStringLiteral("De sleutel van Zezaridov bestaat uit 18 hoofdletters en cijfers. De instellingen zijn "
                              "niet gewijzigd."),
               MsgIcon::Critical);
        return false;
    }
    // A typed password cell already shows kVerborgen; the ticks give
    // "Authorisatie" and "SSL".
    ftp::providersAfsluiten(m_providers, m_s);
    // The two flags tell the store which passwords were really changed. The result separates a
    // failed save from a successful one in which some secret could not be kept.
    const ftp::Opslag o = ftp::schrijfFtpInstellingen(m_s, m_providers, m_mailGewijzigd, m_ftpGewijzigd, m_geheimen);
    if (!o.opgeslagen) {
        msgbox(o.fout + QStringLiteral("\n\nDe instellingen zijn niet gewijzigd."), MsgIcon::Critical);
        return false;
    }
    // Lowered only after a successful save, so that after a failure the next attempt still knows
    // which passwords are new.
    m_mailGewijzigd = false;
    m_ftpGewijzigd = false;
    // Collects the warnings of a save that did succeed. It stays empty when everything was kept; a
    // failure of the key is added below it after a blank line, so the user gets one message
    // instead of two.
    QString melding = ftp::nietBewaardMelding(o);
    // An emptied field keeps the stored key (the delivered key applies while
    // the keyring holds none).
    if (m_zezaridovGewijzigd && !sleutel.isEmpty()) {
        QString fout;
        // Two failures meet here: no write function at all, or a write that failed. In the first
        // case fout stays empty, and the text for a missing keyring is used instead.
        if (!m_geheimen.schrijf || !m_geheimen.schrijf(QString::fromUtf16(kZezaridovSleutel), sleutel, &fout)) {
            if (!melding.isEmpty())
                melding += QStringLiteral("\n\n");
            melding += QStringLiteral("De sleutel van Zezaridov is niet bewaard.\n")
                       + (fout.isEmpty()
                              ? foutmelding::sleutelbos(foutmelding::Sleutelbosfout::GeenSleutelbos, QString()).tekst()
                              : fout)
                       + QStringLiteral("\nTot hij bewaard is, gaat de meegeleverde sleutel mee.");
        }
    }
    m_zezaridovGewijzigd = false;
    if (!melding.isEmpty())
        msgbox(melding, MsgIcon::Exclamation, QStringLiteral("Instellingen opslaan"));
    return true;
}

// Stores the settings and closes the window. When storing fails the window stays open with
// everything typed still in it.
void FTPqor2000::opslaan()
{
    // Raised before the write and put back to 0 when it fails, so a restart is asked for only when
    // there are new settings to start with.
    globals().herstartnodig = -1;
    if (!schrijven()) {
        globals().herstartnodig = 0;
        return;
    }
    // Set before closing, so that a reject or close event which follows finds the work done and
    // does not store again.
    m_gesloten = true;
    QDialog::done(QDialog::Accepted);
}

// Leaves without storing: m_gesloten keeps the closing path from writing, whatever was typed. The
// restart follows directly, so none needs to be asked for through herstartnodig.
void FTPqor2000::klaar()
{
    globals().herstartnodig = 0;
    m_gesloten = true;
    QDialog::done(QDialog::Rejected);
    herstart();
}

// Decides whether the close box has anything to write. General edits, the three secrets typed in
// this session and passwords readable in the settings file each suffice on their own.
bool FTPqor2000::gewijzigd() const
{
    // A password still in the clear in the file is moved to the keyring by
    // the first write, typed or not.
    const auto leesbaar = [](const char *sleutel) {
        // Any text under this name in the FTP section counts, whatever it is; an absent or empty
        // entry does not.
        return !leesini(inipad(), QStringLiteral("FTP"), QString::fromLatin1(sleutel)).isEmpty();
    };
    return heeftOnbewaardWerk() || m_mailGewijzigd || m_ftpGewijzigd || m_zezaridovGewijzigd
           || leesbaar("FTPPaswoord") || leesbaar("Mailpaswoord");
}

// The close box writes what was changed and closes; when writing fails the user was told what
// was not saved, and the window still closes rather than trap the user.
void FTPqor2000::reject()
{
    if (!m_gesloten) {
        // Raised before schrijven() runs, because that can show a message box, and a second close
        // request in the meantime must not start another write.
        m_gesloten = true;
        // Without changes schrijven() is not called at all and herstartnodig keeps its value. It
        // is set to 0 only when a write was tried and failed.
        if (gewijzigd() && !schrijven())
            globals().herstartnodig = 0;
    }
    QDialog::reject();
}

// Does the same as reject() for a close through the window frame. QDialog::closeEvent() calls
// reject() on a visible dialog; by then m_gesloten is up, so that call only closes.
void FTPqor2000::closeEvent(QCloseEvent *event)
{
    if (!m_gesloten) {
        m_gesloten = true;
        if (gewijzigd() && !schrijven())
            globals().herstartnodig = 0;
    }
    event->accept();
    QDialog::closeEvent(event);
}

// Sends one message with the settings as they stand on screen, stored or not, so a provider can be
// tried before it is saved.
void FTPqor2000::testmail()
{
    const int r = ftp::testrij(m_providers);
    // A negative row means the table has no row to test with, so nothing is sent.
    if (r < 0) {
        msgbox(QStringLiteral("E-mail versturen mislukt!!"), MsgIcon::Information, QStringLiteral("[ Email testen ]"));
        return;
    }
    // Through the row's own server with the row's own login: a password typed
    // for it in this session, else the one stored for the mail account.
    const QString account = m_providers.textMatrix(r, ftp::provider::Account).trimmed();
    // The password typed for a row is kept as data of that row, because the cell itself shows only
    // the masking text. Reading the cell here would send that text as the password.
    const QString getypt = m_providers.rowData(r).toString();
    const QString wachtwoord = getypt.isEmpty() ? m_mailpaswoord->text() : getypt;
    const QString van = m_afzender->text().trimmed();
    // The account is the mailbox the test arrives in; an account name that is
    // no address gets it at the sender's address.
    const QString aan = geldigMailadres(account) ? account : van;
    // The server and port come from the same row as the login, so testing one provider never mixes
    // in the server of another. The two ticks are passed as 1 or 0.
    const MailUitkomst u = verstuuremail(
        aan, van, QStringLiteral("Kopie: QOR2015 Mail instellingen testen"),
        QStringLiteral("Qor2015 Mail instellingen testen"), m_providers.textMatrix(r, ftp::provider::Server),
        qint32(values::ValInt(m_providers.textMatrix(r, ftp::provider::Poort))), account, wachtwoord, QString(),
        m_providers.cellChecked(r, ftp::provider::Authorisatie) == CellCheck::Checked ? 1 : 0,
        m_providers.cellChecked(r, ftp::provider::Ssl) == CellCheck::Checked ? 1 : 0, QStringLiteral(" "),
        QStringLiteral(" "));
    // A failure was already told, with its reason, by the send itself: one
    // message per test, not a second bare "mislukt" after it.
    if (u.gelukt)
        msgbox(QStringLiteral("E-mail met succes verstuurd!"), MsgIcon::Information,
               QStringLiteral("[ Email testen ]"));
}

// Connects this window to the rest of the program: first the source of the FTP password, then the
// menu command that opens the window.
void registreerFtpInstellingen()
{
    // The password is read from the keyring at each request and not kept here, so a newly stored
    // one applies without registering again.
    exchange::koppelingen().ftpwachtwoordbron =
        [] { return keyring::read(QString::fromUtf16(ftp::kFtppaswoordSleutel)); };
    registreermenucommando(QStringLiteral("ftp_instellingen"), [] {
        // exec() returns only when the window has closed, so herstartnodig has its final value by
        // the time control is back in metherstartregel().
        metherstartregel([] {
            FTPqor2000 venster(mainWindow());
            venster.exec();
        });
    });
}

} // namespace qor
