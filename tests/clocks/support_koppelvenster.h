#pragma once
// What the keyboard tests of the coupling windows start from: a fresh
// program folder, the dialog service scripted, the master stores open,
// member 12345678 "JANSEN" of station 1234 with the loft rings 24-8172635
// and 22-1111111, and a member list that holds him as its current row.

#include "testsupport.h"

#include <QString>

#include <memory>

class QWidget;

namespace qor {
class Grid;
class ScriptedDialogs;
} // namespace qor

namespace qortest::koppelvenster {

void opzetten(std::unique_ptr<ProgramFolder> &folder, std::shared_ptr<qor::ScriptedDialogs> &dialogs,
              std::unique_ptr<qor::Grid> &leden);
void opruimen(std::unique_ptr<ProgramFolder> &folder);

// A window's button, by its control name, pressed from the keyboard.
void druk(QWidget &w, const char *naam);

} // namespace qortest::koppelvenster
