#pragma once
// Reads a spreadsheet written by the program back with a reader of its own
// (Python's zip and XML readers), so a test sees what a spreadsheet program
// would open.

#include <QJsonObject>
#include <QString>

namespace qortest {

// The cells of the first sheet of an .xlsx file, by reference ("A1" -> value,
// "N4" -> "=formula|cached value"); empty when the file cannot be read.
QJsonObject xlsxCellen(const QString &pad);

} // namespace qortest
