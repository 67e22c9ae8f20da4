// The transfer procedure against real FTP (TLS and plain) and SFTP servers on
// 127.0.0.1: which port sends how, the caption texts of an SFTP transfer, and
// that the calling thread keeps handling its events while it waits.

#include "core/mailinstellingen.h"
#include "core/settings.h"
#include "exchange/koppelingen.h"
#include "exchange/overdracht.h"
#include "platform/curlsupport.h"

#include "core/support_smtp.h"
#include "coresupport.h"
#include "platform/support_ftp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

using namespace qor;
using overdracht::Soort;

// Lets the enum travel through the test data columns of soortVoorPoort.
Q_DECLARE_METATYPE(overdracht::Soort)

class TestOverdracht : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    // The TLS server is started with a pointer to the certificate in m_ca. Members are destroyed
    // in reverse order, so m_ca has to stay declared above the servers to outlive them.
    std::unique_ptr<qortest::FtpServer> m_ftps, m_ftp;
    std::unique_ptr<qortest::SftpServer> m_sftp;
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    QString m_lijst;

    // The port given here is the one from the settings, which decides between FTP and SFTP. The
    // port where the test server really listens goes separately through naar().
    ftp::Instellingen ftpDoel(const QString &poort) const
    {
        ftp::Instellingen s;
        s.url = QStringLiteral("127.0.0.1");
        s.inlognaam = qortest::FtpServer::kUser;
        s.ftpPaswoord = qortest::FtpServer::kPassword;
        s.poort = poort;
        s.map = QStringLiteral("web");
        return s;
    }

    // Logs in with a key file, so no password is set. Port 22 is there to choose SFTP; the server
    // itself listens on a port of its own. The fingerprint is the host key the client has to see
    // before it sends.
    ftp::Instellingen sftpDoel() const
    {
        ftp::Instellingen s;
        s.url = QStringLiteral("127.0.0.1");
        s.inlognaam = m_sftp->gebruiker;
        s.poort = QStringLiteral("22");
        s.map = m_sftp->map();
        s.sftpVingerafdruk = m_sftp->vingerafdruk;
        s.sftpSleutelbestand = m_sftp->sleutelbestand;
        return s;
    }

    // Redirects a transfer to a test server's port without touching the settings, so "21" and "22"
    // keep choosing the protocol. With 0 there is no redirect and the port in the address counts.
    // The short limits keep a failing server from holding up the run.
    static overdracht::Opties naar(int poort)
    {
        overdracht::Opties o;
        o.poort = poort;
        o.verbindSeconden = 5;
        o.totaalSeconden = 20;
        return o;
    }

