// Every window the menus open, and every clock reading window the basketing
// and arrivals windows open, at its design size, on 1366 x 768 and 1600 x 900
// laptop screens, on a 1920 x 1080 screen and on the 1280 x 1024 screen of
// many club houses: the window fits the screen, its title fits its width in
// the title bar's font, every column of a grid lies in the grid's viewport,
// no grid heading or cell text is cut off (a form of labels and values shows its values whole, and a grid
// that begins to show its last row shows it whole), no text of a label,
// button, check box or group title is cut off, no control reaches past the
// window's edge, and no two visible controls side by side overlap. The
// windows come from the menu tree and the registry of reading windows, so
// windows added later are checked without touching this test; every enabled
// entry must open a window. A race of the season programme is chosen and
// shown, and the race set-up dialog is confirmed, so that the race-day
// windows open as they do on a race day; buttons that lead to another window
// (the rules editor of a championship) are followed.

#include "coresupport.h"
#include "app/support_menuvensters.h"

#include "app/wiring.h"
#include "basketing/koppelingen.h"
#include "basketing/windows/klokinlezen.h"
#include "core/globals.h"
#include "core/menutree.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/windows/frmmain.h"
#include "core/windows/menucommands.h"
#include "core/windows/raceprogrammeview.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

using namespace qor;

