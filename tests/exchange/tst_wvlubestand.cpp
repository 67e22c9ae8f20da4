// The race-programme exchange file: the layout of its line, a programme
// written and read back, rows refused before writing, and lines and files
// refused when read.

#include "core/raceprogramme.h"
#include "exchange/udpline.h"
#include "exchange/wvlubestand.h"
#include "platform/grid.h"

#include <QTest>

using namespace qor;
using namespace qor::programma;

namespace {

// Fills row r, which must already exist, so callers run editoropmaken first. Vluchtnr is left
// alone, and NaarECKlok is ticked every time so that roundTrip can show the tick does not come
// back from a file.
void race(Grid &g, int r, const QString &datum, const QString &code, const QString &naam, const QString &noord,
          const QString &oost, const QString &losplcode)
{
    g.setTextMatrix(r, Datum, datum);
    g.setTextMatrix(r, Vluchtcode, code);
    g.setTextMatrix(r, NaamLosplaats, naam);
    g.setTextMatrix(r, GpsNoord, noord);
    g.setTextMatrix(r, GpsOost, oost);
    g.setTextMatrix(r, LosplCode, losplcode);
    g.setCellChecked(r, NaarECKlok, CellCheck::Checked);
}

// Joins the lines into the bytes of one file. udpregelbytes supplies each line's ending;
// filesInAnotherEncodingAreRefused counts on 208 characters plus two ending bytes per line when it
// works out an offset.
QByteArray bestandVan(const QStringList &regels)
{
    QByteArray b;
    for (const QString &r : regels)
        b += udp::udpregelbytes(r);
    return b;
}

} // namespace

// Qt Test runs each private slot as a test, except the _data slots, which fill the table for the
// slot of the same name without that suffix. The tests share no state: each builds its own grids.
class TestWvlubestand : public QObject {
    Q_OBJECT
private slots:
    void lineLayout();
    void roundTrip();
    void tamperedLineIsSkippedAndReported();
    void rowsThatWouldNotReadBackAreRefused_data();
    void rowsThatWouldNotReadBackAreRefused();
    void linesWithBadFieldsAreRefused_data();
    void linesWithBadFieldsAreRefused();
    void filesInAnotherEncodingAreRefused_data();
    void filesInAnotherEncodingAreRefused();
};

void TestWvlubestand::lineLayout()
{
    Grid g;
    editoropmaken(g);
    race(g, 3, QStringLiteral("05/07/2025"), QStringLiteral("A24 "), QStringLiteral("A24-LAON LONG SITE NAME HERE"),
         QStringLiteral("+493400.5"), QStringLiteral("34000,25"), QStringLiteral("1234"));
    const QString r = wvlu::regel(g, 3, QStringLiteral("1234"));
    QCOMPARE(r.size(), 208);
    // The offsets from here on are zero-based, and the compared fields join up without gaps from 0
    // to 199. The last eight of the 208 characters are covered only by the lijncontrolecode call
    // at the end.
    QCOMPARE(r.left(5), QStringLiteral("00005"));
    QCOMPARE(r.mid(5, 6), QStringLiteral("050725"));
    QCOMPARE(r.mid(11, 4), QStringLiteral("0800"));
    QCOMPARE(r.mid(15, 4), QStringLiteral("1234"));
    // The name field is 20 wide: the 28-character name is cut after "SITE N", while shorter names
    // are padded with blanks, as roundTrip shows.
    QCOMPARE(r.mid(19, 20), QStringLiteral("A24-LAON LONG SITE N"));
    QCOMPARE(r.mid(39, 20), QStringLiteral("FCI-West-Europa     "));
    QCOMPARE(r.mid(59, 14), QStringLiteral("00000000000000"));
    // Coordinates are normalised to a sign, six digits, a point and two decimals: "+493400.5"
    // gains a zero here, and "34000,25" below gains a plus sign and a leading zero.
    QCOMPARE(r.mid(73, 10), QStringLiteral("+493400.50"));
    // A decimal comma reads as in every other file that writes coordinates.
    QCOMPARE(r.mid(83, 10), QStringLiteral("+034000.25"));
    // The race code was entered as "A24 "; its trailing blank must not end up inside this name.
    QCOMPARE(r.mid(93, 12), QStringLiteral("WA241234.UDP"));
    QCOMPARE(r.mid(105, 3), QStringLiteral("003"));
    QCOMPARE(r.mid(108, 4), QStringLiteral("0000"));
    QCOMPARE(r.mid(112, 18), QString(18, QLatin1Char(' ')));
    QCOMPARE(r.mid(130, 70), QString(70, QLatin1Char('0')));
    // Starts at 1 so that the 0 expected below can only come from the call. Mode 1 checks a line,
    // where mode 0 in linesWithBadFieldsAreRefused seals one; the call takes a modifiable string,
    // hence the copy.
    qint16 fout = 1;
    QString kopie = r;
    udp::lijncontrolecode(kopie, 1, fout);
    QCOMPARE(fout, qint16(0));
}

