// The results window on a laptop's screen of 1366 x 768: a run that writes
// many lists ends with one message naming every file, and that message fits
// the screen whole; Enter answers it, and nothing else opens after it.

#include "core/records.h"
#include "core/shared.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/documentfolder.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "results/windows/lijstprinter.h"
#include "results/windows/uitslag.h"
#include "results/workfiles.h"

#include "coresupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace qor;

class TestGuiUitslagLaptop : public QObject {
    Q_OBJECT
private slots:
    // Every list of the run ticked: the closing message names some twenty
    // files with long paths. It stands on the screen with its OK button, no
    // part of it runs past its right edge (a path wider than the room
    // scrolls sideways), and after Enter no window follows it.
    void closingMessageFitsTheScreen()
    {
        qortest::ProgramFolder folder;
        qortest::freshProgram(folder);
        resetShared();
        resetRaceData();
        setDialogService(nullptr);   // the real boxes, answered by keys
        printer().forgetOutput();
        setDocumentFolder(folder.file("output"));
        const QStringList stappen{"1", "3", "4", "6", "7", "8", "9", "10", "11", "14"};
        // Each list a line in its text file and a page in its document.
        for (const QString &s : stappen)
            registreerLijst(s, [s](Lijstcontext &c) {
                c.bestand->write("lijst " + s.toLatin1() + "\r\n");
                if (c.printen && lijstbestemming(nullptr)) {
                    printer().print(QStringLiteral("lijst ") + s);
                    (void)lijstAfsluiten();
                }
            });
        const auto weg = qScopeGuard([&stappen] {
            for (const QString &s : stappen)
                registreerLijst(s, {});
            setDocumentFolder(QString());
            werkbestanden::closetempfile();
            resetShared();
            resetRaceData();
        });
        raceOpzetten(folder);

        QScreen *scherm = QGuiApplication::primaryScreen();
        QCOMPARE(scherm->availableGeometry().size(), QSize(1366, 768));
        struct Gezien {
            QString titel, tekst;
            QRect box;                 // on the screen
            QStringList buitenBox;     // parts that run past the box's edge
            bool okOpScherm = false;
            int pad = 0, zichtbaar = 0;   // the widest path, and how far the lines can be seen
        };
        QList<Gezien> gezien;
        QTimer antwoorden;
        antwoorden.setInterval(5);
        connect(&antwoorden, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            Gezien g;
            g.titel = box->windowTitle();
            g.tekst = box->text() + u'\n' + box->informativeText();
            g.box = box->frameGeometry();
            for (QWidget *deel : box->findChildren<QWidget *>())
                if (deel->parentWidget() == box && deel->isVisible() && !box->rect().contains(deel->geometry()))
                    g.buitenBox << deel->objectName();
            if (QAbstractButton *ok = box->buttons().value(0))
                g.okOpScherm = scherm->availableGeometry().contains(QRect(ok->mapToGlobal(QPoint()), ok->size()));
            if (auto *deel = box->findChild<QScrollArea *>(QStringLiteral("qorMeldingRegels"))) {
                const QFontMetrics fm(deel->widget()->font());
                for (const QString &regel : box->informativeText().split(u'\n'))
                    g.pad = std::max(g.pad, fm.horizontalAdvance(regel.section(u' ', -1)));
                g.zichtbaar = deel->viewport()->width() + deel->horizontalScrollBar()->maximum();
            }
            gezien << g;
            QTest::keyClick(box, Qt::Key_Return);
        });
        antwoorden.start();

