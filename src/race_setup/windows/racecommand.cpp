/*
 * Turns the selected programme row into an open race and shows the set-up dialog for it.
 * wedvlucht_kiezen() settles whether the row and its release-site code can be used and hands the
 * row to wedvluchtopenen(), which loads the race and then either reports a failed load and ends
 * the task, or fills in the titles and shows the dialog. The set-up window and the release-site
 * window each sit in a file-wide pointer: made on first request, reused afterwards and dropped by
 * their unload functions.
 */
#include "race_setup/windows/racecommand.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/shared.h"
#include "platform/windows/dialogs.h"
#include "race_setup/racechoice.h"
#include "race_setup/racedata.h"
#include "race_setup/raceopening.h"
#include "race_setup/releasesites.h"
#include "race_setup/windows/concour.h"
#include "race_setup/windows/losplaats.h"

#include <QApplication>
#include <QPointer>

namespace qor {

namespace {

// A QPointer becomes null when Qt deletes the window, for instance along with its parent, so the
// next request makes a new window instead of using a dangling pointer.
QPointer<Concour> g_concour;
QPointer<Losplaats> g_losplaats;

// The task ends as if the set-up dialog had been cancelled.
void taakBeeindigen()
{
    // Cancelling comes first, while the window is still loaded. The unloading also works when the
    // dialog was never made, as after a failed first load.
    concour::annuleren();
    concourOntladen();
}

} // namespace

void wedvlucht_kiezen(QWidget *parent)
{
    switch (wedvluchtbepalen()) {
    case Wedvluchtkeuze::GeenRij:
        // Nothing is opened without a row, but only station mode -99 gets the message; the other
        // modes return silently.
        if (globals().stationmodus == -99) {
            msgbox(QStringLiteral("Er is nog geen wedvlucht gekozen!!\n\n"
                                  "Eerst een wedvlucht kiezen in het wedvluchten programma."),
                   MsgIcon::Critical, QStringLiteral("Wedvlucht kiezen"));
        }
        QApplication::restoreOverrideCursor();
        return;
    case Wedvluchtkeuze::GeenNpoCode: {
        const QString cel = shared().flexprog.textMatrix(globals().programmarij, programma::LosplCode).trimmed();
        msgbox(QStringLiteral("Losplaatst heeft geen NPO-losplaatscode.\n\n"
                              "S.v.p. In de losplaatsentabel en wedvluchtentabel deze code invoeren.")
                   + (cel.isEmpty() ? QString()
                                    : QStringLiteral("\n\nIn het wedvluchtenprogramma staat als code: \"") + cel
                                          + QLatin1Char('"')),
               MsgIcon::Critical, QStringLiteral("Geen NPO-losplaats-code!!!"));
        QApplication::restoreOverrideCursor();
        return;
    }
    // A warning, not a refusal: after the message the race is opened by the same call as a race
    // whose code was found.
    case Wedvluchtkeuze::OnbekendeCode:
        msgbox(QStringLiteral("De NPO-losplaatscode ") + globals().losplaatscode
                   + QStringLiteral(" van deze wedvlucht staat niet in de losplaatsentabel.\n\n"
                                    "De wedvlucht wordt geopend zonder basisafstand en vracht van de losplaats. "
                                    "Voer de code in de losplaatsentabel in om ze te gebruiken."),
               MsgIcon::Exclamation, QStringLiteral("Losplaatscode niet gevonden"));
        wedvluchtopenen(globals().programmarij, parent);
        return;
    case Wedvluchtkeuze::Gekozen:
        wedvluchtopenen(globals().programmarij, parent);
        return;
    }
}

void wedvluchtopenen(int programmarij, QWidget *parent)
{
    Globals &g = globals();
    const Raceopening opening = wedvluchtladen(programmarij);
    if (opening.uitkomst == Raceopening::OngeldigeNaam) {
        msgbox(QStringLiteral("De naam van de wedvlucht \"") + opening.bestand
                   + QStringLiteral("\" kan niet als bestandsnaam worden gebruikt.\n\n"
                                    "Pas de naam aan in het wedvluchtenprogramma."),
               MsgIcon::Critical, QStringLiteral("Wedvlucht openen"));
        taakBeeindigen();
        return;
    }
    if (opening.uitkomst == Raceopening::WinkelFout) {
        msgbox(QStringLiteral("De bestanden van de wedvlucht kunnen niet worden geopend of aangemaakt:\n")
                   + opening.bestand
                   + (opening.reden.isEmpty() ? QString() : QStringLiteral("\n") + opening.reden),
               MsgIcon::Critical, QStringLiteral("Wedvlucht openen"));
        taakBeeindigen();
        return;
    }
    if (g.taakgesloten != 0 || g.concourklaar != 0)
        return;
    Concour *c = concourVenster(parent);
    // Set at every opening, because the window may be left over from an earlier task; only task 2
    // gets the command enabled.
    c->setLosplaatsWijzigenEnabled(g.taak == 2);
    c->setWindowTitle(QStringLiteral("Bezig met wedvlucht: ") + g.wedvluchtcode + QStringLiteral(", ") + g.wedvlucht);
    c->setLabel1(QStringLiteral("Wedvlucht: ") + g.wedvluchtcode + QStringLiteral(", ") + g.wedvlucht.trimmed());
    // The exec() in concourTonen() returns only when the dialog closes, so an override cursor left
    // on here would stay over the dialog all that time.
    QApplication::restoreOverrideCursor();
    concourTonen(parent);
}

Concour *concourVenster(QWidget *parent)
{
    // The parent counts only when the window is made; while the window exists, the parent of a
    // later call is ignored.
    if (!g_concour)
        g_concour = new Concour(parent);
    return g_concour;
}

void concourTonen(QWidget *parent)
{
    Concour *c = concourVenster(parent);
    c->vernieuwen();
    c->exec();
}

void concourOntladen()
{
    if (g_concour) {
        g_concour->hide();
        // deleteLater() keeps the object alive until the event loop reaches it, so a slot of the
        // window that is still running can finish. Clearing the pointer at once makes
        // concourVenster() build a new window rather than hand out the one about to go.
        g_concour->deleteLater();
        g_concour = nullptr;
    }
    concour::ontladen();
}

Losplaats *losplaatsVenster(QWidget *parent)
{
    if (!g_losplaats)
        g_losplaats = new Losplaats(parent);
    return g_losplaats;
}

void losplaatsOntladen()
{
    if (g_losplaats) {
        g_losplaats->hide();
        g_losplaats->deleteLater();
        g_losplaats = nullptr;
    }
    losplaats::ontladen();
}

void losplaatsenonderhoud(QWidget *parent)
{
    globals().taak = 99;
    Losplaats *venster = losplaatsVenster(parent);
    // Still loaded by a basketing command that was refused (a race without
    // release-site code): maintenance adds and removes sites all the same.
    venster->toevoegenToestaan(true);
    venster->exec();
    losplaatsOntladen();
}

} // namespace qor
