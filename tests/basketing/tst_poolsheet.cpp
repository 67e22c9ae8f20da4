// The recomputation of a member's pool sheets: the limits of the pool rules
// on the counts, the amount due in cents, the key columns and the one record
// per organisation and member in the pool-sheet store.

#include "coresupport.h"
#include "support_poolsheets.h"
#include "race_setup/support_racestores.h"

#include "core/globals.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/values.h"
#include "basketing/basketingcycle.h"
#include "basketing/poolsheet.h"
#include "race_setup/racedata.h"

#include <QTest>

using namespace qor;

namespace {
const QString Lidnr = QStringLiteral("12340001");
const QString Station = QStringLiteral("1234");
}

class TestPoolSheet : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void limitsAndAmountDue_data();
    void limitsAndAmountDue();
    void stakeOnlyLimitsAgainstTheFirstPool();
    void participationWithoutPigeons();
    void sheetInHandLeavesThePaymentOpen();
    void lastPoolColumnOnly();
    void recordIsStoredOnceAndUpdatedAfterAChangeOfPigeons();
    void anotherMemberChangesNothing();
    void sheetShownAndLeftAsItWasIsNotWritten();
    void unknownOrganisationIsRefused();
    void moneyTexts();

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

void TestPoolSheet::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    QVERIFY(qortest::maakPouleStore(m_folder->path()));
    QVERIFY(qortest::maakLidStore(m_folder->path()));
    RecordStore &lid = shared().lid;
    lid.addNew();
    lid.setField(QStringLiteral("NPO-lidnr"), Lidnr);
    lid.setField(QStringLiteral("Zone"), QStringLiteral("B "));
    lid.setField(QStringLiteral("Postcode"), QStringLiteral("9401AB"));
    QVERIFY(lid.update());
    qortest::inkorven(Station, Lidnr);
}

