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
#include <QDateTime>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QResizeEvent>
#include <QTableView>

#include <functional>
#include <optional>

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
    // Cells of an editable table that take no input (a computed total, a
    // fixed mark): shown as the others, never opened for typing.
    void setGeenInvoer(std::function<bool(int row, int col)> cellen) { m_geenInvoer = std::move(cellen); }
    bool geenInvoer(int gridRow, int col) const { return m_geenInvoer && m_geenInvoer(gridRow, col); }
    // The text the cell held before the user's last typed edit, while that
    // edit is the last one: what a refusal of the edit puts back. Nothing
    // for any other cell.
    std::optional<QString> voorBewerking(int row, int col) const;

signals:
    // A cell was changed by the user (typing, choice or check box).
    void edited(int row, int col);
    void layoutNeeded();

private:
    void onCellChanged(int row, int col);
    void onLayoutChanged();
    void onReset();

    QPointer<Grid> m_grid;
    std::function<bool(int row, int col)> m_geenInvoer;
    int m_voorRij = -1;
    int m_voorKol = -1;
    QString m_voorTekst;
};

class GridDelegate;

// A cell that holds a date and a time. Its one editor is a date-time box
// typed as it is shown (tijdtoetsen.h), however the cell is reached: a key
// typed on it, F2 or Enter where the window opens it, a double click.
struct Datumtijdcel {
    QString formaat;                                  // the box's display format
    QDateTime waarde;                                 // what the box opens with
    std::function<QString(const QDateTime &)> tekst;  // the value chosen, as the cell's text
};
// Which cells of a view are date-time cells, and how (nothing for the others).
using Datumtijdcellen = std::function<std::optional<Datumtijdcel>(int row, int col)>;

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);
    using QTableView::edit;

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
    // The view asks its window for the room its columns need to show every
    // heading and value whole, so that a table read without scrolling
    // sideways is never narrower than that (the window grows instead).
    void setColumnsWhole(bool on);
    QSize minimumSizeHint() const override;
    // The grid rows of the selection, ascending.
    QList<int> selectedRows() const;
    // The view position of a grid cell (tests, windows placing pop-ups).
    QModelIndex indexOf(int row, int col) const;
    // The grid row nearest `row` that is shown: itself, else the first shown
    // row below it, else the nearest above. A window that moves the cursor
    // after rows changed goes there, so that no key goes into a row hidden
    // from the user (a list narrowed to one club).
    int shownRowNear(int row) const;
    // Hides a column at the user's request (a double click on it). The
    // cursor first goes to the nearest column still shown, committing an
    // editor open on the column as any move does, so that neither what is
    // typed next nor an edit about to open lands in a column not seen.
    void kolomVerbergen(int col);
    // Starts editing the cell once the key or click in hand is done, when
    // the view is shown, has the focus and the cell is still the grid's
    // current one: a window whose typing columns take input without a double
    // click.
    void editSoon(int row, int col);

    // The editor and the focus, one way for every table (the race-day
    // windows' tables most of all):
    // - What the user typed reaches the window's after-edit step
    //   (cellEdited) once the cell's editor has closed, never while Qt is
    //   still committing the editor: a message box shown there cannot pull
    //   the editor away under Qt's feet.
    // - Enter in an editor closes it as Tab does; when the after-edit step
    //   took the value, left the cursor on the cell and the focus in the
    //   table, Enter then goes on as Enter on the cell does (the window's
    //   own Enter, else the next cell). Tab likewise goes on only then.
    // - Enter on a cell of an editable table goes on to the next cell.
    // - An editor never outlives its table's focus: when the focus leaves
    //   the table, what is open is committed and closed.
    //
    // The window's after-edit step refused what was typed: the key in hand
    // goes no further (the step said why in its message).
    void weigeren();
    // ... and the refused cell goes back into edit once the message box has
    // closed and the focus has come back to this table. When the focus went
    // elsewhere (the click that closed the cell was on another control) the
    // focus stays where the user clicked.
    void terugInBewerking(int row, int col);
    // A refused entry never stays in the grid, where saving another cell of
    // the row would store it: the refused cell goes back to what it held
    // before the edit (the screen shows what is stored), and the entry, as
    // the step left it, waits in the editor that opens again on the cell
    // for the user to correct (Escape, or a click elsewhere, drops it). For
    // tables whose rows are stored from their cells; a table whose step puts
    // its own value into a refused cell leaves it off.
    void setWeigeringTerugzetten(bool aan) { m_terugzetten = aan; }
    // Cells of this editable table that take no input (rows and columns of
    // the grid): Enter and Tab pass them by, as they pass by every cell that
    // takes no input. Such a cell may be current (a click chooses it), but
    // it never opens, and a key typed on it opens no other cell either.
    void setGeenInvoer(std::function<bool(int row, int col)> cellen);
    // A key typed on a cell that takes no input, here or wherever a window
    // keeps a cell closed, goes nowhere: the user hears it and reads why
    // at the cell (geenInvoerTekst()), and nothing in the table changes.
    void toetsWeigeren();
    static QString geenInvoerTekst();
    // Typing tables: after Tab, or Enter, out of a cell the next cell opens
    // for typing at once.
    void setVerderTypen(bool aan) { m_verderTypen = aan; }
    // True while a cell editor is open.
    bool bezigMetBewerken() const { return state() == EditingState; }
    // True from the moment an edit is taken into the grid until its
    // after-edit step is done (the window's checks, a refused entry put
    // back); stapAfgerond() follows then.
    bool stapOnderweg() const { return m_bijCommit > 0 || m_inStap || !m_uitgesteld.isEmpty(); }
    // Closes an open cell editor without taking what it holds, as Escape
    // does, and drops the after-edit steps still waiting: for a window
    // taken down while a cell is in edit, whose steps can no longer run.
    void bewerkingLaten();
    // Runs `stap` once the key in hand is done and the focus is back in this
    // view's window (a message box or a sub-window may still hold it).
    void naFocusTerug(std::function<void()> stap);
    // An edit still being typed when its window is asked to close: closing
    // stores nothing the user has not confirmed. onderbreken() closes the
    // open editor without storing and returns what the user typed in it
    // (nothing when he changed nothing); hervatten() opens the cell again
    // with that entry, when the window stays open.
    struct Onderbroken {
        int row = -1;
        int col = -1;
        QVariant invoer;   // the text (a choice list: its code), or a date-time box's moment
    };
    std::optional<Onderbroken> onderbreken();
    void hervatten(const Onderbroken &bewerking);
    // True while the current cell moves because the user clicked a cell: a
    // window that moves the cursor on a row change leaves a clicked cell be.
    bool doorKlik() const { return m_klik; }
    // True when this table or its open editor has the focus.
    bool heeftFocus() const;
    // The date-time cells of this view (rows and columns of the grid).
    void setDatumtijdcellen(Datumtijdcellen cellen) { m_datumtijd = std::move(cellen); }
    std::optional<Datumtijdcel> datumtijdcel(int row, int col) const;
    // The most characters a cell takes where the grid's column sets none
    // (an entry form whose rows are the fields of a store): the field's
    // length, 0 for no bound. A key past it does not go in, so that what is
    // stored is what the screen shows.
    void setCellengtes(std::function<int(int row, int col)> lengtes) { m_cellengtes = std::move(lengtes); }
    int cellengte(int row, int col) const;
    // The cell's text before the user's last edit (GridModel::voorBewerking).
    std::optional<QString> voorBewerking(int row, int col) const
    {
        return m_model ? m_model->voorBewerking(row, col) : std::nullopt;
    }

