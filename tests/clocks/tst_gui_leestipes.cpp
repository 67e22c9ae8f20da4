// The Tipes print receiver on a simulated device: the device asks with "@"
// whether the printer listens, is answered with XON, and holds its stream
// back with XOFF and XON on the line; those two never reach the text. Every
// page it ends with a form feed is a PDF of its own that replaces no other.

#include "clocks/support_clocksim.h"
#include "clocks/koppelingen.h"
#include "clocks/windows/leestipes.h"
#include "core/globals.h"
#include "platform/clock.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/documentfolder.h"
#include "platform/windows/pageprinter.h"

#include "coresupport.h"
#include "testsupport.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QAbstractButton>
#include <QRadioButton>
#include <QtTest>

using namespace qor;
using namespace qor::clocks;

class TestGuiLeesTipes : public QObject {
    Q_OBJECT

    // "Via beeldscherm printen", clicked on its round button.
    static void schermKiezen(LeesTipes &venster)
    {
        auto *scherm = venster.findChild<QRadioButton *>(QStringLiteral("Option6"));
        QTest::mouseClick(scherm, Qt::LeftButton, {}, QPoint(8, scherm->height() / 2));
        QVERIFY(scherm->isChecked());
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        globals().leestipespoort = 1;
    }
    void cleanup()
    {
        setDocumentFolder(QString());
        printer().forgetOutput();
        setDialogService(nullptr);
        m_folder.reset();
    }

