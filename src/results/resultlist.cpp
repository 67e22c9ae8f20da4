/*
 * Turns a computed race result into text lines and sends them to the text output and, when there
 * is one, to the printer as well. Column visibility and widths come from one layout, and the title
 * line and every pigeon line walk its rows in the same order, which keeps them aligned.
 * PRINTHEADER has to run before the first pigeon line: it sets the lines per page and the counter
 * value at which the page starts, and printprijs uses both to decide when to turn the page and
 * calls it again for the next head. The pigeons after the last prize go through the same path with
 * some columns switched off for the time being. The statements under the list build their own
 * fixed-width lines and do not use the layout.
 */
#include "results/resultlist.h"

#include "core/records.h"
#include "platform/codec.h"
#include "platform/grid.h"
#include "platform/checkednumber.h"
#include "platform/values.h"
#include "race_setup/outline.h"
#include "results/workfiles.h"

#include <QFile>

#include <cmath>

namespace qor::uitslag {

using namespace layoutrij;

namespace {

// " " + the trimmed value, right-aligned in the piece; a longer text loses its end.
QString rechts(const QString &waarde, int breedte)
{
    // The leading blank counts towards the width, so a four-digit number needs a width of 5 to
    // print whole. An empty value still fills the column with blanks.
    return values::padLeft(QLatin1Char(' ') + waarde.trimmed(), breedte);
}

QString links(const QString &waarde, int breedte)
{
    return values::padRight(waarde.trimmed(), breedte);
}

// "@@@@@@": right-aligned in `breedte`, a longer text written whole.
QString apestaart(qint64 waarde, int breedte)
{
    return QStringLiteral("%1").arg(waarde, breedte);
}

QString puntentekst(double punten, int decimalen)
{
    // A `decimalen` outside 0 to 2 is pulled to the nearest end, so it cannot index past the three
    // patterns: 5 prints two decimals, -1 prints none.
    static const char *const patronen[] = {"#######0", "#####0.0", "####0.00"};
    return values::Format(punten, QString::fromLatin1(patronen[std::clamp(decimalen, 0, 2)]));
}

// The sign of the stored speed chooses the text: above zero the speed in the asked unit, below
// zero a time taken from tijd800, and at exactly zero nothing, which leaves the column blank.
QString snelheidtekst(const TempPrijs &t, int eenheid)
{
    if (t.snelheid > 0) {
        const double v = snelheidineenheid(t.snelheid, eenheid);
        QString getal;
        // In unit 1 the value is cut to three decimals before formatting, because formatting alone
        // could round it up: 1234.5678 becomes 1234.567 and not 1234.568. The other units leave
        // the rounding to Format.
        if (eenheid == 1)
            getal = values::Format(std::trunc(v * 1000.0) / 1000.0, QStringLiteral(" 0000.000"));
        else if (eenheid == 3)
            getal = values::Format(v, QStringLiteral(" 00000.0"));
        else
            getal = values::Format(v, QStringLiteral(" 00.0000"));
        return getal.trimmed() + t.nfact + QLatin1Char(' ');
    }
    if (t.snelheid < 0) {
        // tijd800 is taken as seconds and split into hours, minutes and seconds: 3725 gives
        // 01:02:05. The hours are not wrapped at 24.
        const int s = int(std::llround(t.tijd800));
        return QStringLiteral("%1:%2:%3  ")
            .arg(s / 3600, 2, 10, QLatin1Char('0'))
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    }
    return QString();
}

// The sex as stored: the letters the windows and clocks store, or the codes
// of older race files ("0" male, "2" female); anything else is unknown and
// prints blank.
QString sexeletter(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("0") || c == QLatin1String("M"))
        return QStringLiteral("M");
    if (c == QLatin1String("2") || c == QLatin1String("V"))
        return QStringLiteral("V");
    return QStringLiteral(" ");
}

// A left-aligned field after another: one blank keeps it apart from the
// number or text before it.
QString linksNa(const QString &waarde, int breedte)
{
    // The blank comes on top of `breedte`, so the column is one wider than its layout width,
    // unlike `rechts`, where the blank is inside it. Titles and values of a column must therefore
    // use the same helper.
    return QLatin1Char(' ') + links(waarde, breedte);
}

// Reads a whole text file. `gevonden` tells a file that cannot be opened from one that is merely
// empty, since both return an empty string.
QString leesTekst(const QString &pad, bool &gevonden)
{
    QFile f(pad);
    gevonden = f.open(QIODevice::ReadOnly);
    return gevonden ? codec::decodeText(f.readAll()) : QString();
}

// Splits on line feeds and drops the carriage returns, so files with either line ending give the
// same lines. "a\r\n\r\nb\r\n" gives "a", "" and "b".
QStringList regelsVan(const QString &tekst)
{
    QStringList regels = tekst.split(QLatin1Char('\n'));
    for (QString &r : regels)
        r.remove(QLatin1Char('\r'));
    // A closing line feed leaves one empty piece after the split, which is no line of the file.
    // Only that one is removed, so further blank lines at the end stay; an empty text gives an
    // empty list.
    if (!regels.isEmpty() && regels.last().isEmpty())
        regels.removeLast();
    return regels;
}

} // namespace

