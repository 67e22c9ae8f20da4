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

namespace {

constexpr int kRijen = MaxWedvluchten + 1;

QString nummer(int r)
{
    return values::Format(r, QStringLiteral("0000"));
}

bool leeg(const Grid &flexprog, int r, int c)
{
    return flexprog.textMatrix(r, c).trimmed().isEmpty();
}

void legerij(Grid &flexprog, int r)
{
    for (int c = 0; c < Kolommen; ++c) {
        flexprog.setTextMatrix(r, c, QString());
        flexprog.setCellChecked(r, c, CellCheck::None);
    }
    flexprog.setCellChecked(r, NaarECKlok, CellCheck::Unchecked);
}

} // namespace

void editoropmaken(Grid &flexprog)
{
    flexprog.setRows(kRijen);
    flexprog.setCols(Kolommen);
    flexprog.setFixedRows(1);
    flexprog.setFixedCols(0);
    struct Opmaak {
        const char *kop;
        int breedte;
        int uitlijning;
    };
    static const Opmaak opmaak[Kolommen] = {
        {"Vluchtnr", 1050, Qt::AlignLeft | Qt::AlignVCenter},
        {"Datum", 1200, Qt::AlignLeft | Qt::AlignVCenter},
        {"Vluchtcode", 1250, Qt::AlignCenter},
        {"Naam losplaats", 1750, Qt::AlignLeft | Qt::AlignVCenter},
        {"GPS-Noord", 1200, Qt::AlignRight | Qt::AlignVCenter},
        {"GPS-Oost", 1200, Qt::AlignRight | Qt::AlignVCenter},
        {"Lospl.code", 1250, Qt::AlignCenter},
        {"Soort uitslag", 1500, Qt::AlignLeft | Qt::AlignVCenter},
        {"Naar EC-klok", 1250, Qt::AlignLeft | Qt::AlignVCenter},
    };
    for (int c = 0; c < Kolommen; ++c) {
        flexprog.setTextMatrix(0, c, QString::fromLatin1(opmaak[c].kop));
        flexprog.setColWidth(c, opmaak[c].breedte);
        flexprog.setColAlignment(c, opmaak[c].uitlijning);
        flexprog.setColHidden(c, false);
    }
    flexprog.setColFormat(Vluchtnr, QString());
    flexprog.setColEditMask(Datum, QStringLiteral("00/00/0000"));
    flexprog.setColFormat(Datum, QStringLiteral("dd/mm/yyyy"));
    flexprog.setColDataType(Datum, ColType::Date);
    flexprog.setColDataType(NaarECKlok, ColType::Boolean);
    flexprog.setColComboList(SoortUitslag, QStringLiteral(
        "|#1;Standaard|#2;Splits zones|#3;Splits jarige|#4;Splits jonge|#5;Splits late"));
    for (int r = 1; r < kRijen; ++r) {
        flexprog.setRowHidden(r, false);
        if (flexprog.cellChecked(r, NaarECKlok) == CellCheck::None)
            flexprog.setCellChecked(r, NaarECKlok, CellCheck::Unchecked);
    }
    if (leeg(flexprog, 1, NaamLosplaats)) {
        for (int r = 1; r < kRijen; ++r)
            flexprog.setTextMatrix(r, Vluchtnr, nummer(r));
    }
    for (int r = 1; r < kRijen; ++r) {
        if (flexprog.textMatrix(r, SoortUitslag).isEmpty())
            flexprog.setTextMatrix(r, SoortUitslag, QStringLiteral("1"));
    }
    flexprog.setEditable(true);
    flexprog.setCurrent(1, 0);
}

bool editorbewaren(Grid &flexprog)
{
    flexprog.setRows(kRijen);
    flexprog.setCols(Kolommen);
    flexprog.setTextMatrix(0, Vluchtcode, QStringLiteral("Vluchtcode"));
    flexprog.setColWidth(Vluchtcode, 1250);
    return flexprog.saveGrid(bestand(), GridSave::WithLayout);
}

