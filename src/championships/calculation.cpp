#include "championships/calculation.h"

#include "championships/participants.h"
#include "championships/store.h"
#include "championships/tally.h"
#include "core/keyedfile.h"
#include "core/storebatch.h"
#include "exchange/udpline.h"
#include "platform/memory.h"
#include "platform/values.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace qor::kampioen {

// ---- Werkset -------------------------------------------------------------

Werkset::Werkset(Kamplog &log, int novlucht, Lezing lezing)
    : m_log(&log)
    , m_kolom(novlucht - 1)
    , m_nummers(alleVelden())
{
    if (lezing == Lezing::Alles) {
        m_index.reserve(log.info() + 1024);
        m_gelezen = log.leesAlles([this](qint64 id, const QString &pk, Kamprecord &&r) { opnemen(id, pk, std::move(r)); });
        m_opgeslagen = int(m_ingangen.size());
        return;
    }
    // Each key is looked up in the store when the work first asks for it
    // (the first competitor stored under it): a race asks for a fraction of
    // a season's competitors.
    if (m_gelezen && lezing == Lezing::MetRaceWaarde) {
        // A correction reads the competitors with something counted in the
        // race column (it lowers their score and makes their total again);
        // the prize counters of all the others are emptied by legen(). A
        // column beyond the races the store lists holds nothing yet.
        m_naCorrectie = true;
        const QStringList codes = log.readDict(VluchtcodesNaam).split(QLatin1Char('@'));
        int geteld = 0;
        for (int k = 1; k < codes.size(); ++k)
            if (!codes[k].isEmpty())
                geteld = k;
        std::vector<qint64> telden;
        if (novlucht <= geteld)
            m_gelezen = log.metWaarde(novlucht, telden);
        QList<qint64> lezen;
        for (const qint64 id : telden) {
            bool eerste = false;
            m_gelezen = m_gelezen && log.eersteVanSleutel(id, eerste);
            if (eerste)
                lezen << id;
        }
        m_gelezen = m_gelezen && leesHeel(lezen);
    }
    m_opgeslagen = int(m_ingangen.size());
}

Werkset::Werkset(KeyedFile &bestand, int novlucht, Lezing lezing)
    : m_bestand(&bestand)
    , m_kolom(novlucht - 1)
    , m_nummers(veldnummers(bestand))
{
    if (lezing == Lezing::Alles || m_nummers.nr[0] < 1) {
        m_index.reserve(bestand.info() + 1024);
        m_gelezen = bestand.forEachRow({}, [this](qint64 id, const QString &pk, const KeyedFile::Row &rij) {
            opnemen(id, pk, uitRij(rij, m_nummers));
        });
        m_opgeslagen = int(m_ingangen.size());
        return;
    }
    // Which record each key finds: the first stored one.
    m_ongelezen.reserve(bestand.info());
    m_gelezen = bestand.forEachKeyValue(QStringLiteral("Sleutel"), [this](qint64 id, QUtf8StringView sleutel) {
        m_ongelezen.erbij(Ongelezen::vanOpgeslagen(sleutel), id);
    });
    m_ongelezen.ordenen();
    if (m_gelezen && lezing == Lezing::MetRaceWaarde) {
        // The identities of the first stored records, as a table by identity
        // when they lie close together (as they do in a store that only grew).
        qint64 hoogste = 0;
        qsizetype aantal = 0;
        m_ongelezen.elk([&](qint64 id) {
            hoogste = std::max(hoogste, id);
            ++aantal;
        });
        std::vector<char> eerste;
        QSet<qint64> verspreid;
        if (hoogste < 4 * qint64(aantal) + 4096) {
            eerste.assign(size_t(hoogste) + 1, 0);
            m_ongelezen.elk([&](qint64 id) {
                if (id >= 0)
                    eerste[size_t(id)] = 1;
            });
        } else {
            verspreid.reserve(aantal);
            m_ongelezen.elk([&](qint64 id) { verspreid.insert(id); });
        }
        auto isEerste = [&](qint64 id) {
            if (!eerste.empty())
                return id >= 0 && id < qint64(eerste.size()) && eerste[size_t(id)] != 0;
            return verspreid.contains(id);
        };
        // Most of these records were counted in another race and only get
        // their prize counters emptied (legen()): the race column tells them
        // apart. Those with something counted in this race are read whole
        // (the correction lowers their score and makes their total again).
        m_legevelden = correctievelden(m_nummers, novlucht);
        m_naCorrectie = true;
        const int kolomveld = vluchtveldnummer(m_nummers, novlucht);
        QList<qint64> telden;
        m_gelezen = bestand.forEachRowNonZero(m_legevelden, {kolomveld > 0 ? kolomveld : m_nummers.nr[0]},
                                              [&](qint64 id, const QString &, const KeyedFile::Row &rij) {
            if (!isEerste(id))
                return;
            if (kolomveld > 0 && rij.toDouble(kolomveld) > 0)
                telden << id;
            else
                m_legen << id;
        });
        m_gelezen = m_gelezen && leesHeel(telden);
    }
    m_opgeslagen = int(m_ingangen.size());
}

