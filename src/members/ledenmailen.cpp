/*
 * Turns a recipient text or a group number into row numbers of the member table. A group from 0 to
 * 6 wins; otherwise the length and the separators of the text pick one test, which is applied to
 * the rows.
 */
#include "members/ledenmailen.h"

#include "members/groepslijsten.h"
#include "members/ledentabel.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <QStringList>

namespace qor::members {

QList<int> ledenmailRijen(const Grid &leden, const QString &aan, int groep)
{
    if (groep >= 0 && groep <= 6)
        return groepsleden(leden, groep);
    const QString t = aan.trimmed();
    QStringList lijst;
    for (const QString &v : t.split(QLatin1Char(';')))
        if (!v.trimmed().isEmpty())
            lijst << v.trimmed();
    // In "2562#2580" the parts start at positions 0 and 5. The bounds are used in the "#" branch
    // alone.
    const qint64 van = values::ValInt(t.mid(0, 4));
    const qint64 tot = values::ValInt(t.mid(5, 4));

    QList<int> rijen;
    for (int r = 1; r < leden.rows(); ++r) {
        const QString nummer = leden.textMatrix(r, NPOlidnr).trimmed();
        if (nummer.isEmpty())
            continue;
        const QString club = nummer.left(4);
        bool past = false;
        // Length is tested before separators, so eight characters are compared as one member
        // number, whatever they contain.
        if (t.size() == 8)
            past = nummer == t;
        else if (t.size() == 4 && t != QLatin1String("9999"))
            past = club == t;
        else if (t.contains(QLatin1Char(';')))
            past = lijst.contains(club);
        else if (t == QLatin1String("9999"))
            past = true;
        else if (t.contains(QLatin1Char('#'))) {
            const qint64 c = values::ValInt(club);
            past = c >= van && c <= tot;
        }
        if (past)
            rijen << r;
    }
    return rijen;
}

} // namespace qor::members
