#include "platform/grid.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"

#include "berichtensupport.h"
#include "testsupport.h"

#include "platform/windows/dialogs.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QIntValidator>
#include <QSpinBox>
#include <QDateEdit>

using namespace qor;

namespace {

// The race programme's shape: header row, a choice column and a check-box column.
void programme(Grid &g)
{
    g.setCols(4);
    g.setRows(4);
    const QStringList heads{"Vluchtnr", "Datum", "Soort uitslag", "Naar EC-klok"};
    for (int c = 0; c < 4; ++c)
        g.setTextMatrix(0, c, heads.at(c));
    g.setColComboList(2, "|#1;Standaard|#2;Splits zones|#3;Splits jarige|#4;Splits jonge|#5;Splits late");
    g.setColDataType(3, ColType::Boolean);
    g.setColEditMask(1, "00/00/0000");
    g.setColWidth(0, 1440);
    for (int r = 1; r < 4; ++r) {
        g.setTextMatrix(r, 0, QString::number(r));
        g.setTextMatrix(r, 2, "1");
    }
    g.setEditable(true);
}

// A window as the race-day windows are: a typed table whose after-edit step
// refuses a fee mark other than 0 or 1 with a real message box (the cell
// back to 0, back into edit, as the pool sheet does), a second table that the
// window's own Enter on the first table moves the focus to (as the pool
// sheet's Enter goes to the pigeons), and a field to click.
class Tabelvenster : public QWidget {
public:
    Grid g;
    GridView *view = new GridView(this);
    GridView *ander = new GridView(this);
    QLineEdit *elders = new QLineEdit(this);
    Grid andereGrid;
    int enters = 0;                 // the window's Enter on the table
    bool enterBijEditor = false;    // ... while a cell editor was still open
    QStringList bewerkt;            // after-edit steps run: "row,col=text"

    Tabelvenster()
    {
        g.setCols(4);
        g.setRows(3);
        g.setFixedRows(1);
        g.setFixedCols(1);
        for (int c = 0; c < 4; ++c)
            g.setTextMatrix(0, c, QStringLiteral("Kolom %1").arg(c));
        g.setEditable(true);
        andereGrid.setCols(2);
        andereGrid.setRows(2);
        andereGrid.setEditable(true);
        view->setGrid(&g);
        ander->setGrid(&andereGrid);
        auto *l = new QVBoxLayout(this);
        l->addWidget(view);
        l->addWidget(ander);
        l->addWidget(elders);
        connect(view, &GridView::cellEdited, this, [this](int r, int c) {
            bewerkt << QStringLiteral("%1,%2=%3").arg(r).arg(c).arg(g.textMatrix(r, c));
            const QString t = g.textMatrix(r, c);
            if (t == QLatin1String("0") || t == QLatin1String("1"))
                return;
            g.setTextMatrix(r, c, QStringLiteral("0"));
            dialogs().message(this, QStringLiteral("In deze kolom alleen 1 of 0 invullen."), QString(), MsgIcon::Critical);
            view->terugInBewerking(r, c);
        });
        view->installEventFilter(this);
    }

    QLineEdit *editor() const
    {
        auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return e && view->isAncestorOf(e) ? e : nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (watched == view && event->type() == QEvent::KeyPress
            && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            ++enters;
            enterBijEditor = enterBijEditor || view->bezigMetBewerken();
            ander->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
};

} // namespace

class TestGridView : public QObject {
    Q_OBJECT
private slots:
    void designWidthsFitTheirTexts_data()
    {
        // Widths as the windows give them, with the widest text they hold.
        QTest::addColumn<int>("twips");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        QTest::newRow("member number") << 1000 << "24660001" << 0;
        QTest::newRow("ring number") << 1200 << "NL-24-1234567" << 0;
        QTest::newRow("heading") << 900 << "Lid-nr" << 0;
        QTest::newRow("grown font") << 1000 << "24660001" << 16;
    }
    void designWidthsFitTheirTexts()
    {
        QFETCH(int, twips);
        QFETCH(QString, text);
        QFETCH(int, points);
        Grid g;
        g.setCols(1);
        g.setRows(2);
        g.setTextMatrix(0, 0, "Kop");
        g.setTextMatrix(1, 0, text);
        g.setColWidth(0, twips);
        GridView view;
        view.setGrid(&g);
        view.show();
        if (points > 0) {
            // A window that grows its grid's font: the columns follow.
            QFont f = view.font();
            f.setPointSize(points);
            view.setFont(f);
        }
        const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
        QVERIFY2(view.columnWidth(0) >= view.fontMetrics().horizontalAdvance(text) + margins,
                 qPrintable(QStringLiteral("%1 px for %2").arg(view.columnWidth(0)).arg(text)));
        // A width the user gives is kept in design twips.
        view.setColumnWidth(0, 150);
        view.autoSizeCol(0);
        QVERIFY(qAbs(view.twipsToPixels(g.colWidth(0)) - view.columnWidth(0)) <= 1);
    }

    // The heading of the current column is drawn bold; a column as narrow as
    // its heading's regular width cut its first letters ("Jitslag").
    void currentColumnsBoldHeadingFits()
    {
        Grid g;
        g.setCols(2);
        g.setRows(2);
        g.setTextMatrix(0, 0, "Uitslag");
        g.setTextMatrix(0, 1, "Omschrijving");
        g.setColWidth(0, 60);
        g.setColWidth(1, 60);
        GridView view;
        view.setGrid(&g);
        view.resize(600, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QHeaderView *kop = view.horizontalHeader();
        QFont vet = kop->font();
        vet.setBold(true);
        const int marge = 2 * view.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kop);
        for (int c = 0; c < 2; ++c) {
            view.setCurrentIndex(view.model()->index(0, c));
            const QString tekst = g.textMatrix(0, c);
            const int nodig = QFontMetrics(vet).horizontalAdvance(tekst) + marge;
            QVERIFY2(view.columnWidth(c) >= nodig,
                     qPrintable(QStringLiteral("%1: %2 px for %3").arg(tekst).arg(view.columnWidth(c)).arg(nodig)));
        }
    }