void Werkset::opnemen(qint64 id, const QString &pk, Kamprecord r)
{
    const QString k = vorm(r.Sleutel);
    if (m_index.contains(k))
        return;   // a look-up finds the first stored one
    (void)m_ongelezen.zoek(Ongelezen::van(k), true);
    m_index.insert(k, int(m_ingangen.size()));
    Ingang &in = m_ingangen.emplace_back();
    in.inBestand = true;
    in.id = id;
    in.pk = pk;
    if (!m_log)
        in.oud = std::make_unique<Kamprecord>(r);
    in.rec = std::move(r);
}

bool Werkset::leesHeel(const QList<qint64> &ids, const QList<int> &velden)
{
    if (m_log) {
        // A competitor is read whole: it is written whole.
        return m_log->lees(std::vector<qint64>(ids.begin(), ids.end()),
                           [this](qint64 id, const QString &pk, Kamprecord &&r) { opnemen(id, pk, std::move(r)); });
    }
    return m_bestand->forEachRowOf(ids, velden, [this](qint64 id, const QString &pk, const KeyedFile::Row &rij) {
        opnemen(id, pk, uitRij(rij, m_nummers));
    });
}

// The key as the store compares it: at most the field's 16 characters,
// without trailing blanks, in any case.
QString Werkset::vorm(const QString &sleutel)
{
    // Most keys are stored in that form already: shared, not copied.
    const qsizetype n = sleutel.size();
    bool gevormd = n <= 16 && (n == 0 || sleutel.back() != QLatin1Char(' '));
    for (qsizetype i = 0; gevormd && i < n; ++i) {
        const char16_t c = sleutel[i].unicode();
        gevormd = c < 0x80 && !(c >= u'a' && c <= u'z');
    }
    if (gevormd)
        return sleutel;
    QString k = sleutel.left(16);
    while (k.endsWith(QLatin1Char(' ')))
        k.chop(1);
    return k.toUpper();
}

Werkset::Ongelezen::Vorm Werkset::Ongelezen::van(QStringView gevormd)
{
    Vorm k{};
    const qsizetype n = std::min(gevormd.size(), qsizetype(k.size()));
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = gevormd[i].unicode();
        k[size_t(i)] = c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
    }
    return k;
}

Werkset::Ongelezen::Vorm Werkset::Ongelezen::vanOpgeslagen(QUtf8StringView sleutel)
{
    // Most stored keys are plain ASCII: formed as vorm() forms them, without
    // making a string.
    const qsizetype n = sleutel.size();
    const char *b = sleutel.data();
    bool ascii = true;
    for (qsizetype i = 0; ascii && i < n; ++i)
        ascii = static_cast<unsigned char>(b[i]) < 0x80;
    if (!ascii)
        return van(vorm(sleutel.toString()));
    Vorm k{};
    qsizetype m = std::min(n, qsizetype(k.size()));
    while (m > 0 && b[m - 1] == ' ')
        --m;
    for (qsizetype i = 0; i < m; ++i)
        k[size_t(i)] = char16_t(b[i] >= 'A' && b[i] <= 'Z' ? b[i] - 'A' + 'a' : b[i]);
    return k;
}

void Werkset::Ongelezen::ordenen()
{
    auto eerder = [](const Plek &a, const Plek &b) { return std::tie(a.sleutel, a.id) < std::tie(b.sleutel, b.id); };
    if (!std::is_sorted(m_rij.begin(), m_rij.end(), eerder))
        std::sort(m_rij.begin(), m_rij.end(), eerder);
    m_rij.erase(std::unique(m_rij.begin(), m_rij.end(),
                            [](const Plek &a, const Plek &b) { return a.sleutel == b.sleutel; }),
                m_rij.end());
}

std::optional<qint64> Werkset::Ongelezen::zoek(const Vorm &k, bool nemen)
{
    const auto it = std::lower_bound(m_rij.begin(), m_rij.end(), k,
                                     [](const Plek &p, const Vorm &v) { return p.sleutel < v; });
    if (it == m_rij.end() || it->sleutel != k || it->genomen)
        return std::nullopt;
    if (nemen)
        it->genomen = true;
    return it->id;
}

