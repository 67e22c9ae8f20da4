/*
 * Works out who pays whom after a race and builds the text of it: a settlement per basketing
 * centre or club, a payment note per sheet, and the final settlement of the organisation. Amounts
 * are kept in whole cents and turned into euros when they are printed, and the charges come from
 * one function, berekenKosten, so that the statements agree. afrekenen must run before
 * eindafrekening, which needs the fees, costs and balances it adds up over the run. nummers reads
 * settlement numbers back from finished text and so depends on the wording that kop writes.
 * Nothing here opens a file: callers get lines, and positions for the printed notes.
 */
#include "results/settlement.h"

#include "core/records.h"
#include "platform/values.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace qor::afrekening {

namespace {

using values::Format;

// The statement's columns write a longer text whole.
constexpr auto L = &values::padRightWhole;
constexpr auto R = &values::padLeftWhole;
// Takes cents and prints euros: 1250 becomes 12.50. G prints a value as it stands.
QString E(qint64 centen, const char *patroon) { return Format(double(centen) / 100.0, QString::fromLatin1(patroon)); }
QString G(double v, const char *patroon) { return Format(v, QString::fromLatin1(patroon)); }

const char *const kBedrag = "#########0.00";
// The part after the semicolon is for negative amounts, so both kinds carry a sign in front.
const char *const kTeken = "+########0.00;-########0.00";

// Blanks up to column n - 1, so that the next item starts in column n; a
// line already that long continues on a new line at that column.
void kolom(QStringList &regels, QString &regel, int n)
{
    // For column 60 a line of 59 characters still fits and one of 60 is moved to `regels`, which
    // the caller has to write before `regel`.
    if (regel.size() > n - 1) {
        regels << regel;
        regel.clear();
    }
    regel = regel.leftJustified(n - 1, QLatin1Char(' '));
}

QChar poulteken(int k)
{
    // Pool 1 gives 0, pool 2 gives 1, pool 10 gives 9, and from pool 11 on come letters, starting
    // with A.
    return k == 1 ? QLatin1Char('0') : k <= 10 ? QChar(u'0' + (k - 1)) : QChar(u'A' + (k - 11));
}

// One statement in two forms that are built side by side: the mail has the same lines as the text
// file plus some blank ones. A line added to only one of them belongs in alleenMail.
struct Regels {
    QStringList tekst, mail;
    void regel(const QString &r)
    {
        tekst << r;
        mail << r;
    }
    void alleenMail(const QString &r) { mail << r; }
};

// Blanks around the numbers do not count. The result points into `in.leden` and is null for a
// member who is not there, so callers must test it.
const Lid *zoekLid(const Invoer &in, const QString &lidnr)
{
    for (const Lid &l : in.leden)
        if (l.lidnr.trimmed() == lidnr.trimmed())
            return &l;
    return nullptr;
}

QString racelijn(const QString &organisatie, const QString &wedvluchtnaam, const QDateTime &losdatum, qint64 duiven,
                 const char *datumpatroon)
{
    // The line ends in a blank; strookjes cuts that last character off.
    return organisatie.trimmed() + QStringLiteral(", wedvlucht: ") + wedvluchtnaam + QStringLiteral(", gelost: ")
        + Format(losdatum, QString::fromLatin1(datumpatroon)) + QStringLiteral(", aantal duiven:")
        + values::Str(double(duiven)) + QLatin1Char(' ');
}

// The pool block of a settlement and a payment note: the code, the stake
// (with extra costs, in cents) and the count of the entry and of every pool
// shown, four positions each.
struct Poulkop {
    QString poul = QStringLiteral("Poul  "), inleg = QStringLiteral("Inleg "), sterren = QStringLiteral("******"),
            aantal = QStringLiteral("Aantal");
};
Poulkop poulkop(const std::array<bool, AantalPoules + 1> &getoond, const PouleSysteemRecord &ps,
                const Poulestaattelling &telling)
{
    Poulkop p;
    for (int k = 1; k <= AantalPoules; ++k) {
        // Pool 1 is the entry itself and is shown whatever `getoond` says. The arrays are counted
        // from 1.
        if (k != 1 && !getoond[size_t(k)])
            continue;
        p.poul += R(QString(poulteken(k)), 4);
        p.inleg += R(QString::number(poulprijs(ps, k)), 4);
        // The stars grow by four, the width of the columns above and below, so the table keeps its
        // shape for any choice of pools.
        p.sterren += QStringLiteral("****");
        p.aantal += R(QString::number(telling.poul[size_t(k)]), 4);
    }
    return p;
}

// Lines 1 to 12 of one settlement.
void kop(Regels &r, const Invoer &in, const Vereniging &v, bool centrum, const Poulestaattelling &som,
         qint64 nummer, const Lid *penningmeester)
{
    // Only a club with sheets of its own has counts for the pool table; another club gets blank
    // lines there.
    if (centrum) {
        const Poulkop kopblok = poulkop(in.getoond, in.ps, som);
        r.regel(kopblok.poul + QStringLiteral(" LIJST"));
        r.regel(kopblok.inleg);
        r.regel(kopblok.sterren + QStringLiteral("******"));
        r.regel(kopblok.aantal + R(QString::number(som.uitslag), 6));
    } else {
        for (int i = 0; i < 5; ++i)
            r.regel(QString());
    }
    r.regel(QString(121, u'-'));
    r.regel(racelijn(in.organisatie, in.wedvluchtnaam, in.losdatum, in.aantalduiven, "ddd dd/MMM/yyyy HH:mm uur"));
    r.regel(QStringLiteral("BANK/GIRO ") + in.organisatie.trimmed() + QStringLiteral(": ")
            + in.ps.bankrekening.leftJustified(20));
    r.regel(QString());
    r.regel(QString(121, u'-'));
    QStringList extra;
    QString ontvanger = QStringLiteral("INKORFCENTRUM/VERENIGING: ") + v.vernr + QLatin1Char(' ') + v.naam.trimmed()
        + QStringLiteral(", ") + v.plaats.trimmed();
    // A long club name pushes the number to a line of its own, so the mark and the number stay
    // together on one line.
    kolom(extra, ontvanger, 95);
    // nummers finds the settlement by this exact mark and reads up to the star, so the text, the
    // blank after the colon and the star must stay as they are.
    ontvanger += QStringLiteral("NR. AFREKENING: ") + QString::number(nummer) + QLatin1Char('*') + v.vernr;
    for (const QString &e : extra)
        r.regel(e);
    r.regel(ontvanger);
    r.regel(QString());
    r.regel(QString(121, u'='));
    r.regel(QString());
    // Without a treasurer the block is left out. A left-hand text that reaches column 60 goes on a
    // line before the block, and its right-hand part still starts at that column.
    if (penningmeester) {
        QStringList x;
        QString a = QStringLiteral("PENNINGMEESTER INKORFCENTRUM:");
        kolom(x, a, 60);
        QString b = QStringLiteral("BANK/GIRONR: ") + v.bank;
        kolom(x, b, 60);
        QString c = penningmeester->email.trimmed().toLower();
        kolom(x, c, 60);
        for (const QString &e : x)
            r.regel(e);
        r.regel(a + penningmeester->naam.trimmed());
        r.regel(b + penningmeester->adres.trimmed());
        r.regel(c + penningmeester->postcode.trimmed() + QStringLiteral("  ") + penningmeester->woonplaats.trimmed());
    }
    r.regel(QString(121, u'-'));
}

// One line of the member table, or the totals of a settlement, in cents: `a` is the cash paid, `b`
// what was due, `c` the prize money. With a = 2000, b = 2500, c = 1200 and u = 300, verschil is
// -500, saldo 700 and uitTeKeren 1000.
struct Ledensom {
    qint64 duiven = 0, prijzen = 0, a = 0, b = 0, c = 0;
    qint64 u = 0;   // earlier prize money set off against the sheet
    // The printed columns: paid against due, and with the prize money.
    qint64 verschil() const { return a - b; }
    qint64 saldo() const { return c + verschil(); }
    // What the member receives (or still owes): the set-off counts as paid,
    // or the settlement would take that prize money back from him. His
    // payment note prints the same.
    qint64 uitTeKeren() const { return saldo() + u; }
};

// The line under a member (or the totals) that names the earlier prize
// money set off against what was due: its amount under the "paid" column,
// so that "paid" stays the cash the member handed over, as his basketing
// statement says; and under the last column what is paid out with it.
QString verrekendregel(const Ledensom &s)
{
    // 9 + 43 + 3 = 55 characters precede the amount, as many as the number, name and two counts in
    // ledenregel, which puts it under column A. The 39 characters after it span the three columns
    // B, A - B and C.
    return QString(9, u' ') + L(QStringLiteral("Uitbetaald vorige wedvlucht:"), 43) + QStringLiteral("(U)")
        + R(E(s.u, kBedrag), 13) + L(QStringLiteral("  UIT TE KEREN (A + U - B + C):"), 39)
        + R(E(s.uitTeKeren(), kTeken), 13);
}

QString ledenregel(const QString &lidnr, const QString &naam, const Ledensom &s)
{
    // Number, blank and name take 29 characters and the seven columns 13 each, 120 in all. A
    // change of width here has to be made in verrekendregel, the totals line and the headings too.
    return L(lidnr.left(8), 8) + QLatin1Char(' ') + L(naam.trimmed(), 20) + R(G(double(s.duiven), "############0"), 13)
        + R(G(double(s.prijzen), "############0"), 13) + R(E(s.a, kBedrag), 13) + R(E(s.b, kBedrag), 13)
        + R(E(s.verschil(), kBedrag), 13) + R(E(s.c, kBedrag), 13) + R(E(s.saldo(), kTeken), 13);
}

// The cost block and the balance line (`kostenver`).
void kostenver(Regels &r, const Invoer &in, const Poulestaattelling &t, const Kosten &k, qint64 nduif,
               qint64 nprijs, qint64 prijzengeld, const Lid *penningmeester)
{
    r.regel(QStringLiteral("AANTAL INGEZETTE DUIVEN  ") + R(QString::number(qint16(nduif)), 11));
    // A settlement without pigeons shows 0 percent instead of dividing by zero; 30 prizes with 120
    // pigeons give 25.0.
    const double perc = nduif < 1 ? 0.0 : double(nprijs) * 100.0 / double(nduif);
    r.regel(QStringLiteral("TOTAAL AANTAL PRIJZEN    ") + R(QString::number(nprijs), 11) + QStringLiteral("  (")
            + R(G(perc, "###0.0"), 6) + QStringLiteral(" % )"));
    r.alleenMail(QString());
    r.regel(QStringLiteral("TOTAAL GEPOULD+INLEG     ") + R(E(k.gepould(), "#######0.00"), 11));
    struct Post {
        const char *label;
        qint64 aantal;
        double prijs;   // cents
        qint64 bedrag;
        // True for a charge that is printed only above zero; the others are printed for any amount
        // but zero, so a negative one shows as well.
        bool positief;
    };
    const Post posten[] = {
        {"LIJSTEN        ", t.uitslag, double(in.ps.uitslagkosten), k.uitslag, true},
        {"KLOKKEN        ", t.klok, double(in.ps.klokkosten), k.klok, false},
        {"VRACHT         ", t.duiven(), double(in.ps.vracht), k.vracht, true},
        {"POULEBRIEVEN   ", t.brief, double(in.ps.briefkosten), k.brief, false},
        {"EXTRA-DUIF     ", t.extraduif, in.ps.extraduif, k.extraduif, false},
        {"EXTRA LID      ", t.extralid, double(in.ps.extralid), k.extralid, false},
    };
    for (const Post &p : posten)
        if (p.positief ? p.bedrag > 0 : p.bedrag != 0)
            r.regel(QString::fromLatin1(p.label) + R(G(double(p.aantal), "###0"), 4) + QStringLiteral(" *")
                    + R(G(p.prijs / 100.0, "#0.00"), 4) + R(E(p.bedrag, "#######0.00"), 11));
    r.regel(QStringLiteral("TOTALE KOSTEN  ") + QString(10, u' ') + R(E(k.totaal(), "#######0.00"), 11));
    // The share of the stakes that came back as prize money, 0 when there were no stakes.
    const double uitkering = k.gepould() > 0 ? double(prijzengeld) * 100.0 / double(k.gepould()) : 0.0;
    r.regel(QStringLiteral("TOTAAL PRIJZENGELD       ") + R(E(prijzengeld, "#######0.00"), 11) + QStringLiteral("  (")
            + R(G(uitkering, "###0.0"), 6) + QStringLiteral(" % )"));
    r.regel(QString());
    // The cash that members paid plays no part here: the club owes all charges less the prize
    // money. Charges of 500.00 with prizes of 620.00 give -120.00, so the organisation pays.
    const qint64 balans = k.totaal() - prijzengeld;
    QString regel;
    if (balans < 0) {
        // The sign is printed behind the amount, as seen by the club: plus for money it gets,
        // minus for money it pays.
        regel = QStringLiteral("DOOR ") + in.organisatie.trimmed() + QStringLiteral(" AAN U TE BETALEN EUR:  ")
            + R(E(-balans, "########0.00+;########0.00-"), 13);
    } else {
        // A balance of exactly zero also comes here. The direct debit text is added only on this
        // side, because there is nothing to collect from a club that receives money.
        QString bedrag = E(-balans, "########0.00+;########0.00-");
        if (penningmeester && penningmeester->incasso)
            bedrag += QStringLiteral("  ( INCASSO door: ") + in.incassant + QStringLiteral(", datum incasso: ")
                + in.incassodatum + QStringLiteral(" )");
        regel = QStringLiteral("DOOR U AAN ") + in.organisatie.trimmed() + QStringLiteral(" TE BETALEN EUR:  ")
            + R(bedrag, 13);
    }
    r.regel(regel);
    // The underline follows the length of the line above, which varies with the organisation's
    // name and the direct debit text.
    r.regel(QString(regel.size(), u'='));
    if (balans < 0) {
        for (int i = 0; i < 3; ++i)
            r.regel(QString());
    } else {
        r.regel(QString());
        const QString naam = in.organisatie.toUpper();
        const QString inspring(49, u' ');
        if (naam.contains(QStringLiteral("AFD-LIMBURG")) || naam.contains(QStringLiteral("INT"))) {
            r.regel(inspring + QStringLiteral("*****  REKLAMATIES BINNEN 8 DAGEN NA FAKTUURDATUM  *****"));
        } else {
            r.regel(inspring + QStringLiteral("*****  BETALING EN RECLAMATIES VOLGENS DE RICHTLIJNEN    *****"));
            r.regel(inspring + QStringLiteral("*****                VAN DE ORGANISATIE                  *****"));
        }
    }
}

// The clubs of the club store and, after them in number order, those the
// race's sheets and prizes name that the store lacks (a calculation station
// fed only by a race file): they are settled under their number; `extra`
// gets them.
QList<Vereniging> clubsVanRace(const Invoer &in, QStringList &extra)
{
    QList<Vereniging> clubs = in.verenigingen;
    QSet<QString> bekend;
    for (const Vereniging &v : clubs)
        bekend.insert(v.vernr.trimmed());
    const QString org = in.organisatie.left(3);
    extra.clear();
    const auto erbij = [&](const QString &nr) {
        const QString n = nr.trimmed();
        // Takes a number of four characters once, and only when the store does not have it; blank
        // or incomplete numbers would otherwise get a settlement.
        if (n.size() == 4 && !bekend.contains(n) && !extra.contains(n))
            extra << n;
    };
    // `orglok` and `orgver` start with three characters of the organisation, followed by the club
    // number. The test keeps out sheets of another organisation.
    for (const Blad &b : in.bladen)
        if (b.orglok.startsWith(org) || b.orgver.startsWith(org)) {
            erbij(b.orglok.mid(3));
            erbij(b.orgver.mid(3));
        }
    for (const Prijs &p : in.prijzen)
        erbij(p.ver);
    extra.sort();
    for (const QString &n : std::as_const(extra)) {
        // The search needs the store's clubs in ascending number order. The place matters, because
        // settlements are numbered in the order of this list.
        const auto plaats = std::lower_bound(clubs.begin(), clubs.end(), n,
                                             [](const Vereniging &v, const QString &nr) { return v.vernr.trimmed() < nr; });
        clubs.insert(plaats, Vereniging{n, QString(), QString(), QString()});
    }
    return clubs;
}

// Only entries whose trimmed key has 17 characters with a number above zero in the last five count
// as prizes of a member; afrekenen passes over the rest.
bool isFamilie(const Prijs &p)
{
    const QString k = p.prijsk.trimmed();
    return k.size() == 17 && values::ValInt(k.mid(12, 5)) > 0;
}

} // namespace

