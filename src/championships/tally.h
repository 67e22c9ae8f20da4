#pragma once
// The records of a championship store while one race is added to it or taken
// out of it: the records the work needs are read into memory (all of them,
// only those with something in the race column, or each one when the work
// first asks for its key); the calculation finds and changes competitors
// there, and at the end only the changed records are written back, each with
// only its changed fields (a race changes a few of the 89). Records are found
// under their key `Sleutel`, which compares without regard to case; of two
// stored records under one key the first stored is the one found.

#include "championships/correction.h"
#include "championships/kamplog.h"
#include "championships/store.h"
#include "results/prizefile.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qor {

class KeyedFile;

namespace kampioen {

class Werkset {
public:
    enum class Lezing {
        Alles,           // every record, at once
        OpVraag,         // a record when its key is first asked for
        MetRaceWaarde,   // those a correction of the race column changes: see elk() and legen()
    };
    Werkset(KeyedFile &bestand, int novlucht, Lezing lezing = Lezing::Alles);
    // The same on a store as it is kept on disk: only the competitors the
    // work asks for are read, and each changed one is appended whole.
    Werkset(Kamplog &log, int novlucht, Lezing lezing = Lezing::Alles);

    // False when the store could not be read: nothing may then be counted,
    // or stored records would be taken for new ones and overwritten; nothing
    // is then written.
    bool gelezen() const { return m_gelezen; }

    // The competitor's record, or nullptr when the store has none.
    Kamprecord *zoek(const QString &sleutel);
    // Reads the stored records of `sleutels` not read yet in one go, ahead
    // of the zoek that asks for them: only the fields numbered in `velden`
    // when given (those the count reads and changes; the others are then
    // empty in the record and are not written).
    void voorlezen(const QStringList &sleutels, const QList<int> &velden = {});
    // A new record under `sleutel` (it must not exist).
    Kamprecord &nieuw(const QString &sleutel);
    // The record was changed; `totaalbijwerken` false keeps its Kamppunt.
    void gewijzigd(Kamprecord &rec, bool totaalbijwerken = true);

    double &vlucht(Kamprecord &rec) { return rec.V[size_t(m_kolom)]; }
    const Veldnummers &nummers() const { return m_nummers; }
    int kolom() const { return m_kolom + 1; }
    // Every record read when the set was made, in storage order. Made for
    // a correction (Lezing::MetRaceWaarde), these are the records with
    // something above 0 in the race column.
    void elk(const std::function<void(Kamprecord &)> &doe);
    // Made for a correction, the records that hold nothing above 0 in the
    // race column but something in the fields the correction empties (most
    // often a prize of the race before) are not read: all the correction
    // does to them is empty those fields. Where a count can add to stored
    // records without reading them (see zoek()), they are emptied when the
    // changed records are written, each one the count adds to in the same
    // statement; otherwise this empties them in the store at once and a
    // count reads them afterwards as they then stand. False when the store
    // refused it.
    [[nodiscard]] bool legen();

    // Writes every changed record, its total made from `maxv` and `telling`
    // where asked: the stored ones in storage order, then the new ones in
    // the order they were made. Returns the records the store refused (every
    // changed one when the store could not be read).
    [[nodiscard]] int wegschrijven(int maxv, int telling);

private:
    struct Ingang {
        bool inBestand = false;   // the store holds it (under record key `pk`)
        // Not read: `rec` holds what the count added to its race value,
        // Score, Prijs and Prijsget (see Bijteller), the rest is unknown.
        bool blind = false;
        bool geleegd = false;     // not read, and its race counters still to be emptied
        qint64 id = 0;            // its identity in the store when read from it (0: unknown)
        bool gewijzigd = false;
        bool totaal = true;
        QString pk;
        std::unique_ptr<Kamprecord> oud;   // as stored, for a record read from the store or written
        Kamprecord rec;
    };
    // Entries in blocks: references stay valid as it grows, and the
    // thousands of entries of a race take a few allocations, not one each.
    class Ingangen {
    public:
        Ingang &operator[](size_t i) { return m_blokken[i / Blok][i % Blok]; }
        Ingang &emplace_back()
        {
            if (m_aantal % Blok == 0)
                m_blokken.push_back(std::make_unique<Ingang[]>(Blok));
            return (*this)[m_aantal++];
        }
        size_t size() const { return m_aantal; }

