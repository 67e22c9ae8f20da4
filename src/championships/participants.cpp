#include "championships/participants.h"

#include "championships/standings.h"
#include "championships/store.h"
#include "members/ledentabel.h"
#include "core/keyedfile.h"
#include "core/kix.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "platform/values.h"

#include <cstdlib>

namespace qor::kampioen {

namespace {

QString jaarRing(int jaar, qint64 ring)
{
    return QString::number(jaar) + QLatin1Char('-') + QString::number(ring);
}

// The record of `sleutel`, or a new one under that key.
Kamprecord opzoeken(KeyedFile &bestand, const QString &sleutel, bool *gevonden = nullptr)
{
    const bool er = bestand.get(QStringLiteral("Sleutel"), KeyedFile::Exact, sleutel) == 0;
    if (gevonden)
        *gevonden = er;
    Kamprecord rec = er ? uitBuffer(bestand) : Kamprecord{};
    rec.Sleutel = sleutel;
    return rec;
}

bool bestaat(KeyedFile &bestand, const QString &sleutel)
{
    return bestand.get(QStringLiteral("Sleutel"), KeyedFile::Exact, sleutel) == 0;
}

// Every record in the order of key field `veld`.
QList<Kamprecord> opVolgorde(KeyedFile &bestand, const QString &veld)
{
    QList<Kamprecord> uit;
    if (!bestand.beforeFirst(veld))
        return uit;
    while (bestand.get(veld, KeyedFile::Next) == 0)
        uit << uitBuffer(bestand);
    return uit;
}

QString foutmelding(const KeyedFile &bestand)
{
    return QStringLiteral("Het kampioenschapsbestand is niet bijgewerkt: ") + bestand.lastError();
}

// The club keys a derby record of the organisation may stand under: the
// key form of today and the ones it was stored with, for the club of the
// member it is registered to.
QStringList clubsleutels(const Kamprecord &rec)
{
    const QString lidclub = rec.Lid.trimmed().left(4);
    const QString aluring = rec.Aluring.trimmed();
    const qint64 ring = values::ValInt(aluring.mid(aluring.indexOf(QLatin1Char('-')) + 1));
    QStringList uit;
    for (const QString &c : {derbySleutel(rec.jaar, ring, lidclub), aluring + lidclub,
                             ringkey(std::abs(int(rec.jaar)) % 10, ring) + lidclub})
        if (!uit.contains(c))
            uit << c;
    return uit;
}

} // namespace

Lidinfo lidOpzoeken(const QString &lidnr)
{
    Lidinfo uit;
    RecordStore &lid = shared().lid;
    if (!members::lidVinden(lid, lidnr))
        return uit;
    uit.gevonden = true;
    uit.naam = naamopuitslag(lid);
    uit.woonplaats = lid.text(QStringLiteral("Woonplaats"));
    return uit;
}

QString ringnummer(const QString &aluring)
{
    const QString t = aluring.trimmed();
    const qsizetype streep = t.indexOf(QLatin1Char('-'));
    return (streep < 0 ? t.mid(2) : t.mid(streep + 1)).trimmed();
}

QString geteldSeizoen(const Kamprecord &rec)
{
    int vluchten = 0;
    for (double v : rec.V)
        if (v != 0)
            ++vluchten;
    const double punten = puntendeel(kampwaarde(rec.Kamppunt));
    if (vluchten == 0 && rec.Score == 0 && rec.Prijs == 0 && punten == 0)
        return {};
    return QStringLiteral("geteld in %1 %2, score %3, %4 prijs/prijzen, %5 punten")
        .arg(vluchten)
        .arg(vluchten == 1 ? QStringLiteral("vlucht") : QStringLiteral("vluchten"))
        .arg(rec.Score)
        .arg(rec.Prijs)
        .arg(values::Format(punten, QStringLiteral("0.00")));
}

Deelnemerrij derbyRij(const Kamprecord &r)
{
    const Lidinfo l = lidOpzoeken(r.Lid);
    return {r.Sleutel, {r.Lid.trimmed(), QString::number(r.jaar), ringnummer(r.Aluring), l.naam}};
}

Deelnemerrij ploegRij(const Kamprecord &r, int soort)
{
    if (soort == 6) {
        const Lidinfo l = lidOpzoeken(r.Lid);
        return {r.Sleutel,
                {r.Ploegnr.trimmed().mid(3), QString::number(r.jaar), ringnummer(r.Aluring), r.Lid.trimmed(), l.naam}};
    }
    const QString lid = r.Sleutel.left(8);
    const Lidinfo l = lidOpzoeken(lid);
    return {r.Sleutel, {r.Lid.trimmed(), lid, l.naam, l.woonplaats}};
}

std::optional<Kamprecord> opgeslagen(KeyedFile &bestand, const QString &sleutel)
{
    if (sleutel.isEmpty() || !bestaat(bestand, sleutel))
        return std::nullopt;
    return uitBuffer(bestand);
}

QList<Deelnemerrij> derbyLijst(KeyedFile &bestand, const QString &org)
{
    QList<Deelnemerrij> uit;
    for (const Kamprecord &r : opVolgorde(bestand, QStringLiteral("Lid")))
        if (r.CC.trimmed() == org.left(3))
            uit << derbyRij(r);
    return uit;
}

QList<Deelnemerrij> ploegLijst(KeyedFile &bestand, int soort)
{
    QList<Deelnemerrij> uit;
    for (const Kamprecord &r : opVolgorde(bestand, QStringLiteral("Ploegnr")))
        uit << ploegRij(r, soort);
    return uit;
}

QString derbySleutel(int jaar, qint64 ring, const QString &org)
{
    return ringkey(jaar, ring) + org;
}

QString ringWeigering(int jaar, qint64 ring, const QStringList &sleutels)
{
    // A federation ring has at most seven digits. The store keeps a key in
    // sixteen characters and would cut a longer one: the record would then
    // stand under a key the row does not show, and the calculation would
    // never find the pigeon.
    if (ring > 9999999)
        return QStringLiteral("Ringnummer:  %1 is geen ringnummer!").arg(ring);
    for (const QString &s : sleutels)
        if (s.size() > Sleutellengte)
            return QStringLiteral("Jaar %1 met ringnummer %2 past niet in het kampioenschapsbestand.").arg(jaar).arg(ring);
    return QString();
}

QStringList eerdereSleutels(int jaar, qint64 ring, const QString &code)
{
    // The year as it may have been typed: its last digit, two digits, four.
    const int jj = std::abs(jaar) % 100;
    QStringList uit;
    const auto erbij = [&uit](const QString &s) {
        if (!uit.contains(s))
            uit << s;
    };
    for (int y : {jj % 10, jj, 2000 + jj, 1900 + jj})
        erbij(jaarRing(y, ring) + code);
    // The pigeon key of the race store when it kept the year's last digit.
    erbij(ringkey(jj % 10, ring) + code);
    uit.removeAll(derbySleutel(jaar, ring, code));
    return uit;
}

Registratie derbyRegistreren(KeyedFile &bestand, const QString &org, const QString &lid, int jaar, qint64 ring,
                             const QString &oudeSleutel, Seizoenverlies verlies)
{
    Registratie uit;
    const QString m = lid.trimmed();
    const QString o = org.left(3);
    const QString club = m.left(4);
    const QString sleutel = derbySleutel(jaar, ring, o);
    const QStringList nieuw{sleutel, derbySleutel(jaar, ring, club)};
    uit.melding = ringWeigering(jaar, ring, nieuw);
    if (!uit.melding.isEmpty())
        return uit;

    // The records the row stood under before (a changed year or ring, or a
    // store of an earlier key form): the organisation's under the row's key,
    // the club's under the keys that record gives.
    const bool oudBestaat = !oudeSleutel.isEmpty() && bestaat(bestand, oudeSleutel);
    const Kamprecord oud = oudBestaat ? uitBuffer(bestand) : Kamprecord{};
    const QStringList oudeClubsleutels = oudBestaat ? clubsleutels(oud) : QStringList();
    // The row's pigeon goes to another ring (or onto a ring registered
    // already): its counted season would not move with it. Nothing is
    // stored until the user has chosen to drop it.
    if (verlies == Seizoenverlies::Weigeren && oudBestaat && oudeSleutel.compare(sleutel, Qt::CaseInsensitive) != 0
        && (bestaat(bestand, sleutel) || !eerdereSleutels(jaar, ring, o).contains(oudeSleutel))) {
        QString wat = geteldSeizoen(oud);
        for (const QString &c : oudeClubsleutels)
            if (wat.isEmpty() && bestaat(bestand, c))
                wat = geteldSeizoen(uitBuffer(bestand));
        if (!wat.isEmpty()) {
            uit.verlies = wat;
            return uit;
        }
    }
    // A record of an earlier key form is this pigeon only when its year is.
    const auto zelfdeJaar = [jaar](const Kamprecord &r) {
        return r.jaar == jaar || r.jaar % 100 == jaar % 100 || (r.jaar >= 0 && r.jaar < 10 && r.jaar == jaar % 10);
    };
    QStringList overgenomen;
    for (const QString &cc : {o, club}) {
        const QString doel = derbySleutel(jaar, ring, cc);
        bool er = false;
        Kamprecord rec = opzoeken(bestand, doel, &er);
        if (!er) {
            // A pigeon that moves to its new key (another key form, a year
            // typed otherwise) takes its counted season with it (score, race
            // values, points), as the team register does; a new ring is
            // another pigeon and starts blank.
            const QStringList eerder = eerdereSleutels(jaar, ring, cc);
            QStringList kandidaten;
            for (const QString &k : eerder)
                if (k == oudeSleutel || oudeClubsleutels.contains(k))
                    kandidaten << k;
            for (const QString &k : eerder)
                if (!kandidaten.contains(k))
                    kandidaten << k;
            for (const QString &k : std::as_const(kandidaten)) {
                if (k.isEmpty() || nieuw.contains(k, Qt::CaseInsensitive) || !bestaat(bestand, k))
                    continue;
                const Kamprecord gevonden = uitBuffer(bestand);
                const bool eigen = (cc == o && k == oudeSleutel) || (cc != o && oudeClubsleutels.contains(k));
                if (!eigen && !zelfdeJaar(gevonden))
                    continue;
                rec = gevonden;
                rec.Sleutel = doel;
                overgenomen << k;
                break;
            }
        }
        rec.Lid = m;
        rec.jaar = qint16(jaar);
        rec.Aluring = jaarRing(jaar, ring);
        rec.CC = cc;
        if (!schrijven(bestand, rec)) {
            uit.melding = foutmelding(bestand);
            return uit;
        }
    }
    uit.sleutel = sleutel;
    // The pigeon now stands under its new keys only: the records it moved
    // from go, and the old ones of a changed ring; never a key just written.
    QStringList weg = overgenomen;
    if (oudBestaat && oudeSleutel.compare(sleutel, Qt::CaseInsensitive) != 0) {
        weg << oudeSleutel;
        weg << oudeClubsleutels;
    }
    for (const QString &k : std::as_const(weg)) {
        if (nieuw.contains(k, Qt::CaseInsensitive) || !bestaat(bestand, k))
            continue;
        if (!bestand.remove(k)) {
            uit.melding = foutmelding(bestand);
            break;
        }
        uit.verhuisd << k;
    }
    return uit;
}

bool derbyVerwijderen(KeyedFile &bestand, const QString &sleutel, const QString &clubsleutel)
{
    QString club = clubsleutel;
    if (bestaat(bestand, sleutel)) {
        // The club record is the one of the member the pigeon is registered
        // to, under the key form of today or the one it was stored with.
        const QStringList clubs = clubsleutels(uitBuffer(bestand));
        if (!bestand.remove(sleutel))
            return false;
        for (const QString &c : clubs)
            if (bestaat(bestand, c) && !bestand.remove(c))
                return false;
        return true;
    }
    return club.isEmpty() || !bestaat(bestand, club) || bestand.remove(club);
}

QString ploegSleutel(const Ploegregel &r, const QString &org)
{
    return r.soort == 6 ? derbySleutel(r.jaar, r.ring, org.left(3)) : r.lid.trimmed() + org.left(3);
}

Registratie ploegRegistreren(KeyedFile &bestand, const QString &org, const Ploegregel &r, bool bevestigd,
                             const QString &oudeSleutel, Seizoenverlies verlies)
{
    Registratie uit;
    const QString o = org.left(3);
    const QString sleutel = ploegSleutel(r, o);
    if (r.soort == 6) {
        uit.melding = ringWeigering(r.jaar, r.ring, {sleutel});
        if (!uit.melding.isEmpty())
            return uit;
    }
    bool er = false;
    Kamprecord rec = opzoeken(bestand, sleutel, &er);
    // A row stored before under another key form (or ring) moves to its key.
    bool verhuisd = false;
    if (!er && r.soort == 6 && eerdereSleutels(r.jaar, r.ring, o).contains(oudeSleutel, Qt::CaseInsensitive)
        && bestaat(bestand, oudeSleutel)) {
        rec = uitBuffer(bestand);
        rec.Sleutel = sleutel;
        er = true;
        verhuisd = true;
    }
    if (!er && !bevestigd)
        return uit;
    // The record the row stood under goes below; a counted season that does
    // not move with it (another member, another ring) is dropped only when
    // the user chose so.
    if (verlies == Seizoenverlies::Weigeren && !verhuisd && !oudeSleutel.isEmpty()
        && oudeSleutel.compare(sleutel, Qt::CaseInsensitive) != 0 && bestaat(bestand, oudeSleutel)) {
        const QString wat = geteldSeizoen(uitBuffer(bestand));
        if (!wat.isEmpty()) {
            uit.verlies = wat;
            return uit;
        }
    }
    const int t = int(r.ploeg.trimmed().toLongLong());
    const QString ploegnr = o + QStringLiteral("%1").arg(t, r.soort == 6 ? 3 : 2, 10, QLatin1Char('0'));
    // The team standing has room for a fixed number of members per team.
    int leden = 0;
    for (const Kamprecord &k : opVolgorde(bestand, QStringLiteral("Ploegnr")))
        if (k.Ploegnr.trimmed().compare(ploegnr, Qt::CaseInsensitive) == 0
            && k.Sleutel.compare(sleutel, Qt::CaseInsensitive) != 0
            && k.Sleutel.compare(oudeSleutel, Qt::CaseInsensitive) != 0)
            ++leden;
    if (leden >= PloegPlaatsen) {
        uit.melding = QStringLiteral("Ploeg %1 heeft al %2 deelnemers; er kunnen er niet meer bij.").arg(t).arg(leden);
        return uit;
    }
    rec.Ploegnr = ploegnr;
    rec.CC = o;
    if (r.soort == 6) {
        rec.Lid = r.lid.trimmed();
        rec.jaar = qint16(r.jaar);
        rec.Aluring = jaarRing(r.jaar, r.ring);
    } else {
        rec.Lid = r.ploeg.trimmed();
        rec.Aluring = ploegnr;
    }
    if (!schrijven(bestand, rec)) {
        uit.melding = foutmelding(bestand);
        return uit;
    }
    uit.sleutel = sleutel;
    if (!oudeSleutel.isEmpty() && oudeSleutel.compare(sleutel, Qt::CaseInsensitive) != 0 && bestaat(bestand, oudeSleutel)
        && !bestand.remove(oudeSleutel))
        uit.melding = foutmelding(bestand);
    return uit;
}

} // namespace qor::kampioen
