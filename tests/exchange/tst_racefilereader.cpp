// Reading a race file of a basketing station into an empty program folder:
// the reference file of the writer read back gives its members, pool sheets,
// clocks, pigeons and loft rings; a damaged, truncated, re-encoded file or
// the file of another race is refused with its message and changes nothing;
// so does a No and a failing store; clock hours and the merge of two
// station files.

#include "core/records.h"
#include "core/recordstore.h"
#include "exchange/racefilereader.h"
#include "exchange/udpline.h"
#include "platform/faults.h"

#include "testsupport.h"
#include "testpaths.h"
#include "exchange/support_storerij.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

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
    std::function<void()> bijVraag;   // what else is looked at while a question waits
    LeesKoppeling koppeling()
    {
        LeesKoppeling k;
        k.vraag = [this](const QString &tekst, const QString &titel) {
            if (bijVraag)
                bijVraag();
            vragen << titel + QLatin1Char('|') + tekst;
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

    // An empty program folder with the five stores, copied from the empty
    // stores made once (making a store costs far more than copying it).
    void opzetten()
    {
        m_map = std::make_unique<qortest::ProgramFolder>();
        m_s = std::make_unique<Stores>();
        const struct {
            RecordStore &store;
            const char *naam;
            const RecordDefinition &def;
        } winkels[] = {{m_s->vspoule, "race_poulen", PouleRecord()}, {m_s->duif, "race_duiven", DuifRecord()},
                       {m_s->klok, "race_klokken", KlokRecord()},   {m_s->lid, "lid", LidRecord()},
                       {m_s->hok, "hokringen", HokringRecord()}};
        for (const auto &w : winkels) {
            QVERIFY(RecordStore::copyFiles(m_leeg->filePath(QString::fromLatin1(w.naam)), m_map->file(w.naam)));
            QVERIFY(openStore(w.store, m_map->file(w.naam), w.def));
        }
        QVERIFY(QDir().mkpath(m_map->file("transmit/Vrt-Orleans")));

        m_in = LeesInvoer();
        m_in.bestand = kopie(qortest::readAll(kGouden));
        m_in.bestandsnaam = QStringLiteral("WA252466-ORLEANS.UDP");
        m_in.orgrij = 1;
        m_in.modus = 999;
        m_in.organisatie = QStringLiteral("A01-NPO");
        m_in.niveau = 1;
        m_in.poulesysteem = poulesysteem({"INLEG", "POULE 2", "aangewezen", "", "KOPPEL"}, 125);
        m_in.wedvlucht = QStringLiteral("Vrt-Orleans").leftJustified(30);
        m_in.wedvluchtcode = QStringLiteral("A25");
        m_in.losdatum = dt(2025, 5, 17, 7, 15);
        m_in.npoLoscode = 471;
        m_in.race.losdatum = m_in.losdatum;
        m_in.afstand = [](const QString &) { return 500000.0; };
        m_in.werkmap = m_map->file("werk");
        m_in.transmitmap = m_map->file("transmit");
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
        QCOMPARE(rij(vs, "OrgLid", "A0124660001", pv), QStringLiteral("2466|1|4|2|1|1|1250|1|klaar|5"));
        QCOMPARE(rij(vs, "OrgLid", "A0125010003", pv), QStringLiteral("2501|1|1|0|0|1|1250|1|klaar|1.25"));
        QCOMPARE(rij(vs, "OrgLid", "A0124660002", pv), QStringLiteral("<ontbreekt>"));
        QCOMPARE(rij(vs, "OrgLid", "A0224660001", {"niv", "Inleg", "Poul 1"}), QStringLiteral("2|3|1"));
        QCOMPARE(rij(vs, "OrgLid", "A0224660004", {"Lokaal", "Inleg"}), QStringLiteral("2466|1"));
        QCOMPARE(vs.recordCount(), 4);
        QVERIFY(u.meldingen >= 1);

        // Clocks: number 0 became clock 1; both stopped after midnight.
        RecordStore &klok = m_s->klok;
        const QStringList kv{"lid", "Kloknr", "ZETSLAG", "M_KLOK", "L_KLOK", "VERLOOP", "Type", "Invoer", "Serienr", "DAG1"};
        QCOMPARE(rij(klok, "SLEUTEL", "2466000101", kv),
                 QStringLiteral("24660001|1|16-05-25 20:00:00|18-05-25 00:30:15|18-05-25 00:30:17|2|2|1|AB12340000|1"));
        QCOMPARE(rij(klok, "SLEUTEL", "2501000302", kv),
                 QStringLiteral("25010003|2|16-05-25 19:00:00|17-05-25 23:59:50|18-05-25 00:00:02|12|1|1|9876543210|1"));

        // Pigeons: the one of the member the file does not carry is not stored.
        RecordStore &duif = m_s->duif;
        const QStringList dv{"Ver", "Lid", "Get(1)", "Jaar", "Alu-ring", "Sexe", "Const-tijd", "Kloknr-1", "Dag", "Afd", "Kontrole"};
        QCOMPARE(rij(duif, "Ringkey", "3-0001234", dv),
                 QStringLiteral("2466|24660001|1|23|0001234|M|235958|1|2|A02|K10000000000"));
        QCOMPARE(rij(duif, "Ringkey", "4-7012345", dv),
                 QStringLiteral("2466|24660001|2|24|7012345|V|001502|1|3|A02|K20000000000"));
        QCOMPARE(rij(duif, "Ringkey", "5-0712345", {"Vl-merk", "Kontr-tijd", "Chipring", "Const-tijd"}),
                 QStringLiteral("AB12|1234|12AB|000000"));
        QCOMPARE(rij(duif, "Ringkey", "2-0000555", dv), QStringLiteral("<ontbreekt>"));
        QCOMPARE(duif.recordCount(), 5);
        // A clocked pigeon with its clock gets a speed (metres per second) and
        // its corrected time; an unclocked one none.
        duif.setIndex(QStringLiteral("Ringkey"));
        QCOMPARE(duif.seek(QStringLiteral("3-0001234")), 0);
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
        QCOMPARE(rij(m_s->duif, "Ringkey", "4-7012345", {"Lid"}), QStringLiteral("<ontbreekt>"));
        QCOMPARE(rij(m_s->duif, "Ringkey", "3-0001234", {"Lid"}), QStringLiteral("24660001"));
    }

    // The golden file's line of its first pigeon of member 24660001 (-1: none).
    static qsizetype eersteDuifregel(const QList<QByteArray> &regels)
    {
        for (qsizetype k = 0; k < regels.size(); ++k)
            if (regels.at(k).startsWith("407246624660001MNL  23"))
                return k;
        return -1;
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
        QCOMPARE(rij(m_s->duif, "Ringkey", "3-0001234", {"Kontrole", "Lid"}), QStringLiteral("K99999999999|24660001"));
        QCOMPARE(rij(m_s->hok, "Pkey", "23-0001234", {"Korf"}), QStringLiteral("1"));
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
            QCOMPARE(rij(m_s->duif, "Ringkey", QStringLiteral("3-%1").arg(3000000 + n), {"Kontrole", "Lid"}),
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

QTEST_GUILESS_MAIN(TestRacefileReader)
#include "tst_racefilereader.moc"
