// Every money list of one results run agrees with every other to the cent.
// A race is built from a seed in the stores of a calculation station:
// members in one or two clubs, pool sheets with several pools and fees
// stored by the basketing window's save, prize money of an earlier race set
// off at basketing (typed on the sheet, or open in the prize-money ledger and
// paid out by the member's statement), a gold-ring series, a stake lowered
// after the member paid (his statement asking what the settlement says he
// owes), a member deleted after basketing, a sheet shown again at the
// station and left as it was (nothing written, no statement), a release time
// corrected after the arrivals (no list while the speeds are those of the
// old time, then every speed from the new one), and a claim (an arrival
// corrected after a first run). The results run writes every money list as text; the lists are read
// back and held against each other: each payment note against the club
// settlement, the participant totals against the centre totals, the cost
// overview, the distribution statement, the final settlement and the prize
// money ledger. A race that disagrees is named by its seed.
//
// QOR_GELD_ZAAD=<seed> starts at that seed, QOR_GELD_AANTAL=<n> runs n seeds
// (a few by default, so that a test run stays quick).

#include "basketing/support_basketing.h"
#include "basketing/support_poolsheets.h"
#include "coresupport.h"

#include "basketing/basketingcycle.h"
#include "basketing/inkorfstaat.h"
#include "basketing/jaartotaal.h"
#include "basketing/kostenoverzicht.h"
#include "basketing/poolsheet.h"
#include "basketing/tasktables.h"
#include "basketing/uitbetalen.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/herberekenen.h"
#include "race_setup/racedata.h"
#include "results/afrekeninglezen.h"
#include "results/prizefile.h"
#include "results/resultrun.h"
#include "results/windows/afrekeningen.h"
#include "results/windows/totaallijsten.h"
#include "results/windows/uitslag.h"
#include "results/workfiles.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <random>

using namespace qor;

