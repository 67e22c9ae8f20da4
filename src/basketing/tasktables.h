#pragma once
// The tables of the basketing window `Voorinput` and the arrivals window
// `prijzen`, laid out when a race is opened for basketing (taak 1) or arrivals
// (taak 2). The windows, the clocking-system readers and the pool-sheet
// recomputation read and write their cells by row and column, so the column
// numbers, headings, hidden state, formats and choice lists below are the
// contract between them. The tables live here, outside the windows, so that
// the calculations can use them without widgets; the windows show them.

#include "platform/grid.h"

#include <QString>

#include <functional>

namespace qor {

class RecordStore;

// Basketing window `Voorinput`.
struct Inkorftabellen {
    Grid ver;        // InkorflokalenTabel: the basketing stations
    Grid lid;        // the member list (cells as the member window's LedenTabel)
    Grid flexpoul;   // PoulestatenTabel: the pool sheets of the member in hand
    Grid flexduif;   // InkorfDuivenTabel: the basketed pigeons
    Grid Flexhok;    // LidRingenTabel: the loft rings of the member
    QString totaaltekst;   // the window's total "Totaal € ..." of the member's sheets
    // Cents the member in hand had paid on his sheets before his statement
    // (set by the save that precedes it): the statement names it and asks
    // only the rest, as the settlement counts it.
    qint64 reedsBetaald = 0;
    // The participant in hand had a confirmed sheet value stored while he
    // was in hand (what he paid left open): he is not finished. Any full
    // store of his sheets (his "Volgende deelnemer", a clock reading, the
    // training split) finishes him and clears the mark.
    bool onvoltooid = false;
};

// Arrivals window `prijzen`.
struct Lichttabellen {
    Grid flexpoul;   // LichtDeelnemersTabel: one row per pool sheet of the race
    Grid Flexhok;    // LidRingenTabel (columns 0..5)
    Grid flexduif;   // LichtDuivenTabel: the pigeons of the member
    Grid flexklok;   // KlokkenTabel: the clocks of the member
    QString caption; // set at a calculation station: pigeons entered and the share
    qint64 inlegtotaal = 0;   // "Inleg" over the sheets marked done
};

Inkorftabellen &voorinput();
Lichttabellen &prijzen();
// Fresh, empty tables (tests, and when a window is unloaded).
void resetTaaktabellen();

// Columns of PoulestatenTabel.
namespace poulestaat {
enum {
    PKey = 0, Lokaal, Lid, TeBetalen, Organisatie, Niveau, ExtraLid, ExtraDuif, Uitslag, Poulebrief, Klokken,
    Betaald, Uitbetaald, Afd, Zone, Klaar, Inleg = 16, LaatstePoule = 51, Sleutel = 57, Status = 58, Kolommen = 60
};
// The column of pool row k (1 = the basic stake "Inleg", 36 = "Poul Z").
constexpr int kolom(int k) { return 15 + k; }
}

// The layouts, one table each. The fillers take their data from the stores given.
// The basketing stations: every club of the club store, and every centre
// the race's pool sheets (`vspoule`) carry that the club store lacks (a
// calculation station fed by a race file), under its number.
void InkorflokalenTabel(Grid &ver, RecordStore &verenigingen, RecordStore *vspoule = nullptr);
// The basketing station a sheet row or pigeon row is stored with: the station
// table's current row (the one the member's sheet was loaded with, or the one
// the user chose there); the row's own station `eigen` when the table has
// none, so that a centre is never overwritten by nothing; else this
// installation's own station (the options' `inkorflokaal`).
QString inkorfstation(const Inkorftabellen &t, const QString &eigen);
// The row of the station table whose number is `lokaal` (trimmed alike), -1
// when there is none.
int stationsrij(const Grid &ver, const QString &lokaal);
void LedenTabelInkorven(Grid &lid, RecordStore &leden);
void PoulestatenTabel(Grid &flexpoul);
void InkorfDuivenTabel(Grid &flexduif);
// `kolommen` is 7 at basketing and 6 at arrivals.
void LidRingenTabel(Grid &flexhok, int kolommen);
// Fills one row per pool sheet and returns `inlegtotaal`: the pigeons of the
// finished participants, each participant once (the largest Inleg of his sheets).
qint64 LichtDeelnemersTabel(Grid &flexpoul, RecordStore &vspoule, RecordStore &leden);
void LichtDuivenTabel(Grid &flexduif);
void KlokkenTabel(Grid &flexklok);

// The arrivals caption at a calculation station: `duiven` pigeons clocked
// as a share of the `ingekorfd` pigeons basketed for the race.
QString lichtcaption(int duiven, qint64 ingekorfd);

// The race opening's step for the task: lays out (and fills) every table of
// the task window; other tasks have none.
void taaktabellenopmaken(int taak);

// The progress of the filling (the main window shows it on its progress bar).
using Voortgang = std::function<void(int waarde, int maximum)>;

} // namespace qor
