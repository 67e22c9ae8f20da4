#pragma once
// The race exchange file of a basketing station ("D" before the arrivals,
// "W" once a pigeon has a speed): the release-site header "00005", a "107"
// per participating member, a "202" per pool sheet, a "305" per clock, a
// "407" per basketed pigeon, a "807" per Ladies League pigeon and the trailer
// "904" with the line count and six check numbers.
//
// `udpmaken` writes the file for every organisation level of the race;
// `udpmakenselectie` for one organisation, optionally for one age class of
// pigeons. Both are functions of what they are given: the race stores, the
// organisation table, the race values and the choices of the caller. They
// ask their two questions, show their status and move their progress through
// the caller's callbacks, and never touch a window.
//
// The file is built whole in memory, its check numbers computed over exactly
// the bytes that are then written (a temporary file renamed into place), and
// only then are the pool sheets it carries marked as passed on (`Status` 1).
// A failure at any step leaves no sheet marked and says what failed.

#include "core/recordstore.h"
#include "race_setup/poolsystem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace qor::racefile {

// The stores the file is built from.
struct Bron {
    RecordStore &vspoule;   // pool sheets of the race
    RecordStore &duif;      // basketed pigeons of the race
    RecordStore &klok;      // clocks of the race
    RecordStore &lid;       // members
    RecordStore &hok;       // loft rings
};

// One row of the organisation table with its pool system's pool names.
struct Organisatie {
    QString naam;                                    // column 0; its first three characters are the code
    QString niveau;                                  // column 7 "Niveau EC" as text
    std::array<QString, AantalPoules + 1> poulenamen{};   // 1..36
};

// The age classes of pigeons the single-level file can be limited to.
enum class Leeftijd {
    AlleDuiven,          // "Alle duiven"
    AlleJonge,           // "Alle jonge duiven"
    AlleenJarige,        // "Alleen jarige duiven"
    AlleenOude,          // "Alleen oude duiven"
    AlleenLateJonge,     // "Alleen late jonge duiven"
    AlleenVroegeJonge,   // "Alleen vroege jonge duiven"
    OudeEnJarige,        // "Oude + jarige duiven"
};

struct Invoer {
    // The race.
    QString wedvlucht;          // race name (trimmed for the file)
    QString wedvluchtcode;      // proposed race code
    QDateTime losdatum;
    int losdag = 0;             // weekday of the release, Friday = 1
    qint32 npoLoscode = 0;
    QString breedte, lengte;    // release-site coordinates as the programme holds them
    int vluchtnr = 1;           // "Vluchtnr" of the programme row (1 when none is current)
    QString inkorflokaal;       // NPO number of the basketing centre
    bool zezaridov = false;     // files go to the Zezaridov service
    QList<Organisatie> organisaties;   // rows 1.. of the organisation table
    int organisatierij = 1;     // the current row (single-level file)

    // The caller's choices.
    QString map;                // folder the file is written into
    bool avg = false;           // "UDP volgens AVG-regelgeving": private fields left out
    Leeftijd leeftijd = Leeftijd::AlleDuiven;
    bool mail = false;          // called for the race-file mail (status and mail body)
    QDateTime nu;               // creation time written into the file
    QString versie;             // program version "major.minor.revision"
};

// How the writer reaches the user.
struct Koppeling {
    // An input box: false when cancelled; `antwoord` holds the proposal on
    // entry and the answer on return.
    std::function<bool(const QString &tekst, const QString &titel, QString &antwoord)> vraag;
    // A message with an OK button (titled with the application title).
    std::function<void(const QString &tekst)> melding;
    std::function<void(const QString &tekst)> status;
    // The running counter reduced to 0..249 after every record visited or written.
    std::function<void(int waarde)> voortgang;
};

// The trailer's figures as the cover letter and the mail body show them.
struct Cijfers {
    int regels = 0;                   // lines of the file, trailer included
    std::array<QString, 6> kontrole;  // check numbers 0..5, 15 digits each
    std::array<int, 4> aantal{};      // lines of the families "10", "20", "30", "40"
};

struct Uitkomst {
    enum Soort { Gemaakt, Afgebroken, Mislukt };
    Soort soort = Afgebroken;   // Afgebroken: the user cancelled a question, nothing written
    QString fout;               // Mislukt: what failed, for the user

    QString pad;                // the file written (folder + file name)
    QString bestandsnaam;       // e.g. "DA252466-LOSPLAATS-ALLE-NIVEAUS.UDP"
    QString korteNaam;          // the 12-character name inside the file
    QString station;            // station text as used in the file name
    QString inzetlokaal;        // the station's own NPO number (first four of the answer)
    QString wedvluchtcode;      // the race code after the age-class letter (single-level file)
    QString wedvluchtnaam;
    QDateTime losdatum, nu;
    bool wbestand = false;
    bool selectie = false;      // written by udpmakenselectie
    QString organisatie;        // single-level file: organisation name and level
    int niveau = 0;
    Cijfers cijfers;
    int udpwbestand = 0;        // position of "W" + race code in the path, 0 when absent
    int gemarkeerd = 0;         // pool sheets marked as passed on
    // The distinct basketing locations (`Lokaal`, trimmed) of the pool sheets,
    // in member order; a sheet without a location adds none. Written for all
    // levels only: the mail window of a basketing centre that serves several
    // locations leaves its first address unticked.
    QStringList lokalen;
    QString slotstatus;         // the last status text
    // A file of the same name that the program had not written (received
    // from another station) was moved here instead of being replaced.
    QString apartGezet;

    bool gelukt() const { return soort == Gemaakt; }
};

[[nodiscard]] Uitkomst udpmaken(Bron bron, const Invoer &invoer, const Koppeling &koppeling);
[[nodiscard]] Uitkomst udpmakenselectie(Bron bron, const Invoer &invoer, const Koppeling &koppeling);

// The race code the single-level file proposes for an age class: "K" becomes
// "L" (late young), "N" (old) or "J" (early young); "C" becomes "X" (old) or
// "J" (early young). Other codes stay.
QString leeftijdscode(const QString &wedvluchtcode, Leeftijd leeftijd);

// The code of pool k (1..36): "0".."9", then "A".."Z".
QChar poulecode(int k);
// The pools of a pool system that have a name: the first character is "!" to "Z".
QList<int> genoemdePoules(const std::array<QString, AantalPoules + 1> &poulenamen);

// The cover letter as printed lines (Courier New 10), and the mail body
// (lines joined by CR LF, ending with the line the mail window appends the
// addresses to).
QStringList aanbiedingsbrief(const Uitkomst &uitkomst);
QString mailtekst(const Uitkomst &uitkomst);
// The PDF document name of the cover letter: race name, "-W-UDP" or "-D-UDP", ".pdf".
QString briefdocumentnaam(const Uitkomst &uitkomst);

} // namespace qor::racefile
