/*
 * Tests the control list of the basketed participants, from the stored pool sheets to the printed
 * pages. selecteren() narrows the pool sheets to the wanted participants, deelnemers() turns that
 * selection into values with the amount due, the distance and the pigeon lines, and pouleblok()
 * and kontrolelijst() make text of them. The records live in the stores of shared(), which init()
 * fills and cleanup() resets for each test. The helpers work on the current record of those
 * stores, so the order of calls counts: geklokt() has to follow the duif() it belongs to.
 */
#include "championships/kontrole.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "basketing/support_poolsheets.h"
#include "coresupport.h"

#include <QTest>

using namespace qor;
using namespace qor::kontrole;

namespace {

// Adds one pool sheet for organisation A01. The argument poul2 goes into the field "Poul 1"; the
// field "Poul 2" is filled only by init(), for the first sheet. The two composed fields matter to
// the tests: "OrgLid" gives the key "A0105270001" that is sought later, and "reserve" puts the
// centre before the member number.
void blad(const QString &lidnr, const QString &lokaal, int inleg, int poul2, int invlieg, int uitbetaald)
{
    RecordStore &p = shared().vspoule;
    p.addNew();
    p.setField(QStringLiteral("Org"), QStringLiteral("A01"));
    p.setField(QStringLiteral("Lid"), lidnr);
    p.setField(QStringLiteral("Lokaal"), lokaal);
    p.setField(QStringLiteral("OrgLid"), QStringLiteral("A01") + lidnr);
    p.setField(QStringLiteral("reserve"), QStringLiteral("A01") + lokaal + lidnr);
    p.setField(QStringLiteral("Inleg"), inleg);
    p.setField(QStringLiteral("Poul 1"), poul2);
    p.setField(QStringLiteral("Poul Z"), invlieg);
    p.setField(QStringLiteral("Uitslag"), QStringLiteral("1"));
    // Stored as text and counted in cents: 150 takes 1.50 off the amount due.
    p.setField(QStringLiteral("Uitbetaald"), QString::number(uitbetaald));
    qortest::fixture(p.update(), p.lastError());
}

// Fills in the clocked fields of the last pigeon in the order of Pkey, not of a pigeon named by
// the caller. Call it directly after adding the pigeon that is meant; a pigeon that gets no such
// call counts as not clocked.
void geklokt(double snelheid, int kloknr = 1)
{
    RecordStore &d = shared().duif;
    d.setIndex(QStringLiteral("Pkey"));
    d.moveLast();
    d.setField(QStringLiteral("Const-tijd"), QStringLiteral("121314"));
    d.setField(QStringLiteral("Zuiv-tijd"), QDateTime(QDate(2024, 5, 18), QTime(12, 13, 14)));
    d.setField(QStringLiteral("Snelheid"), snelheid);
    d.setField(QStringLiteral("Kloknr-1"), kloknr);
    // Has a fraction on purpose: the list shows the distance rounded to whole metres, 412346.
    d.setField(QStringLiteral("Afstand"), 412345.6);
    d.setField(QStringLiteral("1e-band"), 12);
    qortest::fixture(d.update(), d.lastError());
}

// The key is made with clock number 1, the default kloknr of geklokt(), and that is how the
// pigeons find this clock. 17 May 2024 is a Friday and 18 May a Saturday, so the pigeon line shows
// "vr,20:05" and "za,18:30".
void klok(const QString &lidnr)
{
    RecordStore &k = shared().klok;
    k.addNew();
    k.setField(QStringLiteral("Lid"), lidnr);
    k.setField(QStringLiteral("SLEUTEL"), klokSleutel(lidnr, 1));
    k.setField(QStringLiteral("ZETSLAG"), QDateTime(QDate(2024, 5, 17), QTime(20, 5)));
    k.setField(QStringLiteral("M_KLOK"), QDateTime(QDate(2024, 5, 18), QTime(18, 30)));
    k.setField(QStringLiteral("VERLOOP"), QStringLiteral("+3"));
    qortest::fixture(k.update(), k.lastError());
}

} // namespace

class TestKontrole : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder *m_folder = nullptr;

