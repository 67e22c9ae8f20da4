// The special prize window: "Annuleren / stoppen" discards what was typed,
// "Instellingen opslaan" saves the three tables and the zone border and asks
// for a restart; Escape and the close box ask before typed work is dropped;
// a refused club number changes nothing.

#include "berichtensupport.h"
#include "coresupport.h"
#include "support_racesetup.h"
#include "support_racestores.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/shared.h"
#include "platform/faults.h"
#include "platform/windows/dialogs.h"
#include "race_setup/special.h"
#include "race_setup/windows/special.h"

#include <QApplication>
#include "platform/values.h"
#include "platform/windows/gridview.h"
#include "results/storeio.h"


#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;

namespace {

// Types `tekst` into a cell as the user does: go to it, F2, type, Enter.
void typ(GridView *view, int row, int col, const QString &tekst)
{
    const QModelIndex cel = view->indexOf(row, col);
    // Lets waiting events run first, so that an editor opened by the previous Enter already has
    // the focus when it is asked for.
    QTest::qWait(0);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // Enter may already have opened the next cell; another open edit is left.
    if (editor && view->isAncestorOf(editor) && view->currentIndex() != cel) {
        // Escape drops the edit in the other cell without storing it; clearing the pointer sends
        // the code into the branch below, which opens the wanted cell.
        QTest::keyClick(editor, Qt::Key_Escape);
        editor = nullptr;
    }
    if (!editor || !view->isAncestorOf(editor)) {
        view->setFocus();
        view->setCurrentIndex(cel);
        QTest::keyClick(view, Qt::Key_F2);
        QTest::qWait(0);
        editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    }
    // The test macros leave with a plain return, so this helper must return void, and a failure
    // here ends only the helper: the test is marked failed but its caller goes on.
    QVERIFY(editor && view->isAncestorOf(editor));
    // What is typed has to replace the old content, not be added to it.
    editor->selectAll();
    QTest::keyClicks(editor, tekst);
    QTest::keyClick(editor, Qt::Key_Return);
    // A money cell keeps the amount it counts ("25" is 25.00).
    const QString verwacht = view->grid()->colDataType(col) == ColType::Money
        ? values::euroTekst(values::centen(tekst))
        : tekst;
    // Waits, because the commit may reach the grid only after further events.
    QTRY_COMPARE(view->grid()->textMatrix(row, col), verwacht);
}

} // namespace

