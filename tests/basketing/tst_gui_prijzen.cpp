// The arrivals window on real stores: a participant chosen by typing, his
// two clocks typed in their date-time cells with their deviations, five arrivals
// typed (one after midnight of a two-day race, one refused past the stop of
// its clock) and every stored field checked against the race arithmetic;
// the participant finished and the task ended; the member choice refusals;
// removing pigeons; the menu.

#include "basketing/koppelingen.h"
#include "berichtensupport.h"
#include "core/koppelingen.h"
#include "coresupport.h"
#include "support_basketing.h"

#include "app/wiring.h"
#include "basketing/arrivalcycle.h"
#include "basketing/arrivals.h"
#include "basketing/arrivalstatement.h"
#include "basketing/clocks.h"
#include "basketing/participants.h"
#include "basketing/windows/klokinlezen.h"
#include "basketing/windows/lichtstaat.h"
#include "basketing/windows/prijzen.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/sqlitedb.h"
#include "core/startup.h"
#include "basketing/tasktables.h"
#include "core/windows/menucommands.h"
#include "platform/faults.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/distance.h"
#include "race_setup/flighttime.h"
#include "race_setup/racedata.h"
#include "race_setup/raceopening.h"
#include "race_setup/taskstart.h"
#include "race_setup/windows/taakvenster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QHeaderView>
#include <QTest>
#include <QToolTip>

#include <chrono>
#include <filesystem>

using namespace qor;

namespace {
const QString Jansen = QStringLiteral("12340001");
const QString Pieters = QStringLiteral("12340002");

// The cell editor open in the table, if any.
QLineEdit *editor(GridView *v)
{
    auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return e && v->isAncestorOf(e) ? e : nullptr;
}

// Any editor open in the table: a text, a choice list or a date-time box.
QWidget *celeditor(GridView *v)
{
    QWidget *f = QApplication::focusWidget();
    return f && f != v && v->isAncestorOf(f) ? f : nullptr;
}

// The arrival time stored for JANSEN's pigeon 24-123450<nummer>.
QString opgeslagenTijd(int nummer)
{
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Ringkey"));
    return duif.seek(ringkey(QStringLiteral("24"), QStringLiteral("123450") + QString::number(nummer))) == 0
               ? duif.text(QStringLiteral("Const-tijd"))
               : QStringLiteral("?");
}

QDateTime dt(int d, int h, int m, int s)
{
    return QDateTime(QDate(2024, 5, d), QTime(h, m, s));
}

struct Afdruk {
    int akopie;
    QString waar;
};
} // namespace

class TestGuiPrijzen : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void twoClocksAndFiveArrivals();
    void memberChoiceRefusals();
    void removingPigeons();
    void arrivalsCommandIsEnabled();
    void arrivalTimesTypedInBothRoles_data();
    void arrivalTimesTypedInBothRoles();
    void escapeAsksBeforeTheWindowCloses();
    void untouchedWindowWritesNothing_data();
    void untouchedWindowWritesNothing();
    void homeStopChosenByKeyboard();
    void clockTypedByKeyboardLeadsToDoorgaan();
    void timesTypedAfterDoorgaanAtACentre();
    void firstTimeAfterDoorgaanGoesToTheFirstPigeonWithout_data();
    void firstTimeAfterDoorgaanGoesToTheFirstPigeonWithout();
    void nextTimeNeverOverwritesAStoredArrival_data();
    void nextTimeNeverOverwritesAStoredArrival();
    void reopenedParticipantKeepsHisArrivals();
    void timeCellEscapeCancelsOnlyThatEdit();
    void raceFileImportTypedInTheClockBox();
    void finishedParticipantPublishesTheClassification();
    void finishedSheetCountsOnce();
    void clockTheStoreRefusesIsNamed();
    void typedTimeLandsWhereClicked_data();
    void typedTimeLandsWhereClicked();
    void arrivalRefusalsByKeyboard_data();
    void arrivalRefusalsByKeyboard();
    void clockRefusalsByKeyboard_data();
    void setTimeFarFromTheReleaseIsAsked_data();
    void setTimeFarFromTheReleaseIsAsked();
    void clockRefusalsByKeyboard();
    void refusedEntryNeverStoredLater_data();
    void refusedEntryNeverStoredLater();
    void keysLandInTheCellClicked();
    void searchNumberTakesTheLoftRing();
    void clickedPigeonTakesTheTime_data();
    void clickedPigeonTakesTheTime();
    void closingStoresNothingUnconfirmed();
    void clockWithArrivalsStays();
    void clockTimesKeepTheirArrivals_data();
    void clockTimesKeepTheirArrivals();
    void pigeonMovedToAClockItLiesOutside();
    void participantInHandUntilFinished();
    void anotherParticipantWithArrivalsInHandIsAsked();
    void arrivalsWithoutStatementAskedAfterAStop_data();
    void arrivalsWithoutStatementAskedAfterAStop();
    void arrivalsLetGoAreAskedForAtKlaar();
    void refusedTimeShowsWhatIsStored();
    void stationCorrectionKeepsTheNextArrival();
    void statementRewrittenOnlyWhenArrivalsChange();

private:
    Prijzen *openen();
    GridView *tabel(const char *naam) const;
    QPushButton *knop(const char *naam) const;
    // The date-time editor open in the clocks table at (row, column).
    QDateTimeEdit *tijdcel(int row, int col) const;
    // Types a date-time into the open editor as a user does (digits only).
    void tijdTikken(QDateTimeEdit *box, const QDateTime &waarde);
    void kies(const QString &lidnr);
    void klok(const QDateTime &zetslag, const QDateTime &mklok, const QString &verloop);
    // Enter through the clock row in hand as it is proposed: set time, stop,
    // the deviation's open cell, the type's choice list; then "Doorgaan" has
    // the focus.
    void klokrijDoor();
    void typ(GridView *v, int row, int col, const QString &tekst);
    // A click (or a double click) on a cell of the table, as a user aims it.
    void klik(GridView *v, int row, int col, bool dubbel = false);
    // A one-day race at a basketing centre (or a calculation station) whose
    // participant JANSEN brought `duiven` pigeons numbered from 1, rings
    // 24-1234501 on: his clocks typed, on to the pigeon table, its focus
    // step done.
    GridView *duivenTabel(bool centrum, int klokken, bool kontrole, int duiven);
    void sheet(const QString &lidnr, int inleg, const QString &org = QStringLiteral("A01"));

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Prijzen> m_venster;
    RestartSeam m_seam;
    int m_herstarts = 0;
    QList<Afdruk> m_afdrukken;
};

void TestGuiPrijzen::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_dialogs = std::make_shared<ScriptedDialogs>();
    setDialogService(m_dialogs);
    m_seam = restartSeam();
    m_herstarts = 0;
    restartSeam().start = [this](const QString &, const QStringList &a) {
        m_herstarts += a == QStringList{QStringLiteral(" RESTART")};
        return true;
    };
    restartSeam().quit = [] {};
    m_afdrukken.clear();
    basketing::koppelingen().lichtstaatprinter = [this](int akopie, const QString &waar, const Lichtstaatlid &) {
        m_afdrukken << Afdruk{akopie, waar};
        return true;
    };

    // A two-day race at a calculation station, released Saturday 07:30.
    qortest::inkorfwedvlucht(false);
    qortest::tweedaagseLossing();
    qortest::lid(Jansen, QStringLiteral("JANSEN"), QStringLiteral("1234"));
    qortest::lid(Pieters, QStringLiteral("PIETERS"), QStringLiteral("1234"));
    qortest::tweeOrganisaties();
    racedata().aantalkopieen = QStringLiteral("2");
    sheet(Jansen, 6);
    sheet(Pieters, 3);
    taaktabellenopmaken(2);
}

void TestGuiPrijzen::cleanup()
{
    m_venster.reset();
    basketing::koppelingen().lichtstaatprinter = {};
    restartSeam() = m_seam;
    wismenucommandos();
    taakvenster::registreer(2, nullptr);
    basketing::koppelingen().thuisafslagimport = {};
    setDialogService(nullptr);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

void TestGuiPrijzen::sheet(const QString &lidnr, int inleg, const QString &org)
{
    RecordStore &p = shared().vspoule;
    p.addNew();
    p.setField(QStringLiteral("Lokaal"), QStringLiteral("1234"));
    p.setField(QStringLiteral("Lid"), lidnr);
    p.setField(QStringLiteral("Org"), org);
    p.setField(QStringLiteral("OrgLid"), org + lidnr);
    p.setField(QStringLiteral("Inleg"), inleg);
    QVERIFY(p.update());
}

Prijzen *TestGuiPrijzen::openen()
{
    m_venster = std::make_unique<Prijzen>();
    m_venster->voorbereiden(taakvoorbereiden(2));
    m_venster->show();
    m_venster->activateWindow();
    if (!QTest::qWaitForWindowActive(m_venster.get()))
        qWarning("the arrivals window did not become active");
    return m_venster.get();
}

GridView *TestGuiPrijzen::tabel(const char *naam) const
{
    return m_venster->findChild<GridView *>(QString::fromLatin1(naam));
}

QPushButton *TestGuiPrijzen::knop(const char *naam) const
{
    return m_venster->findChild<QPushButton *>(QString::fromLatin1(naam));
}

QDateTimeEdit *TestGuiPrijzen::tijdcel(int row, int col) const
{
    GridView *v = tabel("flexklok");
    auto *box = qobject_cast<QDateTimeEdit *>(QApplication::focusWidget());
    if (!box || !v->isAncestorOf(box) || v->currentIndex() != v->indexOf(row, col))
        return nullptr;
    return box;
}

void TestGuiPrijzen::tijdTikken(QDateTimeEdit *box, const QDateTime &waarde)
{
    QTest::keyClicks(box, waarde.toString(QStringLiteral("ddMMyyyyHHmmss")));
    QCOMPARE(box->dateTime(), waarde);
}

void TestGuiPrijzen::kies(const QString &lidnr)
{
    GridView *p = tabel("flexpoul");
    p->setFocus();
    QTRY_COMPARE(m_venster->actieveTabel(), p);
    QTest::keyClicks(p, lidnr.left(7));
    // The keypad's digits count as any other.
    QTest::keyClick(p, Qt::Key(Qt::Key_0 + lidnr.right(1).toInt()), Qt::KeypadModifier);
    QCOMPARE(m_venster->startzoeklid(), lidnr);
    const Grid &g = qor::prijzen().flexpoul;
    QCOMPARE(g.textMatrix(g.row(), 1), lidnr);
    QTest::keyClick(p, Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexklok"));
    // Taking the focus, the clocks table has made clock 1 if there was none.
    QTRY_VERIFY(qor::prijzen().flexklok.rows() > 1);
}

// The clock in hand typed in its cells, Enter after each: the set time, the
// stop, then its deviation.
void TestGuiPrijzen::klok(const QDateTime &zetslag, const QDateTime &mklok, const QString &verloop)
{
    Grid &k = qor::prijzen().flexklok;
    const int r = k.row();
    QTRY_VERIFY(tijdcel(r, klokkolom::Zetslag));
    tijdTikken(tijdcel(r, klokkolom::Zetslag), zetslag);
    QTest::keyClick(tijdcel(r, klokkolom::Zetslag), Qt::Key_Return);
    QTRY_VERIFY(tijdcel(r, klokkolom::Mklok));
    tijdTikken(tijdcel(r, klokkolom::Mklok), mklok);
    QTest::keyClick(tijdcel(r, klokkolom::Mklok), Qt::Key_Return);
    QTRY_COMPARE(k.col(), int(klokkolom::Verloop));
    QCOMPARE(kloktijd(k.textMatrix(r, klokkolom::Zetslag)), zetslag);
    QCOMPARE(kloktijd(k.textMatrix(r, klokkolom::Mklok)), mklok);
    typ(tabel("flexklok"), k.row(), klokkolom::Verloop, verloop);
    QCOMPARE(k.col(), int(klokkolom::Type));
}

void TestGuiPrijzen::klokrijDoor()
{
    const Grid &k = qor::prijzen().flexklok;
    GridView *klokrijen = tabel("flexklok");
    const int r = k.row();
    QTRY_VERIFY(tijdcel(r, klokkolom::Zetslag));
    QTest::keyClick(tijdcel(r, klokkolom::Zetslag), Qt::Key_Return);
    QTRY_VERIFY(tijdcel(r, klokkolom::Mklok));
    QTest::keyClick(tijdcel(r, klokkolom::Mklok), Qt::Key_Return);
    QTRY_VERIFY(editor(klokrijen));
    QTest::keyClick(editor(klokrijen), Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<QComboBox *>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(knop("Command6")->hasFocus());
}

void TestGuiPrijzen::typ(GridView *v, int row, int col, const QString &tekst)
{
    // What the window opened for editing is left without a change.
    QTest::qWait(0);
    QWidget *f = QApplication::focusWidget();
    if (f && f != v && v->isAncestorOf(f))
        QTest::keyClick(f, Qt::Key_Escape);
    v->grid()->setCurrent(row, col);
    QVERIFY(v->model()->setData(v->indexOf(row, col), tekst));
}

void TestGuiPrijzen::klik(GridView *v, int row, int col, bool dubbel)
{
    const QModelIndex cel = v->indexOf(row, col);
    v->scrollTo(cel);
    const QPoint waar = v->visualRect(cel).center();
    if (dubbel) {
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, waar);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, waar);
    } else {
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, waar);
    }
    // A user's next key comes after what the click set going.
    QTest::qWait(0);
}

GridView *TestGuiPrijzen::duivenTabel(bool centrum, int klokken, bool kontrole, int duiven)
{
    Globals &g = globals();
    g.stationmodus = centrum ? -99 : 99;
    g.inkorfcentrum = centrum ? 99 : 0;
    g.Rekenaar = centrum ? 0 : 99;
    g.overnachtingen = 0;
    for (int i = 1; i <= duiven; ++i)
        qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("123450") + QString::number(i), i);
    taaktabellenopmaken(2);
    Prijzen *w = openen();
    w->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(kontrole);
    kies(Jansen);
    klok(dt(18, 6, 0, 0), dt(18, 22, 0, 0), QStringLiteral("0"));
    if (klokken > 1) {
        knop("Command5")->click();
        klok(dt(18, 6, 5, 0), dt(18, 22, 5, 0), QStringLiteral("0"));
    }
    knop("Command6")->click();
    // His pigeons were clocked on clock 1 unless the user says otherwise.
    Grid &d = qor::prijzen().flexduif;
    for (int r = 1; r < d.rows(); ++r)
        d.setTextMatrix(r, duifkolom::Klok, QStringLiteral("1"));
    GridView *v = tabel("flexduif");
    // The table's focus step has run (it sets the table's colour).
    [&] {
        QTRY_COMPARE(w->actieveTabel(), v);
        QTRY_COMPARE(w->achtergrond(v), w->palette().color(QPalette::Window));
    }();
    return v;
}

