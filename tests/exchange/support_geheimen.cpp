/*
 * Walks through saving and using the mail and FTP passwords when the desktop keyring does not keep
 * them, with local SMTP and FTP servers and scripted dialogs in place of the user. First the
 * settings window is filled in and saved, and the message, the ini file, the provider table and
 * the keyring are checked. Then the session's secrets are cleared as in a restart, and two mails
 * and two uploads must bring one password question per server. That second half works with the
 * settings saved by the first, so the order is fixed.
 */
#include "exchange/support_geheimen.h"
#include "taalsupport.h"

#include "core/koppelingen.h"
#include "core/mailinstellingen.h"
#include "core/settings.h"
#include "core/windows/mailwachtwoord.h"
#include "exchange/deelnemers.h"
#include "exchange/ftpinstellingen.h"
#include "exchange/koppelingen.h"
#include "exchange/overdracht.h"
#include "exchange/windows/ftpqor2000.h"
#include "platform/gridfile.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/keyring.h"

#include "core/support_smtp.h"
#include "coresupport.h"
#include "platform/support_ftp.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace qor;

namespace qortest {

namespace {

QString ini(const char *sleutel)
{
    return leesini(inipad(), QStringLiteral("FTP"), QString::fromLatin1(sleutel));
}

QLineEdit *vak(QWidget &w, const char *naam)
{
    return w.findChild<QLineEdit *>(QString::fromLatin1(naam));
}

// A failed QVERIFY2 returns from this helper only; the caller goes on with the failure recorded.
// Selecting everything first makes the typed keys replace what the window had already filled in.
void typ(QWidget &w, const char *naam, const QString &tekst)
{
    QLineEdit *e = vak(w, naam);
    QVERIFY2(e, naam);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, tekst);
}

// Counts the input questions only, as messages land in the same list.
int invoervragen(const ScriptedDialogs &d)
{
    return int(std::count_if(d.shown.cbegin(), d.shown.cend(),
                             [](const ShownDialog &s) { return s.kind == QLatin1String("input"); }));
}

} // namespace