Werkset::Ingang &Werkset::ingang(const QString &k)
{
    auto it = m_index.constFind(k);
    if (it != m_index.constEnd())
        return m_ingangen[size_t(*it)];
    m_index.insert(k, int(m_ingangen.size()));
    return m_ingangen.emplace_back();
}

Kamprecord *Werkset::zoek(const QString &sleutel)
{
    const QString k = vorm(sleutel);
    auto it = m_index.constFind(k);
    if (it == m_index.constEnd()) {
        const std::optional<qint64> id = opgeslagen(k, true);
        if (!id)
            return nullptr;
        const qint64 nr = *id;
        if (m_blind) {
            // Its race counters are 0 since the correction: what the count
            // adds is kept, and added to the stored record by wegschrijven().
            m_index.insert(k, int(m_ingangen.size()));
            Ingang &in = m_ingangen.emplace_back();
            in.inBestand = true;
            in.blind = true;
            in.geleegd = std::binary_search(m_nogLegen.begin(), m_nogLegen.end(), nr);
            in.id = nr;
            in.rec.Sleutel = sleutel;
            return &in.rec;
        }
        if (!leesHeel({nr}))
            m_gelezen = false;
        it = m_index.constFind(k);
        if (it == m_index.constEnd()) {
            // Gone since its key was read: it must not be taken for a new one.
            m_gelezen = false;
            return nullptr;
        }
    }
    return &m_ingangen[size_t(*it)].rec;
}

void Werkset::voorlezen(const QStringList &sleutels, const QList<int> &velden)
{
    if (m_blind)
        return;   // zoek() needs no record read
    QList<qint64> ids;
    for (const QString &sleutel : sleutels) {
        const QString k = vorm(sleutel);
        if (m_index.contains(k))
            continue;
        if (const std::optional<qint64> id = opgeslagen(k, false))
            ids << *id;
    }
    // One that is not found here is looked for again when asked for.
    if (!ids.isEmpty() && !leesHeel(ids, velden))
        m_gelezen = false;
}

std::optional<qint64> Werkset::opgeslagen(const QString &k, bool nemen)
{
    if (!m_log)
        return m_ongelezen.zoek(Ongelezen::van(k), nemen);
    if (m_afwezig.contains(k))
        return std::nullopt;
    qint64 id = 0;
    if (!m_log->zoekSleutel(k, id)) {
        m_gelezen = false;
        return std::nullopt;
    }
    if (id == 0) {
        m_afwezig.insert(k);
        return std::nullopt;
    }
    return id;
}

Kamprecord &Werkset::nieuw(const QString &sleutel)
{
    Ingang &in = ingang(vorm(sleutel));
    in.rec = Kamprecord();
    in.rec.Sleutel = sleutel;
    return in.rec;
}

bool Werkset::legen()
{
    if (m_log)
        return m_log->legen();
    QList<qint64> ids = std::exchange(m_legen, {});
    m_blind = m_naCorrectie && kanBijtellen(m_nummers, kolom());
    if (!m_blind)
        return m_bestand->putZeroAt(ids, m_legevelden);
    // Left to wegschrijven(): one the count adds to is emptied in the same
    // statement, not written twice.
    m_nogLegen.assign(ids.begin(), ids.end());
    std::sort(m_nogLegen.begin(), m_nogLegen.end());
    return true;
}

void Werkset::elk(const std::function<void(Kamprecord &)> &doe)
{
    for (int i = 0; i < m_opgeslagen; ++i)
        doe(m_ingangen[size_t(i)].rec);
}

void Werkset::gewijzigd(Kamprecord &rec, bool totaalbijwerken)
{
    const QString k = vorm(rec.Sleutel);
    Ingang &in = ingang(k);
    if (!in.gewijzigd)
        m_volgorde.push_back(m_index.value(k));
    in.gewijzigd = true;
    in.totaal = totaalbijwerken;
}

