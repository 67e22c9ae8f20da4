#include "championships/definitions.h"
#include "championships/koppelingen.h"
#include "championships/store.h"
#include "championships/windows/kampioen.h"
#include "championships/windows/printkamp.h"
#include "core/keyedfile.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/stores.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/windows/tekstviewer.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"

#include "coresupport.h"
#include "printsupport.h"
#include "hokringsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace qor;
using namespace qor::kampioen;

namespace {

constexpr double T = Telduif;

Kamprecord hok(const QString &lid, double totaal, std::initializer_list<double> v)
{
    Kamprecord r;
    r.Sleutel = lid + "A01";
    r.Lid = lid;
    r.CC = "A01";
    r.Kamppunt = kamppunt(totaal);
    int i = 0;
    for (double w : v)
        r.V[size_t(i++)] = w;
    return r;
}

void opslaan(int nummer, const QList<Kamprecord> &records)
{
    KeyedFile f;
    qortest::fixture(openbestand(f, kampioenbestand("A01", nummer)), "championship store");
    for (const Kamprecord &r : records)
        qortest::fixture(schrijven(f, r), f.lastError());
    qortest::fixture(f.writeDict(VluchtcodesNaam, "Vluchten@A24@A25@"), f.lastError());
    qortest::fixture(f.close(), f.lastError());
}

// The definitions: loft championships 3 and 9, pigeon championship 7,
// composite 14 of "@3@7@9"; the rows in `aan` ticked.
void definities(Grid &g, const QList<int> &aan)
{
    g.setRows(EersteRij);
    const struct {
        int nummer;
        int soort;
        const char *naam;
    } rijen[] = {{3, NpoUniverseel, "Hok vitesse"}, {7, Duifstandaard, "Duif vitesse"},
                 {9, AfdLimburg, "Hok fond"}, {14, Samengesteld, "Generaal"}};
    for (const auto &d : rijen) {
        const int r = nieuweRij(g);
        g.setTextMatrix(r, No, QString::number(d.nummer));
        g.setTextMatrix(r, Soort, QString::number(d.soort));
        g.setTextMatrix(r, Naam, d.naam);
        g.setCellChecked(r, Selectie, aan.contains(d.nummer) ? CellCheck::Checked : CellCheck::Unchecked);
    }
    g.setTextMatrix(g.rows() - 1, Delen, "@3@7@9");
}

QStringList tekstregels(const QString &pad)
{
    QStringList l = codec::fromCp1252(qortest::readAll(pad)).split("\r\n");
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

template <typename W = QPushButton>
W *control(QWidget *w, const char *naam)
{
    auto *c = w->findChild<W *>(QString::fromLatin1(naam));
    if (!c)
        qFatal("no control %s", naam);
    return c;
}

// Gives `c` the keyboard focus and presses `toets` on it.
void toets(QWidget *c, Qt::Key toets)
{
    c->setFocus();
    QTest::keyClick(c, toets);
}

} // namespace

class TestGuiPrintkamp : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder *m_folder = nullptr;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    QList<QUrl> m_geopend;

