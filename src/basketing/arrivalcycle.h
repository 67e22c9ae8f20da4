#pragma once
// The participant cycle of the arrivals window without its widgets: the
// counter caption, finishing a participant's pool sheets, removing pigeons,
// the arrival statement's file and mail texts, and the hooks through which
// the statement (a part of its own) is reached.

#include "core/klasseringhaak.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace qor {

class Grid;
class RecordStore;

// The counter caption of the arrivals window: `duiven` pigeon records in
// the race, as a share of the pigeons of the finished sheets
// (`inlegtotaal`, 0 when none), and `centrumduiven` of them at `centrum`.
QString tellercaption(const QString &wedvluchtnaam, int duiven, qint64 inlegtotaal, const QString &centrum,
                      int centrumduiven);
// The pigeon records of the race whose station ("Ver") is `centrum`.
int centrumduiven(RecordStore &duif, const QString &centrum);

// Marks every pool sheet of the member "klaar". Returns what the total of
// the finished participants' pigeons (`inlegtotaal`, each participant's
// largest "Inleg") grows by: a pigeon staked in two organisations counts
// once, and a member finished again adds 0.
qint64 poulestatenKlaar(RecordStore &vspoule, const QString &lidnr);

// Deletes the pigeons of the given rows of the pigeon table (their records
// found by the key in column 0) and removes the rows. Returns the number of
// records deleted.
int duivenVerwijderen(Grid &flexduif, RecordStore &duif, QList<int> rijen);

// The arrival statement's PDF document: program folder + "\Lichten\W" +
// race code + "-" + member number + ".PDF", and its name without the folder.
QString lichtstaatpad(const QString &programmapad, const QString &wedvluchtcode, const QString &lidnr);
QString lichtstaatnaam(const QString &wedvluchtcode, const QString &lidnr);

// The subject and body of the statement mailed to the participant.
QString lichtstaatonderwerp(const QString &wedvluchtnaam, const QDateTime &losdatum);
QString lichtstaattekst(const QString &onderwerp);

// Prints and files the arrival statement of the participant in hand
// (`akopie` the copies asked, `waar` the PDF document). The statement is a
// part of its own, which installs itself in the layer's hooks; without it
// nothing is printed.
// True when the PDF document was written (and the paper copy, when asked,
// sent); a statement that did not get out is never mailed.
using Lichtstaatprinter = std::function<bool(int akopie, const QString &waar)>;
[[nodiscard]] bool printlichtstaat(int akopie, const QString &waar);

} // namespace qor
