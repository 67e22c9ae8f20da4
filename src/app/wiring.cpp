#include "app/wiring.h"

#include "core/windows/corecommands.h"
#include "race_setup/windows/racesetupcommands.h"
#include "race_setup/windows/taakcommandos.h"

namespace qor {

void verbindmenus()
{
    registreercorecommandos();
    registreerwedvluchtinstelcommandos();

    // The race commands last: they depend on the task windows registered above.
    registreerwedvluchtcommandos();
}

} // namespace qor
