#pragma once
// The logs of the races already taken in: the championships' counted-races
// log (written by the championship run) and the performances' log. Both are
// text files, one quoted text per line, read back item by item.

#include <QString>
#include <QStringList>

namespace qor::kampioen {

// The two heading lines of each log.
QStringList geteldKop();
QStringList prestatiesKop();
// The performances' log of an organisation: program folder + "\vluchten\" +
// org + "-prestaties-geteld.txt".
QString prestatiesgeteldlog(const QString &org);

// Makes the log at `pad` with its heading lines `kop` when it is missing.
// False when it could not be made.
[[nodiscard]] bool logMaken(const QString &pad, const QStringList &kop);

// The items of a log file as they were written: a quoted item without its
// quotes (commas inside stay), an unquoted one up to the next comma. Empty
// when the file cannot be read.
QStringList logLezen(const QString &pad);
// The same into `items`; false when the file is there but cannot be read
// (then it must not be written over). A missing file has no items.
bool logItems(const QString &pad, QStringList &items);

} // namespace qor::kampioen
