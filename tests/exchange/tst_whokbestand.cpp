// The loft-ring exchange file: the "407" and "807" lines, a round trip of a
// register through the file, refused lines, the kinds of import and the
// clean-up's choice of pigeons.

#include "core/globals.h"
#include "core/shared.h"
#include "core/stores.h"
#include "exchange/udpline.h"
#include "exchange/whokbestand.h"
#include "members/hokringen.h"
#include "platform/codec.h"

#include "coresupport.h"
#include "hokringsupport.h"

#include <QTest>

using namespace qor;
using qortest::duif;

namespace {

// A fixed day in place of the clock, so that vaccination dates counted from it give the same
// result whenever the test runs.
const QDate kVandaag(2025, 6, 1);

// Joins lines into the bytes of a file, each in Windows-1252 and closed with CR LF. It does not
// seal them: a line goes in with the check code it has, which lets tests pass in tampered lines.
QByteArray bestandVan(const QStringList &regels)
{
    QByteArray b;
    for (const QString &r : regels)
        b += udp::udpregelbytes(r);
    return b;
}

} // namespace

// Pigeons are put in the shared register, turned into lines or a whole file, and read back, mostly
// after the register has been emptied so that what is found afterwards can only come from the
// file. The line builders work on the register's current record, so a search has to come before
// them. Each test has its own program folder and freshly opened stores.
class TestWhokbestand : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Looked up at each call, so that no reference is kept across the resetShared() calls in init
    // and cleanup.
    RecordStore &hok() { return shared().hok; }

    // Moves the register to the pigeon and builds the line from that record. The register stays on
    // it afterwards, which a caller may use to delete the pigeon. The result is empty when the key
    // is not found, and for a Ladies-L line also when the pigeon has no name that gets one.
    QString regelVan(const QString &key, bool ladies)
    {
        if (!qortest::zoekDuif(hok(), key))
            return QString();
        return ladies ? whok::ladiesregel(hok()) : whok::duifregel(hok());
    }

