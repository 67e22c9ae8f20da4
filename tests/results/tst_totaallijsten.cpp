// The lists of the results run that are made from the race stores alone (the
// clock statement, the basket list) and the statement of changes after claims:
// their text on a small fixture race against reference files, their pages, and
// a table of earlier and present prize lists.

#include "core/records.h"
#include "core/shared.h"
#include "platform/values.h"
#include "results/claims.h"
#include "results/klokstaat.h"
#include "results/korflijst.h"

#include "coresupport.h"
#include "testpaths.h"

#include <QTest>

using namespace qor;

Q_DECLARE_METATYPE(qor::PrRecord)

namespace {

const lijsten::Kop kKop{QStringLiteral("ABCD Samenspel"), QStringLiteral("A25-Quievrain"),
                        QDateTime(QDate(2026, 5, 2), QTime(9, 30))};

// The text form against a reference file of tests/data/results/lijsten. With
// QOR_GOLDEN_SCHRIJVEN set the reference is written instead (then read it!).
void vergelijkMetReferentie(const lijsten::Document &doc, const QString &naam)
{
    const QString pad = QStringLiteral(QOR_TEST_DATA "/results/lijsten/") + naam;
    const QByteArray tekst = lijsten::tekstvorm(doc);
    if (qEnvironmentVariableIsSet("QOR_GOLDEN_SCHRIJVEN"))
        QVERIFY(qortest::writeAll(pad, tekst));
    QVERIFY2(QFileInfo::exists(pad), qPrintable(pad));
    QCOMPARE(QString::fromLatin1(tekst), QString::fromLatin1(qortest::readAll(pad)));
}

PrRecord prijs(const char *lid, qint32 ring, double bedrag, qint16 getekende = 1)
{
    PrRecord r;
    r.Lliefh = QString::fromLatin1(lid);
    r.Ring = ring;
    r.Bedrag = bedrag;
    r.Getekende = getekende;
    return r;
}

reclamaties::Lidgegevens leden(const QString &lidnr)
{
    static const QHash<QString, QString> namen{{"20340001", "Jansen"}, {"20340002", "Pieters"}, {"20350001", "Smit"}};
    if (!namen.contains(lidnr.trimmed()))
        return {};
    return {true, lidnr.left(4), namen.value(lidnr.trimmed())};
}

} // namespace

