#pragma once
// The Megasys clocks are reached only through their vendor's interface
// library, which exists for Windows alone. The program talks to them through
// this interface; on Linux its backend answers every call "not available",
// so each Megasys window says so and changes nothing. The tests install a
// simulated clock behind the same calls.
//
// Records pass as fixed-width texts (one character per byte); results follow
// the library: 0 is a failure.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace qor::clocks {

inline const char *const MegasysNietBeschikbaar =
    "Megasys-klokken kunnen op deze computer niet worden gelezen of beschreven: de koppelsoftware van "
    "Megasys bestaat alleen voor Windows.";

// The record lengths.
constexpr int MegasysRaceRecordLengte = 166;
constexpr int MegasysPoolRecordLengte = 113;
constexpr int MegasysOwnerRecordLengte = 113;
constexpr int MegasysPigeonRecordLengte = 31;
constexpr int MegasysMaxDuiven = 1000;

class Megasys {
public:
    virtual ~Megasys() = default;
    // False when the library is not there (Linux): every call then fails.
    virtual bool beschikbaar() const = 0;

    virtual void regOptionBase(int basis) = 0;
    virtual int openMegaConnection(const QString &poort) = 0;
    virtual void closeMegaConnection() = 0;
    virtual int readMega(int wedvlucht) = 0;
    virtual int getMegaData(QByteArray &raceRecord) = 0;
    virtual int getMegaPoulData(QByteArray &poolRecord, int niveau) = 0;
    virtual int getMegaStockOwnerData(QByteArray &ownerRecord) = 0;
    virtual int getMegaStockData(QByteArray &pigeonRecord, int index) = 0;
    virtual int setMegaStockOwnerData(const QByteArray &ownerRecord) = 0;
    virtual int setMegaStockData(const QByteArray &pigeonRecord, int index) = 0;
    virtual int writeMega() = 0;
    virtual int setLiberationPoints(const QString &tekst, int wedvlucht) = 0;
    // Fetches the arrivals clocked at home into a file of `map`; false when
    // it could not.
    virtual bool xferTAfiles(const QString &centrum, const QString &host, const QString &wedvluchtcode,
                             const QString &lidnr, const QString &map) = 0;
    virtual int openMegaPPT(int modus) = 0;
    virtual void closeMegaPPT() = 0;

    // The interface the program uses; tests install their own (nullptr: the
    // platform's own again).
    static Megasys &huidig();
    static void setInstance(std::shared_ptr<Megasys> megasys);
};

// The calling orders of the windows, each with its outcome.
struct Megasysuitkomst {
    bool ok = false;
    QString melding;   // why not, for the window to show
};

struct MegasysUitlezing : Megasysuitkomst {
    QByteArray race;
    QList<QByteArray> poules;   // levels 1 to 18
    QList<QByteArray> duiven;   // the race's pigeons (MegasysRacePigeonRecords)
};
// Read-out: open, option base, read race `wedvlucht`, its data, the pools of
// levels 1 to 18, then the race's pigeons the way a coupling read takes the
// clock's rings: the owner record with their count, and each pigeon by its
// index; close. All or nothing.
MegasysUitlezing megaUitlezen(Megasys &m, int poort, int wedvlucht);

struct MegasysKoppeling : Megasysuitkomst {
    QByteArray eigenaar;
    QList<QByteArray> duiven;
};
// Coupling read: the owner record and its pigeons (the count is bounded).
MegasysKoppeling megaKoppelingLezen(Megasys &m, int poort);
// Coupling send: the empty owner record (which must be taken), the owner,
// the pigeons, write.
[[nodiscard]] Megasysuitkomst megaKoppelingZenden(Megasys &m, int poort, const QByteArray &eigenaar,
                                                  const QList<QByteArray> &duiven);
// Race programme: one release point per race, then the closing entry. The
// connection is closed however the send ends.
struct MegasysLosplaats {
    QString tekst;   // race code, "-", race name
    int wedvlucht = 0;
    int rij = 0;     // the programme row it came from
};
struct MegasysProgramma : Megasysuitkomst {
    bool geopend = false;   // the connection was opened
    int verzonden = 0;      // release points the clock took
};
[[nodiscard]] MegasysProgramma megaProgrammaZenden(Megasys &m, int poort, const QList<MegasysLosplaats> &losplaatsen,
                                                   const std::function<void(const MegasysLosplaats &)> &bijElke = {});
// Port test: does a Megasys system answer on port `poort`?
bool megaPoorttest(Megasys &m, int poort);

} // namespace qor::clocks