private slots:
    // Every test starts with three sheets: two members at centre 1234 and one at 5678. Only the
    // first two get a member record here. The order of the sheets and their numbers is what
    // selection() and pages() expect, so an extra sheet changes those results too.
    void init()
    {
        qortest::resetProgramState();
        m_folder = new qortest::ProgramFolder;
        qortest::freshProgram(*m_folder);
        qortest::inkorfwedvlucht(false);
        qortest::tweeOrganisaties();
        // A pool named in lower case gets no column but is paid for.
        qortest::pool(1, 3, QStringLiteral("vitesse"), 2, 40);
        racedata().werk.setCurrent(1, 0);
        globals().Welke_snelheid = 1;
        qortest::lid("05270001", "JANSEN", "1234");
        qortest::lid("05280002", "PIETERS", "1234");
        blad("05270001", "1234", 4, 2, 1, 150);
        blad("05280002", "1234", 1, 0, 0, 0);
        blad("05270003", "5678", 1, 0, 0, 0);
        RecordStore &p = shared().vspoule;
        p.setIndex(QStringLiteral("Orglid"));
        // In the order of Orglid the first record is "A0105270001", the sheet with the 4 pigeons;
        // the field set next belongs to that one.
        p.moveFirst();
        p.setField(QStringLiteral("Poul 2"), 1);   // the lower-case pool of the first sheet
        qortest::fixture(p.update(), p.lastError());
    }
    void cleanup()
    {
        // The stores are reset before the folder is deleted, so that they no longer refer to files
        // in a folder that is gone.
        resetShared();
        delete m_folder;
    }

    // The amount due is the one the basketing statement shows for the same
    // sheet: fly-in pigeons pay freight too, and what was paid out is taken off.
    void amountDueAsTheStatement()
    {
        RecordStore &p = shared().vspoule;
        QVERIFY(selecteren(p, Soort::Lid, "A01", "05270001"));
        const QList<Deelnemer> d = deelnemers(p, racedata().pooltabel[1], true);
        QCOMPARE(d.size(), 1);
        // leesPoulestaat() reads the current record. The selection and deelnemers() have moved
        // through the store, so the sheet is looked up again by its key; seek() gives 0 when it is
        // found.
        p.setIndex(QStringLiteral("Orglid"));
        QCOMPARE(p.seek("A0105270001"), 0);
        const qint64 statement = berekenKosten(leesPoulestaat(p), racedata().pooltabel[1]).saldo();
        // 5 travelling pigeons x 10 freight + 25 result list + 4 x 50 + 2 x 100 + 1 x 40 - 150.
        QCOMPARE(statement, 365);
        QCOMPARE(d[0].tebetalen, statement);
        // The block has no column for the lower-case pool, yet its 40 cents are part of the €
        // 3.65. The fly-in pigeon is not in the count of 4 either, though its freight of 10 is
        // charged.
        const QStringList blok = pouleblok(d[0], racedata().pooltabel[1]);
        QCOMPARE(blok[0], QStringLiteral("Poul   INL POU LIJST"));
        QCOMPARE(blok[1], QStringLiteral("Inleg   50 100"));
        QCOMPARE(blok[2], QStringLiteral("********************    TE BETALEN"));
        QCOMPARE(blok[3], QStringLiteral("Aantal   4   2     1        € 3.65"));
    }

    // Each kind selects its participants by a range of values; a typed number
    // that looks like an expression selects nothing instead of everything.
    void selection_data()
    {
        // The kind travels as an int and is cast back in selection(), so the enum need not be
        // registered as a metatype for the data table.
        QTest::addColumn<int>("soort");
        QTest::addColumn<QString>("waarde");
        QTest::addColumn<QStringList>("leden");
        QTest::newRow("member") << int(Soort::Lid) << "05280002" << QStringList{"05280002"};
        QTest::newRow("club") << int(Soort::Vereniging) << "0527" << QStringList{"05270001", "05270003"};
        // Sorted by centre first: 05280002 at centre 1234 comes before 05270003 at centre 5678,
        // although its member number is higher.
        QTest::newRow("everyone by centre") << int(Soort::Alle) << "" << QStringList{"05270001", "05280002", "05270003"};
        QTest::newRow("centre") << int(Soort::Centrum) << "5678" << QStringList{"05270003"};
        // The quotes in this text would close a quoted value if it were pasted into an expression.
        // Taken as a plain value it equals no member number, so the list stays empty.
        QTest::newRow("typed expression") << int(Soort::Lid) << "\" or field(\"Org\")>=\"" << QStringList{};
    }
    void selection()
    {
        QFETCH(int, soort);
        QFETCH(QString, waarde);
        QFETCH(QStringList, leden);
        RecordStore &p = shared().vspoule;
        QVERIFY(selecteren(p, Soort(soort), "A01", waarde));
        QStringList gezien;
        for (const Deelnemer &d : deelnemers(p, racedata().pooltabel[1], true))
            gezien << d.lidnr;
        QCOMPARE(gezien, leden);
    }

    // Pigeons by their number on the list (1, 2, 10); answer 2 lists only the
    // clocked ones; the clock's times and the speed in the unit's pattern.
    void pigeonLines()
    {
        klok("05270001");
        // The pigeons are added as 10, 1, 2 while 1, 2, 10 is expected. That rules out both the
        // order of entry and sorting as text, which would put 10 before 2.
        qortest::duif("05270001", "24", "1000010", 10);
        // The speed is stored per second and shown per minute, hence the division by 60. The list
        // cuts it off and does not round: 1234.567 ends as 1234.5, not 1234.6.
        geklokt(1234.567 / 60);
        qortest::duif("05270001", "24", "1000001", 1);
        geklokt(20);
        qortest::duif("05270001", "24", "1000002", 2);   // not clocked
        RecordStore &p = shared().vspoule;
        QVERIFY(selecteren(p, Soort::Lid, "A01", "05270001"));
        // value(0) gives an empty participant when nothing was selected, so the size check below
        // fails neatly instead of reading past the end of the list.
        const Deelnemer alle = deelnemers(p, racedata().pooltabel[1], true).value(0);
        QCOMPARE(alle.duifregels.size(), 3);
        // The member's distance of the race, also when his last listed pigeon
        // was not clocked.
        QCOMPARE(alle.afstand, 412346.0);
        QVERIFY(alle.duifregels[0].startsWith(QStringLiteral("   1      0012          ")));
        QVERIFY(alle.duifregels[1].startsWith(QStringLiteral("   2")));
        QVERIFY(alle.duifregels[2].startsWith(QStringLiteral("  10")));
        QVERIFY2(alle.duifregels[2].endsWith(QStringLiteral("    24-1000010    vr,20:05  za,18:30       +3     12:13:14"
                                                             "  za,12:13:14       1234.5")),
                 qPrintable(alle.duifregels[2]));
        // The selection is made again before the second pass, so that deelnemers() starts from a
        // fresh one and not from where the first pass ended.
        QVERIFY(selecteren(p, Soort::Lid, "A01", "05270001"));
        const Deelnemer geklokte = deelnemers(p, racedata().pooltabel[1], false).value(0);
        QCOMPARE(geklokte.duifregels.size(), 2);
        QCOMPARE(geklokte.afstand, 412346.0);
    }

    // A participant whose pigeons fill the page gets a footer with the page
    // number and is named again above the rest; the last page has no footer.
    void pages()
    {
        // Twelve clocked pigeons are more than fit in the page of 30 lines below, given the lines
        // each participant needs besides them.
        for (int i = 1; i <= 12; ++i) {
            qortest::duif("05270001", "24", QString::number(1000000 + i), i);
            geklokt(20);
        }
        RecordStore &p = shared().vspoule;
        QVERIFY(selecteren(p, Soort::Alle, "A01", QString()));
        const QList<Deelnemer> d = deelnemers(p, racedata().pooltabel[1], false);
        const lijsten::Document doc = kontrolelijst(d, racedata().pooltabel[1], "BOURGES",
                                                    QDateTime(QDate(2024, 5, 18), QTime(8, 0)),
                                                    QDateTime(QDate(2024, 5, 19), QTime(10, 0)), 30);
        QCOMPARE(doc.size(), 3);
        // The second date passed is the time of printing, Sunday 19 May; the first one, 18 May, is
        // not in this line. The heading stands on the first page only: the later pages open
        // directly with a participant.
        QVERIFY(doc[0][0].startsWith(QStringLiteral("KONTROLE-STAAT: printdatum/tijd: zo 19/05/2024 10:00:00 uur")));
        QVERIFY(isDeelnemerregel(doc[0][2]));
        QVERIFY(doc[0][2].startsWith(QStringLiteral("LOK:1234 LID:05270001, JANSEN, ")));
        QVERIFY(doc[0][2].endsWith(QStringLiteral(", AFST: 412346 M")));
        QCOMPARE(doc[0].last(), QString(55, ' ') + QStringLiteral("Blz.: 1"));
        QCOMPARE(doc[1][0], QStringLiteral("VERVOLG DEELNEMER: 05270001, JANSEN"));
        // A participant without pigeons who does not fit ends the page too.
        QVERIFY(doc[1].contains(QStringLiteral("Geen geconstateerde duiven ingevoerd!")));
        QCOMPARE(doc[1].last(), QString(55, ' ') + QStringLiteral("Blz.: 2"));
        // Page 2 holds the rest of the first participant and the whole of the second, so the third
        // starts here under his own line and without the "VERVOLG" text.
        QVERIFY(doc[2][0].startsWith(QStringLiteral("LOK:5678 LID:05270003")));
        QVERIFY(!doc[2].last().contains(QStringLiteral("Blz.")));
    }
};

QTEST_GUILESS_MAIN(TestKontrole)
#include "tst_kontrole.moc"
