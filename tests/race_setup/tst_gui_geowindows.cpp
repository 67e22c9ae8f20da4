// The map and coordinate windows: the map address comes from the setting,
// its query is encoded so a typed text cannot add to the address, and only
// http or https addresses are opened; the coordinate window shows its result.

#include "coresupport.h"

#include "core/settings.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "race_setup/windows/geowindows.h"
#include "race_setup/windows/losplaats.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;

class TestGuiGeowindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        m_geopend.clear();
        desktop::seam().open = [this](const QUrl &u) {
            m_geopend << u;
            return true;
        };
    }
    void cleanup()
    {
        desktop::resetSeam();
        setDialogService(nullptr);
        m_folder.reset();
    }

    void mapAddressIsEncoded()
    {
        QVERIFY(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Kaartdienst"),
                           QStringLiteral("https://kaart.example/")));
        Lidrij lid;
        lid.naam = QStringLiteral("JANSEN");
        lid.adres = QStringLiteral("Dorpsstraat 1&z=1#x");
        lid.woonplaats = QStringLiteral("Ede");
        lid.noord = QStringLiteral("+515530.12");
        lid.oost = QStringLiteral("+043015.50");
        Kaart w(lid);
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("txtLat"))->text(), QStringLiteral("51.92503333"));
        w.kaartAdres();
        w.kaartCoordinaten();
        QCOMPARE(m_geopend.size(), 2);
        QCOMPARE(m_geopend.at(0).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://kaart.example/maps?q=Dorpsstraat%201%26z%3D1%23x,+Ede"));
        QCOMPARE(m_geopend.at(0).query(QUrl::FullyDecoded), QStringLiteral("q=Dorpsstraat 1&z=1#x,+Ede"));
        QCOMPARE(m_geopend.at(1).toString(), QStringLiteral("https://kaart.example/maps?q=51.92503333,04.50430556"));
    }

    void onlyWebAddressesAreOpened()
    {
        QVERIFY(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Kaartdienst"),
                           QStringLiteral("file:///etc")));
        QVERIFY(!Losplaats::kaartzoeken(QStringLiteral("Ede")).isValid());
        Kaart w(Lidrij{});
        m_dialogs->messageAnswers << MsgResult::Ok;
        w.kaartAdres();
        QVERIFY(m_geopend.isEmpty());
        QCOMPARE(m_dialogs->messages().size(), 1);
    }

    // A machine without a web browser: "Kaart adres" and "Kaart coordenaten"
    // each say so and show the address to copy (they once did nothing).
    void noBrowserSaysSoAndShowsTheAddress()
    {
        QVERIFY(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Kaartdienst"),
                           QStringLiteral("https://kaart.example/")));
        desktop::seam().open = [](const QUrl &) { return false; };
        Lidrij lid;
        lid.adres = QStringLiteral("Dorpsstraat 1");
        lid.woonplaats = QStringLiteral("Ede");
        lid.noord = QStringLiteral("+515530.12");
        lid.oost = QStringLiteral("+043015.50");
        Kaart w(lid);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdAdres")), Qt::LeftButton);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdCoordinaten")), Qt::LeftButton);
        const QStringList meldingen = m_dialogs->messages();
        QCOMPARE(meldingen.size(), 2);
        for (const QString &m : meldingen)
            QVERIFY2(m.startsWith(QStringLiteral("Er kon geen webbrowser worden gestart.")), qPrintable(m));
        QVERIFY(meldingen[0].endsWith(QStringLiteral("https://kaart.example/maps?q=Dorpsstraat 1,+Ede")));
        QVERIFY(meldingen[1].endsWith(QStringLiteral("https://kaart.example/maps?q=51.92503333,04.50430556")));
        QCOMPARE(m_dialogs->shown[0].title, QStringLiteral("Kaart"));
    }

    void coordinateWindowShowsTheConversion()
    {
        Coordinaten w;
        w.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("4,50430556"));
        w.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("Text2"))->text(), QStringLiteral("043015.50"));
    }

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    QList<QUrl> m_geopend;
};

QTEST_MAIN(TestGuiGeowindows)
#include "tst_gui_geowindows.moc"
