#pragma once
// A Tauris clock on a pseudo-terminal: it answers ">V" with its system data,
// ">5" and a race number with that race's data, ">3" with its coupling
// table and takes a coupling upload (">1") with ">". Each answer starts with
// the clock's ">" and ends by falling silent. Also the records of the race
// data, built the way the clock writes them.

#include "clocks/support_clocksim.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <map>

namespace clocksim {

class TaurisKlok : public Apparaat {
public:
    TaurisKlok() { start(); }
    ~TaurisKlok() override { stop(); }
    QByteArray systeem;                  // after ">" of ">V"
    std::map<int, QByteArray> races;     // race number -> data after ">"
    QByteArray koppeltabel;              // after ">" of ">3"
    bool stil = false;                   // answers nothing at all
    // The uploads taken, without ">1" and its length.
    QList<QByteArray> uploads() const;

protected:
    void ontvang(char c) override;

private:
    QByteArray m_in;
    QList<QByteArray> m_uploads;
};

// System data with serial number `serie` at characters 21-26.
QByteArray taurisSysteem(const QByteArray &serie);

struct TaurisTestduif {
    QByteArray ring;                     // 7 record bytes (taurisringBytes)
    QByteArray chip = QByteArray::fromHex("0A1B2C3D7E");   // the 5 bytes of the chip field
    QByteArray inkorf;                   // 4-byte time words
    QByteArray aankomst = QByteArray(4, '\0');
    int volgnummer = 1;
    int vak = 0;
};
struct TaurisTestpoule {
    int vluchtnr = 0, ingezet = 0, uitslag = 0, niveau = 0;
    QList<int> aantallen;                // up to 25
};
// A time word; `geconstateerd` sets flag B (clocked).
QByteArray taurisTijd(int dag, int maand, int uur, int minuut, int seconde, bool geconstateerd = false);
// TaurisRaceData of member `club`/`lid` for race `vluchtnr` with its times
// (day, month, hour, minute, second each).
QByteArray taurisRace(int club, int lid, const QByteArray &naam, int vluchtnr, const QDateTime &zet,
                      const QDateTime &lklok, const QDateTime &mklok, const QList<TaurisTestduif> &duiven,
                      const QList<TaurisTestpoule> &poules, int geconstateerd = 0);

} // namespace clocksim