void TestGuiPrijzen::twoClocksAndFiveArrivals()
{
    Prijzen *w = openen();
    Lichttabellen &t = qor::prijzen();
    QCOMPARE(w->windowTitle(), QStringLiteral("Bezig met wedvlucht: BOURGES"));

    // Without clocks the participant gets clock 1 at once, set at the
    // release day and stopped at the end of its last night.
    kies(Jansen);
    QCOMPARE(t.flexklok.rows(), 2);
    QCOMPARE(t.flexklok.textMatrix(1, klokkolom::Sleutel), klokSleutel(Jansen, 1));
    QCOMPARE(kloktijd(t.flexklok.textMatrix(1, klokkolom::Zetslag)), dt(18, 0, 0, 1));
    QCOMPARE(kloktijd(t.flexklok.textMatrix(1, klokkolom::Mklok)), dt(19, 23, 59, 59));
    klok(dt(17, 20, 0, 0), dt(19, 20, 0, 0), QStringLiteral("12"));
    knop("Command5")->click();
    QCOMPARE(t.flexklok.rows(), 3);
    klok(dt(17, 21, 0, 0), dt(19, 19, 0, 0), QStringLiteral("185955"));   // its own reading: 5 s slow
    QCOMPARE(t.flexklok.textMatrix(2, klokkolom::Verloop), QStringLiteral("-5"));

    RecordStore &klokken = shared().klok;
    QCOMPARE(klokken.recordCount(), 2);
    klokken.setIndex(QStringLiteral("SLEUTEL"));
    QCOMPARE(klokken.seek(klokSleutel(Jansen, 2)), 0);
    QCOMPARE(klokken.field(QStringLiteral("ZETSLAG")).toDateTime(), dt(17, 21, 0, 0));
    QCOMPARE(klokken.field(QStringLiteral("M_KLOK")).toDateTime(), dt(19, 19, 0, 0));
    QCOMPARE(klokken.field(QStringLiteral("L_KLOK")).toDateTime(), dt(19, 18, 59, 55));
    QCOMPARE(klokken.text(QStringLiteral("VERLOOP")), QStringLiteral("-5"));
    QCOMPARE(klokken.seek(klokSleutel(Jansen, 1)), 0);
    QCOMPARE(klokken.field(QStringLiteral("L_KLOK")).toDateTime(), dt(19, 20, 0, 12));
    QCOMPARE(klokken.text(QStringLiteral("Type")), QStringLiteral("2"));

    knop("Command6")->click();
    GridView *duiven = tabel("flexduif");
    QTRY_COMPARE(m_venster->actieveTabel(), duiven);
    QCOMPARE(t.flexduif.rows(), 2);

    struct Aankomst {
        QString klok, ring, dag, tijd;
        QDateTime constatering;   // as typed, completed
    };
    const QList<Aankomst> aankomsten{
        {"1", "1234501", "2", "143000", dt(18, 14, 30, 0)},
        {"2", "1234502", "2", "1530", dt(18, 14, 15, 30)},
        {"1", "1234503", "3", "000530", dt(19, 0, 5, 30)},   // after midnight
        {"2", "04", "3", "071500", dt(19, 7, 15, 0)},
        {"1", "1234505", "3", "45", dt(19, 7, 15, 45)},
    };
    typ(duiven, 1, duifkolom::Get, QStringLiteral("1"));
    for (int i = 0; i < aankomsten.size(); ++i) {
        const Aankomst &a = aankomsten.at(i);
        const int r = i + 1;
        QCOMPARE(t.flexduif.textMatrix(r, duifkolom::Get), QString::number(r));
        typ(duiven, r, duifkolom::Klok, a.klok);
        typ(duiven, r, duifkolom::Jaar, QStringLiteral("24"));
        typ(duiven, r, duifkolom::Ring, a.ring);
        typ(duiven, r, duifkolom::Dag, a.dag);
        if (i == 3) {
            // Past the stop of clock 2 (19-05 19:00:00): refused, nothing stored.
            m_dialogs->messageAnswers << MsgResult::Ok;
            typ(duiven, r, duifkolom::Consttijd, QStringLiteral("191530"));
            QCOMPARE(m_dialogs->messages().value(0), QStringLiteral("Constatage tijd moet voor afslag klok liggen!!"));
            QCOMPARE(shared().duif.recordCount(), 3);
            QCOMPARE(t.flexduif.rows(), r + 1);
            m_dialogs->shown.clear();
        }
        typ(duiven, r, duifkolom::Consttijd, a.tijd);
        QCOMPARE(shared().duif.recordCount(), r);
        // The next row is ready with the next number and the same year.
        QCOMPARE(t.flexduif.rows(), r + 2);
        QCOMPARE(t.flexduif.textMatrix(r + 1, duifkolom::Jaar), QStringLiteral("24"));
    }
    QVERIFY(m_dialogs->shown.isEmpty());

    double afstand = 0;
    vl_afstand(Jansen, afstand);
    QVERIFY(afstand > 500000);
    const RaceContext race = RaceContext::huidig();
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Ringkey"));
    for (int i = 0; i < aankomsten.size(); ++i) {
        const Aankomst &a = aankomsten.at(i);
        const QString ring = QStringLiteral("123450") + QString::number(i + 1);
        QVERIFY2(duif.seek(ringkey(QStringLiteral("24"), ring)) == 0, qPrintable(ring));
        const bool eerste = a.klok == QLatin1String("1");
        const ClockedArrival klok{eerste ? dt(17, 20, 0, 0) : dt(17, 21, 0, 0), eerste ? dt(19, 20, 0, 0) : dt(19, 19, 0, 0),
                                  a.constatering, eerste ? dt(19, 20, 0, 12) : dt(19, 18, 59, 55), afstand, 0, 2};
        const FlightResult f = berekenVliegtijd(race, klok);
        QVERIFY(f.snelheid > 0);
        QCOMPARE(duif.text(QStringLiteral("Get(1)")), QString::number(i + 1));
        QCOMPARE(duif.text(QStringLiteral("Kloknr-1")), a.klok);
        QCOMPARE(duif.text(QStringLiteral("Alu-ring")), ring);
        QCOMPARE(duif.text(QStringLiteral("Dag")), a.dag);
        QCOMPARE(duif.text(QStringLiteral("Const-tijd")), values::Format(a.constatering, QStringLiteral("hhnnss")));
        QCOMPARE(duif.text(QStringLiteral("Ver")), QStringLiteral("1234"));
        QCOMPARE(duif.text(QStringLiteral("Lid")), Jansen);
        QCOMPARE(duif.text(QStringLiteral("Afd")), QStringLiteral("A01"));
        QCOMPARE(duif.text(QStringLiteral("Zone")), QStringLiteral("B"));
        QCOMPARE(duif.text(QStringLiteral("Lidget")), Jansen + values::Format(double(i + 1), QStringLiteral("0000")));
        QCOMPARE(duif.number(QStringLiteral("Afstand")), afstand);
        QCOMPARE(duif.number(QStringLiteral("Snelheid")), f.snelheid);
        QCOMPARE(duif.text(QStringLiteral("NFact")), f.NFact.trimmed());
        QVERIFY(qAbs(duif.field(QStringLiteral("Zuiv-tijd")).toDateTime().msecsTo(f.constatering)) < 1000);
        // Shown in metres per minute.
        QCOMPARE(values::Val(t.flexduif.textMatrix(i + 1, duifkolom::Snelheid)), f.snelheid * 60);
    }

    // Finished: his statement made once, for two copies on paper, his sheet
    // done, the tables empty.
    knop("Command7")->click();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexpoul"));
    QCOMPARE(m_afdrukken.size(), 1);
    QCOMPARE(m_afdrukken.first().akopie, 2);
    QCOMPARE(m_afdrukken.first().waar, m_folder->file(QStringLiteral("Lichten/WA24-12340001.PDF")));
    QCOMPARE(t.flexklok.rows(), 1);
    QCOMPARE(t.flexduif.rows(), 1);
    const int r = t.flexpoul.findRow(Jansen, 1);
    QCOMPARE(t.flexpoul.cellChecked(r, 3), CellCheck::Checked);
    QCOMPARE(t.inlegtotaal, 6);
    RecordStore &vspoule = shared().vspoule;
    vspoule.setIndex(QStringLiteral("OrgLid"));
    QCOMPARE(vspoule.seek(QStringLiteral("A01") + Jansen), 0);
    QCOMPARE(vspoule.text(QStringLiteral("Klaar")), QStringLiteral("klaar"));

    // Chosen again, his clocks and pigeons come back from the stores.
    kies(Jansen);
    QCOMPARE(t.flexklok.rows(), 3);
    QCOMPARE(t.flexduif.rows(), 6);

    // "Klaar / OK" finishes him again, asks for the backup and restarts;
    // nothing of his changed, so his statement is not made again. Of the
    // window's settings only the one changed (the pigeons' sort column) is
    // written.
    QHeaderView *kop = tabel("flexduif")->horizontalHeader();
    QTest::mouseClick(kop->viewport(), Qt::LeftButton, {},
                      QPoint(kop->sectionViewportPosition(duifkolom::Consttijd) + kop->sectionSize(duifkolom::Consttijd) / 2,
                             kop->height() / 2));
    m_afdrukken.clear();
    m_dialogs->messageAnswers << MsgResult::No;
    knop("Command8")->click();
    QCOMPARE(m_afdrukken.size(), 0);
    QCOMPARE(m_dialogs->shown.value(0).title, QStringLiteral("Back-up maken"));
    QCOMPARE(m_herstarts, 1);
    QVERIFY(!shared().duif.isOpen());
    QCOMPARE(globals().taakgesloten, -1);
    QCOMPARE(leesini(inipad(), QStringLiteral("Kloklichten"), QStringLiteral("Kolom")),
             QString::number(duifkolom::Consttijd));
    QCOMPARE(leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Lichtstaat-mailen")), QString());
}

void TestGuiPrijzen::memberChoiceRefusals()
{
    openen();
    GridView *p = tabel("flexpoul");
    p->setFocus();
    QTRY_COMPARE(m_venster->actieveTabel(), p);

    m_dialogs->messageAnswers << MsgResult::Ok;
    QTest::keyClicks(p, QStringLiteral("1234"));
    QTest::keyClick(p, Qt::Key_Return);
    QCOMPARE(m_dialogs->messages().value(0), QStringLiteral("NPO-lidnummer moet exact 8 posities lang zijn!"));
    QCOMPARE(m_dialogs->shown.value(0).title, QStringLiteral(" Npolidnummer testen "));

    m_dialogs->shown.clear();
    m_dialogs->messageAnswers << MsgResult::Ok;
    QTest::keyClicks(p, QStringLiteral("12349999"));
    QTest::keyClick(p, Qt::Key_Return);
    QCOMPARE(m_dialogs->messages().value(0), QStringLiteral("Lid met npolidnr.:12349999 niet in het ledenbestand!"));
    QCOMPARE(qor::prijzen().flexklok.rows(), 1);

    // Enter without typing takes the participant of the current row.
    m_dialogs->shown.clear();
    Grid &g = qor::prijzen().flexpoul;
    g.setCurrent(g.findRow(Pieters, 1), 1);
    QTest::keyClick(p, Qt::Key_Return);
    QTRY_COMPARE(qor::prijzen().flexklok.rows(), 2);
    QCOMPARE(qor::prijzen().flexklok.textMatrix(1, klokkolom::Lid), Pieters);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestGuiPrijzen::removingPigeons()
{
    qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("1234501"), 1);
    qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("1234502"), 2);
    openen();
    kies(Jansen);
    Grid &d = qor::prijzen().flexduif;
    QCOMPARE(d.rows(), 3);
    d.setCurrent(1, duifkolom::Get);

    m_dialogs->messageAnswers << MsgResult::No;
    knop("Command10")->click();
    QCOMPARE(shared().duif.recordCount(), 2);

    m_dialogs->messageAnswers << MsgResult::Yes;
    knop("Command10")->click();
    QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Weet u zeker dat u deze duiven wilt verwijderen"));
    QCOMPARE(shared().duif.recordCount(), 1);
    QCOMPARE(d.rows(), 2);
    QCOMPARE(d.textMatrix(1, duifkolom::Ring), QStringLiteral("1234502"));
}

void TestGuiPrijzen::arrivalsCommandIsEnabled()
{
    verbindmenus();
    QVERIFY(taakvenster::geregistreerd(2));
    QVERIFY(heeftmenucommando(QStringLiteral("mnuWedvluchtPrijsduif")));
}

void TestGuiPrijzen::arrivalTimesTypedInBothRoles_data()
{
    QTest::addColumn<bool>("centrum");
    QTest::newRow("basketing centre") << true;
    QTest::newRow("calculation station") << false;
}

// The arrival entry as it is used: keys only, in a one-day race with one clock.
void TestGuiPrijzen::arrivalTimesTypedInBothRoles()
{
    QFETCH(bool, centrum);
    Globals &g = globals();
    g.stationmodus = centrum ? -99 : 99;
    g.inkorfcentrum = centrum ? 99 : 0;
    g.Rekenaar = centrum ? 0 : 99;
    g.overnachtingen = 0;
    if (centrum) {
        // The basketing brought his two pigeons.
        qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("1234501"), 1);
        qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("1234502"), 2);
    }
    taaktabellenopmaken(2);
    openen();
    kies(Jansen);
    klok(dt(18, 6, 0, 0), dt(18, 22, 0, 0), QStringLiteral("0"));
    knop("Command6")->click();
    GridView *v = tabel("flexduif");
    QTRY_COMPARE(m_venster->actieveTabel(), v);
    Grid &d = qor::prijzen().flexduif;
    QTRY_VERIFY(d.editable() && d.colHidden(duifkolom::Dag));
    RecordStore &duif = shared().duif;
    auto tijd = [&](const QString &ring) {
        duif.setIndex(QStringLiteral("Ringkey"));
        return duif.seek(ringkey(QStringLiteral("24"), ring)) == 0 ? duif.text(QStringLiteral("Const-tijd")) : QString();
    };

    if (centrum) {
        // The cursor stands on the first pigeon's time; what is typed there
        // is its arrival time.
        QCOMPARE(d.row(), 1);
        QTRY_COMPARE(d.col(), int(duifkolom::Consttijd));
        QTest::keyClick(v, Qt::Key_1);
        QVERIFY(editor(v));
        QCOMPARE(d.col(), int(duifkolom::Consttijd));
        QTest::keyClicks(editor(v), QStringLiteral("43000"));
        QCOMPARE(editor(v)->text(), QStringLiteral("143000"));
        QTest::keyClick(editor(v), Qt::Key_Return);
        QTRY_COMPARE(tijd(QStringLiteral("1234501")), QStringLiteral("143000"));
        QVERIFY(duif.number(QStringLiteral("Snelheid")) > 0);
        // On to the next pigeon's time; two digits are the seconds of the last time.
        QCOMPARE(d.row(), 2);
        QCOMPARE(d.col(), int(duifkolom::Consttijd));
        qortest::typen(QStringLiteral("35"));
        QTRY_VERIFY(editor(v));
        QCOMPARE(v->currentIndex(), v->indexOf(2, duifkolom::Consttijd));
        QTest::keyClick(editor(v), Qt::Key_Return);
        QTRY_COMPARE(tijd(QStringLiteral("1234502")), QStringLiteral("143035"));
        QCOMPARE(duif.recordCount(), 2);
    } else {
        // A new pigeon's number opens for typing; Enter walks the row.
        QTRY_VERIFY(editor(v));
        QCOMPARE(d.col(), int(duifkolom::Get));
        for (const QString &cel : {QStringLiteral("1"), QStringLiteral("24"), QStringLiteral("1234501")}) {
            QPointer<QLineEdit> oud = editor(v);
            QTest::keyClicks(oud, cel);
            QTest::keyClick(oud, Qt::Key_Return);
            QTRY_VERIFY(editor(v) && editor(v) != oud);
        }
        QCOMPARE(d.col(), int(duifkolom::Consttijd));
        QTest::keyClicks(editor(v), QStringLiteral("143000"));
        QTest::keyClick(editor(v), Qt::Key_Return);
        QTRY_COMPARE(tijd(QStringLiteral("1234501")), QStringLiteral("143000"));
        QCOMPARE(duif.text(QStringLiteral("Lid")), Jansen);
        // The next pigeon's row is ready with the next number and the year.
        QCOMPARE(d.rows(), 3);
        QCOMPARE(d.row(), 2);
        QCOMPARE(d.textMatrix(2, duifkolom::Get), QStringLiteral("2"));
        QCOMPARE(d.textMatrix(2, duifkolom::Jaar), QStringLiteral("24"));
        QCOMPARE(duif.recordCount(), 1);
    }
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
}

void TestGuiPrijzen::escapeAsksBeforeTheWindowCloses()
{
    Prijzen *w = openen();
    kies(Jansen);
    // No: the window stays with the participant in hand.
    m_dialogs->messageAnswers << MsgResult::No;
    QTest::keyClick(tabel("flexklok"), Qt::Key_Escape);
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().buttons, MsgButtons::YesNo);
    // Escape then a habitual Enter keeps the window: "Nee" is the default.
    QCOMPARE(m_dialogs->shown.first().standaard, MsgDefault::No);
    QVERIFY(w->isVisible());
    QCOMPARE(qor::prijzen().flexklok.rows(), 2);
    QCOMPARE(m_herstarts, 0);
    // Yes: closed, and the program restarts.
    m_dialogs->messageAnswers << MsgResult::Yes;
    QTest::keyClick(tabel("flexklok"), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(m_herstarts, 1);
}

// Opened and left with "Klaar / OK" without a change: nothing was stored,
// so no backup is offered with "Gegevens zijn gewijzigd!", and no file of
// the program folder is written, the settings included. So for a
// participant looked at who was finished before (his pigeons, clock and
// arrivals stored). Finishing one that was not is a change: his sheets are
// marked finished, in the pool store alone, and the backup is offered.
void TestGuiPrijzen::untouchedWindowWritesNothing_data()
{
    QTest::addColumn<QString>("deelnemer");   // chosen before "Klaar / OK", none when empty
    QTest::addColumn<bool>("alKlaar");        // his sheets were finished before
    QTest::newRow("none chosen") << QString() << false;
    QTest::newRow("finished participant") << Jansen << true;
    QTest::newRow("participant not finished") << Jansen << false;
}

void TestGuiPrijzen::untouchedWindowWritesNothing()
{
    QFETCH(QString, deelnemer);
    QFETCH(bool, alKlaar);
    if (!deelnemer.isEmpty()) {
        qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("1234501"), 1);
        qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("1234502"), 2);
        RecordStore &p = shared().vspoule;
        p.setIndex(QStringLiteral("Lid"));
        QCOMPARE(p.seek(Jansen), 0);
        p.setField(QStringLiteral("Klaar"), alKlaar ? QStringLiteral("klaar") : QString());
        QVERIFY(p.update());
        // His clock, stored when his arrivals were typed.
        Grid &k = qor::prijzen().flexklok;
        QVERIFY(klokAanmaken(k, shared().klok, QStringLiteral("1234"), Jansen, dt(25, 7, 0, 0), dt(26, 20, 0, 0)) > 0);
        k.setRows(1);
    }
    // The fixture's writes in the stores' files, so that only the window's
    // would show; the settings file as every installed program has it.
    QString fout;
    QVERIFY2(sqlite::Database::commitAll(&fout), qPrintable(fout));
    QDirIterator winkels(m_folder->path(), {QStringLiteral("*.ISD")}, QDir::Files, QDirIterator::Subdirectories);
    while (winkels.hasNext())
        sqlite::Database::settle(winkels.next());
    QVERIFY(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Lichtstaat-mailen"), QString()));
    const QMap<QString, QString> voor = qortest::mapStand(m_folder->path());
    Prijzen *w = openen();
    if (!deelnemer.isEmpty()) {
        kies(deelnemer);
        QCOMPARE(qor::prijzen().flexduif.rows(), 3);
    }
    const bool wijziging = !deelnemer.isEmpty() && !alKlaar;
    if (wijziging)
        m_dialogs->messageAnswers << MsgResult::No;
    knop("Command8")->setFocus();
    QTest::keyClick(knop("Command8"), Qt::Key_Space);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(m_herstarts, 1);
    QCOMPARE(m_dialogs->messages(),
             wijziging ? QStringList{QStringLiteral("Gegevens zijn gewijzigd!\n\nBackup van de gegevens maken? Klik op Ja of Nee")}
                       : QStringList());
    const QStringList geschreven = qortest::standVerschil(voor, qortest::mapStand(m_folder->path()));
    QCOMPARE(geschreven, wijziging ? QStringList{QStringLiteral("written vluchten/BOURGES_poulen.ISD")} : QStringList());
}

