#include "clocks/tauris.h"

#include "basketing/clocks.h"
#include "basketing/participants.h"
#include "basketing/tasktables.h"
#include "clocks/frames.h"
#include "clocks/klokplek.h"
#include "clocks/primitives.h"
#include "clocks/racestore.h"
#include "core/coordinaten.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "race_setup/flighttime.h"
#include "race_setup/racedata.h"

namespace qor::clocks {

namespace {

quint8 b(const QByteArray &d, int positie)   // positions from 1
{
    return quint8(d.at(positie - 1));
}

int woord(const QByteArray &d, int positie)
{
    return b(d, positie) * 256 + b(d, positie + 1);
}

// Four bytes as two decimal digits each, divided by 100.
QString coordinaat(const QByteArray &d, int positie)
{
    QString cijfers;
    for (int i = 0; i < 4; ++i)
        cijfers += QString::number(b(d, positie + i)).rightJustified(2, QLatin1Char('0'));
    return coordinaatveld(values::Format(double(values::ValInt(cijfers)) / 100.0, QStringLiteral("000000.00")));
}

// Day (optionally less 128 above 31), month, hour, minute, second.
QDateTime tijd(const QByteArray &d, int positie, int jaar, bool dagCorrectie)
{
    int dag = b(d, positie);
    if (dagCorrectie && dag > 31)
        dag -= 128;
    const QDate datum(jaar, b(d, positie + 1), dag);
    const QTime t(b(d, positie + 2), b(d, positie + 3), b(d, positie + 4));
    if (!datum.isValid() || !t.isValid())
        return {};
    return QDateTime(datum, t);
}

constexpr int kKop = 70;
constexpr int kDuif = 24;
constexpr int kPoule = 28;

} // namespace

int taurisBeperkt16(quint8 hoog, quint8 laag)
{
    return (hoog <= 2 ? hoog * 256 : 0) + laag;
}

QDateTime TaurisTijdwoord::moment(int jaar) const
{
    const QDate datum(jaar, maand, dag);
    const QTime t(uur, minuut, seconde);
    if (!datum.isValid() || !t.isValid())
        return {};
    return QDateTime(datum, t);
}

TaurisTijdwoord taurisTijdwoord(const QByteArray &w)
{
    TaurisTijdwoord t;
    if (w.size() != 4)
        return t;
    const quint8 b1 = quint8(w.at(0)), b2 = quint8(w.at(1)), b3 = quint8(w.at(2)), b4 = quint8(w.at(3));
    t.vlagA = b1 & 0x80;
    t.vlagB = b1 & 0x20;
    t.dag = b1 & 0x1F;
    t.uur = b2 & 0x1F;
    t.maand = ((b3 >> 6) << 2) | (b4 >> 6);
    t.minuut = b3 & 0x3F;
    t.seconde = b4 & 0x3F;
    return t;
}

std::optional<TaurisRaceData> taurisRaceData(const QByteArray &d, int jaar)
{
    if (d.size() < kKop)
        return std::nullopt;
    TaurisRaceData r;
    const int club = woord(d, 1), lid = woord(d, 3);
    if (club > 9999 || lid > 9999)
        return std::nullopt;
    r.lidnr = values::Format(double(club), QStringLiteral("0000")) + values::Format(double(lid), QStringLiteral("0000"));
    r.naam = QString::fromLatin1(d.mid(4, 20));
    r.noord = coordinaat(d, 25);
    r.oost = coordinaat(d, 29);
    r.zondag = b(d, 33) & 1;
    r.zetslag = tijd(d, 34, jaar, true);
    r.lklok = tijd(d, 39, jaar, true);
    r.mklok = tijd(d, 44, jaar, false);
    r.ingekorfd = woord(d, 49);
    r.geconstateerd = woord(d, 51);
    r.vluchtnr = woord(d, 53);
    if (!r.zetslag.isValid())
        return std::nullopt;
    // The pigeon count drives the read: the data must hold every record.
    if (qint64(kKop) + qint64(r.ingekorfd) * kDuif > d.size())
        return std::nullopt;
    int p = kKop;
    for (int i = 0; i < r.ingekorfd; ++i, p += kDuif) {
        const QByteArray rec = d.mid(p, kDuif);
        TaurisDuif duif;
        duif.chipbytes = rec.mid(7, 4);
        duif.chipbyte5 = quint8(rec.at(11));
        duif.ring = *taurisringen(rec.left(7), duif.chipbytes);
        duif.inkorf = taurisTijdwoord(rec.mid(12, 4));
        duif.aankomstbytes = rec.mid(16, 4);
        duif.aankomst = taurisTijdwoord(duif.aankomstbytes);
        duif.volgnummer = taurisBeperkt16(quint8(rec.at(20)), quint8(rec.at(21)));
        duif.vak = taurisBeperkt16(quint8(rec.at(22)), quint8(rec.at(23)));
        r.duiven << duif;
    }
    ++p;   // the byte after the pigeons
    while (d.size() - p > 23 && d.size() - p >= kPoule) {
        const QByteArray rec = d.mid(p, kPoule);
        const quint32 w = (quint32(quint8(rec.at(0))) << 16) | (quint32(quint8(rec.at(1))) << 8) | quint8(rec.at(2));
        TaurisPoulelijst l;
        l.vluchtnr = int(w >> 17);
        l.ingezet = int((w >> 8) & 0x1FF);
        l.uitslag = int((w >> 5) & 0x7);
        l.niveau = int(w & 0x1F);
        for (int k = 0; k < 25; ++k)
            l.aantallen[size_t(k)] = quint8(rec.at(3 + k));
        r.poulelijsten << l;
        p += kPoule;
    }
    if (d.size() >= 2)
        r.crc = quint8(d.at(d.size() - 2));
    return r;
}

TaurisUitlezing taurisUitlezen(Verbinding &v, int nummer, int vluchtnr)
{
    TaurisUitlezing u;
    if (vluchtnr < 1 || vluchtnr > TaurisMaxVluchtnr) {
        v.meld(QStringLiteral("Wedvluchtnummer %1 kan niet in de klok staan: voer een nummer van 1 tot en met %2 in.")
                   .arg(vluchtnr)
                   .arg(TaurisMaxVluchtnr),
               QStringLiteral("Inlezen wedvluchtgegevens"), Melding::Icoon::Kritiek);
        u.uitkomst = Uitkomst::Fout;
        return u;
    }
    if (!v.openenOfMelden(nummer, QLatin1String(instelling::Tauris))) {
        u.uitkomst = Uitkomst::Verbroken;
        return u;
    }
    v.toon(0);
    (void)v.leesbuffer();
    Lezing l = taurisLezen(v, taurisCommando('V'));
    if (!l.ok()) {
        v.meld(QStringLiteral("fout bij het inlezen van de Systeemgegevens!"), QStringLiteral("Inlezen systeemgegevens"),
               Melding::Icoon::Kritiek);
        v.sluiten();
        u.uitkomst = l.uitkomst;
        return u;
    }
    u.systeem = l.tekst;
    u.serienummer = QString::fromLatin1(u.systeem.mid(20, 6));
    v.toon(int(u.systeem.size() % 750));
    l = taurisLezen(v, taurisCommando('5', quint8(vluchtnr)));
    v.sluiten();
    if (!l.ok()) {
        v.meld(QStringLiteral("fout bij het inlezen van de wevluchtgegevens!"),
               QStringLiteral("Inlezen wedvluchtgegevens"), Melding::Icoon::Kritiek);
        u.uitkomst = l.uitkomst;
        u.systeem.clear();
        return u;
    }
    u.race = l.tekst;
    v.toon(int(u.race.size() % 750));
    return u;
}

namespace {

QString storeFout(const RecordStore &s, const QString &wat)
{
    return QStringLiteral("%1 kon niet worden opgeslagen: %2").arg(wat, s.lastError());
}

bool zoekLid(RecordStore &lid, const QString &lidnr)
{
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    return !lidnr.trimmed().isEmpty() && lid.seek(lidnr) == 0;
}

// The clock record of the member's clock (one of his two); false when it is
// a third clock or the store refused it.
bool klokOpslaan(RecordStore &klok, const QString &lidnr, const QDateTime &zetslag,
                 const std::function<bool(int kloknr)> &velden, Taurisuitkomst &u, int *kloknr = nullptr)
{
    const Klokplek plek = klokplek(klok, lidnr, zetslag);
    if (plek.kloknr == 0) {
        u.ok = false;
        u.fout = derdeKlok(lidnr);
        u.foutTitel = QStringLiteral("Wedvluchtgegevens inlezen");
        return false;
    }
    if (kloknr)
        *kloknr = plek.kloknr;
    if (!velden(plek.kloknr) || !klok.update()) {
        klok.cancelUpdate();
        u.ok = false;
        u.fout = storeFout(klok, QStringLiteral("Klok ") + klokSleutel(lidnr, plek.kloknr));
        return false;
    }
    return true;
}

bool duifOpslaan(RecordStore &duif, const Klokduif &d, Taurisuitkomst &u)
{
    switch (duifopslaan(duif, d, QStringLiteral("TAURIS"))) {
    case Duifopslag::Toegevoegd:
    case Duifopslag::Bijgewerkt:
        ++u.opgeslagen;
        return true;
    case Duifopslag::AnderLid:
    case Duifopslag::AndereRing:
    case Duifopslag::Ongeldig:
        u.overgeslagenRingen << QString::number(d.jaar) + QLatin1Char('-') + d.ring;
        return true;
    case Duifopslag::Fout:
        break;
    }
    u.ok = false;
    u.fout = storeFout(duif, QStringLiteral("Duif ") + QString::number(d.jaar) + QLatin1Char('-') + d.ring);
    return false;
}

// The ring fields both readers hand over.
Klokduif basisduif(const TaurisDuif &t, const QString &lidnr)
{
    Klokduif d;
    d.lid = lidnr;
    d.volgnummer = t.volgnummer;
    d.jaar = t.ring.jaar;
    d.ring = t.ring.ringnummer;
    d.chipring = t.ring.chipcode;
    d.sexe = t.ring.sexe;
    d.vak = t.vak;
    d.kloknr = 1;
    // A country outside the clock's table stays empty rather than taking
    // the previous pigeon's.
    d.land = t.ring.land.value_or(QStringLiteral("  "));
    d.efa = QStringLiteral("TAURIS");
    return d;
}

QString uurtekst(const QDateTime &m)
{
    return m.toString(QStringLiteral("hh:mm:ss"));
}

// The sheet row of organisation row `w` for the member's basketed count.
void sheetrij(Grid &fp, int rij, int w, const QString &club, const QString &lidnr, int aantal)
{
    const Grid &werk = racedata().werk;
    fp.setTextMatrix(rij, poulestaat::Lokaal, club);
    fp.setTextMatrix(rij, poulestaat::Lid, lidnr);
    fp.setTextMatrix(rij, poulestaat::Organisatie, werk.textMatrix(w, werkkolom::Organisatie));
    fp.setTextMatrix(rij, poulestaat::Niveau, werk.textMatrix(w, werkkolom::NiveauEC));
    fp.setTextMatrix(rij, poulestaat::ExtraLid, QStringLiteral("1"));
    fp.setTextMatrix(rij, poulestaat::ExtraDuif, QString::number(aantal));
    fp.setTextMatrix(rij, poulestaat::Uitslag, QStringLiteral("0"));
    fp.setTextMatrix(rij, poulestaat::Poulebrief, QStringLiteral("1"));
    fp.setTextMatrix(rij, poulestaat::Klokken, QStringLiteral("1"));
    fp.setTextMatrix(rij, poulestaat::Inleg, QString::number(aantal));
}

} // namespace

Taurisuitkomst taurislezen(const TaurisRaceData &d, int vluchtnr, Inkorftabellen &t, const Taurisopslag &s)
{
    Taurisuitkomst u;
    const Globals &g = globals();
    const QString lidnr = d.lidnr;
    if (!klokOpslaan(s.klok, lidnr, d.zetslag,
                     [&](int nr) {
                         return s.klok.setField(QStringLiteral("Ver"), g.inkorflokaal)
                             && s.klok.setField(QStringLiteral("Lid"), lidnr)
                             && s.klok.setField(QStringLiteral("SLEUTEL"), klokSleutel(lidnr, nr))
                             && s.klok.setField(QStringLiteral("Kloknr"), nr)
                             && s.klok.setField(QStringLiteral("DAG1"), values::weekdayFromFriday(d.zetslag.date()))
                             && s.klok.setField(QStringLiteral("TIJD1"), uurtekst(d.zetslag))
                             && s.klok.setField(QStringLiteral("ZETSLAG"), d.zetslag)
                             && s.klok.setField(QStringLiteral("Systeem"), QLatin1String(TaurisKloksysteem))
                             && s.klok.setField(QStringLiteral("Type"), 2)
                             && s.klok.setField(QStringLiteral("Invoer"), 2);
                     },
                     u))
        return u;

    Grid &fp = t.flexpoul;
    fp.setRows(1);
    const QString club = t.ver.rows() > 1 && t.ver.row() >= 1 ? t.ver.textMatrix(t.ver.row(), 0) : QString();
    const int jaar = Clock::currentDate().year();
    for (const TaurisDuif &td : d.duiven) {
        if (values::ValInt(td.ring.ringnummer) <= 0)
            continue;
        Klokduif k = basisduif(td, lidnr);
        k.ver = club;
        k.dag = td.inkorf.dag;
        k.zuivtijd = Clock::currentDateTime();
        k.ingekorfd = td.inkorf.moment(jaar);
        for (const char c : td.aankomstbytes)
            k.esa += QString::number(quint8(c), 16).toUpper();
        if (!duifOpslaan(s.duif, k, u))
            return u;
    }

    const Grid &werk = racedata().werk;
    for (const TaurisPoulelijst &l : d.poulelijsten) {
        int som = 0;
        for (int a : l.aantallen)
            som += a;
        if (l.vluchtnr != vluchtnr || som <= 0)
            continue;
        int o = -1;
        for (int w = 1; w < werk.rows() && o < 0; ++w)
            if (werk.textMatrix(w, werkkolom::NiveauEC).trimmed() == QString::number(l.niveau))
                o = w;
        if (o < 1)
            continue;   // a level the race does not have
        const int r = fp.rows();
        fp.setRows(r + 1);
        fp.setTextMatrix(r, poulestaat::Lokaal, club);
        fp.setTextMatrix(r, poulestaat::Lid, lidnr);
        fp.setTextMatrix(r, poulestaat::Organisatie, werk.textMatrix(o, werkkolom::Organisatie));
        fp.setTextMatrix(r, poulestaat::Niveau, QString::number(l.niveau));
        fp.setTextMatrix(r, poulestaat::ExtraLid, QStringLiteral("1"));
        fp.setTextMatrix(r, poulestaat::Uitslag, QString::number(l.uitslag));
        fp.setTextMatrix(r, poulestaat::Poulebrief, QStringLiteral("1"));
        fp.setTextMatrix(r, poulestaat::Klokken, QStringLiteral("1"));
        fp.setTextMatrix(r, poulestaat::Inleg, QString::number(l.ingezet));
        // A pool cannot hold more pigeons than the clock basketed.
        for (int k = 0; k < 25; ++k)
            fp.setTextMatrix(r, poulestaat::kolom(k + 2), QString::number(std::min(l.aantallen[size_t(k)], d.ingekorfd)));
    }

    if (!g.aantalgezetauto) {
        if (fp.rows() <= 1)
            fp.setRows(2);
        sheetrij(fp, 1, 1, club, lidnr, d.ingekorfd);
    } else {
        for (int i = std::max(fp.rows(), 1); i < werk.rows(); ++i) {
            fp.setRows(i + 1);
            sheetrij(fp, i, i, club, lidnr, d.ingekorfd);
        }
    }
    return u;
}

Taurisprijzen taurisprijzen(const TaurisRaceData &d, const QString &serienummer, int vluchtnr, Lichttabellen &t,
                            const Taurisopslag &s)
{
    Taurisprijzen uit;
    Taurisuitkomst &u = uit.uitkomst;
    const Globals &g = globals();
    const QString lidnr = d.lidnr;
    Grid &fp = t.flexpoul;
    const int rij = lidrij(fp, lidnr);
    if (rij < 1)
        return uit;
    uit.gevonden = true;
    const QString centrum = fp.textMatrix(rij, 0);
    fp.setCurrent(rij, fp.col());

    Grid &kt = t.flexklok;
    if (kt.rows() < 2)
        kt.setRows(2);
    double afstand = 0;
    QString zone;
    if (zoekLid(s.lid, lidnr)) {
        zone = s.lid.text(QStringLiteral("Zone"));
        if (!s.lid.setField(QStringLiteral("EC-systeem"), QStringLiteral("Tauris"))
            || !s.lid.setField(QStringLiteral("Serienummer"), serienummer) || !s.lid.update()) {
            s.lid.cancelUpdate();
            u.ok = false;
            u.fout = storeFout(s.lid, QStringLiteral("Lid ") + lidnr);
            return uit;
        }
        vl_afstand(lidnr, afstand);
        const bool gelukt = klokOpslaan(s.klok, lidnr, d.zetslag, [&](int nr) {
            kt.setTextMatrix(1, klokkolom::Pkey, s.klok.text(QStringLiteral("Pkey")));
            kt.setTextMatrix(1, klokkolom::Ver, centrum);
            kt.setTextMatrix(1, klokkolom::Lid, lidnr);
            kt.setTextMatrix(1, klokkolom::Sleutel, klokSleutel(lidnr, nr));
            kt.setTextMatrix(1, klokkolom::Kloknr, QString::number(nr));
            kt.setTextMatrix(1, klokkolom::Dag1, QString::number(values::weekdayFromFriday(d.zetslag.date())));
            kt.setTextMatrix(1, klokkolom::Tijd1, uurtekst(d.zetslag));
            kt.setTextMatrix(1, klokkolom::Zetslag, kloktijdtekst(d.zetslag));
            kt.setTextMatrix(1, klokkolom::Dag2, QString::number(values::weekdayFromFriday(d.mklok.date())));
            kt.setTextMatrix(1, klokkolom::Tijd2, uurtekst(d.mklok));
            kt.setTextMatrix(1, klokkolom::Mklok, kloktijdtekst(d.mklok));
            kt.setTextMatrix(1, klokkolom::Verloop, QString::number(d.mklok.secsTo(d.lklok)));
            kt.setTextMatrix(1, klokkolom::Lklok, kloktijdtekst(d.lklok));
            kt.setTextMatrix(1, klokkolom::Systeem, QString(7, QLatin1Char(' ')));
            kt.setTextMatrix(1, klokkolom::Type, QStringLiteral("2"));
            kt.setTextMatrix(1, klokkolom::Invoer, QStringLiteral("2"));
            bool ok = true;
            for (int c = klokkolom::Ver; c < klokkolom::Kolommen && ok; ++c) {
                if (c == klokkolom::Zetslag)
                    ok = s.klok.setField(c, d.zetslag);
                else if (c == klokkolom::Mklok)
                    ok = s.klok.setField(c, d.mklok);
                else if (c == klokkolom::Lklok)
                    ok = s.klok.setField(c, d.lklok);
                else
                    ok = s.klok.setField(c, kt.textMatrix(1, c));
            }
            return ok && s.klok.setField(QStringLiteral("Kloknr"), nr)
                && s.klok.setField(QStringLiteral("Systeem"), QLatin1String(TaurisKloksysteem));
        }, u);
        if (!gelukt)
            return uit;
        kt.setTextMatrix(1, klokkolom::Pkey, s.klok.text(QStringLiteral("Pkey")));
    }

    // Pigeons of another race than the one asked for are not stored.
    if (d.vluchtnr != vluchtnr)
        return uit;
    const int jaar = Clock::currentDate().year();
    for (const TaurisDuif &td : d.duiven) {
        if (!td.aankomst.geconstateerd() || values::ValInt(td.ring.ringnummer) <= 0)
            continue;
        Klokduif k = basisduif(td, lidnr);
        k.ver = centrum;
        k.ornik = hexn(td.chipbyte5, 2);
        k.crc = QString::number(d.crc);
        k.afd = QStringLiteral("afd");
        k.zone = zone;
        k.afstand = afstand;
        k.ingekorfd = td.inkorf.moment(jaar);
        QDateTime constatering = td.aankomst.moment(jaar);
        if (constatering.isValid()) {
            k.dag = values::weekdayFromFriday(constatering.date());
            k.consttijd = constatering.toString(QStringLiteral("hhmmss"));
            QDateTime eigen = d.lklok;
            double vliegtijduit = 0;
            // Speeds are stored in metres per second; the unit of the
            // options is only how a window shows them.
            const double snelheid = vliegtijd(d.zetslag, d.mklok, g.losdatum, constatering, eigen, afstand,
                                              vliegtijduit, qint16(td.vak), 2);
            k.snelheid = snelheid > 0 ? snelheid : 0;
        }
        k.zuivtijd = constatering;
        if (!duifOpslaan(s.duif, k, u))
            return uit;
    }
    return uit;
}

} // namespace qor::clocks
