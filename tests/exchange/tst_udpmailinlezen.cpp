// One run of the automatic reading of mailed race files against a real
// mailbox (Dovecot, POP3S and IMAPS on 127.0.0.1): every race file of a mail
// read and filed once, resends, unknown senders, hostile attachment names,
// files the reader refuses, and a mailbox that cannot be reached.

#include "core/support_smtp.h"
#include "exchange/udpmailinlezen.h"
#include "platform/grid.h"
#include "platform/support_dovecot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qor;
using qortest::Postbusserver;

// Registers the enum with Qt's metatype system, so that addColumn and QFETCH can carry it through
// the test table. The macro specialises a Qt template, so it stands outside the anonymous
// namespace.
Q_DECLARE_METATYPE(mailbox::Protocol)

namespace {

const QString kStation = QStringLiteral("post@station1.nl");
const QString kLid = QStringLiteral("lid@leden.nl");

// A file that cannot be opened gives a marker text instead of empty bytes, so a missing file never
// passes for an empty one in a comparison.
QByteArray lees(const QString &pad)
{
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ontbreekt>");
}

} // namespace

// Starts one mail server for the whole class and empties it before each test row. Messages are
// delivered to the server, mailronde() fetches them, and the tests compare its counts with the
// reader's log, the race folder and what is left in the mailbox.
class TestUdpMailInlezen : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    // Declared after m_ca and so destroyed before it: the server does not outlive the certificate
    // it was started with.
    std::unique_ptr<Postbusserver> m_server;

    mailbox::Server server(mailbox::Protocol p) const { return m_server->account(p, m_ca->cert()); }

