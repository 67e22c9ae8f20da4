#pragma once
// "Kostenoverzicht" of the basketing window: the cost overview of the race
// per basketing centre, printed and saved as "\Inkorven\D" + race code +
// "-KOSTENOVERZICHT.pdf" (basketing/kostenoverzicht.h makes its lines).

#include <QString>

namespace qor {

// The overview's PDF document of the current race.
QString kostenoverzichtpad();
// Prints the overview and writes its PDF document.
void kostenoverzichtMaken();

} // namespace qor
