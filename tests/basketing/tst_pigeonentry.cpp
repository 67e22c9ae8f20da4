// The entry of basketed pigeons on real stores: a table of ring entries
// (completion from the last ring, year forms, search numbers from the loft
// rings, foreign and unregistered rings, duplicates in the race), rubber
// bands that belong to another pigeon, the automatic next row with its
// pre-filled bands, the end of the entry, and adding and removing pigeons.

#include "coresupport.h"
#include "support_basketing.h"
#include "basketing/support_poolsheets.h"

#include "basketing/basketingcycle.h"
#include "basketing/participants.h"
#include "basketing/pigeonentry.h"
#include "basketing/poolentry.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "race_setup/racedata.h"

#include <QTest>

using namespace qor;
using namespace qor::duifinvoer;

namespace {
const QString Jansen = QStringLiteral("12340001");
const QString Pieters = QStringLiteral("12340002");
} // namespace

class TestPigeonEntry : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ringEntry_data();
    void ringEntry();
    void ownRecordIsNoDuplicate();
    void storedPigeonKeepsItsRing();
    void storedPigeonKeepsItsYear();
    void storedPigeonKeepsItsMember();
    void rubberBandOfAnotherPigeon();
    void rubberBandBeyondItsFieldIsRefused();
    void nextRowAndItsBands_data();
    void nextRowAndItsBands();
    void ladiesRingTakesItsName();
    void addingAndRemoving();
    void protectedSheetRefusesBoth();

private:
    Uitkomst typ(int r, int c, const QString &tekst);
    // The stored record of pigeon row r (current in the store); false when absent.
    bool record(int r);
    Omgeving omgeving();

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    Invoerstand m_stand;
    bool m_ringtabel = true;
    QStringList m_meldingen;
    QStringList m_vragen;
    QList<bool> m_antwoorden;
    Vragen m_vr;
    int m_ladies = 0;
};

void TestPigeonEntry::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    qortest::inkorfwedvlucht();
    qortest::club(QStringLiteral("1234"), QStringLiteral("DE DUIF"), QStringLiteral("ASSEN"));
    qortest::lid(Jansen, QStringLiteral("JANSEN"), QStringLiteral("1234"));
    qortest::lid(Pieters, QStringLiteral("PIETERS"), QStringLiteral("1234"));
    qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 10);
    m_ladies = qortest::organisatieRij(QStringLiteral("A12-Ladies League"), 12, 0);
    qortest::pool(m_ladies, 1, QStringLiteral("INLEG"), 1, 100);
    // JANSEN's loft rings: two end in 172, one in 555, one signed for ANNA.
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1234172"), Jansen);
    qortest::hokring(QStringLiteral("23"), QStringLiteral("5550172"), Jansen);
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1230555"), Jansen);
    qortest::hokring(QStringLiteral("24"), QStringLiteral("7000011"), Jansen, QStringLiteral("ANNA"));
    // PIETERS basketed already: ring 24-7654321 on rubber band 500.
    qortest::duif(Pieters, QStringLiteral("24"), QStringLiteral("7654321"), 1);
    shared().duif.setField(QStringLiteral("1e-band"), 500);
    QVERIFY(shared().duif.update());
    // and 16-1234501, stored when the key kept only the year's last digit.
    qortest::duif(Pieters, QStringLiteral("16"), QStringLiteral("1234501"), 2);
    shared().duif.setField(QStringLiteral("Ringkey"), QStringLiteral("6-1234501"));
    QVERIFY(shared().duif.update());
    qortest::inkorftabellen();

    Inkorftabellen &t = voorinput();
    t.ver.setCurrent(1, 0);
    t.lid.setCurrent(lidrij(t.lid, Jansen), 1);
    poulestaatinvoer::focus(t.flexpoul, 0);
    t.flexpoul.setTextMatrix(1, poulestaat::Inleg, QStringLiteral("3"));
    t.flexpoul.setCurrent(1, poulestaat::Inleg);
    lidringenLaden(t.Flexhok, shared().hok, Jansen);
    eersteDuifrij(t);

    m_stand = Invoerstand{};
    m_ringtabel = true;
    globals().laatstering.clear();
    racedata().gummibanden = EenBand;
    m_meldingen.clear();
    m_vragen.clear();
    m_antwoorden.clear();
    m_vr.melding = [this](const QString &tekst, const QString &, bool) { m_meldingen << tekst; };
    m_vr.vraag = [this](const QString &tekst, const QString &) {
        m_vragen << tekst;
        if (m_antwoorden.isEmpty()) {
            qWarning("unexpected question: %s", qPrintable(tekst));
            return false;
        }
        return m_antwoorden.takeFirst();
    };
}

