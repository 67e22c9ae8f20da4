// The basketing statement made by "Volgende deelnemer" in the basketing
// window on real stores: the PDF document read back as text, the mail with
// the document arriving at a local SMTP server (once for all copies), the
// prize-money ledger stamped for this race only, the rings marked basketed
// and the season ledger booked.

#include "basketing/koppelingen.h"
#include "core/koppelingen.h"
#include "coresupport.h"
#include "core/support_smtp.h"
#include "support_basketing.h"
#include "printsupport.h"

#include "basketing/arrivalstatement.h"
#include "basketing/jaartotaal.h"
#include "basketing/uitbetalen.h"
#include "basketing/windows/inkorfstaatprinter.h"
#include "basketing/windows/voorinput.h"
#include "basketing/basketingcycle.h"
#include "basketing/poolsheet.h"
#include "core/globals.h"
#include "core/mailinstellingen.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "basketing/tasktables.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/faults.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/taskstart.h"
#include "exchange/windows/racefileimport.h"
#include "testpaths.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace qor;

namespace {
const QString Jansen = QStringLiteral("12340001");
const QString Pieters = QStringLiteral("12340002");
const QDateTime Nu(QDate(2024, 5, 17), QTime(19, 45, 10));

QString pdftekst(const QString &pad)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pad, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

class TestGuiInkorfstaat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void statementEndToEnd();
    void copiesMailOnceAndBookOnce();
    void refusedMailIsSentAtTheNextPrint();
    void failuresStopTheStatement_data();
    void failuresStopTheStatement();
    void statementFitsAnA4Page();
    void sheetStoredOnceSetsOffTheLedgerOnce_data();
    void sheetStoredOnceSetsOffTheLedgerOnce();
    void paidStaysWhatHeHandedOver_data();
    void paidStaysWhatHeHandedOver();
    void ledgerFollowsASheetChangedWithoutAStatement();
    void stationKeepsWhatTheRaceFileSaysWasPaid();
    void prizeSetOffSettledAtTheTableInTheLedger();
    void arrivalStatementAsksWhatTheLedgerSays_data();
    void arrivalStatementAsksWhatTheLedgerSays();

private:
    // The window opened anew for JANSEN's stored sheet, at a basketing
    // centre or at a calculation station; JANSEN chosen with Enter.
    void heropenen(bool centrum);
    // Typed into a cell of the pool-sheet table as the user does; `slot`
    // closes it.
    void tik(int col, const QString &tekst, Qt::Key slot = Qt::Key_Tab);
    // A field of JANSEN's stored A01 sheet as a whole number ("Betaald":
    // what is booked as paid, in cents); -1 when there is no sheet.
    qint64 opgeslagen(const char *veld);
    // The prize-money ledger emptied: only the sheets count.
    void geenPrijzengeld();
    void basketJansen(const QString &inleg = QStringLiteral("2"), bool volgende = true);
    QString statementLine(const QString &begin) const;
    // The money lines that close JANSEN's arrival statement, blanks folded.
    static QStringList lichtstaatSlot();
    // The closing line that asks a season-ledger saldo (a euro text).
    static QString slotVan(const QString &saldo);
    GridView *tabel(const char *naam) const { return m_venster->findChild<GridView *>(QString::fromLatin1(naam)); }

    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    std::unique_ptr<qortest::SmtpServer> m_smtp;
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Voorinput> m_venster;
    RestartSeam m_seam;
};

void TestGuiInkorfstaat::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext is not installed (tools/install-deps)");
    m_ca = std::make_unique<qortest::SmtpCertificaat>();
    QVERIFY(m_ca->ok());
    m_smtp = qortest::SmtpServer::start(*m_ca);
    QVERIFY2(m_smtp, "the local SMTP server did not start (python3-aiosmtpd)");
}

