/*
 * Composes the text of address labels and works out where they land on a sheet. The text comes
 * from a filtered walk over the shared member store or from one row of the member table, and both
 * routes use the same test for the bar code. Placing is a separate step that takes finished texts
 * in list order and needs no store.
 */
#include "members/labels.h"

#include "core/kix.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "members/ledentabel.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor::members {

namespace {

constexpr double kEersteBoven = 16;
constexpr double kRijHoogte = 33.9;
constexpr double kEersteLinks = 8;

double kolomStap(int kolommen)
{
    return kolommen == 2 ? 102.5 : 66.5;
}

// The white edge between a label's text and the next label (mm).
constexpr double kTekstrand = 6;

QString kixRegel(const QString &adres, const QString &postcode, bool metKix)
{
    // Only a postcode that starts with a number can carry a bar code.
    if (!metKix || values::Val(postcode) <= 0)
        return QString();
    return kixcode(adres, postcode);
}

} // namespace

LabelPlaats labelPlaats(int plaats, int kolommen)
{
    LabelPlaats p;
    // The added fraction makes the rounding go up to the next whole row. With two columns, places
    // 1 and 2 give 0.75 and 1.25, both row 1, and place 3 gives 1.75, row 2. With three columns,
    // place 3 gives 1.3 and place 4 gives 1.63.
    p.rij = int(values::roundHalfEven(double(plaats) / kolommen + (kolommen == 2 ? 0.25 : 0.3)));
    p.kolom = plaats % kolommen == 0 ? kolommen : plaats % kolommen;
    p.boven = kEersteBoven + kRijHoogte * (p.rij - 1);
    p.links = values::roundHalfEven(kEersteLinks + kolomStap(kolommen) * (p.kolom - 1));
    p.breedte = kolomStap(kolommen) - kTekstrand;
    return p;
}

QList<Label> labelsPlaatsen(const QList<LabelTekst> &teksten, int kolommen)
{
    QList<Label> labels;
    const int perVel = kolommen * kLabelRijen;
    int vel = 0, plaats = 1;
    for (const LabelTekst &t : teksten) {
        labels.append({vel, labelPlaats(plaats, kolommen), t});
        // With two columns a sheet holds 16 labels, so after place 16 the count goes back to 1 on
        // the next sheet.
        if (++plaats > perVel) {
            plaats = 1;
            ++vel;
        }
    }
    return labels;
}

QList<LabelTekst> clubLabels(const QString &club, bool metKix)
{
    RecordStore &lid = shared().lid;
    const QString nr = club.trimmed();
    const bool alle = nr == kAlleVerenigingen;
    // Club 2563 gives the range 25630000 to 25639999.
    const QString van = alle ? QStringLiteral("00000000") : nr + QStringLiteral("0000");
    const QString tot = alle ? QStringLiteral("99999999") : nr + QStringLiteral("9999");
    QList<LabelTekst> labels;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    if (!lid.setFilter(QStringLiteral("field(\"npo-lidnr\")>=\"%1\" and field(\"npo-lidnr\")<=\"%2\"").arg(van, tot)))
        return labels;
    for (lid.findFirst(); !lid.eof(); lid.findNext()) {
        const LidGegevens g = huidigLid();
        // A member of a combination is reached through the combination's label.
        if (values::Val(g.kombinatie) != 0 && values::Val(g.lidnr.mid(4, 4)) <= 8999)
            continue;
        LabelTekst t;
        t.regels[0] = QStringLiteral("(") + g.lidnr.left(8) + QStringLiteral(")  ") + g.naam;
        t.regels[1] = g.adres;
        t.regels[2] = g.postcode + QStringLiteral("  ") + g.woonplaats;
        t.kix = kixRegel(g.adres.trimmed(), g.postcode.trimmed(), metKix);
        labels << t;
    }
    // The store is shared, so the filter must not outlive this walk.
    lid.setFilter(QString());
    return labels;
}

LabelTekst groepLabel(const Grid &leden, int r, bool metKix)
{
    LabelTekst t;
    t.regels[0] = QStringLiteral("(") + leden.textMatrix(r, NPOlidnr).left(8) + QStringLiteral(")  ")
                  + leden.textMatrix(r, Naam).trimmed();
    t.regels[1] = leden.textMatrix(r, Adres).trimmed();
    t.regels[2] = leden.textMatrix(r, Postcode).trimmed() + QStringLiteral("  ") + leden.textMatrix(r, Woonplaats).trimmed();
    t.kix = kixRegel(leden.textMatrix(r, Adres), leden.textMatrix(r, Postcode).trimmed(), metKix);
    return t;
}

QString labelsTxtRegel(const Grid &leden, int r)
{
    // Four characters of the number are written here, the club part, where the printed label shows
    // eight.
    return QStringLiteral("(") + leden.textMatrix(r, NPOlidnr).left(4) + QStringLiteral(")  ")
           + links(leden.textMatrix(r, Naam), 22) + links(leden.textMatrix(r, Adres), 32)
           + links(leden.textMatrix(r, Postcode), 10) + links(leden.textMatrix(r, Woonplaats), 22);
}

} // namespace qor::members
