#pragma once
// The cost overview of a race per basketing centre ("Kostenoverzicht"): for
// every centre, per organisation of the race, the pool sheets summed into
// what the centre pays or receives; a closing page with each organisation's
// balance over all centres and the prize money paid out at this race's
// basketing. The figures come from the cost function of the basketing
// statements, so the overview adds up to the statements.

#include "race_setup/kosten.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace qor {

class Grid;
class RecordStore;

namespace kostenoverzicht {

struct Organisatie {
    QString naam;
    qint64 niveau = 0;
    PouleSysteemRecord systeem;
};

struct Blad {
    QString lokaal;
    qint64 niveau = 0;
    Poulestaattelling telling;
};

struct Invoer {
    QDateTime nu;
    QString wedvluchtcode, wedvluchtnaam;
    QDateTime losdatum;
    QList<Organisatie> organisaties;   // the rows of the organisation table
    QList<Blad> bladen;                // in the order of "Lokaal"
    // The prize-money ledger rows paid out at this race: member, name,
    // race, organisation, cents.
    struct Uitbetaling {
        QString lidnr, naam, wedvlucht, organisatie;
        qint64 centen = 0;
    };
    QList<Uitbetaling> uitbetaald;
};

struct Uitkomst {
    QList<QStringList> paginas;        // an empty text is an empty line
    QList<qint64> totaal;              // per organisation, over all centres (cents)
    qint64 generaal = 0;
};

Uitkomst opmaken(const Invoer &in);

// The pool sheets of the race store, walked by "Lokaal".
QList<Blad> leesBladen(RecordStore &vspoule);
// The ledger rows stamped at this race (`stempel`, basketing/uitbetalen.h).
QList<Invoer::Uitbetaling> uitbetaaldBij(const Grid &ledger, const QString &stempel);

} // namespace kostenoverzicht
} // namespace qor
