#include "results/workfiles.h"

#include "coresupport.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <limits>

namespace wb = qor::werkbestanden;

class TestWorkFiles : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder m_folder;

private slots:
    void init() { qortest::freshProgram(m_folder); }
    void cleanup() { wb::closetempfile(); }

    void codes()
    {
        QCOMPARE(wb::poulcode(1), QChar('0'));
        QCOMPARE(wb::poulcode(10), QChar('9'));
        QCOMPARE(wb::poulcode(11), QChar('A'));
        QCOMPARE(wb::poulcode(36), QChar('Z'));
        QCOMPARE(wb::poulnummer('z'), 36);
        QCOMPARE(wb::poulnummer('#'), 0);
        QCOMPARE(wb::zoneindex(""), 1);
        QCOMPARE(wb::zoneindex("n2"), wb::poulnummer('N'));
        QCOMPARE(wb::zoneindex("-"), 0);
        QCOMPARE(wb::vitesseindex(21.5), QStringLiteral("-000021.500000000000"));
        // The text order of the keys is the order of the speeds.
        QVERIFY(wb::vitesseindex(9.999999999999) < wb::vitesseindex(10.0));
        QCOMPARE(wb::eersteversleutel(7, "2034"), QStringLiteral("Eerstever000072034"));
        QCOMPARE(wb::prijssleutel("2034", "20340012", 12), QStringLiteral("2034203400120001" "2"));
    }

    // The ranking index is the speed printed with twelve decimals, rounded
    // exactly as printf rounds: ties (a 5 and nothing after it in the
    // binary value) go to the even digit, and a speed that rounds up to a
    // million keeps all its digits.
    void rankingIndexRoundsLikePrintf()
    {
        const auto printf12 = [](double v) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "-%019.12f", v);
            return QString::fromLatin1(buf);
        };
        QList<double> speeds = {0.0, 1e-13, std::ldexp(1.0, -13), 3 * std::ldexp(1.0, -13), std::ldexp(1.0, -40),
                                0.5, 999999.9999999999, std::nextafter(1e6, 0.0), 1.0 / 3.0, 17.000000000000500,
                                std::numeric_limits<double>::denorm_min()};
        QRandomGenerator rnd(7);
        for (int i = 0; i < 20000; ++i)
            speeds.append(rnd.generateDouble() * (i % 2 ? 30.0 : 1e6));
        for (double v : speeds)
            QCOMPARE(wb::vitesseindex(v), printf12(v));
    }

    // A run makes the three files empty under "\temp"; records with the same
    // key live side by side; a prefix search ignores case; closing removes
    // every file of the folder.
    void lifecycle()
    {
        QVERIFY(wb::opentempfile());
        wb::Werkbestanden &w = wb::werkbestanden();
        QVERIFY(w.tempprijzn.isOpen() && w.uitslagtemp.isOpen() && w.prijzenn.isOpen());
        QCOMPARE(w.tempprijzn.fieldNames().size(), 36);
        QCOMPARE(w.tempprijzn.info(), 0);
        QVERIFY(w.tempprijzn.afterLast("Vitesseindex"));
        QCOMPARE(w.tempprijzn.get("Vitesseindex", qor::KeyedFile::Previous), 1);

        for (int i = 0; i < 2; ++i) {
            w.prijzenn.clearBuffer();
            w.prijzenn.store("Prijsk", wb::seriesleutel('A', "20340012", 1));
            w.prijzenn.store("Prijsn", 10 + i);
            QVERIFY(wb::nieuwRecord(w.prijzenn));
        }
        QCOMPARE(w.prijzenn.info(), 2);
        for (const QString &club : {QStringLiteral("2034"), QStringLiteral("2035")}) {
            w.uitslagtemp.clearBuffer();
            w.uitslagtemp.store("Sleutel", wb::eersteversleutel(club == "2034" ? 1 : 4, club));
            QVERIFY(wb::nieuwRecord(w.uitslagtemp));
        }
        QCOMPARE(w.uitslagtemp.get("Sleutel", qor::KeyedFile::NextSamePrefix, "eerstever"), 0);
        QCOMPARE(w.uitslagtemp.fetchText("Sleutel"), QStringLiteral("Eerstever000012034"));
        QCOMPARE(w.uitslagtemp.get("Sleutel", qor::KeyedFile::NextSamePrefix, "eerstever"), 0);
        QCOMPARE(w.uitslagtemp.get("Sleutel", qor::KeyedFile::NextSamePrefix, "eerstever"), 1);

        QVERIFY(wb::maakserie());
        QVERIFY(w.serie2.isOpen());
        QVERIFY(qortest::writeAll(m_folder.file("temp/rest.txt"), "x"));
        wb::closetempfile();
        QVERIFY(!w.tempprijzn.isOpen() && !w.serie2.isOpen());
        QCOMPARE(QDir(m_folder.file("temp")).entryList(QDir::Files).size(), 0);

        // A new run starts from empty files.
        QVERIFY(wb::opentempfile());
        QCOMPARE(w.prijzenn.info(), 0);
    }
};

QTEST_GUILESS_MAIN(TestWorkFiles)
#include "tst_workfiles.moc"