// Gives the lowest and highest settlement number in a text, or nothing when there is none. Lines
// ending in 57*1234 and 59*1240 after the mark give 57 and 59.
std::optional<std::pair<qint64, qint64>> nummers(const QStringList &regels)
{
    static const QString kenmerk = QStringLiteral("NR. AFREKENING: ");
    std::optional<std::pair<qint64, qint64>> gevonden;
    for (const QString &regel : regels) {
        const qsizetype i = regel.indexOf(kenmerk);
        if (i < 0)
            continue;
        const qsizetype van = i + kenmerk.size();
        const qsizetype tot = regel.indexOf(u'*', van);
        bool ok = false;
        // Without a star the rest of the line is read. A mark that is not followed by a number is
        // skipped and does not end the search.
        const qint64 n = regel.mid(van, tot < 0 ? -1 : tot - van).trimmed().toLongLong(&ok);
        if (!ok)
            continue;
        gevonden = gevonden ? std::pair{std::min(gevonden->first, n), std::max(gevonden->second, n)} : std::pair{n, n};
    }
    return gevonden;
}

// Numbering goes on from `in.teller`: with 56 the first settlement is 57. Afterwards `u.teller` is
// the last number used, or the old value when nothing was settled.
Uitkomst afrekenen(const Invoer &in)
{
    Uitkomst u;
    u.teller = in.teller;
    const QString org = in.organisatie.left(3);
    const QString filter = in.zonefilter.trimmed().toUpper();

    // The sheets in the order of the index they are walked by.
    auto gesorteerd = [&in](auto sleutel) {
        // The lists point to the sheets in `in`, which the caller keeps alive during the call.
        QList<const Blad *> l;
        for (const Blad &b : in.bladen)
            l << &b;
        std::stable_sort(l.begin(), l.end(), [&](const Blad *a, const Blad *b) { return sleutel(*a) < sleutel(*b); });
        return l;
    };
    // The same sheets in two orders: by the place where they were handed in, and by the member's
    // own club. Within both they go by member number, the order in which members are printed.
    const auto oplok = gesorteerd([](const Blad &b) { return b.orglok + b.lid; });
    const auto opver = gesorteerd([](const Blad &b) { return b.orgver + b.lid; });

    QStringList nietInStore;
    for (const Vereniging &v : clubsVanRace(in, nietInStore)) {
        const QString sleutel = org + v.vernr;
        QList<const Blad *> lokaal;
        for (const Blad *b : oplok)
            if (b->orglok == sleutel)
                lokaal << b;
        const bool centrum = !lokaal.isEmpty();
        bool prijzen = false;
        for (const Prijs &p : in.prijzen)
            prijzen = prijzen || p.ver.trimmed() == v.vernr.trimmed();
        // Kind 1 settles only clubs that have sheets of their own. The other kind also takes a
        // club whose members won prizes after basketing elsewhere. A club skipped here uses no
        // number, so the numbers have no gaps.
        if (!(in.soort == 1 ? centrum : centrum || prijzen))
            continue;

        Afrekening a;
        a.vernr = v.vernr;
        a.naam = v.naam;
        Regels r;

        // The head: the location's sheets counted for the pool table and the costs.
        Poulestaattelling som;
        for (const Blad *b : lokaal) {
            som += b->telling;
            // Costs are worked out per sheet and then added, so the club is charged the same
            // rounded amounts as its members.
            a.kosten += berekenKosten(b->telling, in.ps);
        }
        // A sheet belongs to one location, so adding up only over locations counts it once, even
        // when its member is listed under his own club.
        if (centrum) {
            u.runtotaal += som;
            u.runkosten += a.kosten;
        }
        ++u.teller;
        const Lid *penningmeester = nullptr;
        for (const Lid &l : in.leden)
            if (l.vernr.trimmed() == v.vernr.trimmed() && l.penningmeester)
                penningmeester = &l;
        a.email = penningmeester ? penningmeester->email.trimmed().toLower() : QString();
        kop(r, in, v, centrum, som, u.teller, penningmeester);
        r.regel(QStringLiteral("                                    AANTAL       AANTAL        REEDS           TE  "
                               "               UITKERING   UITKERING-"));
        r.regel(QStringLiteral("                                    DUIVEN      PRIJZEN      BETAALD      BETALEN  "
                               "   VERSCHIL      PRIJZEN   TE BETALEN"));
        r.regel(QStringLiteral("  NPO-NR NAAM                                                    (A)          (B)  "
                               "    (A - B)          (C)  (A - B + C)"));
        r.regel(QString(121, u'-'));

        // The member lines.
        const QList<const Blad *> bladen = [&] {
            // A club without sheets of its own lists its members by their own club. Its charges
            // stay zero, as they were counted at the location where those members basketed.
            if (in.soort == 1 || centrum)
                return lokaal;
            QList<const Blad *> l;
            for (const Blad *b : opver)
                if (b->orgver == sleutel)
                    l << b;
            return l;
        }();
        Ledensom totaal;
        // Ten lines are set aside, and a page takes at least ten lines of members: 60 lines leave
        // 50, 15 lines still give 10.
        const int pagina = qMax(in.regelsPerPagina - 10, 10);
        // Lines of members on the page: a set-off line takes room as well.
        int opPagina = 0;
        for (const Blad *b : bladen) {
            // A sheet of another zone is left out; the list goes on.
            if (!filter.isEmpty() && !b->zone.trimmed().toUpper().startsWith(filter))
                continue;
            Ledensom s;
            // The entry is pool 1, so its count is the number of pigeons on the sheet.
            s.duiven = b->telling.poul[1];
            s.a = b->telling.betaald;
            s.u = b->telling.uitbetaald;
            s.b = berekenKosten(b->telling, in.ps).totaal();
            for (const Prijs &p : in.prijzen) {
                if (p.lid.trimmed() != b->lid.trimmed() || !isFamilie(p))
                    continue;
                ++s.prijzen;
                // The number of prizes is counted in full, the money not. In kind 2 a location
                // leaves out the money of a prize won for another club, unless the member's own
                // club stands in `allelokalen`. A club without sheets of its own lists that member
                // itself and counts the money there, so counting it here too would pay it twice.
                // The stars around the key keep it from matching a part of another one.
                if (in.soort != 2 || !centrum || p.ver.trimmed() == v.vernr.trimmed()
                    || in.allelokalen.contains(QLatin1Char('*') + b->orgver + QLatin1Char('*')))
                    s.c += p.centen;
            }
            // A member who is no longer in the store keeps his line, with his number and an empty
            // name.
            const Lid *lid = zoekLid(in, b->lid);
            r.regel(ledenregel(b->lid, lid ? lid->naam : QString(), s));
            ++opPagina;
            if (s.u != 0) {
                r.regel(verrekendregel(s));
                ++opPagina;
            }
            ++a.ledenregels;
            totaal.duiven += s.duiven;
            totaal.prijzen += s.prijzen;
            totaal.a += s.a;
            totaal.b += s.b;
            totaal.c += s.c;
            totaal.u += s.u;
            if (a.ledenregels % 10 == 0)
                r.regel(QString());
            // Tested after the set-off line, so a member and his set-off stay on one page.
            if (opPagina >= pagina) {
                opPagina = 0;
                r.regel(QStringLiteral("\f"));
                r.regel(QStringLiteral("Vervolg inkorfcentrum/vereniging: ") + v.vernr + QLatin1Char(' ')
                        + v.naam.trimmed());
            }
        }
        r.regel(QString(121, u'='));
        // The label has 31 characters and the first count 11, together 42, where the pigeon column
        // of the member lines ends.
        r.regel(QStringLiteral("TOTAAL VERENIGING/INKORFCENTRUM") + R(G(double(totaal.duiven), "########0"), 11)
                + R(G(double(totaal.prijzen), "############0"), 13) + R(E(totaal.a, kBedrag), 13)
                + R(E(totaal.b, kBedrag), 13) + R(E(totaal.verschil(), kBedrag), 13) + R(E(totaal.c, kBedrag), 13)
                + R(E(totaal.saldo(), kTeken), 13));
        if (totaal.u != 0)
            r.regel(verrekendregel(totaal));
        r.alleenMail(QString());
        // The label names the sum that was used: U is mentioned only when there was a set-off, and
        // without one uitTeKeren equals A - B + C.
        r.regel((totaal.u != 0 ? QStringLiteral("UIT TE KEREN PRIJZENGELD (GECORRIGEERD VOOR TELFOUTEN. (A + U - B + C))  EUR.:")
                               : QStringLiteral("UIT TE KEREN PRIJZENGELD (GECORRIGEERD VOOR TELFOUTEN. (A - B + C))  EUR.:"))
                + R(E(totaal.uitTeKeren(), kTeken), 12));
        r.alleenMail(QString());

        // Must be set before a.balans() is asked below.
        a.prijzengeld = totaal.c;
        kostenver(r, in, som, a.kosten, totaal.duiven, totaal.prijzen, totaal.c, penningmeester);
        u.runbalans += a.balans();
        u.prijzengeld += a.prijzengeld;
        a.tekst = r.tekst;
        a.mail = r.mail;
        u.afrekeningen << a;
        // Reports only clubs that were really settled; a club outside the store that was skipped
        // above is not named.
        if (nietInStore.contains(v.vernr))
            u.ontbrekend << v.vernr;
    }
    return u;
}

