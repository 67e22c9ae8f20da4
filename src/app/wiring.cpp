#include "app/wiring.h"

#include "core/windows/corecommands.h"
#include "core/windows/frmmain.h"
#include "core/windows/menucommands.h"
#include "race_setup/windows/neutralisatie.h"
#include "race_setup/windows/racecommand.h"
#include "race_setup/windows/taakcommandos.h"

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

void verbindmenus()
{
    registreercorecommandos();

    // Race set-up.
    registreermenucommando(QStringLiteral("mnuBasislosplaats"), [] {
        metherstartregel([] { losplaatsenonderhoud(hoofdscherm()); });
    });
    registreermenucommando(QStringLiteral("NPO_neutralisatietijden"),
                           [] { neutralisatietijden(NeutralisatieSoort::NPO); });
    registreermenucommando(QStringLiteral("mnu_neutralisatietijden"),
                           [] { neutralisatietijden(NeutralisatieSoort::ZLU); });

    // The race commands last: they depend on the task windows registered above.
    registreerwedvluchtcommandos();
}

} // namespace qor
