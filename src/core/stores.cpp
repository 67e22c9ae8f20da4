/*
 * Opens and closes the record stores held in shared(), at paths built from globals().programmapad,
 * so that folder must be set before the first open. Opening takes lid, ver and hok in turn,
 * creating a store that does not exist yet, and then makes the keyed file if needed. Closing
 * gathers one message line per store that failed, and the full close runs the master stores before
 * the race stores.
 */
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
    // The dot is part of the prefix, so "Tipes-update2006.x" counts but "Tipes-update2006b.x" does
    // not.
    const QString prefix = fi.fileName() + QLatin1Char('.');
    for (const QString &e : entries)
        if (e.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

void openOrCreate(RecordStore &store, const QString &basePath, const RecordDefinition &record)
{
    // Creation is chosen only when the store does not exist, so existing records are never
    // replaced by an empty store.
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
        // The && skips the second field once the first fails; ok is then false and the files are
        // deleted below.
        const bool ok = file.addField(QStringLiteral("NPO-lidnr"), QLatin1Char('$'), 24, true)
            && file.addField(QStringLiteral("Datum"), QLatin1Char('&'), 24, false);
        // Closed even when a field failed, because the deletion below must not meet an open file.
        const bool gesloten = file.close();
        // A file without its fields would never be made again: leave none, so
        // that the next start tries anew.
        if (!ok || !gesloten)
            (void)KeyedFile::deleteFiles(path);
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

namespace {

// Closes `store`; a failure is added to `fout`. Returns the outcome.
bool sluit(RecordStore &store, QString *fout)
{
    if (store.close())
        return true;
    if (fout) {
        // Text is appended, never cleared, so one string can pass through several closes: if lid
        // and hok fail, it holds two lines, lid first.
        if (!fout->isEmpty())
            *fout += QLatin1Char('\n');
        *fout += store.fileName() + QStringLiteral(": ") + store.lastError();
    }
    return false;
}

} // namespace

bool sluitbasisbestanden(QString *fout)
{
    SharedObjects &s = shared();
    // Each result is kept before they are combined; chaining the calls with && would leave the
    // later stores open after a failure.
    const bool lid = sluit(s.lid, fout);
    const bool ver = sluit(s.ver, fout);
    const bool hok = sluit(s.hok, fout);
    return lid && ver && hok;
}

bool sluitwedvluchtbestanden(QString *fout)
{
    SharedObjects &s = shared();
    const bool vspoule = sluit(s.vspoule, fout);
    const bool duif = sluit(s.duif, fout);
    const bool klok = sluit(s.klok, fout);
    return vspoule && duif && klok;
}

bool sluitallebestanden(QString *fout)
{
    // Both groups are closed before the results are joined, so a failing master store does not
    // keep the race stores open.
    const bool basis = sluitbasisbestanden(fout);
    const bool race = sluitwedvluchtbestanden(fout);
    return basis && race;
}

} // namespace qor
