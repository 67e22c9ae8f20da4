// The lists without a result and the changes after claims in a run of the
// results window: their files and titles, the basket question, printing to a
// PDF file.

#include "core/records.h"
#include "core/shared.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/documentfolder.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "results/claims.h"
#include "results/klokstaat.h"
#include "results/korflijst.h"
#include "results/prizefile.h"
#include "results/windows/totaallijsten.h"
#include "results/windows/uitslag.h"

#include "coresupport.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>

using namespace qor;

// Runs the results window's lists against small fixtures and checks the files, dialogs and PDFs
// that come out. Before each test a new program folder is filled with two members, a pigeon for
// each and one clock, and an organisation row is made current. Most tests then queue dialog
// answers, tick lists in a window, start the run and read the output back. Answers must be queued
// before the start, since the run asks its questions while it is going. Three tests bypass the
// window for all or part of their work and call the run, the basket list or the claims comparison
// directly.
class TestGuiTotaallijsten : public QObject {
    Q_OBJECT
private:
    // Replaced at every init, so the previous test's folder lives on until then.
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Shared with the dialog service: the test queues answers here and afterwards reads what was
    // shown.
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    QString pad(const QString &rel) const { return m_folder->file(rel); }

    void lid(const QString &nr, const QString &naam)
    {
        RecordStore &l = shared().lid;
        l.addNew();
        l.setField("NPO-lidnr", nr);
        l.setField("Naam", naam);
        qortest::fixture(l.update(), l.lastError());
    }
    void duif(const QString &nr, int mand, qint64 ring)
    {
        RecordStore &d = shared().duif;
        d.addNew();
        d.setField("Lid", nr);
        d.setField("Mandnr", mand);
        d.setField("Ringkey", ringkey(25, ring));
        d.setField("Chipring", "A1B2C3D4");
        qortest::fixture(d.update(), d.lastError());
    }
    // Files the clock under the member's centre, the first four digits of the number: 20340001
    // gives 2034, which the clock statement shows as its heading.
    void klok(const QString &nr, const QString &systeem)
    {
        RecordStore &k = shared().klok;
        k.addNew();
        k.setField("Ver", nr.left(4));
        k.setField("Lid", nr);
        k.setField("SLEUTEL", klokSleutel(nr, 1));
        k.setField("Systeem", systeem);
        qortest::fixture(k.update(), k.lastError());
    }
    // Adds a pool sheet keyed by organisation and member, as ABC20340001. The organisation is
    // passed as the three letters that also begin the output file names, not as its full name.
    void blad(const QString &org, const QString &nr, int inleg)
    {
        RecordStore &p = shared().vspoule;
        p.addNew();
        p.setField("Inleg", inleg);
        p.setField("Lokaal", nr.left(4));
        p.setField("Lid", nr);
        p.setField("OrgLid", org + nr);
        qortest::fixture(p.update(), p.lastError());
    }
    // Builds the window into the caller's pointer, which keeps ownership; the returned pointer is
    // valid only as long as that one. The numbers select the boxes Check11 and so on, which must
    // exist in the window.
    Uitslag *venster(std::unique_ptr<Uitslag> &w, std::initializer_list<int> vinkjes, bool printen)
    {
        w = std::make_unique<Uitslag>();
        // Cleared whatever its starting state, so that a test gets this list only by asking for
        // it.
        w->findChild<QCheckBox *>("Check1")->setChecked(false);
        for (int n : vinkjes)
            w->findChild<QCheckBox *>(QStringLiteral("Check%1").arg(n))->setChecked(true);
        // Option1 sends the lists to the printer, Option2 writes them as text files.
        w->findChild<QRadioButton *>(printen ? "Option1" : "Option2")->setChecked(true);
        return w.get();
    }
    // Reads a text list of the fixture's own race and organisation; only the ending differs, as in
    // -klokkenstaat.txt.
    QByteArray lijst(const QString &achtervoegsel) const
    {
        return qortest::readAll(pad("output/ABC-A25-Quievrain" + achtervoegsel));
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        resetRaceData();
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        printer().forgetOutput();
        // Needed again for each test, because cleanup overwrites list registrations with empty
        // ones.
        registreerTotaallijsten();

        Globals &g = globals();
        g.wedvlucht = "Quievrain";
        g.wedvluchtcode = "A25";
        g.bewaardecode = "A25";
        g.losdatum = QDateTime(QDate(2026, 5, 2), QTime(9, 30));
        g.fontnaam = "Courier New";
        g.Lettersize = 10;
        // The poule, pigeon and clock stores below are created in this folder, so it has to be
        // there first.
        QDir().mkpath(pad("vluchten"));
        QVERIFY(createStore(shared().lid, pad("lid"), LidRecord()));
        QVERIFY(createStore(shared().vspoule, pad("vluchten/Quievrain_poulen"), PouleRecord()));
        QVERIFY(createStore(shared().duif, pad("vluchten/Quievrain_duiven"), DuifRecord()));
        QVERIFY(createStore(shared().klok, pad("vluchten/Quievrain_klokken"), KlokRecord()));

        // Row 0 is the fixed heading and row 1 the only organisation. It is made current because a
        // run without an organisation in hand writes nothing.
        RaceData &rd = racedata();
        rd.werk.setRows(2);
        rd.werk.setCols(werkkolom::Kolommen);
        rd.werk.setFixedRows(1);
        rd.werk.setTextMatrix(1, werkkolom::Organisatie, "ABCD Samenspel");
        rd.werk.setCurrent(1, 0);

        lid("20340001", "Jansen");
        lid("20350001", "Smit");
        // The two pigeons sit in different baskets, Jansen's in 2 and Smit's in 1, so a list for
        // one basket can be told from a list for both.
        duif("20340001", 2, 1000001);
        duif("20350001", 1, 1000002);
        klok("20340001", "TIPES");
    }

