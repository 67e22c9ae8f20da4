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

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace qor {

enum class GridSave { WithLayout, DataOnly };
enum class SortOrder { Ascending, Descending };
enum class CellCheck { None = 0, Checked = 1, Unchecked = 2 };

class Grid : public QObject {
    Q_OBJECT
public:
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
    double valueMatrix(int row, int col) const;             // Val of the text
    // The whole row as tab-separated text (AddItem / row text).
    void addItem(const QString &tabSeparated, int atRow = -1);
    void removeItem(int row);
    void clear();                       // all cells empty, sizes kept
    void clearData();                   // cells below the fixed rows empty

    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    int colWidth(int col) const;        // twips as the windows were designed; -1 default
    void setColWidth(int col, int twips);
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);
    QString colFormat(int col) const;   // a values::Format pattern
    void setColFormat(int col, const QString &pattern);
    QString colEditMask(int col) const;
    void setColEditMask(int col, const QString &mask);
    QString colComboList(int col) const; // "|#1;text|#2;text" or "a|b|c"
    void setColComboList(int col, const QString &list);
    int colAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    bool editable() const;
    void setEditable(bool on);

    // Check-box cells: 1 ticked, 2 not ticked, 0 none.
    CellCheck cellChecked(int row, int col) const;
    void setCellChecked(int row, int col, CellCheck state);

    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant &data);

    // The display text of a cell: the choice text for a choice cell, the
    // formatted value for a column with a format, else the text.
    QString displayText(int row, int col) const;

    int row() const;                    // current cell
    int col() const;
    void setCurrent(int row, int col);

    // Sorts the rows below the fixed rows on one column; numbers compare as
    // numbers when both cells read as numbers, texts without case otherwise.
    void sort(int col, SortOrder order = SortOrder::Ascending);
    void sortRange(int col, int fromRow, int toRow, SortOrder order);
    // First row (from `startRow`, default the first non-fixed row) whose cell
    // in `col` equals `text` exactly; -1 when absent.
    int findRow(const QString &text, int col, int startRow = -1) const;

    // Subtotal rows: for each group of equal `groupCol` values, a row with the
    // sum of `sumCol` inserted after the group, marked as subtotal.
    void subtotal(int groupCol, int sumCol, const QString &caption = QString());
    bool isSubtotal(int row) const;
    void removeSubtotals();

    bool saveGrid(const QString &path, GridSave what = GridSave::WithLayout) const;
    bool loadGrid(const QString &path, GridSave what = GridSave::WithLayout);
    // A real .xlsx spreadsheet of the visible cells.
    bool saveAsXlsx(const QString &path, const QString &sheetName = QStringLiteral("Blad1")) const;

signals:
    void cellChanged(int row, int col);
    void layoutChanged();      // sizes, hidden state or widths changed
    void dataReset();          // load, sort, clear

private:
    struct Cell {
        QString text;
        CellCheck check = CellCheck::None;
    };
    struct Column {
        bool hidden = false;
        int width = -1;
        QString format;
        QString editMask;
        QString comboList;
        int alignment = 0;
    };
    struct Row {
        QVector<Cell> cells;
        bool hidden = false;
        int height = -1;
        QVariant data;
        bool subtotal = false;
    };
    friend class GridFile;
    QVector<Row> m_rows;
    QVector<Column> m_cols;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    int m_row = 0;
    int m_col = 0;
    bool m_editable = false;
};

} // namespace qor
