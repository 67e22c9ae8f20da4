// The pool legend: the table of a new installation, the names sent (cut to
// four letters, blanks as their line's "P00"), the Tauris packing, and both
// senders against simulated clocks (a Tipes clock refusing a level).

#include "clocks/legenda.h"
#include "clocks/link.h"
#include "clocks/primitives.h"
#include "clocks/support_clocksim.h"
#include "platform/grid.h"

#include "testsupport.h"

#include <QtTest>

using namespace qor;
using namespace qor::clocks;
using clocksim::ScriptApparaat;
using clocksim::TipesApparaat;

namespace {
// A new installation's legend.
struct NieuweLegenda : Grid {
    NieuweLegenda() { legenda::opmaken(*this); }
};
} // namespace

class TestLegenda : public QObject {
    Q_OBJECT

private slots:
    void nieuweTabel()
    {
        const NieuweLegenda t;
        QCOMPARE(t.cols(), 19);
        QCOMPARE(t.rows(), 33);
        QCOMPARE(t.textMatrix(0, 2), "Niveau 2");
        QCOMPARE(t.textMatrix(0, 3), "niveau 3");
        QCOMPARE(t.textMatrix(1, 0), "regel 01");
        QCOMPARE(t.textMatrix(32, 0), "regel 32");
        QCOMPARE(t.textMatrix(32, 18), "P32");
    }

    void namenEnRecords()
    {
        NieuweLegenda t;
        t.setTextMatrix(3, 2, "abcde");
        t.setTextMatrix(4, 2, "ab");
        t.setTextMatrix(5, 2, "   ");
        QCOMPARE(legenda::naam(t, 3, 2), "abcd");
        QCOMPARE(legenda::naam(t, 4, 2), "ab  ");
        QCOMPARE(legenda::naam(t, 5, 2), "P05 ");
        const QByteArray r = legenda::tipesRecord(t, 2);
        QCOMPARE(r.size(), 128);
        QVERIFY(r.startsWith("02\tP01 \tP02 \tabcd\tab  \tP05 \t"));
        QVERIFY(r.endsWith("P25 \x04"));

        QCOMPARE(legenda::taurisNaam("P01 "), QByteArray("\xC1\x04\x40", 3));
        QCOMPARE(legenda::taurisNaam("    "), QByteArray(3, '\0'));
        const QByteArray b = legenda::taurisBlok(t);
        QCOMPARE(b.size(), 753);
        QVERIFY(b.startsWith(">8") && b.endsWith(">"));
        // Level 2, line 3: the upper-case form of the cut name.
        QCOMPARE(b.mid(2 + (25 + 2) * 3, 3), legenda::taurisNaam("ABCD"));
    }

    void tipesZendenMetWeigering()
    {
        NieuweLegenda t;
        TipesApparaat klok;
        klok.setAntwoord(tipes::VersieLezen, "V2.1");
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v(*poort);
        QList<int> geweigerd;
        QCOMPARE(int(tipeslegendaZenden(v, 1, false, t, {}, &geweigerd)), int(Uitkomst::Ok));
        QVERIFY(geweigerd.isEmpty());
        // Every level went with its own record; the last one is the clock's now.
        QCOMPARE(klok.payload(tipes::LegendaZenden), legenda::tipesRecord(t, 10));
        QCOMPARE(klok.ontvangen().count(char(tipes::LegendaZenden)), 10);
    }

    // A level the clock does not echo is not counted as sent; the others go.
    void tipesNiveauGeweigerd()
    {
        NieuweLegenda t;
        ScriptApparaat klok;
        klok.na(1, QByteArray(1, char(tipes::VersieLezen)) + "V2\x04");
        for (int niveau = 1; niveau <= 10; ++niveau) {
            const QByteArray r = legenda::tipesRecord(t, niveau);
            if (niveau == 4) {
                klok.na(1, "?");   // no echo of the command: level 4 not taken
                continue;
            }
            klok.na(1, QByteArray(1, char(tipes::LegendaZenden)));
            for (char c : r)
                klok.na(1, QByteArray(1, c));
        }
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v(*poort);
        QList<int> geweigerd;
        QCOMPARE(int(tipeslegendaZenden(v, 1, false, t, {}, &geweigerd)), int(Uitkomst::Fout));
        QCOMPARE(geweigerd, QList<int>{4});
    }

    void taurisZenden()
    {
        NieuweLegenda t;
        ScriptApparaat klok;
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v(*poort);
        QCOMPARE(int(taurislegendaZenden(v, 1, t, {})), int(Uitkomst::Ok));
        QTRY_COMPARE(klok.ontvangen(), legenda::taurisBlok(t));
    }
};

QTEST_GUILESS_MAIN(TestLegenda)
#include "tst_legenda.moc"
