// The distance reports of the member print desk as the program wires them:
// the sites ticked in the saved release-site table, measured with the
// distance of the results, leaving the last site as the current one.

#include "app/wiring.h"
#include "core/globals.h"
#include "core/shared.h"
#include "core/windows/menucommands.h"
#include "members/afstanden.h"
#include "members/koppelingen.h"
#include "members/ledentabel.h"
#include "members/support_members.h"
#include "platform/grid.h"
#include "race_setup/releasesites.h"

#include <QTest>

using namespace qor;

class TestAfstanden : public QObject {
    Q_OBJECT
private slots:
    void tickedSitesAndResultDistance()
    {
        qortest::ProgramFolder pf;
        qortest::openStores(pf);
        wismenucommandos();
        verbindmenus();
        losplaats::ontladen();
        Grid t;
        losplaats::opmaken(t);
        t.setRows(4);
        const char *sites[3][3] = {{"ROOSENDAAL", "513200", "042700"}, {"ORLEANS", "475400", "015400"},
                                   {"ZONDER OOST", "500000", "0"}};
        for (int r = 1; r <= 3; ++r) {
            t.setTextMatrix(r, losplaats::Naam, sites[r - 1][0]);
            t.setTextMatrix(r, losplaats::GpsNoord, sites[r - 1][1]);
            t.setTextMatrix(r, losplaats::GpsOost, sites[r - 1][2]);
            t.setCellChecked(r, losplaats::Selectie, r == 2 ? CellCheck::Unchecked : CellCheck::Checked);
        }
        QVERIFY(t.saveGrid(losplaats::bestand(), GridSave::DataOnly));
        qortest::addLid({{members::NPOlidnr, "25630001"}, {members::GPSNoord, "520000"}, {members::GPSOost, "050000"}});

        const QList<members::Losplaats> gekozen = members::koppelingen().afstanden.losplaatsen();
        QCOMPARE(gekozen.size(), 2);
        QCOMPARE(gekozen[0].naam, QStringLiteral("ROOSENDAAL"));
        const double d = members::koppelingen().afstanden.afstand("25630001", gekozen[0], true);
        QVERIFY2(d > 50000 && d < 70000, qPrintable(QString::number(d)));
        QCOMPARE(globals().wedvlucht, QStringLiteral("ROOSENDAAL"));
        QCOMPARE(globals().losplaatsbreedte, gekozen[0].breedte);
        // A site without a longitude measures 0; the list keeps the name.
        QCOMPARE(members::koppelingen().afstanden.afstand("25630001", gekozen[1], false), 0.0);
        QCOMPARE(globals().wedvlucht, QStringLiteral("ROOSENDAAL"));
        losplaats::ontladen();
        resetShared();
    }
};

QTEST_MAIN(TestAfstanden)
#include "tst_gui_afstanden.moc"
