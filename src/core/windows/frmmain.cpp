#include "core/windows/frmmain.h"
#include "core/windows/printerinstellen.h"

#include "core/globals.h"
#include "core/koppelingen.h"
#include "core/windows/opslagmelding.h"
#include "core/menutree.h"
#include "core/options.h"
#include "core/password.h"
#include "core/raceprogramme.h"
#include "core/restorejournal.h"
#include "core/storeunit.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/startupsettings.h"
#include "core/stores.h"
#include "core/windows/menucommands.h"
#include "core/windows/raceprogrammeview.h"
#include "platform/windows/dialogs.h"
#include "platform/paths.h"
#include "platform/clock.h"
#include "platform/windows/gridview.h"
#include "platform/windows/documentfolder.h"
#include "platform/windows/pageprinter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qor {

namespace {
frmMain *g_hoofdscherm = nullptr;
}

frmMain *hoofdscherm()
{
    return g_hoofdscherm;
}

frmMain::frmMain(QWidget *parent)
    : QorWindow(QStringLiteral("frmMain"), parent)
{
    g_hoofdscherm = this;
    setMainWindow(this);
    setWindowTitle(QStringLiteral("QOR!2015 Velmora "));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    setPalette(pal);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centraal"));
    setCentralWidget(central);

    auto *label4 = new QLabel(QStringLiteral("Wedvluchtenprogramma"), central);
    label4->setObjectName(QStringLiteral("Label4"));
    QFont big = label4->font();
    big.setPointSize(14);
    big.setBold(true);
    label4->setFont(big);
    label4->setGeometry(16, 120, 600, 40);

    auto *label5 = new QLabel(QStringLiteral("Klik met rechtermuisknop in de tabel voor aanpassen/wijzigen "
                                             "wedvluchtenprogramma."),
                              central);
    label5->setObjectName(QStringLiteral("Label5"));
    label5->setGeometry(16, 520, 984, 20);
    auto *label6 = new QLabel(QStringLiteral("In de tabel dubbelklikken voor het volledige wedvluchtenprogramma."),
                              central);
    label6->setObjectName(QStringLiteral("Label6"));
    label6->setGeometry(16, 545, 984, 20);

    m_flexprog = new GridView(central);
    m_flexprog->setGrid(&shared().flexprog);
    m_flexprog->setObjectName(QStringLiteral("flexprog"));
    keepFontSize(m_flexprog);
    // Within the design client area (1016 x 669 pixels), so that the
    // scaled window never cuts the programme off at its right edge.
    m_flexprog->setGeometry(16, 165, 984, 345);
    m_flexprog->viewport()->installEventFilter(this);
    connect(m_flexprog, &GridView::rowDoubleClicked, this, [this] { flexprogDubbelklik(); });

    m_label1 = new QLabel(central);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(16, 20, 984, 40);
    m_label1->setFont(big);
    m_label3 = new QLabel(central);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setGeometry(16, 600, 984, 20);
    m_text1 = new QLineEdit(central);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setFrame(false);
    m_text1->setReadOnly(true);
    m_text1->setGeometry(16, 70, 400, 24);

    m_progres = new QProgressBar(central);
    m_progres->setObjectName(QStringLiteral("Progres"));
    m_progres->setGeometry(16, 630, 984, 20);
    m_progres->hide();

    // One-shot wait timer: design interval 150 ms, not running.
    m_slaper = new QTimer(this);
    m_slaper->setObjectName(QStringLiteral("slaper"));
    m_slaper->setSingleShot(true);
    m_slaper->setInterval(150);
    connect(m_slaper, &QTimer::timeout, m_slaper, [this] { m_slaper->setInterval(0); });

    bouwmenus();
}

frmMain::~frmMain()
{
    if (g_hoofdscherm == this)
        g_hoofdscherm = nullptr;
    if (mainWindow() == this)
        setMainWindow(nullptr);
}

QAction *frmMain::menuAction(const QString &entryName) const
{
    return findChild<QAction *>(entryName);
}