void TestPoolSheet::cleanup()
{
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

void TestPoolSheet::limitsAndAmountDue_data()
{
    // Organisation: freight 10 cents a pigeon, pool 1 stake 50, pools 2 and 3
    // stake 100 each, of the kinds given; pool 3 may be tied to pool 2.
    QTest::addColumn<int>("niveau");
    QTest::addColumn<int>("soort2");
    QTest::addColumn<int>("soort3");
    QTest::addColumn<bool>("groep3");
    QTest::addColumn<QString>("inleg");
    QTest::addColumn<QString>("poul2");
    QTest::addColumn<QString>("poul3");
    QTest::addColumn<QString>("verwacht2");
    QTest::addColumn<QString>("verwacht3");
    QTest::addColumn<QString>("tebetalen");
    QTest::addColumn<bool>("niettesten");

    QTest::newRow("standard pool above the pigeons") << 1 << 1 << 1 << false << "5" << "7" << "" << "5" << "" << "8" << false;
    QTest::newRow("designated series of 2: 7 pigeons, 5 series") << 1 << 2 << 1 << false << "7" << "5" << "" << "3" << ""
                                                                 << "7.2" << false;
    QTest::newRow("once per 5 pigeons: 11 pigeons, 4") << 1 << 14 << 1 << false << "11" << "4" << "" << "3" << ""
                                                       << "9.6" << false;
    QTest::newRow("once per 5 pigeons without pigeons") << 1 << 14 << 1 << false << "W" << "4" << "" << "1" << ""
                                                        << "1" << false;
    QTest::newRow("once per 10 pigeons: 10 pigeons, 2") << 1 << 15 << 1 << false << "10" << "2" << "" << "1" << ""
                                                        << "7" << false;
    QTest::newRow("fanciers' bet at most one") << 1 << 10 << 1 << false << "4" << "3" << "" << "1" << "" << "3.4"
                                               << false;
    QTest::newRow("compulsory pool takes the pigeons") << 1 << 11 << 1 << false << "4" << "" << "" << "4" << ""
                                                       << "6.4" << false;
    QTest::newRow("grouped pool lowered, then its kind rule") << 1 << 1 << 2 << true << "5" << "3" << "5" << "3"
                                                              << "2" << "8" << false;
    QTest::newRow("sensation pool has no limit of its own") << 1 << 17 << 1 << false << "2" << "9" << "" << "9" << ""
                                                            << "10.2" << false;
    QTest::newRow("level 14: no limits, compulsory still filled") << 14 << 11 << 1 << false << "3" << "" << "9"
                                                                  << "3" << "9" << "13.8" << true;
}

void TestPoolSheet::limitsAndAmountDue()
{
    QFETCH(int, niveau);
    QFETCH(int, soort2);
    QFETCH(int, soort3);
    QFETCH(bool, groep3);
    QFETCH(QString, inleg);
    QFETCH(QString, poul2);
    QFETCH(QString, poul3);
    QFETCH(QString, verwacht2);
    QFETCH(QString, verwacht3);
    QFETCH(QString, tebetalen);
    QFETCH(bool, niettesten);

    const int org = qortest::organisatieRij(QStringLiteral("A%1-NPO").arg(niveau, 2, 10, QLatin1Char('0')), niveau);
    qortest::pool(org, 1, QStringLiteral("INLEG"), 1, 50);
    qortest::pool(org, 2, QStringLiteral("POULE 1"), soort2, 100);
    qortest::pool(org, 3, QStringLiteral("POULE 2"), soort3, 100, 0, groep3);
    const int s = qortest::sheetRij(org);
    Grid &fp = voorinput().flexpoul;
    fp.setTextMatrix(s, poulestaat::Inleg, inleg);
    fp.setTextMatrix(s, poulestaat::kolom(2), poul2);
    fp.setTextMatrix(s, poulestaat::kolom(3), poul3);

    // The saved option is the user's: a sheet's level decides for that sheet
    // alone and never changes it (the opposite value shows any write).
    globals().poulenniettesten = !niettesten;
    qortest::fixture(poulebriefbijwerken(Lidnr), QStringLiteral("poulebriefbijwerken"));

    QCOMPARE(fp.textMatrix(s, poulestaat::kolom(2)), verwacht2);
    QCOMPARE(fp.textMatrix(s, poulestaat::kolom(3)), verwacht3);
    // The cell shows the amount as every amount cell does; the store keeps
    // it as a plain number.
    QCOMPARE(fp.textMatrix(s, poulestaat::TeBetalen), geld::getoond(geld::centen(tebetalen)));
    // Nothing paid yet: the paid column takes the amount due in cents.
    QCOMPARE(fp.textMatrix(s, poulestaat::Betaald), QString::number(geld::centen(tebetalen)));
    QCOMPARE(globals().poulenniettesten, !niettesten);

    RecordStore &vs = shared().vspoule;
    QCOMPARE(vs.recordCount(), 1);
    vs.moveFirst();
    QCOMPARE(vs.field(2).toInt(), int(values::Val(verwacht2)));
    QCOMPARE(vs.text(QStringLiteral("Bedrag")), tebetalen);
}

void TestPoolSheet::stakeOnlyLimitsAgainstTheFirstPool()
{
    // Pool row 1 "only on the stake": later pools are held to the count of
    // pool row 2, not to the pigeons entered.
    const int org = qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 0);
    qortest::pool(org, 1, QStringLiteral("INLEG"), 19, 0);
    qortest::pool(org, 2, QStringLiteral("POULE 1"), 1, 100);
    qortest::pool(org, 3, QStringLiteral("POULE 2"), 1, 100);
    const int s = qortest::sheetRij(org);
    Grid &fp = voorinput().flexpoul;
    fp.setTextMatrix(s, poulestaat::Inleg, QStringLiteral("10"));
    fp.setTextMatrix(s, poulestaat::kolom(2), QStringLiteral("3"));
    fp.setTextMatrix(s, poulestaat::kolom(3), QStringLiteral("5"));
    qortest::fixture(poulebriefbijwerken(Lidnr), QStringLiteral("poulebriefbijwerken"));
    QCOMPARE(fp.textMatrix(s, poulestaat::kolom(2)), QStringLiteral("3"));
    QCOMPARE(fp.textMatrix(s, poulestaat::kolom(3)), QStringLiteral("3"));
    QCOMPARE(fp.textMatrix(s, poulestaat::TeBetalen), QStringLiteral("6.00 €"));
}

