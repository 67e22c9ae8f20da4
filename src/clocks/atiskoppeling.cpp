/*
 * Keeps the coupling table of an Atis clock, which ties leg rings to chip rings, in step with the
 * program's own records. Small builders turn rings, member data and positions into fixed-width
 * byte records. The clock operations carry these over the line as hello, request, record, answer
 * and acknowledgement, and close the port on every way out. The last functions store a table that
 * was read, clear chips in the loft store and lay out the printed list. Sending, reading and
 * storing share the field offsets set by koppelrecord, so a change of layout touches them all.
 */
#include "clocks/atiskoppeling.h"

#include "clocks/atis.h"
#include "clocks/coupling.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/storebatch.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor::clocks {

namespace atis {

namespace {

// The width is a minimum: nulN(123, 7) gives "0000123", but a number with more digits comes out
// whole and pushes the later fields of its record along.
QString nulN(qint64 n, int breedte)
{
    return QStringLiteral("%1").arg(n, breedte, 10, QLatin1Char('0'));
}

// Gives one byte per character, so a width padded in characters is the same width in the record.
// Characters outside Latin-1 do not survive.
QByteArray latin(const QString &s)
{
    return s.toLatin1();
}

// Only the first letter counts, in either case. Anything but V or M becomes a blank, which
// atisTabelOpslaan reads back as no sex.
char sexecijfer(const QString &sexe)
{
    const QString s = sexe.trimmed().toUpper();
    if (s.startsWith(QLatin1Char('V')))
        return '0';
    if (s.startsWith(QLatin1Char('M')))
        return '1';
    return ' ';
}

// Positions 1-14 of both ring records: country, year, club, ring number.
QByteArray ringkop(const Ring &r, const QString &lidnr)
{
    QByteArray k(1, landcijfer(r.land));
    QString jaar = r.jaar.trimmed();
    // The year has two places in the record: "2024" goes in as "24".
    if (jaar.size() > 2)
        jaar = jaar.right(2);
    k += latin(nulN(values::ValInt(jaar), 2));
    // Only the first four characters of the member number, its club, go in, padded with blanks
    // when short. That keeps the ring number at offset 7, where the readers take it with mid(7,
    // 7).
    k += latin(lidnr.trimmed().left(4).leftJustified(4, QLatin1Char(' ')));
    k += latin(nulN(values::ValInt(r.ring), 7));
    return k;
}

} // namespace

// An empty country counts as NL and gives '1'; an unknown one gives a blank. The first letter
// decides, except for GB and DK: the switch leaves GB blank and takes DK for Germany's '0', so the
// two exact comparisons have to come after it.
char landcijfer(const QString &land)
{
    QString l = land.trimmed().toUpper();
    if (l.isEmpty())
        l = QStringLiteral("NL");
    char c = ' ';
    switch (l.at(0).toLatin1()) {
    case 'D': c = '0'; break;
    case 'N': c = '1'; break;
    case 'B': c = '2'; break;
    case 'L': c = '3'; break;
    case 'F': c = '4'; break;
    default: break;
    }
    if (l == QLatin1String("GB"))
        c = 'G';
    if (l == QLatin1String("DK"))
        c = '9';
    return c;
}

// The reverse of landcijfer, used when a table read from the clock is stored. A blank or unknown
// character gives an empty country.
QString landVanCijfer(char cijfer)
{
    switch (cijfer) {
    case '0': return QStringLiteral("D");
    case '1': return QStringLiteral("NL");
    case '2': return QStringLiteral("B");
    case '3': return QStringLiteral("L");
    case '4': return QStringLiteral("F");
    case 'G': return QStringLiteral("GB");
    case '9': return QStringLiteral("DK");
    default: return {};
    }
}

// Both forms are 19 bytes long: the 14 of ringkop, then either the sex digit with four colons or,
// for a removal, five colons.
QByteArray ringrecord(const Ring &r, const QString &lidnr, bool verwijderen)
{
    QByteArray rec = ringkop(r, lidnr);
    rec += verwijderen ? QByteArray(":::::") : QByteArray(1, sexecijfer(r.sexe)) + "::::";
    return rec;
}

// One line of the coupling table, 106 bytes counted from offset 0: ringkop 0-13, sex 14, "00"
// 15-16, 65 zeros 17-81, chip 82-89, four colons 90-93, ten zeros 94-103 and two closing bytes.
// atisTabelOpslaan picks the sex and the chip out of a read record at these same offsets.
QByteArray koppelrecord(const Ring &r, const QString &lidnr)
{
    QByteArray rec = ringkop(r, lidnr);
    rec += sexecijfer(r.sexe);
    rec += "00";
    rec += QByteArray(13 + 3 + 49, '0');
    const QString chip = r.chip.trimmed();
    // A ring without a chip gets eight zeros. A longer chip number is cut and a shorter one
    // padded, so the bytes after it stay in place.
    rec += chip.isEmpty() ? QByteArray("00000000") : latin(chip).left(8).leftJustified(8, ' ');
    rec += "::::";
    rec += QByteArray(10, '0');
    rec += char(0xEE);
    // Appended as a single char, the zero counts as a real byte; as a string literal it would add
    // nothing and leave the record one byte short.
    rec += '\0';
    return rec;
}

// 102 bytes: 6 blanks, the name in 25, the club in 5 digits, 42 blanks, the member in 6 digits and
// 18 blanks. Member number 12340567 is split into "01234" and "000567". The split takes the first
// and last four characters, so it needs the full eight-digit number.
QByteArray liefhebberrecord(const QString &naam, const QString &lidnr)
{
    const QString nr = lidnr.trimmed();
    QByteArray rec(6, ' ');
    rec += latin(naam.trimmed().left(25).leftJustified(25, QLatin1Char(' ')));
    rec += latin(nulN(values::ValInt(nr.left(4)), 5));
    rec += QByteArray(42, ' ');
    rec += latin(nulN(values::ValInt(nr.right(4)), 6));
    rec += QByteArray(18, ' ');
    return rec;
}

// Each coordinate becomes five bytes, '+' and four binary values, north before east; 64 zeros fill
// the record up to 74 bytes. "+521530.45" gives '+', 52, 15, 30, 45.
QByteArray positierecord(const QString &noord, const QString &oost)
{
    QByteArray rec;
    for (const QString &c : {noord, oost}) {
        QString t = c.trimmed();
        const qsizetype plus = t.indexOf(QLatin1Char('+'));
        // Whatever stands up to and including the plus sign is dropped, so that the fixed
        // positions below start at the degrees.
        if (plus >= 0)
            t = t.mid(plus + 1);
        // Degrees below 10 written with one digit.
        if (t.size() == 8)
            t.prepend(QLatin1Char('0'));
        rec += '+';
        // The last part starts at 7 to step over the decimal point at index 6. The clamp keeps a
        // value outside 0-255 from wrapping round to another one in the cast to a byte.
        for (const QString &deel : {t.mid(0, 2), t.mid(2, 2), t.mid(4, 2), t.mid(7)})
            rec += char(quint8(std::clamp<qint64>(values::ValInt(deel), 0, 255)));
    }
    rec += QByteArray(64, '0');
    return rec;
}

// Turns one five-byte group of positierecord back into text: '+', 52, 15, 30, 45 gives
// "+521530.45". Fewer than five bytes give an empty text.
QString coordinaat(const QByteArray &b)
{
    if (b.size() < 5)
        return {};
    return QChar(quint8(b.at(0))) + nulN(quint8(b.at(1)), 2) + nulN(quint8(b.at(2)), 2) + nulN(quint8(b.at(3)), 2)
        + QLatin1Char('.') + nulN(quint8(b.at(4)), 2);
}

// The first three results give no text here: atisKoppelen returns the chip, or the ring and chip
// the clock named, for them. `naam` is used only when the chip ring belongs to another member.
QString koppelmelding(quint8 status, const QString &naam)
{
    switch (status) {
    case Gekoppeld:
    case RingAlGekoppeld:
    case ChipAlGekoppeld:
        return {};
    case Communicatiefout:
        return QStringLiteral("Communicatie fout!");
    case GeheugenVol:
        return QStringLiteral("Geheugen van de klok is vol!");
    case AnderLid:
        return QStringLiteral("Chipring is niet van ") + naam;
    case Antennefout:
        return QStringLiteral("Fout inkorf antenne!");
    case GeenChip:
        return QStringLiteral("Geen chipring gevonden!");
    default:
        return QStringLiteral("Onbekende fout opgetreden!");
    }
}

} // namespace atis

