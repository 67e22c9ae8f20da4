// The race-programme exchange file of a basketing station into a new table.
#include "core/raceprogramme.h"
#include "exchange/wvlubestand.h"
#include "platform/grid.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qor::Grid nieuw;
    const qor::wvlu::Leesresultaat res = qor::wvlu::lees(nieuw, bytes);
    if (nieuw.rows() != res.gelezen + 1 || res.gelezen > qor::programma::MaxWedvluchten)
        std::abort();
    // What was read is written again without a fault in any row.
    QStringList fouten;
    const QStringList regels = qor::wvlu::regels(nieuw, QStringLiteral("0815"), &fouten);
    if (!fouten.isEmpty() || regels.size() != res.gelezen)
        std::abort();
    return 0;
}
