/*
 * Drives the window that takes race results into a store of performances per pigeon and prints a
 * member's overview from it. The tests write a prize file, set the race in the globals, click the
 * take-in button and then read back the store, the log and the printed text. The race code and
 * name, with the organisation, decide which prize file is read, so the globals must be set before
 * the click. Dialog answers are queued ahead in the same way, and modal windows are handled by a
 * zero timer started before the call that opens them.
 */
#include "championships/prestaties.h"
#include "championships/windows/geteld.h"
#include "championships/windows/prestaties.h"
#include "core/keyedfile.h"
#include "core/shared.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/windows/taakvenster.h"
#include "results/prizefile.h"

#include "coresupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <limits>

using namespace qor;

namespace {

// Distance, prize, points and amount all follow from nr, so a mixed-up record or field shows in
// the comparison: nr 3 gives distance 250003, prize 3, points 97 and amount 7.5.
PrRecord prijs(const QString &lid, qint16 jaar, qint32 ring, double snelheid, qint16 nr)
{
    PrRecord p;
    p.Lliefh = lid;
    p.Jaar = jaar;
    p.Ring = ring;
    p.Snelheid = snelheid;
    p.Afstand = 250000 + nr;
    p.PrijsC = nr;
    p.PuntenC = float(100 - nr);
    p.Bedrag = 2.5 * nr;
    p.Getekende = 1;
    p.Afd = "A01";
    return p;
}

// Returns when the command behind the button has finished, dialogs included. If the button is
// missing the test is marked failed and no click is made.
void klik(QWidget *w, const char *naam)
{
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TestGuiPrestaties : public QObject {
    Q_OBJECT
private:
    // Owned by the fixture: made in init and deleted in cleanup, once for each test.
    qortest::ProgramFolder *m_folder = nullptr;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    // May be called while the window is open: the command reads these globals at the click, which
    // lets one window take in two races. An empty code makes the file name start with the race
    // name.
    void race(const QString &code, const QString &naam, const QDate &datum)
    {
        globals().wedvluchtcode = code;
        globals().wedvlucht = naam;
        globals().losdatum = QDateTime(datum, QTime(8, 30));
    }

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = new qortest::ProgramFolder;
        qortest::freshProgram(*m_folder);
        RaceData &rd = racedata();
        // The table gets its size before its cells are filled; row 1 then becomes the current row.
        rd.werk.setCols(werkkolom::Kolommen);
        rd.werk.setRows(2);
        rd.werk.setTextMatrix(1, werkkolom::Organisatie, "A01 Afdeling");
        // Comes back in the store as the three-digit "003".
        rd.werk.setTextMatrix(1, werkkolom::NiveauEC, "3");
        rd.werk.setCurrent(1, 0);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
    }
    void cleanup()
    {
        // The scripted service is taken away before the folder it worked beside is deleted.
        setDialogService(nullptr);
        resetShared();
        delete m_folder;
    }

    // A race without its prize file, or with a damaged one, takes nothing in:
    // the user is told why, the log and the store stay as they were.
    void raceWithoutPrizeFileTakesNothingIn()
    {
        Prestaties w("A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        race("V05", "BOURGES", QDate(2024, 5, 11));
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&w, "Command1");
        QVERIFY(m_dialogs->sawMessage("Geen prijzenbestand gevonden: V05-BOURGES-A01-pr.new"));
        QVERIFY(m_dialogs->shown.last().text.contains("zijn niet ingelezen"));

        // One record whose speed no race gives.
        PrRecord p = prijs("12340001", 23, 3051872, 21.5, 1);
        // A sound file comes first, so that the speed changed below is the only thing wrong with
        // it.
        QVERIFY(prijzenbestandSchrijven("V05-BOURGES", "A01", {p}));
        QByteArray inhoud = qortest::readAll(prijzenbestand("V05-BOURGES", "A01"));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Eight bytes replace eight, so the file keeps its length and only the value can give the
        // damage away.
        inhoud.replace(20, 8, QByteArray(reinterpret_cast<const char *>(&nan), 8));   // the speed field
        QVERIFY(qortest::writeAll(prijzenbestand("V05-BOURGES", "A01"), inhoud));
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&w, "Command1");
        QVERIFY(m_dialogs->shown.last().text.contains("is beschadigd"));
        // The refusal must come before anything is stored: not even an empty store may be left
        // behind.
        QVERIFY(!KeyedFile::exists(m_folder->file("kampioen/A01-prestaties")));
        const QByteArray log = qortest::readAll(m_folder->file("vluchten/A01-prestaties-geteld.txt"));
        QVERIFY(!log.contains("BOURGES"));
    }

