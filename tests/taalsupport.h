#pragma once
// What a test reads in the messages the user gets.

#include <QStringList>

namespace qortest {

// The English words of a text the user reads: what a library says of a
// failure ("Couldn't connect to server", "Not a zip archive", "No such file or
// directory", "Object does not exist at path"). Empty when the text is Dutch.
QStringList engelseWoorden(const QString &tekst);

} // namespace qortest