void TestWvlubestand::roundTrip()
{
    Grid g;
    editoropmaken(g);
    race(g, 1, QStringLiteral("05/07/2025"), QStringLiteral("A24"), QStringLiteral("LAON"),
         QStringLiteral("+493400.50"), QStringLiteral("+033700.00"), QStringLiteral("1230"));
    race(g, 2, QStringLiteral("12/07/2025"), QString(), QStringLiteral("NO CODE, NOT SENT"),
         QStringLiteral("+493400.50"), QStringLiteral("+033700.00"), QStringLiteral("1231"));
    // No date and no site code: both come back empty.
    race(g, 3, QString(), QStringLiteral("B07"), QStringLiteral("NOYON"), QStringLiteral("+493400.50"),
         QStringLiteral("+033700.00"), QString());
    race(g, 4, QStringLiteral("19/07/2025"), QStringLiteral("F30X"), QStringLiteral("A VERY LONG RELEASE SITE NAME"),
         QStringLiteral("-012345.67"), QStringLiteral("+000001.00"), QStringLiteral("9876"));
    const QStringList regels = wvlu::regels(g, QStringLiteral("0815"));
    // Row 2 has no race code and yields no line, so rows 1, 3 and 4 make up the three lines and
    // index 1 below is row 3. Its empty date is written as six zeros.
    QCOMPARE(regels.size(), 3);
    QCOMPARE(regels.at(1).mid(5, 6), QStringLiteral("000000"));

    Grid terug;
    const wvlu::Leesresultaat res = wvlu::lees(terug, bestandVan(regels));
    QCOMPARE(res.gelezen, 3);
    QCOMPARE(res.afgekeurd, 0);
    QVERIFY(res.samenvatting().isEmpty());
    // One heading row plus three races. Races are packed into rows 1 to 3 on reading, yet keep
    // their own numbers 0001, 0003 and 0004, so row and race number may differ after a read.
    QCOMPARE(terug.rows(), 4);
    // Each list follows the grid's column order from 0 to LosplCode, because the loop below uses
    // the column as index. The fields come back in file form: names are 20 characters wide and
    // race code "F30X" has become "F30".
    const QStringList verwacht[3] = {
        {"0001", "05/07/2025", "A24", QStringLiteral("LAON").leftJustified(20), "+493400.50", "+033700.00", "1230"},
        {"0003", "", "B07", QStringLiteral("NOYON").leftJustified(20), "+493400.50", "+033700.00", ""},
        {"0004", "19/07/2025", "F30", QStringLiteral("A VERY LONG RELEASE "), "-012345.67", "+000001.00", "9876"},
    };
    for (int i = 0; i < 3; ++i) {
        for (int c = 0; c <= LosplCode; ++c)
            QCOMPARE(terug.textMatrix(i + 1, c), verwacht[i].at(c));
        QCOMPARE(terug.textMatrix(i + 1, SoortUitslag), QStringLiteral("1"));
        QCOMPARE(terug.cellChecked(i + 1, NaarECKlok), CellCheck::Unchecked);
    }
    // Closing the editor pads the programme again.
    editoropmaken(terug);
    QCOMPARE(terug.rows(), 151);
    QCOMPARE(terug.textMatrix(1, Vluchtnr), QStringLiteral("0001"));
}

