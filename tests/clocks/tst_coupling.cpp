// The coupling of loft rings to chips: the validity rule, the coupling
// table of a Tipes clock taken apart and stored in the loft-ring store, and
// the loft-ring table of the coupling windows.

#include "clocks/coupling.h"
#include "clocks/couplingprep.h"
#include "clocks/support_linktest.h"
#include "hokringsupport.h"
#include "platform/grid.h"
#include "testsupport.h"

#include <QtTest>

using namespace qor::clocks;
using clocksim::Fout;
using clocksim::Linkopstelling;
using clocksim::TipesApparaat;
using qortest::duif;

namespace {
// One coupling record as the clock sends it.
QByteArray record(const char *chip, const char *land, const char *jaar, const char *ring, const char *sexe)
{
    // Chip 8, country 2, year 2, ring 8 filled with spaces on the left, and sex 1: 21 characters
    // without a separator.
    return QByteArray(chip) + land + jaar + QByteArray(ring).rightJustified(8, ' ') + sexe;
}

// A loft-ring store in a folder of its own, so each test starts with an empty one.
struct Hokopstelling {
    Hokopstelling() { QVERIFY2(qor::createStore(hok, map.file("hokringen"), qor::HokringRecord()), "store"); }
    int aantal() { return hok.recordCount(); }
    QString veld(const QString &key, const char *veld)
    {
        return qortest::zoekDuif(hok, key) ? hok.text(QLatin1String(veld)) : QStringLiteral("<none>");
    }
    // Declared before the store, and so destroyed after it: the folder outlives the store that has
    // its file there.
    qortest::ProgramFolder map;
    qor::RecordStore hok;
};
} // namespace

class TestCoupling : public QObject {
    Q_OBJECT

private slots:
    void chipgeldig_data();
    void chipgeldig();
    void antwoordUitElkaar();
    void opslaan();
    void anderLidNietZonderBevestiging();
    void koppeltabelUitKlok();
    void foutenSlaanNietsOp_data();
    void foutenSlaanNietsOp();
    void koppeltabel();
    void ledentabel();
};

// The first two characters decide, in upper or lower case: 7A, 7F and 14 are refused, while 71
// passes.
void TestCoupling::chipgeldig_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<bool>("geldig");
    QTest::newRow("7A") << "7A001234" << false;
    QTest::newRow("7f lower case") << "7f001234" << false;
    QTest::newRow("14") << "14001234" << false;
    QTest::newRow("ordinary") << "0A1B2C3D" << true;
    QTest::newRow("71") << "71001234" << true;
}

void TestCoupling::chipgeldig()
{
    QFETCH(QString, chip);
    QFETCH(bool, geldig);
    // Named in full because the test function of the same name hides it here.
    QCOMPARE(qor::clocks::chipgeldig(chip), geldig);
}

void TestCoupling::antwoordUitElkaar()
{
    // Tabs separate the records and 04 ends the answer. FFFFFFFF is accepted as a coupling,
    // XXXXXXXX isn't hexadecimal and is counted as invalid.
    const QByteArray antwoord = record("0A1B2C3D", "NL", "23", "853172", "V") + '\t'
        + record("FFFFFFFF", "  ", "05", "-1234567", " ") + '\t' + record("XXXXXXXX", "NL", "23", "1", "M") + '\t'
        + "short" + '\x04';
    const Koppelantwoord a = tipeskoppelingen(antwoord);
    QCOMPARE(a.koppelingen.size(), 2);
    QCOMPARE(a.ongeldig, 1);   // the bad chip; "short" is the end
    QCOMPARE(a.koppelingen[0].chip, QStringLiteral("0A1B2C3D"));
    QCOMPARE(a.koppelingen[0].ring, QStringLiteral("853172"));
    QCOMPARE(a.koppelingen[1].ring, QStringLiteral("1234567"));   // the sign goes
    QCOMPARE(a.koppelingen[1].land, QStringLiteral("  "));
}