    // A column is as wide as the longest value its field holds, though its
    // design width is smaller and its cells are still empty: a date typed
    // later showed as "19/12/20...", a ring number as "12345...". Columns
    // giving up room to a narrow view keep that width too.
    void aColumnHoldsTheLongestValueOfItsField()
    {
        Grid g;
        g.setCols(5);
        g.setRows(3);
        g.setFixedRows(1);
        const char *koppen[] = {"D", "T", "R", "Naam", "W"};
        for (int c = 0; c < 5; ++c) {
            g.setTextMatrix(0, c, koppen[c]);
            g.setColWidth(c, 200);
        }
        g.setColEditMask(0, "00/00/0000");
        g.setColDataType(1, ColType::Date);
        g.setColEditMask(2, ">LL\\-0000000");
        g.setColWidth(3, 6000);
        // A choice column shows the text of the code it holds.
        g.setColComboList(4, "#0;Standaard puntentelling|#1;Punten");
        g.setTextMatrix(1, 4, "0");
        GridView view;
        view.setGrid(&g);
        const struct {
            int col;
            QString waarde;
        } gevallen[] = {{0, "28/08/2024"}, {1, "28/08/2024"}, {2, "NL-2024567"}, {4, "Standaard puntentelling"}};
        const int marge = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
        for (const int breedte : {900, 200}) {
            view.resize(breedte, 200);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QApplication::processEvents();
            for (const auto &geval : gevallen) {
                const int nodig = view.fontMetrics().horizontalAdvance(geval.waarde) + marge;
                QVERIFY2(view.columnWidth(geval.col) >= nodig,
                         qPrintable(QStringLiteral("view %1 px, column %2: %3 px for %4")
                                        .arg(breedte).arg(geval.col).arg(view.columnWidth(geval.col)).arg(nodig)));
            }
        }
        // The name column, bounded by nothing, gives up its room.
        QVERIFY(view.columnWidth(3) < view.twipsToPixels(6000));
        QCOMPARE(longestMaskValue(">LL\\-0000000"), QStringLiteral("MM-0000000"));
    }

    // A column that gave up room keeps what its cells need as the view draws
    // them, in whatever font the table has: a text with a blank wrapped
    // ("BAKKER" over "J") and one without was cut ("03012345..."), because the
    // width was measured in whole pixels while the text is laid out in parts
    // of a pixel. What the view itself says a cell needs is the measure.
    void aShrunkColumnShowsItsTextsWholeInAnyFont()
    {
        const QStringList teksten{"BAKKER J", "DORPSSTRAAT 1", "0301234567", "19/12/2026", "UTRECHT"};
        Grid g;
        g.setCols(int(teksten.size()));
        g.setRows(2);
        g.setFixedRows(1);
        for (int c = 0; c < g.cols(); ++c) {
            g.setTextMatrix(0, c, "K");
            g.setTextMatrix(1, c, teksten[c]);
            g.setColWidth(c, 4000);
        }
        GridView view;
        view.setGrid(&g);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (const double punten : {7.5, 8.0, 9.0, 9.5, 10.5, 11.0, 12.5, 13.0, 14.0, 16.5}) {
            QFont f = view.font();
            f.setPointSizeF(punten);
            view.setFont(f);
            QApplication::processEvents();
            for (int c = 0; c < g.cols(); ++c) {
                const QAbstractItemView &basis = view;
                const int nodig = basis.sizeHintForColumn(c);
                QVERIFY2(view.columnWidth(c) >= nodig,
                         qPrintable(QStringLiteral("%1 pt, \"%2\": %3 px for %4")
                                        .arg(punten).arg(teksten[c]).arg(view.columnWidth(c)).arg(nodig)));
            }
        }
    }

    // Columns wider together than the view give up the room their texts
    // leave, so that the last one (an amount) is in view and no text is cut;
    // a wide enough view gives them their design widths back.
    void columnsShareANarrowView()
    {
        Grid g;
        g.setCols(4);
        g.setRows(3);
        g.setFixedRows(1);
        const char *koppen[] = {"Naam", "Plaats", "Inleg", "Bedrag"};
        for (int c = 0; c < 4; ++c) {
            g.setTextMatrix(0, c, koppen[c]);
            g.setColWidth(c, 2400);
        }
        g.setTextMatrix(1, 0, "De Zwaluw Nispen");
        g.setTextMatrix(1, 3, "1.234,50");
        g.setTextMatrix(2, 1, "Nispen");
        GridView view;
        view.setGrid(&g);
        view.resize(460, 150);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const auto totaal = [&view] {
            int t = 0;
            for (int c = 0; c < 4; ++c)
                t += view.columnWidth(c);
            return t;
        };
        const int zicht = view.viewport()->width();
        const int marge = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
        const QFontMetrics fm(view.font());
        // Each column keeps room for its texts; the room they leave is given up.
        QVERIFY(view.columnWidth(0) >= fm.horizontalAdvance(QStringLiteral("De Zwaluw Nispen")) + marge);
        QVERIFY(4 * view.twipsToPixels(2400) > zicht);
        QVERIFY2(totaal() <= zicht, qPrintable(QStringLiteral("%1 px for %2").arg(zicht).arg(totaal())));
        QVERIFY(view.columnWidth(3) >= fm.horizontalAdvance(QStringLiteral("1.234,50")) + marge);
        QVERIFY(view.columnWidth(1) >= fm.horizontalAdvance(QStringLiteral("Nispen")) + marge);
        // A longer amount typed later takes its room back.
        g.setTextMatrix(2, 3, "123.456.789,00");
        QTRY_VERIFY(view.columnWidth(3) >= fm.horizontalAdvance(QStringLiteral("123.456.789,00")) + marge);
        // Room enough: the design widths.
        view.resize(4 * view.twipsToPixels(2400) + 100, 150);
        QTRY_COMPARE(view.columnWidth(2), view.twipsToPixels(2400));
        // The design in the grid is untouched.
        QCOMPARE(g.colWidth(2), 2400);
        // An open editor moves with its cell as the columns are shared out
        // anew, at once: a key typed meanwhile goes into the box the user
        // sees over the cell he types in.
        g.setEditable(true);
        const QModelIndex bedrag = view.indexOf(2, 3);
        view.setCurrentIndex(bedrag);
        view.edit(bedrag);
        QWidget *editor = view.indexWidget(bedrag);
        QVERIFY(editor);
        view.resize(460, 150);
        QVERIFY(view.columnWidth(2) < view.twipsToPixels(2400));
        QVERIFY2(view.visualRect(bedrag).contains(editor->geometry().center()),
                 qPrintable(QStringLiteral("editor at x %1, cell at x %2")
                                .arg(editor->geometry().x()).arg(view.visualRect(bedrag).x())));
    }