// A home-stop entry chosen in the clock list by typing runs the installed
// import with the participants table disabled; the member it read becomes
// the current participant.
void TestGuiPrijzen::homeStopChosenByKeyboard()
{
    QString systeem;
    bool tabelUit = false;
    basketing::koppelingen().thuisafslagimport = [&](QWidget *, const QString &s) {
        systeem = s;
        tabelUit = !tabel("flexpoul")->isEnabled();
        return Pieters;
    };
    openen();
    auto *combo = m_venster->findChild<QComboBox *>(QStringLiteral("Combo"));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentText() != QLatin1String("Tipes Thuis afslag"); ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QStringLiteral("Tipes Thuis afslag"));
    QTest::keyClick(knop("Command11"), Qt::Key_Space);
    QCOMPARE(systeem, QStringLiteral("Tipes Thuis afslag"));
    QVERIFY(tabelUit);
    QVERIFY(tabel("flexpoul")->isEnabled());
    const Grid &p = qor::prijzen().flexpoul;
    QCOMPARE(p.textMatrix(p.row(), 1), Pieters);
}

// A clock typed with the keyboard alone: Enter goes from the set time to the
// stop time, the deviation and the type, and from there to "Doorgaan"; it
// never finishes the participant or opens a reading window. Escape in the
// type's cell cancels that edit only, and Enter on the type then goes on.
void TestGuiPrijzen::clockTypedByKeyboardLeadsToDoorgaan()
{
    int leesvensters = 0;
    auto &vensters = basketing::koppelingen().leesvensters;
    const auto bewaard = vensters;
    for (const char *naam : {"Atis", "bricon", "Megasys", "tauris", "tipes", "unikon"})
        vensters[QString::fromLatin1(naam)] = [&leesvensters](QWidget *, const Leesopdracht &) { ++leesvensters; };
    const auto terug = qScopeGuard([&vensters, bewaard] { vensters = bewaard; });
    Prijzen *w = openen();
    kies(Jansen);
    Grid &k = qor::prijzen().flexklok;
    GridView *klokken = tabel("flexklok");
    QTRY_VERIFY(tijdcel(1, klokkolom::Zetslag));
    QTest::keyClick(tijdcel(1, klokkolom::Zetslag), Qt::Key_Return);
    QTRY_VERIFY(tijdcel(1, klokkolom::Mklok));
    QTest::keyClick(tijdcel(1, klokkolom::Mklok), Qt::Key_Return);
    QTRY_VERIFY(editor(klokken));
    QCOMPARE(k.col(), int(klokkolom::Verloop));
    QTest::keyClicks(editor(klokken), QStringLiteral("-12"));
    QTest::keyClick(editor(klokken), Qt::Key_Return);
    // The type's cell opens next: its choice list, where typing 2 chooses.
    QTRY_VERIFY(qobject_cast<QComboBox *>(QApplication::focusWidget()));
    QCOMPARE(k.col(), int(klokkolom::Type));
    auto *type = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QTest::keyClick(type, Qt::Key_Escape);
    QTRY_VERIFY(klokken->hasFocus());
    QVERIFY(w->isVisible());
    // Typing 2 on the cell opens it with the 2 in place of the choice shown.
    QCOMPARE(k.col(), int(klokkolom::Type));
    QTest::keyClicks(klokken, QStringLiteral("2"));
    QTRY_VERIFY(qobject_cast<QComboBox *>(QApplication::focusWidget()));
    type = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY2(type->currentText() == QLatin1String("2") || type->currentText() == QLatin1String("2=EC/CC systeem"),
             qPrintable(type->currentText()));
    QTest::keyClick(type, Qt::Key_Return);
    QTRY_VERIFY(knop("Command6")->hasFocus());
    QCOMPARE(k.textMatrix(1, klokkolom::Type), QStringLiteral("2"));
    // The cell shows the choice's own text, not the choice with the key added.
    QCOMPARE(klokken->model()->data(klokken->indexOf(1, klokkolom::Type)).toString(),
             QStringLiteral("2=EC/CC systeem"));
    QCOMPARE(k.textMatrix(1, klokkolom::Verloop), QStringLiteral("-12"));
    // Enter on the type cell itself goes on to "Doorgaan" as well.
    klokken->setFocus();
    QTRY_VERIFY(klokken->hasFocus());
    QTest::keyClick(klokken, Qt::Key_Return);
    QTRY_VERIFY(knop("Command6")->hasFocus());
    // Nothing finished, printed or opened on the way.
    QVERIFY(m_afdrukken.isEmpty());
    QCOMPARE(leesvensters, 0);
    QCOMPARE(k.rows(), 2);
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(nullptr));
    const Grid &p = qor::prijzen().flexpoul;
    QCOMPARE(p.cellChecked(p.findRow(Jansen, 1), 3), CellCheck::Unchecked);
    RecordStore &klok = shared().klok;
    klok.setIndex(QStringLiteral("SLEUTEL"));
    QCOMPARE(klok.seek(klokSleutel(Jansen, 1)), 0);
    QCOMPARE(klok.text(QStringLiteral("VERLOOP")), QStringLiteral("-12"));
    // Enter on "Doorgaan" goes on to the pigeons.
    QTest::keyClick(knop("Command6"), Qt::Key_Return);
    QTRY_COMPARE(w->actieveTabel(), tabel("flexduif"));
    // ... where the keys typed next land: the focus is on the pigeon table,
    // not on the button after "Doorgaan", which is disabled once pressed.
    QTest::qWait(50);
    QVERIFY2(tabel("flexduif")->isAncestorOf(QApplication::focusWidget()) || tabel("flexduif")->hasFocus(),
             qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()));
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
}

// At a basketing centre "Doorgaan" puts the cursor on pigeon 1's time, and a
// stored arrival moves it to the next pigeon's band: the time typed there is
// that pigeon's arrival, every time, not a key lost on a cell nobody types in.
void TestGuiPrijzen::timesTypedAfterDoorgaanAtACentre()
{
    GridView *v = duivenTabel(true, 1, false, 3);
    Grid &d = qor::prijzen().flexduif;
    QTRY_VERIFY(v->hasFocus());
    QCOMPARE(d.row(), 1);
    QCOMPARE(d.col(), int(duifkolom::Consttijd));
    for (const QString &t : {QStringLiteral("120500"), QStringLiteral("120630")}) {
        const int r = d.row();
        qortest::typen(t);
        QTRY_VERIFY(editor(v));
        QTest::keyClick(editor(v), Qt::Key_Return);
        QTRY_COMPARE(opgeslagenTijd(r), t);
        QTRY_VERIFY(v->hasFocus());
    }
    QCOMPARE(opgeslagenTijd(1), QStringLiteral("120500"));
    QCOMPARE(opgeslagenTijd(2), QStringLiteral("120630"));
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
}

// A secretary at a basketing centre chooses the member with Enter, goes
// through each clock row with Enter, presses "Doorgaan" with Enter and types
// the first time: it is the arrival of the first pigeon that has none yet
// (with several clocks, its clock is asked first), never of the last pigeon.
void TestGuiPrijzen::firstTimeAfterDoorgaanGoesToTheFirstPigeonWithout_data()
{
    QTest::addColumn<int>("klokken");
    QTest::addColumn<bool>("eersteGeklokt");
    QTest::newRow("one clock") << 1 << false;
    QTest::newRow("two clocks") << 2 << false;
    QTest::newRow("pigeon 1 clocked before") << 1 << true;
}

void TestGuiPrijzen::firstTimeAfterDoorgaanGoesToTheFirstPigeonWithout()
{
    QFETCH(int, klokken);
    QFETCH(bool, eersteGeklokt);
    Globals &g = globals();
    g.stationmodus = -99;
    g.inkorfcentrum = 99;
    g.Rekenaar = 0;
    g.overnachtingen = 0;
    for (int i = 1; i <= 3; ++i)
        qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("123450") + QString::number(i), i);
    if (eersteGeklokt) {
        RecordStore &duif = shared().duif;
        duif.setIndex(QStringLiteral("Ringkey"));
        QCOMPARE(duif.seek(ringkey(QStringLiteral("24"), QStringLiteral("1234501"))), 0);
        duif.setField(QStringLiteral("Const-tijd"), QStringLiteral("115500"));
        duif.setField(QStringLiteral("Kloknr-1"), 1);
        QVERIFY(duif.update());
    }
    taaktabellenopmaken(2);
    Prijzen *w = openen();
    kies(Jansen);
    Grid &k = qor::prijzen().flexklok;
    klokrijDoor();
    if (klokken > 1) {
        QTest::mouseClick(knop("Command5"), Qt::LeftButton);
        QTRY_COMPARE(k.rows(), 3);
        klokrijDoor();
    }
    QTest::keyClick(knop("Command6"), Qt::Key_Return);
    GridView *v = tabel("flexduif");
    QTRY_COMPARE(w->actieveTabel(), v);
    QTRY_COMPARE(w->achtergrond(v), w->palette().color(QPalette::Window));
    QTRY_VERIFY(v->hasFocus());
    const Grid &d = qor::prijzen().flexduif;
    const int eerste = eersteGeklokt ? 2 : 1;
    QCOMPARE(d.row(), eerste);
    QCOMPARE(v->currentIndex(), v->indexOf(eerste, klokken > 1 ? duifkolom::Klok : duifkolom::Consttijd));
    if (klokken > 1) {
        qortest::typen(QStringLiteral("2"));
        QTRY_VERIFY(editor(v));
        QTest::keyClick(editor(v), Qt::Key_Return);
        QTRY_COMPARE(v->currentIndex(), v->indexOf(eerste, duifkolom::Consttijd));
    }
    qortest::typen(QStringLiteral("121500"));
    QTRY_VERIFY(editor(v));
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_COMPARE(opgeslagenTijd(eerste), QStringLiteral("121500"));
    QCOMPARE(shared().duif.text(QStringLiteral("Kloknr-1")), QString::number(klokken));
    QCOMPARE(opgeslagenTijd(1), eersteGeklokt ? QStringLiteral("115500") : QStringLiteral("121500"));
    for (int nummer = eerste + 1; nummer <= 3; ++nummer)
        QVERIFY(opgeslagenTijd(nummer).trimmed().isEmpty());
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
}

// A secretary types the times one after another with Enter, corrects one by
// clicking it, and types on after the last pigeon: the cursor goes only to
// pigeons without an arrival, each key lands in the cell shown current, and
// no stored arrival changes but the one corrected.
void TestGuiPrijzen::nextTimeNeverOverwritesAStoredArrival_data()
{
    QTest::addColumn<int>("klokken");
    QTest::newRow("one clock") << 1;
    QTest::newRow("two clocks") << 2;
}

void TestGuiPrijzen::nextTimeNeverOverwritesAStoredArrival()
{
    QFETCH(int, klokken);
    GridView *v = duivenTabel(true, klokken, false, 4);
    Grid &d = qor::prijzen().flexduif;
    // With two clocks each pigeon's clock is still to be said.
    if (klokken > 1)
        for (int r = 1; r < d.rows(); ++r)
            d.setTextMatrix(r, duifkolom::Klok, QString());
    QTRY_VERIFY(v->hasFocus());
    // Types `tekst` + Enter and checks that the cell shown current took it.
    const auto invoer = [&](int rij, int kolom, const QString &tekst) {
        QCOMPARE(v->currentIndex(), v->indexOf(rij, kolom));
        qortest::typen(tekst);
        QTRY_VERIFY(editor(v));
        QCOMPARE(v->currentIndex(), v->indexOf(rij, kolom));
        QCOMPARE(editor(v)->text(), tekst);
        QTest::keyClick(editor(v), Qt::Key_Return);
        QTRY_VERIFY(!editor(v));
    };
    const auto aankomst = [&](int rij, const QString &klok, const QString &tijd) {
        if (klokken > 1)
            invoer(rij, duifkolom::Klok, klok);
        invoer(rij, duifkolom::Consttijd, tijd);
        QTRY_COMPARE(opgeslagenTijd(rij), tijd);
    };
    aankomst(1, QStringLiteral("1"), QStringLiteral("114530"));
    // The focus back in the table (after a message, say) leaves the cursor
    // on the cell that takes the next time.
    QCheckBox *kontrole = m_venster->findChild<QCheckBox *>(QStringLiteral("Check1"));
    kontrole->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(kontrole->hasFocus());
    v->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(v->hasFocus());
    QCOMPARE(v->currentIndex(), v->indexOf(2, klokken > 1 ? duifkolom::Klok : duifkolom::Consttijd));
    aankomst(2, QStringLiteral("2"), QStringLiteral("114600"));
    aankomst(3, QStringLiteral("1"), QStringLiteral("115010"));
    // A correction by a click on the time goes on past the pigeon clocked
    // after it, to the one still without an arrival.
    klik(v, 2, duifkolom::Consttijd);
    invoer(2, duifkolom::Consttijd, QStringLiteral("114700"));
    QTRY_COMPARE(opgeslagenTijd(2), QStringLiteral("114700"));
    aankomst(4, QStringLiteral("2"), QStringLiteral("115500"));
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
    // All are clocked: the cursor stays on the last pigeon's band. Each key
    // of a time typed there is refused with a word, and so is each key of a
    // time typed where Enter then goes (the pigeon's own time, which the
    // user did not choose): nothing is stored.
    QCOMPARE(v->currentIndex(), v->indexOf(4, duifkolom::Band1));
    for (int i = 0; i < 12; ++i)
        m_dialogs->messageAnswers << MsgResult::Ok;
    qortest::typen(QStringLiteral("120500"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(v->currentIndex().column() > duifkolom::Band1);
    qortest::typen(QStringLiteral("120600"));
    QTest::qWait(0);
    QVERIFY(!editor(v));
    const QStringList verwacht{QStringLiteral("114530"), QStringLiteral("114700"), QStringLiteral("115010"),
                               QStringLiteral("115500")};
    for (int nummer = 1; nummer <= 4; ++nummer)
        QCOMPARE(opgeslagenTijd(nummer), verwacht[nummer - 1]);
    const QStringList woorden = m_dialogs->messages();
    QCOMPARE(woorden.size(), 12);
    for (const QString &w : woorden)
        QVERIFY2(w.startsWith(QStringLiteral("Alle duiven van deze deelnemer hebben al een aankomsttijd")), qPrintable(w));
}

// The secretary at a basketing centre finishes JANSEN by keys and mouse as
// on race day: "Volgende deelnemer" leaves the cursor on the next member,
// where Enter goes on with him, never back on the one just finished. JANSEN
// reopened with every pigeon clocked: after Enter through his clock row and
// "Doorgaan", times typed on the band, and on the time Enter reaches from
// there, are refused each with a word in a real box and change no stored
// arrival; a time is corrected only where the user went himself (a click, the
// arrows).
void TestGuiPrijzen::reopenedParticipantKeepsHisArrivals()
{
    setDialogService(nullptr);
    qortest::Berichtentypist typist;
    Globals &g = globals();
    g.stationmodus = -99;
    g.inkorfcentrum = 99;
    g.Rekenaar = 0;
    g.overnachtingen = 0;
    const QStringList tijden{QStringLiteral("115000"), QStringLiteral("115100"), QStringLiteral("115200"),
                             QStringLiteral("115300")};
    RecordStore &duif = shared().duif;
    for (int i = 1; i <= 4; ++i) {
        qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("123450") + QString::number(i), i);
        duif.setIndex(QStringLiteral("Ringkey"));
        QCOMPARE(duif.seek(ringkey(QStringLiteral("24"), QStringLiteral("123450") + QString::number(i))), 0);
        duif.setField(QStringLiteral("Const-tijd"), tijden[i - 1]);
        duif.setField(QStringLiteral("Kloknr-1"), 1);
        QVERIFY(duif.update());
    }
    taaktabellenopmaken(2);
    Prijzen *w = openen();
    GridView *poul = tabel("flexpoul");
    const Grid &p = qor::prijzen().flexpoul;
    QCOMPARE(p.textMatrix(1, 1), Jansen);
    QCOMPARE(p.textMatrix(2, 1), Pieters);
    kies(Jansen);
    klokrijDoor();
    QTest::keyClick(knop("Command6"), Qt::Key_Return);
    GridView *v = tabel("flexduif");
    QTRY_COMPARE(w->actieveTabel(), v);
    QTRY_COMPARE(w->achtergrond(v), w->palette().color(QPalette::Window));
    QTRY_VERIFY(v->hasFocus());
    QCOMPARE(v->currentIndex(), v->indexOf(4, duifkolom::Band1));

    const auto opgeslagen = [&] {
        QStringList nu;
        for (int i = 1; i <= 4; ++i)
            nu << opgeslagenTijd(i);
        return nu;
    };
    // The walk's keys: a time on the band, Enter, a time where Enter went;
    // each key typed once the box of the one before has been answered.
    const auto tikken = [&](const QString &tekst) {
        for (const QChar c : tekst) {
            QTRY_VERIFY(v->hasFocus());
            QTest::keyClick(v, c.toLatin1());
        }
    };
    for (int i = 0; i < 12; ++i)
        typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
    tikken(QStringLiteral("123400"));
    QTRY_VERIFY(v->hasFocus());
    QTest::keyClick(v, Qt::Key_Return);
    QTRY_COMPARE(v->currentIndex(), v->indexOf(4, duifkolom::Consttijd));
    tikken(QStringLiteral("124500"));
    QTRY_COMPARE(typist.openstaand(), 0);
    QTRY_VERIFY(v->hasFocus());
    QTest::keyClick(v, Qt::Key_Return);
    QTest::qWait(20);
    QVERIFY(!celeditor(v));
    QCOMPARE(opgeslagen(), tijden);
    QCOMPARE(typist.teksten.size(), 12);
    for (const QString &t : std::as_const(typist.teksten))
        QVERIFY2(t.startsWith(QStringLiteral("Alle duiven van deze deelnemer hebben al een aankomsttijd")),
                 qPrintable(t));
    QCOMPARE(typist.onverwacht, 0);

    // A click on pigeon 4's time: the correction is his own.
    klik(v, 4, duifkolom::Consttijd);
    QTRY_VERIFY(v->hasFocus());
    qortest::typen(QStringLiteral("124500"));
    QTRY_VERIFY(editor(v));
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_COMPARE(opgeslagenTijd(4), QStringLiteral("124500"));
    // Up to pigeon 3's band, right to its time: his own choice too.
    QTRY_COMPARE(v->currentIndex(), v->indexOf(4, duifkolom::Band1));
    QTest::keyClick(v, Qt::Key_Up);
    QTest::keyClick(v, Qt::Key_Right);
    QTRY_COMPARE(v->currentIndex(), v->indexOf(3, duifkolom::Consttijd));
    qortest::typen(QStringLiteral("115230"));
    QTRY_VERIFY(editor(v));
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_COMPARE(opgeslagenTijd(3), QStringLiteral("115230"));
    QCOMPARE(opgeslagen(), (QStringList{tijden[0], tijden[1], QStringLiteral("115230"), QStringLiteral("124500")}));
    QCOMPARE(typist.teksten.size(), 12);

    // Finished: the cursor is on PIETERS, in view, and Enter takes him.
    QTest::mouseClick(knop("Command7"), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(poul));
    QTest::qWait(20);
    QCOMPARE(p.row(), 2);
    QVERIFY(poul->viewport()->rect().intersects(poul->visualRect(poul->indexOf(2, 1))));
    QTest::keyClick(poul, Qt::Key_Return);
    QTRY_COMPARE(w->actieveTabel(), tabel("flexklok"));
    QTRY_COMPARE(qor::prijzen().flexklok.textMatrix(1, klokkolom::Lid).trimmed(), Pieters);
    QCOMPARE(typist.onverwacht, 0);
}

// Escape in a clock's time cell cancels that edit only: the cell keeps what
// it held, no editor stays on screen and the buttons stay where they were
// (a click aimed at "Volgende klok" hits it); the window stays without a
// question. Enter on the cell opens it again, and Enter there goes on to the
// stop time. A double click opens the same one editor.
void TestGuiPrijzen::timeCellEscapeCancelsOnlyThatEdit()
{
    Prijzen *w = openen();
    kies(Jansen);
    const Grid &k = qor::prijzen().flexklok;
    GridView *klokken = tabel("flexklok");
    const QString was = k.textMatrix(1, klokkolom::Zetslag);
    const QRect knopWas = knop("Command5")->geometry();
    QTRY_VERIFY(tijdcel(1, klokkolom::Zetslag));
    QTest::keyClick(tijdcel(1, klokkolom::Zetslag), Qt::Key_Up);   // the day, one on
    QTest::keyClick(tijdcel(1, klokkolom::Zetslag), Qt::Key_Escape);
    QTRY_VERIFY(klokken->hasFocus());
    QCOMPARE(k.textMatrix(1, klokkolom::Zetslag), was);
    for (QDateTimeEdit *box : w->findChildren<QDateTimeEdit *>())
        QVERIFY(!box->isVisible());
    QCOMPARE(knop("Command5")->geometry(), knopWas);
    QVERIFY(w->isVisible());
    QVERIFY(m_dialogs->shown.isEmpty());

    QTest::keyClick(klokken, Qt::Key_Return);
    QTRY_VERIFY(tijdcel(1, klokkolom::Zetslag));
    QTest::keyClick(tijdcel(1, klokkolom::Zetslag), Qt::Key_Return);
    QTRY_VERIFY(tijdcel(1, klokkolom::Mklok));
    QCOMPARE(k.textMatrix(1, klokkolom::Zetslag), was);
    QTest::keyClick(tijdcel(1, klokkolom::Mklok), Qt::Key_Escape);
    QTRY_VERIFY(klokken->hasFocus());

    const QRect cel = klokken->visualRect(klokken->indexOf(1, klokkolom::Zetslag));
    QTest::mouseClick(klokken->viewport(), Qt::LeftButton, {}, cel.center());
    QTest::mouseDClick(klokken->viewport(), Qt::LeftButton, {}, cel.center());
    QTRY_VERIFY(tijdcel(1, klokkolom::Zetslag));
    QCOMPARE(klokken->findChildren<QLineEdit *>(QStringLiteral("gridEdit")).size(), 0);
}

// The race-file import is not in the clock list; typed into the box it is
// chosen.
void TestGuiPrijzen::raceFileImportTypedInTheClockBox()
{
    int soort = 0;
    basketing::koppelingen().racebestandimport = [&soort](QWidget *, int taak) {
        soort = taak;
        return Pieters;
    };
    openen();
    auto *combo = m_venster->findChild<QComboBox *>(QStringLiteral("Combo"));
    combo->setFocus();
    QTRY_VERIFY(combo->hasFocus());
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, QStringLiteral("Tipes vluchtservice"));
    QCOMPARE(combo->currentText(), QStringLiteral("Tipes vluchtservice"));
    QTest::keyClick(combo, Qt::Key_Tab);
    QTRY_VERIFY(knop("Command11")->hasFocus());
    QTest::keyClick(knop("Command11"), Qt::Key_Return);
    QCOMPARE(soort, 2);
    const Grid &p = qor::prijzen().flexpoul;
    QCOMPARE(p.textMatrix(p.row(), 1), Pieters);
    basketing::koppelingen().racebestandimport = {};
}

