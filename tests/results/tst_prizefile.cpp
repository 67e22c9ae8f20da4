/*
 * Checks how prize records are stored in a file and how a race result is named. Records are
 * encoded, written under a name made from the result name and the organisation, and read back to
 * be compared with a hand-made file. Other tests follow the change from new to old file over
 * repeated writes, and the reader's answer to a damaged or absent file. The naming tests join race
 * code and race name, partly through the shared program globals, which have to be filled before
 * the naming call.
 */
#include "results/naming.h"
#include "results/prizefile.h"

#include "coresupport.h"
#include "testpaths.h"

#include <QTest>

#include <cmath>

using qor::PrRecord;

// The two records of the hand-made fixture, field by field.
static QList<PrRecord> fixtureRecords()
{
    // The fractions used here, such as 21.125 and 36.5, are exact in binary, so the byte
    // comparison does not hang on rounding.
    PrRecord a;
    a.Centrum = "2034"; a.Lliefh = "20340012"; a.Getekende = 3; a.Nogeklokt = 1; a.Afstand = 412345;
    a.Snelheid = 21.125; a.Ztijd = "11:42:07"; a.Jaar = 24; a.Ring = 1234567; a.Bedrag = 36.5; a.Aantald = 5;
    a.Serie = 0; a.Afd = "ABC"; a.Zone = "N"; a.PuntenC = 1000; a.PuntenZ = 750; a.PuntenV = 500;
    a.PrijsC = 1; a.PrijsZ = 2; a.PrijsV = 3; a.AantalC = 120; a.AantalZ = 40; a.AantalV = 12;
    a.DeelnC = 30; a.DeelnZ = 9; a.DeelnV = 4; a.Naam = QStringLiteral("Kéß & Zn");
    // Fields not set here, such as PuntenZ and PrijsV, keep the defaults of PrRecord, so changing
    // a default also breaks the match with the fixture file.
    PrRecord b;
    b.Centrum = "2035"; b.Lliefh = "20350001"; b.Getekende = 1; b.Nogeklokt = 2; b.Afstand = 98765;
    b.Snelheid = 19.0; b.Ztijd = "12:00:00"; b.Jaar = 23; b.Ring = 7; b.Bedrag = 0; b.Aantald = 12;
    b.Serie = 12.75; b.Afd = "ABC"; b.Zone = ""; b.PuntenC = 999.5f; b.PrijsC = 2; b.AantalC = 120; b.DeelnC = 30;
    b.Naam = QStringLiteral("Een heel lange naam van meer dan 32 tekens");
    return {a, b};
}

class TestPrizeFile : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder m_folder;

