// The release-site window: its buttons side by side once the window has its
// size (they were recorded before the layout placed them).

#include "core/globals.h"
#include "race_setup/releasesites.h"
#include "race_setup/windows/losplaats.h"
#include "platform/windows/dialogs.h"

#include "coresupport.h"

#include <QPushButton>
#include <QtTest>

using namespace qor;

class TestGuiLosplaats : public QObject {
    Q_OBJECT
    std::unique_ptr<qortest::ProgramFolder> m_folder;

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        setDialogService(std::make_shared<ScriptedDialogs>());
        losplaats::ontladen();
        globals().taakgesloten = -1;
    }
    void cleanup()
    {
        losplaats::ontladen();
        setDialogService(nullptr);
        m_folder.reset();
    }

    void buttonsSideBySide()
    {
        Losplaats w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QList<QPushButton *> knoppen = w.findChildren<QPushButton *>();
        QCOMPARE(knoppen.size(), 7);
        for (QPushButton *a : knoppen)
            for (QPushButton *b : knoppen)
                if (a != b)
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + " / " + b->objectName()));
    }
};

QTEST_MAIN(TestGuiLosplaats)
#include "tst_gui_losplaats.moc"
