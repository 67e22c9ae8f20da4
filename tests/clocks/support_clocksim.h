#pragma once
// Simulated clocks, antennas and read-out adapters for the tests of the clock
// links. Each simulator speaks the device side of a protocol over a
// pseudo-terminal pair on a thread of its own: the program opens the slave
// side as its serial port (the clocks hook `poortpad` points a port number at it).
// Faults are injected on request: an answer left out, replaced by garbage,
// missing a byte, with a wrong check byte, or cut off by unplugging.

#include "clocks/port.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <mutex>
#include <thread>

namespace clocksim {

// A monotonic clock for the tests: a wait that sees no input jumps over its
// whole time at once, and pauses take no real time. Silence is only taken for
// silence once no simulated device has work in hand (bytes of the program it
// has not read yet, an answer it is still sending, a hello it still repeats),
// so a slow simulator thread on a loaded machine never reads as a time-out.
class NepMonoklok : public qor::clocks::Monoklok {
public:
    qint64 ms() override { return m_ms; }
    void wachtOpInvoer(qor::clocks::Poort &poort, int ms) override;
    void pauze(int ms) override { m_ms += ms; }
    void verzet(qint64 ms) { m_ms += ms; }

private:
    qint64 m_ms = 0;
};

// Installs a fake monotonic clock and points every port number at one
// device path for the life of the object.
class Testopstelling {
public:
    explicit Testopstelling(const QString &pad);
    ~Testopstelling();
    NepMonoklok &klok() { return *m_klok; }

private:
    std::shared_ptr<NepMonoklok> m_klok;
};

enum class Fout {
    Geen,
    Stil,            // the answer is not sent
    Rommel,          // garbage of the same length in its place
    ByteKwijt,       // its middle byte is lost
    VerkeerdeCheck,  // its check byte is wrong
    Loskoppelen,     // half the answer, then the device is unplugged
};

class Apparaat {
public:
    Apparaat();
    virtual ~Apparaat();
    Apparaat(const Apparaat &) = delete;
    Apparaat &operator=(const Apparaat &) = delete;

    QString pad() const { return m_slavepad; }
    // True while the device has work in hand: the program's bytes wait
    // unread on its side, or it is busy handling them or repeating a hello.
    bool bezig() const;
    // True while any live simulated device is busy.
    static bool eenBezig();
    // The fault applies to the `welk`-th answer from now on (0: the next).
    void setFout(Fout fout, int welk = 0);
    // Everything the program has sent so far.
    QByteArray ontvangen() const;
    bool losgekoppeld() const;

protected:
    // Called on the device thread for every byte the program sends.
    virtual void ontvang(char c) = 0;
    // Called on the device thread about every 5 ms.
    virtual void tik() {}
    // Work of the device's own beyond unread input (called under m_mutex).
    virtual bool eigenWerk() const { return false; }
    // Sends an answer; `check` is the position of its check byte (-1: the
    // last byte) for the wrong-check fault.
    void stuur(QByteArray antwoord, int check = -1);
    // Sends bytes that are no answer (hellos, polls): faults do not touch them.
    void stuurRuw(const QByteArray &bytes);
    // Bytes sent that the program has not read yet (a device that calls
    // while the port is closed must not fill the line).
    int ongelezenBijProgramma() const;
    // Starts the device thread; subclasses call it at the end of their
    // constructor, and stop() first thing in their destructor.
    void start();
    void stop();
    mutable std::mutex m_mutex;

private:
    void loop();
    int m_master = -1;
    int m_slave = -1;
    QString m_slavepad;
    std::thread m_thread;
    bool m_stoppen = false;
    bool m_los = false;
    // When the device last read a byte (real time). Its answer goes out at
    // once, but bytes between the two ends of a pseudo-terminal travel
    // through the kernel a moment after write() returns, and on a loaded
    // machine that moment can be long.
    std::chrono::steady_clock::time_point m_actief{};
    QByteArray m_ontvangen;
    int m_antwoordnr = 0;
    std::map<int, Fout> m_fouten;
};

// A scripted device: after a given number of received bytes it sends the
// next answer; while it waits for the program it may repeat a hello.
class ScriptApparaat : public Apparaat {
public:
    ScriptApparaat() { start(); }
    ~ScriptApparaat() override { stop(); }
    // After `n` more received bytes, send `antwoord` (n 0: at once).
    ScriptApparaat &na(int n, const QByteArray &antwoord, int check = -1);
    // Repeats `hello` every few milliseconds until the program sends a byte.
    ScriptApparaat &hello(const QByteArray &hello);

protected:
    void ontvang(char c) override;
    void tik() override;
    // Calling, or an answer due: the program's wait counts it as on the way,
    // however slow the device thread runs on a loaded machine.
    bool eigenWerk() const override
    {
        return !m_hello.isEmpty() || (!m_stappen.empty() && m_geteld >= m_stappen.front().n);
    }

private:
    struct Stap {
        int n;
        QByteArray antwoord;
        int check;
    };
    void volgende();
    std::deque<Stap> m_stappen;
    int m_geteld = 0;
    QByteArray m_hello;
    int m_tikken = 0;
};

// A Tipes antenna, read-out adapter or clock: echoes each command byte,
// answers the read commands with their text and EOT, echoes every payload
// character of the write commands, and holds a chip ring on its antenna.
class TipesApparaat : public Apparaat {
public:
    TipesApparaat() { start(); }
    ~TipesApparaat() override { stop(); }
    // The answer (without EOT) to read command `commando`; no answer set:
    // the device echoes and then falls silent.
    void setAntwoord(quint8 commando, const QByteArray &antwoord);
    // The payload (with its EOT) received with write command `commando`.
    QByteArray payload(quint8 commando) const;
    // After `n` payload characters the memory is full (echo BS).
    void setGeheugenVolNa(int n);
    // The chip ring on the antenna: its chip code and its block of 16
    // hexadecimal digits; an empty chip code: no ring.
    void setRing(const QByteArray &chipcode, const QByteArray &blok, bool beschermd = false);
    // Rings laid on the antenna one after the other: every chip-code read
    // (command 185) takes the next ring of the list; the last one stays.
    void setRingen(const QList<QPair<QByteArray, QByteArray>> &ringen);
    QByteArray blok() const;
    // Writes are refused with this status character ('/' is taken).
    void setSchrijfstatus(char status);
    // Echoes no command byte at all (a device that is switched off).
    void setZonderEcho(bool uit);
    // Does not echo this one command (a clock that refuses it).
    void weiger(quint8 commando);

protected:
    void ontvang(char c) override;

private:
    std::map<quint8, QByteArray> m_antwoorden;
    std::deque<QPair<QByteArray, QByteArray>> m_ringen;
    std::map<quint8, QByteArray> m_payloads;
    int m_commando = 0;       // the write command whose payload runs, 0 none
    int m_stap = 0;
    int m_geteld = 0;
    int m_volNa = -1;
    QByteArray m_chipcode, m_blok, m_invoer;
    bool m_beschermd = false;
    char m_schrijfstatus = '/';
    bool m_zonderEcho = false;
    std::set<quint8> m_geweigerd;
};

// The frames of the devices, built the way they put them on the wire.
QByteArray adresframe(char soort, char adres, char functie, const QByteArray &data);

} // namespace clocksim
