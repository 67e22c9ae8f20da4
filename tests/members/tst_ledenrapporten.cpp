// The reports of the member print desk as text: member, fee and e-mail lists,
// the member count, group lists, labels, distance booklets and lists, and the
// age structure, over small member stores.

#include "core/shared.h"
#include "members/afstanden.h"
#include "members/groepslijsten.h"
#include "members/koppelingen.h"
#include "members/labels.h"
#include "members/leeftijdsopbouw.h"
#include "members/ledenlijsten.h"
#include "members/ledentabel.h"
#include "members/ledentellen.h"
#include "platform/grid.h"
#include "support_members.h"

#include <QTest>

using namespace qor;
using namespace qor::members;

namespace {

// Runs the member reports over a handful of members and compares the text, positions and counts
// with values worked out by hand. Most tests store members with addLid, copy them into a grid with
// tabelVullen and pass that grid to a report; the club labels and the distance booklets get no
// grid and work from the stores. The order matters: members first, then the grid, then the report.
// This fixed moment stands in for the clock, so print dates and the limit between junior and
// senior come out the same on any day.
const QDateTime kNu(QDate(2026, 5, 4), QTime(10, 11, 12));

// Birth dates are stored as a date with a time, here midnight.
QDateTime geboren(int j, int m, int d)
{
    return QDateTime(QDate(j, m, d), QTime(0, 0));
}

// The member table as the member window fills it from the store.
void tabelVullen(Grid &leden)
{
    // Call this after the last addLid of a test: the grid is filled from what the store holds at
    // that moment.
    qortest::fixture(ledentabelVullen(leden, shared().lid), QStringLiteral("ledentabelVullen"));
}

// Adds one club to a grid that may still be empty. Number and name vary; the place, bank number
// and premises are the same for each club, and the page heading is checked against them.
void clubRij(Grid &clubs, const QString &nr, const QString &naam)
{
    // Only the first call finds too few columns. It makes the heading row, so the first club lands
    // in row 1.
    if (clubs.cols() < 17) {
        clubs.setRows(1);
        clubs.setCols(17);
    }
    // The row count before growing is the index of the new row.
    const int r = clubs.rows();
    clubs.setRows(r + 1);
    clubs.setTextMatrix(r, 1, nr);
    clubs.setTextMatrix(r, 2, naam);
    clubs.setTextMatrix(r, 3, "ASSEN");
    clubs.setTextMatrix(r, 4, "NL01BANK");
    clubs.setTextMatrix(r, 5, "DE DUIF");
}

// The line of a page that starts with `begin`; empty when none.
QString regelMet(const QStringList &regels, const QString &begin)
{
    // The first match wins. A member printed twice, as under KOMBINATIES, is therefore found in
    // the main list.
    for (const QString &r : regels)
        if (r.startsWith(begin))
            return r;
    // Tests use the empty result to show that a member is not on a page.
    return {};
}

} // namespace

// The members live in the shared stores, so each test function and each data row starts with new
// ones; a test never has to remove what it added.
class TestLedenrapporten : public QObject {
    Q_OBJECT
private:
    // Owned by hand: made in init and deleted in cleanup.
    qortest::ProgramFolder *m_folder = nullptr;

private slots:
    void init()
    {
        m_folder = new qortest::ProgramFolder;
        qortest::openStores(*m_folder);
        // Starts without a distance function; the test that needs one sets its own.
        members::koppelingen().afstanden = {};
    }
    void cleanup()
    {
        // The function set by the distances test holds a reference to a list local to that test,
        // so it must not stay behind for a later one.
        members::koppelingen().afstanden = {};
        // The stores are let go before the folder under them is deleted.
        resetShared();
        delete m_folder;
    }

