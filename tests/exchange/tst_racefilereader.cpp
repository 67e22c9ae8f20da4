// Reading a race file of a basketing station into an empty program folder:
// the reference file of the writer read back gives its members, pool sheets,
// clocks, pigeons and loft rings; a damaged, truncated, re-encoded file or
// the file of another race is refused with its message and changes nothing;
// so does a No and a failing store; clock hours and the merge of two
// station files.

#include "core/records.h"
#include "core/recordstore.h"
#include "core/storeunit.h"
#include "exchange/racefilereader.h"
#include "exchange/udpline.h"
#include "platform/codec.h"
#include "platform/faults.h"

#include "testsupport.h"
#include "testpaths.h"
#include "exchange/support_storerij.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <csignal>

using namespace qor;
using namespace qor::racefile;

namespace {

const QString kGouden = QStringLiteral(QOR_TEST_DATA "/exchange/WA252466-ORLEANS.UDP");

QDateTime dt(int y, int m, int d, int h, int n, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, n, s));
}

struct Stores {
    RecordStore vspoule, duif, klok, lid, hok;
    Bron bron() { return Bron{vspoule, duif, klok, lid, hok}; }
    QList<int> aantallen() const
    {
        return {vspoule.recordCount(), duif.recordCount(), klok.recordCount(), lid.recordCount(), hok.recordCount()};
    }
};

// The answers given, and what the reader showed.
struct Gebruiker {
    QList<bool> antwoorden;   // Yes/No in order; Yes when none is left
    QStringList vragen, meldingen, getoondeLogs;
    QList<bool> standaardNeeVragen;   // per question: No is its default
    std::function<void()> bijVraag;   // what else is looked at while a question waits
    LeesKoppeling koppeling()
    {
        LeesKoppeling k;
        k.vraag = [this](const QString &tekst, const QString &titel, bool standaardNee) {
            if (bijVraag)
                bijVraag();
            vragen << titel + QLatin1Char('|') + tekst;
            standaardNeeVragen << standaardNee;
            return antwoorden.isEmpty() ? true : antwoorden.takeFirst();
        };
        k.melding = [this](const QString &tekst, const QString &, bool) { meldingen << tekst; };
        k.toonLog = [this](const QString &pad) { getoondeLogs << pad; };
        return k;
    }
};

// The pool system of organisation A01 of the writer's race: "INLEG",
// "POULE 2" and "KOPPEL" are named, "aangewezen" (lower case) is not.
PouleSysteemRecord poulesysteem(const QStringList &namen, int inleg = 0)
{
    PouleSysteemRecord ps;
    for (int k = 1; k <= namen.size(); ++k)
        ps.poulenaam[size_t(k)] = namen.at(k - 1);
    ps.inlegbedrag[1] = inleg;
    return ps;
}

using qortest::rij;

// `regel` with its check code in its last 8 positions, as the file holds it.
QByteArray verzegeld(QString regel)
{
    qint16 fout = 0;
    udp::lijncontrolecode(regel, 0, fout);
    return regel.toLatin1();
}

// The lines of a file with its trailer (the last line) counting them as they
// now are, as the file's bytes.
QByteArray bestandVan(QList<QByteArray> regels)
{
    QString slot = QString::fromLatin1(regels.takeLast());
    slot.replace(3, 6, QString::number(regels.size() + 1).rightJustified(6, u'0'));
    const char *families[] = {"0000", "10", "20", "30", "40", "40"};
    for (int k = 0; k < 6; ++k)
        slot.replace(9 + 15 * k, 15, udp::kontrolegetal(regels, families[k], k == 5 ? 35 : 0));
    regels << verzegeld(slot);
    return regels.join("\r\n") + "\r\n";
}

struct Winkel {
    RecordStore &store;
    const char *naam;
    const RecordDefinition &def;
};
std::array<Winkel, 5> winkels(Stores &s)
{
    return {Winkel{s.vspoule, "race_poulen", PouleRecord()}, Winkel{s.duif, "race_duiven", DuifRecord()},
            Winkel{s.klok, "race_klokken", KlokRecord()}, Winkel{s.lid, "lid", LidRecord()},
            Winkel{s.hok, "hokringen", HokringRecord()}};
}

// The read of the golden file, copied into the program folder `map`, for
// organisation A01.
LeesInvoer invoer(const QString &map)
{
    LeesInvoer in;
    in.bestand = QDir(map).filePath(QStringLiteral("WA252466-ORLEANS.UDP"));
    in.bestandsnaam = QStringLiteral("WA252466-ORLEANS.UDP");
    in.orgrij = 1;
    in.modus = 999;
    in.organisatie = QStringLiteral("A01-NPO");
    in.niveau = 1;
    in.poulesysteem = poulesysteem({"INLEG", "POULE 2", "aangewezen", "", "KOPPEL"}, 125);
    in.wedvlucht = QStringLiteral("Vrt-Orleans").leftJustified(30);
    in.wedvluchtcode = QStringLiteral("A25");
    in.losdatum = dt(2025, 5, 17, 7, 15);
    in.npoLoscode = 471;
    in.race.losdatum = in.losdatum;
    in.afstand = [](const QString &) { return 500000.0; };
    in.werkmap = QDir(map).filePath(QStringLiteral("werk"));
    in.transmitmap = QDir(map).filePath(QStringLiteral("transmit"));
    return in;
}

// The child process of a test: reads the golden file in `map` into the
// stores there and is killed at `stap` of the stores' unit (see StoreUnit).
int kindLeest(const QString &map, const QByteArray &stap)
{
    StoreUnit::setTestHook([stap](const char *s) {
        if (stap == s)
            ::raise(SIGKILL);
    });
    Stores st;
    for (const auto &w : winkels(st))
        if (!openStore(w.store, QDir(map).filePath(QString::fromLatin1(w.naam)), w.def))
            return 2;
    Leeslijsten lijsten;
    LeesInvoer in = invoer(map);
    in.taak = 1;
    return udpinlezen(st.bron(), in, lijsten, LeesKoppeling()).gelukt() ? 0 : 1;
}

} // namespace

class TestRacefileReader : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_leeg;
    std::unique_ptr<qortest::ProgramFolder> m_map;
    std::unique_ptr<Stores> m_s;
    LeesInvoer m_in;
    Leeslijsten m_lijsten;

    QString kopie(const QByteArray &bytes, const QString &naam = QStringLiteral("WA252466-ORLEANS.UDP"))
    {
        const QString pad = m_map->file(naam);
        qortest::fixture(qortest::writeAll(pad, bytes), pad);
        return pad;
    }

    LeesUitkomst lees(Gebruiker &g)
    {
        return udpinlezen(m_s->bron(), m_in, m_lijsten, g.koppeling());
    }

    // The five stores of the program folder, opened (a store left under way
    // by a killed run is put back as it opens).
    void openWinkels()
    {
        m_s = std::make_unique<Stores>();
        for (const auto &w : winkels(*m_s))
            QVERIFY(openStore(w.store, m_map->file(w.naam), w.def));
    }

    // An empty program folder with the five stores, copied from the empty
    // stores made once (making a store costs far more than copying it).
    void opzetten()
    {
        m_s.reset();
        m_map = std::make_unique<qortest::ProgramFolder>();
        {
            Stores leeg;
            for (const auto &w : winkels(leeg))
                QVERIFY(RecordStore::copyFiles(m_leeg->filePath(QString::fromLatin1(w.naam)), m_map->file(w.naam)));
        }
        openWinkels();
        QVERIFY(QDir().mkpath(m_map->file("transmit/Vrt-Orleans")));
        m_in = invoer(m_map->path());
        m_in.bestand = kopie(qortest::readAll(kGouden));
        m_lijsten = Leeslijsten();
    }