namespace {

// Bounds the list in tabellijst, so a clock that never sends its end frame cannot keep the read
// going for ever.
constexpr int MaxRecords = 5000;

// Opens the port (closed first) and waits for the clock's hello.
Klokhello begin(Verbinding &v, const Atispoort &p, bool altijdGeen = false)
{
    // `altijdGeen` forces the plain Atis settings even when the port is set up for a Tipes node;
    // atisTabelZenden asks for this throughout.
    const bool node = p.tipesNode && !altijdGeen;
    if (!v.openenOfMelden(p.nummer, QLatin1String(node ? instelling::TipesNode : instelling::Atis)))
        return {};
    return wachtOpAtisKlok(v);
}

// The hello of the clock on the port as it is, reopened when closed.
Klokhello opnieuw(Verbinding &v, const Atispoort &p, bool altijdGeen = false)
{
    if (!v.poort().isOpen())
        return begin(v, p, altijdGeen);
    return wachtOpAtisKlok(v);
}

// Sends a frame and reads the clock's answer frame.
Framelezing zendEnLees(Verbinding &v, char adres, const QByteArray &frame)
{
    if (!v.zendtekens(frame))
        return {Uitkomst::Verbroken, {}};
    return atis::leesKlokframe(v, adres);
}

// An answer that says the clock took the frame: its first data byte 0.
bool goed(const Framelezing &f)
{
    // An answer without data counts as a refusal, and the size test has to come before at(0).
    return f.uitkomst == Uitkomst::Ok && !f.frame.data.isEmpty() && quint8(f.frame.data.at(0)) == 0;
}

// Reads the clock's table list: each "M" frame acknowledged, up to the end
// frame. Anything else in its place ends the read as damaged.
Uitkomst tabellijst(Verbinding &v, char adres, QList<QByteArray> &records,
                    const std::function<void(const QString &)> &status)
{
    if (!v.zendtekens(atis::verzoek(adres, 'M')))
        return Uitkomst::Verbroken;
    qint64 gelezen = 0;
    for (;;) {
        const Framelezing f = leesFrame(v);
        if (f.uitkomst != Uitkomst::Ok)
            return f.uitkomst;
        const QByteArray b = f.frame.bytes();
        gelezen += b.size();
        v.toon(int(gelezen % 750));
        // A repeated hello is passed over only until the first record is in. After that it is a
        // frame out of place and ends the read as damaged.
        if (b == atisKlokHello(adres) && records.isEmpty())
            continue;   // called before it heard the request
        // Tested before the check on 'M' below, which would otherwise take the end frame for
        // damage. atisTabelZenden closes its own table with the same 0x63.
        if (f.frame.functie == 'E' && !f.frame.data.isEmpty() && quint8(f.frame.data.at(0)) == 0x63)
            break;
        if (f.frame.functie != 'M' || b.size() != atis::FrameLengte || records.size() >= MaxRecords) {
            v.storing(QLatin1String(tekst::Controlefout), QLatin1String(tekst::TimeoutTitel), Melding::Icoon::Kritiek);
            return Uitkomst::Fout;
        }
        // Only the data is kept, without the four header bytes and the check byte: 111 - 5 = 106
        // bytes, so offset 0 is the country as in koppelrecord. On a failure the records read so
        // far stay in the list, and it is up to the caller to drop them.
        records << f.frame.data;
        if (status)
            status(QStringLiteral("S.v.p. even wachten! Koppeltabel wordt nu ingelezen! Bezig met duifnr. ")
                   + values::Str(double(records.size())));
        if (!v.zendtekens(atis::bevestiging(adres, 'M')))
            return Uitkomst::Verbroken;
    }
    return v.zendtekens(atis::bevestiging(adres, 'E')) ? Uitkomst::Ok : Uitkomst::Verbroken;
}

// The member data and the loft position, each request and record answered.
Uitkomst nawZenden(Verbinding &v, const Atispoort &p, const QByteArray &liefhebber, const QByteArray &positie,
                   bool altijdGeen, QString &fout, const std::function<void(const QString &)> &status)
{
    const struct {
        char functie;
        const QByteArray &data;
        const char *tekst;
        const char *wat;
    } stappen[] = {{'H', liefhebber, "S.v.p. even wachten! Bezig met verzenden Npolidnummer en naam!", "De liefhebbergegevens"},
                   {'k', positie, "S.v.p. even wachten! Bezig met verzenden GPS-coordinaten!", "De hokpositie"}};
    char adres = 0;
    for (const auto &s : stappen) {
        if (status)
            status(QLatin1String(s.tekst));
        // Each of the two steps starts with a new hello, whose address is used for that step's
        // frames.
        const Klokhello h = opnieuw(v, p, altijdGeen);
        if (h.uitkomst != Uitkomst::Ok)
            return h.uitkomst;
        adres = h.adres;
        const Framelezing a = zendEnLees(v, adres, atis::verzoek(adres, s.functie));
        if (a.uitkomst != Uitkomst::Ok)
            return a.uitkomst;
        const Framelezing b = zendEnLees(v, adres, Adresframe{'3', adres, quint8(s.functie), s.data}.bytes());
        if (b.uitkomst != Uitkomst::Ok)
            return b.uitkomst;
        if (!goed(b)) {
            // A refusal is reported through `fout`, not through the outcome: the loop stops, the
            // closing acknowledgement still goes out and the function can return Ok. When the
            // member data is refused the position is not sent.
            fout = QLatin1String(s.wat);
            break;
        }
    }
    return v.zendtekens(atis::bevestiging(adres, 'E')) ? Uitkomst::Ok : Uitkomst::Verbroken;
}

} // namespace

