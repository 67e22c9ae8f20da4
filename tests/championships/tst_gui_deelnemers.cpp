#include "championships/definitions.h"
#include "championships/participants.h"
#include "championships/store.h"
#include "championships/windows/deelnemers.h"
#include "championships/windows/kampioen.h"
#include "core/keyedfile.h"
#include "core/shared.h"
#include "core/startup.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"

#include "berichtensupport.h"
#include "coresupport.h"
#include "meldingsupport.h"
#include "race_setup/support_racestores.h"
#include "support_gridtypen.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace qor;
using namespace qor::kampioen;
using qortest::typeIn;

namespace {

void klik(QWidget *w, const char *naam)
{
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TestGuiDeelnemers : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    RestartSeam m_seam;
    int m_herstarts = 0;

    QString basis() const { return kampioenbestand("A01", 3); }
    // The keys in the store with their CC, Lid and Ploegnr.
    QStringList inhoud()
    {
        KeyedFile f;
        QStringList uit;
        if (!openbestand(f, basis()))
            return {"niet te openen"};
        (void)f.forEach([&](const QString &sleutel) {
            uit << sleutel + "|" + f.fetchText("CC").trimmed() + "|" + f.fetchText("Lid").trimmed() + "|"
                    + f.fetchText("Ploegnr").trimmed();
        });
        (void)f.close();
        uit.sort();
        return uit;
    }
    // The keys in the store with their score, first race and season total.
    QStringList seizoen()
    {
        KeyedFile f;
        QStringList uit;
        if (!openbestand(f, basis()))
            return QStringList{"niet te openen"};
        (void)f.forEach([&](const QString &sleutel) {
            const Kamprecord r = uitBuffer(f);
            uit << sleutel + QStringLiteral("|%1|%2|%3").arg(r.Score).arg(r.V[0], 0, 'f', 0).arg(r.Kamppunt.trimmed());
        });
        (void)f.close();
        uit.sort();
        return uit;
    }
    // Pigeon 4-65271 of member 20110042 registered under the keys `org` and
    // `club`, with a counted season (score 1, race 1, 30 points).
    void getelderbyduif(const QString &org = QStringLiteral("4-0065271A01"),
                        const QString &club = QStringLiteral("4-00652712011"))
    {
        KeyedFile f;
        QVERIFY(openbestand(f, basis()));
        for (const auto &[sleutel, cc] : {std::pair{org, QStringLiteral("A01")}, std::pair{club, QStringLiteral("2011")}}) {
            Kamprecord rec;
            rec.Sleutel = sleutel;
            rec.Lid = QStringLiteral("20110042");
            rec.jaar = 4;
            rec.Aluring = QStringLiteral("4-65271");
            rec.CC = cc;
            rec.Score = 1;
            rec.Kamppunt = QStringLiteral("30.00");
            rec.V[0] = 10000030;
            QVERIFY(schrijven(f, rec));
        }
        QVERIFY(f.close());
    }

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        QVERIFY(qortest::maakLidStore(m_folder->path()));
        for (const char *lid : {"20110042", "20110077", "30220001"})
            qortest::voegLidToe(lid, "", "", QStringLiteral("Lid %1").arg(lid));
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

    // A derby pigeon is stored under the organisation and under the club; an
    // unknown member stores nothing; a new ring replaces the pigeon's records;
    // a row added in the window is removed with both its records; the list
    // comes back when the window opens again.
    void derbyRegister()
    {
        {
            DerbyVenster w("A01", basis());
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(w.windowTitle(), QStringLiteral("Derby duiven"));
            klik(&w, "Command1");
            QCOMPARE(w.grid().row(), 1);
            m_dialogs->messageAnswers << MsgResult::Ok;
            typeIn(w.view(), 1, 1, "99990001");
            QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("NPO-lidnummer niet in het bestand!"));
            typeIn(w.view(), 1, 1, "20110042");
            QCOMPARE(w.grid().textMatrix(1, 4), QStringLiteral("Lid 20110042"));
            QCOMPARE(w.grid().col(), 2);
            typeIn(w.view(), 1, 2, "4");
            QVERIFY(inhoud().isEmpty());
            typeIn(w.view(), 1, 3, "65271");
            QCOMPARE(inhoud(), (QStringList{"4-00652712011|2011|20110042|", "4-0065271A01|A01|20110042|"}));

            typeIn(w.view(), 1, 3, "65272");
            QCOMPARE(inhoud(), (QStringList{"4-00652722011|2011|20110042|", "4-0065272A01|A01|20110042|"}));

            klik(&w, "Command1");
            typeIn(w.view(), 2, 1, "30220001");
            typeIn(w.view(), 2, 2, "3");
            typeIn(w.view(), 2, 3, "1");
            QCOMPARE(inhoud().size(), 4);
            m_dialogs->messageAnswers << MsgResult::Cancel;
            klik(&w, "Command2");
            QCOMPARE(inhoud().size(), 4);
            m_dialogs->messageAnswers << MsgResult::Ok;
            klik(&w, "Command2");
            QCOMPARE(inhoud(), (QStringList{"4-00652722011|2011|20110042|", "4-0065272A01|A01|20110042|"}));
            QCOMPARE(w.grid().rows(), 2);
            // The year in four digits is the pigeon of its two: it moves to the
            // pigeon key of that ring.
            typeIn(w.view(), 1, 2, "2024");
            typeIn(w.view(), 1, 3, "65272");
            QCOMPARE(inhoud(), (QStringList{"24-00652722011|2011|20110042|", "24-0065272A01|A01|20110042|"}));
            const QString pdf = m_folder->file("derby.pdf");
            printer().setOutputPdf(pdf);
            klik(&w, "Command4");
            QVERIFY(qortest::pdfTekst(pdf).contains("Lid 20110042"));
            // The print says what it wrote.
            QCOMPARE(m_dialogs->uitkomsten().last(), QStringLiteral("Geschreven: ") + QDir::toNativeSeparators(pdf));
            printer().forgetOutput();
            w.close();
        }
        DerbyVenster w("A01", basis());
        QCOMPARE(w.grid().rows(), 2);
        QCOMPARE(w.grid().textMatrix(1, 1), QStringLiteral("20110042"));
        QCOMPARE(w.grid().textMatrix(1, 3), QStringLiteral("65272"));
        QCOMPARE(w.grid().textMatrix(1, 4), QStringLiteral("Lid 20110042"));
        klik(&w, "Command3");
        QCOMPARE(m_herstarts, 1);
    }

