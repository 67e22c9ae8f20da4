// The race exchange file of a small race with two organisations and a Ladies
// League, clocks over midnight and a sheet without basketing location:
// byte for byte against the reference files, every check code and trailer
// figure recomputed here with zlib, the questions and their refusals, the
// single-level and age-class forms, and the failures that must leave every
// pool sheet unmarked.

#include "core/records.h"
#include "core/recordstore.h"
#include "core/storebatch.h"
#include "exchange/racefile.h"
#include "exchange/racefilerecords.h"
#include "exchange/udpline.h"
#include "platform/codec.h"
#include "platform/faults.h"

#include "testsupport.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <zlib.h>

#include <optional>

using namespace qor;
using namespace qor::racefile;

namespace {

// QOR_TEST_DATA has to be a quoted string literal from the build: the compiler joins it to
// "/exchange/" before QStringLiteral sees it, so a bare path would not compile. The trailing slash
// lets callers append a file name directly.
const QString kData = QStringLiteral(QOR_TEST_DATA "/exchange/");

// Argument order is year, month, day, hour, minute, second, with n for the minutes. No time zone
// is given, so the value is in local time, and seconds left out are 0.
QDateTime dt(int y, int m, int d, int h, int n, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, n, s));
}

// The five stores have one type, so the compiler cannot notice two of them swapped. The order in
// the braces of bron() has to stay that of Bron's own members.
struct Stores {
    RecordStore vspoule, duif, klok, lid, hok;
    Bron bron() { return Bron{vspoule, duif, klok, lid, hok}; }
};

// Adds one record from field and value pairs. A failing check leaves only this helper: the test is
// marked failed and the record is not updated, but the caller goes on with its next line. The
// message is the name of the field that was refused.
void zet(RecordStore &s, const QList<std::pair<const char *, QVariant>> &velden)
{
    s.addNew();
    for (const auto &[naam, waarde] : velden)
        QVERIFY2(s.setField(QString::fromLatin1(naam), waarde), naam);
    QVERIFY(s.update());
}

// Adds one pool sheet. OrgLid is organisation and member joined, "A01" and "24660001" giving
// "A0124660001", the key by which later tests seek a sheet. The fields set here without a check
// are fixed in form; only the final update is verified.
void poulestaat(RecordStore &s, const QString &lid, const QString &org, const QString &niv, const QString &lokaal,
                int inleg, const QList<std::pair<const char *, int>> &poulen = {}, int invlieg = 0)
{
    s.addNew();
    s.setField("Lid", lid);
    s.setField("Org", org);
    s.setField("OrgLid", org + lid);
    s.setField("niv", niv);
    s.setField("Lokaal", lokaal);
    s.setField("Inleg", inleg);
    for (const auto &[veld, n] : poulen)
        s.setField(QString::fromLatin1(veld), n);
    s.setField("Invlieg", invlieg);
    s.setField("Uitslag", QStringLiteral("1"));
    s.setField("Betaald", QStringLiteral("1250"));
    s.setField("Zondag", 1);
    QVERIFY(s.update());
}

// What differs between the test pigeons; the rest is filled in by duif(). The defaults describe a
// pigeon that was entered but not clocked: no time, day 0, speed 0, and no Ladies League number,
// with sex "M".
struct Duif {
    QString lid;
    int nr, jaar;
    QString ring;
    int getLL = 0;
    QString constTijd{};
    int dag = 0;
    double snelheid = 0;
    QString sexe = QStringLiteral("M");
};

// Writes one pigeon, deriving most fields from its number so that each is recognisable in the
// file. Number 3 is the deviating one: it alone gets a mark, a control time and a chip ring that
// are not the fill values.
void duif(RecordStore &s, const Duif &d)
{
    // Derived values for member 24660001, pigeon 2, clocked: band 1202, clock number 1 (clock
    // numbers here start at 0), Lidget "246600010002" and a basketing time of 19:32. The time is
    // 19:30 plus the number in minutes, so numbers above 29 would give an invalid time.
    zet(s, {{"Ver", d.lid.left(4)},
            {"Lid", d.lid},
            {"Get(1)", d.nr},
            {"1e-band", 1200 + d.nr},
            {"2e-band", 7},
            {"Kloknr-1", d.constTijd.isEmpty() ? 0 : d.nr - 1},
            {"Jaar", d.jaar},
            {"Alu-ring", d.ring},
            {"Ringkey", ringkey(d.jaar, d.ring.toLongLong())},
            {"Dag", d.dag},
            {"Const-tijd", d.constTijd},
            {"Snelheid", d.snelheid},
            {"Sexe", d.sexe},
            {"Land", QStringLiteral("NL")},
            {"vak", 2},
            {"Get(LL)", d.getLL},
            {"Lidget", d.lid + QStringLiteral("%1").arg(d.nr, 4, 10, QLatin1Char('0'))},
            {"Ingekorfd", dt(2025, 5, 16, 19, 30 + d.nr)},
            {"Vl-merk", d.nr == 3 ? QStringLiteral("AB12") : QStringLiteral("000000")},
            {"Kontr-tijd", d.nr == 3 ? QStringLiteral("1234") : QString()},
            {"Chipring", d.nr == 3 ? QStringLiteral("12AB") : QStringLiteral("00000000")},
            {"Kontrole", QStringLiteral("K%1").arg(d.nr)},
            {"Gewijzigd", QStringLiteral("N")},
            {"CRC", QStringLiteral("AB12")},
            {"Ornik", QStringLiteral("01")},
            {"ESA", QStringLiteral("E1")},
            {"EFA", QStringLiteral("F1")}});
}

// The flag and the date are separate on purpose. Vaccin becomes 1 only for a valid date with
// gevaccineerd true, while a valid date is stored in either case; that makes the record with a
// date but no flag possible. An invalid QDate stores an empty value and flag 0.
void hokring(RecordStore &s, const QString &jaar, const QString &ring, const QString &ladies, const QDate &vaccin,
             int korf = 0, bool gevaccineerd = true)
{
    zet(s, {{"Pkey", ringkey(jaar, ring)},
            {"Jaar", jaar},
            {"Ringnummer", ring},
            {"Vaccin", vaccin.isValid() && gevaccineerd ? 1 : 0},
            {"Korf", korf},
            {"Ladies-L", ladies},
            {"Datum-vaccin", vaccin.isValid() ? QVariant(vaccin.startOfDay()) : QVariant()}});
}

// Pool names of an organisation: pool k gets names[k - 1].
Organisatie organisatie(const QString &naam, const QString &niveau, const QStringList &namen)
{
    // Slot 0 of poulenamen stays as it was constructed. An empty string in the list still takes up
    // its pool number, so in {"INLEG", "POULE 2", "aangewezen", "", "KOPPEL"} the last name
    // belongs to pool 5.
    Organisatie o;
    o.naam = naam;
    o.niveau = niveau;
    for (int k = 1; k <= namen.size(); ++k)
        o.poulenamen[size_t(k)] = namen.at(k - 1);
    return o;
}

