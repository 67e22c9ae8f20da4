/*
 * Carries the direct-debit data between the settings file, the program-wide values and the texts
 * of a form. Incassogegevens is the text form in between: file and globals do not touch each other
 * directly, so a caller that writes the file must also call incassonaarglobals to make the running
 * program follow.
 */
#include "members/incasso.h"

#include "core/globals.h"
#include "core/settings.h"
#include "platform/values.h"

#include <cmath>

namespace qor::members {

namespace {

const QString kSectie = QStringLiteral("Incasso");

QString lees(const char *sleutel)
{
    return leesini(inipad(), kSectie, QString::fromLatin1(sleutel));
}

bool schrijf(const char *sleutel, const QString &waarde)
{
    return schrijfini(inipad(), kSectie, QString::fromLatin1(sleutel), waarde);
}

// A text that is no date leaves the target alone, so an emptied date box does not clear the date
// held in memory.
void leesdatum(const QString &tekst, QDate &doel)
{
    const QDate d = values::parseDate(tekst);
    if (d.isValid())
        doel = d;
}

QString datumtekst(const QDate &d)
{
    return d.isValid() ? values::Format(d, QStringLiteral("dd-mm-yyyy")) : QString();
}

} // namespace

Incassogegevens leesincasso()
{
    // The values are matched to the fields by position. All are strings, so a swapped pair would
    // still compile.
    return {lees("Incassant ID"), lees("machtigingskenmerk"), lees("Datum machtiging"), lees("Datum incasso"),
            lees("Printen op afrekening")};
}

void incassonaarglobals(const Incassogegevens &gegevens)
{
    Globals &g = globals();
    // Unlike the dates, these texts are taken even when empty.
    g.incassantid = gegevens.incassantid;
    g.machtigingskenmerk = gegevens.machtigingskenmerk;
    leesdatum(gegevens.datummachtiging, g.machtigingsdatum);
    leesdatum(gegevens.datumincasso, g.incassodatum);
    double printen = 0;
    // The range test comes before the conversion to 32 bits: 3000000000 is ignored and the old
    // setting stays.
    if (values::IsNumeric(gegevens.printen, &printen) && std::fabs(printen) <= 2147483647.5)
        g.incassoprinten = qint32(values::CLng(printen));
}

Incassogegevens incassouitglobals()
{
    const Globals &g = globals();
    // Any non-zero setting is shown as "1".
    return {g.incassantid, g.machtigingskenmerk, datumtekst(g.machtigingsdatum), datumtekst(g.incassodatum),
            g.incassoprinten ? QStringLiteral("1") : QStringLiteral("0")};
}

bool schrijfincasso(const Incassogegevens &gegevens)
{
    // One rewrite of the settings file: a stop never leaves the form half
    // written (a new creditor id with the old mandate, say).
    return schrijfini(inipad(), kSectie,
                      {{QStringLiteral("Incassant ID"), gegevens.incassantid},
                       {QStringLiteral("Machtigingskenmerk"), gegevens.machtigingskenmerk},
                       {QStringLiteral("Datum machtiging"), gegevens.datummachtiging},
                       {QStringLiteral("Datum incasso"), gegevens.datumincasso},
                       {QStringLiteral("Printen op afrekening"), gegevens.printen}});
}

// The text is stored unchecked, so a half-typed date can be in the file; leesdatum passes over it
// if it does not parse.
bool schrijfdatumincasso(const QString &tekst)
{
    return schrijf("Datum incasso", tekst);
}

} // namespace qor::members
