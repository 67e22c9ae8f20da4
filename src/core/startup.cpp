#include "core/startup.h"

#include "core/globals.h"
#include "core/shared.h"
#include "core/stores.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdlib>

namespace qor {

QStringList datamappen()
{
    return {QStringLiteral("vluchten"), QStringLiteral("transmit"), QStringLiteral("kampioen"),
            QStringLiteral("temp"),     QStringLiteral("bewaren"),  QStringLiteral("backup"),
            QStringLiteral("fonts"),    QStringLiteral("output"),   QStringLiteral("Inkorven"),
            QStringLiteral("Lichten"),  QStringLiteral("SSL"),      QStringLiteral("IP-Meldingen")};
}

bool maakmappen()
{
    bool ok = true;
    QDir root(globals().programmapad);
    for (const QString &m : datamappen()) {
        // An existing folder in another letter case is the same folder.
        if (QFileInfo(paths::existingNoCase(root.filePath(m))).isDir())
            continue;
        ok = root.mkpath(m) && ok;
    }
    ok = QDir().mkpath(paths::workFolder()) && ok;
    ok = QDir().mkpath(paths::classificationFolder()) && ok;
    return ok;
}

void bepaalstationsrol()
{
    Globals &g = globals();
    g.stationmodus = 99;
    if (g.inkorfcentrum == 99)
        g.stationmodus = -99;
    if (g.stationmodus == -99 && g.Rekenaar + g.inkorfcentrum != 99) {
        g.Rekenaar = 0;
        g.inkorfcentrum = 99;
    }
    if (g.inkorfcentrum == 0)
        g.stationmodus = 99;
    if (g.stationmodus == 99 && g.Rekenaar + g.inkorfcentrum != 99) {
        g.Rekenaar = 99;
        g.inkorfcentrum = 0;
    }
}

QString versietekst()
{
    const QString v = QStringLiteral("[ Versie: %1 Build: %2. %3 ]")
                          .arg(QOR_VERSION_MAJOR)
                          .arg(QOR_VERSION_MINOR)
                          .arg(QOR_VERSION_PATCH);
    // The code page shown is the one the program uses for exchange files.
    return values::padRight(v, 37) + QStringLiteral(" Tekenset= 1252");
}

QString datumtekst(const QDate &today)
{
    return values::Format(today, QStringLiteral("dd-mmm-yyyy")) + QStringLiteral(", week: ")
           + QString::number(values::isoWeek(today));
}

QString apppad()
{
    QString p = globals().programmapad;
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

RestartSeam &restartSeam()
{
    static RestartSeam seam{
        [](const QString &program, const QStringList &arguments) {
            return QProcess::startDetached(program, arguments);
        },
        [] { std::_Exit(0); },
        QString()};
    return seam;
}

void herstart()
{
    // Close what is open first, so that the new instance finds every store
    // complete on disk.
    sluitallebestanden();
    RestartSeam &seam = restartSeam();
    const QString program = seam.program.isEmpty() ? QCoreApplication::applicationFilePath() : seam.program;
    seam.start(program, {QStringLiteral(" RESTART")});
    seam.quit();
}

} // namespace qor
