/*
 * Swaps the program's hooks for restarting and for opening files with recorders that write into
 * the caller's own variables, which must therefore outlive the hooks.
 */
#include "coresupport.h"

#include "app/programstate.h"
#include "basketing/tasktables.h"
#include "platform/windows/desktop.h"
#include "platform/windows/tekstviewer.h"
#include "race_setup/koppelingen.h"

namespace qortest {

void resetProgramState()
{
    // The table hook is set after the reset, so the reset cannot undo it.
    qor::resetProgramState();
    // Tests open races as the program does: the race opening lays out the
    // task tables.
    qor::race_setup::koppelingen().taaktabellenopmaker = qor::taaktabellenopmaken;
}

qor::RestartSeam telHerstarts(int &teller)
{
    // A copy taken before the replacement, for the caller to restore.
    const qor::RestartSeam vorige = qor::restartSeam();
    teller = 0;
    qor::restartSeam().start = [&teller](const QString &, const QStringList &) {
        ++teller;
        return true;
    };
    qor::restartSeam().quit = [] {};
    return vorige;
}

void vangGeopend(QStringList &geopend)
{
    geopend.clear();
    qor::desktop::seam().open = [&geopend](const QUrl &url) {
        // A URL that is no local file adds an empty string.
        geopend << url.toLocalFile();
        return true;
    };
    qor::tekstviewer::seam() = [&geopend](const QString &pad, const QString &, const QString &) { geopend << pad; };
}

} // namespace qortest