void TestWvlubestand::tamperedLineIsSkippedAndReported()
{
    Grid g;
    editoropmaken(g);
    for (int r = 1; r <= 3; ++r)
        race(g, r, QStringLiteral("05/07/2025"), QStringLiteral("A%1").arg(r, 2, 10, QLatin1Char('0')),
             QStringLiteral("SITE %1").arg(r), QStringLiteral("+493400.50"), QStringLiteral("+033700.00"),
             QStringLiteral("1230"));
    QStringList regels = wvlu::regels(g, QStringLiteral("0815"));
    // Same length as the "SITE 2" it replaces, so no other field shifts and only the check code
    // can give the change away.
    regels[1].replace(19, 6, QStringLiteral("SITE 9"));   // the name changed after sealing
    regels.insert(0, QStringLiteral("904 a trailer of another file"));

    Grid terug;
    const wvlu::Leesresultaat res = wvlu::lees(terug, bestandVan(regels));
    QCOMPARE(res.gelezen, 2);
    QCOMPARE(res.afgekeurd, 1);
    QCOMPARE(res.overgeslagen, 1);
    // Messages cover both kinds: the foreign line counts as overgeslagen and the tampered one as
    // afgekeurd, but each leaves an entry here, in file order.
    QCOMPARE(res.afgekeurdeRegels.size(), 2);
    QVERIFY(res.afgekeurdeRegels.at(0).startsWith(QStringLiteral("regel 1: geen wedvluchtregel")));
    QVERIFY(res.afgekeurdeRegels.at(1).startsWith(QStringLiteral("regel 3: onjuiste controlecode")));
    QVERIFY(res.samenvatting().contains(QStringLiteral("regel 3: onjuiste controlecode")));
    QCOMPARE(terug.rows(), 3);
    QCOMPARE(terug.textMatrix(1, NaamLosplaats).trimmed(), QStringLiteral("SITE 1"));
    QCOMPARE(terug.textMatrix(2, NaamLosplaats).trimmed(), QStringLiteral("SITE 3"));
}

void TestWvlubestand::rowsThatWouldNotReadBackAreRefused_data()
{
    QTest::addColumn<int>("kolom");
    QTest::addColumn<QString>("waarde");
    QTest::addColumn<QString>("melding");
    QTest::newRow("race code too short") << int(Vluchtcode) << "A2" << "vluchtcode \"A2\"";
    QTest::newRow("site code too short") << int(LosplCode) << "471" << "losplaatscode \"471\"";
    // An overlong site code is refused, not cut to fit, unlike the name and the race code "F30X"
    // in roundTrip.
    QTest::newRow("site code too long") << int(LosplCode) << "47100" << "losplaatscode \"47100\"";
    QTest::newRow("no such date") << int(Datum) << "31/02/2025" << "datum \"31/02/2025\"";
    QTest::newRow("name outside Windows-1252") << int(NaamLosplaats) << QStringLiteral("\u0141OD\u0179") << "ANSI";
    // The digits read as degrees, minutes and seconds: 49, 75 and 00.00, and minutes must stay
    // below 60.
    QTest::newRow("75 minutes") << int(GpsNoord) << "+497500.00" << "GPS-Noord";
}

void TestWvlubestand::rowsThatWouldNotReadBackAreRefused()
{
    QFETCH(int, kolom);
    QFETCH(QString, waarde);
    QFETCH(QString, melding);
    Grid g;
    editoropmaken(g);
    race(g, 1, QStringLiteral("05/07/2025"), QStringLiteral("A24"), QStringLiteral("LAON"), QStringLiteral("+493400.50"),
         QStringLiteral("+033700.00"), QStringLiteral("1230"));
    race(g, 2, QStringLiteral("12/07/2025"), QStringLiteral("A25"), QStringLiteral("NOYON"),
         QStringLiteral("+493400.50"), QStringLiteral("+033700.00"), QStringLiteral("1231"));
    g.setTextMatrix(2, kolom, waarde);
    QStringList fouten;
    // One bad row holds back the whole programme: row 1 is sound, yet no line at all is returned.
    // The reasons arrive through the optional third argument.
    QVERIFY(wvlu::regels(g, QStringLiteral("0815"), &fouten).isEmpty());
    QCOMPARE(fouten.size(), 1);
    QVERIFY2(fouten.first().startsWith(QStringLiteral("rij 2: ")) && fouten.first().contains(melding),
             qPrintable(fouten.first()));
}

void TestWvlubestand::linesWithBadFieldsAreRefused_data()
{
    // A one-based position in the line, so 106 is offset 105, the race number. Each value is as
    // wide as its field, which keeps the line at 208 characters. Position 0 marks the case that
    // repeats a line instead of spoiling one.
    QTest::addColumn<int>("positie");
    QTest::addColumn<QString>("waarde");
    QTest::addColumn<QString>("melding");
    QTest::newRow("31 February") << 6 << "310225" << "datum";
    QTest::newRow("letters in the date") << 6 << "05O725" << "datum";
    QTest::newRow("letters in the race number") << 106 << "0A1" << "vluchtnummer";
    QTest::newRow("race number 0") << 106 << "000" << "vluchtnummer";
    QTest::newRow("75 minutes north") << 74 << "+497500.00" << "GPS-Noord";
    QTest::newRow("east not a number") << 84 << "+03370X.00" << "GPS-Oost";
    QTest::newRow("site code of three") << 16 << "471 " << "losplaatscode";
    QTest::newRow("duplicate row") << 0 << QString() << "staat al in het bestand";
}