void TestPoolSheet::participationWithoutPigeons()
{
    const int org = qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 10, 0, 0, 250);
    const int s = qortest::sheetRij(org);
    Grid &fp = voorinput().flexpoul;
    fp.setTextMatrix(s, poulestaat::Inleg, QStringLiteral("uitslag"));
    fp.setTextMatrix(s, poulestaat::Uitslag, QStringLiteral("1"));

    qortest::fixture(poulebriefbijwerken(Lidnr), QStringLiteral("poulebriefbijwerken"));

    QCOMPARE(fp.textMatrix(s, poulestaat::Inleg), QStringLiteral("0"));
    QCOMPARE(fp.textMatrix(s, poulestaat::TeBetalen), QStringLiteral("2.50 €"));
    RecordStore &vs = shared().vspoule;
    vs.moveFirst();
    QCOMPARE(vs.field(1).toInt(), 0);
    QCOMPARE(vs.text(QStringLiteral("Uitslag")), QStringLiteral("1"));
    QCOMPARE(vs.text(QStringLiteral("Betaald")), QStringLiteral("250"));
}

// A sheet stored while its participant is still in hand (with his first
// pigeons) fixes no payment: the participant's own save does, on what he
// owes then, not on the stake typed before he raised it.
void TestPoolSheet::sheetInHandLeavesThePaymentOpen()
{
    const int org = qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 10);
    qortest::pool(org, 1, QStringLiteral("INLEG"), 1, 50);
    const int s = qortest::sheetRij(org);
    Grid &fp = voorinput().flexpoul;
    fp.setTextMatrix(s, poulestaat::Inleg, QStringLiteral("1"));
    qortest::fixture(poulebriefbijwerken(Lidnr, nullptr, false), QStringLiteral("poulebriefbijwerken"));
    RecordStore &vs = shared().vspoule;
    vs.moveFirst();
    QCOMPARE(vs.field(1).toInt(), 1);
    QCOMPARE(vs.text(QStringLiteral("Bedrag")), QStringLiteral("0.6"));
    QCOMPARE(vs.text(QStringLiteral("Betaald")), QStringLiteral("0"));

    fp.setTextMatrix(s, poulestaat::Inleg, QStringLiteral("3"));
    qortest::fixture(poulebriefbijwerken(Lidnr), QStringLiteral("poulebriefbijwerken"));
    vs.moveFirst();
    QCOMPARE(vs.recordCount(), 1);
    QCOMPARE(vs.text(QStringLiteral("Betaald")), QStringLiteral("180"));
}

void TestPoolSheet::lastPoolColumnOnly()
{
    const int org = qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 10);
    qortest::pool(org, 36, QStringLiteral("NAINLEG"), 1, 40);
    const int s = qortest::sheetRij(org);
    Grid &fp = voorinput().flexpoul;
    fp.setTextMatrix(s, poulestaat::LaatstePoule, QStringLiteral("3"));

    qortest::fixture(poulebriefbijwerken(Lidnr), QStringLiteral("poulebriefbijwerken"));

    // Freight for the three pigeons and their stake; the last pool is not
    // held to the pigeons entered.
    QCOMPARE(fp.textMatrix(s, poulestaat::LaatstePoule), QStringLiteral("3"));
    QCOMPARE(fp.textMatrix(s, poulestaat::TeBetalen), QStringLiteral("1.50 €"));
    RecordStore &vs = shared().vspoule;
    vs.moveFirst();
    QCOMPARE(vs.field(QStringLiteral("Invlieg")).toInt(), 1);
    QCOMPARE(vs.field(36).toInt(), 3);
}

