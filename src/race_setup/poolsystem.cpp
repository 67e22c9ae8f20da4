#include "race_setup/poolsystem.h"

#include "core/globals.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace qor {

Currency Currency::fromDouble(double v)
{
    return Currency{qint64(values::roundHalfEven(v * 10000.0, 0))};
}

namespace poolsysteem {

QString bestand(const QString &organisatie)
{
    return paths::join(globals().programmapad, QStringLiteral("\\") + organisatie + QStringLiteral(".pro"));
}

namespace {
bool mislukt(Grid &profiel, QString *fout, const QString &reden)
{
    profiel.setRows(0);
    profiel.setCols(0);
    if (fout)
        *fout = reden;
    return false;
}
} // namespace

bool laden(const QString &organisatie, Grid &profiel, QString *fout)
{
    const QString naam = organisatie.trimmed();
    if (!paths::isSafeFileNamePart(naam))
        return mislukt(profiel, fout, QStringLiteral("ongeldige naam"));
    return ladenBestand(paths::existingNoCase(bestand(naam)), profiel, fout);
}

bool ladenBestand(const QString &pad, Grid &profiel, QString *fout)
{
    if (!QFileInfo(pad).isFile())
        return mislukt(profiel, fout, QStringLiteral("bestand ontbreekt"));
    if (!profiel.loadGrid(pad, GridSave::DataOnly))
        return mislukt(profiel, fout, QStringLiteral("bestand onleesbaar"));
    if (profiel.rows() < Rijen || profiel.cols() < Kolommen)
        return mislukt(profiel, fout, QStringLiteral("geen volledig poulesysteem"));
    return true;
}

bool geheel(const QString &text, qint16 &veld)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    veld = values::CInt(v);
    return true;
}

namespace {
qint32 bedragBovenNul(const QString &text)
{
    const double v = values::Val(text);
    return v > 0 ? qint32(values::CLng(v)) : 0;
}
} // namespace

void poulesOvernemen(PouleSysteemRecord &rec, Grid &profiel, bool volledig)
{
    for (int k = 1; k <= AantalPoules; ++k) {
        rec.inlegbedrag[k] = bedragBovenNul(profiel.textMatrix(k, 2));
        rec.extrakosten[k] = bedragBovenNul(profiel.textMatrix(k, 3));
        geheel(profiel.textMatrix(k, 5), rec.soortpoule[k]);
        if (profiel.textMatrix(k, 6).trimmed().isEmpty())
            profiel.setTextMatrix(k, 6, QStringLiteral("0"));
        geheel(profiel.textMatrix(k, 6), rec.groep[k]);
        if (!volledig)
            continue;
        rec.poulenaam[k] = values::padRight(profiel.textMatrix(k, 1), 20);
        rec.soortafgang[k] = values::CInt(values::Val(profiel.textMatrix(k, 7)));
        rec.uitbetaling[k] = values::CInt(values::Val(profiel.textMatrix(k, 4)));
        rec.reservering[k] = values::CInt(values::Val(profiel.textMatrix(k, 8)));
        for (int j = 1; j <= 5; ++j)
            rec.bedragen[k][j] = Currency::fromDouble(values::Val(profiel.textMatrix(k, 8 + j)) / 100.0);
    }
}

} // namespace poolsysteem
} // namespace qor
