#include "platform/windows/gridview.h"

#include "platform/values.h"
#include "platform/windows/bedraginvoer.h"
#include "platform/windows/tijdtoetsen.h"
#include "platform/windows/toetsweigering.h"

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace qor {

QString toQtInputMask(const QString &mask)
{
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        switch (c.unicode()) {
        case '0': out += QLatin1Char('9'); break;
        case '9': out += QLatin1Char('0'); break;
        case '#': out += QLatin1Char('#'); break;
        case 'L': out += QLatin1Char('A'); break;
        case '?': out += QLatin1Char('a'); break;
        case 'A': out += QLatin1Char('N'); break;
        case 'a': out += QLatin1Char('n'); break;
        case '&': out += QLatin1Char('X'); break;
        case 'C': out += QLatin1Char('x'); break;
        case '>': out += QLatin1Char('>'); break;
        case '<': out += QLatin1Char('<'); break;
        case '\\':
            if (i + 1 < mask.size()) {
                const QChar next = mask.at(++i);
                if (qtSpecial.contains(next))
                    out += QLatin1Char('\\');
                out += next;
            }
            break;
        default:
            if (qtSpecial.contains(c))
                out += QLatin1Char('\\');
            out += c;
        }
    }
    return out;
}

QString longestMaskValue(const QString &mask)
{
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        switch (c.unicode()) {
        case '0': case '9': case '#': out += QLatin1Char('0'); break;
        case 'L': case '?': case 'A': case 'a': case '&': case 'C': out += QLatin1Char('M'); break;
        case '>': case '<': break;
        case '\\':
            if (i + 1 < mask.size())
                out += mask.at(++i);
            break;
        default: out += c;
        }
    }
    return out;
}

namespace {

// The list's entries stand for codes other than their texts.
bool metCodes(const ChoiceList &choices)
{
    return std::any_of(choices.entries.begin(), choices.entries.end(),
                       [](const ChoiceEntry &e) { return e.code != e.text; });
}

} // namespace

// Editors of the grid's cells: a combo box for choice columns, a line edit
// (with the column's edit mask) for the others.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(GridModel *model, GridView *view)
        : QStyledItemDelegate(view), m_model(model), m_view(view) {}

    // Enter in an editor is the view's to handle: it closes the editor as Tab
    // does and goes on from there. Qt's own handling commits later, from the
    // event queue, while the key travels on to the table and the window: a
    // second step on the same key that crashed when it moved the focus.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *toets = static_cast<QKeyEvent *>(event);
            auto *editor = qobject_cast<QWidget *>(object);
            const bool enter = toets->key() == Qt::Key_Return || toets->key() == Qt::Key_Enter;
            auto *combo = qobject_cast<QComboBox *>(editor);
            if (enter && editor && !(toets->modifiers() & ~Qt::KeypadModifier)
                && !(combo && combo->view() && combo->view()->isVisible())) {
                m_view->enterInEditor(editor);
                return true;
            }
            // A key typed on a list of codes picks the entry of that code
            // ("3" the third kind), as the list's texts are picked by their
            // first letters.
            if (combo && !combo->isEditable() && !toets->text().isEmpty()) {
                const ChoiceList choices = ChoiceList::parse(m_model->grid()->colComboList(m_view->currentIndex().column()));
                for (int i = 0; metCodes(choices) && i < choices.entries.size() && i < combo->count(); ++i) {
                    if (choices.entries.at(i).code == toets->text()) {
                        combo->setCurrentIndex(i);
                        return true;
                    }
                }
            }
            // Tab closes the cell by the user's own key, as Enter does.
            if (toets->key() == Qt::Key_Tab || toets->key() == Qt::Key_Backtab) {
                const bool was = std::exchange(m_view->m_toetsSluit, true);
                const bool genomen = QStyledItemDelegate::eventFilter(object, event);
                m_view->m_toetsSluit = was;
                return genomen;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    // What the editor would put into the cell; nothing for an editor that
    // puts nothing (a fixed choice list showing no choice).
    std::optional<QString> waarde(QWidget *editor, const QModelIndex &index) const
    {
        if (auto *box = qobject_cast<QDateTimeEdit *>(editor)) {
            const auto cel = m_view->datumtijdcel(m_model->toGridRow(index.row()), index.column());
            if (cel && cel->tekst)
                return cel->tekst(box->dateTime());
            return std::nullopt;
        }
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const ChoiceList choices = ChoiceList::parse(m_model->grid()->colComboList(index.column()));
            const QString typed = combo->currentText();
            const int i = combo->currentIndex();
            if (i >= 0 && i < choices.entries.size() && choices.entries.at(i).text == typed)
                return choices.entries.at(i).code;
            if (!combo->isEditable())
                return std::nullopt;
            for (const ChoiceEntry &e : choices.entries)
                if (e.text == typed)
                    return e.code;
            return typed;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            QString text = edit->text();
            // A mask with nothing typed leaves only its separators: empty cell.
            if (!edit->inputMask().isEmpty() && !edit->hasAcceptableInput()) {
                bool typed = false;
                for (const QChar c : text)
                    if (c.isLetterOrNumber())
                        typed = true;
                if (!typed)
                    text.clear();
            }
            return text;
        }
        return std::nullopt;
    }

    // The editor holds what it opened with: nothing was typed or chosen.
    bool ongewijzigd(QWidget *editor, const QModelIndex &index) const
    {
        const auto w = waarde(editor, index);
        const QVariant begin = editor->property("qorBegin");
        return !w || (begin.isValid() && *w == begin.toString());
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        const Grid *g = m_model->grid();
        if (const auto cel = m_view->datumtijdcel(m_model->toGridRow(index.row()), index.column())) {
            auto *box = new QDateTimeEdit(parent);
            box->setObjectName(QStringLiteral("gridDatumtijd"));
            box->setDisplayFormat(cel->formaat);
            tijdtoetsenKoppelen(box);
            return box;
        }
        const QString list = g->colComboList(index.column());
        if (!list.isEmpty()) {
            const ChoiceList choices = ChoiceList::parse(list);
            auto *combo = new QComboBox(parent);
            combo->setObjectName(QStringLiteral("gridCombo"));
            combo->setEditable(choices.typingAllowed);
            for (const ChoiceEntry &e : choices.entries)
                combo->addItem(e.text, e.code);
            return combo;
        }
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("gridEdit"));
        const QString mask = g->colEditMask(index.column());
        if (!mask.isEmpty())
            edit->setInputMask(toQtInputMask(mask));
        else if (const int lengte = m_view->cellengte(m_model->toGridRow(index.row()), index.column()); lengte > 0)
            edit->setMaxLength(lengte);
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The view loads an open editor again whenever the grid refreshes
        // its cells (a column shown, a width set by a window's step): the
        // same value loaded again would wipe what the user is typing.
        const QString raw = index.data(Qt::EditRole).toString();
        const QVariant geladen = editor->property("qorCel");
        if (geladen.isValid() && geladen.toString() == raw)
            return;
        editor->setProperty("qorCel", raw);
        if (auto *box = qobject_cast<QDateTimeEdit *>(editor)) {
            const auto cel = m_view->datumtijdcel(m_model->toGridRow(index.row()), index.column());
            if (cel && cel->waarde.isValid())
                box->setDateTime(cel->waarde);
            // Typing starts at the first part, as the cell is read.
            box->setCurrentSectionIndex(0);
            editor->setProperty("qorBegin", waarde(editor, index).value_or(QString()));
            return;
        }
        tekstLaden(editor, index, raw);
        editor->setProperty("qorBegin", waarde(editor, index).value_or(QString()));
    }

    // A refused entry put back into the cell's editor, for the user to
    // correct: the editor opened with the cell's own (stored) value. Left
    // unchanged by a click elsewhere it is dropped, as any unchanged edit is.
    void invoerTonen(QWidget *editor, const QModelIndex &index, const QString &tekst) const
    {
        if (!tekstLaden(editor, index, tekst))
            return;
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->selectAll();
        editor->setProperty("qorBegin", waarde(editor, index).value_or(QString()));
    }

    // Shows a cell's text (a choice list: its code) in a choice list or a
    // line edit; false for other editors.
    bool tekstLaden(QWidget *editor, const QModelIndex &index, const QString &tekst) const
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const ChoiceList choices = ChoiceList::parse(m_model->grid()->colComboList(index.column()));
            const int i = choices.indexOfCode(tekst);
            combo->setCurrentIndex(i);
            if (i < 0 && combo->isEditable())
                combo->setEditText(tekst);
            // As in a line edit, the key that opened the editor replaces the
            // text instead of being added to the choice shown.
            if (combo->lineEdit())
                combo->lineEdit()->selectAll();
            return true;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            // A cell holding more than its bound (read from a store, or a
            // refused entry put back) opens whole: a line edit cuts a longer
            // text, and confirmed, the cut value would pass for what the
            // cell held. The cell's own check refuses it instead. Blanks a
            // store pads a field with are no more than the field holds: the
            // bound stays.
            if (edit->inputMask().isEmpty() && tekst.trimmed().size() > edit->maxLength())
                edit->setMaxLength(int(tekst.size()));
            edit->setText(tekst);
            return true;
        }
        return false;
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (const auto w = waarde(editor, index))
            model->setData(index, *w, Qt::EditRole);
    }

