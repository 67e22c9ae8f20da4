// The report lists of the arrival-report table: which rows each list takes
// (the box's count, the start number, the ten of the teletext list), the
// layout of a line, the station counts with their total, and the names of
// the list file and of its mail copy.

#include "core/uitslagkoppen.h"
#include "exchange/meldpostlijst.h"
#include "platform/grid.h"

#include <QTest>

#include <tuple>

using namespace qor;
using namespace qor::meldpostlijst;

namespace {

int k(const char *sleutel)
{
    return meldpostkolom(QString::fromLatin1(sleutel));
}

// A report table of `n` reports: report i (from 1) is slower the higher i,
// reported in the opposite order, at station 0001 (odd) or 0002 (even).
void tabel(Grid &t, int n)
{
    t.setCols(16);
    t.setRows(2);
    t.setFixedRows(2);
    t.setColDataType(k("Meldtijd"), ColType::Date);
    for (int i = 1; i <= n; ++i) {
        const int r = t.rows();
        t.setRows(r + 1);
        t.setTextMatrix(r, k("klassering"), QString::number(i));
        t.setTextMatrix(r, k("npo-lidnummer"), QStringLiteral("0527%1").arg(i, 4, 10, QLatin1Char('0')));
        t.setTextMatrix(r, k("Naam"), QStringLiteral("LID %1").arg(i));
        t.setTextMatrix(r, k("afstand"), QStringLiteral("512345"));
        t.setTextMatrix(r, k("constatage"), QStringLiteral("18-05-2024 12:%1:05").arg(i, 2, 10, QLatin1Char('0')));
        t.setTextMatrix(r, k("Aluring"), QStringLiteral("24-100%1").arg(i, 4, 10, QLatin1Char('0')));
        t.setTextMatrix(r, k("Snelheid"), QString::number(1500.0 - i * 10.5));
        t.setTextMatrix(r, k("woonplaats"), QStringLiteral("DORP"));
        t.setTextMatrix(r, k("Meldtijd"), QStringLiteral("18-05-2024 13:%1:00").arg(60 - i, 2, 10, QLatin1Char('0')));
        t.setTextMatrix(r, k("lokaal"), i % 2 ? QStringLiteral("0001") : QStringLiteral("0002"));
    }
}

const Kop kKop{QStringLiteral("A01 NPO AFDELING 5   "), QStringLiteral("BOURGES ZUID                  "),
               QDateTime(QDate(2024, 5, 18), QTime(7, 30)), 1};

// The data lines of a list: those below the dashed line.
QStringList rijen(const QStringList &regels)
{
    for (int i = 0; i < regels.size(); ++i)
        if (regels.at(i).startsWith(QStringLiteral("--")) || regels.at(i).startsWith(QStringLiteral("  --")))
            return regels.mid(i + 1);
    return {};
}

// A line of the station list.
QString regel(const char *lokaal, const char *gezet, const char *gemeld, const char *pct)
{
    return QString::fromLatin1(lokaal).rightJustified(18) + QString::fromLatin1(gezet).rightJustified(19)
           + QString::fromLatin1(gemeld).rightJustified(19) + QString::fromLatin1(pct).rightJustified(10);
}

} // namespace

