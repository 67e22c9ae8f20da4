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

// The counter caption of the arrivals window: `duiven` pigeons clocked in
// the race, as a share of the pigeons basketed for it (`ingekorfd`, 0 when
// none), and `centrumduiven` of them at `centrum`.
QString tellercaption(const QString &wedvluchtnaam, int duiven, qint64 ingekorfd, const QString &centrum,
                      int centrumduiven);
// The share in percent, to one decimal, of `duiven` clocked of the
// `ingekorfd` pigeons basketed: 0 when none were basketed.
double klokaandeel(int duiven, qint64 ingekorfd);

// The pigeons of the race that have an arrival, however it came (typed, read
// from a clock or a file): each pigeon once (by its ring, else its record),
// in the whole race and at the station ("Ver") `centrum`.
struct Geklokt {
    int totaal = 0;
    int centrum = 0;
};
Geklokt geklokteDuiven(RecordStore &duif, const QString &centrum = QString());
// The pigeons basketed for the race: every participant's largest "Inleg"
// over his pool sheets, finished or not (a pigeon staked in several
// organisations is one pigeon).
qint64 ingekorfdeDuiven(RecordStore &vspoule);

// Marks every pool sheet of the member "klaar". Returns what the total of
// the finished participants' pigeons (`inlegtotaal`, each participant's
// largest "Inleg") grows by: a pigeon staked in two organisations counts
// once, and a member finished again adds 0.
qint64 poulestatenKlaar(RecordStore &vspoule, const QString &lidnr);
// True when the member has sheets in the race and every one is finished.
bool deelnemerKlaar(RecordStore &vspoule, const QString &lidnr);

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

// The participant whose arrival statement is printed, and how his pigeons
// are listed. The statement reads his clocks and pigeons from the stores,
// never from a window's tables, which may hold another member by then.
struct Lichtstaatlid {
    QString lidnr;
    QString centrum;
    bool ladies = false;       // his Ladies League row: only his signed pigeons
    int sorteerkolom = -1;     // the pigeon column the user last sorted on; -1: none
    bool aflopend = false;
};

// Prints and files the arrival statement of `lid` (`akopie` the copies
// asked, `waar` the PDF document). The statement is a part of its own,
// which installs itself in the layer's hooks; without it nothing is printed.
// True when the PDF document was written (and the paper copy, when asked,
// sent); a statement that did not get out is never mailed.
using Lichtstaatprinter = std::function<bool(int akopie, const QString &waar, const Lichtstaatlid &lid)>;
[[nodiscard]] bool printlichtstaat(int akopie, const QString &waar, const Lichtstaatlid &lid);

} // namespace qor