private:
    GridModel *m_model;
    GridView *m_view;
};

// ---------------------------------------------------------------------------

GridModel::GridModel(Grid *grid, QObject *parent) : QAbstractTableModel(parent), m_grid(grid)
{
    connect(grid, &Grid::cellChanged, this, &GridModel::onCellChanged);
    connect(grid, &Grid::layoutChanged, this, &GridModel::onLayoutChanged);
    connect(grid, &Grid::dataReset, this, &GridModel::onReset);
    connect(grid, &QObject::destroyed, this, &GridModel::onReset);
}

int GridModel::headerRows() const
{
    return m_grid && m_grid->fixedRows() > 0 ? 1 : 0;
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_grid)
        return 0;
    return std::max(m_grid->rows() - headerRows(), 0);
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_grid ? 0 : m_grid->cols();
}

bool GridModel::isCheckCell(int gridRow, int col) const
{
    return gridRow >= m_grid->fixedRows() && col >= m_grid->fixedCols()
        && (m_grid->cellChecked(gridRow, col) != CellCheck::None
            || m_grid->colDataType(col) == ColType::Boolean);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!m_grid || !index.isValid())
        return {};
    const int r = toGridRow(index.row());
    const int c = index.column();
    const bool fixed = r < m_grid->fixedRows() || c < m_grid->fixedCols();
    switch (role) {
    case Qt::DisplayRole:
        return m_grid->colDataType(c) == ColType::Boolean && !fixed ? m_grid->textMatrix(r, c)
                                                                   : m_grid->displayText(r, c);
    case Qt::EditRole:
        return m_grid->textMatrix(r, c);
    case Qt::CheckStateRole:
        if (!isCheckCell(r, c))
            return {};
        return m_grid->cellChecked(r, c) == CellCheck::Checked ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        if (const int a = m_grid->colAlignment(c))
            return a;
        const ColType type = m_grid->colDataType(c);
        const bool right = type == ColType::Number || type == ColType::Money || gridNumber(m_grid->textMatrix(r, c));
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
        const QColor back = m_grid->cellBackColor(r, c);
        if (back.isValid())
            return back;
        if (fixed)
            return QApplication::palette().button();
        return {};
    }
    case Qt::ForegroundRole: {
        const QColor fore = m_grid->cellForeColor(r, c);
        return fore.isValid() ? QVariant(fore) : QVariant();
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_grid || orientation != Qt::Horizontal || headerRows() == 0)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_grid->textMatrix(0, section);
    if (role == Qt::TextAlignmentRole && m_grid->colAlignment(section))
        return m_grid->colAlignment(section);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!m_grid || !index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int r = toGridRow(index.row());
    const int c = index.column();
    if (!m_grid->editable() || r < m_grid->fixedRows() || c < m_grid->fixedCols() || m_grid->isSubtotal(r)
        || geenInvoer(r, c))
        return f;
    if (isCheckCell(r, c))
        f |= Qt::ItemIsUserCheckable;
    if (m_grid->colDataType(c) != ColType::Boolean)
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_grid || !index.isValid())
        return false;
    const int r = toGridRow(index.row());
    const int c = index.column();
    if (role == Qt::CheckStateRole) {
        if (!(flags(index) & Qt::ItemIsUserCheckable))
            return false;
        const bool on = value.toInt() == Qt::Checked;
        m_voorRij = r;
        m_voorKol = c;
        m_voorTekst = m_grid->textMatrix(r, c);
        m_grid->setCellChecked(r, c, on ? CellCheck::Checked : CellCheck::Unchecked);
        emit edited(r, c);
        return true;
    }
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_voorRij = r;
    m_voorKol = c;
    m_voorTekst = m_grid->textMatrix(r, c);
    m_grid->setTextMatrix(r, c, value.toString());
    emit edited(r, c);
    return true;
}

