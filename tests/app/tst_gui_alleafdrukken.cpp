// Every document printed from a small fixture, each through the window and
// button the user prints it with: each is a PDF of its own name (none
// replaces another, none lands in a shared file) and no word of any of them
// stands past the paper's printable area. The wide lists are here on
// purpose: the fee and basketing year totals, the pool legend, the race
// outline, the control list, the derby register and the schema.

#include "basketing/jaartotaal.h"
#include "basketing/windows/jaartotaal.h"
#include "championships/schema.h"
#include "championships/definitions.h"
#include "championships/store.h"
#include "championships/windows/deelnemers.h"
#include "championships/windows/kampautm.h"
#include "championships/windows/kontrolevenster.h"
#include "clocks/windows/tipeslegenda.h"
#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "core/startup.h"
#include "members/contributie.h"
#include "members/windows/contributie.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/windows/outlinevenster.h"

#include "basketing/support_basketing.h"
#include "basketing/support_poolsheets.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace qor;
using namespace qor::members;
using namespace qor::members::contributie;

namespace {

void klik(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY2(b && b->isEnabled(), naam);
    QTest::mouseClick(b, Qt::LeftButton);
}

void blad(const QString &lidnr, const QString &lokaal)
{
    RecordStore &p = shared().vspoule;
    p.addNew();
    p.setField(QStringLiteral("Org"), QStringLiteral("A01"));
    p.setField(QStringLiteral("Lid"), lidnr);
    p.setField(QStringLiteral("Lokaal"), lokaal);
    p.setField(QStringLiteral("OrgLid"), QStringLiteral("A01") + lidnr);
    p.setField(QStringLiteral("reserve"), QStringLiteral("A01") + lokaal + lidnr);
    p.setField(QStringLiteral("Inleg"), 12);
    p.setField(QStringLiteral("Uitslag"), QStringLiteral("1"));
    qortest::fixture(p.update(), p.lastError());
}

jaartotaal::Boeking boeking(const QString &code, const QString &lidnr, const QString &naam)
{
    jaartotaal::Boeking b;
    b.wedvluchtcode = code;
    b.lidnr = lidnr;
    b.naam = naam;
    b.gezet = 24;
    b.kosten.vracht = 123456;
    b.kosten.poules = 987654;
    return b;
}

} // namespace

class TestGuiAlleAfdrukken : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    RestartSeam m_seam;
    int m_herstarts = 0;

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        qortest::inkorfwedvlucht(false);
        qortest::tweeOrganisaties();
        racedata().werk.setCurrent(1, 0);
        const char *namen[] = {"JANSSEN-VAN DER HEIJDEN-DE WIT", "PIETERSEN & ZONEN COMBINATIE",
                               "VAN DEN BERGH-OOSTERHOUT"};
        for (int i = 0; i < 3; ++i) {
            const QString lidnr = QStringLiteral("0527000%1").arg(i + 1);
            qortest::lid(lidnr, QString::fromLatin1(namen[i]), "1234");
            blad(lidnr, "1234");
            for (const char *code : {"V01", "V02", "M03"})
                qortest::fixture(jaartotaal::boekenInBestand(boeking(QString::fromLatin1(code), lidnr,
                                                                      QString::fromLatin1(namen[i]))),
                                 QStringLiteral("boeking"));
        }
        Grid jaar, tarief;
        jaartotaalInrichten(jaar);
        tariefInrichten(tarief);
        for (int i = 0; i < 3; ++i) {
            tarief.setTextMatrix(1, Aantal, "1");
            tarief.setTextMatrix(1, Bedrag, "123456.75");
            factuurToevoegen(jaar, tarief, QStringLiteral("0527000%1").arg(i + 1), QString::fromLatin1(namen[i]));
        }
        qortest::fixture(jaartotaalBewaren(jaar), QStringLiteral("jaartotaal contributie"));
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        m_seam = qortest::telHerstarts(m_herstarts);
    }
    void cleanup()
    {
        printer().killDoc();
        restartSeam() = m_seam;
        setDialogService(nullptr);
        resetShared();
        m_folder.reset();
    }

    void everyDocumentNamedAndInsideItsPage()
    {
        QStringList verwacht;
        const QString race = globals().wedvlucht.trimmed();

        {   // Basisbestanden -> "Totaalverzicht contributie etc.", "Print lijst".
            Contributiesom w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            w.printLijst();
            verwacht << QStringLiteral("jaartotaal-contributie.pdf");
            w.close();
        }
        {   // The season ledger: "Print lijst" and "Totalen per wedvlucht" -> Ja.
            JaartotaalVenster w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            m_dialogs->inputAnswers << QStringLiteral("9999");
            m_dialogs->messageAnswers << MsgResult::Ok;
            klik(w, "Command2");
            m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
            m_dialogs->inputAnswers << QStringLiteral("9999");
            klik(w, "Command4");
            verwacht << QStringLiteral("jaartotaal-inkorven-alle.pdf")
                     << QStringLiteral("jaartotaal-inkorven-totalen-per-wedvlucht-alle.pdf");
            w.close();
        }
        {   // The pool legend, "Afdrukken".
            m_dialogs->messageAnswers << MsgResult::Ok;   // the clock last chosen takes no legend
            clocks::TipesLegenda w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            klik(w, "Command3");
            verwacht << QStringLiteral("Poule-legenda Tipes systeem.pdf");
            w.close();
        }
        {   // The race outline, "Printen".
            OutlineVenster w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            klik(w, "Command4");
            verwacht << pdfBestandsnaam(QStringLiteral("Outline Wedvlucht: ") + race);
            w.close();
        }
        {   // The control list of every participant.
            Kontrole w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            w.findChild<QRadioButton *>(QStringLiteral("Option3"))->setChecked(true);
            m_dialogs->inputAnswers << QStringLiteral("1");
            m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
            klik(w, "Command1");
            verwacht << race + QStringLiteral("-kontrolelijst-alle-deelnemers.pdf");
            w.close();
        }
        {   // The derby register, "Printen".
            DerbyVenster w(QStringLiteral("A01"), kampioen::kampioenbestand(QStringLiteral("A01"), 3));
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            m_dialogs->messageAnswers << MsgResult::Ok;
            klik(w, "Command4");
            verwacht << QStringLiteral("A01-Derby duiven.pdf");
            w.close();
        }
        QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join('|')));
        for (const QString &melding : m_dialogs->messages())
            QVERIFY2(!melding.contains(QStringLiteral("mislukt")), qPrintable(melding));

        // Each its own file, none in a shared one; every word on the paper.
        QStringList gevonden;
        QStringList buiten;
        for (QDirIterator it(m_folder->path(), {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString pdf = it.next();
            gevonden << QFileInfo(pdf).fileName();
            buiten << qortest::buitenDrukgebied(pdf);
        }
        gevonden.sort();
        verwacht.sort();
        QCOMPARE(gevonden, verwacht);
        QVERIFY2(buiten.isEmpty(), qPrintable(buiten.mid(0, 20).join('\n')));
    }
};

QTEST_MAIN(TestGuiAlleAfdrukken)
#include "tst_gui_alleafdrukken.moc"
