#pragma once
// The control statements of a race: per participant of the current
// organisation his address line, his pool sheet with stakes, counts and the
// amount due, and his basketed pigeons (all, or only the clocked ones) with
// rubber bands, chip ring, ring, the clock's set and stop times, the
// clocking time, the pure flight time and the speed. Members check on it what
// was entered.

#include "race_setup/kosten.h"
#include "results/lijstdocument.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace qor {

class RecordStore;

namespace kontrole {

// Which participants a list covers.
enum class Soort { Geen = 0, Lid = 1, Vereniging = 2, Alle = 3, Centrum = 4 };

// Selects the pool sheets of organisation code `org` in `vspoule` for the
// kind of list: one member (`waarde` his number), a club (its number), every
// participant, or one basketing centre (its number). The range is given to
// the store as values. False when the store refused the range.
[[nodiscard]] bool selecteren(RecordStore &vspoule, Soort soort, const QString &org, const QString &waarde);

// One participant as his statement shows him.
struct Deelnemer {
    QString lokaal, lidnr, naam, adres, woonplaats, postcode;
    Poulestaattelling telling;
    qint64 tebetalen = 0;      // cents
    QString uitslag;           // the sheet's "Uitslag" as it stands
    QStringList duifregels;
    double afstand = 0;        // metres: the member's distance of the race
};

// The participants of the selected pool sheets in the store's order, with
// their pigeons (`alleDuiven`: every one, else only the clocked ones, by
// their number on the member's list) and the amount due under `ps`.
QList<Deelnemer> deelnemers(RecordStore &vspoule, const PouleSysteemRecord &ps, bool alleDuiven);

// The line of one pigeon (the record in hand in `duif`) with the clock of its
// member when the klok store has it.
QString duifregel(const RecordStore &duif, RecordStore &klok, int welkeSnelheid);

// The four lines of the pool block.
QStringList pouleblok(const Deelnemer &d, const PouleSysteemRecord &ps);

// The statements as pages: the heading on the first page, a participant's
// lines, a page footer ("Blz.: ") when fewer than 17 lines are left after a
// pigeon, the participant named again above the rest of his pigeons.
lijsten::Document kontrolelijst(const QList<Deelnemer> &deelnemers, const PouleSysteemRecord &ps,
                                const QString &wedvluchtnaam, const QDateTime &losdatum, const QDateTime &nu,
                                int regelsPerPagina);

// The document of a control list names what it holds, so that the list of
// one member or centre never replaces the list of the whole race, nor the
// list of one organisation another's:
// "<org>-<race>-kontrolelijst-" and "alle-deelnemers", "lid-<nr>",
// "vereniging-<nr>" or "centrum-<nr>", with "-geconstateerd" when only the
// clocked pigeons are in it.
QString documentnaam(const QString &org, const QString &wedvluchtnaam, Soort soort, const QString &waarde,
                     bool alleDuiven);

// Whether a line of the statement is a participant line (printed bold and
// larger).
bool isDeelnemerregel(const QString &regel);

} // namespace kontrole
} // namespace qor
