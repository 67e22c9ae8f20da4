// The race-programme exchange file: the layout of its line, a programme
// written and read back, and lines refused for their check code.

#include "core/raceprogramme.h"
#include "exchange/udpline.h"
#include "exchange/wvlubestand.h"
#include "platform/grid.h"

#include <QTest>

using namespace qor;
using namespace qor::programma;

namespace {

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

QByteArray bestandVan(const QStringList &regels)
{
    QByteArray b;
    for (const QString &r : regels)
        b += udp::udpregelbytes(r);
    return b;
}

} // namespace

class TestWvlubestand : public QObject {
    Q_OBJECT
private slots:
    void lineLayout();
    void roundTrip();
    void tamperedLineIsSkippedAndReported();
};

void TestWvlubestand::lineLayout()
{
    Grid g;
    editoropmaken(g);
    race(g, 3, QStringLiteral("05/07/2025"), QStringLiteral("A24 "), QStringLiteral("A24-LAON LONG SITE NAME HERE"),
         QStringLiteral("+493400.5"), QStringLiteral("34000,25"), QStringLiteral("123"));
    const QString r = wvlu::regel(g, 3, QStringLiteral("1234"));
    QCOMPARE(r.size(), 208);
    QCOMPARE(r.left(5), QStringLiteral("00005"));
    QCOMPARE(r.mid(5, 6), QStringLiteral("050725"));
    QCOMPARE(r.mid(11, 4), QStringLiteral("0800"));
    QCOMPARE(r.mid(15, 4), QStringLiteral("1230"));
    QCOMPARE(r.mid(19, 20), QStringLiteral("A24-LAON LONG SITE N"));
    QCOMPARE(r.mid(39, 20), QStringLiteral("FCI-West-Europa     "));
    QCOMPARE(r.mid(59, 14), QStringLiteral("00000000000000"));
    QCOMPARE(r.mid(73, 10), QStringLiteral("+493400.50"));
    // Numbers are read up to the first character that cannot belong to them.
    QCOMPARE(r.mid(83, 10), QStringLiteral("+034000.00"));
    QCOMPARE(r.mid(93, 12), QStringLiteral("WA241234.UDP"));
    QCOMPARE(r.mid(105, 3), QStringLiteral("003"));
    QCOMPARE(r.mid(108, 4), QStringLiteral("0000"));
    QCOMPARE(r.mid(112, 18), QString(18, QLatin1Char(' ')));
    QCOMPARE(r.mid(130, 70), QString(70, QLatin1Char('0')));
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
    race(g, 4, QStringLiteral("19/07/2025"), QStringLiteral("F30X"), QStringLiteral("A VERY LONG RELEASE SITE NAME"),
         QStringLiteral("-012345.67"), QStringLiteral("+000001.00"), QStringLiteral("9876"));
    const QStringList regels = wvlu::regels(g, QStringLiteral("0815"));
    QCOMPARE(regels.size(), 2);

    Grid terug;
    editoropmaken(terug);
    const wvlu::Leesresultaat res = wvlu::lees(terug, bestandVan(regels));
    QCOMPARE(res.gelezen, 2);
    QCOMPARE(res.afgekeurd, 0);
    QVERIFY(res.samenvatting().isEmpty());
    QCOMPARE(terug.rows(), 3);
    const QStringList verwacht[2] = {
        {"0001", "05/07/2025", "A24", QStringLiteral("LAON").leftJustified(20), "+493400.50", "+033700.00", "1230"},
        {"0004", "19/07/2025", "F30", QStringLiteral("A VERY LONG RELEASE "), "-012345.67", "+000001.00", "9876"},
    };
    for (int i = 0; i < 2; ++i) {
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
    regels[1].replace(19, 6, QStringLiteral("SITE 9"));   // the name changed after sealing
    regels.insert(0, QStringLiteral("904 a trailer of another file"));

    Grid terug;
    editoropmaken(terug);
    const wvlu::Leesresultaat res = wvlu::lees(terug, bestandVan(regels));
    QCOMPARE(res.gelezen, 2);
    QCOMPARE(res.afgekeurd, 1);
    QCOMPARE(res.overgeslagen, 1);
    QCOMPARE(res.afgekeurdeRegels.size(), 1);
    QVERIFY(res.afgekeurdeRegels.first().startsWith(QStringLiteral("regel 3:")));
    QVERIFY(res.samenvatting().contains(QStringLiteral("onjuiste controlecode")));
    QCOMPARE(terug.rows(), 3);
    QCOMPARE(terug.textMatrix(1, NaamLosplaats).trimmed(), QStringLiteral("SITE 1"));
    QCOMPARE(terug.textMatrix(2, NaamLosplaats).trimmed(), QStringLiteral("SITE 3"));
}

QTEST_GUILESS_MAIN(TestWvlubestand)
#include "tst_wvlubestand.moc"