int Werkset::wegschrijven(int maxv, int telling)
{
    if (!m_gelezen)
        return int(m_volgorde.size());
    int fouten = 0;
    // The stored records in storage order, the new ones after them in the
    // order they came: a race changes records all over the store, and
    // visiting its pages in order rather than at random takes a fifth off
    // the writing.
    std::stable_sort(m_volgorde.begin(), m_volgorde.end(), [this](int a, int b) {
        auto plek = [this](int i) {
            const Ingang &in = m_ingangen[size_t(i)];
            return in.inBestand && in.id != 0 ? in.id : std::numeric_limits<qint64>::max();
        };
        return plek(a) < plek(b);
    });
    // The records the correction left to empty that the count does not add
    // to: emptied first, in one statement.
    if (!m_nogLegen.empty()) {
        std::vector<qint64> samen;
        for (const int i : m_volgorde)
            if (const Ingang &in = m_ingangen[size_t(i)]; in.geleegd)
                samen.push_back(in.id);
        std::sort(samen.begin(), samen.end());
        QList<qint64> apart;
        std::set_difference(m_nogLegen.begin(), m_nogLegen.end(), samen.begin(), samen.end(),
                            std::back_inserter(apart));
        if (!m_bestand->putZeroAt(apart, m_legevelden))
            fouten += int(apart.size());
        m_nogLegen.clear();
    }
    std::optional<Bijteller> bijteller;   // made at the first record not read
    for (const int i : m_volgorde) {
        Ingang &in = m_ingangen[size_t(i)];
        if (in.blind) {
            // What the count added, added to the stored record at once.
            if (!bijteller)
                bijteller.emplace(m_nummers, kolom(), maxv, telling);
            if (bijteller->tel(*m_bestand, in.id, in.rec, in.geleegd)) {
                QString sleutel = std::move(in.rec.Sleutel);
                in.rec = Kamprecord();
                in.rec.Sleutel = std::move(sleutel);   // added: nothing more to add
            } else {
                ++fouten;
            }
            in.geleegd = false;
            in.gewijzigd = false;
            continue;
        }
        if (in.totaal)
            in.rec.Kamppunt = kamppunt(nposom(in.rec, maxv, telling));
        bool ok = false;
        if (m_log) {
            // Appended as the competitor's record from now on.
            if (in.inBestand) {
                ok = m_log->bijwerken(in.id, in.rec);
            } else if (const qint64 id = m_log->toevoegen(in.rec.Sleutel, in.rec); id != 0) {
                in.id = id;
                ok = true;
            }
        } else {
            ok = in.inBestand ? bijwerken(*m_bestand, in.pk, *in.oud, in.rec, m_nummers, in.id)
                              : schrijven(*m_bestand, in.rec, m_nummers);
        }
        if (!ok) {
            ++fouten;
        } else {
            if (!in.inBestand)
                in.pk = in.rec.Sleutel;
            in.inBestand = true;
            if (!m_log)
                in.oud = std::make_unique<Kamprecord>(in.rec);
        }
        in.gewijzigd = false;
    }
    m_volgorde.clear();
    return fouten;
}

// ---- Points ---------------------------------------------------------------

namespace {

bool isZlu(const Rekeninvoer &in)
{
    return in.organisatienaam.trimmed() == QLatin1String("A01-ZLU");
}

// The organisation code of a prize record.
QString organisatiecode(const PrRecord &p, const Rekeninvoer &in)
{
    if (in.regels.soortkamp == Asduif && isZlu(in))
        return QStringLiteral("A01");
    return p.Afd.trimmed();
}

// The natour test compares the ring year with the year of the race. The
// results run writes the year with two digits, a prize file taken from a
// federation result file with one; both forms are understood.
bool vanDitJaar(int jaar, int seizoensjaar)
{
    if (jaar >= 10)
        return jaar == seizoensjaar % 100;
    return jaar == seizoensjaar % 10;
}

QString tekst32(const PrRecord &p)
{
    return values::padRight(p.Naam, 32).left(32);
}

} // namespace

bool inGoudenReeks(const QList<std::pair<uitbetaling::Ring, uitbetaling::Ring>> &reeksen, int jaar, qint32 ring)
{
    const uitbetaling::Ring r{jaar, ring};
    for (const auto &[van, tot] : reeksen)
        if (!(r < van) && !(tot < r))
            return true;
    return false;
}

double punten(const PrRecord &p, const Rekeninvoer &in)
{
    double pt = 0;
    auto leeftijd = [&](QChar letter) {
        return p.Zone.left(1).toUpper() == QString(letter) ? double(p.PuntenZ) : 0.0;
    };
    switch (in.regels.wissel) {
    case 0:
    case 8: pt = p.PuntenC; break;
    case 1: pt = p.PuntenZ; break;
    case 2: pt = p.PuntenV; break;
    case 11: pt = leeftijd(QLatin1Char('O')); break;
    case 12: pt = leeftijd(QLatin1Char('J')); break;
    case 13: pt = leeftijd(QLatin1Char('L')); break;
    default: pt = 0; break;
    }
    if (in.wedvluchtcode.startsWith(QLatin1Char('Z')) && isZlu(in) && in.regels.kampno < 4)
        pt = p.Snelheid;
    const int soort = in.regels.soortkamp;
    if (soort == Natour && in.hokring) {
        if (const auto h = in.hokring(p.Ring)) {
            if (!vanDitJaar(p.Jaar, in.seizoensjaar))
                pt = 0;
            if (h->korf)
                pt = 0;
        }
    }
    if ((soort == GoudenRingenDuif || soort == GoudenRingenHok) && !inGoudenReeks(in.goudenReeksen, p.Jaar, p.Ring))
        pt = 0;
    return pt;
}

