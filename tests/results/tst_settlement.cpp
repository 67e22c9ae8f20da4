// The settlements of a small race checked by hand: the member lines, the
// cost block with the fly-in pigeon's freight, the balance lines, the
// settlement numbers, the mail file's extra lines, the zone filter that
// skips a sheet and goes on, and the final settlement whose balance equals
// the control balance and whose prize money is the sum of the prizes.

#include "results/support_settlements.h"

#include "results/settlement.h"
#include "results/settlementmail.h"

#include <QTest>

#include <cmath>

using namespace qor;
using namespace qor::afrekening;

namespace {

QString regelMet(const QStringList &regels, const QString &begin)
{
    for (const QString &r : regels)
        if (r.startsWith(begin))
            return r;
    return QString();
}

} // namespace

class TestSettlement : public QObject {
    Q_OBJECT
private slots:
    void perCentre()
    {
        const Uitkomst u = afrekenen(qortest::afrekeninginvoer(1));
        QCOMPARE(u.afrekeningen.size(), 2);
        QCOMPARE(u.teller, 1002);
        const Afrekening &a = u.afrekeningen.first();
        QCOMPARE(a.vernr, QStringLiteral("1234"));
        QCOMPARE(a.email, QStringLiteral("kassier@duif.nl"));
        QCOMPARE(a.ledenregels, 2);
        const QStringList &t = a.tekst;
        QCOMPARE(t.at(0), QStringLiteral("Poul     0   1 LIJST"));
        QCOMPARE(t.at(1), QStringLiteral("Inleg   50 110"));
        QCOMPARE(t.at(3), QStringLiteral("Aantal  10   3     1"));
        QCOMPARE(t.at(5), QStringLiteral("A01-NPO, wedvlucht: A24-BOURGES, gelost: za 18/mei/2024 07:30 uur, aantal duiven: 15 "));
        QCOMPARE(t.at(6), QStringLiteral("BANK/GIRO A01-NPO: NL01BANK0123456789  "));
        const QString ontvanger = regelMet(t, QStringLiteral("INKORFCENTRUM/VERENIGING: "));
        QCOMPARE(ontvanger.indexOf(QStringLiteral("NR. AFREKENING: 1001*1234")), 94);
        // Exactly one line holds the word the settlement ledger looks for.
        QCOMPARE(t.filter(QStringLiteral("AFREKENING")).size(), 1);
        QCOMPARE(ontvanger.mid(ontvanger.indexOf(QStringLiteral("AFREKENING")) + 12, 9), QStringLiteral("1001*1234"));
        QVERIFY(regelMet(t, QStringLiteral("PENNINGMEESTER INKORFCENTRUM:")).endsWith(QStringLiteral("PIETERS")));

        const QString jansen = regelMet(t, QStringLiteral("12340001 "));
        QCOMPARE(jansen, QStringLiteral("12340001 JANSEN                          6            1         7.15         7.15         0.00         9.00        +9.00"));
        // The prize money C stands in columns 96 to 107.
        QCOMPARE(jansen.mid(95, 12).trimmed(), QStringLiteral("9.00"));
        QCOMPARE(regelMet(t, QStringLiteral("12340002 ")), QStringLiteral("12340002 PIETERS                         4            1         2.00         2.50        -0.50         3.00        +2.50"));
        QCOMPARE(regelMet(t, QStringLiteral("TOTAAL VERENIGING")), QStringLiteral("TOTAAL VERENIGING/INKORFCENTRUM         10            2         9.15         9.65        -0.50        12.00       +11.50"));
        QCOMPARE(regelMet(t, QStringLiteral("VRACHT ")), QStringLiteral("VRACHT           11 *0.10       1.10"));
        QCOMPARE(regelMet(t, QStringLiteral("TOTALE KOSTEN")), QStringLiteral("TOTALE KOSTEN                   9.65"));
        QCOMPARE(regelMet(t, QStringLiteral("DOOR ")), QStringLiteral("DOOR A01-NPO AAN U TE BETALEN EUR:          2.35+"));
        QCOMPARE(a.balans(), -235);
        // The mail file has three empty lines more.
        QCOMPARE(a.mail.size(), t.size() + 3);

        QCOMPARE(u.runbalans, -235 - 30);
        QCOMPARE(u.prijzengeld, 1750);
    }

