#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "platform/windows/qtnederlands.h"
#include "printsupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

using namespace qor;

class TestDialogs : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedDialogs> script;

    // Clicks the button with `text` on the next modal box once it shows.
    template <typename Box>
    void clickLater(const QString &text, QStringList *seen)
    {
        QTimer::singleShot(0, this, [=] {
            auto *box = qobject_cast<Box *>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (auto *button : box->template findChildren<QPushButton *>()) {
                const QString tekst = QString(button->text()).remove(QLatin1Char('&'));
                *seen << tekst;
                if (tekst == text)
                    QTimer::singleShot(0, button, &QPushButton::click);
            }
        });
    }

private slots:
    void init()
    {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("QOR2000 test"));
        script = std::make_shared<ScriptedDialogs>();
        setDialogService(script);
    }
    void cleanup() { setDialogService(nullptr); }

    void messageWithoutTitleShowsApplicationTitle()
    {
        script->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        QCOMPARE(msgbox(QStringLiteral("Klaar."), MsgIcon::Information), MsgResult::Ok);
        msgbox(QStringLiteral("Eigen titel"), MsgIcon::None, QStringLiteral("Let op"));
        QCOMPARE(script->shown.size(), 2);
        QCOMPARE(script->shown[0].title, QStringLiteral("QOR2000 test"));
        QCOMPARE(script->shown[0].icon, MsgIcon::Information);
        QCOMPARE(script->shown[1].title, QStringLiteral("Let op"));
        QCOMPARE(script->messages(), QStringList({"Klaar.", "Eigen titel"}));
    }

    // A message without a title of its own shows the program's name, never
    // the caption of the window it is asked from (a window caption such as
    // "Bezig met: ..." says what the window is doing); one with a title keeps
    // it; one without an icon carries that of its kind. Through the
    // shorthand and through the real box called with the window as parent.
    void messageWithoutTitleNeverTakesTheWindowCaption_data()
    {
        QTest::addColumn<bool>("echt");          // the real message box
        QTest::addColumn<QString>("titel");      // the message's own title
        QTest::addColumn<QString>("getoond");
        QTest::newRow("shorthand, no title") << false << QString() << "QOR2000 test";
        QTest::newRow("shorthand, own title") << false << "Eigen titel" << "Eigen titel";
        QTest::newRow("real box, no title") << true << QString() << "QOR2000 test";
        QTest::newRow("real box, own title") << true << "Eigen titel" << "Eigen titel";
    }

    void messageWithoutTitleNeverTakesTheWindowCaption()
    {
        QFETCH(bool, echt);
        QFETCH(QString, titel);
        QFETCH(QString, getoond);
        QWidget venster;
        venster.setWindowTitle(QStringLiteral("Bezig met: A01, NOYON, Aantal poulestaten ingevoerd: 0"));
        venster.show();
        QApplication::setActiveWindow(&venster);
        QTRY_COMPARE(QApplication::activeWindow(), &venster);
        const QString tekst = QStringLiteral("Het aantal duiven op deze poul is groter dan  toegestaan!");
        if (!echt) {
            script->messageAnswers = {MsgResult::Ok, MsgResult::Yes};
            msgbox(tekst, MsgIcon::None, titel);
            (void)askYesNo(QStringLiteral("Dubbele ring toevoegen?"), titel, MsgIcon::None);
            QCOMPARE(script->shown.size(), 2);
            QCOMPARE(script->shown[0].title, getoond);
            QCOMPARE(script->shown[0].icon, MsgIcon::Information);
            QCOMPARE(script->shown[1].title, getoond);
            QCOMPARE(script->shown[1].icon, MsgIcon::Question);
            return;
        }
        setDialogService(nullptr);
        QString gezien;
        QTimer::singleShot(0, this, [&gezien] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                gezien = w->windowTitle();
                QTest::keyClick(w, Qt::Key_Return);
            }
        });
        (void)dialogs().message(&venster, tekst, titel, MsgIcon::None);
        QCOMPARE(gezien, getoond);
    }

    // The line of what a command wrote never hides a control nor takes the
    // click meant for it: it lies below the window where the screen has room,
    // else inside it where no control is (over a table when the window is
    // full of controls), and lets clicks through.
    void outcomeNoteCoversNoControl_data()
    {
        QTest::addColumn<QRect>("vlak");
        QTest::addColumn<int>("knoppenbreedte");   // per cent of the window's width
        QTest::addColumn<bool>("tabelVrij");
        QTest::addColumn<QString>("tekst");
        const QString kort = QStringLiteral("Geschreven: /qor/Inkorven/DA24-12340001.PDF");
        // Wider than the screen on one line: the reason at its end was cut.
        const QString lang = QStringLiteral("Opnieuw geschreven (de vorige afdruk is vervangen): "
                                            "/qor/Inkorven/DV01-22010003.PDF, niet op papier: er is geen "
                                            "printer gekozen (2 kopieën gevraagd)");
        QTest::newRow("room below the window") << QRect(40, 40, 420, 300) << 100 << true << kort;
        QTest::newRow("window filling the screen, room beside its buttons") << QRect() << 60 << true << kort;
        QTest::newRow("window full of controls") << QRect() << 100 << false << kort;
        // Wrapped, it is too tall for the strip beside the buttons: over the
        // table then, never over a button.
        QTest::newRow("long line, room beside the buttons") << QRect() << 60 << false << lang;
        QTest::newRow("long line, window full of controls") << QRect() << 100 << false << lang;
    }
    void outcomeNoteCoversNoControl()
    {
        QFETCH(QRect, vlak);
        QFETCH(int, knoppenbreedte);
        QFETCH(bool, tabelVrij);
        QFETCH(QString, tekst);
        setDialogService(nullptr);
        QWidget venster;
        venster.setWindowTitle(QStringLiteral("Duiven inkorven"));
        const QRect scherm = QGuiApplication::primaryScreen()->availableGeometry();
        venster.setGeometry(vlak.isValid() ? vlak : scherm);
        // A table over the window and a row of buttons at its foot, the
        // middle one where the note used to lie.
        auto *tabel = new QTableWidget(20, 4, &venster);
        tabel->setGeometry(0, 0, venster.width(), venster.height() - 50);
        QList<QPushButton *> knoppen;
        const QStringList namen{QStringLiteral("Vorige"), QStringLiteral("Volgende deelnemer"), QStringLiteral("Klaar / OK")};
        const int breed = venster.width() * knoppenbreedte / 100 / 3;
        for (int i = 0; i < 3; ++i) {
            knoppen << new QPushButton(namen.at(i), &venster);
            knoppen.last()->setGeometry(i * breed + 4, venster.height() - 44, breed - 8, 36);
        }
        int geklikt = 0;
        connect(knoppen.at(1), &QPushButton::clicked, this, [&geklikt] { ++geklikt; });
        venster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&venster));

        dialogs().uitkomst(&venster, tekst);
        QLabel *nota = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("qorUitkomst"))
                nota = qobject_cast<QLabel *>(w);
        QVERIFY(nota);
        QTRY_VERIFY(nota->isVisible());
        const QRect notavlak = nota->geometry();
        QVERIFY(scherm.contains(notavlak));
        // Every word shows: the text, wrapped as the note wraps it, fits the
        // room inside its frame and margin.
        QCOMPARE(nota->text(), tekst);
        // A framed label with no indent of its own sets its text in by half an 'x'.
        const int inspringen = nota->indent() >= 0 ? nota->indent() : nota->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        const QRect binnen = nota->contentsRect().adjusted(nota->margin() + inspringen, nota->margin(), -nota->margin(), -nota->margin());
        const QRect nodig = nota->fontMetrics().boundingRect(QRect(QPoint(0, 0), QSize(binnen.width(), 10000)),
                                                             Qt::TextWordWrap, tekst);
        QVERIFY2(nodig.width() <= binnen.width() && nodig.height() <= binnen.height(),
                 qPrintable(QStringLiteral("%1x%2 needed in %3x%4").arg(nodig.width()).arg(nodig.height())
                                .arg(binnen.width()).arg(binnen.height())));
        QList<QWidget *> controls;
        for (QPushButton *k : knoppen)
            controls << k;
        if (tabelVrij)
            controls << tabel;
        for (QWidget *c : controls) {
            const QRect r(c->mapToGlobal(QPoint(0, 0)), c->size());
            QVERIFY2(!r.intersects(notavlak), qPrintable(QStringLiteral("%1 under the note").arg(c->metaObject()->className())));
        }
        QVERIFY(nota->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(nota->windowFlags() & Qt::WindowTransparentForInput);

        // The click on "Volgende deelnemer" reaches it while the note shows.
        const QPoint midden = knoppen.at(1)->rect().center();
        QCOMPARE(QApplication::widgetAt(knoppen.at(1)->mapToGlobal(midden)), knoppen.at(1));
        QTest::mouseClick(venster.windowHandle(), Qt::LeftButton, {}, knoppen.at(1)->mapTo(&venster, midden));
        QTRY_COMPARE(geklikt, 1);
        QVERIFY(nota->isVisible());
        // The window going on wipes it at once.
        dialogs().uitkomstWissen();
        QVERIFY(!nota->isVisible());
    }

    void showErrorText()
    {
        script->messageAnswers = {MsgResult::Ok};
        showError(53, QStringLiteral("File not found"), QStringLiteral("leesini"));
        QCOMPARE(script->shown.size(), 1);
        const ShownDialog &d = script->shown.first();
        QCOMPARE(d.text, QStringLiteral("Error-nr:53, File not found, in module: leesini"));
        QCOMPARE(d.title, QStringLiteral("Fout opgetreden / Error melding"));
        QCOMPARE(d.icon, MsgIcon::Critical);
        QVERIFY(script->sawMessage(QStringLiteral("in module: leesini")));
        QVERIFY(!script->sawMessage(QStringLiteral("nergens")));
    }

    void scriptedAnswersInOrder()
    {
        script->messageAnswers = {MsgResult::No, MsgResult::Cancel};
        QVERIFY(!askYesNo(QStringLiteral("Doorgaan?"), QStringLiteral("Vraag")));
        QCOMPARE(msgbox(QStringLiteral("Opslaan?"), MsgIcon::Question, QString(), MsgButtons::YesNoCancel),
                 MsgResult::Cancel);
        QCOMPARE(script->shown[0].buttons, MsgButtons::YesNo);
        QCOMPARE(script->shown[0].icon, MsgIcon::Question);
    }

    void scriptedInput()
    {
        script->inputAnswers = {QStringLiteral("1234"), ScriptedDialogs::kCancel, ScriptedDialogs::kProposed};
        QString value = QStringLiteral("0");
        QVERIFY(dialogs().input(nullptr, QStringLiteral("Lidnummer?"), QStringLiteral("Zoeken"), value));
        QCOMPARE(value, QStringLiteral("1234"));
        QVERIFY(!dialogs().input(nullptr, QStringLiteral("Nog een?"), QStringLiteral("Zoeken"), value));
        QCOMPARE(value, QStringLiteral("1234"));
        value = QStringLiteral("voorstel");
        QVERIFY(dialogs().input(nullptr, QStringLiteral("Naam?"), QStringLiteral("Opslaan"), value));
        QCOMPARE(value, QStringLiteral("voorstel"));
        QCOMPARE(script->shown[1].kind, QStringLiteral("input"));
        QCOMPARE(script->shown[1].text, QStringLiteral("Nog een?"));
    }

    void scriptedFilesAndPrinter()
    {
        script->fileAnswers = {QStringLiteral("/tmp/a.grd"), QStringLiteral("/tmp/b.xlsx"), QString()};
        script->printAnswers = {false};
        QCOMPARE(dialogs().openFile(nullptr, QStringLiteral("Open"), {}, QStringLiteral("Grid (*.grd)")),
                 QStringLiteral("/tmp/a.grd"));
        QCOMPARE(dialogs().saveFile(nullptr, QStringLiteral("Opslaan"), {}, {}), QStringLiteral("/tmp/b.xlsx"));
        QCOMPARE(dialogs().folder(nullptr, QStringLiteral("Map"), {}), QString());
        QVERIFY(!dialogs().printSetup(nullptr, QStringLiteral("Kies de gewenste printer!")));
        QStringList kinds;
        for (const auto &d : script->shown)
            kinds << d.kind;
        QCOMPARE(kinds, QStringList({"open", "save", "folder", "print"}));
        QCOMPARE(script->shown.last().title, QStringLiteral("Kies de gewenste printer!"));
        QVERIFY(script->messages().isEmpty());
    }

    // A dialog nobody queued an answer for is reported with its text and
    // answered the cautious way, so nothing is overwritten behind the test's back.
    void unexpectedDialogsAreReportedAndRefused()
    {
        QStringList reported;
        script->onUnexpected = [&](const QString &what) { reported << what; };
        QVERIFY(!askYesNo(QStringLiteral("Overschrijven?"), QStringLiteral("Bestand bestaat")));
        QCOMPARE(msgbox(QStringLiteral("Verder?"), MsgIcon::None, QString(), MsgButtons::OkCancel),
                 MsgResult::Cancel);
        QCOMPARE(msgbox(QStringLiteral("Opslaan?"), MsgIcon::None, QString(), MsgButtons::YesNoCancel),
                 MsgResult::Cancel);
        QCOMPARE(msgbox(QStringLiteral("Klaar.")), MsgResult::Ok);
        QString value = QStringLiteral("standaard");
        QVERIFY(!dialogs().input(nullptr, QStringLiteral("Naam?"), QStringLiteral("Invoer"), value));
        QCOMPARE(value, QStringLiteral("standaard"));
        QCOMPARE(dialogs().saveFile(nullptr, QStringLiteral("Opslaan als"), {}, {}), QString());
        QVERIFY(!dialogs().printSetup(nullptr, QStringLiteral("Printer")));
        QCOMPARE(reported.size(), 7);
        QCOMPARE(reported.first(), QStringLiteral("Unexpected message dialog \"Bestand bestaat\": Overschrijven?"));
        QVERIFY(reported[4].contains(QStringLiteral("Naam?")));
        QCOMPARE(script->unexpected, reported);
    }

    // The real boxes: Dutch buttons, and the clicked one is the answer.
    void realMessageBoxButtons_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("result");
        QTest::newRow("yes/no, no") << int(MsgButtons::YesNo) << "Nee" << QStringList({"Ja", "Nee"})
                                    << int(MsgResult::No);
        QTest::newRow("yes/no/cancel, cancel")
            << int(MsgButtons::YesNoCancel) << "Annuleren" << QStringList({"Ja", "Nee", "Annuleren"})
            << int(MsgResult::Cancel);
        QTest::newRow("ok/cancel, ok") << int(MsgButtons::OkCancel) << "OK" << QStringList({"OK", "Annuleren"})
                                       << int(MsgResult::Ok);
    }
    void realMessageBoxButtons()
    {
        QFETCH(int, buttons);
        QFETCH(QString, click);
        QFETCH(QStringList, texts);
        QFETCH(int, result);
        setDialogService(nullptr);
        QStringList seen;
        QString title;
        clickLater<QMessageBox>(click, &seen);
        QTimer::singleShot(0, this, [&] {
            if (auto *w = QApplication::activeModalWidget())
                title = w->windowTitle();
        });
        const MsgResult answer = msgbox(QStringLiteral("Vraag"), MsgIcon::Question, QString(), MsgButtons(buttons));
        QCOMPARE(int(answer), result);
        seen.sort();
        texts.sort();
        QCOMPARE(seen, texts);
        QCOMPARE(title, QStringLiteral("QOR2000 test"));
    }

    // Enter, the habitual key, presses the default button: "Nee" (or
    // "Annuleren") for a question that ends, discards or restarts work.
    void realMessageBoxEnterPressesTheDefault_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("standaard");
        QTest::addColumn<int>("result");
        QTest::newRow("yes/no") << int(MsgButtons::YesNo) << int(MsgDefault::Yes) << int(MsgResult::Yes);
        QTest::newRow("yes/no, default no") << int(MsgButtons::YesNo) << int(MsgDefault::No) << int(MsgResult::No);
        QTest::newRow("yes/no/cancel, default no")
            << int(MsgButtons::YesNoCancel) << int(MsgDefault::No) << int(MsgResult::No);
        QTest::newRow("ok/cancel, default no")
            << int(MsgButtons::OkCancel) << int(MsgDefault::No) << int(MsgResult::Cancel);
        QTest::newRow("ok") << int(MsgButtons::Ok) << int(MsgDefault::No) << int(MsgResult::Ok);
    }
    void realMessageBoxEnterPressesTheDefault()
    {
        QFETCH(int, buttons);
        QFETCH(int, standaard);
        QFETCH(int, result);
        setDialogService(nullptr);
        QTimer::singleShot(0, this, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                QTest::keyClick(w, Qt::Key_Return);
        });
        QCOMPARE(int(msgbox(QStringLiteral("Vraag"), MsgIcon::Question, QString(), MsgButtons(buttons),
                            MsgDefault(standaard))),
                 result);
    }

    // The first letter of a button chooses it, as the letters of a question
    // do on every desktop: "N" is "Nee" also where "Ja" is the default, and
    // a letter the box has no button for chooses nothing.
    void realMessageBoxLetters_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("standaard");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("result");
        QTest::newRow("n on a yes/no") << int(MsgButtons::YesNo) << int(MsgDefault::Yes) << "n" << int(MsgResult::No);
        QTest::newRow("j on a yes/no, default no")
            << int(MsgButtons::YesNo) << int(MsgDefault::No) << "j" << int(MsgResult::Yes);
        QTest::newRow("capital N") << int(MsgButtons::YesNoCancel) << int(MsgDefault::Yes) << "N" << int(MsgResult::No);
        QTest::newRow("a on yes/no/cancel")
            << int(MsgButtons::YesNoCancel) << int(MsgDefault::Yes) << "a" << int(MsgResult::Cancel);
        QTest::newRow("a stray letter, then j") << int(MsgButtons::YesNo) << int(MsgDefault::No) << "xj"
                                                << int(MsgResult::Yes);
        QTest::newRow("o on ok/cancel") << int(MsgButtons::OkCancel) << int(MsgDefault::No) << "o" << int(MsgResult::Ok);
    }
    void realMessageBoxLetters()
    {
        QFETCH(int, buttons);
        QFETCH(int, standaard);
        QFETCH(QString, letters);
        QFETCH(int, result);
        setDialogService(nullptr);
        QTimer::singleShot(0, this, [letters] {
            if (QWidget *w = QApplication::activeModalWidget())
                QTest::keyClicks(w->focusWidget() ? w->focusWidget() : w, letters);
        });
        QCOMPARE(int(msgbox(QStringLiteral("Vraag"), MsgIcon::Question, QString(), MsgButtons(buttons),
                            MsgDefault(standaard))),
                 result);
    }

    // A short message or question under a long title: the box is wide enough
    // for the title in a title bar's bolder font beside the bar's buttons.
    void realBoxFitsItsTitle_data()
    {
        QTest::addColumn<bool>("vraag");
        QTest::newRow("message") << false;
        QTest::newRow("input") << true;
    }

    void realBoxFitsItsTitle()
    {
        QFETCH(bool, vraag);
        setDialogService(nullptr);
        const QString titel = QStringLiteral(" [ Kampioenschappen opruimen: Opruimen is klaar. ] ");
        int breedte = 0;
        QTimer::singleShot(0, this, [&breedte] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                breedte = w->width();
                QTest::keyClick(w, Qt::Key_Escape);
            }
        });
        if (vraag) {
            QString antwoord;
            (void)dialogs().input(nullptr, QStringLiteral("Nr?"), titel, antwoord);
        } else {
            msgbox(QStringLiteral("Klaar."), MsgIcon::None, titel);
        }
        QFont kop = QApplication::font();
        kop.setBold(true);
        QVERIFY2(breedte >= QFontMetrics(kop).horizontalAdvance(titel) + 100, qPrintable(QString::number(breedte)));
    }

    // A run's closing message naming many files is taller than the screen:
    // its first line and its OK button stay on screen, the file lines scroll,
    // and Enter still answers it. A short message keeps its one text.
    void realMessageFitsTheScreen_data()
    {
        QTest::addColumn<int>("regels");
        QTest::newRow("40 file lines") << 40;
        QTest::newRow("200 file lines") << 200;
        QTest::newRow("3 file lines") << 3;
    }

    void realMessageFitsTheScreen()
    {
        QFETCH(int, regels);
        setDialogService(nullptr);
        QStringList bestanden;
        for (int i = 1; i <= regels; ++i)
            bestanden << QStringLiteral("Opnieuw geschreven (de vorige afdruk is vervangen): "
                                        "/home/secretaris/verenigingen/snelle-vlucht/program/output/"
                                        "A01-V%1-QUIEVRAIN-verdeelstaat-per-vereniging.pdf")
                             .arg(i, 2, 10, QLatin1Char('0'));
        const QString kop = QStringLiteral("Lijst(en) printen is klaar.");
        QWidget venster;
        venster.resize(600, 400);
        venster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&venster));
        QRect scherm, box, knop;
        QString tekst, tweede;
        // The widest path, and how far the lines can be seen: the part's
        // width, or as far as it scrolls sideways.
        int pad = 0, zichtbaar = 0;
        QTimer::singleShot(0, this, [&] {
            auto *w = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(w);
            if (auto *deel = w->findChild<QScrollArea *>(QStringLiteral("qorMeldingRegels"))) {
                const QFontMetrics fm(deel->widget()->font());
                for (const QString &b : bestanden)
                    pad = std::max(pad, fm.horizontalAdvance(b.section(QLatin1Char(' '), -1)));
                zichtbaar = deel->viewport()->width() + deel->horizontalScrollBar()->maximum();
            }
            scherm = w->screen()->availableGeometry();
            box = w->frameGeometry();
            QAbstractButton *ok = w->buttons().value(0);
            knop = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            tekst = w->text();
            tweede = w->informativeText();
            QTest::keyClick(w, Qt::Key_Return);
        });
        QCOMPARE(msgbox(kop + QStringLiteral("\n\n") + bestanden.join(QLatin1Char('\n')), MsgIcon::Information,
                        QString(), MsgButtons::Ok),
                 MsgResult::Ok);
        QVERIFY2(scherm.contains(box), qPrintable(QStringLiteral("%1 op %2").arg(box.height()).arg(scherm.height())));
        QVERIFY(scherm.contains(knop));
        QVERIFY(box.contains(knop));
        if (regels > 10) {
            QVERIFY2(pad > 0 && zichtbaar >= pad, qPrintable(QStringLiteral("%1 van %2").arg(zichtbaar).arg(pad)));
            QCOMPARE(tekst, kop);
            QCOMPARE(tweede, bestanden.join(QLatin1Char('\n')));
        } else {
            QVERIFY(tekst.startsWith(kop) && tekst.endsWith(bestanden.last()));
            QVERIFY(tweede.isEmpty());
        }
    }

    void realInputBox()
    {
        setDialogService(nullptr);
        QStringList seen;
        clickLater<QInputDialog>(QStringLiteral("Annuleren"), &seen);
        QString value = QStringLiteral("oud");
        QVERIFY(!dialogs().input(nullptr, QStringLiteral("Nieuw?"), QString(), value));
        QCOMPARE(value, QStringLiteral("oud"));
        QVERIFY(seen.contains(QStringLiteral("OK")));
        QVERIFY(seen.contains(QStringLiteral("Annuleren")));
    }

    // A name typed without an extension in the real save dialog gets the one
    // of the file type offered ("leden" -> leden.UDP), also when the question
    // about a file that exists is asked; a name with its own extension is kept.
    void realSaveDialogAddsTheTypesExtension_data()
    {
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<QString>("bestand");
        QTest::addColumn<bool>("bestaat");
        QTest::newRow("zonder extensie") << "leden" << "leden.UDP" << false;
        QTest::newRow("bestaand, Ja") << "leden" << "leden.UDP" << true;
        QTest::newRow("eigen extensie") << "leden.txt" << "leden.txt" << false;
    }
    void realSaveDialogAddsTheTypesExtension()
    {
        QFETCH(QString, getypt);
        QFETCH(QString, bestand);
        QFETCH(bool, bestaat);
        setDialogService(nullptr);
        QTemporaryDir map;
        const QString verwacht = QDir(map.path()).filePath(bestand);
        if (bestaat) {
            QFile f(verwacht);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QStringList vragen;
        QTimer beurt;
        connect(&beurt, &QTimer::timeout, this, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (auto *dialoog = qobject_cast<QFileDialog *>(w)) {
                auto *naam = dialoog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                if (!naam || naam->text() == getypt)
                    return;
                naam->selectAll();
                QTest::keyClicks(naam, getypt);
                QTest::keyClick(naam, Qt::Key_Return);
            } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
                vragen << box->text();
                for (auto *knop : box->findChildren<QPushButton *>())
                    if (QString(knop->text()).remove(QLatin1Char('&')) == QStringLiteral("Ja"))
                        knop->click();
            }
        });
        beurt.start(50);
        const QString pad = dialogs().saveFile(nullptr, QStringLiteral("Ledenbestand Exporteren."),
                                               QDir(map.path()).filePath(QStringLiteral("*.UDP")),
                                               QStringLiteral("UDP bestanden (*.UDP)"));
        beurt.stop();
        QCOMPARE(pad, verwacht);
        QCOMPARE(vragen.size(), bestaat ? 1 : 0);
        if (bestaat)
            QVERIFY(vragen.first().contains(QDir::toNativeSeparators(verwacht)));
    }

    // The file chooser's list headings and "Computer" are Qt's own words:
    // with Qt's Dutch translation loaded they are Dutch too.
    void realFileChooserListInDutch()
    {
        QVERIFY(qtNederlands());
        setDialogService(nullptr);
        QTemporaryDir map;
        QStringList koppen;
        QTimer beurt;
        connect(&beurt, &QTimer::timeout, this, [&] {
            auto *dialoog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialoog)
                return;
            auto *lijst = dialoog->findChild<QTreeView *>(QStringLiteral("treeView"));
            if (!lijst)
                return;
            for (int c = 0; c < lijst->model()->columnCount(); ++c)
                koppen << lijst->model()->headerData(c, Qt::Horizontal).toString();
            dialoog->reject();
        });
        beurt.start(50);
        (void)dialogs().openFile(nullptr, QStringLiteral("Bestand kiezen"), map.path(), QStringLiteral("Alle (*)"));
        beurt.stop();
        QVERIFY2(koppen.size() >= 4, qPrintable(koppen.join(u'|')));
        QCOMPARE(koppen.first(), QStringLiteral("Naam"));
        for (const char *engels : {"Name", "Size", "Date Modified"})
            QVERIFY2(!koppen.contains(QLatin1String(engels)), qPrintable(koppen.join(u'|')));
    }

    // The printer choice by keyboard: the list offers "no printer" and the
    // installed printers with the current choice selected; Down and Enter
    // choose, Escape leaves the choice as it was; a chosen printer that is
    // gone is shown as such, never a file.
    void realPrinterChoiceByKeyboard()
    {
        setDialogService(nullptr);
        QTemporaryDir map;
        qortest::TestPrintersGuard stelsel({QStringLiteral("Kantoor"), QStringLiteral("Zolder")}, map.path());
        printer().forgetOutput();
        QString bewaard = QStringLiteral("<niets>");
        printer().setPrinterkeuzeBewaarder([&bewaard](const QString &naam) {
            bewaard = naam;
            return true;
        });
        auto typ = [this](QList<Qt::Key> toetsen, QStringList *regels = nullptr) {
            QTimer::singleShot(0, this, [=] {
                QWidget *w = QApplication::activeModalWidget();
                auto *lijst = w ? w->findChild<QListWidget *>(QStringLiteral("printerlijst")) : nullptr;
                if (!lijst)
                    return;
                if (regels)
                    for (int i = 0; i < lijst->count(); ++i)
                        *regels << lijst->item(i)->text() + (lijst->currentRow() == i ? QStringLiteral(" <") : QString());
                for (Qt::Key k : toetsen)
                    QTest::keyClick(lijst, k);
            });
        };
        QStringList regels;
        typ({Qt::Key_Down, Qt::Key_Return}, &regels);
        QVERIFY(dialogs().printSetup(nullptr, QStringLiteral("Kies de gewenste printer!")));
        QCOMPARE(regels, (QStringList{"Geen printer (alleen PDF-bestanden) <", "Kantoor", "Zolder"}));
        QCOMPARE(printer().gekozenPrinter(), QStringLiteral("Kantoor"));
        QCOMPARE(bewaard, QStringLiteral("Kantoor"));

        typ({Qt::Key_Down, Qt::Key_Escape});
        QVERIFY(!dialogs().printSetup(nullptr, QString()));
        QCOMPARE(printer().gekozenPrinter(), QStringLiteral("Kantoor"));

        stelsel.printers->namen = {QStringLiteral("Zolder")};
        regels.clear();
        typ({Qt::Key_Up, Qt::Key_Up, Qt::Key_Return}, &regels);
        QVERIFY(dialogs().printSetup(nullptr, QString()));
        QCOMPARE(regels, (QStringList{"Geen printer (alleen PDF-bestanden)", "Zolder", "Kantoor (niet beschikbaar) <"}));
        QCOMPARE(printer().gekozenPrinter(), QString());
        QCOMPARE(bewaard, QString());
        printer().forgetOutput();
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_gui_dialogs.moc"
