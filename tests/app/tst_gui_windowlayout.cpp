// Every window the menus open, at its design size, on a 1366 x 768 laptop
// screen and on a 1920 x 1080 screen: no grid heading is cut off, no grid or
// button reaches past the window's edge, and no two visible controls side by
// side overlap. The windows come from the menu tree, so windows added later
// are checked without touching this test.

#include "coresupport.h"

#include "app/wiring.h"
#include "core/globals.h"
#include "core/menutree.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/windows/frmmain.h"
#include "core/windows/menucommands.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

using namespace qor;

namespace {

// Menu entries whose window needs a chosen race: without one the command
// stops with its "no race chosen" message before any window opens.
const QSet<QString> kNeedsARace = {};

// Widgets whose children are controls the window places side by side.
bool isContainer(const QWidget *w)
{
    const QMetaObject *meta = w->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject
           || qobject_cast<const QGroupBox *>(w) || qobject_cast<const QDialog *>(w)
           || (w->parentWidget() && qobject_cast<const QStackedWidget *>(w->parentWidget()));
}

bool isLine(const QWidget *w)
{
    const auto *f = qobject_cast<const QFrame *>(w);
    return f && (f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine);
}

QString naam(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The faults of the window as it stands now.
QStringList fouten(QWidget *top)
{
    QStringList f;
    QWidget *client = top;
    if (auto *mw = qobject_cast<QMainWindow *>(top); mw && mw->centralWidget())
        client = mw->centralWidget();
    const QRect binnen(QPoint(0, 0), client->size());
    auto plek = [client](const QWidget *w) { return QRect(w->mapTo(client, QPoint(0, 0)), w->size()); };

    for (GridView *grid : top->findChildren<GridView *>()) {
        if (!grid->isVisibleTo(top))
            continue;
        if (!binnen.contains(plek(grid)))
            f << QStringLiteral("grid %1 reaches past the window's edge").arg(naam(grid));
        const QHeaderView *kop = grid->horizontalHeader();
        if (!kop->isVisible())
            continue;
        const QFontMetrics fm(kop->font());
        const int marge = 2 * (kop->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kop));
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
                continue;
            const QString tekst = grid->model()->headerData(c, Qt::Horizontal).toString();
            int nodig = 0;
            for (const QString &regel : tekst.trimmed().split(QLatin1Char('\n')))
                nodig = std::max(nodig, fm.horizontalAdvance(regel.trimmed()));
            if (nodig > 0 && nodig + marge > grid->columnWidth(c))
                f << QStringLiteral("grid %1 column %2 \"%3\" cut off (%4 px for %5)")
                         .arg(naam(grid))
                         .arg(c)
                         .arg(tekst.trimmed())
                         .arg(grid->columnWidth(c))
                         .arg(nodig + marge);
        }
    }
    for (QAbstractButton *b : top->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(top) || b->window() != top || b->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (qobject_cast<QAbstractItemView *>(b->parentWidget()) || qobject_cast<QHeaderView *>(b->parentWidget()))
            continue;
        if (!binnen.contains(plek(b)))
            f << QStringLiteral("button %1 reaches past the window's edge").arg(naam(b));
    }
    QList<QWidget *> ouders{client};
    for (QWidget *w : client->findChildren<QWidget *>())
        if (w->window() == top && isContainer(w))
            ouders << w;
    for (QWidget *ouder : std::as_const(ouders)) {
        if (!ouder->isVisibleTo(top))
            continue;
        QList<QWidget *> kinderen;
        for (QObject *o : ouder->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && !w->isWindow() && w->isVisibleTo(top) && !isLine(w)
                && !w->objectName().startsWith(QLatin1String("qt_")) && w->width() > 0 && w->height() > 0)
                kinderen << w;
        }
        for (int i = 0; i < kinderen.size(); ++i)
            for (int j = i + 1; j < kinderen.size(); ++j)
                if (kinderen[i]->geometry().intersects(kinderen[j]->geometry()))
                    f << QStringLiteral("%1 and %2 overlap").arg(naam(kinderen[i]), naam(kinderen[j]));
    }
    return f;
}

