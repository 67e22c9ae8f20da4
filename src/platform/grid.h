#pragma once
// The table model behind every table of the program, independent of widgets.
// Tables shown in windows are also working data: other parts read and write
// their cells by row and column while the owning window is loaded.
//
// Conventions the program relies on:
// - row 0 is the header row (fixed rows/columns are counted from 0);
// - findRow() gives -1 when no row holds the exact text;
// - check-box cells hold 1 for ticked and 2 for not ticked;
// - a choice column's list is written "|#code;text|#code;text..." and its
//   cells hold the numeric code.
// Grid files (".grd") are our own documented format (see gridfile.h); a save
// goes through a temporary file and a rename.
//
// Every change is announced by a signal so that a view (GridView) can follow;
// switch redraw off while filling many rows, the view then refreshes once
// when it is switched on again.

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace qor {

enum class GridSave { WithLayout, DataOnly };
enum class SortOrder { Ascending, Descending };
enum class CellCheck { None = 0, Checked = 1, Unchecked = 2 };
// What a column holds. Number and Date sort and align as such; Boolean shows
// every cell below the fixed rows as a check box. Money is a number read as
// an amount in euros (values::centen: "1,25" is 1.25) wherever the grid reads
// it: its value, its subtotals, its number format.
enum class ColType { Text = 0, Number = 1, Date = 2, Boolean = 3, Money = 4 };

// One entry of a choice list: the code stored in the cell and the text shown.
struct ChoiceEntry {
    QString code;
    QString text;
};

// A choice list as written in a column: entries separated by "|", each either
// "#code;text" (the cell stores the code) or a plain text (code = text).
// A list that begins with "|" also accepts typed text.
struct ChoiceList {
    QList<ChoiceEntry> entries;
    bool typingAllowed = false;

    static ChoiceList parse(const QString &list);
    bool isEmpty() const { return entries.isEmpty(); }
    // The text of the entry whose code equals `code` (numbers compare by
    // value, so " 2" finds code 2); `code` itself when no entry has it.
    QString textOf(const QString &code) const;
    // The entry index of `code`, -1 when absent.
    int indexOfCode(const QString &code) const;
};

// True when the whole text (blanks around it allowed) is one number: optional
// sign, digits with at most one '.', an optional exponent. "12a" and "" are
// not numbers. Stores the number in `value` when given.
bool gridNumber(const QString &text, double *value = nullptr);
// A number as cell text: no exponent, no trailing zeros ("12.5", "-3", "0").
QString gridNumberText(double v);

class Grid : public QObject {
    Q_OBJECT
public:
    // The width a column has until a window sets one (twips).
    static constexpr int DefaultColWidth = 960;

    explicit Grid(QObject *parent = nullptr);

    int rows() const;
    int cols() const;
    void setRows(int n);                // keeps existing cells, adds empty rows
    void setCols(int n);
    int fixedRows() const;
    int fixedCols() const;
    void setFixedRows(int n);
    void setFixedCols(int n);

    QString textMatrix(int row, int col) const;            // "" outside the grid
    void setTextMatrix(int row, int col, const QString &text);
    double valueMatrix(int row, int col) const;             // Val of the text; a Money column's euros
    // The whole row as tab-separated text (AddItem / row text); appended when
    // `atRow` is -1, else inserted before `atRow`.
    void addItem(const QString &tabSeparated, int atRow = -1);
    void removeItem(int row);
    void clear();                       // all cells empty, sizes kept
    void clearData();                   // cells below the fixed rows empty

    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    // Every hidden column shown again.
    void showAllCols();
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    // Twips as the windows were designed; DefaultColWidth until set, -1 resets.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    int rowHeight(int row) const;       // twips; -1 = the view's default
    void setRowHeight(int row, int twips);
    QString colFormat(int col) const;   // a values::Format pattern, or "@@@ sec"
    void setColFormat(int col, const QString &pattern);
    QString colEditMask(int col) const; // "0" digit, "9" optional digit, "L"/"?" letter, ...
    void setColEditMask(int col, const QString &mask);
    // The most characters a typed cell of the column takes (0: no limit):
    // a column shown from a store field of fixed width holds no more than
    // the field keeps.
    int colMaxLength(int col) const;
    void setColMaxLength(int col, int length);
    QString colComboList(int col) const; // "|#1;text|#2;text" or "a|b|c"
    void setColComboList(int col, const QString &list);
    // Qt::Alignment flags; 0 = numbers right, other text left.
    int colAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    ColType colDataType(int col) const;
    void setColDataType(int col, ColType type);
    // Equal neighbouring cells of a merged column are shown as one block.
    bool colMerge(int col) const;
    void setColMerge(int col, bool merge);
    bool editable() const;
    void setEditable(bool on);

    // Check-box cells: 1 ticked, 2 not ticked, 0 none.
    CellCheck cellChecked(int row, int col) const;
    void setCellChecked(int row, int col, CellCheck state);

    // Cell colours; an invalid colour means the view's default.
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor &color);
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor &color);

    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant &data);

    // The display text of a cell: the choice text for a choice cell, the
    // formatted value for a column with a format, else the text.
    QString displayText(int row, int col) const;

    int row() const;                    // current cell
    int col() const;
    void setCurrent(int row, int col);

    // Sorts the rows below the fixed rows on one column; numbers compare as
    // numbers when both cells read as numbers, texts without case otherwise
    // (ascending: empty cells, then numbers, then texts; a date column
    // compares its dates). Rows that compare equal keep their order.
    void sort(int col, SortOrder order = SortOrder::Ascending);
    // The same on several key columns, the first deciding first.
    void sort(const QList<int> &cols, SortOrder order = SortOrder::Ascending);
    void sortRange(int col, int fromRow, int toRow, SortOrder order);
    // First row (from `startRow`, default the first non-fixed row) whose cell
    // in `col` equals `text` exactly; -1 when absent.
    int findRow(const QString &text, int col, int startRow = -1) const;

    // Subtotal rows: for each run of equal `groupCol` values, a row with the
    // sums of the `sumCols` inserted after the run, marked as subtotal; its
    // `groupCol` cell reads caption + " " + the group's value.
    void subtotal(int groupCol, const QList<int> &sumCols,
                  const QString &caption = QStringLiteral("Total"));
    void subtotal(int groupCol, int sumCol, const QString &caption = QStringLiteral("Total"));
    bool isSubtotal(int row) const;
    void removeSubtotals();             // also unfolds the data rows
    // Folds the data rows away so only the subtotal rows show, or unfolds them.
    void setSubtotalsCollapsed(bool collapsed);

    // Redraw off: no signals while filling; switching it on refreshes views once.
    bool redraw() const;
    void setRedraw(bool on);

    // Takes over everything of another grid: sizes, layout, cells, row data.
    void copyFrom(const Grid &other);

    // False when the file could not be written, and for the file that this
    // grid last failed to read: a file that could not be loaded is never
    // saved over with what the grid holds instead (mostly nothing).
    [[nodiscard]] bool saveGrid(const QString &path, GridSave what = GridSave::WithLayout) const;
    // False when the file cannot be read or is no grid file; the grid is then
    // unchanged, and the file is kept from saveGrid() until a load succeeds.
    bool loadGrid(const QString &path, GridSave what = GridSave::WithLayout);
    // The file the last loadGrid() could not read (empty when it could).
    const QString &unreadableFile() const { return m_unreadable; }
    // A real .xlsx spreadsheet of the visible cells; numbers are stored as
    // numbers (texts with a leading zero such as "0012" stay texts).
    [[nodiscard]] bool saveAsXlsx(const QString &path, const QString &sheetName = QStringLiteral("Blad1")) const;

