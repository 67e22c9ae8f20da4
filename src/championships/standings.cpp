/*
 * Turns championship records, pulled one at a time from a source, into the lines of a standing.
 * printen picks the reading order and the list by the kind of championship. The pigeon and
 * percentage lists work in two passes: the first walks the records, gives out places and keeps the
 * rows to show, the second writes the lines. The heading comes between them, because only the kept
 * rows tell which race columns hold anything. Both lists stop with column 0 and no lines when the
 * race asked for is not among the counted ones.
 */
#include "championships/standings.h"

#include "championships/definitions.h"
#include "championships/teamstandings.h"
#include "core/keyedfile.h"
#include "core/kix.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "platform/values.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace qor::kampioen {

using values::Format;
using values::padLeftWhole;
using values::padRightWhole;

namespace {

// The headings are laid out by hand to the field widths used in duivenstand and percentagestand; a
// width changed there has to be changed here too.
const QString kKopDuiven = QStringLiteral(
    "   NO    PUNTEN  NAAM                  WOONPLAATS          JAAR- RINGNR.    BONDSNR.  #SCORE");
const QString kKopPercentage = QStringLiteral(
    "   NO   PERCENT  NAAM                WOONPLAATS         NPO-lidnummer   gezet prijzen");

QString selectieregel(const Standinvoer &in)
{
    switch (in.keuze.punten) {
    case Puntenkeuze::Zone:
        return QStringLiteral("Selectie: puntentelling voor zone/groep: ") + selectiesleutel(in);
    case Puntenkeuze::Vereniging:
        return QStringLiteral("Selectie: puntentelling voor NPO-ver. ") + selectiesleutel(in);
    case Puntenkeuze::Standaard: break;
    }
    return QStringLiteral("Selectie: standaard puntentelling");
}

QString vluchtkop(const QStringList &codes, const QList<int> &kolommen)
{
    // Four blanks, the brackets and a three-character code make nine characters, the width to
    // which the race values below are padded.
    QString kop;
    for (int k : kolommen)
        kop += QStringLiteral("    (") + codes.value(k) + QLatin1Char(')');
    return kop;
}

bool metRing(int soort)
{
    // Kinds not listed here get thirteen blanks in place of the ring, so the columns after it stay
    // in line.
    return soort == Duifstandaard || soort == Derby || soort == GoudenRingenDuif || soort == Asduif;
}

// The ring as the list shows it: the year as a whole number, "-", the ring
// number in at least seven digits.
QString ringtekst(const QString &aluring)
{
    // "5-12345" becomes "5-0012345". Without a hyphen the whole text is taken as the year and the
    // ring number is shown as zeros.
    const qsizetype streep = aluring.indexOf(QLatin1Char('-'));
    const double jaar = values::Val(aluring.left(streep < 0 ? aluring.size() : streep));
    const double ring = streep < 0 ? 0 : values::Val(aluring.mid(streep + 1));
    return values::CStr(std::trunc(jaar)) + QLatin1Char('-') + Format(ring, QStringLiteral("###0000000"));
}

Lidgegevens opzoeken(const Standinvoer &in, const QString &lid)
{
    // A lookup supplied by the caller goes before the shared member store.
    return in.lid ? in.lid(lid) : lidUitLedenbestand(lid);
}

} // namespace

QString selectiesleutel(const Standinvoer &in)
{
    return in.keuze.punten == Puntenkeuze::Standaard ? in.org.left(3) : in.keuze.sleutel.trimmed();
}

QStringList Standlijst::bestandsregels() const
{
    QStringList l;
    for (const Lijstregel &r : regels)
        if (r.bestand)
            l << r.tekst;
    return l;
}

QStringList Standlijst::printerregels() const
{
    QStringList l;
    for (const Lijstregel &r : regels)
        if (r.printer)
            l << r.tekst;
    return l;
}

Lidgegevens lidUitLedenbestand(const QString &lidnr)
{
    Lidgegevens g;
    RecordStore &lid = shared().lid;
    // With the store closed or the member unknown the result stays empty with gevonden false, and
    // the lists then print the number from the record itself.
    if (!lid.isOpen())
        return g;
    // This changes the index and the current record of the shared store, so a caller standing on a
    // member there loses its place.
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    if (lid.seek(lidnr.trimmed()) != 0)
        return g;
    g.gevonden = true;
    g.naam = naamopuitslag(lid).trimmed();
    g.woonplaats = lid.text(QStringLiteral("Woonplaats")).trimmed();
    g.lidnr = lid.text(QStringLiteral("NPO-lidnr")).trimmed();
    g.zone = lid.text(QStringLiteral("Zone")).trimmed();
    return g;
}