private slots:
    void initTestCase()
    {
        m_leeg = std::make_unique<QTemporaryDir>();
        const std::pair<const char *, const RecordDefinition &> winkels[] = {
            {"race_poulen", PouleRecord()}, {"race_duiven", DuifRecord()}, {"race_klokken", KlokRecord()},
            {"lid", LidRecord()},           {"hokringen", HokringRecord()}};
        for (const auto &[naam, def] : winkels) {
            RecordStore s;
            QVERIFY(createStore(s, m_leeg->filePath(QString::fromLatin1(naam)), def));
            QVERIFY(s.close());
        }
    }
    void cleanup()
    {
        m_s.reset();
        m_map.reset();
    }

    // The writer's reference file read for its two organisations gives the
    // records it was written from, as far as the file carries them.
    void roundTripOfTheWritersFile()
    {
        opzetten();
        m_in.taak = 1;   // the basketing task reads the unclocked pigeons too
        // Freight of 0.10 a pigeon: the amount due each sheet gets is the one
        // the basketing window computes, freight included.
        m_in.poulesysteem.vracht = 10;
        Gebruiker g;
        const LeesUitkomst u = lees(g);
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        QVERIFY(!u.samenvatting.contains(QStringLiteral("Niet OK")));
        QCOMPARE(u.samenvatting.count(QStringLiteral("     OK")), 7);
        QCOMPARE(g.vragen.size(), 1);   // the confirmation only: members are added without a question
        QVERIFY(g.vragen.first().startsWith(QStringLiteral("UDP-bestand inlezen|")));
        QVERIFY(g.vragen.first().contains(QStringLiteral("Niveau('s): *01*02*12*")));
        QCOMPARE(g.meldingen.size(), 1);   // the summary
        QCOMPARE(g.meldingen.first(), u.samenvatting);

        Gebruiker g2;
        m_in.orgrij = 2;
        m_in.organisatie = QStringLiteral("A02-AFDELING");
        m_in.niveau = 2;
        m_in.poulesysteem = poulesysteem({"INLEG", "TRIO"});
        const LeesUitkomst u2 = lees(g2);
        QVERIFY2(u2.gelukt(), qPrintable(u2.fout));
        // Read again, its members are there with the same coordinates, the
        // negative one too: none is changed or reported.
        QCOMPARE(u2.leden, 0);
        QCOMPARE(u2.meldingen, 0);

        // Members, with names in capitals and coordinates at the file's precision.
        RecordStore &lid = m_s->lid;
        QCOMPARE(lid.recordCount(), 3);
        const QStringList lv{"Naam", "Adres", "Postcode", "Woonplaats", "Telefoon", "GPS-Noord", "GPS-Oost", "NPO-vernr"};
        QCOMPARE(rij(lid, "NPO-lidnr", "24660001", lv),
                 QStringLiteral("J. JANSEN & ZN|DORPSSTRAAT 1|1234 AB|ZWOLLE|038-1234567|+000052.51|+000006.10|2466"));
        QCOMPARE(rij(lid, "NPO-lidnr", "25010003", lv),
                 QStringLiteral("MÜLLER||D-47533|KLEVE||-000001.50|+000006.10|2501"));

        // Pool sheets of both organisations; the sheet without basketing
        // location ("0000") is reported and skipped, not the ones after it.
        RecordStore &vs = m_s->vspoule;
        const QStringList pv{"Lokaal", "niv", "Inleg", "Poul 1", "Poul 4", "Uitslag", "Betaald", "Zondag", "Klaar", "Bedrag"};
        QCOMPARE(rij(vs, "OrgLid", "A0124660001", pv), QStringLiteral("2466|1|4|2|1|1|1250|1|klaar|5.4"));
        QCOMPARE(rij(vs, "OrgLid", "A0125010003", pv), QStringLiteral("2501|1|1|0|0|1|1250|1|klaar|1.35"));
        QCOMPARE(rij(vs, "OrgLid", "A0124660002", pv), QStringLiteral("<ontbreekt>"));
        QCOMPARE(rij(vs, "OrgLid", "A0224660001", {"niv", "Inleg", "Poul 1"}), QStringLiteral("2|3|1"));
        QCOMPARE(rij(vs, "OrgLid", "A0224660004", {"Lokaal", "Inleg"}), QStringLiteral("2466|1"));
        QCOMPARE(vs.recordCount(), 4);
        QVERIFY(u.meldingen >= 1);

        // Clocks: number 0 became clock 1; both stopped after midnight.
        RecordStore &klok = m_s->klok;
        const QStringList kv{"lid", "Kloknr", "ZETSLAG", "M_KLOK", "L_KLOK", "VERLOOP", "Type", "Invoer", "Serienr", "DAG1"};
        QCOMPARE(rij(klok, "SLEUTEL", "2466000101", kv),
                 QStringLiteral("24660001|1|16-05-25 20:00:00|18-05-25 00:30:15|18-05-25 00:30:17|2|2|1|AB1234|1"));
        QCOMPARE(rij(klok, "SLEUTEL", "2501000302", kv),
                 QStringLiteral("25010003|2|16-05-25 19:00:00|17-05-25 23:59:50|18-05-25 00:00:02|12|1|1|9876543210|1"));

        // Pigeons: the one of the member the file does not carry is not stored.
        RecordStore &duif = m_s->duif;
        const QStringList dv{"Ver", "Lid", "Get(1)", "Jaar", "Alu-ring", "Sexe", "Const-tijd", "Kloknr-1", "Dag", "Afd", "Kontrole"};
        QCOMPARE(rij(duif, "Ringkey", "23-0001234", dv),
                 QStringLiteral("2466|24660001|1|23|0001234|M|235958|1|2|A02|K1"));
        QCOMPARE(rij(duif, "Ringkey", "24-7012345", dv),
                 QStringLiteral("2466|24660001|2|24|7012345|V|001502|1|3|A02|K2"));
        QCOMPARE(rij(duif, "Ringkey", "25-0712345", {"Vl-merk", "Kontr-tijd", "Chipring", "Const-tijd"}),
                 QStringLiteral("AB12|1234|12AB|000000"));
        QCOMPARE(rij(duif, "Ringkey", "22-0000555", dv), QStringLiteral("<ontbreekt>"));
        QCOMPARE(duif.recordCount(), 5);
        // A clocked pigeon with its clock gets a speed (metres per second) and
        // its corrected time; an unclocked one none.
        duif.setIndex(QStringLiteral("Ringkey"));
        QCOMPARE(duif.seek(QStringLiteral("23-0001234")), 0);
        QVERIFY(duif.number(QStringLiteral("Snelheid")) > 0);
        QVERIFY(duif.number(QStringLiteral("Snelheid")) < 100);
        QCOMPARE(duif.seek(QStringLiteral("3-0004321")), 0);
        QCOMPARE(duif.number(QStringLiteral("Snelheid")), 0.0);

        // Loft rings: every ring, basketed, with the Ladies-L name of its line.
        RecordStore &hok = m_s->hok;
        QCOMPARE(hok.recordCount(), 6);
        QCOMPARE(rij(hok, "Pkey", "24-7012345", {"Lid", "Korf", "Systeem", "Ladies-L", "Sleutel"}),
                 QStringLiteral("24660001|1|UDP-bestand|Hélène ë €|24660001345"));

        // The log of the first organisation's run, with its copy beside the race.
        QVERIFY(qortest::readAll(m_map->file("werk/crclogfileA25.log")).contains("Poulestaat zonder inkorflokaal"));
        QVERIFY(QFileInfo::exists(m_map->file("transmit/Vrt-Orleans/crclogfileA25.log")));
        QCOMPARE(g.getoondeLogs.size(), 1);
        QVERIFY(g2.getoondeLogs.isEmpty());
    }

    // A file that is not whole, not in its own code page or not of this race
    // is refused with its message; nothing at all is stored.
    void refusedFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("melding");
        const QByteArray goed = qortest::readAll(kGouden);
        QByteArray gewijzigd = goed;
        gewijzigd[gewijzigd.indexOf("202246624660001") + 22] = '9';   // one count of a pool sheet
        const qsizetype slot = goed.indexOf("904");
        QByteArray utf8 = QString::fromLatin1(goed).toUtf8();
        QByteArray andere = goed;
        andere.replace(5, 6, "240525");   // release date of another race
        QTest::newRow("tampered line") << gewijzigd << QStringLiteral("foute kontrolecode");
        QTest::newRow("missing trailer") << goed.left(slot) << QStringLiteral("slotregel ontbreekt");
        QTest::newRow("truncated") << goed.left(goed.size() / 2) << QStringLiteral("slotregel ontbreekt");
        QTest::newRow("utf-8") << utf8 << QStringLiteral("UTF-8");
        QTest::newRow("other race") << andere << QStringLiteral("andere wedvlucht");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("bevat geen wedvluchtgegevens");
    }
    void refusedFilesChangeNothing()
    {
        opzetten();
        QFETCH(QByteArray, bytes);
        QFETCH(QString, melding);
        if (QTest::currentDataTag() == QByteArrayLiteral("other race")) {
            // The header's own check code is right: the file was written so.
            QList<QByteArray> regels = udp::udpregels(bytes);
            const QByteArray kop = verzegeld(QString::fromLatin1(regels.first()));
            QByteArray b = bytes;
            b.replace(0, kop.size(), kop);
            // The trailer's header figure follows the new header.
            qint64 som = 0;
            for (char c : kop)
                som += uchar(c);
            const qsizetype s = b.indexOf("904");
            b.replace(s + 9, 15, QByteArray::number(som).rightJustified(15, '0'));
            b.replace(s, 170, verzegeld(QString::fromLatin1(b.mid(s, 170))));
            bytes = b;
        }
        m_in.bestand = kopie(bytes);
        Gebruiker g;
        const LeesUitkomst u = lees(g);
        QCOMPARE(u.soort, LeesUitkomst::Geweigerd);
        QVERIFY2(u.fout.contains(melding), qPrintable(u.fout));
        QCOMPARE(g.meldingen.size(), 1);
        QVERIFY(g.meldingen.first().contains(melding));
        QVERIFY(g.vragen.isEmpty());
        QCOMPARE(m_s->aantallen(), (QList<int>{0, 0, 0, 0, 0}));
        if (QTest::currentDataTag() == QByteArrayLiteral("tampered line")) {
            // The line is named by its number, as a line that is not what its
            // record says is, and the check-code log that holds it is shown.
            const qsizetype plek = bytes.indexOf("202246624660001");
            const int nummer = int(bytes.left(plek).count('\n')) + 1;
            QVERIFY2(u.fout.contains(QStringLiteral("1 regel(s) met een foute kontrolecode (regel %1)").arg(nummer)),
                     qPrintable(u.fout));
            QVERIFY(u.samenvatting.contains(QStringLiteral("FOUTE KONTROLECODE regel %1").arg(nummer)));
            QCOMPARE(g.getoondeLogs.size(), 1);
            const QByteArray log = qortest::readAll(g.getoondeLogs.first());
            QVERIFY(log.contains(bytes.mid(plek, 30)));
        }
    }

    // A line whose check code holds over wrong content (sealed again over its
    // own bytes) is not read at shifted positions or with a default: the
    // file is refused with the line listed, and nothing is stored.
    void unreadableLinesRefuseTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("melding");
        const QList<QByteArray> goed = udp::udpregels(qortest::readAll(kGouden));
        const qsizetype duif = eersteDuifregel(goed);
        qsizetype klok = 0;
        while (!goed.at(klok).startsWith("305"))
            ++klok;
        // The golden file with line `i` changed by `wijzig` and sealed again.
        const auto met = [&](qsizetype i, const std::function<void(QString &)> &wijzig) {
            QList<QByteArray> regels = goed;
            QString r = QString::fromLatin1(regels.at(i));
            wijzig(r);
            regels[i] = verzegeld(r);
            return bestandVan(regels);
        };
        QTest::newRow("pigeon line one short") << met(duif, [](QString &r) { r.remove(40, 1); })
                                               << QStringLiteral("regel %1: 161 tekens").arg(duif + 1);
        QTest::newRow("clock set on 31 February") << met(klok, [](QString &r) { r.replace(27, 4, QStringLiteral("3102")); })
                                                  << QStringLiteral("regel %1: geen datum en tijd in kolom 28-37").arg(klok + 1);
        QTest::newRow("clocked on 31 February") << met(duif, [](QString &r) { r.replace(52, 4, QStringLiteral("3102")); })
                                                << QStringLiteral("regel %1: geen klokdatum").arg(duif + 1);
        QTest::newRow("unknown record kind") << met(duif, [](QString &r) { r.replace(0, 3, QStringLiteral("417")); })
                                             << QStringLiteral("onbekende recordsoort \"417\"");
        QTest::newRow("letters in the ring number") << met(duif, [](QString &r) { r.replace(25, 2, QStringLiteral("AB")); })
                                                    << QStringLiteral("geen getal in kolom 23-32");
        // A control character is another text than the station meant.
        qsizetype lid = 0;
        while (!goed.at(lid).startsWith("107"))
            ++lid;
        QTest::newRow("control character in a name") << met(lid, [](QString &r) { r[52] = QChar(0x01); })
                                                      << QStringLiteral("regel %1: stuurteken in kolom 53").arg(lid + 1);
        // Saved as UTF-8 and every line sealed over its UTF-8 bytes.
        QList<QByteArray> utf8;
        for (const QByteArray &r : goed) {
            const QByteArray data = codec::fromCp1252(r.left(r.size() - 8)).toUtf8();
            utf8 << data + udp::crc32hex(data).toLatin1();
        }
        QTest::newRow("utf-8 sealed over its bytes") << bestandVan(utf8) << QStringLiteral("UTF-8");
    }
    void unreadableLinesRefuseTheFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, melding);
        opzetten();
        m_in.bestand = kopie(bytes);
        Gebruiker g;
        const LeesUitkomst u = lees(g);
        QCOMPARE(u.soort, LeesUitkomst::Geweigerd);
        QVERIFY2(u.fout.contains(melding), qPrintable(u.fout));
        QCOMPARE(u.foutregels, 0);   // every check code holds
        QVERIFY(g.vragen.isEmpty());
        QCOMPARE(g.meldingen.size(), 1);
        QCOMPARE(m_s->aantallen(), (QList<int>{0, 0, 0, 0, 0}));
    }

    // A file written for privacy carries "0" where name, address, postcode
    // and telephone are: read at a station without its members, each is
    // added with his number, coordinates and place and empty fields, and his
    // pigeons and amounts are stored with him.
    void privacyFileAddsTheMembers()
    {
        opzetten();
        m_in.taak = 1;
        QList<QByteArray> regels = udp::udpregels(qortest::readAll(kGouden));
        for (QByteArray &r : regels)
            if (r.startsWith("107")) {
                QString t = QString::fromLatin1(r);
                t.replace(49, 62, QString(62, u'0'));
                t.replace(147, 15, QString(15, u'0'));
                r = verzegeld(t);
            }
        m_in.bestand = kopie(bestandVan(regels));
        Gebruiker g;
        const LeesUitkomst u = lees(g);
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        QCOMPARE(m_s->lid.recordCount(), 3);
        QCOMPARE(rij(m_s->lid, "NPO-lidnr", "24660001", {"Naam", "Adres", "Postcode", "Telefoon", "Woonplaats", "GPS-Noord"}),
                 QStringLiteral("||||ZWOLLE|+000052.51"));
        QCOMPARE(rij(m_s->vspoule, "OrgLid", "A0124660001", {"Inleg", "Betaald"}), QStringLiteral("4|1250"));
        QCOMPARE(m_s->duif.recordCount(), 5);
    }

    // What two lines say differently, or a form the record does not have,
    // is a warning in the summary; the file is read as it is.
    void warningsInTheSummary()
    {
        opzetten();
        m_in.taak = 1;
        QList<QByteArray> regels = udp::udpregels(qortest::readAll(kGouden));
        const auto wijzig = [&regels](const char *begin, int kolom, const QString &tekst) {
            for (QByteArray &r : regels)
                if (r.startsWith(begin)) {
                    QString t = QString::fromLatin1(r);
                    t.replace(kolom - 1, tekst.size(), tekst);
                    r = verzegeld(t);
                    return;
                }
        };
        wijzig("0000", 74, QStringLiteral("+000047,90"));
        wijzig("807", 16, QStringLiteral("0004"));
        wijzig("407246624660002", 48, QStringLiteral("02"));   // an unclocked pigeon
        m_in.bestand = kopie(bestandVan(regels));
        Gebruiker g;
        const LeesUitkomst u = lees(g);
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        QCOMPARE(u.samenvatting.count(QStringLiteral("WAARSCHUWING")), 3);
        QVERIFY(u.samenvatting.contains(QStringLiteral("decimale komma")));
        QVERIFY(u.samenvatting.contains(QStringLiteral("Ladies-L nummer 4 van ring 24-7012345 verschilt van 3")));
        QVERIFY(u.samenvatting.contains(QStringLiteral("niet geklokte duif met kloknummer 02 (lid 24660002)")));
        QCOMPARE(u.samenvatting.count(QStringLiteral("     OK")), 7);
        QCOMPARE(m_s->duif.recordCount(), 5);
    }

    // A participant of "MID" or of a rayon organisation is read in only when
    // his member record says he is registered for the midfond; one who is not
    // is refused with his message and title in every run, a quiet mailbox
    // read too, and the summary and the log name every one. Organisations
    // between two others included.
    void midfondRegistration()
    {
        const QString geweigerd = QStringLiteral("25010003, MÜLLER niet ingetekend voor de midfond!");
        const auto voorbereiden = [&] {
            opzetten();
            // The rayon's sheets: 24660001's level-12 sheet and a copy of
            // 25010003's level-1 sheet, both at level 8.
            QList<QByteArray> regels;
            for (QByteArray r : udp::udpregels(qortest::readAll(kGouden))) {
                if (r.startsWith("202246624660001") && r.mid(15, 2) == "12")
                    r = verzegeld(QString::fromLatin1(r).replace(15, 2, QStringLiteral("08")));
                regels << r;
                if (r.startsWith("2022501250100030101"))
                    regels << verzegeld(QString::fromLatin1(r).replace(15, 2, QStringLiteral("08")));
            }
            m_in.bestand = kopie(bestandVan(regels));
            // Two members of rayon R05 as the file has them: one registered.
            RecordStore &lid = m_s->lid;
            const QList<QStringList> leden = {{"24660001", "J. JANSEN & ZN", "+000052.51", "1"},
                                              {"25010003", "MÜLLER", "-000001.50", "0"}};
            for (const QStringList &l : leden) {
                lid.addNew();
                lid.setField(QStringLiteral("NPO-lidnr"), l.at(0));
                lid.setField(QStringLiteral("Naam"), l.at(1));
                lid.setField(QStringLiteral("GPS-Noord"), l.at(2));
                lid.setField(QStringLiteral("GPS-Oost"), QStringLiteral("+000006.10"));
                lid.setField(QStringLiteral("Rayon"), QStringLiteral("R05"));
                lid.setField(QStringLiteral("Midfond"), l.at(3).toInt());
                QVERIFY(lid.update());
            }
        };
        const auto organisatie = [&](int rij, int modus, const char *naam, int niveau) {
            m_in.orgrij = rij;
            m_in.modus = modus;
            m_in.organisatie = QString::fromUtf8(naam);
            m_in.niveau = niveau;
        };

        // Four organisations read in one series, MID and the rayon between two others.
        voorbereiden();
        struct Ronde {
            int rij, modus;
            const char *naam;
            int niveau;
            int weigeringen;
        };
        const Ronde reeks[] = {{1, 1, "A01-NPO", 1, 0}, {2, 2, "MID-FOND", 1, 1}, {3, 3, "R05-RAYON", 5, 1},
                               {4, 99, "A02-AFDELING", 2, 0}};
        LeesUitkomst laatste;
        for (const Ronde &r : reeks) {
            organisatie(r.rij, r.modus, r.naam, r.niveau);
            Gebruiker g;
            laatste = lees(g);
            QVERIFY2(laatste.gelukt(), qPrintable(laatste.fout));
            QCOMPARE(g.meldingen.count(geweigerd), r.weigeringen);
        }
        QCOMPARE(rij(m_s->vspoule, "OrgLid", "MID24660001", {"niv"}), QStringLiteral("1"));
        QCOMPARE(rij(m_s->vspoule, "OrgLid", "MID25010003", {"niv"}), QStringLiteral("<ontbreekt>"));
        QCOMPARE(rij(m_s->vspoule, "OrgLid", "R0524660001", {"niv"}), QStringLiteral("5"));
        QCOMPARE(rij(m_s->vspoule, "OrgLid", "R0525010003", {"niv"}), QStringLiteral("<ontbreekt>"));
        QCOMPARE(rij(m_s->vspoule, "OrgLid", "A0125010003", {"niv"}), QStringLiteral("1"));
        // The series' last summary names the refusals of the two in between.
        QVERIFY(laatste.samenvatting.contains(QStringLiteral("MID-FOND: ") + geweigerd));
        QVERIFY(laatste.samenvatting.contains(QStringLiteral("R05-RAYON: ") + geweigerd));
        const QString log = codec::fromCp1252(qortest::readAll(QDir(m_in.werkmap).filePath(QStringLiteral("crclogfileA25.log"))));
        QCOMPARE(log.count(geweigerd), 2);

        // One organisation, read quietly by the automatic mailbox reading:
        // the refusal is shown all the same, and listed in the summary.
        voorbereiden();
        organisatie(1, 999, "MID-FOND", 1);
        m_in.stil = true;
        m_in.automatisch = true;
        Gebruiker stil;
        const LeesUitkomst u = lees(stil);
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        QCOMPARE(stil.meldingen, QStringList{geweigerd});
        QVERIFY(u.samenvatting.contains(QStringLiteral("NIET INGETEKEND, NIET INGELEZEN: 1 deelnemer(s)")));
        QCOMPARE(rij(m_s->vspoule, "OrgLid", "MID24660001", {"niv"}), QStringLiteral("1"));
        QCOMPARE(rij(m_s->vspoule, "OrgLid", "MID25010003", {"niv"}), QStringLiteral("<ontbreekt>"));
    }

    // A file with clockings and the release time "gelost: 0715": a race still
    // at 00:00 takes it when the user confirms (the question names it); one
    // with another time, or a read without confirmation, refuses the file.
    void releaseTimeOfTheFile()
    {
        opzetten();
        Gebruiker eigen;
        QVERIFY(lees(eigen).gelukt());
        const QString snelheid = rij(m_s->duif, "Ringkey", "23-0001234", {"Snelheid"});

        opzetten();
        m_in.losdatum = m_in.race.losdatum = dt(2025, 5, 17, 0, 0);
        Gebruiker g;
        const LeesUitkomst u = lees(g);
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        QVERIFY(g.vragen.first().contains(QStringLiteral("de lostijd 07:15 uit het bestand wordt overgenomen")));
        QCOMPARE(u.losdatum, dt(2025, 5, 17, 7, 15));
        QCOMPARE(rij(m_s->duif, "Ringkey", "23-0001234", {"Snelheid"}), snelheid);

        opzetten();
        m_in.losdatum = m_in.race.losdatum = dt(2025, 5, 17, 0, 0);
        m_in.stil = true;
        Gebruiker stil;
        const LeesUitkomst us = lees(stil);
        QCOMPARE(us.soort, LeesUitkomst::Geweigerd);
        QVERIFY2(us.fout.contains(QStringLiteral("nog geen lostijd (00:00)")) && us.fout.contains(QStringLiteral("07:15")),
                 qPrintable(us.fout));
        QCOMPARE(m_s->aantallen(), (QList<int>{0, 0, 0, 0, 0}));

        opzetten();
        m_in.losdatum = m_in.race.losdatum = dt(2025, 5, 17, 6, 0);
        Gebruiker anders;
        const LeesUitkomst ua = lees(anders);
        QCOMPARE(ua.soort, LeesUitkomst::Geweigerd);
        QVERIFY2(ua.fout.contains(QStringLiteral("(06:00)")) && ua.fout.contains(QStringLiteral("gelost: 07:15")),
                 qPrintable(ua.fout));
        QVERIFY(anders.vragen.isEmpty());
        QCOMPARE(m_s->aantallen(), (QList<int>{0, 0, 0, 0, 0}));
    }

    // Only the rings of the pigeons read in are marked basketed: not the ring
    // of an unclocked pigeon in a file with clockings, nor of one clocked on
    // a Sunday by a member who does not race on Sunday.
    void basketedRingsAreThoseOfThePigeonsRead()
    {
        opzetten();
        m_in.nietopzondag = true;
        m_lijsten.zondag = {QStringLiteral("24660001")};
        Gebruiker g;
        const LeesUitkomst u = lees(g);
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        QCOMPARE(rij(m_s->hok, "Pkey", "23-0001234", {"Korf"}), QStringLiteral("1"));
        QCOMPARE(rij(m_s->hok, "Pkey", "25-0712345", {"Korf"}), QStringLiteral("0"));
        QCOMPARE(rij(m_s->hok, "Pkey", "24-7012345", {"Korf"}), QStringLiteral("0"));
        QCOMPARE(rij(m_s->duif, "Ringkey", "24-7012345", {"Lid"}), QStringLiteral("<ontbreekt>"));
        QCOMPARE(rij(m_s->duif, "Ringkey", "23-0001234", {"Lid"}), QStringLiteral("24660001"));
    }

    // The golden file's line of its first pigeon of member 24660001 (-1: none).
    static qsizetype eersteDuifregel(const QList<QByteArray> &regels)
    {
        for (qsizetype k = 0; k < regels.size(); ++k)
            if (regels.at(k).startsWith("407246624660001MNL  23"))
                return k;
        return -1;
    }

    // Column 16 of a pigeon line: the fill "0" that both writers leave for
    // a pigeon without a sex, and the blank of older single-level files, are
    // no sex (a blank, as a pigeon entered without one has); a letter is that
    // sex. The file's bytes are not changed for it.
    void sexOfAPigeonLine_data()
    {
        QTest::addColumn<QString>("teken");
        QTest::addColumn<QString>("sexe");
        QTest::newRow("fill of no sex") << "0" << "";
        QTest::newRow("blank of an older file") << " " << "";
        QTest::newRow("female") << "V" << "V";
    }
    void sexOfAPigeonLine()
    {
        QFETCH(QString, teken);
        QFETCH(QString, sexe);
        opzetten();
        m_in.taak = 1;
        QList<QByteArray> regels = udp::udpregels(qortest::readAll(kGouden));
        const qsizetype i = eersteDuifregel(regels);
        QVERIFY(i >= 0);
        QString r = QString::fromLatin1(regels.at(i));
        r.replace(15, 1, teken);
        regels[i] = verzegeld(r);
        m_in.bestand = kopie(bestandVan(regels));
        Gebruiker g;
        const LeesUitkomst u = lees(g);
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        const QString lidget = r.mid(7, 8) + QLatin1Char('0') + r.mid(32, 3);
        QCOMPARE(rij(m_s->duif, "Lidget", lidget, {"Sexe"}), sexe);
        // The loft ring the line registers has the same sex, not the fill.
        const QString pkey = ringkey(r.mid(20, 2).toInt(), r.mid(22, 10).toLongLong());
        QCOMPARE(rij(m_s->hok, "Pkey", pkey, {"M/V"}), sexe);
    }

    // A pigeon line whose ring has more digits than a key holds is
    // reported and left out: no pigeon is stored under the cut key.
    void aRingLongerThanItsKeyIsReportedNotCut()
    {
        opzetten();
        m_in.taak = 1;
        QList<QByteArray> regels = udp::udpregels(qortest::readAll(kGouden));
        const qsizetype i = eersteDuifregel(regels);
        QVERIFY(i >= 0);
        QString r = QString::fromLatin1(regels.at(i));
        r.replace(22, 10, QStringLiteral("9500565544"));
        regels[i] = verzegeld(r);
        m_in.bestand = kopie(bestandVan(regels));
        Gebruiker g;
        const LeesUitkomst u = lees(g);
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        const QString jaar = QString::number(r.mid(20, 2).toInt());
        QCOMPARE(rij(m_s->duif, "Ringkey", jaar + QStringLiteral("-950056554"), {"Lid"}), QStringLiteral("<ontbreekt>"));
        QCOMPARE(rij(m_s->duif, "Lidget", r.mid(7, 8) + QLatin1Char('0') + r.mid(32, 3), {"Alu-ring"}),
                 QStringLiteral("<ontbreekt>"));
        const QByteArray log = qortest::readAll(m_map->file("werk/crclogfileA25.log"));
        QVERIFY2(log.contains("Alu-ringnr: 9500565544 niet ingelezen: een ringnummer heeft ten hoogste 9 cijfers"),
                 log.constData());
    }

    // A basketing file (no clockings) read into a race still without a
    // release time: the time the question shows is the one the race keeps;
    // a run that asks nothing keeps 00:00 and reads the file; a race with
    // a time of its own keeps it, and the question says so.
    void releaseTimeOfABasketingFile()
    {
        QList<QByteArray> regels = udp::udpregels(qortest::readAll(kGouden));
        for (QByteArray &b : regels)
            if (b.startsWith("40")) {
                QString r = QString::fromLatin1(b);
                r.replace(56, 6, QStringLiteral("000000"));
                b = verzegeld(r);
            }
        const QByteArray bestand = bestandVan(regels);

        opzetten();
        m_in.bestand = kopie(bestand);
        m_in.losdatum = m_in.race.losdatum = dt(2025, 5, 17, 0, 0);
        Gebruiker g;
        const LeesUitkomst u = lees(g);
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        QVERIFY(g.vragen.first().contains(QStringLiteral("gelost: 0715")));
        QVERIFY(g.vragen.first().contains(QStringLiteral("de lostijd 07:15 uit het bestand wordt overgenomen")));
        QCOMPARE(u.losdatum, dt(2025, 5, 17, 7, 15));

        opzetten();
        m_in.bestand = kopie(bestand);
        m_in.losdatum = m_in.race.losdatum = dt(2025, 5, 17, 0, 0);
        m_in.stil = true;
        Gebruiker stil;
        const LeesUitkomst us = lees(stil);
        QVERIFY2(us.gelukt(), qPrintable(us.fout));
        QVERIFY(!us.losdatum.isValid());

        opzetten();
        m_in.bestand = kopie(bestand);
        m_in.losdatum = m_in.race.losdatum = dt(2025, 5, 17, 6, 0);
        Gebruiker eigen;
        const LeesUitkomst ue = lees(eigen);
        QVERIFY2(ue.gelukt(), qPrintable(ue.fout));
        QVERIFY(eigen.vragen.first().contains(QStringLiteral("houdt haar eigen lostijd 06:00")));
        QVERIFY(!ue.losdatum.isValid());
    }

    // A file is read in the code page it is written in, whatever its bytes
    // happen to look like: a name whose Windows-1252 bytes are valid UTF-8
    // ("Ã©") in a file that is otherwise plain text is read, not refused as
    // a file saved again as UTF-8.
    void windows1252ThatLooksLikeUtf8()
    {
        opzetten();
        m_in.taak = 1;
        QList<QByteArray> regels = udp::udpregels(qortest::readAll(kGouden));
        for (QByteArray &r : regels) {
            for (char &c : r)
                if (uchar(c) >= 0x80)
                    c = 'E';
            if (!r.startsWith("80") && !r.startsWith("90"))
                r = verzegeld(QString::fromLatin1(r));
        }
        qsizetype lid = 0;
        while (!regels.at(lid).startsWith("10724662466000"))
            ++lid;
        QString r = QString::fromLatin1(regels.at(lid));
        r.replace(50, 20, QStringLiteral("JOS\u00C3\u00A9 PEETERS").leftJustified(20));
        regels[lid] = verzegeld(r);
        const QByteArray bytes = bestandVan(regels);
        QVERIFY(QString::fromUtf8(bytes).toUtf8() == bytes);   // as UTF-8 it reads without a fault
        m_in.bestand = kopie(bytes);
        Gebruiker g;
        const LeesUitkomst u = lees(g);
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        QCOMPARE(rij(m_s->lid, "NPO-lidnr", r.mid(7, 8), {"Naam"}), QStringLiteral("JOS\u00C3\u00A9 PEETERS"));
    }

    // A pigeon that is in a file twice is stored once, as its last line
    // has it, and so is its ring.
    void pigeonTwiceInAFile()
    {
        opzetten();
        m_in.taak = 1;
        QList<QByteArray> regels = udp::udpregels(qortest::readAll(kGouden));
        const qsizetype eerste = eersteDuifregel(regels);
        QVERIFY(eerste >= 0);
        QString dubbel = QString::fromLatin1(regels.at(eerste));
        dubbel.replace(97, 12, QStringLiteral("K99999999999"));
        regels.insert(eerste + 2, verzegeld(dubbel));
        m_in.bestand = kopie(bestandVan(regels));

        Gebruiker g;
        const LeesUitkomst u = lees(g);
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        QCOMPARE(m_s->duif.recordCount(), 5);
        QCOMPARE(m_s->hok.recordCount(), 6);
        QCOMPARE(rij(m_s->duif, "Ringkey", "23-0001234", {"Kontrole", "Lid"}), QStringLiteral("K99999999999|24660001"));
        QCOMPARE(rij(m_s->hok, "Pkey", "23-0001234", {"Korf"}), QStringLiteral("1"));
    }

    // A pigeon stored before under the older key of the year's last digit,
    // ten years apart from the file's ring, is another pigeon: both are
    // kept, each under its own ring. The file's ring that another member's
    // pigeon already is in the race is reported and not merged into it.
    void ringsTenYearsApartAreTwoPigeonsTheSameRingIsNeverMerged()
    {
        opzetten();
        m_in.taak = 1;
        RecordStore &duif = m_s->duif;
        const auto opslaan = [&duif](const char *sleutel, int jaar, const char *ring, const char *lid) {
            duif.addNew();
            duif.setField(QStringLiteral("Ringkey"), QString::fromLatin1(sleutel));
            duif.setField(QStringLiteral("Jaar"), jaar);
            duif.setField(QStringLiteral("Alu-ring"), QString::fromLatin1(ring));
            duif.setField(QStringLiteral("Lid"), QString::fromLatin1(lid));
            return duif.update();
        };
        QVERIFY(opslaan("3-0001234", 13, "0001234", "24660099"));
        QVERIFY(opslaan("24-7012345", 24, "7012345", "24660099"));

        Gebruiker g;
        const LeesUitkomst u = lees(g);
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        QCOMPARE(rij(m_s->duif, "Ringkey", "3-0001234", {"Jaar", "Lid"}), QStringLiteral("13|24660099"));
        QCOMPARE(rij(m_s->duif, "Ringkey", "23-0001234", {"Jaar", "Lid"}), QStringLiteral("23|24660001"));
        QCOMPARE(rij(m_s->duif, "Ringkey", "24-7012345", {"Jaar", "Lid"}), QStringLiteral("24|24660099"));
        QVERIFY(u.meldingen >= 1);
        const QByteArray log = qortest::readAll(m_map->file("werk/crclogfileA25.log"));
        QVERIFY2(log.contains("Alu-ringnr: 24-7012345 niet ingelezen: deze ring is al een duif van lid 24660099"),
                 log.constData());
    }

    // A file of megabytes is read whole (it is read in parts side by side):
    // every line of it passes its check and every pigeon is stored.
    void aLargeFileIsReadWhole()
    {
        opzetten();
        m_in.taak = 1;
        QList<QByteArray> regels = udp::udpregels(qortest::readAll(kGouden));
        const qsizetype na = eersteDuifregel(regels);
        QVERIFY(na >= 0);
        const QString voorbeeld = QString::fromLatin1(regels.at(na));
        constexpr int kExtra = 7000;
        for (int n = 1; n <= kExtra; ++n) {
            QString r = voorbeeld;
            r.replace(22, 10, QString::number(3000000 + n).rightJustified(10, u'0'));
            r.replace(97, 12, QStringLiteral("K%1").arg(n, 11, 10, QLatin1Char('0')));
            regels.insert(na + n, verzegeld(r));
        }
        const QByteArray bytes = bestandVan(regels);
        QVERIFY(bytes.size() > 1024 * 1024);
        m_in.bestand = kopie(bytes);

        Gebruiker g;
        const LeesUitkomst u = lees(g);
        QVERIFY2(u.gelukt(), qPrintable(u.fout));
        QCOMPARE(u.foutregels, 0);
        QCOMPARE(m_s->duif.recordCount(), 5 + kExtra);
        QCOMPARE(m_s->hok.recordCount(), 6 + kExtra);
        for (const int n : {1, kExtra / 2, kExtra})
            QCOMPARE(rij(m_s->duif, "Ringkey", QStringLiteral("23-%1").arg(3000000 + n), {"Kontrole", "Lid"}),
                     QStringLiteral("K%1|24660001").arg(n, 11, 10, QLatin1Char('0')));
    }

    // No to the confirmation, or a store that fails half-way: nothing of the
    // file is stored, the loft rings and names included.
    void noAndFailedStoreChangeNothing()
    {
        opzetten();
        Gebruiker nee;
        nee.antwoorden = {false};
        QCOMPARE(lees(nee).soort, LeesUitkomst::Afgebroken);
        QCOMPARE(m_s->aantallen(), (QList<int>{0, 0, 0, 0, 0}));

        Gebruiker g;
        {
            faults::FailingWrites f(faults::Writer::Store, 20000);
            const LeesUitkomst u = lees(g);
            QCOMPARE(u.soort, LeesUitkomst::Mislukt);
            QVERIFY(u.fout.contains(QStringLiteral("er is niets opgeslagen")));
        }
        QCOMPARE(g.meldingen.size(), 1);
        QCOMPARE(m_s->aantallen(), (QList<int>{0, 0, 0, 0, 0}));
    }

    // Writes that fail after N bytes, wherever N falls (in the copies the
    // import keeps, in its writes, in one store's commit while another's
    // went through): the read says nothing is stored, and every store,
    // opened again, is as it was; or the read succeeded and every store has
    // the whole file.
    void failingWritesLeaveNoHalfImport()
    {
        opzetten();
        m_in.taak = 1;
        Gebruiker heel;
        QVERIFY(lees(heel).gelukt());
        const QList<int> alles = m_s->aantallen();
        int mislukt = 0, gelukt = 0;
        for (qint64 budget = 4096; budget < 64 * 1024 * 1024; budget = budget * 3 / 2) {
            opzetten();
            m_in.taak = 1;
            Gebruiker g;
            LeesUitkomst u;
            {
                faults::FailingWrites f(faults::Writer::Store, budget);
                u = lees(g);
            }
            m_s.reset();
            openWinkels();
            if (u.gelukt()) {
                ++gelukt;
                QCOMPARE(m_s->aantallen(), alles);
                break;   // larger budgets fail nowhere
            }
            ++mislukt;
            QCOMPARE(u.soort, LeesUitkomst::Mislukt);
            QVERIFY2(u.fout.contains(QStringLiteral("er is niets opgeslagen"))
                         || u.fout.contains(QStringLiteral("bij de volgende opening teruggezet")),
                     qPrintable(u.fout));
            QCOMPARE(m_s->aantallen(), (QList<int>{0, 0, 0, 0, 0}));
            const QStringList over = QDir(m_map->path()).entryList({QStringLiteral("*-eenheid*")}, QDir::Files);
            QVERIFY2(over.isEmpty(), qPrintable(over.join(u' ')));
        }
        QVERIFY(mislukt > 3);
        QCOMPARE(gelukt, 1);
    }

    // Killed in the middle of its import (a child process holds the
    // stores), a race file leaves every store as it was: opening a store
    // again puts back what had been committed. Not killed, it stores all.
    void aKillLeavesEveryStoreAsItWas_data()
    {
        QTest::addColumn<QByteArray>("stap");
        QTest::newRow("before the commit") << QByteArrayLiteral("begonnen");
        QTest::newRow("every store committed") << QByteArrayLiteral("gecommit");
        QTest::newRow("not killed") << QByteArray("geen");
    }
    void aKillLeavesEveryStoreAsItWas()
    {
        QFETCH(QByteArray, stap);
        opzetten();
        m_s.reset();   // the child has the stores alone
        QProcess kind;
        kind.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--kind"), m_map->path(), QString::fromLatin1(stap)});
        QVERIFY(kind.waitForFinished(120000));
        (void)StoreUnit::takeRecovered();
        openWinkels();
        if (stap == "geen") {
            QCOMPARE(kind.exitStatus(), QProcess::NormalExit);
            QCOMPARE(kind.exitCode(), 0);
            QCOMPARE(m_s->duif.recordCount(), 5);
            QVERIFY(StoreUnit::takeRecovered().isEmpty());
        } else {
            QCOMPARE(kind.exitStatus(), QProcess::CrashExit);
            QCOMPARE(m_s->aantallen(), (QList<int>{0, 0, 0, 0, 0}));
            const QStringList gemeld = StoreUnit::takeRecovered();
            QCOMPARE(gemeld.size(), 1);
            QVERIFY(gemeld.first().contains(QStringLiteral("race_duiven")));
        }
        QCOMPARE(QDir(m_map->path()).entryList({QStringLiteral("*-eenheid*")}, QDir::Files), QStringList());
    }

    // Questions come in the first call of a series only; a quiet run asks
    // nothing and shows nothing; a member refused is not added.
    void questionsOfASeries()
    {
        opzetten();
        Gebruiker eerste;
        eerste.antwoorden = {true, false, true, true};   // confirm; refuse 24660001; add the others
        // While a question waits, other windows may read the loft rings:
        // the rings of the file are all stored by then, none is being written.
        QList<int> ringen;
        eerste.bijVraag = [&] { ringen << m_s->hok.recordCount(); };
        m_in.modus = 1;
        QVERIFY(lees(eerste).gelukt());
        QCOMPARE(ringen, (QList<int>{0, m_s->hok.recordCount(), m_s->hok.recordCount(), m_s->hok.recordCount()}));
        QVERIFY(m_s->hok.recordCount() > 0);
        QCOMPARE(eerste.vragen.size(), 4);
        QVERIFY(eerste.vragen.at(1).startsWith(QStringLiteral("Kontrole leden|24660001")));
        QVERIFY(eerste.vragen.at(1).contains(QStringLiteral("GPS-Noord = +000052.51")));
        QVERIFY(eerste.meldingen.isEmpty());   // no summary in the first of several
        QCOMPARE(m_s->lid.recordCount(), 2);

        Gebruiker stil;
        m_in.modus = 999;
        m_in.stil = true;
        m_in.orgrij = 2;
        QVERIFY(lees(stil).gelukt());
        QVERIFY(stil.vragen.isEmpty());
        QCOMPARE(m_s->lid.recordCount(), 3);
    }

    void clockHours_data()
    {
        QTest::addColumn<QString>("ddmm");
        QTest::addColumn<QString>("tijd");
        QTest::addColumn<QString>("verwacht");
        QTest::newRow("plain") << "1205" << "101530" << "12-05-2025 10:15:30";
        QTest::newRow("just after midnight is kept") << "1205" << "001530" << "12-05-2025 00:15:30";
        QTest::newRow("midnight") << "1205" << "000000" << "12-05-2025 00:00:00";
        QTest::newRow("24:00:00 ends the day") << "1205" << "240000" << "12-05-2025 23:59:59";
        QTest::newRow("24:15:00 is no time") << "1205" << "241500" << "";
        QTest::newRow("minutes 60") << "1205" << "106000" << "";
        QTest::newRow("no date (unclocked)") << "0000" << "000000" << "";
        QTest::newRow("31 April") << "3104" << "101010" << "";
        QTest::newRow("blanks") << "1205" << "  1530" << "";
    }
    void clockHours()
    {
        QFETCH(QString, ddmm);
        QFETCH(QString, tijd);
        QFETCH(QString, verwacht);
        const auto d = udpdatumtijd(ddmm, 2025, tijd);
        QCOMPARE(d ? d->toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")) : QString(), verwacht);
    }

    void raceYearOverNewYear()
    {
        const QDate los(2025, 12, 30);
        QCOMPARE(udpjaar(2, 1, 2025, los), 2026);
        QCOMPARE(udpjaar(31, 12, 2025, los), 2025);
        QCOMPARE(udpjaar(20, 5, 2025, QDate(2025, 5, 17)), 2025);
    }

    // The merge of station files into one pool sheet, pool 1 ("Inleg") and
    // another pool of each line in turn.
    void mergeRule_data()
    {
        QTest::addColumn<int>("inleg");
        QTest::addColumn<int>("combi");
        QTest::addColumn<int>("poul");
        // Each read: stake count, other pool's count, same station as the sheet's.
        QTest::addColumn<QList<QList<int>>>("lezingen");
        QTest::addColumn<QList<int>>("verwacht");   // inleg, combi, other pool
        QTest::newRow("first file") << 0 << 0 << 0 << QList<QList<int>>{{6, 2, 0}} << QList<int>{6, 6, 2};
        QTest::newRow("second station adds") << 0 << 0 << 0 << QList<QList<int>>{{6, 2, 0}, {4, 1, 0}}
                                             << QList<int>{10, 6, 3};
        QTest::newRow("then nothing more") << 0 << 0 << 0
                                           << QList<QList<int>>{{6, 2, 0}, {4, 1, 0}, {6, 2, 0}, {4, 1, 1}}
                                           << QList<int>{10, 6, 3};
        QTest::newRow("same file twice does not double") << 0 << 0 << 0 << QList<QList<int>>{{6, 2, 0}, {6, 2, 1}}
                                                         << QList<int>{6, 6, 2};
        QTest::newRow("basketing entry and one file") << 5 << 0 << 1 << QList<QList<int>>{{3, 1, 0}, {2, 2, 0}}
                                                      << QList<int>{8, 5, 2};
    }
    void mergeRule()
    {
        QFETCH(int, inleg);
        QFETCH(int, combi);
        QFETCH(int, poul);
        QFETCH(QList<QList<int>>, lezingen);
        QFETCH(QList<int>, verwacht);
        int i = inleg, c = combi, p = poul;
        for (const QList<int> &l : lezingen) {
            Samenvoeging s{i, c, i, false};
            samenvoegen(s, 1, l.at(0), l.at(0), l.at(2) == 1);
            const int nieuweInleg = s.veld;
            s.inleg = nieuweInleg;
            s.veld = p;
            samenvoegen(s, 2, l.at(1), l.at(0), l.at(2) == 1);
            i = nieuweInleg;
            c = s.combi;
            p = s.veld;
        }
        QCOMPARE((QList<int>{i, c, p}), verwacht);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--kind") == 0)
        return kindLeest(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]));
    TestRacefileReader tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_racefilereader.moc"