    // The member list: line layout, role code, coordinates, the
    // combinations section and the counts; officers in the heading.
    void memberList()
    {
        qortest::addLid({{NPOlidnr, "25630001"}, {Naam, "JANSEN"}, {Adres, "DORPSSTRAAT 1"}, {Postcode, "9401AB"},
                         {Woonplaats, "ASSEN"}, {Telefoon, "0592-1"}, {GPSNoord, "525959,5"}, {GPSOost, "063012.34"},
                         {GebDatum, geboren(1960, 3, 4)}, {Zone, "2"}, {Je, 1}, {Vo, 1}, {NPOvernr, "2563"},
                         {Kombinatie, "12"}});
        // NaamOpUitslag differs from Naam here, and the list must print the former.
        qortest::addLid({{NPOlidnr, "25630002"}, {Naam, "PIETERS"}, {NaamOpUitslag, "P. PIETERS"},
                         {GPSNoord, "0"}, {Kombinatie, "12"}, {Se, 1}, {NPOvernr, "2563"}});
        qortest::addLid({{NPOlidnr, "25639001"}, {Naam, "COMB JANSEN-PIETERS"}, {GPSNoord, "525900"},
                         {NPOvernr, "2563"}});
        // A member of another club, who may not appear in the list or the counts of 2563.
        qortest::addLid({{NPOlidnr, "10100001"}, {Naam, "ANDER"}, {NPOvernr, "1010"}});
        Grid leden;
        tabelVullen(leden);
        leden.setCellChecked(leden.findRow("25630001", NPOlidnr), Vo, CellCheck::Checked);
        Grid clubs;
        clubRij(clubs, "1010", "DE ZWALUW");
        clubRij(clubs, "2563", "DE SNELLE");
        clubRij(clubs, "3000", "ZONDER LEDEN");

        const Paginas een = ledenlijst(leden, clubs, "2563", kNu);
        QCOMPARE(een.size(), 1);
        const QStringList p = een.first();
        QCOMPARE(p[0], QStringLiteral("2563: DE SNELLE,  ASSEN"));
        QVERIFY(p[1].startsWith("(Ver. lokaal: DE DUIF, | "));
        QVERIFY(p[1].endsWith(" | Bank/Giro: NL01BANK)"));
        QCOMPARE(p[2], QString());
        QVERIFY(regelMet(p, "    Voorzitter: ").startsWith("    Voorzitter: JANSEN              DORPSSTRAAT 1"));
        QVERIFY(regelMet(p, "    Secretaris: ").startsWith("    Secretaris: P. PIETERS"));
        // No member is marked for this post, so the label stands with nothing behind it.
        QCOMPARE(regelMet(p, "Penningmeester"), QStringLiteral("Penningmeester: "));
        // A chairman who is also a junior shows VO; the coordinate with a
        // decimal comma is read with a point; GPS "0" shows blanks.
        const QString jansen = regelMet(p, "25630001");
        // Coordinates are printed with one decimal: 063012.34 becomes 063012.3. The name takes 20
        // places and the address 22, so the fields line up under each other.
        QCOMPARE(jansen, QStringLiteral("25630001 VO JANSEN              DORPSSTRAAT 1         9401AB  ASSEN                  0592-1           525959.5   063012.3  04-03-1960  2"));
        const QString pieters = regelMet(p, "25630002");
        // The role takes three places after the eight digits of the number and a blank.
        QCOMPARE(pieters.mid(9, 3), QStringLiteral("SE "));
        QVERIFY(pieters.contains("P. PIETERS"));
        QCOMPARE(pieters.mid(101, 32), QString(32, ' '));  // no coordinates, empty birth date
        // Members of combination 12 are listed again under KOMBINATIES; the
        // combination itself is no member but is a playing loft.
        const int titel = p.indexOf("***********  KOMBINATIES  **********");
        // indexOf gives -1 when the title is missing, and the lines below would then be read from
        // the wrong place.
        QVERIFY(titel > 0);
        QCOMPARE(p[titel + 1], jansen);
        QCOMPARE(p[titel + 2], pieters);
        // The club has three records, two members and one combination, and comes to two lofts: the
        // loft count is not simply the number of records.
        QCOMPARE(p[titel + 4], QStringLiteral("***********  AANTAL LEDEN:     2    **********       ***********  "
                                              "SPELENDE HOKKEN:  2    *****"));
        QCOMPARE(p.last(), QStringLiteral("PRINTDATUM/TIJD: 04-mei-2026 10:11:12 uur"));

        // "9999": a list per club of the club table; a club without members
        // gets no heading but its closing lines.
        const Paginas alle = ledenlijst(leden, clubs, "9999", kNu);
        // Three clubs in the table give three lists, in the order of that table, the one without
        // members included.
        QCOMPARE(alle.size(), 3);
        QVERIFY(alle[0][0].startsWith("1010: DE ZWALUW"));
        QVERIFY(alle[1][0].startsWith("2563: DE SNELLE"));
        QCOMPARE(alle[2].first(), QString());
        QVERIFY(alle[2].contains("***********  KOMBINATIES  **********"));
        QVERIFY(alle[2][3].contains("AANTAL LEDEN:     0 "));
        // A club that the club table lacks gives no list.
        QCOMPARE(ledenlijst(leden, clubs, "4444", kNu), Paginas{QStringList()});
    }

