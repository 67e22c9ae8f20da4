// The two published report lists and the station counts: list lengths, the
// rows left out, the repeated member, the minimum-speed clock time, the
// station and total rows, the prizes line and the short list's cuts.

#include "core/recordstore.h"
#include "core/uitslagkoppen.h"
#include "exchange/meldlijsten.h"
#include "exchange/meldpost.h"
#include "platform/grid.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qor;
using namespace qor::meldpost;

namespace {

// One report as cell texts. The seven strings come first and the other members have defaults, so a
// test can fill a Rij with seven values in braces.
struct Rij {
    QString lid, naam, afstand, constatage, ring, snelheid, lokaal;
    QString mee = QStringLiteral("5");
    QString get = QStringLiteral("2");
    bool geturfd = false;
};

// The grids a list is built from: meldpost holds the reported pigeons, gezet the stations with the
// numbers set. meldlijst::meldlijst also writes to gezet, so the counts can be read there
// afterwards.
struct Tabellen {
    Grid meldpost, leden, gezet;
    RecordStore vspoule, lid;   // closed: the tables get their layout only

    // The headings must be laid out first, because station and voeg append after the rows already
    // there.
    Tabellen() { uitslagkoppen({meldpost, leden, gezet}, QString(), vspoule, lid, 1); }

    void station(const QString &lokaal, int inleg)
    {
        const int r = gezet.rows();
        gezet.setRows(r + 1);
        gezet.setTextMatrix(r, 0, lokaal);
        gezet.setTextMatrix(r, 1, QString::number(inleg));
    }
    void voeg(const Rij &d)
    {
        const int r = meldpost.rows();
        meldpost.setRows(r + 1);
        meldpost.setTextMatrix(r, Klassering, QString::number(r - 1));
        meldpost.setTextMatrix(r, Lidnr, d.lid);
        meldpost.setTextMatrix(r, Naam, d.naam);
        meldpost.setTextMatrix(r, Woonplaats, QStringLiteral("ARNHEM"));
        meldpost.setTextMatrix(r, Afstand, d.afstand);
        meldpost.setTextMatrix(r, Constatage, d.constatage);
        meldpost.setTextMatrix(r, Aluring, d.ring);
        meldpost.setTextMatrix(r, Snelheid, d.snelheid);
        meldpost.setTextMatrix(r, Lokaal, d.lokaal);
        meldpost.setTextMatrix(r, Mee, d.mee);
        meldpost.setTextMatrix(r, Gett, d.get);
        meldpost.setCellChecked(r, Turven, d.geturfd ? CellCheck::Checked : CellCheck::Unchecked);
    }
    // `n` pigeons of different members, fastest first.
    void duiven(int n)
    {
        // Pigeon i = 0 gets member 12340001, arrival 12:00, ring 24-1000000 and speed 1500.00; i =
        // 9 gets 12340010, 12:09, 24-1000009 and 1491.00. The minute comes from i, so n may not go
        // above 60.
        for (int i = 0; i < n; ++i)
            voeg({QStringLiteral("1234%1").arg(i + 1, 4, 10, QLatin1Char('0')), QStringLiteral("LID %1").arg(i + 1),
                  QStringLiteral("250000"), QStringLiteral("18-05-2024 12:%1:00").arg(i, 2, 10, QLatin1Char('0')),
                  QStringLiteral("24-10000%1").arg(i, 2, 10, QLatin1Char('0')),
                  QStringLiteral("%1.00").arg(1500 - i), QStringLiteral("1234")});
    }
};

// The defaults ask for a list without a cut, since 9999 exceeds the rows used here, and without a
// prizes line. The times are fixed, so headings can be compared as exact text.
meldlijst::Gegevens gegevens(int n = 9999, int prijzen1op = 0)
{
    meldlijst::Gegevens g;
    g.organisatie = QStringLiteral("A01-NPO");
    g.wedvlucht = QStringLiteral("BOURGES");
    g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 0));
    g.noord = QStringLiteral("+470449.10");
    g.oost = QStringLiteral("+022348.20");
    g.nu = QDateTime(QDate(2024, 5, 18), QTime(12, 30, 5));
    // This window opens at 22:15, after the arrivals and the computed clock time in these tests,
    // which lie between 12:00 and 14:05.
    g.ntStart = QDateTime(QDate(2024, 5, 18), QTime(22, 15));
    g.ntEinde = QDateTime(QDate(2024, 5, 19), QTime(5, 0));
    g.welkeSnelheid = 1;
    g.basisafstand = 300000;
    g.prijzen1op = prijzen1op;
    g.n = n;
    // Station 1234 alone has a place name; 1111 and 9999 get an empty one.
    g.plaatsnaam = [](const QString &s) { return s == QLatin1String("1234") ? QStringLiteral("ARNHEM") : QString(); };
    return g;
}

