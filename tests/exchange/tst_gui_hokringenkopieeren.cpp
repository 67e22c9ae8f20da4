// The loft-ring file exchange window: export without deleting, import with a
// refused line reported in the summary, no file chosen, the clean-up with
// its confirmation, and "Klaar / stoppen". Only an import or a clean-up that
// stored something tells the register that the store changed.

#include "core/globals.h"
#include "core/shared.h"
#include "core/stores.h"
#include "exchange/koppelingen.h"
#include "exchange/udpline.h"
#include "exchange/whokbestand.h"
#include "exchange/windows/hokringenkopieeren.h"
#include "members/koppelingen.h"
#include "platform/faults.h"
#include "platform/windows/dialogs.h"

#include "coresupport.h"
#include "hokringsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace qor;
using qortest::duif;

// Runs the loft-ring window by clicking its named buttons while a scripted dialog service hands
// out queued answers and records what was shown. Each test starts from two members and two
// pigeons, one of club 2563 and one outside it, and then compares the files, the store and
// gewijzigd() with what is expected. Answers have to be queued before a click, because the whole
// course of questions and messages runs inside that click. A file to import has to be on disk
// before Option4 is switched on and a row of File1 is chosen.
class TestGuiHokringenKopieeren : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Shared with the dialog service, so the test can queue answers and read back the shown
    // dialogs on the very object that the window talks to.
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    // Looks the store up in shared() on each call, so a test keeps reaching the current store
    // after the shared state has been reset or the stores have been opened again.
    RecordStore &hok() { return shared().hok; }

    static void klik(QWidget &w, const char *naam)
    {
        // A QVERIFY2 in a helper leaves only the helper: with a missing button the failure is
        // recorded, but the calling test goes on to its next line.
        auto *b = w.findChild<QAbstractButton *>(naam);
        QVERIFY2(b, naam);
        b->click();
    }