    // 61 members: the heading again before the 61st, an empty line after
    // every tenth.
    void memberListPages()
    {
        // The numbers are padded to four digits, 25630001 to 25630061, so that searching for one
        // member cannot hit another.
        for (int i = 1; i <= 61; ++i)
            qortest::addLid({{NPOlidnr, QStringLiteral("2563%1").arg(i, 4, 10, QLatin1Char('0'))},
                             {Naam, QStringLiteral("LID %1").arg(i)}, {NPOvernr, "2563"}});
        Grid leden;
        tabelVullen(leden);
        Grid clubs;
        clubRij(clubs, "2563", "DE SNELLE");
        const Paginas p = ledenlijst(leden, clubs, "2563", kNu);
        QCOMPARE(p.size(), 2);
        QVERIFY(!regelMet(p[0], "25630060").isEmpty());
        QVERIFY(regelMet(p[0], "25630061").isEmpty());
        QCOMPARE(p[1][0], QStringLiteral("2563: DE SNELLE,  ASSEN"));
        // The officers belong to the heading and return on the second page.
        QVERIFY(p[1].contains("    Voorzitter: "));
        QVERIFY(!regelMet(p[1], "25630061").isEmpty());
        // The line after the tenth member is empty and the eleventh follows it directly.
        const int tiende = p[0].indexOf(regelMet(p[0], "25630010"));
        QCOMPARE(p[0][tiende + 1], QString());
        QVERIFY(p[0][tiende + 2].startsWith("25630011"));
    }

    // The rows vary the member number, combination, birth date and combination fee for seniors.
    // The other fees stay fixed: senior 25, junior 10 and combination junior 5.
    void feeList_data()
    {
        QTest::addColumn<QString>("lidnr");
        QTest::addColumn<QString>("kombinatie");
        QTest::addColumn<QDateTime>("gebdatum");
        QTest::addColumn<double>("combSenior");
        QTest::addColumn<QString>("soort");
        QTest::addColumn<QString>("bedrag");
        // Both are 18 on the print date of 4 May 2026, but only the first was already 18 on 1
        // January. The age at the start of the year decides, so one day of difference changes the
        // fee.
        const QDateTime senior = geboren(2008, 1, 1), junior = geboren(2008, 1, 2);
        QTest::newRow("senior born 1 Jan 2008") << "25630001" << "" << senior << 20.0 << "Senior" << "25.00";
        QTest::newRow("junior born 2 Jan 2008") << "25630001" << "" << junior << 20.0 << "Junior" << "10.00";
        QTest::newRow("combination senior") << "25630001" << "7" << senior << 20.0 << "Komb Sen." << "20.00";
        QTest::newRow("combination junior") << "25630001" << "7" << junior << 20.0 << "Komb Jun." << "5.00";
        // A combination fee of zero means that there is none: the member pays the plain 25 and is
        // listed as an ordinary senior.
        QTest::newRow("no combination fee: plain fee") << "25630001" << "7" << senior << 0.0 << "Senior" << "25.00";
        // The combination itself pays nothing; its members pay.
        QTest::newRow("combination record") << "25639001" << "" << senior << 20.0 << "Komb." << "0.00";
    }
    void feeList()
    {
        QFETCH(QString, lidnr);
        QFETCH(QString, kombinatie);
        QFETCH(QDateTime, gebdatum);
        QFETCH(double, combSenior);
        QFETCH(QString, soort);
        QFETCH(QString, bedrag);
        qortest::addLid({{NPOlidnr, lidnr}, {Naam, "JANSEN"}, {Kombinatie, kombinatie}, {GebDatum, gebdatum},
                         {NPOvernr, "2563"}});
        Grid leden;
        tabelVullen(leden);
        Vereniging club;
        club.nummer = "2563";
        // The fees go in the order senior, junior, combination senior, combination junior.
        const Paginas p = contributielijst(leden, club, {25, 10, combSenior, 5}, kNu);
        const QString regel = regelMet(p.first(), lidnr);
        // The widths of the nine fields add up to 130. The first seven take 107 places, so the
        // kind starts at 107 and the amount fills the last 12.
        QCOMPARE(regel.size(), 9 + 20 + 22 + 8 + 23 + 15 + 10 + 11 + 12);
        QCOMPARE(regel.mid(107, 11).trimmed(), soort);
        QCOMPARE(regel.right(12), bedrag.rightJustified(12));
        const QString totaal = regelMet(p.first(), "Aantal leden: ");
        // With one record the total must equal the amount on its line.
        QVERIFY(totaal.endsWith("TOTAAL CONTRIBUTIE: " + bedrag.rightJustified(12)));
        QVERIFY(totaal.startsWith(isCombinatie(lidnr) ? "Aantal leden: 0, aantal combinaties: 1"
                                                      : "Aantal leden: 1, aantal combinaties: 0"));
    }

