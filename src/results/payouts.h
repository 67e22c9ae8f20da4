#pragma once
// Pool payouts of a result run: the state of every pool (pot, payout steps,
// counters), the payment of one prize pigeon in one pool (`BETAAL`), the
// reservation of a first prize and the gold-ring prizes. All money is whole
// cents; the one rounding of a share lives in procentVan().

#include "race_setup/poolsystem.h"

#include <QList>
#include <QString>

#include <array>

namespace qor::uitbetaling {

// `procent` percent of `centen`, rounded to a whole cent (halves away from
// zero). The only place where a payout is rounded.
qint64 procentVan(qint64 centen, qint64 procent);
// An amount with four decimals (a payout step in euros) in whole cents.
qint64 centen(Currency bedrag);
// A fraction of a pot (payout mode "Percentage") in whole cents.
qint64 deelVan(qint64 pot, Currency fractie);

struct Poulstand {
    int soort = 0;             // pool kind 1..23
    int procent = 0;           // "% uitbetalen"
    int soortafgang = 1;       // 1 amount, 2 percentage
    int reservering = 1;       // 1 none, 2 once, 3 repeatedly
    qint64 aantal = 0;         // pigeons in the pool
    qint64 potStart = 0;       // cents
    qint64 pot = 0;            // cents left to pay out
    std::array<qint64, 6> stap{};     // payout steps 1..5 in cents
    int aantalStappen = 0;     // highest step with an amount
    int stappenBetaald = 0;
    std::array<int, 6> teller{};      // payouts per step (step 1 also counts reservations)
    qint64 rest = 0;           // the last prize of the pool
    int restPrijsnr = 0;       // list number that received it
    qint64 uitbetaald = 0;     // paid to pigeons
    qint64 gereserveerd = 0;   // reserved
    int reserveringen = 0;
};

// What one payment did to the pigeon's marks.
enum class Merk { Geen, Code, Laatste, Gereserveerd };

// Pays pool `p` for the pigeon with list number `prijsnr`: the amount paid
// (cents) and the mark of its pool column. The payouts never exceed the pot.
qint64 BETAAL(Poulstand &p, int prijsnr, Merk &merk);

// Payment of a pool the pigeon is entered in, reservation included (the pot
// is above 0 and the kind pays this pigeon).
qint64 betaalOfReserveer(Poulstand &p, int prijsnr, Merk &merk);

// Gold rings: ranges of rings (two-digit year and number) and the prizes in
// the order they are given.
struct Ring {
    int jaar = 0;
    qint64 nummer = 0;
    friend bool operator<(const Ring &a, const Ring &b)
    {
        return a.jaar != b.jaar ? a.jaar < b.jaar : a.nummer < b.nummer;
    }
};
// "24-1234567" or "24 1234567": year and number, read through the pigeon key
// (core/records.h), as the gold-ring series are; false when it is no ring.
bool leesRing(const QString &tekst, Ring &ring);

struct GoudenRingen {
    QList<std::pair<Ring, Ring>> reeksen;
    QList<qint64> prijzen;          // cents, in the order given
    int volgende = 0;               // the next prize to give
    QList<std::pair<int, qint64>> gegeven;   // list number, cents
    bool open() const { return volgende < prijzen.size(); }
};
// The prizes of the table: per row as many prizes as column 0 says of the
// amount of column 1 (cents).
QList<qint64> goudenPrijzen(const QList<std::pair<int, qint64>> &aantalEnCenten);
// Gives the pigeon its gold-ring prizes (one per range its ring lies in,
// while prizes are left); returns the cents and sets `laatste` when the last
// prize went to it. Nothing when no prize is given.
qint64 goudenRing(GoudenRingen &g, const Ring &ring, int prijsnr, bool &gegeven, bool &laatste);

} // namespace qor::uitbetaling