    void perClubAndZoneFilter()
    {
        qor::afrekening::Invoer in = qortest::afrekeninginvoer(2);
        in.zonefilter = QStringLiteral("A");
        const Uitkomst u = afrekenen(in);
        // The club without sheets or prizes gets no settlement and no number.
        QCOMPARE(u.afrekeningen.size(), 2);
        QCOMPARE(u.teller, 1002);
        // JANSEN's sheet is of zone B: left out, and PIETERS after it still listed.
        const Afrekening &a = u.afrekeningen.first();
        QCOMPARE(a.ledenregels, 1);
        QVERIFY(regelMet(a.tekst, QStringLiteral("12340001 ")).isEmpty());
        QVERIFY(!regelMet(a.tekst, QStringLiteral("12340002 ")).isEmpty());
    }

    void balanceOfZeroIsPaidByTheRecipient()
    {
        qor::afrekening::Invoer in = qortest::afrekeninginvoer(1);
        in.prijzen[2].centen = 520;   // centre 5678's prize money equals its costs
        const Uitkomst u = afrekenen(in);
        const QStringList &t = u.afrekeningen.at(1).tekst;
        QCOMPARE(regelMet(t, QStringLiteral("DOOR ")), QStringLiteral("DOOR U AAN A01-NPO TE BETALEN EUR:          0.00+"));
        QVERIFY(!regelMet(t, QString(49, u' ') + QStringLiteral("*****  BETALING EN RECLAMATIES")).isEmpty());
    }

    void finalSettlementMatchesTheSettlements()
    {
        const Uitkomst run = afrekenen(qortest::afrekeninginvoer(1));
        const Eindafrekening e = eindafrekening(qortest::eindinvoer(run), QStringLiteral("A24-BOURGES"),
                                                QDateTime(QDate(2024, 5, 18), QTime(7, 30)));
        // The prize money is what the prize records hold, to the cent, and
        // the balance is the control balance of the settlements.
        QCOMPARE(e.prijzengeld, run.prijzengeld);
        QCOMPARE(e.saldo, run.runbalans);
        QCOMPARE(e.ontvangen, 1485);
        const QStringList &t = e.tekst;
        // Headed by its race, in the text file as on paper.
        QVERIFY2(t.first().contains(QStringLiteral(", wedvlucht: A24-BOURGES, gelost: ")), qPrintable(t.first()));
        QCOMPARE(regelMet(t, QStringLiteral("TOTAAL GEPOULD+INLEG+EXTRA K.")), QStringLiteral("TOTAAL GEPOULD+INLEG+EXTRA K.        13.00"));
        QCOMPARE(regelMet(t, QStringLiteral("WAARVAN ALLEEN")), QStringLiteral("WAARVAN ALLEEN EXTRA KOSTEN           0.50"));
        QCOMPARE(regelMet(t, QStringLiteral("VRACHT")), QStringLiteral("VRACHT                  16 * 0.10      1.60"));
        QCOMPARE(regelMet(t, QStringLiteral("INHOUDING/NIET UITGEKEERD: 0")), QStringLiteral("INHOUDING/NIET UITGEKEERD: 0          INLEG     1.50"));
        QCOMPARE(regelMet(t, QStringLiteral("TOTAAL RESERVERING")), QStringLiteral("TOTAAL RESERVERING, INHOUDINGEN/NIETUITBETAALD            2.00-"));
        QCOMPARE(regelMet(t, QStringLiteral("TOTAAL UIT TE BETALEN")), QStringLiteral("TOTAAL UIT TE BETALEN PRIJZENGELD                        17.50"));
        QCOMPARE(regelMet(t, QStringLiteral("SALDO")), QStringLiteral("SALDO").leftJustified(63) + QStringLiteral("2.65-").rightJustified(13));
        QCOMPARE(regelMet(t, QStringLiteral("KONTROLE SALDO")).right(13), QStringLiteral("2.65-").rightJustified(13));
        QVERIFY(regelMet(t, QStringLiteral("REKENKOSTEN")).isEmpty());
        QCOMPARE(regelMet(t, QStringLiteral("INZETLOKALEN/DEELNEMERS")), QStringLiteral("INZETLOKALEN/DEELNEMERS                  3.00"));
        QCOMPARE(regelMet(t, QStringLiteral("PERCENTAGE DUIVEN INGEBRACHT")), QStringLiteral("PERCENTAGE DUIVEN INGEBRACHT            60.00 %"));
    }

