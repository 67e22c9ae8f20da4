/*
 * Produces a participant's basketing statement in two steps: `verzamelen` gathers the data from
 * the window's tables, the shared stores and the prize-money ledger into a `Gegevens`, and
 * `opmaken` turns that into pages of positioned text lines without reading a store. Pool sheets
 * are read back from their store rather than from the screen, and the same reading serves
 * `jaartotaalHerboeken`, which books a changed participant again in the season table.
 * `korfMarkeren` marks his rings in the loft-ring register. The shared stores are moved to other
 * indexes and records along the way, so each block seeks what it needs and callers cannot rely on
 * a current record.
 */
#include "basketing/inkorfstaat.h"

#include "basketing/uitbetalen.h"
#include "core/globals.h"
#include "core/kix.h"
#include "core/records.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "basketing/poolsheet.h"
#include "race_setup/racedata.h"

namespace qor::inkorfstaat {

namespace {

using values::Format;

// The statement's columns write a longer text whole.
constexpr auto L = &values::padRightWhole;
constexpr auto R = &values::padLeftWhole;
QString blanco(int n) { return QString(n, QLatin1Char(' ')); }

// The headings stand at the character positions to which `duifregel` pads its fields, for instance
// the basketing time at 33 and the remarks at 100, so a change of width has to be made in both
// places.
const QString kKolomkop = QStringLiteral(
    " Get.  Chipring     J-Aluring    dag-inkorftijd  get.LL  Naam Ladies-leaque    Vaccin & entdatum    Opmerkingen");
const QString kStreep = QString(120, QLatin1Char('-'));

// Places the lines one line height apart, and starts pages.
class Opmaker {
public:
    // Opens the first page at once, because `regel` appends to the last page and needs one to
    // exist.
    explicit Opmaker(const Maten &m) : m_m(m) { nieuwePagina(); }

