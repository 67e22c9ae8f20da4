#include "members/afgeleidelijsten.h"

#include "core/recordstore.h"
#include "members/ledentabel.h"
#include "members/verenigingentabel.h"
#include "platform/grid.h"
#include "platform/paths.h"

#include <QDateTime>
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

// Makes the list of `l` from the open store `winkel` into `pad`.
bool lijstMaken(const Lijst &l, RecordStore &winkel, const QString &pad, QString *reden)
{
    if (QLatin1String(l.winkel) == QLatin1String("lid"))
        return ledenlijstMaken(winkel, pad, reden);
    Grid tabel;
    verenigingentabelVullen(tabel, winkel);
    return tabel.saveGrid(pad, GridSave::WithLayout);
}

// The last moment the store's data reached the disk: its data file or its
// write-ahead log, whichever changed last.
QDateTime laatsteWijziging(const QString &isd)
{
    QDateTime laatst = QFileInfo(isd).lastModified();
    const QFileInfo log(isd + QStringLiteral("-wal"));
    if (log.exists() && log.lastModified() > laatst)
        laatst = log.lastModified();
    return laatst;
}

// Removes the records whose every field is empty: a new member or club whose
// form a stop cut off before anything was typed. No one confirmed them, and
// they would stand as an empty first row in every list. -1 when a removal
// failed.
int legeRecordsVerwijderen(RecordStore &winkel)
{
    winkel.setIndex(kPkeyVeld);
    int weg = 0;
    for (winkel.moveFirst(); !winkel.eof(); winkel.moveNext()) {
        bool leeg = true;
        for (int i = 1; i <= winkel.fieldCount() && leeg; ++i) {
            const QVariant v = winkel.field(i);
            const QString tekst = v.toString().trimmed();
            leeg = v.isNull() || tekst.isEmpty() || tekst == QLatin1String("0");   // a new club has 0 baskets
        }
        if (!leeg)
            continue;
        if (!winkel.deleteRecord())
            return -1;
        ++weg;
    }
    return weg;
}

} // namespace

bool lijstenBijwerken(const QString &map, QString *fout)
{
    QStringList mislukt;
    for (const Lijst &l : kLijsten) {
        const QString isd = paths::existingNoCase(QDir(map).filePath(QString::fromLatin1(l.winkel) + ".ISD"));
        if (!QFileInfo(isd).isFile())
            continue;
        const QString lijstpad = paths::existingNoCase(QDir(map).filePath(QString::fromLatin1(l.lijst)));
        // A current list means no change since it was made, so no new record
        // either; the store is left closed (opening it would date it anew).
        const QFileInfo lijst(lijstpad);
        if (lijst.exists() && lijst.lastModified() > laatsteWijziging(isd))
            continue;
        // What the list holds now: a list made anew with the same content
        // (a stop after a store was only opened) is left as it stands.
        QByteArray eerder;
        if (QFile oud(lijstpad); oud.open(QIODevice::ReadOnly))
            eerder = oud.readAll();
        RecordStore winkel;
        winkel.setFileName(isd.left(isd.size() - 4));
        QString reden;
        bool gemaakt = winkel.open();
        if (!gemaakt)
            reden = winkel.lastError();
        if (gemaakt && legeRecordsVerwijderen(winkel) < 0) {
            gemaakt = false;
            reden = winkel.lastError();
        }
        // The list file is written whole (a temporary file renamed into place).
        gemaakt = gemaakt && lijstMaken(l, winkel, lijstpad, &reden);
        if (!winkel.close() && gemaakt) {
            gemaakt = false;
            reden = winkel.lastError();
        }
        // A changed list is dated after the store was closed, so that the
        // next start finds it current. An unchanged one keeps its date: the
        // next start compares again, and writes nothing either.
        const auto ongewijzigd = [&] {
            QFile nu(lijstpad);
            return !eerder.isEmpty() && nu.open(QIODevice::ReadOnly) && nu.readAll() == eerder;
        };
        if (gemaakt && !ongewijzigd()) {
            QFile f(lijstpad);
            gemaakt = f.open(QIODevice::ReadWrite)
                      && f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
        }
        if (!gemaakt)
            mislukt << QDir::toNativeSeparators(lijstpad) + (reden.isEmpty() ? QString() : QStringLiteral(": ") + reden);
    }
    if (fout)
        *fout = mislukt.join(QLatin1Char('\n'));
    return mislukt.isEmpty();
}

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
            gemaakt = gemaakt && lijstMaken(l, winkel, kopie, &reden);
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