// One note for each sheet of the organisation, also for a member without prizes, ordered by
// location and then by member. Someone with sheets at two locations gets two notes.
QList<Strookje> strookjes(const Strookjesinvoer &in)
{
    QList<Strookje> lijst;
    const QString org = in.organisatie.left(3);
    QList<const Blad *> bladen;
    for (const Blad &b : in.bladen)
        if (b.orglok.startsWith(org))
            bladen << &b;
    std::stable_sort(bladen.begin(), bladen.end(),
                     [](const Blad *a, const Blad *b) { return a->orglok + a->lid < b->orglok + b->lid; });
    QList<const Strookprijs *> prijzen;
    for (const Strookprijs &p : in.prijzen)
        prijzen << &p;
    // In key order the prizes of one location and member follow each other, and the rows of a note
    // come out in that order.
    std::stable_sort(prijzen.begin(), prijzen.end(),
                     [](const Strookprijs *a, const Strookprijs *b) { return a->prijsk < b->prijsk; });
    // The decimals follow the unit of speed: two for 1, one for 3 and four for the others.
    const char *const snelheidspatroon = in.welkeSnelheid == 1 ? "###0.00" : in.welkeSnelheid == 3 ? "####0.0" : "#0.0000";

    for (const Blad *b : bladen) {
        Strookje s;
        const QString lokaal = b->orglok.mid(3);
        const Lid *lid = nullptr;
        for (const Lid &l : in.leden)
            if (l.lidnr.trimmed() == b->lid.trimmed())
                lid = &l;
        // A member deleted after basketing gets his note under his number,
        // as every other list of the run counts him.
        s.lidnr = lid ? lid->lidnr : b->lid.trimmed();
        s.naam = lid ? lid->naam.trimmed() : QString();
        s.email = lid ? lid->email.trimmed().toLower() : QString();
        QStringList &r = s.regels;
        r << racelijn(in.organisatie, in.wedvluchtnaam, in.losdatum, in.aantalduiven, "dd/MM/yy HH:mm uur").chopped(1);
        r << QStringLiteral("INKORFCENTRUM: ") + lokaal;
        // Spelled as members have always had it on their notes; a settlement
        // reader takes the only line with "AFREKENING" for its number, which
        // this line must not become.
        r << QStringLiteral("AFREKENIG VOOR: ") + s.lidnr.trimmed() + QStringLiteral("    ") + s.naam;
        r << QString(28, u' ') + (lid ? lid->adres.trimmed() : QString());
        r << QString(28, u' ') + (lid ? lid->postcode.trimmed() + QStringLiteral("  ") + lid->woonplaats.trimmed() : QString());
        r << QString(5, u' ');
        const Poulkop kopblok = poulkop(in.getoond, in.ps, b->telling);
        r << kopblok.poul << kopblok.inleg << kopblok.sterren << kopblok.aantal << QString(5, u' ');
        r << QStringLiteral("PRIJS   GT  J- RINGNR   ZUIV.TYD    SNELHEID   PUNTEN  VERPUNT    BEDRAG   SERIE'S");
        // The first 12 characters of a prize key are the location and the member number, so the
        // two parts must make up 12 characters here. A prize won from another location goes on the
        // note for that sheet.
        const QString sleutel = lokaal + b->lid;
        qint64 aantalPrijzen = 0, C = 0;
        for (const Strookprijs *p : prijzen) {
            if (p->prijsk.left(12) != sleutel)
                continue;
            ++aantalPrijzen;
            // Series money counts as prize money: 350 and 125 cents give 475.
            C += p->bedrag + p->serie;
            r << R(G(p->prijs, "####0"), 5) + R(G(p->getekende, "####0"), 5) + QStringLiteral("  ")
                    + ringkey(int(p->jaar), qint64(p->ring)) + QStringLiteral("   ")
                    + p->ztijd + QStringLiteral("     ") + R(G(p->snelheid, snelheidspatroon), 7)
                    + R(G(p->puntenC, "####0.0"), 9) + R(G(p->puntenV, "####0.0"), 9)
                    + R(E(p->bedrag, "######0.00"), 10) + R(Format(double(p->serie) / 100.0, QStringLiteral("######0.0")), 10);
        }
        if (aantalPrijzen == 0)
            r << QStringLiteral("GEEN PRIJZEN");
        const Kosten k = berekenKosten(b->telling, in.ps);
        // Paid is the cash, as on his basketing statement; earlier prize
        // money set off against the sheet is named on a line of its own,
        // and a last line says what he receives (or still owes) with it, as
        // his club's settlement pays it out (A + U - B + C). Each value
        // ends under the end of its heading.
        const qint64 A = b->telling.betaald, U = b->telling.uitbetaald, B = k.totaal();
        r << QStringLiteral("#PRYZEN   BETAALD - (INLEG BEDRAG + OVERIGE KOSTEN) = VERSCHIL    UITGEKEERD  TE-ONTVANGEN  "
                            "TE-BETALEN");
        const char *const teken = "######0.00+;######0.00-";
        // Under "TE-ONTVANGEN" from the end of "UITGEKEERD", or under "TE-BETALEN".
        const auto onderTeOntvangen = [&](qint64 v) { return R(E(v, teken), v >= 0 ? 14 : 26); };
        const qint64 verschil = A - B, saldo = C + verschil;
        r << R(QString::number(aantalPrijzen), 7) + R(E(A, "######0.00"), 10) + R(E(k.gepould(), "######0.00"), 16)
                + R(E(B - k.gepould(), "######0.00"), 17) + R(E(verschil, teken), 12) + R(E(C, "######0.00"), 14)
                + onderTeOntvangen(saldo);
        if (U != 0) {
            // 76 is the width of the row above up to the prize money: 7 + 10 + 16 + 17 + 12 + 14.
            r << L(QStringLiteral("Uitbetaald vorige wedvlucht:"), 76) + onderTeOntvangen(U);
            r << L(QStringLiteral("TE ONTVANGEN/TE BETALEN NA VERREKENING:"), 76) + onderTeOntvangen(saldo + U);
        }
        lijst << s;
    }
    return lijst;
}

