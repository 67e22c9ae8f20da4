#include "members/afgeleidelijsten.h"

#include "core/recordstore.h"
#include "members/ledentabel.h"
#include "members/verenigingentabel.h"
#include "platform/grid.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace qor::members {

namespace {

struct Lijst {
    const char *winkel;   // the store's base name
    const char *lijst;    // its list beside it
};
constexpr Lijst kLijsten[] = {{"lid", "leden.grd"}, {"verenigingen", "verenigingen.grd"}};

// A new empty file beside `doel` under a name the restore's clean-up knows
// ("<file>.XXXXXX"); empty when it cannot be made.
QString kopieNaast(const QString &doel)
{
    QTemporaryFile f(doel + QStringLiteral(".XXXXXX"));
    f.setAutoRemove(false);
    if (!f.open())
        return QString();
    f.close();
    return f.fileName();
}

} // namespace

bool lijstenVanTerugzetten(const QList<terugzetjournaal::Verplaatsing> &uitgepakt,
                           QList<terugzetjournaal::Verplaatsing> &erbij, QString *fout)
{
    for (const terugzetjournaal::Verplaatsing &v : uitgepakt) {
        const QFileInfo doel(v.pad);
        for (const Lijst &l : kLijsten) {
            if (doel.fileName().compare(QLatin1String(l.winkel) + QStringLiteral(".ISD"), Qt::CaseInsensitive) != 0)
                continue;
            // The store is read from a copy of its own: the unpacked file is
            // not opened where it waits to be moved.
            QTemporaryDir werk;
            const QString basis = werk.filePath(QString::fromLatin1(l.winkel));
            RecordStore winkel;
            winkel.setFileName(basis);
            if (!werk.isValid() || !QFile::copy(v.tijdelijk, basis + QStringLiteral(".ISD")) || !winkel.open()) {
                if (fout)
                    *fout = QDir::toNativeSeparators(v.pad) + QStringLiteral(": het teruggezette bestand kan niet "
                                                                             "worden gelezen. ")
                            + winkel.lastError();
                return false;
            }
            const QString lijstpad =
                paths::existingNoCase(doel.dir().filePath(QString::fromLatin1(l.lijst)));
            const QString kopie = kopieNaast(lijstpad);
            bool gemaakt = !kopie.isEmpty();
            QString reden;
            if (gemaakt && QLatin1String(l.winkel) == QLatin1String("lid")) {
                gemaakt = ledenlijstMaken(winkel, kopie, &reden);
            } else if (gemaakt) {
                Grid tabel;
                verenigingentabelVullen(tabel, winkel);
                gemaakt = tabel.saveGrid(kopie, GridSave::WithLayout);
            }
            (void)winkel.close();   // read only: nothing to commit
            if (!kopie.isEmpty())
                erbij.append({kopie, lijstpad});
            if (!gemaakt) {
                if (fout)
                    *fout = QDir::toNativeSeparators(lijstpad) + QStringLiteral(": de lijst kan niet opnieuw worden "
                                                                                "gemaakt. ")
                            + reden;
                return false;
            }
        }
    }
    return true;
}

} // namespace qor::members