    // With earlier prize money set off, what was taken in is not all cash:
    // the cash and the set-off stand on lines of their own above the total
    // they add up to; without one the total stands alone.
    void finalSettlementNamesTheSetOff()
    {
        Invoer basis = qortest::afrekeninginvoer(1);
        basis.bladen[0].telling.uitbetaald = 200;
        basis.bladen[0].telling.betaald -= 200;
        const Uitkomst run = afrekenen(basis);
        const Eindafrekening e = eindafrekening(qortest::eindinvoer(run), QStringLiteral("A24-BOURGES"), QDateTime());
        const auto waarde = [&e](const QString &begin) {
            const QString r = regelMet(e.tekst, begin);
            const QString t = r.right(13).trimmed();
            return r.isEmpty() ? qint64(-1)
                               : qint64(std::llround(t.chopped(1).toDouble() * 100)) * (t.endsWith(u'-') ? -1 : 1);
        };
        qint64 contant = 0;
        for (const Blad &b : basis.bladen)
            contant += b.telling.betaald;
        QCOMPARE(waarde(QStringLiteral("CONTANT ONTVANGEN")), contant);
        QCOMPARE(waarde(QStringLiteral("Uitbetaald vorige wedvlucht:")), 200);
        const qint64 rest = regelMet(e.tekst, QStringLiteral("NOG TE ONTVANGEN VAN LEDEN")).isEmpty()
            ? 0
            : waarde(QStringLiteral("NOG TE ONTVANGEN VAN LEDEN"));
        QCOMPARE(contant + 200 + rest, e.ontvangen);
        QCOMPARE(waarde(QStringLiteral("TOTAAL ONTVANGEN")), e.ontvangen);
        const QStringList t = e.tekst;
        QVERIFY(t.indexOf(regelMet(t, QStringLiteral("CONTANT ONTVANGEN"))) < t.indexOf(regelMet(t, QStringLiteral("TOTAAL ONTVANGEN"))));

        const Eindafrekening zonder = eindafrekening(qortest::eindinvoer(afrekenen(qortest::afrekeninginvoer(1))),
                                                     QStringLiteral("A24-BOURGES"), QDateTime());
        QVERIFY(regelMet(zonder.tekst, QStringLiteral("Uitbetaald vorige wedvlucht:")).isEmpty());
        QCOMPARE(zonder.ontvangen, e.ontvangen);
    }

    void mailOfASettlement()
    {
        const auto b = afrekeningmail::bericht(QStringLiteral(" kassier@duif.nl "), QStringLiteral("geen adres"),
                                               QStringLiteral("A01-NPO"), QStringLiteral("1234-DE DUIF"),
                                               QStringLiteral("A24-BOURGES"));
        // A sender that is no address gets no copy.
        QCOMPARE(b.ontvangers, QStringList{QStringLiteral("kassier@duif.nl")});
        QCOMPARE(b.onderwerp, QStringLiteral("A01-NPO, afrekening wedvlucht: A24-BOURGES, 1234-DE DUIF"));
        QCOMPARE(b.tekst, QStringLiteral("1234-DE DUIF\r\n In de bijlage de afrekening van: A01-NPO wedvlucht: A24-BOURGES"));
        QCOMPARE(afrekeningmail::bestand(QStringLiteral("/p"), QStringLiteral("A01"), QStringLiteral("A24-BOURGES"),
                                         QStringLiteral("1234")),
                 QStringLiteral("/p/output/A01-A24-BOURGES-1234-mail-afrekening.txt"));
        QVERIFY(afrekeningmail::bestand(QStringLiteral("/p"), QStringLiteral("A01"), QStringLiteral("../x"),
                                        QStringLiteral("1234")).isEmpty());
    }

