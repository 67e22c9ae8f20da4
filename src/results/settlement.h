#pragma once
// The money settlements of one organisation level after its result: per
// basketing centre or per club (`afrekening`, with the head `TOPREK` and the
// cost block `kostenver`), and the final settlement of the race
// (`eindafrekening`) with its control balance. They are built here as text
// lines from plain values; the results window prints them, writes them into
// the run's text file and into the mail files, and mails those.
//
// Money is whole cents. The costs of a pool sheet come from the one cost
// function of the pool sheets (race_setup/kosten.h), so a settlement
// charges what the participant's statement charged.

#include "race_setup/kosten.h"
#include "race_setup/poolsystem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace qor::afrekening {

struct Vereniging {
    QString vernr, naam, plaats, bank;
};

struct Lid {
    QString lidnr, vernr, naam, adres, postcode, woonplaats, email;
    bool penningmeester = false;   // "Pe" = 1
    bool incasso = false;          // direct debit
};

// One pool sheet of the level.
struct Blad {
    QString lid, orglok, orgver, zone;
    Poulestaattelling telling;
};

// One prize of the prize family: key centre (4) + member (8) + list number
// (5), the member's club, and the money of its prize record.
struct Prijs {
    QString prijsk, lid, ver;
    qint64 centen = 0;
};

struct Invoer {
    int soort = 1;                 // 1 per basketing centre, 2 per club
    QString organisatie;
    PouleSysteemRecord ps;
    QString wedvluchtnaam;
    QDateTime losdatum;
    qint64 aantalduiven = 0;
    std::array<bool, AantalPoules + 1> getoond{};   // pools whose pot is above 0 (pool 1 always)
    QString allelokalen = QStringLiteral("*");
    QString zonefilter;            // one character, or empty
    qint64 teller = 0;             // the number of the last settlement
    int regelsPerPagina = 60;
    QString incassant, incassodatum;
    QList<Vereniging> verenigingen;   // in club-number order
    QList<Blad> bladen;
    QList<Lid> leden;
    QList<Prijs> prijzen;
};

struct Afrekening {
    QString vernr, naam;
    QStringList tekst;     // as the run's text file and the printer get it
    QStringList mail;      // the mail file
    QString email;         // the treasurer's address (empty: none)
    int ledenregels = 0;
    Kosten kosten;         // of the location's sheets
    qint64 prijzengeld = 0;
    qint64 balans() const { return kosten.totaal() - prijzengeld; }
};

struct Uitkomst {
    QList<Afrekening> afrekeningen;
    qint64 teller = 0;             // the number of the last settlement made
    Poulestaattelling runtotaal;   // fees counted over the basketing locations
    Kosten runkosten;              // their sheets' amounts, summed sheet by sheet
    qint64 runbalans = 0;          // the sum of the settlements' balances
    qint64 prijzengeld = 0;        // the sum of the prize money settled
    // Clubs of the race's sheets or prizes that the club store lacks: they
    // are settled under their number all the same.
    QStringList ontbrekend;
};

Uitkomst afrekenen(const Invoer &in);

// The numbers a settlement list carries (its "NR. AFREKENING: <n>*<club>"
// lines), lowest and highest; none when it carries no settlement.
std::optional<std::pair<qint64, qint64>> nummers(const QStringList &regels);

// The final settlement's input.
struct Poulafloop {
    qint64 aantal = 0;         // pigeons in the pool
    qint64 uitbetaald = 0;     // paid to pigeons, cents
    qint64 gereserveerd = 0;   // cents
    int reserveringen = 0;
    qint64 stap1 = 0;          // the first payout step, cents
    bool pot = false;          // the pool had a pot
};

struct Eindinvoer {
    QString organisatie;
    PouleSysteemRecord ps;
    qint64 aantalduiven = 0;
    qint64 ingebracht = 0;     // the clocked pigeons that could be ranked
    qint64 deelnemers = 0;
    std::array<Poulafloop, AantalPoules + 1> poules{};
    qint64 goud = 0;           // gold-ring prizes, cents
    Poulestaattelling runtotaal;
    Kosten runkosten;          // the settlements' sheets' amounts, summed sheet by sheet
    qint64 runbalans = 0;
};

struct Eindafrekening {
    QStringList tekst;         // headed by the race line, on paper and in the text file alike
    qint64 ontvangen = 0, uitbetaald = 0, saldo = 0, prijzengeld = 0;
};

Eindafrekening eindafrekening(const Eindinvoer &in, const QString &wedvluchtnaam, const QDateTime &losdatum);

// The payment notes per member (`STROOKJESLID`): one note per pool sheet of
// the level, in the order of location and member.
struct Strookprijs {
    QString prijsk;            // location (4) + member (8) + list number (5)
    int prijs = 0;             // the prize record's number
    qint16 getekende = 0, jaar = 0;
    qint32 ring = 0;
    QString ztijd;
    double snelheid = 0;       // in the speed unit of the options
    double puntenC = 0, puntenV = 0;
    qint64 bedrag = 0, serie = 0;   // cents
};

struct Strookjesinvoer {
    QString organisatie;
    PouleSysteemRecord ps;
    QString wedvluchtnaam;
    QDateTime losdatum;
    qint64 aantalduiven = 0;
    std::array<bool, AantalPoules + 1> getoond{};   // pools whose pot is above 0 (pool 1 always)
    int welkeSnelheid = 2;     // 1 "M/min", 2 "M/sec", 3 "Mm/sec"
    QList<Blad> bladen;        // orglok carries the location, as "Org" + location
    QList<Lid> leden;
    QList<Strookprijs> prijzen;
};

struct Strookje {
    QString lidnr, naam, email;
    QStringList regels;
};

QList<Strookje> strookjes(const Strookjesinvoer &in);

// "VERVOLG: " + member number + two blanks + printed name: the first line of
// a page on which a note goes on.
QString vervolgregel(const Strookje &n);

// The note as the run's text file holds it: before each line whose index is a
// multiple of `regelsPerPagina` a form-feed line and the continuation line;
// three empty lines after the note.
QStringList strookjeTekst(const Strookje &n, int regelsPerPagina);

// The printed page of the notes, in twips: lines per page = (page height -
// 1200) / line height - 3; the top at 400; the middle position at 800 +
// (lines per page / 2) x line height.
struct Strookpagina {
    double paginahoogte = 0, regelhoogte = 0;
    int regelsPerPagina = 0;
    double boven = 400, midden = 0;
};
Strookpagina strookpagina(double paginahoogte, double regelhoogte);

// One printed line of a note: on a new page or not, at height `y`.
struct Strookregel {
    bool nieuwePagina = false;
    double y = 0;
    QString tekst;
};

// Places a note on the printer from print position `y` (where the previous
// note ended; the top for the first): a note goes at the middle of the page
// when the previous one ended above the middle position minus 400 twips,
// else at the top of a new page (of this one when `y` is the top); a long
// note goes on on new pages under its continuation line. `y` becomes the
// position below the note.
QList<Strookregel> plaatsStrookje(const Strookpagina &pagina, const Strookje &n, double &y);

} // namespace qor::afrekening
