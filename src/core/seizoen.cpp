/*
 * Prepares the stored data for a new racing season in separate steps that a caller combines.
 * Clearing files is split in two: tewissenbestanden() only gathers absolute paths, and opruimen()
 * deletes whatever list it is handed, so the list can be examined in between. The basketing marks
 * are reset through an open RecordStore, and a championship table is renumbered by loading it into
 * a Grid and writing it back.
 */
#include "core/seizoen.h"

#include "core/recordstore.h"
#include "platform/grid.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qor::seizoen {

QStringList opruimmappen()
{
    return {QStringLiteral("vluchten"), QStringLiteral("kampioen"), QStringLiteral("temp"),
            QStringLiteral("output"),   QStringLiteral("transmit"), QStringLiteral("bewaren"),
            QStringLiteral("Inkorven"), QStringLiteral("Lichten")};
}

QStringList tewissenbestanden(const QString &programmapad)
{
    // Made absolute in the same way as the listed files, because the test in the loop compares the
    // path texts exactly.
    const QString bewaren = QFileInfo(paths::existingNoCase(paths::join(programmapad, kContributietotaal)))
                                .absoluteFilePath();
    QStringList bestanden;
    for (const QString &map : opruimmappen()) {
        const QDir dir(paths::existingNoCase(paths::join(programmapad, map)));
        if (!dir.exists())
            continue;
        // Hidden and System also bring in dot files and, on Unix, broken links, which a plain
        // listing leaves out.
        const QFileInfoList lijst =
            dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &f : lijst) {
            if (f.absoluteFilePath() == bewaren)
                continue;
            bestanden << f.absoluteFilePath();
        }
    }
    return bestanden;
}

int opruimen(const QStringList &bestanden)
{
    int gewist = 0;
    for (const QString &f : bestanden)
        if (QFile::remove(f))
            ++gewist;
    return gewist;
}

bool korfwissen(RecordStore &hok)
{
    // A closed store counts as success: there is nothing to reset.
    if (!hok.isOpen())
        return true;
    // Walking by key keeps the order fixed while "Korf" changes; on an index over that field, each
    // update would move the record within the walk.
    hok.setIndex(kPkeyVeld);
    for (hok.moveFirst(); !hok.eof(); hok.moveNext()) {
        hok.edit();
        hok.setField(QStringLiteral("Korf"), 0);
        if (!hok.update())
            return false;
    }
    return true;
}

QString uitbetalenbestand(const QString &programmapad)
{
    return paths::existingNoCase(paths::join(programmapad, QStringLiteral("\\uitbetalen.grd")));
}

QString kampioentabel(const QString &programmapad, const QString &org)
{
    return paths::existingNoCase(paths::join(programmapad, QStringLiteral("\\") + org + QStringLiteral("-kampioen.grd")));
}

QString automatischschema(const QString &programmapad, const QString &org)
{
    return paths::existingNoCase(
        paths::join(programmapad, QStringLiteral("\\") + org + QStringLiteral("-kampioenschappen_automatisch.grd")));
}

void kampioentabelInrichten(Grid &vskamp)
{
    vskamp.setCols(14);
    if (vskamp.rows() < 2)
        vskamp.setRows(2);
    vskamp.setFixedRows(2);
    vskamp.setFixedCols(1);
}

void hernummeren(Grid &vskamp)
{
    // Row 2 gets 1 and row 3 gets 2; the two heading rows stay untouched.
    for (int r = 2; r < vskamp.rows(); ++r)
        vskamp.setTextMatrix(r, 0, QString::number(r - 1));
}

bool kampioentabelHernummeren(const QString &pad)
{
    if (!QFileInfo::exists(pad))
        return false;
    Grid vskamp;
    kampioentabelInrichten(vskamp);
    // Returning here keeps a table that failed to load from being saved over the file.
    if (!vskamp.loadGrid(pad, GridSave::DataOnly))
        return false;
    hernummeren(vskamp);
    return vskamp.saveGrid(pad, GridSave::DataOnly);
}

} // namespace qor::seizoen
