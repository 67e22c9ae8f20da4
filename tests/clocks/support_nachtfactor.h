#pragma once
// Two arrivals of a midday release for the tests of the clock readers: the
// first, the same afternoon, is timed with the night factor "N"; the second,
// the next morning after sunrise, without one. A reader that writes one
// pigeon's night-factor field into another pigeon's record mixes them up.

#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"

#include <QDateTime>
#include <QString>

namespace qortest::nacht {

inline const QDateTime Lossing(QDate(2024, 5, 18), QTime(12, 0));
inline const QDateTime Middag(QDate(2024, 5, 18), QTime(16, 0));    // night factor "N"
inline const QDateTime Ochtend(QDate(2024, 5, 19), QTime(10, 0));   // none

// The open race becomes a midday release at `Lossing`.
inline void middaglossing()
{
    qor::Globals &g = qor::globals();
    g.rekenmethode = 7;
    g.losdatum = Lossing;
}

// The stored night factor of ring `jaar`-`ring`; "?" when the ring is not
// stored.
inline QString nachtfactor(qor::RecordStore &duif, int jaar, qint64 ring)
{
    duif.setIndex(QStringLiteral("Ringkey"));
    if (duif.seek(qor::ringkey(jaar, ring)) != 0)
        return QStringLiteral("?");
    return duif.text(QStringLiteral("NFact")).trimmed();
}

} // namespace qortest::nacht
