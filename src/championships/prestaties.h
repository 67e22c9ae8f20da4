#pragma once
// The performance store of an organisation: one record per prize pigeon of
// every race taken in this season (who owns it, its ring, the race, distance,
// speed, prizes, prize money and points). The results run fills it while it
// computes a result, the performances window takes a race's prize file in by
// hand, and the performance overview per club, member or pigeon is read from
// it by the record key: member number, ring year, ring, release date, so a
// walk visits one member's pigeons ring by ring and each pigeon's races in
// date order.

#include "results/lijstdocument.h"
#include "results/prizefile.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace qor {

class KeyedFile;

namespace prestaties {

inline constexpr int Recordgrootte = 2048;

// The base path of the store of organisation code `org`: program folder +
// "\kampioen\" + org + "-prestaties".
QString prestatiebestand(const QString &org);
// The overview text file of a selection: program folder + "\output\" +
// selection + "-Prestaties.txt".
QString overzichtbestand(const QString &selectie);

// The race-kind letter of a race: the first character of the race code when
// the trimmed code has exactly three characters; otherwise `vragen` asks
// (prompt and title) and the answer's first character, upper-cased, is the
// kind. Empty when the answer is empty or the question is cancelled.
using Vraag = std::function<bool(const QString &vraag, const QString &titel, QString &antwoord)>;
QString vluchtsoort(const QString &wedvluchtcode, const Vraag &vragen);

// Opens the store of `org` into `bestand`, creating it first (with its 33
// fields) when no file exists. A store is created whole or not at all. False
// when it could not be created or opened; the file is then closed.
[[nodiscard]] bool openprestaties(KeyedFile &bestand, const QString &org);

// What a performance record takes from the race besides the prize record.
struct Race {
    QString vlucht;        // race-kind letter
    QString wedvlucht;     // trimmed race name
    QString niveauEC;      // "Niveau EC" of the organisation row
    QDate losdatum;
};

// The record key: member number, ring year "00", ring (at least 8 digits),
// release date "yyyy/MM/dd".
QString sleutel(const PrRecord &p, const QDate &losdatum);
// `maakrecord`: writes the performance record of prize record `p` under its
// key (a record of the same pigeon and release date is replaced). False when
// the store refused it.
[[nodiscard]] bool maakrecord(KeyedFile &bestand, const PrRecord &p, const Race &race);

// Opens the store of `org`, writes a record for every prize record and
// closes the store. False (with `fout`) when the store could not be opened or
// a record or the closing failed.
[[nodiscard]] bool prestatiesMaken(const QString &org, const QList<PrRecord> &prijzen, const Race &race,
                                   QString *fout = nullptr);

// Installs the writing of performance records into the results run.
void registreren();

// One line of the log (without its quotes): the race name in 20 places (a
// longer one whole) and "|", then the release date "dd-MM-yy".
QString geteldregel(const QString &wedvlucht, const QDate &losdatum);
// Appends `regel` in quotes to the log of `org` (kampioen::prestatiesgeteldlog),
// which is first made with its two heading lines when missing. False when it
// could not be written.
[[nodiscard]] bool geteldToevoegen(const QString &org, const QString &regel);

// The selection of the overview from the three boxes (club, member, year and
// ring): a club (4 characters), a member (8) or one pigeon (18). Empty when
// none can be made; `geenLid` is set when a ring was given without a member.
QString selectie(const QString &club, const QString &lid, const QString &jaar, const QString &ring, bool *geenLid);

// The performance overview of `selectie` from the open store: pages of text
// lines, a new page for every member (and when a page is full, after
// `regelsPerPagina` lines). `naam` gives the printed name of a member.
lijsten::Document overzicht(KeyedFile &bestand, const QString &selectie, int regelsPerPagina,
                            const std::function<QString(const QString &lidnr)> &naam);

} // namespace prestaties
} // namespace qor