    void cleanup()
    {
        setDialogService(nullptr);
        printer().forgetOutput();
        // Lets go of the stores while their folder still exists; the folder is replaced only in
        // the next init.
        resetShared();
        for (const char *stap : {"1", "2", "3", "4", "10"})
            registreerLijst(QString::fromLatin1(stap), {});
    }

    // Text only: the basket list asks its basket, both lists write their
    // files with what the stores hold, nothing is printed.
    void lijstenZonderUitslag()
    {
        std::unique_ptr<Uitslag> w;
        venster(w, {14, 15}, false);
        // Basket 1 holds Smit's pigeon alone, hence Smit must be in the list and Jansen must not.
        m_dialogs->inputAnswers << "1";
        m_dialogs->messageAnswers << MsgResult::Ok;
        w->start();
        QCOMPARE(m_dialogs->shown.at(0).title, QStringLiteral("Mandenlijst printen"));
        QCOMPARE(m_dialogs->shown.at(0).text, QStringLiteral("Enter het mandnummer,(9999 = alle manden printen"));
        // The basket list is the run's first list: the race name whole.
        const QByteArray manden = qortest::readAll(pad("output/ABC-A25-Quievrain-mandenlijst.txt"));
        QVERIFY(manden.contains("ABCD Samenspel, A25-Quievrain, losdatum/inkorfdatum: 02/05/2026 09:30 uur\r\n"));
        QVERIFY(manden.contains("Smit"));
        QVERIFY(!manden.contains("Jansen"));
        const QByteArray klokken = lijst("-klokkenstaat.txt");
        QVERIFY(klokken.startsWith("ABCD Samenspel, A25-Quievrain, losdatum/inkorfdatum: 02/05/2026 09:30 uur\r\n"
                                   "KLOKKENSTAAT van inzetlokaal: 2034\r\n"));
        QVERIFY(klokken.contains("Jansen                |TIPES       |"));
        // The text route must not leave a print job open behind it.
        QVERIFY(!printer().documentOpen());
    }

    // The total statements of every organisation chosen in the window, in
    // the order of the organisation table; with none chosen, the current one.
    void totaalstatenPerOrganisatie()
    {
        RaceData &rd = racedata();
        rd.werk.setRows(3);
        rd.werk.setTextMatrix(2, werkkolom::Organisatie, "XYZ Andere");
        blad("ABC", "20340001", 4);
        blad("XYZ", "20350001", 7);
        {
            std::unique_ptr<Uitslag> w;
            // No organisation is chosen, so the run falls back on the current row 1, and the
            // second organisation must stay out of the file.
            venster(w, {11}, false);
            m_dialogs->messageAnswers << MsgResult::Ok;
            w->start();
            const QByteArray tekst = qortest::readAll(pad("output/ABC-A25-Quievrain-totaalstaten-per-centrum.txt"));
            // The 4 is the stake count of Jansen's pool sheet; the pigeon store holds just one
            // pigeon of his.
            QVERIFY(tekst.startsWith("ABCD Samenspel, wedvlucht: A25-Quievrain, gelost: za 02/mei/2026 09:30 uur, "
                                     "aantal duiven: 4\r\n"));
            QVERIFY(!tekst.contains("XYZ Andere"));
        }
        std::unique_ptr<Uitslag> w;
        venster(w, {13}, false);
        // Chosen in reverse on purpose: the file must still begin with row 1, which shows that
        // table order counts and not the order of choosing.
        w->organisatieKiezen(2);
        w->organisatieKiezen(1);
        m_dialogs->messageAnswers << MsgResult::Ok;
        w->start();
        const QByteArray tekst = qortest::readAll(pad("output/ABC-A25-Quievrain-recap-per-deelnemer.txt"));
        const qsizetype abc = tekst.indexOf("ABCD Samenspel, wedvlucht:"), xyz = tekst.indexOf("XYZ Andere, wedvlucht:");
        QVERIFY(abc == 0 && xyz > abc);
        QVERIFY(tekst.contains("20340001 Jansen"));
        QVERIFY(tekst.contains("20350001 Smit"));
        // One cost block for each of the two statements, both in the same file.
        QCOMPARE(tekst.count("KOSTEN: "), 2);
    }

