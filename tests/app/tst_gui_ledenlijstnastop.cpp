// The member list beside the member store after the program was stopped in
// the middle of the member window: a name changed and stored with Enter,
// another cell being typed, a member added by another part; then the
// process is killed. The next start makes the list anew from the store, so
// that every window that reads it shows what the store holds; a list that
// is current is left as it is.

#include "app/wiring.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/stores.h"
#include "core/windows/frmmain.h"
#include "core/windows/menucommands.h"
#include "members/afgeleidelijsten.h"
#include "members/ledentabel.h"
#include "members/windows/leden.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include "members/support_members.h"
#include "testsupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace qor;
using namespace qor::members;

namespace {

// The child: the member window open on the program folder `map`; a name
// changed and stored with Enter, a member added by another part, a cell
// being typed without Enter; then killed.
int kind(const QString &map)
{
    globals().programmapad = map;
    openbasisbestanden();
    Leden leden;
    leden.laden();
    leden.show();
    if (!QTest::qWaitForWindowExposed(&leden))
        return 2;
    GridView *view = leden.view();
    const int rij = leden.tabel().findRow(QStringLiteral("24660012"), NPOlidnr);
    if (rij < 1)
        return 3;
    view->setFocus();
    view->setCurrentIndex(view->indexOf(rij, Naam));
    QTest::keyClick(view, Qt::Key_F2);
    auto editor = [view] {
        auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return e && view->isAncestorOf(e) ? e : nullptr;
    };
    if (!QTest::qWaitFor([&] { return editor() != nullptr; }))
        return 4;
    editor()->selectAll();
    QTest::keyClicks(editor(), QStringLiteral("de boer"));
    QTest::keyClick(editor(), Qt::Key_Return);
    if (!QTest::qWaitFor([&] { return editor() == nullptr; }))
        return 5;
    // Another part adds a member to the store (a race file, an import).
    qortest::addLid({{NPOlidnr, "24660050"}, {Naam, "NIEUW"}});
    // Typing in another cell, no Enter yet.
    view->setCurrentIndex(view->indexOf(rij, Woonplaats));
    QTest::keyClick(view, Qt::Key_F2);
    if (!QTest::qWaitFor([&] { return editor() != nullptr; }))
        return 6;
    QTest::keyClicks(editor(), QStringLiteral("emm"));
    ::raise(SIGKILL);
    return 7;
}

// The child of a stop that changed nothing: the stores opened, then killed.
int kindZonderWijziging(const QString &map)
{
    globals().programmapad = map;
    openbasisbestanden();
    ::raise(SIGKILL);
    return 7;
}

// The program started on `map` and closed again; false when it did not load.
bool starten(const QString &map)
{
    wismenucommandos();
    verbindmenus();
    globals().programmapad = map;
    frmMain w;
    const bool geladen = w.laden();
    w.close();
    return geladen;
}

QStringList lijstnamen(const QString &pad)
{
    Grid lijst;
    if (!lijst.loadGrid(pad, GridSave::WithLayout))
        return {QStringLiteral("<niet gelezen>")};
    QStringList namen;
    for (int r = 1; r < lijst.rows(); ++r)
        namen << lijst.textMatrix(r, NPOlidnr).trimmed() + QLatin1Char(' ') + lijst.textMatrix(r, Naam).trimmed();
    return namen;
}

} // namespace

