/*
 * Reads a pigeon clock over a serial connection and turns its frames into pigeons, system data,
 * pool lists and a list of races. atisUitlezen identifies the clock, waits for its hello, fetches
 * the pigeons one by one and then the system data; atisPoulelijsten fetches the pool lists in a
 * session of its own, and atisVluchten works on pigeons already read. The helpers in the inner
 * namespace build requests, check the form of answers and take fields out by character position,
 * counted from 1. A failed exchange closes the port and returns its outcome.
 */
#include "clocks/atis.h"

#include "clocks/primitives.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <algorithm>

namespace qor::clocks {

namespace atis {

namespace {
// A clock holds a few thousand pigeons at most; a list that runs on past
// this is no list.
constexpr int MaxDuiven = 5000;
// Hellos passed over while an answer is awaited: a clock that keeps calling
// did not take the request.
constexpr int MaxHellos = 20;

// Pads to four digits but never cuts: 7 becomes "0007" and 12345 stays "12345".
QString nul4(qint64 n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}
} // namespace

// Both ends are included and positions count from 1, so 5 to 10 gives six characters. Positions
// outside the frame become spaces, which keeps the length fixed and lets short frames be read
// without a bounds check.
QString deel(const QByteArray &frame, int van, int tot)
{
    QString uit;
    for (int p = van; p <= tot; ++p)
        uit += p >= 1 && p <= frame.size() ? QChar(quint8(frame.at(p - 1))) : QLatin1Char(' ');
    return uit;
}

// Reads one byte as two decimal digits, the high four bits as tens: 0x25 gives 10 * 2 + 5 = 25. A
// half above 9 is not refused, so 0x1A gives 20; duifframe checks for that separately.
int binair(int byte)
{
    int hoog = 0, laag = 0;
    for (int bit = 7; bit >= 0; --bit) {
        if (!bittest(qint16(byte), bit))
            continue;
        if (bit >= 4)
            hoog += 1 << (bit - 4);
        else
            laag += 1 << bit;
    }
    return 10 * hoog + laag;
}

// The wanted function travels in the data, behind the first byte, while the function of the frame
// itself is always 'D'. A confirmation does it the other way: there the function is the frame's
// own.
QByteArray verzoek(char adres, char functie, quint8 eerste)
{
    QByteArray data;
    data += char(eerste);
    data += functie;
    return Adresframe{'3', adres, 'D', data}.bytes();
}

QByteArray bevestiging(char adres, char functie, quint8 status)
{
    QByteArray data;
    data += char(status);
    // The zero is a real second data byte; appending it as a char makes it count in the length.
    data += '\0';
    return Adresframe{'3', adres, quint8(functie), data}.bytes();
}

// Returns the first frame that is not this clock's own hello, or the first failed read. The loop
// allows MaxHellos hellos to pass and gives up at the next one, the 21st.
Framelezing leesKlokframe(Verbinding &v, char adres)
{
    const QByteArray hallo = atisKlokHello(adres);
    for (int i = 0; i <= MaxHellos; ++i) {
        Framelezing f = leesFrame(v);
        if (f.uitkomst != Uitkomst::Ok || f.frame.bytes() != hallo)
            return f;
    }
    // No read failed on this path, so the time-out has to be reported here.
    v.timeoutMelden();
    return {Uitkomst::Timeout, {}};
}

QDateTime inkorftijd(const QByteArray &duif)
{
    // The six bytes at characters 99 to 104 are year, month, day, hour, minute and second. A
    // shorter frame or an impossible date gives a null QDateTime.
    if (duif.size() < 104)
        return {};
    int d[6];
    for (int i = 0; i < 6; ++i)
        d[i] = binair(quint8(duif.at(98 + i)));
    // Two-digit years below 30 fall in this century: 29 becomes 2029, 30 becomes 1930.
    const int jaar = d[0] < 30 ? 2000 + d[0] : 1900 + d[0];
    const QDateTime t(QDate(jaar, d[1], d[2]), QTime(d[3], d[4], d[5]));
    return t.isValid() ? t : QDateTime();
}

QDateTime systeemtijd(const QByteArray &basisdata, int van, int jaar)
{
    // Reads the two digits at offset p from `van`. With `van` 10 the month is at 12-13 and the
    // seconds at 20-21; the pair at offset 0 is not used, as the caller supplies the year.
    auto getal = [&](int p) { return int(values::ValInt(deel(basisdata, van + p, van + p + 1))); };
    const QDateTime t(QDate(jaar, getal(2), getal(4)), QTime(getal(6), getal(8), getal(10)));
    return t.isValid() ? t : QDateTime();
}

QString lidnummer(const QByteArray &basisdata)
{
    // Joins two numbers of at least four digits: "00123" and "000045" give "01230045". The second
    // field runs to character 88, the minimum length atisUitlezen demands of the system data.
    return nul4(values::ValInt(deel(basisdata, 36, 40))) + nul4(values::ValInt(deel(basisdata, 83, 88)));
}

QString serienummer(const QByteArray &basisdata)
{
    return deel(basisdata, 5, 10);
}

int vluchtnummer(const QByteArray &duif)
{
    return int(values::ValInt(deel(duif, 20, 21)));
}

int volgnummer(const QByteArray &duif)
{
    return int(values::ValInt(deel(duif, 35, 37)));
}

// Returns the frame unchanged when its fields are in form, otherwise a refusal with the reason.
// Checks go on after a wrong length, so the code here must cope with short frames.
Gecontroleerd<QByteArray> duifframe(const QByteArray &f)
{
    Vormcontrole v(f);
    v.lengte(FrameLengte)
        .cijfers(6, 7, "het ringjaar")
        .cijfers(12, 18, "het ringnummer")
        .cijfers(20, 21, "de wedvlucht")
        .cijfersOfLeeg(24, 33, "de aankomst")
        .cijfers(35, 37, "het volgnummer")
        .cijfers(83, 86, "het vak");
    // Month, day, hour, minute, second; a year with 29 February.
    const QByteArray aankomst = v.deel(24, 33);
    // A blank or all-zero arrival counts as not given, which the last argument passes on.
    v.moment(klokmoment(aankomst, 2000, "Mdhms"), "de aankomst", aankomst.trimmed().toLongLong() != 0);
    // Tests both halves of each byte for a decimal digit and notes whether any byte is nonzero, so
    // that six zero bytes count as no basketing time. The size test in the loop is for frames that
    // already failed on length.
    bool bcd = true, gegeven = false;
    for (int i = 98; i < 104 && i < f.size(); ++i) {
        const quint8 b = quint8(f.at(i));
        bcd = bcd && (b >> 4) <= 9 && (b & 0x0F) <= 9;
        gegeven = gegeven || b != 0;
    }
    v.eis(bcd, QStringLiteral("de inkorftijd (tekens 99-104) is geen getal"))
        .moment(inkorftijd(f), "de inkorftijd", gegeven);
    if (!v.ok())
        return Gecontroleerd<QByteArray>::geweigerd(v.reden());
    return f;
}

Gecontroleerd<QByteArray> poulelijst(const QByteArray &r)
{
    Vormcontrole v(r);
    // The list must have exactly the set length and hold digits at characters 1 to 100.
    v.lengte(PoulelijstLengte).cijfers(1, 100, "de tellingen");
    if (!v.ok())
        return Gecontroleerd<QByteArray>::geweigerd(v.reden());
    return r;
}

} // namespace atis

namespace {

QString instellingVoor(bool tipesNode)
{
    return QLatin1String(tipesNode ? instelling::TipesNode : instelling::Atis);
}

// Opens the port and waits for the clock's hello; the address, or 0 when
// it did not call (the message was given, the port is closed).
Klokhello openenEnWachten(Verbinding &v, int nummer, bool tipesNode)
{
    if (!v.openenOfMelden(nummer, instellingVoor(tipesNode)))
        return {};
    return wachtOpAtisKlok(v);
}

// Accepts the hello of either address, whereas leesKlokframe passes over only that of the clock it
// is talking to.
bool isHello(const QByteArray &frame)
{
    return frame == atisKlokHello('!') || frame == atisKlokHello('U');
}

} // namespace

AtisUitlezing atisUitlezen(Verbinding &v, int nummer, bool tipesNode)
{
    AtisUitlezing u;
    // The common exit for failures: it closes the port, clears the progress and sets the outcome.
    // The pigeons and system data are stored in the result only at the very end, so a failed read
    // hands over no partial list.
    auto mislukt = [&](Uitkomst uitkomst) {
        v.sluiten();
        v.toon(0);
        u.uitkomst = uitkomst;
        return u;
    };
    const Klokidentificatie id = zoekklok(v, nummer, tipesNode ? 1 : 0);
    // A clock that did not answer (its time-out has been reported), a port
    // that would not open or the user's Cancel end the read here: waiting
    // for the same silent clock again only repeats the message. A garbled
    // identification leaves the clock kind unknown and the read goes on.
    if (id.uitkomst != Uitkomst::Ok && id.uitkomst != Uitkomst::Fout)
        return mislukt(id.uitkomst);
    if (id.uitkomst == Uitkomst::Ok) {
        u.atistype = id.type;
        u.model = id.model;
    }
    v.toon(0);
    const Klokhello h = openenEnWachten(v, nummer, tipesNode);
    if (h.uitkomst != Uitkomst::Ok)
        return mislukt(h.uitkomst);
    const char a = h.adres;
    if (!v.zendtekens(atis::verzoek(a, 'L')))
        return mislukt(Uitkomst::Verbroken);
    v.wachten(100);

    // The list ends with the clock's end frame, with a frame marked "?"
    // (no pigeons), or when the clock calls again after the last pigeon.
    QList<QByteArray> duiven;
    qint64 gelezen = 0;
    for (;;) {
        const Framelezing f = leesFrame(v);
        if (f.uitkomst != Uitkomst::Ok)
            return mislukt(f.uitkomst);
        const QByteArray b = f.frame.bytes();
        gelezen += b.size();
        // The length of the list is not known beforehand, so the progress wraps round: 760 bytes
        // show as 10.
        v.toon(int(gelezen % 750));
        if (isHello(b)) {
            if (duiven.isEmpty())
                continue;   // called before it heard the request
            break;
        }
        if (f.frame.functie == 'E' && !f.frame.data.isEmpty() && quint8(f.frame.data.at(0)) == 0x63)
            break;
        if (!f.frame.data.isEmpty() && f.frame.data.at(0) == '?')
            break;
        // The end signs have been handled above, so what arrives here must be a pigeon of the
        // exact frame length. A 5001st pigeon is refused as a damaged list.
        if (b.size() != atis::FrameLengte || duiven.size() >= atis::MaxDuiven) {
            v.meld(QLatin1String(tekst::AtisLijstBeschadigd), QLatin1String(tekst::AtisInlezenTitel),
                   Melding::Icoon::Kritiek);
            return mislukt(Uitkomst::Fout);
        }
        // The frame's check byte was right; its fields must be in form too.
        if (const auto duif = atis::duifframe(b); !duif) {
            v.meld(antwoordGeweigerd(QStringLiteral("L (de duivenlijst)"),
                                     QStringLiteral("duif %1: %2").arg(duiven.size() + 1).arg(duif.reden())),
                   QLatin1String(tekst::AtisInlezenTitel), Melding::Icoon::Kritiek);
            return mislukt(Uitkomst::Fout);
        }
        // The pigeon is kept and confirmed only after its check; a refused one ends the read
        // unconfirmed.
        duiven << b;
        if (!v.zendtekens(atis::bevestiging(a, 'L')))
            return mislukt(Uitkomst::Verbroken);
    }
    // Sent after each way the list can end: the end frame, the "?" frame or a renewed hello.
    if (!v.zendtekens(atis::bevestiging(a, 'E')))
        return mislukt(Uitkomst::Verbroken);
    // An empty clock is a result and not a failure: the outcome keeps its initial value and
    // geenDuiven tells the caller.
    if (duiven.isEmpty()) {
        v.meld(QLatin1String(tekst::AtisGeenDuiven), QLatin1String(tekst::AtisInlezenTitel), Melding::Icoon::Kritiek);
        v.sluiten();
        v.toon(0);
        u.geenDuiven = true;
        return u;
    }

    // The system data: the member, the serial and the clock's times.
    const Klokhello h2 = wachtOpAtisKlok(v);
    if (h2.uitkomst != Uitkomst::Ok)
        return mislukt(h2.uitkomst);
    if (!v.zendtekens(atis::verzoek(h2.adres, 'G')))
        return mislukt(Uitkomst::Verbroken);
    const Framelezing g = atis::leesKlokframe(v, h2.adres);
    if (g.uitkomst != Uitkomst::Ok)
        return mislukt(g.uitkomst);
    const QByteArray basis = g.frame.bytes();
    // lidnummer reads up to character 88; in a shorter frame those places would silently turn into
    // spaces.
    if (basis.size() < 88) {
        v.storing(QLatin1String(tekst::Controlefout), QLatin1String(tekst::AtisInlezenTitel), Melding::Icoon::Kritiek);
        return mislukt(Uitkomst::Fout);
    }
    if (!v.zendtekens(atis::bevestiging(h2.adres, 'G')))
        return mislukt(Uitkomst::Verbroken);
    v.sluiten();
    u.duiven = duiven;
    u.basisdata = basis;
    return u;
}

AtisPoulelijsten atisPoulelijsten(Verbinding &v, int nummer, bool tipesNode, int atistype, int atisnr)
{
    AtisPoulelijsten p;
    const bool top = atistype == atis::TopType;
    // Returns before the port is opened, with an empty list and the outcome untouched.
    if (top && (atisnr < 1 || atisnr > 5))
        return p;   // the Top clock names only races 1 to 5
    // Lists received before the failure are dropped, so a failed result never holds part of the
    // levels.
    auto mislukt = [&](Uitkomst uitkomst) {
        v.sluiten();
        p.uitkomst = uitkomst;
        p.lijsten.clear();
        return p;
    };
    const Klokhello h = openenEnWachten(v, nummer, tipesNode);
    if (h.uitkomst != Uitkomst::Ok)
        return mislukt(h.uitkomst);
    const char a = h.adres;
    // The Top clock has a letter per race, from 'Q' for race 1 to 'U' for race 5. Other clocks get
    // the race number as the first data byte, limited to what a byte can hold: 300 is sent as 255.
    const QByteArray vraag = top ? atis::verzoek(a, char('Q' + atisnr - 1))
                                 : atis::verzoek(a, char(0x60), quint8(std::clamp(atisnr, 0, 255)));
    if (!v.zendtekens(vraag))
        return mislukt(Uitkomst::Verbroken);
    v.wachten(10);
    for (int niveau = 1; niveau <= atis::Niveaus; ++niveau) {
        const Framelezing f = atis::leesKlokframe(v, a);
        if (f.uitkomst != Uitkomst::Ok)
            return mislukt(f.uitkomst);
        // Outside the Top clock the data has one extra byte in front, which must go before the
        // length and digit check.
        const auto r = atis::poulelijst(top ? f.frame.data : f.frame.data.mid(1));
        if (!r) {
            v.meld(antwoordGeweigerd(QStringLiteral("de vraag om de poulelijsten van wedvlucht %1").arg(atisnr),
                                     QStringLiteral("poulelijst %1: %2").arg(niveau).arg(r.reden())),
                   QLatin1String(tekst::AtisInlezenTitel), Melding::Icoon::Kritiek);
            return mislukt(Uitkomst::Fout);
        }
        p.lijsten << *r;
        v.wachten(25);
        if (!v.zendtekens(atis::bevestiging(a, top ? 'F' : char(0x60))))
            return mislukt(Uitkomst::Verbroken);
        v.toon(niveau);
    }
    v.sluiten();
    return p;
}

QList<AtisVlucht> atisVluchten(const QList<QByteArray> &duiven, int atistype, const Grid &flexprog)
{
    const bool top = atistype == atis::TopType;
    QList<AtisVlucht> lijst;
    for (const QByteArray &d : duiven) {
        AtisVlucht v;
        v.nummer = atis::nul4(atis::vluchtnummer(d));
        if (top) {
            v.tekst = QStringLiteral("Atis Top klok");
        } else {
            // Row 0 is not accepted as a match. A race that is not found, or has a code shorter
            // than three characters, gets the text that it is not in the programme.
            const int rij = flexprog.findRow(v.nummer, 0);
            const QString code = rij >= 1 ? flexprog.textMatrix(rij, 2).trimmed() : QString();
            const QString naam = code.size() >= 3 ? flexprog.textMatrix(rij, 3) : QStringLiteral("Niet in wedvluchtenprogramma");
            v.tekst = (code + QLatin1Char(' ') + naam).trimmed();
            // The Top branch sets no date, so its races differ by number only.
            v.datum = atis::inkorftijd(d).date();
        }
        if (!lijst.contains(v))
            lijst << v;
    }
    // The numbers are compared as text, which gives numeric order because they are padded: "0002"
    // comes before "0010".
    std::sort(lijst.begin(), lijst.end(), [](const AtisVlucht &x, const AtisVlucht &y) {
        return std::tie(x.nummer, x.datum) < std::tie(y.nummer, y.datum);
    });
    return lijst;
}

} // namespace qor::clocks