    // The close box with a ring still being typed asks before anything is
    // closed: "Nee" leaves the register working with the ring in its cell,
    // "Ja" closes it and stores nothing of the ring.
    void closeBoxWithARingBeingTypedAsksFirst()
    {
        DerbyVenster w("A01", basis());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        klik(&w, "Command1");
        typeIn(w.view(), 1, 1, "20110042");
        typeIn(w.view(), 1, 2, "4");
        w.view()->setCurrentIndex(w.view()->indexOf(1, 3));
        w.view()->setFocus();
        qortest::typen("65271");
        QVERIFY(w.view()->bezigMetBewerken());

        m_dialogs->messageAnswers << MsgResult::No;
        QVERIFY(!w.close());
        QVERIFY(m_dialogs->shown.last().text.startsWith(QStringLiteral("Wat in de cel is getypt")));
        QVERIFY(w.isVisible());
        QVERIFY(w.view()->isEnabled());
        QTRY_VERIFY(w.view()->bezigMetBewerken());
        QLineEdit *cel = nullptr;
        QTRY_VERIFY((cel = qobject_cast<QLineEdit *>(QApplication::focusWidget())) && w.view()->isAncestorOf(cel));
        QCOMPARE(cel->text(), QStringLiteral("65271"));
        // Confirmed now, in the register that stayed open.
        QTest::keyClick(cel, Qt::Key_Return);
        QTRY_COMPARE(inhoud(), (QStringList{"4-00652712011|2011|20110042|", "4-0065271A01|A01|20110042|"}));

        w.view()->setCurrentIndex(w.view()->indexOf(1, 3));
        w.view()->setFocus();
        qortest::typen("65279");
        m_dialogs->messageAnswers << MsgResult::Yes;
        QVERIFY(w.close());
        QCOMPARE(inhoud(), (QStringList{"4-00652712011|2011|20110042|", "4-0065271A01|A01|20110042|"}));
    }

