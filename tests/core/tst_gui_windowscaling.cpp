#include "core/windows/qorwindow.h"
#include "core/windows/windowscaling.h"
#include "core/windows/knop.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QTest>

using namespace qor;

namespace {

// A window of 1000 x 500 pixels at its design size (15000 x 7500 twips).
struct TestWindow {
    QWidget window;
    QLabel *label, *fixedFont;
    QComboBox *combo;
    QFrame *hline, *vline;
    QGroupBox *group;
    QLineEdit *inGroup;
    QTableWidget *grid;
    LayoutScaler *scaler;

    TestWindow()
    {
        window.resize(1000, 500);
        QFont font = window.font();
        font.setPointSizeF(10);
        window.setFont(font);
        label = new QLabel(QStringLiteral("Naam"), &window);
        label->setGeometry(100, 50, 200, 20);
        fixedFont = new QLabel(QStringLiteral("Vast"), &window);
        fixedFont->setGeometry(300, 50, 100, 20);
        keepFontSize(fixedFont);
        combo = new QComboBox(&window);
        combo->setGeometry(100, 100, 200, 24);
        hline = new QFrame(&window);
        hline->setFrameShape(QFrame::HLine);
        hline->setGeometry(0, 200, 1000, 4);
        vline = new QFrame(&window);
        vline->setFrameShape(QFrame::VLine);
        vline->setGeometry(500, 0, 4, 500);
        group = new QGroupBox(QStringLiteral("Groep"), &window);
        group->setGeometry(600, 300, 300, 150);
        inGroup = new QLineEdit(group);
        inGroup->setGeometry(10, 20, 100, 20);
        grid = new QTableWidget(5, 3, &window);
        grid->setGeometry(50, 250, 400, 200);
        scaler = new LayoutScaler(&window, QSize(15000, 7500));
        scaler->posities_bewaren();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

class TestWindowScaling : public QObject {
    Q_OBJECT

private slots:
    void designSizesTable()
    {
        QCOMPARE(designSize(QStringLiteral("frmMain")), QSize(15240, 10035));
        QCOMPARE(designSize(QStringLiteral("poulen")), QSize(5580, 7584));
        QVERIFY(!designSize(QStringLiteral("coordinaten")));
        QVERIFY(!designSize(QStringLiteral("Kaart")));
    }

    void onlyTheWindowsOwnControls()
    {
        TestWindow t;
        // label, fixedFont, combo, two lines, group with its edit, grid: not
        // the grid's scroll bars and viewport, not the combo's parts.
        QCOMPARE(t.scaler->controlCount(), 8);
    }

    void doubleSizeDoublesGeometry()
    {
        TestWindow t;
        t.window.resize(2000, 1000);
        QTRY_COMPARE(t.label->geometry(), QRect(200, 100, 400, 40));
        QCOMPARE(t.label->font().pointSizeF(), 20.0);
        QCOMPARE(t.inGroup->geometry(), QRect(20, 40, 200, 40));
        QCOMPARE(t.inGroup->font().pointSizeF(), 20.0);
        QCOMPARE(t.group->geometry(), QRect(1200, 600, 600, 300));
        QCOMPARE(t.grid->geometry(), QRect(100, 500, 800, 400));
        // A combo box follows in width only.
        QCOMPARE(t.combo->geometry(), QRect(200, 200, 400, 24));
        // "ex_font" keeps its size, even where its window's font grows.
        QCOMPARE(t.fixedFont->geometry(), QRect(600, 100, 200, 40));
        QCOMPARE(t.fixedFont->font().pointSizeF(), 10.0);
        // Lines: length per axis, same thickness, same direction.
        QCOMPARE(t.hline->geometry(), QRect(0, 402, 2000, 4));
        QCOMPARE(t.vline->geometry(), QRect(1002, 0, 4, 1000));

        // Back to the design size: exactly the design again.
        t.window.resize(1000, 500);
        QTRY_COMPARE(t.label->geometry(), QRect(100, 50, 200, 20));
        QCOMPARE(t.label->font().pointSizeF(), 10.0);
        QCOMPARE(t.hline->geometry(), QRect(0, 200, 1000, 4));
    }

    // Fonts follow the smaller of the two factors: a window as wide as its
    // design or wider keeps the vertical factor; on a narrower screen (4:3,
    // 5:4) the width decides, so that a text still fits its control.
    void fontsFollowTheSmallerFactor_data()
    {
        QTest::addColumn<QSize>("maat");
        QTest::addColumn<qreal>("punten");
        QTest::newRow("wider only") << QSize(3000, 500) << 10.0;
        QTest::newRow("wider than high") << QSize(3000, 1000) << 20.0;
        QTest::newRow("higher than wide") << QSize(1500, 1000) << 15.0;
        QTest::newRow("higher only") << QSize(1000, 1500) << 10.0;
    }
    void fontsFollowTheSmallerFactor()
    {
        QFETCH(QSize, maat);
        QFETCH(qreal, punten);
        TestWindow t;
        t.window.resize(maat);
        QTRY_COMPARE(t.window.size(), maat);
        QTRY_COMPARE(t.label->font().pointSizeF(), punten);
        QCOMPARE(t.inGroup->font().pointSizeF(), punten);
        QCOMPARE(t.fixedFont->font().pointSizeF(), 10.0);
    }

    // Two controls that touch in the design touch at every size: both edges
    // are scaled, not each size rounded on its own (at 1.5 a control at 1
    // one pixel wide would end where its neighbour at 2 begins plus one).
    void touchingControlsNeverOverlap()
    {
        QWidget window;
        window.resize(100, 50);
        QLabel *links = new QLabel(&window), *rechts = new QLabel(&window);
        links->setGeometry(1, 1, 1, 1);
        rechts->setGeometry(2, 1, 1, 1);
        LayoutScaler scaler(&window, QSize(1500, 750));
        scaler.posities_bewaren();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const QSize maat : {QSize(150, 75), QSize(125, 62), QSize(133, 67)}) {
            window.resize(maat);
            QTRY_COMPARE(window.size(), maat);
            QCOMPARE(links->geometry().right() + 1, rechts->geometry().left());
            QCOMPARE(links->geometry().bottom(), rechts->geometry().bottom());
        }
    }

    void minimisedDoesNothing()
    {
        TestWindow t;
        t.window.setWindowState(Qt::WindowMinimized);
        t.window.resize(500, 250);
        QTRY_COMPARE(t.window.size(), QSize(500, 250));
        QCoreApplication::processEvents();
        QCOMPARE(t.label->geometry(), QRect(100, 50, 200, 20));
        QCOMPARE(t.label->font().pointSizeF(), 10.0);
        // Restoring scales to the restored size.
        t.window.setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(t.label->geometry(), QRect(50, 25, 100, 10));
        QCOMPARE(t.label->font().pointSizeF(), 5.0);
    }

    void controlsGoneAfterLoadAreSkipped()
    {
        TestWindow t;
        delete t.label;
        t.window.resize(2000, 1000);
        QTRY_COMPARE(t.combo->geometry(), QRect(200, 200, 400, 24));
    }

    // Enter in a text box presses only the button the window made its
    // default, also after the focus has been on another button and come back;
    // a button the user moved to takes Enter itself, also a button without
    // auto-default (the program's own buttons), and in the main-window base.
    void enterPressesOnlyTheWindowsOwnDefault_data()
    {
        QTest::addColumn<bool>("eigenDefault");
        QTest::addColumn<bool>("autoDefault");
        QTest::newRow("no default of its own") << false << true;
        QTest::newRow("its own default") << true << true;
        QTest::newRow("buttons without auto-default") << false << false;
        QTest::newRow("its own default, buttons without auto-default") << true << false;
    }

    void enterPressesOnlyTheWindowsOwnDefault()
    {
        QFETCH(bool, eigenDefault);
        QFETCH(bool, autoDefault);
        QorDialog dialog(QStringLiteral("geen ontwerp"));
        auto *edit = new QLineEdit(&dialog);
        auto *eerste = knop(&dialog, "Command1", QStringLiteral("Toevoegen"), QRect(0, 40, 100, 30));
        auto *tweede = knop(&dialog, "Command2", QStringLiteral("Klaar"), QRect(0, 80, 100, 30));
        for (QPushButton *b : {eerste, tweede})
            b->setAutoDefault(autoDefault);
        tweede->setDefault(eigenDefault);
        int toevoegen = 0, klaar = 0;
        connect(eerste, &QPushButton::clicked, &dialog, [&toevoegen] { ++toevoegen; });
        connect(tweede, &QPushButton::clicked, &dialog, [&klaar] { ++klaar; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(toevoegen, 0);
        QCOMPARE(klaar, eigenDefault ? 1 : 0);
        eerste->setFocus();
        QTest::keyClick(eerste, Qt::Key_Return);
        QCOMPARE(toevoegen, 1);
        QCOMPARE(klaar, eigenDefault ? 1 : 0);
        QTest::keyClick(eerste, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(toevoegen, 2);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(toevoegen, 2);
        QCOMPARE(klaar, eigenDefault ? 2 : 0);
        // The default button with the focus is pressed once, not twice.
        tweede->setFocus();
        QTest::keyClick(tweede, Qt::Key_Return);
        QCOMPARE(klaar, eigenDefault ? 3 : 1);
    }

    void enterPressesTheFocusedButtonOfAMainWindow()
    {
        class Venster : public QorWindow {
        public:
            QLineEdit *edit;
            QPushButton *knopje;
            Venster() : QorWindow(QStringLiteral("geen ontwerp"))
            {
                auto *client = new QWidget;
                edit = new QLineEdit(client);
                knopje = knop(client, "Command1", QStringLiteral("Start"), QRect(0, 40, 100, 30));
                setCentralWidget(client);
            }
        } venster;
        int start = 0;
        connect(venster.knopje, &QPushButton::clicked, &venster, [&start] { ++start; });
        venster.show();
        QVERIFY(QTest::qWaitForWindowActive(&venster));
        venster.edit->setFocus();
        QTest::keyClick(venster.edit, Qt::Key_Return);
        QCOMPARE(start, 0);
        venster.knopje->setFocus();
        QTest::keyClick(venster.knopje, Qt::Key_Return);
        QCOMPARE(start, 1);
    }

    // The window manager writes the title in a bolder font beside the
    // window's icon and buttons: a window narrower than that grows to it when
    // shown and when its title changes, a fixed-width one too; a wide window
    // keeps its width.
    void aWindowIsWideEnoughForItsTitle_data()
    {
        QTest::addColumn<bool>("vast");
        QTest::addColumn<QString>("titel");
        QTest::newRow("narrow") << false << QStringLiteral("TIPES pincode wijzigen");
        QTest::newRow("fixed width") << true << QStringLiteral("Transponderkaarten registreren");
    }
    void aWindowIsWideEnoughForItsTitle()
    {
        QFETCH(bool, vast);
        QFETCH(QString, titel);
        QorDialog dialog(QStringLiteral("geen ontwerp"));
        dialog.setWindowTitle(titel);
        if (vast)
            dialog.setFixedSize(200, 150);
        else
            dialog.resize(200, 150);
        QVERIFY(titelbalkBreedte(dialog) > 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.width(), titelbalkBreedte(dialog));
        QCOMPARE(dialog.height(), 150);
        dialog.setWindowTitle(titel + QStringLiteral(" en nog wat langer"));
        QTRY_COMPARE(dialog.width(), titelbalkBreedte(dialog));
        QorDialog breed(QStringLiteral("geen ontwerp"));
        breed.setWindowTitle(titel);
        breed.resize(900, 150);
        breed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&breed));
        QCOMPARE(breed.width(), 900);
    }

    void dialogBase()
    {
        QWidget main;
        main.setGeometry(100, 100, 1200, 900);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        setMainWindow(&main);

        class Password : public QorDialog {
        public:
            QLineEdit *edit;
            Password() : QorDialog(QStringLiteral("paswordfrm"))
            {
                edit = new QLineEdit(this);
                edit->setObjectName(QStringLiteral("Text1"));
                edit->setGeometry(20, 100, 200, 24);
                posities_bewaren();
            }
        } dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("paswordfrm"));
        QCOMPARE(dialog.size(), QSize(323, 210));  // 4848 x 3144 twips
        QVERIFY(dialog.scaler());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY((dialog.frameGeometry().center() - main.frameGeometry().center()).manhattanLength() <= 4);
        dialog.resize(646, 420);
        QTRY_COMPARE(dialog.edit->geometry(), QRect(40, 200, 400, 24 * 2));
        setMainWindow(nullptr);
    }

    // A window taken down while a cell is in edit (the program ending with
    // it open): what the cell's editor holds is dropped, never handed to the
    // window's after-edit step, whose window is already gone.
    void aWindowTakenDownWithACellInEdit()
    {
        Grid g;
        g.setCols(2);
        g.setRows(2);
        g.setFixedRows(1);
        g.setEditable(true);
        class Venster : public QorDialog {
        public:
            GridView *view;
            int stappen = 0;
            explicit Venster(Grid *grid) : QorDialog(QStringLiteral("venster"))
            {
                view = new GridView(this);
                view->setGrid(grid);
                (new QVBoxLayout(this))->addWidget(view);
                connect(view, &GridView::cellEdited, this, &Venster::stap);
            }
            void stap(int, int) { ++stappen; }
        };
        auto *w = new Venster(&g);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->view->setFocus();
        w->view->setCurrentIndex(w->view->indexOf(1, 1));
        QTest::keyClick(w->view, '5');
        QVERIFY(w->view->bezigMetBewerken());
        delete w;
        QCOMPARE(g.textMatrix(1, 1), QString());
    }

    void mainWindowBaseScalesItsClientArea()
    {
        class Main : public QorWindow {
        public:
            QLabel *label;
            Main() : QorWindow(QStringLiteral("frmMain"))
            {
                menuBar()->addMenu(QStringLiteral("Bestand"));
                auto *client = new QWidget;
                setCentralWidget(client);
                label = new QLabel(QStringLiteral("Organisatie"), client);
                label->setGeometry(10, 10, 300, 30);
                posities_bewaren();
            }
        } window;
        // The client area, not the whole window, has the design size.
        QCOMPARE(window.centralWidget()->size(), QSize(1016, 669));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.label->geometry(), QRect(10, 10, 300, 30));
        window.resize(window.width() + 1016, window.height() + 669);
        QTRY_COMPARE(window.label->geometry(), QRect(20, 20, 600, 60));

        QorDialog unlisted(QStringLiteral("coordinaten"));
        QVERIFY(!unlisted.scaler());
    }

    void layoutManagedWidgetsAreLeftToTheLayout()
    {
        QWidget window;
        window.resize(1000, 500);
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new QLineEdit(&window);
        layout->addWidget(edit);
        // A row of buttons in a layout nested in the window's layout: saved
        // before the layout placed them, they would all end up in one spot.
        auto *row = new QHBoxLayout;
        QList<QPushButton *> buttons;
        for (int i = 0; i < 3; ++i) {
            buttons << new QPushButton(QStringLiteral("Knop %1").arg(i), &window);
            row->addWidget(buttons.last());
        }
        layout->addLayout(row);
        LayoutScaler scaler(&window, QSize(15000, 7500));
        scaler.posities_bewaren();
        QCOMPARE(scaler.controlCount(), 0);
        window.show();
        window.resize(1200, 600);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(buttons[0]->geometry().right() < buttons[1]->geometry().left());
        QVERIFY(buttons[1]->geometry().right() < buttons[2]->geometry().left());
    }
};

QTEST_MAIN(TestWindowScaling)
#include "tst_gui_windowscaling.moc"
