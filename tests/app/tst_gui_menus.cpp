// The main window's menu bar: every entry of the menu tree is there with its
// caption, and every enabled entry can be triggered headless; whatever window
// it opens is closed again.

#include "coresupport.h"

#include "app/wiring.h"
#include "core/globals.h"
#include "core/menutree.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/windows/frmmain.h"
#include "core/windows/menucommands.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "race_setup/windows/taakvenster.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace qor;

class TestMenus : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    QStringList m_opened;

private slots:
    void init()
    {
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        resetShared();
        wismenucommandos();
        verbindmenus();
        m_opened.clear();
        desktop::seam().open = [this](const QUrl &u) {
            m_opened << u.toString();
            return true;
        };
        desktop::seam().start = [this](const QString &p, const QStringList &a) {
            m_opened << (a.isEmpty() ? p : p + QLatin1Char(' ') + a.join(QLatin1Char(' ')));
            return true;
        };
        desktop::seam().run = [this](const QString &p, const QStringList &a) -> std::optional<QString> {
            m_opened << p + QLatin1Char(' ') + a.join(QLatin1Char(' '));
            return QStringLiteral("System clock synchronized: yes\nNTP service: active\n");
        };
    }
    void cleanup()
    {
        setDialogService(nullptr);
        desktop::resetSeam();
    }

    void everyEntryHasItsCaption()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        frmMain w;
        QVERIFY(w.laden());
        const QList<QAction *> top = w.menuBar()->actions();
        QCOMPARE(top.size(), hoofdmenus().size());
        for (int i = 0; i < top.size(); ++i)
            QCOMPARE(top[i]->text(), hoofdmenus()[i].caption);
        for (const MenuEntry &e : menuitems()) {
            if (e.submenu) {
                auto *m = w.findChild<QMenu *>(e.name);
                QVERIFY2(m, qPrintable(e.name));
                QCOMPARE(m->title(), e.caption);
                continue;
            }
            QAction *a = w.findChild<QAction *>(e.name);
            QVERIFY2(a, qPrintable(e.name));
            if (e.caption == QLatin1String("-"))
                QVERIFY(a->isSeparator());
            else
                QCOMPARE(a->text(), e.caption);
        }
        // The menus of the main window the program needs from the start.
        for (const char *name : {"mnuBasisopties", "mnupaswoord", "mnusluiten", "mnukiesprinter", "PDF_uitslag"})
            QVERIFY2(w.menuAction(QString::fromLatin1(name))->isEnabled(), name);
        // Fees, direct debit and the two new-season commands.
        for (const char *name : {"contributieoverzicht", "mnu_incasso", "mnuseizoen", "mnu_kamp_wissen"})
            QVERIFY2(w.menuAction(QString::fromLatin1(name))->isEnabled(), name);
        w.close();
    }

    void triggerEveryEnabledEntry()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        frmMain w;
        QVERIFY(w.laden());
        w.show();
        // No restart may end the test process.
        RestartSeam saved = restartSeam();
        int restarts = 0;
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [&restarts] { ++restarts; };

        // Whatever the entries ask is answered the cautious way (Cancel, No,
        // no file): this test only shows that every entry runs headless.
        m_dialogs->onUnexpected = [](const QString &) {};
        QStringList triggered;
        for (const MenuEntry &e : menuitems()) {
            if (e.submenu || e.caption == QLatin1String("-") || e.name == QLatin1String("mnusluiten"))
                continue;
            QAction *a = w.menuAction(e.name);
            if (!a->isEnabled())
                continue;
            // Close every modal window the entry opens, as often as needed.
            QTimer closer;
            closer.setInterval(50);
            connect(&closer, &QTimer::timeout, [] {
                QWidget *m = QApplication::activeModalWidget();
                if (!m)
                    return;
                // The race set-up dialog is left only through "Annuleren".
                auto *annuleren = m->findChild<QAbstractButton *>(QStringLiteral("Command4"));
                if (annuleren && annuleren->text() == QLatin1String("Annuleren"))
                    annuleren->click();
                else
                    m->close();
            });
            closer.start();
            a->trigger();
            closer.stop();
            triggered << e.name;
        }
        restartSeam() = saved;
        QVERIFY(triggered.contains(QStringLiteral("mnuBasisopties")));
        QVERIFY(!m_opened.isEmpty());   // the web pages and folders went to the desktop
        w.close();
    }

    // Whether a race command is available is asked when its menu opens: a task
    // window registered after the commands enables its entry.
    void availabilityIsAskedWhenTheMenuOpens()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        taakvenster::registreer(1, nullptr);
        frmMain w;
        QVERIFY(w.laden());
        QAction *inzetten = w.menuAction(QStringLiteral("mnuWedvluchtinzetten"));
        QVERIFY(!inzetten->isEnabled());
        taakvenster::registreer(1, [](const Taakvoorbereiding &, QWidget *) {});
        auto *menu = qobject_cast<QMenu *>(inzetten->parent());
        QVERIFY(menu);
        emit menu->aboutToShow();
        QVERIFY(inzetten->isEnabled());
        taakvenster::registreer(1, nullptr);
        emit menu->aboutToShow();
        QVERIFY(!inzetten->isEnabled());
        w.close();
    }

    // The menu bar by keyboard, with the programme table holding the focus:
    // F10 opens the first menu, Right the next one, Enter runs its
    // first entry. The captions stay those of the menu tree.
    void menuBarByKeyboard()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        int ingekorfd = 0;
        registreermenucommando(QStringLiteral("mnuWedvluchtinzetten"), [&ingekorfd] { ++ingekorfd; });
        frmMain w;
        QVERIFY(w.laden());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget *tabel = w.findChild<QWidget *>(QStringLiteral("flexprog"));
        QVERIFY(tabel);
        tabel->setFocus();
        QTest::keyClick(tabel, Qt::Key_F10);
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("mnuBasis"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
        QTRY_COMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("mnuWedvlucht"));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // A menu reached by the arrow keys has its first entry chosen already.
        if (!menu->activeAction())
            QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction()->objectName(), QStringLiteral("mnuWedvluchtinzetten"));
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_COMPARE(ingekorfd, 1);
        QCOMPARE(w.menuBar()->actions().first()->text(), hoofdmenus().first().caption);
        w.close();
    }

    void cancelledPdfOpenerDoesNothing()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        frmMain w;
        QVERIFY(w.laden());
        m_dialogs->fileAnswers << QString();
        w.menuAction(QStringLiteral("PDF_inkorven"))->trigger();
        QVERIFY(m_opened.isEmpty());
        QVERIFY(m_dialogs->messages().isEmpty());
        QCOMPARE(m_dialogs->shown.first().title, QStringLiteral("Selecteer PDF bestand"));
        w.close();
    }

    // The entries that started Windows programs from the program folder use
    // what the system offers, found on the system path and started with an
    // argument list; what is not installed is said.
    void systemProgramsInsteadOfWindowsOnes()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const auto padTerug = qScopeGuard([pad = qgetenv("PATH")] { qputenv("PATH", pad); });
        qputenv("PATH", bin.path().toLocal8Bit());
        auto programma = [&bin](const char *naam) {
            QFile f(bin.filePath(QString::fromLatin1(naam)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        };
        frmMain w;
        QVERIFY(w.laden());

        // Nothing installed: each says so.
        for (const char *naam : {"syncroklok", "online_support", "ip_server"}) {
            m_dialogs->messageAnswers << MsgResult::Ok;
            w.menuAction(QString::fromLatin1(naam))->trigger();
            QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Niet beschikbaar"));
        }
        QVERIFY(m_opened.isEmpty());

        // Installed: the time synchronisation's status is shown, the
        // desktop's screen sharing is started.
        programma("timedatectl");
        programma("gnome-control-center");
        m_dialogs->shown.clear();
        m_dialogs->messageAnswers << MsgResult::Ok;
        w.menuAction(QStringLiteral("syncroklok"))->trigger();
        QCOMPARE(m_opened.value(0), bin.filePath(QStringLiteral("timedatectl")) + QStringLiteral(" status"));
        QVERIFY(m_dialogs->shown.value(0).text.contains(QStringLiteral("System clock synchronized: yes")));
        w.menuAction(QStringLiteral("online_support"))->trigger();
        QCOMPARE(m_opened.value(1), bin.filePath(QStringLiteral("gnome-control-center")) + QStringLiteral(" sharing"));
        // PDF files are always written: the entry shows the printer choice.
        m_dialogs->printAnswers << false;
        w.menuAction(QStringLiteral("MnuDoPDF"))->trigger();
        QCOMPARE(m_dialogs->shown.last().kind, QStringLiteral("print"));
        QVERIFY(m_dialogs->unexpected.isEmpty());
        w.close();
    }

    // The atomic-clock entry says what the system's status says, not that the
    // clock is kept right whatever it reports.
    void atomicClockSaysWhatTheStatusSays_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("zegt");
        QTest::addColumn<int>("icoon");
        QTest::newRow("kept in step") << "System clock synchronized: yes\nNTP service: active\n"
                                      << "wordt door het systeem gelijk gehouden" << int(MsgIcon::Information);
        QTest::newRow("not synchronised, service off")
            << "               Local time: Sat 2026-03-14 10:00:00 CET\nSystem clock synchronized: no\n"
               "              NTP service: inactive\n"
            << "wordt niet gelijk gehouden met een tijdserver" << int(MsgIcon::Exclamation);
        QTest::newRow("service on, not yet set") << "System clock synchronized: no\nNTP service: active\n"
                                                 << "nog niet gelijk gezet" << int(MsgIcon::Exclamation);
        QTest::newRow("set once, service off") << "System clock synchronized: yes\nNTP service: n/a\n"
                                               << "de klok wordt niet meer gelijk gehouden" << int(MsgIcon::Exclamation);
        QTest::newRow("nothing said") << "Time zone: Europe/Amsterdam\n" << "is niet bekend" << int(MsgIcon::Exclamation);
    }
    void atomicClockSaysWhatTheStatusSays()
    {
        QFETCH(QString, status);
        QFETCH(QString, zegt);
        QFETCH(int, icoon);
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        wismenucommandos();
        verbindmenus();
        desktop::seam().run = [status](const QString &, const QStringList &) -> std::optional<QString> {
            return status;
        };
        frmMain w;
        QVERIFY(w.laden());
        m_dialogs->messageAnswers << MsgResult::Ok;
        w.menuAction(QStringLiteral("syncroklok"))->trigger();
        const ShownDialog &d = m_dialogs->shown.last();
        QVERIFY2(d.text.contains(zegt), qPrintable(d.text));
        QVERIFY2(d.text.contains(status.trimmed()), qPrintable(d.text));   // the status itself below it
        QCOMPARE(int(d.icon), icoon);
        w.close();
    }

    void optionsCancelledOrUnchangedGiveNoRestart()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        frmMain w;
        QVERIFY(w.laden());
        RestartSeam saved = restartSeam();
        int restarts = 0;
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [&restarts] { ++restarts; };
        QTimer::singleShot(100, [] {
            if (QWidget *m = QApplication::activeModalWidget())
                if (auto *b = m->findChild<QAbstractButton *>(QStringLiteral("Command2")))
                    b->click();
        });
        w.menuAction(QStringLiteral("mnuBasisopties"))->trigger();
        QCOMPARE(restarts, 0);
        // OK with nothing changed: no notice, no restart.
        const auto ok = [](const char *vink) {
            QTimer::singleShot(100, [vink] {
                if (QWidget *m = QApplication::activeModalWidget()) {
                    if (vink)
                        m->findChild<QAbstractButton *>(QString::fromLatin1(vink))->click();
                    if (auto *b = m->findChild<QAbstractButton *>(QStringLiteral("Command1")))
                        b->click();
                }
            });
        };
        ok(nullptr);
        const qsizetype getoond = m_dialogs->shown.size();
        w.menuAction(QStringLiteral("mnuBasisopties"))->trigger();
        QCOMPARE(restarts, 0);
        QCOMPARE(m_dialogs->shown.size(), getoond);
        m_dialogs->messageAnswers << MsgResult::Ok;   // the restart notice
        ok("Check3");
        w.menuAction(QStringLiteral("mnuBasisopties"))->trigger();
        QCOMPARE(restarts, 1);
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("Programma wordt automatisch opnieuw opgestart.")));
        restartSeam() = saved;
        w.close();
    }
};

QTEST_MAIN(TestMenus)
#include "tst_gui_menus.moc"