    // A year changed on a registered pigeon is stored with its ring; until
    // then the close box, Escape and "Klaar/stoppen" ask, and "Nee" keeps the
    // window with the year on screen.
    void yearChangedWithoutItsRingIsAskedAbout()
    {
        DerbyVenster w("A01", basis());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        klik(&w, "Command1");
        typeIn(w.view(), 1, 1, "20110042");
        typeIn(w.view(), 1, 2, "6");
        typeIn(w.view(), 1, 3, "1234501");
        const QStringList zes{"6-12345012011|2011|20110042|", "6-1234501A01|A01|20110042|"};
        QCOMPARE(inhoud(), zes);
        // A year that is no number is refused and never reaches the store.
        for (const char *getypt : {"abc", "2o24"}) {
            m_dialogs->shown.clear();
            m_dialogs->messageAnswers << MsgResult::Ok;
            typeIn(w.view(), 1, 2, getypt);
            QCOMPARE(m_dialogs->messages().size(), 1);
            QVERIFY(m_dialogs->messages().first().contains(QStringLiteral("geen jaartal")));
            QCOMPARE(w.grid().textMatrix(1, 2), QStringLiteral("6"));
            QCOMPARE(inhoud(), zes);
            QTRY_VERIFY(w.view()->bezigMetBewerken());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!w.view()->bezigMetBewerken());
        }
        m_dialogs->shown.clear();
        typeIn(w.view(), 1, 2, "7");
        QCOMPARE(inhoud(), zes);
        for (const auto &sluiten : std::initializer_list<std::function<void()>>{
                 [&] { (void)w.close(); }, [&] { QTest::keyClick(&w, Qt::Key_Escape); }, [&] { klik(&w, "Command3"); }}) {
            m_dialogs->shown.clear();
            m_dialogs->messageAnswers << MsgResult::No;
            sluiten();
            QCOMPARE(m_dialogs->messages().size(), 1);
            QVERIFY(m_dialogs->messages().first().contains(QStringLiteral("nog niet opgeslagen")));
            QVERIFY(w.isVisible());
            QCOMPARE(w.grid().textMatrix(1, 2), QStringLiteral("7"));
        }
        QCOMPARE(m_herstarts, 0);
        // The ring confirmed: the pigeon stands under its new year and
        // nothing is left to ask about.
        typeIn(w.view(), 1, 3, "1234501");
        QCOMPARE(inhoud(), (QStringList{"7-12345012011|2011|20110042|", "7-1234501A01|A01|20110042|"}));
        m_dialogs->shown.clear();
        QVERIFY(w.close());
        QVERIFY(m_dialogs->messages().isEmpty());
    }

    // A derby pigeon registered with year "4" whose season was counted
    // (score 1, race 1, 30 points): saved again it keeps its season and both
    // records, also from a store of the earlier key form; the year typed as
    // 24 changes nothing until the ring is confirmed, and then the pigeon
    // moves to its new keys with its season.
    void derbyPigeonKeepsItsCountedSeason_data()
    {
        QTest::addColumn<QString>("org");
        QTest::addColumn<QString>("club");
        QTest::newRow("pigeon key") << "4-0065271A01" << "4-00652712011";
        QTest::newRow("earlier key form") << "4-65271A01" << "4-652712011";
    }
    void derbyPigeonKeepsItsCountedSeason()
    {
        QFETCH(QString, org);
        QFETCH(QString, club);
        getelderbyduif(org, club);
        DerbyVenster w("A01", basis());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.grid().textMatrix(1, 0), org);
        typeIn(w.view(), 1, 3, "65271");
        QCOMPARE(seizoen(), (QStringList{"4-00652712011|1|10000030|30.00", "4-0065271A01|1|10000030|30.00"}));
        typeIn(w.view(), 1, 2, "24");
        QCOMPARE(seizoen(), (QStringList{"4-00652712011|1|10000030|30.00", "4-0065271A01|1|10000030|30.00"}));
        typeIn(w.view(), 1, 3, "65271");
        QCOMPARE(seizoen(), (QStringList{"24-00652712011|1|10000030|30.00", "24-0065271A01|1|10000030|30.00"}));
        QCOMPARE(inhoud(), (QStringList{"24-00652712011|2011|20110042|", "24-0065271A01|A01|20110042|"}));
        typeIn(w.view(), 1, 3, "65271");
        QCOMPARE(seizoen(), (QStringList{"24-00652712011|1|10000030|30.00", "24-0065271A01|1|10000030|30.00"}));
        QVERIFY(m_dialogs->shown.isEmpty());
        w.close();
    }

    // By keys: a new year typed on a registered pigeon and Enter on its ring
    // as it stands confirms the ring, as typing it again does: the pigeon is
    // registered under the new year with its counted season, and closing has
    // nothing left to ask. Enter on the ring of a row whose year is as stored
    // only goes on.
    void enterOnTheRingConfirmsAChangedYear()
    {
        getelderbyduif();
        const QStringList vier{"4-00652712011|1|10000030|30.00", "4-0065271A01|1|10000030|30.00"};
        QCOMPARE(seizoen(), vier);
        DerbyVenster w("A01", basis());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        GridView *v = w.view();
        v->setFocus();
        v->setCurrentIndex(v->indexOf(1, 3));
        QTest::keyClick(v, Qt::Key_Return);
        QCOMPARE(w.grid().col(), 4);
        QVERIFY(!v->bezigMetBewerken());
        QCOMPARE(seizoen(), vier);

        v->setCurrentIndex(v->indexOf(1, 2));
        qortest::typen(QStringLiteral("24"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!v->bezigMetBewerken());
        QCOMPARE(w.grid().col(), 3);
        QCOMPARE(seizoen(), vier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(seizoen(), (QStringList{"24-00652712011|1|10000030|30.00", "24-0065271A01|1|10000030|30.00"}));
        QCOMPARE(w.grid().textMatrix(1, 0), QStringLiteral("24-0065271A01"));
        QVERIFY(m_dialogs->shown.isEmpty());
        QVERIFY(w.close());
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // A pigeon stored with the year's last digit, typed on a new row with its
    // whole year: its records move to the new keys, and the row that showed
    // the old ones goes, so that the register does not show a pigeon the
    // store no longer holds.
    void pigeonTypedInItsNewKeyFormOnAnotherRow()
    {
        {
            KeyedFile f;
            QVERIFY(openbestand(f, basis()));
            QVERIFY(derbyRegistreren(f, "A01", "20110042", 4, 65271, QString()).gelukt());
            QVERIFY(f.close());
        }
        DerbyVenster w("A01", basis());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.grid().textMatrix(1, 0), QStringLiteral("4-0065271A01"));
        klik(&w, "Command1");
        typeIn(w.view(), 2, 1, "20110077");
        typeIn(w.view(), 2, 2, "24");
        typeIn(w.view(), 2, 3, "65271");
        QCOMPARE(inhoud(), (QStringList{"24-00652712011|2011|20110077|", "24-0065271A01|A01|20110077|"}));
        QCOMPARE(w.grid().rows(), 2);
        QCOMPARE(w.grid().textMatrix(1, 0), QStringLiteral("24-0065271A01"));
        QCOMPARE(w.grid().textMatrix(1, 1), QStringLiteral("20110077"));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // A registered row whose season was counted (V01: score 1, 1000 points)
    // and that is typed over by a slip (year 26 made 16, a team member's
    // number changed) is not stored under its new key before the user said
    // so: the question names the pigeon or member and what would be lost,
    // Enter answers "Nee", and the row shows its stored values again. "Ja"
    // registers the new key, which starts blank.
    void countedSeasonIsNotDroppedByASlip()
    {
        setDialogService(nullptr);   // the real question, answered by keys
        {
            KeyedFile f;
            QVERIFY(openbestand(f, basis()));
            const auto geteld = [&f](const QString &sleutel, const QString &lid, const QString &cc, int jaar,
                                     const QString &ploegnr) {
                Kamprecord rec;
                rec.Sleutel = sleutel;
                rec.Lid = lid;
                rec.jaar = qint16(jaar);
                rec.Aluring = jaar > 0 ? QStringLiteral("%1-1234501").arg(jaar) : ploegnr;
                rec.CC = cc;
                rec.Ploegnr = ploegnr;
                rec.Score = 1;
                rec.Kamppunt = QStringLiteral("1000.00");
                rec.V[0] = 1000;
                QVERIFY(schrijven(f, rec));
            };
            geteld("26-1234501A01", "20110042", "A01", 26, QString());
            geteld("26-12345012011", "20110042", "2011", 26, QString());
            QVERIFY(f.close());
        }
        const QStringList derby{"26-12345012011|2011|20110042|", "26-1234501A01|A01|20110042|"};
        {
            DerbyVenster w("A01", basis());
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            typeIn(w.view(), 1, 2, "16");
            QCOMPARE(inhoud(), derby);
            auto vraag = qortest::beantwoordMelding(&w, Qt::Key_Return);
            typeIn(w.view(), 1, 3, "1234501");
            QTRY_VERIFY(vraag->gezien);
            QVERIFY2(vraag->tekst.contains("26-1234501 van lid 20110042")
                         && vraag->tekst.contains("score 1") && vraag->tekst.contains("1000.00 punten")
                         && vraag->tekst.contains("16-1234501"),
                     qPrintable(vraag->tekst));
            QTest::qWait(20);
            QCOMPARE(inhoud(), derby);
            QCOMPARE(w.grid().textMatrix(1, 2), QStringLiteral("26"));
            QCOMPARE(w.grid().textMatrix(1, 3), QStringLiteral("1234501"));

            typeIn(w.view(), 1, 2, "16");
            vraag = qortest::beantwoordMelding(&w, Qt::Key_Return, QStringLiteral("Ja"));
            typeIn(w.view(), 1, 3, "1234501");
            QTRY_VERIFY(vraag->gezien);
            QTRY_COMPARE(inhoud(), (QStringList{"16-12345012011|2011|20110042|", "16-1234501A01|A01|20110042|"}));
            w.close();
        }

        // The team register, its sibling: a counted member of a team typed
        // over by another member.
        {
            KeyedFile f;
            QVERIFY(openbestand(f, basis()));
            QVERIFY(ploegRegistreren(f, "A01", Ploegregel{4, "5", "20110042"}, true, QString()).gelukt());
            QVERIFY(f.get(QStringLiteral("Sleutel"), KeyedFile::Exact, QStringLiteral("20110042A01")) == 0);
            Kamprecord rec = uitBuffer(f);
            rec.Score = 1;
            rec.Kamppunt = QStringLiteral("1000.00");
            QVERIFY(schrijven(f, rec));
            QVERIFY(f.close());
        }
        PloegVenster w("A01", basis(), PloegLeden);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const int r = w.grid().rows() - 1;
        QCOMPARE(w.grid().textMatrix(r, 2), QStringLiteral("20110042"));
        auto vraag = qortest::beantwoordMelding(&w, Qt::Key_Escape);
        typeIn(w.view(), r, 2, "20110077");
        QTRY_VERIFY(vraag->gezien);
        QVERIFY2(vraag->tekst.contains("1000.00 punten") && vraag->tekst.contains("lid 20110077"),
                 qPrintable(vraag->tekst));
        QTest::qWait(20);
        QVERIFY(inhoud().contains("20110042A01|A01|5|A0105"));
        QCOMPARE(w.grid().textMatrix(r, 2), QStringLiteral("20110042"));
        QCOMPARE(w.grid().textMatrix(r, 3), QStringLiteral("Lid 20110042"));
        w.close();
    }

    // Teams of members: the member confirmed stores the row, a new team
    // number moves it, a new member number moves the record with it, and a
    // row added in the window is deleted with its record.
    void memberTeams()
    {
        PloegVenster w("A01", basis(), PloegLeden);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.findChild<QPushButton *>("Command1")->text(), QStringLiteral("Lid toevoegen"));
        klik(&w, "Command1");
        typeIn(w.view(), 1, 1, "5");
        QVERIFY(inhoud().isEmpty());
        typeIn(w.view(), 1, 2, "20110042");
        QCOMPARE(w.grid().textMatrix(1, 3), QStringLiteral("Lid 20110042"));
        QCOMPARE(inhoud(), QStringList{"20110042A01|A01|5|A0105"});
        typeIn(w.view(), 1, 1, "12");
        QCOMPARE(inhoud(), QStringList{"20110042A01|A01|12|A0112"});
        typeIn(w.view(), 1, 2, "20110077");
        QCOMPARE(inhoud(), QStringList{"20110077A01|A01|12|A0112"});
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&w, "Command2");
        QVERIFY(inhoud().isEmpty());
        QCOMPARE(w.grid().rows(), 1);
        klik(&w, "Command3");
        QCOMPARE(m_herstarts, 0);
    }

    // Teams of pigeons: the keys of ring and organisation, a changed ring
    // taken when the member is confirmed again (the old record goes), and a
    // team with every place taken refuses one more.
    void pigeonTeams()
    {
        {
            KeyedFile f;
            QVERIFY(openbestand(f, basis()));
            for (int ring = 1; ring <= PloegPlaatsen; ++ring) {
                Ploegregel r{6, "7", "20110077", 4, ring};
                QVERIFY(ploegRegistreren(f, "A01", r, true, QString()).gelukt());
            }
            QVERIFY(f.close());
        }
        PloegVenster w("A01", basis(), PloegDuiven);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.grid().rows(), 1 + PloegPlaatsen);
        QCOMPARE(w.grid().textMatrix(1, 1), QStringLiteral("007"));
        QCOMPARE(w.findChild<QPushButton *>("Command2")->text(), QStringLiteral("Duif verwijderen"));
        klik(&w, "Command1");
        const int r = w.grid().rows() - 1;
        typeIn(w.view(), r, 1, "8");
        typeIn(w.view(), r, 2, "4");
        typeIn(w.view(), r, 3, "65271");
        typeIn(w.view(), r, 4, "20110042");
        QVERIFY(inhoud().contains("4-0065271A01|A01|20110042|A01008"));
        typeIn(w.view(), r, 3, "65299");
        QVERIFY(inhoud().contains("4-0065271A01|A01|20110042|A01008"));
        typeIn(w.view(), r, 4, "20110042");
        QVERIFY(inhoud().contains("4-0065299A01|A01|20110042|A01008"));
        QVERIFY(!inhoud().contains("4-0065271A01|A01|20110042|A01008"));

        m_dialogs->messageAnswers << MsgResult::Ok;
        typeIn(w.view(), r, 1, "7");
        QVERIFY(m_dialogs->sawMessage("Ploeg 7 heeft al 10 deelnemers"));
        QVERIFY(inhoud().contains("4-0065299A01|A01|20110042|A01008"));
        w.close();
    }

    // The championship window opens the register of its first ticked
    // championship of the kind, and says so when none is ticked.
    void openedFromChampionshipWindow()
    {
        RaceData &rd = racedata();
        rd.werk.setCols(werkkolom::Kolommen);
        rd.werk.setRows(2);
        rd.werk.setTextMatrix(1, werkkolom::Organisatie, "A01 Afdeling");
        rd.werk.setCurrent(1, 0);
        Grid t;
        tabelInrichten(t);
        for (int soort : {Duifstandaard, Derby, PloegLeden}) {
            const int rij = nieuweRij(t);
            t.setTextMatrix(rij, Soort, QString::number(soort));
        }
        QVERIFY(t.saveGrid(m_folder->file("A01-kampioen.grd"), GridSave::DataOnly));
        Kampioen k("A01", "A01 Afdeling");
        k.show();
        QVERIFY(QTest::qWaitForWindowActive(&k));
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&k, "Command5");
        QVERIFY(m_dialogs->sawMessage("Er is geen kampioenschap van deze soort geselecteerd!"));
        for (int rij : {3, 4}) {
            k.view()->setCurrentIndex(k.view()->indexOf(rij, Selectie));
            QTest::keyClick(k.view(), Qt::Key_Space);
        }
        QString geopend;
        auto sluit = [&geopend] {
            QTimer::singleShot(0, [&geopend] {
                auto *w = qobject_cast<Deelnemersvenster *>(QApplication::activeModalWidget());
                if (!w)
                    return;
                geopend = w->objectName() + " " + w->view()->objectName();
                w->reject();
            });
        };
        sluit();
        klik(&k, "Command5");
        QCOMPARE(geopend, QStringLiteral("derby VSderby"));
        sluit();
        klik(&k, "Command6");
        QCOMPARE(geopend, QStringLiteral("ploeg Vsploeg"));
        QVERIFY(KeyedFile::exists(kampioenbestand("A01", 2)));
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&k, "Command8");
    }
};

QTEST_MAIN(TestGuiDeelnemers)
#include "tst_gui_deelnemers.moc"
