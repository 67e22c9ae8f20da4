/*
 * Clears the state a read-out test shares with the program, before and after it runs. opzetten
 * makes the folder before the resets and opruimen releases it after them. aankomsttabellen must
 * come after opzetten, whose reset would undo its tables.
 */
#include "clocks/support_uitlezing.h"

#include "basketing/tasktables.h"
#include "core/shared.h"
#include "race_setup/racedata.h"

#include "coresupport.h"

namespace qortest::uitlezing {

void opzetten(std::unique_ptr<ProgramFolder> &folder)
{
    folder = std::make_unique<ProgramFolder>();
    freshProgram(*folder);
    qor::resetShared();
    qor::resetRaceData();
    qor::resetTaaktabellen();
}

void opruimen(std::unique_ptr<ProgramFolder> &folder)
{
    qor::resetShared();
    qor::resetRaceData();
    qor::resetTaaktabellen();
    folder.reset();
}

qor::Lichttabellen &aankomsttabellen(const QString &lidnr)
{
    qor::taaktabellenopmaken(2);
    // This is a reference to the shared tables, so the caller's changes reach the program too.
    qor::Lichttabellen &t = qor::prijzen();
    t.flexpoul.setRows(2);
    t.flexpoul.setTextMatrix(1, 0, "1234");
    t.flexpoul.setTextMatrix(1, 1, lidnr);
    return t;
}

} // namespace qortest::uitlezing
