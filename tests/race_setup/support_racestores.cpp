/*
 * Puts the shared member and pigeon stores on newly created files in the given folder. Both makers
 * use one helper for this; voegLidToe adds to the member store and so needs maakLidStore to have
 * succeeded first.
 */
#include "support_racestores.h"
#include "testsupport.h"

#include "core/records.h"
#include "core/shared.h"

namespace qortest {

namespace {

bool maak(qor::RecordStore &store, const QString &pad, const qor::RecordDefinition &record)
{
    // The order matters: the store lets go of its old file before a new one is created, and the
    // first step that fails stops the rest.
    return store.close() && qor::createStore(store, pad, record) && store.open();
}

} // namespace

bool maakLidStore(const QString &map)
{
    return maak(qor::shared().lid, map + QStringLiteral("/lid"), qor::LidRecord());
}

void voegLidToe(const QString &lidnr, const QString &noord, const QString &oost,
                const QString &naam)
{
    qor::RecordStore &lid = qor::shared().lid;
    lid.addNew();
    lid.setField(QStringLiteral("NPO-lidnr"), lidnr);
    lid.setField(QStringLiteral("GPS-Noord"), noord);
    lid.setField(QStringLiteral("GPS-Oost"), oost);
    lid.setField(QStringLiteral("Naam"), naam);
    qortest::fixture(lid.update(), lid.lastError());
}

bool maakDuifStore(const QString &map)
{
    qor::RecordStore &duif = qor::shared().duif;
    if (!maak(duif, map + QStringLiteral("/test_duiven"), qor::DuifRecord()))
        return false;
    duif.addNew();
    duif.setField(QStringLiteral("Lid"), QStringLiteral("12340001"));
    return duif.update();
}

} // namespace qortest
