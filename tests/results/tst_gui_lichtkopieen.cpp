// The copies of the arrival statements of one organisation, printed to PDF
// through the page printer and read back: one statement per pool sheet of
// the organisation (not of another), the pigeons up to the sheet's count in
// order of position, a clocked pigeon without speed with blank corrected
// time and speed, and a sheet with nothing basketed that still gets its pool
// and cost blocks.

#include "coresupport.h"
#include "basketing/support_basketing.h"

#include "basketing/arrivals.h"
#include "basketing/clocks.h"
#include "core/globals.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/clock.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "results/resultrun.h"
#include "race_setup/racedata.h"
#include "results/windows/lichtkopieen.h"
#include "results/windows/uitslag.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace qor;

namespace {

const QString Jansen = QStringLiteral("12340001");
const QString Pieters = QStringLiteral("12350002");

QDateTime dt(int d, int h, int m, int s)
{
    return QDateTime(QDate(2024, 5, d), QTime(h, m, s));
}

void blad(const QString &org, const QString &lokaal, const QString &lid, int inleg)
{
    RecordStore &p = shared().vspoule;
    p.addNew();
    p.setField(QStringLiteral("Lokaal"), lokaal);
    p.setField(QStringLiteral("Lid"), lid);
    p.setField(QStringLiteral("Org"), org);
    p.setField(QStringLiteral("OrgLid"), org + lid);
    p.setField(QStringLiteral("orglok"), org + lokaal);
    p.setField(QStringLiteral("Inleg"), inleg);
    p.setField(QStringLiteral("Uitslag"), QStringLiteral("1"));
    QVERIFY(p.update());
}

// A pigeon of the member clocked on his clock 1 (speed in metres per second).
void geklokt(const QString &ring, int get, const QString &consttijd, const QDateTime &zuiv, double snelheid)
{
    qortest::duif(Jansen, QStringLiteral("24"), ring, get);
    RecordStore &d = shared().duif;
    d.setIndex(QStringLiteral("Ringkey"));
    QCOMPARE(d.seek(QStringLiteral("24-") + ring), 0);
    d.setField(duifkolom::Klok, QStringLiteral("1"));
    d.setField(duifkolom::Consttijd, consttijd);
    d.setField(duifkolom::Zuivtijd, zuiv);
    d.setField(duifkolom::Snelheid, snelheid);
    QVERIFY(d.update());
}

} // namespace

class TestGuiLichtkopieen : public QObject {
    Q_OBJECT
private slots:
    void copiesOfOneOrganisation();
};

