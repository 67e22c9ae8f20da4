#pragma once
// The arrival entry of the arrivals window without its widgets: the pigeon
// table of one participant (`LichtDuivenTabel`, column i = field i of the
// race's pigeon store `duif`), the completion of short time entries, the
// checks on every column with their messages, the distance, the corrected
// arrival and the speed, and the pigeon record written at once.
//
// A check that refuses an entry reports its message and leaves the row as
// typed and unstored; nothing in the stores changes in that step, and the
// cell to correct opens again.

#include "core/records.h"
#include "race_setup/flighttime.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace qor {

class Grid;
class RecordStore;
struct Lichttabellen;

namespace duifkolom {
enum {
    Pkey = duifveld("Pkey"), Ver = duifveld("Ver"), Lid = duifveld("Lid"), Get = duifveld("Get(1)"),
    Band1 = duifveld("1e-band"), Band2 = duifveld("2e-band"), Klok = duifveld("Kloknr-1"),
    Jaar = duifveld("Jaar"), Ring = duifveld("Alu-ring"), Dag = duifveld("Dag"),
    Consttijd = duifveld("Const-tijd"), Vlmerk = duifveld("Vl-merk"), Klok2 = duifveld("Kloknr-2"),
    Kontrtijd = duifveld("Kontr-tijd"), Zuivtijd = duifveld("Zuiv-tijd"), Snelheid = duifveld("Snelheid"),
    Afstand = duifveld("Afstand"), Chipring = duifveld("Chipring"), Ringkey = duifveld("Ringkey"),
    Afd = duifveld("Afd"), Zone = duifveld("Zone"), Sexe = duifveld("Sexe"), Reserve = duifveld("Reserve"),
    Vak = duifveld("vak"), Lidget = duifveld("Lidget"), Land = duifveld("Land"), GetLL = duifveld("Get(LL)"),
    Kolommen = 29
};
}

// A typed arrival (or control) time completed to six digits HHMMSS: two
// characters are the seconds and four the minutes and seconds, the rest
// taken from `lasttime`; six are the whole time. Another length, or a time
// that is none, gives nothing.
std::optional<QString> tijdAanvullen(const QString &getypt, const QString &lasttime);

// The date of arrival day `dag` (Friday = 1 .. Thursday = 7) of a race
// released on `losdatum`: a day below the release's weekday lies in the
// week after. Day 0 is the release day.
QDate dagdatum(const QDate &losdatum, int dag);

// The member's pigeons of the race into the pigeon table (cut back to its
// header), sorted on their number, the speed shown in the unit of the
// options. In the Ladies League (`ladies`) only pigeons with a Ladies League
// number. Returns the number of rows.
int lichtduivenLaden(Grid &flexduif, RecordStore &duif, const QString &lidnr, bool ladies, int welkeSnelheid);

// The speed of the pigeon table's column: stored metres per second in the
// speed unit of the options (1 "M/min", 2 "M/sec", 3 "Mm/sec") as text; 0
// and the negative value of the minimum-speed rule stay as they are.
QString snelheidtekst(double meterPerSeconde, int welkeSnelheid);

// The participant and race the entry works for.
struct Lichtdeelnemer {
    QString centrum;       // participants table column 0
    QString lidnr;         // column 1
    QString org;           // column 2
    int inleg = 0;         // column 6: pigeons on his sheet
};
struct Lichtrace {
    RaceContext race;      // the flight-time calculation's view of the race
    int losdag = 0;        // weekday of the release, Friday = 1
    int overnachtingen = 0;
    int welkeSnelheid = 2;
    bool rekenstation = false;   // calculation station (Rekenaar above 0)
    bool kontrole = false;       // "Extra kontrole gegevens invoeren."

    // From the program-wide values and the options.
    static Lichtrace huidig();
};

// What one edit led to. The window shows the message and does the move.
struct Aankomstmelding {
    QString tekst;
    QString titel;
    bool kritiek = true;   // critical icon, else none
};
struct Aankomststap {
    bool gestopt = false;      // a check refused the entry: nothing stored
    bool heropenen = false;    // the cell opens again for editing
    int kolom = -1;            // the current column afterwards (-1 unchanged)
    int ringrij = -1;          // a loft ring to choose from (several with the same search number)
    bool opgeslagen = false;   // the pigeon record was written
    bool aangevuld = false;    // not refused: the entry was completed and the step ends at `kolom`
};

// The after-edit step of the pigeon table and the state it carries from
// pigeon to pigeon (`lasttime`, `laatstejaar`; the last ring typed is the
// program-wide `laatstering`).
class Aankomstinvoer {
public:
    Aankomstinvoer(Lichttabellen &tabellen, RecordStore &duif, RecordStore &leden);

    // Shows a message of a check (every message of a step, in order).
    using Melder = std::function<void(const Aankomstmelding &melding)>;
    void setMelder(Melder melder) { m_melder = std::move(melder); }

    // The compartment number asked when several rows hold the same arrival
    // time: gets the number of such rows, returns the number typed (0 when
    // none). Without it the compartment stays 0.
    using Vaknummervraag = std::function<int(int gelijk)>;
    void setVaknummervraag(Vaknummervraag vraag) { m_vaknummer = std::move(vraag); }

    // Row r, column c of the pigeon table was edited (its cell holds the
    // text typed). Checks, completes, computes and stores as the column asks.
    Aankomststap bewerkt(int r, int c, const Lichtdeelnemer &deelnemer, const Lichtrace &race);

    QString lasttime;
    QString laatstejaar;

private:
    Aankomststap stap(int r, int c, const Lichtdeelnemer &d, const Lichtrace &race);
    std::optional<Aankomststap> kolomstap(int r, int c, const Lichtdeelnemer &d, const Lichtrace &race,
                                          QDateTime &constatering, int &vak);
    // Why an arrival of row r lies outside the times of the row's clock or,
    // with a race, before its release; empty when it lies within. (Another
    // clock does not move an arrival against the release.)
    QString buitenKlok(const Grid &g, int r, const QDateTime &aankomst, const Lichtrace *race) const;
    void snelheid(int r, const Lichtdeelnemer &d, const Lichtrace &race, int vak);
    [[nodiscard]] bool opslaan(int r, const Lichtdeelnemer &d);

    Lichttabellen &m_t;
    RecordStore &m_duif;
    RecordStore &m_leden;
    void melden(const QString &tekst, const QString &titel = QString(), bool kritiek = true);

    Melder m_melder;
    Vaknummervraag m_vaknummer;
    FlightResult m_uitkomst;
    bool m_berekend = false;
};

} // namespace qor
