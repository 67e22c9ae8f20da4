// The cost overview per basketing centre: two centres with sheets of two
// organisations, an organisation without sheets at a centre, pools that are
// never shown, a fractional extra cost per pigeon, the prize money paid out
// at this race only, and totals that equal the sum of the participants'
// basketing statements.

#include "basketing/kostenoverzicht.h"

#include <QTest>

using namespace qor;
using namespace qor::kostenoverzicht;

namespace {

// Builds an organisation whose four pools cover the naming cases: two that are shown, one starting
// with an exclamation mark and one in lower case. Only freight and the extra cost per pigeon
// differ between organisations.
Organisatie organisatie(const char *naam, int niveau, qint16 vracht, double extraduif)
{
    Organisatie o;
    o.naam = QString::fromLatin1(naam);
    o.niveau = niveau;
    o.systeem.vracht = vracht;
    o.systeem.extraduif = extraduif;
    o.systeem.poulenaam[1] = QStringLiteral("INLEG");
    o.systeem.inlegbedrag[1] = 50;
    o.systeem.poulenaam[2] = QStringLiteral("!GEHEIM");   // never shown, still charged
    o.systeem.inlegbedrag[2] = 100;
    o.systeem.poulenaam[3] = QStringLiteral("kleine");    // never shown
    o.systeem.poulenaam[4] = QStringLiteral("ZES");
    o.systeem.inlegbedrag[4] = 20;
    return o;
}

// Builds one participant's sheet. The level ties it to an organisation, and the centre decides on
// which page it is counted.
Blad blad(const char *lokaal, int niveau, qint64 inleg, qint64 poul2, qint64 extraduif, qint64 uitbetaald)
{
    Blad b;
    b.lokaal = QString::fromLatin1(lokaal);
    b.niveau = niveau;
    b.telling.poul[1] = inleg;
    b.telling.poul[2] = poul2;
    b.telling.extraduif = extraduif;
    b.telling.uitbetaald = uitbetaald;
    // Marks the tally as one sheet, so that adding tallies also counts participants.
    b.telling.bladen = 1;
    return b;
}

// Returns the line with the given start, skipping the first n matches, because a page repeats the
// same labels for each organisation.
QString regelMet(const QStringList &p, const QString &begin, int n = 0)
{
    for (const QString &r : p)
        if (r.startsWith(begin) && n-- == 0)
            return r;
    // A missing line comes back empty, so the comparison fails in the calling test and shows the
    // text it expected.
    return QString();
}

} // namespace

