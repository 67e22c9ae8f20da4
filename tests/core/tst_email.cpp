// Sending mail against a real SMTP server on 127.0.0.1 (tests/scripts/smtpserver.py)
// with a throw-away certificate that the test trusts as its CA.

#include "core/email.h"
#include "core/windows/emailmelding.h"
#include "platform/smtp.h"
#include "platform/windows/dialogs.h"

#include "core/support_smtp.h"
#include "taalsupport.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qor;

namespace {

using qortest::SmtpServer;
// Login the tests send; sentMessageArrives compares it with the name the server recorded.
const QString kUser = SmtpServer::kUser;
const QString kPassword = SmtpServer::kPassword;

} // namespace

// Each test sends mail to a local server and then compares what that server recorded with what
// went in, along with mailgelukt() and the dialogs shown. Qt Test runs the slots in the order they
// are declared. sentMessageArrives expects exactly one message on the shared server and reads its
// 1.eml, so it has to stay ahead of the other tests that send there.
class TestEmail : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Has to exist before a server is started, as startServer dereferences it. Its cert() path is
    // what failureIsReported puts back in QOR_SMTP_CAFILE.
    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    // One server for several tests. Its list of received messages keeps growing, so tests after
    // the first compare with a count taken beforehand.
    std::unique_ptr<SmtpServer> m_starttls;
    // Shared with the dialog service. A new one for each test or data row means shown and
    // messageAnswers carry nothing over from the one before.
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    // Call it only after initTestCase has made m_ca. The callers check the pointer they get before
    // using it.
    std::unique_ptr<SmtpServer> startServer(const QString &mode) { return SmtpServer::start(*m_ca, mode); }

    // Listening on port 0 lets the system pick a free port; after close() nothing listens there,
    // so a connection is refused. The number is read before close(), because a closed QTcpServer
    // reports port 0.
    static int closedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const int port = probe.serverPort();
        probe.close();
        return port;
    }

