/*
 * Builds the total statement of an organisation's pool sheets as fixed-width text. lezen()
 * collects the sheets and sorts them by location and member; opmaken() turns them into pages and
 * recap() into one list of lines that carry their member number. Both layouts first call
 * totaliseren(), because the pools in use decide which columns exist, and both close a subtotal
 * whenever the location changes. They therefore need the sheets grouped by location, as lezen()
 * delivers them. Amounts are added in cents and made into text only when a line is written.
 */
#include "results/totaalstaat.h"

#include "core/shared.h"
#include "platform/values.h"

#include <algorithm>

namespace qor::totaalstaat {

using lijsten::euro;
using lijsten::getal;
using lijsten::rechts;

namespace {

QString sterren(int n)
{
    return QString(n, QLatin1Char('*'));
}

// The sums of one basketing location.
struct Lokaalsom {
    // Indexed by pool number, so element 0 stays unused.
    std::array<qint64, AantalPoules + 1> poule{};
    qint64 deelnemers = 0, lijsten = 0, bedrag = 0;
    // Adds one sheet. Each sheet is one participant, whatever it holds; the amount is summed in
    // cents, so no rounding builds up.
    void tel(const Blad &b)
    {
        ++deelnemers;
        lijsten += values::ValInt(b.uitslag);
        for (int k = 1; k <= AantalPoules; ++k)
            poule[k] += b.telling.poul[k];
        bedrag += bedragCenten(b.bedrag);
    }
};

// One column of five for each pool in use, in the same order as poulnamen() and poulprijzen(). The
// three must keep the same width, or counts no longer stand under their names and prices.
QString poulkolommen(const QList<int> &inGebruik, const std::array<qint64, AantalPoules + 1> &aantallen)
{
    QString r;
    for (int k : inGebruik)
        r += rechts(QString::number(aantallen[k]), 5);
    return r;
}

// Ten characters wide in both cases: ten blanks for a sheet without an amount, or a blank, eight
// for the amount and a blank. An empty amount is thus told apart from 0.00.
QString bedragkolom(const QString &bedrag)
{
    if (bedrag.trimmed().isEmpty())
        return QString(10, QLatin1Char(' '));
    return QLatin1Char(' ') + euro(bedragCenten(bedrag), QStringLiteral("####0.00"), 8) + QLatin1Char(' ');
}

QString kopregel1(const QString &organisatie, const QString &wedvlucht, const QDateTime &losdatum, qint64 duiven)
{
    return organisatie + QStringLiteral(", wedvlucht: ") + wedvlucht + QStringLiteral(", gelost: ")
        + values::Format(losdatum, QStringLiteral("ddd dd/MMM/yyyy HH:mm")) + QStringLiteral(" uur")
        + QStringLiteral(", aantal duiven:") + values::Str(double(duiven));
}

QString poulnamen(const PouleSysteemRecord &ps, const QList<int> &inGebruik)
{
    QString r;
    const auto koppen = poulkoppen(ps, inGebruik, 4);
    for (int k : inGebruik)
        r += rechts(koppen[size_t(k)], 5);
    return r;
}

QString poulprijzen(const PouleSysteemRecord &ps, const QList<int> &inGebruik)
{
    QString r;
    for (int k : inGebruik)
        r += rechts(QString::number(poulprijs(ps, k)), 5);
    return r;
}

// Sets out counter, tariff and amount. The amount is passed in and not worked out from the other
// two, so it can differ slightly from their product where sheets were rounded one by one.
QString costregel(const char *label, qint64 teller, const char *tellerpatroon, double tarief, const char *tariefpatroon,
                  qint64 bedrag)
{
    return QString::fromLatin1(label) + getal(double(teller), QString::fromLatin1(tellerpatroon), 8)
        + QStringLiteral(" X") + getal(tarief, QString::fromLatin1(tariefpatroon), 6) + QStringLiteral(" = EUR")
        + euro(bedrag, QStringLiteral("#####0.00"), 8);
}

} // namespace

qint64 bedragCenten(const QString &bedrag)
{
    return values::centen(bedrag);
}

// Counts over all sheets. A sheet flagged as fly-in is counted among the fly-ins and also as a
// participant, so 10 sheets of which 2 are flagged give 10 participants and 2 fly-ins.
Totalen totaliseren(const QList<Blad> &bladen)
{
    Totalen t;
    for (const Blad &b : bladen) {
        if (b.invlieg) {
            ++t.invliegers;
            // The fly-in pigeons are read from the last pool column, the one numbered
            // AantalPoules.
            t.invliegduiven += b.telling.poul[AantalPoules];
        }
        ++t.deelnemers;
        if (!b.uitslag.trimmed().isEmpty())
            t.lijsten += values::ValInt(b.uitslag);
        for (int k = 1; k <= AantalPoules; ++k)
            t.poule[k] += b.telling.poul[k];
    }
    // A pool is in use as soon as one sheet has a count in it. The list is in ascending order, and
    // pools nobody entered get no column in the statement.
    for (int k = 1; k <= AantalPoules; ++k)
        if (t.poule[k] > 0)
            t.inGebruik.append(k);
    return t;
}

// Lays out the statement with a line per participant or, in the other form, a line per location
// and a grand total. The cost account follows only in the form per participant. Without sheets the
// document stays empty, so not even a heading is printed.
lijsten::Document opmaken(const lijsten::Kop &kop, const PouleSysteemRecord &ps, const QList<Blad> &bladen, Vorm vorm,
                          int regelsPerPagina, bool voorPrinter)
{
    lijsten::Document doc;
    const Totalen tot = totaliseren(bladen);
    if (tot.deelnemers == 0 && tot.invliegers == 0)
        return doc;
    const bool perDeelnemer = vorm == Vorm::PerDeelnemer;
    const int pools = int(tot.inGebruik.size());
    const QString scheiding = sterren(perDeelnemer ? 39 : 9) + sterren(5 * pools) + sterren(13);
    // Repeated at the top of each page. The count of pool 1 stands for the number of pigeons in
    // the race line.
    const QStringList kop5{
        kopregel1(kop.organisatie, kop.wedvlucht, kop.losdatum, tot.poule[1]),
        QString(5, QLatin1Char(' ')),
        (perDeelnemer ? QStringLiteral("Poul       Naam                  Bedrag ") : QStringLiteral("Poul     "))
            + poulnamen(ps, tot.inGebruik) + QStringLiteral("   DLN LIJST"),
        values::padRight(QStringLiteral("Inleg"), perDeelnemer ? 40 : 9) + poulprijzen(ps, tot.inGebruik),
        sterren(perDeelnemer ? 40 : 9) + sterren(5 * pools) + sterren(12)};

    // Kept at 1 or more, because it is the divisor in the page test below.
    const int perPagina = qMax(1, regelsPerPagina);
    int geteld = 0;
    auto regel = [&](const QString &tekst) {
        if (geteld % perPagina == 0)
            doc.append(kop5);
        if (geteld % 10 == 0)
            doc.last() << QString();
        doc.last() << tekst;
        ++geteld;
    };

    Poulestaattelling som;
    // The cost account adds the sheets' own amounts: each sheet rounds its
    // extra per pigeon once, and the account is the sum of its lines.
    Kosten kosten;
    Lokaalsom lokaal;
    QString lokaalnaam;
    // Writes the subtotal of the location in hand and starts a new one. With nothing counted it
    // does nothing, so the call before the first sheet leaves no empty subtotal.
    auto lokaalSluiten = [&] {
        if (lokaal.deelnemers == 0)
            return;
        const QString sommen = poulkolommen(tot.inGebruik, lokaal.poule) + rechts(QString::number(lokaal.deelnemers), 6)
            + rechts(QString::number(lokaal.lijsten), 6);
        if (perDeelnemer) {
            regel(QString());
            regel(scheiding);
            regel(QString());
            regel(lokaalnaam.trimmed() + QString(26, QLatin1Char(' ')) + QLatin1Char(' ')
                  + euro(lokaal.bedrag, QStringLiteral("####0.00"), 8) + QLatin1Char(' ') + sommen);
        } else {
            regel(lokaalnaam.trimmed() + QString(5, QLatin1Char(' ')) + sommen);
        }
        lokaal = Lokaalsom{};
    };
    for (const Blad &b : bladen) {
        if (b.lokaal.trimmed() != lokaalnaam.trimmed()) {
            // The old location must be closed before the name changes, as its subtotal line prints
            // lokaalnaam.
            lokaalSluiten();
            lokaalnaam = b.lokaal;
        }
        lokaal.tel(b);
        som += b.telling;
        kosten += berekenKosten(b.telling, ps);
        if (perDeelnemer) {
            const QString naam = b.naam.trimmed();
            // Both forms take the same room after the member number: 3 + 19 for a fly-in with its
            // ** mark, 1 + 21 for the others. The name is cut one character shorter to make place
            // for the mark.
            const QString wie = b.invlieg ? b.lid + QStringLiteral(" **") + lijsten::links(naam.left(19), 19)
                                          : b.lid + QLatin1Char(' ') + lijsten::links(naam.left(20), 21);
            regel(wie + bedragkolom(b.bedrag) + poulkolommen(tot.inGebruik, b.telling.poul) + rechts(QStringLiteral("1"), 6)
                  + rechts(b.uitslag.trimmed(), 6));
        }
    }
    // The last location has no successor to close it, so it is done here.
    lokaalSluiten();

    if (!perDeelnemer) {
        regel(QString());
        regel(scheiding);
        regel(QStringLiteral("TOTAAL   ") + poulkolommen(tot.inGebruik, tot.poule)
              + rechts(QString::number(tot.deelnemers), 6) + rechts(QString::number(tot.lijsten), 6));
    }
    // last() may not be called on an empty list, so there must be a page before the closing lines
    // are added.
    if (doc.isEmpty())
        doc.append(kop5);
    lijsten::Pagina &slot = doc.last();
    // The closing lines stand outside the page count.
    for (const QString &r : {QStringLiteral("Waarvan invliegduiven: ") + values::Str(double(tot.invliegduiven)),
                             QStringLiteral("Waarvan deelnemers (**) met invliegduiven: ")
                                 + values::Str(double(tot.invliegers))}) {
        if (!voorPrinter)
            slot << QString();
        slot << r;
    }
    if (!perDeelnemer)
        return doc;

    slot << QString();
    if (!voorPrinter)
        slot << QString();
    slot << QStringLiteral("KOSTEN: ") + kop.organisatie;
    // A cost line appears only when its amount counts; the tariffs are held in cents and divided
    // by 100 for printing, so 125 shows as 1.25.
    const Kosten &k = kosten;
    if (k.vracht > 0)
        slot << costregel("Reiskosten                 :", som.duiven(), "#####0", ps.vracht / 100.0, "####0.00", k.vracht);
    if (k.extraduif > 0)
        slot << costregel("Extra kosten per duif      :", som.extraduif, "###0", ps.extraduif / 100.0, "###0.000",
                          k.extraduif);
    // Tested against zero and not for being positive, so a negative amount is shown as well.
    if (k.extralid != 0)
        slot << costregel("Extra kosten per liefhebber:", som.extralid, "###0", ps.extralid / 100.0, "####0.00",
                          k.extralid);
    if (k.uitslag > 0)
        slot << costregel("Kosten uitslaglijst        :", som.uitslag, "###0", ps.uitslagkosten / 100.0, "####0.00",
                          k.uitslag);
    if (k.brief > 0)
        slot << costregel("Kosten poulebrieven        :", som.brief, "#####0", ps.briefkosten / 100.0, "####0.00",
                          k.brief);
    if (k.klok > 0)
        slot << costregel("Kosten klokken zetten      :", som.klok, "#####0", ps.klokkosten / 100.0, "####0.00", k.klok);
    if (k.gepould() > 0)
        slot << QStringLiteral("Totaal gepould             :                      ")
                + euro(k.gepould(), QStringLiteral("#####0.00"), 8);
    // This amount can also be negative; the second part of the pattern then prints it with the
    // minus sign behind.
    if (k.uitbetaald != 0)
        slot << QStringLiteral("Uitbetaald vorige wedvlucht:                      ")
                + euro(k.uitbetaald, QStringLiteral("####0.00;###0.00-"), 8);
    if (voorPrinter)
        slot << QString();
    const qint64 saldo = k.saldo();
    // The sign of the balance picks the wording: zero or more is to be received by the
    // organisation, below zero is to be paid.
    slot << (saldo >= 0 ? QStringLiteral("DOOR ORGANISATIE TE ONTVANGEN                     ")
                        : QStringLiteral("DOOR ORGANISATIE TE BETALEN                       "))
            + euro(saldo, QStringLiteral("#####0.00"), 8);
    return doc;
}

// Gives the sheets as one unpaged list, each line indented by four blanks. Lines of a sheet carry
// its member number and all others an empty one, so a reader can tell which lines belong to a
// member. Without sheets it still gives a heading and a total line of zeros.
QList<Recapregel> recap(const QString &organisatietekst, const QString &wedvlucht, const QDateTime &losdatum,
                        const PouleSysteemRecord &ps, const QList<Blad> &bladen)
{
    QList<Recapregel> regels;
    const QString vier(4, QLatin1Char(' '));
    auto voeg = [&](const QString &tekst, const QString &lid = QString()) { regels.append({vier + tekst, lid}); };
    const Totalen tot = totaliseren(bladen);
    const int pools = int(tot.inGebruik.size());
    auto kopblok = [&] {
        voeg(QString());
        voeg(QString());
        voeg(kopregel1(organisatietekst, wedvlucht, losdatum, tot.poule[1]));
        voeg(QString(5, QLatin1Char(' ')));
        voeg(QStringLiteral("Poul      Naam                   Bedrag ") + poulnamen(ps, tot.inGebruik)
             + QStringLiteral("   DLN LIJST"));
        voeg(values::padRight(QStringLiteral("Inleg"), 40) + poulprijzen(ps, tot.inGebruik));
        voeg(sterren(40) + sterren(5 * pools) + sterren(12));
    };
    const QString scheiding = sterren(39) + sterren(5 * pools) + sterren(13);

    Lokaalsom lokaal;
    QString lokaalnaam;
    // Kept apart from the location sums, which are cleared at each change of location.
    qint64 totaalbedrag = 0;
    bool eerste = true;
    auto lokaalSluiten = [&] {
        if (lokaal.deelnemers == 0)
            return;
        voeg(scheiding);
        voeg(lokaalnaam.trimmed() + QString(26, QLatin1Char(' ')) + QLatin1Char(' ')
             + euro(lokaal.bedrag, QStringLiteral("####0.00"), 8) + QLatin1Char(' ')
             + poulkolommen(tot.inGebruik, lokaal.poule) + rechts(QString::number(lokaal.deelnemers), 6)
             + rechts(QString::number(lokaal.lijsten), 6));
        lokaal = Lokaalsom{};
    };
    for (const Blad &b : bladen) {
        // The flag is needed for a first sheet without a location: its blank name equals the empty
        // start value, and without the flag it would get no heading.
        if (eerste || b.lokaal.trimmed() != lokaalnaam.trimmed()) {
            lokaalSluiten();
            lokaalnaam = b.lokaal;
            kopblok();
            eerste = false;
        }
        lokaal.tel(b);
        totaalbedrag += bedragCenten(b.bedrag);
        voeg(b.lid + QLatin1Char(' ') + lijsten::links(b.naam.trimmed(), 21) + bedragkolom(b.bedrag)
                 + poulkolommen(tot.inGebruik, b.telling.poul) + rechts(QStringLiteral("1"), 6)
                 + rechts(b.uitslag.trimmed(), 6),
             b.lid);
    }
    lokaalSluiten();
    // The grand total stands under a heading of its own, so its columns can be read without the
    // last location's block.
    kopblok();
    voeg(QStringLiteral("TOTAAL                        ") + QLatin1Char(' ')
         + euro(totaalbedrag, QStringLiteral("####0.00"), 8) + QLatin1Char(' ') + poulkolommen(tot.inGebruik, tot.poule)
         + rechts(QString::number(tot.deelnemers), 6) + rechts(QString::number(tot.lijsten), 6));
    return regels;
}

// Reads the sheets whose OrgLid starts with `org3`, in upper or lower case. A closed store gives
// an empty list, which opmaken() turns into an empty document.
QList<Blad> lezen(const QString &org3)
{
    QList<Blad> bladen;
    RecordStore &poule = shared().vspoule;
    if (!poule.isOpen())
        return bladen;
    poule.setIndex(QStringLiteral("Pkey"));
    for (poule.moveFirst(); !poule.eof(); poule.moveNext()) {
        if (!poule.text(QStringLiteral("OrgLid")).startsWith(org3, Qt::CaseInsensitive))
            continue;
        Blad b;
        b.lid = poule.text(QStringLiteral("Lid")).trimmed();
        b.lokaal = poule.text(QStringLiteral("Lokaal")).trimmed();
        b.telling = leesPoulestaat(poule);
        b.uitslag = poule.text(QStringLiteral("Uitslag"));
        b.bedrag = poule.text(QStringLiteral("Bedrag"));
        b.invlieg = poule.number(QStringLiteral("Invlieg")) == 1;
        // The walk of the lines: by location, within it by member (the
        // order of the sheets' "reserve" key, which not every reader fills).
        b.reserve = org3.toUpper() + b.lokaal + b.lid;
        bladen.append(b);
    }
    // A member deleted after basketing keeps his sheet: it counts under his
    // number, without a name, as in every other list of the run.
    for (Blad &b : bladen)
        b.naam = lijsten::lidnaam(b.lid);
    // Compares as text, so within a location member "10" comes before "9" unless the numbers are
    // equally long. Sheets with equal keys keep the order in which the store gave them.
    std::stable_sort(bladen.begin(), bladen.end(), [](const Blad &a, const Blad &b) { return a.reserve < b.reserve; });
    return bladen;
}

} // namespace qor::totaalstaat
