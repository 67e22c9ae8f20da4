#pragma once
// The entry order of a race-day window follows the focus from table to table:
// leaving a table closes its step, entering one starts the next. Shared by the
// basketing and arrivals windows.

#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <cstddef>

namespace qor {

// The index of the table that holds `w` (or is it); N when none does.
template <std::size_t N> int tabelIndex(QWidget *w, GridView *const (&tabellen)[N])
{
    for (; w; w = w->parentWidget())
        for (std::size_t i = 0; i < N; ++i)
            if (w == tabellen[i])
                return int(i);
    return int(N);
}

// Follows a focus change to `nu`: when it moves to another table of `venster`,
// `stap(van, naar)` runs once the change has settled (N stands for "no table").
// A message box or another window taking the focus is no step of the entry
// order, and neither is a cell editor inside the same table.
template <std::size_t N, typename Stap>
void tabelFocusVolgen(QWidget *venster, QWidget *nu, GridView *const (&tabellen)[N], QPointer<GridView> &actief,
                      Stap stap)
{
    if (!nu || nu->window() != venster)
        return;
    const int naar = tabelIndex(nu, tabellen);
    const int van = tabelIndex(actief.data(), tabellen);
    if (naar == van)
        return;
    actief = naar == int(N) ? nullptr : tabellen[naar];
    QTimer::singleShot(0, venster, [stap, van, naar] { stap(van, naar); });
}

// A cell being typed in one of the tables is finished as leaving it finishes
// it (its after-edit step runs), so that closing the window never drops it.
template <std::size_t N> void celAfmaken(GridView *const (&tabellen)[N])
{
    QWidget *f = QApplication::focusWidget();
    const int t = tabelIndex(f, tabellen);
    if (t < int(N) && f != tabellen[t])
        tabellen[t]->setFocus(Qt::OtherFocusReason);
}

// A task window closed by Escape or its close box asks first: closing ends
// the task and restarts the program.
inline bool sluitenBevestigd(QWidget *venster)
{
    return dialogs().message(venster, QStringLiteral("Het venster sluiten? Het programma start daarna opnieuw."),
                             QStringLiteral(" Venster sluiten "), MsgIcon::Question, MsgButtons::YesNo)
           == MsgResult::Yes;
}

} // namespace qor
