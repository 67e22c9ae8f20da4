/*
 * Builds the grids of two tasks, basketing (task 1) and arrivals (task 2), and fills those whose
 * rows come straight from the stores. `taaktabellenopmaken` picks the task, takes its set of grids
 * from `voorinput` or `prijzen` and hands each grid to its own function. Such a function empties
 * the grid, then sets headings, widths, column types and hidden columns; the centre, member and
 * participant grids also get their rows here, the others stay at the heading row. Column numbers
 * are fixed throughout, and where headings come from a record definition they follow its field
 * order, so a change in a record shifts columns here.
 */
#include "basketing/tasktables.h"

#include "basketing/arrivalcycle.h"

#include "basketing/koppelingen.h"
#include "core/globals.h"
#include "core/kix.h"
#include "core/recordstore.h"
#include "core/records.h"
#include "core/shared.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QFileInfo>
#include <QHash>

#include <memory>

namespace qor {

namespace {

// Both sets are made at the first call of `voorinput` or `prijzen` and live until
// `resetTaaktabellen`.
std::unique_ptr<Inkorftabellen> g_voorinput;
std::unique_ptr<Lichttabellen> g_prijzen;

constexpr int Rechts = Qt::AlignRight | Qt::AlignVCenter;
constexpr int Links = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int Midden = Qt::AlignHCenter | Qt::AlignVCenter;

// The day numbers count from Friday: 1 is "Vry.", 3 is "Zon." and 7 is "Don.".
const QString weekdagen = QStringLiteral("|#1;Vry.|#2;Zat.|#3;Zon.|#4;Maa.|#5;Din.|#6;Woe.|#7;Don.");

void voortgang(int waarde, int maximum)
{
    // The callback may be unset; the tables are then filled without reporting progress.
    if (const auto &v = basketing::koppelingen().taaktabelvoortgang)
        v(waarde, maximum);
}

// The name of field i: the store's own when it is open, else the record's.
QString veldnaam(const RecordStore &store, const RecordDefinition &def, int i)
{
    // An open store that gives no name for the field falls back on the record definition as well;
    // a number past the end of that list gives an empty heading.
    if (store.isOpen()) {
        const QString naam = store.fieldName(i);
        if (!naam.isEmpty())
            return naam;
    }
    return i < def.fieldNames.size() ? def.fieldNames.at(i) : QString();
}

int veldtal(const RecordStore &store, const RecordDefinition &def)
{
    // This is the highest field number, not a number of columns: with names 0 to 29 it is 29.
    // Callers therefore loop up to and including it and ask for one column more.
    return store.isOpen() ? store.fieldCount() : int(def.fieldNames.size()) - 1;
}

void opnieuw(Grid &g, int rijen, int kolommen, int vasteRijen, int vasteKolommen)
{
    // Going through zero rows and columns drops what an earlier fill left behind. The fixed rows
    // and columns come last, as they are part of the sizes set just before.
    g.setRows(0);
    g.setCols(0);
    g.setCols(kolommen);
    g.setRows(rijen);
    g.setFixedRows(vasteRijen);
    g.setFixedCols(vasteKolommen);
}

// Headings from a record's field names, every column right-aligned.
void veldkoppen(Grid &g, const RecordStore &store, const RecordDefinition &def)
{
    for (int c = 0; c < g.cols(); ++c) {
        // The column number is also the field number, so this heading fits only grids that show
        // the record from field 0 on without gaps.
        g.setTextMatrix(0, c, veldnaam(store, def, c));
        g.setColAlignment(c, Rechts);
    }
}

void breedte(Grid &g, std::initializer_list<std::pair<int, int>> breedtes)
{
    for (const auto &[c, twips] : breedtes)
        g.setColWidth(c, twips);
}

void verborgen(Grid &g, std::initializer_list<int> kolommen)
{
    for (int c : kolommen)
        g.setColHidden(c, true);
}

} // namespace

Inkorftabellen &voorinput()
{
    if (!g_voorinput)
        g_voorinput = std::make_unique<Inkorftabellen>();
    return *g_voorinput;
}

Lichttabellen &prijzen()
{
    if (!g_prijzen)
        g_prijzen = std::make_unique<Lichttabellen>();
    return *g_prijzen;
}

void resetTaaktabellen()
{
    // References handed out by `voorinput` and `prijzen` are dangling after this; the next call of
    // either makes a new, empty set.
    g_voorinput.reset();
    g_prijzen.reset();
}

void InkorflokalenTabel(Grid &ver, RecordStore &verenigingen, RecordStore *vspoule)
{
    // A closed store counts as empty: the grid then has its heading and only the centres found in
    // the race.
    const int n = verenigingen.isOpen() ? verenigingen.recordCount() : 0;
    ver.setRedraw(false);
    opnieuw(ver, n + 1, 3, 1, 0);
    const char *const koppen[3] = {"NPO-nr", "Naam inkorflokaal", "Plaats"};
    const int breedtes[3] = {600, 2000, 2000};
    for (int c = 0; c < 3; ++c) {
        ver.setTextMatrix(0, c, QString::fromLatin1(koppen[c]));
        ver.setColWidth(c, breedtes[c]);
    }
    if (n > 0) {
        int r = 1;
        // The rows were made from the count taken beforehand, so `r <= n` keeps the walk inside
        // the grid when the store yields more records than it counted.
        for (verenigingen.moveFirst(); !verenigingen.eof() && r <= n; verenigingen.moveNext(), ++r) {
            voortgang(r, n + 1);
            ver.setTextMatrix(r, 0, verenigingen.text(QStringLiteral("Vernr")));
            ver.setTextMatrix(r, 1, verenigingen.text(QStringLiteral("Naam-vereniging")));
            ver.setTextMatrix(r, 2, verenigingen.text(QStringLiteral("Plaatsnaam")));
        }
    }
    // The race's own centres, also where the club store lacks them: a sheet
    // loaded finds its centre here and keeps it when it is saved again.
    if (vspoule && vspoule->isOpen()) {
        QStringList centra;
        // New centres are gathered first and added after the walk. `stationsrij` looks only in the
        // grid, so `centra` itself has to catch repeats: two sheets with the same unknown centre
        // give one extra row, with its number but no name or place.
        for (vspoule->moveFirst(); !vspoule->eof(); vspoule->moveNext()) {
            const QString lokaal = vspoule->text(QStringLiteral("Lokaal")).trimmed();
            if (!lokaal.isEmpty() && !centra.contains(lokaal) && stationsrij(ver, lokaal) < 0)
                centra << lokaal;
        }
        for (const QString &lokaal : std::as_const(centra))
            ver.addItem(lokaal);
    }
    // Sorting moves the rows, so the current row is chosen afterwards: first the top row, then the
    // own centre if it is listed. A result of 0 is the heading and -1 is not found.
    ver.sort(0);
    if (ver.rows() > 1)
        ver.setCurrent(1, 0);
    const int eigen = ver.findRow(globals().inkorflokaal.left(4), 0);
    if (eigen > 0)
        ver.setCurrent(eigen, 0);
    ver.setRedraw(true);
}

QString inkorfstation(const Inkorftabellen &t, const QString &eigen)
{
    // The chosen row goes before `eigen`, and `eigen` before the first four characters of the
    // global setting. Row 0 is the heading and never counts as a choice. Only the last of the
    // three is returned trimmed.
    const QString gekozen = t.ver.row() >= 1 ? t.ver.textMatrix(t.ver.row(), 0) : QString();
    if (!gekozen.trimmed().isEmpty())
        return gekozen;
    if (!eigen.trimmed().isEmpty())
        return eigen;
    return globals().inkorflokaal.left(4).trimmed();
}

int stationsrij(const Grid &ver, const QString &lokaal)
{
    // Both sides are trimmed, so blanks around a stored number do not make it another centre. The
    // search starts below the heading.
    const QString gezocht = lokaal.trimmed();
    for (int r = 1; r < ver.rows(); ++r)
        if (ver.textMatrix(r, 0).trimmed() == gezocht)
            return r;
    return -1;
}

void LedenTabelInkorven(Grid &lid, RecordStore &leden)
{
    const RecordDefinition &def = LidRecord();
    const int velden = veldtal(leden, def);
    const int n = leden.isOpen() ? leden.recordCount() : 0;
    lid.setRedraw(false);
    // A saved list goes before the store: when it loads, no member is read from `leden`. If the
    // file is absent or fails to load, the grid is built from the store below.
    const QString bestand = paths::existingNoCase(paths::join(globals().programmapad, QStringLiteral("\\leden.grd")));
    bool geladen = false;
    if (QFileInfo(bestand).isFile()) {
        lid.setFixedRows(1);
        lid.setFixedCols(1);
        geladen = lid.loadGrid(bestand, GridSave::DataOnly);
    }
    if (geladen) {
        // The saved list shows its own rows.
        lid.setCols(velden + 1);
    } else {
        opnieuw(lid, n + 1, velden + 1, 1, 1);
    }
    lid.setFixedRows(1);
    lid.setFixedCols(1);
    // The headings are written over a loaded list too, so both sources end with the same ones.
    for (int c = 0; c <= velden; ++c)
        lid.setTextMatrix(0, c, veldnaam(leden, def, c));
    breedte(lid, {{0, 2500}, {1, 800}, {2, 1900}, {3, 2000}, {4, 900}, {5, 2000}, {6, 1200}, {7, 900}, {8, 900},
                  {9, 900}, {10, 900}, {11, 1200}, {12, 1200}, {13, 900}, {20, 900}, {21, 500}, {22, 1200},
                  {23, 1200}, {24, 2500}});
    // The tick fields "Vo" .. "Selectie"; the last keeps the width set above.
    for (int c = lidveld("Vo"); c <= lidveld("Selectie"); ++c) {
        if (c < lidveld("Selectie"))
            lid.setColWidth(c, 500);
        lid.setColDataType(c, ColType::Boolean);
    }
    lid.setColDataType(lidveld("Geb-datum"), ColType::Date);
    lid.setColFormat(lidveld("Geb-datum"), QStringLiteral("dd/mm/YYyy"));
    verborgen(lid, {kPkeyVeld, lidveld("Rayon"), lidveld("Ladies-L"), lidveld("Incasso"), lidveld("Fond")});
    if (!geladen && n > 0) {
        int r = 1;
        for (leden.moveFirst(); !leden.eof() && r <= n; leden.moveNext(), ++r) {
            voortgang(r, n + 1);
            // Only date-time values get a format of their own; everything else is shown as the
            // store's text.
            for (int c = 0; c <= velden; ++c) {
                const QVariant v = leden.field(c);
                lid.setTextMatrix(r, c, v.typeId() == QMetaType::QDateTime
                                            ? values::Format(v.toDateTime(), QStringLiteral("dd-mm-yyyy"))
                                            : v.toString());
            }
        }
    }
    lid.sort(1);
    lid.setRedraw(true);
}

void PoulestatenTabel(Grid &flexpoul)
{
    opnieuw(flexpoul, 1, poulestaat::Kolommen, 1, 0);
    const QStringList velden = PouleRecord().fieldNames;
    const char *const koppen[16] = {"PKey",    "Lokaal",  "Lid",     "Te betalen", "Organisatie", "Niveau",
                                    "Extra_lid", "Extra_duif", "Uitslag", "Poulebrief", "Klokken", "Betaald",
                                    "Uitbetaald", "Afd",   "Zone",    "Klaar"};
    // Columns 0 to 15 have their own headings. From 16 on the name comes from the record, 15
    // places back: column 16 shows field name 1 and column 17 field name 2. Columns after the last
    // pool, apart from "Status", get an empty heading.
    for (int c = 0; c < poulestaat::Kolommen; ++c) {
        QString kop;
        if (c < 16)
            kop = QString::fromLatin1(koppen[c]);
        else if (c <= poulestaat::LaatstePoule)
            kop = velden.value(c - 15);
        else if (c == poulestaat::Status)
            kop = QStringLiteral("Status");
        flexpoul.setTextMatrix(0, c, kop);
        flexpoul.setColAlignment(c, Rechts);
        if (c >= 16 && c <= poulestaat::LaatstePoule)
            flexpoul.setColWidth(c, 650);
    }
    // This has to follow the loop, which aligns every column to the right.
    flexpoul.setColAlignment(poulestaat::Organisatie, Links);
    // What was paid out is typed in euros; the sheet store keeps its cents.
    flexpoul.setColDataType(poulestaat::Uitbetaald, ColType::Money);
    breedte(flexpoul, {{4, 2000}, {5, 625}, {6, 750}, {7, 850}, {8, 650}, {9, 950}, {10, 750}, {11, 750},
                       {12, 900}});
    // Column 52 holds nothing and belongs to no pool: shown, it would stand
    // as an unnamed column between the last pool and "Status" that takes no key.
    verborgen(flexpoul, {0, 1, 2, 13, 14, 15, 52, 53, 54, 55, 56, 57, 59});
}

void InkorfDuivenTabel(Grid &flexduif)
{
    opnieuw(flexduif, 1, 41, 1, 0);
    veldkoppen(flexduif, shared().duif, DuifRecord());
    // Everything is hidden first and the columns for entry are then shown by name, so a column
    // added later stays out of sight until it is listed here.
    for (int c = 0; c < 41; ++c)
        flexduif.setColHidden(c, true);
    for (int c : {3, 4, 5, 7, 8, 17, 27, 37})
        flexduif.setColHidden(c, false);
    breedte(flexduif, {{3, 600}, {4, 850}, {5, 850}, {7, 600}, {8, 900}, {27, 700}, {37, 900}, {6, 850}, {21, 600},
                       {25, 600}, {26, 1000}});
    flexduif.setColDataType(16, ColType::Number);
    flexduif.setColFormat(16, QStringLiteral("########"));   // whole metres, as the statements print them
    flexduif.setColMaxLength(8, kRingcijfers);   // the ring: no more digits than its key holds
}

void LidRingenTabel(Grid &flexhok, int kolommen)
{
    opnieuw(flexhok, 1, kolommen, 1, 0);
    const char *const koppen[7] = {"   Key", " Jaar", "     Alu-ring", "M/V", " Vaccin", " Mand", " Ladies-L naam"};
    const int breedtes[7] = {500, 500, 900, 400, 600, 500, 2500};
    // Basketing asks for 7 columns, arrivals for 6, which drops "Ladies-L naam". The tick columns
    // 4 and 5 are set without a check, so `kolommen` must be at least 6.
    for (int c = 0; c < kolommen && c < 7; ++c) {
        flexhok.setTextMatrix(0, c, QString::fromLatin1(koppen[c]));
        flexhok.setColWidth(c, breedtes[c]);
    }
    flexhok.setColDataType(4, ColType::Boolean);
    flexhok.setColDataType(5, ColType::Boolean);
}

qint64 LichtDeelnemersTabel(Grid &flexpoul, RecordStore &vspoule, RecordStore &leden)
{
    flexpoul.setRedraw(false);
    opnieuw(flexpoul, 1, 42, 1, 0);
    const char *const koppen[6] = {"Centrum", "NPO-lidnr", "Org.", "Klaar", "Naam", "Woonplaats"};
    const int breedtes[6] = {725, 825, 525, 625, 2000, 2000};
    const QStringList velden = PouleRecord().fieldNames;
    for (int c = 0; c < 42; ++c) {
        if (c < 6) {
            flexpoul.setTextMatrix(0, c, QString::fromLatin1(koppen[c]));
            flexpoul.setColWidth(c, breedtes[c]);
            if (c < 4)
                flexpoul.setColAlignment(c, Midden);
        } else {
            flexpoul.setTextMatrix(0, c, velden.value(c - 5));
            flexpoul.setColWidth(c, 550);
            flexpoul.setColAlignment(c, Rechts);
        }
    }
    flexpoul.setColDataType(3, ColType::Boolean);

    // Each participant's pigeons count once: the largest Inleg of his
    // finished sheets, not their sum over his organisations.
    QHash<QString, qint64> inlegPerLid;
    const int n = vspoule.isOpen() ? vspoule.recordCount() : 0;
    if (n > 0) {
        flexpoul.setRows(n + 1);
        // The seek by member number further down needs this index.
        if (leden.isOpen())
            leden.setIndex(QStringLiteral("NPO-lidnr"));
        int r = 1;
        for (vspoule.moveFirst(); !vspoule.eof() && r <= n; vspoule.moveNext(), ++r) {
            voortgang(r, n + 1);
            flexpoul.setTextMatrix(r, 0, vspoule.text(QStringLiteral("Lokaal")));
            const QString lidnr = vspoule.text(QStringLiteral("Lid"));
            flexpoul.setTextMatrix(r, 1, lidnr);
            flexpoul.setTextMatrix(r, 2, vspoule.text(QStringLiteral("Org")));
            if (vspoule.text(QStringLiteral("Klaar")) == QLatin1String("klaar")) {
                // A member new to the table starts at 0. Finished sheets of 10 and 8 pigeons count
                // as 10 for him; with another member's 5 the total becomes 15. Unfinished sheets
                // add nothing.
                qint64 &inleg = inlegPerLid[lidnr.trimmed()];
                inleg = std::max(inleg, qint64(vspoule.number(QStringLiteral("Inleg"))));
                flexpoul.setCellChecked(r, 3, CellCheck::Checked);
                flexpoul.setRowData(r, QStringLiteral("klaar"));
            } else {
                flexpoul.setCellChecked(r, 3, CellCheck::Unchecked);
            }
            // Count 1 goes in column 6, under field name 1, because the headings above are taken
            // with `c - 5`; both offsets must change together.
            for (int k = 1; k <= kPouleTellingen; ++k)
                flexpoul.setTextMatrix(r, 5 + k, vspoule.field(pouleTelling(k)).toString());
            // A member who is not found keeps an empty name and place, but his sheet still has its
            // row and its counts.
            if (leden.isOpen() && leden.seek(lidnr) == 0) {
                flexpoul.setTextMatrix(r, 4, naamopuitslag());
                flexpoul.setTextMatrix(r, 5, leden.text(QStringLiteral("Woonplaats")));
            }
        }
        // Merging joins equal neighbours, so the rows are first brought together by centre and
        // member. Row 1 can be made current because this branch has at least one sheet.
        flexpoul.sort(QList<int>{0, 1});
        for (int c = 0; c <= 5; ++c)
            flexpoul.setColMerge(c, true);
        flexpoul.setCurrent(1, 1);
    }
    flexpoul.setRedraw(true);
    qint64 inlegtotaal = 0;
    for (const qint64 inleg : std::as_const(inlegPerLid))
        inlegtotaal += inleg;
    return inlegtotaal;
}

void LichtDuivenTabel(Grid &flexduif)
{
    // The three fixed columns are 0 to 2, and all three are hidden just below.
    opnieuw(flexduif, 1, 29, 1, 3);
    veldkoppen(flexduif, shared().duif, DuifRecord());
    verborgen(flexduif, {0, 1, 2, 11, 12, 13});
    for (int c = 17; c <= 28; ++c)
        flexduif.setColHidden(c, true);
    // With a `Rekenaar` above 0 columns 4 and 5 are hidden; otherwise they are shown.
    const bool rekenstation = globals().Rekenaar > 0;
    flexduif.setColHidden(4, rekenstation);
    flexduif.setColHidden(5, rekenstation);
    breedte(flexduif, {{3, 600}, {6, 800}, {7, 600}, {9, 800}, {14, 1600}, {16, 900}, {4, 800}, {5, 800},
                       {21, 700}, {25, 700}, {26, 800}});
    flexduif.setColComboList(9, weekdagen);
    flexduif.setColDataType(14, ColType::Date);
    flexduif.setColFormat(14, QStringLiteral("ddd,  dd mmm HH:mm:ss"));
    // Every speed with the unit's decimals: 24.7260 under 24.4138, not 24.726.
    switch (globals().Welke_snelheid) {
    // A speed of 24.726 reads 24.726 here, 24.7 in case 3 and 24.7260 in the default.
    case 1: flexduif.setColFormat(15, QStringLiteral("###0.000")); break;
    case 3: flexduif.setColFormat(15, QStringLiteral("#####0.0")); break;
    default: flexduif.setColFormat(15, QStringLiteral("##0.0000")); break;
    }
    flexduif.setColDataType(16, ColType::Number);
    flexduif.setColFormat(16, QStringLiteral("########"));   // whole metres, as the statements print them
    flexduif.setColMaxLength(8, kRingcijfers);   // the ring: no more digits than its key holds
}

void KlokkenTabel(Grid &flexklok)
{
    opnieuw(flexklok, 1, 16, 1, 0);
    const char *const koppen[16] = {"pkey",   "ver",          "lid",     "sleutel", "Klok", "Dag",
                                    "Zetslag", "Dag / zetslag", "Dag",    "Afslag",  "Dag / afslag",
                                    "Verloop", "L_klok",       "Systeem", "Type",    "Invoer"};
    for (int c = 0; c < 16; ++c) {
        flexklok.setTextMatrix(0, c, QString::fromLatin1(koppen[c]));
        flexklok.setColAlignment(c, Rechts);
    }
    breedte(flexklok, {{4, 500}, {5, 700}, {6, 900}, {7, 1600}, {8, 700}, {9, 900}, {10, 1600}, {11, 800},
                       {14, 900}});
    // Columns 4, 7, 10, 11 and 14 stay visible. The separate day and time columns (5, 6, 8 and 9)
    // are hidden beside the combined ones in 7 and 10.
    verborgen(flexklok, {0, 1, 2, 3, 5, 6, 8, 9, 12, 13, 15});
    flexklok.setColComboList(5, weekdagen);
    flexklok.setColComboList(8, weekdagen);
    for (int c : {7, 10, 12})
        flexklok.setColDataType(c, ColType::Date);
    flexklok.setColEditMask(7, QStringLiteral("00/00/0000 00:00:00"));
    flexklok.setColComboList(14, QStringLiteral("|#1;1=Mech. klok|#2;2=EC/CC systeem"));
}

QString lichtcaption(int duiven, qint64 ingekorfd)
{
    // The share is shown as a percentage exactly as `klokaandeel` returns it; nothing is rounded
    // or multiplied here.
    const double p = klokaandeel(duiven, ingekorfd);
    return QStringLiteral("Aankomsttijden.") + QString(32, QLatin1Char(' ')) + QStringLiteral("ingevoerd: ")
        + values::Str(duiven) + QStringLiteral(" duiven =") + values::Str(p) + QStringLiteral("%");
}

void taaktabellenopmaken(int taak)
{
    SharedObjects &s = shared();
    // Any task other than 1 or 2 leaves both sets of grids as they were. Filling them moves the
    // current record of the shared stores.
    if (taak == 1) {
        Inkorftabellen &t = voorinput();
        InkorflokalenTabel(t.ver, s.ver, &s.vspoule);
        LedenTabelInkorven(t.lid, s.lid);
        PoulestatenTabel(t.flexpoul);
        InkorfDuivenTabel(t.flexduif);
        LidRingenTabel(t.Flexhok, 7);
    } else if (taak == 2) {
        Lichttabellen &t = prijzen();
        t.inlegtotaal = LichtDeelnemersTabel(t.flexpoul, s.vspoule, s.lid);
        // With `Rekenaar` at 0 or below the caption is not touched and keeps its earlier text.
        if (globals().Rekenaar > 0)
            t.caption = lichtcaption(geklokteDuiven(s.duif).totaal, ingekorfdeDuiven(s.vspoule));
        LidRingenTabel(t.Flexhok, 6);
        LichtDuivenTabel(t.flexduif);
        KlokkenTabel(t.flexklok);
    }
}

} // namespace qor
