/*
 * Puts the shared master stores in a known state for a test and then fills, reads and positions
 * them. openStores comes first, as the other functions work on the stores it leaves open. A write
 * counts only once update succeeds; its result goes to fixture with the store's last error.
 */
#include "support_members.h"

#include "core/stores.h"
#include "core/records.h"
#include "core/shared.h"

namespace qortest {

void openStores(const ProgramFolder &folder)
{
    // The stores close before the globals are reset and the folder is refreshed, so that opening
    // them afterwards starts from the new files.
    qortest::fixture(qor::sluitbasisbestanden(), QStringLiteral("closing the stores"));
    qor::resetShared();
    freshProgram(folder);
    qor::openbasisbestanden();
}

QString addLid(const QMap<int, QVariant> &fields)
{
    qor::RecordStore &lid = qor::shared().lid;
    lid.addNew();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        lid.setField(it.key(), it.value());
    qortest::fixture(lid.update(), lid.lastError());
    return lid.field(0).toString();
}

void addRing(const QString &lid, const QString &ring)
{
    qor::RecordStore &hok = qor::shared().hok;
    hok.addNew();
    hok.setField(0, qor::ringkey(QStringLiteral("24"), ring));
    hok.setField(QStringLiteral("Ringnummer"), ring);
    hok.setField(QStringLiteral("Jaar"), QStringLiteral("24"));
    // Member 12340001 with ring 2412345 gets "12340001345".
    hok.setField(QStringLiteral("Sleutel"), lid + ring.right(3));
    hok.setField(QStringLiteral("Lid"), lid);
    qortest::fixture(hok.update(), hok.lastError());
}

QStringList ringen()
{
    qor::RecordStore &hok = qor::shared().hok;
    QStringList r;
    hok.setIndex(0);
    hok.moveFirst();
    while (!hok.eof()) {
        r << hok.text(QStringLiteral("Lid")).trimmed() + QLatin1Char('/') + hok.text(QStringLiteral("Sleutel")).trimmed();
        hok.moveNext();
    }
    r.sort();
    return r;
}

bool seekLid(const QString &nr)
{
    qor::RecordStore &lid = qor::shared().lid;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    return lid.seek(nr) == 0;
}

} // namespace qortest
