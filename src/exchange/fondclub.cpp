#include "exchange/fondclub.h"

#include "core/globals.h"
#include "core/kix.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/storebatch.h"
#include "core/storeunit.h"
#include "exchange/racefilereader.h"
#include "exchange/udpline.h"
#include "platform/checkednumber.h"
#include "platform/codec.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QFile>

namespace qor::fondclub {

namespace {

// A race file of a very large race holds some tens of thousands of lines of
// at most 403 characters; anything far beyond that is no race file.
constexpr qint64 kMaxBestand = 64 * 1024 * 1024;

// Characters `kolom`.. (1-based) of a line, `breedte` of them.
QString veld(const QString &r, int kolom, int breedte)
{
    return r.mid(kolom - 1, breedte);
}

// A whole number of the file in its field's range; 0 when it is none.
qint64 getal(const QString &r, int kolom, int breedte, qint64 max = 999999999999LL)
{
    return values::wholeVal(veld(r, kolom, breedte), 0, max, 0);
}

class Lezer {
public:
    Lezer(racefile::Bron s, const Invoer &in) : m_s(s), m_in(in) {}
    Uitkomst run();

private:
    racefile::Bron m_s;
    const Invoer &m_in;
    Uitkomst m_u;
    QList<QString> m_tekst;
    QList<bool> m_goed;
    int m_jaar = 0;          // the race year of the file's header
    QDate m_losdatum;        // the release date of the file's header
    int m_teller = 0;
    QString m_storefout;

