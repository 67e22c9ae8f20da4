#pragma once
// The three tables of the arrival-report window for the current organisation
// of the current race: the reported arrivals (`MeldpostTabel`, headings only),
// the participating members, and per basketing station the number of
// basketed pigeons. Laid out once per window: when the station table already
// holds rows, nothing changes.

#include <QString>

namespace qor {

class Grid;
class RecordStore;

// Columns of the reported-arrivals table by their keys ("klassering",
// "npo-lidnummer", "Naam", ..., "Gett"; without regard to case); -1 for an
// unknown key.
int meldpostkolom(const QString &sleutel);
// The speed heading of the reported-arrivals table for the speed unit
// (1 "M/min", 2 "M/sec", 3 "MM/sec").
QString meldpostsnelheidskop(int welkeSnelheid);

struct Meldposttabellen {
    Grid &meldpost;   // VSmeldpost: reported arrivals, two heading rows
    Grid &leden;      // Flexlid: the members with a pool sheet of the organisation
    Grid &gezet;      // VSgezet: station, pigeons basketed, reported, %
};

// `org` is the organisation code (the first three characters of its name);
// `vspoule` and `lid` are the open pool-sheet and member stores. Closed stores
// leave the tables empty below their headings.
void uitslagkoppen(Meldposttabellen tabellen, const QString &org, RecordStore &vspoule, RecordStore &lid,
                   int welkeSnelheid);

} // namespace qor