    private:
        static constexpr size_t Blok = 256;
        std::vector<std::unique_ptr<Ingang[]>> m_blokken;
        size_t m_aantal = 0;
    };
    static QString vorm(const QString &sleutel);
    // The identity of the first stored record under the key `k` (as vorm()
    // gives it) not read yet (taken out when `nemen`); none when the store
    // has none, or it could not be read (gelezen() is then false).
    std::optional<qint64> opgeslagen(const QString &k, bool nemen);
    QSet<QString> m_afwezig;   // keys looked up in a store kept on disk and not found
    // Takes the record `r` in as stored under `pk` with identity `id` (0:
    // unknown).
    void opnemen(qint64 id, const QString &pk, Kamprecord r);
    // Takes in the stored records with identities `ids`, read whole (or the
    // fields `velden` of them); false when the store could not be read.
    bool leesHeel(const QList<qint64> &ids, const QList<int> &velden = {});
    KeyedFile *m_bestand = nullptr;   // one of the two
    Kamplog *m_log = nullptr;
    QList<qint64> m_legen;              // see legen()
    std::vector<qint64> m_nogLegen;     // emptied by wegschrijven(), in storage order
    QList<int> m_legevelden;
    int m_kolom;
    Veldnummers m_nummers;
    bool m_gelezen = true;
    // The stored keys not read yet, each with the identity of the first
    // record stored under it. A store of tens of thousands of competitors is
    // looked over at every race: one sorted table of fixed keys, not a hash
    // of strings.
    class Ongelezen {
    public:
        // A key as vorm() gives it with its letters small, as the store's
        // key index orders them (its walk then comes sorted); 0 after its end.
        using Vorm = std::array<char16_t, 16>;
        static Vorm van(QStringView gevormd);
        static Vorm vanOpgeslagen(QUtf8StringView sleutel);
        void reserve(qsizetype n) { m_rij.reserve(size_t(n)); }
        void erbij(const Vorm &k, qint64 id) { m_rij.push_back({k, id, false}); }
        // After the last erbij(): the first stored record of each key.
        void ordenen();
        // The identity under `k`, taken out when `nemen`.
        std::optional<qint64> zoek(const Vorm &k, bool nemen);
        template<typename F> void elk(F doe) const
        {
            for (const Plek &p : m_rij)
                if (!p.genomen)
                    doe(p.id);
        }

    private:
        struct Plek {
            Vorm sleutel;
            qint64 id;
            bool genomen;
        };
        std::vector<Plek> m_rij;
    };
    Ongelezen m_ongelezen;
    Ingang &ingang(const QString &vormsleutel);
    Ingangen m_ingangen;                // the stored records first, in storage order
    int m_opgeslagen = 0;               // how many of them the store held
    QHash<QString, int> m_index;        // position in m_ingangen by key in capitals
    std::vector<int> m_volgorde;        // changed records, in the order first changed
    bool m_naCorrectie = false;   // made for a correction (Lezing::MetRaceWaarde)
    // After the correction emptied the race counters of every stored record
    // not read, such a record is not read when the count asks for it: see
    // zoek() and wegschrijven().
    bool m_blind = false;
};

// `korrigeer` and `Berekenen` without writing the records: what they read and
// changed waits in `set` (made by the first when empty, carried on by the
// next) for its wegschrijven, which the caller makes when no melding came.
// On a keyed file or on a store as kept on disk (Kamplog).
template<typename Bestand>
Correctie korrigeerIn(Bestand &bestand, const QString &wedvluchtcode, const Kampioenschap &regels, bool verwijderen,
                      const std::function<void(int, int)> &voortgang, std::optional<Werkset> &set);
struct Rekeninvoer;
struct Rekenuitkomst;
template<typename Bestand>
Rekenuitkomst berekenenIn(const Rekeninvoer &invoer, Bestand &bestand, std::optional<Werkset> &set);

// The member championships with designated and non-designated limits (kinds
// 2, 4, 8, 9, 12, 15 and 16): one prize pigeon with points above 0. True
// when it counted for its member.
struct Rekeninvoer;
bool telLid(Werkset &set, const Rekeninvoer &invoer, const PrRecord &p, double punten);

// "Hoogste percentage": the record's pigeons entered and prizes over its
// best `maxv` races, and its percentage as the season total.
void percentageTotalen(Kamprecord &r, int maxv);

} // namespace kampioen
} // namespace qor
