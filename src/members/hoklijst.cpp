/*
 * Builds the loft list as fixed-width text: heading lines, one line for each pigeon and closing
 * lines. The columns line up only through the padding in the pigeon line, so a change of width
 * there has to be matched in the heading text.
 */
#include "members/hoklijst.h"

#include "platform/values.h"

namespace qor::hoklijst {

namespace {

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

QString regel(const Duif &d)
{
    // The widths below add up to 94, the length of the ruled line in the heading. Padding does not
    // cut, so a longer value pushes the rest of its line to the right.
    QString r = d.land.leftJustified(8);
    r += values::Format(values::Val(d.jaar), QStringLiteral("00"));
    r += QLatin1Char('-');
    // Ring 123456 becomes "0123456", then gets one blank in front to fill eight places.
    r += values::Format(values::Val(d.ring), QStringLiteral("#0000000")).rightJustified(8);
    r += blanks(5);
    const QString g = d.geslacht.trimmed();
    r += g.isEmpty() ? QStringLiteral(" ") : g.left(1);
    r += blanks(5);
    r += d.chip.leftJustified(8);
    r += blanks(5);
    r += d.systeem.leftJustified(18);
    r += blanks(1);
    if (d.vaccin) {
        const QDate dt = values::parseDate(d.datum.trimmed());
        // Both outcomes take 12 places: "Ok  " plus eight for the date or blanks, against "Niet
        // Ok" plus five blanks. This keeps the last column in place.
        r += QStringLiteral("Ok  ") + (dt.isValid() ? values::Format(dt, QStringLiteral("dd-mm-yy")) : blanks(8));
    } else {
        r += QStringLiteral("Niet Ok     ");
    }
    r += d.ladies.rightJustified(20);
    return r;
}

QStringList kop(const QString &lidnr, const QString &naam, const QDateTime &nu)
{
    return {QStringLiteral("HOKRINGENLIJST van:") + lidnr + QStringLiteral("; ") + naam,
            QStringLiteral("Printdatum/tijd: ") + values::Format(nu, QStringLiteral("dd-mm-yyyy hh:nn:ss")),
            QString(),
            QStringLiteral("Nat   Jaar-Voetring   M/V     Chipring     Systeem            Vaccin-Datum            Ladies-L"),
            QString(94, QLatin1Char('='))};
}

QStringList slot(int aantal)
{
    return {QString(92, QLatin1Char('=')),
            QStringLiteral("Aantal duiven in het hokringenbestand:") + values::Str(aantal)};
}

QString documentnaam(const QString &lidnr)
{
    return lidnr + QStringLiteral("-Hokringenlijst.pdf");
}

} // namespace qor::hoklijst