    void showsTheGrid()
    {
        Grid g;
        programme(g);
        g.setColHidden(1, true);
        g.setRowHidden(2, true);
        GridView view;
        view.setGrid(&g);
        view.resize(600, 300);
        view.show();
        QAbstractItemModel *m = view.model();
        QCOMPARE(m->rowCount(), 3);                           // header row is the header
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Soort uitslag"));
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("Standaard"));
        QCOMPARE(m->index(0, 2).data(Qt::EditRole).toString(), QStringLiteral("1"));
        QVERIFY(view.isColumnHidden(1));
        QVERIFY(view.isRowHidden(1));                         // grid row 2
        // 1440 twips = one inch of the design font, wider for a wider font.
        QCOMPARE(view.columnWidth(0), qRound(view.logicalDpiX() * view.fontScaleX()));
        QCOMPARE(m->index(0, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        // The view follows later changes of the grid.
        g.setTextMatrix(3, 2, "5");
        QCOMPARE(m->index(2, 2).data().toString(), QStringLiteral("Splits late"));
        g.setColHidden(1, false);
        QVERIFY(!view.isColumnHidden(1));
        g.addItem("4");
        QCOMPARE(m->rowCount(), 4);
        g.setTextMatrix(0, 3, "Naar EC-klok (1)");
        QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Naar EC-klok (1)"));

        // A grid that goes away (a restart builds new shared objects) leaves an empty view.
        auto *gone = new Grid;
        programme(*gone);
        GridView other;
        other.setGrid(gone);
        other.show();
        delete gone;
        QCOMPARE(other.model()->rowCount(), 0);
    }

    void editsWriteBack()
    {
        Grid g;
        programme(g);
        g.setFixedCols(1);
        GridView view;
        view.setGrid(&g);
        QSignalSpy edited(&view, &GridView::cellEdited);
        QAbstractItemModel *m = view.model();

        QVERIFY(m->setData(m->index(1, 1), "12/05/2026"));
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("12/05/2026"));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toInt(), 2);
        QCOMPARE(edited.at(0).at(1).toInt(), 1);

