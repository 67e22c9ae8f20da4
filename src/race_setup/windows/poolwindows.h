#pragma once
// The pool-system editor of the race set-up, behind the menu entry
// "Poulesystemen".

class QWidget;

namespace qor {

// Menu "Basisbestanden" - "Poulesystemen": the editor `profiel` with the
// default pool system, shown modally. The program does not restart after it.
void openPoulesystemen(QWidget *parent);
// Registers the command above on its menu entry.
void registreerpoolcommandos();

} // namespace qor
