// The arrival statement of a participant of a two-day race, read back from
// its PDF document: header, pool block, a pigeon clocked in the night with
// its corrected time and speed field, the night-neutralisation lines, the
// costs and the balance; a pigeon clocked on the second clock is found by
// the clock's number after the clocks were sorted on their set time.

#include "coresupport.h"
#include "support_basketing.h"
#include "printsupport.h"
#include "platform/faults.h"

#include "basketing/arrivals.h"
#include "basketing/arrivalstatement.h"
#include "basketing/clocks.h"
#include "basketing/windows/lichtstaat.h"
#include "core/globals.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cmath>

using namespace qor;

namespace {
const QString Jansen = QStringLiteral("12340001");
// His statement: he is basketed at centre 1234.
const Lichtstaatlid jansen{Jansen, QStringLiteral("1234")};

QDateTime dt(int d, int h, int m, int s)
{
    return QDateTime(QDate(2024, 5, d), QTime(h, m, s));
}
} // namespace

class TestGuiLichtstaat : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void statementOfATwoDayRace();
    void singleDayRaceWithoutSheet();
    void speedPrintedAsShown_data();
    void speedPrintedAsShown();
    void balanceAskedWhateverTheSheetSaysWasPaid_data();
    void balanceAskedWhateverTheSheetSaysWasPaid();
    void paperCopyGoesToTheChosenOutput();
    void copiesWithoutAPrinterAreSaid();
    void paperCopyGoesOutWhenThePdfCannotBeWritten();

private:
    void deelnemer();

    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

void TestGuiLichtstaat::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    Clock::setInstance(std::make_shared<FixedClock>(dt(19, 21, 30, 0)));
    qortest::inkorfwedvlucht(true);
    qortest::tweedaagseLossing();
    qortest::club(QStringLiteral("1234"), QStringLiteral("DE DUIF"), QStringLiteral("ASSEN"));
    qortest::lid(Jansen, QStringLiteral("JANSEN"), QStringLiteral("1234"));
    qortest::tweeOrganisaties();
}

