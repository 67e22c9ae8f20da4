// The control lists' window: "Print lijst" with no list kind chosen says
// what to choose, before any other question; "Welke duiven in de lijst?"
// cancelled ends the command; every kind of list is a file of its own, and a
// selection that finds nobody prints nothing and says so.

#include "championships/windows/kontrolevenster.h"
#include "core/globals.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "platform/windows/dialogs.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "basketing/support_poolsheets.h"
#include "championships/support_klassering.h"
#include "coresupport.h"

#include <QDir>
#include <QInputDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace qor;

// Each test starts in a new program folder with two members on record, and works the window
// through its real buttons. Answers go into the scripted dialogs before the click that needs them,
// because the click returns only when the whole command has run.
class TestGuiKontrole : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Shared with the dialog service, so a test can queue answers and read back what was shown
    // while the window uses the same object.
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    // QDir sorts by name unless told otherwise, so the result can be compared with a fixed list.
    QStringList pdfs() const
    {
        return QDir(m_folder->file(QStringLiteral("output"))).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    // The tests use 3 for all participants, 1 for one member and 4 for a basketing centre. Answers
    // must be queued before the call, as the command runs inside the click.
    void kies(Kontrole &w, int soort)
    {
        w.findChild<QRadioButton *>(QStringLiteral("Option%1").arg(soort))->setChecked(true);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    }

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        qortest::inkorfwedvlucht(false);
        qortest::tweeOrganisaties();
        racedata().werk.setCurrent(1, 0);
        qortest::lid("05270001", "JANSEN", "1234");
        qortest::lid("05280002", "PIETERS", "1234");
        // With the sheet after it, this gives both members something to list; the full list's "2
        // deelnemer(s)" rests on these two.
        qortest::kontroleBlad(QStringLiteral("05270001"), QStringLiteral("1234"), 2);
        qortest::kontroleBlad(QStringLiteral("05280002"), QStringLiteral("1234"), 2);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
    }
    void cleanup()
    {
        // The scripted service goes first and the folder last, so nothing still set up refers to a
        // folder that is gone.
        setDialogService(nullptr);
        resetShared();
        m_folder.reset();
    }

    void printWithoutAKindSaysWhatToChoose()
    {
        Kontrole w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The test means something only if the window opens without a preset kind.
        for (auto *o : w.findChildren<QRadioButton *>())
            QVERIFY(!o->isChecked());
        m_dialogs->messageAnswers << MsgResult::Ok;
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        // Exactly one dialog: a question asked before the refusal would raise the count or come
        // first in the list.
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.first().kind, QStringLiteral("message"));
        QCOMPARE(m_dialogs->shown.first().text, QStringLiteral("Kies eerst welke kontrole lijst u wilt printen."));
        QVERIFY(m_dialogs->unexpected.isEmpty());
        QVERIFY(w.isVisible());
    }

    // Escape or "Annuleren" on "Welke duiven in de lijst?" ends the command:
    // no next question, no list (it once went on to print).
    void cancellingWhichPigeonsEndsTheCommand_data()
    {
        QTest::addColumn<int>("soort");
        QTest::addColumn<bool>("escape");
        QTest::newRow("alle deelnemers, Escape") << 3 << true;
        QTest::newRow("alle deelnemers, Annuleren") << 3 << false;
        QTest::newRow("een liefhebber, Escape") << 1 << true;
        QTest::newRow("een inkorfcentrum, Annuleren") << 4 << false;
    }
    void cancellingWhichPigeonsEndsTheCommand()
    {
        QFETCH(int, soort);
        QFETCH(bool, escape);
        setDialogService(nullptr);   // the real input box, answered by keyboard or button
        Kontrole w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        int vragen = 0;
        QString titel;
        // The click in kies stays inside the modal input box until that closes, so the answer has
        // to come from a timer ticking in the box's own event loop.
        auto *wacht = new QTimer(&w);
        wacht->setInterval(5);
        connect(wacht, &QTimer::timeout, &w, [&] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("beantwoord").toBool())
                return;
            // Marked before it is answered, so a later tick can't count the same box twice. A
            // following question would be a new box without the mark, and would bring vragen to 2.
            box->setProperty("beantwoord", true);
            ++vragen;
            titel = box->windowTitle();
            if (escape) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("Annuleren"))
                    QTest::mouseClick(b, Qt::LeftButton);
        });
        wacht->start();
        kies(w, soort);
        // The lambda refers to locals that are destroyed before w and its timer, so the ticking
        // ends here.
        wacht->stop();
        QCOMPARE(vragen, 1);
        QCOMPARE(titel, QStringLiteral("Welke duiven in de lijst?"));
        QVERIFY(pdfs().isEmpty());
        QVERIFY(w.isVisible());
    }

    // The full list, one member's list and a centre that matches nobody: two
    // files side by side, and for the centre a message and no file.
    void everyListItsOwnFileAndAnEmptySelectionNone()
    {
        Kontrole w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        m_dialogs->inputAnswers << QStringLiteral("1");
        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
        kies(w, 3);
        QVERIFY2(m_dialogs->messages().last().contains(QStringLiteral("2 deelnemer(s)")),
                 qPrintable(m_dialogs->messages().join('|')));

        // Two inputs are taken in this order: the choice of pigeons, then the member number.
        // Choice 2 shows in the file name as "-geconstateerd"; choice 1 above adds no such ending.
        m_dialogs->inputAnswers << QStringLiteral("2") << QStringLiteral("05280002");
        m_dialogs->messageAnswers << MsgResult::Ok;
        kies(w, 1);
        QVERIFY(m_dialogs->messages().last().contains(QStringLiteral("1 deelnemer(s)")));

        m_dialogs->inputAnswers << QStringLiteral("1") << QStringLiteral("9999");
        m_dialogs->messageAnswers << MsgResult::Ok;
        kies(w, 4);
        QVERIFY2(m_dialogs->messages().last().startsWith(QStringLiteral("Er zijn geen deelnemers voor deze keuze")),
                 qPrintable(m_dialogs->messages().last()));
        QVERIFY(m_dialogs->unexpected.isEmpty());

        // The organisation's lists: another organisation's never replace them.
        const QString race = racedata().org() + QLatin1Char('-') + globals().wedvlucht.trimmed();
        // The exact list also proves that the centre 9999 left no file. "alle" sorts before "lid",
        // so first() below is the full list.
        QCOMPARE(pdfs(), QStringList({race + "-kontrolelijst-alle-deelnemers.pdf",
                                      race + "-kontrolelijst-lid-05280002-geconstateerd.pdf"}));
        const QString alle = qortest::pdfTekst(m_folder->file("output/" + pdfs().first()));
        QVERIFY(alle.contains(QStringLiteral("JANSEN")) && alle.contains(QStringLiteral("PIETERS")));
    }
};

QTEST_MAIN(TestGuiKontrole)
#include "tst_gui_kontrole.moc"