void TestGuiInkorfstaat::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    Clock::setInstance(std::make_shared<FixedClock>(Nu));
    m_dialogs = std::make_shared<ScriptedDialogs>();
    setDialogService(m_dialogs);
    m_seam = restartSeam();
    restartSeam().start = [](const QString &, const QStringList &) { return true; };
    restartSeam().quit = [] {};
    registreerinkorfstaat();
    core::koppelingen().mailwachtwoordbron = [] { return qortest::SmtpServer::kPassword; };

    Globals &g = globals();
    g.Inkorfleider = QStringLiteral("0592-123456");
    g.mededeling = QStringLiteral("Inkorven vrijdag tot 21 uur");
    qortest::inkorfwedvlucht();
    g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
    qortest::club(QStringLiteral("1234"), QStringLiteral("DE DUIF"), QStringLiteral("ASSEN"));
    qortest::lid(Jansen, QStringLiteral("JANSEN"), QStringLiteral("1234"));
    qortest::lid(Pieters, QStringLiteral("PIETERS"), QStringLiteral("1234"));
    RecordStore &lid = shared().lid;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    QCOMPARE(lid.seek(Jansen), 0);
    lid.setField(QStringLiteral("E-mail"), QStringLiteral("jansen@example.nl"));
    QVERIFY(lid.update());
    qortest::tweeOrganisaties();

    // Two registered rings: one vaccinated 100 days ago, one a Ladies League pigeon.
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1234171"), Jansen);
    qortest::hokring(QStringLiteral("23"), QStringLiteral("7012345"), Jansen, QStringLiteral("MARIA"));
    RecordStore &hok = shared().hok;
    hok.setIndex(0);
    QCOMPARE(hok.seek(ringkey(QStringLiteral("24"), QStringLiteral("1234171"))), 0);
    hok.setField(QStringLiteral("Vaccin"), 1);
    hok.setField(QStringLiteral("Datum-vaccin"), QDateTime(Nu.date().addDays(-100), QTime()));
    QVERIFY(hok.update());
    qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("1234171"), 1);
    qortest::duif(Jansen, QStringLiteral("23"), QStringLiteral("7012345"), 2);
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Ringkey"));
    QCOMPARE(duif.seek(ringkey(QStringLiteral("24"), QStringLiteral("1234171"))), 0);
    duif.setField(QStringLiteral("Ingekorfd"), QDateTime(Nu.date(), QTime(19, 40, 2)));
    QVERIFY(duif.update());
    QCOMPARE(duif.seek(ringkey(QStringLiteral("23"), QStringLiteral("7012345"))), 0);
    duif.setField(QStringLiteral("Ingekorfd"), QDateTime(Nu.date(), QTime(19, 41, 3)));
    duif.setField(QStringLiteral("Get(LL)"), 1);
    QVERIFY(duif.update());

    // The prize-money ledger: an open row, a row paid out at last season's
    // race of the same code, and a row of another member.
    Grid ledger;
    qortest::fixture(uitbetalen::laden(ledger), QStringLiteral("laden"));
    ledger.setRows(4);
    const QStringList rijen[3] = {
        {Jansen, "JANSEN", "A20-ORLEANS", "A01-NPO", "12,50", ""},
        {Jansen, "JANSEN", "A24-BOURGES", "A01-NPO", "7.00", "A24-20/05/23"},
        {Pieters, "PIETERS", "A20-ORLEANS", "A01-NPO", "3,00", ""},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < rijen[r].size(); ++c)
            ledger.setTextMatrix(r + 1, c, rijen[r].at(c));
    QVERIFY(uitbetalen::bewaren(ledger));

    // Mail settings; the statement is mailed.
    const QString ini = inipad();
    qortest::fixture(schrijfini(ini, QStringLiteral("Instellingen"), QStringLiteral("inkorfstaat-mailen"), QStringLiteral("1")), QStringLiteral("schrijfini"));
    qortest::fixture(schrijfini(ini, QStringLiteral("FTP"), QStringLiteral("Accountnaam"), qortest::SmtpServer::kUser), QStringLiteral("schrijfini"));
    qortest::fixture(schrijfini(ini, QStringLiteral("FTP"), QStringLiteral("SMTPserver"), QStringLiteral("127.0.0.1")), QStringLiteral("schrijfini"));
    qortest::fixture(schrijfini(ini, QStringLiteral("FTP"), QStringLiteral("SMTPpoort"), QString::number(m_smtp->port)), QStringLiteral("schrijfini"));
    qortest::fixture(schrijfini(ini, QStringLiteral("FTP"), QStringLiteral("Afzenderadres"), QStringLiteral("inkorven@example.nl")), QStringLiteral("schrijfini"));
    qortest::inkorftabellen();
}

void TestGuiInkorfstaat::cleanup()
{
    m_venster.reset();
    basketing::koppelingen().inkorfstaatprinter = {};
    core::koppelingen().mailwachtwoordbron = nullptr;
    restartSeam() = m_seam;
    setDialogService(nullptr);
    Clock::setInstance(nullptr);
    printer().forgetOutput();
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

// JANSEN basketed: 2 pigeons in the first organisation with one in pool 2,
// his two pigeon rows, then "Volgende deelnemer".
void TestGuiInkorfstaat::basketJansen(const QString &inleg, bool volgende)
{
    m_venster = std::make_unique<Voorinput>();
    m_venster->voorbereiden(taakvoorbereiden(1));
    m_venster->show();
    m_venster->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_venster.get()));
    Inkorftabellen &t = voorinput();
    GridView *lid = tabel("lid");
    lid->setFocus();
    QTest::qWait(20);
    t.lid.setCurrent(t.lid.findRow(Jansen, 1), 1);
    QTest::keyClick(lid, Qt::Key_Return);
    QTRY_VERIFY(t.flexpoul.rows() > 1);
    GridView *poul = tabel("flexpoul");
    QVERIFY(poul->model()->setData(poul->indexOf(1, poulestaat::Inleg), inleg));
    QVERIFY(poul->model()->setData(poul->indexOf(1, poulestaat::kolom(2)), QStringLiteral("1")));
    // The two pigeons as the pigeon entry left them.
    Grid &fd = t.flexduif;
    fd.setRows(3);
    const char *const ringen[2][4] = {{"1", "24", "1234171", "CHIP0001"}, {"2", "23", "7012345", ""}};
    for (int r = 1; r <= 2; ++r) {
        fd.setTextMatrix(r, 3, QString::fromLatin1(ringen[r - 1][0]));
        fd.setTextMatrix(r, 7, QString::fromLatin1(ringen[r - 1][1]));
        fd.setTextMatrix(r, 8, QString::fromLatin1(ringen[r - 1][2]));
        fd.setTextMatrix(r, 17, QString::fromLatin1(ringen[r - 1][3]));
        fd.setTextMatrix(r, 18, ringkey(QString::fromLatin1(ringen[r - 1][1]), QString::fromLatin1(ringen[r - 1][2])));
    }
    if (volgende)
        m_venster->findChild<QPushButton *>(QStringLiteral("Command7"))->click();
}

// The line of JANSEN's statement PDF that starts with `begin`, blanks folded.
QString TestGuiInkorfstaat::statementLine(const QString &begin) const
{
    const QString pdf = m_folder->file(QStringLiteral("Inkorven/DA24-12340001.PDF"));
    for (const QString &r : pdftekst(pdf).split(u'\n'))
        if (r.trimmed().startsWith(begin))
            return r.simplified();
    return QString();
}

QStringList TestGuiInkorfstaat::lichtstaatSlot()
{
    Grid duiven, klokken;
    Lichtstaatgegevens g;
    g.lidnr = Jansen;
    QStringList slot;
    for (const Staatregel &r : lichtstaatregels(g, duiven, klokken, shared().vspoule, shared().duif, racedata()))
        if (r.tekst.contains(QStringLiteral("BETAALD")) || r.tekst.startsWith(QStringLiteral("DOOR LIEFHEBBER")))
            slot << r.tekst.simplified();
    return slot;
}

