#include "exchange/racefilerecords.h"

#include "core/records.h"
#include "exchange/racefile.h"
#include "exchange/udpline.h"
#include "platform/values.h"

#include <cmath>

namespace qor::racefile {

namespace {

using values::Format;

// A short field text made in place: a race file has tens of thousands of
// lines of some twenty fields each, and a text of its own for every field
// costs more than the line. tekst() refers to this buffer: it is placed in
// the line before the buffer goes, within the same expression or while a
// named Kort still lives.
class Kort {
public:
    // `n` (not negative) in at least `min` digits, with leading zeros.
    Kort &cijfers(qint64 n, int min)
    {
        char16_t c[20];
        int k = 0;
        do {
            c[k++] = char16_t(u'0' + n % 10);
            n /= 10;
        } while (n > 0);
        for (int i = k; i < min; ++i)
            m_c[m_n++] = u'0';
        while (k > 0)
            m_c[m_n++] = c[--k];
        return *this;
    }
    // A number from 0 to 99 in two digits.
    Kort &twee(int n) { return cijfers(n, 2); }
    QString tekst() const { return QString::fromRawData(reinterpret_cast<const QChar *>(m_c), m_n); }

private:
    char16_t m_c[40];
    qsizetype m_n = 0;
};

// A number in a pattern of leading zeros ("000"), placed as zet() places a
// text. A whole number that is not negative is written directly (the same
// text); anything else goes through the one formatting rule. A number that
// does not fit the field (too many digits, or negative) would be cut and read
// as another: the line is refused, naming the member and `veldnaam`.
void zetGetal(udp::UdpRegel &r, int kolom, int breedte, double v, const char *patroon, const QString &lid,
              const char *veldnaam)
{
    // The short text refers to `kort`'s buffer, so `kort` lives as long as
    // the text is used, not just for the expression that made it.
    const bool geheel = v >= 0 && v < double(qint64(1) << 52) && std::trunc(v) == v;
    Kort kort;
    const QString tekst = geheel ? kort.cijfers(qint64(v), int(qstrlen(patroon))).tekst()
                                 : Format(v, QString::fromLatin1(patroon));
    if (!std::isfinite(v) || tekst.size() > breedte || tekst.startsWith(u'-')) {
        const QString wie = lid.trimmed().isEmpty() ? QString() : QStringLiteral("lid ") + lid.trimmed() + QStringLiteral(": ");
        r.weiger(wie
                 + QStringLiteral("%1 is %2 en past niet in de %3 posities van het veld")
                       .arg(QString::fromLatin1(veldnaam), values::Format(v, QStringLiteral("0.##")))
                       .arg(breedte));
        return;
    }
    r.zet(kolom, breedte, tekst);
}

// Blanks to fill a field with; no field of these lines is wider.
const QString &blanco()
{
    static const QString b(40, u' ');
    return b;
}

// As zet(kolom, breedte, padRight(s, breedte)): the text, blanks after it.
void zetLinks(udp::UdpRegel &r, int kolom, int breedte, const QString &s)
{
    r.zet(kolom, breedte, s);
    if (s.size() < breedte)
        r.zet(kolom + int(s.size()), breedte - int(s.size()), blanco());
}

// As zet(kolom, breedte, padLeft(s, breedte)): blanks, then the text.
void zetRechts(udp::UdpRegel &r, int kolom, int breedte, const QString &s)
{
    const int voor = breedte - int(s.size());
    if (voor <= 0) {
        r.zet(kolom, breedte, s);
        return;
    }
    r.zet(kolom, voor, blanco());
    r.zet(kolom + voor, int(s.size()), s);
}

// Date as "ddMM" and time as "hhmmss"; an unreadable date leaves the fill.
// Dates and times are written field by field: a pattern formatter per
// pigeon costs more than the line itself.
void zetDatumTijd(udp::UdpRegel &r, int kolom, const QDateTime &dt)
{
    if (!dt.isValid())
        return;
    const QDate d = dt.date();
    const QTime t = dt.time();
    r.zet(kolom, 4, Kort().twee(d.day()).twee(d.month()).tekst());
    r.zet(kolom + 4, 6, Kort().twee(t.hour()).twee(t.minute()).twee(t.second()).tekst());
}

// "ddmmyy" of a date, as the pattern formatter writes it for a valid date.
Kort dagMaandJaar(const QDate &d)
{
    Kort k;
    k.twee(d.day()).twee(d.month()).twee(((d.year() % 100) + 100) % 100);
    return k;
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
    return values::ValInt(aluring);
}

} // namespace

QString hokkey(const Duifgegevens &d)
{
    return ringkey(d.jaar, d.ringnummer);
}

// The year in its one form takes the bits above the ring number's 50
// (10^15 < 2^50), plus one, so that no key of the usual form gives 0.
quint64 hokgetal(int jaar, qint64 ringnummer)
{
    if (ringnummer < 0 || ringnummer >= 1000000000000000LL)
        return 0;
    return (quint64(ringjaar(jaar)) + 1) << 50 | quint64(ringnummer);
}

// Only the text ringkey() writes for such a year and number: the year
// without leading zeros, a "-", and the number in at least seven digits, with
// leading zeros only up to seven. A register of an older version holds the
// year as it was typed, with four digits (1900 to 2099): the same ring.
quint64 hokgetal(QStringView pkey)
{
    const qsizetype streep = pkey.indexOf(u'-');
    if (streep < 1)
        return 0;
    const QStringView jaar = pkey.left(streep), nummer = pkey.mid(streep + 1);
    if ((jaar.size() > 1 && jaar.front() == u'0') || nummer.size() < 7 || (nummer.size() > 7 && nummer.front() == u'0'))
        return 0;
    const qint64 j = udp::cijferwaarde(jaar, 4), n = udp::cijferwaarde(nummer, 15);
    if (j < 0 || n < 0 || (j >= 100 && (j < 1900 || j > 2099)))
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
    zetGetal(r, 16, 4, k.npoLoscode, "0000", {}, "NPO-loscode");
    zetLinks(r, 20, 20, udp::losplaatsdeel(k.wedvluchtnaam));
    r.zet(74, 10, udp::udpcoordinaat(k.breedte));
    r.zet(84, 10, udp::udpcoordinaat(k.lengte));
    r.zet(94, 12, k.korteNaam);
    zetGetal(r, 106, 3, k.vluchtnr, "000", {}, "Vluchtnr");
    zetGetal(r, 109, 4, values::Val(k.inkorflokaal.left(4)), "0000", {}, "inkorflokaal");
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
        zetGetal(r, 50, 1, p.zondag, "0", p.lid, "Zondag");
        zetLinks(r, 51, 20, l.naam);
    }
    if (!avg) {
        zetLinks(r, 71, 30, l.adres);
        zetLinks(r, 101, 7, l.postcode.trimmed());
        r.zet(108, 4, land(l.postcode));
        zetLinks(r, 148, 15, l.telefoon);
    }
    zetLinks(r, 112, 22, l.woonplaats);
    zetGetal(r, 134, 3, p.telling[1] + p.telling[AantalPoules], "000", p.lid, "Inleg + Poul Z");
    zetGetal(r, 137, 1, p.invlieg, "0", p.lid, "Invlieg");
    zetLinks(r, 376, 20, l.ladies);
    return r;
}