// Couples one ring with the chip held at the antenna. The outcome tells only whether the
// conversation succeeded; whether the ring was coupled is in `status`, so a caller has to look at
// both.
Atiskoppeling atisKoppelen(Verbinding &v, const Atispoort &p, const QByteArray &ringrecord, int wachtSec)
{
    Atiskoppeling k;
    auto einde = [&](Uitkomst u) {
        v.sluiten();
        k.uitkomst = u;
        return k;
    };
    const Klokhello h = begin(v, p);
    if (h.uitkomst != Uitkomst::Ok)
        return einde(h.uitkomst);
    const char a = h.adres;
    const Framelezing vraag = zendEnLees(v, a, atis::verzoek(a, 'I'));
    if (vraag.uitkomst != Uitkomst::Ok)
        return einde(vraag.uitkomst);
    if (!v.zendtekens(Adresframe{'3', a, 'I', ringrecord}.bytes()))
        return einde(Uitkomst::Verbroken);

    // The user passes the ring over the antenna: a longer, bounded wait
    // with a message of its own; Cancel ends it too.
    const int was = v.timeoutsec;
    // Both settings belong to the connection and outlive this call. They are put back straight
    // after the read, before any return, or later reads would keep the long wait and stay silent
    // on a timeout.
    const bool meldde = v.meldTimeouts;
    v.timeoutsec = wachtSec;
    v.meldTimeouts = false;
    const Framelezing antwoord = atis::leesKlokframe(v, a);
    v.timeoutsec = was;
    v.meldTimeouts = meldde;
    if (antwoord.uitkomst == Uitkomst::Timeout)
        v.meld(QLatin1String(tekst::AtisGeenRing), QLatin1String(tekst::TimeoutTitel), Melding::Icoon::Kritiek);
    if (antwoord.uitkomst != Uitkomst::Ok)
        return einde(antwoord.uitkomst);
    if (antwoord.frame.functie != 'E' || antwoord.frame.data.isEmpty()) {
        v.storing(QLatin1String(tekst::Controlefout), QLatin1String(tekst::AtisKoppelTitel), Melding::Icoon::Kritiek);
        return einde(Uitkomst::Fout);
    }
    k.status = quint8(antwoord.frame.data.at(0));
    const QByteArray b = antwoord.frame.bytes();
    if (k.status == atis::Gekoppeld) {
        // The clock sends the coupled record only after this acknowledgement. Its chip is at
        // offset 82, which after the four header bytes is position 87, counted from 1.
        const Framelezing gekoppeld = zendEnLees(v, a, atis::bevestiging(a, 'E'));
        if (gekoppeld.uitkomst != Uitkomst::Ok)
            return einde(gekoppeld.uitkomst);
        k.chip = atis::deel(gekoppeld.frame.bytes(), 87, 94).trimmed();
    } else if (k.status == atis::RingAlGekoppeld || k.status == atis::ChipAlGekoppeld) {
        const int jaar = k.status == atis::RingAlGekoppeld ? 7 : 6;
        k.genoemdJaar = atis::deel(b, jaar, jaar + 1);
        // Here the status byte comes before the record, so the ring number at offset 7 starts at
        // position 4 + 1 + 7 + 1 = 13.
        k.genoemdRing = atis::deel(b, 13, 19);
        k.genoemdChip = atis::deel(b, 87, 94);
    }
    return einde(Uitkomst::Ok);
}

