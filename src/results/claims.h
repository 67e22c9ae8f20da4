#pragma once
// The statement of changes after claims ("Overzicht wijzigingen na
// reclamatie"): the prize list of the race's first computation ("-pr.old")
// against the current one ("-pr.new"), prize by prize, with the money every
// change takes away (MINUS) or adds (PLUS).

#include "results/lijstdocument.h"
#include "results/prizefile.h"

#include <functional>

namespace qor::reclamaties {

struct Lidgegevens {
    bool gevonden = false;
    QString club;    // the first four characters of the member number
    QString naam;    // printed name
};
using Lidzoeker = std::function<Lidgegevens(const QString &lidnr)>;

struct Kop {
    lijsten::Kop lijst;
    qint64 aantalduiven = 0;
};

struct Uitkomst {
    lijsten::Document document;   // no pages when nothing changed
    qint64 minus = 0, plus = 0;   // cents
};

// Compares the two prize lists. A page holds `regelsPerPagina` change lines
// under its heading.
Uitkomst vergelijken(const QList<PrRecord> &oud, const QList<PrRecord> &nieuw, const Kop &kop,
                     const Lidzoeker &zoeker, int regelsPerPagina);

// The member store as Lidzoeker.
Lidgegevens lidUitBestand(const QString &lidnr);

} // namespace qor::reclamaties
