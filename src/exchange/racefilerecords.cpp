#include "exchange/racefilerecords.h"

#include "core/records.h"
#include "exchange/racefile.h"
#include "exchange/udpline.h"
#include "platform/values.h"

namespace qor::racefile {

namespace {

using values::Format;
using values::padLeft;
using values::padRight;

// A number in a pattern of leading zeros ("000"). A whole number that is not
// negative is written directly (the same text, far cheaper on a large race);
// anything else goes through the one formatting rule.
QString getal(double v, const char *patroon)
{
    const qint64 n = qint64(v);
    if (v >= 0 && double(n) == v && n < (qint64(1) << 52))
        return QString::number(n).rightJustified(int(qstrlen(patroon)), u'0');
    return Format(v, QString::fromLatin1(patroon));
}

// A number from 0 to 99 in two digits. Dates and times are written field by
// field: a pattern formatter per pigeon costs more than the line itself.
QString twee(int n)
{
    const char c[2] = {char('0' + n / 10), char('0' + n % 10)};
    return QString::fromLatin1(c, 2);
}

// Date as "ddMM" and time as "hhmmss"; an unreadable date leaves the fill.
void zetDatumTijd(udp::UdpRegel &r, int kolom, const QDateTime &dt)
{
    if (!dt.isValid())
        return;
    const QDate d = dt.date();
    const QTime t = dt.time();
    r.zet(kolom, 4, twee(d.day()) + twee(d.month()));
    r.zet(kolom + 4, 6, twee(t.hour()) + twee(t.minute()) + twee(t.second()));
}

// "ddmmyy" of a date, as the pattern formatter writes it for a valid date.
QString dagMaandJaar(const QDate &d)
{
    return twee(d.day()) + twee(d.month()) + twee(((d.year() % 100) + 100) % 100);
}

QString land(const QString &postcode)
{
    if (values::Val(postcode) > 0)
        return QStringLiteral("NL  ");
    if (postcode.startsWith(u'B'))
        return QStringLiteral("B   ");
    if (postcode.startsWith(u'D'))
        return QStringLiteral("D   ");
    return QStringLiteral("    ");
}

} // namespace

bool leesPoulestaten(RecordStore &vs, const QString &index, QList<Poulestaat> &staten)
{
    staten.clear();
    if (!vs.isOpen())
        return true;
    QStringList velden{QStringLiteral("Pkey"),    QStringLiteral("Lokaal"),  QStringLiteral("Lid"),
                       QStringLiteral("Org"),     QStringLiteral("niv"),     QStringLiteral("Uitslag"),
                       QStringLiteral("Betaald"), QStringLiteral("Invlieg"), QStringLiteral("Zondag")};
    // "Inleg" and "Poul 1".."Poul Z" follow each other in the record.
    const int inleg = vs.fieldNumber(QStringLiteral("Inleg")), eersteTelling = int(velden.size());
    for (int k = 1; k <= AantalPoules; ++k)
        velden << vs.fieldName(inleg + k - 1);
    staten.reserve(vs.recordCount());
    return vs.readAll(index, velden, [&](const RecordStore::Row &r) {
        Poulestaat p;
        p.pkey = r.text(0);
        p.lokaal = r.text(1);
        p.lid = r.text(2);
        p.org = r.text(3);
        p.niv = r.text(4);
        p.uitslag = r.text(5);
        p.betaald = r.text(6);
        p.invlieg = r.integer(7);
        p.zondag = r.integer(8);
        for (int k = 1; k <= AantalPoules; ++k)
            p.telling[size_t(k)] = r.integer(eersteTelling + k - 1);
        staten.append(p);
    });
}

namespace {

// The ring number of a pigeon's loft-ring key.
qint64 ringnummer(const QString &aluring)
{
    return qint64(values::Val(aluring));
}

// The value of a text of digits only, at most `max` of them; -1 for any other
// text.
qint64 cijfers(QStringView t, qsizetype max)
{
    if (t.isEmpty() || t.size() > max)
        return -1;
    qint64 n = 0;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return -1;
        n = 10 * n + (c.unicode() - u'0');
    }
    return n;
}

} // namespace

QString hokkey(const Duifgegevens &d)
{
    return hokringPkey(d.jaar, d.ringnummer);
}

// The year takes the 13 bits above the ring number's 50 (10^15 < 2^50), plus
// one, so that no key of the usual form gives 0.
quint64 hokgetal(int jaar, qint64 ringnummer)
{
    if (jaar < 0 || jaar > 8190 || ringnummer < 0 || ringnummer >= 1000000000000000LL)
        return 0;
    return (quint64(jaar) + 1) << 50 | quint64(ringnummer);
}

