#include "core/windows/corecommands.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/windows/frmmain.h"
#include "core/windows/instellingen.h"
#include "core/windows/menucommands.h"
#include "core/windows/paswordfrm.h"
#include "core/windows/seizoen.h"
#include "platform/paths.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"

#include <QDir>

namespace qor {

namespace {

void nietopditsysteem(const QString &wat, const QString &waarom)
{
    msgbox(wat + QStringLiteral("\n\n") + waarom, MsgIcon::Information, QStringLiteral("Niet beschikbaar"));
}

void webpagina(const QString &adres)
{
    if (adres.trimmed().isEmpty()) {
        msgbox(QStringLiteral("Er is geen adres voor deze website ingesteld."), MsgIcon::Information);
        return;
    }
    desktop::openUrl(QUrl(adres.trimmed()));
}

} // namespace

QString websiteadres()
{
    return leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Website"));
}

QString npowebsiteadres()
{
    const QString a = leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("NPO-website"));
    return a.isEmpty() ? QStringLiteral("https://www.npoveenendaal.nl") : a;
}

void pdfopenen(const QString &submap)
{
    const QString map = paths::existingNoCase(paths::join(globals().programmapad, submap));
    const QString file = dialogs().openFile(hoofdscherm(), QStringLiteral("Selecteer PDF bestand"), map,
                                            QStringLiteral("PDF bestanden (*.PDF *.pdf);;Alle bestanden (*)"));
    if (file.isEmpty())
        return;
    if (!desktop::openFile(file))
        msgbox(QStringLiteral("Error opgetreden"), MsgIcon::Critical, QStringLiteral("PDF-bestand lezen"));
}

void registreercorecommandos()
{
    registreermenucommando(QStringLiteral("mnusluiten"), [] {
        if (frmMain *w = hoofdscherm())
            w->close();
    });
    registreermenucommando(QStringLiteral("mnukiesprinter"), [] {
        (void)dialogs().printSetup(hoofdscherm(), QStringLiteral("Kies de gewenste printer!"));
    });
    registreermenucommando(QStringLiteral("mnuBasisopties"), [] { optiesinstellen(hoofdscherm()); });
    registreermenucommando(QStringLiteral("mnupaswoord"), [] { paswoordwijzigenmenu(hoofdscherm()); });
    registreermenucommando(QStringLiteral("mnuseizoen"), [] { nieuwseizoen(hoofdscherm()); });

    registreermenucommando(QStringLiteral("PDF_inkorven"), [] { pdfopenen(QStringLiteral("inkorven")); });
    registreermenucommando(QStringLiteral("PDF_lichten"), [] { pdfopenen(QStringLiteral("lichten")); });
    registreermenucommando(QStringLiteral("PDF_uitslag"), [] { pdfopenen(QStringLiteral("output")); });
    registreermenucommando(QStringLiteral("QOR2000_bestanden"), [] {
        desktop::openFile(globals().programmapad);
    });

    registreermenucommando(QStringLiteral("mnuwebsite"), [] { webpagina(websiteadres()); });
    registreermenucommando(QStringLiteral("mnuNPOwebsite"), [] { webpagina(npowebsiteadres()); });

    // Desktop programs come from the system, never from the program folder.
    registreermenucommando(QStringLiteral("mnuwordpad"), [] {
        if (!desktop::startEersteVan({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),
                                      QStringLiteral("kate"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
                                      QStringLiteral("xed"), QStringLiteral("kwrite")}))
            nietopditsysteem(QStringLiteral("Er is geen teksteditor gevonden."),
                             QStringLiteral("Installeer een teksteditor van uw Linux-distributie."));
    });
    registreermenucommando(QStringLiteral("mnuReken"), [] {
        if (!desktop::startEersteVan({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                      QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                                      QStringLiteral("xcalc")}))
            nietopditsysteem(QStringLiteral("Er is geen rekenmachine gevonden."),
                             QStringLiteral("Installeer een rekenmachine van uw Linux-distributie."));
    });
    // The system keeps the clock right itself (time synchronisation with a
    // time server): the entry shows whether it does.
    registreermenucommando(QStringLiteral("syncroklok"), [] {
        const QString titel = QStringLiteral("Atoom klok tijdsyncronisatie PC");
        const std::optional<QString> status = desktop::uitvoerVan(QStringLiteral("timedatectl"), {QStringLiteral("status")});
        if (!status) {
            nietopditsysteem(titel, QStringLiteral("De tijdsynchronisatie van het systeem kon niet worden gelezen "
                                                   "(timedatectl). Controleer de klok met de systeeminstellingen "
                                                   "voor datum en tijd."));
            return;
        }
        msgbox(QStringLiteral("De klok van deze computer wordt door het systeem gelijk gehouden met een tijdserver "
                              "(NTP).\n\n")
                   + status->trimmed(),
               MsgIcon::Information, titel);
    });
    // Every list is written as a PDF file anyway: the entry shows the
    // printer choice, where "no printer" means the PDF files only.
    registreermenucommando(QStringLiteral("MnuDoPDF"), [] {
        (void)dialogs().printSetup(hoofdscherm(), QStringLiteral("Kies de gewenste printer!"));
    });
    // Remote help: the desktop's own screen-sharing tool, when installed.
    registreermenucommando(QStringLiteral("online_support"), [] {
        if (!desktop::startEersteVan({QStringLiteral("krfb")})
            && !desktop::startEersteVan({QStringLiteral("gnome-control-center")}, {QStringLiteral("sharing")}))
            nietopditsysteem(QStringLiteral("UltraViewer installeren"),
                             QStringLiteral("Er is geen programma voor hulp op afstand gevonden. Installeer het "
                                            "scherm delen van uw bureaublad (krfb, of Delen in de instellingen van "
                                            "GNOME)."));
    });
    registreermenucommando(QStringLiteral("ip_server"), [] {
        nietopditsysteem(QStringLiteral("IP-Server starten"),
                         QStringLiteral("De IP-Server is een Windows-programma en is op dit systeem niet "
                                        "beschikbaar."));
    });
}

} // namespace qor