        QVERIFY(m->setData(m->index(0, 3), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(int(g.cellChecked(1, 3)), 1);
        QVERIFY(m->setData(m->index(0, 3), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(int(g.cellChecked(1, 3)), 2);

        QVERIFY(!m->setData(m->index(0, 0), "9"));            // fixed column
        g.setEditable(false);
        QVERIFY(!m->setData(m->index(0, 1), "x"));
        QVERIFY(!m->setData(m->index(0, 3), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(g.textMatrix(1, 1), QString());
        QCOMPARE(edited.count(), 3);

        // Programmatic changes are not user edits.
        g.setTextMatrix(1, 1, "x");
        QCOMPARE(edited.count(), 3);
    }

    void comboEditorStoresTheCode()
    {
        Grid g;
        programme(g);
        GridView view;
        view.setGrid(&g);
        view.show();
        const QModelIndex cell = view.indexOf(2, 2);
        view.setCurrentIndex(cell);
        view.edit(cell);
        auto *combo = view.findChild<QComboBox *>("gridCombo");
        QVERIFY(combo);
        QCOMPARE(combo->count(), 5);
        QCOMPARE(combo->currentText(), QStringLiteral("Standaard"));
        QVERIFY(combo->isEditable());                         // the list begins with "|"
        combo->setCurrentIndex(combo->findText("Splits jonge"));
        view.itemDelegate()->setModelData(combo, view.model(), cell);
        QCOMPARE(g.textMatrix(2, 2), QStringLiteral("4"));
        QCOMPARE(g.displayText(2, 2), QStringLiteral("Splits jonge"));

        // Typing an entry's text also stores its code; other text stays as typed.
        combo->setEditText("Splits zones");
        view.itemDelegate()->setModelData(combo, view.model(), cell);
        QCOMPARE(g.textMatrix(2, 2), QStringLiteral("2"));
        combo->setEditText("eigen");
        view.itemDelegate()->setModelData(combo, view.model(), cell);
        QCOMPARE(g.textMatrix(2, 2), QStringLiteral("eigen"));
    }

    void editMasks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("qt");
        QTest::newRow("date") << "00/00/0000" << "99/99/9999";
        QTest::newRow("date-time") << "00/00/0000 00:00:00" << "99/99/9999 99:99:99";
        QTest::newRow("optional digits and letters") << "99L?" << "00Aa";
        QTest::newRow("literal that Qt reads as code") << "H\\0-N" << "\\H\\0-\\N";
        QTest::newRow("case") << ">&&" << ">XX";
    }
    void editMasks()
    {
        QFETCH(QString, mask);
        QFETCH(QString, qt);
        QCOMPARE(toQtInputMask(mask), qt);
    }

    void maskedEditor()
    {
        Grid g;
        programme(g);
        GridView view;
        view.setGrid(&g);
        view.show();
        const QModelIndex cell = view.indexOf(1, 1);
        view.setCurrentIndex(cell);
        view.edit(cell);
        auto *edit = view.findChild<QLineEdit *>("gridEdit");
        QVERIFY(edit);
        QCOMPARE(edit->inputMask(), QStringLiteral("99/99/9999"));
        QTest::keyClicks(edit, "05062026");
        view.itemDelegate()->setModelData(edit, view.model(), cell);
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("05/06/2026"));
        edit->clear();
        view.itemDelegate()->setModelData(edit, view.model(), cell);
        QCOMPARE(g.textMatrix(1, 1), QString());              // no separators left behind
    }

    void currentCellAndClicks()
    {
        Grid g;
        programme(g);
        GridView view;
        view.setGrid(&g);
        view.show();
        g.setCurrent(3, 2);
        QCOMPARE(view.currentIndex(), view.indexOf(3, 2));
        view.setCurrentIndex(view.indexOf(1, 0));
        QCOMPARE(g.row(), 1);
        QCOMPARE(g.col(), 0);
        g.setCurrent(0, 0);                                   // "no current row"
        QVERIFY(!view.currentIndex().isValid());

        QSignalSpy clicked(&view, &GridView::rowClicked);
        QSignalSpy doubled(&view, &GridView::rowDoubleClicked);
        const QRect r = view.visualRect(view.indexOf(2, 0));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, r.center());
        QVERIFY(clicked.count() >= 1);
        QCOMPARE(clicked.first().at(0).toInt(), 2);
        QCOMPARE(doubled.count(), 1);
        QCOMPARE(doubled.first().at(0).toInt(), 2);
    }

    // A refused value reached by Enter or Tab, its message answered by
    // Enter, Escape, its letter or a click: the key goes no further, the
    // window's own Enter does not run, and the cell is open again for a
    // right value once the box has gone. The right value and Enter then go
    // on as Enter on the cell does, once.
    void refusalEndsTheKey_data()
    {
        QTest::addColumn<int>("toets");
        QTest::addColumn<int>("antwoord");       // a key, or 0: a click on "OK"
        for (int toets : {int(Qt::Key_Return), int(Qt::Key_Tab)}) {
            const char *naam = toets == Qt::Key_Tab ? "Tab" : "Enter";
            QTest::addRow("%s, box answered by Enter", naam) << toets << int(Qt::Key_Return);
            QTest::addRow("%s, box answered by Escape", naam) << toets << int(Qt::Key_Escape);
            QTest::addRow("%s, box answered by O", naam) << toets << int(Qt::Key_O);
            QTest::addRow("%s, box answered by a click", naam) << toets << 0;
        }
    }
    void refusalEndsTheKey()
    {
        QFETCH(int, toets);
        QFETCH(int, antwoord);
        setDialogService(nullptr);
        qortest::Berichtentypist typist({antwoord ? qortest::Berichtentypist::toets(antwoord)
                                                  : qortest::Berichtentypist::klik(QStringLiteral("OK"))});
        Tabelvenster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.view->setFocus();
        w.g.setCurrent(1, 2);
        QTest::keyClick(w.view, Qt::Key_4);
        QTRY_VERIFY(w.editor());
        QTest::keyClick(w.editor(), Qt::Key(toets));
        QTRY_COMPARE(typist.teksten, QStringList{QStringLiteral("In deze kolom alleen 1 of 0 invullen.")});
        QTRY_VERIFY(w.editor());
        QCOMPARE(w.view->currentIndex(), w.view->indexOf(1, 2));
        QCOMPARE(w.editor()->text(), QStringLiteral("0"));
        QCOMPARE(w.enters, 0);
        QCOMPARE(typist.onverwacht, 0);

        w.editor()->selectAll();
        QTest::keyClicks(w.editor(), QStringLiteral("1"));
        QTest::keyClick(w.editor(), Qt::Key_Return);
        QTRY_VERIFY(w.ander->hasFocus());
        QCOMPARE(w.g.textMatrix(1, 2), QStringLiteral("1"));
        QCOMPARE(w.enters, 1);
        QVERIFY(!w.enterBijEditor);
        QCOMPARE(w.bewerkt, QStringList({"1,2=4", "1,2=1"}));
        QVERIFY(!w.view->bezigMetBewerken());
        setDialogService(nullptr);
    }

    // A click on another control closes the cell: a refusal shows its
    // message, the cell keeps what the refusal put there, and the focus stays
    // where the user clicked: no editor opens behind his back. A cell opened
    // and left as it was has nothing to store or check.
    // A refusal answered, and a click on another cell of the table before
    // the refused cell was opened again: the click holds. The cursor stays
    // on the cell clicked, no editor opens behind it on the refused cell,
    // and the next key goes into the cell clicked.
    void aClickAfterTheRefusalHolds()
    {
        setDialogService(nullptr);
        qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
        Tabelvenster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.view->setFocus();
        w.g.setCurrent(1, 2);
        QTest::keyClick(w.view, Qt::Key_4);
        QTRY_VERIFY(w.editor());
        QTest::keyClick(w.editor(), Qt::Key_Tab);
        QCOMPARE(typist.teksten.size(), 1);
        QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.view->visualRect(w.view->indexOf(2, 1)).center());
        QTest::qWait(50);
        QCOMPARE(w.view->currentIndex(), w.view->indexOf(2, 1));
        QVERIFY(!w.view->bezigMetBewerken());
        QTest::keyClick(w.view, Qt::Key_1);
        QTRY_VERIFY(w.editor());
        QTest::keyClick(w.editor(), Qt::Key_Return);
        QCOMPARE(w.g.textMatrix(2, 1), QStringLiteral("1"));
        QCOMPARE(w.g.textMatrix(1, 2), QStringLiteral("0"));
    }

    void refusalByAClickElsewhere()
    {
        setDialogService(nullptr);
        qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
        Tabelvenster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.view->setFocus();
        w.g.setTextMatrix(2, 3, QStringLiteral("1"));
        w.g.setCurrent(2, 3);
        QTest::keyClick(w.view, Qt::Key_F2);
        QTRY_VERIFY(w.editor());
        QTest::mouseClick(w.elders, Qt::LeftButton);
        QTRY_VERIFY(w.elders->hasFocus());
        QVERIFY(w.bewerkt.isEmpty());
        QCOMPARE(typist.teksten.size(), 0);
        w.view->setFocus();
        QTest::keyClick(w.view, Qt::Key_7);
        QTRY_VERIFY(w.editor());
        QTest::mouseClick(w.elders, Qt::LeftButton);
        QTRY_COMPARE(typist.teksten.size(), 1);
        QTRY_VERIFY(w.elders->hasFocus());
        QTest::qWait(20);
        QVERIFY(w.elders->hasFocus());
        QVERIFY(!w.view->bezigMetBewerken());
        QCOMPARE(w.g.textMatrix(2, 3), QStringLiteral("0"));
        QTest::keyClicks(w.elders, QStringLiteral("501"));
        QCOMPARE(w.elders->text(), QStringLiteral("501"));
        QCOMPARE(w.enters, 0);
    }

    // Enter goes on in an editable table, from a cell being typed and from a
    // cell as it stands, past the fixed column to the next row; a typing
    // table opens the cell it reaches. A read-only list leaves Enter to its
    // window (a dialog's default button).
    void enterGoesOn_data()
    {
        QTest::addColumn<bool>("typen");
        QTest::addColumn<bool>("bewerkbaar");
        QTest::newRow("table") << false << true;
        QTest::newRow("typing table") << true << true;
        QTest::newRow("read-only list") << false << false;
    }
    void enterGoesOn()
    {
        QFETCH(bool, typen);
        QFETCH(bool, bewerkbaar);
        Grid g;
        g.setCols(3);
        g.setRows(3);
        g.setFixedRows(1);
        g.setFixedCols(1);
        g.setEditable(bewerkbaar);
        QWidget w;
        auto *view = new GridView(&w);
        view->setGrid(&g);
        view->setVerderTypen(typen);
        auto *l = new QVBoxLayout(&w);
        l->addWidget(view);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        view->setFocus();
        g.setCurrent(1, 1);
        const auto editor = [view] {
            auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            return e && view->isAncestorOf(e) ? e : nullptr;
        };
        QTest::keyClick(view, Qt::Key_Return);
        if (!bewerkbaar) {
            QCOMPARE(view->currentIndex(), view->indexOf(1, 1));
            return;
        }
        QCOMPARE(view->currentIndex(), view->indexOf(1, 2));
        QVERIFY(!editor());
        QTest::keyClick(view, Qt::Key_2);
        QTRY_VERIFY(editor());
        QTest::keyClick(editor(), Qt::Key_4);
        QTest::keyClick(editor(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(g.textMatrix(1, 2), QStringLiteral("24"));
        QCOMPARE(view->currentIndex(), view->indexOf(2, 1));
        QCOMPARE(editor() != nullptr, typen);
    }

    // A cell that takes no input (a worked-out total, a tick) may be chosen
    // by a click, but a key typed on it opens neither it nor any other cell:
    // it is refused where the user looks, and the grid holds what it held.
    // Enter still goes on to the next cell that takes input.
    void keyOnACellWithoutInputIsRefused_data()
    {
        QTest::addColumn<int>("kolom");
        QTest::addColumn<char>("toets");
        QTest::newRow("total, digit") << 2 << '5';
        QTest::newRow("total, letter") << 2 << 'x';
        QTest::newRow("tick, digit") << 3 << '7';
    }
    void keyOnACellWithoutInputIsRefused()
    {
        QFETCH(int, kolom);
        QFETCH(char, toets);
        Grid g;
        g.setCols(5);
        g.setRows(3);
        g.setFixedRows(1);
        g.setEditable(true);
        for (int r = 1; r < 3; ++r)
            for (int c = 0; c < 5; ++c)
                g.setTextMatrix(r, c, QString::number(r * 10 + c));
        g.setColDataType(3, ColType::Boolean);
        QWidget w;
        auto *view = new GridView(&w);
        view->setGrid(&g);
        view->setGeenInvoer([](int, int c) { return c == 2; });
        auto *l = new QVBoxLayout(&w);
        l->addWidget(view);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const auto editor = [view] {
            auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            return e && view->isAncestorOf(e) ? e : nullptr;
        };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->indexOf(1, kolom)).center());
        QCOMPARE(view->currentIndex(), view->indexOf(1, kolom));
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        const QStringList voor{g.textMatrix(1, 1), g.textMatrix(1, 2), g.textMatrix(1, 3), g.textMatrix(1, 4)};
        QTest::keyClick(view, toets);
        QTest::qWait(20);
        QVERIFY(!editor());
        QVERIFY(!view->bezigMetBewerken());
        QCOMPARE(view->currentIndex(), view->indexOf(1, kolom));
        QCOMPARE((QStringList{g.textMatrix(1, 1), g.textMatrix(1, 2), g.textMatrix(1, 3), g.textMatrix(1, 4)}), voor);
        QTRY_COMPARE(QToolTip::text(), GridView::geenInvoerTekst());
        // The next cell that takes input is where Enter goes, and typing there works.
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->currentIndex(), view->indexOf(1, kolom + 1));
        if (kolom == 3) {
            QTest::keyClick(view, '8');
            QTRY_VERIFY(editor());
            QCOMPARE(editor()->text(), QStringLiteral("8"));
        }
    }

