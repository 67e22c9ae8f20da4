// The pigeon-data upload to the Zezaridov service: the values sent, the
// vaccination-date rule and the requests against a local HTTP server.

#include "core/settings.h"
#include "members/koppelingen.h"
#include "members/zezaridov.h"

#include "coresupport.h"
#include "httpsupport.h"

#include <QUrlQuery>
#include <QTest>

using namespace qor;

namespace {

// Supplies one filled-in record that the tests copy and alter. The spaces around `lid` are there
// on purpose: values() expects "25630123" back, so it also checks the trimming. `datum` is day
// first, and the request must carry it as 2025-03-14.
zezaridov::Duif voorbeeld()
{
    zezaridov::Duif d;
    d.lid = " 25630123 ";
    d.land = "NL";
    d.jaar = "24";
    d.ring = "7012345";
    d.datum = "14-03-2025";
    d.chip = "A1B2C3D4";
    d.geslacht = "V";
    return d;
}

} // namespace

// One server serves all the tests, so sendSucceeds() reads the last recorded request straight
// after its own call.
class TestZezaridov : public QObject {
    Q_OBJECT

    qortest::HttpServer m_server;

private slots:
    // When this check fails, Qt Test runs none of the test functions, so no test meets a server
    // without a port.
    void initTestCase() { QVERIFY2(m_server.start(), "the local HTTP server did not start"); }
    // Runs after each test function, also after one that stopped at a failed check, so a key
    // source set in keySource() cannot leak into the next test.
    void cleanup() { members::koppelingen().zezaridovSleutel = nullptr; }

    void values()
    {
        zezaridov::Duif d = voorbeeld();
        QCOMPARE(zezaridov::ringnr(d), QStringLiteral("NL-24-7012345"));
        auto p = zezaridov::parameters(d, "KEY");
        QCOMPARE(p.size(), 6);
        QCOMPARE(p.at(0), (QPair<QString, QString>{"apikey", "KEY"}));
        QCOMPARE(p.at(1).second, QStringLiteral("25630123"));
        QCOMPARE(p.at(3), (QPair<QString, QString>{"entdatum", "2025-03-14"}));
        QCOMPARE(p.at(5), (QPair<QString, QString>{"geslacht", "V"}));
        // A blank sex still gives a sixth parameter, with "M" as its value.
        d.geslacht = " ";
        QCOMPARE(zezaridov::parameters(d, "KEY").at(5).second, QStringLiteral("M"));
    }

    void vaccinationDate_data()
    {
        QTest::addColumn<int>("dagenTerug");
        QTest::addColumn<bool>("geldig");
        // Counted from 1 June 2025, 399 days back is 28 April 2024 and still valid; one day
        // earlier, 27 April, is not.
        QTest::newRow("399 days back") << 399 << true;
        QTest::newRow("400 days back") << 400 << false;
        QTest::newRow("today") << 0 << true;
        // A negative count makes addDays() go forward, here to 1 July 2025.
        QTest::newRow("in the future") << -30 << true;
    }
    void vaccinationDate()
    {
        QFETCH(int, dagenTerug);
        QFETCH(bool, geldig);
        // A fixed day keeps the 400-day limit independent of the clock.
        const QDate vandaag(2025, 6, 1);
        const QString datum = vandaag.addDays(-dagenTerug).toString("dd-MM-yyyy");
        QCOMPARE(zezaridov::entdatumGeldig(datum, vandaag), geldig);
        QVERIFY(!zezaridov::entdatumGeldig("", vandaag));
        // The text has the right form but names a day that does not exist.
        QVERIFY(!zezaridov::entdatumGeldig("31-02-2025", vandaag));
    }

    void keySource()
    {
        QCOMPARE(zezaridov::toegangssleutel(), QStringLiteral("QWPL284ZTR391MXCVB"));
        members::koppelingen().zezaridovSleutel = [] { return QStringLiteral("ABC123"); };
        QCOMPARE(zezaridov::toegangssleutel(), QStringLiteral("ABC123"));
        // A source that returns nothing must lead back to the built-in key, not to an empty one.
        members::koppelingen().zezaridovSleutel = [] { return QString(); };
        QCOMPARE(zezaridov::toegangssleutel(), QStringLiteral("QWPL284ZTR391MXCVB"));
    }

    void addressIsASetting()
    {
        qortest::ProgramFolder folder;
        qortest::freshProgram(folder);
        QCOMPARE(zezaridov::interfaceadres(), QString());
        QVERIFY(schrijfini(inipad(), "Communicatie", "Zezaridov adres", "https://z.example/api/duifdata/v1/"));
        QCOMPARE(zezaridov::interfaceadres(), QStringLiteral("https://z.example/api/duifdata/v1/"));
    }

    void sendSucceeds()
    {
        zezaridov::Duif d = voorbeeld();
        d.ring = "70 12&345";   // encoded, not cut at the "&"
        const http::Antwoord a = zezaridov::verstuur(m_server.url("/api/duifdata/v1/"), d, "KEY+1");
        QVERIFY(a.gelukt());
        const QString laatste = m_server.requests().last();
        QVERIFY(laatste.startsWith("GET /api/duifdata/v1/?apikey="));
        // mid(4) drops "GET " so that QUrl sees the path and query. FullyDecoded then turns
        // escapes such as %26 back into "&", and the values compare with the original text.
        const QUrlQuery q(QUrl(laatste.mid(4)).query());
        QCOMPARE(q.queryItems(QUrl::FullyDecoded).size(), 6);
        QCOMPARE(q.queryItemValue("apikey", QUrl::FullyDecoded), QStringLiteral("KEY+1"));
        QCOMPARE(q.queryItemValue("ringnr", QUrl::FullyDecoded), QStringLiteral("NL-24-70 12&345"));
        QCOMPARE(q.queryItemValue("lidnr"), QStringLiteral("25630123"));
        QCOMPARE(q.queryItemValue("chipcode"), QStringLiteral("A1B2C3D4"));
    }

    void errorStatusIsNotSent()
    {
        const http::Antwoord a = zezaridov::verstuur(m_server.url("/api/duifdata/v1/fout"), voorbeeld(), "KEY");
        QVERIFY(!a.gelukt());
        QCOMPARE(a.status, 500L);
    }

    void noAnswerIsNotSent()
    {
        // The one-second limit on the whole request keeps the test short, as this path gives no
        // answer.
        http::Opties o;
        o.totaalTimeoutSec = 1;
        const http::Antwoord a = zezaridov::verstuur(m_server.url("/api/stil"), voorbeeld(), "KEY", o);
        QVERIFY(!a.gelukt());
        QVERIFY(!a.verbonden);
    }
};

QTEST_GUILESS_MAIN(TestZezaridov)
#include "tst_zezaridov.moc"