// Asks for function 'O' and sends the 19-byte record only when that request was answered. The
// clock's verdict is in `status`; an Ok outcome alone does not mean that the ring was removed.
Atisverwijdering atisVerwijderen(Verbinding &v, const Atispoort &p, const QByteArray &ringrecord)
{
    Atisverwijdering r;
    const Klokhello h = begin(v, p);
    if (h.uitkomst != Uitkomst::Ok) {
        r.uitkomst = h.uitkomst;
        v.sluiten();
        return r;
    }
    const char a = h.adres;
    Framelezing f = zendEnLees(v, a, atis::verzoek(a, 'O'));
    if (f.uitkomst == Uitkomst::Ok)
        f = zendEnLees(v, a, Adresframe{'3', a, 'O', ringrecord}.bytes());
    r.uitkomst = f.uitkomst;
    if (f.uitkomst == Uitkomst::Ok && !f.frame.data.isEmpty()) {
        r.status = quint8(f.frame.data.at(0));
        // The acknowledgement carries the clock's own status back and goes out twice in one send.
        const QByteArray eind = atis::bevestiging(a, 'E', r.status);
        if (!v.zendtekens(eind + eind))
            r.uitkomst = Uitkomst::Verbroken;
    }
    v.sluiten();
    return r;
}

QString Atistabel::lidnr() const
{
    return atis::lidnummer(naw);
}