// With "Klassering publiceren" on, every finished participant publishes the
// classification of that moment, and the upload reports in the caption.
void TestGuiPrijzen::finishedParticipantPublishesTheClassification()
{
    int keer = 0;
    core::koppelingen().klasseringpublicist = [&keer](const Klasseringaanroep &, const Klasseringpublicatie &p) {
        ++keer;
        QCOMPARE(p.losdatum, dt(18, 7, 30, 0));
        QVERIFY(p.deelnemers && p.deelnemers->findRow(Jansen, 1) >= 1);
        p.caption(QStringLiteral("Klaar met bewerking!"));
    };
    Prijzen *w = openen();
    kies(Jansen);
    knop("Command7")->click();
    QCOMPARE(keer, 0);

    globals().klasseringpubliceren = 1;
    kies(Jansen);
    knop("Command7")->click();
    QCOMPARE(keer, 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Klaar met bewerking!"));
    core::koppelingen().klasseringpublicist = {};
}

// A finished participant counts once, however often he is finished
// ("Volgende deelnemer", "Klaar / OK"), and his pigeons count once however
// many organisations he stakes them in (the largest Inleg of his sheets), as
// the participants table's load counts them. The caption's share is the
// pigeons clocked (here one read from a clock: the basketing's other record
// has no arrival) over the pigeons basketed for the race (JANSEN's 6 and
// PIETERS's 3), whoever is finished.
void TestGuiPrijzen::finishedSheetCountsOnce()
{
    Globals &g = globals();
    g.stationmodus = -99;
    g.inkorfcentrum = 99;
    g.Rekenaar = 0;
    qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("1234501"), 1);
    qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("1234502"), 2);
    RecordStore &duif = shared().duif;
    QVERIFY(duif.setField(QStringLiteral("Const-tijd"), QStringLiteral("121500")));
    QVERIFY(duif.update());
    // PIETERS plays a second organisation with 2 of his 3 pigeons.
    sheet(Pieters, 2, QStringLiteral("A02"));
    taaktabellenopmaken(2);
    // The statement says its line as the page printer does.
    basketing::koppelingen().lichtstaatprinter = [this](int akopie, const QString &waar, const Lichtstaatlid &) {
        m_afdrukken << Afdruk{akopie, waar};
        dialogs().uitkomst(nullptr, QStringLiteral("Geschreven: ") + waar);
        return true;
    };
    Prijzen *w = openen();
    Lichttabellen &t = qor::prijzen();

    for (int keer = 0; keer < 2; ++keer) {
        kies(Jansen);
        QTest::mouseClick(knop("Command7"), Qt::LeftButton);
        QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexpoul"));
        QCOMPARE(t.inlegtotaal, 6);
        QTRY_VERIFY2(w->windowTitle().contains(QStringLiteral("Totaal ingevoerd:  1 duiven = 11.1%")),
                     qPrintable(w->windowTitle()));
    }
    // PIETERS is the next row: the cursor is on him, and Enter takes him.
    GridView *deelnemers = tabel("flexpoul");
    QCOMPARE(t.flexpoul.textMatrix(t.flexpoul.row(), 1), Pieters);
    // His statement was made once: the second finish changed nothing.
    QCOMPARE(m_afdrukken.size(), 1);
    QTest::keyClick(deelnemers, Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexklok"));
    // PIETERS in hand: the line of JANSEN's statement is gone.
    QCOMPARE(m_dialogs->uitkomstOpScherm, QString());
    QTest::mouseClick(knop("Command7"), Qt::LeftButton);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexpoul"));
    QCOMPARE(t.inlegtotaal, 6 + 3);
    QTRY_VERIFY2(w->windowTitle().contains(QStringLiteral("Totaal ingevoerd:  1 duiven = 11.1%")),
                 qPrintable(w->windowTitle()));
    QVERIFY2(w->windowTitle().contains(QStringLiteral("Ingevoerd inzetlokaal 1234:  1 duiven.")),
             qPrintable(w->windowTitle()));
    // What the race's next opening counts from the store.
    Grid opnieuw;
    QCOMPARE(LichtDeelnemersTabel(opnieuw, shared().vspoule, shared().lid), t.inlegtotaal);

    // "Klaar / OK" finishes the participant in hand once more: nothing added.
    kies(Jansen);
    QCOMPARE(t.flexduif.rows(), 3);
    m_dialogs->messageAnswers << MsgResult::No;
    QTest::mouseClick(knop("Command8"), Qt::LeftButton);
    QCOMPARE(m_herstarts, 1);
    QCOMPARE(t.inlegtotaal, 9);
}

// A clock row the store refuses to write or to delete is named at once, not
// kept on screen as if it were stored or shown gone while it is still
// stored; the store keeps what it had.
void TestGuiPrijzen::clockTheStoreRefusesIsNamed()
{
    openen();
    kies(Jansen);
    QTRY_VERIFY(tijdcel(1, klokkolom::Zetslag));
    tijdTikken(tijdcel(1, klokkolom::Zetslag), dt(17, 20, 0, 0));
    m_dialogs->messageAnswers << MsgResult::Ok;
    {
        faults::FailingWrites vol(faults::Writer::Store);
        QTest::keyClick(tijdcel(1, klokkolom::Zetslag), Qt::Key_Return);
    }
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(m_dialogs->messages().at(0).startsWith(QStringLiteral("De klok ") + klokSleutel(Jansen, 1)
                                                   + QStringLiteral(" is niet opgeslagen.")));
    RecordStore &klokken = shared().klok;
    klokken.setIndex(QStringLiteral("SLEUTEL"));
    QCOMPARE(klokken.seek(klokSleutel(Jansen, 1)), 0);
    QVERIFY(klokken.field(QStringLiteral("ZETSLAG")).toDateTime() != dt(17, 20, 0, 0));

    // Its removal refused by the store: named, and the clock stays on screen.
    m_dialogs->shown.clear();
    m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
    {
        faults::FailingWrites vol(faults::Writer::Store);
        knop("Command4")->click();
    }
    QCOMPARE(m_dialogs->messages().size(), 2);
    QVERIFY2(m_dialogs->messages().at(1).startsWith(QStringLiteral("De klok ") + klokSleutel(Jansen, 1)
                                                    + QStringLiteral(" is niet verwijderd.")),
             qPrintable(m_dialogs->messages().at(1)));
    QCOMPARE(qor::prijzen().flexklok.rows(), 2);
    QCOMPARE(klokken.seek(klokSleutel(Jansen, 1)), 0);
}

void TestGuiPrijzen::typedTimeLandsWhereClicked_data()
{
    QTest::addColumn<bool>("centrum");
    QTest::addColumn<bool>("kontrole");
    QTest::addColumn<int>("klokken");
    for (bool centrum : {true, false})
        for (bool kontrole : {true, false})
            for (int klokken : {1, 2})
                QTest::addRow("%s, %s, %d clock%s", centrum ? "basketing centre" : "calculation station",
                              kontrole ? "control data" : "no control data", klokken, klokken > 1 ? "s" : "")
                    << centrum << kontrole << klokken;
}

// The arrivals day by mouse and keys: the arrival time of one pigeon typed
// and confirmed with Enter (the focus goes on and opens the next cell), then
// the next pigeon's arrival time clicked, typed and confirmed. Each time
// lands in the cell the user clicked, with every column the focus can jump
// to, both roles, one and two clocks; no message asks about a value the
// user never typed (the control clock the window fills in is one he has).
void TestGuiPrijzen::typedTimeLandsWhereClicked()
{
    QFETCH(bool, centrum);
    QFETCH(bool, kontrole);
    QFETCH(int, klokken);
    setDialogService(nullptr);
    qortest::Berichtentypist typist;
    GridView *v = duivenTabel(centrum, klokken, kontrole, 2);
    Prijzen *w = m_venster.get();
    Grid &d = qor::prijzen().flexduif;
    const int eerste = d.findRow(QStringLiteral("1234501"), duifkolom::Ring, 1);
    const int tweede = d.findRow(QStringLiteral("1234502"), duifkolom::Ring, 1);
    QVERIFY(eerste >= 1 && tweede >= 1);

    const QList<QPair<int, QString>> aankomsten{{eerste, QStringLiteral("115000")}, {tweede, QStringLiteral("115500")}};
    for (const auto &[rij, tijd] : aankomsten) {
        const QModelIndex cel = v->indexOf(rij, duifkolom::Consttijd);
        v->scrollTo(cel);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(cel).center());
        QTRY_COMPARE(v->currentIndex(), cel);
        QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == w);
        QTRY_VERIFY(v->heeftFocus());
        qortest::typen(tijd);
        QTRY_VERIFY(editor(v));
        QCOMPARE(v->currentIndex(), cel);
        QCOMPARE(editor(v)->text(), tijd);
        QTest::keyClick(editor(v), Qt::Key_Return);
        QTRY_COMPARE(d.textMatrix(rij, duifkolom::Consttijd), tijd);
    }
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Ringkey"));
    for (const auto &[ring, tijd] : {std::pair{QStringLiteral("1234501"), QStringLiteral("115000")},
                                     std::pair{QStringLiteral("1234502"), QStringLiteral("115500")}}) {
        QCOMPARE(duif.seek(ringkey(QStringLiteral("24"), ring)), 0);
        QCOMPARE(duif.text(QStringLiteral("Const-tijd")), tijd);
    }
    QVERIFY2(typist.teksten.isEmpty(), qPrintable(typist.teksten.join(QLatin1Char('|'))));
}

void TestGuiPrijzen::arrivalRefusalsByKeyboard_data()
{
    QTest::addColumn<QStringList>("cellen");   // typed from the pigeon's number on, Enter after each
    QTest::addColumn<QString>("melding");
    QTest::addColumn<int>("rij");              // the cell open again for the correction
    QTest::addColumn<int>("kolom");
    QTest::addColumn<int>("antwoord");         // the key that answers the box; 0: a click on "OK"
    QTest::addColumn<int>("klokken");
    QTest::addColumn<bool>("kontrole");        // "Extra kontrole gegevens invoeren."
    QTest::addColumn<int>("duiven");           // pigeon records afterwards (PIETERS's one included)
    const int enter = Qt::Key_Return, esc = Qt::Key_Escape, o = Qt::Key_O;
    // The clock is set on the release day at 07:00 and stopped the next day
    // at 20:00; the race was released at 07:30 on Saturday (day 2).
    const QStringList ring{QStringLiteral("1"), QStringLiteral("24"), QStringLiteral("1234501")};
    const QStringList aankomst = ring + QStringList{QStringLiteral("3"), QStringLiteral("120000")};
    QTest::newRow("number beyond the stake") << QStringList{"9"} << "Getekende groter dan het aantal duiven op inleg!!"
                                             << 1 << int(duifkolom::Get) << 0 << 1 << false << 1;
    QTest::newRow("number entered twice") << aankomst + QStringList{"1"} << "Getekende: 1 reeds ingevoerd!!" << 2
                                          << int(duifkolom::Get) << enter << 1 << false << 2;
    QTest::newRow("clock he does not have") << QStringList{"1", "3"} << "Nummer van de klok bestaat niet!!" << 1
                                            << int(duifkolom::Klok) << esc << 2 << false << 1;
    QTest::newRow("search number not in the register")
        << QStringList{"1", "999"} << "Duif met zoeknr: 999 niet in hokringenbestand!!" << 1 << int(duifkolom::Jaar)
        << o << 1 << false << 1;
    QTest::newRow("ring of another member's pigeon")
        << QStringList{"1", "24", "1234599"}
        << QStringLiteral("Duif met ringnummer: ") + ringkey(QStringLiteral("24"), QStringLiteral("1234599"))
               + QStringLiteral(" reeds ingevoerd!!")
        << 1 << int(duifkolom::Ring) << enter << 1 << false << 1;
    QTest::newRow("time of five figures") << ring + QStringList{"3", "12345"}
                                          << "Constatage tijd moet precies 2, 4, of 6 posities lang zijn!!!" << 1
                                          << int(duifkolom::Consttijd) << enter << 1 << false << 1;
    QTest::newRow("time before the clock was set") << ring + QStringList{"2", "063000"}
                                                   << "Constatage tijd moet na zetslag liggen!!" << 1
                                                   << int(duifkolom::Consttijd) << o << 1 << false << 1;
    QTest::newRow("time past the clock's stop") << ring + QStringList{"3", "230000"}
                                                << "Constatage tijd moet voor afslag klok liggen!!" << 1
                                                << int(duifkolom::Consttijd) << esc << 1 << false << 1;
    QTest::newRow("time before the release") << ring + QStringList{"2", "071500"}
                                             << "Constatage tijd moet na lostijd liggen!!" << 1
                                             << int(duifkolom::Consttijd) << 0 << 1 << false << 1;
    // The control clock must be one he has; what is refused is never stored,
    // not as a number cut to the field's size either.
    for (const char *klok : {"120500", "7", "0"})
        QTest::addRow("control clock %s", klok)
            << aankomst + QStringList{QString::fromLatin1(klok)}
            << "Kloknummer bestaat niet!! S.V.P. kloknummer opnieuw invoeren." << 1 << int(duifkolom::Klok2) << enter
            << 1 << true << 2;
    QTest::newRow("control time of three figures")
        << aankomst + QStringList{"1", "123"} << "Kontrole tijd moet precies 2, 4, of 6 posities lang zijn!!!" << 1
        << int(duifkolom::Kontrtijd) << enter << 1 << true << 2;
}

