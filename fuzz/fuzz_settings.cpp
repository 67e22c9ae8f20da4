// The settings file: any content is read, and a value written is the value
// read back, whatever the line ends and the rest of the file.
#include "core/settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qor2000.ini"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    qor::leesini(file, QStringLiteral("Instellingen"), QStringLiteral("Rekenaar"));
    const QString value = QStringLiteral("7\t");
    if (qor::schrijfini(file, QStringLiteral("Instellingen"), QStringLiteral("Rekenaar"), value)
        && qor::leesini(file, QStringLiteral("Instellingen"), QStringLiteral("Rekenaar")) != value)
        std::abort();   // a write that a read does not see: a later change would be lost
    return 0;
}