QString TestGuiInkorfstaat::slotVan(const QString &saldo)
{
    return (values::centen(saldo) >= 0 ? QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN ")
                                       : QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN "))
        + saldo;
}

void TestGuiInkorfstaat::statementEndToEnd()
{
    racedata().aantalkopieen = QStringLiteral("0");   // no paper, the document all the same
    basketJansen();
    QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join(u'|')));

    const QString pdf = m_folder->file(QStringLiteral("Inkorven/DA24-12340001.PDF"));
    QVERIFY(QFile::exists(pdf));
    const QStringList regels = pdftekst(pdf).split(u'\n');
    // The text extraction keeps the words of a line, not every blank.
    auto regel = [&regels](const QString &begin) {
        for (const QString &r : regels)
            if (r.trimmed().startsWith(begin))
                return r.simplified();
        return QString();
    };
    QCOMPARE(regel("INKORFSTAAT"), (QStringLiteral("INKORFSTAAT  : printdatum/tijd: 17/05/2024 19:45:10 uur")).simplified());
    QCOMPARE(regel("WEDVLUCHT"), (QStringLiteral("WEDVLUCHT    : BOURGES, Losdatum: za 18/05/2024 07:30:00 uur.")).simplified());
    QVERIFY(regel("DEELNEMER").startsWith(QStringLiteral("DEELNEMER : 12340001, JANSEN, AFSTAND: ")));
    QCOMPARE(regel("INKORFCENTRUM"), (QStringLiteral("INKORFCENTRUM: 1234 DE DUIF ASSEN  Tel. Inkorfleider: 0592-123456")).simplified());
    QCOMPARE(regel("POULE-STAAT"), (QStringLiteral("POULE-STAAT: A01-NPO")).simplified());
    QCOMPARE(regel("Aantal"), (QStringLiteral("Aantal   2   1")).simplified());
    // The pigeon lines: chip ring, key, basketing time, vaccination; the
    // Ladies League name of the second.
    QCOMPARE(regel("1"), (QStringLiteral("1   CHIP0001    24-1234171    17/05 19:40:02") + QString(35, u' ')
                             + QStringLiteral("OK   07-02-2024")).simplified());
    QCOMPARE(regel("2"), (QStringLiteral("2             23-7012345    17/05 19:41:03       1  MARIA")).simplified());
    QCOMPARE(regel("KOSTEN"), (QStringLiteral("KOSTEN: A01-NPO")).simplified());
    QCOMPARE(regel("Reiskosten"), (QStringLiteral("Reiskosten                 :       2 X  0.10 = EUR    0.20")).simplified());
    QCOMPARE(regel("Kosten uitslaglijst"), (QStringLiteral("Kosten uitslaglijst        :       1 X  0.25 = EUR    0.25")).simplified());
    QCOMPARE(regel("Totaal gepould"), (QStringLiteral("Totaal gepould             :                          2.00")).simplified());
    QCOMPARE(regel("Uitbetaald:"), (QStringLiteral("Uitbetaald: A20-ORLEANS       A01-NPO                12.50")).simplified());
    // 0.20 + 0.25 + 2 x 0.50 + 1.00 = 2.45 less 12.50 paid out now.
    QCOMPARE(regel("DOOR LIEFHEBBER"), (QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN                    -10.05")).simplified());
    QCOMPARE(regel("Inkorven vrijdag"), (QStringLiteral("Inkorven vrijdag tot 21 uur")).simplified());

    // The ledger: the open row stamped with this race, last season's row
    // of the same code and the other member's row left alone.
    Grid ledger;
    qortest::fixture(uitbetalen::laden(ledger), QStringLiteral("laden"));
    QCOMPARE(ledger.textMatrix(1, uitbetalen::Uitbetaald), QStringLiteral("A24-18/05/24"));
    QCOMPARE(ledger.textMatrix(2, uitbetalen::Uitbetaald), QStringLiteral("A24-20/05/23"));
    QCOMPARE(ledger.textMatrix(3, uitbetalen::Uitbetaald), QString());

    // Both rings marked basketed.
    RecordStore &hok = shared().hok;
    hok.setIndex(0);
    for (const auto &[jaar, ring] : {std::pair{"24", "1234171"}, std::pair{"23", "7012345"}}) {
        QCOMPARE(hok.seek(ringkey(QString::fromLatin1(jaar), QString::fromLatin1(ring))), 0);
        QCOMPARE(hok.field(QStringLiteral("Korf")).toInt(), 1);
    }

    // The season ledger.
    Grid seizoen;
    qortest::fixture(jaartotaal::laden(seizoen), QStringLiteral("laden"));
    QCOMPARE(seizoen.rows(), jaartotaal::KopRijen + 1);
    const int r = jaartotaal::KopRijen;
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Sleutel), QStringLiteral("A24-12340001"));
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Gezet), QStringLiteral("2"));
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Gepould), QStringLiteral("2.00"));
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Prijzengeld), QStringLiteral("12.50"));
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::AanLid), QStringLiteral("-10.05"));
    // What he paid or received is the treasurer's to type: the saldo is
    // the balance until then.
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::LidBetaald), QString());
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Saldo), QStringLiteral("-10.05"));
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Naam), QStringLiteral("JANSEN"));

    // The mail, with the document attached.
    QTRY_COMPARE(m_smtp->received().size(), 1);
    const QJsonObject m = m_smtp->received().first();
    QCOMPARE(qortest::ontvangers(m), QStringList{QStringLiteral("jansen@example.nl")});
    QCOMPARE(m.value(u"mail_from").toString(), QStringLiteral("inkorven@example.nl"));
    QCOMPARE(m.value(u"subject").toString(), QStringLiteral("Inkorfstaat: BOURGES, Losdatum: za 18/05/2024"));
    QCOMPARE(m.value(u"body").toString(),
             QStringLiteral("Hallo sportvriend,\r\n\r\nIn de bijlage: Inkorfstaat: BOURGES, Losdatum: za 18/05/2024"));
    const QJsonArray bijlagen = m.value(u"attachments").toArray();
    QCOMPARE(bijlagen.size(), 1);
    QCOMPARE(bijlagen.at(0).toObject().value(u"filename").toString(), QStringLiteral("DA24-12340001.PDF"));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QByteArray::fromBase64(bijlagen.at(0).toObject().value(u"data").toString().toLatin1()), f.readAll());
}