    void stap()
    {
        ++m_teller;
        if (m_in.voortgang)
            m_in.voortgang(m_teller % 500);
    }
    bool zet(RecordStore &st, const QString &naam, const QVariant &waarde)
    {
        if (!m_storefout.isEmpty())
            return false;
        if (!st.setField(naam, waarde)) {
            m_storefout = st.lastError();
            return false;
        }
        return true;
    }
    bool bewaar(RecordStore &st, const QString &wat)
    {
        if (m_storefout.isEmpty() && !st.update())
            m_storefout = wat + QStringLiteral(": ") + st.lastError();
        if (!m_storefout.isEmpty()) {
            st.cancelUpdate();
            return false;
        }
        return true;
    }
    // The lines of one family whose check code holds.
    template <typename F>
    bool familie(const char *begin, F &&regel)
    {
        m_teller = 0;
        for (int i = 0; i < m_tekst.size(); ++i) {
            stap();
            if (m_goed.at(i) && m_tekst.at(i).startsWith(QLatin1String(begin)) && !regel(m_tekst.at(i)))
                return false;
        }
        return true;
    }
    bool poulestaat(const QString &r);
    bool klok(const QString &r);
    bool duif(const QString &r);
};

bool Lezer::poulestaat(const QString &r)
{
    const QString lidnr = veld(r, 8, 8);
    if (!m_in.leden.contains(lidnr))
        return true;
    RecordStore &vs = m_s.vspoule;
    // A pool sheet made once stays as it is: reading the file again must
    // not change what a member entered.
    if (vs.seek(m_in.org + lidnr) == 0)
        return true;
    const QString station = veld(r, 4, 4);
    vs.addNew();
    zet(vs, QStringLiteral("Pkey"), m_in.org + veld(r, 4, 12));
    zet(vs, QStringLiteral("reserve"), m_in.org + veld(r, 4, 12));
    zet(vs, QStringLiteral("Lokaal"), station);
    zet(vs, QStringLiteral("orglok"), m_in.org + station);
    zet(vs, QStringLiteral("Org"), m_in.org);
    zet(vs, QStringLiteral("Lid"), lidnr);
    zet(vs, QStringLiteral("OrgLid"), m_in.org + lidnr);
    zet(vs, QStringLiteral("orgver"), m_in.org + veld(r, 8, 4));
    zet(vs, QStringLiteral("niv"), QString::number(m_in.niveau));
    zet(vs, QStringLiteral("Uitslag"), QStringLiteral("1"));
    zet(vs, QStringLiteral("Afd"), m_in.org);
    qint64 inleg = getal(r, 20, 3);
    if (inleg == 0 && m_in.aantal != kAlleDuiven)
        inleg = m_in.aantal;
    zet(vs, QStringLiteral("Inleg"), int(inleg));
    if (!bewaar(vs, QStringLiteral("poulestaat ") + m_in.org + lidnr))
        return false;
    ++m_u.poulestaten;
    return true;
}

bool Lezer::klok(const QString &r)
{
    RecordStore &klok = m_s.klok;
    int nr = int(getal(r, 16, 2));
    if (nr == 0)
        nr = 1;
    const QString sleutel = klokSleutel(veld(r, 8, 8), nr);
    if (klok.seek(sleutel) != 0)
        klok.addNew();
    if (!racefile::klokregelVelden(klok, r, m_jaar, m_losdatum)) {
        m_storefout = QStringLiteral("klok ") + sleutel + QStringLiteral(": ") + klok.lastError();
        klok.cancelUpdate();
        return false;
    }
    if (!bewaar(klok, QStringLiteral("klok ") + sleutel))
        return false;
    ++m_u.klokken;
    return true;
}

bool Lezer::duif(const QString &r)
{
    const QString lidnr = veld(r, 8, 8);
    // Only the pigeons of a member with a pool sheet in this organisation,
    // made now or by an earlier reading.
    if (m_s.vspoule.seek(m_in.org + lidnr) != 0)
        return true;
    const int get1 = int(getal(r, 33, 3));
    // A pigeon beyond the designated number is not taken; a record of it
    // from an earlier reading stays as it was.
    if (get1 > m_in.aantal)
        return true;
    RecordStore &lid = m_s.lid;
    if (lid.seek(lidnr) != 0)
        return true;
    const QString zone = lid.text(QStringLiteral("Zone"));

    const int jaar = int(getal(r, 21, 2));
    const qint64 ringnr = getal(r, 23, 10);
    const QString sleutel = ringkey(jaar, ringnr);
    RecordStore &duif = m_s.duif;
    const QString ring = QString::number(ringnr).rightJustified(7, u'0');
    const bool nieuw = !zoekDuif(duif, jaar, ringnr);
    if (nieuw) {
        duif.addNew();
    } else if (const QString ander = duif.field(QStringLiteral("Lid")).toString().trimmed();
               !ander.isEmpty() && ander != lidnr.trimmed()) {
        // The same ring for another member is a second pigeon under one key:
        // it is listed, never merged into the first.
        m_u.sleutelbotsingen << QStringLiteral("%1 van lid %2 (de ring is al een duif van lid %3)")
                                    .arg(sleutel, lidnr, ander);
        return true;
    }
    QString kloktijd = veld(r, 57, 6);
    if (kloktijd.trimmed().isEmpty())
        kloktijd = QStringLiteral("000000");
    // A line without a clocking says nothing of an arrival: one stored
    // before stays whole, its clock and control time with it.
    const bool aankomstBlijft = !nieuw && values::wholeVal(kloktijd, 0, 999999, 0) <= 0
                                && values::wholeVal(duif.field(QStringLiteral("Const-tijd")).toString(), 0, 999999, 0) > 0;
    int kloknr = int(getal(r, 48, 2));
    if (kloknr == 0)
        kloknr = 1;
    zet(duif, QStringLiteral("Ver"), veld(r, 4, 4));
    zet(duif, QStringLiteral("Lid"), lidnr);
    zet(duif, QStringLiteral("Sexe"), veld(r, 16, 1) == QLatin1String("V") ? QStringLiteral("V") : QStringLiteral(" "));
    zet(duif, QStringLiteral("Get(1)"), get1);
    // The store keeps a rubber band in 16 bits: a larger number is not wrapped.
    zet(duif, QStringLiteral("1e-band"), int(getal(r, 36, 6, 32767)));
    zet(duif, QStringLiteral("2e-band"), int(getal(r, 42, 6, 32767)));
    if (!aankomstBlijft) {
        zet(duif, QStringLiteral("Kloknr-1"), kloknr);
        zet(duif, QStringLiteral("Const-tijd"), veld(r, 57, 6));
        zet(duif, QStringLiteral("Kloknr-2"), int(getal(r, 75, 2)));
        zet(duif, QStringLiteral("Kontr-tijd"), veld(r, 69, 6));
    }
    zet(duif, QStringLiteral("Jaar"), jaar);
    zet(duif, QStringLiteral("Alu-ring"), ring);
    zet(duif, QStringLiteral("Ringkey"), sleutel);
    zet(duif, QStringLiteral("Afd"), m_in.org);
    zet(duif, QStringLiteral("Vl-merk"), veld(r, 63, 6));
    zet(duif, QStringLiteral("Chipring"), veld(r, 80, 8));
    zet(duif, QStringLiteral("Lidget"), lidnr + QString::number(get1).rightJustified(4, u'0'));
    zet(duif, QStringLiteral("Zone"), zone);
    const double afstand = m_in.afstand ? m_in.afstand(lidnr) : 0.0;
    zet(duif, QStringLiteral("Afstand"), afstand);

    if (values::wholeVal(kloktijd, 0, 999999, 0) > 0) {
        int vak = int(getal(r, 50, 3));
        if (vak <= 0)
            vak = get1;
        zet(duif, QStringLiteral("vak"), vak);
        const QString ddmm = veld(r, 53, 4);
        const auto constatering = racefile::udpdatumtijd(
            ddmm, racefile::udpjaar(ddmm.left(2).toInt(), ddmm.mid(2, 2).toInt(), m_jaar, m_losdatum), kloktijd);
        if (constatering)
            zet(duif, QStringLiteral("Dag"), values::weekdayFromFriday(constatering->date()));
        RecordStore &klok = m_s.klok;
        if (constatering && klok.seek(klokSleutel(lidnr, kloknr)) == 0) {
            ClockedArrival a;
            a.zetslag = klok.field(QStringLiteral("ZETSLAG")).toDateTime();
            a.mklok = klok.field(QStringLiteral("M_KLOK")).toDateTime();
            a.lklok = klok.field(QStringLiteral("L_KLOK")).toDateTime();
            a.kloktype = qint16(klok.field(QStringLiteral("Type")).toInt());
            a.constatering = *constatering;
            a.afstand = afstand;
            a.vak = qint16(vak);
            const FlightResult fr = berekenVliegtijd(m_in.race, a);
            schrijfVliegtijd(duif, fr);
            // Speeds are kept in metres per second whatever unit is shown.
            zet(duif, QStringLiteral("Zuiv-tijd"), fr.constatering);
            zet(duif, QStringLiteral("Snelheid"), fr.snelheid);
        }
    }
    if (!bewaar(duif, QStringLiteral("duif ") + sleutel))
        return false;
    ++m_u.duiven;
    return true;
}

Uitkomst Lezer::run()
{
    if (m_in.bestand.isEmpty()) {
        m_u.soort = Uitkomst::GeenBestand;
        return m_u;
    }
    QFile f(m_in.bestand);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0 || f.size() > kMaxBestand) {
        m_u.soort = Uitkomst::Leeg;
        return m_u;
    }
    const racefile::Bestandscontrole c = racefile::controleerBestand(f.readAll());
    f.close();
    if (c.regels.isEmpty() || !c.regels.first().startsWith(QByteArrayLiteral("00005"))) {
        m_u.soort = Uitkomst::OnjuisteVersie;
        return m_u;
    }
    if (!c.goed.first()) {
        m_u.soort = Uitkomst::Beschadigd;
        return m_u;
    }
    m_goed = c.goed;
    m_tekst.reserve(c.regels.size());
    for (int i = 0; i < c.regels.size(); ++i) {
        m_tekst.append(codec::fromCp1252(c.regels.at(i)));
        if (!c.regels.at(i).isEmpty() && !m_goed.at(i)) {
            ++m_u.foutregels;
            m_u.foutregelnummers << i + 1;
        }
        stap();
    }
    // The header's release date (ddMMyy) gives the race year of every date
    // in the file.
    const QString kop = m_tekst.first();
    m_jaar = 2000 + int(getal(kop, 10, 2));
    m_losdatum = QDate(m_jaar, int(getal(kop, 8, 2)), int(getal(kop, 6, 2)));

