#pragma once
// The link to a clock, antenna or read-out adapter: the port opened with its
// system's settings, the send and receive steps every clock dialogue is
// written with, and the one-byte command exchange of the Tipes devices.
//
// Every read is bounded on the monotonic clock. A time-out is a status of its
// own (never an end-of-answer character), it ends only the current dialogue
// with its message, and it never ends the program. Messages, progress and the
// user's Cancel go through callbacks, so the dialogues run without a window.

#include "clocks/port.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qor::clocks {

// How a read or a send ended.
enum class Uitkomst {
    Ok,          // done (a read: its terminator or count reached)
    Timeout,     // the device stayed silent longer than allowed
    Verbroken,   // the port is gone (unplugged)
    Afgebroken,  // the user pressed Cancel
    GeenEcho,    // a Tipes device did not echo its command byte
    Vol,         // a Tipes device reported its memory full (BS)
    Fout,        // the answer is malformed or its check is wrong
};

struct Lezing {
    Uitkomst uitkomst = Uitkomst::Ok;
    QByteArray tekst;
    bool ok() const { return uitkomst == Uitkomst::Ok; }
};

// A message for the user; the window shows it.
struct Melding {
    enum class Icoon { Geen, Informatie, Uitroep, Kritiek };
    QString tekst;
    QString titel;
    Icoon icoon = Icoon::Geen;
};

namespace tekst {
inline const char *const Timeout = "TIMEOUT: geen respons van het elektronisch systeem";
inline const char *const TimeoutTitel = "Systeem-timeout";
inline const char *const Verbroken = "De verbinding met het elektronisch systeem is verbroken.";
inline const char *const VerbrokenTitel = "Verbinding verbroken";
inline const char *const GeheugenVol = "Max aantal items is bereikt. Zendopdracht wordt afgebroken!";
inline const char *const GeheugenVolTitel = "Gegevens zenden";
inline const char *const TipesCommunicatie = "Communicatie probleem met inkorfantenne! Probeer het nog eens.";
inline const char *const PoortNietOpen = "Communicatie kanaal kan niet worden geopend!";
}

// The message for a port that cannot be opened: the text above and the
// port's number and device.
QString poortNietOpenTekst(int nummer);

class Verbinding {
public:
    explicit Verbinding(Poort &poort, Monoklok &klok = Monoklok::huidig());

    Poort &poort() { return m_poort; }
    Monoklok &klok() { return m_klok; }

    // Callbacks (each optional).
    std::function<void(const Melding &)> melder;
    std::function<void(int waarde)> voortgang;   // the progress bar's value
    std::function<bool()> afbreken;              // true once the user cancelled

    // Seconds `leesteken` waits for a character (the dialogues set 1, 3, 5, 10).
    int timeoutsec = 5;
    // Time-outs of `leesteken` since the dialogue's window was opened.
    int timeoutteller = 0;
    // False while a routine reports its own time-outs by a status of its own
    // (the chip-ring reads): `leesteken` then neither shows nor counts them.
    bool meldTimeouts = true;
    // One message per command (the clock windows): a failure of the link
    // itself (`storing`) is held until the step it broke names itself with
    // `meld`, and that one message carries both; after it the rest of the
    // command says nothing more. `opdrachtKlaar` ends the command. Off: every
    // failure is shown as it happens.
    bool eenMelding = false;

    // Closes the port when open, then opens port number `nummer` with the
    // settings text. False (and a closed port) when it cannot be opened or
    // the number is below 1.
    [[nodiscard]] bool openen(int nummer, const QString &instelling);
    // The Tipes basketing antenna's opener.
    [[nodiscard]] bool openantenne(int nummer) { return openen(nummer, QLatin1String(instelling::Tipes)); }
    // Opens as `openen` does; when the port cannot be opened the user is
    // told so, naming the port.
    [[nodiscard]] bool openenOfMelden(int nummer, const QString &instelling);
    // Whether port `nummer` can be opened (it is closed again).
    [[nodiscard]] bool poortvrij(int nummer);
    void sluiten() { m_poort.close(); }

    [[nodiscard]] bool zendcom(const QByteArray &tekst);
    [[nodiscard]] bool zendtekens(const QByteArray &tekst);   // one write per character

