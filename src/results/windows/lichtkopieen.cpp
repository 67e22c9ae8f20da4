/*
 * Prints a copy of the arrival statement for each pool sheet of the organisation in hand.
 * kopieLichtstaten() first collects the sheets in a list of its own, then gathers member data,
 * pigeons and clocks per sheet, has the lines made and places them on the page printer. The
 * pigeons go through duivenVanBlad(), which puts them in order of position. The page set-up is
 * done once, and the print job is closed after the last sheet.
 */
#include "results/windows/lichtkopieen.h"

#include "results/naming.h"

#include "basketing/arrivals.h"
#include "basketing/arrivalstatement.h"
#include "basketing/clocks.h"
#include "basketing/windows/lichtstaat.h"
#include "core/globals.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "results/windows/lijstprinter.h"
#include "results/windows/uitslag.h"

#include <algorithm>
#include <utility>

namespace qor {

namespace {

// What is kept of a pool sheet once the store has moved on: the member, the basketing place and
// the number of positions entered.
struct Blad {
    QString lid, lokaal;
    qint64 inleg = 0;
};

// The member's pigeons at the positions 1 up to `inleg`, in that order; a
// position without a pigeon is passed over.
void duivenVanBlad(Grid &uit, RecordStore &duif, const Blad &b, int welkeSnelheid)
{
    Grid alle;
    // Room for the known columns or for each field of the store plus one, whichever is more; a
    // closed store counts as 0.
    alle.setCols(std::max<int>(duifkolom::Kolommen, duif.isOpen() ? duif.fieldCount() + 1 : 0));
    lichtduivenLaden(alle, duif, b.lid, false, welkeSnelheid);
    uit.setCols(alle.cols());
    uit.setRows(1);
    // With inleg 3 and pigeons at the positions 1 and 3, the result has two rows below the
    // heading. When two pigeons share a position, the first one found is taken.
    for (qint64 positie = 1; positie <= b.inleg; ++positie) {
        for (int r = 1; r < alle.rows(); ++r) {
            if (values::ValInt(alle.textMatrix(r, duifkolom::Get)) != positie)
                continue;
            uit.setRows(uit.rows() + 1);
            for (int c = 0; c < alle.cols(); ++c)
                uit.setTextMatrix(uit.rows() - 1, c, alle.textMatrix(r, c));
            break;
        }
    }
}

} // namespace

void kopieLichtstaten(Lijstcontext &ctx)
{
    Globals &g = globals();
    SharedObjects &s = shared();
    const RaceData &race = racedata();
    // The race name by the results window's one rule.
    g.wedvluchtnaam = uitslagnamen::uitslagnaam(g.wedvluchtcode, g.wedvlucht);

    // The copies exist on paper only, so without printing or a destination there is nothing to do.
    if (!ctx.printen || !lijstbestemming(nullptr))
        return;
    const int rij = std::clamp(ctx.organisatierij, 0, MaxOrganisaties);
    const QString org = race.organisatie(rij).left(3);

    // The sheets first: the statements move the pool store.
    QList<Blad> bladen;
    if (s.vspoule.isOpen()) {
        s.vspoule.setIndex(QStringLiteral("orglok"));
        for (s.vspoule.moveFirst(); !s.vspoule.eof(); s.vspoule.moveNext()) {
            const QString orglok = s.vspoule.text(QStringLiteral("orglok")).trimmed();
            // The keys are compared as text: for ABC, "ABC0123" falls between "ABC0000" and
            // "ABC9999", while "ABD0001" is passed over.
            if (orglok < org + QStringLiteral("0000") || orglok > org + QStringLiteral("9999"))
                continue;
            bladen.append({s.vspoule.text(QStringLiteral("Lid")).trimmed(), s.vspoule.text(QStringLiteral("Lokaal")),
                           values::ValInt(s.vspoule.text(QStringLiteral("Inleg")))});
        }
    }

    PagePrinter &p = printer();
    const Lichtstaatpagina pagina = lichtstaatopzet(p, g.Lettersize);
    Lichtstaatopmaak opmaak;
    opmaak.kopie = true;
    opmaak.organisatierijen = {rij};
    for (const Blad &b : std::as_const(bladen)) {
        const Lichtstaatgegevens d = lichtstaatgegevens(b.lid, b.lokaal);
        Grid duiven, klokken;
        duivenVanBlad(duiven, s.duif, b, g.Welke_snelheid);
        klokken.setCols(std::max<int>(klokkolom::Kolommen, s.klok.isOpen() ? s.klok.fieldCount() + 1 : 0));
        klokkenLaden(klokken, s.klok, b.lid);
        const QList<Staatregel> regels = lichtstaatregels(d, duiven, klokken, s.vspoule, s.duif, race, opmaak);
        lichtstaatplaatsen(p, pagina, regels, lichtstaatvervolg(d));
        p.newPage();
    }
    lijstAfsluiten();
}

} // namespace qor