private slots:
    // A failure here makes Qt Test skip all the test functions, so they can rely on m_ca and
    // m_starttls being set.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // execute() returns the exit code, or a negative value when python3 cannot be started or
        // crashes, so the one comparison with 0 covers a missing interpreter as well as a missing
        // module.
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")}) != 0)
            QFAIL("python3-aiosmtpd is not installed (tools/install-deps)");
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        m_starttls = startServer(QStringLiteral("starttls"));
        QVERIFY(m_starttls);
    }

    void init()
    {
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
    }

    // Qt Test also calls this after a failed test, so the scripted dialogs do not stay installed.
    void cleanup() { setDialogService(nullptr); }

    void cleanupTestCase()
    {
        // The server goes first, while the certificate it was started with still exists.
        m_starttls.reset();
        qunsetenv("QOR_SMTP_CAFILE");
    }

    // The whole message arrives over STARTTLS: trimmed subject (with an accent),
    // the body byte for byte, the attachment, every recipient, no Bcc header.
    // SSL 0 on a port other than 465 still goes over STARTTLS.
    void sentMessageArrives()
    {
        const QString attachment = m_dir.filePath(QStringLiteral("Uitslag-Café.pdf"));
        QByteArray content("%PDF-1.4\n");
        // 3000 bytes run through all 256 values eleven times and a bit, so NUL, CR, LF and bytes
        // above 127 are all in the attachment. Any text conversion on the way would show in the
        // comparison at the end.
        for (int i = 0; i < 3000; ++i)
            content.append(char(i % 256));
        QVERIFY(qortest::writeAll(attachment, content));
        // The empty line, the accent and the two spaces at the end, with no line break after them,
        // show up a body that is trimmed, re-wrapped or completed with a newline.
        const QString body = QStringLiteral("Hallo sportvriend,\r\n\r\nIn de bijlage: de uitslag.\r\nGroet, Jürgen  ");

        // Set to the opposite of the expected value, so that the 1 checked below can only come
        // from this call.
        mailgelukt() = 0;
        // The spaces around addresses, host, user and password are deliberate: login and sender
        // are compared below without them. The recipients come as one string split at the
        // semicolon, one bare and one as "Name <address>".
        QVERIFY(verstuuremail(QStringLiteral("  lid1@example.nl; Lid Twee <lid2@example.nl> "),
                      QStringLiteral(" vereniging@example.nl "),
                      QStringLiteral("  Uitslag wedvlucht Création  "), body,
                      QStringLiteral(" 127.0.0.1 "), m_starttls->port,
                      QStringLiteral(" ") + kUser + QStringLiteral(" "),
                      QStringLiteral(" ") + kPassword + QStringLiteral(" "),
                      attachment, 1, 0, QStringLiteral("kopie@example.nl"),
                      QStringLiteral("geheim@example.nl"))
                    .gelukt);
        QCOMPARE(mailgelukt(), qint16(1));
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->messages().join(u'|')));

        const QList<QJsonObject> got = m_starttls->received();
        QCOMPARE(got.size(), 1);
        const QJsonObject m = got.first();
        QVERIFY(m.value(u"tls").toBool());
        QCOMPARE(m.value(u"login").toString(), kUser);
        QCOMPARE(m.value(u"mail_from").toString(), QStringLiteral("vereniging@example.nl"));
        QStringList rcpt;
        for (const auto &v : m.value(u"rcpt_tos").toArray())
            rcpt << v.toString();
        // These are the envelope recipients, reduced to bare addresses and in the order To, Cc,
        // Bcc. The Bcc address has to be here, since the headers must not carry it.
        QCOMPARE(rcpt, (QStringList{QStringLiteral("lid1@example.nl"), QStringLiteral("lid2@example.nl"),
                                    QStringLiteral("kopie@example.nl"), QStringLiteral("geheim@example.nl")}));
        QCOMPARE(m.value(u"subject").toString(), QStringLiteral("Uitslag wedvlucht Création"));
        QCOMPARE(m.value(u"body").toString(), body);

        // Header names are case-insensitive, so the keys are lower-cased before the lookups. If a
        // header occurred twice, the map would keep the last value.
        QMap<QString, QString> headers;
        for (const auto &h : m.value(u"headers").toArray())
            headers.insert(h.toArray().at(0).toString().toLower(), h.toArray().at(1).toString());
        QCOMPARE(headers.value(u"from"_qs), QStringLiteral("vereniging@example.nl"));
        QCOMPARE(headers.value(u"sender"_qs), QStringLiteral("vereniging@example.nl"));
        QCOMPARE(headers.value(u"reply-to"_qs), QStringLiteral("vereniging@example.nl"));
        QVERIFY(headers.value(u"to"_qs).contains(u"lid2@example.nl"));
        QCOMPARE(headers.value(u"cc"_qs), QStringLiteral("kopie@example.nl"));
        QVERIFY(!headers.contains(u"bcc"_qs));
        // The map shows only that no header is called Bcc; the raw message is searched too, so
        // that the address does not turn up under another header or in the text.
        const QByteArray raw = qortest::readAll(m_starttls->maildir + QStringLiteral("/1.eml"));
        QVERIFY(!raw.contains("geheim@example.nl"));

        const QJsonArray att = m.value(u"attachments").toArray();
        QCOMPARE(att.size(), 1);
        QCOMPARE(att.at(0).toObject().value(u"filename").toString(), QStringLiteral("Uitslag-Café.pdf"));
        QCOMPARE(QByteArray::fromBase64(att.at(0).toObject().value(u"data").toString().toLatin1()), content);
    }

    // A message without attachment, and two attachments joined by " ; ".
    void attachmentsNoneOrSeveral()
    {
        const QString a = m_dir.filePath(QStringLiteral("a.txt"));
        const QString b = m_dir.filePath(QStringLiteral("b.txt"));
        QVERIFY(qortest::writeAll(a, "een"));
        QVERIFY(qortest::writeAll(b, "twee"));
        // Earlier tests may have left messages on the shared server; the two sent here are at
        // before and before + 1.
        const int before = m_starttls->received().size();
        // A string of only a space counts as no attachment. The second value must give two files,
        // with the spaces around the semicolon not taken as part of the paths.
        for (const QString &bijlage : {QStringLiteral(" "), a + QStringLiteral(" ; ") + b}) {
            QVERIFY(verstuuremail(QStringLiteral("lid@example.nl"), QStringLiteral("van@example.nl"),
                          QStringLiteral("Email testen"), QStringLiteral("tekst"),
                          QStringLiteral("127.0.0.1"), m_starttls->port, kUser, kPassword, bijlage,
                          0, 1, QStringLiteral(" "), QStringLiteral(" "))
                        .gelukt);
            QCOMPARE(mailgelukt(), qint16(1));
        }
        const QList<QJsonObject> got = m_starttls->received();
        QCOMPARE(got.size(), before + 2);
        QCOMPARE(got.at(before).value(u"attachments").toArray().size(), 0);
        // Cc and Bcc were a single space each, which must not become a recipient: only the To
        // address is left.
        QCOMPARE(got.at(before).value(u"rcpt_tos").toArray().size(), 1);
        const QJsonArray two = got.at(before + 1).value(u"attachments").toArray();
        QCOMPARE(two.size(), 2);
        QCOMPARE(two.at(1).toObject().value(u"filename").toString(), QStringLiteral("b.txt"));
    }

    // Port 465 means TLS from the first byte; the transport speaks it.
    void implicitTls()
    {
        QCOMPARE(smtp::securityForPort(465), smtp::Security::ImplicitTls);
        QCOMPARE(smtp::securityForPort(587), smtp::Security::StartTls);
        QCOMPARE(smtp::securityForPort(25), smtp::Security::StartTls);
        // The test server listens on a port of its own, so the security is set by hand below
        // instead of being derived from the port, and smtp::send is called directly rather than
        // through verstuuremail.
        auto server = startServer(QStringLiteral("implicit"));
        QVERIFY(server);
        smtp::Server s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = server->port;
        s.security = smtp::Security::ImplicitTls;
        s.user = kUser;
        s.password = kPassword;
        smtp::Message msg;
        msg.from = QStringLiteral("van@example.nl");
        msg.to = {QStringLiteral("aan@example.nl")};
        msg.subject = QStringLiteral("smtps");
        msg.body = QStringLiteral("x");
        const smtp::Result r = smtp::send(s, msg);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(server->received().size(), 1);
        QVERIFY(server->received().first().value(u"tls").toBool());
    }

    // A refused recipient does not stop the message: To, Cc and Bcc that the
    // server takes get it, the refused are named with the server's answer
    // (the user sees them), and only when every recipient is refused does
    // the message fail, naming them all.
    void refusedRecipientsAreNamed()
    {
        // The third argument lists the addresses this server refuses. It is a separate server, so
        // the shared one goes on accepting everyone and the counts here start at 0.
        auto server = SmtpServer::start(*m_ca, QStringLiteral("starttls"),
                                        {QStringLiteral("weg@example.nl"), QStringLiteral("ook-weg@example.nl")});
        QVERIFY(server);
        const auto stuur = [&](const QString &aan, const QString &cc, const QString &bcc) {
            return verstuuremail(aan, QStringLiteral("van@example.nl"), QStringLiteral("Onderwerp"),
                                 QStringLiteral("tekst"), QStringLiteral("127.0.0.1"), server->port, kUser, kPassword,
                                 QString(), 1, 0, cc, bcc);
        };
        // Queued before the call, because the message box is shown and answered during the send,
        // even though the mail partly succeeds.
        m_dialogs->messageAnswers = {MsgResult::Ok};
        // Four recipients, of which weg (To) and ook-weg (Bcc) are refused; lid and kopie remain.
        // That gives gelukt true together with two entries in geweigerd.
        const MailUitkomst deels = stuur(QStringLiteral("lid@example.nl; Weg <weg@example.nl>"),
                                         QStringLiteral("kopie@example.nl"), QStringLiteral("ook-weg@example.nl"));
        QVERIFY(deels.gelukt);
        QCOMPARE(mailgelukt(), qint16(1));
        QCOMPARE(deels.geweigerd.size(), 2);
        QCOMPARE(deels.geweigerd.at(0).adres, QStringLiteral("weg@example.nl"));
        QVERIFY(deels.geweigerd.at(0).antwoord.startsWith(u"550"));
        QVERIFY(deels.bereikt(QStringLiteral("lid@example.nl")));
        // Asked with a display name and in capitals, the refused address is still recognised:
        // bereikt compares the bare address without regard to case.
        QVERIFY(!deels.bereikt(QStringLiteral("Weg <WEG@example.nl>")));
        QCOMPARE(server->received().size(), 1);
        QCOMPARE(qortest::ontvangers(server->received().first()),
                 (QStringList{QStringLiteral("lid@example.nl"), QStringLiteral("kopie@example.nl")}));
        QCOMPARE(m_dialogs->shown.size(), 1);
        // Partly delivered gives an exclamation; when nobody is reached, as further down, the icon
        // is Critical.
        QCOMPARE(m_dialogs->shown.first().icon, MsgIcon::Exclamation);
        QVERIFY(m_dialogs->shown.first().text.contains(u"weg@example.nl (550"));
        QVERIFY(m_dialogs->shown.first().text.contains(u"ook-weg@example.nl (550"));

        // Emptied so that the size of 1 below counts only the second send.
        m_dialogs->shown.clear();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        const MailUitkomst niemand = stuur(QStringLiteral("weg@example.nl"), QString(), QStringLiteral("ook-weg@example.nl"));
        QVERIFY(!niemand.gelukt);
        QCOMPARE(mailgelukt(), qint16(0));
        // Still the one message of the first send: with all recipients refused, nothing was handed
        // over.
        QCOMPARE(server->received().size(), 1);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.first().icon, MsgIcon::Critical);
        QVERIFY(m_dialogs->shown.first().text.contains(u"weg@example.nl (550"));
        QVERIFY(m_dialogs->shown.first().text.contains(u"ook-weg@example.nl (550"));
    }

    // Every failure: mailgelukt 0, nothing arrives, the fixed message around
    // the failure's description, and the password never in the message.
    void failureIsReported_data()
    {
        // Each value selects one branch in failureIsReported. A row without a branch there would
        // send a valid message, and the test would fail because the send succeeds.
        QTest::addColumn<QString>("kind");
        QTest::newRow("wrong password") << "password";
        QTest::newRow("unreachable port") << "port";
        QTest::newRow("line break in subject") << "subject";
        QTest::newRow("line break in address") << "address";
        QTest::newRow("unreadable attachment") << "attachment";
        QTest::newRow("server without STARTTLS") << "plain";
        QTest::newRow("certificate not trusted") << "untrusted";
    }
    void failureIsReported()
    {
        QFETCH(QString, kind);
        // Declared out here so that the server started for the "plain" row is still alive when its
        // received messages are counted.
        std::unique_ptr<SmtpServer> plain;
        // The values from here on would make a good message; each kind spoils just one of them, so
        // the failure can be put down to that one.
        int port = m_starttls->port;
        QString password = kPassword;
        QString subject = QStringLiteral("Onderwerp");
        QString to = QStringLiteral("lid@example.nl");
        QString attachment;
        if (kind == u"password")
            password = QStringLiteral("fout-wachtwoord");
        if (kind == u"port")
            port = closedPort();
        // Let through unchanged, the line break would end the Subject header and the rest would
        // become a Bcc header of its own. The address row does the same with a bare LF.
        if (kind == u"subject")
            subject = QStringLiteral("Onderwerp\r\nBcc: iedereen@example.nl");
        if (kind == u"address")
            to = QStringLiteral("lid@example.nl\nBcc: iedereen@example.nl");
        if (kind == u"attachment")
            attachment = m_dir.filePath(QStringLiteral("bestaat-niet.pdf"));
        if (kind == u"plain") {
            plain = startServer(QStringLiteral("plain"));
            QVERIFY(plain);
            port = plain->port;
        }
        // Without the variable the client no longer has the test's CA to trust, so the server's
        // certificate has to be rejected.
        if (kind == u"untrusted")
            qunsetenv("QOR_SMTP_CAFILE");
        const int before = m_starttls->received().size();

        // Starts at 1, so the 0 checked below must have been set by the failing call.
        mailgelukt() = 1;
        m_dialogs->messageAnswers << MsgResult::Ok;   // the failure message
        QVERIFY(!verstuuremail(to, QStringLiteral("van@example.nl"), subject, QStringLiteral("tekst"),
                               QStringLiteral("127.0.0.1"), port, kUser, password, attachment, 1, 1,
                               QString(), QString())
                     .gelukt);
        // Put back before the checks that follow, because a failing check returns from the
        // function at once and later sends would then miss the CA.
        qputenv("QOR_SMTP_CAFILE", m_ca->cert().toLocal8Bit());

        QCOMPARE(mailgelukt(), qint16(0));
        QCOMPARE(m_starttls->received().size(), before);
        if (plain)
            QCOMPARE(plain->received().size(), 0);
        QCOMPARE(m_dialogs->shown.size(), 1);
        const ShownDialog shown = m_dialogs->shown.first();
        QCOMPARE(shown.title, QStringLiteral(" [ E-mail versturen ]"));
        QCOMPARE(shown.icon, MsgIcon::Critical);
        QVERIFY(shown.text.startsWith(u"E-mail(s) versturen mislukt! "));
        QVERIFY(shown.text.endsWith(u"\nControleer de email-instellingen!"));
        // Cuts out the middle part: the opening sentence with its trailing space is 29 characters,
        // the closing one with its leading line break 34. The two checks above guarantee that both
        // are there, so chopped() never gets more than the text holds. Change these numbers along
        // with the texts.
        const QString description = shown.text.mid(29).chopped(34);
        QVERIFY2(!description.trimmed().isEmpty(), qPrintable(shown.text));
        QVERIFY2(qortest::engelseWoorden(shown.text).isEmpty(), qPrintable(shown.text));
        // Looks for the password actually used, so in the "password" row that is the wrong one.
        QVERIFY(!shown.text.contains(password));
    }
};

// Runs on a QCoreApplication, without widgets; the dialogs exist only as entries in
// ScriptedDialogs.
QTEST_GUILESS_MAIN(TestEmail)
#include "tst_email.moc"