// The widest line of the statement stays on an upright A4 page, with a
// margin on both sides, whatever the width of this system's list font.
void TestGuiInkorfstaat::statementFitsAnA4Page()
{
    PagePrinter p;
    p.setOutputPdf(m_folder->file(QStringLiteral("maat.pdf")));
    const Paginamaten m = inkorfstaatpagina(p);
    QCOMPARE(p.orientation(), int(PagePrinter::Portrait));
    const double breedte = p.textWidth(QString(124, u'*'));
    QVERIFY2(m.linkermarge >= 359 && m.linkermarge + breedte <= p.pageWidth() - 359,
             qPrintable(QStringLiteral("%1 + %2 of %3").arg(m.linkermarge).arg(breedte).arg(p.pageWidth())));
}

// However the sheet first went into the store (by the question on leaving
// the participant, "Ja", with its statement; or by a save that prints none,
// as a clock reading does), the ledger's open prize money is set off once:
// a later change asks only what the member has not settled, and over the
// race he pays his costs less the prize money (1.45 - 12.50).
void TestGuiInkorfstaat::sheetStoredOnceSetsOffTheLedgerOnce_data()
{
    QTest::addColumn<bool>("metStaat");
    QTest::addColumn<QString>("eerst");     // the first statement's last line, empty: none
    QTest::addColumn<QString>("reeds");
    QTest::addColumn<QString>("daarna");
    QTest::newRow("Ja op de vraag") << true << QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN -10.05")
                                    << QStringLiteral("2.45") << QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN -1.00");
    QTest::newRow("opgeslagen zonder inkorfstaat")
        << false << QString() << QStringLiteral("2.45") << QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN -13.50");
}

void TestGuiInkorfstaat::sheetStoredOnceSetsOffTheLedgerOnce()
{
    QFETCH(bool, metStaat);
    QFETCH(QString, eerst);
    QFETCH(QString, reeds);
    QFETCH(QString, daarna);
    racedata().aantalkopieen = QStringLiteral("0");
    basketJansen(QStringLiteral("2"), false);
    Inkorftabellen &t = voorinput();
    GridView *lid = tabel("lid");
    if (metStaat) {
        // Back to the member list with the sheet in hand asks to store it.
        m_dialogs->messageAnswers << MsgResult::Yes;
        lid->setFocus();
        QTRY_VERIFY(m_dialogs->sawMessage(QStringLiteral("De inkorfstaat van lid ") + Jansen
                                          + QStringLiteral(" is nog niet afgedrukt.")));
        QTRY_COMPARE(statementLine("DOOR LIEFHEBBER"), eerst);
        QCOMPARE(statementLine("REEDS BETAALD"), QString());
    } else {
        // Stored as a clock reading stores the sheet in hand: no statement.
        QString fout;
        QVERIFY2(poulebriefbijwerken(Jansen, &fout), qPrintable(fout));
        QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("Inkorven/DA24-12340001.PDF"))));
        lid->setFocus();
    }

    // Shown again, his pigeon taken out of pool 2 (1.00), "Volgende deelnemer".
    t.lid.setCurrent(t.lid.findRow(Jansen, 1), 1);
    QTest::keyClick(lid, Qt::Key_Return);
    QTRY_VERIFY(t.flexpoul.rows() > 1);
    GridView *poul = tabel("flexpoul");
    QVERIFY(poul->model()->setData(poul->indexOf(1, poulestaat::kolom(2)), QStringLiteral("0")));
    m_venster->findChild<QPushButton *>(QStringLiteral("Command7"))->click();
    QTRY_COMPARE(statementLine("REEDS BETAALD"), QStringLiteral("REEDS BETAALD ") + reeds);
    QCOMPARE(statementLine("Uitbetaald:"), QStringLiteral("Uitbetaald: A20-ORLEANS A01-NPO 12.50"));
    QCOMPARE(statementLine("DOOR LIEFHEBBER"), daarna);
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->messages().join(u'|')));

    // The ledger row paid out once, at this race; the season ledger holds
    // the race once, at what the member settled over it.
    Grid ledger;
    qortest::fixture(uitbetalen::laden(ledger), QStringLiteral("laden"));
    QCOMPARE(ledger.textMatrix(1, uitbetalen::Uitbetaald), QStringLiteral("A24-18/05/24"));
    Grid seizoen;
    qortest::fixture(jaartotaal::laden(seizoen), QStringLiteral("laden"));
    QCOMPARE(seizoen.rows(), jaartotaal::KopRijen + 1);
    QCOMPARE(seizoen.textMatrix(jaartotaal::KopRijen, jaartotaal::AanLid), QStringLiteral("-11.05"));
}

void TestGuiInkorfstaat::heropenen(bool centrum)
{
    m_venster.reset();
    resetTaaktabellen();
    Globals &g = globals();
    g.stationmodus = centrum ? -99 : 99;
    g.inkorfcentrum = centrum ? 99 : 0;
    g.Rekenaar = centrum ? 0 : 99;
    qortest::inkorftabellen();
    m_venster = std::make_unique<Voorinput>();
    m_venster->voorbereiden(taakvoorbereiden(1));
    m_venster->show();
    m_venster->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_venster.get()));
    Inkorftabellen &t = voorinput();
    GridView *lid = tabel("lid");
    lid->setFocus();
    QTRY_COMPARE(m_venster->actieveTabel(), lid);
    t.lid.setCurrent(t.lid.findRow(Jansen, 1), 1);
    QTest::keyClick(lid, Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexpoul"));
    QTRY_VERIFY(t.flexpoul.rows() > 1);
}