    // The e-mail list's three choices and a cancelled choice.
    void emailList()
    {
        // Fourteen members, of whom the first twelve have an address, so leaving out the other two
        // can be seen.
        for (int i = 1; i <= 14; ++i)
            qortest::addLid({{NPOlidnr, QStringLiteral("2563%1").arg(i, 4, 10, QLatin1Char('0'))},
                             {Naam, QStringLiteral("LID %1").arg(i)}, {NPOvernr, "2563"},
                             {Email, i <= 12 ? QStringLiteral("lid%1@example.org").arg(i) : QString()}});
        Grid leden;
        tabelVullen(leden);
        Vereniging club;
        club.nummer = "2563";
        club.naam = "DE SNELLE";

        // Choice 1 lists members with and without an address and gives no lines for a file.
        const Emaillijst alle = emaillijst(leden, club, 1, kNu);
        QVERIFY(alle.bestand.isEmpty());
        // The club has no place here, but its comma and blanks stay in the heading.
        QCOMPARE(alle.paginas.first()[0], QStringLiteral("2563: DE SNELLE,  , E-mailadressen"));
        QVERIFY(alle.paginas.first()[2].startsWith("    Voorzitter: "));  // no empty line under the premises
        QVERIFY(!regelMet(alle.paginas.first(), "25630014").isEmpty());

        // Choice 2 keeps the members with an address and gives their lines for a file as well.
        const Emaillijst met = emaillijst(leden, club, 2, kNu);
        QCOMPARE(met.bestand.size(), 12);
        QVERIFY(met.bestand.first().endsWith(QStringLiteral("lid1@example.org").leftJustified(35)));
        QVERIFY(regelMet(met.paginas.first(), "25630013").isEmpty());
        const int tiende = met.paginas.first().indexOf(met.bestand[9]);
        // The empty line after ten members is only on the page; the twelve file lines have none
        // between them.
        QCOMPARE(met.paginas.first()[tiende + 1], QString());
        QCOMPARE(met.paginas.first().last(), QStringLiteral("PRINTDATUM/TIJD: 04-mei-2026 10:11:12 uur"));

        const Emaillijst adressen = emaillijst(leden, club, 3, kNu);
        // Choice 3 gives bare addresses, and page and file are the same: no heading and no print
        // date.
        QCOMPARE(adressen.paginas, Paginas{adressen.bestand});
        QCOMPARE(adressen.bestand.first(), QStringLiteral("lid1@example.org").leftJustified(35));

        const Emaillijst geen = emaillijst(leden, club, 0, kNu);
        // With no choice made there is still a page, with only its closing lines, so a caller has
        // to notice that it holds no members.
        QCOMPARE(geen.paginas.first(), (QStringList{QString(), QString(134, '*'), "PRINTDATUM/TIJD: 04-mei-2026 10:11:12 uur"}));
        QVERIFY(geen.bestand.isEmpty());

        // This list is made from the whole member table and skips members without an address: 12
        // of the 14.
        QCOMPARE(alleEmailadressen(leden).first(), QStringLiteral("LID 1").leftJustified(25) + ", lid1@example.org");
        QCOMPARE(alleEmailadressen(leden).size(), 12);
    }

    void memberCount()
    {
        // The first two birth dates lie on either side of the limit for 2026, which gives one
        // senior and one junior.
        qortest::addLid({{NPOlidnr, "10100001"}, {GebDatum, geboren(2008, 1, 1)}, {GPSNoord, "0"}, {GPSOost, "063000"}});
        qortest::addLid({{NPOlidnr, "10100002"}, {GebDatum, geboren(2008, 1, 2)}});
        // The 9 after the club number makes this record a combination, which is counted apart from
        // the members.
        qortest::addLid({{NPOlidnr, "10109001"}, {GPSNoord, "525900"}, {GPSOost, "063000"}});
        qortest::addLid({{NPOlidnr, "25630001"}, {NPOvernr, "9999"}});  // its number decides the club
        Grid leden;
        tabelVullen(leden);
        const QStringList r = ledentellen(leden, 25, 10, kNu);
        QCOMPARE(r[0], QStringLiteral("Leden en combinaties NPO-verenigingen"));
        QCOMPARE(r[3], QString(94, '*'));
        // One senior at 25 and one junior at 10 make 35.00; the combination adds nothing to the
        // amount.
        QCOMPARE(r[4], QStringLiteral("  1  1010             1            1       2              1                2             35.00"));
        // The member stands under 2563, the first four digits of the number, and not under the
        // 9999 in NPOvernr.
        QCOMPARE(r[5], QStringLiteral("  2  2563             1            0       1              0                0             25.00"));
        // The totals add up the lines above: 2 + 1 members and 35.00 + 25.00.
        QCOMPARE(r[7], QStringLiteral("     TOTAAL           2            1       3              1                2             60.00"));
        QCOMPARE(r[9], QStringLiteral("Printdatum: 04-05-2026 10:11:12"));
        QCOMPARE(ledentellenDocument(QDate(2026, 5, 4)), QStringLiteral("Aantal-leden-04-05-2026.pdf"));
    }

