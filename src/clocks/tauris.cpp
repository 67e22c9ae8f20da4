/*
 * Reads a Tauris clock over the link, decodes its race data and stores them at basketing or at
 * arrival. taurisUitlezen fetches the raw bytes, and taurisRaceData turns them into a checked
 * structure, refusing the whole reading when one record does not fit. That structure goes to
 * taurislezen, which stores the basketed pigeons and fills the pool sheet, or to taurisprijzen,
 * which stores the arrivals with their speeds. The clock sends no year, so the caller supplies one
 * for decoding, while the storing methods use the current year.
 */
#include "clocks/tauris.h"

#include "basketing/clocks.h"
#include "basketing/participants.h"
#include "basketing/tasktables.h"
#include "clocks/frames.h"
#include "clocks/klokpoulestaat.h"
#include "clocks/klokopslag.h"
#include "clocks/primitives.h"
#include "clocks/racestore.h"
#include "core/coordinaten.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "race_setup/flighttime.h"
#include "race_setup/racedata.h"

namespace qor::clocks {

namespace {

quint8 b(const QByteArray &d, int positie)   // positions from 1
{
    return quint8(d.at(positie - 1));
}

// High byte first: the bytes 4 and 210 give 4 * 256 + 210 = 1234.
int woord(const QByteArray &d, int positie)
{
    return b(d, positie) * 256 + b(d, positie + 1);
}

// Four bytes as two decimal digits each, divided by 100.
QString coordinaat(const QByteArray &d, int positie)
{
    // Each byte is padded to two digits, as a lost zero would shift the rest: 5, 23, 45, 12 become
    // "05234512", which is 52345.12 and is formatted as "052345.12".
    QString cijfers;
    for (int i = 0; i < 4; ++i)
        cijfers += QString::number(b(d, positie + i)).rightJustified(2, QLatin1Char('0'));
    return coordinaatveld(values::Format(double(values::ValInt(cijfers)) / 100.0, QStringLiteral("000000.00")));
}

// Day (optionally less 128 above 31), month, hour, minute, second.
QDateTime tijd(const QByteArray &d, int positie, int jaar, bool dagCorrectie)
{
    // With the correction a day byte of 143 is read as 15. An impossible date or time gives an
    // empty moment, which callers test with isValid().
    int dag = b(d, positie);
    if (dagCorrectie && dag > 31)
        dag -= 128;
    const QDate datum(jaar, b(d, positie + 1), dag);
    const QTime t(b(d, positie + 2), b(d, positie + 3), b(d, positie + 4));
    if (!datum.isValid() || !t.isValid())
        return {};
    return QDateTime(datum, t);
}

// Sizes in bytes: the head before the first pigeon, one pigeon record and one pool list. The
// length check in taurisRaceData is built on them.
constexpr int kKop = 70;
constexpr int kDuif = 24;
constexpr int kPoule = 28;
constexpr int kSlot = 2;   // the check byte and the closing byte

} // namespace

// A high byte above 2 is dropped and the low byte stands alone: 1 and 44 give 300, but 3 and 10
// give 10. The largest result is 767.
int taurisBeperkt16(quint8 hoog, quint8 laag)
{
    return (hoog <= 2 ? hoog * 256 : 0) + laag;
}

// The time word carries no year. A day or month of 0, as in an unfilled word, gives an empty
// moment.
QDateTime TaurisTijdwoord::moment(int jaar) const
{
    const QDate datum(jaar, maand, dag);
    const QTime t(uur, minuut, seconde);
    if (!datum.isValid() || !t.isValid())
        return {};
    return QDateTime(datum, t);
}

// The fields are packed by bits. The bytes 8F 0E 5E 85 give vlagA, day 15, hour 14, minute 30,
// second 5 and month 6. Input that is not four bytes long gives the default value.
TaurisTijdwoord taurisTijdwoord(const QByteArray &w)
{
    TaurisTijdwoord t;
    if (w.size() != 4)
        return t;
    const quint8 b1 = quint8(w.at(0)), b2 = quint8(w.at(1)), b3 = quint8(w.at(2)), b4 = quint8(w.at(3));
    t.vlagA = b1 & 0x80;
    t.vlagB = b1 & 0x20;
    t.dag = b1 & 0x1F;
    t.uur = b2 & 0x1F;
    // The month is split over the top two bits of the third and fourth byte: 01 and 10 make 0110,
    // which is 6.
    t.maand = ((b3 >> 6) << 2) | (b4 >> 6);
    t.minuut = b3 & 0x3F;
    t.seconde = b4 & 0x3F;
    return t;
}

// Decodes one 24-byte place of the clock and then checks its times against each other. Bytes 0 to
// 6 hold the ring, 7 to 11 the chip, 12 to 15 the basketing, 16 to 19 the arrival, and the last
// four the sequence number and vak. A refusal carries its reason as text for the reader's message.
Gecontroleerd<TaurisDuif> taurisDuifrecord(const QByteArray &rec, int jaar, const QDateTime &zetslag,
                                           const QDateTime &mklok, const QDateTime &losdatum)
{
    using G = Gecontroleerd<TaurisDuif>;
    if (rec.size() != kDuif)
        return G::geweigerd(QStringLiteral("%1 bytes in plaats van %2").arg(rec.size()).arg(kDuif));
    TaurisDuif duif;
    duif.chipbytes = rec.mid(7, 4);
    duif.chipbyte5 = quint8(rec.at(11));
    duif.ring = *taurisringen(rec.left(7), duif.chipbytes);
    duif.inkorf = taurisTijdwoord(rec.mid(12, 4));
    duif.aankomstbytes = rec.mid(16, 4);
    duif.aankomst = taurisTijdwoord(duif.aankomstbytes);
    duif.volgnummer = taurisBeperkt16(quint8(rec.at(20)), quint8(rec.at(21)));
    duif.vak = taurisBeperkt16(quint8(rec.at(22)), quint8(rec.at(23)));
    const QDateTime inkorf = duif.inkorf.moment(jaar);
    // A clock that was stopped gives the end of the race; one not yet
    // stopped still holds an older stop or none.
    const bool gestopt = mklok.isValid() && zetslag.isValid() && mklok >= zetslag;
    Vormcontrole v(rec);
    v.eis(taurisringVorm(rec.left(7)), QStringLiteral("het ringnummer heeft meer dan zeven cijfers"));
    // A place without a ring (number 0) is passed over by the readers and
    // holds no times.
    if (values::ValInt(duif.ring.ringnummer) <= 0)
        return v.ok() ? G(duif) : G::geweigerd(v.reden());
    const QDateTime aankomst = duif.aankomst.moment(jaar);
    // The two comparisons count only when there is something to compare with: basketing against
    // the stop of a clock that was stopped, and against the arrival of a pigeon that has one.
    v.moment(inkorf, "de inkorftijd")
        .moment(aankomst, "de aankomsttijd", duif.aankomst.geconstateerd())
        .eis(!gestopt || inkorf <= mklok, QStringLiteral("ingekorfd na het afslaan van de klok"))
        .eis(!duif.aankomst.geconstateerd() || inkorf <= aankomst, QStringLiteral("ingekorfd na de aankomst"));
    inkorftijdBinnenWedvlucht(v, inkorf, losdatum);
    if (!v.ok())
        return G::geweigerd(v.reden());
    return duif;
}

Gecontroleerd<TaurisPoulelijst> taurisPoulerecord(const QByteArray &rec)
{
    if (rec.size() != kPoule)
        return Gecontroleerd<TaurisPoulelijst>::geweigerd(
            QStringLiteral("%1 bytes in plaats van %2").arg(rec.size()).arg(kPoule));
    // Three bytes form one 24-bit number, split from the top into 7 bits vluchtnr, 9 bits ingezet,
    // 3 bits uitslag and 5 bits niveau. The bytes 0A 14 43 give race 5, ingezet 20, uitslag 2 and
    // niveau 3.
    const quint32 w = (quint32(quint8(rec.at(0))) << 16) | (quint32(quint8(rec.at(1))) << 8) | quint8(rec.at(2));
    TaurisPoulelijst l;
    l.vluchtnr = int(w >> 17);
    l.ingezet = int((w >> 8) & 0x1FF);
    l.uitslag = int((w >> 5) & 0x7);
    l.niveau = int(w & 0x1F);
    for (int k = 0; k < 25; ++k)
        l.aantallen[size_t(k)] = quint8(rec.at(3 + k));
    return l;
}

// Works from front to back: the head, the announced length, the pigeons, then the pool lists. The
// first fault found ends it with a reason, so a caller gets either a complete structure or none.
Gecontroleerd<TaurisRaceData> taurisRaceData(const QByteArray &d, int jaar, const TaurisLossing &lossing)
{
    using G = Gecontroleerd<TaurisRaceData>;
    if (d.size() < kKop)
        return G::geweigerd(QStringLiteral("de kop: %1 bytes in plaats van %2").arg(d.size()).arg(kKop));
    TaurisRaceData r;
    const int club = woord(d, 1), lid = woord(d, 3);
    // Each half of the member number must fit four digits; 12 and 345 become "00120345".
    if (club > 9999 || lid > 9999)
        return G::geweigerd(QStringLiteral("de kop: het lidnummer is onleesbaar"));
    r.lidnr = values::Format(double(club), QStringLiteral("0000")) + values::Format(double(lid), QStringLiteral("0000"));
    // mid() counts from 0 while the helpers count from 1, so the name takes positions 5 to 24 and
    // the next field starts at 25.
    r.naam = QString::fromLatin1(d.mid(4, 20));
    r.noord = coordinaat(d, 25);
    r.oost = coordinaat(d, 29);
    r.zondag = b(d, 33) & 1;
    r.zetslag = tijd(d, 34, jaar, true);
    r.lklok = tijd(d, 39, jaar, true);
    r.mklok = tijd(d, 44, jaar, false);
    r.ingekorfd = woord(d, 49);
    r.geconstateerd = woord(d, 51);
    r.vluchtnr = woord(d, 53);
    // Of the three clock times just this one is required; the other two may be empty.
    if (!r.zetslag.isValid())
        return G::geweigerd(QStringLiteral("de kop: de zettijd is onleesbaar"));
    // The pigeon count drives the read: the data must hold every record, the
    // byte after them, and then whole pool lists, the check byte and the
    // closing byte. A byte lost or gained anywhere breaks that count.
    const qint64 poulebytes = qint64(d.size()) - kKop - qint64(r.ingekorfd) * kDuif - 1 - kSlot;
    // Two pigeons and one pool list make 70 + 48 + 1 + 28 + 2 = 149 bytes, which leaves poulebytes
    // at 28. A negative value means the announced pigeons do not fit, and testing it here keeps
    // the loop below within the data.
    if (poulebytes < 0)
        return G::geweigerd(
            QStringLiteral("de duiven: %1 duiven aangekondigd, de gegevens zijn korter").arg(r.ingekorfd));
    // Data of another race than the one asked for are the reader's to refuse.
    const QDateTime losdatum = r.vluchtnr == lossing.vluchtnr ? lossing.losdatum : QDateTime();
    int p = kKop;
    for (int i = 0; i < r.ingekorfd; ++i, p += kDuif) {
        const auto duif = taurisDuifrecord(d.mid(p, kDuif), jaar, r.zetslag, r.mklok, losdatum);
        if (!duif)
            return G::geweigerd(QStringLiteral("duif %1: %2").arg(i + 1).arg(duif.reden()));
        r.duiven << *duif;
    }
    // Tested after the pigeons, so a damaged pigeon record is named before a wrong total length.
    // The remainder must be whole lists of 28 bytes; none at all is accepted.
    if (poulebytes % kPoule != 0)
        return G::geweigerd(QStringLiteral("de poulelijsten: %1 bytes zijn geen hele poulelijsten").arg(poulebytes));
    ++p;   // the byte after the pigeons
    // Stops before the last two bytes. The result can be dereferenced untested because
    // taurisPoulerecord refuses on length alone, and each slice here is exactly 28 bytes.
    for (; d.size() - p > kSlot; p += kPoule)
        r.poulelijsten << *taurisPoulerecord(d.mid(p, kPoule));
    r.crc = quint8(d.at(d.size() - 2));
    return r;
}

// Sends two commands in one session, first for the system data and then for the race. Messages to
// the user are given here; the caller gets the outcome and the undecoded bytes.
TaurisUitlezing taurisUitlezen(Verbinding &v, int nummer, int vluchtnr)
{
    TaurisUitlezing u;
    // Tested before the port is opened, as the number later goes out as a single byte.
    if (vluchtnr < 1 || vluchtnr > TaurisMaxVluchtnr) {
        v.meld(QStringLiteral("Wedvluchtnummer %1 kan niet in de klok staan: voer een nummer van 1 tot en met %2 in.")
                   .arg(vluchtnr)
                   .arg(TaurisMaxVluchtnr),
               QStringLiteral("Inlezen wedvluchtgegevens"), Melding::Icoon::Kritiek);
        u.uitkomst = Uitkomst::Fout;
        return u;
    }
    if (!v.openenOfMelden(nummer, QLatin1String(instelling::Tauris))) {
        u.uitkomst = Uitkomst::Verbroken;
        return u;
    }
    // The bytes still waiting are read and dropped, so that they are not taken for the answer to
    // the first command.
    v.toon(0);
    (void)v.leesbuffer();
    Lezing l = taurisLezen(v, taurisCommando('V'));
    if (!l.ok()) {
        v.meld(QStringLiteral("fout bij het inlezen van de Systeemgegevens!"), QStringLiteral("Inlezen systeemgegevens"),
               Melding::Icoon::Kritiek);
        v.sluiten();
        u.uitkomst = l.uitkomst;
        return u;
    }
    u.systeem = l.tekst;
    u.serienummer = QString::fromLatin1(u.systeem.mid(20, 6));
    // The remainder keeps the figure shown between 0 and 749: 760 bytes show as 10.
    v.toon(int(u.systeem.size() % 750));
    l = taurisLezen(v, taurisCommando('5', quint8(vluchtnr)));
    // Closed before the result is looked at, so the port is released on success and failure alike.
    v.sluiten();
    if (!l.ok()) {
        v.meld(QStringLiteral("fout bij het inlezen van de wevluchtgegevens!"),
               QStringLiteral("Inlezen wedvluchtgegevens"), Melding::Icoon::Kritiek);
        u.uitkomst = l.uitkomst;
        u.systeem.clear();
        return u;
    }
    u.race = l.tekst;
    v.toon(int(u.race.size() % 750));
    return u;
}

namespace {

bool duifOpslaan(RecordStore &duif, const Klokduif &d, Taurisuitkomst &u)
{
    return duifGeteldIn(duif, d, QStringLiteral("TAURIS"), u);
}

// The ring fields both readers hand over.
Klokduif basisduif(const TaurisDuif &t, const QString &lidnr)
{
    // No arrival time, speed or flight result is set here. taurislezen leaves it so, which makes
    // duifopslaan keep an arrival already stored.
    Klokduif d;
    d.lid = lidnr;
    d.volgnummer = t.volgnummer;
    d.jaar = t.ring.jaar;
    d.ring = t.ring.ringnummer;
    d.chipring = t.ring.chipcode;
    d.sexe = t.ring.sexe;
    d.vak = t.vak;
    d.kloknr = 1;
    // A country outside the clock's table stays empty rather than taking
    // the previous pigeon's.
    d.land = t.ring.land.value_or(QStringLiteral("  "));
    d.efa = QStringLiteral("TAURIS");
    return d;
}

} // namespace

// The clock is placed first; when that fails, no pigeon is stored and the pool sheet is left
// alone. A store that refuses a pigeon ends the work before the sheet is filled, and the pigeons
// stored up to then remain.
Taurisuitkomst taurislezen(const TaurisRaceData &d, int vluchtnr, Inkorftabellen &t, const Taurisopslag &s)
{
    Taurisuitkomst u;
    const Globals &g = globals();
    const QString lidnr = d.lidnr;
    const Klokplaats klok = klokInkorven(s.klok, {lidnr, g.inkorflokaal, d.zetslag, {}, {},
                                                  QLatin1String(TaurisKloksysteem), {}});
    if (!klok.ok) {
        u.ok = false;
        u.fout = klok.fout;
        u.foutTitel = klok.titel;
        return u;
    }

    Grid &fp = t.flexpoul;
    fp.setRows(1);
    // The basketing centre is the selected row of the table; without a data row it stays empty.
    const QString club = t.ver.rows() > 1 && t.ver.row() >= 1 ? t.ver.textMatrix(t.ver.row(), 0) : QString();
    const int jaar = Clock::currentDate().year();
    for (const TaurisDuif &td : d.duiven) {
        if (values::ValInt(td.ring.ringnummer) <= 0)
            continue;
        Klokduif k = basisduif(td, lidnr);
        k.ver = club;
        k.dag = td.inkorf.dag;
        k.zuivtijd = Clock::currentDateTime();
        k.ingekorfd = td.inkorf.moment(jaar);
        // The cast keeps bytes above 127 from turning negative. Leading zeros are not written, so
        // 00 0A 1F 03 becomes "0A1F3", and four bytes stay within the eight characters that
        // duifopslaan keeps.
        for (const char c : td.aankomstbytes)
            k.esa += QString::number(quint8(c), 16).toUpper();
        if (!duifOpslaan(s.duif, k, u))
            return u;
    }

    const Grid &werk = racedata().werk;
    QList<int> gevuld;   // the sheet rows a pool list of the clock filled
    for (const TaurisPoulelijst &l : d.poulelijsten) {
        int som = 0;
        for (int a : l.aantallen)
            som += a;
        // Lists of another race and lists without a single pigeon are passed over.
        if (l.vluchtnr != vluchtnr || som <= 0)
            continue;
        int o = -1;
        for (int w = 1; w < werk.rows() && o < 0; ++w)
            if (werk.textMatrix(w, werkkolom::NiveauEC).trimmed() == QString::number(l.niveau))
                o = w;
        if (o < 1)
            continue;   // a level the race does not have
        // Each level on its own organisation's row, in whatever order the
        // clock lists them.
        const int r = o;
        // A level found on sheet row 5 needs six rows here, so rows in between may stay unfilled.
        // gevuld records which ones the clock did fill, for the call after the loop.
        if (fp.rows() <= r)
            fp.setRows(r + 1);
        gevuld << r;
        fp.setTextMatrix(r, poulestaat::Lokaal, club);
        fp.setTextMatrix(r, poulestaat::Lid, lidnr);
        fp.setTextMatrix(r, poulestaat::Organisatie, werk.textMatrix(o, werkkolom::Organisatie));
        fp.setTextMatrix(r, poulestaat::Niveau, QString::number(l.niveau));
        fp.setTextMatrix(r, poulestaat::ExtraLid, QStringLiteral("1"));
        fp.setTextMatrix(r, poulestaat::Uitslag, QString::number(l.uitslag));
        fp.setTextMatrix(r, poulestaat::Poulebrief, QStringLiteral("1"));
        fp.setTextMatrix(r, poulestaat::Klokken, QStringLiteral("1"));
        fp.setTextMatrix(r, poulestaat::Inleg, QString::number(l.ingezet));
        // A pool cannot hold more pigeons than the clock basketed.
        for (int k = 0; k < 25; ++k)
            fp.setTextMatrix(r, poulestaat::kolom(k + 2), QString::number(std::min(l.aantallen[size_t(k)], d.ingekorfd)));
    }

    klokAantalGezet(fp, club, lidnr, d.ingekorfd, g.aantalgezetauto, gevuld);
    return u;
}

// Needs the member among the participants and otherwise returns with gevonden false. After that
// come the member record, the clock and the arrivals, and a refusal by a store ends the run with
// its message in the outcome.
Taurisprijzen taurisprijzen(const TaurisRaceData &d, const QString &serienummer, int vluchtnr, Lichttabellen &t,
                            const Taurisopslag &s)
{
    Taurisprijzen uit;
    Taurisuitkomst &u = uit.uitkomst;
    const QString lidnr = d.lidnr;
    Grid &fp = t.flexpoul;
    const int rij = lidrij(fp, lidnr);
    if (rij < 1)
        return uit;
    uit.gevonden = true;
    const QString centrum = fp.textMatrix(rij, 0);
    fp.setCurrent(rij, fp.col());

    Grid &kt = t.flexklok;
    if (kt.rows() < 2)
        kt.setRows(2);
    double afstand = 0;
    QString zone;
    // For a member without a record the distance stays 0 and the zone empty, and no clock is
    // placed; the arrivals below are still handled.
    if (zoekLid(s.lid, lidnr)) {
        zone = s.lid.text(QStringLiteral("Zone"));
        // The || chain stops at the first refusal, and cancelUpdate then drops what was already
        // set in the record.
        if (!s.lid.setField(QStringLiteral("EC-systeem"), QStringLiteral("Tauris"))
            || !s.lid.setField(QStringLiteral("Serienummer"), serienummer) || !s.lid.update()) {
            s.lid.cancelUpdate();
            u.ok = false;
            u.fout = storeFout(s.lid, QStringLiteral("Lid ") + lidnr);
            return uit;
        }
        vl_afstand(lidnr, afstand);
        const Klokplaats klok = klokAankomst(s.klok, kt, {lidnr, centrum, d.zetslag, d.mklok, d.lklok,
                                                          QLatin1String(TaurisKloksysteem), {}});
        if (!klok.ok) {
            u.ok = false;
            u.fout = klok.fout;
            u.foutTitel = klok.titel;
            return uit;
        }
    }

    // Pigeons of another race than the one asked for are not stored.
    if (d.vluchtnr != vluchtnr)
        return uit;
    const int jaar = Clock::currentDate().year();
    for (const TaurisDuif &td : d.duiven) {
        // Pigeons still on their way and places without a ring are skipped, so this method writes
        // arrivals alone.
        if (!td.aankomst.geconstateerd() || values::ValInt(td.ring.ringnummer) <= 0)
            continue;
        Klokduif k = basisduif(td, lidnr);
        k.ver = centrum;
        // The fifth chip byte goes into the Ornik field, which controleren later compares with the
        // security byte logged at basketing.
        k.ornik = hexn(td.chipbyte5, 2);
        k.crc = QString::number(d.crc);
        k.afd = QStringLiteral("afd");
        k.zone = zone;
        k.afstand = afstand;
        k.ingekorfd = td.inkorf.moment(jaar);
        QDateTime constatering = td.aankomst.moment(jaar);
        // An arrival at 14:30:05 gives "143005". At midnight the text is "000000", and the flight
        // result set below is then what tells duifopslaan that there is an arrival.
        if (constatering.isValid()) {
            k.dag = values::weekdayFromFriday(constatering.date());
            k.consttijd = constatering.toString(QStringLiteral("hhmmss"));
            // Speeds are stored in metres per second; the unit of the
            // options is only how a window shows them.
            k.vlucht = klokvlucht({d.zetslag, d.mklok, constatering, d.lklok, afstand, qint16(td.vak), 2});
            // The calculation hands back its own arrival moment, and that one is stored in
            // Zuiv-tijd. A speed below zero is stored as 0.
            constatering = k.vlucht->constatering;
            k.snelheid = k.vlucht->snelheid > 0 ? k.vlucht->snelheid : 0;
        }
        k.zuivtijd = constatering;
        if (!duifOpslaan(s.duif, k, u))
            return uit;
    }
    return uit;
}

} // namespace qor::clocks
