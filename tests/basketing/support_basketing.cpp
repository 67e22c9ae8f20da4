/*
 * Puts the shared program state into a small, fixed situation that basketing tests can start from.
 * Globals describe the race, stores reached through shared() hold members, clubs, rings and birds,
 * and the organisation rows and pools go into the race tables. A test normally calls
 * inkorfwedvlucht first, since it sets the globals and then opens the stores the record helpers
 * write to. Those helpers do not fail on a closed store, so a forgotten opening shows up later as
 * missing records.
 */
#include "support_basketing.h"
#include "testsupport.h"

#include "basketing/support_poolsheets.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/stores.h"
#include "basketing/tasktables.h"
#include "race_setup/raceopening.h"
#include "race_setup/racedata.h"

#include <QDir>
#include <QFileInfo>

namespace qortest {

using namespace qor;

// Changes only the globals below and opens nothing. inkorfwedvlucht also writes taak and losdatum,
// so calling it afterwards puts the task back to 1 and the time to 0:00, while losdag and
// overnachtingen keep their values from here.
void tweedaagseLossing()
{
    Globals &g = globals();
    g.taak = 2;
    g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
    g.losdag = 2;
    g.overnachtingen = 1;
    g.losplaatsbreedte = QStringLiteral("+470500.00");
    g.losplaatslengte = QStringLiteral("+022400.00");
    g.Welke_snelheid = 1;
}

void inkorfwedvlucht(bool centrum)
{
    Globals &g = globals();
    // The three mode fields change together: with centrum they become -99, 99 and 0, without it
    // 99, 0 and 99. Setting one alone gives a combination this helper never produces.
    g.stationmodus = centrum ? -99 : 99;
    g.inkorfcentrum = centrum ? 99 : 0;
    g.Rekenaar = centrum ? 0 : 99;
    g.inkorflokaal = QStringLiteral("1234");
    g.taak = 1;
    // Padded with spaces to 30 characters, so the 7 letters of BOURGES are followed by 23 spaces;
    // wedvluchtnaam below holds the bare name.
    g.wedvlucht = QStringLiteral("BOURGES").leftJustified(30);
    g.wedvluchtnaam = QStringLiteral("BOURGES");
    g.wedvluchtcode = QStringLiteral("A24");
    g.bewaardecode = g.wedvluchtcode;
    g.losplaatscode = QStringLiteral("471");
    g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(0, 0));
    openbasisbestanden();
    racewinkelsOpenen();
}

// Can be called again at any time: an open store is closed first and then reopened at its path.
// Returns true if at least one of the three files had to be created, false if all of them already
// existed.
bool racewinkelsOpenen()
{
    SharedObjects &s = shared();
    // Holds references, so closing and opening in the loop acts on the shared stores themselves.
    const struct {
        RecordStore &store;
        const char *achtervoegsel;
        const RecordDefinition &def;
    } winkels[] = {{s.vspoule, "_poulen", PouleRecord()}, {s.duif, "_duiven", DuifRecord()},
                   {s.klok, "_klokken", KlokRecord()}};
    bool gemaakt = false;
    for (const auto &w : winkels) {
        if (w.store.isOpen())
            fixture(w.store.close(), w.store.lastError());
        const QString pad = racewinkelpad(QString::fromLatin1(w.achtervoegsel));
        // A new test directory may lack the folder; mkpath also succeeds when it is already there.
        QDir().mkpath(QFileInfo(pad).absolutePath());
        // Asked before the store is made, because afterwards the file exists in both cases and the
        // return value would be lost.
        const bool maken = !RecordStore::exists(pad);
        fixture(maken ? createStore(w.store, pad, w.def) : openStore(w.store, pad, w.def), QStringLiteral("race store ") + pad);
        gemaakt = gemaakt || maken;
    }
    return gemaakt;
}

