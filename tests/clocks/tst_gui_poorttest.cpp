// The port test against simulated devices on their pseudo-terminals: the
// ports that open, a search that passes a silent port and stops at the
// clock it finds, the Megasys search through the library, and the window
// used from the keyboard.

#include "clocks/koppelingen.h"
#include "clocks/megasys.h"
#include "clocks/poorttest.h"
#include "clocks/support_megasys.h"
#include "clocks/support_tauris.h"
#include "clocks/windows/testcom.h"
#include "platform/windows/dialogs.h"

#include "coresupport.h"
#include "testsupport.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace qor;
using namespace qor::clocks;

namespace {

// Ports 1 to 4: nothing there, a device that stays silent, and two more.
class Opstelling {
public:
    Opstelling(const QString &poort3, const QString &poort4) : m_test(m_stil.pad())
    {
        // A local copy of the path, so that the lambda below captures three strings by value. It
        // is stored in koppelingen() and is called after this constructor and its reference
        // parameters are gone.
        const QString stil = m_stil.pad();
        clocks::koppelingen().poortpad = [=](int n) {
            switch (n) {
            case 2:
                return stil;
            case 3:
                return poort3;
            case 4:
                return poort4;
            }
            // Port 1 ends here, as does a number outside 2 to 4, which makes it the port that
            // cannot be opened.
            return QStringLiteral("/dev/qor-geen-poort");
        };
        // The numbers to try, in this order. Port 1 comes first so that a search has to get past a
        // failed open before it reaches a device.
        clocks::koppelingen().poortnummers = [] { return QList<int>{1, 2, 3, 4}; };
    }
    // The list hangs on the shared koppelingen(), so it is emptied when the setup goes and does
    // not leak into the next test.
    ~Opstelling() { clocks::koppelingen().poortnummers = {}; }
    // What the device on port 2 was sent, as proof that a search really asked it something before
    // moving on.
    QByteArray stilOntvangen() const { return m_stil.ontvangen(); }

private:
    // Must stay declared before m_test: members are built in order of declaration, and m_test is
    // initialised with this device's path.
    clocksim::ScriptApparaat m_stil;
    clocksim::Testopstelling m_test;
};

} // namespace

// The simulated clocks are declared before the Opstelling that takes their paths, so they are
// destroyed after it and the paths stay valid while ports are in use.
class TestPoorttest : public QObject {
    Q_OBJECT

private slots:
    void beschikbaar()
    {
        clocksim::TaurisKlok a, b;
        Opstelling o(a.pad(), b.pad());
        auto poort = maakSeriePoort();
        Verbinding v(*poort);
        // Four numbers give three lines, because port 1 does not open and is left out without a
        // message.
        QCOMPARE(beschikbarePoorten(v), (QStringList{"Comm.poort: 2 beschikbaar", "Comm.poort: 3 beschikbaar",
                                                      "Comm.poort: 4 beschikbaar"}));
        // Replaces the list set by Opstelling. With no port numbers the search below has no lines
        // to give, yet its status must still say that nothing was found.
        clocks::koppelingen().poortnummers = [] { return QList<int>{}; };
        QVERIFY(beschikbarePoorten(v).isEmpty());
        clocksim::NepMegasys mega;
        const Poortzoek z = zoekSysteem(v, mega, Poortsysteem::Tauris);
        QVERIFY(z.regels.isEmpty());
        QCOMPARE(z.status, "Geen EC-systeem op de comm-poorten gevonden!");
    }

    void taurisGevonden()
    {
        clocksim::TaurisKlok klok, verder;
        Opstelling o(klok.pad(), verder.pad());
        auto poort = maakSeriePoort();
        Verbinding v(*poort);
        clocksim::NepMegasys mega;
        const Poortzoek z = zoekSysteem(v, mega, Poortsysteem::Tauris);
        // Port 2 opens but stays silent, so it gets three lines and an empty one as separator.
        // Port 3 answers and its block ends the list. Port 1 leaves no trace.
        QCOMPARE(z.regels, (QStringList{"Comm.poort: 2 beschikbaar", "TAURIS-systeem zoeken",
                                        "Geen TAURIS-systeem gevonden op comm. poort: 2", "",
                                        "Comm.poort: 3 beschikbaar", "TAURIS-systeem zoeken",
                                        "TAURIS-systeem gevonden op comm. poort: 3"}));
        QCOMPARE(z.gevonden, 3);
        QCOMPARE(z.status, "TAURIS-systeem gevonden op comm. poort: 3");
        // The silent device got the Tauris question once, with no repeat and nothing after it.
        QCOMPARE(o.stilOntvangen(), QByteArray(">3"));
        QVERIFY(verder.ontvangen().isEmpty());   // no port after the find is tried
    }