void instellingenZonderSleutelbos(Sleutelbosdaemon::Soort soort)
{
    Sleutelbosdaemon sleutelbos(soort);
    QVERIFY2(sleutelbos.ok(), qPrintable(sleutelbos.fout()));
    SmtpCertificaat ca;
    QVERIFY(ca.ok());
    const std::unique_ptr<SmtpServer> smtp = SmtpServer::start(ca);
    QVERIFY2(smtp, "the local SMTP server did not start (python3-aiosmtpd)");
    if (!FtpServer::beschikbaar())
        QSKIP("apt-get install python3-pyftpdlib python3-openssl");
    QString waarom;
    const std::unique_ptr<FtpServer> ftpserver = FtpServer::start(&ca, &waarom);
    QVERIFY2(ftpserver, qPrintable(waarom));
    // Names the certificate the FTP server was started with. It is set before the first upload and
    // removed at the end of the test.
    qputenv("QOR_FTP_CAFILE", ca.cert().toLocal8Bit());

    ProgramFolder pf;
    freshProgram(pf);
    // Shared with the dialog service, so that the test can still queue answers and read what was
    // shown.
    auto dialogen = std::make_shared<ScriptedDialogs>();
    setDialogService(dialogen);
    {
        Grid t;
        ftp::providertabelOpmaken(t);
        t.setRows(2);
        // These values go to columns 1 to 5 of row 1. The empty fourth one is the password, which
        // is typed in the window later on.
        const QStringList rij = {QStringLiteral("Lokaal"), QStringLiteral("127.0.0.1"), SmtpServer::kUser, QString(),
                                 QString::number(smtp->port)};
        for (int i = 0; i < rij.size(); ++i)
            t.setTextMatrix(1, i + 1, rij.at(i));
        QVERIFY(GridFile::save(t, ftp::providerbestand(), GridSave::WithLayout));
    }

    // Every question the keyring puts to the desktop ("Choose password for
    // new keyring") goes over the bus as a call of a prompt: counted.
    QProcess luisteraar;
    // The monitor sees only the calls made while it runs, so it starts before the window exists.
    luisteraar.start(QStringLiteral("dbus-monitor"),
                     {QStringLiteral("--address"), QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
                      QStringLiteral("type='method_call',interface='org.freedesktop.Secret.Prompt',member='Prompt'")});
    QVERIFY(luisteraar.waitForStarted(10000));
    QTest::qWait(300);   // listening before the first write

    // Typed and saved as a user does; the keyring is the desktop's own.
    {
        FTPqor2000 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        typ(w, "Text1", QStringLiteral("KWZ!&*+"));
        // The port is part of the address because the test server has a port of its own; the 21
        // typed in Text5 is saved apart from it.
        typ(w, "Text2", QStringLiteral("127.0.0.1:%1").arg(ftpserver->poort));
        typ(w, "Text3", FtpServer::kUser);
        typ(w, "Text4", FtpServer::kPassword);
        typ(w, "Text5", QStringLiteral("21"));
        typ(w, "Text6", QStringLiteral("/"));
        auto *uploaden = w.findChild<QCheckBox *>(QStringLiteral("Check1"));
        uploaden->setFocus();
        QTest::keyClick(uploaden, Qt::Key_Space);
        typ(w, "Text9", QStringLiteral("pop.club.nl"));
        typ(w, "Text11", QStringLiteral("club@club.nl"));
        auto *view = w.findChild<GridView *>(QStringLiteral("VSsmtp"));
        view->setFocus();
        view->setCurrentIndex(view->indexOf(1, ftp::provider::Keuze));
        QTest::keyClick(view, Qt::Key_Space);
        // F2 opens an editor inside the cell. It is found as the widget with the focus, once
        // pending events have run, and Return hands its text to the table.
        view->setCurrentIndex(view->indexOf(1, ftp::provider::Wachtwoord));
        QTest::keyClick(view, Qt::Key_F2);
        QTest::qWait(0);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, SmtpServer::kPassword);
        QTest::keyClick(editor, Qt::Key_Return);
        // Queued before the click, because the click saves and shows the message before it
        // returns.
        dialogen->messageAnswers = {MsgResult::Ok};
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    // The keyring was asked once at most, not once per password.
    QTest::qWait(300);
    luisteraar.terminate();
    QVERIFY(luisteraar.waitForFinished(10000));
    const int vragen = int(QString::fromLocal8Bit(luisteraar.readAllStandardOutput()).count(QStringLiteral("member=Prompt")));
    // No question at all passes as well; what may not happen is a second one for the second
    // password.
    QVERIFY2(vragen <= 1, qPrintable(QString::number(vragen)));
    // One message: what was saved, which passwords were not, and why.
    QCOMPARE(dialogen->shown.size(), 1);
    const ShownDialog melding = dialogen->shown.first();
    QCOMPARE(melding.icon, MsgIcon::Exclamation);
    QVERIFY2(melding.text.startsWith(QStringLiteral("De instellingen zijn opgeslagen, maar het wachtwoord van de "
                                                    "mailserver en het wachtwoord van de website (FTP) zijn niet "
                                                    "bewaard.\nDe sleutelbos van het bureaublad ")),
             qPrintable(melding.text));
    // The keyring's own answer ("Object does not exist at path ...") is not
    // what the user reads.
    QVERIFY2(engelseWoorden(melding.text).isEmpty(), qPrintable(melding.text));
    QVERIFY(melding.text.contains(QStringLiteral("vraagt erom wanneer het nodig is")));

    // Everything that is no secret is in the file, with the provider table.
    QCOMPARE(ini("URL"), QStringLiteral("127.0.0.1:%1").arg(ftpserver->poort));
    QCOMPARE(ini("Inlognaam"), FtpServer::kUser);
    QCOMPARE(ini("Poort"), QStringLiteral("21"));
    QCOMPARE(ini("Map"), QStringLiteral("/"));
    // The value is kept with a leading blank, so a comparison with a bare 1 would fail.
    QCOMPARE(ini("Uploaden"), QStringLiteral(" 1"));
    QCOMPARE(ini("Pop3server"), QStringLiteral("pop.club.nl"));
    QCOMPARE(ini("Afzenderadres"), QStringLiteral("club@club.nl"));
    // The account, server and port come from the provider row ticked above, not from a text box.
    QCOMPARE(ini("Accountnaam"), SmtpServer::kUser);
    QCOMPARE(ini("SMTPserver"), QStringLiteral("127.0.0.1"));
    QCOMPARE(ini("SMTPpoort"), QString::number(smtp->port));
    Grid tabel;
    QVERIFY(GridFile::load(tabel, ftp::providerbestand(), GridSave::WithLayout));
    QCOMPARE(tabel.cellChecked(1, ftp::provider::Keuze), CellCheck::Checked);
    // A password that the keyring did not keep may not end up readable in a file instead.
    for (const QString &bestand : {inipad(), ftp::providerbestand()}) {
        const QByteArray inhoud = readAll(bestand);
        QVERIFY(!inhoud.contains(SmtpServer::kPassword.toLatin1()));
        QVERIFY(!inhoud.contains(FtpServer::kPassword.toLatin1()));
    }
    QVERIFY(keyring::read(QString::fromUtf16(kMailwachtwoordSleutel)).isEmpty());

    // The program restarts; the commands ask for a password when they need it.
    sessiegeheimenWissen();
    installeerMailwachtwoord();
    exchange::koppelingen().ftpwachtwoordbron = [] {
        return keyring::read(QString::fromUtf16(kFtpwachtwoordSleutel));
    };
    dialogen->shown.clear();
    const QString bijlage = pf.file(QStringLiteral("transmit/uitslag.txt"));
    QVERIFY(writeAll(bijlage, "uitslag\r\n"));
    // One answer for two mails: the first asks, and the second has to use what was given then.
    dialogen->inputAnswers = {SmtpServer::kPassword};
    QVERIFY(deelnemers::deelnemerbericht(QStringLiteral("lid@club.nl"), bijlage, QStringLiteral("V01")).gelukt);
    QVERIFY(deelnemers::deelnemerbericht(QStringLiteral("lid2@club.nl"), bijlage, QStringLiteral("V01")).gelukt);
    // The server may list a mail a moment after the sending is done, hence the form that waits.
    QTRY_COMPARE(smtp->received().size(), 2);
    QCOMPARE(invoervragen(*dialogen), 1);
    QVERIFY(dialogen->shown.first().text.contains(QStringLiteral("het wachtwoord van de mailserver 127.0.0.1")));

    dialogen->inputAnswers = {FtpServer::kPassword};
    const ftp::Instellingen upload = overdracht::leesOverdrachtinstellingen();
    for (const char *naam : {"een.txt", "twee.txt"}) {
        const overdracht::Uitkomst u = overdracht::overdragen(upload, bijlage, QString::fromLatin1(naam));
        QVERIFY2(u.gelukt, qPrintable(u.tekst));
        QVERIFY(QFile::exists(QDir(ftpserver->map()).filePath(QString::fromLatin1(naam))));
    }
    // The list was not cleared after the mails: one question for the mail server and one for both
    // uploads make 2, where asking per upload would give 3.
    QCOMPARE(invoervragen(*dialogen), 2);
    QVERIFY(dialogen->shown.last().text.contains(QStringLiteral("het wachtwoord van de website 127.0.0.1")));

    // The variable, the hooks, the session's secrets and the dialog service belong to the whole
    // process and would otherwise reach the next test.
    qunsetenv("QOR_FTP_CAFILE");
    core::koppelingen() = {};
    exchange::koppelingen() = {};
    sessiegeheimenWissen();
    setDialogService(nullptr);
}

} // namespace qortest
