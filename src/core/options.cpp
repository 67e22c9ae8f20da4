#include "core/options.h"

#include "core/globals.h"
#include "core/settings.h"
#include "platform/values.h"

namespace qor {

namespace {
const QString kSectie = QStringLiteral("Instellingen");

QString lees(const char *key)
{
    return leesini(inipad(), kSectie, QString::fromLatin1(key));
}

qint16 getal(const char *key)
{
    return values::CInt(values::Val(lees(key)));
}

bool vinkje(const char *key)
{
    return values::Val(lees(key)) != 0;
}

void janee(const char *key, bool &target)
{
    leesjanee(lees(key), target);
}

bool schrijf(const char *key, const QString &value)
{
    return schrijfini(inipad(), kSectie, QString::fromLatin1(key), value);
}

QString tf(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

QString nul1(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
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
    Opties o;
    const Globals &g = globals();
    o.Bold = g.Bold;
    o.duivennietprinten = g.duivennietprinten;
    o.poulenniettesten = g.poulenniettesten;
    o.alleniveaus = g.alleniveausexporteren;
    o.geselecteerdniveau = g.geselecteerdniveauexporteren;

    o.Rekenaar = getal("Rekenaar");
    o.inkorfcentrum = getal("inkorfcentrum");
    o.Welke_snelheid = getal("Welke_snelheid");
    o.fontnaam = lees("fontnaam");
    o.Lettersize = getal("Lettersize");
    janee("Bold", o.Bold);
    o.Nkopie = getal("Nkopie");
    janee("Duiven niet printen", o.duivennietprinten);
    janee("Poulen niet controleren", o.poulenniettesten);
    o.inkorflokaal = lees("NPO nr. inkorfcentrum").trimmed();
    o.geenextragegevens = vinkje("Extra gegevens afstand");
    o.maakprestatie = vinkje("Maak prestatie record");
    o.geslacht = vinkje("Geslacht");
    o.vastinzetlokaal = vinkje("Vast inzetlokaal");
    o.udpzippen = vinkje("UDP-bestand zippen");
    o.udppoulenlezen = vinkje("UDP-poulen inlezen");
    o.alleslezen = vinkje("Alles lezen");
    o.aantalgezetauto = vinkje("Aantal gezet");
    o.Training = vinkje("Training");
    o.nietopzondag = vinkje("Niet op Zondag");
    o.klasseringpubliceren = vinkje("Klassering publiceren");
    bool alle = o.alleniveaus;
    janee("Alle niveaus exporteren", alle);
    bool geselecteerd = o.geselecteerdniveau;
    janee("Geselecteerd niveau exporteren", geselecteerd);
    // Two option buttons of one group: the one switched on last wins.
    if (alle != o.alleniveaus || geselecteerd != o.geselecteerdniveau) {
        o.alleniveaus = alle;
        o.geselecteerdniveau = geselecteerd;
        if (geselecteerd)
            o.alleniveaus = false;
    }
    o.Witregel = getal("Witregel");
    o.zetdecimalen(getal("Decimalen"));
    o.Inkorfleider = lees("Inkorfleider");
    o.mededeling = lees("Mededeling inkorfstaat");
    o.organisatie = lees("Organisatie");

    standaardentoepassen({o.Rekenaar, o.inkorfcentrum, o.Welke_snelheid, o.Lettersize, o.fontnaam, o.alleniveaus,
                          o.geselecteerdniveau});
    return o;
}

void optiestoepassen(const Opties &o)
{
    Globals &g = globals();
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
    bool ok = true;
    ok &= schrijf("Rekenaar", QString::number(o.Rekenaar));
    ok &= schrijf("Inkorfcentrum", QString::number(o.inkorfcentrum));
    ok &= schrijf("Welke_snelheid", QString::number(o.Welke_snelheid));
    ok &= schrijf("Fontnaam", o.fontnaam);
    ok &= schrijf("Lettersize", QString::number(o.Lettersize));
    ok &= schrijf("Bold", tf(o.Bold));
    ok &= schrijf("Nkopie", QString::number(o.Nkopie));
    ok &= schrijf("Duiven niet printen", tf(o.duivennietprinten));
    ok &= schrijf("Poulen niet controleren", tf(o.poulenniettesten));
    ok &= schrijf("NPO nr. inkorfcentrum", o.inkorflokaal.trimmed());
    ok &= schrijf("Extra gegevens afstand", nul1(o.geenextragegevens));
    ok &= schrijf("Maak prestatie record", nul1(o.maakprestatie));
    ok &= schrijf("Geslacht", nul1(o.geslacht));
    ok &= schrijf("Vast inzetlokaal", nul1(o.vastinzetlokaal));
    ok &= schrijf("UDP-bestand zippen", nul1(o.udpzippen));
    ok &= schrijf("UDP-poulen inlezen", nul1(o.udppoulenlezen));
    ok &= schrijf("Alles lezen", nul1(o.alleslezen));
    ok &= schrijf("Aantal gezet", nul1(o.aantalgezetauto));
    ok &= schrijf("Training", nul1(o.Training));
    ok &= schrijf("Niet op Zondag", nul1(o.nietopzondag));
    ok &= schrijf("Klassering publiceren", nul1(o.klasseringpubliceren));
    ok &= schrijf("Alle niveaus exporteren", tf(o.alleniveaus));
    ok &= schrijf("Geselecteerd niveau exporteren", tf(o.geselecteerdniveau));
    ok &= schrijf("Witregel", QString::number(o.Witregel));
    ok &= schrijf("Decimalen", QString::number(o.Decimalen));
    ok &= schrijf("Inkorfleider", o.Inkorfleider);
    ok &= schrijf("Mededeling inkorfstaat", o.mededeling);
    ok &= schrijf("Organisatie", o.organisatie);
    return ok;
}

} // namespace qor
