#include "core/restorejournal.h"

#include "core/sqlitedb.h"
#include "platform/safefile.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace qor::terugzetjournaal {

namespace {

void syncMap(const QString &pad)
{
    const QByteArray map = QFile::encodeName(QFileInfo(pad).absolutePath());
    const int fd = ::open(map.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);   // best effort: the rename is made either way
        ::close(fd);
    }
}

} // namespace

QString bestand(const QString &programmapad)
{
    return programmapad + QStringLiteral("/terugzetten.bezig");
}

bool vastleggen(const QString &journaal, const QList<Verplaatsing> &verplaatsingen, QString *fout)
{
    QByteArray tekst;
    for (const Verplaatsing &v : verplaatsingen)
        tekst += v.tijdelijk.toUtf8() + '\t' + v.pad.toUtf8() + '\n';
    return saveFile(journaal, tekst, fout);
}

bool uitvoeren(const QList<Verplaatsing> &verplaatsingen, int *gedaan, QString *fout)
{
    int n = 0;
    for (const Verplaatsing &v : verplaatsingen) {
        if (!QFile::exists(v.tijdelijk))
            continue;
        for (const QString &naast : sqlite::Database::companions(v.pad))
            QFile::remove(naast);
        if (std::rename(QFile::encodeName(v.tijdelijk).constData(), QFile::encodeName(v.pad).constData()) != 0) {
            if (gedaan)
                *gedaan = n;
            if (fout)
                *fout = v.pad + QStringLiteral(": kan niet worden vervangen");
            return false;
        }
        syncMap(v.pad);
        ++n;
    }
    if (gedaan)
        *gedaan = n;
    return true;
}

Afloop afmaken(const QString &journaal)
{
    Afloop a;
    QFile f(journaal);
    if (!f.exists())
        return a;
    a.onderbroken = true;
    if (!f.open(QIODevice::ReadOnly)) {
        a.fout = journaal + QStringLiteral(": ") + f.errorString();
        return a;
    }
    QList<Verplaatsing> lijst;
    for (const QByteArray &regel : f.readAll().split('\n')) {
        const int tab = regel.indexOf('\t');
        if (tab > 0)
            lijst.append({QString::fromUtf8(regel.left(tab)), QString::fromUtf8(regel.mid(tab + 1))});
    }
    f.close();
    if (!uitvoeren(lijst, &a.bestanden, &a.fout))
        return a;
    if (!QFile::remove(journaal)) {
        a.fout = journaal + QStringLiteral(": kan niet worden verwijderd");
        return a;
    }
    a.afgemaakt = true;
    return a;
}

} // namespace qor::terugzetjournaal