// The 25 places liefhebberrecord gives the name: four header bytes and six blanks come first, so
// it starts at position 11.
QString Atistabel::naam() const
{
    return atis::deel(naw, 11, 35).trimmed();
}

// All or nothing: `einde` replaces the table with an empty one that holds just the outcome. A
// successful read therefore closes the port itself at the end and does not go through `einde`.
Atistabel atisTabelLezen(Verbinding &v, const Atispoort &p)
{
    Atistabel t;
    auto einde = [&](Uitkomst u) {
        v.sluiten();
        t = Atistabel{};
        t.uitkomst = u;
        return t;
    };
    const Klokidentificatie id = zoekklok(v, p.nummer, p.tipesNode ? 1 : 0);
    // Only a cancel ends the read here. After any other result of the search, begin opens the port
    // and decides whether there is a clock.
    if (id.uitkomst == Uitkomst::Afgebroken)
        return einde(id.uitkomst);
    const Klokhello h = begin(v, p);
    if (h.uitkomst != Uitkomst::Ok)
        return einde(h.uitkomst);
    const Uitkomst l = tabellijst(v, h.adres, t.records, {});
    if (l != Uitkomst::Ok)
        return einde(l);
    for (const char functie : {'G', 'j'}) {
        const Klokhello h2 = wachtOpAtisKlok(v);
        if (h2.uitkomst != Uitkomst::Ok)
            return einde(h2.uitkomst);
        const Framelezing f = zendEnLees(v, h2.adres, atis::verzoek(h2.adres, functie));
        if (f.uitkomst != Uitkomst::Ok)
            return einde(f.uitkomst);
        const QByteArray b = f.frame.bytes();
        // The shortest frames that still hold what is used later: the position needs 4 header
        // bytes and two groups of 5, so 14.
        if (b.size() < (functie == 'G' ? 88 : 14)) {
            v.storing(QLatin1String(tekst::Controlefout), QLatin1String(tekst::TimeoutTitel), Melding::Icoon::Kritiek);
            return einde(Uitkomst::Fout);
        }
        (functie == 'G' ? t.naw : t.positie) = b;
        if (!v.zendtekens(atis::bevestiging(h2.adres, functie)))
            return einde(Uitkomst::Verbroken);
    }
    v.sluiten();
    return t;
}