    // A run with no organisation in hand writes nothing (its files would
    // stand under the table's heading) and says so; an organisation row the
    // table does not have gives the total statements no file of their own,
    // and the closing message says why beside what the run wrote.
    void geenOrganisatieGeenLijsten()
    {
        RaceData &rd = racedata();
        // Puts the current row on the heading, which is how a table without a chosen organisation
        // looks to the run.
        rd.werk.setCurrent(0, 0);
        {
            std::unique_ptr<Uitslag> w;
            venster(w, {13, 15}, false);
            m_dialogs->messageAnswers << MsgResult::Ok;
            w->start();
            QCOMPARE(m_dialogs->messages().last(),
                     QStringLiteral("Er is geen organisatie gekozen: er is niets geschreven.\n\nKlik in de tabel bovenaan "
                                    "de organisatie aan waarvan u de lijsten wilt."));
            QVERIFY(QDir(pad("output")).entryList(QDir::Files).isEmpty());
        }
        rd.werk.setCurrent(1, 0);
        Uitslagkeuzes keuzes;
        keuzes.printen = false;
        keuzes.kies(Lijstkeuze::TotaalstaatDeelnemer, true);
        keuzes.kies(Lijstkeuze::Klokkenstaat, true);
        // The table has rows 0 and 1 only, so row 5 does not exist. The current row is valid
        // again, which is why the clock statement is still written.
        keuzes.organisatierijen = {5};
        QStringList meldingen;
        Uitslagvragen vragen;
        // Collects the messages without a window. The list is captured by reference and has to
        // outlive the run.
        vragen.melding = [&meldingen](const QString &t, Uitslagvragen::Soort, const QString &) { meldingen << t; };
        (void)Uitslagrun(keuzes, vragen).run();
        QVERIFY(!QFile::exists(pad("output/ABC-A25-Quievrain-recap-per-deelnemer.txt")));
        QCOMPARE(meldingen, QStringList{QStringLiteral("Lijst(en) printen is klaar.\n\nABC-A25-Quievrain-recap-per-deelnemer.txt "
                                                       "is niet geschreven: er is geen organisatie gekozen (klik de "
                                                       "organisatie aan in de tabel bovenaan).\nGeschreven: ")
                                        + QDir::toNativeSeparators(pad("output/ABC-A25-Quievrain-klokkenstaat.txt"))});
    }

    // "Print mandenlijst" of the basketing window: the list under its own
    // name (never a shared file), and one line saying which file it is.
    void mandenlijstVanuitInkorven()
    {
        const QString document = QStringLiteral("A25-ABC-mandenlijst.pdf");
        setDocumentFolder(pad("output"));   // a run of an earlier test chose another
        m_dialogs->inputAnswers << ScriptedDialogs::kProposed;
        (void)printmandenlijst(nullptr, nullptr, true, globals().wedvlucht, document);
        const QString pdf = pad("output/" + document);
        // Put back before the checks, because a failing check leaves the function at once and
        // would pass this folder on to the next test.
        setDocumentFolder(QString());
        QVERIFY2(qortest::pdfTekst(pdf).contains("Smit"), qPrintable(m_dialogs->messages().join('|')));
        // The written file is reported as an outcome and not as a message box, so the message list
        // stays empty.
        QCOMPARE(m_dialogs->uitkomsten(), QStringList{"Geschreven: " + QDir::toNativeSeparators(pdf)});
        QVERIFY(m_dialogs->messages().isEmpty());
        QCOMPARE(QDir(pad("output")).entryList({"*.pdf"}), QStringList{document});
    }