std::optional<QString> GridModel::voorBewerking(int row, int col) const
{
    if (row != m_voorRij || col != m_voorKol)
        return std::nullopt;
    return m_voorTekst;
}

void GridModel::onCellChanged(int row, int col)
{
    if (row < headerRows()) {
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    const QModelIndex i = index(toModelRow(row), col);
    emit dataChanged(i, i);
}

void GridModel::onLayoutChanged()
{
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    emit layoutNeeded();
}

void GridModel::onReset()
{
    beginResetModel();
    endResetModel();
    emit layoutNeeded();
}

// ---------------------------------------------------------------------------

GridView::GridView(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("gridView"));
    geweigerdeToetsenMelden();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The cell that Enter or Tab reaches is scrolled into sight by as many
    // pixels as it needs: scrolling by whole columns would shift cells the
    // user is about to click further than the move asks for.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GridView::onHeaderClicked);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (m_model)
            emit rowClicked(m_model->toGridRow(i.row()), i.column());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (m_model)
            emit rowDoubleClicked(m_model->toGridRow(i.row()), i.column());
    });
}

void GridView::setGrid(Grid *grid)
{
    QAbstractItemModel *oldModel = m_model;
    QAbstractItemDelegate *oldDelegate = itemDelegate();
    m_model = grid ? new GridModel(grid, this) : nullptr;
    setModel(m_model);
    if (m_model)
        setItemDelegate(new GridDelegate(m_model, this));
    else
        setItemDelegate(new QStyledItemDelegate(this));
    if (oldDelegate && oldDelegate->parent() == this)
        oldDelegate->deleteLater();
    delete oldModel;
    if (!m_model)
        return;
    // An edit committed from an editor waits for the editor to close.
    connect(m_model, &GridModel::edited, this, [this](int row, int col) {
        const Bewerking b{row, col, m_model->voorBewerking(row, col).value_or(QString())};
        if (m_bijCommit > 0)
            m_uitgesteld.append(b);
        else
            naBewerking(b);
    });
    connect(m_model, &GridModel::layoutNeeded, this, &GridView::applyLayout);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int first, int last) {
        if (o != Qt::Horizontal || !m_model || !m_model->grid())
            return;
        for (int c = std::max(0, first); c <= last && c < m_model->grid()->cols(); ++c)
            setColumnWidth(c, designWidth(c));
        shareColumns();
    });
    // A longer text may need back the room its column gave up.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &GridView::shareColumnsSoon);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &GridView::shareColumnsSoon);
    connect(m_model, &QAbstractItemModel::modelReset, this, &GridView::shareColumnsSoon);
    connect(grid, &Grid::currentChanged, this, &GridView::followGridCurrent);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (m_syncing || !m_model || !current.isValid())
                    return;
                m_syncing = true;
                Grid *g = m_model->grid();
                g->setCurrent(m_model->toGridRow(current.row()), current.column());
                m_syncing = false;
                // The window's answer to the move may have moved the cursor on
                // (a new row, a column it skips): the view shows where it went.
                if (m_model && g->row() >= 0 && indexOf(g->row(), g->col()) != current)
                    followGridCurrent(g->row(), g->col());
            });
    applyLayout();
}

Grid *GridView::grid() const
{
    return m_model ? m_model->grid() : nullptr;
}

namespace {

// The design font (MS Sans Serif 8 at 96 dots per inch) measured the way
// Windows measures a dialog font: the average width of the letters, and the
// line height, in pixels.
constexpr double kDesignCharWidth = 6.0;
constexpr double kDesignLineHeight = 13.0;
constexpr double kDesignDpi = 96.0;

} // namespace

double GridView::fontScaleX() const
{
    const QFontMetricsF m(font());
    const double letters =
        m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    // Digits fill most cells of the lists; they must fit as the letters do.
    const double digits = m.horizontalAdvance(QStringLiteral("0123456789")) / 10.0;
    const double design = kDesignCharWidth * logicalDpiX() / kDesignDpi;
    return std::max(1.0, std::max(letters, digits) / design);
}

double GridView::fontScaleY() const
{
    const double design = kDesignLineHeight * logicalDpiY() / kDesignDpi;
    return std::max(1.0, QFontMetricsF(font()).height() / design);
}

int GridView::twipsToPixels(int twips) const
{
    return qRound(twips * logicalDpiX() / 1440.0 * fontScaleX());
}

int GridView::pixelsToTwips(int pixels) const
{
    return qRound(pixels * 1440.0 / logicalDpiX() / fontScaleX());
}

int GridView::twipsToPixelsY(int twips) const
{
    return qRound(twips * logicalDpiY() / 1440.0 * fontScaleY());
}

void GridView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // Windows grow the fonts of their grids with the window: the columns follow.
    if (event->type() == QEvent::FontChange)
        applyLayout();
}

