// The Zezaridov service key lives in the desktop keyring, never in the settings
// file: typed into the mail and FTP settings window, it is what the pigeon
// data upload sends. The test runs a real keyring daemon in a private D-Bus
// session.

#include "coresupport.h"

#include "core/settings.h"
#include "exchange/windows/ftpqor2000.h"
#include "members/koppelingen.h"
#include "members/windows/zezaridovsleutel.h"
#include "members/zezaridov.h"
#include "platform/windows/dialogs.h"

#include <QLineEdit>
#include <QPushButton>

#include <QProcess>
#include <QTest>

#include <csignal>

using namespace qor;

class TestKeyring : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;
    qint64 m_busPid = 0;

private slots:
    void initTestCase()
    {
        // A private session bus; the keyring daemon lives on it and ends with it.
        QProcess bus;
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--fork"), QStringLiteral("--print-address=1"),
                   QStringLiteral("--print-pid=1")});
        QVERIFY2(bus.waitForFinished(10000), "dbus-daemon did not start");
        const QStringList out = QString::fromLocal8Bit(bus.readAllStandardOutput()).split(QLatin1Char('\n'));
        QVERIFY(out.size() >= 2);
        const QString address = out.at(0).trimmed();
        m_busPid = out.at(1).trimmed().toLongLong();
        QVERIFY(address.startsWith(QLatin1String("unix:")));
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_home.path().toLocal8Bit());

        QProcess keyring;
        keyring.start(QStringLiteral("gnome-keyring-daemon"),
                      {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        QVERIFY(keyring.waitForStarted(10000));
        keyring.write("test-wachtwoord");
        keyring.closeWriteChannel();
        QVERIFY2(keyring.waitForFinished(20000), "gnome-keyring-daemon did not start");
    }

    void cleanupTestCase()
    {
        if (m_busPid > 0)
            ::kill(pid_t(m_busPid), SIGTERM);
    }

    // Typed by keyboard into the settings window and saved: in the keyring,
    // not in the settings file, and sent by the upload. A key of the wrong
    // form is refused with a message; an emptied field keeps the stored key.
    void keyTypedInTheSettingsWindow()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        auto dialogen = std::make_shared<ScriptedDialogs>();
        setDialogService(dialogen);
        installeerKeyringSleutel();
        QVERIFY(leesZezaridovSleutel().isEmpty());
        QCOMPARE(zezaridov::toegangssleutel(), QString::fromLatin1(zezaridov::kStandaardSleutel));

        const auto typEnBewaar = [&](const QString &sleutel) {
            FTPqor2000 w;
            w.show();
            [&] { QVERIFY(QTest::qWaitForWindowExposed(&w)); }();
            auto *vak = w.findChild<QLineEdit *>(QStringLiteral("TextZezaridovSleutel"));
            [&] { QVERIFY(vak); }();
            vak->setFocus();
            QTest::keyClick(vak, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(vak, Qt::Key_Delete);
            QTest::keyClicks(vak, sleutel);
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
            const bool dicht = !w.isVisible();
            w.close();
            return dicht;
        };

        const QString sleutel = QStringLiteral("ABCD1234EFGH5678IJ");
        QVERIFY(typEnBewaar(sleutel));
        QCOMPARE(leesZezaridovSleutel(), sleutel);
        QCOMPARE(zezaridov::toegangssleutel(), sleutel);
        QVERIFY(!qortest::readAll(inipad()).contains(sleutel.toLatin1()));
        QVERIFY(dialogen->shown.isEmpty());

        // Refused at "Instellingen opslaan" and again when the window is closed.
        dialogen->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        QVERIFY(!typEnBewaar(QStringLiteral("te-kort")));
        QVERIFY(dialogen->sawMessage(QStringLiteral("18 hoofdletters en cijfers")));
        QCOMPARE(leesZezaridovSleutel(), sleutel);

        QVERIFY(typEnBewaar(QString()));
        QCOMPARE(leesZezaridovSleutel(), sleutel);
        setDialogService(nullptr);
        members::koppelingen().zezaridovSleutel = nullptr;
    }
};

QTEST_MAIN(TestKeyring)
#include "tst_gui_keyring.moc"
