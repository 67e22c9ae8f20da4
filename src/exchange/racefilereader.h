#pragma once
// Reading a race exchange file of a basketing station into the current race
// for one organisation of that race: members into `lid`, loft rings into
// `hok`, pool sheets into `vspoule`, clocks into `klok`, basketed and
// clocked pigeons into `duif`. A window reads the file once for every
// organisation it reads it for; each call takes from the whole file what
// belongs to that organisation (members, loft rings, clocks and pigeons in
// every call, the pool sheets of the organisation's level only).
//
// The file is outside input. Every line's check code is verified and the
// trailer's line count and six check numbers are recomputed before anything
// is stored: a damaged, truncated or re-encoded file, or the file of another
// race, is refused with a message and changes nothing. Everything the file
// brings is written in one batch that is committed only when the whole file
// went in, after the user confirmed where a confirmation is asked.
//
// Like the writer, the reader is a function of what it is given: the
// stores, the organisation, the race values and the options of the import
// window. It asks and reports through the caller's callbacks and never
// touches a window.

#include "exchange/racefile.h"
#include "race_setup/flighttime.h"
#include "race_setup/poolsystem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qor::racefile {

struct LeesInvoer {
    QString bestand;            // full path of the file
    QString bestandsnaam;       // the bare name chosen ("D..." or "W...")
    int orgrij = 1;             // row of the organisation table
    // 1 first of several, 2..98 following, 99 last of several, 999 the only one.
    int modus = 999;

    // The organisation.
    QString organisatie;        // column 0 of its row, untrimmed
    int niveau = 0;             // "Niveau EC"
    PouleSysteemRecord poulesysteem;
    QString uitslagverplicht;   // "VERPLICHT" makes the result list compulsory

    // The race.
    QString wedvlucht;          // race name
    QString wedvluchtcode;
    QDateTime losdatum;
    qint32 npoLoscode = 0;      // 0: not known, not compared
    bool ladiesvlucht = false;
    RaceContext race;           // for the speeds
    // The member's distance to the release site in metres.
    std::function<double(const QString &lidnr)> afstand;

    // The import window's options and the program's settings.
    bool stil = false;               // quiet run: no questions, no messages but the pool checks
    bool automatisch = false;        // "Start UDP-bestanden automatisch inlezen"
    bool aantalgezet = false;        // "Aantal duiven gezet niv. 7 en 9 automatisch vullen."
    bool samenvoegen = false;        // "UDP bestanden samenvoegen"
    QString inleesvereniging = QStringLiteral("9999");   // club filter, "9999" all
    int udppoulenlezen = 0;          // 1: only a D-file adds pool sheets
    bool udpinkorven = false;        // the basketing window reads: costs from the pool system
    bool poulenniettesten = false;
    QString zonesleutel;             // set by a results run: organisation code + zone letter
    bool alleslezen = false;         // "Alles lezen"
    bool nietopzondag = false;
    int taak = 4;

    // Where the check-code log goes, and where its copy goes (a folder of
    // the race name is made under it).
    QString werkmap;
    QString transmitmap;
};

// The import window's state that the reader reads and changes.
struct Leeslijsten {
    QList<QStringList> bingo12;     // participants: member, pigeons, level
    QStringList zondag;             // members who do not race on Sunday
    bool overschrijven = false;     // "Poule records overschrijven"; ticked by the reader
    // The participants refused for want of a fond or midfond registration,
    // in every organisation of the series so far (one line each); the first
    // call of a series empties it, the summary of the last names them all.
    QStringList nietIngetekend;
    // The stored arrivals replaced by the file's clockings in the series so
    // far (the first call replaces them, the summary of the last names them).
    int aankomstenVervangen = 0;
};

struct LeesKoppeling {
    // A question with Yes and No; true for Yes. `standaardNee`: No is the
    // button Enter presses (the question would replace what is stored).
    std::function<bool(const QString &tekst, const QString &titel, bool standaardNee)> vraag;
    // A message with an OK button; `kritiek` gives the critical icon.
    std::function<void(const QString &tekst, const QString &titel, bool kritiek)> melding;
    std::function<void(const QString &tekst)> status;
    std::function<void(int waarde)> voortgang;   // 0..249 after every line read
    // Shows the check-code log to the user (the program's text viewer).
    std::function<void(const QString &pad)> toonLog;
};

