#include "race_setup/racepoolsystem.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/storebatch.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "race_setup/kosten.h"
#include "race_setup/poolsystem.h"
#include "race_setup/racedata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qor::wedvluchtpoules {

namespace {

QString vluchtenmap()
{
    return paths::existingNoCase(paths::join(globals().programmapad, QStringLiteral("\\vluchten")));
}

QString prijs(const Grid &g, int k)
{
    const qint64 centen = qint64(values::Val(g.textMatrix(k, poolsysteem::KolInleg)))
                          + qint64(values::Val(g.textMatrix(k, poolsysteem::KolExtraKosten)));
    return values::Format(double(centen) / 100.0, QStringLiteral("0.00")).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

QString kopiepad(const QString &race, const QString &organisatie)
{
    return paths::join(globals().programmapad, QStringLiteral("\\vluchten\\") + race.trimmed() + QLatin1Char('_')
                                                   + organisatie.trimmed() + QStringLiteral(".pro"));
}

bool laden(const QString &race, const QString &organisatie, Grid &profiel, QString *fout)
{
    if (paths::isSafeFileNamePart(race.trimmed()) && paths::isSafeFileNamePart(organisatie.trimmed())) {
        const QString kopie = paths::existingNoCase(kopiepad(race, organisatie));
        if (QFileInfo(kopie).isFile())
            return poolsysteem::ladenBestand(kopie, profiel, fout);
    }
    return poolsysteem::laden(organisatie, profiel, fout);
}

bool kopieenMeegeven(const QString &bron, const QString &doel, QString *mislukt)
{
    Grid werk;
    const QString werkpad = paths::existingNoCase(paths::join(globals().programmapad, QStringLiteral("\\vluchten\\")
                                                                                        + bron.trimmed()
                                                                                        + QStringLiteral("_werk.grd")));
    if (!QFileInfo(werkpad).isFile() || !werk.loadGrid(werkpad, GridSave::DataOnly))
        return true;
    for (int r = 1; r < werk.rows(); ++r) {
        const QString organisatie = werk.textMatrix(r, werkkolom::Organisatie).trimmed();
        if (organisatie.isEmpty() || !paths::isSafeFileNamePart(organisatie))
            continue;
        const QString van = paths::existingNoCase(kopiepad(bron, organisatie));
        if (!QFileInfo(van).isFile())
            continue;
        const QString naar = kopiepad(doel, organisatie);
        const QString oud = paths::existingNoCase(naar);
        if ((QFileInfo::exists(oud) && !QFile::remove(oud)) || !QFile::copy(van, naar)) {
            if (mislukt)
                *mislukt = naar;
            return false;
        }
    }
    return true;
}

int poulestaten(RecordStore &vspoule, const QString &code)
{
    if (!vspoule.isOpen() || code.isEmpty())
        return 0;
    int n = 0;
    (void)vspoule.readAll(QStringLiteral("Pkey"), {QStringLiteral("Org")}, [&](const RecordStore::Row &rij) {
        if (rij.text(0).trimmed().compare(code, Qt::CaseInsensitive) == 0)
            ++n;
    });
    return n;
}

QStringList ingekorfdeWedvluchten(const QString &organisatie)
{
    QStringList uit;
    const QString naam = organisatie.trimmed();
    const QString code = naam.left(3);
    if (naam.isEmpty())
        return uit;
    const QDir map(vluchtenmap());
    const QString einde = QStringLiteral("_werk.grd");
    for (const QString &bestand : map.entryList({QStringLiteral("*") + einde}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const QString race = bestand.left(bestand.size() - einde.size());
        Grid werk;
        if (race.isEmpty() || !werk.loadGrid(map.filePath(bestand), GridSave::DataOnly))
            continue;
        bool doetMee = false;
        for (int r = 1; r < werk.rows() && !doetMee; ++r)
            doetMee = werk.textMatrix(r, werkkolom::Organisatie).trimmed().compare(naam, Qt::CaseInsensitive) == 0;
        const QString basis = map.filePath(race + QStringLiteral("_poulen"));
        if (!doetMee || !RecordStore::exists(basis))
            continue;
        RecordStore vspoule;
        if (openStore(vspoule, basis, PouleRecord()) && poulestaten(vspoule, code) > 0)
            uit << race;
        (void)vspoule.close();   // only read
    }
    return uit;
}

Verschil vergelijken(const Grid &kopie, const Grid &nu)
{
    using namespace poolsysteem;
    Verschil uit;
    const auto cel = [](const Grid &g, int k, int c) {
        return c == KolNaam ? g.textMatrix(k, c).trimmed().toUpper() : QString::number(values::Val(g.textMatrix(k, c)));
    };
    for (int k = 1; k <= AantalPoules; ++k) {
        for (int c : {int(KolNaam), int(KolSoort), int(KolGroep)})
            if (cel(kopie, k, c) != cel(nu, k, c))
                return {Verschil::Poules, {}};
        if (prijs(kopie, k) != prijs(nu, k))
            uit.poules << QStringLiteral("%1 %2 %3 -> %4")
                              .arg(poollabel(k).simplified(), nu.textMatrix(k, KolNaam).trimmed(),
                                   prijs(kopie, k), prijs(nu, k));
    }
    if (!uit.poules.isEmpty())
        uit.soort = Verschil::Prijs;
    return uit;
}

int herberekenen(RecordStore &vspoule, const QString &code, const PouleSysteemRecord &ps, QString *fout)
{
    if (!vspoule.isOpen())
        return 0;
    StoreBatch batch;
    vspoule.setWholeBatch(true);
    int n = 0;
    QString reden;
    vspoule.setIndex(kPkeyVeld);
    for (vspoule.moveFirst(); !vspoule.eof(); vspoule.moveNext()) {
        if (vspoule.text(QStringLiteral("Org")).trimmed().compare(code, Qt::CaseInsensitive) != 0)
            continue;
        const qint64 bedrag = berekenKosten(leesPoulestaat(vspoule), ps).saldo();
        if (!vspoule.setField(QStringLiteral("Bedrag"), gridNumberText(double(bedrag) / 100.0)) || !vspoule.update()) {
            reden = vspoule.lastError();
            vspoule.cancelUpdate();
            break;
        }
        ++n;
    }
    const bool gelukt = reden.isEmpty() && batch.commit();
    vspoule.setWholeBatch(false);
    if (!gelukt) {
        if (fout)
            *fout = reden.isEmpty() ? batch.error() : reden;
        return -1;
    }
    return n;
}

} // namespace qor::wedvluchtpoules
