#pragma once
// What the walks over every window of the menus share: the race chosen in the
// main window, so that the race-day windows open as on a race day, and the
// buttons the walks follow from a window to the window it leads to.

#include <QHash>
#include <QString>

namespace qortest {

// A race of the season programme, chosen as the user chooses it in the main
// window: its release site and its organisation's pool system exist.
void kiesRace(const QString &map);

// Windows a walk goes through to the window they lead to, by the button
// that does it: the race set-up dialog's OK opens the race's task window;
// "Kampioenschap toevoegen" opens the championship rules editor; the member
// register's "Contributie etc." opens the fee window; the performances'
// "Historie inlezen" opens the races taken in.
const QHash<QString, QString> &doorgaanKnoppen();

} // namespace qortest
