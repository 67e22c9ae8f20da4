#include "race_setup/racechoice.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/releasesites.h"

namespace qor {

Wedvluchtkeuze wedvluchtbepalen()
{
    Globals &g = globals();
    const Grid &flexprog = shared().flexprog;
    const int r = flexprog.row();
    g.programmarij = r;
    g.concourklaar = 0;
    g.keuzeafgebroken = 0;
    g.overduivenvlucht = 0;
    g.jaarlingenvlucht = 0;
    g.jongeduivenvlucht = 0;
    g.onbevlogenvlucht = 0;

    if (r <= 0) {
        if (g.stationmodus == -99)
            g.keuzeafgebroken = -1;
        return Wedvluchtkeuze::GeenRij;
    }

    switch (values::CLng(values::Val(flexprog.textMatrix(r, programma::SoortUitslag)))) {
    case 2: g.overduivenvlucht = -1; break;
    case 3: g.jaarlingenvlucht = -1; break;
    case 4: g.jongeduivenvlucht = -1; break;
    case 5: g.onbevlogenvlucht = -1; break;
    default: break;
    }

    g.wedvluchtcode = flexprog.textMatrix(r, programma::Vluchtcode).left(3);
    g.bewaardecode = g.wedvluchtcode;
    g.wedvlucht = values::padRight(flexprog.textMatrix(r, programma::NaamLosplaats).trimmed(), programma::Naamlengte);
    g.programmalengte = flexprog.textMatrix(r, programma::GpsOost);
    g.programmabreedte = flexprog.textMatrix(r, programma::GpsNoord);
    g.losplaatslengte = g.programmalengte;
    g.losplaatsbreedte = g.programmabreedte;

    const QString code = flexprog.textMatrix(r, programma::LosplCode);
    g.npo_loscode = qint32(values::CLng(values::Val(code)));
    g.losplaatscode = code.trimmed();
    if (g.npo_loscode == 0) {
        g.keuzeafgebroken = -1;
        return Wedvluchtkeuze::GeenNpoCode;
    }

    if (!losplaats::geladen())
        losplaats::laden();
    const Grid &flexlos = losplaats::tabel();
    // A site found only by a longer code would give the race the wrong base
    // distance and freight: the code must be in the table as a whole.
    const int site = losplaats::zoek(flexlos, g.losplaatscode);
    if (site < 0) {
        // The race opens all the same, without the base distance and freight
        // of a site nobody knows (never those of the race chosen before).
        g.basisafstand = 0;
        g.vrachtcenten = 0;
        return Wedvluchtkeuze::OnbekendeCode;
    }
    g.basisafstand = values::Val(flexlos.textMatrix(site, losplaats::Basisafstand));
    g.vrachtcenten = values::Val(flexlos.textMatrix(site, losplaats::Vracht));
    return Wedvluchtkeuze::Gekozen;
}

} // namespace qor
