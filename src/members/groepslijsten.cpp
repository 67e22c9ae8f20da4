/*
 * Turns a ticked flag column of the member table into a group's text list. A group's index is its
 * place in the name list and also picks its flag column; the ticked rows are collected first and
 * then formatted one by one into lines. The grid is only read, and the row numbers hold until it
 * is sorted or refilled.
 */
#include "members/groepslijsten.h"

#include "members/ledentabel.h"
#include "platform/grid.h"
#include "platform/paths.h"

namespace qor::members {

const QStringList &groepen()
{
    // The order is fixed: an entry's position selects its flag column, and kJeugdleden (5) points
    // at "Jeugdleden". Moving an entry would list the wrong members.
    static const QStringList lijst{QStringLiteral("Voorzitters"),      QStringLiteral("Penningmeesters"),
                                   QStringLiteral("Secretarissen"),    QStringLiteral("hoofdbestuurders"),
                                   QStringLiteral("Ringenadms."),      QStringLiteral("Jeugdleden"),
                                   QStringLiteral("Willekeurige selectie")};
    return lijst;
}

int groepKolom(int index)
{
    return index >= 0 && index < groepen().size() ? index + Vo : -1;
}

QList<int> groepsleden(const Grid &leden, int index)
{
    QList<int> rijen;
    const int kolom = groepKolom(index);
    // With an index of 7 or -1 the list stays empty, so groepslijst gives no lines either.
    if (kolom < 0)
        return rijen;
    for (int r = leden.fixedRows(); r < leden.rows(); ++r)
        if (leden.cellChecked(r, kolom) == CellCheck::Checked)
            rijen << r;
    return rijen;
}

QString groepsregel(const Grid &leden, int r, int index)
{
    const QString sep = QStringLiteral(", ");
    const QString woonplaats = leden.textMatrix(r, Woonplaats).trimmed();
    const QString telefoon = leden.textMatrix(r, Telefoon).trimmed();
    const QString email = leden.textMatrix(r, Email).trimmed();
    QString regel = links(leden.textMatrix(r, NPOlidnr), 8) + sep + links(leden.textMatrix(r, Naam), 21) + sep
                    + links(leden.textMatrix(r, Adres), 24) + sep + links(leden.textMatrix(r, Postcode), 8) + sep;
    // An empty residence has always been two places shorter; lists read by
    // column position keep that.
    regel += (woonplaats.isEmpty() ? QString(19, QLatin1Char(' ')) : links(woonplaats, 21)) + sep;
    regel += links(telefoon, 12) + sep;
    // An empty address gets 34 blanks, while a filled one is passed with width 35.
    regel += email.isEmpty() ? QString(34, QLatin1Char(' ')) : links(email, 35);
    // Only the youth group has this extra closing column, so its lines are longer than those of
    // the other groups.
    if (index == kJeugdleden)
        regel += QStringLiteral(" ,") + rechts(leden.textMatrix(r, Kombinatie), 5);
    return regel;
}

QStringList groepslijst(const Grid &leden, int index)
{
    QStringList regels;
    for (int r : groepsleden(leden, index))
        regels << groepsregel(leden, r, index);
    return regels;
}

QString groepslijstKop(const QString &groep)
{
    return QStringLiteral("Lijst van: ") + groep;
}

QString groepslijstDocument(const QString &groep)
{
    return QStringLiteral("Lijst-") + groep + QStringLiteral(".pdf");
}

QString groepslijstBestand(const QString &programmapad, const QString &groep)
{
    return paths::join(programmapad, QStringLiteral("\\output\\") + groep + QStringLiteral(".csv"));
}

} // namespace qor::members
