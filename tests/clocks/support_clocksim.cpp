#include "clocks/support_clocksim.h"

#include "clocks/koppelingen.h"
#include "clocks/link.h"
#include "clocks/primitives.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace clocksim {

using namespace qor::clocks;

namespace {
std::mutex g_apparatenMutex;
std::vector<const Apparaat *> g_apparaten;
// However loaded the machine, a device that stays busy this long in real
// time is stuck: the wait then counts as silence all the same.
constexpr int kMaxEchteWachtMs = 20000;
// How long after its last byte a device still counts as busy.
constexpr std::chrono::milliseconds kOnderweg{100};
}

void NepMonoklok::wachtOpInvoer(Poort &poort, int ms)
{
    // A real device answers within milliseconds; only silence costs time,
    // and that time is skipped. While a simulator still has work in hand its
    // answer is on the way, however slow its thread runs.
    QElapsedTimer echt;
    echt.start();
    bool invoer = poort.wachtOpInvoer(std::min(ms, 20));
    while (!invoer && echt.elapsed() < kMaxEchteWachtMs && Apparaat::eenBezig())
        invoer = poort.wachtOpInvoer(20);
    // One more short look: the last answer may have been written just now.
    if (!invoer)
        invoer = poort.wachtOpInvoer(5);
    // A port that is gone ends the wait at once: no time passes.
    m_ms += invoer || poort.verbroken() ? 1 : ms;
    // A window's Cancel is pressed while the dialogue waits.
    QCoreApplication::processEvents();
}

Testopstelling::Testopstelling(const QString &pad) : m_klok(std::make_shared<NepMonoklok>())
{
    Monoklok::setInstance(m_klok);
    qor::clocks::koppelingen().poortpad = [pad](int) { return pad; };
}

Testopstelling::~Testopstelling()
{
    qor::clocks::koppelingen().poortpad = {};
    Monoklok::setInstance(nullptr);
}

Apparaat::Apparaat()
{
    char naam[256] = {};
    if (openpty(&m_master, &m_slave, naam, nullptr, nullptr) != 0)
        qFatal("openpty failed");
    // The device side is raw: no echo, no line editing, no translations.
    termios t{};
    tcgetattr(m_slave, &t);
    cfmakeraw(&t);
    tcsetattr(m_slave, TCSANOW, &t);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_slavepad = QString::fromLocal8Bit(naam);
}

Apparaat::~Apparaat()
{
    stop();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

void Apparaat::start()
{
    {
        std::lock_guard lock(g_apparatenMutex);
        g_apparaten.push_back(this);
    }
    m_thread = std::thread([this] { loop(); });
}

void Apparaat::stop()
{
    {
        std::lock_guard lock(g_apparatenMutex);
        g_apparaten.erase(std::remove(g_apparaten.begin(), g_apparaten.end(), this), g_apparaten.end());
    }
    {
        std::lock_guard lock(m_mutex);
        m_stoppen = true;
    }
    if (m_thread.joinable())
        m_thread.join();
}

bool Apparaat::bezig() const
{
    // Taking the lock waits while the device thread handles what it read.
    std::lock_guard lock(m_mutex);
    if (m_los || m_stoppen || m_master < 0)
        return false;
    int onGelezen = 0;
    if (::ioctl(m_master, FIONREAD, &onGelezen) == 0 && onGelezen > 0)
        return true;
    // The answer to what the device read just now may still be on its way
    // to the program.
    if (std::chrono::steady_clock::now() - m_actief < kOnderweg)
        return true;
    return eigenWerk();
}

bool Apparaat::eenBezig()
{
    std::lock_guard lock(g_apparatenMutex);
    return std::any_of(g_apparaten.begin(), g_apparaten.end(), [](const Apparaat *a) { return a->bezig(); });
}

void Apparaat::setFout(Fout fout, int welk)
{
    std::lock_guard lock(m_mutex);
    m_fouten[m_antwoordnr + welk] = fout;
}

QByteArray Apparaat::ontvangen() const
{
    std::lock_guard lock(m_mutex);
    return m_ontvangen;
}

bool Apparaat::losgekoppeld() const
{
    std::lock_guard lock(m_mutex);
    return m_los;
}

void Apparaat::loop()
{
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stoppen || m_los)
                return;
        }
        pollfd p{m_master, POLLIN, 0};
        ::poll(&p, 1, 5);
        std::lock_guard lock(m_mutex);
        if (m_los)
            return;
        char buf[256];
        for (;;) {
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            m_actief = std::chrono::steady_clock::now();
            for (ssize_t i = 0; i < n && !m_los; ++i) {
                m_ontvangen += buf[i];
                ontvang(buf[i]);
            }
        }
        if (!m_los)
            tik();
    }
}

