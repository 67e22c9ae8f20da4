// The control lists' window: "Print lijst" with no list kind chosen says
// what to choose, before any other question.

#include "championships/windows/kontrolevenster.h"
#include "platform/windows/dialogs.h"

#include "coresupport.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace qor;

class TestGuiKontrole : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
    }
    void cleanup()
    {
        setDialogService(nullptr);
        m_folder.reset();
    }

    void printWithoutAKindSaysWhatToChoose()
    {
        Kontrole w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (auto *o : w.findChildren<QRadioButton *>())
            QVERIFY(!o->isChecked());
        m_dialogs->messageAnswers << MsgResult::Ok;
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.first().kind, QStringLiteral("message"));
        QCOMPARE(m_dialogs->shown.first().text, QStringLiteral("Kies eerst welke kontrole lijst u wilt printen."));
        QVERIFY(m_dialogs->unexpected.isEmpty());
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(TestGuiKontrole)
#include "tst_gui_kontrole.moc"
