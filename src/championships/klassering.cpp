/*
 * Turns the race stores into a grid and the grid into text. A table starts with opmaken, which
 * formats an empty grid; verzamelen collects rows from duif, with member data from lid and the
 * entered count from vspoule; opSnelheid ranks them, a second stable sort may regroup them, and
 * vullen writes them out. The line builders and duifnaam then read only grid cells, so the cell
 * texts and the kol order are a contract between the two halves. Removal goes back to duif through
 * the record key kept as row data. The stores are shared, and the functions here change their
 * index and position.
 */
#include "championships/klassering.h"

#include "core/globals.h"
#include "core/kix.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "platform/values.h"
#include "race_setup/outline.h"
#include "results/lijstdocument.h"

#include <QColor>

#include <algorithm>

namespace qor::klassering {

namespace {

// Serves both as the name of the duif index and as the name of the field holding the key, so a
// value read with text(kPkey) can be handed to seek once that index is set.
const QString kPkey = QStringLiteral("Pkey");

// Heading, width and display format of one column. The pointers refer to string literals, which
// live as long as the program.
struct Kolomopmaak {
    const char *kop;
    int breedte;
    const char *formaat;
};
// Indexed by the kol values, so the entries must stay in the order of that enum. An enum value
// added without an entry here would leave a null heading and a zero width at the end of the array.
constexpr Kolomopmaak kKolommen[kol::Kolommen] = {
    {"Nr ", 700, ""},
    {"Naam", 2200, ""},
    {"Plaats", 2200, ""},
    {"Alu-ring", 1500, "@ 00-0000000"},
    {"Afstand", 1200, ""},
    {"Zuivere-tijd", 1800, "ddd, dd-MM HH:mm:ss"},
    {"Snelheid", 1200, ""},
    {"Get.", 750, ""},
    {"NPO-nummer", 1400, ""},
    {"Inkorfdag/tijd", 1800, "ddd, dd-MM HH:mm:ss"},
    {"Verschiltijd", 1000, "#####.##"},
    {"inkorflok", 1000, "######"},
    {"inkorf-antenne", 1200, "@@@@@@@@@@"},
    {"Chipring", 1000, "@@@@@@@@@@"},
    {"volgende pr", 1800, "@@@@@@@@@@@@@@@@@@@@@@@@@@"},
};

// One listed pigeon while the table is built: its cells, its record key,
// its speed and its basketing moment for the sorts.
struct Rij {
    // All cells exist from the start, so code can assign any column by index and a column nobody
    // fills shows as empty text.
    QStringList cel = QStringList(kol::Kolommen, QString());
    QString pkey;
    // The speed as stored, before conversion to the display unit. Sorting uses this number, so
    // neither the chosen unit nor the rounding of the text affects the ranking.
    double snelheid = 0;
    QDateTime ingekorfd;
};

// Sets up headings, widths and formats and leaves a grid of one heading row, dropping earlier
// rows. Redrawing stays off until vullen turns it on again, so each caller has to end its build
// with vullen.
void opmaken(Grid &t)
{
    t.setRedraw(false);
    t.setCols(kol::Kolommen);
    t.setRows(1);
    t.setFixedRows(1);
    t.setFixedCols(0);
    for (int c = 0; c < kol::Kolommen; ++c) {
        t.setTextMatrix(0, c, QString::fromLatin1(kKolommen[c].kop));
        t.setColWidth(c, kKolommen[c].breedte);
        t.setColFormat(c, QString::fromLatin1(kKolommen[c].formaat));
        t.setColAlignment(c, c == kol::Naam || c == kol::Plaats ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                                                 : int(Qt::AlignRight | Qt::AlignVCenter));
        // Makes a column visible again that an earlier laden on the same grid had hidden.
        t.setColHidden(c, false);
    }
    // Has to follow the loop, which gives this column the empty format from the table. The number
    // type goes with printregels, mailregels and publicatieregels, which read the speed back with
    // valueMatrix.
    t.setColFormat(kol::Snelheid, snelheidspatroon());
    t.setColDataType(kol::Snelheid, ColType::Number);
}

// The member's pool sheet for the organisation: the pigeons he entered, or
// -1 when he has none.
double inleg(const QString &org, const QString &lidnr)
{
    RecordStore &poule = shared().vspoule;
    // A closed store gives the same answer as a missing sheet, and verzamelen then skips every
    // pigeon, so the table comes out with its heading only.
    if (!poule.isOpen())
        return -1;
    poule.setIndex(QStringLiteral("Orglid"));
    // The key is the organisation code directly followed by the member number; seek returns 0 on a
    // hit.
    if (poule.seek(org + lidnr) != 0)
        return -1;
    // May be 0: a sheet without entered pigeons is different from no sheet, and verzamelen still
    // puts such a pigeon to its filter.
    return poule.number(QStringLiteral("Inleg"));
}

// An invalid moment, such as an empty date field, becomes empty text instead of being formatted.
QString tijdtekst(const QDateTime &dt, const char *patroon)
{
    return dt.isValid() ? values::Format(dt, QString::fromLatin1(patroon)) : QString();
}

// The cells that come from the pigeon record in hand.
Rij duifrij(const RecordStore &duif)
{
    // Starts a row with what both tables share. The callers' fill functions run afterwards and may
    // overwrite cells, as both do with the ring.
    Rij r;
    r.pkey = duif.text(kPkey);
    r.snelheid = duif.number(QStringLiteral("Snelheid"));
    r.ingekorfd = duif.field(QStringLiteral("Ingekorfd")).toDateTime();
    r.cel[kol::Aluring] = QStringLiteral("R ") + duif.text(QStringLiteral("Jaar")).trimmed() + QLatin1Char(' ')
        + duif.text(QStringLiteral("Alu-ring")).trimmed();
    r.cel[kol::Afstand] = values::Format(duif.number(QStringLiteral("Afstand")), QStringLiteral("#######0"));
    // This layout is read back by celtijd for the printed, mailed and published lines, so the two
    // patterns must change together.
    r.cel[kol::Zuiveretijd] = tijdtekst(duif.field(QStringLiteral("Zuiv-tijd")).toDateTime(), "dd-mm-yyyy hh:nn:ss");
    // Only the cell is converted to the chosen unit; r.snelheid keeps the stored value.
    r.cel[kol::Snelheid] = values::CStr(snelheidineenheid(r.snelheid, globals().Welke_snelheid));
    r.cel[kol::Get] = values::CStr(duif.number(QStringLiteral("Get(1)")));
    r.cel[kol::Inkorftijd] = tijdtekst(r.ingekorfd, "ddd, dd/mm hh:nn:ss");
    // Padded with zeros to four digits, so 7 becomes 0007.
    r.cel[kol::Inkorflok] = values::Format(values::Val(duif.text(QStringLiteral("Ver"))), QStringLiteral("0000"));
    return r;
}

// Name, place and member number when the member store knows the member.
void lidcellen(Rij &r, const QString &lidnr, bool ladiesnaam)
{
    RecordStore &lid = shared().lid;
    if (!lid.isOpen())
        return;
    lid.setIndex(lidveld("NPO-lidnr"));
    if (lid.seek(lidnr) != 0)
        return;
    // With ladiesnaam the name cell already holds the Ladies-L name and must not be replaced by
    // the member's own.
    if (!ladiesnaam)
        r.cel[kol::Naam] = naamopuitslag(lid);
    r.cel[kol::Plaats] = lid.text(QStringLiteral("Woonplaats"));
    r.cel[kol::Npo] = lidnr;
}

// Visits the pigeons from the last record to the first and lists those
// `toelaten` accepts (given the member's entered count).
QList<Rij> verzamelen(const QString &org, const std::function<bool(const RecordStore &, double inleg)> &toelaten,
                      const std::function<void(Rij &, const RecordStore &)> &vullen, const Voortgang &voortgang)
{
    QList<Rij> rijen;
    RecordStore &duif = shared().duif;
    if (!duif.isOpen())
        return rijen;
    duif.setIndex(kPkey);
    // The walk depends on the Pkey index and on the position of duif, so neither callback may move
    // that store. The order of this walk also decides between equal speeds later, because the
    // sorts are stable.
    for (duif.moveLast(); !duif.bof(); duif.movePrevious()) {
        const QString lidnr = duif.text(QStringLiteral("Lid")).trimmed();
        const double n = inleg(org, lidnr);
        // The test for -1 comes first, so toelaten is never called with a count for a member
        // without a sheet.
        if (n < 0 || !toelaten(duif, n))
            continue;
        Rij r = duifrij(duif);
        vullen(r, duif);
        rijen.append(r);
        // An empty std::function throws when called, hence the test. Only accepted pigeons are
        // reported.
        if (voortgang)
            voortgang(int(rijen.size()));
    }
    return rijen;
}

// Fastest first; equal speeds keep the order in which they were listed.
void opSnelheid(QList<Rij> &rijen)
{
    std::stable_sort(rijen.begin(), rijen.end(), [](const Rij &a, const Rij &b) { return a.snelheid > b.snelheid; });
    // Ranks are plain positions without shared places: speeds 22, 22 and 20 get 1, 2 and 3. The
    // number stays with its row when a caller sorts again afterwards.
    for (int i = 0; i < rijen.size(); ++i)
        rijen[i].cel[kol::Nr] = QString::number(i + 1);
}

// Writes row i of the list to grid row i + 1, since row 0 is the heading. With an empty list only
// the heading remains.
void vullen(Grid &t, const QList<Rij> &rijen)
{
    t.setRows(int(rijen.size()) + 1);
    for (int i = 0; i < rijen.size(); ++i) {
        for (int c = 0; c < kol::Kolommen; ++c)
            t.setTextMatrix(i + 1, c, rijen[i].cel[c]);
        // duivenVerwijderen finds the pigeon by this key, so the visible cells can be regrouped or
        // reformatted freely.
        t.setRowData(i + 1, rijen[i].pkey);
    }
    t.setRedraw(true);
}

} // namespace

// Patterns for units 1 and 3; other values share the four-decimal default.
QString snelheidspatroon()
{
    switch (globals().Welke_snelheid) {
    case 1:
        return QStringLiteral("#####.###");
    case 3:
        return QStringLiteral("######.#");
    default:
        return QStringLiteral("###.####");
    }
}

bool laden(Grid &t, const QString &org, const Voortgang &voortgang, QString *fout)
{
    const bool ladies = org == LadiesOrg;
    // Set on each call, so loading another organisation after the Ladies League puts the flag back
    // to 0.
    globals().ladiesvlucht = ladies ? -1 : 0;
    opmaken(t);
    // In the Ladies League this column holds the grouping key, which duifnaam still reads while it
    // is hidden. It has to come after opmaken, which shows all columns.
    t.setColHidden(kol::Volgende, ladies);
    QList<Rij> rijen = verzamelen(
        org,
        [ladies](const RecordStore &duif, double n) {
            // The entered count and the clocked time play no part here, but verzamelen still
            // demands that the member has a sheet for this organisation.
            if (ladies)
                return !duif.text(QStringLiteral("Ladies-L naam")).trimmed().isEmpty();
            // With 10 pigeons entered, number 10 on the member's list counts and number 11 does
            // not; a pigeon without a clocked time is left out too.
            return duif.number(QStringLiteral("Get(1)")) <= n && values::Val(duif.text(QStringLiteral("Const-tijd"))) > 0;
        },
        [ladies](Rij &r, const RecordStore &duif) {
            const QString lidnr = duif.text(QStringLiteral("Lid")).trimmed();
            if (ladies) {
                r.cel[kol::Naam] = duif.text(QStringLiteral("Ladies-L naam")).trimmed();
                r.cel[kol::Aluring] = duifRingkey(duif);
                r.cel[kol::Antenne] = duif.text(QStringLiteral("Alu-ring")).trimmed();
                // Name and member number without a separator. The sort below groups by this text,
                // and duifnaam cuts the name off its front to get the member back.
                r.cel[kol::Volgende] = r.cel[kol::Naam] + lidnr;
            }
            lidcellen(r, lidnr, ladies);
        },
        voortgang);
    // Ranks the whole organisation before any regrouping, so in the Ladies League Nr remains the
    // rank among all listed pigeons, not the place within the group.
    opSnelheid(rijen);
    bool ok = true;
    if (ladies) {
        // By team and member, the speed order kept within each.
        std::stable_sort(rijen.begin(), rijen.end(),
                         [](const Rij &a, const Rij &b) { return a.cel[kol::Volgende] < b.cel[kol::Volgende]; });
        RecordStore &duif = shared().duif;
        // Say ranks 1 and 3 belong to one group and rank 2 to another. After the sort, rank 1 is
        // followed by rank 3 and gets 3; ranks 3 and 2 each close their group and get 0.
        for (int i = int(rijen.size()) - 1; i >= 0; --i) {
            // Team names compare whole: the next pigeon of the same team and member.
            const bool volgt = i + 1 < rijen.size() && rijen[i + 1].cel[kol::Volgende] == rijen[i].cel[kol::Volgende];
            const QString volgende = volgt ? rijen[i + 1].cel[kol::Nr] : QStringLiteral("0");
            rijen[i].cel[kol::Chipring] = QLatin1Char(' ') + volgende;
            if (!duif.isOpen())
                continue;
            duif.setIndex(kPkey);
            // A pigeon whose record is no longer found is passed over and does not count as a
            // failure.
            if (duif.seek(rijen[i].pkey) != 0)
                continue;
            // update runs only when the field was accepted. On failure the pending edit is
            // cancelled and the loop goes on, so one refusal does not keep the other pigeons from
            // being stored; fout keeps the first message.
            if (!duif.setField(VolgendeVeld, volgende) || !duif.update()) {
                if (ok && fout)
                    *fout = duif.lastError();
                ok = false;
                duif.cancelUpdate();
            }
        }
    }
    vullen(t, rijen);
    return ok;
}

void kontroleInkorving(Grid &t, const QString &org, const Voortgang &voortgang)
{
    const bool ladies = org == LadiesOrg;
    opmaken(t);
    QList<Rij> rijen = verzamelen(
        org, [](const RecordStore &duif, double n) { return duif.number(QStringLiteral("Get(1)")) <= n; },
        [ladies](Rij &r, const RecordStore &duif) {
            r.cel[kol::Aluring] = QStringLiteral("R ") + duifRingkey(duif);
            r.cel[kol::Antenne] = duif.text(QStringLiteral("ESA")).trimmed();
            r.cel[kol::Chipring] = duif.text(QStringLiteral("Chipring")).trimmed();
            if (ladies)
                r.cel[kol::Naam] = duif.text(QStringLiteral("Ladies-L naam")).trimmed();
            lidcellen(r, duif.text(QStringLiteral("Lid")).trimmed(), ladies);
        },
        voortgang);
    // Nr is the speed rank. The sort by member that follows moves the rows but leaves those
    // numbers, so the column need not run upwards.
    opSnelheid(rijen);
    // By member, then by the moment of basketing (the real moment, not the
    // text of the column, which begins with the day's name).
    std::stable_sort(rijen.begin(), rijen.end(), [](const Rij &a, const Rij &b) {
        // Member numbers compare as text. Pigeons of unknown members share the empty text and so
        // come first, together.
        if (a.cel[kol::Npo] != b.cel[kol::Npo])
            return a.cel[kol::Npo] < b.cel[kol::Npo];
        return a.ingekorfd < b.ingekorfd;
    });
    // Must precede the loop below, which writes directly into the grid; filling afterwards would
    // blank the differences again.
    vullen(t, rijen);
    for (int i = 1; i < rijen.size(); ++i) {
        const Rij &vorige = rijen[i - 1], &deze = rijen[i];
        // A difference needs a known member, the same member in the row above and two valid
        // moments. The first row of each member therefore stays empty.
        if (deze.cel[kol::Npo].isEmpty() || vorige.cel[kol::Npo] != deze.cel[kol::Npo] || !vorige.ingekorfd.isValid()
            || !deze.ingekorfd.isValid())
            continue;
        const qint64 verschil = vorige.ingekorfd.secsTo(deze.ingekorfd);
        t.setTextMatrix(i + 1, kol::Verschil, values::padLeftWhole(QString::number(verschil), 7) + QStringLiteral(" sec"));
        // Basketings at 10:00:00 and 10:00:04 differ by 4 seconds and turn red; 5 up to and
        // including 300 keep the normal colour, and 301 turns yellow.
        if (std::abs(verschil) < 5)
            t.setCellBackColor(i + 1, kol::Verschil, QColor(255, 0, 0));
        else if (verschil > 300)
            t.setCellBackColor(i + 1, kol::Verschil, QColor(255, 255, 0));
    }
}

QString koptekst(const QString &organisatie, const QString &wedvluchtnaam, const QDateTime &losdatum)
{
    return organisatie.trimmed() + QStringLiteral(", wedvlucht: ") + wedvluchtnaam + QStringLiteral(", gelost: ")
        + values::Format(losdatum, QStringLiteral("ddd dd/MMM/yyyy HH:mm uur"));
}

namespace {

// Reads the clear-time cell back as duifrij wrote it. Text that does not fit the pattern gives an
// invalid moment, which tijdtekst turns into empty text.
QDateTime celtijd(const QString &tekst)
{
    return QDateTime::fromString(tekst.trimmed(), QStringLiteral("dd-MM-yyyy HH:mm:ss"));
}

// The row of hyphens takes its length from the column heading, so it follows when a heading is
// changed. The last, empty line separates the heading from the rows.
QStringList kopregels(const QString &kop, const QString &kolommen)
{
    return {kop, kolommen, QString(kolommen.size(), QLatin1Char('-')), QString()};
}

} // namespace

QStringList printregels(const Grid &t, int n, const QString &kop)
{
    using lijsten::links;
    using lijsten::rechts;
    QStringList regels = kopregels(kop, QStringLiteral("   No  Naam                   Plaats                 Alu-ring"
                                                       "      Afstand  Zuivere-tijd    Snelheid Get."));
    // Row 0 is the heading, so a grid of 12 rows has 11 pigeons and a request for 50 is cut to 11.
    // With n at 0 or below only the heading lines come out.
    n = std::min(n, t.rows() - 1);
    // Since + binds tighter than <<, each row is appended as one string. The widths belong to the
    // column heading above and must be changed with it.
    for (int r = 1; r <= n; ++r)
        regels << rechts(t.textMatrix(r, kol::Nr), 5) + QStringLiteral("  ")
                + links(t.textMatrix(r, kol::Naam).trimmed(), 23) + links(t.textMatrix(r, kol::Plaats).trimmed(), 23)
                + rechts(t.textMatrix(r, kol::Aluring).trimmed(), 10) + rechts(t.textMatrix(r, kol::Afstand).trimmed(), 10)
                + tijdtekst(celtijd(t.textMatrix(r, kol::Zuiveretijd)), "   ddd hh:nn:ss")
                + lijsten::getal(t.valueMatrix(r, kol::Snelheid), QStringLiteral("########.000"), 12)
                + rechts(t.textMatrix(r, kol::Get).trimmed(), 5);
    return regels;
}

QStringList mailregels(const Grid &t, int n, const QString &kop)
{
    using lijsten::links;
    using lijsten::rechts;
    QStringList regels = kopregels(kop, QStringLiteral("   No  Naam                   Plaats                   Alu-ring"
                                                       "   Afstand        Zuivere-tijd   Snelheid  NPO-lidnummer"));
    n = std::min(n, t.rows() - 1);
    // Much like printregels, but with the date in the clear time, four decimals in the speed and
    // the member number at the end.
    for (int r = 1; r <= n; ++r) {
        regels << rechts(t.textMatrix(r, kol::Nr), 5) + QStringLiteral("  ")
                + links(t.textMatrix(r, kol::Naam).trimmed(), 23) + links(t.textMatrix(r, kol::Plaats).trimmed(), 23)
                + rechts(t.textMatrix(r, kol::Aluring).trimmed(), 10) + rechts(t.textMatrix(r, kol::Afstand).trimmed(), 10)
                + tijdtekst(celtijd(t.textMatrix(r, kol::Zuiveretijd)), "   ddd dd.mm hh.nn.ss")
                + values::Format(t.valueMatrix(r, kol::Snelheid), QStringLiteral("    #####0.0000"))
                + values::Format(t.valueMatrix(r, kol::Npo), QStringLiteral("     ##00000000"));
        // An empty line after rows 10, 20 and so on divides the list into blocks of ten.
        if (r % 10 == 0)
            regels << QString();
    }
    return regels;
}

QStringList publicatieregels(const Grid &t, const Grid *deelnemers, const QString &wedvluchtnaam,
                             const QDateTime &losdatum)
{
    using values::padLeftWhole;
    QStringList regels = {
        QStringLiteral("wedvlucht: ") + wedvluchtnaam + QStringLiteral(", gelost: ")
            + tijdtekst(losdatum, "ddd dd/mmm/yyyy hh:nn") + QStringLiteral(" uur"),
        QString(),
        QStringLiteral("  No Naam                 Alu-ring Afstand Zuivere-tijd Snelheid Get Mee"),
        QString(72, QLatin1Char('-')),
    };
    for (int r = 1; r < t.rows(); ++r) {
        const double snelheid = t.valueMatrix(r, kol::Snelheid);
        // Written as a negation so that a value that is not a number would be passed over too.
        // Skipped rows leave gaps in the printed numbers, because Nr comes from the grid.
        if (!(snelheid > 0))
            continue;
        const QString lidnr = t.textMatrix(r, kol::Npo).trimmed();
        qint64 mee = 0;
        // Without a participants' grid the loop does not start and the count stays 0, as it does
        // for a member who is not in it.
        for (int d = 1; deelnemers && d < deelnemers->rows(); ++d) {
            if (deelnemers->textMatrix(d, 1).trimmed() == lidnr) {
                mee = values::ValInt(deelnemers->textMatrix(d, 6));
                break;
            }
        }
        // The ring cell of laden reads like "R 24 1234567"; dropping the first character and
        // trimming leaves "24 1234567".
        regels << padLeftWhole(t.textMatrix(r, kol::Nr).trimmed(), 4) + QLatin1Char(' ')
                      + values::padRightWhole(t.textMatrix(r, kol::Naam).trimmed().left(20), 20)
                      + padLeftWhole(t.textMatrix(r, kol::Aluring).trimmed().mid(1).trimmed(), 9)
                      + padLeftWhole(t.textMatrix(r, kol::Afstand).trimmed(), 8)
                      + tijdtekst(celtijd(t.textMatrix(r, kol::Zuiveretijd)), "  ddd hh:nn:ss")
                      + padLeftWhole(values::Format(snelheid, QStringLiteral("######.00")), 9)
                      + padLeftWhole(t.textMatrix(r, kol::Get).trimmed(), 4) + padLeftWhole(QString::number(mee), 4);
    }
    regels << QString() << QStringLiteral("Aan deze klassering kunnen geen rechten worden ontleend");
    return regels;
}

QString duifnaam(const Grid &t, int rij)
{
    const QString ring = t.textMatrix(rij, kol::Aluring).trimmed();
    const QString lid = t.textMatrix(rij, kol::Volgende).trimmed();
    // Only laden for the Ladies League fills this cell, so its content tells which kind of table
    // the row belongs to.
    if (!lid.isEmpty()) {
        // The Ladies League table: its key is the name followed by the member.
        const QString naam = t.textMatrix(rij, kol::Naam).trimmed();
        // With the name "Anna" and the key "Anna12345678", mid(4) leaves 12345678, giving "ring
        // (Anna, lid 12345678)".
        return ring + QStringLiteral(" (") + naam + QStringLiteral(", lid ") + lid.mid(naam.size()).trimmed()
               + QLatin1Char(')');
    }
    const QString npo = t.textMatrix(rij, kol::Npo).trimmed();
    return ring + (npo.isEmpty() ? QString() : QStringLiteral(" (lid ") + npo + QLatin1Char(')'));
}

int duivenVerwijderen(Grid &t, RecordStore &duif, QList<int> rijen, bool ladies, QStringList *weg, QString *fout)
{
    // From the bottom up, because removing a row shifts those below it and would make the higher
    // row numbers wrong. For the same reason a row number should be passed only once.
    std::sort(rijen.begin(), rijen.end(), std::greater<int>());
    int aantal = 0;
    if (!duif.isOpen())
        return 0;
    duif.setIndex(kPkey);
    QStringList namen;
    for (int r : rijen) {
        if (r < 1 || r >= t.rows())
            continue;
        const QString pkey = t.rowData(r).toString();
        // A row without a key, or whose pigeon is gone from the store, is skipped and not counted.
        if (pkey.isEmpty() || duif.seek(pkey) != 0)
            continue;
        // Taken before the removal, since the name is read from cells that vanish with the row.
        const QString naam = duifnaam(t, r);
        bool gelukt = false;
        if (ladies) {
            // laden trims the name, so twenty blanks count as no name and the pigeon drops out of
            // the next Ladies League table. The chain stops at the first refusal, so update never
            // stores a partly filled edit.
            gelukt = duif.setField(QStringLiteral("Ladies-L naam"), QString(20, QLatin1Char(' ')))
                     && duif.setField(QStringLiteral("Get(LL)"), 0) && duif.setField(VolgendeVeld, QStringLiteral("0"))
                     && duif.update();
            if (!gelukt)
                duif.cancelUpdate();
        } else {
            gelukt = duif.deleteRecord();
        }
        if (!gelukt) {
            if (fout)
                *fout = duif.lastError();
            // The first refusal ends the work. Pigeons already removed stay removed and are still
            // counted and named.
            break;
        }
        // Only after the store has agreed, so the grid never loses a row whose pigeon is still
        // listed in the store.
        t.removeItem(r);
        // The rows are handled from high to low; putting each name in front restores the order of
        // the table.
        namen.prepend(naam);
        ++aantal;
    }
    if (weg)
        *weg = namen;
    return aantal;
}

} // namespace qor::klassering
