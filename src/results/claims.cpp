/*
 * Walks an earlier and a later prize list side by side and prints the differences as fixed-width
 * lines on pages, with the money lost and gained. vergelijken() builds a Vergelijking for a single
 * run; uitvoeren() holds the positions in both lists, classifies each mismatch and passes it to
 * the line writers. These look up the member through begin(), append through regel() and add to
 * the totals in m_uit. kopAlsNodig() has to run before the lines of a mismatch, because regel()
 * writes to the last page and does not create one.
 */
#include "results/claims.h"

#include "core/kix.h"
#include "core/shared.h"
#include "platform/values.h"

#include <cmath>

namespace qor::reclamaties {

using lijsten::getal;
using lijsten::links;
using lijsten::rechts;

namespace {

// As wide as a full line: the sum line is 96 characters of text plus two amounts of 10.
const QString kSter = QString(116, QLatin1Char('*'));

qint64 centen(double euro)
{
    return std::llround(euro * 100.0);
}

// Identity is member plus ring, without place or amount, so a pigeon is still recognised after it
// moved or its prize changed.
bool zelfdeDuif(const PrRecord &a, const PrRecord &b)
{
    return a.Lliefh.trimmed() == b.Lliefh.trimmed() && a.Ring == b.Ring;
}

// Keeps references to the lists, heading and lookup function, so the caller's objects must outlive
// it. The page length is at least 1 because it is used as a divisor.
class Vergelijking {
public:
    Vergelijking(const QList<PrRecord> &oud, const QList<PrRecord> &nieuw, const Kop &kop, const Lidzoeker &zoeker,
                 int regelsPerPagina)
        : m_oud(oud), m_nieuw(nieuw), m_kop(kop), m_zoeker(zoeker), m_perPagina(qMax(1, regelsPerPagina))
    {
    }

    Uitkomst uitvoeren();

private:
    // Record n (from 1) of a list; beyond the list an empty record.
    static PrRecord record(const QList<PrRecord> &l, int n)
    {
        return n >= 1 && n <= l.size() ? l.at(n - 1) : PrRecord{};
    }
    // The pigeon among the five records after position n (within the list).
    static bool volgtBinnenVijf(const QList<PrRecord> &l, int n, const PrRecord &duif)
    {
        for (int k = n + 1; k <= n + 5 && k <= l.size(); ++k)
            if (zelfdeDuif(l.at(k - 1), duif))
                return true;
        return false;
    }

    void kopAlsNodig();
    QString begin(const QString &lidnr);
    void regel(const QString &tekst)
    {
        m_uit.document.last() << tekst;
        ++m_regels;
    }
    void nummers(QString &r, int voor, int na) { r += rechts(QString::number(voor), 10) + rechts(QString::number(na), 10); }
    void geldregel(const QString &lidnr, int voor, int na, double oudBedrag, double nieuwBedrag);
    void verwijderd(const PrRecord &o, int nummer);
    void toegevoegd(const PrRecord &n, int nummer);

