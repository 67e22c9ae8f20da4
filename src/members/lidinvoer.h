#pragma once
// The record logic of the member entry form `lidinvoer`: one member of the
// member table shown as a vertical list (row i = field i, column 1 the value)
// and written back into the table row and the member record.

#include "members/ledentabel.h"

namespace qor::members {

// Rows, field names, tick rows 14..20 and the hidden rows.
void lidinvoerOpmaken(Grid &invoer, const RecordStore &lid);
// Copies member table row r into column 1.
void lidinvoerLaden(Grid &invoer, const Grid &leden, int r);

struct OpslaanUitkomst {
    bool geschreven = false;      // the record was updated
    bool nummerBezet = false;     // the new member number belongs to another member
    bool hokringenVerhuisd = false;
    QString fout;                 // not empty: the store refused a write (says why)
    // Fields the record did not take while it took the others: their names
    // with the reason ("NPO-lidnr: moet precies acht posities lang zijn").
    QStringList nietOpgeslagen;
};

// `opslaan`: writes the shown member into row r of the member table and into
// its record. A member number that is not valid is not stored; one that
// another member has refuses the whole save (nothing written). The loft rings of
// `oudlidnummer` move only to a number that was stored. Afterwards the table
// row shows what the record holds.
[[nodiscard]] OpslaanUitkomst opslaan(Grid &invoer, Grid &leden, int r, RecordStore &lid, RecordStore &hok,
                        const QString &oudlidnummer, const LidVragen &vragen);

} // namespace qor::members