QString ladiessleutel(const QString &lid, const QString &org, const QString &naam32)
{
    QString t = values::padRight(lid, 8).left(8) + org.trimmed() + naam32;
    qint16 fout = 0;
    udp::lijncontrolecode(t, 0, fout);
    return t.right(8) + org.trimmed();
}

// ---- The calculation ------------------------------------------------------

namespace {

bool isDuifsoort(int soort)
{
    return soort == Duifstandaard || soort == Derby || soort == PloegDuiven || soort == Natour
        || soort == GoudenRingenDuif || soort == Asduif;
}

bool geregistreerd(int soort)
{
    return soort == Derby || soort == PloegDuiven;
}

// The competitor key of a prize pigeon in a pigeon championship. A pigeon
// registered beforehand (derby, team of pigeons) has the key its register
// gave it.
QString duifsleutel(const PrRecord &p, const QString &code, int soort)
{
    if (geregistreerd(soort))
        return derbySleutel(p.Jaar, p.Ring, code);
    return QString::number(p.Jaar).right(1) + QLatin1Char('-') + QString::number(p.Ring) + code;
}

// A registered pigeon under its key, or under a key form it was registered
// with before.
Kamprecord *zoekGeregistreerd(Werkset &set, const PrRecord &p, const QString &code, const QString &sleutel)
{
    if (Kamprecord *r = set.zoek(sleutel))
        return r;
    // An older key of the year's last digit is shared by rings ten years
    // apart: the record found is this pigeon only when its year is (a year
    // registered by its last digit says no more than that digit).
    const auto zelfdeJaar = [&p](const Kamprecord &r) {
        const int j = std::abs(int(r.jaar)) % 100, pj = std::abs(int(p.Jaar)) % 100;
        return r.jaar == 0 || j == pj || (j < 10 && j == pj % 10);
    };
    for (const QString &eerder : eerdereSleutels(p.Jaar, p.Ring, code))
        if (Kamprecord *r = set.zoek(eerder); r && zelfdeJaar(*r))
            return r;
    return nullptr;
}

// Pigeon championships (kinds 1, 3, 6, 7, 11, 13): the pigeon `p` under
// its key `sleutel` (duifsleutel of its organisation code `code`).
bool telDuif(Werkset &set, const Rekeninvoer &in, const PrRecord &p, double pt, const QString &code,
             const QString &sleutel)
{
    const int soort = in.regels.soortkamp;
    Kamprecord *r = geregistreerd(soort) ? zoekGeregistreerd(set, p, code, sleutel) : set.zoek(sleutel);
    if (!r) {
        if (geregistreerd(soort))
            return false;   // only pigeons registered beforehand
        Kamprecord &n = set.nieuw(sleutel);
        set.vlucht(n) = pt + Telduif;
        n.Lid = p.Lliefh;
        n.Score = 1;
        n.Prijs = 1;
        n.jaar = p.Jaar;
        n.Aluring = (QString::number(p.Jaar) + QLatin1Char('-') + QString::number(p.Ring)).left(12);
        n.CC = code;
        n.Reserve = tekst32(p).left(25);
        set.gewijzigd(n);
        return true;
    }
    set.vlucht(*r) += pt + Telduif;
    r->Score = qint16(r->Score + 1);
    r->Prijs = qint16(r->Prijs + 1);
    set.gewijzigd(*r);
    return true;
}

// "Meeste prijzen": every prize pigeon is one point and one prize.
bool telPrijs(Werkset &set, const Rekeninvoer &in, const PrRecord &p)
{
    const QString code = organisatiecode(p, in);
    const QString sleutel = values::padRight(p.Lliefh, 8).left(8) + code;
    Kamprecord *r = set.zoek(sleutel);
    if (!r) {
        Kamprecord &n = set.nieuw(sleutel);
        set.vlucht(n) = Telduif + 1;
        n.Lid = p.Lliefh;
        n.Score = 1;
        n.Prijs = 1;
        n.CC = code;
        set.gewijzigd(n);
        return true;
    }
    set.vlucht(*r) += Telduif + 1;
    r->Score = qint16(r->Score + 1);
    r->Prijs = qint16(r->Prijs + 1);
    set.gewijzigd(*r);
    return true;
}

} // namespace

