// The results window on a small race built directly in the stores: which
// files a run leaves, that a second run gives the same bytes, the run's
// refusals and questions, the result mail and the settlement number.

#include "championships/support_gridtypen.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/shared.h"
#include "exchange/udpline.h"
#include "platform/windows/tekstviewer.h"
#include "platform/windows/desktop.h"
#include "platform/windows/documentfolder.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/windows/profiel.h"
#include "race_setup/windows/special.h"
#include "race_setup/windows/taakvenster.h"
#include "results/prizefile.h"
#include "results/workfiles.h"
#include "results/windows/afrekeningen.h"
#include "results/windows/totaallijsten.h"
#include "results/windows/uitslag.h"

#include "coresupport.h"
#include "meldingsupport.h"
#include "platform/faults.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace qor;

namespace {

// The lists of the results window and the total statements registered for
// one test, and taken away again after it.
struct Lijstenregistratie {
    Lijstenregistratie()
    {
        registreerResultaatlijsten();
        registreerTotaallijsten();
    }
    ~Lijstenregistratie()
    {
        for (const char *n : {"1", "2", "3", "4", "6", "7", "8", "9", "10"})
            registreerLijst(n, {});
    }
};

} // namespace

class TestGuiUitslag : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    QString pad(const QString &rel) const { return m_folder->file(rel); }

    void lid(const QString &nr, const QString &naam)
    {
        RecordStore &l = shared().lid;
        l.addNew();
        l.setField("NPO-lidnr", nr);
        l.setField("Naam", naam);
        qortest::fixture(l.update(), l.lastError());
    }
    void blad(const QString &nr, int inleg, int poul1)
    {
        RecordStore &p = shared().vspoule;
        p.addNew();
        p.setField("Inleg", inleg);
        p.setField("Poul 1", poul1);
        p.setField("Lid", nr);
        p.setField("Org", "ABC");
        p.setField("OrgLid", "ABC" + nr);
        p.setField("orglok", "ABC" + nr.left(4));
        p.setField("orgver", "ABC" + nr.left(4));
        p.setField("Zone", "A");
        qortest::fixture(p.update(), p.lastError());
    }
    void duif(const QString &nr, int get, const QString &ring, double snelheid, const QString &jaar = "25")
    {
        RecordStore &d = shared().duif;
        d.addNew();
        d.setField("Ver", nr.left(4));
        d.setField("Lid", nr);
        d.setField("Get(1)", get);
        d.setField("Jaar", jaar);
        d.setField("Alu-ring", ring);
        d.setField("Snelheid", snelheid);
        d.setField("Afstand", 250000.0);
        d.setField("Zuiv-tijd", QDateTime(QDate(2026, 5, 2), QTime(11, 0).addSecs(get * 60)));
        d.setField("Zone", "A");
        qortest::fixture(d.update(), d.lastError());
    }

    // The organisation and its pool system as the race set-up leaves them.
    static void organisatie()
    {
        RaceData &rd = racedata();
        rd.werk.setRows(2);
        rd.werk.setCols(werkkolom::Kolommen);
        rd.werk.setFixedRows(1);
        rd.werk.setTextMatrix(1, werkkolom::Organisatie, "ABCD Samenspel");
        rd.werk.setCurrent(1, 0);
        PouleSysteemRecord &ps = rd.pooltabel[1];
        ps.prijzen1op = 2;
        ps.startpunten = 1000;
        ps.soortpoule[1] = poolsysteem::AlleenOpInleg;
        ps.inlegbedrag[1] = 100;
        ps.uitbetaling[1] = 100;
        ps.soortafgang[1] = 1;
        ps.reservering[1] = 1;
        ps.bedragen[1][1] = Currency::fromDouble(2.0);
        rd.pooltabelkopie[1] = ps;
    }

    // Two clubs in the club store, for the settlements.
    void verenigingen()
    {
        QVERIFY(createStore(shared().ver, pad("ver"), VerenigingRecord()));
        for (const auto &[nr, naam] : {std::pair{"2034", "De Zwaluw"}, std::pair{"2035", "De Valk"}}) {
            RecordStore &v = shared().ver;
            v.addNew();
            v.setField("Vernr", nr);
            v.setField("Naam-vereniging", naam);
            QVERIFY(v.update());
        }
    }

    // The files of a folder; the keyed files' database side files aside.
    QStringList bestanden(const QString &map) const
    {
        QStringList l = QDir(pad(map)).entryList(QDir::Files);
        l.removeIf([](const QString &f) { return f.endsWith("-wal") || f.endsWith("-shm") || f.endsWith("-journal"); });
        l.sort();
        return l;
    }

    // Starts a run with the result list only.
    void run(Uitslag &w)
    {
        m_dialogs->messageAnswers << MsgResult::Ok;   // "Lijst(en) printen is klaar."
        w.start();
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        resetRaceData();
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        // No printer chosen: the lists print into PDF files of the output
        // folder, without a print dialog.
        printer().forgetOutput();
        desktop::seam().open = [](const QUrl &) { return true; };
        tekstviewer::seam() = [](const QString &, const QString &, const QString &) {};

        Globals &g = globals();
        g.wedvlucht = "Quievrain";
        g.wedvluchtcode = "A25";
        g.bewaardecode = "A25";
        g.losdatum = QDateTime(QDate(2026, 5, 2), QTime(9, 30));
        QDir().mkpath(pad("vluchten"));
        QVERIFY(createStore(shared().lid, pad("lid"), LidRecord()));
        QVERIFY(createStore(shared().hok, pad("hokringen"), HokringRecord()));
        QVERIFY(createStore(shared().vspoule, pad("vluchten/Quievrain_poulen"), PouleRecord()));
        QVERIFY(createStore(shared().duif, pad("vluchten/Quievrain_duiven"), DuifRecord()));

        organisatie();

        lid("20340001", "Jansen");
        lid("20340002", "Pieters");
        lid("20350001", "Smit");
        blad("20340001", 3, 3);
        blad("20340002", 2, 2);
        blad("20350001", 3, 0);
        duif("20340001", 1, "1000001", 21.5);
        duif("20340001", 2, "1000002", 20.0);
        duif("20340001", 3, "1000003", 0.0);
        duif("20340002", 1, "1000004", 20.0);
        duif("20340002", 2, "1000005", 22.25);
        duif("20350001", 1, "1000006", 19.0);
    }

    void cleanup()
    {
        werkbestanden::closetempfile();
        setDialogService(nullptr);
        desktop::resetSeam();
        tekstviewer::seam() = nullptr;
        resetShared();
    }

    // A run writes the result list and the prize-record file, leaves the
    // three work files in "\temp" and saves the announcement; a second run
    // writes the same prize records and keeps the first as "-pr.old".
    void runFilesAndRepeat()
    {
        const QString titel = QGuiApplication::applicationDisplayName();
        Uitslag w;
        w.findChild<QTextEdit *>("RtbText")->setPlainText("Volgende week Arras.");
        run(w);
        QVERIFY2(m_dialogs->sawMessage("Lijst(en) printen is klaar."), qPrintable(m_dialogs->messages().join('|')));
        // The announcement is kept under its race's name, beside its lists,
        // and the run's message names it.
        const QString mededeling = pad("output/ABC-A25-Quievrain-mededeling.txt");
        QCOMPARE(bestanden("output"), (QStringList{"ABC-A25-Quievrain-mededeling.txt", "ABC-A25-Quievrain-uitslag.pdf",
                                                   "ABC-A25-Quievrain-uitslag.txt"}));
        QVERIFY(m_dialogs->sawMessage("Geschreven: " + QDir::toNativeSeparators(mededeling)));
        QCOMPARE(bestanden("temp"), (QStringList{"Prijzenn.kfd", "Uitslag-temp.kfd", "tempprijzn.kfd"}));
        QCOMPARE(qortest::readAll(mededeling), QByteArray("Volgende week Arras."));
        QCOMPARE(w.fileuitslag(), pad("output/ABC-A25-Quievrain-uitslag.txt"));
        // The list went to its PDF beside its text file, no dialog asked.
        for (const auto &d : m_dialogs->shown)
            QVERIFY(d.kind != "print");
        const QByteArray lijst = qortest::readAll(w.fileuitslag());
        QVERIFY(lijst.startsWith("ABCD Samenspel, uitslag: A25-Quievrain, "));
        // Without a layout file the list shows the columns of a club's list.
        const QList<QByteArray> regels = lijst.split('\n');
        QVERIFY2(regels.at(1).contains("NAAM") && regels.at(1).contains("M/SEC"), regels.at(1).constData());
        QVERIFY(lijst.contains("Pieters"));
        QVERIFY(lijst.contains("\r\n* = LAATSTE PRIJS\r\n"));
        // The text file holds the announcement as the printed list does.
        QVERIFY(lijst.contains("\r\n\r\n\r\nVolgende week Arras.\r\n"));
        // The list's document name went to the PDF; the windows keep their title.
        QCOMPARE(QGuiApplication::applicationDisplayName(), titel);

        const QString nieuw = prijzenbestand("A25-Quievrain", "ABC");
        const QByteArray eerste = qortest::readAll(nieuw);
        // 8 pigeons entered at one prize per 2: 4 prizes among the 5 clocked.
        QCOMPARE(eerste.size(), 4 * PrRecord::Lengte);
        const QList<PrRecord> recs = prijzenbestandLezen(nieuw).records;
        QCOMPARE(recs.at(0).Lliefh, QStringLiteral("20340002"));
        QCOMPARE(recs.at(0).Snelheid, 22.25);
        QCOMPARE(recs.at(0).Bedrag, 2.0);
        QCOMPARE(recs.at(0).Naam.trimmed(), QStringLiteral("Pieters"));
        // Equal speeds: the lower ring first.
        QCOMPARE(recs.at(2).Ring, 1000002);
        QCOMPARE(recs.at(3).Ring, 1000004);
        QCOMPARE(werkbestanden::werkbestanden().tempprijzn.info(), 5);

        run(w);
        QCOMPARE(qortest::readAll(nieuw), eerste);
        QCOMPARE(qortest::readAll(prijzenbestand("A25-Quievrain", "ABC", true)), eerste);
        QCOMPARE(bestanden("temp"), (QStringList{"Prijzenn.kfd", "Uitslag-temp.kfd", "tempprijzn.kfd"}));

        // The announcement emptied: no empty file is written, and the earlier
        // one is gone (it would come back under the next list), as the run's
        // message says; the next run says nothing of it.
        w.findChild<QTextEdit *>("RtbText")->setPlainText(" \n");
        m_dialogs->shown.clear();
        run(w);
        QCOMPARE(bestanden("output"), (QStringList{"ABC-A25-Quievrain-uitslag.pdf", "ABC-A25-Quievrain-uitslag.txt"}));
        QVERIFY(m_dialogs->sawMessage("Verwijderd (de mededeling is leeg): " + QDir::toNativeSeparators(mededeling)));
        QVERIFY(!qortest::readAll(w.fileuitslag()).contains("Arras"));
        m_dialogs->shown.clear();
        run(w);
        for (const auto &d : m_dialogs->shown)
            QVERIFY2(!d.text.contains("mededeling"), qPrintable(d.text));

        // The totals per centre go under the list only when this run wrote
        // them: those an earlier run left hold that run's release time and
        // stakes.
        const QString centrum = pad("output/ABC-A25-Quievrain-totaalstaten-per-centrum.txt");
        QVERIFY(qortest::writeAll(centrum, "TOTALEN VAN EEN EERDERE RUN\r\n"));
        run(w);
        QVERIFY(!qortest::readAll(w.fileuitslag()).contains("EERDERE RUN"));
        // Asked and not written (no organisation chosen for it): still not.
        QTest::mouseClick(w.findChild<QCheckBox *>("Check11"), Qt::LeftButton);
        run(w);
        QVERIFY(!qortest::readAll(w.fileuitslag()).contains("EERDERE RUN"));

        w.klaar();
        QCOMPARE(bestanden("temp"), QStringList());
    }

    // The window opens with the announcement kept for the race now open;
    // that of another race of the organisation stays with its race.
    void announcementOfItsRace()
    {
        QVERIFY(qortest::writeAll(pad("output/ABC-A25-Quievrain-mededeling.txt"), "Volgende week Arras."));
        registreerUitslag({});
        const auto weg = qScopeGuard([] { taakvenster::wissen(); });
        const auto geopend = [this] {
            QString tekst = QStringLiteral("(niet geopend)");
            QTimer::singleShot(0, this, [&tekst] {
                if (QWidget *w = QApplication::activeModalWidget()) {
                    tekst = w->findChild<QTextEdit *>("RtbText")->toPlainText();
                    w->close();
                }
            });
            taakvenster::openen(3, nullptr);
            return tekst;
        };
        QCOMPARE(geopend(), QStringLiteral("Volgende week Arras."));
        globals().wedvlucht = "Arras";
        globals().wedvluchtcode = globals().bewaardecode = "A26";
        QCOMPARE(geopend(), QString());
    }

    // The result list with its overflown pigeons and its pool statement, in
    // the options' list font (a name of the older printers, printed in the
    // installed monospace font): every section starts on its own sheet with
    // no blank sheet before it, and the pool statement, wider than the
    // upright paper, keeps within the printable area.
    void sectionsOfTheResultListStartOneSheetEach()
    {
        Globals &g = globals();
        g.fontnaam = "Letter Gothic";
        g.Lettersize = 8;
        g.overduivenvlucht = -1;
        g.Rekenaar = 99;   // a calculation station: the pool statement follows the list
        // The lists go into the program folder's "output", as at the station.
        setDocumentFolder(pad("output"));
        const auto terug = qScopeGuard([] { setDocumentFolder(QString()); });
        Uitslag w;
        QCheckBox *overduiven = w.findChild<QCheckBox *>(QStringLiteral("Check%1").arg(int(Lijstkeuze::Overduiven)));
        if (!overduiven->isChecked())
            overduiven->click();
        run(w);
        const QString pdf = pad("output/ABC-A25-Quievrain-uitslag.pdf");
        QVERIFY2(QFileInfo::exists(pdf), qPrintable(printer().laatsteAfdruk().pdf));
        const QByteArray lijst = qortest::readAll(pad("output/ABC-A25-Quievrain-uitslag.txt"));
        QVERIFY(lijst.contains("OVERDUIVEN"));
        QVERIFY(lijst.contains("VERDEELSTAAT PER POULE"));

        QStringList paginas = qortest::pdfTekst(pdf).split(QLatin1Char('\f'));
        if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
            paginas.removeLast();
        QCOMPARE(paginas.size(), 3);
        for (const QString &blad : paginas)
            QVERIFY2(!blad.trimmed().isEmpty(), qPrintable(paginas.join("\n--\n")));
        QVERIFY(paginas.at(1).contains("OVERDUIVEN"));
        QVERIFY(paginas.at(2).contains("VERDEELSTAAT PER POULE"));
        QVERIFY(paginas.at(2).contains("NIET UITB"));
        QCOMPARE(qortest::buitenDrukgebied(pdf), QStringList());
    }

    // A layout file or free-prize list the options saved and that cannot be
    // read stops the run before the list: it is named, and the list and the
    // prize file of the earlier run stay as they were, byte for byte.
    void unreadableListFileMakesNoList_data()
    {
        QTest::addColumn<QString>("bestand");
        QTest::newRow("layout") << "layout.grd";
        QTest::newRow("gratis prijzen") << "QXgratis.grd";
    }
    void unreadableListFileMakesNoList()
    {
        QFETCH(QString, bestand);
        Uitslag w;
        run(w);
        const QString lijst = pad("output/ABC-A25-Quievrain-uitslag.txt");
        const QString prijzen = prijzenbestand("A25-Quievrain", "ABC");
        const QByteArray lijstVoor = qortest::readAll(lijst), prijzenVoor = qortest::readAll(prijzen);
        QVERIFY(!lijstVoor.isEmpty() && !prijzenVoor.isEmpty());

        QVERIFY(qortest::writeAll(pad(bestand), "geen grid"));
        m_dialogs->shown.clear();
        run(w);
        QVERIFY2(m_dialogs->sawMessage(bestand + ") kan niet worden gelezen.\nDe uitslag is niet gemaakt"),
                 qPrintable(m_dialogs->messages().join('|')));
        QVERIFY(!m_dialogs->sawMessage("Lijst(en) printen is klaar."));
        QCOMPARE(qortest::readAll(lijst), lijstVoor);
        QCOMPARE(qortest::readAll(prijzen), prijzenVoor);
        QVERIFY(!QFile::exists(prijzenbestand("A25-Quievrain", "ABC", true)));
        QCOMPARE(qortest::readAll(pad(bestand)), QByteArray("geen grid"));
    }

    // Once a run has ended, finished or stopped by a fault it showed, the
    // status line says so, already behind its closing message, and no
    // empty progress bar stands beside it.
    void statusLineSaysTheRunEnded_data()
    {
        QTest::addColumn<bool>("gestopt");
        QTest::newRow("finished") << false;
        QTest::newRow("stopped by an unreadable layout") << true;
    }
    void statusLineSaysTheRunEnded()
    {
        QFETCH(bool, gestopt);
        struct Kijker : ScriptedDialogs {
            std::function<void()> bij;
            MsgResult message(QWidget *w, const QString &text, const QString &title, MsgIcon icon,
                              MsgButtons buttons, MsgDefault standaard) override
            {
                if (bij)
                    bij();
                return ScriptedDialogs::message(w, text, title, icon, buttons, standaard);
            }
        };
        auto kijker = std::make_shared<Kijker>();
        m_dialogs = kijker;
        setDialogService(m_dialogs);
        if (gestopt)
            QVERIFY(qortest::writeAll(pad("layout.grd"), "geen grid"));
        Uitslag w;
        w.show();
        auto *status = w.findChild<QLabel *>("StatusBar");
        auto *balk = w.findChild<QProgressBar *>("ProgresBar");
        QStringList achterMelding;
        kijker->bij = [&] { achterMelding << status->text(); };
        m_dialogs->messageAnswers << MsgResult::Ok;
        QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
        const QString einde = gestopt ? QStringLiteral("Afdrukken / bewerking is gestopt, maak uw volgende keuze.")
                                      : QStringLiteral("Afdrukken / bewerking is klaar, maak uw volgende keuze.");
        QCOMPARE(status->text(), einde);
        if (!gestopt)
            QCOMPARE(achterMelding, QStringList{einde});
        QVERIFY(!balk->isVisible());
    }

    // The lists after the result run in their steps, each into its own
    // text file; the percentage list asks whether to list everyone.
    void listsAfterTheResult()
    {
        registreerResultaatlijsten();
        Uitslag w;
        for (const char *n : {"Check2", "Check3", "Check4", "Check5"})
            w.findChild<QCheckBox *>(n)->setChecked(true);
        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::No;
        run(w);
        for (const char *n : {"6", "7", "8", "9"})
            registreerLijst(n, {});
        QVERIFY(m_dialogs->sawMessage("Van alle deelnemers het prijs-percentage printen? J/N"));
        // The station has no club store: the short classification lists the
        // centre of the prizes under its number and names it.
        QVERIFY(m_dialogs->sawMessage("Verkorte klassering per inkorfcentrum: niet in het verenigingenbestand (vermeld "
                                      "onder hun nummer, zonder naam): 2034"));
        QVERIFY(qortest::readAll(pad("output/ABC-A25-Quievrain-verkorte-uitslag.txt"))
                    .contains("RECAPITULATIESTAAT.  2034: ,  "));
        QVERIFY(qortest::readAll(pad("output/ABC-A25-Quievrain-winnaars-per-ver.txt"))
                    .contains("NR. 1  PER VERENIGING VAN CC/SAMENSPEL: ABCD Samenspel"));
        QVERIFY(qortest::readAll(pad("output/ABC-A25-Quievrain-hoogste-perc.txt")).contains("Pieters  "));
        QVERIFY(qortest::readAll(pad("output/ABC-A25-Quievrain-verdeelstaat.txt"))
                    .contains("  VERDEELSTAAT PER VERENIGING"));
        QVERIFY(QFile::exists(pad("output/ABC-A25-Quievrain-verkorte-uitslag.txt")));
    }

    // Only lists that need no result: no assembly, the closing message.
    // An empty pigeon store: the run refuses.
    void runWithoutResultAndWithoutPigeons()
    {
        {
            Uitslag w;
            w.findChild<QCheckBox *>("Check1")->setChecked(false);
            w.findChild<QCheckBox *>("Check14")->setChecked(true);
            run(w);
            QVERIFY(!QFile::exists(prijzenbestand("A25-Quievrain", "ABC")));
        }
        QVERIFY(shared().duif.deleteAll());
        Uitslag w;
        m_dialogs->messageAnswers << MsgResult::Ok;
        w.start();
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Geen prijsduiven in het bestand!"));
        QCOMPARE(m_dialogs->shown.last().icon, MsgIcon::Critical);
    }

    // Every list of a run carries the race name whole, the first one too,
    // also when a list changed the program's race values.
    void everyListCarriesTheWholeName()
    {
        globals().wedvlucht = "Maastricht-Oost";
        globals().wedvluchtcode = "A07";
        int lijsten = 0;
        QString naam;
        registreerLijst("3", [&lijsten](Lijstcontext &c) {
            lijsten += c.bestand->isOpen();
            c.bestand->write("mandenlijst\r\n");
            Globals &g = globals();
            g.wedvluchtnaam = "ANDERS";
            g.wedvluchtcode.clear();
            g.bewaardecode.clear();
        });
        registreerLijst("4", [&lijsten, &naam](Lijstcontext &c) {
            lijsten += c.bestand->isOpen();
            c.bestand->write("klokkenstaat\r\n");
            naam = c.wedvluchtnaam;
        });
        Uitslag w;
        w.findChild<QCheckBox *>("Check1")->setChecked(false);
        w.findChild<QCheckBox *>("Check14")->setChecked(true);
        w.findChild<QCheckBox *>("Check15")->setChecked(true);
        run(w);
        registreerLijst("3", {});
        registreerLijst("4", {});
        QCOMPARE(lijsten, 2);
        QCOMPARE(naam, QStringLiteral("A07-Maastricht-Oost"));
        QCOMPARE(bestanden("output"), (QStringList{"ABC-A07-Maastricht-Oost-klokkenstaat.txt",
                                                   "ABC-A07-Maastricht-Oost-mandenlijst.txt"}));
    }

    // The federation file's name questions: code and CC number; a CC number
    // of the wrong length is asked once more and cut to 4.
    void digitalResultQuestions()
    {
        QString gemaild;
        Uitslagkoppelingen koppelingen;
        koppelingen.mailer = [&gemaild](const Uitslagmail &m) { gemaild = m.bijlage; };
        // The result list of an earlier run is left as it was.
        QDir().mkpath(pad("output"));
        QVERIFY(qortest::writeAll(pad("output/ABC-A25-Quievrain-uitslag.txt"), "eerdere uitslag\r\n"));
        Uitslag w(nullptr, koppelingen);
        // The federation file alone: no club list ticked.
        w.findChild<QCheckBox *>("Check1")->setChecked(false);
        w.findChild<QCheckBox *>("Check19")->setChecked(true);
        m_dialogs->inputAnswers << "a25" << "44" << "44001";
        m_dialogs->messageAnswers << MsgResult::Ok;
        w.start();
        QVERIFY(m_dialogs->sawMessage("mag alleen het NPO-nummer CC/samenspel staan"));
        QVERIFY(QFile::exists(pad("output/UA254400.UDP")));
        // Header, a record per pigeon (3 prizes of 8 entered, 2 more
        // clocked), identification and control record.
        QList<QByteArray> regels;
        QVERIFY(udp::leesudpregels(pad("output/UA254400.UDP"), regels));
        QCOMPARE(regels.size(), 1 + 5 + 1 + 1);
        QVERIFY(regels.first().startsWith("00005"));
        QCOMPARE(regels.at(4).mid(8, 1), QByteArray("0"));
        QVERIFY(regels.last().startsWith("903000008"));
        QCOMPARE(gemaild, pad("transmit/UA254400.UDP"));
        QVERIFY(QFile::exists(gemaild));
        QCOMPARE(qortest::readAll(pad("output/ABC-A25-Quievrain-uitslag.txt")), QByteArray("eerdere uitslag\r\n"));

        Uitslag w2;
        w2.findChild<QCheckBox *>("Check19")->setChecked(true);
        m_dialogs->inputAnswers << "A2";
        m_dialogs->messageAnswers << MsgResult::Ok;
        w2.start();
        QVERIFY(m_dialogs->sawMessage("Vluchtcode moet exact 3 posities lang zijn!"));

        // Enter on an empty number ends the run with a word.
        Uitslag w3;
        w3.findChild<QCheckBox *>("Check19")->setChecked(true);
        m_dialogs->inputAnswers << "A25" << "";
        m_dialogs->messageAnswers << MsgResult::Ok;
        w3.start();
        QVERIFY(m_dialogs->sawMessage("Er is geen NPO-nummer CC/samenspel ingevoerd: de uitslag is niet berekend."));

        // "Annuleren" (or Escape) in either question ends the run with a word
        // under that question's name, and the status line says so instead of
        // "Uitslag wordt nu afgedrukt.".
        const QList<QStringList> antwoorden = {{ScriptedDialogs::kCancel}, {"A25", ScriptedDialogs::kCancel}};
        const QStringList titels = {"Vluchtcode wedvlucht invoeren", "NPO-nummer CC/samenspel invoeren"};
        for (int i = 0; i < 2; ++i) {
            Uitslag w4;
            w4.findChild<QCheckBox *>("Check19")->setChecked(true);
            m_dialogs->shown.clear();
            m_dialogs->inputAnswers = antwoorden.at(i);
            m_dialogs->messageAnswers << MsgResult::Ok;
            w4.start();
            QCOMPARE(m_dialogs->messages().size(), 1);
            const ShownDialog &m = m_dialogs->shown.last();
            QCOMPARE(m.title, titels.at(i));
            QCOMPARE(m.text, QStringLiteral("\"%1\" is geannuleerd: de uitslag is niet berekend; er is geen lijst "
                                            "afgedrukt en geen bestand gemaakt.")
                                 .arg(titels.at(i)));
            QCOMPARE(w4.findChild<QLabel *>("StatusBar")->text(), QStringLiteral("De uitslag is niet berekend."));
        }
    }

    // "Output bekijken" shows the list in the program's own viewer, also
    // where the desktop has no program for it.
    void viewWithoutAViewer()
    {
        Uitslag w;
        run(w);
        desktop::seam().open = [](const QUrl &) { return false; };
        QString getoond;
        tekstviewer::seam() = [&getoond](const QString &pad, const QString &, const QString &) { getoond = pad; };
        const qsizetype gezien = m_dialogs->shown.size();
        w.bekijken();
        QCOMPARE(getoond, w.fileuitslag());
        QCOMPARE(m_dialogs->shown.size(), gezien);
        tekstviewer::seam() = [](const QString &, const QString &, const QString &) {};
    }

    void resultMail()
    {
        Uitslagmail mail;
        Uitslagkoppelingen koppelingen;
        koppelingen.mailer = [&mail](const Uitslagmail &m) { mail = m; };
        Uitslag w(nullptr, koppelingen);
        run(w);
        w.mailen();
        QCOMPARE(mail.bijlage, pad("transmit/ABC-A25-Quievrain-uitslag.txt"));
        QVERIFY(QFile::exists(mail.bijlage));
        QCOMPARE(mail.onderwerp, QStringLiteral("Uitslag/klassering van wedvlucht: A25-Quievrain"));
        QVERIFY(mail.tekst.startsWith("Uitslag / klassering\n\nSamenspel/CC   : ABCD Samenspel\n"
                                      "Wedvlucht vanaf: A25-Quievrain\nLosdatum/tijd  : 02-05-2026 09:30 uur\n\n"));
        QVERIFY(mail.tekst.contains("staat onder naam : ABC-A25-Quievrain-uitslag.txt in de bijlage"));
    }

    // The settlement number: shown as the stored number + 1; closing without
    // a settlement keeps the stored number; a typed number is kept; a run
    // leaves the number after its last settlement in the box.
    void settlementNumber()
    {
        qortest::fixture(schrijfini(inipad(), "Uitslag", "Afrekening", "1000"), QStringLiteral("schrijfini"));
        {
            Uitslag w;
            QCOMPARE(w.findChild<QLineEdit *>("Text1")->text(), QStringLiteral("1001"));
            w.klaar();
        }
        QCOMPARE(leesini(inipad(), "Uitslag", "Afrekening"), QStringLiteral("1000"));
        {
            Uitslag w;
            w.findChild<QLineEdit *>("Text1")->setText("2000");
        }
        QCOMPARE(leesini(inipad(), "Uitslag", "Afrekening"), QStringLiteral("2000"));
        // Each run's settlement takes the next number; a second run in one
        // opening asks before it numbers them again ("Nee" the default, and
        // then nothing runs); the last number used is kept for the next
        // opening. After a run the focus has left the run button, so a stray
        // Enter starts nothing.
        qortest::fixture(schrijfini(inipad(), "Uitslag", "Afrekening", "1000"), QStringLiteral("schrijfini"));
        QList<qint64> nummers;
        registreerLijst("11", [&nummers](Lijstcontext &c) {
            nummers << ++c.afrekeningteller;
            c.bestand->write("NR. AFREKENING: " + QByteArray::number(c.afrekeningteller) + "*2034\r\n");
        });
        {
            Uitslag w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            w.findChild<QCheckBox *>("Check7")->click();
            auto *startknop = w.findChild<QPushButton *>("Command1");
            m_dialogs->messageAnswers << MsgResult::Ok;
            QTest::mouseClick(startknop, Qt::LeftButton);
            QCOMPARE(w.findChild<QLineEdit *>("Text1")->text(), QStringLiteral("1002"));
            QVERIFY(QApplication::focusWidget() != startknop);
            const qsizetype getoond = m_dialogs->shown.size();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(m_dialogs->shown.size(), getoond);
            QCOMPARE(nummers, (QList<qint64>{1001}));

            m_dialogs->messageAnswers << MsgResult::No;
            QTest::mouseClick(startknop, Qt::LeftButton);
            QCOMPARE(m_dialogs->shown.last().standaard, MsgDefault::No);
            QVERIFY2(m_dialogs->shown.last().text.contains("met de nummers 1001 tot en met 1001"),
                     qPrintable(m_dialogs->shown.last().text));
            QVERIFY(m_dialogs->shown.last().text.contains("vanaf 1002"));
            QCOMPARE(nummers, (QList<qint64>{1001}));
            QCOMPARE(w.findChild<QLineEdit *>("Text1")->text(), QStringLiteral("1002"));

            m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
            QTest::mouseClick(startknop, Qt::LeftButton);
            QCOMPARE(w.findChild<QLineEdit *>("Text1")->text(), QStringLiteral("1003"));
            // A run without settlements asks nothing.
            w.findChild<QCheckBox *>("Check7")->click();
            run(w);

            // The settlements per club were never made in this opening: they
            // take the next numbers without a question. Made once, they ask
            // too, naming their own numbers.
            registreerLijst("12", [&nummers](Lijstcontext &c) {
                nummers << ++c.afrekeningteller;
                c.bestand->write("NR. AFREKENING: " + QByteArray::number(c.afrekeningteller) + "*2034\r\n");
            });
            w.findChild<QCheckBox *>("Check8")->click();
            const qsizetype voor = m_dialogs->shown.size();
            m_dialogs->messageAnswers << MsgResult::Ok;
            QTest::mouseClick(startknop, Qt::LeftButton);
            for (const ShownDialog &d : m_dialogs->shown.mid(voor))
                QVERIFY2(d.title != QStringLiteral("Afrekeningen opnieuw nummeren"), qPrintable(d.text));
            QCOMPARE(nummers, (QList<qint64>{1001, 1002, 1003}));
            m_dialogs->messageAnswers << MsgResult::No;
            QTest::mouseClick(startknop, Qt::LeftButton);
            QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Afrekeningen opnieuw nummeren"));
            QVERIFY2(m_dialogs->shown.last().text.contains("met de nummers 1003 tot en met 1003"),
                     qPrintable(m_dialogs->shown.last().text));
        }
        registreerLijst("11", {});
        registreerLijst("12", {});
        QCOMPARE(nummers, (QList<qint64>{1001, 1002, 1003}));
        QCOMPARE(leesini(inipad(), "Uitslag", "Afrekening"), QStringLiteral("1003"));
        QVERIFY(QFile::exists(pad("output/ABC-A25-Quievrain-afrekening-centrum.txt")));
        QVERIFY(QFile::exists(pad("output/ABC-A25-Quievrain-afrekening-vereniging.txt")));
    }

    // The settlements a run wrote are the truth about their numbers, not the
    // window that wrote them: after a restart a rerun of the race asks before
    // it numbers them again ("Nee" the default: nothing is written and no
    // number is used up); "Ja" gives them the next numbers.
    void settlementsWrittenAskAgainAfterARestart()
    {
        verenigingen();
        registreerAfrekeningen();
        const auto weg = qScopeGuard([] {
            for (const char *n : {"2a", "2b", "11", "12", "13", "14"})
                registreerLijst(n, {});
        });
        qortest::fixture(schrijfini(inipad(), "Uitslag", "Afrekening", "1000"), QStringLiteral("schrijfini"));
        const QString txt = pad("output/ABC-A25-Quievrain-afrekening-vereniging.txt");
        const auto openen = [] {
            auto w = std::make_unique<Uitslag>();
            w->show();
            QTest::mouseClick(w->findChild<QCheckBox *>("Check8"), Qt::LeftButton, {}, QPoint(6, 6));
            return w;
        };
        const auto starten = [](Uitslag &w) {
            QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
        };

        auto w = openen();
        // "Aantal afrekeningen/mails", "Lijst(en) printen is klaar."
        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
        starten(*w);
        const QByteArray eerste = qortest::readAll(txt);
        QVERIFY(eerste.contains("NR. AFREKENING: 1001*2034") && eerste.contains("NR. AFREKENING: 1002*2035"));
        QCOMPARE(leesini(inipad(), "Uitslag", "Afrekening"), QStringLiteral("1002"));

        // The program ends and starts again on the same race: nothing of
        // the window, the stores or the race set-up stays in memory.
        w->klaar();
        w.reset();
        resetShared();
        resetRaceData();
        QVERIFY(openStore(shared().lid, pad("lid"), LidRecord()));
        QVERIFY(openStore(shared().hok, pad("hokringen"), HokringRecord()));
        QVERIFY(openStore(shared().ver, pad("ver"), VerenigingRecord()));
        QVERIFY(openStore(shared().vspoule, pad("vluchten/Quievrain_poulen"), PouleRecord()));
        QVERIFY(openStore(shared().duif, pad("vluchten/Quievrain_duiven"), DuifRecord()));
        organisatie();

        w = openen();
        QCOMPARE(w->findChild<QLineEdit *>("Text1")->text(), QStringLiteral("1003"));
        m_dialogs->messageAnswers << MsgResult::No;
        starten(*w);
        const ShownDialog vraag = m_dialogs->shown.last();
        QCOMPARE(vraag.title, QStringLiteral("Afrekeningen opnieuw nummeren"));
        QCOMPARE(vraag.standaard, MsgDefault::No);
        QVERIFY2(vraag.text.contains("met de nummers 1001 tot en met 1002") && vraag.text.contains("vanaf 1003"),
                 qPrintable(vraag.text));
        QCOMPARE(qortest::readAll(txt), eerste);
        QCOMPARE(leesini(inipad(), "Uitslag", "Afrekening"), QStringLiteral("1002"));
        QCOMPARE(w->findChild<QLineEdit *>("Text1")->text(), QStringLiteral("1003"));

        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok << MsgResult::Ok;
        starten(*w);
        const QByteArray tweede = qortest::readAll(txt);
        QVERIFY(tweede.contains("NR. AFREKENING: 1003*2034") && tweede.contains("NR. AFREKENING: 1004*2035"));
        QCOMPARE(leesini(inipad(), "Uitslag", "Afrekening"), QStringLiteral("1004"));
        QVERIFY(m_dialogs->unexpected.isEmpty());
    }

    // A settlement list's PDF and its text file are one unit. While the run
    // still shows how many settlements it made, neither has its name (what a
    // stop would leave: nothing of the first run, the earlier pair untouched
    // in the second) and the numbers are not yet counted as used; after the
    // box both are in place, and the last number is in the settings before
    // the window closes.
    void settlementPdfAndTextAreOneUnit()
    {
        setDialogService(nullptr);   // the real boxes, answered by keys
        verenigingen();
        registreerAfrekeningen();
        setDocumentFolder(pad("output"));
        const auto weg = qScopeGuard([] {
            for (const char *n : {"2a", "2b", "11", "12", "13", "14"})
                registreerLijst(n, {});
            setDocumentFolder(QString());
        });
        qortest::fixture(schrijfini(inipad(), "Uitslag", "Afrekening", "1000"), QStringLiteral("schrijfini"));
        const QString txt = pad("output/ABC-A25-Quievrain-afrekening-vereniging.txt");
        const QString pdf = pad("output/ABC-A25-Quievrain-afrekening-vereniging.pdf");

        struct Stand {
            QByteArray txt, pdf;   // empty: no file of that name
            QString nummer;        // the settings' last settlement number
        };
        const auto stand = [&] {
            return Stand{qortest::readAll(txt), qortest::readAll(pdf), leesini(inipad(), "Uitslag", "Afrekening")};
        };
        std::optional<Stand> bijDeBox;
        QStringList titels, teksten;
        bool schijfVol = false;   // the writes after the settlements' box fail
        // Every box of the run answered as a user does: Enter, and "Ja" to
        // numbering the settlements again.
        QTimer antwoorden;
        antwoorden.setInterval(5);
        connect(&antwoorden, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            titels << box->windowTitle();
            teksten << box->text() + u'\n' + box->informativeText();
            if (box->windowTitle() == QStringLiteral("Aantal afrekeningen/mails")) {
                bijDeBox = stand();
                if (schijfVol)
                    faults::failAfter(faults::Writer::File);
            }
            for (QAbstractButton *b : box->buttons())
                if (box->windowTitle() == QStringLiteral("Afrekeningen opnieuw nummeren")
                    && QString(b->text()).remove(u'&') == QStringLiteral("Ja")) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            QTest::keyClick(box, Qt::Key_Return);
        });
        antwoorden.start();

        auto w = std::make_unique<Uitslag>();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::mouseClick(w->findChild<QCheckBox *>("Check8"), Qt::LeftButton, {}, QPoint(6, 6));
        auto *startknop = w->findChild<QPushButton *>("Command1");
        QTest::mouseClick(startknop, Qt::LeftButton);
        QVERIFY2(titels.contains("Lijsten printen"), qPrintable(titels.join('|')));
        QVERIFY(bijDeBox);
        QVERIFY(bijDeBox->txt.isEmpty() && bijDeBox->pdf.isEmpty());
        QCOMPARE(bijDeBox->nummer, QStringLiteral("1000"));
        const Stand eerste = stand();
        QVERIFY(eerste.txt.contains("NR. AFREKENING: 1002*2035"));
        QVERIFY(eerste.pdf.startsWith("%PDF"));
        QCOMPARE(eerste.nummer, QStringLiteral("1002"));

        bijDeBox.reset();
        titels.clear();
        QTest::mouseClick(startknop, Qt::LeftButton);
        QVERIFY(titels.contains("Afrekeningen opnieuw nummeren"));
        QVERIFY(bijDeBox);
        QCOMPARE(bijDeBox->txt, eerste.txt);
        QCOMPARE(bijDeBox->pdf, eerste.pdf);
        QCOMPARE(bijDeBox->nummer, QStringLiteral("1002"));
        const Stand tweede = stand();
        QVERIFY(tweede.txt.contains("NR. AFREKENING: 1004*2035"));
        QVERIFY(tweede.pdf.startsWith("%PDF") && tweede.pdf != eerste.pdf);
        QCOMPARE(tweede.nummer, QStringLiteral("1004"));
        // Nothing waits under a temporary name once the run is over.
        for (const QString &f : bestanden("output"))
            QVERIFY2(f.endsWith(".txt") || f.endsWith(".pdf"), qPrintable(f));

        // The final settlement's text file cannot be written (the disk is
        // full after the settlements): its PDF is not put in place either,
        // the earlier pair stands, and the run's message says so.
        const QString eindTxt = pad("output/ABC-A25-Quievrain-eindafrekening.txt");
        const QString eindPdf = pad("output/ABC-A25-Quievrain-eindafrekening.pdf");
        const QByteArray oudTxt = qortest::readAll(eindTxt), oudPdf = qortest::readAll(eindPdf);
        QVERIFY(!oudTxt.isEmpty() && !oudPdf.isEmpty());
        // The same totals make the same bytes: the time tells a file put in place anew.
        const QDateTime txtTijd = QFileInfo(eindTxt).lastModified(), pdfTijd = QFileInfo(eindPdf).lastModified();
        QTest::qWait(20);
        schijfVol = true;
        teksten.clear();
        QTest::mouseClick(startknop, Qt::LeftButton);
        faults::clear();
        QCOMPARE(qortest::readAll(eindTxt), oudTxt);
        QCOMPARE(qortest::readAll(eindPdf), oudPdf);
        QCOMPARE(QFileInfo(eindTxt).lastModified(), txtTijd);
        QCOMPARE(QFileInfo(eindPdf).lastModified(), pdfTijd);
        const QString slot = teksten.last();
        QVERIFY2(slot.startsWith("Lijst(en) printen is klaar."), qPrintable(slot));
        QVERIFY2(slot.contains("ABC-A25-Quievrain-eindafrekening.pdf is niet geschreven: het hoort bij "
                               "ABC-A25-Quievrain-eindafrekening.txt, dat niet is opgeslagen."),
                 qPrintable(slot));
        QVERIFY2(!slot.contains("geschreven: " + QDir::toNativeSeparators(eindPdf))
                     && !slot.contains("vervangen): " + QDir::toNativeSeparators(eindPdf)),
                 qPrintable(slot));
        for (const QString &f : bestanden("output"))
            QVERIFY2(f.endsWith(".txt") || f.endsWith(".pdf"), qPrintable(f));
        antwoorden.stop();
    }

    // The run without its window: the choices go in, the questions and
    // messages come out through the callbacks, and the outcome names the
    // files. The final settlement gets the totals of this run's settlements.
    void runWithoutTheWindow()
    {
        qint64 eindbalans = -1;
        registreerLijst("11", [](Lijstcontext &c) {
            c.bestand->write("afrekening\r\n");
            c.afrekeningteller += 1;
            c.afrekeningen.runbalans = 4321;
        });
        registreerLijst("14", [&eindbalans](Lijstcontext &c) {
            c.bestand->write("eindafrekening\r\n");
            eindbalans = c.afrekeningen.runbalans;
        });
        Uitslagkeuzes keuzes;
        keuzes.printen = false;
        keuzes.afrekeningnummer = 500;
        keuzes.mededeling = "Geen mededeling.";
        for (Lijstkeuze l : {Lijstkeuze::Klassering, Lijstkeuze::AfrekeningCentrum, Lijstkeuze::Eindafrekening})
            keuzes.kies(l, true);
        QStringList meldingen, statussen;
        int lijsten = 0;
        Uitslagvragen vragen;
        vragen.melding = [&meldingen](const QString &t, Uitslagvragen::Soort, const QString &) { meldingen << t; };
        vragen.status = [&statussen](const QString &t) { statussen << t; };
        vragen.uitslaglijst = [&lijsten](Uitslagrun &run, uitslag::Resultaat &) {
            lijsten += run.lijstOpen() && !run.printen();
            run.lijstbestand()->write("uitslag\r\n");
            return uitslag::Overduiven{};
        };
        Uitslaguitkomst uit;
        {
            Uitslagrun run(keuzes, vragen);
            uit = run.run();
        }
        registreerLijst("11", {});
        registreerLijst("14", {});
        // The closing message names every file the run wrote.
        QStringList geschreven;
        for (const char *lijst : {"uitslag", "afrekening-centrum", "eindafrekening"})
            geschreven << QStringLiteral("Geschreven: ")
                    + QDir::toNativeSeparators(pad(QStringLiteral("output/ABC-A25-Quievrain-%1.txt").arg(lijst)));
        geschreven.prepend(QStringLiteral("Geschreven: ")
                           + QDir::toNativeSeparators(pad("output/ABC-A25-Quievrain-mededeling.txt")));
        QCOMPARE(meldingen, QStringList{QStringLiteral("Lijst(en) printen is klaar.\n\n") + geschreven.join('\n')});
        QVERIFY(statussen.contains("Uitslag wordt nu afgedrukt."));
        QCOMPARE(m_dialogs->shown.size(), 0);
        QCOMPARE(lijsten, 1);
        QVERIFY(uit.berekend);
        QVERIFY(!uit.bestanden.mislukt);
        QCOMPARE(uit.gemaakt, (QStringList{pad("output/ABC-A25-Quievrain-uitslag.txt"),
                                           pad("output/ABC-A25-Quievrain-afrekening-centrum.txt"),
                                           pad("output/ABC-A25-Quievrain-eindafrekening.txt")}));
        QCOMPARE(qortest::readAll(pad("output/ABC-A25-Quievrain-uitslag.txt")), QByteArray("uitslag\r\n"));
        QCOMPARE(eindbalans, 4321);
        QVERIFY(uit.afrekeningGebruikt);
        QCOMPARE(uit.afrekeningnummer, 500);
        QCOMPARE(qortest::readAll(pad("output/ABC-A25-Quievrain-mededeling.txt")), QByteArray("Geen mededeling."));
    }

    // The status line asks for a restart before the next level only when the
    // race has another level to compute.
    void restartForTheNextLevelOnlyWithOne_data()
    {
        QTest::addColumn<int>("niveaus");
        QTest::addColumn<bool>("gevraagd");
        QTest::newRow("one level") << 1 << false;
        QTest::newRow("two levels") << 2 << true;
    }
    void restartForTheNextLevelOnlyWithOne()
    {
        QFETCH(int, niveaus);
        QFETCH(bool, gevraagd);
        RaceData &rd = racedata();
        rd.werk.setRows(niveaus + 1);
        if (niveaus > 1)
            rd.werk.setTextMatrix(2, werkkolom::Organisatie, "ABCE Afdeling");
        rd.werk.setCurrent(1, 0);
        Uitslagkeuzes keuzes;
        keuzes.printen = false;
        keuzes.kies(Lijstkeuze::Klassering, true);
        QStringList statussen;
        Uitslagvragen vragen;
        vragen.melding = [](const QString &, Uitslagvragen::Soort, const QString &) {};
        vragen.status = [&statussen](const QString &t) { statussen << t; };
        vragen.uitslaglijst = [](Uitslagrun &run, uitslag::Resultaat &) {
            run.lijstbestand()->write("uitslag\r\n");
            return uitslag::Overduiven{};
        };
        Uitslaguitkomst uit;
        {
            Uitslagrun run(keuzes, vragen);
            uit = run.run();
        }
        QVERIFY(uit.berekend);
        QCOMPARE(statussen.contains("Voor uitslag volgend nivo s.v.p. programma opnieuw starten!!"), gevraagd);
    }

    // A race of young pigeons: the age class chosen at the assembly counts
    // for that run only; a later run computes with the class it is given
    // when its question gets no number. The window keeps the class for the
    // program's later runs.
    void ageClassOfOneRun()
    {
        globals().jongeduivenvlucht = -1;
        duif("20350001", 2, "1000007", 23.0, "26");
        duif("20350001", 3, "1000008", 18.0, "26");
        const auto ringen = [] {
            QList<qint32> l;
            for (const PrRecord &r : prijzenbestandLezen(prijzenbestand("A25-Quievrain", "ABC")).records)
                l << r.Ring;
            std::sort(l.begin(), l.end());
            return l;
        };
        const auto draai = [](int eerder, const QString &antwoord) {
            Uitslagkeuzes keuzes;
            keuzes.printen = false;
            keuzes.uitslagkeuze = eerder;
            keuzes.kies(Lijstkeuze::Klassering, true);
            Uitslagvragen vragen;
            vragen.invoer = [antwoord](const QString &, const QString &titel, QString &a) {
                a = antwoord;
                return titel == QStringLiteral("Welke uitslag printen") && !antwoord.isEmpty();
            };
            Uitslagrun run(keuzes, vragen);
            return run.run().uitslagkeuze;
        };
        QCOMPARE(draai(0, "2"), 2);
        // 2 young pigeons entered at one prize per 2: the faster one.
        QCOMPARE(ringen(), QList<qint32>{1000007});
        QCOMPARE(draai(0, QString()), 0);
        const QList<qint32> alle = ringen();   // 8 pigeons entered: 4 prizes
        QCOMPARE(alle.size(), 4);
        QVERIFY(alle.contains(1000007) && alle.contains(1000001));

        Uitslag w;
        m_dialogs->inputAnswers << "3";
        run(w);
        QCOMPARE(globals().uitslagkeuze, 3);
        m_dialogs->inputAnswers << ScriptedDialogs::kCancel;
        run(w);
        QCOMPARE(globals().uitslagkeuze, 3);
        QVERIFY(!ringen().contains(1000007));
    }

    // A payout step typed in the pool editor as the euros its hint asks for
    // is paid as typed: the file keeps hundredths, the race set-up reads it,
    // and the result list pays 2.00 a prize; the 4 prizes share out the 8
    // stakes of 1.00 to the cent.
    void payoutStepTypedInEurosIsPaidAsTyped()
    {
        Grid g;
        poolsysteem::standaard(g);
        g.setTextMatrix(1, poolsysteem::KolNaam, "INLEG");
        g.setTextMatrix(1, poolsysteem::KolInleg, "100");
        g.setTextMatrix(1, poolsysteem::KolSoort, QString::number(poolsysteem::AlleenOpInleg));
        QVERIFY(g.saveGrid(pad("A01-ABC.pro"), GridSave::WithLayout));
        {
            Profiel p;
            p.show();
            auto *lijst = p.findChild<QListWidget *>("File1");
            const auto items = lijst->findItems("A01-ABC.pro", Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            emit lijst->itemClicked(items.first());
            qortest::typeIn(p.view(), 1, poolsysteem::KolAfgang1, "2,00");
            QCOMPARE(p.flexprof().textMatrix(1, poolsysteem::KolAfgang1), QStringLiteral("2,00"));
            m_dialogs->inputAnswers << "A01-ABC";
            p.klaar();
        }
        Grid geladen;
        QVERIFY(poolsysteem::laden("A01-ABC", geladen));
        QCOMPARE(geladen.textMatrix(1, poolsysteem::KolAfgang1), QStringLiteral("200"));
        RaceData &rd = racedata();
        poolsysteem::poulesOvernemen(rd.pooltabel[1], geladen, true);
        rd.pooltabelkopie[1] = rd.pooltabel[1];

        Uitslag w;
        run(w);
        const QList<QByteArray> regels = qortest::readAll(w.fileuitslag()).split('\n');
        int prijzen = 0;
        for (const QByteArray &r : regels)
            if (r.contains("Jansen") || r.contains("Pieters") || r.contains("Smit")) {
                QVERIFY2(r.trimmed().endsWith(" 2.00") || r.contains(" 2.00 "), r.constData());
                ++prijzen;
            }
        QCOMPARE(prijzen, 4);
        qint64 betaald = 0;
        for (const PrRecord &rec : prijzenbestandLezen(prijzenbestand("A25-Quievrain", "ABC")).records)
            betaald += std::llround(rec.Bedrag * 100);
        QCOMPARE(betaald, qint64(8 * 100));
    }

    // Gold-ring series typed in "Speciale opties" with the year typed last
    // and then changed, and from its high end: the keys follow the cells,
    // the series is kept low to high, and the prize typed after "Prijs
    // toevoegen" straight into its new row, 3 x 2,50, counts its cents. The
    // result list's gold-ring list shows the prizes the series' pigeons won.
    void goldRingSeriesTypedInAnyOrderIsPaid()
    {
        {
            Special w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.findChild<QPushButton *>("Command1")->click();
            // The new row's first cell is open: the keys go there.
            QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            QTest::keyClicks(QApplication::focusWidget(), "3");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            auto *prijzen = w.findChild<GridView *>("VsQXprijs");
            qortest::typeIn(prijzen, 1, 1, "2,50");
            QCOMPARE(w.prijzen().textMatrix(1, 0), QStringLiteral("3"));
            QCOMPARE(w.prijzen().textMatrix(1, 2), QStringLiteral("7.5"));
            w.findChild<QPushButton *>("Command3")->click();
            auto *ringen = w.findChild<GridView *>("VsQxring");
            qortest::typeIn(ringen, 1, 1, "1000005");
            qortest::typeIn(ringen, 1, 2, "1000004");
            qortest::typeIn(ringen, 1, 0, "2024");
            qortest::typeIn(ringen, 1, 0, "2025");
            QCOMPARE(w.ringen().textMatrix(1, 1), QStringLiteral("1000004"));
            QCOMPARE(w.ringen().textMatrix(1, 2), QStringLiteral("1000005"));
            QCOMPARE(w.ringen().textMatrix(1, 3), QStringLiteral("25-1000004"));
            QCOMPARE(w.ringen().textMatrix(1, 4), QStringLiteral("25-1000005"));
            w.findChild<QPushButton *>("Command10")->click();
        }
        RaceData &rd = racedata();
        PouleSysteemRecord &ps = rd.pooltabel[1];
        ps.poulenaam[2] = QStringLiteral("GOUDEN RINGEN").leftJustified(20);
        ps.soortpoule[2] = poolsysteem::GoudenRingen;
        rd.pooltabelkopie[1] = ps;
        Uitslag w;
        run(w);
        const QByteArray lijst = qortest::readAll(w.fileuitslag());
        QVERIFY2(lijst.contains("TOTAAL QX-RINGEN/SPECIALE PRIJZEN: EUR: "), lijst.constData());
        QVERIFY2(lijst.contains("   1    2.50    4    2.50 "), lijst.constData());
        QVERIFY2(lijst.contains("TOTAAL QX-RINGEN/SPECIALE PRIJZEN: EUR: 05.00"), lijst.constData());
        // Both pigeons of the series won a prize and 2.50 of the gold rings.
        QHash<qint32, double> bedrag;
        for (const PrRecord &r : prijzenbestandLezen(prijzenbestand("A25-Quievrain", "ABC")).records)
            bedrag.insert(r.Ring, r.Bedrag);
        QCOMPARE(bedrag.value(1000005), 2.0 + 2.5);
        QCOMPARE(bedrag.value(1000004), 2.0 + 2.5);
        QCOMPARE(bedrag.value(1000001), 2.0);
    }

    // At a calculation station one run makes every ticked output: the
    // recap per participant under the race name whole, the club's result
    // list and winners list, and the federation result file, mailed.
    void oneRunMakesEveryTickedOutput()
    {
        registreerResultaatlijsten();
        registreerLijst("2", [](Lijstcontext &c) { c.bestand->write("recap\r\n"); });
        QString gemaild;
        Uitslagkoppelingen koppelingen;
        koppelingen.mailer = [&gemaild](const Uitslagmail &m) { gemaild = m.bijlage; };
        {
            Uitslag w(nullptr, koppelingen);
            for (const char *n : {"Check13", "Check3", "Check19"})
                w.findChild<QCheckBox *>(n)->click();
            QVERIFY(w.findChild<QCheckBox *>("Check1")->isChecked());
            m_dialogs->inputAnswers << "A25" << "4400";
            m_dialogs->messageAnswers << MsgResult::Ok;
            w.start();
        }
        registreerLijst("2", {});
        for (const char *n : {"7"})
            registreerLijst(n, {});
        const QStringList uit = bestanden("output");
        for (const char *f : {"ABC-A25-Quievrain-recap-per-deelnemer.txt", "ABC-A25-Quievrain-uitslag.txt",
                              "ABC-A25-Quievrain-winnaars-per-ver.txt", "UA254400.UDP"})
            QVERIFY2(uit.contains(QString::fromLatin1(f)), qPrintable(uit.join('|')));
        QVERIFY(qortest::readAll(pad("output/ABC-A25-Quievrain-uitslag.txt")).contains("Pieters"));
        QCOMPARE(gemaild, pad("transmit/UA254400.UDP"));
        // The federation file has its own prizes, one per 3 entered; the
        // prize-record file is the club's, one per 2.
        QList<QByteArray> regels;
        QVERIFY(udp::leesudpregels(pad("output/UA254400.UDP"), regels));
        QCOMPARE(regels.size(), 1 + 5 + 1 + 1);
        QCOMPARE(prijzenbestandLezen(prijzenbestand("A25-Quievrain", "ABC")).records.size(), 4);
    }

    // A member deleted from the store after basketing: his sheet and his
    // pigeons still count in the run, under his number (the recap charges
    // his sheet), and the run names him.
    void memberDeletedAfterBasketingStillCounts()
    {
        const auto nummers = [] {
            QStringList l;
            for (const PrRecord &r : prijzenbestandLezen(prijzenbestand("A25-Quievrain", "ABC")).records)
                l << r.Lliefh.trimmed();
            return l;
        };
        {
            Uitslag w;
            run(w);
        }
        const QStringList voor = nummers();
        QVERIFY(voor.contains("20340002"));
        RecordStore &l = shared().lid;
        l.setIndex(QStringLiteral("NPO-lidnr"));
        QCOMPARE(l.seek(QStringLiteral("20340002")), 0);
        QVERIFY(l.deleteRecord());
        const Lijstenregistratie lijsten;
        {
            Uitslag w;
            // The total statement per participant and the winners per club
            // in the same run.
            QTest::mouseClick(w.findChild<QCheckBox *>("Check13"), Qt::LeftButton);
            QTest::mouseClick(w.findChild<QCheckBox *>("Check3"), Qt::LeftButton);
            m_dialogs->messageAnswers << MsgResult::Ok;
            run(w);
            // And the statement per centre in a run of its own.
            QTest::mouseClick(w.findChild<QCheckBox *>("Check11"), Qt::LeftButton);
            QVERIFY(!w.findChild<QCheckBox *>("Check13")->isChecked());
            m_dialogs->messageAnswers << MsgResult::Ok;
            run(w);
        }
        QVERIFY(m_dialogs->sawMessage(
            "Niet in het ledenbestand (meegeteld onder hun lidnummer): 20340002"));
        QCOMPARE(nummers(), voor);
        // The result list: 8 pigeons, 3 participants as before, his prize
        // under his number.
        const QByteArray lijst = qortest::readAll(pad("output/ABC-A25-Quievrain-uitslag.txt"));
        QVERIFY(lijst.contains(", duiven: 8, deelnemers: 3"));
        QVERIFY2(lijst.contains("    1 20340002             2034"), lijst.constData());
        // Both total statements count his sheet under his number: 8 pigeons
        // and 3 participants, as the result list.
        const QByteArray recap = qortest::readAll(pad("output/ABC-A25-Quievrain-recap-per-deelnemer.txt"));
        QVERIFY2(recap.contains(", aantal duiven: 8\r\n"), recap.constData());
        QVERIFY2(recap.contains("\r\n20340002 "), recap.constData());
        const QByteArray centrum = qortest::readAll(pad("output/ABC-A25-Quievrain-totaalstaten-per-centrum.txt"));
        QVERIFY2(centrum.contains(", aantal duiven: 8\r\n"), centrum.constData());
        QVERIFY2(QRegularExpression("TOTAAL +8 +5 +3 +0\\r\\n").match(QString::fromLatin1(centrum)).hasMatch(),
                 centrum.constData());
        // The winners per club name him by his number.
        const QByteArray winnaars = qortest::readAll(pad("output/ABC-A25-Quievrain-winnaars-per-ver.txt"));
        QVERIFY2(winnaars.contains("\r\n20340002 "), winnaars.constData());
    }

    // The statement of changes after claims compares the club's result
    // before and after a claim: the federation file computed in the same
    // run (its own prizes, one per 3) is never "the earlier result". A
    // first run lists no change; after a claim only what the claim changed.
    void claimsCompareTheClubsResultsOnly()
    {
        const Lijstenregistratie lijsten;
        Uitslagkoppelingen koppelingen;
        koppelingen.mailer = [](const Uitslagmail &) {};
        const QString reclamaties = pad("output/ABC-A25-Quievrain-reclamaties.txt");
        const auto eenRun = [&] {
            Uitslag w(nullptr, koppelingen);
            for (const char *n : {"Check6", "Check19"})
                QTest::keyClick(w.findChild<QCheckBox *>(n), Qt::Key_Space);
            m_dialogs->inputAnswers << "A25" << "4400";
            m_dialogs->messageAnswers << MsgResult::Ok;
            w.start();
        };
        eenRun();
        QVERIFY(QFile::exists(pad("output/UA254400.UDP")));
        QVERIFY(!QFile::exists(prijzenbestand("A25-Quievrain", "ABC", true)));
        QVERIFY(!qortest::readAll(reclamaties).contains("WIJZIGINGEN"));
        const QByteArray eerste = qortest::readAll(prijzenbestand("A25-Quievrain", "ABC"));
        QCOMPARE(eerste.size(), 4 * PrRecord::Lengte);

        // The claim: Smit's pigeon was faster than stored, and takes a prize.
        RecordStore &d = shared().duif;
        d.setIndex(0);
        for (d.moveFirst(); !d.eof(); d.moveNext())
            if (d.text("Lid").trimmed() == "20350001") {
                d.edit();
                d.setField("Snelheid", 23.0);
                QVERIFY(d.update());
                break;
            }
        eenRun();
        QCOMPARE(qortest::readAll(prijzenbestand("A25-Quievrain", "ABC", true)), eerste);
        const QList<PrRecord> oud = prijzenbestandLezen(prijzenbestand("A25-Quievrain", "ABC", true)).records;
        const QList<PrRecord> nieuw = prijzenbestandLezen(prijzenbestand("A25-Quievrain", "ABC")).records;
        const QString tekst = QString::fromLatin1(qortest::readAll(reclamaties));
        QVERIFY2(tekst.contains("PRIJS (TUSSEN)TOEGEVOEGD"), qPrintable(tekst));
        // Every pigeon the statement says lost a prize had a club prize.
        for (const QString &regel : tekst.split("\r\n"))
            if (regel.contains("PRIJS VERWIJDERD/VERPLAATST")) {
                bool had = false;
                for (const PrRecord &r : oud)
                    had = had || regel.contains(r.Lliefh.trimmed());
                QVERIFY2(had, qPrintable(regel));
            }
        QVERIFY(nieuw.size() == 4);
    }

    // "Kampioenschappen berekenen" ticked by the user stays ticked and is
    // computed after the lists; when they cannot be (the race is not in the
    // schema, or the run computed no result) the run says why.
    void tickedChampionshipsAreComputedOrTheRunSaysWhy()
    {
        int berekend = 0;
        QString reden;
        Uitslagkoppelingen koppelingen;
        koppelingen.kampioenschapberekening = [&](QWidget *) {
            ++berekend;
            return reden;
        };
        const QString nietBerekend = QStringLiteral("De kampioenschappen zijn niet berekend: ");
        {
            Uitslag w(nullptr, koppelingen);
            auto *kamp = w.findChild<QCheckBox *>("Check20");
            QVERIFY(!kamp->isChecked());
            kamp->setFocus();
            QTest::keyClick(kamp, Qt::Key_Space);
            w.start();
            QVERIFY(kamp->isChecked());
            QCOMPARE(berekend, 1);
            QVERIFY(!m_dialogs->messages().join('|').contains(nietBerekend));

            reden = QStringLiteral("de wedvlucht A25 staat niet in het schema van de kampioenschappen van ABC.");
            m_dialogs->messageAnswers << MsgResult::Ok;
            w.start();
            QCOMPARE(berekend, 2);
            // The run's closing message: why, and what the run wrote.
            QVERIFY2(m_dialogs->shown.last().text.startsWith(nietBerekend + reden + QStringLiteral("\n\n")),
                     qPrintable(m_dialogs->shown.last().text));
            QVERIFY(m_dialogs->shown.last().text.contains(
                QDir::toNativeSeparators(pad("output/ABC-A25-Quievrain-uitslag.txt"))));
        }
        {
            // Only a list that needs no result: no championships, and why.
            Uitslag w(nullptr, koppelingen);
            w.findChild<QCheckBox *>("Check1")->setChecked(false);
            w.findChild<QCheckBox *>("Check14")->setChecked(true);
            QTest::keyClick(w.findChild<QCheckBox *>("Check20"), Qt::Key_Space);
            m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
            w.start();
            QCOMPARE(berekend, 2);
            QCOMPARE(m_dialogs->shown.last().text, nietBerekend + QStringLiteral("in deze run is geen uitslag berekend."));
        }
    }

    // The boxes that go together, and the status line that names every box
    // a click switched besides its own.
    void checkBoxRules()
    {
        Uitslag w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto c = [&w](int n) { return w.findChild<QCheckBox *>(QStringLiteral("Check%1").arg(n)); };
        auto klik = [&](int n) { QTest::mouseClick(c(n), Qt::LeftButton, {}, QPoint(6, c(n)->height() / 2)); };
        auto status = [&w] { return w.findChild<QLabel *>(QStringLiteral("StatusBar"))->text(); };
        klik(7);
        QVERIFY(c(7)->isChecked() && c(10)->isChecked());
        QCOMPARE(status(), QStringLiteral("\"Totaal financieel overzicht wedvlucht\" is erbij aangevinkt."));
        klik(8);
        QVERIFY(!c(7)->isChecked() && c(10)->isChecked());
        QCOMPARE(status(), QStringLiteral("\"Afrekeningen per inkorfcentrum\" gaat niet samen met \"Afrekeningen per "
                                          "vereniging\": uitgevinkt."));
        klik(9);
        QVERIFY(!c(8)->isChecked() && !c(10)->isChecked());
        QCOMPARE(status(), QStringLiteral("\"Afrekeningen per vereniging\", \"Totaal financieel overzicht wedvlucht\" "
                                          "gaan niet samen met \"Afrekening / betaalstrookjes per lid\": uitgevinkt."));
        klik(10);
        QVERIFY(!c(10)->isChecked());
        QCOMPARE(status(), QStringLiteral("\"Totaal financieel overzicht wedvlucht\" gaat alleen samen met "
                                          "\"Afrekeningen per inkorfcentrum\" of \"Afrekeningen per vereniging\": "
                                          "uitgevinkt."));
        klik(8);
        klik(8);
        QVERIFY(!c(8)->isChecked() && !c(10)->isChecked());
        QVERIFY2(status().startsWith(QStringLiteral("\"Totaal financieel overzicht wedvlucht\" gaat alleen samen")),
                 qPrintable(status()));
        QVERIFY(!c(17)->isEnabled());
        klik(13);
        QVERIFY(c(17)->isEnabled());
        klik(11);
        QVERIFY(!c(13)->isChecked() && !c(17)->isEnabled());
        QCOMPARE(status(), QStringLiteral("\"Totaalstaat per liefhebber\" gaat niet samen met \"Verzamelstaat per "
                                          "vereniging\": uitgevinkt."));
        klik(13);
        klik(14);
        QVERIFY(!c(13)->isChecked() && !c(17)->isEnabled());
        QVERIFY2(status().startsWith(QStringLiteral("\"Totaalstaat per liefhebber\" gaat niet samen met \"Mandenlijst")),
                 qPrintable(status()));
        // A click that switches nothing else leaves the line as it was.
        klik(3);
        QVERIFY(status().startsWith(QStringLiteral("\"Totaalstaat per liefhebber\"")));
    }

    // The copies of the statements go with the total statement per
    // participant: whatever takes that away unticks them as it greys them.
    void copiesGreyedAreUnticked_data()
    {
        QTest::addColumn<int>("weg");   // the box clicked after the copies were ticked
        QTest::newRow("Totaalstaat uitgevinkt") << 13;
        QTest::newRow("Verzamelstaat") << 11;
        QTest::newRow("Mandenlijst") << 14;
    }
    void copiesGreyedAreUnticked()
    {
        QFETCH(int, weg);
        Uitslag w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto c = [&w](int n) { return w.findChild<QCheckBox *>(QStringLiteral("Check%1").arg(n)); };
        auto klik = [&](int n) { QTest::mouseClick(c(n), Qt::LeftButton, {}, QPoint(6, c(n)->height() / 2)); };
        klik(13);
        klik(17);
        klik(18);
        QVERIFY(c(17)->isChecked() && c(18)->isChecked());
        klik(weg);
        QVERIFY(!c(13)->isChecked());
        for (int n : {17, 18})
            QVERIFY2(!c(n)->isEnabled() && !c(n)->isChecked(), qPrintable(c(n)->text()));
        // Offered again, they come back unticked.
        klik(13);
        QVERIFY(c(17)->isEnabled() && !c(17)->isChecked());
    }

    // A long status line wraps within the window: ticking the settlements
    // one after another on a 1366 pixel wide screen leaves the window as
    // wide as it was, with every button on the screen.
    void longStatusLineKeepsTheWindowWidth()
    {
        Uitslag w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(1366, 740);
        QTest::qWait(20);
        const int breed = w.width();
        QVERIFY(breed <= 1366);
        auto c = [&w](int n) { return w.findChild<QCheckBox *>(QStringLiteral("Check%1").arg(n)); };
        auto *status = w.findChild<QLabel *>(QStringLiteral("StatusBar"));
        for (int n : {8, 10, 9, 7}) {
            QTest::mouseClick(c(n), Qt::LeftButton, {}, QPoint(6, c(n)->height() / 2));
            QTest::qWait(20);
            QCOMPARE(w.width(), breed);
            for (QPushButton *b : w.findChildren<QPushButton *>()) {
                const QRect plek(b->mapTo(&w, QPoint()), b->size());
                QVERIFY2(w.rect().contains(plek), qPrintable(b->text()));
            }
        }
        QVERIFY2(status->text().size() > 100, qPrintable(status->text()));
        QVERIFY(status->width() < status->fontMetrics().horizontalAdvance(status->text()));
    }

    // A note that wraps to a second line moves nothing: a tick box stays
    // where the mouse found it, the status line keeps its height, and every
    // note the tick rules give is read whole in it.
    void statusNoteMovesNoTickBox()
    {
        Uitslag w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(1366, 740);
        QTest::qWait(20);
        auto c = [&w](int n) { return w.findChild<QCheckBox *>(QStringLiteral("Check%1").arg(n)); };
        auto *status = w.findChild<QLabel *>(QStringLiteral("StatusBar"));
        const auto plek = [&](int n) { return QRect(c(n)->mapTo(&w, QPoint()), c(n)->size()); };
        const QRect vak = plek(9);
        const int hoogte = status->height();
        int regels = 0;
        for (int n : {7, 8, 9, 7}) {
            QTest::mouseClick(c(n), Qt::LeftButton, {}, QPoint(6, c(n)->height() / 2));
            QTest::qWait(20);
            QCOMPARE(plek(9), vak);
            QCOMPARE(status->height(), hoogte);
            const int nodig = status->heightForWidth(status->contentsRect().width());
            QVERIFY2(nodig <= status->contentsRect().height(), qPrintable(status->text()));
            regels = std::max(regels, nodig / status->fontMetrics().lineSpacing());
        }
        QCOMPARE(regels, 2);
    }

    // The announcement typed and confirmed by "Klaar / OK" is kept without a
    // run and shown when the window opens again; Escape asks first ("Nee"
    // keeps the window, "Ja" drops the change); a window that cannot keep it
    // says so and stays open; emptied and confirmed, the kept one goes.
    void announcementKeptByOk()
    {
        setDialogService(nullptr);   // the real boxes, answered by keys
        registreerUitslag({});
        const auto weg = qScopeGuard([] { taakvenster::wissen(); });
        const QString bestand = pad("output/ABC-A25-Quievrain-mededeling.txt");
        // Opens the window the way the race set-up does, hands it to
        // `doe`, and returns the announcement it showed on opening.
        const auto openen = [this](const std::function<void(QDialog *)> &doe) {
            QString getoond = QStringLiteral("(niet geopend)");
            QTimer::singleShot(0, this, [&getoond, &doe] {
                auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!w)
                    return;
                getoond = w->findChild<QTextEdit *>("RtbText")->toPlainText();
                doe(w);
                if (w->isVisible()) {
                    QTest::qFail("the window stayed open", __FILE__, __LINE__);
                    w->done(0);
                }
            });
            taakvenster::openen(3, nullptr);
            return getoond;
        };
        const auto typ = [](QDialog *w, const QString &tekst) {
            auto *rtb = w->findChild<QTextEdit *>("RtbText");
            rtb->setFocus();
            QTest::keyClick(rtb, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(rtb, tekst);
        };
        const auto ok = [](QDialog *w) { QTest::mouseClick(w->findChild<QPushButton *>("Command2"), Qt::LeftButton); };

        QCOMPARE(openen([&](QDialog *w) {
                     typ(w, QStringLiteral("Volgende week Arras."));
                     auto vraag = qortest::beantwoordMelding(this);   // Enter: the default "Nee"
                     QTest::keyClick(w, Qt::Key_Escape);
                     QVERIFY(vraag->gezien);
                     QVERIFY2(vraag->tekst.contains(QStringLiteral("nog niet opgeslagen")), qPrintable(vraag->tekst));
                     QVERIFY(w->isVisible());
                     {
                         faults::FailingWrites vol(faults::Writer::File);
                         auto fout = qortest::beantwoordMelding(this);
                         ok(w);
                         QVERIFY(fout->gezien);
                         QVERIFY(w->isVisible());
                     }
                     ok(w);
                 }),
                 QString());
        QCOMPARE(qortest::readAll(bestand), QByteArray("Volgende week Arras."));

        QCOMPARE(openen([&](QDialog *w) {
                     typ(w, QStringLiteral(" Niet bewaard."));
                     auto vraag = qortest::beantwoordMelding(this, Qt::Key_Return, QStringLiteral("Ja"));
                     QTest::keyClick(w, Qt::Key_Escape);
                     QVERIFY(vraag->gezien);
                 }),
                 QStringLiteral("Volgende week Arras."));

        // Unchanged, the window closes without a question.
        QCOMPARE(openen([](QDialog *w) { QTest::keyClick(w, Qt::Key_Escape); }), QStringLiteral("Volgende week Arras."));

        QCOMPARE(openen([&](QDialog *w) {
                     auto *rtb = w->findChild<QTextEdit *>("RtbText");
                     rtb->setFocus();
                     QTest::keyClick(rtb, Qt::Key_A, Qt::ControlModifier);
                     QTest::keyClick(rtb, Qt::Key_Delete);
                     ok(w);
                 }),
                 QStringLiteral("Volgende week Arras."));
        QVERIFY(!QFileInfo::exists(bestand));
        QCOMPARE(openen([](QDialog *w) { QTest::keyClick(w, Qt::Key_Escape); }), QString());
    }
};

QTEST_MAIN(TestGuiUitslag)
#include "tst_gui_uitslag.moc"
