#pragma once
// Qt's own texts in Dutch: the file chooser's list headings ("Naam",
// "Grootte"), its context menu and tool tips, and whatever else Qt itself
// words. The program sets its own texts everywhere it can; these are the
// ones it cannot reach.

namespace qor {

// Loads Qt's Dutch translation into the application, once. False when it is
// not installed (the package qt6-translations-l10n): Qt then speaks English.
bool qtNederlands();

} // namespace qor
