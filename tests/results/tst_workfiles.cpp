#include "results/workfiles.h"

#include "results/storeio.h"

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
        // A number keeps its digits where they pass the width.
        QCOMPARE(wb::seriesleutel('A', "20340012", 3), QStringLiteral("A203400120003"));
        QCOMPARE(wb::gratissleutel("20340012", 12345), QStringLiteral("@2034001212345"));
        QCOMPARE(wb::sensatiesleutel('B', "2034", 7), QStringLiteral("B20340007"));
        QCOMPARE(wb::positiesleutel("2034 ", 100000), QStringLiteral("2034 100000"));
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

    // The run's records go to the three files with running record keys that
    // go on from file to file (tempprijzn, Uitslag-temp, Prijzenn), as
    // written one after the other, whichever file is written first.
    void runWritesTheThreeFiles()
    {
        using namespace qor::uitslag;
        Samenstelling s;
        for (const char *lid : {"20340012", "20350001"}) {
            TempPrijs t;
            t.sleutel = QString::fromLatin1(lid) + "1";
            t.npolid = t.rangnaam = QString::fromLatin1(lid);
            t.naam = QStringLiteral("Naam die langer is dan twintig tekens");
            t.snelheid = t.npolid.endsWith('1') ? 21.5 : 19.25;
            t.ad = 40000;
            t.zuivtijd = QDateTime(QDate(2026, 5, 2), QTime(7, 5, s.duiven.isEmpty() ? 9 : 59));
            s.duiven.append(t);
        }
        s.rangorde = {1, 0};
        Resultaat u;
        u.clubtotalen["2034"] = Clubtotaal{QStringLiteral("2034"), 12, 3, 1, 250, 1000, 1575};
        u.prijzenlid.insert(QStringLiteral("20350001"), 1);
        PrijzennRecord p;
        p.prijsk = wb::prijssleutel("2035", "20350001", 1);
        p.prijsn = 1;
        p.perc = QStringLiteral("0100.0000");
        u.prijzenn = {p};
        QVERIFY(wb::opentempfile());
        QString fout;
        QVERIFY2(werkbestandenSchrijven(s, u, &fout), qPrintable(fout));
        wb::Werkbestanden &w = wb::werkbestanden();
        const auto inhoud = [](qor::KeyedFile &f, const char *veld) {
            QStringList uit;
            if (!f.forEach([&](const QString &key) { uit << key + '=' + f.fetchText(QString::fromLatin1(veld)); }))
                uit << QStringLiteral("niet gelezen");
            return uit;
        };
        QCOMPARE(inhoud(w.tempprijzn, "Vitesseindex"),
                 (QStringList{"1=-000019.250000000000", "2=-000021.500000000000"}));
        QCOMPARE(w.tempprijzn.get("Sleutel", qor::KeyedFile::Exact, "203400121"), 0);
        QCOMPARE(w.tempprijzn.fetchText("Naam"), QStringLiteral("Naam die langer is d"));
        QCOMPARE(w.tempprijzn.fetch("AD").toInt(), 32767);
        QCOMPARE(w.tempprijzn.fetchText("Klokdatum"), QStringLiteral("02-05-26 07:05:09"));
        QCOMPARE(inhoud(w.uitslagtemp, "Sleutel"),
                 (QStringList{"3=Centrum2034", "4=2035000100001", "5=2034001200002", "6=Max20350001"}));
        QCOMPARE(inhoud(w.prijzenn, "Perc"), (QStringList{"7=0100.0000"}));
        QCOMPARE(w.volgnummer, 7);
        QVERIFY(w.uitslagtemp.afterLast("prijs"));
        QCOMPARE(w.uitslagtemp.get("prijs", qor::KeyedFile::Previous), 0);   // the key indexes are built
        QCOMPARE(w.uitslagtemp.fetchText("Lid"), QStringLiteral("20350001"));
    }
};

QTEST_GUILESS_MAIN(TestWorkFiles)
#include "tst_workfiles.moc"
