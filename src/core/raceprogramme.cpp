/*
 * Holds the race programme as text cells in a Grid and does everything to it that needs no window:
 * laying out columns, loading and saving, hiding rows, editing rows and comparing two programmes.
 * Start-up lays out the shared table when it lacks columns, loads the file over it, then hides
 * rows and counts the clock ticks. The editor functions keep no state and work on whatever grid
 * they are given; only the load and save functions at the end touch shared().flexprog. A race's
 * name leads to its files, so the functions that complete or compare names ask the caller's
 * HeeftBestanden before a name may change.
 */
#include "core/raceprogramme.h"

#include "core/globals.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace qor {

namespace programma {

QString bestand()
{
    return paths::join(globals().programmapad, QStringLiteral("\\wedvluchtenprogramma.grd"));
}

void ontwerp(Grid &flexprog)
{
    flexprog.setCols(Kolommen);
    // One row is the heading alone; race rows come from loadGrid or from editoropmaken.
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
    // The cell holds the number after "#" and the list shows the text behind it, which is why
    // editoropmaken can fill in a plain "1" for Standaard.
    flexprog.setColComboList(SoortUitslag, QStringLiteral(
        "|#1;Standaard|#2;Splits zones|#3;Splits jarige|#4;Splits jonge|#5;Splits late"));
    flexprog.setColMaxLength(NaamLosplaats, Naamlengte);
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
    // Hiding a row does not change rows(), so the loop may hide while it counts. The number of
    // empty rows is needed below to find how many are filled.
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
    // Takes rows 1 to n as the filled ones, so the races must stand together at the top with the
    // empty rows after them. A date that cannot be read leaves its row visible.
    for (int i = 1; i <= n; ++i) {
        const QDate d = datum(flexprog, i);
        if (!d.isValid())
            continue;
        // In week 20 the test is week + 1 < 19, so week 17 and earlier go and week 18 stays. With
        // n = 30 the second test holds up to row 9 only, so rows 10 to 30 stay visible however old
        // they are.
        if (values::isoWeek(d) + 1 < dezeweek - 1 && n - i > 20)
            flexprog.setRowHidden(i, true);
    }
}

void ecklokkentellen(Grid &flexprog)
{
    // A loaded file brings its own layout and may have fewer columns; without the clock column
    // there is no heading to write.
    if (flexprog.cols() <= NaarECKlok)
        return;
    int aantal = 0;
    for (int r = 1; r < flexprog.rows(); ++r) {
        if (flexprog.cellChecked(r, NaarECKlok) == CellCheck::Checked)
            ++aantal;
    }
    // Writes the whole heading anew rather than adding to it, so repeated calls do not pile up
    // counts.
    flexprog.setTextMatrix(0, NaarECKlok, QStringLiteral("Naar EC-klok (") + QString::number(aantal)
                                              + QLatin1Char(')'));
}

namespace {

// The heading row plus 150 races, so race rows run from 1 to kRijen - 1.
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
    // Must follow the loop, which sets this column to None as well; an empty race row still has a
    // box that can be ticked.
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
        // The layout is saved with the table, so a code column hidden by laadwedvluchtenprogramma,
        // or rows hidden by rijenverbergen, would otherwise stay hidden in the editor.
        flexprog.setColHidden(c, false);
    }
    flexprog.setColFormat(Vluchtnr, QString());
    flexprog.setColEditMask(Datum, QStringLiteral("00/00/0000"));
    flexprog.setColFormat(Datum, QStringLiteral("dd/mm/yyyy"));
    flexprog.setColDataType(Datum, ColType::Date);
    flexprog.setColDataType(NaarECKlok, ColType::Boolean);
    flexprog.setColComboList(SoortUitslag, QStringLiteral(
        "|#1;Standaard|#2;Splits zones|#3;Splits jarige|#4;Splits jonge|#5;Splits late"));
    flexprog.setColMaxLength(NaamLosplaats, Naamlengte);
    for (int r = 1; r < kRijen; ++r) {
        flexprog.setRowHidden(r, false);
        // Only rows without any box state get an unticked box; ticks that were loaded stay.
        if (flexprog.cellChecked(r, NaarECKlok) == CellCheck::None)
            flexprog.setCellChecked(r, NaarECKlok, CellCheck::Unchecked);
    }
    // Row 1 alone decides whether the programme is empty. Once it has a race name, the numbers in
    // all rows stay as they were loaded, gaps included.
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
    // The save includes the layout, so the heading and width set here are what the next load
    // brings back.
    flexprog.setTextMatrix(0, Vluchtcode, QStringLiteral("Vluchtcode"));
    flexprog.setColWidth(Vluchtcode, 1250);
    return flexprog.saveGrid(bestand(), GridSave::WithLayout);
}

