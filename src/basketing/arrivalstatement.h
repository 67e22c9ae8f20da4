#pragma once
// The arrival statement of one participant as lines of text: the race and
// participant, his pool sheets per organisation, every pigeon with the data
// of the clock that clocked it, the night neutralisation of a multi-day race,
// the costs per organisation and the balance, and the signature line. The
// printing layer places the lines on paper and in the PDF document and
// starts a new page (with the continuation header) where a line asks for the
// page check.

#include <QDateTime>
#include <QList>
#include <QString>

namespace qor {

class Grid;
class RecordStore;
struct RaceData;

struct Staatregel {
    QString tekst;
    bool witregel = false;    // an empty line before it
    bool paginatoets = false; // a new page first when the page is (nearly) full
};

struct Lichtstaatgegevens {
    QDateTime nu;                 // the moment of printing
    QString wedvluchtnaam;
    QDateTime losdatum;
    int overnachtingen = 0;
    QString lidnr;                // trimmed
    QString naam;                 // printed name, trimmed
    double afstand = 0;           // metres
    double lidbreedte = 0;        // loft position of the distance, decimal degrees
    double lidlengte = 0;
    QString centrum;
    bool centrumGevonden = false;
    QString clubnaam, plaats;
    int welkeSnelheid = 2;        // 1 "M/min", 2 "M/sec", 3 "Mm/sec"
};

// The 120 characters of the pigeon section's column header.
QString lichtstaatkolommen();

// The continuation header of a new page.
QList<Staatregel> lichtstaatvervolg(const Lichtstaatgegevens &g);

// The statement's lines from the arrivals window's pigeon and clock tables
// (column 15 holds the speed in the unit of the options), the member's pool
// sheets and the race's organisations and pool systems. The pigeon store
// gives the classification time of a pigeon under the minimum-speed rule.
QList<Staatregel> lichtstaatregels(const Lichtstaatgegevens &g, const Grid &flexduif, const Grid &flexklok,
                                   RecordStore &vspoule, RecordStore &duif, const RaceData &race);

} // namespace qor
