#include "championships/store.h"

#include "championships/history.h"
#include "core/globals.h"
#include "championships/kamplog.h"
#include "core/keyedfile.h"
#include "core/sqlitedb.h"
#include "core/storebatch.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <memory>
#include <charconv>
#include <cmath>
#include <functional>
#include <type_traits>

namespace qor::kampioen {

namespace {

struct Veld {
    const char *naam;
    char soort;
    int lengte;
    bool sleutel;
};

// The fields in the order the store is created with; V01..V75 sit between
// "Afstand" and "Reserve".
constexpr Veld kVoor[] = {
    {"Sleutel", '$', Sleutellengte, true}, {"Kamppunt", '$', 16, true}, {"Lid", '$', 8, true},
    {"jaar", '%', 2, false},     {"Alu-ring", '$', 12, true}, {"Score", '%', 2, false},
    {"Duiven", '%', 2, false},   {"CC", '$', 4, true},        {"Prijs", '%', 2, false},
    {"Prijsget", '%', 2, false}, {"Ver", '$', 4, true},       {"Ploegnr", '$', 12, true},
    {"Afstand", '#', 8, false},
};
constexpr Veld kNa = {"Reserve", '$', 25, false};

// The 89 field names in store order.
const QStringList &veldnamen()
{
    static const QStringList namen = [] {
        QStringList l;
        for (const Veld &v : kVoor)
            l << QString::fromLatin1(v.naam);
        for (int k = 1; k <= AantalVluchten; ++k)
            l << vluchtveld(k);
        l << QString::fromLatin1(kNa.naam);
        return l;
    }();
    return namen;
}

QList<KeyedFile::FieldDef> veldenlijst()
{
    QList<KeyedFile::FieldDef> velden;
    for (const Veld &v : kVoor)
        velden.append({QString::fromLatin1(v.naam), QChar::fromLatin1(v.soort), v.lengte, v.sleutel});
    for (int k = 1; k <= AantalVluchten; ++k)
        velden.append({vluchtveld(k), QLatin1Char('#'), 8, false});
    velden.append({QString::fromLatin1(kNa.naam), QChar::fromLatin1(kNa.soort), kNa.lengte, kNa.sleutel});
    return velden;
}

// Field positions in Veldnummers.
enum Plek { PSleutel, PKamppunt, PLid, Pjaar, PAluring, PScore, PDuiven, PCC, PPrijs, PPrijsget, PVer, PPloegnr,
            PAfstand, PV01, PReserve = PV01 + AantalVluchten };

} // namespace

QString kampioenbestand(const QString &org, int nummer)
{
    return paths::join(globals().programmapad, QStringLiteral("\\kampioen\\") + org.left(3)
                                                   + QStringLiteral("-kampioenschap-")
                                                   + QStringLiteral("%1").arg(nummer, 2, 10, QLatin1Char('0')));
}

QString kampioenbackup()
{
    return paths::join(globals().programmapad, QStringLiteral("\\backup\\Kampioenschappen.zip"));
}

QString openVoorRun(Kamplog &bestand, const QString &org, int kampno)
{
    const QString basis = kampioenbestand(org, kampno);
    const bool bestond = KeyedFile::exists(basis);
    const bool open = bestand.open(basis, true);
    if (open && (!bestond || bestand.quickCheck()))
        return QString();
    if (!bestond)
        return QStringLiteral("Het bestand van kampioenschap %1 kon niet worden geopend.").arg(kampno);
    const QString fout = bestand.lastError();
    bestand.close();   // nothing was written
    return QStringLiteral("Het bestand van kampioenschap %1 is %2 (%3):\n%4\n\nEr is niets geteld. "
                          "Is het bestand beschadigd, zet het dan terug uit de backup %5 en bereken de wedvluchten "
                          "daarna opnieuw.")
        .arg(kampno)
        .arg(open ? QStringLiteral("beschadigd") : QStringLiteral("niet te openen"), fout,
             QDir::toNativeSeparators(KeyedFile::fileSet(basis).value(0)), QDir::toNativeSeparators(kampioenbackup()));
}

QString vluchtveld(int k)
{
    return QStringLiteral("V%1").arg(k, 2, 10, QLatin1Char('0'));
}

Veldnummers alleVelden()
{
    Veldnummers n;
    for (int i = 0; i < AantalVelden; ++i)
        n.nr[size_t(i)] = i + 1;
    return n;
}

Veldnummers veldnummers(const KeyedFile &f)
{
    Veldnummers n;
    const QStringList &namen = veldnamen();
    for (int i = 0; i < AantalVelden; ++i)
        n.nr[size_t(i)] = f.fieldNumber(namen[i]);
    return n;
}

int vluchtveldnummer(const Veldnummers &n, int novlucht)
{
    if (novlucht < 1 || novlucht > AantalVluchten)
        return -1;
    const int nr = n.nr[size_t(PV01 + novlucht - 1)];
    return nr > 0 ? nr : -1;
}

QList<int> duiftelvelden(const Veldnummers &n)
{
    QList<int> l;
    for (int plek = 0; plek < AantalVelden; ++plek) {
        const bool telt = plek == PSleutel || plek == PKamppunt || plek == PScore || plek == PPrijs
                          || (plek >= PV01 && plek < PV01 + AantalVluchten);
        if (telt && n.nr[size_t(plek)] > 0)
            l << n.nr[size_t(plek)];
    }
    return l;
}

QList<int> correctievelden(const Veldnummers &n, int novlucht)
{
    QList<int> plekken = {PPrijs, PPrijsget, PAfstand};
    if (novlucht >= 1 && novlucht <= AantalVluchten)
        plekken << PV01 + novlucht - 1;
    QList<int> l;
    for (const int plek : plekken)
        if (n.nr[size_t(plek)] > 0)
            l << n.nr[size_t(plek)];
    return l;
}

Kamprecord uitBuffer(const KeyedFile &f)
{
    return uitBuffer(f, veldnummers(f));
}

namespace {

// Every field of `a` beside the same field of `b`, with its position, in
// store order: `f(plek, veld van a, veld van b)`.
template<typename A, typename B, typename F>
void langsVelden(A &a, B &b, F f)
{
    f(PSleutel, a.Sleutel, b.Sleutel);
    f(PKamppunt, a.Kamppunt, b.Kamppunt);
    f(PLid, a.Lid, b.Lid);
    f(Pjaar, a.jaar, b.jaar);
    f(PAluring, a.Aluring, b.Aluring);
    f(PScore, a.Score, b.Score);
    f(PDuiven, a.Duiven, b.Duiven);
    f(PCC, a.CC, b.CC);
    f(PPrijs, a.Prijs, b.Prijs);
    f(PPrijsget, a.Prijsget, b.Prijsget);
    f(PVer, a.Ver, b.Ver);
    f(PPloegnr, a.Ploegnr, b.Ploegnr);
    f(PAfstand, a.Afstand, b.Afstand);
    for (int k = 0; k < AantalVluchten; ++k)
        f(PV01 + k, a.V[size_t(k)], b.V[size_t(k)]);
    f(PReserve, a.Reserve, b.Reserve);
}

template<typename T>
constexpr bool isTekst = std::is_same_v<std::remove_cvref_t<T>, QString>;

// A record from `v`, which gives a field by its number in the store as
// toString(), toInt() and toDouble() do; a field the store lacks (number -1)
// reads as empty.
template<typename Bron>
Kamprecord opbouwen(const Bron &v, const Veldnummers &n)
{
    Kamprecord r;
    langsVelden(r, r, [&](int plek, auto &veld, auto &) {
        using T = std::remove_cvref_t<decltype(veld)>;
        const int nr = n.nr[size_t(plek)];
        if constexpr (isTekst<T>)
            veld = v.toString(nr);
        else if constexpr (std::is_same_v<T, qint16>)
            veld = qint16(v.toInt(nr));
        else
            veld = v.toDouble(nr);
    });
    return r;
}

} // namespace

Kamprecord uitBuffer(const KeyedFile &f, const Veldnummers &n)
{
    struct Buffer {
        const KeyedFile &f;
        QString toString(int nr) const { return f.fetch(nr).toString(); }
        int toInt(int nr) const { return f.fetch(nr).toInt(); }
        double toDouble(int nr) const { return f.fetch(nr).toDouble(); }
    };
    return opbouwen(Buffer{f}, n);
}

Kamprecord uitRij(const KeyedFile::Row &rij, const Veldnummers &n)
{
    return opbouwen(rij, n);
}

bool schrijven(KeyedFile &f, const Kamprecord &r)
{
    return schrijven(f, r, veldnummers(f));
}

namespace {

// Writes `r` under the record key `pk`.
bool schrijvenOnder(KeyedFile &f, QStringView pk, const Kamprecord &r, const Veldnummers &n)
{
    if (!f.isOpen())
        return false;
    // Straight from the values to the file: a first race writes thousands.
    f.startRecord();
    langsVelden(r, r, [&](int plek, const auto &w, const auto &) {
        if constexpr (isTekst<decltype(w)>)
            f.set(n.nr[size_t(plek)], QStringView(w));
        else
            f.set(n.nr[size_t(plek)], double(w));
    });
    return f.putRecord(pk);
}

// A keyed file made from a store for a window or a list (openbestand), and
// what it held when made or last written back, to find what the caller
// changed in it.
struct Zicht {
    QString basis;   // the store
    struct Stand {
        qint64 id = 0;     // the competitor in the store
        qint64 plek = 0;   // its record's identity in the keyed file
        size_t inhoud = 0;
    };
    QHash<QString, Stand> stand;       // by record key
    QHash<QString, QString> waarden;   // the named values
};

size_t inhoud(const Kamprecord &r)
{
    return qHash(Kamplog::inPakken(r));
}

// Writes what changed in `f` since it was made or last written back into
// the store, in one transaction. False (`fout` says why) when the store
// refused it; the store is then as it was.
bool terugschrijven(KeyedFile &f, Zicht &z, QString &fout)
{
    Kamplog log;
    if (!log.open(z.basis, false) || !log.begin()) {
        fout = log.lastError();
        return false;
    }
    const Veldnummers n = veldnummers(f);
    QHash<QString, Zicht::Stand> nu;
    nu.reserve(z.stand.size());
    bool ok = true;
    // A competitor the store changed since the keyed file was made (a race
    // counted meanwhile) is not overwritten with what the file still holds
    // of it: the whole write is refused.
    bool elders = false;
    auto ongewijzigd = [&](qint64 id, size_t verwacht) {
        bool zelfde = false;
        if (!log.lees({id}, [&](qint64, const QString &, Kamprecord &&r) { zelfde = inhoud(r) == verwacht; }))
            return false;
        elders = elders || !zelfde;
        return zelfde;
    };
    const bool gelezen = f.forEachRow({}, [&](qint64 plek, const QString &pk, const KeyedFile::Row &rij) {
        if (!ok)
            return;
        const Kamprecord r = uitRij(rij, n);
        const size_t h = inhoud(r);
        const auto was = z.stand.constFind(pk);
        if (was != z.stand.constEnd() && was->plek == plek) {
            if (was->inhoud != h)
                ok = ongewijzigd(was->id, was->inhoud) && log.bijwerken(was->id, r, true);
            nu.insert(pk, {was->id, plek, h});
            return;
        }
        // New, or deleted and written again: at the end of the store, as in
        // the keyed file.
        if (was != z.stand.constEnd())
            ok = ongewijzigd(was->id, was->inhoud) && log.verwijderen(was->id);
        const qint64 id = ok ? log.toevoegen(pk, r) : 0;
        ok = id != 0;
        nu.insert(pk, {id, plek, h});
    });
    if (!gelezen && ok) {
        fout = f.lastError();
        log.rollback();
        return false;
    }
    for (auto it = z.stand.cbegin(); ok && it != z.stand.cend(); ++it)
        if (!nu.contains(it.key()))
            ok = ongewijzigd(it->id, it->inhoud) && log.verwijderen(it->id);
    QHash<QString, QString> waarden = z.waarden;
    QStringList namen = z.waarden.keys();
    if (!namen.contains(VluchtcodesNaam))
        namen << VluchtcodesNaam;
    for (const QString &naam : std::as_const(namen)) {
        const QString w = f.readDict(naam);
        if (ok && w != z.waarden.value(naam)) {
            elders = log.readDict(naam) != z.waarden.value(naam);
            ok = !elders && log.writeDict(naam, w);
        }
        waarden.insert(naam, w);
    }
    if (!ok || !log.commit()) {
        fout = elders ? QStringLiteral("%1 is intussen elders gewijzigd; open het opnieuw")
                            .arg(QDir::toNativeSeparators(log.file()))
                      : log.lastError();
        log.rollback();
        return false;
    }
    z.stand = std::move(nu);
    z.waarden = std::move(waarden);
    return true;
}

void wegdoen(const QString &pad)
{
    const QString file = KeyedFile::fileSet(pad).value(0);
    for (const QString &f : QStringList{file} + sqlite::Database::companions(file))
        QFile::remove(f);
}

} // namespace

bool openbestand(KeyedFile &bestand, const QString &basis)
{
    if (!bestand.close())
        return false;
    Kamplog log;
    if (!log.open(basis, true))
        return false;
    static std::atomic<quint64> volgnummer{0};
    const QString pad = QDir(QDir::tempPath())
                            .filePath(QStringLiteral("kampioenschap-%1-%2")
                                          .arg(QCoreApplication::applicationPid())
                                          .arg(++volgnummer));
    wegdoen(pad);
    if (!KeyedFile::createThrowaway(pad, Recordgrootte, veldenlijst())) {
        wegdoen(pad);
        return false;
    }
    auto zicht = std::make_shared<Zicht>();
    zicht->basis = basis;
    bool ok = bestand.open(pad) && bestand.setThrowaway();
    if (ok) {
        StoreBatch batch;
        ok = bestand.beginBulk();
        const Veldnummers n = veldnummers(bestand);
        qint64 plek = 0;
        ok = ok && log.leesAlles([&](qint64 id, const QString &pk, Kamprecord &&r) {
            if (!ok)
                return;
            ok = schrijvenOnder(bestand, pk, r, n);
            zicht->stand.insert(pk, {id, ++plek, inhoud(r)});
        });
        for (const auto &[naam, waarde] : log.dict()) {
            ok = ok && bestand.writeDict(naam, waarde);
            zicht->waarden.insert(naam, waarde);
        }
        ok = bestand.endBulk() && ok;
        ok = batch.commit() && ok;
    }
    log.close();
    if (!ok) {
        (void)bestand.close();
        wegdoen(pad);
        return false;
    }
    KeyedFile *f = &bestand;
    bestand.setStandIn([f, zicht](QString &fout) { return terugschrijven(*f, *zicht, fout); },
                       [pad] { wegdoen(pad); });
    return true;
}

bool schrijven(KeyedFile &f, const Kamprecord &r, const Veldnummers &n)
{
    return schrijvenOnder(f, r.Sleutel, r, n);
}

bool bijwerken(KeyedFile &f, const QString &pk, const Kamprecord &oud, const Kamprecord &r, const Veldnummers &n,
               qint64 id)
{
    if (!f.isOpen())
        return false;
    // With its identity the record gets its changed fields straight from
    // their values; without, through the record buffer under its key.
    if (id != 0)
        f.startRecord();
    QList<int> velden;
    langsVelden(r, oud, [&](int plek, const auto &w, const auto &was) {
        const int nr = n.nr[size_t(plek)];
        if (w == was || nr <= 0)
            return;
        if (id == 0)
            f.store(nr, w);
        else if constexpr (isTekst<decltype(w)>)
            f.set(nr, QStringView(w));
        else
            f.set(nr, double(w));
        velden.append(nr);
    });
    if (velden.isEmpty())
        return true;
    return id != 0 ? f.putSetFieldsAt(id) : f.putFields(pk, velden);
}

bool kanBijtellen(const Veldnummers &n, int novlucht)
{
    return vluchtveldnummer(n, novlucht) > 0 && n.nr[size_t(PKamppunt)] > 0 && n.nr[size_t(PScore)] > 0
        && n.nr[size_t(PPrijs)] > 0;
}

Bijteller::Bijteller(const Veldnummers &n, int novlucht, int maxv, int telling)
    : m_kan(kanBijtellen(n, novlucht))
    , m_vlucht(novlucht - 1)
    , m_kamppunt(n.nr[size_t(PKamppunt)])
    , m_maxv(maxv)
    , m_telling(telling)
{
    if (!m_kan)
        return;
    m_bij = {{vluchtveldnummer(n, novlucht), 0}, {n.nr[size_t(PScore)], 0}, {n.nr[size_t(PPrijs)], 0}};
    if (n.nr[size_t(PPrijsget)] > 0)
        m_bij.append({n.nr[size_t(PPrijsget)], 0});
    m_leeg = correctievelden(n, novlucht);
    // The race values the store has; the total is made of them as the count
    // makes it of a record read whole (a column the store lacks counts 0).
    for (int k = 0; k < AantalVluchten; ++k) {
        const int nr = n.nr[size_t(PV01 + k)];
        if (nr > 0) {
            m_kolom[size_t(m_velden.size())] = k;
            m_velden << nr;
        }
    }
    m_totaal = [this](const std::vector<double> &waarden) {
        for (size_t i = 0; i < waarden.size(); ++i)
            m_rec.V[size_t(m_kolom[i])] = waarden[i];
        return kamppunt(nposom(m_rec, m_maxv, m_telling));
    };
}

bool Bijteller::tel(KeyedFile &f, qint64 id, const Kamprecord &bij, bool geleegd)
{
    if (!m_kan)
        return false;
    m_bij[0].second = bij.V[size_t(m_vlucht)];
    m_bij[1].second = bij.Score;
    m_bij[2].second = bij.Prijs;
    if (m_bij.size() > 3)
        m_bij[3].second = bij.Prijsget;
    return f.addAt(id, m_bij, m_kamppunt, m_velden, m_totaal, geleegd ? m_leeg : QList<int>());
}

double nposom(const Kamprecord &rec, int maxv, int telling)
{
    if (maxv < 1 || (telling != 0 && telling != 1))
        return 0;
    // The sum of the `maxv` largest of the 75 values, added largest first.
    // A season fills a few columns: only the values other than 0 are sorted.
    // In order they come as the values above 0, the zeros (which add
    // nothing), then those below 0; the sum is the same, to the last bit.
    std::array<double, AantalVluchten> w;
    int m = 0;
    for (int k = 0; k < AantalVluchten; ++k) {
        const double v = rec.V[size_t(k)];
        const double x = telling == 0 ? v - Telduif * std::floor(v / Telduif) : v;
        if (x != 0)
            w[size_t(m++)] = x;
    }
    std::sort(w.begin(), w.begin() + m, std::greater<double>());
    int n = std::min(maxv, AantalVluchten);
    double som = 0;
    int k = 0;
    for (; k < m && n > 0 && w[size_t(k)] > 0; ++k, --n)
        som += w[size_t(k)];
    n -= std::min(n, AantalVluchten - m);   // the zeros
    for (; k < m && n > 0; ++k, --n)
        som += w[size_t(k)];
    return som;
}

namespace {

// `waarde` as the number pattern of `heel` zeros, a point and `decimalen`
// zeros formats it (15 significant digits, rounded half away from zero, a
// minus sign unless it shows as zero), without reading the pattern: a race
// formats a total for every competitor it changes.
QString vastFormaat(double waarde, int heel, int decimalen, const QString &patroon)
{
    const double a = std::fabs(waarde);
    if (!(a < 1e15))
        return values::Format(waarde, patroon);
    // The 15 significant digits d1..d15 and `punt`: a = 0.d1..d15 x 10^punt.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    const char *e = std::find(buf, res.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), res.ptr, exponent);
    char cijfers[15];
    cijfers[0] = buf[0];
    std::copy(buf + 2, buf + 16, cijfers + 1);
    const int punt = a == 0 ? 0 : exponent + 1;
    const int houden = punt + decimalen;   // digits before the rounding place
    if (houden > 18)
        return values::Format(waarde, patroon);
    // The value in units of the last decimal place, rounded.
    quint64 eenheden = 0;
    if (a != 0 && houden >= 0) {
        for (int i = 0; i < std::min(houden, 15); ++i)
            eenheden = eenheden * 10 + quint64(cijfers[i] - '0');
        for (int i = 15; i < houden; ++i)
            eenheden *= 10;
        if (houden < 15 && cijfers[houden] >= '5')
            ++eenheden;
    }
    quint64 schaal = 1;
    for (int i = 0; i < decimalen; ++i)
        schaal *= 10;
    char tekst[64];
    char *p = tekst;
    if (waarde < 0 && eenheden != 0)
        *p++ = '-';
    char heeltal[24];
    const char *eind = std::to_chars(heeltal, heeltal + sizeof heeltal, eenheden / schaal).ptr;
    p = std::fill_n(p, std::max(0, heel - int(eind - heeltal)), '0');
    p = std::copy(static_cast<const char *>(heeltal), eind, p);
    *p++ = '.';
    quint64 breuk = eenheden % schaal;
    for (int i = decimalen - 1; i >= 0; --i, breuk /= 10)
        p[i] = char('0' + breuk % 10);
    p += decimalen;
    return QString::fromLatin1(tekst, p - tekst);
}

} // namespace

QString kamppunt(double totaal)
{
    return vastFormaat(totaal, 13, 2, QStringLiteral("0000000000000.00"));
}

QString kamppuntPercentage(double percentage)
{
    return vastFormaat(percentage, 9, 6, QStringLiteral("000000000.000000"));
}

int bestaandeVluchtkolom(const QString &vluchtcodes, const QString &code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return 0;
    const QStringList delen = vluchtcodes.split(QLatin1Char('@'));
    for (int k = int(delen.size()) - 1; k >= 1; --k)
        if (delen[k].compare(c, Qt::CaseInsensitive) == 0)
            return k;
    return 0;
}

QString laatstGeteld(const QString &vluchtcodes)
{
    const QStringList delen = vluchtcodes.split(QLatin1Char('@'));
    for (int k = int(delen.size()) - 1; k >= 1; --k)
        if (!delen[k].trimmed().isEmpty() && delen[k].trimmed() != QLatin1String("XXX"))
            return delen[k].trimmed();
    return {};
}

int vluchtkolom(QString &vluchtcodes, const QString &code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return 0;
    if (!vluchtcodes.startsWith(QStringLiteral("Vluchten@")))
        vluchtcodes = QStringLiteral("Vluchten@");
    if (bestaandeVluchtkolom(vluchtcodes, c) == 0)
        vluchtcodes += c + QLatin1Char('@');
    return bestaandeVluchtkolom(vluchtcodes, c);
}

} // namespace qor::kampioen

