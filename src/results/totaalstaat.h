#pragma once
// The total statement of an organisation from the race's pool sheets: per
// basketing centre ("Verzamelstaat per vereniging") or per participant
// ("Totaalstaat per liefhebber", with the organisation's cost account), and
// the same statement per participant as the lines of the on-screen recap.

#include "race_setup/kosten.h"
#include "results/lijstdocument.h"

namespace qor::totaalstaat {

struct Blad {
    QString lid;                 // member number, trimmed
    QString naam;                // printed name (empty: no longer in the member store)
    QString lokaal;              // basketing location
    QString reserve;             // walk order: organisation, location, member
    Poulestaattelling telling;   // counts and fees
    QString uitslag;             // "Uitslag" as stored
    QString bedrag;              // "Bedrag": amount due as text
    bool invlieg = false;        // brings fly-in pigeons (counted in pool 36)
};

enum class Vorm { PerCentrum, PerDeelnemer };

// The organisation's totals over its sheets, a sheet whose member was
// deleted after basketing included.
struct Totalen {
    std::array<qint64, AantalPoules + 1> poule{};
    qint64 deelnemers = 0, lijsten = 0;
    qint64 invliegduiven = 0, invliegers = 0;   // every fly-in sheet
    QList<int> inGebruik;                       // pools whose total is above 0
};
Totalen totaliseren(const QList<Blad> &bladen);

// "Bedrag" read as euros by the one money reading (values::centen), in cents.
qint64 bedragCenten(const QString &bedrag);

// The statement of one organisation: `bladen` in walk order, pages of
// `regelsPerPagina` lines under the five heading lines. `voorPrinter` places
// the closing lines as on paper; otherwise as in the text file.
lijsten::Document opmaken(const lijsten::Kop &kop, const PouleSysteemRecord &ps, const QList<Blad> &bladen, Vorm vorm,
                          int regelsPerPagina, bool voorPrinter);

// The on-screen recap: every line with four blanks before it; the member
// number is set on the participant lines only.
struct Recapregel {
    QString tekst;
    QString lid;
};
QList<Recapregel> recap(const QString &organisatietekst, const QString &wedvlucht, const QDateTime &losdatum,
                        const PouleSysteemRecord &ps, const QList<Blad> &bladen);

// The pool sheets of the organisation `org3` from the open stores, in walk
// order.
QList<Blad> lezen(const QString &org3);

} // namespace qor::totaalstaat
