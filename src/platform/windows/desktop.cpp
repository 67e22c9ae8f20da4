/*
 * Passes files, web pages and program starts to the desktop. openUrl, startEersteVan and
 * uitvoerVan first check the scheme or look the program up, then call the one shared Seam, so a
 * replaced action receives only what passed. Files and workbooks go through openUrl too. The
 * functions that take a title also tell the user in a message when opening or saving failed.
 */
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/uitkomst.h"

#include "platform/grid.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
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
                    // False both when the program did not start and when it still runs after 5
                    // seconds. The calling thread is blocked meanwhile; the kill gets a second to
                    // take effect before p is destroyed.
                    if (!p.waitForFinished(5000)) {
                        p.kill();
                        p.waitForFinished(1000);
                        return std::nullopt;
                    }
                    // An exit code means something only after a normal exit, so a crash is tested
                    // separately.
                    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                        return std::nullopt;
                    // Standard output only. A program that succeeds but writes nothing gives an
                    // empty string, not nullopt.
                    return QString::fromLocal8Bit(p.readAllStandardOutput());
                }};
}
} // namespace

Seam &seam()
{
    // Made at the first call and handed out by reference, so replacing one function counts for
    // later calls everywhere.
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
    // A text without a scheme, such as "pagina.html", has an empty one and is refused here.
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
    // fromLocalFile gives the path the "file" scheme that openUrl accepts, and encodes characters
    // such as # that would otherwise split the URL.
    return openUrl(QUrl::fromLocalFile(path));
}

void jaartotaalTabelBewaren(const Grid &tabel, const QString &pad, const QString &titel)
{
    QDir().mkpath(QFileInfo(pad).absolutePath());
    // Asked before saving, since afterwards the file exists in either case.
    const bool bestond = QFileInfo::exists(pad);
    if (!tabel.saveAsXlsx(pad)) {
        msgbox(QStringLiteral("Het bestand ") + QDir::toNativeSeparators(pad) + QStringLiteral(" kan niet worden geschreven."),
               MsgIcon::Critical, titel);
        return;
    }
    msgbox(QStringLiteral("Jaartotaal gegevens zijn opgeslagen in Excel-bestand:  \n\n") + QDir::toNativeSeparators(pad)
               + (bestond ? QStringLiteral("\n(Het vorige bestand van deze naam is vervangen.)") : QString()),
           MsgIcon::None, titel);
}

void werkmapTonen(const QString &pad, bool bestondAl, const QString &titel)
{
    // The workbook is already written here, so both outcomes report it: as a result line when it
    // opens, otherwise inside the message.
    if (openFile(pad)) {
        uitkomst::geschreven(pad, bestondAl);
        return;
    }
    msgbox(uitkomst::geschrevenRegel(pad, bestondAl)
               + QStringLiteral("\n\nOp deze computer is geen programma gevonden dat het bestand opent; open het "
                                "met een rekenblad-programma (zoals LibreOffice Calc)."),
           MsgIcon::Exclamation, titel);
}

bool startEersteVan(const QStringList &candidates, const QStringList &arguments)
{
    for (const QString &c : candidates) {
        const QString found = QStandardPaths::findExecutable(c);
        // The first candidate found decides: when it fails to start, false is returned and later
        // ones are not tried.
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
