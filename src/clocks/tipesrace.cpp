#include "clocks/tipesrace.h"

#include "clocks/racestore.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/storebatch.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/flighttime.h"
#include "race_setup/poolsystem.h"
#include "race_setup/racedata.h"

namespace qor::clocks {

namespace {

constexpr QChar SOH(0x01);
const QString kPoulletters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

int getal(const QString &tekst, int positie, int lengte)
{
    return int(values::ValInt(tekst.mid(positie - 1, lengte).trimmed()));
}

// A date DDMMYY and a time HHMMSS of the clock.
QDateTime klokmoment(const QString &datum, const QString &tijd)
{
    const QDate d(2000 + getal(datum, 5, 2), getal(datum, 3, 2), getal(datum, 1, 2));
    const QTime t(getal(tijd, 1, 2), getal(tijd, 3, 2), getal(tijd, 5, 2));
    return QDateTime(d, t);
}

QDateTime dagInJaar(int jaar, int maand, int dag, const QString &tijd)
{
    return QDateTime(QDate(jaar, maand, dag), QTime(getal(tijd, 1, 2), getal(tijd, 3, 2), getal(tijd, 5, 2)));
}

struct Klokkeuze {
    int nummer = 0;
    bool ok = true;
};

// The clock's number among the member's clocks: the first free number or the
// number of the clock with this serial number; its record is current.
Klokkeuze kiesKlok(RecordStore &klok, const QString &npolidnr, const QString &serienr)
{
    klok.setIndex(QStringLiteral("SLEUTEL"));
    for (int c = 1; c <= 99; ++c) {
        klok.moveFirst();
        if (klok.seek(klokSleutel(npolidnr, c)) != 0) {
            klok.addNew();
            return {c, true};
        }
        if (klok.text(QStringLiteral("Serienr")).trimmed() == serienr.trimmed())
            return {c, true};
    }
    return {0, false};
}

// The records of the race data one after another, as the readers cut them.
QStringList recordsVan(const QByteArray &vlucht)
{
    QString tekst = QString::fromLatin1(vlucht);
    QStringList uit;
    while (tekst.size() > 9) {
        const qsizetype tab = tekst.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            uit << tekst.left(tekst.size() - 1);
            break;
        }
        uit << tekst.left(tab);
        tekst = tekst.mid(tab + 1);
    }
    return uit;
}

bool doorgaan(const TipesVraag &vraag, const QString &wedvluchtcode, const QString &wedvlucht, const QString &naam,
              bool &gevraagd)
{
    if (gevraagd || naam.left(3) == wedvluchtcode)
        return true;
    gevraagd = true;
    return !vraag || vraag(tipesRacecodevraag(wedvluchtcode, wedvlucht, naam));
}

void zetRij(Grid &g, int rij)
{
    if (g.rows() <= rij)
        g.setRows(rij + 1);
}

} // namespace

QString tipesRacecodevraag(const QString &wedvluchtcode, const QString &wedvlucht, const QString &klokvlucht)
{
    return QStringLiteral("Bezig met wedvlucht: ") + wedvluchtcode + QStringLiteral("-") + wedvlucht.trimmed()
        + QStringLiteral("\r\n\r\nUit de klok wordt wedvlucht: ") + klokvlucht.trimmed()
        + QStringLiteral(" ingelezen.\r\n\r\nDoorgaan??");
}

