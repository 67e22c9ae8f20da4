/*
 * Builds the path of a settlement's attachment, writes the attachment and composes its mail. The
 * functions share no state, but an empty path, which is how bestand refuses a name, makes
 * schrijven return false before it touches the disk.
 */
#include "results/settlementmail.h"

#include "core/mailinstellingen.h"
#include "platform/paths.h"
#include "platform/safefile.h"

#include <QDir>
#include <QFileInfo>

namespace qor::afrekeningmail {

QString bestand(const QString &programmapad, const QString &org, const QString &wedvluchtnaam,
                const QString &ontvanger)
{
    const QString naam = org + QLatin1Char('-') + wedvluchtnaam + QLatin1Char('-') + ontvanger.trimmed()
        + QStringLiteral("-mail-afrekening.txt");
    if (!paths::isSafeFileNamePart(naam))
        return QString();
    return paths::join(programmapad, QStringLiteral("\\output\\") + naam);
}

bool schrijven(const QString &pad, const QStringList &regels)
{
    if (pad.isEmpty())
        return false;
    // A missing output folder is created first, with its parents, so that the temporary file has a
    // place to go.
    QDir().mkpath(QFileInfo(pad).absolutePath());
    return saveLines(pad, regels);
}

Bericht bericht(const QString &emailadres, const QString &afzender, const QString &ccc, const QString &aan,
                const QString &wedvluchtnaam)
{
    // A sender equal to the recipient apart from case is listed once, in the recipient's spelling.
    Bericht b;
    // Each address on its own; one that is no address is left out.
    for (const QString &a : {emailadres.trimmed(), afzender.trimmed()})
        if (geldigMailadres(a) && !b.ontvangers.contains(a, Qt::CaseInsensitive))
            b.ontvangers << a;
    b.onderwerp = ccc + QStringLiteral(", afrekening wedvlucht: ") + wedvluchtnaam + QStringLiteral(", ") + aan;
    b.tekst = aan + QStringLiteral("\r\n In de bijlage de afrekening van: ") + ccc + QStringLiteral(" wedvlucht: ")
        + wedvluchtnaam;
    return b;
}

} // namespace qor::afrekeningmail
