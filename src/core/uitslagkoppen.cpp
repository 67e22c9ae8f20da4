/*
 * Lays out three grids and then fills two of them in one filtered pass over the pool sheets.
 * uitslagkoppen lays out all the grids first, so that they have their headings whichever way it
 * returns after that. The pass relies on the index of vspoule: sheets of one station must follow
 * each other, because a station's total is built up until the station changes. The member rows
 * come from lid, looked up once per sheet. Layout and meldpostkolom read the same column table, so
 * a key and its column number cannot drift apart.
 */
#include "core/uitslagkoppen.h"

#include "core/kix.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "platform/grid.h"

#include <array>

namespace qor {

namespace {

constexpr int kRechts = int(Qt::AlignRight | Qt::AlignVCenter);
constexpr int kLinks = int(Qt::AlignLeft | Qt::AlignVCenter);
constexpr int kMidden = int(Qt::AlignHCenter | Qt::AlignVCenter);

// kop0 and kop1 are the texts of the two heading rows; sleutel is what meldpostkolom searches for
// and may differ from the heading.
struct Meldpostkolom {
    const char *kop0;
    const char *kop1;   // nullptr: the speed unit
    int breedte;
    int uitlijning;
    const char *sleutel;
};

// The place in this array is the column number in the grid. Inserting or moving a row shifts every
// column after it, and the numbers in the enum below must then move along.
const std::array<Meldpostkolom, 16> kMeldpost{{
    {" Klas-", "sering", 600, kRechts, "klassering"},
    {"NPO-", "lidnummer", 1000, kRechts, "npo-lidnummer"},
    {"", "Naam", 2000, kLinks, "Naam"},
    {"Afstand", "meters", 1200, kRechts, "afstand"},
    {"Constatage", "dag / tijd", 2000, kRechts, "constatage"},
    {"", "JJ-aluring", 1200, kRechts, "Aluring"},
    {"Tweede", "gummiband", 1100, kRechts, "Gummiband"},
    {"Vleugel", "merk", 750, kRechts, "vleugelmerk"},
    {"Snelheid", nullptr, 1500, kRechts, "Snelheid"},
    {"", "Woonplaats", 1700, kLinks, "woonplaats"},
    {"", "Meldtijd", 2000, kLinks, "Meldtijd"},
    {"", "M/V", 500, kLinks, "M/V"},
    {"Inkorf", "Lokaal", 900, kLinks, "lokaal"},
    {"", "Geturfd", 700, kMidden, "turven"},
    {"", "Mee", 700, kRechts, "Mee"},
    {"", "Get.", 700, kRechts, "Gett"},
}};

// Positions in kMeldpost counted from 0: "Meldtijd" is entry 10 and "turven" entry 13.
enum { KolMeldtijd = 10, KolGeturfd = 13 };

void meldpostInrichten(Grid &g, int welkeSnelheid)
{
    g.setCols(int(kMeldpost.size()));
    g.setRows(2);
    g.setFixedRows(2);
    for (int c = 0; c < g.cols(); ++c) {
        const Meldpostkolom &k = kMeldpost[size_t(c)];
        g.setTextMatrix(0, c, QString::fromLatin1(k.kop0));
        // A null kop1 marks the one heading that depends on the speed unit; passing it to
        // fromLatin1 would leave that heading empty.
        g.setTextMatrix(1, c, k.kop1 ? QString::fromLatin1(k.kop1) : meldpostsnelheidskop(welkeSnelheid));
        g.setColWidth(c, k.breedte);
        g.setColAlignment(c, k.uitlijning);
    }
    g.setColDataType(KolMeldtijd, ColType::Date);
    g.setColDataType(KolGeturfd, ColType::Boolean);
}

void ledenInrichten(Grid &g)
{
    struct Kolom {
        const char *kop;
        int breedte;
        int uitlijning;
    };
    // The column numbers are used as plain numbers in uitslagkoppen (1 for the member number, 2
    // for the name, 3 to 6, 9 and 10 for the other fields), so the order here and the numbers
    // there belong together.
    const std::array<Kolom, 11> kolommen{{{"", -1, kLinks},
                                          {"Lidnr", 1000, kRechts},
                                          {"Naam", 1800, kLinks},
                                          {"Adres", 1800, kLinks},
                                          {"Postcode", 1000, kLinks},
                                          {"Woonplaats", 1800, kLinks},
                                          // the field's 16 characters whole
                                          {"Telefoon", 1800, kLinks},
                                          {"", 900, kLinks},
                                          {"", 900, kLinks},
                                          {"GPS-Noord", 1200, kLinks},
                                          {"GPS-Oost", 1200, kLinks}}};
    g.setCols(int(kolommen.size()));
    g.setRows(1);
    g.setFixedRows(1);
    for (int c = 0; c < g.cols(); ++c) {
        g.setTextMatrix(0, c, QString::fromLatin1(kolommen[size_t(c)].kop));
        // The width -1 of column 0 means that no width is set; that column is hidden below anyway.
        if (kolommen[size_t(c)].breedte > 0)
            g.setColWidth(c, kolommen[size_t(c)].breedte);
        g.setColAlignment(c, kolommen[size_t(c)].uitlijning);
    }
    for (int c : {0, 7, 8})
        g.setColHidden(c, true);
}

void gezetInrichten(Grid &g)
{
    // Only the first two columns are filled by uitslagkoppen; "Gemeld" and "%" get a heading here
    // and nothing more.
    const std::array<const char *, 4> koppen{"Lokaal", "Gezet", "Gemeld", "%"};
    const std::array<int, 4> breedte{750, 750, 750, 300};
    g.setCols(4);
    g.setRows(1);
    g.setFixedRows(1);
    for (int c = 0; c < 4; ++c) {
        g.setTextMatrix(0, c, QString::fromLatin1(koppen[size_t(c)]));
        g.setColWidth(c, breedte[size_t(c)]);
        g.setColAlignment(c, kRechts);
    }
}

} // namespace

// Searches by key, not by heading: "TURVEN" gives 13, while the heading text "Geturfd" gives -1.
int meldpostkolom(const QString &sleutel)
{
    for (size_t c = 0; c < kMeldpost.size(); ++c)
        if (sleutel.compare(QString::fromLatin1(kMeldpost[c].sleutel), Qt::CaseInsensitive) == 0)
            return int(c);
    return -1;
}

QString meldpostsnelheidskop(int welkeSnelheid)
{
    switch (welkeSnelheid) {
    case 1:
        return QStringLiteral("M/min");
    case 3:
        return QStringLiteral("MM/sec");
    // Takes in 2 and also every value outside the known units, such as 0.
    default:
        return QStringLiteral("M/sec");
    }
}

void uitslagkoppen(Meldposttabellen t, const QString &org, RecordStore &vspoule, RecordStore &lid, int welkeSnelheid)
{
    // The heading is itself one row, so more than one row means that stations were added. After a
    // pass that found no sheets the count is still 1, and a next call does the whole work again.
    if (t.gezet.rows() > 1)
        return;
    meldpostInrichten(t.meldpost, welkeSnelheid);
    ledenInrichten(t.leden);
    gezetInrichten(t.gezet);
    if (!vspoule.isOpen() || org.isEmpty())
        return;

    // Sheets in the order organisation + station + member, so that the
    // sheets of one station come together.
    vspoule.setIndex(pouleveld("reserve"));
    // The bounds are the organisation code followed by twelve zeros and by twelve nines: for "123"
    // they run from "123000000000000" to "123999999999999". When the filter is refused the
    // function stops, since a walk without it would count the sheets of other organisations too.
    const QString veld = QStringLiteral("field(\"orgLok\")");
    if (!vspoule.setFilter(veld + QStringLiteral(">=\"") + org + QString(12, QLatin1Char('0')) + QStringLiteral("\" and ")
                           + veld + QStringLiteral("<=\"") + org + QString(12, QLatin1Char('9')) + QStringLiteral("\"")))
        return;
    // The seek on member number below needs this index. With a closed member store the station
    // totals are still made, only the member rows stay away.
    if (lid.isOpen())
        lid.setIndex(lidveld("NPO-lidnr"));
    vspoule.findFirst();
    while (!vspoule.eof()) {
        const QString station = vspoule.text(QStringLiteral("LOKAAL"));
        qint64 totaal = 0;
        // This inner loop is what moves the outer one on. It runs at least once, as station was
        // read from the same record, and it tests eof first because the last station ends with the
        // store. Sheets of stations 01, 01 and 02 with 5, 3 and 4 give the rows 01 with 8 and 02
        // with 4.
        while (!vspoule.eof() && vspoule.text(QStringLiteral("LOKAAL")) == station) {
            totaal += vspoule.field(pouleveld("Inleg")).toLongLong();
            const QString lidnr = vspoule.field(pouleveld("Lid")).toString();
            // The seek also places lid on the member whose fields are read below, so it must come
            // before them. The row search keeps a member with several sheets, also at different
            // stations, to one row.
            if (lid.isOpen() && lid.seek(lidnr) == 0 && t.leden.findRow(lidnr, 1) < 0) {
                // The old row count is the index of the row that is added.
                const int r = t.leden.rows();
                t.leden.setRows(r + 1);
                t.leden.setTextMatrix(r, 1, lidnr);
                t.leden.setTextMatrix(r, 2, naamopuitslag(lid));
                const std::array<std::pair<int, const char *>, 6> velden{{{3, "Adres"},
                                                                          {4, "Postcode"},
                                                                          {5, "Woonplaats"},
                                                                          {6, "Telefoon"},
                                                                          {9, "GPS-Noord"},
                                                                          {10, "GPS-Oost"}}};
                for (const auto &[kolom, naam] : velden)
                    t.leden.setTextMatrix(r, kolom, lid.text(QString::fromLatin1(naam)));
            }
            vspoule.findNext();
        }
        // Here the cursor already stands on the next station or at the end, so the row is written
        // from station and totaal and not from the record.
        const int r = t.gezet.rows();
        t.gezet.setRows(r + 1);
        t.gezet.setTextMatrix(r, 0, station);
        t.gezet.setTextMatrix(r, 1, QString::number(totaal));
    }
    // Takes the organisation filter off again, so that the next user of this store is not limited
    // to it; the index chosen above stays in force.
    vspoule.setFilter(QString());
}

} // namespace qor