        Uitslag w;
        w.setWindowState(w.windowState() | Qt::WindowMaximized);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (int n : {11, 14, 15, 2, 3, 4, 5, 6, 7})
            QTest::mouseClick(w.findChild<QCheckBox *>(QStringLiteral("Check%1").arg(n)), Qt::LeftButton, {},
                              QPoint(6, 6));
        // The second run replaces every file: its lines are the longest.
        for (const QString regel : {"Geschreven: ", "Opnieuw geschreven (de vorige afdruk is vervangen): "}) {
            gezien.clear();
            QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
            QTest::qWait(50);

            // One message, the run's own: nothing opened after its OK.
            QCOMPARE(gezien.size(), 1);
            const Gezien &g = gezien.first();
            QCOMPARE(g.titel, QStringLiteral("Lijsten printen"));
            QVERIFY(g.tekst.startsWith(QStringLiteral("Lijst(en) printen is klaar.")));
            QVERIFY2(g.tekst.count(regel) >= 20, qPrintable(g.tekst));
            QVERIFY2(scherm->availableGeometry().contains(g.box),
                     qPrintable(QStringLiteral("%1 x %2").arg(g.box.width()).arg(g.box.height())));
            QVERIFY2(g.buitenBox.isEmpty(), qPrintable(g.buitenBox.join(u',')));
            QVERIFY(g.okOpScherm);
            QVERIFY2(g.pad > 0 && g.zichtbaar >= g.pad,
                     qPrintable(QStringLiteral("%1 van %2").arg(g.zichtbaar).arg(g.pad)));
            QVERIFY(QApplication::activeModalWidget() == nullptr);
            for (QWidget *t : QApplication::topLevelWidgets())
                QVERIFY2(t == &w || !t->isVisible(), qPrintable(t->windowTitle()));
        }
        antwoorden.stop();
    }

private:
    // A race of two members with a clocked pigeon each, at one level.
    static void raceOpzetten(qortest::ProgramFolder &folder)
    {
        Globals &g = globals();
        g.wedvlucht = "Quievrain";
        g.wedvluchtcode = "A25";
        g.bewaardecode = "A25";
        g.losdatum = QDateTime(QDate(2026, 5, 2), QTime(9, 30));
        QDir().mkpath(folder.file("vluchten"));
        QVERIFY(createStore(shared().lid, folder.file("lid"), LidRecord()));
        QVERIFY(createStore(shared().hok, folder.file("hokringen"), HokringRecord()));
        QVERIFY(createStore(shared().vspoule, folder.file("vluchten/Quievrain_poulen"), PouleRecord()));
        QVERIFY(createStore(shared().duif, folder.file("vluchten/Quievrain_duiven"), DuifRecord()));
        RaceData &rd = racedata();
        rd.werk.setRows(2);
        rd.werk.setCols(werkkolom::Kolommen);
        rd.werk.setFixedRows(1);
        rd.werk.setTextMatrix(1, werkkolom::Organisatie, "ABCD Samenspel");
        rd.werk.setCurrent(1, 0);
        PouleSysteemRecord &ps = rd.pooltabel[1];
        ps.prijzen1op = 2;
        ps.soortpoule[1] = poolsysteem::AlleenOpInleg;
        ps.inlegbedrag[1] = 100;
        rd.pooltabelkopie[1] = ps;
        int get = 0;
        for (const QString nr : {"20340001", "20350001"}) {
            RecordStore &l = shared().lid;
            l.addNew();
            l.setField("NPO-lidnr", nr);
            l.setField("Naam", "Lid " + nr);
            QVERIFY(l.update());
            RecordStore &p = shared().vspoule;
            p.addNew();
            p.setField("Inleg", 2);
            p.setField("Lid", nr);
            p.setField("Org", "ABC");
            p.setField("OrgLid", "ABC" + nr);
            p.setField("orglok", "ABC" + nr.left(4));
            p.setField("orgver", "ABC" + nr.left(4));
            p.setField("Zone", "A");
            QVERIFY(p.update());
            RecordStore &d = shared().duif;
            d.addNew();
            d.setField("Ver", nr.left(4));
            d.setField("Lid", nr);
            d.setField("Get(1)", 1);
            d.setField("Jaar", "25");
            d.setField("Alu-ring", QString::number(1000001 + get));
            d.setField("Snelheid", 20.0 + get);
            d.setField("Afstand", 250000.0);
            d.setField("Zuiv-tijd", QDateTime(QDate(2026, 5, 2), QTime(11, 0).addSecs(++get * 60)));
            d.setField("Zone", "A");
            QVERIFY(d.update());
        }
    }
};

int main(int argc, char *argv[])
{
    // A laptop's screen: the offscreen platform takes its screens from a file.
    QTemporaryDir map;
    const QString scherm = map.filePath(QStringLiteral("scherm.json"));
    QFile f(scherm);
    if (!f.open(QIODevice::WriteOnly)
        || f.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
               <= 0)
        return 1;
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(scherm));
    QApplication app(argc, argv);
    TestGuiUitslagLaptop t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_gui_uitslaglaptop.moc"
