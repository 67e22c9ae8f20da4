// The map and coordinate windows: the map address comes from the setting,
// its query is encoded so a typed text cannot add to the address, and only
// http or https addresses are opened; the coordinate window shows its result.

#include "coresupport.h"

#include "core/settings.h"
#include "core/shared.h"
#include "core/stores.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "race_setup/releasesites.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "race_setup/windows/geowindows.h"
#include "race_setup/windows/losplaats.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;

namespace {

// A clock read twice a millisecond apart, as two boxes opened one after the
// other read it.
class TikkendeKlok : public Clock {
public:
    explicit TikkendeKlok(QDateTime begin) : m_nu(std::move(begin)) {}
    QDateTime now() const override
    {
        // Hands out the current value first and moves on afterwards, so a start at 07.998 seconds
        // reads as 07.998, then 07.999, then 08.000.
        const QDateTime t = m_nu;
        m_nu = m_nu.addMSecs(1);
        return t;
    }

private:
    // Mutable because now() is const in the interface, yet each read has to advance the time.
    mutable QDateTime m_nu;
};

// Types a date and time into a box as shown, from its first part on.
void typDatumtijd(QDateTimeEdit *box, const QString &cijfers)
{
    // Home puts the cursor in the first part, and each part that is full passes the typing on to
    // the next: "17122026100000" becomes 17-12-2026 10:00:00. The milliseconds are not shown, so
    // typing cannot reach them.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClicks(box, cijfers);
}

} // namespace

