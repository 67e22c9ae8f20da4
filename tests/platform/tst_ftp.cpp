// Uploads over FTP with TLS, plain FTP and SFTP against real servers on
// 127.0.0.1: what arrives, what is refused, and that a silent server cannot
// hold the program.

#include "taalsupport.h"
#include "core/support_smtp.h"
#include "platform/ftp.h"
#include "platform/support_ftp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qor;
using qortest::FtpServer;
using qortest::SftpServer;

// The three servers start once in initTestCase and serve every slot. What a test changes is reset
// in init: the server folders are emptied and the local file is rewritten before each data row, so
// no row leans on what an earlier one uploaded.
class TestFtp : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    // Both must be declared after m_ca. Members are destroyed in reverse order, so the servers are
    // gone before the certificate whose raw pointer m_ftps was started with. m_ftp gets no
    // certificate and is the server without TLS.
    std::unique_ptr<FtpServer> m_ftps, m_ftp;
    std::unique_ptr<SftpServer> m_sftp;
    QTemporaryDir m_lokaal;
    QString m_bestand;

    // A file that cannot be opened gives a marker text instead of an empty array, so a comparison
    // that fails shows whether the upload was missing or merely empty.
    static QByteArray lees(const QString &pad)
    {
        QFile f(pad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ontbreekt>");
    }

    // A failing QVERIFY in here returns from this helper only. The calling slot runs on, with the
    // test already marked as failed.
    void schrijfLokaal(const QByteArray &inhoud)
    {
        QFile f(m_bestand);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is closed and flushed when f goes out of scope, so the whole text is on disk
        // before upload::put opens it.
        f.write(inhoud);
    }

private slots:
    void initTestCase()
    {
        QOR_VEREIST_UPLOADSERVERS();
        // The certificate has to exist and be valid before the first server starts, because that
        // server is handed a pointer to it.
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        QString waarom;
        m_ftps = FtpServer::start(m_ca.get(), &waarom);
        QVERIFY2(m_ftps, qPrintable(waarom));
        m_ftp = FtpServer::start(nullptr, &waarom);
        QVERIFY2(m_ftp, qPrintable(waarom));
        m_sftp = SftpServer::start(&waarom);
        QVERIFY2(m_sftp, qPrintable(waarom));
        // Only the path is made here. The file itself appears when init calls schrijfLokaal.
        m_bestand = m_lokaal.filePath(QStringLiteral("klassering.txt"));
    }

    void init()
    {
        // Removing the folder and making it again under the same path also clears sub-folders such
        // as web/uitslag that an earlier row made.
        for (const QString &map : {m_ftps->map(), m_ftp->map(), m_sftp->map()}) {
            QDir d(map);
            d.removeRecursively();
            QDir().mkpath(map);
        }
        // The lines end in CR LF so that a transfer that converted line ends would fail the byte
        // comparison after the upload.
        schrijfLokaal("regel 1\r\nregel 2\r\n");
    }

    // The file lands where the remote path says, replacing an older copy,
    // and the stages come in order.
    void ftpsUpload_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("opServer");   // below the login folder
        QTest::newRow("login folder") << "klassering.txt" << "klassering.txt";
        QTest::newRow("sub-folder") << "web/uitslag/klassering.txt" << "web/uitslag/klassering.txt";
        QTest::newRow("blank in the name") << "web/mijn lijst.txt" << "web/mijn lijst.txt";
    }
    void ftpsUpload()
    {
        QFETCH(QString, remote);
        QFETCH(QString, opServer);
        // An FTP remote path counts from the login folder, so the expected file is the same path
        // below map().
        const QString doel = QDir(m_ftps->map()).filePath(opServer);
        // The folders are made beforehand, so these rows say nothing about whether an upload
        // creates missing folders.
        QDir().mkpath(QFileInfo(doel).path());
        QFile oud(doel);
        QVERIFY(oud.open(QIODevice::WriteOnly));
        // The old text is 45 bytes and the new one 18. If the upload wrote over the start of the
        // old file without shortening it, 27 old bytes would remain and the comparison would fail.
        oud.write("een oudere, langere klassering die weg moet\r\n");
        oud.close();

        QList<upload::Stage> stages;
        const upload::Outcome o = upload::put(m_ftps->account(upload::Protocol::Ftps, m_ca->cert()), m_bestand, remote,
                                              [&](upload::Stage s) { stages << s; });
        QVERIFY2(o.ok, qPrintable(o.text));
        QCOMPARE(o.error, 0);
        QCOMPARE(lees(doel), QByteArray("regel 1\r\nregel 2\r\n"));
        // The whole list is compared, so a stage that is missing, repeated or out of order fails
        // the test.
        QCOMPARE(stages, (QList<upload::Stage>{upload::Stage::Connecting, upload::Stage::Connected,
                                               upload::Stage::Sending, upload::Stage::Finished}));
    }

    // TLS is not optional: an untrusted certificate or a server without TLS
    // is refused, and plain FTP goes only when it is asked for.
    void ftpBeveiliging_data()
    {
        QTest::addColumn<bool>("tlsServer");
        // The enum travels as an int and is cast back in the test, which spares it from being
        // known to Qt's meta-type system.
        QTest::addColumn<int>("protocol");
        QTest::addColumn<bool>("vertrouwd");   // the test certificate trusted
        QTest::addColumn<bool>("gelukt");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("untrusted certificate") << true << int(upload::Protocol::Ftps) << false << false
                                               << "certificaat";
        QTest::newRow("server without TLS, TLS asked") << false << int(upload::Protocol::Ftps) << true << false
                                                       << "tenzij onbeveiligd FTP in de instellingen gekozen is";
        QTest::newRow("plain FTP chosen") << false << int(upload::Protocol::Ftp) << true << true << "";
        QTest::newRow("plain FTP to a TLS-only server") << true << int(upload::Protocol::Ftp) << true << false << "";
    }
    void ftpBeveiliging()
    {
        QFETCH(bool, tlsServer);
        QFETCH(int, protocol);
        QFETCH(bool, vertrouwd);
        QFETCH(bool, gelukt);
        QFETCH(QString, tekst);
        const FtpServer &server = tlsServer ? *m_ftps : *m_ftp;
        const upload::Outcome o = upload::put(
            server.account(upload::Protocol(protocol), vertrouwd ? m_ca->cert() : QString()), m_bestand,
            QStringLiteral("klassering.txt"));
        QCOMPARE(o.ok, gelukt);
        // init has emptied the folder, so the file can only come from this upload. A refusal must
        // therefore happen before anything is created on the server, not just be reported
        // afterwards.
        QCOMPARE(QFile::exists(QDir(server.map()).filePath(QStringLiteral("klassering.txt"))), gelukt);
        if (!gelukt) {
            QVERIFY(o.error != 0);
            QVERIFY2(o.text.contains(tekst), qPrintable(o.text));
            QVERIFY2(qortest::engelseWoorden(o.text).isEmpty(), qPrintable(o.text));
        }
    }

    void verkeerdPaswoordStaatNietInDeFout()
    {
        // The address and the certificate stay the accepted ones and only the password changes, so
        // the login is what fails. The text must say so without repeating the password.
        upload::Server s = m_ftps->account(upload::Protocol::Ftps, m_ca->cert());
        s.password = QStringLiteral("Fout-Paswoord-123");
        const upload::Outcome o = upload::put(s, m_bestand, QStringLiteral("klassering.txt"));
        QVERIFY(!o.ok);
        QVERIFY2(o.text.contains(QLatin1String("weigert")), qPrintable(o.text));
        QVERIFY(!o.text.contains(s.password));
    }

    // SFTP uploads only to the server whose host key was pinned or listed.
    void sftpHostsleutel_data()
    {
        QTest::addColumn<QString>("vingerafdruk");
        QTest::addColumn<QString>("knownHosts");
        QTest::addColumn<bool>("gelukt");
        const QString eigen = m_sftp->vingerafdruk;
        QTest::newRow("pinned fingerprint") << eigen << "" << true;
        // The prefix "SHA256:" is seven characters, so mid(7) leaves the bare fingerprint. Both
        // spellings have to be accepted.
        QTest::newRow("pinned without the SHA256: prefix") << eigen.mid(7) << "" << true;
        QTest::newRow("known_hosts") << "" << m_sftp->knownHosts << true;
        QTest::newRow("another key pinned") << m_sftp->andereVingerafdruk << "" << false;
        QTest::newRow("known_hosts with another key") << "" << m_sftp->andereKnownHosts << false;
        QTest::newRow("known_hosts file missing") << "" << m_sftp->knownHosts + ".weg" << false;
        QTest::newRow("no key known at all") << "" << "" << false;
    }
    void sftpHostsleutel()
    {
        QFETCH(QString, vingerafdruk);
        QFETCH(QString, knownHosts);
        QFETCH(bool, gelukt);
        upload::Server s = m_sftp->account();
        // Both fields are overwritten on each row. account() on its own already leads to a
        // successful upload, so a key left over from it could let a row pass that has to be
        // refused.
        s.hostKeySha256 = vingerafdruk;
        s.knownHosts = knownHosts;
        // Unlike the FTP tests, SFTP is given the full path on the server's disk and not one below
        // a login folder.
        const QString doel = QDir(m_sftp->map()).filePath(QStringLiteral("klassering.txt"));
        const upload::Outcome o = upload::put(s, m_bestand, doel);
        QVERIFY2(o.ok == gelukt, qPrintable(o.text));
        QCOMPARE(QFile::exists(doel), gelukt);
        if (gelukt) {
            QCOMPARE(lees(doel), QByteArray("regel 1\r\nregel 2\r\n"));
        } else {
            // The server named, and its key as the reason, in Dutch.
            QVERIFY2(o.text.contains(QLatin1String("SFTP-server 127.0.0.1")), qPrintable(o.text));
            // The first letter is left off so that the check holds for "Sleutel" at the start of a
            // sentence as well as "sleutel" inside a word or sentence.
            QVERIFY2(o.text.contains(QLatin1String("leutel van")), qPrintable(o.text));
            QVERIFY2(qortest::engelseWoorden(o.text).isEmpty(), qPrintable(o.text));
        }
    }

    // The second version is 6 bytes against 43 for the first, so a replacement that failed to
    // shorten the file would leave a tail of the old text.
    void sftpVervangtBestaandBestand()
    {
        const QString doel = QDir(m_sftp->map()).filePath(QStringLiteral("klassering.txt"));
        schrijfLokaal("een lange eerste versie van de klassering\r\n");
        QVERIFY(upload::put(m_sftp->account(), m_bestand, doel).ok);
        schrijfLokaal("kort\r\n");
        QList<upload::Stage> stages;
        const upload::Outcome o = upload::put(m_sftp->account(), m_bestand, doel, [&](upload::Stage s) { stages << s; });
        QVERIFY2(o.ok, qPrintable(o.text));
        QCOMPARE(lees(doel), QByteArray("kort\r\n"));
        QVERIFY(stages.contains(upload::Stage::Connected));
    }

    // A server that accepts the connection and never answers ends the
    // transfer by its time-out.
    void stilleServer_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::newRow("ftps") << int(upload::Protocol::Ftps);
        QTest::newRow("sftp") << int(upload::Protocol::Sftp);
    }
    void stilleServer()
    {
        QFETCH(int, protocol);
        qortest::StilleServer stil;
        QVERIFY(stil.poort > 0);
        // Each protocol starts from an account that works elsewhere in this class. Only the port
        // is then pointed at the silent server, so the silence is the sole reason to fail.
        upload::Server s = upload::Protocol(protocol) == upload::Protocol::Sftp
                               ? m_sftp->account()
                               : m_ftps->account(upload::Protocol::Ftps, m_ca->cert());
        s.port = stil.poort;
        // With 1 second to connect and 2 for the transfer, the limit of 10 seconds below leaves
        // room for a slow machine and still catches a put that hangs.
        s.connectTimeoutSeconds = 1;
        s.transferTimeoutSeconds = 2;
        QElapsedTimer klok;
        klok.start();
        const upload::Outcome o = upload::put(s, m_bestand, QStringLiteral("klassering.txt"));
        QVERIFY(!o.ok);
        QVERIFY2(klok.elapsed() < 10000, qPrintable(QString::number(klok.elapsed())));
        // The text is checked too, because a refused connection would also fail quickly and would
        // prove nothing about the time-out.
        QVERIFY2(o.text.contains(QLatin1String("antwoordde niet op tijd")), qPrintable(o.text));
    }

    void onbruikbareInvoer_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("lokaal");
        QTest::newRow("no server") << "" << "klassering.txt" << "";
        // FTP commands end at CR LF, so a path sent with this break in it would end its own
        // command and the server would read DELE as the next one. The path has to be refused as a
        // whole.
        QTest::newRow("line break in the path") << "127.0.0.1" << "web\r\nDELE x/klassering.txt" << "";
        QTest::newRow("no file name") << "127.0.0.1" << "web/" << "";
        QTest::newRow("local file missing") << "127.0.0.1" << "klassering.txt" << "/nergens/klassering.txt";
    }
    void onbruikbareInvoer()
    {
        QFETCH(QString, host);
        QFETCH(QString, remote);
        QFETCH(QString, lokaal);
        upload::Server s = m_ftps->account(upload::Protocol::Ftps, m_ca->cert());
        s.host = host;
        // Rows that are not about the local file leave this column empty and get the good file, so
        // that each row has one thing wrong.
        const upload::Outcome o = upload::put(s, lokaal.isEmpty() ? m_bestand : lokaal, remote);
        QVERIFY(!o.ok);
        QVERIFY(!o.text.isEmpty());
        QVERIFY(QDir(m_ftps->map()).isEmpty());
    }
};

// This main makes a QCoreApplication, so the tests need no display. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFtp)
#include "tst_ftp.moc"
