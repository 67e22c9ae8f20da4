#include "platform/safefile.h"

#include "platform/codec.h"

#include <QSaveFile>

namespace qor {

bool saveFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}

bool saveLines(const QString &path, const QStringList &lines, QString *error)
{
    return saveFile(path, codec::joinLines(lines), error);
}

} // namespace qor
