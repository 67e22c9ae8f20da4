/*
 * Builds the result name of a race and derives file names and document titles from it.
 */
#include "results/naming.h"

#include "core/globals.h"
#include "platform/paths.h"

namespace qor::uitslagnamen {

QString uitslagnaam(const QString &wedvluchtcode, const QString &wedvlucht)
{
    const QString code = wedvluchtcode.trimmed();
    const QString naam = wedvlucht.trimmed();
    // Code "P12" with name "Gien" gives "P12-Gien", while "P12 Gien" stays as it is, so the code
    // is not put in front twice.
    if (code.size() == 3 && !naam.startsWith(code))
        return code + QLatin1Char('-') + naam;
    return naam;
}

QString wedvluchtcode(const QString &code, const QString &bewaardecode)
{
    return code.isEmpty() && bewaardecode.size() == 3 ? bewaardecode : code;
}

void wedvluchtnaamZetten(bool afkappen)
{
    Globals &g = globals();
    // The code must be restored first, because the next line builds the name from it.
    g.wedvluchtcode = wedvluchtcode(g.wedvluchtcode, g.bewaardecode);
    g.wedvluchtnaam = uitslagnaam(g.wedvluchtcode, g.wedvlucht);
    // The cut counts the code as well: "P12-" takes 4 of the 12 places.
    if (afkappen)
        g.wedvluchtnaam = g.wedvluchtnaam.left(12);
}

QString lijstbestand(const QString &organisatie, const QString &naam, const QString &achtervoegsel)
{
    return paths::join(globals().programmapad,
                       QStringLiteral("\\output\\") + organisatie.left(3) + QLatin1Char('-') + naam.trimmed() + achtervoegsel);
}

QString documenttitel(const QString &organisatie, const QString &naam, const QString &achtervoegsel)
{
    QString stam = achtervoegsel;
    // Only the part from the last dot is dropped: "-lijst.txt" becomes "-lijst.pdf". A suffix
    // without a dot is kept whole.
    if (const qsizetype punt = stam.lastIndexOf(QLatin1Char('.')); punt >= 0)
        stam.truncate(punt);
    return organisatie.left(3) + QLatin1Char('-') + naam.trimmed() + stam + QStringLiteral(".pdf");
}

QString mededelingbestand(const QString &organisatie, const QString &naam)
{
    return lijstbestand(organisatie, naam, QStringLiteral("-mededeling.txt"));
}

} // namespace qor::uitslagnamen
