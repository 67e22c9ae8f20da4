#include "basketing/windows/poulen.h"

#include "platform/windows/dialogs.h"
#include "platform/windows/gridkeys.h"
#include "platform/windows/gridview.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace qor {

namespace {

// Only the counts (column 2) of the pool rows and the result-list row are typed.
class PoulstaatView : public GridView {
public:
    using GridView::GridView;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        if (index.isValid()
            && (index.column() != poulstaatkolom::Aantal
                || gridModel()->toGridRow(index.row()) >= PoulstaatTotaal))
            return false;
        return GridView::edit(index, trigger, event);
    }
};

} // namespace

Poulen::Poulen(QWidget *parent)
    : QorDialog(QStringLiteral("poulen"), parent)
{
    setWindowTitle(QStringLiteral("Poule-lijst invoeren"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    m_view = new PoulstaatView(this);
    m_view->setObjectName(QStringLiteral("poulstaat"));
    m_view->setGrid(&m_lijst.poulstaat());
    // Only the counts take input: Enter on a count, typed or not, goes on to
    // the next pool's count, never back into the one it stood on.
    m_view->setGeenInvoer(
        [](int row, int col) { return col != poulstaatkolom::Aantal || row >= PoulstaatTotaal; });
    toetsenKoppelen(m_view, {{Qt::Key_F11, [this] { stappen(false); }},
                             {Qt::Key_F12, [this] { stappen(true); }},
                             {Qt::Key_End, [this] { verder(); }}});
    connect(m_view, &GridView::cellEdited, this, &Poulen::bewerkt);

    m_label2 = new QLabel(QStringLiteral("Druk op \"End\" om door te gaan"), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_label2);

    m_lijst.vullen();
    if (!m_lijst.caption().isEmpty())
        setWindowTitle(m_lijst.caption());
    connect(&m_lijst.poulstaat(), &Grid::currentChanged, this, &Poulen::huidigeCel);
    posities_bewaren();
    // Wide enough for every column of the sheet: the amount of each pool and
    // "Totaal gepould" are read without scrolling sideways.
    int kolommen = 2 * m_view->frameWidth() + m_view->verticalScrollBar()->sizeHint().width()
                   + (m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->sizeHint().width() : 0);
    for (int c = 0; c < m_view->model()->columnCount(); ++c)
        if (!m_view->isColumnHidden(c))
            kolommen += m_view->columnWidth(c);
    const QMargins rand = layout->contentsMargins();
    setFixedSize(sizeHint().expandedTo(QSize(std::max(380, kolommen + rand.left() + rand.right()), 520)));
    m_view->setFocus();
}

Poulen::~Poulen() = default;

void Poulen::bewerkt(int row, int col)
{
    if (col != poulstaatkolom::Aantal)
        return;
    const Poulelijst::Uitkomst uitkomst = m_lijst.controleren(row);
    // Refused with no count in its place: the cell holds what it held. What
    // the cell now holds is the sheet's, stored before anything is said, and
    // the cell's editor opens again on it once the message has gone: Enter
    // takes it, Escape leaves it, or another count is typed.
    if (!uitkomst.melding.isEmpty() && !uitkomst.inPlaats)
        m_lijst.poulstaat().setTextMatrix(row, col, m_view->voorBewerking(row, col).value_or(QString()));
    else if (m_bevestigd) {
        m_lijst.teBetalen();
        m_bevestigd();
        m_lijst.alsOpgeslagen();
    }
    if (uitkomst.melding.isEmpty())
        return;
    dialogs().message(this, uitkomst.melding, QString(), MsgIcon::Critical);
    m_view->terugInBewerking(row, col);
}

void Poulen::verder()
{
    m_doorgaan = true;
    done(QDialog::Accepted);
}

void Poulen::huidigeCel(int row, int col)
{
    // The walk passes the "X" back to the count; a cell clicked is the
    // cell chosen (a key typed there is refused, not put into the count).
    if (col == poulstaatkolom::Maal && !m_view->doorKlik())
        m_lijst.poulstaat().setCurrent(row, poulstaatkolom::Aantal);
    else if (col == poulstaatkolom::Bedrag)
        QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
}

void Poulen::stappen(bool vooruit)
{
    m_lijst.stappen(vooruit);
    if (!m_lijst.caption().isEmpty())
        setWindowTitle(m_lijst.caption());
}

bool Poulen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label2 && event->type() == QEvent::MouseButtonRelease) {
        verder();
        return true;
    }
    return QorDialog::eventFilter(watched, event);
}

void Poulen::done(int result)
{
    if (!m_gesloten) {
        m_gesloten = true;
        m_lijst.sluiten();
    }
    QorDialog::done(result);
}

bool openPoulen(QWidget *parent, std::function<void()> bevestigd)
{
    Poulen venster(parent);
    venster.setBevestigd(std::move(bevestigd));
    venster.exec();
    return venster.doorgaan();
}

} // namespace qor
