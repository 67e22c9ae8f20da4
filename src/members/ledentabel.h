#pragma once
// The member table `LedenTabel`: one row per member, column i = field i of the
// member record. The table writes through: every finished cell edit writes the
// whole row into the record found by the key in hidden column 0. This file holds
// the table's layout and its record logic; the window `leden` only calls it.

#include "core/records.h"

#include <QString>

#include <functional>

namespace qor {
class Grid;
class RecordStore;
}

namespace qor::members {

// Field numbers of the member record, which are also the table's columns.
enum LidVeld {
    Pkey = lidveld("Pkey"), NPOlidnr = lidveld("NPO-lidnr"), Naam = lidveld("Naam"), Adres = lidveld("Adres"),
    Postcode = lidveld("Postcode"), Woonplaats = lidveld("Woonplaats"), Telefoon = lidveld("Telefoon"),
    Rayon = lidveld("Rayon"), LadiesL = lidveld("Ladies-L"), GPSNoord = lidveld("GPS-Noord"),
    GPSOost = lidveld("GPS-Oost"), Incasso = lidveld("Incasso"), Fond = lidveld("Fond"),
    Kombinatie = lidveld("Kombinatie"), Vo = lidveld("Vo"), Pe = lidveld("Pe"), Se = lidveld("Se"),
    HB = lidveld("HB"), Ri = lidveld("Ri"), Je = lidveld("Je"), Selectie = lidveld("Selectie"),
    Zone = lidveld("Zone"), NaamPlaats = lidveld("Naam/plaats"), GebDatum = lidveld("Geb-datum"),
    NPOvernr = lidveld("NPO-vernr"), Email = lidveld("E-mail"), Voornaam = lidveld("Voornaam"),
    Tussenv = lidveld("Tussenv"), Achternaam = lidveld("Achternaam"), Aanhef = lidveld("Aanhef"),
    MV = lidveld("M/V"), Land = lidveld("Land"), NaamOpUitslag = lidveld("Naam op uitslag"),
    Huisnr = lidveld("Huisnr"), Afd = lidveld("Afd"), ECsysteem = lidveld("EC-systeem"),
    Serienummer = lidveld("Serienummer"), Reserve = lidveld("Reserve."), Midfond = lidveld("Midfond")
};

// The member's key and address (fields "Pkey" .. "Woonplaats") in the same
// columns of a member list: of the current record in row `rij`, as a new last
// row (its number returned), or the field names in the heading row.
void adreskolommenVullen(Grid &g, int rij, const RecordStore &lid);
int adresrijToevoegen(Grid &g, const RecordStore &lid);
void adreskoppenVullen(Grid &g, const RecordStore &lid);

// The tick fields (1 yes, 2 no as written from a box, 0 never set).
bool isVinkveld(int veld);

// The member-number rules: exactly eight characters.
bool geldigLidnummer(const QString &nummer);
// A loft coordinate as typed (column 9 `GPS-Noord`, 10 `GPS-Oost`): an
// optional sign, degrees, minutes and seconds run together (DDMMSS, leading
// zeros may be left off), then optionally a decimal point or comma and the
// decimals of the seconds; minutes and seconds below 60, at most 90 degrees
// north or 99 east. Empty is no position and is taken too.
bool geldigeLidcoordinaat(const QString &tekst, int kolom);
// The club number a member number carries (its first four characters).
QString verenigingVanLid(const QString &nummer);
// "JANASS": the first three letters of name and residence, upper case.
QString naamPlaats(const QString &naam, const QString &woonplaats);

// A date field as the table shows it ("dd/mm/yyyy"); a date never set shows
// empty.
QString datumTekst(const QVariant &waarde);

// Lays out the table for the member store: sizes, widths, alignments, tick
// columns, headings. Rows are set to the record count + 1.
void ledentabelOpmaken(Grid &tabel, const RecordStore &lid);
// The member table's width of field `veld` in twips (0 past its columns):
// other tables that show member fields give them the same room.
int ledenkolomBreedte(int veld);
// Copies every member into the table (laid out first), repairs coordinates
// stored with a blank for the decimal point, then sorts on the member number.
// False (with the reason in `fout`) when the repaired coordinates could not be
// stored; the store then keeps what it had.
[[nodiscard]] bool ledentabelVullen(Grid &tabel, RecordStore &lid, QString *fout = nullptr);

// Loft rings of member `oud` get member number `nieuw`: their key becomes the
// new number + the last three characters of the ring number. Returns the
// count, or -1 (with the reason in `fout`) when they could not be stored: then
// none of them moved.
int hokringenVerhuizen(RecordStore &hok, const QString &oud, const QString &nieuw, QString *fout = nullptr);
// True when the loft-ring store holds a ring of member `nummer`.
bool heeftHokringen(RecordStore &hok, const QString &nummer);
// Makes member `nummer` current in the member store `lid`, which is left on
// its index "NPO-lidnr". The store seeks on its key's length, so a longer
// number typed (a ninth digit) would find the member of its first eight: only
// the whole number counts. False for an empty number or a closed store.
bool lidVinden(RecordStore &lid, const QString &nummer);
// The key of another member (not `eigenKey`) that already has `nummer`, or "".
QString lidnummerInGebruik(RecordStore &lid, const QString &nummer, const QString &eigenKey);

// Shows in row `r` what the member's record holds (found by column 0), so
// that a value the store refused is not left on screen. False when the row
// has no record (the row is left as it is).
bool rijTonen(Grid &tabel, int r, RecordStore &lid);

// Writes row `r` of the table into its record (found by column 0). A member
// number in column 1 that is not valid is never stored: the record keeps the
// number it has. Returns false when the row has no record or the record could
// not be stored (lid.lastError() says why).
[[nodiscard]] bool rijSchrijven(Grid &tabel, int r, RecordStore &lid);

// What a cell edit came to.
enum class Bewerking {
    Geschreven,      // the row was written to its record
    NietGeschreven,  // nothing to write (emptied text, no record)
    LengteFout,      // member number not eight characters: nothing written
    NummerBezet,     // member number already taken by another member: refused
    GeenCoordinaat,  // a loft coordinate that is not one: nothing written
    GeenNummer,      // a combination that is no number: nothing written
    Mislukt,         // the store refused a write (`fout` of naBewerking says why)
};

// Questions the write-back may ask the user; the window answers them.
struct LidVragen {
    // "NPO-lidnummer is gewijzigd. Hokringentabel bijwerken?"
    std::function<bool()> hokringenBijwerken;
};

// A count or number typed in a cell: digits only, nothing else.
bool geheelGetal(const QString &tekst);

// The write-back after cell (r, c) was edited; the cell holds the new text and
// `bewerklidnr` the member number the row had before the edit.
Bewerking naBewerking(Grid &tabel, int r, int c, const QString &bewerklidnr, RecordStore &lid,
                      RecordStore &hok, const LidVragen &vragen, QString *fout = nullptr);
// The column the cursor moves to after an edit of column c.
int volgendeKolom(const Grid &tabel, int c);

// Adds an empty member record and an empty row for it; returns the row, or -1
// when the record could not be stored (lid.lastError() says why; no row added).
int lidToevoegen(Grid &tabel, RecordStore &lid);
// Deletes the record of row r; removes the row when it is a data row and the
// table keeps at least one row. False when the record could not be deleted
// (lid.lastError() says why): the row stays.
[[nodiscard]] bool lidVerwijderen(Grid &tabel, int r, RecordStore &lid);

// Hides every row whose club (column 24) is not `club`; `aan` false shows all.
void alleenVereniging(Grid &tabel, bool aan, const QString &club);

// What the clean-up's answer ("2466/2573") selects in the table. The club
// numbers it names (separated by "/", blanks, commas or semicolons) must all
// be clubs of the table's members: those that are not are listed in
// `onbekend`, and nothing is to be deleted then.
struct Opschoning {
    QStringList verenigingen;   // the club numbers named
    QStringList onbekend;       // named, but no member has that club number
    QList<int> rijen;           // the rows of the members to delete
};
Opschoning ledenOpschonenPlannen(const Grid &tabel, const QString &teBewaren);
// Deletes the members whose club number does not occur in `teBewaren`
// ("2466/2573"); rows stay in the table. Returns the count deleted, or -1 (the
// reason in `fout`) when the deletes could not be stored: then none is deleted.
int ledenOpschonen(Grid &tabel, RecordStore &lid, const QString &teBewaren, QString *fout = nullptr);

// A member's name in the notation `keuze` would read: 1 "Achternaam Voornamen
// Tussenv", 2 "Voornamen Tussenv Achternaam", from columns 26 to 28.
struct Naamwijziging {
    int rij = 0;
    QString naam;
};
// The names the notation changes: rows whose new name differs from their
// name. A member without a surname keeps his name (`zonderAchternaam` counts
// them); a keuze other than 1 or 2 changes nothing.
QList<Naamwijziging> naamNotatiePlannen(const Grid &tabel, int keuze, int *zonderAchternaam = nullptr);
// Stores them: column 2 and the field `Naam`. False (the reason in `fout`)
// when the names could not be stored: then the store keeps the old names and
// the table shows them again.
[[nodiscard]] bool naamNotatieWijzigen(Grid &tabel, RecordStore &lid, const QList<Naamwijziging> &wijzigingen,
                                       QString *fout = nullptr);

// Sets `Fond` and `Midfond` := 1 in every member record (a store without the
// midfond field: `Fond` only). Returns the count, or -1 (the reason in
// `fout`) when it could not be stored: then no record changed.
int fondAanvinken(RecordStore &lid, QString *fout = nullptr);

// Writes the e-mail list: "address, name, member number" for every row with
// an address (hidden rows included). False when the file cannot be written.
[[nodiscard]] bool ledenmailSchrijven(const Grid &tabel, const QString &pad);

// Saves the table with its layout as the program's member list ("\leden.grd").
// A row whose member-number cell holds a number its record does not have is
// saved with the record's number, so that the windows that load the list
// find the member.
[[nodiscard]] bool ledenlijstOpslaan(Grid &tabel, RecordStore &lid, const QString &pad);
// The member list made anew from the store alone (after a restore).
[[nodiscard]] bool ledenlijstMaken(RecordStore &lid, const QString &pad, QString *fout = nullptr);

} // namespace qor::members