private slots:
    // Qt Test calls this before each test function and again before each data row.
    void init() { qortest::freshProgram(m_folder); }

    // Written records equal, byte for byte, the file laid out by hand from
    // the record layout; read back they give the same fields (the long name
    // cut to 32 characters, the short texts filled with blanks).
    void byteExactRoundTrip()
    {
        const QByteArray fixture = qortest::readAll(QStringLiteral(QOR_TEST_DATA "/results/twee-prijsrecords.pr"));
        QCOMPARE(fixture.size(), 2 * PrRecord::Lengte);
        const QList<PrRecord> recs = fixtureRecords();
        QVERIFY(qor::prijzenbestandSchrijven("A25-Quievrain", "ABCD", recs));
        const QString pad = qor::prijzenbestand("A25-Quievrain", "ABCD");
        // The organisation "ABCD" appears in the file name as its first three characters, "ABC".
        QCOMPARE(pad, m_folder.path() + "/vluchten/A25-Quievrain-ABC-pr.new");
        QCOMPARE(qortest::readAll(pad), fixture);

        const qor::Prijzenlezing l = qor::prijzenbestandLezen(pad);
        QVERIFY(l.gevonden);
        QCOMPARE(l.records.size(), 2);
        QCOMPARE(l.records[0].Naam, QStringLiteral("Kéß & Zn").leftJustified(32));
        QCOMPARE(l.records[1].Naam, QStringLiteral("Een heel lange naam van meer dan"));
        QCOMPARE(l.records[1].Zone, QStringLiteral("  "));
        QCOMPARE(l.records[0].Snelheid, 21.125);
        QCOMPARE(l.records[1].Serie, 12.75);
        QCOMPARE(l.records[1].PuntenC, 999.5f);
        // Encoding the record that was read gives the original bytes again, so the blanks added to
        // the texts do no harm when a record is rewritten.
        QCOMPARE(l.records[0].bytes(), fixture.left(PrRecord::Lengte));
    }

    // First run: only "-pr.new"; second: the first becomes "-pr.old"; third:
    // "-pr.old" stays the first; after deleting it by hand the current new
    // file becomes the old one.
    void oldFileKeepsTheFirstResult()
    {
        // The records differ only in PrijsC, so that number tells which write a file came from.
        auto een = [](qint16 prijs) {
            PrRecord r;
            r.PrijsC = prijs;
            return QList<PrRecord>{r};
        };
        const QString nieuw = qor::prijzenbestand("X", "ABC");
        const QString oud = qor::prijzenbestand("X", "ABC", true);
        QVERIFY(qor::prijzenbestandSchrijven("X", "ABC", een(1)));
        QVERIFY(!QFile::exists(oud));
        QVERIFY(qor::prijzenbestandSchrijven("X", "ABC", een(2)));
        QVERIFY(qor::prijzenbestandSchrijven("X", "ABC", een(3)));
        // After writes 1, 2 and 3 the old file holds 1 and the new one 3; result 2 is in neither.
        // On an empty list value(0) gives a default record, where an index would be out of range.
        QCOMPARE(qor::prijzenbestandLezen(oud).records.value(0).PrijsC, qint16(1));
        QCOMPARE(qor::prijzenbestandLezen(nieuw).records.value(0).PrijsC, qint16(3));
        QFile::remove(oud);
        QVERIFY(qor::prijzenbestandSchrijven("X", "ABC", een(4)));
        QCOMPARE(qor::prijzenbestandLezen(oud).records.value(0).PrijsC, qint16(3));
    }

    // A record holding a number no race gives makes the file unusable: the
    // reader names the record and field and hands back no records.
    void recordWithAnImpossibleNumberIsRefused_data()
    {
        QTest::addColumn<QString>("veld");
        QTest::addColumn<double>("waarde");
        // NaN fails every ordered comparison, so a check for "too small or too large" alone would
        // miss it. 1e300 is finite, so a check for infinity alone would miss that one.
        QTest::newRow("NaN amount") << "Bedrag" << std::nan("");
        QTest::newRow("huge amount") << "Bedrag" << 1e300;
        QTest::newRow("infinite series") << "Serie" << HUGE_VAL;
        QTest::newRow("negative speed") << "Snelheid" << -1.0;
    }
    void recordWithAnImpossibleNumberIsRefused()
    {
        QFETCH(QString, veld);
        QFETCH(double, waarde);
        QList<PrRecord> recs = fixtureRecords();
        // The reference makes the assignment below change the list itself. Any field name other
        // than Bedrag or Serie ends up in Snelheid, so a data row for another field needs its own
        // branch.
        PrRecord &b = recs[1];
        (veld == "Bedrag" ? b.Bedrag : veld == "Serie" ? b.Serie : b.Snelheid) = waarde;
        const QString pad = m_folder.file("kapot-pr.new");
        // The bytes go to disk without prijzenbestandSchrijven, so the outcome depends on the
        // reader alone. Record 1 stays valid, yet it is not handed back either.
        QVERIFY(qortest::writeAll(pad, recs[0].bytes() + recs[1].bytes()));
        const qor::Prijzenlezing l = qor::prijzenbestandLezen(pad);
        QVERIFY(l.gevonden);
        QVERIFY(l.records.isEmpty());
        QVERIFY2(l.melding.contains("record 2, veld " + veld), qPrintable(l.melding));
    }

    // Here gevonden is false, while a file that exists but is unusable gives true with an empty
    // list; callers can tell the two apart by it.
    void missingFileIsReportedNotCreated()
    {
        const QString pad = qor::prijzenbestand("Nergens", "ABC");
        const qor::Prijzenlezing l = qor::prijzenbestandLezen(pad);
        QVERIFY(!l.gevonden);
        QVERIFY(l.melding.contains("Nergens-ABC-pr.new"));
        QVERIFY(!QFile::exists(pad));
        QVERIFY(!qor::prijzenbestandSchrijven("../x", "ABC", {}));
    }

    // Code and name are trimmed and joined with a hyphen. The name stands alone when it already
    // begins with the code, compared case-sensitively, or when the code is empty or has two
    // characters.
    void resultName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("naam");
        QTest::addColumn<QString>("uit");
        QTest::newRow("prefixed") << "A25" << "Quievrain                     " << "A25-Quievrain";
        QTest::newRow("already begins with code") << "A25" << "A25 Quievrain" << "A25 Quievrain";
        QTest::newRow("code of two") << "A2" << "Quievrain" << "Quievrain";
        QTest::newRow("code with blanks") << " A07 " << " Maastricht-Oost " << "A07-Maastricht-Oost";
        QTest::newRow("case counts") << "a25" << "A25 Quievrain" << "a25-A25 Quievrain";
        QTest::newRow("no code") << "" << "Arras" << "Arras";
    }
    void resultName()
    {
        QFETCH(QString, code);
        QFETCH(QString, naam);
        QFETCH(QString, uit);
        QCOMPARE(qor::uitslagnamen::uitslagnaam(code, naam), uit);
    }

    // The run's first lists carry the name cut to 12; an empty code is
    // taken back from the kept code.
    void runNameRestoresCodeAndCuts()
    {
        qor::Globals &g = qor::globals();
        g.wedvluchtcode.clear();
        g.bewaardecode = "A07";
        g.wedvlucht = "Maastricht-Oost";
        qor::uitslagnamen::wedvluchtnaamZetten(true);
        // The cut applies to the joined name: "A07-" takes 4 of the 12 characters and leaves 8 for
        // "Maastric".
        QCOMPARE(g.wedvluchtnaam, QStringLiteral("A07-Maastric"));
        QCOMPARE(g.wedvluchtcode, QStringLiteral("A07"));
        // The full name comes back because it is built again from wedvlucht, not from the
        // shortened wedvluchtnaam.
        qor::uitslagnamen::wedvluchtnaamZetten();
        QCOMPARE(g.wedvluchtnaam, QStringLiteral("A07-Maastricht-Oost"));
        QCOMPARE(qor::uitslagnamen::lijstbestand("ABCD", g.wedvluchtnaam, "-mandenlijst.txt"),
                 m_folder.path() + "/output/ABC-A07-Maastricht-Oost-mandenlijst.txt");
        // A list's PDF and its text file share one name.
        QCOMPARE(qor::uitslagnamen::documenttitel("ABCD", "A25-Quievrain ", "-uitslag.txt"),
                 QStringLiteral("ABC-A25-Quievrain-uitslag.pdf"));
        // A suffix that already ends in ".pdf" stays as it is.
        QCOMPARE(qor::uitslagnamen::documenttitel("ABCD", g.wedvluchtnaam, "-Lichtstaten.pdf"),
                 QStringLiteral("ABC-A07-Maastricht-Oost-Lichtstaten.pdf"));
    }
};

// Runs the tests without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestPrizeFile)
#include "tst_prizefile.moc"
