#include "race_setup/raceopening.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/recordstore.h"
#include "core/stores.h"
#include "core/records.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "race_setup/koppelingen.h"
#include "race_setup/racedata.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace qor {

namespace {

// True when the last open found no whole store in the file (no database, a
// damaged one, or one without its layout), not a passing fault such as a lock.
bool geenWinkel(const RecordStore &store)
{
    // SQLite's own words for it reach the log only; the store says it in
    // the words of the table of failures.
    const QString e = store.lastError();
    return e.contains(QLatin1String("is not a record store"))
        || e.contains(QLatin1String("geen gegevensbestand van dit programma")) || e.contains(QLatin1String("not a database"))
        || e.contains(QLatin1String("malformed"));
}

// Opens a race store on its files, creating them when the race is new. The
// empty template set of the installation stands in when a new store cannot
// be created. A store whose file is no whole store (a crash while an older
// version created it, a damaged file) is put aside as "<name>.defect" and
// made anew; a store that opens, or fails for a passing reason, is never
// replaced.
bool winkelOpenen(RecordStore &store, const QString &achtervoegsel, const QString &sjabloon,
                  const RecordDefinition &def, QString &reden)
{
    if (!store.close()) {
        reden = store.lastError();
        return false;
    }
    const QString basis = racewinkelpad(achtervoegsel);
    QDir().mkpath(QFileInfo(basis).absolutePath());
    if (RecordStore::exists(basis) && !openStore(store, basis, def) && geenWinkel(store)) {
        const QString opzij = basis + QStringLiteral(".defect");
        qWarning().noquote() << "Wedvlucht openen:" << basis << "is onleesbaar (" << store.lastError()
                             << "); het wordt opzij gezet als" << opzij << "en opnieuw aangemaakt";
        (void)store.close();   // it did not open: nothing to write
        if (!RecordStore::removeFiles(opzij) || !RecordStore::copyFiles(basis, opzij)
            || !RecordStore::removeFiles(basis)) {
            reden = QStringLiteral("%1 is onleesbaar en kan niet opzij worden gezet").arg(basis);
            return false;
        }
    }
    if (!store.isOpen() && !RecordStore::exists(basis)) {
        if (!createStore(store, basis, def) && !RecordStore::exists(basis)) {
            (void)store.close();   // the store was not made: nothing to write
            const QString sjabloonbasis = paths::join(globals().programmapad, sjabloon);
            // A failed copy leaves no store: the open below then fails and says why.
            if (RecordStore::exists(sjabloonbasis) && !RecordStore::copyFiles(sjabloonbasis, basis))
                (void)RecordStore::removeFiles(basis);
        }
    }
    if (!store.isOpen() && RecordStore::exists(basis))
        openStore(store, basis, def);
    if (!store.isOpen()) {
        reden = store.lastError();
        return false;
    }
    return true;
}

} // namespace

QString racewinkelpad(const QString &achtervoegsel)
{
    return paths::join(globals().programmapad,
                       QStringLiteral("\\vluchten\\") + globals().wedvluchtnaam + achtervoegsel);
}