void TestGuiInkorfstaat::tik(int col, const QString &tekst, Qt::Key slot)
{
    GridView *v = tabel("flexpoul");
    QTRY_VERIFY(v->heeftFocus());
    v->grid()->setCurrent(1, col);
    QTest::keyClick(v, tekst.at(0).toLatin1());
    QWidget *e = nullptr;
    QTRY_VERIFY((e = qobject_cast<QLineEdit *>(QApplication::focusWidget())) && v->isAncestorOf(e));
    QTest::keyClicks(e, tekst.mid(1));
    QTest::keyClick(e, slot);
    // Tab opens the next cell: left as it is.
    QTest::qWait(50);
    if (v->bezigMetBewerken())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!v->bezigMetBewerken());
}

qint64 TestGuiInkorfstaat::opgeslagen(const char *veld)
{
    RecordStore &vspoule = shared().vspoule;
    vspoule.setIndex(QStringLiteral("OrgLid"));
    if (vspoule.seek(QStringLiteral("A01") + Jansen) != 0)
        return -1;
    return values::ValInt(vspoule.text(QString::fromLatin1(veld)));
}

void TestGuiInkorfstaat::geenPrijzengeld()
{
    Grid ledger;
    qortest::fixture(uitbetalen::laden(ledger), QStringLiteral("laden"));
    ledger.setRows(1);
    QVERIFY(uitbetalen::bewaren(ledger));
}

// JANSEN's sheet (2 pigeons, one in pool 2: 2.45) closed with its statement
// and then changed, in either role: the new statement asks the rest against
// what he paid, and what he paid stays 2.45 in the store, so that the race
// lists show the same rest as his difference. The season ledger books the
// balance and leaves "Lid betaald" to the treasurer.
void TestGuiInkorfstaat::paidStaysWhatHeHandedOver_data()
{
    QTest::addColumn<bool>("eerstCentrum");   // the role of the first close
    QTest::addColumn<bool>("centrum");        // the role of the change
    QTest::addColumn<int>("kolom");
    QTest::addColumn<QString>("getypt");
    QTest::addColumn<QString>("rest");        // the new statement's last money line
    QTest::addColumn<QString>("prijzengeld");
    QTest::addColumn<QString>("doorLid");
    QTest::addColumn<QString>("saldo");
    QTest::newRow("set-off typed after a close at the calculation station")
        << false << true << int(poulestaat::Uitbetaald) << QStringLiteral("2,45")
        << QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN -2.45") << QStringLiteral("2.45")
        << QStringLiteral("0.00") << QStringLiteral("0.00");
    QTest::newRow("stake raised at the calculation station")
        << true << false << int(poulestaat::Inleg) << QStringLiteral("3")
        << QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN 0.60") << QStringLiteral("0.00") << QStringLiteral("3.05")
        << QStringLiteral("3.05");
    QTest::newRow("stake lowered at the basketing centre")
        << true << true << int(poulestaat::kolom(2)) << QStringLiteral("0")
        << QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN -1.00") << QStringLiteral("0.00")
        << QStringLiteral("1.45") << QStringLiteral("1.45");
}

void TestGuiInkorfstaat::paidStaysWhatHeHandedOver()
{
    QFETCH(bool, eerstCentrum);
    QFETCH(bool, centrum);
    QFETCH(int, kolom);
    QFETCH(QString, getypt);
    QFETCH(QString, rest);
    QFETCH(QString, prijzengeld);
    QFETCH(QString, doorLid);
    QFETCH(QString, saldo);
    racedata().aantalkopieen = QStringLiteral("0");
    geenPrijzengeld();
    if (!eerstCentrum) {
        Globals &g = globals();
        g.stationmodus = 99;
        g.inkorfcentrum = 0;
        g.Rekenaar = 99;
    }
    basketJansen();
    QTRY_COMPARE(statementLine("DOOR LIEFHEBBER"), QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN 2.45"));
    QCOMPARE(opgeslagen("Betaald"), 245);

    heropenen(centrum);
    // "Ja" to a stake above the pigeons he basketed.
    m_dialogs->messageAnswers << MsgResult::Yes;
    tik(kolom, getypt);
    if (centrum)
        m_venster->findChild<QPushButton *>(QStringLiteral("Command7"))->click();
    else
        QTest::keyClick(tabel("flexpoul"), Qt::Key_End);   // the calculation station's "Volgende deelnemer"
    QTRY_COMPARE(statementLine("DOOR LIEFHEBBER"), rest);
    QCOMPARE(statementLine("REEDS BETAALD"), QStringLiteral("REEDS BETAALD 2.45"));
    QCOMPARE(opgeslagen("Betaald"), 245);
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->messages().join(u'|')));

    Grid seizoen;
    qortest::fixture(jaartotaal::laden(seizoen), QStringLiteral("laden"));
    QCOMPARE(seizoen.rows(), jaartotaal::KopRijen + 1);
    const int r = jaartotaal::KopRijen;
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Prijzengeld), prijzengeld);
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::DoorLid), doorLid);
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::LidBetaald), QString());
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Saldo), saldo);
    // His arrival statement asks that saldo too, not the rest after what
    // the sheet says he paid.
    QCOMPARE(lichtstaatSlot(), QStringList{slotVan(saldo)});

    // Only looked at again: no statement, no question on leaving him, and
    // what he paid stays.
    QVERIFY(QFile::remove(m_folder->file(QStringLiteral("Inkorven/DA24-12340001.PDF"))));
    heropenen(centrum);
    m_venster->findChild<QPushButton *>(QStringLiteral("Command7"))->click();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("Inkorven/DA24-12340001.PDF"))));
    QCOMPARE(opgeslagen("Betaald"), 245);
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->messages().join(u'|')));
}

