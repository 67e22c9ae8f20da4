#include "race_setup/windows/racesetupcommands.h"

#include "core/windows/frmmain.h"
#include "core/windows/menucommands.h"
#include "race_setup/windows/neutralisatie.h"
#include "race_setup/windows/racecommand.h"

namespace qor {

namespace {
void neutralisatietijden(NeutralisatieSoort soort)
{
    metherstartregel([soort] {
        Neutralisatie venster(soort, hoofdscherm());
        venster.exec();
    });
}
} // namespace

void registreerwedvluchtinstelcommandos()
{
    // "Losplaatsen": release-site maintenance as task 99; an edit restarts the program.
    registreermenucommando(QStringLiteral("mnuBasislosplaats"), [] {
        metherstartregel([] { losplaatsenonderhoud(hoofdscherm()); });
    });
    registreermenucommando(QStringLiteral("NPO_neutralisatietijden"),
                           [] { neutralisatietijden(NeutralisatieSoort::NPO); });
    registreermenucommando(QStringLiteral("mnu_neutralisatietijden"),
                           [] { neutralisatietijden(NeutralisatieSoort::ZLU); });
}

} // namespace qor