int losplaatstoevoegen(Grid &flexprog, int p, const Grid &flexlos, int s)
{
    if (p < 1 || p > MaxWedvluchten || s < flexlos.fixedRows() || s >= flexlos.rows())
        return p;
    // Columns of the release-site table: 1 name, 5 north, 6 east, 10 NPO code.
    flexprog.setTextMatrix(p, NaamLosplaats, values::padRight(flexlos.textMatrix(s, 1), 30));
    flexprog.setTextMatrix(p, GpsNoord, flexlos.textMatrix(s, 5));
    flexprog.setTextMatrix(p, GpsOost, flexlos.textMatrix(s, 6));
    flexprog.setTextMatrix(p, LosplCode, flexlos.textMatrix(s, 10));
    flexprog.setCellChecked(p, NaarECKlok, CellCheck::Checked);
    return p < MaxWedvluchten ? p + 1 : p;
}

Rijbuffer rijkopieren(const Grid &flexprog, int r)
{
    Rijbuffer buffer;
    for (int c = 0; c < Kolommen; ++c)
        buffer << flexprog.textMatrix(r, c);
    // The check box travels with its row.
    buffer << QString::number(int(flexprog.cellChecked(r, NaarECKlok)));
    return buffer;
}

void rijverwijderen(Grid &flexprog, int r)
{
    if (r < 1 || r >= flexprog.rows())
        return;
    flexprog.removeItem(r);
    flexprog.addItem(QString());
    legerij(flexprog, flexprog.rows() - 1);
}

void rijplakken(Grid &flexprog, int r, const Rijbuffer &buffer)
{
    if (r < 1 || r >= flexprog.rows() || buffer.size() < Kolommen)
        return;
    for (int c = 0; c < Kolommen; ++c)
        flexprog.setTextMatrix(r, c, buffer.at(c));
    if (buffer.size() > Kolommen)
        flexprog.setCellChecked(r, NaarECKlok, CellCheck(buffer.at(Kolommen).toInt()));
}

bool rijinvoegen(Grid &flexprog, int r)
{
    if (r < 1 || r > MaxWedvluchten)
        return false;
    if (flexprog.rows() > MaxWedvluchten && !leeg(flexprog, MaxWedvluchten, NaamLosplaats))
        return false;
    flexprog.addItem(QString(), r);
    legerij(flexprog, r);
    flexprog.setRows(kRijen);
    return true;
}

void hernummeren(Grid &flexprog)
{
    for (int r = 1; r < flexprog.rows(); ++r)
        flexprog.setTextMatrix(r, Vluchtnr, nummer(r));
}

bool dubbelvluchtnummer(Grid &flexprog, int r)
{
    bool dubbel = false;
    for (int i = 1; i < flexprog.rows(); ++i) {
        if (i == r || leeg(flexprog, i, Vluchtnr))
            continue;
        if (values::Val(flexprog.textMatrix(i, Vluchtnr)) == values::Val(flexprog.textMatrix(r, Vluchtnr))) {
            flexprog.setTextMatrix(r, Vluchtnr, QStringLiteral("0000"));
            dubbel = true;
        }
    }
    return dubbel;
}

void allesnaarklok(Grid &flexprog)
{
    for (int r = 1; r < flexprog.rows(); ++r) {
        if (!leeg(flexprog, r, NaamLosplaats))
            flexprog.setCellChecked(r, NaarECKlok, CellCheck::Checked);
    }
}

QString namenaanvullen(Grid &flexprog)
{
    QString laatste;
    for (int r = 1; r < flexprog.rows(); ++r) {
        const QString naam = flexprog.textMatrix(r, NaamLosplaats);
        const QString code = flexprog.textMatrix(r, Vluchtcode).trimmed();
        if (naam.contains(code))
            continue;
        laatste = values::padRight(code + QLatin1Char('-') + naam.trimmed(), 30);
        flexprog.setTextMatrix(r, NaamLosplaats, laatste);
    }
    return laatste;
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