struct LeesUitkomst {
    enum Soort { Gelezen, Afgebroken, Geweigerd, Mislukt };
    // Afgebroken: the user answered No; Geweigerd: the file is empty, damaged
    // or of another race; Mislukt: a store or the batch failed. Nothing of
    // the file is stored unless Gelezen.
    Soort soort = Geweigerd;
    QString fout;
    QString samenvatting;       // the seven summary lines
    int regels = 0;
    int foutregels = 0;         // lines whose check code failed (not stored)
    int meldingen = 0;          // events reported in the log
    int leden = 0, poulestaten = 0, klokken = 0, duiven = 0, hokringen = 0;   // records added or changed
    // Stored arrivals that the file's own clockings replaced (a pigeon line
    // without a clocking never touches a stored arrival).
    int aankomstenVervangen = 0;
    QString logbestand;
    // The race had no release time (00:00) and took the file's, as the user
    // confirmed: the caller keeps it as the race's release. Invalid otherwise.
    QDateTime losdatum;
    bool gelukt() const { return soort == Gelezen; }
};

[[nodiscard]] LeesUitkomst udpinlezen(Bron stores, const LeesInvoer &invoer, Leeslijsten &lijsten,
                                      const LeesKoppeling &koppeling);

// A date and time of the file: day and month ("ddMM"), the year, and a time
// "hhmmss". A valid time is taken as it stands; 24:00:00 is the end of its
// day (23:59:59). Anything else that is no date and time gives nothing.
std::optional<QDateTime> udpdatumtijd(const QString &ddmm, int jaar, const QString &hhmmss);

// The year of a day-and-month date of a race that was released on
// `losdatum` in the race year `jaar`: a date more than half a year before
// the release lies in the next year (a December race clocked in January).
int udpjaar(int ddmmDag, int ddmmMaand, int jaar, const QDate &losdatum);

// The fields of a clock line ("30") into the current record of `klok` (found
// or new): station, member, the key of member and clock number (a clock "00"
// is clock 1), the set time, the stop, the clock's own reading at the stop,
// the run between them, and the kind of clock. Dates carry the race year
// `racejaar` (see udpjaar). False when a field could not be set; the caller
// then cancels the record.
bool klokregelVelden(RecordStore &klok, const QString &regel, int racejaar, const QDate &losdatum);

// The merge of one pool count into a pool sheet that may already hold the
// counts of one station file or of its basketing entry ("UDP bestanden
// samenvoegen"). `inleg` and `combi` are the sheet's "Inleg" and "Combi",
// `veld` the pool's field; all three are updated. `toegevoegd` says that a
// pool of this line was already added and is set when this one is.
// `zelfdeStation`: the sheet took its counts from a file of the line's
// station, so the same file read again adds nothing.
struct Samenvoeging {
    int inleg = 0, combi = 0, veld = 0;
    bool toegevoegd = false;
};
void samenvoegen(Samenvoeging &s, int poule, int telling, int inzet, bool zelfdeStation);

// The checks of a whole file without stores: its lines, their check codes
// and the trailer. Used by the reader before anything is stored.
struct Bestandscontrole {
    QList<QByteArray> regels;
    QList<bool> goed;                          // per line: its check code holds
    int nietLeeg = 0;
    std::array<qint64, 6> figuur{};            // header, members, sheets, clocks, pigeons, basketing
    std::array<int, 4> aantal{};               // lines "10", "20", "30", "40"
    bool slot = false;                         // a "90" line was read
    qint64 slotRegels = 0;
    std::array<qint64, 6> slotFiguur{};
    QString fout;                              // why the file is refused, empty when it is whole
    // The lines that are not what their record says (a length that is not
    // the record's, an unknown record kind, letters where digits belong, an
    // impossible date or time): "regel N: why", in file order. Such a line
    // could only be read at shifted positions or with a default; the reader
    // refuses the file while there is one.
    QStringList onleesbaar;
};
Bestandscontrole controleerBestand(const QByteArray &bytes);

} // namespace qor::racefile
