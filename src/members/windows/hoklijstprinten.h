#pragma once
// Prints the loft list of one member from the register's pigeon table on the
// page printer (system printer or PDF file, as the printer is set).

#include <QString>

namespace qor {

class Grid;

// Every row of the table is printed, hidden rows too. False when the document
// could not get out.
[[nodiscard]] bool printHoklijst(const Grid &flexhok, const QString &lidnr, const QString &naam);

} // namespace qor
