#pragma once
// The store of one championship of an organisation: a keyed file with one
// record per competitor (a pigeon, a member, a team). Each record keeps the
// competitor's value in every counted race (race columns V01..V75), the season
// total as sortable text and the prize counters; the named value
// "vluchtcodes" lists the races counted so far and so fixes which race
// occupies which column.
//
// A race value carries two numbers: every pigeon that counts adds 10,000,000
// plus its points, so the whole number of times 10,000,000 fits in it is the
// number of pigeons counted and the rest is their points (0 = not counted).
// In the kind "Hoogste percentage" it is instead the pigeons entered plus the
// prizes divided by 100,000.

#include "core/keyedfile.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace qor {
namespace kampioen {

inline constexpr int AantalVluchten = 75;
inline constexpr double Telduif = 10000000.0;
inline constexpr int Recordgrootte = 16384;
// The length of a competitor's key ("Sleutel") in the store.
inline constexpr int Sleutellengte = 16;

// The base path of the store of championship `nummer` of the organisation
// code `org`: program folder + "\kampioen\" + org + "-kampioenschap-" + the
// number as two digits.
QString kampioenbestand(const QString &org, int nummer);

// `openbestand`: opens the store at `basis` into `bestand`, creating it first
// when no file exists there. A store is created whole or not at all. False
// when it could not be created or opened; the file is then closed, so every
// later operation on it does nothing.
// The store is kept on disk as kamplog.h says; `bestand` is a keyed file of
// its own with the 89 fields, made from the store for the caller and deleted
// when it is closed. What the caller writes into it reaches the store with
// each commit of `bestand` (at once outside a batch), in one transaction of
// the store; a commit the store refuses fails.
[[nodiscard]] bool openbestand(KeyedFile &bestand, const QString &basis);

// The backup of the championship files the championship window makes:
// program folder + "\backup\Kampioenschappen.zip".
QString kampioenbackup();
// Opens the store of championship `kampno` of `org` for a run and checks an
// existing one (Kamplog::quickCheck): a damaged store is closed again and
// never counted. Empty when it is open; otherwise the message for the user,
// naming the file and the backup to restore.
class Kamplog;
[[nodiscard]] QString openVoorRun(Kamplog &log, const QString &org, int kampno);

// One record of the store as the calculation works on it.
struct Kamprecord {
    QString Sleutel;
    QString Kamppunt;
    QString Lid;
    qint16 jaar = 0;
    QString Aluring;
    qint16 Score = 0;
    qint16 Duiven = 0;
    QString CC;
    qint16 Prijs = 0;
    qint16 Prijsget = 0;
    QString Ver;
    QString Ploegnr;
    double Afstand = 0;
    std::array<double, AantalVluchten> V{};
    QString Reserve;
};

// The numbers of the 89 fields in an open store (-1 for a field a store of
// another layout lacks: it reads as empty and is not written).
inline constexpr int AantalVelden = 89;
struct Veldnummers {
    std::array<int, AantalVelden> nr{};
};
Veldnummers veldnummers(const KeyedFile &bestand);
// The numbers of a store that has every field, in store order (1..89).
Veldnummers alleVelden();

// The number of the field of race column `novlucht` (1..75); -1 when the
// store lacks it or there is no such column.
int vluchtveldnummer(const Veldnummers &nummers, int novlucht);
// The numbers of the fields the count of a pigeon race reads and changes in
// a competitor stored before: its key, total, score, prizes and race columns.
QList<int> duiftelvelden(const Veldnummers &nummers);
// The numbers of the fields a correction of race column `novlucht` sets to 0:
// Prijs, Prijsget, the race column and Afstand (those the store lacks left out).
QList<int> correctievelden(const Veldnummers &nummers, int novlucht);

// The record in the buffer of an open store.
Kamprecord uitBuffer(const KeyedFile &bestand);
Kamprecord uitBuffer(const KeyedFile &bestand, const Veldnummers &nummers);
// The record a walk read as `rij`; the fields the walk did not read are empty.
Kamprecord uitRij(const KeyedFile::Row &rij, const Veldnummers &nummers);
// Writes `rec` as the record of its key `Sleutel` (a record with that key is
// replaced). False when the store refused it.
[[nodiscard]] bool schrijven(KeyedFile &bestand, const Kamprecord &rec);
[[nodiscard]] bool schrijven(KeyedFile &bestand, const Kamprecord &rec, const Veldnummers &nummers);
// Writes into the stored record with record key `pk` only the fields in which
// `nieuw` differs from `oud` (the record as it was read). Nothing changed is
// nothing written. False when the store refused it or holds no such record.
// With the record's identity `id` (not 0) the record is found by it.
[[nodiscard]] bool bijwerken(KeyedFile &bestand, const QString &pk, const Kamprecord &oud, const Kamprecord &nieuw,
                             const Veldnummers &nummers, qint64 id = 0);

// What a count added to stored competitors it did not read, added to their
// records in one statement each: to race column `novlucht`, Score, Prijs and
// Prijsget; the season total (Kamppunt) is made again from the race values
// as they then stand, with `maxv` and `telling` (see nposom).
// kanBijtellen() says whether a store has the fields for it.
bool kanBijtellen(const Veldnummers &nummers, int novlucht);
class Bijteller {
public:
    Bijteller(const Veldnummers &nummers, int novlucht, int maxv, int telling);
    Bijteller(const Bijteller &) = delete;
    Bijteller &operator=(const Bijteller &) = delete;
    // To the competitor with identity `id`, the amounts in `bij` (its race
    // column, Score, Prijs and Prijsget). `geleegd`: its race counters are
    // emptied first, as a correction of the race empties them (see
    // correctievelden), in the same statement. False when the store lacks the
    // fields, holds no such record, or refused it.
    [[nodiscard]] bool tel(KeyedFile &bestand, qint64 id, const Kamprecord &bij, bool geleegd = false);

private:
    bool m_kan;
    int m_vlucht;                          // the race column's place (0..74)
    QList<std::pair<int, double>> m_bij;   // race column, Score, Prijs, Prijsget
    int m_kamppunt;
    QList<int> m_velden;                   // the race columns the store has
    QList<int> m_leeg;                     // the race counters a correction empties
    std::array<int, AantalVluchten> m_kolom{};
    int m_maxv;
    int m_telling;
    Kamprecord m_rec;
    std::function<QString(const std::vector<double> &)> m_totaal;
};

// The name of race column k (1..75): "V01".."V75".
QString vluchtveld(int k);

// `nposom`: the season total of a record, the sum of its `maxv` best race
// values; with `telling` 0 the points of each race (the value less its whole
// multiples of 10,000,000), with 1 the values as they stand (prizes first),
// other values count 0. `maxv` above 75 sums all, below 1 gives 0.
double nposom(const Kamprecord &rec, int maxv, int telling);

// The season total as sortable text: 13 integer digits and 2 decimals; the
// percentage of "Hoogste percentage": 9 integer digits and 6 decimals.
QString kamppunt(double totaal);
QString kamppuntPercentage(double percentage);

// The counted races, "Vluchten@" followed by every race code and "@".
inline const QString VluchtcodesNaam = QStringLiteral("vluchtcodes");

// Makes sure `code` is among the counted races of `vluchtcodes` (appended
// at the end when not) and returns the race column: the last position k >= 1
// whose element is the code. An empty code gets no column (0) and changes
// nothing.
int vluchtkolom(QString &vluchtcodes, const QString &code);
// The race column of `code` in the value as it stands; 0 when absent.
int bestaandeVluchtkolom(const QString &vluchtcodes, const QString &code);
// The race counted last (the last element that is not a removed "XXX");
// empty when none is.
QString laatstGeteld(const QString &vluchtcodes);

} // namespace kampioen
} // namespace qor

namespace qor::kampioen {
// The counted-races log of an organisation: program folder + "\kampioen\" +
// org + "-kampioenschap-geteld.txt".
QString geteldlog(const QString &org);
// One line of the log, without its quotes: championship number and race
// column right-aligned in 6, the race name left-aligned in 20 (a longer one
// whole), the release date "dd-mm-yy", each followed by "|", then the
// championship's name.
QString geteldregel(int kampno, int novlucht, const QString &wedvlucht, const QDate &losdatum, const QString &naam);
// Records in the log of `org` that championship `kampno` counted its race
// column `novlucht` as `regel` (written in quotes): the line of that
// championship and column is replaced, or added at the end; an empty `regel`
// takes the line out (the race was removed). The log is first made with its
// two header lines when missing. False when it could not be read or written;
// it is then left as it was.
[[nodiscard]] bool geteldBijwerken(const QString &org, int kampno, int novlucht, const QString &regel);
} // namespace qor::kampioen
