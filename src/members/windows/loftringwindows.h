#pragma once
// Entry points of the loft-ring windows for the main window's menu, and the
// hooks through which the register reaches windows of later layers.

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// Menu "Basisbestanden" > "Hokringenbestand" (mnuBasishokring): opens the
// master stores and shows the loft-ring register modally. Returns true when
// the program has been restarted already ("Klaar / stoppen" of the file
// exchange restarts at once); otherwise the caller shows the restart notice
// and restarts (herstartmelding), after every use, changed or not.
bool openHokringen(QWidget *parent);

// "Im/Exporteren/Opschonen" opens the loft-ring file exchange (exchange
// layer), and the backup is offered, through the members layer's hooks.

} // namespace qor
