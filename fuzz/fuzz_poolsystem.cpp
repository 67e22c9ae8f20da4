// A pool-system file (".pro", a grid file) as the race set-up reads it.
#include "platform/gridfile.h"
#include "race_setup/poolsystem.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The bytes are borrowed, not copied, and stay valid until this call returns.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    qor::Grid profiel;
    if (!qor::GridFile::fromBytes(profiel, bytes, qor::GridSave::DataOnly))
        return 0;
    // The size check comes first, so the range check and the takeover get only grids of at least
    // Rijen by Kolommen.
    if (profiel.rows() < qor::poolsysteem::Rijen || profiel.cols() < qor::poolsysteem::Kolommen)
        return 0;
    if (!qor::poolsysteem::getalBuitenBereik(profiel).isEmpty())
        return 0;
    qor::PouleSysteemRecord rec;
    qor::poolsysteem::poulesOvernemen(rec, profiel, true);
    return 0;
}
