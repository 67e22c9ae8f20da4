/*
 * Exercises the Grid table from single cells up to whole files: editing, searching, sorting,
 * subtotals, change signals, the .grd format and the exchange with .xlsx workbooks. A test usually
 * builds a grid with fill, acts on it, and reads the data rows back with column. File tests save
 * to a temporary folder, load into a second grid and compare cells or the complete bytes from
 * GridFile::toBytes. Refused files must leave the receiving grid as it was. The zip helpers use
 * libzip directly, so the exported workbook and the import can each be checked without relying on
 * the other.
 */
#include "platform/grid.h"
#include "platform/faults.h"
#include "platform/gridfile.h"
#include "platform/safefile.h"
#include "platform/xlsxlezen.h"

#include "testsupport.h"
#include "testpaths.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <zip.h>

using namespace qor;

namespace {

// A grid with one header row and the given data rows (tab-separated).
void fill(Grid &g, int cols, const QStringList &rows)
{
    g.setCols(cols);
    // One row remains, the header, so the first data row lands in row 1 and rows.at(i) is found in
    // grid row i + 1.
    g.setRows(1);
    // addItem splits at tabs and leaves the remaining cells empty: "d\te" in three columns gives
    // "d", "e" and an empty cell. A cell that must itself hold a tab has to be set with
    // setTextMatrix.
    for (const QString &r : rows)
        g.addItem(r);
}

// Starts below the fixed rows, so the header is left out. Hidden rows and subtotal rows are
// included, which the subtotal test relies on.
QStringList column(const Grid &g, int col)
{
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        out << g.textMatrix(r, col);
    return out;
}

// The result is empty when the archive cannot be opened as well as when the entry is not in it. A
// caller that checks that some text is absent should first make sure that the entry was read.
QByteArray zipEntry(const QString &zipPath, const char *entry)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray out;
    if (zip_file_t *f = zip_fopen(z, entry, 0)) {
        char buf[4096];
        zip_int64_t n;
        // zip_fread gives 0 at the end and a negative number on an error, and both end the loop.
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            out.append(buf, int(n));
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

// A workbook package holding only a sheet and its shared strings, as a
// spreadsheet program may write it (no workbook part: the first sheet is
// found by its usual name).
bool workbook(const QString &path, const QByteArray &sheet, const QByteArray &strings)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    bool ok = true;
    for (const auto &[name, data] : {std::pair{"xl/worksheets/sheet1.xml", &sheet},
                                     std::pair{"xl/sharedStrings.xml", &strings}}) {
        // The zero means that libzip neither copies nor frees the bytes. They are read only when
        // zip_close writes the archive, so the arrays must live until then. They do, because they
        // belong to the caller.
        zip_source_t *src = zip_source_buffer(z, data->constData(), zip_uint64_t(data->size()), 0);
        ok = ok && src && zip_file_add(z, name, src, ZIP_FL_OVERWRITE) >= 0;
    }
    // zip_close stands first so that it also runs when adding an entry failed. With the operands
    // swapped, the archive would stay open in that case.
    return zip_close(z) == 0 && ok;
}

} // namespace