// Checks the window at its design size and at the two screen sizes.
QStringList controleer(QWidget *top)
{
    QStringList f;
    top->setWindowState(Qt::WindowNoState);
    const QSize ontwerp = top->size();
    for (const QSize &maat : {ontwerp, QSize(1366, 768), QSize(1920, 1080)}) {
        top->resize(maat);
        // Layouts settle on posted events: let every pending one run before measuring.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (top->layout())
            top->layout()->activate();
        QApplication::processEvents();
        for (const QString &fout : fouten(top))
            f << QStringLiteral("%1 at %2x%3: %4").arg(naam(top)).arg(maat.width()).arg(maat.height()).arg(fout);
    }
    return f;
}

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT
    std::shared_ptr<ScriptedDialogs> m_dialogs;

private slots:
    void init()
    {
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        resetShared();
        wismenucommandos();
        verbindmenus();
        desktop::seam().open = [](const QUrl &) { return true; };
        desktop::seam().start = [](const QString &, const QStringList &) { return true; };
    }
    void cleanup()
    {
        setDialogService(nullptr);
        desktop::resetSeam();
        wismenucommandos();
    }

    void mainWindow()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        frmMain w;
        QVERIFY(w.laden());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList f = controleer(&w);
        QVERIFY2(f.isEmpty(), qPrintable(f.join(QLatin1Char('\n'))));
        // The programme keeps its font size when the window grows.
        auto *prog = w.findChild<GridView *>(QStringLiteral("flexprog"));
        QVERIFY(prog);
        const qreal punten = prog->font().pointSizeF();
        w.resize(1920, 1080);
        QApplication::processEvents();
        QCOMPARE(prog->font().pointSizeF(), punten);
        w.close();
    }

    void everyWindowOfTheMenus_data()
    {
        QTest::addColumn<QString>("entry");
        for (const MenuEntry &e : menuitems()) {
            if (e.submenu || e.caption == QLatin1String("-") || e.name == QLatin1String("mnusluiten"))
                continue;
            QTest::newRow(qPrintable(e.name)) << e.name;
        }
    }
    void everyWindowOfTheMenus()
    {
        QFETCH(QString, entry);
        if (!heeftmenucommando(entry))
            QSKIP("no command: the entry is disabled");
        if (kNeedsARace.contains(entry))
            QSKIP("the window opens only for a chosen race");
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        frmMain w;
        QVERIFY(w.laden());
        w.show();
        RestartSeam saved = restartSeam();
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [] {};

        // The entry's own questions are answered the cautious way; only its windows are checked.
        m_dialogs->onUnexpected = [](const QString &) {};
        // Every modal window the entry opens is checked, then closed.
        QStringList f, gezien;
        QSet<QWidget *> gedaan;
        QTimer poller;
        poller.setInterval(20);
        connect(&poller, &QTimer::timeout, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m)
                return;
            if (!gedaan.contains(m)) {
                gedaan.insert(m);
                gezien << naam(m);
                f << controleer(m);
                m->close();
            } else if (auto *d = qobject_cast<QDialog *>(m)) {
                // A window that refuses to close (it wants its own buttons) is ended plainly.
                d->QDialog::done(QDialog::Rejected);
            } else {
                m->close();
            }
        });
        poller.start();
        w.menuAction(entry)->trigger();
        poller.stop();
        restartSeam() = saved;
        if (gezien.isEmpty())
            qInfo("%s opened no window", qPrintable(entry));
        QVERIFY2(f.isEmpty(), qPrintable(f.join(QLatin1Char('\n'))));
        w.close();
    }
};

QTEST_MAIN(TestWindowLayout)
#include "tst_gui_windowlayout.moc"
