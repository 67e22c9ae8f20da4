/*
 * Checks the conversions between windows-1252 bytes and QString, the reading of text from outside
 * that may be UTF-8 or windows-1252, and the splitting and joining of lines. The tables give bytes
 * and text side by side, and the characters table is run in both directions. Undefined bytes are
 * the point to watch: fromCp1252() keeps them, so that every byte survives a round trip, while
 * decodeText() turns them into question marks.
 */
#include "platform/codec.h"

#include <QTest>

using namespace qor::codec;

class TestCodec : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = fromCp1252(all);
        // One character for each byte, the undefined ones included; a dropped or merged byte would
        // show here before the contents are compared.
        QCOMPARE(text.size(), 256);
        QVERIFY(fitsCp1252(text));
        QCOMPARE(toCp1252(text), all);
    }

    void characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x80");
        QTest::newRow("e acute") << QStringLiteral("é") << QByteArray("\xE9");
        QTest::newRow("quotes") << QStringLiteral("‘’“”") << QByteArray("\x91\x92\x93\x94");
        QTest::newRow("y diaeresis") << QStringLiteral("Ÿ") << QByteArray("\x9F");
        // 0x81 has no character in windows-1252 and travels as the control character U+0081, in
        // both directions.
        QTest::newRow("undefined byte") << QString(QChar(0x81)) << QByteArray("\x81");
    }
    void characters()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toCp1252(text), bytes);
        QCOMPARE(fromCp1252(bytes), text);
    }

    // Latin-1 text goes a quicker way than text with a byte of 0x80..0x9F:
    // such a byte is found wherever it stands in a longer text.
    void highByteAnywhere()
    {
        // No byte here lies in 0x80..0x9F, so the decoded text must equal plain Latin-1.
        const QByteArray latin1("abc\xA0\xFF\x7F\xE9xyz0123456789\x01\xC0");
        QCOMPARE(fromCp1252(latin1), QString::fromLatin1(latin1));
        // Each of the 22 positions, first and last included, gets each of the three bytes in turn.
        for (qsizetype at = 0; at < latin1.size(); ++at)
            for (const char hoog : {'\x80', '\x9F', '\x81'}) {
                QByteArray bytes = latin1;
                bytes[at] = hoog;
                QString text = QString::fromLatin1(latin1);
                // The expected character comes from decoding the byte alone, so the long text is
                // held against the one-byte case.
                text[at] = fromCp1252(QByteArray(1, hoog)).at(0);
                QCOMPARE(fromCp1252(bytes), text);
            }
    }

    void unmappable()
    {
        QCOMPARE(toCp1252(QStringLiteral("a€ł")), QByteArray("a\x80?"));
        // The emoji is a surrogate pair, two QChars, yet gives a single replacement.
        QCOMPARE(toCp1252(QStringLiteral("x😀y"), '_'), QByteArray("x_y")); // one character, one byte
        QCOMPARE(toCp1252(QString(QChar(0x80))), QByteArray("?")); // C1 control that 0x80 does not hold
        QVERIFY(!fitsCp1252(QStringLiteral("ł")));
    }

    void outsideText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // 0xE9 followed by a space is not valid UTF-8, so the bytes are read as windows-1252.
        QTest::newRow("windows-1252") << QByteArray("caf\xE9 \x80") << QStringLiteral("café €");
        QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC") << QStringLiteral("café €");
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBFx\xC3\xA9") << QStringLiteral("xé");
        // The literal is split before "b" because b is a hex digit and would be taken into the
        // escape.
        QTest::newRow("4-byte utf-8") << QByteArray("a\xF0\x9F\x98\x80" "b") << QStringLiteral("a😀b");
        QTest::newRow("undefined bytes") << QByteArray("a\x81\x8D\x8F\x90\x9D" "b") << QStringLiteral("a?????b");
        QTest::newRow("plain ascii") << QByteArray("abc\r\n") << QStringLiteral("abc\r\n");
    }
    void outsideText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeText(bytes), text);
    }

    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("no final break") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("lf and cr") << QByteArray("a\nb\rc") << QStringList{"a", "b", "c"};
        QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
        // A break ends a line and starts none: a lone break is one empty line, and no bytes are no
        // lines.
        QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("empty") << QByteArray() << QStringList{};
        QTest::newRow("ansi") << QByteArray("caf\xE9\r\n") << QStringList{QStringLiteral("café")};
    }
    void lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(splitLines(bytes), lines);
    }

    void joining()
    {
        // The last line gets its break too, which splitLines() does not count as an extra line.
        QCOMPARE(joinLines({QStringLiteral("café"), QString(), "x"}), QByteArray("caf\xE9\r\n\r\nx\r\n"));
        QCOMPARE(joinLines({}), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