void frmMain::bouwmenus()
{
    QHash<QString, QMenu *> menus;
    for (const MenuEntry &m : hoofdmenus()) {
        QMenu *menu = menuBar()->addMenu(m.caption);
        menu->setObjectName(m.name);
        menu->menuAction()->setObjectName(m.name + QStringLiteral("_menu"));
        menus.insert(m.name, menu);
    }
    for (const MenuEntry &e : menuitems()) {
        QMenu *parentMenu = menus.value(e.menu);
        if (!parentMenu)
            continue;
        if (e.submenu) {
            QMenu *sub = parentMenu->addMenu(e.caption);
            sub->setObjectName(e.name);
            sub->menuAction()->setObjectName(e.name + QStringLiteral("_menu"));
            menus.insert(e.name, sub);
            continue;
        }
        if (e.caption == QLatin1String("-")) {
            QAction *sep = parentMenu->addSeparator();
            sep->setObjectName(e.name);
            continue;
        }
        QAction *a = parentMenu->addAction(e.caption);
        a->setObjectName(e.name);
        const QString name = e.name;
        connect(a, &QAction::triggered, this, [name] {
            if (menucommandobeschikbaar(name))
                menucommando(name)();
        });
    }
    // Whether a command is available is asked when its menu opens, so the
    // order in which the subsystems registered does not matter.
    for (QMenu *menu : std::as_const(menus))
        connect(menu, &QMenu::aboutToShow, this, &frmMain::menusbijwerken);

    // The menu bar by keyboard: F10 opens the first menu and the arrow keys
    // go on from there. The captions stay as they are.
    menubalkPerToets(menuBar());
}

void frmMain::menusbijwerken()
{
    for (const MenuEntry &e : menuitems()) {
        if (e.submenu || e.caption == QLatin1String("-"))
            continue;
        if (QAction *a = menuAction(e.name))
            a->setEnabled(menucommandobeschikbaar(e.name));
    }
}

bool frmMain::laden()
{
    Globals &g = globals();
    // Design layout first, so every later resize scales from it.
    posities_bewaren();

    g.aantalorganisaties = 0;
    if (g.programmapad.isEmpty())
        g.programmapad = paths::defaultProgramFolder();
    // Documents printed to PDF under their own names land beside the lists.
    setDocumentFolder(QDir(g.programmapad).filePath(QStringLiteral("output")));
    // The printer the user chose stays chosen across the restarts.
    printerkeuzeKoppelen();

    // A restore cut off by a kill is finished before any store is opened.
    const terugzetjournaal::Afloop terugzetten =
        terugzetjournaal::afmaken(terugzetjournaal::bestand(g.programmapad));
    if (terugzetten.onderbroken)
        msgbox(terugzetten.afgemaakt
                   ? QStringLiteral("Het terugzetten van een backup is de vorige keer onderbroken. Het is nu "
                                    "afgemaakt: %1 bestanden zijn alsnog teruggezet.")
                         .arg(terugzetten.bestanden)
                   : QStringLiteral("Het terugzetten van een backup is de vorige keer onderbroken en kan niet "
                                    "worden afgemaakt:\n%1\n\n%2")
                         .arg(terugzetten.fout,
                              terugzetten.opnieuw.isEmpty()
                                  ? QStringLiteral("Zet de backup opnieuw terug.")
                                  : QStringLiteral("Er is niets verplaatst. Zet de backup opnieuw terug voor deze "
                                                   "bestanden:\n  ")
                                        + QDir::toNativeSeparators(terugzetten.opnieuw.join(QStringLiteral("\n  ")))),
               terugzetten.afgemaakt ? MsgIcon::Information : MsgIcon::Exclamation,
               QStringLiteral("Bestanden terugzetten"));

    // An import of several stores that a kill cut off is put back before
    // anything reads those stores, and the user is told; so is a unit that
    // cannot be put back, naming the file it needs.
    StoreUnit::startup({g.programmapad, QDir(g.programmapad).filePath(QStringLiteral("vluchten"))});
    const QStringList teruggedraaid = StoreUnit::takeRecovered();
    if (!teruggedraaid.isEmpty())
        msgbox(teruggedraaid.join(QLatin1Char('\n')), MsgIcon::Information, QStringLiteral("Inlezen onderbroken"));
    const QStringList nietTeruggedraaid = StoreUnit::takeUnrecovered();
    if (!nietTeruggedraaid.isEmpty())
        msgbox(nietTeruggedraaid.join(QLatin1Char('\n')), MsgIcon::Exclamation, QStringLiteral("Inlezen onderbroken"));

    // A list kept beside a store that a stop left behind its store (a stored
    // change after the list was last written) is made anew before any
    // window reads it.
    if (const auto &lijsten = core::koppelingen().afgeleidelijsten) {
        QString fout;
        if (!lijsten(g.programmapad, &fout))
            msgbox(QStringLiteral("Deze lijst kon niet opnieuw uit zijn bestand worden gemaakt en kan achterlopen:\n")
                       + fout,
                   MsgIcon::Exclamation, QStringLiteral("Ledenlijst bijwerken"));
    }

    // The race stores of an earlier race are never left open.
    wedvluchtbestandenSluiten();

    // Start-up goes on without a folder, but the user learns now why a save
    // into it will fail later.
    if (!maakmappen())
        msgbox(QStringLiteral("Niet alle mappen van het programma konden worden aangemaakt in ")
                   + QDir::toNativeSeparators(g.programmapad) + QStringLiteral(" of in de werkmap ")
                   + QDir::toNativeSeparators(paths::workFolder()) + QLatin1Char('.'),
               MsgIcon::Critical);
    g.timeoutsec = 5;

    // Reading applies the options window's defaults and role rule on the way.
    leesinstellingen();
    // The options window's load at start-up: its keys with their defaults
    // and role rule become the program-wide values.
    optiestoepassen(optieslezen());

    laadwedvluchtenprogramma();
    if (!shared().flexprog.unreadableFile().isEmpty())
        nietGelezenMelden(QStringLiteral("Het wedvluchtenprogramma"), shared().flexprog.unreadableFile());
    programmaweergave(*m_flexprog);

    // A restart that the program made itself brings proof of the accepted
    // password; a proof lying about is taken away in any case.
    if (herstartbewijsopnemen())
        g.paswoordgeaccepteerd = true;
    const auto &paswoordprompt = core::koppelingen().paswoordprompt;
    if (paswoordprompt && !g.paswoordgeaccepteerd && paswoordingesteld()) {
        if (!paswoordprompt())
            return false;
    }

    // The role, with both role values consistent with it (shut-down writes them).
    bepaalstationsrol();

    m_label3->setText(versietekst());
    m_label1->setText(g.organisatie);
    m_text1->setText(datumtekst(Clock::currentDate()));

    // Entries whose command is not available are disabled.
    menusbijwerken();
    return true;
}

void frmMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        globals().taakgesloten = 0;
    QorWindow::changeEvent(event);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (m_flexprog && watched == m_flexprog->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        const Qt::MouseButton button = me->button();
        // Let the click select its row first; the editor and the restart follow.
        QTimer::singleShot(0, this, [this, button] { flexprogMuisknop(button); });
    }
    return QorWindow::eventFilter(watched, event);
}

void frmMain::flexprogDubbelklik()
{
    Grid &grid = shared().flexprog;
    for (int r = 1; r < grid.rows(); ++r) {
        if (!grid.textMatrix(r, 1).trimmed().isEmpty())
            grid.setRowHidden(r, false);
    }
}

void frmMain::flexprogMuisknop(Qt::MouseButton button)
{
    // The right button opens the programme editor; what it saved shows at
    // once, so no click restarts the program to read it.
    if (button == Qt::RightButton) {
        if (MenuCommand cmd = menucommando(QStringLiteral("menu_wedvluchten")))
            cmd();
        programmaBijwerken();
    }
}

void frmMain::closeEvent(QCloseEvent *event)
{
    afsluiten();
    event->accept();
}

void frmMain::afsluiten()
{
    if (m_afgesloten)
        return;
    m_afgesloten = true;
    allebestandenSluiten();
    opslagresultaat(schrijfinstellingen(), QStringLiteral("De instellingen (") + inipad() + QLatin1Char(')'));
    printer().killDoc();
    if (globals().herstartnodig == 0)
        opslagresultaat(bewaarwedvluchtenprogramma(),
                        QStringLiteral("Het wedvluchtenprogramma (") + programma::bestand() + QLatin1Char(')'),
                        nietGelezen(shared().flexprog));
}

void wachten(int milliseconds)
{
    // The windows stay responsive while the wait runs on a timer: the main
    // window's slaper when there is one (setting its interval to 0 ends the
    // wait early), otherwise a timer of its own.
    if (milliseconds <= 0)
        return;
    QEventLoop loop;
    QTimer eigen;
    frmMain *w = hoofdscherm();
    QTimer *timer = w ? w->slaper() : &eigen;
    timer->setSingleShot(true);
    const auto verbinding = QObject::connect(timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer->setInterval(milliseconds);
    timer->start();
    loop.exec();
    QObject::disconnect(verbinding);
    timer->stop();
    timer->setInterval(0);
}

} // namespace qor
