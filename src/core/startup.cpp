#include "core/startup.h"

#include "core/globals.h"
#include "core/shared.h"
#include "core/stores.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>

#include <unistd.h>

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
    // complete on disk. Every write was committed and reported by the window
    // that made it (no batch is open at a restart), so closing has nothing
    // left to write that could fail unseen.
    (void)sluitallebestanden();
    RestartSeam &seam = restartSeam();
    const QString program = seam.program.isEmpty() ? QCoreApplication::applicationFilePath() : seam.program;
    const bool bewijs = globals().paswoordgeaccepteerd && herstartbewijsschrijven();
    if (!seam.start(program, {QStringLiteral(" RESTART")}) && bewijs)
        QFile::remove(herstartbewijspad());
    seam.quit();
}

namespace {

constexpr qint64 kBewijsGeldigSeconden = 60;

QString bewijsinhoud(qint64 moment)
{
    return QDir::cleanPath(globals().programmapad) + QLatin1Char('\n') + QString::number(moment);
}

} // namespace

QString herstartbewijspad()
{
    // One proof per program folder and user; the runtime folder is the
    // user's own (Qt makes sure it is not readable by others).
    const QByteArray map = QCryptographicHash::hash(QDir::cleanPath(globals().programmapad).toUtf8(),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(16);
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/qor2000-herstart-")
           + QString::fromLatin1(map);
}

bool herstartbewijsschrijven()
{
    const QString pad = herstartbewijspad();
    QDir().mkpath(QFileInfo(pad).absolutePath());
    QFile::remove(pad);
    QFile f(pad);
    // Created for the owner alone before anything is written into it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray inhoud = bewijsinhoud(QDateTime::currentSecsSinceEpoch()).toUtf8();
    const bool ok = f.write(inhoud) == inhoud.size();
    f.close();
    if (!ok)
        QFile::remove(pad);
    return ok;
}

bool herstartbewijsopnemen()
{
    const QString pad = herstartbewijspad();
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QFileInfo info(pad);
    const bool alleenEigenaar =
        (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                               | QFileDevice::WriteOther))
            == 0
        && info.ownerId() == uint(::getuid());
    const QByteArray inhoud = f.read(4096);
    f.close();
    QFile::remove(pad);
    if (!alleenEigenaar)
        return false;
    const QStringList delen = QString::fromUtf8(inhoud).split(QLatin1Char('\n'));
    if (delen.size() != 2)
        return false;
    bool getal = false;
    const qint64 moment = delen.at(1).toLongLong(&getal);
    const qint64 nu = QDateTime::currentSecsSinceEpoch();
    return getal && delen.at(0) == QDir::cleanPath(globals().programmapad) && moment <= nu
           && nu - moment <= kBewijsGeldigSeconden;
}

} // namespace qor
