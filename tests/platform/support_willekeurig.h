#pragma once
// The random keyboard-and-click test of every window where the user types
// into a table. A window is driven by a long seeded random sequence of what
// users do: digits, letters, Enter, Tab, Escape, End, arrows, F2, Space,
// clicks and double clicks on any cell, ticks, buttons, and an answer chosen
// by the seed (Ja, Nee, Enter, Escape) to every message that shows. After
// every step:
// - the window is alive (a window the user closed is checked for what its
//   closing stored, then opened again from the disk, as the user does after
//   the restart, and the sequence goes on in it);
// - what its stores or files hold passes the check the window applies to it;
// - a key typed on a table shows in the cell shown as current, or a message
//   was shown; one cell at most is shown chosen, the current one, and an
//   open editor stands on it;
// - a stop at that step loses nothing confirmed and leaves nothing half
//   stored: what the disk holds, read from outside as after a restart, is
//   what the window shows as stored.
// A failure prints the seed and the shortest sequence that still fails.
//
// One driver serves every window; a window brings its set-up and its checks
// as a Proefvenster. QOR_WILLEKEURIG_ZAAD=<seed> and
// QOR_WILLEKEURIG_STAPPEN=<n> run one other seed (tools/willekeurig-sweep
// runs many side by side).

#include "testsupport.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class QWidget;

namespace qortest::willekeurig {

enum class Soort { Cijfer, Letter, Enter, Tab, Escape, End, Links, Rechts, Op, Neer, F2, Spatie, Klik, Dubbelklik, Vink, Knop };

// One thing the user does. The numbers pick, when the step is taken, the
// key, the table, the cell or the button among what the window shows then;
// the answers are those given to the messages the step brings up, in turn.
struct Stap {
    int nr = 0;   // its place in the seed's sequence
    Soort soort = Soort::Enter;
    quint32 a = 0, b = 0, c = 0;
    std::array<quint8, 3> antwoorden{};
};

enum Antwoord : quint8 { Ja, Nee, Enter, Escape };

// The steps of a seed: mostly typing, now and then a click, a tick or a
// button (`vinken`: ticks of the window's check boxes, else clicks; a
// window with check boxes to tick has its own sequences).
QList<Stap> reeks(quint32 zaad, int aantal, bool vinken);

// One window under the random test, opened anew for every run.
class Proefvenster {
public:
    virtual ~Proefvenster() = default;

    // A fresh program folder with the window's fixture, the window shown and
    // ready for the first key. An empty text when it opened, else why not.
    virtual QString openen() = 0;
    // Takes the window, the stores, the seams and the folder down again.
    virtual void afbreken() = 0;
    virtual QWidget *venster() const = 0;
    // A window the user closed opened again on the same folder, as from its
    // menu (an empty text when it opened): the sequence goes on in it. False
    // from kanHeropenen(): a closed window ends the sequence.
    virtual bool kanHeropenen() const { return false; }
    virtual QString heropenen() { return QStringLiteral("kan niet opnieuw worden geopend"); }

    // The typing tables whose keys are checked (object names); none: every
    // table of the window.
    virtual QStringList tabellen() const { return {}; }
    // The buttons pressed (their texts).
    virtual QStringList knoppen() const { return {}; }
    // The check boxes ticked (object names).
    virtual QStringList vinkjes() const { return {}; }
    // A modal window that belongs to the window under test and is driven as
    // it is (the member pool sheet of basketing); any other is answered with
    // Enter or Escape.
    virtual bool deelVenster(const QWidget *) const { return false; }

    // What the stores or files hold that the window itself refuses; `open`
    // is false once the window closed.
    virtual QStringList winkelfouten(bool open) { Q_UNUSED(open) return {}; }
    // The stores the window closed, opened again for that check.
    virtual void winkelsOpenen() {}

    // The stop. `schijf`: what the disk holds, read from outside as the
    // program reads it after a restart; `scherm`: what the window shows as
    // stored, in the same lines. The window's own state is not touched.
    virtual QStringList schijf() { return {}; }
    virtual QStringList scherm() { return {}; }
    // True: every value the user confirmed is stored at once (the disk
    // always holds what the window shows). False: the window stores its
    // work only by its own save; the disk then only ever changes to what
    // the window shows, and whole.
    virtual bool direct() const { return true; }
};

// The seeds of a test function's data: QOR_WILLEKEURIG_ZAAD and _STAPPEN
// when set (600 steps when only the seed is), else `vast` with `stappen`
// steps each. Columns "zaad" (quint32) and "aantal" (int).
void zaden(std::initializer_list<quint32> vast, int stappen);

// Runs `aantal` steps of `zaad` on a fresh window; prints "zaad N: X van Y
// stappen gezet, R keer opnieuw geopend". On a failure shrinks the sequence and fails the test with
// the seed and the shortest sequence (its steps by number, for a
// shortest-sequence table).
void beproeven(Proefvenster &venster, quint32 zaad, int aantal);

// Replays the steps `nummers` of `zaad` once; the failure, empty when every
// check held. `verslag` gets what was done.
QString naspelen(Proefvenster &venster, quint32 zaad, const QList<int> &nummers, QStringList *verslag);

// A shortest-sequence table: columns "venster" (QString), "zaad",
// "nummers" (QList<int>) and "open" (a fault found and not mended yet: what
// it does); `Vensters::kortsteReeks` replays one row.
void kortsteReeksKolommen();

// The windows of one test program by the names its tables use. Each run or
// replay gets a fresh window of its name; the one before it goes.
class Vensters {
public:
    using Maker = std::unique_ptr<Proefvenster> (*)();
    Vensters(std::initializer_list<std::pair<const char *, Maker>> makers);

    // A seeded run of the window `naam` with the current data row's "zaad"
    // and "aantal" (see zaden).
    void proef(const QString &naam);
    // Replays the current row of a shortest-sequence table.
    void kortsteReeks();

private:
    Proefvenster *venster(const QString &naam);

    QHash<QString, Maker> m_makers;
    std::unique_ptr<Proefvenster> m_venster;
};

} // namespace qortest::willekeurig
