/*
 * Keeps a grid of ticks, races down and championships across, in step with the championship table
 * and with its file. The number row ties the parts together: ticks are looked up and moved by
 * championship number, not by column position. Building empties the grid, copies the programme
 * rows and then has the tick columns added. Loading turns either file layout into the grid with a
 * number row, and saving takes that row out again in a copy. Both the column update and loading
 * end with the layout step, which has to follow each change in the number of columns.
 */
#include "championships/schema.h"

#include "championships/definitions.h"
#include "core/globals.h"
#include "core/raceprogramme.h"
#include "platform/grid.h"
#include "core/seizoen.h"
#include "platform/values.h"

#include <QHash>

namespace qor::kampioen::schema {

QString bestand(const QString &org)
{
    return seizoen::automatischschema(globals().programmapad, org.left(3));
}

QString datumtekst(const QDate &datum)
{
    return values::Format(datum, QStringLiteral("dd-mmm"));
}

// Only grows the grid, to at least two rows and three columns, so that there is something to fix;
// a larger grid keeps its size. The check box type is set on the columns present now, so columns
// added later need another call.
void inrichten(Grid &s)
{
    if (s.cols() < EersteKamp)
        s.setCols(EersteKamp);
    if (s.rows() < EersteRace)
        s.setRows(EersteRace);
    s.setFixedRows(EersteRace);
    s.setFixedCols(EersteKamp);
    s.setRowHidden(Nummerrij, true);
    s.setColWidth(Code, 500);
    s.setColWidth(Datum, 750);
    s.setColWidth(Losplaats, 2000);
    s.setColDataType(Datum, ColType::Date);
    s.setColFormat(Datum, QStringLiteral("dd-mmm"));
    s.setColAlignment(Datum, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = EersteKamp; c < s.cols(); ++c)
        s.setColDataType(c, ColType::Boolean);
    s.setEditable(true);
}

void kolommenBijwerken(Grid &s, const Grid &vskamp)
{
    // The ticks of each championship number as they stand.
    QHash<int, QList<bool>> vinkjes;
    // The ticks are gathered before the columns are resized and renumbered. With columns 1, 2, 5
    // and a table now listing 5, 1, the first tick column gets the ticks of 5, the second those of
    // 1, and those of 2 are lost. A column without a number is not remembered.
    for (int c = EersteKamp; c < s.cols(); ++c) {
        QList<bool> kolom;
        for (int r = EersteRace; r < s.rows(); ++r)
            kolom << (s.cellChecked(r, c) == CellCheck::Checked);
        const QString nummer = s.textMatrix(Nummerrij, c).trimmed();
        if (!nummer.isEmpty())
            vinkjes.insert(values::ValInt(nummer), kolom);
    }
    // A table with no championship rows gives zero tick columns, not a negative count.
    const int kampen = std::max(0, vskamp.rows() - EersteRij);
    s.setCols(EersteKamp + kampen);
    for (int i = 0; i < kampen; ++i) {
        const int c = EersteKamp + i;
        const int nummer = int(vskamp.valueMatrix(EersteRij + i, No));
        s.setTextMatrix(Namenrij, c, vskamp.textMatrix(EersteRij + i, Naam));
        s.setTextMatrix(Nummerrij, c, QString::number(nummer));
        // A number not seen before yields an empty list, so the bounds test below leaves its whole
        // column unticked.
        const QList<bool> kolom = vinkjes.value(nummer);
        for (int r = EersteRace; r < s.rows(); ++r) {
            const int k = r - EersteRace;
            s.setCellChecked(r, c, k < kolom.size() && kolom[k] ? CellCheck::Checked : CellCheck::Unchecked);
        }
    }
    inrichten(s);
}

void bouwen(Grid &s, const Grid &vskamp, const Grid &prog, bool alleenMetCode)
{
    // Cutting the grid back to its headings also removes the old tick columns, so
    // kolommenBijwerken finds no ticks to carry over and each new one starts empty.
    s.setRows(EersteRace);
    s.setCols(EersteKamp);
    s.clear();
    for (int r = 1; r < prog.rows(); ++r) {
        if (alleenMetCode && prog.textMatrix(r, programma::Vluchtcode).trimmed().isEmpty())
            continue;
        const int rij = s.rows();
        s.setRows(rij + 1);
        s.setTextMatrix(rij, Code, prog.textMatrix(r, programma::Vluchtcode));
        s.setTextMatrix(rij, Datum, prog.textMatrix(r, programma::Datum));
        s.setTextMatrix(rij, Losplaats, prog.textMatrix(r, programma::NaamLosplaats));
    }
    kolommenBijwerken(s, vskamp);
}

namespace {

constexpr QChar kNummerteken = QLatin1Char('@');

// Row 1 of a file is a row of championship numbers, not a race: no race
// code, date or release site, and numbers instead of ticks.
bool isNummerrij(const Grid &f)
{
    // A file with nothing but its heading row has no number row.
    if (f.rows() <= Nummerrij)
        return false;
    for (int c = Code; c < EersteKamp; ++c)
        if (!f.textMatrix(Nummerrij, c).trimmed().isEmpty())
            return false;
    for (int c = EersteKamp; c < f.cols(); ++c) {
        const QString t = f.textMatrix(Nummerrij, c).trimmed();
        double v = 0;
        // Blank cells are accepted, but a check state, other text or a number below 1 means that
        // this row is a race.
        if (f.cellChecked(Nummerrij, c) != CellCheck::None || (!t.isEmpty() && (!gridNumber(t, &v) || v < 1)))
            return false;
    }
    return true;
}

} // namespace

bool laden(Grid &s, const QString &pad, const Grid &vskamp)
{
    // The file is read into a grid of its own, so a failed read leaves the caller's grid as it
    // was.
    Grid f;
    if (!f.loadGrid(pad, GridSave::DataOnly))
        return false;
    const QString merk = f.textMatrix(Namenrij, Code).trimmed();
    const bool metNummers = merk.startsWith(kNummerteken);
    if (!metNummers && isNummerrij(f)) {
        s.copyFrom(f);
    } else {
        // The file's layout: the row of numbers goes in under the names.
        f.setFixedRows(0);
        f.addItem(QString(), Nummerrij);
        // The leading "@" makes part 0 empty: "@1@2@5" splits into "", 1, 2, 5, so column 3 takes
        // part 1 and column 5 takes part 3.
        const QStringList nummers = merk.split(kNummerteken);
        for (int c = EersteKamp; c < f.cols(); ++c) {
            const int i = c - EersteKamp + 1;
            QString nummer;
            if (metNummers)
                nummer = nummers.value(i).trimmed();
            else if (c - 1 >= EersteRij && c - 1 < vskamp.rows())
                nummer = QString::number(int(vskamp.valueMatrix(c - 1, No)));
            f.setTextMatrix(Nummerrij, c, nummer);
        }
        // The numbers now live in their own row; opslaan puts them together again for the file.
        f.setTextMatrix(Namenrij, Code, QString());
        s.copyFrom(f);
    }
    inrichten(s);
    return true;
}

bool opslaan(const Grid &s, const QString &pad)
{
    // The row of numbers is removed from a copy, so the grid in use keeps it.
    Grid f;
    f.copyFrom(s);
    // The numbers have to be collected before their row goes. A blank number still writes its "@",
    // as in "@1@@5", which keeps the later numbers on their columns.
    QString nummers;
    for (int c = EersteKamp; c < f.cols(); ++c)
        nummers += kNummerteken + f.textMatrix(Nummerrij, c).trimmed();
    f.setFixedRows(0);
    f.removeItem(Nummerrij);
    f.setTextMatrix(Namenrij, Code, nummers);
    return f.saveGrid(pad, GridSave::DataOnly);
}

int raceRij(const Grid &s, const QString &code)
{
    // The code is compared untrimmed, and the first matching row wins when a code occurs twice.
    for (int r = EersteRace; r < s.rows(); ++r)
        if (s.textMatrix(r, Code) == code)
            return r;
    return -1;
}

bool telt(const Grid &s, int rij, int kampno)
{
    // The first column with this number decides. The blank test keeps a column without a number
    // from counting for any championship, whatever value blank text converts to.
    for (int c = EersteKamp; c < s.cols(); ++c)
        if (values::ValInt(s.textMatrix(Nummerrij, c)) == kampno && !s.textMatrix(Nummerrij, c).trimmed().isEmpty())
            return s.cellChecked(rij, c) == CellCheck::Checked;
    return false;
}

} // namespace qor::kampioen::schema
