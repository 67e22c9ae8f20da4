// Windows that store their table when they close: opened and closed with
// Escape without a change they leave their file as it was (same bytes, same
// time); a change typed or computed is stored on the same Escape, without a
// question.

#include "coresupport.h"
#include "berichtensupport.h"

#include "clocks/windows/tipeslegenda.h"
#include "core/globals.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/neutralisation.h"
#include "race_setup/windows/neutralisatie.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace qor;

namespace {

using Maken = std::function<std::unique_ptr<QDialog>()>;
using Wijzigen = std::function<void(QDialog &)>;
using Pad = std::function<QString()>;   // asked after the program folder is set up

// A cell typed as the user types it: the cursor on it, the text, Enter.
Wijzigen celTypen(const char *view, int r, int c, const QString &tekst)
{
    return [=](QDialog &w) {
        auto *v = w.findChild<GridView *>(QString::fromLatin1(view));
        QVERIFY(v);
        v->setFocus();
        v->setCurrentIndex(v->indexOf(r, c));
        qortest::typen(tekst);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
}

Wijzigen knopKlikken(const char *knop)
{
    return [=](QDialog &w) {
        auto *b = w.findChild<QPushButton *>(QString::fromLatin1(knop));
        QVERIFY(b);
        b->click();
    };
}

} // namespace

Q_DECLARE_METATYPE(Maken)
Q_DECLARE_METATYPE(Wijzigen)
Q_DECLARE_METATYPE(Pad)

class TestBewarenBijSluiten : public QObject {
    Q_OBJECT
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    void openEnEscape(const Maken &maken, const Wijzigen &wijzigen)
    {
        std::unique_ptr<QDialog> w = maken();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        if (wijzigen)
            wijzigen(*w);
        w->activateWindow();
        w->setFocus();
        const int vragen = int(m_dialogs->shown.size());
        qortest::escape();
        QVERIFY(!w->isVisible());
        QCOMPARE(int(m_dialogs->shown.size()), vragen);   // no question on the way out
    }

private slots:
    void init()
    {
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

    void writesOnlyWhatChanged_data()
    {
        QTest::addColumn<Maken>("maken");
        QTest::addColumn<Pad>("pad");
        QTest::addColumn<Wijzigen>("wijzigen");
        QTest::addColumn<QString>("antwoord");   // the input box's answer, when the change asks one
        QTest::addColumn<QByteArray>("inhoud");  // what the stored file holds after the change

        QTest::newRow("neutralisatie") << Maken([] { return std::make_unique<Neutralisatie>(NeutralisatieSoort::NPO); })
                                       << Pad([] { return neutralisatieBestand(NeutralisatieSoort::NPO); }) << knopKlikken("cmdBereken")
                                       << QStringLiteral("2025") << QByteArray("2025");
        QTest::newRow("tipes-legenda") << Maken([] { return std::make_unique<clocks::TipesLegenda>(); })
                                       << Pad(&clocks::TipesLegenda::bestand) << celTypen("flexlegenda", 1, 1, QStringLiteral("KOPL"))
                                       << QString() << QByteArray("KOPL");
    }
    void writesOnlyWhatChanged()
    {
        QFETCH(Maken, maken);
        QFETCH(Pad, pad);
        const QString bestand = pad();
        QFETCH(Wijzigen, wijzigen);
        QFETCH(QString, antwoord);
        QFETCH(QByteArray, inhoud);
        globals().ECsysteem = 3;   // Tauris, which takes a legend
        // A first change stores a table to start from.
        m_dialogs->inputAnswers << QStringLiteral("2024") << antwoord;
        openEnEscape(maken, wijzigen);
        QVERIFY(QFileInfo::exists(bestand));
        // The stored value made other than the change below will type, so
        // that change has bytes to write (the same bytes again write nothing).
        QByteArray anders = qortest::readAll(bestand);
        QVERIFY(anders.contains(inhoud));
        QByteArray ander = inhoud;
        ander.back() = ander.back() == '9' ? '8' : char(ander.back() + 1);
        anders.replace(inhoud, ander);
        {
            QFile w(bestand);
            QVERIFY(w.open(QIODevice::WriteOnly | QIODevice::Truncate) && w.write(anders) == anders.size());
        }
        QFile f(bestand);
        const QDateTime oud = QDateTime::currentDateTime().addDays(-1);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(oud, QFileDevice::FileModificationTime));
        f.close();
        const QByteArray voor = qortest::readAll(bestand);

        // Nothing changed: nothing written.
        openEnEscape(maken, {});
        QCOMPARE(qortest::readAll(bestand), voor);
        QCOMPARE(QFileInfo(bestand).lastModified(), oud);

        // A change is stored on Escape.
        if (!antwoord.isEmpty())
            m_dialogs->inputAnswers << antwoord;
        openEnEscape(maken, wijzigen);
        QVERIFY(QFileInfo(bestand).lastModified() != oud);
        QVERIFY(qortest::readAll(bestand).contains(inhoud));
    }
};

QTEST_MAIN(TestBewarenBijSluiten)
#include "tst_gui_bewarenbijsluiten.moc"
