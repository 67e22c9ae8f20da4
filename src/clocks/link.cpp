/*
 * Carries the dialogue with a clock over one serial port: opening, sending, reading with time
 * limits, and the messages about what went wrong. The timed reads come down to `leesBinnen`, which
 * sees input, a lost port, an abort and a timeout; the reads of several characters pass a failure
 * up with the text so far. With `eenMelding` on, `storing` holds the causes and `meld` tells them
 * with the first failure, or `opdrachtKlaar` does so at the end. That call also clears the state;
 * without it, failures after the first stay silent.
 */
#include "clocks/link.h"

#include "clocks/primitives.h"

#include <QStringList>

namespace qor::clocks {

Verbinding::Verbinding(Poort &poort, Monoklok &klok) : m_poort(poort), m_klok(klok) {}

bool Verbinding::openen(int nummer, const QString &instelling)
{
    // Closed before the arguments are checked, so a refused number or setting also ends the use of
    // the old port.
    m_poort.close();
    m_verbrokenGemeld = false;
    PoortInstelling p;
    if (nummer < 1 || !PoortInstelling::lees(instelling, &p))
        return false;
    return m_poort.open(poortpad(nummer), p);
}

bool Verbinding::openenOfMelden(int nummer, const QString &instelling)
{
    if (openen(nummer, instelling))
        return true;
    meld(poortNietOpenTekst(nummer), QString(), Melding::Icoon::Kritiek);
    return false;
}

QString poortNietOpenTekst(int nummer)
{
    return QLatin1String(tekst::PoortNietOpen) + QStringLiteral("\r\nComm. poort %1").arg(nummer)
        + (nummer >= 1 ? QStringLiteral(" (") + poortpad(nummer) + QLatin1Char(')') : QString());
}

bool Verbinding::poortvrij(int nummer)
{
    if (nummer < 1)
        return false;
    if (m_poort.isOpen())
        return true;   // in use by this program: there is such a port
    PoortInstelling p;
    if (!m_poort.open(poortpad(nummer), p))
        return false;
    m_poort.close();
    return true;
}

bool Verbinding::zendcom(const QByteArray &tekst)
{
    if (m_poort.schrijf(tekst))
        return true;
    // A write refused on a port that is still there gives false without a message; `zendmetecho`
    // reports it as Verbroken all the same.
    if (m_poort.verbroken())
        meldVerbroken();
    return false;
}

bool Verbinding::zendtekens(const QByteArray &tekst)
{
    for (char c : tekst)
        if (!zendcom(QByteArray(1, c)))
            return false;
    return true;
}

void Verbinding::meldVerbroken()
{
    // Said once for each loss: the dialogue's further reads and sends all
    // end on the same gone port.
    if (m_verbrokenGemeld)
        return;
    m_verbrokenGemeld = true;
    storing(QLatin1String(tekst::Verbroken), QLatin1String(tekst::VerbrokenTitel), Melding::Icoon::Uitroep);
}

void Verbinding::meld(const Melding &m)
{
    if (!eenMelding) {
        if (melder)
            melder(m);
        return;
    }
    // A prompt or a notice (information or exclamation icon) before anything
    // failed goes out as it is; a critical message, one without icon (the
    // Tipes communication message) or any message after a cause was held
    // is the command's failure.
    const bool mislukking = m.icoon == Melding::Icoon::Kritiek || m.icoon == Melding::Icoon::Geen
        || !m_storingen.isEmpty();
    if (!mislukking) {
        if (!m_mislukkingGemeld && melder)
            melder(m);
        return;
    }
    if (m_mislukkingGemeld)
        return;
    m_mislukkingGemeld = true;
    Melding uit = m;
    QStringList oorzaken;
    for (const Melding &s : std::as_const(m_storingen))
        oorzaken << s.tekst;
    if (!m_storingen.isEmpty()) {
        // The message comes first and the held causes follow after a blank line, one per line, in
        // the order they arose.
        uit.tekst += QStringLiteral("\r\n\r\n") + oorzaken.join(QStringLiteral("\r\n"));
        if (uit.titel.isEmpty())
            uit.titel = m_storingen.first().titel;
        if (uit.icoon == Melding::Icoon::Geen || uit.icoon == Melding::Icoon::Informatie)
            uit.icoon = m_storingen.first().icoon;
    }
    m_storingen.clear();
    if (melder)
        melder(uit);
}

void Verbinding::storing(const Melding &m)
{
    if (!eenMelding) {
        if (melder)
            melder(m);
        return;
    }
    if (m_mislukkingGemeld)
        return;
    for (const Melding &s : std::as_const(m_storingen))
        if (s.tekst == m.tekst)
            return;
    m_storingen << m;
}

void Verbinding::timeoutMelden()
{
    storing(QLatin1String(tekst::Timeout), QLatin1String(tekst::TimeoutTitel), Melding::Icoon::Kritiek);
}

// Ends a command and gives whether its failure was reported. After success the causes still held
// are dropped; after a failure that no message told yet, `wat` is sent, or the causes themselves
// when `wat` has no text.
bool Verbinding::opdrachtKlaar(bool gelukt, const Melding &wat)
{
    if (!gelukt && !m_mislukkingGemeld && (!wat.tekst.isEmpty() || !m_storingen.isEmpty())) {
        if (!wat.tekst.isEmpty()) {
            Melding m = wat;
            // With an information or exclamation icon `meld` would treat this as a notice when no
            // cause is held, and the failure would not count as reported.
            if (m.icoon == Melding::Icoon::Informatie || m.icoon == Melding::Icoon::Uitroep)
                m.icoon = Melding::Icoon::Kritiek;
            meld(m);
        } else {
            // No step named the failure: the causes are the message, under
            // the command's title and icon when it has them (the window's
            // title and the critical icon, as every make's other failures).
            Melding m = m_storingen.takeFirst();
            for (const Melding &s : std::as_const(m_storingen))
                m.tekst += QStringLiteral("\r\n") + s.tekst;
            if (!wat.titel.isEmpty())
                m.titel = wat.titel;
            if (wat.icoon != Melding::Icoon::Geen)
                m.icoon = Melding::Icoon::Kritiek;
            m_mislukkingGemeld = true;
            if (melder)
                melder(m);
        }
    }
    const bool gemeld = m_mislukkingGemeld;
    m_storingen.clear();
    m_mislukkingGemeld = false;
    m_verbrokenGemeld = false;
    return gemeld;
}

QByteArray Verbinding::leesbuffer()
{
    QByteArray tekst;
    while (m_poort.wachtend() >= 1)
        tekst += m_poort.lees(0);
    return tekst;
}

Lezing Verbinding::leesBinnen(int ms)
{
    const qint64 start = m_klok.ms();
    for (;;) {
        // Input is looked at first, so characters that arrived before a loss, an abort or the time
        // limit are still handed over.
        if (m_poort.wachtend() >= 1)
            return {Uitkomst::Ok, m_poort.lees(1)};
        if (m_poort.verbroken()) {
            meldVerbroken();
            return {Uitkomst::Verbroken, {}};
        }
        if (afgebroken())
            return {Uitkomst::Afgebroken, {}};
        const qint64 verstreken = m_klok.ms() - start;
        if (verstreken > ms)
            return {Uitkomst::Timeout, {}};
        // The extra millisecond keeps the wait above 0: at 500 of 500 ms the limit is not yet
        // passed, and a wait of 0 would spin.
        m_klok.wachtOpInvoer(m_poort, int(ms - verstreken + 1));
    }
}

Lezing Verbinding::leesteken()
{
    Lezing l = leesBinnen(timeoutsec * 1000);
    // Only with `meldTimeouts` on is a timeout counted and told; the outcome is Timeout either
    // way.
    if (!meldTimeouts)
        return l;
    if (l.uitkomst == Uitkomst::Timeout) {
        ++timeoutteller;
        storing(QLatin1String(tekst::Timeout), QLatin1String(tekst::TimeoutTitel), Melding::Icoon::Kritiek);
    }
    return l;
}

Lezing Verbinding::leestot(int n)
{
    Lezing uit;
    for (;;) {
        const Lezing l = leesteken();
        if (!l.ok())
            return {l.uitkomst, uit.tekst};
        // A zero byte is dropped and does not count towards `n`; ACK or EOT ends the read early
        // and stays in the text.
        if (quint8(l.tekst.at(0)) > 0)
            uit.tekst += l.tekst;
        if (uit.tekst.size() >= n || l.tekst == QByteArray(1, teken::ACK) || l.tekst == QByteArray(1, teken::EOT))
            return uit;
    }
}

Lezing Verbinding::leestoteot(QByteArray begin, int max)
{
    Lezing uit{Uitkomst::Ok, std::move(begin)};
    for (;;) {
        const Lezing l = leesteken();
        if (!l.ok()) {
            uit.uitkomst = l.uitkomst;
            return uit;
        }
        if (quint8(l.tekst.at(0)) > 0)
            uit.tekst += l.tekst;
        toon(int(uit.tekst.size() % 100));
        // Tested before the size, so a text whose EOT is character max + 1 is still accepted.
        if (l.tekst == QByteArray(1, teken::EOT))
            return uit;
        if (uit.tekst.size() > max) {
            uit.uitkomst = Uitkomst::Fout;
            return uit;
        }
    }
}

Lezing Verbinding::zendmetecho(const QByteArray &tekst)
{
    Lezing uit;
    for (char c : tekst) {
        if (!zendcom(QByteArray(1, c)))
            return {Uitkomst::Verbroken, uit.tekst};
        // The next character waits for this one's echo. The echo is not compared here: the caller
        // gets all echoes and must compare them.
        const Lezing l = leesteken();
        if (!l.ok())
            return {l.uitkomst, uit.tekst};
        // BS instead of an echo means the clock's memory is full, so a payload must not hold a BS
        // of its own.
        if (l.tekst == QByteArray(1, teken::BS)) {
            storing(QLatin1String(tekst::GeheugenVol), QLatin1String(tekst::GeheugenVolTitel), Melding::Icoon::Kritiek);
            return {Uitkomst::Vol, uit.tekst};
        }
        uit.tekst += l.tekst;
        toon(int(uit.tekst.size() % 100));
    }
    return uit;
}

Lezing Verbinding::leesTotStilte(int stilteMs, int max)
{
    Lezing uit;
    for (;;) {
        // Silence is the normal end here, so this reads through `leesBinnen`, where a timeout is
        // neither counted nor reported. Nothing received at all also ends this way, with an empty
        // text.
        const Lezing l = leesBinnen(stilteMs);
        if (l.uitkomst == Uitkomst::Timeout)
            return uit;
        if (!l.ok()) {
            uit.uitkomst = l.uitkomst;
            return uit;
        }
        uit.tekst += l.tekst;
        if (uit.tekst.size() > max) {
            uit.uitkomst = Uitkomst::Fout;
            return uit;
        }
    }
}

namespace tipes {
// An unknown command gives no value. Used as a condition, the optional tells that the command is
// known, not that it reads, so take its value for that.
std::optional<bool> isLeescommando(quint8 byte)
{
    switch (byte) {
    case ChipringLezen: case NaamLezen: case AdresLezen: case SerienummerLezen: case UploaddatumLezen:
    case Identificatie: case PoulelijstenLezen: case MasterSlaveLezen: case ChipcodeLezen:
    case WedvluchtdataLezen: case ApparatenLezen: case VersieLezen: case LidnrLezen: case KoppeltabelLezen:
    case HokpositieLezen: case ZetStoptijdenLezen:
        return true;
    case ChipringSchrijven: case NaamZenden: case AdresZenden: case ClubZenden: case LidnrZenden:
    case KoppeltabelZenden: case PincodeZenden: case ProgrammaZenden: case LosplaatsenWissen:
    case HokpositieZenden: case LegendaZenden: case WedvluchtVrijgeven:
        return false;
    default:
        return std::nullopt;
    }
}
} // namespace tipes

namespace {
// Sends the command byte and takes its echo.
Uitkomst tipesEcho(Verbinding &v, quint8 commando, bool eerstLegen)
{
    // A leftover byte from an earlier answer would be taken for the echo.
    if (eerstLegen)
        v.leesbuffer();
    if (!v.zendcom(QByteArray(1, char(commando))))
        return Uitkomst::Verbroken;
    const Lezing echo = v.leesteken();
    if (!echo.ok())
        return echo.uitkomst;
    return echo.tekst == QByteArray(1, char(commando)) ? Uitkomst::Ok : Uitkomst::GeenEcho;
}
} // namespace

// Reads exactly `n` characters unless a read fails, and keeps zero bytes and EOT as data, where
// `leestot` drops the one and stops at the other.
Lezing leestekens(Verbinding &v, int n, int voortgangVan, int modulo)
{
    Lezing uit;
    for (int i = 0; i < n; ++i) {
        const Lezing l = v.leesteken();
        if (!l.ok())
            return {l.uitkomst, uit.tekst};
        uit.tekst += l.tekst;
        // With `voortgangVan` 95 and `modulo` 100 the sixth character shows 101 % 100 = 1; a
        // negative `voortgangVan` shows nothing.
        if (voortgangVan >= 0)
            v.toon(modulo > 0 ? (voortgangVan + i + 1) % modulo : voortgangVan + i + 1);
    }
    return uit;
}

Lezing tipesLezen(Verbinding &v, quint8 commando, bool eerstLegen)
{
    const Uitkomst echo = tipesEcho(v, commando, eerstLegen);
    if (echo != Uitkomst::Ok)
        return {echo, {}};
    return v.leestoteot();
}

Lezing tipesZenden(Verbinding &v, quint8 commando, const QByteArray &payload, bool eerstLegen)
{
    const Uitkomst echo = tipesEcho(v, commando, eerstLegen);
    if (echo != Uitkomst::Ok)
        return {echo, {}};
    return v.zendmetecho(payload + teken::EOT);
}

} // namespace qor::clocks
