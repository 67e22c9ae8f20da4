// The club file "Wclubsbk.txt" and the club table's details print text.

#include "core/shared.h"
#include "members/clubbestand.h"
#include "members/ledentabel.h"
#include "members/verenigingentabel.h"
#include "platform/grid.h"
#include "support_members.h"

#include <QTest>

using namespace qor;
using namespace qor::members;

namespace {

// The default of 3 baskets is what the tests expect back as "2466|OUD|3" when an import must leave
// the club alone.
QString addClub(const QString &nr, const QString &naam, int manden = 3)
{
    RecordStore &ver = shared().ver;
    ver.addNew();
    ver.setField(Vernr, nr);
    ver.setField(NaamVereniging, naam);
    ver.setField(Plaatsnaam, "ASSEN");
    ver.setField(Manden, manden);
    ver.setField(VerReserve, "R");
    qortest::fixture(ver.update(), ver.lastError());
    return ver.field(0).toString();
}

QStringList clubs()
{
    QStringList r;
    RecordStore &ver = shared().ver;
    // Walks the clubs by club number, so expected lists stand in that order and not in the order
    // of adding or importing.
    ver.setIndex(QStringLiteral("Vernr"));
    ver.moveFirst();
    while (!ver.eof()) {
        r << ver.text("Vernr").trimmed() + QLatin1Char('|') + ver.text("Naam-vereniging").trimmed()
                 + QLatin1Char('|') + QString::number(ver.field(Manden).toInt());
        ver.moveNext();
    }
    return r;
}

} // namespace

// Tries export, import, write-back and the details text on real stores. Qt Test calls init and
// cleanup around each test function and each data row, so every case starts with empty stores in a
// folder of its own and adds the clubs it needs.
class TestClubbestand : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder *m_folder = nullptr;

