#pragma once
// The pool windows of the race set-up: the pool-system editor behind the
// menu entry "Poulesystemen", and the member pool sheet that the basketing
// window opens for its current sheet.

class QWidget;

namespace qor {

// Menu "Basisbestanden" - "Poulesystemen": the editor `profiel` with the
// default pool system, shown modally. The program does not restart after it.
void openPoulesystemen(QWidget *parent);
// Registers the command above on its menu entry.
void registreerpoolcommandos();

// The member pool sheet `poulen` for the current row of the basketing
// window's pool-sheet table, shown modally.
void openPoulen(QWidget *parent);

} // namespace qor
