/*
 * Checks clsMD5 against known digests: a table row gives a message and the 32 lower-case hex
 * digits that CalculateMD5 must return for it. The later rows turn on length, because MD5 works in
 * blocks of 64 bytes and pads the last one. Both calls for a row go through one instance, so state
 * left over from the first digest would show in the second.
 */
#include "core/md5.h"

#include <QTest>

class TestMd5 : public QObject {
    Q_OBJECT

private slots:
    void digest_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("digest");
        // The test suite of RFC 1321.
        QTest::newRow("empty") << "" << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("a") << "a" << "0cc175b9c0f1b6a831c399e269772661";
        QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("message digest") << "message digest" << "f96b697d7cb7938d525a2f31aaf161d0";
        QTest::newRow("alphabet") << "abcdefghijklmnopqrstuvwxyz" << "c3fcd3d76192e4007dfb496cca67e13b";
        QTest::newRow("alphanumeric")
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
            << "d174ab98d277d9f5a5611c2c9f419d9f";
        QTest::newRow("digits x8")
            << QString("1234567890").repeated(8) << "57edf4a22be3c955ac49da2e2107b67a";
        // Padding edges: lengths 55, 56 and 57 modulo 64, in one and two blocks.
        QTest::newRow("55") << QString(55, 'a') << "ef1772b6dff9a122358552954ad0df65";
        // The padding is one marker byte, zeros and an 8-byte length: 55 + 1 + 8 = 64 still fits
        // one block, 56 needs a second.
        QTest::newRow("56") << QString(56, 'a') << "3b0c8ac703f828b04c6c197006d17218";
        QTest::newRow("57") << QString(57, 'a') << "652b906d60af96844ebd21b674f35e93";
        // The b's make the second block differ from the first, so reading one block twice would
        // change the digest. 119 + 9 = 128 fills two blocks exactly; 120 in the next row takes a
        // third.
        QTest::newRow("64+55") << QString(64, 'a') + QString(55, 'b') << "4ffdcfca868fc0e2402c64db27bc5b5a";
        QTest::newRow("64+56") << QString(64, 'a') + QString(56, 'b') << "39c4c80106a518796922248e51b72af6";
        QTest::newRow("64+57") << QString(64, 'a') + QString(57, 'b') << "2b7d34bae5b766ef52752a03383c9dcd";
        // Outside 7 bits: one Windows-1252 byte per character (é = E9, € = 80).
        QTest::newRow("ansi") << QStringLiteral("Café €5") << "e9468e630adda86c123489c4984adf5a";
    }

    void digest()
    {
        QFETCH(QString, message);
        QFETCH(QString, digest);
        clsMD5 md5;
        QCOMPARE(md5.CalculateMD5(message), digest);
        // A second call on the same instance starts afresh.
        QCOMPARE(md5.CalculateMD5(message), digest);
    }
};

QTEST_GUILESS_MAIN(TestMd5)
#include "tst_md5.moc"
