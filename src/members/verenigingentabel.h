#pragma once
// The club table `VerenigingenTabel`: one row per club, column i = field i of
// the club record; it writes through like the member table. Also the text of
// the club details print, built here and printed by the window.

#include "core/records.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace qor {
class Grid;
class RecordStore;
}

namespace qor::members {

enum VerVeld {
    VerPkey = verveld("Pkey"), Vernr = verveld("Vernr"), NaamVereniging = verveld("Naam-vereniging"),
    Plaatsnaam = verveld("Plaatsnaam"), BankGironr = verveld("Bank/Gironr"),
    NaamLokaal = verveld("Naam-lokaal"), AdresLokaal = verveld("Adres-lokaal"),
    PostcodeLok = verveld("Postcode-lok"), PlaatsnaamLokaal = verveld("Plaatsnaam-lokaal"),
    TelLokaal = verveld("Tel-lokaal"), Manden = verveld("Manden"), Loskleur = verveld("Loskleur"),
    District = verveld("District"), Regio = verveld("Regio"), VerSamenspel = verveld("Samenspel"),
    Div = verveld("Div"), VerReserve = verveld("Reserve")
};

void verenigingentabelOpmaken(Grid &tabel, const RecordStore &ver);
// Lays the table out and copies every club into it, sorted on the club number.
void verenigingentabelVullen(Grid &tabel, RecordStore &ver);
// Upper-cases cell (r, c) and writes row r into its record (by column 0);
// the row then shows what the record holds. False when the record could not
// be stored (ver.lastError() says why); a row without a record has nothing to
// store.
[[nodiscard]] bool clubRijSchrijven(Grid &tabel, int r, int c, RecordStore &ver);
// Adds an empty club record and row; returns the row, or -1 when the record
// could not be stored (ver.lastError() says why; no row added).
int verenigingToevoegen(Grid &tabel, RecordStore &ver);
// Deletes the record of row r and removes the row. False when the record could
// not be deleted (ver.lastError() says why): the row stays.
[[nodiscard]] bool verenigingVerwijderen(Grid &tabel, int r, RecordStore &ver);

// One printed line of the details: `omlaag` line heights below the previous.
struct DetailRegel {
    int omlaag = 1;
    QString tekst;
};
struct ClubTelling {
    int leden = 0;
    int combinaties = 0;
    int spelendeHokken = 0;
};
// Counts the members of club `vernr` (member part below 9000), the
// combinations (9000 or more) and the lofts with both coordinates.
ClubTelling clubTellen(RecordStore &lid, const QString &vernr);
// The block of the current club record of `ver`, with its officers and counts
// from the member store.
QVector<DetailRegel> clubBlok(const RecordStore &ver);
// The closing line: "PRINTDATUM/TIJD: dd-mmm-yyyy hh:mm:ss uur".
QString printdatumRegel(const QDateTime &nu);

} // namespace qor::members
