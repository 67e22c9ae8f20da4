#pragma once
// One record of a store as a line of text, for comparing what a reader stored.

#include "core/recordstore.h"

#include <QStringList>

namespace qortest {

// The fields `velden` of the record with key `sleutel` in `index`, trimmed
// and joined with "|" (dates as dd-MM-yy HH:mm:ss); "<ontbreekt>" when there
// is no such record.
inline QString rij(qor::RecordStore &s, const QString &index, const QString &sleutel, const QStringList &velden)
{
    s.setIndex(index);
    if (s.seek(sleutel) != 0)
        return QStringLiteral("<ontbreekt>");
    QStringList uit;
    for (const QString &v : velden) {
        const QVariant w = s.field(v);
        uit << (w.metaType().id() == QMetaType::QDateTime ? w.toDateTime().toString(QStringLiteral("dd-MM-yy HH:mm:ss"))
                                                            : w.toString().trimmed());
    }
    return uit.join(QLatin1Char('|'));
}

} // namespace qortest