    void flowControlBytesAreNotPrinted()
    {
        clocksim::ScriptApparaat apparaat;
        // Asks until it hears XON, then prints a line it holds back once.
        apparaat.hello("@").na(1, QByteArray("A\x13" "B\x11" "C\r"));
        clocksim::Testopstelling opstelling(apparaat.pad());
        LeesTipes venster;
        QVERIFY(venster.poortOpen());
        venster.show();
        schermKiezen(venster);
        auto *tekst = venster.findChild<QPlainTextEdit *>(QStringLiteral("Textbox"));
        QTRY_VERIFY(!tekst->toPlainText().isEmpty());
        QCOMPARE(tekst->toPlainText().trimmed(), QStringLiteral("ABC"));
        QVERIFY(apparaat.ontvangen().startsWith('\x11'));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // The window opens maximised with its controls spread over it; the port
    // box opens the port when its number is complete (Enter or leaving the
    // box), not at its first digit.
    void opensMaximisedAndTakesThePortWhenComplete()
    {
        clocksim::ScriptApparaat apparaat;
        apparaat.hello("@");
        clocksim::Testopstelling opstelling(apparaat.pad());
        // Ports from 20 on are not there; the device is on the others.
        koppelingen().poortpad = [pad = apparaat.pad()](int n) {
            return n >= 20 ? QStringLiteral("/dev/geen-poort") : pad;
        };
        LeesTipes venster;
        venster.show();
        QTRY_VERIFY(venster.isMaximized() && venster.width() > 716);
        auto *klaar = venster.findChild<QAbstractButton *>(QStringLiteral("Command2"));
        QTRY_VERIFY(venster.width() - klaar->geometry().right() < 20);
        QVERIFY(venster.poortOpen());
        auto *poort = venster.findChild<QLineEdit *>(QStringLiteral("Text1"));
        poort->setFocus();
        poort->selectAll();
        QTest::keyClicks(poort, QStringLiteral("20"));
        QVERIFY(m_dialogs->shown.isEmpty());
        QVERIFY(venster.poortOpen());
        m_dialogs->messageAnswers << MsgResult::Ok;
        QTest::keyClick(poort, Qt::Key_Return);
        QCOMPARE(m_dialogs->messages(), QStringList{"Op deze machine is comm.poort:  20 niet beschikbaar"});
        QCOMPARE(globals().leestipespoort, qint16(20));
        QVERIFY(venster.isVisible());
        poort->selectAll();
        QTest::keyClicks(poort, QStringLiteral("21"));
        QCOMPARE(m_dialogs->messages().size(), 1);
        m_dialogs->messageAnswers << MsgResult::Ok;
        venster.findChild<QRadioButton *>(QStringLiteral("Option6"))->setFocus();   // leaving the box
        QTRY_COMPARE(m_dialogs->messages().size(), 2);
        QCOMPARE(m_dialogs->messages().last(), QStringLiteral("Op deze machine is comm.poort:  21 niet beschikbaar"));
        QCOMPARE(globals().leestipespoort, qint16(21));
    }

    // Three pages in printer mode, a PDF of an earlier session already in
    // "output": each page is written under a name of its own, the earlier
    // file stays as it was, and the collected text printed by "Printen"
    // takes a name of its own too.
    void everyPageItsOwnPdf()
    {
        const QString map = m_folder->file(QStringLiteral("output"));
        QVERIFY(QDir().mkpath(map));
        setDocumentFolder(map);
        printer().forgetOutput();
        QVERIFY(printer().kiesPrinter(QString()));
        const QString dag = Clock::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const auto pdf = [&](int n) {
            return map + QStringLiteral("/Tipes printopdracht %1 %2.pdf").arg(dag).arg(n, 3, 10, QLatin1Char('0'));
        };
        QVERIFY(qortest::writeAll(pdf(1), "eerder"));

        clocksim::ScriptApparaat apparaat;
        apparaat.hello("@").na(1, QByteArray("UITSLAG A\r\nREGEL 2\r\n\x0c" "KLOKSTAAT B\r\n\x0c" "LIJST C\r\n\x0c"));
        clocksim::Testopstelling opstelling(apparaat.pad());
        LeesTipes venster;
        QVERIFY(venster.poortOpen());
        venster.show();
        QTRY_VERIFY(QFile::exists(pdf(4)));
        QCOMPARE(qortest::readAll(pdf(1)), QByteArray("eerder"));
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        const QString a = qortest::pdfTekst(pdf(2));
        if (a.isEmpty())
            QSKIP("pdftotext not installed");
        QVERIFY(a.contains(QStringLiteral("UITSLAG A")) && a.contains(QStringLiteral("REGEL 2")));
        QVERIFY(!a.contains(QStringLiteral("KLOKSTAAT")));
        QVERIFY(qortest::pdfTekst(pdf(3)).contains(QStringLiteral("KLOKSTAAT B")));
        QVERIFY(qortest::pdfTekst(pdf(4)).contains(QStringLiteral("LIJST C")));

        // "Printen" with nothing collected says so and writes nothing.
        schermKiezen(venster);
        auto *scherm = venster.findChild<QPlainTextEdit *>(QStringLiteral("Textbox"));
        scherm->clear();
        auto *printen = venster.findChild<QAbstractButton *>(QStringLiteral("Command1"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        QTest::mouseClick(printen, Qt::LeftButton);
        QCOMPARE(m_dialogs->messages(),
                 QStringList{"Er is nog geen printopdracht van de klok ontvangen: er is niets afgedrukt."});
        QVERIFY(!QFile::exists(pdf(5)));
        // "Printen" of what the screen collected: its own file again, named.
        scherm->setPlainText(QStringLiteral("OP HET SCHERM"));
        m_dialogs->messageAnswers << MsgResult::Ok;   // the printer is on and has paper
        QTest::mouseClick(printen, Qt::LeftButton);
        QVERIFY(qortest::pdfTekst(pdf(5)).contains(QStringLiteral("OP HET SCHERM")));
        QCOMPARE(m_dialogs->uitkomsten().last(), QStringLiteral("Geschreven: ") + QDir::toNativeSeparators(pdf(5)));
        QVERIFY(qortest::pdfTekst(pdf(4)).contains(QStringLiteral("LIJST C")));
    }

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
};

QTEST_MAIN(TestGuiLeesTipes)
#include "tst_gui_leestipes.moc"