private slots:
    void init()
    {
        m_folder = new qortest::ProgramFolder;
        qortest::openStores(*m_folder);
    }
    void cleanup()
    {
        // The shared stores are let go before the folder that holds their files is deleted.
        resetShared();
        delete m_folder;
    }

    void roundTripWithCommasAndQuotes()
    {
        // A comma and quotes inside a name are the characters that could break a line into the
        // wrong values; 0 baskets checks that a zero comes back as a zero.
        addClub("2466", "DE POSTDUIF, ASSEN", 12);
        addClub("2573", "\"DE SNELLE\" VLIEGERS", 0);
        const QString pad = m_folder->file("export/" + kClubBestand);
        QVERIFY(clubsExporteren(shared().ver, pad));
        const QByteArray bytes = qortest::readAll(pad);
        // Text stands in quotes, even when empty, while the basket count, the tenth value, stands
        // bare.
        QVERIFY(bytes.startsWith("\"2466\",\"DE POSTDUIF, ASSEN\",\"ASSEN\",\"\",\"\",\"\",\"\",\"\",\"\",12,\"\""));
        // A quote inside a text is written twice, so with the opening quote of the value the name
        // starts with three.
        QVERIFY(bytes.contains("\"\"\"DE SNELLE\"\" VLIEGERS\""));

        QVERIFY(shared().ver.deleteAll());   // the other installation
        Grid tabel;
        verenigingentabelVullen(tabel, shared().ver);
        const ClubImport res = clubsImporteren(bytes, shared().ver, &tabel);
        QVERIFY(res.gelukt);
        QCOMPARE(res.nieuw, 2);
        QCOMPARE(clubs(), QStringList({"2466|DE POSTDUIF, ASSEN|12", "2573|\"DE SNELLE\" VLIEGERS|0"}));
        // The heading and the two clubs: the import fills the given table along with the store.
        QCOMPARE(tabel.rows(), 3);
        QCOMPARE(tabel.textMatrix(tabel.findRow("2573", Vernr), NaamVereniging), QStringLiteral("\"DE SNELLE\" VLIEGERS"));
    }

    void importUpdatesAndAdds()
    {
        addClub("2466", "OUD");
        Grid tabel;
        verenigingentabelVullen(tabel, shared().ver);
        // Values may run over line breaks; sixteen make a club.
        const QByteArray bytes = "\"2466\",\"NIEUW\",\"ASSEN\",\"\",\"\",\"\",\"\",\"\",\r\n\"\",5,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                                 "\"1111\",\"EEN\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
        const ClubImport res = clubsImporteren(bytes, shared().ver, &tabel);
        // The first club breaks off after its eighth value and goes on in the next line, with
        // basket count 5 as its tenth. It exists already and is updated; 1111 is new.
        QCOMPARE(res.bijgewerkt, 1);
        QCOMPARE(res.nieuw, 1);
        QCOMPARE(clubs(), QStringList({"1111|EEN|0", "2466|NIEUW|5"}));
        QCOMPARE(tabel.rows(), 3);
        QCOMPARE(tabel.textMatrix(tabel.findRow("2466", Vernr), NaamVereniging), QStringLiteral("NIEUW"));
    }

    void damagedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Sixteen values, the last of which opens a quote that the file never closes.
        QTest::newRow("quote not closed") << QByteArray("\"2466\",\"A\",\"B\",\"\",\"\",\"\",\"\",\"\",\"\",5,\"\",\"\",\"\",\"\",\"\",\"open\r\n");
        // The quote after NIEUW is absent, so the text runs on to the one before ASSEN, where a
        // comma should follow.
        QTest::newRow("stray quote") << QByteArray("\"2466\",\"NIEUW,\"ASSEN\"\r\n");
        // Three texts, six empty ones, the count and five more empty ones make fifteen, one short
        // of a club.
        QTest::newRow("fifteen values") << QByteArray("\"2466\",\"A\",\"B\",\"\",\"\",\"\",\"\",\"\",\"\",5,\"\",\"\",\"\",\"\",\"\"\r\n");
    }
    void damagedFileChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        addClub("2466", "OUD");
        // The table is optional: a null pointer imports into the store alone.
        QVERIFY(!clubsImporteren(bytes, shared().ver, nullptr).gelukt);
        QCOMPARE(clubs(), QStringList({"2466|OUD|3"}));
    }

    // A basket count that does not fit its field refuses the whole file and
    // names the line; the good club before it is not stored either.
    void basketCountOutOfRange_data()
    {
        QTest::addColumn<QByteArray>("manden");
        QTest::newRow("exponent") << QByteArray("1e20");
        // A signed 16-bit field ends at 32767.
        QTest::newRow("beyond 16 bits") << QByteArray("40000");
        QTest::newRow("negative") << QByteArray("-3");
        QTest::newRow("text") << QByteArray("veel");
    }
    void basketCountOutOfRange()
    {
        QFETCH(QByteArray, manden);
        addClub("2466", "OUD");
        const QByteArray bytes = "\"1111\",\"EEN\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",4,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                                 "\"2466\",\"NIEUW\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                                 + manden + ",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
        const ClubImport res = clubsImporteren(bytes, shared().ver, nullptr);
        QVERIFY(!res.gelukt);
        // The club in the first line is valid, so the one error must be about the second; lines
        // are counted from 1.
        QCOMPARE(res.fouten.size(), 1);
        QVERIFY2(res.fouten.at(0).startsWith("Regel 2:"), qPrintable(res.fouten.at(0)));
        QCOMPARE(clubs(), QStringList({"2466|OUD|3"}));
    }

    void utf8File()
    {
        // The Ü takes two bytes in UTF-8, so reading the file one byte per character would give a
        // longer, different name.
        const QByteArray bytes = QStringLiteral("\"1111\",\"DE ZWALUW, MÜNSTER\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",4,\"\",\"\",\"\",\"\",\"\",\"\"\r\n").toUtf8();
        QVERIFY(clubsImporteren(bytes, shared().ver, nullptr).gelukt);
        QCOMPARE(clubs(), QStringList({"1111|DE ZWALUW, MÜNSTER|4"}));
    }

    void writeBackUpperCase()
    {
        addClub("2466", "OUD");
        Grid tabel;
        verenigingentabelVullen(tabel, shared().ver);
        tabel.setTextMatrix(1, NaamVereniging, "de postduif");
        tabel.setTextMatrix(1, Manden, "7");
        // Only the name column is passed, yet the basket count set in the same row must be stored
        // too, and the name in capitals.
        QVERIFY(clubRijSchrijven(tabel, 1, NaamVereniging, shared().ver));
        QCOMPARE(clubs(), QStringList({"2466|DE POSTDUIF|7"}));
    }

    void detailsCountMembersCombinationsAndLofts()
    {
        addClub("2466", "DE POSTDUIF");
        for (int i = 1; i <= 40; ++i) {
            // Numbers run from 24660001 to 24660040; the first thirty members get a position as
            // well.
            QMap<int, QVariant> f{{NPOlidnr, QStringLiteral("2466%1").arg(i, 4, 10, QLatin1Char('0'))},
                                  {Naam, QStringLiteral("LID %1").arg(i)}};
            if (i <= 30) {
                f[GPSNoord] = "520512.34";
                f[GPSOost] = "054512.10";
            }
            if (i == 3)
                f[Vo] = 1;
            if (i == 7 || i == 9)
                f[Se] = 1;
            qortest::addLid(f);
        }
        // Same club prefix, but this number must count as a combination and not as a member, while
        // its position makes it a playing loft: 40 members, 1 combination and 30 + 1 = 31 lofts.
        // The member of club 2573 must count nowhere.
        qortest::addLid({{NPOlidnr, "24669001"}, {GPSNoord, "520512.34"}, {GPSOost, "054512.10"}});
        qortest::addLid({{NPOlidnr, "25730001"}, {GPSNoord, "1"}, {GPSOost, "1"}});
        const ClubTelling t = clubTellen(shared().lid, "2466");
        QCOMPARE(t.leden, 40);
        QCOMPARE(t.combinaties, 1);
        QCOMPARE(t.spelendeHokken, 31);

        shared().ver.setIndex(QStringLiteral("Vernr"));
        // clubBlok gets only the store, so the club to print must be its current record.
        QCOMPARE(shared().ver.seek("2466"), 0);
        QStringList tekst;
        for (const DetailRegel &r : clubBlok(shared().ver))
            tekst << r.tekst;
        QVERIFY(tekst.first().startsWith("   NPO-NUMMER: 2466                DE POSTDUIF  ASSEN"));
        // Columns have fixed widths: the number is filled up to 26 and the name to 20 characters.
        // The blanks after them are the columns for which this member has no data.
        QVERIFY(tekst.contains(QStringLiteral("    VOORZITTER: ") + QStringLiteral("24660003").leftJustified(26)
                               + QStringLiteral("LID 3").leftJustified(20) + QString(22, ' ') + QString(8, ' ')
                               + QString(23, ' ') + QString(12, ' ')));
        // Members 7 and 9 were marked alike above; the line must name the later one, once.
        QVERIFY(tekst.filter("SECRETARIS: 24660009").size() == 1);
        // contains compares whole lines, so with nobody in this function the line holds the label
        // and nothing else.
        QVERIFY(tekst.contains(QStringLiteral("PENNINGMEESTER: ")));
        QVERIFY(tekst.filter(QRegularExpression("AANTAL LEDEN: 40 +AANTAL COMBINATIES: 1 +AANTAL SPELENDE HOKKEN: 31")).size() == 1);
        // Day, minutes and seconds are padded to two digits, 5 giving 05, and the month is a Dutch
        // abbreviation.
        QCOMPARE(printdatumRegel(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))),
                 QStringLiteral("PRINTDATUM/TIJD: 05-mrt-2026 14:07:09 uur"));
    }
};

// Runs without a GUI application, so these tests may use Grid and the stores but cannot create
// widgets.
QTEST_GUILESS_MAIN(TestClubbestand)
#include "tst_clubbestand.moc"