    // Empties the input; returns what was waiting.
    QByteArray leesbuffer();
    // One character, waiting at most `timeoutsec` seconds. On time-out the
    // message is given and counted (unless meldTimeouts is off).
    Lezing leesteken();
    // Characters until `n` are read or ACK or EOT arrives (kept at the end).
    // NUL characters are left out.
    Lezing leestot(int n);
    // Characters, appended to `begin`, until EOT arrives (kept at the end).
    // NUL characters are left out. At most `max` characters: a device that
    // never ends its answer gives Fout.
    Lezing leestoteot(QByteArray begin = {}, int max = 1 << 20);
    // Sends each character and reads its echo; `tekst` of the result holds
    // the echoes. A BS echo (memory full) stops the sending with its message.
    Lezing zendmetecho(const QByteArray &tekst);
    // Collects whatever arrives until no character came for more than
    // `stilteMs` (the clocks that end an answer by falling silent). At most
    // `max` characters.
    Lezing leesTotStilte(int stilteMs, int max = 1 << 20);
    // A pause of `ms` milliseconds.
    void wachten(int ms) { if (ms > 0) m_klok.pauze(ms); }

    bool afgebroken() const { return afbreken && afbreken(); }
    // A step's message: what it did not do (critical or no icon), or a prompt
    // or notice (information or exclamation icon). With `eenMelding` the
    // causes held are added under it, and once a failure has been said the
    // command's further messages are left out: they follow from it.
    void meld(const Melding &m);
    void meld(const QString &t, const QString &titel = {}, Melding::Icoon i = Melding::Icoon::Geen)
    {
        meld(Melding{t, titel, i});
    }
    // Why the link failed (no answer, the port gone, a damaged answer, a
    // device that refused): with `eenMelding` held for the step's message,
    // else shown at once. The same cause is held once.
    void storing(const Melding &m);
    void storing(const QString &t, const QString &titel = {}, Melding::Icoon i = Melding::Icoon::Kritiek)
    {
        storing(Melding{t, titel, i});
    }
    // The time-out message of the own read loops.
    void timeoutMelden();
    // A step that failed worked when repeated: the causes held are dropped.
    void hersteld() { m_storingen.clear(); }
    // The command is over. When it did not succeed and no step said so, `wat`
    // (what the command did not do) is said now with the causes held under
    // it; without `wat` the causes alone, when there are any. When it did
    // (a repeat that worked), the causes held are dropped. True when the
    // command said a failure.
    bool opdrachtKlaar(bool gelukt, const Melding &wat = {});
    void toon(int waarde) const { if (voortgang) voortgang(waarde); }

    // One character within `ms` milliseconds, without time-out message or
    // count (the own read loops of the framed protocols and the antenna
    // polls). A port that is gone gives Verbroken at once, said once.
    Lezing leesBinnen(int ms);

private:
    void meldVerbroken();

    Poort &m_poort;
    Monoklok &m_klok;
    bool m_verbrokenGemeld = false;
    QList<Melding> m_storingen;   // the causes held for the step's message
    bool m_mislukkingGemeld = false;
};

// The one-byte commands of the Tipes devices (antenna, read-out adapter,
// clock). Each is echoed by the device before its answer or payload.
namespace tipes {
enum Commando : quint8 {
    ChipringLezen = 151, ChipringSchrijven = 152,
    NaamZenden = 160, AdresZenden = 161, ClubZenden = 162, LidnrZenden = 163, KoppeltabelZenden = 164,
    PincodeZenden = 168, ProgrammaZenden = 169, LosplaatsenWissen = 170, HokpositieZenden = 172,
    LegendaZenden = 173, WedvluchtVrijgeven = 174,
    NaamLezen = 176, AdresLezen = 177, SerienummerLezen = 179, UploaddatumLezen = 180, Identificatie = 182,
    PoulelijstenLezen = 183, MasterSlaveLezen = 184, ChipcodeLezen = 185, WedvluchtdataLezen = 186,
    ApparatenLezen = 187, VersieLezen = 188, LidnrLezen = 190, KoppeltabelLezen = 191, HokpositieLezen = 194,
    ZetStoptijdenLezen = 195,
};
// True for the commands that read an answer, false for those that send a
// payload; nothing for a byte that is no command.
std::optional<bool> isLeescommando(quint8 byte);
}

// `n` characters, each by `leesteken`; on a failed read its outcome with
// what came so far. With `voortgangVan` 0 or more the progress shows
// voortgangVan + the count read (modulo `modulo` when that is above 0).
Lezing leestekens(Verbinding &v, int n, int voortgangVan = -1, int modulo = 0);

// The Tipes exchange of a read command: optionally empty the input, send the
// byte, take the echo, collect the answer up to and including EOT. A missing
// or wrong echo gives GeenEcho.
Lezing tipesLezen(Verbinding &v, quint8 commando, bool eerstLegen = false);
// The Tipes exchange of a write command: send the byte, take the echo, send
// the payload and EOT character by character with their echoes.
Lezing tipesZenden(Verbinding &v, quint8 commando, const QByteArray &payload, bool eerstLegen = false);

} // namespace qor::clocks
