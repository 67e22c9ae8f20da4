// The backup window: the member store backed up, damaged and restored with
// the stores closed, the archive checked by an independent unzip; the empty
// list and missing selection; "Klaar/OK"; and the windows and menu entries
// that open it for real.

#include "app/wiring.h"
#include "core/globals.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/stores.h"
#include "core/windows/menucommands.h"
#include "exchange/windows/archief.h"
#include "members/koppelingen.h"
#include "members/ledentabel.h"
#include "members/windows/memberwindows.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/safefile.h"
#include "platform/windows/dialogs.h"

#include "berichtensupport.h"
#include "coresupport.h"
#include "hokringsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QProgressBar>
#include <QLineEdit>
#include <QProcess>
#include <QTreeWidget>
#include <QTest>

using namespace qor;

namespace {

// Remembers the folder each input box proposed.
struct Dialogs : ScriptedDialogs {
    QStringList voorstellen;
    bool input(QWidget *w, const QString &prompt, const QString &title, QString &value) override
    {
        voorstellen << value;
        return ScriptedDialogs::input(w, prompt, title, value);
    }
};

QStringList unzipNamen(const QString &zip)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys,zipfile\nfor n in zipfile.ZipFile(sys.argv[1]).namelist(): print(n)"), zip});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {QStringLiteral("<unzip failed>")};
    QStringList n = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    n.sort();
    return n;
}

// Damages an archive in place as a hand edit or a bad sector does: "hernoem"
// gives `entry` another name of the same length in both headers; "deflate"
// spoils the first byte of its compressed data.
bool beschadig(const QString &zip, const QString &entry, const QString &hoe, const QString &nieuw = {})
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys,zipfile,struct\n"
                            "z,n,hoe,nieuw=sys.argv[1],sys.argv[2],sys.argv[3],sys.argv[4]\n"
                            "i=zipfile.ZipFile(z).getinfo(n)\n"
                            "d=bytearray(open(z,'rb').read())\n"
                            "if hoe=='hernoem':\n"
                            "  assert len(nieuw)==len(n)\n"
                            "  d=d.replace(n.encode(),nieuw.encode())\n"
                            "else:\n"
                            "  l,e=struct.unpack('<HH',d[i.header_offset+26:i.header_offset+30])\n"
                            "  d[i.header_offset+30+l+e]=0xFF\n"
                            "open(z,'wb').write(bytes(d))\n"),
             zip, entry, hoe, nieuw});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

} // namespace

class TestGuiArchief : public QObject {
    Q_OBJECT
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<Dialogs> m_dialogs;

    static void klik(QWidget &w, const char *naam)
    {
        auto *b = w.findChild<QAbstractButton *>(QString::fromLatin1(naam));
        QVERIFY2(b, naam);
        b->click();
    }

private slots:
    void init()
    {
        resetShared();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        QDir().mkpath(m_folder->file("backup"));
        m_dialogs = std::make_shared<Dialogs>();
        setDialogService(m_dialogs);
    }
    void cleanup()
    {
        setDialogService(nullptr);
        resetShared();
        m_folder.reset();
    }

