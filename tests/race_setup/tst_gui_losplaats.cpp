// The release-site window: its buttons side by side once the window has its
// size (they were recorded before the layout placed them); a site typed is
// stored at once.

#include "core/globals.h"
#include "platform/faults.h"
#include "race_setup/koppelingen.h"
#include "race_setup/releasesites.h"
#include "race_setup/windows/losplaats.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"

#include "berichtensupport.h"
#include "meldingsupport.h"
#include "coresupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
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
    // dialog asking where. A table without a site prints no page of
    // headings, and its line says so.
    void printGoesWhereChosen()
    {
        Losplaats w;
        const QString pdf = m_folder->file("output/losplaatsen.pdf");
        losplaats::tabel().setRows(1);
        w.findChild<QPushButton *>(QStringLiteral("Command5"))->click();
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(m_dialogs->uitkomsten(),
                 QStringList{QStringLiteral("losplaatsen.pdf is niet geschreven: er was niets af te drukken.")});
        m_dialogs->shown.clear();

        losplaats::tabel().setRows(2);
        losplaats::tabel().setTextMatrix(1, losplaats::Naam, QStringLiteral("BOURGES"));
        w.findChild<QPushButton *>(QStringLiteral("Command5"))->click();
        // Nothing asked; the line names the file.
        QVERIFY(m_dialogs->messages().isEmpty());
        QCOMPARE(m_dialogs->uitkomsten(), QStringList{QStringLiteral("Geschreven: ") + QDir::toNativeSeparators(pdf)});
        QFile f(m_folder->file("output/losplaatsen.pdf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
    }

    // By keyboard with the real boxes: a site typed is stored as it is
    // confirmed, so a stop (the window dropped without its close path) keeps
    // it, and Escape closes without a question; a table nobody changed is
    // not written.
    void aTypedSiteIsStoredAtOnce()
    {
        setDialogService(nullptr);
        const QString bestand = losplaats::bestand();
        const auto typen = [](Losplaats &w, const char *naam) {
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
            QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(naam));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        {
            Losplaats w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            typen(w, "CHIMAY");
            QTRY_VERIFY(qortest::readAll(bestand).contains("CHIMAY"));
        }
        losplaats::ontladen();
        {
            Losplaats w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QVERIFY(losplaats::tabel().findRow(QStringLiteral("CHIMAY"), losplaats::Naam) > 0);
            typen(w, "LAON");
            QTRY_VERIFY(qortest::readAll(bestand).contains("LAON"));
            qortest::Berichtentypist typist;
            for (int i = 0; i < 2 && w.isVisible(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!w.isVisible());
            QCOMPARE(typist.teksten, QStringList());
        }
        const QByteArray bewaard = qortest::readAll(bestand);
        QVERIFY(QFile::remove(bestand));
        Losplaats w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.close());
        QVERIFY(!QFile::exists(bestand));
        QVERIFY(qortest::writeAll(bestand, bewaard));
    }

    // By keyboard with the real boxes: names confirmed while the disk takes
    // no write are each said to be unstored and stay in the window; Escape
    // tries them once more (said again) and asks, "Nee" by Enter keeping the
    // window with them. "Ja" closes with what was stored, which the table
    // the other windows share holds again; with the disk back, Escape stores
    // them and closes without a question.
    void sitesAStoreRefusedStayAndEscapeAsks_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::newRow("Nee, then stored") << false;
        QTest::newRow("Ja") << true;
    }
    void sitesAStoreRefusedStayAndEscapeAsks()
    {
        QFETCH(bool, ja);
        setDialogService(nullptr);
        const QString bestand = losplaats::bestand();
        const auto staat = [](const char *naam) {
            return losplaats::tabel().findRow(QString::fromLatin1(naam), losplaats::Naam) > 0;
        };
        Losplaats w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (const char *naam : {"CHIMAY", "LAON", "SEDAN"}) {
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
            QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            qortest::typen(QString::fromLatin1(naam));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QTRY_VERIFY(qortest::readAll(bestand).contains("SEDAN"));
        const QByteArray bewaard = qortest::readAll(bestand);
        // A name typed over the one in the cell, and Enter.
        const auto hernoemen = [&w](const char *oud, const char *nieuw) {
            QVERIFY(QTest::qWaitForWindowActive(&w));
            w.view()->setFocus();
            w.view()->setCurrentIndex(
                w.view()->indexOf(losplaats::tabel().findRow(QString::fromLatin1(oud), losplaats::Naam), losplaats::Naam));
            qortest::typen(QString::fromLatin1(nieuw));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        qortest::Berichtentypist typist;
        {
            faults::FailingWrites vol(faults::Writer::File);
            typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
            hernoemen("LAON", "LENS");
            typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
            hernoemen("SEDAN", "SOISSONS");
            QTRY_COMPARE(typist.teksten.size(), 2);
            for (const QString &t : std::as_const(typist.teksten))
                QVERIFY2(t.contains(QStringLiteral("niet opgeslagen")), qPrintable(t));
            QCOMPARE(qortest::readAll(bestand), bewaard);

            QVERIFY(QTest::qWaitForWindowActive(&w));
            typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
            typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
            qortest::escape();
            QTRY_COMPARE(typist.teksten.size(), 4);
            QVERIFY2(typist.teksten[2].contains(QStringLiteral("niet opgeslagen")), qPrintable(typist.teksten[2]));
            QVERIFY2(typist.teksten[3].contains(QStringLiteral("Het venster sluiten zonder de wijzigingen op te slaan?")),
                     qPrintable(typist.teksten[3]));
            QVERIFY(w.isVisible());
            QVERIFY(staat("CHIMAY") && staat("LENS") && staat("SOISSONS"));
            QCOMPARE(qortest::readAll(bestand), bewaard);
            if (ja) {
                QVERIFY(QTest::qWaitForWindowActive(&w));
                typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
                typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Ja")));
                qortest::escape();
                QTRY_VERIFY(!w.isVisible());
                QCOMPARE(typist.teksten.size(), 6);
            }
        }
        if (!ja) {
            QVERIFY(QTest::qWaitForWindowActive(&w));
            qortest::escape();
            QTRY_VERIFY(!w.isVisible());
            QCOMPARE(typist.teksten.size(), 4);
        }
        QCOMPARE(typist.onverwacht, 0);
        const QByteArray na = qortest::readAll(bestand);
        if (ja) {
            QCOMPARE(na, bewaard);
            QVERIFY(staat("LAON") && staat("SEDAN") && !staat("LENS") && !staat("SOISSONS"));
        } else {
            QVERIFY(na.contains("CHIMAY") && na.contains("LENS") && na.contains("SOISSONS") && !na.contains("LAON"));
        }
    }

    // Sites typed by keyboard as a secretary does (a freight, coordinates),
    // then the program started again: the window opened and left with
    // Escape, or with its close box, writes nothing.
    void anUntouchedWindowWritesNothing()
    {
        setDialogService(nullptr);
        const QString bestand = losplaats::bestand();
        {
            Losplaats w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            for (const char *rij : {"QUIEVRAIN\n125\n502800.00\n033300.00", "NOYON\n25\n494900.00\n025900.00"}) {
                QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
                for (const QString &cel : QString::fromLatin1(rij).split(QLatin1Char('\n'))) {
                    qortest::typen(cel);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    QTRY_VERIFY(!w.findChild<GridView *>()->bezigMetBewerken());
                }
            }
            QTRY_VERIFY(qortest::readAll(bestand).contains("NOYON"));
            QVERIFY(qortest::readAll(bestand).contains("494900.00"));
        }
        const QString stempel = qortest::bestandsstempel(bestand);
        for (bool sluitknop : {false, true}) {
            losplaats::ontladen();   // the restart
            Losplaats w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(losplaats::tabel().rows(), 3);
            if (sluitknop)
                w.close();
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!w.isVisible());
            QCOMPARE(qortest::bestandsstempel(bestand), stempel);
        }
    }

    // GPS typed as degrees, minutes and seconds run together is stored with
    // every digit typed, and reads back so; what is no such coordinate (decimal
    // degrees with four decimals, which used to be rounded to seconds, or
    // letters) is refused in a real box and the cell keeps what it held.
    void typedCoordinatesAreStoredWholeOrRefused()
    {
        setDialogService(nullptr);
        Losplaats w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *view = w.findChild<GridView *>(QStringLiteral("flexlos"));
        Grid &tabel = losplaats::tabel();
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("QUIEVRAIN"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const int r = tabel.findRow(QStringLiteral("QUIEVRAIN"), losplaats::Naam);
        QVERIFY(r > 0);
        const auto opSchijf = [](int kolom) {
            Grid g;
            if (!g.loadGrid(losplaats::bestand(), GridSave::DataOnly))
                return QStringLiteral("(onleesbaar)");
            const int rij = g.findRow(QStringLiteral("QUIEVRAIN"), losplaats::Naam);
            if (rij <= 0)
                return QStringLiteral("(geen)");
            return kolom == losplaats::Vracht ? g.textMatrix(rij, kolom) : losplaats::coordinaat(g.textMatrix(rij, kolom));
        };

        const auto typen = [&](int kolom, const QString &tekst,
                               bool geweigerd) -> std::shared_ptr<qortest::GezieneMelding> {
            QTest::qWait(20);
            if (view->bezigMetBewerken())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            view->setFocus();
            tabel.setCurrent(r, kolom);
            QTest::keyClick(view, Qt::Key_F2);
            const auto editor = [] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); };
            if (!editor())
                return nullptr;
            editor()->selectAll();
            QTest::keyClicks(editor(), tekst);
            // Only a box that is to come is answered: an answerer waits for the next one.
            auto melding = geweigerd ? qortest::beantwoordMelding(&w) : std::make_shared<qortest::GezieneMelding>();
            QTest::keyClick(editor(), Qt::Key_Return);
            QTest::qWait(50);
            return melding;
        };
        // Decimal degrees ("52.0907", as a GPS shows them) read in the
        // notation as 0 degrees: refused with the value as it would be typed.
        const auto decimaal = [](const char *getypt, const char *alsDDMMSS) {
            return QStringLiteral("%1 lijkt op decimale graden; typ graden, minuten en seconden als DDMMSS.ss, "
                                  "bijvoorbeeld %2")
                .arg(QLatin1String(getypt), QLatin1String(alsDDMMSS));
        };
        const QString geen = QStringLiteral("is geen coördinaat");
        const QString centen = QStringLiteral("in hele centen per duif");
        const struct {
            int kolom;
            const char *getypt;
            const char *cel;      // what the cell then holds
            QString melding;      // empty: taken without a word
        } gevallen[] = {
            {losplaats::GpsNoord, "502424.5", "+502424.50", {}},
            {losplaats::GpsNoord, "50.4040", "+502424.50", decimaal("50.4040", "502414.40")},
            {losplaats::GpsOost, "034106,25", "+034106.25", {}},
            {losplaats::GpsOost, "abc", "+034106.25", geen},
            {losplaats::GpsNoord, "506124.00", "+502424.50", geen},   // 61 minutes
            {losplaats::GpsOost, "-004512", "-004512.00", {}},        // west of Greenwich
            {losplaats::GpsNoord, "52.0907", "+502424.50", decimaal("52.0907", "520526.52")},
            {losplaats::GpsNoord, "52.09", "+502424.50", decimaal("52.09", "520524.00")},
            {losplaats::GpsOost, "5,1234", "-004512.00", decimaal("5,1234", "050724.24")},
            {losplaats::GpsOost, "-0.5", "-004512.00", decimaal("-0.5", "-003000.00")},
            {losplaats::GpsNoord, "1234.5", "+502424.50", geen},      // no degrees either way
            {losplaats::GpsNoord, "000052.09", "+000052.09", {}},     // 0 degrees, typed with its zeros
            {losplaats::GpsNoord, "4930", "+004930.00", {}},          // no decimals: the notation
            // Freight is whole cents: an amount in euros or a word goes back.
            {losplaats::Vracht, "25", "25", {}},
            {losplaats::Vracht, "1.250,00", "25", centen},
            {losplaats::Vracht, "abc", "25", centen},
            {losplaats::Vracht, "-5", "25", centen},
            {losplaats::Vracht, "30", "30", {}},
        };
        for (const auto &g : gevallen) {
            const bool geweigerd = !g.melding.isEmpty();
            const auto melding = typen(g.kolom, QString::fromLatin1(g.getypt), geweigerd);
            QVERIFY2(melding, g.getypt);
            if (geweigerd) {
                QTRY_VERIFY2(melding->gezien, g.getypt);
                QVERIFY2(melding->tekst.contains(g.melding), qPrintable(melding->tekst));
            }
            QTRY_COMPARE(tabel.textMatrix(r, g.kolom), QString::fromLatin1(g.cel));
            // On disk at once, and a refused value never.
            QTRY_COMPARE(opSchijf(g.kolom), QString::fromLatin1(g.cel));
            // Nor was a box shown for what was taken.
            QVERIFY2(!QApplication::activeModalWidget(), g.getypt);
        }
        typen(losplaats::GpsNoord, QStringLiteral("502424.5"), false);
        QTRY_COMPARE(tabel.textMatrix(r, losplaats::GpsNoord), QStringLiteral("+502424.50"));
        if (view->bezigMetBewerken())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(w.close());
        // Stored whole and read back whole.
        losplaats::ontladen();
        losplaats::laden();
        const int terug = losplaats::tabel().findRow(QStringLiteral("QUIEVRAIN"), losplaats::Naam);
        QVERIFY(terug > 0);
        QCOMPARE(losplaats::tabel().textMatrix(terug, losplaats::GpsNoord), QStringLiteral("+502424.50"));
        QCOMPARE(losplaats::tabel().textMatrix(terug, losplaats::GpsOost), QStringLiteral("-004512.00"));
    }

    // A site's name becomes the race's name, which keeps thirty characters:
    // the keys past them do not go in, so that the file, the table and the
    // race chosen on the site all hold the name the screen showed.
    void aSiteNameTakesNoMoreThanTheRaceKeeps()
    {
        setDialogService(nullptr);
        const QString lang = QStringLiteral("SAINT-QUENTIN-EN-TOURMONT-AERODROME");   // 35
        const QString bewaard = lang.left(30);
        {
            Losplaats w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
            QLineEdit *editor = nullptr;
            QTRY_VERIFY(editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            QTest::keyClicks(editor, lang);
            QCOMPARE(editor->text(), bewaard);
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(losplaats::tabel().findRow(bewaard, losplaats::Naam) > 0);
            auto *view = w.findChild<GridView *>(QStringLiteral("flexlos"));
            if (view->bezigMetBewerken())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(w.close());
        }
        losplaats::ontladen();
        losplaats::laden();
        const int r = losplaats::tabel().findRow(bewaard, losplaats::Naam);
        QVERIFY(r > 0);
        QCOMPARE(losplaats::tabel().textMatrix(r, losplaats::Naam), bewaard);
        losplaats::kiezen(r);
        QCOMPARE(globals().wedvlucht, bewaard);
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
