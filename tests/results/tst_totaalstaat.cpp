// The total statements of an organisation from its pool sheets: per centre
// and per participant with the cost account, against reference texts; their
// pages; and the lines of the on-screen recap.

#include "results/totaalstaat.h"

#include "coresupport.h"
#include "testpaths.h"

#include <QTest>

using namespace qor;
using namespace qor::totaalstaat;

namespace {

const lijsten::Kop kKop{QStringLiteral("ABCD Samenspel"), QStringLiteral("A25-Quievrain"),
                        QDateTime(QDate(2026, 5, 2), QTime(9, 30))};

void vergelijkMetReferentie(const lijsten::Document &doc, const QString &naam)
{
    const QString pad = QStringLiteral(QOR_TEST_DATA "/results/lijsten/") + naam;
    const QByteArray tekst = lijsten::tekstvorm(doc);
    if (qEnvironmentVariableIsSet("QOR_GOLDEN_SCHRIJVEN"))
        QVERIFY(qortest::writeAll(pad, tekst));
    QVERIFY2(QFileInfo::exists(pad), qPrintable(pad));
    QCOMPARE(QString::fromLatin1(tekst), QString::fromLatin1(qortest::readAll(pad)));
}

PouleSysteemRecord proefsysteem()
{
    PouleSysteemRecord ps;
    const char *namen[] = {"", "Inleg", "Poule 1", "poule 2"};
    for (int k = 1; k <= 3; ++k)
        ps.poulenaam[k] = QString::fromLatin1(namen[k]).leftJustified(20);
    ps.poulenaam[36] = QStringLiteral("Invliegduiven").leftJustified(20);
    ps.inlegbedrag[1] = 50;
    ps.extrakosten[1] = 10;
    ps.inlegbedrag[2] = 100;
    ps.inlegbedrag[3] = 25;
    ps.extrakosten[3] = 5;
    ps.vracht = 35;
    ps.extraduif = 2.5;
    ps.extralid = 100;
    ps.uitslagkosten = 150;
    ps.briefkosten = 25;
    ps.klokkosten = 50;
    return ps;
}

Blad blad(const char *lokaal, const char *lid, const char *naam, qint64 inleg, qint64 p2, qint64 p3,
          const char *bedrag, const char *uitslag = "0")
{
    Blad b;
    b.lokaal = QString::fromLatin1(lokaal);
    b.lid = QString::fromLatin1(lid);
    b.naam = QString::fromLatin1(naam);
    b.reserve = "ABC" + b.lokaal + b.lid;
    b.telling.poul[1] = inleg;
    b.telling.poul[2] = p2;
    b.telling.poul[3] = p3;
    b.bedrag = QString::fromLatin1(bedrag);
    b.uitslag = QString::fromLatin1(uitslag);
    return b;
}

// Two centres; a participant with every fee, one with an empty amount, a
// fly-in participant, and a sheet whose member was deleted after basketing.
QList<Blad> bladen()
{
    Blad jansen = blad("2034", "20340001", "J. Jansen & Zn", 6, 4, 0, "12,50", "1");
    jansen.telling.brief = 1;
    jansen.telling.klok = 1;
    jansen.telling.extralid = 1;
    jansen.telling.extraduif = 6;
    jansen.telling.uitslag = 1;
    jansen.telling.uitbetaald = 300;
    Blad smit = blad("2035", "20350001", "Smit", 0, 0, 0, "3.00");
    smit.invlieg = true;
    smit.telling.poul[AantalPoules] = 5;
    return {jansen, blad("2034", "20340002", "Pieters", 4, 2, 3, ""), smit,
            blad("2035", "20359999", "", 10, 10, 10, "9.00")};
}

} // namespace

