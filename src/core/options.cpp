/*
 * Moves the general options between the settings file, the program-wide values and the copy a
 * window edits. Reading loads a copy of the globals through the settings table, applies the
 * defaults and builds the options from it; writing goes the other way through another copy and
 * leaves the globals alone. The one-argument optiestoepassen is the step that changes them. Both
 * directions pick their keys by the opties flag in the table, so a new option needs a flagged row
 * there and a line in both copying routines.
 */
#include "core/options.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/settingstable.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <algorithm>
#include <iterator>

namespace qor {

namespace {

// The key must stand in the settings table; the assert checks this in debug builds only.
const Instelling &optie(const char *sleutel)
{
    const Instelling *i = instelling(QString::fromLatin1(sleutel));
    Q_ASSERT(i);
    return *i;
}

} // namespace

void Opties::kiesuitrekenaar()
{
    // The two role fields exclude each other: 99 marks the chosen one, so the other goes to 0.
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

// The struct holds references, so although it is passed by value the caller's own fields change.
void standaardentoepassen(Standaardwaarden w)
{
    // This comes before the role test below, so that an installation without a role also gets the
    // export levels: 0 and 0 becomes 0 and 99, and then alleniveaus turns true.
    if (w.Rekenaar == 0 && w.inkorfcentrum == 0)
        w.inkorfcentrum = 99;
    // Rekenaar is tested first and therefore wins: 99 and 99 ends as 99 and 0, with the export
    // levels left as they were.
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
    // A number outside 1 to 3 gets the title of unit 2, the same unit standaardentoepassen falls
    // back to.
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
    // Rows without the opties flag are skipped, so their fields in k keep the values of the
    // running program.
    for (const Instelling &i : instellingentabel())
        if (i.regels & regel::opties)
            instellingLezen(i, k);
    // The arguments bind by position to the references in Standaardwaarden, so their order must
    // follow that struct. The corrections land in k and must be made before k is copied into the
    // options.
    standaardentoepassen({k.Rekenaar, k.inkorfcentrum, k.Welke_snelheid, k.Lettersize, k.fontnaam,
                          k.alleniveausexporteren, k.geselecteerdniveauexporteren});

    Opties o;
    o.Rekenaar = k.Rekenaar;
    o.inkorfcentrum = k.inkorfcentrum;
    o.Welke_snelheid = k.Welke_snelheid;
    o.fontnaam = k.fontnaam;
    o.Lettersize = k.Lettersize;
    o.Bold = k.Bold;
    // A fresh install offers the two copies the race set-up starts with, and
    // saving the options once keeps them.
    o.Nkopie = qint16(aantalKopieen(k));
    o.duivennietprinten = k.duivennietprinten;
    o.poulenniettesten = k.poulenniettesten;
    o.inkorflokaal = k.inkorflokaal.trimmed();
    // Several switches are numbers in the globals: anything but 0 reads as true, and
    // optiestoepassen puts back 1 or 0, so a 5 becomes 1.
    o.geenextragegevens = k.extragegevensafstand != 0;
    o.maakprestatie = k.maakprestatie;
    // The globals have no field for this option, so its raw text is read from the settings here.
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
    // Goes through the setter, so a stored 5 arrives as 2.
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

// Copies every option except geslacht, which has no field in Globals; optiesschrijven takes that
// one straight from the options.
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
    // The table turns fields of a Globals into text, so the options are first laid over a copy;
    // saving thus leaves the running program's values alone.
    Globals k = globals();
    optiestoepassen(o, k);
    // Every key in one safe rewrite per section: a stop while the options are
    // stored leaves them all as they were or all new, never half of them.
    QList<std::pair<QString, QList<std::pair<QString, QString>>>> secties;
    for (const Instelling &i : instellingentabel()) {
        if (!(i.regels & regel::opties))
            continue;
        const QString sectie = QString::fromLatin1(i.sectie);
        // Groups the keys by section in order of first appearance, so rows of one section need not
        // be adjacent in the table.
        auto it = std::find_if(secties.begin(), secties.end(), [&](const auto &s) { return s.first == sectie; });
        if (it == secties.end()) {
            secties.append({sectie, {}});
            // Appending can move the list's storage, so the iterator is taken anew.
            it = std::prev(secties.end());
        }
        // A row without a field in the globals is taken to be geslacht; a second flagged row of
        // that kind would be written with the same value and needs a case of its own.
        const QString tekst = std::holds_alternative<std::monostate>(i.veld)
                                  ? (o.geslacht ? QStringLiteral("1") : QStringLiteral("0"))
                                  : instellingTekst(i, k);
        it->second.append({QString::fromLatin1(i.schrijfsleutel), tekst});
    }
    bool ok = true;
    // The write stands left of "&& ok", so after a failed section the later ones are still written
    // and the result stays false.
    for (const auto &[sectie, sleutels] : std::as_const(secties))
        ok = schrijfini(inipad(), sectie, sleutels) && ok;
    return ok;
}

void standaardlayout(Grid &layout, int welkeSnelheid)
{
    static const struct {
        int breedte;
        bool afdrukken;
        const char *onderdeel, *titel;
    } rijen[] = {
        {5, true, "Prijsnummer", "PR"},
        {4, false, "Volgende prijs van het lid", "VLG"},
        {20, true, "Naam", "NAAM"},
        {5, false, "Inkorfcentrum", "CENT"},
        {5, true, "Vereniging", "VER"},
        {9, false, "Lidnummer", "LIDNR"},
        {23, false, "Adres", "ADRES"},
        {7, false, "Postcode", "POSTC"},
        {12, false, "Woonplaats", "WOONPLAATS"},
        {4, true, "Aantal ingezet", "IN"},
        {8, true, "Afstand", "AFSTAND"},
        {16, true, "Jaar-ringnummer en geslacht", "RINGNUMMER"},
        {3, true, "Getekend", "GT"},
        {11, true, "Aankomsttijd", "AANKOMST"},
        {10, true, "Snelheid", ""},
        {1, true, "Poules gezet", "P"},
        {8, true, "Poules gewonnen", "POULES"},
        {9, true, "Prijzengeld", "BEDRAG"},
        {8, true, "Punten", "PUNTEN"},
        {5, false, "Prijsnummer (rechts)", "PR"},
        {2, false, "Zone", "Z"},
        {5, false, "Prijsnummer zone", "PR-Z"},
        {8, false, "Punten zone", "PNT-Z"},
        {5, false, "Prijsnummer vereniging", "PR-V"},
        {8, false, "Punten vereniging", "PNT-V"},
        {9, false, "Achterstand op de winnaar", "ACHTER"},
    };
    constexpr int aantal = int(std::size(rijen));
    // Four columns are filled below: width, tick, part name and title. A wider grid keeps its
    // extra columns.
    if (layout.cols() < 4)
        layout.setCols(4);
    // Row 0 is not filled here, so the 26 parts take rows 1 to 26 and the grid gets 27.
    layout.setRows(aantal + 1);
    for (int r = 1; r <= aantal; ++r) {
        const auto &rij = rijen[r - 1];
        layout.setTextMatrix(r, 0, QString::number(rij.breedte));
        layout.setCellChecked(r, 1, rij.afdrukken ? CellCheck::Checked : CellCheck::Unchecked);
        layout.setTextMatrix(r, 2, QString::fromLatin1(rij.onderdeel));
        // Row 15 is "Snelheid", whose title is blank in the table because it depends on the unit.
        // Inserting or moving a row above it means changing this number too.
        layout.setTextMatrix(r, 3, r == 15 ? snelheidtitel(welkeSnelheid) : QString::fromLatin1(rij.titel));
    }
}

} // namespace qor
