/*
 * Runs a private Dovecot for a test and gives it a mailbox that can be filled and counted through
 * the file system. start() prepares a Maildir, a user file and a configuration in a temporary
 * folder, launches the process and returns the object once both ports pass wachtOpPoort(). After
 * that two paths meet in the Maildir: a mail client comes in over POP3S or IMAPS with the values
 * from account(), while bezorg(), aantal() and leegmaken() touch the files directly. These need
 * the folder that start() sets up. maakBericht() stands apart and builds the bytes for bezorg().
 */
#include "platform/support_dovecot.h"

#include "core/support_smtp.h"
#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUuid>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qortest {

namespace {

// Port 0 lets the kernel pick a free port. It stays taken for as long as `houder` listens, so the
// caller decides when to release it. Returns 0 when listening fails.
int vrijePoort(QTcpServer &houder)
{
    return houder.listen(QHostAddress::LocalHost, 0) ? int(houder.serverPort()) : 0;
}

} // namespace

QString Postbusserver::programma()
{
    const QString pad = QStringLiteral("/usr/sbin/dovecot");
    if (!QFileInfo(pad).isExecutable())
        return QString();
    // The protocol services come in their own packages.
    for (const char *dienst : {"pop3", "imap", "pop3-login", "imap-login"})
        if (!QFileInfo::exists(QStringLiteral("/usr/lib/dovecot/") + QLatin1String(dienst)))
            return QString();
    return pad;
}

// Asks Dovecot to stop first, so that its master process can end its children, and kills it only
// after five seconds. The temporary folder is a member and is removed after this body, when the
// process no longer uses it.
Postbusserver::~Postbusserver()
{
    if (m_process) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
}

