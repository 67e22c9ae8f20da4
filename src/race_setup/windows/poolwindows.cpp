/*
 * Binds mnuBasispoule to the pool-system editor, looking up the main window at each call.
 */
#include "race_setup/windows/poolwindows.h"

#include "core/windows/menucommands.h"
#include "core/windows/qorwindow.h"

namespace qor {

void registreerpoolcommandos()
{
    registreermenucommando(QStringLiteral("mnuBasispoule"), [] { openPoulesystemen(mainWindow()); });
}

} // namespace qor
