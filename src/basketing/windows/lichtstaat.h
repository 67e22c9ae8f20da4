#pragma once
// Prints the arrival statement of the participant in hand in the arrivals
// window: one paper copy when `akopie` is above 0, and always the PDF
// document `waar` (written anew at every call). Installed as the arrivals
// window's statement printer by registreerlichtvenster().

#include <QString>

namespace qor {

void printlichtstaatvenster(int akopie, const QString &waar);

} // namespace qor
