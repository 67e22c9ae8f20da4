#pragma once
// Typing into a grid view as the user does, for the championship windows.

#include <QString>

namespace qor {
class GridView;
}

namespace qortest {

// Edits a cell of a view: open the editor, type or pick, and confirm.
void typeIn(qor::GridView *view, int row, int col, const QString &text);

} // namespace qortest
