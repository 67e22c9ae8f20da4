// The Zezaridov service key lives in the desktop keyring, never in the settings
// file: typed into the mail and FTP settings window, it is what the pigeon
// data upload sends. The test runs a real keyring daemon in a private D-Bus
// session.

#include "coresupport.h"
#include "platform/support_keyring.h"

#include "core/settings.h"
#include "exchange/windows/ftpqor2000.h"
#include "members/koppelingen.h"
#include "members/windows/zezaridovsleutel.h"
#include "members/zezaridov.h"
#include "platform/windows/dialogs.h"

#include <QLineEdit>
#include <QPushButton>

#include <QTest>

#include <memory>

using namespace qor;

class TestKeyring : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::Sleutelbosdaemon> m_sleutelbos;

private slots:
    void initTestCase()
    {
        // A private session bus with an unlocked keyring; the daemon ends with it.
        m_sleutelbos = std::make_unique<qortest::Sleutelbosdaemon>(qortest::Sleutelbosdaemon::Soort::Ontgrendeld);
        QVERIFY2(m_sleutelbos->ok(), qPrintable(m_sleutelbos->fout()));
    }

    void cleanupTestCase() { m_sleutelbos.reset(); }

    // Typed by keyboard into the settings window and saved: in the keyring,
    // not in the settings file, and sent by the upload. A key of the wrong
    // form is refused with a message; an emptied field keeps the stored key.
    void keyTypedInTheSettingsWindow()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        auto dialogen = std::make_shared<ScriptedDialogs>();
        setDialogService(dialogen);
        installeerKeyringSleutel();
        QVERIFY(leesZezaridovSleutel().isEmpty());
        QCOMPARE(zezaridov::toegangssleutel(), QString::fromLatin1(zezaridov::kStandaardSleutel));

        const auto typEnBewaar = [&](const QString &sleutel) {
            FTPqor2000 w;
            w.show();
            [&] { QVERIFY(QTest::qWaitForWindowExposed(&w)); }();
            auto *vak = w.findChild<QLineEdit *>(QStringLiteral("TextZezaridovSleutel"));
            [&] { QVERIFY(vak); }();
            vak->setFocus();
            QTest::keyClick(vak, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(vak, Qt::Key_Delete);
            QTest::keyClicks(vak, sleutel);
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
            const bool dicht = !w.isVisible();
            w.close();
            return dicht;
        };

        const QString sleutel = QStringLiteral("ABCD1234EFGH5678IJ");
        QVERIFY(typEnBewaar(sleutel));
        QCOMPARE(leesZezaridovSleutel(), sleutel);
        QCOMPARE(zezaridov::toegangssleutel(), sleutel);
        QVERIFY(!qortest::readAll(inipad()).contains(sleutel.toLatin1()));
        QVERIFY(dialogen->shown.isEmpty());

        // Refused at "Instellingen opslaan" and again when the window is closed.
        dialogen->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        QVERIFY(!typEnBewaar(QStringLiteral("te-kort")));
        QVERIFY(dialogen->sawMessage(QStringLiteral("18 hoofdletters en cijfers")));
        QCOMPARE(leesZezaridovSleutel(), sleutel);

        QVERIFY(typEnBewaar(QString()));
        QCOMPARE(leesZezaridovSleutel(), sleutel);
        setDialogService(nullptr);
        members::koppelingen().zezaridovSleutel = nullptr;
    }
};

QTEST_MAIN(TestKeyring)
#include "tst_gui_keyring.moc"
