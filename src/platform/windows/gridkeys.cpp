/*
 * Runs a window's commands on key presses in a table: an event filter looks up each pressed key in
 * its bindings and runs the first match.
 */
#include "platform/windows/gridkeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace qor {

Tabeltoetsen::Tabeltoetsen(QWidget *tabel, std::initializer_list<Toetsactie> acties)
    : QObject(tabel)
    , m_acties(acties)
{
    tabel->installEventFilter(this);
}

bool Tabeltoetsen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int toets = static_cast<QKeyEvent *>(event)->key();
        for (const Toetsactie &actie : std::as_const(m_acties)) {
            if (actie.first == toets) {
                actie.second();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void toetsenKoppelen(QWidget *tabel, std::initializer_list<Toetsactie> acties)
{
    // The table is the filter's QObject parent and deletes it, so no pointer is kept.
    new Tabeltoetsen(tabel, acties);
}

} // namespace qor
