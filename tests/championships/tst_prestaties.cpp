/*
 * Tests the store of pigeon performances and the overview printed from it. prestatiesMaken()
 * writes the prize records of one race to a keyed file per organisation, under a key of member,
 * year, ring and race date. Because the date is part of the key, the same race taken in twice
 * replaces its records while another race adds new ones. overzicht() reads the file back by the
 * leading part of that key, as selectie() builds it from what the user typed, and divides the
 * result into pages.
 */
#include "championships/prestaties.h"
#include "core/keyedfile.h"

#include "coresupport.h"

#include <QTest>

using namespace qor;
using namespace qor::prestaties;

namespace {

// Only the values that the tests vary are arguments. PuntenV is half of PuntenC, so that the two
// point columns can be told apart: totals of 60.0 and 30.0 in the overview.
PrRecord prijs(const QString &lid, qint16 jaar, qint32 ring, double snelheid, qint16 prijsC, float puntenC)
{
    PrRecord p;
    p.Centrum = QStringLiteral("0527");
    p.Lliefh = lid;
    p.Jaar = jaar;
    p.Ring = ring;
    p.Snelheid = snelheid;
    p.Afstand = 412345;
    p.Ztijd = QStringLiteral("12:01:02");
    p.PrijsC = prijsC;
    p.PrijsV = prijsC;
    p.PuntenC = puntenC;
    p.PuntenV = puntenC / 2;
    p.Bedrag = 12.5;
    p.DeelnC = 40;
    p.AantalC = 800;
    return p;
}

// The kind is fixed at "V". The level is stored in three digits: "2" becomes "002" and an empty
// level "000".
Race race(const QString &naam, const QDate &datum, const QString &niveau = QStringLiteral("2"))
{
    return Race{QStringLiteral("V"), naam, niveau, datum};
}

} // namespace

class TestPrestaties : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder m_folder;