// The answers of the two questions, and what the writer showed.
struct Antwoorder {
    // Answers are used up from the front, one for each question. An exhausted list cancels as
    // well, so a test that supplies too few answers ends in an aborted run and does not hang on a
    // question.
    QStringList antwoorden;   // "\x01" cancels
    QStringList vragen, meldingen, statussen;
    QList<int> voortgang;
    // The callbacks capture this object by address, so the Antwoorder has to outlive the call that
    // uses them and must not be moved in between.
    Koppeling koppeling()
    {
        Koppeling k;
        k.vraag = [this](const QString &tekst, const QString &titel, QString &antwoord) {
            // Stored as title|proposal|text, before the answer replaces the proposal in antwoord.
            // Tests take the parts out with section('|', 1, 1) for the proposal and section('|',
            // 2) for the text, and find them even when the question is then cancelled.
            vragen << titel + QLatin1Char('|') + antwoord + QLatin1Char('|') + tekst;
            // The cancel mark is taken off the list like any answer, so a test can check
            // afterwards that no answer was left over. On a cancel antwoord keeps the proposal it
            // came in with.
            if (antwoorden.isEmpty() || antwoorden.first() == QStringLiteral("\x01")) {
                if (!antwoorden.isEmpty())
                    antwoorden.removeFirst();
                return false;
            }
            antwoord = antwoorden.takeFirst();
            return true;
        };
        k.melding = [this](const QString &t) { meldingen << t; };
        k.status = [this](const QString &t) { statussen << t; };
        k.voortgang = [this](int w) { voortgang << w; };
        return k;
    }
};

// The figures of a file computed here, independently of the writer.
quint64 som(const QList<QByteArray> &regels, const char *begin, int tekens = 0)
{
    // Adds the byte values of the lines that start with `begin`, of each the first `tekens` bytes,
    // or the whole line when that is 0. A line "AB" counts for 65 + 66 = 131. Without the uchar
    // cast a byte such as 0xE9 could count as -23 instead of 233 where char is signed.
    quint64 s = 0;
    for (const QByteArray &r : regels)
        if (r.startsWith(begin))
            for (int i = 0; i < (tekens ? qMin(tekens, int(r.size())) : int(r.size())); ++i)
                s += uchar(r.at(i));
    return s;
}

// Always eight upper-case hexadecimal digits: a checksum of 0x1A2B becomes "00001A2B". Without the
// zero fill the comparison with a line's last eight bytes would fail for small values.
QString zlibcrc(const QByteArray &b)
{
    const uLong c = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(b.constData()), uInt(b.size()));
    return QStringLiteral("%1").arg(qulonglong(c), 8, 16, QLatin1Char('0')).toUpper();
}

// Splits a file into lines without their CR LF. The newline that ends the file leaves one empty
// piece, which is dropped. One line lacking its CR empties the whole result, and
// controleerBestand() then fails on its first check.
QList<QByteArray> regelsVan(const QByteArray &bestand)
{
    QList<QByteArray> regels = bestand.split('\n');
    if (!regels.isEmpty() && regels.last().isEmpty())
        regels.removeLast();
    for (QByteArray &r : regels) {
        if (!r.endsWith('\r'))
            return {};   // every line ends with CR LF
        r.chop(1);
    }
    return regels;
}

// The expected length of a line by its record code, without CR LF but with the eight digits of the
// check code. Only the "0000" and "202" lines differ between the two kinds of file: 143 against
// 157 and 139 against 137, single level first.
int lengteVan(const QByteArray &regel, bool enkel)
{
    const QByteArray code = regel.left(3);
    // This record is known by four characters, the others by three. An unknown code falls through
    // to -1, which no line length can equal, so a stray record fails the comparison.
    if (regel.startsWith("0000"))
        return enkel ? 143 : 157;
    if (code == "107")
        return 403;
    if (code == "202")
        return enkel ? 139 : 137;
    if (code == "305")
        return 79;
    if (code == "407")
        return 162;
    if (code == "807")
        return 100;
    if (code == "904")
        return 170;
    return -1;
}

// Every line sealed with the zlib CRC of the bytes before it, every line of
// its record's length, and the trailer's count and figures as summed here.
void controleerBestand(const QByteArray &bestand, bool enkel)
{
    // These checks need no reference file, so they also hold for files whose content a test has
    // changed. An empty list means either an empty file or a wrong line ending.
    const QList<QByteArray> regels = regelsVan(bestand);
    QVERIFY(!regels.isEmpty());
    for (const QByteArray &r : regels) {
        QCOMPARE(r.size(), lengteVan(r, enkel));
        // The last eight bytes are the check code and everything before them is what it covers;
        // the CR LF is already gone and is not part of it.
        QCOMPARE(QString::fromLatin1(r.right(8)), zlibcrc(r.left(r.size() - 8)));
    }
    const QByteArray slot = regels.last();
    QVERIFY(slot.startsWith("904"));
    // The trailer is left out of the sums, because it holds them. It does count itself in the
    // number of lines, which is why the next comparison uses regels.size() and not romp.size().
    const QList<QByteArray> romp = regels.mid(0, regels.size() - 1);
    QCOMPARE(slot.mid(3, 6).toInt(), int(regels.size()));
    // Five sums over whole lines by the start of their code, then a sixth over the first 35 bytes
    // of each pigeon line, the part that ends with the pigeon's number. The "807" lines and the
    // trailer enter none of them.
    const quint64 verwacht[] = {som(romp, "0000"), som(romp, "10"), som(romp, "20"),
                                som(romp, "30"),   som(romp, "40"), som(romp, "40", 35)};
    // The figures follow the three-digit code and the six-digit count, so figure i starts at 9 +
    // 15 * i: figure 0 at 9, figure 4 at 69, and the sixth ends at 99. Each is filled with zeros
    // to fifteen digits.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(slot.mid(9 + 15 * i, 15), QByteArray::number(verwacht[i]).rightJustified(15, '0'));
}

// Keeps the file's order, which ageClasses() relies on. A file with a wrong line ending gives an
// empty list here too, as it does in regelsVan().
QList<QByteArray> regelsMet(const QByteArray &bestand, const char *code)
{
    QList<QByteArray> uit;
    for (const QByteArray &r : regelsVan(bestand))
        if (r.startsWith(code))
            uit << r;
    return uit;
}