    void groupLines()
    {
        qortest::addLid({{NPOlidnr, "25630001"}, {Naam, "JANSEN"}, {Adres, "DORPSSTRAAT 1"}, {Postcode, "9401AB"},
                         {Woonplaats, "ASSEN"}, {Telefoon, "0592-1"}, {Email, "j@example.org"}, {Kombinatie, "12"},
                         {Je, 1}});
        qortest::addLid({{NPOlidnr, "25630002"}, {Naam, "PIETERS"}, {Je, 1}});
        qortest::addLid({{NPOlidnr, "25630003"}, {Naam, "NIET"}, {Je, 2}});
        Grid leden;
        tabelVullen(leden);
        // Two of the three have the value 1 in Je. NIET has 2 there and is left out, so the value
        // itself counts and not just that something is filled in.
        QCOMPARE(groepsleden(leden, kJeugdleden).size(), 2);
        // A column of -1, no group chosen, gives no members rather than a read outside the grid.
        QVERIFY(groepsleden(leden, -1).isEmpty());
        const QStringList regels = groepslijst(leden, kJeugdleden);
        // The fields are padded and the combination number is set right in five places, so the
        // file reads as columns too.
        QCOMPARE(regels[0], QStringLiteral("25630001, JANSEN               , DORPSSTRAAT 1           , 9401AB  , ASSEN                , 0592-1      , j@example.org                       ,   12"));
        // An empty residence is two places shorter.
        QCOMPARE(regels[1].size(), regels[0].size() - 2 - 1);
        // With 0 as the last argument the combination is left off: a comma, a blank and five
        // places, together seven characters.
        QCOMPARE(groepsregel(leden, 1, 0), regels[0].left(regels[0].size() - 7));
        // An empty group name is not refused; the file name is then just the extension.
        QCOMPARE(groepslijstBestand("/p", ""), QStringLiteral("/p/output/.csv"));
    }

    // Places count from 1, row by row. The top rises by 33.9 a row from 16.0, so row 8 is at 16.0
    // + 7 x 33.9 = 253.3. The left edge is 8, 74 or 141 with three columns and 8 or 110 with two.
    void labelPlaces_data()
    {
        QTest::addColumn<int>("kolommen");
        QTest::addColumn<int>("plaats");
        QTest::addColumn<int>("rij");
        QTest::addColumn<double>("boven");
        QTest::addColumn<double>("links");
        QTest::newRow("3x8 label 1") << 3 << 1 << 1 << 16.0 << 8.0;
        QTest::newRow("3x8 label 3") << 3 << 3 << 1 << 16.0 << 141.0;
        // Three labels fill row 1, so label 5 is the second of row 2.
        QTest::newRow("3x8 label 5") << 3 << 5 << 2 << 49.9 << 74.0;
        QTest::newRow("3x8 label 24") << 3 << 24 << 8 << 253.3 << 141.0;
        QTest::newRow("2x8 label 2") << 2 << 2 << 1 << 16.0 << 110.0;
        QTest::newRow("2x8 label 3") << 2 << 3 << 2 << 49.9 << 8.0;
        QTest::newRow("2x8 label 16") << 2 << 16 << 8 << 253.3 << 110.0;
    }
    void labelPlaces()
    {
        QFETCH(int, kolommen);
        QFETCH(int, plaats);
        QFETCH(int, rij);
        QFETCH(double, boven);
        QFETCH(double, links);
        const LabelPlaats p = labelPlaats(plaats, kolommen);
        QCOMPARE(p.rij, rij);
        // QCOMPARE allows a tiny difference between doubles, so a position worked out by adding or
        // multiplying still matches.
        QCOMPARE(p.boven, boven);
        QCOMPARE(p.links, links);
    }

    void labelSheets()
    {
        // Two columns of eight rows hold 16 labels, so index 15 is the last of sheet 0 and index
        // 16 starts again at the top left of sheet 1. Sheets count from 0, places from 1.
        const QList<Label> zeventien = labelsPlaatsen(QList<LabelTekst>(17), 2);
        QCOMPARE(zeventien[15].vel, 0);
        QCOMPARE(zeventien[16].vel, 1);
        QCOMPARE(zeventien[16].plaats.boven, 16.0);
        QCOMPARE(zeventien[16].plaats.links, 8.0);
        const QList<Label> honderd = labelsPlaatsen(QList<LabelTekst>(100), 3);
        // With 24 labels to a sheet, index 95 closes the fourth sheet and 96 opens the fifth.
        // Index 99 is the fourth label there, the first of row 2.
        QCOMPARE(honderd[95].vel, 3);
        QCOMPARE(honderd[96].vel, 4);
        QCOMPARE(honderd[99].plaats.rij, 2);
    }

