/*
 * Runs a Python SMTP server as a child process for the mail tests. The certificate object comes
 * first: it makes a key pair in a temporary folder and points QOR_SMTP_CAFILE at it. start() then
 * launches the server with those files and learns its port from the first output line, and
 * received() reads the messages back from JSON files in the mail folder.
 */
#include "core/support_smtp.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace qortest {

namespace {
const QString kPython = QStringLiteral("/usr/bin/python3");   // Debian's, with aiosmtpd
}

SmtpCertificaat::SmtpCertificaat()
{
    if (!m_dir.isValid())
        return;
    m_cert = m_dir.filePath(QStringLiteral("cert.pem"));
    m_key = m_dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), m_key, QStringLiteral("-out"), m_cert,
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
    // Set only when openssl finished within a minute without error, so ok() has to be checked
    // before use.
    m_ok = openssl.waitForFinished(60000) && openssl.exitCode() == 0;
    if (m_ok)
        qputenv("QOR_SMTP_CAFILE", m_cert.toLocal8Bit());
}

SmtpCertificaat::~SmtpCertificaat()
{
    // The variable is process-wide, so its removal affects every later mail sending.
    qunsetenv("QOR_SMTP_CAFILE");
}

SmtpServer::~SmtpServer()
{
    // Also cleans up when start() gives up halfway, since the half-started server is destroyed on
    // return.
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

std::unique_ptr<SmtpServer> SmtpServer::start(const SmtpCertificaat &ca, const QString &mode,
                                              const QStringList &weigeren)
{
    if (QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")}) != 0)
        return nullptr;
    auto server = std::make_unique<SmtpServer>();
    // Numbers the mail folders, so two servers in one mode don't mix their messages. The folders
    // lie inside the certificate's temporary folder, so ca must outlive the server.
    static int count = 0;
    server->maildir = QDir(ca.map()).filePath(QStringLiteral("mail-%1-%2").arg(mode).arg(++count));
    QDir().mkpath(server->maildir);
    QStringList args{QStringLiteral(QOR_TEST_SCRIPTS "/smtpserver.py"),
                     QStringLiteral("--mode"), mode,
                     QStringLiteral("--cert"), ca.cert(),
                     QStringLiteral("--key"), ca.key(),
                     QStringLiteral("--user"), kUser,
                     QStringLiteral("--password"), kPassword,
                     QStringLiteral("--maildir"), server->maildir};
    for (const QString &adres : weigeren)
        args << QStringLiteral("--refuse") << adres;
    server->m_process = std::make_unique<QProcess>();
    // Errors go straight to the test output, which keeps standard output free for the port line.
    server->m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server->m_process->start(kPython, args);
    if (!server->m_process->waitForStarted(10000))
        return nullptr;
    // Output may arrive in pieces, so this waits for a full line, at most 15 seconds per piece.
    while (!server->m_process->canReadLine()) {
        if (!server->m_process->waitForReadyRead(15000))
            return nullptr;
    }
    const QByteArray line = server->m_process->readLine().trimmed();
    if (!line.startsWith("PORT "))
        return nullptr;
    // "PORT 2525" gives 2525.
    server->port = line.mid(5).toInt();
    return server;
}

QList<QJsonObject> SmtpServer::received() const
{
    QList<QJsonObject> list;
    // Files are numbered from 1 without gaps; the first missing number ends the list.
    for (int n = 1;; ++n) {
        QFile f(maildir + QStringLiteral("/%1.json").arg(n));
        if (!f.open(QIODevice::ReadOnly))
            break;
        list << QJsonDocument::fromJson(f.readAll()).object();
    }
    return list;
}

QStringList ontvangers(const QJsonObject &bericht)
{
    QStringList rcpt;
    for (const auto &v : bericht.value(u"rcpt_tos").toArray())
        rcpt << v.toString();
    return rcpt;
}

} // namespace qortest
