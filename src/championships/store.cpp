#include "championships/store.h"

#include "core/globals.h"
#include "core/keyedfile.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>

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
    {"Sleutel", '$', 16, true}, {"Kamppunt", '$', 16, true}, {"Lid", '$', 8, true},
    {"jaar", '%', 2, false},     {"Alu-ring", '$', 12, true}, {"Score", '%', 2, false},
    {"Duiven", '%', 2, false},   {"CC", '$', 4, true},        {"Prijs", '%', 2, false},
    {"Prijsget", '%', 2, false}, {"Ver", '$', 4, true},       {"Ploegnr", '$', 12, true},
    {"Afstand", '#', 8, false},
};
constexpr Veld kNa = {"Reserve", '$', 25, false};

bool veldenToevoegen(KeyedFile &f)
{
    for (const Veld &v : kVoor)
        if (!f.addField(QString::fromLatin1(v.naam), QChar::fromLatin1(v.soort), v.lengte, v.sleutel))
            return false;
    for (int k = 1; k <= AantalVluchten; ++k)
        if (!f.addField(vluchtveld(k), QLatin1Char('#'), 8, false))
            return false;
    return f.addField(QString::fromLatin1(kNa.naam), QChar::fromLatin1(kNa.soort), kNa.lengte, kNa.sleutel);
}

} // namespace

QString kampioenbestand(const QString &org, int nummer)
{
    return paths::join(globals().programmapad, QStringLiteral("\\kampioen\\") + org.left(3)
                                                   + QStringLiteral("-kampioenschap-")
                                                   + QStringLiteral("%1").arg(nummer, 2, 10, QLatin1Char('0')));
}

bool openbestand(KeyedFile &bestand, const QString &basis)
{
    bestand.close();
    if (KeyedFile::exists(basis))
        return bestand.open(basis);
    QDir().mkpath(QFileInfo(QString(basis).replace(QLatin1Char('\\'), QLatin1Char('/'))).absolutePath());
    bool ok = KeyedFile::create(basis, Recordgrootte) && bestand.open(basis) && veldenToevoegen(bestand);
    bestand.close();
    if (!ok) {
        // Half a store would be taken for a whole one next time.
        KeyedFile::deleteFiles(basis);
        return false;
    }
    return bestand.open(basis);
}

QString vluchtveld(int k)
{
    return QStringLiteral("V%1").arg(k, 2, 10, QLatin1Char('0'));
}

Kamprecord uitBuffer(const KeyedFile &f)
{
    Kamprecord r;
    r.Sleutel = f.fetchText(QStringLiteral("Sleutel"));
    r.Kamppunt = f.fetchText(QStringLiteral("Kamppunt"));
    r.Lid = f.fetchText(QStringLiteral("Lid"));
    r.jaar = qint16(f.fetch(QStringLiteral("jaar")).toInt());
    r.Aluring = f.fetchText(QStringLiteral("Alu-ring"));
    r.Score = qint16(f.fetch(QStringLiteral("Score")).toInt());
    r.Duiven = qint16(f.fetch(QStringLiteral("Duiven")).toInt());
    r.CC = f.fetchText(QStringLiteral("CC"));
    r.Prijs = qint16(f.fetch(QStringLiteral("Prijs")).toInt());
    r.Prijsget = qint16(f.fetch(QStringLiteral("Prijsget")).toInt());
    r.Ver = f.fetchText(QStringLiteral("Ver"));
    r.Ploegnr = f.fetchText(QStringLiteral("Ploegnr"));
    r.Afstand = f.fetch(QStringLiteral("Afstand")).toDouble();
    for (int k = 1; k <= AantalVluchten; ++k)
        r.V[k - 1] = f.fetch(vluchtveld(k)).toDouble();
    r.Reserve = f.fetchText(QStringLiteral("Reserve"));
    return r;
}

bool schrijven(KeyedFile &f, const Kamprecord &r)
{
    if (!f.isOpen())
        return false;
    f.store(QStringLiteral("Sleutel"), r.Sleutel);
    f.store(QStringLiteral("Kamppunt"), r.Kamppunt);
    f.store(QStringLiteral("Lid"), r.Lid);
    f.store(QStringLiteral("jaar"), r.jaar);
    f.store(QStringLiteral("Alu-ring"), r.Aluring);
    f.store(QStringLiteral("Score"), r.Score);
    f.store(QStringLiteral("Duiven"), r.Duiven);
    f.store(QStringLiteral("CC"), r.CC);
    f.store(QStringLiteral("Prijs"), r.Prijs);
    f.store(QStringLiteral("Prijsget"), r.Prijsget);
    f.store(QStringLiteral("Ver"), r.Ver);
    f.store(QStringLiteral("Ploegnr"), r.Ploegnr);
    f.store(QStringLiteral("Afstand"), r.Afstand);
    for (int k = 1; k <= AantalVluchten; ++k)
        f.store(vluchtveld(k), r.V[k - 1]);
    f.store(QStringLiteral("Reserve"), r.Reserve);
    return f.put(r.Sleutel);
}

double nposom(const Kamprecord &rec, int maxv, int telling)
{
    if (maxv < 1)
        return 0;
    std::array<double, AantalVluchten> w{};
    for (int k = 0; k < AantalVluchten; ++k) {
        const double v = rec.V[k];
        if (telling == 0)
            w[k] = v - Telduif * std::floor(v / Telduif);
        else if (telling == 1)
            w[k] = v;
    }
    const int n = std::min(maxv, AantalVluchten);
    std::partial_sort(w.begin(), w.begin() + n, w.end(), std::greater<double>());
    double som = 0;
    for (int k = 0; k < n; ++k)
        som += w[k];
    return som;
}

QString kamppunt(double totaal)
{
    return values::Format(totaal, QStringLiteral("0000000000000.00"));
}

QString kamppuntPercentage(double percentage)
{
    return values::Format(percentage, QStringLiteral("000000000.000000"));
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
