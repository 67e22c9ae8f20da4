// "Bricon thuisservice inlezen" of the import window, used from the keyboard:
// the station's race file fetched from a local HTTPS export into the race's
// folder and listed there; wrong answers stop before anything is fetched; a
// failed download is shown.

#include "coresupport.h"
#include "core/support_smtp.h"
#include "exchange/koppelingen.h"
#include "httpsupport.h"
#include "testpaths.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/startup.h"
#include "exchange/webexport.h"
#include "exchange/windows/diskette.h"
#include "platform/windows/dialogs.h"
#include "race_setup/taskstart.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace qor;

// The HTTPS server and its certificate live for the whole class, while the program folder, the
// settings and the scripted dialogs are made anew before each test. A test scripts the answers,
// opens the window, presses its button through knop and then compares the dialogs shown, the
// requests the server got and the files in the race folder.
class TestGuiWebexport : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    qortest::HttpServer m_server;
    QTemporaryDir m_export;
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Shared with the dialog service, so a test can script answers before the button press and
    // read the shown dialogs afterwards.
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    // QVERIFY returns from the function it stands in, so a missing or disabled button is recorded
    // as a failure here, but the caller still runs on to its own checks.
    void knop(Diskette &w)
    {
        auto *command6 = w.findChild<QPushButton *>(QStringLiteral("Command6"));
        QVERIFY(command6 && command6->isEnabled());
        command6->setFocus();
        QTest::keyClick(command6, Qt::Key_Space);
    }

private slots:
    void initTestCase()
    {
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        QVERIFY(qortest::HttpServer::exportStarten(m_server, m_export, m_ca->cert(), m_ca->key(), QStringLiteral(QOR_TEST_DATA "/exchange/WA252466-ORLEANS.UDP")));
    }

    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        m_dialogs->onUnexpected = [](const QString &) {};
        setDialogService(m_dialogs);
        webexport::opties().caBestand = m_ca->cert();
        webexport::opties().totaalTimeoutSec = 5;
        exchange::koppelingen().webexporttoken = [] { return QString(); };
        // Written again for every test, because the folder is new and the server's port is known
        // only at run time.
        QVERIFY(schrijfini(inipad(), QString::fromLatin1(webexport::kSectie), QString::fromLatin1(webexport::kHostSleutel),
                           QStringLiteral("127.0.0.1:%1").arg(m_server.port())));
        globals().wedvluchtcode = QStringLiteral("A25");
    }
    void cleanup()
    {
        // The options are reached by reference and outlive the test, so they go back to their
        // defaults. The folder goes last, after the program state set up in it is reset.
        webexport::opties() = http::Opties();
        exchange::koppelingen().webexporttoken = nullptr;
        setDialogService(nullptr);
        qortest::resetProgramState();
        m_folder.reset();
    }

    void fetchesIntoTheRaceFolder()
    {
        Diskette w(taakvoorbereiden(4));
        // Lower case is accepted. The type stays w in the request, a25 becomes A-25 there, and the
        // saved name is built in capitals from W, A25 and 2466: WA252466.UDP.
        m_dialogs->inputAnswers = {QStringLiteral("w"), QStringLiteral("2466"), QStringLiteral("a25")};
        knop(w);
        QCOMPARE(m_dialogs->unexpected, QStringList());
        QCOMPARE(m_dialogs->messages(), QStringList());
        QCOMPARE(m_dialogs->shown.at(0).title, QStringLiteral("Welk UDP-bestand inlezen D of W?"));
        QVERIFY(m_server.requests().contains(
            QStringLiteral("GET /paslive/export_UDP.php?countryCode=NL&raceCode=A-25&clubLicense=2466"
                           "&appToken=7391b802kzwmxqtrvnbplhyc&fileType=w")));
        const QString map = m_folder->file(QStringLiteral("transmit/A25"));
        QVERIFY(QFile::exists(map + QStringLiteral("/WA252466.UDP")));
        QCOMPARE(QDir::fromNativeSeparators(w.Dir1()->text()), map);
        QCOMPARE(w.File1()->count(), 1);
        QCOMPARE(globals().wedvluchtcode, QStringLiteral("A25"));
    }

    void wrongAnswersFetchNothing_data()
    {
        QTest::addColumn<QStringList>("antwoorden");
        QTest::addColumn<QString>("melding");
        // Each script ends at the refused answer, since no further question may follow. The blank
        // before the D is not trimmed, so this case stops at the first question; A2 stops at the
        // third.
        QTest::newRow("type with a blank") << QStringList{" D"} << "Onjuiste code, moet D (na inkorven) of W( na lichten) zijn!!";
        QTest::newRow("npo 99") << QStringList{"D", "99"} << "Onjuist NPO-nummer inkorflokaal!!";
        QTest::newRow("npo 2621") << QStringList{"D", "2621"} << "Onjuist NPO-nummer inkorflokaal!!";
        QTest::newRow("race code of two") << QStringList{"D", "2466", "A2"} << "Onjuiste wedvluchtcode: A2";
    }
    void wrongAnswersFetchNothing()
    {
        QFETCH(QStringList, antwoorden);
        QFETCH(QString, melding);
        // The server runs on across the tests, so the count before the press is the base for the
        // comparison.
        const int verzoeken = int(m_server.requests().size());
        Diskette w(taakvoorbereiden(4));
        m_dialogs->inputAnswers = antwoorden;
        m_dialogs->messageAnswers = {MsgResult::Ok};
        knop(w);
        QCOMPARE(m_dialogs->unexpected, QStringList());
        QCOMPARE(m_dialogs->messages(), QStringList{melding});
        QCOMPARE(int(m_server.requests().size()), verzoeken);
    }

    void failedDownloadIsShown()
    {
        webexport::opties().caBestand.clear();   // the export's certificate is not trusted
        Diskette w(taakvoorbereiden(4));
        m_dialogs->inputAnswers = {QStringLiteral("D"), QStringLiteral("2466"), QStringLiteral("A25")};
        m_dialogs->messageAnswers = {MsgResult::Ok};
        knop(w);
        QCOMPARE(m_dialogs->unexpected, QStringList());
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("Udp-bestand inlezen mislukt!! err-code= ")));
        // The message may not show the appToken of the download request; its first characters are
        // enough to find it.
        QVERIFY(!m_dialogs->messages().join(u' ').contains(QLatin1String("7391b802")));
        // D, A25 and 2466 would make this name; a failed download must leave no such file.
        QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("transmit/A25/DA252466.UDP"))));
    }
};

QTEST_MAIN(TestGuiWebexport)
#include "tst_gui_webexport.moc"
