#pragma once
// A grid view whose cells are typed one after the other, as the race-day
// tables are: Tab and Shift+Tab go on to the next and previous cell as usual,
// Enter goes on as Tab does, and when the window's after-edit step has moved
// the cursor itself (on to a new row, back to a refused cell) the user goes
// on from there: the key does not move it a second time.

#include "platform/windows/gridview.h"

#include <QPersistentModelIndex>

namespace qor {

class InvoerView : public GridView {
    Q_OBJECT
public:
    using GridView::GridView;
    using GridView::edit;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Goes on from the current cell as Tab (or Shift+Tab) does; `openen`
    // opens the cell reached for typing.
    void verder(bool terug, bool openen);

    // The cell whose editor is open.
    QPersistentModelIndex m_bewerkt;
};

} // namespace qor