Raceopening wedvluchtladen(int programmarij)
{
    Globals &g = globals();
    RaceData &rd = racedata();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    // The race name names every file of the race.
    if (!paths::isSafeFileNamePart(g.wedvluchtnaam))
        return {Raceopening::OngeldigeNaam, g.wedvluchtnaam, {}};

    // Whether the race has a release table of its own is decided before the
    // dialog's Load, which saves one.
    const QString lossingpad = paths::existingNoCase(lossingbestand());
    const bool eigenlossing = QFileInfo::exists(lossingpad) && g.taak != 15;

    // A table that cannot be read, or that holds more organisations than a
    // race has room for (a file restored or edited elsewhere), opens no race:
    // the task would save its own table over it, or index past its end.
    const auto geweigerd = [](const QString &pad, const QString &reden) {
        resetRaceData();
        return Raceopening{Raceopening::WinkelFout, pad, reden};
    };
    const QString onleesbaar = QStringLiteral("Het bestand kan niet worden gelezen; het blijft zoals het is.");
    const QString werkpad = paths::existingNoCase(werkbestand());
    if (QFileInfo::exists(werkpad)) {
        if (!rd.werk.loadGrid(werkpad, GridSave::WithLayout))
            return geweigerd(werkpad, onleesbaar);
        if (rd.werk.rows() - 1 > MaxOrganisaties)
            return geweigerd(werkpad, QStringLiteral("Het bestand bevat %1 organisaties; een wedvlucht heeft er "
                                                     "hoogstens %2.")
                                          .arg(rd.werk.rows() - 1)
                                          .arg(MaxOrganisaties));
        g.aantalorganisaties = rd.werk.rows();
        if (rd.werk.rows() > 1)
            rd.werk.setCurrent(1, rd.werk.col());
    }
    concour::laden();
    // The release site as Load put it into the table (the programme row's).
    const QString loadOost = rd.lossing.textMatrix(lossingrij::GpsOost, 1);
    const QString loadNoord = rd.lossing.textMatrix(lossingrij::GpsNoord, 1);

    if (eigenlossing && !rd.lossing.loadGrid(lossingpad, GridSave::WithLayout))
        return geweigerd(lossingpad, onleesbaar);
    if (eigenlossing) {
        concour::losdatumAanvullen(programmarij);
        rd.lossing.setTextMatrix(lossingrij::GpsOost, 1, loadOost);
        rd.lossing.setTextMatrix(lossingrij::GpsNoord, 1, loadNoord);
        g.losplaatslengte = rd.lossing.textMatrix(lossingrij::GpsOost, 1);
        g.losplaatsbreedte = rd.lossing.textMatrix(lossingrij::GpsNoord, 1);
        QString snelheid = rd.lossing.textMatrix(lossingrij::Afstreepsnelheid, 1);
        const int komma = snelheid.indexOf(QLatin1Char(','));
        if (komma >= 0)
            snelheid[komma] = QLatin1Char('.');
        g.afstreepsnelheid = values::Val(snelheid);
        g.rekenmethode = values::CInt(values::Val(rd.lossing.textMatrix(lossingrij::SoortLossing, 1)));
        concour::rekenmethodeKiezen(g.rekenmethode);
        concour::methodeUitCel();
    } else {
        if (programmarij > 0) {
            const QDate datum = programma::datum(shared().flexprog, programmarij);
            rd.lossing.setTextMatrix(lossingrij::Losdatum, 1,
                                     datum.isValid() ? datumtekst(QDateTime(datum, QTime(0, 0)))
                                                     : QString());
        }
        rd.lossing.setTextMatrix(lossingrij::Overnachtingen, 1, QStringLiteral("0"));
        rd.lossing.setTextMatrix(lossingrij::GpsOost, 1, g.losplaatslengte);
        rd.lossing.setTextMatrix(lossingrij::GpsNoord, 1, g.losplaatsbreedte);
    }
    concour::tabellenOpmaken();

    SharedObjects &s = shared();
    struct Winkel {
        RecordStore &store;
        const char *achtervoegsel;
        const char *sjabloon;
        const RecordDefinition &def;
    };
    const Winkel winkels[] = {
        {s.vspoule, "_poulen", "poulen", PouleRecord()},
        {s.duif, "_duiven", "duiven", DuifRecord()},
        {s.klok, "_klokken", "klokken", KlokRecord()},
    };
    for (const Winkel &w : winkels) {
        QString reden;
        if (!winkelOpenen(w.store, QString::fromLatin1(w.achtervoegsel), QString::fromLatin1(w.sjabloon), w.def,
                          reden)) {
            // Half an opened race is no race: the task must not run on it.
            // Nothing was written to the stores just opened.
            (void)sluitwedvluchtbestanden();
            return {Raceopening::WinkelFout, racewinkelpad(QString::fromLatin1(w.achtervoegsel)), reden};
        }
    }

    // The basketing and arrivals windows' tables, before their window opens.
    if (const auto &opmaker = race_setup::koppelingen().taaktabellenopmaker)
        opmaker(g.taak);
    return {};
}

} // namespace qor
