#include "exchange/racefile.h"

#include "core/kix.h"
#include "core/records.h"
#include "core/storebatch.h"
#include "exchange/eigenbestanden.h"
#include "exchange/racefilerecords.h"
#include "exchange/udpline.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/safefile.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>

#include <memory>
#include <optional>
#include <vector>

namespace qor::racefile {

namespace {

using values::Format;

const QString kCodeTitel = QStringLiteral(" Vluchtcode wedvlucht invoeren ");
const QString kCodeVraag = QStringLiteral("Enter de vluchtcode van deze wedvlucht. b.v. A25");
const QString kStationTitel = QStringLiteral(" NPO-nummer inzetlokaal invoeren ");
const QString kStationVraag = QStringLiteral("Enter NPO-nummer inzetlokaal. b.v. 2466 en evt. overige informatie\n"
                                             "Bij UDP-bestanden naar Zezaridov alleen het NPO-nummer inzetlokaal invoeren!");
const QString kZezaridovTeLang = QStringLiteral("In de naam van UDP-bestanden naar zezaridov mag alleen het NPO-nummer "
                                                "van het inzetlokaal staan. Probeer het opnieuw!");

// The running counter of the progress report.
class Voortgang {
public:
    explicit Voortgang(const Koppeling &k) : m_k(k) {}
    void stap()
    {
        m_waarde = (m_waarde + 1) % 250;
        if (m_k.voortgang)
            m_k.voortgang(m_waarde);
    }
    void status(const QString &tekst) const
    {
        if (m_k.status)
            m_k.status(tekst);
    }

private:
    const Koppeling &m_k;
    int m_waarde = 0;
};

// The answers to the two questions.
struct Antwoorden {
    QString codeGetypt;   // as typed (its case kept), without blanks around it
    QString code;         // trimmed, in capitals
    QString station;      // the station text of the file name
    QString kortStation;  // the first four characters of the answer, "0000"
    QString inzetlokaal;  // the first four characters of the answer as typed
};

bool vragen(const Koppeling &k, const QString &tekst, const QString &titel, QString &antwoord)
{
    return k.vraag && k.vraag(tekst, titel, antwoord);
}

void melden(const Koppeling &k, const QString &tekst)
{
    if (k.melding)
        k.melding(tekst);
}

bool vierCijfers(const QString &t)
{
    if (t.size() < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (t.at(i) < u'0' || t.at(i) > u'9')
            return false;
    return true;
}

// Race code and station. An empty or cancelled answer ends the call without a
// word, as does a race code that is not three characters long. A race code or
// station text that cannot be part of a file name ends it with a message.
std::optional<Antwoorden> stelVragen(const Koppeling &k, const QString &codeVraag, const QString &voorstelCode,
                                     bool zezaridov, const QString &voorstel, const QString &voorstelOpnieuw)
{
    Antwoorden a;
    QString code = voorstelCode;
    if (!vragen(k, codeVraag, kCodeTitel, code) || code.isEmpty() || code.trimmed().size() != 3)
        return std::nullopt;
    // A blank typed before or after the code would shift the short file
    // name in the header and trailer: the code is used trimmed everywhere.
    a.codeGetypt = code.trimmed();
    a.code = code.trimmed().toUpper();
    if (!paths::isSafeFileNamePart(a.code)) {
        melden(k, QStringLiteral("De vluchtcode \"%1\" kan geen deel van een bestandsnaam zijn.").arg(a.code));
        return std::nullopt;
    }

    QString antwoord = voorstel;
    if (!vragen(k, kStationVraag, kStationTitel, antwoord) || antwoord.isEmpty())
        return std::nullopt;
    if (zezaridov && antwoord.size() > 4) {
        melden(k, kZezaridovTeLang);
        antwoord = voorstelOpnieuw;
        if (!vragen(k, kStationVraag, kStationTitel, antwoord) || antwoord.isEmpty())
            return std::nullopt;
        antwoord = antwoord.left(4);
    }
    // The station text becomes part of the file name, and its first four
    // characters are read as the station's NPO number: they must be that
    // number, and nothing in the text may lead the file elsewhere.
    const QString station = antwoord.trimmed();
    if (!vierCijfers(station) || (zezaridov && station.size() != 4) || !paths::isSafeFileNamePart(station)) {
        melden(k, QStringLiteral("\"%1\" kan niet in de naam van het UDP-bestand: het NPO-nummer van het "
                                 "inzetlokaal (vier cijfers) moet vooraan staan, en de rest mag geen \"/\", \"\\\", "
                                 "\"..\", \"*\" of \"?\" bevatten. Probeer het opnieuw!")
                      .arg(antwoord));
        return std::nullopt;
    }
    a.station = station;
    a.inzetlokaal = antwoord.left(4);
    a.kortStation = Format(values::Val(antwoord.left(4)), QStringLiteral("0000"));
    return a;
}

// The loft rings of the race's pigeons, read in one walk of the loft-ring
// store (the first ring of a key counts, as a look-up by key finds it). Keys
// of the usual form are held as numbers in one sorted table, any other as
// text; the Ladies League name is kept only for the pigeons whose line
// carries it.
class Hokringen {
public:
    // The rings asked for are known before the walk, which fills in those it
    // finds.
    void vraag(int jaar, qint64 ringnummer, bool ladies)
    {
        if (const quint64 g = hokgetal(jaar, ringnummer))
            m_gevraagd.push_back(g | (ladies ? kLadies : 0));
        else
            m_tekst[ringkey(jaar, ringnummer)].ladies |= ladies;
    }
    void reserveer(qsizetype n) { m_gevraagd.reserve(size_t(qMax<qsizetype>(n, 0))); }

    // False when the store could not be read.
    bool laad(RecordStore &hok)
    {
        std::sort(m_gevraagd.begin(), m_gevraagd.end(),
                  [](quint64 a, quint64 b) { return (a & ~kLadies) < (b & ~kLadies); });
        qsizetype verschillend = 0;
        for (size_t i = 0; i < m_gevraagd.size(); ++i)
            verschillend += i == 0 || (m_gevraagd[i] & ~kLadies) != (m_gevraagd[i - 1] & ~kLadies);
        m_getallen.reserve(size_t(verschillend));
        m_ringen.reserve(size_t(verschillend));
        for (const quint64 g : m_gevraagd) {
            const quint64 sleutel = g & ~kLadies;
            if (m_getallen.empty() || m_getallen.back() != sleutel) {
                m_getallen.push_back(sleutel);
                m_ringen.emplace_back();
            }
            m_ringen.back().ladies |= (g & kLadies) != 0;
        }
        m_gevraagd = {};
        if (!hok.isOpen() || (m_getallen.empty() && m_tekst.isEmpty()))
            return true;
        static const QStringList velden{QStringLiteral("Pkey"), QStringLiteral("Vaccin"), QStringLiteral("Korf"),
                                        QStringLiteral("Datum-vaccin"), QStringLiteral("Ladies-L")};
        return hok.readAll(QStringLiteral("Pkey"), velden, [&](const RecordStore::Row &rij) {
            const QString sleutel = rij.text(0);
            Ring *r = nullptr;
            if (const quint64 g = hokgetal(sleutel)) {
                const qsizetype i = plaats(g);
                r = i < 0 ? nullptr : &m_ringen[size_t(i)];
            } else if (!m_tekst.isEmpty()) {
                const auto it = m_tekst.find(sleutel);
                r = it == m_tekst.end() ? nullptr : &*it;
            }
            if (!r || r->gevonden)
                return;
            r->gevonden = true;
            if (rij.integer(1) != 0) {
                const QDateTime datum = rij.dateTime(3);
                if (datum.isValid())
                    r->hokring.vaccindatum = datum.date();
            }
            r->hokring.korf = rij.integer(2);
            if (r->ladies)
                r->hokring.ladies = rij.text(4);
        });
    }

    // The ring of a pigeon, null when the store has none.
    const Hokring *zoek(int jaar, qint64 ringnummer) const
    {
        const Ring *r = nullptr;
        if (const quint64 g = hokgetal(jaar, ringnummer)) {
            const qsizetype i = plaats(g);
            r = i < 0 ? nullptr : &m_ringen[size_t(i)];
        } else if (const auto it = m_tekst.constFind(ringkey(jaar, ringnummer)); it != m_tekst.cend())
            r = &*it;
        return r && r->gevonden ? &r->hokring : nullptr;
    }

private:
    static constexpr quint64 kLadies = quint64(1) << 63;   // above every key's bits

    struct Ring {
        Hokring hokring;
        bool ladies = false;     // its Ladies League name is wanted
        bool gevonden = false;
    };

    // The place of a key in m_getallen, -1 when it was not asked for.
    qsizetype plaats(quint64 getal) const
    {
        const auto it = std::lower_bound(m_getallen.begin(), m_getallen.end(), getal);
        return it == m_getallen.end() || *it != getal ? -1 : qsizetype(it - m_getallen.begin());
    }

    std::vector<quint64> m_gevraagd;   // the keys asked for, with the Ladies bit
    std::vector<quint64> m_getallen;   // the same keys sorted, once each
    std::vector<Ring> m_ringen;        // by their place in m_getallen
    QHash<QString, Ring> m_tekst;
};

// The file in the making. Each line is converted once, sealed with the check
// code of its own bytes, and counted into the trailer's figures as it is
// taken, so that those figures describe exactly the bytes on disk without a
// second pass over the file. The bytes go to the file in blocks as they come
// (a race file need not be held whole); the file is in place only once
// sluit() succeeds, and a failure to open or write it is reported there.
class Bestand {
public:
    void open(const QString &pad)
    {
        m_pad = pad;
        m_file = std::make_unique<SafeFileWriter>(pad);
    }

    // Writes what is left and puts the file in place; false with `fout`
    // saying why when it could not be written. A file of the same name that
    // this program did not write (one received from another station) is
    // moved aside first, and `apart` names where it went.
    bool sluit(QString &fout, const QDateTime &moment, QString &apart)
    {
        if (!m_weigering.isEmpty()) {
            fout = m_weigering;   // the file is not put in place
            return false;
        }
        schrijf();
        fout.clear();
        if (!m_file)
            return false;
        const eigenbestand::Vrijgemaakt vrij = eigenbestand::vrijmaken(m_pad, moment);
        if (!vrij.gelukt) {
            fout = vrij.fout;
            return false;
        }
        apart = vrij.apart;
        if (!m_file->commit(&fout))
            return false;
        // Without its entry the file counts as received the next time and
        // is kept then: nothing is lost, so the file written stands.
        (void)eigenbestand::vastleggen(m_pad);
        return true;
    }

    // A line with a value that does not fit its field is not taken, and the
    // file then is not made (sluit() says why).
    bool geweigerd(const udp::UdpRegel &regel)
    {
        if (regel.weigering().isEmpty())
            return false;
        if (m_weigering.isEmpty())
            m_weigering = regel.weigering();
        return true;
    }

    void voegToe(const udp::UdpRegel &regel)
    {
        if (geweigerd(regel))
            return;
        maak(m_bytes, regel);
        if (m_bytes.size() >= kBlok)
            schrijf();
    }

    // A line that follows all lines taken meanwhile: made and counted now,
    // held as bytes until voegApartToe().
    void zetApart(const udp::UdpRegel &regel)
    {
        if (geweigerd(regel))
            return;
        maak(m_apart, regel);
        ++m_apartRegels;
    }
    // The lines set apart follow; returns how many.
    int voegApartToe()
    {
        schrijf();
        std::swap(m_bytes, m_apart);
        schrijf();
        m_apart = QByteArray();
        return std::exchange(m_apartRegels, 0);
    }

    // The trailer's figures over the lines taken so far.
    Cijfers cijfers() const
    {
        Cijfers c;
        c.regels = m_regels + 1;
        for (size_t i = 0; i < m_som.size(); ++i)
            c.kontrole[i] = values::Format(double(m_som[i]), QStringLiteral("000000000000000"));
        c.aantal = m_aantal;
        return c;
    }

    int regels() const { return m_regels; }

private:
    static constexpr qsizetype kBlok = 256 * 1024;
    QString m_weigering;

    // Appends the line's bytes, sealed, with CR LF, to `uit` and counts them.
    void maak(QByteArray &uit, const udp::UdpRegel &regel)
    {
        const qsizetype begin = uit.size();
        const QString tekst = regel.tekst();
        // Grow by doubling: appending tens of thousands of lines one by one
        // would otherwise copy the file made so far again and again. A line
        // never has more bytes than characters.
        if (uit.capacity() < begin + tekst.size() + 2)
            uit.reserve(qMax(2 * uit.capacity(), begin + tekst.size() + 2));
        codec::appendCp1252(uit, tekst);
        char *r = uit.data() + begin;
        const qsizetype lengte = uit.size() - begin;
        if (lengte >= udp::kControlecodeLengte) {
            const qsizetype data = lengte - udp::kControlecodeLengte;
            udp::crc32hexNaar(r, data, r + data);
        }
        tel(r, lengte);
        uit += "\r\n";
        ++m_regels;
    }

    // The bytes made so far go to the file (after a failed write nothing
    // more is written: sluit() reports it).
    void schrijf()
    {
        if (m_file)
            (void)m_file->write(m_bytes);
        m_bytes.truncate(0);
    }

    // Check numbers 0..5: the byte sums of the lines beginning "0000", "10",
    // "20", "30", "40", and of the first 35 characters of the "40" lines;
    // counted lines of the families "10", "20", "30", "40".
    void tel(const char *r, qsizetype lengte)
    {
        const auto begint = [&](const char *familie) {
            const qsizetype n = qsizetype(qstrlen(familie));
            return lengte >= n && std::memcmp(r, familie, size_t(n)) == 0;
        };
        const auto som = [&](qsizetype n) {
            qint64 s = 0;
            for (qsizetype i = 0; i < n; ++i)
                s += quint8(r[i]);
            return s;
        };
        if (begint(udp::kFamilieLosplaats)) {
            m_som[0] += som(lengte);
            return;
        }
        const char *families[] = {udp::kFamilieLid, udp::kFamiliePoule, udp::kFamilieKlok, udp::kFamilieDuif};
        for (size_t f = 0; f < 4; ++f) {
            if (!begint(families[f]))
                continue;
            ++m_aantal[f];
            m_som[f + 1] += som(lengte);
            if (f == 3)
                m_som[5] += som(qMin<qsizetype>(35, lengte));
            return;
        }
    }

    QString m_pad;
    std::unique_ptr<SafeFileWriter> m_file;
    QByteArray m_bytes;
    QByteArray m_apart;
    int m_apartRegels = 0;
    int m_regels = 0;
    std::array<qint64, 6> m_som{};
    std::array<int, 4> m_aantal{};
};

// The pool counts of a sheet for the named pools of its pool system. A pool
// system with more named pools than the line holds, or a count of more than
// three digits, refuses the file: a cut line would give the count of one pool
// to another at the calculation station.
std::optional<QString> telling(const Poulestaat &p, const Organisatie &o, const QList<int> &codes, QString &fout)
{
    if (codes.size() > kMaxGenoemdePoules) {
        fout = QStringLiteral("Het poulesysteem van %1 heeft %2 poules met een naam; een poulestaat in het UDP-bestand "
                              "heeft plaats voor %3. Het bestand is niet gemaakt.")
                   .arg(o.naam.trimmed())
                   .arg(codes.size())
                   .arg(kMaxGenoemdePoules);
        return std::nullopt;
    }
    QString t;
    for (int k : codes) {
        const int n = p.telling[size_t(k)];
        if (n < 0 || n > 999) {
            fout = QStringLiteral("De poulestaat van lid %1 (%2) heeft %3 duiven in poule \"%4\"; het UDP-bestand "
                                  "heeft plaats voor 999. Het bestand is niet gemaakt.")
                       .arg(p.lid.trimmed(), o.naam.trimmed())
                       .arg(n)
                       .arg(o.poulenamen[size_t(k)].trimmed());
            return std::nullopt;
        }
        t += Format(n, QStringLiteral("000"));
    }
    return t;
}

// What both writers share once the questions are answered.
class Schrijver {
public:
    Schrijver(Bron &bron, const Invoer &in, const Koppeling &k, bool selectie)
        : m_bron(bron), m_in(in), m_k(k), m_v(k), m_selectie(selectie)
    {
        for (const Organisatie &o : in.organisaties)
            m_codes.append(genoemdePoules(o.poulenamen));
    }

    Voortgang &voortgang() { return m_v; }
    Hokringen &hokringen() { return m_hok; }
    Bestand &bestand() { return m_bestand; }
    const QList<int> &codes(int rij) const { return m_codes.at(rij - 1); }

    // A store that could not be read stops the writer: no file is left and
    // nothing is marked. Always false, for the caller to return.
    bool leesfout(Uitkomst &u, const QString &wat, const RecordStore &store)
    {
        u.soort = Uitkomst::Mislukt;
        u.fout = QStringLiteral("De %1 konden niet worden gelezen: %2. Het UDP-bestand is niet gemaakt; er is niets "
                                "als verstuurd gemarkeerd.")
                     .arg(wat, store.lastError());
        m_v.status(u.fout);
        return false;
    }

    // The pigeons in "Lidget" order, held for the writer, and their loft
    // rings; `snelheid`: one has a speed (a W-file).
    bool leesDuiven(Uitkomst &u, bool &snelheid)
    {
        m_v.status(QStringLiteral("bezig met bepalen status UDP-bestand!"));
        if (!leesDuivenstore(m_bron.duif, m_duiven, [this] { m_v.stap(); }))
            return leesfout(u, QStringLiteral("duiven"), m_bron.duif);
        m_hok.reserveer(m_duiven.size());
        snelheid = false;
        for (const Duifgegevens &d : m_duiven) {
            m_hok.vraag(d.jaar, d.ringnummer, false);
            snelheid = snelheid || d.snelheid != 0;
        }
        return m_hok.laad(m_bron.hok) || leesfout(u, QStringLiteral("hokringen"), m_bron.hok);
    }
    const QList<Duifgegevens> &duiven() const { return m_duiven; }

    // The same answer for a writer that walks the pigeons as it writes them.
    bool bepaalStatus(Uitkomst &u, bool &snelheid)
    {
        m_v.status(QStringLiteral("bezig met bepalen status UDP-bestand!"));
        m_hok.reserveer(m_bron.duif.recordCount());
        if (!leesDuivenstatus(m_bron.duif, snelheid, [this](int jaar, qint64 ringnummer, bool ladies) {
                m_hok.vraag(jaar, ringnummer, ladies);
                m_v.stap();
            }))
            return leesfout(u, QStringLiteral("duiven"), m_bron.duif);
        return m_hok.laad(m_bron.hok) || leesfout(u, QStringLiteral("hokringen"), m_bron.hok);
    }

    // One "107" per member, from his first sheet that `mee` takes; a member
    // who is not in the member store gets none. The members are read in one
    // walk of the store.
    bool leden(Uitkomst &u, const QList<Poulestaat> &staten, const std::function<bool(const Poulestaat &)> &mee)
    {
        m_v.status(QStringLiteral("Bezig met het opslaan van de leden-gegevens."));
        if (!leesLeden())
            return leesfout(u, QStringLiteral("leden"), m_bron.lid);
        QString vorige;
        bool eerste = true;
        for (const Poulestaat &p : staten) {
            m_v.stap();
            if (!mee(p) || (!eerste && p.lid == vorige))
                continue;
            const Lidgegevens *l = lid(p.lid);
            if (!l)
                continue;
            m_bestand.voegToe(regel107(p, *l, m_in.avg, m_selectie));
            vorige = p.lid;
            eerste = false;
        }
        m_leden.clear();
        return true;
    }

    bool klokken(Uitkomst &u)
    {
        m_v.status(QStringLiteral("Bezig met het opslaan van de klok-gegevens."));
        return doorloopKlokken(m_bron.klok,
                               [this](const Klokgegevens &k) {
                                   m_bestand.voegToe(regel305(k));
                                   m_v.stap();
                               })
               || leesfout(u, QStringLiteral("klokken"), m_bron.klok);
    }

    // Writes the file, with its trailer, and marks the sheets. Fills the
    // outcome's figures and path.
    void afsluiten(Uitkomst &u, const QString &korteNaam, const QStringList &temarkeren)
    {
        m_v.status(QStringLiteral("Bezig met het berekenen van de kontrole-getallen!"));
        for (int i = 0; i < m_bestand.regels(); ++i)
            m_v.stap();
        u.cijfers = m_bestand.cijfers();
        m_bestand.voegToe(regel904(u.cijfers, korteNaam, m_in.versie.isEmpty() ? udp::programmaversie() : m_in.versie));

        QString fout;
        if (!m_bestand.sluit(fout, m_in.nu.isValid() ? m_in.nu : Clock::currentDateTime(), u.apartGezet)) {
            u.soort = Uitkomst::Mislukt;
            u.fout = QStringLiteral("Het UDP-bestand %1 kon niet worden geschreven: %2. Er is niets als verstuurd "
                                    "gemarkeerd.")
                         .arg(QDir::toNativeSeparators(u.pad), fout);
            if (!u.apartGezet.isEmpty())
                u.fout += QStringLiteral(" Het bestand dat er al stond is bewaard als %1.")
                              .arg(QDir::toNativeSeparators(u.apartGezet));
            m_v.status(u.fout);
            return;
        }
        if (!markeren(temarkeren, u))
            return;
        u.soort = Uitkomst::Gemaakt;
        const QString zoek = QLatin1Char('W') + u.wedvluchtcode.toUpper();
        u.udpwbestand = int(u.pad.toUpper().indexOf(zoek)) + 1;
        m_v.status(QStringLiteral("Bezig met het printen van de aanbiedingsbrief."));
    }

private:
    // Every member of the member store by his number, the first of a number
    // as a look-up by number finds him.
    bool leesLeden()
    {
        RecordStore &lid = m_bron.lid;
        m_leden.clear();
        m_langsteNummer = 0;
        if (!lid.isOpen())
            return true;
        static const QStringList velden{
            QStringLiteral("NPO-lidnr"),  QStringLiteral("Naam op uitslag"), QStringLiteral("Naam"),
            QStringLiteral("Adres"),      QStringLiteral("Postcode"),        QStringLiteral("Woonplaats"),
            QStringLiteral("Telefoon"),   QStringLiteral("GPS-Noord"),       QStringLiteral("GPS-Oost"),
            QStringLiteral("Reserve.")};
        return lid.readAll(QStringLiteral("NPO-lidnr"), velden, [this](const RecordStore::Row &r) {
            const QString nummer = r.text(0);
            m_langsteNummer = qMax(m_langsteNummer, nummer.size());
            if (m_leden.contains(nummer))
                return;
            Lidgegevens l;
            l.naam = naamopuitslag(r.text(1), r.text(2));
            l.adres = r.text(3);
            l.postcode = r.text(4);
            l.woonplaats = r.text(5);
            l.telefoon = r.text(6);
            l.noord = r.text(7);
            l.oost = r.text(8);
            l.ladies = r.text(9);
            m_leden.insert(nummer, l);
        });
    }

    // The member a look-up of `nummer` in the member store finds, null when
    // none. The store holds its numbers without trailing blanks, and cuts a
    // longer number to the field's width: a number longer than all it holds
    // is looked up there.
    const Lidgegevens *lid(const QString &nummer)
    {
        qsizetype n = nummer.size();
        while (n > 0 && nummer.at(n - 1) == u' ')
            --n;
        if (n <= m_langsteNummer) {
            const auto it = m_leden.constFind(nummer.left(n));
            return it == m_leden.cend() ? nullptr : &*it;
        }
        RecordStore &lid = m_bron.lid;
        lid.setIndex(QStringLiteral("NPO-lidnr"));
        if (!lid.isOpen() || lid.seek(nummer) != 0)
            return nullptr;
        const auto it = m_leden.constFind(lid.text(QStringLiteral("NPO-lidnr")));
        return it == m_leden.cend() ? nullptr : &*it;
    }

    // `Status` := 1 on every sheet the file carries, once the file is in place.
    bool markeren(const QStringList &sleutels, Uitkomst &u)
    {
        RecordStore &vs = m_bron.vspoule;
        StoreBatch batch;
        vs.setIndex(QStringLiteral("Pkey"));
        for (const QString &s : sleutels) {
            if (vs.seek(s) != 0) {
                u.soort = Uitkomst::Mislukt;
                u.fout = QStringLiteral("Het UDP-bestand is gemaakt, maar poulestaat %1 is niet meer te vinden en kon "
                                        "niet als verstuurd gemarkeerd worden.")
                             .arg(s);
                return false;
            }
            vs.setField(QStringLiteral("Status"), 1);
            if (!vs.update()) {
                const QString reden = vs.lastError();
                vs.cancelUpdate();
                u.soort = Uitkomst::Mislukt;
                u.fout = QStringLiteral("Het UDP-bestand is gemaakt, maar poulestaat %1 kon niet als verstuurd "
                                        "gemarkeerd worden: %2")
                             .arg(s, reden);
                return false;
            }
            ++u.gemarkeerd;
        }
        if (!batch.commit()) {
            u.soort = Uitkomst::Mislukt;
            u.fout = QStringLiteral("Het UDP-bestand is gemaakt, maar de poulestaten konden niet als verstuurd "
                                    "gemarkeerd worden: %1")
                         .arg(batch.error());
            u.gemarkeerd = 0;
            return false;
        }
        return true;
    }

    Bron &m_bron;
    const Invoer &m_in;
    const Koppeling &m_k;
    Voortgang m_v;
    Hokringen m_hok;
    bool m_selectie;
    QList<QList<int>> m_codes;
    QList<Duifgegevens> m_duiven;
    QHash<QString, Lidgegevens> m_leden;
    qsizetype m_langsteNummer = 0;   // the longest member number in m_leden
    Bestand m_bestand;
};

void vulUitkomst(Uitkomst &u, const Invoer &in, const Antwoorden &a, bool wbestand, const QString &station)
{
    u.wbestand = wbestand;
    u.station = station;
    u.inzetlokaal = a.inzetlokaal;
    u.bestandsnaam = (wbestand ? QStringLiteral("W") : QStringLiteral("D")) + a.code + station.toUpper()
                     + QStringLiteral(".UDP");
    u.korteNaam = ((wbestand ? QStringLiteral("W") : QStringLiteral("D")) + a.codeGetypt + a.kortStation
                   + QStringLiteral(".UDP"))
                      .left(12);
    u.pad = paths::join(in.map, u.bestandsnaam);
    u.wedvluchtnaam = in.wedvlucht.trimmed();
    u.losdatum = in.losdatum;
    u.nu = in.nu;
}

Kopgegevens kop(const Invoer &in, const Uitkomst &u)
{
    Kopgegevens k;
    k.losdatum = in.losdatum;
    k.npoLoscode = in.npoLoscode;
    k.wedvluchtnaam = in.wedvlucht.trimmed();
    k.breedte = in.breedte;
    k.lengte = in.lengte;
    k.korteNaam = u.korteNaam;
    k.vluchtnr = in.vluchtnr;
    k.inkorflokaal = in.inkorflokaal;
    k.nu = in.nu;
    return k;
}

QString slotstatus(const Invoer &in, bool selectie)
{
    if (!in.mail)
        return QStringLiteral("Het bestand is aangemaakt, programma is klaar!");
    return selectie ? QStringLiteral("Het bestand is aangemaakt, S.V.P even geduld bezig met mailen!")
                    : QStringLiteral("Het bestand is aangemaakt, S.V.P wachten of volgende bewerking voltooien!");
}

} // namespace

QChar poulecode(int k)
{
    static const QString codes = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return k >= 1 && k <= AantalPoules ? codes.at(k - 1) : QChar(u'0');
}

QList<int> genoemdePoules(const std::array<QString, AantalPoules + 1> &poulenamen)
{
    QList<int> codes;
    for (int k = 1; k <= AantalPoules; ++k) {
        const QString &naam = poulenamen[size_t(k)];
        if (!naam.isEmpty() && naam.at(0).unicode() >= 33 && naam.at(0).unicode() <= 90)
            codes.append(k);
    }
    return codes;
}

QString leeftijdscode(const QString &wedvluchtcode, Leeftijd leeftijd)
{
    if (wedvluchtcode.isEmpty())
        return wedvluchtcode;
    QChar c = wedvluchtcode.at(0);
    if (leeftijd == Leeftijd::AlleenLateJonge && c == u'K')
        c = u'L';
    if (leeftijd == Leeftijd::AlleenOude && c == u'K')
        c = u'N';
    if (leeftijd == Leeftijd::AlleenVroegeJonge && c == u'K')
        c = u'J';
    if (leeftijd == Leeftijd::AlleenOude && c == u'C')
        c = u'X';
    if (leeftijd == Leeftijd::AlleenVroegeJonge && c == u'C')
        c = u'J';
    return c + wedvluchtcode.mid(1);
}

Uitkomst udpmaken(Bron bron, const Invoer &in, const Koppeling &k)
{
    Uitkomst u;
    u.wedvluchtcode = in.wedvluchtcode;
    Schrijver s(bron, in, k, false);
    Voortgang &v = s.voortgang();

    // The clubs of the sheets decide the Zezaridov offset.
    QList<Poulestaat> staten;
    if (!leesPoulestaten(bron.vspoule, QStringLiteral("Lid"), staten)) {
        s.leesfout(u, QStringLiteral("poulestaten"), bron.vspoule);
        return u;
    }
    QSet<QString> clubs;
    for (const Poulestaat &p : staten) {
        clubs.insert(p.lid.left(4));
        const QString lokaal = p.lokaal.trimmed();
        if (!lokaal.isEmpty() && !u.lokalen.contains(lokaal))
            u.lokalen.append(lokaal);
        v.stap();
    }
    const int offset = clubs.size() >= 2 && values::Val(in.inkorflokaal) < 2620 ? 5000 : 0;

    const QString site = udp::losplaatsdeel(in.wedvlucht.trimmed());
    const QString voorstel = in.zezaridov ? in.inkorflokaal.left(4)
                                          : in.inkorflokaal + QLatin1Char('-') + site + QStringLiteral("-alle-niveaus");
    const std::optional<Antwoorden> a =
        stelVragen(k, kCodeVraag, in.wedvluchtcode, in.zezaridov, voorstel, in.inkorflokaal.left(4));
    if (!a)
        return u;
    QString station = a->station;
    if (in.zezaridov && offset == 5000)
        station = Format(values::Val(station) + 5000, QStringLiteral("0000"));

    bool w = false;
    if (!s.bepaalStatus(u, w))
        return u;
    vulUitkomst(u, in, *a, w, station);
    Bestand &f = s.bestand();
    f.open(u.pad);

    v.status(QStringLiteral("Bezig met het opslaan van de losplaats-gegevens."));
    f.voegToe(regel00005(kop(in, u), false));

    if (!s.leden(u, staten, [](const Poulestaat &) { return true; }))
        return u;

    v.status(QStringLiteral("Bezig met het opslaan van de poule-gegevens."));
    QStringList temarkeren;
    for (const Poulestaat &p : staten) {
        if (p.invlieg != 0 || values::Val(p.niv) <= 0)
            continue;
        QString tellingen;
        for (int r = 1; r <= in.organisaties.size(); ++r) {
            if (in.organisaties.at(r - 1).niveau == p.niv.trimmed()) {
                QString fout;
                const std::optional<QString> t = telling(p, in.organisaties.at(r - 1), s.codes(r), fout);
                if (!t) {
                    u.soort = Uitkomst::Mislukt;
                    u.fout = fout;
                    v.status(fout);
                    return u;
                }
                tellingen = *t;
                break;
            }
        }
        f.voegToe(regel202(p, values::Val(p.niv), tellingen, false));
        temarkeren.append(p.pkey);
        v.stap();
    }

    if (!s.klokken(u))
        return u;

    v.status(QStringLiteral("Bezig met het opslaan van de duiven-gegevens."));
    // The Ladies League lines follow all pigeon lines; they are made as the
    // pigeons pass, so that the pigeons need not be held.
    if (!doorloopDuiven(bron.duif, [&](const Duifgegevens &d) {
            const Hokring *hok = s.hokringen().zoek(d.jaar, d.ringnummer);
            f.voegToe(regel407(d, hok, in.losdatum, in.losdag, d.get1));
            v.stap();
            if (ladiesduif(d.getLL, d.aluring))
                f.zetApart(regel807(d, hokkey(d), hok));
        })) {
        s.leesfout(u, QStringLiteral("duiven"), bron.duif);
        return u;
    }
    for (int i = f.voegApartToe(); i > 0; --i)
        v.stap();

    s.afsluiten(u, u.korteNaam, temarkeren);
    if (!u.gelukt())
        return u;
    u.slotstatus = slotstatus(in, false);
    v.status(u.slotstatus);
    return u;
}

namespace {

enum class Klasse { Jong, Jarig, Oud };

Klasse klasse(int jaar, int losjaarcijfer)
{
    const int c = ((jaar % 10) + 10) % 10;
    if (c == losjaarcijfer)
        return Klasse::Jong;
    if (c == (losjaarcijfer + 9) % 10)
        return Klasse::Jarig;
    return Klasse::Oud;
}

// Whether the age choice takes the pigeon, and the number it then gets.
std::optional<int> selectienummer(Leeftijd keuze, const Duifgegevens &d, Klasse kl, const Hokring *hok, int niveau,
                                  int vorige)
{
    switch (keuze) {
    case Leeftijd::AlleDuiven:
        return d.get1;
    case Leeftijd::AlleJonge:
        return kl == Klasse::Jong ? std::optional<int>(vorige + 1) : std::nullopt;
    case Leeftijd::AlleenJarige:
        if (kl != Klasse::Jarig)
            return std::nullopt;
        if (niveau == 7)
            return d.get1;
        return d.getLL > 0 ? d.getLL : vorige + 1;
    case Leeftijd::AlleenOude:
        return kl == Klasse::Oud ? std::optional<int>(vorige + 1) : std::nullopt;
    case Leeftijd::AlleenLateJonge:
        return kl == Klasse::Jong && hok && hok->korf == 0 ? std::optional<int>(vorige + 1) : std::nullopt;
    case Leeftijd::AlleenVroegeJonge:
        return kl == Klasse::Jong && hok && hok->korf != 0 ? std::optional<int>(vorige + 1) : std::nullopt;
    case Leeftijd::OudeEnJarige:
        return kl != Klasse::Jong ? std::optional<int>(vorige + 1) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

Uitkomst udpmakenselectie(Bron bron, const Invoer &in, const Koppeling &k)
{
    Uitkomst u;
    u.selectie = true;
    u.wedvluchtcode = leeftijdscode(in.wedvluchtcode, in.leeftijd);
    if (in.organisatierij < 1 || in.organisatierij > in.organisaties.size()) {
        u.soort = Uitkomst::Mislukt;
        u.fout = QStringLiteral("Er is geen organisatie gekozen: het UDP-bestand is niet gemaakt.");
        return u;
    }
    const Organisatie &org = in.organisaties.at(in.organisatierij - 1);
    const int niveau = int(values::ValInt(org.niveau));
    const QString orgcode = org.naam.left(3);
    u.organisatie = org.naam.trimmed();
    u.niveau = niveau;
    const int losjaarcijfer = in.losdatum.date().year() % 10;

    Schrijver s(bron, in, k, true);
    Voortgang &v = s.voortgang();
    const QString site = udp::losplaatsdeel(in.wedvlucht.trimmed());
    const QString voorstel = in.zezaridov ? in.inkorflokaal
                                          : in.inkorflokaal + QLatin1Char('-') + site + QStringLiteral("-niv")
                                                + QString::number(niveau);
    const std::optional<Antwoorden> a =
        stelVragen(k, kCodeVraag + QStringLiteral(" (Max. 3 posities)"), u.wedvluchtcode, in.zezaridov, voorstel,
                   in.inkorflokaal.left(4));
    if (!a)
        return u;

    bool w = false;
    if (!s.leesDuiven(u, w))
        return u;
    vulUitkomst(u, in, *a, w, a->station);
    Bestand &f = s.bestand();
    f.open(u.pad);

    v.status(QStringLiteral("Bezig met het opslaan van de losplaats-gegevens."));
    f.voegToe(regel00005(kop(in, u), true));

    QList<Poulestaat> staten;
    if (!leesPoulestaten(bron.vspoule, QStringLiteral("OrgLid"), staten)) {
        s.leesfout(u, QStringLiteral("poulestaten"), bron.vspoule);
        return u;
    }
    if (!s.leden(u, staten, [&orgcode](const Poulestaat &p) { return p.org == orgcode; }))
        return u;

    v.status(QStringLiteral("Bezig met het opslaan van de poule-gegevens."));
    QStringList temarkeren;
    for (const Poulestaat &p : staten) {
        if (p.org != orgcode || p.invlieg != 0)
            continue;
        QString fout;
        const std::optional<QString> t = telling(p, org, s.codes(in.organisatierij), fout);
        if (!t) {
            u.soort = Uitkomst::Mislukt;
            u.fout = fout;
            v.status(fout);
            return u;
        }
        f.voegToe(regel202(p, niveau, *t, true));
        temarkeren.append(p.pkey);
        v.stap();
    }

    if (!s.klokken(u))
        return u;

    v.status(QStringLiteral("Bezig met het opslaan van de duiven-gegevens."));
    QHash<QString, QList<int>> perLid;
    const QList<Duifgegevens> &duiven = s.duiven();
    for (int i = 0; i < duiven.size(); ++i)
        perLid[duiven.at(i).lid.trimmed()].append(i);
    for (const Poulestaat &p : staten) {
        v.stap();
        if (p.org != orgcode)
            continue;
        v.stap();
        int nummer = 0;
        for (int i : perLid.value(p.lid.trimmed())) {
            const Duifgegevens &d = duiven.at(i);
            const Hokring *hok = s.hokringen().zoek(d.jaar, d.ringnummer);
            const std::optional<int> n = selectienummer(in.leeftijd, d, klasse(d.jaar, losjaarcijfer), hok, niveau, nummer);
            if (!n)
                continue;
            nummer = *n;
            if (nummer > p.telling[1])
                continue;
            f.voegToe(regel407(d, hok, in.losdatum, in.losdag, nummer));
        }
    }

    s.afsluiten(u, u.korteNaam, temarkeren);
    if (!u.gelukt())
        return u;
    u.slotstatus = slotstatus(in, true);
    v.status(u.slotstatus);
    return u;
}

} // namespace qor::racefile
