#pragma once
// The entry order of a race-day window follows the focus from table to table:
// leaving a table closes its step, entering one starts the next. Shared by the
// basketing and arrivals windows.

#include "core/globals.h"
#include "core/sqlitedb.h"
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
#include <functional>
#include <utility>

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

// The focus steps of a window that wait for the focus change to settle. A
// key typed before they ran (typed ahead, or sent while the window was still
// taking the focus back from a message box) waits for them in turn: it goes
// where the steps put the cursor, never into a table whose step has not yet
// made a cell current, nor into a cell the step then closes under it.
class Focusstappen : public QObject {
public:
    static Focusstappen *van(QWidget *venster)
    {
        static const QString naam = QStringLiteral("qor_focusstappen");
        if (auto *f = venster->findChild<QObject *>(naam, Qt::FindDirectChildrenOnly))
            return static_cast<Focusstappen *>(f);
        return new Focusstappen(venster, naam);
    }

    void later(std::function<void()> stap)
    {
        m_stappen.append(std::move(stap));
        if (m_stappen.size() == 1)
            qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { uitvoeren(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || m_stappen.isEmpty())
            return false;
        // Only what the user types: the key sent to the focus in the window.
        auto *doel = qobject_cast<QWidget *>(watched);
        if (!doel || doel != QApplication::focusWidget() || doel->window() != m_venster)
            return false;
        QPointer<QWidget> ontvanger = doel;
        QPointer<Focusstappen> zelf(this);
        uitvoeren();
        if (!zelf)
            return true;
        // The steps may have moved the focus (an editor opened on the cell
        // they made current): the key goes where the focus is now.
        QWidget *nu = QApplication::focusWidget();
        if (ontvanger && nu == ontvanger)
            return false;
        if (nu && nu->window() == m_venster) {
            const auto *k = static_cast<QKeyEvent *>(event);
            QKeyEvent kopie(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), k->count());
            QCoreApplication::sendEvent(nu, &kopie);
        }
        return true;
    }

private:
    Focusstappen(QWidget *venster, const QString &naam)
        : QObject(venster)
        , m_venster(venster)
    {
        setObjectName(naam);
    }

    // Runs the waiting steps in the order the focus moved.
    void uitvoeren()
    {
        if (m_stappen.isEmpty())
            return;
        qApp->removeEventFilter(this);
        QPointer<Focusstappen> zelf(this);
        const QList<std::function<void()>> stappen = std::exchange(m_stappen, {});
        for (const std::function<void()> &stap : stappen) {
            stap();
            if (!zelf)
                return;
        }
    }

    QWidget *m_venster;
    QList<std::function<void()>> m_stappen;
};

// Follows a focus change to `nu`: when it moves to another table of `venster`,
// `stap(van, naar)` runs once the change has settled, or before the next key
// typed in the window, whichever comes first (N stands for "no table"). A
// message box or another window taking the focus is no step of the entry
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
    Focusstappen::van(venster)->later([stap, van, naar] { stap(van, naar); });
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
// the task and restarts the program. With a value typed in a cell and not
// yet confirmed (`celGetypt`), the question says that it is dropped, so
// that "Ja" is not given for a window that looks finished.
inline bool sluitenBevestigd(QWidget *venster, bool celGetypt)
{
    const QString vraag = QStringLiteral("Het venster sluiten? Het programma start daarna opnieuw.");
    return dialogs().message(venster,
                             celGetypt ? QStringLiteral("Wat in de cel is getypt, is nog niet opgeslagen en gaat "
                                                        "verloren.\n\n")
                                             + vraag
                                       : vraag,
                             QStringLiteral(" Venster sluiten "), MsgIcon::Question, MsgButtons::YesNo,
                             MsgDefault::No)
           == MsgResult::Yes;
}

// The mark a task window takes when it opens, for backupVragen().
inline quint64 schrijfmerk()
{
    return sqlite::Database::committedWrites();
}

// "Klaar / OK" of a task window offers a backup of the race before the task
// ends, when the window stored something since it opened (`merk`, from
// schrijfmerk()): the race's stores go into the archive closed. A window
// only looked at has nothing new to back up, and saying the data changed
// would be untrue.
inline void backupVragen(QWidget *venster, quint64 merk)
{
    Globals &g = globals();
    if (schrijfmerk() == merk)
        return;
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
