// The mail and FTP settings window, used by keyboard: the access code, the
// choice of a provider with its password, what is written where (passwords in
// the keyring only), the defaults, and the test mail through the chosen row's
// own server against a local SMTP server.

#include "core/globals.h"
#include "core/mailinstellingen.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/startup.h"
#include "exchange/ftpinstellingen.h"
#include "exchange/windows/ftpqor2000.h"
#include "platform/curlsupport.h"
#include "platform/faults.h"
#include "platform/gridfile.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include "core/support_smtp.h"
#include "coresupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;
using namespace qor::ftp;

namespace {

// The keyring as the window sees it.
struct Sleutelbos {
    // Filled by the window and read by the tests after the window is gone, so a test can hand the
    // same Sleutelbos to a second window and find there what the first one stored.
    QHash<QString, QString> inhoud;
    // Counts calls, not changes: writing the value that is already there still adds one, which
    // `inhoud` alone could not show.
    int schrijfbeurten = 0;
    // Both functions hold `this`, so the Sleutelbos must stay in place and outlive any window that
    // got them; the tests declare it before the window for that reason.
    Geheimen geheimen()
    {
        Geheimen g;
        // A key that was not stored reads as an empty string, and asking for it does not add it to
        // `inhoud`.
        g.lees = [this](const QString &s) { return inhoud.value(s); };
        // Reports success each time and leaves the error text untouched, so these tests do not
        // cover a keyring that refuses. A second write under the same key replaces the first.
        g.schrijf = [this](const QString &s, const QString &w, QString *) {
            ++schrijfbeurten;
            inhoud.insert(s, w);
            return true;
        };
        return g;
    }
};

// The value comes back as stored, leading space included: the check-box settings are compared with
// " 1" and " 0" further down.
QString ini(const QString &sleutel)
{
    return leesini(inipad(), QStringLiteral("FTP"), sleutel);
}

// The window takes its settings in its constructor, so a value it must show has to be put here
// before the window is made.
void zetFtp(const QString &sleutel, const QString &waarde)
{
    qortest::fixture(schrijfini(inipad(), QStringLiteral("FTP"), sleutel, waarde), QStringLiteral("schrijfini"));
}

// Three providers; the second points at `poort` on this machine.
void providers(int poort)
{
    // Row 0 is the heading, hence four rows for three providers.
    Grid t;
    providertabelOpmaken(t);
    t.setRows(4);
    // Text i of a line goes to column i + 1, as column 0 holds no text here: for row 2, i = 4 puts
    // `poort` in column 5.
    const QList<QStringList> rijen = {
        {"Ander", "smtp.elders.invalid", "niemand@elders.invalid", "", "587"},
        {"Lokaal", "127.0.0.1", qortest::SmtpServer::kUser, "", QString::number(poort)},
        {"Derde", "smtp.derde.invalid", "derde@derde.invalid", "", "465"},
    };
    for (int r = 1; r <= 3; ++r) {
        // The three check-box columns get an explicit unticked state, so the tests start with no
        // provider chosen and neither option on.
        for (int c = 0; c < 8; ++c)
            if (c == provider::Keuze || c == provider::Authorisatie || c == provider::Ssl)
                t.setCellChecked(r, c, CellCheck::Unchecked);
        for (int i = 0; i < 5; ++i)
            t.setTextMatrix(r, i + 1, rijen.at(r - 1).at(i));
    }
    // A failed QVERIFY leaves this helper only, but the failure is recorded; since init() calls
    // it, QtTest then skips the test function itself.
    QVERIFY(GridFile::save(t, providerbestand(), GridSave::WithLayout));
}

GridView *tabel(QWidget &w)
{
    return w.findChild<GridView *>(QStringLiteral("VSsmtp"));
}

// Looks the field up by its object name, at any depth in the window. An unknown name, or one that
// belongs to another kind of widget, gives null, so a field renamed in the window has to be
// renamed here as well.
QLineEdit *tekstvak(QWidget &w, const char *naam)
{
    return w.findChild<QLineEdit *>(QString::fromLatin1(naam));
}

// Space on a check-box cell, as the user ticks it.
void vink(GridView *view, int rij, int kolom)
{
    // Space works on the current cell, so the cell is made current first. It toggles: the result
    // depends on the state before, and ticking twice brings a cell back to where it was.
    view->setFocus();
    view->setCurrentIndex(view->indexOf(rij, kolom));
    QTest::keyClick(view, Qt::Key_Space);
}

// Goes to the cell, F2, types, Enter.
void typ(GridView *view, int rij, int kolom, const QString &tekst)
{
    view->setFocus();
    view->setCurrentIndex(view->indexOf(rij, kolom));
    QTest::keyClick(view, Qt::Key_F2);
    // Lets the event loop run so that the editor opened by F2 has the focus before it is looked
    // up.
    QTest::qWait(0);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // Without the ancestor test the keys could land in another text field of the window that
    // happens to have the focus.
    QVERIFY(editor && view->isAncestorOf(editor));
    // The new text replaces what the cell held instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, tekst);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once the event loop runs; a check on the table straight after
    // Enter would come too early.
    QTest::qWait(0);
}

void klik(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(QString::fromLatin1(naam));
    // Stops before the null pointer is used and prints the name of the button that was not found.
    QVERIFY2(b, naam);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// The certificate and the SMTP server are made once and serve all the tests; the program folder,
// the dialogs and the provider table are new for each test and each data row. Mail received by the
// server therefore adds up over the tests, and they compare with a count taken beforehand.
class TestGuiFtpqor2000 : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Shared with the dialog service: the window asks its questions there while the test queues
    // the answers and reads the messages through this pointer.
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    // Declared before the server that is started with it, so it is destroyed after that server.
    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    std::unique_ptr<qortest::SmtpServer> m_smtp;
    // What `telHerstarts` gave back in init(), kept so that cleanup() can restore it.
    RestartSeam m_seam;
    int m_herstarts = 0;

private slots:
    // Runs once, before the first init(), which needs the server's port for the provider table. If
    // it fails, QtTest runs none of the tests.
    void initTestCase()
    {
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        m_smtp = qortest::SmtpServer::start(*m_ca, QStringLiteral("starttls"));
        QVERIFY2(m_smtp, "the local SMTP server did not start (python3-aiosmtpd)");
    }

    void init()
    {
        // The folder comes first: the settings and the provider table written below belong to it.
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        m_seam = qortest::telHerstarts(m_herstarts);
        providers(m_smtp->port);
    }

    // Runs after a failed test too, so nothing set for one test reaches the next. The CA source is
    // cleared here because one test installs it for the whole process.
    void cleanup()
    {
        curlsupport::setExtraCaSource(nullptr);
        restartSeam() = m_seam;
        setDialogService(nullptr);
        m_folder.reset();
    }

    void accessCodeUnlocksTheUploadFields_data()
    {
        // QtTest calls this before init(), so the rows carry values only and the test writes the
        // settings file itself.
        QTest::addColumn<QString>("bewaard");   // [FTP] "Toegangscode"
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("fout");      // a near miss that stays locked
        QTest::newRow("delivered") << QString() << "KWZ!&*+" << "kwz!&*+";
        // The near miss in this row is the code that opens the fields in the row above: a code of
        // one's own replaces the delivered one and does not come on top of it. The first row's
        // near miss differs in upper and lower case only.
        QTest::newRow("own, as a hash") << paswoordhash(QStringLiteral("Eigen-7")) << "Eigen-7" << "KWZ!&*+";
    }
    void accessCodeUnlocksTheUploadFields()
    {
        QFETCH(QString, bewaard);
        QFETCH(QString, code);
        QFETCH(QString, fout);
        if (!bewaard.isEmpty())
            zetFtp(QStringLiteral("Toegangscode"), bewaard);
        zetFtp(QStringLiteral("URL"), QStringLiteral("ftp.club.nl"));
        Sleutelbos bos;
        FTPqor2000 w(nullptr, bos.geheimen());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLineEdit *url = tekstvak(w, "Text2");
        QCOMPARE(url->text(), QStringLiteral("ftp.club.nl"));
        QVERIFY(!url->isEnabled());

        QLineEdit *vak = tekstvak(w, "Text1");
        QTest::keyClicks(vak, fout);
        QVERIFY(!url->isEnabled());
        // Emptied first, or the right code would be typed behind the near miss and not match.
        vak->clear();
        // The field is judged at each keystroke, without Enter or a button: after six of the seven
        // characters the upload fields are still locked, and the seventh opens them.
        QTest::keyClicks(vak, code.chopped(1));
        QVERIFY(!url->isEnabled());
        QTest::keyClicks(vak, code.right(1));
        QVERIFY(url->isEnabled());
        QVERIFY(tekstvak(w, "Text6")->isEnabled());
        // With a code of one's own the settings hold its hash, so the text as typed must not be
        // found there.
        QVERIFY(!ini(QStringLiteral("Toegangscode")).contains(code));
        QTest::keyClick(&w, Qt::Key_Escape);
    }

    // Plain FTP and the SFTP host key are upload settings: locked until the
    // access code is typed, then chosen by keyboard and written to [FTP].
    void plainFtpAndSftpKeyAreLockedUploadSettings()
    {
        // Stored before the window opens, to show that a locked field can still be read.
        zetFtp(QStringLiteral("SFTPvingerafdruk"), QStringLiteral("SHA256:oud"));
        Sleutelbos bos;
        {
            FTPqor2000 w(nullptr, bos.geheimen());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            auto *plain = w.findChild<QCheckBox *>(QStringLiteral("CheckOnbeveiligd"));
            QLineEdit *vinger = tekstvak(w, "TextVingerafdruk");
            QVERIFY(plain && vinger);
            QCOMPARE(vinger->text(), QStringLiteral("SHA256:oud"));
            QVERIFY(!plain->isEnabled());
            QVERIFY(!vinger->isEnabled());
            QTest::keyClicks(tekstvak(w, "Text1"), QStringLiteral("KWZ!&*+"));
            QVERIFY(plain->isEnabled());
            plain->setFocus();
            // Space toggles the box; the check after it proves that it was off before.
            QTest::keyClick(plain, Qt::Key_Space);
            QVERIFY(plain->isChecked());
            vinger->setFocus();
            vinger->selectAll();
            QTest::keyClicks(vinger, QStringLiteral("SHA256:RQ0/l250eBTGfGFdu+T2RVgFgCEkxmVB+fr5i435LIE"));
            // This field has no check of its own on being unlocked: a disabled field ignores keys,
            // so the path would then be missing from the settings below.
            QTest::keyClicks(tekstvak(w, "TextSleutelbestand"), QStringLiteral("/home/club/.ssh/id_ecdsa"));
            klik(w, "Command3");
        }
        QCOMPARE(ini(QStringLiteral("FTPonbeveiligd")), QStringLiteral(" 1"));
        QCOMPARE(ini(QStringLiteral("SFTPvingerafdruk")),
                 QStringLiteral("SHA256:RQ0/l250eBTGfGFdu+T2RVgFgCEkxmVB+fr5i435LIE"));
        QCOMPARE(ini(QStringLiteral("SFTPsleutelbestand")), QStringLiteral("/home/club/.ssh/id_ecdsa"));
        // Reads the setting back the way the program does, which shows that " 1", with its space,
        // is understood as on.
        const Instellingen s = leesFtpInstellingen(bos.geheimen());
        QVERIFY(s.onbeveiligdFtp);
    }

    void aChosenProviderBecomesTheMailAccount()
    {
        Sleutelbos bos;
        {
            FTPqor2000 w(nullptr, bos.geheimen());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            GridView *g = tabel(w);
            Grid &t = w.providers();
            // Rows are found by provider name, so the test does not depend on the order in which
            // the window lists them.
            const int derde = t.findRow(QStringLiteral("Derde"), provider::Naam);
            const int ander = t.findRow(QStringLiteral("Ander"), provider::Naam);
            vink(g, ander, provider::Keuze);
            // The choice is exclusive: ticking the second provider unticks the first.
            vink(g, derde, provider::Keuze);
            QCOMPARE(t.cellChecked(ander, provider::Keuze), CellCheck::Unchecked);
            QCOMPARE(t.cellChecked(derde, provider::Keuze), CellCheck::Checked);
            typ(g, derde, provider::Wachtwoord, QStringLiteral("Derde-Geheim"));
            // Once typed, the password is never shown again.
            QCOMPARE(t.textMatrix(derde, provider::Wachtwoord), QString::fromUtf16(kVerborgen));
            // The account fields follow the chosen row by themselves, without a button in between.
            QCOMPARE(tekstvak(w, "Text7")->text(), QStringLiteral("derde@derde.invalid"));
            QCOMPARE(tekstvak(w, "Text10")->text(), QStringLiteral("smtp.derde.invalid"));
            QCOMPARE(tekstvak(w, "Text13")->text(), QStringLiteral("465"));
            // Authentication ticked on a row that is not chosen still counts.
            vink(g, ander, provider::Authorisatie);
            QTest::keyClicks(tekstvak(w, "Text11"), QStringLiteral("club@club.nl"));

            klik(w, "Command3");
            QCOMPARE(w.result(), int(QDialog::Accepted));
            // Saving only sets this flag; the restart count at the end of the test is still 0.
            QCOMPARE(globals().herstartnodig, -1);
        }
        QCOMPARE(ini(QStringLiteral("Accountnaam")), QStringLiteral("derde@derde.invalid"));
        QCOMPARE(ini(QStringLiteral("SMTPserver")), QStringLiteral("smtp.derde.invalid"));
        QCOMPARE(ini(QStringLiteral("SMTPpoort")), QStringLiteral("465"));
        QCOMPARE(ini(QStringLiteral("Afzenderadres")), QStringLiteral("club@club.nl"));
        // The tick comes from "Ander", although the account is taken from "Derde". No row has SSL
        // ticked, hence " 0" for that setting.
        QCOMPARE(ini(QStringLiteral("Authorisatie")), QStringLiteral(" 1"));
        QCOMPARE(ini(QStringLiteral("SSL")), QStringLiteral(" 0"));
        QCOMPARE(bos.inhoud.value(QString::fromUtf16(kMailpaswoordSleutel)), QStringLiteral("Derde-Geheim"));
        // Searches the whole content of both files, so the password is found under whatever key or
        // column it might have been written.
        QVERIFY(!qortest::readAll(inipad()).contains("Derde-Geheim"));
        QVERIFY(!qortest::readAll(providerbestand()).contains("Derde-Geheim"));

        // Reopened: the password reads "XXXXXXXX", and choosing that row again
        // leaves the stored password as it is.
        FTPqor2000 w(nullptr, bos.geheimen());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Grid &t = w.providers();
        const int derde = t.findRow(QStringLiteral("Derde"), provider::Naam);
        QCOMPARE(t.textMatrix(derde, provider::Wachtwoord), QString::fromUtf16(kVerborgen));
        // Ticked twice, so the row is chosen once whatever state it started in. The danger is the
        // placeholder in the password cell: if it were taken for a typed password, it would
        // replace the real one in the keyring.
        vink(tabel(w), derde, provider::Keuze);
        vink(tabel(w), derde, provider::Keuze);
        QTest::keyClick(&w, Qt::Key_Escape);   // the close box writes, no restart
        QCOMPARE(bos.inhoud.value(QString::fromUtf16(kMailpaswoordSleutel)), QStringLiteral("Derde-Geheim"));
        QCOMPARE(m_herstarts, 0);
    }

    void defaultsAndAnOldClearPassword()
    {
        // The stored ports 1 and 2 are not kept: the window shows 110 and 25 in their place.
        zetFtp(QStringLiteral("Pop3poort"), QStringLiteral("1"));
        zetFtp(QStringLiteral("SMTPpoort"), QStringLiteral("2"));
        zetFtp(QStringLiteral("Mailpaswoord"), QStringLiteral("Oud-Wachtwoord"));
        Sleutelbos bos;
        {
            FTPqor2000 w(nullptr, bos.geheimen());
            // Checked before show(), so the constructor has already filled the fields.
            QCOMPARE(tekstvak(w, "Text12")->text(), QStringLiteral("110"));
            QCOMPARE(tekstvak(w, "Text13")->text(), QStringLiteral("25"));
            QCOMPARE(tekstvak(w, "Text8")->text(), QStringLiteral("Oud-Wachtwoord"));
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // Closing the window saves as well: without Command3 the password still moves to the
            // keyring and port 110 replaces the 1 in the file.
            w.close();
        }
        // The clear password moved to the keyring and left the file.
        QCOMPARE(bos.inhoud.value(QString::fromUtf16(kMailpaswoordSleutel)), QStringLiteral("Oud-Wachtwoord"));
        QVERIFY(!qortest::readAll(inipad()).contains("Oud-Wachtwoord"));
        QCOMPARE(ini(QStringLiteral("Pop3poort")), QStringLiteral("110"));
    }

    // The extra CA file and a server with its own port, typed and saved;
    // the CA file then serves the mail: with it the local server (whose
    // certificate the system does not know) takes the test mail, without it
    // the connection is refused. A file that holds no certificate is refused
    // before anything is written.
    void caFileAndServerPortAreSettings()
    {
        Sleutelbos bos;
        const QString geenPem = m_folder->file(QStringLiteral("geen.pem"));
        QVERIFY(qortest::writeAll(geenPem, "geen certificaat"));
        {
            FTPqor2000 w(nullptr, bos.geheimen());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // The server and CA fields are upload settings too, so keys typed into them before the
            // code would be lost.
            QTest::keyClicks(tekstvak(w, "Text1"), QStringLiteral("KWZ!&*+"));
            QLineEdit *url = tekstvak(w, "Text2");
            url->setFocus();
            QTest::keyClicks(url, QStringLiteral("sftp.club.nl:2222"));
            QLineEdit *ca = tekstvak(w, "TextCAbestand");
            QVERIFY(ca && ca->isEnabled());
            ca->setFocus();
            QTest::keyClicks(ca, geenPem);
            m_dialogs->messageAnswers = {MsgResult::Ok};
            klik(w, "Command3");
            QVERIFY(m_dialogs->sawMessage(QStringLiteral("bevat geen certificaat")));
            QVERIFY(w.isVisible());
            // The server typed was fine, yet it was not written either: the CA file is checked
            // before the first setting goes to disk.
            QVERIFY(ini(QStringLiteral("URL")).isEmpty());
            ca->selectAll();
            QTest::keyClicks(ca, m_ca->cert());
            klik(w, "Command3");
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(ini(QStringLiteral("URL")), QStringLiteral("sftp.club.nl:2222"));
        QCOMPARE(ini(QStringLiteral("CA-bestand")), m_ca->cert());
        QCOMPARE(leesFtpInstellingen(bos.geheimen()).caBestand, m_ca->cert());

        // Only the setting vouches for the local server now.
        qunsetenv("QOR_SMTP_CAFILE");
        // Called once in this test. The setting emptied later on takes effect without a second
        // call, so the file name is looked up when mail is sent and not fixed here.
        installeerCaBestand();
        const auto testmail = [&] {
            FTPqor2000 w(nullptr, bos.geheimen());
            w.show();
            // QVERIFY contains a bare `return;`, which does not compile in a lambda that returns a
            // string, so it sits in a lambda of its own. A failure is recorded, but `testmail`
            // goes on.
            [&] { QVERIFY(QTest::qWaitForWindowExposed(&w)); }();
            const int lokaal = w.providers().findRow(QStringLiteral("Lokaal"), provider::Naam);
            vink(tabel(w), lokaal, provider::Keuze);
            typ(tabel(w), lokaal, provider::Wachtwoord, qortest::SmtpServer::kPassword);
            QTest::keyClicks(tekstvak(w, "Text11"), QStringLiteral("club@club.nl"));
            // Messages of an earlier run are dropped, so the returned text belongs to this mail
            // alone.
            m_dialogs->shown.clear();
            // Two answers for the one message expected: an extra message is answered as well and
            // shows up behind a '|' in the returned text.
            m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
            klik(w, "Command5");
            w.close();
            return m_dialogs->messages().join(QLatin1Char('|'));
        };
        const int voor = m_smtp->received().size();
        QString gezien = testmail();
        QVERIFY2(gezien.contains(QStringLiteral("E-mail met succes verstuurd!")), qPrintable(gezien));
        // The success message alone is not enough; the server must have taken exactly one mail.
        // After the refused attempt the count is still the same.
        QCOMPARE(m_smtp->received().size(), voor + 1);
        zetFtp(QStringLiteral("CA-bestand"), QString());
        gezien = testmail();
        QVERIFY2(gezien.contains(QStringLiteral("versturen mislukt")), qPrintable(gezien));
        QVERIFY2(!gezien.contains(QLatin1Char('|')), qPrintable(gezien)); // one message, not two
        QCOMPARE(m_smtp->received().size(), voor + 1);
        // The environment belongs to the whole process, so the variable is set again for the tests
        // that follow.
        qputenv("QOR_SMTP_CAFILE", m_ca->cert().toLocal8Bit());
    }

    // The settings file and the provider table are written as one: whatever
    // byte the disk fills at, both are as they were or both are new, and a
    // window whose save failed says nothing was changed.
    void settingsFileAndProviderTableAreOneStep()
    {
        Sleutelbos bos;
        // Starts from the stored settings and changes two of them, so a difference in the file
        // comes from this save.
        Instellingen s = leesFtpInstellingen(bos.geheimen());
        s.afzender = QStringLiteral("club@club.nl");
        s.url = QStringLiteral("ftp.club.nl");
        Grid tabel;
        QVERIFY(GridFile::load(tabel, providerbestand(), GridSave::WithLayout));
        tabel.setTextMatrix(1, provider::Naam, QStringLiteral("Nieuw"));
        const QByteArray oudIni = qortest::readAll(inipad());
        const QByteArray oudTabel = qortest::readAll(providerbestand());
        // The budget goes 0, 61, 122 and so on, which moves the point of failure through the save
        // in steps. There is no upper limit: the loop ends at the first save that succeeds, or
        // when a check fails and leaves the test.
        for (qint64 budget = 0;; budget += 61) {
            Opslag o;
            {
                // The inner block ends the simulated full disk before the files are read and
                // compared.
                faults::FailingWrites vol(faults::Writer::File, budget);
                o = schrijfFtpInstellingen(s, tabel, false, false, bos.geheimen());
            }
            if (o.opgeslagen)
                break;
            // A save that did not succeed must give a reason, as the window builds its message on
            // it.
            QVERIFY(!o.fout.isEmpty());
            QCOMPARE(qortest::readAll(inipad()), oudIni);
            QCOMPARE(qortest::readAll(providerbestand()), oudTabel);
        }
        QCOMPARE(ini(QStringLiteral("Afzenderadres")), QStringLiteral("club@club.nl"));
        Grid bewaard;
        QVERIFY(GridFile::load(bewaard, providerbestand(), GridSave::WithLayout));
        QCOMPARE(bewaard.textMatrix(1, provider::Naam), QStringLiteral("Nieuw"));

        // In the window: the message says nothing changed, and it stays open.
        FTPqor2000 w(nullptr, bos.geheimen());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClicks(tekstvak(w, "Text11"), QStringLiteral("ander@club.nl"));
        m_dialogs->messageAnswers = {MsgResult::Ok};
        {
            // No budget this time, and the failure lasts for the click only, so that closing the
            // window later can write normally.
            faults::FailingWrites vol(faults::Writer::File);
            klik(w, "Command3");
        }
        // Only the end is compared, because the cause of the failure comes before it.
        QVERIFY(m_dialogs->messages().last().endsWith(QStringLiteral("De instellingen zijn niet gewijzigd.")));
        QVERIFY(w.isVisible());
        // Still the address saved by the loop above, not the one typed in the window.
        QCOMPARE(ini(QStringLiteral("Afzenderadres")), QStringLiteral("club@club.nl"));
        // Closing saves as well, so it has to come after the check on the unchanged address.
        w.close();
    }

    // The mailbox named is read only when its name holds "pop" or "imap": the
    // window says so as the name is typed, and which port is read on.
    void mailboxNameAndPortAreExplained_data()
    {
        QTest::addColumn<QString>("naam");
        QTest::addColumn<QString>("poort");
        QTest::addColumn<QString>("uitleg");
        QTest::newRow("address") << "127.0.0.1" << "110" << "Wordt niet gelezen: de naam bevat geen \"pop\" of \"imap\".";
        // Port 995 does not make up for the name: without "pop" or "imap" in it the mailbox is not
        // read, whatever the port.
        QTest::newRow("provider") << "mail.provider.nl" << "995"
                                  << "Wordt niet gelezen: de naam bevat geen \"pop\" of \"imap\".";
        // The name qualifies, but 110 is the unencrypted port, so the text says that it is passed
        // over for 995 or 993. A port of one's own, such as 10993 in the next row, is used as
        // typed.
        QTest::newRow("pop, clear port") << "pop.provider.nl" << "110"
                                         << "Poort: niet gebruikt: versleuteld via 995 (POP3) of 993 (IMAP)";
        QTest::newRow("imap, own port") << "imap.club.nl" << "10993" << "Poort: versleuteld (TLS) via poort 10993";
    }
    void mailboxNameAndPortAreExplained()
    {
        QFETCH(QString, naam);
        QFETCH(QString, poort);
        QFETCH(QString, uitleg);
        Sleutelbos bos;
        FTPqor2000 w(nullptr, bos.geheimen());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLineEdit *server = tekstvak(w, "Text9");
        server->setFocus();
        QTest::keyClicks(server, naam);
        QLineEdit *p = tekstvak(w, "Text12");
        p->setFocus();
        // The port field can hold a default such as 110, so the typed port has to replace it.
        p->selectAll();
        QTest::keyClicks(p, poort);
        // The text is compared before anything is saved: it follows the name and the port while
        // they are typed.
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("LabelPostbus"))->text(), uitleg);
        w.close();
        // The port is stored as typed, even in the row where the text says that 110 is not used.
        QCOMPARE(ini(QStringLiteral("Pop3poort")), poort);
    }

