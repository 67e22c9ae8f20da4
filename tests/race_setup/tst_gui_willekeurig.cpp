// The race set-up windows driven by the random keyboard-and-click test
// (platform/support_willekeurig.h): the pool-system editor, the special
// options' tables, the race programme editor and the release sites. After
// every step their files, read anew as after a stop, are whole, hold what
// the window showed when it saved them (the programme editor: what it shows
// now, as it stores every confirmed row at once), and are what the program
// reads back.

#include "race_setup/support_willekeurigvensters.h"

#include <QTest>

using namespace qortest::willekeurig;

class TestGuiWillekeurig : public QObject {
    Q_OBJECT
private slots:
    // 74018: Escape reached the editor after a step had closed it, and its
    // save question ran while the window was taken down.
    void poolSystemsByRandomKeys_data() { zaden({1, 2, 3, 74018}, 200); }
    void poolSystemsByRandomKeys() { m_vensters.proef(QStringLiteral("profiel")); }
    void specialOptionsByRandomKeys_data() { zaden({1, 2, 3}, 200); }
    void specialOptionsByRandomKeys() { m_vensters.proef(QStringLiteral("special")); }
    void raceProgrammeByRandomKeys_data() { zaden({1, 2, 3}, 200); }
    void raceProgrammeByRandomKeys() { m_vensters.proef(QStringLiteral("programma")); }
    // 74022: the export's file dialog and "bestaat al" answered Enter and
    // "Nee" without end.
    void releaseSitesByRandomKeys_data() { zaden({1, 2, 3, 74022}, 200); }
    void releaseSitesByRandomKeys() { m_vensters.proef(QStringLiteral("losplaats")); }
    void shortestSequencesFound_data();
    void shortestSequencesFound() { m_vensters.kortsteReeks(); }

private:
    Vensters m_vensters{
        {"profiel", profielProef},
        {"special", specialProef},
        {"programma", programmaProef},
        {"losplaats", losplaatsProef},
    };
};

// The shortest sequences this test found, replayed as they were: the steps
// of a seed by their place in its sequence.
void TestGuiWillekeurig::shortestSequencesFound_data()
{
    kortsteReeksKolommen();
    // The same on the ring series: a click on "start serie", Enter, a double
    // click on "start serie".
    QTest::newRow("a double click without its press") << QStringLiteral("special") << 2u << QList<int>{56, 76, 90}
                                                       << QString();
    // '9' typed, and the window taken down with the cell in edit: the edit
    // reached the after-edit step of a window already gone (a crash).
    QTest::newRow("a window taken down in an edit") << QStringLiteral("losplaats") << 2u << QList<int>{5} << QString();
    // Enter four times, "41111" typed, "Klaar/stoppen" (save): a number too
    // long for its field was saved, and the file is no longer read.
    QTest::newRow("a number too long for the pool system's file")
        << QStringLiteral("profiel") << 52354009u << QList<int>{60, 61, 62, 63, 64, 67, 68, 69, 73, 85}
        << QString();
    // Right, '4', Enter: the programme row confirmed stayed in memory until
    // "Klaar / OK", and a stop lost it.
    QTest::newRow("a confirmed programme row kept only on screen")
        << QStringLiteral("programma") << 1003u << QList<int>{2, 3, 4} << QString();
    // "Klaar / OK" completes the names and closes in one step: the disk holds
    // what the window showed as it closed, not what it showed before.
    QTest::newRow("names completed by the step that closes")
        << QStringLiteral("programma") << 1028u << QList<int>{24} << QString();
    // '3' Down makes a duplicate number "0000" (stored), Escape; then Enter
    // three times, Space, a click in "Naar EC-klok" and Escape: the screen
    // showed "0001" where the disk held "0000".
    QTest::newRow("a duplicate race number shown otherwise than stored")
        << QStringLiteral("programma") << 152016u << QList<int>{258, 280, 281, 282, 283, 286, 287, 291, 292}
        << QString();
}

QTEST_MAIN(TestGuiWillekeurig)
#include "tst_gui_willekeurig.moc"
