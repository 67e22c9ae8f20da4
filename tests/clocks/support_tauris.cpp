/*
 * Gathers the bytes sent to the clock until a command is complete, then answers from the public
 * fields. Those answers can be made with the builders below, which pack numbers into raw bytes,
 * high byte first. Uploads are kept under m_mutex, because the device thread adds them while a
 * test reads them.
 */
#include "clocks/support_tauris.h"

#include "clocks/taurisring.h"

namespace clocksim {

QList<QByteArray> TaurisKlok::uploads() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_uploads;
}

void TaurisKlok::ontvang(char c)
{
    if (stil)
        return;
    m_in += c;
    // Bytes outside a command are dropped, so the buffer always begins at a '>'.
    if (!m_in.startsWith('>')) {
        m_in.clear();
        return;
    }
    if (m_in.size() < 2)
        return;
    const char commando = m_in.at(1);
    if (commando == 'V') {
        m_in.clear();
        stuur(">" + systeem);
    } else if (commando == '5') {
        if (m_in.size() < 3)
            return;
        // Without quint8 a race number above 127 could turn negative where char is signed, and the
        // lookup would miss it.
        const int nr = quint8(m_in.at(2));
        m_in.clear();
        const auto it = races.find(nr);
        stuur(">" + (it == races.end() ? QByteArray() : it->second));
    } else if (commando == '3') {
        m_in.clear();
        stuur(">" + koppeltabel);
    } else if (commando == '1') {
        if (m_in.size() < 4)
            return;
        const int lengte = quint8(m_in.at(2)) * 256 + quint8(m_in.at(3));
        // The length does not cover the 9 bytes that follow the data: length bytes 1 and 4 give
        // 260, so the command is complete at 273 bytes. The kept upload includes those 9.
        if (m_in.size() < 4 + lengte + 9)
            return;
        m_uploads << m_in.mid(4);   // the device thread holds m_mutex here
        m_in.clear();
        stuur(">");
    } else {
        m_in.clear();
    }
}

QByteArray taurisSysteem(const QByteArray &serie)
{
    return QByteArray("TAURIS CLOCK V2.1   ").leftJustified(20, ' ') + serie.leftJustified(6, ' ') + "XYZ";
}

QByteArray taurisTijd(int dag, int maand, int uur, int minuut, int seconde, bool geconstateerd)
{
    // The month is split over the top bits of the last two bytes. A clocked 18 May 20:30:05 gives
    // 32 14 5E 45 in hex, where month 5 adds 40 to both.
    QByteArray w(4, '\0');
    w[0] = char((geconstateerd ? 0x20 : 0) | (dag & 0x1F));
    w[1] = char(uur & 0x1F);
    w[2] = char(((maand >> 2) << 6) | (minuut & 0x3F));
    w[3] = char(((maand & 3) << 6) | (seconde & 0x3F));
    return w;
}

namespace {
QByteArray twee(int w)
{
    // Starting from a QByteArray makes + append a byte; two chars would be added up as integers.
    return QByteArray(1, char((w >> 8) & 0xFF)) + char(w & 0xFF);
}
QByteArray moment(const QDateTime &m)
{
    QByteArray b;
    for (int v : {m.date().day(), m.date().month(), m.time().hour(), m.time().minute(), m.time().second()})
        b += char(v);
    return b;
}
} // namespace

QByteArray taurisRace(int club, int lid, const QByteArray &naam, int vluchtnr, const QDateTime &zet,
                      const QDateTime &lklok, const QDateTime &mklok, const QList<TaurisTestduif> &duiven,
                      const QList<TaurisTestpoule> &poules, int geconstateerd)
{
    QByteArray d = twee(club) + twee(lid) + naam.leftJustified(20, ' ', true);
    d += QByteArray("\x34\x05\x0c\x22", 4);   // north 520512.34: 52, 05, 12, 34
    // The explicit length keeps the zero bytes, which would otherwise end the string.
    d += QByteArray("\x06\x00\x00\x00", 4);   // east 060000.00
    d += char(0);
    d += moment(zet) + moment(lklok) + moment(mklok);
    d += twee(int(duiven.size())) + twee(geconstateerd) + twee(vluchtnr);
    d += QByteArray(16, '\0');
    for (const TaurisTestduif &t : duiven)
        d += t.ring + t.chip + t.inkorf + t.aankomst + twee(t.volgnummer) + twee(t.vak);
    d += char(0);
    for (const TaurisTestpoule &p : poules) {
        // Race number, stake count, result mark and level share 24 bits: 3, 10, 1 and 2 give 06 0A
        // 22 in hex. Nothing is masked, so stakes above 511 spill into the race number.
        const quint32 w = (quint32(p.vluchtnr) << 17) | (quint32(p.ingezet) << 8) | (quint32(p.uitslag) << 5)
            | quint32(p.niveau);
        d += char(w >> 16);
        d += char(w >> 8);
        d += char(w);
        for (int k = 0; k < 25; ++k)
            d += char(k < p.aantallen.size() ? p.aantallen.at(k) : 0);
    }
    d += QByteArray::fromHex("2A00");   // check byte (42) and the closing byte
    return d;
}

} // namespace clocksim
