#include "results/resultrun.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/shared.h"
#include "platform/foutmeldingen.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"
#include "race_setup/herberekenen.h"
#include "race_setup/racedata.h"
#include "results/koppelingen.h"
#include "results/naming.h"
#include "results/prizefile.h"
#include "results/storeio.h"
#include "results/workfiles.h"

#include <QClipboard>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>

namespace qor {

namespace {

QHash<QString, Lijst> &lijsten()
{
    return results::koppelingen().lijsten;
}

const QString kLijstenTitel = QStringLiteral("Lijsten printen");
const QString kKlaar = QStringLiteral("Lijst(en) printen is klaar.");
const QString kGeenDuiven = QStringLiteral("Geen prijsduiven in het bestand!");
const QString kModule = QStringLiteral("Uitslag/command1");
const QString kVolgende = QStringLiteral("Afdrukken / bewerking is klaar, maak uw volgende keuze.");
const QString kGestopt = QStringLiteral("Afdrukken / bewerking is gestopt, maak uw volgende keuze.");
const char *const kAfrekeningCentrum = "-afrekening-centrum.txt";
const char *const kAfrekeningVereniging = "-afrekening-vereniging.txt";

using Soort = Uitslagvragen::Soort;

const Prestatieschrijver &prestatieschrijver()
{
    return results::koppelingen().prestatieschrijver;
}

} // namespace

void registreerLijst(const QString &stap, Lijst lijst)
{
    lijsten().insert(stap, std::move(lijst));
}

namespace {
QString &laatsteLijsttitel()
{
    static QString titel;
    return titel;
}
} // namespace

void titelZetten(const QString &naam, const QString &achtervoegsel)
{
    const QString titel = uitslagnamen::documenttitel(racedata().organisatie(), naam, achtervoegsel);
    if (QClipboard *cb = QGuiApplication::clipboard()) {
        cb->clear();
        cb->setText(titel);
    }
    laatsteLijsttitel() = titel;
}

QString lijsttitel()
{
    return laatsteLijsttitel();
}

Uitslagrun::Uitslagrun(Uitslagkeuzes keuzes, Uitslagvragen vragen)
    : m_keuzes(std::move(keuzes))
    , m_vragen(std::move(vragen))
{
    m_printen = m_keuzes.printen;
    m_uit.afrekeningnummer = m_keuzes.afrekeningnummer;
    m_uit.uitslagkeuze = m_keuzes.uitslagkeuze;
}

Uitslagrun::~Uitslagrun()
{
    lijstSluiten();
}

void Uitslagrun::status(const QString &tekst) const
{
    m_bezig = false;
    if (m_vragen.status)
        m_vragen.status(tekst);
}

void Uitslagrun::melding(const QString &tekst, Soort soort, const QString &titel) const
{
    if (m_vragen.melding)
        m_vragen.melding(tekst, soort, titel);
}

void Uitslagrun::bezig(const QString &tekst) const
{
    status(tekst);
    m_bezig = true;
}

void Uitslagrun::klaarmelding(const QString &tekst, bool fout)
{
    if (m_vragen.voortgangNul)
        m_vragen.voortgangNul();
    // The status line behind the closing message no longer says a list is
    // being printed.
    status(fout ? kGestopt : kVolgende);
    // The run's closing message lists what it wrote.
    melding(m_opdracht ? m_opdracht->afsluiten(tekst) : tekst, fout ? Soort::Fout : Soort::Gewoon, kLijstenTitel);
}

bool Uitslagrun::bestandOpenen(const QString &pad)
{
    QDir().mkpath(QFileInfo(pad).absolutePath());
    m_lijstBestond = QFileInfo::exists(pad);
    m_lijst.setFileName(pad);
    if (!m_lijst.open(QIODevice::WriteOnly)) {
        if (m_vragen.fout)
            m_vragen.fout(m_lijst.error(), foutmelding::bestand(foutmelding::Bestandsactie::Schrijven, m_lijst).tekst(), kModule);
        return false;
    }
    m_lijstuit.open(QIODevice::WriteOnly);
    return true;
}

bool Uitslagrun::lijstOpenen(const QString &achtervoegsel)
{
    lijstSluiten();
    m_uit.bestanden.laatste = uitslagnamen::lijstbestand(racedata().organisatie(), lijstnaam(), achtervoegsel);
    if (!bestandOpenen(m_uit.bestanden.laatste))
        return false;
    titelZetten(lijstnaam(), achtervoegsel);
    if (m_vragen.pdfVasthouden)
        m_vragen.pdfVasthouden();
    return true;
}

void Uitslagrun::documentenPlaatsen()
{
    if (!m_vragen.pdfPlaatsen)
        return;
    for (const QString &pdf : m_vragen.pdfPlaatsen(true)) {
        uitkomst::intrekken(pdf);
        uitkomst::niets(QFileInfo(pdf).fileName(),
                        QStringLiteral("het kon niet naast ") + QFileInfo(m_lijst.fileName()).fileName()
                            + QStringLiteral(" worden gezet"),
                        pdf);
    }
}

void Uitslagrun::documentenVerwerpen(const QString &reden)
{
    if (!m_vragen.pdfPlaatsen)
        return;
    for (const QString &pdf : m_vragen.pdfPlaatsen(false)) {
        uitkomst::intrekken(pdf);
        uitkomst::niets(QFileInfo(pdf).fileName(), reden, pdf);
    }
}

QString Uitslagrun::lijstnaam() const
{
    // Every list of a run carries the race name whole, the first one too.
    return m_wedvluchtnaam;
}

void Uitslagrun::programmastaatZetten() const
{
    Globals &g = globals();
    g.wedvluchtcode = m_wedvluchtcode;
    g.bewaardecode = m_wedvluchtcode;
    g.wedvluchtnaam = lijstnaam();
    g.ladiesvlucht = m_ladies ? -1 : 0;
    g.kampautomatisch = m_kampautomatisch;
    g.kampautoprinten = m_kampautoprinten;
}

bool Uitslagrun::lijstSluiten(const QString &leeg)
{
    if (!m_lijst.isOpen())
        return true;
    m_lijstuit.close();
    const QString fout = m_lijstuit.failed() ? m_lijstuit.errorString() : QString();
    // A list that found nothing is no file: an empty one would stand in
    // for the list of an earlier run.
    if (fout.isEmpty() && m_lijst.size() == 0) {
        const QString reden = leeg.isEmpty() ? QStringLiteral("de lijst had geen regels") : leeg;
        lijstVerwerpen(reden);
        uitkomst::niets(QFileInfo(m_lijst.fileName()).fileName(), reden, m_lijst.fileName());
        return true;
    }
    // The text file and the list's document reach their names one right
    // after the other: a stop before leaves the earlier pair, after it the
    // new one.
    if (fout.isEmpty() && m_lijst.commit()) {
        m_uit.gemaakt << m_lijst.fileName();
        uitkomst::geschreven(m_lijst.fileName(), m_lijstBestond);
        documentenPlaatsen();
        return true;
    }
    if (m_lijst.isOpen())
        m_lijst.cancelWriting();
    (void)m_lijst.commit();   // closes the cancelled file; the old file stays
    documentenVerwerpen(QStringLiteral("het hoort bij ") + QFileInfo(m_lijst.fileName()).fileName()
                        + QStringLiteral(", dat niet is opgeslagen"));
    m_uit.bestanden.mislukt = true;
    melding(QStringLiteral("Het bestand ") + m_uit.bestanden.laatste
                + QStringLiteral(" is niet opgeslagen en wordt niet gemaild.\n")
                + foutmelding::bestand(foutmelding::Bestandsactie::Schrijven, fout.isEmpty() ? m_lijst.error() : QFileDevice::WriteError,
                                       m_lijst.fileName(), fout.isEmpty() ? m_lijst.errorString() : fout)
                      .tekst(),
            Soort::Fout, QStringLiteral("Uitslag"));
    return false;
}

void Uitslagrun::lijstVerwerpen(const QString &reden)
{
    if (!m_lijst.isOpen())
        return;
    m_lijstuit.close();
    m_lijst.cancelWriting();
    (void)m_lijst.commit();   // closes the cancelled file; the old file stays
    documentenVerwerpen(reden.isEmpty() ? QStringLiteral("de lijst is niet gemaakt") : reden);
}

Lijstcontext Uitslagrun::context() const
{
    Lijstcontext ctx;
    ctx.printen = m_keuzes.printen;
    ctx.wedvluchtnaam = m_wedvluchtnaam;
    ctx.organisatierij = racedata().organisatierij();
    ctx.afrekeningteller = m_uit.afrekeningnummer - 1;
    ctx.mailen = m_keuzes.gekozen(Lijstkeuze::AfrekeningMailen);
    ctx.keuzes = &m_rekenkeuzes;
    ctx.samenstelling = &m_samenstelling;
    ctx.resultaat = m_resultaat ? &*m_resultaat : nullptr;
    ctx.organisatierijen = m_keuzes.organisatierijen;
    std::sort(ctx.organisatierijen.begin(), ctx.organisatierijen.end());
    if (ctx.organisatierijen.isEmpty())
        ctx.organisatierijen.append(ctx.organisatierij);
    ctx.kopieen = qMax(1, m_keuzes.kopieen);
    ctx.aantalduiven = m_samenstelling.aantalduiven;
    if (m_uitkomst.resultaat)
        ctx.uitkomst = &m_uitkomst;
    ctx.afrekeningen = m_afrekeningen;
    return ctx;
}

bool Uitslagrun::lijstStap(const QString &stap, const QString &tekst, const QString &achtervoegsel)
{
    const Lijst lijst = lijsten().value(stap);
    if (!lijst)
        return true;   // the list is not part of this program yet
    bezig(tekst);
    if (!lijstOpenen(achtervoegsel))
        return false;
    Lijstcontext ctx = context();
    ctx.bestand = &m_lijstuit;
    ctx.mailserverfout = &m_mailserverfout;
    lijst(ctx);
    const QString leeg = ctx.leeg;
    const bool afrekening = stap == QLatin1String("11") || stap == QLatin1String("12");
    if (afrekening)
        m_afrekeningen = ctx.afrekeningen;
    bool genummerd = false;
    if (afrekening || stap == QLatin1String("13")) {
        if (ctx.afrekeningteller >= m_uit.afrekeningnummer) {
            m_uit.afrekeningGebruikt = true;
            m_uit.afrekeningnummer = ctx.afrekeningteller;
            genummerd = true;
        }
    }
    lijstSluiten(leeg);
    if (genummerd && m_vragen.afrekeningGenummerd)
        m_vragen.afrekeningGenummerd(m_uit.afrekeningnummer);
    if (m_vragen.bekijkknop)
        m_vragen.bekijkknop(true);
    return true;
}

QString afrekeninglijst(Lijstkeuze soort)
{
    const char *achtervoegsel = soort == Lijstkeuze::AfrekeningCentrum      ? kAfrekeningCentrum
                                : soort == Lijstkeuze::AfrekeningVereniging ? kAfrekeningVereniging
                                                                            : nullptr;
    if (!achtervoegsel)
        return {};
    const Globals &g = globals();
    // The name the run gives the race's lists.
    const QString naam =
        uitslagnamen::uitslagnaam(uitslagnamen::wedvluchtcode(g.wedvluchtcode, g.bewaardecode), g.wedvlucht);
    return uitslagnamen::lijstbestand(racedata().organisatie(), naam, QString::fromLatin1(achtervoegsel));
}

bool mededelingOpslaan(const QString &pad, const QString &tekst, QString &fout)
{
    // No announcement is no file: an empty one is not written, and the one
    // kept before goes, or it would come back under the next list.
    if (tekst.trimmed().isEmpty()) {
        QFile oud(pad);
        if (!oud.exists())
            return true;
        if (oud.remove()) {
            uitkomst::regel(QStringLiteral("Verwijderd (de mededeling is leeg): ") + QDir::toNativeSeparators(pad));
            return true;
        }
        fout = foutmelding::bestand(foutmelding::Bestandsactie::Vervangen, oud).tekst();
        return false;
    }
    QDir().mkpath(QFileInfo(pad).absolutePath());
    const bool bestond = QFileInfo::exists(pad);
    if (!saveFile(pad, tekst.toUtf8(), &fout))
        return false;
    uitkomst::geschreven(pad, bestond);
    return true;
}

bool Uitslagrun::mededelingBewaren()
{
    // One announcement per race: it goes under that race's list only.
    QString fout;
    if (mededelingOpslaan(uitslagnamen::mededelingbestand(racedata().organisatie(), lijstnaam()),
                          m_keuzes.mededeling, fout)) {
        m_uit.mededelingBewaard = true;
        return true;
    }
    if (m_vragen.fout)
        m_vragen.fout(1, fout, kModule);
    return false;
}

Uitslaguitkomst Uitslagrun::run()
{
    m_kampberekend = false;
    m_kampreden.clear();
    QDateTime snelhedenVan;
    if (lostijdZonderSnelheden(&snelhedenVan)) {
        // Every list of the run prints the release time; none may print it
        // over speeds computed from another.
        melding(QStringLiteral("De lostijd is gewijzigd nadat de snelheden zijn berekend")
                    + (snelhedenVan.isValid()
                           ? QStringLiteral(" (berekend met lostijd ")
                                 + values::Format(snelhedenVan, QStringLiteral("dd-mm-yyyy hh:nn")) + QLatin1Char(')')
                           : QString())
                    + QStringLiteral(".\n\nKlik bij de wedvlucht op \"Herberekenen\" voordat u een uitslag maakt. "
                                     "Er is niets afgedrukt."),
                Soort::Fout, QStringLiteral("Uitslag"));
        return m_uit;
    }
    // Every file the run writes is named once: in its closing message, or,
    // when the run ends without one, in one message at its end.
    uitkomst::Opdracht opdracht;
    m_opdracht = &opdracht;
    lijstenRun();
    lijstSluiten();
    // A run that stopped on the way (its reason was shown) leaves no
    // "... wordt nu afgedrukt." behind.
    if (m_bezig)
        status(kGestopt);
    // A ticked box is an output of the run: made, or the run says why not.
    // Then it is the run's closing message: it names what the run wrote.
    if (m_kampautomatisch && !m_kampberekend)
        melding(opdracht.afsluiten(QStringLiteral("De kampioenschappen zijn niet berekend: ")
                                   + (m_kampreden.isEmpty() ? QStringLiteral("in deze run is geen uitslag berekend.")
                                                            : m_kampreden)),
                Soort::Gewoon, QStringLiteral("Kampioenschappen berekenen"));
    m_opdracht = nullptr;
    return m_uit;
}

void Uitslagrun::kampioenschappenBerekenen()
{
    if (!m_kampautomatisch)
        return;
    const QString reden = m_vragen.kampioenschappen
                              ? m_vragen.kampioenschappen()
                              : QStringLiteral("de kampioenschappen zijn in dit programma niet beschikbaar.");
    m_kampberekend = reden.isEmpty();
    m_kampreden = reden;
}

void Uitslagrun::lijstenRun()
{
    const Globals &g = globals();
    RaceData &rd = racedata();
    const auto gekozen = [this](Lijstkeuze l) { return m_keuzes.gekozen(l); };
    const auto knoppen = [this](bool aan) {
        if (m_vragen.mailknop)
            m_vragen.mailknop(aan);
        if (m_vragen.bekijkknop)
            m_vragen.bekijkknop(aan);
    };
    // Every file of the run carries its organisation's name: without an
    // organisation in hand the lists would stand under the table's heading.
    if (rd.organisatierij() < 1 || rd.organisatierij() > rd.aantalorganisatierijen()) {
        klaarmelding(QStringLiteral("Er is geen organisatie gekozen: er is niets geschreven.\n\nKlik in de tabel "
                                    "bovenaan de organisatie aan waarvan u de lijsten wilt."),
                     true);
        return;
    }
    // 1-3: the Ladies League, the automatic championships, the race name.
    m_ladies = rd.organisatie().toUpper().contains(QStringLiteral("LADIES"));
    bool ok = false;
    // The setting ticks the box at every run; a box the user ticked stays
    // ticked and counts for this run.
    const bool automatisch = values::Val(leesini(inipad(), QStringLiteral("Kampioenschappen"),
                                                 QStringLiteral("Automatisch"), &ok)) != 0
                             || gekozen(Lijstkeuze::Kampioenschappen);
    const bool autoprinten = values::Val(leesini(inipad(), QStringLiteral("Kampioenschappen"),
                                                 QStringLiteral("Automatisch printen"))) != 0;
    m_keuzes.kies(Lijstkeuze::Kampioenschappen, automatisch);
    if (m_vragen.kampioenschappenAutomatisch)
        m_vragen.kampioenschappenAutomatisch(automatisch);
    m_kampautomatisch = automatisch;
    m_kampautoprinten = automatisch && autoprinten;
    m_wedvluchtcode = uitslagnamen::wedvluchtcode(g.wedvluchtcode, g.bewaardecode);
    m_wedvluchtnaam = uitslagnamen::uitslagnaam(m_wedvluchtcode, g.wedvlucht);
    programmastaatZetten();

    // 4-6.
    lijstSluiten();
    m_uit.bestanden.mislukt = false;
    m_mailserverfout.clear();
    werkbestanden::closetempfile();
    if (!mededelingBewaren())
        return;
    knoppen(false);

    // 7-9: the lists that need no result.
    if (gekozen(Lijstkeuze::Verzamelstaat)
        && !lijstStap(QStringLiteral("1"), QStringLiteral("Totaal/Recap staten per inzetlokaal worden nu afgedrukt."),
                      QStringLiteral("-totaalstaten-per-centrum.txt")))
        return;
    if (gekozen(Lijstkeuze::TotaalstaatDeelnemer)) {
        if (!lijstStap(QStringLiteral("2"), QStringLiteral("Totaal/Recap staten per deelnemer worden nu afgedrukt."),
                       QStringLiteral("-recap-per-deelnemer.txt")))
            return;
        for (const auto &[vinkje, stap, titel] :
             {std::tuple{Lijstkeuze::KopieInkorfstaten, "2a", "-Inkorfstaat.pdf"},
              std::tuple{Lijstkeuze::KopieLichtstaten, "2b", "-Lichtstaten.pdf"}}) {
            const Lijst l = lijsten().value(QString::fromLatin1(stap));
            if (gekozen(vinkje) && l) {
                titelZetten(lijstnaam(), QString::fromLatin1(titel));
                Lijstcontext ctx;
                ctx.printen = m_keuzes.printen;
                ctx.wedvluchtnaam = m_wedvluchtnaam;
                ctx.organisatierij = rd.organisatierij();
                l(ctx);
            }
        }
    }
    if (gekozen(Lijstkeuze::Mandenlijst)
        && !lijstStap(QStringLiteral("3"), QStringLiteral("Mandenlijst wordt nu afgedrukt."),
                      QStringLiteral("-mandenlijst.txt")))
        return;
    if (gekozen(Lijstkeuze::Klokkenstaat)
        && !lijstStap(QStringLiteral("4"), QStringLiteral("Klokkenstaten worden nu afgedrukt."),
                      QStringLiteral("-klokkenstaat.txt")))
        return;

    // 10-11.
    bool resultaatGevraagd = gekozen(Lijstkeuze::Klassering) || gekozen(Lijstkeuze::Overduiven)
        || gekozen(Lijstkeuze::Digitaal);
    for (int n = int(Lijstkeuze::VerkorteKlassering); n <= int(Lijstkeuze::Eindafrekening); ++n)
        resultaatGevraagd = resultaatGevraagd || gekozen(Lijstkeuze(n));
    if (!resultaatGevraagd) {
        klaarmelding(kKlaar);
        return;
    }
    if (shared().duif.recordCount() <= 0) {
        klaarmelding(kGeenDuiven, true);
        return;
    }

    // 12: the assembly.
    bezig(QStringLiteral("Wedvlucht wordt nu samengesteld."));
    werkbestanden::closetempfile();
    vluchtsamenstellen();

    // The federation result file beside the club's lists: one run makes
    // both. The federation file is computed first, on its own terms, and
    // mailed at the end; the result and the lists after it are the club's.
    const bool clubNaFederatie = gekozen(Lijstkeuze::Digitaal) && clublijstenGevraagd();
    if (clubNaFederatie) {
        const bool overduiven = gekozen(Lijstkeuze::Overduiven);
        bezig(QStringLiteral("Uitslag wordt nu afgedrukt."));
        const bool vorigPrinten = m_printen;
        if (!digitaleVragen() || !berekenen(false)) {
            lijstSluiten();
            return;
        }
        lijstSluiten();
        m_printen = vorigPrinten;
        m_keuzes.kies(Lijstkeuze::Overduiven, overduiven);
        m_rekenkeuzes.digitaal = false;
        werkbestanden::closetempfile();
        QString werkfout;
        if (!werkbestanden::opentempfile(&werkfout)) {
            melding(QStringLiteral("De werkbestanden van de uitslag kunnen niet worden aangemaakt.\n") + werkfout,
                    Soort::Fout, QStringLiteral("Uitslag berekenen"));
            return;
        }
    }
    const Uitslagbestanden federatie = m_uit.bestanden;

    // 13-14: the result list, or the federation result file.
    const bool digitaal = gekozen(Lijstkeuze::Digitaal) && !clubNaFederatie;
    // The federation result file is a file of its own: the result list of an
    // earlier run stays as it was.
    if (!digitaal && !lijstOpenen(QStringLiteral("-uitslag.txt")))
        return;
    if (!gekozen(Lijstkeuze::Klassering))
        m_printen = false;
    bezig(QStringLiteral("Uitslag wordt nu afgedrukt."));
    if (digitaal) {
        lijstSluiten();
        if (!digitaleVragen())
            return;
    }

    // 15-17.
    const bool berekend = berekenen();
    if (!berekend) {   // the failure was shown; nothing is printed or marked done
        lijstSluiten();
        return;
    }
    if (werkbestanden::werkbestanden().tempprijzn.info() <= 0) {
        lijstSluiten();
        klaarmelding(kGeenDuiven, true);
        return;
    }
    lijstSluiten();
    if (gekozen(Lijstkeuze::Klassering))
        knoppen(true);

    // 18: the federation result file is mailed and ends the run.
    if (digitaal) {
        m_kampreden = QStringLiteral("de digitale uitslag alleen beëindigt de run zonder verdere lijsten.");
        status(kVolgende);
        if (m_vragen.mailen)
            m_vragen.mailen(m_uit.bestanden);
        return;
    }

    // 19-20.
    if (gekozen(Lijstkeuze::VerkorteKlassering)
        && !lijstStap(QStringLiteral("6"), QStringLiteral("Verkorte uitslagen worden nu afgedrukt."),
                      QStringLiteral("-verkorte-uitslag.txt")))
        return;
    if (g.stationmodus == -99) {
        if (!m_kampautomatisch)
            klaarmelding(kKlaar);
        else if (m_vragen.voortgangNul)
            m_vragen.voortgangNul();
        status(kVolgende);
        return;
    }

    // 21: the lists after the result.
    struct Stap {
        Lijstkeuze vinkje;
        const char *stap, *status, *bestand;
    };
    const Stap stappen[] = {
        {Lijstkeuze::Winnaars, "7", "Winnaars per vereniging worden afgedrukt.", "-winnaars-per-ver.txt"},
        {Lijstkeuze::HoogstePercentage, "8", "Hoogste percentage per deelnemer wordt nu afgedrukt.",
         "-hoogste-perc.txt"},
        {Lijstkeuze::Verdeelstaat, "9", "Prijzen verdeelstaat wordt nu afgedrukt.", "-verdeelstaat.txt"},
        {Lijstkeuze::Reclamaties, "10", "Correctie-staat reclamaties worden nu afgedrukt.", "-reclamaties.txt"},
        {Lijstkeuze::AfrekeningCentrum, "11", "Afrekeningen per inkorfcentrum worden nu afgedrukt.",
         kAfrekeningCentrum},
        {Lijstkeuze::AfrekeningVereniging, "12", "Afrekeningen per vereniging worden nu afgedrukt.",
         kAfrekeningVereniging},
        {Lijstkeuze::Strookjes, "13", "Afrekenstrookjes per lid worden nu afgedrukt.", "-afrekenstrookjes-lid.txt"},
        {Lijstkeuze::Eindafrekening, "14", "Eindafrekening wordt nu afgedrukt.", "-eindafrekening.txt"},
    };
    for (const Stap &s : stappen) {
        if (!gekozen(s.vinkje))
            continue;
        // The final settlement closes the settlements of this run.
        if (s.vinkje == Lijstkeuze::Eindafrekening && !gekozen(Lijstkeuze::AfrekeningCentrum)
            && !gekozen(Lijstkeuze::AfrekeningVereniging))
            continue;
        if (!lijstStap(QString::fromLatin1(s.stap), QString::fromLatin1(s.status), QString::fromLatin1(s.bestand)))
            return;
    }

    // 22-23.
    if (m_kampautomatisch && m_uit.berekend) {
        kampioenschappenBerekenen();
        knoppen(true);
    } else if (!m_kampautomatisch) {
        klaarmelding(kKlaar);
    }
    if (m_vragen.voortgangNul)
        m_vragen.voortgangNul();
    status(kVolgende);
    // The federation file of this run goes out after the club's lists.
    if (clubNaFederatie && m_vragen.mailen) {
        Uitslagbestanden bestanden = m_uit.bestanden;
        bestanden.federatie = federatie.federatie;
        bestanden.mislukt = bestanden.mislukt || federatie.mislukt;
        m_vragen.mailen(bestanden);
    }
}

bool Uitslagrun::digitaleVragen()
{
    const Globals &g = globals();
    const QString codeTitel = QStringLiteral(" Vluchtcode wedvlucht invoeren ");
    const QString ccTitel = QStringLiteral(" NPO-nummer CC/samenspel invoeren ");
    // Every way out of the questions ends the run with a word, and the
    // status line no longer says the result is being printed.
    const auto stoppen = [this](const QString &tekst, Soort soort, const QString &titel) {
        status(QStringLiteral("De uitslag is niet berekend."));
        melding(tekst, soort, titel.trimmed());
        return false;
    };
    // "Annuleren" or Escape in a question.
    const auto vraag = [&](const QString &tekst, const QString &titel, QString &antwoord) {
        if (m_vragen.invoer && m_vragen.invoer(tekst, titel, antwoord))
            return true;
        return stoppen(QStringLiteral("\"%1\" is geannuleerd: de uitslag is niet berekend; er is geen lijst "
                                      "afgedrukt en geen bestand gemaakt.")
                           .arg(titel.trimmed()),
                       Soort::Gewoon, titel);
    };
    // An empty answer given with Enter.
    const auto leeg = [&](const QString &wat, const QString &titel) {
        return stoppen(QStringLiteral("Er is geen %1 ingevoerd: de uitslag is niet berekend.").arg(wat), Soort::Fout,
                       titel);
    };
    QString code = m_wedvluchtcode;
    if (!vraag(QStringLiteral("Enter de NPO-vluchtcode van deze wedvlucht. b.v. A25"), codeTitel, code))
        return false;
    if (code.trimmed().isEmpty())
        return leeg(QStringLiteral("vluchtcode"), codeTitel);
    if (code.trimmed().size() != 3)
        return stoppen(QStringLiteral("Vluchtcode moet exact 3 posities lang zijn! Probeer het opnieuw."), Soort::Fout,
                       codeTitel);
    const QString ccVraag = QStringLiteral("Enter NPO-nummer CC/samenspel. b.v. 4400");
    QString cc = g.inkorflokaal;
    if (!vraag(ccVraag, ccTitel, cc))
        return false;
    if (cc.trimmed().isEmpty())
        return leeg(QStringLiteral("NPO-nummer CC/samenspel"), ccTitel);
    if (cc.size() != 4) {
        melding(QStringLiteral("In de naam van UDP-bestanden naar NPO/Zezaridov mag alleen het NPO-nummer "
                               "CC/samenspel staan! Probeer het opnieuw!"),
                Soort::Gewoon, ccTitel);
        cc = g.inkorflokaal;
        if (!vraag(ccVraag, ccTitel, cc))
            return false;
        if (cc.trimmed().isEmpty())
            return leeg(QStringLiteral("NPO-nummer CC/samenspel"), ccTitel);
        cc = cc.left(4);
    }
    // The typed parts become a file name.
    if (!paths::isSafeFileNamePart(code.trimmed()) || !paths::isSafeFileNamePart(cc.trimmed()))
        return stoppen(QStringLiteral("Vluchtcode moet exact 3 posities lang zijn! Probeer het opnieuw."), Soort::Fout,
                       codeTitel);
    m_cc = cc;
    m_uit.bestanden.federatie =
        QLatin1Char('U') + code.trimmed().toUpper() + cc.trimmed().toUpper() + QStringLiteral(".UDP");
    m_uit.bestanden.laatste = paths::join(g.programmapad, QStringLiteral("\\output\\") + m_uit.bestanden.federatie);
    if (!bestandOpenen(m_uit.bestanden.laatste))
        return false;
    m_printen = false;
    m_keuzes.kies(Lijstkeuze::Overduiven, true);
    m_uit.overduiven = true;
    return true;
}

bool Uitslagrun::vluchtsamenstellen()
{
    using namespace uitslag;
    m_uit.berekend = false;
    m_uitkomst = {};
    const int rij = racedata().organisatierij();
    m_rekenkeuzes = keuzesVanRace(rij);
    m_rekenkeuzes.bovenste = m_keuzes.bovenste;
    m_rekenkeuzes.filter = m_keuzes.filter;
    m_rekenkeuzes.digitaal = m_keuzes.gekozen(Lijstkeuze::Digitaal);
    // A large race takes and frees tens of megabytes in the steps below:
    // freed memory is kept for the next step instead of being cleared again.
    m_geheugen.emplace();
    m_invoer = leesWedvlucht();

    // Age classes: the pigeons get their class, the user chooses the result.
    if (m_rekenkeuzes.leeftijd != Leeftijdsindeling::Geen) {
        const bool laat = m_rekenkeuzes.leeftijd == Leeftijdsindeling::LateJongen;
        QString vraag = QStringLiteral("1) Gecombineerde uitslag.\n");
        vraag += laat ? QStringLiteral("2) Alleen onbevlogen duiven\n3) Alleen bevlogen duiven\n")
                      : m_rekenkeuzes.leeftijd == Leeftijdsindeling::Jaarlingen
                          ? QStringLiteral("2) Alleen jaarlingen\n3) Alleen oude (overige) duiven\n")
                          : QStringLiteral("2) Alleen jonge duiven\n3) Alleen oude (overige) duiven\n");
        vraag += QStringLiteral("\nMaak uw keuze.");
        QString antwoord = QStringLiteral("1");
        if (m_vragen.invoer && m_vragen.invoer(vraag, QStringLiteral("Welke uitslag printen"), antwoord)) {
            bool getal = false;
            const int k = antwoord.trimmed().toInt(&getal);
            if (getal)
                m_uit.uitslagkeuze = k;
        }
        bezig(laat ? QStringLiteral("Bezig met zone-indeling natour Late jonge duiven <-> overige duiven te bepalen.")
                    : QStringLiteral("Bezig met zone-indeling jonge/jarige duiven <-> overige duiven te bepalen."));
        QString fout;
        if (!leeftijdsklassenZetten(m_invoer, m_rekenkeuzes.leeftijd, m_rekenkeuzes.losjaar, &fout)) {
            if (m_vragen.opslagfout)
                m_vragen.opslagfout(QStringLiteral("De leeftijdsklassen van de duiven"), fout);
            return false;
        }
    }
    m_rekenkeuzes.uitslagkeuze = m_uit.uitslagkeuze;
    bezig(QStringLiteral("Bezig met recap-staten en vluchtgegevens wedvlucht verzamelen."));
    m_samenstelling = uitslag::vluchtsamenstellen(m_invoer, m_rekenkeuzes);
    if (!m_samenstelling.ontbrekendeLeden.isEmpty())
        melding(QStringLiteral("Niet in het ledenbestand (meegeteld onder hun lidnummer): ")
                    + m_samenstelling.ontbrekendeLeden.join(QStringLiteral(", ")),
                Soort::Gewoon, QStringLiteral("Wedvlucht samenstellen"));
    m_resultaat.reset();
    QString werkfout;
    if (!werkbestanden::opentempfile(&werkfout)) {
        melding(QStringLiteral("De werkbestanden van de uitslag kunnen niet worden aangemaakt.\n") + werkfout,
                Soort::Fout, QStringLiteral("Uitslag berekenen"));
        return false;
    }
    return true;
}

bool Uitslagrun::clublijstenGevraagd() const
{
    if (m_keuzes.gekozen(Lijstkeuze::Klassering))
        return true;
    for (int n = int(Lijstkeuze::VerkorteKlassering); n <= int(Lijstkeuze::Eindafrekening); ++n)
        if (m_keuzes.gekozen(Lijstkeuze(n)))
            return true;
    return false;
}

bool Uitslagrun::berekenen(bool prestaties)
{
    using namespace uitslag;
    const Globals &g = globals();
    qint64 P = aantalPrijzen(m_samenstelling, m_rekenkeuzes);
    if (!m_rekenkeuzes.digitaal && m_rekenkeuzes.poolsysteem.prijzen1op == 1) {
        QString antwoord = QString::number(P);
        if (!m_vragen.invoer
            || !m_vragen.invoer(QStringLiteral("Prijsverdeling is 1 : 1 \n\nEnter het aantal te printen prijzen."),
                                QStringLiteral("Aantal prijzen invoeren"), antwoord))
            antwoord.clear();
        P = values::ValInt(antwoord);
    }
    m_resultaat = uitslagberekenen(m_samenstelling, m_rekenkeuzes, P);
    Resultaat &r = *m_resultaat;
    const std::optional<Overduiven> lijst =
        m_vragen.uitslaglijst ? m_vragen.uitslaglijst(*this, r) : std::optional<Overduiven>(Overduiven{});
    if (!lijst) {
        // Said by the list; the list of an earlier run stays as it was.
        lijstVerwerpen();
        return false;
    }
    const Overduiven &over = *lijst;
    QString werkfout;
    if (!werkbestandenSchrijven(m_samenstelling, r, &werkfout)) {
        if (m_vragen.opslagfout)
            m_vragen.opslagfout(QStringLiteral("De werkbestanden van de uitslag"), werkfout);
        return false;
    }
    QList<PrRecord> records = r.prijsrecords();
    if (over.records())
        for (const Overduif &o : over.duiven)
            records.append(o.record);
    // The prize-record file is the club's result: the computation of the
    // federation file, on its own terms, leaves it alone, so that the
    // statement of changes after claims compares club result with club
    // result (its "-pr.old" is the club's first) and the championships
    // count the club's prizes.
    QString fout;
    if (!m_rekenkeuzes.digitaal && !prijzenbestandSchrijven(m_wedvluchtnaam, m_rekenkeuzes.organisatie, records, &fout)) {
        if (m_vragen.opslagfout)
            m_vragen.opslagfout(QStringLiteral("Het prijzenbestand van ") + m_wedvluchtnaam.trimmed(), fout);
        return false;
    }
    if (prestaties && g.maakprestatie && prestatieschrijver())
        prestatieschrijver()(r.prijsrecords(), m_rekenkeuzes.organisatie, m_vragen);
    // The calculation's memory is not kept for the lists and championships after it.
    m_geheugen.reset();
    m_uitkomst = uitslag::Uitkomst{&m_rekenkeuzes, &m_invoer, &m_samenstelling, &r};
    m_uit.berekend = g.stationmodus != -99;
    if (g.stationmodus == -99)
        kampioenschappenBerekenen();
    // The computation leaves its level's pool amounts and work files behind:
    // another level of the race is computed after a restart. A race of one
    // level has none to name.
    if (m_uit.berekend && racedata().aantalorganisatierijen() > 1)
        status(QStringLiteral("Voor uitslag volgend nivo s.v.p. programma opnieuw starten!!"));
    return true;
}

} // namespace qor