bool editorschrijven(const Grid &flexprog, const HeeftBestanden &heeftBestanden)
{
    // The copy does not know which file its original failed to read.
    if (!nietGelezen(flexprog).isEmpty())
        return false;
    // Both steps below change the grid they get: names are completed, and size, heading and width
    // are set. On the copy this does not disturb the table being edited.
    Grid kopie;
    kopie.copyFrom(flexprog);
    // A stop before "Klaar / OK" leaves the names as "Klaar / OK" writes
    // them, not a race name without its code.
    (void)namenaanvullen(kopie, heeftBestanden);
    return editorbewaren(kopie);
}

int losplaatstoevoegen(Grid &flexprog, int p, const Grid &flexlos, int s)
{
    // A row outside 1..150, or a site row that is a heading or does not exist, writes nothing and
    // gives p back. The number, date, code and result kind of row p are not touched by a valid
    // call either.
    if (p < 1 || p > MaxWedvluchten || s < flexlos.fixedRows() || s >= flexlos.rows())
        return p;
    // Columns of the release-site table: 1 name, 5 north, 6 east, 10 NPO code.
    flexprog.setTextMatrix(p, NaamLosplaats, values::padRight(flexlos.textMatrix(s, 1), 30));
    flexprog.setTextMatrix(p, GpsNoord, flexlos.textMatrix(s, 5));
    flexprog.setTextMatrix(p, GpsOost, flexlos.textMatrix(s, 6));
    flexprog.setTextMatrix(p, LosplCode, flexlos.textMatrix(s, 10));
    flexprog.setCellChecked(p, NaarECKlok, CellCheck::Checked);
    // Row 149 gives 150 and row 150 gives 150 again, so the result can go straight into the next
    // call as p.
    return p < MaxWedvluchten ? p + 1 : p;
}

Rijbuffer rijkopieren(const Grid &flexprog, int r)
{
    // Ends up with ten texts: the nine cells and then the box state as a number, which rijplakken
    // reads back from index Kolommen. Row r is not checked here, so the caller must pass an
    // existing one.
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
    // One row out and one row in keeps the row count. The new row must exist before legerij can
    // clear it as the last one. Race numbers move along with their rows; hernummeren is a separate
    // step.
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
    // The box state is optional: a buffer of just nine texts fills the cells and leaves the box of
    // row r as it is.
    if (buffer.size() > Kolommen)
        flexprog.setCellChecked(r, NaarECKlok, CellCheck(buffer.at(Kolommen).toInt()));
}

bool rijinvoegen(Grid &flexprog, int r)
{
    if (r < 1 || r > MaxWedvluchten)
        return false;
    // Row 150 counts as free when it has no race name, whatever else it holds.
    if (flexprog.rows() > MaxWedvluchten && !leeg(flexprog, MaxWedvluchten, NaamLosplaats))
        return false;
    // Inserting at row 3 moves rows 3 to 150 down to 4 to 151. The setRows below then cuts off row
    // 151, the old row 150, which the test above found to be without a race.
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
            // From here on row r reads as 0, so later rows are compared with 0. That cannot change
            // the result, as dubbel is already true, and the cell can only get "0000" again.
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
    // The heading counts the rows that go to the clock.
    ecklokkentellen(flexprog);
}

namespace {

// The race name a row gives the race and its files: column 3 trimmed, at
// most 30 characters.
QString racenaam(const Grid &g, int r)
{
    // The last trim takes off the padding again, so a name filled out to 30 by losplaatstoevoegen
    // equals the same name without blanks.
    return values::padRight(g.textMatrix(r, NaamLosplaats).trimmed(), 30).trimmed();
}

QString racecode(const Grid &g, int r)
{
    return g.textMatrix(r, Vluchtcode).trimmed().left(3);
}

} // namespace

