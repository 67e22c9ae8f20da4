/*
 * Drives the classification window as a user would, with button clicks and key presses, and checks
 * the table, the output files and the shared pigeon records afterwards. Each test starts from the
 * same small race: one member with three clocked pigeons, set up in a fresh program folder.
 * Dialogs are answered from scripted queues, so a test must queue its answers before the click
 * that leads to the questions, in the order in which they are asked.
 */
#include "championships/klassering.h"
#include "championships/windows/klassering.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"

#include "basketing/support_basketing.h"
#include "championships/support_klassering.h"
#include "coresupport.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace qor;

namespace {

// Finds a button by its object name and clicks it. A failed QVERIFY here returns from this helper
// only: the test is marked as failed, but the calling test function carries on with its next line.
void klik(QWidget *w, const char *naam)
{
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY(b);
    // Qt drops mouse events for a disabled widget, so without this check such a click would pass
    // unnoticed.
    QVERIFY(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// Qt Test runs init before and cleanup after each test function, so no test depends on what
// another one left behind.
class TestGuiKlassering : public QObject {
    Q_OBJECT
private:
    // Created in init and deleted in cleanup, so it is valid only while a test runs.
    qortest::ProgramFolder *m_folder = nullptr;
    // Kept next to the installed service, so that tests can queue answers and read back the
    // dialogs shown.
    std::shared_ptr<ScriptedDialogs> m_dialogs;

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = new qortest::ProgramFolder;
        qortest::freshProgram(*m_folder);
        qortest::inkorfwedvlucht(false);
        globals().wedvlucht = QStringLiteral("BOURGES ZUID");
        globals().Welke_snelheid = 2;
        qortest::lid("05270001", "JANSEN", "1234");
        qortest::klasseringBlad("05270001", 9);
        // Gives rings 1000001 to 1000003, clocked with 21, 22 and 23. The tests below rely on the
        // resulting order: 1000003 stands in row 1 and 1000001 in row 3.
        for (int i = 1; i <= 3; ++i) {
            qortest::duif("05270001", "24", QString::number(1000000 + i), i);
            qortest::klasseringGeklokt(i, 20 + i);
        }
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
    }
    void cleanup()
    {
        setDialogService(nullptr);
        resetShared();
        delete m_folder;
    }

    // The window moves the caller's progress bar and hides its check box
    // while it builds the table, and gives both back when it closes.
    void callerControlsAndClose()
    {
        // The value -1 means "never called": the flag can only become 0 or 1, so a missing
        // callback fails the comparisons. These locals are declared before the window because its
        // callbacks hold references to them and still run when it closes.
        int maximum = -1, waarde = -1, zichtbaar = -1;
        Klasseringaanroep a;
        a.org = QStringLiteral("A01");
        a.organisatie = QStringLiteral("A01-NPO");
        a.voortgang = [&](int m, int w) {
            maximum = m;
            waarde = w;
        };
        a.extraKontrole = [&](bool z) { zichtbaar = z; };
        Klassering w(a);
        QCOMPARE(zichtbaar, 0);
        QCOMPARE(maximum, 250);
        QCOMPARE(waarde, 3);
        // One header row plus the three pigeons.
        QCOMPARE(w.flexklas().rows(), 4);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        klik(&w, "Command1");
        QVERIFY(!w.isVisible());
        QCOMPARE(zichtbaar, 1);
        QCOMPARE(waarde, 0);
    }

    // Print: the number asked is cut to the table; two copies give two print
    // jobs and the text file holds the list twice. The spreadsheet is saved.
    void printAndSpreadsheet()
    {
        Klasseringaanroep a;
        a.org = QStringLiteral("A01");
        a.organisatie = QStringLiteral("A01-NPO");
        Klassering w(a);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        printer().setOutputPdf(m_folder->file("klassering.pdf"));
        // The first answer is the number of prizes, far above the three present; the second is the
        // number of copies.
        m_dialogs->inputAnswers << "500" << "2";
        klik(&w, "Command2");
        // Kept for the comparison further on, where a print with zero copies must leave this file
        // unchanged byte for byte.
        const QByteArray tekst = qortest::readAll(m_folder->file("output/A01-BOURGES ZUID-klassering.txt"));
        QCOMPARE(tekst.count("A01-NPO, wedvlucht: BOURGES ZUID, gelost: "), 2);
        QCOMPARE(tekst.count("R 24 1000003"), 2);
        QVERIFY(qortest::pdfTekst(m_folder->file("klassering.pdf")).contains(QStringLiteral("R 24 1000001")));

        // No copies: nothing printed, the list of the last print stays.
        printer().forgetOutput();
        m_dialogs->inputAnswers << "500" << "0";
        klik(&w, "Command2");
        QCOMPARE(qortest::readAll(m_folder->file("output/A01-BOURGES ZUID-klassering.txt")), tekst);
        QVERIFY(!printer().documentOpen());

        // Asking for 0 prizes to mail does nothing.
        m_dialogs->inputAnswers << "0";
        klik(&w, "Command3");

        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&w, "Command4");
        QVERIFY(QFile::exists(m_folder->file("output/A01-BOURGES ZUID-klassering.xlsx")));
        QVERIFY(m_dialogs->sawMessage("Excel bestand opgeslagen onder de naam: "));
        QVERIFY(m_dialogs->unexpected.isEmpty());
    }

    // The user selects two rows with the keyboard and removes their pigeons.
    void removeSelectedPigeons()
    {
        Klasseringaanroep a;
        a.org = QStringLiteral("A01");
        Klassering w(a);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        GridView *v = w.view();
        v->setFocus();
        // Row 0 is the header, so this is the first pigeon. Shift+Down extends the selection from
        // the current cell, which must therefore be set first.
        v->setCurrentIndex(v->indexOf(1, 0));
        QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(v->selectedRows(), QList<int>({1, 2}));
        // Yes answers the question, Ok closes the message that reports the result.
        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
        klik(&w, "Command5");
        // The question names the pigeons; Enter keeps them.
        QVERIFY(m_dialogs->sawMessage("Weet u zeker dat u deze duiven wilt verwijderen\n\n"
                                      "R 24 1000003 (lid 05270001)\nR 24 1000002 (lid 05270001)"));
        // The closing message is the last dialog shown, so the question is the one before it.
        QCOMPARE(m_dialogs->shown.at(m_dialogs->shown.size() - 2).standaard, MsgDefault::No);
        QVERIFY(m_dialogs->sawMessage("Uit de wedvlucht verwijderd:\nR 24 1000003 (lid 05270001)\n"
                                      "R 24 1000002 (lid 05270001)"));
        // Four rows less two leaves the header and 1000001, which moves up to row 1. The record
        // count below shows that the pigeons also left the shared store, not just the table.
        QCOMPARE(w.flexklas().rows(), 2);
        QCOMPARE(w.flexklas().textMatrix(1, klassering::kol::Aluring), QStringLiteral("R 24 1000001"));
        QCOMPARE(shared().duif.recordCount(), 1);
        QVERIFY(m_dialogs->unexpected.isEmpty());
    }

    // In the Ladies League table "Duiven verwijderen" takes the pigeon out
    // of the Ladies League only: the question names it ("Nee" the default),
    // the pigeon stays in the race and in the club's classification, and the
    // closing message says what left the Ladies League.
    void ladiesLeagueRemovalKeepsThePigeonInTheRace()
    {
        // Enters the member under A12; OrgLid is the organisation code followed by the member
        // number.
        RecordStore &p = shared().vspoule;
        p.addNew();
        p.setField(QStringLiteral("Org"), QStringLiteral("A12"));
        p.setField(QStringLiteral("Lid"), QStringLiteral("05270001"));
        p.setField(QStringLiteral("OrgLid"), QStringLiteral("A1205270001"));
        p.setField(QStringLiteral("Inleg"), 1);
        qortest::fixture(p.update(), p.lastError());
        RecordStore &d = shared().duif;
        d.setIndex(QStringLiteral("Pkey"));
        // Last in Pkey order is 1000003, so this is the only pigeon that gets a Ladies League name
        // and the only one in the A12 table.
        d.moveLast();
        d.setField(QStringLiteral("Ladies-L naam"), QStringLiteral("ANNA"));
        d.setField(QStringLiteral("Get(LL)"), 1);
        qortest::fixture(d.update(), d.lastError());

        Klasseringaanroep a;
        a.org = QStringLiteral("A12");
        {
            // The inner scope destroys this window before the club's classification is opened on
            // the same shared records.
            Klassering w(a);
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(w.flexklas().rows(), 2);
            GridView *v = w.view();
            v->setFocus();
            v->setCurrentIndex(v->indexOf(1, 0));
            v->selectRow(1);
            // "Nee": nothing changes.
            m_dialogs->messageAnswers << MsgResult::No;
            klik(&w, "Command5");
            QCOMPARE(m_dialogs->shown.last().standaard, MsgDefault::No);
            QVERIFY2(m_dialogs->sawMessage("uit de Ladies League wilt verwijderen"), qPrintable(m_dialogs->messages().join('|')));
            QVERIFY(m_dialogs->sawMessage("24-1000003 (ANNA, lid 05270001)"));
            QCOMPARE(w.flexklas().rows(), 2);
            // Selects the row anew, so the second attempt does not depend on the selection
            // surviving the refused question.
            v->selectRow(1);
            m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
            klik(&w, "Command5");
            // Only the header is left.
            QCOMPARE(w.flexklas().rows(), 1);
            QVERIFY(m_dialogs->sawMessage("Uit de Ladies League verwijderd (de duiven blijven in de wedvlucht):\n"
                                          "24-1000003 (ANNA, lid 05270001)"));
        }
        QCOMPARE(d.recordCount(), 3);
        // Positions on the pigeon's record again before reading, since d is the same shared store
        // that the window has been working on.
        d.moveLast();
        // Trimmed, so a name field holding only blanks counts as empty too.
        QCOMPARE(d.text(QStringLiteral("Ladies-L naam")).trimmed(), QString());
        QCOMPARE(d.number(QStringLiteral("Get(LL)")), 0.0);
        // The club's classification still ranks it.
        a.org = QStringLiteral("A01");
        Klassering club(a);
        QCOMPARE(club.flexklas().rows(), 4);
        QVERIFY(m_dialogs->unexpected.isEmpty());
    }
};

// Supplies main with a QApplication, which widgets need. The moc include below is required because
// a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestGuiKlassering)
#include "tst_gui_klassering.moc"