    const QList<PrRecord> &m_oud, &m_nieuw;
    const Kop &m_kop;
    const Lidzoeker &m_zoeker;
    const int m_perPagina;
    Uitkomst m_uit;
    // Runs on across pages; heading and sum lines are not counted.
    int m_regels = 0;
};

// An empty document gets its first page here, so lists without differences leave it without pages.
void Vergelijking::kopAlsNodig()
{
    if (!m_uit.document.isEmpty() && m_regels % m_perPagina != 0)
        return;
    const lijsten::Kop &k = m_kop.lijst;
    m_uit.document.append(lijsten::Pagina{
        k.organisatie + QStringLiteral(", wedvlucht: ") + k.wedvlucht + QStringLiteral(", gelost: ")
            + values::Format(k.losdatum, QStringLiteral("ddd dd/MMM/yyyy HH:mm")) + QStringLiteral(" uur")
            + QStringLiteral(", aantal duiven:") + values::Str(double(m_kop.aantalduiven)) + QLatin1Char(' '),
        QStringLiteral("WIJZIGINGEN IN DE UITSLAGLIJST NA VERWERKING VAN DE RECLAMATIES."),
        QString(),
        QStringLiteral("                             PRIJSNO   PRIJSNO"),
        QStringLiteral("                                VOOR        NA"),
        QStringLiteral(" VER NAAM                    RECLAME   RECLAME OMSCHRIJVING VAN DE WIJZIGING                         MINUS      PLUS"),
        kSter});
}

// Club and name of the member the line is about. A member missing from the
// member store still gets his line (his club from his number, no name), so
// that the sums below add up to the lines above them.
QString Vergelijking::begin(const QString &lidnr)
{
    // An empty function object counts as a member not found, since calling it would throw.
    const Lidgegevens lid = m_zoeker ? m_zoeker(lidnr) : Lidgegevens{};
    const QString club = lid.gevonden ? lid.club : lidnr.trimmed().left(4);
    return links(club, 4) + QLatin1Char(' ') + links(lid.gevonden ? lid.naam : QString(), 21);
}

// Callers have already established that the amounts differ in cents. Only the difference is
// booked: from 12.50 to 10.00 adds 250 to minus. A gain is preceded by ten blanks, which skip the
// MINUS column.
void Vergelijking::geldregel(const QString &lidnr, int voor, int na, double oudBedrag, double nieuwBedrag)
{
    QString r = begin(lidnr);
    nummers(r, voor, na);
    r += QStringLiteral(" POULEN/PRIJZENGELD GEWIJZIGD                     ");
    const qint64 verschil = centen(nieuwBedrag) - centen(oudBedrag);
    if (verschil < 0) {
        r += lijsten::euro(-verschil, QStringLiteral("######0.00"), 10);
        m_uit.minus += -verschil;
    } else {
        r += QString(10, QLatin1Char(' ')) + lijsten::euro(verschil, QStringLiteral("######0.00"), 10);
        m_uit.plus += verschil;
    }
    regel(r);
}

// Books the whole old amount as minus. A pigeon that merely moved is booked again in full by
// toegevoegd(), so 30.00 moving to a place worth 25.00 shows as 30.00 minus and 25.00 plus.
void Vergelijking::verwijderd(const PrRecord &o, int nummer)
{
    regel(begin(o.Lliefh) + getal(nummer, QStringLiteral("######0"), 10) + QString(10, QLatin1Char(' '))
          + QStringLiteral(" PRIJS VERWIJDERD/VERPLAATST") + rechts(o.Lliefh.trimmed(), 9)
          + getal(o.Ring, QStringLiteral("##0000000"), 9) + lijsten::euro(centen(o.Bedrag), QStringLiteral("#####0.00"), 14));
    m_uit.minus += centen(o.Bedrag);
}

// The place is printed 20 wide, which leaves the column for the old place blank.
void Vergelijking::toegevoegd(const PrRecord &n, int nummer)
{
    regel(begin(n.Lliefh) + getal(nummer, QStringLiteral("######0"), 20) + QStringLiteral(" PRIJS (TUSSEN)TOEGEVOEGD)  ")
          + rechts(n.Lliefh.trimmed(), 9) + getal(n.Ring, QStringLiteral("##0000000"), 9)
          + lijsten::euro(centen(n.Bedrag), QStringLiteral("########0.00"), 24));
    m_uit.plus += centen(n.Bedrag);
}

Uitkomst Vergelijking::uitvoeren()
{
    const int nOud = int(m_oud.size()), nNieuw = int(m_nieuw.size());
    // With either list empty nothing is compared: the result has no pages and zero totals, rather
    // than a list of only removals or additions.
    if (nOud == 0 || nNieuw == 0)
        return m_uit;
    // Places count from 1. The shared step i advances both lists; an offset advances one list
    // alone. With old A, B, C and new A, C, B is removed at place 2 and offOud becomes 1, so old
    // place 3 then meets new place 2 and C matches C.
    int offOud = 0, offNieuw = 0, i = 1;
    // Every earlier prize is compared once; the loop ends when the earlier
    // list is used up, also when removals moved its offset on.
    while (offOud + i <= nOud) {
        const int nrO = offOud + i, nrN = offNieuw + i;
        const PrRecord O = record(m_oud, nrO), N = record(m_nieuw, nrN);
        const bool zelfdeLid = O.Lliefh.trimmed() == N.Lliefh.trimmed();
        const bool zelfdeRing = O.Ring == N.Ring;
        if (zelfdeLid && zelfdeRing && centen(O.Bedrag) == centen(N.Bedrag) && O.Getekende == N.Getekende) {
            ++i;
            continue;
        }
        kopAlsNodig();
        // record() returns an empty record past the end, so these flags must keep such a record
        // from being taken for a real pigeon.
        const bool nieuwBestaat = nrN <= nNieuw;
        const bool volgendeOud = nrO + 1 <= nOud, volgendeNieuw = nrN + 1 <= nNieuw;
        const PrRecord volgendO = record(m_oud, nrO + 1), volgendN = record(m_nieuw, nrN + 1);

        // Same pigeon at this point, so Getekende, the amount or both differ, and each gets its
        // own line.
        if (zelfdeLid && zelfdeRing) {
            if (O.Getekende != N.Getekende) {
                QString r = begin(O.Lliefh);
                nummers(r, nrO, nrN);
                regel(r + QStringLiteral("    GET. WAS: ") + rechts(QString::number(O.Getekende), 4)
                      + QStringLiteral("  GET. WORDT: ") + rechts(QString::number(N.Getekende), 4));
            }
            if (centen(O.Bedrag) != centen(N.Bedrag))
                geldregel(O.Lliefh, nrO, nrN, O.Bedrag, N.Bedrag);
            ++i;
            continue;
        }
        // Same member, other ring: a corrected ring number, unless a neighbour shows that the
        // pigeon only shifted one place. Both lists therefore need a next record to check.
        if (zelfdeLid && nieuwBestaat && volgendeOud && volgendeNieuw && !zelfdeDuif(volgendO, N)
            && !zelfdeDuif(volgendN, O)) {
            QString r = begin(O.Lliefh);
            nummers(r, nrO, nrN);
            regel(r + QStringLiteral("   RINGNR. WAS: ") + rechts(QString::number(O.Ring), 8)
                  + QStringLiteral(" RINGNR. WORDT: ") + rechts(QString::number(N.Ring), 8));
            if (centen(O.Bedrag) != centen(N.Bedrag))
                geldregel(O.Lliefh, nrO, nrN, O.Bedrag, N.Bedrag);
            ++i;
            continue;
        }
        // Both neighbours must match crosswise: old 7 and 8 become new 8 and 7. Two pigeons of one
        // member do not qualify and fall through to the removal and addition tests.
        if (!zelfdeLid && !zelfdeRing && nieuwBestaat && volgendeOud && volgendeNieuw && zelfdeDuif(volgendO, N)
            && zelfdeDuif(volgendN, O)) {
            // Two neighbours changed places; each one's money change stands
            // under its own line.
            QString r = begin(O.Lliefh);
            nummers(r, nrO, nrN + 1);
            regel(r + QStringLiteral(" PRIJS PLAATS GEWISSELD"));
            if (centen(O.Bedrag) != centen(volgendN.Bedrag))
                geldregel(O.Lliefh, nrO, nrN + 1, O.Bedrag, volgendN.Bedrag);
            r = begin(N.Lliefh);
            nummers(r, nrO + 1, nrN);
            regel(r + QStringLiteral(" PRIJS PLAATS GEWISSELD"));
            if (centen(volgendO.Bedrag) != centen(N.Bedrag))
                geldregel(N.Lliefh, nrO + 1, nrN, volgendO.Bedrag, N.Bedrag);
            i += 2;
            continue;
        }
        // The new pigeon stands up to five places further on in the old list, so the old one in
        // between has dropped out. Only the old offset moves, and the same new record is compared
        // again.
        if (nieuwBestaat && volgtBinnenVijf(m_oud, nrO, N)) {
            verwijderd(O, nrO);
            ++offOud;
            continue;
        }
        // The mirror case: the old pigeon still follows in the new list, so it stays current while
        // the inserted one is reported.
        if (nieuwBestaat && volgtBinnenVijf(m_nieuw, nrN, O)) {
            toegevoegd(N, nrN);
            ++offNieuw;
            continue;
        }
        // No match nearby: the old prize is reported as removed, and the new record stays current
        // for the next old prize or the closing loop.
        verwijderd(O, nrO);
        ++offOud;
    }
    // Prizes beyond the end of the earlier list are additions too.
    for (int n = offNieuw + i; n <= nNieuw; ++n) {
        kopAlsNodig();
        toegevoegd(m_nieuw.at(n - 1), n);
    }
    // Changes of ring, place or Getekende alone move no money and get no sum line.
    if (m_uit.minus + m_uit.plus != 0 && !m_uit.document.isEmpty()) {
        m_uit.document.last() << kSter
                              << values::padRight(QStringLiteral("SOM VAN DE WIJZIGINGEN EUR."), 96)
                + lijsten::euro(m_uit.minus, QStringLiteral("####0.00"), 10)
                + lijsten::euro(m_uit.plus, QStringLiteral("####0.00"), 10);
    }
    return m_uit;
}

} // namespace

Uitkomst vergelijken(const QList<PrRecord> &oud, const QList<PrRecord> &nieuw, const Kop &kop,
                     const Lidzoeker &zoeker, int regelsPerPagina)
{
    return Vergelijking(oud, nieuw, kop, zoeker, regelsPerPagina).uitvoeren();
}

// The club is read from the shared member store without a lookup of its own, so it relies on
// lidnaam() having run first for this member. When the member is not found the club stays empty
// and begin() derives it from the number.
Lidgegevens lidUitBestand(const QString &lidnr)
{
    Lidgegevens g;
    g.naam = lijsten::lidnaam(lidnr, &g.gevonden);
    if (g.gevonden)
        g.club = shared().lid.text(QStringLiteral("NPO-lidnr")).trimmed().left(4);
    return g;
}

} // namespace qor::reclamaties
