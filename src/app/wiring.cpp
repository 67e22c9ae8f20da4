#include "app/wiring.h"

#include "core/tasktables.h"
#include "core/windows/corecommands.h"
#include "core/windows/frmmain.h"
#include "core/windows/qorwindow.h"
#include "race_setup/windows/poolwindows.h"
#include "race_setup/windows/racesetupcommands.h"
#include "race_setup/windows/taakcommandos.h"

#include <QProgressBar>

namespace qor {

void verbindmenus()
{
    registreercorecommandos();
    registreerwedvluchtinstelcommandos();
    registreerpoolcommandos();
    // The filling of the task tables shows on the main window's progress bar.
    setTaaktabelvoortgang([](int waarde, int maximum) {
        if (auto *hoofd = qobject_cast<frmMain *>(mainWindow())) {
            hoofd->Progres()->setMinimum(0);
            hoofd->Progres()->setMaximum(maximum);
            hoofd->Progres()->setValue(waarde);
        }
    });

    // The race commands last: they depend on the task windows registered above.
    registreerwedvluchtcommandos();
}

} // namespace qor
