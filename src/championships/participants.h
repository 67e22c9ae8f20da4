#pragma once
// The registered participants of a championship: the pigeons of a derby
// (kind 3) and the members or pigeons of the teams (kinds 4 and 6). Each is
// a record of the championship's store, which the calculation fills and the
// standings read; a derby pigeon is stored twice, under the organisation and
// under the member's club.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

class KeyedFile;

namespace kampioen {

struct Kamprecord;

// A team standing adds up at most this many members of a team.
inline constexpr int PloegPlaatsen = 10;

// A member of the member store: found or not, printed name and residence.
struct Lidinfo {
    bool gevonden = false;
    QString naam, woonplaats;
};
Lidinfo lidOpzoeken(const QString &lidnr);

// One row of a register window: the record's key (hidden column 0) and the
// texts of the columns from 1.
struct Deelnemerrij {
    QString sleutel;
    QStringList kolommen;
};

// The ring number as the lists show it: the text after the year and "-" of
// "Alu-ring".
QString ringnummer(const QString &aluring);

// The derby pigeons of organisation `org` in member order: member number,
// ring year, ring number, printed name.
QList<Deelnemerrij> derbyLijst(KeyedFile &bestand, const QString &org);
// One row of those lists, for a record of the store.
Deelnemerrij derbyRij(const Kamprecord &r);
Deelnemerrij ploegRij(const Kamprecord &r, int soort);
// The record stored under `sleutel`, when there is one.
std::optional<Kamprecord> opgeslagen(KeyedFile &bestand, const QString &sleutel);
// The team members of a kind 4 (member number, printed name, residence after
// the team number) or kind 6 store (team number, ring year, ring number,
// member number, printed name), in team order.
QList<Deelnemerrij> ploegLijst(KeyedFile &bestand, int soort);

// The key of a registered pigeon (derby, team of pigeons): the pigeon key of
// the race store (`ringkey`) followed by `code`, the organisation or, for a
// derby pigeon's second record, the club (the first four characters of the
// member number). The calculation looks registered pigeons up by it.
QString derbySleutel(int jaar, qint64 ring, const QString &code);
// Why year `jaar` and ring `ring` cannot be registered under `sleutels`: a
// ring of more than seven digits, or a key longer than the store keeps.
// Empty when they can.
QString ringWeigering(int jaar, qint64 ring, const QStringList &sleutels);
// The keys the same pigeon was registered under before: the year as typed
// (its last digit, two or four digits), "-", the ring number without leading
// zeros, then `code`; and the pigeon key of the time when it kept only the
// year's last digit. A key of the last digit is shared by rings ten years
// apart: a record found under one is this pigeon only when its year is.
QStringList eerdereSleutels(int jaar, qint64 ring, const QString &code);

struct Registratie {
    QString sleutel;   // the key the row now has; empty when nothing was stored
    QString melding;   // for the user when it was refused or failed
    // Nothing was stored because the change would throw away the counted
    // season of the record the row stood under: what would be lost, named
    // for the question to the user.
    QString verlies;
    // The keys the pigeon was stored under before and that went (it moved
    // to `sleutel`): a row of the register that showed one stood for it.
    QStringList verhuisd;
    bool gelukt() const { return melding.isEmpty(); }
};

// What a record has counted this season ("geteld in 1 vlucht, score 1,
// 1000.00 punten"); empty when nothing was counted for it yet.
QString geteldSeizoen(const Kamprecord &rec);

// Whether a registration may drop the counted season of the record a row
// stood under (the user was asked and said so).
enum class Seizoenverlies { Weigeren, Toestaan };

// Registers derby pigeon `jaar`-`ring` of member `lid` under organisation
// `org` and under the member's club (existing records keep their other
// fields). A pigeon stored before under another key of the same ring (an
// earlier key form, the year typed otherwise: the row's `oudeSleutel` first)
// moves to its new keys with its counted season, as the team register does;
// a changed ring starts blank. The old records go; a key just written never.
// A change that would drop a counted season (another ring, or a ring already
// registered) stores nothing unless `verlies` allows it: `verlies` of the
// result then names what would be lost.
[[nodiscard]] Registratie derbyRegistreren(KeyedFile &bestand, const QString &org, const QString &lid, int jaar,
                                           qint64 ring, const QString &oudeSleutel,
                                           Seizoenverlies verlies = Seizoenverlies::Weigeren);
// Removes the derby pigeon stored under the organisation key `sleutel` and
// the club record of the member it is registered to; when there is no such
// pigeon, the club record `clubsleutel`. False when the store refused a
// removal.
[[nodiscard]] bool derbyVerwijderen(KeyedFile &bestand, const QString &sleutel, const QString &clubsleutel = QString());

// A row of a team register as typed.
struct Ploegregel {
    int soort = 4;
    QString ploeg;   // team number
    QString lid;     // member number
    int jaar = 0;    // kind 6
    qint64 ring = 0; // kind 6
};
// The key of a team member: member number + org (kind 4), or the pigeon's
// key (derbySleutel) under org (kind 6).
QString ploegSleutel(const Ploegregel &r, const QString &org);
// Stores the row: an existing record of its key is updated (a new team number
// moves it); a new record only when `bevestigd` (the member number was just
// confirmed). A team that already has PloegPlaatsen members takes no more.
// A row that was stored under another key (`oudeSleutel`) loses that record;
// when that record has a counted season that does not move with it (another
// member, another ring) nothing is stored unless `verlies` allows it, as for
// a derby pigeon. Nothing stored: an empty key and no message.
[[nodiscard]] Registratie ploegRegistreren(KeyedFile &bestand, const QString &org, const Ploegregel &r,
                                           bool bevestigd, const QString &oudeSleutel,
                                           Seizoenverlies verlies = Seizoenverlies::Weigeren);

} // namespace kampioen
} // namespace qor
