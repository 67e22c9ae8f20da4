/*
 * Lays out and computes a table with the opening and closing time of each day of the season. The
 * sun-time function works through the global rekenmethode, so that is set before the first day is
 * computed; the sunrise and sunset columns are then derived from its results.
 */
#include "race_setup/neutralisation.h"

#include "core/globals.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/suntimes.h"

namespace qor {

namespace {

constexpr int kRechtsMidden = Qt::AlignRight | Qt::AlignVCenter;

QString uurMinuut(int seconden)
{
    // Brings any number of seconds into one day; the extra addition is needed because % keeps the
    // minus sign. So -1800 becomes 84600 and shows as "23:30". Odd seconds are dropped, not
    // rounded.
    seconden = ((seconden % 86400) + 86400) % 86400;
    return QStringLiteral("%1:%2")
        .arg(seconden / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconden % 3600 / 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString neutralisatieBestand(NeutralisatieSoort soort)
{
    return globals().programmapad
        + (soort == NeutralisatieSoort::NPO ? QStringLiteral("/NPO-neutralisatietijden.grd")
                                            : QStringLiteral("/ZLU-neutralisatietijden.grd"));
}

void neutralisatieKoppen(Grid &grid)
{
    grid.setCols(5);
    // Existing rows are kept, so the headings can also be put on a table that already holds data.
    if (grid.rows() < 1)
        grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    static const char *const koppen[] = {"Datum", "Openen", "Sluiten", "Zon op", "Zon onder"};
    for (int kolom = 0; kolom < 5; ++kolom) {
        grid.setTextMatrix(0, kolom, QString::fromLatin1(koppen[kolom]));
        grid.setColWidth(kolom, kolom == 0 ? 1600 : 1500);
        grid.setColAlignment(kolom, kRechtsMidden);
        grid.setColFormat(kolom, kolom == 0 ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("hh:MM"));
    }
    grid.setColDataType(0, ColType::Date);
    grid.setColEditMask(0, QStringLiteral("00/00/0000"));
    grid.setColEditMask(1, QStringLiteral("00:00"));
    grid.setColEditMask(2, QStringLiteral("00:00"));
}

bool neutralisatietijdenBerekenen(Grid &grid, NeutralisatieSoort soort, const QString &jaartekst)
{
    const QDate begin = values::parseDate(QStringLiteral("01-05-") + jaartekst.trimmed());
    if (!begin.isValid())
        return false;
    // The year comes from the parsed date and not from the typed text, so both ends lie in the
    // same year.
    const QDate einde(begin.year(), 9, 30);

    globals().rekenmethode = soort == NeutralisatieSoort::NPO ? 6 : 8;
    // Closing lies this long after sunset: closing at 22:00 gives sunset 21:30 for NPO and 21:00
    // for ZLU.
    const int zonOnderMarge = soort == NeutralisatieSoort::NPO ? 1800 : 3600;

    // The grid only grows. The season fills rows 1 to 153.
    if (grid.rows() < kNeutralisatieRijen)
        grid.setRows(kNeutralisatieRijen);
    if (grid.cols() < 5)
        grid.setCols(5);
    int rij = 1;
    for (QDate dag = begin; dag <= einde; dag = dag.addDays(1), ++rij) {
        const int sluiten = zonsopondergangSeconden(dag, 1);
        const int openen = zonsopondergangSeconden(dag, 0);
        grid.setTextMatrix(rij, 0, values::Format(dag, QStringLiteral("dd-mm-yyyy")));
        grid.setTextMatrix(rij, 1, uurMinuut(openen));
        grid.setTextMatrix(rij, 2, uurMinuut(sluiten));
        // Opening lies half an hour before sunrise in both families: 05:30 gives 06:00.
        grid.setTextMatrix(rij, 3, uurMinuut(openen + 1800));
        grid.setTextMatrix(rij, 4, uurMinuut(sluiten - zonOnderMarge));
    }
    globals().herstartnodig = -1;
    return true;
}

} // namespace qor
