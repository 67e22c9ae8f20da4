/*
 * Keeps the race being set up in memory and carries it from opening to OK or cancel. One
 * `RaceData`, reached through `racedata()`, holds the organisation table, the release table and a
 * pool record per organisation row, while `globals()` holds the race's name, coordinates, date and
 * method. `laden()` fills the tables once, the edit functions keep cells and globals in step, and
 * `ok()` rebuilds the records from the pool-system files before it saves. `annuleren()` empties
 * the tables without writing a file. Row r of the organisation table and index r of `pooltabel`
 * and `puntenregel` belong together, so code that adds or reads rows must keep that numbering.
 */
#include "race_setup/racedata.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/settingstable.h"
#include "core/shared.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "race_setup/racepoolsystem.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace qor {

namespace {

// Empty until the first call of `racedata()`, which also lays out both tables. Code that used this
// pointer directly could meet it before it is made.
std::unique_ptr<RaceData> g_racedata;

// Twips as the dialog was designed.
constexpr int werkbreedte[werkkolom::Kolommen] = {2050, 800, 950, 850, 800, 1050, 1020, 1020, 1020, 1020};
// In the order of the `werkkolom` columns. `organisatieToevoegen()` builds its row of cells in
// this same order, so a new column has to be put in at the same place in both.
const char *const werkkop[werkkolom::Kolommen] = {"Organisatie", "Vracht", "Extra duif", "Extra lid",
                                                  "Uitslag", "Poule-brief", "Kosten klok", "Niveau EC",
                                                  "Prijzen 1 op", "Start punten"};
// In the order of the `lossingrij` rows. The labels are written into column 0 by position, so an
// entry out of order would label another row's value.
const char *const lossinglabel[lossingrij::Rijen] = {"Losdatum/Lostijd: ", "Overnachtingen: ", "GPS-Oost: ",
                                                     "GPS-Noord: ", "Afstreep-snelheid: ", "Soort lossing: "};
constexpr int RechtsUitgelijnd = Qt::AlignRight | Qt::AlignVCenter;
constexpr int LinksUitgelijnd = Qt::AlignLeft | Qt::AlignVCenter;

// Leaves the heading as the single row, so `rows() - 1` is the number of organisations and the
// first one gets row 1, the first index used in `pooltabel`.
void werkontwerp(Grid &werk)
{
    werk.setRows(1);
    werk.setCols(werkkolom::Kolommen);
    werk.setFixedRows(1);
    werk.setFixedCols(0);
    werk.setEditable(true);
}

void lossingontwerp(Grid &lossing)
{
    lossing.setRows(lossingrij::Rijen);
    lossing.setCols(2);
    lossing.setFixedRows(0);
    lossing.setFixedCols(1);
    lossing.setEditable(true);
}

// Column widths, alignment and headings of `werk`, over as many columns as
// the table has (older saved tables have fewer).
void werkopmaken(Grid &werk)
{
    for (int c = 0; c < werkkolom::Kolommen && c < werk.cols(); ++c) {
        werk.setColWidth(c, werkbreedte[c]);
        werk.setColAlignment(c, c == 0 ? LinksUitgelijnd : RechtsUitgelijnd);
        werk.setTextMatrix(0, c, QString::fromLatin1(werkkop[c]));
    }
}

// A loaded table may be smaller than the current layout, so it is enlarged before the labels are
// written, and never cut down. The labels in column 0 are rewritten each time; the values in
// column 1 stay as they are.
void lossingopmaken(Grid &lossing)
{
    if (lossing.rows() < lossingrij::Rijen)
        lossing.setRows(lossingrij::Rijen);
    if (lossing.cols() < 2)
        lossing.setCols(2);
    lossing.setColWidth(0, 1900);
    lossing.setColWidth(1, 1800);
    lossing.setColAlignment(0, RechtsUitgelijnd);
    lossing.setColAlignment(1, RechtsUitgelijnd);
    for (int r = 0; r < lossingrij::Rijen; ++r)
        lossing.setTextMatrix(r, 0, QString::fromLatin1(lossinglabel[r]));
}

// Asked before the race's own files are read or written, because the race name becomes part of
// their file names. When it is false, `ok()` passes over the two race tables and the pool-system
// copies and still completes.
bool racenaamBruikbaar()
{
    return paths::isSafeFileNamePart(globals().wedvluchtnaam.trimmed());
}

// The folder is made first, since a new installation or race may not have it yet. The result of
// `mkpath` is not looked at: when the folder cannot be made, the save itself fails and reports it.
bool bewaren(const Grid &grid, const QString &pad)
{
    QDir().mkpath(QFileInfo(pad).absolutePath());
    return grid.saveGrid(pad, GridSave::DataOnly);
}

// Fifteen significant digits keep a typed decimal readable: 0.1 becomes "0.1" and not the long
// tail of its binary value. The text has a decimal point whatever the system's language.
QString getaltekst(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace

// A negative `row` means the row the cursor is on. The name is trimmed, so a cell with blanks
// alone counts as empty, which is how `ok()` recognises rows to pass over.
QString RaceData::organisatie(int row) const
{
    return werk.textMatrix(row < 0 ? werk.row() : row, werkkolom::Organisatie).trimmed();
}

// The first three characters of the name, the same cut `ingekorfdSysteem()` makes to find an
// organisation's pool sheets. Two names that begin alike, such as "NPO" and "NPO-A01", give the
// same code.
QString RaceData::org(int row) const
{
    return organisatie(row).left(3);
}

// The tables get their layout when the object is made, so a caller can count on the heading row
// and the label column even before `concour::laden()` has run.
RaceData &racedata()
{
    if (!g_racedata) {
        g_racedata = std::make_unique<RaceData>();
        werkontwerp(g_racedata->werk);
        lossingontwerp(g_racedata->lossing);
    }
    return *g_racedata;
}

// Destroys the object and makes a new one at once. A reference taken from `racedata()` earlier is
// invalid afterwards and must be fetched again; `concour::ontladen()` empties the same object
// instead and leaves references usable.
void resetRaceData()
{
    g_racedata.reset();
    racedata();
}

// The path follows `wedvluchtnaam` at the moment of the call, so that global must name the right
// race first. A race "ORLEANS" gives "ORLEANS_werk.grd" in the "vluchten" folder under the program
// folder.
QString werkbestand()
{
    return paths::join(globals().programmapad,
                       QStringLiteral("\\vluchten\\") + globals().wedvluchtnaam + QStringLiteral("_werk.grd"));
}

QString lossingbestand()
{
    return paths::join(globals().programmapad,
                       QStringLiteral("\\vluchten\\") + globals().wedvluchtnaam + QStringLiteral("_lossing.grd"));
}

// An invalid date becomes an empty cell, so "no release date yet" shows as a blank and not as some
// default date.
QString datumtekst(const QDateTime &dt)
{
    if (!dt.isValid())
        return QString();
    return values::Format(dt, QStringLiteral("dd-mm-yyyy hh:nn:ss"));
}

// Splits at the first blank: in "12-05-2024 07:30:00" the left part is the date and the rest the
// time. A time that is absent or unreadable gives midnight and keeps the date; an unreadable date
// gives an invalid result whatever follows it.
QDateTime leesdatumtekst(const QString &text)
{
    const QString t = text.trimmed();
    const int spatie = t.indexOf(QLatin1Char(' '));
    const QDate d = values::parseDate(spatie < 0 ? t : t.left(spatie));
    if (!d.isValid())
        return {};
    QTime tijd(0, 0, 0);
    if (spatie >= 0) {
        const QTime gelezen = values::parseTime(t.mid(spatie + 1).trimmed());
        if (gelezen.isValid())
            tijd = gelezen;
    }
    return QDateTime(d, tijd);
}

QStringList poolsysteembestanden()
{
    QDir dir(globals().programmapad);
    QStringList namen;
    // Without the Hidden and System flags `entryList` would leave out files carrying those
    // attributes. Sorting by name without regard to case also fixes the order in which `laden()`
    // adds the federation's levels to the table.
    const QStringList alle = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString &n : alle) {
        if (n.endsWith(QLatin1String(".pro"), Qt::CaseInsensitive))
            namen << n;
    }
    return namen;
}

// The costs in the race's table row take precedence over those of the pool system, so this has to
// run after the record is filled from the file. A whole-number cell that is no number leaves its
// field as it was, so the value already in the record then remains.
void rijkostenOvernemen(const Grid &werk, int r, PouleSysteemRecord &rec)
{
    rec.extraduif = values::Val(werk.textMatrix(r, werkkolom::ExtraDuif));
    poolsysteem::geheel(werk.textMatrix(r, werkkolom::ExtraLid), rec.extralid);
    poolsysteem::geheel(werk.textMatrix(r, werkkolom::Uitslag), rec.uitslagkosten);
    poolsysteem::geheel(werk.textMatrix(r, werkkolom::PouleBrief), rec.briefkosten);
    poolsysteem::geheel(werk.textMatrix(r, werkkolom::KostenKlok), rec.klokkosten);
    poolsysteem::geheel(werk.textMatrix(r, werkkolom::Vracht), rec.vracht);
}

namespace concour {

void laden()
{
    RaceData &rd = racedata();
    Globals &g = globals();
    if (rd.geladen)
        return;
    // Set before the work starts, so a second call returns at once and cannot add the
    // organisations again or overwrite edits with the saved table. `ontladen()` clears it for the
    // next race.
    rd.geladen = true;

    werkopmaken(rd.werk);
    if (rd.werk.rows() <= 1) {
        // A race without organisations of its own starts with the federation's
        // levels: the pool systems named "A" and a number.
        for (const QString &bestand : poolsysteembestanden()) {
            // For "A01.pro" the text after the "A" starts with 01, which gives 1, so the file is
            // added; "ABC.pro" gives 0 and is passed over. The result of adding is not used: a
            // file that cannot be read just adds no row.
            if (bestand.startsWith(QLatin1Char('A'), Qt::CaseInsensitive) && values::Val(bestand.mid(1)) > 0)
                organisatieToevoegen(bestand);
        }
    }

    // A race opened without a programme row (race splitting, new season)
    // keeps the release values its caller set.
    if (g.programmarij > 0) {
        // Taken before the release table is loaded, because the coordinates put into its cells
        // below come from these globals and not from the saved file.
        const Grid &flexprog = shared().flexprog;
        g.programmalengte = flexprog.textMatrix(g.programmarij, programma::GpsOost);
        g.programmabreedte = flexprog.textMatrix(g.programmarij, programma::GpsNoord);
        g.losplaatslengte = g.programmalengte;
        g.losplaatsbreedte = g.programmabreedte;
    }

    bool opgeslagen = false;
    const QString pad = paths::existingNoCase(lossingbestand());
    // The load comes last in the condition, so the table is touched only when the name is usable
    // and the file exists. After a load the saved date and nights hold, while the two coordinate
    // cells are replaced by the current ones.
    if (racenaamBruikbaar() && g.taak != 15 && QFileInfo::exists(pad)
        && rd.lossing.loadGrid(pad, GridSave::WithLayout)) {
        opgeslagen = true;
        g.losdatum = leesdatumtekst(rd.lossing.textMatrix(lossingrij::Losdatum, 1));
        rd.lossing.setTextMatrix(lossingrij::GpsOost, 1, g.losplaatslengte);
        rd.lossing.setTextMatrix(lossingrij::GpsNoord, 1, g.losplaatsbreedte);
    } else if (g.programmarij > 0) {
        // A race without a release table of its own is released on its
        // programme date, not on a date left from another race.
        g.losdatum = QDateTime();
    }
    lossingopmaken(rd.lossing);
    rd.lossing.setTextMatrix(lossingrij::Losdatum, 1, datumtekst(g.losdatum));
    // Comes after the date cell has been written from `losdatum`, because it fills in the
    // programme date only when that cell holds no readable date.
    losdatumAanvullen(g.programmarij);
    // The nights of a saved release table stay; a new race starts with none.
    if (!opgeslagen)
        rd.lossing.setTextMatrix(lossingrij::Overnachtingen, 1, QStringLiteral("0"));
    // Must follow the load, as the method is read from the table's cell; for a new race the cell
    // gives no valid method and the current one is written into it.
    methodeUitCel();
    // Nothing is saved here: the tables reach the disk by OK (or the change
    // of release site), so that "Annuleren" leaves the race as it was.

    rd.aantalkopieen = QString::number(kopieen());
}

void losdatumAanvullen(int programmarij)
{
    RaceData &rd = racedata();
    Globals &g = globals();
    // A readable date in the cell is left alone, including its time. Otherwise the programme date
    // is filled in at midnight, provided the row number lies within the programme table.
    if (!leesdatumtekst(rd.lossing.textMatrix(lossingrij::Losdatum, 1)).isValid() && programmarij > 0
        && programmarij < shared().flexprog.rows()) {
        const QDate datum = programma::datum(shared().flexprog, programmarij);
        if (datum.isValid())
            rd.lossing.setTextMatrix(lossingrij::Losdatum, 1, datumtekst(QDateTime(datum, QTime(0, 0))));
    }
    // Reads the cell again, so `losdatum` follows what the table now shows, whether typed, saved
    // or just filled in. If it is still unreadable, the global keeps its value.
    const QDateTime gelezen = leesdatumtekst(rd.lossing.textMatrix(lossingrij::Losdatum, 1));
    if (gelezen.isValid())
        g.losdatum = gelezen;
}

int kopieen()
{
    return aantalKopieen(globals());
}

void tabellenOpmaken()
{
    werkopmaken(racedata().werk);
    lossingopmaken(racedata().lossing);
}

// Returns the same object to its starting state: both tables are cleared and then laid out again,
// since clearing alone would not give back the heading row and label column. Clearing `geladen` is
// what lets `laden()` run for the next race.
void ontladen()
{
    RaceData &rd = racedata();
    rd.werk.clear();
    werkontwerp(rd.werk);
    rd.lossing.clear();
    lossingontwerp(rd.lossing);
    rd.gummibanden = 1;
    rd.methode = 5;
    rd.aantalkopieen = QStringLiteral("2");
    rd.geladen = false;
    rd.ladiesautomatisch = false;
}

Toevoegen organisatieToevoegen(const QString &bestandsnaam, QString *fout)
{
    RaceData &rd = racedata();
    Globals &g = globals();
    // The heading row is not counted. The check comes before anything is written, because the new
    // row number is also an index into the fixed set of pool records.
    if (rd.werk.rows() - 1 >= MaxOrganisaties)
        return Toevoegen::MaxBereikt;
    g.wedvluchtnaam = g.wedvlucht.trimmed();

    // Cuts at the first ".", so "npo.pro" becomes "NPO". `ok()` finds the pool system again by
    // this name, while the file is read here by the name as given.
    const QString naam = bestandsnaam.section(QLatin1Char('.'), 0, 0).toUpper();
    Grid profiel;
    if (!poolsysteem::ladenBestand(paths::join(g.programmapad, bestandsnaam), profiel, fout))
        return Toevoegen::Onleesbaar;

    // The row number the new organisation will get: with just the heading there is one row, so the
    // first organisation is 1. It has to be taken before `addItem`, as `pooltabel` and
    // `puntenregel` are filled under it first.
    const int r = rd.werk.rows();
    PouleSysteemRecord &rec = rd.pooltabel[r];
    // Without `volledig` this takes stakes, extra costs, kinds and groups. Names, percentages and
    // payout steps follow in `ok()`, which reads the file again.
    poolsysteem::poulesOvernemen(rec, profiel, false);
    auto waarde = [&](int rij, int kolom = poolsysteem::Waarde) { return profiel.textMatrix(rij, kolom); };
    poolsysteem::geheel(waarde(poolsysteem::Punten, 5), rd.puntenregel[r]);
    poolsysteem::geheel(waarde(poolsysteem::Niveau), rec.niveau);
    rec.extraduif = values::Val(waarde(poolsysteem::ExtraDuif));
    poolsysteem::geheel(waarde(poolsysteem::ExtraLid), rec.extralid);
    poolsysteem::geheel(waarde(poolsysteem::Uitslag), rec.uitslagkosten);
    poolsysteem::geheel(waarde(poolsysteem::PouleBrief), rec.briefkosten);
    poolsysteem::geheel(waarde(poolsysteem::KostenKlok), rec.klokkosten);
    poolsysteem::geheel(waarde(poolsysteem::Prijzen1Op), rec.prijzen1op);
    rec.startpunten = values::Val(waarde(poolsysteem::Punten));
    rec.minpunten = values::Val(waarde(poolsysteem::Punten, 3));
    // Every organisation starts with the freight of the race's release site;
    // it can be changed per race in the table.
    rec.vracht = values::CInt(g.vrachtcenten);

    const QStringList cellen = {naam,
                                QString::number(rec.vracht),
                                getaltekst(rec.extraduif),
                                QString::number(rec.extralid),
                                QString::number(rec.uitslagkosten),
                                QString::number(rec.briefkosten),
                                QString::number(rec.klokkosten),
                                QString::number(rec.niveau),
                                QString::number(rec.prijzen1op),
                                getaltekst(rec.startpunten)};
    // A table saved with fewer columns gets just the first cells that fit. The cells are joined by
    // tabs, the separator at which `addItem` divides a row, so no cell may contain a tab itself.
    rd.werk.addItem(cellen.mid(0, rd.werk.cols()).join(QLatin1Char('\t')));
    rd.werk.setCurrent(1, 1);
    return Toevoegen::Toegevoegd;
}

// The heading is row 0 and no selection is a negative or zero row, so the check keeps the heading
// in place when nothing is selected.
void organisatieVerwijderen()
{
    RaceData &rd = racedata();
    const int r = rd.werk.row();
    if (r > 0 && r < rd.werk.rows())
        rd.werk.removeItem(r);
}

// Keeps the method in three places alike: the race data, `globals()` and the table cell. A number
// outside 5 to 9 changes nothing. Method 5 sets the nights to 0; the others raise 0 to 1 but leave
// a higher number: choosing 7 with 2 nights keeps the 2.
void rekenmethodeKiezen(int methode)
{
    if (methode < 5 || methode > 9)
        return;
    RaceData &rd = racedata();
    rd.methode = methode;
    globals().rekenmethode = methode;
    if (methode == 5) {
        rd.lossing.setTextMatrix(lossingrij::Overnachtingen, 1, QStringLiteral("0"));
    } else if (values::Val(rd.lossing.textMatrix(lossingrij::Overnachtingen, 1)) == 0) {
        // The multi-day methods need at least one night in the basket.
        rd.lossing.setTextMatrix(lossingrij::Overnachtingen, 1, QStringLiteral("1"));
    }
    rd.lossing.setTextMatrix(lossingrij::SoortLossing, 1, QString::number(methode));
}

// The opposite direction from `rekenmethodeKiezen()`: the cell decides when it holds 5 to 9,
// otherwise the current method is written back over it. With method 5 in force, a cell "3" becomes
// "5". The nights are left alone, so those of a saved table survive loading.
void methodeUitCel()
{
    RaceData &rd = racedata();
    const qint64 methode = values::ValInt(rd.lossing.textMatrix(lossingrij::SoortLossing, 1));
    if (methode >= 5 && methode <= 9)
        rd.methode = int(methode);
    rd.lossing.setTextMatrix(lossingrij::SoortLossing, 1, QString::number(rd.methode));
    globals().rekenmethode = rd.methode;
}

// To be called after the cell has its new text. `ok()` writes both coordinate cells from the
// globals, so an edit that did not pass through here would be overwritten by the old value. Other
// rows need nothing, as their cells are read at OK.
void lossingBewerkt(int row)
{
    // A typed coordinate is the race's release site from now on; it reaches
    // the release table and the programme by OK, and "Annuleren" drops it.
    Globals &g = globals();
    if (row == lossingrij::GpsOost)
        g.losplaatslengte = racedata().lossing.textMatrix(row, 1);
    else if (row == lossingrij::GpsNoord)
        g.losplaatsbreedte = racedata().lossing.textMatrix(row, 1);
}

namespace {

// OK: coordinates typed in the release table go into the race's programme
// row, the main window's table (its one owner: the shut-down saves it, and
// would otherwise write the old coordinates back), and the file is saved at
// once. Nothing is written when they did not change. False when the file
// could not be saved.
bool coordinatenNaarProgramma()
{
    // A race opened without a programme row has nothing to update there, and that counts as
    // success, so `ok()` goes on.
    const int rij = globals().programmarij;
    Grid &flexprog = shared().flexprog;
    if (rij <= 0 || rij >= flexprog.rows())
        return true;
    const Grid &lossing = racedata().lossing;
    bool gewijzigd = false;
    for (auto [r, kolom] : {std::pair{int(lossingrij::GpsOost), int(programma::GpsOost)},
                            std::pair{int(lossingrij::GpsNoord), int(programma::GpsNoord)}}) {
        // Compared as text and not as numbers, so another spelling of the same coordinate also
        // counts as a change and is saved.
        const QString waarde = lossing.textMatrix(r, 1);
        if (flexprog.textMatrix(rij, kolom) != waarde) {
            flexprog.setTextMatrix(rij, kolom, waarde);
            gewijzigd = true;
        }
    }
    const QString pad = paths::existingNoCase(programma::bestand());
    // Succeeds without saving when nothing changed or when there is no programme file on disk; in
    // the latter case the change stays in the table in memory. Otherwise the result is that of the
    // save.
    return !gewijzigd || !QFileInfo::exists(pad) || flexprog.saveGrid(pad, GridSave::WithLayout);
}

} // namespace

void annuleren()
{
    Globals &g = globals();
    g.taakgesloten = -1;
    g.wedvluchtcode.clear();
    g.losplaatscode.clear();
    ontladen();
}

namespace {

// Compares size and cell texts, not widths or other layout. It finds differences that do not
// matter to the pool sheets but should still reach the race's copy.
bool gelijk(const Grid &a, const Grid &b)
{
    if (a.rows() != b.rows() || a.cols() != b.cols())
        return false;
    for (int r = 0; r < a.rows(); ++r)
        for (int c = 0; c < a.cols(); ++c)
            if (a.textMatrix(r, c) != b.textMatrix(r, c))
                return false;
    return true;
}

// A race holding sheets of organisation row `r` runs on the copy of the pool
// system they were entered under: `profiel` (the program folder's) becomes
// that copy unless only prices changed and every sheet was recomputed at the
// new ones. `bijwerken`: the copy is to be written from `profiel` (none yet,
// or what it says still holds for the sheets). False, with the reason, when
// the copy cannot be read.
bool ingekorfdSysteem(int r, Grid &profiel, bool &bijwerken, QStringList &meldingen,
                      const std::function<bool(const QString &)> &herberekenen, QString &reden)
{
    RaceData &rd = racedata();
    const QString race = globals().wedvluchtnaam.trimmed();
    const QString naam = rd.organisatie(r);
    const QString code = naam.left(3);
    const QString kopie = paths::existingNoCase(wedvluchtpoules::kopiepad(race, naam));
    RecordStore &vspoule = shared().vspoule;
    const int bladen = wedvluchtpoules::poulestaten(vspoule, code);
    Grid vast;
    bijwerken = true;
    // Without sheets no entry depends on older prices, and without a copy there is nothing to
    // compare with. In both cases the program folder's table is used and written as the copy.
    if (bladen == 0 || !QFileInfo(kopie).isFile())
        return true;
    if (!poolsysteem::ladenBestand(kopie, vast, &reden)) {
        reden = QDir::toNativeSeparators(kopie) + QStringLiteral(", het poulesysteem waaronder is ingekorfd: ") + reden;
        return false;
    }
    const wedvluchtpoules::Verschil verschil = wedvluchtpoules::vergelijken(vast, profiel);
    // Nothing the sheets depend on has changed, so the newer table may be used. The copy is
    // rewritten only if some cell differs, for instance a text outside the pool comparison.
    if (verschil.soort == wedvluchtpoules::Verschil::Geen) {
        bijwerken = !gelijk(vast, profiel);
        return true;
    }
    // From here on the copy stays as it is; only a successful recomputation further down sets this
    // to true again. Writing it earlier would lose the stakes the sheets were entered under.
    bijwerken = false;
    const QString wie = QStringLiteral("Wedvlucht %1, %2: ").arg(race, naam);
    if (verschil.soort == wedvluchtpoules::Verschil::Poules) {
        meldingen << wie
                         + QStringLiteral("het poulesysteem is gewijzigd nadat is ingekorfd (poulen verplaatst, "
                                          "toegevoegd of verwijderd). De wedvlucht houdt de poulen waaronder is "
                                          "ingekorfd; geen poulestaat is herberekend.");
        profiel.copyFrom(vast);
        return true;
    }
    const QString vraag =
        QStringLiteral("Het poulesysteem %1 is gewijzigd nadat wedvlucht %2 is ingekorfd:\n\n%3\n\nAlle %4 "
                       "poulestaten van %1 herberekenen met de nieuwe inleg?\n\nNee: geen poulestaat wordt "
                       "herberekend en de wedvlucht houdt de inleg waaronder is ingekorfd.")
            .arg(naam, race, verschil.poules.join(QLatin1Char('\n')))
            .arg(bladen);
    // An empty callback counts as "no", so a caller that cannot ask the user keeps the old stakes.
    if (herberekenen && herberekenen(vraag)) {
        // A separate record, so a failed recomputation does not leave new stakes in `pooltabel`.
        // It gets the pools in full first and then the costs from the race's table row, in the
        // same order as in `ok()`.
        PouleSysteemRecord nieuw;
        poolsysteem::poulesOvernemen(nieuw, profiel, true);
        rijkostenOvernemen(rd.werk, r, nieuw);
        QString fout;
        const int aantal = wedvluchtpoules::herberekenen(vspoule, code, nieuw, &fout);
        // A negative count means failure; 0 or more is the number of sheets recomputed. On failure
        // the code goes on to the end, where the copy replaces the new table.
        if (aantal >= 0) {
            meldingen << wie + QStringLiteral("alle %1 poulestaten zijn herberekend met de nieuwe inleg.").arg(aantal);
            bijwerken = true;
            return true;
        }
        meldingen << wie + QStringLiteral("het herberekenen is mislukt (%1); geen poulestaat is herberekend en de "
                                          "wedvlucht houdt de inleg waaronder is ingekorfd.")
                               .arg(fout);
    } else {
        meldingen << wie + QStringLiteral("geen poulestaat is herberekend; de wedvlucht houdt de inleg waaronder is "
                                          "ingekorfd.");
    }
    // Reached after a "no" and after a failed recomputation alike: the sheets still carry the old
    // stakes, so the race must run on the copy.
    profiel.copyFrom(vast);
    return true;
}

} // namespace

// Works in stages: read the pool systems, settle changes against existing sheets, fill the
// records, save the tables and the programme, and write the copies last. The order matters because
// a refusal in the first two stages returns before this function has set a global or filled a
// record. `herberekenen` puts the question about recomputing to the user; its answer is true for
// yes.
OkUitkomst ok(const std::function<bool(const QString &vraag)> &herberekenen)
{
    RaceData &rd = racedata();
    Globals &g = globals();
    const int n = rd.aantalorganisatierijen();
    if (n == 0)
        return {OkUitkomst::GeenOrganisatie, {}, {}, {}};

    // Every organisation's own pool system, read before anything changes: an
    // organisation must never be run on the pool system of another one.
    std::vector<std::unique_ptr<Grid>> profielen(n + 1);
    // Position r stays null for an empty row, and the later loops use that as the sign to pass
    // over it. Index 0 is unused, so positions match the table rows.
    for (int r = 1; r <= n; ++r) {
        const QString naam = rd.organisatie(r);
        if (naam.isEmpty())
            continue;   // an empty row has no pool system and keeps its entry
        profielen[r] = std::make_unique<Grid>();
        QString reden;
        if (!poolsysteem::laden(naam, *profielen[r], &reden))
            return {OkUitkomst::PoolsysteemOntbreekt, naam, reden, {}};
    }
    // Every organisation whose sheets the race holds runs on the pool system
    // they were entered under.
    QStringList meldingen;
    // Starts at 0 for every row, so with an unusable race name, where the loop below does not run,
    // no copy is written at the end.
    std::vector<char> kopieBijwerken(size_t(n) + 1, 0);
    for (int r = 1; r <= n && racenaamBruikbaar(); ++r) {
        if (!profielen[r])
            continue;
        bool bijwerken = false;
        QString reden;
        if (!ingekorfdSysteem(r, *profielen[r], bijwerken, meldingen, herberekenen, reden))
            return {OkUitkomst::PoolsysteemOntbreekt, rd.organisatie(r), reden, meldingen};
        kopieBijwerken[size_t(r)] = bijwerken;
    }

    g.concourklaar = -1;
    g.ladiesvlucht = 0;
    for (int r = 1; r <= n; ++r) {
        if (rd.organisatie(r).toUpper().contains(QLatin1String("LADIES")))
            g.ladiesvlucht = -1;
    }
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    g.losdatum = leesdatumtekst(rd.lossing.textMatrix(lossingrij::Losdatum, 1));
    // Without a valid date the day is 0, so no weekday is left over from another race.
    g.losdag = g.losdatum.isValid() ? values::weekdayFromFriday(g.losdatum.date()) : 0;
    g.overnachtingen = int(values::CLng(values::Val(rd.lossing.textMatrix(lossingrij::Overnachtingen, 1))));

    rd.ladiesautomatisch = false;
    for (int r = 1; r <= n; ++r) {
        if (!profielen[r])
            continue;
        Grid &profiel = *profielen[r];
        auto waarde = [&](int rij, int kolom = poolsysteem::Waarde) { return profiel.textMatrix(rij, kolom); };
        const qint64 niveau = values::CLng(values::Val(waarde(poolsysteem::Niveau)));
        // A row whose pool system has no level above 0 gets no new values here; its record keeps
        // what it held.
        if (niveau <= 0)
            continue;
        PouleSysteemRecord &rec = rd.pooltabel[r];
        rd.uitslagverplicht[r] = waarde(poolsysteem::Uitslag, 3);
        // Separate from `ladiesvlucht`, which depends on the organisation's name: this depends on
        // the level, so level 12 sets it and level 10 or 16 does not.
        if (niveau >= 11 && niveau <= 15)
            rd.ladiesautomatisch = true;
        poolsysteem::poulesOvernemen(rec, profiel, true);

        rijkostenOvernemen(rd.werk, r, rec);

        poolsysteem::geheel(waarde(poolsysteem::Prijzen1Op), rec.prijzen1op);
        // A table saved with fewer columns may lack this cell, and then the pool system's value
        // stands. Otherwise the cell wins: with 4 in the pool system and 3 in the cell, the race
        // uses 3.
        if (rd.werk.cols() > werkkolom::Prijzen1Op) {
            const double cel = values::Val(rd.werk.textMatrix(r, werkkolom::Prijzen1Op));
            if (cel != rec.prijzen1op)
                rec.prijzen1op = values::CInt(cel);
        }
        rec.startpunten = values::Val(waarde(poolsysteem::Punten));
        rec.minpunten = values::Val(waarde(poolsysteem::Punten, 3));
        rec.rekengeld = values::CInt(values::Val(waarde(poolsysteem::Rekengeld)));
        rec.bankrekening = values::padRight(waarde(poolsysteem::Bankrekening), poolsysteem::Tekstlengte);
        rd.puntenregel[r] = values::CInt(values::Val(waarde(poolsysteem::Punten, 5)));
        if (rd.werk.cols() > werkkolom::StartPunten) {
            const double cel = values::Val(rd.werk.textMatrix(r, werkkolom::StartPunten));
            if (cel != rec.startpunten)
                rec.startpunten = cel;
        }
    }
    // The results run's working amounts start from nothing for every organisation.
    for (int r = 1; r <= n; ++r) {
        for (int k = 1; k <= AantalPoules; ++k) {
            // Steps 1 to 5 hold the payout steps just read and must stay; 6 to 12 are set to zero.
            // The loop covers the rows passed over above as well.
            for (int j = 6; j <= AantalBedragen; ++j)
                rd.pooltabel[r].bedragen[k][j] = Currency{};
        }
    }

    if (racenaamBruikbaar() && !bewaren(rd.werk, werkbestand()))
        return {OkUitkomst::OpslaanMislukt, werkbestand(), nietGelezen(rd.werk), meldingen};
    if (g.afstreepsnelheid > 0)
        rd.lossing.setTextMatrix(lossingrij::Afstreepsnelheid, 1,
                                 values::Format(g.afstreepsnelheid, QStringLiteral("00.0000"))
                                     + QStringLiteral(" M/sec"));
    // The cells are brought in line with the globals before two later steps read them: the save of
    // the release table and `coordinatenNaarProgramma()`, which compares these cells with the
    // programme.
    rd.lossing.setTextMatrix(lossingrij::GpsOost, 1, g.losplaatslengte);
    rd.lossing.setTextMatrix(lossingrij::GpsNoord, 1, g.losplaatsbreedte);
    rd.lossing.setTextMatrix(lossingrij::Losdatum, 1, datumtekst(g.losdatum));
    g.rekenmethode = rd.methode;
    rd.lossing.setTextMatrix(lossingrij::SoortLossing, 1, QString::number(rd.methode));
    if (racenaamBruikbaar() && !bewaren(rd.lossing, lossingbestand()))
        return {OkUitkomst::OpslaanMislukt, lossingbestand(), nietGelezen(rd.lossing), meldingen};
    if (!coordinatenNaarProgramma())
        return {OkUitkomst::OpslaanMislukt, programma::bestand(), nietGelezen(shared().flexprog), meldingen};

    // Read back from the cells as they were saved, so the globals match what the file says, with
    // the date cut to whole seconds.
    g.losdatum = leesdatumtekst(rd.lossing.textMatrix(lossingrij::Losdatum, 1));
    g.losdag = g.losdatum.isValid() ? values::weekdayFromFriday(g.losdatum.date()) : 0;
    g.overnachtingen = int(values::CLng(values::Val(rd.lossing.textMatrix(lossingrij::Overnachtingen, 1))));

    // The race's copy of each pool system it runs on, until it holds sheets.
    for (int r = 1; r <= n; ++r) {
        // The copies come after the race tables, so a failure here returns with those tables
        // already saved. A row marked 0 keeps the copy it has.
        if (!kopieBijwerken[size_t(r)])
            continue;
        const QString kopie = wedvluchtpoules::kopiepad(g.wedvluchtnaam, rd.organisatie(r));
        if (!poolsysteem::bewaren(*profielen[r], paths::existingNoCase(kopie)))
            return {OkUitkomst::OpslaanMislukt, kopie, QStringLiteral("het bestand kan niet worden geschreven"),
                    meldingen};
    }
    OkUitkomst uit;
    uit.meldingen = meldingen;
    return uit;
}

} // namespace concour
} // namespace qor
