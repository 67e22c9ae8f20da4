#pragma once
// Typed amounts of money, one way for every cell and box that takes one: the
// text is read as values::leesBedrag reads it ("1.250,00", "12,5"), what is
// no amount is refused with a message and the cell or box shows again what
// it held, and an amount taken is shown as it is counted. A table's money
// cells (a column of type ColType::Money) are checked by the grid view
// itself; a text box is joined with bedragvakKoppelen().

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace qor {

// The most a typed amount may be, either way, in cents.
constexpr qint64 kMaxBedragCenten = 99999999999;

// Reads a typed amount; empty text is 0. False when it is no amount.
bool getyptBedrag(const QString &getypt, qint64 *centen);
// The message for a typed text that is no amount (through the dialog service).
void geenBedrag(QWidget *ouder, const QString &getypt);

// A text box that takes an amount: when the user leaves it (Enter, Tab, a
// click elsewhere) an amount is shown as `tonen` writes it; what is no amount
// gets the message, and the box shows its last amount again, chosen whole
// for the user to type over. What the box shows when it is joined counts as
// its last amount.
void bedragvakKoppelen(QLineEdit *vak, std::function<QString(qint64 centen)> tonen);
// The amount of such a box (its shown text), in cents.
qint64 bedragvak(const QLineEdit *vak);

} // namespace qor
