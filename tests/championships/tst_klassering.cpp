#include "championships/klassering.h"
#include "core/recordstore.h"
#include "core/shared.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"

#include <QTest>

using namespace qor;
using namespace qor::klassering;

namespace {

// A pool sheet of `org` for the member, with `inleg` pigeons entered.
void blad(const QString &org, const QString &lidnr, int inleg)
{
    RecordStore &p = shared().vspoule;
    p.addNew();
    p.setField(QStringLiteral("Org"), org);
    p.setField(QStringLiteral("Lid"), lidnr);
    p.setField(QStringLiteral("OrgLid"), org + lidnr);
    p.setField(QStringLiteral("Inleg"), inleg);
    qortest::fixture(p.update(), p.lastError());
}

// The pigeon last added, clocked at `klok` with `snelheid` m/s (0: not
// clocked), in the Ladies League team `ladies`.
void geklokt(const QTime &klok, double snelheid, const QString &ladies = QString(),
             const QDateTime &ingekorfd = QDateTime())
{
    RecordStore &d = shared().duif;
    d.setIndex(QStringLiteral("Pkey"));
    d.moveLast();
    if (snelheid > 0) {
        d.setField(QStringLiteral("Const-tijd"), klok.toString(QStringLiteral("HHmmss")));
        d.setField(QStringLiteral("Zuiv-tijd"), QDateTime(QDate(2024, 5, 18), klok));
    }
    d.setField(QStringLiteral("Snelheid"), snelheid);
    d.setField(QStringLiteral("Afstand"), 412345.6);
    d.setField(QStringLiteral("Ladies-L naam"), ladies);
    if (ingekorfd.isValid())
        d.setField(QStringLiteral("Ingekorfd"), ingekorfd);
    qortest::fixture(d.update(), d.lastError());
}

QStringList kolom(const Grid &t, int c)
{
    QStringList l;
    for (int r = 1; r < t.rows(); ++r)
        l << t.textMatrix(r, c);
    return l;
}

} // namespace

