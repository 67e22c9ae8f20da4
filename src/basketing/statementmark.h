#pragma once
// Whether a participant's statement still says what the race holds of him.
//
// A statement printed leaves a mark on each of the participant's pool sheets
// ("Inkorfstaat" for the basketing statement, "Aankomststaat" for the arrival
// statement): a digest of what it listed, read from the stores. Whatever
// changes his sheets, pigeons, arrivals or clocks afterwards, in this run or
// in one that stopped before his next statement, makes the stores differ
// from the mark; so the question "is his statement still to be printed"
// follows from the stores alone, never from what a window remembers.
//
// A participant without any mark (a sheet read from a race file, a race
// stored before the marks existed) is judged as before: in basketing by his
// open payment, in arrivals by "Klaar".

#include <QString>
#include <QStringList>

namespace qor {

class RecordStore;

// ---- basketing statement

// The digest of the member's stored sheets (organisation, counts, fees)
// and, with `duiven` (a basketing centre, where the statement lists them),
// his basketed pigeons (number, bands, ring, chip ring, basket, Ladies
// League), independent of the order the stores hold them in.
QString inkorfstaatKenmerk(RecordStore &vspoule, RecordStore &duif, const QString &lidnr, bool duiven);
// Writes the digest onto every sheet of the member, after his statement was
// printed: all his sheets or none. False (the reason in `fout`) when it
// could not be stored; his statement is then asked for again.
[[nodiscard]] bool inkorfstaatMerken(RecordStore &vspoule, RecordStore &duif, const QString &lidnr, bool duiven,
                                     QString *fout = nullptr);
// True when the member got a statement and his sheets or pigeons are no
// longer what it listed (a sheet without the mark counts as changed).
bool inkorfstaatVerouderd(RecordStore &vspoule, RecordStore &duif, const QString &lidnr, bool duiven);
// Every member of the race for whom inkorfstaatVerouderd holds, in the
// order of his member number.
QStringList inkorfstatenVerouderd(RecordStore &vspoule, RecordStore &duif, bool duiven);

// ---- arrival statement

// The mark of an arrival statement that did not get out: no digest equals it.
inline constexpr char kStaatMislukt[] = "-";

// The digest of the member's stored arrivals (per pigeon: clock, day,
// arrival and control times) and clocks (set time, stop, deviation, type).
QString aankomststaatKenmerk(RecordStore &duif, RecordStore &klok, const QString &lidnr);
// Writes `kenmerk` onto every sheet of the member (all or none).
[[nodiscard]] bool aankomststaatMerken(RecordStore &vspoule, const QString &lidnr, const QString &kenmerk,
                                       QString *fout = nullptr);
// True when the member's last arrival statement lists what the stores hold
// of him; without any mark: when every sheet of his is "klaar".
bool aankomststaatGedekt(RecordStore &vspoule, RecordStore &duif, RecordStore &klok, const QString &lidnr);
// True when at least one pigeon of the member has an arrival stored.
bool heeftAankomsten(RecordStore &duif, const QString &lidnr);
// True when the member has arrivals stored that no statement of his covers:
// leaving him, or closing, asks first.
bool aankomststaatOpen(RecordStore &vspoule, RecordStore &duif, RecordStore &klok, const QString &lidnr);
// Every member of the race for whom aankomststaatOpen holds, in the order
// of his member number.
QStringList aankomststatenOpen(RecordStore &vspoule, RecordStore &duif, RecordStore &klok);

} // namespace qor
