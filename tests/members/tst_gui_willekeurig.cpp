// The member windows driven by the random keyboard-and-click test
// (platform/support_willekeurig.h): the member table, the club table and the
// loft-ring register write every confirmed cell through to their store; the
// fee window keeps its tariff in its file, the fee year totals what each
// member paid. After every step the store or file, read anew as after a
// stop, holds what the window shows as stored.

#include "members/support_willekeurigvensters.h"

#include <QTest>

using namespace qortest::willekeurig;

class TestGuiWillekeurig : public QObject {
    Q_OBJECT
private slots:
    void membersByRandomKeys_data() { zaden({1, 2, 3}, 200); }
    void membersByRandomKeys() { m_vensters.proef(QStringLiteral("leden")); }
    void clubsByRandomKeys_data() { zaden({1, 2, 3}, 200); }
    void clubsByRandomKeys() { m_vensters.proef(QStringLiteral("clubs")); }
    void loftRingsByRandomKeys_data() { zaden({1, 2, 3}, 200); }
    void loftRingsByRandomKeys() { m_vensters.proef(QStringLiteral("hokring")); }
    void feesByRandomKeys_data() { zaden({1, 2, 3}, 200); }
    void feesByRandomKeys() { m_vensters.proef(QStringLiteral("contributie")); }
    void feeYearTotalsByRandomKeys_data() { zaden({1, 2, 3}, 200); }
    void feeYearTotalsByRandomKeys() { m_vensters.proef(QStringLiteral("contributiesom")); }
    void shortestSequencesFound_data();
    void shortestSequencesFound() { m_vensters.kortsteReeks(); }

private:
    Vensters m_vensters{
        {"leden", ledenProef},
        {"clubs", clubsProef},
        {"hokring", hokringProef},
        {"contributie", contributieProef},
        {"contributiesom", contributiesomProef},
    };
};