class TestTotaalstaat : public QObject {
    Q_OBJECT
private slots:
    // Pools in use (the stake counts as one, the fly-in pool too), counts
    // with the member deleted after basketing (under his number, as every
    // list of the run counts him), fly-in figures with every fly-in sheet.
    void totalen()
    {
        const Totalen t = totaliseren(bladen());
        QCOMPARE(t.inGebruik, (QList<int>{1, 2, 3, AantalPoules}));
        QCOMPARE(t.poule[1], 20);
        QCOMPARE(t.poule[3], 13);
        QCOMPARE(t.deelnemers, 4);
        QCOMPARE(t.lijsten, 1);
        QCOMPARE(t.invliegduiven, 5);
        QCOMPARE(t.invliegers, 1);
        QCOMPARE(bedragCenten("12,50"), 1250);
        QCOMPARE(bedragCenten(" 3.05 "), 305);
        QCOMPARE(bedragCenten(""), 0);
    }

    void perDeelnemer()
    {
        vergelijkMetReferentie(opmaken(kKop, proefsysteem(), bladen(), Vorm::PerDeelnemer, 60, false),
                               "totaalstaat-deelnemer.txt");
    }

    void perCentrum()
    {
        vergelijkMetReferentie(opmaken(kKop, proefsysteem(), bladen(), Vorm::PerCentrum, 60, false),
                               "totaalstaat-centrum.txt");
    }

    // On paper the closing lines follow one another and the balance stands
    // after an empty line; a balance to pay carries its minus sign.
    void opPapier()
    {
        QList<Blad> b = bladen();
        b[0].telling.uitbetaald = 100000;
        const lijsten::Pagina p = opmaken(kKop, proefsysteem(), b, Vorm::PerDeelnemer, 60, true).last();
        const int i = int(p.indexOf(QStringLiteral("Waarvan invliegduiven:  5")));
        QVERIFY(i > 0);
        QCOMPARE(p[i + 1], QStringLiteral("Waarvan deelnemers (**) met invliegduiven:  1"));
        QCOMPARE(p[i + 2], QString());
        QCOMPARE(p[i + 3], QStringLiteral("KOSTEN: ABCD Samenspel"));
        QCOMPARE(p[p.size() - 2], QString());
        QCOMPARE(p.last(), QStringLiteral("DOOR ORGANISATIE TE BETALEN").leftJustified(50) + " -955.95");
    }

    // The heading on every page, a blank line before every tenth line.
    void paginas()
    {
        QList<Blad> veel;
        for (int n = 0; n < 12; ++n)
            veel << blad(qPrintable(QString::number(3000 + n)), qPrintable(QString::number(30000000 + n)), "Lid", 1, 0,
                         0, "");
        const lijsten::Document doc = opmaken(kKop, proefsysteem(), veel, Vorm::PerCentrum, 10, false);
        // 12 location lines and the three closing ones: 10 on the first page.
        QCOMPARE(doc.size(), 2);
        QCOMPARE(doc[0].size(), 5 + 1 + 10);
        QCOMPARE(doc[1][0], doc[0][0]);
        QCOMPARE(doc[1][5], QString());
        QVERIFY(doc[1][6].startsWith("3010     "));
        QVERIFY(opmaken(kKop, proefsysteem(), {}, Vorm::PerCentrum, 10, false).isEmpty());
    }

    // The recap: a heading block before every location and before the grand
    // total; member numbers on the participant lines only.
    void recapregels()
    {
        const QList<Recapregel> r = recap("ABC Samenspel", "Quievrain", kKop.losdatum, proefsysteem(), bladen());
        QStringList tekst;
        QStringList leden;
        for (const Recapregel &l : r) {
            QVERIFY(l.tekst.startsWith("    "));
            tekst << l.tekst;
            if (!l.lid.isEmpty())
                leden << l.lid;
        }
        QCOMPARE(leden, (QStringList{"20340001", "20340002", "20350001", "20359999"}));
        QCOMPARE(tekst.count(tekst[2]), 3);   // the first heading line, three times
        vergelijkMetReferentie({tekst}, "recapstaat.txt");
    }
};

QTEST_GUILESS_MAIN(TestTotaalstaat)
#include "tst_totaalstaat.moc"
