#include "core/stores.h"

#include "core/globals.h"
#include "core/keyedfile.h"
#include "core/records.h"
#include "core/shared.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace qor {

namespace {

// True when any file "<name>.*" exists beside `basePath` (any letter case).
bool anyFileOf(const QString &basePath)
{
    const QFileInfo fi(basePath);
    const QStringList entries = fi.absoluteDir().entryList(QDir::Files | QDir::Hidden);
    const QString prefix = fi.fileName() + QLatin1Char('.');
    for (const QString &e : entries)
        if (e.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

void openOrCreate(RecordStore &store, const QString &basePath, const RecordDefinition &record)
{
    if (!RecordStore::exists(basePath))
        createStore(store, basePath, record);   // open afterwards
    else
        openStore(store, basePath, record);
}

void makeTipesUpdate()
{
    const QString path = tipesUpdatePad();
    if (anyFileOf(path))
        return;
    if (!KeyedFile::create(path, 2048))
        return;
    KeyedFile file;
    if (file.open(path, 3)) {
        const bool ok = file.addField(QStringLiteral("NPO-lidnr"), QLatin1Char('$'), 24, true)
            && file.addField(QStringLiteral("Datum"), QLatin1Char('&'), 24, false);
        file.close();
        // A file without its fields would never be made again: leave none, so
        // that the next start tries anew.
        if (!ok)
            KeyedFile::deleteFiles(path);
    }
}

} // namespace

QString lidPad()
{
    return paths::join(globals().programmapad, QStringLiteral("lid"));
}

QString verenigingenPad()
{
    return paths::join(globals().programmapad, QStringLiteral("verenigingen"));
}

QString hokringenPad()
{
    return paths::join(globals().programmapad, QStringLiteral("hokringen"));
}

QString tipesUpdatePad()
{
    return paths::join(globals().programmapad, QStringLiteral("Tipes-update2006"));
}

void openbasisbestanden()
{
    SharedObjects &s = shared();
    openOrCreate(s.lid, lidPad(), LidRecord());
    openOrCreate(s.ver, verenigingenPad(), VerenigingRecord());
    openOrCreate(s.hok, hokringenPad(), HokringRecord());
    makeTipesUpdate();
}

void sluitbasisbestanden()
{
    SharedObjects &s = shared();
    s.lid.close();
    s.ver.close();
    s.hok.close();
}

void sluitallebestanden()
{
    sluitbasisbestanden();
    SharedObjects &s = shared();
    s.vspoule.close();
    s.duif.close();
    s.klok.close();
}

} // namespace qor