// Works the special prize window by its buttons and keys, and judges it by what is left behind:
// the three table files, the zone border in the settings file and the restart flag. Every test
// starts in a fresh folder with the border at 80 and no table files, so a changed border or a file
// that exists means something was written. Most message boxes are scripted; the closing test
// removes the script to meet the real ones. Two tests go further and follow saved prizes into the
// results run, and the programme's selected race into the division.
class TestGuiSpecial : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        // A known border on disk: the tests type 95, so 80 afterwards means nothing was saved and
        // 95 that it was.
        QVERIFY(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Zonegrens"), QStringLiteral("80")));
    }
    void cleanup()
    {
        // The service is taken away before the state and the folder are reset, so no scripted
        // answers reach the next test.
        setDialogService(nullptr);
        resetShared();
        m_folder.reset();
    }

    void cancelDiscards()
    {
        Special w;
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("Text6"))->text(), QStringLiteral("80"));
        w.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        w.prijzen().setTextMatrix(1, 0, QStringLiteral("3"));
        w.findChild<QLineEdit *>(QStringLiteral("Text6"))->setText(QStringLiteral("95"));
        // Set beforehand on purpose: Cancel has to bring the flag back to 0, and that would not
        // show if it were 0 already.
        globals().herstartnodig = -1;
        w.findChild<QPushButton *>(QStringLiteral("Command11"))->click();
        // The fresh folder has no prize file, so its mere presence would prove that Cancel wrote
        // something.
        QVERIFY(!QFile::exists(special::prijzenbestand()));
        QCOMPARE(leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Zonegrens")), QStringLiteral("80"));
        QCOMPARE(globals().herstartnodig, 0);
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // By keyboard with the real boxes: Escape or the close box on a window
    // nobody changed closes at once; with a price or the zone border typed it
    // asks, "Nee" the default (Enter keeps the window and what was typed),
    // and "Ja" closes writing nothing.
    void closingAsksBeforeTypedWorkIsDropped_data()
    {
        // True closes the window with its close box, false with Escape.
        QTest::addColumn<bool>("sluitkruis");
        QTest::addColumn<bool>("grens");   // the zone border typed, else a price
        QTest::newRow("Escape, prijs") << false << false;
        QTest::newRow("sluitkruis, prijs") << true << false;
        QTest::newRow("sluitkruis, zonegrens") << true << true;
    }
    void closingAsksBeforeTypedWorkIsDropped()
    {
        QFETCH(bool, sluitkruis);
        QFETCH(bool, grens);
        // Without a scripted service the program shows its real boxes, so the default button and
        // the keys are tested as well.
        setDialogService(nullptr);
        {
            // Notes the text of boxes that appear. The list must stay empty, as an untouched
            // window may not ask. The block ends the typist and this window before the second part
            // starts its own.
            qortest::Berichtentypist typist;
            Special w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // Escape is sent from within the grid, where a user's focus would be, so the key has
            // to get from there to the window.
            w.findChild<GridView *>(QStringLiteral("VsQXprijs"))->setFocus();
            if (sluitkruis)
                w.close();
            else
                qortest::escape();
            QVERIFY(!w.isVisible());
            QCOMPARE(typist.teksten, QStringList());
        }
        Special w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *view = w.findChild<GridView *>(QStringLiteral("VsQXprijs"));
        auto *text6 = w.findChild<QLineEdit *>(QStringLiteral("Text6"));
        if (grens) {
            text6->setFocus();
            text6->selectAll();
            qortest::typen(QStringLiteral("95"));
        } else {
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
            typ(view, 1, 0, QStringLiteral("3"));
            // The Enter in typ may have opened the next cell. With the focus back on the grid
            // itself, the Escape that follows is meant for the window and not for a cell editor.
            view->setFocus();
        }
        // Handed to the helpers as the check that the typed value is still there, in the border
        // field or in the price table, whichever this row of data filled.
        const auto getypt = [&] {
            if (grens)
                QCOMPARE(text6->text(), QStringLiteral("95"));
            else
                QCOMPARE(w.prijzen().textMatrix(1, 0), QStringLiteral("3"));
        };
        if (sluitkruis)
            qortest::sluitkruisVraagtEerst(w, getypt);
        else
            qortest::escapeVraagtEerst(w, getypt);
        // Also after "Ja" none of the three tables may exist, and the border must still be the 80
        // that init wrote.
        for (const QString &f : {special::prijzenbestand(), special::ringenbestand(), special::gratisbestand()})
            QVERIFY2(!QFile::exists(f), qPrintable(f));
        QCOMPARE(leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Zonegrens")), QStringLiteral("80"));
    }

    void saveKeepsTablesAndBorder()
    {
        {
            // The window is gone at the end of this block, so the second window can only get its
            // values from what was saved.
            Special w;
            w.findChild<QPushButton *>(QStringLiteral("Command3"))->click();
            w.ringen().setTextMatrix(1, 0, QStringLiteral("2023"));
            w.findChild<QLineEdit *>(QStringLiteral("Text6"))->setText(QStringLiteral("95"));
            w.findChild<QPushButton *>(QStringLiteral("Command10"))->click();
        }
        QCOMPARE(globals().herstartnodig, -1);
        QCOMPARE(leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Zonegrens")), QStringLiteral("95"));
        Special opnieuw;
        QCOMPARE(opnieuw.ringen().textMatrix(1, 0), QStringLiteral("2023"));
        // The headings in row 0 have to survive the saving and reading too, not just the typed
        // cells.
        QCOMPARE(opnieuw.ringen().textMatrix(0, 1), QStringLiteral("start serie"));
        opnieuw.findChild<QPushButton *>(QStringLiteral("Command11"))->click();
    }

    // Settings that could not be written stay in the window: no restart is
    // asked for what the program would not read back.
    void failedSaveStaysWithoutRestart()
    {
        // Starts at 0, so that the failed save shows it leaves the flag alone and the later, good
        // save shows it sets it.
        globals().herstartnodig = 0;
        Special w;
        w.show();
        w.findChild<QLineEdit *>(QStringLiteral("Text6"))->setText(QStringLiteral("95"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        {
            // Writing to files fails only while this object lives. The first press falls inside
            // the block and the second one after it.
            faults::FailingWrites vol(faults::Writer::File);
            w.findChild<QPushButton *>(QStringLiteral("Command10"))->click();
        }
        QCOMPARE(m_dialogs->messages(),
                 QStringList{QStringLiteral("De instellingen konden niet (allemaal) worden opgeslagen.")});
        QVERIFY(w.isVisible());
        QCOMPARE(globals().herstartnodig, 0);
        // The same window is used and nothing is typed again: the 95 that ends up in the settings
        // must be the one kept from the failed attempt.
        w.findChild<QPushButton *>(QStringLiteral("Command10"))->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(globals().herstartnodig, -1);
        QCOMPARE(leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Zonegrens")), QStringLiteral("95"));
    }

    // A gold-ring series typed into the window is paid by the results run:
    // the window and the run read the ring year the same way.
    void goldRingSeriesIsPaid()
    {
        {
            // Saves and closes within the block; the run below has to take its settings from the
            // files.
            Special w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
            auto *prijzen = w.findChild<GridView *>(QStringLiteral("VsQXprijs"));
            // First price row: 1 in the first column and 25 in the second. The 25 means 25.00,
            // which comes back as 2500 cents in the result.
            typ(prijzen, 1, 0, QStringLiteral("1"));
            typ(prijzen, 1, 1, QStringLiteral("25"));
            w.findChild<QPushButton *>(QStringLiteral("Command3"))->click();
            auto *ringen = w.findChild<GridView *>(QStringLiteral("VsQxring"));
            // The ring row: year 2026, series from 1200 up to 1300.
            typ(ringen, 1, 0, QStringLiteral("2026"));
            typ(ringen, 1, 1, QStringLiteral("1200"));
            typ(ringen, 1, 2, QStringLiteral("1300"));
            w.findChild<QPushButton *>(QStringLiteral("Command10"))->click();
        }
        using namespace qor::uitslag;
        Keuzes k;
        k.organisatie = QStringLiteral("ABCD");
        k.poolsysteem.prijzen1op = 1;
        k.poolsysteem.soortpoule[2] = qint16(poolsysteem::GoudenRingen);
        // Has to come after the window's save, since it reads the stored tables into the choices
        // that the three calculation steps use.
        goudenRingenLezen(k);
        Wedvluchtinvoer in;
        Poulestaat b;
        b.lid = QStringLiteral("20340001");
        b.orglid = k.org3() + b.lid;
        b.orglok = b.orgver = k.org3() + b.lid.left(4);
        // Both numbers are 2 because two birds follow in the loop.
        b.inleg = b.telling[1] = 2;
        in.poulestaten.append(b);
        in.leden.insert(b.lid, Lid{QString(), QStringLiteral("Jansen"), {}, {}, {}});
        // The faster bird (21.0) has ring 1100, outside the series, and the slower one (20.0) has
        // 1250, inside it. Had the order of arrival decided, the money would go to the wrong bird.
        for (const auto &[ring, snelheid] : {std::pair{"1100", 21.0}, std::pair{"1250", 20.0}}) {
            Duif d;
            d.lid = b.lid;
            d.sleutel = QString::fromLatin1(ring);
            d.get1 = int(in.duiven.size()) + 1;
            // Two digits here against 2026 in the window: the series is paid only if both are
            // taken as the same year.
            d.jaar = QStringLiteral("26");
            d.aluring = QString::fromLatin1(ring);
            d.snelheid = snelheid;
            in.duiven.append(d);
        }
        const Samenstelling s = vluchtsamenstellen(in, k);
        const Resultaat u = uitslagberekenen(s, k, aantalPrijzen(s, k));
        QCOMPARE(u.prijsduiven.size(), 2);
        // The birds stand in order of speed, so the first is ring 1100 and gets nothing; ring 1250
        // gets the full 25.00.
        QCOMPARE(u.prijsduiven.at(0).bedrag, qint64(0));
        QCOMPARE(u.prijsduiven.at(1).bedrag, qint64(2500));
    }

    void refusedClubNumber()
    {
        QVERIFY(qortest::maakLidStore(m_folder->path()));
        Special w;
        // Five characters where exactly four are asked for.
        w.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("12345"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        w.findChild<QPushButton *>(QStringLiteral("Command7"))->click();
        QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Invoer NPO-vernr. moet 4 karakters lang zijn")});
        w.findChild<QPushButton *>(QStringLiteral("Command11"))->click();
    }

    // The race selected in the main window's programme is the chosen race of
    // the north/south division, before any race command ran.
    void northSouthOfTheRaceSelectedInTheProgramme()
    {
        QVERIFY(qortest::maakLidStore(m_folder->path()));
        // The division works with distances from the release site to the members, so there must be
        // a member with coordinates.
        qortest::voegLidToe(QStringLiteral("22010001"), QStringLiteral("+510000.00"), QStringLiteral("+050000.00"),
                            QStringLiteral("JANSEN"));
        // A second race that is not selected. If the window simply took the first row, the
        // question below would name QUIEVRAIN.
        qortest::programmaRij(QDate(2027, 4, 10), QStringLiteral("V01"), QStringLiteral("QUIEVRAIN"),
                              QStringLiteral("+502400.00"), QStringLiteral("+034000.00"), QStringLiteral("0601"));
        const int v02 = qortest::programmaRij(QDate(2027, 4, 17), QStringLiteral("V02"), QStringLiteral("V02-NOYON"),
                                              QStringLiteral("+493449.00"), QStringLiteral("+025959.00"),
                                              QStringLiteral("0123"));
        // No race command has noted a row yet, so the race can come only from the selection made
        // on the next line.
        globals().programmarij = 0;
        shared().flexprog.setCurrent(v02, 0);   // the click on V02 in the main window

        Special w;
        w.show();
        // One answer for the question whether to calculate, one for the notice that it is
        // finished.
        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command9")), Qt::LeftButton);
        const QStringList m = m_dialogs->messages();
        QCOMPARE(m.size(), 2);
        QVERIFY2(m.first().startsWith(QStringLiteral("Weet u zeker dat u de afstanden van losplaats: V02-NOYON")),
                 qPrintable(m.first()));
        QVERIFY(m.last().startsWith(QStringLiteral("Zone indeling berekenen is klaar!")));
        w.findChild<QPushButton *>(QStringLiteral("Command11"))->click();
    }

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
};

QTEST_MAIN(TestGuiSpecial)
#include "tst_gui_special.moc"
