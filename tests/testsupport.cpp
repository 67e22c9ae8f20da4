#include "testsupport.h"

#include "platform/faults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace qortest {

ProgramFolder::ProgramFolder()
{
    // Every store a test opens can be made to fail on request.
    qor::faults::routeStoresThroughSeam();
    qor::faults::clear();
    qputenv("QOR_PROGRAMMAPAD", m_dir.path().toLocal8Bit());
    qputenv("QOR_WORKDIR", (m_dir.path() + QStringLiteral("/c_temp")).toLocal8Bit());
}

ProgramFolder::~ProgramFolder()
{
    qunsetenv("QOR_PROGRAMMAPAD");
    qunsetenv("QOR_WORKDIR");
}

QString ProgramFolder::file(const QString &relative) const
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return m_dir.path() + QLatin1Char('/') + rel;
}

void fixture(bool ok, const QString &why)
{
    if (!ok)
        qFatal("fixture write failed: %s", qPrintable(why));
}

bool wachtOpPoort(int poort, QProcess &proces)
{
    QElapsedTimer klok;
    klok.start();
    while (klok.elapsed() < 15000) {
        if (proces.state() != QProcess::Running)
            return false;
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(poort));
        if (s.waitForConnected(500))
            return true;
        QThread::msleep(100);
    }
    return false;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString pdfTekst(const QString &pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return QString();
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

} // namespace qortest
