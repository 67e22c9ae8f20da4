#include "race_setup/herberekenen.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/storebatch.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "race_setup/flighttime.h"
#include "race_setup/racedata.h"

#include <QFile>

#include <cmath>

namespace qor {

namespace {

const QTime kNietAfgeslagen(23, 59, 59);
const QTime kGezet(0, 0, 1);

// The clock moments a pigeon is computed with.
struct Klok {
    qint16 type = 0;
    QDateTime zetslag, mklok, lklok;
};

// A clock without its own moments: set at the first second of the release
// day, stopped at the last second of the day `dagen` days after it.
Klok standaardklok(const QDate &losdag, int dagen, qint16 type)
{
    Klok k;
    k.type = type;
    k.zetslag = QDateTime(losdag, kGezet);
    k.mklok = QDateTime(losdag.addDays(dagen), kNietAfgeslagen);
    k.lklok = k.mklok;
    return k;
}

bool klokZetten(RecordStore &klok, const Klok &k)
{
    klok.setField(QStringLiteral("ZETSLAG"), k.zetslag);
    klok.setField(QStringLiteral("M_KLOK"), k.mklok);
    klok.setField(QStringLiteral("L_KLOK"), k.lklok);
    return klok.update();
}

// The day the clock recorded the arrival: the weekday "Dag" (Friday = 1)
// within the week from the release; without it, the day of the stored
// corrected arrival whose clock time lies nearest to it.
QDate aankomstdag(int dag, const QDateTime &zuivtijd, const QTime &t, const QDate &losdag)
{
    if (dag >= 1 && dag <= 7 && losdag.isValid()) {
        for (int i = 0; i < 7; ++i) {
            const QDate d = losdag.addDays(i);
            if (values::weekdayFromFriday(d) == dag)
                return d;
        }
    }
    if (!zuivtijd.isValid())
        return {};
    QDate beste = zuivtijd.date();
    qint64 kleinste = -1;
    for (int i = -1; i <= 1; ++i) {
        const QDate d = zuivtijd.date().addDays(i);
        const qint64 verschil = std::llabs(QDateTime(d, t).secsTo(zuivtijd));
        if (kleinste < 0 || verschil < kleinste) {
            kleinste = verschil;
            beste = d;
        }
    }
    return beste;
}

QString markeringbestand()
{
    return paths::join(globals().programmapad,
                       QStringLiteral("\\vluchten\\") + globals().wedvluchtnaam + QStringLiteral("_lostijd.txt"));
}

} // namespace

bool lostijdGewijzigdMarkeren(const QDateTime &snelhedenVan, QString *fout)
{
    // A mark already standing keeps the time the speeds really belong to.
    if (lostijdZonderSnelheden())
        return true;
    return saveFile(markeringbestand(), datumtekst(snelhedenVan).toLatin1(), fout);
}

bool lostijdMarkeringOpheffen()
{
    const QString pad = paths::existingNoCase(markeringbestand());
    return !QFile::exists(pad) || QFile::remove(pad);
}

bool lostijdZonderSnelheden(QDateTime *snelhedenVan)
{
    QFile bestand(paths::existingNoCase(markeringbestand()));
    if (!bestand.exists())
        return false;
    if (snelhedenVan)
        *snelhedenVan = bestand.open(QIODevice::ReadOnly)
                            ? leesdatumtekst(QString::fromLatin1(bestand.readAll()).trimmed())
                            : QDateTime();
    return true;
}

bool heeftAankomsten()
{
    RecordStore &duif = shared().duif;
    if (!duif.isOpen())
        return false;
    for (duif.moveFirst(); !duif.eof(); duif.moveNext())
        if (duif.number(QStringLiteral("Snelheid")) != 0 || values::Val(duif.text(QStringLiteral("Const-tijd"))) > 0)
            return true;
    return false;
}

Herberekening herberekenen(const std::function<void(int, const QString &)> &voortgang, Herberekenwijze wijze)
{
    Herberekening uit;
    StoreBatch batch;   // bulk work: one commit at the end
    // The first refused write stops the work; the batch is then rolled back.
    const auto mislukt = [&uit](const QString &reden) {
        uit.fout = reden;
        uit.berekend = 0;
        uit.opgeslagen = false;
        return uit;
    };
    Globals &g = globals();
    RaceData &rd = racedata();
    RecordStore &duif = shared().duif;
    RecordStore &klok = shared().klok;
    RecordStore &lid = shared().lid;

    g.losplaatslengte = rd.lossing.textMatrix(lossingrij::GpsOost, 1);
    g.losplaatsbreedte = rd.lossing.textMatrix(lossingrij::GpsNoord, 1);
    g.losdatum = leesdatumtekst(rd.lossing.textMatrix(lossingrij::Losdatum, 1));
    g.losdag = g.losdatum.isValid() ? values::weekdayFromFriday(g.losdatum.date()) : 0;
    const int nachten = int(values::CLng(values::Val(rd.lossing.textMatrix(lossingrij::Overnachtingen, 1))));
    g.overnachtingen = nachten;
    const QDate losdag = g.losdatum.date();

    int teller = 0;
    auto stap = [&](const QString &tekst) {
        teller = (teller + 1) % 500;
        if (voortgang)
            voortgang(teller, tekst);
    };

    // The clocks: a reading without a deviation is the stop itself; a clock
    // that was never stopped (stop and reading at 23:59:59) counts as set at
    // the start of the release day and stopped at the end of the last night.
    const QString klokkentekst = QStringLiteral("Bezig met het kontroleren van de klokken.");
    if (klok.isOpen()) {
        klok.setIndex(QStringLiteral("SLEUTEL"));
        for (klok.moveFirst(); !klok.eof(); klok.moveNext()) {
            stap(klokkentekst);
            ++uit.klokken;
            const QDateTime mklok = klok.field(QStringLiteral("M_KLOK")).toDateTime();
            if (values::Val(klok.text(QStringLiteral("VERLOOP"))) == 0
                && klok.field(QStringLiteral("L_KLOK")).toDateTime() != mklok) {
                klok.setField(QStringLiteral("L_KLOK"), mklok);
                if (!klok.update())
                    return mislukt(klok.lastError());
            }
            const QDateTime lklok = klok.field(QStringLiteral("L_KLOK")).toDateTime();
            if (mklok.isValid() && lklok.isValid() && mklok.time() == kNietAfgeslagen
                && lklok.time() == kNietAfgeslagen && losdag.isValid()) {
                const Klok k = standaardklok(losdag, nachten, 0);
                if ((k.zetslag != klok.field(QStringLiteral("ZETSLAG")).toDateTime() || k.mklok != mklok)
                    && !klokZetten(klok, k))
                    return mislukt(klok.lastError());
            }
        }
    }

    if (!duif.isOpen())
        return batch.commit() ? uit : mislukt(batch.error());
    const QString duiventekst = QStringLiteral("Bezig met het berekenen van afstand, zuivere tijd en snelheid.");
    qint16 vorigType = 0;   // a pigeon without its clock is computed with the type of the one before
    duif.setIndex(QStringLiteral("Lid"));
    for (duif.moveFirst(); !duif.eof(); duif.moveNext()) {
        stap(duiventekst);
        ++uit.duiven;
        const QString m = duif.text(QStringLiteral("Lid"));
        const QString ring = duifRingkey(duif);
        const QString wie = QStringLiteral("duif ") + ring + QStringLiteral(" van lid ") + m + QStringLiteral(": ");
        // What cannot be computed is listed and left as it was: a new
        // distance is never stored beside an old speed.
        const bool geklokt = duif.number(QStringLiteral("Snelheid")) != 0
                             || values::Val(duif.text(QStringLiteral("Const-tijd"))) > 0;
        const auto laten = [&uit, &wie, geklokt](const QString &reden) {
            uit.nietberekend << wie + reden;
            if (geklokt)
                ++uit.snelhedenGelaten;
        };

        QString zone;
        bool lidbekend = false;
        if (lid.isOpen()) {
            lid.setIndex(lidveld("NPO-lidnr"));
            if (lid.seek(m) == 0) {
                lidbekend = true;
                zone = lid.text(QStringLiteral("Zone"));
            }
        }
        double afstand = 0;
        vl_afstand(m, afstand);
        // A member removed after basketing still races under his number: his
        // loft stands where it stood, so the distance stored for his pigeon
        // holds, and his speed follows a new release time as every other.
        if (!lidbekend && lid.isOpen())
            afstand = duif.number(QStringLiteral("Afstand"));
        if (afstand <= 99) {
            // A distance this short is no loft distance: mostly coordinates
            // typed in another notation than degrees, minutes and seconds.
            if (!lidbekend)
                laten(QStringLiteral("lid onbekend"));
            else if (afstand <= 0)
                laten(QStringLiteral("geen afstand (lid zonder coördinaten)"));
            else
                laten(QStringLiteral("afstand %1 m: controleer de coördinaten van lid en losplaats "
                                     "(graden, minuten, seconden: DDMMSS.ss)")
                          .arg(values::CLng(afstand)));
            continue;
        }
        const auto afstandZetten = [&] {
            if (lidbekend)
                duif.setField(duifveld("Zone"), zone);
            duif.setField(QStringLiteral("Afstand"), afstand);
        };

        const QString ct = duif.text(QStringLiteral("Const-tijd"));
        if (ct.size() != 6) {
            if (duif.number(QStringLiteral("Snelheid")) != 0) {
                laten(QStringLiteral("constateringstijd onleesbaar"));
                continue;
            }
            afstandZetten();
            if (!duif.update())
                return mislukt(duif.lastError());
            continue;
        }
        const QTime t(ct.left(2).toInt(), ct.mid(2, 2).toInt(), ct.right(2).toInt());
        const QDateTime zuiv = duif.field(QStringLiteral("Zuiv-tijd")).toDateTime();
        const double v = values::Val(ct);
        if (v == 0) {
            // Not clocked: the day of the stored arrival at midnight, no speed.
            const QDate d = zuiv.isValid() ? zuiv.date() : losdag;
            afstandZetten();
            duif.setField(QStringLiteral("Dag"), values::weekdayFromFriday(d));
            duif.setField(QStringLiteral("Zuiv-tijd"), QDateTime(d, QTime(0, 0)));
            duif.setField(QStringLiteral("Snelheid"), 0.0);
            duif.setField(QStringLiteral("Dummy"), QStringLiteral("0"));
            if (!duif.update())
                return mislukt(duif.lastError());
            continue;
        }
        const QDate d = aankomstdag(int(duif.number(QStringLiteral("Dag"))), zuiv, t, losdag);
        if (!d.isValid() || !t.isValid()) {
            laten(QStringLiteral("aankomstdag of -tijd onleesbaar"));
            continue;
        }
        QDateTime constatering(d, t);
        const int overnachtingen = int(losdag.daysTo(d));
        const int dag = values::weekdayFromFriday(d);

        int kloknr = int(duif.number(QStringLiteral("Kloknr-1")));
        if (kloknr == 0)
            kloknr = 1;
        const QString sleutel = klokSleutel(m, kloknr);
        Klok k = standaardklok(losdag, overnachtingen, vorigType);
        if (klok.isOpen()) {
            klok.setIndex(QStringLiteral("SLEUTEL"));
            if (klok.seek(sleutel) == 0) {
                k.type = values::CInt(klok.number(QStringLiteral("Type")));
                vorigType = k.type;
                k.zetslag = klok.field(QStringLiteral("ZETSLAG")).toDateTime();
                k.mklok = klok.field(QStringLiteral("M_KLOK")).toDateTime();
                k.lklok = klok.field(QStringLiteral("L_KLOK")).toDateTime();
                if (!k.zetslag.isValid() || !k.mklok.isValid() || !k.lklok.isValid()) {
                    laten(QStringLiteral("klok ") + sleutel + QStringLiteral(" zonder zet- of afslagtijd"));
                    continue;
                }
                // A clock stopped before the arrival: the stop moves to an
                // hour after it, the reading keeping its distance to the stop.
                if (k.mklok < constatering) {
                    const qint64 verschil = k.mklok.secsTo(k.lklok);
                    k.mklok = constatering.addSecs(3600);
                    k.lklok = k.mklok.addSecs(verschil);
                    if (!klokZetten(klok, k))
                        return mislukt(klok.lastError());
                }
                // A one-day race whose clock was set after the release: set
                // the day before, stopped on the release day.
                if (overnachtingen == 0 && g.rekenmethode < 7 && !(k.zetslag < g.losdatum)) {
                    k.zetslag = QDateTime(losdag.addDays(-1), k.zetslag.time());
                    k.mklok = QDateTime(losdag, k.mklok.time());
                    k.lklok = QDateTime(losdag, k.lklok.time());
                    if (!klokZetten(klok, k))
                        return mislukt(klok.lastError());
                }
            }
        }
        if (k.mklok < constatering) {
            laten(QStringLiteral("klok ") + sleutel + QStringLiteral(" is afgeslagen voor de aankomst"));
            continue;
        }

        int vak = int(duif.number(QStringLiteral("vak")));
        if (vak == 0)
            vak = int(duif.field(duifveld("Get(1)")).toDouble());
        QDateTime lklok = k.lklok;
        double vliegtijduit = 0;
        double snelheid = vliegtijd(k.zetslag, k.mklok, g.losdatum, constatering, lklok, afstand, vliegtijduit,
                                    qint16(vak), k.type);
        if (!std::isfinite(snelheid))
            snelheid = 0;
        afstandZetten();
        if (int(duif.number(QStringLiteral("Kloknr-1"))) == 0)
            duif.setField(QStringLiteral("Kloknr-1"), 1);
        duif.setField(QStringLiteral("Dag"), dag);
        duif.setField(QStringLiteral("Const-tijd"), ct);
        duif.setField(QStringLiteral("Zuiv-tijd"), constatering);
        duif.setField(QStringLiteral("Snelheid"), snelheid);
        if (!duif.update())
            return mislukt(duif.lastError());
        ++uit.berekend;
    }
    g.overnachtingen = nachten;
    if (wijze == Herberekenwijze::AllesOfNiets && uit.snelhedenGelaten > 0) {
        // Dropped batch: every pigeon keeps the speed it had.
        uit.berekend = 0;
        uit.opgeslagen = false;
        return uit;
    }
    if (!batch.commit())
        return mislukt(batch.error());
    if (uit.snelhedenGelaten == 0 && !lostijdMarkeringOpheffen())
        uit.nietberekend << QStringLiteral("de snelheden zijn herberekend, maar dat kon niet worden vastgelegd "
                                           "voor de uitslag: klik nogmaals op \"Herberekenen\"");
    if (voortgang)
        // The button the user then reads in the race set-up dialog.
        voortgang(0, QStringLiteral("Bewerking her-berekenen van de wedvluchtgegevens is klaar. Klik op Ok / Doorgaan om "
                                    "door te gaan."));
    return uit;
}

} // namespace qor