    QString uitvoer(const QString &naam) const { return m_folder->file("output/" + naam); }

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = new qortest::ProgramFolder;
        qortest::freshProgram(*m_folder);
        Globals &g = globals();
        g.wedvluchtcode = "A25";
        g.wedvlucht = " Quievrain ";
        g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(QDate(2024, 9, 1), QTime(12, 0))));
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        m_geopend.clear();
        desktop::seam().open = [this](const QUrl &u) {
            m_geopend << u;
            return true;
        };
        tekstviewer::seam() = [this](const QString &pad, const QString &, const QString &) {
            m_geopend << QUrl::fromLocalFile(pad);
        };
        openbasisbestanden();
        QVERIFY(qortest::voegLidToe(shared().lid, "20110001", "Jansen"));
        QVERIFY(qortest::voegLidToe(shared().lid, "20110002", "De Vries"));
        QVERIFY(qortest::voegLidToe(shared().lid, "20110003", "Bakker"));
        opslaan(3, {hok("20110001", 2 * T + 70, {T + 30, T + 40}), hok("20110002", T + 50, {0, T + 50})});
        opslaan(9, {hok("20110002", T + 25.5, {T + 25.5}), hok("20110003", T + 12, {0, T + 12})});
    }
    void cleanup()
    {
        setDialogService(nullptr);
        Clock::setInstance(nullptr);
        desktop::resetSeam();
        tekstviewer::seam() = nullptr;
        printer().forgetOutput();
        resetShared();
        delete m_folder;
    }

    // The championship window's "Kampioenschap printen" opens the window;
    // worked with the keyboard it prints the two ticked standings one after
    // the other into one text file named after the race and the first of
    // them, shows it, and Escape closes it (after its question) without
    // saving its settings.
    void printedFromTheChampionshipWindow()
    {
        Grid g;
        tabelInrichten(g);
        definities(g, {3, 7});
        QVERIFY(g.saveGrid(m_folder->file("A01-kampioen.grd"), GridSave::DataOnly));
        Kampioen k("A01", "A01 Afdeling");
        k.show();
        QVERIFY(QTest::qWaitForWindowActive(&k));
        bool gezien = false;
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<Printkamp *>(QApplication::activeModalWidget());
            QVERIFY(w);
            gezien = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("Kampioenschappen printen"));
            QVERIFY(!control(w, "Command3")->isEnabled());
            QVERIFY(!control<QLineEdit>(w, "Text2")->isVisibleTo(w));
            auto *text1 = control<QLineEdit>(w, "Text1");
            QCOMPARE(text1->text(), QStringLiteral("50"));
            text1->selectAll();
            QTest::keyClicks(text1, "1");
            // Totals only, on the file only.
            toets(control<QRadioButton>(w, "Option4"), Qt::Key_Space);
            toets(control<QRadioButton>(w, "Option6"), Qt::Key_Space);
            QVERIFY(control<QRadioButton>(w, "Option4")->isChecked());
            QVERIFY(!control<QRadioButton>(w, "Option7")->isChecked());
            m_dialogs->messageAnswers << MsgResult::Ok;
            toets(control(w, "Command2"), Qt::Key_Space);
            // Done, and the championship without a standing of the race is named.
            QCOMPARE(m_dialogs->shown.last().text,
                     QStringLiteral("Klaar met printen klassering kampioenschap(pen)\n\nGeen stand t/m wedvlucht A25 "
                                    "bij kampioenschap:\n7 Duif vitesse: deze wedvlucht is niet geteld\n\nGeschreven: ")
                         + QDir::toNativeSeparators(uitvoer("A25-A01-kamp-03.txt")));
            QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Kampioenschappen printen."));
            toets(control(w, "Command3"), Qt::Key_Space);
            // The typed number is dropped only after the question.
            m_dialogs->messageAnswers << MsgResult::Yes;
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(m_dialogs->shown.last().text.contains(QStringLiteral("niet opgeslagen")));
        });
        klik(&k, "Command4");
        QVERIFY(gezien);
        QCOMPARE(m_geopend, QList<QUrl>{QUrl::fromLocalFile(uitvoer("A25-A01-kamp-03.txt"))});
        const QStringList r = tekstregels(uitvoer("A25-A01-kamp-03.txt"));
        const QString ster(92, '*');
        QCOMPARE(r, (QStringList{
                        "A01 Afdeling, Hok vitesse",
                        "Stand t/m wedvlucht: Quievrain, gelost: 18/05/2024 07:30 uur",
                        "Selectie: standaard puntentelling",
                        "   NO    PUNTEN  NAAM                  WOONPLAATS          JAAR- RINGNR.    BONDSNR.  #SCORE",
                        ster,
                        "    1      70.0  Jansen" + QString(16 + 20 + 13 + 4, ' ') + "20110001       2",
                        "",
                        "",
                        // Championship 7 has counted no race: its list is empty.
                        "",
                        "",
                    }));
        // Cancelled: the settings file did not get the window's choices.
        QCOMPARE(leesini(inipad(), "Kampioenschap printen", "Kampioenen"), QString());
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&k, "Command8");
    }

    // After a run whose race code was asked (the race in hand is empty), the
    // standings are those of the race the run counted, under its name; a race
    // no ticked championship has counted prints nothing, leaves no file and
    // says so.
    void printedAfterARunOfAnAskedRace()
    {
        Grid g;
        tabelInrichten(g);
        definities(g, {3, 9});
        Globals &gl = globals();
        gl.wedvluchtcode.clear();
        gl.kampcode = "A25";
        {
            Printkamp w(g, "A01", "A01 Afdeling");
            w.show();
            toets(control<QRadioButton>(&w, "Option6"), Qt::Key_Space);   // the file only
            m_dialogs->messageAnswers << MsgResult::Ok;
            toets(control(&w, "Command2"), Qt::Key_Space);
            // The message names the file the run wrote.
            QCOMPARE(m_dialogs->shown.last().text,
                     QStringLiteral("Klaar met printen klassering kampioenschap(pen)\n\nGeschreven: ")
                         + QDir::toNativeSeparators(uitvoer("A25-A01-kamp-03.txt")));
            QVERIFY(m_dialogs->unexpected.isEmpty());   // no question for the race
        }
        const QStringList r = tekstregels(uitvoer("A25-A01-kamp-03.txt"));
        QVERIFY(r.size() > 6);
        QVERIFY(r.join('\n').contains("Jansen"));

        gl.kampcode = "A30";
        Printkamp w(g, "A01", "A01 Afdeling");
        w.show();
        toets(control<QRadioButton>(&w, "Option6"), Qt::Key_Space);
        m_dialogs->messageAnswers << MsgResult::Ok;
        toets(control(&w, "Command2"), Qt::Key_Space);
        QVERIFY(m_dialogs->shown.last().text.startsWith("Er is niets geprint."));
        QVERIFY2(m_dialogs->shown.last().text.contains("3 Hok vitesse: deze wedvlucht is niet geteld\n"
                                                       "9 Hok fond: deze wedvlucht is niet geteld"),
                 qPrintable(m_dialogs->shown.last().text));
        QVERIFY(!QFileInfo::exists(uitvoer("A30-A01-kamp-03.txt")));

        // A race counted before the last: the store holds the later race's
        // points, so the standing up to it is gone; nothing is printed under
        // its name, and the message says from which race to print.
        gl.kampcode = "A24";
        m_dialogs->messageAnswers << MsgResult::Ok;
        toets(control(&w, "Command2"), Qt::Key_Space);
        QVERIFY(m_dialogs->shown.last().text.startsWith("Er is niets geprint."));
        QVERIFY2(m_dialogs->shown.last().text.contains(
                     "3 Hok vitesse: na deze wedvlucht is A25 geteld; de stand t/m A25 wordt geprint vanuit wedvlucht A25"),
                 qPrintable(m_dialogs->shown.last().text));
        QVERIFY(!QFileInfo::exists(uitvoer("A24-A01-kamp-03.txt")));
    }

    // The race's points taken out with "Punten A25 verwijderen": a print from
    // A25 writes neither an empty text file nor an empty PDF over the
    // standing printed before, and its message names those files as the
    // earlier print's (they hold the removed points).
    void afterThePointsOfTheRaceAreRemoved()
    {
        Grid g;
        tabelInrichten(g);
        definities(g, {3});
        QVERIFY(g.saveGrid(m_folder->file("A01-kampioen.grd"), GridSave::DataOnly));
        const QString tekst = uitvoer("A25-A01-kamp-03.txt");
        const QString pdf = uitvoer("A25-A01-kamp-03.pdf");
        {
            Printkamp w(g, "A01", "A01 Afdeling");
            w.show();
            m_dialogs->messageAnswers << MsgResult::Ok;
            toets(control(&w, "Command2"), Qt::Key_Space);
        }
        QVERIFY(QFileInfo::exists(tekst) && QFileInfo::exists(pdf));
        const QByteArray tekstVoor = qortest::readAll(tekst);
        const QByteArray pdfVoor = qortest::readAll(pdf);
        {
            Kampioen k("A01", "A01 Afdeling");
            k.show();
            QVERIFY(QTest::qWaitForWindowActive(&k));
            m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
            klik(&k, "Command11");
            QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Punten verwijderen is klaar!"));
            m_dialogs->messageAnswers << MsgResult::No;
            klik(&k, "Command8");
        }
        globals().wedvluchtcode = "A25";
        m_dialogs->shown.clear();
        Printkamp w(g, "A01", "A01 Afdeling");
        w.show();
        m_dialogs->messageAnswers << MsgResult::Ok;
        toets(control(&w, "Command2"), Qt::Key_Space);
        QCOMPARE(m_dialogs->messages().size(), 1);
        const QString melding = m_dialogs->messages().constFirst();
        QVERIFY2(melding.startsWith("Er is niets geprint.") && melding.contains("3 Hok vitesse: deze wedvlucht is niet geteld"),
                 qPrintable(melding));
        for (const QString &pad : {tekst, pdf})
            QVERIFY2(melding.contains(QStringLiteral("Het bestand %1 is van een eerdere afdruk.")
                                          .arg(QDir::toNativeSeparators(pad))),
                     qPrintable(melding));
        QCOMPARE(qortest::readAll(tekst), tekstVoor);
        QCOMPARE(qortest::readAll(pdf), pdfVoor);
        QVERIFY(m_dialogs->uitkomsten().isEmpty());   // said in the message, once
    }

    // "Klaar / OK" keeps the number of places and the layout; a stored 0
    // places gives 50 again.
    void settingsKept()
    {
        qortest::fixture(schrijfini(inipad(), "Kampioenschap printen", "Kampioenen", "0"), "ini");
        qortest::fixture(schrijfini(inipad(), "Kampioenschap printen", "Zonder-kolommen", "True"), "ini");
        Grid g;
        tabelInrichten(g);
        {
            Printkamp w(g, "A01", "A01 Afdeling");
            QCOMPARE(control<QLineEdit>(&w, "Text1")->text(), QStringLiteral("50"));
            QVERIFY(control<QRadioButton>(&w, "Option4")->isChecked());
            control<QLineEdit>(&w, "Text1")->setText("25");
            toets(control<QRadioButton>(&w, "Option5"), Qt::Key_Space);
            toets(control(&w, "Command4"), Qt::Key_Space);
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        QCOMPARE(leesini(inipad(), "Kampioenschap printen", "Kampioenen"), QStringLiteral("25"));
        QCOMPARE(leesini(inipad(), "Kampioenschap printen", "Zonder-kolommen"), QStringLiteral("False"));

        // The point levels ask for their key.
        Printkamp w(g, "A01", "A01 Afdeling");
        globals().inkorflokaal = "2011";
        w.show();
        toets(control<QRadioButton>(&w, "Option2"), Qt::Key_Space);
        QCOMPARE(control<QLabel>(&w, "Label2")->text(), QStringLiteral("Zone/regio aanduiding"));
        QCOMPARE(control<QLineEdit>(&w, "Text2")->text(), QStringLiteral("A"));
        toets(control<QRadioButton>(&w, "Option3"), Qt::Key_Space);
        QCOMPARE(control<QLabel>(&w, "Label2")->text(), QStringLiteral("NPO-verenigingsnummer"));
        QCOMPARE(control<QLineEdit>(&w, "Text2")->text(), QStringLiteral("2011"));
        QCOMPARE(w.printkeuze().punten, Puntenkeuze::Vereniging);
        toets(control<QRadioButton>(&w, "Option1"), Qt::Key_Space);
        QVERIFY(!control<QLineEdit>(&w, "Text2")->isVisible());
    }

    // Printed into the program's "output" under the run's name and on the
    // printer chosen with "Printer kiezen"; the combined championship in a
    // file of its own name, after the standings and not over them; its totals
    // are the hand-worked sums of championships 3 and 9.
    void pdfAndCombinedChampionship()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QFAIL("pdftotext is not installed (tools/install-deps)");
        Grid g;
        tabelInrichten(g);
        definities(g, {3, 14});
        Printkamp w(g, "A01", "A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        qortest::TestPrintersGuard printers({QStringLiteral("Kantoor")}, m_folder->path());
        m_dialogs->printAnswers << true;
        m_dialogs->printerAnswer = QStringLiteral("Kantoor");
        toets(control(&w, "Command5"), Qt::Key_Space);
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Kies de gewenste printer!"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        toets(control(&w, "Command2"), Qt::Key_Space);
        QVERIFY(m_dialogs->unexpected.isEmpty());
        QCOMPARE(printers.printers->jobs.size(), 2);
        printer().forgetOutput();

        const QString stand = qortest::pdfTekst(uitvoer("A25-A01-kamp-03.pdf"));
        QVERIFY2(stand.contains("A01 Afdeling, Hok vitesse"), qPrintable(stand));
        QVERIFY(stand.contains("Stand t/m wedvlucht: Quievrain, gelost: 18/05/2024 07:30 uur"));
        QVERIFY(stand.contains(QRegularExpression("1 +70\\.0 +Jansen +20110001 +2 +30\\.0 +40\\.0")));
        QVERIFY(!stand.contains("Gecombineerd"));
        // The combined standing: of the race and of its own composite row.
        const QString combi = qortest::pdfTekst(uitvoer("A25-A01-kamp-14-Combi-generaal.pdf"));
        QVERIFY2(combi.contains("Gecombineerd (generaal) hokkampioenschap"), qPrintable(combi));
        QVERIFY(combi.contains("A01 Afdeling, Stand t/m 01-09-2024"));

        // 20110002: 50 + 25.5, score 1 + 1; 20110001: 70 + 0; 20110003: 12.
        const QStringList r = tekstregels(uitvoer("A25-A01-kamp-03.txt"));
        const qsizetype kop = r.indexOf(QRegularExpression("^  No   NPO-lidnr.*"));
        QVERIFY(kop > 0);
        QCOMPARE(r.mid(kop - 3, 3), (QStringList{"Kampioenschap:   3, ( alle Vluchten geteld )  Hok vitesse",
                                                 "Kampioenschap:   9, ( alle Vluchten geteld )  Hok fond", ""}));
        QCOMPARE(r[kop].mid(71), QStringLiteral("      Kamp:3      Kamp:9            "));
        QCOMPARE(r.mid(kop + 2, 3),
                 (QStringList{"   1    20110002    De Vries                                75.5       2        50.0        25.5         0.0",
                              "   2    20110001    Jansen                                  70.0       2        70.0         0.0         0.0",
                              "   3    20110003    Bakker                                  12.0       1         0.0        12.0         0.0"}));
    }

    // Nothing ticked: the message and no file (an empty one would stand for
    // a standing). The race of an ace-pigeon standing is asked until it has
    // three characters.
    void nothingTickedAndRaceAsked()
    {
        Grid g;
        tabelInrichten(g);
        definities(g, {});
        Printkamp w(g, "A01", "A01 Afdeling");
        m_dialogs->messageAnswers << MsgResult::Ok;
        w.Command2_Click();
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Er is geen kampioenschap geselecteerd!"));
        QCOMPARE(m_dialogs->shown.last().icon, MsgIcon::Critical);
        QVERIFY(!QFileInfo::exists(uitvoer("A25-A01-kamp-00.txt")));
        QVERIFY(m_dialogs->uitkomsten().isEmpty());

        g.setTextMatrix(EersteRij, Soort, QString::number(Asduif));
        g.setCellChecked(EersteRij, Selectie, CellCheck::Checked);
        control<QRadioButton>(&w, "Option6")->setChecked(true);
        m_dialogs->inputAnswers << "a2" << "a24";
        m_dialogs->messageAnswers << MsgResult::Ok;
        w.Command2_Click();
        QCOMPARE(globals().kampcode, QStringLiteral("A24"));
        const QStringList r = tekstregels(uitvoer("A25-A01-kamp-03.txt"));
        // Printed from the race asked for, with a column for every race its
        // total of 70 holds: A24's 30 and A25's 40.
        QVERIFY2(r.value(5).startsWith("    1      70.0  Jansen")
                     && r.value(5).endsWith("20110001       2     30.0     40.0"),
                 qPrintable(r.value(5)));
    }

    // The results run's automatic print: the ticked standings into the text
    // file only when the results window says so, without a closing message.
    void printedByTheResultsRun()
    {
        Grid g;
        tabelInrichten(g);
        definities(g, {3});
        QVERIFY(g.saveGrid(m_folder->file("A01-kampioen.grd"), GridSave::DataOnly));
        RaceData &rd = racedata();
        rd.werk.setCols(werkkolom::Kolommen);
        rd.werk.setRows(2);
        rd.werk.setTextMatrix(1, werkkolom::Organisatie, "A01 Afdeling");
        rd.werk.setCurrent(1, 0);
        QWidget uitslag;
        auto *alleenTekst = new QRadioButton("Output alleen naar TXT-bestand", &uitslag);
        alleenTekst->setObjectName("Option2");
        alleenTekst->setChecked(true);
        globals().kampautomatisch = true;
        globals().kampautoprinten = true;
        registreerPrintkamp();
        Kampioen k("A01", "A01 Afdeling", &uitslag);
        championships::koppelingen().kampioenAutomatischPrinten(k);
        championships::koppelingen().kampioenAutomatischPrinten = nullptr;
        QVERIFY(m_dialogs->messages().isEmpty());
        QVERIFY(!printer().documentOpen());
        QCOMPARE(tekstregels(uitvoer("A25-A01-kamp-03.txt")).value(0), QStringLiteral("A01 Afdeling, Hok vitesse"));
    }

private:
    static void klik(QWidget *w, const char *naam)
    {
        auto *b = control(w, naam);
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

QTEST_MAIN(TestGuiPrintkamp)
#include "tst_gui_printkamp.moc"