void GridView::setRowSelection(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void GridView::setSortOnHeaderClick(bool on)
{
    m_sortOnClick = on;
    horizontalHeader()->setSortIndicatorShown(on);
}

void GridView::autoSizeCol(int col)
{
    if (!m_model || col < 0 || col >= m_model->columnCount())
        return;
    resizeColumnToContents(col);
    m_model->grid()->setColWidth(col, pixelsToTwips(columnWidth(col)));
    shareColumns();
}

QList<int> GridView::selectedRows() const
{
    QList<int> rows;
    if (!m_model)
        return rows;
    for (const QModelIndex &i : selectionModel()->selectedIndexes()) {
        const int r = m_model->toGridRow(i.row());
        if (!rows.contains(r))
            rows.append(r);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

QModelIndex GridView::indexOf(int row, int col) const
{
    return m_model ? m_model->index(m_model->toModelRow(row), col) : QModelIndex();
}

void GridView::editSoon(int row, int col)
{
    if (!isVisible())
        return;
    QTimer::singleShot(0, this, [this, row, col] {
        if (Grid *g = grid(); g && g->row() == row && g->col() == col && heeftFocus() && state() != EditingState)
            edit(indexOf(row, col));
    });
}

std::optional<Datumtijdcel> GridView::datumtijdcel(int row, int col) const
{
    if (!m_datumtijd)
        return std::nullopt;
    return m_datumtijd(row, col);
}

int GridView::cellengte(int row, int col) const
{
    const Grid *g = grid();
    if (g && g->colMaxLength(col) > 0)
        return g->colMaxLength(col);
    return m_cellengtes ? std::max(m_cellengtes(row, col), 0) : 0;
}

bool GridView::heeftFocus() const
{
    const QWidget *f = QApplication::focusWidget();
    return f && (f == this || isAncestorOf(f));
}

void GridView::weigeren()
{
    ++m_weigeringen;
    m_geweigerd = true;
    if (m_inStap)
        m_stapGeweigerd = true;
}

void GridView::terugInBewerking(int row, int col)
{
    weigeren();
    // Outside an after-edit step (a guard refusing to open a cell) there is
    // no entry to show again.
    if (!m_inStap)
        m_invoer.reset();
    const QPersistentModelIndex toen = currentIndex();
    const quint64 klikken = m_klikken;
    naFocusTerug([this, row, col, toen, klikken] {
        const std::optional<Invoer> invoer = std::exchange(m_invoer, std::nullopt);
        // The focus went elsewhere: no editor is opened behind the user's back.
        if (!heeftFocus() || state() == EditingState)
            return;
        const QModelIndex cel = indexOf(row, col);
        if (!cel.isValid())
            return;
        // Another cell chosen while the window waited for the focus (a key
        // that moved the cursor, a click on any other cell, even the one the
        // cursor stood on) is the user's choice: the cell refused does not
        // open over it, and the cursor stays where he put it.
        if (currentIndex() != toen || (m_klikken != klikken && currentIndex() != cel))
            return;
        setCurrentIndex(cel);
        if (currentIndex() != cel)
            return;
        edit(cel);
        if (state() != EditingState)
            return;
        auto *d = dynamic_cast<GridDelegate *>(itemDelegate());
        if (invoer && invoer->row == row && invoer->col == col && d && indexWidget(cel))
            d->invoerTonen(indexWidget(cel), cel, invoer->tekst);
    });
}

bool GridView::bedragGeweigerd(const Bewerking &b)
{
    Grid *g = grid();
    if (!g || b.row >= g->rows() || b.col >= g->cols() || g->colDataType(b.col) != ColType::Money)
        return false;
    const QString getypt = g->textMatrix(b.row, b.col);
    qint64 centen = 0;
    if (getyptBedrag(getypt, &centen)) {
        // The cell shows what is counted: "1.250,00" is 1250.00.
        const QString tekst = getypt.trimmed().isEmpty() ? QString() : values::euroTekst(centen);
        if (tekst != getypt)
            g->setTextMatrix(b.row, b.col, tekst);
        return false;
    }
    // No amount: the cell keeps what it held, the window's step does not
    // run, and the entry waits in the cell's editor for the user to correct.
    g->setTextMatrix(b.row, b.col, b.vorige);
    const Bewerking *buiten = std::exchange(m_inStap, &b);
    const bool buitenGeweigerd = m_stapGeweigerd;
    m_invoer = Invoer{b.row, b.col, getypt};
    terugInBewerking(b.row, b.col);
    m_inStap = buiten;
    m_stapGeweigerd = buitenGeweigerd;
    geenBedrag(window(), getypt);
    return true;
}

std::optional<GridView::Onderbroken> GridView::onderbreken()
{
    QWidget *editor = state() == EditingState ? indexWidget(m_bewerkt) : nullptr;
    if (!editor)
        return std::nullopt;
    const QModelIndex cel = m_bewerkt;
    std::optional<Onderbroken> uit;
    auto *d = dynamic_cast<GridDelegate *>(itemDelegate());
    if (d && !d->ongewijzigd(editor, cel)) {
        uit = Onderbroken{m_model->toGridRow(cel.row()), cel.column(), {}};
        if (auto *box = qobject_cast<QDateTimeEdit *>(editor))
            uit->invoer = box->dateTime();
        else
            uit->invoer = d->waarde(editor, cel).value_or(QString());
    }
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    return uit;
}

void GridView::hervatten(const Onderbroken &bewerking)
{
    const QModelIndex cel = indexOf(bewerking.row, bewerking.col);
    if (!cel.isValid() || state() == EditingState)
        return;
    if (currentIndex() != cel)
        setCurrentIndex(cel);
    if (currentIndex() != cel)
        return;
    edit(cel);
    QWidget *editor = state() == EditingState ? indexWidget(cel) : nullptr;
    auto *d = dynamic_cast<GridDelegate *>(itemDelegate());
    if (!editor || !d)
        return;
    // What the user typed, as he left it: the cursor after it.
    if (auto *box = qobject_cast<QDateTimeEdit *>(editor)) {
        box->setDateTime(bewerking.invoer.toDateTime());
    } else if (d->tekstLaden(editor, cel, bewerking.invoer.toString())) {
        if (auto *tekst = qobject_cast<QLineEdit *>(editor))
            tekst->end(false);
        else if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->lineEdit())
            combo->lineEdit()->end(false);
    }
}

void GridView::naBewerking(const Bewerking &b)
{
    QPointer<GridView> zelf(this);
    naBewerkingStap(b);
    if (zelf && !stapOnderweg())
        emit stapAfgerond();
}

void GridView::naBewerkingStap(const Bewerking &b)
{
    if (bedragGeweigerd(b))
        return;
    QPointer<GridView> zelf(this);
    const Bewerking *buiten = std::exchange(m_inStap, &b);
    const bool buitenGeweigerd = std::exchange(m_stapGeweigerd, false);
    emit cellEdited(b.row, b.col);
    if (!zelf)
        return;
    m_inStap = buiten;
    const bool geweigerd = std::exchange(m_stapGeweigerd, buitenGeweigerd);
    Grid *g = grid();
    if (!geweigerd || !m_terugzetten || !g || b.row >= g->rows() || b.col >= g->cols())
        return;
    // The store keeps what the cell held; so does the screen. The entry
    // waits for the editor that opens again on it.
    m_invoer = Invoer{b.row, b.col, g->textMatrix(b.row, b.col)};
    if (m_invoer->tekst != b.vorige)
        g->setTextMatrix(b.row, b.col, b.vorige);
}

void GridView::naFocusTerug(std::function<void()> stap)
{
    QPointer<GridView> zelf(this);
    QTimer::singleShot(0, this, [zelf, stap] {
        if (!zelf)
            return;
        QWidget *venster = zelf->window();
        const QWidget *modaal = QApplication::activeModalWidget();
        const bool terug = venster->isActiveWindow() && !QApplication::activePopupWidget()
                           && (!modaal || modaal == venster);
        if (terug) {
            stap();
            return;
        }
        // A message box still holds the focus: wait until it is back in
        // this window, and let that focus change settle first.
        auto verbinding = std::make_shared<QMetaObject::Connection>();
        *verbinding = connect(qApp, &QApplication::focusChanged, zelf, [zelf, stap, venster, verbinding](QWidget *,
                                                                                                      QWidget *nu) {
            if (!nu || nu->window() != venster)
                return;
            disconnect(*verbinding);
            QTimer::singleShot(0, zelf, stap);
        });
    });
}

bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // No cell opens in a row or column the user cannot see: with every row
    // of a list hidden (narrowed to a club none of its members belong to)
    // the cursor has nowhere shown to go, and a key typed would otherwise
    // open an editor in the hidden row it was left on.
    if (index.isValid() && (isRowHidden(index.row()) || isColumnHidden(index.column())))
        return false;
    // A click on the selected cell opens it at once, its text chosen whole as
    // when a key opens it: Qt waits a double-click time first, and a key
    // typed meanwhile is lost when the cell opens late.
    if (trigger == SelectedClicked && (editTriggers() & SelectedClicked) && index.isValid()
        && selectionModel()->isSelected(index) && state() != EditingState) {
        if (!edit(index, AllEditTriggers, nullptr))
            return false;
        if (auto *tekst = qobject_cast<QLineEdit *>(indexWidget(index)))
            tekst->selectAll();
        return true;
    }
    // A double click opens the cell it is on, as the current cell. Qt opens
    // it wherever the cursor stands: the click that took the focus from a
    // cell being typed ran the window's step for that cell, which may have
    // moved the cursor on, and the cell in edit would not be the one shown
    // as current. A double click the window takes for itself (one that
    // hides its column) opens nothing and leaves the cursor where the
    // window put it.
    if (trigger == DoubleClicked && index.isValid() && index != currentIndex()) {
        if (!(editTriggers() & DoubleClicked))
            return false;
        kiesGeklikt(index);
        if (currentIndex() != index)
            return false;
    }
    if (!QTableView::edit(index, trigger, event))
        return false;
    if (state() == EditingState)
        m_bewerkt = index;
    return true;
}

void GridView::setGeenInvoer(std::function<bool(int row, int col)> cellen)
{
    if (!m_model)
        return;
    m_model->setGeenInvoer(std::move(cellen));
    viewport()->update();
}

void GridView::commitData(QWidget *editor)
{
    // A click elsewhere ends an edit the user did not change: there is
    // nothing to store and nothing to check (a cell the window opened for
    // him and he passed by). What Enter or Tab confirms is taken as it stands.
    if (!m_enter && !m_toetsSluit && indexWidget(m_bewerkt) == editor)
        if (auto *d = dynamic_cast<GridDelegate *>(itemDelegate()); d && d->ongewijzigd(editor, m_bewerkt))
            return;
    ++m_bijCommit;
    QTableView::commitData(editor);
    --m_bijCommit;
    // Nearly always the editor closes next and runs the steps; should it
    // stay open, they run as soon as the event loop does.
    if (!m_uitgesteld.isEmpty())
        QTimer::singleShot(0, this, [this] {
            if (state() != EditingState)
                naBewerkingen();
        });
}

void GridView::enterInEditor(QWidget *editor)
{
    m_enter = true;
    QAbstractItemDelegate *d = itemDelegate();
    emit d->commitData(editor);
    emit d->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    m_enter = false;
}

void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool enter = std::exchange(m_enter, false);
    const bool volgende = hint == QAbstractItemDelegate::EditNextItem;
    const bool vorige = hint == QAbstractItemDelegate::EditPreviousItem;
    const QPersistentModelIndex bewerkt = m_bewerkt;
    if (editor && indexWidget(bewerkt) == editor)
        m_bewerkt = QPersistentModelIndex();
    QTableView::closeEditor(editor, volgende || vorige || enter ? QAbstractItemDelegate::NoHint : hint);
    m_geweigerd = false;
    QPointer<GridView> zelf(this);
    naBewerkingen();
    if (!zelf || m_geweigerd || !(volgende || vorige || enter))
        return;
    // The key goes on only from where the user typed: the after-edit step may
    // have moved the cursor (a new row, a column it skips) or the focus.
    if (!heeftFocus() || state() == EditingState || currentIndex() != bewerkt)
        return;
    if (volgende || vorige) {
        verder(vorige, true);
        return;
    }
    // Enter goes on as Enter on the cell does: the window's own Enter where
    // it has one (its filter on the table sees the key), else the next cell.
    QKeyEvent toets(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    m_naEnter = true;
    QCoreApplication::sendEvent(this, &toets);
    if (zelf)
        m_naEnter = false;
}

void GridView::naBewerkingen()
{
    QPointer<GridView> zelf(this);
    while (zelf && !m_uitgesteld.isEmpty())
        naBewerking(m_uitgesteld.takeFirst());
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    m_weigeringenBijToets = m_weigeringen;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && state() != EditingState && !(event->modifiers() & ~Qt::KeypadModifier) && grid()
        && grid()->editable() && editTriggers() != NoEditTriggers) {
        verder(false, m_naEnter && m_verderTypen);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
    // A key that moved the cursor where the window moved it on (a column it
    // skips): Qt chose the cell the key reached all the same.
    if (!(event->modifiers() & Qt::ShiftModifier))
        selectieVolgen();
}

void GridView::keyboardSearch(const QString &search)
{
    if (grid() && grid()->editable() && editTriggers() != NoEditTriggers) {
        // Qt searches with a key that opened no cell: in a table the user
        // types in, that key was typed on a cell that takes no input. A
        // window that refused it itself has said why already.
        if (!search.trimmed().isEmpty() && search.at(0).isPrint() && m_weigeringen == m_weigeringenBijToets)
            toetsWeigeren();
        return;
    }
    QTableView::keyboardSearch(search);
}

void GridView::toetsWeigeren()
{
    QApplication::beep();
    const QRect cel = visualRect(currentIndex());
    if (cel.isValid() && isVisible())
        QToolTip::showText(viewport()->mapToGlobal(cel.bottomLeft()), geenInvoerTekst(), viewport(), cel);
}

QString GridView::geenInvoerTekst()
{
    return QStringLiteral("In deze cel kan niets worden ingevoerd.");
}

void GridView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // An editor opened while the window was not active (a message box just
    // answered) did not get the focus; when the window gives it back to the
    // table, what the user types goes into the cell shown open.
    if (state() == EditingState)
        if (QWidget *editor = indexWidget(m_bewerkt); editor && editor->isVisible())
            editor->setFocus(Qt::OtherFocusReason);
}