private slots:
    void initTestCase()
    {
        QOR_VEREIST_UPLOADSERVERS();
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        // Makes the client accept the certificate of the TLS server. The variable belongs to the
        // whole process, so a test that clears it has to put it back for the tests after it.
        qputenv("QOR_FTP_CAFILE", m_ca->cert().toLocal8Bit());
        QString waarom;
        m_ftps = qortest::FtpServer::start(m_ca.get(), &waarom);
        QVERIFY2(m_ftps, qPrintable(waarom));
        m_ftp = qortest::FtpServer::start(nullptr, &waarom);
        QVERIFY2(m_ftp, qPrintable(waarom));
        m_sftp = qortest::SftpServer::start(&waarom);
        QVERIFY2(m_sftp, qPrintable(waarom));
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_lijst = m_folder->file(QStringLiteral("output/ABC-Orleans-meldpost.txt"));
        // The SFTP test compares the uploaded file with these bytes, so a change here has to be
        // made there too.
        QVERIFY(qortest::writeAll(m_lijst, "  Meldingen: lijst\r\n"));
        // Settings from ftpDoel() name "web" as their folder, so both FTP servers get one before
        // the first upload.
        for (const QString &map : {m_ftps->map(), m_ftp->map()})
            QVERIFY(QDir(map).mkpath(QStringLiteral("web")));
    }

    void cleanupTestCase() { qunsetenv("QOR_FTP_CAFILE"); }

    // The choice rests on the exact numbers 21 and 22, after trimming. Anything else, even 990 or
    // 2121, gives Geen, and then nothing is sent.
    void soortVoorPoort_data()
    {
        QTest::addColumn<QString>("poort");
        QTest::addColumn<Soort>("soort");
        QTest::newRow("21") << "21" << Soort::Ftp;
        QTest::newRow("22 with blanks") << " 22 " << Soort::Sftp;
        QTest::newRow("2121") << "2121" << Soort::Geen;
        QTest::newRow("990") << "990" << Soort::Geen;
        QTest::newRow("empty") << "" << Soort::Geen;
        QTest::newRow("no number") << "ftp" << Soort::Geen;
    }
    void soortVoorPoort()
    {
        QFETCH(QString, poort);
        QFETCH(Soort, soort);
        QCOMPARE(overdracht::soortVoorPoort(poort), soort);
    }

    // Exactly one slash comes between folder and file name, whether or not the folder already ends
    // in one. A leading slash stays, and a folder of blanks gives the bare file name, not
    // "/klassering.txt".
    void remotePad_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("pad");
        QTest::newRow("folder") << "public_html" << "public_html/klassering.txt";
        QTest::newRow("folder with slash") << "/www/" << "/www/klassering.txt";
        QTest::newRow("root") << "/" << "/klassering.txt";
        QTest::newRow("none") << " " << "klassering.txt";
    }
    void remotePad()
    {
        QFETCH(QString, map);
        QFETCH(QString, pad);
        QCOMPARE(overdracht::remotePad(map, QStringLiteral("klassering.txt")), pad);
    }

    // A suffix counts as a port when it is a number from 1 up to 65535. Otherwise it is not cut
    // off: "sftp.club.nl:70000" stays whole as the host and the port is 0, meaning none was given.
    void serverEnPoort_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("poort");
        QTest::newRow("host") << " sftp.club.nl " << "sftp.club.nl" << 0;
        QTest::newRow("host and port") << "sftp.club.nl:2222" << "sftp.club.nl" << 2222;
        QTest::newRow("port out of range") << "sftp.club.nl:70000" << "sftp.club.nl:70000" << 0;
        QTest::newRow("port 0") << "sftp.club.nl:0" << "sftp.club.nl:0" << 0;
        QTest::newRow("no number") << "sftp.club.nl:ssh" << "sftp.club.nl:ssh" << 0;
    }
    void serverEnPoort()
    {
        QFETCH(QString, url);
        QFETCH(QString, host);
        QFETCH(int, poort);
        QString h;
        // Starts at -1 so that an expected 0 proves the function wrote the port itself.
        int p = -1;
        overdracht::serverEnPoort(url, &h, &p);
        QCOMPARE(h, host);
        QCOMPARE(p, poort);
    }

    // The settings alone reach a server on a port of its own ("host:port")
    // and trust a server whose certificate comes from the extra CA file.
    void poortEnCaUitDeInstellingen()
    {
        // Port 0 takes the redirect away, so the transfers below can reach their servers just
        // through "host:port" in the address.
        overdracht::Opties o = naar(0);
        ftp::Instellingen s = sftpDoel();
        s.url = QStringLiteral("127.0.0.1:%1").arg(m_sftp->poort);
        const QString doel = QDir(m_sftp->map()).filePath(QStringLiteral("eigenpoort.txt"));
        auto u = overdracht::overdragen(s, m_lijst, overdracht::remotePad(s.map, QStringLiteral("eigenpoort.txt")), {}, o);
        QVERIFY2(u.gelukt, qPrintable(u.tekst));
        QVERIFY(QFile::exists(doel));

        // With the variable still set, the upload would succeed without the ini setting and prove
        // nothing about it.
        qunsetenv("QOR_FTP_CAFILE");
        // Hooks up the ini file as source of the extra CA. It is installed once, before the
        // setting exists, and the second upload picks up the value written in between. The setting
        // is therefore looked up at the transfer and not remembered from installation.
        installeerCaBestand();
        s = ftpDoel(QStringLiteral("21"));
        s.url = QStringLiteral("127.0.0.1:%1").arg(m_ftps->poort);
        const QString remote = overdracht::remotePad(s.map, QStringLiteral("ca.txt"));
        u = overdracht::overdragen(s, m_lijst, remote, {}, o);
        QVERIFY(!u.gelukt);   // the system does not know the test's CA
        QVERIFY(schrijfini(inipad(), QStringLiteral("FTP"), QStringLiteral("CA-bestand"), m_ca->cert()));
        u = overdracht::overdragen(s, m_lijst, remote, {}, o);
        QVERIFY2(u.gelukt, qPrintable(u.tekst));
        QVERIFY(QFile::exists(QDir(m_ftps->map()).filePath(QStringLiteral("web/ca.txt"))));
        // From here the shared state is put back: the ini value emptied, the source unhooked and
        // the variable set again. The TLS row of the ftp test further down relies on that
        // variable.
        QVERIFY(schrijfini(inipad(), QStringLiteral("FTP"), QStringLiteral("CA-bestand"), QString()));
        curlsupport::setExtraCaSource(nullptr);
        qputenv("QOR_FTP_CAFILE", m_ca->cert().toLocal8Bit());
    }

    // Port 21 puts the list by FTP with TLS, or plain where that was chosen;
    // FTP shows no captions of its own.
    void ftp_data()
    {
        QTest::addColumn<bool>("tlsServer");
        QTest::addColumn<bool>("onbeveiligd");
        QTest::addColumn<bool>("gelukt");
        QTest::newRow("TLS") << true << false << true;
        QTest::newRow("plain chosen") << false << true << true;
        // A server without TLS is refused unless plain FTP was chosen; there is no silent fall
        // back that would send the password in the clear.
        QTest::newRow("plain server, plain not chosen") << false << false << false;
    }
    void ftp()
    {
        QFETCH(bool, tlsServer);
        QFETCH(bool, onbeveiligd);
        QFETCH(bool, gelukt);
        const qortest::FtpServer &server = tlsServer ? *m_ftps : *m_ftp;
        const QString doel = QDir(server.map()).filePath(QStringLiteral("web/ABC-Orleans-meldpost.txt"));
        // The two plain rows use the same server and file name. Without this removal the refused
        // row would find the file that the row before it uploaded, and the check that nothing
        // arrived would fail.
        QFile::remove(doel);
        ftp::Instellingen s = ftpDoel(QStringLiteral("21"));
        s.onbeveiligdFtp = onbeveiligd;
        QStringList captions;
        const auto u = overdracht::overdragen(s, m_lijst, overdracht::remotePad(s.map, QStringLiteral("ABC-Orleans-meldpost.txt")),
                                              [&](const QString &t) { captions << t; }, naar(server.poort));
        // The kind is filled in for the refused transfer too, so a caller can tell a failed FTP
        // upload from one that was not attempted.
        QCOMPARE(u.soort, Soort::Ftp);
        QVERIFY2(u.gelukt == gelukt, qPrintable(u.tekst));
        QCOMPARE(QFile::exists(doel), gelukt);
        QVERIFY(captions.isEmpty());
    }

    // Port 22 puts the list by SFTP and tells each step in the caption.
    void sftpCaptions()
    {
        // The settings say port 22 and the redirect leads to the real one. The captions are
        // compared as a complete list, so an extra, missing or reordered step fails as well.
        const QString doel = QDir(m_sftp->map()).filePath(QStringLiteral("klassering.txt"));
        QStringList captions;
        const ftp::Instellingen s = sftpDoel();
        const auto u = overdracht::overdragen(s, m_lijst, overdracht::remotePad(s.map, QStringLiteral("klassering.txt")),
                                              [&](const QString &t) { captions << t; }, naar(m_sftp->poort));
        QVERIFY2(u.gelukt, qPrintable(u.tekst));
        QCOMPARE(u.soort, Soort::Sftp);
        QCOMPARE(qortest::readAll(doel), QByteArray("  Meldingen: lijst\r\n"));
        // Each state names the one it came from, so the chain must close: from Niet verbonden
        // through Verbinden, Verbonden and Bezig met versturen back to Niet verbonden. The done
        // notice comes before that last change.
        QCOMPARE(captions, (QStringList{QStringLiteral("STATECHANGE to Verbinden (from Niet verbonden)"),
                                        QStringLiteral("STATECHANGE to Verbonden (from Verbinden)"),
                                        QStringLiteral("Verbonden met provider"),
                                        QStringLiteral("STATECHANGE to Bezig met versturen (from Verbonden)"),
                                        QStringLiteral("Klaar met bewerking!"),
                                        QStringLiteral("STATECHANGE to Niet verbonden (from Bezig met versturen)")}));
    }

    // A server showing another host key gets nothing; the caption carries
    // the error number, as the done notice always did.
    void sftpAndereSleutel()
    {
        // Earlier tests leave their uploads in this folder. It is emptied first, so that the
        // isEmpty() at the end shows that this transfer left nothing behind.
        QDir(m_sftp->map()).removeRecursively();
        QDir().mkpath(m_sftp->map());
        ftp::Instellingen s = sftpDoel();
        // Everything else in the settings is right, key file included, so the host key is the one
        // reason left for the refusal.
        s.sftpVingerafdruk = m_sftp->andereVingerafdruk;
        QStringList captions;
        const auto u = overdracht::overdragen(s, m_lijst, overdracht::remotePad(s.map, QStringLiteral("klassering.txt")),
                                              [&](const QString &t) { captions << t; }, naar(m_sftp->poort));
        QVERIFY(!u.gelukt);
        QVERIFY2(u.tekst.contains(QLatin1String("onbekend of gewijzigd")), qPrintable(u.tekst));
        QVERIFY(!captions.contains(QStringLiteral("Verbonden met provider")));
        QVERIFY(captions.contains(QString::number(u.fout)));
        QVERIFY(QDir(m_sftp->map()).isEmpty());
    }

    // Any other port, or the report list with uploading not ticked, sends
    // nothing and says nothing.
    void nietsVersturen()
    {
        // Two conditions are taken away in turn: first the port is wrong with uploading ticked,
        // then the port is right with uploading off. The redirect points at a working server
        // throughout, which shows that the port in the settings decides and not the one in the
        // options.
        QStringList captions;
        const auto melder = [&](const QString &t) { captions << t; };
        ftp::Instellingen s = ftpDoel(QStringLiteral("2121"));
        s.uploaden = true;
        auto u = overdracht::meldlijstOverdragen(s, m_lijst, QStringLiteral("web/x.txt"), melder, naar(m_ftps->poort));
        QCOMPARE(u.soort, Soort::Geen);
        s.poort = QStringLiteral("21");
        s.uploaden = false;
        u = overdracht::meldlijstOverdragen(s, m_lijst, QStringLiteral("web/x.txt"), melder, naar(m_ftps->poort));
        QCOMPARE(u.soort, Soort::Geen);
        QVERIFY(!u.gelukt);
        QVERIFY(captions.isEmpty());
        QVERIFY(!QFile::exists(QDir(m_ftps->map()).filePath(QStringLiteral("web/x.txt"))));
        s.uploaden = true;
        // With both conditions met the same call succeeds. That proves the silence above came from
        // the conditions and not from a bad server, path or list file.
        u = overdracht::meldlijstOverdragen(s, m_lijst, QStringLiteral("web/x.txt"), melder, naar(m_ftps->poort));
        QVERIFY2(u.gelukt, qPrintable(u.tekst));
    }

    // A server that never answers: the caller's timers keep running during
    // the wait, and the wait ends with an error.
    void stilleServerHoudtNietsVast()
    {
        // The wait may last 2 seconds at most, 1 of them for connecting. A timer of 50 ms could
        // fire about 20 times in a single second, so asking for 5 leaves room for a slow machine,
        // yet a blocked thread would give 0.
        qortest::StilleServer stil;
        overdracht::Opties o = naar(stil.poort);
        o.verbindSeconden = 1;
        o.totaalSeconden = 2;
        int tikken = 0;
        QTimer klok;
        QObject::connect(&klok, &QTimer::timeout, [&] { ++tikken; });
        klok.start(50);
        QElapsedTimer duur;
        duur.start();
        const auto u = overdracht::overdragen(sftpDoel(), m_lijst, QStringLiteral("klassering.txt"), {}, o);
        QVERIFY(!u.gelukt);
        // Far above the 2 second limit, so it catches a wait that ignores the limits without
        // failing on a busy machine.
        QVERIFY(duur.elapsed() < 10000);
        QVERIFY2(tikken >= 5, qPrintable(QString::number(tikken)));
    }

    // The password comes from the keyring source, not from the settings file.
    void paswoordUitDeBron()
    {
        QVERIFY(schrijfini(inipad(), QStringLiteral("FTP"), QStringLiteral("URL"), QStringLiteral("ftp.club.nl")));
        // The source is a function shared by the whole process; leesOverdrachtinstellingen() asks
        // it for the password while the address comes from the ini file.
        exchange::koppelingen().ftpwachtwoordbron = [] { return QStringLiteral("uit-de-sleutelbos"); };
        const ftp::Instellingen s = overdracht::leesOverdrachtinstellingen();
        // Unhooked before the comparisons, because a failing QCOMPARE leaves the function at once
        // and would keep the test password in place for later code.
        exchange::koppelingen().ftpwachtwoordbron = {};
        QCOMPARE(s.url, QStringLiteral("ftp.club.nl"));
        QCOMPARE(s.ftpPaswoord, QStringLiteral("uit-de-sleutelbos"));
    }
};

// No GUI is needed, but the timers in the waiting test do need the application object that this
// main creates.
QTEST_GUILESS_MAIN(TestOverdracht)
#include "tst_overdracht.moc"
