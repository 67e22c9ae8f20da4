#include "platform/support_ftp.h"

#include "core/support_smtp.h"
#include "testsupport.h"
#include "testpaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qortest {

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");   // Debian's, with pyftpdlib

// A null pointer is normal here, because start() can fail before it makes the process. Closing the
// input and terminating gives the server three seconds to end by itself before it is killed.
void stop(std::unique_ptr<QProcess> &p)
{
    if (!p)
        return;
    p->closeWriteChannel();
    p->terminate();
    if (!p->waitForFinished(3000)) {
        p->kill();
        p->waitForFinished(3000);
    }
}

// Runs a tool to its end; its output, or nothing when it failed.
std::optional<QByteArray> draai(const QString &programma, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, args);
    // waitForFinished() is also false when the tool cannot be started or needs more than 60
    // seconds. The exit code says something only after a normal exit, so a crash is tested first.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAll();
}

// A key pair made with ssh-keygen; the public key line, or nothing.
std::optional<QByteArray> maakSleutel(const QString &pad)
{
    // ssh-keygen writes the private key to `pad` and the public one to the same name with ".pub",
    // which is read back below.
    if (!draai(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ecdsa"),
                                              QStringLiteral("-b"), QStringLiteral("256"), QStringLiteral("-m"),
                                              QStringLiteral("PEM"), QStringLiteral("-N"), QString(),
                                              QStringLiteral("-f"), pad}))
        return std::nullopt;
    QFile pub(pad + QStringLiteral(".pub"));
    if (!pub.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The line end is removed here, so a caller that writes the line to a file must add one.
    return pub.readAll().trimmed();
}

QString vingerafdrukVan(const QString &pubPad)
{
    const auto uit = draai(QStringLiteral("ssh-keygen"),
                           {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"), QStringLiteral("-f"),
                            pubPad});
    // An empty result stands for failure; start() finds it by looking for the "SHA256:" prefix.
    if (!uit)
        return QString();
    // "256 SHA256:... comment (ECDSA)"
    return QString::fromLatin1(*uit).split(u' ').value(1);
}

// A short write counts as a failure too. The file closes when `f` goes out of scope, so it is
// ready for the next program on return.
bool schrijf(const QString &pad, const QByteArray &inhoud)
{
    QFile f(pad);
    return f.open(QIODevice::WriteOnly) && f.write(inhoud) == inhoud.size();
}

} // namespace

FtpServer::~FtpServer()
{
    stop(m_process);
}

// Tries the imports in the very interpreter that start() uses. execute() gives a negative value
// when Python itself cannot run, so that also counts as not available.
bool FtpServer::beschikbaar()
{
    return QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib, OpenSSL")}) == 0;
}

// Without `ca` the script gets no certificate arguments. As in the other start(), an early return
// destroys `server` and with it the process and the folder.
std::unique_ptr<FtpServer> FtpServer::start(const SmtpCertificaat *ca, QString *waarom)
{
    auto fout = [&](const QString &tekst) {
        if (waarom)
            *waarom = tekst;
        return std::unique_ptr<FtpServer>();
    };
    if (!beschikbaar())
        return fout(QStringLiteral("pyftpdlib is not installed"));
    auto server = std::unique_ptr<FtpServer>(new FtpServer);
    if (!server->m_dir.isValid())
        return fout(QStringLiteral("no temporary folder"));
    // The script takes these by position, so the certificate and key may only follow the password.
    QStringList args{QStringLiteral(QOR_TEST_SCRIPTS "/ftpserver.py"), server->m_dir.path(), kUser, kPassword};
    if (ca)
        args << ca->cert() << ca->key();
    server->m_process = std::make_unique<QProcess>();
    // Error output goes to the test's own, which leaves standard output free for the port line
    // read below.
    server->m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server->m_process->start(kPython, args);
    if (!server->m_process->waitForStarted(10000))
        return fout(QStringLiteral("the FTP server did not start"));
    // waitForReadyRead() can return with only part of a line, hence the loop until a whole one is
    // there. The 15 seconds apply to each wait, not to the total, and a script that ends early
    // also stops the wait.
    while (!server->m_process->canReadLine())
        if (!server->m_process->waitForReadyRead(15000))
            return fout(QStringLiteral("the FTP server gave no port"));
    const QByteArray regel = server->m_process->readLine().trimmed();
    if (!regel.startsWith("PORT "))
        return fout(QStringLiteral("the FTP server said ") + QString::fromUtf8(regel));
    // "PORT 40123" gives 40123, as the first five characters are the word and the space.
    server->poort = regel.mid(5).toInt();
    return server;
}

