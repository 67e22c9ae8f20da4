// The club file: values, their lines and the bounded basket count.
#include "members/clubbestand.h"
#include "platform/values.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bool ok = false;
    QList<int> regels;
    const QStringList waarden = qor::members::clubWaarden(bytes, &ok, &regels);
    // Each value needs its own line number, so lists of unequal length end the run.
    if (regels.size() != waarden.size())
        std::abort();
    // Index 9 is a record's tenth value and each step is one whole record; a last record cut short
    // ends the loop.
    for (qsizetype b = 9; b < waarden.size(); b += qor::members::kClubVelden) {
        qint64 manden = 0;
        qor::values::wholeNumber(waarden.at(b), 0, 32767, &manden);
    }
    return 0;
}
