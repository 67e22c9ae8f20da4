#include "app/wiring.h"

#include "core/windows/corecommands.h"
#include "core/windows/menucommands.h"

namespace qor {

void verbindmenus()
{
    registreercorecommandos();
}

} // namespace qor
