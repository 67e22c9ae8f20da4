#pragma once
// The report station's work on the arrival-report table (`MeldpostTabel`,
// laid out by uitslagkoppen): the rules that complete a row after its member
// or its arrival moment was entered, ranking, the [Melden] settings, and one
// cycle of reading the report mailbox (`meldronde`): every report mail of the
// race becomes a row, a report of an unknown member or of a member without
// coordinates is answered with a reply, an accepted arrival report is
// forwarded to the reporting service.
//
// Mail is outside input. Only mail from a member's own address or a station
// of the address book is read; anything else, and every mail without a report
// line or of another race, stays in the mailbox untouched. Replies go only to
// the (known) sender. The reporting service's key is a secret: it travels
// only inside the request, never in a log or a message, and the service's
// HTTP status decides whether a report counts as forwarded.

#include "platform/http.h"
#include "platform/mailbox.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace qor {

class Grid;

namespace meldpost {

enum Kolom {
    Klassering = 0, Lidnr, Naam, Afstand, Constatage, Aluring, Gummiband, Vleugelmerk, Snelheid, Woonplaats,
    Meldtijd, MV, Lokaal, Turven, Mee, Gett, Kolommen
};
constexpr int kEersteRij = 2;   // rows 0 and 1 are headings

// The speed pattern of the table for the speed unit (1 M/min "0000.00",
// 2 M/sec "00.0000", 3 Mm/sec "00000.0").
QString snelheidspatroon(int welkeSnelheid);
// The unit as the report lists head their speed column: " M/min", " M/sec"
// or "Mm/sec" (six characters).
QString snelheidseenheid(int welkeSnelheid);
// A moment as the table's date cells hold it.
QString momenttekst(const QDateTime &t);

// The table's file: programmapad + "/vluchten/" + org + "-" + race + "-meldpost.grd".
QString tabelbestand(const QString &org, const QString &wedvlucht);
// Saves the table's data (a table without reports only over an earlier
// file); false on failure.
[[nodiscard]] bool tabelOpslaan(const Grid &tabel, const QString &pad);

// Section [Melden] of the settings file.
struct Instellingen {
    QString tonen;      // "Tonen": "Aantal prijzen op meldlijst:", "9999" when empty
    QString teLaat;     // "Te laat gemeld": minutes, "20" when empty
    QString sector;     // "Sector": the status box; empty keeps the design text
    QString meldlijst;  // "Meldlijst": the upload name, "meldpost.txt" when shorter than 4
};
Instellingen leesInstellingen();
[[nodiscard]] bool schrijfInstelling(const QString &sleutel, const QString &waarde);
// The late-report limit: 20 for 0 or less or a text that is no number.
int teLaatMinuten(const QString &tekst);

// The boxes of the row rules; the window shows them.
using Melder = std::function<void(const QString &tekst, const QString &titel, bool kritiek)>;

// After a cell was edited (by hand or by the mailbox reading): a cell that is
// not blank is written in capitals, then the member rule (column 1) or the
// arrival rule (column 4) completes the row.
// False: the entry is refused (a member number no member has).
[[nodiscard]] bool naBewerken(Grid &tabel, int rij, int kolom, const Melder &melder);
// Member rule: name, place and distance of the member; false (with a box)
// for an unknown member or one without coordinates.
bool lidregel(Grid &tabel, int rij, const Melder &melder);
// Arrival rule: the speed from the arrival moment, then the ranks, pigeon
// numbers, report time and station of every row.
void constatageregel(Grid &tabel, int rij, const Melder &melder);
// Column "klassering": 1 for the first data row, and so on.
void nummeren(Grid &tabel);
// Ranked by speed, fastest first, and numbered.
void sorteren(Grid &tabel);

// What a cycle of the mailbox reading needs.
struct Rondeinvoer {
    mailbox::Server server;
    QSet<QString> afzenders;   // addresses reports are taken from, lower case
    QString org;               // organisation code (three characters)
    qint32 npoLoscode = 0;
    QString wedvluchtcode;
    QString wedvlucht;
    int teLaat = 20;           // minutes
    bool doorsturen = false;   // "Melden naar Zezaridov"
    QString meldserver;        // host (and port) of the reporting service
    QString meldsleutel;       // the service key
    http::Opties httpOpties;
};

struct Ronde {
    bool verbonden = false;
    QString fout;              // why the mailbox could not be read
    int berichten = 0;
    int ingevoerd = 0;         // reports entered in the table
    int afgewezen = 0;         // rejected with a reply
    int blijven = 0;           // left in the mailbox
    int verwijderd = 0;        // handled messages the server confirmed deleted
    QString status;            // "Melden naar Zezaridov = OK" / "NOK" after a forwarding
    QStringList meldingen;     // what went wrong or was held, one line each
};

// Sends a reply to a rejected report; true when it went out.
using Afwijzer = std::function<bool(const QString &aan, const QString &onderwerp, const QString &tekst)>;

// One cycle: reads the mailbox, enters, answers and forwards, closes.
// `ophalen` remembers from cycle to cycle the messages that would not come.
[[nodiscard]] Ronde meldronde(Grid &tabel, const Rondeinvoer &in, const Melder &melder, const Afwijzer &afwijzer,
                              mailbox::FetchMemory &ophalen);

// The report as the reporting service takes it: the report line from
// "@Melden@" on, blanks written as "-".
QString meldstring(const QString &regel);
// The forwarding address; invalid without a service host.
QUrl meldadres(const QString &meldserver, const QString &sleutel, const QString &meldstring);

// The reporting service's host ([Melden] "Meldserver") and its key: in the
// keyring, the delivered key while the keyring holds none.
QString meldserver();
inline constexpr char kStandaardMeldsleutel[] = "381qrv?MTKPLW9176";
// The key's source is the exchange layer's hook `meldsleutelbron`.
using Sleutelbron = std::function<QString()>;
QString meldsleutel();
// Tests trust their own certificate for the forwarding.
http::Opties &doorstuuropties();

} // namespace meldpost
} // namespace qor
