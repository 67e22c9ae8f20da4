#include "championships/definitions.h"
#include "championships/koppelingen.h"
#include "championships/store.h"
#include "championships/windows/kampioen.h"
#include "championships/windows/geteld.h"
#include "championships/windows/kampioennieuw.h"
#include "core/keyedfile.h"
#include "core/shared.h"
#include "core/startup.h"
#include "platform/faults.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/windows/taakvenster.h"
#include "results/prizefile.h"
#include "results/udpresult.h"
#include "results/windows/uitslag.h"

#include "coresupport.h"
#include "support_gridtypen.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

using namespace qor;
using namespace qor::kampioen;
using qortest::typeIn;

namespace {

// The one prize pigeon of race A21: 40 points.
PrRecord prijsduif()
{
    PrRecord p;
    p.Lliefh = "20110042";
    p.Jaar = 24;
    p.Ring = 3065271;
    p.PuntenC = 40;
    p.Snelheid = 20;
    p.Afd = "A01";
    return p;
}

// A few bytes damaged as a disk or a copy damages them: the start of every
// page in the second half of an SQLite file.
bool beschadigen(const QString &pad)
{
    QByteArray b = qortest::readAll(pad);
    if (b.size() < 100)
        return false;
    int pagina = (quint8(b[16]) << 8) | quint8(b[17]);
    if (pagina == 1)
        pagina = 65536;
    const qsizetype paginas = b.size() / pagina;
    if (paginas < 2)
        return false;
    for (qsizetype p = std::max<qsizetype>(1, paginas / 2); p < paginas; ++p)
        for (int i = 0; i < 12; ++i)
            b[p * pagina + i] = char(0xFF);
    return qortest::writeAll(pad, b);
}

void klik(QWidget *w, const char *naam)
{
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY(b);
    QVERIFY(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TestGuiKampioen : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder *m_folder = nullptr;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    // While the rules editor is open: `stappen` runs in it, then it closes.
    void inEditor(std::function<void(KampioenNieuw *)> stappen)
    {
        QTimer::singleShot(0, [stappen] {
            auto *e = qobject_cast<KampioenNieuw *>(QApplication::activeModalWidget());
            if (!e)
                return;
            stappen(e);
            klik(e, "Command1");
        });
    }

    // A new championship with the defaults, ticked by keyboard; its number.
    int eenAangevinkt(Kampioen &w)
    {
        inEditor([](KampioenNieuw *) {});
        klik(&w, "Command1");
        const int rij = w.VSkamp().rows() - 1;
        w.view()->setCurrentIndex(w.view()->indexOf(rij, Selectie));
        QTest::keyClick(w.view(), Qt::Key_Space);
        return int(w.VSkamp().valueMatrix(rij, No));
    }

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = new qortest::ProgramFolder;
        qortest::freshProgram(*m_folder);
        RaceData &rd = racedata();
        rd.werk.setCols(werkkolom::Kolommen);
        rd.werk.setRows(2);
        rd.werk.setTextMatrix(1, werkkolom::Organisatie, "A01 Afdeling");
        rd.werk.setCurrent(1, 0);
        globals().wedvluchtcode = "A21";
        globals().wedvlucht = "Quievrain";
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
    }
    void cleanup()
    {
        setDialogService(nullptr);
        resetShared();
        delete m_folder;
    }

    // A championship defined through the rules editor, a divisor refused
    // where it is typed, the table saved at "Klaar/OK" and found again.
    void defineSaveAndReopen()
    {
        {
            Kampioen w("A01", "A01 Afdeling");
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(w.windowTitle(), QStringLiteral("Kampioenschappen berekenen en printen"));
            QCOMPARE(w.findChild<QPushButton *>("Command11")->text(), QStringLiteral("Punten A21 verwijderen"));
            inEditor([this](KampioenNieuw *e) {
                const Grid &g = e->VSkampnew();
                QCOMPARE(g.textMatrix(0, 1), QStringLiteral("1"));
                // Every row shows the text of its own code.
                QCOMPARE(g.textMatrix(Soort, 1), QStringLiteral("Duifkampioenschap standaard"));
                QCOMPARE(g.textMatrix(DeelOnaangewezen, 1), QStringLiteral("Delen door 1"));
                QCOMPARE(g.textMatrix(Vluchten, 1), QStringLiteral("Alle vluchten"));
                typeIn(e->view(), Naam, 1, "Onaangewezen hok");
                typeIn(e->view(), Soort, 1, "Hokkampioenschap NPO universeel");
                QCOMPARE(g.displayText(DeelOnaangewezen, 1), QStringLiteral("Delen door 1"));
                typeIn(e->view(), Onaangewezen, 1, "995");   // a code typed: its entry
                QCOMPARE(g.displayText(Onaangewezen, 1), QStringLiteral("Alle prijs duiven"));
                typeIn(e->view(), Aangewezen, 1, "Twee");
                typeIn(e->view(), Vluchten, 1, "12");
                // What a row cannot hold is refused with a message.
                const struct {
                    int rij;
                    const char *tekst;
                } fout[] = {{Groep, "9"}, {Onaangewezen, "994"}, {DelerAangewezen, "0"}, {Vluchten, "76"}};
                for (const auto &f : fout) {
                    m_dialogs->messageAnswers << MsgResult::Ok;
                    const int gezien = int(m_dialogs->shown.size());
                    typeIn(e->view(), f.rij, 1, f.tekst);
                    QCOMPARE(m_dialogs->shown.size(), gezien + 1);
                    QVERIFY(m_dialogs->shown.last().text.contains("kan bij"));
                }
                QCOMPARE(g.displayText(Groep, 1), QStringLiteral("Twee"));
                QCOMPARE(g.displayText(Vluchten, 1), QStringLiteral("12"));
            });
            klik(&w, "Command1");
            Grid &t = w.VSkamp();
            QCOMPARE(t.rows(), 3);
            QCOMPARE(t.textMatrix(2, No), QStringLiteral("1"));
            QCOMPARE(t.textMatrix(2, Naam), QStringLiteral("Onaangewezen hok"));
            QCOMPARE(t.textMatrix(2, Soort), QStringLiteral("2"));
            QCOMPARE(t.textMatrix(2, Onaangewezen), QStringLiteral("995"));
            QCOMPARE(t.textMatrix(2, Aangewezen), QStringLiteral("2"));
            QCOMPARE(t.textMatrix(2, Vluchten), QStringLiteral("12"));
            QCOMPARE(t.textMatrix(2, Groep), QStringLiteral("2"));
            QCOMPARE(t.textMatrix(2, DelerAangewezen), QStringLiteral("1"));

            // A designated divisor below 1 is refused and the old one stays.
            m_dialogs->messageAnswers << MsgResult::Ok;
            typeIn(w.view(), 2, DelerAangewezen, "0");
            QVERIFY(m_dialogs->sawMessage("moet 1 of meer zijn"));
            QCOMPARE(t.textMatrix(2, DelerAangewezen), QStringLiteral("1"));
            typeIn(w.view(), 2, DelerAangewezen, "Drie");
            QCOMPARE(t.textMatrix(2, DelerAangewezen), QStringLiteral("3"));

            m_dialogs->messageAnswers << MsgResult::No;   // no backup
            klik(&w, "Command8");
            QVERIFY(m_dialogs->sawMessage("Backup van de gegevens maken?"));
            QVERIFY(!w.isVisible());
        }
        const QString tabel = m_folder->file("A01-kampioen.grd");
        QVERIFY(QFileInfo::exists(tabel));
        const QDateTime oud = QDateTime::currentDateTime().addDays(-1);
        {
            QFile f(tabel);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(oud, QFileDevice::FileModificationTime));
        }
        const QByteArray opgeslagen = qortest::readAll(tabel);

        Kampioen w("A01", "A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.VSkamp().rows(), 3);
        QCOMPARE(w.VSkamp().textMatrix(2, Naam), QStringLiteral("Onaangewezen hok"));
        QCOMPARE(w.VSkamp().textMatrix(2, DelerAangewezen), QStringLiteral("3"));
        QCOMPARE(w.VSkamp().displayText(2, Soort), QStringLiteral("Hokkampioenschap NPO universeel"));
        // Nothing changed: "Klaar/OK" closes without the backup question.
        const int gezien = int(m_dialogs->shown.size());
        klik(&w, "Command8");
        QCOMPARE(m_dialogs->shown.size(), gezien);
        // ... and leaves the stored table as it was.
        QCOMPARE(qortest::readAll(tabel), opgeslagen);
        QCOMPARE(QFileInfo(tabel).lastModified(), oud);
    }

    // Numbers follow the row above; a deleted championship takes its store
    // with it; a composite championship asks for its parts.
    void numberingDeletingAndComposite()
    {
        Kampioen w("A01", "A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (int i = 0; i < 3; ++i) {
            inEditor([](KampioenNieuw *) {});
            klik(&w, "Command1");
        }
        Grid &t = w.VSkamp();
        QCOMPARE(t.textMatrix(4, No), QStringLiteral("3"));
        KeyedFile f;
        QVERIFY(openbestand(f, kampioenbestand("A01", 2)));
        qortest::fixture(f.close(), f.lastError());
        t.setCurrent(3, Naam);
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&w, "Command2");
        QCOMPARE(t.rows(), 4);
        QVERIFY(!KeyedFile::exists(kampioenbestand("A01", 2)));
        QCOMPARE(t.textMatrix(3, No), QStringLiteral("3"));

        // Kind 14 in the editor: the parts' default is "@"; cancelling
        // changes nothing, an answer is stored as typed.
        m_dialogs->inputAnswers << ScriptedDialogs::kCancel << "@1@3";
        inEditor([](KampioenNieuw *e) {
            typeIn(e->view(), Soort, 1, "Samenge(s)teld kampioenschap");
            typeIn(e->view(), Naam, 1, "Samen");
            typeIn(e->view(), Soort, 1, "Samenge(s)teld kampioenschap");
        });
        klik(&w, "Command1");
        QCOMPARE(t.textMatrix(4, No), QStringLiteral("4"));
        QCOMPARE(t.textMatrix(4, Soort), QStringLiteral("14"));
        QCOMPARE(t.textMatrix(4, Delen), QStringLiteral("@1@3"));
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("[ Samenge(s)teld kampioenschap ]"));

