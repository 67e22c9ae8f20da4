// The copies of the basketing statements in the results run: the pigeons a
// copy lists (from sequence number 1, at most the pigeons entered), the
// vaccination mark, and the copy's lines with its own sheet's costs.

#include "coresupport.h"

#include "core/records.h"
#include "results/statementcopies.h"

#include <QTest>

using namespace qor;
using namespace qor::kopiestaat;

namespace {
// A fixed today, passed to the code under test as the current date, keeps the vaccination ages and
// the printed copy independent of the day the test runs.
const QDate Vandaag(2024, 5, 17);
}

class TestStatementCopies : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with vaccinationMark() by name and runs that test once per row. Column
    // names and types must match the QFETCH lines there.
    void vaccinationMark_data()
    {
        QTest::addColumn<bool>("gevonden");
        QTest::addColumn<int>("vaccin");
        QTest::addColumn<int>("dagen");
        QTest::addColumn<QString>("merk");
        // Not being registered outranks the vaccine flag: it is set here, yet the mark is three
        // blanks and not NOK.
        QTest::newRow("not registered") << false << 1 << 10 << "   ";
        QTest::newRow("not vaccinated") << true << 0 << 10 << "NOK";
        QTest::newRow("364 days ago") << true << 1 << 364 << " OK";
        // The limit is counted in days, not by calendar year. With 29 February 2024 in between,
        // 365 days before 17 May 2024 is 18 May 2023, not yet a full year ago, and already NOK; 19
        // May 2023 is still OK.
        QTest::newRow("365 days ago") << true << 1 << 365 << "NOK";
    }
    void vaccinationMark()
    {
        QFETCH(bool, gevonden);
        QFETCH(int, vaccin);
        QFETCH(int, dagen);
        QFETCH(QString, merk);
        QCOMPARE(vaccinatie(gevonden, vaccin, Vandaag.addDays(-dagen), Vandaag), merk);
    }

    void pigeonsOfTheCopy()
    {
        // Declared before the stores, so it is destroyed after them and outlives their use of its
        // files.
        qortest::ProgramFolder folder;
        qortest::freshProgram(folder);
        RecordStore duif, hok;
        QVERIFY(createStore(duif, folder.file(QStringLiteral("r_duiven")), DuifRecord()));
        QVERIFY(createStore(hok, folder.file(QStringLiteral("hok")), HokringRecord()));
        auto maak = [&duif](const QString &lid, int get) {
            duif.addNew();
            duif.setField(QStringLiteral("Lid"), lid);
            duif.setField(QStringLiteral("Get(1)"), get);
            // Member number plus the sequence number padded to four digits: member 12340001 with
            // pigeon 3 gives 123400010003.
            duif.setField(QStringLiteral("Lidget"), lid + QStringLiteral("%1").arg(get, 4, 10, QLatin1Char('0')));
            duif.setField(QStringLiteral("Alu-ring"), QString::number(1234000 + get));
            duif.setField(QStringLiteral("Ringkey"), ringkey(24, 1234000 + get));
            duif.setField(QStringLiteral("1e-band"), get == 1 ? 123 : 0);
            QVERIFY(duif.update());
        };
        for (int get = 1; get <= 5; ++get)
            maak(QStringLiteral("12340001"), get);
        // This member starts at 2, for the case without a pigeon 1 below.
        for (int get = 2; get <= 5; ++get)
            maak(QStringLiteral("12340002"), get);
        // Only the ring of pigeon 1 is registered, with vaccine 0. That yields NOK for the first
        // pigeon and blanks for the second, whose ring is not found.
        hok.addNew();
        hok.setField(0, ringkey(24, 1234001));
        hok.setField(QStringLiteral("Ringnummer"), QStringLiteral("1234001"));
        hok.setField(QStringLiteral("Vaccin"), 0);
        QVERIFY(hok.update());

        // Five pigeons are stored for this member; the limit of 3 cuts the list.
        const QList<Duif> d = leesDuiven(duif, hok, QStringLiteral("12340001"), 3, Vandaag);
        QCOMPARE(d.size(), 3);
        QCOMPARE(d.first().band1, 123);
        QCOMPARE(d.first().vaccin, QStringLiteral("NOK"));
        QCOMPARE(d.at(1).vaccin, QStringLiteral("   "));
        // Without a pigeon numbered 1 the copy lists no pigeons.
        QVERIFY(leesDuiven(duif, hok, QStringLiteral("12340002"), 4, Vandaag).isEmpty());

        Kopie k;
        k.nu = QDateTime(Vandaag, QTime(22, 0));
        k.wedvluchtnaam = QStringLiteral("A24-Arras");
        k.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
        k.lidnr = QStringLiteral("12340001");
        k.naam = QStringLiteral("JANSEN");
        k.lokaal = QStringLiteral("1234");
        k.clubnaam = QStringLiteral("DE DUIF ");
        k.plaats = QStringLiteral("ASSEN");
        k.organisatie = QStringLiteral("A01-NPO");
        k.ps.poulenaam[1] = QStringLiteral("INLEG");
        // Amounts are whole cents: 50 is 0.50 per entry, and the freight of 10 is 0.10 per pigeon.
        k.ps.inlegbedrag[1] = 50;
        k.ps.vracht = 10;
        k.telling.poul[1] = 3;
        k.telling.uitbetaald = 500;
        k.duiven = d;
        const QStringList r = opmaken(k, 60);
        QCOMPARE(r.at(1), QStringLiteral("WEDVLUCHT    : A24-Arras, Losdatum: za 18/05/2024 07:30:00 uur"));
        // The club name ends in a blank, yet exactly one blank separates it from the town.
        QCOMPARE(r.at(3), QStringLiteral("INKORFCENTRUM: 1234 DE DUIF ASSEN"));
        QCOMPARE(r.at(5), QStringLiteral("POULE-STAAT: A01-NPO"));
        QCOMPARE(r.at(11), QStringLiteral(" Get   1e-band   2e-band    Chipring     J-Aluring    Mandnr  Vaccin"));
        // Band 123 is printed with four digits as 0123; the second band and the chip ring were
        // never set and stay blank.
        QCOMPARE(r.at(13), QStringLiteral("   1      0123                          24-1234001               NOK"));
        // 3 x 0.10 freight + 3 x 0.50 less 5.00 paid out before.
        QVERIFY(r.contains(QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN                     -3.20")));
        QVERIFY(r.last().startsWith(QStringLiteral("HANDTEKENING DEELNEMER")));
        QVERIFY(!r.join(QLatin1Char('\n')).contains(QStringLiteral("REEDS BETAALD")));

        // What the basketing booked as paid is named, and only the rest asked.
        k.telling.uitbetaald = 0;
        // The copy now owes 0.30 + 1.50 = 1.80. With 1.50 booked, 0.30 remains, and the positive
        // balance changes the closing line from ONTVANGEN to BETALEN.
        k.telling.betaald = 150;
        const QStringList betaald = opmaken(k, 60);
        QVERIFY(betaald.contains(QStringLiteral("REEDS BETAALD                                         1.50")));
        QVERIFY(betaald.contains(QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN                        0.30")));
        qortest::fixture(duif.close(), duif.lastError());
        qortest::fixture(hok.close(), hok.lastError());
    }
};

QTEST_GUILESS_MAIN(TestStatementCopies)
#include "tst_statementcopies.moc"