class TestMeldpostlijst : public QObject {
    Q_OBJECT
private slots:
    // Which table rows each list takes, and in what order.
    void welkeRijen_data()
    {
        QTest::addColumn<int>("lijst");
        QTest::addColumn<int>("meldingen");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("aantal");
        QTest::addColumn<QStringList>("leden");   // the member numbers listed, in order
        const auto leden = [](std::initializer_list<int> nrs) {
            QStringList l;
            for (int i : nrs)
                l << QStringLiteral("0527%1").arg(i, 4, 10, QLatin1Char('0'));
            return l;
        };
        // The box names the last table row: N = 3 lists two pigeons.
        QTest::newRow("speed, N 3") << 2 << 10 << 1 << 3 << leden({1, 2});
        QTest::newRow("speed, all") << 2 << 10 << 1 << 9999 << leden({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        QTest::newRow("speed, N beyond table") << 2 << 3 << 1 << 50 << leden({1, 2, 3});
        // By report time: the slowest reported first. A later start lists to
        // the end whatever N is.
        QTest::newRow("ZLU from 5") << 1 << 10 << 5 << 3 << leden({6, 5, 4, 3, 2, 1});
        QTest::newRow("ZLU from 1, N 3") << 1 << 10 << 1 << 3 << leden({10, 9});
        QTest::newRow("teletext caps at 10") << 4 << 25 << 1 << 9999
                                             << leden({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    }
    void welkeRijen()
    {
        QFETCH(int, lijst);
        QFETCH(int, meldingen);
        QFETCH(int, start);
        QFETCH(int, aantal);
        QFETCH(QStringList, leden);
        Grid t;
        tabel(t, meldingen);
        // Shuffle the speed order first, so that the list's own sort shows.
        t.sort(k("Meldtijd"), SortOrder::Ascending);
        sorteren(t, Lijst(lijst));
        const std::optional<QStringList> regels = meldpostlijst::regels(t, Lijst(lijst), start, aantal, kKop);
        QVERIFY(regels);
        QStringList gelezen;
        for (const QString &regel : rijen(*regels)) {
            if (lijst == 4) {
                // Teletext lines carry no member number: find it by name.
                const int nr = regel.mid(4, 20).trimmed().mid(4).toInt();
                gelezen << QStringLiteral("0527%1").arg(nr, 4, 10, QLatin1Char('0'));
            } else {
                gelezen << regel.mid(6, 8);
            }
        }
        QCOMPARE(gelezen, leden);
    }

    // A start number beyond the reports lists nothing.
    void voorbijDeTabel()
    {
        Grid t;
        tabel(t, 3);
        QVERIFY(!meldpostlijst::regels(t, Lijst::Zlu, 4, 9999, kKop));
        Grid leeg;
        tabel(leeg, 0);
        QVERIFY(!meldpostlijst::regels(leeg, Lijst::Snelheid, 1, 9999, kKop));
    }

    // Headings and one line of each list, character for character.
    void opmaak()
    {
        Grid t;
        tabel(t, 1);
        t.setTextMatrix(2, k("Gummiband"), QStringLiteral("123"));
        t.setTextMatrix(2, k("vleugelmerk"), QStringLiteral("X"));
        const QStringList zlu = *meldpostlijst::regels(t, Lijst::Zlu, 1, 9999, kKop);
        QCOMPARE(zlu.mid(0, 2),
                 (QStringList{QStringLiteral("  Meldingen: A01 NPO AFDELING 5, wedvlucht: BOURGES ZUID, gelost: "
                                             "18/05/24 07:30 uur"),
                              QStringLiteral("  ")}));
        QCOMPARE(zlu.at(2), QStringLiteral("  No  NPO-lidnr Naam                    Plaats                 Afstand  "
                                           "ruwe-tijd     snelh    voetring  2eband    merk  lokaal"));
        QCOMPARE(zlu.at(3), QString(127, QLatin1Char('-')));
        QCOMPARE(zlu.at(4), QStringLiteral("   1  05270001  LID 1                   DORP                    512345   "
                                           "12:01:05   1489.50  24-1000001     123       X    0001"));

        const QStringList snel = *meldpostlijst::regels(t, Lijst::Snelheid, 1, 9999, kKop);
        QVERIFY(snel.at(2).endsWith(QStringLiteral("ruwe-tijd     M/min")));
        QCOMPARE(snel.at(3), QString(91, QLatin1Char('-')));
        QCOMPARE(snel.at(4), zlu.at(4).left(91));

        // The teletext heading names the unit of the speeds printed, in the
        // unit's pattern.
        Kop sec = kKop;
        sec.welkeSnelheid = 2;
        t.setTextMatrix(2, k("Snelheid"), QStringLiteral("24.81234"));
        const QStringList tele = *meldpostlijst::regels(t, Lijst::Teletekst, 1, 9999, sec);
        QCOMPARE(tele, (QStringList{QStringLiteral(" Teletext-meldingen: A01 NPO AFDELING 5"),
                                    QStringLiteral(" Wedvlucht: BOURGES ZUID, gelost: 18/05 07:30 uur"),
                                    QStringLiteral("  "), QStringLiteral(" No Naam                Plaats          M/sec"),
                                    QStringLiteral("  ---------------------------------------------"),
                                    QStringLiteral("  1 LID 1               DORP            24.8123")}));
        for (const auto &[eenheid, kopregel, snelheid] :
             {std::tuple{1, "Plaats          M/min", "1488.74"}, std::tuple{3, "Plaats          Mm/sec", "24812.3"}}) {
            Kop k2 = kKop;
            k2.welkeSnelheid = eenheid;
            t.setTextMatrix(2, k("Snelheid"), QString::fromLatin1(snelheid));
            const QStringList regels = *meldpostlijst::regels(t, Lijst::Teletekst, 1, 9999, k2);
            QVERIFY2(regels.at(3).endsWith(QLatin1String(kopregel)), qPrintable(regels.at(3)));
            QVERIFY2(regels.at(5).endsWith(QLatin1String(snelheid)), qPrintable(regels.at(5)));
        }
    }

    // Station counts: tally rows count too, a station without pool sheets
    // goes in above the total, a station without pigeons set keeps its
    // percentage, and a count of an earlier list does not linger.
    void lokalenGeteld()
    {
        Grid t;
        tabel(t, 5);                        // 0001: 3 reports, 0002: 2
        t.setTextMatrix(6, k("lokaal"), QStringLiteral("0009"));   // 0001: 2, 0009: 1
        t.setCellChecked(6, k("turven"), CellCheck::Checked);
        Grid gezet;
        gezet.setCols(4);
        gezet.setRows(1);
        gezet.setFixedRows(1);
        gezet.addItem(QStringLiteral("0001\t8"));
        gezet.addItem(QStringLiteral("0002\t0\t7\t12.5"));
        gezet.addItem(QStringLiteral("0003\t5\t4\t80.0"));
        sorteren(t, Lijst::Lokalen);
        const QStringList regels = lokalen(t, gezet, kKop);
        QCOMPARE(regels.at(2), QStringLiteral("  NPO-Inkorflokaal       Duiven gezet      Duiven gemeld         %"));
        QCOMPARE(regels.at(3), QString(66, QLatin1Char('-')));
        QCOMPARE(rijen(regels), (QStringList{regel("0001", "8", "2", "25.0"), regel("0002", "0", "2", "12.5"),
                                             regel("0003", "5", "0", "0.0"), regel("0009", "", "1", "0.0"),
                                             regel("Totaal", "13", "5", "38.0")}));
        QCOMPARE(gezet.rows(), 6);
        QCOMPARE(gezet.textMatrix(5, 0), QStringLiteral("Totaal"));

        // Again, after a report is gone: the total row stays one.
        t.removeItem(t.rows() - 1);
        (void)lokalen(t, gezet, kKop);
        QCOMPARE(gezet.rows(), 6);
        QCOMPARE(gezet.textMatrix(5, 2), QStringLiteral("4"));
    }

    // The list file keeps the race's blanks; the copy that goes with the
    // mail has "-" for each.
    void bestandsnamen()
    {
        const QString snelheid = achtervoegsel(Lijst::Snelheid);
        QCOMPARE(lijstbestand(QStringLiteral("/data/qor"), QStringLiteral("A01"), QStringLiteral("BOURGES ZUID  "),
                              snelheid),
                 QStringLiteral("/data/qor/output/A01-BOURGES ZUID-meldpost.txt"));
        QCOMPARE(mailkopienaam(QStringLiteral("A01"), QStringLiteral("BOURGES ZUID  "), snelheid),
                 QStringLiteral("A01-BOURGES-ZUID-meldpost.txt"));
        QCOMPARE(mailtekst(kKop), QStringLiteral("Meldpost / klassering\r\n\r\nSamenspel/CC   : A01 NPO AFDELING 5\r\n"
                                                 "Wedvlucht vanaf: BOURGES ZUID                  \r\n"
                                                 "Losdatum/tijd  : 18-05-2024 07:30 uur\r\n\r\n"
                                                 "Bestand met de Meldpost / klassering in de bijlage"));
    }
};

QTEST_GUILESS_MAIN(TestMeldpostlijst)
#include "tst_meldpostlijst.moc"
