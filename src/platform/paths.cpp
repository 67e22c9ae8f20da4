/*
 * Works out the program's folders from the environment with fallbacks, and joins, looks up and
 * checks file names. The functions keep no state and create nothing on disk; only existingNoCase
 * looks at what is there.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qor::paths {

QString defaultProgramFolder()
{
    const QByteArray env = qgetenv("QOR_PROGRAMMAPAD");
    if (!env.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(env));
    // The executable's folder is known only once the application object exists; a call before that
    // gets the current folder instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString workFolder()
{
    const QByteArray env = qgetenv("QOR_WORKDIR");
    if (!env.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(env));
    QString user = qEnvironmentVariable("USER", QStringLiteral("user"));
    return QDir::cleanPath(QDir::tempPath() + QStringLiteral("/qor2000-") + user);
}

QString classificationFolder()
{
    return workFolder() + QStringLiteral("/klassering");
}

QString join(const QString &folder, const QString &relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Leading separators go, so that "\vluchten\x.grd" lands below the folder "/a/" as
    // "/a/vluchten/x.grd". Any ".." in the name is left in.
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    QString base = folder;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty())
        return rel;
    return base + QLatin1Char('/') + rel;
}

QString existingNoCase(const QString &path)
{
    QFileInfo fi(path);
    if (fi.exists())
        return path;
    QDir dir = fi.absoluteDir();
    if (!dir.exists())
        return path;
    // Only the last part of the path is matched without regard to case; the folder must exist as
    // written. Folders match as well as files.
    const QString wanted = fi.fileName();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &e : entries) {
        if (e.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    }
    return path;
}

bool isSafeFileNamePart(const QString &name)
{
    // Refuses ".." anywhere in the name, so "a..b" fails too.
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*')
            || c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c == QLatin1Char('|') || c.unicode() < 32)
            return false;
    }
    return true;
}

bool isRelativeBelow(const QString &path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path) || path.contains(QLatin1Char('\\')))
        return false;
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    // An empty part comes from "a//b", a leading "/" or a closing one, so "a/" is refused. Here
    // ".." counts only as a whole part: "a..b" passes.
    for (const QString &deel : path.split(QLatin1Char('/')))
        if (deel.isEmpty() || deel == QLatin1String(".") || deel == QLatin1String(".."))
            return false;
    return true;
}

} // namespace qor::paths