signals:
    void cellEdited(int row, int col);
    void stapAfgerond();
    void rowClicked(int row, int col);
    void rowDoubleClicked(int row, int col);
    void headerClicked(int col);

protected:
    void changeEvent(QEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    // In a table the user types in, a key that opens no cell searches
    // nothing: it never moves the cursor to another row behind his back,
    // and it is refused (toetsWeigeren()).
    void keyboardSearch(const QString &search) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class GridDelegate;
    // An edit whose after-edit step is still to run, with what the cell held.
    struct Bewerking {
        int row = -1;
        int col = -1;
        QString vorige;
    };
    // Runs the window's after-edit step of one edit; a refusal puts the
    // cell back as it was.
    void naBewerking(const Bewerking &b);
    void naBewerkingStap(const Bewerking &b);
    // A money cell (ColType::Money) takes an amount only: what was typed is
    // read as one and shown as counted, or refused with a message and put
    // back. True when refused.
    bool bedragGeweigerd(const Bewerking &b);
    // The one highlighted cell is the current one: a single selected cell
    // follows a cursor the window moved (two cells shown as current leave
    // the user guessing where a key goes).
    void selectieVolgen();
    // The cell the user clicked (or double clicked) becomes the current one,
    // as a click (doorKlik()), without scrolling.
    void kiesGeklikt(const QModelIndex &geklikt);
    // Enter in the open editor (the delegate's): commit and close it.
    void enterInEditor(QWidget *editor);
    // The after-edit steps of the edits committed while the editor closed.
    void naBewerkingen();
    // The first cell after `van` (before it with `terug`) that takes input,
    // in reading order past the last cell to the first; none before the first.
    QModelIndex volgendeInvoercel(const QModelIndex &van, bool terug) const;
    // Goes on from the current cell as Tab (or Shift+Tab) does; `openen`
    // opens the cell reached for typing.
    void verder(bool terug, bool openen);

    void applyLayout();
    void applySpans();
    // The width of a column: its design width for this view's font, and at
    // least as wide as its heading and the longest value it can hold.
    int designWidth(int col) const;
    // The width a column's heading needs, with the sorted column's arrow.
    int headingWidth(int col) const;
    // The width the longest value a column can hold needs (its edit mask
    // filled, a date), or 0 where its field does not bound it.
    int valueWidth(int col) const;
    // The width a column's heading and texts need in this view's font.
    int contentWidth(int col) const;
    // Columns wider together than the viewport give up the room their texts
    // leave, each in proportion, so that every column is in view where the
    // texts allow; where they fit, each has its design width.
    void shareColumns();
    void shareColumnsSoon();
    void followGridCurrent(int row, int col);
    void onHeaderClicked(int section);

    GridModel *m_model = nullptr;
    bool m_sortOnClick = false;
    int m_sortCol = -1;
    SortOrder m_sortOrder = SortOrder::Ascending;
    bool m_syncing = false;
    bool m_sharing = false;
    bool m_shareQueued = false;
    bool m_kolommenHeel = false;
    int m_gevraagdeBreedte = 0;   // the width last asked of the layout

    QPersistentModelIndex m_bewerkt;          // the cell whose editor is open
    int m_bijCommit = 0;                       // inside Qt's commit of an editor
    QList<Bewerking> m_uitgesteld;             // edits whose after-edit step waits
    const Bewerking *m_inStap = nullptr;       // the edit whose after-edit step runs
    bool m_stapGeweigerd = false;              // ... and that step refused it
    bool m_terugzetten = false;                // a refused cell goes back as it was
    // A refused entry, shown in its cell's editor when the cell opens again.
    struct Invoer {
        int row = -1;
        int col = -1;
        QString tekst;
    };
    std::optional<Invoer> m_invoer;
    bool m_enter = false;                      // the editor closes by Enter
    bool m_toetsSluit = false;                 // ... or by Tab
    bool m_naEnter = false;                    // the Enter that goes on after it
    bool m_geweigerd = false;                  // the after-edit step refused the key
    quint64 m_weigeringen = 0;                 // refusals so far (weigeren())
    quint64 m_weigeringenBijToets = 0;         // ... when the key in hand came
    bool m_verderTypen = false;
    bool m_klik = false;
    quint64 m_klikken = 0;                     // presses on the table so far
    Datumtijdcellen m_datumtijd;
    std::function<int(int row, int col)> m_cellengtes;
};

// Converts an edit mask as the windows write it ("00/00/0000": 0 digit,
// 9 optional digit, # digit or sign, L letter, ? optional letter, A letter or
// digit, a optional letter or digit, & any character, C optional character,
// > upper case, < lower case, \ literal next) into a QLineEdit input mask.
QString toQtInputMask(const QString &mask);
// The widest value an edit mask lets the user type: every place filled with
// a broad digit or letter, literals kept.
QString longestMaskValue(const QString &mask);

} // namespace qor
