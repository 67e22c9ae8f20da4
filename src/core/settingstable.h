#pragma once
// The one table of the installation's settings: for every key its section,
// its spelling when read and when written, the form of its value, what a 0
// port becomes, whether start-up reads it, where shut-down writes it and the
// program-wide value that holds it. Start-up, shut-down and the options
// window all go through this table, so a key is named in one place.

#include "core/globals.h"

#include <QString>

#include <variant>
#include <vector>

namespace qor {

enum class Vorm {
    Getal,        // 16-bit number, the leading numeric part; beyond the range the value stays
    Getal32,      // the same, 32-bit
    StrikGetal32, // 32-bit, only a text that is wholly a number
    Poort,        // a port or connection kind: 0 becomes the entry's `nul`
    Tekst,        // as it stands
    JaNee,        // "True"/"False" or a number; anything else leaves the value; written "True"/"False"
    Vlag,         // any number but 0 is on; written "1"/"0"
    Vak01,        // a box: only 0 or 1 is taken; written "1"/"0"
    Reeel,        // a number with decimals
    Datum,        // a date; one that does not read leaves the value
    Paswoord,     // the password in the form the password module stores
};

// The program-wide value that holds a setting; monostate: the options window
// holds it alone.
using Veld = std::variant<std::monostate, qint16 Globals::*, qint32 Globals::*, bool Globals::*,
                          double Globals::*, QString Globals::*, QDate Globals::*>;

namespace regel {
inline constexpr unsigned opstart = 1;           // read at start-up
inline constexpr unsigned opties = 2;            // read and written by the options window
inline constexpr unsigned standaardenvooraf = 4; // start-up applies the options window's rules before this key
inline constexpr unsigned exportkeuze = 8;       // one of the two export options: switching it on switches the other off
} // namespace regel

struct Instelling {
    const char *sectie;
    const char *sleutel;        // as read
    const char *schrijfsleutel; // as written
    Vorm vorm;
    Veld veld;
    unsigned regels = 0;
    int afsluiten = 0;          // place in the shut-down write, 0: not written then
    qint16 nul = 1;             // Poort: what 0 becomes
};

// Every setting in start-up's reading order.
const std::vector<Instelling> &instellingentabel();
// The entry of a key as it is read; nullptr for a key the table does not know.
const Instelling *instelling(const QString &sleutel);

// Reads the entry's key from the settings file into its value in `g`, by its form.
void instellingLezen(const Instelling &i, Globals &g);
// The entry's value in `g` as it is written.
QString instellingTekst(const Instelling &i, const Globals &g);
// Writes the entry's value in `g` under its written key; false when that failed.
bool instellingSchrijven(const Instelling &i, const Globals &g);
// Writes a text under the entry's written key (a value the options window holds alone).
bool instellingSchrijven(const Instelling &i, const QString &tekst);
// The text of the entry's key in the settings file.
QString instellingRuw(const Instelling &i);

// The number of copies to print: two until the settings file holds a number
// of its own (0 included), in the options window as in the race set-up.
int aantalKopieen(const Globals &g);

} // namespace qor
