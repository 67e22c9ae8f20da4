#pragma once
// Printing the reports of the member print desk: each report is built as text
// (members/ledenlijsten.h and its neighbours) and placed here on the page
// printer, line by line from the margins that the shared page set-up gives.

#include "members/afstanden.h"
#include "members/labels.h"
#include "members/ledenrapport.h"
#include "platform/windows/dialogs.h"

namespace qor::members {

// Names the report's document: it is written as that PDF file in the
// program's "output" folder (and printed on the printer chosen, when one is),
// and the name is put on the clipboard. False (and said) when the folder
// cannot be made.
[[nodiscard]] bool documentnaamDoorgeven(const QString &naam);

// Margins and line height of a list (twips).
struct Regelmaten {
    double links = 0, boven = 0, hoogte = 0;
};
// The shared page set-up with the print font, paper A4 and block size 5.
Regelmaten paginaInstellen(qint16 grootte, qint16 kopregels, const QString &testregel);

// Prints the pages of a list from the top margin, one line height apart; a
// page that runs off the paper goes on at the top of the next. Does not end
// the print job.
void paginasPrinten(const Paginas &paginas, const Regelmaten &maten);
// Prints lines one below the other from the current position at `links`,
// leaving page breaks to the printer.
void regelsPrinten(const QStringList &regels, double links);
// Two booklets per sheet: the odd one from the top margin, the even one from
// half the paper height.
void boekjesPrinten(const QList<Boekje> &boekjes, const Regelmaten &maten);
// Labels at their places (millimetres), a new page for every sheet; lines in
// the font set, bar codes as KIX bars.
void labelsPrinten(const QList<Label> &labels);
// The same from a fresh portrait sheet in Arial 10, not bold: the labels of a
// race's participants.
void deelnemerlabelsPrinten(const QList<Label> &labels);

} // namespace qor::members
