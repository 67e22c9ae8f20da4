#pragma once
// The result list of an organisation level: the page head with the column
// titles (`PRINTHEADER`), one line per listed pigeon built from the user's
// print layout (`printprijs`), the page turns, and the blocks under the list
// (legend, the pigeons after the last prize, night neutralisation, the
// announcement, the totals per basketing centre).

#include "race_setup/suntimes.h"
#include "results/listoutput.h"
#include "results/nonprize.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <array>

namespace qor {
class Grid;
}

namespace qor::uitslag {

// The print layout: rows 1 to 26, each an element of the line with its width
// ("Pos."), its tick ("Afdrukken") and its column title.
namespace layoutrij {
enum {
    Lijstnummer = 1, VolgendePrijs, Naam, Centrum, Club, Lidnummer, Adres, Postcode, Woonplaats, Ingezet,
    Afstand, RingSexe, Getekende, Kloktijd, Snelheid, Poulgezet, Poulmerken, Prijzengeld, PuntenC, Lijstnummer2,
    Zone, ZonePrijs, ZonePunten, ClubPrijs, ClubPunten, Achterstand, Rijen = Achterstand
};
}

struct Layoutrij {
    static constexpr int MaxBreedte = 250;   // no printed line is wider
    int breedte = 0;
    bool afdrukken = false;
    QString titel;
};

struct Afdruklayout {
    std::array<Layoutrij, layoutrij::Rijen + 1> rij{};
    // From the layout grid (row r = element r, columns "Pos.", "Afdrukken",
    // "Onderdeel", "Titel op uitslag"); missing rows are not printed.
    static Afdruklayout uitGrid(const Grid &g);
};

// What the list shows besides the result itself.
struct Lijstgegevens {
    QString organisatie;
    QString uitslagnaam;
    QDateTime losdatum;
    int snelheidseenheid = 2;      // 1 M/min, 2 M/sec, 3 Mm/sec
    int decimalen = 0;
    int witregel = 0;
    bool geenextragegevens = false;   // "Geen extra gegevens bij afstand op de uitslag."
    bool splitsoort = false;          // a race of yearlings, young, unflown or extra pigeons
    bool ladies = false;
    const QHash<QString, Hokring> *hokringen = nullptr;
};

// The time a pigeon flew longer than the winner over its own distance, as a
// time of day "hh:mm:ss" (speeds in metres per second).
QString achterstand(double afstand, double snelheid, double winnaarsnelheid);

class Uitslaglijst {
public:
    Uitslaglijst(const Afdruklayout &layout, const Lijstgegevens &gegevens, const Samenstelling &s,
                 const Resultaat &u, Lijstuitvoer &uit);

    Afdruklayout &layout() { return m_layout; }

    // The page head; with a line counter above 0 a new page first.
    void PRINTHEADER(int lijnteller);
    // The head and the lines of the prize pigeons.
    void prijzenPrinten();
    // The page number and the legend under the prize lines.
    void legenda();
    // The pigeons after the last prize (the layout's list numbers, the member's
    // next prize and the pool, money and points columns left out meanwhile),
    // and in zone and club modes the summary per group.
    void overduivenPrinten(const Overduiven &o);
    // For a race with nights: one line per night between two lines of "-".
    void nachtneutralisatie(int nachten, Regelfamilie familie);
    // The distribution statement per pool: per pool with a pot its stake,
    // pigeons, pot, the payouts of every step, the last prize and what was
    // not paid out; the totals and the reservations under it.
    void verdeelstaatPerPoule(const PouleSysteemRecord &poolsysteem);
    // The gold-ring prizes given (list number and amount, nine to a line)
    // and their total; nothing when none was given.
    void goudenRingenlijst();
    // The announcement file: on the printer in large bold type, else in the
    // text file. A missing file prints nothing.
    void printmededeling(const QString &pad);
    // The lines of the totals per basketing centre, in the text file only.
    void totalenToevoegen(const QString &pad);

    // One line of the list (exposed for the layouts' own checks).
    struct Lijn {
        const TempPrijs *duif = nullptr;
        const PrRecord *record = nullptr;
        qint64 bedrag = 0;        // cents
        QString merken;
        int volgende = 0;         // the member's next prize pigeon
        int volgorde = 0;         // order among the member's prizes (0: none)
        qint64 prijzenLid = 0;
        QString achterstand;      // empty for the winner
    };
    QString regel(int prijsteller, const Lijn &lijn);
    QString titelregel() const;

private:
    bool zichtbaar(int r) const;
    QString organisatieregel() const;
    int breedte(int r) const;
    void printprijs(int &lijnteller, int prijsteller, const Lijn &lijn);

    Afdruklayout m_layout;
    Lijstgegevens m_gegevens;
    const Samenstelling &m_s;
    const Resultaat &m_u;
    Lijstuitvoer &m_uit;
    QString m_poulcc;
    int m_maxpoul = 0;
    int m_top = 0;
    int m_regelsPerPagina = Lijstuitvoer::kRegelsZonderPrinter;
    int m_korter = 0;             // lines fewer per page (zone and club modes)
    QHash<QString, int> m_ladies; // Ladies-L name: pigeons listed so far
};

} // namespace qor::uitslag
