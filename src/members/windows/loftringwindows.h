#pragma once
// Entry points of the loft-ring windows for the main window's menu, and the
// hooks through which the register reaches windows of later layers.

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// Menu "Basisbestanden" > "Hokringenbestand" (mnuBasishokring): opens the
// master stores and shows the loft-ring register modally. When the register
// changed the store the program restarts ("Klaar / stoppen" of the file
// exchange at once, otherwise after the restart notice): true. A register
// that changed nothing says nothing and restarts nothing: false.
bool openHokringen(QWidget *parent);

// "Im/Exporteren/Opschonen" opens the loft-ring file exchange (exchange
// layer), and the backup is offered, through the members layer's hooks.

} // namespace qor
