#pragma once
// Two small helpers of the list, label and statement printers: the Dutch
// postal KIX bar-code text of an address, and the name under which a member
// is printed.

#include <QString>

namespace qor {

class RecordStore;

// The KIX text of an address: the postcode's four digits and two letters,
// the house number and, when the address has an addition, "X" and the
// addition. The result holds only the symbols the bar code has (0-9, A-Z).
// Empty when the postcode is not a Dutch postcode ("1234AB" or "1234 AB").
QString kixcode(const QString &adres, const QString &postcode);

// The printed name of the current record of the member store: its field
// "Naam op uitslag", or "Naam" when that is blank; as read, not trimmed.
// Callers position the store on the member first.
QString naamopuitslag();
// The same for the current record of another member store.
QString naamopuitslag(const RecordStore &lid);
// The same choice between the two fields as read.
QString naamopuitslag(const QString &naamOpUitslag, const QString &naam);

} // namespace qor
