// The federation member file: any bytes give member lines of exactly one
// record's length or a list of refused lines.
#include "members/udpnaw.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (bool vreemd : {false, true})
        qor::members::leesNawBestand(bytes, QStringLiteral("9999"), vreemd);
    return 0;
}