class TestTotaallijsten : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;

    QString pad(const QString &rel) const { return m_folder->file(rel); }

    void lid(const QString &nr, const QString &naam, const QString &opUitslag = QString())
    {
        RecordStore &l = shared().lid;
        l.addNew();
        l.setField("NPO-lidnr", nr);
        l.setField("Naam", naam);
        l.setField("Naam op uitslag", opUitslag);
        qortest::fixture(l.update(), l.lastError());
    }
    void klok(const QString &nr, int klokNr, const QString &systeem)
    {
        RecordStore &k = shared().klok;
        k.addNew();
        k.setField("Ver", nr.left(4));
        k.setField("Lid", nr);
        k.setField("SLEUTEL", klokSleutel(nr, klokNr));
        k.setField("Systeem", systeem);
        qortest::fixture(k.update(), k.lastError());
    }
    void blad(const QString &org, const QString &nr)
    {
        RecordStore &p = shared().vspoule;
        p.addNew();
        p.setField("Inleg", 2);
        p.setField("Lokaal", nr.left(4));
        p.setField("Lid", nr);
        p.setField("OrgLid", org + nr);
        qortest::fixture(p.update(), p.lastError());
    }
    void duif(const QString &nr, int mand, qint64 ring, const QString &chip, const QString &band1 = QString(),
              const QString &band2 = QString())
    {
        RecordStore &d = shared().duif;
        d.addNew();
        d.setField("Lid", nr);
        d.setField("Mandnr", mand);
        d.setField("Ringkey", ringkey(25, ring));
        d.setField("Chipring", chip);
        d.setField("1e-band", band1);
        d.setField("2e-band", band2);
        qortest::fixture(d.update(), d.lastError());
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        QDir().mkpath(pad("vluchten"));
        QVERIFY(createStore(shared().lid, pad("lid"), LidRecord()));
        QVERIFY(createStore(shared().vspoule, pad("vluchten/Quievrain_poulen"), PouleRecord()));
        QVERIFY(createStore(shared().duif, pad("vluchten/Quievrain_duiven"), DuifRecord()));
        QVERIFY(createStore(shared().klok, pad("vluchten/Quievrain_klokken"), KlokRecord()));
        lid("20340001", "Jansen", "J. Jansen & Zn");
        lid("20340002", "Pieters");
        lid("20350001", "Smit");
    }
    void cleanup() { resetShared(); }

    // One row per clock in key order, a member with two clocks on two rows,
    // the system cut to its column, an owner missing from the member store
    // named by his number.
    void klokkenstaatPerKlok()
    {
        klok("20350001", 1, "UNIKON");
        klok("20340001", 2, "BENZING 2000 EXTRA");
        klok("20340001", 1, "TIPES");
        klok("20399999", 1, "BRICON");
        const klokstaat::Invoer invoer = klokstaat::lezen("ABC");
        QVERIFY(invoer.klokken);
        vergelijkMetReferentie(klokstaat::opmaken(kKop, invoer), "klokkenstaat.txt");
    }

    // Without clocks: the participants of the organisation only, with an
    // empty clock column; without either: nothing.
    void klokkenstaatPerDeelnemer()
    {
        QVERIFY(klokstaat::lezen("ABC").rijen.isEmpty());
        blad("ABC", "20340002");
        blad("XYZ", "20350001");
        blad("ABC", "20340001");
        const klokstaat::Invoer invoer = klokstaat::lezen("ABC");
        QVERIFY(!invoer.klokken);
        vergelijkMetReferentie(klokstaat::opmaken(kKop, invoer), "klokkenstaat-deelnemers.txt");
    }

    // 24 rows on the first page, 25 on the next, each page under the full
    // heading.
    void klokkenstaatPaginas_data()
    {
        QTest::addColumn<int>("klokken");
        QTest::addColumn<QList<int>>("rijenPerPagina");
        QTest::newRow("24") << 24 << QList<int>{24};
        QTest::newRow("25") << 25 << QList<int>{24, 1};
        QTest::newRow("50") << 50 << QList<int>{24, 25, 1};
    }
    void klokkenstaatPaginas()
    {
        QFETCH(int, klokken);
        QFETCH(QList<int>, rijenPerPagina);
        klokstaat::Invoer invoer;
        invoer.klokken = true;
        for (int n = 0; n < klokken; ++n)
            invoer.rijen.append({QStringLiteral("Lid %1").arg(n), QStringLiteral("TIPES"), QStringLiteral("2034")});
        const lijsten::Document doc = klokstaat::opmaken(kKop, invoer);
        QList<int> rijen;
        for (const lijsten::Pagina &p : doc) {
            QVERIFY(p.at(1).startsWith("KLOKKENSTAAT van inzetlokaal: 2034"));
            rijen << int(p.size() - 6) / 2;
        }
        QCOMPARE(rijen, rijenPerPagina);
    }

    // All baskets (basket 0 first, a page per basket), chip ring or the two
    // bands, the text file's heading against the printed one.
    void mandenlijst()
    {
        duif("20340001", 3, 1000001, "A1B2C3D4");
        duif("20340002", 0, 1000002, QString(), "123", "456");
        duif("20350001", 3, 1000003, "0000FFFF");
        duif("20340001", 12, 1000004, "11111111");
        const QList<mandenlijst::Duif> duiven = mandenlijst::lezen();
        QCOMPARE(duiven.size(), 4);
        vergelijkMetReferentie(mandenlijst::opmaken(kKop, duiven, 9999, false), "mandenlijst.txt");
        for (int alle : {0, -1, 9999, 12345})
            QCOMPARE(mandenlijst::opmaken(kKop, duiven, alle, false).size(), 3);

        const lijsten::Document een = mandenlijst::opmaken(kKop, duiven, 3, true);
        QCOMPARE(een.size(), 1);
        QCOMPARE(een[0].size(), 5 + 2);
        QCOMPARE(een[0][0], QStringLiteral("ABCD Samenspel, A25-Quievrain, losdatum/inkorfdatum: 02/05/2026"));
        QCOMPARE(een[0][3], QStringLiteral("NAAM                    NPO-LIDNR     ALU-RING    CHIP/BAND      MANDNR"));

        QVERIFY(mandenlijst::opmaken(kKop, duiven, 7, false).isEmpty());
        QCOMPARE(mandenlijst::geenGegevens(12), QStringLiteral("er zijn geen gegevens voor mandnr:  12 in het bestand!!"));
    }

    // Earlier against present prize lists: which lines, in which order, with
    // what money. Lines are told by their description and prize numbers.
    void reclamaties_data()
    {
        QTest::addColumn<QList<PrRecord>>("oud");
        QTest::addColumn<QList<PrRecord>>("nieuw");
        QTest::addColumn<QStringList>("regels");
        QTest::addColumn<qint64>("minus");
        QTest::addColumn<qint64>("plus");

        const PrRecord a = prijs("20340001", 1000001, 10.0), b = prijs("20340002", 1000002, 8.0),
                       c = prijs("20350001", 1000003, 6.0), d = prijs("20340001", 1000004, 4.0);
        const PrRecord x = prijs("20350001", 1000009, 7.5);
        QTest::newRow("gelijk") << QList{a, b, c} << QList{a, b, c} << QStringList{} << 0LL << 0LL;
        QTest::newRow("alleen getekende")
            << QList{a, b} << QList{a, prijs("20340002", 1000002, 8.0, 3)}
            << QStringList{"2034 Pieters 2 2 GET. WAS: 1 GET. WORDT: 3"} << 0LL << 0LL;
        QTest::newRow("prijzengeld lager")
            << QList{a, b} << QList{prijs("20340001", 1000001, 7.25), b}
            << QStringList{"2034 Jansen 1 1 POULEN/PRIJZENGELD GEWIJZIGD 2.75"} << 275LL << 0LL;
        QTest::newRow("andere ring")
            << QList{a, b, c} << QList{prijs("20340001", 1000007, 10.0), b, c}
            << QStringList{"2034 Jansen 1 1 RINGNR. WAS: 1000001 RINGNR. WORDT: 1000007"} << 0LL << 0LL;
        QTest::newRow("ingevoegd bovenaan")
            << QList{a, b, c, d} << QList{x, a, b, c, d}
            << QStringList{"2035 Smit 1 PRIJS (TUSSEN)TOEGEVOEGD) 20350001 1000009 7.50"} << 0LL << 750LL;
        QTest::newRow("verwijderd")
            << QList{a, b, c, d} << QList{a, c, d}
            << QStringList{"2034 Pieters 2 PRIJS VERWIJDERD/VERPLAATST 20340002 1000002 8.00"} << 800LL << 0LL;
        QTest::newRow("vervangen")
            << QList{a, b, c, d} << QList{a, x, c, d}
            << QStringList{"2034 Pieters 2 PRIJS VERWIJDERD/VERPLAATST 20340002 1000002 8.00",
                           "2035 Smit 2 PRIJS (TUSSEN)TOEGEVOEGD) 20350001 1000009 7.50"}
            << 800LL << 750LL;
        // Each pigeon's money change stands under its own line.
        QTest::newRow("gewisseld")
            << QList{a, b, c} << QList{prijs("20340002", 1000002, 10.0), prijs("20340001", 1000001, 8.0), c}
            << QStringList{"2034 Jansen 1 2 PRIJS PLAATS GEWISSELD",
                           "2034 Jansen 1 2 POULEN/PRIJZENGELD GEWIJZIGD 2.00",
                           "2034 Pieters 2 1 PRIJS PLAATS GEWISSELD",
                           "2034 Pieters 2 1 POULEN/PRIJZENGELD GEWIJZIGD 2.00"}
            << 200LL << 200LL;
        QTest::newRow("weg aan het eind")
            << QList{a, b, c} << QList{a, b}
            << QStringList{"2035 Smit 3 PRIJS VERWIJDERD/VERPLAATST 20350001 1000003 6.00"} << 600LL << 0LL;
        // Prizes after the last one of the earlier list count too.
        QTest::newRow("erbij aan het eind")
            << QList{a, b} << QList{a, b, c, x}
            << QStringList{"2035 Smit 3 PRIJS (TUSSEN)TOEGEVOEGD) 20350001 1000003 6.00",
                           "2035 Smit 4 PRIJS (TUSSEN)TOEGEVOEGD) 20350001 1000009 7.50"}
            << 0LL << 1350LL;
        // A member missing from the member store keeps his line, so the sums
        // add up; the comparison stays in step.
        QTest::newRow("onbekend lid weg")
            << QList{prijs("20999999", 1000008, 5.0), a, b} << QList{a, b}
            << QStringList{"2099 1 PRIJS VERWIJDERD/VERPLAATST 20999999 1000008 5.00"} << 500LL << 0LL;
        QTest::newRow("geen nieuwe prijzen") << QList{a, b} << QList<PrRecord>{} << QStringList{} << 0LL << 0LL;
    }
    void reclamaties()
    {
        QFETCH(QList<PrRecord>, oud);
        QFETCH(QList<PrRecord>, nieuw);
        QFETCH(QStringList, regels);
        QFETCH(qint64, minus);
        QFETCH(qint64, plus);
        const reclamaties::Uitkomst u = reclamaties::vergelijken(oud, nieuw, {kKop, 120}, leden, 60);
        QCOMPARE(u.minus, minus);
        QCOMPARE(u.plus, plus);
        if (regels.isEmpty()) {
            QVERIFY(u.document.isEmpty());
            return;
        }
        QCOMPARE(u.document.size(), 1);
        const lijsten::Pagina &p = u.document[0];
        // Heading of seven lines, the change lines, and the closing lines
        // only when money changed.
        const bool slot = minus + plus != 0;
        QCOMPARE(p.size(), 7 + regels.size() + (slot ? 2 : 0));
        QStringList gevonden;
        for (int n = 7; n < 7 + regels.size(); ++n)
            gevonden << p[n].simplified();
        QCOMPARE(gevonden, regels);
        if (slot)
            QCOMPARE(p.last().simplified(),
                     QStringLiteral("SOM VAN DE WIJZIGINGEN EUR. %1 %2")
                         .arg(values::Format(minus / 100.0, "####0.00"), values::Format(plus / 100.0, "####0.00")));
    }

    // The whole statement as written: heading, columns, closing lines.
    void reclamatiesTekst()
    {
        const PrRecord a = prijs("20340001", 1000001, 10.0), b = prijs("20340002", 1000002, 8.0),
                       c = prijs("20350001", 1000003, 6.0);
        const reclamaties::Uitkomst u =
            reclamaties::vergelijken({a, b, c}, {prijs("20340001", 1000001, 12.5, 2), c, b, prijs("20340002", 1000005, 1)},
                                     {kKop, 120}, leden, 60);
        vergelijkMetReferentie(u.document, "reclamaties.txt");
    }

    // A new page after as many change lines as a page holds.
    void reclamatiesPaginas()
    {
        QList<PrRecord> oud, nieuw;
        for (int n = 1; n <= 7; ++n) {
            oud << prijs("20340001", 1000000 + n, 1.0);
            nieuw << prijs("20340001", 1000000 + n, 2.0);
        }
        const reclamaties::Uitkomst u = reclamaties::vergelijken(oud, nieuw, {kKop, 120}, leden, 3);
        QCOMPARE(u.document.size(), 3);
        QCOMPARE(u.document[0].size(), 7 + 3);
        QCOMPARE(u.document[2].size(), 7 + 1 + 2);
        QCOMPARE(u.plus, 700);
    }
};

QTEST_GUILESS_MAIN(TestTotaallijsten)
#include "tst_totaallijsten.moc"