udp::UdpRegel regel202(const Poulestaat &p, double niveau, const QString &tellingen, bool enkelNiveau)
{
    udp::UdpRegel r(QString::fromUtf16(udp::kPouleCode), enkelNiveau ? udp::kPouleLengteEnkel : udp::kPouleLengte);
    r.zet(4, 4, p.lokaal);
    r.zet(8, 8, p.lid);
    zetGetal(r, 16, 2, niveau, "00", p.lid, "niv");
    zetGetal(r, 18, 2, values::Val(p.uitslag), "00", p.lid, "Uitslag");
    r.zet(20, 99, tellingen);
    zetGetal(r, 119, 6, values::Val(p.betaald), "000000", p.lid, "Betaald");
    return r;
}

udp::UdpRegel regel305(const Klokgegevens &k)
{
    udp::UdpRegel r(QString::fromUtf16(udp::kKlokCode), udp::kKlokLengte);
    r.zet(4, 4, k.ver);
    r.zet(8, 8, k.lid);
    zetGetal(r, 16, 2, k.kloknr == 0 ? 1 : k.kloknr, "00", k.lid, "Kloknr");
    zetDatumTijd(r, 18, k.zetslag);
    zetDatumTijd(r, 28, k.zetslag);
    zetDatumTijd(r, 38, k.mklok);
    zetDatumTijd(r, 48, k.lklok);
    if (k.type > 1 && k.invoer <= 1)
        r.zet(58, 1, QStringLiteral("1"));
    else if (k.type > 1 && k.invoer > 1)
        r.zet(58, 1, QStringLiteral("2"));
    // As stored, with blanks after it: "AB1234" must not come back as
    // "AB12340000"; the two positions after the ten of the serial keep "0".
    zetLinks(r, 59, 10, k.serienr);
    return r;
}

QString udpsexe(const QString &sexe)
{
    const QString s = sexe.trimmed();
    return s.isEmpty() ? QStringLiteral("0") : s.left(1);
}

