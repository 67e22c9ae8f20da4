#pragma once
// Where the line a command ends with (what it wrote, platform/uitkomst.h) is
// shown: a note by the window that gave the command, just below or above it,
// or inside it where no control is. It takes no focus, no click and asks
// nothing, so the keys and clicks that follow go where they were meant; it
// stands until replaced by the next line, or for half a minute.

#include <QString>

class QWidget;

namespace qor {

void uitkomstTonen(QWidget *venster, const QString &tekst);
// The note on screen goes at once.
void uitkomstVerbergen();

} // namespace qor