void TestPigeonEntry::cleanup()
{
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

Omgeving TestPigeonEntry::omgeving()
{
    Omgeving o;
    o.gummibanden = racedata().gummibanden;
    o.ringtabelGetoond = m_ringtabel;
    o.laatstering = &globals().laatstering;
    return o;
}

Uitkomst TestPigeonEntry::typ(int r, int c, const QString &tekst)
{
    Inkorftabellen &t = voorinput();
    t.flexduif.setCurrent(r, c);
    t.flexduif.setTextMatrix(r, c, tekst);
    return bewerkt(t, m_stand, shared().duif, shared().hok, r, c, omgeving(), m_vr);
}

bool TestPigeonEntry::record(int r)
{
    RecordStore &duif = shared().duif;
    duif.setIndex(0);
    return duif.seek(voorinput().flexduif.textMatrix(r, PKey).trimmed()) == 0;
}

void TestPigeonEntry::ringEntry_data()
{
    QTest::addColumn<bool>("ringtabel");
    QTest::addColumn<QString>("laatstering");
    QTest::addColumn<QString>("laatstejaar");
    QTest::addColumn<QString>("jaar");       // typed first ("-" = the year cell passed by)
    QTest::addColumn<QString>("ring");       // typed next ("" = not typed)
    QTest::addColumn<QList<bool>>("antwoorden");
    QTest::addColumn<QString>("jaarcel");
    QTest::addColumn<QString>("ringcel");
    QTest::addColumn<QString>("sleutel");    // the stored key; "" = the ring was not stored
    QTest::addColumn<QString>("melding");    // the start of the first message or question

    const QList<bool> geen;
    QTest::newRow("full ring") << false << "" << "" << "24" << "1234567" << geen << "24" << "1234567" << "24-1234567" << "";
    QTest::newRow("two digits complete the last ring")
        << false << "1234567" << "" << "24" << "89" << geen << "24" << "1234589" << "24-1234589" << "";
    QTest::newRow("six digits are not completed")
        << false << "1234567" << "" << "24" << "123456" << geen << "24" << "0123456" << "24-0123456" << "";
    QTest::newRow("empty year takes the last year")
        << false << "" << "23" << "" << "1234567" << geen << "23" << "1234567" << "23-1234567" << "";
    QTest::newRow("year passed by: the ring takes the last year")
        << false << "" << "23" << "-" << "1234567" << geen << "23" << "1234567" << "23-1234567" << "";
    QTest::newRow("year passed by with none typed before: refused")
        << false << "" << "" << "-" << "1234567" << geen << "" << "1234567" << ""
        << "Jaartal vaste voetring moet uit twee posities bestaan!!";
    QTest::newRow("one-figure year refused, also with a ring")
        << false << "" << "" << "3" << "1234567" << geen << "3" << "1234567" << ""
        << "Jaartal vaste voetring moet uit twee posities bestaan!!";
    QTest::newRow("a letter in the year refused, also with a ring")
        << false << "" << "" << "2x" << "1234512" << geen << "2x" << "1234512" << ""
        << "Jaartal vaste voetring moet uit twee posities bestaan!!";
    QTest::newRow("one-figure year beside the ring table")
        << true << "" << "" << "3" << "" << geen << "3" << "" << "" << "jaartal vaste voetring moet uit twee posities";
    QTest::newRow("search number of one loft ring")
        << true << "" << "" << "555" << "" << geen << "24" << "1230555" << "24-1230555" << "";
    QTest::newRow("search number of two loft rings: the user chooses")
        << true << "" << "" << "172" << "" << geen << "172" << "" << ""
        << "Ringnummer eindigend op: 172 komt vaker voor. Maak uw keuze!";
    QTest::newRow("unknown search number") << true << "" << "" << "999" << "" << geen << "999" << "" << ""
                                           << "Duif met zoeknr: 999 niet in hokringenbestand!!";
    // A letter in the ring was read as ring 0 and stored as 0000000.
    QTest::newRow("a letter as the ring refused")
        << false << "1234567" << "" << "24" << "V" << geen << "24" << "V" << "" << "Ringnummer:  V is geen nummer!";
    QTest::newRow("foreign ring of eight figures")
        << false << "" << "" << "24" << "12345678" << geen << "24" << "12345678" << "24-12345678" << "";
    // One key, one pigeon: a ring another pigeon of the race carries is
    // refused with a message, never stored beside it (no question).
    QTest::newRow("ring of another member's pigeon, refused")
        << false << "" << "" << "24" << "7654321" << geen << "24" << "7654321" << ""
        << "Duif met ringnummer: 24-7654321 reeds ingevoerd!!";
    // PIETERS' pigeon 16-1234501 is stored under the older key "6-1234501".
    QTest::newRow("ring ten years apart from one stored under the older key")
        << false << "" << "" << "26" << "1234501" << geen << "26" << "1234501" << "26-1234501" << "";
    QTest::newRow("ring stored under the older key is found, refused")
        << false << "" << "" << "16" << "1234501" << geen << "16" << "1234501" << ""
        << "Duif met ringnummer: 16-1234501 reeds ingevoerd!!";
}

void TestPigeonEntry::ringEntry()
{
    QFETCH(bool, ringtabel);
    QFETCH(QString, laatstering);
    QFETCH(QString, laatstejaar);
    QFETCH(QString, jaar);
    QFETCH(QString, ring);
    QFETCH(QList<bool>, antwoorden);
    QFETCH(QString, jaarcel);
    QFETCH(QString, ringcel);
    QFETCH(QString, sleutel);
    QFETCH(QString, melding);
    m_ringtabel = ringtabel;
    globals().laatstering = laatstering;
    m_stand.laatstejaar = laatstejaar;
    m_antwoorden = antwoorden;

    const Uitkomst u = jaar == QLatin1String("-") ? Uitkomst{} : typ(1, Jaar, jaar);
    if (!ring.isEmpty())
        typ(1, Ring, ring);
    const Grid &fd = voorinput().flexduif;
    QCOMPARE(fd.textMatrix(1, Jaar), jaarcel);
    QCOMPARE(fd.textMatrix(1, Ring), ringcel);
    // A refused entry leaves no record behind.
    QCOMPARE(record(1), !sleutel.isEmpty());
    if (!sleutel.isEmpty()) {
        QCOMPARE(shared().duif.text(QStringLiteral("Ringkey")), sleutel);
        QCOMPARE(shared().duif.text(QStringLiteral("Alu-ring")), ringcel);
        QCOMPARE(shared().duif.text(QStringLiteral("Lid")), Jansen);
        QCOMPARE(fd.textMatrix(1, Ringkey), sleutel);
    }
    const QStringList gezien = m_meldingen + m_vragen;
    if (melding.isEmpty())
        QVERIFY2(gezien.isEmpty(), qPrintable(gezien.join(QLatin1Char('|'))));
    else
        QVERIFY2(gezien.value(0).startsWith(melding), qPrintable(gezien.join(QLatin1Char('|'))));
    QVERIFY(m_antwoorden.isEmpty());
    QVERIFY2(m_vragen.isEmpty(), qPrintable(m_vragen.join(QLatin1Char('|'))));   // nothing stored "all the same"
    if (jaar == QLatin1String("172"))
        QCOMPARE(voorinput().Flexhok.textMatrix(u.ringkeuze, 0).trimmed(), QStringLiteral("172"));
    if (!ring.isEmpty() && ringcel.size() >= 7)
        QCOMPARE(globals().laatstering, ring.size() < 6 ? ringcel : ring);
}

void TestPigeonEntry::ownRecordIsNoDuplicate()
{
    typ(1, Band1, QStringLiteral("700"));
    typ(1, Jaar, QStringLiteral("24"));
    typ(1, Ring, QStringLiteral("1111111"));
    // Typed once more on the same pigeon: its own record is no other pigeon.
    typ(1, Band1, QStringLiteral("700"));
    const Uitkomst u = typ(1, Ring, QStringLiteral("1111111"));
    QVERIFY(u.opgeslagen);
    QVERIFY(m_meldingen.isEmpty() && m_vragen.isEmpty());
    QVERIFY(record(1));
    QCOMPARE(shared().duif.text(QStringLiteral("Ringkey")), QStringLiteral("24-1111111"));
    // An unregistered ring carries no Ladies League name.
    QVERIFY(shared().duif.text(QStringLiteral("Ladies-L naam")).trimmed().isEmpty());
}

void TestPigeonEntry::storedPigeonKeepsItsRing()
{
    typ(1, Jaar, QStringLiteral("24"));
    QVERIFY(typ(1, Ring, QStringLiteral("1111111")).opgeslagen);
    // The ring emptied, then another cell of the row confirmed with the ring
    // still empty: both refused, the record keeps its ring.
    for (int c : {int(Ring), int(Sexe)}) {
        m_meldingen.clear();
        const Uitkomst u = typ(1, c, c == Ring ? QStringLiteral(" ") : QStringLiteral("D"));
        QVERIFY(!u.opgeslagen && u.terugInBewerking && u.terugKolom == Ring);
        QCOMPARE(m_meldingen.size(), 1);
        QVERIFY2(m_meldingen.first().startsWith(QStringLiteral("Een opgeslagen duif houdt haar ringnummer")),
                 qPrintable(m_meldingen.first()));
        QVERIFY(record(1));
        QCOMPARE(shared().duif.text(QStringLiteral("Alu-ring")), QStringLiteral("1111111"));
        QCOMPARE(shared().duif.text(QStringLiteral("Ringkey")), QStringLiteral("24-1111111"));
    }
}

void TestPigeonEntry::storedPigeonKeepsItsYear()
{
    typ(1, Jaar, QStringLiteral("24"));
    QVERIFY(typ(1, Ring, QStringLiteral("1111111")).opgeslagen);
    // The window opened again: no year typed yet to fill an emptied one.
    m_stand.laatstejaar.clear();
    // The year emptied, then another cell of the row confirmed with the year
    // still empty: both refused, the record keeps its year and key.
    for (int c : {int(Jaar), int(Sexe)}) {
        m_meldingen.clear();
        if (c != Jaar)
            voorinput().flexduif.setTextMatrix(1, Jaar, QString());
        const Uitkomst u = typ(1, c, c == Jaar ? QStringLiteral(" ") : QStringLiteral("D"));
        QVERIFY(!u.opgeslagen && u.terugInBewerking && u.terugKolom == Jaar);
        QCOMPARE(m_meldingen, QStringList{QStringLiteral("jaartal vaste voetring moet uit twee posities bestaan!!")});
        QVERIFY(record(1));
        QCOMPARE(shared().duif.text(QStringLiteral("Jaar")).trimmed(), QStringLiteral("24"));
        QCOMPARE(shared().duif.text(QStringLiteral("Ringkey")), QStringLiteral("24-1111111"));
    }
    // With a year typed before, the emptied year takes it, as on a new row.
    m_stand.laatstejaar = QStringLiteral("24");
    QVERIFY(typ(1, Jaar, QString()).opgeslagen);
    QCOMPARE(voorinput().flexduif.textMatrix(1, Jaar), QStringLiteral("24"));
}

void TestPigeonEntry::storedPigeonKeepsItsMember()
{
    typ(1, Jaar, QStringLiteral("24"));
    QVERIFY(typ(1, Ring, QStringLiteral("1111111")).opgeslagen);
    // The member table's cursor moved to PIETERS (a click there) while
    // JANSEN's pigeon is still in the table: an edit of it stores it again
    // under JANSEN, never under the member the cursor stands on.
    Inkorftabellen &t = voorinput();
    t.lid.setCurrent(lidrij(t.lid, Pieters), 1);
    QVERIFY(typ(1, Sexe, QStringLiteral("D")).opgeslagen);
    QVERIFY(record(1));
    QCOMPARE(shared().duif.text(QStringLiteral("Lid")).trimmed(), Jansen);
    QCOMPARE(shared().duif.text(QStringLiteral("Sexe")).trimmed(), QStringLiteral("D"));
    QCOMPARE(t.flexduif.textMatrix(1, Lid).trimmed(), Jansen);
}

void TestPigeonEntry::rubberBandOfAnotherPigeon()
{
    const int records = shared().duif.recordCount();
    const QString melding = QStringLiteral("Duif met gummiband-nummer:  500 , reeds ingevoerd bij lidnr: ") + Pieters;
    const Uitkomst u = typ(1, Band1, QStringLiteral("500"));
    QVERIFY(!u.opgeslagen && u.terugInBewerking && u.terugKolom == Band1);
    QCOMPARE(m_meldingen, QStringList{melding});
    QVERIFY(!record(1));
    // Going on to the ring with the band still refused stores nothing either.
    typ(1, Jaar, QStringLiteral("24"));
    const Uitkomst ring = typ(1, Ring, QStringLiteral("1111111"));
    QVERIFY(!ring.opgeslagen && ring.terugInBewerking && ring.terugKolom == Band1);
    QCOMPARE(m_meldingen.last(), melding);
    QCOMPARE(shared().duif.recordCount(), records);
    // Corrected, the row is stored whole, once.
    QVERIFY(typ(1, Band1, QStringLiteral("501")).opgeslagen);
    QVERIFY(record(1));
    QCOMPARE(shared().duif.text(QStringLiteral("1e-band")), QStringLiteral("501"));
    QCOMPARE(shared().duif.text(QStringLiteral("Ringkey")), QStringLiteral("24-1111111"));
    QCOMPARE(shared().duif.recordCount(), records + 1);
}

void TestPigeonEntry::rubberBandBeyondItsFieldIsRefused()
{
    // The band is a 16-bit field: a number beyond it is refused with its
    // message, never wrapped or clamped, and the next row gets no band.
    for (const QString &band : {QStringLiteral("9300000000000000000"), QStringLiteral("32768"), QStringLiteral("1e30")}) {
        m_meldingen.clear();
        const Uitkomst u = typ(1, Band1, band);
        QVERIFY(!u.opgeslagen);
        QCOMPARE(m_meldingen.size(), 1);
        QVERIFY2(m_meldingen.first().contains(QStringLiteral("geen nummer van 0 tot 32767")), qPrintable(m_meldingen.first()));
    }
}

void TestPigeonEntry::nextRowAndItsBands_data()
{
    QTest::addColumn<int>("gummibanden");
    QTest::addColumn<QString>("band2");       // typed on row 1 ("" = none)
    QTest::addColumn<QString>("rij1band2");   // row 1's second band afterwards
    QTest::addColumn<QString>("rij2band1");
    QTest::addColumn<QString>("rij2band2");
    QTest::newRow("one band") << int(EenBand) << "" << "" << "102" << "";
    QTest::newRow("two bands, same numbers") << int(Gelijk) << "" << "101" << "102" << "102";
    QTest::newRow("two bands, consecutive numbers") << int(Opeenvolgend) << "" << "102" << "103" << "104";
    QTest::newRow("two bands from different series") << int(Series) << "901" << "901" << "102" << "902";
}

void TestPigeonEntry::nextRowAndItsBands()
{
    QFETCH(int, gummibanden);
    QFETCH(QString, band2);
    QFETCH(QString, rij1band2);
    QFETCH(QString, rij2band1);
    QFETCH(QString, rij2band2);
    racedata().gummibanden = gummibanden;
    voorinput().flexpoul.setTextMatrix(1, poulestaat::Inleg, QStringLiteral("2"));
    Grid &fd = voorinput().flexduif;
    const int records = shared().duif.recordCount();
    typ(1, Band1, QStringLiteral("101"));
    if (!band2.isEmpty())
        typ(1, Band2, band2);
    typ(1, Jaar, QStringLiteral("24"));
    QCOMPARE(fd.rows(), 2);
    typ(1, Ring, QStringLiteral("1111111"));
    QCOMPARE(fd.rows(), 2);   // the ring is not the last input column
    QCOMPARE(fd.textMatrix(1, Band2), rij1band2);

    // The basket number completes the row: the next row is there with the
    // last basket and the bands that follow on, but no record until stored.
    const Uitkomst u = typ(1, Mandnr, QStringLiteral("4"));
    QVERIFY(u.opgeslagen && u.nieuweRij);
    QCOMPARE(fd.rows(), 3);
    QCOMPARE(fd.row(), 2);
    QCOMPARE(fd.col(), int(Band1));
    QCOMPARE(fd.textMatrix(2, Get1), QStringLiteral("2"));
    QCOMPARE(fd.textMatrix(2, Land), QStringLiteral("NL"));
    QCOMPARE(fd.textMatrix(2, Mandnr), QStringLiteral("4"));
    QCOMPARE(fd.textMatrix(2, Band1), rij2band1);
    QCOMPARE(fd.textMatrix(2, Band2), rij2band2);
    QCOMPARE(shared().duif.recordCount(), records + 1);
    QVERIFY(!record(2));

    // The last pigeon of the Inleg: the table is done, nothing more is added.
    typ(2, Jaar, QStringLiteral("24"));
    QVERIFY(!record(2));   // not a pigeon before its ring
    typ(2, Ring, QStringLiteral("2222222"));
    QVERIFY(record(2));
    QCOMPARE(shared().duif.text(QStringLiteral("Lid")), Jansen);
    QCOMPARE(shared().duif.text(QStringLiteral("1e-band")), rij2band1);
    const Uitkomst laatste = typ(2, Mandnr, QStringLiteral("4"));
    QVERIFY(laatste.alleenLezen && !laatste.nieuweRij);
    QCOMPARE(fd.rows(), 3);
    QCOMPARE(toevoegen(voorinput(), shared().duif, true, m_vr), -1);
    QCOMPARE(m_meldingen, QStringList{QStringLiteral("Alle ingezette duiven zijn ingevoerd!")});
}

void TestPigeonEntry::ladiesRingTakesItsName()
{
    Inkorftabellen &t = voorinput();
    typ(1, Jaar, QStringLiteral("24"));
    typ(1, Ring, QStringLiteral("7000011"));
    QCOMPARE(t.flexduif.textMatrix(1, LadiesNaam), QStringLiteral("ANNA"));
    QCOMPARE(t.flexduif.textMatrix(1, GetLL), QStringLiteral("1"));
    QCOMPARE(t.flexpoul.textMatrix(m_ladies, poulestaat::Inleg), QStringLiteral("1"));
    QVERIFY(record(1));
    QCOMPARE(shared().duif.text(QStringLiteral("Ladies-L naam")), QStringLiteral("ANNA"));
    QCOMPARE(shared().duif.field(QStringLiteral("Get(LL)")).toInt(), 1);
}

void TestPigeonEntry::addingAndRemoving()
{
    Inkorftabellen &t = voorinput();
    Grid &fd = t.flexduif;
    typ(1, Jaar, QStringLiteral("24"));
    typ(1, Ring, QStringLiteral("1111111"));
    const QString eerste = fd.textMatrix(1, PKey);
    fd.setCurrent(1, Band1);
    QCOMPARE(toevoegen(t, shared().duif, true, m_vr), 2);
    fd.setCurrent(1, Band1);
    QCOMPARE(toevoegen(t, shared().duif, true, m_vr), 2);
    QCOMPARE(fd.rows(), 4);
    RecordStore &duif = shared().duif;
    // The added rows get their records once their rings are typed.
    typ(2, Band1, QStringLiteral("702"));
    QVERIFY(!record(2) && !record(3));
    for (int r : {2, 3}) {
        typ(r, Jaar, QStringLiteral("24"));
        typ(r, Ring, QStringLiteral("222222") + QString::number(r));
    }
    for (int r = 1; r <= 3; ++r) {
        QVERIFY(record(r));
        QCOMPARE(duif.field(QStringLiteral("Get(1)")).toInt(), r);
        QCOMPARE(duif.text(QStringLiteral("Lidget")), Jansen + QStringLiteral("000%1").arg(r));
        // The first pigeon and those added carry their country as the next row's.
        QCOMPARE(duif.text(QStringLiteral("Land")).trimmed(), QStringLiteral("NL"));
    }

    // Removing the first pigeon: its record goes, the others move up.
    const int voor = duif.recordCount();
    fd.setCurrent(1, Band1);
    QVERIFY(verwijderen(t, duif, true, m_vr));
    QCOMPARE(duif.recordCount(), voor - 1);
    duif.setIndex(0);
    QVERIFY(duif.seek(eerste) != 0);
    QCOMPARE(fd.rows(), 3);
    QVERIFY(record(1));
    QCOMPARE(duif.field(QStringLiteral("Get(1)")).toInt(), 1);
    QVERIFY(m_meldingen.isEmpty());
}

void TestPigeonEntry::protectedSheetRefusesBoth()
{
    Inkorftabellen &t = voorinput();
    t.flexpoul.setTextMatrix(1, poulestaat::Status, QStringLiteral("1"));
    const int records = shared().duif.recordCount();
    QCOMPARE(toevoegen(t, shared().duif, true, m_vr), -1);
    t.flexduif.setCurrent(1, Band1);
    QVERIFY(!verwijderen(t, shared().duif, true, m_vr));
    QCOMPARE(m_meldingen.size(), 2);
    QCOMPARE(m_meldingen.first(),
             QStringLiteral("Er is al een UDP-bestand gemaakt, records mogen niet meer worden gewijzigd!"));
    QCOMPARE(shared().duif.recordCount(), records);
    QCOMPARE(t.flexduif.rows(), 2);
    // A calculation station may change them.
    QCOMPARE(toevoegen(t, shared().duif, false, m_vr), 2);
}

QTEST_GUILESS_MAIN(TestPigeonEntry)
#include "tst_pigeonentry.moc"
