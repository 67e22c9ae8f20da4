#include "core/startupsettings.h"

#include "core/globals.h"
#include "core/options.h"
#include "core/settingstable.h"

#include <algorithm>
#include <vector>

namespace qor {

void instellingenstandaarden()
{
    Globals &g = globals();
    standaardentoepassen({g.Rekenaar, g.inkorfcentrum, g.Welke_snelheid, g.Lettersize, g.fontnaam,
                          g.alleniveausexporteren, g.geselecteerdniveauexporteren});
}

void leesinstellingen()
{
    Globals &g = globals();
    for (const Instelling &i : instellingentabel()) {
        if (!(i.regels & regel::opstart))
            continue;
        // Reading this key is the moment the options window loads and applies
        // its rules; the keys before it keep what those rules decide.
        if (i.regels & regel::standaardenvooraf)
            instellingenstandaarden();
        instellingLezen(i, g);
    }
}

bool schrijfinstellingen()
{
    std::vector<const Instelling *> volgorde;
    for (const Instelling &i : instellingentabel())
        if (i.afsluiten > 0)
            volgorde.push_back(&i);
    std::sort(volgorde.begin(), volgorde.end(),
              [](const Instelling *a, const Instelling *b) { return a->afsluiten < b->afsluiten; });
    bool ok = true;
    for (const Instelling *i : volgorde)
        ok = instellingSchrijven(*i, globals()) && ok;   // each key is tried on its own
    return ok;
}

} // namespace qor
