#pragma once
// A grid view whose cells are typed one after the other, as the race-day
// tables are: Tab and Shift+Tab go on to the next and previous cell as usual,
// Enter goes on as Tab does, and the cell reached opens for typing at once.
// When the window's after-edit step has moved the cursor itself (on to a new
// row, back to a refused cell) the user goes on from there: the key does not
// move it a second time. The keys and the editor are GridView's (one way for
// every table); this view only opens the next cell.

#include "platform/windows/gridview.h"

namespace qor {

class InvoerView : public GridView {
    Q_OBJECT
public:
    explicit InvoerView(QWidget *parent = nullptr) : GridView(parent) { setVerderTypen(true); }
    using GridView::edit;
};

} // namespace qor
