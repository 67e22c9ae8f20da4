#include "platform/windows/gridview.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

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

namespace {

// Editors of the grid's cells: a combo box for choice columns, a line edit
// (with the column's edit mask) for the others.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(GridModel *model, QObject *parent)
        : QStyledItemDelegate(parent), m_model(model) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        const Grid *g = m_model->grid();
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
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString raw = index.data(Qt::EditRole).toString();
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const ChoiceList choices = ChoiceList::parse(m_model->grid()->colComboList(index.column()));
            const int i = choices.indexOfCode(raw);
            combo->setCurrentIndex(i);
            if (i < 0 && combo->isEditable())
                combo->setEditText(raw);
            // As in a line edit, the key that opened the editor replaces the
            // text instead of being added to the choice shown.
            if (combo->lineEdit())
                combo->lineEdit()->selectAll();
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            edit->setText(raw);
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const ChoiceList choices = ChoiceList::parse(m_model->grid()->colComboList(index.column()));
            QString value;
            const QString typed = combo->currentText();
            const int i = combo->currentIndex();
            if (i >= 0 && i < choices.entries.size() && choices.entries.at(i).text == typed) {
                value = choices.entries.at(i).code;
            } else if (combo->isEditable()) {
                value = typed;
                for (const ChoiceEntry &e : choices.entries)
                    if (e.text == typed) {
                        value = e.code;
                        break;
                    }
            } else {
                return;
            }
            model->setData(index, value, Qt::EditRole);
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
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
            model->setData(index, text, Qt::EditRole);
        }
    }

private:
    GridModel *m_model;
};

} // namespace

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
        const bool right = type == ColType::Number || gridNumber(m_grid->textMatrix(r, c));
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
    if (!m_grid->editable() || r < m_grid->fixedRows() || c < m_grid->fixedCols() || m_grid->isSubtotal(r))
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
        m_grid->setCellChecked(r, c, on ? CellCheck::Checked : CellCheck::Unchecked);
        emit edited(r, c);
        return true;
    }
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_grid->setTextMatrix(r, c, value.toString());
    emit edited(r, c);
    return true;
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
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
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
    connect(m_model, &GridModel::edited, this, &GridView::cellEdited);
    connect(m_model, &GridModel::layoutNeeded, this, &GridView::applyLayout);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int first, int last) {
        if (o != Qt::Horizontal || !m_model || !m_model->grid())
            return;
        for (int c = std::max(0, first); c <= last && c < m_model->grid()->cols(); ++c)
            setColumnWidth(c, designWidth(c));
    });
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
        if (Grid *g = grid(); g && g->row() == row && g->col() == col)
            edit(indexOf(row, col));
    });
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
    followGridCurrent(g->row(), g->col());
}

int GridView::designWidth(int col) const
{
    const int breedte = twipsToPixels(m_model->grid()->colWidth(col));
    if (m_model->headerRows() == 0 || breedte <= 0)
        return breedte;
    // A heading is never cut off: its column is at least as wide as it.
    const QFontMetrics kop(horizontalHeader()->font());
    const int marge = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 2;
    const QString tekst = m_model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
    int nodig = 0;
    for (const QString &regel : tekst.split(QLatin1Char('\n')))
        nodig = std::max(nodig, kop.horizontalAdvance(regel.trimmed()));
    return nodig > 0 ? std::max(breedte, nodig + marge) : breedte;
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
    // The header row as current cell means: no current row.
    if (i.isValid())
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    else if (row < m_model->headerRows())
        selectionModel()->clearCurrentIndex();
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
}

} // namespace qor