// QtTest runs init and cleanup around each test slot, so every test starts with a new program
// folder, an empty dialog script and no recorded addresses.
class TestGuiGeowindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        m_geopend.clear();
        // Stands in for the desktop's browser: it records the address and reports success. The
        // lambda holds this object, and cleanup takes it out again.
        desktop::seam().open = [this](const QUrl &u) {
            m_geopend << u;
            return true;
        };
    }
    // Also runs after a test that stopped at a failed check, so neither the seam nor the dialog
    // service carries over into the next test.
    void cleanup()
    {
        desktop::resetSeam();
        setDialogService(nullptr);
        m_folder.reset();
    }

    void mapAddressIsEncoded()
    {
        QVERIFY(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Kaartdienst"),
                           QStringLiteral("https://kaart.example/")));
        Lidrij lid;
        lid.naam = QStringLiteral("JANSEN");
        lid.adres = QStringLiteral("Dorpsstraat 1&z=1#x");
        lid.woonplaats = QStringLiteral("Ede");
        // Degrees, minutes and seconds run together: 51 + 55/60 + 30.12/3600 = 51.92503333, and
        // for the east 4 + 30/60 + 15.50/3600 = 4.50430556.
        lid.noord = QStringLiteral("+515530.12");
        lid.oost = QStringLiteral("+043015.50");
        Kaart w(lid);
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("txtLat"))->text(), QStringLiteral("51.92503333"));
        w.kaartAdres();
        w.kaartCoordinaten();
        QCOMPARE(m_geopend.size(), 2);
        // The typed space, &, = and # become %20, %26, %3D and %23, while the comma and plus that
        // join street and town stay literal. Unencoded, the & would begin a second parameter and
        // the # would cut the query off as a fragment.
        QCOMPARE(m_geopend.at(0).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://kaart.example/maps?q=Dorpsstraat%201%26z%3D1%23x,+Ede"));
        QCOMPARE(m_geopend.at(0).query(QUrl::FullyDecoded), QStringLiteral("q=Dorpsstraat 1&z=1#x,+Ede"));
        QCOMPARE(m_geopend.at(1).toString(), QStringLiteral("https://kaart.example/maps?q=51.92503333,04.50430556"));
    }

    void onlyWebAddressesAreOpened()
    {
        QVERIFY(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Kaartdienst"),
                           QStringLiteral("file:///etc")));
        QVERIFY(!Losplaats::kaartzoeken(QStringLiteral("Ede")).isValid());
        Kaart w(Lidrij{});
        // The answer is queued before the call, ready for the one message the refusal brings.
        m_dialogs->messageAnswers << MsgResult::Ok;
        w.kaartAdres();
        QVERIFY(m_geopend.isEmpty());
        QCOMPARE(m_dialogs->messages().size(), 1);
    }

    // "Afstanden/snelheid": the release and arrival typed to the second are
    // the times computed with, whatever milliseconds the clock had when the
    // window opened; equal times give " Error", ten minutes the distance
    // over 600 seconds.
    void speedFromTheTimesAsTyped()
    {
        // The member is stored as well as passed to the window, because vl_afstand below receives
        // just the member number and the site's coordinates.
        openbasisbestanden();
        RecordStore &lid = shared().lid;
        lid.addNew();
        lid.setField(QStringLiteral("NPO-lidnr"), QStringLiteral("25630001"));
        lid.setField(QStringLiteral("GPS-Noord"), QStringLiteral("525900.0"));
        lid.setField(QStringLiteral("GPS-Oost"), QStringLiteral("063000.0"));
        QVERIFY(lid.update());
        Grid sites;
        losplaats::opmaken(sites);
        // Row 0 holds the headings, so two rows make room for one site, in row 1.
        sites.setRows(2);
        sites.setTextMatrix(1, losplaats::Naam, QStringLiteral("NOYON"));
        sites.setTextMatrix(1, losplaats::GpsNoord, QStringLiteral("493453.0"));
        sites.setTextMatrix(1, losplaats::GpsOost, QStringLiteral("025959.0"));
        QVERIFY(sites.saveGrid(losplaats::bestand(), GridSave::DataOnly));

        // The ticking clock is in place just while the window is built, which is when its boxes
        // take their starting times. Starting at 998 milliseconds gives them fractions that are
        // not zero and differ from each other.
        Clock::setInstance(std::make_shared<TikkendeKlok>(QDateTime(QDate(2026, 12, 17), QTime(9, 41, 7, 998))));
        Lidrij rij;
        rij.lidnr = QStringLiteral("25630001");
        rij.noord = QStringLiteral("525900.0");
        rij.oost = QStringLiteral("063000.0");
        Geodist w(rij);
        Clock::setInstance(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *los = w.findChild<QDateTimeEdit *>(QStringLiteral("DTP1"));
        auto *aankomst = w.findChild<QDateTimeEdit *>(QStringLiteral("DTP2"));
        auto *bereken = w.findChild<QPushButton *>(QStringLiteral("Command4"));
        auto *msec = w.findChild<QLineEdit *>(QStringLiteral("Text13"));
        typDatumtijd(los, QStringLiteral("17122026100000"));
        typDatumtijd(aankomst, QStringLiteral("17122026100000"));
        // The expected time has zero milliseconds, so a fraction left over from the clock fails
        // here. Left in, it would make two equal typed times differ by a millisecond and yield a
        // huge speed instead of " Error".
        QCOMPARE(los->dateTime(), QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0)));
        QCOMPARE(aankomst->dateTime(), los->dateTime());
        QTest::mouseClick(bereken, Qt::LeftButton);
        for (const char *veld : {"Text12", "Text13", "Text14"})
            QCOMPARE(w.findChild<QLineEdit *>(QString::fromLatin1(veld))->text(), QStringLiteral(" Error"));

        // 10:10:00 less 10:00:00 is 600 seconds, the divisor expected below.
        typDatumtijd(aankomst, QStringLiteral("17122026101000"));
        QTest::mouseClick(bereken, Qt::LeftButton);
        double afstand = 0;
        vl_afstand(QStringLiteral("25630001"), afstand, QStringLiteral("493453.0"), QStringLiteral("025959.0"));
        // Guards the comparison that follows: with a distance of zero it could pass without
        // proving anything.
        QVERIFY(afstand > 100000);
        QCOMPARE(msec->text(), values::Format(afstand / 600, QStringLiteral("#00.0000")) + QStringLiteral(" M/Sec"));
        QVERIFY(sluitbasisbestanden());
    }

    // A machine without a web browser: "Kaart adres" and "Kaart coordenaten"
    // each say so and show the address to copy (they once did nothing).
    void noBrowserSaysSoAndShowsTheAddress()
    {
        QVERIFY(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Kaartdienst"),
                           QStringLiteral("https://kaart.example/")));
        // Replaces the recorder from init; false means that no browser could be started.
        desktop::seam().open = [](const QUrl &) { return false; };
        Lidrij lid;
        lid.adres = QStringLiteral("Dorpsstraat 1");
        lid.woonplaats = QStringLiteral("Ede");
        lid.noord = QStringLiteral("+515530.12");
        lid.oost = QStringLiteral("+043015.50");
        Kaart w(lid);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // One answer for each of the two buttons clicked below.
        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdAdres")), Qt::LeftButton);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdCoordinaten")), Qt::LeftButton);
        const QStringList meldingen = m_dialogs->messages();
        QCOMPARE(meldingen.size(), 2);
        for (const QString &m : meldingen)
            QVERIFY2(m.startsWith(QStringLiteral("Er kon geen webbrowser worden gestart.")), qPrintable(m));
        // The message shows the address in readable form, with a plain space where the encoded
        // form has %20.
        QVERIFY(meldingen[0].endsWith(QStringLiteral("https://kaart.example/maps?q=Dorpsstraat 1,+Ede")));
        QVERIFY(meldingen[1].endsWith(QStringLiteral("https://kaart.example/maps?q=51.92503333,04.50430556")));
        QCOMPARE(m_dialogs->shown[0].title, QStringLiteral("Kaart"));
    }

    void coordinateWindowShowsTheConversion()
    {
        Coordinaten w;
        // Takes a decimal comma. The fraction 0.50430556 × 60 gives 30 minutes, and the remaining
        // 0.258334 × 60 gives 15.50 seconds, hence 043015.50 with the degrees padded to two
        // digits.
        w.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("4,50430556"));
        w.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("Text2"))->text(), QStringLiteral("043015.50"));
    }

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Shared with the dialog service, so a test can queue answers and read back the messages while
    // the windows use the same object.
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    QList<QUrl> m_geopend;
};

// Supplies main with a QApplication, which the widgets need, and runs the test slots.
QTEST_MAIN(TestGuiGeowindows)
#include "tst_gui_geowindows.moc"
