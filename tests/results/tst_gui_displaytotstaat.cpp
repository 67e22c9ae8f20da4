// The on-screen total statement: its lines from the race's pool sheets, the
// deletion of the pool sheets ticked with its refusals, the recap printed.

#include "core/records.h"
#include "core/shared.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "results/windows/displaytotstaat.h"

#include "coresupport.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace qor;

// Runs the total statement window against a small race held in real stores, and checks its list
// lines, its deletions and its printed PDF. Before each test, init builds a fresh program folder,
// fills the shared stores and the race data the window reads, and installs scripted dialogs. A
// test that expects a question must queue its answers before it clicks or calls verwijderen. The
// results are then read from the list, the recorded dialogs, the pool sheet store or the PDF. All
// this state is global to the program, so cleanup detaches it again.
class TestGuiDisplaytotstaat : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    QString pad(const QString &rel) const { return m_folder->file(rel); }

    // Adds a member to the open lid store. The number and name must match what the sheets and the
    // expected lines use, and a failed update is reported with the store's own error.
    void lid(const QString &nr, const QString &naam)
    {
        RecordStore &l = shared().lid;
        l.addNew();
        l.setField("NPO-lidnr", nr);
        l.setField("Naam", naam);
        qortest::fixture(l.update(), l.lastError());
    }
    // Adds one pool sheet. OrgLid joins the organisation's three-letter code to the member number,
    // so 20340002 is stored under ABC20340002, the key verwijderen seeks later. The amount is
    // passed as text so that a test can store a decimal comma, a point or nothing.
    void blad(const QString &lokaal, const QString &nr, int inleg, int poul1, const QString &bedrag, int status = 0)
    {
        RecordStore &p = shared().vspoule;
        p.addNew();
        p.setField("Inleg", inleg);
        p.setField("Poul 1", poul1);
        p.setField("Lokaal", lokaal);
        p.setField("Lid", nr);
        p.setField("OrgLid", "ABC" + nr);
        p.setField("Bedrag", bedrag);
        p.setField("Uitslag", "1");
        p.setField("Status", status);
        qortest::fixture(p.update(), p.lastError());
    }
    int bladen() const { return shared().vspoule.recordCount(); }
    // Gives the first row that starts with the text, or -1 when none does. Member lines and
    // location totals share their first digits, so the text must be long enough to tell them
    // apart.
    static int regel(QListWidget *l, const QString &begin)
    {
        for (int n = 0; n < l->count(); ++n)
            if (l->item(n)->text().startsWith(begin))
                return n;
        return -1;
    }
    // The row must exist: item() returns null for the -1 of a failed search.
    static void aanvinken(QListWidget *l, int n) { l->item(n)->setCheckState(Qt::Checked); }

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

        Globals &g = globals();
        g.wedvlucht = "Quievrain                     ";
        g.wedvluchtcode = "A25";
        g.losdatum = QDateTime(QDate(2026, 5, 2), QTime(9, 30));
        g.fontnaam = "Courier New";
        g.Lettersize = 10;
        g.stationmodus = 99;
        // The pool sheet store lies in this folder, so the folder has to be there before
        // createStore runs.
        QDir().mkpath(pad("vluchten"));
        QVERIFY(createStore(shared().lid, pad("lid"), LidRecord()));
        QVERIFY(createStore(shared().vspoule, pad("vluchten/Quievrain_poulen"), PouleRecord()));

        RaceData &rd = racedata();
        rd.werk.setRows(3);
        rd.werk.setCols(werkkolom::Kolommen);
        rd.werk.setFixedRows(1);
        // The window is opened for "ABC Samenspel", which equals neither row in full. Row 2 shares
        // its first three letters, and the pool system set at the same index 2 below must supply
        // the stakes; row 1 has another code and no pool data here.
        rd.werk.setTextMatrix(1, werkkolom::Organisatie, "XYZ Andere");
        rd.werk.setTextMatrix(2, werkkolom::Organisatie, "ABCD Samenspel");
        rd.pooltabel[2].poulenaam[1] = QStringLiteral("Inleg").leftJustified(20);
        rd.pooltabel[2].poulenaam[2] = QStringLiteral("Poule 1").leftJustified(20);
        rd.pooltabel[2].inlegbedrag[1] = 60;
        rd.pooltabel[2].inlegbedrag[2] = 100;

        lid("20340001", "Jansen");
        lid("20340002", "Pieters");
        lid("20350001", "Smit");
        // The sheets go in out of order, so the sorted lines that lijnen expects cannot come from
        // the order of storage. One amount is empty, one has a point and one a comma; only the
        // sheet of 20350001 has Status 1, on which beveiliging relies.
        blad("2034", "20340002", 4, 2, "");
        blad("2035", "20350001", 3, 0, "1.80", 1);
        blad("2034", "20340001", 6, 4, "7,60");
    }

    void cleanup()
    {
        // The folder itself stays until the next init replaces it, by which time the shared stores
        // have been reset.
        setDialogService(nullptr);
        printer().forgetOutput();
        resetShared();
    }

    // The lines from the stores: the organisation's pool system (its last
    // row of the code), locations in order, members in order within them.
    void lijnen()
    {
        QProgressBar voortgang;
        // Starts away from zero, so that the 0 checked at the end shows the window set the bar
        // back.
        voortgang.setValue(5);
        Displaytotstaat w("ABC Samenspel", &voortgang);
        QListWidget *l = w.lijst();
        QStringList tekst;
        for (int n = 0; n < l->count(); ++n)
            tekst << l->item(n)->text();
        // The 13 pigeons are the Inleg of the three sheets added: 6 + 4 + 3.
        const QString kop = "    ABC Samenspel, wedvlucht: Quievrain, gelost: za 02/mei/2026 09:30 uur, aantal duiven: 13";
        QCOMPARE(tekst.count(kop), 3);
        QCOMPARE(tekst.mid(4, 3),
                 (QStringList{"    Poul      Naam                   Bedrag  Inle Poul   DLN LIJST",
                              "    Inleg                                      60  100",
                              "    " + QString(62, QLatin1Char('*'))}));
        // The amount stored as "7,60" is shown with a point.
        QCOMPARE(tekst.at(7), "    20340001 Jansen                    7.60     6    4     1     1");
        QCOMPARE(tekst.at(8), "    20340002 Pieters                            4    2     1     1");
        QCOMPARE(tekst.at(10), "    2034                               7.60    10    6     2     2");
        // The amounts add to 7.60 + 1.80 = 9.40, the empty one counting as nothing, and Poule 1 to
        // 4 + 2 + 0 = 6.
        QCOMPARE(tekst.last(), "    TOTAAL                             9.40    13    6     3     3");
        QCOMPARE(voortgang.value(), 0);
    }

    // Ticked: a location total (no sheet: unticked, kept) and a member.
    void verwijderen()
    {
        Displaytotstaat w("ABC Samenspel", nullptr);
        QListWidget *l = w.lijst();
        // The two spaces after 2034 keep the member lines out, as their numbers run on with more
        // digits.
        const int totaal = regel(l, "    2034  ");
        const int pieters = regel(l, "    20340002");
        aanvinken(l, totaal);
        aanvinken(l, pieters);
        const int voor = l->count();
        // Kept now, because the line is gone from the list once its sheet is deleted.
        const QString pieterstekst = l->item(pieters)->text();
        m_dialogs->messageAnswers << MsgResult::Yes;
        w.findChild<QPushButton *>("Command3")->click();
        // Two lines are ticked but one question is asked, the one for the member.
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].title, QStringLiteral("Poulelijst verwijderen"));
        QCOMPARE(m_dialogs->shown[0].text,
                 "Weet u zeker dat u de poulelijst van:" + pieterstekst.left(34) + "  wilt verwijderen?");
        QCOMPARE(l->count(), voor - 1);
        QCOMPARE(l->item(totaal)->checkState(), Qt::Unchecked);
        QCOMPARE(regel(l, "    20340002"), -1);
        QCOMPARE(bladen(), 2);
        shared().vspoule.setIndex("OrgLid");
        // seek gives 0 when the key is found, so any other value means the sheet is gone from the
        // store.
        QVERIFY(shared().vspoule.seek("ABC20340002") != 0);
    }

    // No to the question: every tick stays, nothing is deleted.
    void nee()
    {
        Displaytotstaat w("ABC Samenspel", nullptr);
        QListWidget *l = w.lijst();
        aanvinken(l, regel(l, "    20340001"));
        aanvinken(l, regel(l, "    20340002"));
        m_dialogs->messageAnswers << MsgResult::No;
        w.verwijderen();
        QCOMPARE(bladen(), 3);
        // Pieters stands below Jansen in the list, so his tick shows that the No held for the
        // later line too.
        QCOMPARE(l->item(regel(l, "    20340002"))->checkState(), Qt::Checked);
    }

    // A basketing centre may not delete a sheet already sent in an exchange
    // file; a calculation station may.
    void beveiliging()
    {
        globals().stationmodus = -99;
        {
            Displaytotstaat w("ABC Samenspel", nullptr);
            aanvinken(w.lijst(), regel(w.lijst(), "    20350001"));
            // Yes answers the question and Ok closes the refusal that follows it.
            m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
            w.verwijderen();
            QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Beveiliging UDP-bestanden"));
            QCOMPARE(m_dialogs->shown.last().icon, MsgIcon::Critical);
            QCOMPARE(bladen(), 3);
        }
        // The first window has gone with its block, so the second is built under the new station
        // mode, on the same three sheets.
        globals().stationmodus = 99;
        Displaytotstaat w("ABC Samenspel", nullptr);
        aanvinken(w.lijst(), regel(w.lijst(), "    20350001"));
        m_dialogs->messageAnswers << MsgResult::Yes;
        w.verwijderen();
        QCOMPARE(bladen(), 2);
    }

    // The recap printed: every line, under the document name of the recap.
    void printen()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext not installed");
        QDir().mkpath(pad("pdf"));
        // Set before the click, so the print goes to a file that can be read back.
        printer().setOutputPdf(pad("pdf/recap.pdf"));
        const QString titel = QGuiApplication::applicationDisplayName();
        Displaytotstaat w("ABC Samenspel", nullptr);
        w.findChild<QPushButton *>("Command2")->click();
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(printer().laatsteAfdruk().document, QStringLiteral("Quievrain-ABC-Recap-staat.pdf"));
        // The windows keep their own title after the print.
        QCOMPARE(QGuiApplication::applicationDisplayName(), titel);
        QProcess p;
        // The layout option keeps number and name side by side on their line, and the dash sends
        // the text to standard output.
        p.start(pdftotext, {"-layout", pad("pdf/recap.pdf"), "-"});
        QVERIFY(p.waitForFinished());
        const QString tekst = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(tekst.contains("20340002 Pieters"), qPrintable(tekst));
        QVERIFY(tekst.contains("TOTAAL"));
    }
};

QTEST_MAIN(TestGuiDisplaytotstaat)
#include "tst_gui_displaytotstaat.moc"
