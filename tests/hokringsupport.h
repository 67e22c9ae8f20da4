#pragma once
// Loft-ring and member records for the tests of the register and its files.

#include "core/records.h"
#include "core/recordstore.h"

#include <QDate>
#include <QString>

namespace qortest {

struct Hokring {
    QString jaar, ring, lid, mv = QStringLiteral("V"), land = QStringLiteral("NL"), chip, ladies, systeem;
    QDate datum;
    bool vaccin = false;
};

inline Hokring duif(const QString &jaar, const QString &ring, const QString &lid)
{
    Hokring d;
    d.jaar = jaar;
    d.ring = ring;
    d.lid = lid;
    return d;
}

// Adds a pigeon under the store's key form; false when the store refused it.
inline bool voegDuifToe(qor::RecordStore &hok, const Hokring &d, const QString &key = QString())
{
    hok.addNew();
    hok.setField(0, key.isEmpty() ? qor::ringkey(d.jaar, d.ring) : key);
    hok.setField("Jaar", d.jaar);
    hok.setField("Ringnummer", d.ring);
    hok.setField("M/V", d.mv);
    hok.setField("Land", d.land);
    hok.setField("Vaccin", d.vaccin ? 1 : 0);
    hok.setField("Chipring", d.chip);
    hok.setField("Sleutel", d.lid + d.ring.right(3));
    hok.setField("Lid", d.lid);
    hok.setField("Systeem", d.systeem);
    hok.setField("Ladies-L", d.ladies);
    if (d.datum.isValid())
        hok.setField("Datum-vaccin", d.datum);
    return hok.update();
}

inline bool voegLidToe(qor::RecordStore &lid, const QString &nummer, const QString &naam,
                       const QString &vereniging = QString())
{
    lid.addNew();
    lid.setField("NPO-lidnr", nummer);
    lid.setField("Naam", naam);
    lid.setField("NPO-vernr", vereniging.isEmpty() ? nummer.left(4) : vereniging);
    return lid.update();
}

// Moves the store to the pigeon with this key; false when absent.
inline bool zoekDuif(qor::RecordStore &hok, const QString &key)
{
    hok.setIndex("Pkey");
    return hok.seek(key) == 0;
}

} // namespace qortest
