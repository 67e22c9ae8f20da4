// The home-stop services without a window: the addresses asked (the race
// number, the lower case, the numbers a path can carry, the dates around
// the release), the member token and fancier number, and turning each
// vendor's answer into what the program reads. A Tipes file gets the
// participant's centre and is sealed again so that the race file reader
// takes it; a damaged one is refused before anything is changed.

#include "clocks/thuisafslag.h"
#include "exchange/racefilereader.h"
#include "exchange/udpline.h"

#include "testpaths.h"
#include "testsupport.h"

#include <QTest>

using namespace qor;
using namespace qor::clocks::thuisafslag;

namespace {
const QString kGouden = QStringLiteral(QOR_TEST_DATA "/exchange/WA252466-ORLEANS.UDP");

// Every line checked and the trailer's figures right.
bool leesbaar(const QByteArray &bytes)
{
    const racefile::Bestandscontrole c = racefile::controleerBestand(bytes);
    return c.fout.isEmpty() && !c.goed.contains(false);
}
} // namespace

class TestThuisafslag : public QObject {
    Q_OBJECT
private slots:
    void adressen_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("verwacht");
        const QDate los(2025, 5, 17);
        QTest::newRow("tipes") << tipesAdres(QStringLiteral("https://Thuis.Example/"), 2025, QStringLiteral("A05"),
                                             QStringLiteral("12345678"), QStringLiteral(".UDP"))
                               << QStringLiteral("https://thuis.example/nl/2025/5/a05-12345678.udp");
        QTest::newRow("tipes document over http")
            << tipesAdres(QStringLiteral("https://thuis.example"), 2025, QStringLiteral("V12"), QStringLiteral("12345678"),
                          QStringLiteral(".pdf"))
            << QStringLiteral("http://thuis.example/nl/2025/12/v12-12345678.pdf");
        QTest::newRow("tipes short member number") << tipesAdres(QStringLiteral("https://t.example"), 2025,
                                                                 QStringLiteral("A05"), QStringLiteral("1234"),
                                                                 QStringLiteral(".udp"))
                                                   << QString();
        QTest::newRow("tipes code with a path") << tipesAdres(QStringLiteral("https://t.example"), 2025,
                                                              QStringLiteral("../"), QStringLiteral("12345678"),
                                                              QStringLiteral(".udp"))
                                                << QString();
        QTest::newRow("benzing") << benzingAdres(QStringLiteral("https://calc.example"), QStringLiteral("ABC123"),
                                                 QStringLiteral("6268"), los)
                                 << QStringLiteral("https://calc.example/api/calculators/v3/?api_key=ABC123&country=nl"
                                                   "&token=6268&format=udp&date_from=2025-05-07&date_to=2025-05-22"
                                                   "&client=QOR2000");
        QTest::newRow("benzing key encoded") << benzingAdres(QStringLiteral("https://calc.example"),
                                                             QStringLiteral("A&B=C"), QStringLiteral("62"), los)
                                             << QStringLiteral("https://calc.example/api/calculators/v3/?api_key=A%26B%3DC"
                                                               "&country=nl&token=62&format=udp&date_from=2025-05-07"
                                                               "&date_to=2025-05-22&client=QOR2000");
        QTest::newRow("unikon") << unikonRaceAdres(QStringLiteral("https://Race.Example"), los, QStringLiteral("0123400567"),
                                                   QStringLiteral("ABCDEF"))
                                << QStringLiteral("https://race.example/api/race?from=2025-05-13&to=2025-05-22"
                                                  "&fancier=0123400567&key=abcdef");
        QTest::newRow("unikon pdf") << unikonPdfAdres(QStringLiteral("https://race.example"),
                                                      QStringLiteral("5F0A1B2C3D4E5F6071829304"), QStringLiteral("K"))
                                    << QStringLiteral("https://race.example/api/race/5f0a1b2c3d4e5f6071829304/pdf?key=k");
        QTest::newRow("unikon pdf of a bad id") << unikonPdfAdres(QStringLiteral("https://race.example"),
                                                                  QStringLiteral("../../x"), QStringLiteral("K"))
                                                << QString();
    }
    void adressen()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, verwacht);
        QCOMPARE(url.isValid() ? url.toString(QUrl::FullyEncoded) : QString(), verwacht);
    }

    void nummers()
    {
        QCOMPARE(tipesVluchtnummer(QStringLiteral("A05")), 5);
        QCOMPARE(unikonLiefhebber(QStringLiteral("12340567")), QStringLiteral("0123400567"));
        // The last character first, each as two hexadecimal digits.
        const QString lid = QStringLiteral("12345678");
        QString verwacht;
        for (int i = 7; i >= 0; --i)
            verwacht += QStringLiteral("%1").arg(lid.at(i).unicode() ^ 0x5A, 2, 16, QLatin1Char('0')).toUpper();
        QCOMPARE(benzingToken(lid), verwacht);
        QCOMPARE(benzingToken(lid).size(), 16);
    }

    // The centre goes into positions 4-7 of every line; the file stays
    // readable (check codes and trailer figures follow); anything after the
    // trailer is gone; a file with plain line feeds is taken as well.
    void tipesKrijgtHetCentrum()
    {
        QByteArray gouden = qortest::readAll(kGouden);
        QVERIFY(leesbaar(gouden));
        gouden.replace("\r\n", "\n");
        const Racebestand b = tipesOmzetten(gouden + "nog iets\n", QStringLiteral("7777"));
        QVERIFY2(b.gelukt(), qPrintable(b.fout));
        QVERIFY(leesbaar(b.bytes));
        const QList<QByteArray> regels = udp::udpregels(b.bytes);
        QCOMPARE(regels.size(), udp::udpregels(gouden).size());
        QVERIFY(regels.first().startsWith(udp::kFamilieLosplaats));
        QVERIFY(regels.last().startsWith(udp::kFamilieControle));
        for (const QByteArray &r : regels.mid(1, regels.size() - 2))
            QCOMPARE(r.mid(3, 4), QByteArray("7777"));
        QVERIFY(b.bytes.endsWith("\r\n"));
    }

    void tipesBeschadigdGeweigerd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray gouden = qortest::readAll(kGouden);
        QByteArray veranderd = gouden;
        const qsizetype duif = veranderd.indexOf("\r\n407") + 2;
        veranderd[duif + 20] = veranderd[duif + 20] == '1' ? '2' : '1';
        QTest::newRow("a line changed") << veranderd;
        QTest::newRow("no trailer") << gouden.left(gouden.indexOf("\r\n904") + 2);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a web page") << QByteArray("<html><body>Niet gevonden</body></html>\n");
    }
    void tipesBeschadigdGeweigerd()
    {
        QFETCH(QByteArray, bytes);
        const Racebestand b = tipesOmzetten(bytes, QStringLiteral("7777"));
        QVERIFY(!b.gelukt());
        QVERIFY(b.bytes.isEmpty());
    }

    // The last line of the answer that names the member's race file, cut at
    // its escaped line breaks; its letters as sent.
    void benzingRegels()
    {
        const QByteArray antwoord = "[\"oud\\nWA2512345678\\n\"]\n"
                                    "{\"00005 Orl\\u00e9ans\\nwa2512345678 Jansen\\n904\"}\r\n"
                                    "{\"anders\"}\n";
        const Racebestand b = benzingOmzetten(antwoord, QStringLiteral("A25"), QStringLiteral("12345678"));
        QVERIFY2(b.gelukt(), qPrintable(b.fout));
        QCOMPARE(b.bytes, QByteArray("00005 Orl\\u00e9ans\r\nwa2512345678 Jansen\r\n904\"}\r\n"));
        QVERIFY(!benzingOmzetten(antwoord, QStringLiteral("A26"), QStringLiteral("12345678")).gelukt());
    }

    void unikonRaceGevonden()
    {
        // The clock's header line with the race code, 17 lines, then the
        // pigeons; the id is the last one given before the race.
        const QByteArray json = "{\"id\":\"5f0a1b2c3d4e5f6071829304\",\"name\":\"A24 Orleans\"},\n"
                                "{\"id\":\"aaaaaaaaaaaaaaaaaaaaaaaa\",\n"
                                " \"A25 Vierzon\\r\\na\\r\\nb\\r\\nc\\r\\nd\\r\\ne\\r\\nf\\r\\ng\\r\\nh\\r\\ni"
                                "\\r\\nj\\r\\nk\\r\\nl\\r\\nm\\r\\nn\\r\\no\\r\\np\\r\\nq\\r\\nduif1\\r\\nduif2\n"
                                "\"},{\"id\":\"bbbbbbbbbbbbbbbbbbbbbbbb\",\n"
                                " \"A25 later\\r\\nx\"}\n";
        const UnikonRace r = unikonRace(json, QStringLiteral("A25"));
        QVERIFY(r.gevonden);
        QCOMPARE(r.id, QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaa"));
        QCOMPARE(r.kop, QStringLiteral("A25 VIERZON"));
        QCOMPARE(r.duiven, (QStringList{QStringLiteral("DUIF1"), QStringLiteral("DUIF2")}));
        QVERIFY(!unikonRace(json, QStringLiteral("A26")).gevonden);
    }
};

QTEST_GUILESS_MAIN(TestThuisafslag)
#include "tst_thuisafslag.moc"
