#include "platform/windows/invoerview.h"

#include <QKeyEvent>

namespace qor {

bool InvoerView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!GridView::edit(index, trigger, event))
        return false;
    if (state() == EditingState)
        m_bewerkt = index;
    return true;
}

void InvoerView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter ends an edit with SubmitModelCache.
    const bool volgende = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::SubmitModelCache;
    const bool vorige = hint == QAbstractItemDelegate::EditPreviousItem;
    const QPersistentModelIndex bewerkt = m_bewerkt;
    m_bewerkt = QPersistentModelIndex();
    GridView::closeEditor(editor, volgende || vorige ? QAbstractItemDelegate::NoHint : hint);
    // The commit ran the window's after-edit step; only when that left the
    // cursor on the cell typed does the key move it on.
    if ((volgende || vorige) && currentIndex() == bewerkt)
        verder(vorige, true);
}

void InvoerView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && state() != EditingState && event->modifiers() == Qt::NoModifier) {
        verder(false, false);
        event->accept();
        return;
    }
    GridView::keyPressEvent(event);
}

void InvoerView::verder(bool terug, bool openen)
{
    QModelIndex volgende = moveCursor(terug ? MovePrevious : MoveNext, Qt::NoModifier);
    // The fixed columns hold the rows' labels, no cells to type in: past them
    // to the first cell of the row (on) or the last of the row above (back).
    const int vast = grid() ? grid()->fixedCols() : 0;
    if (volgende.isValid() && volgende.column() < vast) {
        const int rij = terug ? moveCursor(MoveUp, Qt::NoModifier).row() : volgende.row();
        if (terug && rij == currentIndex().row())
            return;   // the first cell: nothing before it
        QModelIndex cel;
        for (int i = vast; i < model()->columnCount(); ++i) {
            const int c = terug ? model()->columnCount() - 1 - (i - vast) : i;
            if (!isColumnHidden(c) && columnWidth(c) > 0) {
                cel = model()->index(rij, c);
                break;
            }
        }
        volgende = cel;
    }
    if (!volgende.isValid() || volgende == currentIndex())
        return;
    setCurrentIndex(volgende);
    // The window may have moved the cursor elsewhere on the way: a cell opens
    // only where the cursor stands.
    if (openen && currentIndex() == volgende && (volgende.flags() & Qt::ItemIsEditable)
        && !(editTriggers() & CurrentChanged))
        GridView::edit(volgende);
}

} // namespace qor