// Each failure returns through `fout`, and the local `server` is then destroyed. That stops a
// process already started and removes the folder, so a failed start leaves neither behind.
std::unique_ptr<Postbusserver> Postbusserver::start(const SmtpCertificaat &ca, QString *waarom)
{
    auto fout = [&](const QString &tekst) {
        if (waarom)
            *waarom = tekst;
        return std::unique_ptr<Postbusserver>();
    };
    if (programma().isEmpty())
        return fout(QStringLiteral("Dovecot is not installed"));
    if (!ca.ok())
        return fout(QStringLiteral("no test certificate"));
    auto server = std::unique_ptr<Postbusserver>(new Postbusserver);
    if (!server->m_dir.isValid())
        return fout(QStringLiteral("no temporary folder"));
    const QString map = server->m_dir.path();

    // Run as root, Dovecot refuses to log in or read mail as root: its own
    // system users do that, and they must reach the mail folder.
    QString internGebruiker, internGroep, loginGebruiker;
    // QTemporaryDir makes its folder for the owner alone. Without the 0755 below, the other system
    // users could not pass through it to the mail.
    if (geteuid() == 0) {
        const passwd *pw = getpwnam("dovecot");
        const passwd *login = getpwnam("dovenull");
        if (!pw || !login)
            return fout(QStringLiteral("the dovecot system users are missing"));
        server->m_uid = int(pw->pw_uid);
        server->m_gid = int(pw->pw_gid);
        internGebruiker = QStringLiteral("dovecot");
        const group *gr = getgrgid(pw->pw_gid);
        internGroep = gr ? QString::fromLocal8Bit(gr->gr_name) : QStringLiteral("dovecot");
        loginGebruiker = QStringLiteral("dovenull");
        ::chmod(QFile::encodeName(map).constData(), 0755);
    } else {
        // An ordinary user cannot switch to other accounts, so all of Dovecot's roles run under
        // the current one.
        const passwd *pw = getpwuid(getuid());
        const group *gr = getgrgid(getgid());
        if (!pw || !gr)
            return fout(QStringLiteral("the current user is unknown"));
        internGebruiker = loginGebruiker = QString::fromLocal8Bit(pw->pw_name);
        internGroep = QString::fromLocal8Bit(gr->gr_name);
    }
    // -1 means not started as root; the process's own ids are used then. The results go into the
    // userdb and `first_valid_uid`.
    const int uid = server->m_uid >= 0 ? server->m_uid : int(getuid());
    const int gid = server->m_gid >= 0 ? server->m_gid : int(getgid());

    // This path must match the configuration below: the home is %1/home/%u and the mail sits in
    // ~/Maildir, so for this user both lead to the same folder.
    server->m_maildir = map + QStringLiteral("/home/") + kUser + QStringLiteral("/Maildir");
    for (const char *sub : {"new", "cur", "tmp"})
        QDir().mkpath(server->m_maildir + QLatin1Char('/') + QLatin1String(sub));
    // Comes after the folders are made, because as root they would otherwise still belong to root.
    if (!server->eigenaarZetten())
        return fout(QStringLiteral("the mail folder could not be given to the dovecot user"));

    QFile users(map + QStringLiteral("/users"));
    if (!users.open(QIODevice::WriteOnly))
        return fout(QStringLiteral("the user file could not be written"));
    users.write((kUser + QStringLiteral(":{PLAIN}") + kPassword + QLatin1Char('\n')).toUtf8());
    users.close();

    // Both holders listen at the same time, so the two ports cannot be the same. They stay open
    // while the configuration is written.
    QTcpServer houderPop, houderImap;
    server->pop3Poort = vrijePoort(houderPop);
    server->imapPoort = vrijePoort(houderImap);
    if (!server->pop3Poort || !server->imapPoort)
        return fout(QStringLiteral("no free port"));

    // Each arg() call fills the lowest-numbered markers left, so the calls must follow the
    // numbering: the four texts, then uid for both places of %5, certificate and key for %6 and
    // %7, gid for %8, and the ports for %9 and %10. A new marker needs its value at the matching
    // place in the chain. Port 0 switches off the unencrypted listeners, and the empty `chroot`
    // lines let Dovecot run without root rights.
    const QString conf = QStringLiteral(
        "base_dir = %1/run\n"
        "state_dir = %1/state\n"
        "log_path = %1/dovecot.log\n"
        "protocols = pop3 imap\n"
        "listen = 127.0.0.1\n"
        "default_internal_user = %2\n"
        "default_internal_group = %3\n"
        "default_login_user = %4\n"
        "first_valid_uid = %5\n"
        "ssl = required\n"
        "ssl_cert = <%6\n"
        "ssl_key = <%7\n"
        "disable_plaintext_auth = yes\n"
        "auth_mechanisms = plain login\n"
        "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u %1/users\n}\n"
        "userdb {\n  driver = static\n  args = uid=%5 gid=%8 home=%1/home/%u\n}\n"
        "mail_location = maildir:~/Maildir\n"
        "service imap-login {\n  chroot =\n  inet_listener imap {\n    port = 0\n  }\n"
        "  inet_listener imaps {\n    port = %9\n    ssl = yes\n  }\n}\n"
        "service pop3-login {\n  chroot =\n  inet_listener pop3 {\n    port = 0\n  }\n"
        "  inet_listener pop3s {\n    port = %10\n    ssl = yes\n  }\n}\n"
        "service anvil {\n  chroot =\n}\n")
                             .arg(map, internGebruiker, internGroep, loginGebruiker)
                             .arg(uid)
                             .arg(ca.cert(), ca.key())
                             .arg(gid)
                             .arg(server->imapPoort)
                             .arg(server->pop3Poort);
    // Dovecot's own "%u" is no marker of QString::arg (it takes digits only).
    QFile confFile(map + QStringLiteral("/dovecot.conf"));
    if (!confFile.open(QIODevice::WriteOnly))
        return fout(QStringLiteral("the configuration could not be written"));
    confFile.write(conf.toUtf8());
    confFile.close();

    // Dovecot binds these ports itself, so they must be released before it starts.
    houderPop.close();
    houderImap.close();
    server->m_process = std::make_unique<QProcess>();
    server->m_process->setProcessChannelMode(QProcess::MergedChannels);
    // -F keeps Dovecot in the foreground. Otherwise it would detach, and the destructor would have
    // no running process to stop.
    server->m_process->start(programma(), {QStringLiteral("-F"), QStringLiteral("-c"), confFile.fileName()});
    if (!server->m_process->waitForStarted(10000))
        return fout(QStringLiteral("dovecot did not start"));
    // Dovecot logs to its own file, so the reason needs both that log and the process output. Both
    // are read before returning, as the folder goes away with `server`.
    if (!wachtOpPoort(server->pop3Poort, *server->m_process) || !wachtOpPoort(server->imapPoort, *server->m_process)) {
        QFile log(map + QStringLiteral("/dovecot.log"));
        const QString tekst = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        return fout(QStringLiteral("dovecot does not listen: ") + QString::fromUtf8(server->m_process->readAll())
                    + tekst);
    }
    return server;
}

