/*
 * Takes one race out of a championship's records, either to count it afresh or to remove it for
 * good. korrigeerIn does the shared work on an open store: it settles the race column, stores the
 * list of race codes and changes the records inside a Werkset. Its two callers then write that set
 * back, one on a store it is handed and one on a store it opens itself inside a batch. The set may
 * be written only when it exists and no message was set.
 */
#include "championships/correction.h"

#include "championships/store.h"
#include "championships/tally.h"
#include "core/keyedfile.h"
#include "core/storebatch.h"

#include <cmath>

namespace qor::kampioen {

// Works on either store type. The set is the caller's, because the changed records still have to
// be written after this returns; it stays empty on the early exits that come before a column is
// known.
template<typename Bestand>
Correctie korrigeerIn(Bestand &bestand, const QString &wedvluchtcode, const Kampioenschap &regels, bool verwijderen,
                      const std::function<void(int, int)> &voortgang, std::optional<Werkset> &set)
{
    Correctie uit;
    const int soort = regels.soortkamp;
    if (soort == Samengesteld)
        return uit;
    if (!bestand.isOpen()) {
        uit.melding = QStringLiteral("Het kampioenschapsbestand is niet geopend.");
        return uit;
    }
    const QString codes = bestand.readDict(VluchtcodesNaam);
    QString nieuw = codes;
    // This call may give the race a new column in the working copy of the codes. It is skipped on
    // removal, so a race that was never counted gets no column just to be taken out.
    if (!verwijderen && vluchtkolom(nieuw, wedvluchtcode) > AantalVluchten) {
        uit.melding = QStringLiteral("Er zijn al %1 wedvluchten geteld: deze wedvlucht past niet meer in het kampioenschap.")
                          .arg(AantalVluchten);
        return uit;
    }
    const int kolom = bestaandeVluchtkolom(nieuw, wedvluchtcode);
    // Column 0 means the race has no column here: nothing changes, and the result still counts as
    // a success.
    if (kolom == 0)
        return uit;
    if (verwijderen) {
        // The column emptied is the one retired, so a later count of the
        // race gets a column of its own.
        QStringList delen = nieuw.split(QLatin1Char('@'));
        // The element is replaced, not dropped, since the position in the list is the column
        // number. With column 2, "@A@B@C" becomes "@A@XXX@C"; dropping B would make C read the
        // column of B.
        delen[kolom] = QStringLiteral("XXX");
        nieuw = delen.join(QLatin1Char('@'));
    }
    // Only records with something in the race column or the prize counters
    // change; the percentage kind recomputes every record.
    set.emplace(bestand, kolom, soort == HoogstePercentage ? Werkset::Lezing::Alles : Werkset::Lezing::MetRaceWaarde);
    if (!set->gelezen()) {
        uit.melding = QStringLiteral("Het kampioenschapsbestand kon niet worden gelezen: %1").arg(bestand.lastError());
        return uit;
    }
    if (!set->legen()) {
        uit.melding = QStringLiteral("Het kampioenschapsbestand kon niet worden bijgewerkt: %1").arg(bestand.lastError());
        return uit;
    }
    // Written only when the list changed, by a new column or by a retired code.
    if (nieuw != codes && !bestand.writeDict(VluchtcodesNaam, nieuw)) {
        uit.melding = QStringLiteral("De lijst van getelde wedvluchten kon niet worden opgeslagen.");
        return uit;
    }
    uit.novlucht = kolom;

    const int n = voortgang ? bestand.info() : 0;
    int nr = 0;
    set->elk([&](Kamprecord &r) {
        if (voortgang)
            voortgang(++nr, n);
        double &v = set->vlucht(r);
        // For this kind the column is emptied before percentageTotalen runs, so the race no longer
        // weighs in the new percentage. The score and the prize counters are not lowered here.
        if (soort == HoogstePercentage) {
            // The percentage follows the races that are left.
            v = 0;
            percentageTotalen(r, regels.aantalvluchten);
            set->gewijzigd(r, false);
            return;
        }
        // Taken before v is cleared: v refers to the record's own value, and both the score step
        // and the final call need to know what it was.
        const bool telde = v > 0;
        // A race value holds the counted pigeons as multiples of Telduif, with the points as the
        // rest. A value of 3 x Telduif + 12.5 therefore lowers the score by 3.
        if (telde)
            r.Score = qint16(r.Score - std::floor(v / Telduif));
        // Cleared for every record visited, also when this race did not count for it.
        r.Prijs = 0;
        r.Prijsget = 0;
        v = 0;
        r.Afstand = 0;
        set->gewijzigd(r, telde);
    });
    return uit;
}

// The template body lives in this source file, so each store type it serves is instantiated here;
// another type needs its own line.
template Correctie korrigeerIn<KeyedFile>(KeyedFile &, const QString &, const Kampioenschap &, bool,
                                          const std::function<void(int, int)> &, std::optional<Werkset> &);
template Correctie korrigeerIn<Kamplog>(Kamplog &, const QString &, const Kampioenschap &, bool,
                                        const std::function<void(int, int)> &, std::optional<Werkset> &);

// Opens no batch of its own. The code list is stored before the records, and a record that fails
// to write is counted and reported while the others are not undone here.
Correctie korrigeer(KeyedFile &bestand, const QString &wedvluchtcode, const Kampioenschap &regels, bool verwijderen,
                    const std::function<void(int, int)> &voortgang)
{
    std::optional<Werkset> set;
    Correctie uit = korrigeerIn(bestand, wedvluchtcode, regels, verwijderen, voortgang, set);
    if (set && uit.melding.isEmpty()) {
        uit.schrijffouten = set->wegschrijven(regels.aantalvluchten, regels.telling);
        if (uit.schrijffouten > 0)
            uit.melding = QStringLiteral("%1 deelnemers konden niet worden opgeslagen.").arg(uit.schrijffouten);
    }
    return uit;
}

Correctie korrigeerKampioenschap(const QString &org, const QString &wedvluchtcode, const Kampioenschap &regels,
                                 bool verwijderen, const std::function<void(int, int)> &voortgang)
{
    Correctie uit;
    Kamplog bestand;
    uit.melding = openVoorRun(bestand, org, regels.kampno);
    if (!uit.melding.isEmpty())
        return uit;
    // The batch must start before korrigeerIn, which already writes the code list; otherwise a
    // rollback could not undo that write.
    if (!bestand.begin()) {
        uit.melding = QStringLiteral("Kampioenschap %1 is niet opgeslagen: %2").arg(regels.kampno).arg(bestand.lastError());
        return uit;
    }
    // The race goes out of every record or out of none.
    std::optional<Werkset> set;
    // Replaces the whole result, including the message field that was used for opening the store.
    uit = korrigeerIn(bestand, wedvluchtcode, regels, verwijderen, voortgang, set);
    if (set && uit.melding.isEmpty()) {
        uit.schrijffouten = set->wegschrijven(regels.aantalvluchten, regels.telling);
        if (uit.schrijffouten > 0)
            uit.melding = QStringLiteral("%1 deelnemers konden niet worden opgeslagen.").arg(uit.schrijffouten);
    }
    // A message or a single refused record rolls everything back, the code list included. A race
    // that was not found is no failure and goes to the commit with nothing changed.
    if (!uit.gelukt())
        bestand.rollback();
    else if (!bestand.commit())
        uit.melding = QStringLiteral("Kampioenschap %1 is niet opgeslagen: %2").arg(regels.kampno).arg(bestand.lastError());
    return uit;
}

} // namespace qor::kampioen