    // Club labels: members of a combination get none of their own; bar codes
    // only for a postcode that starts with a number, and only when wanted.
    void clubLabelTexts()
    {
        qortest::addLid({{NPOlidnr, "25630001"}, {Naam, "JANSEN"}, {Adres, "Dorpsstraat 12 a"}, {Postcode, "1234AB"},
                         {Woonplaats, "ASSEN"}, {Kombinatie, "12"}});
        qortest::addLid({{NPOlidnr, "25630002"}, {Naam, "PIETERS"}, {Adres, "Kerkweg 3"}, {Postcode, "1234AB"},
                         {Woonplaats, "EMMEN"}});
        // This record has combination 12 as well, but it is the combination itself and keeps its
        // label. Its postcode starts with a letter.
        qortest::addLid({{NPOlidnr, "25639001"}, {Naam, "COMB"}, {Adres, "Kerkweg 4"}, {Postcode, "B-1000"},
                         {Kombinatie, "12"}});
        qortest::addLid({{NPOlidnr, "10100001"}, {Naam, "ANDER"}});
        const QList<LabelTekst> t = clubLabels("2563", true);
        QCOMPARE(t.size(), 2);
        QCOMPARE(t[0].regels[0], QStringLiteral("(25630002)  PIETERS"));
        QCOMPARE(t[0].regels[2], QStringLiteral("1234AB  EMMEN"));
        // The bar code text is the postcode followed by the house number taken from the end of the
        // address.
        QCOMPARE(t[0].kix, QStringLiteral("1234AB3"));
        QCOMPARE(t[1].regels[0], QStringLiteral("(25639001)  COMB"));
        QVERIFY(t[1].kix.isEmpty());
        QVERIFY(clubLabels("2563", false)[0].kix.isEmpty());
        // The number 9999 stands for the clubs together: PIETERS, the combination and ANDER.
        // JANSEN still gets no label.
        QCOMPARE(clubLabels("9999", true).size(), 3);

        Grid leden;
        tabelVullen(leden);
        const int r = leden.findRow("25630001", NPOlidnr);
        // A group label is made for the row asked for, so JANSEN has one here. The addition to his
        // house number follows an X in capitals: "12 a" becomes 12XA.
        QCOMPARE(groepLabel(leden, r, true).kix, QStringLiteral("1234AB12XA"));
        // The text line starts with the club number, where the printed label has the full member
        // number.
        QCOMPARE(labelsTxtRegel(leden, r), QStringLiteral("(2563)  JANSEN                Dorpsstraat 12 a                1234AB    ASSEN                 "));
    }