QString namenaanvullen(Grid &flexprog, const HeeftBestanden &heeftBestanden)
{
    QString laatste;
    for (int r = 1; r < flexprog.rows(); ++r) {
        const QString naam = flexprog.textMatrix(r, NaamLosplaats);
        const QString code = flexprog.textMatrix(r, Vluchtcode).trimmed();
        // An empty code is contained in every text, so rows without a code, empty rows among them,
        // are passed over here. The whole trimmed code cell counts, not just the three characters
        // of racecode, and upper and lower case differ.
        if (naam.contains(code))
            continue;
        if (heeftBestanden && !racenaam(flexprog, r).isEmpty() && heeftBestanden(racenaam(flexprog, r)))
            continue;
        // Code "ABC" with name "Orleans" becomes "ABC-Orleans", padded to 30. A second run finds
        // the code in the name and leaves it alone.
        laatste = values::padRight(code + QLatin1Char('-') + naam.trimmed(), 30);
        flexprog.setTextMatrix(r, NaamLosplaats, laatste);
    }
    return laatste;
}

bool Inleesverschil::leeg() const
{
    return hernoemd.isEmpty() && hernummerd.isEmpty() && behouden.isEmpty() && vervallen.isEmpty();
}

QString Inleesverschil::tekst() const
{
    QString t;
    // Adds one block to the text, and nothing at all for an empty list, so the blank line comes
    // only between blocks that are there.
    auto deel = [&t](const QString &kop, const QStringList &regels) {
        if (regels.isEmpty())
            return;
        if (!t.isEmpty())
            t += QStringLiteral("\n\n");
        t += kop;
        // A whole programme would not fit on the screen.
        constexpr int kHoogstens = 10;
        for (int i = 0; i < regels.size() && i < kHoogstens; ++i)
            t += QStringLiteral("\n  ") + regels.at(i);
        // With 12 lines, ten are shown and this line says that 2 more follow.
        if (regels.size() > kHoogstens)
            t += QStringLiteral("\n  en nog %1 wedvlucht(en)").arg(regels.size() - kHoogstens);
    };
    deel(QStringLiteral("Wedvluchten die een andere naam krijgen:"), hernoemd);
    deel(QStringLiteral("Wedvluchten die een ander vluchtnummer krijgen:"), hernummerd);
    deel(QStringLiteral("Wedvluchten die hun naam houden, omdat hun gegevens onder die naam staan:"), behouden);
    deel(QStringLiteral("Wedvluchten die niet meer in het programma staan:"), vervallen);
    return t;
}

Inleesverschil inleesverschil(const Grid &huidig, Grid &nieuw, const HeeftBestanden &heeftBestanden)
{
    Inleesverschil v;
    // Without a predicate no race counts as having files, and an empty name is never asked about.
    auto bestanden = [&](const QString &naam) { return heeftBestanden && !naam.isEmpty() && heeftBestanden(naam); };
    // Indexed by the row of huidig, with entry 0 for the heading unused. Each old race is matched
    // at most once, so two races sharing a code pair up in row order instead of both meeting the
    // first.
    QList<bool> gevonden(huidig.rows(), false);
    for (int n = 1; n < nieuw.rows(); ++n) {
        const QString code = racecode(nieuw, n);
        if (code.isEmpty())
            continue;
        int o = -1;
        for (int r = 1; r < huidig.rows() && o < 0; ++r) {
            if (!gevonden.at(r) && !racenaam(huidig, r).isEmpty()
                && racecode(huidig, r).compare(code, Qt::CaseInsensitive) == 0)
                o = r;
        }
        // A race that is only in nieuw changes nothing for the races of huidig and is not
        // reported.
        if (o < 0)
            continue;
        gevonden[o] = true;
        const QString oud = racenaam(huidig, o);
        const QString gelezen = racenaam(nieuw, n);
        if (oud != gelezen) {
            if (bestanden(oud)) {
                // Copies the cell as it stands, padding included, so the race keeps exactly the
                // name it had. This is the only change made to nieuw, and the caller must use that
                // grid afterwards for the files to be found.
                nieuw.setTextMatrix(n, NaamLosplaats, huidig.textMatrix(o, NaamLosplaats));
                v.behouden << QStringLiteral("%1: %2 (in het bestand: %3)").arg(code, oud, gelezen);
            } else {
                v.hernoemd << QStringLiteral("%1: %2 wordt %3").arg(code, oud, gelezen);
            }
        }
        const QString oudnummer = huidig.textMatrix(o, Vluchtnr).trimmed();
        const QString nieuwnummer = nieuw.textMatrix(n, Vluchtnr).trimmed();
        // Numbers are compared by value, so "12" and "0012" are the same. A blank cell also reads
        // as 0, and the second test is there to tell it from "0000".
        if (values::Val(oudnummer) != values::Val(nieuwnummer) || oudnummer.isEmpty() != nieuwnummer.isEmpty())
            v.hernummerd << QStringLiteral("%1: %2 wordt %3").arg(code, oudnummer, nieuwnummer);
    }
    // What is left unmatched has dropped out, including named races without a code, which the
    // search above cannot match. Rows without a name are no races and are skipped.
    for (int r = 1; r < huidig.rows(); ++r) {
        const QString naam = racenaam(huidig, r);
        if (gevonden.at(r) || naam.isEmpty())
            continue;
        const QString code = racecode(huidig, r);
        v.vervallen << (code.isEmpty() ? naam : code + QStringLiteral(": ") + naam)
                + (bestanden(naam) ? QStringLiteral(" (de gegevens blijven bewaard)") : QString());
    }
    return v;
}