// Only the text hokringPkey() writes for such a year and number: the year
// without leading zeros, a "-", and the number in at least seven digits, with
// leading zeros only up to seven.
quint64 hokgetal(QStringView pkey)
{
    const qsizetype streep = pkey.indexOf(u'-');
    if (streep < 1)
        return 0;
    const QStringView jaar = pkey.left(streep), nummer = pkey.mid(streep + 1);
    if ((jaar.size() > 1 && jaar.front() == u'0') || nummer.size() < 7 || (nummer.size() > 7 && nummer.front() == u'0'))
        return 0;
    const qint64 j = cijfers(jaar, 4), n = cijfers(nummer, 15);
    if (j < 0 || n < 0)
        return 0;
    return hokgetal(int(j), n);
}

bool ladiesduif(int getLL, const QString &aluring)
{
    return getLL > 0 && values::Val(aluring.left(2)) == 70;
}

bool doorloopDuiven(RecordStore &ds, const std::function<void(const Duifgegevens &)> &duifgegevens)
{
    if (!ds.isOpen())
        return true;
    enum { Ver, Lid, Get1, Band1, Band2, Klok1, Jaar, Alu, Dag, Ct, Vl, Klok2, Kt, Snel, Chip, Sexe, Vak, Land, LL,
           Ingekorfd, Kontrole, Crc, Gewijzigd, Ornik, Esa, Efa };
    static const QStringList velden{
        QStringLiteral("Ver"),       QStringLiteral("Lid"),       QStringLiteral("Get(1)"),   QStringLiteral("1e-band"),
        QStringLiteral("2e-band"),   QStringLiteral("Kloknr-1"),  QStringLiteral("Jaar"),     QStringLiteral("Alu-ring"),
        QStringLiteral("Dag"),       QStringLiteral("Const-tijd"), QStringLiteral("Vl-merk"), QStringLiteral("Kloknr-2"),
        QStringLiteral("Kontr-tijd"), QStringLiteral("Snelheid"), QStringLiteral("Chipring"), QStringLiteral("Sexe"),
        QStringLiteral("vak"),       QStringLiteral("Land"),      QStringLiteral("Get(LL)"),  QStringLiteral("Ingekorfd"),
        QStringLiteral("Kontrole"),  QStringLiteral("CRC"),       QStringLiteral("Gewijzigd"), QStringLiteral("Ornik"),
        QStringLiteral("ESA"),       QStringLiteral("EFA")};
    Duifgegevens d;
    return ds.readAll(QStringLiteral("Lidget"), velden, [&](const RecordStore::Row &r) {
        d.ver = r.text(Ver);
        d.lid = r.text(Lid);
        d.get1 = r.integer(Get1);
        d.band1 = r.integer(Band1);
        d.band2 = r.integer(Band2);
        d.kloknr1 = r.integer(Klok1);
        d.jaar = r.integer(Jaar);
        d.aluring = r.text(Alu);
        d.dag = r.integer(Dag);
        d.constTijd = r.text(Ct);
        d.vlmerk = r.text(Vl);
        d.kloknr2 = r.integer(Klok2);
        d.kontrTijd = r.text(Kt);
        d.snelheid = r.number(Snel);
        d.chipring = r.text(Chip);
        d.sexe = r.text(Sexe);
        d.vak = r.integer(Vak);
        d.land = r.text(Land);
        d.getLL = r.integer(LL);
        d.ingekorfd = r.dateTime(Ingekorfd);
        d.kontrole = r.text(Kontrole);
        d.crc = r.text(Crc);
        d.gewijzigd = r.text(Gewijzigd);
        d.ornik = r.text(Ornik);
        d.esa = r.text(Esa);
        d.efa = r.text(Efa);
        d.ringnummer = ringnummer(d.aluring);
        duifgegevens(d);
    });
}

bool leesDuivenstore(RecordStore &ds, QList<Duifgegevens> &duiven, const std::function<void()> &stap)
{
    duiven.clear();
    if (!ds.isOpen())
        return true;
    duiven.reserve(ds.recordCount());
    return doorloopDuiven(ds, [&](const Duifgegevens &d) {
        duiven.append(d);
        if (stap)
            stap();
    });
}

bool leesDuivenstatus(RecordStore &ds, bool &snelheid,
                      const std::function<void(int jaar, qint64 ringnummer, bool ladies)> &ring)
{
    snelheid = false;
    if (!ds.isOpen())
        return true;
    static const QStringList velden{QStringLiteral("Snelheid"), QStringLiteral("Jaar"), QStringLiteral("Alu-ring"),
                                    QStringLiteral("Get(LL)")};
    return ds.readAll(QStringLiteral("Lidget"), velden, [&](const RecordStore::Row &r) {
        snelheid = snelheid || r.number(0) != 0;
        const QString aluring = r.text(2);
        ring(r.integer(1), ringnummer(aluring), ladiesduif(r.integer(3), aluring));
    });
}

