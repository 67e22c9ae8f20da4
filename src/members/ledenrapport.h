#pragma once
// What the reports of the member print desk share: fixed-width columns, the
// member kinds (member, combination, junior), the member's data as the member
// store holds it, and a printed report as pages of text lines. The reports are
// built here as text; members/windows/ledenrapportprinten.h prints them.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace qor {
class Grid;
}

namespace qor::members {

// Pages of lines, each page printed from the top margin one line height apart
// (an empty text is an empty line).
using Paginas = QList<QStringList>;

// The selection "9999" of the print desk: every club.
inline const QString kAlleVerenigingen = QStringLiteral("9999");

// The text trimmed and left-aligned in `breedte` (cut when longer).
QString links(const QString &tekst, int breedte);
// The text trimmed and right-aligned in `breedte` (cut when longer).
QString rechts(const QString &tekst, int breedte);

// A member number whose member part (characters 5 to 8) is 9000 or more: a
// loft raced by several members together.
bool isCombinatie(const QString &lidnr);
// A birth date later than 1 January of `jaar` - 18 (a junior in `jaar`).
bool isJunior(const QDate &geboren, int jaar);
// A birth date as the member table or a store shows it; the empty date
// ("00:00:00", a date in 1899) and unreadable text give an invalid date.
QDate geboortedatum(const QString &tekst);
// A coordinate text with its first comma made a point, read as a number.
double coordinaatWaarde(const QString &tekst);

// A member of the member store, as the lists print him.
struct LidGegevens {
    bool gevonden = false;
    QString lidnr, naam;   // naam: the printed name (naamopuitslag)
    QString adres, postcode, woonplaats, telefoon, gpsNoord, gpsOost, zone, kombinatie, email;
    QDate geboren;         // invalid for the empty date
    int rol[6] = {0, 0, 0, 0, 0, 0};  // Je, Ri, HB, Pe, Se, Vo as stored
};
// Looks member `lidnr` up in the program's member store `lid` (which is left
// on its index "NPO-lidnr"); an empty record when the store does not hold him.
LidGegevens lidOpzoeken(const QString &lidnr);
// The current record of the member store.
LidGegevens huidigLid();

// The rows of one club in the member table: from the first row whose column
// 24 holds `club`, as long as the following rows hold it. Empty when none.
QList<int> verenigingsRijen(const Grid &leden, const QString &club);

} // namespace qor::members
