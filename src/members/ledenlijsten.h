#pragma once
// The three lists of one club's members on the print desk: the member list,
// the fee list and the e-mail address list. They share the walk over the
// club's rows of the member table, the page heading with the club's premises
// and officers (repeated before every 60th line), the first columns of the
// member line and an empty line after every 10th line.

#include "members/ledenrapport.h"

#include <QDateTime>

namespace qor {
class RecordStore;
}

namespace qor::members {

// A club as the page heading prints it.
struct Vereniging {
    QString nummer, naam, plaats, bank, lokaal, adresLokaal, postcodeLokaal, plaatsLokaal, telLokaal;
};
// Row `rij` of the club table (columns as the club record).
Vereniging verenigingUitTabel(const Grid &verenigingen, int rij);
// The club `nummer` of the club store; empty values when the store lacks it.
Vereniging verenigingUitStore(RecordStore &ver, const QString &nummer);

// The member list of `club`, or of every club of the club table for "9999".
// A club that the club table lacks gives no list. Every club's list ends
// with a new page.
Paginas ledenlijst(const Grid &leden, const Grid &verenigingen, const QString &club, const QDateTime &nu);

// The four fee boxes of the print desk, as amounts.
struct Contributies {
    double senior = 0, junior = 0, combSenior = 0, combJunior = 0;
};
// 1250 cents -> "12.50 €": what a fee box shows once it loses the focus.
QString bedragTekst(qint64 centen);

Paginas contributielijst(const Grid &leden, const Vereniging &club, const Contributies &bedragen,
                         const QDateTime &nu);

// The e-mail list of one club: `keuze` 1 every member, 2 only members with an
// address, 3 only the addresses (no heading, no closing lines); any other
// value prints no member. `bestand` holds the lines for "e-mailadressen.csv"
// (choices 2 and 3; empty otherwise).
struct Emaillijst {
    Paginas paginas;
    QStringList bestand;
};
Emaillijst emaillijst(const Grid &leden, const Vereniging &club, int keuze, const QDateTime &nu);
// Every member of the table with an address: name (left 25), ", " and the
// address; printed and written to the file alike.
QStringList alleEmailadressen(const Grid &leden);

} // namespace qor::members
