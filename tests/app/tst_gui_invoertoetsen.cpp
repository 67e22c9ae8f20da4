// Enter goes on in the tables a secretary types through, as the keyboard
// walk found them: the loft-ring register's pigeon added by hand, the special
// options' ring series, an empty release-site cell and the race programme's
// date cell; a year cell takes a year, not a ring number. And in the
// loft-ring register the member under the cursor is the member whose rings
// show, however the cursor got there.

#include "berichtensupport.h"
#include "coresupport.h"
#include "hokringsupport.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/shared.h"
#include "core/stores.h"
#include "members/hokringen.h"
#include "members/windows/hokring.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/releasesites.h"
#include "race_setup/windows/losplaats.h"
#include "race_setup/windows/special.h"
#include "race_setup/windows/tipesprogramma.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;

namespace {

// The cell editor open in `v`, if any.
QLineEdit *editor(GridView *v)
{
    auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return e && v->isAncestorOf(e) ? e : nullptr;
}

// Types a value where the focus is and confirms it with Enter; the editor
// that took it is closed afterwards.
void invoeren(GridView *v, const QString &tekst)
{
    qortest::typen(tekst);
    QTRY_VERIFY(editor(v));
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_VERIFY(!editor(v) || editor(v)->text().isEmpty());
}

} // namespace

class TestGuiInvoertoetsen : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pigeonAddedByHandTypedByKeyboard();
    void ringsOfTheMemberUnderTheCursor();
    void ringSeriesTypedByKeyboard();
    void emptyReleaseSiteCellGoesOn();
    void programmeDateCellGoesOn();

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
};

void TestGuiInvoertoetsen::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    m_dialogs = std::make_shared<ScriptedDialogs>();
    setDialogService(m_dialogs);
}

void TestGuiInvoertoetsen::cleanup()
{
    setDialogService(nullptr);
    losplaats::ontladen();
    resetShared();
    m_folder.reset();
}

// "Duiven handmatig toevoegen": the year typed and Enter, the ring typed
// and Enter, the pigeon stored under its key. A ring typed into the year
// cell is cut to a year's four digits, never taken whole.
void TestGuiInvoertoetsen::pigeonAddedByHandTypedByKeyboard()
{
    globals().inkorflokaal = QStringLiteral("2563");
    openbasisbestanden();
    QVERIFY(qortest::voegLidToe(shared().lid, QStringLiteral("25630123"), QStringLiteral("JANSEN")));
    QVERIFY(qortest::voegDuifToe(shared().hok, qortest::duif(QString(), QString(), QStringLiteral("2563")),
                                 QString::fromUtf16(hokringen::kMarkerSleutel)));
    Hokring w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.flexLID().setCurrent(w.flexLID().findRow(QStringLiteral("25630123"), 1), 1);
    auto *v = w.findChild<GridView *>(QStringLiteral("flexhok"));
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    QTRY_VERIFY(editor(v));
    const int r = w.flexhok().row();
    QCOMPARE(w.flexhok().col(), int(hokringen::kJaar));
    invoeren(v, QStringLiteral("24"));
    QCOMPARE(w.flexhok().col(), int(hokringen::kRing));
    invoeren(v, QStringLiteral("1234501"));
    QCOMPARE(w.flexhok().textMatrix(r, hokringen::kPkey), QStringLiteral("24-1234501"));
    QVERIFY(qortest::zoekDuif(shared().hok, QStringLiteral("24-1234501")));

    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    QTRY_VERIFY(editor(v));
    QCOMPARE(w.flexhok().col(), int(hokringen::kJaar));
    qortest::typen(QStringLiteral("1234502"));
    QCOMPARE(editor(v)->text(), QStringLiteral("1234"));
    QTest::keyClick(editor(v), Qt::Key_Escape);
    QVERIFY(m_dialogs->shown.isEmpty());
}

// The member under the cursor is the member whose rings show: a click on
// his number, or Down in that column, shows his rings at once.
void TestGuiInvoertoetsen::ringsOfTheMemberUnderTheCursor()
{
    globals().inkorflokaal = QStringLiteral("2563");
    openbasisbestanden();
    RecordStore &hok = shared().hok;
    QVERIFY(qortest::voegLidToe(shared().lid, QStringLiteral("25630123"), QStringLiteral("JANSEN")));
    QVERIFY(qortest::voegLidToe(shared().lid, QStringLiteral("25630124"), QStringLiteral("PIETERS")));
    QVERIFY(qortest::voegDuifToe(hok, qortest::duif(QString(), QString(), QStringLiteral("2563")),
                                 QString::fromUtf16(hokringen::kMarkerSleutel)));
    QVERIFY(qortest::voegDuifToe(hok, qortest::duif(QStringLiteral("24"), QStringLiteral("1234501"),
                                                    QStringLiteral("25630123"))));
    QVERIFY(qortest::voegDuifToe(hok, qortest::duif(QStringLiteral("24"), QStringLiteral("7654321"),
                                                    QStringLiteral("25630124"))));
    Hokring w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *leden = w.findChild<GridView *>(QStringLiteral("flexLID"));
    Grid &lid = w.flexLID();
    const auto ring = [&w] { return w.flexhok().rows() > 1 ? w.flexhok().textMatrix(1, hokringen::kRing) : QString(); };
    const int jansen = lid.findRow(QStringLiteral("25630123"), 1);
    const int pieters = lid.findRow(QStringLiteral("25630124"), 1);
    QCOMPARE(pieters, jansen + 1);

    const QModelIndex cel = leden->indexOf(pieters, 1);
    QTest::mouseClick(leden->viewport(), Qt::LeftButton, {}, leden->visualRect(cel).center());
    QTRY_COMPARE(ring(), QStringLiteral("7654321"));
    QTest::keyClick(leden, Qt::Key_Up);
    QCOMPARE(lid.row(), jansen);
    QCOMPARE(ring(), QStringLiteral("1234501"));
    // The name column likewise.
    lid.setCurrent(pieters, 2);
    QCOMPARE(ring(), QStringLiteral("7654321"));
}

