// The participant steps of basketing on real stores: the checks on a chosen
// member, the member filters, loading the member's rings and pigeons, the
// statement's copies and the loft-ring register update at the end.

#include "coresupport.h"
#include "support_basketing.h"

#include "basketing/basketingcycle.h"
#include "basketing/participants.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "race_setup/racedata.h"

#include <QTest>

using namespace qor;

// Each test starts from the race, club and members that init() stores and adds the rings and
// pigeons it needs. The functions under test work on the tables of voorinput() and on the shared
// stores, both of which are reset between tests and between data rows.
class TestBasketingCycle : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void memberChecks_data();
    void memberChecks();
    void memberFilters();
    void ringsAndPigeonsOfTheMember();
    void statementCopies();
    void registerUpdate_data();
    void registerUpdate();

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

void TestBasketingCycle::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    qortest::inkorfwedvlucht();
    qortest::club(QStringLiteral("1234"), QStringLiteral("DE DUIF"), QStringLiteral("ASSEN"));
    qortest::lid(QStringLiteral("12340001"), QStringLiteral("JANSEN"), QStringLiteral("1234"));
    // Pieters belongs to station 1234 but has no coordinates. That lets memberFilters() tell a
    // member hidden for his station from one hidden for his missing coordinates.
    qortest::lid(QStringLiteral("12340002"), QStringLiteral("PIETERS"), QStringLiteral("1234"), QString(), QString());
    qortest::lid(QStringLiteral("56780001"), QStringLiteral("KLAASSEN"), QStringLiteral("5678"));
    // Comes after the members, because the tests look up their rows in the member table with
    // lidrij().
    qortest::inkorftabellen();
}

