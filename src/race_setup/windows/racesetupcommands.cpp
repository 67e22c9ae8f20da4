#include "race_setup/windows/racesetupcommands.h"

#include "core/windows/frmmain.h"
#include "core/windows/menucommands.h"
#include "core/windows/raceprogrammeview.h"
#include "members/koppelingen.h"
#include "platform/windows/dialogs.h"
#include "core/shared.h"
#include "core/windows/opslagmelding.h"
#include "core/startup.h"
#include "race_setup/herberekenen.h"
#include "race_setup/koppelingen.h"
#include "race_setup/losplaatswijzigen.h"
#include "race_setup/releasesites.h"
#include "race_setup/windows/losplaats.h"
#include "members/windows/memberwindows.h"
#include "race_setup/windows/concour.h"
#include "race_setup/windows/geowindows.h"
#include "race_setup/windows/neutralisatie.h"
#include "race_setup/windows/outlinevenster.h"
#include "race_setup/windows/taakvenster.h"
#include "race_setup/windows/racecommand.h"
#include "race_setup/windows/special.h"
#include "race_setup/windows/tipesprogramma.h"

#include "core/globals.h"

#include <QProgressBar>
#include <QStatusBar>

namespace qor {

namespace {
void neutralisatietijden(NeutralisatieSoort soort)
{
    metherstartregel([soort] {
        Neutralisatie venster(soort, hoofdscherm());
        venster.exec();
    });
}
// "Herberekenen" of the race set-up dialog; the run shows on the dialog's
// progress bar and status line, and what could not be recomputed is listed.
bool herberekenenInDialoog(Concour *c, Herberekenwijze wijze)
{
    QProgressBar *balk = c->progressBar();
    balk->setRange(0, 500);
    balk->show();
    const Herberekening uit = herberekenen(
        [c, balk](int waarde, const QString &tekst) {
            balk->setValue(waarde);
            c->statusBar()->showMessage(tekst);
        },
        wijze);
    balk->hide();
    if (!uit.fout.isEmpty()) {
        msgbox(QStringLiteral("Het herberekenen is niet opgeslagen; tijden en snelheden zijn ongewijzigd.\n") + uit.fout,
               MsgIcon::Critical, QStringLiteral("Herberekenen"));
        return false;
    }
    if (!uit.nietberekend.isEmpty()) {
        constexpr int kMaxRegels = 30;
        QStringList lijst = uit.nietberekend.mid(0, kMaxRegels);
        if (uit.nietberekend.size() > kMaxRegels)
            lijst << QStringLiteral("... en nog %1").arg(uit.nietberekend.size() - kMaxRegels);
        msgbox((uit.opgeslagen ? QStringLiteral("Niet herberekend (tijden en snelheden ongewijzigd):\n")
                               : QStringLiteral("Niet herberekend; geen enkele tijd of snelheid is gewijzigd:\n"))
                   + lijst.join(QLatin1Char('\n')),
               MsgIcon::Exclamation, QStringLiteral("Herberekenen"));
    }
    return uit.opgeslagen;
}

// The race being moved by "Losplaats wijzigen", between its two steps.
QString &wijzigendewedvlucht()
{
    static QString naam;
    return naam;
}

// Step 1, in the race set-up dialog: the way of working, then the race
// stores are closed and the release sites shown.
void losplaatsWijzigenStarten(Concour *c)
{
    const QString tekst = QStringLiteral("Werkwijze losplaats wijzigen\n\n"
                                         "1) Kies nieuwe losplaats en klik op Klaar/OK\n"
                                         "2) Start het programma met de nieuwe losplaats\n"
                                         "3) Voer de juiste losdatum en lostijd in\n"
                                         "4) Herbereken de wedvlucht\n");
    if (msgbox(tekst, MsgIcon::None, QStringLiteral("Losplaats wijzigen"), MsgButtons::OkCancel) != MsgResult::Ok)
        return;
    Globals &g = globals();
    g.taak = 15;
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    wijzigendewedvlucht() = g.wedvluchtnaam;
    wedvluchtbestandenSluiten();
    Losplaats *venster = losplaatsVenster(c);
    venster->exec();
}

// Step 2, OK in the release-site window: the race moves to the chosen site
// (all files or none) and the program restarts with it.
void losplaatsWijzigenAfronden(Losplaats *)
{
    const int r = losplaats::tabel().row();
    if (r < 1)
        return;
    const Losplaatswijziging w = losplaatswijzigen(wijzigendewedvlucht(), losplaats::tabel(), r);
    if (w.soort != Losplaatswijziging::Gelukt) {
        msgbox(losplaatswijzigingmelding(w), MsgIcon::Critical, QStringLiteral("Losplaats wijzigen"));
        if (w.soort != Losplaatswijziging::BewarenMislukt)
            return;
    }
    msgbox(QStringLiteral("Het programma QOR2015 wordt nu afgesloten!\n\n"
                          "QOR2015 wordt automatisch opnieuw gestart met de nieuwe losplaatsgegevens."),
           MsgIcon::Information, QStringLiteral("QOR2015 opnieuw starten!"));
    herstart();
}

} // namespace

void registreerwedvluchtinstelcommandos()
{
    race_setup::koppelingen().herberekenen = herberekenenInDialoog;
    race_setup::koppelingen().losplaatsWijzigen = losplaatsWijzigenStarten;
    race_setup::koppelingen().losplaatsWijzigenAfronden = losplaatsWijzigenAfronden;
    // The coordinate windows: conversion from the main menu, distances and
    // the map from the member window.
    registreermenucommando(QStringLiteral("mnugeodec"), [] { openCoordinaten(hoofdscherm()); });
    members::koppelingen().geodist = openGeodist;
    members::koppelingen().kaart = openKaart;
    // The special prize options; "Instellingen opslaan" restarts the program.
    registreermenucommando(QStringLiteral("mnuspecial"), [] { metherstartregel([] { openSpecial(hoofdscherm()); }); });
    // The race outline as the window of task 16.
    taakvenster::registreer(16, [](const Taakvoorbereiding &, QWidget *parent) { openOutline(parent); });
    // "Losplaatsen": release-site maintenance as task 99; an edit restarts the program.
    registreermenucommando(QStringLiteral("mnuBasislosplaats"), [] {
        metherstartregel([] { losplaatsenonderhoud(hoofdscherm()); });
    });
    // The race-programme editor: from the programme entry and from every
    // clocking system's menu; no restart, the main window shows what it saved.
    auto programmaBewerken = [] {
        globals().herstartnodig = 0;
        openTipesProgramma(hoofdscherm());
        programmaBijwerken();
    };
    registreermenucommando(QStringLiteral("menu_wedvluchten"), programmaBewerken);
    const QString klokmenus[] = {QStringLiteral("mnuatiswedvluchten"), QStringLiteral("mnubriconwedvluchten"),
                                 QStringLiteral("mnumegawedvluchten"), QStringLiteral("mnutauriswedvluchten"),
                                 QStringLiteral("programma"), QStringLiteral("unikon_programma")};
    for (int systeem = 0; systeem < 6; ++systeem) {
        registreermenucommando(klokmenus[systeem], [systeem, programmaBewerken] {
            globals().ECsysteem = systeem;
            programmaBewerken();
        });
    }
    registreermenucommando(QStringLiteral("NPO_neutralisatietijden"),
                           [] { neutralisatietijden(NeutralisatieSoort::NPO); });
    registreermenucommando(QStringLiteral("mnu_neutralisatietijden"),
                           [] { neutralisatietijden(NeutralisatieSoort::ZLU); });
}

} // namespace qor
