/*
 * Splits a race into parts by copying its files under a new name and cutting the copy down.
 * maakRace() runs the steps in order: copy, filter the pigeons, renumber them per member, then
 * rewrite the pool sheets from the pigeons that are left. Changes to a store go through a
 * StoreBatch, so a failing step is rolled back as a whole. nietMeegenomen() sets the amounts of
 * the source against those of the parts, and the programme functions look up, add and number rows
 * in the race programme grid. Failures travel as an Uitkomst, worded by melding(), or as a text in
 * `fout`.
 */
#include "basketing/racesplit.h"

#include "basketing/poolsheet.h"
#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/records.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "race_setup/kosten.h"
#include "race_setup/losplaatswijzigen.h"
#include "race_setup/racedata.h"
#include "race_setup/racepoolsystem.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

namespace qor::racesplitsen {

namespace {

// The grids copied as plain files. kopieren() uses this list both for checking the sources and for
// copying, so the two cannot drift apart.
const char *const kTabellen[] = {"_werk.grd", "_lossing.grd"};

QString vluchtenpad(const QString &naam)
{
    return paths::join(globals().programmapad, QStringLiteral("\\vluchten\\") + naam);
}

// The sources exactly as they are on disk (a lookup tolerates another case).
QString bestaand(const QString &pad)
{
    return paths::existingNoCase(pad);
}

// Puts `reden` in `fout` and gives the failure value -1.
int mislukt(QString *fout, const QString &reden)
{
    // Callers may pass no `fout`; the reason is then dropped and only the failure value tells.
    if (fout)
        *fout = reden;
    return -1;
}

// The keys of the records a test picks, walked first and deleted after, so
// that no walk runs over a record that is gone.
template <typename Test>
int verwijderWaar(RecordStore &store, Test &&weg, QString *fout)
{
    // A store that is not open counts as nothing to delete, not as a failure.
    if (!store.isOpen())
        return 0;
    QStringList sleutels;
    store.setIndex(kPkeyVeld);
    // weg() gets no argument: it judges the record on which `store` stands. A test may therefore
    // move other stores, but not this one.
    for (store.moveFirst(); !store.eof(); store.moveNext())
        if (weg())
            sleutels << store.field(kPkeyVeld).toString();
    int n = 0;
    StoreBatch batch;
    for (const QString &s : sleutels) {
        // A key that can no longer be found is skipped and left out of the number returned.
        if (store.seek(s) != 0)
            continue;
        if (!store.deleteRecord())
            return mislukt(fout, store.lastError());   // the batch is rolled back
        ++n;
    }
    if (!batch.commit())
        return mislukt(fout, batch.error());
    return n;
}

} // namespace

// What `bestand` holds depends on the kind: a race name, a file path or a race code. `reden` is
// used by just two kinds: the store's error for OpslaanMislukt and the name of the race holding
// the code for CodeInGebruik. An empty text means success.
QString melding(const Uitkomst &u)
{
    switch (u.soort) {
    case Uitkomst::Gelukt:
        return {};
    case Uitkomst::ZelfdeAlsBron:
        return QStringLiteral("De nieuwe wedvlucht ") + u.bestand
            + QStringLiteral(" is dezelfde als de wedvlucht die gesplitst wordt. Er is niets gekopieerd.");
    case Uitkomst::OngeldigeNaam:
        return QStringLiteral("De naam ") + u.bestand + QStringLiteral(" kan geen wedvluchtnaam zijn. Er is niets gekopieerd.");
    case Uitkomst::NaamTeLang:
        return QStringLiteral("De naam ") + u.bestand
            + QStringLiteral(" is langer dan 30 posities. Er is niets gekopieerd.");
    case Uitkomst::BronOntbreekt:
        return QStringLiteral("Het bestand ") + u.bestand + QStringLiteral(" ontbreekt. Het splitsen is gestopt.");
    case Uitkomst::KopieMislukt:
        return QStringLiteral("Kopieren naar ") + u.bestand + QStringLiteral(" is mislukt. Het splitsen is gestopt.");
    case Uitkomst::OpenenMislukt:
        return QStringLiteral("De kopie ") + u.bestand + QStringLiteral(" kan niet worden geopend. Het splitsen is gestopt.");
    case Uitkomst::ProgrammaVol:
        return QStringLiteral("Het wedvluchtenprogramma is vol; ") + u.bestand
            + QStringLiteral(" kan niet worden toegevoegd. Het splitsen is gestopt.");
    case Uitkomst::BewarenMislukt:
        return QStringLiteral("Bewaren van ") + u.bestand + QStringLiteral(" is mislukt. Het splitsen is gestopt.");
    case Uitkomst::OpslaanMislukt:
        return QStringLiteral("Opslaan in ") + u.bestand + QStringLiteral(" is mislukt. Het splitsen is gestopt.\n")
            + u.reden;
    case Uitkomst::CodeInGebruik:
        return QStringLiteral("De vluchtcode ") + u.bestand + QStringLiteral(" is al in gebruik voor de wedvlucht ")
            + (u.reden.isEmpty() ? QStringLiteral("zonder naam") : u.reden)
            + QStringLiteral(". Er is niets gekopieerd.");
    }
    return {};
}

// Kopie::openen() names the same three endings itself, so a store added here is copied but not
// opened until it is added there too.
QStringList winkelachtervoegsels()
{
    return {QStringLiteral("_poulen"), QStringLiteral("_duiven"), QStringLiteral("_klokken")};
}

QString winkelbasis(const QString &naam, const QString &achtervoegsel)
{
    return vluchtenpad(naam + achtervoegsel);
}

bool bestaat(const QString &naam)
{
    return !racebestanden(naam).isEmpty();
}

// Tests the trimmed name and returns a default Uitkomst, which counts as success. kopieren() calls
// it before it touches a file.
Uitkomst doelToetsen(const QString &bron, const QString &doel)
{
    const QString d = doel.trimmed();
    // Compared without regard to case, because names that differ only in case can lead to the same
    // files, and copying would then first remove its own source.
    if (d.compare(bron.trimmed(), Qt::CaseInsensitive) == 0)
        return {Uitkomst::ZelfdeAlsBron, d};
    if (d.isEmpty() || !paths::isSafeFileNamePart(d))
        return {Uitkomst::OngeldigeNaam, d};
    // A name of 30 positions still passes, one of 31 is refused.
    if (d.size() > 30)
        return {Uitkomst::NaamTeLang, d};
    return {};
}

// Checks the name, then all sources, and only then writes. Targets that already exist under the
// new name are replaced.
Uitkomst kopieren(const QString &bron, const QString &doel)
{
    if (const Uitkomst u = doelToetsen(bron, doel); !u.gelukt())
        return u;
    const QString d = doel.trimmed();
    // Every source must be there before the first target file goes.
    for (const char *t : kTabellen) {
        const QString pad = vluchtenpad(bron + QString::fromLatin1(t));
        if (!QFileInfo::exists(bestaand(pad)))
            return {Uitkomst::BronOntbreekt, pad};
    }
    for (const QString &w : winkelachtervoegsels()) {
        const QString basis = winkelbasis(bron, w);
        if (!RecordStore::exists(basis))
            return {Uitkomst::BronOntbreekt, RecordStore::fileSet(basis).value(0)};
    }
    for (const char *t : kTabellen) {
        const QString van = bestaand(vluchtenpad(bron + QString::fromLatin1(t)));
        const QString naar = vluchtenpad(d + QString::fromLatin1(t));
        const QString oud = bestaand(naar);
        // QFile::copy() does not overwrite, so an existing target must go first. It is looked up
        // without regard to case, so that no second file differing only in case stays beside the
        // new one.
        if ((QFileInfo::exists(oud) && !QFile::remove(oud)) || !QFile::copy(van, naar))
            return {Uitkomst::KopieMislukt, naar};
    }
    for (const QString &w : winkelachtervoegsels()) {
        const QString naar = winkelbasis(d, w);
        if ((RecordStore::exists(naar) && !RecordStore::removeFiles(naar))
            || !RecordStore::copyFiles(winkelbasis(bron, w), naar))
            return {Uitkomst::KopieMislukt, RecordStore::fileSet(naar).value(0)};
    }
    // The part's sheets were entered under the pool systems of the whole race.
    if (QString mislukt; !wedvluchtpoules::kopieenMeegeven(bron, d, &mislukt))
        return {Uitkomst::KopieMislukt, mislukt};
    return {};
}

bool Kopie::openen(const QString &naam)
{
    // The chain stops at the first store that fails to open. The stores opened before it are
    // closed again below, so a failed call leaves none of them open.
    const bool open = openStore(vspoule, winkelbasis(naam, QStringLiteral("_poulen")), PouleRecord())
        && openStore(duif, winkelbasis(naam, QStringLiteral("_duiven")), DuifRecord())
        && openStore(klok, winkelbasis(naam, QStringLiteral("_klokken")), KlokRecord());
    if (!open)
        (void)sluiten();   // nothing was written yet
    return open;
}

// Goes on after a failure, so that one store that will not close does not keep the others open.
// `fout` keeps the first error.
bool Kopie::sluiten(QString *fout)
{
    bool gelukt = true;
    for (RecordStore *store : {&vspoule, &duif, &klok}) {
        if (!store->close()) {
            if (gelukt && fout)
                *fout = store->lastError();
            gelukt = false;
        }
    }
    return gelukt;
}

// Removes the pigeons whose loft record has 0 in Ploeg and returns how many went, or -1 on
// failure. Pigeons without a year or ring, and those not found in the loft, stay in the race.
int alleenPloegduiven(RecordStore &duif, RecordStore &hok, QString *fout)
{
    if (!hok.isOpen())
        return 0;
    hok.setIndex(kPkeyVeld);
    return verwijderWaar(duif, [&] {
        const QString jaar = duif.text(QStringLiteral("Jaar"));
        const QString ring = duif.text(QStringLiteral("Alu-ring"));
        if (jaar.trimmed().isEmpty() || ring.trimmed().isEmpty())
            return false;
        // The search has to come first: it places `hok` on the ring whose Ploeg is then read.
        return zoekHokring(hok, jaar, ring) && hok.number(QStringLiteral("Ploeg")) == 0;
    }, fout);
}

int alleenJaren(RecordStore &duif, const std::function<bool(int jaar)> &houden, QString *fout)
{
    // Only the last two digits of the year reach `houden`: both "2023" and "23" are offered as 23,
    // so the caller must compare with two-digit years.
    return verwijderWaar(
        duif, [&] { return !houden(int(values::ValInt(duif.text(QStringLiteral("Jaar")))) % 100); }, fout);
}

// Closes the gaps left by removed pigeons: each member's pigeons are numbered from 1 in their
// former order, and Lidget is rebuilt from member and number. The third pigeon of member "0012"
// gets "00120003".
bool hernummeren(RecordStore &duif, QString *fout)
{
    if (!duif.isOpen())
        return true;
    // The order first: the key that orders the walk is rewritten.
    QList<QPair<QString, QString>> volgorde;
    // In Lidget order the pigeons of one member stand together, which the counter below relies on.
    duif.setIndex(QStringLiteral("Lidget"));
    for (duif.moveFirst(); !duif.eof(); duif.moveNext())
        volgorde.append({duif.field(kPkeyVeld).toString(), duif.text(QStringLiteral("Lid")).trimmed()});
    duif.setIndex(kPkeyVeld);
    StoreBatch batch;
    QString lid;
    int nummer = 0;
    for (const auto &[sleutel, l] : volgorde) {
        // The number starts again when the member changes: members A, A, B get 1, 2, 1. As the
        // counter begins at 0, a first record with an empty Lid gets 1 as well.
        nummer = l == lid ? nummer + 1 : 1;
        lid = l;
        if (duif.seek(sleutel) != 0)
            continue;
        duif.setField(QStringLiteral("Get(1)"), nummer);
        duif.setField(QStringLiteral("Lidget"), l + values::Format(double(nummer), QStringLiteral("0000")));
        if (!duif.update()) {
            mislukt(fout, duif.lastError());
            return false;   // the batch is rolled back
        }
    }
    if (!batch.commit()) {
        mislukt(fout, batch.error());
        return false;
    }
    return true;
}

// Builds the pool system of each organisation in the race from two sources: the pools from the
// profile stored with the race, the costs from the row in the work grid. An unreadable grid gives
// an empty result, and an organisation without a profile is left out; callers must cope with a
// missing entry.
QHash<QString, PouleSysteemRecord> poolsystemen(const QString &naam)
{
    QHash<QString, PouleSysteemRecord> uit;
    Grid werk;
    const QString pad = bestaand(vluchtenpad(naam.trimmed() + QStringLiteral("_werk.grd")));
    if (!QFileInfo::exists(pad) || !werk.loadGrid(pad, GridSave::WithLayout))
        return uit;
    for (int r = 1; r < werk.rows(); ++r) {
        const QString organisatie = werk.textMatrix(r, werkkolom::Organisatie).trimmed();
        Grid profiel;
        if (organisatie.isEmpty() || !wedvluchtpoules::laden(naam, organisatie, profiel))
            continue;
        PouleSysteemRecord rec;
        poolsysteem::poulesOvernemen(rec, profiel, false);
        rijkostenOvernemen(werk, r, rec);
        // The key is cut to three characters, just as poulestatenHerschrijven() cuts OrgLid, so
        // that the two meet. A later organisation with the same three characters replaces the
        // earlier one.
        uit.insert(organisatie.left(3), rec);
    }
    return uit;
}

// Brings the pool sheets in line with the pigeons left in the store, so it must run after the
// filter. `geteld` is the set shared by the parts of one split; when it is null, costs and
// payments stay on the sheets as they are.
bool poulestatenHerschrijven(RecordStore &vspoule, RecordStore &duif,
                             const QHash<QString, PouleSysteemRecord> &systemen, QSet<QString> *geteld, QString *fout)
{
    if (!vspoule.isOpen() || !duif.isOpen())
        return true;
    QHash<QString, int> duiven;
    duif.setIndex(kPkeyVeld);
    for (duif.moveFirst(); !duif.eof(); duif.moveNext())
        ++duiven[duif.text(QStringLiteral("Lid")).trimmed()];
    // Sheets of members without a pigeon in this part go first, in a batch of their own that is
    // committed before the rewriting begins. A member missing from the table counts as 0.
    if (verwijderWaar(vspoule, [&] { return duiven.value(vspoule.text(QStringLiteral("Lid")).trimmed()) == 0; }, fout)
        < 0)
        return false;
    StoreBatch batch;
    vspoule.setIndex(kPkeyVeld);
    // The records can be updated during the walk because it follows the primary key, which this
    // loop does not write. hernummeren() has to collect its order beforehand for the opposite
    // reason.
    for (vspoule.moveFirst(); !vspoule.eof(); vspoule.moveNext()) {
        const QString orglid = vspoule.text(QStringLiteral("OrgLid")).trimmed();
        const QString org = orglid.left(3);
        Poulestaattelling t = leesPoulestaat(vspoule);
        // The old counts belonged to the whole race and are dropped. The stake becomes the number
        // of pigeons kept: a member with 20 entered and 12 in this part gets 12.
        t.poul.fill(0);
        t.poul[1] = duiven.value(vspoule.text(QStringLiteral("Lid")).trimmed());
        const auto ps = systemen.constFind(org);
        // The other pools start from 0 and take what begrenzen() makes of that for their kind and
        // the new stake. Without a pool system they stay at 0.
        if (ps != systemen.cend())
            for (int k = 2; k <= AantalPoules; ++k)
                t.poul[size_t(k)] = poolsysteem::begrenzen(ps->soortpoule[size_t(k)], 0, t.poul[1], k == AantalPoules);
        // A sheet's own costs and what was paid are counted once over the
        // parts of a split: in the first part that keeps it.
        const bool alGeteld = geteld && geteld->contains(orglid);
        if (alGeteld) {
            // Cleared both in `t`, from which the amount due is worked out, and in the record
            // below. Clearing one of the two would leave an amount that does not match the fields.
            t.extralid = t.extraduif = t.uitslag = t.brief = t.klok = t.uitbetaald = t.betaald = 0;
            for (const char *veld : {"Extra-lid", "Extra-duif", "Uitslag", "Brief", "Klok", "Uitbetaald", "Betaald"})
                vspoule.setField(QString::fromLatin1(veld), QStringLiteral("0"));
        } else if (geteld) {
            geteld->insert(orglid);
        }
        for (int k = 1; k <= AantalPoules; ++k)
            vspoule.setField(pouleTelling(k), t.poul[size_t(k)]);
        vspoule.setField(QStringLiteral("Invlieg"), 0);
        // The amount due from the counts the part keeps (no pool system: no
        // amount is made up).
        if (ps != systemen.cend())
            vspoule.setField(QStringLiteral("Bedrag"), bedragtekst(teBetalen(t, *ps)));
        if (!vspoule.update()) {
            mislukt(fout, vspoule.lastError());
            return false;   // the batch is rolled back
        }
    }
    if (!batch.commit()) {
        mislukt(fout, batch.error());
        return false;
    }
    return true;
}

// Makes one complete part. `filter` decides which pigeons stay by deleting the others; without one
// the whole race is kept. For several parts of one split, pass the same `geteld` set each time.
Uitkomst maakRace(const QString &bron, const QString &doel,
                  const std::function<bool(RecordStore &duif, QString *fout)> &filter, QSet<QString> *geteld)
{
    if (const Uitkomst u = kopieren(bron, doel); !u.gelukt())
        return u;
    Kopie k;
    if (!k.openen(doel.trimmed()))
        return {Uitkomst::OpenenMislukt, doel.trimmed()};
    // Read under the new name, which works because kopieren() has already brought over the work
    // grid and the pool profiles.
    const QHash<QString, PouleSysteemRecord> systemen = poolsystemen(doel);
    QString fout;
    // Each step runs only if the one before it succeeded, and builds on it: numbers and sheets are
    // made from the pigeons the filter left.
    const bool gelukt = (!filter || filter(k.duif, &fout)) && hernummeren(k.duif, &fout)
        && poulestatenHerschrijven(k.vspoule, k.duif, systemen, geteld, &fout);
    QString sluitfout;
    // The stores are closed after a failed step too. The step's own error is reported before one
    // from closing, as it came first.
    const bool gesloten = k.sluiten(&sluitfout);
    if (!gelukt || !gesloten)
        return {Uitkomst::OpslaanMislukt, doel.trimmed(), gelukt ? sluitfout : fout};
    return {};
}

// Adds each sheet's amount in the source, subtracts it for the parts, and reports the sheets that
// do not come out at zero. With 1500 cents in the source and 900 and 400 in the parts, 200 is
// reported; a negative figure means the parts hold more. The list is in order of OrgLid, and empty
// when the call fails.
bool nietMeegenomen(const QString &bron, const QStringList &delen, QList<NietMeegenomen> &uit, QString *fout)
{
    uit.clear();
    QMap<QString, NietMeegenomen> rest;
    const auto tellen = [&](const QString &naam, int teken) {
        Kopie k;
        if (!k.openen(naam.trimmed())) {
            mislukt(fout, QStringLiteral("de bestanden van ") + naam.trimmed() + QStringLiteral(" kunnen niet worden geopend"));
            return false;
        }
        for (k.vspoule.moveFirst(); !k.vspoule.eof(); k.vspoule.moveNext()) {
            const QString orglid = k.vspoule.text(QStringLiteral("OrgLid")).trimmed();
            // Creates the entry when a sheet is met for the first time, so one that occurs only in
            // a part is reported too.
            NietMeegenomen &r = rest[orglid];
            r.orglid = orglid;
            r.lid = k.vspoule.text(QStringLiteral("Lid")).trimmed();
            r.centen += teken * values::centen(k.vspoule.text(QStringLiteral("Bedrag")));
        }
        return k.sluiten(fout);   // nothing was changed
    };
    if (!tellen(bron, 1))
        return false;
    for (const QString &deel : delen)
        if (!tellen(deel, -1))
            return false;
    for (const NietMeegenomen &r : std::as_const(rest))
        if (r.centen != 0)
            uit << r;
    return true;
}

// Gives the first row with this race code, or -1 when there is none or the code is empty. Row 0 is
// not searched.
int programmarij(const Grid &flexprog, const QString &code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return -1;
    for (int r = 1; r < flexprog.rows(); ++r) {
        const QString cel = flexprog.textMatrix(r, programma::Vluchtcode).trimmed();
        // A code of three characters also matches a longer cell that begins with it: "A05" finds
        // "A05X". It does not work the other way round.
        if (cel == c || (c.size() == 3 && cel.left(3) == c))
            return r;
    }
    return -1;
}

// Inserts a row for the new race at `bij` and returns that row. On -1 no cell has been filled in.
int programmarijToevoegen(Grid &flexprog, int bij, int bron, const QString &code, const QString &naam)
{
    if (bron < 1 || bron >= flexprog.rows())
        return -1;
    // The source row is copied out before the insertion, because a row put in above it shifts it
    // and `bron` would then point at another race.
    QStringList rij;
    for (int c = 0; c < flexprog.cols(); ++c)
        rij << flexprog.textMatrix(bron, c);
    // A race number of its own: the clocks and the programme editor tell
    // races apart by it.
    const QString nummer = programma::vrijvluchtnummer(flexprog);
    if (!programma::rijinvoegen(flexprog, bij))
        return -1;
    // Only the columns that hold for both races are taken over; number, code and name are the new
    // race's own.
    for (int c : {programma::Datum, programma::GpsNoord, programma::GpsOost, programma::LosplCode,
                  programma::SoortUitslag})
        flexprog.setTextMatrix(bij, c, rij.value(c));
    flexprog.setTextMatrix(bij, programma::Vluchtnr, nummer);
    flexprog.setTextMatrix(bij, programma::Vluchtcode, code.trimmed());
    flexprog.setTextMatrix(bij, programma::NaamLosplaats, naam.trimmed());
    return bij;
}

// An empty answer means the code is free or already belongs to the race called `naam`, so making
// the same part again is no clash.
QString codeInGebruik(const Grid &flexprog, const QString &code, const QString &naam)
{
    const int r = programmarij(flexprog, code);
    if (r < 0)
        return {};
    const QString houder = flexprog.textMatrix(r, programma::NaamLosplaats).trimmed();
    if (!houder.isEmpty() && houder.compare(naam.trimmed(), Qt::CaseInsensitive) == 0)
        return {};
    // A holder without a name is returned as two quote characters, since an empty text would read
    // as a free code.
    return houder.isEmpty() ? QStringLiteral("\"\"") : houder;
}

// Looks for a free code with the same first letter, in neither the programme nor `bezet`. The
// answer is empty when all 99 numbers are taken or no code was given.
QString vrijeCode(const Grid &flexprog, const QString &code, const QStringList &bezet)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return {};
    const QChar letter = c.at(0);
    bool getal = false;
    const int eigen = c.mid(1).toInt(&getal);
    // A code without a usable number starts from 99, which makes 01 the first number tried.
    const int start = getal && eigen >= 1 && eigen <= 99 ? eigen : 99;
    for (int i = 1; i <= 99; ++i) {
        // Counts on from the code's own number and goes round after 99: "A07" tries A08 first,
        // reaches A01 after A99 and comes to A07 itself last.
        const int n = (start - 1 + i) % 99 + 1;
        const QString kandidaat = letter + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (programmarij(flexprog, kandidaat) < 0 && !bezet.contains(kandidaat, Qt::CaseInsensitive))
            return kandidaat;
    }
    return {};
}

// Tells beforehand whether `aantal` rows can still be inserted, without changing the grid.
bool ruimteVoorRijen(const Grid &flexprog, int aantal)
{
    // A row is inserted only while row 150 holds no race: the rows the
    // programme lacks, and the empty rows at its end, are room.
    int vrij = std::max(0, int(programma::MaxWedvluchten) - (flexprog.rows() - 1));
    // Walks up from the end and stops at the first row with a name, so empty rows between races do
    // not count. With a maximum of 150, 148 rows below row 0 and the last of them empty, there is
    // room for 2 + 1 = 3.
    for (int r = std::min(flexprog.rows() - 1, int(programma::MaxWedvluchten)); r >= 1 && vrij < aantal; --r) {
        if (!flexprog.textMatrix(r, programma::NaamLosplaats).trimmed().isEmpty())
            break;
        ++vrij;
    }
    return vrij >= aantal;
}

} // namespace qor::racesplitsen
