/*
 * Makes the control statement per participant. selecteren narrows vspoule to the wanted sheets,
 * deelnemers walks that selection and gathers costs, pigeons and address for each sheet, and
 * kontrolelijst lays the result out in pages. duifregel and pouleblok supply the text rows in
 * between. The first three have to run in that order, because deelnemers takes whatever selection
 * vspoule holds. Once the participants are collected, the layout uses no store.
 */
#include "championships/kontrole.h"

#include "core/globals.h"
#include "core/kix.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "race_setup/outline.h"

#include <algorithm>
#include <cmath>

namespace qor::kontrole {

namespace {

using lijsten::links;
using lijsten::rechts;

// The columns line up with the widths used in duifregel, so a change in one needs the same change
// in the other.
const QString kTabelkop = QStringLiteral(" Get   1e-band   2e-band    Chipring     J-Aluring     zetslag    afslag  verloop"
                                         "   constatage    zuiv-tijd     snelheid");
const QString kStreep = QString(120, QLatin1Char('-'));

// A pool gets a column when its name begins with a digit, one of seven
// signs or a capital letter.
bool benoemd(const QString &naam)
{
    // An empty name gives 0 and so no column, and a name starting with a small letter (from 97)
    // falls outside the range as well.
    const ushort c = naam.isEmpty() ? 0 : naam.at(0).unicode();
    return c >= 48 && c <= 90;
}

QString tijd(const QDateTime &dt, const char *patroon)
{
    return dt.isValid() ? values::Format(dt, QString::fromLatin1(patroon)) : QString();
}

// Band number 0 means no band and prints as blanks; 123 prints as 0123.
QString bandtekst(double band)
{
    return band == 0 ? QString(4, QLatin1Char(' ')) : values::Format(band, QStringLiteral("##0000"));
}

// The speed as the statement prints it: the unit's pattern with a blank in
// front, cut to seven characters.
QString snelheidtekst(double meterPerSeconde, int welkeSnelheid)
{
    // Unit 1 has two decimals, unit 3 one, and other values four.
    const char *patroon = welkeSnelheid == 1 ? "0000.00" : welkeSnelheid == 3 ? "00000.0" : "00.0000";
    QString t = QLatin1Char(' ')
        + values::Format(snelheidineenheid(meterPerSeconde, welkeSnelheid), QString::fromLatin1(patroon));
    // Cutting does not round: in unit 1 the value 1234.56 gives " 1234.56", eight characters, and
    // prints as " 1234.5".
    return t.size() > 7 ? t.left(7) : values::padLeft(t, 7);
}

} // namespace

// Sets the index that belongs to the range before setting the range, and returns whether the store
// accepted it. Bounds are texts that begin with the organisation code, so sheets of other
// organisations fall outside.
bool selecteren(RecordStore &vspoule, Soort soort, const QString &org, const QString &waarde)
{
    const QString w = waarde.trimmed();
    switch (soort) {
    case Soort::Lid:
        vspoule.setIndex(QStringLiteral("Orglid"));
        // Equal lower and upper bounds leave just this member's key.
        return vspoule.setRange(QStringLiteral("Orglid"), org + w, org + w);
    case Soort::Vereniging:
        vspoule.setIndex(QStringLiteral("Orglid"));
        // The association code is completed with four digits: 1234 covers members 12340000 up to
        // 12349999 within the organisation.
        return vspoule.setRange(QStringLiteral("Orglid"), org + w + QStringLiteral("0000"),
                                org + w + QStringLiteral("9999"));
    case Soort::Alle:
        vspoule.setIndex(QStringLiteral("reserve"));
        // Twelve digits follow the organisation code, all zeros to all nines, which spans every
        // numeric key of that length.
        return vspoule.setRange(QStringLiteral("reserve"), org + QString(12, QLatin1Char('0')),
                                org + QString(12, QLatin1Char('9')));
    case Soort::Centrum:
        vspoule.setIndex(QStringLiteral("reserve"));
        // Eight digits follow the centre code; with a code of four characters the bounds are as
        // long as those for all participants.
        return vspoule.setRange(QStringLiteral("reserve"), org + w + QString(8, QLatin1Char('0')),
                                org + w + QString(8, QLatin1Char('9')));
    case Soort::Geen:
        // Here org and waarde are not used and the index is left as it is.
        return vspoule.setFilter(QString());
    }
    return false;
}

// Builds the row from left to right and returns what it has so far when the clock data is missing,
// so such a row ends after the ring. It changes the index and position of klok but leaves duif
// where the caller has it.
QString duifregel(const RecordStore &duif, RecordStore &klok, int welkeSnelheid)
{
    QString r = rechts(values::Format(duif.number(QStringLiteral("Get(1)")), QStringLiteral("###0")), 4)
        + rechts(bandtekst(duif.number(QStringLiteral("1e-band"))), 10)
        + rechts(bandtekst(duif.number(QStringLiteral("2e-band"))), 10);
    const QString chip = duif.text(QStringLiteral("Chipring")).trimmed();
    r += rechts(chip.isEmpty() ? QString(8, QLatin1Char(' ')) : chip, 12)
        + rechts(duifRingkey(duif), 14);
    if (!klok.isOpen())
        return r;
    klok.setIndex(QStringLiteral("SLEUTEL"));
    const QString lid = duif.text(QStringLiteral("Lid")).trimmed();
    // The clock record is found by the member together with the clock number stored with the
    // pigeon, since a member may have more than one clock.
    if (klok.seek(klokSleutel(lid, int(duif.number(QStringLiteral("Kloknr-1"))))) != 0)
        return r;
    r += tijd(klok.field(QStringLiteral("ZETSLAG")).toDateTime(), "    ddd,hh:nn")
        + tijd(klok.field(QStringLiteral("M_KLOK")).toDateTime(), "  ddd,hh:nn")
        + QString(4, QLatin1Char(' ')) + rechts(klok.text(QStringLiteral("VERLOOP")).trimmed(), 5);
    // The time is kept as digits without separators and may lack leading zeros: 93005 is filled up
    // to 093005 and prints as 09:30:05.
    const QString c = values::padLeft(duif.text(QStringLiteral("Const-tijd")).trimmed(), 6).replace(QLatin1Char(' '),
                                                                                                  QLatin1Char('0'));
    r += QString(5, QLatin1Char(' ')) + rechts(c.left(2) + QLatin1Char(':') + c.mid(2, 2) + QLatin1Char(':') + c.mid(4, 2), 8);
    const double snelheid = duif.number(QStringLiteral("Snelheid"));
    r += snelheid == 0 ? QString(13, QLatin1Char(' '))
                       : tijd(duif.field(QStringLiteral("Zuiv-tijd")).toDateTime(), "  ddd,hh:nn:ss");
    // Three cases: above 0 the speed is printed, below 0 the rounded size of tijd800 takes its
    // place, and at exactly 0 nothing is added. Both printed forms take 13 positions, 5 + 8 and 6
    // + 7, so the column ends at the same place.
    if (snelheid > 0)
        r += QString(5, QLatin1Char(' ')) + rechts(snelheidtekst(snelheid, welkeSnelheid), 8);
    else if (snelheid < 0)
        r += QString(6, QLatin1Char(' '))
            + rechts(values::Format(std::round(std::abs(duif.number(QStringLiteral("tijd800")))),
                                    QStringLiteral("T000000")),
                     7);
    return r;
}

// Starts at the first sheet of the current selection and returns one entry per sheet, in the order
// of the index that selecteren set. With alleDuiven false, pigeons without a clocked time are left
// out.
QList<Deelnemer> deelnemers(RecordStore &vspoule, const PouleSysteemRecord &ps, bool alleDuiven)
{
    QList<Deelnemer> uit;
    RecordStore &duif = shared().duif;
    RecordStore &lid = shared().lid;
    RecordStore &klok = shared().klok;
    for (vspoule.findFirst(); !vspoule.eof(); vspoule.findNext()) {
        Deelnemer d;
        d.lokaal = vspoule.text(QStringLiteral("Lokaal")).trimmed();
        d.lidnr = vspoule.text(QStringLiteral("Lid")).trimmed();
        d.uitslag = vspoule.text(QStringLiteral("Uitslag")).trimmed();
        d.telling = leesPoulestaat(vspoule);
        // The amount follows from the counts on the sheet and the prices in ps, not from the
        // pigeons found below.
        d.tebetalen = berekenKosten(d.telling, ps).saldo();
        // Keeps the list number beside the finished text, so sorting does not have to read it back
        // from the row.
        struct Duif {
            double get;
            QString regel;
        };
        QList<Duif> duiven;
        if (duif.isOpen()) {
            // The Lid index puts a member's pigeons next to each other, so the walk can start at
            // the first one and stop at the first other number.
            duif.setIndex(QStringLiteral("Lid"));
            if (duif.seek(d.lidnr) == 0)
                for (; !duif.eof() && duif.text(QStringLiteral("Lid")).trimmed() == d.lidnr; duif.moveNext()) {
                    // The member's distance of the race: a pigeon that was not
                    // clocked has none, so it is taken from one that was.
                    if (d.afstand <= 0)
                        d.afstand = std::round(duif.number(QStringLiteral("Afstand")));
                    // Comes after the distance has been looked at, so a pigeon that is not listed
                    // can still supply it.
                    if (!alleDuiven && values::Val(duif.text(QStringLiteral("Const-tijd"))) <= 0)
                        continue;
                    // The text is made now, while the store stands on this pigeon; after moveNext
                    // its fields are no longer at hand.
                    duiven.append(Duif{duif.number(QStringLiteral("Get(1)")),
                                       duifregel(duif, klok, globals().Welke_snelheid)});
                }
        }
        // No pigeon holds it: the distance from the race's release site.
        if (d.afstand <= 0) {
            double afstand = 0;
            // Returns the distance through its second argument, which starts at 0 in case nothing
            // is filled in.
            vl_afstand(d.lidnr, afstand);
            d.afstand = std::round(afstand);
        }
        // By the number on the member's list, as numbers.
        std::stable_sort(duiven.begin(), duiven.end(), [](const Duif &a, const Duif &b) { return a.get < b.get; });
        for (const Duif &x : duiven)
            d.duifregels << x.regel;
        d.naam = QString();
        // A member who is not found, or a closed member store, leaves name and address empty; the
        // participant is still listed.
        if (lid.isOpen()) {
            lid.setIndex(QStringLiteral("NPO-lidnr"));
            if (lid.seek(d.lidnr) == 0) {
                d.naam = naamopuitslag(lid).trimmed();
                d.adres = lid.text(QStringLiteral("Adres")).trimmed();
                d.woonplaats = lid.text(QStringLiteral("Woonplaats")).trimmed();
                d.postcode = lid.text(QStringLiteral("Postcode")).trimmed();
            }
        }
        uit.append(d);
    }
    return uit;
}

// Four lines that are read as columns. Each starts with six characters and gains four per shown
// pool, so two pools bring all of them to 14 before the list number and the amount are added.
QStringList pouleblok(const Deelnemer &d, const PouleSysteemRecord &ps)
{
    QString poul = QStringLiteral("Poul  "), inleg = QStringLiteral("Inleg "), ster = QStringLiteral("******"),
            aantal = QStringLiteral("Aantal");
    QList<int> getoond;
    // Pools count from 1, and getoond keeps their original numbers. Skipping an unnamed pool
    // therefore does not shift the prices and counts of the next ones.
    for (int k = 1; k <= AantalPoules; ++k)
        if (benoemd(ps.poulenaam[size_t(k)]))
            getoond << k;
    const auto koppen = poulkoppen(ps, getoond, 3);
    for (int k : std::as_const(getoond)) {
        poul += rechts(koppen[size_t(k)], 4);
        inleg += rechts(QString::number(poulprijs(ps, k)), 4);
        ster += QStringLiteral("****");
        aantal += rechts(QString::number(d.telling.poul[size_t(k)]), 4);
    }
    poul += QStringLiteral(" LIJST");
    ster += QStringLiteral("******    TE BETALEN");
    // Six positions for the list number and 14 for the amount, matching the asterisks and the
    // heading TE BETALEN in the line above.
    aantal += rechts(d.uitslag, 6) + rechts(values::Format(euro(d.tebetalen), QStringLiteral("€ #########0.00")), 14);
    return {poul, inleg, ster, aantal};
}

// For member 12345678 of organisation A12 in race Orleans this gives
// "A12-Orleans-kontrolelijst-lid-12345678", with "-geconstateerd" added when only clocked pigeons
// are listed.
QString documentnaam(const QString &org, const QString &wedvluchtnaam, Soort soort, const QString &waarde,
                     bool alleDuiven)
{
    QString wat;
    switch (soort) {
    case Soort::Lid: wat = QStringLiteral("lid-") + waarde.trimmed(); break;
    case Soort::Vereniging: wat = QStringLiteral("vereniging-") + waarde.trimmed(); break;
    case Soort::Centrum: wat = QStringLiteral("centrum-") + waarde.trimmed(); break;
    case Soort::Alle:
    case Soort::Geen: wat = QStringLiteral("alle-deelnemers"); break;
    }
    return org.trimmed() + QLatin1Char('-') + wedvluchtnaam.trimmed() + QStringLiteral("-kontrolelijst-") + wat
        + (alleDuiven ? QString() : QStringLiteral("-geconstateerd"));
}

// Depends on the text with which kontrolelijst opens a participant. The heading of a continued
// participant starts differently and is not recognised.
bool isDeelnemerregel(const QString &regel)
{
    return regel.startsWith(QStringLiteral("LOK:"));
}

lijsten::Document kontrolelijst(const QList<Deelnemer> &deelnemers, const PouleSysteemRecord &ps,
                                const QString &wedvluchtnaam, const QDateTime &losdatum, const QDateTime &nu,
                                int regelsPerPagina)
{
    // One empty page from the start, because each line is added to doc.last(), which needs a page
    // to exist.
    lijsten::Document doc{lijsten::Pagina{}};
    const auto regel = [&doc](const QString &r) { doc.last() << r; };
    // Looks ahead by a margin: with 60 lines per page and a margin of 17, a page counts as full
    // from 44 lines, as 44 + 17 is above 60.
    const auto vol = [&doc, regelsPerPagina](int marge) { return doc.last().size() + marge > regelsPerPagina; };
    // The page number is the number of pages so far, so it has to be written before the new page
    // is appended. Afterwards the current page is always an empty one.
    const auto voet = [&doc, &regel] {
        regel(QString());
        regel(QString(55, QLatin1Char(' ')) + QStringLiteral("Blz.: ") + QString::number(doc.size()));
        doc.append(lijsten::Pagina{});
    };
    regel(QStringLiteral("KONTROLE-STAAT: printdatum/tijd: ") + tijd(nu, "ddd dd/mm/yyyy hh:nn:ss") + QStringLiteral(" uur"));
    regel(QStringLiteral("WEDVLUCHT: ") + wedvluchtnaam + QStringLiteral(", Losdatum: ")
          + tijd(losdatum, "ddd dd/mm/yyyy hh:nn:ss") + QStringLiteral(" uur"));
    for (const Deelnemer &d : deelnemers) {
        regel(QStringLiteral("LOK:") + d.lokaal + QStringLiteral(" LID:") + d.lidnr + QStringLiteral(", ") + d.naam
              + QStringLiteral(", ") + d.adres + QStringLiteral(", ") + d.woonplaats + QLatin1Char(' ') + d.postcode
              + QStringLiteral(", AFST: ") + values::CStr(d.afstand) + QStringLiteral(" M"));
        for (const QString &r : pouleblok(d, ps))
            regel(r);
        regel(kTabelkop);
        regel(kStreep);
        // Shown when the participant has no rows at all, so the table is not left empty without a
        // word.
        if (d.duifregels.isEmpty())
            regel(QStringLiteral("Geen geconstateerde duiven ingevoerd!"));
        for (int i = 0; i < d.duifregels.size(); ++i) {
            regel(d.duifregels.at(i));
            if (vol(17)) {
                voet();
                // The headings are repeated only if more pigeons follow; otherwise the new page is
                // left to what comes next.
                if (i + 1 < d.duifregels.size()) {
                    regel(QStringLiteral("VERVOLG DEELNEMER: ") + d.lidnr + QStringLiteral(", ") + d.naam);
                    regel(kTabelkop);
                    regel(kStreep);
                }
            }
        }
        regel(kStreep);
        // With pigeons the loop has already tested the page after each row. Without them the loop
        // did not run, so the test is made here.
        if (d.duifregels.isEmpty() && vol(16))
            voet();
    }
    // A footer after the last participant leaves an empty page behind, which is dropped. The test
    // on the size keeps at least one page in the document.
    if (doc.size() > 1 && doc.last().isEmpty())
        doc.removeLast();
    return doc;
}

} // namespace qor::kontrole