bool schrijfhokring(RecordStore &hok, const QString &npolidnr, const QString &land, int jaar, const QString &ring,
                    const QString &chip, const QString &sexe, const QString &wedvluchtcode, QString *fout)
{
    const QString key = hokringPkey(jaar, values::ValInt(ring));
    hok.setIndex(kPkeyVeld);
    hok.moveFirst();
    if (hok.seek(key) != 0) {
        hok.addNew();
        hok.setField(QStringLiteral("Vaccin"), 0);
        hok.setField(QStringLiteral("Korf"), 0);
    }
    bool ok = hok.setField(kPkeyVeld, key) && hok.setField(QStringLiteral("Jaar"), QString::number(jaar))
        && hok.setField(QStringLiteral("Ringnummer"), ring.trimmed())
        && hok.setField(QStringLiteral("M/V"), sexe.trimmed().toUpper())
        && hok.setField(QStringLiteral("Land"), land.trimmed()) && hok.setField(QStringLiteral("Chipring"), chip.trimmed())
        && hok.setField(QStringLiteral("Sleutel"), npolidnr + ring.trimmed().right(3))
        && hok.setField(QStringLiteral("Lid"), npolidnr) && hok.setField(QStringLiteral("Systeem"), QStringLiteral("Tipes-klok"));
    if (ok && !wedvluchtcode.startsWith(QLatin1Char('N')))
        ok = hok.setField(QStringLiteral("Korf"), 1);
    if (!ok || !hok.update()) {
        if (fout)
            *fout = QStringLiteral("hokring ") + key + QStringLiteral(": ") + hok.lastError();
        hok.cancelUpdate();
        return false;
    }
    return true;
}