    // Puts the text at the current height and then moves down. It does not look at the end of the
    // paper; that is left to `paginacheck`.
    void regel(const QString &tekst)
    {
        m_paginas.last().append({m_volgende, tekst});
        m_volgende += m_m.regelhoogte;
    }
    void naLeeg(const QString &tekst)
    {
        leeg();
        regel(tekst);
    }
    // Moves down without adding a line, so an empty line takes up height but no entry on the page.
    void leeg() { m_volgende += m_m.regelhoogte; }
    // True when the next line would leave less than seven lines of paper.
    bool vol() const { return m_volgende + 7 * m_m.regelhoogte > m_m.paginahoogte; }
    void nieuwePagina()
    {
        m_paginas.append(Pagina());
        m_volgende = m_m.bovenmarge;
    }
    QList<Pagina> paginas() const { return m_paginas; }

private:
    // Held by reference: the measures must outlive the `Opmaker`.
    const Maten &m_m;
    QList<Pagina> m_paginas;
    double m_volgende = 0;
};

QString printdatum(const QDateTime &nu)
{
    return QStringLiteral("printdatum/tijd: ") + Format(nu, QStringLiteral("dd/MM/yyyy HH:mm:ss uur"));
}

QString deelnemer(const Gegevens &g)
{
    return g.lidnr.trimmed() + QStringLiteral(", ") + g.naam.trimmed() + QStringLiteral(", AFSTAND: ")
        + Format(g.afstand, QStringLiteral("#######0")) + QStringLiteral(" meter");
}

// Repeats race, participant and column headings, so that pigeon lines on a following page can be
// read on their own.
void vervolgkop(Opmaker &o, const Gegevens &g)
{
    o.regel(QStringLiteral("VERVOLG INKORFSTAAT: ") + printdatum(g.nu));
    o.regel(QStringLiteral("WEDVLUCHT  : ") + g.wedvluchtnaam + QStringLiteral(", Losdatum: ")
            + Format(g.losdatum, QStringLiteral("ddd dd/MM/yyyy HH:mm:ss uur")));
    o.regel(QStringLiteral("DEELNEMER  : ") + deelnemer(g));
    o.leeg();
    o.regel(kKolomkop);
    o.regel(kStreep);
}

void paginacheck(Opmaker &o, const Gegevens &g)
{
    if (!o.vol())
        return;
    o.nieuwePagina();
    vervolgkop(o, g);
}

// A poule is shown when something was staked on it, or when its name starts with a character from
// "!" to "Z", which takes in digits and capitals. An unstaked poule whose name is empty or starts
// with a space or a small letter is left out.
bool poulGetoond(const PouleSysteemRecord &ps, const Poulestaattelling &t, int k)
{
    const QString naam = ps.poulenaam[k];
    const ushort c = naam.isEmpty() ? 0 : naam.at(0).unicode();
    return t.poul[k] > 0 || (c >= 33 && c <= 90);
}

// Builds four lines side by side: a label of six characters, then four characters for each poule
// shown. Names, stakes and counts therefore stand under each other as long as no value is wider
// than four.
void poulesectie(Opmaker &o, const Blad &b)
{
    o.naLeeg(QStringLiteral("POULE-STAAT: ") + b.organisatie.trimmed());
    QString poul = QStringLiteral("Poul  ");
    QString inleg = QStringLiteral("Inleg ");
    QString sterren = QStringLiteral("******");
    QString aantal = QStringLiteral("Aantal");
    QList<int> getoond;
    for (int k = 1; k <= AantalPoules; ++k)
        if (poulGetoond(b.systeem, b.telling, k))
            getoond << k;
    const auto koppen = poulkoppen(b.systeem, getoond, 3);
    // `koppen` is indexed by poule number, like the prices and counts, not by the position in
    // `getoond`.
    for (int k : std::as_const(getoond)) {
        poul += R(koppen[k], 4);
        inleg += R(QString::number(poulprijs(b.systeem, k)), 4);
        sterren += QStringLiteral("****");
        aantal += R(QString::number(b.telling.poul[k]), 4);
    }
    o.regel(poul);
    o.regel(inleg);
    o.regel(sterren);
    o.regel(aantal);
}

// The price comes in cents and is divided for printing, while the amount is the one already
// calculated and is not worked out again here: 12 at 25 cents with an amount of 300 reads as 12 X
// 0.25 = EUR 3.00.
QString kostenregel(const char *label, qint64 aantal, const QString &aantalFormaat, double prijsCenten,
                    const QString &prijsFormaat, qint64 bedrag)
{
    return QString::fromLatin1(label) + R(Format(double(aantal), aantalFormaat), 8) + QStringLiteral(" X")
        + R(Format(prijsCenten / 100.0, prijsFormaat), 6) + QStringLiteral(" = EUR")
        + R(Format(euro(bedrag), QStringLiteral("#####0.00")), 8);
}

void kostenblok(Opmaker &o, const Blad &b)
{
    const Poulestaattelling &t = b.telling;
    const PouleSysteemRecord &ps = b.systeem;
    const Kosten &k = b.kosten;
    o.naLeeg(QStringLiteral("KOSTEN: ") + b.organisatie.trimmed());
    for (const QString &r : kostenregels(t, ps, k))
        o.regel(r);
    // Takes the place of count, " X", price and " = EUR" (8 + 2 + 6 + 6 = 22 characters), so that
    // these amounts line up with those of `kostenregel`.
    const QString gat = QStringLiteral("                      ");
    if (k.gepould() > 0)
        o.regel(QStringLiteral("Totaal gepould             :") + gat
                + R(Format(euro(k.gepould()), QStringLiteral("#####0.00")), 8));
    // Tested against zero instead of above it, since this amount and the balance can be negative;
    // the second part of the format then puts the minus sign behind the figure.
    if (k.uitbetaald != 0)
        o.regel(QStringLiteral("Uitbetaald vorige wedvlucht:") + gat
                + R(Format(euro(k.uitbetaald), QStringLiteral("####0.00;###0.00-")), 8));
    if (k.saldo() != 0)
        o.regel(QStringLiteral("Subtotaal:                                        ")
                + R(Format(euro(k.saldo()), QStringLiteral("####0.00;###0.00-")), 8));
}

qint64 getal(const RecordStore &s, const QString &veld)
{
    return values::ValInt(s.text(veld));
}

// The year and ring of pigeon row `r` as the race store holds them: a row
// that is a pigeon of the race prints as stored, since a ring the window
// refused may still stand in the row (and be another member's pigeon).
// Rows without a record of their own give what they show. True when the
// row's own record was found; the store then stands on it.
bool rijRing(RecordStore &duif, const Grid &fd, int r, QString &jaar, QString &ring)
{
    // Column 0 of the row holds the record's key. A row without a key, or whose key is not found,
    // falls through to the texts in the row.
    const QString pkey = fd.textMatrix(r, 0).trimmed();
    if (duif.isOpen() && !pkey.isEmpty()) {
        duif.setIndex(kPkeyVeld);
        if (duif.seek(pkey) == 0) {
            jaar = duif.field(duifveld("Jaar")).toString().trimmed();
            ring = duif.field(duifveld("Alu-ring")).toString().trimmed();
            return true;
        }
    }
    jaar = fd.textMatrix(r, 7).trimmed();
    ring = fd.textMatrix(r, 8).trimmed();
    return false;
}

} // namespace

// Counts come from the sheet, prices from the pool system and amounts from the calculated costs. A
// cost of zero gives no line, so the list can be empty. `extraduifPrijs` is the number format for
// the price per extra pigeon, not a price.
QStringList kostenregels(const Poulestaattelling &t, const PouleSysteemRecord &ps, const Kosten &k,
                         const QString &extraduifPrijs)
{
    QStringList r;
    if (k.vracht > 0)
        r << kostenregel("Reiskosten                 :", t.duiven(), QStringLiteral("#####0"), ps.vracht,
                         QStringLiteral("####0.00"), k.vracht);
    if (k.extraduif > 0)
        r << kostenregel("Extra kosten per duif      :", t.extraduif, QStringLiteral("###0"), ps.extraduif,
                         extraduifPrijs, k.extraduif);
    // Unlike its neighbours this cost also prints when negative; a count of -2 then appears as
    // "2-".
    if (k.extralid != 0)
        r << kostenregel("Extra kosten per liefhebber:", t.extralid, QStringLiteral("######0;#####0-"), ps.extralid,
                         QStringLiteral("####0.00"), k.extralid);
    if (k.uitslag > 0)
        r << kostenregel("Kosten uitslaglijst        :", t.uitslag, QStringLiteral("###0"), ps.uitslagkosten,
                         QStringLiteral("####0.00"), k.uitslag);
    if (k.brief > 0)
        r << kostenregel("Kosten poulebrieven        :", t.brief, QStringLiteral("#####0"), ps.briefkosten,
                         QStringLiteral("####0.00"), k.brief);
    if (k.klok > 0)
        r << kostenregel("Kosten klokken zetten      :", t.klok, QStringLiteral("#####0"), ps.klokkosten,
                         QStringLiteral("####0.00"), k.klok);
    return r;
}

// Adds up the sheets by the same test that `opmaken` uses for its cost blocks, so the sum covers
// exactly the sheets whose costs are printed.
Kosten Gegevens::kosten() const
{
    Kosten som;
    for (const Blad &b : bladen)
        if (b.inKostensectie())
            som += b.kosten;
    return som;
}

// Costs are summed over the costed sheets, but the number of pigeons is taken from the first sheet
// alone. Without a first sheet that is costed, `gezet` keeps its initial value.
jaartotaal::Boeking Gegevens::boeking() const
{
    jaartotaal::Boeking b;
    b.wedvluchtcode = wedvluchtcode;
    b.lidnr = lidnr;
    b.naam = naam;
    b.kosten = kosten();
    b.nuUitbetaald = nuUitbetaald;
    // The pigeons set are those of the first sheet, when it is costed.
    if (!bladen.isEmpty() && bladen.first().inKostensectie())
        b.gezet = bladen.first().telling.duiven();
    return b;
}

// Amounts are in cents. The flag with each line tells `opmaken` to leave an empty line before it.
// A remainder of exactly 0 still gives the line of what is to be paid, and a negative one the line
// of what is to be received.
QList<Betaalregel> betaalregels(qint64 reedsBetaald, qint64 rest)
{
    const auto bedrag = [](qint64 c) { return R(Format(euro(c), QStringLiteral("#####0.00")), 8); };
    QList<Betaalregel> r;
    if (reedsBetaald != 0)
        r.append({QStringLiteral("REEDS BETAALD                                     ") + bedrag(reedsBetaald), true});
    if (rest >= 0)
        r.append({QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN                    ") + bedrag(rest), true});
    else
        r.append({QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN                  ") + bedrag(rest), false});
    return r;
}

// Builds the line from left to right in fixed widths, so each field depends on the width of those
// before it. `vandaag` is passed in, which makes the vaccination verdict independent of the system
// clock. The remark for a natour race is placed from position 100, or one space after a line that
// is already that long.
QString duifregel(const Duif &d, bool natour, const QDate &vandaag)
{
    QString regel = R(Format(double(d.get), QStringLiteral("###0")), 4) + R(d.chipring, 11)
        + R(d.ringkey, 14);
    if (d.gevonden) {
        regel += blanco(4) + Format(d.ingekorfd, QStringLiteral("dd/mm hh:nn:ss"));
        // A ladies number of 0 prints as blanks, and the ladies name is left blank with it even
        // when the register holds one.
        regel += blanco(2) + R(d.getLL == 0 ? QString() : QString::number(d.getLL), 6);
        regel += blanco(2) + L(d.getLL > 0 && d.ringGevonden ? d.ladies : QString(), 20);
    }
    regel += blanco(5);
    if (d.ringGevonden && d.vaccin != 0) {
        // Valid for less than a year: a vaccination 364 days ago gives OK, one of 365 days ago
        // gives NOK. A missing date gives NOK as well.
        const bool geldig = d.datumVaccin.isValid() && d.datumVaccin.daysTo(vandaag) < 365;
        regel += (geldig ? QStringLiteral("OK") : QStringLiteral("NOK")) + blanco(3)
            + Format(d.datumVaccin, QStringLiteral("dd-mm-yyyy"));
    } else {
        regel += blanco(3) + blanco(3);
    }
    // In a race for pigeons that have never raced, a pigeon that was basketed
    // before (or is not registered at all) is pointed out.
    if (natour && (!d.ringGevonden || d.korf == 0))
        regel = (regel.size() < 100 ? L(regel, 100) : regel + QLatin1Char(' ')) + QStringLiteral("Geen Natour duif");
    return regel;
}

// Lays out heading, pool sheets, pigeons, costs, prize money, payment and signatures in that
// order. Page breaks can come after a pigeon line and before a cost block; the other parts run on
// without a check.
QList<Pagina> opmaken(const Gegevens &g, const Maten &m)
{
    Opmaker o(m);
    o.regel(QStringLiteral("INKORFSTAAT  : ") + printdatum(g.nu));
    o.regel(QStringLiteral("WEDVLUCHT    : ") + g.wedvluchtnaam + QStringLiteral(", Losdatum: ")
            + Format(g.losdatum, QStringLiteral("ddd dd/MM/yyyy HH:mm:ss uur.")));
    o.regel(QStringLiteral("DEELNEMER    : ") + deelnemer(g));
    o.regel(QStringLiteral("INKORFCENTRUM: ") + g.stationNr + QLatin1Char(' ') + g.stationNaam.trimmed()
            + QLatin1Char(' ') + g.stationPlaats.trimmed() + QStringLiteral("  Tel. Inkorfleider: ") + g.inkorfleider);

    for (const Blad &b : g.bladen)
        if (b.inPoulesectie())
            poulesectie(o, b);

    o.naLeeg(kKolomkop);
    o.regel(kStreep);
    // Says that the list is empty because there are no pigeon rows. When printing of pigeons is
    // switched off while there are rows, neither this text nor the rows appear.
    if (g.duiven.isEmpty())
        o.regel(QStringLiteral("ELECTRONISCH CONSTATEERSYSTEEM"));
    if (!g.duivennietprinten)
        for (const Duif &d : g.duiven) {
            o.regel(duifregel(d, g.natour(), g.vandaag));
            // Checked after the line instead of before it, so whatever follows the last pigeon
            // also starts with room for several lines.
            paginacheck(o, g);
        }
    o.regel(kStreep);

    for (const Blad &b : g.bladen) {
        if (!b.inKostensectie())
            continue;
        // Checked once, ahead of the block's heading, so that the heading is not left at the very
        // bottom of a page.
        paginacheck(o, g);
        kostenblok(o, b);
    }

    if (g.heeftPrijzengeld) {
        o.leeg();
        for (const QString &r : g.prijzengeldregels)
            o.regel(r);
        o.leeg();
    }

    for (const Betaalregel &r : betaalregels(g.reedsBetaald, g.nogTeBetalen())) {
        if (r.naLeeg)
            o.naLeeg(r.tekst);
        else
            o.regel(r.tekst);
    }
    o.leeg();
    o.regel(g.mededeling);
    o.leeg();
    o.regel(QStringLiteral("HANDTEKENING DEELNEMER                                                                      "
                           "HANDTEKENING INKORFLEIDER(S)"));
    return o.paginas();
}

namespace {

// The member's sheets as the pool-sheet store holds them, in the order of
// the pool-sheet table's rows.
QList<Blad> bladenLezen(const Inkorftabellen &t, const QString &lidkolom)
{
    SharedObjects &s = shared();
    const RaceData &race = racedata();
    QList<Blad> bladen;
    const Grid &fp = t.flexpoul;
    for (int r = 1; r < fp.rows(); ++r) {
        // A row that yields no organisation number of 1 or higher has no sheet to look up and is
        // skipped.
        const int o = sheetorganisatie(fp, r);
        if (o < 1 || !s.vspoule.isOpen())
            continue;
        Blad b;
        b.organisatie = race.werk.textMatrix(o, werkkolom::Organisatie);
        // The number is kept within the bounds of the pool table before it is used as an index.
        b.systeem = race.pooltabel[size_t(std::clamp(o, 0, MaxOrganisaties))];
        s.vspoule.setIndex(QStringLiteral("OrgLid"));
        // The key is the first three characters of the organisation followed by the member number
        // just as the member table shows it, untrimmed. A sheet that was never stored is left out,
        // so typed but unstored counts do not reach the statement.
        if (s.vspoule.seek(b.organisatie.left(3) + lidkolom) != 0)
            continue;
        b.telling = leesPoulestaat(s.vspoule);
        // This stake is taken from the table on screen, whereas the counts and the costs derived
        // from them come from the stored record.
        b.tabelinleg = telling(fp, r, poulestaat::Inleg);
        b.kosten = berekenKosten(b.telling, b.systeem);
        bladen.append(b);
    }
    return bladen;
}

} // namespace

// Replaces the participant's existing season entry with figures from his stored sheets. True also
// covers the cases with nothing to do, no member in hand or no entry yet; false means that a file
// could not be read or written, with the reason in `fout` when the caller passed one.
bool jaartotaalHerboeken(const Inkorftabellen &t, QString *fout)
{
    const auto mislukt = [fout](const QString &reden) {
        if (fout)
            *fout = reden;
        return false;
    };
    if (t.lid.row() < 1)
        return true;
    const QString lidkolom = t.lid.textMatrix(t.lid.row(), 1);
    Grid seizoen;
    // Both files are read before anything is booked, so a failure to read leaves the season file
    // as it was.
    if (!jaartotaal::laden(seizoen))
        return mislukt(QStringLiteral("Het jaaroverzicht inkorven (") + jaartotaal::bestand()
                       + QStringLiteral(") kan niet worden gelezen en is niet bijgewerkt."));
    Gegevens g;
    g.wedvluchtcode = globals().wedvluchtcode;
    g.lidnr = lidkolom.trimmed();
    // An entry is found by race code, hyphen and member number, so code "A12" and member "1234"
    // give "A12-1234".
    const int r = seizoen.findRow(g.wedvluchtcode + QLatin1Char('-') + g.lidnr, jaartotaal::Sleutel,
                                  jaartotaal::KopRijen);
    if (r < 0)
        return true;   // his statement books him
    // The name is carried over from the existing entry, because the member store is not consulted
    // here.
    g.naam = seizoen.textMatrix(r, jaartotaal::Naam);
    g.bladen = bladenLezen(t, lidkolom);
    // The prize money his statement of this race paid out stays set off;
    // nothing is paid out anew without a statement.
    Grid ledger;
    if (!uitbetalen::laden(ledger))
        return mislukt(QStringLiteral("Het bestand met het uit te betalen prijzengeld (") + uitbetalen::bestand()
                       + QStringLiteral(") kan niet worden gelezen; het jaaroverzicht inkorven is niet bijgewerkt."));
    const QString stempel = uitbetalen::stempel(g.wedvluchtcode, globals().losdatum);
    // Counts the ledger lines that are this member's and also bear the stamp of this race and
    // release. The ledger is read here and not saved.
    for (int i = ledger.fixedRows(); i < ledger.rows(); ++i)
        if (ledger.textMatrix(i, uitbetalen::Lidnummer).trimmed() == g.lidnr && uitbetalen::gestempeld(ledger, i, stempel))
            g.nuUitbetaald += uitbetalen::bedrag(ledger, i);
    // Whatever was summed had been paid out before this call, so the two figures are equal.
    g.alUitbetaald = g.nuUitbetaald;
    jaartotaal::boeken(seizoen, g.boeking());
    if (!jaartotaal::bewaren(seizoen))
        return mislukt(QStringLiteral("Het jaaroverzicht inkorven (") + jaartotaal::bestand()
                       + QStringLiteral(") kan niet worden geschreven."));
    return true;
}

// Fills the `Gegevens` for `opmaken` from the current row of the member and station tables and
// from the pigeon rows. It is more than a reading step: the member's prize money is paid out
// through `ledger`, which the caller supplies and has to keep.
Gegevens verzamelen(const Inkorftabellen &t, Grid &ledger)
{
    const Globals &glob = globals();
    SharedObjects &s = shared();
    Gegevens g;
    g.nu = Clock::currentDateTime();
    g.vandaag = Clock::currentDate();
    g.wedvluchtcode = glob.wedvluchtcode;
    g.wedvluchtnaam = glob.wedvlucht.trimmed();
    g.losdatum = glob.losdatum;
    g.inkorfleider = glob.Inkorfleider;
    g.mededeling = glob.mededeling;
    g.duivennietprinten = glob.duivennietprinten;
    g.reedsBetaald = t.reedsBetaald;

    const QString lidkolom = t.lid.row() >= 1 ? t.lid.textMatrix(t.lid.row(), 1) : QString();
    g.lidnr = lidkolom.trimmed();
    // vl_afstand leaves the member current in the member store.
    double afstand = 0;
    vl_afstand(g.lidnr, afstand);
    g.afstand = afstand;
    // The stored spelling of the number replaces the one from the table. A member who is not found
    // keeps the number from the table and has an empty name.
    if (s.lid.isOpen()) {
        s.lid.setIndex(QStringLiteral("NPO-lidnr"));
        if (s.lid.seek(g.lidnr) == 0) {
            g.lidnr = s.lid.text(QStringLiteral("NPO-lidnr")).trimmed();
            g.naam = naamopuitslag(s.lid).trimmed();
        }
    }
    if (t.ver.row() >= 1) {
        g.stationNr = t.ver.textMatrix(t.ver.row(), 0);
        g.stationNaam = t.ver.textMatrix(t.ver.row(), 1);
        g.stationPlaats = t.ver.textMatrix(t.ver.row(), 2);
    }

    // Uses the untrimmed number from the table, not `g.lidnr`, because the sheet key is built from
    // it.
    g.bladen = bladenLezen(t, lidkolom);

    // The pigeons.
    const Grid &fd = t.flexduif;
    for (int r = 1; r < fd.rows(); ++r) {
        QString jaar, ring;
        // When this gives true the race store stands on the row's own record, and the reads of
        // `s.duif` further down in this pass rely on that. Do not put another seek in `s.duif`
        // between them.
        const bool eigenRecord = rijRing(s.duif, fd, r, jaar, ring);
        const QString sleutel = eigenRecord ? duifRingkey(s.duif) : fd.textMatrix(r, 18).trimmed();
        // A row with neither year, ring nor key, such as an empty entry row, is not a pigeon for
        // the statement.
        if (jaar.isEmpty() && ring.isEmpty() && sleutel.isEmpty())
            continue;
        Duif d;
        d.get = values::ValInt(fd.textMatrix(r, 3));
        d.chipring = fd.textMatrix(r, 17).trimmed();
        // The key from the year and ring, whatever form a stored row
        // brought along: every statement prints it the same.
        d.ringkey = !jaar.isEmpty() && !ring.isEmpty() ? ringkey(jaar, ring) : sleutel;
        if (eigenRecord) {
            d.gevonden = true;
            d.ingekorfd = s.duif.field(QStringLiteral("Ingekorfd")).toDateTime();
            d.getLL = getal(s.duif, QStringLiteral("Get(LL)"));
        } else if (s.duif.isOpen() && !jaar.isEmpty() && !ring.isEmpty()) {
            // A row without a record of its own can still match a stored pigeon by year and ring;
            // if it does not, `gevonden` stays false and the line prints without a basketing time.
            if (zoekDuif(s.duif, jaar, ring)) {
                d.gevonden = true;
                d.ingekorfd = s.duif.field(QStringLiteral("Ingekorfd")).toDateTime();
                d.getLL = getal(s.duif, QStringLiteral("Get(LL)"));
            }
        }
        if (s.hok.isOpen() && !ring.isEmpty()) {
            // The register is a separate source from the race store: a pigeon may be basketed
            // without being registered, and then the vaccination and ladies columns stay blank.
            if (zoekHokring(s.hok, jaar, ring)) {
                d.ringGevonden = true;
                d.ladies = s.hok.text(QStringLiteral("Ladies-L"));
                d.vaccin = getal(s.hok, QStringLiteral("Vaccin"));
                d.datumVaccin = s.hok.field(QStringLiteral("Datum-vaccin")).toDate();
                d.korf = getal(s.hok, QStringLiteral("Korf"));
            }
        }
        g.duiven.append(d);
    }

    // The prize money paid out now.
    g.heeftPrijzengeld = uitbetalen::heeftRegels(ledger, g.lidnr);
    const auto betalingen = uitbetalen::uitbetalen(ledger, g.lidnr, uitbetalen::stempel(g.wedvluchtcode, g.losdatum));
    for (const auto &u : betalingen) {
        // Each payment counts in `nuUitbetaald`, and those marked as made earlier also in
        // `alUitbetaald`. An earlier payment of 500 cents and a new one of 300 give 800 and 500.
        g.nuUitbetaald += u.centen;
        if (u.eerder)
            g.alUitbetaald += u.centen;
        // The texts are cut to 16 characters and padded to 18, which keeps at least two spaces
        // between the columns.
        g.prijzengeldregels << QStringLiteral("Uitbetaald: ") + L(u.wedvlucht.left(16).trimmed(), 18)
                + L(u.organisatie.left(16).trimmed(), 18)
                + R(Format(euro(u.centen), QStringLiteral("#####0.00")), 10);
    }
    return g;
}

// Returns the number of rings marked. Zero is not an error: it also comes back for a race code
// starting with "N" or "n", where the marks must stay as they are, and for a register that is not
// open.
int korfMarkeren(const Inkorftabellen &t, const QString &wedvluchtcode)
{
    RecordStore &hok = shared().hok;
    if (wedvluchtcode.startsWith(QLatin1Char('N'), Qt::CaseInsensitive) || !hok.isOpen())
        return 0;
    int gemarkeerd = 0;
    const Grid &fd = t.flexduif;
    hok.setIndex(kPkeyVeld);
    for (int r = 1; r < fd.rows(); ++r) {
        QString jaar, ring;
        // The result is not needed: stored or shown, the year and ring are enough to look in the
        // register. Taking the stored ring first keeps a refused ring left in the row from marking
        // another pigeon.
        rijRing(shared().duif, fd, r, jaar, ring);
        if (ring.isEmpty() || !zoekHokring(hok, jaar, ring))
            continue;
        // The lookup has made the ring's record current, and it is counted once both the field and
        // the record were accepted.
        if (hok.setField(QStringLiteral("Korf"), 1) && hok.update())
            ++gemarkeerd;
    }
    return gemarkeerd;
}

// Gives an empty text when no member row is selected.
QString emailadres(const Inkorftabellen &t)
{
    return t.lid.row() >= 1 ? t.lid.textMatrix(t.lid.row(), 25).trimmed() : QString();
}

} // namespace qor::inkorfstaat
