/*
 * Ties menu entries to actions by name: registreercorecommandos hands each entry a lambda, and the
 * main window looks the command up by that name when the entry is clicked. The lambdas ask for the
 * main window, the settings and the program folder at the click, so nothing is held from the
 * moment of registration. Desktop programs, files and web pages go through the desktop functions,
 * and most failures end in a message box. Judging the clock is split in two: the command fetches
 * the system's status text, and tijdsynchronisatie turns that text into a verdict without touching
 * the system.
 */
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

// One form for everything this system cannot offer: `wat` is the first paragraph, `waarom` the
// second, with the reason or what the user can do.
void nietopditsysteem(const QString &wat, const QString &waarom)
{
    msgbox(wat + QStringLiteral("\n\n") + waarom, MsgIcon::Information, QStringLiteral("Niet beschikbaar"));
}

void webpagina(const QString &adres)
{
    // An address of only spaces counts as not set, so the user gets an explanation instead of an
    // empty page.
    if (adres.trimmed().isEmpty()) {
        msgbox(QStringLiteral("Er is geen adres voor deze website ingesteld."), MsgIcon::Information);
        return;
    }
    (void)desktop::webpaginaTonen(QUrl(adres.trimmed()), applicationTitle());
}

// The value after "<key>:" on its own line of `timedatectl status`, lower
// case; empty when the line is not there.
QString statuswaarde(const QString &status, const QString &sleutel)
{
    for (const QString &regel : status.split(QLatin1Char('\n'))) {
        const QString r = regel.trimmed();
        // The colon is part of the match, so a longer label that begins with the same words is not
        // taken for this one. For "NTP service: Active" the key has 11 characters; the text from
        // position 12 on is trimmed and lowered to "active". The first line that matches decides.
        if (r.startsWith(sleutel + QLatin1Char(':'), Qt::CaseInsensitive))
            return r.mid(sleutel.size() + 1).trimmed().toLower();
    }
    return QString();
}

} // namespace

// Works on the text alone, so it can be tried with any status text. With "System clock
// synchronized: yes" and "NTP service: inactive", gezet is true and aan false: inOrde stays false,
// and the text says that the clock was set but is no longer kept in step.
Tijdsynchronisatie tijdsynchronisatie(const QString &status)
{
    const QString gelijk = statuswaarde(status, QStringLiteral("System clock synchronized"));
    const QString ntp = statuswaarde(status, QStringLiteral("NTP service"));
    // Only the exact words count as yes; a missing line or any other word counts as no.
    const bool gezet = gelijk == QLatin1String("yes");
    const bool aan = ntp == QLatin1String("active");
    Tijdsynchronisatie t;
    t.inOrde = gezet && aan;
    // Must come first: with both lines missing, gezet and aan are false too, and the last branch
    // would then claim that synchronisation is off while nothing is known. If only one line is
    // missing, the other branches decide.
    if (gelijk.isEmpty() && ntp.isEmpty())
        t.tekst = QStringLiteral("Of de klok van deze computer met een tijdserver gelijk wordt gehouden, is niet "
                                 "bekend: het systeem meldt het niet.");
    else if (t.inOrde)
        t.tekst = QStringLiteral("De klok van deze computer is gelijk gezet met een tijdserver (NTP) en wordt "
                                 "door het systeem gelijk gehouden.");
    else if (gezet)
        t.tekst = QStringLiteral("De klok van deze computer is gelijk gezet met een tijdserver, maar de "
                                 "tijdsynchronisatie (NTP) staat uit: de klok wordt niet meer gelijk gehouden.");
    else if (aan)
        t.tekst = QStringLiteral("De tijdsynchronisatie (NTP) staat aan, maar de klok van deze computer is nog niet "
                                 "gelijk gezet met een tijdserver. Controleer de netwerkverbinding.");
    else
        t.tekst = QStringLiteral("De klok van deze computer wordt niet gelijk gehouden met een tijdserver: de "
                                 "tijdsynchronisatie (NTP) staat uit.");
    // Added to each text where the service is not known to be active, the "not known" text
    // included.
    if (!aan)
        t.tekst += QStringLiteral(" Zet de automatische tijd aan in de systeeminstellingen voor datum en tijd.");
    return t;
}

// The value is handed on as it was read; webpagina deals with an empty one.
QString websiteadres()
{
    return leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Website"));
}

QString npowebsiteadres()
{
    const QString a = leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("NPO-website"));
    // Unlike the "Website" setting, an empty one here falls back to a fixed address.
    return a.isEmpty() ? QStringLiteral("https://www.npoveenendaal.nl") : a;
}