// A gold-ring series typed by keyboard: year, first and last ring, Enter
// after each goes on to the next cell; the year cell takes a year only.
void TestGuiInvoertoetsen::ringSeriesTypedByKeyboard()
{
    Special w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *v = w.findChild<GridView *>(QStringLiteral("VsQxring"));
    w.findChild<QPushButton *>(QStringLiteral("Command3"))->click();
    const int r = w.ringen().rows() - 1;
    v->setFocus();
    w.ringen().setCurrent(r, 0);
    invoeren(v, QStringLiteral("2026"));
    QCOMPARE(w.ringen().col(), 1);
    invoeren(v, QStringLiteral("1234501"));
    QCOMPARE(w.ringen().col(), 2);
    invoeren(v, QStringLiteral("1234510"));
    QCOMPARE(w.ringen().textMatrix(r, 0), QStringLiteral("2026"));
    QCOMPARE(w.ringen().textMatrix(r, 1), QStringLiteral("1234501"));
    QCOMPARE(w.ringen().textMatrix(r, 2), QStringLiteral("1234510"));

    w.ringen().setCurrent(r, 0);
    qortest::typen(QStringLiteral("1234501"));
    QCOMPARE(editor(v)->text(), QStringLiteral("1234"));
    QTest::keyClick(editor(v), Qt::Key_Escape);
    QCOMPARE(w.ringen().textMatrix(r, 0), QStringLiteral("2026"));
    w.findChild<QPushButton *>(QStringLiteral("Command11"))->click();
}

// Enter on an empty cell of the release-site table goes on to the next
// cell, as on any cell: the next text typed lands there.
void TestGuiInvoertoetsen::emptyReleaseSiteCellGoesOn()
{
    globals().taakgesloten = -1;
    Losplaats w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *v = w.findChild<GridView *>(QStringLiteral("flexlos"));
    w.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QTRY_VERIFY(editor(v));
    Grid &flexlos = losplaats::tabel();
    const int r = flexlos.row();
    QCOMPARE(flexlos.col(), int(losplaats::Naam));
    QTest::keyClick(editor(v), Qt::Key_Escape);
    QTRY_VERIFY(v->hasFocus());
    QTest::keyClick(v, Qt::Key_Return);
    QCOMPARE(flexlos.row(), r);
    QVERIFY(flexlos.col() > losplaats::Naam);
    const int kolom = flexlos.col();
    invoeren(v, QStringLiteral("4321"));
    QCOMPARE(flexlos.textMatrix(r, kolom), QStringLiteral("4321"));
    QVERIFY(flexlos.textMatrix(r, losplaats::Naam).isEmpty());
}

// The race programme's date typed into its mask and Enter: the cursor goes
// on to the race code, where the next text lands, not in the date again.
void TestGuiInvoertoetsen::programmeDateCellGoesOn()
{
    Grid prog;
    programma::editoropmaken(prog);
    QVERIFY(programma::editorbewaren(prog));
    TipesProgramma w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *v = w.findChild<GridView *>(QStringLiteral("flexprog"));
    Grid *g = v->grid();
    v->setFocus();
    QTRY_VERIFY(v->hasFocus());
    g->setCurrent(1, programma::Datum);
    qortest::typen(QStringLiteral("05072025"));
    QTRY_VERIFY(editor(v));
    QTest::keyClick(editor(v), Qt::Key_Return);
    QTRY_COMPARE(g->textMatrix(1, programma::Datum), QStringLiteral("05/07/2025"));
    QCOMPARE(g->row(), 1);
    QVERIFY(g->col() > programma::Datum);
    const int kolom = g->col();
    invoeren(v, QStringLiteral("A25"));
    QCOMPARE(g->textMatrix(1, kolom), QStringLiteral("A25"));
    QCOMPARE(g->textMatrix(1, programma::Datum), QStringLiteral("05/07/2025"));
}

QTEST_MAIN(TestGuiInvoertoetsen)
#include "tst_gui_invoertoetsen.moc"
