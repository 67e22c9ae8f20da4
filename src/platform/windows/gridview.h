#pragma once
// The on-screen table of a Grid. The Grid stays the working data; the view
// only shows it and writes the user's edits back into it.
//
// Row 0 of the grid is the horizontal header; further fixed rows and the fixed
// columns are shown in the header colour and cannot be edited. Hidden rows and
// columns, widths in twips (1440 per inch at the screen's logical DPI),
// formats, choice lists (edited with a combo box that shows the texts and
// stores the code), check boxes, edit masks, colours and merged columns follow
// the grid's settings and signals.

#include "platform/grid.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

namespace qor {

// The adapter between a Grid and Qt's item views. Model rows are grid rows
// without the header row (when the grid has fixed rows).
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(Grid *grid, QObject *parent = nullptr);

    Grid *grid() const { return m_grid; }
    int headerRows() const;
    int toGridRow(int modelRow) const { return modelRow + headerRows(); }
    int toModelRow(int gridRow) const { return gridRow - headerRows(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    bool isCheckCell(int gridRow, int col) const;

signals:
    // A cell was changed by the user (typing, choice or check box).
    void edited(int row, int col);
    void layoutNeeded();

private:
    void onCellChanged(int row, int col);
    void onLayoutChanged();
    void onReset();

    QPointer<Grid> m_grid;
};

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);

    // The grid shown; not owned (grids often outlive their window).
    void setGrid(Grid *grid);
    Grid *grid() const;
    GridModel *gridModel() const { return m_model; }

    // Widths and heights of the design are in twips for the small system
    // font the windows were drawn with; texts in the font this view really
    // uses need more room. Design sizes therefore grow by the ratio of this
    // view's font to the design font (never shrink), horizontally by the
    // average character width and vertically by the line height.
    int twipsToPixels(int twips) const;
    int pixelsToTwips(int pixels) const;
    int twipsToPixelsY(int twips) const;
    double fontScaleX() const;
    double fontScaleY() const;

    // List-style row selection (whole rows) instead of single cells.
    void setRowSelection(bool on);
    // Clicking a column heading sorts on that column (again: reverses).
    void setSortOnHeaderClick(bool on);
    // Fits a column to its contents and keeps the width in the grid.
    void autoSizeCol(int col);
    // The grid rows of the selection, ascending.
    QList<int> selectedRows() const;
    // The view position of a grid cell (tests, windows placing pop-ups).
    QModelIndex indexOf(int row, int col) const;
    // Starts editing the cell once the event loop runs again, when the view
    // is shown and the cell is still the grid's current one: a window whose
    // typing columns take input without a double click.
    void editSoon(int row, int col);

signals:
    void cellEdited(int row, int col);
    void rowClicked(int row, int col);
    void rowDoubleClicked(int row, int col);
    void headerClicked(int col);

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyLayout();
    void applySpans();
    // The width of a column: its design width for this view's font, and at
    // least as wide as its heading.
    int designWidth(int col) const;
    void followGridCurrent(int row, int col);
    void onHeaderClicked(int section);

    GridModel *m_model = nullptr;
    bool m_sortOnClick = false;
    int m_sortCol = -1;
    SortOrder m_sortOrder = SortOrder::Ascending;
    bool m_syncing = false;
};

// Converts an edit mask as the windows write it ("00/00/0000": 0 digit,
// 9 optional digit, # digit or sign, L letter, ? optional letter, A letter or
// digit, a optional letter or digit, & any character, C optional character,
// > upper case, < lower case, \ literal next) into a QLineEdit input mask.
QString toQtInputMask(const QString &mask);

} // namespace qor