void TestPoolSheet::recordIsStoredOnceAndUpdatedAfterAChangeOfPigeons()
{
    const int org = qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 10);
    qortest::pool(org, 1, QStringLiteral("INLEG"), 1, 50);
    qortest::pool(org, 2, QStringLiteral("POULE 1"), 1, 100);
    const int s = qortest::sheetRij(org);
    Grid &fp = voorinput().flexpoul;
    fp.setTextMatrix(s, poulestaat::Inleg, QStringLiteral("6"));
    fp.setTextMatrix(s, poulestaat::kolom(2), QStringLiteral("6"));
    fp.setTextMatrix(s, poulestaat::Afd, QStringLiteral("07"));

    qortest::fixture(poulebriefbijwerken(Lidnr), QStringLiteral("poulebriefbijwerken"));

    RecordStore &vs = shared().vspoule;
    QCOMPARE(vs.recordCount(), 1);
    vs.moveFirst();
    const QString sleutel = QStringLiteral("A01") + Station + Lidnr;
    QCOMPARE(vs.field(0).toString(), sleutel);
    QCOMPARE(fp.textMatrix(s, poulestaat::PKey), sleutel);
    QCOMPARE(fp.textMatrix(s, poulestaat::Sleutel), sleutel);
    QCOMPARE(fp.textMatrix(s, poulestaat::Lokaal), Station);
    QCOMPARE(vs.text(QStringLiteral("OrgLid")), QStringLiteral("A01") + Lidnr);
    QCOMPARE(vs.text(QStringLiteral("orglok")), QStringLiteral("A01") + Station);
    QCOMPARE(vs.text(QStringLiteral("orgver")), QStringLiteral("A011234"));
    QCOMPARE(vs.text(QStringLiteral("Org")), QStringLiteral("A01-NPO").left(3));
    QCOMPARE(vs.text(QStringLiteral("Zone")), QStringLiteral("B"));
    QCOMPARE(vs.text(QStringLiteral("Postcode")), QStringLiteral("9401AB"));
    QCOMPARE(vs.text(QStringLiteral("niv")), QStringLiteral("1"));
    QCOMPARE(vs.text(QStringLiteral("Afd")), QStringLiteral("07"));
    QCOMPARE(vs.text(QStringLiteral("Bedrag")), QStringLiteral("9.6"));
    QCOMPARE(vs.text(QStringLiteral("Betaald")), QStringLiteral("960"));

    // Three pigeons fewer: the pool follows, the same record is updated; what
    // was paid stays.
    fp.setTextMatrix(s, poulestaat::Inleg, QStringLiteral("3"));
    qortest::fixture(poulebriefbijwerken(Lidnr), QStringLiteral("poulebriefbijwerken"));
    QCOMPARE(fp.textMatrix(s, poulestaat::kolom(2)), QStringLiteral("3"));
    QCOMPARE(fp.textMatrix(s, poulestaat::TeBetalen), QStringLiteral("4.80 €"));
    QCOMPARE(vs.recordCount(), 1);
    vs.moveFirst();
    QCOMPARE(vs.field(1).toInt(), 3);
    QCOMPARE(vs.field(2).toInt(), 3);
    QCOMPARE(vs.text(QStringLiteral("Bedrag")), QStringLiteral("4.8"));
    QCOMPARE(vs.text(QStringLiteral("Betaald")), QStringLiteral("960"));
    QCOMPARE(vs.field(0).toString(), sleutel);
}

void TestPoolSheet::anotherMemberChangesNothing()
{
    const int org = qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 10);
    const int s = qortest::sheetRij(org);
    Grid &fp = voorinput().flexpoul;
    fp.setTextMatrix(s, poulestaat::Inleg, QStringLiteral("4"));
    qortest::fixture(poulebriefbijwerken(QStringLiteral("12340002")), QStringLiteral("poulebriefbijwerken"));
    QVERIFY(fp.textMatrix(s, poulestaat::TeBetalen).isEmpty());
    QVERIFY(fp.textMatrix(s, poulestaat::Sleutel).isEmpty());
    QCOMPARE(shared().vspoule.recordCount(), 0);
}

