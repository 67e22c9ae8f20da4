#pragma once
// The serial port the clock dialogues talk through, and the monotonic clock
// their waits are measured on. Both are small interfaces so that a test can
// put a simulated device behind a pseudo-terminal and let its time-outs pass
// without waiting seconds.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace qor::clocks {

// The settings text of a port: baud rate, parity letter, data bits and stop
// bits separated by commas ("19200,O,8,1").
struct PoortInstelling {
    qint32 baud = 9600;
    char pariteit = 'N';   // N, O, E
    int databits = 8;
    int stopbits = 1;
    // XON/XOFF handshaking: the driver takes the flow-control bytes out of
    // what is read (not part of the settings text).
    bool xonxoff = false;
    // False for a text that is not of that form.
    static bool lees(const QString &tekst, PoortInstelling *uit);
};

// The settings each system opens its port with.
namespace instelling {
inline const char *const Tipes = "19200,O,8,1";
inline const char *const TipesControle = "19200,O,8,2";
inline const char *const Atis = "9600,N,8,1";
inline const char *const TipesNode = "9600,O,8,1";
inline const char *const Bricon = "9600,N,8,1";
inline const char *const BriconProgramma = "9600,N,8,2";
inline const char *const Tauris = "9600,N,8,1";
inline const char *const Unikon = "9600,N,8,1";
}

class Poort {
public:
    virtual ~Poort() = default;
    // Opens the device with the settings; false when that failed (the port
    // is closed then).
    virtual bool open(const QString &apparaat, const PoortInstelling &instelling) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Characters waiting (InBufferCount); never blocks.
    virtual int wachtend() = 0;
    // Takes up to `max` waiting characters (0: all); empty when none wait.
    virtual QByteArray lees(int max) = 0;
    // Sends the bytes; false when they could not be written whole.
    virtual bool schrijf(const QByteArray &bytes) = 0;
    // Blocks for at most `ms` real milliseconds until a character waits;
    // true when one does.
    virtual bool wachtOpInvoer(int ms) = 0;
    // True once the device is gone (unplugged, the line hung up).
    virtual bool verbroken() const = 0;
};

// A port on QSerialPort. Polled: no receive events are used.
std::unique_ptr<Poort> maakSeriePoort();

// The device of port number `nummer` (the old COM number, from 1): the
// first of /dev/ttyUSB<n-1>, /dev/ttyACM<n-1>, /dev/ttyS<n-1> that exists.
// Tests point a number at a pseudo-terminal (the layer's hook `poortpad`).
QString poortpad(int nummer);

// Monotonic time for the time-outs of the dialogues. Wall-clock changes
// (daylight saving, a clock set by hand) never shorten or lengthen a wait.
class Monoklok {
public:
    virtual ~Monoklok() = default;
    virtual qint64 ms() = 0;                       // milliseconds, monotonic
    // Waits until the port has input or `ms` milliseconds passed.
    virtual void wachtOpInvoer(Poort &poort, int ms) = 0;
    // A plain pause of `ms` milliseconds.
    virtual void pauze(int ms) = 0;

    // The clock the dialogues use; tests install their own (nullptr: the
    // system's monotonic clock again).
    static Monoklok &huidig();
    static void setInstance(std::shared_ptr<Monoklok> klok);
};

} // namespace qor::clocks
