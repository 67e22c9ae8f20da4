/*
 * Sets up a private D-Bus session bus in a temporary folder, points the process environment at it
 * and, unless the state is Geen, runs a keyring daemon there. The constructor does all the work in
 * a fixed order: configuration, bus, environment, keyring, wait. A failing step leaves its message
 * in m_fout and returns, so ok() has to be asked before the keyring is used. The environment
 * changes last beyond the object, and the destructor stops only the bus.
 */
#include "platform/support_keyring.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace qortest {

namespace {

// A session bus that knows no service files: nothing is started on it that
// the test did not start itself.
constexpr char kBusConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

Sleutelbosdaemon::Sleutelbosdaemon(Soort soort)
{
    if (!m_map.isValid()) {
        m_fout = QStringLiteral("no temporary folder");
        return;
    }
    const QString conf = m_map.filePath(QStringLiteral("bus.conf"));
    QFile f(conf);
    if (!f.open(QIODevice::WriteOnly) || f.write(kBusConfig) < 0) {
        m_fout = QStringLiteral("cannot write the bus configuration");
        return;
    }
    // Flushes the buffered text to disk before dbus-daemon reads it.
    f.close();
    QProcess bus;
    // With --fork the started process exits once the bus runs in the background, so
    // waitForFinished() returns while the bus lives on. QProcess no longer holds that bus, hence
    // the printed pid.
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + conf, QStringLiteral("--fork"),
                                              QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")});
    if (!bus.waitForFinished(10000) || bus.exitCode() != 0) {
        m_fout = QStringLiteral("dbus-daemon did not start");
        return;
    }
    const QStringList uit = QString::fromLocal8Bit(bus.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Address and pid share standard output: "unix:...\n1234\n" splits into the address, "1234"
    // and an empty last part.
    if (uit.size() < 2 || !uit.at(0).trimmed().startsWith(QLatin1String("unix:"))) {
        m_fout = QStringLiteral("dbus-daemon gave no address");
        return;
    }
    // Kept before the later steps, so the destructor also stops the bus when the keyring fails.
    m_busPid = uit.at(1).trimmed().toLongLong();
    const QString thuis = m_map.filePath(QStringLiteral("thuis"));
    QDir().mkpath(thuis);
    QFile::setPermissions(thuis, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Must precede the keyring start: child processes inherit these variables.
    qputenv("DBUS_SESSION_BUS_ADDRESS", uit.at(0).trimmed().toLocal8Bit());
    qputenv("HOME", thuis.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (thuis + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", thuis.toLocal8Bit());
    // No display: a question of the keyring can reach nobody.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    if (soort == Soort::Geen)
        return;

    QProcess keyring;
    QStringList argumenten{QStringLiteral("--components=secrets")};
    argumenten.prepend(soort == Soort::Ontgrendeld ? QStringLiteral("--unlock") : QStringLiteral("--start"));
    keyring.start(QStringLiteral("gnome-keyring-daemon"), argumenten);
    if (!keyring.waitForStarted(10000)) {
        m_fout = QStringLiteral("gnome-keyring-daemon did not start");
        return;
    }
    if (soort == Soort::Ontgrendeld)
        keyring.write("test-wachtwoord");
    // End of input: --unlock reads the password from standard input until it closes.
    keyring.closeWriteChannel();
    if (!keyring.waitForFinished(20000)) {
        m_fout = QStringLiteral("gnome-keyring-daemon did not answer");
        return;
    }
    if (soort != Soort::Ontgrendeld)
        return;
    // The daemon answers before its login keyring is there on a busy
    // machine; a secret written meanwhile is refused ("Object does not exist
    // at path .../collection/login"). Wait until the keyring answers.
    QElapsedTimer klok;
    klok.start();
    for (;;) {
        QProcess vraag;
        vraag.start(QStringLiteral("dbus-send"),
                    {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                     QStringLiteral("--dest=org.freedesktop.secrets"),
                     QStringLiteral("/org/freedesktop/secrets/collection/login"),
                     QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                     QStringLiteral("string:org.freedesktop.Secret.Collection"), QStringLiteral("string:Locked")});
        // dbus-send exits with an error while the collection is missing; the value of Locked
        // itself is not looked at.
        if (vraag.waitForFinished(5000) && vraag.exitStatus() == QProcess::NormalExit && vraag.exitCode() == 0)
            return;
        // Tested after a failed try only, so a try begun at 19 s may stretch the wait to about 24
        // s.
        if (klok.elapsed() > 20000) {
            m_fout = QStringLiteral("the login keyring did not come");
            return;
        }
        QThread::msleep(100);
    }
}

// A pid of 0 means no bus was started; kill() with 0 would signal the test's own process group.
Sleutelbosdaemon::~Sleutelbosdaemon()
{
    // The keyring daemon ends with its bus.
    if (m_busPid > 0)
        ::kill(pid_t(m_busPid), SIGTERM);
}

} // namespace qortest