void TestCoupling::opslaan()
{
    Hokopstelling h;
    // This ring holds the chip that is about to be given to another ring. The second one holds
    // FFFFFFFF, which more than one ring may have, so storing it again must leave that ring alone.
    auto oud = duif("23", "0111111", "12340001");
    oud.chip = "0A1B2C3D";
    auto geenchip1 = duif("22", "0222222", "12340001");
    geenchip1.chip = "FFFFFFFF";
    QVERIFY(qortest::voegDuifToe(h.hok, oud));
    QVERIFY(qortest::voegDuifToe(h.hok, geenchip1));

    // In the order chip, country, year, ring, sex, all as text and without leading zeros in the
    // ring.
    const QList<TipesKoppeling> k{{"0A1B2C3D", "NL", "23", "853172", "V"}, {"FFFFFFFF", "NL", "05", "7", "M"}};
    // The last argument is the question about a ring of another member. It can stay empty here, as
    // neither ring is in the store yet.
    const Koppelopslag o = koppelingenOpslaan(h.hok, "12340001", k, {});
    QVERIFY2(o.ok, qPrintable(o.fout));
    QCOMPARE(o.opgeslagen, 2);
    // The chip moved from the old ring to the new one; "FFFFFFFF" released nothing.
    QCOMPARE(h.veld("23-0111111", "Chipring").trimmed(), QString());
    QCOMPARE(h.veld("23-0853172", "Chipring"), QStringLiteral("0A1B2C3D"));
    QCOMPARE(h.veld("23-0853172", "Systeem"), QStringLiteral("Tipes2015"));
    // The ring is filled up to seven digits, 853172 becoming 0853172, and the Sleutel field is the
    // member number with the last three of them, 172.
    QCOMPARE(h.veld("23-0853172", "Ringnummer"), QStringLiteral("0853172"));
    QCOMPARE(h.veld("23-0853172", "Sleutel"), QStringLiteral("12340001172"));
    QCOMPARE(h.veld("23-0853172", "Vaccin"), QStringLiteral("0"));
    QCOMPARE(h.veld("22-0222222", "Chipring"), QStringLiteral("FFFFFFFF"));
    // The key has the year without its leading zero, but the field Jaar keeps both digits.
    QCOMPARE(h.veld("5-0000007", "Jaar"), QStringLiteral("05"));
}

void TestCoupling::anderLidNietZonderBevestiging()
{
    Hokopstelling h;
    QVERIFY(qortest::voegDuifToe(h.hok, duif("23", "0853172", "99990001")));
    const QList<TipesKoppeling> k{{"0A1B2C3D", "NL", "23", "853172", "V"}};
    QStringList gevraagd;
    // The question is asked with the ring's key and its present owner. A no skips that ring and
    // leaves its owner in place, but the storing as a whole still succeeds.
    const Koppelopslag nee = koppelingenOpslaan(h.hok, "12340001", k, [&](const QString &key, const QString &ander) {
        gevraagd << key + "/" + ander;
        return false;
    });
    QVERIFY(nee.ok);
    QCOMPARE(nee.overgeslagen, 1);
    QCOMPARE(gevraagd, QStringList{"23-0853172/99990001"});
    QCOMPARE(h.veld("23-0853172", "Lid"), QStringLiteral("99990001"));

    // The same coupling again with a yes: now the ring does pass to the new member.
    const Koppelopslag ja = koppelingenOpslaan(h.hok, "12340001", k, [](auto &&...) { return true; });
    QCOMPARE(ja.opgeslagen, 1);
    QCOMPARE(h.veld("23-0853172", "Lid"), QStringLiteral("12340001"));
}

void TestCoupling::koppeltabelUitKlok()
{
    Hokopstelling h;
    TipesApparaat klok;
    klok.setAntwoord(tipes::KoppeltabelLezen,
                     record("0A1B2C3D", "NL", "23", "853172", "V") + '\t' + record("0A1B2C3E", "NL", "24", "5", "M"));
    Linkopstelling o(klok);
    // Reads the table and stores it in one call; the second record's ring 5 has to be found as
    // 24-0000005.
    const Koppeltabellezing l = tipeskoppeltabellezen(o.v, h.hok, "12340001", {});
    QCOMPARE(l.uitkomst, Uitkomst::Ok);
    QCOMPARE(l.opslag.opgeslagen, 2);
    QCOMPARE(h.aantal(), 2);
    QCOMPARE(h.veld("24-0000005", "Chipring"), QStringLiteral("0A1B2C3E"));
}

// The faults travel as int, which QFETCH can carry without registering the type. The lost byte is
// the row that ends differently: the others must leave the store empty.
void TestCoupling::foutenSlaanNietsOp_data()
{
    QTest::addColumn<int>("fout");
    QTest::newRow("silence") << int(Fout::Stil);
    QTest::newRow("garbage") << int(Fout::Rommel);
    QTest::newRow("lost byte") << int(Fout::ByteKwijt);
    QTest::newRow("unplugged") << int(Fout::Loskoppelen);
}