private slots:
    void init()
    {
        resetShared();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        // The club's own number, which the export tests expect back in the file name Whok2563.UDP.
        globals().inkorflokaal = "2563";
        m_dialogs = std::make_shared<ScriptedDialogs>();
        // Installed before the stores are opened, so that a message from that step would go to the
        // script and not wait on the screen.
        setDialogService(m_dialogs);
        openbasisbestanden();
        QVERIFY(qortest::voegLidToe(shared().lid, "25630123", "JANSEN"));
        // This member's number does not start with 2563, so a clean-up for club 2563 has exactly
        // one pigeon to remove: 24-7012346.
        QVERIFY(qortest::voegLidToe(shared().lid, "30000001", "KLAASEN"));
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "7012345", "25630123")));
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "7012346", "30000001")));
    }
    void cleanup()
    {
        setDialogService(nullptr);
        // The shared state is let go before the folder object, so the folder is not given up while
        // shared objects may still be using it.
        resetShared();
        m_folder.reset();
    }

    void exportWritesAndNeverDeletes()
    {
        HokringenKopieeren w;
        m_dialogs->messageAnswers = {MsgResult::No, MsgResult::Ok};   // not by mail; done
        klik(w, "Command1");
        const QString pad = m_folder->file("output/Whok2563.UDP");
        QVERIFY(QFile::exists(pad));
        // Two pigeons give two lines, each closed by CR LF, the last one too. A heading or a
        // missing last line end would change the count.
        QCOMPARE(qortest::readAll(pad).count("\r\n"), 2);
        QCOMPARE(hok().recordCount(), 2);
        for (const auto &d : m_dialogs->shown)
            QVERIFY(d.kind != "input");   // no clean-up question
        QVERIFY(m_dialogs->sawMessage("Opgeslagen in: " + pad));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.gewijzigd());   // nothing for the register to restart for
    }

    // Sent by mail, the file goes through "transmit", where a loft-ring file
    // received under the same name is kept aside, not replaced.
    void exportByMailKeepsAReceivedFile()
    {
        const QString transmit = m_folder->file("transmit/Whok2563.UDP");
        // The text "ontvangen" cannot come from an export, so it shows further on which of the two
        // files was moved aside.
        QVERIFY(qortest::writeAll(transmit, "ontvangen\r\n"));
        QString bijlage;
        // The hook writes into a local variable of this test, so it is taken away right after the
        // click, before a check can end the test.
        exchange::koppelingen().ledenmailMetBijlage = [&bijlage](QWidget *, const QString &b) { bijlage = b; };
        HokringenKopieeren w;
        // The first answer says yes to mailing; the other three close the messages that follow.
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok, MsgResult::Ok, MsgResult::Ok};
        klik(w, "Command1");
        exchange::koppelingen().ledenmailMetBijlage = nullptr;
        QCOMPARE(bijlage, transmit);
        // The mailed copy has to be byte for byte the file in "output", not an addition to the
        // received one.
        QCOMPARE(qortest::readAll(transmit), qortest::readAll(m_folder->file("output/Whok2563.UDP")));
        const QStringList apart = QDir(m_folder->file("transmit")).entryList({"Whok2563-ONTVANGEN-*.UDP"});
        QCOMPARE(apart.size(), 1);
        QCOMPARE(qortest::readAll(m_folder->file("transmit/" + apart.first())), QByteArray("ontvangen\r\n"));
        QVERIFY(m_dialogs->sawMessage(apart.first()));
    }

    void exportOfAnEmptyStore()
    {
        QVERIFY(hok().deleteAll());
        HokringenKopieeren w;
        // One answer is enough: with no pigeons the window comes to its message without asking
        // about mail.
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command1");
        QVERIFY(m_dialogs->sawMessage("Geen duiven in het hokringenbestand!!"));
        QVERIFY(!QFile::exists(m_folder->file("output/Whok2563.UDP")));
    }

    void importReportsRefusedLines()
    {
        // A file of three pigeons; the second line was changed after sealing.
        QStringList regels;
        // duifregel() writes the record the store stands on, so each line needs a successful
        // zoekDuif() just before it.
        for (const char *key : {"24-7012345", "24-7012346"}) {
            QVERIFY(qortest::zoekDuif(hok(), key));
            regels << whok::duifregel(hok());
        }
        // Index 15 is the sixteenth character, right after the member number at indexes 7 to 14.
        // The length stays the same and the line keeps its old control code, which no longer fits
        // the text.
        regels[1].replace(15, 1, "M");
        // Added only now, so the store holds three pigeons when the import starts and the file's
        // lines are 7012345, the damaged 7012346 and 7012347.
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "7012347", "25630123")));
        QVERIFY(qortest::zoekDuif(hok(), "24-7012347"));
        regels << whok::duifregel(hok());
        QByteArray bytes;
        for (const QString &r : regels)
            bytes += r.toLatin1() + "\r\n";
        QVERIFY(qortest::writeAll(m_folder->file("output/Whok1010.udp"), bytes));

        HokringenKopieeren w;
        w.findChild<QRadioButton *>("Option4")->setChecked(true);
        auto *lijst = w.findChild<QListWidget *>("File1");
        // The file is listed although its extension is in lower case, while the export writes
        // ".UDP".
        QCOMPARE(lijst->count(), 1);
        lijst->setCurrentRow(0);
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok};   // make the store anew; done
        m_dialogs->inputAnswers = {"2"};
        klik(w, "Command1");
        // The refused line does not count as read: three lines in the file give two read and two
        // added.
        QVERIFY(m_dialogs->sawMessage("Hokringenbestand Importeren is klaar.\n\nRingen gelezen: 2\nToegevoegd: 2\n"
                                      "Bijgewerkt: 0\nOvergeslagen: 0"));
        // Lines are numbered from 1 in the message, so regels[1] is reported as "regel 2", with
        // its altered text.
        QVERIFY(m_dialogs->sawMessage("1 regel(s) met een onjuiste controlecode zijn niet ingelezen:\nregel 2: 407300030000001MNL"));
        QCOMPARE(hok().recordCount(), 2);
        // This pigeon was in the store before the import. Making the store anew removed it, and
        // its refused line did not bring it back.
        QVERIFY(!qortest::zoekDuif(hok(), "24-7012346"));
        QVERIFY(w.gewijzigd());
    }

    // "Make anew" with a store that fails to write: the import is refused and
    // the old rings are all there, as the message says.
    void aFailedImportAfterMakeAnewKeepsTheOldRings()
    {
        QStringList regels;
        for (const char *ring : {"7012350", "7012351", "7012352"}) {
            // Built by hand because these pigeons are not in the store for duifregel() to read.
            // zet() takes a position counted from 1 and a length: the member number fills 8 to 15,
            // the year 21 and 22, the ring starts at 23. Sealing comes last, since the control
            // code has to cover the filled fields.
            udp::UdpRegel r(QString::fromUtf16(udp::kDuifCode), whok::kDuifLengte, QLatin1Char(' '));
            r.zet(8, 8, "25630123");
            r.zet(21, 2, "25");
            r.zet(23, 10, ring);
            regels << r.verzegeld();
        }
        QVERIFY(qortest::writeAll(m_folder->file("output/Whok1010.udp"), regels.join("\r\n").toLatin1() + "\r\n"));
        HokringenKopieeren w;
        w.findChild<QRadioButton *>("Option4")->setChecked(true);
        w.findChild<QListWidget *>("File1")->setCurrentRow(0);
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok};   // make the store anew; the failure
        m_dialogs->inputAnswers = {"2"};
        {
            // Store writes fail only while this object lives. The inner block ends it right after
            // the click, so the checks below work on a store that behaves normally.
            faults::FailingWrites vol(faults::Writer::Store);
            klik(w, "Command1");
        }
        QVERIFY(m_dialogs->sawMessage("er is niets gewijzigd"));
        QCOMPARE(hok().recordCount(), 2);
        QVERIFY(qortest::zoekDuif(hok(), "24-7012345"));
        QVERIFY(qortest::zoekDuif(hok(), "24-7012346"));
        // The file's rings are all of year 25 and the old ones of year 24, so a key tells at once
        // which side a pigeon came from.
        QVERIFY(!qortest::zoekDuif(hok(), "25-7012350"));
        QVERIFY(!w.gewijzigd());
    }

    // "Make anew" is asked only once the file is known to hold a usable line:
    // a result file or a file of damaged lines leaves the register as it was.
    void importOfUnusableFileAsksNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("result file") << QByteArray("702C0201 UITSLAG\r\n501000000000000\r\n");
        udp::UdpRegel r(QString::fromUtf16(udp::kDuifCode), whok::kDuifLengte, QLatin1Char(' '));
        r.zet(8, 8, "25630123");
        r.zet(21, 2, "24");
        r.zet(23, 10, "7012399");
        QString kapot = r.verzegeld();
        // The same damage as in importReportsRefusedLines: a change after sealing, so that the
        // only line in the file is refused.
        kapot.replace(15, 1, "M");
        QTest::newRow("damaged lines only") << (kapot.toLatin1() + "\r\n");
        QTest::newRow("empty") << QByteArray();
    }
    void importOfUnusableFileAsksNothing()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(qortest::writeAll(m_folder->file("output/Whok1010.udp"), bytes));
        HokringenKopieeren w;
        w.findChild<QRadioButton *>("Option4")->setChecked(true);
        w.findChild<QListWidget *>("File1")->setCurrentRow(0);
        m_dialogs->inputAnswers = {"2"};
        // Only the closing message has an answer waiting; a question about making the store anew
        // is not foreseen in the script.
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command1");
        QVERIFY(m_dialogs->sawMessage("Het bestand bevat geen bruikbare hokringen"));
        QVERIFY(!m_dialogs->sawMessage("Hokringenbestand opnieuw aanmaken?"));
        QCOMPARE(hok().recordCount(), 2);
        QVERIFY(!w.gewijzigd());
    }

    void importWithoutAFileChangesNothing()
    {
        HokringenKopieeren w;
        // Import is chosen but no row of File1 is made current, which is the state under test.
        w.findChild<QRadioButton *>("Option4")->setChecked(true);
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok};   // even with "make anew"
        m_dialogs->inputAnswers = {"2"};
        klik(w, "Command1");
        QVERIFY(m_dialogs->sawMessage("Er is geen bestand geselecteerd!"));
        QCOMPARE(hok().recordCount(), 2);
    }

    void cleanupShowsAndConfirms()
    {
        HokringenKopieeren w;
        m_dialogs->inputAnswers = {"2563"};
        m_dialogs->messageAnswers = {MsgResult::No};
        klik(w, "Command3");
        // The question lists each pigeon that would go, as its key followed by the member number
        // of its owner.
        QVERIFY(m_dialogs->sawMessage("24-7012346  30000001"));
        QCOMPARE(hok().recordCount(), 2);
        QVERIFY(!m_dialogs->sawMessage("Opschonen is klaar!"));
        QVERIFY(!w.gewijzigd());

        // The first round used up its answers, so the second click on the same window needs a new
        // set.
        m_dialogs->inputAnswers = {"2563"};
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok};
        klik(w, "Command3");
        QVERIFY(m_dialogs->sawMessage("Opschonen is klaar!"));
        QCOMPARE(hok().recordCount(), 1);
        QVERIFY(qortest::zoekDuif(hok(), "24-7012345"));
        QVERIFY(w.gewijzigd());

        // Three characters or fewer: no clean-up.
        m_dialogs->shown.clear();
        m_dialogs->inputAnswers = {"256"};
        klik(w, "Command3");
        QCOMPARE(m_dialogs->messages().size(), 0);
    }

    // A club number that no member has (mistyped) or no number at all would
    // clear the register: refused, nothing deleted, nothing asked.
    void cleanupRefusesAClubWithoutMembers_data()
    {
        QTest::addColumn<QString>("antwoord");
        QTest::addColumn<QString>("melding");
        QTest::newRow("verkeerd nummer") << "2564" << "Geen lid van het ledenbestand hoort bij vereniging 2564.";
        // Several clubs are separated by a slash. One club without members is enough to refuse the
        // whole answer, though 2563 does have a member.
        QTest::newRow("een van twee") << "2563/1011" << "hoort bij vereniging 1011.";
        QTest::newRow("geen nummer") << "alle" << "hoort bij vereniging alle.";
    }
    void cleanupRefusesAClubWithoutMembers()
    {
        QFETCH(QString, antwoord);
        QFETCH(QString, melding);
        HokringenKopieeren w;
        m_dialogs->inputAnswers = {antwoord};
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command3");
        // Exactly one message means that the refusal came without a confirmation question before
        // it.
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY2(m_dialogs->sawMessage(melding), qPrintable(m_dialogs->messages().join('|')));
        QVERIFY(m_dialogs->sawMessage("Er is geen duif verwijderd."));
        QCOMPARE(hok().recordCount(), 2);
        QVERIFY(!w.gewijzigd());
    }

    // The clean-up and "make anew" of an import change the register in bulk:
    // each names how many pigeons it touches and offers the backup of the
    // register first; the work then goes on in the stores opened again.
    void bulkChangesOfferTheBackup()
    {
        QStringList backups;
        // Stands in for the real backup and only notes the file name and the mask, without
        // folders, so the comparison does not depend on where the program folder lies.
        members::koppelingen().archief = [&](QWidget *, const QString &zip, const QString &masker) {
            backups << QFileInfo(zip).fileName() + QLatin1Char('|') + QFileInfo(masker).fileName();
        };
        HokringenKopieeren w;
        m_dialogs->inputAnswers = {"2563"};
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Yes, MsgResult::Ok};   // delete; backup; done
        klik(w, "Command3");
        QCOMPARE(backups, QStringList{"hokringen.zip|hokringen*.*"});
        QVERIFY(m_dialogs->sawMessage("Opschonen is klaar!"));
        QCOMPARE(hok().recordCount(), 1);

        QStringList regels;
        // The clean-up left this one pigeon, so the file holds the same ring as the store it
        // replaces, and the question below speaks of 1 pigeon.
        QVERIFY(qortest::zoekDuif(hok(), "24-7012345"));
        regels << whok::duifregel(hok());
        QVERIFY(qortest::writeAll(m_folder->file("output/Whok1010.udp"), regels.join("\r\n").toLatin1() + "\r\n"));
        w.findChild<QRadioButton *>("Option4")->setChecked(true);
        w.findChild<QListWidget *>("File1")->setCurrentRow(0);
        // The clean-up had its own backup question. Without this the check for that text further
        // down could be met by the earlier one.
        m_dialogs->shown.clear();
        m_dialogs->inputAnswers = {"2"};
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::No, MsgResult::Ok};   // anew; no backup; done
        klik(w, "Command1");
        members::koppelingen().archief = nullptr;
        QVERIFY2(m_dialogs->sawMessage("Hokringenbestand opnieuw aanmaken?\n\nDe 1 duiven van het hokringenbestand "
                                       "worden vervangen"),
                 qPrintable(m_dialogs->messages().join('|')));
        QVERIFY(m_dialogs->sawMessage("Backup van de gegevens maken"));
        // Still the one from the clean-up: the answer No to the second offer has to skip the
        // backup but not the import.
        QCOMPARE(backups.size(), 1);
        QVERIFY(m_dialogs->sawMessage("Hokringenbestand Importeren is klaar."));
        QVERIFY(qortest::zoekDuif(hok(), "24-7012345"));
    }

    void stopAsksForARestart()
    {
        HokringenKopieeren w;
        // Checked before the click as well, so that the value afterwards is known to come from the
        // button.
        QVERIFY(!w.herstart());
        klik(w, "Command2");
        QVERIFY(w.herstart());
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included because
// the Q_OBJECT class is declared in this .cpp; without it the slots would not be found.
QTEST_MAIN(TestGuiHokringenKopieeren)
#include "tst_gui_hokringenkopieeren.moc"
