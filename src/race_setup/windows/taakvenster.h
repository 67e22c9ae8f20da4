#pragma once
// The start of the task windows: the race set-up dialog's OK opens the window
// of the current task (`taak`) modally through this registry. Each subsystem
// registers the opener of its task window; the opener gets what the race
// set-up prepared for it and shows the window modally.

#include "race_setup/taskstart.h"

#include <functional>

class QDialog;
class QWidget;

namespace qor::taakvenster {

using Opener = std::function<void(const Taakvoorbereiding &voorbereiding, QWidget *parent)>;

void registreer(int taak, Opener opener);
bool geregistreerd(int taak);
void wissen();   // tests
// True for the tasks that have a task window (1-6, 8, 11-14, 16-18).
bool heeftVenster(int taak);

// Prepares and opens the window of `taak`. Tasks without a window return at
// once. A task whose window is not available says so and ends the task, as
// the window's close would.
void openen(int taak, QWidget *parent);

// Shows a task window modally, titled with the caption the race set-up made
// for it (when it made one): what an opener does once it has made its window.
void tonen(QDialog &venster, const Taakvoorbereiding &voorbereiding);

} // namespace qor::taakvenster
