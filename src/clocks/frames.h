#pragma once
// The framed clock protocols: the binary addressed frame of the Atis/Benzing
// clocks and the basketing antennas (and its tunnel form, which carries one
// character of another protocol through an antenna), the text frame of the
// Unikon clock, the Bricon and Tauris command texts; device discovery, the
// clock identification, the frames of the Benzing antenna during a Tipes
// read-out, and the handshake with the Tipes control unit.
//
// Received frames are parsed by their own length byte and their check byte
// is verified: a damaged frame is reported, never taken apart.

#include "clocks/link.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qor::clocks {

namespace tekst {
inline const char *const Controlefout = "Het antwoord van het elektronisch systeem is beschadigd (controle klopt niet).";
inline const char *const Bedienapparaat =
    "Tijd om het bedienapparaat aan te sluiten is voorbij, Bedienapparaat opnieuw aansluiten";
inline const char *const BedienapparaatTitel = "bedienapparaat aansluiten";
inline const char *const PcVerbinding = "Kies op het bedienapparaat <PC-verbinding>, klik daarna op OK.";
}

// AddressedFrame: kind, address, function, n, n data bytes, check byte
// (checksom8 of everything before it).
struct Adresframe {
    char soort = 0;
    char adres = 0;
    quint8 functie = 0;
    QByteArray data;   // the n data bytes; the first is mostly a flag
    QByteArray bytes() const;
};
// The tunnel form: function 0x80, flag 0x81, one character.
QByteArray tunnelframe(char soort, char adres, char teken);

// The frame at the start of `bytes`: nothing while it is incomplete. A
// complete frame with a wrong check byte sets `checkGoed` false.
struct Frameparse {
    Adresframe frame;
    qsizetype lengte = 0;
    bool checkGoed = true;
};
std::optional<Frameparse> leesAdresframe(const QByteArray &bytes);

// Reads one addressed frame character by character (`leesteken`) by its own
// count; a wrong check byte gives Fout with its message.
struct Framelezing {
    Uitkomst uitkomst = Uitkomst::Ok;
    Adresframe frame;
};
Framelezing leesFrame(Verbinding &v);

// The hellos the devices repeat while they wait for the PC.
QByteArray unikonAntenneHello();                // address "!"
QByteArray benzingAntenneHello();               // address "U"
QByteArray atisKlokHello(char adres);           // "!" or "U"

// UnivesFrame of the Unikon clock: STX, 0x81, payload, low and high check
// byte, ETX. Empty when the payload's code sum passes 32767.
QByteArray commando(const QByteArray &payload);
// The two check bytes for basis + som, each below 0x20 raised by 0x80.
void checksombytes(int basis, int som, int &laag, int &hoog);

// BriconCommand: "ADG", the letter, its data and a check byte over all of
// them; "S" goes bare.
QByteArray briconCommando(char letter, const QByteArray &data = {});

// TaurisCommand: ">", the command character and for some commands one
// argument byte.
QByteArray taurisCommando(char commando, std::optional<quint8> argument = std::nullopt);
// Sends a Tauris command, takes the clock's ">" and collects the bytes it
// streams until it falls silent. The silence that ends the answer is not a
// time-out; a clock that does not answer ">" is one.
Lezing taurisLezen(Verbinding &v, const QByteArray &commando, int max = 1 << 20);

// The own read loops of the frame routines wait this long.
constexpr int frameTimeoutMs = 5000;

// Listens for the hello of a Unikon or Benzing/Atis basketing antenna on
// port `nummer` (reopened with `instelling`) and builds the two tunnel
// frames of the dialogue: frame1 the PC's acknowledgement, frame2 the
// antenna's end frame. The port stays open.
struct Apparaatzoek {
    Uitkomst uitkomst = Uitkomst::Timeout;
    char adres = 0;
    QByteArray frame1, frame2;
};
Apparaatzoek zoekapparaat(Verbinding &v, int nummer, const QString &instelling);

// Waits for the hello an idle Atis/Benzing clock repeats (address "!" or
// "U") until nothing further waits. A clock silent for frameTimeoutMs gives
// the time-out message and the port is closed.
struct Klokhello {
    Uitkomst uitkomst = Uitkomst::Timeout;
    char adres = 0;
};
Klokhello wachtOpAtisKlok(Verbinding &v);

// Identifies the Atis/Benzing clock on port `nummer`: parity choice 0 opens
// with "9600,N,8,1", 1 with "9600,O,8,1". type -99 for a TOP clock, 99
// otherwise; model "M1" or "M3" when the identification says so. The port
// is closed afterwards.
struct Klokidentificatie {
    Uitkomst uitkomst = Uitkomst::Timeout;
    int type = 0;
    QString model;
    QByteArray identificatie;
};
Klokidentificatie zoekklok(Verbinding &v, int nummer, int pariteit);

// During a Tipes read-out through a Benzing antenna: waits for the
// antenna's poll frame and answers it (modus 99: a bare acknowledgement,
// modus -99: a frame carrying `extra`). Another modus does nothing.
Uitkomst antwoordframe(Verbinding &v, char extra, int modus);

// The antenna's answer frames after a command: each acknowledged, their
// data joined, ending with the end frame's EOT.
Lezing leesframes(Verbinding &v, int framepauze);
[[nodiscard]] bool zendbevestiging(Verbinding &v, char adres, int framepauze);

// The handshake with the Tipes control unit (port open with the Tipes
// settings). Timeout when the unit did not call within 45 seconds.
Uitkomst bedienapparaatverbinden(Verbinding &v);

} // namespace qor::clocks
