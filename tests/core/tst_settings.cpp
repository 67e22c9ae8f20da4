/*
 * Checks how keys are read from and written to the program's ini file, and how the settings held
 * in globals() are loaded from it and stored again. The first half calls leesini and schrijfini
 * directly and often compares whole files byte for byte, because key order, blank lines and line
 * breaks are part of the expected result. The second half goes through leesinstellingen, which
 * fills the shared globals, and schrijfinstellingen, which stores them. A restart is imitated by
 * calling freshProgram between a store and the next load. Tests don't depend on each other's
 * order, since init() sets up a new folder before each one.
 */
#include "core/globals.h"
#include "core/settings.h"
#include "core/startupsettings.h"

#include "coresupport.h"
#include "testsupport.h"

#include <QTest>

using namespace qor;

class TestSettings : public QObject {
    Q_OBJECT

    QString m_ini;
    // Held by pointer so that each test can drop its folder and get a new one while the test
    // object itself lives on through the whole run.
    std::unique_ptr<qortest::ProgramFolder> m_folder;

private slots:
    // Qt Test runs this before every test function and again before every data row, so a row never
    // sees the file an earlier row wrote. The _data functions run outside this pair and must not
    // use m_ini or m_folder.
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        // Asked for last, because the path has to lie in the folder that was just set up.
        m_ini = inipad();
    }
    // Runs after a failed check too: QVERIFY and QCOMPARE leave only the test function, so the
    // folder is released in either case.
    void cleanup() { m_folder.reset(); }

    // Reading has a side effect: asking for a key in a missing file gives an empty string and
    // leaves an empty file behind. When the folder itself is missing the file can't be made, and
    // that failure is reported through the ok argument.
    void missingFileIsCreatedEmpty()
    {
        QVERIFY(!QFile::exists(m_ini));
        QCOMPARE(leesini(m_ini, "Instellingen", "Rekenaar"), QString());
        QVERIFY(QFile::exists(m_ini));
        QCOMPARE(QFileInfo(m_ini).size(), 0);
        // Starts as true so that the false checked below can only have come from the call.
        bool ok = true;
        QCOMPARE(leesini(m_folder->file("geen/map/qor2000.ini"), "A", "x", &ok), QString());
        QVERIFY(!ok);
    }

    void readOnlyMarkIsCleared()
    {
        QVERIFY(qortest::writeAll(m_ini, "[A]\r\nx=1\r\n"));
        // Takes away the owner's write permission. The write below has to lift that by itself,
        // otherwise it would return false and x would stay 1.
        QFile::setPermissions(m_ini, QFile::ReadOwner);
        QVERIFY(schrijfini(m_ini, "A", "x", "2"));
        QCOMPARE(leesini(m_ini, "A", "x"), QStringLiteral("2"));
    }

    // The names and types of the columns must match the QFETCH lines in reading(). A bare literal
    // streamed into a row becomes a QString, which is why file contents are wrapped in QByteArray.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QByteArray basic = "[Instellingen]\r\nRekenaar=99\r\nFontnaam=Courier New  \r\n";
        QTest::newRow("plain") << basic << "Instellingen" << "Rekenaar" << "99";
        // The key is asked for as fontnaam while the file has Fontnaam, so key names match without
        // regard to case. The two blanks at the end belong to the value and must not be trimmed.
        QTest::newRow("value keeps blanks and case") << basic << "Instellingen" << "fontnaam" << "Courier New  ";
        QTest::newRow("header in other case") << QByteArray("[INSTELLINGEN]\r\nx=1\r\n") << "instellingen" << "x" << "1";
        QTest::newRow("key in capitals") << QByteArray("[A]\r\nREKENAAR=5\r\n") << "A" << "Rekenaar" << "5";
        // From here to the key rows, matching is strict about blanks: a header or key with a blank
        // before or after it is a different name, so the lookup comes back empty.
        QTest::newRow("blank before header") << QByteArray(" [A]\r\nx=1\r\n") << "A" << "x" << "";
        QTest::newRow("blank after header") << QByteArray("[A] \r\nx=1\r\n") << "A" << "x" << "";
        QTest::newRow("blank before key") << QByteArray("[A]\r\n x=1\r\n") << "A" << "x" << "";
        QTest::newRow("blank before =") << QByteArray("[A]\r\nx =1\r\n") << "A" << "x" << "";
        // The name must be followed directly by the equals sign; comparing only the first letters
        // would wrongly find xy when asked for x.
        QTest::newRow("longer key name") << QByteArray("[A]\r\nxy=1\r\n") << "A" << "x" << "";
        // The search for x stops at [B]. Reading on would return 2 from the wrong section.
        QTest::newRow("next section ends") << QByteArray("[A]\r\nz=1\r\n[B]\r\nx=2\r\n") << "A" << "x" << "";
        QTest::newRow("other section") << QByteArray("[B]\r\nx=2\r\n[A]\r\nx=1\r\n") << "A" << "x" << "1";
        QTest::newRow("first match wins") << QByteArray("[A]\r\nx=1\r\nx=2\r\n") << "A" << "x" << "1";
        // Only a bracket at the start of a line may end a section. Here t=[1] has one further on,
        // so x=2 still belongs to [A].
        QTest::newRow("value holding [ keeps section") << QByteArray("[A]\r\nt=[1]\r\nx=2\r\n") << "A" << "x" << "2";
        QTest::newRow("value holding [") << QByteArray("[A]\r\nt=[1]\r\n") << "A" << "t" << "[1]";
        QTest::newRow("no final break") << QByteArray("[A]\r\nx=1") << "A" << "x" << "1";
        // The bytes E9 and 80 are é and € in Windows-1252. In Latin-1, 80 is a control character,
        // so the euro sign shows which of the two encodings is used.
        QTest::newRow("ansi value") << QByteArray("[A]\r\nx=caf\xE9 \x80\r\n") << "A" << "x" << QStringLiteral("café €");
        // An empty value and an absent key both read as an empty string; the result alone doesn't
        // tell them apart.
        QTest::newRow("empty value") << QByteArray("[A]\r\nx=\r\n") << "A" << "x" << "";
    }
    void reading()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QVERIFY(qortest::writeAll(m_ini, content));
        QCOMPARE(leesini(m_ini, section, key), expected);
    }

    // Each row gives the file before, one key to write, and the exact bytes expected afterwards.
    void writing_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("empty file") << QByteArray() << "Instellingen" << "Rekenaar" << "99"
                                    << QByteArray("[Instellingen]\r\nRekenaar=99\r\n");
        // A new key goes directly under the header, above the keys already there: y=2 lands before
        // x=1.
        QTest::newRow("new key under header") << QByteArray("[A]\r\nx=1\r\n") << "A" << "y" << "2"
                                              << QByteArray("[A]\r\ny=2\r\nx=1\r\n");
        // The section is found as a although the file says [A], and that header keeps its
        // spelling. The key line is rewritten with the caller's spelling, so X=1 becomes x=5 in
        // the same place.
        QTest::newRow("replace in place") << QByteArray("[A]\r\nX=1\r\nz=3\r\n") << "a" << "x" << "5"
                                          << QByteArray("[A]\r\nx=5\r\nz=3\r\n");
        QTest::newRow("new section after blank line") << QByteArray("[A]\r\nx=1\r\n") << "B" << "y" << "2"
                                                      << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
        // y exists only in [B]. The search must stop at that header, so [A] gets its own y=9 and
        // the other y stays 2.
        QTest::newRow("key of next section untouched")
            << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n") << "A" << "y" << "9"
            << QByteArray("[A]\r\ny=9\r\nx=1\r\n[B]\r\ny=2\r\n");
        QTest::newRow("value holding [ keeps section")
            << QByteArray("[A]\r\nt=[1]\r\ny=2\r\n") << "A" << "y" << "3"
            << QByteArray("[A]\r\nt=[1]\r\ny=3\r\n");
        // A header with a blank before it isn't recognised, in line with the reading rows. The old
        // lines stay as they are and a proper [A] is added at the end.
        QTest::newRow("blank header is another section")
            << QByteArray(" [A]\r\nx=1\r\n") << "A" << "x" << "2"
            << QByteArray(" [A]\r\nx=1\r\n\r\n[A]\r\nx=2\r\n");
        // A write also tidies the file: blank lines at the start go, the three between the
        // sections shrink to one, and the end keeps a single line break.
        QTest::newRow("tidy") << QByteArray("\r\n\r\n[A]\r\nx=1\r\n\r\n\r\n\r\n[B]\r\ny=2\r\n\r\n\r\n") << "A" << "x" << "2"
                              << QByteArray("[A]\r\nx=2\r\n\r\n[B]\r\ny=2\r\n");
        QTest::newRow("last line without break") << QByteArray("[A]\r\nx=1") << "A" << "x" << "2"
                                                 << QByteArray("[A]\r\nx=2\r\n");
        // The header has no line break of its own, so one must be added before the key; otherwise
        // the result would be [A]x=1 on one line.
        QTest::newRow("header as last line") << QByteArray("[B]\r\nz=1\r\n[A]") << "A" << "x" << "1"
                                             << QByteArray("[B]\r\nz=1\r\n[A]\r\nx=1\r\n");
        QTest::newRow("value keeps blanks and case") << QByteArray("[A]\r\nx=1\r\n") << "A" << "x" << "Letter Gothic  "
                                                     << QByteArray("[A]\r\nx=Letter Gothic  \r\n");
        QTest::newRow("ansi") << QByteArray() << "A" << "x" << QStringLiteral("café €")
                              << QByteArray("[A]\r\nx=caf\xE9 \x80\r\n");
        // Replacing a value keeps the break that ended the line, here a lone LF, so x=3 and y=2
        // remain separate lines.
        QTest::newRow("key line ended by LF alone") << QByteArray("[A]\r\nx=1\ny=2\r\n") << "A" << "x" << "3"
                                                    << QByteArray("[A]\r\nx=3\ny=2\r\n");
        // A file saved by a Linux editor: the header must still be found, or
        // every later write adds a second section that nobody reads.
        QTest::newRow("LF-only file") << QByteArray("[A]\nx=1\n[B]\ny=2\n") << "A" << "x" << "5"
                                      << QByteArray("[A]\nx=5\n[B]\ny=2\r\n");
        // An inserted line gets CR LF, while the older lines keep their LF. Only the break at the
        // very end of the file is brought to CR LF as well, giving a mixed file that must still
        // read correctly.
        QTest::newRow("LF-only new key") << QByteArray("[B]\ny=2\n[A]\nx=1\n") << "a" << "z" << "3"
                                         << QByteArray("[B]\ny=2\n[A]\nz=3\r\nx=1\r\n");
        // A lone CR counts as a line end too: the header keeps it, and the end of the file becomes
        // CR LF.
        QTest::newRow("CR-only file") << QByteArray("[A]\rx=1\r") << "A" << "x" << "2"
                                      << QByteArray("[A]\rx=2\r\n");
        QTest::newRow("value ending in a tab") << QByteArray("[A]\r\nx=1\r\n") << "A" << "x" << "a\t"
                                               << QByteArray("[A]\r\nx=a\t\r\n");
        // Tidying the end of the file may remove line breaks but no other whitespace or control
        // characters, or the tab that closes this value would be lost by writing an unrelated key.
        QTest::newRow("tab value on the last line kept")
            << QByteArray("[A]\r\nt=\x01\t\r\n") << "A" << "y" << "1"
            << QByteArray("[A]\r\ny=1\r\nt=\x01\t\r\n");
    }
    void writing()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QVERIFY(qortest::writeAll(m_ini, before));
        QVERIFY(schrijfini(m_ini, section, key, value));
        QCOMPARE(qortest::readAll(m_ini), after);
        // Besides the exact bytes, the value must come back through leesini, so that writer and
        // reader agree on headers, line ends and encoding.
        QCOMPARE(leesini(m_ini, section, key), value);
    }

    void writeTwiceReplaces()
    {
        QVERIFY(schrijfini(m_ini, "A", "x", "1"));
        QVERIFY(schrijfini(m_ini, "A", "y", "2"));
        // X replaces the x line where it stands instead of adding a third key. The file goes from
        // x=1, to y=2 above x=1, to y=2 above X=3.
        QVERIFY(schrijfini(m_ini, "A", "X", "3"));
        QCOMPARE(qortest::readAll(m_ini), QByteArray("[A]\r\ny=2\r\nX=3\r\n"));
    }

    // Several keys in one rewrite give the file the keys written one by one
    // would, with or without their section; one refused value writes none.
    void severalKeysAtOnce()
    {
        // The first start has no [A], the second has one with X in capitals. Both times y must end
        // up above x, because one by one each new key is put on top; a batch that kept the list
        // order would differ.
        for (const QByteArray &voor : {QByteArray("[B]\r\nz=1\r\n"), QByteArray("[A]\r\nX=0\r\n\r\n[B]\r\nz=1\r\n")}) {
            QVERIFY(qortest::writeAll(m_ini, voor));
            QVERIFY(schrijfini(m_ini, "A", "x", "1"));
            QVERIFY(schrijfini(m_ini, "A", "y", "2"));
            const QByteArray eenVoorEen = qortest::readAll(m_ini);
            QVERIFY(qortest::writeAll(m_ini, voor));
            QVERIFY(schrijfini(m_ini, "A", {{"x", "1"}, {"y", "2"}}));
            QCOMPARE(qortest::readAll(m_ini), eenVoorEen);
        }
        // x=1 is acceptable by itself, but the refused y must hold it back as well. All values
        // therefore have to be checked before the file is touched, and x stays 0.
        const QByteArray voor = "[A]\r\nx=0\r\n";
        QVERIFY(qortest::writeAll(m_ini, voor));
        QVERIFY(!schrijfini(m_ini, "A", {{"x", "1"}, {"y", "2\r\nz=3"}}));
        QCOMPARE(qortest::readAll(m_ini), voor);
    }

    // Each text would add or split lines if written as it stands, changing the structure of the
    // file instead of one value.
    void lineBreaksAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("value injects a key") << "A" << "x" << "1\r\n[B]\r\nz=1";
        QTest::newRow("value with LF") << "A" << "x" << "1\nz=1";
        QTest::newRow("value with CR") << "A" << "x" << "1\rz";
        QTest::newRow("key with break") << "A" << "x\r\ny" << "1";
        // Put between brackets, this name would turn into two headers, [A] and [B].
        QTest::newRow("section with break") << "A]\r\n[B" << "x" << "1";
        // Holds no line break, but the key line would begin with a bracket, the character that
        // opens a header.
        QTest::newRow("key opening a header") << "A" << "[B]" << "1";
    }
    void lineBreaksAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray before = "[A]\r\nx=0\r\n";
        QVERIFY(qortest::writeAll(m_ini, before));
        QVERIFY(!schrijfini(m_ini, section, key, value));
        // A refusal must leave the file byte for byte as it was; returning false after a partial
        // write isn't enough.
        QCOMPARE(qortest::readAll(m_ini), before);
    }

    // The folders in this path don't exist, so the write has to report failure through its result.
    void unwritableFileFails()
    {
        QVERIFY(!schrijfini(m_folder->file("geen/map/qor2000.ini"), "A", "x", "1"));
    }

    void iniFoundInOtherCase()
    {
        QVERIFY(qortest::writeAll(m_folder->file("QOR2000.INI"), "[A]\r\nx=1\r\n"));
        // Calls inipad() again instead of using m_ini, which was worked out before the file in
        // capitals existed. Where file names are case-sensitive, the two paths can differ.
        QCOMPARE(leesini(inipad(), "A", "x"), QStringLiteral("1"));
    }

    // A first start in an empty folder: the options window's defaults and the
    // shut-down keys in their order (each new key lands on top of its section).
    void firstStartWritesEveryShutDownKey()
    {
        leesinstellingen();
        const Globals &g = globals();
        QCOMPARE(g.Rekenaar, qint16(0));
        QCOMPARE(g.inkorfcentrum, qint16(99));
        QCOMPARE(g.Welke_snelheid, qint16(2));
        QCOMPARE(g.Lettersize, qint16(8));
        QCOMPARE(g.fontnaam, QStringLiteral("Letter Gothic"));
        QCOMPARE(g.megapptpoort, qint16(2));
        QVERIFY(g.alleniveausexporteren);
        QVERIFY(!g.geselecteerdniveauexporteren);
        QVERIFY(g.programmapaswoord.isEmpty());
        QVERIFY(schrijfinstellingen());
        // Read each section from the bottom up to get the order of writing: Rekenaar goes first
        // and QORPaswoord last, since each new key pushes the earlier ones down. Moving a write in
        // schrijfinstellingen changes this text.
        const QByteArray expected =
            "[Instellingen]\r\n"
            "QORPaswoord=<hash>\r\n"
            "ECsysteem=0\r\n"
            "Leespoulen=0\r\n"
            "Witregel=0\r\n"
            "Geselecteerd niveau exporteren=False\r\n"
            "Alle niveaus exporteren=True\r\n"
            "UDP-poulen inlezen=0\r\n"
            "UDP-bestand zippen=0\r\n"
            "Vast inzetlokaal=0\r\n"
            "Extra gegevens afstand=0\r\n"
            "NPO nr. inkorfcentrum=\r\n"
            "Poulen niet controleren=False\r\n"
            "Duiven niet printen=False\r\n"
            "Bold=False\r\n"
            "Nkopie=0\r\n"
            "Lettersize=8\r\n"
            "Fontnaam=Letter Gothic\r\n"
            "Welke_snelheid=2\r\n"
            "Inkorfcentrum=99\r\n"
            "Rekenaar=0\r\n"
            "\r\n"
            "[Communicatie]\r\n"
            "Briconpoort=1\r\n"
            "Taurispoort=1\r\n"
            "Atispoort=1\r\n"
            "Megapoort=1\r\n"
            "Unikonadapter=1\r\n"
            "Unikonpoort=1\r\n"
            "Atispoulen=1\r\n"
            "Atisadapter=1\r\n"
            "TipesAdapter=1\r\n"
            "Leestipespoort=1\r\n"
            "Tipespoort=1\r\n";
        // The password goes out as a salted hash, never as clear text.
        QString written = QString::fromLatin1(qortest::readAll(m_ini));
        // The hash is swapped for a fixed mark so the rest can be compared exactly. The pattern
        // requires the pbkdf2-sha256$ prefix and stops at the CR, so a password stored in another
        // form stays in the text and fails the comparison.
        written.replace(QRegularExpression(QStringLiteral("QORPaswoord=pbkdf2-sha256\\$[^\r]*")),
                        QStringLiteral("QORPaswoord=<hash>"));
        QCOMPARE(written.toLatin1(), expected);
    }

    // Values are chosen to differ from what a first start gives, so a setting that is stored but
    // not loaded, or the reverse, shows up as its default.
    void roundTrip()
    {
        Globals &g = globals();
        // 94 and 5 avoid the case where both numbers are 99, in which loading changes the second
        // to 0 and the pair wouldn't come back as written.
        g.Rekenaar = 94;
        g.inkorfcentrum = 5;
        g.Welke_snelheid = 3;
        g.Lettersize = 10;
        g.fontnaam = "Consolas";
        g.Nkopie = 2;
        g.Bold = true;
        g.duivennietprinten = true;
        g.poulenniettesten = true;
        // The blank at the end is deliberate: it must survive both storing and loading.
        g.inkorflokaal = "0412 ";
        g.extragegevensafstand = 1;
        g.vastinzetlokaal = 1;
        g.udpzippen = 1;
        g.udppoulenlezen = 1;
        g.alleniveausexporteren = false;
        g.geselecteerdniveauexporteren = true;
        g.Witregel = 3;
        g.Leespoulen = 4;
        // Larger than 32767, so it would be damaged if any step on the way used 16 bits.
        g.ECsysteem = 70000;
        // Already in hashed form, so it must be stored as it is. Hashing it once more would make
        // the comparison after the reload fail.
        g.programmapaswoord = "pbkdf2-sha256$1$c2FsdA==$aGFzaA==";
        g.tipespoort = 3;
        g.leestipespoort = 4;
        g.tipesadapter = 2;
        g.atisadapter = 5;
        g.atispoulen = 2;
        // The values 6 to 11 run on from here to briconpoort, so two of these keys mixed up on one
        // side only would give a visible mismatch.
        g.unikonpoort = 6;
        g.unikonadapter = 7;
        g.megapoort = 8;
        g.atispoort = 9;
        g.taurispoort = 10;
        g.briconpoort = 11;
        QVERIFY(schrijfinstellingen());
        // Has to be a copy. g refers to the live globals, which the next load fills again, so
        // comparing against a reference would compare each value with itself.
        const Globals written = g;

        qortest::freshProgram(*m_folder);
        leesinstellingen();
        QCOMPARE(g.Rekenaar, written.Rekenaar);
        QCOMPARE(g.inkorfcentrum, written.inkorfcentrum);
        QCOMPARE(g.Welke_snelheid, written.Welke_snelheid);
        QCOMPARE(g.Lettersize, written.Lettersize);
        QCOMPARE(g.fontnaam, written.fontnaam);
        QCOMPARE(g.Nkopie, written.Nkopie);
        QCOMPARE(g.Bold, true);
        QCOMPARE(g.duivennietprinten, true);
        QCOMPARE(g.poulenniettesten, true);
        QCOMPARE(g.inkorflokaal, written.inkorflokaal);
        QCOMPARE(g.extragegevensafstand, qint16(1));
        QCOMPARE(g.vastinzetlokaal, qint16(1));
        QCOMPARE(g.udpzippen, qint16(1));
        QCOMPARE(g.udppoulenlezen, qint16(1));
        QCOMPARE(g.alleniveausexporteren, false);
        QCOMPARE(g.geselecteerdniveauexporteren, true);
        QCOMPARE(g.Witregel, written.Witregel);
        QCOMPARE(g.Leespoulen, written.Leespoulen);
        QCOMPARE(g.ECsysteem, written.ECsysteem);
        QCOMPARE(g.programmapaswoord, written.programmapaswoord);
        QCOMPARE(g.tipespoort, written.tipespoort);
        QCOMPARE(g.leestipespoort, written.leestipespoort);
        QCOMPARE(g.tipesadapter, written.tipesadapter);
        QCOMPARE(g.atisadapter, written.atisadapter);
        QCOMPARE(g.atispoulen, written.atispoulen);
        QCOMPARE(g.unikonpoort, written.unikonpoort);
        QCOMPARE(g.unikonadapter, written.unikonadapter);
        QCOMPARE(g.megapoort, written.megapoort);
        QCOMPARE(g.atispoort, written.atispoort);
        QCOMPARE(g.taurispoort, written.taurispoort);
        QCOMPARE(g.briconpoort, written.briconpoort);
    }

    // exportAll is expected exactly where inkorfcentrum ends as 99. These rows give no export
    // keys, so the choice between all levels and the selected level follows from that number.
    void stationRole_data()
    {
        QTest::addColumn<QString>("rekenaar");
        QTest::addColumn<QString>("inkorfcentrum");
        QTest::addColumn<int>("expectedRekenaar");
        QTest::addColumn<int>("expectedInkorfcentrum");
        QTest::addColumn<bool>("exportAll");
        QTest::newRow("both missing") << "" << "" << 0 << 99 << true;
        // The one row in which a given number is changed: with 99 for both, inkorfcentrum becomes
        // 0, and the export choice then follows the new value.
        QTest::newRow("both 99: calculation") << "99" << "99" << 99 << 0 << false;
        QTest::newRow("basketing centre") << "0" << "99" << 0 << 99 << true;
        QTest::newRow("other values stay") << "0" << "5" << 0 << 5 << false;
        // 94 and 5 add up to 99 but neither is 99, so a rule that looked at the sum would wrongly
        // change them.
        QTest::newRow("sum 99 stays") << "94" << "5" << 94 << 5 << false;
    }
    void stationRole()
    {
        QFETCH(QString, rekenaar);
        QFETCH(QString, inkorfcentrum);
        QFETCH(int, expectedRekenaar);
        QFETCH(int, expectedInkorfcentrum);
        QFETCH(bool, exportAll);
        // An empty column still writes its key, with nothing after the equals sign, so "both
        // missing" rests on an empty value being treated like an absent one.
        QVERIFY(qortest::writeAll(m_ini, "[Instellingen]\r\nRekenaar=" + rekenaar.toLatin1() + "\r\ninkorfcentrum="
                                             + inkorfcentrum.toLatin1() + "\r\n"));
        leesinstellingen();
        QCOMPARE(int(globals().Rekenaar), expectedRekenaar);
        QCOMPARE(int(globals().inkorfcentrum), expectedInkorfcentrum);
        QCOMPARE(globals().alleniveausexporteren, exportAll);
        QCOMPARE(globals().geselecteerdniveauexporteren, !exportAll);
    }

    // Feeds loosely typed and bad values through one load. Text after a number is ignored, a bad
    // value leaves the setting as it was, and some settings then fall back to a default.
    void conversions()
    {
        QVERIFY(qortest::writeAll(m_ini,
            "[Instellingen]\r\n"
            "Rekenaar=99 stations\r\n"
            "Lettersize=40000\r\n"
            "Nkopie=2.5\r\n"
            "Bold=ja\r\n"
            "Duiven niet printen=1\r\n"
            "Poulen niet controleren=true\r\n"
            "Extra gegevens afstand=7\r\n"
            "Training=2\r\n"
            "Alle niveaus exporteren=True\r\n"
            "Geselecteerd niveau exporteren=onbekend\r\n"
            "Zonegrens=12.75\r\n"
            "ECsysteem=70000\r\n"
            "Mega-PPTpoort=0\r\n"
            "Organisatie=Afdeling 7 [Noord]\r\n"
            "[Communicatie]\r\n"
            "Tipespoort=0\r\n"
            "Atispoort=abc\r\n"
            "Briconpoort=4\r\n"
            "[Incasso]\r\n"
            "Datum machtiging=31-02-2026\r\n"
            "Datum incasso=15-01-2027\r\n"
            "Printen op afrekening=x\r\n"));
        // These two are set beforehand so that "left unchanged" can be told from "reset": 31
        // February doesn't exist and x isn't a number, so both must still hold these values after
        // the load.
        globals().machtigingsdatum = QDate(2020, 1, 1);
        globals().incassoprinten = 3;
        leesinstellingen();
        const Globals &g = globals();
        QCOMPARE(g.Rekenaar, qint16(99));
        QCOMPARE(g.Lettersize, qint16(8));      // out of range: unchanged, then the default
        QCOMPARE(g.Nkopie, qint16(2));          // halves to even
        QCOMPARE(g.Bold, false);                // neither yes/no nor number: unchanged
        QCOMPARE(g.duivennietprinten, true);
        QCOMPARE(g.poulenniettesten, true);
        QCOMPARE(g.extragegevensafstand, qint16(0)); // not a box value
        // The file says 2, so a yes/no setting accepts a number other than 1 as yes.
        QCOMPARE(g.Training, true);
        QCOMPARE(g.alleniveausexporteren, true);
        QCOMPARE(g.geselecteerdniveauexporteren, false);
        QCOMPARE(g.Zonegrens, 12.75);
        QCOMPARE(g.ECsysteem, 70000);
        // The file says 0, which doesn't count as a port here: it gives 2, and Tipespoort=0 gives
        // 1 in the same way.
        QCOMPARE(g.megapptpoort, qint16(2));
        QCOMPARE(g.organisatie, QStringLiteral("Afdeling 7 [Noord]"));
        QCOMPARE(g.tipespoort, qint16(1));
        QCOMPARE(g.atispoort, qint16(1));
        QCOMPARE(g.briconpoort, qint16(4));
        QCOMPARE(g.machtigingsdatum, QDate(2020, 1, 1));
        // Dates are read day first; 15 can't be a month.
        QCOMPARE(g.incassodatum, QDate(2027, 1, 15));
        QCOMPARE(g.incassoprinten, 3);
    }

    // A 32-bit setting just beyond its range is refused, not wrapped.
    void thirtyTwoBitSettingAtItsEdge()
    {
        // Rounding comes before the range check, with halves going to even. 2147483647.5 becomes
        // 2147483648, one too many, so the preset 3 stays. -2147483648.5 becomes -2147483648,
        // which just fits and is accepted.
        const std::pair<const char *, qint32> gevallen[] = {
            {"2147483647", 2147483647}, {"2147483647.5", 3}, {"-2147483648.5", -2147483648}, {"9e99", 3}};
        for (const auto &[tekst, verwacht] : gevallen) {
            QVERIFY(qortest::writeAll(m_ini, QByteArray("[Instellingen]\r\nECsysteem=") + tekst + "\r\n"));
            // Set anew for every case, so that a refused text shows as 3 and not as the result of
            // the case before.
            globals().ECsysteem = 3;
            leesinstellingen();
            QCOMPARE(globals().ECsysteem, verwacht);
        }
    }

    // The option survives a shut-down and the next start, written between
    // other settings that a window had already stored.
    void poulenNietControlerenSurvives()
    {
        // Organisatie holds a bracket that is never closed. Taking it for a header would end the
        // section there and cut off settings stored after it.
        QVERIFY(qortest::writeAll(m_ini, "[Instellingen]\r\nLeden-selecteren=1\r\nOrganisatie=Test [x\r\n"));
        leesinstellingen();
        QCOMPARE(globals().poulenniettesten, false);
        globals().poulenniettesten = true;
        QVERIFY(schrijfinstellingen());
        qortest::freshProgram(*m_folder);
        leesinstellingen();
        QCOMPARE(globals().poulenniettesten, true);
        QCOMPARE(globals().organisatie, QStringLiteral("Test [x"));
        // schrijfinstellingen must replace or add its own keys and leave the others alone, so a
        // key stored by a window is still there after the shut-down.
        QCOMPARE(leesini(m_ini, "Instellingen", "leden-selecteren"), QStringLiteral("1"));
    }
};

// Supplies a main() without a GUI application, so the tests run without a display. The moc file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
