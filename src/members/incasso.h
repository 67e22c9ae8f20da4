#pragma once
// The club's direct-debit data: section [Incasso] of the settings file and
// the five program-wide values that start-up also reads. The settlements print
// the creditor id and the collection date for members who pay by direct debit.

#include <QString>

namespace qor::members {

// The five keys as the settings file holds them (dates as typed).
struct Incassogegevens {
    QString incassantid;          // "Incassant ID"
    QString machtigingskenmerk;   // "Machtigingskenmerk"
    QString datummachtiging;      // "Datum machtiging"
    QString datumincasso;         // "Datum incasso"
    QString printen;              // "Printen op afrekening", "0" or "1"
};

// Reads the five keys (a missing key reads as "").
Incassogegevens leesincasso();
// Takes the values into the program-wide values: the texts as they stand, the
// dates and the tick only when they read as a date or a number (otherwise the
// value keeps what it had).
void incassonaarglobals(const Incassogegevens &gegevens);
// The program-wide values as the window's boxes show them (dates "dd-mm-yyyy",
// empty when unset; the tick "0" or "1").
Incassogegevens incassouitglobals();
// Writes the five keys in one safe rewrite of the settings file; false (and
// nothing written) when it could not be written.
[[nodiscard]] bool schrijfincasso(const Incassogegevens &gegevens);
// Writes "Datum incasso" alone (the box writes it as it is typed).
[[nodiscard]] bool schrijfdatumincasso(const QString &tekst);

} // namespace qor::members
