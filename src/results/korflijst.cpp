/*
 * Makes the basket list in two steps: lezen() collects the pigeons with their owners, and
 * opmaken() picks the wanted basket and breaks the pages. The two are tied by order: opmaken()
 * starts a page whenever the basket number changes, so pigeons that are not sorted by basket would
 * spread one basket over several pages.
 */
#include "results/korflijst.h"

#include "core/records.h"
#include "core/shared.h"
#include "platform/values.h"

namespace qor::mandenlijst {

using lijsten::rechts;

bool alleManden(int mand)
{
    return mand < 1 || mand > 9998;
}

lijsten::Document opmaken(const lijsten::Kop &kop, const QList<Duif> &duiven, int mand, bool voorPrinter)
{
    lijsten::Document doc;
    const bool alle = alleManden(mand);
    int vorige = 0;
    for (const Duif &d : duiven) {
        if (!alle && d.mand != mand)
            continue;
        // The test for an empty document matters for basket 0, which equals the starting value of
        // vorige: without it no page would exist for doc.last() to append to.
        if (doc.isEmpty() || d.mand != vorige) {
            const QString datum = voorPrinter
                ? values::Format(kop.losdatum, QStringLiteral("dd/MM/yyyy"))
                : values::Format(kop.losdatum, QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(" uur");
            doc.append(lijsten::Pagina{
                kop.organisatie + QStringLiteral(", ") + kop.wedvlucht + QStringLiteral(", losdatum/inkorfdatum: ")
                    + datum,
                QStringLiteral("MANDENLIJST."), QString(),
                voorPrinter ? QStringLiteral("NAAM                    NPO-LIDNR     ALU-RING    CHIP/BAND      MANDNR")
                            : QStringLiteral("NAAM                    NPO-LIDNR     ALU-RING     CHIP/BAND     MANDNR"),
                QString(71, QLatin1Char('*'))});
            vorige = d.mand;
        }
        // The widths 21, 12, 13, 11 and 14 add up to 71, the length of the line of asterisks.
        doc.last() << lijsten::links(d.naam.trimmed(), 21) + rechts(d.lidnr.trimmed(), 12)
                          + rechts(d.ring.trimmed(), 13) + rechts(d.chip, 11)
                          + rechts(values::Format(d.mand, QStringLiteral("##0")), 14);
    }
    return doc;
}

QList<Duif> lezen()
{
    QList<Duif> duiven;
    RecordStore &duif = shared().duif;
    if (!duif.isOpen())
        return duiven;
    // This index supplies the basket order on which the page breaks of opmaken() depend.
    duif.setIndex(QStringLiteral("Mandnr"));
    for (duif.moveFirst(); !duif.eof(); duif.moveNext()) {
        Duif d;
        d.mand = int(duif.number(QStringLiteral("Mandnr")));
        d.lidnr = duif.text(QStringLiteral("Lid")).trimmed();
        d.ring = duifRingkey(duif);
        d.chip = duif.text(QStringLiteral("Chipring")).trimmed();
        // Without a chip ring the two rubber bands take its place, for example "123/456".
        if (d.chip.isEmpty())
            d.chip = duif.text(QStringLiteral("1e-band")).trimmed() + QLatin1Char('/')
                + duif.text(QStringLiteral("2e-band")).trimmed();
        duiven.append(d);
    }
    // The member store is searched after the walk: it must not move the
    // pigeon store's position.
    for (Duif &d : duiven) {
        bool gevonden = false;
        d.naam = lijsten::lidnaam(d.lidnr, &gevonden);
        RecordStore &lid = shared().lid;
        // lidnaam() leaves the member store on the record it found, so the number can be read from
        // there. When the member is not found, the number from the pigeon record stays and the
        // name is empty.
        if (gevonden)
            d.lidnr = lid.text(QStringLiteral("NPO-lidnr")).trimmed();
    }
    return duiven;
}

QString geenGegevens(int mand)
{
    return QStringLiteral("er zijn geen gegevens voor mandnr: ") + values::Str(mand) + QStringLiteral(" in het bestand!!");
}

} // namespace qor::mandenlijst
