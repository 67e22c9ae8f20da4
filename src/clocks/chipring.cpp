/*
 * Packs a country and a number into the eight-byte block of a chip ring, unpacks it again, and
 * runs the antenna exchanges that carry it. A write builds the block, sends it as hexadecimal text
 * and then calls the read routine, comparing decoded texts to decide whether it succeeded. A read
 * checks the answer's form first, then emptiness, then the CRC, and decodes only a block that
 * passes. The exchanges share the link's settings: reads mute its time-out messages for their
 * duration, and leeschipring leaves its time-out value behind.
 */
#include "clocks/chipring.h"

#include "clocks/primitives.h"
#include "platform/values.h"

namespace qor::clocks {

// Works on its own copy of the block, which the shifting uses up. After doubling, the register is
// at most 511; once it passes 255, the XOR with 0x1C3 clears bit 8 and brings it back into one
// byte.
quint8 crc8chip(Chipblok blok)
{
    unsigned register_ = 0;
    for (int stap = 0; stap < 64; ++stap) {
        // Shift the block left by one bit; the bit leaving b0 enters the register.
        const unsigned bit = blok[0] >> 7;
        // Each byte takes over the top bit of its right neighbour; b[7] has none and is filled
        // with a zero below.
        for (int i = 0; i < 7; ++i)
            blok[i] = quint8((blok[i] << 1) | (blok[i + 1] >> 7));
        blok[7] = quint8(blok[7] << 1);
        register_ = register_ * 2 + bit;
        if (register_ > 255)
            register_ ^= 0x1C3;
    }
    return quint8(register_);
}

// Lays out 10 bits of country, 34 bits of number, 12 zero bits and the check byte. Country 31 with
// number 12345678 (hexadecimal BC614E) gives 07 C0 0B C6 14 E0 00 and then the check byte: 31 is
// split into 7 for b[0] and 3 for the top two bits of b[1].
std::optional<Chipblok> chipblok(int land, qint64 nummer)
{
    if (land < 0 || land > 1023 || nummer < 0 || nummer >= (qint64(1) << 34))
        return std::nullopt;
    Chipblok b{};
    b[0] = quint8(land >> 2);
    b[1] = quint8(((land & 3) << 6) | (nummer >> 28));
    b[2] = quint8(nummer >> 20);
    b[3] = quint8(nummer >> 12);
    b[4] = quint8(nummer >> 4);
    b[5] = quint8((nummer & 0xF) << 4);
    b[6] = 0;
    b[7] = 0;
    // The CRC has to be taken while b[7] is still zero. Putting that remainder in b[7] would make
    // the whole block divide evenly; it is stored inverted, so a reader must invert it back before
    // checking.
    b[7] = quint8(~crc8chip(b));
    return b;
}

QString chipblokHex(const Chipblok &blok)
{
    QString h;
    for (quint8 b : blok)
        h += hexn(b, 2);
    return h;
}

QString chipblokTekst(const Chipblok &b)
{
    // Reverses the packing of chipblok: bytes 07 and C0 give 7 * 4 + 3 = 31, shown as "031". The
    // low six bits of b[1] belong to the number and are masked out for it.
    const int land = b[0] * 4 + (b[1] >> 6);
    const qint64 nummer = (qint64(b[1] & 0x3F) << 28) + (qint64(b[2]) << 20) + (qint64(b[3]) << 12)
        + (qint64(b[4]) << 4) + (b[5] >> 4);
    return QStringLiteral("%1%2").arg(land, 3, 10, QLatin1Char('0')).arg(nummer, 10, 10, QLatin1Char('0'));
}

namespace {

// Reports time-outs by the routine's own status while it lives.
struct StilleTimeouts {
    // Saves the old setting before switching it off, and the destructor puts it back on every way
    // out of the routine. The link must outlive this object.
    explicit StilleTimeouts(Verbinding &v) : m_v(v), m_oud(v.meldTimeouts) { v.meldTimeouts = false; }
    ~StilleTimeouts() { m_v.meldTimeouts = m_oud; }
    Verbinding &m_v;
    bool m_oud;
};

// An empty text counts as hexadecimal, so callers check the length themselves. The cast is needed
// because isxdigit is undefined for negative char values.
bool isHex(const QByteArray &t)
{
    for (char c : t)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Reads until `verwacht` arrives or `ms` passed; other characters are dropped.
bool wachtOpTeken(Verbinding &v, char verwacht, int ms)
{
    // The time is counted from entry, so characters that are dropped do not extend the wait.
    const qint64 start = v.klok().ms();
    for (;;) {
        const qint64 rest = ms - (v.klok().ms() - start);
        const Lezing l = v.leesBinnen(int(std::max<qint64>(rest, 0)));
        if (!l.ok())
            return false;
        if (l.tekst == QByteArray(1, verwacht))
            return true;
    }
}

// Collects characters until the last one is EOT, or nothing new came for
// more than `ms` milliseconds after the last step.
Lezing totEot(Verbinding &v, int ms)
{
    Lezing uit;
    // Taken once and not renewed per character, so `ms` limits the answer as a whole.
    const qint64 start = v.klok().ms();
    while (!uit.tekst.endsWith(teken::EOT)) {
        const qint64 rest = ms - (v.klok().ms() - start);
        const Lezing l = v.leesBinnen(int(std::max<qint64>(rest, 0)));
        if (!l.ok()) {
            // What arrived before the failure stays in the text, next to the outcome.
            uit.uitkomst = l.uitkomst;
            return uit;
        }
        uit.tekst += l.tekst;
        // Stops a stream that never brings an EOT.
        if (uit.tekst.size() > 256) {
            uit.uitkomst = Uitkomst::Fout;
            return uit;
        }
    }
    return uit;
}

const QString CR = QStringLiteral("\r");

} // namespace

Chipringlezing leeschipring(Verbinding &v)
{
    StilleTimeouts stil(v);
    Chipringlezing r;
    // A failed first attempt just starts the second; the failure status is recorded only on the
    // last one. A protected, empty or correctly decoded ring, a cancel or a failed send ends the
    // loop at once.
    for (int poging = 1; poging <= 2; ++poging) {
        const bool laatste = poging == 2;
        v.timeoutsec = 3;
        r.antwoord.clear();
        r.code.clear();
        v.leesbuffer();
        if (!v.zendcom(QByteArray(1, char(tipes::ChipringLezen)))) {
            r.status = Chipstatus::GeenAntwoord;
            return r;
        }
        v.wachten(150);
        const Lezing echo = v.leesteken();
        if (echo.uitkomst == Uitkomst::Afgebroken) {
            r.status = Chipstatus::Afgebroken;
            return r;
        }
        if (echo.ok() && echo.tekst == QByteArray(1, char(tipes::ChipringLezen))) {
            if (!v.zendtekens(QByteArray("1") + teken::EOT)) {
                r.status = Chipstatus::GeenAntwoord;
                return r;
            }
            r.antwoord = v.leestot(19).tekst;
        }
        // Puts the command byte back in front, which gives fixed positions: 0 the command, 1 and 2
        // the characters tested below, 3 to 18 the sixteen digits, 19 the closing character.
        // Without a proper echo the text is one byte long and the attempt counts as unanswered.
        const QByteArray a = QByteArray(1, char(tipes::ChipringLezen)) + r.antwoord;
        if (a.size() < 4) {
            if (laatste)
                r.status = Chipstatus::GeenAntwoord;
            continue;
        }
        if (a.at(2) == '/') {
            r.status = Chipstatus::Beschermd;
            return r;
        }
        const QByteArray cijfers = a.mid(3, 16);
        if (a.at(1) != '1' || a.at(2) != '1' || a.size() != 20 || !isHex(cijfers)) {
            if (laatste)
                r.status = Chipstatus::Onvolledig;
            continue;
        }
        r.code = QString::fromLatin1(cijfers);
        // Must precede the CRC check, which an erased ring fails: its check byte 00 inverts to FF
        // and the remainder is then 255, not 0.
        if (cijfers == QByteArray(16, '0')) {
            r.status = Chipstatus::Leeg;
            return r;
        }
        std::vector<quint8> bytes(8, 0);
        hex2bytes(r.code, bytes);
        Chipblok b{};
        std::copy(bytes.begin(), bytes.end(), b.begin());
        // Undoes the inversion made by chipblok, so an undamaged block leaves remainder 0.
        b[7] = quint8(~b[7]);
        if (crc8chip(b) != 0) {
            if (laatste)
                r.status = Chipstatus::CrcFout;
            continue;
        }
        r.code = chipblokTekst(b);
        r.status = Chipstatus::Gelezen;
        return r;
    }
    // Reached only when the second attempt failed too, and that attempt has set the status.
    return r;
}

// Sends the data frame with no digits between "1" and EOT. The outcome of both waits is ignored;
// only a failed send ends it early.
void wekantenne(Verbinding &v)
{
    if (!v.zendcom(QByteArray(1, char(tipes::ChipringSchrijven))))
        return;
    wachtOpTeken(v, char(tipes::ChipringSchrijven), 1000);
    if (!v.zendcom(QByteArray("1") + teken::EOT))
        return;
    totEot(v, 5000);
}

bool schrijfchipring(Verbinding &v, int land, qint64 nummer)
{
    const auto blok = chipblok(land, nummer);
    if (!blok)
        return false;
    const QByteArray hex = chipblokHex(*blok).toLatin1();
    // Derived from the block itself, so it has exactly the form leeschipring returns for the same
    // content.
    const QString verwacht = chipblokTekst(*blok);
    for (int poging = 0; poging <= 2; ++poging) {
        const bool laatste = poging == 2;
        if (!v.zendcom(QByteArray(1, char(tipes::ChipringSchrijven))))
            return false;
        v.wachten(150);
        // The result is not looked at: the data goes out after at most 500 ms, echo or not.
        wachtOpTeken(v, char(tipes::ChipringSchrijven), 500);
        if (!v.zendcom(QByteArray("1") + hex + teken::EOT))
            return false;
        const Lezing l = totEot(v, 5000);
        // Silence or a lost link ends the write at once; the other attempts are for answers that
        // came but were not good.
        if (l.uitkomst == Uitkomst::Timeout || l.uitkomst == Uitkomst::Verbroken) {
            v.storing(QStringLiteral("Time-out tijdens het beschrijven van de ring!") + CR
                          + QStringLiteral("Kontroleer de communicatie met de inkorfantenne."),
                      {}, Melding::Icoon::Uitroep);
            return false;
        }
        if (l.uitkomst == Uitkomst::Afgebroken)
            return false;
        QByteArray ontvangen = l.tekst;
        // The wait above may already have consumed the echoed command byte. Restoring it keeps the
        // status at position 2 either way.
        if (!ontvangen.startsWith(char(tipes::ChipringSchrijven)))
            ontvangen.prepend(char(tipes::ChipringSchrijven));
        const char status = ontvangen.size() > 3 ? ontvangen.at(2) : '\0';
        // After a write this character does not yet mean success: the ring is read back, and only
        // the same decoded text counts.
        if (ontvangen.size() > 3 && status == '/') {
            v.wachten(1000);
            const Chipringlezing terug = leeschipring(v);
            if (terug.status == Chipstatus::Gelezen && terug.code == verwacht)
                return true;
            if (!laatste)
                continue;
            // These three mean the ring did answer but holds something else; any other status
            // means the content could not be verified.
            if (terug.status == Chipstatus::Gelezen || terug.status == Chipstatus::CrcFout
                || terug.status == Chipstatus::Leeg) {
                v.meld(QStringLiteral("Controle fout tijdens het schrijven naar de ring!"), {},
                       Melding::Icoon::Kritiek);
                if (terug.status != Chipstatus::Leeg)
                    wekantenne(v);
            } else {
                v.meld(QStringLiteral("De weggeschreven informatie kan door een fout niet worden getest!"), {},
                       Melding::Icoon::Kritiek);
            }
            return false;
        }
        if (ontvangen.size() > 3) {
            if (!laatste)
                continue;
            if (!(status >= '1' && status <= '9'))
                wekantenne(v);
            v.meld(QStringLiteral("Fout tijdens het beschrijven van de chipring!"), {}, Melding::Icoon::Kritiek);
            return false;
        }
        if (!laatste)
            continue;
        v.storing(QStringLiteral("Fout in de communicatie met de inkorfantenne!") + CR
                      + QStringLiteral("Controleer of alles goed is aangesloten."),
                  {}, Melding::Icoon::Uitroep);
        wekantenne(v);
        return false;
    }
    // The third attempt returns on every path, so the loop does not run out.
    return false;
}

Lezing wachtOpChipcode(Verbinding &v)
{
    StilleTimeouts stil(v);
    for (;;) {
        // Tested at the start of each round, because an antenna without a ring would keep the loop
        // going indefinitely.
        if (v.afgebroken())
            return {Uitkomst::Afgebroken, {}};
        if (!v.zendcom(QByteArray(1, char(tipes::ChipcodeLezen))))
            return {Uitkomst::Verbroken, {}};
        v.wachten(150);
        const Lezing echo = v.leesteken();
        if (echo.uitkomst == Uitkomst::Timeout) {
            // The antenna itself does not answer: that is a time-out.
            v.storing(QLatin1String(tekst::Timeout), QLatin1String(tekst::TimeoutTitel), Melding::Icoon::Kritiek);
            return {Uitkomst::Timeout, {}};
        }
        if (!echo.ok())
            return {echo.uitkomst, {}};
        if (echo.tekst != QByteArray(1, char(tipes::ChipcodeLezen)))
            return {Uitkomst::GeenEcho, {}};
        // The antenna echoed: it waits for a ring. Its silence is no time-out.
        const Lezing code = v.leestot(8);
        // A time-out is let through here on purpose: its text is too short for a code, and the
        // next round asks again.
        if (code.uitkomst == Uitkomst::Afgebroken || code.uitkomst == Uitkomst::Verbroken)
            return {code.uitkomst, {}};
        const QByteArray zonderBlanco = QByteArray(code.tekst).replace(' ', "");
        if (zonderBlanco.size() > 7 && isHex(zonderBlanco.left(8)))
            return {Uitkomst::Ok, zonderBlanco.left(8)};
    }
}

// "0499876543210" is cut from its last ten digits into "987/65 43.210"; "0310012345678" becomes
// "12345678" and two blanks. The general form keeps thirteen characters at most, so the sixteen
// zeros of an empty ring show as "000 0000000000".
QString chipcodeopmaak(const QString &code)
{
    if (code.isEmpty())
        return {};
    if (code.startsWith(QLatin1String("049"))) {
        const QString t = code.right(10);
        return t.left(3) + QLatin1Char('/') + t.mid(3, 2) + QLatin1Char(' ') + t.mid(5, 2) + QLatin1Char('.')
            + t.mid(7);
    }
    if (code.startsWith(QLatin1String("031")))
        return values::Format(double(values::ValInt(code.mid(3))), QStringLiteral("00000000")) + QStringLiteral("  ");
    return code.left(3) + QLatin1Char(' ') + code.mid(3, 10);
}

} // namespace qor::clocks
