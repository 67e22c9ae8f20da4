#include "core/keyedfile.h"

#include "coresupport.h"

#include <QMap>
#include <QTest>

#include "core/sqlitedb.h"
#include "core/storebatch.h"
#include "platform/faults.h"

#include <sqlite3.h>

#include <thread>

using qor::KeyedFile;

class TestKeyedFile : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder m_folder;

    // A file of (Sleutel text 12 key, Naam text 10, Punten 16-bit key,
    // Totaal 32-bit, Snelheid double) with records put under keys k1..k5.
    // `metVelden`: the file is created with its fields in one step, for
    // `schrijven`; `weggooi`: as a throwaway work file.
    QString makeFile(const QString &name, bool inBulk = false, bool metVelden = false,
                     KeyedFile::Writes schrijven = KeyedFile::Writes::OneByOne, bool weggooi = false)
    {
        const QString path = m_folder.file(name);
        qortest::fixture(KeyedFile::deleteFiles(path), QStringLiteral("deleteFiles"));   // as the program does before making a work file anew
        const QList<KeyedFile::FieldDef> velden = {{"Sleutel", '$', 12, true}, {"Naam", '$', 10, false},
                                                   {"Punten", '%', 2, true},   {"Totaal", '&', 4, false},
                                                   {"Snelheid", '#', 8, false}};
        if (weggooi ? !KeyedFile::createThrowaway(path, 512, velden)
            : metVelden ? !KeyedFile::create(path, 512, velden, schrijven)
                        : !KeyedFile::create(path, 512))
            return QString();
        KeyedFile f;
        if (!f.open(path, 3) || (weggooi && !f.setThrowaway()))
            return QString();
        for (const KeyedFile::FieldDef &v : velden)
            if (!metVelden && !weggooi && !f.addField(v.name, v.type, v.length, v.key))
                return QString();
        const struct {
            const char *key, *sleutel, *naam;
            int punten;
        } rows[] = {{"k1", "0901-B", "Jansen", 30}, {"k2", "0901-A", "Pieters", 10}, {"k3", "0902-A", "Smit", 20},
                    {"k4", "0901-B", "Bakker", 10}, {"k5", "1000-Z", "Vos", 50}};
        if (inBulk && !f.beginBulk())
            return QString();
        for (const auto &r : rows) {
            f.clearBuffer();
            f.store("Sleutel", r.sleutel);
            f.store("Naam", r.naam);
            f.store("Punten", r.punten);
            f.store("Totaal", r.punten * 100000);
            f.store("Snelheid", r.punten / 3.0);
            if (!f.put(r.key))
                return QString();
        }
        if (inBulk && !f.endBulk())
            return QString();
        return path;
    }

    static QStringList walk(KeyedFile &f, const QString &field, int mode, const QString &key = QString())
    {
        QStringList names;
        while (f.get(field, mode, key) == 0)
            names << f.fetchText("Naam");
        return names;
    }

