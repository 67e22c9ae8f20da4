/*
 * Builds fixed-layout test records and plays the clock side of a frame dialogue. Bytes from the
 * program gather in `ontvang` until a frame is complete; `verwerk` then either opens a dialogue
 * from idle (`Modus::Rust`) or continues the running one, and `volgende` sends the next item of a
 * list. The mode decides which frames count, so a request is only taken while idle. Tests fill and
 * read the held data through locking accessors, while the device thread already holds `m_mutex`
 * when it calls `ontvang` and `tik`. Nothing reached from those two may lock it again, because a
 * `std::mutex` is not recursive.
 */
#include "clocks/support_atis.h"

#include "clocks/frames.h"

namespace qortest::atis {

using qor::clocks::Adresframe;

namespace {

// Overwrites as many bytes as `tekst` has, so the record keeps its length as long as the text fits
// before the end. Position 12 with 7 digits fills indices 7 to 13.
void zet(QByteArray &data, int positie, const QByteArray &tekst)
{
    // Frame position p (1-based, header included) is data index p - 5.
    data.replace(positie - 5, tekst.size(), tekst);
}

// Pads with zeros on the left, and cuts a number that is too long after its leading digits: width
// 3 turns 7 into "007" and 1234 into "123".
QByteArray cijfers(qint64 n, int breedte)
{
    return QByteArray::number(n).rightJustified(breedte, '0', true);
}

// Packs two decimal digits into one byte, tens in the high nibble: 59 becomes 0x59. It holds for 0
// to 99 only.
char bcd(int n)
{
    return char(((n / 10) << 4) | (n % 10));
}

} // namespace

QByteArray duif(int jaar, int ring, bool pop, int vlucht, const QString &aankomst, int volgnr, const QString &chip,
                const QDateTime &inkorf, int vak)
{
    // The fill of '0' characters doubles as the "not clocked" arrival: with an empty `aankomst`
    // positions 24 to 33 stay zeros.
    QByteArray d(106, '0');
    zet(d, 5, " ");
    zet(d, 6, cijfers(jaar, 2));
    zet(d, 12, cijfers(ring, 7));
    zet(d, 19, pop ? "0" : "1");
    zet(d, 20, cijfers(vlucht, 2));
    if (!aankomst.isEmpty())
        zet(d, 24, aankomst.toLatin1());
    zet(d, 35, cijfers(volgnr, 3));
    zet(d, 75, "ESA12345");
    zet(d, 83, cijfers(vak, 4));
    zet(d, 87, chip.toLatin1().leftJustified(8, ' ', true));
    QByteArray moment;
    const QDate dag = inkorf.date();
    const QTime tijd = inkorf.time();
    // Six BCD bytes, not text, fill positions 99 to 104. The year goes in modulo 100, as one byte
    // holds two digits: 2024 gives 0x24.
    for (int n : {dag.year() % 100, dag.month(), dag.day(), tijd.hour(), tijd.minute(), tijd.second()})
        moment += bcd(n);
    zet(d, 99, moment);
    zet(d, 105, "AB");
    zet(d, 107, QByteArray(1, char(0x2C)));
    return d;
}

QByteArray systeem(const QString &serie, const QString &naam, int club, int lid, const QString &zet_,
                   const QString &eigen, const QString &stop)
{
    // Spaces fill whatever is not set. The three times go in unpadded at 47, 59 and 71, so each
    // must have exactly 12 characters to fill its field.
    QByteArray d(102, ' ');
    zet(d, 5, serie.toLatin1().leftJustified(6, ' ', true));
    zet(d, 11, naam.toLatin1().leftJustified(25, ' ', true));
    zet(d, 36, cijfers(club, 5));
    zet(d, 47, zet_.toLatin1());
    zet(d, 59, eigen.toLatin1());
    zet(d, 71, stop.toLatin1());
    zet(d, 83, cijfers(lid, 6));
    return d;
}

QByteArray poulelijst(const QList<int> &tellingen, int uitslag, int aantal)
{
    QByteArray r;
    for (int m = 0; m < 32; ++m)
        r += cijfers(m < tellingen.size() ? tellingen[m] : 0, 3);
    r += cijfers(uitslag, 1);
    r += cijfers(aantal, 3);
    return r + ' ';   // 101 characters
}

// Fields are appended, not placed, so `club` must have 4 characters for the rest to land right:
// ring at index 7, sex at 14, chip at 82. `verwerk` relies on these offsets when it removes a ring
// or names one.
QByteArray koppelrecord(char land, int jaar, const QString &club, int ring, char sexe, const QString &chip)
{
    QByteArray r(1, land);
    r += cijfers(jaar, 2);
    r += club.toLatin1().left(4);
    r += cijfers(ring, 7);
    r += sexe;
    r += QByteArray(67, '0');
    r += chip.toLatin1().leftJustified(8, '0', true);
    r += "::::";
    r += QByteArray(10, '0');
    r += char(0xEE);
    r += '\0';
    return r;
}

AtisKlok::AtisKlok(char adres, bool top) : m_adres(adres), m_top(top)
{
    // Comes last because the new thread calls the overrides of this class and uses its members at
    // once.
    start();
}

AtisKlok::~AtisKlok()
{
    // The thread must be joined before the members it works on are destroyed; the base destructor
    // would be too late for that.
    stop();
}

void AtisKlok::setDuiven(const QList<QByteArray> &data)
{
    std::lock_guard lock(m_mutex);
    m_duiven = data;
}

void AtisKlok::setSysteem(const QByteArray &data)
{
    std::lock_guard lock(m_mutex);
    m_systeem = data;
}

void AtisKlok::setPoulelijsten(const QList<QByteArray> &lijsten)
{
    std::lock_guard lock(m_mutex);
    m_poulen = lijsten;
}

void AtisKlok::setKoppeltabel(const QList<QByteArray> &records)
{
    std::lock_guard lock(m_mutex);
    m_tabel = records;
}

void AtisKlok::setPositie(const QByteArray &data)
{
    std::lock_guard lock(m_mutex);
    m_positie = data;
}

void AtisKlok::setKoppeling(quint8 status, const QString &chip, const QByteArray &genoemd)
{
    std::lock_guard lock(m_mutex);
    m_koppelstatus = status;
    m_koppelchip = chip;
    m_genoemd = genoemd;
}

// An entry here takes precedence over the status from `setKoppeling`, even when it is 0: such a
// ring is coupled while others are refused.
void AtisKlok::weiger(const QString &ring, quint8 status)
{
    std::lock_guard lock(m_mutex);
    m_weiger[ring] = status;
}

void AtisKlok::weigerRace(int race, quint8 status)
{
    std::lock_guard lock(m_mutex);
    m_weigerRace[race] = status;
}

QMap<int, QByteArray> AtisKlok::races() const
{
    std::lock_guard lock(m_mutex);
    return m_races;
}

QList<QByteArray> AtisKlok::koppeltabel() const
{
    std::lock_guard lock(m_mutex);
    return m_tabel;
}

QByteArray AtisKlok::naw() const
{
    std::lock_guard lock(m_mutex);
    return m_naw;
}

QByteArray AtisKlok::positie() const
{
    std::lock_guard lock(m_mutex);
    return m_positieOntvangen;
}

QByteArray AtisKlok::verzoeken() const
{
    std::lock_guard lock(m_mutex);
    return m_verzoeken;
}

QByteArray AtisKlok::poulvraag() const
{
    std::lock_guard lock(m_mutex);
    return m_poulvraag;
}

// Counted frames go through `stuur`, where a fault set with `setFout` can hit them; the others go
// out unchanged and do not move the answer count.
void AtisKlok::frame(char functie, const QByteArray &data, bool telt)
{
    const QByteArray f = Adresframe{'l', m_adres, quint8(functie), data}.bytes();
    if (telt)
        stuur(f);
    else
        stuurRuw(f);
}

void AtisKlok::tik()
{
    // While idle the clock calls the PC, as long as the line is being read.
    if (m_modus == Modus::Rust && ++m_tikken % 4 == 0 && ongelezenBijProgramma() < 32)
        stuurRuw(qor::clocks::atisKlokHello(m_adres));
}

// A frame is four header bytes, the data and one check byte, with the data length at index 3: 3
// data bytes make 8 in all. As bytes come in singly, the buffer holds exactly one frame when it is
// cleared.
void AtisKlok::ontvang(char c)
{
    m_in += c;
    if (m_in.size() < 4 || m_in.size() < quint8(m_in.at(3)) + 5)
        return;
    const int n = quint8(m_in.at(3));
    const char functie = m_in.at(2);
    const QByteArray data = m_in.mid(4, n);
    m_in.clear();
    verwerk(functie, data);
}

// `m_index` is the item sent last, so it moves on first. Past the end of the pigeons or the table
// an 'E' frame goes out, and the mode stays until the PC sends its own 'E'.
void AtisKlok::volgende()
{
    ++m_index;
    switch (m_modus) {
    case Modus::Duiven:
        if (m_index < m_duiven.size())
            frame('L', m_duiven[m_index]);
        else
            frame('E', QByteArray("\x63\x00", 2));
        break;
    case Modus::Tabel:
        if (m_index < m_tabel.size())
            frame('M', m_tabel[m_index]);
        else
            frame('E', QByteArray("\x63\x00", 2));
        break;
    case Modus::Poulen:
        // Indices 0 to 17 are sent, with zero lists where the test gave fewer. The acknowledgement
        // of the eighteenth ends the dialogue without an end frame.
        if (m_index >= 18) {
            m_modus = Modus::Rust;
            return;
        }
        {
            const QByteArray r = m_index < m_poulen.size() ? m_poulen[m_index] : poulelijst({}, 0, 0);
            if (m_benzingPoulen)
                frame(char(0x60), m_poulvraag.left(1) + r);
            else
                frame('F', r);
        }
        break;
    default:
        break;
    }
}

void AtisKlok::verwerk(char functie, const QByteArray &data)
{
    const QByteArray nulnul("\x00\x00", 2);
    if (functie == 'D' && data.size() >= 2 && m_modus == Modus::Rust) {
        const char f = data.at(1);
        // Recorded before the function is looked up, so requests that get no answer show up in
        // `verzoeken` too.
        m_verzoeken += f;
        m_index = 0;
        switch (f) {
        case '^':
            frame('^', m_top ? "ATIS TOP M1" : "BENZING M3");
            return;
        case 'L':
            m_modus = Modus::Duiven;
            // Without pigeons a "?" record goes out first; the PC's 'L' then makes `volgende` send
            // the end frame.
            if (m_duiven.isEmpty()) {
                frame('L', QByteArray("?\x00", 2));
                m_index = 0;
            } else {
                frame('L', m_duiven[0]);
            }
            return;
        case 'G':
            m_modus = Modus::Systeem;
            frame('G', m_systeem);
            return;
        case 'M':
            m_modus = Modus::Tabel;
            if (m_tabel.isEmpty())
                frame('E', QByteArray("\x63\x00", 2));
            else
                frame('M', m_tabel[0]);
            return;
        case 'j':
            m_modus = Modus::Positie;
            frame('j', m_positie);
            return;
        // These functions only open a transfer here. The PC's data follows in a frame of its own,
        // which must carry the same function to be handled.
        case 'I': case 'O': case 'P': case 'N': case 'H': case 'k': case 'i':
            m_modus = Modus::Data;
            m_dataFunctie = f;
            frame(f, nulnul);
            return;
        default:
            break;
        }
        if (f == char(0x60) || (f >= 'Q' && f <= 'U')) {
            m_poulvraag = data;
            m_benzingPoulen = f == char(0x60);
            m_modus = Modus::Poulen;
            // `volgende` raises the index before sending, so -1 makes it start with list 0.
            m_index = -1;
            volgende();
        }
        return;
    }
    // Ends the dialogue in whatever mode it is. After a successful coupling the new record is sent
    // first, in a 'K' frame.
    if (functie == 'E') {
        if (m_modus == Modus::KoppelAck) {
            frame('K', m_gekoppeld);
        }
        m_modus = Modus::Rust;
        return;
    }
    switch (m_modus) {
    case Modus::Duiven:
        if (functie == 'L')
            volgende();
        return;
    case Modus::Tabel:
        if (functie == 'M')
            volgende();
        return;
    case Modus::Poulen:
        if (functie == 'F' || functie == char(0x60))
            volgende();
        return;
    case Modus::Systeem:
    case Modus::Positie:
        m_modus = Modus::Rust;
        return;
    case Modus::Data:
        break;
    default:
        return;
    }
    if (functie != m_dataFunctie)
        return;
    if (functie == 'i') {
        // A programme block (flag, race byte, block) or the PC's end frame.
        if (!data.isEmpty() && quint8(data.at(0)) == 0x63) {
            m_modus = Modus::Rust;
            return;
        }
        // Byte 1 is the race and the block starts at byte 2. A later block for the same race
        // replaces the earlier one, and the mode stays open for more.
        const int race = data.size() > 1 ? quint8(data.at(1)) : 0;
        const quint8 s = m_weigerRace.value(race, 0);
        if (s == 0)
            m_races[race] = data.mid(2);
        QByteArray a(1, char(s));
        a += '\0';
        frame('i', a);
        return;
    }
    // An 'N' frame has one byte ahead of its record, which moves the ring from index 7 to 8. The
    // length tells the two layouts apart.
    const QString ring = QString::fromLatin1(data.mid(data.size() > 19 ? 8 : 7, 7));
    switch (functie) {
    case 'I': {
        const quint8 s = m_weiger.contains(ring) ? m_weiger.value(ring) : m_koppelstatus;
        if (s == 0) {
            m_gekoppeld = koppelrecord(data.at(0), data.mid(1, 2).toInt(), QString::fromLatin1(data.mid(3, 4)),
                                       ring.toInt(), data.at(14), m_koppelchip);
            m_tabel << m_gekoppeld;
            frame('E', nulnul);
            m_modus = Modus::KoppelAck;
            return;
        }
        // Index 0 carries the status. `m_genoemd` is read with the offsets of `koppelrecord`; for
        // status 0x61 the year sits one position further on.
        QByteArray antwoord(100, ' ');
        antwoord[0] = char(s);
        if (!m_genoemd.isEmpty()) {
            // The ring the clock names: year, ring and chip where the PC reads them.
            zet(antwoord, s == 0x61 ? 7 : 6, m_genoemd.mid(1, 2));
            zet(antwoord, 13, m_genoemd.mid(7, 7));
            zet(antwoord, 87, m_genoemd.mid(82, 8));
        }
        frame('E', antwoord);
        m_modus = Modus::Rust;
        return;
    }
    case 'O': {
        // Status 0 drops every row with this ring, and is also the answer when no row matches.
        const quint8 s = m_weiger.value(ring, 0);
        if (s == 0)
            m_tabel.removeIf([&](const QByteArray &r) { return r.mid(7, 7) == ring.toLatin1(); });
        QByteArray a(1, char(s));
        a += '\0';
        frame('E', a);
        return;   // the PC ends it with "E"
    }
    case 'P':
        m_tabel.clear();
        frame('P', nulnul);
        m_modus = Modus::Rust;
        return;
    case 'N': {
        // The end frame is acknowledged, but the mode only returns to idle on the PC's 'E'.
        if (!data.isEmpty() && quint8(data.at(0)) == 0x63) {
            frame('N', nulnul);
            return;
        }
        const quint8 s = m_weiger.value(ring, 0);
        if (s == 0)
            m_tabel << data.mid(1);
        QByteArray a(1, char(s));
        a += '\0';
        frame('N', a);
        return;
    }
    case 'H':
        m_naw = data;
        frame('H', nulnul);
        m_modus = Modus::Rust;
        return;
    case 'k':
        m_positieOntvangen = data;
        frame('k', nulnul);
        m_modus = Modus::Rust;
        return;
    default:
        return;
    }
}

} // namespace qortest::atis
