/*
 * Takes apart and builds the fixed-width byte records of the Megasys clocks, and stores a coupling
 * table in the loft-ring store. For a read-out, megasysWedvlucht hands each raw record to its
 * decoder, which checks the form with a Vormcontrole and cuts the fields with `deel`; `uitkomst`
 * then gives the filled record or the reason of the refusal. Records to be sent are put together
 * from `veld` pieces of set widths. The storing side cuts at the same offsets that
 * megasysDuifRecord builds. `deel` counts from 0 and Vormcontrole from 1, so a field that moves
 * must be changed in both.
 */
#include "clocks/megasysrecords.h"

#include "clocks/coupling.h"
#include "clocks/megasys.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "platform/values.h"

#include <algorithm>

namespace qor::clocks {

namespace {

// `offset` counts from 0. A record that is too short gives blanks instead of an error, so the
// decoders can fill all fields first and leave the refusal to the checks.
QString deel(const QByteArray &r, int offset, int lengte)
{
    return QString::fromLatin1(r.mid(offset, lengte)).leftJustified(lengte);
}

int getal(const QString &t)
{
    return int(values::ValInt(t));
}

// A text field: left-justified, blank-padded, cut to its width.
QByteArray veld(const QString &t, int breedte)
{
    // Latin-1 gives one byte per character, so cutting and padding before the conversion fixes the
    // field at `breedte` bytes and keeps the next one in place.
    return t.left(breedte).leftJustified(breedte).toLatin1();
}

// Takes a decimal comma or point. The mask is ten characters wide, the width megasysEigenaarRecord
// gives the field.
QString coordinaat(const QString &t)
{
    QString c = t.trimmed();
    if (const qsizetype komma = c.indexOf(QLatin1Char(',')); komma >= 0)
        c[komma] = QLatin1Char('.');
    return values::Format(values::Val(c), QStringLiteral("00000000.0"));
}

} // namespace

namespace {
// False for an empty text, so a ring field of only blanks is refused.
bool alleenCijfers(const QString &t)
{
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A time field (offset from 0, ddMMhhmmss): none (zeros or blanks), or a
// real moment.
QDateTime tijdVorm(Vormcontrole &v, int offset, int jaar, const char *veld)
{
    // Ten digits can pass the range of an int (3112235959 for 31 December 23:59:59), hence the
    // 64-bit number. Blanks convert to 0 just as zeros do, and both count as "no time given";
    // klokmoment is then not called.
    const QByteArray t = v.deel(offset + 1, offset + 10);
    v.cijfersOfLeeg(offset + 1, offset + 10, veld);
    const bool gegeven = t.trimmed().toLongLong() != 0;
    const QDateTime m = gegeven ? klokmoment(t, jaar) : QDateTime();
    v.moment(m, veld, gegeven);
    return m;
}

template <class T>
Gecontroleerd<T> uitkomst(const Vormcontrole &v, T record)
{
    // The checks are looked at only here, after the fields were cut; a refused record is dropped
    // whole and only its reason goes back.
    if (!v.ok())
        return Gecontroleerd<T>::geweigerd(v.reden());
    return record;
}
} // namespace

// The member's number is checked at positions 8-15 and cut at offset 7, the same eight characters.
// The three times follow one another, ten characters each.
Gecontroleerd<MegasysRace> megasysRace(const QByteArray &r, int jaar)
{
    Vormcontrole v(r);
    v.lengte(MegasysRaceRecordLengte).cijfers(8, 15, "het lidnummer");
    MegasysRace m;
    m.serie = deel(r, 1, 6).trimmed();
    m.lidnr = deel(r, 7, 8).trimmed();
    m.zetslag = tijdVorm(v, 115, jaar, "de zettijd");
    m.mklok = tijdVorm(v, 125, jaar, "de afslagtijd");
    m.lklok = tijdVorm(v, 135, jaar, "de kloktijd bij het afslaan");
    m.vlucht = deel(r, 149, 16);
    return uitkomst(v, m);
}

Gecontroleerd<MegasysPoule> megasysPoule(const QByteArray &r)
{
    Vormcontrole v(r);
    v.lengte(MegasysPoolRecordLengte)
        .cijfers(4, 5, "het niveau")
        .cijfers(6, 9, "het aantal duiven")
        .cijfers(12, 13, "de uitslag")
        .cijfers(17, 112, "de tellingen");
    MegasysPoule p;
    p.niveau = getal(deel(r, 3, 2));
    p.aantal = getal(deel(r, 5, 4));
    p.uitslag = getal(deel(r, 11, 2));
    // 32 counts of three digits: the first at offset 16, the last (k = 31) at 16 + 93 = 109, which
    // ends at position 112, the end of the checked range.
    for (int k = 0; k < 32; ++k)
        p.tellingen << getal(deel(r, 16 + 3 * k, 3));
    return uitkomst(v, p);
}

Gecontroleerd<MegasysRaceDuif> megasysRaceDuif(const QByteArray &r, int jaar)
{
    Vormcontrole v(r);
    // The ring number has its own test because it may be padded with blanks: it is trimmed first,
    // and what is left must be digits throughout.
    v.lengte(MegasysRaceDuifLengte)
        .cijfers(2, 3, "de wedvlucht")
        .letters(4, 5, "het land")
        .cijfers(6, 7, "het ringjaar")
        .eis(alleenCijfers(deel(r, 7, 10).trimmed()), QStringLiteral("het ringnummer (tekens 8-17) is geen getal"))
        .hexOfLeeg(19, 26, "de chip")
        .cijfersOfLeeg(27, 30, "het vak")
        .cijfersOfLeeg(64, 67, "het volgnummer");
    MegasysRaceDuif d;
    d.vluchtnr = getal(deel(r, 1, 2));
    d.land = deel(r, 3, 2).trimmed();
    d.jaar = getal(deel(r, 5, 2));
    d.ring = deel(r, 7, 10).trimmed();
    const QString code = deel(r, 17, 1);
    d.sexe = code == QLatin1String("0") ? QStringLiteral("M")
        : code == QLatin1String("1")    ? QStringLiteral(" ")
        : code == QLatin1String("2")    ? QStringLiteral("V")
                                        : code;
    d.chip = deel(r, 18, 8).trimmed();
    d.vak = getal(deel(r, 26, 4));
    d.esa = deel(r, 30, 5);
    d.inkorf = tijdVorm(v, 35, jaar, "de inkorftijd");
    d.aankomst = tijdVorm(v, 45, jaar, "de aankomst");
    // The clock part of the arrival field above: that one starts at 45 with day and month, so
    // hhmmss starts at 49. It is kept as text next to the decoded moment.
    d.aankomsttekst = deel(r, 49, 6);
    d.kontrole = deel(r, 55, 8);
    d.volgnummer = getal(deel(r, 63, 4));
    d.crc = deel(r, 67, 4);
    return uitkomst(v, d);
}

// Stops at the first record out of form, in the order race, pools, pigeons, and gives no partial
// read-out. The number in the reason counts from 1: a bad second pigeon gives "duif 2: " and its
// reason.
Gecontroleerd<MegasysWedvlucht> megasysWedvlucht(const QByteArray &race, const QList<QByteArray> &poules,
                                                 const QList<QByteArray> &duiven, int jaar)
{
    using G = Gecontroleerd<MegasysWedvlucht>;
    MegasysWedvlucht w;
    const auto r = megasysRace(race, jaar);
    if (!r)
        return G::geweigerd(QStringLiteral("het wedvluchtrecord: ") + r.reden());
    w.race = *r;
    for (qsizetype i = 0; i < poules.size(); ++i) {
        const auto p = megasysPoule(poules.at(i));
        if (!p)
            return G::geweigerd(QStringLiteral("poulelijst %1: %2").arg(i + 1).arg(p.reden()));
        w.poules << *p;
    }
    for (qsizetype i = 0; i < duiven.size(); ++i) {
        const auto d = megasysRaceDuif(duiven.at(i), jaar);
        if (!d)
            return G::geweigerd(QStringLiteral("duif %1: %2").arg(i + 1).arg(d.reden()));
        w.duiven << *d;
    }
    return w;
}

// Skips the leading zero byte that megasysEigenaarRecord also writes; a record too short to hold a
// number gives an empty text.
QString megasysEigenaarLid(const QByteArray &record)
{
    return deel(record, 1, 8).trimmed();
}

QByteArray megasysEigenaarRecord(const QString &lidnr, const QString &naam, const QString &adres,
                                 const QString &postcode, const QString &plaats, const QString &noord,
                                 const QString &oost, int aantal)
{
    // The widths add up to 113 bytes: a zero byte, 8 + 20 + 30 + 22 + 7 + 10 + 10 + 4, and a
    // closing zero byte. The place comes before the postcode here, the other way round from the
    // parameters.
    QByteArray r(1, '\0');
    r += veld(lidnr, 8) + veld(naam.trimmed(), 20) + veld(adres.trimmed(), 30) + veld(plaats.trimmed(), 22)
        + veld(postcode.trimmed(), 7) + veld(coordinaat(noord), 10) + veld(coordinaat(oost), 10)
        + veld(QString::number(aantal), 4);
    r += '\0';
    return r;
}

QByteArray megasysDuifRecord(const QString &sexe, const QString &jaar, const QString &land, const QString &ring,
                             const QString &chip)
{
    const QString s = sexe.trimmed().toUpper();
    const QString code = s == QLatin1String("M") ? QStringLiteral("0") : s == QLatin1String("V") ? QStringLiteral("2") : QStringLiteral("1");
    QString c = chip.trimmed();
    if (c.isEmpty() || !chipgeldig(c))
        c = QStringLiteral("00000000");
    // 31 bytes in all: land at offset 1, year at 3, ring at 5, six zero bytes, the sex code at 21
    // and the chip at 22. megasysKoppelingenOpslaan cuts at these offsets, so the two must change
    // together.
    QByteArray r(1, '\0');
    r += veld(land, 2) + veld(values::Format(double(values::ValInt(jaar)), QStringLiteral("00")), 2)
        + veld(ring.trimmed(), 10) + QByteArray(6, '\0') + code.toLatin1() + veld(c, 8);
    r += '\0';
    return r;
}

MegasysKoppelopslag megasysKoppelingenOpslaan(RecordStore &hok, const QString &lidnr, const QList<QByteArray> &duiven)
{
    MegasysKoppelopslag uit;
    for (const QByteArray &d : duiven) {
        const QString code = deel(d, 21, 1);
        // Unlike megasysRaceDuif, which passes an unknown code on, this makes a blank of any code
        // but "0" and "2".
        const QString sexe = code == QLatin1String("0") ? QStringLiteral("M") : code == QLatin1String("2") ? QStringLiteral("V") : QStringLiteral(" ");
        const int jaar = getal(deel(d, 3, 2));
        const QString ring = deel(d, 5, 10);
        const QString chipcode = deel(d, 22, 8);
        const QString chip = chipcode == QLatin1String("00000000") ? QString(8, QLatin1Char(' ')) : chipcode;
        const qint64 nummer = values::ValInt(ring);
        const QString key = ringkey(jaar, nummer);
        (void)hokringZoekenOfToevoegen(hok, key);
        // The result of the search above is ignored; this call decides whether the pigeon counts.
        // `sleutel` is the member's number with the last three characters of the ring: ring
        // 1234567 gives `lidnr` followed by 567. A refusal ends the loop, with the pigeons before
        // it already handled.
        if (!hokringKoppelen(hok, {.jaar = QString::number(jaar),
                                   .ringnummer = values::Format(double(nummer), QStringLiteral("#0000000")),
                                   .sexe = sexe,
                                   .land = deel(d, 1, 2),
                                   .chip = chip,
                                   .sleutel = lidnr + ring.trimmed().right(3),
                                   .lidnr = lidnr,
                                   .systeem = QStringLiteral("Megasys")}))
            return koppelingGeweigerd(uit, hokringweigering(hok, key));
        ++uit.opgeslagen;
    }
    return uit;
}

} // namespace qor::clocks
