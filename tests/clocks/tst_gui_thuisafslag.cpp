// The home-stop entries of the arrivals window against a local web service:
// the Tipes race file of the participant fetched, given his centre and read
// into the race stores; No at the confirmation asks nothing of the service;
// a damaged file changes nothing; the arrival document printed through the
// program's printing, or its failed download said; a service that is not set
// up is named; the Megasys library that leaves no file.

#include "clocks/thuisafslag.h"
#include "clocks/windows/thuisafslaginlezen.h"
#include "clocks/megasys.h"
#include "basketing/tasktables.h"
#include "core/globals.h"
#include "core/recordstore.h"
#include "core/settings.h"
#include "core/shared.h"
#include "platform/clock.h"
#include "platform/windows/tekstviewer.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "printsupport.h"
#include "clocks/support_megasys.h"
#include "coresupport.h"
#include "httpsupport.h"
#include "testpaths.h"
#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace qor;

namespace {
// The macro is a string literal, which the preprocessor lets the compiler join to the path, so the
// file is found whatever the working directory.
const QString kGouden = QStringLiteral(QOR_TEST_DATA "/exchange/WA252466-ORLEANS.UDP");
const QString kLid = QStringLiteral("24660001");
// The path asked of the service, relative to its root. It carries the year 2025, the race code A25
// in lower case and the member number of kLid.
const QString kBestand = QStringLiteral("nl/2025/25/a25-24660001.udp");

// Counts the pages of a PDF with the pdfinfo tool. A line "Pages:   2" loses its first six
// characters and its spaces and gives 2. A tool that is missing or takes over twenty seconds, or
// output without that line, gives -1, which no expected count matches.
int paginas(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(20000))
        return -1;
    for (const QString &r : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (r.startsWith(QLatin1String("Pages:")))
            return r.mid(6).trimmed().toInt();
    return -1;
}
} // namespace