    // Two races taken in by hand: the store holds a record per prize pigeon
    // that matches its prize record, the log a line per race, and the
    // overview of the member lists the pigeon's two races.
    void twoRacesTakenInAndPrinted()
    {
        // Member 12340001 has the same pigeon in both races, at 21.5 and 18.25, which the key and
        // the average below depend on.
        const QList<PrRecord> a = {prijs("12340001", 23, 3051872, 21.5, 1), prijs("12340002", 22, 99, 20.1, 2)};
        const QList<PrRecord> b = {prijs("12340001", 23, 3051872, 18.25, 3)};
        QVERIFY(prijzenbestandSchrijven("V05-BOURGES", "A01", a));
        // No race code: the file carries the race name alone, and the kind is asked.
        QVERIFY(prijzenbestandSchrijven("ORLEANS", "A01", b));

        Prestaties w("A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The blank at the end is deliberate: the file name and the message must both come out
        // without it.
        race("V05", "BOURGES ", QDate(2024, 5, 11));
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&w, "Command1");
        // The command says what it took in, and from which file.
        QCOMPARE(m_dialogs->shown.last().text,
                 QStringLiteral("De prestaties van BOURGES zijn ingelezen: 2 duiven uit V05-BOURGES-A01-pr.new."));
        race("", "ORLEANS", QDate(2024, 5, 18));
        // Asked only for this race, which has no code. The answer is stored as kind "J", while V05
        // gave "V" without a question.
        m_dialogs->inputAnswers << "jonge duiven";
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&w, "Command1");
        QCOMPARE(m_dialogs->shown.last().text,
                 QStringLiteral("De prestaties van ORLEANS zijn ingelezen: 1 duif uit ORLEANS-A01-pr.new."));
        QVERIFY(m_dialogs->unexpected.isEmpty());

        KeyedFile f;
        QVERIFY(f.open(m_folder->file("kampioen/A01-prestaties")));
        // Two records from the first race and one from the second.
        QCOMPARE(f.info(), 3);
        // The key is member, two-digit year, ring padded to eight digits and race date: 12340001,
        // 23, 03051872, 2024/05/11. Ring 99 becomes 00000099. The date keeps the two races of one
        // pigeon apart.
        const struct {
            QString sleutel;
            PrRecord p;
            QString soort, vlucht;
        } verwacht[] = {{"1234000123030518722024/05/11", a[0], "V", "BOURGES"},
                        {"1234000222000000992024/05/11", a[1], "V", "BOURGES"},
                        {"1234000123030518722024/05/18", b[0], "J", "ORLEANS"}};
        for (const auto &v : verwacht) {
            // A result of 0 means found, and makes this the record that the fetches below read
            // from.
            QCOMPARE(f.get("Sleutel", KeyedFile::Exact, v.sleutel), 0);
            QCOMPARE(f.fetchText("Spelsoort"), v.soort);
            QCOMPARE(f.fetchText("Wedvlucht").trimmed(), v.vlucht);
            QCOMPARE(f.fetchText("Niveau"), QStringLiteral("003"));
            QCOMPARE(f.fetch("Snelheid").toDouble(), v.p.Snelheid);
            QCOMPARE(f.fetch("Afstand").toInt(), v.p.Afstand);
            QCOMPARE(f.fetch("PrijsC").toInt(), int(v.p.PrijsC));
            QCOMPARE(f.fetch("PuntenC").toDouble(), double(v.p.PuntenC));
            QCOMPARE(f.fetch("Bedrag").toDouble(), v.p.Bedrag);
            QCOMPARE(f.fetchText("Afd"), QStringLiteral("A01"));
        }
        (void)f.close();

        // The log, as the history window shows it.
        QTimer::singleShot(0, [] {
            // Runs inside the history window's own event loop, since the click on Command4 returns
            // only after that window closes; hence the close at the end.
            auto *h = qobject_cast<PrestatiesGeteld *>(QApplication::activeModalWidget());
            QVERIFY(h);
            // Carriage returns are dropped so the text compares with plain newlines. One line per
            // race, in the order of taking in, with the date as day-month-year.
            QCOMPARE(h->tekst()->toPlainText().remove(QLatin1Char('\r')).trimmed(), QStringLiteral("Wedvlucht           |Losdatum\n********************|********\n"
                                                "BOURGES             |11-05-24\nORLEANS             |18-05-24"));
            h->close();
        });
        klik(&w, "Command4");

