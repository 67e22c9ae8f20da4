#pragma once
// The folder where the page printer writes a document's PDF file when the
// window names no folder of its own: the program's "output" folder. Set at
// start-up from the program folder; unset (empty), the "output" folder of the
// default program folder.

#include <QString>

namespace qor {

void setDocumentFolder(const QString &folder);
QString documentFolder();

} // namespace qor
