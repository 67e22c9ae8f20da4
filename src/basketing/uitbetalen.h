#pragma once
// The prize-money ledger "\uitbetalen.grd": one row per prize-money entry
// of a member, paid out at a later basketing. The basketing statement pays
// out a member's open rows and stamps them with the race; the cost overview
// lists the rows stamped at the race.
//
// A stamp is the race code, "-" and the race's release date "dd/mm/yy". The
// race code alone recurs every season, so a row paid out at last year's race
// of the same code is never taken for one of this race.

#include <QDateTime>
#include <QList>
#include <QString>

namespace qor {

class Grid;

namespace uitbetalen {

enum Kolom { Lidnummer = 0, Naam, Wedvlucht, Organisatie, Prijzengeld, Uitbetaald, Sleutel, Kolommen };

// Program folder + "\uitbetalen.grd".
QString bestand();
// Loads the ledger (layout and data); a missing file gives an empty ledger
// with its caption row. False when the file is there but cannot be read: the
// ledger is damaged and must not be saved over (nothing may be paid from it).
[[nodiscard]] bool laden(Grid &g);
[[nodiscard]] bool bewaren(const Grid &g);

// The stamp of a race, and whether a row carries it.
QString stempel(const QString &wedvluchtcode, const QDateTime &losdatum);
bool gestempeld(const Grid &g, int row, const QString &stempel);
// The amount of a row in cents ("12,50" and "12.50" alike).
qint64 bedrag(const Grid &g, int row);

struct Uitbetaling {
    QString wedvlucht;
    QString organisatie;
    qint64 centen = 0;
    bool eerder = false;   // stamped by an earlier statement of this race
};
// Pays out the member's rows that are open or carry this race's stamp
// (a reprint pays the same rows again): they get the stamp and are returned
// in ledger order. Rows stamped at another race stay as they are.
QList<Uitbetaling> uitbetalen(Grid &g, const QString &lidnr, const QString &stempel);
// Whether the member has rows at all.
bool heeftRegels(const Grid &g, const QString &lidnr);

} // namespace uitbetalen
} // namespace qor