// The tests drive thuisafslagInlezen() directly: init() sets up race, participant, service and
// printer, and a test puts files in the service folder, scripts the answers and calls it. The
// function returns the member number when a race was read and an empty string when not.
class TestGuiThuisafslag : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // The first folder is what the local service serves, the second receives the downloads. They
    // are kept apart so that a file found in the second one must have come over the connection.
    std::unique_ptr<QTemporaryDir> m_dienst, m_download;
    std::unique_ptr<qortest::HttpServer> m_server;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    // Places a file where the service will find it under the given relative path. The folders are
    // made first, since writing a file does not create them, and mkpath also succeeds when they
    // exist.
    void dienstbestand(const QString &pad, const QByteArray &bytes)
    {
        const QString vol = m_dienst->filePath(pad);
        QVERIFY(QDir().mkpath(QFileInfo(vol).absolutePath()));
        qortest::fixture(qortest::writeAll(vol, bytes), vol);
    }
    // The requests without their method: "GET /a.udp" becomes "/a.udp", everything after the first
    // space.
    QStringList verzoeken() const
    {
        QStringList uit;
        for (const QString &r : m_server->requests())
            uit << r.section(QLatin1Char(' '), 1);
        return uit;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        // The evening of the race day, 11 hours and 45 minutes after the 07:15 release set below.
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(QDate(2025, 5, 17), QTime(19, 0))));
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        // The check-code log the read-out shows is not looked at here.
        tekstviewer::seam() = [](const QString &, const QString &, const QString &) {};
        m_dienst = std::make_unique<QTemporaryDir>();
        m_download = std::make_unique<QTemporaryDir>();
        clocks::thuisafslag::setDownloadmap(m_download->path());
        m_server = std::make_unique<qortest::HttpServer>();
        // The service must be running before its address is written to the settings on the next
        // line.
        QVERIFY(m_server->start(m_dienst->path()));
        QVERIFY(schrijfini(inipad(), QStringLiteral("Thuisafslag"), QStringLiteral("Tipes"), m_server->url(QString())));
        // Tipes and Megasys get an entry and Benzing gets none, which dienstNietIngesteld()
        // depends on.
        QVERIFY(schrijfini(inipad(), QStringLiteral("Thuisafslag"), QStringLiteral("Megasys"), QStringLiteral("meld.example")));
        // Printing goes to a file in the test's own folder, so no test reaches a real printer by
        // default.
        printer().setOutputPdf(m_folder->file(QStringLiteral("afdruk.pdf")));

        qortest::inkorfwedvlucht();
        Globals &g = globals();
        // Padded to a fixed width: the 11 characters of the name are followed by 19 spaces.
        g.wedvlucht = QStringLiteral("Vrt-Orleans").leftJustified(30);
        // This code and the member number of the current row end up in the file name that is
        // requested, so they must agree with kBestand.
        g.wedvluchtcode = QStringLiteral("A25");
        g.losdatum = QDateTime(QDate(2025, 5, 17), QTime(7, 15));
        g.npo_loscode = 471;
        g.taak = 2;
        // With 0 the arrival document is fetched without a question. documentAfgedrukt() sets 99
        // to get the question.
        g.Rekenaar = 0;
        RaceData &rd = racedata();
        rd.werk.setCols(werkkolom::Kolommen);
        rd.werk.setRows(2);
        rd.werk.setTextMatrix(1, werkkolom::Organisatie, QStringLiteral("A01-NPO"));
        rd.werk.setTextMatrix(1, werkkolom::Vracht, QStringLiteral("10"));
        rd.werk.setTextMatrix(1, werkkolom::NiveauEC, QStringLiteral("1"));
        const QStringList namen{"INLEG", "POULE 2", "aangewezen", "", "KOPPEL"};
        // Pool names count from 1 while the list counts from 0, so INLEG lands in place 1 and
        // KOPPEL in place 5. Place 4 stays empty on purpose of the index, and table 1 goes with
        // row 1 of the work grid.
        for (int k = 1; k <= namen.size(); ++k)
            rd.pooltabel[1].poulenaam[size_t(k)] = namen.at(k - 1);

        // The participant in the arrivals window's current row, at a centre
        // of his own.
        Grid &p = prijzen().flexpoul;
        p.setCols(6);
        p.setRows(2);
        p.setTextMatrix(1, 0, QStringLiteral("7777"));
        p.setTextMatrix(1, 1, kLid);
        p.setTextMatrix(1, 4, QStringLiteral("J. Jansen & Zn"));
        // The read-out takes the participant from the current row, so without this the number,
        // name and centre above would not be picked up.
        p.setCurrent(1, 1);
    }
    void cleanup()
    {
        // An unfinished document is dropped before the output is forgotten and before the folder
        // holding its file is removed.
        printer().killDoc();
        printer().forgetOutput();
        clocks::thuisafslag::setDownloadmap(QString());
        clocks::Megasys::setInstance(nullptr);
        tekstviewer::seam() = nullptr;
        setDialogService(nullptr);
        Clock::setInstance(nullptr);
        m_server.reset();
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        m_folder.reset();
    }

    // Fetched, given the centre and read: the pigeons are stored at the
    // participant's centre; the document that is not there is said.
    void tipesGelezen()
    {
        // The race file is there but no PDF is, so the second download has to fail after the race
        // has been read.
        dienstbestand(kBestand, qortest::readAll(kGouden));
        // The confirmation, the reader's own and its three new members, the
        // failed document.
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Yes, MsgResult::Yes,
                                     MsgResult::Yes, MsgResult::Yes, MsgResult::Ok};
        // A failed document does not undo the read-out: the member number still comes back.
        QCOMPARE(clocks::thuisafslagInlezen(nullptr, QStringLiteral("Tipes Thuis afslag")), kLid);
        QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join('|')));
        QVERIFY(m_dialogs->messages().first().startsWith(
            QStringLiteral("Wedvluchtgegevens van: 24660001, J. Jansen & Zn worden ingelezen")));
        QCOMPARE(m_dialogs->messages().last(), QStringLiteral("PDF-bestand downloaden is mislukt!"));
        // The race file is asked for first and the document second, under the same name with
        // another extension.
        QCOMPARE(verzoeken(), (QStringList{QLatin1Char('/') + kBestand, QStringLiteral("/nl/2025/25/a25-24660001.pdf")}));
        RecordStore &duif = shared().duif;
        QVERIFY(duif.recordCount() > 0);
        duif.moveFirst();
        QVERIFY(!duif.eof());
        // The centre in the stored pigeon is the 7777 from column 0 of the participant's row.
        QCOMPARE(duif.field(QStringLiteral("Ver")).toString().trimmed(), QStringLiteral("7777"));
        QVERIFY(QFile::exists(m_download->filePath(QStringLiteral("a25-24660001.udp"))));
        QCOMPARE(globals().udppoulenlezen, 1);
    }

    void neeVraagtNiets()
    {
        // The file is present, so the lack of requests can come from the No and not from a missing
        // file.
        dienstbestand(kBestand, qortest::readAll(kGouden));
        m_dialogs->messageAnswers = {MsgResult::No};
        QCOMPARE(clocks::thuisafslagInlezen(nullptr, QStringLiteral("Tipes Thuis afslag")), QString());
        QCOMPARE(m_server->requests(), QStringList());
        QCOMPARE(shared().duif.recordCount(), 0);
    }

    void beschadigdVerandertNiets()
    {
        QByteArray bytes = qortest::readAll(kGouden);
        // Finds the first line that starts with 407. The two added skip the line ending, so the
        // index points at the 4.
        const qsizetype duif = bytes.indexOf("\r\n407") + 2;
        // One digit inside that line is changed to another value: a 1 becomes a 2, anything else
        // becomes a 1. The length stays the same, so a size check alone would not notice.
        bytes[duif + 20] = bytes[duif + 20] == '1' ? '2' : '1';
        dienstbestand(kBestand, bytes);
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok};
        QCOMPARE(clocks::thuisafslagInlezen(nullptr, QStringLiteral("Tipes Thuis afslag")), QString());
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("Het bestand van de dienst is niet goed")));
        // Pigeons and members are both checked, because a normal read of this file stores new
        // members as well.
        QCOMPARE(shared().duif.recordCount(), 0);
        QCOMPARE(shared().lid.recordCount(), 0);
    }

    // A calculation station is asked; the vendor's document goes through
    // the program's printing.
    void documentAfgedrukt()
    {
        globals().Rekenaar = 99;
        dienstbestand(kBestand, qortest::readAll(kGouden));
        const QString voorbeeld = m_folder->file(QStringLiteral("dienst.pdf"));
        // Sends the program's own printing to a second file for a moment, to make a two-page
        // document that can stand in for the service's.
        printer().setOutputPdf(voorbeeld);
        printer().print(QStringLiteral("Aankomsten J. Jansen"));
        printer().newPage();
        printer().print(QStringLiteral("Blad 2"));
        // The document must be ended before its file is read on the next line.
        QVERIFY(printer().endDoc());
        dienstbestand(QStringLiteral("nl/2025/25/a25-24660001.pdf"), qortest::readAll(voorbeeld));
        // The vendor's document is a PDF already: it goes to the printer
        // chosen with "Printer kiezen", page for page.
        qortest::TestPrintersGuard printers({QStringLiteral("Kantoor")}, m_folder->path());
        QVERIFY(printer().kiesPrinter(QStringLiteral("Kantoor")));

        // The last Yes answers the question about the document. The first five are the same as in
        // tipesGelezen().
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Yes, MsgResult::Yes,
                                     MsgResult::Yes, MsgResult::Yes, MsgResult::Yes};
        QCOMPARE(clocks::thuisafslagInlezen(nullptr, QStringLiteral("Tipes Thuis afslag")), kLid);
        printer().forgetOutput();
        QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join('|')));
        QCOMPARE(m_dialogs->messages().last(), QStringLiteral("PDF-document aankomsten downloaden en printen?"));
        QCOMPARE(printers.printers->jobs.size(), 1);
        // Two pages in the job show that the whole document was passed on, not just its first
        // sheet.
        QCOMPARE(paginas(printers.printers->jobs.at(0)), 2);
    }

    void dienstNietIngesteld()
    {
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok};
        QCOMPARE(clocks::thuisafslagInlezen(nullptr, QStringLiteral("Benzing Thuis afslag")), QString());
        // The message names the section and the key to fill in, so the user can find the setting.
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("[Thuisafslag] Benzing")));
        QCOMPARE(m_server->requests(), QStringList());
    }

    // The library is asked for the member's files; none came: nothing read.
    void megasysZonderBestand()
    {
        auto mega = std::make_shared<clocksim::NepMegasys>();
        clocks::Megasys::setInstance(mega);
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok};
        QCOMPARE(clocks::thuisafslagInlezen(nullptr, QStringLiteral("Mega Thuis afslag")), QString());
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("Geen gegevens van wedvlucht: A25 , J. Jansen & Zn in EC-klok.")));
        // Shows that the library was really asked, so the empty result is not due to an earlier
        // exit.
        QVERIFY(mega->aanroepen.contains(QStringLiteral("xferTAfiles")));
        QCOMPARE(shared().duif.recordCount(), 0);
        // The flag must be off again after a failed read, or later code would still see a home
        // stop in progress.
        QVERIFY(!globals().thuisafslag);
    }

    // Without the vendor's library (Linux) the window says so.
    void megasysNietBeschikbaar()
    {
        clocks::Megasys::setInstance(nullptr);
        // One answer is enough: the missing library is reported before the confirmation question
        // is asked.
        m_dialogs->messageAnswers = {MsgResult::Ok};
        QCOMPARE(clocks::thuisafslagInlezen(nullptr, QStringLiteral("Mega Thuis afslag")), QString());
        QCOMPARE(m_dialogs->messages(), QStringList{QString::fromLatin1(clocks::MegasysNietBeschikbaar)});
        QCOMPARE(shared().duif.recordCount(), 0);
    }
};

QTEST_MAIN(TestGuiThuisafslag)
#include "tst_gui_thuisafslag.moc"
