#include "race_setup/herberekenen.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/storebatch.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "race_setup/flighttime.h"
#include "race_setup/racedata.h"

#include <cmath>

namespace qor {

namespace {

const QTime kNietAfgeslagen(23, 59, 59);

struct Klok {
    bool gevonden = false;
    bool bruikbaar = false;
    qint16 type = 0;
    QDateTime zetslag, mklok, lklok;
    QString reden;
};

// The clock of a pigeon as its readings stand; lklok follows the stop when
// no deviation was entered.
Klok leesklok(RecordStore &klok, const QString &sleutel, const QDateTime &losdatum, int overnachtingen)
{
    Klok k;
    klok.setIndex(QStringLiteral("SLEUTEL"));
    if (klok.seek(sleutel) != 0) {
        k.reden = QStringLiteral("geen klok ") + sleutel;
        return k;
    }
    k.gevonden = true;
    k.type = values::CInt(klok.number(QStringLiteral("Type")));
    k.zetslag = klok.field(QStringLiteral("ZETSLAG")).toDateTime();
    k.mklok = klok.field(QStringLiteral("M_KLOK")).toDateTime();
    k.lklok = values::Val(klok.text(QStringLiteral("VERLOOP"))) == 0
                  ? k.mklok
                  : klok.field(QStringLiteral("L_KLOK")).toDateTime();
    if (!k.zetslag.isValid() || !k.mklok.isValid() || !k.lklok.isValid())
        k.reden = QStringLiteral("klok ") + sleutel + QStringLiteral(" zonder zet- of afslagtijd");
    else if (k.mklok.time() == kNietAfgeslagen && k.lklok.time() == kNietAfgeslagen)
        k.reden = QStringLiteral("klok ") + sleutel + QStringLiteral(" is niet afgeslagen");
    else if (overnachtingen == 0 && globals().rekenmethode < 7 && !(k.zetslag < losdatum))
        k.reden = QStringLiteral("klok ") + sleutel + QStringLiteral(" is na de lossing gezet");
    else
        k.bruikbaar = true;
    return k;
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

} // namespace

Herberekening herberekenen(const std::function<void(int, const QString &)> &voortgang)
{
    Herberekening uit;
    StoreBatch batch;   // bulk work: one commit at the end
    // The first refused write stops the work; the batch is then rolled back.
    const auto mislukt = [&uit](const QString &reden) {
        uit.fout = reden;
        uit.berekend = 0;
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

    // The clocks are taken as they stand; they are only counted here.
    const QString klokkentekst = QStringLiteral("Bezig met het kontroleren van de klokken.");
    if (klok.isOpen()) {
        klok.setIndex(QStringLiteral("SLEUTEL"));
        for (klok.moveFirst(); !klok.eof(); klok.moveNext()) {
            stap(klokkentekst);
            ++uit.klokken;
        }
    }

    if (!duif.isOpen())
        return batch.commit() ? uit : mislukt(batch.error());
    const QString duiventekst = QStringLiteral("Bezig met het berekenen van afstand, zuivere tijd en snelheid.");
    duif.setIndex(QStringLiteral("Lid"));
    for (duif.moveFirst(); !duif.eof(); duif.moveNext()) {
        stap(duiventekst);
        ++uit.duiven;
        const QString m = duif.text(QStringLiteral("Lid"));
        const QString ring = duif.text(QStringLiteral("Ringkey"));
        const QString wie = QStringLiteral("duif ") + ring + QStringLiteral(" van lid ") + m + QStringLiteral(": ");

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
        if (afstand <= 99) {
            uit.nietberekend << wie + QStringLiteral("geen afstand (lid onbekend of zonder coordinaten)");
            continue;
        }
        if (lidbekend)
            duif.setField(duifveld("Zone"), zone);
        duif.setField(QStringLiteral("Afstand"), afstand);

        const QString ct = duif.text(QStringLiteral("Const-tijd"));
        if (ct.size() != 6) {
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
            uit.nietberekend << wie + QStringLiteral("aankomstdag of -tijd onleesbaar");
            if (!duif.update())
                return mislukt(duif.lastError());
            continue;
        }
        QDateTime constatering(d, t);
        const int overnachtingen = int(losdag.daysTo(d));
        const int dag = values::weekdayFromFriday(d);

        int kloknr = int(duif.number(QStringLiteral("Kloknr-1")));
        if (kloknr == 0) {
            kloknr = 1;
            duif.setField(QStringLiteral("Kloknr-1"), 1);
        }
        const QString sleutel = klokSleutel(m, kloknr);
        const Klok k = klok.isOpen() ? leesklok(klok, sleutel, g.losdatum, overnachtingen)
                                     : Klok{false, false, 0, {}, {}, {}, QStringLiteral("geen klok ") + sleutel};
        if (!k.bruikbaar || constatering > k.mklok) {
            uit.nietberekend << wie
                                    + (k.bruikbaar ? QStringLiteral("klok ") + sleutel
                                                         + QStringLiteral(" is afgeslagen voor de aankomst")
                                                   : k.reden);
            if (!duif.update())
                return mislukt(duif.lastError());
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
        duif.setField(QStringLiteral("Dag"), dag);
        duif.setField(QStringLiteral("Const-tijd"), ct);
        duif.setField(QStringLiteral("Zuiv-tijd"), constatering);
        duif.setField(QStringLiteral("Snelheid"), snelheid);
        if (!duif.update())
            return mislukt(duif.lastError());
        ++uit.berekend;
    }
    g.overnachtingen = nachten;
    if (!batch.commit())
        return mislukt(batch.error());
    if (voortgang)
        voortgang(0, QStringLiteral("Bewerking her-berekenen van de wedvluchtgegevens is klaar. Klik op Klaar/OK om "
                                    "door te gaan."));
    return uit;
}

} // namespace qor