void lid(const QString &lidnr, const QString &naam, const QString &station, const QString &noord,
         const QString &oost)
{
    RecordStore &l = shared().lid;
    l.addNew();
    l.setField(QStringLiteral("NPO-lidnr"), lidnr);
    l.setField(QStringLiteral("Naam"), naam);
    l.setField(QStringLiteral("NPO-vernr"), station);
    l.setField(QStringLiteral("GPS-Noord"), noord);
    l.setField(QStringLiteral("GPS-Oost"), oost);
    l.setField(QStringLiteral("Zone"), QStringLiteral("B"));
    qortest::fixture(!l.isOpen() || l.update(), l.lastError());   // a closed store takes nothing
}

void club(const QString &vernr, const QString &naam, const QString &plaats)
{
    RecordStore &v = shared().ver;
    v.addNew();
    v.setField(QStringLiteral("Vernr"), vernr);
    v.setField(QStringLiteral("Naam-vereniging"), naam);
    v.setField(QStringLiteral("Plaatsnaam"), plaats);
    qortest::fixture(!v.isOpen() || v.update(), v.lastError());   // a closed store takes nothing
}

// Leaves the outcome to the store: a refused ring does not stop the test, unlike a failed update
// in lid, club or duif.
void hokring(const QString &jaar, const QString &ring, const QString &lidnr, const QString &ladies)
{
    RecordStore &h = shared().hok;
    h.addNew();
    // Made by the same ringkey call as the Ringkey field in duif, so equal year and ring give
    // equal keys in both stores.
    h.setField(0, ringkey(jaar, ring));
    h.setField(QStringLiteral("Jaar"), jaar);
    h.setField(QStringLiteral("Ringnummer"), ring);
    h.setField(QStringLiteral("M/V"), QStringLiteral("M"));
    // Member number plus the last three characters of the ring: 12340001 with ring 1234567 gives
    // 12340001567.
    h.setField(QStringLiteral("Sleutel"), lidnr + ring.right(3));
    h.setField(QStringLiteral("Lid"), lidnr);
    h.setField(QStringLiteral("Ladies-L"), ladies);
    // A ring another member registered already is refused, as in the program.
    (void)h.update();
}

// The club is fixed at 1234, the same number inkorfwedvlucht puts in inkorflokaal.
void duif(const QString &lidnr, const QString &jaar, const QString &ring, int get)
{
    RecordStore &d = shared().duif;
    d.addNew();
    d.setField(QStringLiteral("Ver"), QStringLiteral("1234"));
    d.setField(QStringLiteral("Lid"), lidnr);
    d.setField(QStringLiteral("Get(1)"), get);
    d.setField(QStringLiteral("Jaar"), jaar);
    d.setField(QStringLiteral("Alu-ring"), ring);
    d.setField(QStringLiteral("Ringkey"), ringkey(jaar, ring));
    d.setField(QStringLiteral("Sexe"), QStringLiteral("V"));
    d.setField(QStringLiteral("Land"), QStringLiteral("NL"));
    qortest::fixture(!d.isOpen() || d.update(), d.lastError());   // a closed store takes nothing
}

void tweeOrganisaties()
{
    // The returned row number ties the pools and the uitslagverplicht entry to this organisation,
    // so the row has to be made first.
    const int npo = organisatieRij(QStringLiteral("A01-NPO"), 1, 10, 0, 0, 25);
    pool(npo, 1, QStringLiteral("INLEG"), 1, 50);
    pool(npo, 2, QStringLiteral("POULE 2"), 2, 100);
    // Set for this row only; the second organisation is left as it was.
    racedata().uitslagverplicht[npo] = QStringLiteral("VERPLICHT");
    const int afd = organisatieRij(QStringLiteral("A02-AFDELING"), 2, 5);
    pool(afd, 1, QStringLiteral("INLEG"), 1, 20);
    pool(afd, 2, QStringLiteral("KOPPEL"), 8, 30);
}

void inkorftabellen()
{
    // The argument is fixed and matches the taak that inkorfwedvlucht sets; it does not follow a
    // later change of the global.
    taaktabellenopmaken(1);
}

} // namespace qortest
