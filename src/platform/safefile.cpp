#include "platform/safefile.h"

#include "platform/codec.h"
#include "platform/faults.h"

#include <QSaveFile>

namespace qor {

bool saveFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    faults::FileWriter out(f);
    out.open(QIODevice::WriteOnly);
    if (out.write(bytes) != bytes.size()) {
        if (error)
            *error = out.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool saveLines(const QString &path, const QStringList &lines, QString *error)
{
    return saveFile(path, codec::joinLines(lines), error);
}

} // namespace qor