void TestWvlubestand::linesWithBadFieldsAreRefused()
{
    QFETCH(int, positie);
    QFETCH(QString, waarde);
    QFETCH(QString, melding);
    Grid g;
    editoropmaken(g);
    race(g, 1, QStringLiteral("05/07/2025"), QStringLiteral("A24"), QStringLiteral("LAON"), QStringLiteral("+493400.50"),
         QStringLiteral("+033700.00"), QStringLiteral("1230"));
    race(g, 2, QStringLiteral("12/07/2025"), QStringLiteral("A25"), QStringLiteral("NOYON"),
         QStringLiteral("+493400.50"), QStringLiteral("+033700.00"), QStringLiteral("1231"));
    QStringList regels = wvlu::regels(g, QStringLiteral("0815"));
    QCOMPARE(regels.size(), 2);
    if (positie == 0) {
        regels << regels.at(1);
    } else {
        // A line sealed after its field was spoilt: the check code is right.
        regels[1].replace(positie - 1, waarde.size(), waarde);
        // Mode 0 writes a fresh check code into the line. Without it the line would be refused for
        // its check code and the field checks would go untested.
        qint16 fout = 0;
        udp::lijncontrolecode(regels[1], 0, fout);
    }
    Grid terug;
    const wvlu::Leesresultaat res = wvlu::lees(terug, bestandVan(regels));
    QCOMPARE(res.afgekeurd, 1);
    QCOMPARE(res.gelezen, regels.size() - 1);
    QCOMPARE(res.afgekeurdeRegels.size(), 1);
    // The repeated line is appended as the third, while a spoilt field sits in the second. With
    // the heading row, the grid then ends at 3 rows for the duplicate and 2 otherwise.
    const QString regelnr = QStringLiteral("regel %1: ").arg(positie == 0 ? 3 : 2);
    QVERIFY2(res.afgekeurdeRegels.first().startsWith(regelnr) && res.afgekeurdeRegels.first().contains(melding),
             qPrintable(res.afgekeurdeRegels.first()));
    QCOMPARE(terug.textMatrix(1, Vluchtcode), QStringLiteral("A24"));
    QCOMPARE(terug.rows(), positie == 0 ? 3 : 2);
}

void TestWvlubestand::filesInAnotherEncodingAreRefused_data()
{
    QTest::addColumn<QByteArray>("invoeging");
    QTest::addColumn<QString>("melding");
    // These two bytes are also valid Windows-1252 characters, so the reader has to recognise the
    // UTF-8 sequence itself; an undefined byte would not reveal it.
    QTest::newRow("UTF-8") << QByteArray("\xC3\xA9") << "UTF-8";
    // The explicit length is needed: without it the constructor stops at the NUL and the array is
    // empty.
    QTest::newRow("NUL") << QByteArray("\0", 1) << "NUL";
    QTest::newRow("undefined Windows-1252 byte") << QByteArray("\x81") << "Windows-1252";
}

void TestWvlubestand::filesInAnotherEncodingAreRefused()
{
    QFETCH(QByteArray, invoeging);
    QFETCH(QString, melding);
    Grid g;
    editoropmaken(g);
    race(g, 1, QStringLiteral("05/07/2025"), QStringLiteral("A24"), QStringLiteral("LAON"), QStringLiteral("+493400.50"),
         QStringLiteral("+033700.00"), QStringLiteral("1230"));
    race(g, 2, QStringLiteral("12/07/2025"), QStringLiteral("A25"), QStringLiteral("NOYON"),
         QStringLiteral("+493400.50"), QStringLiteral("+033700.00"), QStringLiteral("1231"));
    QByteArray bytes = bestandVan(wvlu::regels(g, QStringLiteral("0815")));
    // The spoilt byte sits in the second line's name; the first line is sound.
    bytes.insert(208 + 2 + 25, invoeging);
    Grid terug;
    const wvlu::Leesresultaat res = wvlu::lees(terug, bytes);
    // Unlike a bad field, which costs one line, a wrong encoding rejects the entire file: the
    // sound first line is not read either and only the heading row remains.
    QCOMPARE(res.gelezen, 0);
    QCOMPARE(terug.rows(), 1);
    QVERIFY2(res.samenvatting().contains(melding), qPrintable(res.samenvatting()));
}

// Supplies a main without a GUI application. The moc file has to be included below because the
// Q_OBJECT class is declared in a source file, not a header.
QTEST_GUILESS_MAIN(TestWvlubestand)
#include "tst_wvlubestand.moc"