QString vervolgregel(const Strookje &n)
{
    return QStringLiteral("VERVOLG: ") + n.lidnr.trimmed() + QStringLiteral("  ") + n.naam;
}

QStringList strookjeTekst(const Strookje &n, int regelsPerPagina)
{
    QStringList uit;
    for (qsizetype i = 0; i < n.regels.size(); ++i) {
        if (i > 0 && regelsPerPagina > 0 && i % regelsPerPagina == 0)
            uit << QStringLiteral("\f") << vervolgregel(n);
        uit << n.regels.at(i);
    }
    uit << QString() << QString() << QString();
    return uit;
}

Strookpagina strookpagina(double paginahoogte, double regelhoogte)
{
    Strookpagina p;
    p.paginahoogte = paginahoogte;
    p.regelhoogte = regelhoogte;
    // For a height of 16200 and lines of 240, 15000 / 240 is cut to 62, which leaves 59 lines. The
    // middle is then at 800 + 29.5 * 240 = 7880.
    p.regelsPerPagina = regelhoogte > 0 ? int((paginahoogte - 1200) / regelhoogte) - 3 : 0;
    p.midden = 800 + double(p.regelsPerPagina) / 2.0 * regelhoogte;
    return p;
}

// Gives the lines of one note their places, two short notes to a page. `y` is where the previous
// note ended and is moved on to the end of this one, so the notes must be placed in printing order
// with the same variable.
QList<Strookregel> plaatsStrookje(const Strookpagina &pagina, const Strookje &n, double &y)
{
    QList<Strookregel> uit;
    const double lh = pagina.regelhoogte;
    // With the middle at 7880 a note that ended at 7480 or higher up still leaves the lower half
    // for this one; further down, this note takes a new page. At or above the top margin the page
    // is still empty.
    const bool bovenaan = y <= pagina.boven || y > pagina.midden - 400;
    // An empty page needs no page break, so the first line asks for one only when something was
    // already placed.
    bool nieuw = bovenaan && y > pagina.boven;
    double pos = bovenaan ? pagina.boven : pagina.midden;
    // From the top a page takes (lines per page - 2) lines of the note; from
    // the middle the lines go down to the page height minus 1400 twips.
    const int perPagina = std::max(1, pagina.regelsPerPagina - 2);
    // The heading carries the page break itself, so the note's next line does not ask for another.
    const auto vervolg = [&] {
        uit << Strookregel{true, pagina.boven, vervolgregel(n)};
        pos = pagina.boven + lh;
    };
    int opPagina = 0;
    for (const QString &regel : n.regels) {
        if (bovenaan && opPagina == perPagina) {
            vervolg();
            // The heading is not counted, so a continued page holds the heading and again
            // `perPagina` lines.
            opPagina = 0;
        } else if (!bovenaan && pos > pagina.paginahoogte - 1400) {
            // A note that began in the middle is measured by its position, on its continued pages
            // too.
            vervolg();
        }
        uit << Strookregel{nieuw, pos, regel};
        nieuw = false;
        pos += lh;
        ++opPagina;
    }
    y = pos;
    return uit;
}