        // Shift and the space bar open the editor on the current row.
        t.setCurrent(2, Naam);
        w.view()->setFocus();
        inEditor([](KampioenNieuw *e) { typeIn(e->view(), Naam, 1, "Eerste"); });
        QTest::keyClick(w.view(), Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(t.textMatrix(2, Naam), QStringLiteral("Eerste"));
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command8");
    }

    // A race added through the window: its prize file, written by the
    // results run, is found by the same name; the right click then lists it.
    void raceAddedAndListed()
    {
        Grid &prog = shared().flexprog;
        prog.setCols(9);
        prog.setRows(2);
        prog.setTextMatrix(1, 2, "A21");
        prog.setTextMatrix(1, 3, "Quievrain");
        Kampioen w("A01", "A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        inEditor([](KampioenNieuw *) {});
        klik(&w, "Command1");

        // No prize file yet: said, nothing created.
        m_dialogs->messageAnswers << MsgResult::Ok;
        QVERIFY(!w.Berekenen(2).gelukt());
        QVERIFY(m_dialogs->sawMessage("A21-Quievrain-A01-pr.new"));

        QVERIFY(prijzenbestandSchrijven("A21-Quievrain", "A01", {prijsduif()}));
        const Rekenuitkomst u = w.Berekenen(2);
        QVERIFY(u.gelukt());
        QCOMPARE(u.geteld, 1);

        m_dialogs->messageAnswers << MsgResult::Ok;
        const QRect vak = w.view()->visualRect(w.view()->indexOf(2, Naam));
        QTest::mouseClick(w.view()->viewport(), Qt::RightButton, {}, vak.center());
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("A21  Quievrain"));
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral(" Reeds berekend [  ] "));
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command8");
    }

    // The run takes the race out before it counts it again: run twice, one
    // count. The removal asks first, takes the race out for good; the run and
    // the removal each write a line of the counted-races log.
    void runAndRemoval()
    {
        QVERIFY(prijzenbestandSchrijven("A21-Quievrain", "A01", {prijsduif()}));
        globals().losdatum = QDateTime(QDate(2024, 5, 12), QTime(8, 0));
        Kampioen w("A01", "A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        inEditor([](KampioenNieuw *e) { typeIn(e->view(), Naam, 1, "Vitesse duiven"); });
        klik(&w, "Command1");
        const int nummer = int(w.VSkamp().valueMatrix(2, No));

        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&w, "Command3");
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Er is geen kampioenschap geselecteerd!"));

        w.view()->setCurrentIndex(w.view()->indexOf(2, Selectie));
        QTest::keyClick(w.view(), Qt::Key_Space);
        QCOMPARE(w.VSkamp().cellChecked(2, Selectie), CellCheck::Checked);
        for (int i = 0; i < 2; ++i) {
            m_dialogs->messageAnswers << MsgResult::Ok;
            klik(&w, "Command3");
            QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Berekenen kampioenschappen is klaar!"));
        }
        QCOMPARE(globals().wedvluchtcode, QStringLiteral("A21"));
        QCOMPARE(globals().kampcode, QStringLiteral("A21"));
        auto duif = [&] {
            KeyedFile f;
            Kamprecord r;
            if (openbestand(f, kampioenbestand("A01", nummer)) && f.get("Sleutel", KeyedFile::Exact, "4-3065271A01") == 0)
                r = uitBuffer(f);
            r.Reserve = f.readDict(VluchtcodesNaam);
            (void)f.close();
            return r;
        };
        QCOMPARE(duif().V[0], 10000040.0);
        QCOMPARE(duif().Score, qint16(1));
        // Counted twice, logged once.
        const QString kop1 = QStringLiteral("\"Kampnr|Vlucht|Wedvlucht           |Losdatum|Kampioenschappen                   \"");
        const QString kop2 = QStringLiteral("\"******|******|********************|********|***********************************\"");
        auto logregels = [] {
            return QString::fromLatin1(qortest::readAll(QString(geteldlog("A01")).replace('\\', '/')))
                .split("\r\n", Qt::SkipEmptyParts);
        };
        const QString regel = QStringLiteral("\"%1|     1|Quievrain           |12-05-24|Vitesse duiven\"").arg(nummer, 6);
        QCOMPARE(logregels(), (QStringList{kop1, kop2, regel}));

        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command11");
        QCOMPARE(duif().Score, qint16(1));
        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
        klik(&w, "Command11");
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Punten verwijderen is klaar!"));
        QCOMPARE(duif().V[0], 0.0);
        QCOMPARE(duif().Score, qint16(0));
        QCOMPARE(duif().Reserve, QStringLiteral("Vluchten@XXX@"));

        // A race taken out is no longer in the log.
        QCOMPARE(logregels(), (QStringList{kop1, kop2}));
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command8");
    }

    // Several ticked championships in one run: each is counted on its own
    // store (those with the race's prize records side by side), and the
    // counted-races log follows the rows; a composite one counts nothing and writes no line.
    void severalCountedInRowOrder()
    {
        QVERIFY(prijzenbestandSchrijven("A21-Quievrain", "A01", {prijsduif()}));
        globals().losdatum = QDateTime(QDate(2024, 5, 12), QTime(8, 0));
        Kampioen w("A01", "A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        inEditor([](KampioenNieuw *e) { typeIn(e->view(), Naam, 1, "Een"); });
        klik(&w, "Command1");
        m_dialogs->inputAnswers << "@1@3";
        inEditor([](KampioenNieuw *e) {
            typeIn(e->view(), Naam, 1, "Samen");
            typeIn(e->view(), Soort, 1, "Samenge(s)teld kampioenschap");
        });
        klik(&w, "Command1");
        for (const char *naam : {"Drie", "Vier"}) {
            inEditor([naam](KampioenNieuw *e) { typeIn(e->view(), Naam, 1, naam); });
            klik(&w, "Command1");
        }
        QCOMPARE(w.VSkamp().textMatrix(3, Soort), QStringLiteral("14"));
        for (int rij = 2; rij <= 5; ++rij) {
            w.view()->setCurrentIndex(w.view()->indexOf(rij, Selectie));
            QTest::keyClick(w.view(), Qt::Key_Space);
        }
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&w, "Command3");
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Berekenen kampioenschappen is klaar!"));
        for (const int nummer : {1, 3, 4}) {
            KeyedFile f;
            QVERIFY(openbestand(f, kampioenbestand("A01", nummer)));
            QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "4-3065271A01"), 0);
            QCOMPARE(uitBuffer(f).V[0], 10000040.0);
            QVERIFY(f.close());
        }
        QFile log(geteldlog("A01"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QStringList nummers;
        for (const QString &regel : QString::fromLatin1(log.readAll()).split("\r\n", Qt::SkipEmptyParts).mid(2))
            nummers << regel.mid(1, 6).trimmed() + regel.mid(8, 6).trimmed();
        QCOMPARE(nummers, (QStringList{"11", "31", "41"}));   // the composite counts nothing: no line
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command8");
    }

    // "U*.UDP bestand inlezen": an empty race folder is reported and changes
    // nothing; the race's U file becomes its prize file (the results run's
    // file is replaced, not lost half-way) and the ticked championship counts
    // it, recomputed from 1000 points.
    void resultFilesTakenIn()
    {
        QVERIFY(prijzenbestandSchrijven("A21-Quievrain", "A01", {prijsduif()}));
        Kampioen w("A01", "A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const int nummer = eenAangevinkt(w);

        m_dialogs->inputAnswers << "2";
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&w, "Command13");
        QVERIFY(m_dialogs->sawMessage("Geen U*.UDP bestanden gevonden"));
        QVERIFY(!KeyedFile::exists(kampioenbestand("A01", nummer)));

        uitslag::UKop kop;
        kop.losdatum = QDateTime(QDate(2024, 5, 12), QTime(8, 0));
        kop.uitslagnaam = "A21-Quievrain";
        kop.bestandsnaam = "UA214400.UDP";
        kop.gemaakt = kop.losdatum;
        kop.cc = "4400";
        kop.aantalduiven = 8;   // two prizes: 1000 and 500 points
        uitslag::TempPrijs t;
        t.snelheid = 20;
        t.zuivtijd = QDateTime(QDate(2024, 5, 12), QTime(12, 0));
        PrRecord tweede = prijsduif();
        tweede.Ring = 77;
        const QStringList regels{uitslag::uKopregel(kop), uitslag::uPrijsregel(1, true, t, prijsduif(), 0),
                                 uitslag::uPrijsregel(2, true, t, tweede, 0)};
        QVERIFY(QDir().mkpath(m_folder->file("transmit/A21")));
        QFile u(m_folder->file("transmit/A21/UA214400.UDP"));
        QVERIFY(u.open(QIODevice::WriteOnly));
        QVERIFY(u.write(uitslag::uBestand(regels, "UA214400.UDP")) > 0);
        u.close();

        // The club's own result is not replaced without a question, whose
        // default keeps it.
        m_dialogs->inputAnswers << "2";
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command13");
        QVERIFY(m_dialogs->shown.last().text.startsWith(
            QStringLiteral("Deze wedvlucht heeft al een prijzenbestand: A21-Quievrain-A01-pr.new")));
        QCOMPARE(m_dialogs->shown.last().standaard, MsgDefault::No);
        QCOMPARE(prijzenbestandLezen(prijzenbestand("A21-Quievrain", "A01")).records.size(), 1);
        QVERIFY(!KeyedFile::exists(kampioenbestand("A01", nummer)));

        // Yes: the club's own result is kept beside it, under a name that
        // says so, and the user is told which file is read from now on.
        m_dialogs->inputAnswers << "2";
        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok << MsgResult::Ok;
        klik(&w, "Command13");
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Berekenen kampioenschappen is klaar!"));
        QVERIFY(m_dialogs->sawMessage("De uitslag uit het U-bestand (2 prijzen) staat in: A21-Quievrain-A01-pr.new\n"
                                      "De kampioenschappen en prestaties lezen dit bestand.\n"
                                      "De eigen uitslag van de vereniging staat in: "
                                      "A21-Quievrain-A01-pr-eigen-uitslag.new"));
        QCOMPARE(prijzenbestandLezen(prijzenbestand("A21-Quievrain", "A01")).records.size(), 2);
        QCOMPARE(prijzenbestandLezen(eigenPrijzenbestand("A21-Quievrain", "A01")).records,
                 QList<PrRecord>{prijsduif()});
        KeyedFile f;
        QVERIFY(openbestand(f, kampioenbestand("A01", nummer)));
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "4-3065271A01"), 0);
        QCOMPARE(uitBuffer(f).V[0], 10001000.0);
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "4-77A01"), 0);
        QCOMPARE(uitBuffer(f).V[0], 10000500.0);
        QVERIFY(f.close());
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command8");
    }

    // "Historie": a missing log is made with its headings; the log's items are
    // shown whole (a comma inside a quoted item too) and printed.
    void historyShownAndPrinted()
    {
        QVERIFY(geteldBijwerken("A01", 7, 3, "     7|     3|Quievrain, Fr.      |12-05-24|Vitesse"));
        Kampioen w("A01", "A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QString getoond;
        const QString pdf = m_folder->file("historie.pdf");
        printer().setOutputPdf(pdf);
        QTimer::singleShot(0, [&getoond] {
            auto *h = qobject_cast<KampioenGeteld *>(QApplication::activeModalWidget());
            if (!h)
                return;
            getoond = h->tekst()->toPlainText();
            klik(h, "Command2");
            h->reject();
        });
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&w, "Command9");
        QCOMPARE(getoond.split("\n", Qt::SkipEmptyParts),
                 (QStringList{"Kampnr|Vlucht|Wedvlucht           |Losdatum|Kampioenschappen                   ",
                              "******|******|********************|********|***********************************",
                              "     7|     3|Quievrain, Fr.      |12-05-24|Vitesse"}));
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Printen van de historie is klaar.\n\nGeschreven: ")
                                                   + QDir::toNativeSeparators(pdf));
        QVERIFY(qortest::pdfTekst(pdf).contains("Quievrain, Fr."));
        printer().forgetOutput();

        QVERIFY(QFile::remove(geteldlog("A01").replace('\\', '/')));
        KampioenGeteld leeg("A01");
        QCOMPARE(leeg.tekst()->toPlainText().split("\n", Qt::SkipEmptyParts).size(), 2);
        QVERIFY(QFile::exists(geteldlog("A01").replace('\\', '/')));
        PrestatiesGeteld prestaties("A01");
        QVERIFY(prestaties.tekst()->toPlainText().startsWith("Wedvlucht           |Losdatum"));
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command8");
    }

    // "Klassering E-mailen": a standing not printed yet is said; a printed one
    // is copied to the transmit folder and handed to the mail window with its
    // subject and text.
    void standingMailed()
    {
        globals().losdatum = QDateTime(QDate(2024, 5, 12), QTime(8, 15));
        Kampioen w("A01", "A01 Afdeling  ");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        inEditor([](KampioenNieuw *) {});
        klik(&w, "Command1");
        w.view()->setCurrentIndex(w.view()->indexOf(2, Selectie));
        QTest::keyClick(w.view(), Qt::Key_Space);
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&w, "Command7");
        QVERIFY(m_dialogs->sawMessage("A21-A01-kamp-01.txt"));

        QVERIFY(QDir().mkpath(m_folder->file("output")));
        QVERIFY(qortest::writeAll(m_folder->file("output/A21-A01-kamp-01.txt"), "stand"));
        QList<Uitslagmail> gemaild;
        championships::koppelingen().kampioenmailer = [&gemaild](const Uitslagmail &m) { gemaild << m; };
        klik(&w, "Command7");
        championships::koppelingen().kampioenmailer = nullptr;
        QCOMPARE(gemaild.size(), 1);
        QCOMPARE(qortest::readAll(m_folder->file("transmit/A01-Quievrain-kamp.txt")), QByteArray("stand"));
        QCOMPARE(QFileInfo(gemaild[0].bijlage).fileName(), QStringLiteral("A21-A01-kamp-01.txt"));
        QCOMPARE(gemaild[0].onderwerp, QStringLiteral("Klassering kampioenschap t/m wedvlucht: Quievrain"));
        QCOMPARE(gemaild[0].tekst, QStringLiteral("Klassering kampioenschap\n\nSamenspel/CC   : A01 Afdeling\n"
                                                  "Kassering kampioenschap t/m wedvlucht: Quievrain\n"
                                                  "Losdatum/tijd  : 12-05-2024 08:15 uur\n\n"
                                                  "Bestand met de klassering in de bijlage"));
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command8");
    }

    void noRacesCountedYet()
    {
        Kampioen w("A01", "A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        inEditor([](KampioenNieuw *) {});
        klik(&w, "Command1");
        m_dialogs->messageAnswers << MsgResult::Ok;
        const QRect vak = w.view()->visualRect(w.view()->indexOf(2, Naam));
        QTest::mouseClick(w.view()->viewport(), Qt::RightButton, {}, vak.center());
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Nog geen wedvluchten berekend!"));
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command8");
    }

    // The schema goes where the program prints: here a PDF file.
    void schemaPrinted()
    {
        const QString pdf = m_folder->file("schema.pdf");
        printer().setOutputPdf(pdf);
        Kampioen w("A01", "A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        inEditor([](KampioenNieuw *e) { typeIn(e->view(), Naam, 1, "Vitesse duiven"); });
        klik(&w, "Command1");
        klik(&w, "Command10");
        const QString tekst = qortest::pdfTekst(pdf);
        QVERIFY2(tekst.contains("Schema kampioenschappen: A01 Afdeling"), qPrintable(tekst));
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command8");
        printer().forgetOutput();
    }

    // A practice race ("P") takes every tick away when the window opens.
    void practiceRaceClearsTicks()
    {
        Grid g;
        tabelInrichten(g);
        nieuweRij(g);
        g.setCellChecked(2, Selectie, CellCheck::Checked);
        QVERIFY(g.saveGrid(m_folder->file("A01-kampioen.grd"), GridSave::DataOnly));
        globals().wedvluchtcode = "P01";
        Kampioen w("A01", "A01 Afdeling");
        QCOMPARE(w.VSkamp().cellChecked(2, Selectie), CellCheck::Unchecked);
        w.close();
    }

    // The window's button texts are read whole, at its design size and on a
    // 1366 x 768 screen.
    void buttonTextsFit()
    {
        Kampioen w("A01", "A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (const QSize &maat : {w.size(), QSize(1366, 768)}) {
            w.resize(maat);
            QApplication::processEvents();
            for (const QPushButton *b : w.findChildren<QPushButton *>()) {
                const int nodig = b->fontMetrics().horizontalAdvance(b->text())
                    + 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
                QVERIFY2(nodig <= b->width(), qPrintable(QStringLiteral("%1 at %2x%3: %4 px for %5")
                                                             .arg(b->text())
                                                             .arg(maat.width())
                                                             .arg(maat.height())
                                                             .arg(b->width())
                                                             .arg(nodig)));
            }
        }
        w.close();
    }

    // The windows that restart the program ("Historie", "Derby invoeren")
    // find the definitions on disk first: a championship just added survives
    // the restart.
    void definitionsSavedBeforeARestart()
    {
        int herstarts = 0;
        const RestartSeam oud = qortest::telHerstarts(herstarts);
        Kampioen w("A01", "A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        inEditor([](KampioenNieuw *e) { typeIn(e->view(), Naam, 1, "Nieuw"); });
        klik(&w, "Command1");
        QTimer::singleShot(0, [] {
            if (auto *h = qobject_cast<KampioenGeteld *>(QApplication::activeModalWidget())) {
                klik(h, "Command1");   // "Klaar /OK": the restart (counted here)
                h->reject();
            }
        });
        klik(&w, "Command9");
        QCOMPARE(herstarts, 1);
        Grid opgeslagen;
        tabelInrichten(opgeslagen);
        QVERIFY(opgeslagen.loadGrid(m_folder->file("A01-kampioen.grd"), GridSave::DataOnly));
        QCOMPARE(opgeslagen.rows(), EersteRij + 1);
        QCOMPARE(opgeslagen.textMatrix(EersteRij, Naam), QStringLiteral("Nieuw"));
        restartSeam() = oud;
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command8");
    }

    // What is confirmed is on disk at once: a championship added, a tick and
    // a name typed in the table survive a stop (the window dropped without
    // its close path); a refused divisor never reaches the disk; a failed
    // write is named, and what it held is stored with the next change.
    void confirmedDefinitionsSurviveAStop()
    {
        const QString tabel = m_folder->file("A01-kampioen.grd");
        const auto opSchijf = [&tabel](int kolom) {
            Grid g;
            tabelInrichten(g);
            return g.loadGrid(tabel, GridSave::DataOnly) && g.rows() > EersteRij ? g.textMatrix(EersteRij, kolom)
                                                                                   : QStringLiteral("(geen)");
        };
        auto *w = new Kampioen("A01", "A01 Afdeling");
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        eenAangevinkt(*w);
        typeIn(w->view(), EersteRij, Naam, "Vitesse");
        m_dialogs->messageAnswers << MsgResult::Ok;
        typeIn(w->view(), EersteRij, DelerAangewezen, "0");
        QVERIFY(m_dialogs->sawMessage("moet 1 of meer zijn"));
        QTRY_COMPARE(opSchijf(Naam), w->VSkamp().textMatrix(EersteRij, Naam));
        QCOMPARE(opSchijf(Selectie), w->VSkamp().textMatrix(EersteRij, Selectie));
        QCOMPARE(opSchijf(DelerAangewezen), QStringLiteral("1"));
        const QString vitesse = opSchijf(Naam);
        {
            faults::FailingWrites vol(faults::Writer::File);
            m_dialogs->messageAnswers << MsgResult::Ok;
            typeIn(w->view(), EersteRij, Naam, "Fond");
            QTRY_VERIFY(m_dialogs->sawMessage("kon niet worden opgeslagen"));
        }
        QCOMPARE(opSchijf(Naam), vitesse);
        typeIn(w->view(), EersteRij, DelerAangewezen, "Drie");
        QTRY_COMPARE(opSchijf(DelerAangewezen), QStringLiteral("3"));
        QCOMPARE(opSchijf(Naam), w->VSkamp().textMatrix(EersteRij, Naam));
        QVERIFY(opSchijf(Naam) != vitesse);
        delete w;

        // Reopened after the stop: the window shows what is stored.
        Kampioen weer("A01", "A01 Afdeling");
        QCOMPARE(weer.VSkamp().rows(), EersteRij + 1);
        QCOMPARE(weer.VSkamp().textMatrix(EersteRij, DelerAangewezen), QStringLiteral("3"));
    }

    // A multi-year row counts the race asked for it; the rows after it count
    // the run's own race, which is unchanged after the run. A divisor below 1
    // stored in the table is said when the run starts.
    void multiYearRowKeepsTheRace()
    {
        QVERIFY(prijzenbestandSchrijven("A21-Quievrain", "A01", {prijsduif()}));
        PrRecord oud = prijsduif();
        oud.PuntenC = 99;
        QVERIFY(prijzenbestandSchrijven("J21-Oud", "A01", {oud}));
        Kampioen w("A01", "A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        inEditor([](KampioenNieuw *e) { typeIn(e->view(), Soort, 1, "Asduif over meerdere jaren"); });
        klik(&w, "Command1");
        inEditor([](KampioenNieuw *) {});
        klik(&w, "Command1");
        inEditor([](KampioenNieuw *e) {
            typeIn(e->view(), Soort, 1, "Hokkampioenschap NPO universeel");
            typeIn(e->view(), Aangewezen, 1, "Een");
        });
        klik(&w, "Command1");
        w.VSkamp().setTextMatrix(4, DelerAangewezen, "-2");   // as an older table holds it
        for (int rij = 2; rij <= 4; ++rij) {
            w.view()->setCurrentIndex(w.view()->indexOf(rij, Selectie));
            QTest::keyClick(w.view(), Qt::Key_Space);
        }
        m_dialogs->inputAnswers << "J21";
        m_dialogs->fileAnswers << prijzenbestand("J21-Oud", "A01");
        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
        klik(&w, "Command3");
        QVERIFY(m_dialogs->messages().value(0).contains("moet 1 of meer zijn"));
        QVERIFY(m_dialogs->messages().value(0).contains("3  (deler -2)"));
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Berekenen kampioenschappen is klaar!"));
        QCOMPARE(globals().wedvluchtcode, QStringLiteral("A21"));
        QCOMPARE(globals().kampcode, QStringLiteral("A21"));
        const QString codes[] = {"Vluchten@J21@", "Vluchten@A21@", "Vluchten@A21@"};
        for (int nummer = 1; nummer <= 3; ++nummer) {
            KeyedFile f;
            QVERIFY(openbestand(f, kampioenbestand("A01", nummer)));
            QCOMPARE(f.readDict(VluchtcodesNaam), codes[nummer - 1]);
            QVERIFY(f.close());
        }
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command8");
    }

    // A damaged championship store is refused when the run opens it: the
    // message names the file and the backup, nothing is counted or logged,
    // and the run does not say it is done. Also when the run before found
    // the store sound and wrote it (a store is checked again only when its
    // bytes are not those written).
    void damagedStoreRefused()
    {
        QVERIFY(prijzenbestandSchrijven("A21-Quievrain", "A01", {prijsduif()}));
        Kampioen w("A01", "A01 Afdeling");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const int nummer = eenAangevinkt(w);
        for (int run = 0; run < 2; ++run) {
            m_dialogs->messageAnswers << MsgResult::Ok;
            klik(&w, "Command3");
            QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Berekenen kampioenschappen is klaar!"));
        }
        const QString bestand = KeyedFile::fileSet(kampioenbestand("A01", nummer)).value(0);
        QVERIFY(beschadigen(bestand));
        const QByteArray log = qortest::readAll(QString(geteldlog("A01")).replace('\\', '/'));

        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
        klik(&w, "Command3");
        const QStringList m = m_dialogs->messages();
        QVERIFY2(m.value(m.size() - 2).contains(QDir::toNativeSeparators(bestand)), qPrintable(m.value(m.size() - 2)));
        QVERIFY(m.value(m.size() - 2).contains("Kampioenschappen.zip"));
        QVERIFY(m.last().contains("1 van de 1 kampioenschappen zijn niet berekend"));
        QCOMPARE(qortest::readAll(QString(geteldlog("A01")).replace('\\', '/')), log);
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command8");
    }

    void reachedAsRaceTaskFive()
    {
        registreerKampioen();
        QVERIFY(taakvenster::geregistreerd(5));
    }
};

QTEST_MAIN(TestGuiKampioen)
#include "tst_gui_kampioen.moc"
