#pragma once
// The basketing statement of one participant (`printinkorfstaat`): his pool
// sheets per organisation, every basketed pigeon, the costs per organisation,
// the prize money paid out to him now, and the balance. This part gathers
// the statement's data from the race stores and the basketing tables, lays
// its lines out on pages, and makes the bookings that go with it: the
// prize-money ledger stamps, the loft rings' basketed mark (`Korf`) and the
// season-ledger row. Printing, the PDF document and the mail are done by the
// statement's window side.

#include "basketing/jaartotaal.h"
#include "race_setup/kosten.h"
#include "race_setup/poolsystem.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace qor {

struct Inkorftabellen;

namespace inkorfstaat {

// One pool sheet that is on the statement: its organisation was found and
// its pool record exists.
struct Blad {
    QString organisatie;
    PouleSysteemRecord systeem;
    Poulestaattelling telling;    // from the pool record
    qint64 tabelinleg = 0;        // the "Inleg" count of the sheet's table row
    Kosten kosten;
    bool inPoulesectie() const { return tabelinleg > 0; }
    bool inKostensectie() const { return telling.duiven() > 0; }
};

struct Duif {
    qint64 get = 0;
    QString chipring;
    QString ringkey;
    bool gevonden = false;        // the pigeon record exists
    QDateTime ingekorfd;
    qint64 getLL = 0;
    bool ringGevonden = false;    // the loft ring is registered
    QString ladies;               // the loft ring's Ladies League name
    qint64 vaccin = 0;
    QDate datumVaccin;
    qint64 korf = 0;
};

struct Gegevens {
    QDateTime nu;
    QDate vandaag;
    QString wedvluchtcode;
    QString wedvluchtnaam;
    QDateTime losdatum;
    QString lidnr;
    QString naam;                 // printed name
    double afstand = 0;
    QString stationNr, stationNaam, stationPlaats;
    QString inkorfleider;
    QString mededeling;
    bool duivennietprinten = false;
    QList<Blad> bladen;
    QList<Duif> duiven;
    bool heeftPrijzengeld = false;    // the member has rows in the prize-money ledger
    QStringList prijzengeldregels;
    qint64 nuUitbetaald = 0;          // cents paid out now
    qint64 alUitbetaald = 0;          // of those, cents an earlier statement of this race paid out
    qint64 reedsBetaald = 0;          // cents paid on the sheets before this statement

    bool natour() const { return wedvluchtcode.startsWith(QLatin1Char('N'), Qt::CaseInsensitive); }
    Kosten kosten() const;            // summed over the sheets of the cost section
    qint64 balans() const { return kosten().saldo() - nuUitbetaald; }
    // The rest asked now (negative: to receive): the balance less what was
    // paid before. Prize money an earlier statement of this race paid out is
    // inside what was paid then: shown again, it is not set off twice.
    qint64 nogTeBetalen() const { return balans() + alUitbetaald - reedsBetaald; }
    jaartotaal::Boeking boeking() const;
};

// The page geometry the lines are placed with (twips).
struct Maten {
    double bovenmarge = 0;
    double regelhoogte = 0;
    double paginahoogte = 0;
};

struct Regel {
    double y = 0;
    QString tekst;
};
using Pagina = QList<Regel>;

// The fee lines of a cost block: freight, extra per pigeon, extra per
// participant, result lists, pool sheets, clock setting; each only when its
// amount is above 0 (the extra per participant when it is not 0). The price
// of the extra costs per pigeon is formatted with `extraduifPrijs`.
QStringList kostenregels(const Poulestaattelling &t, const PouleSysteemRecord &ps, const Kosten &k,
                         const QString &extraduifPrijs = QStringLiteral("###0.00"));

// The closing money lines of a member's statement: what was booked as paid
// before ("REEDS BETAALD", when not 0) and the rest he still pays ("DOOR
// LIEFHEBBER NOG TE BETALEN") or receives ("... NOG TE ONTVANGEN"): what the
// sheets ask after the payouts less what was paid, the settlement's B - A
// (cents). A line with `naLeeg` follows an empty line.
struct Betaalregel {
    QString tekst;
    bool naLeeg = false;
};
QList<Betaalregel> betaalregels(qint64 reedsBetaald, qint64 rest);

// The pigeon line of one basketed pigeon.
QString duifregel(const Duif &d, bool natour, const QDate &vandaag);
// The statement's pages.
QList<Pagina> opmaken(const Gegevens &g, const Maten &m);

// Gathers the statement of the member in hand: the member table's current
// row, the pool-sheet and pigeon tables, the race stores and the master
// stores, the race set-up. Pays out the member's prize-money ledger rows as
// it reads them (`ledger` loaded by the caller, saved by it afterwards).
Gegevens verzamelen(const Inkorftabellen &t, Grid &ledger);

// A sheet of the member in hand changed without a statement (kept while he
// is in hand, or read from a clock): when his statement of this race was
// booked in the season ledger, his row is booked again from the stored
// sheets, with the prize money that statement paid out, so that the ledger
// says what the race lists say. False, the reason in `fout`, when the ledger
// could not be read or written.
[[nodiscard]] bool jaartotaalHerboeken(const Inkorftabellen &t, QString *fout = nullptr);

// In a race whose code does not start with "N": every pigeon row whose loft
// ring is registered marks the ring as basketed. Returns the rings marked.
int korfMarkeren(const Inkorftabellen &t, const QString &wedvluchtcode);

// The member's e-mail address of the member table's current row.
QString emailadres(const Inkorftabellen &t);

} // namespace inkorfstaat
} // namespace qor
