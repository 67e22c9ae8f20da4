#include "platform/grid.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"

#include "testsupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>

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
