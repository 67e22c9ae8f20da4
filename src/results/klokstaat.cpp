/*
 * Lays out a form for noting clock times by hand, from rows gathered out of the race stores.
 * lezen() chooses the source: the clock store when it holds records, otherwise the pool sheets of
 * one organisation. The klokken flag travels with the rows, because opmaken() needs it to know
 * whether to fill the clock column. opmaken() itself works only on what it is given and touches no
 * store.
 */
#include "results/klokstaat.h"

#include "core/shared.h"
#include "platform/values.h"

namespace qor::klokstaat {

namespace {

constexpr int kRijenPerPagina = 25;

// An owner missing from the member store is named by his member number, so
// that no row carries another member's name.
QString eigenaar(const QString &lidnr)
{
    bool gevonden = false;
    const QString naam = lijsten::lidnaam(lidnr, &gevonden);
    return gevonden ? naam : lidnr.trimmed();
}

} // namespace

lijsten::Document opmaken(const lijsten::Kop &kop, const Invoer &invoer)
{
    lijsten::Document doc;
    int teller = 0;
    for (const Rij &rij : invoer.rijen) {
        ++teller;
        // With 25 rows to a page, row 1 opens the first page and rows 25, 50 and so on open the
        // next ones. Row 1 must open a page, since doc.last() below needs one to append to.
        if (teller == 1 || teller % kRijenPerPagina == 0) {
            doc.append(lijsten::Pagina{
                kop.organisatie + QStringLiteral(", ") + kop.wedvlucht + QStringLiteral(", losdatum/inkorfdatum: ")
                    + values::Format(kop.losdatum, QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(" uur"),
                QStringLiteral("KLOKKENSTAAT van inzetlokaal: ") + rij.lokaal,
                QString(),
                QStringLiteral("Naam                  | Kloknummer | tijd van | vak bij | vak bij | tijd van | bijzonderh."),
                QStringLiteral("                                      aanslag | uitreik | binnenk |   afslag |"),
                QString(90, QLatin1Char('='))});
        }
        // Cut or padded to 11 places, so that the bar after it stays under the bar of the heading.
        const QString klok = invoer.klokken ? values::padRight(rij.systeem.left(11), 11) : QString(11, QLatin1Char(' '));
        doc.last() << lijsten::links(rij.naam.trimmed(), 22) + QLatin1Char('|') + klok
                          + QStringLiteral(" |          |         |         |          |")
                   << QString(90, QLatin1Char('-'));
    }
    return doc;
}

Invoer lezen(const QString &org3)
{
    Invoer invoer;
    RecordStore &klok = shared().klok;
    // An open but empty clock store falls through to the pool sheets.
    if (klok.isOpen() && klok.recordCount() > 0) {
        invoer.klokken = true;
        klok.setIndex(QStringLiteral("SLEUTEL"));
        for (klok.moveFirst(); !klok.eof(); klok.moveNext())
            invoer.rijen.append({eigenaar(klok.text(QStringLiteral("Lid"))), klok.text(QStringLiteral("Systeem")),
                                 klok.text(QStringLiteral("Ver")).trimmed()});
        return invoer;
    }
    RecordStore &poule = shared().vspoule;
    if (!poule.isOpen())
        return invoer;
    poule.setIndex(QStringLiteral("Pkey"));
    for (poule.moveFirst(); !poule.eof(); poule.moveNext()) {
        // The store is walked from end to end, since records of other organisations may lie
        // anywhere in the key order.
        if (!poule.text(QStringLiteral("OrgLid")).startsWith(org3, Qt::CaseInsensitive))
            continue;
        invoer.rijen.append({eigenaar(poule.text(QStringLiteral("Lid"))), QString(),
                             poule.text(QStringLiteral("Lokaal")).trimmed()});
    }
    return invoer;
}

} // namespace qor::klokstaat
