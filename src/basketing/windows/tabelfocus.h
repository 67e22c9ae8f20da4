#pragma once
// The entry order of a race-day window follows the focus from table to table:
// leaving a table closes its step, entering one starts the next. Shared by the
// basketing and arrivals windows.

#include "core/globals.h"
#include "core/windows/opslagmelding.h"
#include "exchange/windows/archief.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include <QApplication>
#include <QKeyEvent>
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

// Enter that no control of a task window took: swallowed, so that it never
// presses the dialog's default button (which would run a command such as
// "Volgende deelnemer" or open a device window). A button that has the focus
// takes Enter itself.
inline bool enterGeslikt(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    event->accept();
    return true;
}

// A task window closed by Escape or its close box asks first: closing ends
// the task and restarts the program.
inline bool sluitenBevestigd(QWidget *venster)
{
    return dialogs().message(venster, QStringLiteral("Het venster sluiten? Het programma start daarna opnieuw."),
                             QStringLiteral(" Venster sluiten "), MsgIcon::Question, MsgButtons::YesNo,
                             MsgDefault::No)
           == MsgResult::Yes;
}

// "Klaar / OK" of a task window offers a backup of the race before the task
// ends: the race's stores go into the archive closed.
inline void backupVragen(QWidget *venster)
{
    Globals &g = globals();
    if (dialogs().message(venster,
                          QStringLiteral("Gegevens zijn gewijzigd!\n\nBackup van de gegevens maken? Klik op Ja of Nee"),
                          QStringLiteral("Back-up maken"), MsgIcon::Question, MsgButtons::YesNo)
            == MsgResult::Yes
        && wedvluchtbestandenSluiten())
        openArchief(venster,
                    paths::join(g.programmapad, QStringLiteral("\\backup\\") + g.wedvluchtnaam + QStringLiteral(".zip")),
                    paths::join(g.programmapad, QStringLiteral("\\vluchten\\") + g.wedvluchtnaam + QStringLiteral("*.*")));
}

} // namespace qor