    void klaarRestartsWithoutWriting()
    {
        Sleutelbos bos;
        FTPqor2000 w(nullptr, bos.geheimen());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClicks(tekstvak(w, "Text11"), QStringLiteral("nieuw@club.nl"));
        // Command4 leaves the typed address behind, unlike Command3 and the close box, which both
        // save.
        klik(w, "Command4");
        QCOMPARE(m_herstarts, 1);
        QVERIFY(ini(QStringLiteral("Afzenderadres")).isEmpty());
        // The number of writes is checked, not the content, so that writing an unchanged value
        // would be noticed too.
        QCOMPARE(bos.schrijfbeurten, 0);
    }

    void testMailGoesThroughTheChosenRow()
    {
        // The stored account points elsewhere; the chosen row is the local server.
        zetFtp(QStringLiteral("Accountnaam"), QStringLiteral("niemand@elders.invalid"));
        // Names ending in `.invalid` are reserved and do not resolve, so a test mail sent through
        // the stored account could not arrive and the test would fail.
        zetFtp(QStringLiteral("SMTPserver"), QStringLiteral("smtp.elders.invalid"));
        Sleutelbos bos;
        FTPqor2000 w(nullptr, bos.geheimen());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Grid &t = w.providers();
        const int lokaal = t.findRow(QStringLiteral("Lokaal"), provider::Naam);
        vink(tabel(w), lokaal, provider::Keuze);
        // Command3 is not used in this test: the mail must go out with the password just typed in
        // the row.
        typ(tabel(w), lokaal, provider::Wachtwoord, qortest::SmtpServer::kPassword);
        QTest::keyClicks(tekstvak(w, "Text11"), QStringLiteral("club@club.nl"));
        const int voor = m_smtp->received().size();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command5");
        QVERIFY2(m_dialogs->sawMessage(QStringLiteral("E-mail met succes verstuurd!")),
                 qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        // Keeps trying for a while, since the mail may show up at the server a little after the
        // window reports success.
        QTRY_COMPARE(m_smtp->received().size(), voor + 1);
        // There is a last mail to read, because the comparison above leaves the test if none was
        // added.
        const QJsonObject bericht = m_smtp->received().last();
        QCOMPARE(bericht.value(QStringLiteral("subject")).toString(),
                 QStringLiteral("Kopie: QOR2015 Mail instellingen testen"));
        // "tester" is no address: the test goes to the sender.
        QCOMPARE(qortest::ontvangers(bericht), QStringList{QStringLiteral("club@club.nl")});

        // A wrong password for that row: reported as failed.
        typ(tabel(w), lokaal, provider::Wachtwoord, QStringLiteral("fout"));
        // One message that says why, and the window is ready again.
        m_dialogs->shown.clear();
        // One answer more than needed, so that a second message would be answered and counted by
        // the check on the size.
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        klik(w, "Command5");
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY2(m_dialogs->messages().constFirst().startsWith(QStringLiteral("E-mail(s) versturen mislukt!")),
                 qPrintable(m_dialogs->messages().constFirst()));
        QVERIFY(w.isVisible());
        // The refused attempt left nothing at the server: the one extra mail is that of the first
        // attempt.
        QCOMPARE(m_smtp->received().size(), voor + 1);
        w.close();
    }
};

// Makes the QApplication that the widgets need. The include after it brings in the meta-object
// code, needed because the class with Q_OBJECT stands in a .cpp file.
QTEST_MAIN(TestGuiFtpqor2000)
#include "tst_gui_ftpqor2000.moc"