// At a calculation station the basketing station's race file is read in
// (member 24660001: 4 pigeons, 2 in pool 2, 12.50 paid), then his pool 2
// lowered by keys and "Volgende deelnemer": the amount due follows the
// change, what the file says he paid stays, and his statement asks the
// difference.
void TestGuiInkorfstaat::stationKeepsWhatTheRaceFileSaysWasPaid()
{
    racedata().aantalkopieen = QStringLiteral("0");
    geenPrijzengeld();
    Globals &g = globals();
    g.stationmodus = 99;
    g.inkorfcentrum = 0;
    g.Rekenaar = 99;
    // The race of the station's file.
    g.wedvlucht = QStringLiteral("Vrt-Orleans").leftJustified(30);
    g.wedvluchtcode = QStringLiteral("A25");
    g.losdatum = QDateTime(QDate(2025, 5, 17), QTime(7, 15));
    g.npo_loscode = 471;
    g.udppoulenlezen = 0;
    const QString pad = m_folder->file(QStringLiteral("DA252466-ORLEANS.UDP"));
    qortest::fixture(qortest::writeAll(pad, qortest::readAll(QStringLiteral(QOR_TEST_DATA "/exchange/WA252466-ORLEANS.UDP"))),
                     pad);
    racefile::LeesInvoer in = racebestandinvoer(1, pad);
    in.udpinkorven = true;
    racefile::Leeslijsten lijsten;
    QStringList meldingen;
    racefile::LeesKoppeling k;
    k.vraag = [](const QString &, const QString &, bool) { return true; };
    k.melding = [&meldingen](const QString &tekst, const QString &, bool) { meldingen << tekst; };
    k.toonLog = [](const QString &) {};
    SharedObjects &s = shared();
    QVERIFY2(racefile::udpinlezen({s.vspoule, s.duif, s.klok, s.lid, s.hok}, in, lijsten, k).gelukt(),
             qPrintable(meldingen.join(u'|')));
    const QString lidnr = QStringLiteral("24660001");
    const auto veld = [&s, &lidnr](const char *naam) {
        s.vspoule.setIndex(QStringLiteral("OrgLid"));
        return s.vspoule.seek(QStringLiteral("A01") + lidnr) == 0 ? s.vspoule.text(QString::fromLatin1(naam)).trimmed()
                                                                   : QStringLiteral("(geen blad)");
    };
    QCOMPARE(veld("Betaald"), QStringLiteral("1250"));
    QCOMPARE(veld("Poul 1"), QStringLiteral("2"));
    const QString bedragVoor = veld("Bedrag");

    qortest::inkorftabellen();
    m_venster = std::make_unique<Voorinput>();
    m_venster->voorbereiden(taakvoorbereiden(1));
    m_venster->show();
    m_venster->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_venster.get()));
    Inkorftabellen &t = voorinput();
    GridView *lid = tabel("lid");
    lid->setFocus();
    QTRY_COMPARE(m_venster->actieveTabel(), lid);
    const int rij = t.lid.findRow(lidnr, 1);
    QVERIFY(rij >= 1);
    t.lid.setCurrent(rij, 1);
    QTest::keyClick(lid, Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexpoul"));
    QTRY_VERIFY(t.flexpoul.rows() > 1);
    QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::kolom(2)).trimmed(), QStringLiteral("2"));

    tik(poulestaat::kolom(2), QStringLiteral("1"));
    m_venster->findChild<QPushButton *>(QStringLiteral("Command7"))->click();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
    QCOMPARE(veld("Poul 1"), QStringLiteral("1"));
    QCOMPARE(veld("Betaald"), QStringLiteral("1250"));
    const qint64 bedrag = values::centen(veld("Bedrag"));
    QVERIFY2(bedrag != values::centen(bedragVoor), qPrintable(bedragVoor));
    // His statement: paid 12.50, and the rest against the new amount due.
    const auto staat = [this] {
        QStringList l;
        for (const QString &r : pdftekst(m_folder->file(QStringLiteral("Inkorven/DA24-24660001.PDF"))).split(u'\n'))
            if (r.contains(QStringLiteral("BETAALD")) || r.contains(QStringLiteral("DOOR LIEFHEBBER")))
                l << r.simplified();
        return l;
    };
    const qint64 rest = bedrag - 1250;
    QTRY_COMPARE(staat(), (QStringList{QStringLiteral("REEDS BETAALD 12.50"),
                                 (rest >= 0 ? QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN ")
                                            : QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN "))
                                     + values::euroTekst(rest)}));
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->messages().join(u'|')));
}

// A sheet changed after its statement, and left without a new one (the
// window dropped with the change confirmed): the season ledger books the
// stored sheet, and what it says he still owes is what every race list says,
// the new amount due less what he paid.
void TestGuiInkorfstaat::ledgerFollowsASheetChangedWithoutAStatement()
{
    racedata().aantalkopieen = QStringLiteral("0");
    geenPrijzengeld();
    basketJansen();
    QTRY_COMPARE(statementLine("DOOR LIEFHEBBER"), QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN 2.45"));
    // A payment typed in the ledger stays whatever is booked again.
    Grid seizoen;
    qortest::fixture(jaartotaal::laden(seizoen), QStringLiteral("laden"));
    QCOMPARE(seizoen.textMatrix(jaartotaal::KopRijen, jaartotaal::LidBetaald), QString());
    seizoen.setTextMatrix(jaartotaal::KopRijen, jaartotaal::LidBetaald, QStringLiteral("2,45"));
    seizoen.setTextMatrix(jaartotaal::KopRijen, jaartotaal::LidOntvangt, QStringLiteral("1.00"));
    QVERIFY(jaartotaal::bewaren(seizoen));

    heropenen(false);
    m_dialogs->messageAnswers << MsgResult::Yes;
    tik(poulestaat::Inleg, QStringLiteral("3"), Qt::Key_Return);
    QTRY_COMPARE(opgeslagen("Inleg"), 3);
    m_venster.reset();   // no "Volgende deelnemer", no close path

    qortest::fixture(jaartotaal::laden(seizoen), QStringLiteral("laden"));
    QCOMPARE(seizoen.rows(), jaartotaal::KopRijen + 1);
    const int r = jaartotaal::KopRijen;
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Gezet), QStringLiteral("3"));
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Gepould), QStringLiteral("2.50"));
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::DoorLid), QStringLiteral("3.05"));
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::LidBetaald), QStringLiteral("2,45"));
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::LidOntvangt), QStringLiteral("1.00"));
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Saldo), QStringLiteral("1.60"));
    QCOMPARE(opgeslagen("Betaald"), 245);
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->messages().join(u'|')));
}

