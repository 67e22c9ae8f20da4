// The special prize window: "Annuleren / stoppen" discards what was typed,
// "Instellingen opslaan" saves the three tables and the zone border and asks
// for a restart; a refused club number changes nothing.

#include "coresupport.h"
#include "support_racestores.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/shared.h"
#include "platform/windows/dialogs.h"
#include "race_setup/special.h"
#include "race_setup/windows/special.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;

class TestGuiSpecial : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        QVERIFY(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Zonegrens"), QStringLiteral("80")));
    }
    void cleanup()
    {
        setDialogService(nullptr);
        resetShared();
        m_folder.reset();
    }

    void cancelDiscards()
    {
        Special w;
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("Text6"))->text(), QStringLiteral("80"));
        w.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        w.prijzen().setTextMatrix(1, 0, QStringLiteral("3"));
        w.findChild<QLineEdit *>(QStringLiteral("Text6"))->setText(QStringLiteral("95"));
        globals().herstartnodig = -1;
        w.findChild<QPushButton *>(QStringLiteral("Command11"))->click();
        QVERIFY(!QFile::exists(special::prijzenbestand()));
        QCOMPARE(leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Zonegrens")), QStringLiteral("80"));
        QCOMPARE(globals().herstartnodig, 0);
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void saveKeepsTablesAndBorder()
    {
        {
            Special w;
            w.findChild<QPushButton *>(QStringLiteral("Command3"))->click();
            w.ringen().setTextMatrix(1, 0, QStringLiteral("2023"));
            w.findChild<QLineEdit *>(QStringLiteral("Text6"))->setText(QStringLiteral("95"));
            w.findChild<QPushButton *>(QStringLiteral("Command10"))->click();
        }
        QCOMPARE(globals().herstartnodig, -1);
        QCOMPARE(leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Zonegrens")), QStringLiteral("95"));
        Special opnieuw;
        QCOMPARE(opnieuw.ringen().textMatrix(1, 0), QStringLiteral("2023"));
        QCOMPARE(opnieuw.ringen().textMatrix(0, 1), QStringLiteral("start serie"));
        opnieuw.findChild<QPushButton *>(QStringLiteral("Command11"))->click();
    }

    void refusedClubNumber()
    {
        QVERIFY(qortest::maakLidStore(m_folder->path()));
        Special w;
        w.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("12345"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        w.findChild<QPushButton *>(QStringLiteral("Command7"))->click();
        QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Invoer NPO-vernr. moet 4 karakters lang zijn")});
        w.findChild<QPushButton *>(QStringLiteral("Command11"))->click();
    }

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
};

QTEST_MAIN(TestGuiSpecial)
#include "tst_gui_special.moc"
