// Reading a mailbox over POP3S and IMAPS against a real Dovecot on 127.0.0.1,
// and taking the messages apart.

#include "taalsupport.h"
#include "core/support_smtp.h"
#include "platform/curlsupport.h"
#include "platform/mailbox.h"
#include "platform/mailmessage.h"
#include "platform/support_dovecot.h"

#include <QTest>

using namespace qor;
using qortest::Postbusserver;

// QTest keeps the values of a data row by their meta type, so addColumn and QFETCH need Protocol
// to be known as one.
Q_DECLARE_METATYPE(mailbox::Protocol)

class TestMailbox : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    // Declared after m_ca and therefore destroyed before it, so the certificate the server was
    // started with outlives the server.
    std::unique_ptr<Postbusserver> m_server;

    // Gives the account settings by value. A test may spoil its own copy (limit, password, CA
    // file, port) without touching the next test.
    mailbox::Server server(mailbox::Protocol p) const { return m_server->account(p, m_ca->cert()); }

    // The rows shared by the tests that must behave the same over both protocols. It is no slot,
    // because QTest would otherwise run it as a test of its own.
    static void protocollen()
    {
        QTest::addColumn<mailbox::Protocol>("protocol");
        QTest::newRow("pop3s") << mailbox::Protocol::Pop3;
        QTest::newRow("imaps") << mailbox::Protocol::Imap;
    }

