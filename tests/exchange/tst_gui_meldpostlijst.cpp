// "E-Mail  versturen" of the arrival-report window: the chosen list written,
// its mail copy shown on the desktop and handed to the mail window; a
// cancelled choice or start writes nothing.

#include "core/globals.h"
#include "core/uitslagkoppen.h"
#include "exchange/windows/meldpostlijst.h"
#include "exchange/windows/udpmail.h"
#include "platform/grid.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"

#include "coresupport.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace qor;

// Drives meldpostlijstVersturen with scripted answers and checks what it leaves behind: the list
// file in the output folder, the file opened on the desktop and the boxes shown. For each test
// function and each data row, init builds a new program folder, a race and a table of three
// reports, and cleanup takes the global hooks away again. One test lets the list go through to the
// mail window; the other runs the cases that stop before anything is written. Answers are scripted
// in the order in which the questions come.
class TestGuiMeldpostlijst : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    QStringList m_geopend;
    Grid m_meldpost, m_gezet;

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        Globals &g = globals();
        g.wedvlucht = QStringLiteral("BOURGES ZUID");
        g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
        g.Welke_snelheid = 1;
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        qortest::vangGeopend(m_geopend);
        m_meldpost.setCols(16);
        // The fixture object lives through all tests, so going back to two rows drops the reports
        // of the previous test. Both rows are fixed, which makes row 2 the first report.
        m_meldpost.setRows(2);
        m_meldpost.setFixedRows(2);
        // The leading tab leaves column 0 empty. Report 1 is member 05270001 at 12:01 with 1100 in
        // column 8, report 3 is 05270003 at 12:03 with 1300: the fastest stands last, so list 2
        // has to change the order.
        for (int i = 1; i <= 3; ++i)
            m_meldpost.addItem(QStringLiteral("\t0527000%1\tLID %1\t512345\t18-05-2024 12:0%1:00\t24-100000%1\t\t\t%2")
                                   .arg(i)
                                   .arg(1000 + 100 * i));
        m_gezet.setCols(4);
        m_gezet.setRows(1);
    }

    void cleanup()
    {
        desktop::resetSeam();
        setDialogService(nullptr);
        m_folder.reset();
    }

    // List 2 by speed: renumbered fastest first, written, its copy shown and
    // handed to the mail window with the race in subject and body.
    void lijstNaarMail()
    {
        bool gezien = false;
        // The call below blocks in the modal mail window, so this must be queued first; it runs
        // inside that window's event loop. A failed QVERIFY leaves only the lambda, which is why
        // gezien is checked afterwards.
        QTimer::singleShot(0, this, [&] {
            auto *w = qobject_cast<Udpmail *>(QApplication::activeModalWidget());
            QVERIFY(w);
            gezien = true;
            auto *ok = w->findChild<QPushButton *>(QStringLiteral("Command2"));
            QVERIFY(ok);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        m_dialogs->inputAnswers = {QStringLiteral("2")};
        meldpostlijstVersturen(nullptr, m_meldpost, m_gezet, 9999, QStringLiteral("A01-NPO"));
        QVERIFY(gezien);
        QCOMPARE(m_meldpost.textMatrix(2, 1), QStringLiteral("05270003"));
        QCOMPARE(m_meldpost.textMatrix(2, 0), QStringLiteral("1"));
        const QByteArray lijst = qortest::readAll(m_folder->file("output/A01-BOURGES ZUID-meldpost.txt"));
        QVERIFY(lijst.startsWith("  Meldingen: A01-NPO, wedvlucht: BOURGES ZUID, gelost: 18/05/24 07:30 uur\r\n"));
        // One line for each of the three reports, and four others.
        QCOMPARE(lijst.count("\r\n"), 4 + 3);
        QCOMPARE(m_geopend.size(), 1);
        // The copy's name has a hyphen where the list's name has a space.
        QVERIFY(m_geopend.at(0).endsWith(QStringLiteral("/A01-BOURGES-ZUID-meldpost.txt")));
        QCOMPARE(qortest::readAll(m_geopend.at(0)), lijst);
        QVERIFY(m_dialogs->unexpected.isEmpty());
    }

    // A cancelled choice, an unknown list, a start beyond the reports, a
    // table without reports: nothing written, nothing shown; what the user
    // cancelled ends quietly, anything else says in one box why no list came.
    void nietsGekozen_data()
    {
        QTest::addColumn<QStringList>("antwoorden");
        QTest::addColumn<bool>("leeg");
        QTest::addColumn<QString>("melding");
        QTest::newRow("cancelled") << QStringList{ScriptedDialogs::kCancel} << false << QString();
        QTest::newRow("list 5") << QStringList{QStringLiteral("5")} << false << QStringLiteral("Kies lijst 1, 2, 3 of 4.");
        QTest::newRow("start cancelled") << QStringList{QStringLiteral("1"), ScriptedDialogs::kCancel} << false
                                         << QString();
        // With three reports, 4 is the first number past the end; the next row tries 0, just below
        // the range.
        QTest::newRow("start beyond") << QStringList{QStringLiteral("1"), QStringLiteral("4")} << false
                                      << QStringLiteral("Er is geen melding met startnummer 4; de meldingen lopen van 1 tot 3.");
        QTest::newRow("start 0") << QStringList{QStringLiteral("1"), QStringLiteral("0")} << false
                                 << QStringLiteral("Er is geen melding met startnummer 0; de meldingen lopen van 1 tot 3.");
        QTest::newRow("no reports, list 1") << QStringList{QStringLiteral("1"), QStringLiteral("1")} << true
                                            << QStringLiteral("Er zijn nog geen meldingen.");
        QTest::newRow("no reports, list 2") << QStringList{QStringLiteral("2")} << true
                                            << QStringLiteral("Er zijn nog geen meldingen.");
    }
    void nietsGekozen()
    {
        QFETCH(QStringList, antwoorden);
        QFETCH(bool, leeg);
        QFETCH(QString, melding);
        if (leeg)
            m_meldpost.setRows(2);
        m_dialogs->inputAnswers = antwoorden;
        if (!melding.isEmpty())
            m_dialogs->messageAnswers = {MsgResult::Ok};
        QVERIFY(!meldpostlijstVersturen(nullptr, m_meldpost, m_gezet, 9999, QStringLiteral("A01-NPO")));
        QVERIFY(!QFile::exists(m_folder->file("output/A01-BOURGES ZUID-meldpost.txt")));
        QVERIFY(m_geopend.isEmpty());
        // An answer left over would mean that a question was not asked. With list 1 and no
        // reports, the start number is therefore still asked before the empty table is reported.
        QVERIFY(m_dialogs->inputAnswers.isEmpty());
        QVERIFY(m_dialogs->unexpected.isEmpty());
        if (melding.isEmpty()) {
            QVERIFY(m_dialogs->messages().isEmpty());
        } else {
            // Comparing with a list of one also checks that a single box was shown.
            QCOMPARE(m_dialogs->messages(), QStringList{melding + QStringLiteral("\n\nEr is geen meldlijst gemaakt.")});
        }
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TestGuiMeldpostlijst)
#include "tst_gui_meldpostlijst.moc"
