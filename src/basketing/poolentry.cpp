#include "basketing/poolentry.h"

#include "basketing/pigeonentry.h"

#include <algorithm>

#include "core/globals.h"
#include "core/recordstore.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "platform/checkednumber.h"
#include "platform/values.h"
#include "basketing/poolsheet.h"
#include "race_setup/poolsystem.h"
#include "race_setup/racedata.h"

namespace qor::poulestaatinvoer {

namespace {

using namespace poulestaat;

int organisaties()
{
    return racedata().aantalorganisatierijen();
}

const PouleSysteemRecord &systeem(int o)
{
    return racedata().pooltabel[std::clamp(o, 0, MaxOrganisaties)];
}

bool sponsor(const PouleSysteemRecord &ps, int k)
{
    return poolsysteem::isSponsorSoort(ps.soortpoule[k]);
}

QString ja(bool aan)
{
    return aan ? QStringLiteral("1") : QStringLiteral("0");
}

bool verplicht(int o)
{
    return racedata().uitslagverplicht[std::clamp(o, 0, MaxOrganisaties)].trimmed().toUpper()
        == QLatin1String("VERPLICHT");
}

void poolkoppen(Grid &fp, const PouleSysteemRecord &ps, int breedte)
{
    for (int k = 1; k <= AantalPoules; ++k) {
        fp.setTextMatrix(0, kolom(k), ps.poulenaam[k].trimmed());
        fp.setColWidth(kolom(k), breedte);
    }
}

} // namespace

void opbouwen(Grid &fp)
{
    const Grid &werk = racedata().werk;
    const int n = organisaties();
    fp.setRedraw(false);
    fp.setRows(n + 1);
    for (int j = 1; j <= n; ++j) {
        const PouleSysteemRecord &ps = systeem(j);
        fp.setTextMatrix(j, Organisatie, werk.textMatrix(j, werkkolom::Organisatie));
        fp.setTextMatrix(j, Niveau, werk.textMatrix(j, werkkolom::NiveauEC));
        fp.setTextMatrix(j, ExtraDuif, ja(ps.extraduif > 0));
        fp.setTextMatrix(j, ExtraLid, ja(ps.extralid > 0));
        fp.setTextMatrix(j, Uitslag, ja(ps.uitslagkosten > 0 && verplicht(j)));
        fp.setTextMatrix(j, Poulebrief, ja(ps.briefkosten > 0));
        fp.setTextMatrix(j, Klokken, ja(ps.klokkosten > 0));
        fp.setTextMatrix(j, Status, QStringLiteral("0"));
    }
    fp.setRedraw(true);
    if (n > 0) {
        fp.setCurrent(1, Organisatie);
        fp.setCurrent(1, Inleg);
    }
}

bool focus(Grid &fp, int rekenaar)
{
    const int n = organisaties();
    const PouleSysteemRecord &eerste = systeem(1);
    poolkoppen(fp, eerste, 650);

    // Fee columns: shown when some organisation of the race charges the fee.
    double som[5] = {};
    for (int j = 1; j <= n; ++j) {
        const PouleSysteemRecord &ps = systeem(j);
        som[0] += ps.extralid;
        som[1] += ps.extraduif;
        som[2] += ps.uitslagkosten;
        som[3] += ps.briefkosten;
        som[4] += ps.klokkosten;
    }
    for (int i = 0; i < 5; ++i)
        fp.setColHidden(ExtraLid + i, som[i] == 0);

    for (int k = 1; k <= AantalPoules; ++k) {
        qint64 prijs = 0;
        for (int j = 1; j <= n; ++j)
            prijs += qint64(systeem(j).inlegbedrag[k]) + systeem(j).extrakosten[k];
        fp.setColHidden(kolom(k), prijs == 0 && !sponsor(eerste, k));
    }
    fp.setColHidden(Inleg, false);
    if (!eerste.poulenaam[AantalPoules].trimmed().isEmpty()) {
        fp.setColHidden(LaatstePoule, false);
        fp.setColWidth(LaatstePoule, 800);
    }
    fp.setColHidden(Uitbetaald, rekenaar > 0);
    fp.setColHidden(Betaald, true);

    const bool nieuw = fp.rows() <= 1;
    if (nieuw)
        opbouwen(fp);
    // A known level takes no input: the stake is what is typed first, so the
    // cursor stands where that key will land.
    fp.setCurrent(fp.row(), Inleg);
    return nieuw;
}

void koppenVolgen(Grid &fp, int r, int wissel, int breedte, bool laatstePoule)
{
    const Grid &werk = racedata().werk;
    const int o = werk.findRow(fp.textMatrix(r, Niveau), werkkolom::NiveauEC);
    if (o > 0) {
        const PouleSysteemRecord &ps = systeem(o);
        const double fees[5] = {double(ps.extralid), ps.extraduif, double(ps.uitslagkosten), double(ps.briefkosten),
                                double(ps.klokkosten)};
        for (int i = 0; i < 5; ++i)
            fp.setColHidden(ExtraLid + i, fees[i] == 0);
        for (int k = 1; k <= AantalPoules; ++k)
            fp.setColHidden(kolom(k), qint64(ps.inlegbedrag[k]) + ps.extrakosten[k] == 0 && !sponsor(ps, k));
        fp.setColHidden(Inleg, false);
        if (wissel == Nummers) {
            int nummer = 0;
            for (int c = kolom(2); c <= LaatstePoule; ++c) {
                if (fp.colHidden(c))
                    continue;
                fp.setTextMatrix(0, c, QStringLiteral("R") + values::Format(++nummer, QStringLiteral("00")));
                fp.setColWidth(c, breedte);
            }
        } else {
            poolkoppen(fp, ps, 650);
        }
    }
    if (laatstePoule && !systeem(1).poulenaam[AantalPoules].trimmed().isEmpty()) {
        fp.setColHidden(LaatstePoule, false);
        fp.setColWidth(LaatstePoule, 800);
    }
    // A cell clicked in a column this organisation does not charge is gone
    // from view: the cursor goes to the row's INLEG, not out of sight.
    if (fp.row() == r && fp.col() >= 0 && fp.colHidden(fp.col()))
        fp.setCurrent(r, Inleg);
}

QString bewerkt(Inkorftabellen &t, int r, int c, const std::optional<QString> &vorige)
{
    Grid &fp = t.flexpoul;
    const Grid &werk = racedata().werk;
    const int o = werk.findRow(fp.textMatrix(r, Organisatie).trimmed(), werkkolom::Organisatie);
    if (o < 1)
        return {};
    const PouleSysteemRecord &ps = systeem(o);
    const QString naam = werk.textMatrix(o, werkkolom::Organisatie);
    const qint64 niveau = values::ValInt(werk.textMatrix(o, werkkolom::NiveauEC));
    // The limits do not hold for levels 13 to 15: a state of this sheet, not
    // the saved option of the same name.
    const bool niettesten = niveau >= 13 && niveau <= 15;

    // A refusal of our own leaves the cell as it was before the user typed
    // (0 where that is not known): the stake and the amount stay what they were.
    const auto terug = [&] { fp.setTextMatrix(r, c, vorige ? *vorige : QStringLiteral("0")); };

    // Counts are typed: a letter or one beyond the field is refused before anything uses it.
    if ((c >= Inleg && c <= LaatstePoule) || (c >= ExtraLid && c <= Klokken)) {
        const QString melding = aantalGeweigerd(fp.textMatrix(r, c), c == Inleg);
        if (!melding.isEmpty()) {
            terug();
            return melding;
        }
    }
    // The fee marks say whether a fee applies to the sheet, not how often:
    // a count typed there would charge the fee that many times.
    if (c == ExtraLid || c == Uitslag || c == Poulebrief || c == Klokken) {
        const QString tekst = fp.textMatrix(r, c).trimmed();
        if (tekst.isEmpty()) {
            fp.setTextMatrix(r, c, QStringLiteral("0"));
        } else if (tekst != QLatin1String("0") && tekst != QLatin1String("1")) {
            terug();
            return QStringLiteral("In deze kolom alleen 1 (wel betalen) of 0 (niet betalen) invullen.");
        }
    }

    // A pigeon never races without a sheet: the member's Inleg (the largest
    // of his rows) cannot go below the pigeons already basketed with it.
    if (c == Inleg) {
        if (const QString melding = inlegTeLaag(t); !melding.isEmpty()) {
            terug();
            const int duiven = ingekorfdeDuiven(t.flexduif);
            if (grootsteInleg(fp) < duiven)
                fp.setTextMatrix(r, c, QString::number(duiven));
            return melding;
        }
    }

    QString melding;
    if (c >= Inleg && c <= LaatstePoule) {
        const int k = c - 15;
        extraDuivenTellen(fp, r);
        qint64 g = telling(fp, r, Inleg);
        if (ps.soortpoule[1] == poolsysteem::AlleenOpInleg && c > Inleg)
            g = telling(fp, r, kolom(2));
        const bool gebonden = k > 1 && ps.groep[k] == -1;
        // The rules a count n breaks, the first one said; most of them name
        // the count they allow instead.
        const auto toetsen = [&](qint64 n) -> Poolweigering {
            if (gebonden && n > telling(fp, r, c - 1))
                return {QStringLiteral("Het aantal poulen is groter dan het aantal poulen in voorgaande poule!"),
                        telling(fp, r, c - 1)};
            const poolsysteem::Poultoets toets = poolsysteem::toetsen(ps.soortpoule[k], n, g, c == LaatstePoule);
            if (toets.geweigerd())
                return {toets.melding, toets.corrigeren ? std::optional<qint64>(toets.waarde) : std::nullopt};
            if (gebonden && c > Inleg && n > g)
                return {QStringLiteral("Inleg mag niet groter zijn dan de inleg bij voorgaande poule!"), std::nullopt};
            return {};
        };
        const Poolweigering w = niettesten ? Poolweigering{} : toetsen(telling(fp, r, c));
        if (!w.melding.isEmpty()) {
            // The count the rule allows takes the cell's place, as an edit
            // that passes: the row's amount and the stored sheet follow it.
            // A refused count itself is never kept, where saving another
            // cell would store it.
            if (const std::optional<qint64> n = inPlaatsVan(w, toetsen)) {
                fp.setTextMatrix(r, c, QString::number(*n));
                melding = w.melding;
            } else {
                terug();
                extraDuivenTellen(fp, r);
                return w.melding;
            }
        }
    }

    fp.setTextMatrix(r, TeBetalen, geld::getoond(poulestaatbedrag(fp, r, ps)));
    t.totaaltekst = totaaltekst(fp);

    const QString station = inkorfstation(t, fp.textMatrix(r, Lokaal));
    const QString lidnr = t.lid.row() >= 1 ? t.lid.textMatrix(t.lid.row(), 1) : QString();
    fp.setTextMatrix(r, Lokaal, station);
    fp.setTextMatrix(r, Lid, lidnr);
    fp.setTextMatrix(r, Organisatie, naam);
    fp.setTextMatrix(r, Niveau, werk.textMatrix(o, werkkolom::NiveauEC));
    fp.setTextMatrix(r, Sleutel, naam.left(3) + station.trimmed() + lidnr.trimmed());
    fp.setTextMatrix(r, c, fp.textMatrix(r, c).toUpper());
    return melding;
}

std::optional<qint64> inPlaatsVan(const Poolweigering &w, const std::function<Poolweigering(qint64)> &toetsen)
{
    if (w.melding.isEmpty() || !w.toegestaan || !toetsen(*w.toegestaan).melding.isEmpty())
        return std::nullopt;
    return w.toegestaan;
}

qint64 grootsteInleg(const Grid &fp)
{
    qint64 grootste = 0;
    for (int r = 1; r < fp.rows(); ++r)
        grootste = std::max(grootste, values::ValInt(fp.textMatrix(r, Inleg)));
    return grootste;
}

QString inlegTeLaag(const Inkorftabellen &t)
{
    const int duiven = ingekorfdeDuiven(t.flexduif);
    if (duiven == 0 || grootsteInleg(t.flexpoul) >= duiven)
        return {};
    return QStringLiteral("Er zijn al %1 duiven ingekorfd: de inleg kan niet lager zijn.\n"
                          "Verwijder eerst duiven met \"Duif verwijderen\".")
        .arg(duiven);
}

QString inlegBovenDuiven(const Inkorftabellen &t)
{
    int duiven = 0;
    for (int r = 1; r < t.flexduif.rows(); ++r)
        duiven += !t.flexduif.textMatrix(r, duifinvoer::Ring).trimmed().isEmpty()
                  || !t.flexduif.textMatrix(r, duifinvoer::Chipring).trimmed().isEmpty();
    const qint64 inleg = grootsteInleg(t.flexpoul);
    if (duiven == 0 || inleg <= duiven)
        return {};
    return QStringLiteral("De inleg is %1 duiven, maar er zijn %2 duiven ingekorfd.\n"
                          "Reiskosten en inleg worden over %1 duiven gerekend.\n\n"
                          "Toch doorgaan naar de volgende deelnemer?")
        .arg(inleg)
        .arg(duiven);
}

int ingekorfdeDuiven(const Grid &flexduif)
{
    int n = 0;
    for (int r = 1; r < flexduif.rows(); ++r)
        n += !flexduif.textMatrix(r, 0).trimmed().isEmpty();
    return n;
}

qint64 sombedrag(const Grid &fp)
{
    qint64 som = 0;
    for (int r = 1; r < fp.rows(); ++r)
        som += values::centen(fp.textMatrix(r, TeBetalen));
    return som;
}

QString totaaltekst(const Grid &fp)
{
    if (fp.rows() <= 1)
        return {};
    return QStringLiteral("Totaal: ") + geld::getoond(sombedrag(fp));
}

bool niveauBekend(const Grid &fp, int r)
{
    return racedata().werk.findRow(fp.textMatrix(r, Niveau), werkkolom::NiveauEC) >= 1;
}

int onbekendNiveau(const Grid &fp)
{
    for (int r = 1; r < fp.rows(); ++r)
        if (!niveauBekend(fp, r))
            return r;
    return 0;
}

QString onbekendNiveauMelding(int rij)
{
    return QStringLiteral("Onbekend  EC niveau in regel: ") + values::Str(rij) + QStringLiteral("\r\n")
        + QStringLiteral(" Voer het juiste niveau in regel: ") + values::Str(rij);
}

bool beveiligd(const Grid &fp, int r)
{
    return r >= 1 && r < fp.rows() && telling(fp, r, Status) > 0;
}

bool verwijderen(Grid &fp, RecordStore &vspoule)
{
    const int r = fp.row();
    if (r < 1 || r >= fp.rows())
        return false;
    const QString sleutel = fp.textMatrix(r, PKey).trimmed();
    if (!sleutel.isEmpty() && vspoule.isOpen()) {
        vspoule.setIndex(kPkeyVeld);
        if (vspoule.seek(sleutel) == 0 && !vspoule.deleteRecord())
            return false;
    }
    fp.removeItem(r);
    return true;
}

} // namespace qor::poulestaatinvoer
