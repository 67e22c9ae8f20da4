#pragma once
// The records of the race exchange file, each built from plain values: what
// the writers read from the stores, and the lines they make of it. Widths,
// fills and formats are those every reader of the file expects.

#include "core/recordstore.h"
#include "exchange/udpline.h"
#include "race_setup/poolsystem.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace qor::racefile {

// A pool-sheet line carries the counts of at most this many named pools.
inline constexpr int kMaxGenoemdePoules = 33;

struct Poulestaat {
    QString pkey, lokaal, lid, org, niv, uitslag, betaald;
    std::array<int, AantalPoules + 1> telling{};   // 1 "Inleg", 2..36 "Poul 1".."Poul Z"
    int invlieg = 0, zondag = 0;
};

struct Lidgegevens {
    QString naam, adres, postcode, woonplaats, telefoon, noord, oost, ladies;
};

struct Klokgegevens {
    QString ver, lid, serienr;
    int kloknr = 0, type = 0, invoer = 0;
    QDateTime zetslag, mklok, lklok;
};

struct Duifgegevens {
    QString ver, lid, sexe, land, aluring, constTijd, vlmerk, kontrTijd, chipring, kontrole, gewijzigd, crc, ornik,
        esa, efa;
    int jaar = 0, get1 = 0, band1 = 0, band2 = 0, kloknr1 = 0, kloknr2 = 0, dag = 0, vak = 0, getLL = 0;
    QDateTime ingekorfd;
    double snelheid = 0;
    qint64 ringnummer = 0;   // "Alu-ring" as a number: with "Jaar" the key of the pigeon's loft ring
};

// The key of a pigeon's loft ring in the loft-ring store.
QString hokkey(const Duifgegevens &d);
// A loft-ring key of the usual form, a year and a ring number of at most 15
// digits as ringkey() writes them (or an older register's four-digit year), as
// one number; 0 for any other
// key. A key gives the same number from its year and ring number as from its
// text: a writer looks up tens of thousands of rings, and a table of numbers
// costs far less than one of texts.
quint64 hokgetal(int jaar, qint64 ringnummer);
quint64 hokgetal(QStringView pkey);
// Whether a pigeon gets a Ladies League line.
bool ladiesduif(int getLL, const QString &aluring);

// What a pigeon's loft ring adds.
struct Hokring {
    QDate vaccindatum;   // set when the ring is vaccinated and has a date
    int korf = 0;
    QString ladies;
};

struct Kopgegevens {
    QDateTime losdatum, nu;
    qint32 npoLoscode = 0;
    QString wedvluchtnaam, breedte, lengte, korteNaam, inkorflokaal;
    int vluchtnr = 1;
};

// The stores read in the order of an index; `stap` is called per record.
// Each is false when a store that is open could not be read (its lastError()
// says why): a file without those records must not be written. A store that
// is not open reads as empty.
bool leesPoulestaten(RecordStore &vspoule, const QString &index, QList<Poulestaat> &staten);
bool leesDuivenstore(RecordStore &duif, QList<Duifgegevens> &duiven, const std::function<void()> &stap = {});
// The same pigeons handed over one by one, so that a writer need not hold
// them all.
bool doorloopDuiven(RecordStore &duif, const std::function<void(const Duifgegevens &)> &duifgegevens);
// What the writer must know of the pigeons before their lines: whether one
// has a speed (a W-file, in `snelheid`); `ring` is handed each pigeon's ring
// year and number and whether it gets a Ladies League line.
bool leesDuivenstatus(RecordStore &duif, bool &snelheid,
                      const std::function<void(int jaar, qint64 ringnummer, bool ladies)> &ring);
bool doorloopKlokken(RecordStore &klok, const std::function<void(const Klokgegevens &)> &klokgegevens);

// The lines as laid out, their last 8 positions waiting for the check code
// that the file computes over the line's bytes as it takes the line.
udp::UdpRegel regel00005(const Kopgegevens &k, bool enkelNiveau);
// `selectie`: the single-level form, which always carries the Sunday flag and
// the name; `avg` leaves the private fields at "0".
udp::UdpRegel regel107(const Poulestaat &p, const Lidgegevens &l, bool avg, bool selectie);
// `tellingen`: the counts of the named pools, three digits each.
udp::UdpRegel regel202(const Poulestaat &p, double niveau, const QString &tellingen, bool enkelNiveau);
udp::UdpRegel regel305(const Klokgegevens &k);
// `nummer` as the writer places it at 33-35; the loft ring, when found (not
// null), gives the vaccination date.
udp::UdpRegel regel407(const Duifgegevens &d, const Hokring *hok, const QDateTime &losdatum, int losdag, int nummer);

// The sex of a pigeon line (column 16), one rule for both writers and the
// reader: the first character of the stored sex; a pigeon without one keeps
// the line's fill "0". Read back, that fill (and a blank, as older
// single-level files wrote it) is no sex: a blank in the store, as a pigeon
// entered without a sex has.
QString udpsexe(const QString &sexe);
QString sexeUitUdp(QStringView veld);
udp::UdpRegel regel807(const Duifgegevens &d, const QString &hokkey, const Hokring *hok);
struct Cijfers;
udp::UdpRegel regel904(const Cijfers &c, const QString &korteNaam, const QString &versie);

// The day a pigeon was clocked: its weekday number (Friday = 1) counted from
// the release's weekday, within the week after the release.
QDate klokdatum(const QDateTime &losdatum, int losdag, int dag);

} // namespace qor::racefile
