// The options window: its defaults, the role rule, its click actions, the
// print layout check and what OK and Annuleren leave behind.

#include "coresupport.h"
#include "berichtensupport.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/windows/instellingen.h"
#include "platform/faults.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace qor;

class TestInstellingen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    QString lees(const char *key) const
    {
        return leesini(inipad(), QStringLiteral("Instellingen"), QString::fromLatin1(key));
    }
    void schrijf(const char *key, const QString &v)
    {
        qortest::fixture(schrijfini(inipad(), QStringLiteral("Instellingen"), QString::fromLatin1(key), v), QStringLiteral("schrijfini"));
    }
    template <typename T> static T *kind(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qFatal("missing control %s", name);
        return c;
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

    void defaultsWithoutSettingsFile()
    {
        instellingen w;
        QVERIFY(kind<QRadioButton>(w, "Option2")->isChecked());   // basketing centre
        QVERIFY(kind<QRadioButton>(w, "Option8")->isChecked());   // M/sec
        QVERIFY(kind<QRadioButton>(w, "Option10")->isChecked());  // Letter Gothic
        QVERIFY(kind<QRadioButton>(w, "Option12")->isChecked());  // 8 points
        QVERIFY(kind<QRadioButton>(w, "Option3")->isChecked());   // standard weight
        QVERIFY(kind<QRadioButton>(w, "Option15")->isChecked());  // all levels, forced by the role
        QVERIFY(kind<QLineEdit>(w, "Text5")->isEnabled());
        // No layout file: the layout of a club's list, named and counted.
        QCOMPARE(w.printposities(), 108);
        QCOMPARE(w.layoutgrid().textMatrix(0, 3), QStringLiteral("Titel op uitslag"));
        QCOMPARE(w.layoutgrid().textMatrix(3, 2), QStringLiteral("Naam"));
        QCOMPARE(w.layoutgrid().textMatrix(instellingen::kSnelheidRij, 3), QStringLiteral("M/SEC"));
    }

    void bothRolesSetGiveACalculationStation()
    {
        schrijf("Rekenaar", QStringLiteral("99"));
        schrijf("inkorfcentrum", QStringLiteral("99"));
        instellingen w;
        QVERIFY(kind<QRadioButton>(w, "Option1")->isChecked());
        QCOMPARE(w.opties().inkorfcentrum, qint16(0));
        QVERIFY(!kind<QLineEdit>(w, "Text5")->isEnabled());
    }

    void clickActions()
    {
        schrijf("Rekenaar", QStringLiteral("99"));
        schrijf("Geselecteerd niveau exporteren", QStringLiteral("True"));
        instellingen w;
        QVERIFY(kind<QRadioButton>(w, "Option16")->isChecked());
        kind<QRadioButton>(w, "Option2")->click();
        QVERIFY(kind<QRadioButton>(w, "Option15")->isChecked());
        QVERIFY(kind<QLineEdit>(w, "Text5")->isEnabled());
        kind<QRadioButton>(w, "Option7")->click();
        QCOMPARE(w.layoutgrid().textMatrix(instellingen::kSnelheidRij, 3), QStringLiteral("M/MIN"));
    }

    void ringNumberWidthMustBe13Or16()
    {
        instellingen w;
        Grid &g = w.layoutgrid();
        g.setCellChecked(instellingen::kRingnummerRij, 1, CellCheck::Checked);
        g.setTextMatrix(instellingen::kRingnummerRij, 0, QStringLiteral("14"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        QMetaObject::invokeMethod(w.findChild<QObject *>(QStringLiteral("layout")), "cellEdited",
                                  Q_ARG(int, instellingen::kRingnummerRij), Q_ARG(int, 0));
        QCOMPARE(m_dialogs->messages(),
                 QStringList{QStringLiteral("Aantal posities jaar-ringnummer moet 13 of 16 zijn!!")});
        QCOMPARE(w.printposities(), 108);   // not recounted
        g.setTextMatrix(instellingen::kRingnummerRij, 0, QStringLiteral("13"));
        QMetaObject::invokeMethod(w.findChild<QObject *>(QStringLiteral("layout")), "cellEdited",
                                  Q_ARG(int, instellingen::kRingnummerRij), Q_ARG(int, 0));
        QCOMPARE(m_dialogs->messages().size(), 1);
        QCOMPARE(w.printposities(), 108 - 16 + 13);
        QVERIFY(kind<QLineEdit>(w, "Text1")->text().startsWith(QStringLiteral("Aantal print-posities (orientatie: ")));
    }

    // A ring width the window refuses is put back at once and never saved,
    // also when it came in with the layout file.
    void refusedRingWidthIsNotSaved()
    {
        instellingen w;
        w.show();
        Grid &g = w.layoutgrid();
        const QString voor = g.textMatrix(instellingen::kRingnummerRij, 0);
        QCOMPARE(g.cellChecked(instellingen::kRingnummerRij, 1), CellCheck::Checked);
        auto *v = w.findChild<GridView *>(QStringLiteral("layout"));
        v->setFocus();
        v->setCurrentIndex(v->indexOf(instellingen::kRingnummerRij, 0));
        QTest::keyClick(v, Qt::Key_F2);
        QLineEdit *e = nullptr;
        QTRY_VERIFY((e = qobject_cast<QLineEdit *>(QApplication::focusWidget())) && v->isAncestorOf(e));
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("14"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        QTest::keyClick(e, Qt::Key_Return);
        QTRY_VERIFY(m_dialogs->sawMessage("Aantal posities jaar-ringnummer moet 13 of 16 zijn!!"));
        QCOMPARE(g.textMatrix(instellingen::kRingnummerRij, 0), voor);

        // Read with a width of 14: OK refuses to save and the window stays.
        g.setTextMatrix(instellingen::kRingnummerRij, 0, QStringLiteral("14"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        kind<QPushButton>(w, "Command1")->click();
        QCOMPARE(m_dialogs->messages().size(), 2);
        QVERIFY(w.isVisible());
        QVERIFY(!QFileInfo::exists(layoutpad()));
        // Set back: nothing changed, nothing to save.
        g.setTextMatrix(instellingen::kRingnummerRij, 0, voor);
        kind<QPushButton>(w, "Command1")->click();
        QVERIFY(!w.isVisible());
        QVERIFY(!QFileInfo::exists(layoutpad()));
        QCOMPARE(globals().herstartnodig, 0);
    }

    // An unreadable layout file is named when the window opens; OK stores
    // the options, says the layout was not saved and why, leaves the file as
    // it is and closes.
    void unreadableLayoutIsNamedAndKept()
    {
        const QString pad = m_folder->file("layout.grd");
        QVERIFY(qortest::writeAll(pad, "geen grid"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        instellingen w;
        QVERIFY(m_dialogs->sawMessage("layout.grd) kan niet worden gelezen"));
        kind<QLineEdit>(w, "Text2")->setText(QStringLiteral("4"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        kind<QPushButton>(w, "Command1")->click();
        QVERIFY(m_dialogs->messages().last().startsWith(
            QStringLiteral("De layout van de uitslag (") + QDir::toNativeSeparators(pad)
            + QStringLiteral(") is niet opgeslagen.\nHet bestand kon bij het openen niet worden gelezen")));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(lees("Nkopie"), QStringLiteral("4"));
        QCOMPARE(qortest::readAll(pad), QByteArray("geen grid"));
        QCOMPARE(globals().herstartnodig, -1);
    }

    // A fresh install shows the two copies the race set-up starts with, and
    // saving the options once keeps them (not 0); a 0 of the user's stays 0.
    void freshInstallKeepsTwoCopies()
    {
        QVERIFY(lees("Nkopie").isEmpty());
        {
            instellingen w;
            QCOMPARE(kind<QLineEdit>(w, "Text2")->text(), QStringLiteral("2"));
            kind<QPushButton>(w, "Command1")->click();   // nothing changed: nothing written
        }
        QVERIFY(lees("Nkopie").isEmpty());
        {
            instellingen w;
            QCOMPARE(kind<QLineEdit>(w, "Text2")->text(), QStringLiteral("2"));
            kind<QLineEdit>(w, "Text8")->setText(QStringLiteral("PV"));
            kind<QPushButton>(w, "Command1")->click();
        }
        QCOMPARE(lees("Nkopie"), QStringLiteral("2"));
        schrijf("Nkopie", QStringLiteral("0"));
        instellingen w;
        QCOMPARE(kind<QLineEdit>(w, "Text2")->text(), QStringLiteral("0"));
    }

    void cancelDiscardsOkStores()
    {
        schrijf("Nkopie", QStringLiteral("1"));
        const QByteArray voor = qortest::readAll(inipad());
        {
            instellingen w;
            kind<QLineEdit>(w, "Text2")->setText(QStringLiteral("3"));
            kind<QRadioButton>(w, "Option9")->click();
            kind<QPushButton>(w, "Command2")->click();
        }
        QCOMPARE(qortest::readAll(inipad()), voor);
        QCOMPARE(globals().herstartnodig, 0);
        QVERIFY(!QFileInfo::exists(layoutpad()));
        QVERIFY(globals().Welke_snelheid != 3);

        {
            instellingen w;
            kind<QLineEdit>(w, "Text2")->setText(QStringLiteral("3"));
            kind<QRadioButton>(w, "Option9")->click();
            kind<QCheckBox>(w, "Check2")->setChecked(true);
            kind<QLineEdit>(w, "Text8")->setText(QStringLiteral("PV De Snelle Duif"));
            kind<QPushButton>(w, "Command1")->click();
        }
        QCOMPARE(globals().herstartnodig, -1);
        QCOMPARE(lees("Nkopie"), QStringLiteral("3"));
        QCOMPARE(lees("Welke_snelheid"), QStringLiteral("3"));
        QCOMPARE(lees("Extra gegevens afstand"), QStringLiteral("1"));
        QCOMPARE(lees("Organisatie"), QStringLiteral("PV De Snelle Duif"));
        QCOMPARE(lees("Alle niveaus exporteren"), QStringLiteral("True"));
        QCOMPARE(globals().Welke_snelheid, qint16(3));
        QCOMPARE(globals().extragegevensafstand, qint16(1));
        QVERIFY(QFileInfo::exists(layoutpad()));

        // The next load shows what was stored.
        instellingen w;
        QVERIFY(kind<QRadioButton>(w, "Option9")->isChecked());
        QCOMPARE(kind<QLineEdit>(w, "Text2")->text(), QStringLiteral("3"));
        // The layout of a new installation was stored with the options.
        QCOMPARE(w.printposities(), 108);
    }

    // The basketing data typed with Enter after each value: each value stays
    // in its own box, Enter goes from box to box (past a box switched off)
    // and from the last to "Klaar / OK" without pressing it; each value is
    // stored as it is confirmed.
    void enterGoesToTheNextBox()
    {
        instellingen w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        kind<QRadioButton>(w, "Option1")->click();   // a calculation station: no basketing station box
        QVERIFY(!kind<QLineEdit>(w, "Text5")->isEnabled());
        kind<QLineEdit>(w, "Text4")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), kind<QWidget>(w, "Text4"));
        for (const char *tekst : {"0301234567", "Graag op tijd", "PV De Snelle Vleugel", "5", "", "1"}) {
            qortest::typen(QString::fromLatin1(tekst));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(kind<QLineEdit>(w, "Text4")->text(), QStringLiteral("0301234567"));
        QCOMPARE(kind<QLineEdit>(w, "Text7")->text(), QStringLiteral("Graag op tijd"));
        QCOMPARE(kind<QLineEdit>(w, "Text8")->text(), QStringLiteral("PV De Snelle Vleugel"));
        QCOMPARE(kind<QLineEdit>(w, "Text6")->text(), QStringLiteral("5"));
        QCOMPARE(kind<QLineEdit>(w, "Text3")->text().right(1), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), kind<QWidget>(w, "Command1"));
        QVERIFY(w.isVisible());
        QCOMPARE(lees("Mededeling inkorfstaat"), QStringLiteral("Graag op tijd"));
        QCOMPARE(lees("Witregel"), QStringLiteral("5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!w.isVisible());
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        QCOMPARE(lees("Inkorfleider"), QStringLiteral("0301234567"));
        QCOMPARE(lees("Organisatie"), QStringLiteral("PV De Snelle Vleugel"));
    }

    // The window opens with the keys on "Klaar / OK", its default: Enter
    // there confirms as a click does. A choice made with the keys (an
    // option button, which takes no Enter itself) and Enter confirm too.
    void opensOnKlaarWhereEnterConfirms_data()
    {
        QTest::addColumn<bool>("eerstKiezen");
        QTest::newRow("Enter at once") << false;
        QTest::newRow("Enter after a choice by the keys") << true;
    }
    void opensOnKlaarWhereEnterConfirms()
    {
        QFETCH(bool, eerstKiezen);
        setDialogService(nullptr);
        qortest::Berichtentypist typist;
        instellingen w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *klaar = kind<QPushButton>(w, "Command1");
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(klaar));
        QVERIFY(klaar->isDefault());
        QVERIFY(!kind<QPushButton>(w, "Command2")->isDefault());
        if (eerstKiezen) {
            auto *speed = kind<QRadioButton>(w, "Option9");
            speed->setFocus(Qt::TabFocusReason);
            QTest::keyClick(speed, Qt::Key_Space);
            QVERIFY(speed->isChecked());
            QVERIFY(klaar->isDefault());
        }
        globals().herstartnodig = 0;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Nothing changed asks no restart.
        QCOMPARE(globals().herstartnodig, eerstKiezen ? -1 : 0);
        if (eerstKiezen)
            QCOMPARE(lees("Welke_snelheid"), QStringLiteral("3"));
        QCOMPARE(typist.teksten, QStringList());
    }

    // Escape on "Klaar / OK", where Enter after the last box leaves the
    // focus, is no "Klaar / OK": the window closes without a message and the
    // program does not restart; the values confirmed with Enter stay stored.
    void escapeOnKlaarConfirmsNothing()
    {
        setDialogService(nullptr);
        qortest::Berichtentypist typist;
        instellingen w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        kind<QRadioButton>(w, "Option1")->click();
        kind<QLineEdit>(w, "Text4")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), kind<QWidget>(w, "Text4"));
        for (const char *tekst : {"0301234567", "Graag op tijd", "PV De Snelle Vleugel", "5", "", "1"}) {
            qortest::typen(QString::fromLatin1(tekst));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), kind<QWidget>(w, "Command1"));
        globals().herstartnodig = 0;
        qortest::escape();
        QVERIFY(!w.isVisible());
        QCOMPARE(typist.teksten, QStringList());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(globals().herstartnodig, 0);
        QCOMPARE(lees("Organisatie"), QStringLiteral("PV De Snelle Vleugel"));
        QCOMPARE(lees("Witregel"), QStringLiteral("5"));
    }

    // Escape and the close box keep typed settings unless the user lets them
    // go; with nothing changed the window closes at once and writes nothing.
    // "Annuleren" discards without a question. A tick or a choice is stored
    // as it is made: Escape then closes without a question, keeps it and
    // confirms nothing: no restart as after "Klaar / OK".
    void escapeAsksOnlyAfterTyping_data()
    {
        QTest::addColumn<QString>("veld");
        QTest::addColumn<QString>("toetsen");
        QTest::addColumn<bool>("annuleren");
        QTest::addColumn<QString>("bewaard");   // key stored at once
        QTest::newRow("niets") << QString() << QString() << false << QString();
        QTest::newRow("tekstvak") << QStringLiteral("Text2") << QStringLiteral("3") << false << QString();
        QTest::newRow("vinkje") << QStringLiteral("Check2") << QStringLiteral(" ") << false
                                << QStringLiteral("Extra gegevens afstand");
        QTest::newRow("keuzerondje") << QStringLiteral("Option9") << QStringLiteral(" ") << false
                                     << QStringLiteral("Welke_snelheid");
        QTest::newRow("tekstvak, Annuleren") << QStringLiteral("Text8") << QStringLiteral("PV") << true << QString();
        QTest::newRow("vinkje, Annuleren") << QStringLiteral("Check2") << QStringLiteral(" ") << true << QString();
    }
    void escapeAsksOnlyAfterTyping()
    {
        QFETCH(QString, veld);
        QFETCH(QString, toetsen);
        QFETCH(bool, annuleren);
        QFETCH(QString, bewaard);
        setDialogService(nullptr);
        schrijf("Nkopie", QStringLiteral("1"));
        const QByteArray voor = qortest::readAll(inipad());
        instellingen w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (!veld.isEmpty()) {
            auto *c = kind<QWidget>(w, veld.toLatin1().constData());
            c->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), c);
            qortest::typen(toetsen);
        }
        if (annuleren) {
            qortest::Berichtentypist typist;
            kind<QPushButton>(w, "Command2")->click();
            QVERIFY(!w.isVisible());
            QCOMPARE(typist.teksten, QStringList());
        } else if (veld.isEmpty() || !bewaard.isEmpty()) {
            if (!bewaard.isEmpty())
                QVERIFY(qortest::readAll(inipad()) != voor);   // before the window closes
            qortest::Berichtentypist typist;
            qortest::escape();
            QVERIFY(!w.isVisible());
            QCOMPARE(typist.teksten, QStringList());
        } else {
            qortest::escapeVraagtEerst(w);
        }
        if (!bewaard.isEmpty()) {
            QCOMPARE(lees(bewaard.toLatin1().constData()), bewaard == QLatin1String("Welke_snelheid")
                                                               ? QStringLiteral("3")
                                                               : QStringLiteral("1"));
            QCOMPARE(globals().herstartnodig, 0);
            // In effect now, and so written again at shut-down.
            if (bewaard == QLatin1String("Welke_snelheid"))
                QCOMPARE(globals().Welke_snelheid, qint16(3));
            else
                QCOMPARE(globals().extragegevensafstand, qint16(1));
            return;
        }
        QCOMPARE(qortest::readAll(inipad()), voor);
        QVERIFY(!QFileInfo::exists(layoutpad()));
        QCOMPARE(globals().herstartnodig, 0);
    }
    // What the user confirmed is on disk before the window closes: a stop
    // (the window dropped without its close path) keeps every confirmed
    // value and nothing typed after it; the next opening shows it.
    void confirmedValuesSurviveAStop()
    {
        schrijf("Nkopie", QStringLiteral("1"));
        {
            instellingen w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            kind<QLineEdit>(w, "Text4")->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), kind<QWidget>(w, "Text4"));
            qortest::typen(QStringLiteral("0331234567"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            qortest::typen(QStringLiteral("Tel 0331234567 na 18u"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            qortest::typen(QStringLiteral("niet bevestigd"));   // Text8, no Enter
            kind<QCheckBox>(w, "Check3")->setFocus();
            QTest::keyClick(kind<QCheckBox>(w, "Check3"), Qt::Key_Space);
            QCOMPARE(lees("Inkorfleider"), QStringLiteral("0331234567"));
            QCOMPARE(lees("Mededeling inkorfstaat"), QStringLiteral("Tel 0331234567 na 18u"));
            QCOMPARE(lees("Maak prestatie record"), QStringLiteral("1"));
            QVERIFY(lees("Organisatie").isEmpty());
            QVERIFY(m_dialogs->shown.isEmpty());
        }
        instellingen w;
        QCOMPARE(kind<QLineEdit>(w, "Text4")->text(), QStringLiteral("0331234567"));
        QCOMPARE(kind<QLineEdit>(w, "Text7")->text(), QStringLiteral("Tel 0331234567 na 18u"));
        QVERIFY(kind<QCheckBox>(w, "Check3")->isChecked());
        QVERIFY(kind<QLineEdit>(w, "Text8")->text().isEmpty());
        QCOMPARE(kind<QLineEdit>(w, "Text2")->text(), QStringLiteral("1"));
    }

    // "Annuleren" after values stored at once puts back the settings file
    // and the layout as they were at opening; "Klaar / OK" with nothing
    // changed (or changed and changed back) writes nothing and asks for no
    // restart.
    void cancelAndUnchangedOkLeaveTheOpening_data()
    {
        QTest::addColumn<bool>("terugveranderen");   // the confirmed value typed back before OK
        QTest::addColumn<bool>("annuleren");
        QTest::newRow("Annuleren") << false << true;
        QTest::newRow("OK, niets gewijzigd") << true << false;
    }
    void cancelAndUnchangedOkLeaveTheOpening()
    {
        QFETCH(bool, terugveranderen);
        QFETCH(bool, annuleren);
        schrijf("Inkorfleider", QStringLiteral("0301111111"));
        const QString stempel = qortest::bestandsstempel(inipad());
        const QByteArray voor = qortest::readAll(inipad());
        // Untouched, OK stores nothing: the file keeps its date.
        {
            instellingen leeg;
            kind<QPushButton>(leeg, "Command1")->click();
        }
        QCOMPARE(qortest::bestandsstempel(inipad()), stempel);
        QCOMPARE(globals().herstartnodig, 0);
        {
            instellingen w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            auto *tel = kind<QLineEdit>(w, "Text4");
            tel->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tel));
            tel->selectAll();
            qortest::typen(QStringLiteral("0332222222"));
            QTest::keyClick(tel, Qt::Key_Return);
            QCOMPARE(lees("Inkorfleider"), QStringLiteral("0332222222"));
            if (annuleren) {
                // A layout width accepted is stored at once too.
                w.layoutgrid().setTextMatrix(3, 0, QStringLiteral("21"));
                QMetaObject::invokeMethod(w.findChild<QObject *>(QStringLiteral("layout")), "cellEdited",
                                          Q_ARG(int, 3), Q_ARG(int, 0));
                QVERIFY(QFileInfo::exists(layoutpad()));
            }
            if (terugveranderen) {
                tel->setFocus();
                tel->selectAll();
                qortest::typen(QStringLiteral("0301111111"));   // not confirmed
            }
            kind<QPushButton>(w, annuleren ? "Command2" : "Command1")->click();
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(qortest::readAll(inipad()), voor);
        QVERIFY(!QFileInfo::exists(layoutpad()));
        QCOMPARE(globals().herstartnodig, 0);
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
    }

    // Every bounded number box refuses, with a message, a value outside its
    // bounds or no whole number, and shows what it held; nothing reaches the
    // file. A value within the bounds is stored.
    void boundedNumbersAreRefused_data()
    {
        QTest::addColumn<QString>("veld");
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<bool>("aanvaard");
        QTest::newRow("decimalen 5") << QStringLiteral("Text3") << QStringLiteral("5") << false;
        QTest::newRow("decimalen -1") << QStringLiteral("Text3") << QStringLiteral("-1") << false;
        QTest::newRow("decimalen 2") << QStringLiteral("Text3") << QStringLiteral("2") << true;
        QTest::newRow("kopieen abc") << QStringLiteral("Text2") << QStringLiteral("abc") << false;
        QTest::newRow("witregel 40000") << QStringLiteral("Text6") << QStringLiteral("40000") << false;
        QTest::newRow("witregel 10") << QStringLiteral("Text6") << QStringLiteral("10") << true;
    }
    void boundedNumbersAreRefused()
    {
        QFETCH(QString, veld);
        QFETCH(QString, getypt);
        QFETCH(bool, aanvaard);
        schrijf("Decimalen", QStringLiteral("1"));
        schrijf("Nkopie", QStringLiteral("1"));
        schrijf("Witregel", QStringLiteral("3"));
        const QByteArray voor = qortest::readAll(inipad());
        instellingen w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *box = kind<QLineEdit>(w, veld.toLatin1().constData());
        const QString eerst = box->text();
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
        box->selectAll();
        qortest::typen(getypt);
        m_dialogs->messageAnswers << MsgResult::Ok;
        QTest::keyClick(box, Qt::Key_Return);
        if (aanvaard) {
            QVERIFY(m_dialogs->shown.isEmpty());
            QCOMPARE(box->text(), getypt);
            QVERIFY(qortest::readAll(inipad()) != voor);
            return;
        }
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY2(m_dialogs->messages().first().contains(QLatin1Char('"') + getypt + QLatin1Char('"')),
                 qPrintable(m_dialogs->messages().first()));
        QCOMPARE(box->text(), eerst);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
        QCOMPARE(qortest::readAll(inipad()), voor);
        // Typed again and taken past Enter to OK: refused there too.
        box->selectAll();
        qortest::typen(getypt);
        m_dialogs->messageAnswers << MsgResult::Ok;
        kind<QPushButton>(w, "Command1")->click();
        QVERIFY(w.isVisible());
        QCOMPARE(m_dialogs->messages().size(), 2);
        QCOMPARE(qortest::readAll(inipad()), voor);
    }
    // A value whose store fails is said, stays typed in its box with the
    // keys there, and the file is left as it was; Escape then asks before
    // it drops it. Once the disk takes it, Enter stores it.
    void failedStoreIsSaidAndKept()
    {
        schrijf("Nkopie", QStringLiteral("1"));
        const QByteArray voor = qortest::readAll(inipad());
        instellingen w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *tel = kind<QLineEdit>(w, "Text4");
        tel->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tel));
        qortest::typen(QStringLiteral("0331234567"));
        {
            faults::FailingWrites vol(faults::Writer::File);
            m_dialogs->messageAnswers << MsgResult::Ok;
            QTest::keyClick(tel, Qt::Key_Return);
        }
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY2(m_dialogs->messages().first().contains(QStringLiteral("niet opgeslagen")),
                 qPrintable(m_dialogs->messages().first()));
        QCOMPARE(qortest::readAll(inipad()), voor);
        QCOMPARE(tel->text(), QStringLiteral("0331234567"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tel));
        m_dialogs->messageAnswers << MsgResult::No;   // "Het venster sluiten ...?" Nee
        w.reject();
        QVERIFY(w.isVisible());
        QCOMPARE(m_dialogs->messages().size(), 2);
        QTest::keyClick(tel, Qt::Key_Return);
        QCOMPARE(lees("Inkorfleider"), QStringLiteral("0331234567"));
    }
};

QTEST_MAIN(TestInstellingen)
#include "tst_gui_instellingen.moc"