void Apparaat::stuurRuw(const QByteArray &bytes)
{
    if (m_los)
        return;
    qsizetype gedaan = 0;
    while (gedaan < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + gedaan, size_t(bytes.size() - gedaan));
        if (n <= 0) {
            pollfd p{m_master, POLLOUT, 0};
            ::poll(&p, 1, 5);
            continue;
        }
        gedaan += n;
    }
}

int Apparaat::ongelezenBijProgramma() const
{
    int n = 0;
    if (m_slave < 0 || ::ioctl(m_slave, FIONREAD, &n) != 0)
        return 0;
    return n;
}

void Apparaat::stuur(QByteArray antwoord, int check)
{
    Fout fout = Fout::Geen;
    if (const auto it = m_fouten.find(m_antwoordnr); it != m_fouten.end()) {
        fout = it->second;
        m_fouten.erase(it);
    }
    ++m_antwoordnr;
    switch (fout) {
    case Fout::Geen:
        break;
    case Fout::Stil:
        return;
    case Fout::Rommel:
        for (qsizetype i = 0; i < antwoord.size(); ++i)
            antwoord[i] = char(0x80 + (i * 37) % 64);
        break;
    case Fout::ByteKwijt:
        antwoord.remove(antwoord.size() / 2, 1);
        break;
    case Fout::VerkeerdeCheck: {
        const qsizetype i = check < 0 ? antwoord.size() - 1 : check;
        if (i >= 0 && i < antwoord.size())
            antwoord[i] = char(antwoord[i] ^ 0x5A);
        break;
    }
    case Fout::Loskoppelen:
        stuurRuw(antwoord.left(antwoord.size() / 2));
        ::close(m_master);
        m_master = -1;
        m_los = true;
        return;
    }
    stuurRuw(antwoord);
}

ScriptApparaat &ScriptApparaat::na(int n, const QByteArray &antwoord, int check)
{
    std::lock_guard lock(m_mutex);
    m_stappen.push_back({n, antwoord, check});
    return *this;
}

ScriptApparaat &ScriptApparaat::hello(const QByteArray &h)
{
    std::lock_guard lock(m_mutex);
    m_hello = h;
    return *this;
}

void ScriptApparaat::volgende()
{
    while (!m_stappen.empty() && m_geteld >= m_stappen.front().n) {
        const Stap s = m_stappen.front();
        m_stappen.pop_front();
        m_geteld = 0;
        stuur(s.antwoord, s.check);
    }
}

void ScriptApparaat::ontvang(char)
{
    m_hello.clear();   // the program has answered: the device stops calling
    ++m_geteld;
    volgende();
}

void ScriptApparaat::tik()
{
    if (!m_hello.isEmpty() && ++m_tikken % 4 == 0)
        stuurRuw(m_hello);
    volgende();
}

void TipesApparaat::setAntwoord(quint8 commando, const QByteArray &antwoord)
{
    std::lock_guard lock(m_mutex);
    m_antwoorden[commando] = antwoord;
}

QByteArray TipesApparaat::payload(quint8 commando) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_payloads.find(commando);
    return it == m_payloads.end() ? QByteArray() : it->second;
}

void TipesApparaat::setGeheugenVolNa(int n)
{
    std::lock_guard lock(m_mutex);
    m_volNa = n;
}

void TipesApparaat::setRing(const QByteArray &chipcode, const QByteArray &blok, bool beschermd)
{
    std::lock_guard lock(m_mutex);
    m_chipcode = chipcode;
    m_blok = blok;
    m_beschermd = beschermd;
}