void GridView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    if (heeftFocus() || state() != EditingState)
        return;
    // An editor that did not hold the focus itself (opened while the window
    // was not active) is finished as leaving the table finishes any edit.
    if (QWidget *editor = indexWidget(m_bewerkt)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    m_klik = true;
    ++m_klikken;
    // The cell under the pointer as the table stood when it was pressed: the
    // press may make the window lay the table out anew (a column hidden).
    const QModelIndex geklikt = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
    // Qt hands a press on a check box to the box alone, and the cell stays
    // where the cursor was: what the user types next would go into a cell he
    // left. The cell clicked is the current one, check box or not (without
    // scrolling, so the release still lands on the box pressed), unless the
    // press hid it.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && geklikt.isValid()
        && !isColumnHidden(geklikt.column()) && !isRowHidden(geklikt.row()))
        kiesGeklikt(geklikt);
    m_klik = false;
    // The window may have moved the cursor from the cell clicked (a column it
    // skips); Qt has selected the cell clicked all the same.
    if (event->modifiers() == Qt::NoModifier)
        selectieVolgen();
}

void GridView::kiesGeklikt(const QModelIndex &geklikt)
{
    if (!geklikt.isValid() || currentIndex() == geklikt || !(geklikt.flags() & Qt::ItemIsEnabled)
        || state() == EditingState)
        return;
    const bool klik = std::exchange(m_klik, true);
    const bool schuiven = hasAutoScroll();
    setAutoScroll(false);
    const auto hoe = selectionBehavior() == SelectRows
                         ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                         : QItemSelectionModel::ClearAndSelect;
    selectionModel()->setCurrentIndex(geklikt, hoe);
    setAutoScroll(schuiven);
    m_klik = klik;
}