QString vluchtnummer(const QString &tekst)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty() || t.size() > 4)
        return tekst;
    // " 3 " gives "0003", but "12a", "-3" or "1.5" come back just as typed, blanks included, so no
    // input is lost.
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return tekst;
    }
    return t.rightJustified(4, QLatin1Char('0'));
}

QString vrijvluchtnummer(const Grid &flexprog)
{
    QSet<int> bezet;
    int hoogste = 0;
    for (int r = 1; r < flexprog.rows(); ++r) {
        if (leeg(flexprog, r, Vluchtnr))
            continue;
        // The bounds make the cast to int fit. Anything above 9999 becomes 10000, which still
        // counts as the highest and so leads to the search for a gap.
        const int n = int(std::clamp<qint64>(values::ValInt(flexprog.textMatrix(r, Vluchtnr)), 0, 10000));
        bezet.insert(n);
        hoogste = std::max(hoogste, n);
    }
    // Numbers 1, 2 and 7 give "0008", and a programme without numbers gives "0001". With 1, 2 and
    // 9999 in use the loop below finds "0003".
    if (hoogste < 9999)
        return nummer(hoogste + 1);
    for (int n = 1; n <= 9999; ++n) {
        if (!bezet.contains(n))
            return nummer(n);
    }
    return nummer(0);
}

QStringList dubbelevluchtnummers(const Grid &flexprog)
{
    // Keyed by value, so different spellings of a number meet, and the map keeps the lines in
    // ascending order. "12" in row 3 and "0012" in row 8 give "0012: rijen 3, 8".
    QMap<double, QList<int>> rijen;
    for (int r = 1; r < flexprog.rows(); ++r) {
        if (!leeg(flexprog, r, Vluchtnr))
            rijen[values::Val(flexprog.textMatrix(r, Vluchtnr))] << r;
    }
    QStringList uit;
    for (auto it = rijen.cbegin(); it != rijen.cend(); ++it) {
        if (it.value().size() < 2)
            continue;
        QStringList nummers;
        for (int r : it.value())
            nummers << QString::number(r);
        uit << QStringLiteral("%1: rijen %2").arg(nummer(int(it.key())), nummers.join(QStringLiteral(", ")));
    }
    return uit;
}

} // namespace programma

void laadwedvluchtenprogramma(const QDate &vandaag)
{
    Grid &flexprog = shared().flexprog;
    if (flexprog.cols() < programma::Kolommen)
        programma::ontwerp(flexprog);
    const QString pad = paths::existingNoCase(programma::bestand());
    if (QFileInfo::exists(pad) && flexprog.loadGrid(pad, GridSave::WithLayout)) {
        // Makes the heading row current, so no race is the current one after loading.
        flexprog.setCurrent(0, flexprog.col());
        // Row 1 stands for the whole table: when its name carries its code, the code column is
        // hidden for all rows.
        if (flexprog.rows() > 1 && flexprog.cols() > programma::NaamLosplaats) {
            const QString naam = flexprog.textMatrix(1, programma::NaamLosplaats);
            const QString code = flexprog.textMatrix(1, programma::Vluchtcode).trimmed();
            // Names that carry their code already; a row without a code
            // (an empty programme) carries none.
            flexprog.setColHidden(programma::Vluchtcode, !code.isEmpty() && naam.contains(code));
        }
    }
    // Both steps come after the load, which brings in the rows they work on. Without a file they
    // find no race rows and the heading shows a count of 0.
    programma::rijenverbergen(flexprog, vandaag);
    programma::ecklokkentellen(flexprog);
}

bool bewaarwedvluchtenprogramma()
{
    // Skipping the save is reported as success, so the caller does not take it for a failed write;
    // the file on disk stays as it is.
    if (globals().herstartnodig != 0)
        return true;
    return shared().flexprog.saveGrid(programma::bestand(), GridSave::WithLayout);
}

} // namespace qor