// The folder goes last, after the shared state has been reset.
void TestBasketingCycle::cleanup()
{
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

// An empty typed number stands for choosing the row by clicking. An empty message means the choice
// is accepted.
void TestBasketingCycle::memberChecks_data()
{
    QTest::addColumn<QString>("lidnr");   // the row chosen
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("melding");
    QTest::addColumn<QString>("titel");
    QTest::newRow("clicked") << "12340001" << "" << "" << "";
    QTest::newRow("typed in full") << "12340001" << "12340001" << "" << "";
    QTest::newRow("five digits") << "12340001" << "12340"
                                 << "NPO-lidnummer moet exact 8 posities lang zijn!" << " Npolidnummer testen ";
    // Eight digits pass the length check, so this number gets as far as the search among the
    // members.
    QTest::newRow("not a member") << "12340001" << "12349999"
                                  << "Lid met npolidnr.:12349999 niet in het ledenbestand!" << " Npolidnummer testen ";
    QTest::newRow("no coordinates") << "12340002" << "" << "PIETERS, lid zonder coordinaten!"
                                    << " Gegevens lid testen ";
}

void TestBasketingCycle::memberChecks()
{
    QFETCH(QString, lidnr);
    QFETCH(QString, typed);
    QFETCH(QString, melding);
    QFETCH(QString, titel);
    const Grid &lid = voorinput().lid;
    // An empty result means the member may be used; otherwise it holds the text and title of the
    // refusal.
    const auto fout = lidkeuzeToetsen(lid, lidrij(lid, lidnr), typed, shared().lid);
    QCOMPARE(fout.has_value(), !melding.isEmpty());
    if (fout) {
        QCOMPARE(fout->tekst, melding);
        QCOMPARE(fout->titel, titel);
    }
}

void TestBasketingCycle::memberFilters()
{
    Grid &lid = voorinput().lid;
    const int eigen = lidrij(lid, QStringLiteral("12340001"));
    const int zonder = lidrij(lid, QStringLiteral("12340002"));
    const int ander = lidrij(lid, QStringLiteral("56780001"));
    // Row 0 is the heading, so a row above 0 shows that the member is really in the table.
    QVERIFY(eigen > 0 && zonder > 0 && ander > 0);

    ledenZonderCoordinatenVerbergen(lid);
    QVERIFY(lid.rowHidden(zonder));
    QVERIFY(!lid.rowHidden(ander));
    // The blank after the station must not matter: Jansen's row still matches. Pieters has the
    // same station but stays hidden for want of coordinates.
    ledenFilteren(lid, true, QStringLiteral("1234 "));
    QVERIFY(!lid.rowHidden(eigen));
    QVERIFY(lid.rowHidden(zonder));
    QVERIFY(lid.rowHidden(ander));
    // Switching the filter off shows every row again, also the one hidden earlier for its missing
    // coordinates.
    ledenFilteren(lid, false, QStringLiteral("1234"));
    for (int r : {eigen, zonder, ander})
        QVERIFY(!lid.rowHidden(r));
}

// The other member gets a ring and a pigeon too, so each count of 2 also proves that the loading
// keeps to the member asked for.
void TestBasketingCycle::ringsAndPigeonsOfTheMember()
{
    const QString m = QStringLiteral("12340001");
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1234172"), m, QStringLiteral("ANNA"));
    qortest::hokring(QStringLiteral("23"), QStringLiteral("7654321"), m);
    qortest::hokring(QStringLiteral("24"), QStringLiteral("5555555"), QStringLiteral("56780001"));
    // Stored with number 2 before number 1, so the loaded table shows that the pigeons are ordered
    // by number and not by entry.
    qortest::duif(m, QStringLiteral("24"), QStringLiteral("1234172"), 2);
    qortest::duif(m, QStringLiteral("23"), QStringLiteral("7654321"), 1);
    qortest::duif(QStringLiteral("56780001"), QStringLiteral("24"), QStringLiteral("5555555"), 1);
    Inkorftabellen &t = voorinput();

    QCOMPARE(lidringenLaden(t.Flexhok, shared().hok, m), 2);
    QCOMPARE(t.Flexhok.rows(), 3);
    // Column 0 shows the last three digits of the ring, 172 of 1234172; the full ring stands in
    // column 2.
    QCOMPARE(t.Flexhok.textMatrix(1, 0), QStringLiteral("172"));
    QCOMPARE(t.Flexhok.textMatrix(1, 2), QStringLiteral("1234172"));
    QCOMPARE(t.Flexhok.textMatrix(1, 6), QStringLiteral("ANNA"));
    QCOMPARE(t.Flexhok.textMatrix(2, 0), QStringLiteral("321"));

    QCOMPARE(duivenLaden(t.flexduif, shared().duif, m), 2);
    QCOMPARE(t.flexduif.textMatrix(1, 3), QStringLiteral("1"));
    QCOMPARE(t.flexduif.textMatrix(1, 8), QStringLiteral("7654321"));
    QCOMPARE(t.flexduif.textMatrix(2, 18), QStringLiteral("24-1234172"));
    // A stored pigeon has its record key in column 0. The same cell staying empty at the end of
    // this test marks a row without a record.
    QVERIFY(!t.flexduif.textMatrix(1, 0).isEmpty());

    // The station of the member's pigeons changes, the other member's stays.
    QCOMPARE(duivenstationWijzigen(shared().duif, m, QStringLiteral("9999")), 2);
    duivenLaden(t.flexduif, shared().duif, m);
    QCOMPARE(t.flexduif.textMatrix(1, 1), QStringLiteral("9999"));
    duivenLaden(t.flexduif, shared().duif, QStringLiteral("56780001"));
    QCOMPARE(t.flexduif.textMatrix(1, 1), QStringLiteral("1234"));

    // A new sheet's first pigeon: row 1 of the participant, but no record
    // until something of it is stored.
    t.lid.setCurrent(lidrij(t.lid, m), 1);
    // The current rows of the member and station tables tell eersteDuifrij() whose sheet it is, so
    // both are set first.
    t.ver.setCurrent(1, 0);
    const int voor = shared().duif.recordCount();
    QCOMPARE(eersteDuifrij(t), 1);
    QCOMPARE(shared().duif.recordCount(), voor);
    // The table last held the other member's one pigeon, so the row count is the same as before.
    // The member number and the empty key checked below show that the row was replaced.
    QCOMPARE(t.flexduif.rows(), 2);
    QCOMPARE(t.flexduif.textMatrix(1, 3), QStringLiteral("1"));
    QCOMPARE(t.flexduif.textMatrix(1, 2), m);
    QVERIFY(t.flexduif.textMatrix(1, 0).isEmpty());
}

// The file name is D, the race code, a dash and the member number, in the Inkorven folder. A
// number of copies that cannot be read counts as 0.
void TestBasketingCycle::statementCopies()
{
    QCOMPARE(inkorfstaatpad(QStringLiteral("/p"), QStringLiteral("A24"), QStringLiteral("12340001")),
             QStringLiteral("/p/Inkorven/DA24-12340001.PDF"));
    QCOMPARE(aantalKopieen(QStringLiteral("3")), 3);
    QCOMPARE(aantalKopieen(QStringLiteral("twee")), 0);
}

// Each row gives the race code, the ring's year, whether the ring is registered beforehand, and
// the basketed mark and number of additions expected. A code starting with N, in either case, is a
// young-bird race: birds of the race year, 24, are not marked there, but an unregistered one is
// still added.
void TestBasketingCycle::registerUpdate_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("jaar");
    QTest::addColumn<bool>("geregistreerd");
    QTest::addColumn<int>("korf");          // the ring's mark afterwards
    QTest::addColumn<int>("toegevoegd");
    QTest::newRow("registered ring is basketed") << "A24" << "23" << true << 1 << 0;
    QTest::newRow("unregistered ring is added") << "A24" << "23" << false << 1 << 1;
    QTest::newRow("young-bird race leaves a registered ring") << "N24" << "24" << true << 0 << 0;
    QTest::newRow("young bird of the race year") << "n24" << "24" << false << 0 << 1;
    // The exception holds for birds of the race year alone; a ring of 23 is marked in a young-bird
    // race as in any other.
    QTest::newRow("older bird in a young-bird race") << "N24" << "23" << false << 1 << 1;
    QTest::newRow("ring registered with a four-digit year") << "A24" << "2023" << true << 1 << 0;
}