TipesRaceuitkomst leesinzet(const TipesUitlezing &u, const TipesKeuze &k, const TipesInzet &o)
{
    TipesRaceuitkomst uit;
    uit.aantal = tipesAantal(u.vlucht, k.testtipesnr);
    if (uit.aantal == 0) {
        uit.melding = QStringLiteral("Geen wedvluchtgegevens voor wedvlucht: ") + k.tipesvluchtnr
            + QStringLiteral(" in de klok.");
        return uit;
    }
    StoreBatch batch;
    auto mislukt = [&uit](const QString &wat, const RecordStore &store) {
        uit.ok = false;
        uit.fout = wat + QStringLiteral(": ") + store.lastError();
        return uit;
    };

    // The clock's record.
    const Klokkeuze c = kiesKlok(o.klok, u.npolidnr, u.serienr);
    if (!c.ok)
        return mislukt(QStringLiteral("klok"), o.klok);
    uit.klokrij = c.nummer;
    const QString ulz = QString::fromLatin1(u.ulz);
    QDateTime zetslag;
    QString zettijd, crc;
    if (ulz.size() >= 30) {
        zetslag = klokmoment(ulz.mid(0, 6), ulz.mid(6, 6));
        zettijd = ulz.mid(6, 6);
        crc = ulz.mid(36, 4);
    }
    RecordStore &klok = o.klok;
    const bool gezet = klok.setField(QStringLiteral("Ver"), o.inkorflokaal) && klok.setField(QStringLiteral("Lid"), u.npolidnr)
        && klok.setField(QStringLiteral("SLEUTEL"), klokSleutel(u.npolidnr, c.nummer))
        && klok.setField(QStringLiteral("Kloknr"), c.nummer)
        && klok.setField(QStringLiteral("DAG1"), zetslag.isValid() ? values::weekdayFromFriday(zetslag.date()) : 0)
        && klok.setField(QStringLiteral("TIJD1"), zettijd) && klok.setField(QStringLiteral("ZETSLAG"), zetslag)
        && klok.setField(QStringLiteral("Type"), 2) && klok.setField(QStringLiteral("Invoer"), 2)
        && klok.setField(QStringLiteral("Serienr"), u.serienr.trimmed()) && klok.setField(QStringLiteral("CRC"), crc);
    if (!gezet || !klok.update()) {
        klok.cancelUpdate();
        return mislukt(QStringLiteral("klok"), klok);
    }
    auto klaar = [&]() {
        if (!batch.commit()) {
            uit.ok = false;
            uit.fout = batch.error();
        }
        return uit;
    };
    // A slave clock gives its clock record only.
    if (k.masterSlave > 0)
        return klaar();

    // Pool lists: the levels of the chosen race's block.
    const bool oud = u.versie < QLatin1String("V3.00NL");
    const int laatstePoul = oud ? 26 : 31;
    const int inlegPos = oud ? 79 : 100;
    const int uitslagPos = oud ? 82 : 103;
    bool gevraagd = false;
    QString poul = QString::fromLatin1(u.poul);
    while (poul.size() > 25) {
        const qsizetype soh = poul.indexOf(SOH);
        if (soh < 0)
            break;
        const QString kop = soh >= 18 ? poul.mid(soh - 18, 18) : poul.left(soh).rightJustified(18);
        const QString nummer = kop.left(4);
        const QString naam = kop.mid(4, 14);
        poul = poul.mid(soh);
        const qsizetype t1 = poul.indexOf(QLatin1Char('\t'));
        const qsizetype t2 = t1 < 0 ? -1 : poul.indexOf(QLatin1Char('\t'), t1 + 1);
        QString blok = t1 < 0 ? QString() : t2 < 0 ? poul.mid(t1 + 1) : poul.mid(t1 + 1, t2 - t1 - 1);
        poul = t2 >= 0 ? poul.mid(t2 + 1) : poul.right(2);
        if (nummer != k.tipesvluchtnr)
            continue;
        if (!doorgaan(o.vraag, o.wedvluchtcode, o.wedvlucht, naam, gevraagd)) {
            uit.gestopt = true;
            return klaar();
        }
        for (bool eerste = true; eerste || blok.size() > 10; eerste = false) {
            const QString rec = blok;
            const qsizetype s1 = blok.indexOf(SOH);
            const qsizetype s2 = s1 < 0 ? -1 : blok.indexOf(SOH, s1 + 1);
            blok = s2 < 0 ? QString() : blok.mid(s2 + 1);
            if (!o.poullijsten)
                continue;
            const int niveau = getal(rec, 1, 2);
            int r = -1;
            for (int i = 1; i < o.werk.rows(); ++i)
                if (o.werk.textMatrix(i, werkkolom::NiveauEC).trimmed() == QString::number(niveau))
                    r = i;
            if (r < 0)
                continue;
            const QString inleg = QString::number(getal(rec, inlegPos, 3));
            Grid &fp = o.flexpoul;
            zetRij(fp, r);
            fp.setTextMatrix(r, poulestaat::Lokaal, o.station);
            fp.setTextMatrix(r, poulestaat::Lid, u.npolidnr);
            fp.setTextMatrix(r, poulestaat::Organisatie, o.werk.textMatrix(r, werkkolom::Organisatie));
            fp.setTextMatrix(r, poulestaat::Niveau, QString::number(niveau));
            fp.setTextMatrix(r, poulestaat::Inleg, inleg);
            fp.setTextMatrix(r, poulestaat::Uitslag, QString::number(getal(rec, uitslagPos, 3)));
            fp.setTextMatrix(r, poulestaat::ExtraLid, QStringLiteral("1"));
            fp.setTextMatrix(r, poulestaat::ExtraDuif, inleg);
            fp.setTextMatrix(r, poulestaat::Poulebrief, QStringLiteral("1"));
            fp.setTextMatrix(r, poulestaat::Klokken, QStringLiteral("1"));
            // The clock counts the organisation's pools in use, in order.
            const PouleSysteemRecord &ps = o.pooltabel[r];
            QString inGebruik = QStringLiteral("0");
            for (int p = 2; p <= 34; ++p)
                if (!ps.poulenaam[p].trimmed().isEmpty() || ps.inlegbedrag[p] + ps.extrakosten[p] > 0)
                    inGebruik += kPoulletters.at(p - 1);
            for (int n = 2; n <= laatstePoul && n <= inGebruik.size(); ++n) {
                const int waarde = getal(rec, 4 + (n - 2) * 3, 3);
                if (waarde >= 1)
                    fp.setTextMatrix(r, poulestaat::kolom(int(kPoulletters.indexOf(inGebruik.at(n - 1))) + 1),
                                     QString::number(waarde));
            }
            if (o.poulenGelezen)
                o.poulenGelezen();
        }
    }

    // The number of pigeons on the pool sheets.
    const QString aantal = QString::number(uit.aantal);
    const int organisaties = o.aantalgezetauto ? std::max(o.werk.rows() - 1, 1) : 1;
    for (int r = 1; r <= organisaties; ++r) {
        Grid &fp = o.flexpoul;
        zetRij(fp, r);
        fp.setTextMatrix(r, poulestaat::Inleg, aantal);
        fp.setTextMatrix(r, poulestaat::Organisatie, o.werk.rows() > r ? o.werk.textMatrix(r, werkkolom::Organisatie) : QString());
        fp.setTextMatrix(r, poulestaat::Lokaal, o.station);
        fp.setTextMatrix(r, poulestaat::Lid, u.npolidnr);
        fp.setTextMatrix(r, poulestaat::Niveau, o.werk.rows() > r ? o.werk.textMatrix(r, werkkolom::NiveauEC) : QString());
        fp.setTextMatrix(r, poulestaat::ExtraLid, QStringLiteral("1"));
        fp.setTextMatrix(r, poulestaat::ExtraDuif, aantal);
        fp.setTextMatrix(r, poulestaat::Uitslag, QStringLiteral("0"));
        fp.setTextMatrix(r, poulestaat::Poulebrief, QStringLiteral("1"));
        fp.setTextMatrix(r, poulestaat::Klokken, QStringLiteral("1"));
    }

    // The basketed pigeons and their loft rings.
    for (const QString &record : recordsVan(u.vlucht)) {
        const auto d = leesTipesDuif(record);
        if (!d || d->vluchtnr != k.tipesvluchtnr || !QStringLiteral("*!#").contains(d->status) || d->status.isEmpty())
            continue;
        Klokduif kd;
        kd.ver = o.station;
        kd.lid = u.npolidnr;
        kd.volgnummer = d->volgnummer;
        kd.jaar = d->jaar;
        kd.ring = d->ring;
        kd.dag = d->inkorfdag;
        kd.zuivtijd = o.nu;
        kd.chipring = d->chip;
        kd.sexe = d->sexe;
        kd.vak = d->vak;
        kd.kloknr = 1;
        kd.ingekorfd = dagInJaar(o.jaar > 0 ? o.jaar : o.nu.date().year(), d->inkorfmaand, d->inkorfdag, d->inkorftijd);
        kd.land = d->land;
        kd.crc = d->crc;
        kd.ornik = d->ornik;
        kd.esa = tipesApparaatnummer(u.apparaten, d->apparaat);
        kd.efa = QStringLiteral("TIPES");
        switch (duifopslaan(o.duif, kd, u.versie)) {
        case Duifopslag::Toegevoegd:
        case Duifopslag::Bijgewerkt:
            break;
        case Duifopslag::Fout:
            return mislukt(QStringLiteral("duif ") + d->ring, o.duif);
        default:
            ++uit.geweigerd;
            continue;
        }
        QString fout;
        if (!schrijfhokring(o.hok, u.npolidnr, d->land, d->jaar, d->ring, d->chip, d->sexe, o.wedvluchtcode, &fout)) {
            uit.ok = false;
            uit.fout = fout;
            return uit;
        }
        ++uit.opgeslagen;
    }
    return klaar();
}

