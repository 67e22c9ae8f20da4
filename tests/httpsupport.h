#pragma once
// A local HTTP server for the tests (tests/scripts/httpserver.py) on
// 127.0.0.1: "/fout" answers 500, "/stil" never answers, anything else 200.
// The requests it saw are read back from its log.

#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace qortest {

class HttpServer {
public:
    // False when the server could not be started. With `bestanden` a GET
    // answers the file of that folder its path names (404 when none). With a
    // certificate and key it speaks HTTPS only (the test trusts the
    // certificate through http::Opties::caBestand).
    bool start(const QString &bestanden = QString(), const QString &cert = QString(), const QString &key = QString())
    {
        if (!m_dir.isValid())
            return false;
        m_log = m_dir.filePath(QStringLiteral("requests.log"));
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{QStringLiteral(QOR_TEST_SCRIPTS "/httpserver.py"), m_log};
        if (!bestanden.isEmpty() || !cert.isEmpty())
            args << bestanden;
        if (!cert.isEmpty())
            args << cert << key;
        m_https = !cert.isEmpty();
        m_process->start(QStringLiteral("/usr/bin/python3"), args);
        if (!m_process->waitForStarted(10000))
            return false;
        while (!m_process->canReadLine())
            if (!m_process->waitForReadyRead(15000))
                return false;
        const QByteArray line = m_process->readLine().trimmed();
        if (!line.startsWith("PORT "))
            return false;
        m_port = line.mid(5).toInt();
        return m_port > 0;
    }

    ~HttpServer()
    {
        if (m_process) {
            m_process->closeWriteChannel();
            if (!m_process->waitForFinished(3000)) {
                m_process->kill();
                m_process->waitForFinished(3000);
            }
        }
    }

    // A server that stands for the web export: its folder holds `bestand` as
    // "paslive/export_UDP.php", spoken over HTTPS.
    static bool exportStarten(HttpServer &server, const QTemporaryDir &map, const QString &cert, const QString &key,
                              const QString &bestand)
    {
        return map.isValid() && QDir().mkpath(map.filePath(QStringLiteral("paslive")))
               && QFile::copy(bestand, map.filePath(QStringLiteral("paslive/export_UDP.php")))
               && server.start(map.path(), cert, key);
    }

    int port() const { return m_port; }
    QString url(const QString &path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_https ? "https" : "http").arg(m_port).arg(path);
    }
    // "GET /path?query" lines in order.
    QStringList requests() const
    {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
    QString m_log;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    bool m_https = false;
};

} // namespace qortest
