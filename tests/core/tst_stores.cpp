/*
 * Drives the program-wide stores through openbasisbestanden() and sluitbasisbestanden(), each test
 * in a temporary program folder of its own. freshProgram() has to point the globals at that folder
 * before the first opening, because the stores are made there. The tests then compare what lies on
 * disk with what shared() holds: new stores, records that survive closing, a set with one file
 * gone, and a folder that does not exist.
 */
#include "core/keyedfile.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/stores.h"

#include "coresupport.h"

#include <QTest>

using namespace qor;

class TestStores : public QObject {
    Q_OBJECT
private slots:
    // A failed check leaves the test function at once, before its closing call, so the shared
    // stores are reset on both sides of a test and cannot carry over into the next.
    void init() { resetShared(); }
    void cleanup() { resetShared(); }

    void firstStartCreatesTheMasterStores()
    {
        qortest::ProgramFolder folder;
        qortest::freshProgram(folder);
        openbasisbestanden();
        struct {
            RecordStore *store;
            const char *file;
            const RecordDefinition *record;
        } masters[] = {{&shared().lid, "lid", &LidRecord()},
                       {&shared().ver, "verenigingen", &VerenigingRecord()},
                       {&shared().hok, "hokringen", &HokringRecord()}};
        for (const auto &m : masters) {
            QVERIFY2(m.store->isOpen(), m.file);
            QVERIFY(RecordStore::exists(folder.file(m.file)));
            // fieldCount() is one less than the number of names because index 0 has a name too;
            // the loop therefore runs from 0 up to and including fieldCount().
            QCOMPARE(m.store->fieldCount(), m.record->fieldNames.size() - 1);
            for (int i = 0; i < m.record->fieldNames.size(); ++i)
                QCOMPARE(m.store->fieldName(i), m.record->fieldNames.at(i));
            m.store->moveFirst();
            QVERIFY(m.store->eof());
        }
        KeyedFile tipes;
        QVERIFY(tipes.open(tipesUpdatePad()));
        QCOMPARE(tipes.recordSize(), 2048);
        QCOMPARE(tipes.fieldNames(), (QStringList{"NPO-lidnr", "Datum"}));
        QCOMPARE(tipes.info(), 0);
        qortest::fixture(tipes.close(), tipes.lastError());

        // A record written between two commands is there in the next one.
        RecordStore &hok = shared().hok;
        hok.addNew();
        // Year 24 and number 7 give the key 24-0000007, which the seek after the reopening looks
        // for.
        hok.setField("Pkey", ringkey(24, 7));
        hok.setField("Lid", "09010123");
        QVERIFY(hok.update());
        qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));
        QVERIFY(!shared().lid.isOpen() && !shared().ver.isOpen() && !hok.isOpen());
        qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));   // closing closed stores is harmless
        openbasisbestanden();
        openbasisbestanden();    // and opening open ones
        QCOMPARE(hok.recordCount(), 1);
        hok.setIndex("Pkey");
        QCOMPARE(hok.seek("24-0000007"), 0);
        QCOMPARE(hok.text("lid"), QStringLiteral("09010123"));
        qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));
    }

    void aSetWithoutItsDataFileIsMadeAnew()
    {
        qortest::ProgramFolder folder;
        qortest::freshProgram(folder);
        openbasisbestanden();
        shared().ver.addNew();
        shared().ver.setField("Vernr", "0901");
        QVERIFY(shared().ver.update());
        qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));
        // Only the first file of the set goes and the others stay behind. The next opening must
        // not build on those leftovers: the record of 0901 is gone and the set is complete again.
        QVERIFY(QFile::remove(RecordStore::fileSet(verenigingenPad()).first()));
        openbasisbestanden();
        QVERIFY(shared().ver.isOpen());
        QCOMPARE(shared().ver.recordCount(), 0);
        QCOMPARE(shared().ver.fieldName(1), QStringLiteral("Vernr"));
        for (const QString &f : RecordStore::fileSet(verenigingenPad()))
            QVERIFY2(QFileInfo::exists(f), qPrintable(f));
        qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));
    }

    void tipesUpdateIsKeptWhenPresent()
    {
        qortest::ProgramFolder folder;
        qortest::freshProgram(folder);
        openbasisbestanden();
        {
            // The block ends the life of this KeyedFile before the stores are closed and opened
            // again, so the record is read back through a new object.
            KeyedFile f;
            QVERIFY(f.open(tipesUpdatePad()));
            f.store("NPO-lidnr", "09010123");
            f.store("Datum", 46000);
            QVERIFY(f.put("09010123"));
        }
        qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));
        openbasisbestanden();
        KeyedFile f;
        QVERIFY(f.open(tipesUpdatePad()));
        QCOMPARE(f.info(), 1);
        QCOMPARE(f.get("NPO-lidnr", KeyedFile::Exact, "09010123"), 0);
        QCOMPARE(f.fetch("Datum").toInt(), 46000);
    }

    void unwritableFolderLeavesStoresClosed()
    {
        qortest::ProgramFolder folder;
        qortest::freshProgram(folder);
        // Set after freshProgram(), which would otherwise put the existing folder back.
        globals().programmapad = folder.file("bestaat-niet");
        openbasisbestanden();
        QVERIFY(!shared().lid.isOpen());
        QVERIFY(!shared().hok.isOpen());
        // A store that did not open reports the end at once, so a loop that runs until eof() does
        // nothing on it.
        QVERIFY(shared().lid.eof());
        QVERIFY(!KeyedFile::exists(tipesUpdatePad()));
        qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));
    }
};

QTEST_GUILESS_MAIN(TestStores)
#include "tst_stores.moc"
