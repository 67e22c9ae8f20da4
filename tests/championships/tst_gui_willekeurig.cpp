// The championship windows and the fond-club selection driven by the random
// keyboard-and-click test (platform/support_willekeurig.h): the
// championship table, the derby and team participants (stored at once: after
// every step the championship's store, read anew as after a stop, holds what
// the register shows) and the fond club's member list.

#include "championships/support_willekeurigvensters.h"

#include <QTest>

using namespace qortest::willekeurig;

class TestGuiWillekeurig : public QObject {
    Q_OBJECT
private slots:
    void championshipsByRandomKeys_data() { zaden({1, 2, 3}, 200); }
    void championshipsByRandomKeys() { m_vensters.proef(QStringLiteral("kampioen")); }
    void derbyByRandomKeys_data() { zaden({1, 2, 3}, 200); }
    void derbyByRandomKeys() { m_vensters.proef(QStringLiteral("derby")); }
    void teamsByRandomKeys_data() { zaden({1, 2, 3}, 200); }
    void teamsByRandomKeys() { m_vensters.proef(QStringLiteral("ploeg")); }
    void fondClubByRandomKeys_data() { zaden({1, 2, 3}, 200); }
    void fondClubByRandomKeys() { m_vensters.proef(QStringLiteral("fondclub")); }
    void shortestSequencesFound_data();
    void shortestSequencesFound() { m_vensters.kortsteReeks(); }

private:
    Vensters m_vensters{
        {"kampioen", kampioenProef},
        {"derby", derbyProef},
        {"ploeg", ploegProef},
        {"fondclub", fondclubProef},
    };
};

// The shortest sequences this test found, replayed as they were: the steps
// of a seed by their place in its sequence.
void TestGuiWillekeurig::shortestSequencesFound_data()
{
    kortsteReeksKolommen();
    // A double click on "Ploeg", Enter (on to "NPO-nr"), a double click on
    // "Ploeg" again: the editor opened on "Ploeg" while "NPO-nr" was current.
    QTest::newRow("a double click without its press") << QStringLiteral("ploeg") << 3u << QList<int>{20, 25, 26}
                                                       << QString();
    // Ring 3 typed on row 1, then on row 2, and a click on: the store held
    // the pigeon once, under row 2's member, the register showed it twice.
    QTest::newRow("a ring typed again on another row") << QStringLiteral("derby") << 73024u
                                                        << QList<int>{100, 101, 107, 108, 109} << QString();
    // Enter on "Jaar", '2' on the ring, "Duif verwijderen" answered Escape,
    // Escape: the click on the button stored ring 2; the register emptied its
    // list as it closed and was last seen with the old ring.
    QTest::newRow("a ring confirmed by a removal not done") << QStringLiteral("derby") << 92020u
                                                                  << QList<int>{18, 21, 24, 25, 26} << QString();
    // '2' on "NPO-nr", confirmed by a double click on it and refused
    // ("NPO-lidnummer niet in het bestand!": Escape): the cell opened while
    // the box held the focus, and the next key went to the table, not into it.
    QTest::newRow("a refused member number clicked again") << QStringLiteral("ploeg") << 92015u
                                                            << QList<int>{26, 28, 29, 30, 31} << QString();
    // An eleven-digit ring typed on a row and confirmed by a click on
    // another row: the store cut the key to its sixteen characters, so the
    // pigeon stood on disk under a key the register did not show.
    QTest::newRow("a ring longer than a key holds") << QStringLiteral("derby") << 98208u
                                                   << QList<int>{45, 46, 47, 48, 49, 50, 51, 52, 54, 55, 56, 57, 58}
                                                   << QString();
    // Year 6 on row 1, two rows more, ring 5 on row 1 and again on row 2,
    // Enter: the store lost the pigeon while the register still showed it
    // on row 1.
    QTest::newRow("a ring typed again on a row without a year") << QStringLiteral("derby") << 123515u
                                                                << QList<int>{82, 83, 95, 115, 137, 149, 150, 298, 299, 300}
                                                                << QString();
    // F2 on a member number, '9' typed after it, "Klaar / OK": the list was
    // written with the nine-digit number, no member, whose check never ran.
    QTest::newRow("a number typed on and written by the closing button") << QStringLiteral("fondclub") << 99714u
                                                                        << QList<int>{0, 1, 2, 4} << QString();
}

QTEST_MAIN(TestGuiWillekeurig)
#include "tst_gui_willekeurig.moc"