signals:
    void cellChanged(int row, int col);
    void layoutChanged();      // widths, hidden state, formats, lists changed
    void dataReset();          // sizes, load, sort, clear, subtotals
    void currentChanged(int row, int col);

private:
    struct Cell {
        QString text;
        CellCheck check = CellCheck::None;
        QColor back;
        QColor fore;
    };
    struct Column {
        bool hidden = false;
        int width = -1;
        QString format;
        QString editMask;
        int maxLength = 0;
        QString comboList;
        ChoiceList choices;     // comboList read once
        int alignment = 0;
        ColType type = ColType::Text;
        bool merge = false;
    };
    struct Row {
        QVector<Cell> cells;
        bool hidden = false;
        bool folded = false;    // hidden by collapsed subtotals
        int height = -1;
        QVariant data;
        bool subtotal = false;
    };
    friend class GridFile;

    bool valid(int row, int col) const;
    Row makeRow() const;
    void emitCell(int row, int col);
    void emitLayout();
    void emitReset();
    void sortRows(const QList<int> &keyCols, int fromRow, int toRow, SortOrder order);

    QVector<Row> m_rows;
    QString m_unreadable;
    QVector<Column> m_cols;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    int m_row = 0;
    int m_col = 0;
    bool m_editable = false;
    bool m_redraw = true;
};

// Why a save of `grid` failed as far as the grid knows, for a message: that
// the file could not be read and so is not overwritten; empty otherwise.
QString nietGelezen(const Grid &grid);

} // namespace qor
