/*
 * Builds the member list, the fee list and the e-mail list as pages of fixed-width text. A list
 * collects the club's rows from the member table, makes one page heading and feeds its member
 * lines to a page builder, which counts them and inserts headings and empty lines. Names,
 * addresses and telephone numbers are looked up in the member store by the number in the row,
 * while officer ticks and e-mail addresses come from the table. Closing lines bypass the count,
 * and the finished pages are taken from the builder last.
 */
#include "members/ledenlijsten.h"

#include "core/recordstore.h"
#include "members/ledentabel.h"
#include "members/verenigingentabel.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <algorithm>

namespace qor::members {

namespace {

constexpr int kRegelsPerPagina = 60;
constexpr int kBlok = 10;

// The first headings stand at the widths used in adresDeel: 9 for the number, 3 for the role code,
// then 20, 22, 8 and 23. A width changed there has to be changed here too.
const QString kLedenKop = QStringLiteral(
    "NPO-NR   DB NAAM                ADRES                 POSTC   WOONPLAATS             TEL             "
    "GPS-Noord   GPS-Oost   GEB-DATUM ZN");
const QString kContributieKop = QStringLiteral(
    "NPO-NR   NAAM                ADRES                 POSTC   WOONPLAATS             TEL             "
    "GEB-DATUM   SOORTLID CONTRIBUTIE");
const QString kEmailKop = QStringLiteral(
    "NPO-NR   NAAM                ADRES                 POSTC   WOONPLAATS             TEL             E-mail adres");

QString sterren(int n)
{
    return QString(n, QLatin1Char('*'));
}

// The member numbers of the club's officers; the last ticked row counts.
struct Officieren {
    QString voorzitter, penningmeester, secretaris;
};

// An office without a ticked row keeps an empty number, which officierRegel turns into a line with
// the label alone.
Officieren officierenZoeken(const Grid &leden, const QList<int> &rijen)
{
    Officieren o;
    for (int r : rijen) {
        const QString nr = leden.textMatrix(r, NPOlidnr).trimmed();
        if (leden.cellChecked(r, Vo) == CellCheck::Checked)
            o.voorzitter = nr;
        if (leden.cellChecked(r, Pe) == CellCheck::Checked)
            o.penningmeester = nr;
        if (leden.cellChecked(r, Se) == CellCheck::Checked)
            o.secretaris = nr;
    }
    return o;
}

QString officierRegel(const QString &label, const QString &lidnr)
{
    // This lookup moves the shared store to another record, so the heading is built before the
    // walk over the members starts.
    const LidGegevens g = lidOpzoeken(lidnr);
    if (!g.gevonden)
        return label;
    return label + links(g.naam, 20) + links(g.adres, 22) + links(g.postcode, 8) + links(g.woonplaats, 23)
           + links(g.telefoon, 14);
}

// The page heading. The e-mail list has no empty line under the premises.
QStringList paginakop(const Vereniging &v, const Officieren &o, const QString &titelEinde, bool legeRegel,
                      const QString &kolomkop, int aantalSterren)
{
    QStringList kop;
    kop << v.nummer + QStringLiteral(": ") + v.naam.trimmed() + QStringLiteral(",  ") + v.plaats.trimmed() + titelEinde;
    kop << QStringLiteral("(Ver. lokaal: ") + v.lokaal.trimmed() + QStringLiteral(", | ") + v.adresLokaal.trimmed()
               + QStringLiteral(" | ") + v.postcodeLokaal.trimmed() + QStringLiteral(" | ") + v.plaatsLokaal.trimmed()
               + QStringLiteral(" | Tel: ") + v.telLokaal.trimmed() + QStringLiteral(" | Bank/Giro: ")
               + v.bank.trimmed() + QStringLiteral(")");
    if (legeRegel)
        kop << QString();
    kop << officierRegel(QStringLiteral("    Voorzitter: "), o.voorzitter)
        << officierRegel(QStringLiteral("    Secretaris: "), o.secretaris)
        << officierRegel(QStringLiteral("Penningmeester: "), o.penningmeester);
    kop << QString() << kolomkop << sterren(aantalSterren) << QString();
    return kop;
}

// Lines of a list with the heading before every 60th line and an empty line
// after every 10th.
struct Opbouw {
    // Starts with one empty page, because the methods below write to the last page without testing
    // that there is one.
    Paginas paginas{QStringList()};
    // Counts member lines only. Headings, closing lines and the empty lines between blocks are
    // left out, so a page holds more than 60 printed lines.
    int teller = 0;