private slots:
    void createOpenAndFields()
    {
        const QString path = makeFile("velden");
        QVERIFY(!path.isEmpty());
        QVERIFY(KeyedFile::exists(path));
        QVERIFY(!KeyedFile::create(path, 512));   // an existing file is kept
        KeyedFile f;
        QVERIFY(f.open(path));
        QCOMPARE(f.recordSize(), 512);
        QCOMPARE(f.fieldNames(), (QStringList{"Sleutel", "Naam", "Punten", "Totaal", "Snelheid"}));
        QCOMPARE(f.info(), 5);
        QVERIFY(!f.addField("naam", '$', 4, false));   // names are matched without case
        QVERIFY(!f.addField("Fout", 'x', 4, false));
        QCOMPARE(f.get("SLEUTEL", KeyedFile::Exact, "0902-A"), 0);
        QCOMPARE(f.fetch("Naam").toString(), QStringLiteral("Smit"));
        QCOMPARE(f.fetch("Totaal").toInt(), 2000000);
        QCOMPARE(f.fetch("Snelheid").toDouble(), 20 / 3.0);
        QVERIFY(!f.fetch("Onbekend").isValid());
        QCOMPARE(f.get("Naam", KeyedFile::Exact, "Smit"), 1);   // not a key field
        KeyedFile none;
        QVERIFY(!none.open(m_folder.file("bestaatniet")));
        QCOMPARE(none.get("Sleutel", 1, "x"), 1);
    }

    void notFoundClearsTheBuffer()
    {
        KeyedFile f;
        QVERIFY(f.open(makeFile("leeg")));
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "0901-A"), 0);
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "0901"), 1);
        QCOMPARE(f.fetchText("Naam"), QString());
        QCOMPARE(f.fetch("Punten").toInt(), 0);
        // and a walk goes on from where the key would be
        QCOMPARE(f.get("Sleutel", KeyedFile::Next), 0);
        QCOMPARE(f.fetchText("Naam"), QStringLiteral("Pieters"));
    }

    void walks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("fromEnd");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("text key forward") << "Sleutel" << false << 2
                                          << QStringList{"Pieters", "Jansen", "Bakker", "Smit", "Vos"};
        QTest::newRow("text key backward") << "Sleutel" << true << 4
                                           << QStringList{"Vos", "Smit", "Bakker", "Jansen", "Pieters"};
        QTest::newRow("number key forward") << "Punten" << false << 2
                                            << QStringList{"Pieters", "Bakker", "Smit", "Jansen", "Vos"};
        QTest::newRow("mode 2050 walks as next") << "Punten" << false << 2050
                                                 << QStringList{"Pieters", "Bakker", "Smit", "Jansen", "Vos"};
        QTest::newRow("mode 4116 walks as previous") << "Punten" << true << 4116
                                                     << QStringList{"Vos", "Jansen", "Smit", "Bakker", "Pieters"};
    }
    void walks()
    {
        QFETCH(QString, field);
        QFETCH(bool, fromEnd);
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        KeyedFile f;
        QVERIFY(f.open(makeFile("walk")));
        QVERIFY(fromEnd ? f.afterLast(field) : f.beforeFirst(field));
        QCOMPARE(walk(f, field, mode), expected);
        QCOMPARE(f.fetchText("Naam"), QString());
    }

    void prefixWalk()
    {
        KeyedFile f;
        QVERIFY(f.open(makeFile("prefix")));
        QVERIFY(f.beforeFirst("Sleutel"));
        QCOMPARE(walk(f, "Sleutel", KeyedFile::NextSamePrefix, "0901"), (QStringList{"Pieters", "Jansen", "Bakker"}));
        QCOMPARE(walk(f, "Sleutel", KeyedFile::NextSamePrefix, "0902"), (QStringList{"Smit"}));
        QCOMPARE(walk(f, "Sleutel", KeyedFile::NextSamePrefix, "0903"), QStringList{});
        // Exact on a duplicate key gives the first put; the prefix walk goes on after it.
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "0901-B"), 0);
        QCOMPARE(f.fetchText("Naam"), QStringLiteral("Jansen"));
        QCOMPARE(walk(f, "Sleutel", KeyedFile::NextSamePrefix, "0901"), (QStringList{"Bakker"}));
    }

    // The values of one record as SQLite holds them (type and value), by record key.
    static QStringList rawRecord(const QString &path, const QString &key)
    {
        QStringList out;
        qortest::readOutside(KeyedFile::fileSet(path).value(0), [&](sqlite3 *db) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, "SELECT * FROM krec WHERE pk=?1", -1, &st, nullptr);
            const QByteArray k = key.toUtf8();
            sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
            if (st && sqlite3_step(st) == SQLITE_ROW)
                for (int c = 2; c < sqlite3_column_count(st); ++c)
                    out << QString::number(sqlite3_column_type(st, c)) + ":"
                               + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            sqlite3_finalize(st);
        });
        return out;
    }

    static int pageSize(const QString &path)
    {
        return qortest::numberInFile(KeyedFile::fileSet(path).value(0), "PRAGMA page_size");
    }
    // The records a file holds for a reader outside the program.
    static int committedCount(const QString &path)
    {
        return qortest::numberInFile(KeyedFile::fileSet(path).value(0), "SELECT count(*) FROM krec");
    }

    // The typed write path stores what store() and put() store: texts cut
    // to the width without trailing blanks, whole numbers rounded half to
    // even and clamped, a number in a text field as text and a text in a
    // number field by its leading number. Each record sets one field, so a
    // field set in the record before must be empty again.
    static QList<std::pair<const char *, QVariant>> typedCases()
    {
        return {
            {"Sleutel", QStringLiteral("0901-ABCDEFGHIJK")}, {"Sleutel", QStringLiteral("09  ")},
            {"Naam", QStringLiteral("Müller-Lüdenscheid")},  {"Naam", QString()},
            {"Naam", 2.5},                                   {"Punten", 2.5},
            {"Punten", 3.5},                                 {"Punten", -40000.0},
            {"Punten", QStringLiteral("12abc")},             {"Totaal", 5e9},
            {"Totaal", -7.5},                                {"Snelheid", 1234.56789},
            {"Snelheid", 0.0},                               {"Totaal", 0.0},
        };
    }
    static void setTyped(KeyedFile &f, const QString &veld, const QVariant &waarde)
    {
        if (waarde.typeId() == QMetaType::QString)
            f.set(f.fieldNumber(veld), waarde.toString());
        else
            f.set(f.fieldNumber(veld), waarde.toDouble());
    }

    void typedWriteStoresWhatPutStores()
    {
        const QString path = makeFile("getypt");
        KeyedFile f;
        QVERIFY(f.open(path));
        const QList<std::pair<const char *, QVariant>> gevallen = typedCases();
        for (int i = 0; i < gevallen.size(); ++i) {
            const QString veld = QString::fromLatin1(gevallen[i].first);
            const QVariant &waarde = gevallen[i].second;
            f.clearBuffer();
            f.store(veld, waarde);
            QVERIFY(f.put(QStringLiteral("p%1").arg(i)));
            f.startRecord();
            setTyped(f, veld, waarde);
            QVERIFY(f.putRecord(QStringLiteral("tê%1").arg(i)));
            const QStringList gezet = rawRecord(path, QStringLiteral("p%1").arg(i));
            QVERIFY(!gezet.isEmpty());
            QCOMPARE(rawRecord(path, QStringLiteral("tê%1").arg(i)), gezet);
        }
        // Written under the key given, replacing a record with that key as put() does.
        f.startRecord();
        f.set(f.fieldNumber("Naam"), QStringLiteral("Nieuw"));
        QVERIFY(f.putRecord(u"k3"));
        QCOMPARE(f.info(), 5 + 2 * int(gevallen.size()));
        QCOMPARE(rawRecord(path, "k3"), (QStringList{"3:", "3:Nieuw", "1:0", "1:0", "2:0.0"}));
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "0902-A"), 1);   // the key index follows
        QVERIFY(f.close());
    }

    // Records typed one after the other that repeat a text, leave it out or
    // change it each read back with their own text.
    void typedRepeatedTexts()
    {
        const QString path = makeFile("getypt-herhaald");
        KeyedFile f;
        QVERIFY(f.open(path));
        const int naam = f.fieldNumber("Naam");
        const QStringList namen = {"Jansen", "Jansen", QString(), "Jansen", "Jänsen", "Jänsen", "Jansen", "Jansen "};
        for (int i = 0; i < namen.size(); ++i) {
            f.startRecord();
            if (!namen[i].isNull())
                f.set(naam, namen[i]);
            QVERIFY(f.putRecord(QStringLiteral("h%1").arg(i)));
        }
        QStringList gelezen;
        QVERIFY(f.forEach([&](const QString &k) {
            if (k.startsWith(u'h'))
                gelezen << f.fetchText("Naam");
        }));
        QCOMPARE(gelezen, (QStringList{"Jansen", "Jansen", "", "Jansen", "Jänsen", "Jänsen", "Jansen", "Jansen"}));
        QVERIFY(f.close());
    }

    // Written by identity from typed values, a record gets in the fields set
    // what store() and putFieldsAt() give it, and keeps the others; the
    // fields of the record typed before are not written again.
    void typedFieldsByIdentity()
    {
        const QString path = makeFile("getypt-velden");
        KeyedFile f;
        QVERIFY(f.open(path));
        auto identiteit = [&](const QString &key) {
            qint64 id = 0;
            const bool ok = f.forEachRow({}, [&](qint64 i, const QString &k, const KeyedFile::Row &) {
                if (k == key)
                    id = i;
            });
            return ok ? id : 0;
        };
        const QList<std::pair<const char *, QVariant>> gevallen = typedCases();
        for (int i = 0; i < gevallen.size(); ++i) {
            const QString veld = QString::fromLatin1(gevallen[i].first);
            const QVariant &waarde = gevallen[i].second;
            const QString a = QStringLiteral("a%1").arg(i), b = QStringLiteral("b%1").arg(i);
            for (const QString &k : {a, b}) {
                f.clearBuffer();
                for (const char *v : {"Sleutel", "Naam"})
                    f.store(v, QStringLiteral("Oud"));
                for (const char *v : {"Punten", "Totaal", "Snelheid"})
                    f.store(v, 7);
                QVERIFY(f.put(k));
            }
            f.clearBuffer();
            f.store(veld, waarde);
            QVERIFY(f.putFieldsAt(identiteit(a), {f.fieldNumber(veld)}));
            f.startRecord();
            setTyped(f, veld, waarde);
            QVERIFY(f.putSetFieldsAt(identiteit(b)));
            QCOMPARE(rawRecord(path, b), rawRecord(path, a));
            QVERIFY(rawRecord(path, b).contains("1:7"));
        }
        f.startRecord();
        QVERIFY(f.putSetFieldsAt(identiteit("k1")));   // nothing set, nothing written
        f.set(f.fieldNumber("Naam"), QStringLiteral("Niemand"));
        QVERIFY(!f.putSetFieldsAt(999999));
        QCOMPARE(f.get("Naam", KeyedFile::Exact, "Niemand"), 1);
        QVERIFY(f.close());
    }

    // Emptied by identity in one statement, the number fields of the records
    // named hold what store() of 0 and putFieldsAt() give them; other fields
    // and other records keep theirs, an identity without a record is passed
    // over and a text field is refused.
    void zeroedByIdentity()
    {
        const QString path = makeFile("leeg-gemaakt");
        KeyedFile f;
        QVERIFY(f.open(path));
        const QList<int> velden = {f.fieldNumber("Punten"), f.fieldNumber("Totaal"), f.fieldNumber("Snelheid")};
        QHash<QString, qint64> ids;
        for (const char *k : {"a", "b", "c"}) {
            f.clearBuffer();
            f.store("Sleutel", "x");
            f.store("Naam", QStringLiteral("Vol"));
            f.store("Punten", 12);
            f.store("Totaal", -3);
            f.store("Snelheid", 1234.5678);
            QVERIFY(f.put(k));
        }
        QVERIFY(f.forEachRow({}, [&](qint64 id, const QString &k, const KeyedFile::Row &) { ids.insert(k, id); }));
        const QStringList c = rawRecord(path, "c"), k1 = rawRecord(path, "k1");
        f.clearBuffer();
        for (const int v : velden)
            f.store(v, 0);
        QVERIFY(f.putFieldsAt(ids["a"], velden));
        QVERIFY(f.putZeroAt({ids["b"], 999999}, velden));
        QCOMPARE(rawRecord(path, "b"), rawRecord(path, "a"));
        QVERIFY(rawRecord(path, "b").contains("3:Vol"));
        QCOMPARE(rawRecord(path, "c"), c);
        QCOMPARE(rawRecord(path, "k1"), k1);
        QVERIFY(f.putZeroAt({ids["c"]}, {velden[0]}));   // one record, one field
        QStringList cLeeg = c;
        cLeeg[2] = QStringLiteral("1:0");
        QCOMPARE(rawRecord(path, "c"), cLeeg);
        QVERIFY(f.putZeroAt({}, velden));
        QVERIFY(!f.putZeroAt({ids["c"]}, {f.fieldNumber("Naam")}));
        QVERIFY(f.close());
    }

    // Added to by identity, a record holds what store() and putFieldsAt() of
    // the sums give it, and its text field what was made of its number
    // fields after the additions; an identity without a record and fields of
    // the wrong kind are refused.
    void addedByIdentity()
    {
        const QString path = makeFile("bijgeteld");
        KeyedFile f;
        QVERIFY(f.open(path));
        QHash<QString, qint64> ids;
        QVERIFY(f.forEachRow({}, [&](qint64 id, const QString &k, const KeyedFile::Row &) { ids.insert(k, id); }));
        const int punten = f.fieldNumber("Punten"), totaal = f.fieldNumber("Totaal"),
                  snelheid = f.fieldNumber("Snelheid"), naam = f.fieldNumber("Naam");
        auto maak = [](const std::vector<double> &w) {
            QStringList delen;
            for (const double v : w)
                delen << QString::number(v, 'g', 17);
            return delen.join('|');
        };
        // k1: Punten 30, Totaal 3000000, Snelheid 10.
        QVERIFY(f.addAt(ids["k1"], {{punten, 1}, {snelheid, 0.25}}, naam, {punten, totaal, snelheid}, maak));
        f.clearBuffer();
        f.store(punten, 31);
        f.store(snelheid, 30 / 3.0 + 0.25);
        f.store(naam, QStringLiteral("31|3000000|10.25"));
        QVERIFY(f.putFieldsAt(ids["k2"], {punten, snelheid, naam}));
        f.store(totaal, 3000000);
        QVERIFY(f.putFieldsAt(ids["k2"], {totaal}));
        const QStringList k1 = rawRecord(path, "k1"), k2 = rawRecord(path, "k2");
        QCOMPARE(k1.mid(1), k2.mid(1));   // all but Sleutel
        // Fields emptied in the same statement end as emptied first and
        // added to after; the kinds of statement may take turns.
        QVERIFY(f.addAt(ids["k1"], {{punten, 2}}, naam, {snelheid, punten}, maak, {punten, snelheid}));
        QVERIFY(f.addAt(ids["k3"], {{punten, 2}}, naam, {snelheid, punten}, maak));
        QVERIFY(f.putZeroAt({ids["k2"]}, {punten, snelheid}));
        QVERIFY(f.addAt(ids["k2"], {{punten, 2}}, naam, {snelheid, punten}, maak));
        QCOMPARE(rawRecord(path, "k1").mid(1), rawRecord(path, "k2").mid(1));
        QVERIFY(f.forEachRow({punten, snelheid, naam}, [&](qint64 id, const QString &, const KeyedFile::Row &r) {
            if (id == ids["k1"]) {
                QCOMPARE(r.toDouble(punten), 2.0);
                QCOMPARE(r.toDouble(snelheid), 0.0);
                QCOMPARE(r.toString(naam), QStringLiteral("0|2"));
            }
        }));
        QVERIFY(!f.addAt(ids["k1"], {{punten, 1}}, naam, {punten}, maak, {naam}));   // no number field
        // A field added after the records were written starts from 0.
        QVERIFY(f.addField("Extra", '#', 8, false));
        const int extra = f.fieldNumber("Extra");
        QVERIFY(f.addAt(ids["k4"], {{extra, 2.5}}, naam, {extra}, maak));
        QVERIFY(f.forEachRow({extra, naam}, [&](qint64 id, const QString &, const KeyedFile::Row &r) {
            if (id == ids["k4"]) {
                QCOMPARE(r.toDouble(extra), 2.5);
                QCOMPARE(r.toString(naam), QStringLiteral("2.5"));
            }
        }));
        const QStringList k3 = rawRecord(path, "k3");
        QVERIFY(!f.addAt(999999, {{punten, 1}}, naam, {punten}, maak));
        QVERIFY(!f.addAt(ids["k3"], {{naam, 1}}, naam, {punten}, maak));
        QVERIFY(!f.addAt(ids["k3"], {{punten, 1}}, totaal, {punten}, maak));
        QVERIFY(!f.addAt(ids["k3"], {{punten, 1}}, naam, {naam}, maak));
        QCOMPARE(rawRecord(path, "k3"), k3);
        QVERIFY(f.close());
    }

    // A file closed aside is whole in its file once the closing is done,
    // also when it was opened again and written meanwhile; deleting the file
    // set right after such a close leaves nothing of it.
    void closedAside()
    {
        const QString path = makeFile("opzij");
        const QString file = KeyedFile::fileSet(path).value(0);
        for (int ronde = 0; ronde < 3; ++ronde) {
            KeyedFile f;
            QVERIFY(f.open(path));
            f.setClosedAside(true);
            {
                qor::StoreBatch batch;
                for (int i = 0; i < 200; ++i) {
                    f.clearBuffer();
                    f.store("Sleutel", QStringLiteral("r%1").arg(ronde));
                    f.store("Punten", i);
                    QVERIFY(f.put(QStringLiteral("r%1-%2").arg(ronde).arg(i)));
                }
                QVERIFY(batch.commit());
            }
            QVERIFY(f.close());
            // Opened again at once, while the closing may still be under way.
            KeyedFile g;
            QVERIFY(g.open(path));
            QCOMPARE(g.info(), 5 + 200 * (ronde + 1) + ronde);
            g.clearBuffer();
            g.store("Naam", QStringLiteral("Erna"));
            QVERIFY(g.put(QStringLiteral("na-%1").arg(ronde)));
            QVERIFY(g.close());
        }
        qor::sqlite::Database::waitForClosing();
        // Two connections closing at one moment may each leave the log to
        // the other; settling folds what is left, as a backup does first.
        qor::sqlite::Database::settle(file);
        QVERIFY(!QFileInfo::exists(file + QStringLiteral("-wal")));
        QCOMPARE(rawRecord(path, "na-2").value(1), QStringLiteral("3:Erna"));
        QCOMPARE(rawRecord(path, "r2-199").value(2), QStringLiteral("1:199"));

        KeyedFile f;
        QVERIFY(f.open(path));
        f.setClosedAside(true);
        f.clearBuffer();
        QVERIFY(f.put(QStringLiteral("laatste")));
        QVERIFY(f.close());
        QVERIFY(KeyedFile::deleteFiles(path));
        for (const QString &p : QStringList{file} + QStringList{file + "-wal", file + "-shm"})
            QVERIFY2(!QFileInfo::exists(p), qPrintable(p));
    }

    // Held whole, a file on disk is at every moment its last commit: a
    // batch reaches it whole when it commits, a dropped batch never, a single
    // write at once; nothing is left beside it. A whole write that fails
    // leaves the file as it was, and what it held is dropped from memory too.
    void heldWhole()
    {
        const QString path = makeFile("heel");
        const QString file = KeyedFile::fileSet(path).value(0);
        auto opSchijf = [&] { return qortest::numberInFile(file, "SELECT count(*) FROM krec"); };
        // What an interrupted whole write left is not taken for anything.
        QFile rest(file + QStringLiteral("-whole"));
        QVERIFY(rest.open(QIODevice::WriteOnly) && rest.write("half") == 4);
        rest.close();
        KeyedFile f;
        QVERIFY(f.openWhole(path));
        QVERIFY(!rest.exists());
        auto schrijf = [&](const QString &voor, int aantal) {
            for (int i = 0; i < aantal; ++i) {
                f.clearBuffer();
                f.store("Sleutel", voor);
                f.store("Punten", i);
                if (!f.put(QStringLiteral("%1-%2").arg(voor).arg(i)))
                    return false;
            }
            return true;
        };
        {
            qor::StoreBatch batch;
            QVERIFY(schrijf("a", 40));
            QCOMPARE(opSchijf(), 5);
            QVERIFY(batch.commit());
        }
        QCOMPARE(opSchijf(), 45);
        {
            qor::StoreBatch weg;
            QVERIFY(schrijf("b", 10));
        }
        QCOMPARE(f.info(), 45);
        QCOMPARE(opSchijf(), 45);
        QVERIFY(schrijf("c", 1));   // outside a batch: at once
        QCOMPARE(opSchijf(), 46);
        {
            qor::faults::FailingWrites vol(qor::faults::Writer::Store, 4096);
            qor::StoreBatch batch;
            QVERIFY(schrijf("d", 10));
            QVERIFY(!batch.commit());
        }
        QCOMPARE(opSchijf(), 46);
        QCOMPARE(f.info(), 46);
        QVERIFY(schrijf("e", 1));
        QCOMPARE(opSchijf(), 47);
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "d"), 1);
        QVERIFY(f.close());
        for (const QString &p : {file + "-whole", file + "-journal"})
            QVERIFY2(!QFileInfo::exists(p), qPrintable(p));
        // Opened on disk, too, the file finds nothing of an interrupted whole write beside it.
        QVERIFY(rest.open(QIODevice::WriteOnly) && rest.write("half") == 4);
        rest.close();
        KeyedFile g;
        QVERIFY(g.open(path));
        QVERIFY(!rest.exists());
        QCOMPARE(g.info(), 47);
        QVERIFY(g.close());
    }

    // A file held whole that another connection of the program opens is
    // written first, so the other finds all of it; the holder can write no
    // more, so nothing the other writes is lost.
    void heldWholeAndOpenedElsewhere()
    {
        const QString path = makeFile("heel-elders");
        KeyedFile f, g;
        QVERIFY(f.openWhole(path));
        qor::StoreBatch batch;
        f.clearBuffer();
        f.store("Sleutel", QStringLiteral("Eerst"));
        QVERIFY(f.put("x1"));
        QVERIFY(g.open(path));
        QCOMPARE(g.get("Sleutel", KeyedFile::Exact, "Eerst"), 0);
        f.store("Sleutel", QStringLiteral("Later"));
        QVERIFY(!f.put("x2"));
        QVERIFY(f.lastError().contains(QStringLiteral("open elsewhere")));
        g.clearBuffer();
        g.store("Sleutel", QStringLiteral("Ander"));
        QVERIFY(g.put("y1"));
        QVERIFY(f.close());
        QVERIFY(batch.commit());
        QVERIFY(g.close());
        QVERIFY(g.open(path));
        QCOMPARE(g.info(), 7);
        QCOMPARE(g.get("Sleutel", KeyedFile::Exact, "Later"), 1);
        QVERIFY(g.close());
    }

    // A walk by Row reads what fetch() gives, converted as QVariant converts
    // it, for every field kind; a field not asked for reads as unknown; the
    // walks select as their buffer counterparts do and leave the buffer alone.
    void rowsReadWhatFetchGives()
    {
        const QString path = makeFile("rijen");
        KeyedFile f;
        QVERIFY(f.open(path));
        const int velden = int(f.fieldNames().size());
        QStringList viaBuffer, viaRij;
        QVERIFY(f.forEach([&](const QString &key) {
            QString regel = key;
            for (int v = 1; v <= velden; ++v)
                regel += QStringLiteral("|%1/%2/%3").arg(f.fetch(v).toInt()).arg(f.fetch(v).toDouble()).arg(f.fetch(v).toString());
            viaBuffer << regel;
        }));
        QVERIFY(f.get("Sleutel", KeyedFile::Exact, "1000-Z") == 0);
        QVERIFY(f.forEachRow({}, [&](qint64, const QString &key, const KeyedFile::Row &rij) {
            QString regel = key;
            for (int v = 1; v <= velden; ++v)
                regel += QStringLiteral("|%1/%2/%3").arg(rij.toInt(v)).arg(rij.toDouble(v)).arg(rij.toString(v));
            viaRij << regel;
        }));
        QCOMPARE(viaRij, viaBuffer);
        QCOMPARE(f.fetchText("Naam"), QStringLiteral("Vos"));   // the buffer as it was

        const int naam = f.fieldNumber("Naam"), punten = f.fieldNumber("Punten");
        QMap<qint64, QString> sleutels;
        QVERIFY(f.forEachKeyValue("Sleutel", [&](qint64 id, QUtf8StringView v) { sleutels.insert(id, v.toString()); }));
        const QList<qint64> ids = sleutels.keys();
        QStringList gelezen;
        auto lees = [&](qint64 id, const QString &key, const KeyedFile::Row &rij) {
            // Sleutel was not asked for; the identity is the record's.
            QVERIFY(rij.toString(f.fieldNumber("Sleutel")).isEmpty());
            QCOMPARE(id, ids.value(key.mid(1).toInt() - 1));
            gelezen << QStringLiteral("%1=%2/%3").arg(key, rij.toString(naam)).arg(rij.toInt(punten));
        };
        QVERIFY(f.forEachRowOf({ids[4], ids[1], 999999}, {naam, punten, 0, 99}, lees));
        QCOMPARE(gelezen, (QStringList{"k2=Pieters/10", "k5=Vos/50"}));
        gelezen.clear();
        QVERIFY(f.forEachRowNonZero({f.fieldNumber("Totaal")}, {naam}, lees));
        QCOMPARE(gelezen.size(), 5);
        QCOMPARE(gelezen.first(), QStringLiteral("k1=Jansen/0"));
        QVERIFY(!f.forEachRowNonZero({naam}, {}, lees));   // a text field
        QVERIFY(f.close());
    }

    // Written in bulk, a file has the same layout, indexes and walks as one
    // written record by record; a bulk write in a batch that is dropped
    // leaves the file as it was, indexes included.
    void bulkWriteGivesTheSameFile()
    {
        const QString gewoon = makeFile("gewoon");
        const QString bulk = makeFile("bulk", true);
        QVERIFY(!gewoon.isEmpty() && !bulk.isEmpty());
        QCOMPARE(qortest::keyedFileSchema(bulk), qortest::keyedFileSchema(gewoon));
        QVERIFY(qortest::keyedFileSchema(bulk).join('\n').contains("CREATE INDEX kix3 ON krec(c3,id)"));
        for (const QString &veld : {QStringLiteral("Sleutel"), QStringLiteral("Punten")}) {
            KeyedFile a, b;
            QVERIFY(a.open(gewoon) && b.open(bulk));
            QVERIFY(a.beforeFirst(veld) && b.beforeFirst(veld));
            QCOMPARE(walk(b, veld, KeyedFile::Next), walk(a, veld, KeyedFile::Next));
        }

        const QStringList voor = qortest::keyedFileSchema(bulk);
        {
            KeyedFile f;
            QVERIFY(f.open(bulk));
            qor::StoreBatch batch;   // never committed
            QVERIFY(f.beginBulk());
            f.clearBuffer();
            f.store("Sleutel", "0001-A");
            QVERIFY(f.put("k9"));
            QVERIFY(f.endBulk());
            QCOMPARE(f.info(), 6);
        }
        QCOMPARE(qortest::keyedFileSchema(bulk), voor);
        KeyedFile f;
        QVERIFY(f.open(bulk));
        QCOMPARE(f.info(), 5);
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "0001-A"), 1);
    }

    // A throwaway file written in bulk gets a key index only when a walk or
    // look-up by that key first needs one, on whichever connection; it then
    // answers as an ordinary file does. An index made in a batch that is
    // dropped is made again by the next walk.
    void throwawayIndexesWhenNeeded()
    {
        const auto indexen = [](const QString &path) {
            return qortest::keyedFileSchema(path).filter(QStringLiteral("CREATE INDEX kix"));
        };
        const QString gewoon = makeFile("gewoon"), weg = makeFile("weg", true, true, {}, true);
        QVERIFY(!gewoon.isEmpty() && !weg.isEmpty());
        QCOMPARE(indexen(weg), QStringList());
        KeyedFile a, b, g;
        QVERIFY(a.open(weg) && b.open(weg) && g.open(gewoon));
        QVERIFY(a.afterLast("Punten") && g.afterLast("Punten"));
        QCOMPARE(walk(a, "Punten", KeyedFile::Previous), walk(g, "Punten", KeyedFile::Previous));
        QCOMPARE(indexen(weg), QStringList{"index kix3 CREATE INDEX kix3 ON krec(c3,id)"});
        {
            qor::StoreBatch batch;   // never committed
            QCOMPARE(b.get("Sleutel", KeyedFile::Exact, "0901-b"), 0);
        }
        QCOMPARE(indexen(weg).size(), 1);
        for (const QString &k : {QStringLiteral("0901-b"), QStringLiteral("0902")}) {
            QCOMPARE(b.get("Sleutel", KeyedFile::Exact, k), g.get("Sleutel", KeyedFile::Exact, k));
            QCOMPARE(b.fetchText("Naam"), g.fetchText("Naam"));
            QCOMPARE(walk(b, "Sleutel", KeyedFile::Next), walk(g, "Sleutel", KeyedFile::Next));
        }
        QCOMPARE(indexen(weg), indexen(gewoon));
        QVERIFY(a.close() && b.close() && g.close());
    }

    // Created with its fields in one step, a file is the one made empty and
    // given its fields after; fields that cannot be added make no file.
    void createdWithItsFields()
    {
        const QString gewoon = makeFile("los");
        const QString ineen = makeFile("ineen", false, true);
        QVERIFY(!gewoon.isEmpty() && !ineen.isEmpty());
        QCOMPARE(qortest::keyedFileSchema(ineen), qortest::keyedFileSchema(gewoon));
        KeyedFile a, b;
        QVERIFY(a.open(gewoon) && b.open(ineen));
        QCOMPARE(b.fieldNames(), a.fieldNames());
        QCOMPARE(b.recordSize(), 512);
        QVERIFY(a.beforeFirst("Punten") && b.beforeFirst("Punten"));
        QCOMPARE(walk(b, "Punten", KeyedFile::Next), walk(a, "Punten", KeyedFile::Next));

        // A file most of whose records are written at once holds the same
        // in larger pages, also once it is opened and written again.
        const QString groot = makeFile("groot", false, true, KeyedFile::Writes::MostAtOnce);
        QVERIFY(!groot.isEmpty());
        QCOMPARE(qortest::keyedFileSchema(groot), qortest::keyedFileSchema(gewoon));
        QCOMPARE(pageSize(groot), 65536);
        QVERIFY(pageSize(gewoon) < 65536);
        KeyedFile c;
        QVERIFY(c.open(groot));
        QVERIFY(c.beforeFirst("Punten"));
        QCOMPARE(walk(c, "Punten", KeyedFile::Next), (QStringList{"Pieters", "Bakker", "Smit", "Jansen", "Vos"}));
        QVERIFY(c.close());

        const QString fout = m_folder.file("fout");
        QVERIFY(!KeyedFile::create(fout, 512, {{"Naam", '$', 10, false}, {"naam", '$', 4, false}}));
        QVERIFY(!KeyedFile::create(fout, 512, {{"Naam", 'x', 10, false}}));
        QVERIFY(!KeyedFile::exists(fout));
    }

    // Threads that work apart on stores of their own keep their batches
    // apart: one thread's commit leaves the caller's open batch uncommitted,
    // and another thread's dropped batch rolls back its own store only.
    void batchesOfThreadsApart()
    {
        const QString eigen = makeFile("eigen"), klaar = makeFile("klaar"), gedropt = makeFile("gedropt");
        QVERIFY(!eigen.isEmpty() && !klaar.isEmpty() && !gedropt.isEmpty());
        auto schrijf = [](KeyedFile &f) {
            f.clearBuffer();
            f.store("Sleutel", "2000-A");
            return f.put("k9");
        };
        KeyedFile f;
        QVERIFY(f.open(eigen));
        qor::StoreBatch batch;
        QVERIFY(schrijf(f));
        bool klaarGeschreven = false, klaarGecommit = false, gedroptGeschreven = false, gedroptGesloten = false;
        std::thread een([&] {
            const qor::StoreBatchScope apart;
            KeyedFile g;
            if (!g.open(klaar))
                return;
            qor::StoreBatch b;
            klaarGeschreven = schrijf(g);
            klaarGecommit = b.commit() && g.close();
        });
        std::thread twee([&] {
            const qor::StoreBatchScope apart;
            KeyedFile g;
            if (!g.open(gedropt))
                return;
            {
                qor::StoreBatch b;   // dropped: an error left the work half done
                gedroptGeschreven = schrijf(g);
            }
            gedroptGesloten = g.close();
        });
        een.join();
        twee.join();
        QVERIFY(klaarGeschreven && klaarGecommit && gedroptGeschreven && gedroptGesloten);
        QCOMPARE(committedCount(klaar), 6);
        QCOMPARE(committedCount(gedropt), 5);
        QCOMPARE(committedCount(eigen), 5);   // the caller's batch is still open
        QVERIFY(batch.commit());
        QCOMPARE(committedCount(eigen), 6);
        QVERIFY(f.close());
    }

    void putReplacesAndRemoveDeletes()
    {
        const QString path = makeFile("put");
        {
            KeyedFile f;
            QVERIFY(f.open(path));
            QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "1000-Z"), 0);
            f.store("Naam", "Vos-Meijer");   // cut to 10 characters
            f.store("Punten", 70000);        // clamped to 16 bits
            QVERIFY(f.put("k5"));
            QCOMPARE(f.info(), 5);
            QVERIFY(f.remove("k2"));
            QVERIFY(!f.remove("k2"));
            QCOMPARE(f.info(), 4);
            QVERIFY(f.writeDict("Seizoen", "2026"));
            QVERIFY(f.writeDict("Seizoen", "2027"));
        }
        KeyedFile f;
        QVERIFY(f.open(path));
        QCOMPARE(f.info(), 4);
        QCOMPARE(f.readDict("Seizoen"), QStringLiteral("2027"));
        QCOMPARE(f.readDict("Onbekend"), QString());
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "1000-Z"), 0);
        QCOMPARE(f.fetchText("Naam"), QStringLiteral("Vos-Meijer"));
        QCOMPARE(f.fetch("Punten").toInt(), 32767);
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "0901-A"), 1);
        // Walking on after a record deleted under the position.
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "0901-B"), 0);
        QVERIFY(f.remove("k1"));
        QCOMPARE(f.get("Sleutel", KeyedFile::Next), 0);
        QCOMPARE(f.fetchText("Naam"), QStringLiteral("Bakker"));
        QVERIFY(f.close());
        QVERIFY(KeyedFile::deleteFiles(path));
        QVERIFY(!KeyedFile::exists(path));
        QVERIFY(KeyedFile::create(path, 100));
    }

    // Reading a whole file in one walk, and writing back only changed fields:
    // the fields not named keep what the file holds, not what the buffer holds.
    void forEachAndPutFields()
    {
        const QString path = makeFile("velden-schrijven");
        KeyedFile f;
        QVERIFY(f.open(path));
        QStringList gelezen;
        QVERIFY(f.forEach([&](const QString &key) { gelezen << key + QLatin1Char('=') + f.fetchText("Naam"); }));
        QCOMPARE(gelezen, (QStringList{"k1=Jansen", "k2=Pieters", "k3=Smit", "k4=Bakker", "k5=Vos"}));

        f.clearBuffer();
        f.store("Naam", "Smid");
        f.store("Punten", 25);
        QVERIFY(f.putFields("k3", {f.fieldNumber("Punten")}));
        QVERIFY(!f.putFields("k9", {f.fieldNumber("Punten")}));   // no such record: nothing is added
        QVERIFY(!f.putFields("k3", {99}));
        QCOMPARE(f.info(), 5);
        QCOMPARE(f.get("Punten", KeyedFile::Exact, "25"), 0);   // the key index follows
        QCOMPARE(f.fetchText("Naam"), QStringLiteral("Smit"));
        QCOMPARE(f.fetchText("Sleutel"), QStringLiteral("0902-A"));
        QCOMPARE(f.fetch("Totaal").toInt(), 2000000);
        QVERIFY(f.close());
    }

    // Reading part of a file: the key values with each record's identity
    // (from the index alone), the records of chosen identities, and those
    // with a number field other than 0; each in storage order.
    void partialWalks()
    {
        const QString path = makeFile("deels-lezen");
        KeyedFile f;
        QVERIFY(f.open(path));
        QMap<qint64, QString> sleutels;
        QVERIFY(f.forEachKeyValue("Sleutel", [&](qint64 id, QUtf8StringView v) { sleutels.insert(id, v.toString()); }));
        QCOMPARE(sleutels.values(), (QStringList{"0901-B", "0901-A", "0902-A", "0901-B", "1000-Z"}));
        QVERIFY(!f.forEachKeyValue("Naam", [](qint64, QUtf8StringView) {}));   // no key field

        const QList<qint64> ids = sleutels.keys();
        QStringList gelezen;
        auto lees = [&](qint64 id, const QString &key) {
            QCOMPARE(sleutels.value(id), f.fetchText("Sleutel"));
            gelezen << key + QLatin1Char('=') + f.fetchText("Naam");
        };
        QVERIFY(f.forEachOf({ids[4], ids[1], 999999}, lees));   // an identity without a record is passed over
        QCOMPARE(gelezen, (QStringList{"k2=Pieters", "k5=Vos"}));
        gelezen.clear();
        QVERIFY(f.forEachOf({ids[2]}, lees) && f.forEachOf({999999}, lees));   // one at a time
        QCOMPARE(gelezen, (QStringList{"k3=Smit"}));

        // Written by identity as by record key; an identity without a record is refused.
        f.clearBuffer();
        f.store("Naam", "Smid");
        f.store("Punten", 25);
        QVERIFY(f.putFieldsAt(ids[2], {f.fieldNumber("Punten")}));
        QVERIFY(!f.putFieldsAt(999999, {f.fieldNumber("Punten")}));
        QCOMPARE(f.info(), 5);
        QCOMPARE(f.get("Punten", KeyedFile::Exact, "25"), 0);
        QCOMPARE(f.fetchText("Naam"), QStringLiteral("Smit"));

        f.clearBuffer();
        f.store("Totaal", 0);
        QVERIFY(f.putFields("k2", {f.fieldNumber("Totaal")}));
        f.store("Snelheid", 0);
        QVERIFY(f.putFields("k4", {f.fieldNumber("Totaal"), f.fieldNumber("Snelheid")}));
        gelezen.clear();
        QVERIFY(f.forEachNonZero({f.fieldNumber("Totaal")}, lees));
        QCOMPARE(gelezen, (QStringList{"k1=Jansen", "k3=Smit", "k5=Vos"}));
        gelezen.clear();
        QVERIFY(f.forEachNonZero({f.fieldNumber("Totaal"), f.fieldNumber("Snelheid")}, lees));
        QCOMPARE(gelezen, (QStringList{"k1=Jansen", "k2=Pieters", "k3=Smit", "k5=Vos"}));
        QVERIFY(!f.forEachNonZero({f.fieldNumber("Naam")}, lees));   // a text field
        QVERIFY(f.close());
    }
};

QTEST_GUILESS_MAIN(TestKeyedFile)
#include "tst_keyedfile.moc"
