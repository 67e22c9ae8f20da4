#pragma once
// The records of a Tipes clock's answers, each read by one checked decoder:
// bytes in, the record or the reason it is refused out. A record is taken
// only when its length is its layout's and every field reads right (digits
// where digits belong, times and dates that exist, counts within the race);
// an answer is taken only when every record in it is. A clock's lost or
// gained byte then refuses the answer instead of shifting its fields.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qor::clocks {

// One record read, or why not.
template <typename T>
struct Recordlezing {
    std::optional<T> record;
    QString reden;   // empty when read
    explicit operator bool() const { return record.has_value(); }
    static Recordlezing fout(QString r) { return {std::nullopt, std::move(r)}; }
};

// One pigeon of one race as the clock gives it (answer to command 186): 76
// characters.
struct TipesDuif {
    QString chip;            // 8 hexadecimal digits
    QString ornik;           // 2 characters as they came
    QString land;            // the ring's country letters
    int jaar = 0;            // two-digit ring year
    QString ring;            // 7 characters
    QString sexe;
    QString inkorftijd;      // HHMMSS
    int inkorfdag = 0, inkorfmaand = 0;
    QString aankomsttijd;    // HHMMSS
    int aankomstdag = 0, aankomstmaand = 0;   // 0 and 0: not arrived
    int apparaat = 0;        // index into the device list
    QString vluchtnr;        // 4 digits
    QString vluchtnaam;      // 14 characters
    int volgnummer = 0;
    QString status;          // "*", "!", "#" or another character
    int vak = 0;
    QString crc;
};
inline constexpr int TipesDuifLengte = 76;
Recordlezing<TipesDuif> tipesDuifRecord(QByteArrayView record);

// Set and stop times (answer to command 195): 40 characters, or 12 for a
// clock that was set and not stopped (only the set time).
struct TipesKloktijden {
    QDateTime zetslag;       // set
    QString zettijd;         // HHMMSS of the set time
    bool gestopt = false;    // the stop fields below are given
    QDateTime lklok;         // the clock's own reading at the stop
    QDateTime mklok;         // the reference at the stop
    QString stoptijd;        // HHMMSS of the reference
    QString crc;             // 4 characters
};
Recordlezing<TipesKloktijden> tipesKloktijdenRecord(QByteArrayView record);

// One level of a pool list (command 183): the level, the pigeons entered in
// pools 2.. of the level, the stake count and the "Uitslag" value. Clocks
// below version "V3.00NL" (`oud`) lay it out in 84 characters with 25 pool
// fields, later ones in 105 with 30.
struct TipesNiveau {
    int niveau = 0;
    QList<int> poulen;       // field n = 2, 3, ... at index n - 2
    int inleg = 0;
    int uitslag = 0;
};
bool tipesOudeVersie(const QString &versie);
Recordlezing<TipesNiveau> tipesNiveauRecord(QByteArrayView record, bool oud);

// One device of the device list (command 187): 3-digit type, separator,
// 8-character serial number.
struct TipesApparaatRegel {
    int type = 0;
    QString serienummer;
};
Recordlezing<TipesApparaatRegel> tipesApparaatRecord(QByteArrayView record);

// A whole answer read, or the record that refused it.
struct Antwoordfout {
    QString record;          // which record ("record 5", "blok 1, niveau 2")
    QString reden;
};

// The answer to 186 (records separated by TAB, up to the EOT).
struct TipesVluchtdata {
    QList<TipesDuif> duiven;
    std::optional<Antwoordfout> fout;
};
TipesVluchtdata tipesVluchtdata(const QByteArray &antwoord);

// The answer to 183: race blocks ("nnnn" race number, 14-character name,
// SOH, TAB, the level records each ended by SOH, another SOH, and a closing
// TAB). `duiven` gives a race's number of pigeons: no pool count may be
// larger (nothing: not bounded).
struct TipesPoulblok {
    QString vluchtnr;
    QString naam;
    QList<TipesNiveau> niveaus;
};
struct TipesPoullijsten {
    QList<TipesPoulblok> blokken;
    std::optional<Antwoordfout> fout;
};
TipesPoullijsten tipesPoullijsten(const QByteArray &antwoord, bool oud,
                                  const std::function<int(const QString &vluchtnr)> &duiven = {});

// The answer to 195: nothing for a clock that gives no times (EOT alone).
struct TipesKloktijdenAntwoord {
    std::optional<TipesKloktijden> tijden;
    std::optional<Antwoordfout> fout;
};
TipesKloktijdenAntwoord tipesKloktijden(const QByteArray &antwoord);

// The answer to 187: the entries split at TAB, indexed from 0.
struct TipesApparatenlijst {
    QStringList apparaten;
    std::optional<Antwoordfout> fout;
};
TipesApparatenlijst tipesApparatenlijst(const QByteArray &antwoord);

// The message for an answer refused: the command and the record named,
// nothing stored.
QString tipesAntwoordMelding(quint8 commando, const Antwoordfout &f);
inline const char *const TipesAntwoordTitel = "Antwoord van de klok";

} // namespace qor::clocks