namespace qor::kampioen {
QString geteldlog(const QString &org)
{
    return paths::join(globals().programmapad,
                       QStringLiteral("\\kampioen\\") + org.left(3) + QStringLiteral("-kampioenschap-geteld.txt"));
}
} // namespace qor::kampioen

namespace qor::kampioen {
QString geteldregel(int kampno, int novlucht, const QString &wedvlucht, const QDate &losdatum, const QString &naam)
{
    return QStringLiteral("%1|%2|").arg(kampno, 6).arg(novlucht, 6) + values::padRightWhole(wedvlucht.trimmed(), 20)
        + QLatin1Char('|') + losdatum.toString(QStringLiteral("dd-MM-yy")) + QLatin1Char('|') + naam;
}

namespace {

// The championship and race column a log line is about; false for a heading.
bool geteldSleutel(const QString &regel, int &kampno, int &novlucht)
{
    const QStringList velden = regel.split(QLatin1Char('|'));
    if (velden.size() < 2)
        return false;
    bool a = false, b = false;
    kampno = velden.at(0).trimmed().toInt(&a);
    novlucht = velden.at(1).trimmed().toInt(&b);
    return a && b;
}

} // namespace

bool geteldBijwerken(const QString &org, int kampno, int novlucht, const QString &regel)
{
    const QString pad = QString(geteldlog(org)).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList items;
    if (!logItems(pad, items))
        return false;
    if (items.isEmpty())
        items = geteldKop();
    // One line per championship and race: a race counted again replaces its
    // line where it stood, a race taken out loses it.
    QStringList uit;
    bool vervangen = false;
    for (const QString &item : std::as_const(items)) {
        int k = 0, v = 0;
        if (geteldSleutel(item, k, v) && k == kampno && v == novlucht) {
            if (!vervangen && !regel.isEmpty())
                uit << regel;
            vervangen = true;
            continue;
        }
        uit << item;
    }
    if (!vervangen && !regel.isEmpty())
        uit << regel;
    QString tekst;
    for (const QString &r : std::as_const(uit))
        tekst += QLatin1Char('"') + r + QStringLiteral("\"\r\n");
    QDir().mkpath(QFileInfo(pad).absolutePath());
    return saveFile(pad, codec::toCp1252(tekst));
}
} // namespace qor::kampioen
