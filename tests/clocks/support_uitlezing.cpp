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

} // namespace qortest::uitlezing