qor::upload::Server FtpServer::account(qor::upload::Protocol protocol, const QString &caFile) const
{
    qor::upload::Server s;
    s.protocol = protocol;
    s.host = QStringLiteral("127.0.0.1");
    s.port = poort;
    s.user = kUser;
    s.password = kPassword;
    s.caFile = caFile;
    s.connectTimeoutSeconds = 5;
    s.transferTimeoutSeconds = 20;
    return s;
}

SftpServer::~SftpServer()
{
    stop(m_process);
}

// ssh-keygen is required as well, because start() makes its keys with it.
QString SftpServer::programma()
{
    const QString pad = QStringLiteral("/usr/sbin/sshd");
    return QFileInfo(pad).isExecutable() && !QStandardPaths::findExecutable(QStringLiteral("ssh-keygen")).isEmpty()
               ? pad
               : QString();
}

std::unique_ptr<SftpServer> SftpServer::start(QString *waarom)
{
    auto fout = [&](const QString &tekst) {
        if (waarom)
            *waarom = tekst;
        return std::unique_ptr<SftpServer>();
    };
    if (programma().isEmpty())
        return fout(QStringLiteral("sshd is not installed"));
    auto server = std::unique_ptr<SftpServer>(new SftpServer);
    if (!server->m_dir.isValid())
        return fout(QStringLiteral("no temporary folder"));
    const QDir map(server->m_dir.path());
    // An sshd without root rights can only log in the user it runs as, so the test account is the
    // current user, and `AllowUsers` below names that one alone.
    const passwd *pw = getpwuid(geteuid());
    if (!pw)
        return fout(QStringLiteral("the current user is unknown"));
    server->gebruiker = QString::fromLocal8Bit(pw->pw_name);
    // Run as root, sshd wants its privilege-separation folder, which the
    // system's own service would make at start-up.
    if (geteuid() == 0 && !QFileInfo::exists(QStringLiteral("/run/sshd"))
        && ::mkdir("/run/sshd", 0755) != 0)
        return fout(QStringLiteral("/run/sshd could not be made"));

    const QString hostKey = map.filePath(QStringLiteral("host_key"));
    const QString anderKey = map.filePath(QStringLiteral("other_key"));
    server->sleutelbestand = map.filePath(QStringLiteral("client_key"));
    // Three pairs: one for the server, one for the client, and one that sshd is never given. The
    // fingerprint and known_hosts file of that last one describe a different host, for tests in
    // which the host key must not match.
    const auto hostPub = maakSleutel(hostKey);
    const auto anderPub = maakSleutel(anderKey);
    const auto clientPub = maakSleutel(server->sleutelbestand);
    if (!hostPub || !anderPub || !clientPub)
        return fout(QStringLiteral("ssh-keygen failed"));
    server->vingerafdruk = vingerafdrukVan(hostKey + QStringLiteral(".pub"));
    server->andereVingerafdruk = vingerafdrukVan(anderKey + QStringLiteral(".pub"));
    if (!server->vingerafdruk.startsWith(QLatin1String("SHA256:")))
        return fout(QStringLiteral("no fingerprint of the host key"));
    if (!schrijf(map.filePath(QStringLiteral("authorized_keys")), *clientPub + '\n'))
        return fout(QStringLiteral("authorized_keys could not be written"));

    // The port must be known before the known_hosts files are written, because it is part of each
    // entry.
    QTcpServer houder;
    if (!houder.listen(QHostAddress::LocalHost, 0))
        return fout(QStringLiteral("no free port"));
    server->poort = int(houder.serverPort());
    houder.close();

    // Only the key type part of a public key line counts in known_hosts.
    const auto knownHostsRegel = [&](const QByteArray &pub) {
        const QList<QByteArray> delen = pub.split(' ');
        return "[127.0.0.1]:" + QByteArray::number(server->poort) + ' ' + delen.value(0) + ' ' + delen.value(1) + '\n';
    };
    server->knownHosts = map.filePath(QStringLiteral("known_hosts"));
    server->andereKnownHosts = map.filePath(QStringLiteral("other_known_hosts"));
    if (!schrijf(server->knownHosts, knownHostsRegel(*hostPub))
        || !schrijf(server->andereKnownHosts, knownHostsRegel(*anderPub)))
        return fout(QStringLiteral("known_hosts could not be written"));

    server->m_uploads = map.filePath(QStringLiteral("uploads"));
    QDir().mkpath(server->m_uploads);
    // The port fills %1 first, then one call fills %2 to %4. `StrictModes no` stops sshd from
    // refusing the keys over the permissions of the temporary folder, and `internal-sftp` needs no
    // separate SFTP program. Only key login is left on, so `client_key` is the way in.
    const QString conf = QStringLiteral("Port %1\n"
                                        "ListenAddress 127.0.0.1\n"
                                        "HostKey %2\n"
                                        "PidFile %3/sshd.pid\n"
                                        "AuthorizedKeysFile %3/authorized_keys\n"
                                        "StrictModes no\n"
                                        "UsePAM no\n"
                                        "PubkeyAuthentication yes\n"
                                        "PasswordAuthentication no\n"
                                        "KbdInteractiveAuthentication no\n"
                                        "PermitRootLogin prohibit-password\n"
                                        "AllowUsers %4\n"
                                        "Subsystem sftp internal-sftp\n"
                                        "LogLevel ERROR\n")
                             .arg(server->poort)
                             .arg(hostKey, map.path(), server->gebruiker);
    const QString confPad = map.filePath(QStringLiteral("sshd_config"));
    if (!schrijf(confPad, conf.toUtf8()))
        return fout(QStringLiteral("sshd_config could not be written"));

    server->m_process = std::make_unique<QProcess>();
    server->m_process->setProcessChannelMode(QProcess::MergedChannels);
    // -D keeps sshd in the foreground, so m_process is the server that stop() ends. -e sends its
    // log to the error output, which the merged channels make readable for the message below.
    server->m_process->start(programma(), {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), confPad});
    if (!server->m_process->waitForStarted(10000))
        return fout(QStringLiteral("sshd did not start"));
    if (!wachtOpPoort(server->poort, *server->m_process))
        return fout(QStringLiteral("sshd does not listen: ") + QString::fromUtf8(server->m_process->readAll()));
    return server;
}

// Logs in with the client key instead of a password, and passes the fingerprint of the key that
// sshd really uses.
qor::upload::Server SftpServer::account() const
{
    qor::upload::Server s;
    s.protocol = qor::upload::Protocol::Sftp;
    s.host = QStringLiteral("127.0.0.1");
    s.port = poort;
    s.user = gebruiker;
    s.privateKeyFile = sleutelbestand;
    s.hostKeySha256 = vingerafdruk;
    s.connectTimeoutSeconds = 5;
    s.transferTimeoutSeconds = 20;
    return s;
}

// A client gets its connection and then waits until its own time limit ends the attempt. `poort`
// is set only when listening succeeded.
StilleServer::StilleServer()
{
    // The kernel completes the connections; nobody ever answers on them.
    if (m_server.listen(QHostAddress::LocalHost, 0))
        poort = int(m_server.serverPort());
}

} // namespace qortest
