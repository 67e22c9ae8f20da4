#include "basketing/windows/inkorfstaatprinter.h"

#include "basketing/basketingcycle.h"
#include "basketing/inkorfstaat.h"
#include "basketing/jaartotaal.h"
#include "basketing/koppelingen.h"
#include "basketing/uitbetalen.h"
#include "basketing/windows/voorinput.h"
#include "core/globals.h"
#include "core/mailinstellingen.h"
#include "basketing/tasktables.h"
#include "core/windows/emailmelding.h"
#include "core/windows/printerinstellen.h"
#include "platform/fonts.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace qor {

namespace {

// The copies of one participant's statement are mailed once: the document
// of the last statement made is remembered, and only its first call mails.
QString &laatstGemaild()
{
    static QString pad;
    return pad;
}

bool mailenAangevinkt()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *venster = qobject_cast<Voorinput *>(w))
            if (auto *check4 = venster->findChild<QCheckBox *>(QStringLiteral("Check4")))
                return check4->isEnabled() && check4->isChecked();
    return false;
}

void instellen(PagePrinter &p, double grootte)
{
    p.setFontName(installedFamily(globals().fontnaam.isEmpty() ? QStringLiteral("Courier New") : globals().fontnaam));
    p.setFontSize(grootte);
    p.setFontBold(globals().Bold);
    p.setPaperSize(PagePrinter::kPaperA4);
    p.setOrientation(PagePrinter::Portrait);
}

void afdrukken(PagePrinter &p, const QList<inkorfstaat::Pagina> &paginas, double links)
{
    for (qsizetype i = 0; i < paginas.size(); ++i) {
        if (i > 0)
            p.newPage();
        for (const inkorfstaat::Regel &r : paginas.at(i)) {
            p.setCurrentX(links);
            p.setCurrentY(r.y);
            p.print(r.tekst);
        }
    }
}

// Mails the statement to the participant; false when the mail did not go
// (verstuuremail told the user why). No address or no account: nothing to send.
bool mailen(const inkorfstaat::Gegevens &g, const QString &adres, const QString &waar)
{
    if (adres.size() <= 1)
        return true;
    const Mailinstellingen m = leesMailinstellingen();
    if (m.account.size() <= 1)
        return true;
    const QString onderwerp = QStringLiteral("Inkorfstaat: ") + g.wedvluchtnaam + QStringLiteral(", Losdatum: ")
        + values::Format(g.losdatum, QStringLiteral("ddd dd/MM/yyyy"));
    const QString tekst = QStringLiteral("Hallo sportvriend,\r\n\r\nIn de bijlage: ") + onderwerp;
    return verstuuremail(adres, m.afzender, onderwerp, tekst, m.server, m.poort, m.account,
                         m.wachtwoord, waar, m.authorisatie, m.ssl, QStringLiteral(" "), QStringLiteral(" "))
        .gelukt;
}

} // namespace

Paginamaten inkorfstaatpagina(PagePrinter &p)
{
    // Size 8, or smaller where the font on this system is wider than the
    // one the statement was drawn for: the page stays A4 upright and the
    // widest line keeps a margin on both sides.
    const QString proefregel(124, QLatin1Char('*'));
    double grootte = 8;
    instellen(p, grootte);
    while (grootte > 5 && p.textWidth(proefregel) > p.pageWidth() - 2 * 360) {
        grootte -= 0.25;
        instellen(p, grootte);
    }
    Paginamaten maten = meetpagina(p, proefregel, 10, 4);
    maten.linkermarge = std::max(0.0, (p.pageWidth() - p.textWidth(proefregel)) / 2);
    return maten;
}

bool drukinkorfstaat(int akopie, const QString &waar)
{
    Globals &glob = globals();
    Inkorftabellen &t = voorinput();

    // A damaged ledger stops the statement: paying out from an empty one
    // would save it over the members' prize money.
    Grid ledger;
    if (!uitbetalen::laden(ledger)) {
        msgbox(QStringLiteral("Het bestand met het prijzengeld is beschadigd en kan niet worden gelezen:\n")
                   + uitbetalen::bestand() + QStringLiteral("\n\nDe inkorfstaat wordt niet gemaakt."),
               MsgIcon::Critical, QStringLiteral("Inkorfstaat"));
        return false;
    }
    const inkorfstaat::Gegevens g = inkorfstaat::verzamelen(t, ledger);
    if (!opslagresultaat(uitbetalen::bewaren(ledger),
                         QStringLiteral("Het uitbetaalde prijzengeld (") + uitbetalen::bestand() + QLatin1Char(')')))
        return false;
    inkorfstaat::korfMarkeren(t, glob.wedvluchtcode);

    // One document: the statement's PDF in "Inkorven" and, when a printer is
    // chosen, its paper copies. The page set-up: A4, size 8, a sample line of
    // 124 characters.
    const QString document = QFileInfo(waar).fileName();
    PagePrinter &pdf = printer();
    if (!afdrukbestemming(QApplication::activeWindow(), document, QFileInfo(waar).absolutePath()))
        return false;
    pdf.setCopies(std::max(0, akopie));   // the copies asked for on paper, none for 0
    const Paginamaten maten = inkorfstaatpagina(pdf);
    inkorfstaat::Maten m;
    m.bovenmarge = maten.bovenmarge;
    m.regelhoogte = maten.regelhoogte;
    m.paginahoogte = pdf.pageHeight();
    const QList<inkorfstaat::Pagina> paginas = inkorfstaat::opmaken(g, m);

    afdrukken(pdf, paginas, maten.linkermarge);
    // A document that did not get out is never mailed nor booked; the
    // ledger's stamps stand, as a reprint pays the same rows again.
    if (!afdrukresultaat(pdf.endDoc(), document))
        return false;

    // A statement counts as mailed only when its mail went: after a failed
    // one the next print of the statement mails it again.
    if (laatstGemaild() != waar && (!mailenAangevinkt() || mailen(g, inkorfstaat::emailadres(t), waar)))
        laatstGemaild() = waar;

    // The statement is out whatever the ledger does; its failure is said.
    opslagresultaat(jaartotaal::boekenInBestand(g.boeking()),
                    QStringLiteral("De boeking in het jaartotaal (") + jaartotaal::bestand() + QLatin1Char(')'));
    return true;
}

void registreerinkorfstaat()
{
    basketing::koppelingen().inkorfstaatprinter = drukinkorfstaat;
}

} // namespace qor
