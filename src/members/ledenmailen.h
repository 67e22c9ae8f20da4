#pragma once
// Who a free message to members goes to: the rows of the member table that
// the "Aan:" text of the member mail window selects, or the members of the
// group chosen at the print desk.

#include <QList>
#include <QString>

namespace qor {
class Grid;
}

namespace qor::members {

// The rows (1..last, in table order) that `aan` selects, trimmed:
// - with a group chosen (`groep` 0 to 6): the group's members, whatever
//   `aan` says;
// - eight characters: the member with that number;
// - four characters other than "9999": the members of that club;
// - "2563;2564;2565": the members of the clubs in the list;
// - "9999": every member;
// - "2562#2580": the members of clubs 2562 to 2580 inclusive;
// - anything else: nobody.
// Rows without a member number are never selected. An address ("@") is
// not the table's business: the caller mails it directly.
QList<int> ledenmailRijen(const Grid &leden, const QString &aan, int groep);

} // namespace qor::members