namespace {
// The records in the order of key field `veld`, up or down.
Recordbron wandeling(KeyedFile &bestand, const QString &veld, bool oplopend)
{
    // The field numbers are looked up once and shared by copies of the returned function. The file
    // is held by reference, so it must outlive the source, and other reads that move it would
    // disturb the walk.
    auto nummers = std::make_shared<Veldnummers>(veldnummers(bestand));
    bool begonnen = false;
    return [&bestand, nummers, begonnen, veld, oplopend](Kamprecord &r) mutable {
        // Positioning waits for the first request, so creating a source does not yet move the
        // file.
        if (!begonnen) {
            begonnen = true;
            if (!(oplopend ? bestand.beforeFirst(veld) : bestand.afterLast(veld)))
                return false;
        }
        if (bestand.get(veld, oplopend ? KeyedFile::Next : KeyedFile::Previous) != 0)
            return false;
        r = uitBuffer(bestand, *nummers);
        return true;
    };
}
} // namespace

Recordbron aflopendeStand(KeyedFile &bestand)
{
    return wandeling(bestand, QStringLiteral("Kamppunt"), false);
}

Recordbron oplopendePloegen(KeyedFile &bestand)
{
    return wandeling(bestand, QStringLiteral("Ploegnr"), true);
}

double kampwaarde(const QString &tekst)
{
    // Only the first comma is replaced: "1234,5" is read as 1234.5.
    QString t = tekst;
    const qsizetype komma = t.indexOf(QLatin1Char(','));
    if (komma >= 0)
        t[komma] = QLatin1Char('.');
    return values::Val(t);
}

double telduiven(double waarde)
{
    // A value packs two numbers, pigeons times Telduif plus points. With three pigeons and 812.5
    // points this gives 3 and puntendeel gives 812.5, which holds as long as the points stay below
    // Telduif.
    return std::trunc(waarde / Telduif);
}

double puntendeel(double waarde)
{
    return waarde - Telduif * telduiven(waarde);
}

QList<int> vluchtkolommen(const QStringList &codes)
{
    // Every race the totals hold, in the order counted: a race counted after
    // the one the standing is printed from is in the totals all the same.
    QList<int> k;
    // Part 0, the text before the first "@", is no race. A removed race is skipped but keeps its
    // position: "@A01@XXX@A03" gives columns 1 and 3, so the later columns still point at their
    // own values.
    for (int i = 1; i < codes.size(); ++i)
        if (!codes.at(i).trimmed().isEmpty() && codes.at(i) != QLatin1String("XXX"))
            k << i;
    return k;
}

int jongjaar(int jaar)
{
    return jaar - 2000;
}

int jarigjaar(int jaar)
{
    const int j = jongjaar(jaar) - 1;
    return j == -1 ? 9 : j;
}

int tweecijferjaar(int jaar, int jong)
{
    // Years of two or four digits lose their century here: 2023 becomes 23.
    if (jaar >= 10)
        return jaar % 100;
    // One digit: the latest year ending in it that is not after this year.
    const int j = ((jong % 100) + 100) % 100;
    // With jong 24, year 5 lies nine years back and gives 15. With jong 3, year 8 lies five back,
    // which gives -2 and so 98. Adding 10 before the second remainder is needed because a C++
    // remainder of a negative number is negative.
    const int y = j - ((j - jaar) % 10 + 10) % 10;
    return y < 0 ? y + 100 : y;
}

bool testjaartal(const Kamprecord &r, int soortkamp, Duivenkeuze keuze, int jarig, int jong)
{
    if (soortkamp != Duifstandaard && soortkamp != Derby)
        return true;
    // A ring without a hyphen is read as a year as a whole. The year is brought to two digits
    // first, so that "4", "24" and "2024" compare equal to the same ring year.
    const qsizetype streep = r.Aluring.indexOf(QLatin1Char('-'));
    const double y = tweecijferjaar(int(values::Val(streep < 0 ? r.Aluring : r.Aluring.left(streep))), jong);
    switch (keuze) {
    case Duivenkeuze::Alle: return true;
    case Duivenkeuze::Jong: return y == jong;
    case Duivenkeuze::Jarig: return y == jarig;
    case Duivenkeuze::Oud: return y != jong && y != jarig;
    }
    return true;
}