void GridView::bewerkingLaten()
{
    m_uitgesteld.clear();
    m_invoer.reset();
    if (QWidget *editor = indexWidget(m_bewerkt)) {
        m_bewerkt = QPersistentModelIndex();
        QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
}

void GridView::selectieVolgen()
{
    // Only the one cell highlighted besides the cursor moves to it: rows
    // chosen in a list, or several cells the user chose, stay chosen.
    QItemSelectionModel *keuze = selectionModel();
    const QModelIndex huidig = currentIndex();
    if (!keuze || !huidig.isValid() || selectionBehavior() != SelectItems)
        return;
    const QModelIndexList gekozen = keuze->selectedIndexes();
    if (gekozen.size() == 1 && gekozen.first() != huidig)
        keuze->select(huidig, QItemSelectionModel::ClearAndSelect);
}

QModelIndex GridView::volgendeInvoercel(const QModelIndex &van, bool terug) const
{
    if (!model() || !van.isValid())
        return {};
    const int rijen = model()->rowCount(), kolommen = model()->columnCount();
    // The fixed columns hold the rows' labels, no cells to type in.
    const int vast = grid() ? grid()->fixedCols() : 0;
    int r = van.row(), c = van.column();
    for (qint64 stap = 0; stap < qint64(rijen) * kolommen; ++stap) {
        c += terug ? -1 : 1;
        if (c >= kolommen) {
            c = 0;
            r = (r + 1) % rijen;
        } else if (c < 0) {
            c = kolommen - 1;
            if (--r < 0)
                return {};   // the first cell: nothing before it
        }
        if (c < vast || isRowHidden(r) || isColumnHidden(c) || columnWidth(c) <= 0)
            continue;
        const QModelIndex cel = model()->index(r, c);
        if (cel.flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))
            return cel;
    }
    return {};
}