    // A key that a cell's edit mask or length, or a field's validator, keeps
    // out is said at the field; the key that does go in is not.
    void aKeyAFieldKeepsOutIsSaid_data()
    {
        QTest::addColumn<QString>("soort");
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<QString>("tekst");      // what the field then holds
        QTest::addColumn<QString>("melding");    // empty: nothing said
        const QString cijfers = QStringLiteral("Hier kunnen alleen cijfers worden ingevoerd.");
        const QString vol = QStringLiteral("Dit veld is vol: er kan niets meer bij.");
        QTest::newRow("mask of digits, a letter") << "masker" << "2A" << "2" << cijfers;
        QTest::newRow("mask of digits, full") << "masker" << "20267" << "2026" << vol;
        QTest::newRow("mask of digits, taken") << "masker" << "26" << "26" << QString();
        QTest::newRow("cell of three, full") << "lengte" << "abcd" << "abc" << vol;
        QTest::newRow("cell without bounds") << "vrij" << "abcd" << "abcd" << QString();
        QTest::newRow("field of whole numbers, a sign") << "validator" << "1;" << "1"
                                                       << cijfers;
        QTest::newRow("field of whole numbers, full") << "validator" << "1234567" << "123456"
                                                     << QStringLiteral("Het teken \"7\" kan hier niet worden ingevoerd.");
        QTest::newRow("spin box, a letter") << "spinbox" << "x" << "0" << cijfers;
        QTest::newRow("date box, a letter") << "datum" << "x" << "18-12-2026" << cijfers;
    }
    void aKeyAFieldKeepsOutIsSaid()
    {
        QFETCH(QString, soort);
        QFETCH(QString, getypt);
        QFETCH(QString, tekst);
        QFETCH(QString, melding);
        Grid g;
        g.setCols(2);
        g.setRows(2);
        g.setFixedRows(1);
        g.setEditable(true);
        g.setColEditMask(1, soort == "masker" ? "9999" : "");
        if (soort == "lengte")
            g.setColMaxLength(1, 3);
        QWidget w;
        auto *view = new GridView(&w);
        view->setGrid(&g);
        auto *veld = new QLineEdit(&w);
        veld->setValidator(new QIntValidator(0, 999999, veld));
        auto *box = new QSpinBox(&w);
        auto *datum = new QDateEdit(QDate(2026, 12, 18), &w);
        datum->setDisplayFormat("dd-MM-yyyy");
        auto *l = new QVBoxLayout(&w);
        l->addWidget(view);
        l->addWidget(veld);
        l->addWidget(box);
        l->addWidget(datum);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (soort == "validator" || soort == "spinbox" || soort == "datum") {
            QWidget *doel = soort == "validator" ? static_cast<QWidget *>(veld)
                            : soort == "datum"   ? static_cast<QWidget *>(datum)
                                                 : box;
            doel->setFocus();
            QTRY_VERIFY(doel->hasFocus());
            if (box == doel)
                box->findChild<QLineEdit *>()->selectAll();
        } else {
            view->setFocus();
            view->setCurrentIndex(view->indexOf(1, 1));
        }
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        qortest::typen(getypt);
        auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!e && box->hasFocus())
            e = box->findChild<QLineEdit *>();
        if (!e && datum->hasFocus())
            e = datum->findChild<QLineEdit *>();
        QVERIFY(e);
        QCOMPARE(e->text(), tekst);
        if (melding.isEmpty()) {
            QTest::qWait(50);
            QVERIFY2(QToolTip::text().isEmpty(), qPrintable(QToolTip::text()));
        } else {
            QTRY_COMPARE(QToolTip::text(), melding);
        }
    }