void TestCoupling::foutenSlaanNietsOp()
{
    QFETCH(int, fout);
    Hokopstelling h;
    TipesApparaat klok;
    klok.setAntwoord(tipes::KoppeltabelLezen,
                     record("0A1B2C3D", "NL", "23", "853172", "V") + '\t' + record("0A1B2C3E", "NL", "24", "5", "M"));
    klok.setFout(Fout(fout));
    Linkopstelling o(klok);
    const Koppeltabellezing l = tipeskoppeltabellezen(o.v, h.hok, "12340001", {});
    if (Fout(fout) == Fout::ByteKwijt) {
        // The answer arrived whole but one record is short: that record is
        // counted and left out, the sound one is stored.
        QCOMPARE(l.uitkomst, Uitkomst::Ok);
        QCOMPARE(l.opslag.ongeldig, 1);
        QCOMPARE(h.aantal(), 1);
        return;
    }
    // The exact outcome differs with the fault, so it isn't pinned down. What counts is that it
    // isn't Ok, that nothing is stored and that the user gets one message.
    QVERIFY(l.uitkomst != Uitkomst::Ok);
    QCOMPARE(h.aantal(), 0);
    QCOMPARE(o.meldingen.size(), 1);
}

void TestCoupling::koppeltabel()
{
    Hokopstelling h;
    auto goed = duif("23", "0853172", "12340001");
    goed.chip = "0A1B2C3D";
    auto fout = duif("24", "0000005", "12340001");
    fout.chip = "7A000001";
    QVERIFY(qortest::voegDuifToe(h.hok, goed));
    QVERIFY(qortest::voegDuifToe(h.hok, fout));
    // A ring of another member, which must not show up in the table: two rows are expected, not
    // three.
    QVERIFY(qortest::voegDuifToe(h.hok, duif("24", "0000006", "99990001")));
    qor::Grid g;
    QCOMPARE(koppeltabelVullen(g, h.hok, "12340001"), 2);
    int rood = -1;
    // The row is looked up by its chip, so the test doesn't depend on the order. Row 0 is the
    // heading.
    for (int r = 1; r < g.rows(); ++r)
        if (g.textMatrix(r, koppelkolom::Chipring) == QLatin1String("7A000001"))
            rood = r;
    QVERIFY(rood > 0);
    QCOMPARE(g.textMatrix(rood, koppelkolom::Systeem), QLatin1String(OngeldigeChip));
    QCOMPARE(g.cellForeColor(rood, koppelkolom::Chipring), QColor(255, 0, 0));
    // The two rings stand in rows 1 and 2, so 3 - rood is the other one. Its key column shows the
    // last three digits of 0853172.
    QCOMPARE(g.textMatrix(3 - rood, koppelkolom::Key), QStringLiteral("172"));
}

void TestCoupling::ledentabel()
{
    Hokopstelling h;
    qor::RecordStore lid;
    QVERIFY(qor::createStore(lid, h.map.file("lid"), qor::LidRecord()));
    QVERIFY(qortest::voegLidToe(lid, "30000001", "KLAASEN"));
    QVERIFY(qortest::voegLidToe(lid, "12340001", "JANSEN"));
    // Just a path at this point; the file comes into being when the Megasys table is saved further
    // down.
    const QString grd = h.map.file("leden.grd");

    // No saved member table: empty, except for Megasys, which reads the store.
    qor::Grid atis;
    QCOMPARE(koppelLedenTabel(atis, Koppelsysteem::Atis, grd, lid), 0);
    qor::Grid mega;
    int stappen = 0;
    // The callback runs once for each member read, hence two steps.
    QCOMPARE(koppelLedenTabel(mega, Koppelsysteem::Megasys, grd, lid, [&](int) { ++stappen; }), 2);
    QCOMPARE(stappen, 2);
    // KLAASEN was added first, so finding 12340001 in row 1 shows that the table is sorted and not
    // in the order of entry.
    QCOMPARE(mega.textMatrix(1, 1), QStringLiteral("12340001"));   // sorted on the member number
    QCOMPARE(mega.textMatrix(0, 6), QStringLiteral("GPS-Noord"));
    QVERIFY(mega.colHidden(0));

    // A saved table is loaded as data.
    QVERIFY(mega.saveGrid(grd, qor::GridSave::DataOnly));
    qor::Grid tipes;
    // The same call with Tipes now finds two members where Atis found none, because the saved file
    // exists.
    QCOMPARE(koppelLedenTabel(tipes, Koppelsysteem::Tipes, grd, lid), 2);
    QCOMPARE(tipes.textMatrix(2, 1), QStringLiteral("30000001"));
    QCOMPARE(koppelvensterTitel(Koppelsysteem::Tauris), QStringLiteral("Tauris-systeem koppeltabel zenden / lezen"));
    QVERIFY(koppelvensterTitel(Koppelsysteem::Tipes).isEmpty());
}

QTEST_GUILESS_MAIN(TestCoupling)
#include "tst_coupling.moc"
