// The federation member file: reading, checking, storing and writing.

#include "core/shared.h"
#include "members/ledentabel.h"
#include "members/udpnaw.h"
#include "platform/codec.h"
#include "support_members.h"
#include "testpaths.h"

#include <QTest>

using namespace qor;
using namespace qor::members;

namespace {

// Feeds federation files, as raw bytes, through the import and checks what arrives in the member
// and club stores. The bytes come from the test file read here or from lines that regel builds and
// bestand joins. The helper importeer first has leesNawBestand read and check them, and passes the
// result to nawToepassen only when the file was found good. The tests then seek a member and read
// the record the shared store stands on; one also exports the members and compares the bytes.
QByteArray fixture()
{
    return qortest::readAll(QStringLiteral(QOR_TEST_DATA "/members/leden-cp1252.UDP"));
}

// A record line of 374 characters with `nr` at 8-15 and a name at 51-70.
QString regel(const QString &nr, const QString &naam)
{
    // Zeros stand for unfilled fields. The indexes below count from 0 while the positions in the
    // comment count from 1, so index 7 is position 8.
    QString s(kNawLengte, QLatin1Char('0'));
    // A member line starts with 106; the same line starting with 107 is refused, as the race file
    // case shows.
    s.replace(0, 3, "106");
    s.replace(7, 8, nr);
    // leftJustified pads a short name but does not cut a long one. A name of more than 20
    // characters would push all later fields out of place.
    s.replace(50, 20, naam.leftJustified(20));
    s.replace(111, 22, QStringLiteral("ASSEN").leftJustified(22));
    return s;
}

// The counterpart of codec::splitLines: tests split the test file, change one line and join the
// lines again here.
QByteArray bestand(const QStringList &regels)
{
    return codec::joinLines(regels);
}

QStringList alleLeden()
{
    QStringList r;
    RecordStore &lid = shared().lid;
    // Walking on this index lists members in order of number, whatever order they were added in.
    // Afterwards the store stands past its last record, so a caller must seek before reading a
    // field.
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    lid.moveFirst();
    while (!lid.eof()) {
        r << lid.text("NPO-lidnr").trimmed() + QLatin1Char(' ') + lid.text("Naam").trimmed();
        lid.moveNext();
    }
    return r;
}

// By default it takes all clubs, wipes nothing and ticks each field: with club 9999 the members of
// both 2466 and 2573 come in.
NawResultaat importeer(const QByteArray &bytes, const QString &club = "9999", bool wissen = false,
                       Vinken v = alleVinken(), bool vreemd = false)
{
    const NawBestand b = leesNawBestand(bytes, club, vreemd);
    // A refused file yields an empty result without a message and leaves the stores alone. A test
    // that expects an import notices this at its next seek.
    if (!b.goed())
        return {};
    // The import date is fixed, so that ages worked out from birth dates do not change with the
    // day the tests run.
    return nawToepassen(b, shared().lid, shared().ver, v, wissen, club, QDate(2026, 12, 14));
}

} // namespace

class TestUdpNaw : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder *m_folder = nullptr;

