#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace qor::desktop {

namespace {
Seam defaults()
{
    return Seam{[](const QUrl &url) { return QDesktopServices::openUrl(url); },
                [](const QString &program, const QStringList &arguments) {
                    return QProcess::startDetached(program, arguments);
                },
                [](const QString &program, const QStringList &arguments) -> std::optional<QString> {
                    QProcess p;
                    p.start(program, arguments);
                    if (!p.waitForFinished(5000)) {
                        p.kill();
                        p.waitForFinished(1000);
                        return std::nullopt;
                    }
                    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                        return std::nullopt;
                    return QString::fromLocal8Bit(p.readAllStandardOutput());
                }};
}
} // namespace

Seam &seam()
{
    static Seam s = defaults();
    return s;
}

void resetSeam()
{
    seam() = defaults();
}

bool openUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || !(scheme == QLatin1String("http") || scheme == QLatin1String("https")
                            || scheme == QLatin1String("file")))
        return false;
    return seam().open(url);
}

bool webpaginaTonen(const QUrl &url, const QString &titel)
{
    if (openUrl(url))
        return true;
    msgbox(QStringLiteral("Er kon geen webbrowser worden gestart. Kopieer dit adres en open het in een "
                          "webbrowser:\n\n%1")
               .arg(url.toString()),
           MsgIcon::Exclamation, titel);
    return false;
}

bool openFile(const QString &path)
{
    return openUrl(QUrl::fromLocalFile(path));
}

bool startEersteVan(const QStringList &candidates, const QStringList &arguments)
{
    for (const QString &c : candidates) {
        const QString found = QStandardPaths::findExecutable(c);
        if (!found.isEmpty())
            return seam().start(found, arguments);
    }
    return false;
}

std::optional<QString> uitvoerVan(const QString &program, const QStringList &arguments)
{
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return std::nullopt;
    return seam().run(found, arguments);
}

} // namespace qor::desktop
