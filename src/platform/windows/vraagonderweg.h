#pragma once
// Whether a message of a window is still on its way back: its box is gone
// and the answer not yet carried out. A key typed right after the answer
// arrives in that moment; the window base lets Escape wait for it.

class QWidget;

namespace qor {

bool vraagOnderweg(const QWidget *venster);

} // namespace qor