    void paymentNotes()
    {
        const auto basis = qortest::afrekeninginvoer(1);
        Strookjesinvoer in;
        in.organisatie = basis.organisatie;
        in.ps = basis.ps;
        in.wedvluchtnaam = basis.wedvluchtnaam;
        in.losdatum = basis.losdatum;
        in.aantalduiven = 15;
        in.getoond = basis.getoond;
        in.bladen = basis.bladen;
        in.leden = basis.leden;
        Strookprijs p;
        p.prijsk = QStringLiteral("12341234000100001");
        p.prijs = 1;
        p.getekende = 3;
        p.jaar = 24;
        p.ring = 1234;
        p.ztijd = QStringLiteral("10:15:00");
        p.snelheid = 20.5;
        p.puntenC = 1000;
        p.puntenV = 50;
        p.bedrag = 900;
        in.prijzen << p;
        const QList<Strookje> n = strookjes(in);
        QCOMPARE(n.size(), 3);
        const QStringList &j = n.at(0).regels;
        QCOMPARE(j.at(0), QStringLiteral("A01-NPO, wedvlucht: A24-BOURGES, gelost: 18/05/24 07:30 uur, aantal duiven: 15"));
        QCOMPARE(j.at(2), QStringLiteral("AFREKENIG VOOR: 12340001    JANSEN"));
        QCOMPARE(j.at(12), QStringLiteral("    1    3  24-0001234   10:15:00     20.5000   1000.0     50.0      9.00       0.0"));
        // What JANSEN paid at basketing counts: he receives his prize money.
        QCOMPARE(j.last(), QStringLiteral("      1      7.15            6.30             0.85       0.00+          9.00         9.00+"));
        // No prizes: the amount due stands under "TE-BETALEN".
        const QStringList &d = n.at(2).regels;
        QCOMPARE(d.at(12), QStringLiteral("GEEN PRIJZEN"));
        QCOMPARE(d.last(), QStringLiteral("      0      0.00            4.70             0.50       5.20-          0.00                     5.20-"));
        QCOMPARE(n.at(2).email, QStringLiteral("kassier@vlucht.nl"));
        // Every value ends where its heading's name ends: "TE-ONTVANGEN" or
        // "TE-BETALEN" holds the last one, by its sign.
        for (const Strookje &s : n) {
            const QString kop = s.regels.at(s.regels.size() - 2), geld = s.regels.last();
            QList<qsizetype> eind;
            for (qsizetype x = 0; x < geld.size(); ++x)
                if (geld.at(x) != u' ' && (x + 1 == geld.size() || geld.at(x + 1) == u' '))
                    eind << x + 1;
            const bool ontvangt = geld.endsWith(u'+');
            QStringList namen{QStringLiteral("#PRYZEN"), QStringLiteral("BETAALD"), QStringLiteral("BEDRAG"),
                              QStringLiteral("KOSTEN"), QStringLiteral("VERSCHIL"), QStringLiteral("UITGEKEERD"),
                              ontvangt ? QStringLiteral("TE-ONTVANGEN") : QStringLiteral("TE-BETALEN")};
            QCOMPARE(eind.size(), namen.size());
            for (qsizetype x = 0; x < namen.size(); ++x)
                QCOMPARE(eind.at(x), kop.indexOf(namen.at(x)) + namen.at(x).size());
        }
    }