    // Booklets: a member without a loft position gets none; sites fill two
    // columns. Distance lists: ten sites per sheet.
    void distances()
    {
        qortest::addLid({{NPOlidnr, "25630001"}, {Naam, "JANSEN"}, {Adres, "DORPSSTRAAT 1"}, {Postcode, "9401AB"},
                         {Woonplaats, "ASSEN"}, {GPSNoord, "525959.50"}, {GPSOost, "063012.34"}, {NPOvernr, "2563"}});
        qortest::addLid({{NPOlidnr, "25630002"}, {Naam, "ZONDER"}, {NPOvernr, "2563"}});
        qortest::addLid({{NPOlidnr, "25630003"}, {Naam, "PIETERS"}, {GPSNoord, "525000"}, {GPSOost, "063000"},
                         {NPOvernr, "2563"}});
        qortest::addLid({{NPOlidnr, "25640001"}, {Naam, "VOLGENDE CLUB"}, {GPSNoord, "525000"}, {NPOvernr, "2564"}});
        QStringList gemeten;
        // Replaces the real distance calculation with one that is easy to check: 100000 times the
        // latitude, plus the last digit of the member number, plus a half. It also notes each
        // call, so the test can count them.
        members::koppelingen().afstanden.afstand = [&gemeten](const QString &lidnr, const Losplaats &s, bool) {
            gemeten << lidnr.trimmed() + "/" + s.naam;
            return 100000.0 * s.breedte.toInt() + lidnr.right(1).toInt() + 0.5;
        };
        // Site i has latitude i, so a printed distance shows which site it was measured from.
        QList<Losplaats> sites;
        for (int i = 1; i <= 25; ++i)
            sites.append({QStringLiteral("SITE%1").arg(i), QString::number(i), "1"});

        // With true the number is a club, and its members get a booklet each; with false it is one
        // member.
        const QList<Boekje> boekjes = afstandenboekjes("2563", true, sites.mid(0, 5));
        QCOMPARE(boekjes.size(), 2);
        const Boekje &b = boekjes[0];
        QCOMPARE(b[0], QStringList{"25630001; JANSEN"});
        QCOMPARE(b[1], QStringList{"DORPSSTRAAT 1,  9401AB, ASSEN"});
        QCOMPARE(b[2], QStringList{"GPS-Noord: 525959.50" + QString(19, ' ') + "GPS-Oost: 063012.34"});
        QCOMPARE(b[3], QStringList{QString(79, '*')});
        // Four heading lines and three lines of sites: five sites, two to a line.
        QCOMPARE(b.size(), 7);
        // 100001.5 is printed as 100002, so the half in the distance shows that it is rounded and
        // not cut off.
        QCOMPARE(b[4], (QStringList{QStringLiteral("SITE1").leftJustified(28) + "    100002",
                                    QStringLiteral("SITE2").leftJustified(28) + "    200002"}));
        // The odd fifth site stands alone, without an empty second column.
        QCOMPARE(b[6].size(), 1);
        QVERIFY(boekjes[1][0][0].startsWith("25630003"));
        // Without sites the stars stand at index 2 instead of 3, and a message takes the place of
        // the distances.
        QCOMPARE(afstandenboekjes("25630003", false, {})[0].mid(2),
                 (QList<QStringList>{{QString(79, '*')}, {QString()}, {QString()},
                                     {"Er zijn in de losplaatsentabel geen losplaatsen geselecteerd!!!"},
                                     {"S.v.p. eerst de gewenste losplaatsen in de losplaatsentabel aanvinken."}}));
        // Asking for one member by number does not get round the rule on the loft position.
        QVERIFY(afstandenboekjes("25630002", false, sites).isEmpty());

        Grid leden;
        tabelVullen(leden);
        // The booklets have already called the distance function, so the notes are cleared before
        // the list is counted.
        gemeten.clear();
        const Paginas vellen = afstandenlijst(leden, "2563", sites, kNu);
        // 25 sites at ten to a sheet: two full sheets and one with five.
        QCOMPARE(vellen.size(), 3);
        QCOMPARE(vellen[2][0], QStringLiteral("AFSTANDENLIJST, PRINTDATUM:04-05-2026 10:11:12  BLADNR: 3 VAN 3 BLADEN."));
        // Site names are longer than a column of ten, so they take turns over two heading lines.
        // This line has the even sites, each ending in its own column, and is filled up to ten
        // columns.
        QCOMPARE(vellen[2][2], QStringLiteral("NAAM                  BONDSNR") + QStringLiteral("SITE22").rightJustified(20)
                                   + QStringLiteral("SITE24").rightJustified(20) + QString(60, ' '));
        // The odd sites stand on the next line: SITE21 over column 1, with column 2 left blank
        // below SITE22.
        QCOMPARE(vellen[2][3].left(49), QString(29, ' ') + QStringLiteral("SITE21").rightJustified(10) + QString(10, ' '));
        // Five heading lines come before the members, so the first member is at index 5. The
        // member without a loft position has no line.
        QCOMPARE(vellen[0].size(), 5 + 2);
        QCOMPARE(vellen[0][5], QStringLiteral("JANSEN").leftJustified(21) + "25630001" + QStringLiteral("100002").rightJustified(10)
                                   + QStringLiteral("200002").rightJustified(10) + vellen[0][5].mid(49));
        // Member lines are not filled up as the heading is: 29 places for name and number, and ten
        // for each of the five sites on this sheet.
        QCOMPARE(vellen[2][6].size(), 29 + 5 * 10);
        // Two members with a position times 25 sites: no distance is worked out twice, and none
        // for the member without a position.
        QCOMPARE(gemeten.size(), 2 * 25);
        QVERIFY(afstandenlijst(leden, "2563", {}, kNu).isEmpty());

        const QStringList alle = afstandenAlleLeden(leden, sites.mid(0, 1));
        QCOMPARE(alle.size(), 4);
        // The name is set right in this list, where the list of one club sets it left.
        QCOMPARE(alle[0], QStringLiteral("25630001    ") + QStringLiteral("JANSEN").rightJustified(20) + "    100002");
        QCOMPARE(alle[1], QString());
    }