// There are no members and no init. Each slot makes its own grids and folders, so a slot can be
// run alone or moved without affecting the others.
class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void rowsAndItems()
    {
        Grid g;
        fill(g, 3, {"a\tb\tc", "d\te"});
        QCOMPARE(g.rows(), 3);
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("e"));
        QCOMPARE(g.textMatrix(2, 2), QString());
        QCOMPARE(g.textMatrix(9, 9), QString());           // outside: empty, no crash
        // A write outside the grid is dropped and does not enlarge it: after one row added and one
        // removed, the count below is still 3.
        g.setTextMatrix(9, 9, "x");
        // Inserting at row 1 pushes the existing data rows down, so "first" comes directly under
        // the header.
        g.addItem("first", 1);
        QCOMPARE(column(g, 0), QStringList({"first", "a", "d"}));
        g.removeItem(1);
        g.removeItem(0);                                     // the header row stays
        QCOMPARE(g.rows(), 3);
        g.setTextMatrix(0, 0, "Kop");
        g.setCellChecked(1, 2, CellCheck::Checked);
        // clearData empties the data cells and their check marks, while the header text and the
        // rows themselves stay.
        g.clearData();
        QCOMPARE(g.textMatrix(0, 0), QStringLiteral("Kop"));
        QCOMPARE(g.textMatrix(1, 0), QString());
        QCOMPARE(g.cellChecked(1, 2), CellCheck::None);
        // valueMatrix skips the blank in front and reads up to the first character that is not
        // part of a number, so the unit behind the value does no harm.
        g.setTextMatrix(1, 1, " 12.5kg");
        QCOMPARE(g.valueMatrix(1, 1), 12.5);
        QCOMPARE(g.colWidth(0), Grid::DefaultColWidth);
        g.setColWidth(0, 600);
        QCOMPARE(g.colWidth(0), 600);
    }

    void findRow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("expected");
        // The grid holds B01, A24, A2 and A24 in rows 1 to 4. A start row of -1 means the first
        // data row, and a result of -1 means not found.
        QTest::newRow("exact") << "A24" << -1 << 2;
        QTest::newRow("other case is not equal") << "a24" << -1 << -1;
        QTest::newRow("trailing blank is not equal") << "A24 " << -1 << -1;
        QTest::newRow("absent") << "Z99" << -1 << -1;
        QTest::newRow("header row not searched") << "Code" << -1 << -1;
        QTest::newRow("header row from row 0") << "Code" << 0 << 0;
        // The start row itself takes part in the search. From row 3 it passes "A2", which is only
        // the beginning of the text sought, and finds the second A24 in row 4.
        QTest::newRow("from a later row") << "A24" << 3 << 4;
        QTest::newRow("start past the end") << "A24" << 9 << -1;
    }
    void findRow()
    {
        QFETCH(QString, text);
        QFETCH(int, startRow);
        QFETCH(int, expected);
        Grid g;
        fill(g, 1, {"B01", "A24", "A2", "A24"});
        g.setTextMatrix(0, 0, "Code");
        QCOMPARE(g.findRow(text, 0, startRow), expected);
        QCOMPARE(g.findRow(text, 5), -1);                   // column outside the grid
    }

    void sort_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("expected");
        // Compared as texts, "10" and "100" would come before "9".
        QTest::newRow("numbers by value") << QStringList{"10", "9", "100", "-1", "2.5"} << false
                                          << QStringList{"-1", "2.5", "9", "10", "100"};
        // By character code "BETA0" would come before "alpha2", because capitals sort ahead of
        // small letters.
        QTest::newRow("texts without case") << QStringList{"beta", "Alpha", "alpha2", "BETA0"} << false
                                            << QStringList{"Alpha", "alpha2", "beta", "BETA0"};
        // The kinds come in a fixed order: empty cells, then numbers, then texts. "1a" is not a
        // number as a whole, so it goes with the texts after 10 and is not placed as 1.
        QTest::newRow("empty, numbers, texts") << QStringList{"x", "", "10", "9", "1a"} << false
                                               << QStringList{"", "9", "10", "1a", "x"};
        // Descending turns the order of the kinds around as well, so the empty cell ends up last.
        QTest::newRow("descending") << QStringList{"9", "10", "b", ""} << true
                                    << QStringList{"b", "10", "9", ""};
        // The blanks are ignored for the value but stay in the cell. As texts, " 20" would come
        // first, since a blank sorts before a digit.
        QTest::newRow("number with blanks") << QStringList{" 20", "3 "} << false
                                            << QStringList{"3 ", " 20"};
    }
    void sort()
    {
        QFETCH(QStringList, cells);
        QFETCH(bool, descending);
        QFETCH(QStringList, expected);
        Grid g;
        fill(g, 1, cells);
        g.setTextMatrix(0, 0, "zzz");                        // header stays on top
        g.sort(0, descending ? SortOrder::Descending : SortOrder::Ascending);
        QCOMPARE(column(g, 0), expected);
        QCOMPARE(g.textMatrix(0, 0), QStringLiteral("zzz"));
    }

    void sortIsStableAndMultiKey()
    {
        Grid g;
        // The third column numbers the rows in their starting order, so reading it after a sort
        // shows where each row went.
        fill(g, 3, {"2\tb\t1", "1\ta\t2", "2\tA\t3", "1\tb\t4", "2\ta\t5"});
        g.sort(0);
        QCOMPARE(column(g, 2), QStringList({"2", "4", "1", "3", "5"}));
        // This sort starts from the order 2, 4, 1, 3, 5 left by the one before. Rows 3 and 5 have
        // equal keys, "A" and "a", and keep their order ahead of row 1 with "b".
        g.sort(QList<int>{0, 1});
        QCOMPARE(column(g, 2), QStringList({"2", "4", "3", "5", "1"}));   // "A" and "a" equal: kept order
        // Descending swaps the groups but not the rows inside them: 3, 5, 1 share the key 2 and
        // stay as the previous sort left them. Reversing an ascending result would give 1, 5, 3
        // and fail.
        g.sort(0, SortOrder::Descending);
        QCOMPARE(column(g, 2), QStringList({"3", "5", "1", "2", "4"}));

        Grid d;
        fill(d, 1, {"05/06/2026", "20/01/2026", "01/12/2025"});
        // Without the date type, 05/06/2026 would come before 20/01/2026, because the day stands
        // in front.
        d.setColDataType(0, ColType::Date);
        d.sort(0);
        QCOMPARE(column(d, 0), QStringList({"01/12/2025", "20/01/2026", "05/06/2026"}));

        Grid r;
        fill(r, 1, {"5", "4", "3", "2", "1"});
        // Rows 2 to 4 are sorted with both ends included: 4, 3, 2 becomes 2, 3, 4, while 5 in row
        // 1 and 1 in row 5 stay put.
        r.sortRange(0, 2, 4, SortOrder::Ascending);
        QCOMPARE(column(r, 0), QStringList({"5", "2", "3", "4", "1"}));
    }

    void checkAndChoiceCells()
    {
        Grid g;
        fill(g, 3, {"1\t2\t", "9\t\t", "\ta\t"});
        // Entries are separated by bars, each written as #code;text. The cell keeps the code and
        // displayText looks up the text, so code 1 shows as "Standaard".
        g.setColComboList(0, "|#1;Standaard|#2;Splits zones|#4;Splits jonge");
        // Entries without a code stand for themselves. The "2" in this column is not among them
        // and shows as it is; it is not taken as a position in the list.
        g.setColComboList(1, "x|y|z");
        QCOMPARE(g.displayText(1, 0), QStringLiteral("Standaard"));
        QCOMPARE(g.displayText(2, 0), QStringLiteral("9"));          // unknown code shows as is
        QCOMPARE(g.displayText(1, 1), QStringLiteral("2"));
        QCOMPARE(g.displayText(0, 0), QString());                    // header is never translated
        // The blank in front does not stop the code from being found, so " 4" still shows its
        // text.
        g.setTextMatrix(2, 0, " 4");
        QCOMPARE(g.displayText(2, 0), QStringLiteral("Splits jonge"));

        // The leading bar only allows typing and makes no empty entry, hence two entries. An
        // equals sign has no meaning here: it stays part of the text after the semicolon.
        const ChoiceList list = ChoiceList::parse("|#1;1=Mech. klok|#2;2=EC/CC systeem");
        QVERIFY(list.typingAllowed);
        QCOMPARE(list.entries.size(), 2);
        QCOMPARE(list.entries.at(1).code, QStringLiteral("2"));
        QCOMPARE(list.entries.at(1).text, QStringLiteral("2=EC/CC systeem"));
        QVERIFY(!ChoiceList::parse("#1;a|#2;b").typingAllowed);
        QCOMPARE(ChoiceList::parse("a|b").textOf("b"), QStringLiteral("b"));

        g.setCellChecked(1, 2, CellCheck::Checked);
        g.setCellChecked(2, 2, CellCheck::Unchecked);
        // The enum's numbers are fixed here on purpose: 0 is no check box state, 1 checked and 2
        // unchecked. Reordering CellCheck breaks these lines.
        QCOMPARE(int(g.cellChecked(1, 2)), 1);
        QCOMPARE(int(g.cellChecked(2, 2)), 2);
        QCOMPARE(int(g.cellChecked(3, 2)), 0);
    }

    void displayFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Each @ is one position and the text is set against the right: seven positions for "3"
        // give six blanks and the digit. The rest of the format follows unchanged.
        QTest::newRow("text placeholders") << "@@@@@@@ sec" << "3" << "      3 sec";
        // Four characters in two positions are shown in full, so a format never hides part of a
        // text.
        QTest::newRow("text longer than placeholders") << "@@ s" << "1234" << "1234 s";
        QTest::newRow("number") << "0.00" << "3.14159" << "3.14";
        QTest::newRow("non-number under number format") << "0.00" << "n.v.t." << "n.v.t.";
        // The text is read as day, month, year, and the format adds the leading zeros and the
        // slashes.
        QTest::newRow("date text") << "dd/mm/yyyy" << "5-6-2026" << "05/06/2026";
        QTest::newRow("empty stays empty") << "0.00" << "" << "";
    }
    void displayFormats()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Grid g;
        fill(g, 1, {text});
        g.setColFormat(0, format);
        QCOMPARE(g.displayText(1, 0), expected);
    }

    void subtotals()
    {
        Grid g;
        fill(g, 3, {"A24\t1\t10", "A24\t2\t5.5", "B01\t3\tx", "C02\t4\t1"});
        // This is the B01 row. It is hidden before the subtotals exist, so that the end of the
        // test can tell the user's hidden rows from those hidden by collapsing.
        g.setRowHidden(3, true);                             // hidden by the user before
        g.subtotal(0, QList<int>{1, 2});
        // One header row, four data rows and one total for each of A24, B01 and C02.
        QCOMPARE(g.rows(), 1 + 4 + 3);
        QCOMPARE(column(g, 0), QStringList({"A24", "A24", "Total A24", "B01", "Total B01", "C02", "Total C02"}));
        QVERIFY(g.isSubtotal(3));
        QVERIFY(!g.isSubtotal(2));
        QCOMPARE(g.textMatrix(3, 1), QStringLiteral("3"));
        QCOMPARE(g.textMatrix(3, 2), QStringLiteral("15.5"));
        // The only B01 value in this column is "x", which counts as 0 in the sum.
        QCOMPARE(g.textMatrix(5, 2), QStringLiteral("0"));

        g.setSubtotalsCollapsed(true);
        // Collapsed, every data row is hidden and every total is visible, whatever the rows were
        // before.
        for (int r = 1; r < g.rows(); ++r)
            QCOMPARE(g.rowHidden(r), !g.isSubtotal(r));
        // Taking the totals out also undoes the collapse. Row 1 is visible again while row 3 stays
        // hidden, so the two reasons for hiding have to be kept apart.
        g.removeSubtotals();
        QCOMPARE(column(g, 0), QStringList({"A24", "A24", "B01", "C02"}));
        QVERIFY(!g.rowHidden(1));
        QVERIFY(g.rowHidden(3));                             // the user's own hidden row stays
    }

    void redrawOffSendsOneReset()
    {
        Grid g;
        g.setCols(2);
        QSignalSpy cells(&g, &Grid::cellChanged);
        QSignalSpy resets(&g, &Grid::dataReset);
        // With redraw off, 50 added rows and one changed cell send nothing. Turning it on again
        // sends a single dataReset in their place, and from then on each change is signalled by
        // itself.
        g.setRedraw(false);
        for (int i = 0; i < 50; ++i)
            g.addItem(QString::number(i));
        g.setTextMatrix(1, 1, "x");
        QCOMPARE(cells.count(), 0);
        QCOMPARE(resets.count(), 0);
        g.setRedraw(true);
        QCOMPARE(resets.count(), 1);
        g.setTextMatrix(1, 1, "y");
        QCOMPARE(cells.count(), 1);
    }

    void fileRoundTripWithLayout()
    {
        qortest::ProgramFolder folder;
        Grid g;
        // The rows cover what a line-based file can trip over: an empty row, a backslash, a line
        // break inside a cell and characters outside ASCII. The tab in the second row only
        // separates the cells "Tab" and "here".
        fill(g, 4, {"Jan\t12.5\t\t", "Tab\there\t\t", "", "back\\slash\nnieuwe regel\t€ ë\t\t"});
        g.setTextMatrix(0, 0, "Naam");
        g.setFixedCols(1);
        g.setColWidth(1, 2000);
        g.setColHidden(2, true);
        g.setRowHidden(3, true);
        g.setRowHeight(1, 400);
        g.setColFormat(1, "##,###,###");
        g.setColEditMask(1, "00/00/0000");
        // The tab in this list checks that layout texts are escaped on writing too, not only the
        // cells.
        g.setColComboList(3, "|#1;Een\t|#2;Twee");
        g.setColAlignment(1, int(Qt::AlignCenter));
        g.setColDataType(3, ColType::Boolean);
        g.setColMerge(0, true);
        g.setCellChecked(1, 3, CellCheck::Checked);
        g.setCellChecked(2, 3, CellCheck::Unchecked);
        g.setCellBackColor(2, 1, QColor(255, 0, 0));
        const QString path = folder.file("wedvluchtenprogramma.grd");
        QVERIFY(g.saveGrid(path));

        Grid h;
        QSignalSpy resets(&h, &Grid::dataReset);
        QVERIFY(h.loadGrid(path));
        QCOMPARE(resets.count(), 1);
        // Comparing the bytes covers all that toBytes writes. The separate checks below are still
        // needed: a property that toBytes left out would be missing from both sides and go
        // unnoticed here.
        QCOMPARE(GridFile::toBytes(h, GridSave::WithLayout), GridFile::toBytes(g, GridSave::WithLayout));
        QCOMPARE(h.textMatrix(4, 0), QStringLiteral("back\\slash\nnieuwe regel"));
        QCOMPARE(h.textMatrix(2, 0), QStringLiteral("Tab"));
        QCOMPARE(h.textMatrix(4, 1), QStringLiteral("€ ë"));
        QVERIFY(h.colHidden(2));
        QVERIFY(h.rowHidden(3));
        QVERIFY(!h.rowHidden(2));
        QCOMPARE(h.colWidth(1), 2000);
        QCOMPARE(h.fixedCols(), 1);
        QCOMPARE(h.colComboList(3), QStringLiteral("|#1;Een\t|#2;Twee"));
        QCOMPARE(h.cellChecked(2, 3), CellCheck::Unchecked);
        QCOMPARE(h.cellBackColor(2, 1), QColor(255, 0, 0));

        Grid copy;
        copy.copyFrom(h);
        QCOMPARE(GridFile::toBytes(copy, GridSave::WithLayout), GridFile::toBytes(g, GridSave::WithLayout));
        // The copy must have a working choice list and not just its text: the new code 2 has to
        // show as "Twee".
        copy.setTextMatrix(1, 3, "2");
        QCOMPARE(copy.displayText(1, 3), QStringLiteral("Twee"));  // choice list read from the file
    }

    void dataOnlyKeepsTheLayout()
    {
        qortest::ProgramFolder folder;
        Grid source;
        fill(source, 3, {"1\tJansen\t", "2\tPietersen\t", "3\tDe Vries\t"});
        source.setColHidden(1, true);                        // layout of the source is not written
        source.setCellChecked(2, 2, CellCheck::Checked);
        const QString path = folder.file("leden.grd");
        QVERIFY(source.saveGrid(path, GridSave::DataOnly));

        Grid target;
        // The target starts with 7 rows and 5 columns against 4 and 3 in the file, so the checks
        // below show which of the two sizes wins: rows follow the file, columns do not shrink.
        fill(target, 5, {"old\told", "old", "old", "old", "old", "old"});
        target.setTextMatrix(0, 0, "Lidnr");
        target.setColWidth(1, 1900);
        target.setColHidden(4, true);
        target.setColComboList(3, "#1;a");
        QVERIFY(target.loadGrid(path, GridSave::DataOnly));
        QCOMPARE(target.rows(), 4);                          // the file's rows
        QCOMPARE(target.cols(), 5);                          // the grid's columns
        QCOMPARE(column(target, 1), QStringList({"Jansen", "Pietersen", "De Vries"}));
        QCOMPARE(target.textMatrix(0, 0), QString());        // the file's (empty) header
        // Check marks count as data, so they come along even when the layout is not saved.
        QCOMPARE(target.cellChecked(2, 2), CellCheck::Checked);
        QCOMPARE(target.colWidth(1), 1900);
        QVERIFY(target.colHidden(4));
        QVERIFY(!target.colHidden(1));
        QCOMPARE(target.colComboList(3), QStringLiteral("#1;a"));

        // A layout file read as data only gives the cells, not the layout.
        QVERIFY(source.saveGrid(path, GridSave::WithLayout));
        Grid wide;
        // The other direction: a grid with fewer columns than the file grows to hold them, here
        // from 1 to 3. The hidden state of column 1 is in the file but must not be taken over.
        wide.setCols(1);
        QVERIFY(wide.loadGrid(path, GridSave::DataOnly));
        QCOMPARE(wide.cols(), 3);
        QVERIFY(!wide.colHidden(1));
        QCOMPARE(wide.textMatrix(3, 1), QStringLiteral("De Vries"));
    }

    // A save that fails part-way (the device full after a few bytes) reports
    // it and leaves the old file as it was.
    void failedSaveLeavesTheOldFile()
    {
        qortest::ProgramFolder folder;
        const QString path = folder.file("oud.grd");
        Grid oud;
        fill(oud, 3, {"Lidnr", "Naam"});
        QVERIFY(oud.saveGrid(path));
        const QByteArray voor = qortest::readAll(path);
        Grid nieuw;
        // The new table has to need more than 200 bytes, or the last limit in the loop would let
        // the save succeed.
        fill(nieuw, 40, {"Lidnr", "Naam", "Plaats"});
        // The limits let the write fail at once, after a first few bytes and further on. The old
        // file has to survive each of them.
        for (qint64 bytes : {0, 25, 200}) {
            qor::faults::FailingWrites vol(qor::faults::Writer::File, bytes);
            QVERIFY(!nieuw.saveGrid(path));
            QString fout;
            QVERIFY(!qor::saveLines(folder.file("lijst.txt"), {"een", "twee"}, &fout));
            // Said in Dutch, naming the file; the device's own text goes to the log.
            QVERIFY2(fout.contains(QStringLiteral("lijst.txt kan niet worden geschreven. De schijf is vol.")),
                     qPrintable(fout));
        }
        QCOMPARE(qortest::readAll(path), voor);
        QVERIFY(!QFileInfo::exists(folder.file("lijst.txt")));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"oud.grd"});   // no temporary left
    }

    // A save of the bytes the file holds already writes nothing: the file
    // keeps its date and inode (a rewrite by rename would give it a new
    // one), also while writes fail. Other bytes replace it as before.
    void unchangedSaveLeavesTheFile()
    {
        qortest::ProgramFolder folder;
        const QString path = folder.file("tabel.grd");
        Grid g;
        fill(g, 3, {"Lidnr", "Naam"});
        QVERIFY(g.saveGrid(path));
        // A date three days back makes a rewrite visible. With the present time, a save within the
        // clock's resolution could leave the same date.
        const QDateTime oud = QDateTime::currentDateTime().addDays(-3);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(oud, QFileDevice::FileModificationTime));
        }
        const auto inode = [&] {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const ino_t voor = inode();
        QVERIFY(g.saveGrid(path));
        {
            // The save must return true although no write can succeed, so it has to compare the
            // contents before it opens anything for writing. The block ends the failures before
            // the later save that does need to write.
            qor::faults::FailingWrites vol(qor::faults::Writer::File);
            QVERIFY(g.saveGrid(path));
        }
        QCOMPARE(QFileInfo(path).lastModified(), oud);
        QCOMPARE(inode(), voor);
        // One changed cell gives other bytes, so this save replaces the file and its date moves up
        // from three days ago to now.
        g.setTextMatrix(1, 1, QStringLiteral("Anders"));
        QVERIFY(g.saveGrid(path));
        QVERIFY(QFileInfo(path).lastModified() > oud);
        Grid terug;
        QVERIFY(terug.loadGrid(path));
        QCOMPARE(terug.textMatrix(1, 1), QStringLiteral("Anders"));
    }

    void documentedFormatIsRead()
    {
        Grid g;
        // This file comes from the test data and not from saveGrid. A change made to writer and
        // reader alike would pass the round-trip tests but fail here.
        QVERIFY(g.loadGrid(QStringLiteral(QOR_TEST_DATA "/grid/Documented.grd")));
        QCOMPARE(g.rows(), 3);
        QCOMPARE(g.cols(), 2);
        // Tab, backslash and line break are all inside one cell, so the reader has to undo the
        // escapes after it has split the line.
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("Jan\tde\\Vries\n2"));
        QCOMPARE(g.cellChecked(1, 0), CellCheck::Checked);
        QCOMPARE(g.cellChecked(2, 1), CellCheck::Unchecked);
        QCOMPARE(g.colWidth(0), 600);
        QVERIFY(g.colHidden(1));
        QCOMPARE(g.colDataType(1), ColType::Number);
        QCOMPARE(g.colEditMask(1), QStringLiteral("00/00/0000"));
        QCOMPARE(g.displayText(2, 1), QStringLiteral("12.5"));    // code 12.5 not in the list
        QVERIFY(g.rowHidden(2));
        QCOMPARE(g.cellBackColor(1, 0), QColor(255, 0, 0));
    }

    void damagedFileLeavesGrid_data()
    {
        QTest::addColumn<QString>("file");
        // Each name serves as row label and as file name, so a new damaged file needs only its
        // name added here.
        for (const char *name : {"CutShort", "CutMidLine", "WrongMagic", "FutureVersion", "BadEscape",
                                 "CellOutsideSize", "EndCountWrong", "HugeSize", "TextAfterEnd",
                                 "BadCheckState", "Empty", "Missing", "MillionRows", "EmptyMillionCells",
                                 "NulInNumber", "NulInCount"})
            QTest::newRow(name) << QStringLiteral(QOR_TEST_DATA "/grid/%1.grd").arg(QLatin1String(name));
    }
    void damagedFileLeavesGrid()
    {
        QFETCH(QString, file);
        Grid g;
        fill(g, 2, {"keep\tme"});
        // The hidden column gives the grid some layout to lose, so the byte comparison notices
        // damage to the layout as well as to the cells.
        g.setColHidden(1, true);
        const QByteArray before = GridFile::toBytes(g, GridSave::WithLayout);
        QSignalSpy resets(&g, &Grid::dataReset);
        // Both ways of reading must refuse the file. As no dataReset may be sent and the bytes
        // must stay equal, the whole file has to be accepted before the grid is touched.
        QVERIFY(!g.loadGrid(file, GridSave::WithLayout));
        QVERIFY(!g.loadGrid(file, GridSave::DataOnly));
        QCOMPARE(GridFile::toBytes(g, GridSave::WithLayout), before);
        QCOMPARE(resets.count(), 0);
    }

    // The size bound must not refuse a real large table: a member list fills
    // a key cell in every row.
    void largeTableWithContentLoads()
    {
        Grid g;
        g.setCols(60);
        // 5001 rows of 60 columns are 300,060 cells, of which only the 5000 keys are filled. A
        // bound based on how full the table is must still let this through.
        g.setRows(5001);
        for (int r = 1; r < g.rows(); ++r)
            g.setTextMatrix(r, 0, QString::number(r));
        Grid back;
        // Written without layout but read with layout asked for: a file that has none is accepted
        // in this mode.
        QVERIFY(GridFile::fromBytes(back, GridFile::toBytes(g, GridSave::DataOnly), GridSave::WithLayout));
        QCOMPARE(back.rows(), 5001);
        QCOMPARE(back.cols(), 60);
        QCOMPARE(back.textMatrix(5000, 0), QStringLiteral("5000"));
    }

    void failedSaveKeepsOldFile()
    {
        qortest::ProgramFolder folder;
        Grid g;
        fill(g, 1, {"x"});
        QVERIFY(!g.saveGrid(folder.file("no/such/folder/x.grd")));
        const QString path = folder.file("x.grd");
        QVERIFY(g.saveGrid(path));
        g.setTextMatrix(1, 0, "y");
        // The second save goes over an existing file, and the folder listing at the end shows that
        // neither save left a temporary file behind.
        QVERIFY(g.saveGrid(path, GridSave::DataOnly));
        Grid h;
        QVERIFY(h.loadGrid(path));
        QCOMPARE(h.textMatrix(1, 0), QStringLiteral("y"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"x.grd"}));
    }

    void xlsxHoldsVisibleCells()
    {
        qortest::ProgramFolder folder;
        Grid g;
        // The columns are, in order: a number, one that gets hidden, a text that may look like a
        // number, and a choice code. Row 2 is hidden below.
        fill(g, 4, {"12.5\tgeheim\t0012\t2", "7\tgeheim\tverborgen rij\t1", "-3\t\tDe Vries & Zn\t9"});
        g.setTextMatrix(0, 0, "Bedrag");
        g.setColHidden(1, true);
        g.setRowHidden(2, true);
        g.setColComboList(3, "#1;Standaard|#2;Splits zones");
        const QString path = folder.file("output/Leden.xlsx");
        // saveAsXlsx does not make the folder itself, as the refusal at the end of this test
        // shows.
        QDir().mkpath(folder.file("output"));
        QVERIFY(g.saveAsXlsx(path));
        // The workbook may not leave its .part file behind once the save has succeeded.
        QVERIFY(!QFile::exists(path + ".part"));

        const QByteArray sheet = zipEntry(path, "xl/worksheets/sheet1.xml");
        const QByteArray strings = zipEntry(path, "xl/sharedStrings.xml");
        const QByteArray book = zipEntry(path, "xl/workbook.xml");
        QVERIFY2(!sheet.isEmpty(), "no sheet in the workbook");
        QVERIFY(book.contains("name=\"Blad1\""));
        QVERIFY(sheet.contains("<c r=\"A2\"") && sheet.contains("<v>12.5</v>"));
        QVERIFY(sheet.contains("<v>-3</v>"));
        QVERIFY(sheet.contains("<c r=\"A3\""));              // hidden row 2 left out: row 3 -> A3
        QVERIFY(!sheet.contains("<c r=\"A4\""));
        QVERIFY(strings.contains("Bedrag"));
        QVERIFY(strings.contains("0012"));                   // leading zero kept as text
        QVERIFY(strings.contains("Splits zones"));           // choice cells as their text
        // The ampersand has to be written as an XML entity, or the strings part would not be
        // well-formed.
        QVERIFY(strings.contains("De Vries &amp; Zn"));
        QVERIFY(!strings.contains("geheim"));                // hidden column
        QVERIFY(!strings.contains("verborgen rij"));         // hidden row

        QVERIFY(!g.saveAsXlsx(folder.file("missing/x.xlsx")));
    }
    // A table written as a spreadsheet reads back as it was: numbers as
    // numbers, texts with a leading zero as texts, empty rows kept; the grid
    // keeps its layout and grows to the sheet's columns.
    void xlsxIsReadBack()
    {
        QTemporaryDir dir;
        Grid g;
        fill(g, 3, {"25630001\tEEN\t12.5", "\t\t", "0012\tDe Vries & Zn\t-3"});
        g.setTextMatrix(0, 0, "Nr");
        // Characters XML cannot carry, and a text that looks like their escape.
        const QString vreemd = QStringLiteral("a\x03" "b") + QChar(0xFFFE) + QStringLiteral("\r_x0041_");
        // XML 1.0 allows neither U+0003 nor U+FFFE, and a parser turns a bare carriage return into
        // a line feed. "_x0041_" would be read back as "A" if the export did not escape its first
        // underscore.
        g.setTextMatrix(2, 1, vreemd);
        const QString path = dir.filePath("lijst.xlsx");
        QVERIFY(g.saveAsXlsx(path));
        Grid terug;
        terug.setCols(2);
        // Nine rows are more than the four in the file, so the text in row 8 has to disappear,
        // while the two columns have to grow to three.
        terug.setRows(9);
        terug.setFixedRows(1);
        terug.setColWidth(0, 1440);
        terug.setTextMatrix(8, 1, "oud");
        QVERIFY(leesXlsx(terug, path));
        QCOMPARE(terug.rows(), 4);
        QCOMPARE(terug.cols(), 3);
        QCOMPARE(terug.fixedRows(), 1);
        QCOMPARE(terug.colWidth(0), 1440);
        QCOMPARE(terug.textMatrix(0, 0), QString("Nr"));
        QCOMPARE(column(terug, 0), (QStringList{"25630001", "", "0012"}));
        QCOMPARE(column(terug, 1), (QStringList{"EEN", vreemd, "De Vries & Zn"}));
        QCOMPARE(column(terug, 2), (QStringList{"12.5", "", "-3"}));
    }

    // Every text comes back as it was typed: one that would change as a
    // number stays text, and the escape of characters XML cannot carry is
    // exact both ways, also beside text that looks like an escape. Whole
    // numbers of a double's digits stay numbers.
    void xlsxRoundTripKeepsEveryText_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("getal");   // held as a number in the sheet
        // A double holds about 15 to 17 digits, so twenty would come back changed. The rows after
        // this one lose their spelling as numbers: 1.50 would return as 1.5 and 1e3 as 1000.
        QTest::newRow("twenty digits") << "12345678901234567890" << false;
        QTest::newRow("trailing zero") << "1.50" << false;
        QTest::newRow("exponent") << "1e3" << false;
        QTest::newRow("blank before") << " 12" << false;
        QTest::newRow("plus sign") << "+5" << false;
        QTest::newRow("leading point") << ".5" << false;
        QTest::newRow("number") << "12.5" << true;
        QTest::newRow("negative") << "-3" << true;
        QTest::newRow("member number") << "25630001" << true;
        // After "_x" come the four characters "0x41". A number parser that accepts a 0x prefix
        // would take them for hex digits and turn the text into "A".
        QTest::newRow("escape with 0x in it") << "_x0x41_" << false;
        // The control character is escaped as _x001F_, and its first underscore would complete
        // "_x0000" into an escape. The underscore of the plain text must therefore be escaped too,
        // which shows only when the following character is considered.
        QTest::newRow("escape-like before an escaped character") << QStringLiteral("_x0000\x1F") << false;
        QTest::newRow("escape-like at the end") << "a_x0041" << false;
        // This is the escape for an underscore itself. Written unchanged, it would come back as
        // "_".
        QTest::newRow("an escape as text") << "_x005F_" << false;
        QTest::newRow("underscores around") << "__x0041__" << false;
    }
    void xlsxRoundTripKeepsEveryText()
    {
        QFETCH(QString, tekst);
        QFETCH(bool, getal);
        QTemporaryDir dir;
        Grid g;
        fill(g, 1, {QStringLiteral("x")});
        g.setTextMatrix(1, 0, tekst);
        const QString path = dir.filePath("terug.xlsx");
        QVERIFY(g.saveAsXlsx(path));
        // The header cell is left empty, so a shared string can only come from the cell under
        // test. Its absence shows that the value was stored as a number.
        QCOMPARE(zipEntry(path, "xl/sharedStrings.xml").contains("<si>"), !getal);
        Grid terug;
        terug.setCols(1);
        terug.setFixedRows(1);
        QVERIFY(leesXlsx(terug, path));
        QCOMPARE(terug.textMatrix(1, 0), tekst);
    }

    // A workbook is outside input: what no table of the program holds, or
    // what is no workbook, is refused and the grid stays as it was.
    void xlsxFromOutside_data()
    {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QByteArray>("strings");
        QTest::addColumn<QString>("b2");   // empty: refused
        // Index 0 is "a". Index 1 is one string in two formatted runs, which have to be joined to
        // "bc".
        const QByteArray sst = "<sst><si><t>a</t></si><si><r><t>b</t></r><r><t>c</t></r></si></sst>";
        // Puts the cells in sheet row 2, so B2 arrives in grid row 1, column 1.
        const auto rij = [](const QByteArray &cellen) {
            return "<worksheet><sheetData><row r=\"2\">" + cellen + "</row></sheetData></worksheet>";
        };
        QTest::newRow("inline string") << rij("<c r=\"B2\" t=\"inlineStr\"><is><t>x</t></is></c>") << sst << "x";
        QTest::newRow("rich shared string") << rij("<c r=\"B2\" t=\"s\"><v>1</v></c>") << sst << "bc";
        // A number is taken by its value and not by its spelling in the file, so 3.50 arrives as
        // 3.5.
        QTest::newRow("number") << rij("<c r=\"B2\"><v>3.50</v></c>") << sst << "3.5";
        // ZZZ is column 26 * 676 + 26 * 26 + 26 = 18278.
        QTest::newRow("column beyond any table") << rij("<c r=\"ZZZ2\"><v>1</v></c>") << sst << "";
        // Row and column are also judged together further down: ALL is column 1000, and with row
        // 200000 two filled cells would ask for 200 million.
        QTest::newRow("row beyond any table") << rij("<c r=\"B300000\"><v>1</v></c>") << sst << "";
        // The expected literal is split after \x03 because b is a hex digit and would otherwise
        // become part of the character code.
        QTest::newRow("escaped control character") << rij("<c r=\"B2\" t=\"inlineStr\"><is><t>a_x0003_b</t></is></c>")
                                                   << sst << QStringLiteral("a\x03" "b");
        // Only "_x", four hex digits and "_" is an escape.
        QTest::newRow("no escape") << rij("<c r=\"B2\" t=\"inlineStr\"><is><t>_x0x41_ _x41_ _xGGGG_</t></is></c>")
                                   << sst << QStringLiteral("_x0x41_ _x41_ _xGGGG_");
        // Two cells far apart: every cell between them would be made.
        QTest::newRow("rows times columns beyond any table")
            << QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"ALL1\"><v>1</v></c></row><row r=\"200000\">"
                          "<c r=\"A200000\"><v>1</v></c></row></sheetData></worksheet>")
            << sst << "";
        // The table has two strings, so index 7 points past its end. The sheet is refused and the
        // cell is not read as empty.
        QTest::newRow("shared string not there") << rij("<c r=\"B2\" t=\"s\"><v>7</v></c>") << sst << "";
        // The XML stops inside a cell. What was read up to there may not reach the grid.
        QTest::newRow("cut short") << QByteArray("<worksheet><sheetData><row r=\"2\"><c r=\"B2\">") << sst << "";
        QTest::newRow("no workbook") << QByteArray() << QByteArray() << "";
    }
    void xlsxFromOutside()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QByteArray, strings);
        QFETCH(QString, b2);
        QTemporaryDir dir;
        const QString path = dir.filePath("van-buiten.xlsx");
        // An empty sheet column selects a file that is no archive. It begins with "PK" as a zip
        // file does, so looking at the first two bytes is not enough to reject it.
        if (sheet.isEmpty())
            QVERIFY(qortest::writeAll(path, "PK dit is geen werkmap"));
        else
            QVERIFY(workbook(path, sheet, strings));
        Grid g;
        fill(g, 2, {"blijft\tstaan"});
        QCOMPARE(leesXlsx(g, path), !b2.isEmpty());
        // On a refusal the old first cell must still be there. On success only B2 is compared,
        // since the rows differ in nothing else.
        if (b2.isEmpty())
            QCOMPARE(g.textMatrix(1, 0), QString("blijft"));
        else
            QCOMPARE(g.textMatrix(1, 1), b2);
    }
};

// A QCoreApplication is enough here too, as Grid is tested through its data and signals without
// any window.
QTEST_GUILESS_MAIN(TestGrid)
#include "tst_grid.moc"