    void regel(const QStringList &kop, const QString &tekst)
    {
        ++teller;
        if ((teller - 1) % kRegelsPerPagina == 0) {
            if (teller > 1)
                paginas << QStringList();
            paginas.back() << kop;
        }
        paginas.back() << tekst;
        if (teller % kBlok == 0)
            paginas.back() << QString();
    }
    void los(const QString &tekst) { paginas.back() << tekst; }
    void nieuwePagina() { paginas << QStringList(); }
    // Drops the empty page that nieuwePagina leaves after the last club. One page stays even when
    // nothing was written, so the result is not an empty list.
    Paginas klaar()
    {
        if (paginas.size() > 1 && paginas.back().isEmpty())
            paginas.removeLast();
        return paginas;
    }
};

// The first columns every list shares: number, printed name, address.
QString adresDeel(const QString &lidnr, const LidGegevens &g, bool metRol, int telefoonBreedte)
{
    QString r = links(lidnr, 9);
    if (metRol) {
        // The order must match the role fields that huidigLid reads into `rol`, since both are
        // reached by the same index.
        static const char *codes[6] = {"JL", "RI", "HB", "PE", "SE", "VO"};
        QString code = QStringLiteral("  ");
        // The loop does not stop at the first hit, so the last role in the array wins: a member
        // with both PE and VO is printed as VO.
        for (int i = 0; i < 6; ++i)
            if (g.rol[i] == 1 || g.rol[i] == -1)
                code = QString::fromLatin1(codes[i]);
        r += code + QLatin1Char(' ');
    }
    return r + links(g.naam, 20) + links(g.adres, 22) + links(g.postcode, 8) + links(g.woonplaats, 23)
           + links(g.telefoon, telefoonBreedte);
}

QString coordinaatKolom(const QString &tekst, int breedte)
{
    // Zero, negative or unreadable text leaves the column blank but keeps its width. A value of
    // 52345.6 becomes "052345.6", with one space in front at width 9.
    const double v = coordinaatWaarde(tekst);
    return rechts(v > 0 ? values::Format(v, QStringLiteral("000000.0")) : QString(), breedte);
}

void ledenlijstVereniging(Opbouw &o, const Grid &leden, const Vereniging &v, const QDateTime &nu)
{
    const QList<int> rijen = verenigingsRijen(leden, v.nummer);
    const QStringList kop = paginakop(v, officierenZoeken(leden, rijen), QString(), true, kLedenKop, 136);
    // The builder is shared by the clubs of one run. Restarting the count makes the next club's
    // first member line put that club's own heading on the fresh page.
    o.teller = 0;
    int aantalLeden = 0, spelend = 0;
    QList<std::pair<QString, QString>> combinaties;  // code, line
    for (int r : rijen) {
        const QString nr = leden.textMatrix(r, NPOlidnr).trimmed();
        const LidGegevens g = lidOpzoeken(nr);
        QString regel = adresDeel(nr, g, true, 16) + coordinaatKolom(g.gpsNoord, 9) + coordinaatKolom(g.gpsOost, 11);
        // The twelve blanks equal two spaces plus a ten-character date, so the zone column stays
        // in line for members without a birth date.
        regel += g.geboren.isValid() ? QStringLiteral("  ") + values::Format(g.geboren, QStringLiteral("dd-mm-yyyy"))
                                     : QString(12, QLatin1Char(' '));
        regel += QLatin1Char(' ') + rechts(g.zone, 2);
        o.regel(kop, regel);
        // A combination record is printed as a line but is not counted as a member. The loft count
        // below has no such exception: it takes rows whose north coordinate is above zero.
        if (!isCombinatie(nr))
            ++aantalLeden;
        if (coordinaatWaarde(g.gpsNoord) > 0)
            ++spelend;
        // The finished line is kept along with its code, so the second section repeats it without
        // another lookup.
        if (values::Val(g.kombinatie) > 0)
            combinaties.append({g.kombinatie.trimmed(), regel});
    }
    // The combinations' members, grouped by code in the order of a sorted list.
    std::stable_sort(combinaties.begin(), combinaties.end(), [](const auto &a, const auto &b) {
        // Code and line are compared as one text, so code 10 comes before code 2. Within one code
        // the order follows the member number, with which the line begins.
        return QString::compare(a.first + a.second, b.first + b.second, Qt::CaseInsensitive) < 0;
    });
    o.los(QString());
    o.los(QStringLiteral("***********  KOMBINATIES  **********"));
    for (int i = 0; i < combinaties.size(); ++i) {
        // A change of code starts a new group, set apart by an empty line.
        if (i > 0 && combinaties[i].first != combinaties[i - 1].first)
            o.los(QString());
        o.los(combinaties[i].second);
    }
    o.los(QString());
    o.los(QStringLiteral("***********  AANTAL LEDEN:    ") + values::Str(aantalLeden) + QStringLiteral(" ")
          + QStringLiteral("   **********") + QStringLiteral("       ***********  SPELENDE HOKKEN: ")
          + values::Str(spelend) + QStringLiteral(" ") + QStringLiteral("   *****"));
    o.los(printdatumRegel(nu));
    // The next club starts on this page. After the last club it stays empty and klaar removes it.
    o.nieuwePagina();
}

} // namespace

Vereniging verenigingUitTabel(const Grid &t, int rij)
{
    // The values must stand in the order of the fields of Vereniging. The number alone is trimmed
    // here, because it is compared with other numbers; paginakop trims the rest when printing.
    return {t.textMatrix(rij, Vernr).trimmed(), t.textMatrix(rij, NaamVereniging), t.textMatrix(rij, Plaatsnaam),
            t.textMatrix(rij, BankGironr),       t.textMatrix(rij, NaamLokaal),     t.textMatrix(rij, AdresLokaal),
            t.textMatrix(rij, PostcodeLok),      t.textMatrix(rij, PlaatsnaamLokaal), t.textMatrix(rij, TelLokaal)};
}

Vereniging verenigingUitStore(RecordStore &ver, const QString &nummer)
{
    Vereniging v;
    v.nummer = nummer.trimmed();
    ver.setIndex(QStringLiteral("Vernr"));
    // The number is kept even when the club is not found, so the lists can still select its rows
    // and print a heading with empty club data.
    if (v.nummer.isEmpty() || ver.seek(v.nummer) != 0)
        return v;
    v.naam = ver.text(QStringLiteral("Naam-vereniging"));
    v.plaats = ver.text(QStringLiteral("Plaatsnaam"));
    v.bank = ver.text(QStringLiteral("Bank/Gironr"));
    v.lokaal = ver.text(QStringLiteral("Naam-lokaal"));
    v.adresLokaal = ver.text(QStringLiteral("Adres-lokaal"));
    v.postcodeLokaal = ver.text(QStringLiteral("Postcode-lok"));
    v.plaatsLokaal = ver.text(QStringLiteral("Plaatsnaam-lokaal"));
    v.telLokaal = ver.text(QStringLiteral("Tel-lokaal"));
    return v;
}

Paginas ledenlijst(const Grid &leden, const Grid &verenigingen, const QString &club, const QDateTime &nu)
{
    Opbouw o;
    const QString nr = club.trimmed().left(4);
    // Starting at fixedRows() leaves out the heading rows of the club table.
    for (int r = verenigingen.fixedRows(); r < verenigingen.rows(); ++r) {
        const Vereniging v = verenigingUitTabel(verenigingen, r);
        if (nr == kAlleVerenigingen || v.nummer == nr)
            ledenlijstVereniging(o, leden, v, nu);
        // A single club is finished once its row has been handled. With "9999" the loop runs on to
        // the last row, unless a row carries that number itself.
        if (v.nummer == nr)
            break;
    }
    return o.klaar();
}

QString bedragTekst(qint64 centen)
{
    return values::Format(double(centen) / 100.0, QStringLiteral("0.00")) + QStringLiteral(" \u20ac");
}

Paginas contributielijst(const Grid &leden, const Vereniging &club, const Contributies &bedragen,
                         const QDateTime &nu)
{
    const QList<int> rijen = verenigingsRijen(leden, club.nummer);
    const QStringList kop = paginakop(club, officierenZoeken(leden, rijen), QString(), true, kContributieKop, 130);
    const int jaar = nu.date().year();
    Opbouw o;
    int aantalLeden = 0, aantalCombinaties = 0;
    double totaal = 0;
    for (int r : rijen) {
        const QString nr = leden.textMatrix(r, NPOlidnr).trimmed();
        const LidGegevens g = lidOpzoeken(nr);
        // The birth date is read from the table cell, not from the store record that supplies the
        // name and address.
        const QDate geboren = geboortedatum(leden.textMatrix(r, GebDatum));
        // Members of a combination pay their own fee only where one is set.
        const bool inCombinatie = values::Val(g.kombinatie) > 0 && bedragen.combSenior > 0;
        // For 2024 the limit is 1 January 2006: someone born on 2 January 2006 is a junior,
        // someone born on the 1st is a senior. Without a valid birth date the senior fee applies.
        const bool junior = isJunior(geboren, jaar);
        QString soort;
        double bedrag = 0;
        // The combination's own line shows 0.00 and adds nothing to the total, since its fee keeps
        // the starting value.
        if (isCombinatie(nr)) {
            soort = QStringLiteral("Komb.");
            ++aantalCombinaties;
        } else {
            ++aantalLeden;
            if (inCombinatie) {
                soort = junior ? QStringLiteral("Komb Jun.") : QStringLiteral("Komb Sen.");
                bedrag = junior ? bedragen.combJunior : bedragen.combSenior;
            } else {
                soort = junior ? QStringLiteral("Junior") : QStringLiteral("Senior");
                bedrag = junior ? bedragen.junior : bedragen.senior;
            }
        }
        totaal += bedrag;
        const QString datum = geboren.isValid() ? values::Format(geboren, QStringLiteral("dd-mm-yyyy"))
                                                : QString(10, QLatin1Char(' '));
        o.regel(kop, adresDeel(nr, g, false, 15) + datum + rechts(soort, 11)
                         + rechts(values::Format(bedrag, QStringLiteral("###0.00")), 12));
    }
    o.los(QString());
    o.los(sterren(130));
    o.los(QStringLiteral("Aantal leden: ") + values::Format(aantalLeden, QStringLiteral("####0"))
          + QStringLiteral(", aantal combinaties: ") + values::Format(aantalCombinaties, QStringLiteral("####0"))
          + QString(60, QLatin1Char(' ')) + QStringLiteral("TOTAAL CONTRIBUTIE: ")
          + rechts(values::Format(totaal, QStringLiteral("######0.00")), 12));
    o.los(printdatumRegel(nu));
    return o.klaar();
}

Emaillijst emaillijst(const Grid &leden, const Vereniging &club, int keuze, const QDateTime &nu)
{
    const QList<int> rijen = verenigingsRijen(leden, club.nummer);
    const QStringList kop =
        paginakop(club, officierenZoeken(leden, rijen), QStringLiteral(", E-mailadressen"), false, kEmailKop, 134);
    Emaillijst lijst;
    Opbouw o;
    for (int r : rijen) {
        const QString email = leden.textMatrix(r, Email).trimmed();
        // Below 1 every member is skipped; from 2 on, members without an address are.
        if (keuze < 1 || (keuze >= 2 && email.isEmpty()))
            continue;
        const QString nr = leden.textMatrix(r, NPOlidnr).trimmed();
        // Addresses alone bypass the line counter, so they get no heading and no blocks of ten and
        // stay on one page.
        if (keuze >= 3) {
            const QString regel = links(email, 35);
            o.los(regel);
            lijst.bestand << regel;
            continue;
        }
        const QString regel = adresDeel(nr, lidOpzoeken(nr), false, 16) + links(email, 35);
        o.regel(kop, regel);
        if (keuze == 2)
            lijst.bestand << regel;
    }
    // Choices below 1 pass here too and give a page with just the closing lines.
    if (keuze < 3) {
        o.los(QString());
        o.los(sterren(134));
        o.los(printdatumRegel(nu));
    }
    lijst.paginas = o.klaar();
    return lijst;
}

QStringList alleEmailadressen(const Grid &leden)
{
    QStringList regels;
    for (int r = leden.fixedRows(); r < leden.rows(); ++r) {
        const QString email = leden.textMatrix(r, Email).trimmed();
        if (!email.isEmpty())
            regels << links(leden.textMatrix(r, Naam), 25) + QStringLiteral(", ") + email;
    }
    return regels;
}

} // namespace qor::members
