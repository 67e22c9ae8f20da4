// The loft-ring file: every line is a checked pigeon or name, or listed.
#include "exchange/whokbestand.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qor::whok::lees(bytes);
    return 0;
}