Eindafrekening eindafrekening(const Eindinvoer &in, const QString &wedvluchtnaam, const QDateTime &losdatum)
{
    Eindafrekening e;
    const PouleSysteemRecord &ps = in.ps;

    // Everything taken in, by the one cost function: the pool counts of the
    // level with the fees counted by the settlements.
    Poulestaattelling t = in.runtotaal;
    // `t` is a copy, so replacing the counts and clearing the set-off leaves `in.runtotaal`
    // intact; the cash lines further down still read it.
    for (int k = 1; k <= AantalPoules; ++k)
        t.poul[size_t(k)] = in.poules[size_t(k)].aantal;
    t.uitbetaald = 0;
    Kosten k = berekenKosten(t, ps);
    // The extra per pigeon is rounded on each sheet, once: what was taken in
    // is the sum of the sheets' amounts, as the settlements charged them.
    k.extraduif = in.runkosten.extraduif;
    qint64 extra = 0;
    // This part is already in the stakes total and is only shown as a share of it, not added
    // again.
    for (int p = 1; p <= AantalPoules; ++p)
        extra += in.poules[size_t(p)].aantal * ps.extrakosten[size_t(p)];
    const qint64 S = k.gepould();
    // The calculation fee is per pigeon in cents: 2 cents for 1500 pigeons is 30.00.
    const qint64 rekenkosten = ps.rekengeld >= 1 ? qint64(ps.rekengeld) * in.aantalduiven : 0;

    // What each pool kept: its stakes less what it paid and what it
    // reserved. A reservation is kept apart and so counted once.
    std::array<qint64, AantalPoules + 1> ingehouden{};
    qint64 W = 0, Rsom = 0;
    for (int p = 1; p <= AantalPoules; ++p) {
        const Poulafloop &f = in.poules[size_t(p)];
        // Reservations are added for pools without a pot as well, so this must come before the
        // test.
        Rsom += f.gereserveerd;
        if (!f.pot)
            continue;
        // 100 stakes of 50 cents make 5000; with 4200 paid out and 300 reserved, 500 was kept.
        // Negative when a pool paid more than it took.
        ingehouden[size_t(p)] = f.aantal * poulprijs(ps, p) - f.uitbetaald - f.gereserveerd;
        W += ingehouden[size_t(p)];
    }
    // In that example 5000 - 500 - 300 gives 4200 again, what the pool paid. A pool without a pot
    // has no kept part and so counts as paid out, apart from what it reserved.
    e.prijzengeld = S + in.goud - W - Rsom;
    e.ontvangen = k.totaal();
    // The calculation fee is money that leaves the organisation, so it is added to the prizes and
    // not to what was taken in.
    e.uitbetaald = e.prijzengeld + rekenkosten;
    e.saldo = e.ontvangen - e.uitbetaald;

    QStringList &r = e.tekst;
    r << racelijn(in.organisatie, wedvluchtnaam, losdatum, in.aantalduiven, "dd/MM/yy HH:mm uur");
    r << QString() << QString();
    r << QStringLiteral("TOTAAL GEPOULD+INLEG+EXTRA K. ") + R(E(S, "#########0.00"), 12);
    if (extra > 0)
        r << QStringLiteral("WAARVAN ALLEEN EXTRA KOSTEN   ") + R(E(extra, "########0.00"), 12);
    r << QString();
    struct Post {
        const char *label;
        qint64 aantal;
        double prijs;
        qint64 bedrag;
        bool positief;
        // The extra per pigeon can be a fraction of a cent and needs a third decimal.
        const char *prijspatroon;
    };
    const Post posten[] = {
        {"LIJSTEN              ", t.uitslag, double(ps.uitslagkosten), k.uitslag, true, "#0.00"},
        {"KLOKKEN              ", t.klok, double(ps.klokkosten), k.klok, false, "#0.00"},
        {"VRACHT               ", t.duiven(), double(ps.vracht), k.vracht, true, "#0.00"},
        {"POULEBRIEVEN         ", t.brief, double(ps.briefkosten), k.brief, false, "#0.00"},
        {"EXTRA KOSTEN LID     ", t.extralid, double(ps.extralid), k.extralid, false, "#0.00"},
        {"EXTRA KOSTEN DUIF    ", t.extraduif, ps.extraduif, k.extraduif, false, "#0.000"},
    };
    for (const Post &p : posten)
        if (p.positief ? p.bedrag > 0 : p.bedrag != 0)
            r << QString::fromLatin1(p.label) + R(G(double(p.aantal), "####0"), 5) + QStringLiteral(" * ")
                    + R(G(p.prijs / 100.0, p.prijspatroon), 4) + R(E(p.bedrag, "######0.00"), 10);
    if (ps.rekengeld >= 1)
        r << QStringLiteral("REKENKOSTEN          ") + R(G(double(in.aantalduiven), "####0"), 5) + QStringLiteral(" * ")
                + R(G(ps.rekengeld / 100.0, "#0.00"), 4) + R(E(-rekenkosten, "######0.00+;######0.00-"), 10);
    r << QString();
    r << QStringLiteral("TOTAAL POULEN+INLEG+EXTRA KOSTEN                  ") + R(E(S, "########0.00"), 12);
    r << QString();
    for (int p = 1; p <= AantalPoules; ++p) {
        const int soort = ps.reservering[size_t(p)];
        // Only reservation kinds 2 and 3 are shown as a number of times a step amount; other
        // reservations are in the total below without a line here.
        if (soort == 2 || soort == 3)
            r << QStringLiteral("GERESERVEERD VOOR POULE  : ") + poulteken(p) + QLatin1Char(' ')
                    + R(G(double(in.poules[size_t(p)].reserveringen), "########0"), 9) + QStringLiteral("X EUR ")
                    + R(E(in.poules[size_t(p)].stap1, "####0.00"), 8);
    }
    for (int p = 1; p <= AantalPoules; ++p)
        if (in.poules[size_t(p)].pot && ingehouden[size_t(p)] > 0)
            r << QStringLiteral("INHOUDING/NIET UITGEKEERD: ") + poulteken(p) + QLatin1Char(' ')
                    + R(ps.poulenaam[size_t(p)].trimmed(), 14) + R(E(ingehouden[size_t(p)], "#####0.00"), 9);
    r << QString();
    const char *const teken = "########0.00+;########0.00-";
    // Printed with the sign turned, since it is taken off the stakes: 800 cents held back shows as
    // 8.00-.
    if (W + Rsom != 0)
        r << QStringLiteral("TOTAAL RESERVERING, INHOUDINGEN/NIETUITBETAALD    ") + R(E(-(W + Rsom), teken), 13);
    if (in.goud != 0)
        r << QStringLiteral("TOTAAL UITKERINGEN QX-RINGEN                      ") + R(E(in.goud, teken), 13);
    r << QStringLiteral("TOTAAL UIT TE BETALEN PRIJZENGELD                 ") + R(E(e.prijzengeld, "########0.00"), 12);
    r << QString() << QString();
    // What was taken in is what the sheets were due. When earlier prize
    // money was set off against them, or members paid otherwise than they
    // were due, the cash is not all of it: the lines above the total name
    // each part, and add up to it.
    const qint64 contant = in.runtotaal.betaald, verrekend = in.runtotaal.uitbetaald;
    // With 100.00 due, 90.00 in cash and 7.00 set off, the third line shows 3.00 still to come.
    // When cash alone equals what was due, the total says enough and these lines are left out.
    if (verrekend != 0 || contant + verrekend != e.ontvangen) {
        r << L(QStringLiteral("CONTANT ONTVANGEN (REEDS BETAALD)"), 63) + R(E(contant, teken), 13);
        if (verrekend != 0)
            r << L(QStringLiteral("Uitbetaald vorige wedvlucht:"), 63) + R(E(verrekend, teken), 13);
        if (contant + verrekend != e.ontvangen)
            r << L(QStringLiteral("NOG TE ONTVANGEN VAN LEDEN (-: TERUG AAN LEDEN)"), 63)
                    + R(E(e.ontvangen - contant - verrekend, teken), 13);
    }
    r << L(QStringLiteral("TOTAAL ONTVANGEN"), 63) + R(E(e.ontvangen, teken), 13);
    r << L(QStringLiteral("TOTAAL UIT BETALEN (incl. rekenkosten)"), 63) + R(E(-e.uitbetaald, teken), 13);
    r << L(QStringLiteral("SALDO"), 63) + R(E(e.saldo, teken), 13) << QString();
    // The sum of the settlement balances, reached by another way than the balance above it. The
    // two are printed for the reader to compare; the code does not compare them.
    r << L(QStringLiteral("KONTROLE SALDO (som te betalen bedragen afrekeningen)"), 63) + R(E(in.runbalans, teken), 13)
      << QString();
    // A race without pigeons or stakes gives 0 in the shares below instead of a division by zero.
    auto deel = [](double a, double b) { return b == 0 ? 0.0 : a / b; };
    r << QStringLiteral("INZETLOKALEN/DEELNEMERS          ") + R(G(double(in.deelnemers), "########0.00"), 12);
    r << QStringLiteral("AANTAL DUIVEN IN CONCOURS        ") + R(G(double(in.aantalduiven), "########0.00"), 12);
    r << QStringLiteral("AANTAL DUIVEN INGEBRACHT         ") + R(G(double(in.ingebracht), "########0.00"), 12);
    r << QStringLiteral("PERCENTAGE DUIVEN INGEBRACHT     ")
            + R(G(deel(double(in.ingebracht) * 100.0, double(in.aantalduiven)), "########0.00"), 12)
            + QStringLiteral(" %");
    r << QStringLiteral("PERCENTAGE UITREKENKOSTEN        ")
            + R(G(deel(double(rekenkosten) * 100.0, double(S)), "########0.00"), 12) + QStringLiteral(" %");
    // The stakes are cents, so they are divided by 100 first: 450000 over 1500 pigeons is 3.00 per
    // pigeon.
    r << QStringLiteral("GEMIDDELDE INLEG PER DUIF IN EUR.")
            + R(G(deel(double(S) / 100.0, double(in.aantalduiven)), "########0.00"), 12);
    return e;
}

} // namespace qor::afrekening
