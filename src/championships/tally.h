#pragma once
// The records a calculation touches, kept in memory while one race is added
// and written back once at the end: a competitor met again in the same race
// costs no second look-up and no second write. Records are found and written
// under their key `Sleutel`, which compares without regard to case.

#include "championships/store.h"
#include "results/prizefile.h"

#include <QHash>
#include <QString>

namespace qor {

class KeyedFile;

namespace kampioen {

class Werkset {
public:
    Werkset(KeyedFile &bestand, int novlucht);

    // The competitor's record, or nullptr when the store has none.
    Kamprecord *zoek(const QString &sleutel);
    // A new record under `sleutel` (it must not exist).
    Kamprecord &nieuw(const QString &sleutel);
    // The record was changed; `totaalbijwerken` false keeps its Kamppunt.
    void gewijzigd(Kamprecord &rec, bool totaalbijwerken = true);

    double &vlucht(Kamprecord &rec) { return rec.V[size_t(m_kolom)]; }

    // Writes every changed record, its total made from `maxv` and `telling`
    // where asked. Returns the records the store refused.
    int wegschrijven(int maxv, int telling);

private:
    struct Ingang {
        bool bestaat = false;
        bool gewijzigd = false;
        bool totaal = true;
        Kamprecord rec;
    };
    KeyedFile &m_bestand;
    int m_kolom;
    Veldnummers m_nummers;
    bool m_leeg = false;   // the store had no record: nothing to look up
    QHash<QString, Ingang> m_records;   // by key in capitals
    QList<QString> m_volgorde;          // changed keys, in the order first changed
};

// The member championships with designated and non-designated limits (kinds
// 2, 4, 8, 9, 12, 15 and 16): one prize pigeon with points above 0. True
// when it counted for its member.
struct Rekeninvoer;
bool telLid(Werkset &set, const Rekeninvoer &invoer, const PrRecord &p, double punten);

} // namespace kampioen
} // namespace qor