// At a calculation station, prize money of an earlier race read in after
// JANSEN's statement, then his stake raised: the new statement pays it out
// against his dues and hands him the rest. His sheet keeps what he paid
// (2.45); the season ledger books the balance, below zero, with the prize
// money against it once, and leaves "Lid betaald" to the treasurer.
// Lowered again, nothing is left and the prize is not set off twice.
void TestGuiInkorfstaat::prizeSetOffSettledAtTheTableInTheLedger()
{
    racedata().aantalkopieen = QStringLiteral("0");
    geenPrijzengeld();
    Globals &g = globals();
    g.stationmodus = 99;
    g.inkorfcentrum = 0;
    g.Rekenaar = 99;
    basketJansen();
    QTRY_COMPARE(statementLine("DOOR LIEFHEBBER"), QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN 2.45"));

    // The earlier race's settlement read in: one open row of 3.75.
    Grid ledger;
    qortest::fixture(uitbetalen::laden(ledger), QStringLiteral("laden"));
    ledger.setRows(2);
    const QStringList rij = {Jansen, "JANSEN", "V01-QUIEVRAIN", "A01-CLUB", "3.75", "", "12340001V01-1001*1234"};
    for (int c = 0; c < rij.size(); ++c)
        ledger.setTextMatrix(1, c, rij.at(c));
    QVERIFY(uitbetalen::bewaren(ledger));

    heropenen(false);
    m_dialogs->messageAnswers << MsgResult::Yes;
    tik(poulestaat::Inleg, QStringLiteral("3"));
    QTest::keyClick(tabel("flexpoul"), Qt::Key_End);   // the calculation station's "Volgende deelnemer"
    QTRY_COMPARE(statementLine("DOOR LIEFHEBBER"), QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN -3.15"));
    QCOMPARE(statementLine("Uitbetaald:"), QStringLiteral("Uitbetaald: V01-QUIEVRAIN A01-CLUB 3.75"));
    QCOMPARE(statementLine("REEDS BETAALD"), QStringLiteral("REEDS BETAALD 2.45"));
    QCOMPARE(opgeslagen("Betaald"), 245);
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->messages().join(u'|')));

    Grid seizoen;
    qortest::fixture(jaartotaal::laden(seizoen), QStringLiteral("laden"));
    QCOMPARE(seizoen.rows(), jaartotaal::KopRijen + 1);
    const int r = jaartotaal::KopRijen;
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Prijzengeld), QStringLiteral("3.75"));
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::AanLid), QStringLiteral("-0.70"));
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::LidBetaald), QString());
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Saldo), QStringLiteral("-0.70"));

    // Printed again for a changed sheet: the 3.75 is not set off twice.
    heropenen(false);
    m_dialogs->messageAnswers << MsgResult::Yes;
    tik(poulestaat::Inleg, QStringLiteral("2"));
    QTest::keyClick(tabel("flexpoul"), Qt::Key_End);
    QTRY_COMPARE(statementLine("DOOR LIEFHEBBER"), QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN 0.00"));
    QCOMPARE(statementLine("REEDS BETAALD"), QStringLiteral("REEDS BETAALD 2.45"));
    QCOMPARE(opgeslagen("Betaald"), 245);
    qortest::fixture(jaartotaal::laden(seizoen), QStringLiteral("laden"));
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::LidBetaald), QString());
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Saldo), QStringLiteral("-1.30"));
}

void TestGuiInkorfstaat::copiesMailOnceAndBookOnce()
{
    const int voor = m_smtp->received().size();
    racedata().aantalkopieen = QStringLiteral("2");
    // Two copies asked: the statement made once, in one job of two copies on
    // the chosen printer, its PDF in "Inkorven" under its own name, said as
    // written (not as replacing an earlier print), and no dialog.
    qortest::TestPrintersGuard printers({QStringLiteral("Kantoor")}, m_folder->path());
    QVERIFY(printer().kiesPrinter(QStringLiteral("Kantoor")));
    basketJansen();
    printer().forgetOutput();
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->messages().join(u'|')));
    QVERIFY(QFile::exists(m_folder->file(QStringLiteral("Inkorven/DA24-12340001.PDF"))));
    QCOMPARE(printers.printers->jobs.size(), 1);
    QCOMPARE(printers.printers->kopieen, QList<int>{2});
    QVERIFY(pdftekst(printers.printers->jobs.at(0)).contains(QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN")));
    QCOMPARE(m_dialogs->uitkomsten(),
             QStringList{QStringLiteral("Geschreven: ")
                         + QDir::toNativeSeparators(m_folder->file(QStringLiteral("Inkorven/DA24-12340001.PDF")))
                         + QStringLiteral(", en afgedrukt op de printer \"Kantoor\"")});
    QTest::qWait(200);
    QCOMPARE(m_smtp->received().size(), voor + 1);

    Grid seizoen;
    qortest::fixture(jaartotaal::laden(seizoen), QStringLiteral("laden"));
    QCOMPARE(seizoen.rows(), jaartotaal::KopRijen + 1);
    QCOMPARE(seizoen.textMatrix(jaartotaal::KopRijen, jaartotaal::AanLid), QStringLiteral("-10.05"));
}

// A statement whose mail the server refused is named, and not counted as
// mailed: basketing the participant again mails it once it can go.
void TestGuiInkorfstaat::refusedMailIsSentAtTheNextPrint()
{
    racedata().aantalkopieen = QStringLiteral("0");
    const auto weigert = qortest::SmtpServer::start(*m_ca, QStringLiteral("starttls"), {QStringLiteral("jansen@example.nl")});
    QVERIFY(weigert);
    qortest::fixture(schrijfini(inipad(), QStringLiteral("FTP"), QStringLiteral("SMTPpoort"), QString::number(weigert->port)),
                     QStringLiteral("schrijfini"));
    m_dialogs->messageAnswers << MsgResult::Ok;
    basketJansen();
    QVERIFY2(m_dialogs->sawMessage(QStringLiteral("jansen@example.nl")), qPrintable(m_dialogs->messages().join(u'|')));
    QCOMPARE(weigert->received().size(), 0);

    const int voor = m_smtp->received().size();
    qortest::fixture(schrijfini(inipad(), QStringLiteral("FTP"), QStringLiteral("SMTPpoort"), QString::number(m_smtp->port)),
                     QStringLiteral("schrijfini"));
    m_dialogs->shown.clear();
    m_venster.reset();
    // Basketed again with a change (a participant only looked at gets no
    // new statement, so no mail either); "Ja" to a stake above his pigeons.
    m_dialogs->messageAnswers << MsgResult::Yes;
    basketJansen(QStringLiteral("3"));
    QTRY_COMPARE(m_smtp->received().size(), voor + 1);
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->messages().join(u'|')));
}

