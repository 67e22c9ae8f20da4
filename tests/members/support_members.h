#pragma once
// Member tests: fresh master stores in a fresh program folder, and members
// and loft rings added in a line.

#include "core/recordstore.h"
#include "coresupport.h"

#include <QMap>
#include <QVariant>

namespace qortest {

// Fresh globals and stores in `folder`; the master stores are open.
void openStores(const ProgramFolder &folder);

// Adds a member with the given fields (by field number); returns its key.
QString addLid(const QMap<int, QVariant> &fields);
// Adds a loft ring of member `lid` with ring number `ring`.
void addRing(const QString &lid, const QString &ring);
// The Lid/Sleutel pairs of every loft ring, sorted.
QStringList ringen();
// Positions the member store on member number `nr` (false when absent).
bool seekLid(const QString &nr);

} // namespace qortest