// Each refusal of the pigeon table, typed as a user types it and answered in
// a real box by Enter, Escape, a letter or a click: the window runs on,
// nothing refused is stored, and the cell to correct is open again with the
// entry in it (the key goes no further).
void TestGuiPrijzen::arrivalRefusalsByKeyboard()
{
    QFETCH(QStringList, cellen);
    QFETCH(QString, melding);
    QFETCH(int, rij);
    QFETCH(int, kolom);
    QFETCH(int, antwoord);
    QFETCH(int, klokken);
    QFETCH(bool, kontrole);
    QFETCH(int, duiven);
    qortest::duif(Pieters, QStringLiteral("24"), QStringLiteral("1234599"), 1);
    setDialogService(nullptr);
    qortest::Berichtentypist typist;
    Prijzen *w = openen();
    w->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(kontrole);
    kies(Jansen);
    klok(dt(18, 7, 0, 0), dt(19, 20, 0, 0), QStringLiteral("0"));
    if (klokken > 1) {
        knop("Command5")->click();
        klok(dt(18, 7, 0, 0), dt(19, 20, 5, 0), QStringLiteral("0"));
    }
    knop("Command6")->click();
    GridView *v = tabel("flexduif");
    QTRY_COMPARE(w->actieveTabel(), v);
    // The new pigeon's number is open for typing.
    QTRY_VERIFY(editor(v));
    Grid &d = qor::prijzen().flexduif;
    QCOMPARE(d.col(), int(duifkolom::Get));
    typist.erbij(antwoord ? qortest::Berichtentypist::toets(antwoord)
                          : qortest::Berichtentypist::klik(QStringLiteral("OK")));
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Pkey"));
    // What the refused cell showed and its pigeon's record held before the entry.
    QString voor;
    QVariant opgeslagen;
    // Each key goes where the focus is: into the cell the window opened, or
    // onto the current cell, which the first key opens (the day is a choice
    // list, where a digit chooses).
    for (const QString &cel : cellen) {
        QTRY_VERIFY(v->heeftFocus());
        if (&cel == &cellen.last()) {
            voor = d.textMatrix(rij, kolom);
            if (duif.seek(d.textMatrix(rij, duifkolom::Pkey).trimmed()) == 0)
                opgeslagen = duif.field(kolom);
        }
        qortest::typen(cel);
        QTRY_VERIFY(celeditor(v));
        QTest::keyClick(celeditor(v), Qt::Key_Return);
    }
    QTRY_COMPARE(typist.teksten, QStringList{melding});
    // The entry is open again for the correction; the cell itself shows what
    // it held, and Escape leaves it so.
    QTRY_VERIFY(editor(v));
    QCOMPARE(v->currentIndex(), v->indexOf(rij, kolom));
    QCOMPARE(editor(v)->text(), cellen.last());
    QCOMPARE(d.textMatrix(rij, kolom), voor);
    QCOMPARE(duif.recordCount(), duiven);
    // A pigeon already stored keeps what it had, to the value.
    const QString pkey = d.textMatrix(rij, duifkolom::Pkey).trimmed();
    if (!pkey.isEmpty()) {
        QCOMPARE(duif.seek(pkey), 0);
        QCOMPARE(duif.field(kolom), opgeslagen);
    }
    QTest::keyClick(editor(v), Qt::Key_Escape);
    QTRY_VERIFY(!celeditor(v));
    QCOMPARE(d.textMatrix(rij, kolom), voor);
    QVERIFY(w->isVisible());
    QCOMPARE(typist.onverwacht, 0);
}

void TestGuiPrijzen::clockRefusalsByKeyboard_data()
{
    QTest::addColumn<QDateTime>("mklok");
    QTest::addColumn<QString>("verloop");    // typed after the stop (none: the stop's Enter opens it)
    QTest::addColumn<QString>("melding");
    QTest::addColumn<int>("kolom");          // the cell open again
    QTest::addColumn<int>("antwoord");
    QTest::addColumn<QString>("goed");       // the correction typed there
    QTest::addColumn<int>("daarna");         // where Enter on it goes
    QTest::newRow("stop before the set time")
        << dt(17, 20, 19, 0) << QString() << "ERROR afslag moet na de aanslag van de klok!!!" << int(klokkolom::Mklok)
        << int(Qt::Key_Return) << "19052024202100" << int(klokkolom::Verloop);
    QTest::newRow("deviation that is no number")
        << dt(19, 20, 21, 0) << "12a"
        << "Het klokverloop \"12a\" is geen aantal seconden van -86400 tot 86400 en geen kloktijd uummss."
        << int(klokkolom::Verloop) << int(Qt::Key_Escape) << "12" << int(klokkolom::Type);
}

// Each refusal of the clocks table in a real box: the window runs on, the
// clock keeps the deviation it had, and the cell to correct is open again;
// the correction typed there is taken and the entry goes on.
void TestGuiPrijzen::clockRefusalsByKeyboard()
{
    QFETCH(QDateTime, mklok);
    QFETCH(QString, verloop);
    QFETCH(QString, melding);
    QFETCH(int, kolom);
    QFETCH(int, antwoord);
    QFETCH(QString, goed);
    QFETCH(int, daarna);
    setDialogService(nullptr);
    qortest::Berichtentypist typist({qortest::Berichtentypist::toets(antwoord)});
    Prijzen *w = openen();
    kies(Jansen);
    Grid &k = qor::prijzen().flexklok;
    GridView *klokken = tabel("flexklok");
    QTRY_VERIFY(tijdcel(1, klokkolom::Zetslag));
    tijdTikken(tijdcel(1, klokkolom::Zetslag), dt(17, 20, 20, 0));
    QTest::keyClick(tijdcel(1, klokkolom::Zetslag), Qt::Key_Return);
    QTRY_VERIFY(tijdcel(1, klokkolom::Mklok));
    tijdTikken(tijdcel(1, klokkolom::Mklok), mklok);
    QTest::keyClick(tijdcel(1, klokkolom::Mklok), Qt::Key_Return);
    if (!verloop.isEmpty()) {
        QTRY_VERIFY(editor(klokken));
        QTest::keyClicks(editor(klokken), verloop);
        QTest::keyClick(editor(klokken), Qt::Key_Return);
    }
    QTRY_COMPARE(typist.teksten, QStringList{melding});
    QTRY_VERIFY(celeditor(klokken));
    QCOMPARE(klokken->currentIndex(), klokken->indexOf(1, kolom));
    if (!verloop.isEmpty())
        QCOMPARE(editor(klokken)->text(), verloop);
    RecordStore &klok = shared().klok;
    klok.setIndex(QStringLiteral("SLEUTEL"));
    QCOMPARE(klok.seek(klokSleutel(Jansen, 1)), 0);
    QCOMPARE(klok.text(QStringLiteral("VERLOOP")), QStringLiteral("0"));
    QVERIFY(w->isVisible());

    if (editor(klokken))
        editor(klokken)->selectAll();
    qortest::typen(goed);
    QTest::keyClick(celeditor(klokken), Qt::Key_Return);
    QTRY_COMPARE(k.col(), daarna);
    QCOMPARE(typist.teksten.size(), 1);
    QCOMPARE(typist.onverwacht, 0);
}

void TestGuiPrijzen::setTimeFarFromTheReleaseIsAsked_data()
{
    QTest::addColumn<QDateTime>("zetslag");
    QTest::addColumn<QString>("vraag");      // what the question says; none asked when empty
    QTest::addColumn<QString>("antwoord");
    QTest::addColumn<bool>("opgeslagen");
    // The race is released on 18-05 07:30.
    QTest::newRow("a slip of the day, weeks before: Nee")
        << dt(2, 20, 0, 0) << "16 dagen voor de lossing" << "Nee" << false;
    QTest::newRow("weeks before, confirmed") << dt(2, 20, 0, 0) << "16 dagen voor de lossing" << "Ja" << true;
    QTest::newRow("after the release: Nee") << dt(18, 7, 31, 0) << "ligt na de lossing" << "Nee" << false;
    QTest::newRow("a week before the release") << dt(11, 7, 0, 0) << QString() << QString() << true;
}

// A clock's set time after the release or more than a week before it is
// put to the user in a real box, "Nee" the default: not confirmed, the store
// and the cell keep the clock's set time, and its editor opens again on it.
void TestGuiPrijzen::setTimeFarFromTheReleaseIsAsked()
{
    QFETCH(QDateTime, zetslag);
    QFETCH(QString, vraag);
    QFETCH(QString, antwoord);
    QFETCH(bool, opgeslagen);
    setDialogService(nullptr);
    // "Nee" is given by Enter: the default answer.
    qortest::Berichtentypist typist;
    if (!antwoord.isEmpty())
        typist.erbij(antwoord == QLatin1String("Ja") ? qortest::Berichtentypist::klik(antwoord)
                                                     : qortest::Berichtentypist::toets(Qt::Key_Return));
    openen();
    kies(Jansen);
    Grid &k = qor::prijzen().flexklok;
    RecordStore &klok = shared().klok;
    const auto bewaard = [&klok] {
        klok.setIndex(QStringLiteral("SLEUTEL"));
        return klok.seek(klokSleutel(Jansen, 1)) == 0 ? klok.field(QStringLiteral("ZETSLAG")).toDateTime()
                                                      : QDateTime();
    };
    const QDateTime was = bewaard();
    const QString cel = k.textMatrix(1, klokkolom::Zetslag);
    QTRY_VERIFY(tijdcel(1, klokkolom::Zetslag));
    tijdTikken(tijdcel(1, klokkolom::Zetslag), zetslag);
    QTest::keyClick(tijdcel(1, klokkolom::Zetslag), Qt::Key_Return);
    if (vraag.isEmpty()) {
        QTRY_VERIFY(tijdcel(1, klokkolom::Mklok));
        QVERIFY(typist.teksten.isEmpty());
    } else {
        QTRY_COMPARE(typist.teksten.size(), 1);
        QVERIFY2(typist.teksten.first().contains(vraag), qPrintable(typist.teksten.first()));
    }
    QTRY_COMPARE(bewaard(), opgeslagen ? zetslag : was);
    if (!opgeslagen) {
        QCOMPARE(k.textMatrix(1, klokkolom::Zetslag), cel);
        QTRY_VERIFY(tijdcel(1, klokkolom::Zetslag));
        QCOMPARE(tijdcel(1, klokkolom::Zetslag)->dateTime(), kloktijd(cel));
        QTest::keyClick(tijdcel(1, klokkolom::Zetslag), Qt::Key_Escape);
        QTRY_VERIFY(!celeditor(tabel("flexklok")));
        QCOMPARE(k.textMatrix(1, klokkolom::Zetslag), cel);
        QCOMPARE(bewaard(), was);
    }
    QCOMPARE(typist.onverwacht, 0);
}

void TestGuiPrijzen::refusedEntryNeverStoredLater_data()
{
    QTest::addColumn<int>("klokken");
    QTest::addColumn<bool>("kontrole");
    QTest::addColumn<int>("duif");       // the pigeon's number
    QTest::addColumn<int>("kolom");      // the cell clicked and typed in
    QTest::addColumn<QString>("invoer");
    QTest::addColumn<QString>("melding");
    QTest::addColumn<int>("later");      // the cell of the row typed afterwards (double-clicked)
    QTest::addColumn<QString>("goed");
    const QString kloknummer = QStringLiteral("Kloknummer bestaat niet!! S.V.P. kloknummer opnieuw invoeren.");
    QTest::newRow("control clock beyond the field's size") << 1 << true << 4 << int(duifkolom::Klok2) << "120500"
                                                           << kloknummer << int(duifkolom::Consttijd) << "120000";
    QTest::newRow("control clock he does not have") << 1 << true << 3 << int(duifkolom::Klok2) << "7" << kloknummer
                                                    << int(duifkolom::Consttijd) << "120100";
    QTest::newRow("control clock 0") << 2 << true << 4 << int(duifkolom::Klok2) << "0" << kloknummer
                                     << int(duifkolom::Consttijd) << "120200";
    QTest::newRow("arrival time of one figure") << 2 << false << 2 << int(duifkolom::Consttijd) << "2"
                                                << "Constatage tijd moet precies 2, 4, of 6 posities lang zijn!!!"
                                                << int(duifkolom::Klok) << "2";
}

// At a basketing centre, by mouse and keys: a cell clicked, a value typed
// there and refused in a real box answered with Enter; the entry is open
// again, and Escape leaves the cell as it was. Another cell of the row
// typed afterwards stores the row: what was refused is not stored with it,
// and the store holds what the screen shows.
void TestGuiPrijzen::refusedEntryNeverStoredLater()
{
    QFETCH(int, klokken);
    QFETCH(bool, kontrole);
    QFETCH(int, duif);
    QFETCH(int, kolom);
    QFETCH(QString, invoer);
    QFETCH(QString, melding);
    QFETCH(int, later);
    QFETCH(QString, goed);
    setDialogService(nullptr);
    qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
    GridView *v = duivenTabel(true, klokken, kontrole, 4);
    Grid &d = qor::prijzen().flexduif;
    const int rij = d.findRow(QString::number(duif), duifkolom::Get, 1);
    QVERIFY(rij >= 1);

    klik(v, rij, kolom);
    QTRY_COMPARE(v->currentIndex(), v->indexOf(rij, kolom));
    const QString voor = d.textMatrix(rij, kolom);
    qortest::typen(invoer);
    QTRY_VERIFY(editor(v));
    QCOMPARE(editor(v)->text(), invoer);
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_COMPARE(typist.teksten, QStringList{melding});
    QTRY_VERIFY(editor(v));
    QCOMPARE(v->currentIndex(), v->indexOf(rij, kolom));
    QCOMPARE(editor(v)->text(), invoer);
    QCOMPARE(d.textMatrix(rij, kolom), voor);
    QTest::keyClick(editor(v), Qt::Key_Escape);
    QTRY_VERIFY(!celeditor(v));
    QCOMPARE(d.textMatrix(rij, kolom), voor);

    klik(v, rij, later, true);
    QTRY_VERIFY(editor(v));
    QCOMPARE(v->currentIndex(), v->indexOf(rij, later));
    editor(v)->selectAll();
    qortest::typen(goed);
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_COMPARE(d.textMatrix(rij, later), goed);
    RecordStore &store = shared().duif;
    store.setIndex(QStringLiteral("Ringkey"));
    QCOMPARE(store.seek(ringkey(QStringLiteral("24"), QStringLiteral("123450") + QString::number(duif))), 0);
    if (later == duifkolom::Consttijd) {
        QCOMPARE(store.text(QStringLiteral("Const-tijd")), goed);
        QVERIFY(store.number(QStringLiteral("Snelheid")) > 0);
    } else {
        QVERIFY(store.number(QStringLiteral("Snelheid")) == 0);
    }
    QCOMPARE(store.field(kolom).toString(), voor);
    QCOMPARE(typist.teksten.size(), 1);
    QCOMPARE(typist.onverwacht, 0);
}