    // A basket without pigeons: the message, and no list file (an empty one
    // would stand for the list); the run's closing message says so.
    void legeMand()
    {
        std::unique_ptr<Uitslag> w;
        venster(w, {14}, false);
        // The fixture fills baskets 1 and 2 only. Two confirmations follow: one for the message
        // about the empty basket, one for the closing message.
        m_dialogs->inputAnswers << "12";
        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
        w->start();
        QVERIFY(m_dialogs->sawMessage("er zijn geen gegevens voor mandnr:  12 in het bestand!!"));
        QVERIFY(!QFile::exists(pad("output/ABC-A25-Quievrain-mandenlijst.txt")));
        QCOMPARE(m_dialogs->messages().last(),
                 QStringLiteral("Lijst(en) printen is klaar.\n\nABC-A25-Quievrain-mandenlijst.txt is niet geschreven: "
                                "er zijn geen gegevens voor mandnr:  12 in het bestand!!"));
    }

    // Printed: the clock statement goes to the PDF file chosen for the
    // printer.
    void klokkenstaatAfdrukken()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext not installed");
        QDir().mkpath(pad("pdf"));
        // Chosen before the run starts; cleanup forgets it again so that later tests do not print
        // to this file.
        printer().setOutputPdf(pad("pdf/gekozen.pdf"));
        std::unique_ptr<Uitslag> w;
        venster(w, {15}, true);
        m_dialogs->messageAnswers << MsgResult::Ok;
        w->start();
        QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join('|')));
        const QString pdf = pad("pdf/gekozen.pdf");
        QVERIFY2(QFile::exists(pdf), qPrintable(QDir(pad("pdf")).entryList().join(',')));
        QProcess p;
        // The layout option keeps the columns in place, and the final dash sends the text to
        // standard output.
        p.start(pdftotext, {"-layout", pdf, "-"});
        QVERIFY(p.waitForFinished());
        const QString tekst = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(tekst.contains("KLOKKENSTAAT van inzetlokaal: 2034"), qPrintable(tekst));
        QVERIFY(tekst.contains("Jansen"));
    }

    // After a second computation the changes against the first one are
    // listed; with no earlier file the list stays empty.
    void reclamatiesInDeRun()
    {
        PrRecord a;
        a.Lliefh = "20340001";
        a.Ring = 1000001;
        a.Bedrag = 5;
        // Same amount as the first record, 5; only member and ring differ.
        PrRecord b = a;
        b.Lliefh = "20350001";
        b.Ring = 1000002;
        QVERIFY(prijzenbestandSchrijven("A25-Quievrain", "ABCD Samenspel", {a, b}));
        QTemporaryFile leeg;
        QVERIFY(leeg.open());
        QCOMPARE(TESTRECLAME(nullptr, leeg, false, "A25-Quievrain", 2),
                 QStringLiteral("de uitslag is maar één keer berekend: er is niets te vergelijken"));
        QCOMPARE(leeg.size(), 0);

        // Only Smit's amount changes, from 5 to 7.5, so his line is the one expected in the list.
        b.Bedrag = 7.5;
        QVERIFY(prijzenbestandSchrijven("A25-Quievrain", "ABCD Samenspel", {a, b}));
        QTemporaryFile bestand;
        QVERIFY(bestand.open());
        QCOMPARE(TESTRECLAME(nullptr, bestand, false, "A25-Quievrain", 2), QString());
        // The list was written through this same file object, so reading has to go back to the
        // start.
        bestand.seek(0);
        const QByteArray tekst = bestand.readAll();
        QVERIFY(tekst.contains("WIJZIGINGEN IN DE UITSLAGLIJST NA VERWERKING VAN DE RECLAMATIES."));
        QVERIFY(tekst.contains("2035 Smit                          2         2 POULEN/PRIJZENGELD GEWIJZIGD"));
        QVERIFY(tekst.contains(", aantal duiven: 2 \r\n"));

        // The claim undone: the result is the first one again, nothing to list.
        b.Bedrag = 5;
        // The third computation equals the first (5 and 5) but not the second (5 and 7.5). An
        // empty list therefore proves that the comparison is made with the first one.
        QVERIFY(prijzenbestandSchrijven("A25-Quievrain", "ABCD Samenspel", {a, b}));
        QTemporaryFile zonder;
        QVERIFY(zonder.open());
        QCOMPARE(TESTRECLAME(nullptr, zonder, false, "A25-Quievrain", 2),
                 QStringLiteral("er zijn geen wijzigingen na de reclamaties"));
        QCOMPARE(zonder.size(), 0);
    }
};

// Supplies main with the application object that the window's widgets need before they can be
// built.
QTEST_MAIN(TestGuiTotaallijsten)
#include "tst_gui_totaallijsten.moc"