private slots:
    void init()
    {
        m_folder = new qortest::ProgramFolder;
        qortest::openStores(*m_folder);
    }
    void cleanup()
    {
        // Releases the stores before the folder they were opened on is deleted.
        resetShared();
        delete m_folder;
    }

    // Import followed by export must give back the very same bytes. The final comparison thus
    // covers the encoding, the field positions and the order of the lines together, also for
    // fields that are not checked by name.
    void roundTripKeepsEveryByte()
    {
        const NawResultaat res = importeer(fixture());
        QCOMPARE(res.nieuw, 3);
        QVERIFY(qortest::seekLid("24660012"));
        RecordStore &lid = shared().lid;
        QCOMPARE(lid.text("Naam").trimmed(), QStringLiteral("MÜLLER-BÉCHET J."));
        QCOMPARE(lid.text("Ladies-L").trimmed(), QStringLiteral("S12"));
        QCOMPARE(lid.text("GPS-Noord").trimmed(), QStringLiteral("520512.34"));
        QCOMPARE(lid.text("Zone").trimmed(), QStringLiteral("3"));
        QCOMPARE(lid.field(Fond).toInt(), 1);
        QCOMPARE(lid.field(Se).toInt(), 2);
        QCOMPARE(lid.text("NPO-vernr").trimmed(), QStringLiteral("2466"));
        // Three letters of the name and three of the residence, with accents counted as single
        // letters: MÜL and ÉCH.
        QCOMPARE(lid.text("Naam/plaats").trimmed(), QStringLiteral("MÜLÉCH"));
        QVERIFY(qortest::seekLid("25730007"));
        QCOMPARE(lid.text("Woonplaats").trimmed(), QStringLiteral("BRUXELLES"));
        QCOMPARE(lid.text("Achternaam").trimmed(), QStringLiteral("CŒUR DE LÉON"));

        const QString uit = m_folder->file("output/terug.UDP");
        int aantal = 0;
        QVERIFY(nawExporteren(shared().lid, uit, &aantal));
        QCOMPARE(aantal, 3);
        QCOMPARE(qortest::readAll(uit), fixture());
    }

    void foreignCharactersKeepPositions_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Windows-1252, adjacent accents") << fixture();
        // The same text in UTF-8 takes two bytes for each accented letter. Both rows expect equal
        // results, so positions have to be counted in characters after decoding.
        QTest::newRow("UTF-8") << codec::fromCp1252(fixture()).toUtf8();
    }
    void foreignCharactersKeepPositions()
    {
        QFETCH(QByteArray, bytes);
        importeer(bytes, "9999", false, alleVinken(), true);
        QVERIFY(qortest::seekLid("25730007"));
        RecordStore &lid = shared().lid;
        // Each foreign letter turns into exactly one question mark. Dropping it, or writing one
        // mark per byte, would shift the postcode and residence checked below.
        QCOMPARE(lid.text("Naam").trimmed(), QStringLiteral("C?UR DE L?ON P."));
        QCOMPARE(lid.text("Adres").trimmed(), QStringLiteral("CHAUSS?E D'?TH"));
        QCOMPARE(lid.text("Postcode").trimmed(), QStringLiteral("B-1000"));
        QCOMPARE(lid.text("Woonplaats").trimmed(), QStringLiteral("BRUXELLES"));
        QCOMPARE(lid.field(HB).toInt(), 1);
        QVERIFY(qortest::seekLid("24660012"));
        QCOMPARE(lid.text("Woonplaats").trimmed(), QStringLiteral("?CHT"));
    }

    void damagedFileChangesNothing_data()
    {
        const QStringList goed = codec::splitLines(fixture());
        QTest::addColumn<QByteArray>("bytes");
        QStringList kort = goed;
        kort[1].truncate(200);
        QTest::newRow("line cut short") << bestand(kort);
        QStringList letter = goed;
        // Index 9 is position 10, inside the member number at 8-15.
        letter[2][9] = QLatin1Char('X');
        QTest::newRow("letter in member number") << bestand(letter);
        QTest::newRow("no records") << QByteArray("een tekstbestand\r\n");
        QTest::newRow("empty") << QByteArray();
        // Lines that are not member records must not overwrite members.
        QStringList lang = goed;
        // One character too many refuses the file, even when the first 374 form a complete record.
        lang[1] += QLatin1Char('0');
        QTest::newRow("375-character line") << bestand(lang);
        QStringList wedvlucht = goed;
        // Differs from a member line in its first three characters and in the 29 characters added
        // at the end, while the number and name are still at their usual places.
        wedvlucht[2] = QStringLiteral("107") + wedvlucht[2].mid(3) + QString(29, QLatin1Char('0'));
        QTest::newRow("race file member line") << bestand(wedvlucht);
    }
    void damagedFileChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        const NawBestand b = leesNawBestand(bytes, "9999", false);
        QVERIFY(!b.goed());
        // A bad record line is listed with its number (the window shows the
        // list and stores nothing: see the window test).
        const QStringList goed = codec::splitLines(fixture());
        const QStringList regels = codec::splitLines(bytes);
        for (int i = 0; i < regels.size() && i < goed.size(); ++i)
            if (regels[i] != goed[i] && regels[i].startsWith(QStringLiteral("10")))
                QVERIFY2(b.fouten.join('\n').contains(QStringLiteral("Regel %1:").arg(i + 1)), qPrintable(b.fouten.join('\n')));
    }

    // A character outside the basic plane is one position, also in UTF-8,
    // where it takes four bytes and two UTF-16 units.
    void fourByteCharacterIsOnePosition_data()
    {
        QTest::addColumn<bool>("vreemd");
        QTest::addColumn<QString>("naam");
        QTest::newRow("kept") << false << QStringLiteral("DE 😀 VRIES");
        QTest::newRow("foreign characters removed") << true << QStringLiteral("DE ? VRIES");
    }
    void fourByteCharacterIsOnePosition()
    {
        QFETCH(bool, vreemd);
        QFETCH(QString, naam);
        QString r = regel("24660012", QString());
        // The text has 10 positions but 11 UTF-16 units, so it is padded to 21 units to fill 20
        // positions. The whole line becomes one unit longer while its length in positions stays
        // the same.
        r.replace(50, 20, QStringLiteral("de 😀 vries").leftJustified(21));   // 20 positions
        // Fields after the name now lie one unit further on: the postcode starts at position 101,
        // normally index 100, here index 101.
        r.replace(101, 7, QStringLiteral("1234 AB"));
        const NawBestand b = leesNawBestand((r + QStringLiteral("\r\n")).toUtf8(), "9999", vreemd);
        // Checked separately first, because importeer drops the messages of a refused file and the
        // reason would not be seen.
        QVERIFY2(b.goed(), qPrintable(b.fouten.join('\n')));
        importeer((r + QStringLiteral("\r\n")).toUtf8(), "9999", false, alleVinken(), vreemd);
        QVERIFY(qortest::seekLid("24660012"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), naam);
        QCOMPARE(shared().lid.text("Postcode").trimmed(), QStringLiteral("1234 AB"));
        QCOMPARE(shared().lid.text("Woonplaats").trimmed(), QStringLiteral("ASSEN"));
    }

    // A number ending in 0000 describes the club itself: its name and place go to the club store
    // and it does not count as a new member. So 2466 gives one club and one member, and both lines
    // of 2573 are passed over.
    void clubFilterTakesOneClub()
    {
        qortest::addLid({{NPOlidnr, "24669999"}, {Naam, "WEG"}});
        qortest::addLid({{NPOlidnr, "11110001"}, {Naam, "BLIJFT"}});
        const QByteArray bytes = bestand({regel("24660000", "DE POSTDUIF"), regel("24660001", "BOER"),
                                          regel("25730000", "ANDERE CLUB"), regel("25730001", "VOS")});
        const NawResultaat res = importeer(bytes, "2466", true);
        QCOMPARE(res.nieuw, 1);
        QCOMPARE(res.clubs, 1);
        QCOMPARE(res.verwijderd, 1);
        // Only members of the chosen club are wiped and added.
        QCOMPARE(alleLeden(), QStringList({"11110001 BLIJFT", "24660001 BOER"}));
        RecordStore &ver = shared().ver;
        QCOMPARE(ver.recordCount(), 1);
        ver.setIndex(QStringLiteral("Vernr"));
        // A result of 0 means found; the store then stands on the club that is read below.
        QCOMPARE(ver.seek("2466"), 0);
        QCOMPARE(ver.text("Naam-vereniging").trimmed(), QStringLiteral("DE POSTDUIF"));
        QCOMPARE(ver.text("Plaatsnaam-lokaal").trimmed(), QStringLiteral("ASSEN"));
    }

    void onlyTickedFieldsButNewMembersGetTheirNumber()
    {
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "OUD"}, {Telefoon, "111"}});
        // The braces clear all ticks; without them the array would hold arbitrary values.
        Vinken v{};
        v[6] = true;   // Telefoon only
        importeer(fixture(), "9999", false, v);
        QVERIFY(qortest::seekLid("24660012"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("OUD"));
        QCOMPARE(shared().lid.text("Telefoon").trimmed(), QStringLiteral("0513-123456"));
        QVERIFY(qortest::seekLid("25730007"));
        // Number and club are stored for a new member although neither is ticked, since the record
        // could not be found again without them. His name is not ticked and stays empty.
        QCOMPARE(shared().lid.text("NPO-vernr").trimmed(), QStringLiteral("2573"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QString());
    }

    // A birth date outweighs the flag in the file: born in 2009 is 17 on the import date and gives
    // 1 despite flag 0, and born on 1 January 2008 is 18 and gives 0 despite flag 1. An adult
    // whose flag is 2 keeps that 2. The flag decides by itself when the date is all zeros.
    void youthFromBirthDate_data()
    {
        QTest::addColumn<QString>("geboren");
        QTest::addColumn<QChar>("vlag");
        QTest::addColumn<int>("je");
        QTest::newRow("17 years") << "15-06-2009" << QChar('0') << 1;
        QTest::newRow("1 January 18 years ago") << "01-01-2008" << QChar('1') << 0;
        QTest::newRow("adult not ticked stays 2") << "01-01-1970" << QChar('2') << 2;
        QTest::newRow("no date: the flag") << "0000000000" << QChar('1') << 1;
    }
    void youthFromBirthDate()
    {
        QFETCH(QString, geboren);
        QFETCH(QChar, vlag);
        QFETCH(int, je);
        QString s = regel("24660001", "BOER");
        // The date must be exactly 10 characters long, or the line would change length and be
        // refused.
        s.replace(281, 10, geboren);
        s[21] = vlag;
        importeer(bestand({s}));
        QVERIFY(qortest::seekLid("24660001"));
        QCOMPARE(shared().lid.field(Je).toInt(), je);
    }

    void leadingBlankAndOldSamenspel()
    {
        // A file of an older installation: 315-322 zero-filled, the samenspel
        // code in 23-25.
        QString s = regel("24660001", "BOER");
        s.replace(22, 3, "S11");
        // One blank in front is accepted and skipped, although the line is then 375 characters
        // long; an extra character at the end is not accepted.
        importeer(bestand({QLatin1Char(' ') + s}));
        QVERIFY(qortest::seekLid("24660001"));
        QCOMPARE(shared().lid.text("Ladies-L").trimmed(), QStringLiteral("S11"));
        // Fields filled with zeros must arrive empty, not as a row of zeros.
        QCOMPARE(shared().lid.text("Telefoon").trimmed(), QString());
        QCOMPARE(shared().lid.text("Zone").trimmed(), QString());
        QCOMPARE(shared().lid.text("Land").trimmed(), QString());
    }

    void textExportColumns()
    {
        importeer(fixture());
        Vinken v{};
        // The order in which ticks are set has no influence: they are only switches, and the
        // export decides the order of the columns.
        v[1] = v[2] = v[23] = v[14] = true;
        const QString pad = m_folder->file("output/Selectie-ledenbestand.TXT");
        QVERIFY(textbestand(shared().lid, pad, v));
        const QStringList regels = codec::splitLines(qortest::readAll(pad));
        QCOMPARE(regels.size(), 3);
        QCOMPARE(regels.at(0), QStringLiteral("24660012 MÜLLER-BÉCHET J.      15-06-1960  1  "));
        // This member has no birth date. Blanks take its place, so the column after it stays in
        // line with the first record.
        QCOMPARE(regels.at(2), QStringLiteral("25730007 CŒUR DE LÉON P.                   0  "));
    }
};

QTEST_GUILESS_MAIN(TestUdpNaw)
#include "tst_udpnaw.moc"