    // One run's payment notes and club settlements agree to the cent: every
    // member's note pays out (or asks) what his line of the club settlement
    // says, what he paid at basketing included, and the notes add up to the
    // settlement's payout line.
    void notesAgreeWithTheClubSettlement()
    {
        const Invoer basis = qortest::afrekeninginvoer(2);
        const Uitkomst u = afrekenen(basis);
        Strookjesinvoer in;
        in.organisatie = basis.organisatie;
        in.ps = basis.ps;
        in.bladen = basis.bladen;
        in.leden = basis.leden;
        for (const Prijs &p : basis.prijzen) {
            Strookprijs n;
            n.prijsk = p.prijsk;
            n.bedrag = p.centen;
            in.prijzen << n;
        }
        const auto bedrag = [](QString t) {
            t = t.trimmed();
            const bool min = t.endsWith(u'-') || t.startsWith(u'-');
            t.remove(u'+').remove(u'-');
            return qint64(std::llround(t.toDouble() * 100.0)) * (min ? -1 : 1);
        };
        qint64 notes = 0, uitbetaling = 0;
        for (const Strookje &n : strookjes(in)) {
            const qint64 opNote = bedrag(n.regels.last().split(u' ', Qt::SkipEmptyParts).last());
            notes += opNote;
            const Afrekening *a = nullptr;
            for (const Afrekening &x : u.afrekeningen)
                if (!regelMet(x.tekst, n.lidnr.left(8) + u' ').isEmpty())
                    a = &x;
            QVERIFY2(a, qPrintable(n.lidnr));
            QCOMPARE(opNote, bedrag(regelMet(a->tekst, n.lidnr.left(8) + u' ').right(13)));
        }
        for (const Afrekening &a : u.afrekeningen)
            uitbetaling += bedrag(regelMet(a.tekst, QStringLiteral("UIT TE KEREN PRIJZENGELD")).right(12));
        QCOMPARE(notes, uitbetaling);
        // JANSEN paid 7.15 at basketing for his 7.15: his 9.00 is paid out whole.
        QCOMPARE(bedrag(regelMet(u.afrekeningen.first().tekst, QStringLiteral("12340001 ")).right(13)), qint64(900));
    }

    // Earlier prize money set off against a sheet: "paid" on the settlement
    // and the payment note is the cash the member handed over, as on his
    // basketing statement, and VERSCHIL is the printed A - B; the set-off is
    // named on a line of its own, under the paid column, beside what is paid
    // out with it, so that his prize money of this race is paid out whole.
    void setOffIsNamedBesidePaid()
    {
        Invoer basis = qortest::afrekeninginvoer(1);
        basis.bladen[0].telling.uitbetaald = 200;   // JANSEN: 7.15 due, 2.00 set off, 5.15 paid
        basis.bladen[0].telling.betaald = 515;
        const Uitkomst u = afrekenen(basis);
        const QStringList &t = u.afrekeningen.first().tekst;
        const qsizetype i = t.indexOf(regelMet(t, QStringLiteral("12340001 ")));
        QVERIFY(i > 0);
        QCOMPARE(t.at(i).mid(29), QStringLiteral("            6            1         5.15         7.15        -2.00         9.00        +7.00"));
        QCOMPARE(t.at(i + 1), QStringLiteral("         Uitbetaald vorige wedvlucht:") + QString(15, u' ')
                                  + QStringLiteral("(U)         2.00  UIT TE KEREN (A + U - B + C):") + QString(16, u' ')
                                  + QStringLiteral("+9.00"));
        QCOMPARE(t.at(i + 1).indexOf(QStringLiteral("2.00")) + 4, 68);   // ends under "(A)"
        QCOMPARE(t.at(i + 1).size(), 120);
        const qsizetype tot = t.indexOf(regelMet(t, QStringLiteral("TOTAAL VERENIGING/INKORFCENTRUM")));
        QVERIFY(t.at(tot + 1).trimmed().startsWith(QStringLiteral("Uitbetaald vorige wedvlucht:")));
        QCOMPARE(t.at(tot + 1).mid(55, 13).trimmed(), QStringLiteral("2.00"));
        // The payout is that of the same race with all 7.15 paid in cash,
        // and its label names the set-off it counts.
        const QString payout = regelMet(t, QStringLiteral("UIT TE KEREN PRIJZENGELD"));
        QVERIFY2(payout.contains(QStringLiteral("(A + U - B + C)")), qPrintable(payout));
        QCOMPARE(payout.right(12), regelMet(afrekenen(qortest::afrekeninginvoer(1)).afrekeningen.first().tekst,
                                            QStringLiteral("UIT TE KEREN PRIJZENGELD"))
                                       .right(12));
        QCOMPARE(payout.right(12).trimmed(), t.at(tot + 1).right(13).trimmed());

        Strookjesinvoer in;
        in.organisatie = basis.organisatie;
        in.ps = basis.ps;
        in.bladen = basis.bladen;
        in.leden = basis.leden;
        Strookprijs p;
        p.prijsk = QStringLiteral("12341234000100001");
        p.bedrag = 900;
        in.prijzen << p;
        const QList<Strookje> n = strookjes(in);
        const QStringList &j = n.first().regels;
        QCOMPARE(j.at(j.size() - 3), QStringLiteral("      1      5.15            6.30             0.85       2.00-          9.00         7.00+"));
        QCOMPARE(j.at(j.size() - 2), QStringLiteral("Uitbetaald vorige wedvlucht:").leftJustified(76) + QStringLiteral("         2.00+"));
        QCOMPARE(j.last(), QStringLiteral("TE ONTVANGEN/TE BETALEN NA VERREKENING:").leftJustified(76) + QStringLiteral("         9.00+"));
    }