private slots:
    void initTestCase()
    {
        QOR_VEREIST_DOVECOT();
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        QString waarom;
        m_server = Postbusserver::start(*m_ca, &waarom);
        QVERIFY2(m_server, qPrintable(waarom));
    }

    // QtTest calls this before each data row too, so the pop3s and imaps rows both start from an
    // empty mailbox.
    void init() { m_server->leegmaken(); }

    void filesEveryRaceFileOnce_data()
    {
        QTest::addColumn<mailbox::Protocol>("protocol");
        QTest::newRow("pop3s") << mailbox::Protocol::Pop3;
        QTest::newRow("imaps") << mailbox::Protocol::Imap;
    }
    void filesEveryRaceFileOnce()
    {
        QFETCH(mailbox::Protocol, protocol);
        QTemporaryDir root;
        // The private folder below this one lies four levels under the root, so "../../../x" from
        // there ends in programma/x, still inside the tree that is searched afterwards.
        const QString ergens = root.filePath(QStringLiteral("programma/a/b"));
        QVERIFY(QDir().mkpath(ergens));
        racefile::MailInleesInvoer in;
        in.wedvluchtcode = QStringLiteral("a24");
        in.tijdelijkeMap = ergens + QStringLiteral("/udptemp");
        in.racemap = ergens + QStringLiteral("/transmit/A24");
        in.afzenders = {kStation, kLid};
        QVERIFY(racefile::tijdelijkeMapVoorbereiden(in.tijdelijkeMap));

        using B = QList<QPair<QString, QByteArray>>;
        // Messages 0 to 3 hold files that are read or already filed. The other five are an unknown
        // sender, a path in the attachment name, a mail without an attachment, a file of race B11
        // and a file the reader refuses.
        const QList<QByteArray> berichten = {
            qortest::maakBericht("Station 1 <Post@Station1.nl>", "twee bestanden", "D en W",
                                 B{{"WA241234.UDP", "W-inhoud"}, {"DA241234.UDP", "D-inhoud"}}),
            qortest::maakBericht(kStation, "nogmaals", "zelfde", B{{"DA241234.UDP", "D-inhoud"}}),
            qortest::maakBericht(kLid, "eerste versie", "v1", B{{"DA245678.UDP", "versie 1"}}),
            qortest::maakBericht(kLid, "verbeterd", "v2", B{{"DA245678.UDP", "versie 2"}}),
            qortest::maakBericht("vreemd@elders.nl", "van buiten", "x", B{{"DA249999.UDP", "vreemd"}}),
            qortest::maakBericht(kStation, "kwaadaardig", "x", B{{"../../../x/DA24HACK.UDP", "hack"}}),
            qortest::maakBericht(kStation, "gewone mail", "hallo", B{}),
            qortest::maakBericht(kStation, "andere vlucht", "x", B{{"DB111234.UDP", "andere"}}),
            qortest::maakBericht(kStation, "kapot", "x", B{{"DA244321.UDP", "KAPOT"}}),
        };
        // Delivery order counts: the second version of DA245678.UDP must come after the first for
        // "versie 2" to be the one that stays.
        for (const QByteArray &b : berichten)
            QVERIFY(m_server->bezorg(b));

        QStringList gelezen;
        // Takes the place of the race file reader and logs each call. The path check sits in a
        // lambda of its own because QVERIFY leaves with a bare return, which a lambda that returns
        // a LeesUitkomst cannot contain.
        const racefile::MailInlezer inlezer = [&](const QString &pad, const QString &naam) {
            // Saved inside the private folder, under the file's own name.
            [&] { QVERIFY(pad.startsWith(in.tijdelijkeMap + QLatin1Char('/'))); }();
            const QByteArray inhoud = lees(pad);
            gelezen << naam + QLatin1Char('=') + QString::fromLatin1(inhoud);
            return inhoud == "KAPOT" ? racefile::LeesUitkomst::Geweigerd : racefile::LeesUitkomst::Gelezen;
        };

        racefile::MailInleesGeheugen geheugen;
        const racefile::MailrondeUitkomst u = racefile::mailronde(server(protocol), in, geheugen, inlezer);
        QVERIFY2(u.verbonden, qPrintable(u.fout));
        QCOMPARE(u.berichten, 9);
        // W is attached before D in the first mail, yet D is read first. The resent DA241234.UDP
        // is not read again. The refused file is in the log as well, so there are five calls but
        // only 4 count as read.
        QCOMPARE(gelezen, (QStringList{"DA241234.UDP=D-inhoud", "WA241234.UDP=W-inhoud", "DA245678.UDP=versie 1",
                                       "DA245678.UDP=versie 2", "DA244321.UDP=KAPOT"}));
        QCOMPARE(u.gelezen, 4);
        QCOMPARE(u.verwijderd, 4);
        QCOMPARE(u.vastgehouden, 2);
        // Nine delivered less four deleted.
        QCOMPARE(m_server->aantal(), 5);
        QVERIFY(u.meldingen.join(u'\n').contains(QStringLiteral("vreemd@elders.nl")));
        QVERIFY(u.meldingen.join(u'\n').contains(QStringLiteral("DA244321.UDP")));

        QCOMPARE(lees(in.racemap + QStringLiteral("/DA241234.UDP")), QByteArray("D-inhoud"));
        QCOMPARE(lees(in.racemap + QStringLiteral("/WA241234.UDP")), QByteArray("W-inhoud"));
        QCOMPARE(lees(in.racemap + QStringLiteral("/DA245678.UDP")), QByteArray("versie 2"));
        QVERIFY(lees(in.racemap + QStringLiteral("/Mail-WA241234.txt")).contains("twee bestanden"));
        QVERIFY(lees(in.racemap + QStringLiteral("/Mail-DA245678.txt")).contains("verbeterd"));
        QVERIFY(!QFile::exists(in.racemap + QStringLiteral("/DA249999.UDP")));
        QVERIFY(!QFile::exists(in.racemap + QStringLiteral("/DA244321.UDP")));
        // The pair counts the D files first and then the W files: DA241234 and DA245678 against
        // WA241234.
        QCOMPARE(racefile::telRacebestanden(in.racemap, in.wedvluchtcode), (QPair<int, int>{2, 1}));
        // Nothing of the hostile name landed anywhere, and the private folder is empty again.
        QDirIterator alles(root.path(), QDir::Files, QDirIterator::Subdirectories);
        while (alles.hasNext())
            QVERIFY2(!alles.next().contains(QLatin1String("HACK")), qPrintable(alles.filePath()));
        QCOMPARE(QDir(in.tijdelijkeMap).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QFile::permissions(in.tijdelijkeMap) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());

        // The next run meets only what was held: nothing is read twice.
        gelezen.clear();
        // The same memory is passed on, so even the refused DA244321.UDP, still in the mailbox, is
        // not offered to the reader again.
        const racefile::MailrondeUitkomst tweede = racefile::mailronde(server(protocol), in, geheugen, inlezer);
        QVERIFY(tweede.verbonden);
        QCOMPARE(tweede.berichten, 5);
        QCOMPARE(gelezen, QStringList());
        QCOMPARE(tweede.verwijderd, 0);

        // After a restart (a fresh memory) the filed files are still known.
        m_server->leegmaken();
        // With an empty memory only the race folder can show that both files were filed before.
        // The mail is then deleted without a call to the reader.
        QVERIFY(m_server->bezorg(berichten.at(0)));
        racefile::MailInleesGeheugen vers;
        const racefile::MailrondeUitkomst derde = racefile::mailronde(server(protocol), in, vers, inlezer);
        QCOMPARE(gelezen, QStringList());
        QCOMPARE(derde.verwijderd, 1);
        QCOMPARE(m_server->aantal(), 0);
    }

    // The server does answer here; the wrong password stops the run. A failed login thus counts as
    // not connected and must give an error text.
    void unreachableMailboxIsReported()
    {
        racefile::MailInleesInvoer in;
        in.wedvluchtcode = QStringLiteral("A24");
        racefile::MailInleesGeheugen geheugen;
        mailbox::Server s = server(mailbox::Protocol::Pop3);
        s.password = QStringLiteral("verkeerd");
        const racefile::MailrondeUitkomst u
            = racefile::mailronde(s, in, geheugen, [](const QString &, const QString &) {
                  return racefile::LeesUitkomst::Gelezen;
              });
        QVERIFY(!u.verbonden);
        QVERIFY(!u.fout.isEmpty());
    }

    void allowedSenders()
    {
        Grid boek;
        boek.setRows(4);
        boek.setCols(3);
        boek.setFixedRows(1);
        boek.setTextMatrix(0, 1, QStringLiteral("E-Mail adres"));
        boek.setTextMatrix(1, 1, QStringLiteral(" Post@Station1.NL "));
        boek.setTextMatrix(2, 1, QStringLiteral("geen adres"));
        RecordStore geenLeden;
        QCOMPARE(racefile::toegestaneAfzenders(boek, geenLeden), (QSet<QString>{"post@station1.nl"}));
    }
};

QTEST_GUILESS_MAIN(TestUdpMailInlezen)
#include "tst_udpmailinlezen.moc"