void GridView::verder(bool terug, bool openen)
{
    if (!model())
        return;
    // On to the next cell that takes input: a total, a fixed mark or a
    // subtotal row is passed by, so that what is typed next lands in a cell
    // that keeps it.
    const QModelIndex volgende = volgendeInvoercel(currentIndex(), terug);
    if (!volgende.isValid() || volgende == currentIndex())
        return;
    setCurrentIndex(volgende);
    // The window may have moved the cursor elsewhere on the way: a cell opens
    // only where the cursor stands.
    if (openen && currentIndex() == volgende && (volgende.flags() & Qt::ItemIsEditable)
        && !(editTriggers() & CurrentChanged))
        edit(volgende);
}

void GridView::kolomVerbergen(int col)
{
    Grid *g = grid();
    if (!g || col < 0 || col >= g->cols())
        return;
    if (g->col() == col) {
        int naar = -1;
        for (int c = col + 1; c < g->cols() && naar < 0; ++c)
            if (!g->colHidden(c))
                naar = c;
        for (int c = col - 1; c >= 0 && naar < 0; --c)
            if (!g->colHidden(c))
                naar = c;
        if (naar >= 0)
            g->setCurrent(g->row(), naar);
        else
            bewerkingLaten();   // no column left to type in
    }
    g->setColHidden(col, true);
}

void GridView::applyLayout()
{
    if (!m_model || !m_model->grid())
        return;
    const Grid *g = m_model->grid();
    horizontalHeader()->setVisible(m_model->headerRows() > 0);
    for (int c = 0; c < g->cols(); ++c) {
        setColumnHidden(c, g->colHidden(c));
        setColumnWidth(c, designWidth(c));
    }
    for (int mr = 0; mr < m_model->rowCount(); ++mr) {
        const int r = m_model->toGridRow(mr);
        setRowHidden(mr, g->rowHidden(r));
        if (g->rowHeight(r) > 0)
            setRowHeight(mr, twipsToPixelsY(g->rowHeight(r)));
    }
    if (m_model->headerRows() > 0 && g->rowHeight(0) > 0)
        horizontalHeader()->setFixedHeight(twipsToPixelsY(g->rowHeight(0)));
    applySpans();
    shareColumns();
    // The cursor never stays on a row the window hid (a list narrowed to one
    // club): what the user typed next would go into a row he cannot see. A
    // column hidden under it is the window's to move from (it knows which
    // cell takes the typing next).
    const int rij = shownRowNear(g->row());
    if (rij != g->row())
        m_model->grid()->setCurrent(rij, g->col());
    followGridCurrent(g->row(), g->col());
}

int GridView::shownRowNear(int row) const
{
    const Grid *g = m_model ? m_model->grid() : nullptr;
    if (!g || row < g->fixedRows() || row >= g->rows() || !g->rowHidden(row))
        return row;
    for (int i = row + 1; i < g->rows(); ++i)
        if (!g->rowHidden(i))
            return i;
    for (int i = row - 1; i >= g->fixedRows(); --i)
        if (!g->rowHidden(i))
            return i;
    return row;
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    shareColumns();
}

void GridView::shareColumnsSoon()
{
    if (m_shareQueued)
        return;
    m_shareQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_shareQueued = false;
        shareColumns();
    });
}

namespace {

// The cell's frame either side, and the grid line.
int celmarge(const QWidget *view)
{
    return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 1;
}

// A text's width as the cell lays it out: in parts of a pixel, rounded up,
// and a pixel for the text layout's own rounding of each glyph. Whole-pixel
// metrics round down as often as up, and a cell a fraction too narrow wraps
// its text at a blank or cuts it with "...".
int tekstbreedte(const QFont &letter, const QString &tekst)
{
    return int(std::ceil(QFontMetricsF(letter).horizontalAdvance(tekst))) + 1;
}

} // namespace

int GridView::valueWidth(int col) const
{
    const Grid *g = m_model->grid();
    QString langste = longestMaskValue(g->colEditMask(col));
    // A date is shown whole, typed or read: a column of dates is never
    // narrower than one.
    if (langste.isEmpty() && g->colDataType(col) == ColType::Date)
        langste = QStringLiteral("00/00/0000");
    if (langste.trimmed().isEmpty())
        return 0;
    return tekstbreedte(font(), langste) + celmarge(this);
}

int GridView::contentWidth(int col) const
{
    int nodig = std::max(headingWidth(col), valueWidth(col));
    const int marge = celmarge(this);
    const QFontMetrics fm(font());
    // A register of thousands of rows is measured by its first rows: the
    // measure runs on every change of the view's size.
    constexpr int kGemetenRijen = 2000;
    const int rijen = std::min(m_model->rowCount(), kGemetenRijen);
    for (int r = 0; r < rijen; ++r) {
        if (isRowHidden(r))
            continue;
        const QModelIndex i = m_model->index(r, col);
        if (i.data(Qt::CheckStateRole).isValid()) {
            nodig = std::max(nodig, style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + marge);
            continue;
        }
        const QString tekst = i.data(Qt::DisplayRole).toString().trimmed();
        if (tekst.isEmpty())
            continue;
        const QVariant letter = i.data(Qt::FontRole);
        const int breed = tekstbreedte(letter.isValid() ? letter.value<QFont>() : font(), tekst);
        nodig = std::max(nodig, breed + marge);
    }
    // An empty column keeps room for a few characters to be typed in it.
    return std::max(nodig, fm.horizontalAdvance(QStringLiteral("0000")) + marge);
}

void GridView::setColumnsWhole(bool on)
{
    m_kolommenHeel = on;
    m_gevraagdeBreedte = 0;
    updateGeometry();
}

QSize GridView::minimumSizeHint() const
{
    QSize s = QTableView::minimumSizeHint();
    if (!m_kolommenHeel || !m_model || !m_model->grid())
        return s;
    int breedte = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (verticalHeader()->isVisible())
        breedte += verticalHeader()->width();
    for (int c = 0; c < m_model->grid()->cols() && c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c) && designWidth(c) > 0)
            breedte += contentWidth(c);
    s.setWidth(std::max(s.width(), breedte));
    return s;
}

