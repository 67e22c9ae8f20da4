#pragma once
// "Zenden" of the race-programme editor: the programme on screen goes to the
// clock of the chosen system, with the questions and messages of that
// system's dialogue shown through the dialog service.

#include "race_setup/windows/tipesprogramma.h"

namespace qor::clocks {

void zendProgramma(QWidget *venster, const Grid &flexprog, const Programmazendopdracht &opdracht);

} // namespace qor::clocks