// At a basketing centre with two clocks and control data, by mouse and
// keys: the key typed after a click lands in the cell clicked, and the one
// cell shown as current is the one that takes it, however the table was
// reached (from the check box, after Escape in another cell of the row, or
// where the window moves the cursor on from a column that takes nothing).
void TestGuiPrijzen::keysLandInTheCellClicked()
{
    setDialogService(nullptr);
    qortest::Berichtentypist typist;
    GridView *v = duivenTabel(true, 2, true, 4);
    Grid &d = qor::prijzen().flexduif;
    auto eenCel = [v](int row, int col) {
        const QModelIndexList gekozen = v->selectionModel()->selectedIndexes();
        return v->currentIndex() == v->indexOf(row, col) && gekozen.size() == 1 && gekozen.first() == v->currentIndex();
    };
    RecordStore &duif = shared().duif;
    auto tijd = [&duif](int nummer) {
        duif.setIndex(QStringLiteral("Ringkey"));
        return duif.seek(ringkey(QStringLiteral("24"), QStringLiteral("123450") + QString::number(nummer))) == 0
                   ? duif.text(QStringLiteral("Const-tijd"))
                   : QStringLiteral("?");
    };

    // The control data switched off by a click on the box, then the first
    // pigeon's time clicked and typed: stored.
    auto *kontrole = m_venster->findChild<QCheckBox *>(QStringLiteral("Check1"));
    QTest::mouseClick(kontrole, Qt::LeftButton, {}, QPoint(8, kontrole->height() / 2));
    QVERIFY(!kontrole->isChecked());
    QTRY_VERIFY(kontrole->hasFocus());
    QTRY_VERIFY(d.colHidden(duifkolom::Klok2));
    klik(v, 1, duifkolom::Consttijd);
    QTRY_VERIFY(v->heeftFocus());
    QTRY_VERIFY(eenCel(1, duifkolom::Consttijd));
    qortest::typen(QStringLiteral("120500"));
    QTRY_VERIFY(editor(v));
    QCOMPARE(v->currentIndex(), v->indexOf(1, duifkolom::Consttijd));
    QCOMPARE(editor(v)->text(), QStringLiteral("120500"));
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_COMPARE(tijd(1), QStringLiteral("120500"));
    // One of the 9 pigeons basketed for the race is clocked.
    QVERIFY2(m_venster->windowTitle().contains(QStringLiteral("Totaal ingevoerd:  1 duiven = 11.1%")),
             qPrintable(m_venster->windowTitle()));

    // Pigeon 2: a time begun and left with Escape, then its clock clicked:
    // the clock is the one cell current, and 2 lands there.
    klik(v, 2, duifkolom::Consttijd);
    QTRY_VERIFY(eenCel(2, duifkolom::Consttijd));
    qortest::typen(QStringLiteral("1"));
    QTRY_VERIFY(editor(v));
    QTest::keyClick(editor(v), Qt::Key_Escape);
    QTRY_VERIFY(!celeditor(v));
    klik(v, 2, duifkolom::Klok);
    QTRY_VERIFY(eenCel(2, duifkolom::Klok));
    qortest::typen(QStringLiteral("2"));
    QTRY_VERIFY(editor(v));
    QCOMPARE(v->currentIndex(), v->indexOf(2, duifkolom::Klok));
    QCOMPARE(editor(v)->text(), QStringLiteral("2"));
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_COMPARE(d.textMatrix(2, duifkolom::Klok), QStringLiteral("2"));

    // A click on the corrected arrival or the speed (no cell to type in)
    // chooses that cell: a time or a digit typed there is refused, no other
    // cell opens and the stored arrival stays as it was.
    const QString voor = tijd(2);
    for (const auto &[kolom, tekst] : {std::pair{int(duifkolom::Zuivtijd), QStringLiteral("121700")},
                                       std::pair{int(duifkolom::Snelheid), QStringLiteral("5")}}) {
        klik(v, 2, kolom);
        QTRY_VERIFY(eenCel(2, kolom));
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        qortest::typen(tekst);
        QTest::qWait(20);
        QVERIFY(!celeditor(v));
        QVERIFY(eenCel(2, kolom));
        QTRY_COMPARE(QToolTip::text(), GridView::geenInvoerTekst());
        QCOMPARE(tijd(2), voor);
    }
    klik(v, 2, duifkolom::Consttijd);
    QTRY_VERIFY(eenCel(2, duifkolom::Consttijd));
    qortest::typen(QStringLiteral("121000"));
    QTRY_VERIFY(editor(v));
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_COMPARE(tijd(2), QStringLiteral("121000"));
    QVERIFY2(m_venster->windowTitle().contains(QStringLiteral("Totaal ingevoerd:  2 duiven = 22.2%")),
             qPrintable(m_venster->windowTitle()));
    QCOMPARE(duif.text(QStringLiteral("Kloknr-1")), QStringLiteral("2"));
    QVERIFY2(typist.teksten.isEmpty(), qPrintable(typist.teksten.join(QLatin1Char('|'))));
}

// Three digits typed in the year are the end of a ring of his loft: the
// year and the ring are taken from his register (no refusal, so nothing is
// put back), and the entry goes on to the arrival time.
void TestGuiPrijzen::searchNumberTakesTheLoftRing()
{
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1234501"), Jansen);
    setDialogService(nullptr);
    qortest::Berichtentypist typist;
    Prijzen *w = openen();
    kies(Jansen);
    klok(dt(18, 7, 0, 0), dt(19, 20, 0, 0), QStringLiteral("0"));
    knop("Command6")->click();
    GridView *v = tabel("flexduif");
    QTRY_COMPARE(w->actieveTabel(), v);
    QTRY_VERIFY(editor(v));
    Grid &d = qor::prijzen().flexduif;
    for (const QString &cel : {QStringLiteral("1"), QStringLiteral("501")}) {
        QTRY_VERIFY(editor(v));
        qortest::typen(cel);
        QTest::keyClick(editor(v), Qt::Key_Return);
    }
    QTRY_COMPARE(d.textMatrix(1, duifkolom::Ring), QStringLiteral("1234501"));
    QCOMPARE(d.textMatrix(1, duifkolom::Jaar), QStringLiteral("24"));
    // The day of the two-day race is next, open for typing.
    QTRY_VERIFY(celeditor(v));
    QCOMPARE(v->currentIndex(), v->indexOf(1, duifkolom::Dag));
    QVERIFY2(typist.teksten.isEmpty(), qPrintable(typist.teksten.join(QLatin1Char('|'))));
}

void TestGuiPrijzen::clickedPigeonTakesTheTime_data()
{
    QTest::addColumn<bool>("centrum");
    QTest::addColumn<bool>("uitvinken");   // "Extra kontrole gegevens invoeren." unticked first
    for (bool centrum : {true, false})
        for (bool uitvinken : {false, true})
            QTest::addRow("%s%s", centrum ? "basketing centre" : "calculation station",
                          uitvinken ? ", control data unticked" : "")
                << centrum << uitvinken;
}

// A finished participant taken again, then a click on a pigeon's arrival
// time: the pigeon table's columns stay as his pigeons were loaded (the
// click lands on the column aimed at), the cell clicked is the one current,
// and the time typed there is stored on that pigeon, not on its neighbour.
// A pigeon clocked already shows and prints its corrected arrival, never
// the release day at midnight.
void TestGuiPrijzen::clickedPigeonTakesTheTime()
{
    QFETCH(bool, centrum);
    QFETCH(bool, uitvinken);
    setDialogService(nullptr);
    qortest::Berichtentypist typist;
    GridView *v = duivenTabel(centrum, 1, true, 4);
    Prijzen *w = m_venster.get();
    Grid &d = qor::prijzen().flexduif;
    const auto tijdTypen = [&](int rij, const QString &tijd) {
        const QModelIndex cel = v->indexOf(rij, duifkolom::Consttijd);
        klik(v, rij, duifkolom::Consttijd);
        QTRY_COMPARE(w->actieveTabel(), v);
        QTRY_COMPARE(w->achtergrond(v), w->palette().color(QPalette::Window));
        QCOMPARE(v->currentIndex(), cel);
        qortest::typen(tijd);
        QTRY_VERIFY(editor(v));
        QCOMPARE(v->currentIndex(), cel);
        QCOMPARE(editor(v)->text(), tijd);
        QTest::keyClick(editor(v), Qt::Key_Return);
    };
    tijdTypen(3, QStringLiteral("121800"));
    QTRY_COMPARE(opgeslagenTijd(3), QStringLiteral("121800"));
    if (uitvinken) {
        auto *kontrole = m_venster->findChild<QCheckBox *>(QStringLiteral("Check1"));
        QTest::mouseClick(kontrole, Qt::LeftButton, {}, QPoint(8, kontrole->height() / 2));
        QVERIFY(!kontrole->isChecked());
    }

    // The finished participant taken again by a click and Enter: the focus
    // goes to his clocks.
    GridView *p = tabel("flexpoul");
    klik(p, lidrij(qor::prijzen().flexpoul, Jansen), 1);
    QTRY_COMPARE(w->actieveTabel(), p);
    QTest::keyClick(p, Qt::Key_Return);
    QTRY_COMPARE(w->actieveTabel(), tabel("flexklok"));
    QTest::qWait(0);
    // The columns as his pigeons were loaded: a one-day race, one clock.
    QVERIFY(v->isColumnHidden(duifkolom::Dag));
    QVERIFY(v->isColumnHidden(duifkolom::Klok));
    QList<int> waar;
    for (int c = 0; c < d.cols(); ++c)
        waar << (v->isColumnHidden(c) ? -1 : v->columnViewportPosition(c));

    tijdTypen(2, QStringLiteral("121500"));
    QTRY_COMPARE(opgeslagenTijd(2), QStringLiteral("121500"));
    QCOMPARE(opgeslagenTijd(3), QStringLiteral("121800"));
    QList<int> nu;
    for (int c = 0; c < d.cols(); ++c)
        nu << (v->isColumnHidden(c) ? -1 : v->columnViewportPosition(c));
    QCOMPARE(nu, waar);

    // Shown and printed: each clocked pigeon's corrected arrival as stored.
    QList<QString> regels;
    basketing::koppelingen().lichtstaatprinter = [&regels](int, const QString &, const Lichtstaatlid &lid) {
        for (const Staatregel &r : lichtstaatVanLid(lid).regels)
            regels << r.tekst;
        return true;
    };
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Ringkey"));
    for (int nummer : {2, 3}) {
        const int r = d.findRow(QStringLiteral("123450") + QString::number(nummer), duifkolom::Ring, 1);
        QVERIFY(duif.seek(ringkey(QStringLiteral("24"), QStringLiteral("123450") + QString::number(nummer))) == 0);
        const QDateTime zuiver = duif.field(QStringLiteral("Zuiv-tijd")).toDateTime();
        QVERIFY2(zuiver.time() != QTime(0, 0), qPrintable(zuiver.toString(Qt::ISODate)));
        QCOMPARE(kloktijd(d.textMatrix(r, duifkolom::Zuivtijd)).toSecsSinceEpoch(), zuiver.toSecsSinceEpoch());
    }
    knop("Command7")->click();
    QTRY_VERIFY(!regels.isEmpty());
    for (const QString &ring : {QStringLiteral("24-1234502"), QStringLiteral("24-1234503")}) {
        const auto regel = std::find_if(regels.cbegin(), regels.cend(), [&](const QString &t) { return t.contains(ring); });
        QVERIFY2(regel != regels.cend(), qPrintable(ring));
        QVERIFY2(!regel->contains(QStringLiteral(",00:00:00")), qPrintable(*regel));
    }
    QVERIFY2(typist.teksten.isEmpty(), qPrintable(typist.teksten.join(QLatin1Char('|'))));
}

// Escape and the close box store no cell the user has not confirmed: a
// clock's set time or a pigeon's arrival time typed without Enter is not in
// the store when the question comes, "Nee" leaves it in its cell as typed,
// and "Ja" closes with the stores as they were (read again from disk).
void TestGuiPrijzen::closingStoresNothingUnconfirmed()
{
    setDialogService(nullptr);
    qortest::Berichtentypist typist;
    GridView *v = duivenTabel(true, 1, false, 4);
    Prijzen *w = m_venster.get();
    klik(v, 3, duifkolom::Consttijd);
    QTRY_VERIFY(v->heeftFocus());
    qortest::typen(QStringLiteral("123500"));
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_COMPARE(opgeslagenTijd(3), QStringLiteral("123500"));
    QStringList opgeslagenBijVraag;
    typist.gezien = [&](QDialog *) { opgeslagenBijVraag << opgeslagenTijd(3); };

    // A clock's set time typed in its box, then the close box: "Nee".
    GridView *k = tabel("flexklok");
    klik(k, 1, klokkolom::Zetslag);
    QTRY_VERIFY(tijdcel(1, klokkolom::Zetslag));
    tijdTikken(tijdcel(1, klokkolom::Zetslag), dt(18, 5, 0, 0));
    typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Nee")));
    w->close();
    QTRY_COMPARE(typist.teksten.size(), 1);
    QTRY_VERIFY(tijdcel(1, klokkolom::Zetslag));
    QCOMPARE(tijdcel(1, klokkolom::Zetslag)->dateTime(), dt(18, 5, 0, 0));
    RecordStore &klokken = shared().klok;
    klokken.setIndex(QStringLiteral("SLEUTEL"));
    QCOMPARE(klokken.seek(klokSleutel(Jansen, 1)), 0);
    QCOMPARE(klokken.field(QStringLiteral("ZETSLAG")).toDateTime(), dt(18, 6, 0, 0));
    QTest::keyClick(tijdcel(1, klokkolom::Zetslag), Qt::Key_Escape);

    // A pigeon's time typed without Enter, the close box: "Nee", then "Ja".
    klik(v, 3, duifkolom::Consttijd);
    QTRY_VERIFY(v->heeftFocus());
    qortest::typen(QStringLiteral("123000"));
    QTRY_VERIFY(editor(v));
    typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Nee")));
    w->close();
    QTRY_COMPARE(typist.teksten.size(), 2);
    QTRY_VERIFY(editor(v));
    QCOMPARE(editor(v)->text(), QStringLiteral("123000"));
    QCOMPARE(v->currentIndex(), v->indexOf(3, duifkolom::Consttijd));
    QVERIFY(w->isVisible());
    typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Ja")));
    // His arrival of 12:35:00 is on no statement: "Ja" closes all the same.
    typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Ja")));
    w->close();
    QTRY_VERIFY(!w->isVisible());
    // Each question says that the time typed is dropped by "Ja".
    QCOMPARE(typist.teksten.mid(0, 3),
             QStringList(3, QStringLiteral("Wat in de cel is getypt, is nog niet opgeslagen en gaat "
                                           "verloren.\n\nHet venster sluiten? Het programma start "
                                           "daarna opnieuw.")));
    QCOMPARE(typist.teksten.size(), 4);
    QVERIFY(typist.teksten.last().startsWith(QStringLiteral("De aankomsttijden van lid ") + Jansen));
    QCOMPARE(opgeslagenBijVraag, QStringList(4, QStringLiteral("123500")));
    m_venster.reset();

    // What the disk holds.
    QVERIFY(!shared().duif.isOpen());
    QVERIFY(openStore(shared().duif, racewinkelpad(QStringLiteral("_duiven")), DuifRecord()));
    QVERIFY(openStore(shared().klok, racewinkelpad(QStringLiteral("_klokken")), KlokRecord()));
    QCOMPARE(opgeslagenTijd(3), QStringLiteral("123500"));
    klokken.setIndex(QStringLiteral("SLEUTEL"));
    QCOMPARE(klokken.seek(klokSleutel(Jansen, 1)), 0);
    QCOMPARE(klokken.field(QStringLiteral("ZETSLAG")).toDateTime(), dt(18, 6, 0, 0));
}

// "Klok verwijderen" on a clock that a pigeon was clocked on, at a
// calculation station: refused in a real box that names the pigeon and its
// time; the clock stays in the store and in the table. A clock nobody
// stands on goes when the user answers "Ja".
void TestGuiPrijzen::clockWithArrivalsStays()
{
    setDialogService(nullptr);
    qortest::Berichtentypist typist;
    GridView *v = duivenTabel(false, 2, false, 2);
    Prijzen *w = m_venster.get();
    Grid &k = qor::prijzen().flexklok;
    // Pigeon 1 on clock 2 at 11:10:00.
    for (const auto &[kolom, tekst] : {std::pair{int(duifkolom::Klok), QStringLiteral("2")},
                                       std::pair{int(duifkolom::Consttijd), QStringLiteral("111000")}}) {
        klik(v, 1, kolom);
        QTRY_VERIFY(v->heeftFocus());
        QTRY_COMPARE(v->currentIndex(), v->indexOf(1, kolom));
        qortest::typen(tekst);
        QTRY_VERIFY(editor(v));
        QTest::keyClick(editor(v), Qt::Key_Return);
    }
    QTRY_COMPARE(opgeslagenTijd(1), QStringLiteral("111000"));
    QCOMPARE(shared().duif.text(QStringLiteral("Kloknr-1")), QStringLiteral("2"));

    GridView *klokken = tabel("flexklok");
    const int tweede = klokrij(k, 2);
    QVERIFY(tweede >= 1);
    typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
    klik(klokken, tweede, klokkolom::Kloknr);
    QTRY_COMPARE(k.row(), tweede);
    QTest::mouseClick(knop("Command4"), Qt::LeftButton);
    QTRY_COMPARE(typist.teksten.size(), 1);
    QVERIFY2(typist.teksten.first().contains(QStringLiteral("24-1234501 (11:10:00)")), qPrintable(typist.teksten.first()));
    QCOMPARE(k.rows(), 3);
    RecordStore &store = shared().klok;
    store.setIndex(QStringLiteral("SLEUTEL"));
    QCOMPARE(store.seek(klokSleutel(Jansen, 2)), 0);
    QCOMPARE(store.recordCount(), 2);

    // Clock 1 holds no arrival: removed once the user says so, and the
    // pigeon table's clock column follows the one clock left.
    QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == w);
    typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Ja")));
    klik(klokken, klokrij(k, 1), klokkolom::Kloknr);
    QTRY_COMPARE(k.row(), klokrij(k, 1));
    QTest::mouseClick(knop("Command4"), Qt::LeftButton);
    QTRY_COMPARE(k.rows(), 2);
    QCOMPARE(store.recordCount(), 1);
    QVERIFY(store.seek(klokSleutel(Jansen, 1)) != 0);
    QCOMPARE(typist.teksten.size(), 2);
    QVERIFY(v->isColumnHidden(duifkolom::Klok));
}

