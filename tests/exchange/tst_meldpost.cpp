// The report station's mailbox cycle against real peers on 127.0.0.1: a
// Dovecot mailbox (POP3S), an SMTP server for the replies and an HTTPS stub
// of the reporting service. Reports of the race come in as rows, rejected
// ones are answered and removed, mail of unknown senders, mail without a
// report and reports of another race stay untouched, late reports are
// marked, and the forwarding is judged by the service's status.

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "core/support_smtp.h"
#include "httpsupport.h"
#include "platform/support_dovecot.h"

#include "core/email.h"
#include "core/globals.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "core/uitslagkoppen.h"
#include "exchange/meldpost.h"
#include "exchange/meldregel.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

using namespace qor;
using namespace qor::meldpost;
using qortest::Postbusserver;

namespace {

const QString kLid = QStringLiteral("jansen@leden.test");
const QString kStation = QStringLiteral("post@station1.test");
const QDateTime kLos(QDate(2024, 5, 18), QTime(7, 0));

// The line is built by meldregel itself, so the tests follow its format. A ring such as 4-1234567
// carries a one-digit year and comes back in the table as 24-1234567. The default loscode matches
// the race; another value makes it a report of another race.
QString regel(const QString &lidnr, const QString &ring, const QTime &aankomst, const QTime &gemeld,
              qint32 loscode = 471)
{
    meldregel::Melding m;
    m.npoLoscode = loscode;
    m.lidnr = lidnr;
    m.ringtekst = QStringLiteral("R ") + ring;
    m.aankomst = QDateTime(kLos.date(), aankomst);
    m.verzonden = QDateTime(kLos.date(), gemeld);
    m.station = QStringLiteral("1234");
    return meldregel::regel(m);
}

} // namespace

// The mailbox, the SMTP server and the service stub run for the whole class. init empties the
// mailbox, the tables and the fetch memory, but does not touch the logs of the other two servers.
// A test delivers messages, runs meldronde and then compares the returned Ronde with the table
// rows and with what the peers hold.
class TestMeldpost : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    std::unique_ptr<Postbusserver> m_postbus;
    std::unique_ptr<qortest::SmtpServer> m_smtp;
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    qortest::HttpServer m_dienst;
    Grid m_tabel, m_leden, m_gezet;
    // What meldronde remembers of the mailbox between cycles. Passing the same object twice keeps
    // the second cycle quiet about a large message already reported.
    mailbox::FetchMemory m_ophalen;

    // Returns a fresh value built from the running peers and the current race, so a test can
    // change a setting such as the size limit for itself alone. The peers and globals() must be
    // set up before the call.
    Rondeinvoer invoer() const
    {
        Rondeinvoer in;
        in.server = m_postbus->account(mailbox::Protocol::Pop3, m_ca->cert());
        in.afzenders = {kLid, kStation};
        in.org = QStringLiteral("A01");
        in.npoLoscode = 471;
        in.wedvluchtcode = QStringLiteral("A24");
        in.wedvlucht = globals().wedvlucht;
        // Lateness counts the minute boundaries crossed. From 12:00:10 to 12:20:50 is more than 20
        // minutes but crosses 20 boundaries, so it is in time; 12:01 to 12:22 crosses 21 and is
        // late.
        in.teLaat = 20;
        in.doorsturen = true;
        in.meldserver = QStringLiteral("127.0.0.1:%1").arg(m_dienst.port());
        in.meldsleutel = QStringLiteral("sleutel-123");
        in.httpOpties.caBestand = m_ca->cert();
        in.httpOpties.totaalTimeoutSec = 10;
        return in;
    }
    // meldronde gets this function to answer rejected reports; its result tells whether the mail
    // was sent. It captures this, so it may not outlive the test object.
    Afwijzer afwijzer()
    {
        return [this](const QString &aan, const QString &onderwerp, const QString &tekst) {
            return mailversturen(aan, QStringLiteral("meldpost@club.test"), onderwerp, tekst,
                                 QStringLiteral("127.0.0.1"), m_smtp->port, qortest::SmtpServer::kUser,
                                 qortest::SmtpServer::kPassword, QString(), 1, 0, QString(), QString())
                .gelukt;
        };
    }
    int rijVan(const QString &ringkey) const { return m_tabel.findRow(ringkey, Aluring); }

