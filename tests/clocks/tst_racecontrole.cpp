// The chip-ring race control: the antenna's frames and answers, baskets,
// the chip search, the merge of another station's table, and the check of
// the clocked pigeons against the logged security bytes.

#include "clocks/racecontrole.h"
#include "clocks/support_clocksim.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "platform/grid.h"

#include "coresupport.h"
#include "testsupport.h"

#include <QDir>
#include <QtTest>

using namespace qor;
using namespace qor::clocks;
using namespace qor::clocks::controlekolom;

namespace {
// The antenna's 13-byte answer for chip `chip` (8 hex digits) and security byte `sec`.
QByteArray antwoord(const char *chip, const char *sec)
{
    // Seven fixed leading bytes, four chip bytes, one security byte and the closing 0x55 add up to
    // the 13. A chip of fewer than eight digits would shorten the frame and shift the security
    // byte.
    return QByteArray::fromHex("33000B08000000") + QByteArray::fromHex(chip) + QByteArray::fromHex(sec) + '\x55';
}

// Sends the hand-made answer through the real parser, so the table tests log readings in the form
// the parser yields. The result is dereferenced without a check: pass eight hex digits for the
// chip and two for the byte, the form frames() proves to be readable.
Controlelezing lezing(const char *chip, const char *sec)
{
    return *leesControleantwoord(antwoord(chip, sec));
}
} // namespace

class TestRacecontrole : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;