    // The member lines of a page make room for the set-off lines: the page
    // ends after as many lines as it holds, not after as many members.
    void setOffLinesTakeRoomOnThePage()
    {
        Invoer in = qortest::afrekeninginvoer(1);
        in.regelsPerPagina = 20;   // ten lines of members a page
        const Blad eerste = in.bladen.first();
        in.bladen.clear();
        for (int i = 1; i <= 6; ++i) {
            Blad b = eerste;
            b.lid = QStringLiteral("1234%1").arg(i, 4, 10, QLatin1Char('0'));
            b.telling.uitbetaald = 25;
            in.bladen << b;
        }
        const QStringList t = afrekenen(in).afrekeningen.first().tekst;
        const qsizetype ff = t.indexOf(QStringLiteral("\f"));
        QVERIFY(ff > 0);
        QVERIFY2(t.at(ff - 2).startsWith(QStringLiteral("12340005 ")), qPrintable(t.at(ff - 2)));
        QVERIFY(t.at(ff - 1).trimmed().startsWith(QStringLiteral("Uitbetaald vorige wedvlucht:")));
        QVERIFY(t.at(ff + 1).startsWith(QStringLiteral("Vervolg inkorfcentrum/vereniging: 1234")));
        QVERIFY(t.at(ff + 2).startsWith(QStringLiteral("12340006 ")));
    }

    // A club that the club store lacks (a calculation station fed only by a
    // race file) is settled under its number all the same, and named.
    void clubMissingFromTheClubStoreIsSettled()
    {
        Invoer in = qortest::afrekeninginvoer(2);
        in.verenigingen.removeAt(1);   // 5678
        const Uitkomst u = afrekenen(in);
        QCOMPARE(u.afrekeningen.size(), 2);
        QCOMPARE(u.afrekeningen.at(1).vernr, QStringLiteral("5678"));
        QCOMPARE(u.ontbrekend, QStringList{QStringLiteral("5678")});
        QVERIFY(!regelMet(u.afrekeningen.at(1).tekst, QStringLiteral("56780001 ")).isEmpty());
        QCOMPARE(u.prijzengeld, afrekenen(qortest::afrekeninginvoer(2)).prijzengeld);
    }

