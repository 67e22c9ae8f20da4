/*
 * Exchanges commands and answers with a Bricon clock or antenna and converts between its
 * fixed-width byte records and the program's stores. The builders and the parser in the bricon
 * namespace share one layout, so a field width changed on one side must change on the other. Each
 * exchange opens the port, judges the first character of the clock's answer and closes the port on
 * every way out once it is open. Reading and storing are separate steps: briconKoppeltabelLezen
 * fills a Briconkoppeltabel from the clock, and briconKoppelingenOpslaan later writes that table
 * to the member and loft stores without using the connection.
 */
#include "clocks/briconkoppeling.h"

#include "clocks/bricon.h"
#include "clocks/coupling.h"
#include "clocks/frames.h"
#include "clocks/primitives.h"
#include "core/kix.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/storebatch.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <cmath>

namespace qor::clocks {

namespace bricon {

namespace {

// A char and not a string literal: adding "\0" as text to a QByteArray would add nothing, while
// this adds one zero byte.
const char kNul = '\0';

QByteArray links(const QString &s, int n)
{
    // Cut first and then padded, so the field is n characters whatever the store holds and the
    // fields after it keep their offsets.
    return values::padRight(s.trimmed().left(n), n).toLatin1();
}

// A stored coordinate (DDMMSS.ss) as the clock's 7 digits and a blank.
QByteArray coordinaat(QString tekst)
{
    const int komma = int(tekst.indexOf(QLatin1Char(',')));
    if (komma >= 0)
        tekst[komma] = QLatin1Char('.');
    // Tenths of a second become the last digit: "520312,40" is read as 520312.4 and leaves as
    // "5203124 ".
    const double waarde = std::round(values::Val(tekst) * 10);
    return (values::padLeft(values::Format(waarde, QStringLiteral("0000000")), 7) + QLatin1Char(' ')).toLatin1();
}

// The program's sex as the clock's code.
char sekscode(const QString &sexe)
{
    // Only the first letter counts, in either case; any other text, also an empty one, becomes a
    // blank.
    const QString s = sexe.trimmed().toUpper();
    if (s.startsWith(QLatin1Char('V')))
        return 'V';
    if (s.startsWith(QLatin1Char('M')))
        return 'M';
    return ' ';
}

QByteArray chipbytes(const QString &chip)
{
    std::vector<quint8> b(4, 0);
    // Digits after the eighth are cut off, because the records have room for four bytes.
    hex2bytes(chip.trimmed().left(8), b);
    return QByteArray(reinterpret_cast<const char *>(b.data()), 4);
}

QString chiptekst(const QByteArray &vier)
{
    QString t;
    // The cast keeps a byte from 80 up from turning negative where char is signed. Each byte gives
    // two digits, so four bytes make the eight of a chip.
    for (const char c : vier)
        t += hexn(quint8(c), 2);
    return t;
}

} // namespace

std::optional<QString> chipantwoord(const QByteArray &ontvangen)
{
    // The lengths are given because both openings contain zero bytes, at which a plain C string
    // would end.
    static const QByteArray kort("\x6C\x21\xCB\x02\x00\x00", 6);
    static const QByteArray lang("\x6C\x21\xCA\x02\x00\x00\x59", 7);
    for (const auto &[begin, lengte] : {std::pair{kort, 12}, std::pair{lang, 13}}) {
        if (ontvangen.size() < lengte)
            continue;
        // Only the tail is compared, so bytes that came in before the answer do no harm. In both
        // forms the chip is the four bytes before the last two: bytes 6 to 9 of the 12, or 7 to 10
        // of the 13, counted from 0.
        const QByteArray antwoord = ontvangen.right(lengte);
        if (antwoord.startsWith(begin))
            return chiptekst(antwoord.mid(lengte - 6, 4));
    }
    return std::nullopt;
}

QByteArray lidrecord(const RecordStore &lid)
{
    // The postcode goes whole, without its blank: "1234 AB" as "1234AB",
    // the form the clock gives back on reading.
    QString postcode = lid.text(QStringLiteral("Postcode")).trimmed();
    postcode.remove(QLatin1Char(' '));
    // The widths and their zero bytes add up to 102. East comes before north: counted from 1, east
    // stands at 85-92 and north at 94-101, the positions briconKoppelingenOpslaan reads back.
    QByteArray r = links(lid.text(QStringLiteral("NPO-lidnr")), 8) + kNul + links(naamopuitslag(lid), 20) + kNul
        + links(lid.text(QStringLiteral("Adres")), 25) + kNul + links(postcode, 6) + kNul
        + links(lid.text(QStringLiteral("Woonplaats")), 20) + kNul + coordinaat(lid.text(QStringLiteral("GPS-Oost")))
        + kNul + coordinaat(lid.text(QStringLiteral("GPS-Noord"))) + kNul;
    return r;
}

Koppeling koppeling(const QByteArray &record)
{
    // Padded or cut to 20 bytes, so that the fixed offsets below, above all at(14), stay within
    // the record when it is short.
    const QByteArray r = record.leftJustified(20, ' ', true);
    Koppeling k;
    k.land = QString::fromLatin1(r.mid(0, 2)).trimmed();
    k.jaar = int(values::ValInt(QString::fromLatin1(r.mid(2, 2))));
    k.ring = values::ValInt(QString::fromLatin1(r.mid(4, 10)));
    const char s = r.at(14);
    k.sexe = s == 'V' ? QStringLiteral("V") : (s == 'M' || s == 'F') ? QStringLiteral("M") : QString();
    k.chip = chiptekst(r.mid(15, 4));
    return k;
}

QByteArray koppelrecord(const QString &land, const QString &jaar, const QString &ring, const QString &sexe,
                        const QString &chip)
{
    // The mirror of koppeling: land 2, year 2, ring 10, sex 1, chip 4 and a zero byte, together
    // 20. "NL", "2023", "1234567" and "V" begin the record as "NL230001234567V"; a land of one
    // letter gets a blank in front.
    const QString l = land.trimmed();
    return (l.size() > 2 ? l.left(2) : l.rightJustified(2, QLatin1Char(' '))).toLatin1()
        + values::Format(double(values::ValInt(jaar)), QStringLiteral("00")).right(2).toLatin1()
        + values::Format(double(values::ValInt(ring)), QStringLiteral("0000000000")).right(10).toLatin1()
        + sekscode(sexe) + chipbytes(chip) + kNul;
}

QByteArray herstelrecord(const RecordStore &duif)
{
    const QString land = duif.text(QStringLiteral("Land")).trimmed();
    // The first 19 bytes are laid out as in koppelrecord, but the closing zero byte is left out:
    // the basketing time follows at once.
    QByteArray r = (land.size() > 2 ? land.left(2) : land.rightJustified(2, QLatin1Char(' '))).toLatin1()
        + values::Format(double(values::ValInt(duif.text(QStringLiteral("Jaar")))), QStringLiteral("00")).right(2).toLatin1()
        + values::Format(double(values::ValInt(duif.text(QStringLiteral("Alu-ring")))), QStringLiteral("0000000000"))
              .right(10)
              .toLatin1()
        + sekscode(duif.text(QStringLiteral("Sexe"))) + chipbytes(duif.text(QStringLiteral("Chipring")));
    // One byte for the year: the clock keeps the year within its century.
    const QDateTime t = duif.field(QStringLiteral("Ingekorfd")).toDateTime();
    // Without a valid time all six bytes are zero; the test is needed because an invalid QTime
    // gives -1 for its parts.
    for (const int deel : {t.date().year() % 100, t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                           t.time().second()})
        r += char(t.isValid() ? deel : 0);
    const int volgnr = int(values::ValInt(duif.text(QStringLiteral("Get(1)"))));
    // High byte first: sequence number 300 goes as 1 and 44.
    r += char((volgnr / 256) & 0xFF);
    r += char(volgnr % 256);
    // This field has no fixed width, which does not disturb the others because it comes last.
    r += duif.text(QStringLiteral("Kontrole")).trimmed().toLatin1();
    return r;
}

QString hersteldeDuif(const RecordStore &duif)
{
    // Land, year, ring and sex are the first 15 bytes and readable text; the raw chip bytes start
    // right after them.
    return QString::fromLatin1(herstelrecord(duif).left(15));
}

} // namespace bricon

namespace {

const QString kTitel = QStringLiteral("Koppeltabel verzenden");


bool openen(Verbinding &v, int nummer)
{
    // On false the callers leave at once with Verbroken and do not close the port.
    return v.openenOfMelden(nummer, QLatin1String(instelling::Bricon));
}

// "O" and one more character: the clock took what was sent.
Uitkomst aangenomen(Verbinding &v)
{
    const Lezing l = v.leesteken();
    if (!l.ok())
        return l.uitkomst;
    if (l.tekst != "O")
        return Uitkomst::Fout;
    // The second character is not judged, but it has to be read: left waiting, it would be taken
    // for the start of the next answer.
    return v.leesteken().uitkomst;
}

} // namespace

Briconchip briconChipLezen(Verbinding &v, int nummer, int maxSeconden)
{
    Briconchip uit;
    if (!openen(v, nummer)) {
        uit.uitkomst = Uitkomst::Verbroken;
        return uit;
    }
    (void)v.leesbuffer();
    // Every way out after the opening goes through here, so the port is closed whatever the
    // outcome. A chip must be in uit before the call, since uit is what it returns.
    auto klaar = [&v, &uit](Uitkomst u) {
        uit.uitkomst = u;
        v.sluiten();
        return uit;
    };
    if (!v.zendtekens(briconCommando('k')))
        return klaar(Uitkomst::Verbroken);
    const Lezing l = v.leesteken();
    if (!l.ok())
        return klaar(l.uitkomst);
    if (l.tekst != "O")
        return klaar(Uitkomst::Fout);
    // The antenna answers once a chip passes over it: wait for it, but not
    // for ever, and let the user give up.
    QByteArray ontvangen;
    // One deadline for the whole wait: the default of 120 seconds gives 120000 ms from now,
    // however many short reads fit in it.
    const qint64 tot = v.klok().ms() + qint64(maxSeconden) * 1000;
    while (v.klok().ms() < tot) {
        if (v.afgebroken())
            return klaar(Uitkomst::Afgebroken);
        // Short reads of 200 ms let the loop look at Cancel and the deadline in between; a timeout
        // of one such read is therefore no failure.
        const Lezing b = v.leesBinnen(200);
        if (b.uitkomst == Uitkomst::Timeout)
            continue;
        if (!b.ok())
            return klaar(b.uitkomst);
        ontvangen += b.tekst;
        // The end mark counts only as the sole byte received, so an FF within a longer answer, for
        // instance in a chip, does not end the wait.
        if (ontvangen == QByteArray(1, '\xFF'))
            return klaar(Uitkomst::Ok);
        // Tried again after each read, because the answer may arrive in pieces.
        if (const auto chip = bricon::chipantwoord(ontvangen)) {
            uit.chip = *chip;
            return klaar(Uitkomst::Ok);
        }
        // A stream without a recognisable answer is given up here, which also bounds the buffer.
        if (ontvangen.size() > 4096)
            return klaar(Uitkomst::Fout);
    }
    // Reached only when the whole waiting time has passed; the other endings have returned from
    // within the loop.
    v.timeoutMelden();
    return klaar(Uitkomst::Timeout);
}

namespace {

Uitkomst tabelLezen(Verbinding &v, const Statustekst &s, Briconkoppeltabel &t)
{
    s(QStringLiteral("Gegevens liefhebber worden nu ingelezen!"));
    (void)v.leesbuffer();
    if (!v.zendtekens(briconCommando('l')))
        return Uitkomst::Verbroken;
    Lezing l = v.leesteken();
    if (!l.ok())
        return l.uitkomst;
    if (l.tekst != "O") {
        // Without its member record the clock names no member to store for.
        v.meld(QStringLiteral("De klok gaf de gegevens van de liefhebber niet door."), kTitel,
               Melding::Icoon::Kritiek);
        return Uitkomst::Fout;
    }
    // One character more than lidrecord builds for sending; the coordinates stand at the same
    // positions in both.
    l = leestekens(v, 103, 0);
    if (!l.ok())
        return l.uitkomst;
    t.lidrecord = l.tekst;

    if (!v.zendtekens(briconCommando('r')))
        return Uitkomst::Verbroken;
    l = v.leesteken();
    if (!l.ok())
        return l.uitkomst;
    // The member record is already in t, so a clock without couplings still gives a complete read
    // and its member can be stored.
    if (l.tekst != "O")
        return Uitkomst::Ok;   // no coupling records
    l = leestekens(v, 2);
    if (!l.ok())
        return l.uitkomst;
    // High byte first, and unsigned: 1 and 44 make 300, while a byte of 200 read as signed would
    // count as -56.
    const int aantal = quint8(l.tekst.at(0)) * 256 + quint8(l.tekst.at(1));
    // One byte more than the records is read, 6001 for 300 records; it is taken off the line but
    // not kept.
    l = leestekens(v, aantal * 20 + 1, 0, 750);
    if (!l.ok())
        return l.uitkomst;
    for (int k = 0; k < aantal; ++k)
        t.records << l.tekst.mid(20 * k, 20);
    return Uitkomst::Ok;
}

} // namespace

Briconkoppeltabel briconKoppeltabelLezen(Verbinding &v, int nummer, const Statustekst &status)
{
    Briconkoppeltabel t;
    // Calling an empty std::function throws, so a missing status becomes one that does nothing.
    const Statustekst s = status ? status : [](const QString &) {};
    if (!openen(v, nummer)) {
        t.uitkomst = Uitkomst::Verbroken;
        return t;
    }
    v.toon(0);
    // tabelLezen may have filled the member record before it fails, so the outcome travels with t
    // and koppeltabelGelezen gets both.
    t.uitkomst = tabelLezen(v, s, t);
    v.sluiten();
    return koppeltabelGelezen(std::move(t));
}

Briconkoppelopslag briconKoppelingenOpslaan(RecordStore &lid, RecordStore &hok, const Briconkoppeltabel &tabel)
{
    Briconkoppelopslag uit;
    const Briconlid b = Briconlid::uit(tabel.lidrecord);
    uit.lidnr = b.lidnr;
    // Checked before the batch begins: without a member number the rings would have no owner, and
    // nothing has been written yet.
    if (uit.lidnr.isEmpty()) {
        uit.ok = false;
        uit.fout = QStringLiteral("De klok noemde geen lidnummer");
        return uit;
    }
    // Opened before the member is added, so that he and his rings belong to one batch. Only the
    // last line hands it to koppelbatchSluiten; every refusal returns before that.
    StoreBatch batch;
    if (lidOntbreekt(lid, uit.lidnr)) {
        const QString r = QString::fromLatin1(tabel.lidrecord);
        // The clock counts in tenths: "5203124 " gives 520312.4. The call below passes north
        // first, although east comes first in the record.
        auto gps = [&r](int van, int tot) { return values::Str(values::Val(bricon::deel(r, van, tot)) / 10); };
        if (!briconLidToevoegen(lid, b, gps(94, 101), gps(85, 92)))
            return koppelingGeweigerd(uit, koppelweigering(lid, QStringLiteral("Lid ") + uit.lidnr));
        uit.lidToegevoegd = true;
    }
    for (const QByteArray &record : tabel.records) {
        const bricon::Koppeling k = bricon::koppeling(record);
        // A record without a positive ring number names no pigeon; it is passed over and not
        // counted in ringen.
        if (k.ring <= 0)
            continue;
        const QString pkey = ringkey(k.jaar, k.ring);
        // The chip is released before it is given to this ring, so that it does not end up on two
        // rings; pkey tells which ring it is meant for.
        if (!chipVrijgeven(hok, k.chip, pkey))
            return koppelingGeweigerd(uit, koppelweigering(hok, k.chip));
        // At least seven digits, so ring 1234 becomes "0001234" and the last three, "234", can
        // always be taken for the key after the member number.
        const QString ring = values::Format(double(k.ring), QStringLiteral("#0000000"));
        if (!hokringZoekenOfToevoegen(hok, pkey))
            return koppelingGeweigerd(uit, koppelweigering(hok, pkey));
        if (!hokringKoppelen(hok, {.jaar = QString::number(k.jaar),
                                   .ringnummer = ring,
                                   .sexe = k.sexe.isEmpty() ? QStringLiteral(" ") : k.sexe,
                                   .land = k.land,
                                   .chip = k.chip,
                                   .sleutel = uit.lidnr + ring.right(3),
                                   .lidnr = uit.lidnr,
                                   .systeem = QStringLiteral("Bricon")}))
            return koppelingGeweigerd(uit, koppelweigering(hok, pkey));
        ++uit.ringen;
    }
    return koppelbatchSluiten(batch, uit);
}

namespace {

Uitkomst zenden(Verbinding &v, const QByteArray &lidrecord, const QList<QByteArray> &records, const Statustekst &s,
                int &verzonden)
{
    s(QStringLiteral("Systeem gegevens worden nu ingelezen!"));
    if (!v.zendtekens(briconCommando('a')))
        return Uitkomst::Verbroken;
    Lezing l = v.leesteken();
    if (!l.ok())
        return l.uitkomst;
    if (l.tekst == "O") {
        l = leestekens(v, 2);
        if (!l.ok())
            return l.uitkomst;
        // This stops before the member record or the table is sent, so a clock that still holds
        // race data keeps what it has.
        if (l.tekst.at(0) == 'G') {
            v.meld(QStringLiteral("Er zijn nog wedvluchgegevens in de terminal!!"),
                   QStringLiteral("Wedvluchten inlezen"), Melding::Icoon::Kritiek);
            return Uitkomst::Fout;
        }
    }
    (void)v.leesbuffer();
    if (!v.zendtekens(briconCommando('b')))
        return Uitkomst::Verbroken;
    l = v.leesteken();
    if (!l.ok())
        return l.uitkomst;
    if (l.tekst != "O") {
        // Without the clock's limit an empty table would be sent in place of
        // the member's.
        v.meld(QStringLiteral("De klok gaf zijn systeemgegevens niet door; er is niets verzonden."), kTitel,
               Melding::Icoon::Kritiek);
        return Uitkomst::Fout;
    }
    l = leestekens(v, 40);
    if (!l.ok())
        return l.uitkomst;
    // The clock's limit is in characters 31 to 34 of its 40 characters of system data.
    const int maximum = int(values::ValInt(QString::fromLatin1(l.tekst.mid(30, 4))));

    s(QStringLiteral("Bezig met het verzenden koppeltabel! Even geduld s.v.p."));
    if (!v.zendtekens(briconCommando('L', lidrecord)))
        return Uitkomst::Verbroken;
    Uitkomst u = aangenomen(v);
    if (u == Uitkomst::Fout)
        v.meld(QStringLiteral("De klok nam de gegevens van de liefhebber niet aan; de koppeltabel is niet verzonden."),
               kTitel, Melding::Icoon::Kritiek);
    // The table follows only when the clock took the member record, so it cannot end up under
    // another member.
    if (u != Uitkomst::Ok)
        return u;

    // Records beyond the limit drop off the end, and a negative limit counts as none. With 1200
    // records and a limit of 1000, the count bytes are 3 and 232 and exactly 1000 records follow.
    const int aantal = int(std::min<qsizetype>(records.size(), std::max(maximum, 0)));
    QByteArray data;
    data += char((aantal / 256) & 0xFF);
    data += char(aantal % 256);
    for (int i = 0; i < aantal; ++i)
        data += records[i];
    data += QByteArray(3, '\0');
    // Built as one command and then sent in two parts; the 4 here and the start of the loop below
    // must stay equal, or bytes are lost or sent twice.
    const QByteArray commando = briconCommando('R', data);
    if (!v.zendtekens(commando.left(4)))
        return Uitkomst::Verbroken;
    // The clock prepares its table memory before it takes the records.
    v.wachten(5000);
    // One byte at a time with a pause of at least 1 ms: 1000 records take 20 seconds or more, so
    // Cancel is checked at each byte. A Cancel leaves the command partly sent and verzonden at 0.
    for (qsizetype i = 4; i < commando.size(); ++i) {
        if (v.afgebroken())
            return Uitkomst::Afgebroken;
        v.wachten(1);
        if (!v.zendtekens(commando.mid(i, 1)))
            return Uitkomst::Verbroken;
        v.toon(int(i % 750));
    }
    u = aangenomen(v);
    if (u == Uitkomst::Fout)
        v.meld(QStringLiteral("De klok nam de koppeltabel niet aan."), kTitel, Melding::Icoon::Kritiek);
    // Set only after the clock's answer, so a table that was sent but refused counts as nothing
    // sent.
    if (u == Uitkomst::Ok)
        verzonden = aantal;
    return u;
}

} // namespace

Uitkomst briconKoppeltabelZenden(Verbinding &v, int nummer, const QByteArray &lidrecord,
                                 const QList<QByteArray> &records, const Statustekst &status, int *verzonden)
{
    const Statustekst s = status ? status : [](const QString &) {};
    int aantal = 0;
    if (!openen(v, nummer))
        return Uitkomst::Verbroken;
    v.toon(0);
    const Uitkomst u = zenden(v, lidrecord, records, s, aantal);
    v.sluiten();
    v.toon(0);
    // Written only once the port was open; it is 0 when the sending failed.
    if (verzonden)
        *verzonden = aantal;
    return u;
}

Uitkomst briconKlokHerstellen(Verbinding &v, int nummer, RecordStore &duif, const QString &lidnr,
                              const Statustekst &status)
{
    const Statustekst s = status ? status : [](const QString &) {};
    if (!openen(v, nummer))
        return Uitkomst::Verbroken;
    s(QStringLiteral("Klok wordt met wedvluchtgegevens geladen!"));
    // The keys are gathered first, because the walk needs the order by member and the sending
    // below looks up each pigeon by its own key.
    QStringList pkeys;
    duif.setIndex(QStringLiteral("Lid"));
    // The stored number is trimmed and lidnr is not, so lidnr must come without blanks around it.
    // An empty or unknown number gives no keys, and the outcome is then Ok with nothing sent.
    if (!lidnr.isEmpty() && duif.seek(lidnr) == 0)
        for (; !duif.eof() && duif.text(QStringLiteral("Lid")).trimmed() == lidnr; duif.moveNext())
            pkeys << duif.text(QStringLiteral("Pkey"));
    // The store is left on this index, and on the last pigeon looked up, when the method returns.
    duif.setIndex(QStringLiteral("Pkey"));
    Uitkomst u = Uitkomst::Ok;
    for (int n = 1; n <= pkeys.size() && u == Uitkomst::Ok; ++n) {
        if (v.afgebroken()) {
            u = Uitkomst::Afgebroken;
            break;
        }
        // A key that is no longer found is passed over; n still counts it, so the numbers in the
        // status texts follow the list.
        if (duif.seek(pkeys[n - 1]) != 0)
            continue;
        s(QStringLiteral("Bezig met duif nr: ") + QString::number(n));
        if (!v.zendtekens(briconCommando('I', bricon::herstelrecord(duif)))) {
            u = Uitkomst::Verbroken;
            break;
        }
        const Lezing l = v.leesteken();
        if (!l.ok()) {
            u = l.uitkomst;
            break;
        }
        const QString naam = bricon::hersteldeDuif(duif);
        // "O" has a second character that must be read before the next pigeon. "G" and "N" concern
        // this pigeon alone and the walk goes on; "R" means there is no race, which would hold for
        // every pigeon after it, so Fout ends the loop.
        switch (l.tekst.at(0)) {
        case 'O':
            u = v.leesteken().uitkomst;
            break;
        case 'G':
            s(QStringLiteral("Duif: ") + naam + QStringLiteral(" is reeds ingemand of geconstateerd!"));
            break;
        case 'N':
            s(QStringLiteral("Duif: ") + naam + QStringLiteral(" werd niet gevonden!"));
            break;
        case 'R':
            s(QStringLiteral("De wedvlucht is niet aangemaakt!"));
            u = Uitkomst::Fout;
            break;
        default:
            break;
        }
    }
    v.sluiten();
    v.toon(0);
    return u;
}

} // namespace qor::clocks
