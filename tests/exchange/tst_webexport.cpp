// The race file fetched from the web export: the answers checked, the
// request address encoded as the export expects it, the token from its
// source, and the download against a local HTTPS server that answers with a
// race file, an error status, a page that is no race file, or a certificate
// the program does not trust.

#include "coresupport.h"
#include "core/support_smtp.h"
#include "exchange/koppelingen.h"
#include "httpsupport.h"
#include "testpaths.h"

#include "core/mailinstellingen.h"
#include "core/settings.h"
#include "exchange/webexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace qor;

// One HTTPS server with the race file serves the whole class, while each test gets a new program
// folder whose settings name that server as the export host. Tests that need another answer start
// a server of their own and overwrite the host setting, or change the options or the token source,
// before they call ophalen().
class TestWebexport : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    qortest::HttpServer m_server;
    QTemporaryDir m_export;
    std::unique_ptr<qortest::ProgramFolder> m_folder;

    // The request that the shared server can answer. The fields are type, basketing centre and
    // race code, so the default one is saved as W + A25 + 2466, WA252466.UDP.
    static webexport::Verzoek verzoek(const QString &type = QStringLiteral("W"))
    {
        return {type, QStringLiteral("2466"), QStringLiteral("A25")};
    }

private slots:
    void initTestCase()
    {
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        QVERIFY2(qortest::HttpServer::exportStarten(m_server, m_export, m_ca->cert(), m_ca->key(), QStringLiteral(QOR_TEST_DATA "/exchange/WA252466-ORLEANS.UDP")),
                 "the local HTTPS server did not start");
    }

    void init()
    {
        // Old program state goes first, then the new folder replaces the last one. The settings
        // are written at the end, because they belong to this new folder.
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        // The options are shared by the whole program. Starting from defaults keeps a change of
        // one row, such as the cleared CA file, out of the next.
        webexport::opties() = http::Opties();
        webexport::opties().caBestand = m_ca->cert();
        // Bounds the whole transfer, so a server that hangs fails the test within seconds.
        webexport::opties().totaalTimeoutSec = 5;
        exchange::koppelingen().webexporttoken = nullptr;
        QVERIFY(schrijfini(inipad(), QString::fromLatin1(webexport::kSectie), QString::fromLatin1(webexport::kHostSleutel),
                           QStringLiteral("127.0.0.1:%1").arg(m_server.port())));
    }
    void cleanup()
    {
        // Also runs after a failed test, so options and token source do not leak into the next
        // one.
        webexport::opties() = http::Opties();
        exchange::koppelingen().webexporttoken = nullptr;
        qortest::resetProgramState();
        m_folder.reset();
    }

    void answers_data()
    {
        QTest::addColumn<QString>("soort");
        QTest::addColumn<QString>("antwoord");
        QTest::addColumn<QString>("verwacht");   // "" refused, "ok" for a type
        QTest::newRow("type D") << "type" << "D" << "ok";
        QTest::newRow("type w in lower case") << "type" << "w" << "ok";
        // The type is not trimmed, unlike the centre and the race code below, where blanks around
        // the answer are dropped.
        QTest::newRow("type with a blank") << "type" << " D" << "";
        QTest::newRow("type X") << "type" << "X" << "";
        QTest::newRow("type empty") << "type" << "" << "";
        // The four rows around 100 and 2620 pin both ends of the accepted range: 99 and 2621 are
        // refused, the ends themselves pass.
        QTest::newRow("npo 99") << "npo" << "99" << "";
        QTest::newRow("npo 100") << "npo" << "100" << "100";
        QTest::newRow("npo 2620 with blanks") << "npo" << " 2620 " << "2620";
        QTest::newRow("npo 2621") << "npo" << "2621" << "";
        QTest::newRow("npo with letters") << "npo" << "25a3" << "";
        // The centre becomes a query value, so an answer that brings its own parameter must be
        // refused whole, not cut off at the digits.
        QTest::newRow("npo with a query") << "npo" << "2563&fileType=D" << "";
        QTest::newRow("code a24") << "code" << " a24" << "A24";
        QTest::newRow("code of two") << "code" << "A2" << "";
        QTest::newRow("code with a separator") << "code" << "A/2" << "";
    }
    void answers()
    {
        QFETCH(QString, soort);
        QFETCH(QString, antwoord);
        QFETCH(QString, verwacht);
        // The type check returns a bool, so "ok" is translated first; the other two return the
        // cleaned answer, with an empty text for a refusal. QCOMPARE is a single statement, which
        // is why the branches work without braces.
        if (soort == QLatin1String("type"))
            QCOMPARE(webexport::geldigBestandtype(antwoord), verwacht == QLatin1String("ok"));
        else if (soort == QLatin1String("npo"))
            QCOMPARE(webexport::basketingcentrum(antwoord), verwacht);
        else
            QCOMPARE(webexport::wedvluchtcode(antwoord), verwacht);
    }

    void requestAddress()
    {
        const QUrl url = webexport::exportadres(QStringLiteral("export.example:8443"),
                                                {QStringLiteral("w"), QStringLiteral("2563"), QStringLiteral("A24")},
                                                QString::fromLatin1(webexport::kStandaardToken));
        // The race code A24 goes out as "A-24" and the port stays with the host. The type is sent
        // in the case it was given, here "w".
        QCOMPARE(QString::fromLatin1(url.toEncoded()),
                 QStringLiteral("https://export.example:8443/paslive/export_UDP.php?countryCode=NL&raceCode=A-24"
                                "&clubLicense=2563&appToken=7391b802kzwmxqtrvnbplhyc&fileType=w"));
        // A host setting that would change the path or the scheme gives no address.
        for (const char *host : {"", "evil.example/x?", "user@evil.example", "http://x"})
            QVERIFY2(!webexport::exportadres(QString::fromLatin1(host), verzoek(), QStringLiteral("t")).isValid(), host);
        // In the file name the type does become a capital, and the centre is filled up to four
        // digits: w, A24 and 100 give WA240100.UDP.
        QCOMPARE(webexport::bestandsnaam({QStringLiteral("w"), QStringLiteral("100"), QStringLiteral("A24")}),
                 QStringLiteral("WA240100.UDP"));
    }

    void tokenFromItsSource()
    {
        QCOMPARE(webexport::token(), QString::fromLatin1(webexport::kStandaardToken));
        // A source that returns an empty text counts as no source: the standard token is used
        // again.
        exchange::koppelingen().webexporttoken = [] { return QString(); };
        QCOMPARE(webexport::token(), QString::fromLatin1(webexport::kStandaardToken));
        exchange::koppelingen().webexporttoken = [] { return QStringLiteral("abcdefghijklmnopqrstuvwx"); };
        QCOMPARE(webexport::token(), QStringLiteral("abcdefghijklmnopqrstuvwx"));
        QVERIFY(webexport::geldigToken(webexport::token()));
        // The same 24 letters pass in lower case and fail as capitals; three letters are too few.
        QVERIFY(!webexport::geldigToken(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX")));
        QVERIFY(!webexport::geldigToken(QStringLiteral("abc")));
    }

    void downloadKeepsTheRaceFile()
    {
        // A token other than the standard one, so that the request logged by the server shows that
        // the source was used.
        exchange::koppelingen().webexporttoken = [] { return QStringLiteral("abcdefghijklmnopqrstuvwx"); };
        const QString map = m_folder->file(QStringLiteral("transmit/A25"));
        const webexport::Uitkomst u = webexport::ophalen(verzoek(), map);
        QVERIFY2(u.gelukt, qPrintable(u.fout));
        QCOMPARE(u.pad, QDir(map).filePath(QStringLiteral("WA252466.UDP")));
        QFile bewaard(u.pad), bron(QStringLiteral(QOR_TEST_DATA "/exchange/WA252466-ORLEANS.UDP"));
        QVERIFY(bewaard.open(QIODevice::ReadOnly) && bron.open(QIODevice::ReadOnly));
        QCOMPARE(bewaard.readAll(), bron.readAll());
        QVERIFY(m_server.requests().contains(
            QStringLiteral("GET /paslive/export_UDP.php?countryCode=NL&raceCode=A-25&clubLicense=2466"
                           "&appToken=abcdefghijklmnopqrstuvwx&fileType=W")));
    }

    void failedDownloadsKeepNothing_data()
    {
        QTest::addColumn<QString>("geval");
        QTest::newRow("error status") << "status";
        QTest::newRow("no race file") << "page";
        QTest::newRow("untrusted certificate") << "certificate";
        QTest::newRow("no host set") << "host";
        QTest::newRow("bad token") << "token";
        QTest::newRow("redirect to plain http") << "http";
    }
    void failedDownloadsKeepNothing()
    {
        QFETCH(QString, geval);
        // Both servers exist in every row, but only the rows that need them start them. A server
        // that was not started has an empty request log, so the last check of this test carries
        // weight in the redirect row.
        qortest::HttpServer pagina, onbeveiligd;
        if (geval == QLatin1String("status")) {
            // The export knows no such file: 404.
            QVERIFY(pagina.start(m_folder->file(QStringLiteral("leeg")), m_ca->cert(), m_ca->key()));
            QVERIFY(schrijfini(inipad(), QString::fromLatin1(webexport::kSectie),
                               QString::fromLatin1(webexport::kHostSleutel), QStringLiteral("127.0.0.1:%1").arg(pagina.port())));
        } else if (geval == QLatin1String("page")) {
            // The server's plain "OK" page stands for a login or error page.
            QVERIFY(pagina.start(QString(), m_ca->cert(), m_ca->key()));
            QVERIFY(schrijfini(inipad(), QString::fromLatin1(webexport::kSectie),
                               QString::fromLatin1(webexport::kHostSleutel), QStringLiteral("127.0.0.1:%1").arg(pagina.port())));
        } else if (geval == QLatin1String("certificate")) {
            // Without this file nothing vouches for the test's own certificate authority, so the
            // TLS handshake has to fail.
            webexport::opties().caBestand.clear();
        } else if (geval == QLatin1String("http")) {
            // The export sends the request on to a plain http address that
            // would answer the file: not followed, and nothing goes there.
            QVERIFY(onbeveiligd.start(m_export.path()));
            QVERIFY(verwijzing(pagina, onbeveiligd.url(QStringLiteral("/paslive/export_UDP.php"))));
        } else if (geval == QLatin1String("host")) {
            QVERIFY(schrijfini(inipad(), QString::fromLatin1(webexport::kSectie),
                               QString::fromLatin1(webexport::kHostSleutel), QString()));
        } else {
            exchange::koppelingen().webexporttoken = [] { return QStringLiteral("geen-token"); };
        }
        const QString map = m_folder->file(QStringLiteral("transmit/A25"));
        const webexport::Uitkomst u = webexport::ophalen(verzoek(), map);
        QVERIFY(!u.gelukt);
        QVERIFY(!u.fout.isEmpty());
        // The request address holds the token, so an error text that quoted the address would show
        // it to the user.
        QVERIFY(!u.fout.contains(QLatin1String("appToken")));
        QVERIFY(!QFile::exists(QDir(map).filePath(QStringLiteral("WA252466.UDP"))));
        QCOMPARE(onbeveiligd.requests(), QStringList());
    }

    // The extra CA file of the settings vouches for the export's server.
    void caFileFromTheSettings()
    {
        webexport::opties().caBestand.clear();
        installeerCaBestand();
        // Written after installeerCaBestand(), so the file name has to be looked up when the
        // download runs, not when the function is installed.
        QVERIFY(schrijfini(inipad(), QStringLiteral("FTP"), QStringLiteral("CA-bestand"), m_ca->cert()));
        const webexport::Uitkomst u = webexport::ophalen(verzoek(), m_folder->file(QStringLiteral("transmit/A25")));
        QVERIFY2(u.gelukt, qPrintable(u.fout));
    }

    // A redirect to another https address is followed.
    void redirectOnHttpsIsFollowed()
    {
        qortest::HttpServer pagina;
        QVERIFY(verwijzing(pagina, m_server.url(QStringLiteral("/paslive/export_UDP.php"))));
        const webexport::Uitkomst u = webexport::ophalen(verzoek(), m_folder->file(QStringLiteral("transmit/A25")));
        QVERIFY2(u.gelukt, qPrintable(u.fout));
        // Shows that the download went through the redirecting server and did not reach the race
        // file directly.
        QCOMPARE(pagina.requests().size(), 1);
    }

private:
    // Starts `server` over https as the export host of the settings; it sends
    // the export's request on to `naar`.
    bool verwijzing(qortest::HttpServer &server, const QString &naar)
    {
        // The redirect target is written to a file named after the script plus ".verwijs", in the
        // paslive folder. The server gets the parent folder as its root, so that the address path
        // /paslive/export_UDP.php leads there. The chain stops at the first failure, and the host
        // setting comes last because the port is known only once the server runs.
        const QString map = m_folder->file(QStringLiteral("verwijzer/paslive"));
        return QDir().mkpath(map) && qortest::writeAll(map + QStringLiteral("/export_UDP.php.verwijs"), naar.toUtf8())
               && server.start(QFileInfo(map).path(), m_ca->cert(), m_ca->key())
               && schrijfini(inipad(), QString::fromLatin1(webexport::kSectie),
                             QString::fromLatin1(webexport::kHostSleutel),
                             QStringLiteral("127.0.0.1:%1").arg(server.port()));
    }
};

QTEST_GUILESS_MAIN(TestWebexport)
#include "tst_webexport.moc"
