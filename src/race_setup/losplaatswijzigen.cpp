/*
 * Moves an opened race to another release site by renaming its files and rewriting the tables that
 * hold the site. losplaatswijzigen builds the new name, refuses what does not fit, and lists the
 * files under the old and the new name in the same order, so that equal positions form one move.
 * Globals and grids are touched after the last rename has succeeded, so a refusal leaves them as
 * they were. The result travels in a Losplaatswijziging, which losplaatswijzigingmelding turns
 * into text for the user.
 */
#include "race_setup/losplaatswijzigen.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "race_setup/racedata.h"
#include "race_setup/racepoolsystem.h"
#include "race_setup/releasesites.h"

#include <QFile>
#include <QFileInfo>

namespace qor {

namespace {

const char *const kWinkels[] = {"_poulen", "_duiven", "_klokken"};
// The target files get exactly this spelling, mixed case included; the sources are looked up
// without regard to case.
const char *const kEinden[] = {".ISD", ".ISF", ".ISL", ".ISM", ".isn"};
const char *const kTabellen[] = {"_werk.grd", "_lossing.grd"};

QString vluchtenpad(const QString &naam)
{
    return paths::join(globals().programmapad, QStringLiteral("\\vluchten\\") + naam);
}

// Every file name of a race, in moving order, whether it exists or not.
QStringList alleracebestanden(const QString &racenaam)
{
    // Length and order depend on the race tables in memory and not on the name: 15 store files, 2
    // tables, then the pool copies. losplaatswijzigen pairs two of these lists by position, so
    // nothing may change racedata() between the two calls.
    QStringList uit;
    for (const char *w : kWinkels)
        for (const char *e : kEinden)
            uit << vluchtenpad(racenaam + QString::fromLatin1(w) + QString::fromLatin1(e));
    for (const char *t : kTabellen)
        uit << vluchtenpad(racenaam + QString::fromLatin1(t));
    // The copies of the pool systems the race runs on, one per organisation
    // of the race.
    const RaceData &rd = racedata();
    // Row 0 is passed over. An organisation that cannot be part of a file name is left out under
    // any race name, which keeps the old and new lists equally long.
    for (int r = 1; r < rd.werk.rows(); ++r)
        if (paths::isSafeFileNamePart(rd.organisatie(r)))
            uit << wedvluchtpoules::kopiepad(racenaam, rd.organisatie(r));
    return uit;
}

} // namespace

// The suffix of the old name is added once: from "X01-QUIEVRAIN-Jong" to CHIMAY gives
// "X01-CHIMAY-Jong", while a new name that already ends in the suffix stays as it is. With an
// empty old name no suffix matches and the plain name results.
QString nieuweracenaam(const QString &code, const QString &site, const QString &oudenaam)
{
    QString naam = code.trimmed() + QLatin1Char('-') + site.trimmed();
    // The suffixes the race split gives its age classes.
    for (const QLatin1String klasse : {QLatin1String("-Oud"), QLatin1String("-Jong"), QLatin1String("-Jaarlingen")})
        if (oudenaam.trimmed().endsWith(klasse) && !naam.endsWith(klasse))
            return naam + klasse;
    return naam;
}

QStringList racebestanden(const QString &racenaam)
{
    QStringList uit;
    for (const QString &f : alleracebestanden(racenaam)) {
        // The path returned is the one found on disk, so callers can use it directly even where
        // its case differs from the built name.
        const QString echt = paths::existingNoCase(f);
        if (QFileInfo::exists(echt))
            uit << echt;
    }
    return uit;
}

Losplaatswijziging losplaatswijzigen(const QString &oudenaam, const Grid &flexlos, int site)
{
    Losplaatswijziging w;
    Globals &g = globals();
    const QString sitenaam = flexlos.textMatrix(site, losplaats::Naam);
    const QString code = g.wedvluchtcode.trimmed();
    w.nieuwenaam = nieuweracenaam(code, sitenaam, oudenaam);
    // The class suffix counts too. With a code of 3 characters and "-Jaarlingen" (11), 15 remain
    // for the site; a site name of 16 makes 31 and is refused.
    if (w.nieuwenaam.size() > 30) {
        w.soort = Losplaatswijziging::NaamTeLang;
        return w;
    }
    // The site is tested by itself, because an empty one would still give a name that is not
    // empty, such as "X01-".
    if (sitenaam.trimmed().isEmpty() || !paths::isSafeFileNamePart(w.nieuwenaam)) {
        w.soort = Losplaatswijziging::OngeldigeNaam;
        return w;
    }

    // Check every target before the first move.
    const QStringList oud = alleracebestanden(oudenaam);
    const QStringList nieuw = alleracebestanden(w.nieuwenaam);
    QList<QPair<QString, QString>> zetten;
    // When the name does not change, the targets are the race's own files. They must then neither
    // block the change nor be moved, and just the tables are rewritten.
    const bool zelfdenaam = oudenaam == w.nieuwenaam;
    for (int i = 0; i < oud.size(); ++i) {
        const QString bron = paths::existingNoCase(oud.at(i));
        // A target counts as in the way even when the race has no source file for it; otherwise
        // the moved race would take over a file left by another one.
        if (!zelfdenaam && QFileInfo::exists(paths::existingNoCase(nieuw.at(i)))) {
            w.soort = Losplaatswijziging::DoelBestaat;
            w.bestand = nieuw.at(i);
            return w;
        }
        if (!zelfdenaam && QFileInfo::exists(bron))
            zetten.append({bron, nieuw.at(i)});
    }
    for (int i = 0; i < zetten.size(); ++i) {
        if (!QFile::rename(zetten.at(i).first, zetten.at(i).second)) {
            // The move at i failed, so the undo starts at i - 1 and goes back to the first: if the
            // fourth move fails, the third, second and first are reversed.
            for (int j = i - 1; j >= 0; --j)
                QFile::rename(zetten.at(j).second, zetten.at(j).first);
            w.soort = Losplaatswijziging::VerplaatsenMislukt;
            w.bestand = zetten.at(i).first;
            return w;
        }
        w.verplaatst << zetten.at(i).second;
    }

    // From here on the race counts as moved. The globals change before the saves below, because
    // werkbestand() and lossingbestand() are not given a race name.
    g.wedvlucht = values::padRight(sitenaam, programma::Naamlengte);
    g.losplaatscode = flexlos.textMatrix(site, losplaats::NpoCode).trimmed();
    g.wedvluchtnaam = w.nieuwenaam;

    // The tables under the new name; the release table with the new site.
    RaceData &rd = racedata();
    const QString noord = flexlos.textMatrix(site, losplaats::GpsNoord);
    const QString oost = flexlos.textMatrix(site, losplaats::GpsOost);
    // The release table has one field per row with its value in column 1, so the field constant is
    // the row here; in the programme table below it is the column.
    rd.lossing.setTextMatrix(lossingrij::GpsOost, 1, oost);
    rd.lossing.setTextMatrix(lossingrij::GpsNoord, 1, noord);
    bool bewaard = rd.werk.saveGrid(werkbestand(), GridSave::DataOnly);
    // The save stands left of && so that it also runs when an earlier one failed. One failure
    // still makes the whole result false.
    bewaard = rd.lossing.saveGrid(lossingbestand(), GridSave::DataOnly) && bewaard;

    // The programme row of the race code.
    Grid &flexprog = shared().flexprog;
    for (int r = 1; r < flexprog.rows(); ++r) {
        // Every text starts with an empty string, so without the first test a race without a code
        // would overwrite the first programme row. The loop stops after the first row that
        // matches.
        if (code.isEmpty() || !flexprog.textMatrix(r, programma::Vluchtcode).startsWith(code))
            continue;
        flexprog.setTextMatrix(r, programma::NaamLosplaats, w.nieuwenaam);
        flexprog.setTextMatrix(r, programma::GpsNoord, noord);
        flexprog.setTextMatrix(r, programma::GpsOost, oost);
        // The code as the site table writes it: "0601" stays "0601".
        flexprog.setTextMatrix(r, programma::LosplCode, flexlos.textMatrix(site, losplaats::NpoCode).trimmed());
        break;
    }
    bewaard = flexprog.saveGrid(programma::bestand(), GridSave::WithLayout) && bewaard;
    // A failed save does not undo the moves: the files and the globals keep the new name, and the
    // message for this case says that the files have moved.
    if (!bewaard) {
        w.soort = Losplaatswijziging::BewarenMislukt;
        w.bestand = programma::bestand();
    }
    return w;
}

QString losplaatswijzigingmelding(const Losplaatswijziging &w)
{
    // An empty text means success. The return after the switch covers a value outside the enum.
    switch (w.soort) {
    case Losplaatswijziging::Gelukt:
        return QString();
    case Losplaatswijziging::NaamTeLang:
        return QStringLiteral("De nieuwe naam van de wedvlucht \"") + w.nieuwenaam
               + QStringLiteral("\" is langer dan 30 tekens.\nKies een losplaats met een kortere naam.");
    case Losplaatswijziging::OngeldigeNaam:
        return QStringLiteral("De naam \"") + w.nieuwenaam
               + QStringLiteral("\" kan niet als naam van de wedvlucht worden gebruikt.");
    case Losplaatswijziging::DoelBestaat:
        return QStringLiteral("Er bestaat al een bestand van een wedvlucht met deze naam:\n") + w.bestand
               + QStringLiteral("\n\nEr is niets gewijzigd.");
    case Losplaatswijziging::VerplaatsenMislukt:
        return QStringLiteral("Het bestand ") + w.bestand
               + QStringLiteral(" kon niet worden verplaatst.\n\nEr is niets gewijzigd.");
    case Losplaatswijziging::BewarenMislukt:
        return QStringLiteral("De bestanden zijn verplaatst, maar de tabellen of het wedvluchtenprogramma "
                              "konden niet worden opgeslagen.");
    }
    return QString();
}

} // namespace qor