// Replaces the whole table: the old one is wiped, the records follow one by one, then an end frame
// and the member data. With `alleenNaw` only the member data and position go out. An outcome of Ok
// can come with a filled `fout` or with rings in `geweigerd`, so a caller has to check these too.
Atiszending atisTabelZenden(Verbinding &v, const Atispoort &p, const QList<QByteArray> &records, bool alleenNaw,
                            const QByteArray &liefhebber, const QByteArray &positie,
                            const std::function<void(const QString &)> &status)
{
    Atiszending z;
    auto einde = [&](Uitkomst u) {
        v.sluiten();
        z.uitkomst = u;
        return z;
    };
    if (!alleenNaw) {
        if (status)
            status(QStringLiteral("S.v.p. even wachten! Oude koppeltabel wordt nu gewist! Duurt /- 20 sec"));
        Klokhello h = begin(v, p, true);
        if (h.uitkomst != Uitkomst::Ok)
            return einde(h.uitkomst);
        Framelezing f = zendEnLees(v, h.adres, atis::verzoek(h.adres, 'P'));
        if (f.uitkomst == Uitkomst::Ok)
            f = zendEnLees(v, h.adres, atis::bevestiging(h.adres, 'P'));
        if (f.uitkomst != Uitkomst::Ok)
            return einde(f.uitkomst);
        // Nothing is sent after a refused wipe, so new records never land on top of the old table.
        if (!goed(f)) {
            z.fout = QStringLiteral("Het wissen van de oude koppeltabel");
            return einde(Uitkomst::Ok);
        }
        h = wachtOpAtisKlok(v);
        if (h.uitkomst != Uitkomst::Ok)
            return einde(h.uitkomst);
        const char a = h.adres;
        f = zendEnLees(v, a, atis::verzoek(a, 'N'));
        if (f.uitkomst != Uitkomst::Ok)
            return einde(f.uitkomst);
        for (qsizetype k = 0; k < records.size(); ++k) {
            if (status)
                status(QStringLiteral("S.v.p. even wachten! Bezig met verzenden koppeltabel! Bezig met duifnr. ")
                       + values::Str(double(k + 1)));
            v.toon(int(k + 1));
            // A zero byte precedes each record and 0x63 precedes the end frame. Both carry 107
            // data bytes: the marker and 106 more.
            f = zendEnLees(v, a, Adresframe{'3', a, 'N', QByteArray(1, '\0') + records[k]}.bytes());
            if (f.uitkomst != Uitkomst::Ok)
                return einde(f.uitkomst);
            // A refused pigeon is noted by its ring number and the sending goes on with the next
            // one.
            if (!goed(f))
                z.geweigerd << QString::fromLatin1(records[k].mid(7, 7));
        }
        f = zendEnLees(v, a, Adresframe{'3', a, 'N', QByteArray(1, char(0x63)) + QByteArray(106, '0')}.bytes());
        if (f.uitkomst != Uitkomst::Ok)
            return einde(f.uitkomst);
        if (!goed(f))
            z.fout = QStringLiteral("Het einde van de koppeltabel");
        if (!v.zendtekens(atis::bevestiging(a, 'E')))
            return einde(Uitkomst::Verbroken);
        if (!z.fout.isEmpty())
            return einde(Uitkomst::Ok);
    }
    v.wachten(1000);
    // nawZenden opens the port itself when it is closed, as it is with `alleenNaw`. It fills
    // z.fout before `einde` copies the result.
    return einde(nawZenden(v, p, liefhebber, positie, true, z.fout, status));
}

