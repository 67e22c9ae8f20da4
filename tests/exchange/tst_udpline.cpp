#include "exchange/udpline.h"
#include "platform/codec.h"

#include <QTest>

#include <stdexcept>

using namespace qor::udp;

namespace {

struct Balk : UdpVoortgangsbalk {
    QList<int> getoond;
    bool gooit = false;
    void zetVoortgang(int waarde) override
    {
        if (gooit)
            throw std::runtime_error("venster is weg");
        getoond << waarde;
    }
};

} // namespace

class TestUdpLine : public QObject {
    Q_OBJECT

private slots:
    void crc_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("crc");
        QTest::newRow("check value") << "123456789" << "CBF43926";
        QTest::newRow("abc") << "abc" << "352441C2";
        QTest::newRow("empty") << "" << "00000000";
        // Leading zero kept: always 8 digits.
        QTest::newRow("e acute is byte E9") << QStringLiteral("é") << "0BD4B551";
        // The euro sign and S/Z caron lie in 80..9F: Windows-1252, not Latin-1.
        QTest::newRow("windows-1252 bytes") << QStringLiteral("HOENDERLOO Café €5 ŠŽ") << "5C49ADAD";
    }
    void crc()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, crc);
        QCOMPARE(crc32hex(tekst), crc);
        QCOMPARE(crc32hex(qor::codec::toCp1252(tekst)), crc);
    }

    void checkCode_data()
    {
        QTest::addColumn<QString>("regel");
        QTest::addColumn<int>("modus");
        QTest::addColumn<QString>("regelNa");
        QTest::addColumn<int>("foutNa");   // the value fout starts with is 7
        QTest::newRow("seal") << "ABC00000000" << 0 << "ABCA3830348" << 0;
        QTest::newRow("verify good, lower case") << "ABCa3830348" << 1 << "ABCa3830348" << 0;
        QTest::newRow("verify changed data") << "ABDA3830348" << 1 << "ABDA3830348" << 1;
        QTest::newRow("eight zeros verify") << "00000000" << 1 << "00000000" << 0;
        QTest::newRow("eight other verify") << "12345678" << 1 << "12345678" << 1;
        QTest::newRow("short verifies bad") << "ABC" << 1 << "ABC" << 1;
        QTest::newRow("short sealed") << "ABC" << 0 << "00000000" << 0;
        QTest::newRow("mode 2 changes nothing") << "ABC00000000" << 2 << "ABC00000000" << 7;
        QTest::newRow("accented seal") << QStringLiteral("Café €5xxxxxxxx") << 0
                                       << QStringLiteral("Café €5C35FFAB2") << 0;
        QTest::newRow("accented verify") << QStringLiteral("Café €5C35FFAB2") << 1
                                         << QStringLiteral("Café €5C35FFAB2") << 0;
    }
    void checkCode()
    {
        QFETCH(QString, regel);
        QFETCH(int, modus);
        QFETCH(QString, regelNa);
        QFETCH(int, foutNa);
        qint16 fout = 7;
        lijncontrolecode(regel, qint16(modus), fout);
        QCOMPARE(regel, regelNa);
        QCOMPARE(int(fout), foutNa);
    }

    // A line is built in a filled buffer, sealed, written as Windows-1252 with
    // CR LF and verifies when read back.
    void buildWriteRead()
    {
        UdpRegel r(QString::fromUtf16(kDuifCode), 40);
        QCOMPARE(r.tekst(), QStringLiteral("407") + QString(37, u'0'));
        r.zet(4, 5, QStringLiteral("12"));          // shorter: the rest keeps the fill
        r.zet(9, 3, QStringLiteral("ABCDEFG"));     // longer: cut at the width
        r.zet(12, 10, QStringLiteral("Müller\r\nX")); // a line break cannot split the line
        r.zet(39, 5, QStringLiteral("ZZZZ"));       // never past the end
        QCOMPARE(r.lengte(), 40);
        QCOMPARE(r.tekst(), QStringLiteral("40712000ABCMüller  X") + QString(18, u'0') + QStringLiteral("ZZ"));

        const QString regel = r.verzegeld();
        QCOMPARE(regel.size(), 40);
        QCOMPARE(regel.left(32), r.tekst().left(32));
        const QByteArray bytes = udpregelbytes(regel) + udpregelbytes(regel);
        QVERIFY(bytes.contains("M\xFCller"));
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.size(), 2 * 42);

        const QList<QByteArray> gelezen = udpregels(bytes);
        QCOMPARE(gelezen.size(), 2);
        QString terug = qor::codec::fromCp1252(gelezen.first());
        QCOMPARE(terug, regel);
        qint16 fout = 1;
        lijncontrolecode(terug, 1, fout);
        QCOMPARE(fout, qint16(0));

        // A character Windows-1252 lacks: the code covers the byte written for it.
        UdpRegel vreemd(QString::fromUtf16(kLidCode), 16);
        vreemd.zet(4, 4, QStringLiteral("Łódź"));
        const QByteArray geschreven = udpregelbytes(vreemd.verzegeld());
        QString gelezenRegel = qor::codec::fromCp1252(udpregels(geschreven).first());
        fout = 1;
        lijncontrolecode(gelezenRegel, 1, fout);
        QCOMPARE(fout, qint16(0));

        UdpRegel ladies(QString::fromUtf16(kLadiesCode), kLadiesLengte, u' ');
        QCOMPARE(ladies.tekst(), QStringLiteral("807").leftJustified(kLadiesLengte, u' '));
    }

    void checkNumbers()
    {
        QCOMPARE(kontrolegetal({"ABC"}, "A"), QStringLiteral("000000000000198"));
        QCOMPARE(kontrolegetal({"ABC"}, "10"), QStringLiteral("000000000000000"));
        QCOMPARE(kontrolegetal({}, "10"), QStringLiteral("000000000000000"));

        // A file with a header, a member and two pigeon lines (one with é = 233).
        const QByteArray duif = "40712345" + QByteArray(30, '9');
        const QByteArray bestand = "00005HEADER\r\n107LID\r\n" + duif + "\r\n40\xE9\r\n";
        const QList<QByteArray> regels = udpregels(bestand);
        QCOMPARE(regels.size(), 4);
        QCOMPARE(kontrolesom(regels, kFamilieDuif), 2120 + '4' + '0' + 233);
        // The basketing figure takes characters 1 to 35 only.
        QCOMPARE(kontrolesom(regels, kFamilieDuif, 35), 1949 + '4' + '0' + 233);
        QCOMPARE(kontrolesom(regels, kFamilieLid), qint64('1' + '0' + '7' + 'L' + 'I' + 'D'));
        QCOMPARE(kontrolegetal(regels, kFamilieLosplaats).size(), 15);

        // Line ends: CR LF, a lone LF, no empty last line.
        QCOMPARE(udpregels("a\r\nb\nc"), (QList<QByteArray>{"a", "b", "c"}));
        QCOMPARE(udpregels(""), QList<QByteArray>{});
    }

    void progress()
    {
        Balk diskette;
        Balk udpmail;
        registreerVoortgang(VoortgangVenster::Diskette, &diskette);
        registreerVoortgang(VoortgangVenster::Udpmail, &udpmail);
        qint32 waarde = 251;
        udpvoortgang(waarde, 0);
        QCOMPARE(waarde, 1);
        waarde = 17;
        udpvoortgang(waarde, 99);
        waarde = 600;
        udpvoortgang(waarde, 10);       // no bar, but the counter is reduced
        QCOMPARE(waarde, 100);
        QCOMPARE(diskette.getoond, QList<int>{1});
        QCOMPARE(udpmail.getoond, QList<int>{17});

        // A bar that fails, or none at all, does not stop the caller.
        diskette.gooit = true;
        udpvoortgang(waarde, 0);
        registreerVoortgang(VoortgangVenster::Diskette, nullptr);
        registreerVoortgang(VoortgangVenster::Udpmail, nullptr);
        waarde = 250;
        udpvoortgang(waarde, 0);
        QCOMPARE(waarde, 0);
    }
};

QTEST_GUILESS_MAIN(TestUdpLine)
#include "tst_udpline.moc"
