#pragma once
// Which of a member's two clock records a clock read belongs to. A clock
// set at the time of the member's first clock is that clock; another clock
// is his second, which a later read of that same clock updates. A member
// has at most two clocks: a third is refused, so that it never overwrites
// the second.

#include <QDateTime>
#include <QString>

namespace qor {
class RecordStore;
}

namespace qor::clocks {

struct Klokplek {
    int kloknr = 0;      // 1 or 2; 0: a third clock, refused
    bool nieuw = false;  // the record was added (addNew) and is not stored yet
};
// Leaves `klok` on the record of the clock (a new one for a clock not yet
// there). Nothing is stored.
Klokplek klokplek(RecordStore &klok, const QString &lidnr, const QDateTime &zetslag);
// The message for a refused third clock.
QString derdeKlok(const QString &lidnr);

} // namespace qor::clocks
