#include "app/wiring.h"

#include "core/tasktables.h"
#include "core/windows/corecommands.h"
#include "core/windows/frmmain.h"
#include "core/windows/menucommands.h"
#include "core/windows/qorwindow.h"
#include "exchange/windows/hokringenkopieeren.h"
#include "members/windows/loftringwindows.h"
#include "members/windows/memberwindows.h"
#include "race_setup/windows/poolwindows.h"
#include "race_setup/windows/racesetupcommands.h"
#include "race_setup/windows/taakcommandos.h"
#include "results/windows/uitslag.h"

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

    // Members, clubs and loft rings. The loft-ring register restarts the
    // program after every use (unless its file exchange already did).
    registreermenucommando(QStringLiteral("mnuBasisleden"), [] { members::openLeden(hoofdscherm()); });
    registreermenucommando(QStringLiteral("mnuBasisvereniging"), [] { members::openClubs(hoofdscherm()); });
    setHokringenKopieerenOpener(openHokringenKopieeren);
    registreermenucommando(QStringLiteral("mnuBasishokring"), [] {
        if (!openHokringen(hoofdscherm()))
            herstartmelding();
    });

    // Results and settlements: the window of task 3.
    registreerUitslag();

    // The race commands last: they depend on the task windows registered above.
    registreerwedvluchtcommandos();
}

} // namespace qor
