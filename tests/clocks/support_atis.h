#pragma once
// A simulated Atis or Benzing clock for the tests of the read-out and the
// coupling dialogues: it repeats its hello while idle, answers the requests
// of the PC frame by frame, and keeps a coupling table, member data and a
// loft position of its own.

#include "clocks/support_clocksim.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace qortest::atis {

// AtisPigeonFrame data (106 characters after the header): ring year and
// number, sex, race, arrival "MMddhhmmss" (empty: not clocked), sequence
// number, chip, basketing moment, compartment.
QByteArray duif(int jaar, int ring, bool pop, int vlucht, const QString &aankomst, int volgnr, const QString &chip,
                const QDateTime &inkorf, int vak = 0);
// AtisSystemFrame data: serial, name, club, member and the three times as
// "yyMMddhhmmss" (set, the clock's own at the stop, the reference stop).
QByteArray systeem(const QString &serie, const QString &naam, int club, int lid, const QString &zet,
                   const QString &eigen, const QString &stop);
// AtisPoolListRecord: the 32 counts, result mark and the level's count.
QByteArray poulelijst(const QList<int> &tellingen, int uitslag, int aantal);
// AtisCouplingRecord (106 characters).
QByteArray koppelrecord(char land, int jaar, const QString &club, int ring, char sexe, const QString &chip);

class AtisKlok : public clocksim::Apparaat {
public:
    explicit AtisKlok(char adres = '!', bool top = false);
    ~AtisKlok() override;

    // What the clock holds (set before the program talks to it).
    void setDuiven(const QList<QByteArray> &data);
    void setSysteem(const QByteArray &data);
    void setPoulelijsten(const QList<QByteArray> &lijsten);
    void setKoppeltabel(const QList<QByteArray> &records);
    void setPositie(const QByteArray &data);   // the "j" data (74 bytes)
    // The status the clock answers the next coupling with (0: coupled to
    // `chip`), and for 0x61/0x68 the ring it names.
    void setKoppeling(quint8 status, const QString &chip, const QByteArray &genoemd = {});
    // A ring (7 digits) the clock refuses to remove, erase or take with
    // this status.
    void weiger(const QString &ring, quint8 status);

    // The status the clock answers the programme block of race `race` with.
    void weigerRace(int race, quint8 status);
    // The programme blocks taken, by race byte.
    QMap<int, QByteArray> races() const;

    QList<QByteArray> koppeltabel() const;
    QByteArray naw() const;          // the last "H" data
    QByteArray positie() const;      // the last "k" data
    QByteArray verzoeken() const;    // every function the PC asked for, in order
    QByteArray poulvraag() const;    // the data of the last pool-list request

protected:
    void ontvang(char c) override;
    void tik() override;
    bool eigenWerk() const override { return m_modus == Modus::Rust; }

private:
    enum class Modus { Rust, Duiven, Systeem, Poulen, Tabel, Positie, Data, KoppelAck };
    void frame(char functie, const QByteArray &data, bool telt = true);
    void verwerk(char functie, const QByteArray &data);
    void volgende();
    char m_adres;
    bool m_top;
    Modus m_modus = Modus::Rust;
    char m_dataFunctie = 0;
    int m_index = 0;
    int m_tikken = 0;
    QByteArray m_in;
    QList<QByteArray> m_duiven, m_poulen, m_tabel;
    QByteArray m_systeem, m_positie, m_naw, m_positieOntvangen, m_verzoeken, m_poulvraag;
    quint8 m_koppelstatus = 0;
    QString m_koppelchip;
    QByteArray m_genoemd, m_gekoppeld;
    QMap<QString, quint8> m_weiger;
    bool m_benzingPoulen = false;
    QMap<int, QByteArray> m_races;
    QMap<int, quint8> m_weigerRace;
};

} // namespace qortest::atis
