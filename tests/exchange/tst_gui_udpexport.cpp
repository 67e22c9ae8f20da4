// The race file of the race in basketing written into the program's
// "transmit" folder, as the import and export window writes it: the two
// questions through the dialog service,
// the cover letter as PDF read back as text, and a failed write that is
// shown to the user and marks no pool sheet.

#include "coresupport.h"
#include "basketing/support_basketing.h"

#include "core/globals.h"
#include "core/shared.h"
#include "exchange/windows/udpexport.h"
#include "platform/clock.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTest>

using namespace qor;

class TestGuiUdpExport : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    QString transmit() const { return m_folder->file(QStringLiteral("transmit")); }

    racefile::Uitkomst schrijven()
    {
        UdpExportKeuze keuze;
        keuze.map = transmit();
        return udpbestandmaken(nullptr, keuze, nullptr, {});
    }

    int gemarkeerd()
    {
        int n = 0;
        RecordStore &vs = shared().vspoule;
        for (vs.moveFirst(); !vs.eof(); vs.moveNext())
            n += vs.field(QStringLiteral("Status")).toInt() == 1;
        return n;
    }

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(QDate(2024, 5, 18), QTime(20, 15, 30))));
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        printer().setOutputPdf(m_folder->file(QStringLiteral("afdruk.pdf")));

        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
        globals().alleniveausexporteren = true;
        qortest::lid(QStringLiteral("12340001"), QStringLiteral("Jansen"), QStringLiteral("1234"));
        RecordStore &vs = shared().vspoule;
        vs.addNew();
        vs.setField(QStringLiteral("Lid"), QStringLiteral("12340001"));
        vs.setField(QStringLiteral("Org"), QStringLiteral("A01"));
        vs.setField(QStringLiteral("niv"), QStringLiteral("1"));
        vs.setField(QStringLiteral("Inleg"), 1);
        QVERIFY(vs.update());
        qortest::duif(QStringLiteral("12340001"), QStringLiteral("24"), QStringLiteral("1234567"), 1);
    }
    void cleanup()
    {
        printer().killDoc();
        printer().forgetOutput();
        setDialogService(nullptr);
        Clock::setInstance(nullptr);
        qortest::resetProgramState();
        m_folder.reset();
    }

    void taskWritesFileAndCoverLetter()
    {
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed, QStringLiteral("1234")};
        QVERIFY(QDir().mkpath(transmit()));
        QVERIFY(schrijven().gelukt());

        QCOMPARE(m_dialogs->unexpected, QStringList());
        const QString bestand = transmit() + QStringLiteral("/DA241234.UDP");
        QVERIFY(QFile::exists(bestand));
        QCOMPARE(gemarkeerd(), 1);
        // The race code question proposed the race's code.
        QCOMPARE(m_dialogs->shown.first().title, QStringLiteral(" Vluchtcode wedvlucht invoeren "));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("BOURGES-D-UDP.pdf"));

        // The PDF file chosen in the program takes the first document printed.
        const QString brief = qortest::pdfTekst(m_folder->file(QStringLiteral("afdruk.pdf")));
        QVERIFY2(brief.contains(QStringLiteral("AANBIEDINGSBRIEF/KONTROLE-STAAT UNIVERSELE DIGITALE POULEBRIEF")),
                 qPrintable(brief));
        QVERIFY(brief.contains(QStringLiteral("DE GEGEVENS STAAN ONDER DE NAAM: >> DA241234.UDP")));
        QVERIFY(brief.contains(QStringLiteral("18-05-2024 20:15:30 UUR")));
    }

    void failedWriteIsShown()
    {
        // A folder where the file should go: the rename cannot succeed.
        QVERIFY(QDir().mkpath(transmit() + QStringLiteral("/DA241234.UDP")));
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed, QStringLiteral("1234")};
        m_dialogs->messageAnswers = {MsgResult::Ok};
        QVERIFY(!schrijven().gelukt());

        QCOMPARE(m_dialogs->unexpected, QStringList());
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("kon niet worden geschreven")));
        QCOMPARE(gemarkeerd(), 0);
        QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("afdruk.pdf"))));
    }
};

QTEST_MAIN(TestGuiUdpExport)
#include "tst_gui_udpexport.moc"