QList<Lijstregel> kopblok(const Standinvoer &in, const QString &kolomkop, bool extraLeeg, int printerLeeg)
{
    QList<Lijstregel> l;
    l.append({in.organisatie.trimmed() + QStringLiteral(", ") + in.kampnaam.trimmed()});
    l.append({QStringLiteral("Stand t/m wedvlucht: ") + in.wedvluchtnaam + QStringLiteral(", gelost: ")
              + Format(in.losdatum, QStringLiteral("dd/mm/yyyy hh:nn")) + QStringLiteral(" uur")});
    l.append({selectieregel(in)});
    // printerLeeg is the number of blank lines the printer gets in all. The extra line goes to
    // both printer and file and uses up one of them; the rest are for the printer only. So false
    // with 2 gives two printer lines and none in the file, while true with 1 gives one shared
    // line.
    int leeg = printerLeeg;
    if (extraLeeg) {
        l.append({QString()});
        --leeg;
    }
    for (int i = 0; i < leeg; ++i)
        l.append({QString(), true, false});
    l.append({kolomkop});
    // The stars run the full length of the heading, race columns included.
    l.append({QString(kolomkop.size(), QLatin1Char('*'))});
    return l;
}

namespace {

// The race columns of `kolommen` that hold something in the rows listed: a
// race listed in the store that gave these rows nothing has no column.
QList<int> gevuldeKolommen(const QList<int> &kolommen, const std::vector<std::pair<int, Kamprecord>> &rijen)
{
    QList<int> gevuld;
    // Column numbers count from 1 and the values from 0, hence the minus one. With no rows kept,
    // no column remains.
    for (int kol : kolommen)
        if (std::any_of(rijen.begin(), rijen.end(), [kol](const auto &r) { return r.second.V[size_t(kol - 1)] != 0; }))
            gevuld << kol;
    return gevuld;
}

} // namespace

Standlijst duivenstand(const Standinvoer &in, const Recordbron &aflopend)
{
    Standlijst uit;
    const QStringList codes = in.vluchtcodes.split(QLatin1Char('@'));
    uit.novlucht = bestaandeVluchtkolom(in.vluchtcodes, in.kampcode);
    if (uit.novlucht == 0)
        return uit;
    const QString sleutel = selectiesleutel(in);
    std::vector<std::pair<int, Kamprecord>> getoond;
    // A club number (or an organisation code of digits) takes every level.
    const bool elkeCC = values::Val(sleutel) > 0;
    const int jong = jongjaar(in.jaar), jarig = jarigjaar(in.jaar);
    // Records failing this test belong to another list and take no place number, unlike the
    // members left out further down.
    auto hoort = [&](const Kamprecord &r) {
        return (elkeCC || r.CC.trimmed() == sleutel) && testjaartal(r, in.soortkamp, in.keuze.duiven, jarig, jong);
    };
    Kamprecord rec;
    // One record is read ahead: at the top of the loop rec is the next one not yet judged, and er
    // tells whether there is one.
    bool er = aflopend(rec);
    for (int p = 1; er && p <= in.keuze.aantal; ++p) {
        if (in.voortgang)
            in.voortgang(p);
        while (er && !hoort(rec))
            er = aflopend(rec);
        if (!er)
            break;
        // Members left out by the youth list or the club choice still take
        // their place number.
        const bool tonen = !(in.keuze.jeugdleden && !in.keuze.jeugdleden->contains(rec.Lid.trimmed()))
            && !(in.keuze.punten == Puntenkeuze::Vereniging && rec.Lid.left(4) != in.keuze.sleutel.trimmed());
        // A total without points is not shown either, but it does use up its place. With three
        // places asked and the second left out, the list shows 1 and 3, so it can be shorter than
        // aantal.
        if (tonen && puntendeel(kampwaarde(rec.Kamppunt)) > 0)
            getoond.emplace_back(p, rec);
        er = aflopend(rec);
    }
    const QList<int> kolommen = in.keuze.perVlucht ? gevuldeKolommen(vluchtkolommen(codes), getoond) : QList<int>();
    const QString kolomkop = kKopDuiven + vluchtkop(codes, kolommen);
    uit.proefregel = QStringLiteral("  ") + kolomkop;
    uit.regels = kopblok(in, kolomkop, false, 1);
    for (const auto &[p, rec] : getoond) {
        const double k = kampwaarde(rec.Kamppunt);
        const double punten = puntendeel(k);
        const Lidgegevens lid = opzoeken(in, rec.Lid);
        QString naam = lid.zone.isEmpty() ? QString() : lid.zone + QStringLiteral(") ");
        naam += in.ladies ? rec.Reserve.trimmed() : lid.naam;
        // The number of pigeons packed in the total goes before the Score field, which is used
        // only when the total holds no pigeons.
        const double score = telduiven(k) > 0 ? telduiven(k) : rec.Score;
        // The widths 5, 2, 8, 2, 22, 20, 13, 4, 8 and 8 add up to 92, the length of kKopDuiven, so
        // the first race column starts right after it.
        QString regel = padLeftWhole(Format(p, QStringLiteral("####0")), 5) + QStringLiteral("  ")
            + padLeftWhole(Format(punten, QStringLiteral("#####0.0")), 8) + QStringLiteral("  ")
            + padRightWhole(naam, 22) + padRightWhole(lid.woonplaats, 20)
            + (metRing(in.soortkamp) ? padLeftWhole(ringtekst(rec.Aluring), 13) : QString(13, QLatin1Char(' ')))
            + QString(4, QLatin1Char(' '))
            // A member no longer in the member store keeps his number.
            + padLeftWhole(lid.gevonden ? lid.lidnr : rec.Lid.trimmed(), 8)
            + padLeftWhole(Format(score, QStringLiteral("####0")), 8);
        // Race values are packed like the total, so the pigeons are taken off before the points
        // are printed.
        for (int kol : kolommen)
            regel += padLeftWhole(Format(puntendeel(rec.V[size_t(kol - 1)]), QStringLiteral("######0.0")), 9);
        uit.regels.append({regel});
    }
    return uit;
}

