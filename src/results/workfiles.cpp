#include "results/workfiles.h"

#include "core/globals.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QDir>
#include <QFileInfo>
#include <QStringBuilder>

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <cmath>
#include <cstdio>

namespace qor::werkbestanden {

namespace {

struct Veld {
    const char *naam;
    char type;
    int lengte;
    bool sleutel;
};

// tempprijzn: one record per clocked pigeon of the level.
const Veld kTempprijzn[] = {
    {"Sleutel", '$', 25, true},  {"Prijs", '%', 2, false},      {"Vprijs", '%', 2, false},
    {"Naam", '$', 20, false},    {"Centrum", '$', 4, true},     {"Ver", '$', 4, true},
    {"NPOlid", '$', 8, true},    {"Adres", '$', 23, false},     {"Postcode", '$', 9, false},
    {"Woonplaats", '$', 12, false}, {"AD", '%', 2, false},      {"Afstand", '#', 8, false},
    {"Aluring", '$', 11, true},  {"Get", '%', 2, false},        {"Klokdatum", '$', 24, false},
    {"Vitesseindex", '$', 20, true}, {"Snelheid", '#', 8, false}, {"Poulgezet", '$', 36, false},
    {"Poulverdiend", '$', 36, false}, {"Bedrag", '#', 8, false}, {"PuntenC", '#', 8, false},
    {"PrijsC", '%', 2, false},   {"Zone", '$', 2, false},       {"PrijsZ", '%', 2, false},
    {"PuntenZ", '#', 8, false},  {"PrijsV", '%', 2, false},     {"PuntenV", '#', 8, false},
    {"Serie", '%', 2, false},    {"Afd", '$', 3, false},        {"Regio", '$', 2, false},
    {"Nfact", '$', 16, false},   {"tijd800", '#', 8, false},    {"Rvitess", '#', 8, false},
    {"Sexe", '$', 1, false},     {"Land", '$', 4, false},       {"Reserve3", '#', 8, false},
};

const Veld kUitslagtemp[] = {
    {"Sleutel", '$', 24, true},  {"Lid", '$', 8, true},         {"Ver", '$', 4, true},
    {"Centrum", '$', 4, true},   {"prijs", '$', 13, true},      {"Perc", '$', 10, true},
    {"Prijzenlid", '#', 8, false}, {"Deelnver", '#', 8, false}, {"Aantaldv", '#', 8, false},
    {"Aantalpv", '#', 8, false}, {"Gepouldv", '#', 8, false},   {"Winstver", '#', 8, false},
    {"Betaaldv", '#', 8, false}, {"Eersteduif", '#', 8, false},
};

const Veld kPrijzenn[] = {
    {"Prijsk", '$', 24, true},   {"Prijsn", '&', 4, false},     {"prijsa", '&', 4, false},
    {"Snelheid", '#', 8, false}, {"Afstand", '#', 8, false},    {"Rvitess", '#', 8, false},
    {"Aantald", '%', 2, false},  {"Perc", '$', 10, true},       {"Lid", '$', 8, true},
    {"Lok", '$', 4, true},       {"Ver", '$', 4, true},
};

const Veld kSerie2[] = {
    {"Soms", '$', 24, true},     {"Lid", '$', 8, false},        {"Snelh01", '#', 8, false},
    {"Snelh02", '#', 8, false},  {"Snelh03", '#', 8, false},    {"Snelh04", '#', 8, false},
    {"Prijs01", '%', 2, false},  {"Prijs02", '%', 2, false},    {"Prijs03", '%', 2, false},
    {"Prijs04", '%', 2, false},  {"Get01", '%', 2, false},      {"Get02", '%', 2, false},
    {"Get03", '%', 2, false},    {"get04", '%', 2, false},
};

QString tempmap()
{
    return paths::join(globals().programmapad, QStringLiteral("\\temp"));
}

QString pad(const QString &naam)
{
    return paths::join(tempmap(), naam);
}

// A whole number with leading zeros to the width of `patroon` ("00000"),
// held on the stack: the keys built with it take one allocation each.
struct Nummer {
    char16_t tekens[24];
    qsizetype lengte = 0;
    QStringView tekst() const { return QStringView(tekens, lengte); }
};

Nummer nummer(int n, const char *patroon)
{
    char buf[16];
    const qsizetype n0 = std::to_chars(buf, buf + sizeof buf, n).ptr - buf;
    Nummer uit;
    uit.lengte = std::max(qsizetype(qstrlen(patroon)), n0);
    char16_t *q = uit.tekens;
    for (qsizetype i = n0; i < uit.lengte; ++i)
        *q++ = u'0';
    for (qsizetype i = 0; i < n0; ++i)
        *q++ = char16_t(buf[i]);
    return uit;
}

// Texts followed by a whole number with leading zeros to `breedte`
// digits, written straight into one allocation: a large race builds
// hundreds of thousands of these keys.
QString metNummer(std::initializer_list<QStringView> delen, int n, qsizetype breedte)
{
    char cijfers[16];
    const qsizetype c = std::to_chars(cijfers, cijfers + sizeof cijfers, n).ptr - cijfers;
    qsizetype lengte = std::max(breedte, c);
    for (const QStringView deel : delen)
        lengte += deel.size();
    QString sleutel(lengte, Qt::Uninitialized);
    char16_t *q = reinterpret_cast<char16_t *>(sleutel.data());
    for (const QStringView deel : delen)
        q = std::copy_n(deel.utf16(), deel.size(), q);
    q = std::fill_n(q, breedte - std::min(breedte, c), u'0');
    std::copy_n(cijfers, c, q);
    return sleutel;
}

// Steps of making one work file: an older set goes, a new empty one is made,
// its fields are added, and it is opened again for the run.
// False with the file and why in `fout` when a step failed.
template <size_t N>
bool maak(KeyedFile &file, const QString &basis, const Veld (&velden)[N], QString *fout)
{
    const auto mislukt = [&](const QString &reden) {
        if (fout) {
            if (!fout->isEmpty())
                *fout += QLatin1Char('\n');
            *fout += basis + QStringLiteral(": ") + reden;
        }
        return false;
    };
    // The previous run's file is thrown away whatever it held.
    (void)file.close();
    QDir().mkpath(tempmap());
    if (KeyedFile::exists(basis) && !KeyedFile::deleteFiles(basis))
        return mislukt(QStringLiteral("het oude bestand kan niet worden verwijderd"));
    // Made afresh for this run and deleted after it: nothing of it needs to
    // survive a crash, so nothing of it waits for the disk. The file is made
    // with all its fields in one step, closed, and opened for the run.
    QList<KeyedFile::FieldDef> defs;
    defs.reserve(qsizetype(N));
    for (const Veld &v : velden)
        defs.append({QString::fromLatin1(v.naam), QChar::fromLatin1(v.type), v.lengte, v.sleutel});
    if (!KeyedFile::createThrowaway(basis, 2048, defs))
        return mislukt(QStringLiteral("het bestand kan niet worden aangemaakt"));
    if (!file.open(basis, 3) || !file.setThrowaway())
        return mislukt(file.lastError());
    return true;
}

void weg(KeyedFile &file, const QString &basis)
{
    // A work file is thrown away: what it still held does not matter, and a
    // file left behind is removed with the folder below.
    (void)file.close();
    if (KeyedFile::exists(basis))
        (void)KeyedFile::deleteFiles(basis);
}

} // namespace

int zoneindex(const QString &zone)
{
    if (zone.isEmpty())
        return 1;
    return poulnummer(zone.at(0));
}

QString vitesseindex(double snelheid)
{
    // "000000.000000000000": six whole digits and twelve decimals. Written
    // directly: a large race formats tens of thousands of these.
    if (snelheid < 0 || snelheid >= 1e6)
        return QLatin1Char('-') + values::Format(snelheid, QStringLiteral("000000.000000000000"));
    char buf[40];
    if (!std::isfinite(snelheid) || std::signbit(snelheid)) {
        std::snprintf(buf, sizeof buf, "-%019.12f", snelheid);
        return QString::fromLatin1(buf);
    }
    // The exact value m * 2^e times 10^12, rounded half to even the way
    // printf rounds, in integer arithmetic: a large race formats tens of
    // thousands of these.
    int exponent = 0;
    const double deel = std::frexp(snelheid, &exponent);
    const quint64 m = quint64(std::ldexp(deel, 53));
    const int k = 53 - exponent;   // snelheid = m / 2^k, k >= 33 below 1e6
    quint64 q = 0;
    if (k < 94) {                  // from 94 on the value rounds to 0
        const unsigned __int128 n = static_cast<unsigned __int128>(m) * 1000000000000ULL;
        const unsigned __int128 rest = n & ((static_cast<unsigned __int128>(1) << k) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (k - 1);
        q = quint64(n >> k);
        if (rest > half || (rest == half && (q & 1)))
            ++q;
    }
    // Written from the right: twelve decimals, the point, at least six
    // whole digits, the sign.
    char *p = buf + sizeof buf;
    quint64 breuk = q % 1000000000000ULL, geheel = q / 1000000000000ULL;
    for (int i = 0; i < 12; ++i, breuk /= 10)
        *--p = char('0' + breuk % 10);
    *--p = '.';
    for (int i = 0; i < 6 || geheel > 0; ++i, geheel /= 10)
        *--p = char('0' + geheel % 10);
    *--p = '-';
    return QString::fromLatin1(p, buf + sizeof buf - p);
}

QString centrumsleutel(const QString &club) { return QStringLiteral("Centrum") + club; }
QString positiesleutel(const QString &lid, int positie) { return metNummer({lid}, positie, 5); }
QString maxsleutel(const QString &lid) { return QStringLiteral("Max") + lid; }
QString eersteversleutel(int prijs, const QString &club)
{
    return QStringLiteral("Eerstever") % nummer(prijs, "00000").tekst() % club;
}
QString eersteduiflidsleutel(const QString &lid) { return QStringLiteral("Eersteduiflid") + lid; }

// The keys of the prize loop are built with one allocation each.
QString prijssleutel(const QString &centrum, const QString &lid, int prijs)
{
    return metNummer({centrum, lid}, prijs, 5);
}
QString seriesleutel(QChar code, const QString &lid, int n) { return metNummer({QStringView(&code, 1), lid}, n, 4); }
QString tellersleutel(QChar code, const QString &centrum, const QString &lid) { return code % centrum % lid; }
QString gratissleutel(const QString &lid, int getekende)
{
    const QChar apenstaart(u'@');
    return metNummer({QStringView(&apenstaart, 1), lid}, getekende, 4);
}
QString sensatiesleutel(QChar code, const QString &lid, int getekende)
{
    return metNummer({QStringView(&code, 1), lid}, getekende, 4);
}

QString tempprijznPad() { return pad(QStringLiteral("tempprijzn")); }
QString uitslagtempPad() { return pad(QStringLiteral("Uitslag-temp")); }
QString prijzennPad() { return pad(QStringLiteral("Prijzenn")); }
QString serie2Pad() { return pad(QStringLiteral("temp-serie2")); }

QString Werkbestanden::nieuwRecordsleutel()
{
    return QString::number(++volgnummer);
}

qint64 Werkbestanden::volgnummersNemen(qint64 aantal)
{
    const qint64 eerste = volgnummer + 1;
    volgnummer += aantal;
    return eerste;
}

Werkbestanden &werkbestanden()
{
    static Werkbestanden w;
    return w;
}

bool opentempfile(QString *fout)
{
    Werkbestanden &w = werkbestanden();
    w.volgnummer = 0;
    const bool tp = maak(w.tempprijzn, tempprijznPad(), kTempprijzn, fout);
    const bool ut = maak(w.uitslagtemp, uitslagtempPad(), kUitslagtemp, fout);
    const bool pz = maak(w.prijzenn, prijzennPad(), kPrijzenn, fout);
    return tp && ut && pz;
}

bool maakserie(QString *fout)
{
    return maak(werkbestanden().serie2, serie2Pad(), kSerie2, fout);
}

void closetempfile()
{
    Werkbestanden &w = werkbestanden();
    weg(w.tempprijzn, tempprijznPad());
    weg(w.uitslagtemp, uitslagtempPad());
    weg(w.prijzenn, prijzennPad());
    // temp-serie2 goes with the rest of the folder: an open file left
    // behind would hold the previous run's combinations.
    weg(w.serie2, serie2Pad());
    QDir map(tempmap());
    if (map.exists())
        for (const QFileInfo &f : map.entryInfoList(QDir::Files | QDir::Hidden))
            QFile::remove(f.absoluteFilePath());
}

bool nieuwRecord(KeyedFile &file)
{
    return file.put(werkbestanden().nieuwRecordsleutel());
}

bool nieuwRecordGezet(KeyedFile &file, qint64 nummer)
{
    // The running number as nieuwRecordsleutel() writes it, without a
    // string of its own for each of the run's many records.
    char buf[24];
    const auto eind = std::to_chars(buf, buf + sizeof buf, nummer).ptr;
    char16_t tekst[24];
    const qsizetype n = eind - buf;
    for (qsizetype i = 0; i < n; ++i)
        tekst[i] = char16_t(buf[i]);
    return file.putRecord(QStringView(tekst, n));
}

} // namespace qor::werkbestanden
