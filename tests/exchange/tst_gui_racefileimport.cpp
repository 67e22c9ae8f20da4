// The "Tipes vluchtservice" read of the basketing and arrivals windows: a
// cancelled file choice reads nothing; a station's race file is read for
// every organisation with a freight, and the member its name gives comes
// back for the window to select.

#include "core/globals.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "exchange/windows/racefileimport.h"
#include "platform/windows/dialogs.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "testpaths.h"
#include "testsupport.h"

#include <QtTest>

using namespace qor;

namespace {
const QString kGouden = QStringLiteral(QOR_TEST_DATA "/exchange/WA252466-ORLEANS.UDP");
}

class TestRacefileImport : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    QStringList m_getoond;   // the files shown in the program's text viewer

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        resetRaceData();
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        qortest::vangGeopend(m_getoond);
        qortest::inkorfwedvlucht();
        // The race of the station's file, with two organisations of which
        // only the first has a freight.
        Globals &g = globals();
        g.wedvlucht = QStringLiteral("Vrt-Orleans").leftJustified(30);
        g.wedvluchtcode = QStringLiteral("A25");
        g.losdatum = QDateTime(QDate(2025, 5, 17), QTime(7, 15));
        g.npo_loscode = 471;
        g.taak = 2;
        RaceData &rd = racedata();
        rd.werk.setCols(werkkolom::Kolommen);
        rd.werk.setRows(3);
        rd.werk.setTextMatrix(1, werkkolom::Organisatie, QStringLiteral("A01-NPO"));
        rd.werk.setTextMatrix(1, werkkolom::Vracht, QStringLiteral("10"));
        rd.werk.setTextMatrix(1, werkkolom::NiveauEC, QStringLiteral("1"));
        rd.werk.setTextMatrix(2, werkkolom::Organisatie, QStringLiteral("A02-AFDELING"));
        rd.werk.setTextMatrix(2, werkkolom::NiveauEC, QStringLiteral("2"));
        const QStringList namen{"INLEG", "POULE 2", "aangewezen", "", "KOPPEL"};
        for (int k = 1; k <= namen.size(); ++k)
            rd.pooltabel[1].poulenaam[size_t(k)] = namen.at(k - 1);
    }
    void cleanup()
    {
        setDialogService(nullptr);
        resetShared();
        resetRaceData();
        m_folder.reset();
    }

    void geenBestand()
    {
        const int duiven = shared().duif.recordCount();
        m_dialogs->fileAnswers = {QString()};
        m_dialogs->messageAnswers = {MsgResult::Ok};
        QCOMPARE(racebestandImporteren(nullptr, 2), QString());
        QCOMPARE(m_dialogs->messages(), QStringList{"Er is geen geldig bestand gekozen!!"});
        QCOMPARE(shared().duif.recordCount(), duiven);
        QCOMPARE(globals().klokingelezen, 0);
    }

    // The chooser starts in the race's folder under "Transmit"; while that
    // folder is not there, in the program folder, never in whatever folder
    // the process runs in.
    void kiezerBegintInDeRacemap()
    {
        setStandaardmap([] { return globals().programmapad; });
        m_dialogs->fileAnswers = {QString(), QString()};
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        (void)racebestandImporteren(nullptr, 2);
        QCOMPARE(m_dialogs->shown.first().kind, QStringLiteral("open"));
        QCOMPARE(QDir(m_dialogs->shown.first().map), QDir(m_folder->path()));
        QVERIFY(QDir().mkpath(m_folder->file("Transmit/A25")));
        m_dialogs->shown.clear();
        (void)racebestandImporteren(nullptr, 2);
        QCOMPARE(QDir(m_dialogs->shown.first().map), QDir(m_folder->file("Transmit/A25")));
        setStandaardmap(nullptr);
    }

    void stationsbestandGelezen()
    {
        const QString pad = m_folder->file("WA252466-12345678.UDP");
        qortest::fixture(qortest::writeAll(pad, qortest::readAll(kGouden)), pad);
        const int duiven = shared().duif.recordCount();
        m_dialogs->fileAnswers = {pad};
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok, MsgResult::Ok};
        QCOMPARE(racebestandImporteren(nullptr, 2), "12345678");
        QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join('|')));
        // One confirmation and one summary: the organisation without a
        // freight is not read.
        QCOMPARE(m_dialogs->messages().size(), 2);
        QVERIFY(m_dialogs->messages().first().contains("Niveau('s): *01*02*12*"));
        QVERIFY(shared().duif.recordCount() > duiven);
        // The check-code log names what was reported; the program shows it.
        QCOMPARE(m_getoond.size(), 1);
        QVERIFY(m_getoond.first().endsWith(QStringLiteral("crclogfileA25.log")));
        QCOMPARE(globals().klokingelezen, 99);
        QCOMPARE(globals().udppoulenlezen, 1);
    }
};

QTEST_MAIN(TestRacefileImport)
#include "tst_gui_racefileimport.moc"
