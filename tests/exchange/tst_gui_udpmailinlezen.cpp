// The automatic reading of mailed race files in the import window, used from
// the keyboard against a real mailbox (Dovecot, POP3S on 127.0.0.1): the
// race's file mailed by a station is read for both organisations and filed,
// a mail from an unknown sender stays in the mailbox and is logged, the stop
// box ends the reading with a restart; a wrong race code reads nothing and a
// mailbox that refuses the login is reported.

#include "core/koppelingen.h"
#include "coresupport.h"
#include "basketing/support_basketing.h"
#include "core/support_smtp.h"
#include "exchange/koppelingen.h"
#include "platform/support_dovecot.h"

#include "core/globals.h"
#include "core/mailinstellingen.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "exchange/udpmailinlezen.h"
#include "exchange/windows/diskette.h"
#include "platform/clock.h"
#include "platform/gridfile.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace qor;
using qortest::Postbusserver;

// Works the Diskette window by key presses while a real mail server, started once for the whole
// run, holds the mail. Before each test init() resets the program, swaps the dialogs, clock,
// restart and mailbox settings for controlled ones, and lets the window's own export make the race
// file whose bytes are later mailed back. A test scripts its dialog answers before it presses
// Command1, then compares the pigeon store, the mailbox count, the dialogs and the restart count
// with what it expects. cleanup() takes the hooks away again before the program folder goes.
class TestGuiUdpMailInlezen : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    // Declared after m_ca and so destroyed before it: the server was started with that
    // certificate.
    std::unique_ptr<Postbusserver> m_server;
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    // The seam as it was before init() changed it; cleanup() puts it back.
    RestartSeam m_herstart;
    int m_herstarts = 0;
    // The exact bytes of the exported DA241234.UDP, used as attachment and to compare the filed
    // copy with.
    QByteArray m_racebestand;
    QString m_wachtwoord;

    QString transmit() const { return m_folder->file(QStringLiteral("transmit")); }

