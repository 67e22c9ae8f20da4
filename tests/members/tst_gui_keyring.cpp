// The Zezaridov service key lives in the desktop keyring, never in the settings
// file. The test runs a real keyring daemon in a private D-Bus session.

#include "coresupport.h"

#include "core/settings.h"
#include "members/windows/zezaridovsleutel.h"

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

    void keyGoesToTheKeyringOnly()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        QVERIFY(leesZezaridovSleutel().isEmpty());
        const QString sleutel = QStringLiteral("TESTSLEUTEL-4711");
        QVERIFY(bewaarZezaridovSleutel(sleutel));
        QCOMPARE(leesZezaridovSleutel(), sleutel);
        QVERIFY(!qortest::readAll(inipad()).contains(sleutel.toLatin1()));
        QVERIFY(bewaarZezaridovSleutel(QStringLiteral("ANDERE")));
        QCOMPARE(leesZezaridovSleutel(), QStringLiteral("ANDERE"));
    }
};

QTEST_MAIN(TestKeyring)
#include "tst_gui_keyring.moc"