    // A cell that holds more than its bound opens whole, and a paste that
    // does not fit is kept out whole, with a word: neither is cut to fit,
    // which would pass a cut value for the one the cell holds.
    void aBoundedCellIsNeverCut()
    {
        Grid g;
        g.setCols(2);
        g.setRows(2);
        g.setFixedRows(1);
        g.setEditable(true);
        g.setColMaxLength(1, 3);
        g.setTextMatrix(1, 1, QStringLiteral("abcde"));
        QWidget w;
        auto *view = new GridView(&w);
        view->setGrid(&g);
        auto *l = new QVBoxLayout(&w);
        l->addWidget(view);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        view->setFocus();
        view->setCurrentIndex(view->indexOf(1, 1));
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit *e = nullptr;
        QTRY_VERIFY((e = qobject_cast<QLineEdit *>(QApplication::focusWidget())) && view->isAncestorOf(e));
        QCOMPARE(e->text(), QStringLiteral("abcde"));
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        QGuiApplication::clipboard()->setText(QStringLiteral("vwxyz1"));
        e->selectAll();
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), QStringLiteral("abcde"));
        QTRY_COMPARE(QToolTip::text(),
                     QStringLiteral("Wat u plakt past niet in dit veld: er kunnen ten hoogste 5 tekens in."));
        QTest::keyClick(e, Qt::Key_Return);
        QTRY_VERIFY(!view->bezigMetBewerken());
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("abcde"));
    }

    // A window that keeps a cell closed and says why itself (a guard that
    // refuses with its own message) gets no second word from the table.
    void aWindowsOwnRefusalGetsNoSecondWord()
    {
        struct Bewaakt : GridView {
            using GridView::GridView;
            int geweigerd = 0;
            bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
            {
                if (index.column() == 1 && trigger == AnyKeyPressed) {
                    ++geweigerd;
                    terugInBewerking(gridModel()->toGridRow(index.row()), 2);
                    return false;
                }
                return GridView::edit(index, trigger, event);
            }
        };
        Grid g;
        g.setCols(3);
        g.setRows(2);
        g.setFixedRows(1);
        g.setEditable(true);
        QWidget w;
        auto *view = new Bewaakt(&w);
        view->setGrid(&g);
        auto *l = new QVBoxLayout(&w);
        l->addWidget(view);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        view->setFocus();
        g.setCurrent(1, 1);
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        QTest::keyClick(view, '4');
        QCOMPARE(view->geweigerd, 1);
        QTest::qWait(50);
        QVERIFY(QToolTip::text().isEmpty());
    }

    // What the user types stays where he types it: a second click on the
    // cell opens it at once with its text chosen whole (no double-click wait
    // in which the first keys are lost), and the grid refreshing its cells
    // meanwhile (a window's step showing a column) leaves the typing alone.
    void keysLandWhereTheCursorIs()
    {
        Grid g;
        g.setCols(3);
        g.setRows(3);
        g.setFixedRows(1);
        g.setEditable(true);
        g.setTextMatrix(1, 1, QStringLiteral("24"));
        QWidget w;
        auto *view = new GridView(&w);
        view->setGrid(&g);
        view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        auto *l = new QVBoxLayout(&w);
        l->addWidget(view);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QPoint cel = view->visualRect(view->indexOf(1, 1)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cel);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cel);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && view->isAncestorOf(editor));
        QTest::keyClicks(editor, QStringLiteral("50"));
        g.setColHidden(2, true);
        g.setColWidth(1, 1200);
        QTest::keyClicks(editor, QStringLiteral("1"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("501"));
    }

    // A cell bound to the length of the field it is stored in takes no key
    // past it, whether the column or the window's cells say so: what the
    // grid holds after Enter is what the screen showed.
    void aBoundedCellTakesNoMoreThanItsField_data()
    {
        QTest::addColumn<bool>("perCel");
        QTest::newRow("kolom") << false;
        QTest::newRow("cel") << true;
    }
    void aBoundedCellTakesNoMoreThanItsField()
    {
        QFETCH(bool, perCel);
        Grid g;
        g.setCols(3);
        g.setRows(3);
        g.setFixedRows(1);
        g.setEditable(true);
        QWidget w;
        auto *view = new GridView(&w);
        view->setGrid(&g);
        if (perCel)
            view->setCellengtes([](int r, int c) { return r == 1 && c == 1 ? 10 : 0; });
        else
            g.setColMaxLength(1, 10);
        view->setEditTriggers(QAbstractItemView::AnyKeyPressed);
        auto *l = new QVBoxLayout(&w);
        l->addWidget(view);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        view->setFocus();
        // The first key opens the cell's editor, the others go into it.
        const auto typen = [view](int r, int c) {
            view->setCurrentIndex(view->indexOf(r, c));
            QTest::keyClick(view, '0');
            auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            if (e && view->isAncestorOf(e))
                QTest::keyClicks(e, QStringLiteral("00052.0907"));
            return e;
        };
        auto *editor = typen(1, 1);
        QVERIFY(editor && view->isAncestorOf(editor));
        QCOMPARE(editor->text(), QStringLiteral("000052.090"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("000052.090"));

        // Unbound cells take what is typed.
        QVERIFY(typen(2, 1 + int(!perCel)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(g.textMatrix(2, 1 + int(!perCel)), QStringLiteral("000052.0907"));

        // The bound holds keys only: a value the program sets stays whole.
        g.setTextMatrix(1, 1, QStringLiteral("ABCDEFGHIJKL"));
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("ABCDEFGHIJKL"));
    }

    // The cell shown chosen is the one the keys go to: a window that moves
    // the cursor off a clicked cell that takes no typing (to the row's typing
    // column) leaves that cell chosen, not the one clicked; keyboard moves
    // the same; a wider selection the user made stays.
    void cellShownChosenIsTheCursors()
    {
        Grid g;
        g.setCols(4);
        g.setRows(4);
        g.setFixedRows(1);
        g.setEditable(true);
        QWidget w;
        auto *view = new GridView(&w);
        view->setGrid(&g);
        QObject::connect(&g, &Grid::currentChanged, &g, [&g](int r, int c) {
            if (r >= 1 && c == 3)
                g.setCurrent(r, 1);
        });
        auto *l = new QVBoxLayout(&w);
        l->addWidget(view);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const auto gekozen = [view] { return view->selectionModel()->selectedIndexes(); };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->indexOf(2, 2)).center());
        QCOMPARE(gekozen(), QModelIndexList{view->indexOf(2, 2)});
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->indexOf(1, 3)).center());
        QCOMPARE(view->currentIndex(), view->indexOf(1, 1));
        QCOMPARE(gekozen(), QModelIndexList{view->indexOf(1, 1)});
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(gekozen(), QModelIndexList{view->currentIndex()});
        g.setCurrent(2, 2);
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->currentIndex(), view->indexOf(2, 1));
        QCOMPARE(gekozen(), QModelIndexList{view->indexOf(2, 1)});
        // The window lets the row go (the cursor on the header: no current
        // row): no cell stays chosen, and the next current one is.
        g.setCurrent(0, 1);
        QVERIFY(gekozen().isEmpty());
        g.setCurrent(2, 1);
        QCOMPARE(gekozen(), QModelIndexList{view->indexOf(2, 1)});
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          view->visualRect(view->indexOf(3, 2)).center());
        QCOMPARE(gekozen().size(), 4);
    }

    // A click, Enter (on to the next cell) and a quick click on the first
    // cell again: the second click reaches the view as a double click
    // without a press of its own. The editor it opens stands on the cell
    // clicked, which is the current one, and what is typed goes there.
    void doubleClickWithoutItsPress()
    {
        Grid g;
        g.setCols(3);
        g.setRows(3);
        g.setFixedRows(1);
        g.setEditable(true);
        QWidget w;
        auto *view = new GridView(&w);
        view->setGrid(&g);
        auto *l = new QVBoxLayout(&w);
        l->addWidget(view);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QPoint cel = view->visualRect(view->indexOf(1, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cel);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->currentIndex(), view->indexOf(1, 1));
        QMouseEvent dubbel(QEvent::MouseButtonDblClick, cel, view->viewport()->mapToGlobal(cel), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &dubbel);
        QCOMPARE(view->currentIndex(), view->indexOf(1, 0));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && view->isAncestorOf(editor));
        QVERIFY(view->visualRect(view->currentIndex()).contains(editor->geometry().center()));
        QTest::keyClicks(editor, QStringLiteral("7"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("7"));
        QCOMPARE(g.textMatrix(1, 1), QString());
    }

    // A date-time cell has one editor, a box typed as it is shown, however
    // the cell is reached; Enter takes the value and goes on, Escape leaves
    // the cell as it was and no box behind.
    void dateTimeCellTypedTheSameWay_data()
    {
        QTest::addColumn<QString>("hoe");
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("verwacht");
        const QString was = QStringLiteral("18-05-2024 07:30:00");
        const QString nieuw = QStringLiteral("12-12-2026 09:30:00");
        QTest::newRow("typed on the cell") << "typed" << "12122026093000" << int(Qt::Key_Return) << nieuw;
        QTest::newRow("F2, Home, digits") << "F2 Home" << "12122026093000" << int(Qt::Key_Return) << nieuw;
        QTest::newRow("double click, as shown") << "double click" << "12-12-2026 09:30:00" << int(Qt::Key_Return) << nieuw;
        QTest::newRow("second double click") << "double click twice" << "12122026093000" << int(Qt::Key_Tab) << nieuw;
        QTest::newRow("Escape") << "F2 Home" << "12122026093000" << int(Qt::Key_Escape) << was;
    }
    void dateTimeCellTypedTheSameWay()
    {
        QFETCH(QString, hoe);
        QFETCH(QString, getypt);
        QFETCH(int, slot);
        QFETCH(QString, verwacht);
        const QString formaat = QStringLiteral("dd-MM-yyyy HH:mm:ss");
        Grid g;
        g.setCols(3);
        g.setRows(3);
        g.setFixedRows(1);
        g.setEditable(true);
        g.setTextMatrix(1, 1, QStringLiteral("18-05-2024 07:30:00"));
        QWidget w;
        auto *view = new GridView(&w);
        view->setGrid(&g);
        view->setDatumtijdcellen([&g, formaat](int r, int c) -> std::optional<Datumtijdcel> {
            if (r != 1 || c != 1)
                return std::nullopt;
            return Datumtijdcel{formaat, QDateTime::fromString(g.textMatrix(r, c), formaat),
                                [formaat](const QDateTime &d) { return d.toString(formaat); }};
        });
        auto *l = new QVBoxLayout(&w);
        l->addWidget(view);
        w.resize(600, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        view->setFocus();
        g.setCurrent(1, 1);
        const auto box = [view] {
            auto *b = qobject_cast<QDateTimeEdit *>(QApplication::focusWidget());
            return b && view->isAncestorOf(b) ? b : nullptr;
        };
        const QPoint cel = view->visualRect(view->indexOf(1, 1)).center();
        QString rest = getypt;
        if (hoe == QLatin1String("typed")) {
            QTest::keyClick(view, rest.at(0).toLatin1());
            rest = rest.mid(1);
        } else if (hoe.startsWith(QLatin1String("F2"))) {
            QTest::keyClick(view, Qt::Key_F2);
        } else {
            // A double click as the mouse makes it: a click, then the second.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cel);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cel);
            if (hoe.endsWith(QLatin1String("twice"))) {
                QTRY_VERIFY(box());
                QTest::mouseClick(box(), Qt::LeftButton, {}, box()->rect().center());
                QTest::mouseDClick(box(), Qt::LeftButton, {}, box()->rect().center());
            }
        }
        QTRY_VERIFY(box());
        QCOMPARE(view->findChildren<QLineEdit *>(QStringLiteral("gridEdit")).size(), 0);
        if (hoe.endsWith(QLatin1String("Home")))
            QTest::keyClick(box(), Qt::Key_Home);
        for (const QChar c : rest) {
            if (c == QLatin1Char(':'))
                QTest::keyClick(box(), ':', Qt::ShiftModifier);
            else
                QTest::keyClick(box(), c.toLatin1());
        }
        QTest::keyClick(box(), Qt::Key(slot));
        QTRY_VERIFY(!box());
        QCOMPARE(g.textMatrix(1, 1), verwacht);
        QCOMPARE(view->currentIndex(), view->indexOf(1, slot == Qt::Key_Escape ? 1 : 2));
    }

    void headerClickSortsAndMergedCells()
    {
        Grid g;
        g.setCols(2);
        for (const char *row : {"B\t10", "A\t9", "A\t100"})
            g.addItem(row);
        g.setColMerge(0, true);
        GridView view;
        view.setGrid(&g);
        view.setSortOnHeaderClick(true);
        view.show();
        QSignalSpy heads(&view, &GridView::headerClicked);
        const int x = view.horizontalHeader()->sectionViewportPosition(1) + 5;
        QTest::mouseClick(view.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(heads.count(), 1);
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("9"));
        QCOMPARE(g.textMatrix(3, 1), QStringLiteral("100"));
        QTest::mouseClick(view.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("100"));  // second click: descending

        g.sort(0);
        QCOMPARE(view.rowSpan(0, 0), 2);                      // "A", "A" shown as one block
        QCOMPARE(view.rowSpan(2, 0), 1);

        view.setRowSelection(true);
        view.selectRow(0);
        QCOMPARE(view.selectedRows(), QList<int>{1});
    }

    void printsVisibleCells()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext not installed");
        qortest::ProgramFolder folder;
        Grid g;
        g.setCols(3);
        g.setTextMatrix(0, 0, "NPO-nr");
        g.setTextMatrix(0, 1, "Naam vereniging");
        g.setTextMatrix(0, 2, "Geheim");
        g.setColHidden(2, true);
        g.setColWidth(1, 3000);
        for (int i = 1; i <= 120; ++i)
            g.addItem(QStringLiteral("%1\tVereniging %2\tverborgen").arg(1000 + i).arg(i));
        const QString pdf = folder.file("tabel.pdf");
        {
            QPdfWriter writer(pdf);
            QVERIFY(printGrid(g, writer, "Verenigingen"));
        }
        QProcess p;
        p.start(pdftotext, {"-raw", pdf, "-"});
        QVERIFY(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY(text.contains("Verenigingen"));
        QVERIFY(text.contains("Naam vereniging"));
        QVERIFY(text.contains("Vereniging 1"));
        QVERIFY(text.contains("Vereniging 120"));
        QVERIFY(!text.contains("verborgen"));
        QVERIFY(text.count("NPO-nr") >= 2);                   // several pages, heading on each
        QCOMPARE(text.count("Vereniging "), 120);             // no row twice, none lost
    }

    void printedColumnsStandApart()
    {
        // Screen widths far too narrow for the texts: the printed columns
        // still follow each other, each as wide as its texts.
        qortest::ProgramFolder folder;
        Grid g;
        g.setCols(3);
        g.setTextMatrix(0, 0, "Vernr");
        g.setTextMatrix(0, 1, "Naam");
        g.setTextMatrix(0, 2, "Plaats");
        for (int c = 0; c < 3; ++c)
            g.setColWidth(c, 200);
        g.addItem("2563\tDE VLIEGENDE HOLLANDER\tOOSTERHOUT");
        const QString pdf = folder.file("kolommen.pdf");
        {
            QPdfWriter writer(pdf);
            QVERIFY(printGrid(g, writer));
        }
        QProcess p;
        p.start("pdftotext", {"-bbox", pdf, "-"});
        QVERIFY(p.waitForFinished(20000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        QMap<QString, QPair<double, double>> x;   // word -> xMin, xMax
        const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            x.insert(m.captured(3), {m.captured(1).toDouble(), m.captured(2).toDouble()});
        }
        for (const char *w : {"2563", "DE", "HOLLANDER", "OOSTERHOUT", "Vernr", "Naam", "Plaats"})
            QVERIFY2(x.contains(w), w);
        QVERIFY(x["2563"].second < x["DE"].first);
        QVERIFY(x["HOLLANDER"].second < x["OOSTERHOUT"].first);
        QVERIFY(x["Vernr"].second < x["Naam"].first);
        QVERIFY(x["Naam"].second < x["Plaats"].first);
    }
};

QTEST_MAIN(TestGridView)
#include "tst_gui_gridview.moc"
