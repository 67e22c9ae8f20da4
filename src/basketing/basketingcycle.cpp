/*
 * Carries a member's basketing from his pool sheets to the loft register. Stored sheets are loaded
 * into the pool grid, compared with what is typed there, saved when they differ, and then checked
 * for a stake that covers the next pigeon. The pool functions share one store and set its index
 * and position themselves, so no caller may count on its position afterwards. The remaining
 * functions open a fresh pigeon table, name and print the basketing statement, and bring the
 * race's pigeons into the loft store in one batch.
 */
#include "basketing/basketingcycle.h"

#include "basketing/koppelingen.h"
#include "basketing/arrivalcycle.h"

#include <algorithm>

#include "basketing/pigeonentry.h"
#include "core/recordstore.h"
#include "core/storebatch.h"
#include "core/records.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "basketing/poolsheet.h"
#include "race_setup/racedata.h"

namespace qor {

namespace {

using namespace poulestaat;

QString ja(bool aan)
{
    return aan ? QStringLiteral("1") : QStringLiteral("0");
}

// A count as the sheet save stores it ("LIJST" and other words count 0).
qint64 opgeslagenTelling(const Grid &fp, int r, int c)
{
    return qint64(values::CInt(values::Val(fp.textMatrix(r, c))));
}

} // namespace

// Fills the pool grid with the member's stored sheets and returns how many found a row. On 0 from
// the early exits the grid is untouched; zondag is 1 in that case too, as it is set before the
// checks.
int poulestatenLaden(Inkorftabellen &t, RecordStore &vspoule, const QString &lidnr, int &zondag)
{
    Grid &fp = t.flexpoul;
    const RaceData &rd = racedata();
    const Grid &werk = rd.werk;
    const QString m = lidnr.trimmed();
    zondag = 1;
    if (!vspoule.isOpen() || m.isEmpty())
        return 0;
    vspoule.setIndex(QStringLiteral("Lid"));
    if (vspoule.seek(m) != 0)
        return 0;

    // Drawing is switched off only after the early exits, so no path leaves the grid frozen.
    fp.setRedraw(false);
    const int n = rd.aantalorganisatierijen();
    // The grid grows when needed but is not cut back, so rows beyond the race's organisations keep
    // what they held.
    if (fp.rows() < n + 1)
        fp.setRows(n + 1);
    // First the defaults of the race for each organisation; a stored sheet overwrites them in the
    // next loop. The pool counts and member fields are not cleared here, so a row without a sheet
    // keeps its earlier ones. Rows past MaxOrganisaties take the settings of the last one.
    for (int j = 1; j <= n; ++j) {
        const PouleSysteemRecord &ps = rd.pooltabel[std::min(j, MaxOrganisaties)];
        fp.setTextMatrix(j, Organisatie, werk.textMatrix(j, werkkolom::Organisatie));
        fp.setTextMatrix(j, Niveau, werk.textMatrix(j, werkkolom::NiveauEC));
        fp.setTextMatrix(j, ExtraLid, ja(ps.extralid > 0));
        fp.setTextMatrix(j, Uitslag,
                         ja(rd.uitslagverplicht[std::min(j, MaxOrganisaties)].trimmed().toUpper() == QLatin1String("VERPLICHT")));
        fp.setTextMatrix(j, Poulebrief, ja(ps.briefkosten > 0));
        fp.setTextMatrix(j, Klokken, ja(ps.klokkosten > 0));
        fp.setTextMatrix(j, Status, QStringLiteral("0"));
    }

    int getoond = 0;
    // The walk depends on the member index, which puts his sheets next to each other, and stops at
    // the first record of another member.
    while (!vspoule.eof() && vspoule.text(QStringLiteral("Lid")).trimmed() == m) {
        // The sheet's level decides its row, and the same row number serves both grids. A sheet
        // whose level the race does not have is passed over and not counted.
        const int j = werk.findRow(vspoule.text(QStringLiteral("niv")).trimmed(), werkkolom::NiveauEC);
        if (j > 0) {
            for (int k = 1; k <= kPouleTellingen; ++k)
                fp.setTextMatrix(j, kolom(k), vspoule.field(pouleTelling(k)).toString());
            fp.setTextMatrix(j, PKey, vspoule.field(kPkeyVeld).toString());
            fp.setTextMatrix(j, Lokaal, vspoule.text(QStringLiteral("Lokaal")));
            fp.setTextMatrix(j, Lid, vspoule.text(QStringLiteral("Lid")));
            const qint64 bedrag = values::centen(vspoule.text(QStringLiteral("Bedrag")));
            fp.setTextMatrix(j, TeBetalen, geld::getoond(bedrag));
            fp.setTextMatrix(j, Niveau, vspoule.text(QStringLiteral("niv")));
            // The five charge fields "Extra-lid" .. "Klok" lie side by side, as their columns do.
            for (int i = 0; i <= pouleveld("Klok") - pouleveld("Extra-lid"); ++i)
                fp.setTextMatrix(j, ExtraLid + i, vspoule.field(pouleveld("Extra-lid") + i).toString());
            fp.setTextMatrix(j, Betaald, vspoule.text(QStringLiteral("Betaald")));
            fp.setTextMatrix(j, Uitbetaald, geld::uitbetaaldGetoond(vspoule.text(QStringLiteral("Uitbetaald"))));
            fp.setTextMatrix(j, Afd, vspoule.text(QStringLiteral("Afd")));
            fp.setTextMatrix(j, Zone, vspoule.text(QStringLiteral("Zone")));
            fp.setTextMatrix(j, Klaar, vspoule.text(QStringLiteral("Klaar")));
            fp.setTextMatrix(j, Sleutel, vspoule.text(QStringLiteral("reserve")));
            fp.setTextMatrix(j, Status, vspoule.field(QStringLiteral("Status")).toString());
            // With several sheets the value of the last one loaded stands.
            zondag = int(vspoule.number(QStringLiteral("Zondag")));
            ++getoond;
        }
        vspoule.moveNext();
    }

    // The station table stands on the sheets' own centre (the first row that
    // has one: a member may play only a later organisation), so that saving
    // the sheets again keeps it.
    for (int r = 1; r < fp.rows(); ++r) {
        const QString lokaal = fp.textMatrix(r, Lokaal).trimmed();
        if (lokaal.isEmpty())
            continue;
        // If the centre is unknown to the station table the selection stays as it was. The search
        // still ends here, so a later sheet with another centre cannot take over.
        if (const int s = stationsrij(t.ver, lokaal); s > 0)
            t.ver.setCurrent(s, std::max(t.ver.col(), 0));
        break;
    }
    fp.setRedraw(true);
    return getoond;
}

// True when the grid holds counts that the store does not. Only the pool counts are compared: a
// change in a charge, the amount paid or the status is not noticed here. The store ends on the
// last sheet searched.
bool poulestaatOnopgeslagen(const Grid &fp, RecordStore &vspoule)
{
    for (int r = 1; r < fp.rows(); ++r) {
        bool getypt = false;
        // An empty cell and "0" both count as not typed, so a row just filled with zeros does not
        // ask to be saved.
        for (int c = Inleg; c <= LaatstePoule && !getypt; ++c) {
            const QString cel = fp.textMatrix(r, c).trimmed();
            getypt = !cel.isEmpty() && cel != QLatin1String("0");
        }
        const QString lid = fp.textMatrix(r, Lid).left(8).trimmed();
        if (lid.isEmpty()) {
            // Counts without a member cannot be stored; they are typed all the same.
            if (getypt)
                return true;
            continue;
        }
        bool opgeslagen = false;
        if (vspoule.isOpen()) {
            vspoule.setIndex(QStringLiteral("OrgLid"));
            opgeslagen = vspoule.seek(fp.textMatrix(r, Organisatie).left(3) + lid) == 0;
        }
        // Without a stored sheet there is nothing to compare, and any typed count is then unsaved
        // work.
        if (!opgeslagen) {
            if (getypt)
                return true;
            continue;
        }
        // Both sides are compared as the numbers a save would store. A cell emptied after 5 was
        // stored reads as 0 and so counts as a change, while "5" against a stored 5 does not.
        for (int k = 1; k <= kPouleTellingen; ++k)
            if (qint64(vspoule.field(pouleTelling(k)).toLongLong()) != opgeslagenTelling(fp, r, kolom(k)))
                return true;
    }
    return false;
}

// Makes sure a stored sheet covers pigeon number duiven. The order matters: typed counts are saved
// first, and the stake is then read from the store, so the answer rests on what is really kept.
// bewaard tells whether a save took place, even when the stake turns out too low afterwards.
bool poulestaatDekken(Inkorftabellen &t, RecordStore &vspoule, int duiven, bool *bewaard, QString *fout)
{
    if (bewaard)
        *bewaard = false;
    const auto mislukt = [fout](const QString &reden) {
        if (fout)
            *fout = reden;
        return false;
    };
    const QString lidkolom = t.lid.row() >= 1 ? t.lid.textMatrix(t.lid.row(), 1) : QString();
    const QString lid = lidkolom.trimmed();
    if (lid.isEmpty())
        return mislukt(QStringLiteral("Er is geen lid gekozen: kies het lid eerst in de ledentabel."));
    if (!vspoule.isOpen())
        return mislukt(QStringLiteral("Het bestand met de poulestaten is niet open."));
    if (poulestaatOnopgeslagen(t.flexpoul, vspoule)) {
        // The save gets the cell's text untrimmed and fills in fout itself, so a failure is passed
        // on without a message of its own.
        if (!poulebriefbijwerken(lidkolom, fout, false))
            return false;
        if (bewaard)
            *bewaard = true;
    }
    // The highest stake over the member's sheets decides, not their sum. With stakes of 5 and 8,
    // pigeon 8 is accepted and pigeon 9 refused. Without any sheet it stays 0.
    qint64 gedekt = 0;
    vspoule.setIndex(QStringLiteral("Lid"));
    if (vspoule.seek(lid) == 0)
        for (; !vspoule.eof() && vspoule.text(QStringLiteral("Lid")).trimmed() == lid; vspoule.moveNext())
            gedekt = std::max<qint64>(gedekt, vspoule.field(pouleTelling(1)).toLongLong());
    if (gedekt < duiven)
        return mislukt(QStringLiteral("De opgeslagen poulestaat van lid %1 heeft inleg %2; duif %3 kan daar niet bij.\n"
                                      "Vul eerst de inleg op de poulestaat in.")
                           .arg(lid)
                           .arg(gedekt)
                           .arg(duiven));
    return true;
}

bool heeftPoulestaat(RecordStore &vspoule, const QString &lidnr)
{
    const QString lid = lidnr.trimmed();
    if (lid.isEmpty() || !vspoule.isOpen())
        return false;
    vspoule.setIndex(QStringLiteral("Lid"));
    return vspoule.seek(lid) == 0;
}

bool poulestaatInHand(RecordStore &vspoule, const QString &lidnr)
{
    const QString lid = lidnr.trimmed();
    if (lid.isEmpty() || !vspoule.isOpen())
        return false;
    // Finishing him books what he paid on a sheet that has nothing paid yet;
    // a sheet stored in hand has an amount due and nothing paid. (What he
    // paid is kept when a sheet changes later, so it need not equal the
    // amount due.)
    return !elkRecordVanLid(vspoule, lid, [&] {
        // The test is turned round because returning false stops the walk: the first sheet in hand
        // ends it, and the negated result then gives true. A member without sheets gives false.
        return !(values::ValInt(vspoule.text(QStringLiteral("Betaald"))) == 0
                 && values::centen(vspoule.text(QStringLiteral("Bedrag"))) != 0);
    });
}

// Runs doe on each of the member's records and returns false as soon as doe does; with no records
// the result is true. The walk goes by the store's own position and index, so doe may read and
// change fields but must not search or switch the index.
bool elkRecordVanLid(RecordStore &store, const QString &lid, const std::function<bool()> &doe)
{
    const QString l = lid.trimmed();
    store.setIndex(QStringLiteral("Lid"));
    for (int rc = store.seek(l); rc == 0 && !store.eof() && store.text(QStringLiteral("Lid")).trimmed() == l;
         store.moveNext())
        if (!doe())
            return false;
    return true;
}

int eersteDuifrij(Inkorftabellen &t)
{
    Grid &fd = t.flexduif;
    // Cutting back to one row drops the previous member's pigeons and keeps the header, so the new
    // row is number 1.
    fd.setRows(1);
    duifinvoer::nieuweRij(t, 1);
    fd.setCurrent(1, 4);
    return 1;
}

QString inkorfstaatnaam(const QString &wedvluchtcode, const QString &lidnr)
{
    // Code W12 and member 1234 give "DW12-1234.PDF". The member number is used as passed, so
    // blanks around it would end up in the file name.
    return QStringLiteral("D") + wedvluchtcode + QLatin1Char('-') + lidnr + QStringLiteral(".PDF");
}

QString inkorfstaatpad(const QString &programmapad, const QString &wedvluchtcode, const QString &lidnr)
{
    return paths::join(programmapad, QStringLiteral("\\Inkorven\\") + inkorfstaatnaam(wedvluchtcode, lidnr));
}

int aantalKopieen(const QString &tekst)
{
    return int(values::ValInt(tekst));
}

bool heeftInkorfstaatprinter()
{
    return bool(basketing::koppelingen().inkorfstaatprinter);
}

bool printinkorfstaat(int akopie, const QString &waar)
{
    const auto &printer = basketing::koppelingen().inkorfstaatprinter;
    // Without a connected printer the result is false, the same as for a print that failed;
    // heeftInkorfstaatprinter tells the two apart.
    return printer && printer(akopie, waar);
}

// Brings the rings of the race into the loft store and returns how many were added. Rings already
// there are not counted. A closed store gives 0 and a failed write or commit gives -1, with the
// reason in fout.
int hokringenBijwerken(RecordStore &duif, RecordStore &hok, const QString &wedvluchtcode, int wedstrijdjaar,
                       QString *fout)
{
    const auto mislukt = [&](const QString &reden) {
        if (fout)
            *fout = reden;
        return -1;   // the batch is rolled back
    };
    if (!duif.isOpen() || !hok.isOpen())
        return 0;
    const bool natour = wedvluchtcode.startsWith(QLatin1Char('N'), Qt::CaseInsensitive);
    StoreBatch batch;   // bulk work: one commit at the end
    int toegevoegd = 0;
    duif.setIndex(kPkeyVeld);
    hok.setIndex(kPkeyVeld);
    for (duif.moveFirst(); !duif.eof(); duif.moveNext()) {
        const QString jaar = duif.text(QStringLiteral("Jaar")).trimmed();
        const QString ring = duif.text(QStringLiteral("Alu-ring")).trimmed();
        if (jaar.isEmpty() || ring.isEmpty())
            continue;
        // A ring already known keeps its data. Only its Korf mark is set to 1, and in a race whose
        // code starts with N not even that.
        if (zoekHokring(hok, jaar, ring)) {
            if (!natour) {
                hok.setField(QStringLiteral("Korf"), 1);
                if (!hok.update())
                    return mislukt(hok.lastError());
            }
            continue;
        }
        const QString lid = duif.text(QStringLiteral("Lid")).trimmed();
        hok.addNew();
        hok.setField(kPkeyVeld, ringkey(jaar, ring));
        hok.setField(QStringLiteral("Jaar"), values::Format(ringjaar(jaar), QStringLiteral("00")));
        hok.setField(QStringLiteral("Ringnummer"), duif.text(QStringLiteral("Alu-ring")));
        hok.setField(QStringLiteral("M/V"), duif.text(QStringLiteral("Sexe")));
        hok.setField(QStringLiteral("Land"), duif.text(QStringLiteral("Land")));
        hok.setField(QStringLiteral("Vaccin"), 0);
        // Korf is 0 in one case: an N race with a pigeon of the race year itself. The year is
        // compared as the pigeon record holds it, so wedstrijdjaar must come in the same form:
        // "24" matches 24 but not 2024.
        hok.setField(QStringLiteral("Korf"), natour && values::ValInt(jaar) == wedstrijdjaar ? 0 : 1);
        hok.setField(QStringLiteral("Chipring"), duif.text(QStringLiteral("Chipring")));
        // The search number is the member followed by the ring's last three characters: member
        // 1234 with ring 5678901 gives "1234901". Several rings of one loft can therefore share
        // it.
        hok.setField(QStringLiteral("Sleutel"), lid + duif.text(QStringLiteral("Alu-ring")).trimmed().right(3));
        hok.setField(QStringLiteral("Lid"), lid);
        hok.setField(QStringLiteral("Systeem"), QStringLiteral("Inkorven"));
        if (!hok.update())
            return mislukt(hok.lastError());
        ++toegevoegd;
    }
    // Until this succeeds nothing is final, so a failure here reports -1 even though records were
    // counted.
    if (!batch.commit())
        return mislukt(batch.error());
    return toegevoegd;
}

} // namespace qor