void TestGuiPrijzen::clockTimesKeepTheirArrivals_data()
{
    QTest::addColumn<int>("kolom");
    QTest::addColumn<QDateTime>("fout");       // leaves the arrival outside the clock's times
    QTest::addColumn<QString>("melding");
    QTest::addColumn<QDateTime>("goed");
    QTest::newRow("set time after the arrival")
        << int(klokkolom::Zetslag) << dt(18, 11, 30, 0) << "De zetslag van klok 1 moet voor de constatage"
        << dt(18, 11, 10, 0);
    QTest::newRow("stop before the arrival")
        << int(klokkolom::Mklok) << dt(18, 11, 9, 59) << "De afslag van klok 1 moet na de constatage"
        << dt(18, 11, 10, 0);
}

// A clock holding a stored arrival is not set after it nor stopped before
// it: the time is refused in a real box naming the pigeon, the store and the
// cell keep the clock's time, and a time that keeps the arrival is taken.
void TestGuiPrijzen::clockTimesKeepTheirArrivals()
{
    QFETCH(int, kolom);
    QFETCH(QDateTime, fout);
    QFETCH(QString, melding);
    QFETCH(QDateTime, goed);
    setDialogService(nullptr);
    // A set time after an arrival lies after the release: that is asked
    // first, and confirmed here, for the set time typed and its correction.
    const bool zet = kolom == klokkolom::Zetslag;
    const auto ja = qortest::Berichtentypist::klik(QStringLiteral("Ja"));
    qortest::Berichtentypist typist;
    if (zet)
        typist.erbij(ja);
    typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
    if (zet)
        typist.erbij(ja);
    GridView *v = duivenTabel(true, 1, false, 2);
    klik(v, 1, duifkolom::Consttijd);
    QTRY_VERIFY(v->heeftFocus());
    qortest::typen(QStringLiteral("111000"));
    QTRY_VERIFY(editor(v));
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_COMPARE(opgeslagenTijd(1), QStringLiteral("111000"));

    Grid &k = qor::prijzen().flexklok;
    GridView *klokken = tabel("flexklok");
    RecordStore &store = shared().klok;
    const auto opgeslagen = [&] {
        store.setIndex(QStringLiteral("SLEUTEL"));
        return store.seek(klokSleutel(Jansen, 1)) == 0
                   ? store.field(kolom == klokkolom::Zetslag ? QStringLiteral("ZETSLAG") : QStringLiteral("M_KLOK"))
                         .toDateTime()
                   : QDateTime();
    };
    const QDateTime was = opgeslagen();
    const QString cel = k.textMatrix(1, kolom);
    klik(klokken, 1, kolom);
    QTRY_VERIFY(tijdcel(1, kolom));
    tijdTikken(tijdcel(1, kolom), fout);
    QTest::keyClick(tijdcel(1, kolom), Qt::Key_Return);
    QTRY_COMPARE(typist.teksten.size(), zet ? 2 : 1);
    const QString tekst = typist.teksten.last();
    QVERIFY2(tekst.startsWith(melding), qPrintable(tekst));
    QVERIFY2(tekst.contains(QStringLiteral("24-1234501 (11:10:00)")), qPrintable(tekst));
    QVERIFY(!tekst.contains(QStringLiteral("24-1234502")));
    QCOMPARE(opgeslagen(), was);
    QCOMPARE(k.textMatrix(1, kolom), cel);

    // The refused time waits in the cell's editor; corrected, it is taken.
    QTRY_VERIFY(tijdcel(1, kolom));
    tijdTikken(tijdcel(1, kolom), goed);
    QTest::keyClick(tijdcel(1, kolom), Qt::Key_Return);
    QTRY_COMPARE(opgeslagen(), goed);
    QCOMPARE(typist.teksten.size(), zet ? 3 : 1);
    QCOMPARE(typist.onverwacht, 0);
}

// A clocked pigeon moved to another clock keeps an arrival within that
// clock's times: 22:03:00 on clock 2 (stopped 22:05) does not go to clock 1
// (stopped 22:00); the store keeps clock 2.
void TestGuiPrijzen::pigeonMovedToAClockItLiesOutside()
{
    setDialogService(nullptr);
    qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
    GridView *v = duivenTabel(true, 2, false, 1);
    for (const auto &[kolom, tekst] : {std::pair{int(duifkolom::Klok), QStringLiteral("2")},
                                       std::pair{int(duifkolom::Consttijd), QStringLiteral("220300")},
                                       std::pair{int(duifkolom::Klok), QStringLiteral("1")}}) {
        klik(v, 1, kolom);
        QTRY_VERIFY(v->heeftFocus());
        QTRY_COMPARE(v->currentIndex(), v->indexOf(1, kolom));
        qortest::typen(tekst);
        QTRY_VERIFY(editor(v));
        QTest::keyClick(editor(v), Qt::Key_Return);
        QTRY_VERIFY(!v->stapOnderweg());
    }
    QTRY_COMPARE(typist.teksten, QStringList{QStringLiteral("Constatage tijd moet voor afslag klok liggen!!")});
    QCOMPARE(opgeslagenTijd(1), QStringLiteral("220300"));
    QCOMPARE(shared().duif.text(QStringLiteral("Kloknr-1")), QStringLiteral("2"));
    QCOMPARE(qor::prijzen().flexduif.textMatrix(1, duifkolom::Klok), QStringLiteral("2"));
    QCOMPARE(typist.onverwacht, 0);
}

// The clocks and pigeons in the tables are those of the participant chosen,
// read from the stores, however he was chosen: a click on another
// participant's row shows his (the next clock is his), and "Volgende
// deelnemer" finishes the one shown, with his own statement. The one left
// keeps what he had stored; his statement comes when he is finished.
void TestGuiPrijzen::participantInHandUntilFinished()
{
    qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("1234501"), 1);
    qortest::duif(Pieters, QStringLiteral("24"), QStringLiteral("1234511"), 1);
    QList<Lichtstaatlid> staten;
    QStringList regels;
    basketing::koppelingen().lichtstaatprinter = [&](int, const QString &, const Lichtstaatlid &lid) {
        staten << lid;
        for (const Staatregel &r : lichtstaatVanLid(lid).regels)
            regels << r.tekst;
        return true;
    };
    openen();
    Lichttabellen &t = qor::prijzen();
    // Every row of the clock and pigeon tables belongs to `lidnr`.
    const auto alleVan = [&t](const QString &lidnr) {
        for (const Grid *g : {&t.flexklok, &t.flexduif})
            for (int r = 1; r < g->rows(); ++r)
                if (g->textMatrix(r, 2).trimmed() != lidnr)
                    return false;
        return true;
    };
    kies(Jansen);
    klok(dt(18, 6, 0, 0), dt(18, 22, 0, 0), QStringLiteral("0"));
    QCOMPARE(t.flexduif.rows(), 2);
    Grid &p = t.flexpoul;
    GridView *deelnemers = tabel("flexpoul");
    // JANSEN has a clock typed and no statement: "Ja" lets him go.
    m_dialogs->messageAnswers << MsgResult::Yes;
    klik(deelnemers, lidrij(p, Pieters), 1);
    QTRY_COMPARE(p.row(), lidrij(p, Pieters));
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(m_dialogs->messages().first().startsWith(QStringLiteral("De aankomsttijden van lid 12340001")));
    m_dialogs->shown.clear();
    QVERIFY(alleVan(Pieters));
    QCOMPARE(t.flexklok.rows(), 1);
    QCOMPARE(t.flexduif.rows(), 2);
    QCOMPARE(t.flexduif.textMatrix(1, duifkolom::Ring).trimmed(), QStringLiteral("1234511"));
    QTest::mouseClick(knop("Command5"), Qt::LeftButton);
    RecordStore &klokken = shared().klok;
    klokken.setIndex(QStringLiteral("SLEUTEL"));
    QCOMPARE(klokken.recordCount(), 2);
    QCOMPARE(klokken.seek(klokSleutel(Pieters, 1)), 0);
    QCOMPARE(klokken.text(QStringLiteral("Lid")).trimmed(), Pieters);

    // Escape first (the window stays), then back to JANSEN by his number
    // typed: his clock as stored.
    deelnemers->setFocus();
    QTRY_COMPARE(m_venster->actieveTabel(), deelnemers);
    QTest::qWait(0);
    m_dialogs->messageAnswers << MsgResult::No;
    QTest::keyClick(deelnemers, Qt::Key_Escape);
    QTRY_COMPARE(m_dialogs->shown.size(), 1);
    QVERIFY(m_venster->isVisible());
    QTest::keyClicks(deelnemers, Jansen);
    QTRY_COMPARE(p.row(), lidrij(p, Jansen));
    QVERIFY(alleVan(Jansen));
    QCOMPARE(t.flexklok.rows(), 2);
    QCOMPARE(kloktijd(t.flexklok.textMatrix(1, klokkolom::Zetslag)), dt(18, 6, 0, 0));

    // And to PIETERS by the arrow: he is the one finished, on his own statement.
    QTest::keyClick(deelnemers, p.row() < lidrij(p, Pieters) ? Qt::Key_Down : Qt::Key_Up);
    QTRY_COMPARE(p.row(), lidrij(p, Pieters));
    QVERIFY(alleVan(Pieters));
    QTest::mouseClick(knop("Command7"), Qt::LeftButton);
    QTRY_COMPARE(staten.size(), 1);
    QCOMPARE(staten.first().lidnr, Pieters);
    QVERIFY2(regels.join(QLatin1Char('|')).contains(QStringLiteral("12340002")), qPrintable(regels.join(QLatin1Char('|'))));
    QVERIFY2(!regels.join(QLatin1Char('|')).contains(QStringLiteral("1234501")), qPrintable(regels.join(QLatin1Char('|'))));
    QCOMPARE(p.cellChecked(lidrij(p, Pieters), 3), CellCheck::Checked);
    QVERIFY(p.cellChecked(lidrij(p, Jansen), 3) != CellCheck::Checked);

    // JANSEN, left with a clock stored, gets his statement when finished.
    kies(Jansen);
    QTest::mouseClick(knop("Command7"), Qt::LeftButton);
    QTRY_COMPARE(staten.size(), 2);
    QCOMPARE(staten.last().lidnr, Jansen);
}

// JANSEN's arrivals typed, Escape and "Nee" on closing, then PIETERS
// clicked: the window asks before it lets JANSEN go without his
// statement. Enter is "Nee": JANSEN stays in hand with his pigeons. "Ja"
// lets him go unfinished; chosen again later he gets his statement. Once
// finished, choosing another asks nothing.
void TestGuiPrijzen::anotherParticipantWithArrivalsInHandIsAsked()
{
    setDialogService(nullptr);
    qortest::Berichtentypist typist;
    GridView *v = duivenTabel(true, 1, false, 2);
    Grid &p = qor::prijzen().flexpoul;
    GridView *deelnemers = tabel("flexpoul");
    klik(v, 1, duifkolom::Consttijd);
    qortest::typen(QStringLiteral("120500"));
    QTRY_VERIFY(editor(v));
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_COMPARE(opgeslagenTijd(1), QStringLiteral("120500"));

    typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));   // "Nee": the window stays
    QTest::keyClick(v, Qt::Key_Escape);
    QTRY_COMPARE(typist.teksten.size(), 1);
    // The question comes with the click: "Nee" puts the cursor back, once.
    const auto kiezen = [&](const QString &lidnr, bool blijft = false) {
        klik(deelnemers, lidrij(p, lidnr), 1);
        if (blijft)
            return;
        QTRY_COMPARE(p.row(), lidrij(p, lidnr));
        QTest::keyClick(deelnemers, Qt::Key_Return);
    };
    const auto pietersKiezen = [&] { kiezen(Pieters); };
    typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
    kiezen(Pieters, true);
    QTRY_COMPARE(typist.teksten.size(), 2);
    QVERIFY2(typist.teksten.last().contains(Jansen)
                 && typist.teksten.last().endsWith(QStringLiteral("Toch doorgaan naar de volgende deelnemer?")),
             qPrintable(typist.teksten.last()));
    QTRY_COMPARE(p.row(), lidrij(p, Jansen));
    QTRY_COMPARE(m_venster->actieveTabel(), v);
    QCOMPARE(qor::prijzen().flexduif.rows(), 3);
    QCOMPARE(qor::prijzen().flexklok.textMatrix(1, klokkolom::Lid).trimmed(), Jansen);
    QVERIFY(m_afdrukken.isEmpty());

    typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Ja")));
    pietersKiezen();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexklok"));
    QCOMPARE(typist.teksten.size(), 3);
    QCOMPARE(qor::prijzen().flexduif.rows(), 1);
    QVERIFY(m_afdrukken.isEmpty());
    QVERIFY(p.cellChecked(lidrij(p, Jansen), 3) != CellCheck::Checked);

    // Back to JANSEN, nothing typed for PIETERS: no question; finished, his
    // statement is written and choosing PIETERS asks nothing.
    kiezen(Jansen);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexklok"));
    QCOMPARE(qor::prijzen().flexduif.rows(), 3);
    QTest::mouseClick(knop("Command7"), Qt::LeftButton);
    QTRY_COMPARE(m_afdrukken.size(), 1);
    QCOMPARE(m_afdrukken.first().waar, m_folder->file(QStringLiteral("Lichten/WA24-12340001.PDF")));
    QCOMPARE(p.cellChecked(lidrij(p, Jansen), 3), CellCheck::Checked);
    pietersKiezen();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexklok"));
    QCOMPARE(typist.teksten.size(), 3);
    QCOMPARE(typist.onverwacht, 0);
}

void TestGuiPrijzen::arrivalsWithoutStatementAskedAfterAStop_data()
{
    QTest::addColumn<QString>("weg");
    QTest::newRow("another participant chosen") << "ander";
    QTest::newRow("\"Klaar / OK\"") << "klaar";
    QTest::newRow("the close box") << "sluiten";
}

// JANSEN's arrival typed (stored at once), and the program stops before his
// statement. Opened again, leaving him without it asks, whichever way he is
// left: "Nee" (the default) keeps the window open with JANSEN current. His
// statement printed, nothing is asked any more.
void TestGuiPrijzen::arrivalsWithoutStatementAskedAfterAStop()
{
    QFETCH(QString, weg);
    setDialogService(nullptr);
    qortest::Berichtentypist typist;
    GridView *v = duivenTabel(true, 1, false, 2);
    klik(v, 1, duifkolom::Consttijd);
    qortest::typen(QStringLiteral("120500"));
    QTRY_VERIFY(editor(v));
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_COMPARE(opgeslagenTijd(1), QStringLiteral("120500"));
    m_venster.reset();   // the stop: no closing path

    resetTaaktabellen();
    taaktabellenopmaken(2);
    Prijzen *w = openen();
    Grid &p = qor::prijzen().flexpoul;
    const QString einde = weg == QLatin1String("ander") ? QStringLiteral("Toch doorgaan naar de volgende deelnemer?")
                                                        : QStringLiteral("Toch afsluiten?");
    if (weg == QLatin1String("ander")) {
        kies(Jansen);
        typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Nee")));
        klik(tabel("flexpoul"), lidrij(p, Pieters), 1);
    } else if (weg == QLatin1String("klaar")) {
        typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));   // Enter is "Nee"
        QTest::mouseClick(knop("Command8"), Qt::LeftButton);
    } else {
        typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Ja")));
        typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
        w->close();
    }
    QTRY_COMPARE(typist.openstaand(), 0);
    const QString vraag = typist.teksten.last();
    QVERIFY2(vraag.startsWith(QStringLiteral("De aankomsttijden van lid ") + Jansen) && vraag.endsWith(einde),
             qPrintable(vraag));
    QTRY_COMPARE(p.row(), lidrij(p, Jansen));
    QVERIFY(w->isVisible());
    QCOMPARE(m_herstarts, 0);
    QVERIFY(m_afdrukken.isEmpty());

    kies(Jansen);
    QTest::mouseClick(knop("Command7"), Qt::LeftButton);
    QTRY_COMPARE(m_afdrukken.size(), 1);
    const qsizetype gevraagd = typist.teksten.size();
    typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Nee")));   // the backup
    QTest::mouseClick(knop("Command8"), Qt::LeftButton);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(m_herstarts, 1);
    for (qsizetype i = gevraagd; i < typist.teksten.size(); ++i)
        QVERIFY2(!typist.teksten.at(i).startsWith(QStringLiteral("De aankomsttijden")), qPrintable(typist.teksten.at(i)));
    QCOMPARE(typist.onverwacht, 0);
}

