#include "core/raceprogramme.h"

#include "core/globals.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QFileInfo>

namespace qor {

namespace programma {

QString bestand()
{
    return paths::join(globals().programmapad, QStringLiteral("\\wedvluchtenprogramma.grd"));
}

void ontwerp(Grid &flexprog)
{
    flexprog.setCols(Kolommen);
    flexprog.setRows(1);
    flexprog.setFixedRows(1);
    flexprog.setFixedCols(0);
    static const char *const koppen[Kolommen] = {"Vluchtnr", "Datum", "Vluchtcode", "Naam losplaats",
                                                 "GPS-Noord", "GPS-Oost", "Lospl.code", "Soort uitslag",
                                                 "Naar EC-klok"};
    for (int c = 0; c < Kolommen; ++c)
        flexprog.setTextMatrix(0, c, QString::fromLatin1(koppen[c]));
    flexprog.setColFormat(Vluchtnr, QStringLiteral("0000"));
    flexprog.setColEditMask(Datum, QStringLiteral("00/00/0000"));
    flexprog.setColFormat(Datum, QStringLiteral("dd/mm/yyyy"));
    flexprog.setColDataType(Datum, ColType::Date);
    flexprog.setColDataType(NaarECKlok, ColType::Boolean);
    flexprog.setColComboList(SoortUitslag, QStringLiteral(
        "|#1;Standaard|#2;Splits zones|#3;Splits jarige|#4;Splits jonge|#5;Splits late"));
    flexprog.setCurrent(0, 0);
}

QDate datum(const Grid &flexprog, int row)
{
    const QString text = flexprog.textMatrix(row, Datum).trimmed();
    if (text.isEmpty())
        return {};
    return values::parseDate(text);
}

void rijenverbergen(Grid &flexprog, const QDate &vandaag)
{
    const int laatste = flexprog.rows() - 1;
    int leeg = 0;
    for (int r = 1; r <= laatste; ++r) {
        if (flexprog.textMatrix(r, Datum).trimmed().isEmpty()) {
            flexprog.setRowHidden(r, true);
            ++leeg;
        }
    }
    // Only week numbers are compared, as the programme always covers one season.
    const int n = flexprog.rows() - 1 - leeg;
    const int dezeweek = values::isoWeek(vandaag);
    for (int i = 1; i <= n; ++i) {
        const QDate d = datum(flexprog, i);
        if (!d.isValid())
            continue;
        if (values::isoWeek(d) + 1 < dezeweek - 1 && n - i > 20)
            flexprog.setRowHidden(i, true);
    }
}

void ecklokkentellen(Grid &flexprog)
{
    if (flexprog.cols() <= NaarECKlok)
        return;
    int aantal = 0;
    for (int r = 1; r < flexprog.rows(); ++r) {
        if (flexprog.cellChecked(r, NaarECKlok) == CellCheck::Checked)
            ++aantal;
    }
    flexprog.setTextMatrix(0, NaarECKlok, QStringLiteral("Naar EC-klok (") + QString::number(aantal)
                                              + QLatin1Char(')'));
}

} // namespace programma

void laadwedvluchtenprogramma(const QDate &vandaag)
{
    Grid &flexprog = shared().flexprog;
    if (flexprog.cols() < programma::Kolommen)
        programma::ontwerp(flexprog);
    const QString pad = paths::existingNoCase(programma::bestand());
    if (QFileInfo::exists(pad) && flexprog.loadGrid(pad, GridSave::WithLayout)) {
        flexprog.setCurrent(0, flexprog.col());
        if (flexprog.rows() > 1 && flexprog.cols() > programma::NaamLosplaats) {
            const QString naam = flexprog.textMatrix(1, programma::NaamLosplaats);
            const QString code = flexprog.textMatrix(1, programma::Vluchtcode).trimmed();
            flexprog.setColHidden(programma::Vluchtcode, naam.contains(code));
        }
    }
    programma::rijenverbergen(flexprog, vandaag);
    programma::ecklokkentellen(flexprog);
}

bool bewaarwedvluchtenprogramma()
{
    if (globals().herstartnodig != 0)
        return true;
    return shared().flexprog.saveGrid(programma::bestand(), GridSave::WithLayout);
}

} // namespace qor