void TestBasketingCycle::registerUpdate()
{
    QFETCH(QString, code);
    QFETCH(QString, jaar);
    QFETCH(bool, geregistreerd);
    QFETCH(int, korf);
    QFETCH(int, toegevoegd);
    const QString m = QStringLiteral("12340001");
    // The pigeon's six-digit ring finds the ring registered with seven.
    RecordStore &hok = shared().hok;
    if (geregistreerd) {
        qortest::hokring(jaar, QStringLiteral("0612345"), m);
        // A register of an older version kept the year as typed in the key.
        hok.setIndex(0);
        // Only the four-digit row gets here. The key becomes 2023-0612345 and the year field its
        // first two characters, 20, so the update has to match this ring with the pigeon's year 23
        // all the same.
        if (jaar.size() == 4 && hok.seek(ringkey(jaar, QStringLiteral("0612345"))) == 0) {
            hok.setField(0, jaar + QStringLiteral("-0612345"));
            hok.setField(QStringLiteral("Jaar"), jaar.left(2));
            QVERIFY(hok.update());
        }
    }
    // The pigeon carries a two-digit year and the ring without its leading zero, so neither part
    // equals the registered form as text.
    qortest::duif(m, jaar.right(2), QStringLiteral("612345"), 1);
    const int voor = hok.recordCount();

    QCOMPARE(hokringenBijwerken(shared().duif, hok, code, 24), toegevoegd);
    // Checks the returned count against the store itself: a ring already registered must not be
    // added a second time under another spelling.
    QCOMPARE(hok.recordCount(), voor + toegevoegd);
    // A successful search leaves the store on the ring found, and the fields below are read from
    // that record.
    QVERIFY(zoekHokring(hok, jaar, QStringLiteral("612345")));
    QCOMPARE(int(hok.number(QStringLiteral("Korf"))), korf);
    if (toegevoegd) {
        QCOMPARE(hok.text(QStringLiteral("Systeem")), QStringLiteral("Inkorven"));
        QCOMPARE(hok.text(QStringLiteral("Lid")), m);
        // The key of an added ring is the member number followed by the ring's last three digits:
        // 12340001345.
        QCOMPARE(hok.text(QStringLiteral("Sleutel")), m + QStringLiteral("345"));
        QCOMPARE(hok.text(QStringLiteral("M/V")), QStringLiteral("V"));
    }
}

QTEST_GUILESS_MAIN(TestBasketingCycle)
#include "tst_basketingcycle.moc"