// The shortest sequences this test found, replayed as they were: the steps
// of a seed by their place in its sequence.
void TestGuiWillekeurig::shortestSequencesFound_data()
{
    kortsteReeksKolommen();
    // "Vereniging toevoegen": the new row showed no baskets, the store 0.
    QTest::newRow("a new club shows what is stored") << QStringLiteral("clubs") << 1u << QList<int>{148} << QString();
    // A click on "Datum-vaccin", '0', Tab: "0" stayed on screen, no date stored.
    QTest::newRow("a vaccination date that is no date") << QStringLiteral("hokring") << 1u << QList<int>{145, 146, 147}
                                                        << QString();
    // "Duiven handmatig toevoegen": the pigeon was stored under no member.
    QTest::newRow("a pigeon added by hand") << QStringLiteral("hokring") << 3u << QList<int>{39} << QString();
    // Two pigeons added, the window closed and opened again, '0' in a year:
    // the write was refused and the year stayed on screen.
    QTest::newRow("a refused write shows what is stored")
        << QStringLiteral("hokring") << 2u << QList<int>{136, 175, 178, 179, 180, 181} << QString();
    // '4' typed on a club's number, "Vereniging verwijderen" (Escape), Escape
    // (a backup: Ja): the click on the button confirmed "4", stored and shown.
    QTest::newRow("a number typed before a delete that was not done")
        << QStringLiteral("clubs") << 52354003u << QList<int>{39, 40, 41} << QString();
    // "Lid verwijderen" answered Enter (Nee), Enter on the button asks again,
    // "Ja", Escape: the store no longer held JANSEN, the table still showed him.
    QTest::newRow("a member deleted by Enter on the button") << QStringLiteral("leden") << 73030u
                                                              << QList<int>{105, 109, 110} << QString();
    // A click on DE VRIES (club 2100), "Alleen leden van vereniging 1234
    // tonen!" ticked, Left, '8': the cursor stayed on the hidden row and the
    // editor opened there.
    QTest::newRow("a key on a row the club filter hid") << QStringLiteral("leden") << 73007u
                                                         << QList<int>{94, 95, 96, 97} << QString();
    // '2' on PIETERS's year, Escape ("Wat is ingevoerd...": Ja), a double
    // click on JANSEN: the click, taken while the closing's backup question
    // came up, loaded JANSEN's rings from the stores just closed.
    QTest::newRow("a click while the closing asks") << QStringLiteral("hokring") << 73028u
                                      << QList<int>{66, 67, 99, 101, 102, 118, 127, 129, 130, 131} << QString();
    // A click and a double click on "Liefhebber" (the column hides), '0':
    // the editor opened in the hidden column.
    QTest::newRow("a key after its column was hidden") << QStringLiteral("contributiesom") << 49067u
                                                        << QList<int>{277, 282, 283} << QString();
    QTest::newRow("a member deleted by Enter on the button, stop") << QStringLiteral("leden") << 52354017u
                                                                    << QList<int>{11, 12, 14} << QString();
    // "Lid verwijderen" (Ja), then Escape closing the window: the store and
    // the table agree (the member is gone from both); the closed window is
    // held against the table as it stood when Escape came.
    QTest::newRow("a member deleted, then Escape") << QStringLiteral("leden") << 53349116u << QList<int>{147, 152}
                                                   << QString();
    // 'j' in a member number, "Lid toevoegen" (the length message), Escape:
    // the Escape, sent to the member window while the entry form of the new
    // member held the keys, closed it under the form; the Escape now waits
    // for the form, as a key behind a modal form does.
    QTest::newRow("Escape while a new member's form comes up")
        << QStringLiteral("leden") << 53349117u << QList<int>{140, 141, 142} << QString();
    // The club filter on, "Lid toevoegen", the entry form left by Escape (the
    // empty member removed), Left, Left, '1': the cursor was put on the last
    // row, hidden by the filter, and the key opened another row's cell.
    QTest::newRow("a new member dropped under the club filter")
        << QStringLiteral("leden") << 97123u << QList<int>{41, 43, 46, 55, 56, 57, 58} << QString();
    // Two members deleted (the window reopened after the first), the club
    // filter ticked, Left, '2': the filter hid every member left, and the
    // key opened an editor in the hidden row the cursor was left on.
    QTest::newRow("a key after two deletes and the club filter")
        << QStringLiteral("leden") << 71779u << QList<int>{122, 123, 131, 223, 235, 239, 240} << QString();
    // Two members deleted, a new member's form left by Escape, the club
    // filter ticked, Up, '3': the same, from the first column.
    QTest::newRow("a key after two deletes, a new member and the club filter")
        << QStringLiteral("leden") << 72011u
        << QList<int>{21, 22, 23, 24, 25, 72, 73, 74, 75, 76, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170}
        << QString();
    // Two pigeons added by hand, Escape on the second's year, Tab, 'A'
    // Enter: the letter was keyed as ring 0, taken for the first pigeon
    // (no ring yet), and after "Ja" to deleting it the row typed was not
    // stored while the screen showed ring "A".
    QTest::newRow("a letter typed as a ring")
        << QStringLiteral("hokring") << 72277u << QList<int>{75, 76, 77, 102, 110, 111, 112, 114} << QString();
    // A click on a pigeon's ring, '0', a click on another member (the
    // refusal of the ring answered), Escape (a backup: Ja): the focus left
    // the member table for the backup question after the stores had closed,
    // and the reload it set off emptied the closed window's table.
    QTest::newRow("a refused ring, then a click on another member and Escape")
        << QStringLiteral("hokring") << 120245u << QList<int>{160, 181, 191, 192, 193, 194} << QString();
    // "Duiven handmatig toevoegen", Tab, '9' Enter, '9' '6', a click on
    // "Ploeg": the sex cell, padded with a blank, opened with room for two
    // and showed "96" while the register kept "9".
    QTest::newRow("a padded cell opens with its own bound")
        << QStringLiteral("hokring") << 171019u << QList<int>{164, 170, 171, 172, 173, 174, 175} << QString();
}

QTEST_MAIN(TestGuiWillekeurig)
#include "tst_gui_willekeurig.moc"
