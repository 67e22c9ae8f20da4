/*
 * Works out what pools and gold rings pay, in whole cents. betaalOfReserveer() is the way in for a
 * pool: it sets a first prize aside or passes on to BETAAL(), and both keep the running state in
 * Poulstand. The result therefore depends on calling them in list order.
 */
#include "results/payouts.h"

#include "core/records.h"
#include "platform/values.h"

#include <QRegularExpression>

#include <algorithm>

namespace qor::uitbetaling {

qint64 procentVan(qint64 centen, qint64 procent)
{
    const qint64 teller = centen * procent;
    const qint64 heel = teller / 100;
    // The remainder has the sign of the dividend, hence the two tests: 125 cents at 50 % gives 63,
    // and -125 gives -63.
    const qint64 rest = teller % 100;
    if (rest >= 50)
        return heel + 1;
    if (rest <= -50)
        return heel - 1;
    return heel;
}

qint64 centen(Currency bedrag)
{
    // Ten-thousandths to cents, halves away from zero.
    const qint64 r = bedrag.raw;
    // A raw value of 12350 gives 124 cents. Negative amounts are turned positive first, because
    // integer division cuts towards zero.
    return r >= 0 ? (r + 50) / 100 : -((-r + 50) / 100);
}

qint64 deelVan(qint64 pot, Currency fractie)
{
    // pot (cents) x fraction (ten-thousandths), back to cents.
    const qint64 teller = pot * fractie.raw;
    return teller >= 0 ? (teller + 5000) / 10000 : -((-teller + 5000) / 10000);
}

qint64 BETAAL(Poulstand &p, int prijsnr, Merk &merk)
{
    // Past the last step, that step is repeated. The number of steps must not exceed 5, the
    // highest index of stap.
    int t = p.stappenBetaald + 1;
    if (t > p.aantalStappen)
        t = p.aantalStappen;
    if (t <= 0)
        t = 1;
    p.stappenBetaald = t;
    // A share above 100 % would pay out more than the pool holds.
    const int procent = std::clamp(p.procent, 0, 100);
    qint64 betaald = 0;
    // The pot drops by the whole step even if the share is lower: 500 at 80 % pays 400. A pot
    // exactly equal to the step goes to the other branch, so that payment is marked as the last.
    if (p.pot > p.stap[t]) {
        betaald = procentVan(p.stap[t], procent);
        p.pot -= p.stap[t];
        ++p.teller[t];
        merk = Merk::Code;
    } else {
        betaald = procentVan(p.pot, procent);
        p.rest = p.pot;
        p.restPrijsnr = prijsnr;
        p.pot = 0;
        merk = Merk::Laatste;
    }
    p.uitbetaald += betaald;
    return betaald;
}

qint64 betaalOfReserveer(Poulstand &p, int prijsnr, Merk &merk)
{
    merk = Merk::Code;
    if (p.pot <= 0)
        return 0;
    // Kind 2 moves on to step 1, so the next pigeon is paid by step 2. Kind 3 stays at 0 and goes
    // on reserving until the pot is smaller than the first step.
    if (p.stappenBetaald == 0 && (p.reservering == 2 || p.reservering == 3) && p.pot >= p.stap[1]) {
        if (p.reservering == 2)
            p.stappenBetaald = 1;
        p.gereserveerd += p.stap[1];
        p.pot -= p.stap[1];
        ++p.teller[1];
        ++p.reserveringen;
        merk = Merk::Gereserveerd;
        return 0;
    }
    return BETAAL(p, prijsnr, merk);
}

bool leesRing(const QString &tekst, Ring &ring)
{
    // The digit limits keep both conversions below from overflowing.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,4})\\s*[- ]\\s*(\\d{1,9})\\s*$"));
    const auto m = re.match(tekst);
    if (!m.hasMatch())
        return false;
    return leesRingkey(ringkey(m.captured(1).toInt(), m.captured(2).toLongLong()), ring.jaar, ring.nummer);
}

QList<qint64> goudenPrijzen(const QList<std::pair<int, qint64>> &aantalEnCenten)
{
    QList<qint64> uit;
    // Rows (2, 5000) and (1, 2500) give 5000, 5000, 2500. A row with no count or an amount below
    // one cent adds nothing.
    for (const auto &[aantal, centen] : aantalEnCenten)
        for (int i = 0; i < aantal && centen >= 1; ++i)
            uit.append(centen);
    return uit;
}

qint64 goudenRing(GoudenRingen &g, const Ring &ring, int prijsnr, bool &gegeven, bool &laatste)
{
    qint64 som = 0;
    gegeven = laatste = false;
    for (const auto &[van, tot] : g.reeksen) {
        if (!g.open())
            break;
        // Both ends of a range belong to it. Overlapping ranges each give the ring a prize while
        // prizes last.
        if (ring < van || tot < ring)
            continue;
        const qint64 bedrag = g.prijzen.at(g.volgende++);
        g.gegeven.append({prijsnr, bedrag});
        som += bedrag;
        gegeven = true;
        laatste = !g.open();
    }
    return som;
}

} // namespace qor::uitbetaling