TipesRaceuitkomst leesprijsduif(const TipesUitlezing &u, const TipesKeuze &k, const TipesAankomst &o)
{
    TipesRaceuitkomst uit;
    int lidrij = -1;
    for (int r = 1; r < o.flexpoul.rows(); ++r)
        if (o.flexpoul.textMatrix(r, 1).trimmed() == u.npolidnr)
            lidrij = r;
    if (lidrij < 0)
        return uit;
    o.flexpoul.setCurrent(lidrij, o.flexpoul.col() >= 0 ? o.flexpoul.col() : 0);
    uit.aantal = tipesAantal(u.vlucht, k.testtipesnr);
    if (uit.aantal == 0) {
        uit.melding = QStringLiteral("Geen wedvluchtgegevens voor wedvlucht: ") + k.tipesvluchtnr
            + QStringLiteral(" in de klok.");
        return uit;
    }
    const QString centrum = o.flexpoul.textMatrix(lidrij, 0);
    const RaceContext race = [&o] {
        RaceContext r = RaceContext::huidig();
        r.losdatum = o.losdatum;
        r.overnachtingen = o.overnachtingen;
        return r;
    }();

    // The set and stop times; a clock that was not stopped counts from the
    // start of the release day to the end of its last night.
    const QString ulz = QString::fromLatin1(u.ulz);
    QDateTime zetslag, mklok, lklok;
    QString zettijd, stoptijd, crc;
    if (ulz.size() < 30) {
        zetslag = QDateTime(o.losdatum.date(), QTime(0, 0, 1));
        zettijd = QStringLiteral("000001");
        mklok = QDateTime(o.losdatum.date().addDays(o.overnachtingen), QTime(23, 59, 59));
        stoptijd = QStringLiteral("235959");
        lklok = mklok;
    } else {
        zetslag = klokmoment(ulz.mid(0, 6), ulz.mid(6, 6));
        zettijd = ulz.mid(6, 6);
        lklok = klokmoment(ulz.mid(12, 6), ulz.mid(18, 6));
        mklok = klokmoment(ulz.mid(24, 6), ulz.mid(30, 6));
        stoptijd = ulz.mid(30, 6);
        crc = ulz.mid(36, 4);
    }
    if (mklok < o.losdatum) {
        uit.melding = QStringLiteral("Controleer de losdatum/tijd etc.!");
        return uit;
    }

    StoreBatch batch;
    auto mislukt = [&uit](const QString &wat, const RecordStore &store) {
        uit.ok = false;
        uit.fout = wat + QStringLiteral(": ") + store.lastError();
        return uit;
    };
    RecordStore &lid = o.lid;
    lid.setIndex(lidveld("NPO-lidnr"));
    lid.moveFirst();
    QString zone;
    if (lid.seek(u.npolidnr) == 0) {
        zone = lid.text(QStringLiteral("Zone"));
        if (!lid.setField(QStringLiteral("EC-systeem"), QStringLiteral("Tipes"))
            || !lid.setField(QStringLiteral("Serienummer"), u.serienr) || !lid.update()) {
            lid.cancelUpdate();
            return mislukt(QStringLiteral("lid ") + u.npolidnr, lid);
        }
    }

    const Klokkeuze c = kiesKlok(o.klok, u.npolidnr, u.serienr);
    if (!c.ok)
        return mislukt(QStringLiteral("klok"), o.klok);
    uit.klokrij = c.nummer;
    RecordStore &klok = o.klok;
    const bool gezet = klok.setField(QStringLiteral("Ver"), centrum) && klok.setField(QStringLiteral("Lid"), u.npolidnr)
        && klok.setField(QStringLiteral("SLEUTEL"), klokSleutel(u.npolidnr, c.nummer))
        && klok.setField(QStringLiteral("Kloknr"), c.nummer)
        && klok.setField(QStringLiteral("DAG1"), values::weekdayFromFriday(zetslag.date()))
        && klok.setField(QStringLiteral("TIJD1"), zettijd) && klok.setField(QStringLiteral("ZETSLAG"), zetslag)
        && klok.setField(QStringLiteral("DAG2"), values::weekdayFromFriday(mklok.date()))
        && klok.setField(QStringLiteral("TIJD2"), stoptijd) && klok.setField(QStringLiteral("M_KLOK"), mklok)
        && klok.setField(QStringLiteral("VERLOOP"), QString::number(mklok.secsTo(lklok)))
        && klok.setField(QStringLiteral("L_KLOK"), lklok) && klok.setField(QStringLiteral("Type"), 2)
        && klok.setField(QStringLiteral("Invoer"), 2) && klok.setField(QStringLiteral("Serienr"), u.serienr.trimmed())
        && klok.setField(QStringLiteral("CRC"), crc);
    if (!gezet || !klok.update()) {
        klok.cancelUpdate();
        return mislukt(QStringLiteral("klok"), klok);
    }

    bool gevraagd = false;
    // A clock gives day and month only: the year is the race's.
    const int jaar = o.losdatum.date().year();
    for (const QString &record : recordsVan(u.vlucht)) {
        const auto d = leesTipesDuif(record);
        if (!d || d->vluchtnr != k.tipesvluchtnr || (d->status != QLatin1String("!") && d->status != QLatin1String("#")))
            continue;
        if (!doorgaan(o.vraag, o.wedvluchtcode, o.wedvlucht, d->vluchtnaam, gevraagd)) {
            uit.gestopt = true;
            break;
        }
        const QDateTime constatering = dagInJaar(jaar, d->aankomstmaand, d->aankomstdag, d->aankomsttijd);
        // An arrival before the release is no arrival of this race.
        if (!constatering.isValid() || constatering < o.losdatum) {
            ++uit.geweigerd;
            continue;
        }
        ClockedArrival a;
        a.zetslag = zetslag;
        a.mklok = mklok;
        a.constatering = constatering;
        a.lklok = lklok;
        a.afstand = o.afstand;
        a.vak = qint16(d->vak);
        a.kloktype = 2;
        const FlightResult vlucht = berekenVliegtijd(race, a);

        const QString key = ringkey(d->jaar, values::ValInt(d->ring));
        o.duif.setIndex(QStringLiteral("Ringkey"));
        o.duif.moveFirst();
        if (o.duif.seek(key) == 0 && o.duif.number(QStringLiteral("Snelheid")) >= vlucht.snelheid)
            continue;   // the faster arrival stays

        Klokduif kd;
        kd.ver = centrum;
        kd.lid = u.npolidnr;
        kd.volgnummer = d->volgnummer;
        kd.jaar = d->jaar;
        kd.ring = d->ring;
        kd.dag = values::weekdayFromFriday(vlucht.constatering.date());
        kd.consttijd = d->aankomsttijd;
        kd.zuivtijd = vlucht.constatering;
        kd.snelheid = vlucht.snelheid;
        kd.afstand = o.afstand;
        kd.chipring = d->chip;
        kd.afd = QStringLiteral("Afd");
        kd.zone = zone;
        kd.sexe = d->sexe;
        kd.vak = d->vak;
        kd.kloknr = c.nummer;
        kd.ingekorfd = dagInJaar(jaar, d->inkorfmaand, d->inkorfdag, d->inkorftijd);
        kd.land = d->land;
        kd.crc = d->crc;
        kd.ornik = d->ornik.trimmed().size() == 1 ? QStringLiteral("0") + d->ornik.trimmed() : d->ornik;
        kd.esa = tipesApparaatnummer(u.apparaten, d->apparaat);
        kd.efa = QStringLiteral("TIPES");
        switch (duifopslaan(o.duif, kd, u.versie)) {
        case Duifopslag::Toegevoegd:
        case Duifopslag::Bijgewerkt:
            break;
        case Duifopslag::Fout:
            return mislukt(QStringLiteral("duif ") + d->ring, o.duif);
        default:
            ++uit.geweigerd;
            continue;
        }
        schrijfVliegtijd(o.duif, vlucht);
        if (!o.duif.update()) {
            o.duif.cancelUpdate();
            return mislukt(QStringLiteral("duif ") + d->ring, o.duif);
        }
        ++uit.opgeslagen;
    }
    if (!batch.commit()) {
        uit.ok = false;
        uit.fout = batch.error();
    }
    return uit;
}

} // namespace qor::clocks