class TestLedenlijstNaStop : public QObject {
    Q_OBJECT
private slots:
    void theMemberListCatchesUpWithItsStoreAtStart()
    {
        qortest::ProgramFolder pf;
        qortest::openStores(pf);
        globals().inkorflokaal = QStringLiteral("2466");
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "PIETERS"}, {Woonplaats, "ASSEN"}});
        const QString lijst = pf.file(QStringLiteral("leden.grd"));
        QVERIFY(ledenlijstMaken(shared().lid, lijst));
        QVERIFY(sluitbasisbestanden());
        resetShared();
        QCOMPARE(lijstnamen(lijst), QStringList{"24660012 PIETERS"});

        QProcess kindproces;
        kindproces.setProcessChannelMode(QProcess::ForwardedChannels);
        kindproces.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--kind"), pf.path(), QStringLiteral("-platform"), QStringLiteral("offscreen")});
        QVERIFY(kindproces.waitForFinished(60000));
        QCOMPARE(kindproces.exitStatus(), QProcess::CrashExit);
        // The kill left the list behind its store.
        QCOMPARE(lijstnamen(lijst), QStringList{"24660012 PIETERS"});

        auto dialogen = std::make_shared<ScriptedDialogs>();
        setDialogService(dialogen);
        wismenucommandos();
        verbindmenus();
        globals().programmapad = pf.path();
        {
            frmMain w;
            QVERIFY(w.laden());
            w.close();
        }
        QCOMPARE(lijstnamen(lijst), (QStringList{"24660012 DE BOER", "24660050 NIEUW"}));
        QVERIFY2(dialogen->shown.isEmpty(), qPrintable(dialogen->messages().join('\n')));

        // A list that is current is not made again.
        const QDateTime gemaakt = QFileInfo(lijst).lastModified();
        QThread::msleep(20);
        {
            frmMain w;
            QVERIFY(w.laden());
            w.close();
        }
        QCOMPARE(QFileInfo(lijst).lastModified(), gemaakt);
        setDialogService(nullptr);
        wismenucommandos();
        QVERIFY(sluitbasisbestanden());
    }

    // A stop that changed nothing (the stores only opened): the next start
    // writes neither list, not even with the same content.
    void anUnchangedStopRewritesNoList()
    {
        qortest::ProgramFolder pf;
        qortest::openStores(pf);
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "PIETERS"}});
        QVERIFY(sluitbasisbestanden());
        resetShared();
        QString fout;
        QVERIFY2(lijstenBijwerken(pf.path(), &fout), qPrintable(fout));
        const QStringList lijsten{pf.file(QStringLiteral("leden.grd")), pf.file(QStringLiteral("verenigingen.grd"))};
        QStringList voor;
        for (const QString &l : lijsten) {
            QVERIFY2(QFileInfo::exists(l), qPrintable(l));
            voor << qortest::bestandsstempel(l);
        }
        QThread::msleep(20);

        QProcess kindproces;
        kindproces.setProcessChannelMode(QProcess::ForwardedChannels);
        kindproces.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--kind-leeg"), pf.path(),
                                                                   QStringLiteral("-platform"), QStringLiteral("offscreen")});
        QVERIFY(kindproces.waitForFinished(60000));
        QCOMPARE(kindproces.exitStatus(), QProcess::CrashExit);

        auto dialogen = std::make_shared<ScriptedDialogs>();
        setDialogService(dialogen);
        for (int keer = 0; keer < 2; ++keer) {
            QVERIFY(starten(pf.path()));
            QStringList na;
            for (const QString &l : lijsten)
                na << qortest::bestandsstempel(l);
            QCOMPARE(na, voor);
        }
        QVERIFY2(dialogen->shown.isEmpty(), qPrintable(dialogen->messages().join('\n')));
        QCOMPARE(lijstnamen(lijsten.first()), QStringList{"24660012 PIETERS"});
        setDialogService(nullptr);
        wismenucommandos();
        QVERIFY(sluitbasisbestanden());
    }
};

int main(int argc, char *argv[])
{
    if (argc >= 3 && QByteArray(argv[1]) == "--kind") {
        QApplication app(argc, argv);
        return kind(QString::fromLocal8Bit(argv[2]));
    }
    if (argc >= 3 && QByteArray(argv[1]) == "--kind-leeg") {
        QApplication app(argc, argv);
        return kindZonderWijziging(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TestLedenlijstNaStop t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_gui_ledenlijstnastop.moc"