    m_s.vspoule.setIndex(QStringLiteral("OrgLid"));
    m_s.klok.setIndex(QStringLiteral("SLEUTEL"));
    m_s.duif.setIndex(QStringLiteral("Ringkey"));
    m_s.lid.setIndex(QStringLiteral("NPO-lidnr"));
    // The three stores are one unit: each has the selection or none has,
    // also when the program is killed or a disk fills as they commit.
    StoreUnit eenheid({&m_s.vspoule, &m_s.klok, &m_s.duif});
    const auto mislukt = [this](const QString &waarom) {
        m_u.soort = Uitkomst::Mislukt;
        m_u.fout = waarom;
        m_u.poulestaten = m_u.klokken = m_u.duiven = 0;
        return m_u;
    };
    if (!eenheid.begin())
        return mislukt(eenheid.error());
    bool ok = false;
    {
        StoreBatch batch;
        ok = familie("20", [this](const QString &r) { return poulestaat(r); })
             && familie("30", [this](const QString &r) { return klok(r); })
             && familie("40", [this](const QString &r) { return duif(r); }) && m_storefout.isEmpty();
        if (ok && !eenheid.commit(batch))
            return mislukt(eenheid.error());
    }   // a batch not committed is dropped here
    if (!ok)
        return mislukt(eenheid.undo() ? m_storefout : m_storefout + eenheid.error());
    m_u.soort = Uitkomst::Gelezen;
    return m_u;
}

} // namespace