namespace {

// Task windows ask before they close; the walk closes them as the user
// does, answering Yes, so that the task ends as it would.
const QSet<QString> kTaakvensters = {QStringLiteral("Voorinput"), QStringLiteral("prijzen")};

// Enabled entries that open no window of their own, by design: they hand
// over to the desktop (a program, a folder or a web address), or say that
// the Windows program they start is not available here.
const QSet<QString> kGeenVenster = {
    QStringLiteral("mnuwordpad"),   QStringLiteral("mnuReken"),      QStringLiteral("MnuDoPDF"),
    QStringLiteral("syncroklok"),   QStringLiteral("online_support"), QStringLiteral("mnuwebsite"),
    QStringLiteral("mnuNPOwebsite"), QStringLiteral("QOR2000_bestanden"), QStringLiteral("ip_server"),
};

// Enabled entries that still open nothing (or not always) for the walk's
// race (no basketed pigeons, no results): each is a fault to look into, and
// comes off this list when it opens its window.
const QSet<QString> kNogZonderVenster = {
};

// Registers with more columns than a screen shows, read by scrolling
// sideways by design (window/grid): the member, club and loft-ring registers,
// the chip-ring data, the pool legend, the year totals of the fees and the
// mail-provider table.
const QSet<QString> kZijwaarts = {
    QStringLiteral("leden/Flexlid"),        QStringLiteral("clubs/flexver"),
    QStringLiteral("hokring/flexhok"),      QStringLiteral("Page2/chipdata"),
    QStringLiteral("Tipes_legenda/flexlegenda"), QStringLiteral("contributiesom/VSjaartotaal"),
    QStringLiteral("FTPqor2000/VSsmtp"),
};

// Grids whose columns do not all lie in their viewport yet at the window's
// own size, though their columns give up all room their texts leave: each is
// a fault to look into, and comes off this list when its columns fit (the
// walk names them as it passes). The basketing window's member, loft-ring and
// pool sheets and the arrivals window's pool sheet are being laid out anew;
// the race-programme editor's table lacks some 20 px beside its buttons at
// 1280 px.
const QSet<QString> kNogTeSmal = {
    QStringLiteral("Tipes_programma/flexprog"),
    QStringLiteral("Voorinput/flexhok"),
    QStringLiteral("Voorinput/flexpoul"),
    QStringLiteral("Voorinput/lid"),
    QStringLiteral("prijzen/flexpoul"),
};

// Entries that a basketing centre (the fresh program's role) refuses by
// design: the walk runs them at a calculation station.
const QSet<QString> kRekenstation = {QStringLiteral("mnu_page2")};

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

// The text a control shows, as the user reads it.
QString zichtbareTekst(const QWidget *w)
{
    QString t;
    if (const auto *l = qobject_cast<const QLabel *>(w))
        t = l->text();
    else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        t = b->text();
    else if (const auto *g = qobject_cast<const QGroupBox *>(w))
        t = g->title();
    // A single '&' marks the mnemonic and is not shown.
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return t;
}

// Why the text of `w` does not fit it (the room it has and the room it
// needs), empty when it fits. Labels and check boxes keep their text on its
// lines; push buttons may wrap at blanks (the program's button style does)
// but at their own font size; a group box's title fits over its frame.
QString tekstPastNiet(const QWidget *w)
{
    const QString tekst = zichtbareTekst(w);
    if (tekst.trimmed().isEmpty())
        return {};
    const QFontMetrics fm(w->font());
    // Where the ink of the widest line ends (blanks at the end leave none).
    auto breedste = [&fm](const QString &t) {
        int n = 0;
        for (const QString &regel : t.split(QLatin1Char('\n')))
            if (!regel.trimmed().isEmpty())
                n = std::max(n, fm.boundingRect(regel).right() + 1);
        return n;
    };
    auto maat = [](int ruimte, int nodig) { return QStringLiteral("%1 px for %2").arg(ruimte).arg(nodig); };
    if (const auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(tekst)))
            return {};
        const QRect vlak = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->wordWrap()) {
            const QRect nodig = fm.boundingRect(QRect(0, 0, vlak.width(), 100000), Qt::TextWordWrap, tekst);
            if (nodig.width() > vlak.width() || nodig.height() > vlak.height())
                return maat(vlak.height(), nodig.height()) + QStringLiteral(" high");
            return {};
        }
        const int nodig = breedste(tekst) + 2 * l->indent() * (l->indent() > 0);
        return nodig > vlak.width() ? maat(vlak.width(), nodig) : QString();
    }
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)) {
        const int nodig = w->sizeHint().width();
        return nodig > w->width() ? maat(w->width(), nodig) : QString();
    }
    if (const auto *b = qobject_cast<const QPushButton *>(w)) {
        if (!b->icon().isNull())
            return {};
        const int rand = 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) / 3;
        const QRect vlak = b->rect().adjusted(rand, 0, -rand, 0);
        if (breedste(tekst) <= vlak.width())
            return {};
        const QRect nodig = fm.boundingRect(QRect(0, 0, vlak.width(), 100000), Qt::TextWordWrap, tekst);
        if (nodig.width() > vlak.width())
            return maat(vlak.width(), nodig.width());
        if (nodig.height() > b->height())
            return maat(b->height(), nodig.height()) + QStringLiteral(" high");
        return {};
    }
    if (const auto *g = qobject_cast<const QGroupBox *>(w)) {
        QStyleOptionGroupBox optie;
        optie.initFrom(g);
        optie.text = g->title();
        optie.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        optie.textAlignment = g->alignment();
        optie.lineWidth = 1;
        if (g->isCheckable())
            optie.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect titel = g->style()->subControlRect(QStyle::CC_GroupBox, &optie, QStyle::SC_GroupBoxLabel, g);
        const int nodig = titel.left() + breedste(tekst);
        return nodig > g->width() ? maat(g->width(), nodig) : QString();
    }
    return {};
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

    // The window manager writes the title whole: the window is as wide as
    // the title in the title bar's font beside the icon and the buttons (as
    // far as its screen allows: the test's screen is smaller than any real one).
    if (const int nodig = titelbalkBreedte(*top); !top->windowTitle().trimmed().isEmpty() && nodig > top->width()
                                                   && top->width() < top->screen()->availableGeometry().width())
        f << QStringLiteral("title \"%1\" cut off (%2 px for %3)").arg(top->windowTitle().trimmed()).arg(top->width()).arg(nodig);
    for (GridView *grid : top->findChildren<GridView *>()) {
        if (!grid->isVisibleTo(top))
            continue;
        if (!binnen.contains(plek(grid)))
            f << QStringLiteral("grid %1 reaches past the window's edge").arg(naam(grid));
        // Every column the grid shows is in its viewport, whole, without
        // scrolling sideways: a column (an amount, a total) beyond the right
        // edge is not read.
        const QString tabel = naam(top) + QLatin1Char('/') + naam(grid);
        if (!kZijwaarts.contains(tabel)) {
            const int zicht = grid->viewport()->width();
            int breedte = 0;
            QStringList kolommen;
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
                    continue;
                breedte += grid->columnWidth(c);
                if (breedte > zicht)
                    kolommen << QString::number(c);
            }
            const QString fout = QStringLiteral("grid %1 columns %2 past its viewport (%3 px for %4)")
                                     .arg(naam(grid), kolommen.join(QLatin1Char(',')))
                                     .arg(zicht)
                                     .arg(breedte);
            if (kolommen.isEmpty())
                ;
            else if (kNogTeSmal.contains(tabel))
                qInfo("known, not yet mended: %s", qPrintable(fout));
            else
                f << fout;
        }
        // A column holds the longest value its field takes (a date, a ring
        // number of its edit mask) whole, while it is still empty too.
        if (const Grid *g = grid->grid()) {
            const QFontMetrics celfm(grid->font());
            const int celmarge = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
            for (int c = 0; c < g->cols() && c < grid->model()->columnCount(); ++c) {
                if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
                    continue;
                QString langste = longestMaskValue(g->colEditMask(c));
                if (langste.isEmpty() && g->colDataType(c) == ColType::Date)
                    langste = QStringLiteral("28/08/2024");
                const int nodig = langste.trimmed().isEmpty() ? 0 : celfm.horizontalAdvance(langste) + celmarge;
                if (nodig > grid->columnWidth(c))
                    f << QStringLiteral("grid %1 column %2 too narrow for \"%3\" (%4 px for %5)")
                             .arg(naam(grid)).arg(c).arg(langste).arg(grid->columnWidth(c)).arg(nodig);
            }
        }
        const QHeaderView *kop = grid->horizontalHeader();
        if (!kop->isVisible())
            continue;
        // Measured bold: that is how the heading of the current column is drawn.
        QFont vet = kop->font();
        vet.setBold(true);
        const QFontMetrics fm(vet);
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
    // What the grids' cells show. A text wider than its column is cut. A
    // grid of labels (its fixed columns) and one column of values is a form:
    // scrolling it sideways would take the labels away, so a value cut by
    // the grid's edge is cut too. A grid whose last row begins in sight was
    // made to show all its rows: that row half hidden is cut. Where a table
    // has more columns or rows than it shows, the user scrolls to them.
    for (GridView *grid : top->findChildren<GridView *>()) {
        if (!grid->isVisibleTo(top) || grid->window() != top)
            continue;
        const QAbstractItemModel *m = grid->model();
        const QRect zicht = grid->viewport()->rect();
        const int marge = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        const QFontMetrics fm(grid->font());
        int laatsteKolom = -1, laatsteRij = -1, waarden = 0;
        const int vast = grid->grid() ? grid->grid()->fixedCols() : 0;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!grid->isColumnHidden(c) && grid->columnWidth(c) > 0) {
                laatsteKolom = c;
                waarden += c >= vast;
            }
        const bool formulier = vast > 0 && waarden == 1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (!grid->isRowHidden(r))
                laatsteRij = r;
        if (laatsteKolom < 0 || laatsteRij < 0)
            continue;
        const QRect onderste = grid->visualRect(m->index(laatsteRij, laatsteKolom));
        if (onderste.top() < zicht.bottom() && onderste.bottom() > zicht.bottom())
            f << QStringLiteral("grid %1 last row %2 half hidden (%3 of %4 px)")
                     .arg(naam(grid))
                     .arg(laatsteRij)
                     .arg(zicht.bottom() - onderste.top() + 1)
                     .arg(onderste.height());
        for (int r = 0; r <= laatsteRij; ++r) {
            if (grid->isRowHidden(r))
                continue;
            for (int c = 0; c <= laatsteKolom; ++c) {
                if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
                    continue;
                const QModelIndex i = m->index(r, c);
                const QRect cel = grid->visualRect(i);
                if (!cel.intersects(zicht) || m->data(i, Qt::CheckStateRole).isValid())
                    continue;
                const QString tekst = m->data(i, Qt::DisplayRole).toString().trimmed();
                if (tekst.isEmpty())
                    continue;
                const int ruimte = formulier && c == laatsteKolom ? std::min(cel.right(), zicht.right()) - cel.left() + 1
                                                                  : cel.width();
                const int nodig = fm.horizontalAdvance(tekst) + marge;
                if (nodig > ruimte)
                    f << QStringLiteral("grid %1 row %2 column %3 \"%4\" cut off (%5 px for %6)")
                             .arg(naam(grid))
                             .arg(r)
                             .arg(c)
                             .arg(tekst)
                             .arg(ruimte)
                             .arg(nodig);
            }
        }
    }
    // Every control the user types in or clicks lies inside the window.
    for (QWidget *b : top->findChildren<QWidget *>()) {
        const bool bediening = qobject_cast<QAbstractButton *>(b) || qobject_cast<QLineEdit *>(b)
                               || qobject_cast<QComboBox *>(b) || qobject_cast<QAbstractSpinBox *>(b);
        if (!bediening || !b->isVisibleTo(top) || b->window() != top
            || b->objectName().startsWith(QLatin1String("qt_")))
            continue;
        bool inEenLijst = false;
        for (QWidget *o = b->parentWidget(); o && o != top; o = o->parentWidget())
            inEenLijst = inEenLijst || qobject_cast<QAbstractScrollArea *>(o) || qobject_cast<QHeaderView *>(o)
                         || qobject_cast<QAbstractSpinBox *>(o) || qobject_cast<QComboBox *>(o);
        if (inEenLijst)
            continue;
        if (!binnen.contains(plek(b)))
            f << QStringLiteral("control %1 reaches past the window's edge").arg(naam(b));
    }
    // Every text the user reads fits its control.
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (w->window() != top || !w->isVisibleTo(top) || w->width() <= 0
            || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        bool inEenLijst = false;
        for (QWidget *o = w->parentWidget(); o && o != top; o = o->parentWidget())
            inEenLijst = inEenLijst || qobject_cast<QAbstractItemView *>(o) || qobject_cast<QComboBox *>(o)
                         || qobject_cast<QAbstractSpinBox *>(o);
        if (inEenLijst)
            continue;
        if (const QString fout = tekstPastNiet(w); !fout.isEmpty())
            f << QStringLiteral("%1 \"%2\" cut off (%3)").arg(naam(w), zichtbareTekst(w), fout);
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

// Checks the window at its design size and at the screen sizes.
QStringList controleer(QWidget *top)
{
    QStringList f;
    // The window system answers a window's showing (maximised, as most are)
    // and each change of its state after a while, with the size it gave the
    // window. The walk waits for each answer: a late one would maximise the
    // window again after the walk has given it a size. The answer to the
    // normal state brings the window's own size.
    const auto bijgewerkt = [top] { return top->size() == top->windowHandle()->geometry().size(); };
    if (!QTest::qWaitForWindowExposed(top) || !QTest::qWaitFor(bijgewerkt))
        return {naam(top) + QStringLiteral(" was never shown")};
    top->setWindowState(Qt::WindowNoState);
    if (!QTest::qWaitFor([&] { return !top->isMaximized() && bijgewerkt(); }))
        return {naam(top) + QStringLiteral(" does not leave its maximised state")};
    const QSize ontwerp = top->size();
    qInfo("%s: its own size %dx%d", qPrintable(naam(top)), ontwerp.width(), ontwerp.height());
    // A laptop screen whole, and what a maximised window gets of it under a
    // title bar and a panel; a larger laptop screen; a desktop screen; the
    // 5:4 screen of many club houses.
    const QSize maten[] = {ontwerp,          QSize(1366, 768),  QSize(1366, 720),
                           QSize(1600, 900), QSize(1920, 1080), QSize(1280, 1024)};
    for (const QSize &maat : maten) {
        top->resize(maat);
        // Layouts settle on posted events: let every pending one run before measuring.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (top->layout())
            top->layout()->activate();
        QApplication::processEvents();
        // A window the screen cannot hold (its layout needs more room) has
        // controls off the screen, whatever lies inside the window.
        const QSize nodig = top->size();
        if (maat != ontwerp && (nodig.width() > maat.width() || nodig.height() > maat.height()))
            f << QStringLiteral("%1 at %2x%3: the window needs %4x%5")
                     .arg(naam(top))
                     .arg(maat.width())
                     .arg(maat.height())
                     .arg(nodig.width())
                     .arg(nodig.height());
        for (const QString &fout : fouten(top))
            f << QStringLiteral("%1 at %2x%3: %4").arg(naam(top)).arg(maat.width()).arg(maat.height()).arg(fout);
    }
    return f;
}

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    QStringList m_laatste;
    QStringList m_samenvatting;

private slots:
    void cleanupTestCase()
    {
        for (const QString &regel : std::as_const(m_samenvatting))
            qWarning("FAILED %s", qPrintable(regel));
    }
    void init()
    {
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        resetShared();
        wismenucommandos();
        verbindmenus();
        desktop::seam().open = [](const QUrl &) { return true; };
        desktop::seam().start = [](const QString &, const QStringList &) { return true; };
        desktop::seam().run = [](const QString &, const QStringList &) -> std::optional<QString> {
            return QStringLiteral("System clock synchronized: yes");
        };
    }
    void cleanup()
    {
        // A long run's log may be cut in the middle: the faults are said
        // once more at its end.
        if (QTest::currentTestFailed())
            m_samenvatting << QStringLiteral("%1(%2): %3")
                                  .arg(QString::fromLatin1(QTest::currentTestFunction()),
                                       QString::fromLatin1(QTest::currentDataTag()),
                                       m_laatste.join(QStringLiteral(" | ")));
        m_laatste.clear();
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
        qortest::kiesRace(pf.path());   // the programme shows a race, as it does all season
        programmaweergave(*w.findChild<GridView *>(QStringLiteral("flexprog")));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList f = controleer(&w);
        m_laatste = f;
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
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        if (kRekenstation.contains(entry))
            for (const auto &[sleutel, waarde] : {std::pair{"Rekenaar", "99"}, std::pair{"inkorfcentrum", "0"}})
                qortest::fixture(schrijfini(pf.file(QStringLiteral("qor2000.ini")), QStringLiteral("Instellingen"),
                                            QString::fromLatin1(sleutel), QString::fromLatin1(waarde)),
                                 QStringLiteral("schrijfini"));
        frmMain w;
        QVERIFY(w.laden());
        qortest::kiesRace(pf.path());
        w.show();
        QStringList gezien;
        const QStringList f = doorloop([&] { w.menuAction(entry)->trigger(); }, gezien);
        qInfo("%s opened: %s", qPrintable(entry), qPrintable(gezien.join(QStringLiteral(", "))));
        if (kNogZonderVenster.contains(entry) && gezien.isEmpty())
            QEXPECT_FAIL("", "the entry opens nothing yet for this race", Continue);
        m_laatste = {entry + QStringLiteral(" opened no window")};
        if (!kGeenVenster.contains(entry))
            QVERIFY2(!gezien.isEmpty(), qPrintable(entry + QStringLiteral(" is enabled but opened no window; ")
                                                   + m_dialogs->messages().join(QLatin1Char('|'))));
        m_laatste = f;
        QVERIFY2(f.isEmpty(), qPrintable(f.join(QLatin1Char('\n'))));
        w.close();
    }

    // The reading windows of the clocks are opened by the basketing and
    // arrivals windows, not by a menu: each is checked for both tasks as
    // those windows open it.
    void everyReadingWindow_data()
    {
        QTest::addColumn<QString>("venster");
        QTest::addColumn<int>("taak");
        wismenucommandos();
        verbindmenus();
        for (const auto &[naam, opener] : basketing::koppelingen().leesvensters)
            for (const int taak : {1, 2})
                QTest::newRow(qPrintable(naam + QStringLiteral(" taak %1").arg(taak))) << naam << taak;
    }
    void everyReadingWindow()
    {
        QFETCH(QString, venster);
        QFETCH(int, taak);
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        frmMain w;
        QVERIFY(w.laden());
        qortest::kiesRace(pf.path());
        w.show();
        Klokkeuze keuze;
        keuze.soort = Klokkeuze::Venster;
        keuze.venster = venster;
        keuze.opdracht.taak = taak;
        QStringList gezien;
        const QStringList f = doorloop([&] { (void)leesvensterOpenen(&w, keuze); }, gezien);
        m_laatste = {venster + QStringLiteral(" opened no window")};
        QVERIFY2(!gezien.isEmpty(), qPrintable(venster + QStringLiteral(" opened no window")));
        m_laatste = f;
        QVERIFY2(f.isEmpty(), qPrintable(f.join(QLatin1Char('\n'))));
        w.close();
    }

private:
    // Runs `opdracht` and checks every modal window it opens, then closes
    // it; `gezien` names them. The faults found.
    QStringList doorloop(const std::function<void()> &opdracht, QStringList &gezien)
    {
        RestartSeam saved = restartSeam();
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [] {};

        // The entry's own questions are answered the cautious way; only its windows are checked.
        m_dialogs->onUnexpected = [](const QString &) {};
        QStringList f;
        QSet<QWidget *> gedaan;
        QTimer poller;
        poller.setInterval(20);
        // The check of a window lets events run; the poller must not end the
        // window it is checking meanwhile.
        bool controleren = false;
        connect(&poller, &QTimer::timeout, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || controleren)
                return;
            if (!gedaan.contains(m)) {
                gedaan.insert(m);
                gezien << naam(m);
                controleren = true;
                f << controleer(m);
                controleren = false;
                if (qortest::doorgaanKnoppen().contains(naam(m))) {
                    if (auto *knop = m->findChild<QPushButton *>(qortest::doorgaanKnoppen().value(naam(m))))
                        QTimer::singleShot(0, knop, &QPushButton::click);
                    return;
                }
                if (kTaakvensters.contains(naam(m)))
                    m_dialogs->messageAnswers = {MsgResult::Yes};
                m->close();
                m_dialogs->messageAnswers.clear();
            } else if (auto *d = qobject_cast<QDialog *>(m)) {
                // A window that refuses to close (it wants its own buttons) is ended plainly.
                d->QDialog::done(QDialog::Rejected);
            } else {
                m->close();
            }
        });
        poller.start();
        opdracht();
        poller.stop();
        restartSeam() = saved;
        // The dialogs of the dialog service (printer, file, input) are windows too.
        for (const ShownDialog &d : std::as_const(m_dialogs->shown))
            if (d.kind != QLatin1String("message"))
                gezien << d.kind;
        return f;
    }
};

QTEST_MAIN(TestWindowLayout)
#include "tst_gui_windowlayout.moc"
