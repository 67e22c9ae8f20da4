/*
 * Places finished report texts, booklets and labels on the one page printer that `printer()`
 * gives, measured in twips. The routines share that printer's font, position and page, so the font
 * must be set before anything is measured or printed. A list takes its margins and line height
 * from `paginaInstellen` and hands them to `paginasPrinten` or `boekjesPrinten`; labels bring
 * their own places in millimetres, converted here.
 */
#include "members/windows/ledenrapportprinten.h"

#include "core/globals.h"
#include "core/windows/printerinstellen.h"
#include "platform/windows/pageprinter.h"

#include <QClipboard>
#include <QGuiApplication>

namespace qor::members {

namespace {

// The lowest a line may start; below it the list goes on on the next page.
constexpr double kOndermarge = 400;

// A label's line cut to the width of its own label: a long name never runs
// into the next one.
QString passend(const PagePrinter &p, QString tekst, double breedte)
{
    tekst = tekst.trimmed();
    // Measured in the font set at this moment, one character off the end at a time. When not even
    // one character fits the result is empty, which ends the loop.
    while (!tekst.isEmpty() && p.textWidth(tekst) > breedte)
        tekst.chop(1);
    return tekst;
}

} // namespace

// The clipboard is filled before the destination is asked for, so it holds the name even when the
// result is false.
bool documentnaamDoorgeven(const QString &naam)
{
    if (QClipboard *cb = QGuiApplication::clipboard()) {
        cb->clear();
        cb->setText(naam);
    }
    return afdrukbestemming(nullptr, naam);
}

// Margins and line height come back through the arguments of `printerinstellen`. What it leaves in
// `breedte` and `perPagina` is not passed on: `paginasPrinten` finds the end of the page itself
// from the line height.
Regelmaten paginaInstellen(qint16 grootte, qint16 kopregels, const QString &testregel)
{
    Regelmaten m;
    double breedte = 0, perPagina = 0;
    QString regel = testregel;
    printer().setFontBold(globals().Bold);
    printerinstellen(globals().fontnaam, grootte, PagePrinter::kPaperA4, m.links, m.boven, breedte, m.hoogte,
                     perPagina, 5, kopregels, regel);
    return m;
}

void paginasPrinten(const Paginas &paginas, const Regelmaten &maten)
{
    PagePrinter &p = printer();
    for (int i = 0; i < paginas.size(); ++i) {
        // The first page starts a new sheet only when something is already on the current one, so
        // a list can follow earlier output without printing over it or leaving a blank page.
        if (i > 0 || p.pageHasOutput())
            p.newPage();
        double y = maten.boven;
        for (const QString &regel : paginas[i]) {
            // The bottom of the line counts, not its top: with a page height of 16000 and lines of
            // 240, a line at 15360 ends at 15600 and still fits, the next one moves on. The second
            // test keeps a line already at the top margin where it is; otherwise a very tall line
            // would leave an empty page before it.
            if (y + maten.hoogte > p.pageHeight() - kOndermarge && y > maten.boven) {
                p.newPage();
                y = maten.boven;
            }
            p.setCurrentX(maten.links);
            p.setCurrentY(y);
            p.print(regel, false);
            y += maten.hoogte;
        }
    }
}

// Sets only the horizontal position; moving down is left to `print`, called here without the
// `false` that the routines keeping their own `y` pass.
void regelsPrinten(const QStringList &regels, double links)
{
    PagePrinter &p = printer();
    for (const QString &regel : regels) {
        p.setCurrentX(links);
        p.print(regel);
    }
}

void boekjesPrinten(const QList<Boekje> &boekjes, const Regelmaten &maten)
{
    PagePrinter &p = printer();
    // The second column starts 41 spaces to the right of the left margin, in the font in force.
    const double tweedeKolom = p.textWidth(QString(41, QLatin1Char(' ')));
    for (int i = 0; i < boekjes.size(); ++i) {
        // Odd as counted from one: index 0 is the first booklet and goes in the upper half.
        const bool oneven = i % 2 == 0;
        double y = oneven ? maten.boven : maten.boven + p.pageHeight() / 2;
        for (const QStringList &rij : boekjes[i]) {
            for (int c = 0; c < rij.size() && c < 2; ++c) {
                p.setCurrentX(maten.links + c * tweedeKolom);
                p.setCurrentY(y);
                p.print(rij[c], false);
            }
            y += maten.hoogte;
        }
        // A new sheet only after a lower booklet with another to follow: five booklets give a new
        // page after the second and the fourth, four only after the second, so no empty sheet
        // comes out at the end.
        if (!oneven && i + 1 < boekjes.size())
            p.newPage();
    }
}

void labelsPrinten(const QList<Label> &labels)
{
    PagePrinter &p = printer();
    // Starting from the first label's own sheet number avoids a blank page in front. Any change of
    // number starts a page, so the labels must come grouped by sheet: 1, 1, 2 gives one new page.
    int vel = labels.isEmpty() ? 0 : labels.first().vel;
    for (const Label &l : labels) {
        if (l.vel != vel) {
            p.newPage();
            vel = l.vel;
        }
        for (int i = 0; i < 3; ++i) {
            p.setCurrentX(l.plaats.links * PagePrinter::kTwipsPerMm);
            p.setCurrentY((l.plaats.boven + kRegelOffset[i]) * PagePrinter::kTwipsPerMm);
            p.print(passend(p, l.tekst.regels[i], l.plaats.breedte * PagePrinter::kTwipsPerMm), false);
        }
        if (!l.tekst.kix.isEmpty()) {
            p.setCurrentX(l.plaats.links * PagePrinter::kTwipsPerMm);
            p.setCurrentY((l.plaats.boven + kKixOffset) * PagePrinter::kTwipsPerMm);
            p.printKix(l.tekst.kix);
        }
    }
}

void deelnemerlabelsPrinten(const QList<Label> &labels)
{
    PagePrinter &p = printer();
    if (p.pageHasOutput())
        p.newPage();
    // The font is set before `labelsPrinten`, because that cuts the lines to the label width by
    // measuring them in it.
    p.setOrientation(PagePrinter::Portrait);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    p.setFontBold(false);
    labelsPrinten(labels);
}

} // namespace qor::members
