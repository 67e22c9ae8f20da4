#pragma once
// The division's special prize settings: the gold-ring (QX) prize table, the
// ring series of the gold rings and the Ladies League, the free
// middle-distance prizes (three grid files in the program folder), and the
// bulk edits of the member store: zone codes of a club or division, region or
// co-operation codes of a club, and the north/south division by distance.

#include <QString>

namespace qor {

class Grid;

namespace special {

QString prijzenbestand();   // "\QXprijzen.grd"
QString ringenbestand();    // "\QXringen.grd"
QString gratisbestand();    // "\QXgratis.grd"

// Headings, widths, alignment and the two hidden key columns of the series.
void opmaken(Grid &prijzen, Grid &ringen, Grid &gratis);
// After an edit: the prize row's "Aantal X bedrag" (an edit of the count or
// the amount, read with its decimals as every money cell); the ring keys of
// a series row (an edit of any of its cells), its numbers put low to high.
void prijsbewerkt(Grid &prijzen, int row, int col);
void seriebewerkt(Grid &ringen, int row, int col);
// The ring keys of every series row, from the year and numbers as they stand
// (however they got there: typed in any order, changed or pasted); a key
// whose year or number is missing or no number is emptied.
void seriesleutelsZetten(Grid &ringen);

// The key of a gold-ring series' first or last ring, kept in the hidden
// columns of the series table: the pigeon key of that ring (core/records.h,
// ringkey), so that the series and the race's pigeons compare alike; empty
// when the year or number is not a number. The results run reads the keys
// back with goudenRing().
QString goudenRingsleutel(const QString &jaar, const QString &nummer);
bool goudenRing(const QString &sleutel, int &jaar, qint64 &nummer);

// A zone code as stored: two characters, capitals, a single letter with a
// blank in front, empty as two blanks.
QString zonecode(const QString &tekst);

// OpslaanMislukt: the member store refused a write (its lastError() says why);
// then no member changed.
enum class Uitkomst { Klaar, Niets, NummerFout, CodeLengte, CodeLetter, OpslaanMislukt };
// "Zone en midfond code wijzigen": a four-character club number sets the zone
// of its members, a three-character text the zone of a division's members;
// longer or other input of more than three characters is NummerFout, shorter
// input does nothing. The member store must be open.
Uitkomst zonewijzigen(const QString &vereniging, const QString &code);
// "Rayon/samenspel code invoeren/wijzigen": an "R.." code into field "Rayon",
// an "S.." code into the co-operation field, for every member of the club.
Uitkomst rayonwijzigen(const QString &vereniging, const QString &code);

struct Zoneindeling {
    int leden = 0;       // members with a position (listed)
    QString bestand;     // the list written, empty when none
    QString fout;        // not empty: the zones or the list were not stored (says why)
};
// Divides all members into "Z" (nearer than the border) and "N" by their
// distance to the current release site (losplaatsbreedte/-lengte) and writes
// the list "\output\Zone-indeling.txt". A border of 0 or less changes nothing.
// The member store must be open.
Zoneindeling zoneindeling(double grensMeters);

} // namespace special
} // namespace qor
