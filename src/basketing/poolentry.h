#pragma once
// The entry of a participant's pool sheets in the basketing window's
// pool-sheet table (`PoulestatenTabel`, basketing/tasktables.h): one row per
// organisation of the race, which columns are shown, the checks of every
// typed count under the organisation's pool rules, the amount due per row
// and for the whole sheet, and the keys the row carries. Storing the sheet is
// poulebriefbijwerken's (basketing/poolsheet.h).

#include <QString>

#include <functional>
#include <optional>

namespace qor {

class Grid;
class RecordStore;
struct Inkorftabellen;

namespace poulestaatinvoer {

// Header modes of the pool columns.
constexpr int Poulenamen = 122;
constexpr int Nummers = 123;

// The table gets the focus: pool-name headers of the first organisation, the
// fee and pool columns shown as the race's organisations need them, the
// "Uitbetaald" column only where `Rekenaar` is 0, and one row per
// organisation when the table has none yet. True when rows were built (a new
// sheet).
bool focus(Grid &flexpoul, int rekenaar);

// Builds one row per organisation of the race: name, level, fee marks and
// status 0.
void opbouwen(Grid &flexpoul);

// The headers follow the organisation of row `r` (found by its level):
// fee and pool columns shown as its pool system needs them; pool names, or
// with `Nummers` the shown pool columns after the first numbered "R01"...
// `breedte` is the width of a numbered header; `laatstePoule` also applies
// the wide column of a named pool 36. A cursor left in a column hidden so
// goes to the row's INLEG.
void koppenVolgen(Grid &flexpoul, int r, int wissel, int breedte, bool laatstePoule);

// A cell (row r, column c) has been edited. Returns the message of a check
// that refused the count, empty when the edit passed. A count the edit
// leaves in the cell (typed, or put there by the pool rule that refused the
// typed one: the count it allows) is the row's: the amount of the row is
// computed and the row gets its station, member and key from the station
// and member tables of `t`. `vorige` is what the cell held before the user
// typed: a count refused without a count in its place (beyond the field, a
// fee mark, a stake below the pigeons basketed, a pool rule that names none)
// goes back to it, and the row stays as it was.
QString bewerkt(Inkorftabellen &t, int r, int c, const std::optional<QString> &vorige = std::nullopt);

// A count a pool rule refuses: the rule's message, and the count it allows
// in its place where the rule names one.
struct Poolweigering {
    QString melding;
    std::optional<qint64> toegestaan;
};
// What a count refused by `w` gives way to, in the pool-sheet table and in
// the member pool sheet alike: the count the rule allows, when that count
// breaks no rule itself (`toetsen` gives the first rule a count breaks, an
// empty message for none); else nothing, and the cell keeps what it held.
// Either way the cell holds, while the message is up and after it, what the
// sheet holds and stores.
std::optional<qint64> inPlaatsVan(const Poolweigering &w, const std::function<Poolweigering(qint64)> &toetsen);

// The pigeons the member baskets by his sheet: the largest Inleg of its rows.
qint64 grootsteInleg(const Grid &flexpoul);
// The pigeons of the pigeon table that are in the race store (their row
// holds the record's key).
int ingekorfdeDuiven(const Grid &flexduif);

// A pigeon never races without a sheet: empty while the member's stake (the
// largest Inleg of his rows) covers the pigeons basketed with it, else the
// message that refuses the lower stake.
QString inlegTeLaag(const Inkorftabellen &t);

// Where the pigeons are typed with the sheet, a stake (the largest Inleg of
// the member's rows) above the pigeons typed is most likely a slip: freight
// and the share clocked are counted over Inleg. The question that puts it to
// the user, empty when the stake covers no more than the pigeons typed or
// none was typed (a member basketed by an electronic system alone).
QString inlegBovenDuiven(const Inkorftabellen &t);

// Column 3 ("Te betalen") summed over all rows, in cents.
qint64 sombedrag(const Grid &flexpoul);
// "Totaal: " and the sum as "#####0.00 €"; empty for a table without rows.
QString totaaltekst(const Grid &flexpoul);

// The first row whose level (column 5) is not a level of the race's
// organisations, 0 when every row's level is known.
int onbekendNiveau(const Grid &flexpoul);
// Row r's level is the level of one of the race's organisations.
bool niveauBekend(const Grid &flexpoul, int r);
// "Onbekend  EC niveau in regel:  i" and the instruction for that row.
QString onbekendNiveauMelding(int rij);

// A sheet row that went into a race exchange file (status above 0).
bool beveiligd(const Grid &flexpoul, int r);

// Deletes the record of the current row (by its key in column 0) from the
// pool-sheet store and removes the row. False when no data row is current,
// and when the record could not be deleted (vspoule.lastError() says why; the
// row stays).
bool verwijderen(Grid &flexpoul, RecordStore &vspoule);

} // namespace poulestaatinvoer
} // namespace qor