        // The overview of the member.
        const QString pdf = m_folder->file("overzicht.pdf");
        // Must be set before the print command, so the pages go to a PDF the test can read.
        printer().setOutputPdf(pdf);
        QTest::keyClicks(w.findChild<QLineEdit *>("Text2"), "12340001");
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&w, "Command3");
        // The print says what it wrote: the PDF and the text file.
        const QString txt = m_folder->file("output/12340001-Prestaties.txt");
        // The PDF is named first and the text file second, both with the platform's own
        // separators.
        QCOMPARE(m_dialogs->messages().last(),
                 QStringLiteral("Het prestatie-overzicht is afgedrukt.\n\nGeschreven: %1\nGeschreven: %2")
                     .arg(QDir::toNativeSeparators(pdf), QDir::toNativeSeparators(txt)));
        const QByteArray tekst = qortest::readAll(txt);
        QVERIFY(tekst.startsWith("PRESTATIE-OVERZICHT,  NPO-LIDNUMMER: 12340001"));
        QVERIFY(tekst.contains("BOURGES            2024/05/11"));
        QVERIFY(tekst.contains("ORLEANS            2024/05/18"));
        // The mean of the pigeon's two speeds: (21.5 + 18.25) / 2 = 19.875, printed with four
        // decimals.
        QVERIFY(tekst.contains("Gemiddelde snelheid =     19.8750"));
        QVERIFY(qortest::pdfTekst(pdf).contains(QStringLiteral("Gemiddelde snelheid")));
        QVERIFY(m_dialogs->unexpected.isEmpty());
    }

    // Opened for a race, the window keeps its own name as its title, which
    // fits the window, and names the race inside it.
    void captionNamesTheWindowAndTheRace()
    {
        // Registered before taakvenster is asked to open the window.
        registreerPrestaties();
        globals().wedvluchtnaam = QStringLiteral("V01-QUIEVRAIN");
        // Filled in while the window is open and checked after openen returns, when the window has
        // been closed.
        QString titel, wedvlucht;
        bool past = false;
        QTimer::singleShot(0, [&] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            titel = w->windowTitle();
            wedvlucht = w->findChild<QLabel *>(QStringLiteral("Wedvlucht"))->text();
            // Measured on the live window, so it has to come before the close.
            past = titelbalkBreedte(*w) <= w->width();
            w->close();
        });
        taakvenster::openen(8, nullptr);
        QCOMPARE(titel, QStringLiteral("Prestaties per duif inlezen / printen"));
        QCOMPARE(wedvlucht, QStringLiteral("Bezig met wedvlucht: V01-QUIEVRAIN"));
        QVERIFY(past);
        taakvenster::wissen();
    }

    // The history windows close with Escape, as the other windows do.
    void historyWindowsCloseWithEscape()
    {
        PrestatiesGeteld p("A01");
        p.show();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        // The key goes to the widget with the focus, as a real key press would, so it also has to
        // get from there to the window. Without a focused widget the window gets it directly.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p, Qt::Key_Escape);
        QTRY_VERIFY(!p.isVisible());
        KampioenGeteld k("A01");
        k.show();
        QVERIFY(QTest::qWaitForWindowActive(&k));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &k, Qt::Key_Escape);
        QTRY_VERIFY(!k.isVisible());
    }

    // An empty answer to the race kind takes nothing in and writes no log;
    // the selection boxes refuse a wrong length when the user leaves them.
    void refusals()
    {
        Prestaties w("A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        race("", "ORLEANS", QDate(2024, 5, 18));
        // The race has no code, so the kind is asked. No message answer is queued, because this
        // refusal is silent.
        m_dialogs->inputAnswers << "";
        klik(&w, "Command1");
        QVERIFY(!QFile::exists(m_folder->file("vluchten/A01-prestaties-geteld.txt")));
        QVERIFY(!QFile::exists(m_folder->file("kampioen/A01-prestaties.kfd")));

        auto *lid = w.findChild<QLineEdit *>("Text2");
        // The length is checked on leaving the box, so the box needs the focus before Tab can take
        // it away.
        lid->setFocus();
        QTest::keyClicks(lid, "1234");
        m_dialogs->messageAnswers << MsgResult::Ok;
        QTest::keyClick(lid, Qt::Key_Tab);
        QVERIFY(m_dialogs->sawMessage("NPO-lidnummer moet precies 8 posities lang zijn"));
        // Polled, since the focus may return only after the event loop has run.
        QTRY_VERIFY(lid->hasFocus());

        // A ring without a member number.
        lid->clear();
        QTest::keyClicks(w.findChild<QLineEdit *>("Text3"), "123");
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&w, "Command3");
        QVERIFY(m_dialogs->sawMessage("Er is geen NPO-lidnummer ingevoerd!!"));
        QVERIFY(m_dialogs->unexpected.isEmpty());
    }
};

// Makes the application object and runs the private slots, with init and cleanup around each test.
// The moc file is included here because the class is declared in this source file and not in a
// header.
QTEST_MAIN(TestGuiPrestaties)
#include "tst_gui_prestaties.moc"
