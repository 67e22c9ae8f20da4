/*
 * Runs the race commands of the main menu as chains of modal windows and offers them to the menu.
 * Most entries come from one table and go through wedvluchtcommando, which notes the task in the
 * globals, has a race chosen, shows the set-up and then unloads the windows and closes the master
 * stores. The shorter paths fill the globals themselves; three of them open a window looked up by
 * name in a small registry. State passes from window to window through globals() and the selected
 * row of the shared programme grid, so it has to be set before the next window opens.
 */
#include "race_setup/windows/taakcommandos.h"

#include "core/globals.h"
#include "core/windows/opslagmelding.h"
#include "core/raceprogramme.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/stores.h"
#include "core/windows/frmmain.h"
#include "core/windows/menucommands.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "race_setup/windows/losplaats.h"
#include "race_setup/windows/racecommand.h"
#include "race_setup/windows/taakvenster.h"

#include <QApplication>
#include <QHash>
#include <QTimer>

namespace qor {

namespace speciaalvenster {
namespace {
// The table is built at the first call, so a registration made during start-up finds it ready
// whatever the order in which source files are initialised.
QHash<QString, Opener> &vensters()
{
    static QHash<QString, Opener> v;
    return v;
}
} // namespace

void registreer(const QString &naam, Opener opener)
{
    // A second registration under the same name replaces the first.
    vensters().insert(naam, std::move(opener));
}

bool geregistreerd(const QString &naam)
{
    return vensters().contains(naam);
}

void wissen()
{
    vensters().clear();
}

static bool openen(const QString &naam, QWidget *parent)
{
    // An unknown name yields a default, empty function, so the one test below covers both a
    // missing and an empty opener. Working on a copy keeps the opener alive if the table changes
    // while its window is open.
    const Opener o = vensters().value(naam);
    if (!o)
        return false;
    o(parent);
    return true;
}
} // namespace speciaalvenster

namespace {

// Qt stacks override cursors, one per set call; the loop empties the stack, however many
// hourglasses were set.
void normalecursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// No programme row chosen: the refusal of every race command.
bool geenrijgekozen()
{
    // Races start at row 1, with the headings in row 0, so 0 or lower means that nothing is
    // selected.
    if (shared().flexprog.row() > 0)
        return false;
    msgbox(QStringLiteral("Er is nog geen wedvlucht gekozen!!\n\n"
                          "Eerst een wedvlucht kiezen in het wedvluchten programma."),
           MsgIcon::Critical, QStringLiteral("Wedvlucht kiezen"));
    // wedvluchtcommando may have set the hourglass before this check; a refusal must not leave it
    // on screen.
    normalecursor();
    return true;
}

// The race of the current programme row without opening it (the split and
// team-race windows and the race control work on the name and code only).
void rijalswedvlucht(bool metdatum)
{
    // The row is used unchecked: the callers first make sure that it is at least 1. With metdatum
    // false the release date and the NPO code in the globals keep their earlier values.
    Globals &g = globals();
    const Grid &p = shared().flexprog;
    const int r = p.row();
    if (metdatum)
        g.losdatum = QDateTime(programma::datum(p, r), QTime(0, 0));
    g.wedvluchtcode = p.textMatrix(r, programma::Vluchtcode).left(3);
    g.bewaardecode = g.wedvluchtcode;
    // Two forms of the name are kept: wedvlucht is padded to 30 characters, so a name of 7 letters
    // gets 23 spaces, and wedvluchtnaam is the bare text.
    g.wedvlucht = values::padRight(p.textMatrix(r, programma::NaamLosplaats).trimmed(), 30);
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    if (metdatum)
        g.npo_loscode = qint32(values::Val(p.textMatrix(r, programma::LosplCode)));
}

} // namespace

void wedvluchtcommando(int taak, QWidget *parent, const std::function<void()> &voorinstelling, bool hourglass,
                       bool basketing)
{
    Globals &g = globals();
    // The task number and the cleared flags come first, because the preset and the windows that
    // follow work with them.
    g.taak = taak;
    g.taakgesloten = 0;
    g.concourklaar = 0;
    if (hourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // The preset runs before the first window, but after the common values, so it can still
    // override them.
    if (voorinstelling)
        voorinstelling();

    // A command refused before its clean-up leaves the window loaded: the
    // next command sets the buttons again, whatever the last one left.
    losplaatsVenster(parent)->toevoegenToestaan(!basketing);

    if (geenrijgekozen()) {
        // -1 tells the rest of the program that the choice was broken off. The stores have not
        // been opened yet, so there is nothing to close.
        g.keuzeafgebroken = -1;
        return;
    }
    openbasisbestanden();
    wedvlucht_kiezen(parent);
    if (g.keuzeafgebroken == -1)
        return;
    // From here a window waits for the user, so the hourglass goes off first.
    normalecursor();

    // With both codes filled the race and its release site are settled and the set-up opens
    // directly. Otherwise the release-site window comes first, unless taakgesloten shows that the
    // task has been ended meanwhile.
    if (!g.wedvluchtcode.isEmpty() && !g.losplaatscode.isEmpty())
        concourTonen(parent);
    else if (g.taakgesloten == 0)
        losplaatsVenster(parent)->exec();

    // Clean-up: everything the command loaded goes, the master stores close.
    if (basketing)
        losplaatsVenster(parent)->hide();
    // The windows are unloaded before the stores close.
    concourOntladen();
    losplaatsOntladen();
    normalecursor();
    basisbestandenSluiten();
}

void nieuwkampioenschapsseizoen(QWidget *parent)
{
    // No programme row is needed and no store is opened here: task 18 goes straight to the set-up
    // window.
    Globals &g = globals();
    g.taak = 18;
    g.taakgesloten = 0;
    g.concourklaar = 0;
    concourTonen(parent);
    concourOntladen();
}

void ladiescorrectie(QWidget *parent)
{
    Globals &g = globals();
    // Both role values are saved, because the correction changes them for its own duration.
    const qint16 rekenaar = g.Rekenaar;
    const qint16 inkorfcentrum = g.inkorfcentrum;
    g.ladiescorrectie = 7;
    if (g.Rekenaar == 99) {
        g.Rekenaar = 0;
        g.inkorfcentrum = 99;
    }
    // The same task, hourglass and basketing flags as the menu entry for basketing. The chain is
    // modal, so its return, also after a refusal, means that the values can be put back.
    wedvluchtcommando(1, parent, {}, true, true);
    g.Rekenaar = rekenaar;
    g.inkorfcentrum = inkorfcentrum;
    g.ladiescorrectie = 0;
}

void wedvluchtsplitsen(QWidget *parent)
{
    if (geenrijgekozen()) {
        globals().keuzeafgebroken = -1;
        return;
    }
    rijalswedvlucht(true);
    // Cleared first, so that a -1 found afterwards was set while the split window was open.
    globals().herstartnodig = 0;
    if (!speciaalvenster::openen(QStringLiteral("Splitsen"), parent))
        return;
    if (globals().herstartnodig == -1) {
        msgbox(QStringLiteral("Gegevens zijn gesplits en opgeslagen op de harde schijf.\n\n"
                              "Programma wordt automatisch opnieuw opgestart."),
               MsgIcon::Information, QStringLiteral("programma sluiten"));
        herstart();
    }
}

void ploegensplitsen(QWidget *parent)
{
    if (geenrijgekozen()) {
        globals().keuzeafgebroken = -1;
        return;
    }
    rijalswedvlucht(false);
    speciaalvenster::openen(QStringLiteral("LadysL"), parent);
}

void chipringcontrole(QWidget *parent)
{
    // The role is tested before the row, so a station with another role gets the message about its
    // role even when no race is selected.
    if (globals().stationmodus != 99) {
        // Say which role the control needs, and where it is set.
        msgbox(QStringLiteral("Gebruik van deze optie is niet toegestaan!!\r\n\r\n"
                              "De chipring-wedvluchtcontrole is er alleen voor een uitrekenaar; deze computer is "
                              "ingesteld als inkorfcentrum.\r\nDe rol kiest u in \"Opties instellen\" onder "
                              "[ Welk progamma ]: \"Uitrekenaar\"."),
               MsgIcon::Critical, QStringLiteral("[ Ornik uitvoeren ]"));
        return;
    }
    if (shared().flexprog.row() <= 0) {
        msgbox(QStringLiteral("Er is nog geen wedvlucht gekozen!!\n\n"
                              "Eerst een wedvlucht kiezen in het wedvluchten programma."),
               MsgIcon::Critical, QStringLiteral("Wedvlucht kiezen"));
        normalecursor();
        return;
    }
    rijalswedvlucht(false);
    if (frmMain *w = hoofdscherm())
        w->slaper()->setInterval(0);
    openbasisbestanden();
    speciaalvenster::openen(QStringLiteral("Page2"), parent);
}

void registreerwedvluchtcommandos()
{
    struct Commando {
        const char *entry;
        int taak;
        bool hourglass;
        bool basketing;
        std::function<void()> voorinstelling;
    };
    // Task 1 is the one entry with basketing on; tasks 1 and 2 show the hourglass. Task 18 is not
    // here, as it needs no race and is registered separately below.
    const QList<Commando> commandos{
        {"mnuWedvluchtinzetten", 1, true, true, {}},
        {"mnuWedvluchtPrijsduif", 2, true, false, {}},
        {"mnuWedvluchtuitslag", 3, false, false, {}},
        {"mnuimportdiskette", 4, false, false, {}},
        {"mnuWedvluchtKampioen", 5, false, false,
         [] {
             // Left over from an earlier championship run, these values would steer the new one.
             globals().kampautomatisch = false;
             globals().kampautoprinten = false;
             globals().kampcode.clear();
         }},
        {"mnuWedvluchtlabels", 6, false, false, {}},
        {"mnuwedvluchtprestatie", 8, false, false, {}},
        {"emailudp", 11, false, false, [] { globals().udpmailmodus = -1; }},
        {"MNUmeldpost", 12, false, false, {}},
        {"mnukontrole", 13, false, false, {}},
        {"mnu_selecteer", 14, false, false, {}},
        {"afrekening_inlezen", 17, false, false, {}},
    };
    // A command whose task window is not part of the program stays disabled;
    // that is asked when the menu opens.
    for (const Commando &c : commandos) {
        // The menu keeps the functions after this table is gone, so they capture a copy and not a
        // reference into it.
        const Commando cmd = c;
        registreermenucommando(
            QString::fromLatin1(c.entry),
            [cmd] { wedvluchtcommando(cmd.taak, hoofdscherm(), cmd.voorinstelling, cmd.hourglass, cmd.basketing); },
            [taak = c.taak] { return taakvenster::geregistreerd(taak); });
    }
    // The correction runs in the window of task 1, so its availability depends on that task.
    registreermenucommando(QStringLiteral("ladies_korrectie"), [] { ladiescorrectie(hoofdscherm()); },
                           [] { return taakvenster::geregistreerd(1); });
    registreermenucommando(QStringLiteral("mnu_kamp_wissen"), [] { nieuwkampioenschapsseizoen(hoofdscherm()); },
                           [] { return taakvenster::geregistreerd(18); });
    registreermenucommando(QStringLiteral("mnu_splitsen"), [] { wedvluchtsplitsen(hoofdscherm()); },
                           [] { return speciaalvenster::geregistreerd(QStringLiteral("Splitsen")); });
    registreermenucommando(QStringLiteral("menu_ladys"), [] { ploegensplitsen(hoofdscherm()); },
                           [] { return speciaalvenster::geregistreerd(QStringLiteral("LadysL")); });
    registreermenucommando(QStringLiteral("mnu_page2"), [] { chipringcontrole(hoofdscherm()); },
                           [] { return speciaalvenster::geregistreerd(QStringLiteral("Page2")); });
}

} // namespace qor