private slots:
    // The folder is shared by all tests and prepared again before each one. The record count of
    // exactly 3 further down depends on that fresh start.
    void init() { qortest::freshProgram(m_folder); }

    void recordKey_data()
    {
        QTest::addColumn<QString>("lid");
        QTest::addColumn<int>("jaar");
        QTest::addColumn<int>("ring");
        QTest::addColumn<QString>("sleutel");
        // The key reads 05270012, 23, 03051872, 2023/05/13: member, year in two digits, ring in at
        // least eight and the date, 28 characters together.
        QTest::newRow("seven-digit ring") << "05270012" << 23 << 3051872 << "0527001223030518722023/05/13";
        // The longest case: 8 for the member, 2 for the year, 10 for the ring and 10 for the date
        // make exactly the 30 that recordKey() allows. Year 5 is padded to "05", without which the
        // parts would shift.
        QTest::newRow("ten-digit ring fills the key") << "05270012" << 5 << 1234567890
                                                      << "05270012051234567890" "2023/05/13";
        QTest::newRow("short ring padded to eight") << "05270012" << 24 << 77 << "0527001224000000772023/05/13";
    }
    void recordKey()
    {
        QFETCH(QString, lid);
        QFETCH(int, jaar);
        QFETCH(int, ring);
        QFETCH(QString, sleutel);
        const QString k = prestaties::sleutel(prijs(lid, qint16(jaar), ring, 1, 1, 1), QDate(2023, 5, 13));
        QCOMPARE(k, sleutel);
        QVERIFY(k.size() <= 30);
    }

    // The kind comes from a three-character race code; otherwise the user is
    // asked, and an empty answer gives no kind.
    void raceKind_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("antwoord");
        QTest::addColumn<bool>("gevraagd");
        QTest::addColumn<QString>("soort");
        QTest::newRow("race code") << "V05" << "" << false << "V";
        // Of the typed answer only the first letter counts, and it is made a capital: "midfond"
        // gives "M".
        QTest::newRow("two characters ask") << "V5" << "midfond" << true << "M";
        QTest::newRow("no code, empty answer") << "" << "" << true << "";
    }
    void raceKind()
    {
        QFETCH(QString, code);
        QFETCH(QString, antwoord);
        QFETCH(bool, gevraagd);
        QFETCH(QString, soort);
        bool vraag = false;
        const QString s = vluchtsoort(code, [&](const QString &tekst, const QString &titel, QString &a) {
            vraag = true;
            // On failure QCOMPARE and QVERIFY leave the function with a bare return, which is not
            // allowed in a function that returns a bool. The inner function returns nothing, so
            // they can be used there; a failure ends only that part and the answer is still given.
            [&] {
                QCOMPARE(titel, QStringLiteral("VLUCHTSOORT INVOEREN (verplicht)"));
                QVERIFY(tekst.contains(QStringLiteral(" O = Overnachtings fond.\n\r")));
            }();
            a = antwoord;
            return true;
        });
        // Checked apart from the kind, as a question asked needlessly for "V05" would not show in
        // the result.
        QCOMPARE(vraag, gevraagd);
        QCOMPARE(s, soort);
    }

    // The first race creates the store with its fields; taking the same race
    // in again replaces each pigeon's record with the second run's values.
    void racesTakenInAndReplaced()
    {
        const QList<PrRecord> eerste = {prijs("05270012", 23, 3051872, 20.5, 1, 100),
                                        prijs("05270013", 22, 1234, 19.25, 2, 90)};
        QString fout;
        // This call passes "A01-Afdeling" and the next ones "A01", yet all of them write to the
        // same file, A01-prestaties.
        QVERIFY2(prestatiesMaken(QStringLiteral("A01-Afdeling"), eerste, race("BOURGES", QDate(2023, 5, 13), ""), &fout),
                 qPrintable(fout));
        QList<PrRecord> opnieuw = eerste;
        opnieuw[0].PrijsC = 7;
        QVERIFY(prestatiesMaken("A01", opnieuw, race("BOURGES", QDate(2023, 5, 13), ""), &fout));
        // The same pigeon as the first record but a week later, so the key differs and a third
        // record is added.
        QVERIFY(prestatiesMaken("A01", {prijs("05270012", 23, 3051872, 18, 3, 80)}, race("ORLEANS", QDate(2023, 5, 20)),
                                &fout));

        KeyedFile f;
        QVERIFY(f.open(m_folder.path() + "/kampioen/A01-prestaties"));
        QCOMPARE(f.fieldNames().size(), 33);
        QCOMPARE(f.recordSize(), 2048);
        // Two pigeons from the first race and one from the second. The repeated race adds nothing;
        // without replacing, this would be 5.
        QCOMPARE(f.info(), 3);
        // get() gives 0 when the key is found and makes that record the current one. The fetch
        // calls below read from it, so the order matters.
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "0527001223030518722023/05/13"), 0);
        QCOMPARE(f.fetch("PrijsC").toInt(), 7);
        QCOMPARE(f.fetchText("Wedvlucht").trimmed(), QStringLiteral("BOURGES"));
        QCOMPARE(f.fetchText("Niveau"), QStringLiteral("000"));
        QCOMPARE(f.fetchText("Spelsoort"), QStringLiteral("V"));
        QCOMPARE(f.fetch("Snelheid").toDouble(), 20.5);
        QCOMPARE(f.fetch("PuntenV").toDouble(), 50.0);
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "0527001223030518722023/05/20"), 0);
        QCOMPARE(f.fetchText("Niveau"), QStringLiteral("002"));
        (void)f.close();
    }

    void overviewSelection_data()
    {
        QTest::addColumn<QString>("club");
        QTest::addColumn<QString>("lid");
        QTest::addColumn<QString>("jaar");
        QTest::addColumn<QString>("ring");
        QTest::addColumn<QString>("selectie");
        QTest::addColumn<bool>("geenLid");
        QTest::newRow("club") << "1234" << "" << "" << "" << "1234" << false;
        QTest::newRow("member replaces club") << "1234" << "12340001" << "" << "" << "12340001" << false;
        // The member number followed by year 5 as "05" and ring 123 as "00000123", the same
        // padding as in the record key. Without it the selection would not match the start of any
        // key.
        QTest::newRow("pigeon") << "" << "12340001" << "5" << "123" << "123400010500000123" << false;
        QTest::newRow("ring without member") << "" << "" << "5" << "123" << "" << true;
        // A club number takes four digits; three give an empty selection, but without the warning
        // that a member is missing.
        QTest::newRow("too short") << "123" << "" << "" << "" << "" << false;
    }
    void overviewSelection()
    {
        QFETCH(QString, club);
        QFETCH(QString, lid);
        QFETCH(QString, jaar);
        QFETCH(QString, ring);
        QFETCH(QString, selectie);
        QFETCH(bool, geenLid);
        bool zonderLid = false;
        // The flag tells apart two cases that both give an empty selection: a ring typed without a
        // member, and input that is merely too short.
        QCOMPARE(prestaties::selectie(club, lid, jaar, ring, &zonderLid), selectie);
        QCOMPARE(zonderLid, geenLid);
    }

    // A pigeon with three races: three lines, then its average speed, prize
    // counts and point sums; a club lists each member on a page of its own.
    void overviewPerPigeonAndMember()
    {
        QString fout;
        const QDate d[] = {QDate(2023, 5, 13), QDate(2023, 5, 20), QDate(2023, 5, 27)};
        // The speeds 20, 21 and 22 average 21.0000 and the points 10, 20 and 30 add up to 60. The
        // middle race has prize 0, which does not count as a prize, so the total is 2 prizes from
        // 3 races.
        for (int i = 0; i < 3; ++i)
            QVERIFY(prestatiesMaken("A01", {prijs("12340001", 23, 3051872, 20 + i, i == 1 ? 0 : i + 1, 10 * (i + 1)),
                                           prijs("12340002", 22, 1111, 15, 4, 5)},
                                    race(QStringLiteral("VLUCHT%1").arg(i), d[i]), &fout));
        KeyedFile f;
        QVERIFY(openprestaties(f, "A01"));
        // Knows one member only; for the other it gives an empty name, and the overview must still
        // list him.
        const auto naam = [](const QString &lid) { return lid == "12340001" ? QStringLiteral("Jansen") : QString(); };
        const lijsten::Document club = overzicht(f, "1234", 60, naam);
        QCOMPARE(club.size(), 2);
        QCOMPARE(club[0][0], QStringLiteral("PRESTATIE-OVERZICHT,  NPO-LIDNUMMER: 12340001  NAAM: Jansen"));
        QCOMPARE(club[0][3], QString(147, '-'));
        QVERIFY2(club[0][4].startsWith(QStringLiteral("23-3051872     V  VLUCHT0            2023/05/13    412345")), qPrintable(club[0][4]));
        QVERIFY(club[0][6].contains(QStringLiteral("2023/05/27")));
        QVERIFY(club[0][8].contains(QStringLiteral("Gemiddelde snelheid =     21.0000")));
        QVERIFY2(club[0][8].endsWith(QStringLiteral("Totaal aantal prijzen:     2     2      60.0      30.0")),
                 qPrintable(club[0][8]));
        QCOMPARE(club[0][9], QStringLiteral(" "));
        // Four heading lines, three races and three closing lines, of which the last holds a
        // single space.
        QCOMPARE(club[0].size(), 10);
        QVERIFY(club[1][0].contains(QStringLiteral("12340002")));

        // The member number in this key does not occur in the file, so the result is a document
        // without pages, not a page with only a heading.
        const lijsten::Document duif = overzicht(f, "122300010500000123", 60, naam);
        QVERIFY(duif.isEmpty());
        QCOMPARE(overzicht(f, "123400022200001111", 60, naam).value(0).size(), 4 + 3 + 3);
        // A full page starts a new one with the heading.
        const lijsten::Document smal = overzicht(f, "12340001", 7, naam);
        // The four heading lines leave room for three more on a page of 7. This member needs six,
        // so the closing lines move to a second page.
        QCOMPARE(smal.size(), 2);
        QVERIFY(smal[1][0].startsWith(QStringLiteral("PRESTATIE-OVERZICHT")));
        (void)f.close();
    }
};

QTEST_GUILESS_MAIN(TestPrestaties)
#include "tst_prestaties.moc"