private slots:
    void initTestCase()
    {
        QOR_VEREIST_DOVECOT();
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        // Filled by start() when it returns no server, so that the failure below reports the
        // reason.
        QString waarom;
        m_server = Postbusserver::start(*m_ca, &waarom);
        QVERIFY2(m_server, qPrintable(waarom));
    }

    // QTest calls this before every test function and again before every data row. The exact
    // message counts in the tests depend on it: without it the imaps row would also find what the
    // pop3s row left behind.
    void init() { m_server->leegmaken(); }

    void protocolForServer_data()
    {
        QTest::addColumn<QString>("naam");
        QTest::addColumn<int>("verwacht");   // -1 none, 0 POP3, 1 IMAP
        QTest::newRow("pop") << "pop.provider.nl" << 0;
        QTest::newRow("imap") << "imap.provider.nl" << 1;
        QTest::newRow("both: imap wins") << "pop-imap.provider.nl" << 1;
        // The name is compared as it stands, so a caller that wants POP.PROVIDER.NL recognised has
        // to put it in lower case first.
        QTest::newRow("capitals do not count") << "POP.PROVIDER.NL" << -1;
        QTest::newRow("neither") << "mail.provider.nl" << -1;
    }
    void protocolForServer()
    {
        QFETCH(QString, naam);
        QFETCH(int, verwacht);
        const auto p = mailbox::protocolForServer(naam);
        // No protocol becomes -1. The other numbers are the enumerator values themselves, so
        // changing the order of Protocol breaks the expected column.
        QCOMPARE(p.has_value() ? int(*p) : -1, verwacht);
    }

    void readAndDelete_data() { protocollen(); }
    void readAndDelete()
    {
        QFETCH(mailbox::Protocol, protocol);
        const QByteArray een = qortest::maakBericht("a@station.nl", "een", "eerste", {{"D1234A24.UDP", "regels\r\n"}});
        const QByteArray twee = qortest::maakBericht("b@station.nl", "twee", "tweede", {});
        QVERIFY(m_server->bezorg(een));
        QVERIFY(m_server->bezorg(twee));

        mailbox::Mailbox box(server(protocol));
        QVERIFY2(box.open(), qPrintable(box.error()));
        QCOMPARE(box.messages().size(), 2);
        QList<QString> onderwerpen;
        // Message numbers come from messages() and belong to this open session; fetch() and
        // remove() take them back.
        for (qint64 id : box.messages()) {
            const auto raw = box.fetch(id);
            QVERIFY(raw);
            onderwerpen << mailbox::parseMessage(*raw).subject;
        }
        // Compared as a list, so the order counts as well as the content.
        QCOMPARE(onderwerpen, (QList<QString>{"een", "twee"}));
        QVERIFY(box.remove(box.messages().first()));
        // Until the session is closed nothing is gone.
        QCOMPARE(m_server->aantal(), 2);
        // Closing is what carries out the deletion: the count on the server goes from 2 to 1 only
        // here. A caller that ignores a failing close() cannot know whether its deletions held.
        QVERIFY(box.close());
        QCOMPARE(m_server->aantal(), 1);

        // A new session shows which message is left: the second one, so the number passed to
        // remove() hit the right message.
        mailbox::Mailbox opnieuw(server(protocol));
        QVERIFY(opnieuw.open());
        QCOMPARE(opnieuw.messages().size(), 1);
        QCOMPARE(mailbox::parseMessage(*opnieuw.fetch(opnieuw.messages().first())).subject, QStringLiteral("twee"));
        QVERIFY(opnieuw.close());
    }

    // A message over the limit is not fetched, by its listed size, and the
    // session goes on: the deletions of the messages around it hold, and
    // only what the server confirmed counts as removed. A fetch that fails
    // on the server's side (a message number that is not there) costs the
    // connection; the deletions still go through on one session.
    void oversizeIsSkippedAndDeletionsHold_data() { protocollen(); }
    void oversizeIsSkippedAndDeletionsHold()
    {
        QFETCH(mailbox::Protocol, protocol);
        QVERIFY(m_server->bezorg(qortest::maakBericht("a@station.nl", "een", "eerste", {})));
        QVERIFY(m_server->bezorg(qortest::maakBericht("b@station.nl", "groot", "x", {{"foto.jpg", QByteArray(60000, 'f')}})));
        QVERIFY(m_server->bezorg(qortest::maakBericht("c@station.nl", "drie", "derde", {})));

        mailbox::Server s = server(protocol);
        // The limit lies between the two small messages and the one with 60000 bytes of
        // attachment, so exactly one is too large.
        s.maxMessageBytes = 20000;
        mailbox::Mailbox box(s);
        QVERIFY2(box.open(), qPrintable(box.error()));
        // The server numbers the messages in its own order: the large one is
        // found by its listed size.
        QList<qint64> klein = box.messages();
        QCOMPARE(klein.size(), 3);
        // 0 stands for not found; the check after the loop relies on message numbers being
        // positive.
        qint64 groot = 0;
        for (qint64 id : klein)
            if (box.tooLarge(id))
                groot = id;
        QVERIFY(groot > 0);
        // The listed size covers the whole message, headers included, and so exceeds the 60000
        // bytes of the attachment alone.
        QVERIFY(box.size(groot) > 60000);
        // From here klein holds just the two small messages, in the order of the session.
        klein.removeOne(groot);
        QVERIFY(!box.tooLarge(klein.at(0)) && !box.tooLarge(klein.at(1)));
        // Three messages must give three identities. givenUpOnceByIdentity depends on this: with a
        // shared identity, giving up one message would also give up another.
        QCOMPARE(QSet<QString>({box.identity(klein.at(0)), box.identity(klein.at(1)), box.identity(groot)}).size(), 3);

        QVERIFY(box.fetch(klein.at(0)));
        // The refusal leaves the session usable: the remove() below follows directly, without
        // opening again.
        QVERIFY(!box.fetch(groot));
        QVERIFY(box.error().contains(QLatin1String("te groot")));
        QVERIFY(box.remove(klein.at(0)));
        // A number far beyond the last message makes the server refuse. It is asked on purpose
        // after the first remove() and before the second fetch, so that the pending deletion has
        // to survive the lost connection and the next fetch has to work again.
        QVERIFY(!box.fetch(box.messages().last() + 1000));
        const auto tweede = box.fetch(klein.at(1));
        QVERIFY2(tweede, qPrintable(box.error()));
        // Either subject will do, because the server decides which small message comes first.
        QVERIFY(QStringList({"een", "drie"}).contains(mailbox::parseMessage(*tweede).subject));
        QVERIFY(box.remove(klein.at(1)));
        QVERIFY2(box.close(), qPrintable(box.error()));
        // Both deletions, the one from before the failed fetch and the one after it, are reported
        // in the order in which they were asked.
        QCOMPARE(box.removed(), klein);
        QCOMPARE(m_server->aantal(), 1);

        mailbox::Mailbox opnieuw(s);
        QVERIFY(opnieuw.open());
        QCOMPARE(opnieuw.messages().size(), 1);
        QVERIFY(opnieuw.tooLarge(opnieuw.messages().first()));
        QVERIFY(opnieuw.close());
        // This session asked for no deletion, so closing it reports none, and nothing carries over
        // from the earlier box.
        QCOMPARE(opnieuw.removed(), QList<qint64>());
    }

    // A message that cannot be fetched is given up by its identity: the
    // notice comes once, and later sessions do not try it again.
    void givenUpOnceByIdentity_data() { protocollen(); }
    void givenUpOnceByIdentity()
    {
        QFETCH(mailbox::Protocol, protocol);
        QVERIFY(m_server->bezorg(qortest::maakBericht("b@station.nl", "groot", "x", {{"foto.jpg", QByteArray(60000, 'f')}})));
        QVERIFY(m_server->bezorg(qortest::maakBericht("a@station.nl", "klein", "x", {})));
        mailbox::Server s = server(protocol);
        s.maxMessageBytes = 20000;
        // Lives outside the loop: each session gets a new Mailbox, and this memory is the only
        // thing that links them.
        mailbox::FetchMemory geheugen;
        QStringList meldingen;
        // First session: the large message is given up with a notice and the small one is fetched.
        // Second session: the same two outcomes, but no notice. Nothing is removed, so both
        // sessions see 2 messages.
        for (int sessie = 0; sessie < 2; ++sessie) {
            mailbox::Mailbox box(s);
            QVERIFY(box.open());
            QCOMPARE(box.messages().size(), 2);
            int opgehaald = 0, opgegeven = 0;
            for (qint64 id : box.messages()) {
                // givenUp is set in both sessions, notice only in the first. A caller can
                // therefore skip the message each time and still tell the user once.
                const mailbox::Fetched f = mailbox::fetchRemembered(box, id, geheugen);
                opgehaald += f.data ? 1 : 0;
                opgegeven += f.givenUp ? 1 : 0;
                if (!f.notice.isEmpty())
                    meldingen << f.notice;
            }
            QCOMPARE(opgehaald, 1);
            QCOMPARE(opgegeven, 1);
            QVERIFY(box.close());
        }
        // Counted over both sessions together, unlike the two counters above, which start at 0 in
        // each session.
        QCOMPARE(meldingen.size(), 1);
        QVERIFY(meldingen.first().contains(QLatin1String("te groot")));
        QCOMPARE(geheugen.givenUp.size(), 1);
    }

    void refusedConnections_data()
    {
        QTest::addColumn<mailbox::Protocol>("protocol");
        QTest::addColumn<QString>("fout");
        // Three faults for each of the two protocols, six rows in all.
        for (auto p : {mailbox::Protocol::Pop3, mailbox::Protocol::Imap}) {
            const char *naam = p == mailbox::Protocol::Pop3 ? "pop3s" : "imaps";
            QTest::addRow("%s wrong password", naam) << p << "password";
            QTest::addRow("%s untrusted certificate", naam) << p << "certificate";
            QTest::addRow("%s nobody listening", naam) << p << "port";
        }
    }
    void refusedConnections()
    {
        QFETCH(mailbox::Protocol, protocol);
        QFETCH(QString, fout);
        // Each row spoils one setting of an account that otherwise works, so the failure can only
        // come from that setting.
        mailbox::Server s = server(protocol);
        if (fout == QLatin1String("password"))
            s.password = QStringLiteral("fout-wachtwoord");
        else if (fout == QLatin1String("certificate"))
            s.caFile.clear();   // the system's CAs do not know the test certificate
        else
            s.port = 1;
        mailbox::Mailbox box(s);
        QVERIFY(!box.open());
        QVERIFY(!box.error().isEmpty());
        // The error text goes to the user, so the password may not appear in it, whatever the
        // cause of the failure.
        QVERIFY(!box.error().contains(s.password));
        // Said in Dutch: what failed, why, what to check.
        QVERIFY2(qortest::engelseWoorden(box.error()).isEmpty(), qPrintable(box.error()));
        QVERIFY2(box.error().contains(u'\n'), qPrintable(box.error()));
    }

    // The program's extra CA file vouches for a server the system does not know.
    void extraCaFileOfTheProgram()
    {
        mailbox::Server s = server(mailbox::Protocol::Imap);
        // Without a CA file this same account is refused in the "untrusted certificate" row, so a
        // successful open here is due to the extra source alone.
        s.caFile.clear();
        const QString ca = m_ca->cert();
        curlsupport::setExtraCaSource([ca] { return ca; });
        mailbox::Mailbox box(s);
        // The result is kept and checked only after the source is reset. The source holds for the
        // whole program, and a failing QVERIFY2 returns at once, which would leave it set for the
        // tests that follow.
        const bool open = box.open();
        curlsupport::setExtraCaSource(nullptr);
        QVERIFY2(open, qPrintable(box.error()));
        QVERIFY(box.close());
    }

    // namen and inhoud run in parallel: the first name belongs to the first content, in the order
    // of the parts in the message.
    void parseMessage_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("van");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<QList<QByteArray>>("inhoud");

        // The sender is the bare address in lower case, without the display name. A message
        // without MIME is text as a whole, with its last line end kept.
        QTest::newRow("no MIME") << QByteArray("From: Jan <Jan@Station.NL>\r\nSubject: x\r\n\r\nalleen tekst\r\n")
                                 << "jan@station.nl" << "alleen tekst\r\n" << QStringList() << QList<QByteArray>();
        QTest::newRow("two attachments")
            << qortest::maakBericht("d@x.nl", "s", "tekst", {{"D0001A24.UDP", "een"}, {"W0001A24.UDP", "twee"}})
            << "d@x.nl" << "tekst" << QStringList{"D0001A24.UDP", "W0001A24.UDP"}
            << QList<QByteArray>{"een", "twee"};
        // Multipart b sits inside part a. "Caf=E9 =" followed by a line end is one line: =E9 is é
        // in iso-8859-1 and the final = joins the next line, giving "Café open". The line end
        // before a boundary belongs to the boundary, not to the part. One file name is
        // percent-encoded and the other is an encoded word. The base64 is broken inside a group of
        // four (Z, m9v) and must still give "foo". The epilogue is dropped.
        QTest::newRow("encoded names, quoted-printable, nested")
            << QByteArray("From: =?UTF-8?Q?Ren=C3=A9?= <r@x.nl>\r\nContent-Type: multipart/mixed; boundary=a\r\n\r\n"
                          "--a\r\nContent-Type: multipart/alternative; boundary=\"b\"\r\n\r\n"
                          "--b\r\nContent-Type: text/plain; charset=iso-8859-1\r\n"
                          "Content-Transfer-Encoding: quoted-printable\r\n\r\nCaf=E9 =\r\nopen\r\n--b--\r\n"
                          "--a\r\nContent-Type: application/octet-stream\r\n"
                          "Content-Disposition: attachment; filename*=UTF-8''W%C3%A9.UDP\r\n\r\nraw\r\n"
                          "--a\r\nContent-Type: application/octet-stream; name=\"=?UTF-8?B?RDAwMDJBMjQuVURQ?=\"\r\n"
                          "Content-Transfer-Encoding: base64\r\n\r\nZ\r\nm9v\r\n"
                          "--a--\r\nepilogue\r\n")
            << "r@x.nl" << QString::fromUtf8("Café open") << QStringList{QString::fromUtf8("Wé.UDP"), "D0002A24.UDP"}
            << QList<QByteArray>{"raw", "foo"};
        // The parser does not shorten or clean a name, so code that makes a path from it has to
        // check the name itself first.
        QTest::newRow("hostile name is given as written")
            << qortest::maakBericht("h@x.nl", "s", "t", {{"../../etc/D0001A24.UDP", "x"}}) << "h@x.nl" << "t"
            << QStringList{"../../etc/D0001A24.UDP"} << QList<QByteArray>{"x"};
        // The closing --q-- is missing, as when a transfer breaks off. "abc" may be only a piece
        // of the file, so it is not offered as an attachment, while the sender is still read.
        QTest::newRow("unterminated multipart keeps no half part")
            << QByteArray("From: z@x.nl\r\nContent-Type: multipart/mixed; boundary=q\r\n\r\n--q\r\n"
                          "Content-Disposition: attachment; filename=a.UDP\r\n\r\nabc")
            << "z@x.nl" << "" << QStringList() << QList<QByteArray>();
    }
    void parseMessage()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, van);
        QFETCH(QString, tekst);
        QFETCH(QStringList, namen);
        QFETCH(QList<QByteArray>, inhoud);
        const mailbox::Message m = mailbox::parseMessage(raw);
        QCOMPARE(m.from, van);
        QCOMPARE(m.text, tekst);
        // Collected into lists first, so that a missing, extra or swapped attachment fails the
        // comparison.
        QStringList gevonden;
        QList<QByteArray> data;
        for (const auto &a : m.attachments) {
            gevonden << a.name;
            data << a.data;
        }
        QCOMPARE(gevonden, namen);
        QCOMPARE(data, inhoud);
    }
};

QTEST_GUILESS_MAIN(TestMailbox)
#include "tst_mailbox.moc"