void TestGuiLichtstaat::cleanup()
{
    Clock::setInstance(nullptr);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

// JANSEN's row in the participants table, his two clocks (the second set
// first) and three pigeons: one in the evening, one in the night, one on
// the second clock the next morning.
void TestGuiLichtstaat::deelnemer()
{
    taaktabellenopmaken(2);
    Lichttabellen &t = prijzen();
    t.flexpoul.setRows(2);
    t.flexpoul.setTextMatrix(1, 0, QStringLiteral("1234"));
    t.flexpoul.setTextMatrix(1, 1, Jansen);
    t.flexpoul.setTextMatrix(1, 2, QStringLiteral("A01"));
    t.flexpoul.setTextMatrix(1, 6, QStringLiteral("3"));
    t.flexpoul.setCurrent(1, 1);
    klokAanmaken(t.flexklok, shared().klok, QStringLiteral("1234"), Jansen, dt(17, 20, 0, 0), dt(19, 20, 0, 0));
    klokAanmaken(t.flexklok, shared().klok, QStringLiteral("1234"), Jansen, dt(17, 19, 0, 0), dt(19, 19, 0, 0));
    klokkenLaden(t.flexklok, shared().klok, Jansen);
    QCOMPARE(t.flexklok.textMatrix(1, klokkolom::Kloknr), QStringLiteral("2"));

    Aankomstinvoer invoer(t, shared().duif, shared().lid);
    const Lichtrace race = Lichtrace::huidig();
    const Lichtdeelnemer wie{QStringLiteral("1234"), Jansen, QStringLiteral("A01"), 3};
    const struct {
        const char *klok, *ring, *dag, *tijd;
    } duiven[] = {{"1", "1234501", "2", "193000"}, {"1", "1234502", "3", "000530"}, {"2", "1234503", "3", "081500"}};
    for (const auto &d : duiven) {
        Grid &g = t.flexduif;
        g.setRows(g.rows() + 1);
        const int r = g.rows() - 1;
        g.setTextMatrix(r, duifkolom::Get, QString::number(r));
        g.setTextMatrix(r, duifkolom::Klok, QString::fromLatin1(d.klok));
        g.setTextMatrix(r, duifkolom::Jaar, QStringLiteral("24"));
        g.setTextMatrix(r, duifkolom::Ring, QString::fromLatin1(d.ring));
        QVERIFY(!invoer.bewerkt(r, duifkolom::Ring, wie, race).gestopt);
        g.setTextMatrix(r, duifkolom::Dag, QString::fromLatin1(d.dag));
        invoer.bewerkt(r, duifkolom::Dag, wie, race);
        g.setTextMatrix(r, duifkolom::Consttijd, QString::fromLatin1(d.tijd));
        QVERIFY(invoer.bewerkt(r, duifkolom::Consttijd, wie, race).opgeslagen);
    }
}

void TestGuiLichtstaat::statementOfATwoDayRace()
{
    RecordStore &p = shared().vspoule;
    p.addNew();
    p.setField(QStringLiteral("Lokaal"), QStringLiteral("1234"));
    p.setField(QStringLiteral("Lid"), Jansen);
    p.setField(QStringLiteral("Org"), QStringLiteral("A01"));
    p.setField(QStringLiteral("OrgLid"), QStringLiteral("A01") + Jansen);
    p.setField(QStringLiteral("Inleg"), 3);
    p.setField(2, 2);
    p.setField(QStringLiteral("Uitslag"), QStringLiteral("1"));
    QVERIFY(p.update());
    deelnemer();
    // A pigeon as a store of the older key form left it: the statement
    // prints the key of its year and ring, as every statement does.
    RecordStore &opgeslagen = shared().duif;
    opgeslagen.setIndex(QStringLiteral("Ringkey"));
    QCOMPARE(opgeslagen.seek(QStringLiteral("24-1234502")), 0);
    QVERIFY(opgeslagen.setField(QStringLiteral("Ringkey"), QStringLiteral("4-1234502")) && opgeslagen.update());
    // What the window's tables show is not what is printed: the stores are.
    prijzen().flexduif.setRows(1);
    prijzen().flexklok.setRows(1);
    prijzen().flexpoul.setCurrent(0, 1);

    const QString pdf = m_folder->file(QStringLiteral("Lichten/WA24-12340001.PDF"));
    QVERIFY(printlichtstaatvenster(0, pdf, jansen));
    QVERIFY(QFileInfo::exists(pdf));
    const QString tekst = qortest::pdfTekst(pdf);
    if (tekst.isEmpty())
        QSKIP("pdftotext not installed");
    const QStringList regels = tekst.split(QLatin1Char('\n'));
    auto regel = [&](const QString &begin) {
        for (const QString &r : regels)
            if (r.simplified().startsWith(begin))
                return r.simplified();
        return QString();
    };

    QCOMPARE(regel(QStringLiteral("LICHTSTAAT")), QStringLiteral("LICHTSTAAT : printdatum/tijd: 19/05/2024 21:30:00 uur"));
    QVERIFY2(regel(QStringLiteral("DEELNEMER")).startsWith(QStringLiteral("DEELNEMER : 12340001, JANSEN, AFSTAND: ")),
             qPrintable(tekst));
    QCOMPARE(regel(QStringLiteral("INKORFCENTRUM")), QStringLiteral("INKORFCENTRUM: 1234 DE DUIF ASSEN"));
    QCOMPARE(regel(QStringLiteral("POULE-STAAT")), QStringLiteral("POULE-STAAT: A01-NPO"));
    QVERIFY(regel(QStringLiteral("Aantal")).startsWith(QStringLiteral("Aantal 3 2")));

    // The night between the two days, sunset to sunrise.
    const QString nacht = regel(QStringLiteral("Start NT"));
    QVERIFY2(nacht.contains(QStringLiteral("18-5-2024")) && nacht.contains(QStringLiteral("Einde NT 19-5-2024"))
                 && nacht.endsWith(QStringLiteral(" sec")),
             qPrintable(nacht));

    // The pigeon clocked at 00:05:30 in the night: its clock, its corrected
    // time and the speed rounded into its field of 7.
    Grid d;
    LichtDuivenTabel(d);
    lichtduivenLaden(d, shared().duif, Jansen, false, globals().Welke_snelheid);
    int nachtrij = -1;
    for (int r = 1; r < d.rows(); ++r)
        if (d.textMatrix(r, duifkolom::Consttijd) == QLatin1String("000530"))
            nachtrij = r;
    QVERIFY(nachtrij > 0);
    const double snelheid = values::Val(d.textMatrix(nachtrij, duifkolom::Snelheid));
    QVERIFY(snelheid > 0);
    const QString duif = regel(QStringLiteral("2 "));
    QVERIFY2(duif.contains(QStringLiteral(" 24-1234502 ")) && duif.contains(QStringLiteral("00:05:30")),
             qPrintable(duif));
    const QString veld = duif.section(QLatin1Char(' '), -1);
    const int decimalen = int(veld.size() - veld.indexOf(QLatin1Char('.')) - 1);
    QVERIFY2(veld.size() <= 6 && decimalen >= 1
                 && std::abs(values::Val(veld) - snelheid) <= 0.5 * std::pow(10.0, -decimalen) + 1e-9,
             qPrintable(duif + QStringLiteral(" / ") + d.textMatrix(nachtrij, duifkolom::Snelheid)));
    const QDateTime zuiv = kloktijd(d.textMatrix(nachtrij, duifkolom::Zuivtijd));
    QVERIFY(duif.contains(values::Format(zuiv, QStringLiteral("ddd,hh:nn:ss"))));
    // The second clock's pigeon carries that clock's set and stop times.
    const QString tweede = regel(QStringLiteral("3 "));
    QVERIFY2(tweede.contains(values::Format(dt(17, 19, 0, 0), QStringLiteral("ddd,hh:nn"))), qPrintable(tweede));

    // 3 * 0.10 freight + 0.25 result list + 3 * 0.50 + 2 * 1.00 staked.
    QCOMPARE(regel(QStringLiteral("KOSTEN")), QStringLiteral("KOSTEN: A01-NPO"));
    QVERIFY(regel(QStringLiteral("Subtotaal")).endsWith(QStringLiteral("4.05")));
    QVERIFY(regel(QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN")).endsWith(QStringLiteral("4.05")));
    QVERIFY(!regel(QStringLiteral("HANDTEKENING DEELNEMER")).isEmpty());
}

void TestGuiLichtstaat::singleDayRaceWithoutSheet()
{
    globals().overnachtingen = 0;
    const QList<Staatregel> regels = lichtstaatregels(Lichtstaatgegevens{}, prijzen().flexduif, prijzen().flexklok,
                                                      shared().vspoule, shared().duif, racedata());
    int lijnen = 0;
    bool nacht = false, pouleblok = false;
    for (const Staatregel &r : regels) {
        lijnen += r.tekst == QString(120, QLatin1Char('-'));
        nacht = nacht || r.tekst.startsWith(QStringLiteral("Start NT"));
        pouleblok = pouleblok || r.tekst.startsWith(QStringLiteral("POULE-STAAT"));
    }
    QCOMPARE(lijnen, 2);   // under the column header and after the pigeons
    QVERIFY(!nacht && !pouleblok);
    QCOMPARE(regels.value(regels.size() - 2).tekst.simplified(), QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN 0.00"));
}

void TestGuiLichtstaat::speedPrintedAsShown_data()
{
    QTest::addColumn<int>("eenheid");   // 1 "M/min", 2 "M/sec", 3 "Mm/sec"
    QTest::addColumn<QString>("snelheid");
    QTest::addColumn<bool>("kopie");
    QTest::addColumn<QString>("scherm");
    QTest::addColumn<QString>("gedrukt");
    QTest::newRow("m/sec, three decimals typed") << 2 << "24.726" << false << "24.7260" << "24.726";
    QTest::newRow("m/sec, rounded up") << 2 << "24.41386" << false << "24.4139" << "24.414";
    QTest::newRow("m/sec, rounding carries") << 2 << "9.99996" << false << "10.0000" << "10.000";
    QTest::newRow("m/min, four digits") << 1 << "1234.567" << false << "1234.567" << "1234.6";
    QTest::newRow("m/min, three digits") << 1 << "987.6549" << false << "987.655" << "987.65";
    QTest::newRow("mm/sec, no room for its decimal") << 3 << "24726.54" << false << "24726.5" << "24727";
    QTest::newRow("copy, m/sec") << 2 << "24.726" << true << "24.7260" << "24.726";
    QTest::newRow("copy, m/min") << 1 << "1234.567" << true << "1234.567" << "1234.6";
}

// The speed a statement prints is the speed the arrivals table shows,
// rounded where the field of 7 has no room for every decimal, never cut;
// the table shows every speed with the unit's decimals.
void TestGuiLichtstaat::speedPrintedAsShown()
{
    QFETCH(int, eenheid);
    QFETCH(QString, snelheid);
    QFETCH(bool, kopie);
    QFETCH(QString, scherm);
    QFETCH(QString, gedrukt);
    globals().Welke_snelheid = eenheid;
    deelnemer();
    Grid &d = prijzen().flexduif;
    d.setTextMatrix(1, duifkolom::Snelheid, snelheid);
    QCOMPARE(d.displayText(1, duifkolom::Snelheid), scherm);
    Lichtstaatgegevens g;
    g.lidnr = Jansen;
    g.welkeSnelheid = eenheid;
    Lichtstaatopmaak opmaak;
    opmaak.kopie = kopie;
    QString regel;
    for (const Staatregel &r :
         lichtstaatregels(g, d, prijzen().flexklok, shared().vspoule, shared().duif, racedata(), opmaak))
        if (r.tekst.contains(QStringLiteral("24-1234501")))
            regel = r.tekst;
    QVERIFY2(regel.endsWith(QLatin1Char(' ') + gedrukt), qPrintable(regel));
}

void TestGuiLichtstaat::balanceAskedWhateverTheSheetSaysWasPaid_data()
{
    QTest::addColumn<int>("betaald");      // cents booked as paid on the sheet at basketing
    QTest::addColumn<int>("uitbetaald");   // cents of earlier prize money set off on the sheet
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("witregel");    // an empty line before it
    QTest::newRow("nothing paid") << 0 << 0 << "DOOR LIEFHEBBER NOG TE BETALEN 4.05" << true;
    QTest::newRow("paid at the table") << 405 << 0 << "DOOR LIEFHEBBER NOG TE BETALEN 4.05" << true;
    QTest::newRow("paid more") << 500 << 0 << "DOOR LIEFHEBBER NOG TE BETALEN 4.05" << true;
    QTest::newRow("set off beyond the costs") << 0 << 500 << "DOOR LIEFHEBBER NOG TE ONTVANGEN -0.95" << false;
}

// The sheet of 3 pigeons, 2 staked and the result list (4.05 due): the
// statement closes with the balance of the costs less the set-off, the
// figure the season ledger books for him, whatever the sheet says he handed
// over; a balance to receive follows the last line directly.
void TestGuiLichtstaat::balanceAskedWhateverTheSheetSaysWasPaid()
{
    QFETCH(int, betaald);
    QFETCH(int, uitbetaald);
    QFETCH(QString, slot);
    QFETCH(bool, witregel);
    RecordStore &p = shared().vspoule;
    p.addNew();
    p.setField(QStringLiteral("Lokaal"), QStringLiteral("1234"));
    p.setField(QStringLiteral("Lid"), Jansen);
    p.setField(QStringLiteral("Org"), QStringLiteral("A01"));
    p.setField(QStringLiteral("OrgLid"), QStringLiteral("A01") + Jansen);
    p.setField(QStringLiteral("Inleg"), 3);
    p.setField(2, 2);
    p.setField(QStringLiteral("Uitslag"), QStringLiteral("1"));
    p.setField(QStringLiteral("Betaald"), QString::number(betaald));
    p.setField(QStringLiteral("Uitbetaald"), QString::number(uitbetaald));
    QVERIFY(p.update());
    Lichtstaatgegevens g;
    g.lidnr = Jansen;
    const QList<Staatregel> regels = lichtstaatregels(g, prijzen().flexduif, prijzen().flexklok, shared().vspoule,
                                                      shared().duif, racedata());
    QList<Staatregel> eind;
    for (const Staatregel &r : regels)
        if (r.tekst.contains(QStringLiteral("BETAALD")) || r.tekst.startsWith(QStringLiteral("DOOR LIEFHEBBER")))
            eind << r;
    QCOMPARE(eind.size(), 1);
    QCOMPARE(eind.first().tekst.simplified(), slot);
    QCOMPARE(eind.first().witregel, witregel);
}

// One document: the statement's PDF in "Lichten", written once, and, when a
// printer is chosen, its paper copies in one job (none asked: the PDF alone);
// no dialog asks where.
void TestGuiLichtstaat::paperCopyGoesToTheChosenOutput()
{
    deelnemer();
    auto d = std::make_shared<ScriptedDialogs>();
    setDialogService(d);
    printer().forgetOutput();
    qortest::TestPrintersGuard printers({QStringLiteral("Kantoor")}, m_folder->path());
    QVERIFY(printer().kiesPrinter(QStringLiteral("Kantoor")));
    const QString pdf = m_folder->file(QStringLiteral("Lichten/WA24-12340001.PDF"));
    QVERIFY(printlichtstaatvenster(2, pdf, jansen));
    QCOMPARE(printers.printers->jobs.size(), 1);
    QCOMPARE(printers.printers->kopieen, QList<int>{2});
    QVERIFY(qortest::pdfTekst(printers.printers->jobs.at(0)).contains(QStringLiteral("NOG TE BETALEN")));
    QVERIFY(qortest::pdfTekst(pdf).contains(QStringLiteral("NOG TE BETALEN")));
    QCOMPARE(d->uitkomsten(), QStringList{QStringLiteral("Geschreven: ") + QDir::toNativeSeparators(pdf)
                                          + QStringLiteral(", en afgedrukt op de printer \"Kantoor\"")});
    QVERIFY(printlichtstaatvenster(0, pdf, jansen));
    QCOMPARE(printers.printers->jobs.size(), 1);
    QVERIFY2(d->messages().isEmpty(), qPrintable(d->messages().join('|')));

    // A printer that is gone: the PDF stands, and the box says so.
    printers.printers->namen.clear();
    QFile::remove(pdf);
    d->messageAnswers << MsgResult::Ok;
    QVERIFY(printlichtstaatvenster(1, pdf, jansen));
    QVERIFY(QFileInfo::exists(pdf));
    QCOMPARE(d->messages().size(), 1);
    QVERIFY(d->messages().at(0).contains(QStringLiteral("\"Kantoor\" is niet (meer) beschikbaar")));
    setDialogService(nullptr);
    printer().forgetOutput();
}

// Two copies asked and no printer chosen: the PDF holds the statement once,
// and the note of what was written says that no paper copy was made.
void TestGuiLichtstaat::copiesWithoutAPrinterAreSaid()
{
    deelnemer();
    auto d = std::make_shared<ScriptedDialogs>();
    setDialogService(d);
    printer().forgetOutput();
    const QString pdf = m_folder->file(QStringLiteral("Lichten/WA24-12340001.PDF"));
    QVERIFY(printlichtstaatvenster(2, pdf, jansen));
    QVERIFY(QFileInfo::exists(pdf));
    QCOMPARE(d->uitkomsten(), QStringList{QStringLiteral("Geschreven: ") + QDir::toNativeSeparators(pdf)
                                          + QStringLiteral(", niet op papier: er is geen printer gekozen "
                                                           "(2 kopieën gevraagd)")});
    // One copy asked: the PDF is that copy, nothing more to say.
    QVERIFY(printlichtstaatvenster(1, pdf, jansen));
    QVERIFY2(!d->uitkomsten().last().contains(QStringLiteral("papier")), qPrintable(d->uitkomsten().last()));
    setDialogService(nullptr);
}

// The member takes his paper copy home even when the statement's PDF could
// not be written; the failure is said, and the print is not reported done.
void TestGuiLichtstaat::paperCopyGoesOutWhenThePdfCannotBeWritten()
{
    deelnemer();
    auto d = std::make_shared<ScriptedDialogs>();
    setDialogService(d);
    printer().forgetOutput();
    qortest::TestPrintersGuard printers({QStringLiteral("Kantoor")}, m_folder->path());
    QVERIFY(printer().kiesPrinter(QStringLiteral("Kantoor")));
    d->messageAnswers << MsgResult::Ok;
    {
        faults::FailingWrites vol(faults::Writer::Printer);
        QVERIFY(!printlichtstaatvenster(1, m_folder->file(QStringLiteral("Lichten/WA24-12340001.PDF")), jansen));
    }
    QCOMPARE(d->messages().size(), 1);
    QVERIFY(d->messages().at(0).startsWith(QStringLiteral("Het afdrukken is mislukt")));
    QVERIFY(d->messages().at(0).contains(QStringLiteral("wel afgedrukt")));
    QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("Lichten/WA24-12340001.PDF"))));
    QCOMPARE(printers.printers->jobs.size(), 1);
    setDialogService(nullptr);
    printer().forgetOutput();
}

QTEST_MAIN(TestGuiLichtstaat)
#include "tst_gui_lichtstaat.moc"
