#pragma once
// The change of release site of an opened race ("Losplaats wijzigen"): the
// race keeps its code, organisations and data; its name becomes the race code,
// "-" and the new site's name, and every file of the race moves to that name:
// the three race stores (five files each) and the two race tables. The
// programme row of the race gets the new name, coordinates and site code.
//
// Everything is checked before anything moves: the new name must fit the 30
// characters the programme keeps and be usable in a file name, and no file of
// the new name may exist yet. Then all files move, or none: a move that fails
// puts back the files already moved.

#include <QString>
#include <QStringList>

namespace qor {

class Grid;

struct Losplaatswijziging {
    enum Soort { Gelukt, NaamTeLang, OngeldigeNaam, DoelBestaat, VerplaatsenMislukt, BewarenMislukt };
    Soort soort = Gelukt;
    QString nieuwenaam;
    QString bestand;        // the file in the way, or the one that failed
    QStringList verplaatst; // the new paths of the files that moved
};

// The new race name of race code `code` at a site named `site` (trimmed). A
// race split into age classes keeps its class: "X01-QUIEVRAIN-Oud" moved to
// CHIMAY is "X01-CHIMAY-Oud" (`oudenaam` is the race's name before the move).
QString nieuweracenaam(const QString &code, const QString &site, const QString &oudenaam = {});

// The files of race `racenaam` in "\vluchten" that exist, in moving order:
// the stores' files (pool, pigeon, clock; ".ISD" to ".isn"), then the
// organisation and release tables.
QStringList racebestanden(const QString &racenaam);

// Moves race `oudenaam` (code wedvluchtcode) to site row `site` of the
// release-site table: files, tables (the release table with the site's
// coordinates) and the programme row in shared().flexprog, saved. On success
// wedvlucht, wedvluchtnaam and losplaatscode hold the new race.
// The race stores must be closed.
Losplaatswijziging losplaatswijzigen(const QString &oudenaam, const Grid &flexlos, int site);

// The message the user gets when the change was refused or failed.
QString losplaatswijzigingmelding(const Losplaatswijziging &w);

} // namespace qor
