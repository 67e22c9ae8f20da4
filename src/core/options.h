#pragma once
// The installation's general options as the options window shows them: read
// from [Instellingen] when the window loads and written back as the user
// confirms them. The window works on a copy: the program-wide values take
// them when it closes with what it stored, and "Annuleren" puts the file back
// as it was at opening.

#include <QString>

namespace qor {

class Grid;
struct Globals;

struct Opties {
    qint16 Rekenaar = 0;
    qint16 inkorfcentrum = 0;
    qint16 Welke_snelheid = 2;
    QString fontnaam = QStringLiteral("Letter Gothic");
    qint16 Lettersize = 8;
    bool Bold = false;
    qint16 Nkopie = 0;
    bool duivennietprinten = false;   // Check1
    bool poulenniettesten = false;    // no control of its own
    QString inkorflokaal;             // Text5
    bool geenextragegevens = false;   // Check2 "Geen extra gegevens bij afstand op de uitslag."
    bool maakprestatie = false;       // Check3
    bool geslacht = false;            // Check4
    bool vastinzetlokaal = false;     // Check5
    bool udpzippen = false;           // Check6
    bool udppoulenlezen = false;      // Check7
    bool alleslezen = false;          // Check8
    bool aantalgezetauto = false;     // Check9
    bool Training = false;            // Check10
    bool nietopzondag = false;        // Check11
    bool klasseringpubliceren = false; // Check12
    bool alleniveaus = false;         // Option15
    bool geselecteerdniveau = true;   // Option16
    qint16 Witregel = 0;
    qint16 Decimalen = 0;
    QString Inkorfleider;
    QString mededeling;
    QString organisatie;

    bool operator==(const Opties &) const = default;

    bool isinkorfcentrum() const { return inkorfcentrum == 99 && Rekenaar != 99; }
    // The click actions of the role buttons: a basketing centre always
    // exports all levels.
    void kiesuitrekenaar();
    void kiesinkorfcentrum();
    // The decimals box takes 0 to 2.
    void zetdecimalen(qint16 n);
};

// The options window's rules when it loads, on whichever values hold them:
// no role makes a basketing centre, "Uitrekenaar" wins over "Inkorfcentrum",
// a basketing centre exports all levels, and the speed unit, print size and
// print font get their defaults.
struct Standaardwaarden {
    qint16 &Rekenaar;
    qint16 &inkorfcentrum;
    qint16 &Welke_snelheid;
    qint16 &Lettersize;
    QString &fontnaam;
    bool &alleniveaus;
    bool &geselecteerdniveau;
};
void standaardentoepassen(Standaardwaarden w);

// The load steps: the settings read with their defaults and the role rule.
Opties optieslezen();
// Puts the options into the program-wide values (on "Klaar / OK").
void optiestoepassen(const Opties &o);
void optiestoepassen(const Opties &o, Globals &g);
// Writes every key of the window to the settings file; false when a write failed.
[[nodiscard]] bool optiesschrijven(const Opties &o);

// The speed unit's column title in the print layout ("M/MIN", "M/SEC", "MM/SEC").
QString snelheidtitel(int welkeSnelheid);

// The print layout of a new installation (no "layout.grd" yet): the 26 rows
// with their widths, names and column titles, the parts a club's result list
// shows ticked. The speed column is titled by `welkeSnelheid`.
void standaardlayout(Grid &layout, int welkeSnelheid);

} // namespace qor