// JANSEN's arrival typed, and he is let go ("Ja") for PIETERS: "Klaar / OK"
// names him before it closes, and "Nee" puts the cursor on him. Finished,
// then an arrival of his changed and the program stopped: opened again,
// "Volgende deelnemer" writes his statement anew.
void TestGuiPrijzen::arrivalsLetGoAreAskedForAtKlaar()
{
    setDialogService(nullptr);
    qortest::Berichtentypist typist;
    GridView *v = duivenTabel(true, 1, false, 2);
    Grid &p = qor::prijzen().flexpoul;
    const auto tijd = [&](int rij, const QString &tekst) {
        klik(v, rij, duifkolom::Consttijd);
        qortest::typen(tekst);
        QTRY_VERIFY(editor(v));
        QTest::keyClick(editor(v), Qt::Key_Return);
        QTRY_COMPARE(opgeslagenTijd(rij), tekst);
    };
    tijd(1, QStringLiteral("120500"));
    typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Ja")));
    klik(tabel("flexpoul"), lidrij(p, Pieters), 1);
    QTRY_COMPARE(p.row(), lidrij(p, Pieters));
    QTest::keyClick(tabel("flexpoul"), Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexklok"));

    typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Nee")));
    QTest::mouseClick(knop("Command8"), Qt::LeftButton);
    QTRY_COMPARE(typist.openstaand(), 0);
    QCOMPARE(typist.teksten.size(), 2);
    QVERIFY2(typist.teksten.last().contains(Jansen) && typist.teksten.last().endsWith(QStringLiteral("Toch afsluiten?")),
             qPrintable(typist.teksten.last()));
    QVERIFY(m_venster->isVisible());
    QTRY_COMPARE(p.row(), lidrij(p, Jansen));
    QVERIFY(m_afdrukken.isEmpty());

    // Enter where the cursor stands loads him.
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexpoul"));
    QTest::keyClick(tabel("flexpoul"), Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexklok"));
    QCOMPARE(qor::prijzen().flexklok.textMatrix(1, klokkolom::Lid).trimmed(), Jansen);
    QTest::mouseClick(knop("Command7"), Qt::LeftButton);
    QTRY_COMPARE(m_afdrukken.size(), 1);
    klik(tabel("flexpoul"), lidrij(p, Jansen), 1);
    QTRY_COMPARE(p.row(), lidrij(p, Jansen));
    QTest::keyClick(tabel("flexpoul"), Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexklok"));
    knop("Command6")->click();
    QTRY_COMPARE(m_venster->actieveTabel(), v);
    tijd(2, QStringLiteral("121000"));
    m_venster.reset();   // the stop, his changed statement not yet written

    resetTaaktabellen();
    taaktabellenopmaken(2);
    openen();
    kies(Jansen);
    QTest::mouseClick(knop("Command7"), Qt::LeftButton);
    QTRY_COMPARE(m_afdrukken.size(), 2);
    QCOMPARE(typist.onverwacht, 0);
}

// At a basketing centre with two clocks, a time typed on a pigeon that has
// no clock yet is refused: the row shows what the store holds (no corrected
// arrival, speed or distance) and the clock cell opens for the clock. Then
// "Klok verwijderen" asks, "Nee" keeping the clock; "Ja" removes clock 1,
// and clock 2, the one left, takes the next time typed without a word.
void TestGuiPrijzen::refusedTimeShowsWhatIsStored()
{
    setDialogService(nullptr);
    qortest::Berichtentypist typist;
    GridView *v = duivenTabel(true, 2, false, 3);
    Prijzen *w = m_venster.get();
    Grid &d = qor::prijzen().flexduif;
    Grid &k = qor::prijzen().flexklok;
    const auto opgeslagen = [](int nummer, const char *veld) {
        RecordStore &duif = shared().duif;
        duif.setIndex(QStringLiteral("Ringkey"));
        return duif.seek(ringkey(QStringLiteral("24"), QStringLiteral("123450") + QString::number(nummer))) == 0
                   ? duif.text(QString::fromLatin1(veld)).trimmed()
                   : QStringLiteral("?");
    };
    // As basketed: on no clock.
    for (int r = 1; r < d.rows(); ++r)
        d.setTextMatrix(r, duifkolom::Klok, QStringLiteral("0"));
    const int rij = d.findRow(QStringLiteral("1234501"), duifkolom::Ring, 1);
    QStringList voor;
    for (int c = 0; c < d.cols(); ++c)
        voor << d.textMatrix(rij, c);
    const auto tijdTypen = [&](int r, const QString &tijd) {
        klik(v, r, duifkolom::Consttijd);
        QTRY_VERIFY(v->heeftFocus());
        QTRY_COMPARE(v->currentIndex(), v->indexOf(r, duifkolom::Consttijd));
        qortest::typen(tijd);
        QTRY_VERIFY(editor(v));
        QTest::keyClick(editor(v), Qt::Key_Return);
    };

    typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
    tijdTypen(rij, QStringLiteral("121500"));
    QTRY_COMPARE(typist.teksten, QStringList{QStringLiteral("Nummer van de klok bestaat niet!!")});
    QTRY_VERIFY(editor(v));
    QCOMPARE(v->currentIndex(), v->indexOf(rij, duifkolom::Klok));
    QCOMPARE(opgeslagen(1, "Const-tijd"), voor[duifkolom::Consttijd].trimmed());
    for (int c : {int(duifkolom::Consttijd), int(duifkolom::Zuivtijd), int(duifkolom::Snelheid),
                  int(duifkolom::Afstand)})
        QCOMPARE(d.textMatrix(rij, c), voor[c]);
    QVERIFY(!w->windowTitle().contains(QStringLiteral(": 1 duiven")));
    // The clock said, the time typed again: stored on that clock.
    editor(v)->selectAll();
    QTest::keyClicks(editor(v), QStringLiteral("2"));
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_COMPARE(v->currentIndex(), v->indexOf(rij, duifkolom::Consttijd));
    tijdTypen(rij, QStringLiteral("121500"));
    QTRY_COMPARE(opgeslagen(1, "Const-tijd"), QStringLiteral("121500"));
    QCOMPARE(opgeslagen(1, "Kloknr-1"), QStringLiteral("2"));

    // "Klok verwijderen" on clock 1: asked, "Nee" keeps it, "Ja" removes it.
    GridView *klokken = tabel("flexklok");
    RecordStore &store = shared().klok;
    store.setIndex(QStringLiteral("SLEUTEL"));
    for (const auto &antwoord : {qortest::Berichtentypist::toets(Qt::Key_Return),
                                 qortest::Berichtentypist::klik(QStringLiteral("Ja"))}) {
        typist.erbij(antwoord);
        klik(klokken, klokrij(k, 1), klokkolom::Kloknr);
        QTRY_COMPARE(k.row(), klokrij(k, 1));
        QTest::mouseClick(knop("Command4"), Qt::LeftButton);
        QTRY_COMPARE(typist.openstaand(), 0);
        QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == w);
    }
    QCOMPARE(typist.teksten.mid(1), QStringList(2, QStringLiteral("Weet u zeker dat u klok 1 wilt verwijderen?")));
    QTRY_COMPARE(k.rows(), 2);
    QVERIFY(store.seek(klokSleutel(Jansen, 1)) != 0);
    QCOMPARE(store.seek(klokSleutel(Jansen, 2)), 0);
    QVERIFY(v->isColumnHidden(duifkolom::Klok));

    // Pigeon 2 clocked on the one clock left, number 2.
    const int tweede = d.findRow(QStringLiteral("1234502"), duifkolom::Ring, 1);
    tijdTypen(tweede, QStringLiteral("121600"));
    QTRY_COMPARE(opgeslagen(2, "Const-tijd"), QStringLiteral("121600"));
    QCOMPARE(opgeslagen(2, "Kloknr-1"), QStringLiteral("2"));
    QCOMPARE(typist.teksten.size(), 3);
}

// At a calculation station pigeons are typed one after another. After a
// correction the cursor goes on to the next pigeon's number, and that pigeon
// is stored: what is typed on fast as for a new pigeon (number, year, ring,
// time) is refused key by key with a word naming him and his time, and no
// stored pigeon changes. A correction where the user went himself (a click,
// the arrows, Down to the next pigeon) is stored.
void TestGuiPrijzen::stationCorrectionKeepsTheNextArrival()
{
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1234509"), Jansen);
    GridView *v = duivenTabel(false, 1, false, 0);
    Grid &d = qor::prijzen().flexduif;
    const auto opgeslagen = [](int nummer) {
        RecordStore &duif = shared().duif;
        duif.setIndex(QStringLiteral("Ringkey"));
        if (duif.seek(ringkey(QStringLiteral("24"), QStringLiteral("123450") + QString::number(nummer))) != 0)
            return QStringLiteral("?");
        return duif.text(QStringLiteral("Get(1)")).trimmed() + QLatin1Char(' ')
               + duif.text(QStringLiteral("Const-tijd")).trimmed();
    };
    // One cell typed and confirmed, the next key only once the window is ready.
    const auto cel = [&](const QString &tekst) {
        QTest::qWait(0);
        if (editor(v)) {
            editor(v)->selectAll();
            QTest::keyClicks(editor(v), tekst);
        } else {
            qortest::typen(tekst);
        }
        QTRY_VERIFY(editor(v));
        QCOMPARE(editor(v)->text(), tekst);
        QTest::keyClick(editor(v), Qt::Key_Return);
        QTest::qWait(0);
    };
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(v->currentIndex(), v->indexOf(i, duifkolom::Get));
        for (const QString &tekst : {QString::number(i), QStringLiteral("24"), QStringLiteral("123450") + QString::number(i),
                                     QStringLiteral("12010") + QString::number(i)})
            cel(tekst);
        QTRY_COMPARE(opgeslagen(i), QStringLiteral("%1 12010%1").arg(i));
    }
    QCOMPARE(d.rows(), 5);

    // A correction by a click: stored, and the cursor on pigeon 2's number.
    klik(v, 1, duifkolom::Consttijd);
    cel(QStringLiteral("120030"));
    QTRY_COMPARE(opgeslagen(1), QStringLiteral("1 120030"));
    QCOMPARE(v->currentIndex(), v->indexOf(2, duifkolom::Get));
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));

    // Typed on at once as for a new pigeon 5 (4 stayed home): it would have
    // become pigeon 2's number, ring and time.
    const QString snel = QStringLiteral("5\r24\r1234505\r120500\r");
    for (int i = 0; i < snel.size() - snel.count(QLatin1Char('\r')); ++i)
        m_dialogs->messageAnswers << MsgResult::Ok;
    qortest::typen(snel);
    QTest::qWait(0);
    QVERIFY(!editor(v));
    const QStringList bewaard{QStringLiteral("1 120030"), QStringLiteral("2 120102"), QStringLiteral("3 120103")};
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(opgeslagen(i), bewaard[i - 1]);
    QCOMPARE(opgeslagen(5), QStringLiteral("?"));
    QCOMPARE(shared().duif.recordCount(), 3);
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(d.textMatrix(r, duifkolom::Get).trimmed(), QString::number(r));
    const QStringList woorden = m_dialogs->messages();
    QCOMPARE(woorden.size(), 16);
    for (const QString &w : woorden)
        QVERIFY2(w.startsWith(QStringLiteral("Duif 2 heeft al een aankomsttijd (12:01:02)")), qPrintable(w));
    m_dialogs->shown.clear();

    // A correction reached by the arrows: up to pigeon 1's time.
    QCOMPARE(v->currentIndex().row(), 2);
    v->grid()->setCurrent(2, duifkolom::Consttijd);
    QTest::keyClick(v, Qt::Key_Up);
    QCOMPARE(v->currentIndex(), v->indexOf(1, duifkolom::Consttijd));
    cel(QStringLiteral("120015"));
    QTRY_COMPARE(opgeslagen(1), QStringLiteral("1 120015"));
    // A loft ring chosen while the cursor stands on stored pigeon 2 is not
    // his: it is refused with a word, and Down (which stores his row) keeps
    // his ring.
    GridView *ringen = tabel("Flexhok");
    QVERIFY(ringen->isVisible());
    m_dialogs->messageAnswers << MsgResult::Ok;
    klik(ringen, 1, 2);
    QTRY_VERIFY(ringen->hasFocus());
    QTest::keyClick(ringen, Qt::Key_Return);
    QTRY_COMPARE(m_dialogs->messages().size(), 1);
    QTRY_VERIFY(v->hasFocus());
    QVERIFY2(m_dialogs->messages().constFirst().startsWith(QStringLiteral("Duif 2 heeft al een aankomsttijd")),
             qPrintable(m_dialogs->messages().constFirst()));
    m_dialogs->shown.clear();
    QCOMPARE(d.textMatrix(2, duifkolom::Ring).trimmed(), QStringLiteral("1234502"));
    // Down from pigeon 2 goes on to pigeon 3, whose row is then the user's.
    QCOMPARE(v->currentIndex(), v->indexOf(2, duifkolom::Get));
    QTest::keyClick(v, Qt::Key_Down);
    QTRY_COMPARE(v->currentIndex(), v->indexOf(3, duifkolom::Get));
    for (const QString &tekst : {QStringLiteral("3"), QStringLiteral("24"), QStringLiteral("1234503"),
                                 QStringLiteral("120205")})
        cel(tekst);
    QTRY_COMPARE(opgeslagen(3), QStringLiteral("3 120205"));
    QCOMPARE(opgeslagen(2), QStringLiteral("2 120102"));
    QCOMPARE(shared().duif.recordCount(), 3);
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));

    // Pigeon 2's time clicked, then the pigeon removed (Delete, "Ja"): the
    // cell chosen went with him, and pigeon 3 now in his row keeps his time.
    klik(v, 2, duifkolom::Consttijd);
    m_dialogs->messageAnswers << MsgResult::Yes;
    QTest::keyClick(v, Qt::Key_Delete);
    QTRY_COMPARE(shared().duif.recordCount(), 2);
    QCOMPARE(d.textMatrix(2, duifkolom::Get).trimmed(), QStringLiteral("3"));
    m_dialogs->shown.clear();
    for (int i = 0; i < 6; ++i)
        m_dialogs->messageAnswers << MsgResult::Ok;
    QTest::qWait(0);
    qortest::typen(QStringLiteral("120600"));
    QTest::qWait(0);
    QVERIFY(!editor(v));
    QCOMPARE(opgeslagen(3), QStringLiteral("3 120205"));
    QCOMPARE(m_dialogs->messages().size(), 6);
    QVERIFY2(m_dialogs->messages().constFirst().startsWith(QStringLiteral("Duif 3 heeft al een aankomsttijd (12:02:05)")),
             qPrintable(m_dialogs->messages().constFirst()));
}

QTEST_MAIN(TestGuiPrijzen)
// A participant only looked at keeps the statement he got: "Volgende
// deelnemer" and "Klaar / OK" write it again only when an arrival of his was
// typed or corrected; a time typed again as it stood is no change.
void TestGuiPrijzen::statementRewrittenOnlyWhenArrivalsChange()
{
    basketing::koppelingen().lichtstaatprinter = printlichtstaatvenster;
    printer().forgetOutput();
    const QString pdf = m_folder->file(QStringLiteral("Lichten/WA24-12340001.PDF"));
    namespace fs = std::filesystem;
    const fs::file_time_type merk = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // The statement as written, marked so that a later write shows.
    const auto gemerkt = [&] {
        const QString tekst = qortest::pdfTekst(pdf);
        fs::last_write_time(pdf.toStdString(), merk);
        return tekst;
    };
    const auto herschreven = [&] { return fs::last_write_time(pdf.toStdString()) != merk; };
    Lichttabellen &t = qor::prijzen();
    // The time typed in pigeon `rij`'s arrival cell, closed by Enter.
    const auto tijd = [&](GridView *v, int rij, const QString &tekst) {
        klik(v, rij, duifkolom::Consttijd);
        qortest::typen(tekst);
        QTRY_VERIFY(editor(v));
        QTest::keyClick(editor(v), Qt::Key_Return);
        QTRY_COMPARE(opgeslagenTijd(rij), tekst);
    };
    const auto verder = [&] {
        QTest::mouseClick(knop("Command7"), Qt::LeftButton);
        QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexpoul"));
        // The participants table's own focus step has run.
        QTRY_VERIFY(tabel("flexpoul")->hasFocus());
        QTest::qWait(20);
    };
    const auto terug = [&] {
        kies(Jansen);
        QTest::mouseClick(knop("Command6"), Qt::LeftButton);
        QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexduif"));
        // Clocked on clock 1, as when the table was first filled.
        for (int r = 1; r < t.flexduif.rows(); ++r)
            t.flexduif.setTextMatrix(r, duifkolom::Klok, QStringLiteral("1"));
    };

    GridView *v = duivenTabel(true, 1, false, 2);
    tijd(v, 1, QStringLiteral("120500"));
    verder();
    QVERIFY(QFileInfo::exists(pdf));
    QString tekst = gemerkt();
    QVERIFY2(tekst.contains(QStringLiteral("12:05:00")), qPrintable(tekst));

    // Looked at, and his first time typed again as it stood.
    kies(Jansen);
    verder();
    QVERIFY(!herschreven());
    terug();
    tijd(v, 1, QStringLiteral("120500"));
    verder();
    QVERIFY(!herschreven());

    // A time typed, then corrected: each is on the statement.
    terug();
    tijd(v, 2, QStringLiteral("121000"));
    verder();
    QVERIFY(herschreven());
    QVERIFY2(gemerkt().contains(QStringLiteral("12:10:00")), qPrintable(tekst));
    terug();
    tijd(v, 2, QStringLiteral("121500"));
    verder();
    QVERIFY(herschreven());
    tekst = gemerkt();
    QVERIFY2(tekst.contains(QStringLiteral("12:15:00")) && !tekst.contains(QStringLiteral("12:10:00")), qPrintable(tekst));

    // "Klaar / OK" on him only looked at: the statement stays as it was.
    kies(Jansen);
    m_dialogs->messageAnswers << MsgResult::No;
    QTest::mouseClick(knop("Command8"), Qt::LeftButton);
    QCOMPARE(m_herstarts, 1);
    QVERIFY(!herschreven());
    QCOMPARE(qortest::pdfTekst(pdf), tekst);
}

#include "tst_gui_prijzen.moc"
