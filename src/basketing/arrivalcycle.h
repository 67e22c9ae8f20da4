#pragma once
// The participant cycle of the arrivals window without its widgets: the
// counter caption, finishing a participant's pool sheets, removing pigeons,
// the arrival statement's file and mail texts, and the hooks through which
// the statement and the running classification (parts of their own) are
// reached.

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

// Marks every pool sheet of the member "klaar". Returns the number marked.
int poulestatenKlaar(RecordStore &vspoule, const QString &lidnr);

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
// part of its own, which installs itself here; without it nothing is printed.
// True when the PDF document was written (and the paper copy, when asked,
// sent); a statement that did not get out is never mailed.
using Lichtstaatprinter = std::function<bool(int akopie, const QString &waar)>;
void setLichtstaatprinter(Lichtstaatprinter printer);
[[nodiscard]] bool printlichtstaat(int akopie, const QString &waar);

// The running classification of the arrivals window: which organisation it
// classifies and the arrivals window's controls it moves. The
// classification is a part of its own, which installs itself here.
struct Klasseringaanroep {
    QString org;              // the organisation code chosen in the window
    QString organisatie;      // its whole name, for the headings
    std::function<void(int maximum, int waarde)> voortgang;
    // "Extra kontrole gegevens invoeren." is hidden while the table is built
    // and shown again when the classification window closes.
    std::function<void(bool zichtbaar)> extraKontrole;
};
// Shows the classification window ("Klassering op beeldscherm").
using Klasseringvenster = std::function<void(QWidget *parent, const Klasseringaanroep &aanroep)>;
void setKlasseringvenster(Klasseringvenster venster);
// False when no classification window is installed.
bool klasseringTonen(QWidget *parent, const Klasseringaanroep &aanroep);
// Fills the classification table when a participant is finished, for the
// publication of the running classification; nothing without it.
using Klasseringlader = std::function<void(const Klasseringaanroep &aanroep, Grid &tabel)>;
void setKlasseringlader(Klasseringlader lader);
void klasseringPubliceren(const Klasseringaanroep &aanroep);

} // namespace qor