class TestKostenoverzicht : public QObject {
    Q_OBJECT
private slots:
    void twoCentresTwoLevels()
    {
        Invoer in;
        in.nu = QDateTime(QDate(2024, 5, 17), QTime(21, 0));
        in.wedvluchtcode = QStringLiteral("A24");
        in.wedvluchtnaam = QStringLiteral("BOURGES");
        in.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
        in.organisaties = {organisatie("A01-NPO", 1, 10, 12.5), organisatie("A02-AFDELING", 2, 5, 0)};
        // Two sheets of level 1 at centre 0101 must merge into one block: 6 + 4 = 10 pigeons
        // entered and 250 cents paid out.
        in.bladen = {blad("0101", 1, 6, 2, 1, 0), blad("0101", 1, 4, 0, 0, 250), blad("0101", 2, 3, 0, 0, 0),
                     blad("0102", 1, 2, 1, 0, 0), blad("0102", 9, 5, 0, 0, 0)};   // level 9: no organisation
        // This list feeds only the closing page. The 250 on the sheet above is a separate figure,
        // and it alone lowers the centre's balance.
        in.uitbetaald = {{"12340001", "JANSEN", "A20-ORLEANS", "A01-NPO", 1250}};
        const Uitkomst u = opmaken(in);
        // One page for each of the two centres and a closing page.
        QCOMPARE(u.paginas.size(), 3);

        const QStringList &c1 = u.paginas.at(0);
        QCOMPARE(c1.at(0), QStringLiteral("INKORFCENTRUM: 0101"));
        // Pool names are cut to three characters, and pools 2 and 3 are left out of the heading.
        QCOMPARE(regelMet(c1, QStringLiteral("Poul ")), QStringLiteral("Poul   INL ZES  DLN"));
        // The last figure is the number of sheets, 2, and not a number of pigeons.
        QCOMPARE(regelMet(c1, QStringLiteral("Aantal")), QStringLiteral("Aantal  10   0    2"));
        // The price of 12.5 cents prints unrounded as 0.125; only the resulting amount is rounded,
        // to 0.13.
        QCOMPARE(regelMet(c1, QStringLiteral("Extra kosten per duif")),
                 QStringLiteral("Extra kosten per duif      :       1 X 0.125 = EUR    0.13"));
        QCOMPARE(regelMet(c1, QStringLiteral("Totaal inleg")), QStringLiteral("Totaal inleg               :                          5.00"));
        // The 2.00 comes entirely from pool 2, 2 x 1.00, so a pool that is not shown still counts
        // in the money.
        QCOMPARE(regelMet(c1, QStringLiteral("Totaal gepould")), QStringLiteral("Totaal gepould             :                          2.00"));
        // A01 at 0101: 1.00 freight + 0.13 + 5.00 + 2.00 - 2.50 = 5.63; A02: 0.15 + 1.50 = 1.65.
        QCOMPARE(regelMet(c1, QStringLiteral("DOOR INKORFLOKAAL TE BETALEN")),
                 QStringLiteral("DOOR INKORFLOKAAL TE BETALEN                          5.63"));
        // Adds both organisations at this centre: 5.63 + 1.65 = 7.28.
        QCOMPARE(regelMet(c1, QStringLiteral("TOTAAL DOOR INKORFLOKAAL")),
                 QStringLiteral("TOTAAL DOOR INKORFLOKAAL TE BETALEN                   7.28"));
        QCOMPARE(c1.last(), QString(58, u'='));

        // At 0102 the second organisation has no sheets and still its block.
        const QStringList &c2 = u.paginas.at(1);
        QCOMPARE(regelMet(c2, QStringLiteral("POULE-STAAT: "), 1), QStringLiteral("POULE-STAAT: A02-AFDELING"));
        QCOMPARE(regelMet(c2, QStringLiteral("DOOR INKORFLOKAAL TE BETALEN"), 1),
                 QStringLiteral("DOOR INKORFLOKAAL TE BETALEN                          0.00"));

        // The totals are the sum of what each participant's statement charges.
        qint64 a01 = 0, a02 = 0;
        // Charges every sheet on its own as a check that does not rely on the page layout. The
        // sheet of level 9 matches neither condition and adds nothing.
        for (const Blad &b : in.bladen) {
            if (b.niveau == 1)
                a01 += berekenKosten(b.telling, in.organisaties.at(0).systeem).saldo();
            if (b.niveau == 2)
                a02 += berekenKosten(b.telling, in.organisaties.at(1).systeem).saldo();
        }
        // The totals follow the order of the organisations in the input.
        QCOMPARE(u.totaal, (QList<qint64>{a01, a02}));
        QCOMPARE(u.generaal, a01 + a02);
        const QStringList &slot = u.paginas.at(2);
        // 5.63 at centre 0101 plus 2.20 at 0102 (freight 0.20, inleg 1.00, pool 2 1.00) gives
        // 7.83.
        QCOMPARE(regelMet(slot, QStringLiteral("A01-NPO")),
                 QStringLiteral("A01-NPO                        Totaal te ontvangen/betalen:       7.83"));
        // 7.83 + 1.65 = 9.48. Taking only the last ten characters checks the amount and its
        // alignment, not the label.
        QCOMPARE(regelMet(slot, QStringLiteral("TOTAAL TE ONTVANGEN/BETALEN VAN ALLE NIVEAUS")).right(10),
                 QStringLiteral("      9.48"));
        QCOMPARE(regelMet(slot, QStringLiteral("12340001")),
                 QStringLiteral("12340001          JANSEN            A20-ORLEANS       A01-NPO                12.50"));
        QCOMPARE(regelMet(slot, QStringLiteral("Totaal uitbetaald")),
                 QStringLiteral("Totaal uitbetaald prijzengeld: 12.50 \u20ac"));
    }

    void emptyStoreGivesTheClosingPageOnly()
    {
        Invoer in;
        in.organisaties = {organisatie("A01-NPO", 1, 10, 0)};
        const Uitkomst u = opmaken(in);
        QCOMPARE(u.paginas.size(), 1);
        // An organisation without a single sheet must still be listed with a zero amount.
        QCOMPARE(regelMet(u.paginas.first(), QStringLiteral("A01-NPO")).right(10), QStringLiteral("      0.00"));
        QCOMPARE(regelMet(u.paginas.first(), QStringLiteral("Totaal uitbetaald")),
                 QStringLiteral("Totaal uitbetaald prijzengeld: 0.00 \u20ac"));
    }
};

QTEST_GUILESS_MAIN(TestKostenoverzicht)
#include "tst_kostenoverzicht.moc"
