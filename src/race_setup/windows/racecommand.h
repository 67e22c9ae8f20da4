#pragma once
// The pieces of a race command that the main window's menus call: choosing
// the selected programme row as the current race and opening it, which shows
// the race set-up dialog once; the dialog's OK opens the task window. Also
// the release-site maintenance (task 99).

class QWidget;

namespace qor {

class Concour;
class Losplaats;

// Makes the selected programme row the current race and opens it. Refusals
// are shown and set `keuzeafgebroken`; the caller stops when it is -1.
void wedvlucht_kiezen(QWidget *parent);

// Opens the current race (`programmarij` 0 when the caller set the race and
// its release values) and shows the race set-up dialog unless it was already
// confirmed or the task has ended. A race that cannot be opened is reported
// and ends the task.
void wedvluchtopenen(int programmarij, QWidget *parent);

// The race set-up dialog, loaded on first use and kept until unloaded.
Concour *concourVenster(QWidget *parent = nullptr);
// Shows it modally (new championship season, second showing of a command).
void concourTonen(QWidget *parent);
// Unloads it: the organisation and release tables go back to their design state.
void concourOntladen();

// The release-site window, loaded (hidden) on first use.
Losplaats *losplaatsVenster(QWidget *parent = nullptr);
// Unloads it; the table is saved.
void losplaatsOntladen();
// The menu's release-site maintenance: task 99, the window shown modally.
void losplaatsenonderhoud(QWidget *parent);

} // namespace qor
