#pragma once
// The folder where the page printer writes a PDF document of its own name
// (one the user did not choose a file for): the program's own folder, never
// the folder of whatever file the user chose last. Empty (the default) means
// the folder of the chosen file.

#include <QString>

namespace qor {

void setDocumentFolder(const QString &folder);
QString documentFolder();

} // namespace qor
