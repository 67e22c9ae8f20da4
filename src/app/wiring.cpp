#include "app/wiring.h"

#include "core/windows/corecommands.h"
#include "core/windows/menucommands.h"
#include "race_setup/windows/racesetupcommands.h"

namespace qor {

void verbindmenus()
{
    registreercorecommandos();
    registreerwedvluchtcommandos();
}

} // namespace qor