Standlijst percentagestand(const Standinvoer &in, const Recordbron &aflopend)
{
    Standlijst uit;
    const QStringList codes = in.vluchtcodes.split(QLatin1Char('@'));
    uit.novlucht = bestaandeVluchtkolom(in.vluchtcodes, in.kampcode);
    if (uit.novlucht == 0)
        return uit;
    const QString sleutel = selectiesleutel(in);
    std::vector<std::pair<int, Kamprecord>> getoond;
    Kamprecord rec;
    bool er = aflopend(rec);
    for (int p = 1; er && p <= in.keuze.aantal; ++p) {
        if (in.voortgang)
            in.voortgang(p);
        // The level has to match exactly here, also for a key of digits. The age, youth and club
        // choices play no part, so each record accepted is shown and the places run on without
        // gaps.
        while (er && rec.CC.trimmed() != sleutel)
            er = aflopend(rec);
        if (!er)
            break;
        getoond.emplace_back(p, rec);
        er = aflopend(rec);
    }
    const QList<int> kolommen = in.keuze.perVlucht ? gevuldeKolommen(vluchtkolommen(codes), getoond) : QList<int>();
    const QString kolomkop = kKopPercentage + vluchtkop(codes, kolommen);
    uit.proefregel = QStringLiteral("  ") + kolomkop;
    uit.regels = kopblok(in, kolomkop, false, 2);
    for (const auto &[p, rec] : getoond) {
        const Lidgegevens lid = opzoeken(in, rec.Lid);
        // The total is printed as it stands, without puntendeel, since it is a percentage. Score
        // fills the column "gezet" and Prijs the column "prijzen".
        QString regel = padLeftWhole(Format(p, QStringLiteral("####0")), 5) + QStringLiteral("  ")
            + padLeftWhole(Format(kampwaarde(rec.Kamppunt), QStringLiteral("#####0.0")), 8) + QStringLiteral("  ")
            + padRightWhole(lid.naam, 20) + padRightWhole(lid.woonplaats, 20) + QString(4, QLatin1Char(' '))
            + padLeftWhole(lid.gevonden ? lid.lidnr : rec.Lid.trimmed(), 8)
            + padLeftWhole(QString::number(rec.Score), 8) + padLeftWhole(QString::number(rec.Prijs), 8);
        for (int kol : kolommen) {
            // Pigeons entered as the whole part, prizes as the fraction.
            const double v = rec.V[size_t(kol - 1)];
            const double gezet = std::trunc(v);
            // 20.00005 stands for 20 pigeons and 5 prizes, which gives 25.0 percent. Rounding is
            // needed because the fraction is not exact in binary, and cutting it off could lose a
            // prize.
            const double prijzen = double(std::llround((v - gezet) * 100000.0));
            // A race without pigeons entered shows 0.0 and avoids a division by zero.
            const double pct = gezet == 0 || prijzen == 0 ? 0.0 : 100.0 * prijzen / gezet;
            regel += padLeftWhole(Format(pct, QStringLiteral("##0.0")), 9);
        }
        uit.regels.append({regel});
    }
    return uit;
}

Standlijst printen(const Standinvoer &in, KeyedFile &bestand)
{
    // The team lists need their records by ascending team number, the others from the highest
    // total down. The combined kind yields an empty list here, and a kind not named falls to the
    // pigeon list.
    switch (in.soortkamp) {
    case HoogstePercentage: return percentagestand(in, aflopendeStand(bestand));
    case PloegLeden:
    case PloegDuiven: return ploegenstand(in, oplopendePloegen(bestand));
    case Samengesteld: return {};
    default: return duivenstand(in, aflopendeStand(bestand));
    }
}

} // namespace qor::kampioen