Afdruklayout Afdruklayout::uitGrid(const Grid &g)
{
    Afdruklayout l;
    // Row 0 is skipped on both sides, so a grid row number is directly a `layoutrij` value. With a
    // shorter grid the remaining elements keep their defaults: width 0 and not ticked.
    for (int r = 1; r <= Rijen && r < g.rows(); ++r) {
        Layoutrij &rij = l.rij[r];
        // A width beyond any printed line is no width (it would size the line).
        rij.breedte = int(values::wholeVal(g.textMatrix(r, 0), 0, Layoutrij::MaxBreedte));
        rij.afdrukken = g.cellChecked(r, 1) == CellCheck::Checked;
        rij.titel = g.textMatrix(r, 3);
    }
    return l;
}

QString achterstand(double afstand, double snelheid, double winnaarsnelheid)
{
    // Both speeds are divisors below. A speed of zero or less, which also marks pigeons listed
    // with a time instead of a speed, gives an empty text.
    if (snelheid <= 0 || winnaarsnelheid <= 0)
        return QString();
    // Both flying times are over the pigeon's own distance: 100000 m at 20 m/s takes 5000 s and at
    // the winner's 25 m/s 4000 s, so the text is 00:16:40.
    const qint64 s = std::llround(afstand / snelheid - afstand / winnaarsnelheid);
    // Brings the difference into 0 to 86399. The remainder of a negative number is negative in
    // C++, hence the added day and the second remainder: -5 becomes 86395 (23:59:55), and 90000
    // becomes 3600 (01:00:00).
    const qint64 dag = ((s % 86400) + 86400) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(dag / 3600, 2, 10, QLatin1Char('0'))
        .arg(dag / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(dag % 60, 2, 10, QLatin1Char('0'));
}

// The layout and the list data are copied, but `s`, `u` and `uit` are kept as references and the
// loft rings in the list data as a pointer, so those must outlive this object.
Uitslaglijst::Uitslaglijst(const Afdruklayout &layout, const Lijstgegevens &gegevens, const Samenstelling &s,
                           const Resultaat &u, Lijstuitvoer &uit)
    : m_layout(layout), m_gegevens(gegevens), m_s(s), m_u(u), m_uit(uit)
{
    // Counts the pools in which pigeons were entered; that count is the width of the Poulgezet
    // column.
    for (int p = 1; p <= AantalPoules; ++p)
        if (s.poulaantal[p] > 0)
            ++m_maxpoul;
    m_poulcc = u.poulkolommen;
    const int titel = int(m_layout.rij[Poulmerken].titel.size());
    // Pads the pool codes with "*" up to the length of the column title, so the column is never
    // narrower than the title: two codes under a title of five characters become the codes and
    // "***". This happens once, so a title changed later through layout() does not widen the
    // column.
    if (m_layout.rij[Poulmerken].afdrukken && titel > m_poulcc.size())
        m_poulcc += QString(titel - m_poulcc.size(), QLatin1Char('*'));
}

// The tick in the layout is not the last word. The pool and money columns never show on a ladies
// list, and the three zone columns show on other lists of a split race even when they are not
// ticked.
bool Uitslaglijst::zichtbaar(int r) const
{
    const bool aan = m_layout.rij[r].afdrukken;
    switch (r) {
    case Poulgezet: case Poulmerken: case Prijzengeld:
        return aan && !m_gegevens.ladies;
    case Zone: case ZonePrijs: case ZonePunten:
        return aan || (!m_gegevens.ladies && m_gegevens.splitsoort);
    default:
        return aan;
    }
}

// Two columns take their width from the race and not from the layout: the number of pools played
// and the length of the pool codes. The title line and the pigeon lines both ask here, so they
// agree.
int Uitslaglijst::breedte(int r) const
{
    if (r == Poulgezet)
        return m_maxpoul;
    if (r == Poulmerken)
        return int(m_poulcc.size());
    return m_layout.rij[r].breedte;
}

QString Uitslaglijst::titelregel() const
{
    QString t;
    for (int r = 1; r <= Rijen; ++r) {
        if (!zichtbaar(r))
            continue;
        const int b = breedte(r);
        const QString &titel = m_layout.rij[r].titel;
        // The cases that are left-aligned here must be the ones that `regel` left-aligns too,
        // otherwise titles and values drift apart. A new left-aligned column has to be added in
        // both places.
        switch (r) {
        case Naam: case Adres: case Postcode: case Woonplaats: case Poulgezet:
            t += linksNa(titel, b);
            break;
        case Poulmerken:
            // This column is headed by the pool codes themselves, so each mark stands under the
            // code of its pool; the title from the layout only influenced the padding.
            t += values::padRight(QLatin1Char(' ') + m_poulcc, b);
            break;
        default:
            t += rechts(titel, b);
        }
    }
    return t;
}

// Builds the line column by column. `duif` and `record` are dereferenced without a check, so the
// caller must set both. On a ladies list the call may also advance a counter in `m_ladies`, so
// building the same line twice counts the pigeon twice.
QString Uitslaglijst::regel(int prijsteller, const Lijn &l)
{
    const TempPrijs &t = *l.duif;
    const PrRecord &rec = *l.record;
    QString uit;
    for (int r = 1; r <= Rijen; ++r) {
        if (!zichtbaar(r))
            continue;
        const int b = breedte(r);
        switch (r) {
        case Lijstnummer: case Lijstnummer2:
            uit += rechts(QString::number(prijsteller), b);
            break;
        case VolgendePrijs:
            uit += rechts(QString::number(l.volgende), b);
            break;
        case Naam:
            if (m_gegevens.ladies) {
                QString naam;
                // The ladies name is looked up by the pigeon's ring, which must split into exactly
                // two parts to form the key. Without a table, with another ring form or with an
                // unknown ring, the name stays blank.
                const QStringList ring = t.aluring.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (m_gegevens.hokringen && ring.size() == 2) {
                    const auto it = m_gegevens.hokringen->constFind(ringkey(ring.at(0), ring.at(1)));
                    if (it != m_gegevens.hokringen->constEnd())
                        naam = it->ladiesnaam;
                }
                uit += QLatin1Char(' ') + values::padRight(naam, 20);
            } else {
                uit += linksNa(t.naam, b);
            }
            break;
        case Centrum:
            uit += rechts(t.centrum, b);
            break;
        case Club:
            uit += rechts(t.npolid.left(4), b);
            break;
        case Lidnummer:
            uit += rechts(t.npolid, b);
            break;
        case Adres:
            uit += linksNa(t.adres, b);
            break;
        case Postcode:
            uit += linksNa(t.postcode, b);
            break;
        case Woonplaats:
            uit += linksNa(t.woonplaats, b);
            break;
        case Ingezet:
            uit += rechts(QString::number(t.ad), b);
            break;
        case Afstand: {
            int volgorde = l.volgorde;
            qint64 prijzen = l.prijzenLid;
            // On a ladies list the order passed in only says that the pigeon counts. The number
            // shown is a running count per ranking name, so it depends on the lines being built in
            // list order.
            if (m_gegevens.ladies && volgorde > 0)
                volgorde = ++m_ladies[t.rangnaam];
            // The first prize of a member shows the distance in whole metres, later ones show
            // order and total: the third of five prizes prints "3/5". An order of 0, as for
            // pigeons after the last prize, also gives the distance.
            if (m_gegevens.geenextragegevens || volgorde <= 1)
                uit += rechts(QString::number(std::llround(t.afstand)), b);
            else
                uit += rechts(QStringLiteral("%1/%2 ").arg(volgorde).arg(prijzen), b);
            break;
        }
        case RingSexe: {
            // The ring as every list and statement prints a pigeon's key.
            int jaar = 0;
            qint64 nummer = 0;
            ringVan(t.aluring, jaar, nummer);
            const QString ring = t.aluring.trimmed().isEmpty() ? QString() : ringkey(jaar, nummer);
            uit += rechts(ring + QLatin1Char(' ') + sexeletter(t.sexe) + QLatin1Char(' '), b);
            break;
        }
        case Getekende:
            uit += rechts(QString::number(t.get), b);
            break;
        case Kloktijd: {
            QString tekst;
            // A pigeon without a valid clock time keeps an empty text, and `rechts` turns that
            // into a blank column of the full width.
            if (t.zuivtijd.isValid())
                tekst = QString::number(values::weekdayFromFriday(t.zuivtijd.date())) + QLatin1Char('-')
                    + values::padLeft(t.zuivtijd.time().toString(QStringLiteral("hh:mm:ss")), 8);
            uit += rechts(tekst, b);
            break;
        }
        case Snelheid:
            uit += rechts(snelheidtekst(t, m_gegevens.snelheidseenheid), b);
            break;
        case Poulgezet:
            uit += linksNa(t.poulgezet, b);
            break;
        case Poulmerken:
            uit += values::padRight(QLatin1Char(' ') + l.merken, b);
            break;
        case Prijzengeld:
            // No winnings print as blanks instead of 0.00. The amount is in cents, so 1250 prints
            // as 12.50.
            uit += l.bedrag == 0 ? QString(b, QLatin1Char(' '))
                                 : rechts(values::Format(double(l.bedrag) / 100.0, QStringLiteral("####0.00")), b);
            break;
        case PuntenC:
            uit += rechts(puntentekst(rec.PuntenC, m_gegevens.decimalen), b);
            break;
        case Zone:
            uit += rechts(t.zone.left(1), b);
            break;
        case ZonePrijs:
            uit += rechts(rec.PrijsZ > 0 ? QString::number(rec.PrijsZ) : QString(), b);
            break;
        case ZonePunten:
            uit += rechts(rec.PuntenZ > 0 ? puntentekst(rec.PuntenZ, m_gegevens.decimalen) : QString(), b);
            break;
        case ClubPrijs:
            uit += rechts(rec.PrijsV > 0 ? QString::number(rec.PrijsV) : QString(), b);
            break;
        case ClubPunten:
            uit += rechts(rec.PuntenV > 0 ? puntentekst(rec.PuntenV, m_gegevens.decimalen) : QString(), b);
            break;
        case Achterstand:
            // The first pigeon adds nothing at all here. This is the last row of the layout, so
            // the shorter line shifts no other column.
            if (prijsteller > 1)
                uit += rechts(l.achterstand, b);
            break;
        default:
            break;
        }
    }
    return uit;
}

// `lijnteller` is the number of the last line already printed. It decides whether a new page is
// needed and becomes the start from which the lines of this page are counted.
void Uitslaglijst::PRINTHEADER(int lijnteller)
{
    if (lijnteller > 0)
        m_uit.nieuwePagina();
    // The titles are built anew for every head, so a layout changed in between, as for the pigeons
    // after the last prize, shows from the next head on.
    const QString titel = titelregel();
    QString kop = m_gegevens.organisatie.trimmed() + QStringLiteral(", uitslag: ") + m_gegevens.uitslagnaam
        + QStringLiteral(", ") + values::Format(m_gegevens.losdatum, QStringLiteral("ddd dd/mmm/yyyy hh:nn"))
        + QStringLiteral(" uur") + QStringLiteral(" , duiven: ") + QString::number(m_s.aantalduiven)
        + (m_gegevens.ladies ? QStringLiteral(", aantal hokken: ") : QStringLiteral(", deelnemers: "))
        + QString::number(m_s.deelnmr);
    // The output is set up for the title line plus five characters, and its answer is the number
    // of lines per page that printprijs works with.
    m_regelsPerPagina = m_uit.instellen(titel + QStringLiteral("*****"), m_gegevens.witregel, 7);
    const QString streep(titel.size(), QLatin1Char('-'));
    if (Lijstprinter *p = m_uit.printer()) {
        p->kop(kop);
        p->regel(titel);
        p->regel(streep);
        p->leeg();
    }
    m_uit.tekst(kop);
    m_uit.tekst(titel);
    m_uit.tekst(streep);
    m_uit.tekstLeeg();
    m_top = lijnteller;
}

// Writes one line, then a blank line where one is due, and then turns the page if it is full. The
// page foot and the next head come directly after the last line of a page, not before the first
// line of the next.
void Uitslaglijst::printprijs(int &lijnteller, int prijsteller, const Lijn &lijn)
{
    m_uit.beide(regel(prijsteller, lijn));
    // Groups the lines by their list number: with `witregel` 5 a blank line follows numbers 5, 10
    // and 15. A value of 0 or 1 gives no blank lines, and the test before the remainder also
    // prevents a division by zero.
    if (m_gegevens.witregel > 1 && lijnteller % m_gegevens.witregel == 0) {
        if (Lijstprinter *p = m_uit.printer())
            p->leeg();
        m_uit.tekstLeeg();
    }
    // At least one line per page, because this number is a divisor below, even when the shortening
    // is larger than the page.
    const int perPagina = std::max(1, m_regelsPerPagina - m_korter);
    if ((lijnteller - m_top) % perPagina == 0) {
        if (Lijstprinter *p = m_uit.printer()) {
            p->leeg();
            p->gecentreerd(QStringLiteral("BLZ: ") + QString::number(p->pagina()));
        }
        m_uit.tekst(QString(50, QLatin1Char(' ')) + QStringLiteral("BLZ: ")
                    + QString::number(values::CLng(double(lijnteller) / double(perPagina))));
        PRINTHEADER(lijnteller);
    }
}

void Uitslaglijst::prijzenPrinten()
{
    PRINTHEADER(0);
    const QList<Prijsduif> &duiven = m_u.prijsduiven;
    // The first prize pigeon sets the speed for all the time differences. With no prize pigeons
    // there is no first element to read, and only the head is printed.
    const double winnaar = duiven.isEmpty() ? 0 : m_s.duiven.at(duiven.first().duif).snelheid;
    for (int i = 0; i < duiven.size(); ++i) {
        const Prijsduif &d = duiven.at(i);
        const TempPrijs &t = m_s.duiven.at(d.duif);
        Lijn l;
        l.duif = &t;
        l.record = &d.record;
        l.bedrag = d.bedrag;
        l.merken = d.merken;
        l.volgorde = d.record.Nogeklokt;
        l.prijzenLid = m_u.prijzenlid.value(t.rangnaam);
        for (int j = i + 1; j < duiven.size(); ++j)
            if (m_s.duiven.at(duiven.at(j).duif).rangnaam == t.rangnaam) {
                l.volgende = duiven.at(j).p;
                break;
            }
        if (d.p > 1)
            l.achterstand = achterstand(t.afstand, t.snelheid, winnaar);
        // printprijs takes its counter by reference, so it gets a local copy of the list number.
        int teller = d.p;
        printprijs(teller, d.p, l);
    }
}

void Uitslaglijst::legenda()
{
    if (Lijstprinter *p = m_uit.printer()) {
        p->leeg();
        p->gecentreerd(QStringLiteral("BLZ: ") + QString::number(p->pagina()));
        p->regel(QStringLiteral("* = LAATSTE PRIJS"));
        p->regel(QStringLiteral("# = BEDRAG IS GERESERVEERD"));
    }
    m_uit.tekstLeeg();
    m_uit.tekstLeeg();
    m_uit.tekst(QStringLiteral("* = LAATSTE PRIJS"));
    m_uit.tekst(QStringLiteral("# = BEDRAG IS GERESERVEERD"));
    m_uit.tekstLeeg();
    m_uit.tekstLeeg();
}

void Uitslaglijst::overduivenPrinten(const Overduiven &o)
{
    if (!o.lijst)
        return;
    // The list numbers, the member's next prize and the pool, money and
    // points columns belong to the prizes.
    const Afdruklayout bewaard = m_layout;
    // Only the ticks are cleared, on the working layout; the copy made above puts them back after
    // the lines. A return added in between would leave these columns hidden for everything printed
    // later.
    for (int r : {Lijstnummer, VolgendePrijs, Poulgezet, Poulmerken, Prijzengeld, PuntenC, Lijstnummer2})
        m_layout.rij[r].afdrukken = false;

    // The numbering goes on after the prizes. Passing their number to the head starts a new page
    // and counts its lines from there; with no prizes it is 0 and the head follows on the same
    // page.
    int n = int(m_u.prijzen);
    PRINTHEADER(n);
    if (Lijstprinter *p = m_uit.printer()) {
        p->regel(QStringLiteral("OVERDUIVEN"));
        p->leeg();
    }
    m_uit.tekst(QStringLiteral("OVERDUIVEN"));
    // In the modes with group records these pages hold ten lines fewer. It has to go back to 0
    // after the loop, since printprijs applies it to every list.
    m_korter = o.records() ? 10 : 0;
    for (const Overduif &od : o.duiven) {
        // The money, marks, order and time difference keep their defaults: the first two columns
        // are hidden, the order 0 makes the distance appear, and the time difference prints blank.
        Lijn l;
        l.duif = &m_s.duiven.at(od.duif);
        l.record = &od.record;
        int teller = od.n;
        printprijs(teller, od.n, l);
    }
    m_korter = 0;
    m_layout = bewaard;
    if (!o.records())
        return;

    // The summary per group.
    m_uit.nieuwePagina();
    const bool zone = o.modus == Overmodus::Zone;
    // The key of a group is a zone number or a club number depending on the mode, so it prints as
    // a code letter or as a number. Groups without pigeons entered are left out.
    for (const auto &[nr, g] : o.groepen) {
        if (g.ingezet < 1)
            continue;
        const QString eerste = zone ? QStringLiteral("AFD/ZONE:   ") + QString(werkbestanden::poulcode(nr)) + QString(7, QLatin1Char(' '))
                                    : QStringLiteral("VERENIGING: ") + apestaart(nr, 4) + QStringLiteral(" ====>");
        const QStringList regels{eerste + apestaart(g.ingezet, 6) + QStringLiteral(" DUIVEN  IN CONCOURS."),
                                 QString(20, QLatin1Char(' ')) + apestaart(g.prijzen, 6)
                                     + QStringLiteral(" PRIJZEN IN CONCOURS."),
                                 QString(20, QLatin1Char(' ')) + apestaart(g.gegeven, 6)
                                     + QStringLiteral(" PRIJZEN GEPRINT.")};
        m_uit.tekstLeeg();
        for (const QString &r : regels)
            m_uit.beide(r);
    }
}

void Uitslaglijst::nachtneutralisatie(int nachten, Regelfamilie familie)
{
    if (nachten < 1)
        return;
    const QString streep(81, QLatin1Char('-'));
    m_uit.beide(streep);
    const QDate los = m_gegevens.losdatum.date();
    // Each night runs over two dates: it starts on day j - 1 after the release and ends on the day
    // after that. With a release on the 10th and two nights, the lines run from the 10th to the
    // 11th and from the 11th to the 12th.
    for (int j = 1; j <= nachten; ++j) {
        const QDate dag = los.addDays(j - 1);
        const QDateTime start(dag, QTime(0, 0).addSecs(zonsopondergangSeconden(dag, 1, familie)));
        const QDateTime einde(dag.addDays(1), QTime(0, 0).addSecs(zonsopondergangSeconden(dag.addDays(1), 0, familie)));
        const QString vorm = QStringLiteral("dd-mm-yyyy hh:nn:ss");
        m_uit.beide(QStringLiteral("Start NT ") + values::Format(start, vorm) + QStringLiteral("  Einde NT ")
                    + values::Format(einde, vorm) + QStringLiteral("  Tijdsduur NT: ")
                    + values::Str(double(start.secsTo(einde))) + QStringLiteral(" sec"));
    }
    m_uit.beide(streep);
}

namespace {

// Whole cents as euros with two decimals, right-aligned in `breedte` ("@"
// fields: a longer text is written whole).
QString euro(qint64 centen, int breedte)
{
    // The sign is taken off first and written separately, because whole euros of 0 would lose it:
    // -5 cents gives "-0.05", and 1234 gives "12.34".
    const qint64 a = centen < 0 ? -centen : centen;
    return QStringLiteral("%1%2.%3")
        .arg(centen < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'))
        .rightJustified(breedte);
}

} // namespace

QString Uitslaglijst::organisatieregel() const
{
    return m_gegevens.organisatie.trimmed() + QStringLiteral(", wedvlucht: ") + m_gegevens.uitslagnaam
        + QStringLiteral(", gelost: ") + values::Format(m_gegevens.losdatum, QStringLiteral("ddd dd/mmm/yyyy hh:nn"))
        + QStringLiteral(" uur, aantal duiven:") + QString::number(m_s.aantalduiven);
}

void Uitslaglijst::verdeelstaatPerPoule(const PouleSysteemRecord &poolsysteem)
{
    const QString streep(125, QLatin1Char('-'));
    m_uit.instellen(streep, 10, 7);
    const QString kolommen = QStringLiteral("VERDELING VAN DE PRIJZEN") + QString(46, QLatin1Char(' '))
        + QStringLiteral("REST  PRNR-R  NIET UITB");
    if (Lijstprinter *p = m_uit.printer()) {
        p->nieuwePagina();
        p->kop(QStringLiteral("VERDEELSTAAT PER POULE"));
        p->regel(organisatieregel());
        p->leeg();
        p->regel(QStringLiteral("POULE INLEG DUIVEN   BEDRAG   ") + kolommen);
        p->regel(QString(123, QLatin1Char('-')));
    }
    m_uit.tekstLeeg();
    m_uit.tekstLeeg();
    m_uit.tekst(QStringLiteral("VERDEELSTAAT PER POULE"));
    m_uit.tekst(organisatieregel());
    m_uit.tekst(QStringLiteral("POULE   INLEG DUIVEN   BEDRAG   ") + kolommen);
    m_uit.tekst(streep);

    qint64 totaalStart = 0, totaalOver = 0;
    for (int p = 1; p <= AantalPoules; ++p) {
        const uitbetaling::Poulstand &st = m_u.poules[p];
        // A pool without a starting pot gets no line and does not count in the totals either.
        if (st.potStart == 0)
            continue;
        // The fields have fixed widths: with a one-character code they take 29 positions, the five
        // steps 70 and the last three fields 26, together the 125 of the dashed line. A changed
        // width has to be matched in the headings and in that line.
        QString r = QString(werkbestanden::poulcode(p)) + QLatin1Char('=')
            + poolsysteem.poulenaam[p].left(5).trimmed().rightJustified(5) + apestaart(poolsysteem.inlegbedrag[p], 6)
            + apestaart(st.aantal, 7) + euro(st.potStart, 9);
        // Each step takes 14 positions, number of prizes, "X" and amount: three prizes of 12.50
        // print as "    3X   12.50". Steps not used are filled with 14 blanks so the fields after
        // them stay in place.
        for (int n = 1; n <= 5; ++n)
            r += n <= st.aantalStappen ? apestaart(st.teller[n], 5) + QLatin1Char('X') + euro(st.stap[n], 8)
                                       : QString(14, QLatin1Char(' '));
        r += euro(st.rest, 7) + apestaart(st.restPrijsnr, 8) + euro(st.pot, 11);
        m_uit.beide(r);
        totaalStart += st.potStart;
        totaalOver += st.pot;
    }
    m_uit.beide(streep);
    m_uit.beide(QStringLiteral("TOTAAL").leftJustified(14) + euro(totaalStart, 16) + QString(85, QLatin1Char(' '))
                + euro(totaalOver, 11));
    if (Lijstprinter *p = m_uit.printer()) {
        p->leeg();
        p->leeg();
    }
    m_uit.tekstLeeg();
    for (int p = 1; p <= AantalPoules; ++p) {
        const uitbetaling::Poulstand &st = m_u.poules[p];
        // A reservation line appears only for a pool with a pot and reservation kind 2 or 3; its
        // amount is that of the first step.
        if (st.potStart != 0 && (st.reservering == 2 || st.reservering == 3))
            m_uit.beide(QStringLiteral("GERESERVEERD VOOR POULE : ") + werkbestanden::poulcode(p) + QStringLiteral("  ")
                        + apestaart(st.reserveringen, 4) + QStringLiteral("  X EUR. ") + euro(st.stap[1], 8));
    }
}

void Uitslaglijst::goudenRingenlijst()
{
    const auto &gegeven = m_u.goud.gegeven;
    if (gegeven.isEmpty())
        return;
    if (Lijstprinter *p = m_uit.printer()) {
        p->leeg();
        p->gecentreerd(QStringLiteral("BLZ: ") + QString::number(p->pagina()));
        p->nieuwePagina();
        p->kop(organisatieregel());
    }
    m_uit.tekst(organisatieregel());
    m_uit.beide(QStringLiteral("   QX-RINGEN/SPECIALE PRIJZEN (NR.  BEDRAG)"));
    m_uit.beide(QString(117, QLatin1Char('-')));
    m_uit.tekstLeeg();
    QString r;
    qint64 som = 0;
    for (qsizetype i = 0; i < gegeven.size(); ++i) {
        r += apestaart(gegeven.at(i).first, 4) + QLatin1Char(' ') + euro(gegeven.at(i).second, 7) + QLatin1Char(' ');
        som += gegeven.at(i).second;
        if (i % 9 == 8 || i + 1 == gegeven.size()) {
            m_uit.beide(r);
            r.clear();
        }
    }
    // The total is made without padding and then filled with zeros to five characters: 950 cents
    // prints as 09.50.
    m_uit.beide(QStringLiteral("   TOTAAL QX-RINGEN/SPECIALE PRIJZEN: EUR: ") + euro(som, 0).rightJustified(5, QLatin1Char('0')));
}

void Uitslaglijst::printmededeling(const QString &pad)
{
    bool gevonden = false;
    const QString tekst = leesTekst(pad, gevonden);
    if (!gevonden)
        return;
    const QStringList regels = regelsVan(tekst);
    if (Lijstprinter *p = m_uit.printer()) {
        // The large bold type stays on for the whole announcement, with a blank line before each
        // of its lines; `standaard` must follow, or later printing would keep this type.
        p->lettertype(14, true);
        for (const QString &r : regels) {
            p->leeg();
            p->regel(r);
        }
        p->standaard();
    }
    // The text file holds what the printed list holds, the announcement too.
    m_uit.tekstLeeg();
    m_uit.tekstLeeg();
    for (const QString &r : regels)
        m_uit.tekst(r);
}

void Uitslaglijst::totalenToevoegen(const QString &pad)
{
    bool gevonden = false;
    const QStringList regels = regelsVan(leesTekst(pad, gevonden));
    // Checked before the blank lines are written, so a file that cannot be opened leaves no gap in
    // the text.
    if (!gevonden)
        return;
    for (int i = 0; i < 3; ++i)
        m_uit.tekstLeeg();
    for (const QString &r : regels)
        m_uit.tekst(r);
}

} // namespace qor::uitslag
