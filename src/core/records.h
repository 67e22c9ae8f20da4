#pragma once
// The records of the six record stores: their layout strings and field names,
// opening and creating a store with them, and the keys that several parts of
// the program build. Each key is built here and nowhere else, so that every
// writer and reader of a store agrees on it.

#include "core/recordstore.h"

#include <QString>
#include <QStringList>

namespace qor {

struct RecordDefinition {
    QString layout;           // the store's layout string (fields 1..n)
    QStringList fieldNames;   // names of fields 0..n ("Pkey" first)
};

// Master stores.
const RecordDefinition &LidRecord();         // store lid: one member
const RecordDefinition &VerenigingRecord();  // store ver: one club
const RecordDefinition &HokringRecord();     // store hok: one ringed pigeon of a loft
// Race stores.
const RecordDefinition &PouleRecord();       // store vspoule: one pool sheet
const RecordDefinition &DuifRecord();        // store duif: one basketed pigeon
const RecordDefinition &KlokRecord();        // store klok: one clock of a member

// Sets layout and base path, creates the file set (open afterwards) and names
// every field. False when the files cannot be made; the store stays closed.
bool createStore(RecordStore &store, const QString &basePath, const RecordDefinition &record);
// Sets layout and base path and opens the existing file set.
bool openStore(RecordStore &store, const QString &basePath, const RecordDefinition &record);

// Loft-ring key (field "Pkey" of hok): the ring year as a number without
// leading zero, "-", the ring number with seven digits. Year "05" and number
// 123 give "5-0000123". Numbers are read as the program reads typed numbers
// (blanks ignored, the leading number counts).
QString hokringPkey(const QString &ringYear, const QString &ringNumber);
QString hokringPkey(int ringYear, qint64 ringNumber);

// Pigeon key (field "Ringkey" of duif): the last digit of the ring year, "-",
// the ring number with seven digits. Year 2024 (or "24") and number 7 give
// "4-0000007".
QString ringkey(const QString &ringYear, const QString &ringNumber);
QString ringkey(int ringYear, qint64 ringNumber);

// Clock key (field "SLEUTEL" of klok): the member number followed by the
// clock number as two digits; clock "00" is clock 1.
QString klokSleutel(const QString &lidnr, int klokNr);
QString klokSleutel(const QString &lidnr, const QString &klokNr);

} // namespace qor
