#include "basketing/arrivals.h"

#include "basketing/clocks.h"
#include "basketing/participants.h"
#include "core/globals.h"
#include "core/recordstore.h"
#include "core/records.h"
#include "basketing/tasktables.h"
#include "members/hokringen.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "race_setup/outline.h"

#include <algorithm>
#include <cmath>

namespace qor {

using namespace duifkolom;

namespace {

QTime zesCijfers(const QString &tijd)
{
    if (tijd.size() != 6)
        return {};
    return QTime(tijd.left(2).toInt(), tijd.mid(2, 2).toInt(), tijd.right(2).toInt());
}

int dagVan(const Grid &g, int r, const Lichtrace &race)
{
    const int dag = int(values::ValInt(g.textMatrix(r, Dag)));
    return dag >= 1 && dag <= 7 ? dag : race.losdag;
}

QString getal(double v)
{
    return values::CStr(v);
}

// The clock row of a typed clock number: a whole number of a clock the
// participant has, else -1 (a number too large for the field is no clock).
int klokVan(const Grid &flexklok, const QString &tekst)
{
    qint64 nummer = 0;
    return values::wholeNumber(tekst, 1, 99, &nummer) ? klokrij(flexklok, int(nummer)) : -1;
}

// The control band is stamped within five minutes of the arrival. Times of
// day only: the nearer way round the clock counts, so a control just after
// midnight matches an arrival just before it, and one a quarter of an hour
// before the arrival or twenty minutes after it across midnight does not.
bool kontroleBuitenMarge(const QTime &aankomst, const QTime &kontrole)
{
    constexpr int dag = 24 * 60 * 60;
    const int verschil = ((aankomst.secsTo(kontrole) % dag) + dag) % dag;
    return std::min(verschil, dag - verschil) > 300;
}

} // namespace

std::optional<QString> tijdAanvullen(const QString &getypt, const QString &lasttime)
{
    const QString t = getypt.trimmed();
    const QString vorige = lasttime.size() == 6 ? lasttime : QStringLiteral("000000");
    QString zes;
    switch (t.size()) {
    case 2: zes = vorige.left(4) + t; break;
    case 4: zes = vorige.left(2) + t; break;
    case 6: zes = t; break;
    default: return std::nullopt;
    }
    for (QChar ch : zes)
        if (!ch.isDigit())
            return std::nullopt;
    if (!zesCijfers(zes).isValid())
        return std::nullopt;
    return zes;
}

QDate dagdatum(const QDate &losdatum, int dag)
{
    if (!losdatum.isValid())
        return {};
    const int losdag = values::weekdayFromFriday(losdatum);
    if (dag < 1 || dag > 7)
        return losdatum;
    return losdatum.addDays(dag < losdag ? dag + 7 - losdag : dag - losdag);
}

QString snelheidtekst(double meterPerSeconde, int welkeSnelheid)
{
    // A negative value (the minimum-speed rule's classification) is no speed
    // and keeps its value; the statement shows the classification time.
    if (!std::isfinite(meterPerSeconde))
        return QStringLiteral("0");
    return getal(snelheidineenheid(meterPerSeconde, welkeSnelheid));
}

int lichtduivenLaden(Grid &flexduif, RecordStore &duif, const QString &lidnr, bool ladies, int welkeSnelheid)
{
    duivenLaden(flexduif, duif, lidnr);
    flexduif.setRedraw(false);
    for (int r = flexduif.rows() - 1; r >= 1; --r) {
        if (ladies && values::Val(flexduif.textMatrix(r, GetLL)) <= 0) {
            flexduif.removeItem(r);
            continue;
        }
        flexduif.setTextMatrix(r, Snelheid, snelheidtekst(values::Val(flexduif.textMatrix(r, Snelheid)), welkeSnelheid));
    }
    flexduif.setRedraw(true);
    return flexduif.rows() - 1;
}

Lichtrace Lichtrace::huidig()
{
    const Globals &g = globals();
    Lichtrace l;
    l.race = RaceContext::huidig();
    l.losdag = g.losdatum.isValid() ? values::weekdayFromFriday(g.losdatum.date()) : g.losdag;
    l.overnachtingen = g.overnachtingen;
    l.welkeSnelheid = g.Welke_snelheid;
    l.rekenstation = g.Rekenaar > 0;
    return l;
}

Aankomstinvoer::Aankomstinvoer(Lichttabellen &tabellen, RecordStore &duif, RecordStore &leden)
    : m_t(tabellen), m_duif(duif), m_leden(leden)
{
}

void Aankomstinvoer::melden(const QString &tekst, const QString &titel, bool kritiek)
{
    if (m_melder)
        m_melder(Aankomstmelding{tekst, titel, kritiek});
}

Aankomststap Aankomstinvoer::bewerkt(int r, int c, const Lichtdeelnemer &d, const Lichtrace &race)
{
    Grid &g = m_t.flexduif;
    if (r < 1 || r >= g.rows())
        return {};
    QStringList voor;
    for (int k = 0; k < g.cols(); ++k)
        voor << g.textMatrix(r, k);
    const Aankomststap uit = stap(r, c, d, race);
    // A refused step stored nothing, so the row shows nothing it worked out
    // on the way (a clock proposed, a corrected arrival, a speed): a pigeon
    // never looks clocked when it is not. The cell edited keeps the entry
    // for the user to correct.
    if (uit.gestopt && !uit.aangevuld && r < g.rows()) {
        for (int k = 0; k < g.cols() && k < voor.size(); ++k)
            if (k != c && g.textMatrix(r, k) != voor[k])
                g.setTextMatrix(r, k, voor[k]);
    }
    return uit;
}

Aankomststap Aankomstinvoer::stap(int r, int c, const Lichtdeelnemer &d, const Lichtrace &race)
{
    Grid &g = m_t.flexduif;
    m_berekend = false;

    if (race.overnachtingen == 0)
        g.setTextMatrix(r, Dag, QString::number(race.losdag));
    if (m_t.flexklok.rows() == 2)
        g.setTextMatrix(r, Klok, QString::number(voorgesteldeKlok(m_t.flexklok)));
    QDateTime constatering = kloktijd(g.textMatrix(r, Zuivtijd));

    if (values::ValInt(g.textMatrix(r, Get)) > d.inleg) {
        melden(QStringLiteral("Getekende groter dan het aantal duiven op inleg!!"));
        // The number is what must be corrected, wherever the row was edited;
        // at a basketing centre the number came from the basketing and is
        // not typed here, so the edited cell opens again.
        return Aankomststap{true, true, race.rekenstation ? int(Get) : -1};
    }
    // A pigeon stored with a ring keeps it, whichever cell of its row is
    // edited: emptied, its record would be stored again under a key that
    // names a ring it no longer shows.
    if (g.textMatrix(r, Ring).trimmed().isEmpty() && !g.textMatrix(r, Pkey).trimmed().isEmpty()
        && !g.textMatrix(r, Ringkey).trimmed().isEmpty()) {
        melden(ringBlijftMelding());
        return Aankomststap{true, true, Ring};
    }
    int vak = 0;
    if (auto stop = kolomstap(r, c, d, race, constatering, vak))
        return *stop;
    // So does its year: emptied with no year typed before to take its place,
    // the record would keep a key whose year it no longer shows.
    if (g.textMatrix(r, Jaar).trimmed().isEmpty() && !g.textMatrix(r, Pkey).trimmed().isEmpty()
        && !g.textMatrix(r, Ringkey).trimmed().isEmpty()) {
        melden(QStringLiteral("Jaartal vaste voetring moet uit twee posities bestaan!!"),
               QStringLiteral(" [ Jaartal niet juist ] "));
        return Aankomststap{true, true, Jaar};
    }

    if (c == Kontrtijd && race.kontrole) {
        // Outside the margin the control time became the arrival and was
        // entered as such.
        const QTime a = zesCijfers(g.textMatrix(r, Consttijd));
        const QTime k = zesCijfers(g.textMatrix(r, Kontrtijd));
        if (a.isValid() && k.isValid() && kontroleBuitenMarge(a, k)) {
            melden(QStringLiteral("Kontrolering niet binnen 5 minuten na de constatage van de duif!!"),
                   QStringLiteral("Tijd kontrole-gummiband buiten toegestane marge!"));
            const QString aankomst = g.textMatrix(r, Consttijd);
            g.setTextMatrix(r, Consttijd, g.textMatrix(r, Kontrtijd));
            Aankomststap stap = bewerkt(r, Consttijd, d, race);
            // A control time refused as the arrival leaves the arrival as it was.
            if (stap.gestopt)
                g.setTextMatrix(r, Consttijd, aankomst);
            stap.kolom = Consttijd;
            return stap;
        }
    }

    // An arrival counts by the clock that clocked it: one he has.
    if (values::Val(g.textMatrix(r, Consttijd)) > 0 && klokVan(m_t.flexklok, g.textMatrix(r, Klok).trimmed()) < 0) {
        melden(QStringLiteral("Nummer van de klok bestaat niet!!"), QStringLiteral("Nummer klok invoeren."));
        return Aankomststap{true, true, Klok};
    }
    if (values::Val(g.textMatrix(r, Consttijd)) > 0)
        snelheid(r, d, race, vak);

    Aankomststap uit;
    if (c < Consttijd && !(values::Val(g.textMatrix(r, Consttijd)) > 0))
        return uit;
    // However the ring came into the row (typed, taken from the loft rings,
    // found by its search number), the ring of another pigeon is never
    // stored as a second record: its key would stand for two pigeons.
    const QString jaar = g.textMatrix(r, Jaar).trimmed();
    const QString ring = g.textMatrix(r, Ring).trimmed();
    // Nor under a key cut short: that key is another ring's.
    if (ringTeLang(ring)) {
        melden(ringTeLangMelding(ring));
        return Aankomststap{true, true, Ring};
    }
    if (andereDuifMetRing(m_duif, jaar, ring, g.textMatrix(r, Pkey))) {
        melden(QStringLiteral("Duif met ringnummer: ") + ringkey(jaar, ring) + QStringLiteral(" reeds ingevoerd!!"));
        return Aankomststap{true, true, Ring};
    }
    uit.opgeslagen = opslaan(r, d);
    return uit;
}

std::optional<Aankomststap> Aankomstinvoer::kolomstap(int r, int c, const Lichtdeelnemer &d, const Lichtrace &race,
                                                      QDateTime &constatering, int &vak)
{
    Grid &g = m_t.flexduif;
    const QString tekst = g.textMatrix(r, c).trimmed();
    switch (c) {
    case Get: {
        // Another row with the same number; the row being edited is no
        // duplicate of itself.
        for (int i = 1; i < g.rows(); ++i) {
            if (i != r && g.textMatrix(i, Get).trimmed() == tekst && !tekst.isEmpty()) {
                melden(QStringLiteral("Getekende: ") + tekst + QStringLiteral(" reeds ingevoerd!!"));
                return Aankomststap{true, true};
            }
        }
        return std::nullopt;
    }
    case Klok: {
        if (klokVan(m_t.flexklok, tekst) < 0) {
            melden(QStringLiteral("Nummer van de klok bestaat niet!!"), QStringLiteral("Nummer klok invoeren."));
            return Aankomststap{true, true};
        }
        // A pigeon clocked already moves to the other clock only when its
        // arrival lies within that clock's times.
        if (const QTime tijd = zesCijfers(g.textMatrix(r, Consttijd).trimmed());
            tijd.isValid() && values::ValInt(g.textMatrix(r, Consttijd)) > 0) {
            const QDateTime aankomst(dagdatum(race.race.losdatum.date(), dagVan(g, r, race)), tijd);
            if (const QString fout = buitenKlok(g, r, aankomst, nullptr); !fout.isEmpty()) {
                melden(fout);
                return Aankomststap{true, true};
            }
        }
        return std::nullopt;
    }
    case Jaar: {
        if (tekst.isEmpty()) {
            g.setTextMatrix(r, Jaar, laatstejaar);
        } else if (tekst.size() == 1) {
            melden(QStringLiteral("Jaartal vaste voetring moet uit twee posities bestaan!!"),
                   QStringLiteral(" [ Jaartal niet juist ] "), false);
        } else if (tekst.size() != 3) {
            laatstejaar = tekst;
        }
        if (tekst.size() != 3)
            return std::nullopt;
        // Three digits are the end of a ring of the member's loft.
        const Grid &hok = m_t.Flexhok;
        const int k = hok.findRow(tekst, 0, 1);
        if (k < 1) {
            melden(QStringLiteral("Duif met zoeknr: ") + tekst + QStringLiteral(" niet in hokringenbestand!!"));
            return Aankomststap{true, true, Jaar};
        }
        if (k + 1 < hok.rows() && hok.textMatrix(k + 1, 0) == tekst) {
            melden(QStringLiteral("Ringnummer eindigend op: ") + tekst + QStringLiteral(" komt vaker voor. Maak uw keuze!"));
            return Aankomststap{true, false, -1, k};
        }
        g.setTextMatrix(r, Jaar, hok.textMatrix(k, 1));
        g.setTextMatrix(r, Ring, hok.textMatrix(k, 2));
        laatstejaar = hok.textMatrix(k, 1);
        Aankomststap stap{true, true, Dag};
        stap.aangevuld = true;
        return stap;
    }
    case Ring: {
        if (!tekst.isEmpty()) {
            const QString ring = hokringen::vulRingAan(tekst, globals().laatstering);
            globals().laatstering = ring;
            g.setTextMatrix(r, Ring, values::Format(values::Val(ring), QStringLiteral("###0000000")));
        }
        // A ring typed where the year was passed by takes the last year typed,
        // as an empty year cell does; without one the pigeon has no key.
        if (g.textMatrix(r, Jaar).trimmed().isEmpty() && !g.textMatrix(r, Ring).trimmed().isEmpty()) {
            if (laatstejaar.trimmed().isEmpty()) {
                melden(QStringLiteral("Jaartal vaste voetring moet uit twee posities bestaan!!"),
                       QStringLiteral(" [ Jaartal niet juist ] "));
                return Aankomststap{true, true, Jaar};
            }
            g.setTextMatrix(r, Jaar, laatstejaar);
        }
        const QString jaar = g.textMatrix(r, Jaar).trimmed();
        const QString ring = g.textMatrix(r, Ring).trimmed();
        if (ringTeLang(ring)) {
            melden(ringTeLangMelding(ring));
            return Aankomststap{true, true, Ring};
        }
        if (jaar.isEmpty() || ring.isEmpty())
            return std::nullopt;
        const QString sleutel = ringkey(jaar, ring);
        // The pigeon of this very row is no duplicate.
        if (andereDuifMetRing(m_duif, jaar, ring, g.textMatrix(r, Pkey))) {
            melden(QStringLiteral("Duif met ringnummer: ") + sleutel + QStringLiteral(" reeds ingevoerd!!"));
            return Aankomststap{true, true};
        }
        g.setTextMatrix(r, Ringkey, sleutel);
        return std::nullopt;
    }
    case Dag: {
        // The arrival of a pigeon clocked already moves to the day chosen;
        // the speed below corrects it. It stays within its clock's times.
        const QTime tijd = zesCijfers(g.textMatrix(r, Consttijd).trimmed());
        constatering = QDateTime(dagdatum(race.race.losdatum.date(), dagVan(g, r, race)),
                                 tijd.isValid() ? tijd : QTime(0, 0));
        if (values::ValInt(g.textMatrix(r, Consttijd)) > 0) {
            if (const QString fout = buitenKlok(g, r, constatering, &race); !fout.isEmpty()) {
                melden(fout);
                return Aankomststap{true, true};
            }
        }
        g.setTextMatrix(r, Zuivtijd, kloktijdtekst(constatering));
        return std::nullopt;
    }
    case Consttijd: {
        if (tekst.isEmpty())
            return Aankomststap{true};
        const std::optional<QString> zes = tijdAanvullen(tekst, lasttime);
        if (!zes) {
            melden(QStringLiteral("Constatage tijd moet precies 2, 4, of 6 posities lang zijn!!!"));
            return Aankomststap{true, true};
        }
        constatering = QDateTime(dagdatum(race.race.losdatum.date(), dagVan(g, r, race)), zesCijfers(*zes));
        lasttime = *zes;
        g.setTextMatrix(r, Consttijd, *zes);
        if (const QString fout = buitenKlok(g, r, constatering, &race); !fout.isEmpty()) {
            melden(fout);
            return Aankomststap{true, true};
        }
        int gelijk = 0;
        for (int i = 1; i < g.rows(); ++i)
            gelijk += g.textMatrix(i, Consttijd).trimmed() == *zes;
        if (gelijk > 1) {
            melden(QStringLiteral("Gelijke aankomsttijden!"));
            vak = m_vaknummer ? m_vaknummer(gelijk) : 0;
            g.setTextMatrix(r, Vak, QString::number(vak));
        }
        return std::nullopt;
    }
    case Vlmerk:
        g.setTextMatrix(r, Vlmerk, g.textMatrix(r, Vlmerk).toUpper());
        return std::nullopt;
    case Klok2: {
        // A control clock he does not have is refused like any other entry:
        // stored, it would stand beside his arrival as if it were checked.
        if (klokVan(m_t.flexklok, tekst) < 0) {
            melden(QStringLiteral("Kloknummer bestaat niet!! S.V.P. kloknummer opnieuw invoeren."),
                   QStringLiteral("Kloknummer kontroleklok invoeren."));
            return Aankomststap{true, true};
        }
        return std::nullopt;
    }
    case Kontrtijd: {
        if (!race.kontrole)
            return std::nullopt;
        const std::optional<QString> zes = tijdAanvullen(tekst, lasttime);
        if (!zes) {
            melden(QStringLiteral("Kontrole tijd moet precies 2, 4, of 6 posities lang zijn!!!"));
            return Aankomststap{true, true};
        }
        g.setTextMatrix(r, Kontrtijd, *zes);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString Aankomstinvoer::buitenKlok(const Grid &g, int r, const QDateTime &aankomst, const Lichtrace *race) const
{
    const Klokstand k = klokstand(m_t.flexklok, klokrij(m_t.flexklok, int(values::ValInt(g.textMatrix(r, Klok)))));
    if (k.zetslag.isValid() && aankomst < k.zetslag)
        return QStringLiteral("Constatage tijd moet na zetslag liggen!!");
    if (k.mklok.isValid() && aankomst > k.mklok)
        return QStringLiteral("Constatage tijd moet voor afslag klok liggen!!");
    if (race && race->race.losdatum.isValid() && aankomst < race->race.losdatum)
        return QStringLiteral("Constatage tijd moet na lostijd liggen!!");
    return {};
}

void Aankomstinvoer::snelheid(int r, const Lichtdeelnemer &d, const Lichtrace &race, int vak)
{
    Grid &g = m_t.flexduif;
    if (!m_leden.isOpen())
        return;
    m_leden.setIndex(QStringLiteral("NPO-lidnr"));
    if (m_leden.seek(d.lidnr.trimmed()) != 0)
        return;
    double afstand = 0;
    vl_afstand(d.lidnr.trimmed(), afstand);
    g.setTextMatrix(r, Afstand, getal(afstand));

    const QDateTime aankomst(dagdatum(race.race.losdatum.date(), dagVan(g, r, race)),
                             zesCijfers(g.textMatrix(r, Consttijd)));
    const Klokstand k = klokstand(m_t.flexklok, klokrij(m_t.flexklok, int(values::ValInt(g.textMatrix(r, Klok)))));
    if (!k.gevonden || !aankomst.isValid()) {
        // No clock to correct the arrival with: no speed.
        m_uitkomst = FlightResult{};
        m_uitkomst.constatering = aankomst;
    } else {
        m_uitkomst = berekenVliegtijd(race.race, ClockedArrival{k.zetslag, k.mklok, aankomst, k.lklok, afstand,
                                                                qint16(vak), k.type});
    }
    if (!std::isfinite(m_uitkomst.snelheid))
        m_uitkomst.snelheid = 0;
    m_berekend = true;
    g.setTextMatrix(r, Zuivtijd, kloktijdtekst(m_uitkomst.constatering));
    g.setTextMatrix(r, Snelheid, snelheidtekst(m_uitkomst.snelheid, race.welkeSnelheid));
}

bool Aankomstinvoer::opslaan(int r, const Lichtdeelnemer &d)
{
    Grid &g = m_t.flexduif;
    RecordStore &duif = m_duif;
    if (!duif.isOpen())
        return false;
    const QString lidnr = d.lidnr.trimmed();
    const QString lidget = lidnr + values::Format(values::Val(g.textMatrix(r, Get)), QStringLiteral("0000"));
    // A new pigeon's record is filled and written in one step: a stop in
    // between leaves no half record.
    duif.setIndex(kPkeyVeld);
    const QString pkey = g.textMatrix(r, Pkey).trimmed();
    const bool nieuw = pkey.isEmpty() || duif.seek(pkey) != 0;
    if (nieuw) {
        QString zone;
        if (m_leden.isOpen()) {
            m_leden.setIndex(QStringLiteral("NPO-lidnr"));
            if (m_leden.seek(lidnr) == 0)
                zone = m_leden.text(QStringLiteral("Zone"));
        }
        duif.addNew();
        g.setTextMatrix(r, Pkey, duif.field(kPkeyVeld).toString());
        g.setTextMatrix(r, Ver, d.centrum);
        g.setTextMatrix(r, Lid, d.lidnr);
        g.setTextMatrix(r, Afd, d.org);
        g.setTextMatrix(r, Zone, zone);
        g.setTextMatrix(r, Sexe, QStringLiteral(" "));
        duif.setField(QStringLiteral("vak"), 0);
        duif.setField(QStringLiteral("Ver"), d.centrum);
        duif.setField(QStringLiteral("Lid"), d.lidnr);
        duif.setField(QStringLiteral("Afd"), d.org);
        duif.setField(QStringLiteral("Zone"), zone);
        duif.setField(QStringLiteral("Sexe"), QStringLiteral(" "));
        duif.setField(QStringLiteral("Lidget"), lidget);
    }
    const QString jaar = g.textMatrix(r, Jaar).trimmed();
    const QString ring = g.textMatrix(r, Ring).trimmed();
    if (!jaar.isEmpty() && !ring.isEmpty())
        g.setTextMatrix(r, Ringkey, ringkey(jaar, ring));

    for (int c = 0; c <= Kontrtijd; ++c)
        duif.setField(c, g.textMatrix(r, c));
    const QDateTime zuiv = m_berekend ? m_uitkomst.constatering : kloktijd(g.textMatrix(r, Zuivtijd));
    if (zuiv.isValid())
        duif.setField(Zuivtijd, zuiv);
    if (m_berekend) {
        duif.setField(Snelheid, m_uitkomst.snelheid);
        schrijfVliegtijd(duif, m_uitkomst);
    } else if (!(values::Val(g.textMatrix(r, Consttijd)) > 0)) {
        duif.setField(Snelheid, 0.0);
    }
    duif.setField(Vak, g.textMatrix(r, Vak));
    for (int c = Afstand; c <= Reserve; ++c)
        duif.setField(c, g.textMatrix(r, c));
    duif.setField(Lidget, lidget);
    g.setTextMatrix(r, Lidget, lidget);
    duif.setField(GetLL, g.textMatrix(r, GetLL));
    if (duif.update())
        return true;
    duif.cancelUpdate();
    if (nieuw)
        g.setTextMatrix(r, Pkey, QString());
    return false;
}

} // namespace qor