// Each kind of writer failing at "Volgende deelnemer": its message, and
// nothing marked done: no document mailed, no ledger, season or sheet stored.
void TestGuiInkorfstaat::failuresStopTheStatement_data()
{
    QTest::addColumn<int>("soort");       // -1: a damaged ledger file, else the writer that fails
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("melding");
    QTest::addColumn<bool>("gestempeld"); // the ledger's rows were stamped all the same

    using W = faults::Writer;
    QTest::newRow("damaged ledger") << -1 << qint64(0) << "prijzengeld is beschadigd" << false;
    QTest::newRow("ledger save fails") << int(W::File) << qint64(10) << "Het uitbetaalde prijzengeld" << false;
    QTest::newRow("sheets refused") << int(W::Store) << qint64(0) << "De poulestaat van lid 12340001" << false;
    QTest::newRow("document fails") << int(W::Printer) << qint64(0) << "Het afdrukken is mislukt." << true;
}

void TestGuiInkorfstaat::failuresStopTheStatement()
{
    QFETCH(int, soort);
    QFETCH(qint64, bytes);
    QFETCH(QString, melding);
    QFETCH(bool, gestempeld);
    racedata().aantalkopieen = QStringLiteral("0");
    const int voor = m_smtp->received().size();
    const QString ledger = uitbetalen::bestand();
    if (soort < 0)
        QVERIFY(qortest::writeAll(ledger, QByteArray("geen grid\r\n\x01\x02")));
    const QByteArray ledgerVoor = qortest::readAll(ledger);
    const QByteArray seizoenVoor = qortest::readAll(jaartotaal::bestand());
    // Every failure is told (a full disk may refuse more than one write).
    for (int i = 0; i < 10; ++i)
        m_dialogs->messageAnswers << MsgResult::Ok;
    {
        std::optional<faults::FailingWrites> storing;
        if (soort >= 0)
            storing.emplace(faults::Writer(soort), bytes);
        basketJansen();
    }
    const QStringList meldingen = m_dialogs->messages();
    QVERIFY2(meldingen.join(u'|').contains(melding), qPrintable(meldingen.join(u'|')));
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("Inkorven/DA24-12340001.PDF"))));
    QTest::qWait(200);
    QCOMPARE(m_smtp->received().size(), voor);
    QCOMPARE(qortest::readAll(ledger) != ledgerVoor, gestempeld);
    QCOMPARE(qortest::readAll(jaartotaal::bestand()), seizoenVoor);
}

// JANSEN basketed (2.45 due, no prize money at the table); his sheet says
// he paid it at the table, paid nothing (as a station's race file may say)
// or paid more: his arrival statement asks the balance his season-ledger row
// holds, and that row's saldo is the same until the treasurer records a
// payment there.
void TestGuiInkorfstaat::arrivalStatementAsksWhatTheLedgerSays_data()
{
    QTest::addColumn<int>("betaald");   // cents on the sheet; -1: as the basketing booked it
    QTest::newRow("paid at the table") << -1;
    QTest::newRow("nothing paid") << 0;
    QTest::newRow("paid more") << 500;
}

void TestGuiInkorfstaat::arrivalStatementAsksWhatTheLedgerSays()
{
    QFETCH(int, betaald);
    racedata().aantalkopieen = QStringLiteral("0");
    geenPrijzengeld();
    basketJansen();
    QTRY_COMPARE(statementLine("DOOR LIEFHEBBER"), QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN 2.45"));
    QCOMPARE(opgeslagen("Betaald"), 245);
    if (betaald >= 0) {
        RecordStore &vspoule = shared().vspoule;
        vspoule.setIndex(QStringLiteral("OrgLid"));
        QCOMPARE(vspoule.seek(QStringLiteral("A01") + Jansen), 0);
        QVERIFY(vspoule.setField(QStringLiteral("Betaald"), QString::number(betaald)) && vspoule.update());
    }

    Grid seizoen;
    qortest::fixture(jaartotaal::laden(seizoen), QStringLiteral("laden"));
    const int r = seizoen.findRow(QStringLiteral("A24-") + Jansen, jaartotaal::Sleutel, jaartotaal::KopRijen);
    QVERIFY(r >= jaartotaal::KopRijen);
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::DoorLid), QStringLiteral("2.45"));
    QCOMPARE(seizoen.textMatrix(r, jaartotaal::Saldo), QStringLiteral("2.45"));
    QCOMPARE(lichtstaatSlot(), QStringList{slotVan(seizoen.textMatrix(r, jaartotaal::Saldo))});
}

QTEST_MAIN(TestGuiInkorfstaat)
#include "tst_gui_inkorfstaat.moc"
