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
    // A window a step closes opens again and the run goes on, so every
    // seed takes all its steps: 200 each keeps the suite's time.
    void basketingByRandomKeys_data() { zaden({1, 2, 3, 4, 5, 6}, 200); }
    void basketingByRandomKeys() { m_vensters.proef(QStringLiteral("inkorven")); }
    void arrivalsByRandomKeys_data() { zaden({1, 2, 3, 4, 5, 6, 940115}, 200); }
    void arrivalsByRandomKeys() { m_vensters.proef(QStringLiteral("aankomsten")); }
    void poolSheetByRandomKeys_data() { zaden({1, 2, 3}, 300); }
    void poolSheetByRandomKeys() { m_vensters.proef(QStringLiteral("poulstaat")); }
    void seasonLedgerByRandomKeys_data() { zaden({1, 2, 3}, 300); }
    void seasonLedgerByRandomKeys() { m_vensters.proef(QStringLiteral("jaartotaal")); }
    void shortestSequencesFound_data();
    void shortestSequencesFound() { m_vensters.kortsteReeks(); }

private:
    Vensters m_vensters{
        {"inkorven", inkorvenProef},
        {"aankomsten", aankomstenProef},
        {"poulstaat", poulstaatProef},
        {"jaartotaal", jaartotaalProef},
    };
};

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
    // Enter ("Er is nog geen inleg ingevoerd!": Nee), the member pool sheet
    // by a double click and counts typed there, a ring taken from the ring
    // table with Enter: the pigeon was stored, its sheet only in the table.
    QTest::newRow("pigeon stored before its sheet")
        << QStringLiteral("inkorven") << 111u << QList<int>{35, 36, 45, 46, 47, 48, 65, 66, 67, 68} << QString();
    // A double click on the second sheet row's "Status", '0': the key
    // opened nothing there and went on as a search, moving the cursor to
    // the first row's INLEG, where nothing showed it.
    QTest::newRow("key on a sheet row's status")
        << QStringLiteral("inkorven") << 7040u << QList<int>{72, 73, 74, 75, 76, 77, 78, 79} << QString();
    // The member pool sheet of an organisation without a result-list fee:
    // after the last pool the cursor went to the hidden result-list row,
    // and the keys typed next into a cell out of sight.
    // The '4' typed there then stands in that row's editor; the Escape that
    // closes the windows at the end of the sequence drops it, as it should.
    QTest::newRow("last pool of a sheet without result list")
        << QStringLiteral("inkorven") << 7004u << QList<int>{77, 79, 81, 82, 83, 85, 86, 91, 92, 94, 95, 96, 97, 98}
        << QString();
    // Enter, a click on the second sheet row's "Uitslag" ("Er is nog geen
    // inleg ingevoerd!": Escape), '7': that organisation charges no result
    // list, its headers hid the column clicked, and the key went into it.
    QTest::newRow("click on a fee another organisation charges")
        << QStringLiteral("inkorven") << 7023u << QList<int>{128, 131, 132, 133} << QString();
    // The member pool sheet: a click on the result-list count, '2' '0'
    // typed, a double click on the same cell: its first click confirmed the
    // count and the cursor went on to the first pool, the second opened the
    // result-list count again, an editor away from the cursor.
    QTest::newRow("double click on a refused result-list count")
        << QStringLiteral("inkorven") << 9018u << QList<int>{48, 52, 53, 57, 58, 59} << QString();
    // '5' '1' as the year, Enter, 'V' in the ring, a click on the station
    // table: the letter was read as ring 0 and the pigeon stored with it.
    QTest::newRow("letter as the ring")
        << QStringLiteral("inkorven") << 9140u << QList<int>{0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 19, 20} << QString();
    // Clicks on the member rows with a sheet in hand, the station's row
    // double clicked and then clicked ("Wedvluchtgegevens zijn nog niet
    // opgeslagen!": Ja, then Enter): a pigeon stood stored for the member in
    // hand while his sheet held no stake.
    QTest::newRow("pigeon stored under a sheet without a stake")
        << QStringLiteral("inkorven") << 61060u
        << QList<int>{57, 61, 62, 64, 65, 66, 67, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,
                      81, 82, 89, 90, 91, 92, 93, 94, 118, 119, 120, 121, 122, 123, 124, 125}
        << QString();
    // A stake, the pigeons, a year and a click on "Chipring", Escape ("Het
    // venster sluiten?": Nee), '6' '0' Enter: a pigeon stood stored with
    // ring 0, no ring at all.
    QTest::newRow("pigeon stored with ring 0")
        << QStringLiteral("inkorven") << 84021u << QList<int>{13, 15, 18, 20, 22, 23, 24, 25, 26, 27} << QString();
    // A ring from the ring table, 'V' typed over it and refused, then '3'
    // Enter in another cell of the row: the row was stored with ring "V".
    QTest::newRow("refused ring stored with another cell")
        << QStringLiteral("poulstaat") << 85005u << QList<int>{0, 2, 7, 8, 9, 10, 11, 12, 13} << QString();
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
    // Counts typed and refused in the member pool sheet and the sheet table,
    // "Volgende deelnemer", the window closed and opened again, then more
    // counts in the sheet table: POULE 2 showed 27 while the sheet held 0.
    QTest::newRow("a pool count shown and not held")
        << QStringLiteral("poulstaat") << 56634914u
        << QList<int>{283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 293, 294, 295, 296, 297, 298, 299,
                      300, 301, 302, 303, 304, 305, 329, 330, 331, 332, 333, 334, 335, 336, 337, 338, 339,
                      340, 341, 342, 343, 344, 345, 346, 347, 348, 349, 350, 351, 352, 353, 354, 355, 356,
                      357, 358, 359, 360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370, 371, 372, 373,
                      374, 375, 376, 377, 378}
        << QString();
    QTest::newRow("a refused count shows what the sheet holds")
        << QStringLiteral("poulstaat") << 52354002u << QList<int>{12, 14, 16, 19, 21}
        << QString();
    // The member pool sheet closed and opened again, a count typed and the
    // pigeons entered: a pigeon was stored for a sheet with no stake.
    QTest::newRow("no pigeon without its stake from the pool sheet")
        << QStringLiteral("poulstaat") << 52354005u << [] {
               QList<int> n;
               for (int i = 10; i <= 81; ++i)
                   n << i;
               return n;
           }()
        << QString();
    // A click on clock 1's set time, '3', End, a double click on the set
    // time: the set time was entered as the click took the focus, which moved
    // the cursor to the stop, and the double click opened the set time while
    // the stop was current.
    QTest::newRow("double click on the set time being typed") << QStringLiteral("aankomsten") << 108u << QList<int>{33, 44, 45, 46} << QString();
    // The control data ticked off and on, the participant chosen again,
    // "Doorgaan", a double click on the loft rings, a tick (the ring went to
    // the new pigeon row), Down: the row was stored under the ring of
    // another pigeon of his, a second pigeon with an existing key.
    QTest::newRow("ring of another pigeon taken from the loft rings")
        << QStringLiteral("aankomsten") << 101u << QList<int>{1, 3, 9, 42, 51, 94, 121, 151, 241, 244, 249} << QString();
    // A double click on pigeon 4's "Get(LL)", '9', Down: the row was stored
    // and the cursor moved to the next row with the cell still open.
    QTest::newRow("arrow down out of a cell being typed") << QStringLiteral("aankomsten") << 5003u << QList<int>{24, 27, 28} << QString();
    // A second clock, a time typed on pigeon 3 that was never given a clock:
    // stored as an arrival on clock 0.
    QTest::newRow("arrival without a clock") << QStringLiteral("aankomsten") << 5076u << QList<int>{7, 8, 71, 72, 73, 74, 75, 76, 79, 80, 81, 82}
                                             << QString();
    // '8' typed on a clock's number, later '8' as a pigeon's control clock:
    // stored, while no clock of his is keyed 08.
    QTest::newRow("clock number typed over")
        << QStringLiteral("aankomsten") << 5284u
        << QList<int>{85,  86,  87,  88,  89,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
                      113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 148, 149, 150, 151,
                      152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169}
        << QString();
    // Clicks on PIETERS's row (no Enter) while JANSEN's clocks and pigeons
    // were in hand, "Volgende klok": the clock was made for PIETERS, and
    // JANSEN's pigeon stored with it as its control clock.
    QTest::newRow("clock made for the participant clicked, not the one in hand")
        << QStringLiteral("aankomsten") << 5071u
        << QList<int>{28,  29,  30,  31,  32,  33,  34,  35,  36,  84,  85,  86,  87,  88,  89,  90,  91,
                      92,  93,  94,  114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127,
                      128, 129, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152}
        << QString();
    // A refused deviation put back in its cell, then a click on the clock's
    // number: the '6' typed next went nowhere.
    QTest::newRow("click beside a refused deviation")
        << QStringLiteral("aankomsten") << 9692u << QList<int>{31, 33, 46, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58} << QString();
    // '7' typed, "Totalen per wedvlucht" (print: Nee): the press on the
    // button stored the payment, and the ledger then shown turned into totals.
    QTest::newRow("a payment confirmed by the totals button")
        << QStringLiteral("jaartotaal") << 49134u << QList<int>{341, 343, 344, 346} << QString();
    // End, '9' on the pigeons' ring, a click on "ESA", Tab, Enter, Space, a
    // click on the sheet's status: a pigeon stored with a year and no ring.
    QTest::newRow("a pigeon stored without a ring")
        << QStringLiteral("poulstaat") << 85065u << QList<int>{35, 38, 40, 41, 42, 50, 51} << QString();
    // '2' '8' '3' Enter with the control data ticked, "Doorgaan", a
    // participant's pools clicked, Escape ("Het venster sluiten?": Escape),
    // '1' '0' Down Space and more digits in the day, Tab, '6': the day
    // confirmed widened its column, and until Qt's next pass the time's
    // editor stood left of the "Const-tijd" cell it types in.
    QTest::newRow("time editor away from the current pigeon")
        << QStringLiteral("aankomsten") << 99309u
        << QList<int>{63,  64,  65,  66,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,
                      85,  86,  87,  88,  89,  90,  99,  100, 101, 119, 120, 121, 122, 123,
                      124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137}
        << QString();
    // The window closed and opened again (no year typed since), a stored
    // pigeon's year emptied and its row confirmed: the pigeon was stored
    // again with no year and no key.
    QTest::newRow("stored pigeon's year emptied")
        << QStringLiteral("inkorven") << 122221u << [] {
               QList<int> n{174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 216};
               for (int i = 260; i <= 348; ++i)
                   n << i;
               return n;
           }()
        << QString();
    // The window closed and opened again twice, a ring taken from the loft
    // rings, '3' Tab '1' Escape on the pigeon row, F2, Space, Tab: the
    // stored pigeon was stored again with no year and no key.
    QTest::newRow("stored pigeon stored again without its year")
        << QStringLiteral("inkorven") << 122241u << [] {
               QList<int> n;
               for (int i = 266; i <= 307; ++i)
                   n << i;
               for (int i = 434; i <= 447; ++i)
                   n << i;
               return n;
           }()
        << QString();
    // A ring 0 refused, a click on the station table, a double click on
    // "Mandnr" (both questions: Nee, the participant let go), '3': the
    // pigeon table's cursor went to its header and "Mandnr" stayed shown
    // chosen, a cell the keys no longer went to.
    QTest::newRow("a double click on the basket number after a refused ring")
        << QStringLiteral("inkorven") << 123006u << QList<int>{179, 180, 181, 183, 184, 185, 186, 187, 188}
        << QString();
    // A long walk: "Volgende deelnemer", PIETERS's sheet and pigeon, a click
    // on JANSEN in the member table, then PIETERS's stored pigeon edited:
    // it was stored again as JANSEN's, two pigeons under his stake of 1.
    QTest::newRow("two pigeons under a stake of one")
        << QStringLiteral("inkorven") << 123025u << [] {
               QList<int> n;
               for (int i = 0; i <= 161; ++i)
                   n << i;
               for (int i = 379; i <= 437; ++i)
                   n << i;
               return n;
           }()
        << QString();
    // The member pool sheet closed and opened again, counts typed, a
    // double click on a pool count: the sheet's INLEG lowered to 0 there
    // while a pigeon of his was stored.
    QTest::newRow("pigeon stored for the member in hand without a stake")
        << QStringLiteral("poulstaat") << 123112u << [] {
               QList<int> n;
               for (int i = 40; i <= 57; ++i)
                   n << i;
               for (int i = 64; i <= 78; ++i)
                   n << i;
               n << 105 << 106 << 107;
               for (int i = 407; i <= 412; ++i)
                   n << i;
               for (int i = 419; i <= 435; ++i)
                   n << i;
               return n;
           }()
        << QString();
    // "Doorgaan", a year and ring typed, Enter Enter, '2' '9' as the
    // arrival, then '5' '9' in clock 1's set time: the set time moved past
    // the pigeon's stored arrival, which still counted by it.
    QTest::newRow("set time moved past a stored arrival")
        << QStringLiteral("aankomsten") << 123217u
        << QList<int>{69, 71, 72, 73, 74, 76, 77, 78, 127, 128, 130, 132, 136, 137, 138} << QString();
    // A long walk with several clocks ends in a click on a clocked pigeon's
    // "Dag" and '5': its arrival moved to a day after its clock's stop.
    QTest::newRow("day moved past the clock's stop")
        << QStringLiteral("aankomsten") << 126246u << [] {
               QList<int> n;
               for (int i = 0; i <= 35; ++i)
                   n << i;
               for (int i = 103; i <= 108; ++i)
                   n << i;
               for (int i = 127; i <= 144; ++i)
                   n << i;
               for (int b : {151, 163, 181, 193})
                   for (int i = b; i <= b + 5; ++i)
                       n << i;
               return n;
           }()
        << QString();
    // A ring typed over in the pigeon table, six digits, Down, three more,
    // F2 and one more, Tab: a ring of ten digits was stored under a key cut
    // to twelve characters, the key of another ring.
    QTest::newRow("ring longer than its key")
        << QStringLiteral("poulstaat") << 151013u << [] {
               QList<int> n;
               for (int i = 25; i <= 32; ++i)
                   n << i;
               for (int i = 261; i <= 285; ++i)
                   n << i;
               return n;
           }()
        << QString();
}

QTEST_MAIN(TestGuiWillekeurig)
#include "tst_gui_willekeurig.moc"
