// The release-site window: its buttons side by side once the window has its
// size, and an edit that moves the cell on skips every hidden column.

#include "core/globals.h"
#include "race_setup/releasesites.h"
#include "race_setup/windows/losplaats.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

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

    void editMovesToTheNextShownColumn_data()
    {
        QTest::addColumn<int>("kolom");
        QTest::addColumn<int>("volgende");
        QTest::newRow("name to freight") << int(losplaats::Naam) << int(losplaats::Vracht);
        QTest::newRow("freight past two hidden columns") << int(losplaats::Vracht) << int(losplaats::GpsNoord);
    }
    void editMovesToTheNextShownColumn()
    {
        QFETCH(int, kolom);
        QFETCH(int, volgende);
        Losplaats w;
        Grid &t = losplaats::tabel();
        t.addItem(QString());
        const int rij = t.rows() - 1;
        auto *view = w.findChild<GridView *>(QStringLiteral("flexlos"));
        QVERIFY(view);
        QVERIFY(!t.colHidden(kolom));
        view->model()->setData(view->indexOf(rij, kolom), QStringLiteral("12"));
        QCOMPARE(t.col(), volgende);
        QVERIFY(!t.colHidden(t.col()));
    }
};

QTEST_MAIN(TestGuiLosplaats)
#include "tst_gui_losplaats.moc"