bool doorloopKlokken(RecordStore &ks, const std::function<void(const Klokgegevens &)> &klokgegevens)
{
    if (!ks.isOpen())
        return true;
    static const QStringList velden{QStringLiteral("Ver"),    QStringLiteral("Lid"),    QStringLiteral("Kloknr"),
                                    QStringLiteral("ZETSLAG"), QStringLiteral("M_KLOK"), QStringLiteral("L_KLOK"),
                                    QStringLiteral("Type"),   QStringLiteral("Invoer"), QStringLiteral("Serienr")};
    Klokgegevens k;
    return ks.readAll(QStringLiteral("Lid"), velden, [&](const RecordStore::Row &r) {
        k.ver = r.text(0);
        k.lid = r.text(1);
        k.kloknr = r.integer(2);
        k.zetslag = r.dateTime(3);
        k.mklok = r.dateTime(4);
        k.lklok = r.dateTime(5);
        k.type = r.integer(6);
        k.invoer = r.integer(7);
        k.serienr = r.text(8);
        klokgegevens(k);
    });
}

QDate klokdatum(const QDateTime &losdatum, int losdag, int dag)
{
    if (dag < losdag)
        dag += 7;
    return losdatum.date().addDays(dag - losdag);
}

udp::UdpRegel regel00005(const Kopgegevens &k, bool enkelNiveau)
{
    udp::UdpRegel r(QString::fromUtf16(udp::kLosplaatsCode),
                    enkelNiveau ? udp::kLosplaatsLengteEnkel : udp::kLosplaatsLengte);
    if (k.losdatum.isValid()) {
        r.zet(6, 6, Format(k.losdatum, QStringLiteral("ddmmyy")));
        r.zet(12, 4, Format(k.losdatum, QStringLiteral("hhnn")));
    }
    r.zet(16, 4, getal(k.npoLoscode, "0000"));
    r.zet(20, 20, padRight(udp::losplaatsdeel(k.wedvluchtnaam), 20));
    r.zet(74, 10, udp::udpcoordinaat(k.breedte));
    r.zet(84, 10, udp::udpcoordinaat(k.lengte));
    r.zet(94, 12, k.korteNaam);
    r.zet(106, 3, getal(k.vluchtnr, "000"));
    r.zet(109, 4, getal(values::Val(k.inkorflokaal.left(4)), "0000"));
    r.zet(113, 10, QStringLiteral("Zezozired "));
    r.zet(123, 6, Format(k.nu, QStringLiteral("ddmmyy")));
    r.zet(129, 6, Format(k.nu, QStringLiteral("hhnnss")));
    return r;
}

udp::UdpRegel regel107(const Poulestaat &p, const Lidgegevens &l, bool avg, bool selectie)
{
    udp::UdpRegel r(QString::fromUtf16(udp::kLidCode), udp::kLidLengte);
    r.zet(4, 4, p.lokaal);
    r.zet(8, 8, p.lid);
    r.zet(30, 10, udp::udpcoordinaat(l.noord));
    r.zet(40, 10, udp::udpcoordinaat(l.oost));
    if (!avg || selectie) {
        r.zet(50, 1, getal(p.zondag, "0"));
        r.zet(51, 20, padRight(l.naam, 20));
    }
    if (!avg) {
        r.zet(71, 30, padRight(l.adres, 30));
        r.zet(101, 7, padRight(l.postcode.trimmed(), 7));
        r.zet(108, 4, land(l.postcode));
        r.zet(148, 15, padRight(l.telefoon, 15));
    }
    r.zet(112, 22, padRight(l.woonplaats, 22));
    r.zet(134, 3, getal(p.telling[1] + p.telling[AantalPoules], "000"));
    r.zet(137, 1, getal(p.invlieg, "0"));
    r.zet(376, 20, padRight(l.ladies, 20));
    return r;
}

udp::UdpRegel regel202(const Poulestaat &p, double niveau, const QString &tellingen, bool enkelNiveau)
{
    udp::UdpRegel r(QString::fromUtf16(udp::kPouleCode), enkelNiveau ? udp::kPouleLengteEnkel : udp::kPouleLengte);
    r.zet(4, 4, p.lokaal);
    r.zet(8, 8, p.lid);
    r.zet(16, 2, getal(niveau, "00"));
    r.zet(18, 2, getal(values::Val(p.uitslag), "00"));
    r.zet(20, 99, tellingen);
    r.zet(119, 6, getal(values::Val(p.betaald), "000000"));
    return r;
}