// The small race, on stores made in `map`.
void maakWinkels(Stores &st, const QString &map)
{
    // The base names "race_poulen" to "hokringen" return in init(), which copies these stores by
    // name; a name changed here has to change there as well.
    QVERIFY(createStore(st.vspoule, map + "/race_poulen", PouleRecord()));
    QVERIFY(createStore(st.duif, map + "/race_duiven", DuifRecord()));
    QVERIFY(createStore(st.klok, map + "/race_klokken", KlokRecord()));
    QVERIFY(createStore(st.lid, map + "/lid", LidRecord()));
    QVERIFY(createStore(st.hok, map + "/hokringen", HokringRecord()));
    StoreBatch batch;   // one commit for the whole fixture
    // Members: a Ladies League team name with an accent, a Belgian and a
    // German postcode; member 24660004 has a sheet but is not in the store.
    zet(st.lid, {{"NPO-lidnr", "24660001"}, {"Naam", "Jansen"}, {"Naam op uitslag", QStringLiteral("J. Jansen & Zn")},
                {"Adres", "Dorpsstraat 1"}, {"Postcode", "1234 AB"}, {"Woonplaats", "Zwolle"},
                {"Telefoon", "038-1234567"}, {"GPS-Noord", "52,5123"}, {"GPS-Oost", "6,0987"},
                {"Reserve.", QStringLiteral("Team Étoile")}});
    // No "Naam op uitslag", no telephone and no team name for this member, and coordinates with a
    // decimal point where the first member has a comma: both notations have to come through.
    zet(st.lid, {{"NPO-lidnr", "24660002"}, {"Naam", "De Vries"}, {"Adres", "Kerkstraat 12"},
                {"Postcode", "B-2000"}, {"Woonplaats", "Antwerpen"}, {"GPS-Noord", "51.2"}, {"GPS-Oost", "4.4"}});
    // The only negative coordinate of the fixture, so that a sign passes through the location
    // fields.
    zet(st.lid, {{"NPO-lidnr", "25010003"}, {"Naam", QStringLiteral("Müller")}, {"Postcode", "D-47533"},
                {"Woonplaats", "Kleve"}, {"GPS-Noord", "-1.5"}, {"GPS-Oost", "6.1"}});

    // Sheets: three levels of one member, an empty basketing location, a
    // fly-in sheet, and the pools 3 ("aangewezen", unnamed) and 5.
    RecordStore &vs = st.vspoule;
    // The expectations of statussen() count on these seven sheets. By member they come out as
    // 24660001 with A01, A02 and A12, then 24660002, 24660004, and 25010003 with A01 and its
    // fly-in A02. A sheet added here shifts those lists and every QList<int>(7, 0).
    poulestaat(vs, "24660001", "A01", "1", "2466", 4, {{"Poul 1", 2}, {"Poul 2", 3}, {"Poul 4", 1}});
    poulestaat(vs, "24660001", "A02", "2", "2466", 3, {{"Poul 1", 1}});
    poulestaat(vs, "24660001", "A12", "12", "2466", 2, {{"Poul Z", 1}});
    poulestaat(vs, "24660002", "A01", "1", "", 2);
    poulestaat(vs, "25010003", "A01", "1", "2501", 1);
    poulestaat(vs, "25010003", "A02", "2", "2501", 1, {}, 1);
    // This member's only sheet is for A02, so neither the sheet nor the member's pigeon belongs in
    // a single-level file of A01.
    poulestaat(vs, "24660004", "A02", "2", "2466", 1);

    // Clocks: number 0 is clock 1; both stopped after midnight.
    zet(st.klok, {{"Ver", "2466"}, {"Lid", "24660001"}, {"SLEUTEL", "2466000101"}, {"Kloknr", 0},
                 {"ZETSLAG", dt(2025, 5, 16, 20, 0)}, {"M_KLOK", dt(2025, 5, 18, 0, 30, 15)},
                 {"L_KLOK", dt(2025, 5, 18, 0, 30, 17)}, {"Type", 2}, {"Invoer", 1}, {"Serienr", "AB1234"}});
    // The two readings are 12 seconds apart but lie on either side of midnight, 23:59:50 and
    // 00:00:02. A difference taken from the times of day without their dates would be off by a
    // whole day.
    zet(st.klok, {{"Ver", "2501"}, {"Lid", "25010003"}, {"SLEUTEL", "2501000302"}, {"Kloknr", 2},
                 {"ZETSLAG", dt(2025, 5, 16, 19, 0)}, {"M_KLOK", dt(2025, 5, 17, 23, 59, 50)},
                 {"L_KLOK", dt(2025, 5, 18, 0, 0, 2)}, {"Type", 1}, {"Invoer", 1}, {"Serienr", "9876543210"}});

    // Pigeons (release Saturday 17-05-2025, weekday 2): one clocked on the
    // release day, one after midnight, one on the following Friday.
    RecordStore &ds = st.duif;
    // Two seconds before midnight on the release day. Together with the next pigeon, 00:15:02 on
    // day 3, it covers both sides of the day change.
    duif(ds, {"24660001", 1, 23, "1234", 0, "235958", 2, 15.5});
    duif(ds, {"24660001", 2, 24, "7012345", 3, "001502", 3, 14.2, "V"});
    // Not clocked and without a sex, and the ring has a leading zero. Its Ladies League number 1
    // differs from its own number 3, so the two cannot be mistaken for each other in the file.
    duif(ds, {"24660001", 3, 25, "0712345", 1, "", 0, 0, ""});
    // Year 3 has a single digit, and member 24660002 has a sheet with an empty basketing location:
    // two thin cases in one member.
    duif(ds, {"24660002", 1, 3, "4321"});
    // Weekday 1 is lower than the release day's 2 and still lies after it, as the days run on past
    // the end of the week. Rings 999 and 555 get no loft-ring record below, so pigeons without one
    // are covered too.
    duif(ds, {"25010003", 1, 24, "999", 0, "101010", 1, 9.0});
    duif(ds, {"24660004", 1, 22, "555"});

    hokring(st.hok, "23", "1234", "", QDate(2025, 3, 1));
    // A vaccination date without the vaccination flag is not written.
    hokring(st.hok, "24", "7012345", QStringLiteral("Hélène ë €"), QDate(2025, 3, 2), 0, false);
    // The only ring with Korf set, and the only one without any date.
    hokring(st.hok, "25", "0712345", "", QDate(), 1);
    hokring(st.hok, "3", "4321", "", QDate(2024, 12, 31));
    QVERIFY(batch.commit());
}

} // namespace

// Qt Test runs initTestCase() once, and init() and cleanup() around each test and each data row.
// The fixture in m_vorm is therefore shared and must not be changed, while m_map, m_s and m_in are
// new for each row: a test may edit stores, folder and input freely without touching the next one.
class TestRacefile : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_vorm;
    // Declared before m_s so that it is destroyed after it: the open stores have their files in
    // this folder. cleanup() keeps the same order by hand.
    std::unique_ptr<qortest::ProgramFolder> m_map;
    std::unique_ptr<Stores> m_s;
    Invoer m_in;

    // Gives the path only; init() makes the folder. A test that wants it missing or read-only
    // works on this same path.
    QString uit() const { return m_map->file(QStringLiteral("uit")); }

    // The Status of all sheets in the order of the Lid index, not in the order of the
    // organisations. It switches the index of the pool-sheet store and leaves it at the end, so a
    // caller that goes on with that store has to position it again.
    QList<int> statussen()
    {
        QList<int> st;
        m_s->vspoule.setIndex(QStringLiteral("Lid"));
        for (m_s->vspoule.moveFirst(); !m_s->vspoule.eof(); m_s->vspoule.moveNext())
            st << m_s->vspoule.field(QStringLiteral("Status")).toInt();
        return st;
    }

    // A reference that is missing or empty fails the test, but the output is first written to the
    // temporary folder under the reference's name. When a new reference is wanted, that copy is
    // the one to look through and put in the data folder.
    void vergelijkMetReferentie(const QString &pad, const QString &referentie)
    {
        const QByteArray bytes = qortest::readAll(pad);
        const QByteArray ref = qortest::readAll(kData + referentie);
        if (ref.isEmpty())
            qortest::writeAll(QDir::temp().filePath(referentie), bytes);   // to review and add
        QVERIFY2(!ref.isEmpty(), qPrintable(QStringLiteral("missing reference ") + referentie));
        // Comparing line by line makes the failure message show the first line that differs
        // instead of two whole files. The sizes come after the loop, for a file that agrees with
        // the other until one of them stops.
        if (bytes != ref) {
            const QList<QByteArray> a = regelsVan(bytes), b = regelsVan(ref);
            for (int i = 0; i < qMin(a.size(), b.size()); ++i)
                QCOMPARE(a.at(i), b.at(i));
            QCOMPARE(a.size(), b.size());
        }
    }

