#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qortest {

ProgramFolder::ProgramFolder()
{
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

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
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