    void memberStoreRoundTrip()
    {
        openbasisbestanden();
        QVERIFY(qortest::voegLidToe(shared().lid, "25630001", "JANSEN"));
        qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));

        const QString zip = m_folder->file("backup/leden.zip");
        Archief w;
        w.Text1()->setText(zip);
        w.Text2()->setText(m_folder->file("lid.i*"));
        w.Command2_Click();   // no archive yet: an empty list, no message
        QCOMPARE(w.lv()->topLevelItemCount(), 0);
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command5");
        // The message names the archive written and what went in.
        QCOMPARE(m_dialogs->messages(), QStringList{"Backup van de bestanden is klaar!!\n\n5 bestanden in " + zip});
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Backup bestanden maken"));
        QCOMPARE(unzipNamen(zip),
                 (QStringList{"lid.ISD", "lid.ISF", "lid.ISL", "lid.ISM", "lid.isn"}));
        QCOMPARE(w.lv()->topLevelItemCount(), 5);
        const QTreeWidgetItem *rij = w.lv()->topLevelItem(0);
        QCOMPARE(rij->text(2).size(), 10);   // "0000000000"
        QVERIFY(QDateTime::fromString(rij->text(4), "dd/MM/yy HH:mm:ss").isValid());

        // Changed while open, then everything restored: the store is closed
        // and holds the backed-up member only.
        openbasisbestanden();
        QVERIFY(qortest::voegLidToe(shared().lid, "25630002", "PIETERS"));
        m_dialogs->shown.clear();
        m_dialogs->inputAnswers = {m_folder->path()};
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command7");
        QCOMPARE(m_dialogs->voorstellen, QStringList{QDir::cleanPath(m_folder->path())});
        QCOMPARE(m_dialogs->messages(), QStringList{"Bestanden zijn teruggezet!"});
        QVERIFY(!shared().lid.isOpen());
        openbasisbestanden();
        QCOMPARE(shared().lid.recordCount(), 1);
        qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));
    }

    void nothingToRestore()
    {
        Archief w;
        w.Text1()->setText(m_folder->file("backup/leeg.zip"));
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        klik(w, "Command7");
        klik(w, "Command3");
        QCOMPARE(m_dialogs->messages(), (QStringList{"Geen bestanden in de lijst om terug te zetten!",
                                                     "Er moet eerst iets worden geselecteerd!"}));
        QVERIFY(m_dialogs->voorstellen.isEmpty());
    }

    // "Klaar/OK" returns to the window that opened the backup window; after
    // a restore, closing it restarts the program so every part reads the
    // restored files.
    void klaarRestartsOnlyAfterARestore()
    {
        RestartSeam saved = restartSeam();
        int herstarts = 0;
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [&herstarts] { ++herstarts; };
        QVERIFY(qortest::writeAll(m_folder->file("x.grd"), "x"));
        {
            Archief w;
            w.Text1()->setText(m_folder->file("backup/x.zip"));
            w.Text2()->setText(m_folder->file("x.grd"));
            m_dialogs->messageAnswers = {MsgResult::Ok};
            klik(w, "Command5");
            klik(w, "Command6");
            QCOMPARE(herstarts, 0);
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        {
            Archief w;
            w.Text1()->setText(m_folder->file("backup/x.zip"));
            w.Command2_Click();
            m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};
            m_dialogs->messageAnswers = {MsgResult::Ok};
            klik(w, "Command7");
            QCOMPARE(herstarts, 0);
            w.reject();   // the close box
        }
        restartSeam() = saved;
        QCOMPARE(herstarts, 1);
    }

    // Two backups with a change between: both are listed with their moment,
    // the earlier one comes back when it is selected, and a restore of the
    // member store makes the member list that the basketing, loft-ring and
    // clock windows load anew from it.
    void generationsAndTheMemberListComeBack()
    {
        openbasisbestanden();
        QVERIFY(qortest::voegLidToe(shared().lid, "25630001", "JANSEN"));
        QVERIFY(qortest::voegLidToe(shared().lid, "25630002", "PIETERS"));
        qortest::fixture(members::ledenlijstMaken(shared().lid, m_folder->file("leden.grd")),
                         QStringLiteral("ledenlijstMaken"));
        qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));
        const QString zip = m_folder->file("backup/leden.zip");
        const QString masker = m_folder->file("lid.i*");
        auto klok = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0)));
        Clock::setInstance(klok);
        Archief w;
        w.Text1()->setText(zip);
        w.Text2()->setText(masker);
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command5");

        // A member renamed, one added, the list saved as the member window does.
        openbasisbestanden();
        shared().lid.setIndex("NPO-lidnr");
        QCOMPARE(shared().lid.seek("25630002"), 0);
        shared().lid.setField("Naam", "PIETERSEN");
        QVERIFY(shared().lid.update());
        QVERIFY(qortest::voegLidToe(shared().lid, "25630003", "DE BOER"));
        qortest::fixture(members::ledenlijstMaken(shared().lid, m_folder->file("leden.grd")),
                         QStringLiteral("ledenlijstMaken"));
        qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));
        klok->advanceSecs(3600);
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command5");
        Clock::setInstance(nullptr);

        // Each file twice: the earlier under its generation name, each with its moment.
        QMap<QString, QStringList> momenten;
        for (int i = 0; i < w.lv()->topLevelItemCount(); ++i)
            momenten[w.lv()->topLevelItem(i)->text(0)] << w.lv()->topLevelItem(i)->text(4);
        QCOMPARE(momenten.value("lid.ISD"), QStringList{"14/03/26 11:00:00"});
        QCOMPARE(momenten.value("lid.ISD~20260314-100000"), QStringList{"14/03/26 10:00:00"});
        QCOMPARE(momenten.size(), 10);

        // The earlier backup selected and restored: the store and the member
        // list hold the two members as they were.
        auto rijVan = [&w](const QString &moment) {
            for (int i = 0; i < w.lv()->topLevelItemCount(); ++i)
                if (w.lv()->topLevelItem(i)->text(0).startsWith("lid.ISD") && w.lv()->topLevelItem(i)->text(4) == moment)
                    return w.lv()->topLevelItem(i);
            return static_cast<QTreeWidgetItem *>(nullptr);
        };
        rijVan("14/03/26 10:00:00")->setSelected(true);
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command3");
        QCOMPARE(m_dialogs->messages().last(), QStringLiteral("Bestanden zijn teruggezet!"));
        Grid lijst;
        QVERIFY(lijst.loadGrid(m_folder->file("leden.grd"), GridSave::DataOnly));
        QStringList namen;
        for (int r = 1; r < lijst.rows(); ++r)
            namen << lijst.textMatrix(r, 1).trimmed() + " " + lijst.textMatrix(r, 2).trimmed();
        QCOMPARE(namen, (QStringList{"25630001 JANSEN", "25630002 PIETERS"}));
        // The restored store and the list made from it have the permissions
        // of any file the program writes, also once the list is saved again.
        QVERIFY(saveFile(m_folder->file("nieuw.grd"), "x"));
        const QFile::Permissions eigen = QFileInfo(m_folder->file("nieuw.grd")).permissions();
        QCOMPARE(QFileInfo(m_folder->file("lid.ISD")).permissions(), eigen);
        QCOMPARE(QFileInfo(m_folder->file("leden.grd")).permissions(), eigen);
        openbasisbestanden();
        QCOMPARE(shared().lid.recordCount(), 2);
        qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));

        // All restored: the newest backup, store and list alike.
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command7");
        QVERIFY(lijst.loadGrid(m_folder->file("leden.grd"), GridSave::DataOnly));
        QCOMPARE(lijst.rows(), 4);
        QCOMPARE(lijst.textMatrix(2, 2).trimmed(), QStringLiteral("PIETERSEN"));
        RestartSeam saved = restartSeam();
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [] {};
        w.reject();
        restartSeam() = saved;
    }

    // A backup cut short (its end, with the directory of its entries, gone)
    // or emptied says at its opening that it is damaged and that nothing can
    // be restored from it; it does not look like an empty backup.
    void aTruncatedArchiveSaysSoAtOpening_data()
    {
        QTest::addColumn<double>("deel");   // the part of the archive kept
        QTest::newRow("last 30% cut") << 0.7;
        QTest::newRow("emptied") << 0.0;
    }
    void aTruncatedArchiveSaysSoAtOpening()
    {
        QFETCH(double, deel);
        for (const char *naam : {"lid.ISD", "lid.ISF"})
            QVERIFY(qortest::writeAll(m_folder->file(naam), QByteArray("lid ").repeated(400)));
        const QString zip = m_folder->file("backup/leden.zip");
        {
            Archief w;
            w.Text1()->setText(zip);
            w.Text2()->setText(m_folder->file("lid.i*"));
            m_dialogs->messageAnswers = {MsgResult::Ok};
            klik(w, "Command5");
            QCOMPARE(w.lv()->topLevelItemCount(), 2);
        }
        const QByteArray heel = qortest::readAll(zip);
        QVERIFY(qortest::writeAll(zip, heel.left(qsizetype(heel.size() * deel))));
        m_dialogs->shown.clear();

        const auto enter = qortest::Berichtentypist::toets(Qt::Key_Return);
        setDialogService(nullptr);
        qortest::Berichtentypist typist({enter});
        // As the member window opens it on closing.
        Archief w;
        w.Text1()->setText(zip);
        w.Text2()->setText(m_folder->file("lid.i*"));
        w.Command2_Click();
        QCOMPARE(w.lv()->topLevelItemCount(), 0);
        QCOMPARE(typist.teksten.size(), 1);
        QCOMPARE(typist.teksten.at(0),
                 "Het archief " + QDir::toNativeSeparators(zip)
                     + " is beschadigd (bijvoorbeeld afgebroken bij het kopiëren) en kan niet worden gelezen. Er kan "
                       "niets uit worden teruggezet.");
        QCOMPARE(typist.onverwacht, 0);
    }

    // A race's backup damaged after it was made: one entry renamed to a path
    // outside the folder, in a window opened afterwards and in one open from
    // before; then compressed data that no longer unpacks. Each restore puts
    // nothing back and says so in words a user knows, with real message
    // boxes answered by Enter, and the progress bar is not left standing.
    void aDamagedBackupRestoresNothing()
    {
        setDialogService(nullptr);
        const QString vluchten = m_folder->file("vluchten");
        QDir().mkpath(vluchten);
        const QStringList bestanden{"V01-NOYON_werk.grd", "V01-NOYON_duiven.grd", "V01-NOYON_deeln.grd"};
        for (const QString &f : bestanden)
            QVERIFY(qortest::writeAll(vluchten + "/" + f, "backup " + f.toUtf8().repeated(50)));
        const QString zip = m_folder->file("backup/V01-NOYON.zip");
        const QString masker = vluchten + "/V01-NOYON*.*";
        {
            Archief w;
            w.Text1()->setText(zip);
            w.Text2()->setText(masker);
            qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
            klik(w, "Command5");
            QCOMPARE(typist.teksten, QStringList{"Backup van de bestanden is klaar!!\n\n3 bestanden in " + zip});
        }
        for (const QString &f : bestanden)
            QVERIFY(qortest::writeAll(vluchten + "/" + f, "nu"));
        auto ongewijzigd = [&] {
            for (const QString &f : bestanden)
                if (qortest::readAll(vluchten + "/" + f) != "nu")
                    return false;
            return QDir(vluchten).entryList(QDir::Files | QDir::Hidden).size() == bestanden.size()
                   && !QFile::exists(m_folder->file("V01-NOYON_werk.grd"));
        };

        Archief vooraf;   // open from before the damage
        vooraf.Text1()->setText(zip);
        vooraf.Command2_Click();
        QVERIFY(beschadig(zip, "vluchten/V01-NOYON_werk.grd", "hernoem", "../../../V01-NOYON_werk.grd"));

        const auto enter = qortest::Berichtentypist::toets(Qt::Key_Return);
        {
            Archief w;
            w.Text1()->setText(zip);
            w.Command2_Click();
            qortest::Berichtentypist typist({enter, enter});
            klik(w, "Command7");
            QCOMPARE(typist.teksten.size(), 2);
            QCOMPARE(typist.teksten.at(0), QStringLiteral("Alle bestanden terugzetten naar map?"));
            QVERIFY2(typist.teksten.at(1).startsWith("Er is niets teruggezet"), qPrintable(typist.teksten.at(1)));
            QVERIFY(typist.teksten.at(1).contains("../../../V01-NOYON_werk.grd"));
            QCOMPARE(typist.onverwacht, 0);
            QVERIFY(ongewijzigd());
        }
        {
            qortest::Berichtentypist typist({enter, enter});
            klik(vooraf, "Command7");
            QCOMPARE(typist.teksten.size(), 2);
            QVERIFY2(typist.teksten.at(1).startsWith("Er is niets teruggezet: het archief bevat deze bestanden niet"),
                     qPrintable(typist.teksten.at(1)));
            QVERIFY(typist.teksten.at(1).contains("vluchten/V01-NOYON_werk.grd"));
            QVERIFY(ongewijzigd());
            // The list now shows what the archive holds.
            QVERIFY(!vooraf.lv()->findItems("../../../V01-NOYON_werk.grd", Qt::MatchExactly, 0).isEmpty());
        }

        // Made again, then its compressed data spoiled.
        QFile::remove(zip);
        {
            Archief w;
            w.Text1()->setText(zip);
            w.Text2()->setText(masker);
            for (const QString &f : bestanden)
                QVERIFY(qortest::writeAll(vluchten + "/" + f, "backup " + f.toUtf8().repeated(50)));
            qortest::Berichtentypist typist({enter});
            klik(w, "Command5");
        }
        for (const QString &f : bestanden)
            QVERIFY(qortest::writeAll(vluchten + "/" + f, "nu"));
        QVERIFY(beschadig(zip, "vluchten/V01-NOYON_duiven.grd", "deflate"));
        Archief w;
        w.Text1()->setText(zip);
        w.Command2_Click();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *balk = w.findChild<QProgressBar *>("overallprogress");
        int balkBijBericht = -1;
        qortest::Berichtentypist typist({enter, enter});
        typist.gezien = [&](QDialog *box) {
            if (qobject_cast<QMessageBox *>(box))
                balkBijBericht = balk->value();
        };
        klik(w, "Command7");
        QCOMPARE(typist.teksten.size(), 2);
        QCOMPARE(typist.teksten.at(1), QStringLiteral("Het archief is beschadigd: vluchten/V01-NOYON_duiven.grd kan "
                                                      "niet worden uitgepakt.\n\nEr is niets teruggezet."));
        QCOMPARE(balkBijBericht, 0);
        QCOMPARE(balk->value(), 0);
        QVERIFY(ongewijzigd());
        // Nothing was restored: closing does not restart.
        RestartSeam saved = restartSeam();
        int herstarts = 0;
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [&herstarts] { ++herstarts; };
        w.reject();
        restartSeam() = saved;
        QCOMPARE(herstarts, 0);
    }

    // At its opening size the list shows every column whole, the backup
    // moments to the second, and each generation under its own name.
    void theListReadsWholeAtItsOpeningSize()
    {
        QVERIFY(qortest::writeAll(m_folder->file("lid.ISD"), "x"));
        const QString zip = m_folder->file("backup/leden.zip");
        auto klok = std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(5, 20, 11)));
        Clock::setInstance(klok);
        Archief w;
        w.Text1()->setText(zip);
        w.Text2()->setText(m_folder->file("lid.i*"));
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        klik(w, "Command5");
        klok->advanceSecs(30);
        klik(w, "Command5");
        Clock::setInstance(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTreeWidget *lv = w.lv();
        QCOMPARE(lv->topLevelItemCount(), 2);
        QCOMPARE(lv->topLevelItem(0)->text(0), QStringLiteral("lid.ISD"));
        QCOMPARE(lv->topLevelItem(0)->text(4), QStringLiteral("17/12/26 05:20:41"));
        QCOMPARE(lv->topLevelItem(1)->text(0), QStringLiteral("lid.ISD~20261217-052011"));
        QCOMPARE(lv->topLevelItem(1)->text(4), QStringLiteral("17/12/26 05:20:11"));
        const int breedte = lv->viewport()->width();
        QHeaderView *kop = lv->header();
        for (int c = 0; c < kop->count(); ++c) {
            const QString wat = lv->headerItem()->text(c);
            QVERIFY2(kop->sectionViewportPosition(c) >= 0
                         && kop->sectionViewportPosition(c) + kop->sectionSize(c) <= breedte,
                     qPrintable(wat));
            // Every cell and the heading fit their column.
            for (int r = 0; r < lv->topLevelItemCount(); ++r)
                QVERIFY2(lv->fontMetrics().horizontalAdvance(lv->topLevelItem(r)->text(c)) < kop->sectionSize(c),
                         qPrintable(wat + ": " + lv->topLevelItem(r)->text(c)));
            QVERIFY2(kop->fontMetrics().horizontalAdvance(wat) < kop->sectionSize(c), qPrintable(wat));
        }
    }

    void windowsAndMenuOpenIt()
    {
        // "Ja" on the member window's backup question reaches this window,
        // and the menu's backup entries have their commands.
        wismenucommandos();
        verbindmenus();
        for (const char *entry : {"mnumijnqor", "mnu_backup_wedvluchten", "mnu_backup_kampioen",
                                  "mnu_backup_instellingen"})
            QVERIFY2(heeftmenucommando(QString::fromLatin1(entry)), entry);
        QVERIFY(members::koppelingen().archief);

        QVERIFY(qortest::writeAll(m_folder->file("lid.ISD"), "x"));
        const QString zip = m_folder->file("backup/leden.zip");
        QString gezien;
        QTimer::singleShot(0, [&] {
            if (auto *w = qobject_cast<Archief *>(QApplication::activeModalWidget())) {
                gezien = w->Text1()->text();
                m_dialogs->messageAnswers = {MsgResult::Ok};
                klik(*w, "Command5");
                w->reject();
            }
        });
        members::koppelingen().archief(nullptr, zip, m_folder->file("lid.i*"));
        QCOMPARE(gezien, zip);
        QCOMPARE(unzipNamen(zip), QStringList{"lid.ISD"});
        wismenucommandos();
    }
};

QTEST_MAIN(TestGuiArchief)
#include "tst_gui_archief.moc"
