#include "race_setup/windows/racesetupcommands.h"

#include "core/windows/frmmain.h"
#include "core/windows/menucommands.h"
#include "race_setup/windows/racecommand.h"

namespace qor {

void registreerwedvluchtcommandos()
{
    // "Losplaatsen": release-site maintenance as task 99; an edit restarts the program.
    registreermenucommando(QStringLiteral("mnuBasislosplaats"), [] {
        metherstartregel([] { losplaatsenonderhoud(hoofdscherm()); });
    });
}

} // namespace qor
