/*
 * Prints one member's pigeons from the register's table, a fixed number to a page, each page
 * opening with its own heading and the list ending with closing lines that get the total. The
 * document name goes on the clipboard and to the print destination question before the printer is
 * touched; the set-up then gives the margins and spacing that the line printer `regel` works with.
 */
#include "members/windows/hoklijstprinten.h"

#include "core/globals.h"
#include "core/windows/printerinstellen.h"
#include "members/hokringen.h"
#include "members/hoklijst.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "platform/clock.h"

#include <QClipboard>
#include <QGuiApplication>

namespace qor {

using namespace hokringen;

bool printHoklijst(const Grid &flexhok, const QString &lidnr, const QString &naam)
{
    const QString nummer = lidnr.trimmed();
    const QString document = hoklijst::documentnaam(nummer);
    // The name goes on the clipboard, as the user is used to.
    if (QClipboard *cb = QGuiApplication::clipboard()) {
        cb->clear();
        cb->setText(document);
    }
    if (!afdrukbestemming(nullptr, document))
        return false;

    PagePrinter &p = printer();
    p.setFontSize(10);
    p.setFontBold(globals().Bold);
    double links = 0, boven = 0, breedte = 0, hoogte = 0, perPagina = 0;
    QString testregel(100, QLatin1Char('='));
    printerinstellen(globals().fontnaam, 10, 9, links, boven, breedte, hoogte, perPagina, 5, 5, testregel);

    // Fifty pigeons with the heading and the closing lines must fit on one
    // page; with the set-up's spacing they would run off it in landscape.
    constexpr int kRegelsOpPagina = 5 + hoklijst::kDuivenPerPagina + 2;
    // The divisor is 57 at fifty pigeons a page (5 + 50 + 2). qMin lets the spacing shrink to fit
    // but never grow beyond what the set-up gave.
    hoogte = qMin(hoogte, (p.pageHeight() - boven - 200) / kRegelsOpPagina);
    double y = boven;
    auto regel = [&](const QString &tekst) {
        p.setCurrentX(links);
        p.setCurrentY(y);
        p.print(tekst, false);
        y += hoogte;
    };
    int aantal = 0;
    for (int r = 1; r < flexhok.rows(); ++r) {
        // Tested before counting, so with fifty to a page rows 1 and 51 start one. Exactly fifty
        // rows open no second page, and an empty table prints the closing lines without a heading.
        if (aantal % hoklijst::kDuivenPerPagina == 0) {
            if (aantal > 0) {
                p.newPage();
                y = boven;
            }
            for (const QString &kop : hoklijst::kop(nummer, naam.trimmed(), Clock::currentDateTime()))
                regel(kop);
        }
        ++aantal;
        hoklijst::Duif d;
        d.land = flexhok.textMatrix(r, kLand);
        d.jaar = flexhok.textMatrix(r, kJaar);
        d.ring = flexhok.textMatrix(r, kRing);
        d.geslacht = flexhok.textMatrix(r, kMV);
        d.chip = flexhok.textMatrix(r, kChip);
        d.systeem = flexhok.textMatrix(r, kSysteem);
        d.datum = flexhok.textMatrix(r, kDatumVaccin);
        d.ladies = flexhok.textMatrix(r, kLadies);
        d.vaccin = flexhok.cellChecked(r, kVaccin) == CellCheck::Checked;
        regel(hoklijst::regel(d));
    }
    for (const QString &s : hoklijst::slot(aantal))
        regel(s);
    return p.endDoc();
}

} // namespace qor
