#include "core/options.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/settingstable.h"
#include "platform/values.h"

namespace qor {

namespace {

const Instelling &optie(const char *sleutel)
{
    const Instelling *i = instelling(QString::fromLatin1(sleutel));
    Q_ASSERT(i);
    return *i;
}

} // namespace

void Opties::kiesuitrekenaar()
{
    Rekenaar = 99;
    inkorfcentrum = 0;
}

void Opties::kiesinkorfcentrum()
{
    Rekenaar = 0;
    inkorfcentrum = 99;
    alleniveaus = true;
    geselecteerdniveau = false;
}

void Opties::zetdecimalen(qint16 n)
{
    Decimalen = n > 2 ? 2 : n;
}

void standaardentoepassen(Standaardwaarden w)
{
    if (w.Rekenaar == 0 && w.inkorfcentrum == 0)
        w.inkorfcentrum = 99;
    if (w.Rekenaar == 99) {
        w.inkorfcentrum = 0;
    } else if (w.inkorfcentrum == 99) {
        w.Rekenaar = 0;
        w.alleniveaus = true;
        w.geselecteerdniveau = false;
    }
    if (w.Welke_snelheid < 1 || w.Welke_snelheid > 3)
        w.Welke_snelheid = 2;
    if (w.Lettersize == 0)
        w.Lettersize = 8;
    if (w.fontnaam.isEmpty())
        w.fontnaam = QStringLiteral("Letter Gothic");
}

QString snelheidtitel(int welkeSnelheid)
{
    switch (welkeSnelheid) {
    case 1:
        return QStringLiteral("M/MIN");
    case 3:
        return QStringLiteral("MM/SEC");
    default:
        return QStringLiteral("M/SEC");
    }
}

Opties optieslezen()
{
    // The window's keys are read, as start-up reads them, into a copy of the
    // program-wide values; the program-wide values themselves stay as they are.
    Globals k = globals();
    for (const Instelling &i : instellingentabel())
        if (i.regels & regel::opties)
            instellingLezen(i, k);
    standaardentoepassen({k.Rekenaar, k.inkorfcentrum, k.Welke_snelheid, k.Lettersize, k.fontnaam,
                          k.alleniveausexporteren, k.geselecteerdniveauexporteren});

    Opties o;
    o.Rekenaar = k.Rekenaar;
    o.inkorfcentrum = k.inkorfcentrum;
    o.Welke_snelheid = k.Welke_snelheid;
    o.fontnaam = k.fontnaam;
    o.Lettersize = k.Lettersize;
    o.Bold = k.Bold;
    o.Nkopie = k.Nkopie;
    o.duivennietprinten = k.duivennietprinten;
    o.poulenniettesten = k.poulenniettesten;
    o.inkorflokaal = k.inkorflokaal.trimmed();
    o.geenextragegevens = k.extragegevensafstand != 0;
    o.maakprestatie = k.maakprestatie;
    o.geslacht = values::Val(instellingRuw(optie("Geslacht"))) != 0;
    o.vastinzetlokaal = k.vastinzetlokaal != 0;
    o.udpzippen = k.udpzippen != 0;
    o.udppoulenlezen = k.udppoulenlezen != 0;
    o.alleslezen = k.alleslezen;
    o.aantalgezetauto = k.aantalgezetauto;
    o.Training = k.Training;
    o.nietopzondag = k.nietopzondag != 0;
    o.klasseringpubliceren = k.klasseringpubliceren != 0;
    o.alleniveaus = k.alleniveausexporteren;
    o.geselecteerdniveau = k.geselecteerdniveauexporteren;
    o.Witregel = k.Witregel;
    o.zetdecimalen(k.Decimalen);
    o.Inkorfleider = k.Inkorfleider;
    o.mededeling = k.mededeling;
    o.organisatie = k.organisatie;
    return o;
}

void optiestoepassen(const Opties &o)
{
    optiestoepassen(o, globals());
}

void optiestoepassen(const Opties &o, Globals &g)
{
    g.Rekenaar = o.Rekenaar;
    g.inkorfcentrum = o.inkorfcentrum;
    g.Welke_snelheid = o.Welke_snelheid;
    g.fontnaam = o.fontnaam;
    g.Lettersize = o.Lettersize;
    g.Bold = o.Bold;
    g.Nkopie = o.Nkopie;
    g.duivennietprinten = o.duivennietprinten;
    g.poulenniettesten = o.poulenniettesten;
    g.inkorflokaal = o.inkorflokaal.trimmed();
    g.extragegevensafstand = o.geenextragegevens ? 1 : 0;
    g.maakprestatie = o.maakprestatie;
    g.vastinzetlokaal = o.vastinzetlokaal ? 1 : 0;
    g.udpzippen = o.udpzippen ? 1 : 0;
    g.udppoulenlezen = o.udppoulenlezen ? 1 : 0;
    g.aantalgezetauto = o.aantalgezetauto;
    g.alleslezen = o.alleslezen;
    g.Training = o.Training;
    g.nietopzondag = o.nietopzondag ? 1 : 0;
    g.klasseringpubliceren = o.klasseringpubliceren ? 1 : 0;
    g.alleniveausexporteren = o.alleniveaus;
    g.geselecteerdniveauexporteren = o.geselecteerdniveau;
    g.Witregel = o.Witregel;
    g.Decimalen = o.Decimalen;
    g.Inkorfleider = o.Inkorfleider;
    g.mededeling = o.mededeling;
    g.organisatie = o.organisatie;
}

bool optiesschrijven(const Opties &o)
{
    Globals k = globals();
    optiestoepassen(o, k);
    bool ok = true;
    for (const Instelling &i : instellingentabel()) {
        if (!(i.regels & regel::opties))
            continue;
        if (std::holds_alternative<std::monostate>(i.veld))
            ok &= instellingSchrijven(i, o.geslacht ? QStringLiteral("1") : QStringLiteral("0"));
        else
            ok &= instellingSchrijven(i, k);
    }
    return ok;
}

} // namespace qor