private slots:
    void initTestCase()
    {
        QOR_VEREIST_DOVECOT();
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        QString waarom;
        m_server = Postbusserver::start(*m_ca, &waarom);
        QVERIFY2(m_server, qPrintable(waarom));
    }

    void init()
    {
        // The server outlives each test, so mail left behind by one would spoil the next one's
        // aantal().
        m_server->leegmaken();
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(QDate(2024, 5, 18), QTime(20, 15, 30))));
        m_dialogs = std::make_shared<ScriptedDialogs>();
        // An unexpected dialog does nothing at the moment it appears; the tests compare the
        // unexpected list with an empty one afterwards.
        m_dialogs->onUnexpected = [](const QString &) {};
        setDialogService(m_dialogs);
        printer().setOutputPdf(m_folder->file(QStringLiteral("afdruk.pdf")));
        m_herstart = restartSeam();
        m_herstarts = 0;
        // A restart starts no program and ends none: start reports success and quit adds one to
        // the counter, so the test can carry on and check it.
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [this] { ++m_herstarts; };
        desktop::seam().open = [](const QUrl &) { return true; };

        // The station's mailbox: the name chooses POP3, the test server stands in for it.
        QVERIFY(schrijfini(inipad(), QStringLiteral("FTP"), QStringLiteral("pop3server"),
                           QStringLiteral("pop.provider.test")));
        QVERIFY(schrijfini(inipad(), QStringLiteral("FTP"), QStringLiteral("Accountnaam"), Postbusserver::kUser));
        m_wachtwoord = Postbusserver::kPassword;
        // The password is fetched from the member at each call, so a test can still change it
        // after init().
        core::koppelingen().mailwachtwoordbron = [this] { return m_wachtwoord; };
        // Host, port and CA file are replaced at the last moment, because the ini file names a
        // provider and the port comes from the running server.
        exchange::koppelingen().mailboxaanpassing = [this](mailbox::Server &s) {
            s.host = QStringLiteral("127.0.0.1");
            s.port = m_server->pop3Poort;
            s.caFile = m_ca->cert();
            s.connectTimeoutSeconds = 5;
        };
        Grid adresboek;
        // Row 0 is the fixed heading row, so the first address stands in row 1; row 2 stays empty.
        adresboek.setRows(3);
        adresboek.setCols(3);
        adresboek.setFixedRows(1);
        adresboek.setTextMatrix(1, 0, QStringLiteral("Inkorflokaal 1234"));
        adresboek.setTextMatrix(1, 1, QStringLiteral("lokaal1234@station.test"));
        QVERIFY(GridFile::save(adresboek, m_folder->file(QStringLiteral("email-adressen.grd")), GridSave::DataOnly));

        // The race with one member, one pool sheet and one pigeon; its file
        // is written as a basketing centre writes it.
        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
        globals().alleniveausexporteren = true;
        qortest::lid(QStringLiteral("12340001"), QStringLiteral("Jansen"), QStringLiteral("1234"));
        RecordStore &vs = shared().vspoule;
        vs.addNew();
        vs.setField(QStringLiteral("Lid"), QStringLiteral("12340001"));
        vs.setField(QStringLiteral("Org"), QStringLiteral("A01"));
        // The organisation followed by the member number: A01 and 12340001 give A0112340001.
        vs.setField(QStringLiteral("OrgLid"), QStringLiteral("A0112340001"));
        vs.setField(QStringLiteral("Lokaal"), QStringLiteral("1234"));
        vs.setField(QStringLiteral("niv"), QStringLiteral("1"));
        vs.setField(QStringLiteral("Inleg"), 1);
        QVERIFY(vs.update());
        qortest::duif(QStringLiteral("12340001"), QStringLiteral("24"), QStringLiteral("1234567"), 1);
        QVERIFY(QDir().mkpath(transmit()));
        {
            Diskette w(taakvoorbereiden(4));
            // Two questions are answered in order: the first with the value it proposes, the
            // second with 1234, which returns in the file name DA241234.UDP.
            m_dialogs->inputAnswers = {ScriptedDialogs::kProposed, QStringLiteral("1234")};
            QTest::keyClick(w.Option4(), Qt::Key_Space);
            QTest::keyClick(w.Command1(), Qt::Key_Space);
        }
        QFile f(transmit() + QStringLiteral("/DA241234.UDP"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_racebestand = f.readAll();
        f.close();
        // With the exported file gone, the tests can get it back through the mail alone.
        QVERIFY(f.remove());
        // The calculation station has not got the pigeon yet.
        QVERIFY(shared().duif.deleteAll());
        // The export's dialogs and any unused answers are dropped, or they would count in the test
        // that follows.
        m_dialogs->shown.clear();
        m_dialogs->inputAnswers.clear();
    }
    void cleanup()
    {
        // Both hooks capture this test object, so they must not stay behind in the program.
        exchange::koppelingen().mailboxaanpassing = nullptr;
        core::koppelingen().mailwachtwoordbron = nullptr;
        printer().killDoc();
        printer().forgetOutput();
        desktop::resetSeam();
        restartSeam() = m_herstart;
        setDialogService(nullptr);
        Clock::setInstance(nullptr);
        qortest::resetProgramState();
        // The folder goes last, after the printer and the program state that were given paths in
        // it.
        m_folder.reset();
    }

    void readsMailedFileUntilStopped()
    {
        // The sender has a display name and capitals, while the address book holds the bare
        // address in lower case; the two must still match.
        QVERIFY(m_server->bezorg(qortest::maakBericht("Lokaal 1234 <Lokaal1234@Station.test>", "UDP bestand van wedvlucht",
                                                      "Inkorving klaar", {{"DA241234.UDP", m_racebestand}})));
        QVERIFY(m_server->bezorg(qortest::maakBericht("onbekend@elders.test", "UDP", "x",
                                                      {{"WA241234.UDP", m_racebestand}})));

        Diskette w(taakvoorbereiden(4));
        w.show();
        w.setMailpauze(30);
        QTest::keyClick(w.Check2(), Qt::Key_Space);
        QVERIFY(w.Check2()->isChecked());
        QVERIFY(QDir(transmit() + QStringLiteral("/A24")).exists());

        // During the first pause: what the run did, then the stop box.
        int duiven = -1;
        // Starts at -1, so that a callback that never ran is told apart from a run that read no
        // pigeons (0).
        QString status;
        // Queued before Command1 is pressed, since that key press returns after the reading has
        // ended; the timer fires from the event loop that runs meanwhile.
        QTimer::singleShot(0, &w, [&] {
            duiven = shared().duif.recordCount();
            status = w.StatusBar()->text();
            QTest::keyClick(w.Check4(), Qt::Key_Space);
        });
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};
        QTest::keyClick(w.Command1(), Qt::Key_Space);

        QCOMPARE(m_dialogs->unexpected, QStringList());
        QCOMPARE(m_herstarts, 1);
        QVERIFY(!w.Check2()->isChecked());
        QCOMPARE(duiven, 1);
        QVERIFY2(status.startsWith(QStringLiteral("Volgende e-mail sessie start over: 30 seconden.")), qPrintable(status));
        QVERIFY2(status.contains(QStringLiteral("1 D-bestanden ingelezen  /  0 W-bestanden ingelezen.")), qPrintable(status));
        const QString racemap = transmit() + QStringLiteral("/A24");
        QFile gearchiveerd(racemap + QStringLiteral("/DA241234.UDP"));
        QVERIFY(gearchiveerd.open(QIODevice::ReadOnly));
        QCOMPARE(gearchiveerd.readAll(), m_racebestand);
        QVERIFY(QFile::exists(racemap + QStringLiteral("/Mail-DA241234.txt")));
        QVERIFY(!QFile::exists(racemap + QStringLiteral("/WA241234.UDP")));
        // Two mails were delivered and one is left: the one that was read has been taken out of
        // the mailbox.
        QCOMPARE(m_server->aantal(), 1);
        QFile log(racemap + QStringLiteral("/Mail-meldingen.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("onbekend@elders.test"));
        QCOMPARE(w.File1()->count(), 1);
    }

    void wrongRaceCodeReadsNothing_data()
    {
        QTest::addColumn<QString>("antwoord");
        QTest::newRow("empty") << "";
        // One character short of a code such as A24.
        QTest::newRow("two characters") << "A2";
        QTest::newRow("cancelled") << ScriptedDialogs::kCancel;
        // Three characters, as long as A24, so a check on length alone would let this path
        // through.
        QTest::newRow("a path") << "../";
    }
    void wrongRaceCodeReadsNothing()
    {
        QFETCH(QString, antwoord);
        // A known sender and a good file, so that the answer to the race question is the one
        // reason to read nothing.
        QVERIFY(m_server->bezorg(qortest::maakBericht("lokaal1234@station.test", "UDP", "x",
                                                      {{"DA241234.UDP", m_racebestand}})));
        Diskette w(taakvoorbereiden(4));
        QTest::keyClick(w.Check2(), Qt::Key_Space);
        m_dialogs->inputAnswers = {antwoord};
        QTest::keyClick(w.Command1(), Qt::Key_Space);
        QCOMPARE(m_dialogs->unexpected, QStringList());
        // A wrong code is turned down without a message.
        QCOMPARE(m_dialogs->messages(), QStringList());
        QCOMPARE(m_server->aantal(), 1);
        QCOMPARE(shared().duif.recordCount(), 0);
        QCOMPARE(m_herstarts, 0);
    }

    void refusedLoginIsShown()
    {
        // Replaces the password set in init(); the account name stays right, so the login fails on
        // the password.
        m_wachtwoord = QStringLiteral("verkeerd");
        Diskette w(taakvoorbereiden(4));
        QTest::keyClick(w.Check2(), Qt::Key_Space);
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};
        m_dialogs->messageAnswers = {MsgResult::Ok};
        QTest::keyClick(w.Command1(), Qt::Key_Space);
        QCOMPARE(m_dialogs->unexpected, QStringList());
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("De postbus kon niet worden gelezen")));
        // The message may report the failure but must not show the password that was tried.
        QVERIFY(!m_dialogs->messages().join(u' ').contains(m_wachtwoord));
        QCOMPARE(m_herstarts, 0);
    }
};

// Supplies main() with an application object that can show widgets; the moc include below is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestGuiUdpMailInlezen)
#include "tst_gui_udpmailinlezen.moc"