class TestKlassering : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder *m_folder = nullptr;

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = new qortest::ProgramFolder;
        qortest::freshProgram(*m_folder);
        qortest::inkorfwedvlucht(false);
        globals().Welke_snelheid = 2;
        qortest::lid("05270001", "JANSEN", "1234");
        qortest::lid("05270002", "PIETERS", "1234");
        blad("A01", "05270001", 3);
        blad("A01", "05270002", 5);
        blad("A02", "05270003", 5);
    }
    void cleanup()
    {
        resetShared();
        delete m_folder;
    }

    // The table after each of five arrivals, in order: the fastest first,
    // a pigeon beyond the member's entered count and one of a member without
    // a sheet for the organisation never listed.
    void afterEachArrival()
    {
        struct Aankomst {
            QString lid, ring;
            int get;
            double snelheid;
            QStringList ranglijst;   // rings by rank after this arrival
        };
        const QList<Aankomst> aankomsten = {
            {"05270001", "1000001", 1, 20.0, {"R 24 1000001"}},
            {"05270002", "1000002", 1, 21.5, {"R 24 1000002", "R 24 1000001"}},
            {"05270001", "1000003", 4, 25.0, {"R 24 1000002", "R 24 1000001"}},   // 4 of 3 entered
            {"05270003", "1000004", 1, 30.0, {"R 24 1000002", "R 24 1000001"}},   // no A01 sheet
            {"05270001", "1000005", 2, 20.75, {"R 24 1000002", "R 24 1000005", "R 24 1000001"}},
        };
        int tijd = 0;
        for (const Aankomst &a : aankomsten) {
            qortest::duif(a.lid, "24", a.ring, a.get);
            geklokt(QTime(12, 0).addSecs(++tijd * 60), a.snelheid);
            Grid t;
            QVERIFY(laden(t, "A01"));
            QCOMPARE(kolom(t, kol::Aluring), a.ranglijst);
            QCOMPARE(kolom(t, kol::Nr).join(','), QStringList({"1", "2", "3"}).mid(0, a.ranglijst.size()).join(','));
        }
        Grid t;
        QVERIFY(laden(t, "A01"));
        QCOMPARE(t.textMatrix(1, kol::Naam), QStringLiteral("PIETERS"));
        QCOMPARE(t.textMatrix(1, kol::Npo), QStringLiteral("05270002"));
        QCOMPARE(t.textMatrix(1, kol::Afstand), QStringLiteral("412346"));
        QCOMPARE(t.valueMatrix(1, kol::Snelheid), 21.5);
        QCOMPARE(t.textMatrix(1, kol::Get), QStringLiteral("1"));
        QCOMPARE(globals().ladiesvlucht, 0);
        // A pigeon not clocked is not classified.
        qortest::duif("05270002", "24", "1000006", 2);
        geklokt(QTime(), 0);
        QVERIFY(laden(t, "A01"));
        QCOMPARE(t.rows(), 4);
    }

    // The Ladies League: pigeons with a team name, clocked or not, by team
    // and member; each learns the rank of the next pigeon of its group, kept
    // in its own field (the second rubber band stays as it was).
    void ladiesLeagueNextRank()
    {
        blad("A12", "05270001", 9);
        blad("A12", "05270002", 9);
        const struct {
            QString lid, ring, ladies;
            double snelheid;
        } duiven[] = {
            {"05270001", "2000001", "ROZEN", 22.0},
            {"05270001", "2000002", "ROZEN", 19.0},
            {"05270001", "2000003", "ROZEN", 0},       // not clocked: after the clocked ones
            {"05270002", "2000004", "ROZEN", 23.0},    // another member: a group of its own
            {"05270001", "2000005", "ROZENBOTTEL", 20.0},   // a longer name is another team
            {"05270001", "2000006", "", 24.0},         // no team: not listed
        };
        for (const auto &d : duiven) {
            qortest::duif(d.lid, "24", d.ring, 1);
            geklokt(QTime(12, 0), d.snelheid, d.ladies);
        }
        Grid t;
        QString fout;
        QVERIFY2(laden(t, "A12", {}, &fout), qPrintable(fout));
        QCOMPARE(globals().ladiesvlucht, -1);
        QVERIFY(t.colHidden(kol::Volgende));
        QCOMPARE(kolom(t, kol::Naam), QStringList({"ROZEN", "ROZEN", "ROZEN", "ROZEN", "ROZENBOTTEL"}));
        QCOMPARE(kolom(t, kol::Aluring),
                 QStringList({"24-2000001", "24-2000002", "24-2000003", "24-2000004", "24-2000005"}));
        QCOMPARE(kolom(t, kol::Nr), QStringList({"2", "4", "5", "1", "3"}));
        QCOMPARE(kolom(t, kol::Chipring), QStringList({" 4", " 5", " 0", " 0", " 0"}));
        QCOMPARE(t.textMatrix(1, kol::Antenne), QStringLiteral("2000001"));

        RecordStore &d = shared().duif;
        d.setIndex(QStringLiteral("Ringkey"));
        const struct {
            const char *ring;
            const char *volgende;
        } opgeslagen[] = {{"24-2000001", "4"}, {"24-2000002", "5"}, {"24-2000003", "0"}};
        for (const auto &o : opgeslagen) {
            QCOMPARE(d.seek(QString::fromLatin1(o.ring)), 0);
            QCOMPARE(d.text(VolgendeVeld).trimmed(), QString::fromLatin1(o.volgende));
            QCOMPARE(d.number(QStringLiteral("2e-band")), 0.0);
        }
    }

    // Removal finds each pigeon by the record key its row carries, whatever
    // the row shows; a row whose pigeon is gone stays.
    void removalFindsThePigeon()
    {
        qortest::duif("05270001", "24", "3000001", 1);
        geklokt(QTime(12, 0), 20);
        qortest::duif("05270002", "2024", "853172", 1);   // a four-digit year in the record
        geklokt(QTime(12, 1), 21);
        qortest::duif("05270002", "24", "3000003", 2);
        geklokt(QTime(12, 2), 22);
        Grid t;
        QVERIFY(laden(t, "A01"));
        QCOMPARE(t.textMatrix(2, kol::Aluring), QStringLiteral("R 2024 853172"));
        // Row 3's pigeon is deleted behind the table's back.
        RecordStore &d = shared().duif;
        d.setIndex(QStringLiteral("Pkey"));
        QCOMPARE(d.seek(t.rowData(3).toString()), 0);
        QVERIFY(d.deleteRecord());
        QString fout;
        QStringList weg;
        QCOMPARE(duivenVerwijderen(t, d, {2, 3, 1}, false, &weg, &fout), 2);
        QVERIFY(fout.isEmpty());
        QCOMPARE(weg, QStringList({"R 24 3000003 (lid 05270002)", "R 2024 853172 (lid 05270002)"}));
        QCOMPARE(kolom(t, kol::Aluring), QStringList({"R 24 3000001"}));
        QCOMPARE(d.recordCount(), 0);
    }

    // The basketing control: every entered pigeon by member and basketing
    // time; the seconds since the member's previous basketing, red below 5
    // and yellow above 300.
    void basketingControl()
    {
        const QDateTime t0(QDate(2024, 5, 17), QTime(19, 0, 0));
        const struct {
            QString ring;
            int get, seconden;
        } duiven[] = {{"4000001", 1, 0}, {"4000002", 2, 3}, {"4000003", 3, 8}, {"4000004", 4, 308}};
        for (const auto &x : duiven) {
            qortest::duif("05270002", "24", x.ring, x.get);
            geklokt(QTime(), 0, QString(), t0.addSecs(x.seconden));
        }
        qortest::duif("05270001", "24", "4000005", 1);
        geklokt(QTime(), 0, QString(), t0.addSecs(-100));
        Grid t;
        kontroleInkorving(t, "A01");
        QCOMPARE(kolom(t, kol::Npo), QStringList({"05270001", "05270002", "05270002", "05270002", "05270002"}));
        QCOMPARE(kolom(t, kol::Aluring).first(), QStringLiteral("R 24-4000005"));
        QCOMPARE(kolom(t, kol::Verschil),
                 QStringList({"", "", "      3 sec", "      5 sec", "    300 sec"}));
        QCOMPARE(t.cellBackColor(3, kol::Verschil), QColor(255, 0, 0));
        QVERIFY(!t.cellBackColor(4, kol::Verschil).isValid());
        QVERIFY(!t.cellBackColor(5, kol::Verschil).isValid());
        qortest::duif("05270002", "24", "4000006", 5);
        geklokt(QTime(), 0, QString(), t0.addSecs(609));
        kontroleInkorving(t, "A01");
        QCOMPARE(t.textMatrix(6, kol::Verschil), QStringLiteral("    301 sec"));
        QCOMPARE(t.cellBackColor(6, kol::Verschil), QColor(255, 255, 0));
    }

    // Printed lines: no more rows than the table has; the mail lines get an
    // empty line after every tenth.
    void printAndMailLines()
    {
        for (int i = 0; i < 12; ++i) {
            qortest::duif("05270002", "24", QString::number(5000000 + i), 1);
            geklokt(QTime(12, i), 20 + i);
        }
        blad("A01", "05270002", 50);
        Grid t;
        QVERIFY(laden(t, "A01"));
        const QString kop = koptekst("A01-NPO  ", "BOURGES", QDateTime(QDate(2024, 5, 18), QTime(8, 15)));
        QCOMPARE(kop, QStringLiteral("A01-NPO, wedvlucht: BOURGES, gelost: za 18/mei/2024 08:15 uur"));
        const QStringList p = printregels(t, 500, kop);
        QCOMPARE(p.size(), 4 + 12);
        QCOMPARE(p[2].size(), p[1].size());
        QVERIFY2(p[4].startsWith(QStringLiteral("    1  PIETERS")), qPrintable(p[4]));
        QVERIFY2(p[4].endsWith(QStringLiteral("R 24 5000011    412346   za 12:11:00      31.000    1")),
                 qPrintable(p[4]));
        const QStringList m = mailregels(t, 12, kop);
        QCOMPARE(m.size(), 4 + 12 + 1);
        QCOMPARE(m[14], QString());
        QVERIFY2(m[4].endsWith(QStringLiteral("   za 18.05 12.11.00    31.0000     05270002")), qPrintable(m[4]));
    }
};

QTEST_GUILESS_MAIN(TestKlassering)
#include "tst_klassering.moc"
