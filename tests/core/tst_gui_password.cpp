// The program password: how it is stored, the start-up check and the change
// window.

#include "coresupport.h"

#include "core/globals.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/windows/paswordfrm.h"
#include "platform/windows/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

using namespace qor;

// Each case starts from stored text handed to paswoordinlezen or written to the settings file,
// then asks the password functions what they make of it. Qt Test runs init before and cleanup
// after every test function and every data row, so no password, setting or queued answer carries
// over. The windows are modal and block the caller, so the typing is queued first and runs while
// the window is open.
class TestPassword : public QObject {
    Q_OBJECT
private:
    // Replaced by each init. The new folder is constructed before the assignment destroys the
    // previous one.
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Shared with the dialog service. A test queues its replies in messageAnswers before the call
    // that shows the box, and reads the texts back through messages().
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    // Fills the change window and presses "Klaar / OK" once it shows, then
    // closes it if it stayed open.
    void wijzig(const QString &oud, const QString &nieuw, const QString &herhaald)
    {
        // Must be queued before paswoordwijzigenmenu, which returns only after the window closes;
        // the zero timer fires inside the window's own event loop. The strings are captured by
        // value.
        QTimer::singleShot(0, [=] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            w->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(oud);
            w->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(nieuw);
            w->findChild<QLineEdit *>(QStringLiteral("Text3"))->setText(herhaald);
            w->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
            // A refused change leaves the window open, and without this second click the modal
            // call would not return and the test would hang.
            if (w->isVisible())
                w->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        });
        paswoordwijzigenmenu(nullptr);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
    }
    void cleanup() { setDialogService(nullptr); }

    void hashIsSaltedAndChecks()
    {
        const QString a = paswoordhash(QStringLiteral("Duif2026"));
        const QString b = paswoordhash(QStringLiteral("Duif2026"));
        QVERIFY(ishash(a));
        QVERIFY(a != b);   // a fresh salt every time
        QVERIFY(!a.contains(QStringLiteral("Duif2026")));
        QVERIFY(paswoordklopt(QStringLiteral("Duif2026"), a));
        QVERIFY(!paswoordklopt(QStringLiteral("duif2026"), a));
        QVERIFY(!paswoordklopt(QString(), a));
        // Stored text with a 0 in its second field must give a plain "no match".
        QVERIFY(!paswoordklopt(QStringLiteral("x"), QStringLiteral("pbkdf2-sha256$0$AA==$AA==")));
    }

    void defaultMeansNoPassword_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ingesteld");
        QTest::newRow("missing") << QString() << false;
        QTest::newRow("old clear default") << "KPV!3817" << false;
        // The salt makes this text different on every run, so the default has to be recognised by
        // checking it against the hash, not by comparing strings.
        QTest::newRow("hash of the default") << paswoordhash(QStringLiteral("KPV!3817")) << false;
        QTest::newRow("old clear own password") << "geheim" << true;
        QTest::newRow("hash of an own password") << paswoordhash(QStringLiteral("geheim")) << true;
    }
    void defaultMeansNoPassword()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ingesteld);
        // Replaces the password state that both paswoordingesteld and paswoordvoorbewaren answer
        // from.
        paswoordinlezen(stored);
        QCOMPARE(paswoordingesteld(), ingesteld);
        // Whatever was read, what goes back to the file is a hash.
        QVERIFY(ishash(paswoordvoorbewaren()));
    }

    void startupCheck()
    {
        paswoordinlezen(paswoordhash(QStringLiteral("Duif2026")));
        QVERIFY(paswoordgeaccepteerd(QStringLiteral("Duif2026")));
        // The built-in password is known to every club: it opens nothing
        // once the installation has a password of its own.
        QVERIFY(!paswoordgeaccepteerd(QStringLiteral("KPV!3817")));
        QVERIFY(!paswoordgeaccepteerd(QStringLiteral("DUIF2026")));
        QVERIFY(!paswoordgeaccepteerd(QString()));
        // Reading an empty text drops the password loaded above, so the same built-in password
        // that was just refused is accepted again.
        paswoordinlezen(QString());
        QVERIFY(paswoordgeaccepteerd(QStringLiteral("KPV!3817")));
    }

    // The start-up prompt typed at: the built-in password is refused with the
    // message, the own one opens the program.
    void promptTypedAt_data()
    {
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<bool>("geopend");
        QTest::newRow("built-in default") << "KPV!3817" << false;
        QTest::newRow("own password") << "Duif2026" << true;
    }
    void promptTypedAt()
    {
        QFETCH(QString, getypt);
        QFETCH(bool, geopend);
        paswoordinlezen(paswoordhash(QStringLiteral("Duif2026")));
        QTimer::singleShot(0, [getypt] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            QLineEdit *box = w->findChild<QLineEdit *>(QStringLiteral("Text2"));
            // The comma expression sets the focus if the box lacks it and then yields true.
            QVERIFY(box->hasFocus() || (box->setFocus(), true));
            QTest::keyClicks(box, getypt);
            // Return alone has to submit the prompt; no button is clicked in this test.
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Only a refusal shows a box, so only then is a reply queued; the message count below
        // confirms that an accepted password shows none.
        if (!geopend)
            m_dialogs->messageAnswers << MsgResult::Ok;
        QCOMPARE(paswoord_controleren(nullptr), geopend);
        QCOMPARE(m_dialogs->messages().size(), geopend ? 0 : 1);
        if (!geopend) {
            // The program ends after this box: it says why the built-in
            // password is refused and how a forgotten one is undone.
            const QString tekst = m_dialogs->messages().first();
            QVERIFY2(tekst.startsWith(QStringLiteral("Fout paswoord ingevoerd!\n\nHet standaardpaswoord opent het "
                                                     "programma niet meer")),
                     qPrintable(tekst));
            QVERIFY2(tekst.contains(QStringLiteral("Paswoord vergeten? Verwijder in %1 onder [Instellingen] de regel "
                                                   "\"QORPaswoord\"")
                                        .arg(QDir::toNativeSeparators(inipad()))),
                     qPrintable(tekst));
        }
    }

    void builtInDefaultIsASetting()
    {
        // The setting holds a hash, not clear text. There is no reload call before the checks, so
        // the written value must count at once, and it replaces the built-in default instead of
        // adding a second one.
        qortest::fixture(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("QORStandaardpaswoord"),
                   paswoordhash(QStringLiteral("Club!99"))), QStringLiteral("schrijfini"));
        QVERIFY(isstandaardpaswoord(QStringLiteral("Club!99")));
        QVERIFY(!isstandaardpaswoord(QStringLiteral("KPV!3817")));
    }

    void promptRejectsAndReports()
    {
        paswoordinlezen(paswoordhash(QStringLiteral("Duif2026")));
        QTimer::singleShot(0, [] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            // isVisibleTo asks whether the box would show along with its window. The old-password
            // box of the change window has no use at start-up.
            QVERIFY(!w->findChild<QLineEdit *>(QStringLiteral("Text1"))->isVisibleTo(w));
            w->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("fout"));
            w->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        });
        m_dialogs->messageAnswers << MsgResult::Ok;
        QVERIFY(!paswoord_controleren(nullptr));
        QCOMPARE(m_dialogs->messages().size(), 1);
        // For an ordinary wrong password the hint about a forgotten one follows directly; the
        // extra sentence about the default appears only when the default was typed.
        QVERIFY(m_dialogs->messages().first().startsWith(QStringLiteral("Fout paswoord ingevoerd!\n\nPaswoord vergeten?")));
        // Cancelled: rejected as well.
        QTimer::singleShot(0, [] {
            QApplication::activeModalWidget()->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        });
        m_dialogs->messageAnswers << MsgResult::Ok;
        QVERIFY(!paswoord_controleren(nullptr));
    }

    // The steps build on each other: the password set first is the old password of the later
    // calls, so their order matters.
    void changeWindow()
    {
        // No password yet: a first one is set without typing the default.
        wijzig(QString(), QStringLiteral("Duif2026"), QStringLiteral("Duif2026"));
        QVERIFY(paswoordingesteld());
        // Kept for the comparison after the refused changes. Because each hash gets a fresh salt,
        // identical text there shows that nothing was written again, not even the same password.
        const QString stored = leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("QORPaswoord"));
        QVERIFY(ishash(stored));
        QVERIFY(paswoordklopt(QStringLiteral("Duif2026"), stored));

        // A wrong old password and a repeat that differs store nothing.
        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
        wijzig(QStringLiteral("verkeerd"), QStringLiteral("Nieuw1"), QStringLiteral("Nieuw1"));
        // The old password is right this time, so only the differing repeat can cause the refusal.
        wijzig(QStringLiteral("Duif2026"), QStringLiteral("Nieuw1"), QStringLiteral("Nieuw2"));
        // The list holds every message since init, so this also shows that the successful first
        // change raised no box.
        QCOMPARE(m_dialogs->messages(),
                 (QStringList{QStringLiteral("Het oude paswoord is niet juist!"),
                              QStringLiteral("Het nieuwe paswoord is niet gelijk aan het kontrole paswoord!")}));
        QCOMPARE(leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("QORPaswoord")), stored);

        // The empty text removes the password.
        wijzig(QStringLiteral("Duif2026"), QString(), QString());
        // Removal still needed the correct old password; only the new one and its repeat were
        // empty.
        QVERIFY(!paswoordingesteld());
    }
};

// Creates the QApplication that the real windows need. The moc file is included after it because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestPassword)
#include "tst_gui_password.moc"
