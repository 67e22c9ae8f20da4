#include "app/wiring.h"

#include "core/windows/corecommands.h"
#include "core/windows/menucommands.h"
#include "race_setup/windows/poolwindows.h"

namespace qor {

void verbindmenus()
{
    registreercorecommandos();
    registreerpoolcommandos();
}

} // namespace qor
