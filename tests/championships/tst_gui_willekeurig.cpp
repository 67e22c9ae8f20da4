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
    void championshipsByRandomKeys() { proef(QStringLiteral("kampioen")); }
    void derbyByRandomKeys_data() { zaden({1, 2, 3}, 200); }
    void derbyByRandomKeys() { proef(QStringLiteral("derby")); }
    void teamsByRandomKeys_data() { zaden({1, 2, 3}, 200); }
    void teamsByRandomKeys() { proef(QStringLiteral("ploeg")); }
    void fondClubByRandomKeys_data() { zaden({1, 2, 3}, 200); }
    void fondClubByRandomKeys() { proef(QStringLiteral("fondclub")); }
    void shortestSequencesFound_data();
    void shortestSequencesFound();

private:
    void proef(const QString &naam)
    {
        QFETCH(quint32, zaad);
        QFETCH(int, aantal);
        beproeven(*venster(naam), zaad, aantal);
    }
    // The window of a name in the shortest-sequence table.
    Proefvenster *venster(const QString &naam)
    {
        if (naam == QLatin1String("kampioen"))
            m_venster = kampioenProef();
        else if (naam == QLatin1String("derby"))
            m_venster = derbyProef();
        else if (naam == QLatin1String("ploeg"))
            m_venster = ploegProef();
        else if (naam == QLatin1String("fondclub"))
            m_venster = fondclubProef();
        else
            m_venster.reset();
        return m_venster.get();
    }

    std::unique_ptr<Proefvenster> m_venster;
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
}

void TestGuiWillekeurig::shortestSequencesFound()
{
    kortsteReeks([this](const QString &naam) { return venster(naam); });
}

QTEST_MAIN(TestGuiWillekeurig)
#include "tst_gui_willekeurig.moc"
