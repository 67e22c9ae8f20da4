#pragma once
// A key typed into a field whose own rules keep it out (an edit mask, a
// validator, a field already as long as it may be) is never dropped without a
// word: the user hears it and reads at the field why it did not go in. One
// watch for every field and table editor of the program.

#include <QString>

class QLineEdit;

namespace qor {

// Starts the watch for the whole application; later calls do nothing.
// Every window and table starts it, so that no field goes without.
void geweigerdeToetsenMelden();

// What is said at a field that did not take `teken`: "full" when it holds
// all it can, "digits only" when it takes nothing else, else the key named.
QString toetsGeweigerdTekst(const QLineEdit *veld, QChar teken, bool alleenCijfers);

} // namespace qor
