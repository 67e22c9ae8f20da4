// The direct-debit window: what it shows from the settings file, what
// "Klaar / OK" stores (with the restart), the close box asking first, the collection
// date written as it is typed, a mandate date that is no date refused where
// it is typed, and "Annuleren" leaving the settings as they were.

#include "core/globals.h"
#include "core/settings.h"
#include "core/startup.h"
#include "members/windows/incasso.h"
#include "platform/faults.h"
#include "platform/windows/dialogs.h"

#include "coresupport.h"
#include "meldingsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace qor;
using namespace qor::members;

namespace {

QString ini(const char *key)
{
    return leesini(inipad(), QStringLiteral("Incasso"), QString::fromLatin1(key));
}

QLineEdit *tekst(QWidget *w, int nr)
{
    return w->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(nr));
}

// Runs `stappen` in the direct-debit window once the menu command shows it.
// A box typed over as the user does it: all selected, the new text typed.
void typOver(QLineEdit *e, const char *t)
{
    e->selectAll();
    QTest::keyClicks(e, QString::fromLatin1(t));
}

void inVenster(std::function<void(Incasso *)> stappen)
{
    QTimer::singleShot(0, [stappen] {
        auto *w = qobject_cast<Incasso *>(QApplication::activeModalWidget());
        QVERIFY(w);
        stappen(w);
    });
}

} // namespace

class TestGuiIncasso : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder *m_folder = nullptr;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    RestartSeam m_restart;
    int m_herstarts = 0;