private slots:
    // Qt Test runs this before each test function, and again for each data row, so no test sees
    // the files of another.
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
    }
    void cleanup() { m_folder.reset(); }

    void frames()
    {
        // The probe and its expected answer differ only in the first byte, 'l' against '3'.
        QCOMPARE(controleProbe(), clocksim::adresframe('l', 0, char(0xA0), QByteArray(2, '\0')));
        QCOMPARE(controleProbeAntwoord(), clocksim::adresframe('3', 0, char(0xA0), QByteArray(2, '\0')));
        // The length 2 is given because the data starts with a zero byte; read as a C string it
        // would be empty.
        QCOMPARE(controleVerzoek(), clocksim::adresframe('l', 0, char(0xB7), QByteArray("\x00\x05", 2)));
        const auto l = leesControleantwoord(antwoord("0A1B2C3D", "7E"));
        QVERIFY(l);
        QCOMPARE(l->chip, "0A1B2C3D");
        QCOMPARE(l->security, "7E");
        QCOMPARE(l->sleutel, "0A1B2C3D7E");
        // One byte short, 12 instead of 13, must give no reading at all rather than a partly
        // filled one.
        QVERIFY(!leesControleantwoord(antwoord("0A1B2C3D", "7E").chopped(1)));
    }

    // A basket fills up to its maximum; the same chip with the same security
    // byte keeps one row (new time and basket), another byte gets its own.
    void mandenEnRijen()
    {
        Grid t;
        controletabelOpmaken(t);
        controleLoggen(t, lezing("00000001", "01"), "01-05 10:00:00", "1");
        QCOMPARE(mandstatus(t, "1", 3).aantal, 1);
        controleLoggen(t, lezing("00000002", "01"), "01-05 10:00:01", "1");
        controleLoggen(t, lezing("00000003", "01"), "01-05 10:00:02", "1");
        // Three chips against a maximum of 3: the basket counts as full on reaching the maximum,
        // not on passing it.
        const Mandstatus vol = mandstatus(t, "1", 3);
        QCOMPARE(vol.aantal, 3);
        QVERIFY(vol.vol);
        // Chip 00000001 moves from basket 1 to basket 2. The table stays at four rows, the heading
        // plus three chips, and basket 1 drops to 2, so it has room again.
        controleLoggen(t, lezing("00000001", "01"), "01-05 11:00:00", "2");
        QCOMPARE(t.rows(), 4);
        QCOMPARE(mandstatus(t, "1", 3).aantal, 2);
        QVERIFY(!mandstatus(t, "2", 3).vol);
        // The same chip with byte 02 is a new row. Basket 2 now counts 2 although both rows carry
        // one chip number: rows are counted, not distinct chips.
        controleLoggen(t, lezing("00000001", "02"), "01-05 11:00:05", "2");
        QCOMPARE(t.rows(), 5);
        QCOMPARE(mandstatus(t, "2", 3).aantal, 2);
    }

    void zoeken_data()
    {
        // The text as typed, the text the search reports having used, and the row expected, with
        // -1 for not found.
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("gezocht");
        QTest::addColumn<int>("rij");
        // Typed in lower case and reported back that way, yet it finds the row logged in capitals.
        // Byte 02 picks row 2 over row 1, which has the same chip.
        QTest::newRow("chip and byte") << "0a1b2c3d02" << "0a1b2c3d02" << 2;
        QTest::newRow("byte must match") << "0A1B2C3D03" << "0A1B2C3D03" << -1;
        QTest::newRow("chip: first row") << "0A1B2C3D" << "0A1B2C3D" << 1;
        // 169552957 is 0A1B2C3D in hexadecimal, but the conversion adds no leading zero. The seven
        // digits A1B2C3D do not equal the logged eight, so no row is found.
        QTest::newRow("decimal chip number") << "169552957" << "A1B2C3D" << -1;
        // 4294967295 converts to the full eight digits FFFFFFFF and so does match row 3.
        QTest::newRow("decimal chip number found") << "4294967295" << "FFFFFFFF" << 3;
    }
    void zoeken()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, gezocht);
        QFETCH(int, rij);
        Grid t;
        controletabelOpmaken(t);
        // Rows 1 and 2 share a chip and differ in the security byte only, which lets the data rows
        // tell a search on the chip alone from one on chip and byte.
        controleLoggen(t, lezing("0A1B2C3D", "01"), "", "1");
        controleLoggen(t, lezing("0A1B2C3D", "02"), "", "1");
        controleLoggen(t, lezing("FFFFFFFF", "03"), "", "1");
        QString uit;
        QCOMPARE(controleZoeken(t, tekst, &uit), rij);
        QCOMPARE(uit, gezocht);
    }

    void samenvoegen()
    {
        Grid hier, daar;
        controletabelOpmaken(hier);
        controletabelOpmaken(daar);
        controleLoggen(hier, lezing("00000001", "01"), "01-05 10:00:00", "1");
        // A mark in a column beyond the merged ones: it would vanish if the merge replaced the row
        // as a whole.
        hier.setTextMatrix(1, OrnikUdp, "keep");
        controleLoggen(daar, lezing("00000001", "01"), "01-05 09:00:00", "7");
        controleLoggen(daar, lezing("00000002", "01"), "01-05 09:00:01", "7");
        // The result counts both the row taken over and the row added: 1 + 1 = 2, while the table
        // grows by one row only.
        QCOMPARE(controleSamenvoegen(hier, daar), 2);
        QCOMPARE(hier.rows(), 3);
        QCOMPARE(hier.textMatrix(1, Mand), "7");          // columns 0-7 taken over
        QCOMPARE(hier.textMatrix(1, OrnikUdp), "keep");   // the rest kept
        QCOMPARE(hier.textMatrix(2, Chip), "00000002");
    }

    // The clocked pigeons against the logged bytes: equal as hexadecimal
    // numbers is OK, another byte is not, a pigeon without a code is only
    // found, and a clocked pigeon never logged at basketing is flagged.
    void controleren()
    {
        Grid t;
        controletabelOpmaken(t);
        // Logged as 0A and clocked below as A: different as text, equal as numbers.
        controleLoggen(t, lezing("0000000A", "0A"), "", "1");
        controleLoggen(t, lezing("0000000B", "05"), "", "1");
        controleLoggen(t, lezing("0000000C", "01"), "", "1");   // basketed, not clocked
        controleLoggen(t, lezing("0000000E", "01"), "", "2");

        RecordStore duif;
        // The store's file goes into this subfolder, so the folder has to exist before
        // createStore.
        QDir().mkpath(m_folder->path() + "/vluchten");
        QVERIFY(createStore(duif, m_folder->path() + "/vluchten/TEST_duiven", DuifRecord()));
        // Adds one clocked pigeon. A QVERIFY that fails in here returns from the lambda only; the
        // test is marked failed but runs on.
        auto duifje = [&](const char *lid, const char *chip, const char *ornik, double snelheid) {
            duif.addNew();
            QVERIFY(duif.setField("Pkey", QString::fromLatin1(chip)) && duif.setField("Lid", lid)
                    && duif.setField("Chipring", chip) && duif.setField("Ornik", ornik)
                    && duif.setField("Snelheid", snelheid) && duif.setField("Ringkey", "4-1234567")
                    && duif.setField("Ver", "1234") && duif.update());
        };
        duifje("12345678", "0000000A", "A", 1234.5678);
        duifje("12345678", "0000000B", "06", 1200);
        duifje("87654321", "0000000D", "01", 1100);      // never logged
        duifje("12345678", "0000000E", "00", 1000);

        // The clocks:: prefix is needed: inside this class the bare name finds the test slot. The
        // lambda looks up a member's name and returns an empty string for an unknown member, which
        // becomes "Niet in ledenbestand" below.
        const Controleuitkomst u = clocks::controleren(t, duif, [](const QString &lid) {
            return lid == "12345678" ? QStringLiteral("JANSEN") : QString();
        });
        // Chip A is OK, B is not, and D was never logged. C, not clocked, and E, clocked with code
        // 00, fall under none of the three counts.
        QCOMPARE(u.ok, 1);
        QCOMPARE(u.nietOk, 1);
        QCOMPARE(u.nietIngekorfd, 1);
        auto rij = [&t](const char *chip) { return t.findRow(chip, Chip); };
        QCOMPARE(t.textMatrix(rij("0000000A"), Match), "OK");
        QCOMPARE(t.textMatrix(rij("0000000A"), Opmerking), "Test OK");
        QCOMPARE(t.textMatrix(rij("0000000A"), Naam), "JANSEN");
        // 1234.5678 is shown rounded to three decimals.
        QCOMPARE(t.textMatrix(rij("0000000A"), Snelheid), "1234.568");
        QCOMPARE(t.textMatrix(rij("0000000B"), Opmerking), "Ornik-code onjuist");
        QCOMPARE(t.cellBackColor(rij("0000000B"), Match), QColor(255, 0, 0));
        QCOMPARE(t.textMatrix(rij("0000000C"), Match), "");
        QCOMPARE(t.textMatrix(rij("0000000C"), Opmerking), "");
        QCOMPARE(t.textMatrix(rij("0000000E"), Match), "");
        QCOMPARE(t.textMatrix(rij("0000000E"), Opmerking), "In UDP bestand");
        // This chip was not among the four logged, so the check itself must have added its row; a
        // position above 0 also rules out the heading.
        const int d = rij("0000000D");
        QVERIFY(d > 0);
        QCOMPARE(t.textMatrix(d, Match), "Niet OK");
        QCOMPARE(t.textMatrix(d, Opmerking), "Niet ingekorfd");
        QCOMPARE(t.textMatrix(d, Naam), "Niet in ledenbestand");
        (void)duif.close();
    }

    void printlijst()
    {
        Grid t;
        controletabelOpmaken(t);
        // The counter in hex, padded to eight digits, gives each reading its own chip. Repeated
        // chips with the same byte 01 would share a row and the list would come out shorter than
        // 61.
        for (int i = 1; i <= 61; ++i)
            controleLoggen(t, lezing(QByteArray::number(i, 16).rightJustified(8, '0').constData(), "01"), "", "1");
        const QList<QStringList> p = controleprint(t, "A24");
        QCOMPARE(p.size(), 2);
        QCOMPARE(p[0][2], "wedvlucht: A24");
        QCOMPARE(p[0].size(), 6 + 60 + 6);   // heading, rows, a blank after every tenth
        // Row 61 alone on the second page: no tenth row is reached, so no blank follows.
        QCOMPARE(p[1].size(), 6 + 1);
    }
};

// Runs on a QCoreApplication, so the test needs no display even though it fills grids and compares
// colours.
QTEST_GUILESS_MAIN(TestRacecontrole)
#include "tst_racecontrole.moc"