    void tipesGevonden()
    {
        clocksim::TipesApparaat tipes;
        // The scripted reply to the identification question, which sets this device apart from the
        // silent one on port 2.
        tipes.setAntwoord(tipes::Identificatie, "TIPES 2015");
        clocksim::TaurisKlok verder;
        Opstelling o(tipes.pad(), verder.pad());
        auto poort = maakSeriePoort();
        Verbinding v(*poort);
        clocksim::NepMegasys mega;
        const Poortzoek z = zoekSysteem(v, mega, Poortsysteem::Tipes);
        QCOMPARE(z.gevonden, 3);
        QCOMPARE(z.regels.last(), "TIPES systeem gevonden op comm. poort: 3");
    }

    void megaGevonden()
    {
        clocksim::TaurisKlok a, b;
        Opstelling o(a.pad(), b.pad());
        auto poort = maakSeriePoort();
        Verbinding v(*poort);
        clocksim::NepMegasys mega;
        // The simulated library has its clock on the last of the four ports, so the search has to
        // go through the whole list.
        mega.poortMetKlok = 4;
        const Poortzoek z = zoekSysteem(v, mega, Poortsysteem::Mega);
        // Ports the library cannot open give no line.
        QCOMPARE(z.regels, (QStringList{"MEGA-systeem gevonden op comm. poort: 4"}));
        // The filter matches on part of the recorded call, so this counts the closes whatever
        // arguments were recorded with them.
        QCOMPARE(mega.aanroepen.filter("closeMegaConnection").size(), 3);
    }

    void venster()
    {
        auto dialogs = std::make_shared<ScriptedDialogs>();
        // This class has no init() or cleanup(), so the test puts the dialog service in place
        // itself and takes it out at its end.
        setDialogService(dialogs);
        clocksim::TaurisKlok klok, verder;
        Opstelling o(klok.pad(), verder.pad());
        Testcom w;
        w.show();
        auto *tauris = w.findChild<QRadioButton *>("Option4");
        QVERIFY(tauris);
        tauris->setFocus();
        // Space selects the radio button that has focus, which makes Tauris the system to search
        // for.
        QTest::keyClick(tauris, Qt::Key_Space);
        auto *zoek = w.findChild<QPushButton *>("Command2");
        zoek->setFocus();
        // Answers have to be ready before the key press, since the question is asked while the
        // click is being handled.
        dialogs->messageAnswers = {MsgResult::Cancel};
        QTest::keyClick(zoek, Qt::Key_Space);
        QCOMPARE(w.findChild<QListWidget *>("List1")->count(), 0);
        QVERIFY(klok.ontvangen().isEmpty());   // Cancel sends nothing

        dialogs->messageAnswers = {MsgResult::Ok};
        QTest::keyClick(zoek, Qt::Key_Space);
        // The window must show the same status text that zoekSysteem gives for this arrangement:
        // port 2 silent, port 3 found.
        QCOMPARE(w.findChild<QLabel *>("StatusBar1")->text(), "TAURIS-systeem gevonden op comm. poort: 3");

        // Without the vendor's library (this system's own) the Megasys
        // search says so instead of "no clock found".
        auto *mega = w.findChild<QRadioButton *>("Option3");
        mega->setFocus();
        QTest::keyClick(mega, Qt::Key_Space);
        dialogs->messageAnswers = {MsgResult::Ok};
        QTest::keyClick(zoek, Qt::Key_Space);
        QCOMPARE(w.findChild<QLabel *>("StatusBar1")->text(), QString::fromLatin1(clocks::MegasysNietBeschikbaar));
        setDialogService(nullptr);
    }
};

QTEST_MAIN(TestPoorttest)
#include "tst_gui_poorttest.moc"