// "Hoogste percentage": pigeons entered over the best races and the prizes
// won in them.
void percentageTotalen(Kamprecord &r, int maxv)
{
    const double s = nposom(r, maxv, 1);
    r.Score = qint16(std::floor(s));
    r.Prijs = qint16(std::lround((s - std::floor(s)) * 100000.0));
    r.Kamppunt = kamppuntPercentage(r.Score == 0 ? 0.0 : 100.0 * r.Prijs / r.Score);
}

namespace {

void poulebrieven(Werkset &set, const Rekeninvoer &in)
{
    for (const auto &[lid, inleg] : in.poulebrieven) {
        const QString sleutel = lid.trimmed() + in.org.trimmed();
        Kamprecord *r = set.zoek(sleutel);
        if (!r) {
            Kamprecord &n = set.nieuw(sleutel);
            set.vlucht(n) = inleg;
            n.Kamppunt = kamppuntPercentage(0);
            n.Lid = sleutel.left(8);
            n.CC = in.org.trimmed();
            n.Score = qint16(inleg);
            n.Prijs = 0;
            set.gewijzigd(n, false);
            continue;
        }
        set.vlucht(*r) = inleg;
        percentageTotalen(*r, in.regels.aantalvluchten);
        set.gewijzigd(*r, false);
    }
}

bool telPercentage(Werkset &set, const Rekeninvoer &in, const PrRecord &p)
{
    const QString code = organisatiecode(p, in);
    const QString sleutel = p.Lliefh + code;
    const double waarde = p.Aantald + p.Nogeklokt / 100000.0;
    Kamprecord *r = set.zoek(sleutel);
    if (!r) {
        Kamprecord &n = set.nieuw(sleutel);
        set.vlucht(n) = waarde;
        n.Kamppunt = kamppuntPercentage(p.Aantald == 0 ? 0.0 : 100.0 * p.Nogeklokt / p.Aantald);
        n.Lid = p.Lliefh;
        n.CC = code;
        n.Score = p.Aantald;
        n.Prijs = p.Nogeklokt;
        set.gewijzigd(n, false);
        return true;
    }
    set.vlucht(*r) = waarde;
    percentageTotalen(*r, in.regels.aantalvluchten);
    set.gewijzigd(*r, false);
    return true;
}

} // namespace