private slots:
    void init()
    {
        // The stores are emptied before the folder changes and opened last, when the new folder
        // and the club number are in place.
        resetShared();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        // Comes back as characters 4 to 7 of the exported lines.
        globals().inkorflokaal = "2563";
        openbasisbestanden();
    }
    void cleanup()
    {
        resetShared();
        m_folder.reset();
    }

    void pigeonLine()
    {
        qortest::Hokring d = duif("24", "7012345", "25630123");
        d.chip = "A1B2C3D4";
        d.datum = QDate(2025, 3, 14);
        d.vaccin = true;
        QVERIFY(qortest::voegDuifToe(hok(), d));
        // A ring of two digits, looked up below as "24-0000012": the key fills the number up to
        // seven digits.
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "12", "25630123")));
        const QString r = regelVan("24-7012345", false);
        // 157 characters of data and 8 of check code. The positions passed to mid() count from 0,
        // those of UdpRegel::zet() in the tests below from 1.
        QCOMPARE(r.size(), 165);
        QCOMPARE(r.mid(0, 3), QStringLiteral("407"));
        QCOMPARE(r.mid(3, 4), QStringLiteral("2563"));
        QCOMPARE(r.mid(7, 8), QStringLiteral("25630123"));
        QCOMPARE(r.mid(15, 1), QStringLiteral("V"));
        QCOMPARE(r.mid(16, 4), QStringLiteral("NL  "));
        QCOMPARE(r.mid(20, 2), QStringLiteral("24"));
        // The ring number stands to the left of its 10 positions and keeps its own length; only
        // the key is filled with zeros.
        QCOMPARE(r.mid(22, 10), QStringLiteral("7012345   "));
        QCOMPARE(r.mid(32, 47), QString(47, ' '));
        QCOMPARE(r.mid(79, 8), QStringLiteral("A1B2C3D4"));
        QCOMPARE(r.mid(87, 61), QString(61, ' '));
        // Day, month and two digits of the year: 14 March 2025 becomes 140325.
        QCOMPARE(r.mid(148, 6), QStringLiteral("140325"));
        QCOMPARE(r.mid(154, 3), QStringLiteral("   "));
        // The check code covers all that stands before it, so a change in any earlier field makes
        // it differ.
        QCOMPARE(r.mid(157), udp::crc32hex(r.left(157)));
        // No vaccination date and no chip: blanks.
        const QString zonder = regelVan("24-0000012", false);
        QCOMPARE(zonder.mid(79, 8), QString(8, ' '));
        QCOMPARE(zonder.mid(148, 6), QString(6, ' '));
    }

    void ladiesLine()
    {
        qortest::Hokring kort = duif("24", "7012345", "25630123");
        // Three letters, against four for the other pigeon: the short name gives no "807" line at
        // all, the name of four does.
        kort.ladies = "ANN";
        qortest::Hokring lang = duif("05", "7001234", "25630123");
        lang.ladies = "ANNA";
        QVERIFY(qortest::voegDuifToe(hok(), kort));
        QVERIFY(qortest::voegDuifToe(hok(), lang));
        QVERIFY(regelVan("24-7012345", true).isEmpty());
        // Ring year 05 has the key "5-7001234", without the leading zero.
        const QString r = regelVan("5-7001234", true);
        QCOMPARE(r.size(), 100);
        QCOMPARE(r.mid(0, 15), QStringLiteral("807256325630123"));
        QCOMPARE(r.mid(15, 4), QStringLiteral("    "));
        // The key in the store's own form, so that the reader finds the pigeon.
        QCOMPARE(r.mid(19, 12), QStringLiteral("5-7001234   "));
        QCOMPARE(r.mid(31, 20), QStringLiteral("ANNA                "));
        // 92 characters of data and 8 of check code make the line of 100.
        QCOMPARE(r.mid(92), udp::crc32hex(r.left(92)));
    }

    // Export, empty the store, import: every pigeon and every Ladies-L name
    // comes back, also for the ring years 00 to 09.
    void roundTrip()
    {
        // Years 00 to 09 with fields that alternate: odd years have a chip, even years a
        // vaccination, and the owner changes each time. Year 3 gives ring 7000003 with a chip and
        // no date; year 4 gives ring 7000004 without a chip, vaccinated 120 days before kVandaag.
        QList<qortest::Hokring> register_;
        for (int jaar = 0; jaar <= 9; ++jaar) {
            qortest::Hokring d = duif(QStringLiteral("0%1").arg(jaar), QStringLiteral("70%1").arg(jaar, 5, 10, QChar('0')),
                                      jaar % 2 ? "25630123" : "10100456");
            d.ladies = QStringLiteral("DAME %1").arg(jaar);
            d.mv = jaar % 3 ? "V" : "M";
            d.chip = jaar % 2 ? QStringLiteral("A1B2C3D%1").arg(jaar) : QString();
            if (jaar % 2 == 0) {
                d.vaccin = true;
                d.datum = kVandaag.addDays(-30 * jaar);
            }
            register_.append(d);
        }
        // A Belgian ring of eight digits without a Ladies-L name. It makes the number of pigeons
        // 11 while the names stay at 10.
        qortest::Hokring nieuw = duif("24", "23456789", "25630123");
        nieuw.land = "BE";
        register_.append(nieuw);
        for (const auto &d : register_)
            QVERIFY(qortest::voegDuifToe(hok(), d));

        const QString pad = m_folder->file("output/WhokTEST.UDP");
        // The export needs an existing folder: a path in a missing one makes it fail, as
        // exportFailureReported() shows.
        QDir().mkpath(m_folder->file("output"));
        const whok::ExportResultaat ex = whok::exporteer(hok(), pad);
        QVERIFY2(ex.gelukt, qPrintable(ex.fout));
        QCOMPARE(ex.duiven, 11);
        QCOMPARE(ex.namen, 10);
        QCOMPARE(hok().recordCount(), 11);   // exporting never deletes
        const QByteArray bytes = qortest::readAll(pad);
        QVERIFY(bytes.endsWith("\r\n"));
        // One line for each of the 11 pigeons and one for each of the 10 names.
        QCOMPARE(bytes.count("\r\n"), 21);

        // From here on the register can be filled only from the bytes read before.
        QVERIFY(hok().deleteAll());
        QCOMPARE(hok().recordCount(), 0);
        // Kind 2 without a member takes all pigeons in, also those without a vaccination and those
        // of both owners.
        const whok::ImportResultaat im = whok::importeer(hok(), bytes, whok::ImportKeuze{2, {}}, kVandaag);
        QCOMPARE(im.afgekeurd, 0);
        QCOMPARE(im.toegevoegd, 11);
        QCOMPARE(im.namen, 10);
        QCOMPARE(hok().recordCount(), 11);
        for (const auto &d : register_) {
            const QString key = ringkey(d.jaar, d.ring);
            QVERIFY2(qortest::zoekDuif(hok(), key), qPrintable(key));
            QCOMPARE(hok().text("Jaar"), d.jaar);
            QCOMPARE(hok().text("Ringnummer"), d.ring);
            QCOMPARE(hok().text("M/V"), d.mv);
            QCOMPARE(hok().text("Land"), d.land);
            QCOMPARE(hok().text("Chipring"), d.chip);
            QCOMPARE(hok().text("Lid"), d.lid);
            // The owner's number followed by the last three digits of the ring: 25630123 and
            // 7000003 give 25630123003. The file has no such field to compare here, so the import
            // has to put it together again.
            QCOMPARE(hok().text("Sleutel"), d.lid + d.ring.right(3));
            QCOMPARE(hok().text("Ladies-L").trimmed(), d.ladies);
            QCOMPARE(hok().field("Datum-vaccin").toDate(), d.datum);
            QCOMPARE(hok().number("Vaccin") != 0, d.vaccin);
        }
    }

    // The race files' fill "0" for no sex (which a register may hold from
    // an older read) comes back as no sex, never as a sex "0".
    void fillZeroIsNoSex()
    {
        // With "0" in the register the export must still succeed; the import is where the value
        // turns into an empty sex.
        qortest::Hokring d = duif("24", "7012345", "25630123");
        d.mv = "0";
        QVERIFY(qortest::voegDuifToe(hok(), d));
        const QString pad = m_folder->file("output/WhokTEST.UDP");
        QDir().mkpath(m_folder->file("output"));
        QVERIFY(whok::exporteer(hok(), pad).gelukt);
        QVERIFY(hok().deleteAll());
        const whok::ImportResultaat im =
            whok::importeer(hok(), qortest::readAll(pad), whok::ImportKeuze{2, {}}, kVandaag);
        QCOMPARE(im.toegevoegd, 1);
        QVERIFY(qortest::zoekDuif(hok(), ringkey("24", "7012345")));
        QCOMPARE(hok().text("M/V").trimmed(), QString());
    }

    // The key holds no country: a Belgian ring with the year and number of a
    // Dutch ring in the store is refused and named, never written over it.
    void ringsOfTwoCountriesAreNeverMerged()
    {
        // The Belgian pigeon is in the register only to get its line. It is then replaced by a
        // Dutch one with the same year and number, so both share the key 24-7012345.
        qortest::Hokring belg = duif("24", "7012345", "30000001");
        belg.land = "BE";
        QVERIFY(qortest::voegDuifToe(hok(), belg));
        const QString regel = regelVan(ringkey("24", "7012345"), false);
        // Deletes the Belgian pigeon, because regelVan() left the register on that record.
        QVERIFY(hok().deleteRecord());
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "7012345", "25630123")));

        const whok::ImportResultaat im = whok::importeer(hok(), bestandVan({regel}), {2, {}}, kVandaag);
        QCOMPARE(im.bijgewerkt, 0);
        QCOMPARE(im.dubbeleRingen.size(), 1);
        // The message names both rings with country and owner, the one from the file and the one
        // in the register, so that a user can tell them apart.
        QVERIFY2(im.dubbeleRingen.at(0).contains("BE 24-7012345 van lid 30000001"), qPrintable(im.dubbeleRingen.at(0)));
        QVERIFY2(im.dubbeleRingen.at(0).contains("NL 24-7012345 van lid 25630123"), qPrintable(im.dubbeleRingen.at(0)));
        QCOMPARE(hok().recordCount(), 1);
        QVERIFY(qortest::zoekDuif(hok(), "24-7012345"));
        QCOMPARE(hok().text("Land"), QStringLiteral("NL"));
        QCOMPARE(hok().text("Lid"), QStringLiteral("25630123"));
    }

    // A file of an older version writes the year of the "807" key with its
    // leading zero; the name still reaches the pigeon.
    void ladiesKeyWithLeadingZero()
    {
        QVERIFY(qortest::voegDuifToe(hok(), duif("05", "7001234", "25630123")));
        // Built by hand, because the export itself writes the key as "5-7001234". Position 20 here
        // is the same place as mid(19) in ladiesLine().
        udp::UdpRegel r(QString::fromUtf16(udp::kLadiesCode), 100, QLatin1Char(' '));
        r.zet(4, 4, "2563");
        r.zet(8, 8, "25630123");
        r.zet(20, 12, "05-7001234");
        r.zet(32, 20, "OUDE DAME");
        // The file holds no "407" line. The name goes to a pigeon that is already in the register,
        // whose key has no leading zero.
        const whok::ImportResultaat im = whok::importeer(hok(), bestandVan({r.verzegeld()}), {2, {}}, kVandaag);
        QCOMPARE(im.namen, 1);
        QVERIFY(qortest::zoekDuif(hok(), "5-7001234"));
        QCOMPARE(hok().text("Ladies-L").trimmed(), QStringLiteral("OUDE DAME"));
    }

    // A line whose check code fails changes nothing; it is counted and listed.
    void tamperedLinesRefused()
    {
        qortest::Hokring a = duif("24", "7012345", "25630123");
        a.ladies = "ANNA";
        QVERIFY(qortest::voegDuifToe(hok(), a));
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "7012346", "25630123")));
        // All three lines are made, and sealed, before two of them are changed.
        QString lijnA = regelVan("24-7012345", false);
        const QString lijnB = regelVan("24-7012346", false);
        QString naam = regelVan("24-7012345", true);
        // Eight characters replace eight, so the length and the place of the check code stay the
        // same and only the contents fail the check.
        lijnA.replace(7, 8, "99990001");        // another owner, old check code
        naam.replace(31, 4, "EVIL");
        QVERIFY(hok().deleteAll());
        // Only the first pigeon goes back, so the sound second line counts as an addition, while
        // the owner and name of the first show whether a refused line got through.
        QVERIFY(qortest::voegDuifToe(hok(), a));
        const whok::ImportResultaat im = whok::importeer(hok(), bestandVan({lijnA, lijnB, naam}), {2, {}}, kVandaag);
        QCOMPARE(im.afgekeurd, 2);
        QCOMPARE(im.afgekeurdeRegels.size(), 2);
        // Line numbers in the list count from 1 and include the accepted line in between: the
        // changed lines are 1 and 3.
        QVERIFY(im.afgekeurdeRegels.at(0).startsWith("regel 1:"));
        QVERIFY(im.afgekeurdeRegels.at(1).startsWith("regel 3:"));
        QCOMPARE(im.toegevoegd, 1);
        QVERIFY(qortest::zoekDuif(hok(), "24-7012345"));
        QCOMPARE(hok().text("Lid"), QStringLiteral("25630123"));
        QCOMPARE(hok().text("Ladies-L"), QStringLiteral("ANNA"));
        QVERIFY(qortest::zoekDuif(hok(), "24-7012346"));
    }

    // Lines that hold no ring of the register: the marker (blank year and
    // ring) is passed over; a ring number with a letter is refused and listed,
    // never read as another ring.
    void linesWithoutARing()
    {
        // The marker is a record of the register without year and ring, stored under a key of its
        // own.
        QVERIFY(qortest::voegDuifToe(hok(), duif("", "", "2563"), QString::fromUtf16(hokringen::kMarkerSleutel)));
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "7012345", "25630123")));
        const QString pad = m_folder->file("output/WhokTEST.UDP");
        QDir().mkpath(m_folder->file("output"));
        QCOMPARE(whok::exporteer(hok(), pad).duiven, 1);   // the marker is no pigeon

        // duifregel() still makes a line of the marker when the register stands on it; only
        // exporteer() leaves it out.
        const QString marker = regelVan(QString::fromUtf16(hokringen::kMarkerSleutel), false);   // an older file
        udp::UdpRegel letter(QString::fromUtf16(udp::kDuifCode), whok::kDuifLengte, QLatin1Char(' '));
        letter.zet(8, 8, "25630123");
        letter.zet(21, 2, "24");
        // Properly sealed, so this line passes the check code and is refused for its ring number
        // alone.
        letter.zet(23, 10, "70A2345");
        const whok::Inlezing in = whok::lees(bestandVan({marker, letter.verzegeld(), regelVan("24-7012345", false)}));
        QCOMPARE(in.duiven.size(), 1);
        QCOMPARE(in.duiven.at(0).key, QStringLiteral("24-7012345"));
        // Two separate lists: a line with a wrong check code goes to afgekeurdeRegels, a sealed
        // line with unusable contents to ongeldigeRegels. The marker is in neither.
        QCOMPARE(in.ongeldigeRegels.size(), 1);
        QVERIFY(in.ongeldigeRegels.at(0).startsWith("regel 2:"));
        QVERIFY(in.afgekeurdeRegels.isEmpty());

        QVERIFY(hok().deleteAll());
        // This form of importeer() takes lines that lees() has already read, so a caller can look
        // at the result before anything is stored.
        const whok::ImportResultaat im = whok::importeer(hok(), in, {2, {}}, kVandaag);
        QCOMPARE(im.toegevoegd, 1);
        QCOMPARE(hok().recordCount(), 1);
        // The keys that would appear if blanks were read as zero, or if "70A2345" were read up to
        // its letter as ring 70.
        QVERIFY(!qortest::zoekDuif(hok(), "0-0000000"));
        QVERIFY(!qortest::zoekDuif(hok(), "24-0000070"));
    }

    // A file saved again as UTF-8 by an editor keeps its names; an undefined
    // Windows-1252 byte becomes "?", never a control character.
    void encodings()
    {
        qortest::Hokring d = duif("24", "7012345", "25630123");
        d.ladies = QStringLiteral("ÉLISE MÜLLER");
        QVERIFY(qortest::voegDuifToe(hok(), d));
        const QStringList regels = {regelVan("24-7012345", false), regelVan("24-7012345", true)};
        const QByteArray cp1252 = bestandVan(regels);
        // The same text in other bytes. The check code is computed over the Windows-1252 bytes, so
        // it still fits once the file has been decoded properly.
        const QByteArray utf8 = codec::fromCp1252(cp1252).toUtf8();
        for (const QByteArray &bytes : {cp1252, utf8}) {
            QVERIFY(hok().deleteAll());
            const whok::ImportResultaat im = whok::importeer(hok(), bytes, {2, {}}, kVandaag);
            QCOMPARE(im.afgekeurd, 0);
            QCOMPARE(im.namen, 1);
            QVERIFY(qortest::zoekDuif(hok(), "24-7012345"));
            QCOMPARE(hok().text("Ladies-L").trimmed(), QStringLiteral("ÉLISE MÜLLER"));
        }
        QByteArray vreemd = cp1252;
        // indexOf() gives the place of the "M", so that letter is overwritten. Byte 81 has no
        // character in Windows-1252.
        vreemd[vreemd.indexOf("M\xDCLLER")] = '\x81';
        const whok::Inlezing in = whok::lees(vreemd);
        QCOMPARE(in.afgekeurdeRegels.size(), 1);   // the sealed text had another letter
        QVERIFY(in.afgekeurdeRegels.at(0).startsWith("regel 2:"));
        QVERIFY(!codec::decodeText(vreemd).contains(QChar(0x81)));
    }

    // Through the file and back every field is what it was. A chip whose
    // Windows-1252 bytes happen to be valid UTF-8 is read as written, not
    // the whole file as UTF-8. A field with a control character, which the
    // file would carry as a blank, is not written but named; a line that
    // brings one anyway is refused and listed.
    void roundTripKeepsEveryField()
    {
        qortest::Hokring utf8achtig = duif("24", "7012345", "25630123");
        // In Windows-1252 these two characters are the bytes C3 A9, which as UTF-8 would be a
        // single é. Reading them that way would also shift the rest of the line by one position.
        utf8achtig.chip = QStringLiteral("\u00C3\u00A912345");
        qortest::Hokring stuurteken = duif("24", "7012346", "25630123");
        // The literal is split because a hex escape takes in all hex digits that follow: "\x01F2C"
        // would be one escape.
        stuurteken.chip = QStringLiteral("A5EB\x01" "F2C");
        QVERIFY(qortest::voegDuifToe(hok(), utf8achtig));
        QVERIFY(qortest::voegDuifToe(hok(), stuurteken));
        const QString pad = m_folder->file("output/WhokTEST.UDP");
        QDir().mkpath(m_folder->file("output"));
        const whok::ExportResultaat uit = whok::exporteer(hok(), pad);
        QVERIFY2(uit.gelukt, qPrintable(uit.fout));
        QCOMPARE(uit.duiven, 1);
        // A skipped pigeon is listed with its key and the field that kept it out, while the export
        // as a whole still succeeds.
        QCOMPARE(uit.overgeslagen, QStringList{QStringLiteral("24-7012346: Chipring")});
        const QByteArray bestand = qortest::readAll(pad);
        QVERIFY(bestand.contains(" \xC3\xA9" "12345"));

        QVERIFY(hok().deleteAll());
        const whok::ImportResultaat im = whok::importeer(hok(), bestand, {2, {}}, kVandaag);
        QCOMPARE(im.afgekeurd, 0);
        QCOMPARE(im.toegevoegd, 1);
        QVERIFY(qortest::zoekDuif(hok(), "24-7012345"));
        QCOMPARE(hok().text("Chipring"), utf8achtig.chip);

        QString regel = regelVan("24-7012345", false);
        // Index 83 lies in the chip field, which takes up 79 to 86.
        regel[83] = QChar(0x01);
        qint16 fout = 0;
        // Mode 0 writes a new check code, so the line is refused for its contents and not for its
        // seal.
        udp::lijncontrolecode(regel, 0, fout);   // sealed over the control character
        const whok::Inlezing in = whok::lees(bestandVan({regel}));
        QVERIFY(in.duiven.isEmpty());
        QCOMPARE(in.ongeldigeRegels.size(), 1);
        QVERIFY2(in.ongeldigeRegels.at(0).contains("stuurteken in chipring"), qPrintable(in.ongeldigeRegels.at(0)));
    }

    // Four pigeons go to the file: one vaccinated, one with a date far ahead, one without either
    // and one already known. Each kind of import then runs on a register that holds only the known
    // pigeon, under another owner.
    void kindsOfImport()
    {
        qortest::Hokring gevaccineerd = duif("24", "1000001", "25630123");
        gevaccineerd.vaccin = true;
        gevaccineerd.datum = kVandaag.addDays(-365);
        qortest::Hokring toekomst = duif("24", "1000002", "25630123");
        toekomst.datum = kVandaag.addDays(500);
        const qortest::Hokring zonder = duif("24", "1000003", "10100456");
        qortest::Hokring bekend = duif("24", "1000004", "10100456");
        bekend.ladies = "OUD";
        bekend.systeem = "TIPES";
        for (const auto &d : {gevaccineerd, toekomst, zonder, bekend})
            QVERIFY(qortest::voegDuifToe(hok(), d));
        QStringList regels;
        for (const char *k : {"24-1000001", "24-1000002", "24-1000003", "24-1000004"})
            regels << regelVan(k, false);
        const QByteArray bestand = bestandVan(regels);
        // Puts back the starting position before each import. The copy keeps the old name and ring
        // system and changes only the owner, so the checks can see what the import does with them.
        // A QVERIFY that fails in here leaves only the lambda, not the test.
        auto leeg = [&] {
            QVERIFY(hok().deleteAll());
            qortest::Hokring b = bekend;
            b.lid = "99999999";
            QVERIFY(qortest::voegDuifToe(hok(), b));   // in the store with another owner
        };

        // 1: only the vaccinated pigeon is added; the known one is updated.
        leeg();
        whok::ImportResultaat im = whok::importeer(hok(), bestand, {1, {}}, kVandaag);
        QCOMPARE(im.toegevoegd, 2);   // 1000001 and 1000002 (it has a day), not 1000003
        QCOMPARE(im.bijgewerkt, 1);
        QCOMPARE(im.ringen, 4);
        // Four rings less two added and one updated.
        QCOMPARE(im.overgeslagen(), 1);
        QVERIFY(qortest::zoekDuif(hok(), "24-1000001"));
        QCOMPARE(hok().number("Vaccin"), 1.0);
        QCOMPARE(hok().field("Datum-vaccin").toDate(), kVandaag.addDays(-365));
        QVERIFY(qortest::zoekDuif(hok(), "24-1000002"));   // 500 days ahead: no date
        QCOMPARE(hok().number("Vaccin"), 0.0);
        QVERIFY(!hok().field("Datum-vaccin").toDate().isValid());
        QVERIFY(!qortest::zoekDuif(hok(), "24-1000003"));
        QVERIFY(qortest::zoekDuif(hok(), "24-1000004"));
        QCOMPARE(hok().text("Lid"), QStringLiteral("10100456"));
        // The pigeon takes the owner from the file, and the ring system and name that were stored
        // under the former owner are gone.
        QCOMPARE(hok().text("Systeem"), QString());
        QCOMPARE(hok().text("Ladies-L"), QString());

        // 3 with a member: only that member's pigeons.
        leeg();
        // Of the four rings two belong to this member: 1000003 is new and 1000004 is known. The
        // two of the other member are skipped.
        im = whok::importeer(hok(), bestand, {3, "10100456"}, kVandaag);
        QCOMPARE(im.toegevoegd, 1);
        QCOMPARE(im.bijgewerkt, 1);
        QCOMPARE(im.overgeslagen(), 2);
        QVERIFY(qortest::zoekDuif(hok(), "24-1000003"));
        QVERIFY(!qortest::zoekDuif(hok(), "24-1000001"));

        // 3 without a member (and any other number): nothing added, known pigeons updated.
        for (int soort : {3, 7}) {
            // Needed in each pass, since the import before it has already given the known pigeon
            // its new owner.
            leeg();
            im = whok::importeer(hok(), bestand, {soort, {}}, kVandaag);
            QCOMPARE(im.toegevoegd, 0);
            QCOMPARE(im.bijgewerkt, 1);
            QCOMPARE(hok().recordCount(), 1);
        }
    }

    // Chooses pigeons on two grounds. With 2025 as the year, ring year 12 is 13 years back and
    // goes, 13 is 12 years back and stays. Among recent rings, one goes when its owner is a known
    // member whose club, the first four digits of the number, is not in "2563/1010".
    void cleanupChoice()
    {
        RecordStore &lid = shared().lid;
        QVERIFY(qortest::voegLidToe(lid, "25630123", "JANSEN"));
        QVERIFY(qortest::voegLidToe(lid, "10100456", "PIETERS"));
        QVERIFY(qortest::voegLidToe(lid, "30000001", "KLAASEN"));
        QVERIFY(qortest::voegDuifToe(hok(), duif("12", "1", "25630123")));   // 12 years back
        QVERIFY(qortest::voegDuifToe(hok(), duif("05", "2", "25630123")));
        QVERIFY(qortest::voegDuifToe(hok(), duif("13", "3", "25630123")));   // stays
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "4", "10100456")));   // club 1010: stays
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "5", "30000001")));   // other club
        // Club 4000 is not in the list either, but without a member record the pigeon is kept.
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "6", "40000001")));   // unknown member: stays
        QVERIFY(qortest::voegDuifToe(hok(), duif("", "", "2563"), QString::fromUtf16(hokringen::kMarkerSleutel)));
        const whok::Opschoning o = whok::opschoonKandidaten(hok(), lid, "2563/1010", 2025);
        // The keys are in text order, so "5-0000002" comes after "24-0000005". The first one is
        // the marker, which is cleared away too.
        QCOMPARE(o.sleutels, (QStringList{"00-0000000000", "12-0000001", "24-0000005", "5-0000002"}));
        // The marker has no description, so this list is one shorter than the keys and the two
        // cannot be matched by index.
        QCOMPARE(o.omschrijving, (QStringList{"12-0000001  25630123", "24-0000005  30000001", "5-0000002  25630123"}));
        QCOMPARE(hok().recordCount(), 7);   // choosing deletes nothing
        QCOMPARE(hokringen::verwijderSleutels(hok(), o.sleutels), 4);
        // Seven records less the four chosen keys; the choice and the deletion are separate steps,
        // so a user can be asked in between.
        QCOMPARE(hok().recordCount(), 3);
    }

    void fileNames()
    {
        QCOMPARE(whok::bestandsnaam("25630000"), QStringLiteral("Whok2563.UDP"));
        // This and the next value are four characters long, so only their contents can rule them
        // out: a path separator would lead the file out of its folder. An empty name means
        // refused.
        QCOMPARE(whok::bestandsnaam("../x"), QString());
        QCOMPARE(whok::bestandsnaam("a/bc"), QString());
        QCOMPARE(whok::bestandsnaam(""), QString());
    }

    void exportFailureReported()
    {
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "1", "25630123")));
        // The export does not make the missing folder; it reports the failure with a text.
        const whok::ExportResultaat ex = whok::exporteer(hok(), m_folder->file("geen/map/Whok2563.UDP"));
        QVERIFY(!ex.gelukt);
        QVERIFY(!ex.fout.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWhokbestand)
#include "tst_whokbestand.moc"
