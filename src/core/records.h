#pragma once
// The records of the six record stores: their layout strings and field names,
// opening and creating a store with them, and the keys that several parts of
// the program build. Each key is built here and nowhere else, so that every
// writer and reader of a store agrees on it.

#include "core/recordstore.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <string_view>

namespace qor {

// The field names of each store, field 0 ("Pkey") first: the one list of each
// store's fields, from which its record definition takes its names. Code that
// needs a field by number takes the number from here by name (lidveld("Naam")
// and the like), so that a reader sees which field is meant and a misspelt name
// does not compile.
namespace veldnamen {
inline constexpr std::string_view lid[] = {
    "Pkey", "NPO-lidnr", "Naam", "Adres", "Postcode", "Woonplaats", "Telefoon", "Rayon", "Ladies-L",
    "GPS-Noord", "GPS-Oost", "Incasso", "Fond", "Kombinatie", "Vo", "Pe", "Se", "HB", "Ri", "Je", "Selectie",
    "Zone", "Naam/plaats", "Geb-datum", "NPO-vernr", "E-mail", "Voornaam", "Tussenv", "Achternaam", "Aanhef",
    "M/V", "Land", "Naam op uitslag", "Huisnr", "Afd", "EC-systeem", "Serienummer", "Reserve.",
    // Registered for the midfond (1), kept like "Fond"; added after the
    // record's first 37 fields, so an older store gains it when opened.
    "Midfond",
};
inline constexpr std::string_view ver[] = {
    "Pkey", "Vernr", "Naam-vereniging", "Plaatsnaam", "Bank/Gironr", "Naam-lokaal", "Adres-lokaal",
    "Postcode-lok", "Plaatsnaam-lokaal", "Tel-lokaal", "Manden", "Loskleur", "District", "Regio", "Samenspel",
    "Div", "Reserve",
};
inline constexpr std::string_view hok[] = {
    "Pkey", "Jaar", "Ringnummer", "M/V", "Land", "Vaccin", "Korf", "Chipring", "Sleutel", "Lid", "Systeem",
    "Ladies-L", "Datum-vaccin", "Ploeg",
};
inline constexpr std::string_view poule[] = {
    "Pkey", "Inleg", "Poul 1", "Poul 2", "Poul 3", "Poul 4", "Poul 5", "Poul 6", "Poul 7", "Poul 8", "Poul 9",
    "Poul A", "Poul B", "Poul C", "Poul D", "Poul E", "Poul F", "Poul G", "Poul H", "Poul I", "Poul J",
    "Poul K", "Poul L", "Poul M", "Poul N", "Poul O", "Poul P", "Poul Q", "Poul R", "Poul S", "Poul T",
    "Poul U", "Poul V", "Poul W", "Poul X", "Poul Y", "Poul Z", "Lokaal", "Lid", "Org", "OrgLid", "Extra-lid",
    "Extra-duif", "Uitslag", "Brief", "Klok", "Bedrag", "Betaald", "Uitbetaald", "Afd", "Zone", "Klaar",
    "niv", "orglok", "orgver", "Invlieg", "Zondag", "reserve", "Status", "Postcode", "Combi",
    // The marks the participant's last basketing and arrival statements
    // left: what they listed, so that a change stored since (also one
    // before a stop) asks for a new statement (basketing/statementmark.h).
    "Inkorfstaat", "Aankomststaat",
};
inline constexpr std::string_view duif[] = {
    "Pkey", "Ver", "Lid", "Get(1)", "1e-band", "2e-band", "Kloknr-1", "Jaar", "Alu-ring", "Dag", "Const-tijd",
    "Vl-merk", "Kloknr-2", "Kontr-tijd", "Zuiv-tijd", "Snelheid", "Afstand", "Chipring", "Ringkey", "Afd",
    "Zone", "Sexe", "Reserve", "vak", "Lidget", "Land", "Get(LL)", "Mandnr", "NFact", "tijd800", "Rvitess",
    "Dummy", "Ingekorfd", "Kontrole", "CRC", "Gewijzigd", "Ornik", "ESA", "EFA", "SW-Versie", "Ladies-L naam",
    "Volgende-pr",
};
inline constexpr std::string_view klok[] = {
    "Pkey", "Ver", "Lid", "SLEUTEL", "Kloknr", "DAG1", "TIJD1", "ZETSLAG", "DAG2", "TIJD2", "M_KLOK",
    "VERLOOP", "L_KLOK", "Systeem", "Type", "Invoer", "Serienr", "CRC", "Gewijzigd",
};
} // namespace veldnamen

namespace detail {
template <std::size_t N>
consteval int veldnummer(const std::string_view (&namen)[N], std::string_view naam)
{
    for (std::size_t i = 0; i < N; ++i)
        if (namen[i] == naam)
            return int(i);
    throw "no field of that name";   // never a constant: the call does not compile
}
} // namespace detail

// The number of a field of each store, by its name.
consteval int lidveld(std::string_view naam) { return detail::veldnummer(veldnamen::lid, naam); }
consteval int verveld(std::string_view naam) { return detail::veldnummer(veldnamen::ver, naam); }
consteval int hokveld(std::string_view naam) { return detail::veldnummer(veldnamen::hok, naam); }
consteval int pouleveld(std::string_view naam) { return detail::veldnummer(veldnamen::poule, naam); }
consteval int duifveld(std::string_view naam) { return detail::veldnummer(veldnamen::duif, naam); }
consteval int klokveld(std::string_view naam) { return detail::veldnummer(veldnamen::klok, naam); }

// The counts of a pool sheet: pool row k (1 = the basic stake "Inleg", then
// "Poul 1" .. "Poul 9", "Poul A" .. "Poul Z" up to 36) is field pouleTelling(k).
inline constexpr int kPouleTellingen = pouleveld("Poul Z") - pouleveld("Inleg") + 1;
constexpr int pouleTelling(int k) { return pouleveld("Inleg") + k - 1; }

struct RecordDefinition {
    QString layout;           // the store's layout string (fields 1..n)
    QStringList fieldNames;   // names of fields 0..n ("Pkey" first)
    // The size of a new store's pages in bytes (0: SQLite's own). Stores that
    // a race file fills by the ten thousand keep their records in larger
    // pages: that commit then writes and syncs far fewer of them.
    int pageSize = 0;
};

// Master stores.
const RecordDefinition &LidRecord();         // store lid: one member
const RecordDefinition &VerenigingRecord();  // store ver: one club
const RecordDefinition &HokringRecord();     // store hok: one ringed pigeon of a loft
// Race stores.
const RecordDefinition &PouleRecord();       // store vspoule: one pool sheet
const RecordDefinition &DuifRecord();        // store duif: one basketed pigeon
const RecordDefinition &KlokRecord();        // store klok: one clock of a member

// Sets layout and base path, creates the file set (open afterwards) and names
// every field. False when the files cannot be made; the store stays closed.
bool createStore(RecordStore &store, const QString &basePath, const RecordDefinition &record);
// Puts the closed store at `van` in the place of the one at `naar`: the old
// files go, then the new ones are renamed, the data file last.
[[nodiscard]] bool vervangStore(const QString &van, const QString &naar);
// Sets layout and base path and opens the existing file set.
bool openStore(RecordStore &store, const QString &basePath, const RecordDefinition &record);

// The ring year in its one form: the last two digits of the year as it was
// typed or read, whatever the user or a file gives (2026 and 26 are the year
// 26, "05" is 5). Every key and every stored "Jaar" of a ring takes it.
int ringjaar(qint64 year);
int ringjaar(const QString &year);

// The key of a pigeon, the one function for both stores: field "Ringkey" of
// duif and field "Pkey" of hok, so that a loft ring is found as the pigeon it
// is basketed as. The ring year in its one form (ringjaar) as a number without
// leading zero, "-", the ring number with at least seven digits: year "05"
// and number 123 give "5-0000123", 26 or 2026 and 1234501 give "26-1234501".
// Numbers are read as the program reads typed numbers (blanks ignored, the
// leading number counts). Rings ten years apart have different keys.
QString ringkey(const QString &ringYear, const QString &ringNumber);
QString ringkey(int ringYear, qint64 ringNumber);
// The most digits a ring number may have: its key, a year of up to two
// digits, "-" and the ring, must fit the pigeon store's "Ringkey" (12
// characters) whole. A longer ring would be stored under a cut key, the key
// of another ring. Every cell where a ring is typed takes no more.
inline constexpr int kRingcijfers = 9;
// True when the ring number (read as ringkey() reads it) has more digits
// than kRingcijfers: it cannot be keyed and is refused wherever it arrives.
bool ringTeLang(qint64 ringNumber);
bool ringTeLang(const QString &ringNumber);
// The message that refuses such a ring.
QString ringTeLangMelding(const QString &ringNumber);
// Makes the loft ring `ringYear`-`ringNumber` the current record of `hok`
// (index "Pkey" afterwards) and returns true; false when the store has no
// such ring. Registers written when the loft-ring key kept the year as typed
// ("2026-1234501") are read too: a record under that older key counts only
// when its own year and ring are this ring. The record with key `overslaan`
// does not count: a row's own ring is no second one.
bool zoekHokring(RecordStore &hok, int ringYear, qint64 ringNumber, const QString &overslaan = QString());
bool zoekHokring(RecordStore &hok, const QString &ringYear, const QString &ringNumber,
                 const QString &overslaan = QString());
// The same for a key: the record stored under it, else, for a key of a ring
// in either form, the ring as above.
bool zoekHokring(RecordStore &hok, const QString &sleutel);
// The ring year of the current record of the loft-ring store `hok`, two
// digits. A register of an older version kept a year typed with four digits
// in the key ("2026-1234501") while its year field took only the first two
// ("20"): the year is then the key's.
QString hokringJaar(const RecordStore &hok);
// A key "<year>-<number>" as a file or an older store may hold it (a year of
// one to four digits, with or without leading zero) in the form ringkey()
// writes; any other text trimmed, as it stands.
QString eenRingkey(const QString &sleutel);
// The ring year (0..99) and number of a pigeon key as ringkey() writes it
// (a year written "05" reads as 5); false for any other text.
bool leesRingkey(const QString &sleutel, int &ringYear, qint64 &ringNumber);
// The key of the current record of the pigeon store, from its own "Jaar"
// and "Alu-ring" (its stored "Ringkey" only when it holds no year or ring):
// every list and statement prints the key this way, whatever form the store
// was written in.
QString duifRingkey(const RecordStore &duif);
// Makes the pigeon of ring `ringYear`-`ringNumber` the current record of the
// pigeon store `duif` (index "Ringkey" afterwards) and returns true; false
// when the race has no such pigeon. A store written when the key held only
// the year's last digit is read too: a record under that older key counts
// only when its own year and ring are this ring, so a ring ten years apart
// is never taken for it. The record with key `overslaan` (field 0) does not
// count: a row's own pigeon is no second one.
bool zoekDuif(RecordStore &duif, int ringYear, qint64 ringNumber, const QString &overslaan = QString());
bool zoekDuif(RecordStore &duif, const QString &ringYear, const QString &ringNumber,
              const QString &overslaan = QString());

// Clock key (field "SLEUTEL" of klok): the member number followed by the
// clock number as two digits; clock "00" is clock 1.
QString klokSleutel(const QString &lidnr, int klokNr);
QString klokSleutel(const QString &lidnr, const QString &klokNr);

} // namespace qor
