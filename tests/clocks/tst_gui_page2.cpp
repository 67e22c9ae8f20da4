// The chip-ring race control used as at basketing: chips logged from a
// simulated antenna into two baskets, another station's table merged, and
// the race's clocked pigeons checked, a chip never basketed flagged.

#include "clocks/racecontrole.h"
#include "clocks/support_clocksim.h"
#include "clocks/windows/page2.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/stores.h"
#include "exchange/windows/udpmail.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include "coresupport.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace qor;
using namespace qor::clocks::controlekolom;
using clocksim::ScriptApparaat;

namespace {
QByteArray antwoord(const char *chip, const char *sec)
{
    return QByteArray::fromHex("33000B08000000") + QByteArray::fromHex(chip) + QByteArray::fromHex(sec) + '\x55';
}
} // namespace

class TestGuiPage2 : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    static void druk(QWidget &w, const char *naam)
    {
        auto *b = w.findChild<QPushButton *>(naam);
        QVERIFY2(b, naam);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        openbasisbestanden();
        Globals &g = globals();
        g.wedvluchtcode = QStringLiteral("A24");
        g.wedvlucht = QStringLiteral("BOURGES");
    }
    void cleanup()
    {
        setDialogService(nullptr);
        resetShared();
        m_folder.reset();
    }

    // The control file is saved and handed to the mail window, whose
    // address book chooses the receivers.
    void securityBestandMailen()
    {
        clocks::Page2 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        bool gezien = false;
        QTimer::singleShot(0, this, [&] {
            auto *mail = qobject_cast<Udpmail *>(QApplication::activeModalWidget());
            QVERIFY(mail);
            gezien = true;
            druk(*mail, "Command2");
        });
        druk(w, "Command8");
        QVERIFY(gezien);
        QVERIFY(QFileInfo::exists(clocks::controlebestand(globals().programmapad, QStringLiteral("A24"))));
        QVERIFY(m_dialogs->unexpected.isEmpty());
    }

    // "Print gegevens" and "Maak EXEL bestand" with nothing read in say so
    // and write nothing; "Gegevens UDP bestanden controleren" on a race
    // without a clocked pigeon says that it checked nothing.
    void emptyTableWritesNothingAndSaysSo()
    {
        clocks::Page2 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
        druk(w, "Command3");
        druk(w, "Command10");
        QCOMPARE(m_dialogs->messages(), (QStringList{"Er zijn nog geen gegevens ingelezen: er is niets afgedrukt.",
                                                     "Er zijn nog geen gegevens ingelezen: er is geen Excel-bestand "
                                                     "gemaakt."}));
        QVERIFY(QDir(m_folder->file(QStringLiteral("output"))).entryList(QDir::Files).isEmpty());

        RecordStore duif;
        QDir().mkpath(m_folder->path() + "/vluchten");
        QVERIFY(createStore(duif, m_folder->path() + "/vluchten/BOURGES_duiven", DuifRecord()));
        duif.addNew();   // basketed, never clocked
        QVERIFY(duif.setField("Pkey", QStringLiteral("0000000A")) && duif.setField("Lid", "12345678")
                && duif.setField("Chipring", "0000000A") && duif.setField("Ornik", "0A") && duif.update());
        QVERIFY(duif.close());
        m_dialogs->messageAnswers << MsgResult::Ok;
        druk(w, "Command7");
        QCOMPARE(m_dialogs->messages().last(),
                 QStringLiteral("Er is niets gecontroleerd: wedvlucht BOURGES heeft (nog) geen geconstateerde duiven."));
    }

    // Opened on a race with no control table, looked at (a chip searched,
    // the signal ticked, the table sorted) and closed with Escape: no table
    // and no settings are written. A changed maximum per basket is.
    void anUnchangedTableIsNotWritten()
    {
        const QString bestand = clocks::controlebestand(globals().programmapad, QStringLiteral("A24"));
        {
            clocks::Page2 w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            auto *zoek = w.findChild<QLineEdit *>(QStringLiteral("Text4"));
            zoek->setFocus();
            QTest::keyClicks(zoek, QStringLiteral("0A1B2C3D"));
            m_dialogs->messageAnswers << MsgResult::Ok;
            druk(w, "Command2");
            QTest::mouseClick(w.findChild<QWidget *>(QStringLiteral("Check1")), Qt::LeftButton);
            w.controletabel().sort(Chip);
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(!w.isVisible());
        }
        QVERIFY(!QFileInfo::exists(bestand));
        QCOMPARE(leesini(inipad(), QStringLiteral("Page2"), QStringLiteral("max-duiven")), QString());

        clocks::Page2 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *max = w.findChild<QLineEdit *>(QStringLiteral("Text1"));
        max->setFocus();
        max->selectAll();
        QTest::keyClicks(max, QStringLiteral("20"));
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(leesini(inipad(), QStringLiteral("Page2"), QStringLiteral("max-duiven")), QStringLiteral("20"));
        QVERIFY(!QFileInfo::exists(bestand));
    }

    // A maximum per basket the window cannot use (0, 1000 and over, no
    // number) is refused with a message and the field shows the maximum in
    // force again; an emptied field takes nothing and, left, shows it too.
    // Only the maximum taken reaches the settings.
    void refusedMaximumIsPutBack()
    {
        clocks::Page2 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *max = w.findChild<QLineEdit *>(QStringLiteral("Text1"));
        const Grid *teller = w.findChild<GridView *>(QStringLiteral("Teller"))->grid();
        max->setFocus();
        max->end(false);
        QTest::keyClicks(max, QStringLiteral("0"));   // 160
        QCOMPARE(teller->cols(), 161);
        for (const QString &fout : {QStringLiteral("0"), QStringLiteral("x")}) {
            m_dialogs->messageAnswers << MsgResult::Ok;
            QTest::keyClicks(max, fout);   // 1600, 160x
            QCOMPARE(m_dialogs->messages().last(), QStringLiteral("Het aantal duiven in de mand moet tussen 1 en 999 liggen!"));
            QCOMPARE(max->text(), QStringLiteral("160"));
            QCOMPARE(teller->cols(), 161);
        }
        max->selectAll();
        m_dialogs->messageAnswers << MsgResult::Ok;
        QTest::keyClicks(max, QStringLiteral("0"));
        QCOMPARE(max->text(), QStringLiteral("160"));
        QCOMPARE(m_dialogs->messages().size(), 3);
        max->selectAll();
        QTest::keyClick(max, Qt::Key_Backspace);
        QCOMPARE(max->text(), QString());
        QTest::keyClick(max, Qt::Key_Tab);
        QCOMPARE(max->text(), QStringLiteral("160"));
        QCOMPARE(m_dialogs->messages().size(), 3);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(leesini(inipad(), QStringLiteral("Page2"), QStringLiteral("max-duiven")), QStringLiteral("160"));
    }

    // Each chip logged is on disk at once, and so is a maximum per basket
    // confirmed with Enter: a stop in the middle of a basket (the window
    // dropped without its close path) loses neither.
    void aLoggedChipSurvivesAStop()
    {
        ScriptApparaat antenne;
        antenne.na(7, antwoord("0000000A", "0A")).na(7, antwoord("0000000B", "05"));
        clocksim::Testopstelling test(antenne.pad());
        const QString bestand = clocks::controlebestand(m_folder->path(), "A24");
        const auto opSchijf = [&bestand] {
            Grid g;
            return g.loadGrid(bestand) ? g.rows() - 1 : -1;
        };
        int tijdensLoggen = -1;
        {
            clocks::Page2 w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            auto *max = w.findChild<QLineEdit *>("Text1");
            max->setFocus();
            max->selectAll();
            QTest::keyClicks(max, "12");
            QTest::keyClick(max, Qt::Key_Return);
            QCOMPARE(leesini(inipad(), "Page2", "max-duiven"), "12");
            m_dialogs->inputAnswers = {"1"};
            QTimer stop;
            connect(&stop, &QTimer::timeout, &w, [&] {
                if (w.loggenLoopt() && w.controletabel().rows() >= 3) {
                    tijdensLoggen = opSchijf();
                    QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
                }
            });
            stop.start(10);
            druk(w, "Command1");
            QVERIFY(!w.loggenLoopt());
        }
        QCOMPARE(tijdensLoggen, 2);
        QCOMPARE(opSchijf(), 2);
    }

    void tweeMandenSamenvoegenEnControleren()
    {
        ScriptApparaat antenne;
        // Every security request (7 bytes) gets the next chip; the first
        // chip twice in a row is logged once.
        antenne.na(7, antwoord("0000000A", "0A")).na(7, antwoord("0000000A", "0A")).na(7, antwoord("0000000B", "05"))
            .na(7, antwoord("0000000C", "01"));
        clocksim::Testopstelling test(antenne.pad());
        clocks::Page2 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *max = w.findChild<QLineEdit *>("Text1");
        max->setFocus();
        max->selectAll();
        QTest::keyClicks(max, "2");
        m_dialogs->inputAnswers = {"1", "2"};
        QTimer stop;
        connect(&stop, &QTimer::timeout, &w, [&] {
            if (w.loggenLoopt() && w.controletabel().rows() >= 4)
                QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
        });
        stop.start(10);
        druk(w, "Command1");
        stop.stop();
        QVERIFY(!w.loggenLoopt());
        Grid &t = w.controletabel();
        QCOMPARE(t.rows(), 4);
        QCOMPARE(t.textMatrix(t.findRow("0000000A", Chip), Mand), "1");
        QCOMPARE(t.textMatrix(t.findRow("0000000B", Chip), Mand), "1");
        QCOMPARE(t.textMatrix(t.findRow("0000000C", Chip), Mand), "2");
        QCOMPARE(m_dialogs->shown.size(), 2);   // the two basket numbers only
        // The full basket saved the table.
        const QString bestand = clocks::controlebestand(m_folder->path(), "A24");
        QVERIFY(QFileInfo::exists(bestand));

        // Another station's table: one chip of its own.
        Grid ander;
        clocks::controletabelOpmaken(ander);
        clocks::controleLoggen(ander, *clocks::leesControleantwoord(antwoord("0000000F", "03")), "", "9");
        const QString anderBestand = m_folder->path() + "/B01_security.grd";
        QVERIFY(ander.saveGrid(anderBestand));
        m_dialogs->fileAnswers = {m_folder->path() + "/leden.grd", anderBestand};
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        druk(w, "Command6");   // a file that is no control table is refused
        QVERIFY(m_dialogs->sawMessage("Onjuist Security-bestand gekozen!"));
        druk(w, "Command6");
        QCOMPARE(t.rows(), 5);

        // The race's clocked pigeons: A right, B with another byte, D never basketed.
        RecordStore duif;
        QDir().mkpath(m_folder->path() + "/vluchten");
        QVERIFY(createStore(duif, m_folder->path() + "/vluchten/BOURGES_duiven", DuifRecord()));
        for (const auto &[chip, ornik] : {std::pair("0000000A", "0A"), std::pair("0000000B", "06"),
                                          std::pair("0000000D", "01")}) {
            duif.addNew();
            QVERIFY(duif.setField("Pkey", QString::fromLatin1(chip)) && duif.setField("Lid", "12345678")
                    && duif.setField("Chipring", chip) && duif.setField("Ornik", ornik)
                    && duif.setField("Snelheid", 1200.0) && duif.update());
        }
        QVERIFY(duif.close());
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w, "Command7");
        QVERIFY(m_dialogs->sawMessage("Controleren van de UDP-bestanden is klaar!\n\n3 geconstateerde duif/duiven "
                                      "gecontroleerd: 1 in orde, 1 met een onjuiste code, 1 niet op de inkorfantenne "
                                      "gelegd."));
        QCOMPARE(t.textMatrix(t.findRow("0000000A", Chip), Match), "OK");
        QCOMPARE(t.textMatrix(t.findRow("0000000B", Chip), Opmerking), "Ornik-code onjuist");
        const int d = t.findRow("0000000D", Chip);
        QVERIFY(d > 0);
        QCOMPARE(t.textMatrix(d, Opmerking), "Niet ingekorfd");

        druk(w, "Command4");
        QCOMPARE(leesini(inipad(), "Page2", "max-duiven"), "2");
        Grid terug;
        QVERIFY(terug.loadGrid(bestand));
        QCOMPARE(terug.rows(), 6);
    }
};

QTEST_MAIN(TestGuiPage2)
#include "tst_gui_page2.moc"