// Does nothing unless start() ran as root. Otherwise it gives the user's home folder and all below
// it to m_uid and m_gid.
bool Postbusserver::eigenaarZetten() const
{
    if (m_uid < 0)
        return true;
    const QString home = QFileInfo(m_maildir).path();
    bool ok = ::chown(QFile::encodeName(home).constData(), uid_t(m_uid), gid_t(m_gid)) == 0;
    QDirIterator it(home, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    // chown() stands before `&& ok`, so the walk goes on after a failure and still returns false
    // at the end.
    while (it.hasNext())
        ok = ::chown(QFile::encodeName(it.next()).constData(), uid_t(m_uid), gid_t(m_gid)) == 0 && ok;
    return ok;
}

qor::mailbox::Server Postbusserver::account(qor::mailbox::Protocol protocol, const QString &caFile) const
{
    qor::mailbox::Server s;
    s.protocol = protocol;
    s.host = QStringLiteral("127.0.0.1");
    s.port = protocol == qor::mailbox::Protocol::Imap ? imapPoort : pop3Poort;
    s.user = kUser;
    s.password = kPassword;
    s.caFile = caFile;
    s.connectTimeoutSeconds = 5;
    return s;
}

// Delivers the Maildir way: write in tmp, then rename into new. The rename is one step within the
// same file system, so Dovecot never sees half a message.
bool Postbusserver::bezorg(const QByteArray &bericht)
{
    // Shared by all servers in this process. Together with the time and the UUID it keeps file
    // names apart when several messages arrive in the same second.
    static int teller = 0;
    const QString naam = QStringLiteral("%1.Q%2_%3.qortest")
                             .arg(QDateTime::currentSecsSinceEpoch())
                             .arg(++teller)
                             .arg(QUuid::createUuid().toString(QUuid::Id128));
    QFile f(m_maildir + QStringLiteral("/tmp/") + naam);
    if (!f.open(QIODevice::WriteOnly) || f.write(bericht) != bericht.size())
        return false;
    // Closing writes out what QFile still buffers, so the file is complete before it moves.
    f.close();
    if (!QFile::rename(f.fileName(), m_maildir + QStringLiteral("/new/") + naam))
        return false;
    // A file written as root belongs to root, so ownership is set again after each delivery. False
    // here can also mean that the message did arrive but the change of owner failed.
    return eigenaarZetten();
}

// Counts both folders because a mail server moves messages from new to cur once a client has
// opened the mailbox. Files still in tmp do not count.
int Postbusserver::aantal() const
{
    int n = 0;
    for (const char *sub : {"new", "cur"})
        n += int(QDir(m_maildir + QLatin1Char('/') + QLatin1String(sub)).entryList(QDir::Files).size());
    return n;
}

void Postbusserver::leegmaken()
{
    for (const char *sub : {"new", "cur"}) {
        QDir d(m_maildir + QLatin1Char('/') + QLatin1String(sub));
        for (const QString &f : d.entryList(QDir::Files))
            d.remove(f);
    }
}

QByteArray maakBericht(const QString &van, const QString &onderwerp, const QString &tekst,
                       const QList<QPair<QString, QByteArray>> &bijlagen)
{
    // A random boundary will not turn up in the text, where it would end the part too early.
    const QByteArray grens = "grens-" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray b;
    b += "From: " + van.toUtf8() + "\r\n";
    b += "To: station@qor.test\r\n";
    b += "Subject: " + onderwerp.toUtf8() + "\r\n";
    b += "Date: Sat, 12 Apr 2025 10:00:00 +0200\r\n";
    b += "Message-ID: <" + QUuid::createUuid().toString(QUuid::Id128).toLatin1() + "@qor.test>\r\n";
    b += "MIME-Version: 1.0\r\n";
    b += "Content-Type: multipart/mixed; boundary=\"" + grens + "\"\r\n\r\n";
    b += "This is a multi-part message in MIME format.\r\n";
    b += "--" + grens + "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    b += tekst.toUtf8() + "\r\n";
    for (const auto &bijlage : bijlagen) {
        b += "--" + grens + "\r\nContent-Type: application/octet-stream; name=\"" + bijlage.first.toUtf8()
             + "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\""
             + bijlage.first.toUtf8() + "\"\r\n\r\n";
        const QByteArray data = bijlage.second.toBase64();
        // MIME allows at most 76 characters on a base64 line. An attachment of 100 bytes becomes
        // 136 characters, so lines of 76 and 60. An empty one gives a part with headers only.
        for (qsizetype i = 0; i < data.size(); i += 76)
            b += data.mid(i, 76) + "\r\n";
    }
    // The two dashes after the boundary mark the end of the last part; without them the message
    // would look cut off.
    b += "--" + grens + "--\r\n";
    return b;
}

} // namespace qortest