void TestGuiLichtkopieen::copiesOfOneOrganisation()
{
    qortest::ProgramFolder folder;
    qortest::freshProgram(folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    Clock::setInstance(std::make_shared<FixedClock>(dt(18, 21, 30, 0)));
    auto dialogs = std::make_shared<ScriptedDialogs>();
    setDialogService(dialogs);
    qortest::inkorfwedvlucht(true);
    Globals &g = globals();
    g.losdatum = dt(18, 7, 30, 0);
    g.overnachtingen = 0;
    g.Welke_snelheid = 1;
    g.Lettersize = 9;
    g.wedvluchtnaam = QStringLiteral("OUD");
    qortest::club(QStringLiteral("1234"), QStringLiteral("DE DUIF"), QStringLiteral("ASSEN"));
    qortest::lid(Jansen, QStringLiteral("JANSEN"), QStringLiteral("1234"));
    qortest::lid(Pieters, QStringLiteral("PIETERS"), QStringLiteral("1235"));
    qortest::tweeOrganisaties();

    // Pieters's centre is not in the club store; his sheet counts nothing.
    blad(QStringLiteral("A01"), QStringLiteral("1235"), Pieters, 0);
    blad(QStringLiteral("A01"), QStringLiteral("1234"), Jansen, 2);
    blad(QStringLiteral("A02"), QStringLiteral("1234"), Jansen, 3);
    taaktabellenopmaken(2);
    QVERIFY(klokAanmaken(prijzen().flexklok, shared().klok, QStringLiteral("1234"), Jansen, dt(17, 20, 0, 0),
                         dt(18, 22, 0, 0))
            >= 1);
    // Stored out of position order; position 3 lies above the count.
    geklokt(QStringLiteral("1234502"), 2, QStringLiteral("201000"), dt(18, 20, 10, 0), 0);
    geklokt(QStringLiteral("1234503"), 3, QStringLiteral("193500"), dt(18, 19, 35, 0), 20.0);
    geklokt(QStringLiteral("1234501"), 1, QStringLiteral("193000"), dt(18, 19, 30, 0), 20.5);

    // No printer chosen: the copies go to a PDF in the output folder, named
    // after the document, without a print dialog.
    printer().forgetOutput();
    titelZetten(QStringLiteral("A24-BOURGES"), QStringLiteral("-Lichtstaten.pdf"));
    const QString pdf = folder.file(QStringLiteral("output/") + pdfBestandsnaam(lijsttitel()));
    QVERIFY(lijsttitel().endsWith(QStringLiteral("Lichtstaten.pdf")));
    Lijstcontext ctx;
    ctx.printen = true;
    ctx.organisatierij = 1;
    kopieLichtstaten(ctx);
    QVERIFY2(dialogs->unexpected.isEmpty(), qPrintable(dialogs->unexpected.join(u'|')));
    // The race name by the results window's rule: a three-character code goes before the name.
    QCOMPARE(g.wedvluchtnaam, QStringLiteral("A24-BOURGES"));
    QVERIFY(QFileInfo::exists(pdf));
    const QString tekst = qortest::pdfTekst(pdf);
    if (tekst.isEmpty())
        QSKIP("pdftotext not installed");

    // One statement per sheet of A01, in the order of the centres.
    QStringList staten = tekst.split(QRegularExpression(QStringLiteral("LICHTSTAAT\\s+: ")));
    staten.removeFirst();   // what stands before the first title
    QCOMPARE(staten.size(), 2);
    QVERIFY(!tekst.contains(QStringLiteral("A02")));
    auto regels = [](const QString &staat) {
        QStringList l;
        for (const QString &r : staat.split(QLatin1Char('\n')))
            if (!r.simplified().isEmpty())
                l << r.simplified();
        return l;
    };
    auto regel = [](const QStringList &l, const QString &begin) {
        for (const QString &r : l)
            if (r.startsWith(begin))
                return r;
        return QString();
    };

    const QStringList jansen = regels(staten.at(0));
    QCOMPARE(regel(jansen, QStringLiteral("WEDVLUCHT")), QStringLiteral("WEDVLUCHT : A24-BOURGES, Losdatum: ")
                                                             + values::Format(g.losdatum, QStringLiteral("ddd dd/mm/yyyy hh:nn:ss"))
                                                             + QStringLiteral(" uur"));
    QVERIFY(regel(jansen, QStringLiteral("DEELNEMER")).startsWith(QStringLiteral("DEELNEMER : 12340001, JANSEN, AFSTAND:")));
    QCOMPARE(regel(jansen, QStringLiteral("INKORFCENTRUM")), QStringLiteral("INKORFCENTRUM: 1234 DE DUIF ASSEN"));
    QVERIFY(regel(jansen, QStringLiteral("Aantal")).startsWith(QStringLiteral("Aantal 2 0")));
    // Positions 1 and 2 in that order; 1230 m/min keeps one decimal; the
    // pigeon without speed ends with its constatation time.
    const QString een = regel(jansen, QStringLiteral("1 "));
    const QString twee = regel(jansen, QStringLiteral("2 "));
    QVERIFY2(een.contains(QStringLiteral("24-1234501")) && een.endsWith(QStringLiteral("19:30:00 ")
                                                                       + values::Format(dt(18, 19, 30, 0), QStringLiteral("ddd,hh:nn:ss"))
                                                                       + QStringLiteral(" 1230.0")),
             qPrintable(een));
    QVERIFY2(twee.contains(QStringLiteral("24-1234502")) && twee.endsWith(QStringLiteral("E 20:10:00")), qPrintable(twee));
    QVERIFY(jansen.indexOf(een) < jansen.indexOf(twee));
    QVERIFY(!tekst.contains(QStringLiteral("1234503")));
    // 2 x 0.10 freight, 0.25 result list, 2 x 0.50 staked.
    QVERIFY(regel(jansen, QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN")).endsWith(QStringLiteral(" 1.45")));

    const QStringList pieters = regels(staten.at(1));
    QVERIFY(regel(pieters, QStringLiteral("INKORFCENTRUM")).isEmpty());
    QCOMPARE(regel(pieters, QStringLiteral("POULE-STAAT")), QStringLiteral("POULE-STAAT: A01-NPO"));
    QVERIFY(regel(pieters, QStringLiteral("Aantal")).startsWith(QStringLiteral("Aantal 0 0")));
    QVERIFY(!staten.at(1).contains(QStringLiteral("-12345")));
    QCOMPARE(regel(pieters, QStringLiteral("KOSTEN")), QStringLiteral("KOSTEN: A01-NPO"));
    QVERIFY(regel(pieters, QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN")).endsWith(QStringLiteral(" 0.25")));
    QVERIFY(!regel(pieters, QStringLiteral("HANDTEKENING DEELNEMER")).isEmpty());

    Clock::setInstance(nullptr);
    setDialogService(nullptr);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
}

QTEST_MAIN(TestGuiLichtkopieen)
#include "tst_gui_lichtkopieen.moc"
