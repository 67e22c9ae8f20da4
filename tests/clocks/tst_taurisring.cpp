// The Tauris ring record, read and written.

#include "clocks/taurisring.h"

#include <QtTest>

using namespace qor::clocks;

// Holds the ring coding to one fixed example, to round trips and to input it must refuse. Written
// out, a ring is 12 bytes; reading takes the 7 ring bytes and the 4 chip bytes apart.
class TestTaurisring : public QObject {
    Q_OBJECT

private slots:
    void voorbeeld();
    void heenEnTerug_data();
    void heenEnTerug();
    void nietTeCoderen();
};

// One known ring in both directions, so reading and writing cannot share a mistake that a round
// trip would hide.
void TestTaurisring::voorbeeld()
{
    const QByteArray record = QByteArray::fromHex("B7240065907DB0");
    // fromHex skips characters that are not hex digits, so this first makes sure the example came
    // through whole.
    QCOMPARE(record.toHex().toUpper(), QByteArray("B7240065907DB0"));
    const auto r = taurisringen(record, QByteArray::fromHex("0A1B2C3D"));
    QVERIFY(r);
    QCOMPARE(r->sexe, QStringLiteral("V"));
    QCOMPARE(r->jaar, 23);
    // The country is optional; the question mark turns a missing one into a plain mismatch.
    QCOMPARE(r->land.value_or(QStringLiteral("?")), QStringLiteral("NL"));
    QCOMPARE(r->ringnummer, QStringLiteral("5032176"));
    QCOMPARE(r->chipcode, QStringLiteral("0A1B2C3D"));

    const auto bytes = taurisringBytes("V", "23", "NL", "5032176", "0A1B2C3D", true);
    QVERIFY(bytes);
    QCOMPARE(bytes->toHex().toUpper(), QByteArray("B7240065907DB0" "0A1B2C3D" "00"));
    // One byte short of a ring record: refused, not read as far as it goes.
    QVERIFY(!taurisringen(record.left(6), QByteArray(4, '\0')));
}

void TestTaurisring::heenEnTerug_data()
{
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<QString>("jaar");
    QTest::addColumn<QString>("land");
    QTest::addColumn<QString>("ring");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<bool>("geldig");
    QTest::addColumn<QString>("sexeTerug");
    QTest::addColumn<int>("jaarTerug");
    QTest::addColumn<QString>("landTerug");   // "-" when the country is not in the table
    QTest::addColumn<QString>("ringTerug");
    QTest::addColumn<QString>("chipTerug");
    // No sex is written as an empty text but comes back as two spaces.
    QTest::newRow("year 0, no sex") << "" << "0" << "D" << "0000001" << "12345678" << true << "  " << 0 << "D"
                                    << "0000001" << "12345678";
    // A chip marked as not valid goes out as zeros, whatever code was given.
    QTest::newRow("2025 is 25") << "V" << "2025" << "NL" << "2345678" << "7A000001" << false << "V" << 25 << "NL"
                                << "2345678" << "00000000";
    QTest::newRow("2031 is 31") << "V" << "31" << "NL" << "2345678" << "" << true << "V" << 31 << "NL" << "2345678"
                                << "00000000";
    // A country outside the table does not stop the coding: the ring itself survives and only the
    // country comes back empty.
    QTest::newRow("other country") << "M" << "22" << "RO" << "7654321" << "" << true << "M" << 22 << "-"
                                   << "7654321" << "00000000";
    QTest::newRow("six digits padded") << "M" << "22" << "NL" << "853172" << "" << true << "M" << 22 << "NL"
                                       << "0853172" << "00000000";
}

// Writes each ring, checks length and closing zero, then reads the two parts back. The expected
// values have columns of their own because not everything returns as it went in.
void TestTaurisring::heenEnTerug()
{
    QFETCH(QString, sexe);
    QFETCH(QString, jaar);
    QFETCH(QString, land);
    QFETCH(QString, ring);
    QFETCH(QString, chip);
    QFETCH(bool, geldig);
    const auto bytes = taurisringBytes(sexe, jaar, land, ring, chip, geldig);
    QVERIFY(bytes);
    QCOMPARE(bytes->size(), 12);
    QCOMPARE(bytes->at(11), '\0');
    const auto r = taurisringen(bytes->left(7), bytes->mid(7, 4));
    QVERIFY(r);
    QTEST(r->sexe, "sexeTerug");
    QTEST(r->jaar, "jaarTerug");
    QTEST(r->land.value_or(QStringLiteral("-")), "landTerug");
    QTEST(r->ringnummer, "ringTerug");
    QTEST(r->chipcode, "chipTerug");
}

void TestTaurisring::nietTeCoderen()
{
    QVERIFY(!taurisringBytes("X", "23", "NL", "1234567", "", true));        // unknown sex
    QVERIFY(!taurisringBytes("M", "50", "NL", "1234567", "", true));        // year beyond the field
    // A ring of the last century has no year value of its own: written as
    // 25 to 29 it would come back as a ring of 2025 to 2029.
    QVERIFY(!taurisringBytes("M", "99", "NL", "1234567", "", true));
    // The same holds for a year written in full; cutting it to two digits may not slip it through.
    QVERIFY(!taurisringBytes("M", "1995", "NL", "1234567", "", true));
    // Eight digits do not fit the field, and letters are refused instead of being read as far as
    // the digits go.
    QVERIFY(!taurisringBytes("M", "23", "NL", "12345678", "", true));       // longer ring numbers
    QVERIFY(!taurisringBytes("M", "23", "NL", "12AB567", "", true));
}

QTEST_GUILESS_MAIN(TestTaurisring)
#include "tst_taurisring.moc"