void pdfopenen(const QString &submap)
{
    const QString map = paths::existingNoCase(paths::join(globals().programmapad, submap));
    // The filter names both spellings of the extension because file names on Linux distinguish
    // capitals.
    const QString file = dialogs().openFile(hoofdscherm(), QStringLiteral("Selecteer PDF bestand"), map,
                                            QStringLiteral("PDF bestanden (*.PDF *.pdf);;Alle bestanden (*)"));
    // An empty name means that the user cancelled, which needs no message.
    if (file.isEmpty())
        return;
    if (!desktop::openFile(file))
        msgbox(QStringLiteral("Error opgetreden"), MsgIcon::Critical, QStringLiteral("PDF-bestand lezen"));
}

// Each name must equal that of a menu entry, as the main window asks for commands by entry name.
// It asks whether they are available when a menu opens and at the end of laden(), so registration
// has to come before the user works with the menus.
void registreercorecommandos()
{
    registreermenucommando(QStringLiteral("mnusluiten"), [] {
        // The window can be gone, as its destructor clears the pointer that hoofdscherm() returns.
        // Closing runs through closeEvent, which closes the stores and writes the settings before
        // the window goes.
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
    // The folder is "output" and not "uitslag": laden() makes that same folder the place for
    // documents printed to PDF.
    registreermenucommando(QStringLiteral("PDF_uitslag"), [] { pdfopenen(QStringLiteral("output")); });
    registreermenucommando(QStringLiteral("QOR2000_bestanden"), [] {
        desktop::openFile(globals().programmapad);
    });

    // The address is read at each click and not at registration.
    registreermenucommando(QStringLiteral("mnuwebsite"), [] { webpagina(websiteadres()); });
    registreermenucommando(QStringLiteral("mnuNPOwebsite"), [] { webpagina(npowebsiteadres()); });

    // Desktop programs come from the system, never from the program folder.
    registreermenucommando(QStringLiteral("mnuwordpad"), [] {
        // The names are editors of several desktops, as it is not known beforehand which one is
        // installed; the box appears only when the call reports that none was started.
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
    // time server): the entry says whether it does, as the system reports it.
    registreermenucommando(QStringLiteral("syncroklok"), [] {
        const QString titel = QStringLiteral("Atoom klok tijdsyncronisatie PC");
        const std::optional<QString> status = desktop::uitvoerVan(QStringLiteral("timedatectl"), {QStringLiteral("status")});
        // Without a value there is no text to judge, so the box says that the state could not be
        // read instead of calling the clock wrong.
        if (!status) {
            nietopditsysteem(titel, QStringLiteral("De tijdsynchronisatie van het systeem kon niet worden gelezen "
                                                   "(timedatectl). Controleer de klok met de systeeminstellingen "
                                                   "voor datum en tijd."));
            return;
        }
        const Tijdsynchronisatie t = tijdsynchronisatie(*status);
        // The system's own report goes below the verdict, so that the user can see what it rests
        // on. The exclamation icon also covers the case in which the state is unknown.
        msgbox(t.tekst + QStringLiteral("\n\n") + status->trimmed(),
               t.inOrde ? MsgIcon::Information : MsgIcon::Exclamation, titel);
    });
    // Every list is written as a PDF file anyway: the entry shows the
    // printer choice, where "no printer" means the PDF files only.
    registreermenucommando(QStringLiteral("MnuDoPDF"), [] {
        (void)dialogs().printSetup(hoofdscherm(), QStringLiteral("Kies de gewenste printer!"));
    });
    // Remote help: the desktop's own screen-sharing tool, when installed.
    registreermenucommando(QStringLiteral("online_support"), [] {
        // Two calls, because "sharing" is an argument for gnome-control-center alone. The second
        // is tried only when the first started nothing, and the box comes only when both failed.
        if (!desktop::startEersteVan({QStringLiteral("krfb")})
            && !desktop::startEersteVan({QStringLiteral("gnome-control-center")}, {QStringLiteral("sharing")}))
            nietopditsysteem(QStringLiteral("UltraViewer installeren"),
                             QStringLiteral("Er is geen programma voor hulp op afstand gevonden. Installeer het "
                                            "scherm delen van uw bureaublad (krfb, of Delen in de instellingen van "
                                            "GNOME)."));
    });
    // Starts nothing: the explanation is all that this command does.
    registreermenucommando(QStringLiteral("ip_server"), [] {
        nietopditsysteem(QStringLiteral("IP-Server starten"),
                         QStringLiteral("De IP-Server is een Windows-programma en is op dit systeem niet "
                                        "beschikbaar."));
    });
}

} // namespace qor