// The pigeon rows of a list: the lines between the heading's dashes and the
// first empty line.
QStringList duifregels(const QStringList &lijst)
{
    QStringList uit;
    qsizetype i = 0;
    // Without a dashed line i ends at the size, the ++i below moves past it and the result is
    // empty. With one, that ++i steps over the dashes, and the stop at an empty line keeps the
    // station table out of the count.
    while (i < lijst.size() && !lijst.at(i).contains(QLatin1String("-----")))
        ++i;
    for (++i; i < lijst.size() && !lijst.at(i).isEmpty(); ++i)
        uit << lijst.at(i);
    return uit;
}

} // namespace

class TestMeldlijsten : public QObject {
    Q_OBJECT

private slots:
    void listLengthFollowsTheBox_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("meldlijst");
        QTest::addColumn<int>("gsm");
        // A box of 3 gives three rows in the long list but two in the short one; at 50 both stop
        // at the ten pigeons there are.
        QTest::newRow("3 of 10") << 3 << 3 << 2;
        QTest::newRow("all") << 9999 << 10 << 10;
        QTest::newRow("more than there are") << 50 << 10 << 10;
    }
    void listLengthFollowsTheBox()
    {
        QFETCH(int, n);
        // This int has the same name as the namespace. The meldlijst:: calls below still compile,
        // because a name before :: is looked up among namespaces, types and templates, not
        // variables.
        QFETCH(int, meldlijst);
        QFETCH(int, gsm);
        Tabellen t;
        t.station(QStringLiteral("1234"), 40);
        t.duiven(10);
        const meldlijst::Gegevens g = gegevens(n);
        QCOMPARE(duifregels(meldlijst::meldlijst(t.meldpost, t.gezet, g)).size(), meldlijst);
        QCOMPARE(duifregels(meldlijst::gsmlijst(t.meldpost, g)).size(), gsm);
    }

    void rowLayouts()
    {
        Tabellen t;
        t.station(QStringLiteral("1234"), 10);
        t.voeg({QStringLiteral("12340001"), QStringLiteral("JANSEN"), QStringLiteral("250000"),
                QStringLiteral("18-05-2024 12:00:00"), QStringLiteral("24-1234567"), QStringLiteral("1234.56"),
                QStringLiteral("1234")});
        const meldlijst::Gegevens g = gegevens();
        const QStringList lijst = meldlijst::meldlijst(t.meldpost, t.gezet, g);
        QCOMPARE(lijst.at(0), QStringLiteral("  QOR2015 Meldingen: A01-NPO, wedvlucht: BOURGES, gelost: 18/05/24 07:00 uur"));
        QCOMPARE(lijst.at(1), QStringLiteral("  Coordinaten losplaats, Noord = +470449.10, Oost = +022348.20"));
        QCOMPARE(lijst.at(2), QStringLiteral("  Laatste update: 18/mei 12:30:05 uur. Start NT: 18-05-2024 22:15:00, "
                                             "einde NT: 19-05-2024 05:00:00"));
        QVERIFY(lijst.at(4).endsWith(QLatin1String("     M/min  Mee Get.")));
        QCOMPARE(duifregels(lijst),
                 QStringList{QStringLiteral("   1  12340001  JANSEN                ARNHEM                250000    "
                                            "24-1234567   18/05 12:00:00   1234.56    5    2")});
        // One reported of ten set is 1 / 10 * 100 = 10.0 percent.
        QVERIFY(lijst.contains(QStringLiteral("    1234         ARNHEM                           10                  1"
                                              "      10.0")));

        const QStringList gsm = meldlijst::gsmlijst(t.meldpost, g);
        QCOMPARE(gsm.at(6), QStringLiteral("  No Naam                 Alu-ring Afstand Zuivere-tijd Snelheid Get Mee"));
        QCOMPARE(gsm.at(7), QString(gsm.at(6).size(), QLatin1Char('-')));
        // 18 May 2024 is a Saturday, hence ZA. Get stands before Mee here, so the row ends in 2
        // and 5 where the long list ends in 5 and 2.
        QCOMPARE(duifregels(gsm), QStringList{QStringLiteral("   1 JANSEN              24-1234567  250000  ZA 12:00:00"
                                                             "  1234.56   2   5")});
        QCOMPARE(gsm.last(), QStringLiteral("Aan deze meldlijst kunnen geen rechten worden ontleend"));
    }

    void repeatedMemberAndLongNames()
    {
        Tabellen t;
        t.station(QStringLiteral("1234"), 10);
        for (int i = 0; i < 3; ++i)
            t.voeg({QStringLiteral("12340001"), QStringLiteral("JANSEN"), QStringLiteral("250000"),
                    QStringLiteral("18-05-2024 12:00:00"), QStringLiteral("24-123456%1").arg(i),
                    QStringLiteral("1200.00"), QStringLiteral("1234")});
        const QString lang = QStringLiteral("VAN DEN HOOGENBAND-PIETERSEN");
        t.voeg({QStringLiteral("12340002"), lang, QStringLiteral("250000"), QStringLiteral("18-05-2024 12:00:00"),
                QStringLiteral("24-7654321"), QStringLiteral("1100.00"), QStringLiteral("1234")});
        const meldlijst::Gegevens g = gegevens();
        const QStringList regels = duifregels(meldlijst::meldlijst(t.meldpost, t.gezet, g));
        QCOMPARE(regels.size(), 4);
        // The distance column, 11 wide from position 55, shows the distance on a member's first
        // row; on that member's later rows it shows the running number, here 2 and 3.
        QCOMPARE(regels.at(0).mid(55, 11), QStringLiteral("     250000"));
        QCOMPARE(regels.at(1).mid(55, 11), QStringLiteral("          2"));
        QCOMPARE(regels.at(2).mid(55, 11), QStringLiteral("          3"));
        QVERIFY(regels.at(3).contains(QStringLiteral("  ") + lang + QStringLiteral(" ARNHEM")));
        // The long list prints the 28 characters of the name whole. The short list cuts it to 20,
        // VAN DEN HOOGENBAND-P, with no blank after it: the 2 that follows is the first digit of
        // ring 24-7654321.
        QCOMPARE(duifregels(meldlijst::gsmlijst(t.meldpost, g)).at(3).mid(5, 21), lang.left(20) + QLatin1Char('2'));
    }

    void minimumSpeedIsAClockTime_data()
    {
        QTest::addColumn<QString>("snelheid");
        QTest::addColumn<QString>("tekst");
        // 5 hours after the release, 100 km beyond the base distance at
        // 800 m/min: 7 h 5 min after the release.
        QTest::newRow("negative") << "-18000.00" << "T140500";
        QTest::newRow("zero is a speed") << "0" << "0000.00";
        QTest::newRow("positive") << "1350.5" << "1350.50";
    }
    void minimumSpeedIsAClockTime()
    {
        QFETCH(QString, snelheid);
        QFETCH(QString, tekst);
        // In the negative case, 18000 seconds after 07:00 is the arrival at 12:00. From there
        // (400000 - 300000) / 800 = 125 minutes lead to 14:05:00, written T140500. Zero does not
        // count as negative and is padded to 0000.00.
        QCOMPARE(meldlijst::snelheidstekst(snelheid.toDouble(), QStringLiteral("18-05-2024 12:00:00"),
                                           QStringLiteral("400000"), gegevens()),
                 tekst);
    }

    void stationTableAndTotal()
    {
        Tabellen t;
        t.station(QStringLiteral("1234"), 10);
        t.station(QStringLiteral("1111"), 4);
        t.voeg({QStringLiteral("12340001"), QStringLiteral("A"), QStringLiteral("250000"),
                QStringLiteral("18-05-2024 12:00:00"), QStringLiteral("24-1"), QStringLiteral("1200"),
                QStringLiteral("1234")});
        // These are the ring and speed texts that meldronde writes for a tally report. The tick is
        // set separately, because geturfd is not among the seven strings.
        Rij turf{QStringLiteral("12340002"), QStringLiteral("Turven"), QStringLiteral("0"), QString(),
                 QStringLiteral("0/0000000"), QStringLiteral("-999999"), QStringLiteral("1234")};
        turf.geturfd = true;
        t.voeg(turf);
        // A station only the reports name.
        t.voeg({QStringLiteral("99990001"), QStringLiteral("B"), QStringLiteral("250000"),
                QStringLiteral("18-05-2024 12:01:00"), QStringLiteral("24-2"), QStringLiteral("1100"),
                QStringLiteral("9999")});

        // Twice, as the cycles do: the total never counts itself.
        for (int ronde = 0; ronde < 2; ++ronde) {
            // The first round adds a row for 9999 and the Totaal row to gezet; the second must
            // reuse both, so the count stays at five rows, heading included. The stations come out
            // sorted although 1234 was added before 1111.
            const QStringList lijst = meldlijst::meldlijst(t.meldpost, t.gezet, gegevens(9999, 0));
            QCOMPARE(duifregels(lijst).size(), 2);   // the tally row is left out
            QCOMPARE(t.gezet.rows(), 5);
            const QStringList stations{t.gezet.textMatrix(1, 0), t.gezet.textMatrix(2, 0), t.gezet.textMatrix(3, 0),
                                       t.gezet.textMatrix(4, 0)};
            QCOMPARE(stations, (QStringList{"1111", "1234", "9999", "Totaal"}));
            QCOMPARE(t.gezet.textMatrix(2, 2), QStringLiteral("2"));   // the tally row counts
            QCOMPARE(t.gezet.textMatrix(2, 3), QStringLiteral("20.0"));
            // Station 9999 has a report but nothing set, so its row reads 0. The total leaves that
            // report out too: 10 + 4 = 14 set and 0 + 2 + 0 = 2 reported.
            QCOMPARE(t.gezet.valueMatrix(3, 1), 0.0);   // no counts without pigeons set
            QCOMPARE(t.gezet.valueMatrix(3, 2), 0.0);
            QCOMPARE(t.gezet.textMatrix(4, 1), QStringLiteral("14"));
            QCOMPARE(t.gezet.textMatrix(4, 2), QStringLiteral("2"));
            QVERIFY(lijst.last().startsWith(QLatin1String("    Totaal ")));
        }
    }

    void prizesLineOnlyWithARatio_data()
    {
        QTest::addColumn<int>("inleg");
        QTest::addColumn<int>("prijzen1op");
        QTest::addColumn<QString>("regel");
        QTest::newRow("ratio 0") << 12 << 0 << "";
        QTest::newRow("nothing set") << 0 << 4 << "";
        // 12 set at one in 4 makes 12 / 4 = 3 prizes; the one reported pigeon is 1 / 3 = 33.3
        // percent of them.
        QTest::newRow("1 in 4") << 12 << 4
                                << "    Aantal prijzen                                 3                  1      33.3";
    }
    void prizesLineOnlyWithARatio()
    {
        QFETCH(QString, regel);
        QFETCH(int, inleg);
        QFETCH(int, prijzen1op);
        Tabellen t;
        t.station(QStringLiteral("1234"), inleg);
        t.duiven(1);
        const QStringList lijst = meldlijst::meldlijst(t.meldpost, t.gezet, gegevens(9999, prijzen1op));
        QCOMPARE(lijst.last().startsWith(QLatin1String("    Aantal prijzen")), !regel.isEmpty());
        if (!regel.isEmpty())
            QCOMPARE(lijst.last(), regel);
    }

    void filesAreWrittenWithCrLf()
    {
        QTemporaryDir map;
        // GSM goes before the extension, or at the end of a name without one.
        QCOMPARE(meldlijst::gsmnaam(QStringLiteral("meldpost.txt")), QStringLiteral("meldpostGSM.txt"));
        QCOMPARE(meldlijst::gsmnaam(QStringLiteral("lijst")), QStringLiteral("lijstGSM"));
        const QString pad = map.filePath(QStringLiteral("meldpost.txt"));
        QVERIFY(meldlijst::schrijven(pad, {QStringLiteral("a"), QStringLiteral("Zoë")}, nullptr));
        QFile f(pad);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The last line is closed with CR LF as well, and ë is the single byte EB rather than a
        // UTF-8 pair. The file is opened without the Text flag, which would drop the CR while
        // reading.
        QCOMPARE(f.readAll(), QByteArray("a\r\nZo\xEB\r\n"));
        QString fout;
        // The folder does not exist and is not made: schrijven returns false and puts a reason in
        // fout.
        QVERIFY(!meldlijst::schrijven(map.filePath(QStringLiteral("geen/map/x.txt")), {}, &fout));
        QVERIFY(!fout.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMeldlijsten)
#include "tst_meldlijsten.moc"
