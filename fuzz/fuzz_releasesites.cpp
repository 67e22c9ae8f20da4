// The federation's release-site list (".LP") into the release-site table.
#include "platform/grid.h"
#include "race_setup/releasesites.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qor::Grid flexlos;
    qor::losplaats::opmaken(flexlos);
    QStringList fouten;
    qor::losplaats::importeerLP(flexlos, bytes, &fouten);
    return 0;
}