// A sheet that takes part under an organisation the race lacks (its level
// alone is no proof of which) is refused, and with it the whole member:
// nothing is stored, and the reason names the row.
// A sheet the race-file reader stored, shown again and left as it was: the
// save writes nothing, not even what it would have filled in itself (the
// club the file named). The amount due it stored is the one the window
// computes: stakes, fees and freight. A count typed afterwards is written.
void TestPoolSheet::sheetShownAndLeftAsItWasIsNotWritten()
{
    const int org = qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 50, 0, 0, 25);
    qortest::pool(org, 1, QStringLiteral("INLEG"), 1, 50);
    qortest::pool(org, 2, QStringLiteral("POULE 1"), 1, 100);
    RecordStore &vs = shared().vspoule;
    vs.addNew();
    const QList<std::pair<const char *, QString>> velden = {
        {"Pkey", "A01" + Station + Lidnr}, {"reserve", "A01" + Station + Lidnr}, {"OrgLid", "A01" + Lidnr},
        {"Org", "A01"}, {"Lid", Lidnr}, {"Lokaal", Station}, {"orglok", "A01" + Station},
        {"orgver", "A019999"}, {"niv", "1"}, {"Inleg", "2"}, {"Poul 1", "1"}, {"Uitslag", "1"},
        {"Extra-lid", "0"}, {"Extra-duif", "0"}, {"Brief", "0"}, {"Klok", "0"},
        // 2 x 0.50 + 1 x 1.00 stakes, 0.25 result list, 2 x 0.50 freight.
        {"Bedrag", "3.25"},
        {"Betaald", "200"}, {"Uitbetaald", "0"}, {"Afd", "A01"}, {"Klaar", ""}};
    for (const auto &[veld, waarde] : velden)
        vs.setField(QString::fromLatin1(veld), waarde);
    QVERIFY(vs.update());
    const auto inhoud = [&vs] {
        vs.setIndex(QStringLiteral("OrgLid"));
        QStringList l;
        if (vs.seek(QStringLiteral("A01") + Lidnr) == 0)
            for (int i = 0; i <= vs.fieldCount(); ++i)
                l << vs.field(i).toString();
        return l;
    };
    const QStringList voor = inhoud();

    int zondag = 0;
    QCOMPARE(poulestatenLaden(voorinput(), vs, Lidnr, zondag), 1);
    Grid &fp = voorinput().flexpoul;
    qortest::fixture(poulebriefbijwerken(Lidnr), QStringLiteral("poulebriefbijwerken"));
    // The window computes the amount the reader stored.
    QCOMPARE(fp.textMatrix(1, poulestaat::TeBetalen), QStringLiteral("3.25 €"));
    QCOMPARE(inhoud(), voor);

    fp.setTextMatrix(1, poulestaat::kolom(2), QStringLiteral("2"));
    qortest::fixture(poulebriefbijwerken(Lidnr), QStringLiteral("poulebriefbijwerken"));
    QCOMPARE(vs.field(2).toInt(), 2);
    QCOMPARE(vs.text(QStringLiteral("Bedrag")), QStringLiteral("4.25"));
    QCOMPARE(vs.text(QStringLiteral("Betaald")), QStringLiteral("200"));
}

void TestPoolSheet::unknownOrganisationIsRefused()
{
    const int org = qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 10);
    const int goed = qortest::sheetRij(org);
    const int s = qortest::sheetRij(org);
    Grid &fp = voorinput().flexpoul;
    fp.setTextMatrix(goed, poulestaat::Inleg, QStringLiteral("2"));
    fp.setTextMatrix(s, poulestaat::Organisatie, QStringLiteral("A09-WEG"));
    fp.setTextMatrix(s, poulestaat::Inleg, QStringLiteral("4"));
    QString fout;
    QVERIFY(!poulebriefbijwerken(Lidnr, &fout));
    QVERIFY2(fout.startsWith(QStringLiteral("De poulestaat in regel %1 (\"A09-WEG\") hoort bij geen organisatie").arg(s)),
             qPrintable(fout));
    QVERIFY(fp.textMatrix(s, poulestaat::TeBetalen).isEmpty());
    QCOMPARE(shared().vspoule.recordCount(), 0);
    // A row that does not take part is no reason to refuse the others.
    fp.setTextMatrix(s, poulestaat::Inleg, QString());
    QVERIFY(poulebriefbijwerken(Lidnr, &fout));
    QCOMPARE(shared().vspoule.recordCount(), 1);
}

void TestPoolSheet::moneyTexts()
{
    QCOMPARE(geld::kaal(1250), QStringLiteral("12.5"));
    QCOMPARE(geld::kaal(1200), QStringLiteral("12"));
    QCOMPARE(geld::kaal(-5), QStringLiteral("-0.05"));
    QCOMPARE(geld::euro(1250), QStringLiteral("12.50"));
    QCOMPARE(geld::euro(-300), QStringLiteral("-3.00"));
    QCOMPARE(geld::euro(7), QStringLiteral("0.07"));
    QCOMPARE(geld::centen(QStringLiteral("12.5")), qint64(1250));
    QCOMPARE(geld::centen(QStringLiteral("0.29")), qint64(29));
}

QTEST_GUILESS_MAIN(TestPoolSheet)
#include "tst_poolsheet.moc"
