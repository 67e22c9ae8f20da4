/*
 * Checks and sends the antenna's settings and runs the card registration, all on a port the caller
 * has opened. The PIN and the race release share one path: a format check, then zendBevestigd,
 * which demands a full echo. Card registration is a separate exchange of single characters with
 * its own messages.
 */
#include "clocks/tipesinstellingen.h"

#include "clocks/primitives.h"

namespace qor::clocks {

// Compares with '0' to '9' directly, so digits of other scripts, which toLatin1 could not carry,
// are refused.
bool tipesPincodeGeldig(const QString &pincode)
{
    if (pincode.size() != 6)
        return false;
    for (QChar c : pincode)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Only printable ASCII passes, which keeps control characters such as EOT out of the payload.
bool tipesWedvluchtnummerGeldig(const QString &nummer)
{
    const QString t = nummer.trimmed();
    if (t.size() != 4)
        return false;
    for (QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

namespace {
// The echo must be the payload plus its EOT: PIN "123456" has to come back as seven bytes.
bool zendBevestigd(Verbinding &v, quint8 commando, const QByteArray &payload)
{
    const Lezing l = tipesZenden(v, commando, payload, true);
    // The caller says what was not done; this is why.
    if (l.uitkomst == Uitkomst::GeenEcho || l.uitkomst == Uitkomst::Timeout)
        v.storing(QLatin1String(tekst::TipesCommunicatie), {}, Melding::Icoon::Geen);
    else if (l.ok() && l.tekst != payload + teken::EOT)
        v.storing(QStringLiteral("De antenne gaf niet alles terug wat er is verzonden."), {}, Melding::Icoon::Geen);
    return l.ok() && l.tekst == payload + teken::EOT;
}
} // namespace

bool tipesPincodeZenden(Verbinding &v, const QString &pincode)
{
    if (!tipesPincodeGeldig(pincode))
        return false;
    return zendBevestigd(v, tipes::PincodeZenden, pincode.toLatin1());
}

bool tipesWedvluchtVrijgeven(Verbinding &v, const QString &nummer)
{
    if (!tipesWedvluchtnummerGeldig(nummer))
        return false;
    return zendBevestigd(v, tipes::WedvluchtVrijgeven, nummer.trimmed().toLatin1());
}

int tipesTransponderRegistreren(Verbinding &v, const std::function<bool(int)> &kaart,
                                const std::function<void(int)> &geregistreerd)
{
    const char ESC = 27;
    v.leesbuffer();
    const QByteArray modus = QByteArray(1, ESC) + QByteArray::fromHex("3AFACFA7");
    if (!v.zendtekens(modus))
        return -1;
    const Lezing ack = v.leesteken();
    if (!ack.ok() || ack.tekst != QByteArray(1, teken::ACK)) {
        v.meld(QLatin1String(tekst::TipesCommunicatie));
        return -1;
    }
    int aantal = 0;
    if (v.zendtekens("@")) {
        // A card that gets no answer is skipped, not asked for again, so the result can be 2 after
        // three cards.
        for (int n = 1; n <= 3; ++n) {
            if (kaart && !kaart(n))
                break;
            // The antenna answers once it has read the card.
            if (!v.leesteken().ok())
                continue;
            ++aantal;
            if (geregistreerd)
                geregistreerd(n);
        }
    }
    (void)v.zendtekens(QByteArray(1, ESC));
    return aantal;
}

} // namespace qor::clocks
