// The HTTP side of the transfer layer against a real server on 127.0.0.1.

#include "taalsupport.h"
#include "httpsupport.h"
#include "platform/http.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

using namespace qor;

// All tests talk to one m_server, which initTestCase starts before the first of them; when that
// fails, QTest runs none of the others.
class TestHttp : public QObject {
    Q_OBJECT

    qortest::HttpServer m_server;

private slots:
    void initTestCase() { QVERIFY2(m_server.start(), "the local HTTP server did not start"); }

    void bouwUrl_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("waarde");
        QTest::addColumn<QString>("verwacht");
        QTest::newRow("plain") << "https://dienst.example/api/duifdata/v1/" << "NL-24-7012345"
                               << "https://dienst.example/api/duifdata/v1/?a=NL-24-7012345&b=x";
        // Left as they are, & would start another parameter and # would cut off the rest as a
        // fragment, so the value has to come out as a%26b%3Dc%20d%2Be%2Ff%3F%23.
        QTest::newRow("reserved characters are encoded")
            << "http://dienst.example/api/" << "a&b=c d+e/f?#"
            << "http://dienst.example/api/?a=a%26b%3Dc%20d%2Be%2Ff%3F%23&b=x";
        QTest::newRow("non-ASCII as UTF-8") << "http://dienst.example/" << QString::fromUtf8("Ré")
                                            << "http://dienst.example/?a=R%C3%A9&b=x";
        // From here on the base is refused. The expected text is empty because an empty QUrl
        // encodes to no bytes.
        QTest::newRow("not http") << "ftp://dienst.example/" << "x" << "";
        QTest::newRow("file") << "file:///etc/passwd" << "x" << "";
        QTest::newRow("no host") << "http:///pad" << "x" << "";
        QTest::newRow("empty") << "" << "x" << "";
    }
    void bouwUrl()
    {
        QFETCH(QString, basis);
        QFETCH(QString, waarde);
        QFETCH(QString, verwacht);
        // The fixed second parameter shows that the order is kept and that the & between
        // parameters is not encoded.
        const QUrl url = http::bouwUrl(basis, {{"a", waarde}, {"b", "x"}});
        QCOMPARE(QString::fromLatin1(url.toEncoded()), verwacht);
    }

    void getOk()
    {
        const http::Antwoord a = http::get(QUrl(m_server.url("/api/ok?x=1")));
        QVERIFY(a.verbonden);
        QCOMPARE(a.status, 200L);
        QVERIFY(a.gelukt());
        QCOMPARE(a.inhoud, QByteArray("OK"));
        // The request as the server saw it: the query string must arrive whole.
        QVERIFY(m_server.requests().contains("GET /api/ok?x=1"));
    }

    void postOk()
    {
        const http::Antwoord a = http::post(QUrl(m_server.url("/api/ok")), "lidnr=1", "application/x-www-form-urlencoded");
        QVERIFY(a.gelukt());
        // The reply repeats the posted body after "OK", which proves that the body was sent.
        QCOMPARE(a.inhoud, QByteArray("OK lidnr=1"));
    }

    void errorStatusIsNoSuccess()
    {
        // A 500 is still an answer: verbonden is true and the status is kept, and only gelukt()
        // tells that the request failed.
        const http::Antwoord a = http::get(QUrl(m_server.url("/api/fout")));
        QVERIFY(a.verbonden);
        QCOMPARE(a.status, 500L);
        QVERIFY(!a.gelukt());
    }

    void noAnswerTimesOut()
    {
        http::Opties o;
        // One second keeps the test short, as the request has to run into its limit.
        o.totaalTimeoutSec = 1;
        const http::Antwoord a = http::get(QUrl(m_server.url("/api/stil")), o);
        QVERIFY(!a.verbonden);
        QVERIFY(!a.gelukt());
        QVERIFY(!a.fout.isEmpty());
        // The message is meant for the user, so it may not show the server's address, and the
        // checks below want it in Dutch.
        QVERIFY(!a.fout.contains(QLatin1String("127.0.0.1")));
        QVERIFY2(a.fout.contains(QLatin1String("antwoordde niet op tijd")), qPrintable(a.fout));
        QVERIFY2(qortest::engelseWoorden(a.fout).isEmpty(), qPrintable(a.fout));
    }

    void refusedConnection()
    {
        QTcpServer probe;
        // Port 0 lets the system choose a free port. The number is read before close(), since a
        // closed QTcpServer reports port 0; after that nobody listens there and the connection is
        // refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const int port = probe.serverPort();
        probe.close();
        const http::Antwoord a = http::get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)));
        QVERIFY(!a.verbonden);
        QCOMPARE(a.status, 0L);
    }

    void otherSchemesRefused()
    {
        // A file that is commonly present on Linux: empty content shows that it was not read.
        const http::Antwoord a = http::get(QUrl(QStringLiteral("file:///etc/hostname")));
        QVERIFY(!a.verbonden);
        QVERIFY(a.inhoud.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
