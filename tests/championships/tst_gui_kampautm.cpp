#include "championships/definitions.h"
#include "championships/koppelingen.h"
#include "championships/participants.h"
#include "championships/schema.h"
#include "championships/store.h"
#include "championships/windows/kampautm.h"
#include "championships/windows/kampioen.h"
#include "core/keyedfile.h"
#include "core/raceprogramme.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "results/prizefile.h"

#include "coresupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QStyleOptionViewItem>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QDateTime>
#include <QFile>
#include <QTest>
#include <QTimer>

using namespace qor;
using namespace qor::kampioen;

namespace {

void klik(QWidget *w, const char *naam)
{
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

void vink(GridView *view, int rij, int kolom)
{
    view->setFocus();
    view->setCurrentIndex(view->indexOf(rij, kolom));
    QTest::keyClick(view, Qt::Key_Space);
}

} // namespace

class TestGuiKampAutm : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    RestartSeam m_seam;
    int m_herstarts = 0;
    std::unique_ptr<Grid> m_grid;
    Grid &tabel() { return *m_grid; }

    QString ini(const QString &sleutel) { return leesini(inipad(), "Kampioenschappen", sleutel); }

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        RaceData &rd = racedata();
        rd.werk.setCols(werkkolom::Kolommen);
        rd.werk.setRows(2);
        rd.werk.setTextMatrix(1, werkkolom::Organisatie, "A01 Afdeling");
        rd.werk.setCurrent(1, 0);
        // The programme: three races, an empty row, and a code longer than
        // three characters.
        Grid &prog = shared().flexprog;
        prog.setCols(programma::Kolommen);
        prog.setRows(5);
        const char *rijen[][3] = {{"12/05/2024", "A21", "Quievrain"}, {"", "", ""}, {"19/05/2024", "A22", "Noyon"},
                                  {"26/05/2024", "A25X", "Orleans"}};
        for (int r = 0; r < 4; ++r) {
            prog.setTextMatrix(r + 1, programma::Datum, rijen[r][0]);
            prog.setTextMatrix(r + 1, programma::Vluchtcode, rijen[r][1]);
            prog.setTextMatrix(r + 1, programma::NaamLosplaats, rijen[r][2]);
        }
        m_grid = std::make_unique<Grid>();
        Grid &m_tabel = tabel();
        tabelInrichten(m_tabel);
        for (const char *naam : {"Vitesse", "Midfond", "Fond"})
            m_tabel.setTextMatrix(nieuweRij(m_tabel), Naam, naam);
        QVERIFY(m_tabel.saveGrid(m_folder->file("A01-kampioen.grd"), GridSave::DataOnly));
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        m_seam = qortest::telHerstarts(m_herstarts);
    }
    void cleanup()
    {
        restartSeam() = m_seam;
        setDialogService(nullptr);
        resetShared();
        m_folder.reset();
    }

    // Without a schema file the window builds one row per programme row
    // (empty rows too) and one column per championship; the print setting
    // goes with the calculation setting; a tick made by keyboard restarts the
    // program on closing, closing without a change does not.
    void builtTickedAndSaved()
    {
        {
            KampAutm w("A01", tabel());
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            const Grid &s = w.VSautm();
            QCOMPARE(s.rows(), schema::EersteRace + 4);
            QCOMPARE(s.cols(), schema::EersteKamp + 3);
            QCOMPARE(s.textMatrix(schema::EersteRace + 2, schema::Code), QStringLiteral("A22"));
            QCOMPARE(s.textMatrix(schema::Namenrij, schema::EersteKamp + 2), QStringLiteral("Fond"));
            QCOMPARE(w.findChild<QLabel *>("Label1")->text(), QStringLiteral("Bezig met kampioenschap: Vitesse"));

            auto *check1 = w.findChild<QCheckBox *>("Check1");
            auto *check2 = w.findChild<QCheckBox *>("Check2");
            QVERIFY(!check2->isVisible());
            QTest::mouseClick(check1, Qt::LeftButton, {}, QPoint(5, check1->height() / 2));
            QVERIFY(check2->isVisible());
            QTest::mouseClick(check2, Qt::LeftButton, {}, QPoint(5, check2->height() / 2));
            QTest::mouseClick(check1, Qt::LeftButton, {}, QPoint(5, check1->height() / 2));
            QVERIFY(!check2->isVisible());
            QVERIFY(!check2->isChecked());
            QTest::mouseClick(check1, Qt::LeftButton, {}, QPoint(5, check1->height() / 2));

            vink(w.view(), schema::EersteRace + 2, schema::EersteKamp + 2);
            QCOMPARE(s.cellChecked(schema::EersteRace + 2, schema::EersteKamp + 2), CellCheck::Checked);
            QCOMPARE(w.findChild<QLabel *>("Label1")->text(), QStringLiteral("Bezig met kampioenschap: Fond"));
            m_dialogs->messageAnswers << MsgResult::Ok;
            klik(&w, "Command1");
            QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Gegevens zijn gewijzigd. QOR2015 wordt opnieuw gestart!"));
            QCOMPARE(m_dialogs->shown.last().title, w.windowTitle());
            QCOMPARE(m_herstarts, 1);
        }
        QCOMPARE(ini("Automatisch"), QStringLiteral("1"));
        QCOMPARE(ini("Automatisch printen"), QStringLiteral("0"));
        QVERIFY(QFileInfo::exists(m_folder->file("A01-kampioenschappen_automatisch.grd")));

        KampAutm w("A01", tabel());
        QCOMPARE(w.VSautm().cellChecked(schema::EersteRace + 2, schema::EersteKamp + 2), CellCheck::Checked);
        QVERIFY(w.findChild<QCheckBox *>("Check1")->isChecked());
        const int gezien = int(m_dialogs->shown.size());
        klik(&w, "Command1");
        QCOMPARE(m_dialogs->shown.size(), gezien);
        QCOMPARE(m_herstarts, 1);
    }

    // A tick in the schema and a setting ticked are on disk at once, and so
    // is "Schema wissen": a stop (the window dropped without its close path)
    // keeps each of them.
    void confirmedTicksSurviveAStop()
    {
        {
            KampAutm w("A01", tabel());
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            auto *check1 = w.findChild<QCheckBox *>("Check1");
            QTest::mouseClick(check1, Qt::LeftButton, {}, QPoint(5, check1->height() / 2));
            vink(w.view(), schema::EersteRace + 2, schema::EersteKamp + 1);
            QTRY_COMPARE(ini("Automatisch"), QStringLiteral("1"));
            QTest::qWait(20);
        }
        {
            KampAutm w("A01", tabel());
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(w.VSautm().cellChecked(schema::EersteRace + 2, schema::EersteKamp + 1), CellCheck::Checked);
            QVERIFY(w.findChild<QCheckBox *>("Check1")->isChecked());
            klik(&w, "Command4");
            QTest::qWait(20);
        }
        KampAutm w("A01", tabel());
        QCOMPARE(w.VSautm().rows(), schema::EersteRace);
        QCOMPARE(m_herstarts, 0);
    }

    // "Schema vullen" keeps the races with a code, in programme order, and
    // starts every tick afresh; the schema prints; a double click opens
    // the edit mode; "Schema wissen" leaves the heading only.
    void fillAndClear()
    {
        KampAutm w("A01", tabel());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        vink(w.view(), schema::EersteRace, schema::EersteKamp);
        vink(w.view(), schema::EersteRace + 2, schema::EersteKamp + 1);
        klik(&w, "Command3");
        const Grid &s = w.VSautm();
        QStringList codes;
        for (int r = schema::EersteRace; r < s.rows(); ++r) {
            codes << s.textMatrix(r, schema::Code);
            for (int c = schema::EersteKamp; c < s.cols(); ++c)
                QCOMPARE(s.cellChecked(r, c), CellCheck::Unchecked);
        }
        QCOMPARE(codes, (QStringList{"A21", "A22", "A25X"}));

        const QString pdf = m_folder->file("schema.pdf");
        printer().setOutputPdf(pdf);
        klik(&w, "Command2");
        const QString geprint = qortest::pdfTekst(pdf);
        QVERIFY(geprint.contains("Quievrain"));
        // The dates print as the window shows them, not as the cells hold them.
        const QString getoond = qobject_cast<QStyledItemDelegate *>(w.view()->itemDelegateForColumn(schema::Datum))->displayText(
            w.view()->gridModel()->data(w.view()->indexOf(schema::EersteRace, schema::Datum)), QLocale());
        QCOMPARE(getoond, schema::datumtekst(QDate(2024, 5, 12)));
        QVERIFY2(geprint.contains(getoond) && !geprint.contains("12/05/2024"), qPrintable(geprint));
        // The print says which file it wrote.
        QCOMPARE(m_dialogs->uitkomsten(), QStringList{QStringLiteral("Geschreven: ") + QDir::toNativeSeparators(pdf)});
        printer().forgetOutput();
        // A double click opens the race columns for editing.
        const QRect vak = w.view()->visualRect(w.view()->indexOf(schema::EersteRace, schema::Losplaats));
        QTest::mouseClick(w.view()->viewport(), Qt::LeftButton, {}, vak.center());
        QTest::mouseDClick(w.view()->viewport(), Qt::LeftButton, {}, vak.center());
        QCOMPARE(s.fixedCols(), 0);

        klik(&w, "Command4");
        QCOMPARE(s.rows(), schema::EersteRace);
        m_dialogs->messageAnswers << MsgResult::Ok;
        w.close();
    }

    // A click on a tick cell ticks it and makes it current: the label names
    // that championship. The date column reads "dd-mmm".
    void aClickOnATickMakesItCurrent()
    {
        KampAutm w("A01", tabel());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        GridView *view = w.view();
        const QModelIndex cel = view->indexOf(schema::EersteRace + 2, schema::EersteKamp + 1);
        QStyleOptionViewItem optie;
        optie.initFrom(view);
        optie.rect = view->visualRect(cel);
        optie.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect vinkje =
            view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &optie, view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, vinkje.center());
        QCOMPARE(w.VSautm().cellChecked(schema::EersteRace + 2, schema::EersteKamp + 1), CellCheck::Checked);
        QCOMPARE(w.findChild<QLabel *>("Label1")->text(), QStringLiteral("Bezig met kampioenschap: Midfond"));
        QCOMPARE(w.VSautm().col(), schema::EersteKamp + 1);

        const QModelIndex datum = view->indexOf(schema::EersteRace + 2, schema::Datum);
        auto *weergave = qobject_cast<QStyledItemDelegate *>(view->itemDelegateForColumn(schema::Datum));
        QVERIFY(weergave);
        QCOMPARE(weergave->displayText(datum.data(), QLocale()), QStringLiteral("19-mei"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        w.close();
    }

    // Deleting a championship in the championship window moves no tick: the
    // schema window is not opened on the unsaved definitions (the window says
    // so, and closes with the definitions saved); opened again, it shows the
    // tick under the same championship.
    void deletingKeepsTicks()
    {
        Grid s;
        schema::bouwen(s, tabel(), shared().flexprog, true);
        s.setCellChecked(schema::EersteRace + 1, schema::EersteKamp + 2, CellCheck::Checked);   // A22: Fond
        QVERIFY(s.saveGrid(m_folder->file("A01-kampioenschappen_automatisch.grd"), GridSave::DataOnly));

        {
            Kampioen k("A01", "A01 Afdeling");
            k.show();
            QVERIFY(QTest::qWaitForWindowActive(&k));
            k.view()->setCurrentIndex(k.view()->indexOf(EersteRij + 1, Naam));   // Midfond
            m_dialogs->messageAnswers << MsgResult::Ok;
            klik(&k, "Command2");
            QCOMPARE(k.VSkamp().rows(), EersteRij + 2);
            bool geopend = false;
            QTimer::singleShot(0, [&geopend] {
                if (auto *w = qobject_cast<KampAutm *>(QApplication::activeModalWidget())) {
                    geopend = true;
                    w->reject();
                }
            });
            m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::No;   // the guard; no backup
            klik(&k, "Command12");
            QVERIFY(!geopend);
            QVERIFY(m_dialogs->sawMessage("Kampioenschappen schema is gewijzigd en moet eerst worden opgeslagen"));
            QVERIFY(!k.isVisible());
            QCOMPARE(m_herstarts, 0);
        }
        Grid opgeslagen;
        tabelInrichten(opgeslagen);
        QVERIFY(opgeslagen.loadGrid(m_folder->file("A01-kampioen.grd"), GridSave::DataOnly));
        QCOMPARE(opgeslagen.rows(), EersteRij + 2);

        Kampioen k("A01", "A01 Afdeling");
        k.show();
        QVERIFY(QTest::qWaitForWindowActive(&k));
        QStringList vinkjes;
        QTimer::singleShot(0, [&vinkjes] {
            auto *w = qobject_cast<KampAutm *>(QApplication::activeModalWidget());
            if (!w)
                return;
            const Grid &g = w->VSautm();
            for (int r = schema::EersteRace; r < g.rows(); ++r)
                for (int c = schema::EersteKamp; c < g.cols(); ++c)
                    if (g.cellChecked(r, c) == CellCheck::Checked)
                        vinkjes << g.textMatrix(r, schema::Code) + ":" + g.textMatrix(schema::Namenrij, c);
            w->reject();
        });
        klik(&k, "Command12");
        QCOMPARE(vinkjes, QStringList{"A22:Fond"});
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&k, "Command8");
    }

    // A schema file in the layout installations have (race 1 in row 1, no
    // row of numbers) keeps race 1 and every tick under its championship;
    // the window writes that layout back, the numbers in the heading's first
    // cell, and the results run reads it as the window does.
    void installedLayoutReadAndWritten()
    {
        Grid f;
        f.setCols(schema::EersteKamp + 3);
        f.setRows(3);
        const char *namen[] = {"Vitesse", "Midfond", "Fond"};
        for (int i = 0; i < 3; ++i)
            f.setTextMatrix(0, schema::EersteKamp + i, namen[i]);
        const char *races[][3] = {{"A21", "12/05/2024", "Quievrain"}, {"A22", "19/05/2024", "Noyon"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                f.setTextMatrix(r + 1, c, races[r][c]);
        for (int r = 1; r <= 2; ++r)
            for (int c = schema::EersteKamp; c < f.cols(); ++c)
                f.setCellChecked(r, c, CellCheck::Unchecked);
        f.setCellChecked(1, schema::EersteKamp + 2, CellCheck::Checked);   // A21: Fond
        const QString pad = m_folder->file("A01-kampioenschappen_automatisch.grd");
        QVERIFY(f.saveGrid(pad, GridSave::DataOnly));

        {
            KampAutm w("A01", tabel());
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            const Grid &s = w.VSautm();
            QCOMPARE(s.rows(), schema::EersteRace + 2);
            QCOMPARE(s.textMatrix(schema::EersteRace, schema::Code), QStringLiteral("A21"));
            QCOMPARE(s.cellChecked(schema::EersteRace, schema::EersteKamp + 2), CellCheck::Checked);
            QCOMPARE(s.cellChecked(schema::EersteRace, schema::EersteKamp), CellCheck::Unchecked);
            klik(&w, "Command1");
        }
        Grid terug;
        QVERIFY(terug.loadGrid(pad, GridSave::DataOnly));
        QCOMPARE(terug.textMatrix(1, schema::Code), QStringLiteral("A21"));
        QCOMPARE(terug.textMatrix(0, schema::Code), QStringLiteral("@1@2@3"));
        QCOMPARE(terug.textMatrix(0, schema::EersteKamp + 2), QStringLiteral("Fond"));
        QCOMPARE(terug.cellChecked(1, schema::EersteKamp + 2), CellCheck::Checked);
        {
            // Opened and closed again without a change: nothing is written.
            const QByteArray opgeslagen = qortest::readAll(pad);
            QFile::remove(pad);
            QVERIFY(qortest::writeAll(pad, opgeslagen));
            const QDateTime oud = QDateTime::currentDateTime().addDays(-1);
            QFile b(pad);
            QVERIFY(b.open(QIODevice::ReadWrite));
            QVERIFY(b.setFileTime(oud, QFileDevice::FileModificationTime));
            b.close();
            KampAutm w("A01", tabel());
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            klik(&w, "Command1");
            QCOMPARE(QFileInfo(pad).lastModified(), oud);
            QCOMPARE(qortest::readAll(pad), opgeslagen);
        }

        // Read back with its numbers after the championships moved: the tick
        // stays with championship 3.
        Grid ander;
        tabelInrichten(ander);
        ander.setTextMatrix(nieuweRij(ander), Naam, "Fond");
        ander.setTextMatrix(EersteRij, No, "3");
        Grid s;
        QVERIFY(schema::laden(s, pad, ander));
        const int rij = schema::raceRij(s, "A21");
        QCOMPARE(rij, schema::EersteRace);
        QVERIFY(schema::telt(s, rij, 3));
        QVERIFY(!schema::telt(s, rij, 1));
    }

    // The results run computes the championships the schema ticks for the
    // race, without a window and without the closing message, its progress on
    // the results window; it prints when so set, keeps the ticks in the
    // championship table and leaves the race code as it was. A race the
    // schema does not list computes nothing.
    void drivenByResultsRun()
    {
        Grid s;
        schema::bouwen(s, tabel(), shared().flexprog, true);
        s.setCellChecked(schema::EersteRace, schema::EersteKamp + 2, CellCheck::Checked);   // A21: Fond
        QVERIFY(s.saveGrid(m_folder->file("A01-kampioenschappen_automatisch.grd"), GridSave::DataOnly));
        PrRecord p;
        p.Lliefh = "20110042";
        p.Jaar = 24;
        p.Ring = 3065271;
        p.PuntenC = 40;
        p.Snelheid = 20;
        p.Afd = "A01";
        QVERIFY(prijzenbestandSchrijven("A21-Quievrain", "A01", {p}));
        Globals &g = globals();
        g.wedvlucht = "Quievrain";
        g.kampautoprinten = true;
        int geprint = 0;
        championships::koppelingen().kampioenAutomatischPrinten = [&geprint](Kampioen &) { ++geprint; };

        QWidget uitslag;
        auto *status = new QLabel(&uitslag);
        status->setObjectName("StatusBar");
        auto *voortgang = new QProgressBar(&uitslag);
        voortgang->setObjectName("ProgresBar");

        // A race the schema lacks computes nothing, and says so.
        g.wedvluchtcode = "A30";
        QVERIFY(automatischeKampioenschappen(&uitslag).contains(QStringLiteral("A30 staat niet in het schema")));
        QCOMPARE(geprint, 0);

        g.wedvluchtcode = "A21";
        QCOMPARE(automatischeKampioenschappen(&uitslag), QString());
        QVERIFY(m_dialogs->shown.isEmpty());
        QCOMPARE(geprint, 1);
        QVERIFY(status->text().contains("Bezig met berekenen kampioenschap nummer: 3"));
        QCOMPARE(g.wedvluchtcode, QStringLiteral("A21"));
        QVERIFY(!KeyedFile::exists(kampioenbestand("A01", 1)));
        KeyedFile f;
        QVERIFY(openbestand(f, kampioenbestand("A01", 3)));
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "4-3065271A01"), 0);
        QCOMPARE(uitBuffer(f).V[0], 10000040.0);
        QVERIFY(f.close());
        Grid t;
        tabelInrichten(t);
        QVERIFY(t.loadGrid(m_folder->file("A01-kampioen.grd"), GridSave::DataOnly));
        QCOMPARE(t.cellChecked(EersteRij + 2, Selectie), CellCheck::Checked);
        QCOMPARE(t.cellChecked(EersteRij, Selectie), CellCheck::Unchecked);
        championships::koppelingen().kampioenAutomatischPrinten = nullptr;
    }

    // A derby counted by the results run: a registered pigeon scores
    // whichever way its year was typed in the register (its last digit, two
    // digits, four), and a pigeon registered with a year ten years apart is
    // another pigeon: it does not score for the ring of this year.
    void derbyPigeonsCountedWhateverTheirYearForm()
    {
        tabel().setTextMatrix(EersteRij + 2, Soort, QString::number(Derby));
        QVERIFY(tabel().saveGrid(m_folder->file("A01-kampioen.grd"), GridSave::DataOnly));
        Grid s;
        schema::bouwen(s, tabel(), shared().flexprog, true);
        s.setCellChecked(schema::EersteRace, schema::EersteKamp + 2, CellCheck::Checked);   // A21: the derby
        QVERIFY(s.saveGrid(m_folder->file("A01-kampioenschappen_automatisch.grd"), GridSave::DataOnly));
        struct Duif {
            int getypt;   // the year as typed in the register
            qint64 ring;
            bool telt;
        };
        const QList<Duif> duiven{{4, 1001, true}, {24, 1002, true}, {2024, 1003, true},
                                 {14, 1004, false}, {2014, 1005, false}};
        QList<PrRecord> prijzen;
        {
            KeyedFile f;
            QVERIFY(openbestand(f, kampioenbestand("A01", 3)));
            for (const Duif &d : duiven) {
                QVERIFY(derbyRegistreren(f, "A01", "20110042", d.getypt, d.ring, QString()).gelukt());
                PrRecord p;
                p.Lliefh = "20110042";
                p.Jaar = 24;
                p.Ring = d.ring;
                p.PuntenC = 40;
                p.Snelheid = 20;
                p.Afd = "A01";
                prijzen << p;
            }
            QVERIFY(f.close());
        }
        QVERIFY(prijzenbestandSchrijven("A21-Quievrain", "A01", prijzen));
        globals().wedvluchtcode = "A21";
        globals().wedvlucht = "Quievrain";
        QWidget uitslag;
        (new QLabel(&uitslag))->setObjectName("StatusBar");
        (new QProgressBar(&uitslag))->setObjectName("ProgresBar");
        QCOMPARE(automatischeKampioenschappen(&uitslag), QString());

        KeyedFile f;
        QVERIFY(openbestand(f, kampioenbestand("A01", 3)));
        for (const Duif &d : duiven) {
            const QString sleutel = derbySleutel(d.getypt, d.ring, "A01");
            QVERIFY2(f.get("Sleutel", KeyedFile::Exact, sleutel) == 0, qPrintable(sleutel));
            const Kamprecord r = uitBuffer(f);
            QCOMPARE(r.Score, qint16(d.telt ? 1 : 0));
            QCOMPARE(r.V[0], d.telt ? 10000040.0 : 0.0);
        }
        // Only registered pigeons: the run added none.
        QCOMPARE(f.info(), int(2 * duiven.size()));
        QVERIFY(f.close());
    }
};

QTEST_MAIN(TestGuiKampAutm)
#include "tst_gui_kampautm.moc"
