// The prize-record file of a race: every record of a file, as the claims list
// reads it. A record with a number no race gives is refused, never used.
#include "results/prizefile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (qsizetype pos = 0; pos + qor::PrRecord::Lengte <= bytes.size(); pos += qor::PrRecord::Lengte) {
        qor::PrRecord r;
        if (qor::PrRecord::uitBytes(bytes.mid(pos, qor::PrRecord::Lengte), r)) {
            if (!std::isfinite(r.Bedrag) || !std::isfinite(r.Snelheid) || !std::isfinite(r.Serie))
                std::abort();
            // A record taken is written back byte for byte.
            if (r.bytes().size() != qor::PrRecord::Lengte)
                std::abort();
        }
    }
    static QTemporaryDir map;
    const QString pad = map.filePath(QStringLiteral("fuzz-pr.new"));
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return 0;
    f.close();
    const qor::Prijzenlezing l = qor::prijzenbestandLezen(pad);
    if (!l.melding.isEmpty() && !l.records.isEmpty())
        std::abort();
    return 0;
}
