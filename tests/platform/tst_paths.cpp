/*
 * Checks how paths are joined, which names may become part of a file name, and how a file is found
 * when the case of its name differs. The first two are tables of rows; the last works on a real
 * file in a temporary folder.
 */
#include "platform/paths.h"

#include <QTest>

class TestPaths : public QObject {
    Q_OBJECT
private slots:
    void join_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("expected");
        // Backslashes become slashes, and the leading one does not make the second part absolute.
        QTest::newRow("backslashes") << "/p" << "\\vluchten\\x.grd" << "/p/vluchten/x.grd";
        QTest::newRow("trailing slash") << "/p/" << "/qor2000.ini" << "/p/qor2000.ini";
        QTest::newRow("plain") << "/p" << "lid" << "/p/lid";
    }
    void join()
    {
        QFETCH(QString, folder);
        QFETCH(QString, relative);
        QFETCH(QString, expected);
        QCOMPARE(qor::paths::join(folder, relative), expected);
    }
    void safeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("race name") << "BOURGES 2026" << true;
        QTest::newRow("separator") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("parent") << ".." << false;
        // Two points are refused anywhere in the name, not only as a whole name.
        QTest::newRow("embedded parent") << "x..y" << false;
        QTest::newRow("wildcard") << "a*" << false;
        QTest::newRow("empty") << "  " << false;
    }
    void safeNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(qor::paths::isSafeFileNamePart(name), safe);
    }
    void existingNoCase()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("Losplaatsen.GRD"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The answer has the spelling found on disk; a missing file gives back the path as asked.
        QCOMPARE(qor::paths::existingNoCase(dir.filePath("losplaatsen.grd")), dir.filePath("Losplaatsen.GRD"));
        QCOMPARE(qor::paths::existingNoCase(dir.filePath("missing.grd")), dir.filePath("missing.grd"));
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
