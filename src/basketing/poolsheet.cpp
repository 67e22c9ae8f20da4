#include "basketing/poolsheet.h"

#include <algorithm>

#include <QStringList>

#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "basketing/inkorfstaat.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "platform/checkednumber.h"
#include "platform/values.h"
#include "race_setup/kosten.h"
#include "race_setup/poolsystem.h"
#include "race_setup/racedata.h"



namespace qor {

namespace geld {

QString euro(qint64 centen)
{
    const qint64 a = centen < 0 ? -centen : centen;
    return (centen < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.')
        + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString getoond(qint64 centen)
{
    return euro(centen) + QStringLiteral(" €");
}

QString kaal(qint64 centen)
{
    return bedragtekst(centen);
}

qint64 centen(const QString &euroTekst)
{
    return values::centen(euroTekst);
}

QString uitbetaaldGetoond(const QString &opgeslagen)
{
    return values::euroTekst(values::ValInt(opgeslagen));
}

QString uitbetaaldOpgeslagen(const QString &cel)
{
    return QString::number(values::centen(cel));
}

} // namespace geld

qint64 telling(const Grid &g, int row, int col)
{
    // Member numbers have eight digits and no count comes near them; a number
    // beyond them either way is 0, so that no product of a sheet overflows.
    constexpr qint64 kMaxTelling = 99999999;
    return values::wholeVal(g.textMatrix(row, col), -kMaxTelling, kMaxTelling);
}

QString aantalGeweigerd(const QString &tekst, bool inleg)
{
    constexpr int kMaxAantal = 9999;   // pigeons, pools, clocks on one sheet
    const QString t = tekst.trimmed();
    if (inleg && QStringList{QStringLiteral("LIJST"), QStringLiteral("UITSLAG"), QStringLiteral("W")}.contains(t.toUpper()))
        return {};
    const bool cijfers = std::all_of(t.cbegin(), t.cend(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
    if (cijfers && (t.isEmpty() || values::wholeVal(t, 0, kMaxAantal, -1) >= 0))
        return {};
    return QStringLiteral("Een aantal op de poulestaat is een getal van 0 tot %1.").arg(kMaxAantal);
}

int sheetorganisatie(const Grid &flexpoul, int s)
{
    const Grid &werk = racedata().werk;
    const int opNaam = werk.findRow(flexpoul.textMatrix(s, poulestaat::Organisatie).trimmed(), werkkolom::Organisatie);
    if (opNaam > 0)
        return opNaam;
    return werk.findRow(flexpoul.textMatrix(s, poulestaat::Niveau).trimmed(), werkkolom::NiveauEC);
}

const PouleSysteemRecord &sheetpoolsysteem(const Grid &flexpoul, int s)
{
    const int o = sheetorganisatie(flexpoul, s);
    const int i = o > 0 ? o : s;
    return racedata().pooltabel[std::clamp(i, 0, MaxOrganisaties)];
}

Poulestaattelling poulestaatrij(const Grid &fp, int r)
{
    const auto cel = [&](int c) { return qint64(values::Val(fp.textMatrix(r, c))); };
    Poulestaattelling t;
    for (int k = 1; k <= AantalPoules; ++k)
        t.poul[k] = cel(poulestaat::kolom(k));
    t.extraduif = cel(poulestaat::ExtraDuif);
    t.extralid = cel(poulestaat::ExtraLid);
    t.uitslag = cel(poulestaat::Uitslag);
    t.brief = cel(poulestaat::Poulebrief);
    t.klok = cel(poulestaat::Klokken);
    t.uitbetaald = geld::centen(fp.textMatrix(r, poulestaat::Uitbetaald));
    t.bladen = 1;
    return t;
}

void verplichtePoulesVullen(Grid &fp, int r, const PouleSysteemRecord &ps)
{
    for (int k = 1; k <= AantalPoules; ++k) {
        if (ps.soortpoule[k] == poolsysteem::VerplichtePoule)
            fp.setTextMatrix(r, poulestaat::kolom(k), fp.textMatrix(r, poulestaat::Inleg));
    }
}

void extraDuivenTellen(Grid &fp, int r)
{
    fp.setTextMatrix(r, poulestaat::ExtraDuif, QString::number(telling(fp, r, poulestaat::Inleg)));
}

qint64 poulestaatbedrag(Grid &fp, int r, const PouleSysteemRecord &ps)
{
    verplichtePoulesVullen(fp, r, ps);
    return teBetalen(poulestaatrij(fp, r), ps);
}

namespace {

QString tekst(qint64 v)
{
    return QString::number(v);
}

bool alleenDeelname(const QString &inleg)
{
    const QString t = inleg.trimmed().toUpper();
    return t == QLatin1String("LIJST") || t == QLatin1String("UITSLAG") || t == QLatin1String("W");
}

// The level of an organisation row; false when the cell is no number.
bool niveauLezen(const QString &text, qint64 &niveau)
{
    double v = 0;
    if (!values::IsNumeric(text, &v))
        return false;
    niveau = values::CLng(v);
    return true;
}

// Puts `reden` in `fout`; false.
bool mislukt(QString *fout, const QString &reden)
{
    if (fout)
        *fout = reden;
    return false;
}

void leegWordt(Grid &g, int r, int c, const char *waarde)
{
    if (g.textMatrix(r, c).trimmed().isEmpty())
        g.setTextMatrix(r, c, QString::fromLatin1(waarde));
}

// A row of the member's stored sheet (its member column filled by the load
// or the last save) that no longer takes part: the pigeons it was stored
// with set back to 0. Its record goes, so that the statement and the ledger
// charge nothing for it and the row no longer differs from the store. A
// sheet stored without pigeons (taking part by "LIJST", "UITSLAG" or "W")
// stays as it is. False when the record could not be deleted.
bool vervallenBladVerwijderen(Grid &fp, int r, const QString &lid, RecordStore &vspoule, QString *fout,
                              bool &verwijderd)
{
    if (lid.trimmed().isEmpty() || fp.textMatrix(r, poulestaat::Lid).trimmed() != lid.trimmed() || !vspoule.isOpen())
        return true;
    const Grid &werk = racedata().werk;
    const int o = werk.findRow(fp.textMatrix(r, poulestaat::Organisatie), werkkolom::Organisatie);
    if (o < 1)
        return true;
    vspoule.setIndex(QStringLiteral("OrgLid"));
    if (vspoule.seek(werk.textMatrix(o, werkkolom::Organisatie).left(3) + lid) != 0)
        return true;
    if (vspoule.field(pouleTelling(1)).toLongLong() <= 0 && vspoule.field(pouleTelling(kPouleTellingen)).toLongLong() <= 0)
        return true;
    if (!vspoule.deleteRecord())
        return mislukt(fout, vspoule.lastError());
    verwijderd = true;
    fp.setTextMatrix(r, poulestaat::PKey, QString());
    fp.setTextMatrix(r, poulestaat::TeBetalen, geld::getoond(0));
    return true;
}

// Whether sheet row r holds what the current record of the pool-sheet store
// holds: the counts, the fees, what was paid and paid out, the station, the
// level and the ready mark. The amount due is not compared: it follows from
// these.
bool zoalsOpgeslagen(const Grid &fp, int r, const RecordStore &vspoule)
{
    for (int k = 1; k <= AantalPoules; ++k)
        if (vspoule.field(pouleTelling(k)).toLongLong() != telling(fp, r, poulestaat::kolom(k)))
            return false;
    const auto getal = [](const QString &t) { return values::Val(t.trimmed()); };
    const std::pair<const char *, int> velden[] = {
        {"Extra-lid", poulestaat::ExtraLid}, {"Extra-duif", poulestaat::ExtraDuif}, {"Uitslag", poulestaat::Uitslag},
        {"Brief", poulestaat::Poulebrief},   {"Klok", poulestaat::Klokken},        {"Betaald", poulestaat::Betaald},
        {"niv", poulestaat::Niveau}};
    for (const auto &[veld, kolom] : velden)
        if (getal(vspoule.text(QString::fromLatin1(veld))) != getal(fp.textMatrix(r, kolom)))
            return false;
    if (values::ValInt(vspoule.text(QStringLiteral("Uitbetaald")))
        != geld::centen(fp.textMatrix(r, poulestaat::Uitbetaald)))
        return false;
    return vspoule.text(QStringLiteral("Lokaal")).trimmed() == fp.textMatrix(r, poulestaat::Lokaal).trimmed()
           && vspoule.text(QStringLiteral("Klaar")).trimmed() == fp.textMatrix(r, poulestaat::Klaar).trimmed();
}

} // namespace

bool poulebriefbijwerken(const QString &lid, QString *fout, bool afrekenen, Bladopslag *opslag)
{
    Bladopslag eigen;
    if (!opslag)
        opslag = &eigen;
    const bool staatNaSchrijven = opslag->staatNaSchrijven;
    *opslag = {};
    bool *geschreven = &opslag->geschreven;
    StoreBatch batch;   // bulk work: one commit at the end
    Inkorftabellen &t = voorinput();
    if (t.lid.row() < 1 || lid != t.lid.textMatrix(t.lid.row(), 1))
        return batch.commit() || mislukt(fout, batch.error());
    Grid &fp = t.flexpoul;
    const Grid &werk = racedata().werk;
    RecordStore &vspoule = shared().vspoule;
    RecordStore &leden = shared().lid;
    qint64 m = 0;

    // 1. Only a member's sheet that takes part.
    const auto neemtDeel = [&fp](int r) {
        return telling(fp, r, poulestaat::Lid) > 0
            && (alleenDeelname(fp.textMatrix(r, poulestaat::Inleg)) || telling(fp, r, poulestaat::Inleg) > 0
                || telling(fp, r, poulestaat::LaatstePoule) > 0);
    };
    // Every sheet that takes part is stored, or none: one that names no
    // organisation of the race (by its name: a level alone could name
    // another), or no basketing station, is refused before anything is
    // written (the participant and his pigeons stay in hand).
    for (int r = 1; r < fp.rows(); ++r) {
        if (!neemtDeel(r))
            continue;
        if (werk.findRow(fp.textMatrix(r, poulestaat::Organisatie), werkkolom::Organisatie) < 1)
            return mislukt(fout, QStringLiteral("De poulestaat in regel %1 (\"%2\") hoort bij geen organisatie van "
                                                "deze wedvlucht; verwijder die regel met \"Poulelijst verwijderen\".")
                                     .arg(r)
                                     .arg(fp.textMatrix(r, poulestaat::Organisatie).trimmed()));
        if (inkorfstation(t, fp.textMatrix(r, poulestaat::Lokaal)).trimmed().isEmpty())
            return mislukt(fout, QStringLiteral("De poulestaat in regel %1 heeft geen inkorflokaal: kies het "
                                                "inkorflokaal in de tabel linksboven.")
                                     .arg(r));
    }

    for (int r = 1; r < fp.rows(); ++r) {
        const bool deelname = alleenDeelname(fp.textMatrix(r, poulestaat::Inleg));
        if (!neemtDeel(r)) {
            if (!vervallenBladVerwijderen(fp, r, lid, vspoule, fout, *geschreven))
                return false;   // the batch is rolled back
            continue;
        }
        if (deelname)
            fp.setTextMatrix(r, poulestaat::Inleg, QStringLiteral("0"));

        // 3. The organisation and its level.
        const int o = werk.findRow(fp.textMatrix(r, poulestaat::Organisatie), werkkolom::Organisatie);
        if (o > 0)
            niveauLezen(werk.textMatrix(o, werkkolom::NiveauEC), m);
        // The limits do not hold for levels 13 to 15; that is a state of
        // this sheet, not the saved option of the same name.
        const bool niettesten = m >= 13 && m <= 15;
        if (o < 1)
            continue;
        const PouleSysteemRecord &ps = racedata().pooltabel[o];
        fp.setTextMatrix(r, poulestaat::Organisatie, werk.textMatrix(o, werkkolom::Organisatie));
        fp.setTextMatrix(r, poulestaat::Niveau, werk.textMatrix(o, werkkolom::NiveauEC));
        const QString code = werk.textMatrix(o, werkkolom::Organisatie).left(3);

        // 5. The limits of the pool rules.
        if (!niettesten) {
            for (int k = 1; k <= AantalPoules; ++k) {
                const int c = poulestaat::kolom(k);
                qint64 b = telling(fp, r, poulestaat::Inleg);
                if (k > 1 && ps.soortpoule[1] == poolsysteem::AlleenOpInleg)
                    b = telling(fp, r, poulestaat::kolom(2));
                if (k >= 2 && ps.groep[k] == -1 && telling(fp, r, c) > telling(fp, r, c - 1))
                    fp.setTextMatrix(r, c, tekst(telling(fp, r, c - 1)));
                const qint64 v = telling(fp, r, c);
                const qint64 w = poolsysteem::begrenzen(ps.soortpoule[k], v, b, k == AantalPoules);
                if (w != v)
                    fp.setTextMatrix(r, c, tekst(w));
            }
        }

        // 6. The amount due, in cents.
        const qint64 bedrag = poulestaatbedrag(fp, r, ps);
        fp.setTextMatrix(r, poulestaat::TeBetalen, geld::getoond(bedrag));

        // 7. The keys.
        const QString station = inkorfstation(t, fp.textMatrix(r, poulestaat::Lokaal));
        const QString lidnr = t.lid.textMatrix(t.lid.row(), 1);
        fp.setTextMatrix(r, poulestaat::Lokaal, station);
        fp.setTextMatrix(r, poulestaat::Lid, lidnr);
        fp.setTextMatrix(r, poulestaat::Sleutel, code + station.trimmed() + lidnr.trimmed());

        // 8. The record. What was paid defaults to the amount due, once:
        // after that it is what he handed over at the table (or what the
        // race file says he did), and a later change of his sheet leaves it,
        // so that every list shows what he still owes or gets back.
        leegWordt(fp, r, poulestaat::Betaald, "0");
        opslag->reedsBetaald += telling(fp, r, poulestaat::Betaald);
        if (afrekenen && telling(fp, r, poulestaat::Betaald) == 0)
            fp.setTextMatrix(r, poulestaat::Betaald, tekst(bedrag));
        if (!vspoule.isOpen())
            continue;
        vspoule.setIndex(QStringLiteral("OrgLid"));
        const bool opgeslagen = vspoule.seek(code + lid) == 0;
        if (!opgeslagen) {
            vspoule.addNew();
            vspoule.setField(kPkeyVeld, fp.textMatrix(r, poulestaat::Sleutel).trimmed());
        }
        fp.setTextMatrix(r, poulestaat::PKey, vspoule.field(kPkeyVeld).toString());
        // A sheet shown and left as it was is not written: looking at a
        // sheet never changes what it says.
        if (opgeslagen && zoalsOpgeslagen(fp, r, vspoule))
            continue;
        const QString lokaal = fp.textMatrix(r, poulestaat::Lokaal);
        vspoule.setField(pouleveld("OrgLid"), code + lid);
        vspoule.setField(pouleveld("orglok"), code + lokaal.left(4));
        for (int k = 1; k <= AantalPoules; ++k)
            vspoule.setField(pouleTelling(k), telling(fp, r, poulestaat::kolom(k)));
        vspoule.setField(pouleveld("Lokaal"), lokaal.trimmed());
        vspoule.setField(pouleveld("Lid"), lid);
        vspoule.setField(pouleveld("Org"), fp.textMatrix(r, poulestaat::Organisatie).trimmed());
        vspoule.setField(pouleveld("OrgLid"), code + lid);
        const int bedragen[][2] = {{41, poulestaat::ExtraLid}, {42, poulestaat::ExtraDuif},
                                   {43, poulestaat::Uitslag},  {44, poulestaat::Poulebrief},
                                   {45, poulestaat::Klokken}};
        for (const auto &[veld, kolom] : bedragen) {
            leegWordt(fp, r, kolom, "0");
            vspoule.setField(veld, fp.textMatrix(r, kolom).trimmed());
        }
        // The store keeps the amount as a plain number, whatever the cell shows.
        vspoule.setField(pouleveld("Bedrag"), geld::kaal(bedrag));
        vspoule.setField(pouleveld("Betaald"), fp.textMatrix(r, poulestaat::Betaald).trimmed());
        vspoule.setField(pouleveld("Uitbetaald"), geld::uitbetaaldOpgeslagen(fp.textMatrix(r, poulestaat::Uitbetaald)));
        vspoule.setField(pouleveld("Afd"), fp.textMatrix(r, poulestaat::Afd).trimmed());
        if (leden.isOpen()) {
            leden.setIndex(QStringLiteral("NPO-lidnr"));
            if (leden.seek(lid) == 0) {
                vspoule.setField(pouleveld("Zone"), leden.text(QStringLiteral("Zone")).trimmed());
                vspoule.setField(pouleveld("Postcode"), leden.text(QStringLiteral("Postcode")));
            }
        }
        vspoule.setField(pouleveld("Klaar"), fp.textMatrix(r, poulestaat::Klaar).trimmed());
        leegWordt(fp, r, poulestaat::Niveau, "1");
        vspoule.setField(pouleveld("niv"), fp.textMatrix(r, poulestaat::Niveau).trimmed());
        vspoule.setField(pouleveld("orglok"), code + lokaal.left(4));
        vspoule.setField(pouleveld("orgver"), code + fp.textMatrix(r, poulestaat::Lid).left(4));
        const bool invlieg = telling(fp, r, poulestaat::Inleg) == 0 && telling(fp, r, poulestaat::LaatstePoule) > 0;
        vspoule.setField(pouleveld("Invlieg"), invlieg ? 1 : 0);
        vspoule.setField(pouleveld("reserve"), fp.textMatrix(r, poulestaat::Sleutel).trimmed());
        if (!vspoule.update())
            return mislukt(fout, vspoule.lastError());   // the batch is rolled back
        *geschreven = true;
    }
    if (batch.commit()) {
        // What he paid is now stored: the participant is finished, whoever
        // stored him.
        if (afrekenen)
            t.onvoltooid = false;
        // Changed without a statement: the season ledger follows the sheets
        // (the statement books it itself). The sheets are stored whatever
        // the ledger does; its failure is the caller's to say.
        if (*geschreven && !staatNaSchrijven)
            (void)inkorfstaat::jaartotaalHerboeken(t, &opslag->jaartotaalFout);
        return true;
    }
    *geschreven = false;
    return mislukt(fout, batch.error());
}

} // namespace qor
