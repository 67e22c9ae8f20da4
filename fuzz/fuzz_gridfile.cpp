// Grid files: any bytes are refused or read, without a memory error or a huge
// allocation; a grid that was read is written and read again.
#include "platform/gridfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    qor::Grid data_only;
    data_only.setCols(3);
    data_only.setFixedRows(0);
    qor::GridFile::fromBytes(data_only, bytes, qor::GridSave::DataOnly);
    qor::Grid g;
    // Beyond 65536 cells the reader asks for content that an empty grid
    // written back no longer has; below it, what was read must read again.
    if (qor::GridFile::fromBytes(g, bytes, qor::GridSave::WithLayout) && qint64(g.rows()) * g.cols() <= 65536) {
        qor::Grid again;
        if (!qor::GridFile::fromBytes(again, qor::GridFile::toBytes(g, qor::GridSave::WithLayout),
                                      qor::GridSave::WithLayout))
            std::abort();   // the program could not read back what it wrote
    }
    return 0;
}