QString sexeUitUdp(QStringView veld)
{
    const QStringView s = veld.trimmed();
    return s.isEmpty() || s == u"0" ? QStringLiteral(" ") : s.left(1).toString();
}

udp::UdpRegel regel407(const Duifgegevens &d, const Hokring *hok, const QDateTime &losdatum, int losdag, int nummer)
{
    static const QString code = QString::fromUtf16(udp::kDuifCode);
    udp::UdpRegel r(code, udp::kDuifLengte);
    r.zet(4, 4, d.ver);
    r.zet(8, 8, d.lid);
    r.zet(16, 1, udpsexe(d.sexe));
    zetLinks(r, 17, 4, d.land.trimmed());
    zetGetal(r, 21, 2, d.jaar, "00", d.lid, "Jaar");
    zetGetal(r, 23, 10, values::Val(d.aluring), "0000000000", d.lid, "Alu-ring");
    zetGetal(r, 33, 3, nummer, "000", d.lid, "Get(1)");
    zetGetal(r, 36, 6, d.band1, "000000", d.lid, "1e-band");
    zetGetal(r, 42, 6, d.band2, "000000", d.lid, "2e-band");
    if (values::Val(d.constTijd) > 0) {
        zetGetal(r, 48, 2, d.kloknr1 == 0 ? 1 : d.kloknr1, "00", d.lid, "Kloknr-1");
        zetGetal(r, 50, 3, d.vak, "000", d.lid, "vak");
        if (losdatum.isValid()) {
            const QDate dag = klokdatum(losdatum, losdag, d.dag);
            r.zet(53, 4, Kort().twee(dag.day()).twee(dag.month()).tekst());
        }
        r.zet(57, 6, d.constTijd);
    }
    const QString vl = d.vlmerk.trimmed();
    if (vl.isEmpty() || vl == QStringLiteral("000000"))
        r.zet(63, 6, blanco());
    else
        zetLinks(r, 63, 6, d.vlmerk);
    if (!d.kontrTijd.trimmed().isEmpty())
        zetRechts(r, 69, 6, d.kontrTijd);
    zetGetal(r, 75, 2, d.kloknr2, "00", d.lid, "Kloknr-2");
    zetGetal(r, 77, 3, d.getLL, "000", d.lid, "Get(LL)");
    const QString chip = d.chipring.trimmed();
    if (chip.isEmpty() || chip == QStringLiteral("00000000"))
        r.zet(80, 8, blanco());
    else
        zetRechts(r, 80, 8, d.chipring);
    zetDatumTijd(r, 88, d.ingekorfd);
    // Texts kept as stored are written with blanks after them, not the
    // line's fill: "K12" would come back as "K12000000000".
    zetLinks(r, 98, 12, d.kontrole);
    r.zet(110, 1, d.gewijzigd);
    zetLinks(r, 111, 4, d.crc);
    // The field's own form is two digits: a value of one is written with
    // its "0" in front, as the reader stores it ("3" would read as "30").
    const QString ornik = d.ornik.trimmed();
    zetLinks(r, 115, 2, ornik.size() == 1 ? QLatin1Char('0') + ornik : d.ornik);
    zetLinks(r, 117, 8, d.esa);
    zetLinks(r, 125, 8, d.efa);
    if (hok && hok->vaccindatum.isValid())
        r.zet(149, 6, dagMaandJaar(hok->vaccindatum).tekst());
    return r;
}

udp::UdpRegel regel807(const Duifgegevens &d, const QString &hokkey, const Hokring *hok)
{
    static const QString code = QString::fromUtf16(udp::kLadiesCode);
    udp::UdpRegel r(code, udp::kLadiesLengte, u' ');
    zetRechts(r, 4, 4, d.ver);
    zetRechts(r, 8, 8, d.lid);
    zetGetal(r, 16, 4, d.getLL, "0000", d.lid, "Get(LL)");
    zetLinks(r, 20, 12, hokkey);
    zetLinks(r, 32, 20, hok ? hok->ladies : QString());
    return r;
}

udp::UdpRegel regel904(const Cijfers &c, const QString &korteNaam, const QString &versie)
{
    udp::UdpRegel r(QString::fromUtf16(udp::kControleCode), udp::kControleLengte);
    zetGetal(r, 4, 6, c.regels, "000000", {}, "aantal regels");
    for (int i = 0; i < 6; ++i)
        r.zet(10 + 15 * i, 15, c.kontrole[size_t(i)]);
    r.zet(100, 12, korteNaam);
    zetLinks(r, 127, 20, QStringLiteral("QOR2015"));
    zetLinks(r, 147, 16, versie);
    return r;
}

} // namespace qor::racefile