QString lijstpad(const QString &org)
{
    return paths::join(globals().programmapad, QStringLiteral("\\") + org + QStringLiteral("-fondclub.grd"));
}

QString spreadsheetpad()
{
    return paths::join(globals().programmapad, QStringLiteral("\\output\\fondclub.xlsx"));
}

void inrichten(Grid &lijst)
{
    constexpr int kolommen = 3;
    static const int breedte[kolommen] = {1440, 5000, 2500};
    static const char *const kop[kolommen] = {"NPO-lidnummer", "Naam", "Telnr."};
    lijst.setCols(kolommen);
    lijst.setRows(kRijen);
    lijst.setFixedRows(1);
    lijst.setFixedCols(0);
    for (int c = 0; c < kolommen; ++c) {
        lijst.setColWidth(c, breedte[c]);
        lijst.setTextMatrix(0, c, QString::fromLatin1(kop[c]));
    }
    lijst.setEditable(true);
    lijst.setCurrent(1, 0);
}

QSet<QString> leden(const Grid &lijst)
{
    QSet<QString> s;
    for (int r = 1; r < lijst.rows(); ++r) {
        const QString nr = lijst.textMatrix(r, Lidnummer).trimmed();
        if (!nr.isEmpty())
            s.insert(nr);
    }
    return s;
}

Uitkomst inlezen(racefile::Bron stores, const Invoer &invoer)
{
    return Lezer(stores, invoer).run();
}

QString deelnemersregel(const RecordStore &lid)
{
    using values::padRightWhole;
    const auto tekst = [&lid](const char *veldnaam) { return lid.text(QString::fromLatin1(veldnaam)).trimmed(); };
    return padRightWhole(lid.text(QStringLiteral("NPO-lidnr")), 9) + QLatin1Char(',')
           + padRightWhole(naamopuitslag(lid).trimmed(), 25) + QLatin1Char(',')
           + padRightWhole(tekst("Adres"), 28) + QLatin1Char(',') + padRightWhole(tekst("Postcode"), 8)
           + QLatin1Char(',') + padRightWhole(tekst("Woonplaats"), 23) + QLatin1Char(',')
           + padRightWhole(tekst("Telefoon"), 16) + QLatin1Char(',') + padRightWhole(tekst("E-mail"), 40);
}

members::LabelTekst labeltekst(const RecordStore &lid, bool metKix)
{
    members::LabelTekst t;
    const QString adres = lid.text(QStringLiteral("Adres"));
    const QString postcode = lid.text(QStringLiteral("Postcode"));
    t.regels[0] = QStringLiteral("(") + lid.text(QStringLiteral("NPO-lidnr")).left(4) + QStringLiteral(")  ")
                  + naamopuitslag(lid);
    t.regels[1] = adres;
    t.regels[2] = postcode + QStringLiteral("  ") + lid.text(QStringLiteral("Woonplaats"));
    // Only a postcode that starts with a number can carry a bar code.
    if (metKix && values::Val(postcode) > 0)
        t.kix = kixcode(adres, postcode.trimmed());
    return t;
}

} // namespace qor::fondclub