    // A long note goes on under "VERVOLG: " at every multiple of the lines
    // per page in the text file, and on the printer: from the top of a page
    // after (lines per page - 2) lines, from the middle when a line would
    // pass the page height minus 1400 twips. The second note of a page
    // starts at the middle when the first ended above it; the third starts
    // a new page.
    void paymentNotesGoOnUnderContinuationLines()
    {
        const auto note = [](int lines) {
            Strookje n;
            n.lidnr = QStringLiteral("12340001");
            n.naam = QStringLiteral("JANSEN");
            for (int i = 0; i < lines; ++i)
                n.regels << QStringLiteral("r%1").arg(i);
            return n;
        };
        QCOMPARE(strookjeTekst(note(7), 3),
                 (QStringList{"r0", "r1", "r2", "\f", "VERVOLG: 12340001  JANSEN", "r3", "r4", "r5", "\f",
                              "VERVOLG: 12340001  JANSEN", "r6", "", "", ""}));
        QCOMPARE(strookjeTekst(note(3), 3), (QStringList{"r0", "r1", "r2", "", "", ""}));

        // A4 at 200 twips a line: 75 lines per page, the middle at 8300.
        const Strookpagina pagina = strookpagina(16800, 200);
        QCOMPARE(pagina.regelsPerPagina, 75);
        QCOMPARE(pagina.midden, 8300.0);

        double y = pagina.boven;
        QList<Strookregel> eerste = plaatsStrookje(pagina, note(20), y);
        QVERIFY(!eerste.first().nieuwePagina);
        QCOMPARE(eerste.first().y, 400.0);
        QCOMPARE(y, 4400.0);
        QList<Strookregel> tweede = plaatsStrookje(pagina, note(20), y);
        QVERIFY(!tweede.first().nieuwePagina);
        QCOMPARE(tweede.first().y, 8300.0);
        QList<Strookregel> derde = plaatsStrookje(pagina, note(80), y);
        QVERIFY(derde.first().nieuwePagina);
        QCOMPARE(derde.first().y, 400.0);
        // 73 lines, then the continuation line at the top of the next page.
        QCOMPARE(derde.at(72).tekst, QStringLiteral("r72"));
        QCOMPARE(derde.at(73).tekst, QStringLiteral("VERVOLG: 12340001  JANSEN"));
        QVERIFY(derde.at(73).nieuwePagina);
        QCOMPARE(derde.at(73).y, 400.0);
        QCOMPARE(derde.at(74).tekst, QStringLiteral("r73"));
        QCOMPARE(derde.at(74).y, 600.0);
        QVERIFY(!derde.at(74).nieuwePagina);

        // From the middle: lines down to 15400, then a new page.
        y = 5000;
        QList<Strookregel> midden = plaatsStrookje(pagina, note(40), y);
        QCOMPARE(midden.first().y, 8300.0);
        QCOMPARE(midden.at(35).y, 15300.0);
        QCOMPARE(midden.at(36).tekst, QStringLiteral("VERVOLG: 12340001  JANSEN"));
        QVERIFY(midden.at(36).nieuwePagina);
        QCOMPARE(midden.at(36).y, 400.0);
        QCOMPARE(midden.at(37).tekst, QStringLiteral("r36"));
        QCOMPARE(midden.at(37).y, 600.0);
    }

    void reservationCountedOnce()
    {
        Uitkomst run = afrekenen(qortest::afrekeninginvoer(1));
        Eindinvoer in = qortest::eindinvoer(run);
        in.ps.reservering[2] = 2;
        // 3.00 of pool 2's payouts reserved instead of paid.
        in.poules[2].uitbetaald = 200;
        in.poules[2].gereserveerd = 300;
        in.poules[2].reserveringen = 1;
        in.poules[2].stap1 = 300;
        const Eindafrekening e = eindafrekening(in, QStringLiteral("A24-BOURGES"), QDateTime());
        QCOMPARE(e.prijzengeld, 1750 - 300);
        QCOMPARE(regelMet(e.tekst, QStringLiteral("GERESERVEERD VOOR POULE")), QStringLiteral("GERESERVEERD VOOR POULE  : 1         1X EUR     3.00"));
        QCOMPARE(regelMet(e.tekst, QStringLiteral("TOTAAL RESERVERING")).right(13), QStringLiteral("5.00-").rightJustified(13));
    }
};

QTEST_GUILESS_MAIN(TestSettlement)
#include "tst_settlement.moc"
