// A new season on a program folder with files everywhere: exactly the files
// directly in the eight season folders go (the fee year totals stay), the loft
// rings lose their basketing marks and the prize-money ledger goes on request;
// the championships of an organisation are renumbered and saved.

#include "core/globals.h"
#include "core/koppelingen.h"
#include "core/records.h"
#include "core/seizoen.h"
#include "core/shared.h"
#include "core/stores.h"
#include "core/windows/seizoen.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"

#include "coresupport.h"

#include <QDir>
#include <QDirIterator>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace qor;

namespace {

// Every file under the program folder, relative and sorted.
QStringList alleBestanden(const QString &root)
{
    QStringList r;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(root).relativeFilePath(it.next());
    r.sort();
    return r;
}

} // namespace

class TestGuiSeizoen : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder *m_folder = nullptr;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    QStringList m_season;   // the files the clean-up must delete
    QStringList m_kept;     // every other file

    void maak(const QString &relative, bool season)
    {
        QVERIFY(qortest::writeAll(m_folder->file(relative), "x"));
        (season ? m_season : m_kept) << relative;
    }

private slots:
    void init()
    {
        m_folder = new qortest::ProgramFolder;
        resetShared();
        qortest::freshProgram(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        m_season.clear();
        m_kept.clear();
        for (const char *map : {"vluchten", "kampioen", "temp", "output", "transmit", "bewaren", "Inkorven", "Lichten"}) {
            maak(QString::fromLatin1(map) + "/a.txt", true);
            maak(QString::fromLatin1(map) + "/.verborgen", true);
            maak(QString::fromLatin1(map) + "/sub/blijft.txt", false);   // sub-folders are not touched
        }
        maak("vluchten/Zutendaal_duiven.ISD", true);
        maak("vluchten/contributietotaal.grd", false);   // the club's fee year, not the season
        for (const char *f : {"qor2000.ini", "wedvluchtenprogramma.grd", "losplaatsen.grd", "ABC.pro", "backup/leden.zip",
                              "fonts/x.ttf", "SSL/cert.pem"})
            maak(QString::fromLatin1(f), false);
        openbasisbestanden();
        RecordStore &hok = shared().hok;
        for (int i = 1; i <= 3; ++i) {
            hok.addNew();
            hok.setField(0, ringkey(24, 1000 + i));
            hok.setField(QStringLiteral("Korf"), 1);
            qortest::fixture(hok.update(), hok.lastError());
        }
        qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));
        m_kept << QStringLiteral("hokringen.ISD") << QStringLiteral("lid.ISD") << QStringLiteral("verenigingen.ISD");
    }
    void cleanup()
    {
        setDialogService(nullptr);
        resetShared();
        delete m_folder;
    }

    void cleanUpDeletesExactlyTheSeasonFiles()
    {
        maak("uitbetalen.grd", true);
        Seizoen venster;
        // The window lists what will go before anything goes.
        QStringList getoond;
        for (int i = 0; i < venster.lijst()->count(); ++i)
            getoond << QDir::fromNativeSeparators(venster.lijst()->item(i)->text());
        QStringList verwacht = m_season;
        verwacht.removeAll("uitbetalen.grd");
        getoond.sort();
        verwacht.sort();
        QCOMPARE(getoond, verwacht);

        const QStringList voor = alleBestanden(m_folder->path());
        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Yes << MsgResult::Yes << MsgResult::Ok;
        venster.opruimen();
        QCOMPARE(m_dialogs->messages().last(), QStringLiteral("Alle wedvluchtgegevens zijn gewist!"));

        QStringList over = voor;
        for (const QString &f : std::as_const(m_season))
            over.removeAll(f);
        QCOMPARE(alleBestanden(m_folder->path()), over);
        for (const QString &f : std::as_const(m_kept))
            QVERIFY2(QFile::exists(m_folder->file(f)), qPrintable(f));

        openbasisbestanden();
        RecordStore &hok = shared().hok;
        int ringen = 0;
        for (hok.moveFirst(); !hok.eof(); hok.moveNext(), ++ringen)
            QCOMPARE(hok.field(QStringLiteral("Korf")).toInt(), 0);
        QCOMPARE(ringen, 3);
    }

    void answeringNoDeletesNothing()
    {
        const QStringList voor = alleBestanden(m_folder->path());
        Seizoen venster;
        m_dialogs->messageAnswers << MsgResult::No;
        venster.opruimen();
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(alleBestanden(m_folder->path()), voor);
    }

    void ringsAndLedgerKeptWhenDeclined()
    {
        // Without a ledger file its question is not asked.
        Seizoen venster;
        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::No << MsgResult::Ok;
        venster.opruimen();
        QCOMPARE(m_dialogs->shown.size(), 3);
        openbasisbestanden();
        shared().hok.moveFirst();
        QCOMPARE(shared().hok.field(QStringLiteral("Korf")).toInt(), 1);
        QVERIFY(!QFile::exists(m_folder->file("vluchten/a.txt")));
    }

    // "Backup maken" takes every file the clean-up deletes, of all eight
    // folders, into one archive, and the window stays for the clean-up; a
    // clean-up without it offers the backup first, and one that failed
    // deletes nothing.
    void backupCoversTheCleanUpAndReturns()
    {
        QStringList gekregen;
        bool lukt = false;
        core::koppelingen().seizoenbackup = [&](QWidget *, const QString &archief, const QStringList &bestanden) {
            gekregen = bestanden;
            for (QString &f : gekregen)
                f = QDir(m_folder->path()).relativeFilePath(f);
            gekregen.sort();
            return archief.endsWith(QStringLiteral("Nieuw-seizoen.zip")) && lukt;
        };
        const QStringList voor = alleBestanden(m_folder->path());
        {
            Seizoen venster;
            venster.show();
            // Asked first within the clean-up; the backup fails: nothing goes.
            m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Yes;
            venster.opruimen();
            QVERIFY(m_dialogs->shown.at(0).text.contains(QStringLiteral("%1 bestanden worden gewist").arg(m_season.size())));
            QCOMPARE(m_dialogs->shown.at(0).standaard, MsgDefault::No);
            QCOMPARE(alleBestanden(m_folder->path()), voor);
            QStringList verwacht = m_season;
            verwacht.sort();
            QCOMPARE(gekregen, verwacht);

            // The button: the window is still there afterwards.
            lukt = true;
            gekregen.clear();
            venster.findChild<QPushButton *>(QStringLiteral("Command3"))->click();
            QCOMPARE(gekregen, verwacht);
            QVERIFY(venster.isVisible());
            // Made: the clean-up does not ask for it again.
            m_dialogs->shown.clear();
            m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::No << MsgResult::Ok;
            venster.opruimen();
            QCOMPARE(m_dialogs->messages().last(), QStringLiteral("Alle wedvluchtgegevens zijn gewist!"));
            QCOMPARE(m_dialogs->shown.size(), 3);
        }
        core::koppelingen().seizoenbackup = nullptr;
        QVERIFY(!QFile::exists(m_folder->file("vluchten/a.txt")));
    }

    void championshipsRenumberedAndSaved()
    {
        Grid tabel;
        seizoen::kampioentabelInrichten(tabel);
        tabel.setRows(5);
        const char *nummers[] = {"3", "7", "12"};
        for (int r = 2; r < 5; ++r) {
            tabel.setTextMatrix(r, 0, QString::fromLatin1(nummers[r - 2]));
            tabel.setTextMatrix(r, 2, QStringLiteral("Kampioenschap %1").arg(r));
        }
        const QString pad = seizoen::kampioentabel(m_folder->path(), "ABC");
        QVERIFY(tabel.saveGrid(pad, GridSave::DataOnly));
        const QString schema = seizoen::automatischschema(m_folder->path(), "ABC");
        QVERIFY(qortest::writeAll(schema, "x"));

        SeizoenKamp venster("ABC");
        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
        venster.opruimen();
        QVERIFY(m_dialogs->shown.at(0).text.contains(QDir::toNativeSeparators(schema)));
        QCOMPARE(m_dialogs->shown.at(1).text, QStringLiteral("Opruimen is klaar."));
        QVERIFY(!QFile::exists(schema));

        Grid gelezen;
        seizoen::kampioentabelInrichten(gelezen);
        QVERIFY(gelezen.loadGrid(pad, GridSave::DataOnly));
        QCOMPARE(gelezen.rows(), 5);
        for (int r = 2; r < 5; ++r) {
            QCOMPARE(gelezen.textMatrix(r, 0), QString::number(r - 1));
            QCOMPARE(gelezen.textMatrix(r, 2), QStringLiteral("Kampioenschap %1").arg(r));
        }

        // No schema file: no question, only the closing message.
        m_dialogs->shown.clear();
        m_dialogs->messageAnswers << MsgResult::Ok;
        venster.opruimen();
        QCOMPARE(m_dialogs->shown.size(), 1);
    }
};

QTEST_MAIN(TestGuiSeizoen)
#include "tst_gui_seizoen.moc"