// Removes the pigeons one at a time, so that each gets its own verdict, then sends the member data
// and position. The lists survive a failure: rings in `gewist` are gone from the clock even when
// the outcome is not Ok.
Atiswissing atisTabelWissen(Verbinding &v, const Atispoort &p, const QByteArray &liefhebber, const QByteArray &positie,
                            const std::function<void(const QString &)> &status)
{
    Atiswissing w;
    auto einde = [&](Uitkomst u) {
        v.sluiten();
        w.uitkomst = u;
        return w;
    };
    const Klokidentificatie id = zoekklok(v, p.nummer, p.tipesNode ? 1 : 0);
    if (id.uitkomst == Uitkomst::Afgebroken)
        return einde(id.uitkomst);
    const Klokhello h = begin(v, p);
    if (h.uitkomst != Uitkomst::Ok)
        return einde(h.uitkomst);
    QList<QByteArray> records;
    const Uitkomst l = tabellijst(v, h.adres, records, {});
    if (l != Uitkomst::Ok)
        return einde(l);
    for (qsizetype k = 0; k < records.size(); ++k) {
        if (status)
            status(QStringLiteral("S.v.p. even wachten! Oude koppeltabel wordt nu gewist! Bezig met duifnr. ")
                   + values::Str(double(k + 1)));
        v.toon(int(k + 1));
        const Klokhello h2 = opnieuw(v, p);
        if (h2.uitkomst != Uitkomst::Ok)
            return einde(h2.uitkomst);
        const char a = h2.adres;
        Framelezing f = zendEnLees(v, a, atis::verzoek(a, 'O'));
        // The first 19 bytes of the clock's own record, the same length as a ringrecord.
        if (f.uitkomst == Uitkomst::Ok)
            f = zendEnLees(v, a, Adresframe{'3', a, 'O', records[k].left(19)}.bytes());
        if (f.uitkomst != Uitkomst::Ok)
            return einde(f.uitkomst);
        // An empty answer becomes 0xFF, so that it cannot pass for the 0 with which the clock
        // accepts a frame.
        const quint8 s = f.frame.data.isEmpty() ? 0xFF : quint8(f.frame.data.at(0));
        const QString ring = QString::fromLatin1(records[k].mid(7, 7));
        // These two end the loop at once, without an acknowledgement; the pigeons that are left
        // end up in none of the three lists.
        if (s == atis::Communicatiefout || s == atis::StopWissen) {
            w.gestopt = true;
            break;
        }
        if (s == atis::Gekoppeld)
            w.gewist << ring;
        else if (s == atis::Ingekorfd)
            w.ingekorfd << ring;
        else
            w.geweigerd << ring;
        if (!v.zendtekens(atis::bevestiging(a, 'E', s)))
            return einde(Uitkomst::Verbroken);
    }
    QString fout;
    const Uitkomst n = nawZenden(v, p, liefhebber, positie, false, fout, {});
    if (n != Uitkomst::Ok)
        return einde(n);
    return einde(Uitkomst::Ok);
}