udp::UdpRegel regel305(const Klokgegevens &k)
{
    udp::UdpRegel r(QString::fromUtf16(udp::kKlokCode), udp::kKlokLengte);
    r.zet(4, 4, k.ver);
    r.zet(8, 8, k.lid);
    r.zet(16, 2, getal(k.kloknr == 0 ? 1 : k.kloknr, "00"));
    zetDatumTijd(r, 18, k.zetslag);
    zetDatumTijd(r, 28, k.zetslag);
    zetDatumTijd(r, 38, k.mklok);
    zetDatumTijd(r, 48, k.lklok);
    if (k.type > 1 && k.invoer <= 1)
        r.zet(58, 1, QStringLiteral("1"));
    else if (k.type > 1 && k.invoer > 1)
        r.zet(58, 1, QStringLiteral("2"));
    r.zet(59, 12, k.serienr);
    return r;
}

udp::UdpRegel regel407(const Duifgegevens &d, const Hokring *hok, const QDateTime &losdatum, int losdag,
                       const QString &sexe, int nummer)
{
    udp::UdpRegel r(QString::fromUtf16(udp::kDuifCode), udp::kDuifLengte);
    r.zet(4, 4, d.ver);
    r.zet(8, 8, d.lid);
    r.zet(16, 1, sexe);
    r.zet(17, 4, padRight(d.land.trimmed(), 4));
    r.zet(21, 2, getal(d.jaar, "00"));
    r.zet(23, 10, getal(values::Val(d.aluring), "0000000000"));
    r.zet(33, 3, getal(nummer, "000"));
    r.zet(36, 6, getal(d.band1, "000000"));
    r.zet(42, 6, getal(d.band2, "000000"));
    if (values::Val(d.constTijd) > 0) {
        r.zet(48, 2, getal(d.kloknr1 == 0 ? 1 : d.kloknr1, "00"));
        r.zet(50, 3, getal(d.vak, "000"));
        if (losdatum.isValid()) {
            const QDate dag = klokdatum(losdatum, losdag, d.dag);
            r.zet(53, 4, twee(dag.day()) + twee(dag.month()));
        }
        r.zet(57, 6, d.constTijd);
    }
    const QString vl = d.vlmerk.trimmed();
    r.zet(63, 6, vl.isEmpty() || vl == QStringLiteral("000000") ? QString(6, u' ') : padRight(d.vlmerk, 6));
    if (!d.kontrTijd.trimmed().isEmpty())
        r.zet(69, 6, padLeft(d.kontrTijd, 6));
    r.zet(75, 2, getal(d.kloknr2, "00"));
    r.zet(77, 3, getal(d.getLL, "000"));
    const QString chip = d.chipring.trimmed();
    r.zet(80, 8, chip.isEmpty() || chip == QStringLiteral("00000000") ? QString(8, u' ') : padLeft(d.chipring, 8));
    zetDatumTijd(r, 88, d.ingekorfd);
    r.zet(98, 12, d.kontrole);
    r.zet(110, 1, d.gewijzigd.left(1));
    r.zet(111, 4, d.crc);
    r.zet(115, 2, d.ornik);
    r.zet(117, 8, d.esa);
    r.zet(125, 8, d.efa);
    if (hok && hok->vaccindatum.isValid())
        r.zet(149, 6, dagMaandJaar(hok->vaccindatum));
    return r;
}

udp::UdpRegel regel807(const Duifgegevens &d, const QString &hokkey, const Hokring *hok)
{
    udp::UdpRegel r(QString::fromUtf16(udp::kLadiesCode), udp::kLadiesLengte, u' ');
    r.zet(4, 4, padLeft(d.ver, 4));
    r.zet(8, 8, padLeft(d.lid, 8));
    r.zet(16, 4, getal(d.getLL, "0000"));
    r.zet(20, 12, padRight(hokkey, 12));
    r.zet(32, 20, padRight(hok ? hok->ladies : QString(), 20));
    return r;
}

udp::UdpRegel regel904(const Cijfers &c, const QString &korteNaam, const QString &versie)
{
    udp::UdpRegel r(QString::fromUtf16(udp::kControleCode), udp::kControleLengte);
    r.zet(4, 6, getal(c.regels, "000000"));
    for (int i = 0; i < 6; ++i)
        r.zet(10 + 15 * i, 15, c.kontrole[size_t(i)]);
    r.zet(100, 12, korteNaam);
    r.zet(127, 20, padRight(QStringLiteral("QOR2015"), 20));
    r.zet(147, 16, padRight(versie, 16));
    return r;
}

} // namespace qor::racefile
