// The guard of the race-day tables, driven by the random keyboard-and-click
// test (platform/support_willekeurig.h): the basketing window (pigeon table,
// pool rows, the member pool sheet), the arrivals window (clock table,
// pigeon table, the control-data box), the member pool sheet on its own and
// the season ledger. Basketing: no pigeon without its sheet, no two pigeons
// with one key; arrivals: every arrival within its clock's times; the pool
// sheet shows what the sheet holds; the ledger's saldo follows its rule and a
// payment confirmed is on disk at once.

#include "basketing/support_willekeurigvensters.h"

#include <QTest>

using namespace qortest::willekeurig;

class TestGuiWillekeurig : public QObject {
    Q_OBJECT
private slots:
    void basketingByRandomKeys_data() { zaden({1, 2, 3, 4, 5, 6}, 500); }
    void basketingByRandomKeys();
    void arrivalsByRandomKeys_data() { zaden({1, 2, 3, 4, 5, 6}, 500); }
    void arrivalsByRandomKeys();
    void poolSheetByRandomKeys_data() { zaden({1, 2, 3}, 300); }
    void poolSheetByRandomKeys();
    void seasonLedgerByRandomKeys_data() { zaden({1, 2, 3}, 300); }
    void seasonLedgerByRandomKeys();
    void shortestSequencesFound_data();
    void shortestSequencesFound();

private:
    // The window of a name in the shortest-sequence table.
    Proefvenster *venster(const QString &naam);

    std::unique_ptr<Proefvenster> m_venster;
};

void TestGuiWillekeurig::basketingByRandomKeys()
{
    QFETCH(quint32, zaad);
    QFETCH(int, aantal);
    beproeven(*venster(QStringLiteral("inkorven")), zaad, aantal);
}

void TestGuiWillekeurig::arrivalsByRandomKeys()
{
    QFETCH(quint32, zaad);
    QFETCH(int, aantal);
    beproeven(*venster(QStringLiteral("aankomsten")), zaad, aantal);
}

void TestGuiWillekeurig::poolSheetByRandomKeys()
{
    QFETCH(quint32, zaad);
    QFETCH(int, aantal);
    beproeven(*venster(QStringLiteral("poulstaat")), zaad, aantal);
}

void TestGuiWillekeurig::seasonLedgerByRandomKeys()
{
    QFETCH(quint32, zaad);
    QFETCH(int, aantal);
    beproeven(*venster(QStringLiteral("jaartotaal")), zaad, aantal);
}

Proefvenster *TestGuiWillekeurig::venster(const QString &naam)
{
    if (naam == QLatin1String("inkorven"))
        m_venster = inkorvenProef();
    else if (naam == QLatin1String("aankomsten"))
        m_venster = aankomstenProef();
    else if (naam == QLatin1String("poulstaat"))
        m_venster = poulstaatProef();
    else if (naam == QLatin1String("jaartotaal"))
        m_venster = jaartotaalProef();
    else
        m_venster.reset();
    return m_venster.get();
}

// The shortest sequences this test found, replayed as they were: the steps
// of a seed by their place in its sequence.
void TestGuiWillekeurig::shortestSequencesFound_data()
{
    kortsteReeksKolommen();
    // '0' Enter '5' ("Er is nog geen inleg ingevoerd!": Nee), a click on the
    // ring table, Enter: the ring was stored as a pigeon without a stake.
    QTest::newRow("ring table without a stake") << QStringLiteral("inkorven") << 2u << QList<int>{39, 40, 55, 56, 57} << QString();
    // Clicks on the station table and the pool rows: a cell left highlighted
    // beside the current one.
    QTest::newRow("one cell shown current") << QStringLiteral("inkorven") << 2u << QList<int>{15, 16, 21, 22, 24, 25, 26} << QString();
    // Down on the pool rows: the level highlighted, the cursor on INLEG.
    QTest::newRow("arrow onto a column the window skips") << QStringLiteral("inkorven") << 4u << QList<int>{158} << QString();
    // Escape ("Nee"), Tab onto the pool row's level, '9': the key reached the
    // pool rows before their focus step had made a cell current, and went nowhere.
    QTest::newRow("key on the pool row's level") << QStringLiteral("inkorven") << 6u << QList<int>{142, 145, 147, 148, 149} << QString();
    // A double click on "Dag" of pigeon 4, '5': the key opened "Dag", then the
    // table's focus step moved the cursor to "Get(1)" and the key was gone.
    QTest::newRow("double click on the day") << QStringLiteral("aankomsten") << 5u << QList<int>{42, 44, 45, 46, 47} << QString();
    // Enter on the member, Tab ("Er is nog geen inleg ingevoerd!": Nee), '7',
    // a click on the member's "NPO-vernr", a click on the ring table, Tab,
    // Enter: a pigeon was stored for a member with no sheet, stored or in hand.
    QTest::newRow("pigeon stored after a click on the member")
        << QStringLiteral("inkorven") << 8u << QList<int>{4, 5, 10, 11, 14, 16, 18}
        << QString();
    // "70" refused as the arrival time (Escape), later stored as it stood.
    QTest::newRow("refused arrival time stored later")
        << QStringLiteral("aankomsten") << 1u
        << QList<int>{36, 58, 59, 60, 61, 62, 63, 64, 86, 87, 88, 89, 90, 91, 92,
                      99, 100, 101, 105, 106, 107, 111, 112, 113, 117, 118, 119, 120, 121}
        << QString();
    // A click on "Lid betaald", '4', Tab: the payment was on screen and not
    // on disk until the window closed.
    QTest::newRow("payment on disk at once") << QStringLiteral("jaartotaal") << 11u << QList<int>{38, 39, 40} << QString();
    // ... '1' Enter in the pigeon table's year ("Jaartal vaste voetring moet
    // uit twee posities bestaan!!": Enter), a click on "Chipring", '0': the
    // refused cell was opened again after the click and took the key.
    QTest::newRow("a click after a refusal holds")
        << QStringLiteral("poulstaat") << 1u
        << QList<int>{4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  106,
                      107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
                      120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132}
        << QString();
    // A double click on P1's count, '6' Tab '8', a double click on P2's count
    // ("Het aantal serie's * 2 is groter dan het aantal duiven op inleg!":
    // Nee): the refused count stayed in its cell, the sheet holds none.
    QTest::newRow("a refused count shows what the sheet holds")
        << QStringLiteral("poulstaat") << 52354002u << QList<int>{12, 14, 16, 19, 21}
        << QStringLiteral("de geweigerde telling blijft in de cel staan");
    // The member pool sheet closed and opened again, a count typed and the
    // pigeons entered: a pigeon was stored for a sheet with no stake.
    QTest::newRow("no pigeon without its stake from the pool sheet")
        << QStringLiteral("poulstaat") << 52354005u << [] {
               QList<int> n;
               for (int i = 10; i <= 81; ++i)
                   n << i;
               return n;
           }()
        << QStringLiteral("een duif opgeslagen bij inleg 0");
}

void TestGuiWillekeurig::shortestSequencesFound()
{
    kortsteReeks([this](const QString &naam) { return venster(naam); });
}

QTEST_MAIN(TestGuiWillekeurig)
#include "tst_gui_willekeurig.moc"