void TipesApparaat::setRingen(const QList<QPair<QByteArray, QByteArray>> &ringen)
{
    std::lock_guard lock(m_mutex);
    m_ringen.assign(ringen.begin(), ringen.end());
}

QByteArray TipesApparaat::blok() const
{
    std::lock_guard lock(m_mutex);
    return m_blok;
}

void TipesApparaat::setSchrijfstatus(char status)
{
    std::lock_guard lock(m_mutex);
    m_schrijfstatus = status;
}

void TipesApparaat::setZonderEcho(bool uit)
{
    std::lock_guard lock(m_mutex);
    m_zonderEcho = uit;
}

void TipesApparaat::weiger(quint8 commando)
{
    std::lock_guard lock(m_mutex);
    m_geweigerd.insert(commando);
}

void TipesApparaat::ontvang(char c)
{
    const quint8 b = quint8(c);
    if (m_commando == tipes::ChipringLezen || m_commando == tipes::ChipringSchrijven) {
        // "1", the block (writes only) and EOT follow the echo.
        m_invoer += c;
        if (c != teken::EOT)
            return;
        const int commando = m_commando;
        m_commando = 0;
        if (m_chipcode.isEmpty())
            return;   // no ring on the antenna: no answer
        if (commando == tipes::ChipringLezen) {
            if (m_beschermd)
                stuur(QByteArray("1/") + teken::EOT);
            else
                stuur(QByteArray("11") + m_blok + teken::EOT, 2 + 15);
            return;
        }
        if (m_invoer.size() == 2) {   // the wake-up: "1" and EOT alone
            stuur(QByteArray("1") + teken::EOT);
            return;
        }
        if (!m_beschermd && m_schrijfstatus == '/')
            m_blok = m_invoer.mid(1, 16);
        stuur(QByteArray("1") + m_schrijfstatus + teken::EOT);
        return;
    }
    if (m_commando != 0) {
        // A payload character: echoed, or BS once the memory is full.
        if (m_volNa >= 0 && m_geteld >= m_volNa) {
            stuurRuw(QByteArray(1, teken::BS));
            m_commando = 0;
            return;
        }
        ++m_geteld;
        m_invoer += c;
        stuurRuw(QByteArray(1, c));
        if (c == teken::EOT) {
            m_payloads[quint8(m_commando)] = m_invoer;
            if (m_commando == tipes::KoppeltabelZenden) {
                // The clock keeps the table it was sent and gives it back in
                // its own order: chip, country, year, ring, sex.
                QByteArray terug;
                for (const QByteArray &r : m_invoer.chopped(1).split(teken::TAB))
                    if (r.size() == 21)
                        terug += (terug.isEmpty() ? QByteArray() : QByteArray(1, teken::TAB)) + r.mid(13, 8)
                            + r.left(12) + r.mid(12, 1);
                m_antwoorden[tipes::KoppeltabelLezen] = terug;
            }
            m_commando = 0;
        }
        return;
    }
    if (m_zonderEcho || m_geweigerd.count(b))
        return;
    const auto lezen = tipes::isLeescommando(b);
    if (!lezen)
        return;
    stuurRuw(QByteArray(1, c));
    m_invoer.clear();
    m_geteld = 0;
    if (b == tipes::ChipringLezen || b == tipes::ChipringSchrijven) {
        m_commando = b;
        return;
    }
    if (b == tipes::ChipcodeLezen) {
        if (!m_ringen.empty()) {
            m_chipcode = m_ringen.front().first;
            m_blok = m_ringen.front().second;
            m_ringen.pop_front();
        }
        if (!m_chipcode.isEmpty())
            stuur(m_chipcode);
        return;
    }
    if (*lezen) {
        if (const auto it = m_antwoorden.find(b); it != m_antwoorden.end())
            stuur(it->second + teken::EOT);
        return;
    }
    m_commando = b;
}

QByteArray adresframe(char soort, char adres, char functie, const QByteArray &data)
{
    QByteArray f;
    f += soort;
    f += adres;
    f += functie;
    f += char(data.size());
    f += data;
    f += checksom8(f);
    return f;
}

} // namespace clocksim