// Adds the member when he is missing, then adds or updates each ring under its key. All writes
// fall within one batch, which koppelbatchSluiten closes after the last ring; a refused write
// returns before that.
Atistabelopslag atisTabelOpslaan(RecordStore &lid, RecordStore &hok, const Atistabel &tabel)
{
    Atistabelopslag uit;
    uit.lidnr = tabel.lidnr();
    StoreBatch batch;
    if (lidOntbreekt(lid, uit.lidnr)) {
        lid.addNew();
        const bool ok = lid.setField(QStringLiteral("NPO-lidnr"), uit.lidnr)
            && lid.setField(QStringLiteral("Naam"), tabel.naam().left(25))
            && lid.setField(QStringLiteral("GPS-Noord"), atis::coordinaat(tabel.positie.mid(4, 5)))
            && lid.setField(QStringLiteral("GPS-Oost"), atis::coordinaat(tabel.positie.mid(9, 5)));
        if (!ok || !lid.update())
            return koppelingGeweigerd(uit, koppelweigering(lid, QStringLiteral("Lid ") + uit.lidnr));
        uit.lidToegevoegd = true;
    }
    for (const QByteArray &r : tabel.records) {
        const QString jaar = QString::fromLatin1(r.mid(1, 2));
        const QString ring = QString::fromLatin1(r.mid(7, 7));
        const QString pkey = ringkey(jaar, ring);
        // A record too short to hold a sex counts as unknown. The country at offset 0 is read
        // without such a test, so a record must not be empty; those of tabellijst have 106 bytes.
        const char sexe = r.size() > 14 ? r.at(14) : ' ';
        hok.setIndex(QStringLiteral("Pkey"));
        if (!zoekHokring(hok, pkey))
            hok.addNew();
        if (!hok.setField(QStringLiteral("Pkey"), pkey)
            || !hokringKoppelen(hok, {.jaar = jaar,
                                      .ringnummer = values::Format(double(values::ValInt(ring)), QStringLiteral("#0000000")),
                                      .sexe = sexe == '0' ? QStringLiteral("V") : sexe == '1' ? QStringLiteral("M") : QString(),
                                      .land = atis::landVanCijfer(r.at(0)),
                                      .chip = QString::fromLatin1(r.mid(82, 8)),
                                      .sleutel = uit.lidnr + ring.right(3),
                                      .lidnr = uit.lidnr,
                                      .systeem = QStringLiteral("Atis")}))
            return koppelingGeweigerd(uit, koppelweigering(hok, pkey));
        ++uit.ringen;
    }
    return koppelbatchSluiten(batch, uit);
}

// Blanks the chip and the system of the given rings of one member. Rings are compared as numbers,
// so leading zeros make no difference. The first failed write returns false before the commit.
bool atisChipsWissen(RecordStore &hok, const QString &lidnr, const QStringList &ringen, QString *fout)
{
    QList<qint64> nummers;
    for (const QString &r : ringen)
        nummers << values::ValInt(r);
    StoreBatch batch;
    hok.setIndex(QStringLiteral("Lid"));
    QStringList pkeys;
    // The walk stops at the first record of another member, so it relies on the "Lid" index
    // keeping one member's records together. Keys are gathered first because the seeks of the
    // second loop would move the record this walk stands on.
    if (hok.seek(lidnr) == 0)
        for (; !hok.eof() && hok.text(QStringLiteral("Lid")) == lidnr; hok.moveNext())
            if (nummers.contains(values::ValInt(hok.text(QStringLiteral("Ringnummer")))))
                pkeys << hok.text(QStringLiteral("Pkey"));
    hok.setIndex(QStringLiteral("Pkey"));
    for (const QString &pkey : pkeys) {
        if (hok.seek(pkey) != 0)
            continue;
        if (!hok.setField(QStringLiteral("Chipring"), QStringLiteral(" "))
            || !hok.setField(QStringLiteral("Systeem"), QStringLiteral(" ")) || !hok.update()) {
            if (fout)
                *fout = pkey + QStringLiteral(": ") + hok.lastError();
            hok.cancelUpdate();
            return false;
        }
    }
    const bool ok = batch.commit();
    if (!ok && fout)
        *fout = batch.error();
    return ok;
}

// Row 0 of the grid is its heading and is skipped. With 40 lines a page a new page starts at rows
// 39, 78 and so on, so the first page holds 38 pigeons and the next ones 39.
QList<QStringList> atisKoppelprint(const Grid &flexhok, const QString &lidnr, const QString &naam, const QDateTime &nu,
                                   int regelsPerPagina)
{
    // At least 1, because a step of 0 would make the remainder below a division by zero.
    const int stap = std::max(regelsPerPagina - 1, 1);
    QList<QStringList> paginas{koppelprintkop(lidnr, naam, nu)};
    for (int r = 1; r < flexhok.rows(); ++r) {
        if (r % stap == 0)
            paginas << koppelprintkop(lidnr, naam, nu);
        // The pigeon lines stand two line heights apart.
        paginas.last() << QString() << koppelprintregel(flexhok, r);
    }
    // The closing rule goes on the last page only; a grid without pigeons still gives one page
    // with the heading and this rule.
    paginas.last() << QString() << QString(53, QLatin1Char('='));
    return paginas;
}

} // namespace qor::clocks
