#include "app/wiring.h"

#include "core/windows/corecommands.h"
#include "core/windows/frmmain.h"
#include "core/windows/menucommands.h"
#include "exchange/windows/hokringenkopieeren.h"
#include "members/windows/loftringwindows.h"
#include "race_setup/windows/racesetupcommands.h"
#include "race_setup/windows/taakcommandos.h"

namespace qor {

void verbindmenus()
{
    registreercorecommandos();
    registreerwedvluchtinstelcommandos();

    // Members, clubs and loft rings. The loft-ring register restarts the
    // program after every use (unless its file exchange already did).
    setHokringenKopieerenOpener(openHokringenKopieeren);
    registreermenucommando(QStringLiteral("mnuBasishokring"), [] {
        if (!openHokringen(hoofdscherm()))
            herstartmelding();
    });

    // The race commands last: they depend on the task windows registered above.
    registreerwedvluchtcommandos();
}

} // namespace qor
