/*
 * Prints control lists of a race's participants, for one fancier, one club, one basketing centre
 * or everybody. The print command asks its questions first, then selects records in the shared
 * `vspoule` store, collects the participants and lifts the selection again. Only then does it lay
 * the list out in pages and send them line by line to the shared printer. Progress shows on the
 * window's own bar and status line. Closing the window resets the task's globals, and the window
 * is registered as task 13.
 */
#include "championships/windows/kontrolevenster.h"

#include "championships/kontrole.h"
#include "core/globals.h"
#include "core/shared.h"
#include "core/windows/knop.h"
#include "platform/clock.h"
#include "platform/uitkomst.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/taskstart.h"
#include "race_setup/windows/taakvenster.h"
#include "results/windows/lijstprinter.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>

namespace qor {

// Builds the window with fixed positions; `posities_bewaren` comes last, when all the widgets
// exist.
Kontrole::Kontrole(QWidget *parent) : QorDialog(QStringLiteral("kontrole"), parent)
{
    setWindowTitle(QStringLiteral("Kontrole lijsten printen"));
    auto *frame = new QGroupBox(QStringLiteral(" welke kontrole lijst printen? "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(QRect(8, 8, 324, 150));
    const char *teksten[] = {"Van een bepaalde liefhebber.", "Van alle deelnemers van een vereniging.",
                             "Van alle deelnemers aan de wedvlucht.", "Van alle deelnemers van een inkorfcentrum"};
    // The buttons are numbered from 1, while the texts count from 0. They stand 30 apart: button 1
    // at height 34 and button 4 at 124, ending at 148 inside the frame of 150.
    for (int i = 1; i <= 4; ++i) {
        m_optie[i] = new QRadioButton(QString::fromLatin1(teksten[i - 1]), frame);
        m_optie[i]->setObjectName(QStringLiteral("Option%1").arg(i));
        m_optie[i]->setGeometry(QRect(12, 4 + 30 * i, 300, 24));
    }
    auto *c1 = knop(this, "Command1", QStringLiteral("Print lijst"), QRect(8, 170, 156, 32));
    auto *c2 = knop(this, "Command2", QStringLiteral("Annuleren"), QRect(176, 170, 156, 32));
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar1"));
    m_voortgang->setGeometry(QRect(8, 214, 324, 18));
    m_voortgang->setRange(0, 100);
    m_voortgang->setValue(0);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setGeometry(QRect(8, 244, 324, 22));
    connect(c1, &QPushButton::clicked, this, &Kontrole::Command1_Click);
    connect(c2, &QPushButton::clicked, this, &QDialog::reject);
    posities_bewaren();
}

void Kontrole::status(const QString &tekst)
{
    m_status->setText(tekst);
}

// Runs the whole print job, from the chosen kind to the closing message. Every question can end it
// early, and the list is collected before the destination is asked, so an empty selection never
// reaches the printer.
void Kontrole::Command1_Click()
{
    using kontrole::Soort;
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    m_voortgang->setValue(0);
    Soort soort = Soort::Geen;
    // The button number is cast straight to the kind, so the values of `Soort` must keep the order
    // of the button texts: fancier, club, everybody, centre. Changing one of the two means
    // changing the other.
    for (int i = 1; i <= 4; ++i)
        if (m_optie[i]->isChecked())
            soort = Soort(i);
    // Without a chosen kind there is nothing to print: the user is told what
    // to choose before any other question.
    if (soort == Soort::Geen) {
        msgbox(QStringLiteral("Kies eerst welke kontrole lijst u wilt printen."), MsgIcon::Exclamation,
               QStringLiteral("Kontrolelijst printen."));
        return;
    }
    QString keuze = QStringLiteral("1");
    if (!dialogs().input(this,
                         QStringLiteral("  1) Alle ingevoerde duiven.\n  2) Alleen de geconstateerde duiven.\n\n"
                                        "  Maak uw keuze"),
                         QStringLiteral("Welke duiven in de lijst?"), keuze))
        return;   // Escape or "Annuleren" ends the command
    // Only "1", with or without blanks around it, takes all entered pigeons; another answer, an
    // empty one included, gives the narrower list of choice 2.
    const bool alleDuiven = keuze.trimmed() == QStringLiteral("1");

    QString waarde;
    // Asks for one number and leaves it in `waarde`, cleared first so that no proposal is shown.
    // False on cancel and also on a blank answer, so the callers below stop in both cases.
    const auto vraag = [this, &waarde](const char *tekst, const char *titel) {
        waarde.clear();
        return dialogs().input(this, QString::fromLatin1(tekst), QString::fromLatin1(titel), waarde)
            && !waarde.trimmed().isEmpty();
    };
    switch (soort) {
    case Soort::Lid:
        if (!vraag("Enter het NPO-lidnummer van de liefhebber", "NPO-lidnummer invoeren"))
            return;
        break;
    case Soort::Vereniging:
        if (!vraag("Enter het NPO-nummer van de vereniging", "NPO-nummer vereniging invoeren"))
            return;
        break;
    case Soort::Alle:
        // There is no number to ask for here, so a confirmation takes its place and `waarde` stays
        // empty.
        if (!askYesNo(QStringLiteral("Weet u zeker dat u van alle liefhebbers een kontrolestaat wilt printen?"),
                      QStringLiteral("Kontrolestaat printen")))
            return;
        break;
    case Soort::Centrum:
        if (!vraag("Enter het NPO-vernummer van het inkorfcentrum.", "NPO-nummer inkorfcentrum invoeren"))
            return;
        break;
    // Already turned away above; the case is here so that the switch names each kind.
    case Soort::Geen:
        return;
    }
    const RaceData &rd = racedata();
    const int rij = rd.organisatierij();
    // The row is kept within the table: a negative row takes record 0, and one beyond
    // `MaxOrganisaties` takes the last record.
    const PouleSysteemRecord &ps = rd.pooltabel[size_t(std::clamp(rij, 0, MaxOrganisaties))];
    RecordStore &vspoule = shared().vspoule;
    if (!kontrole::selecteren(vspoule, soort, rd.org(), waarde)) {
        (void)opslagresultaat(false, QStringLiteral("De keuze van de poulestaten"), vspoule.lastError());
        return;
    }
    // Override cursors stack, so each one set is restored once, here and around the printing, and
    // before a message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    status(QStringLiteral("S.V.P. even wachten, gegevens worden verzameld"));
    // The list is built in full while the selection still stands. The store is shared, so the
    // filter is cleared straight afterwards and the printing below works from the list alone.
    const QList<kontrole::Deelnemer> lijst = kontrole::deelnemers(vspoule, ps, alleDuiven);
    (void)vspoule.setFilter(QString());
    QApplication::restoreOverrideCursor();
    const QString document = kontrole::documentnaam(rd.org(), g.wedvluchtnaam, soort, waarde, alleDuiven);
    if (lijst.isEmpty()) {
        // A selection that finds nobody prints no page of headings.
        status(QStringLiteral("Maak uw volgende keuze."));
        msgbox(QStringLiteral("Er zijn geen deelnemers voor deze keuze: kontrolelijst %1 is niet afgedrukt.")
                   .arg(document),
               MsgIcon::Information, QStringLiteral("Kontrolelijst printen."));
        return;
    }
    if (!afdrukbestemming(this, document))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Paginaopzet opzet = paginaopzet(g.fontnaam, g.Lettersize, 10, 4, QString(124, QLatin1Char('*')), true);
    // The number of whole lines below the top margin: a page height of 14500, a margin of 600 and
    // lines of 200 give 69.5, so 69. A line height of 0 would divide by zero and takes 60 instead.
    // `kontrolelijst` receives this number for its page division.
    const int perPagina = opzet.hoogte > 0 ? int((printer().pageHeight() - opzet.boven) / opzet.hoogte) : 60;
    const lijsten::Document doc =
        kontrole::kontrolelijst(lijst, ps, g.wedvluchtnaam, g.losdatum, Clock::currentDateTime(), perPagina);

    PagePrinter &p = printer();
    int regels = 0;
    for (int n = 0; n < doc.size(); ++n) {
        // A new page is started only between two pages, so the print does not open with an empty
        // sheet; `endDoc` closes the last one.
        if (n > 0)
            p.newPage();
        double y = opzet.boven;
        for (const QString &r : doc.at(n)) {
            // A participant's line is printed bold and larger, yet the step down stays the same
            // for each line. That keeps the page in step with `perPagina`, which was counted with
            // one line height.
            const bool vet = kontrole::isDeelnemerregel(r);
            p.setFontBold(vet || g.Bold);
            p.setFontSize(vet ? 10 : 8);
            p.setCurrentX(opzet.links);
            p.setCurrentY(y);
            p.print(r, false);
            y += opzet.hoogte;
            // The status shows what follows " LID:" up to the second comma: " LID:1234, A, B"
            // gives "1234, A".
            if (vet)
                status(QStringLiteral("Bezig met liefhebber: ") + r.section(QStringLiteral(" LID:"), 1).section(QLatin1Char(','), 0, 1));
            // Runs from 1 to 99 and starts over at 0 on each hundredth line, counted across the
            // pages.
            m_voortgang->setValue(++regels % 100);
        }
    }
    QApplication::restoreOverrideCursor();
    // The outcome is kept until the bar and status are back at rest; the closing message with the
    // number of participants appears only when it is good.
    const bool gelukt = p.endDoc();
    m_voortgang->setValue(0);
    status(QStringLiteral("Maak uw volgende keuze."));
    // The closing message names the file the print wrote, once.
    uitkomst::Opdracht opdracht;
    if (afdrukresultaat(gelukt, document))
        msgbox(opdracht.afsluiten(QStringLiteral("Printopdracht is uitgevoerd!\nKontrolelijst %1: %2 deelnemer(s).")
                                      .arg(document)
                                      .arg(lijst.size())),
               MsgIcon::Information, QStringLiteral("Kontrolelijst printen."));
}

// Print and cancel leave the window by different ways, but closing it ends here. The flag lets the
// globals be reset once, so a second call cannot clear codes that were set in the meantime.
void Kontrole::done(int result)
{
    if (!m_gesloten) {
        m_gesloten = true;
        Globals &g = globals();
        g.taakgesloten = -1;
        g.wedvluchtcode.clear();
        g.losplaatscode.clear();
    }
    QorDialog::done(result);
}

void registreerKontrole()
{
    // The window is a local object of this function and is gone when it returns, so `tonen` has to
    // keep it open until the user is done.
    taakvenster::registreer(13, [](const Taakvoorbereiding &v, QWidget *parent) {
        Kontrole venster(parent);
        taakvenster::tonen(venster, v);
    });
}

} // namespace qor
