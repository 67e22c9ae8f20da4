#pragma once
// The fond club of an organisation: the list of its members
// ("<Org>-fondclub.grd", also the youth selection of the standings), and
// the selective reading of a station's race file into the current race:
// only the pool sheets and pigeons of the listed members, up to a number of
// designated pigeons per member, and every clock of the file.
//
// The race file is outside input: every line's check code is verified and a
// line that fails is not stored but counted for the user. The dates of the
// file carry the race year of its own header line, so a file read in
// another calendar year (a late reading, a December race clocked in
// January) keeps its clocks and arrivals on the right days. Everything the
// file brings is written in one batch; a failed store stores nothing.

#include "exchange/racefile.h"
#include "members/labels.h"
#include "race_setup/flighttime.h"

#include <QSet>
#include <QString>

#include <functional>

namespace qor {

class Grid;
class RecordStore;

namespace fondclub {

// The list: a heading row and 999 member rows; empty rows may stand anywhere.
inline constexpr int kRijen = 1000;
enum Kolom { Lidnummer = 0, Naam = 1, Telefoon = 2 };
// "Aantal te selecteren duiven" that means every pigeon of a member.
inline constexpr int kAlleDuiven = 999;

// Program folder, "\", the organisation code, "-fondclub.grd".
QString lijstpad(const QString &org);
// The spreadsheet copy of the list, one for every organisation.
QString spreadsheetpad();

// Sizes, widths, headings and fixed row of the list, its cells kept.
void inrichten(Grid &lijst);
// The member numbers in the list (column 0, trimmed, empty rows skipped).
QSet<QString> leden(const Grid &lijst);

// The file and the organisation the import is for.
struct Invoer {
    QString bestand;                  // full path; empty when none was chosen
    QString org;                      // the organisation code (3 characters)
    QString organisatie;              // its full name, column 0 of its row
    int niveau = 0;                   // "Niveau EC"
    int aantal = kAlleDuiven;         // designated pigeons to take per member
    QSet<QString> leden;              // the members of the fond club
    RaceContext race;                 // for the speeds
    // The member's distance to the release site in metres.
    std::function<double(const QString &lidnr)> afstand;
    // After every line read: the count of lines modulo 500.
    std::function<void(int)> voortgang;
};

struct Uitkomst {
    enum Soort {
        Gelezen,
        GeenBestand,       // no file chosen
        Leeg,              // missing or empty file
        OnjuisteVersie,    // the first line is no race-file header
        Beschadigd,        // the header line's check code fails
        Mislukt,           // a store failed: nothing is stored
    };
    Soort soort = GeenBestand;
    QString fout;                     // the failed store, for Mislukt
    int poulestaten = 0, klokken = 0, duiven = 0;   // records added or changed
    int foutregels = 0;               // lines refused for their check code
    QList<int> foutregelnummers;      // their numbers in the file, from 1
    // Pigeons not taken because their ring is already another member's
    // pigeon in the race: two pigeons are never merged into one record.
    QStringList sleutelbotsingen;
    bool gelukt() const { return soort == Gelezen; }
};

[[nodiscard]] Uitkomst inlezen(racefile::Bron stores, const Invoer &invoer);

// The participant-list line of the member the member store stands on:
// number, printed name, address, postcode, residence, telephone and e-mail
// in their columns, each followed by a comma but the last; a longer value
// runs on rather than losing characters.
QString deelnemersregel(const RecordStore &lid);
// The label of the member the member store stands on; the bar code only when
// wanted and the postcode starts with a number above 0.
members::LabelTekst labeltekst(const RecordStore &lid, bool metKix);

} // namespace fondclub
} // namespace qor
