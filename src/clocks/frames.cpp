/*
 * Builds and parses the byte frames of the clock protocols and runs the dialogues that use them
 * over an open connection. leesFrame collects one addressed frame by its count byte and
 * leesAdresframe checks it; zoekklok and leesframes build on that pair. Hello searches go through
 * wachtOpHello, where a time-out also closes the port. The waiting loops measure their time from
 * one starting moment, so stray characters do not renew it.
 */
#include "clocks/frames.h"

#include "clocks/primitives.h"

namespace qor::clocks {

// The count is stored in one byte, so data may hold at most 255 bytes. The check byte is added
// last because it covers everything before it.
QByteArray Adresframe::bytes() const
{
    QByteArray f;
    f += soort;
    f += adres;
    f += char(functie);
    f += char(quint8(data.size()));
    f += data;
    f += checksom8(f);
    return f;
}

// Two data bytes make the frame seven bytes long: four in front, two of data, one check byte.
// wachtOpHello relies on that length.
QByteArray tunnelframe(char soort, char adres, char teken)
{
    return Adresframe{soort, adres, 0x80, QByteArray("\x81", 1) + teken}.bytes();
}

// Bytes after the frame are ignored; lengte tells how many were used. With a count of 2 the frame
// takes 7 bytes: data at 4 and 5, check byte at 6.
std::optional<Frameparse> leesAdresframe(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return std::nullopt;
    // Read as unsigned, since a count above 127 could otherwise turn negative.
    const int n = quint8(bytes.at(3));
    if (bytes.size() < n + 5)
        return std::nullopt;
    Frameparse p;
    p.frame.soort = bytes.at(0);
    p.frame.adres = bytes.at(1);
    p.frame.functie = quint8(bytes.at(2));
    p.frame.data = bytes.mid(4, n);
    p.lengte = n + 5;
    p.checkGoed = checksom8(bytes.left(n + 4)) == bytes.at(n + 4);
    return p;
}

QByteArray unikonAntenneHello()
{
    return tunnelframe('l', '!', teken::ACK);
}

QByteArray benzingAntenneHello()
{
    return tunnelframe('l', 'U', 0x11);
}

QByteArray atisKlokHello(char adres)
{
    return Adresframe{'l', adres, 'D', QByteArray(2, '\0')}.bytes();
}

// The sum is split by way of its four hexadecimal digits. Basis 0x81 with som 0x190 gives 0211:
// hoog 0x02 becomes 0x82 and laag 0x11 becomes 0x91. The raising keeps both bytes clear of control
// characters such as the STX and ETX around the frame.
void checksombytes(int basis, int som, int &laag, int &hoog)
{
    const QString h = hexn(basis + som, 4);
    hoog = h.left(2).toInt(nullptr, 16);
    laag = h.right(2).toInt(nullptr, 16);
    if (laag < 0x20)
        laag += 0x80;
    if (hoog < 0x20)
        hoog += 0x80;
}

QByteArray commando(const QByteArray &payload)
{
    int som = 0;
    for (char c : payload)
        som += quint8(c);
    // At this limit the total with basis 0x81 is 0x8080, which still fits the four digits. Callers
    // have to test for the empty result before sending.
    if (som > 32767)
        return {};
    int laag = 0, hoog = 0;
    checksombytes(0x81, som, laag, hoog);
    QByteArray f;
    f += teken::STX;
    f += char(0x81);
    f += payload;
    f += char(laag);
    f += char(hoog);
    f += teken::ETX;
    return f;
}

QByteArray briconCommando(char letter, const QByteArray &data)
{
    QByteArray c = QByteArray("ADG") + letter;
    // Data passed along with "S" is dropped.
    if (letter == 'S')
        return c;
    c += data;
    c += checksom8(c);
    return c;
}

QByteArray taurisCommando(char commando, std::optional<quint8> argument)
{
    QByteArray c = QByteArray(">") + commando;
    if (argument)
        c += char(*argument);
    return c;
}

Lezing taurisLezen(Verbinding &v, const QByteArray &commando, int max)
{
    if (!v.zendtekens(commando))
        return {Uitkomst::Verbroken, {}};
    const Lezing eerste = v.leesteken();
    if (!eerste.ok())
        return eerste;
    // The ">" is consumed here and is not part of the answer; any other first character is handed
    // back with Fout.
    if (eerste.tekst != ">")
        return {Uitkomst::Fout, eerste.tekst};
    // The clock streams its data and then stops: more than two whole
    // seconds without a character end the answer.
    return v.leesTotStilte(3000, max);
}

namespace {

void frameTimeout(Verbinding &v)
{
    v.timeoutMelden();
    v.sluiten();
}

// Waits for one of the hellos: the last 7 characters received equal it and
// nothing further waits. Returns its index, or the outcome.
struct Hellozoek {
    Uitkomst uitkomst = Uitkomst::Ok;
    int welke = -1;
};
// Each hello has to be seven bytes long, because only the last seven received are compared. A
// match is remembered in welke while further characters are drained, even when these push the
// hello out of laatste; a later hello replaces it.
Hellozoek wachtOpHello(Verbinding &v, const QList<QByteArray> &hellos)
{
    const qint64 start = v.klok().ms();
    QByteArray laatste;
    Hellozoek z;
    for (;;) {
        if (z.welke >= 0 && v.poort().wachtend() == 0)
            return z;
        const qint64 rest = frameTimeoutMs - (v.klok().ms() - start);
        const Lezing l = v.leesBinnen(int(std::max<qint64>(rest, 0)));
        if (!l.ok()) {
            if (l.uitkomst == Uitkomst::Timeout)
                frameTimeout(v);
            return {l.uitkomst, -1};
        }
        laatste = (laatste + l.tekst).right(7);
        for (int i = 0; i < hellos.size(); ++i)
            if (laatste == hellos[i])
                z.welke = i;
    }
}

} // namespace

// Four bytes are needed before the count is known, then the rest is read to the exact total, so
// nothing of a following frame is taken. A failed read drops the bytes collected so far. A wrong
// check byte is reported but leaves the port open.
Framelezing leesFrame(Verbinding &v)
{
    QByteArray f;
    while (f.size() < 4) {
        const Lezing l = v.leesteken();
        if (!l.ok())
            return {l.uitkomst, {}};
        f += l.tekst;
    }
    const int totaal = quint8(f.at(3)) + 5;
    while (f.size() < totaal) {
        const Lezing l = v.leesteken();
        if (!l.ok())
            return {l.uitkomst, {}};
        f += l.tekst;
        v.toon(int(f.size() % 100));
    }
    const auto p = leesAdresframe(f);
    if (!p || !p->checkGoed) {
        v.storing(QLatin1String(tekst::Controlefout), QLatin1String(tekst::TimeoutTitel), Melding::Icoon::Kritiek);
        return {Uitkomst::Fout, {}};
    }
    return {Uitkomst::Ok, p->frame};
}

Apparaatzoek zoekapparaat(Verbinding &v, int nummer, const QString &instelling)
{
    Apparaatzoek z;
    v.sluiten();
    v.wachten(25);
    if (!v.openenOfMelden(nummer, instelling)) {
        z.uitkomst = Uitkomst::Verbroken;
        return z;
    }
    const QByteArray hellos[] = {unikonAntenneHello(), benzingAntenneHello()};
    const Hellozoek h = wachtOpHello(v, {hellos[0], hellos[1]});
    z.uitkomst = h.uitkomst;
    if (h.uitkomst != Uitkomst::Ok)
        return z;
    // The index follows the order of the hellos above: 0 is the Unikon antenna, 1 the Benzing one.
    // Both tunnel frames carry the address found.
    z.adres = h.welke == 0 ? '!' : 'U';
    z.frame1 = tunnelframe('3', z.adres, teken::ACK);
    z.frame2 = tunnelframe('l', z.adres, teken::EOT);
    v.wachten(25);
    return z;
}

// The address stays 0 unless the outcome is Ok. The caller opens the port beforehand.
Klokhello wachtOpAtisKlok(Verbinding &v)
{
    const Hellozoek h = wachtOpHello(v, {atisKlokHello('!'), atisKlokHello('U')});
    return {h.uitkomst, h.uitkomst == Uitkomst::Ok ? (h.welke == 0 ? '!' : 'U') : char(0)};
}

// Goes from opening through hello, request and answer to the acknowledgement; each exit after a
// successful opening closes the port. A parity choice other than 1 is treated as 0.
Klokidentificatie zoekklok(Verbinding &v, int nummer, int pariteit)
{
    Klokidentificatie k;
    const QString instelling = pariteit == 1 ? QLatin1String(instelling::TipesNode) : QLatin1String(instelling::Atis);
    if (!v.openenOfMelden(nummer, instelling)) {
        k.uitkomst = Uitkomst::Verbroken;
        return k;
    }
    const Hellozoek h = wachtOpHello(v, {atisKlokHello('!'), atisKlokHello('U')});
    if (h.uitkomst != Uitkomst::Ok) {
        k.uitkomst = h.uitkomst;
        v.sluiten();
        return k;
    }
    const char adres = h.welke == 0 ? '!' : 'U';
    if (!v.zendtekens(Adresframe{'3', adres, 'D', QByteArray("\0^", 2)}.bytes())) {
        k.uitkomst = Uitkomst::Verbroken;
        v.sluiten();
        return k;
    }
    // A hello the clock sent just before it heard the request is skipped.
    Framelezing antwoord = leesFrame(v);
    // The count keeps a clock that only repeats its hello from holding the loop.
    for (int i = 0; i < 3 && antwoord.uitkomst == Uitkomst::Ok && antwoord.frame.bytes() == atisKlokHello(adres); ++i)
        antwoord = leesFrame(v);
    k.uitkomst = antwoord.uitkomst;
    if (antwoord.uitkomst == Uitkomst::Ok) {
        (void)v.zendtekens(Adresframe{'3', adres, '^', QByteArray(2, '\0')}.bytes());
        k.identificatie = antwoord.frame.data;
        // The same two values choose the form of the reply in antwoordframe.
        k.type = k.identificatie.contains("TOP") ? -99 : 99;
        if (k.identificatie.contains("M1"))
            k.model = QStringLiteral("M1");
        // Tested last, so M3 wins when the identification contains both.
        if (k.identificatie.contains("M3"))
            k.model = QStringLiteral("M3");
    }
    v.sluiten();
    return k;
}

Uitkomst antwoordframe(Verbinding &v, char extra, int modus)
{
    if (modus != 99 && modus != -99)
        return Uitkomst::Ok;
    const int verwacht = modus == 99 ? 5 : 6;
    const qint64 start = v.klok().ms();
    QByteArray ontvangen;
    // Modus 99 needs at least 6 bytes and -99 at least 7, and the line must have nothing more
    // waiting. Cutting back to 8 bytes below still satisfies both, and positions 2 and 5 exist
    // after the loop.
    while (!(ontvangen.size() > verwacht && v.poort().wachtend() == 0)) {
        const qint64 rest = frameTimeoutMs - (v.klok().ms() - start);
        const Lezing l = v.leesBinnen(int(std::max<qint64>(rest, 0)));
        if (!l.ok()) {
            if (l.uitkomst == Uitkomst::Timeout)
                frameTimeout(v);
            return l.uitkomst;
        }
        ontvangen += l.tekst;
        if (ontvangen.size() > 64)
            ontvangen = ontvangen.right(8);   // a chattering line: keep the latest poll
    }
    const char f = ontvangen.at(2);
    QByteArray antwoord;
    antwoord += '3';
    antwoord += 'U';
    antwoord += f;
    // The reply repeats the function byte of the poll. Modus 99 sends a count of 1 and a zero
    // flag; -99 sends a count of 3: the flag, the byte at position 5 of the poll, and extra.
    if (modus == 99) {
        antwoord += char(0x01);
        antwoord += '\0';
    } else {
        antwoord += char(0x03);
        antwoord += '\0';
        antwoord += ontvangen.size() > 5 ? ontvangen.at(5) : '\0';
        antwoord += extra;
    }
    antwoord += checksom8(antwoord);
    v.wachten(20);
    return v.zendtekens(antwoord) ? Uitkomst::Ok : Uitkomst::Verbroken;
}

bool zendbevestiging(Verbinding &v, char adres, int framepauze)
{
    v.wachten(framepauze);
    return v.zendtekens(Adresframe{'3', adres, 'b', QByteArray(1, '\0')}.bytes());
}

// On any outcome but Ok, tekst may still hold the data of earlier frames, so the outcome has to be
// tested first.
Lezing leesframes(Verbinding &v, int framepauze)
{
    constexpr int maxData = 1 << 20;
    Lezing uit;
    for (;;) {
        v.wachten(framepauze);
        const Framelezing f = leesFrame(v);
        if (f.uitkomst != Uitkomst::Ok) {
            uit.uitkomst = f.uitkomst;
            return uit;
        }
        // The data after the flag byte; an EOT in it ends the answer.
        const QByteArray data = f.frame.data.mid(1);
        const qsizetype eot = data.indexOf(teken::EOT);
        // The EOT itself is kept and whatever follows it in the frame is dropped.
        uit.tekst += eot >= 0 ? data.left(eot + 1) : data;
        // Sent before the test for the end, so that the last frame is acknowledged too.
        if (!zendbevestiging(v, f.frame.adres, framepauze)) {
            uit.uitkomst = Uitkomst::Verbroken;
            return uit;
        }
        if (eot >= 0)
            return uit;
        // Ends an answer whose EOT does not come. An answer completed by the current frame has
        // already been returned, even if it is larger.
        if (uit.tekst.size() > maxData) {
            uit.uitkomst = Uitkomst::Fout;
            return uit;
        }
    }
}

// Waits for the unit's call, asks for the connection and confirms its consent. Ok is also returned
// after the message asking the user to connect by hand, so it does not prove that the unit
// consented. A time-out here leaves the port open.
Uitkomst bedienapparaatverbinden(Verbinding &v)
{
    constexpr int roepMs = 45000;
    const qint64 start = v.klok().ms();
    QByteArray ontvangen;
    while (!ontvangen.contains('\x8D')) {
        const qint64 rest = roepMs - (v.klok().ms() - start);
        const Lezing l = v.leesBinnen(int(std::max<qint64>(rest, 0)));
        if (l.uitkomst == Uitkomst::Timeout) {
            v.storing(QLatin1String(tekst::Bedienapparaat), QLatin1String(tekst::BedienapparaatTitel),
                      Melding::Icoon::Kritiek);
            return Uitkomst::Timeout;
        }
        if (!l.ok())
            return l.uitkomst;
        // The cap keeps the buffer small while the call byte is awaited.
        ontvangen = (ontvangen + l.tekst).right(64);
    }
    // The literal is split because a hexadecimal escape would otherwise take in the digits that
    // follow it.
    if (!v.zendcom(QByteArray("\x8D" "1100\x84")))
        return Uitkomst::Verbroken;
    // The unit gives its consent within a moment; up to two seconds are allowed.
    ontvangen.clear();
    const qint64 vraag = v.klok().ms();
    while (!ontvangen.contains('\x8C')) {
        const qint64 rest = 2000 - (v.klok().ms() - vraag);
        const Lezing l = v.leesBinnen(int(std::max<qint64>(rest, 0)));
        // A time-out and a broken connection both lead to the choice by hand.
        if (!l.ok())
            break;
        ontvangen += l.tekst;
    }
    if (ontvangen.contains('\x8C')) {
        if (!v.zendcom(QByteArray("\x8C" "00K\x84")))
            return Uitkomst::Verbroken;
        // What the unit sends in this second is read and discarded, so that it does not precede
        // the next answer.
        v.wachten(1000);
        v.leesbuffer();
        return Uitkomst::Ok;
    }
    // The user chooses the PC connection on the unit by hand.
    v.meld(QLatin1String(tekst::PcVerbinding), {}, Melding::Icoon::Informatie);
    return Uitkomst::Ok;
}

} // namespace qor::clocks