private slots:
    void init()
    {
        m_folder = new qortest::ProgramFolder;
        qortest::freshProgram(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        QVERIFY(qortest::writeAll(m_folder->file("qor2000.ini"),
                                  "[Incasso]\r\nIncassant ID=NL98ZZZ123\r\nmachtigingskenmerk=M-17\r\n"
                                  "Datum machtiging=01-02-2024\r\nDatum incasso=15-03-2025\r\n"
                                  "Printen op afrekening=1\r\n"));
        m_restart = restartSeam();
        m_herstarts = 0;
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [this] { ++m_herstarts; };
    }
    void cleanup()
    {
        restartSeam() = m_restart;
        setDialogService(nullptr);
        delete m_folder;
    }

    // Opened and closed (Klaar, Escape, Annuleren) without a change: the
    // settings file is not written.
    void nothingChangedWritesNothing()
    {
        const QString pad = m_folder->file("qor2000.ini");
        const QDateTime oud = QDateTime::currentDateTime().addDays(-1);
        {
            QFile f(pad);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(oud, QFileDevice::FileModificationTime));
        }
        const QByteArray voor = qortest::readAll(pad);
        for (const char *knop : {"Command1", "", "Command2"}) {
            inVenster([knop](Incasso *w) {
                if (*knop)
                    w->findChild<QPushButton *>(QString::fromLatin1(knop))->click();
                else
                    w->reject();
            });
            openIncasso(nullptr);
            QCOMPARE(qortest::readAll(pad), voor);
            QCOMPARE(QFileInfo(pad).lastModified(), oud);
        }
    }

    void okStoresTheBoxesAndRestarts()
    {
        inVenster([](Incasso *w) {
            QCOMPARE(tekst(w, 1)->text(), QStringLiteral("NL98ZZZ123"));
            QCOMPARE(tekst(w, 2)->text(), QStringLiteral("M-17"));
            QCOMPARE(tekst(w, 3)->text(), QStringLiteral("01-02-2024"));
            QCOMPARE(tekst(w, 4)->text(), QStringLiteral("15-03-2025"));
            QVERIFY(w->findChild<QCheckBox *>("Check1")->isChecked());
            typOver(tekst(w, 1), "NL11ZZZ999");
            typOver(tekst(w, 3), "1-3-2024");
            // A collection date typed and not confirmed is not in the file yet.
            typOver(tekst(w, 4), "1-4-2025");
            QCOMPARE(ini("Datum incasso"), QStringLiteral("15-03-2025"));
            w->findChild<QCheckBox *>("Check1")->click();
            w->findChild<QPushButton *>("Command1")->click();
        });
        openIncasso(nullptr);
        QCOMPARE(m_herstarts, 1);
        QCOMPARE(ini("Incassant ID"), QStringLiteral("NL11ZZZ999"));
        QCOMPARE(ini("Machtigingskenmerk"), QStringLiteral("M-17"));
        QCOMPARE(ini("Datum machtiging"), QStringLiteral("1-3-2024"));   // stored as typed
        QCOMPARE(ini("Datum incasso"), QStringLiteral("1-4-2025"));
        QCOMPARE(ini("Printen op afrekening"), QStringLiteral("0"));
        const Globals &g = globals();
        QCOMPARE(g.incassantid, QStringLiteral("NL11ZZZ999"));
        QCOMPARE(g.machtigingsdatum, QDate(2024, 3, 1));
        QCOMPARE(g.incassodatum, QDate(2025, 4, 1));
        QCOMPARE(g.incassoprinten, 0);
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // Enter goes from field to field and on to "Klaar / OK"; each Enter
    // stores the whole form at once, Enter on the button restarts.
    void enterGoesOnFieldByField()
    {
        QStringList onderweg;
        inVenster([&onderweg](Incasso *w) {
            QVERIFY(QTest::qWaitForWindowActive(w));
            tekst(w, 1)->setFocus();
            typOver(tekst(w, 1), "NL11ZZZ999");
            for (const char *volgende : {"Text2", "Text3", "Text4", "Check1", "Command1"}) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QVERIFY(w->isVisible());
                QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(volgende));
                onderweg << ini("Incassant ID");
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        openIncasso(nullptr);
        QCOMPARE(onderweg, QStringList(5, QStringLiteral("NL11ZZZ999")));
        QCOMPARE(ini("Incassant ID"), QStringLiteral("NL11ZZZ999"));
        QCOMPARE(ini("Printen op afrekening"), QStringLiteral("1"));
        QCOMPARE(m_herstarts, 1);
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // What was confirmed with Enter survives a stop: the window dropped
    // without its close path, the settings file holds every box as typed,
    // not only the collection date; a box typed and not confirmed is not
    // stored half. "Annuleren" after Enter puts the whole form back.
    void confirmedValuesSurviveAStop()
    {
        auto *w = new Incasso;
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const auto typEnter = [](QLineEdit *e, const char *t) {
            e->setFocus();
            typOver(e, t);
            QTest::keyClick(e, Qt::Key_Return);
        };
        typEnter(tekst(w, 1), "NL11ZZZ999");
        typEnter(tekst(w, 2), "M-18");
        typEnter(tekst(w, 4), "1-4-2025");
        typOver(tekst(w, 3), "1-3-2024");   // not confirmed
        delete w;
        QCOMPARE(ini("Incassant ID"), QStringLiteral("NL11ZZZ999"));
        QCOMPARE(ini("Machtigingskenmerk"), QStringLiteral("M-18"));
        QCOMPARE(ini("Datum incasso"), QStringLiteral("1-4-2025"));
        QCOMPARE(ini("Datum machtiging"), QStringLiteral("01-02-2024"));
        QCOMPARE(ini("Printen op afrekening"), QStringLiteral("1"));
        QCOMPARE(m_herstarts, 0);
        QVERIFY(m_dialogs->shown.isEmpty());

        inVenster([&typEnter](Incasso *v) {
            typEnter(tekst(v, 1), "NL22ZZZ000");
            QCOMPARE(ini("Incassant ID"), QStringLiteral("NL22ZZZ000"));
            v->findChild<QPushButton *>("Command2")->click();
        });
        openIncasso(nullptr);
        QCOMPARE(ini("Incassant ID"), QStringLiteral("NL11ZZZ999"));
        QCOMPARE(globals().incassantid, QStringLiteral("NL11ZZZ999"));
        QCOMPARE(m_herstarts, 0);
    }

    // The tick is confirmed as it is made, by key or by mouse: a stop right
    // after it keeps it; "Annuleren" puts it back as the window found it.
    void theTickIsStoredWhenMade()
    {
        auto *w = new Incasso;
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *vinkje = w->findChild<QCheckBox *>("Check1");
        vinkje->setFocus();
        QTRY_VERIFY(vinkje->hasFocus());
        QTest::keyClick(vinkje, Qt::Key_Space);
        QVERIFY(!vinkje->isChecked());
        delete w;   // a stop
        QCOMPARE(ini("Printen op afrekening"), QStringLiteral("0"));
        QCOMPARE(ini("Incassant ID"), QStringLiteral("NL98ZZZ123"));
        QVERIFY(m_dialogs->shown.isEmpty());

        inVenster([](Incasso *v) {
            auto *box = v->findChild<QCheckBox *>("Check1");
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            QVERIFY(box->isChecked());
            QCOMPARE(ini("Printen op afrekening"), QStringLiteral("1"));
            v->findChild<QPushButton *>("Command2")->click();
        });
        openIncasso(nullptr);
        QCOMPARE(ini("Printen op afrekening"), QStringLiteral("0"));
        QCOMPARE(globals().incassoprinten, 0);
        QCOMPARE(m_herstarts, 0);
    }

    // The collection date goes to the settings file when it is confirmed,
    // not key by key: typed and still in its box it is not there (a stop then
    // keeps the old date); the box left, it is.
    void theCollectionDateIsWrittenWhenConfirmed()
    {
        auto *w = new Incasso;
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QLineEdit *datum = tekst(w, 4);
        datum->setFocus();
        QTRY_VERIFY(datum->hasFocus());
        typOver(datum, "15-03-2027");
        QCOMPARE(ini("Datum incasso"), QStringLiteral("15-03-2025"));
        tekst(w, 1)->setFocus();
        QTRY_VERIFY(!datum->hasFocus());
        QCOMPARE(ini("Datum incasso"), QStringLiteral("15-03-2027"));
        QCOMPARE(ini("Incassant ID"), QStringLiteral("NL98ZZZ123"));
        typOver(tekst(w, 1), "NL11ZZZ999");   // not confirmed
        delete w;
        QCOMPARE(ini("Datum incasso"), QStringLiteral("15-03-2027"));
        QCOMPARE(ini("Incassant ID"), QStringLiteral("NL98ZZZ123"));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // An impossible date is refused where it is typed: the message, the box
    // shows its date again, and Enter's "Klaar / OK" stores that date.
    void anImpossibleDateIsRefusedWhereTyped()
    {
        inVenster([this](Incasso *w) {
            QLineEdit *datum = tekst(w, 3);
            datum->setFocus();
            datum->selectAll();
            QTest::keyClicks(datum, QStringLiteral("31-02-2026"));
            m_dialogs->messageAnswers << MsgResult::Ok;
            QTest::keyClick(datum, Qt::Key_Return);
            QVERIFY(m_dialogs->sawMessage("Datum machtiging: 31-02-2026 is geen geldige datum."));
            QCOMPARE(datum->text(), QStringLiteral("01-02-2024"));
            if (w->isVisible())
                w->findChild<QPushButton *>("Command1")->click();
        });
        openIncasso(nullptr);
        QCOMPARE(m_herstarts, 1);
        QCOMPARE(ini("Datum machtiging"), QStringLiteral("01-02-2024"));
        QCOMPARE(globals().machtigingsdatum, QDate(2024, 2, 1));
        QCOMPARE(m_dialogs->shown.size(), 1);
    }

    void cancelLeavesTheSettingsAsTheyWere()
    {
        const QByteArray voor = qortest::readAll(inipad());
        inVenster([](Incasso *w) {
            typOver(tekst(w, 1), "NL11ZZZ999");
            typOver(tekst(w, 4), "30-06-2025");
            w->findChild<QPushButton *>("Command2")->click();
        });
        openIncasso(nullptr);
        QCOMPARE(m_herstarts, 0);
        QCOMPARE(ini("Incassant ID"), QStringLiteral("NL98ZZZ123"));
        QCOMPARE(ini("Datum incasso"), QStringLiteral("15-03-2025"));
        QCOMPARE(qortest::readAll(inipad()), voor);
        QCOMPARE(globals().incassantid, QStringLiteral("NL98ZZZ123"));
        QCOMPARE(globals().incassodatum, QDate(2025, 3, 15));
    }

    // Settings that could not be written: the window says so and stays, and
    // the program does not restart on the old ones.
    void aFailedWriteKeepsTheWindowAndDoesNotRestart()
    {
        m_dialogs->messageAnswers << MsgResult::Ok;
        inVenster([this](Incasso *w) {
            typOver(tekst(w, 1), "NL11ZZZ999");
            {
                faults::FailingWrites vol(faults::Writer::File);
                w->findChild<QPushButton *>("Command1")->click();
            }
            QVERIFY(w->isVisible());
            QVERIFY(m_dialogs->sawMessage("qor2000.ini) is niet opgeslagen"));
            w->findChild<QPushButton *>("Command2")->click();
        });
        openIncasso(nullptr);
        QCOMPARE(m_herstarts, 0);
        QCOMPARE(ini("Incassant ID"), QStringLiteral("NL98ZZZ123"));
        QCOMPARE(globals().incassantid, QStringLiteral("NL98ZZZ123"));
    }

    // The form goes to disk whole or not at all: a write that fails after as
    // many bytes as the file holds (room for one rewrite, not for two)
    // leaves every key as it was before "Klaar / OK", and the user is told.
    void aFailedSaveLeavesTheWholeFormAsItWas()
    {
        QByteArray voor, naFout;
        bool bleefOpen = false;
        m_dialogs->messageAnswers << MsgResult::Ok;
        inVenster([&](Incasso *w) {
            typOver(tekst(w, 4), "16-04-2026");
            typOver(tekst(w, 1), "NL98ZZZ124");   // as long as before
            typOver(tekst(w, 2), "MANDAAT-2026-0001");
            typOver(tekst(w, 3), "02-03-2025");
            w->findChild<QCheckBox *>()->setChecked(false);
            voor = qortest::readAll(inipad());
            {
                faults::FailingWrites vol(faults::Writer::File, voor.size());
                w->findChild<QPushButton *>("Command1")->click();
            }
            bleefOpen = w->isVisible();
            naFout = qortest::readAll(inipad());
            if (w->isVisible())
                w->findChild<QPushButton *>("Command2")->click();
        });
        openIncasso(nullptr);
        QVERIFY(bleefOpen);
        QVERIFY(m_dialogs->sawMessage("qor2000.ini) is niet opgeslagen"));
        QCOMPARE(naFout, voor);
        QCOMPARE(m_herstarts, 0);
        QCOMPARE(globals().machtigingskenmerk, QStringLiteral("M-17"));
    }

    // Escape in a typed collection date asks first, with a real message box
    // taking the focus: nothing is written before the answer, "Nee" keeps
    // the date typed in its box only, and "Ja" closes with nothing stored.
    void escapeWritesNothingBeforeTheAnswer()
    {
        const QByteArray voor = qortest::readAll(inipad());
        setDialogService(nullptr);
        auto *w = new Incasso;
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QLineEdit *datum = tekst(w, 4);
        datum->setFocus();
        QTRY_VERIFY(datum->hasFocus());
        typOver(datum, "30-06-2027");
        auto nee = qortest::beantwoordMelding(w, Qt::Key_Escape, QStringLiteral("Nee"));
        QTest::keyClick(datum, Qt::Key_Escape);
        QTRY_VERIFY(nee->gezien);
        QVERIFY(w->isVisible());
        QCOMPARE(datum->text(), QStringLiteral("30-06-2027"));
        QCOMPARE(qortest::readAll(inipad()), voor);
        auto ja = qortest::beantwoordMelding(w, Qt::Key_Escape, QStringLiteral("Ja"));
        QTest::keyClick(datum, Qt::Key_Escape);
        QTRY_VERIFY(ja->gezien);
        QTRY_VERIFY(!w->isVisible());
        delete w;
        setDialogService(m_dialogs);
        QCOMPARE(qortest::readAll(inipad()), voor);
        QCOMPARE(ini("Datum incasso"), QStringLiteral("15-03-2025"));
    }

    // The close box asks before it drops what was typed; "Ja" drops it as
    // "Annuleren" does: nothing is written and the program does not restart.
    void closeBoxAsksBeforeItDrops()
    {
        const QByteArray voor = qortest::readAll(inipad());
        inVenster([this](Incasso *w) {
            typOver(tekst(w, 2), "M-18");
            typOver(tekst(w, 4), "30-06-2025");
            m_dialogs->messageAnswers << MsgResult::No << MsgResult::Yes;
            w->close();
            QVERIFY(w->isVisible());
            QCOMPARE(tekst(w, 2)->text(), QStringLiteral("M-18"));
            w->close();
        });
        openIncasso(nullptr);
        QCOMPARE(m_dialogs->messages().size(), 2);
        QVERIFY(m_dialogs->messages().first().contains(QStringLiteral("niet opgeslagen")));
        QCOMPARE(m_dialogs->shown.first().standaard, MsgDefault::No);
        QCOMPARE(m_herstarts, 0);
        QCOMPARE(qortest::readAll(inipad()), voor);
    }
};

QTEST_MAIN(TestGuiIncasso)
#include "tst_gui_incasso.moc"