    // The age bands against a hand count, in 2026.
    void ageStructure()
    {
        // The age is the difference between the calendar years; month and day play no part.
        // Someone born on 31 December 2025 therefore counts as 1 in May 2026. Ages 0 and 100 lie
        // just outside the bands.
        const QList<QDateTime> data = {
            geboren(2025, 12, 31),  // 1: band 0
            geboren(2026, 1, 1),    // 0: not counted
            geboren(2022, 6, 1),    // 4: band 0
            geboren(2021, 6, 1),    // 5: band 1
            geboren(1927, 6, 1),    // 99: band 19
            geboren(1926, 6, 1),    // 100: not counted
            geboren(1981, 1, 1),    // 45: band 9
            geboren(1980, 1, 1),    // 46: band 9
            geboren(1979, 1, 1),    // 47: band 9
            geboren(1961, 1, 1),    // 65
        };
        for (int i = 0; i < data.size(); ++i) {
            // The first six go to club 2563 and the other four to 1010, although 1010 comes first
            // in the sorted table.
            const QString club = i < 6 ? QStringLiteral("2563") : QStringLiteral("1010");
            qortest::addLid({{NPOlidnr, club + QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'))},
                             {GebDatum, data[i]}});
        }
        // The only members of club 3000 are too old or have no birth date, which tests a club with
        // nobody to count.
        qortest::addLid({{NPOlidnr, "30000001"}, {GebDatum, geboren(1925, 1, 1)}});  // 101
        qortest::addLid({{NPOlidnr, "30000002"}});                                   // no birth date
        Grid leden;
        tabelVullen(leden);
        const Leeftijdsopbouw o = leeftijdsopbouw(leden, QDate(2026, 5, 4));
        // Counted: 1, 4, 5, 99, 45, 46, 47, 65: eight members.
        QCOMPARE(o.totaal, 8);
        // A band is the age divided by five without the remainder: 1 and 4 fall in band 0, 5 in
        // band 1, 45 to 47 in band 9 and 65 in band 13.
        QCOMPARE(o.aantal[0], 2);
        QCOMPARE(o.aantal[1], 1);
        QCOMPARE(o.aantal[9], 3);
        QCOMPARE(o.aantal[13], 1);
        QCOMPARE(o.aantal[19], 1);
        QCOMPARE(o.percentage[9], 38);   // 37.5 to the even number
        QCOMPARE(o.percentage[1], 12);   // 12.5 to the even number
        QCOMPARE(o.percentage[0], 25);
        QCOMPARE(o.gemiddelde, 39.0);    // 312 / 8
        QCOMPARE(gemiddeldeTekst(39.4), QStringLiteral("Gemiddelde leeftijd is:  39.4 jaar"));

        Grid g;
        bandtabelVullen(g, o);
        QCOMPARE(g.textMatrix(0, 0), QStringLiteral("Leeftijds-groep"));
        // Row 0 is the heading, so band n stands in row n + 1: band 19 is in row 20 and band 9 in
        // row 10.
        QCOMPARE(g.textMatrix(20, 0), QStringLiteral("95-99 jaar"));
        QCOMPARE(g.textMatrix(10, 1), QStringLiteral("3"));
        QCOMPARE(g.textMatrix(10, 2), QStringLiteral("38"));

        // Clubs in the order of the member table (sorted on the number).
        clubtabelVullen(g, leden, QDate(2026, 5, 4));
        // The grid still held the band table; it must shrink to a heading and three clubs.
        QCOMPARE(g.rows(), 4);
        // The limits here differ from the bands. In 1010 the ages 45, 46, 47 and 65 all fall in
        // "41 t/m 65", so 65 is not yet in the last column. In 2563 the ages 1, 0, 4 and 5 come
        // first and 99 and 100 last. Its total of 6 thus includes two members that the bands leave
        // out.
        const QStringList verwacht[] = {{"Vereniging", "0 t/m 18", "19 t/m 40", "41 t/m 65", "65  e.o.", "Totaal"},
                                        {"1010", "0", "0", "4", "0", "4"},
                                        {"2563", "4", "0", "0", "2", "6"},  // 0 counts as 18 or less, 100 as 66 to 100
                                        {"3000", "0", "0", "0", "0", "0"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 6; ++c)
                QCOMPARE(g.textMatrix(r, c), verwacht[r][c]);
        // With no members the average is set to 0; dividing by a count of zero would give no
        // number.
        QCOMPARE(leeftijdsopbouw(Grid(), QDate(2026, 5, 4)).gemiddelde, 0.0);
    }
};

// Runs with a QCoreApplication, so the tests need no display; Grid is used here only as a table of
// cells.
QTEST_GUILESS_MAIN(TestLedenrapporten)
#include "tst_ledenrapporten.moc"
