// The Tipes print receiver on a simulated device: the device asks with "@"
// whether the printer listens, is answered with XON, and holds its stream
// back with XOFF and XON on the line; those two never reach the text.

#include "clocks/support_clocksim.h"
#include "clocks/windows/leestipes.h"
#include "core/globals.h"
#include "platform/windows/dialogs.h"

#include "coresupport.h"
#include "testsupport.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

using namespace qor;
using namespace qor::clocks;

class TestGuiLeesTipes : public QObject {
    Q_OBJECT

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
        auto *scherm = venster.findChild<QRadioButton *>(QStringLiteral("Option6"));
        QTest::mouseClick(scherm, Qt::LeftButton, {}, QPoint(8, scherm->height() / 2));
        QVERIFY(scherm->isChecked());
        auto *tekst = venster.findChild<QPlainTextEdit *>(QStringLiteral("Textbox"));
        QTRY_VERIFY(!tekst->toPlainText().isEmpty());
        QCOMPARE(tekst->toPlainText().trimmed(), QStringLiteral("ABC"));
        QVERIFY(apparaat.ontvangen().startsWith('\x11'));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
};

QTEST_MAIN(TestGuiLeesTipes)
#include "tst_gui_leestipes.moc"
