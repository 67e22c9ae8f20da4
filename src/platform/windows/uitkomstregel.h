#pragma once
// Where the line a command ends with (what it wrote, platform/uitkomst.h) is
// shown: a note at the foot of the window that gave the command. It takes no
// focus and asks nothing, so the keys typed next go where they went; it
// stands until clicked, replaced by the next line, or for half a minute.

#include <QString>

class QWidget;

namespace qor {

void uitkomstTonen(QWidget *venster, const QString &tekst);

} // namespace qor
