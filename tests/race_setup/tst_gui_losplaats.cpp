// The release-site window: its buttons side by side once the window has its
// size (they were recorded before the layout placed them).

#include "core/globals.h"
#include "platform/faults.h"
#include "race_setup/koppelingen.h"
#include "race_setup/releasesites.h"
#include "race_setup/windows/losplaats.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"

#include "coresupport.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace qor;

class TestGuiLosplaats : public QObject {
    Q_OBJECT
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        printer().forgetOutput();
        losplaats::ontladen();
        globals().taakgesloten = -1;
    }
    void cleanup()
    {
        printer().forgetOutput();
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

    // The list is its own document in the program's "output", with no
    // dialog asking where.
    void printGoesWhereChosen()
    {
        Losplaats w;
        w.findChild<QPushButton *>(QStringLiteral("Command5"))->click();
        QVERIFY(m_dialogs->shown.isEmpty());
        QFile f(m_folder->file("output/losplaatsen.pdf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
    }

    // A moved race restarts the program with the new site: not when the
    // sites could not be saved. The window says so and stays.
    void okStopsWhenTheSitesCannotBeSaved()
    {
        globals().taak = 15;
        int afgerond = 0;
        race_setup::koppelingen().losplaatsWijzigenAfronden = [&afgerond](Losplaats *) { ++afgerond; };
        Losplaats w;
        w.show();
        m_dialogs->messageAnswers << MsgResult::Ok;
        {
            faults::FailingWrites vol(faults::Writer::File);
            w.findChild<QPushButton *>(QStringLiteral("Command3"))->click();
        }
        QCOMPARE(afgerond, 0);
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("losplaatsen.grd) is niet opgeslagen")));
        QVERIFY(w.isVisible());
        w.findChild<QPushButton *>(QStringLiteral("Command3"))->click();
        QCOMPARE(afgerond, 1);
        race_setup::koppelingen().losplaatsWijzigenAfronden = {};
        globals().taak = 0;
    }
};

QTEST_MAIN(TestGuiLosplaats)
#include "tst_gui_losplaats.moc"
