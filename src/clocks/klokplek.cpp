/*
 * Finds the record of a member's clock by its set time, trying key 1 and then key 2, and words the
 * refusal when both hold another time.
 */
#include "clocks/klokplek.h"

#include "core/records.h"
#include "core/recordstore.h"

namespace qor::clocks {

Klokplek klokplek(RecordStore &klok, const QString &lidnr, const QDateTime &zetslag)
{
    klok.setIndex(QStringLiteral("SLEUTEL"));
    if (klok.seek(klokSleutel(lidnr, 1)) != 0) {
        klok.addNew();
        return {1, true};
    }
    if (klok.field(QStringLiteral("ZETSLAG")).toDateTime() == zetslag)
        return {1, false};
    if (klok.seek(klokSleutel(lidnr, 2)) != 0) {
        klok.addNew();
        return {2, true};
    }
    if (klok.field(QStringLiteral("ZETSLAG")).toDateTime() == zetslag)
        return {2, false};
    // `klok` still stands on the member's second record here, so the caller must test for 0 before
    // it writes any field.
    return {0, false};
}

QString derdeKlok(const QString &lidnr)
{
    return QStringLiteral("Lid ") + lidnr
        + QStringLiteral(" heeft in deze wedvlucht al twee klokken met een andere zettijd. Een derde klok wordt "
                         "niet opgeslagen; er is niets ingelezen.");
}

} // namespace qor::clocks
