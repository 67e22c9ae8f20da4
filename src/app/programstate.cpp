/*
 * Clears state kept outside any one object: first the shared values and race tables, then the
 * hooks and registries, and last the replaceable services. The hooks and registered commands that
 * start-up wiring filled in are gone afterwards, so verbindmenus() has to run again before the
 * menus can be used.
 */
#include "app/programstate.h"

#include "basketing/koppelingen.h"
#include "basketing/tasktables.h"
#include "championships/koppelingen.h"
#include "clocks/koppelingen.h"
#include "clocks/megasys.h"
#include "clocks/port.h"
#include "core/globals.h"
#include "core/koppelingen.h"
#include "core/mailinstellingen.h"
#include "core/shared.h"
#include "core/windows/menucommands.h"
#include "exchange/koppelingen.h"
#include "members/koppelingen.h"
#include "platform/clock.h"
#include "platform/curlsupport.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/documentfolder.h"
#include "platform/windows/pageprinter.h"
#include "platform/windows/tekstviewer.h"
#include "race_setup/koppelingen.h"
#include "race_setup/racedata.h"
#include "race_setup/windows/taakcommandos.h"
#include "race_setup/windows/taakvenster.h"
#include "results/koppelingen.h"

namespace qor {

void resetProgramState()
{
    resetShared();
    resetGlobals();
    resetRaceData();
    resetTaaktabellen();

    // Assigning {} replaces the whole struct, so a hook added to it later is cleared here without
    // a new line. It also drops captured pointers: the password prompt holds the addresses of two
    // windows local to Main.
    core::koppelingen() = {};
    members::koppelingen() = {};
    race_setup::koppelingen() = {};
    exchange::koppelingen() = {};
    basketing::koppelingen() = {};
    results::koppelingen() = {};
    championships::koppelingen() = {};
    clocks::koppelingen() = {};
    sessiegeheimenWissen();

    // Commands, task windows and special windows sit in registries separate from the hook structs,
    // so each needs its own clearing.
    wismenucommandos();
    taakvenster::wissen();
    speciaalvenster::wissen();

    setDialogService(nullptr);
    // No printer chosen and the PDF files in the program folder of the
    // environment, as before start-up.
    printer().forgetOutput();
    setDocumentFolder(QString());
    // A file dialog whose folder is not there starts in the program folder.
    setStandaardmap([] { return globals().programmapad; });
    Clock::setInstance(nullptr);
    desktop::resetSeam();
    // seam() returns a reference, so the null is assigned through it.
    tekstviewer::seam() = nullptr;
    curlsupport::setExtraCaSource(nullptr);
    clocks::Megasys::setInstance(nullptr);
    clocks::Monoklok::setInstance(nullptr);
}

} // namespace qor
