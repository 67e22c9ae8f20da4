// Backup archives: what goes in, what a restore proposes and writes, checked
// against archives read and written by an independent zip implementation
// (Python's zipfile), including hostile and repeated entry names.

#include "core/recordstore.h"
#include "core/restorejournal.h"
#include "core/sqlitedb.h"
#include "exchange/backuparchive.h"

#include "taalsupport.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace qor;

namespace {

// Runs a Python snippet with the arguments; its standard output.
QString python(const QString &script, const QStringList &args = {})
{
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return QStringLiteral("<python failed>");
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// "name|comment" of every entry, in archive order, then "archive comment".
QString zipInhoud(const QString &zip)
{
    return python(QStringLiteral("import sys,zipfile\n"
                                 "z=zipfile.ZipFile(sys.argv[1])\n"
                                 "for i in z.infolist(): print(i.filename+'|'+i.comment.decode())\n"
                                 "print('map='+z.comment.decode())\n"),
                  {zip});
}

QStringList namen(const QString &inhoud)
{
    QStringList r;
    for (const QString &regel : inhoud.split(QLatin1Char('\n')))
        if (regel.contains(QLatin1Char('|')))
            r << regel.section(QLatin1Char('|'), 0, 0);
    return r;
}

} // namespace

class TestBackupArchive : public QObject {
    Q_OBJECT
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    QString pad(const QString &rel) const { return m_folder->file(rel); }

private slots:
    void init() { m_folder = std::make_unique<qortest::ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    void proposedFolder_data()
    {
        QTest::addColumn<QString>("masker");
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("voorstel");
        QTest::newRow("race files") << "vluchten/ARNHEM*.*" << "\\vluchten" << "vluchten";
        QTest::newRow("program folder") << "lid.i*" << "" << "";
        QTest::newRow("deeper folder: the first below the program") << "kampioen/2024/*.*" << "\\kampioen"
                                                                    << "kampioen";
    }
    void proposedFolder()
    {
        QFETCH(QString, masker);
        QFETCH(QString, map);
        QFETCH(QString, voorstel);
        const QString basis = m_folder->path();
        QCOMPARE(archief::submap(basis, basis + QLatin1Char('/') + masker), map);
        // Written the old way too.
        QCOMPARE(archief::submap(basis, basis + QLatin1Char('\\') + QString(masker).replace('/', '\\')), map);
        QCOMPARE(archief::voorgesteldeDoelmap(basis, map),
                 voorstel.isEmpty() ? QDir::cleanPath(basis) : QDir::cleanPath(basis) + QLatin1Char('/') + voorstel);
    }

    void backupStoresRelativeNamesAndMoments()
    {
        QVERIFY(qortest::writeAll(pad("vluchten/ARNHEM_duiven.ISD"), "data"));
        QVERIFY(qortest::writeAll(pad("vluchten/ARNHEM_werk.grd"), "grid"));
        QVERIFY(qortest::writeAll(pad("vluchten/ZWOLLE_werk.grd"), "other race"));
        const QString zip = pad("backup/ARNHEM.zip");
        const QDateTime eerste(QDate(2024, 5, 4), QTime(10, 0, 0));
        auto r = archief::backup(m_folder->path(), zip, pad("vluchten/arnhem*.*"), eerste);
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        QCOMPARE(r.bestanden, 2);
        QString inhoud = zipInhoud(zip);
        QCOMPARE(namen(inhoud), (QStringList{"vluchten/ARNHEM_duiven.ISD", "vluchten/ARNHEM_werk.grd"}));
        QVERIFY2(inhoud.contains("vluchten/ARNHEM_werk.grd|2024-05-04 10:00:00"), qPrintable(inhoud));
        QVERIFY2(inhoud.endsWith("map=\\vluchten"), qPrintable(inhoud));

        // A second backup keeps the first: the earlier entries stay under
        // their generation names, each with its own moment.
        QVERIFY(qortest::writeAll(pad("vluchten/ARNHEM_werk.grd"), "grid v2"));
        r = archief::backup(m_folder->path(), zip, pad("vluchten/ARNHEM*.*"), eerste.addDays(1));
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        inhoud = zipInhoud(zip);
        QCOMPARE(namen(inhoud).size(), 4);
        QVERIFY2(inhoud.contains("vluchten/ARNHEM_werk.grd~20240504-100000|2024-05-04 10:00:00"), qPrintable(inhoud));
        QVERIFY2(inhoud.contains("vluchten/ARNHEM_werk.grd|2024-05-05 10:00:00"), qPrintable(inhoud));
        const archief::Inhoud lijst = archief::lijst(zip);
        QVERIFY(lijst.gelukt);
        QCOMPARE(lijst.map, QStringLiteral("\\vluchten"));
        QStringList alle;
        for (const archief::Entry &e : lijst.entries) {
            alle << e.naam;
            QVERIFY(e.bestand == "vluchten/ARNHEM_werk.grd" || e.bestand == "vluchten/ARNHEM_duiven.ISD");
        }

        // Restored into the proposed folder, the race files land where they
        // were: all entries give the newest backup, the earlier one named
        // alone gives that one.
        const QString doel = archief::voorgesteldeDoelmap(m_folder->path(), lijst.map);
        QVERIFY(qortest::writeAll(pad("vluchten/ARNHEM_werk.grd"), "damaged"));
        r = archief::terugzetten(zip, alle, doel, {});
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        QCOMPARE(qortest::readAll(pad("vluchten/ARNHEM_werk.grd")), QByteArray("grid v2"));
        r = archief::terugzetten(zip, {"vluchten/ARNHEM_werk.grd~20240504-100000"}, doel, {});
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        QCOMPARE(qortest::readAll(pad("vluchten/ARNHEM_werk.grd")), QByteArray("grid"));
        QVERIFY(!QFile::exists(pad("vluchten/vluchten")));
        QVERIFY(!QFile::exists(pad("vluchten/ARNHEM_werk.grd~20240504-100000")));
    }

    // The files a new season deletes lie in several folders: one archive
    // holds them under their paths and a restore puts each back in its own
    // folder; a file outside the program folder refuses the backup.
    void filesOfSeveralFolders()
    {
        QVERIFY(qortest::writeAll(pad("vluchten/a.grd"), "race"));
        QVERIFY(qortest::writeAll(pad("Lichten/b.pdf"), "statement"));
        QVERIFY(qortest::writeAll(pad("output/.verborgen"), "hidden"));
        const QString zip = pad("backup/Nieuw-seizoen.zip");
        const QStringList bestanden{pad("vluchten/a.grd"), pad("Lichten/b.pdf"), pad("output/.verborgen")};
        auto r = archief::backupBestanden(m_folder->path(), zip, bestanden, QDateTime::currentDateTime());
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        QCOMPARE(r.bestanden, 3);
        const archief::Inhoud lijst = archief::lijst(zip);
        QCOMPARE(lijst.map, QString());
        QStringList n;
        for (const archief::Entry &e : lijst.entries)
            n << e.naam;
        QCOMPARE(n, (QStringList{"vluchten/a.grd", "Lichten/b.pdf", "output/.verborgen"}));
        for (const QString &f : bestanden)
            QVERIFY(QFile::remove(f));
        r = archief::terugzetten(zip, n, archief::voorgesteldeDoelmap(m_folder->path(), lijst.map), {});
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        QCOMPARE(qortest::readAll(pad("Lichten/b.pdf")), QByteArray("statement"));
        QCOMPARE(qortest::readAll(pad("output/.verborgen")), QByteArray("hidden"));

        QTemporaryDir elders;
        QVERIFY(qortest::writeAll(elders.filePath("x.txt"), "x"));
        r = archief::backupBestanden(m_folder->path(), pad("backup/b.zip"), {elders.filePath("x.txt")},
                                     QDateTime::currentDateTime());
        QVERIFY(!r.gelukt);
        QVERIFY(!QFile::exists(pad("backup/b.zip")));
    }

    // What the program makes from restored files goes into place with them,
    // or, when it cannot be made, nothing does.
    void derivedFilesBelongToTheRestore()
    {
        QVERIFY(qortest::writeAll(pad("x.grd"), "backed up"));
        const QString zip = pad("backup/x.zip");
        QVERIFY(archief::backup(m_folder->path(), zip, pad("x.grd"), QDateTime::currentDateTime()).gelukt);
        QVERIFY(qortest::writeAll(pad("x.grd"), "later"));
        QVERIFY(qortest::writeAll(pad("afgeleid.grd"), "later list"));

        auto mislukt = [](const QList<terugzetjournaal::Verplaatsing> &, QList<terugzetjournaal::Verplaatsing> &,
                          QString *fout) {
            *fout = QStringLiteral("kan niet");
            return false;
        };
        auto r = archief::terugzetten(zip, {"x.grd"}, m_folder->path(), {}, {}, {}, {}, mislukt);
        QVERIFY(!r.gelukt);
        QCOMPARE(r.fout, QStringLiteral("kan niet"));
        QCOMPARE(qortest::readAll(pad("x.grd")), QByteArray("later"));

        auto maak = [this](const QList<terugzetjournaal::Verplaatsing> &uitgepakt,
                           QList<terugzetjournaal::Verplaatsing> &erbij, QString *) {
            const QString kopie = pad("afgeleid.grd.Ab12Cd");
            if (uitgepakt.size() != 1 || !qortest::writeAll(kopie, "list of " + qortest::readAll(uitgepakt[0].tijdelijk)))
                return false;
            erbij.append({kopie, pad("afgeleid.grd")});
            return true;
        };
        r = archief::terugzetten(zip, {"x.grd"}, m_folder->path(), {}, {}, {}, {}, maak);
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        QCOMPARE(qortest::readAll(pad("x.grd")), QByteArray("backed up"));
        QCOMPARE(qortest::readAll(pad("afgeleid.grd")), QByteArray("list of backed up"));
        QCOMPARE(QDir(m_folder->path()).entryList({"*.Ab12Cd", "*.grd.*"}, QDir::Files), QStringList());
    }

    void settingsBackupTakesIniProAndGrd()
    {
        for (const char *f : {"qor2000.ini", "NPO.Pro", "leden.grd", "notes.txt", "vluchten/x.grd"})
            QVERIFY(qortest::writeAll(pad(QString::fromLatin1(f)), "x"));
        const QString zip = pad("backup/instellingen.zip");
        const auto r = archief::backup(m_folder->path(), zip, pad("whatever;else"), QDateTime::currentDateTime());
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        QStringList n = namen(zipInhoud(zip));
        n.sort();
        QCOMPARE(n, (QStringList{"NPO.Pro", "leden.grd", "qor2000.ini"}));
    }

    void failuresAreReported()
    {
        // A mask outside the program folder, and an archive that is no zip.
        QTemporaryDir elders;
        QVERIFY(qortest::writeAll(elders.filePath("geheim.txt"), "x"));
        auto r = archief::backup(m_folder->path(), pad("backup/a.zip"), elders.filePath("*.*"),
                                 QDateTime::currentDateTime());
        QVERIFY(!r.gelukt);
        QVERIFY(!r.fout.isEmpty());
        QVERIFY(qortest::writeAll(pad("backup/kapot.zip"), "no zip at all"));
        QVERIFY(qortest::writeAll(pad("lid.ISD"), "x"));
        r = archief::backup(m_folder->path(), pad("backup/kapot.zip"), pad("lid.i*"), QDateTime::currentDateTime());
        QVERIFY(!r.gelukt);
        // Said in Dutch, with what to check; the archive library's English
        // ("Not a zip archive") is for the log.
        QVERIFY2(r.fout.contains(QStringLiteral("kapot.zip is geen leesbaar zip-archief.")), qPrintable(r.fout));
        QVERIFY2(qortest::engelseWoorden(r.fout).isEmpty(), qPrintable(r.fout));
        QVERIFY(!archief::lijst(pad("backup/bestaatniet.zip")).gelukt);
        // An archive whose folder is not there ("Failure to create temporary
        // file: No such file or directory").
        r = archief::zipBestand(pad("lid.ISD"), pad("nergens/map/x.zip"));
        QVERIFY(!r.gelukt);
        QVERIFY2(r.fout.contains(QStringLiteral("De map waarin het archief moet komen bestaat niet")), qPrintable(r.fout));
        QVERIFY2(qortest::engelseWoorden(r.fout).isEmpty(), qPrintable(r.fout));
    }

    void hostileAndRepeatedEntries()
    {
        // Written by another zip tool: an entry climbing out of the target,
        // an absolute one, one named like the list of a restore's moves and
        // one like a unit's mark beside a store (both would be obeyed at the
        // next start), and one name twice (the newer one last).
        const QString zip = pad("backup/vreemd.zip");
        QDir().mkpath(pad("backup"));
        const QString uit = python(QStringLiteral(
                                       "import sys,zipfile,warnings\n"
                                       "warnings.simplefilter('ignore')\n"
                                       "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                                       "def put(n,d,c):\n"
                                       "  i=zipfile.ZipInfo(n); i.comment=c.encode(); z.writestr(i,d)\n"
                                       "put('../ontsnapt.txt','evil','2024-05-01 10:00:00')\n"
                                       "put('/tmp/absoluut-qor.txt','evil','2024-05-01 10:00:00')\n"
                                       "put('Terugzetten.bezig','x\\ty\\neinde 1\\n','2024-05-01 10:00:00')\n"
                                       "put('lid.ISD-eenheid','lid.ISD\\nlid.ISD-eenheid.lijst\\n','2024-05-01 10:00:00')\n"
                                       "put('goed.txt','good','2024-05-01 10:00:00')\n"
                                       "put('dubbel.txt','new','2024-05-03 10:00:00')\n"
                                       "put('dubbel.txt','old','2024-05-02 10:00:00')\n"
                                       "z.close()\n"),
                                   {zip});
        QVERIFY2(uit.isEmpty(), qPrintable(uit));
        QStringList alle;
        for (const auto &e : archief::lijst(zip).entries)
            alle << e.naam;
        QCOMPARE(alle.size(), 7);
        const QString doel = pad("terug");
        // One refused entry refuses the whole restore: nothing is written.
        auto r = archief::terugzetten(zip, alle, doel, {});
        QVERIFY(!r.gelukt);
        QCOMPARE(r.bestanden, 0);
        QCOMPARE(r.geweigerd,
                 (QStringList{"../ontsnapt.txt", "/tmp/absoluut-qor.txt", "Terugzetten.bezig", "lid.ISD-eenheid"}));
        QVERIFY(r.fout.startsWith("Er is niets teruggezet"));
        QVERIFY(!QFile::exists(m_folder->file("ontsnapt.txt")));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/absoluut-qor.txt")));
        QVERIFY(QDir(doel).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // The sound entries asked for alone come back.
        r = archief::terugzetten(zip, {"goed.txt", "dubbel.txt"}, doel, {});
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        QCOMPARE(qortest::readAll(doel + "/goed.txt"), QByteArray("good"));
        QCOMPARE(qortest::readAll(doel + "/dubbel.txt"), QByteArray("new"));
        // Nothing half-written is left behind.
        QCOMPARE(QDir(doel).entryList(QDir::Files, QDir::Name), (QStringList{"dubbel.txt", "goed.txt"}));
    }

    // An archive damaged after it was made restores nothing: an entry whose
    // compressed data no longer unpacks, one whose data fails its check sum,
    // and a name the archive no longer holds (a list shown before an entry
    // was renamed). The files already there stay as they were.
    void aDamagedArchiveRestoresNothing_data()
    {
        QTest::addColumn<QString>("schade");
        QTest::addColumn<bool>("beschadigd");
        QTest::newRow("compressed data") << "deflate" << true;
        QTest::newRow("check sum") << "crc" << true;
        QTest::newRow("entry renamed") << "weg" << false;
    }
    void aDamagedArchiveRestoresNothing()
    {
        QFETCH(QString, schade);
        QFETCH(bool, beschadigd);
        const QString zip = pad("backup/vluchten.zip");
        QDir().mkpath(pad("backup"));
        // Three entries; the middle one is damaged in place, as a bad sector
        // or a hand edit does it.
        const QString uit = python(
            QStringLiteral(
                "import sys,zipfile,struct\n"
                "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                "z.writestr('vluchten/a.grd','nieuw a '*200,zipfile.ZIP_DEFLATED)\n"
                "z.writestr('vluchten/b.grd','nieuw b '*200,zipfile.ZIP_DEFLATED if sys.argv[2]=='deflate' else zipfile.ZIP_STORED)\n"
                "z.writestr('vluchten/c.grd','nieuw c '*200,zipfile.ZIP_DEFLATED)\n"
                "z.comment=b'\\\\vluchten'\n"
                "z.close()\n"
                "i=zipfile.ZipFile(sys.argv[1]).getinfo('vluchten/b.grd')\n"
                "d=bytearray(open(sys.argv[1],'rb').read())\n"
                "n,e=struct.unpack('<HH',d[i.header_offset+26:i.header_offset+30])\n"
                "o=i.header_offset+30+n+e\n"
                "if sys.argv[2]=='deflate': d[o]=0xFF\n"
                "elif sys.argv[2]=='crc': d[o+5]^=0x20\n"
                "else: d=d.replace(b'vluchten/b.grd',b'../../../b.grd')\n"
                "open(sys.argv[1],'wb').write(bytes(d))\n"),
            {zip, schade});
        QVERIFY2(uit.isEmpty(), qPrintable(uit));
        const QString doel = pad("vluchten");
        QDir().mkpath(doel);
        for (const char *f : {"a.grd", "b.grd", "c.grd"})
            QVERIFY(qortest::writeAll(doel + "/" + f, "oud"));

        const auto r = archief::terugzetten(zip, {"vluchten/c.grd", "vluchten/b.grd", "vluchten/a.grd"}, doel, {});
        QVERIFY(!r.gelukt);
        QCOMPARE(r.bestanden, 0);
        QCOMPARE(r.beschadigd, beschadigd);
        if (beschadigd)
            QCOMPARE(r.fout, QStringLiteral("Het archief is beschadigd: vluchten/b.grd kan niet worden uitgepakt.\n\n"
                                            "Er is niets teruggezet."));
        else
            QCOMPARE(r.ontbreekt, QStringList{"vluchten/b.grd"});
        QVERIFY2(r.fout.contains("niets teruggezet"), qPrintable(r.fout));
        QStringList over = QDir(doel).entryList(QDir::Files | QDir::Hidden);
        over.sort();
        QCOMPARE(over, (QStringList{"a.grd", "b.grd", "c.grd"}));
        for (const char *f : {"a.grd", "b.grd", "c.grd"})
            QCOMPARE(qortest::readAll(doel + "/" + f), QByteArray("oud"));
    }

    // A restore believes no entry beyond a sane size and never fills the
    // disk: both stop it before anything is written.
    void restoreIsBoundedBySizeAndFreeSpace()
    {
        const QString zip = pad("backup/bom.zip");
        QDir().mkpath(pad("backup"));
        const QString uit = python(QStringLiteral("import sys,zipfile\n"
                                                  "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
                                                  "z.writestr('klein.txt','klein')\n"
                                                  "z.writestr('groot.bin',bytes(2*1024*1024))\n"
                                                  "z.close()\n"),
                                   {zip});
        QVERIFY2(uit.isEmpty(), qPrintable(uit));
        QVERIFY(QFileInfo(zip).size() < 64 * 1024);
        const QString doel = pad("terug");
        archief::Grenzen grenzen;
        grenzen.maxEntry = 1024 * 1024;
        auto r = archief::terugzetten(zip, {"klein.txt", "groot.bin"}, doel, {}, {}, grenzen);
        QVERIFY(!r.gelukt);
        QVERIFY2(r.fout.startsWith("groot.bin: te groot"), qPrintable(r.fout));
        QVERIFY2(r.fout.endsWith("Er is niets teruggezet."), qPrintable(r.fout));
        QVERIFY(QDir(doel).entryList(QDir::Files).isEmpty());

        grenzen.maxEntry = 4 * 1024 * 1024;
        grenzen.reserve = 0;
        grenzen.vrij = [](const QString &) { return qint64(1024 * 1024); };
        r = archief::terugzetten(zip, {"klein.txt", "groot.bin"}, doel, {}, {}, grenzen);
        QVERIFY(!r.gelukt);
        QVERIFY2(r.fout.startsWith("Te weinig schijfruimte"), qPrintable(r.fout));
        QVERIFY(QDir(doel).entryList(QDir::Files).isEmpty());

        // What an interrupted restore left beside its targets goes; other
        // files stay.
        for (const char *f : {"groot.bin.Ab12Cd", "klein.txt.x9Y8z7", "ander.txt.Ab12Cd"})
            QVERIFY(qortest::writeAll(doel + "/" + f, "half"));
        grenzen.vrij = [](const QString &) { return qint64(3 * 1024 * 1024); };
        r = archief::terugzetten(zip, {"klein.txt", "groot.bin"}, doel, {}, {}, grenzen);
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        QCOMPARE(QFileInfo(doel + "/groot.bin").size(), 2 * 1024 * 1024);
        QStringList over = QDir(doel).entryList(QDir::Files);
        over.sort();
        QCOMPARE(over, QStringList({"ander.txt.Ab12Cd", "groot.bin", "klein.txt"}));
    }

    // Each interrupted backup leaves libzip's temporary archive beside the
    // real one; the next backup clears them, and only them.
    void interruptedBackupsAreCleanedUp()
    {
        QDir().mkpath(pad("backup"));
        const QStringList restanten{"a.zip.Ab12Cd", "a.zip.x9Y8z7"};
        const QStringList blijven{"a.zip.bak", "b.zip.Ab12Cd", "a.zip.Ab12Cd7"};
        for (const QString &f : restanten + blijven)
            QVERIFY(qortest::writeAll(pad("backup/" + f), "oud"));
        QVERIFY(qortest::writeAll(pad("lid.ISD"), "x"));
        const auto r = archief::backup(m_folder->path(), pad("backup/a.zip"), pad("lid.i*"), QDateTime::currentDateTime());
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        QStringList over = QDir(pad("backup")).entryList(QDir::Files);
        over.sort();
        QStringList verwacht = blijven + QStringList{"a.zip"};
        verwacht.sort();
        QCOMPARE(over, verwacht);
    }

    void aStoreComesBackWhole()
    {
        // One file of a store asked for: all five come back, after the
        // stores were closed.
        const QString basis = pad("lid");
        {
            RecordStore st;
            st.setLayout(QStringLiteral("X$*8$*30"));
            st.setFileName(basis);
            QVERIFY(st.create());
            st.addNew();
            st.setField(0, QStringLiteral("25630001"));
            QVERIFY(st.update());
            QVERIFY(st.close());
        }
        const QString zip = pad("backup/leden.zip");
        const QDateTime eerste(QDate(2026, 3, 14), QTime(10, 15, 0));
        auto r = archief::backup(m_folder->path(), zip, pad("lid.i*"), eerste);
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        QCOMPARE(namen(zipInhoud(zip)).size(), RecordStore::fileSet(basis).size());
        // A second backup with one member more.
        {
            RecordStore st;
            st.setFileName(basis);
            QVERIFY(st.open());
            st.addNew();
            st.setField(0, QStringLiteral("25630002"));
            QVERIFY(st.update());
            QVERIFY(st.close());
        }
        r = archief::backup(m_folder->path(), zip, pad("lid.i*"), eerste.addSecs(60));
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        QVERIFY(RecordStore::removeFiles(basis));

        // The data file of the first backup asked for alone: the store's
        // other files come from that same backup, after the stores were closed.
        int gesloten = 0;
        QString isd;
        for (const QString &f : RecordStore::fileSet(basis))
            if (f.endsWith(".ISD", Qt::CaseInsensitive))
                isd = QFileInfo(f).fileName();
        r = archief::terugzetten(zip, {archief::generatienaam(isd, eerste)}, m_folder->path(), [&] { ++gesloten; });
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        QCOMPARE(gesloten, 1);
        QCOMPARE(r.bestanden, RecordStore::fileSet(basis).size());
        {
            RecordStore st;
            st.setFileName(basis);
            QVERIFY(st.open());
            QCOMPARE(st.recordCount(), 1);
            QVERIFY(st.close());
        }
        // One file of the newest backup asked for: all five come back.
        r = archief::terugzetten(zip, {isd}, m_folder->path(), [&] { ++gesloten; });
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        RecordStore st;
        st.setFileName(basis);
        QVERIFY(st.open());
        QCOMPARE(st.recordCount(), 2);
    }

    void aStaleJournalIsNotPlayedIntoTheRestore()
    {
        // The store as backed up: 25 records "B".
        const QString basis = pad("lid");
        auto vul = [&](int n, const QString &begin) {
            RecordStore st;
            st.setLayout(QStringLiteral("X$*8$*30"));
            st.setFileName(basis);
            QVERIFY(st.create());
            for (int i = 0; i < n; ++i) {
                st.addNew();
                st.setField(0, begin + QString::number(i).rightJustified(7, QLatin1Char('0')));
                QVERIFY(st.update());
            }
            QVERIFY(st.close());
        };
        vul(25, QStringLiteral("B"));
        const QString zip = pad("backup/leden.zip");
        auto r = archief::backup(m_folder->path(), zip, pad("lid.i*"), QDateTime::currentDateTime());
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        // Then 40 records "A", and a program that died in the middle of a
        // write left its rollback journal of that file behind (hot: its
        // pages were already written into the file).
        QVERIFY(RecordStore::removeFiles(basis));
        vul(40, QStringLiteral("A"));
        const QString data = RecordStore::fileSet(basis).at(0);
        sqlite::Database::waitForClosing();
        python(QStringLiteral("import os,sys,sqlite3\n"
                              "c=sqlite3.connect(sys.argv[1],isolation_level=None)\n"
                              "c.execute('pragma journal_mode=delete')\n"
                              "c.execute('pragma cache_size=10')\n"
                              "c.execute('begin')\n"
                              "for (t,) in c.execute(\"select name from sqlite_master where type='table'\").fetchall():\n"
                              "    c.execute('delete from \"%s\"' % t)\n"
                              "c.execute('create table vulling(x)')\n"
                              "c.execute('insert into vulling select randomblob(1000) from "
                              "(with recursive n(i) as (select 1 union all select i+1 from n where i<3000) select i from n)')\n"
                              "os._exit(0)\n"),
               {data});
        QVERIFY(QFileInfo::exists(data + QStringLiteral("-journal")));

        QString isf;
        for (const QString &f : RecordStore::fileSet(basis))
            if (f.endsWith(".ISF", Qt::CaseInsensitive))
                isf = QFileInfo(f).fileName();
        r = archief::terugzetten(zip, {isf}, m_folder->path(), [] {});
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        for (const QString &naast : sqlite::Database::companions(data))
            QVERIFY2(!QFileInfo::exists(naast), qPrintable(naast));
        QCOMPARE(python(QStringLiteral("import sys,sqlite3\n"
                                       "print(sqlite3.connect(sys.argv[1]).execute('pragma integrity_check').fetchone()[0])\n"),
                        {data}),
                 QStringLiteral("ok"));
        RecordStore st;
        st.setFileName(basis);
        QVERIFY(st.open());
        QCOMPARE(st.recordCount(), 25);
        st.moveFirst();
        QVERIFY(st.field(0).toString().startsWith(QLatin1Char('B')));
    }

    void anInterruptedRestoreIsFinishedWhole()
    {
        // What a kill in the middle of the moves leaves: every file of the
        // new archive unpacked beside its target, the list of moves on disk,
        // the first move made and the others not.
        QStringList doelen;
        QList<terugzetjournaal::Verplaatsing> lijst;
        for (const QString &naam : {QStringLiteral("a.grd"), QStringLiteral("vluchten/b.grd"), QStringLiteral("c.ini")}) {
            const QString doel = pad(naam);
            QDir().mkpath(QFileInfo(doel).absolutePath());
            QVERIFY(qortest::writeAll(doel, "oud"));
            QVERIFY(qortest::writeAll(doel + QStringLiteral(".k3Xq9z"), "nieuw"));
            lijst.append({doel + QStringLiteral(".k3Xq9z"), doel});
            doelen << doel;
        }
        const QString journaal = terugzetjournaal::bestand(m_folder->path());
        QVERIFY(terugzetjournaal::vastleggen(journaal, lijst));
        QVERIFY(QFile::remove(lijst.at(0).pad) && QFile::rename(lijst.at(0).tijdelijk, lijst.at(0).pad));

        const terugzetjournaal::Afloop a = terugzetjournaal::afmaken(journaal);
        QVERIFY(a.onderbroken);
        QVERIFY2(a.afgemaakt, qPrintable(a.fout));
        QCOMPARE(a.bestanden, 2);
        for (const QString &doel : doelen) {
            QCOMPARE(qortest::readAll(doel), QByteArray("nieuw"));
            QVERIFY(!QFileInfo::exists(doel + QStringLiteral(".k3Xq9z")));
        }
        QVERIFY(!QFileInfo::exists(journaal));
        // Nothing left to finish the next time.
        QVERIFY(!terugzetjournaal::afmaken(journaal).onderbroken);
    }

    // The list a kill leaves is obeyed only as a restore writes it: moves of
    // a target's own unpacked copy beside it, inside the program folder, and
    // its count and checksum at the end. A list cut short, one naming another
    // file, or a line ending in CR moves nothing at all; the list stays and
    // is named. The lines of the table are sealed as the program seals them
    // (size and checksum of the copy, then the closing line) unless the row
    // is about the seal itself.
    void aDamagedListMovesNothing_data()
    {
        QTest::addColumn<QByteArray>("lijst");
        QTest::addColumn<bool>("verzegelen");
        QTest::addColumn<QString>("melding");   // empty: finished
        QTest::newRow("whole") << QByteArray("a.grd.k3Xq9z\ta.grd\nvluchten/b.grd.k3Xq9z\tvluchten/b.grd\n") << true
                               << QString();
        QTest::newRow("cut after its first line") << QByteArray("a.grd.k3Xq9z\ta.grd\t5\tx\n") << false
                                                  << "afgebroken";
        QTest::newRow("count not its own") << QByteArray("a.grd.k3Xq9z\ta.grd\t5\tx\neinde 2 x\n") << false
                                           << "afgebroken";
        QTest::newRow("the closing line of an older list") << QByteArray("a.grd.k3Xq9z\ta.grd\neinde 1\n") << false
                                                           << "afgebroken";
        QTest::newRow("a file from outside the folder")
            << QByteArray("a.grd.k3Xq9z\ta.grd\n../buiten.txt\tvluchten/b.grd\n") << true << "regel 2";
        QTest::newRow("an absolute path") << QByteArray("a.grd.k3Xq9z\t/tmp/qor-buiten.grd\n") << true << "regel 1";
        QTest::newRow("a store over another") << QByteArray("lid.ISD\tvluchten/b.grd\n") << true << "regel 1";
        QTest::newRow("a folder up and out") << QByteArray("vluchten\t..\n") << true << "regel 1";
        QTest::newRow("a folder as the copy") << QByteArray("map.k3Xq9z\tmap\n") << true << "geen gewoon bestand";
        QTest::newRow("CR at a line's end") << QByteArray("a.grd.k3Xq9z\ta.grd\r\n") << true << "stuurtekens";
        QTest::newRow("the list itself") << QByteArray("terugzetten.bezig.k3Xq9z\tterugzetten.bezig\n") << true
                                         << "regel 1";
        // A copy that is gone while its target is still the old file: the
        // move was never made, and cannot be made now.
        QTest::newRow("a copy gone, its target old")
            << QByteArray("a.grd.k3Xq9z\ta.grd\nvluchten/b.grd.zzzzzz\tvluchten/b.grd\n") << true << "regel 2";
    }
    void aDamagedListMovesNothing()
    {
        QFETCH(QByteArray, lijst);
        QFETCH(bool, verzegelen);
        QFETCH(QString, melding);
        for (const char *naam : {"a.grd", "vluchten/b.grd"}) {
            QVERIFY(qortest::writeAll(pad(naam), "oud"));
            QVERIFY(qortest::writeAll(pad(naam) + ".k3Xq9z", "nieuw"));
        }
        QVERIFY(qortest::writeAll(pad("lid.ISD"), "leden"));
        QVERIFY(QDir().mkpath(pad("map.k3Xq9z")));
        QVERIFY(qortest::writeAll(pad("terugzetten.bezig.k3Xq9z"), "x"));
        if (verzegelen) {
            QByteArray verzegeld;
            const QList<QByteArray> regels = lijst.split('\n');
            for (const QByteArray &regel : regels.mid(0, regels.size() - 1)) {
                const QByteArray kopie = qortest::readAll(pad(QString::fromUtf8(regel.split('\t').at(0))));
                const bool cr = regel.endsWith('\r');
                verzegeld += regel.left(regel.size() - (cr ? 1 : 0)) + '\t' + QByteArray::number(kopie.size()) + '\t'
                             + QCryptographicHash::hash(kopie, QCryptographicHash::Sha256).toHex()
                             + (cr ? "\r\n" : "\n");
            }
            lijst = verzegeld + "einde " + QByteArray::number(regels.size() - 1) + ' '
                    + QCryptographicHash::hash(verzegeld, QCryptographicHash::Sha256).toHex() + '\n';
        }
        const QString journaal = terugzetjournaal::bestand(m_folder->path());
        QVERIFY(qortest::writeAll(journaal, lijst));

        const terugzetjournaal::Afloop a = terugzetjournaal::afmaken(journaal);
        QVERIFY(a.onderbroken);
        if (melding.isEmpty()) {
            QVERIFY2(a.afgemaakt, qPrintable(a.fout));
            QCOMPARE(qortest::readAll(pad("vluchten/b.grd")), QByteArray("nieuw"));
            QVERIFY(!QFileInfo::exists(journaal));
            return;
        }
        QVERIFY(!a.afgemaakt);
        QVERIFY2(a.fout.contains(melding) && a.fout.contains("terugzetten.bezig"), qPrintable(a.fout));
        QCOMPARE(a.bestanden, 0);
        for (const char *naam : {"a.grd", "vluchten/b.grd"}) {
            QCOMPARE(qortest::readAll(pad(naam)), QByteArray("oud"));
            QCOMPARE(qortest::readAll(pad(naam) + ".k3Xq9z"), QByteArray("nieuw"));
        }
        QCOMPARE(qortest::readAll(pad("lid.ISD")), QByteArray("leden"));
        QVERIFY(QFileInfo(pad("map.k3Xq9z")).isDir());
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/qor-buiten.grd")));
        QVERIFY(QFileInfo::exists(journaal));
    }

    // The list of two stores as a restore writes it, then one byte of it
    // changed (every byte in turn, as a torn write or a bad block would) or
    // the list cut at every length: the completion at start-up moves nothing
    // at all, keeps the list and names both stores for a new restore. The
    // list as written finishes both.
    void aListChangedInOneByteCompletesNothing()
    {
        const QStringList doelen = {QStringLiteral("lid.ISD"), QStringLiteral("hokringen.ISD")};
        QList<terugzetjournaal::Verplaatsing> moves;
        for (const QString &d : doelen)
            moves.append({pad(d + QStringLiteral(".Ab12Cd")), pad(d)});
        const auto zetKlaar = [&] {
            for (const QString &d : doelen) {
                QVERIFY(qortest::writeAll(pad(d), "oud " + d.toLatin1()));
                QVERIFY(qortest::writeAll(pad(d + QStringLiteral(".Ab12Cd")), "nieuw " + d.toLatin1()));
            }
        };
        const QString journaal = terugzetjournaal::bestand(m_folder->path());
        zetKlaar();
        QVERIFY(terugzetjournaal::vastleggen(journaal, moves));
        const QByteArray echt = qortest::readAll(journaal);

        QList<QByteArray> varianten;
        for (qsizetype i = 0; i < echt.size(); ++i) {
            for (const char ander : {char(echt.at(i) ^ 0x01), char(echt.at(i) ^ 0x20)}) {
                QByteArray b = echt;
                b[i] = ander;
                varianten << b;
            }
        }
        for (qsizetype n = 0; n < echt.size(); ++n)
            varianten << echt.left(n);
        for (const QByteArray &b : std::as_const(varianten)) {
            zetKlaar();
            QVERIFY(qortest::writeAll(journaal, b));
            const terugzetjournaal::Afloop a = terugzetjournaal::afmaken(journaal);
            QVERIFY2(!a.afgemaakt && a.bestanden == 0, b.constData());
            for (const QString &d : doelen)
                QCOMPARE(qortest::readAll(pad(d)), "oud " + d.toLatin1());
            QVERIFY(QFileInfo::exists(journaal));
            // Both stores are named, unless the byte changed is in a name.
            if (b.size() == echt.size() && b.left(b.indexOf("einde")) == echt.left(echt.indexOf("einde")))
                QCOMPARE(a.opnieuw, doelen);
        }
        zetKlaar();
        QVERIFY(qortest::writeAll(journaal, echt));
        const terugzetjournaal::Afloop a = terugzetjournaal::afmaken(journaal);
        QVERIFY2(a.afgemaakt, qPrintable(a.fout));
        for (const QString &d : doelen)
            QCOMPARE(qortest::readAll(pad(d)), "nieuw " + d.toLatin1());
    }

    // A restore into a folder outside the program folder keeps its list of
    // moves beside the files it moves (the program folder's list names no
    // file outside it) and is made whole.
    void aRestoreOutsideTheProgramFolder()
    {
        QVERIFY(qortest::writeAll(pad("x.grd"), "backup"));
        const QString zip = pad("backup/x.zip");
        const auto b = archief::backup(m_folder->path(), zip, pad("x.grd"), QDateTime::currentDateTime());
        QVERIFY2(b.gelukt, qPrintable(b.fout));
        QTemporaryDir elders;
        const QString journaal = terugzetjournaal::bestand(m_folder->path());
        const auto r = archief::terugzetten(zip, {QStringLiteral("x.grd")}, elders.path(), {}, {}, {}, journaal);
        QVERIFY2(r.gelukt, qPrintable(r.fout));
        QCOMPARE(qortest::readAll(elders.filePath("x.grd")), QByteArray("backup"));
        QVERIFY(!QFileInfo::exists(journaal));
        QVERIFY(!QFileInfo::exists(terugzetjournaal::bestand(elders.path())));
    }
};

QTEST_GUILESS_MAIN(TestBackupArchive)
#include "tst_backuparchive.moc"