template<typename Bestand>
Rekenuitkomst berekenenIn(const Rekeninvoer &in, Bestand &bestand, std::optional<Werkset> &gedeeld)
{
    Rekenuitkomst uit;
    const int soort = in.regels.soortkamp;
    if (soort == Samengesteld)
        return uit;
    if (!bestand.isOpen()) {
        uit.melding = QStringLiteral("Het kampioenschapsbestand is niet geopend.");
        return uit;
    }
    QString codes = bestand.readDict(VluchtcodesNaam);
    const int kolom = vluchtkolom(codes, in.wedvluchtcode);
    if (kolom == 0) {
        uit.melding = QStringLiteral("Geen vluchtcode: er is niets berekend.");
        return uit;
    }
    if (kolom > AantalVluchten) {
        uit.melding = QStringLiteral("Er zijn al %1 wedvluchten geteld: deze wedvlucht past niet meer in het kampioenschap.")
                          .arg(AantalVluchten);
        return uit;
    }
    // Only the race's competitors are read, each when the count first asks
    // for it: a season's store holds many more. The records the correction
    // of the race read and changed are counted on as they stand.
    if (gedeeld && gedeeld->kolom() != kolom) {
        uit.melding = QStringLiteral("De correctie en de telling van de wedvlucht vallen niet in dezelfde kolom.");
        return uit;
    }
    if (!gedeeld)
        gedeeld.emplace(bestand, kolom, Werkset::Lezing::OpVraag);
    Werkset &set = *gedeeld;
    auto onleesbaar = [&] {
        uit.melding = QStringLiteral("Het kampioenschapsbestand kon niet worden gelezen: %1").arg(bestand.lastError());
        return uit;
    };
    if (!set.gelezen())
        return onleesbaar();
    if (soort == HoogstePercentage)
        poulebrieven(set, in);
    const int n = int(in.prijzen.size());
    std::vector<double> ptn(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        ptn[size_t(i)] = punten(in.prijzen[i], in);
    auto telt = [&](int i) { return ptn[size_t(i)] > 0 && in.prijzen[i].Snelheid != 0; };
    // A pigeon's organisation code and key, by prize record (pigeon kinds).
    QStringList orgcodes, sleutels;
    if (isDuifsoort(soort)) {
        orgcodes.resize(n);
        sleutels.resize(n);
        QStringList lezen;
        lezen.reserve(n);
        for (int i = 0; i < n; ++i)
            if (telt(i)) {
                orgcodes[i] = organisatiecode(in.prijzen[i], in);
                sleutels[i] = duifsleutel(in.prijzen[i], orgcodes[i], soort);
                lezen << sleutels[i];
            }
        // The pigeons of a race stored before are read at once, in storage
        // order, rather than one by one as the count meets them.
        set.voorlezen(lezen, duiftelvelden(set.nummers()));
    }
    for (int i = 0; i < n; ++i) {
        if (in.voortgang)
            in.voortgang(i + 1, n);
        const PrRecord &p = in.prijzen[i];
        const double pt = ptn[size_t(i)];
        if (!telt(i))
            continue;
        bool geteld = false;
        switch (soort) {
        case Duifstandaard:
        case Derby:
        case PloegDuiven:
        case Natour:
        case GoudenRingenDuif:
        case Asduif: geteld = telDuif(set, in, p, pt, orgcodes[i], sleutels[i]); break;
        case MeestePrijzen: geteld = telPrijs(set, in, p); break;
        case HoogstePercentage: geteld = telPercentage(set, in, p); break;
        default: geteld = isLidsoort(soort) && telLid(set, in, p, pt); break;
        }
        if (geteld)
            ++uit.geteld;
    }
    // The race is listed only after its competitors were read: one that
    // could not be read leaves the store as it was.
    if (!set.gelezen()) {
        uit.geteld = 0;
        return onleesbaar();
    }
    if (!bestand.writeDict(VluchtcodesNaam, codes)) {
        uit.geteld = 0;
        uit.melding = QStringLiteral("De lijst van getelde wedvluchten kon niet worden opgeslagen.");
        return uit;
    }
    uit.novlucht = kolom;
    return uit;
}

template Rekenuitkomst berekenenIn<KeyedFile>(const Rekeninvoer &, KeyedFile &, std::optional<Werkset> &);
template Rekenuitkomst berekenenIn<Kamplog>(const Rekeninvoer &, Kamplog &, std::optional<Werkset> &);

namespace {

// Writes what `set` gathered when the work before went well.
template<typename Uitkomst>
void wegschrijven(Uitkomst &uit, std::optional<Werkset> &set, const Kampioenschap &regels)
{
    if (!set || !uit.melding.isEmpty())
        return;
    uit.schrijffouten = set->wegschrijven(regels.aantalvluchten, regels.telling);
    if (uit.schrijffouten > 0)
        uit.melding = QStringLiteral("%1 deelnemers konden niet worden opgeslagen.").arg(uit.schrijffouten);
}

} // namespace

Rekenuitkomst Berekenen(const Rekeninvoer &in, KeyedFile &bestand)
{
    std::optional<Werkset> set;
    Rekenuitkomst uit = berekenenIn(in, bestand, set);
    wegschrijven(uit, set, in.regels);
    return uit;
}

Rekenuitkomst berekenKampioenschap(const QString &org, const Rekeninvoer &in)
{
    Rekenuitkomst uit;
    const int kampno = in.regels.kampno;
    Kamplog bestand;
    uit.melding = openVoorRun(bestand, org, kampno);
    if (!uit.melding.isEmpty())
        return uit;
    // The championship is stored whole or not at all.
    std::optional<Werkset> set;
    if (!bestand.begin()) {
        uit.melding = QStringLiteral("Kampioenschap %1 is niet opgeslagen: %2").arg(kampno).arg(bestand.lastError());
        return uit;
    }
    uit = berekenenIn(in, bestand, set);
    wegschrijven(uit, set, in.regels);
    if (!uit.gelukt())
        bestand.rollback();
    else if (!bestand.commit())
        uit.melding = QStringLiteral("Kampioenschap %1 is niet opgeslagen: %2").arg(kampno).arg(bestand.lastError());
    return uit;
}

namespace {

// The championships of a race counted side by side, at most, and the memory
// that their counts may take together (see telRaces): four of a race of
// 10,000 prize pigeons, more of smaller races.
constexpr int kTelDraden = 8;
constexpr qint64 kTelGeheugen = 112 * 1024 * 1024;

// What counting a championship holds in memory: some 1.4 KB for each
// competitor of its race (the race's prize records bound them, whatever the
// size of the store), the store's page cache and what the allocator keeps.
qint64 geheugenVoorTelling(const Rekeninvoer &in)
{
    return qint64(in.prijzen.size() + in.poulebrieven.size()) * 1400 + 12 * 1024 * 1024;
}

} // namespace

Raceteling telRace(const QString &org, const Rekeninvoer &in)
{
    Raceteling t;
    const int kampno = in.regels.kampno;
    Kamplog bestand;
    t.correctie.melding = openVoorRun(bestand, org, kampno);
    if (!t.correctie.melding.isEmpty())
        return t;
    auto nietOpgeslagen = [&](const QString &waarom) {
        QString &melding = t.correctie.gelukt() ? t.uitkomst.melding : t.correctie.melding;
        if (melding.isEmpty())
            melding = QStringLiteral("Kampioenschap %1 is niet opgeslagen: %2").arg(kampno).arg(waarom);
    };
    // The race is taken out and counted again in one transaction: a stop
    // leaves the store as it was before the race or after it, never between.
    if (!bestand.begin()) {
        nietOpgeslagen(bestand.lastError());
        return t;
    }
    // One read and one write of every competitor the race changes: the
    // records the correction changed are counted on in memory.
    std::optional<Werkset> set;
    t.correctie = korrigeerIn(bestand, in.wedvluchtcode, in.regels, false, {}, set);
    if (t.correctie.gelukt()) {
        t.geteld = true;
        t.uitkomst = berekenenIn(in, bestand, set);
        wegschrijven(t.uitkomst, set, in.regels);
    }
    if (!t.correctie.gelukt() || !t.uitkomst.gelukt())
        bestand.rollback();
    else if (!bestand.commit())
        nietOpgeslagen(bestand.lastError());
    return t;
}

QList<Raceteling> telRaces(const QString &org, const QList<Rekeninvoer> &invoer,
                           const std::function<void(int, int)> &klaar)
{
    const int n = int(invoer.size());
    QList<Raceteling> uit(n);
    if (n == 0)
        return uit;
    std::mutex hokslot;
    auto tel = [&](int i) {
        Rekeninvoer in = invoer.at(i);
        in.voortgang = nullptr;
        if (in.hokring) {
            in.hokring = [&hokslot, hokring = in.hokring](qint32 ring) {
                const std::lock_guard<std::mutex> een(hokslot);
                return hokring(ring);
            };
        }
        try {
            uit[i] = telRace(org, in);
        } catch (const std::exception &e) {
            // The championship's batch was dropped on the way out: its store stays as it was.
            uit[i] = Raceteling{};
            uit[i].correctie.melding = QStringLiteral("Kampioenschap %1 is niet opgeslagen: %2")
                                           .arg(in.regels.kampno)
                                           .arg(QString::fromLocal8Bit(e.what()));
        }
    };
    // A championship being counted holds the records of its race's
    // competitors, not its store. The championships are counted side by
    // side on a pool of a fixed size, and the next one starts only when what
    // it takes fits in the memory left beside those being counted (or when
    // no other is being counted). Each thread takes the next championship as
    // it finishes one.
    std::vector<qint64> nodig(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        nodig[size_t(i)] = geheugenVoorTelling(invoer.at(i));
    // Each thread counts one championship after another: what one freed is
    // taken again by the next, not handed back to the system and cleared
    // again page by page in between.
    const KeptFreedMemory behouden;
    std::mutex slot;
    std::condition_variable verder;
    std::condition_variable ruimte;
    int volgende = 0;
    qint64 bezet = 0;
    int gedaan = 0;
    auto draad = [&] {
        // The championship's batch commits its own store only.
        const StoreBatchScope apart;
        std::unique_lock<std::mutex> l(slot);
        for (;;) {
            ruimte.wait(l, [&] {
                return volgende >= n || bezet == 0 || bezet + nodig[size_t(volgende)] <= kTelGeheugen;
            });
            if (volgende >= n)
                return;
            const int i = volgende++;
            bezet += nodig[size_t(i)];
            l.unlock();
            tel(i);
            l.lock();
            bezet -= nodig[size_t(i)];
            ++gedaan;
            verder.notify_one();
            ruimte.notify_all();
        }
    };
    const int aantal = std::min({n, kTelDraden, std::max(1, int(std::thread::hardware_concurrency()))});
    std::vector<std::thread> draden;
    draden.reserve(size_t(aantal));
    for (int d = 0; d < aantal; ++d) {
        try {
            draden.emplace_back(draad);
        } catch (const std::system_error &) {
            break;   // fewer threads, or none: see below
        }
    }
    if (draden.empty()) {
        draad();
    } else {
        std::unique_lock<std::mutex> l(slot);
        for (int gemeld = 0; gemeld < n;) {
            verder.wait(l, [&] { return gedaan > gemeld; });
            gemeld = gedaan;
            if (klaar) {
                l.unlock();
                klaar(gemeld, n);
                l.lock();
            }
        }
    }
    for (std::thread &d : draden)
        d.join();
    if (draden.empty() && klaar)
        klaar(n, n);
    // The stores and work sets are gone; what they took is not kept for the
    // next race (a season counts one race after another).
    returnFreedMemory();
    return uit;
}

} // namespace qor::kampioen