private slots:
    void initTestCase()
    {
        QOR_VEREIST_DOVECOT();
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        QString waarom;
        m_postbus = Postbusserver::start(*m_ca, &waarom);
        QVERIFY2(m_postbus, qPrintable(waarom));
        m_smtp = qortest::SmtpServer::start(*m_ca);
        QVERIFY(m_smtp);
        QVERIFY(m_dienst.start(QString(), m_ca->cert(), m_ca->key()));
    }

    void init()
    {
        m_postbus->leegmaken();
        // Goes together with the emptied mailbox: what was remembered of an earlier test's
        // messages must not steer this one.
        m_ophalen = {};
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(kLos.date(), QTime(12, 0))));
        qortest::inkorfwedvlucht(false);
        Globals &g = globals();
        // Set after the reset above, so that it cannot undo them. The code 471 must equal
        // npoLoscode in invoer and the default in regel, or the reports count as another race.
        g.losdatum = kLos;
        g.npo_loscode = 471;
        g.losplaatsbreedte = QStringLiteral("+470449.10");
        g.losplaatslengte = QStringLiteral("+022348.20");
        g.Welke_snelheid = 1;
        qortest::lid(QStringLiteral("12340001"), QStringLiteral("Jansen"), QStringLiteral("1234"));
        // Both coordinates are zero: the member exists, but the report is rejected with "Geen
        // coordinaten".
        qortest::lid(QStringLiteral("12340002"), QStringLiteral("Pieters"), QStringLiteral("1234"),
                     QStringLiteral("0"), QStringLiteral("0"));
        // The pool sheet of the first member. OrgLid is Org and Lid joined, A01 and 12340001.
        // Inleg 6 returns as Mee in the report row, and the number 3 of the pigeon basketed below
        // returns as Gett.
        RecordStore &vs = shared().vspoule;
        vs.addNew();
        vs.setField(QStringLiteral("Lid"), QStringLiteral("12340001"));
        vs.setField(QStringLiteral("Org"), QStringLiteral("A01"));
        vs.setField(QStringLiteral("OrgLid"), QStringLiteral("A0112340001"));
        vs.setField(QStringLiteral("Lokaal"), QStringLiteral("1234"));
        vs.setField(QStringLiteral("Inleg"), 6);
        QVERIFY(vs.update());
        qortest::duif(QStringLiteral("12340001"), QStringLiteral("24"), QStringLiteral("1234567"), 3);
        RecordStore gesloten;
        m_tabel.clear();
        m_gezet.setRows(0);
        uitslagkoppen({m_tabel, m_leden, m_gezet}, QString(), gesloten, gesloten, 1);
    }
    void cleanup()
    {
        Clock::setInstance(nullptr);
        qortest::resetProgramState();
        m_folder.reset();
    }

    void reportsInRejectsOutOthersStay()
    {
        const QString ander = QStringLiteral("vreemd@elders.test");
        const QList<QByteArray> berichten = {
            // Accepted: the basketed pigeon, in time; a pigeon not basketed, late.
            qortest::maakBericht(kLid, regel("12340001", "4-1234567", QTime(12, 0, 10), QTime(12, 20, 50)), "melding", {}),
            qortest::maakBericht("Jansen <Jansen@Leden.test>",
                                 regel("12340001", "4-7654321", QTime(12, 1), QTime(12, 22)), "melding", {}),
            // Rejected with a reply: an unknown member, a member without coordinates.
            qortest::maakBericht(kStation, regel("99990001", "4-1111111", QTime(12, 2), QTime(12, 3)), "x", {}),
            qortest::maakBericht(kStation, regel("12340002", "4-2222222", QTime(12, 2), QTime(12, 3)), "x", {}),
            // Left alone: a stranger's report, an ordinary mail, another race.
            qortest::maakBericht(ander, regel("12340001", "4-3333333", QTime(12, 2), QTime(12, 3)), "x", {}),
            qortest::maakBericht(kLid, "Uitslag vorige week", "Hallo", {}),
            qortest::maakBericht(kLid, regel("12340001", "4-4444444", QTime(12, 2), QTime(12, 3), 999), "x", {}),
        };
        // The order of delivery matters: the replies and the forwarded requests are checked below
        // by their index.
        for (const QByteArray &b : berichten)
            QVERIFY(m_postbus->bezorg(b));

        QStringList boxen;
        const Melder melder = [&](const QString &t, const QString &, bool) { boxen << t; };
        const Ronde u = meldronde(m_tabel, invoer(), melder, afwijzer(), m_ophalen);
        QVERIFY2(u.verbonden, qPrintable(u.fout));
        // Two entered, two rejected and three left make the seven. The first four are deleted, so
        // the mailbox itself must still hold three.
        QCOMPARE(u.berichten, 7);
        QCOMPARE(u.ingevoerd, 2);
        QCOMPARE(u.afgewezen, 2);
        QCOMPARE(u.blijven, 3);
        QCOMPARE(m_postbus->aantal(), 3);
        QCOMPARE(boxen, QStringList());
        QVERIFY(u.meldingen.join(u'\n').contains(ander));

        // The basketed pigeon: member, distance, speed, pool sheet, number.
        const int r = rijVan(QStringLiteral("24-1234567"));
        QVERIFY(r >= kEersteRij);
        QCOMPARE(m_tabel.textMatrix(r, Lidnr), QStringLiteral("12340001"));
        QVERIFY(m_tabel.textMatrix(r, Naam).contains(QLatin1String("Jansen")));
        const double afstand = m_tabel.valueMatrix(r, Afstand);
        QVERIFY(afstand > 500000 && afstand < 700000);
        QCOMPARE(m_tabel.textMatrix(r, Constatage), QStringLiteral("18-05-2024 12:00:10"));
        QVERIFY(m_tabel.textMatrix(r, Snelheid).contains(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d\\d$"))));
        // 07:00:00 to 12:00:10 is 18010 seconds, and the speed is in metres per minute: 600000 m
        // would give 600000 / 18010 * 60 = 1998.89. The cell holds two decimals, hence the
        // tolerance.
        QVERIFY(qAbs(m_tabel.valueMatrix(r, Snelheid) - afstand / 18010.0 * 60) < 0.1);
        QCOMPARE(m_tabel.textMatrix(r, Meldtijd), QStringLiteral("18-05-2024 12:20:50"));
        QCOMPARE(m_tabel.textMatrix(r, Lokaal), QStringLiteral("1234"));
        QCOMPARE(m_tabel.textMatrix(r, Mee), QStringLiteral("6"));
        QCOMPARE(m_tabel.textMatrix(r, Gett), QStringLiteral("3"));
        // 20 minute boundaries crossed: in time.
        QVERIFY(!m_tabel.cellBackColor(r, Meldtijd).isValid());

        // Not basketed: the reported key, pigeon number 0; 21 minutes: late.
        const int laat = rijVan(QStringLiteral("24-7654321"));
        QVERIFY(laat >= kEersteRij);
        QCOMPARE(m_tabel.textMatrix(laat, Gett), QStringLiteral("0"));
        QCOMPARE(m_tabel.cellBackColor(laat, Meldtijd), QColor(Qt::red));

        // The replies, only to the senders.
        const QList<QJsonObject> ontvangen = m_smtp->received();
        // An absolute count, which holds because this test runs first and init does not empty the
        // log. An earlier test that causes replies or forwards would upset this count or that of
        // the requests below.
        QCOMPARE(ontvangen.size(), 2);
        QCOMPARE(qortest::ontvangers(ontvangen.at(0)), QStringList{kStation});
        QCOMPARE(ontvangen.at(0).value("subject").toString(),
                 QStringLiteral("(Melden mislukt!) Duif: 24-1111111 melden voor wedvlucht: BOURGES mislukt."));
        QVERIFY(ontvangen.at(0).value("body").toString().contains(QLatin1String("niet in het ledenbestand")));
        QVERIFY(ontvangen.at(1).value("body").toString().contains(QLatin1String("Geen coordinaten")));

        // Both accepted reports were forwarded with the line and the key.
        QCOMPARE(u.status, QStringLiteral("Melden naar Zezaridov = OK"));
        const QStringList verzoeken = m_dienst.requests();
        QCOMPARE(verzoeken.size(), 2);
        // The line travels as a query value, so @ is written %40 and the / in the ring %2F. The
        // ring goes out with its one-digit year, as 4/1234567.
        QVERIFY2(verzoeken.at(0).startsWith(QLatin1String("GET /api/melden/v1/?apikey=sleutel-123&meldstring=%40Melden%40471%4012340001%404%2F1234567%40")),
                 qPrintable(verzoeken.at(0)));
        QVERIFY(!verzoeken.at(0).contains(QLatin1Char(' ') + QLatin1String("@")));

        // A second report of the late pigeon, now in time, rewrites its row.
        m_postbus->leegmaken();
        // The messages left over were cleared first, so the cycle sees this one alone. The row is
        // found by its ring: the row count stays the same, and 12:01 to 12:05 is in time, so the
        // red mark goes.
        QVERIFY(m_postbus->bezorg(qortest::maakBericht(kLid, regel("12340001", "4-7654321", QTime(12, 1), QTime(12, 5)),
                                                       "melding", {})));
        const int rijen = m_tabel.rows();
        const Ronde tweede = meldronde(m_tabel, invoer(), melder, afwijzer(), m_ophalen);
        QCOMPARE(tweede.ingevoerd, 1);
        QCOMPARE(m_tabel.rows(), rijen);
        QCOMPARE(m_tabel.textMatrix(laat, Meldtijd), QStringLiteral("18-05-2024 12:05:00"));
        QVERIFY(!m_tabel.cellBackColor(laat, Meldtijd).isValid());
    }

    void forwardingJudgedByStatusAndTallyRows()
    {
        Rondeinvoer in = invoer();
        in.meldserver = QStringLiteral("127.0.0.1:1");   // nobody answers
        in.httpOpties.verbindTimeoutSec = 2;
        // A tally report has the layout of an ordinary one with another keyword, so it is made by
        // swapping @Melden@ for @Turven@.
        QString turven = regel("12340001", "4-1234567", QTime(12, 0), QTime(12, 1));
        turven.replace(QLatin1String("@Melden@"), QLatin1String("@Turven@"));
        QVERIFY(m_postbus->bezorg(qortest::maakBericht(kLid, regel("12340001", "4-1234567", QTime(12, 0), QTime(12, 1)),
                                                       "x", {})));
        QVERIFY(m_postbus->bezorg(qortest::maakBericht(kStation, turven, "x", {})));
        const Ronde u = meldronde(m_tabel, in, [](const QString &, const QString &, bool) {}, afwijzer(), m_ophalen);
        // A failed forward makes the status NOK but does not hold the reports back: both are
        // entered and, as checked below, removed from the mailbox.
        QCOMPARE(u.ingevoerd, 2);
        QCOMPARE(u.status, QStringLiteral("Melden naar Zezaridov = NOK"));
        // The access key is part of the request address, so an error text that quotes the address
        // would show it.
        QVERIFY(!u.meldingen.join(u'\n').contains(QLatin1String("sleutel-123")));
        QCOMPARE(m_postbus->aantal(), 0);

        // A tally report does not keep its own ring: it is filed under 0/0000000 with the speed
        // -999999, lower than a real speed. The row is read before sorteren, which can move it.
        const int turf = m_tabel.findRow(QStringLiteral("0/0000000"), Aluring);
        QVERIFY(turf >= kEersteRij);
        QCOMPARE(m_tabel.cellChecked(turf, Turven), CellCheck::Checked);
        QCOMPARE(m_tabel.textMatrix(turf, Snelheid), QStringLiteral("-999999"));
        QCOMPARE(m_tabel.textMatrix(turf, Lokaal), QStringLiteral("1234"));
        // Ranked, the tally row sorts last.
        sorteren(m_tabel);
        QCOMPARE(m_tabel.textMatrix(m_tabel.rows() - 1, Aluring), QStringLiteral("0/0000000"));
        QCOMPARE(m_tabel.textMatrix(kEersteRij, Klassering), QStringLiteral("1"));
    }

    // A message too large to fetch sits between two rejected reports: it is
    // skipped by its listed size, the session goes on, and both rejected
    // reports are deleted, so the next cycle answers nobody again. The user
    // hears once of the large message, which stays in the mailbox.
    void oversizeMessageKeepsTheDeletions()
    {
        Rondeinvoer in = invoer();
        in.doorsturen = false;
        // The limit is 16384 bytes. The photo has 40000 bytes even before encoding, so its message
        // is over it, while the short reports stay under.
        in.server.maxMessageBytes = 16 * 1024;
        QVERIFY(m_postbus->bezorg(
            qortest::maakBericht(kStation, regel("99990001", "4-1111111", QTime(12, 2), QTime(12, 3)), "x", {})));
        QVERIFY(m_postbus->bezorg(qortest::maakBericht(kLid, "Foto's", "kijk", {{"foto.jpg", QByteArray(40000, 'f')}})));
        QVERIFY(m_postbus->bezorg(
            qortest::maakBericht(kStation, regel("99990002", "4-2222222", QTime(12, 2), QTime(12, 3)), "x", {})));
        // Replies to earlier tests may still be in the log, so the two new ones are counted from
        // here.
        const int voor = int(m_smtp->received().size());
        const auto stil = [](const QString &, const QString &, bool) {};

        const Ronde eerste = meldronde(m_tabel, in, stil, afwijzer(), m_ophalen);
        QCOMPARE(eerste.afgewezen, 2);
        QCOMPARE(eerste.verwijderd, 2);
        QCOMPARE(eerste.blijven, 1);
        QCOMPARE(m_postbus->aantal(), 1);
        QCOMPARE(m_smtp->received().size(), voor + 2);
        // The two rejections add nothing to meldingen; the one entry is about the large message.
        QCOMPARE(eerste.meldingen.size(), 1);
        QVERIFY2(eerste.meldingen.first().contains(QLatin1String("te groot")), qPrintable(eerste.meldingen.first()));

        // The same m_ophalen is passed again. The large message is still in the mailbox but was
        // reported before, so nothing is said; the two rejected reports are gone, so no reply is
        // sent.
        const Ronde tweede = meldronde(m_tabel, in, stil, afwijzer(), m_ophalen);
        QCOMPARE(tweede.afgewezen, 0);
        QCOMPARE(tweede.verwijderd, 0);
        QCOMPARE(tweede.meldingen, QStringList());
        QCOMPARE(m_smtp->received().size(), voor + 2);
        QCOMPARE(m_postbus->aantal(), 1);
    }

    void unreachableMailboxIsReported()
    {
        Rondeinvoer in = invoer();
        // The server is up but the login fails: verbonden covers the login too, not just the
        // connection.
        in.server.password = QStringLiteral("Verkeerd-Wachtwoord9");
        QVERIFY(m_postbus->bezorg(qortest::maakBericht(kLid, regel("12340001", "4-1234567", QTime(12, 0), QTime(12, 1)),
                                                       "x", {})));
        const Ronde u = meldronde(m_tabel, in, [](const QString &, const QString &, bool) {}, afwijzer(), m_ophalen);
        QVERIFY(!u.verbonden);
        QVERIFY(!u.fout.isEmpty());
        QVERIFY(!u.fout.contains(in.server.password));
        // A row count of kEersteRij means headings alone. Together with the message still in the
        // mailbox it shows that the failed cycle entered and removed nothing.
        QCOMPARE(m_tabel.rows(), kEersteRij);
        QCOMPARE(m_postbus->aantal(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMeldpost)
#include "tst_meldpost.moc"