namespace {

// Cents of an amount as a list writes it: a decimal point, and a sign in
// front or behind ("11.00-", "+0.50").
qint64 centen(QString t)
{
    t = t.trimmed();
    bool min = false;
    if (t.endsWith(u'-') || t.endsWith(u'+')) {
        min = t.endsWith(u'-');
        t.chop(1);
    } else if (t.startsWith(u'-') || t.startsWith(u'+')) {
        min = t.startsWith(u'-');
        t.remove(0, 1);
    }
    const qint64 c = values::centen(t);
    return min ? -c : c;
}

QStringList regels(const QString &pad)
{
    return QString::fromLatin1(qortest::readAll(pad)).split(QStringLiteral("\r\n"));
}

QString bedrag(qint64 c)
{
    return QString::number(double(c) / 100.0, 'f', 2);
}

// What one member's money is on a list: paid (A), due (B), the printed
// difference, prize money (C), C + the difference, the earlier prize money
// named as set off, and what he receives with it.
struct Lidgeld {
    qint64 a = 0, b = 0, verschil = 0, c = 0, saldo = 0;
    qint64 u = 0;     // the earlier prize money the list names as set off
    qint64 uit = 0;   // what is paid out with the set-off: the saldo without one
    bool operator==(const Lidgeld &) const = default;
};
QString tekst(const Lidgeld &g)
{
    return QStringLiteral("A %1 B %2 verschil %3 C %4 saldo %5 verrekend %6 uit te keren %7")
        .arg(bedrag(g.a), bedrag(g.b), bedrag(g.verschil), bedrag(g.c), bedrag(g.saldo), bedrag(g.u), bedrag(g.uit));
}

// The printed figures of one member (or totals) re-added: each total the
// list prints equals the arithmetic of the figures it names.
QStringList nagerekend(const QString &wat, const Lidgeld &g)
{
    QStringList fout;
    if (g.verschil != g.a - g.b)
        fout << QStringLiteral("%1: verschil %2 is niet A - B (%3 - %4)").arg(wat, bedrag(g.verschil), bedrag(g.a), bedrag(g.b));
    if (g.saldo != g.c + g.verschil)
        fout << QStringLiteral("%1: %2 is niet C + verschil (%3 + %4)").arg(wat, bedrag(g.saldo), bedrag(g.c), bedrag(g.verschil));
    if (g.uit != g.saldo + g.u)
        fout << QStringLiteral("%1: uit te keren %2 is niet %3 + verrekend %4").arg(wat, bedrag(g.uit), bedrag(g.saldo), bedrag(g.u));
    return fout;
}

// What a member's statement calls paid, what it names as set off, and what
// he still pays (negative: receives), read as its label and sign say it.
struct Staatgeld {
    qint64 betaald = 0, verrekend = 0, rest = 0;
    bool operator==(const Staatgeld &) const = default;
};
QString tekst(const Staatgeld &g)
{
    return QStringLiteral("betaald %1 verrekend %2 nog te betalen %3")
        .arg(bedrag(g.betaald), bedrag(g.verrekend), bedrag(g.rest));
}

const QString kVerrekend = QStringLiteral("Uitbetaald vorige wedvlucht:");

// Reads the figures from a statement's lines ("REEDS BETAALD" is left out
// when nothing was paid before). What he receives stands as a negative
// balance after "ONTVANGEN", so either label gives what he still pays.
void staatregel(Staatgeld &g, const QString &regel)
{
    const QString r = regel.trimmed();
    const auto waarde = [&r] { return centen(r.split(u' ', Qt::SkipEmptyParts).constLast()); };
    if (r.startsWith(QStringLiteral("REEDS BETAALD ")))
        g.betaald = waarde();
    else if (r.startsWith(kVerrekend))
        g.verrekend = waarde();
    else if (r.startsWith(QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN ")))
        g.rest = waarde();
    else if (r.startsWith(QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN ")))
        g.rest = waarde();   // printed with its minus
}

// One settlement of a club or centre as its text says it.
struct Afrekening {
    QString club;
    QMap<QString, Lidgeld> leden;
    Lidgeld totaal;
    qint64 duiven = 0;
    qint64 balans = 0;   // what the club pays the organisation (negative: receives), as the label and sign say
};

const QString kOrg = QStringLiteral("A01-CLUB");

class Race {
public:
    explicit Race(quint32 zaad)
        : m_rng(zaad)
    {
    }

    int tussen(int van, int tot) { return std::uniform_int_distribution<int>(van, tot)(m_rng); }
    bool kans(int procent) { return tussen(1, 100) <= procent; }

    QStringList clubs, leden;
    QString gewijzigd, verwijderd, heropend;   // the members of the three events
    qint64 gewijzigdNogTeBetalen = 0;         // what his statement asks after the change
    qint64 gewijzigdEerderBetaald = 0;        // what was booked as paid before it
    qint64 eerderGeboekt = 0;                 // the ledger's rows of earlier races, cents
    QMap<QString, qint64> verrekend;          // per member: an earlier prize set off on his sheet, cents
    QMap<QString, Staatgeld> herdrukt;        // per member with a set-off: his statement printed again
    QMap<QString, qint64> nuUitbetaald;       // per member: the ledger's prize money his statement paid out
    int rij = 0;

    void bouwen()
    {
        Globals &g = globals();
        g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
        g.Welke_snelheid = 2;
        rij = qortest::organisatieRij(kOrg, 1, 5 * tussen(0, 3), 0, kans(50) ? 25 : 0, kans(50) ? 50 : 0,
                                      kans(50) ? 25 : 0, kans(50) ? 50 : 0);
        PouleSysteemRecord &ps = qortest::pools(rij);
        ps.extraduif = QList<double>{0, 2.5, 5}.at(tussen(0, 2));
        ps.prijzen1op = tussen(2, 4);
        ps.rekengeld = kans(50) ? qint16(tussen(1, 3)) : 0;
        const int poules = tussen(2, 4);
        for (int k = 1; k <= poules; ++k) {
            qortest::pool(rij, k, k == 1 ? QStringLiteral("INLEG") : QStringLiteral("POULE %1").arg(k - 1), 1,
                          25 * tussen(1, 6), kans(40) ? 5 * tussen(1, 2) : 0);
            ps.uitbetaling[k] = qint16(QList<int>{100, 100, 90, 80}.at(tussen(0, 3)));
            ps.soortafgang[k] = 1;
            ps.reservering[k] = qint16(kans(25) ? 2 : 1);
            // Payout steps in euros: one or two steps of a few stakes.
            ps.bedragen[k][1] = Currency::fromDouble(double(ps.inlegbedrag[k]) * tussen(2, 5) / 100.0);
            if (kans(50))
                ps.bedragen[k][2] = Currency::fromDouble(double(ps.inlegbedrag[k]) * tussen(1, 2) / 100.0);
        }
        const int goud = poules + 1;
        qortest::pool(rij, goud, QStringLiteral("GOUDEN RINGEN"), poolsysteem::GoudenRingen, 0);
        racedata().pooltabelkopie[rij] = ps;
        racedata().werk.setCurrent(rij, 0);

        // Clubs, members, their sheets as the basketing window stores them
        // with the statement that goes with each, and their pigeons.
        const int aantalClubs = tussen(1, 2);
        int ring = 1000000;
        for (int c = 0; c < aantalClubs; ++c) {
            const QString club = QString::number(2201 + c);
            clubs << club;
            qortest::club(club, QStringLiteral("CLUB %1").arg(c + 1), QStringLiteral("PLAATS"));
            const int n = tussen(3, 6);
            for (int i = 1; i <= n; ++i) {
                const QString lid = club + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
                leden << lid;
                qortest::lid(lid, QStringLiteral("LID %1").arg(lid), club);
                // Prize money of an earlier race, open in the ledger.
                if (kans(40)) {
                    Grid ledger;
                    qortest::fixture(uitbetalen::laden(ledger), QStringLiteral("grootboek"));
                    const int r = ledger.rows();
                    ledger.setRows(r + 1);
                    const qint64 c = 25 * tussen(1, 12);
                    for (const auto &[kolom, waarde] :
                         {std::pair{uitbetalen::Lidnummer, lid}, {uitbetalen::Naam, QStringLiteral("LID")},
                          {uitbetalen::Wedvlucht, QStringLiteral("A23-ORLEANS")}, {uitbetalen::Organisatie, kOrg},
                          {uitbetalen::Prijzengeld, bedrag(c).replace(u'.', u',')}})
                        ledger.setTextMatrix(r, kolom, waarde);
                    eerderGeboekt += c;
                    qortest::fixture(uitbetalen::bewaren(ledger), QStringLiteral("grootboek"));
                }
                // Prize money of an earlier race set off on the sheet.
                const int u = kans(50) ? 25 * tussen(1, 8) : 0;
                verrekend.insert(lid, u);
                const int inleg = tussen(1, 6);
                blad(lid, club, [&](Grid &fp, int s) {
                    fp.setTextMatrix(s, poulestaat::Inleg, QString::number(inleg));
                    for (int k = 2; k <= poules; ++k)
                        fp.setTextMatrix(s, poulestaat::kolom(k), QString::number(tussen(0, inleg)));
                    fp.setTextMatrix(s, poulestaat::ExtraDuif, ps.extraduif > 0 ? QString::number(inleg) : "0");
                    fp.setTextMatrix(s, poulestaat::ExtraLid, QString::number(ps.extralid > 0 ? tussen(0, 1) : 0));
                    fp.setTextMatrix(s, poulestaat::Uitslag, QString::number(ps.uitslagkosten > 0 ? tussen(0, 1) : 0));
                    fp.setTextMatrix(s, poulestaat::Poulebrief, QString::number(ps.briefkosten > 0 ? tussen(0, 1) : 0));
                    fp.setTextMatrix(s, poulestaat::Klokken, QString::number(ps.klokkosten > 0 ? tussen(0, 1) : 0));
                    // The window holds the paid-out amount in euros, as typed.
                    fp.setTextMatrix(s, poulestaat::Uitbetaald, geld::uitbetaaldGetoond(QString::number(u)));
                });
                // The pigeons entered and one more that is not.
                for (int get = 1; get <= inleg + 1; ++get)
                    duif(lid, get, ++ring, kans(75) ? 14.0 + tussen(0, 8000) / 1000.0 : 0.0);
            }
        }

        // A gold-ring series over some rings, with its prizes.
        const int van = tussen(1000001, ring);
        Grid reeksen, prijzen;
        reeksen.setCols(5);
        reeksen.setRows(2);
        reeksen.setTextMatrix(1, 0, QStringLiteral("2024"));
        reeksen.setTextMatrix(1, 1, QString::number(van));
        reeksen.setTextMatrix(1, 2, QString::number(std::min(van + tussen(2, 8), ring)));
        prijzen.setCols(3);
        prijzen.setRows(2);
        prijzen.setTextMatrix(1, 0, QString::number(tussen(1, 3)));
        prijzen.setTextMatrix(1, 1, QStringLiteral("2,50"));
        qortest::fixture(reeksen.saveGrid(paths::join(g.programmapad, QStringLiteral("\\QXringen.grd")), GridSave::DataOnly),
                         QStringLiteral("QXringen"));
        qortest::fixture(prijzen.saveGrid(paths::join(g.programmapad, QStringLiteral("\\QXprijzen.grd")), GridSave::DataOnly),
                         QStringLiteral("QXprijzen"));
    }

    // A stake lowered after the member paid: his sheet shown again, one
    // pigeon fewer on the entry (he keeps one: a sheet without pigeons is no
    // longer his sheet) or on a pool; what he paid stays.
    void inlegVerlagen()
    {
        gewijzigd = leden.at(tussen(0, int(leden.size()) - 1));
        laden(gewijzigd);
        Grid &fp = voorinput().flexpoul;
        const int s = 1;
        int kolom = poulestaat::Inleg;
        for (int k = AantalPoules - 1; k >= 2; --k)
            if (fp.textMatrix(s, poulestaat::kolom(k)).toInt() > 0 && kans(50))
                kolom = poulestaat::kolom(k);
        const int ondergrens = kolom == poulestaat::Inleg ? 1 : 0;
        fp.setTextMatrix(s, kolom, QString::number(std::max(ondergrens, fp.textMatrix(s, kolom).toInt() - 1)));
        // Saved as "Volgende deelnemer" saves it: his statement follows and
        // asks the rest against what he paid, which stays as it was.
        Bladopslag opslag;
        opslag.staatNaSchrijven = true;
        qortest::fixture(poulebriefbijwerken(gewijzigd, nullptr, true, &opslag), QStringLiteral("poulebriefbijwerken"));
        gewijzigdEerderBetaald = opslag.reedsBetaald;
        // His statement as "Volgende deelnemer" prints it.
        Grid ledger;
        qortest::fixture(uitbetalen::laden(ledger), QStringLiteral("grootboek"));
        voorinput().reedsBetaald = opslag.reedsBetaald;
        const inkorfstaat::Gegevens staat = inkorfstaat::verzamelen(voorinput(), ledger);
        voorinput().reedsBetaald = 0;
        Staatgeld gedrukt;
        for (const inkorfstaat::Pagina &p : inkorfstaat::opmaken(staat, inkorfstaat::Maten{1000, 200, 16000}))
            for (const inkorfstaat::Regel &r : p)
                staatregel(gedrukt, r.tekst);
        gewijzigdNogTeBetalen = gedrukt.rest;
        seizoenBoeken(gewijzigd, staat);
    }

    // A sheet shown again at the station and left as it was: nothing of it
    // changes. Returns what changed (empty when nothing did).
    QString bladHeropenen()
    {
        do
            heropend = leden.at(tussen(0, int(leden.size()) - 1));
        while (heropend == verwijderd && leden.size() > 1);
        const QStringList voor = bladInhoud(heropend);
        laden(heropend);
        Bladopslag opslag;
        opslag.staatNaSchrijven = true;
        qortest::fixture(poulebriefbijwerken(heropend, nullptr, true, &opslag), QStringLiteral("poulebriefbijwerken"));
        const QStringList na = bladInhoud(heropend);
        if (voor != na)
            return QStringLiteral("voor: ") + voor.join(u'|') + QStringLiteral("\nna:   ") + na.join(u'|');
        // Written is printed anew: the statement he signed would be replaced.
        return opslag.geschreven ? QStringLiteral("ongewijzigd, maar geschreven (en de inkorfstaat opnieuw gemaakt)")
                                 : QString();
    }

    // The release time corrected after the arrivals, as the race set-up's
    // OK does it: the race marked with the time of the speeds, the new time
    // stored. Returns the new release time.
    QDateTime lostijdCorrigeren()
    {
        Grid &lossing = racedata().lossing;
        lossing.setRows(lossingrij::Rijen);
        lossing.setCols(2);
        lossing.setTextMatrix(lossingrij::Overnachtingen, 1, QStringLiteral("0"));
        lossing.setTextMatrix(lossingrij::GpsNoord, 1, QStringLiteral("+495000.00"));
        lossing.setTextMatrix(lossingrij::GpsOost, 1, QStringLiteral("+043000.00"));
        const QDateTime oud = globals().losdatum;
        const QDateTime nieuw = oud.addSecs(60 * tussen(1, 45));
        qortest::fixture(lostijdGewijzigdMarkeren(oud), QStringLiteral("lostijd markeren"));
        lossing.setTextMatrix(lossingrij::Losdatum, 1, datumtekst(nieuw));
        globals().losdatum = nieuw;
        return nieuw;
    }

    // Every clocked pigeon's speed from the release time `los`: its distance
    // over the seconds to its arrival (no clock corrections in this race).
    QStringList snelhedenVolgen(const QDateTime &los)
    {
        QStringList fout;
        RecordStore &d = shared().duif;
        for (d.moveFirst(); !d.eof(); d.moveNext()) {
            const double v = d.number(QStringLiteral("Snelheid"));
            if (values::Val(d.text(QStringLiteral("Const-tijd"))) == 0)
                continue;
            const double verwacht = d.number(QStringLiteral("Afstand"))
                                    / double(los.secsTo(d.field(QStringLiteral("Zuiv-tijd")).toDateTime()));
            if (std::abs(v - verwacht) > 1e-6)
                fout << QStringLiteral("duif %1: snelheid %2, vanaf %3 is dat %4")
                            .arg(duifRingkey(d))
                            .arg(v)
                            .arg(los.toString(QStringLiteral("hh:mm")))
                            .arg(verwacht);
        }
        return fout;
    }

    void lidVerwijderen()
    {
        do
            verwijderd = leden.at(tussen(0, int(leden.size()) - 1));
        while (verwijderd == gewijzigd && leden.size() > 1);
        RecordStore &l = shared().lid;
        l.setIndex(QStringLiteral("NPO-lidnr"));
        QCOMPARE(l.seek(verwijderd), 0);
        QVERIFY(l.deleteRecord());
    }

    // A claim: one pigeon's arrival is corrected (a clocked pigeon slower or
    // faster, or an unclocked one clocked).
    QString reclamatie()
    {
        RecordStore &d = shared().duif;
        d.setIndex(QStringLiteral("Pkey"));
        const int n = int(d.recordCount());
        d.moveFirst();
        for (int i = tussen(0, n - 1); i > 0; --i)
            d.moveNext();
        const double oud = d.number(QStringLiteral("Snelheid"));
        const double nieuw = oud > 0 && kans(50) ? oud - tussen(1, 3000) / 1000.0 : 14.0 + tussen(0, 8000) / 1000.0;
        d.setField(QStringLiteral("Snelheid"), nieuw);
        qortest::fixture(d.update(), d.lastError());
        return duifRingkey(d) + QStringLiteral(" ") + QString::number(oud) + QStringLiteral(" -> ") + QString::number(nieuw);
    }

private:
    std::mt19937 m_rng;

    // The basketing window with the member's own club as its station.
    static void inkorven(const QString &station, const QString &lid)
    {
        qortest::inkorven(station, lid);
        Grid &ver = voorinput().ver;
        ver.setCurrent(stationsrij(ver, station), 0);
    }

public:
    // Every member with a set-off shown again at basketing: what his
    // statement then calls paid before and what it names as set off.
    void statenHerdrukken()
    {
        for (auto it = verrekend.cbegin(); it != verrekend.cend(); ++it) {
            if (it.value() == 0 || it.key() == verwijderd)
                continue;
            laden(it.key());
            Bladopslag opslag;
            opslag.staatNaSchrijven = true;
            qortest::fixture(poulebriefbijwerken(it.key(), nullptr, true, &opslag), QStringLiteral("poulebriefbijwerken"));
            Grid ledger;
            qortest::fixture(uitbetalen::laden(ledger), QStringLiteral("grootboek"));
            voorinput().reedsBetaald = opslag.reedsBetaald;
            const inkorfstaat::Gegevens g = inkorfstaat::verzamelen(voorinput(), ledger);
            voorinput().reedsBetaald = 0;
            Staatgeld s;
            for (const inkorfstaat::Pagina &p : inkorfstaat::opmaken(g, inkorfstaat::Maten{1000, 200, 16000}))
                for (const inkorfstaat::Regel &r : p)
                    staatregel(s, r.tekst);
            herdrukt.insert(it.key(), s);
        }
    }

private:
    void laden(const QString &lid)
    {
        inkorven(lid.left(4), lid);
        int zondag = 0;
        poulestatenLaden(voorinput(), shared().vspoule, lid, zondag);
    }

    template<typename Vullen>
    void blad(const QString &lid, const QString &station, Vullen vullen)
    {
        inkorven(station, lid);
        const int s = qortest::sheetRij(rij);
        vullen(voorinput().flexpoul, s);
        qortest::fixture(poulebriefbijwerken(lid), QStringLiteral("poulebriefbijwerken"));
        // His statement, as "Volgende deelnemer" makes it: it pays out his
        // open ledger rows.
        Grid ledger;
        qortest::fixture(uitbetalen::laden(ledger), QStringLiteral("grootboek"));
        seizoenBoeken(lid, inkorfstaat::verzamelen(voorinput(), ledger));
        qortest::fixture(uitbetalen::bewaren(ledger), QStringLiteral("grootboek"));
    }

    // The statement's booking in the season ledger, as printing it makes.
    void seizoenBoeken(const QString &lid, const inkorfstaat::Gegevens &staat)
    {
        qortest::fixture(jaartotaal::boekenInBestand(staat.boeking()), QStringLiteral("jaartotaal"));
        nuUitbetaald.insert(lid, staat.nuUitbetaald);
    }

    void duif(const QString &lid, int get, int ring, double snelheid)
    {
        RecordStore &d = shared().duif;
        d.addNew();
        d.setField(QStringLiteral("Ver"), lid.left(4));
        d.setField(QStringLiteral("Lid"), lid);
        d.setField(QStringLiteral("Get(1)"), get);
        d.setField(QStringLiteral("Jaar"), QStringLiteral("24"));
        d.setField(QStringLiteral("Alu-ring"), QString::number(ring));
        d.setField(QStringLiteral("Ringkey"), ringkey(24, ring));
        d.setField(QStringLiteral("Snelheid"), snelheid);
        d.setField(QStringLiteral("Afstand"), 250000.0);
        d.setField(QStringLiteral("Const-tijd"), snelheid > 0 ? QStringLiteral("120000") : QStringLiteral("000000"));
        d.setField(QStringLiteral("Zuiv-tijd"), QDateTime(QDate(2024, 5, 18), QTime(12, 0)));
        d.setField(QStringLiteral("Zone"), QStringLiteral("B"));
        qortest::fixture(d.update(), d.lastError());
    }

    static QStringList bladInhoud(const QString &lid)
    {
        RecordStore &vs = shared().vspoule;
        vs.setIndex(QStringLiteral("OrgLid"));
        if (vs.seek(kOrg.left(3) + lid) != 0)
            return {};
        QStringList velden;
        for (int i = 0; i <= vs.fieldCount(); ++i)
            velden << vs.field(i).toString();
        return velden;
    }
};

// The lists of one run, read back from their text files.
struct Lijsten {
    QMap<QString, Lidgeld> strookjes;
    QMap<QString, Staatgeld> kopieen;         // the run's copies of the basketing statements
    QList<Afrekening> afrekeningen;
    QMap<QString, qint64> deelnemersbedrag;   // "Totaalstaat per liefhebber": the amount of each participant
    qint64 deelnemers = 0, ontvangen = 0, duiven = -1;
    qint64 centrumDeelnemers = -1, centrumDuiven = -1;
    qint64 uitslagDuiven = -1, uitslagDeelnemers = -1;
    struct Verdeling {
        qint64 inleg = 0, c = 0, a = 0, b = 0, kolom = 0, verschilCB = 0, verrekend = 0, teruggave = 0;
        qint64 tekortOver = 0;   // TEKORT less OVER, as printed
        qint64 af = 0;           // the set-off taken off again in the last column
        qint64 keten = 0;        // the last column's figures above C - B, added
        bool verschil = false;
    };
    QMap<QString, Verdeling> verdeling;
    qint64 saldo = 0, kontrole = 0, rekenkosten = 0, eindDuiven = -1, eindOntvangen = 0;
    qint64 eindContant = -1, eindVerrekend = 0, eindRest = 0;
    QStringList nagerekend;  // printed totals that their own figures contradict
    qint64 claimMinus = 0, claimPlus = 0;
    bool claims = false;
    QString afrekeningpad;
};

QString bestand(const QStringList &gemaakt, const QString &achtervoegsel)
{
    for (const QString &p : gemaakt)
        if (p.endsWith(achtervoegsel))
            return p;
    return {};
}

QStringList laatste(const QString &regel, int n)
{
    const QStringList t = regel.split(u' ', Qt::SkipEmptyParts);
    return t.mid(t.size() - n);
}

Lijsten lezen(const QStringList &gemaakt, bool perCentrum)
{
    Lijsten l;
    static const QRegularExpression lidregel(QStringLiteral("^\\d{8} "));

    // The payment notes.
    QString lid, koptekst;
    bool geld = false;
    for (const QString &r : regels(bestand(gemaakt, QStringLiteral("-afrekenstrookjes-lid.txt")))) {
        if (r.startsWith(QStringLiteral("AFREKENIG VOOR: ")))
            lid = r.mid(16, 8);
        else if (r.startsWith(kVerrekend) && l.strookjes.contains(lid))
            l.strookjes[lid].u = centen(laatste(r, 1).at(0));
        else if (r.startsWith(QStringLiteral("TE ONTVANGEN/TE BETALEN NA VERREKENING:")) && l.strookjes.contains(lid))
            l.strookjes[lid].uit = centen(laatste(r, 1).at(0));
        else if (r.startsWith(QStringLiteral("#PRYZEN")))
            geld = true, koptekst = r;
        else if (geld) {
            // Each value ends under the end of its heading's name; the last
            // under "TE-ONTVANGEN" or "TE-BETALEN", by its sign.
            static const QRegularExpression waarde(QStringLiteral("\\S+"));
            QStringList namen{QStringLiteral("#PRYZEN"), QStringLiteral("BETAALD"), QStringLiteral("BEDRAG"),
                              QStringLiteral("KOSTEN"), QStringLiteral("VERSCHIL"), QStringLiteral("UITGEKEERD"),
                              r.endsWith(u'-') ? QStringLiteral("TE-BETALEN") : QStringLiteral("TE-ONTVANGEN")};
            for (auto it = waarde.globalMatch(r); it.hasNext() && !namen.isEmpty();) {
                const QString naam = namen.takeFirst();
                if (it.next().capturedEnd() != koptekst.indexOf(naam) + naam.size())
                    l.nagerekend << QStringLiteral("strookje %1: de waarde onder %2 staat er niet onder").arg(lid, naam);
            }
            const QStringList t = r.split(u' ', Qt::SkipEmptyParts);
            Lidgeld g;
            g.a = centen(t.at(1));
            g.b = centen(t.at(2)) + centen(t.at(3));
            g.verschil = centen(t.at(4));
            g.c = centen(t.at(5));
            g.saldo = g.uit = centen(t.at(6));
            l.strookjes.insert(lid, g);
            geld = false;
        }
    }

    // The club settlements.
    l.afrekeningpad = bestand(gemaakt, perCentrum ? QStringLiteral("-afrekening-centrum.txt")
                                                  : QStringLiteral("-afrekening-vereniging.txt"));
    Lidgeld *vorige = nullptr;   // the line a set-off line belongs to
    for (const QString &r : regels(l.afrekeningpad)) {
        if (r.trimmed().startsWith(kVerrekend) && vorige) {
            vorige->u = centen(r.mid(55, 13));
            vorige->uit = centen(r.right(13));
            continue;
        }
        vorige = nullptr;
        if (const int i = r.indexOf(QStringLiteral("NR. AFREKENING: ")); i >= 0) {
            l.afrekeningen.append(Afrekening{});
            l.afrekeningen.last().club = r.mid(r.indexOf(u'*', i) + 1, 4);
        } else if (l.afrekeningen.isEmpty()) {
            continue;
        } else if (lidregel.match(r).hasMatch()) {
            const QStringList t = laatste(r, 7);
            const qint64 saldo = centen(t.at(6));
            vorige = &*l.afrekeningen.last().leden.insert(
                r.left(8), {centen(t.at(2)), centen(t.at(3)), centen(t.at(4)), centen(t.at(5)), saldo, 0, saldo});
        } else if (r.startsWith(QStringLiteral("TOTAAL VERENIGING/INKORFCENTRUM"))) {
            const QStringList t = laatste(r, 7);
            l.afrekeningen.last().duiven = values::ValInt(t.at(0));
            const qint64 saldo = centen(t.at(6));
            l.afrekeningen.last().totaal = {centen(t.at(2)), centen(t.at(3)), centen(t.at(4)), centen(t.at(5)), saldo, 0, saldo};
            vorige = &l.afrekeningen.last().totaal;
        } else if (r.startsWith(QStringLiteral("UIT TE KEREN PRIJZENGELD"))) {
            const qint64 uit = centen(r.right(12));
            if (uit != l.afrekeningen.last().totaal.uit)
                l.nagerekend << QStringLiteral("afrekening %1: uit te keren prijzengeld %2 tegen de totaalregels %3")
                                    .arg(l.afrekeningen.last().club, bedrag(uit), bedrag(l.afrekeningen.last().totaal.uit));
        } else if (const int e = r.indexOf(QStringLiteral("TE BETALEN EUR:")); e >= 0) {
            // Either label prints the balance turned round with its sign
            // behind it ("4.25-" when the club pays 4.25).
            const qint64 v = centen(r.mid(e + 15).split(u' ', Qt::SkipEmptyParts).value(0));
            l.afrekeningen.last().balans = -v;
        }
    }

    // The total statement per participant.
    for (const QString &r : regels(bestand(gemaakt, QStringLiteral("-recap-per-deelnemer.txt")))) {
        if (const int i = r.indexOf(QStringLiteral(", aantal duiven: ")); i >= 0 && l.duiven < 0)
            l.duiven = values::ValInt(r.mid(i + 17));
        if (lidregel.match(r).hasMatch()) {
            ++l.deelnemers;
            l.deelnemersbedrag.insert(r.left(8), centen(r.mid(30, 10)));
        }
        if (r.startsWith(QStringLiteral("DOOR ORGANISATIE TE ONTVANGEN ")))
            l.ontvangen = centen(laatste(r, 1).at(0));
        else if (r.startsWith(QStringLiteral("DOOR ORGANISATIE TE BETALEN ")))
            l.ontvangen = centen(laatste(r, 1).at(0));   // printed with its minus
    }

    // The total statement per centre.
    for (const QString &r : regels(bestand(gemaakt, QStringLiteral("-totaalstaten-per-centrum.txt")))) {
        if (const int i = r.indexOf(QStringLiteral(", aantal duiven: ")); i >= 0 && l.centrumDuiven < 0)
            l.centrumDuiven = values::ValInt(r.mid(i + 17));
        if (r.startsWith(QStringLiteral("TOTAAL   ")))
            l.centrumDeelnemers = values::ValInt(laatste(r, 2).at(0));
    }

    // The result list's heading.
    static const QRegularExpression kop(QStringLiteral("duiven: (\\d+), deelnemers: (\\d+)"));
    for (const QString &r : regels(bestand(gemaakt, QStringLiteral("-uitslag.txt"))))
        if (const auto m = kop.match(r); m.hasMatch()) {
            l.uitslagDuiven = m.captured(1).toLongLong();
            l.uitslagDeelnemers = m.captured(2).toLongLong();
            break;
        }

    // The distribution statement, by its columns: A under REEDS-BETAALD
    // with B and the set-off under it, and the figures of the last column
    // below UITKERING-BETAALD added down to C - B; each with its printed sign.
    QString club;
    for (const QString &r : regels(bestand(gemaakt, QStringLiteral("-verdeelstaat.txt")))) {
        const QString label = r.left(119).trimmed();
        if (QRegularExpression(QStringLiteral("^\\d{4} ")).match(r).hasMatch() && r.size() >= 133) {
            club = r.left(4);
            Lijsten::Verdeling &v = l.verdeling[club];
            v.inleg = centen(r.mid(56, 10));
            v.c = centen(r.mid(66, 11));
            v.tekortOver = centen(r.mid(87, 10)) - centen(r.mid(77, 10));
            v.a = centen(r.mid(119, 14));
            v.kolom = v.keten = centen(r.mid(133));
        } else if (club.isEmpty() || !r.startsWith(QString(7, u' ')) || label.isEmpty()) {
            club.clear();
        } else if (label.startsWith(QStringLiteral("TE BETALEN LEDEN (B):"))) {
            l.verdeling[club].b = centen(r.mid(119, 14));
            l.verdeling[club].verschil = true;
        } else if (label.startsWith(kVerrekend)) {
            l.verdeling[club].verrekend = centen(r.mid(119, 14));
        } else if (label.startsWith(QStringLiteral("UITKERING - TE BETALEN (C - B):"))) {
            l.verdeling[club].verschilCB = centen(r.mid(133));
        } else {
            Lijsten::Verdeling &v = l.verdeling[club];
            const qint64 x = centen(r.mid(133));
            v.keten += x;
            if (label.startsWith(QStringLiteral("AF: UITBETAALD VORIGE WEDVLUCHT")))
                v.af = x;
            else
                v.teruggave = x;
        }
    }

    // The final settlement.
    for (const QString &r : regels(bestand(gemaakt, QStringLiteral("-eindafrekening.txt")))) {
        const auto waarde = [&r] { return centen(laatste(r, 1).at(0)); };
        if (r.startsWith(QStringLiteral("SALDO ")))
            l.saldo = waarde();
        else if (r.startsWith(QStringLiteral("KONTROLE SALDO")))
            l.kontrole = waarde();
        else if (r.startsWith(QStringLiteral("REKENKOSTEN")))
            l.rekenkosten = -waarde();
        else if (r.startsWith(QStringLiteral("TOTAAL ONTVANGEN")))
            l.eindOntvangen = waarde();
        else if (r.startsWith(QStringLiteral("CONTANT ONTVANGEN")))
            l.eindContant = waarde();
        else if (r.startsWith(kVerrekend))
            l.eindVerrekend = waarde();
        else if (r.startsWith(QStringLiteral("NOG TE ONTVANGEN VAN LEDEN")))
            l.eindRest = waarde();
        else if (r.startsWith(QStringLiteral("AANTAL DUIVEN IN CONCOURS")))
            l.eindDuiven = values::ValInt(laatste(r, 1).at(0));
    }

    // The statement of changes after claims.
    const QString claims = bestand(gemaakt, QStringLiteral("-reclamaties.txt"));
    l.claims = !claims.isEmpty();
    for (const QString &r : regels(claims))
        if (r.startsWith(QStringLiteral("SOM VAN DE WIJZIGINGEN EUR."))) {
            const QStringList t = laatste(r, 2);
            l.claimMinus = centen(t.at(0));
            l.claimPlus = centen(t.at(1));
        }
    return l;
}

qint64 prijzengeld(const QString &wedvluchtnaam)
{
    qint64 som = 0;
    for (const PrRecord &r : prijzenbestandLezen(prijzenbestand(wedvluchtnaam, kOrg)).records)
        som += values::CLng(r.Bedrag * 100.0);
    return som;
}

// The run's copies of the basketing statements, printed as the results
// window prints them, read back per member. Returns what went wrong.
QString kopieenLezen(const qortest::ProgramFolder &folder, Lijsten &l)
{
    printer().forgetOutput();
    titelZetten(QStringLiteral("A24-BOURGES"), QStringLiteral("-Inkorfstaat.pdf"));
    const QString pdf = folder.file(QStringLiteral("output/") + pdfBestandsnaam(lijsttitel()));
    Lijstcontext ctx;
    ctx.printen = true;
    ctx.organisatierij = 1;
    kopieInkorfstaten(ctx);
    const QString tekst = qortest::pdfTekst(pdf);
    if (tekst.isEmpty())
        return QStringLiteral("geen kopieen van de inkorfstaten in ") + pdf;
    static const QRegularExpression deelnemer(QStringLiteral("DEELNEMER\\s*: (\\d{8}),"));
    QString lid;
    for (const QString &r : tekst.split(u'\n')) {
        if (const auto m = deelnemer.match(r); m.hasMatch()) {
            lid = m.captured(1);
            l.kopieen[lid];
        } else if (!lid.isEmpty()) {
            staatregel(l.kopieen[lid], r);
        }
    }
    return {};
}

} // namespace

class TestGuiGeldlijsten : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    QStringList m_meldingen;

    Uitslaguitkomst run(bool reclamaties, bool perCentrum)
    {
        Uitslagkeuzes k;
        k.printen = false;
        k.afrekeningnummer = 1001;
        k.organisatierijen = {1};
        k.mededeling = QStringLiteral("Geen.");
        for (Lijstkeuze l : {Lijstkeuze::Klassering, Lijstkeuze::Verzamelstaat, Lijstkeuze::TotaalstaatDeelnemer,
                             Lijstkeuze::Verdeelstaat, Lijstkeuze::Strookjes, Lijstkeuze::Eindafrekening,
                             perCentrum ? Lijstkeuze::AfrekeningCentrum : Lijstkeuze::AfrekeningVereniging})
            k.kies(l, true);
        k.kies(Lijstkeuze::Reclamaties, reclamaties);
        Uitslagvragen v;
        v.melding = [this](const QString &t, Uitslagvragen::Soort, const QString &) { m_meldingen << t; };
        v.fout = [this](int, const QString &t, const QString &) { m_meldingen << t; };
        v.opslagfout = [this](const QString &wat, const QString &waarom) { m_meldingen << wat + waarom; };
        v.invoer = [](const QString &, const QString &, QString &) { return false; };
        v.uitslaglijst = [](Uitslagrun &r, uitslag::Resultaat &u) { return uitslaglijst(nullptr, r, u); };
        Uitslagrun r(k, v);
        return r.run();
    }

    // What disagrees in one race (empty when everything agrees).
    QStringList race(quint32 zaad)
    {
        QStringList fout;
        qortest::resetProgramState();
        qortest::ProgramFolder folder;
        qortest::freshProgram(folder);
        qortest::inkorfwedvlucht(false);
        const auto opruimen = qScopeGuard([] {
            werkbestanden::closetempfile();
            setDialogService(nullptr);
            resetShared();
        });
        m_dialogs = std::make_shared<ScriptedDialogs>();
        m_dialogs->onUnexpected = [](const QString &) {};
        setDialogService(m_dialogs);
        printer().forgetOutput();
        registreerResultaatlijsten();
        registreerTotaallijsten();
        registreerAfrekeningen();

        Race race(zaad);
        race.bouwen();
        race.inlegVerlagen();
        race.lidVerwijderen();
        if (const QString w = race.bladHeropenen(); !w.isEmpty())
            fout << QStringLiteral("de poulestaat van %1 veranderde door hem te tonen:\n%2").arg(race.heropend, w);
        race.statenHerdrukken();
        const bool perCentrum = race.kans(50);

        // The release time corrected: no list while the speeds are those of
        // the old time; the recalculation makes them follow it.
        const QDateTime los = race.lostijdCorrigeren();
        m_meldingen.clear();
        if (const Uitslaguitkomst u = run(false, perCentrum); !u.gemaakt.isEmpty() || u.berekend)
            fout << QStringLiteral("lijsten gemaakt met de lostijd %1 over snelheden van de oude: %2")
                        .arg(los.toString(QStringLiteral("hh:mm")), u.gemaakt.join(u'|'));
        else if (!m_meldingen.join(u'|').contains(QStringLiteral("Herberekenen")))
            fout << QStringLiteral("geweigerde uitslag zonder uitleg: ") + m_meldingen.join(u'|');
        const Herberekening h = herberekenen({}, Herberekenwijze::AllesOfNiets);
        if (!h.opgeslagen || lostijdZonderSnelheden())
            return fout << QStringLiteral("herberekenen na de nieuwe lostijd: ") + h.fout + h.nietberekend.join(u'|');
        fout << race.snelhedenVolgen(los);

        m_meldingen.clear();
        const Uitslaguitkomst eerste = run(false, perCentrum);
        if (!eerste.berekend)
            return fout << QStringLiteral("de eerste uitslag is niet berekend: ") + m_meldingen.join(u'|');
        const QString naam = QStringLiteral("A24-BOURGES");
        const qint64 voor = prijzengeld(naam);
        const QString claim = race.reclamatie();
        const Uitslaguitkomst uit = run(true, perCentrum);
        Lijsten l = lezen(uit.gemaakt, perCentrum);
        if (const QString w = kopieenLezen(folder, l); !w.isEmpty())
            fout << w;
        const auto ongelijk = [&fout](const QString &wat, qint64 links, qint64 rechts) {
            if (links != rechts)
                fout << QStringLiteral("%1: %2 tegen %3").arg(wat, bedrag(links), bedrag(rechts));
        };
        const auto ongelijkAantal = [&fout](const QString &wat, qint64 links, qint64 rechts) {
            if (links != rechts)
                fout << QStringLiteral("%1: %2 tegen %3").arg(wat).arg(links).arg(rechts);
        };

        // Every payment note against its line in the club settlement.
        QMap<QString, Lidgeld> afgerekend;
        qint64 balans = 0, totaalB = 0, totaalA = 0, totaalU = 0;
        fout << l.nagerekend;
        for (auto it = l.strookjes.cbegin(); it != l.strookjes.cend(); ++it)
            fout << nagerekend(QStringLiteral("strookje %1").arg(it.key()), it.value());
        for (const Afrekening &a : l.afrekeningen) {
            Lidgeld som;
            for (auto it = a.leden.cbegin(); it != a.leden.cend(); ++it) {
                afgerekend.insert(it.key(), it.value());
                fout << nagerekend(QStringLiteral("afrekening %1 lid %2").arg(a.club, it.key()), it.value());
                som.a += it->a;
                som.b += it->b;
                som.verschil += it->verschil;
                som.c += it->c;
                som.saldo += it->saldo;
                som.u += it->u;
                som.uit += it->uit;
            }
            fout << nagerekend(QStringLiteral("afrekening %1 totaal").arg(a.club), a.totaal);
            totaalA += som.a;
            totaalU += som.u;
            if (!(som == a.totaal))
                fout << QStringLiteral("afrekening %1: de ledenregels (%2) tegen de totaalregel (%3)")
                            .arg(a.club, tekst(som), tekst(a.totaal));
            ongelijk(QStringLiteral("afrekening %1: te betalen door de vereniging tegen B - C").arg(a.club), a.balans,
                     som.b - som.c);
            balans += a.balans;
            totaalB += som.b;
        }
        for (const QString &lid : race.leden) {
            const bool strook = l.strookjes.contains(lid), regel = afgerekend.contains(lid);
            if (!strook || !regel) {
                fout << QStringLiteral("lid %1: %2").arg(lid, strook ? QStringLiteral("geen regel op de afrekening")
                                                                     : QStringLiteral("geen betaalstrookje"));
                continue;
            }
            if (!(l.strookjes.value(lid) == afgerekend.value(lid)))
                fout << QStringLiteral("lid %1: strookje %2, afrekening %3")
                            .arg(lid, tekst(l.strookjes.value(lid)), tekst(afgerekend.value(lid)));
            // The participant's amount is what his sheet asked at
            // basketing: his dues less the earlier prize set off on it.
            ongelijk(QStringLiteral("lid %1: bedrag op de totaalstaat tegen te betalen op het strookje min het "
                                    "verrekende prijzengeld")
                         .arg(lid),
                     l.deelnemersbedrag.value(lid, -1), l.strookjes.value(lid).b - race.verrekend.value(lid));
        }
        if (l.strookjes.contains(race.gewijzigd)) {
            const Lidgeld &g = l.strookjes[race.gewijzigd];
            // What he paid is what he handed over before the change; his
            // note asks the rest his statement asked (or hands it back).
            ongelijk(QStringLiteral("lid %1: betaald (A) op het strookje tegen wat voor de wijziging betaald was")
                         .arg(race.gewijzigd),
                     g.a, race.gewijzigdEerderBetaald);
            ongelijk(QStringLiteral("lid %1: nog te betalen op de inkorfstaat tegen B - A - verrekend op het strookje")
                         .arg(race.gewijzigd),
                     race.gewijzigdNogTeBetalen, g.b - g.a - g.u);
        }

        // What is called paid, and the set-off named beside it: the same on
        // the member's statement, the run's copy of it, his payment note and
        // his club's settlement.
        for (const QString &lid : race.leden) {
            if (lid == race.verwijderd || !l.strookjes.contains(lid))
                continue;
            const Lidgeld &g = l.strookjes[lid];
            const Staatgeld strook{g.a, g.u, g.b - g.a - g.u};
            ongelijk(QStringLiteral("lid %1: verrekend op het strookje tegen zijn poulestaat").arg(lid), g.u,
                     race.verrekend.value(lid));
            if (!(l.kopieen.value(lid) == strook))
                fout << QStringLiteral("lid %1: kopie inkorfstaat %2, strookje %3")
                            .arg(lid, tekst(l.kopieen.value(lid)), tekst(strook));
            if (race.herdrukt.contains(lid) && !(race.herdrukt.value(lid) == strook))
                fout << QStringLiteral("lid %1: inkorfstaat %2, strookje %3")
                            .arg(lid, tekst(race.herdrukt.value(lid)), tekst(strook));
        }

        // The season ledger: each member's row of this race owes what his
        // sheet was due less the set-off and the prize money paid out to him
        // at the table; nothing is booked as paid, so its saldo is that.
        Grid seizoen;
        if (!jaartotaal::laden(seizoen))
            fout << QStringLiteral("het jaartotaal kon niet worden geladen");
        for (const QString &lid : race.leden) {
            if (lid == race.verwijderd || !l.strookjes.contains(lid))
                continue;
            const int r = seizoen.findRow(globals().wedvluchtcode + QLatin1Char('-') + lid, jaartotaal::Sleutel,
                                          jaartotaal::KopRijen);
            if (r < 0) {
                fout << QStringLiteral("lid %1: geen regel in het jaartotaal").arg(lid);
                continue;
            }
            const Lidgeld &g = l.strookjes[lid];
            const qint64 nu = race.nuUitbetaald.value(lid);
            const qint64 betaald = centen(seizoen.textMatrix(r, jaartotaal::LidBetaald));
            const qint64 balans = centen(seizoen.textMatrix(r, jaartotaal::DoorLid))
                + centen(seizoen.textMatrix(r, jaartotaal::AanLid));
            // "Lid betaald" is typed by the treasurer, never booked.
            ongelijk(QStringLiteral("lid %1: jaartotaal lid betaald geboekt").arg(lid), betaald, 0);
            ongelijk(QStringLiteral("lid %1: jaartotaal te betalen tegen B - verrekend - nu uitbetaald").arg(lid), balans,
                     g.b - g.u - nu);
            ongelijk(QStringLiteral("lid %1: jaartotaal saldo").arg(lid), centen(seizoen.textMatrix(r, jaartotaal::Saldo)),
                     balans - betaald);
        }

        // The participant totals against the centre totals and the result.
        const qint64 deelnemers = race.leden.size();
        ongelijkAantal(QStringLiteral("deelnemers op de totaalstaat per liefhebber"), l.deelnemers, deelnemers);
        ongelijkAantal(QStringLiteral("deelnemers op de verzamelstaat"), l.centrumDeelnemers, deelnemers);
        ongelijkAantal(QStringLiteral("deelnemers op de uitslag"), l.uitslagDeelnemers, deelnemers);
        qint64 duiven = 0;
        for (const Afrekening &a : l.afrekeningen)
            duiven += a.duiven;
        ongelijkAantal(QStringLiteral("duiven: totaalstaat per liefhebber tegen afrekeningen"), l.duiven, duiven);
        ongelijkAantal(QStringLiteral("duiven: verzamelstaat tegen afrekeningen"), l.centrumDuiven, duiven);
        ongelijkAantal(QStringLiteral("duiven: uitslag tegen afrekeningen"), l.uitslagDuiven, duiven);
        ongelijkAantal(QStringLiteral("duiven: eindafrekening tegen afrekeningen"), l.eindDuiven, duiven);
        qint64 bedragen = 0;
        for (qint64 b : l.deelnemersbedrag)
            bedragen += b;
        ongelijk(QStringLiteral("totaalstaat: som van de bedragen tegen te ontvangen"), bedragen, l.ontvangen);
        qint64 alVerrekend = 0;
        for (qint64 u : std::as_const(race.verrekend))
            alVerrekend += u;
        ongelijk(QStringLiteral("totaalstaat: te ontvangen tegen de som van B op de afrekeningen min het verrekende "
                                "prijzengeld"),
                 l.ontvangen, totaalB - alVerrekend);

        // The cost overview of the basketing.
        kostenoverzicht::Invoer ko;
        const RaceData &rd = racedata();
        ko.organisaties.append({kOrg, 1, rd.pooltabel[1]});
        ko.bladen = kostenoverzicht::leesBladen(shared().vspoule);
        const kostenoverzicht::Uitkomst kosten = kostenoverzicht::opmaken(ko);
        ongelijk(QStringLiteral("kostenoverzicht tegen de totaalstaat"), kosten.totaal.value(0), l.ontvangen);

        // The distribution statement against the settlements of each club.
        for (const Afrekening &a : l.afrekeningen) {
            const Lijsten::Verdeling v = l.verdeling.value(a.club);
            ongelijk(QStringLiteral("verdeelstaat %1: uitkering tegen C").arg(a.club), v.c, a.totaal.c);
            // Stakes above the prize money stand under TEKORT (the members
            // won less than they staked), prize money above them under OVER.
            ongelijk(QStringLiteral("verdeelstaat %1: tekort - over tegen de gedrukte inleg - uitkering").arg(a.club),
                     v.tekortOver, v.inleg - v.c);
            ongelijk(QStringLiteral("verdeelstaat %1: reeds betaald tegen A").arg(a.club), v.a, a.totaal.a);
            // What the club owes: the settlement's figure, named on the
            // statement when the members paid otherwise than they were due.
            ongelijk(QStringLiteral("verdeelstaat %1: uitkering-betaald tegen de gedrukte C - A").arg(a.club), v.kolom,
                     v.c - v.a);
            ongelijk(QStringLiteral("verdeelstaat %1: uitkering - te betalen tegen de afrekening").arg(a.club),
                     v.verschil ? v.verschilCB : v.kolom, -a.balans);
            ongelijk(QStringLiteral("verdeelstaat %1: verrekend tegen de afrekening").arg(a.club), v.verrekend,
                     a.totaal.u);
            if (v.verschil) {
                ongelijk(QStringLiteral("verdeelstaat %1: te betalen leden (B) tegen de afrekening").arg(a.club), v.b,
                         a.totaal.b);
                ongelijk(QStringLiteral("verdeelstaat %1: (C - B) tegen de gedrukte C en B").arg(a.club), v.verschilCB,
                         v.c - v.b);
                ongelijk(QStringLiteral("verdeelstaat %1: (C - B) tegen de optelling van de laatste kolom").arg(a.club),
                         v.verschilCB, v.keten);
                ongelijk(QStringLiteral("verdeelstaat %1: terug aan de leden (A + U - B)").arg(a.club), v.teruggave,
                         v.a + v.verrekend - v.b);
                ongelijk(QStringLiteral("verdeelstaat %1: af: het verrekende tegen de gedrukte U").arg(a.club), v.af,
                         -v.verrekend);
            } else {
                ongelijk(QStringLiteral("verdeelstaat %1: zonder verschilregels is A gelijk aan B").arg(a.club),
                         a.totaal.a + a.totaal.u, a.totaal.b);
            }
        }

        // The final settlement.
        ongelijk(QStringLiteral("eindafrekening: kontrole saldo tegen de afrekeningen"), l.kontrole, balans);
        ongelijk(QStringLiteral("eindafrekening: totaal ontvangen tegen de afrekeningen"), l.eindOntvangen, totaalB);
        // Received is what was due: cash, the set-off and what members still
        // owe (or get back), each named when they are not all cash.
        const qint64 contant = l.eindContant < 0 ? l.eindOntvangen : l.eindContant;
        ongelijk(QStringLiteral("eindafrekening: contant ontvangen tegen A van de afrekeningen"), contant, totaalA);
        ongelijk(QStringLiteral("eindafrekening: verrekend tegen de afrekeningen"), l.eindVerrekend, totaalU);
        ongelijk(QStringLiteral("eindafrekening: totaal ontvangen tegen de regels erboven"), l.eindOntvangen,
                 contant + l.eindVerrekend + l.eindRest);
        ongelijk(QStringLiteral("eindafrekening: saldo tegen kontrole saldo - rekenkosten"), l.saldo,
                 l.kontrole - l.rekenkosten);

        // The prize-money ledger that reads the settlements back.
        Grid ledger;
        if (!uitbetalen::laden(ledger))
            fout << QStringLiteral("het grootboek kon niet worden geladen");
        (void)afrekening::inlezen(ledger, l.afrekeningpad, shared().lid, naam, kOrg);
        qint64 inLedger = 0, teBoeken = 0;
        for (int r = 1; r < ledger.rows(); ++r)
            inLedger += uitbetalen::bedrag(ledger, r);
        for (auto it = afgerekend.cbegin(); it != afgerekend.cend(); ++it)
            if (it.key() != race.verwijderd)
                teBoeken += it->c;
        teBoeken += race.eerderGeboekt;
        ongelijk(QStringLiteral("grootboek tegen het prijzengeld van de afrekeningen"), inLedger, teBoeken);

        // The claim: the statement of changes adds up to what changed.
        if (!l.claims && voor != prijzengeld(naam))
            fout << QStringLiteral("reclamatie %1: geen overzicht, wel ander prijzengeld").arg(claim);
        ongelijk(QStringLiteral("reclamatie %1: plus - minus tegen het verschil in prijzengeld").arg(claim),
                 l.claimPlus - l.claimMinus, prijzengeld(naam) - voor);
        return fout;
    }

private slots:
    // One row per seed, each a race of its own.
    void everyListAgrees_data()
    {
        QTest::addColumn<quint32>("zaad");
        bool ok = false;
        const quint32 start = quint32(qEnvironmentVariableIntValue("QOR_GELD_ZAAD", &ok));
        const quint32 eerste = ok ? start : 1;
        const int aantal = qEnvironmentVariableIsSet("QOR_GELD_AANTAL") ? qEnvironmentVariableIntValue("QOR_GELD_AANTAL")
                           : ok                                           ? 1
                                                                          : 6;
        for (quint32 zaad = eerste; zaad < eerste + quint32(std::max(aantal, 1)); ++zaad)
            QTest::addRow("zaad %u", zaad) << zaad;
    }
    void everyListAgrees()
    {
        QFETCH(quint32, zaad);
        const QStringList fout = race(zaad);
        // The whole list, which the failure message may cut short.
        for (const QString &f : fout)
            qWarning().noquote() << QStringLiteral("zaad %1: ").arg(zaad) + f;
        QVERIFY2(fout.isEmpty(), qPrintable(QStringLiteral("zaad %1 (QOR_GELD_ZAAD=%1):\n  ").arg(zaad)
                                            + fout.join(QStringLiteral("\n  "))));
    }
};

QTEST_MAIN(TestGuiGeldlijsten)
#include "tst_gui_geldlijsten.moc"