void GridView::shareColumns()
{
    if (m_sharing || !m_model || !m_model->grid())
        return;
    // A longer text or heading asks the window for more room.
    if (m_kolommenHeel) {
        const int nodig = minimumSizeHint().width();
        if (nodig != m_gevraagdeBreedte) {
            m_gevraagdeBreedte = nodig;
            updateGeometry();
        }
    }
    m_sharing = true;
    const Grid *g = m_model->grid();
    QList<int> kolommen, ontwerp, ruimte;
    int totaal = 0, vrij = 0;
    for (int c = 0; c < g->cols() && c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const int breedte = designWidth(c);
        if (breedte <= 0)
            continue;
        kolommen << c;
        ontwerp << breedte;
        totaal += breedte;
    }
    const int zicht = viewport()->width();
    const int teveel = totaal - zicht;
    if (teveel > 0)
        for (qsizetype k = 0; k < kolommen.size(); ++k) {
            const int over = std::max(0, ontwerp[k] - contentWidth(kolommen[k]));
            ruimte << over;
            vrij += over;
        }
    for (qsizetype k = 0; k < kolommen.size(); ++k) {
        int breedte = ontwerp[k];
        if (teveel > 0 && vrij > 0)
            breedte -= vrij <= teveel ? ruimte[k]
                                      : std::min(ruimte[k], int((qint64(ruimte[k]) * teveel + vrij - 1) / vrij));
        if (columnWidth(kolommen[k]) != breedte)
            setColumnWidth(kolommen[k], breedte);
    }
    m_sharing = false;
    // Qt moves an open editor to its resized column only on a later turn of
    // the event loop: until then it would stand beside the cell it types in
    // (a longer value confirmed in the cell before widens its column).
    if (state() == EditingState)
        updateEditorGeometries();
}

int GridView::designWidth(int col) const
{
    const int breedte = twipsToPixels(m_model->grid()->colWidth(col));
    if (breedte <= 0)
        return breedte;
    // A heading is never cut off, nor the longest value the column's field
    // holds: its column is at least as wide as both. A choice column shows
    // the text of each code it holds ("Standaard puntentelling" for 0),
    // which is read whole too.
    const int kop = m_model->headerRows() > 0 ? headingWidth(col) : 0;
    const int keuze = m_model->grid()->colComboList(col).isEmpty() ? 0 : contentWidth(col);
    return std::max({breedte, kop, valueWidth(col), keuze});
}

int GridView::headingWidth(int col) const
{
    const QHeaderView *kop = horizontalHeader();
    const QString tekst = m_model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
    if (tekst.isEmpty())
        return 0;
    // The current column's heading is drawn bold: every heading is measured
    // in that form, so the one the cursor moves to keeps its first letters.
    QFont vet = kop->font();
    vet.setBold(true);
    const QFontMetrics fm(vet);
    const int rand = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kop);
    int nodig = 0;
    for (const QString &regel : tekst.split(QLatin1Char('\n')))
        nodig = std::max(nodig, fm.horizontalAdvance(regel.trimmed()));
    nodig += 2 * rand + 2;
    // The sorted column's arrow takes room from its heading.
    if (kop->isSortIndicatorShown() && kop->sortIndicatorSection() == col)
        nodig += kop->height() / 2 + 2 * rand;
    return nodig;
}

void GridView::applySpans()
{
    clearSpans();
    const Grid *g = m_model->grid();
    for (int c = 0; c < g->cols(); ++c) {
        if (!g->colMerge(c))
            continue;
        int start = m_model->headerRows();
        while (start < g->rows()) {
            int end = start + 1;
            while (end < g->rows() && g->textMatrix(end, c) == g->textMatrix(start, c))
                ++end;
            if (end - start > 1 && !g->textMatrix(start, c).isEmpty())
                setSpan(m_model->toModelRow(start), c, end - start, 1);
            start = end;
        }
    }
}

void GridView::followGridCurrent(int row, int col)
{
    if (m_syncing || !m_model || !m_model->grid())
        return;
    const QModelIndex i = indexOf(row, col);
    if (i == currentIndex())
        return;
    m_syncing = true;
    // The cell shown chosen is the cell the cursor is on: a selection that
    // was the cursor's cell (or row) alone follows it, and so does none while
    // the user works in the table (rows just added); a wider selection the
    // user made stays as it is.
    const QModelIndex oud = currentIndex();
    const bool rijen = selectionBehavior() == SelectRows;
    const QModelIndexList gekozen = selectionModel()->selectedIndexes();
    bool volgt = gekozen.isEmpty() ? heeftFocus() : oud.isValid();
    for (const QModelIndex &g : gekozen)
        volgt = volgt && (rijen ? g.row() == oud.row() : g == oud);
    QItemSelectionModel::SelectionFlags hoe = QItemSelectionModel::NoUpdate;
    if (volgt)
        hoe = rijen ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                    : QItemSelectionModel::ClearAndSelect;
    // The header row as current cell means: no current row.
    if (i.isValid()) {
        selectionModel()->setCurrentIndex(i, hoe);
        selectieVolgen();
    } else if (row < m_model->headerRows()) {
        // No current cell, then no cell shown chosen either: a highlight
        // left behind would show a cell the keys no longer go to.
        if (volgt)
            selectionModel()->clearSelection();
        selectionModel()->clearCurrentIndex();
    }
    m_syncing = false;
}

void GridView::onHeaderClicked(int section)
{
    emit headerClicked(section);
    if (!m_sortOnClick || !m_model)
        return;
    m_sortOrder = section == m_sortCol && m_sortOrder == SortOrder::Ascending ? SortOrder::Descending
                                                                              : SortOrder::Ascending;
    m_sortCol = section;
    m_model->grid()->sort(section, m_sortOrder);
    horizontalHeader()->setSortIndicator(section, m_sortOrder == SortOrder::Ascending
                                                      ? Qt::AscendingOrder : Qt::DescendingOrder);
    shareColumns();
}

} // namespace qor
