#pragma once
// Connects the menu entries of the main window to the windows of every
// subsystem. The main window lives in the core and cannot know the windows of
// the layers above it; this is the one place that does.

namespace qor {

void verbindmenus();

} // namespace qor
