/*
 * Gathers everything a championship calculation needs about the current race into one Rekeninvoer,
 * so that the calculation does not touch globals, files or shared stores directly. The overload
 * with a path reads the prize file and hands it to the other, which does the work. Sources that
 * serve one kind of championship are consulted for that kind alone.
 */
#include "championships/raceinput.h"

#include "core/globals.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "race_setup/racedata.h"
#include "results/naming.h"
#include "results/storeio.h"


namespace qor::kampioen {

QString prijzenbestandVanRace(const QString &org)
{
    const Globals &g = globals();
    return prijzenbestand(uitslagnamen::uitslagnaam(g.wedvluchtcode, g.wedvlucht), org);
}

QList<std::pair<uitbetaling::Ring, uitbetaling::Ring>> goudenReeksen()
{
    // The series as the results run reads them, so both see the same rings.
    uitslag::Keuzes k;
    uitslag::goudenRingenLezen(k);
    return k.goudenReeksen;
}

Invoerlezing rekeninvoer(const Kampioenschap &k, const QString &prijzenpad)
{
    return rekeninvoer(k, prijzenbestandLezen(prijzenpad));
}

Invoerlezing rekeninvoer(const Kampioenschap &k, const Prijzenlezing &p)
{
    Invoerlezing l;
    const Globals &g = globals();
    const RaceData &rd = racedata();
    Rekeninvoer &in = l.invoer;
    in.regels = k;
    in.org = rd.org();
    in.organisatienaam = rd.organisatie();
    in.wedvluchtcode = g.wedvluchtcode.trimmed();
    in.ladiesvlucht = g.ladiesvlucht != 0;
    // Without a valid release date the season year is 0.
    in.seizoensjaar = g.losdatum.isValid() ? g.losdatum.date().year() : 0;
    if (k.soortkamp == GoudenRingenDuif || k.soortkamp == GoudenRingenHok)
        in.goudenReeksen = goudenReeksen();
    if (k.soortkamp == Natour) {
        // The register is consulted when the calculation calls this, not now. A closed register
        // and an unknown ring both give no value.
        in.hokring = [](qint32 ring) -> std::optional<Hokringstand> {
            RecordStore &hok = shared().hok;
            if (!hok.isOpen())
                return std::nullopt;
            hok.setIndex(QStringLiteral("Ringnummer"));
            // The ring is sought as text of at least seven digits: 1234 becomes "0001234". The
            // index has to be set before the seek.
            if (hok.seek(values::Format(ring, QStringLiteral("###0000000"))) != 0)
                return std::nullopt;
            return Hokringstand{int(hok.number(QStringLiteral("Korf"))) == -1};
        };
    }
    if (k.soortkamp == HoogstePercentage) {
        RecordStore &poule = shared().vspoule;
        if (poule.isOpen())
            for (poule.moveFirst(); !poule.eof(); poule.moveNext())
                in.poulebrieven.append({poule.text(QStringLiteral("Lid")),
                                        int(poule.number(QStringLiteral("Inleg")))});
    }
    // A missing or damaged prize file counts nothing.
    if (!p.gevonden || !p.melding.isEmpty()) {
        // The fields filled above stay, but prijzen is empty and gelukt remains false.
        l.melding = p.melding;
        return l;
    }
    in.prijzen = p.records;
    l.gelukt = true;
    return l;
}

} // namespace qor::kampioen
