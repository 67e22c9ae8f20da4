#pragma once
// The hooks of the results layer: the lists its run prints, each registered
// by the part that makes it, and the performance store's writer. An empty
// hook means the part is not there; the run skips it.

#include "results/resultrun.h"

#include <QHash>
#include <QString>

namespace qor::results {

struct Koppelingen {
    // The run's list steps by their number in the window's table.
    QHash<QString, Lijst> lijsten;
    Prestatieschrijver prestatieschrijver;
};
Koppelingen &koppelingen();

} // namespace qor::results