private slots:
    // The stores are made once and copied for every test: making a store
    // costs far more than copying its files.
    void initTestCase()
    {
        m_vorm = std::make_unique<QTemporaryDir>();
        {
            Stores s;
            // A failed check in here returns from maakWinkels() only, but the failure is
            // registered, and Qt Test runs no test function after a failed initTestCase().
            maakWinkels(s, m_vorm->path());
        }   // closed here, before the files are copied
    }

    void init()
    {
        m_map = std::make_unique<qortest::ProgramFolder>();
        QVERIFY(QDir().mkpath(uit()));
        m_s = std::make_unique<Stores>();
        // Ties each store member to its file name and record definition, so that copying and
        // opening are one loop. The store is held by reference: the loop opens the members of m_s
        // themselves.
        const struct {
            RecordStore &store;
            const char *naam;
            const RecordDefinition &def;
        } winkels[] = {{m_s->vspoule, "race_poulen", PouleRecord()}, {m_s->duif, "race_duiven", DuifRecord()},
                       {m_s->klok, "race_klokken", KlokRecord()},   {m_s->lid, "lid", LidRecord()},
                       {m_s->hok, "hokringen", HokringRecord()}};
        for (const auto &w : winkels) {
            // Copy first, then open: the stores of a test work on the copies in its own folder and
            // the originals stay as they were made.
            QVERIFY(RecordStore::copyFiles(m_vorm->filePath(QString::fromLatin1(w.naam)), m_map->file(w.naam)));
            QVERIFY(openStore(w.store, m_map->file(w.naam), w.def));
        }

        // Starts from defaults again, so that what an earlier row set, such as avg, mail,
        // zezaridov or leeftijd, does not carry over.
        m_in = Invoer();
        // Filled with blanks to 30 positions. The expected texts, such as "Vrt-Orléans-D-UDP.pdf",
        // have the name without them, so the fill also tests the trimming.
        m_in.wedvlucht = QStringLiteral("Vrt-Orléans").leftJustified(30);
        m_in.wedvluchtcode = QStringLiteral("A25");
        m_in.losdatum = dt(2025, 5, 17, 7, 15);
        m_in.losdag = 2;
        m_in.npoLoscode = 471;
        // Latitude with a decimal comma and longitude with a decimal point, on purpose: the
        // release point must accept both.
        m_in.breedte = QStringLiteral("47,9025");
        m_in.lengte = QStringLiteral("1.909");
        m_in.vluchtnr = 7;
        m_in.inkorflokaal = QStringLiteral("2466");
        // The position in this list matters. organisatierij counts from 1, so the 1 below selects
        // A01-NPO, while poolSystemTooWide() reaches A02-AFDELING as element 1 counted from 0.
        m_in.organisaties = {organisatie("A01-NPO", "1", {"INLEG", "POULE 2", "aangewezen", "", "KOPPEL"}),
                             organisatie("A02-AFDELING", "2", {"INLEG", "TRIO"}),
                             organisatie("A12-LADIES", "12", {"INLEG"})};
        m_in.organisatierij = 1;
        m_in.map = uit();
        // A fixed moment instead of the system clock. It returns in the mail's creation time and
        // in the name of a file set aside, "20250517-213005"; with the real time those
        // expectations could not be written down.
        m_in.nu = dt(2025, 5, 17, 21, 30, 5);
        m_in.versie = QStringLiteral("9.9.9");
    }
    void cleanup()
    {
        // The stores go first, so that their files are closed before the folder that holds them is
        // removed.
        m_s.reset();
        m_map.reset();
    }

    void raceFileOfAllLevels()
    {
        Antwoorder a;
        // One answer for the race code and one for the station, in the order in which they are
        // asked. The station's first four characters are its number; the rest only serves the file
        // name.
        a.antwoorden = {"A25", "2466-Orleans"};
        const Uitkomst u = udpmaken(m_s->bron(), m_in, a.koppeling());
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        // Built from W, the race code, the answered station in upper case and ".UDP". The short
        // name below keeps only the station's number: "2466-Orleans" becomes 2466.
        QCOMPARE(u.bestandsnaam, QStringLiteral("WA252466-ORLEANS.UDP"));
        QCOMPARE(u.korteNaam, QStringLiteral("WA252466.UDP"));
        QCOMPARE(QFileInfo(u.pad).absolutePath(), uit());
        vergelijkMetReferentie(u.pad, "WA252466-ORLEANS.UDP");
        const QByteArray bytes = qortest::readAll(u.pad);
        controleerBestand(bytes, false);

        // Names with é, ë and € are one byte each.
        QVERIFY(bytes.contains("Orl\xE9" "ans"));
        QVERIFY(bytes.contains("H\xE9l\xE8ne \xEB \x80"));
        QVERIFY(bytes.contains("Team \xC9toile"));

        // The proposal of the station question, and the figures handed back.
        QCOMPARE(a.vragen.at(1).section(QLatin1Char('|'), 1, 1), QStringLiteral("2466-Orléans-alle-niveaus"));
        const QByteArray slot = regelsMet(bytes, "904").first();
        QCOMPARE(u.cijfers.regels, slot.mid(3, 6).toInt());
        // Index 4 is the sum over the whole pigeon lines, which stands at 9 + 15 * 4 = 69 in the
        // trailer.
        QCOMPARE(u.cijfers.kontrole[4], QString::fromLatin1(slot.mid(69, 15)));
        // Members, sheets, clocks and pigeons. There are 3 members, because 24660004 is not in the
        // member store, yet its sheet and pigeon do count. The 6 sheets are the seven of the
        // fixture less the fly-in one, and the 6 pigeons are all of them.
        QCOMPARE(u.cijfers.aantal, (std::array<int, 4>{3, 6, 2, 6}));
        // The position of "WA25" in the full path, counted from 1. With 0 meaning that it does not
        // occur, as for the D file further on, the offset of one is what keeps a find at the start
        // distinct.
        QCOMPARE(u.udpwbestand, int(u.pad.indexOf(QStringLiteral("WA25"))) + 1);
        // The basketing locations of the sheets, once each; the sheet without
        // one adds no empty location.
        QCOMPARE(u.lokalen.join(QLatin1Char('|')), QStringLiteral("2466|2501"));

        // Every sheet in the file is marked; the fly-in sheet is not.
        QCOMPARE(u.gemarkeerd, 6);
        QCOMPARE(statussen(), (QList<int>{1, 1, 1, 1, 1, 1, 0}));
        // This has to come before the next line, which dereferences the maximum: of an empty list
        // there is none.
        QVERIFY(!a.voortgang.isEmpty());
        QVERIFY(*std::max_element(a.voortgang.begin(), a.voortgang.end()) < 250);
        QCOMPARE(a.statussen.last(), QStringLiteral("Het bestand is aangemaakt, programma is klaar!"));
    }

    void singleLevelFile()
    {
        Antwoorder a;
        a.antwoorden = {"A25", "2466-Orleans-niv1"};
        // Only changes the closing status text, which then announces the mailing instead of the
        // end of the program.
        m_in.mail = true;
        const Uitkomst u = udpmakenselectie(m_s->bron(), m_in, a.koppeling());
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        QCOMPARE(a.vragen.at(0).section(QLatin1Char('|'), 2), QStringLiteral("Enter de vluchtcode van deze wedvlucht. "
                                                                             "b.v. A25 (Max. 3 posities)"));
        QCOMPARE(a.vragen.at(1).section(QLatin1Char('|'), 1, 1), QStringLiteral("2466-Orléans-niv1"));
        vergelijkMetReferentie(u.pad, "WA252466-ORLEANS-NIV1.UDP");
        const QByteArray bytes = qortest::readAll(u.pad);
        controleerBestand(bytes, true);
        QVERIFY(regelsMet(bytes, "807").isEmpty());
        // Only the organisation's sheets are marked, the others stay as they were.
        QCOMPARE(statussen(), (QList<int>{1, 0, 0, 1, 0, 1, 0}));
        QCOMPARE(a.statussen.last(), QStringLiteral("Het bestand is aangemaakt, S.V.P even geduld bezig met mailen!"));
    }

    // A pigeon without a sex (ring 0712345) is written one way by both
    // writers: the line's fill "0", which the reader takes as no sex; a sex
    // is its letter. A pigeon read from one file and written by the other
    // does not change.
    void unknownSexOneWayInBothFiles()
    {
        Antwoorder a;
        // Four answers for two runs, two each. The stations differ in their suffix, so the second
        // run writes a file of its own and both can be read afterwards.
        a.antwoorden = {"A25", "2466-Orleans", "A25", "2466-Orleans-niv1"};
        const Uitkomst alle = udpmaken(m_s->bron(), m_in, a.koppeling());
        const Uitkomst een = udpmakenselectie(m_s->bron(), m_in, a.koppeling());
        QVERIFY2(alle.gelukt() && een.gelukt(), qPrintable(alle.fout + een.fout));
        for (const Uitkomst *u : {&alle, &een}) {
            QHash<QByteArray, char> sexe;
            for (const QByteArray &r : regelsMet(qortest::readAll(u->pad), "407"))
                sexe.insert(r.mid(22, 10), r.at(15));
            // A ring missing from the file would give a zero byte here, not the character '0', so
            // this also proves that the pigeon was written.
            QCOMPARE(sexe.value("0000712345"), '0');
            QCOMPARE(sexe.value("0007012345"), 'V');
            QCOMPARE(sexe.value("0000001234"), 'M');
        }
    }

    void ageClasses_data()
    {
        QTest::addColumn<int>("keuze");
        QTest::addColumn<QString>("code");
        // Ring 555 of member 24660004 appears in no row, because that member has no sheet for A01,
        // the organisation chosen in init().
        QTest::addColumn<QStringList>("duiven");   // member, ring, number
        // Ring years: 25 young, 24 yearling, 23/22/03 old (release 2025).
        QTest::newRow("all") << int(Leeftijd::AlleDuiven) << "A25"
                             << QStringList{"24660001 0000001234 001", "24660001 0007012345 002",
                                            "24660001 0000712345 003", "24660002 0000004321 001",
                                            "25010003 0000000999 001"};
        // The number is counted anew within the chosen class: pigeon 3 of the member is its only
        // young one and so becomes 001, where the row for all pigeons has 003.
        QTest::newRow("young") << int(Leeftijd::AlleJonge) << "A25" << QStringList{"24660001 0000712345 001"};
        // A yearling of another level takes its Ladies League number when it has one.
        QTest::newRow("yearlings") << int(Leeftijd::AlleenJarige) << "A25"
                                   << QStringList{"24660001 0007012345 003", "25010003 0000000999 001"};
        QTest::newRow("old") << int(Leeftijd::AlleenOude) << "A25"
                             << QStringList{"24660001 0000001234 001", "24660002 0000004321 001"};
        QTest::newRow("early young") << int(Leeftijd::AlleenVroegeJonge) << "A25"
                                     << QStringList{"24660001 0000712345 001"};
        // A class without any pigeon still gives a finished file; the list of pigeon lines is
        // simply empty.
        QTest::newRow("late young") << int(Leeftijd::AlleenLateJonge) << "A25" << QStringList{};
        // Member 24660001 entered 4: the old and the yearling are numbered 1 and 2.
        QTest::newRow("old and yearlings") << int(Leeftijd::OudeEnJarige) << "A25"
                                           << QStringList{"24660001 0000001234 001", "24660001 0007012345 002",
                                                          "24660002 0000004321 001", "25010003 0000000999 001"};
    }
    void ageClasses()
    {
        QFETCH(int, keuze);
        QFETCH(QStringList, duiven);
        Antwoorder a;
        a.antwoorden = {"A25", "2466"};
        m_in.leeftijd = Leeftijd(keuze);
        const Uitkomst u = udpmakenselectie(m_s->bron(), m_in, a.koppeling());
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        QStringList gezien;
        // Puts together member, ring and number from places 7, 22 and 32, in the form of the data
        // rows: "24660001 0000001234 001". Since whole lists are compared, the order of the lines
        // in the file is checked as well.
        for (const QByteArray &r : regelsMet(qortest::readAll(u.pad), "407"))
            gezien << QString::fromLatin1(r.mid(7, 8) + ' ' + r.mid(22, 10) + ' ' + r.mid(32, 3));
        QCOMPARE(gezien, duiven);
    }

    void entryLimitsTheNumbers()
    {
        // "Alle jonge duiven" with three young pigeons and an entry of 2: the
        // third young pigeon is numbered 3 and not written.
        RecordStore &ds = m_s->duif;
        // All three pigeons of the member get ring year 25, where only the third had it, so that
        // the class holds more pigeons than the sheet allows.
        ds.setIndex(QStringLiteral("Lid"));
        for (ds.moveFirst(); !ds.eof(); ds.moveNext())
            if (ds.text(QStringLiteral("Lid")) == QLatin1String("24660001")) {
                ds.setField(QStringLiteral("Jaar"), 25);
                QVERIFY(ds.update());
            }
        m_s->vspoule.setIndex(QStringLiteral("OrgLid"));
        // seek() answers 0 for a key that was found. Checking this matters, because the next lines
        // change whatever record the store stands on.
        QCOMPARE(m_s->vspoule.seek(QStringLiteral("A0124660001")), 0);
        m_s->vspoule.setField(QStringLiteral("Inleg"), 2);
        QVERIFY(m_s->vspoule.update());
        Antwoorder a;
        a.antwoorden = {"A25", "2466"};
        m_in.leeftijd = Leeftijd::AlleJonge;
        const Uitkomst u = udpmakenselectie(m_s->bron(), m_in, a.koppeling());
        QVERIFY(u.gelukt());
        const QList<QByteArray> r = regelsMet(qortest::readAll(u.pad), "407");
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(0).mid(32, 3), QByteArray("001"));
        QCOMPARE(r.at(1).mid(32, 3), QByteArray("002"));
    }

    // Only codes with K or C get another letter, chosen by age class, and the year digits stay:
    // "K25" for old pigeons becomes "N25", "C25" becomes "X25". Early young pigeons give J for
    // both, and the choice of all pigeons leaves the K as it is.
    void raceCodeLetter_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("keuze");
        QTest::addColumn<QString>("voorstel");
        QTest::newRow("K late young") << "K25" << int(Leeftijd::AlleenLateJonge) << "L25";
        QTest::newRow("K old") << "K25" << int(Leeftijd::AlleenOude) << "N25";
        QTest::newRow("K early young") << "K25" << int(Leeftijd::AlleenVroegeJonge) << "J25";
        QTest::newRow("C old") << "C25" << int(Leeftijd::AlleenOude) << "X25";
        QTest::newRow("C early young") << "C25" << int(Leeftijd::AlleenVroegeJonge) << "J25";
        QTest::newRow("A never") << "A25" << int(Leeftijd::AlleenOude) << "A25";
        QTest::newRow("K all pigeons") << "K25" << int(Leeftijd::AlleDuiven) << "K25";
    }
    void raceCodeLetter()
    {
        QFETCH(QString, code);
        QFETCH(int, keuze);
        QFETCH(QString, voorstel);
        m_in.wedvluchtcode = code;
        m_in.leeftijd = Leeftijd(keuze);
        Antwoorder a;
        // Cancelling at the first question is enough, since the proposal is recorded before the
        // answer is looked at. No file has to be made to see the derived code.
        a.antwoorden = {"\x01"};
        const Uitkomst u = udpmakenselectie(m_s->bron(), m_in, a.koppeling());
        QCOMPARE(u.soort, Uitkomst::Afgebroken);
        QCOMPARE(a.vragen.first().section(QLatin1Char('|'), 1, 1), voorstel);
        QCOMPARE(u.wedvluchtcode, voorstel);   // the caller keeps it
    }

    void privacy_data()
    {
        QTest::addColumn<bool>("selectie");
        // Ranges of positions counted from 1, both ends included, in the style of a record
        // description; the test turns them into offsets.
        QTest::addColumn<QString>("leeg");
        // All levels: Sunday flag, name, address, postcode, country and
        // telephone stay "0"; single level: the flag and the name are kept.
        QTest::newRow("all levels") << false << "50-111 148-162";
        QTest::newRow("single level") << true << "71-111 148-162";
    }
    void privacy()
    {
        QFETCH(bool, selectie);
        QFETCH(QString, leeg);
        Antwoorder a;
        a.antwoorden = {"A25", "2466"};
        m_in.avg = true;
        const Uitkomst u = selectie ? udpmakenselectie(m_s->bron(), m_in, a.koppeling())
                                    : udpmaken(m_s->bron(), m_in, a.koppeling());
        QVERIFY(u.gelukt());
        const QByteArray r = regelsMet(qortest::readAll(u.pad), "107").first();
        for (const QString &bereik : leeg.split(QLatin1Char(' '))) {
            // For "50-111" this takes 62 bytes from offset 49, and each of them has to be the
            // character '0'.
            const int van = bereik.section(QLatin1Char('-'), 0, 0).toInt(), tot = bereik.section(QLatin1Char('-'), 1).toInt();
            QCOMPARE(r.mid(van - 1, tot - van + 1), QByteArray(tot - van + 1, '0'));
        }
        // The place of residence stands directly behind the first range and stays readable, in
        // both kinds of file.
        QCOMPARE(r.mid(111, 22), QByteArray("Zwolle").leftJustified(22));
        // One byte for the Sunday flag and twenty for the name, 14 characters and 6 blanks.
        // Together they fill positions 50 to 70, which is why the single-level range starts at 71.
        if (selectie)
            QCOMPARE(r.mid(49, 21), QByteArray("1J. Jansen & Zn      "));
    }

    void questions_data()
    {
        QTest::addColumn<bool>("zezaridov");
        QTest::addColumn<QStringList>("antwoorden");
        QTest::addColumn<QString>("bestand");     // empty: nothing written
        QTest::addColumn<QString>("inzet");       // "Inzetlokaal" of the mail
        QTest::addColumn<QString>("melding");     // fragment of the message shown, if any
        QTest::newRow("code cancelled") << false << QStringList{"\x01"} << "" << "" << "";
        // Too short a code ends the run without a message, unlike a code with a character that a
        // file name cannot hold, which is reported.
        QTest::newRow("code of two characters") << false << QStringList{"A2"} << "" << "" << "";
        QTest::newRow("station cancelled") << false << QStringList{"A25", "\x01"} << "" << "" << "";
        // A number that is already above 5000 goes into the name unchanged.
        QTest::newRow("station above 5000") << false << QStringList{"A25", "5123"} << "WA255123.UDP" << "5123" << "";
        // Two clubs and a station below 2620: the file name is moved by 5000.
        QTest::newRow("zezaridov offset") << true << QStringList{"A25", "2466"} << "WA257466.UDP" << "2466" << "";
        // With two clubs the station has to be a bare number, so "2466-x" is refused with a
        // message and the question comes back. Of "24661" the first four digits count, and 2466 +
        // 5000 gives the 7466 in the file name.
        QTest::newRow("zezaridov asked again")
            << true << QStringList{"A25", "2466-x", "24661"} << "WA257466.UDP" << "2466" << "alleen het NPO-nummer";
        // A station becomes part of a file name, so path separators must not get through: they
        // would put the file outside the output folder. After the refusal the list of answers is
        // empty, which cancels.
        QTest::newRow("station leaves the folder")
            << false << QStringList{"A25", "2466/../../x"} << "" << "" << "kan niet in de naam";
        QTest::newRow("station without its number") << false << QStringList{"A25", "Orleans"} << "" << ""
                                                    << "vier cijfers";
        QTest::newRow("race code with a separator") << false << QStringList{"A/2"} << "" << "" << "vluchtcode";
        // A blank around the code is no part of it, in the short name inside
        // the file as in the file name.
        QTest::newRow("race code with blanks") << false << QStringList{" A25 ", "2466"} << "WA252466.UDP" << "2466" << "";
    }
    void questions()
    {
        QFETCH(bool, zezaridov);
        QFETCH(QStringList, antwoorden);
        QFETCH(QString, bestand);
        QFETCH(QString, inzet);
        QFETCH(QString, melding);
        m_in.zezaridov = zezaridov;
        Antwoorder a;
        a.antwoorden = antwoorden;
        const Uitkomst u = udpmaken(m_s->bron(), m_in, a.koppeling());
        // All answers have to be used: this proves both that the run got as far as the row intends
        // and that a refused answer led to another question.
        QCOMPARE(a.antwoorden, QStringList());
        // For a row without a message this is true for any text, as every string contains the
        // empty one. The next line covers that case by requiring that nothing was shown.
        QCOMPARE(a.meldingen.join(QLatin1Char(' ')).contains(melding), true);
        QCOMPARE(a.meldingen.isEmpty(), melding.isEmpty());
        if (bestand.isEmpty()) {
            QCOMPARE(u.soort, Uitkomst::Afgebroken);
            QCOMPARE(QDir(uit()).entryList(QDir::Files), QStringList());
            // With parentheses this is seven zeros, one for each sheet; with braces it would be a
            // list of the two numbers 7 and 0.
            QCOMPARE(statussen(), QList<int>(7, 0));
            return;
        }
        QVERIFY(u.gelukt());
        QCOMPARE(u.bestandsnaam, bestand);
        QVERIFY(QFile::exists(u.pad));
        QVERIFY(mailtekst(u).contains(QStringLiteral("\r\nInzetlokaal    : ") + inzet + QStringLiteral("\r\n")));
        // The short name inside the file carries the station as answered.
        QCOMPARE(u.korteNaam, QStringLiteral("WA25") + inzet + QStringLiteral(".UDP"));
    }

    void dFileBeforeTheArrivals()
    {
        RecordStore &ds = m_s->duif;
        ds.setIndex(QStringLiteral("Pkey"));
        for (ds.moveFirst(); !ds.eof(); ds.moveNext()) {
            // Only the speeds are cleared; the clock times stay. It is thus the absence of any
            // speed that makes this a D file, not the absence of clocked pigeons.
            ds.setField(QStringLiteral("Snelheid"), 0.0);
            QVERIFY(ds.update());
        }
        Antwoorder a;
        // Typed in lower case to show the difference: the file name is put in upper case, the
        // short name inside is not.
        a.antwoorden = {"a25", "2466"};
        const Uitkomst u = udpmaken(m_s->bron(), m_in, a.koppeling());
        QVERIFY(u.gelukt());
        QCOMPARE(u.bestandsnaam, QStringLiteral("DA252466.UDP"));
        QCOMPARE(u.korteNaam, QStringLiteral("Da252466.UDP"));   // the code as typed
        QCOMPARE(u.udpwbestand, 0);
        QCOMPARE(briefdocumentnaam(u), QStringLiteral("Vrt-Orléans-D-UDP.pdf"));
    }

    // A file of the same name that the writer did not write (a race file
    // received from another station) is kept under a name that says so; the
    // writer's own file of an earlier run is simply replaced.
    void receivedFileOfTheSameNameIsKept()
    {
        const QString pad = uit() + QStringLiteral("/WA252466.UDP");
        QVERIFY(qortest::writeAll(pad, "ontvangen van een ander station\r\n"));
        Antwoorder a;
        // Two answers for each of the three runs below.
        a.antwoorden = {"A25", "2466", "A25", "2466", "A25", "2466"};
        const Uitkomst eerste = udpmaken(m_s->bron(), m_in, a.koppeling());
        QVERIFY2(eerste.gelukt(), qPrintable(eerste.fout));
        // The name without its extension, then "-ONTVANGEN-" and m_in.nu as date and time. The
        // extension stays at the end, so the copy is still found as a UDP file.
        const QString apart = uit() + QStringLiteral("/WA252466-ONTVANGEN-20250517-213005.UDP");
        QCOMPARE(eerste.apartGezet, apart);
        QCOMPARE(qortest::readAll(apart), QByteArray("ontvangen van een ander station\r\n"));
        controleerBestand(qortest::readAll(pad), false);

        // Its own file is replaced without a copy kept.
        const Uitkomst tweede = udpmaken(m_s->bron(), m_in, a.koppeling());
        QVERIFY2(tweede.gelukt(), qPrintable(tweede.fout));
        QVERIFY(tweede.apartGezet.isEmpty());
        // The listing is sorted by name, and '-' comes before '.', so the file set aside is first.
        QCOMPARE(QDir(uit()).entryList({QStringLiteral("*.UDP")}),
                 (QStringList{QStringLiteral("WA252466-ONTVANGEN-20250517-213005.UDP"), QStringLiteral("WA252466.UDP")}));

        // Changed since (received again under that name): kept too, beside the first.
        QVERIFY(qortest::writeAll(pad, "weer ontvangen\r\n"));
        const Uitkomst derde = udpmaken(m_s->bron(), m_in, a.koppeling());
        QVERIFY2(derde.gelukt(), qPrintable(derde.fout));
        // m_in.nu has not changed, so the name with this time is already taken. The suffix "-2"
        // keeps the first copy from being overwritten, which the last comparison confirms.
        QCOMPARE(derde.apartGezet, uit() + QStringLiteral("/WA252466-ONTVANGEN-20250517-213005-2.UDP"));
        QCOMPARE(qortest::readAll(derde.apartGezet), QByteArray("weer ontvangen\r\n"));
        QCOMPARE(qortest::readAll(apart), QByteArray("ontvangen van een ander station\r\n"));
    }

    void failedWriteMarksNothing_data()
    {
        QTest::addColumn<QString>("soort");
        QTest::newRow("read-only folder") << "alleen-lezen";
        QTest::newRow("missing folder") << "ontbreekt";
        QTest::newRow("name taken by a folder") << "map";
        QTest::newRow("disk full while writing") << "vol";
    }
    void failedWriteMarksNothing()
    {
        QFETCH(QString, soort);
        if (soort == QLatin1String("alleen-lezen")) {
            QVERIFY(QFile::setPermissions(uit(), QFile::ReadOwner | QFile::ExeOwner));
            // Permission bits do not stop every user, the superuser for one. If the probe can be
            // written, the case cannot be produced here, so the permissions are put back and the
            // row is skipped instead of failing.
            QFile probe(uit() + QStringLiteral("/probe"));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QFile::setPermissions(uit(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("this user writes into read-only folders");
            }
        } else if (soort == QLatin1String("ontbreekt")) {
            m_in.map = uit() + QStringLiteral("/weg");
        } else if (soort == QLatin1String("map")) {
            // A folder under the target's own name: the output folder is writable, but the file
            // cannot take its place.
            QVERIFY(QDir().mkpath(uit() + QStringLiteral("/WA252466.UDP")));
        }
        Antwoorder a;
        a.antwoorden = {"A25", "2466"};
        // An optional, so that the write failures exist only for the rows that need them and end
        // at reset(), before the test does any further work on files.
        std::optional<faults::FailingWrites> vol;
        if (soort == QLatin1String("vol"))
            vol.emplace(faults::Writer::File, 1000);
        const Uitkomst u = udpmaken(m_s->bron(), m_in, a.koppeling());
        vol.reset();
        // Checked for this case only. In the row "map" the path does exist, as the folder made
        // above.
        if (soort == QLatin1String("vol"))
            QVERIFY(!QFile::exists(u.pad));
        // Done for all cases and before the checks, because a failing check returns at once and
        // would leave a folder that cannot be emptied during clean-up.
        QFile::setPermissions(uit(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(u.soort, Uitkomst::Mislukt);
        QVERIFY2(u.fout.contains(QStringLiteral("WA252466.UDP")), qPrintable(u.fout));
        QVERIFY(u.fout.contains(QStringLiteral("niets als verstuurd gemarkeerd")));
        QCOMPARE(statussen(), QList<int>(7, 0));
        QCOMPARE(u.gemarkeerd, 0);
    }

    // A store that cannot be read (here its table is gone, as in a damaged
    // file) stops the writer, before or after the file was opened: no file,
    // no sheet marked, and the message names what could not be read.
    void unreadableStoreWritesNothing_data()
    {
        QTest::addColumn<QString>("winkel");
        QTest::addColumn<bool>("selectie");
        QTest::addColumn<QString>("wat");
        // The row names tell which side of the opening is tested: "file open" means that the store
        // is first read when the output file already exists, so that file has to be removed again.
        QTest::newRow("pool sheets") << "race_poulen" << false << "poulestaten";
        QTest::newRow("pigeons") << "race_duiven" << false << "duiven";
        QTest::newRow("loft rings") << "hokringen" << false << "hokringen";
        QTest::newRow("members, file open") << "lid" << false << "leden";
        QTest::newRow("clocks, file open") << "race_klokken" << false << "klokken";
        QTest::newRow("single level: pigeons") << "race_duiven" << true << "duiven";
        QTest::newRow("single level: pool sheets, file open") << "race_poulen" << true << "poulestaten";
    }
    void unreadableStoreWritesNothing()
    {
        QFETCH(QString, winkel);
        QFETCH(bool, selectie);
        QFETCH(QString, wat);
        // Opens the store's own database file through a second connection, beside the store that
        // is still open in m_s, and runs one statement. Its checks return from the lambda only.
        const auto hernoem = [&](const char *sql) {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(m_map->file(winkel) + ".ISD").constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        };
        hernoem("ALTER TABLE rec RENAME TO weg");
        Antwoorder a;
        a.antwoorden = {"A25", "2466"};
        const Uitkomst u = selectie ? udpmakenselectie(m_s->bron(), m_in, a.koppeling())
                                    : udpmaken(m_s->bron(), m_in, a.koppeling());
        // The table has to be back before statussen() reads the sheets; in two rows it is the
        // pool-sheet store itself that was renamed.
        hernoem("ALTER TABLE weg RENAME TO rec");
        QCOMPARE(u.soort, Uitkomst::Mislukt);
        QVERIFY2(u.fout.startsWith(QStringLiteral("De %1 konden niet worden gelezen: ").arg(wat)), qPrintable(u.fout));
        QVERIFY(u.fout.contains(QStringLiteral("niets als verstuurd gemarkeerd")));
        QCOMPARE(a.statussen.last(), u.fout);
        // Hidden files are listed too, so that a temporary file under a dotted name left behind
        // would be noticed.
        QCOMPARE(QDir(uit()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(statussen(), QList<int>(7, 0));
        QCOMPARE(u.gemarkeerd, 0);
    }

    // Loft-ring keys of the usual form are looked up as numbers: a key's
    // number is the same from its parts and from its text, and a text that
    // is not exactly what ringkey() writes gives none (it is looked up as
    // text, as is every key of another form).
    void loftRingKeyNumbers()
    {
        // The third column says whether a number is expected. The rows lie on the limits: fifteen
        // nines are accepted and a sixteenth digit is not, a negative ring number is refused, and
        // year 0 with number 0 still has to give a key.
        const struct {
            int jaar;
            qint64 nummer;
            bool getal;
        } delen[] = {{25, 1234567, true},         {25, 12, true},       {0, 0, true},
                     {8190, 999999999999999, true}, {2025, 10000000, true}, {8191, 1, true},
                     {-1, 5, true},               {25, -3, false},     {25, 1000000000000000, false}};
        QSet<quint64> gezien;
        for (const auto &d : delen) {
            const QString pkey = ringkey(d.jaar, d.nummer);
            const quint64 g = hokgetal(d.jaar, d.nummer);
            // 0 is the answer for "no number", so a valid ring must never come out as 0, not even
            // the ring of year 0 and number 0.
            QCOMPARE(g != 0, d.getal);
            QCOMPARE(hokgetal(pkey), g);
            // Two different rings with one number would make a lookup find the wrong record.
            // Refused rows are left out, since they all share the 0.
            QVERIFY2(!d.getal || !gezien.contains(g), qPrintable(pkey));
            gezien.insert(g);
        }
        // An older register's key with the year typed in four digits is the same ring.
        QCOMPARE(hokgetal(QStringLiteral("2025-1234567")), hokgetal(25, 1234567));
        QCOMPARE(hokgetal(QStringLiteral("1999-1234567")), hokgetal(1999, 1234567));
        // Each text breaks the form in one way: a leading zero too many, a year of three or five
        // digits or out of range, a letter, a second dash, a sign, no dash, an empty half, or
        // sixteen digits.
        for (const char *anders : {"25-012345", "3025-1234567", "025-1234567", "25-01234567", "25-12345a7", "25-1234567-1", "-25-1234567",
                                   "25+1234567", "251234567", "", "25-", "-1234567", "12345-1234567",
                                   "25-1234567890123456"})
            QVERIFY2(hokgetal(QString::fromLatin1(anders)) == 0, anders);
    }

    void poolSystemTooWide()
    {
        // 34 named pools do not fit the pool-sheet line: no file, no mark.
        for (int k = 1; k <= 34; ++k)
            m_in.organisaties[1].poulenamen[size_t(k)] = QStringLiteral("P%1").arg(k);
        Antwoorder a;
        a.antwoorden = {"A25", "2466"};
        const Uitkomst u = udpmaken(m_s->bron(), m_in, a.koppeling());
        QCOMPARE(u.soort, Uitkomst::Mislukt);
        // Element 1 of the list is A02-AFDELING, so the message has to name the organisation at
        // fault and its number of pools, not the first organisation.
        QVERIFY2(u.fout.contains(QStringLiteral("A02-AFDELING")) && u.fout.contains(QStringLiteral("34")),
                 qPrintable(u.fout));
        QCOMPARE(QDir(uit()).entryList(QDir::Files), QStringList());
        QCOMPARE(statussen(), QList<int>(7, 0));
    }

    // A number wider than its field would be cut and read by a station as
    // another: the file is not made, and the message names the member and
    // the field.
    void valueTooWideForItsField_data()
    {
        QTest::addColumn<QVariantMap>("velden");
        QTest::addColumn<QString>("melding");
        // Each count fits its pool; their sum does not fit the member line.
        QTest::newRow("pigeons entered") << QVariantMap{{"Inleg", 600}, {"Poul Z", 500}}
                                         << "Inleg + Poul Z is 1100";
        // Both flags take two characters as text, "-1" as well as "12", which is one more than a
        // flag has.
        QTest::newRow("sunday flag") << QVariantMap{{"Zondag", -1}} << "Zondag is -1";
        QTest::newRow("fly-in flag") << QVariantMap{{"Invlieg", 12}} << "Invlieg is 12";
    }
    void valueTooWideForItsField()
    {
        QFETCH(QVariantMap, velden);
        QFETCH(QString, melding);
        RecordStore &vs = m_s->vspoule;
        vs.setIndex(QStringLiteral("OrgLid"));
        // The same values go into all three sheets of the member, so the outcome does not depend
        // on which of them the writer looks at.
        for (const char *org : {"A01", "A02", "A12"}) {
            QCOMPARE(vs.seek(QString::fromLatin1(org) + QStringLiteral("24660001")), 0);
            for (auto v = velden.cbegin(); v != velden.cend(); ++v)
                QVERIFY(vs.setField(v.key(), v.value()));
            QVERIFY(vs.update());
        }
        Antwoorder a;
        a.antwoorden = {"A25", "2466"};
        const Uitkomst u = udpmaken(m_s->bron(), m_in, a.koppeling());
        QCOMPARE(u.soort, Uitkomst::Mislukt);
        QVERIFY2(u.fout.contains(QStringLiteral("lid 24660001: ") + melding), qPrintable(u.fout));
        QCOMPARE(QDir(uit()).entryList(QDir::Files), QStringList());
        QCOMPARE(statussen(), QList<int>(7, 0));
    }

    void coverLetterAndMail()
    {
        Antwoorder a;
        a.antwoorden = {"A25", "2466-Orleans"};
        const Uitkomst u = udpmaken(m_s->bron(), m_in, a.koppeling());
        QVERIFY(u.gelukt());
        const QByteArray slot = regelsMet(qortest::readAll(u.pad), "904").first();
        // The six figures of fifteen digits, 90 in all, cut out as one piece. Offsets in kg are
        // therefore nine lower than in the trailer.
        const QString kg = QString::fromLatin1(slot.mid(9, 90));
        const QStringList brief = aanbiedingsbrief(u);
        // As with the race files, a missing reference is written to the temporary folder and the
        // comparison below then fails.
        if (!QFile::exists(kData + "aanbiedingsbrief.txt"))
            qortest::writeAll(QDir::temp().filePath("aanbiedingsbrief.txt"), (brief.join('\n') + '\n').toUtf8());
        // The reference ends with a newline, which gives an empty last piece after the split; it
        // is removed because the letter has no such line.
        QStringList verwacht = QString::fromUtf8(qortest::readAll(kData + "aanbiedingsbrief.txt")).split(QLatin1Char('\n'));
        verwacht.removeLast();
        QCOMPARE(brief, verwacht);
        for (int i = 0; i < 6; ++i)
            QVERIFY(brief.join(QLatin1Char('\n')).contains(kg.mid(15 * i, 15)));

        const QString mail = mailtekst(u);
        // Of the 20 records 3 + 6 + 2 + 6 = 17 are members, sheets, clocks and pigeons; the header
        // and trailer are among the other three. The race name appears without its fill of blanks.
        QVERIFY(mail.startsWith(QStringLiteral("Aanbiedingsbrief Universele Digitale Poulenbrief\r\n\r\n"
                                               "Inzetlokaal    : 2466\r\n"
                                               "Wedvlucht vanaf: Vrt-Orléans, alle-niveaus\r\n"
                                               "Losdatum/tijd  : 17-05-2025 07:15 uur\r\n\r\n"
                                               "Records in het bestand       :             20\r\n")));
        // Offset 60 in kg is figure 4, the one found at 69 in the trailer, beside the count of 6
        // pigeon lines.
        QVERIFY(mail.contains(QStringLiteral("Kontrole-getal duiven     (4):") + kg.mid(60, 15)
                              + QStringLiteral("   Aantal recs:      6\r\n")));
        QVERIFY(mail.endsWith(QStringLiteral("Aanmaakdatum/tijd  Bestand   :17-05-2025 21:30:05 UUR\r\n\r\n"
                                             "E-MAIL VERZONDEN NAAR VOLGENDE ADRES(SEN):\r\n")));

        // A second set of answers, as the first is used up. The single-level letter and mail name
        // the organisation and its level, and the race without "alle-niveaus".
        Antwoorder b;
        b.antwoorden = {"A25", "2466"};
        Uitkomst s = udpmakenselectie(m_s->bron(), m_in, b.koppeling());
        QVERIFY(s.gelukt());
        QVERIFY(aanbiedingsbrief(s).contains(QStringLiteral("            SAMENSPEL/CC   : A01-NPO, NIVEAU: 1")));
        QVERIFY(aanbiedingsbrief(s).contains(QStringLiteral("            WEDVLUCHT VANAF: Vrt-Orléans")));
        QVERIFY(mailtekst(s).contains(QStringLiteral("\r\nSamenspel/CC   : A01-NPO, Niveau: 1\r\n")));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc include belongs after the
// class, because a class with Q_OBJECT in a .cpp file gets its meta-object code only this way.
QTEST_GUILESS_MAIN(TestRacefile)
#include "tst_racefile.moc"
