// The loft-ring register window: the key conversion on opening, adding a
// pigeon by hand, ring series, deleting with confirmation, bulk operations,
// Ladies-L names, closing, and the upload to a local Zezaridov stand-in.

#include "core/globals.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/stores.h"
#include "members/hokringen.h"
#include "members/koppelingen.h"
#include "members/windows/hokring.h"
#include "members/windows/loftringwindows.h"
#include "members/zezaridov.h"
#include "platform/faults.h"
#include "platform/windows/dialogs.h"

#include "berichtensupport.h"
#include "coresupport.h"
#include "hokringsupport.h"
#include "httpsupport.h"
#include "meldingsupport.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QTest>

using namespace qor;
using namespace qor::hokringen;
using qortest::duif;

class TestGuiHokring : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    RecordStore &hok() { return shared().hok; }

    // The register with the member `lid` chosen and his pigeons loaded.
    std::unique_ptr<Hokring> openRegister(const QString &lid = "25630123")
    {
        auto w = std::make_unique<Hokring>();
        w->show();
        const int r = w->flexLID().findRow(lid, 1);
        if (r < 1)
            return nullptr;
        w->flexLID().setCurrent(r, 1);
        w->laadDuiven();
        return w;
    }

    static GridView *view(Hokring &w) { return w.findChild<GridView *>("flexhok"); }

    // Types a cell as the user would (the view writes it and runs the cell edit).
    static void typ(Hokring &w, int r, int c, const QString &tekst)
    {
        GridView *v = view(w);
        QVERIFY(v->model()->setData(v->indexOf(r, c), tekst, Qt::EditRole));
    }

    static void klik(Hokring &w, const char *knop)
    {
        auto *b = w.findChild<QPushButton *>(knop);
        QVERIFY2(b, knop);
        b->click();
    }

    static void selecteer(Hokring &w, const QList<int> &rijen)
    {
        GridView *v = view(w);
        v->clearSelection();
        for (int r : rijen)
            v->selectionModel()->select(v->indexOf(r, kRing), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

private slots:
    void init()
    {
        resetShared();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        globals().inkorflokaal = "2563";
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        openbasisbestanden();
        QVERIFY(qortest::voegLidToe(shared().lid, "25630123", "JANSEN"));
        QVERIFY(qortest::voegLidToe(shared().lid, "10100456", "PIETERS"));
        // Converted already, unless a test takes the marker away.
        QVERIFY(qortest::voegDuifToe(hok(), duif("", "", "2563"), QString::fromUtf16(kMarkerSleutel)));
    }
    void cleanup()
    {
        setDialogService(nullptr);
        members::koppelingen().zezaridovSleutel = nullptr;
        members::koppelingen().hokringBackup = nullptr;
        resetShared();
        m_folder.reset();
    }

    // The members above show a member's fields whole, the telephone's 16
    // characters included, in the table's font and in a larger one.
    void memberFieldsShowWhole()
    {
        auto w = openRegister();
        QVERIFY(w);
        auto *v = w->findChild<GridView *>("flexLID");
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const int r = w->flexLID().findRow("25630123", 1);
        w->flexLID().setTextMatrix(r, 3, "DORPSSTRAAT 1");
        w->flexLID().setTextMatrix(r, 6, "0301234567890123");
        for (const double punten : {0.0, 12.5}) {
            if (punten > 0) {
                QFont f = v->font();
                f.setPointSizeF(punten);
                v->setFont(f);
            }
            QApplication::processEvents();
            for (int c = 1; c <= 6; ++c) {
                const QAbstractItemView &basis = *v;
                QVERIFY2(v->columnWidth(c) >= basis.sizeHintForColumn(c),
                         qPrintable(QStringLiteral("%1 pt, column %2: %3 px for %4")
                                        .arg(v->font().pointSizeF()).arg(c).arg(v->columnWidth(c))
                                        .arg(basis.sizeHintForColumn(c))));
            }
        }
    }

    void conversionAsksBeforeDeleting()
    {
        QVERIFY(qortest::zoekDuif(hok(), QString::fromUtf16(kMarkerSleutel)) && hok().deleteRecord());
        QVERIFY(qortest::voegDuifToe(hok(), duif("05", "123", "25630123"), "05-0000123"));
        QVERIFY(qortest::voegDuifToe(hok(), duif("05", "0000123", "25630123"), "2005-000000123"));
        m_dialogs->messageAnswers = {MsgResult::No};
        {
            Hokring w;
            QVERIFY(m_dialogs->sawMessage("2005-000000123"));
            QCOMPARE(m_dialogs->shown.last().buttons, MsgButtons::YesNo);
        }
        QVERIFY(qortest::zoekDuif(hok(), "5-0000123"));
        QVERIFY(qortest::zoekDuif(hok(), "2005-000000123"));   // the user said no
    }

    void addPigeonByHand()
    {
        globals().laatstering.clear();
        auto w = openRegister();
        QVERIFY(w);
        QCOMPARE(globals().gegevensongewijzigd, -1);
        const int voor = hok().recordCount();
        klik(*w, "Command1");
        Grid &t = w->flexhok();
        QCOMPARE(t.rows(), 2);
        QCOMPARE(t.textMatrix(1, kLand), QStringLiteral("NL"));
        typ(*w, 1, kJaar, "24");
        QCOMPARE(hok().recordCount(), voor);   // no pigeon before its ring
        typ(*w, 1, kRing, "3456721");
        QCOMPARE(hok().recordCount(), voor + 1);
        QCOMPARE(t.textMatrix(1, kPkey), QStringLiteral("24-3456721"));
        QVERIFY(qortest::zoekDuif(hok(), "24-3456721"));
        QCOMPARE(hok().text("Lid"), QStringLiteral("25630123"));
        QCOMPARE(hok().text("Sleutel"), QStringLiteral("25630123721"));
        QCOMPARE(hok().text("Land"), QStringLiteral("NL"));
        QCOMPARE(globals().gegevensongewijzigd, 0);

        // A short ring is completed from the last one typed.
        klik(*w, "Command1");
        typ(*w, 2, kJaar, "5");
        typ(*w, 2, kRing, "89");
        QCOMPARE(t.textMatrix(2, kRing), QStringLiteral("3456789"));
        QCOMPARE(t.textMatrix(2, kKey), QStringLiteral("789"));
        QVERIFY(qortest::zoekDuif(hok(), "5-3456789"));
        QCOMPARE(hok().text("Sleutel"), QStringLiteral("25630123789"));
        // "0" alone is completed too, and then a ring like any other.
        klik(*w, "Command1");
        typ(*w, 3, kJaar, "5");
        typ(*w, 3, kRing, "0");
        QCOMPARE(t.textMatrix(3, kRing), QStringLiteral("3456780"));
        QVERIFY(qortest::zoekDuif(hok(), "5-3456780"));
        // Retyping the ring of the row's own pigeon asks nothing.
        m_dialogs->shown.clear();
        typ(*w, 2, kRing, "3456789");
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // A chip ring typed longer than the store keeps: the cell takes no more
    // than the field holds, so what the screen shows is what is stored.
    void aCellTakesNoMoreThanItsFieldKeeps()
    {
        auto w = openRegister();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const int breedte = hok().fieldWidth(kChip);
        QVERIFY(breedte > 0 && breedte < 10);
        GridView *v = view(*w);
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Insert);
        QCOMPARE(w->flexhok().rows(), 2);
        for (const auto &[kol, tekst] : {std::pair{int(kJaar), QStringLiteral("24")},
                                         std::pair{int(kRing), QStringLiteral("3456721")},
                                         std::pair{int(kChip), QStringLiteral("AB12345678")}}) {
            v->setCurrentIndex(v->indexOf(1, kol));
            qortest::typen(tekst);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(!v->bezigMetBewerken());
        }
        const QString bewaard = QStringLiteral("AB12345678").left(breedte);
        QCOMPARE(w->flexhok().textMatrix(1, kChip), bewaard);
        QVERIFY(qortest::zoekDuif(hok(), w->flexhok().textMatrix(1, kPkey)));
        QCOMPARE(hok().text("Chipring"), bewaard);
    }

    void ringOfAnotherMember()
    {
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "7012345", "10100456")));
        auto w = openRegister();
        klik(*w, "Command1");
        typ(*w, 1, kJaar, "24");
        m_dialogs->messageAnswers = {MsgResult::Yes};
        typ(*w, 1, kRing, "7012345");
        QVERIFY(m_dialogs->sawMessage("Duif met ringnummer: 24-7012345 reeds in het bestand bij lidnr:10100456"));
        QVERIFY(m_dialogs->sawMessage("DUIF VERWIJDEREN bij lid: 10100456"));
        // The other's pigeon went, and the row typed is stored as it shows.
        QVERIFY(qortest::zoekDuif(hok(), "24-7012345"));
        QCOMPARE(hok().text("Lid"), QStringLiteral("25630123"));
        QCOMPARE(hok().text("Sleutel"), QStringLiteral("25630123345"));
        QCOMPARE(w->flexhok().textMatrix(1, kPkey), QStringLiteral("24-7012345"));
        QCOMPARE(w->flexhok().textMatrix(1, kKey), QStringLiteral("345"));
    }

    // A ring is a number above 0. Typed otherwise it is refused with a word,
    // the cell shows what is stored and the entry waits in the reopened
    // cell; in particular a letter is not keyed as ring 0 and taken for the
    // pigeon of another member whose ring is not typed yet.
    void aRingThatIsNoNumberIsRefused_data()
    {
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<QString>("melding");
        QTest::newRow("a letter") << "A" << "Ringnummer:  A is geen nummer!";
        QTest::newRow("a letter among digits") << "12B45" << "Ringnummer:  12B45 is geen nummer!";
        QTest::newRow("zero") << "000" << "Ringnummer:  000 is geen ringnummer!";
    }
    void aRingThatIsNoNumberIsRefused()
    {
        QFETCH(QString, getypt);
        QFETCH(QString, melding);
        QVERIFY(qortest::voegDuifToe(hok(), duif("", "", "10100456")));
        auto w = openRegister();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        GridView *v = view(*w);
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Insert);
        QTRY_VERIFY(v->bezigMetBewerken());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);   // no year
        QTRY_VERIFY(!v->bezigMetBewerken());
        QTest::keyClick(v, Qt::Key_Tab);
        QTRY_COMPARE(v->currentIndex(), v->indexOf(1, kRing));
        const int voor = hok().recordCount();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        qortest::typen(getypt);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(m_dialogs->sawMessage(melding));
        QCOMPARE(m_dialogs->messages().size(), 1);   // no duplicate question
        QCOMPARE(w->flexhok().textMatrix(1, kRing).trimmed(), QString());
        QLineEdit *editor = nullptr;
        QTRY_VERIFY((editor = qobject_cast<QLineEdit *>(QApplication::focusWidget())) && v->isAncestorOf(editor));
        QCOMPARE(editor->text(), getypt);
        QCOMPARE(v->currentIndex(), v->indexOf(1, kRing));
        QCOMPARE(hok().recordCount(), voor);
        QVERIFY(w->flexhok().textMatrix(1, kPkey).trimmed().isEmpty());
    }

    // A pigeon added by hand is stored once it has a ring: a stop before
    // that, or a refused ring left with Escape, leaves no empty or half
    // pigeon in the register on disk (nor in its count).
    void aPigeonWithoutRingIsNeverStored_data()
    {
        QTest::addColumn<bool>("gestopt");
        QTest::newRow("stopped after adding") << true;
        QTest::newRow("a refused ring, closed with Escape") << false;
    }
    void aPigeonWithoutRingIsNeverStored()
    {
        QFETCH(bool, gestopt);
        const int voor = hok().recordCount();
        {
            auto w = openRegister();
            QVERIFY(w);
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            GridView *v = view(*w);
            v->setFocus();
            QTest::keyClick(v, Qt::Key_Insert);   // as "Duiven handmatig toevoegen"
            QTRY_VERIFY(v->bezigMetBewerken());
            if (!gestopt) {
                m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok, MsgResult::No, MsgResult::No};
                for (const QString &toetsen : {QStringLiteral("26"), QStringLiteral("A"), QString()}) {
                    qortest::typen(toetsen);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    QApplication::processEvents();
                }
                QVERIFY(m_dialogs->sawMessage("Ringnummer:  A is geen nummer!"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                QTRY_VERIFY(!v->bezigMetBewerken());
                QTest::keyClick(v, Qt::Key_Escape);
                QTRY_VERIFY(!w->isVisible());
            }
            QCOMPARE(hok().isOpen() ? hok().recordCount() : voor, voor);
        }   // dropped as a stop would leave it
        (void)sluitbasisbestanden();
        openbasisbestanden();
        QCOMPARE(hok().recordCount(), voor);
        QVERIFY(!qortest::zoekDuif(hok(), ringkey("26", "0")));
        auto w = openRegister();
        QCOMPARE(w->findChild<QLabel *>("Label1")->text(), QStringLiteral("Duiven in bestand: 0"));
        QCOMPARE(w->flexhok().rows(), 1);
    }

    // A row that could not be stored says why: the other member's ring, or
    // the store's own failure (a full disk is no duplicate).
    void aRowNotStoredSaysWhy()
    {
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "7012345", "10100456")));
        auto w = openRegister();
        klik(*w, "Command1");
        typ(*w, 1, kJaar, "24");
        m_dialogs->messageAnswers = {MsgResult::No, MsgResult::Ok};   // keep the other's pigeon
        typ(*w, 1, kRing, "7012345");
        QVERIFY(m_dialogs->sawMessage("kon niet worden opgeslagen (de ring staat al in het bestand bij lidnr: 10100456)"));

        m_dialogs->shown.clear();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        {
            faults::FailingWrites vol(faults::Writer::Store);
            typ(*w, 1, kRing, "7012346");
        }
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY2(!m_dialogs->messages().first().contains("staat al"), qPrintable(m_dialogs->messages().first()));
        QVERIFY(m_dialogs->sawMessage("kon niet worden opgeslagen"));
        // The box has the register's title, whatever window is active.
        QCOMPARE(m_dialogs->shown.first().title, QStringLiteral("Hokringen"));
        QVERIFY(!qortest::zoekDuif(hok(), "24-7012346"));
    }

    // The year of a pigeon added by hand takes digits only: a letter is
    // refused where it was typed, a fifth digit too, and the year typed goes in.
    void aYearKeyTheCellCannotTakeIsSaid()
    {
        auto w = openRegister();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        GridView *v = view(*w);
        QTest::mouseClick(w->findChild<QPushButton *>("Command1"), Qt::LeftButton);
        QTRY_VERIFY(v->bezigMetBewerken());
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        qortest::typen("A");
        auto *jaar = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(jaar && v->isAncestorOf(jaar));
        QCOMPARE(jaar->text(), QString());
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Hier kunnen alleen cijfers worden ingevoerd."));
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        qortest::typen("20267");
        QCOMPARE(jaar->text(), QStringLiteral("2026"));
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Dit veld is vol: er kan niets meer bij."));
        QTest::keyClick(jaar, Qt::Key_Return);
        QTRY_COMPARE(w->flexhok().textMatrix(1, kJaar), QStringLiteral("26"));
    }

    // The close box while a ring is typed and not confirmed: the register
    // asks first under its own title, "Nee" keeps the ring in its open cell,
    // and "Ja" closes storing nothing of it, with no error on the way and,
    // as nothing was stored, no backup offered.
    void closeBoxWithATypedRingAsksFirst()
    {
        auto w = openRegister();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const int voor = hok().recordCount();
        GridView *v = view(*w);
        QTest::mouseClick(w->findChild<QPushButton *>("Command1"), Qt::LeftButton);
        QTRY_VERIFY(v->bezigMetBewerken());
        qortest::typen("25");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(v->currentIndex(), v->indexOf(1, kRing));
        QTRY_VERIFY(!v->stapOnderweg());
        v->setFocus();
        qortest::typen("77");
        QVERIFY(v->bezigMetBewerken());

        setDialogService(nullptr);
        QStringList titels;
        qortest::Berichtentypist typist({qortest::Berichtentypist::klik("Nee")});
        typist.gezien = [&](QDialog *box) { titels << box->windowTitle(); };
        QVERIFY(!w->close());
        QCOMPARE(typist.teksten.size(), 1);
        QVERIFY2(typist.teksten.first().contains("Wat in de cel is getypt, is nog niet opgeslagen"), qPrintable(typist.teksten.first()));
        QVERIFY2(titels.first().startsWith("Hokringen"), qPrintable(titels.first()));
        QVERIFY(w->isVisible());
        QTRY_VERIFY(v->bezigMetBewerken());
        QLineEdit *ring = nullptr;
        QTRY_VERIFY((ring = qobject_cast<QLineEdit *>(QApplication::focusWidget())) && v->isAncestorOf(ring));
        QCOMPARE(ring->text(), QStringLiteral("77"));
        QCOMPARE(hok().recordCount(), voor);

        // Nothing was stored: closing offers no backup.
        typist.erbij(qortest::Berichtentypist::klik("Ja"));
        QVERIFY(w->close());
        setDialogService(m_dialogs);
        QCOMPARE(typist.teksten.size(), 2);
        QCOMPARE(typist.onverwacht, 0);
        openbasisbestanden();
        QCOMPARE(hok().recordCount(), voor);
    }

    void ringSeries()
    {
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "0000105", "10100456")));
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "0000200", "10100456")));
        auto w = openRegister();
        auto zet = [&](const QString &jaar, const QString &van, const QString &tot) {
            w->findChild<QLineEdit *>("Text2")->setText(jaar);
            w->findChild<QLineEdit *>("Text3")->setText(van);
            w->findChild<QLineEdit *>("Text4")->setText(tot);
        };
        zet("2024", "100", "100");
        klik(*w, "Command6");
        QVERIFY(m_dialogs->shown.isEmpty());
        zet("2024", "100", "351");
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(*w, "Command6");
        QVERIFY(m_dialogs->sawMessage("100 tot 351 , dit zijn meer dan 250 ringnummers"));
        QCOMPARE(w->flexhok().rows(), 1);

        m_dialogs->shown.clear();
        const int voor = hok().recordCount();
        zet("2024", "100", "350");
        // Yes to the series, then the two rings that are there already.
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok, MsgResult::Ok};
        klik(*w, "Command6");
        QVERIFY(m_dialogs->sawMessage("wilt toevoegen aan de hoklijst van: JANSEN"));
        QVERIFY(m_dialogs->sawMessage("Duif met ringnummer: 24/105  reeds in het bestand bij lidnr: 10100456"));
        QVERIFY(m_dialogs->sawMessage("Duif met ringnummer: 24/200  reeds in het bestand bij lidnr: 10100456"));
        QCOMPARE(hok().recordCount(), voor + 249);
        QCOMPARE(w->flexhok().rows(), 250);
        QCOMPARE(w->flexhok().textMatrix(0, kRing), QStringLiteral("Ringnummer: ( 249)"));
        QVERIFY(qortest::zoekDuif(hok(), "24-0000350"));
        QCOMPARE(hok().text("Jaar"), QStringLiteral("24"));
        QCOMPARE(hok().text("Lid"), QStringLiteral("25630123"));
        QCOMPARE(hok().text("Sleutel"), QStringLiteral("25630123350"));
        QVERIFY(qortest::zoekDuif(hok(), "24-0000105"));
        QCOMPARE(hok().text("Lid"), QStringLiteral("10100456"));
    }

    // The series typed as a user types it: Enter after every value goes on to
    // the next box and in the last one adds the series after its question;
    // it never adds a pigeon by hand, whose button is the first of the window.
    void ringSeriesByKeyboard()
    {
        auto w = openRegister();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const int rijen = w->flexhok().rows();
        auto *jaar = w->findChild<QLineEdit *>("Text2");
        QTest::mouseClick(jaar, Qt::LeftButton);
        QTest::keyClicks(jaar, "26");
        QTest::keyClick(jaar, Qt::Key_Return);
        QTRY_VERIFY(w->findChild<QLineEdit *>("Text3")->hasFocus());
        QCOMPARE(w->flexhok().rows(), rijen);
        QTest::keyClicks(QApplication::focusWidget(), "1234501");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(w->findChild<QLineEdit *>("Text4")->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), "1234510");
        m_dialogs->messageAnswers = {MsgResult::Yes};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(m_dialogs->sawMessage("Weet u zeker dat u de serie: 1234501 tot 1234510"));
        QCOMPARE(w->flexhok().rows(), rijen + 10);
        QVERIFY(qortest::zoekDuif(hok(), "26-1234510"));
    }

    // The series' year takes digits as the year cells do: a letter is kept
    // out where it is typed, and a year not typed is said, the field put back
    // to the last year it took, and no pigeon is stored under a year nobody
    // typed (it used to become year "00").
    void aSeriesYearThatIsNoYearIsRefused()
    {
        auto w = openRegister();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const int voor = hok().recordCount();
        auto *jaar = w->findChild<QLineEdit *>("Text2");
        auto *start = w->findChild<QLineEdit *>("Text3");
        auto *einde = w->findChild<QLineEdit *>("Text4");
        QTest::mouseClick(jaar, Qt::LeftButton);
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        QTest::keyClick(jaar, Qt::Key_A);
        QCOMPARE(jaar->text(), QString());
        QTRY_VERIFY2(QToolTip::text().contains("\"a\""), qPrintable(QToolTip::text()));

        // Enter on no year stays on the year.
        m_dialogs->messageAnswers = {MsgResult::Ok};
        QTest::keyClick(jaar, Qt::Key_Return);
        QVERIFY(m_dialogs->sawMessage("Jaar: er is geen jaar ingevoerd."));
        QVERIFY(m_dialogs->sawMessage("Het veld blijft leeg."));
        QTRY_VERIFY(jaar->hasFocus());

        // A series typed under no year: refused before its question.
        m_dialogs->shown.clear();
        QTest::keyClicks(start, "1234501");
        QTest::keyClicks(einde, "1234510");
        m_dialogs->messageAnswers = {MsgResult::Ok};
        QTest::keyClick(einde, Qt::Key_Return);
        QVERIFY(m_dialogs->sawMessage("er is geen jaar ingevoerd"));
        QVERIFY(!m_dialogs->sawMessage("Weet u zeker"));
        QCOMPARE(hok().recordCount(), voor);
        QVERIFY(!qortest::zoekDuif(hok(), "00-1234501"));

        // A year taken is what the field goes back to.
        m_dialogs->shown.clear();
        QTest::keyClicks(jaar, "26");
        QTest::keyClick(jaar, Qt::Key_Return);
        QVERIFY(m_dialogs->shown.isEmpty());
        QTRY_VERIFY(start->hasFocus());
        jaar->clear();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        QTest::keyClick(einde, Qt::Key_Return);
        QVERIFY(m_dialogs->sawMessage("Het veld blijft 26."));
        QCOMPARE(jaar->text(), QStringLiteral("26"));
        QCOMPARE(hok().recordCount(), voor);

        m_dialogs->messageAnswers = {MsgResult::Yes};
        QTest::keyClick(einde, Qt::Key_Return);
        QVERIFY(m_dialogs->sawMessage("Weet u zeker dat u de serie: 1234501 tot 1234510"));
        QCOMPARE(hok().recordCount(), voor + 10);
        QVERIFY(qortest::zoekDuif(hok(), "26-1234501"));
        QVERIFY(!qortest::zoekDuif(hok(), "00-1234501"));
    }

    // One key for the loft ring and the pigeon: a year typed with four digits
    // is kept as its two, the key is the one basketing looks the ring up by,
    // and a ring a register of an older version holds under its four-digit
    // key is the same ring, not a second one.
    void yearTypedWithFourDigits()
    {
        // An older version's record: the year typed with four digits lives in the key.
        QVERIFY(qortest::voegDuifToe(hok(), duif("20", "1234502", "10100456"), "2026-1234502"));
        auto w = openRegister();
        Grid &t = w->flexhok();
        klik(*w, "Command1");
        const int r = t.rows() - 1;
        typ(*w, r, kJaar, "2026");
        QCOMPARE(t.textMatrix(r, kJaar), QStringLiteral("26"));
        typ(*w, r, kRing, "1234501");
        QCOMPARE(t.textMatrix(r, kPkey), QStringLiteral("26-1234501"));
        QVERIFY(qortest::zoekDuif(hok(), "26-1234501"));
        QCOMPARE(hok().text("Jaar").trimmed(), QStringLiteral("26"));
        QVERIFY(zoekHokring(hok(), "26", "1234501"));

        m_dialogs->messageAnswers = {MsgResult::No, MsgResult::Ok};
        typ(*w, r, kRing, "1234502");
        QVERIFY(m_dialogs->sawMessage("Duif met ringnummer: 26-1234502 reeds in het bestand bij lidnr:10100456"));
        QVERIFY(m_dialogs->sawMessage("kon niet worden opgeslagen (de ring staat al in het bestand bij lidnr: 10100456)"));
        QVERIFY(qortest::zoekDuif(hok(), "2026-1234502"));
        QCOMPARE(hok().text("Lid"), QStringLiteral("10100456"));
    }

    void deleteWithConfirmation()
    {
        for (const char *ring : {"1000001", "1000002", "1000003"})
            QVERIFY(qortest::voegDuifToe(hok(), duif("24", ring, "25630123")));
        auto w = openRegister();
        QCOMPARE(w->flexhok().rows(), 4);
        selecteer(*w, {1, 3});
        m_dialogs->messageAnswers = {MsgResult::No};
        klik(*w, "Command2");
        QVERIFY(m_dialogs->sawMessage("Weet u zeker dat u deze duiven wilt verwijderen"));
        QCOMPARE(w->flexhok().rows(), 4);
        QVERIFY(qortest::zoekDuif(hok(), "24-1000001"));

        selecteer(*w, {1, 3});
        m_dialogs->messageAnswers = {MsgResult::Yes};
        klik(*w, "Command2");
        QCOMPARE(w->flexhok().rows(), 2);
        QCOMPARE(w->flexhok().textMatrix(1, kRing), QStringLiteral("1000002"));
        QVERIFY(!qortest::zoekDuif(hok(), "24-1000001"));
        QVERIFY(!qortest::zoekDuif(hok(), "24-1000003"));
        QCOMPARE(globals().gegevensongewijzigd, -1);   // deleting is no cell edit
    }

    void bulkOperations()
    {
        for (const char *ring : {"1000001", "1000002", "1000003"})
            QVERIFY(qortest::voegDuifToe(hok(), duif("24", ring, "25630123")));
        auto w = openRegister();
        Grid &t = w->flexhok();
        t.setCellChecked(1, kBewerken, CellCheck::Checked);
        t.setCellChecked(2, kBewerken, CellCheck::Checked);
        for (const QString &niets : {QStringLiteral("9"), QStringLiteral("abc"), QString()}) {
            m_dialogs->inputAnswers = {niets.isEmpty() ? QStringLiteral("\x01") : niets};
            klik(*w, "Command7");
        }
        m_dialogs->inputAnswers = {"2", "x"};
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(*w, "Command7");
        QVERIFY(m_dialogs->sawMessage("Geslacht moet M (doffer) of V (duivin) zijn!"));
        QVERIFY(qortest::zoekDuif(hok(), "24-1000001"));
        QCOMPARE(hok().text("M/V"), QStringLiteral("V"));

        t.setCellChecked(1, kBewerken, CellCheck::Checked);
        t.setCellChecked(2, kBewerken, CellCheck::Checked);
        // The question names the pigeons; "Nee", its default, changes nothing.
        m_dialogs->inputAnswers = {"2", "m"};
        m_dialogs->messageAnswers = {MsgResult::No};
        klik(*w, "Command7");
        QVERIFY(m_dialogs->shown.last().text.contains("2 duif/duiven: 24-1000001, 24-1000002"));
        QCOMPARE(m_dialogs->shown.last().standaard, MsgDefault::No);
        QVERIFY(qortest::zoekDuif(hok(), "24-1000001"));
        QCOMPARE(hok().text("M/V"), QStringLiteral("V"));
        m_dialogs->inputAnswers = {"2", "m"};
        m_dialogs->messageAnswers = {MsgResult::Yes};
        klik(*w, "Command7");
        QVERIFY(qortest::zoekDuif(hok(), "24-1000001"));
        QCOMPARE(hok().text("M/V"), QStringLiteral("M"));
        QVERIFY(qortest::zoekDuif(hok(), "24-1000003"));
        QCOMPARE(hok().text("M/V"), QStringLiteral("V"));

        t.setCellChecked(3, kBewerken, CellCheck::Checked);
        m_dialogs->inputAnswers = {"4"};
        m_dialogs->messageAnswers = {MsgResult::Yes};
        klik(*w, "Command7");
        QVERIFY(qortest::zoekDuif(hok(), "24-1000003"));
        QCOMPARE(hok().text("Chipring"), QStringLiteral("FFFFFFFF"));

        // Nothing marked or selected: refused before anything is asked.
        m_dialogs->shown.clear();
        m_dialogs->inputAnswers = {"1"};
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(*w, "Command7");
        QCOMPARE(m_dialogs->messages(), QStringList{"Er zijn geen duiven gemarkeerd of geselecteerd."});
        QCOMPARE(hok().recordCount(), 4);
    }

    // The count under the pigeon table is the number of rings in the store,
    // the marker not counted, after every change; a bulk delete is offered
    // the backup first.
    void countFollowsTheStore()
    {
        auto w = openRegister();
        auto *aantal = w->findChild<QLabel *>("Label1");
        QCOMPARE(aantal->text(), QStringLiteral("Duiven in bestand: 0"));
        w->findChild<QLineEdit *>("Text2")->setText("2024");
        w->findChild<QLineEdit *>("Text3")->setText("100");
        w->findChild<QLineEdit *>("Text4")->setText("107");
        m_dialogs->messageAnswers = {MsgResult::Yes};
        klik(*w, "Command6");
        QCOMPARE(aantal->text(), QStringLiteral("Duiven in bestand: 8"));

        QString backup;
        members::koppelingen().archief = [&](QWidget *, const QString &zip, const QString &masker) {
            backup = QFileInfo(zip).fileName() + QLatin1Char('|') + QFileInfo(masker).fileName();
        };
        selecteer(*w, {1, 2});
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Yes};
        klik(*w, "Command2");
        members::koppelingen().archief = nullptr;
        QCOMPARE(backup, QStringLiteral("hokringen.zip|hokringen*.*"));
        QCOMPARE(aantal->text(), QStringLiteral("Duiven in bestand: 6"));
        w.reset();

        // After an import in the file exchange the count is the new one at once.
        members::koppelingen().hokringenKopieeren = [this](QWidget *) {
            for (int i = 0; i < 22; ++i)
                (void)qortest::voegDuifToe(hok(), duif("23", QString::number(2000000 + i), "10100456"));
            return members::Hokringuitwisseling{false, true};
        };
        w = openRegister();
        aantal = w->findChild<QLabel *>("Label1");
        QCOMPARE(aantal->text(), QStringLiteral("Duiven in bestand: 6"));
        klik(*w, "Command4");
        members::koppelingen().hokringenKopieeren = nullptr;
        QCOMPARE(aantal->text(), QStringLiteral("Duiven in bestand: 28"));
    }

    // Moving a member's pigeons to another number names how many move; "Nee",
    // the default, moves none, and a number without pigeons is refused.
    void memberNumberChangeIsSized()
    {
        for (const char *ring : {"1000001", "1000002"})
            QVERIFY(qortest::voegDuifToe(hok(), duif("24", ring, "25630123")));
        auto w = openRegister();
        w->findChild<QLineEdit *>("Text1")->setText("25630123");
        w->findChild<QLineEdit *>("Text5")->setText("10100456");
        m_dialogs->messageAnswers = {MsgResult::No};
        klik(*w, "Command8");
        QCOMPARE(m_dialogs->shown.last().text,
                 QStringLiteral("De 2 duiven van lidnr. 25630123 worden overgeschreven naar lidnr. 10100456. Doorgaan?"));
        QCOMPARE(m_dialogs->shown.last().standaard, MsgDefault::No);
        QVERIFY(qortest::zoekDuif(hok(), "24-1000001"));
        QCOMPARE(hok().text("Lid"), QStringLiteral("25630123"));

        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok};
        klik(*w, "Command8");
        QVERIFY(m_dialogs->messages().last().endsWith("2 duiven overgeschreven."));
        QVERIFY(qortest::zoekDuif(hok(), "24-1000002"));
        QCOMPARE(hok().text("Lid"), QStringLiteral("10100456"));

        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(*w, "Command8");
        QCOMPARE(m_dialogs->messages().last(),
                 QStringLiteral("Lidnr. 25630123 heeft geen duiven; er is niets overgeschreven."));
    }

    void yearSelectionAndVaccinationDate()
    {
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "1000001", "25630123")));
        QVERIFY(qortest::voegDuifToe(hok(), duif("05", "1000002", "25630123")));
        QVERIFY(qortest::voegDuifToe(hok(), duif("5", "1000003", "25630123")));
        auto w = openRegister();
        Grid &t = w->flexhok();
        w->findChild<QLineEdit *>("Text6")->setText("2005");
        klik(*w, "Command10");
        const int r24 = t.findRow("1000001", kRing), r05 = t.findRow("1000002", kRing), r5 = t.findRow("1000003", kRing);
        QVERIFY(t.rowHidden(r24) && !t.rowHidden(r05) && t.rowHidden(r5));
        QCOMPARE(t.cellChecked(r05, kBewerken), CellCheck::Checked);
        QCOMPARE(t.cellChecked(r24, kBewerken), CellCheck::Unchecked);

        w->findChild<QDateEdit *>("Datumkeuze")->setDate(QDate(2025, 3, 14));
        klik(*w, "Command9");
        QVERIFY(qortest::zoekDuif(hok(), "5-1000002"));
        QCOMPARE(hok().number("Vaccin"), 1.0);
        QCOMPARE(hok().field("Datum-vaccin").toDate(), QDate(2025, 3, 14));
        QVERIFY(qortest::zoekDuif(hok(), "24-1000001"));
        QCOMPARE(hok().number("Vaccin"), 0.0);
    }

    void ladiesNames()
    {
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "4512345", "25630123")));
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "7012345", "25630123")));
        auto w = openRegister();
        Grid &t = w->flexhok();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        typ(*w, 1, kLadies, "anna");
        QVERIFY(m_dialogs->sawMessage("Aluring, 4512345 is geen Ladies-L ring!!"));
        QCOMPARE(t.textMatrix(1, kLadies).trimmed(), QString());
        typ(*w, 2, kLadies, "anna");
        QVERIFY(qortest::zoekDuif(hok(), "24-7012345"));
        QCOMPARE(hok().text("Ladies-L"), QStringLiteral("ANNA"));
        QCOMPARE(t.textMatrix(0, kLadies), QStringLiteral("Ladies-L ( 1)"));

        // "Naam wissen" acts only while the Ladies-L column is current.
        auto *wissen = w->findChild<QAction *>("mnu_naam");
        t.setCurrent(2, kMV);
        wissen->trigger();
        QVERIFY(qortest::zoekDuif(hok(), "24-7012345"));
        QCOMPARE(hok().text("Ladies-L"), QStringLiteral("ANNA"));
        t.setCurrent(2, kLadies);
        wissen->trigger();
        QVERIFY(qortest::zoekDuif(hok(), "24-7012345"));
        QCOMPARE(hok().text("Ladies-L"), QString());

        // Bulk operation 7 names every marked pigeon; Cancel on the name box
        // keeps the names, only an empty answer given with OK clears them.
        const auto bulkNaam = [&](const QString &antwoord) {
            const int r = t.findRow("7012345", kRing);
            t.setCellChecked(r, kBewerken, CellCheck::Checked);
            m_dialogs->inputAnswers = {"7", antwoord};
            m_dialogs->messageAnswers = {MsgResult::Yes};
            klik(*w, "Command7");
            if (!m_dialogs->inputAnswers.isEmpty() || !qortest::zoekDuif(hok(), "24-7012345"))
                return QStringLiteral("<niet gevraagd of niet gevonden>");
            return hok().text("Ladies-L").trimmed();
        };
        QCOMPARE(bulkNaam("bea"), QStringLiteral("BEA"));
        QCOMPARE(bulkNaam("\x01"), QStringLiteral("BEA"));
        QCOMPARE(bulkNaam(""), QString());
    }

    void closingOffersBackupOnlyAfterAnEdit()
    {
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "1000001", "25630123")));
        QStringList backups;
        members::koppelingen().hokringBackup = [&](QWidget *, const QString &archief, const QString &) {
            backups << archief;
        };
        {
            auto w = openRegister();
            klik(*w, "Command1");   // adding is no edit
            klik(*w, "Command3");
            QVERIFY(!m_dialogs->sawMessage("Backup van de gegevens maken?"));
            QVERIFY(!hok().isOpen());
        }
        openbasisbestanden();
        {
            auto w = openRegister();
            typ(*w, 1, kMV, "m");
            m_dialogs->messageAnswers = {MsgResult::Yes};
            klik(*w, "Command3");
            QVERIFY(m_dialogs->sawMessage("Backup van de gegevens maken?"));
            QCOMPARE(backups.size(), 1);
            QVERIFY(backups.first().endsWith("backup/hokringen.zip"));
        }
    }

    // A pigeon row added by hand whose year key was refused stores nothing:
    // Escape and the close box then ask for no backup and ask for no
    // restart, as nothing changed.
    void aRefusedYearLeavesNothingToBackUpOrRestart()
    {
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "1000001", "25630123")));
        bool backup = false;
        members::koppelingen().hokringBackup = [&](QWidget *, const QString &, const QString &) { backup = true; };
        globals().herstartnodig = 0;
        auto w = openRegister();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const int voor = hok().recordCount();
        GridView *v = view(*w);
        QTest::mouseClick(w->findChild<QPushButton *>("Command1"), Qt::LeftButton);
        QTRY_VERIFY(v->bezigMetBewerken());
        qortest::typen("A");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!v->stapOnderweg());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!v->bezigMetBewerken());
        QVERIFY(w->close());
        QVERIFY2(!m_dialogs->sawMessage("Gegevens zijn gewijzigd"), qPrintable(m_dialogs->messages().join(" | ")));
        QVERIFY(!backup);
        QVERIFY(globals().herstartnodig != -1);
        openbasisbestanden();
        QCOMPARE(hok().recordCount(), voor);
    }

    // Escape with the member table in hand: its focus goes to the backup
    // question after the stores have closed, and the closed window still
    // shows the pigeons it showed (what a stop is held against).
    void closingFromTheMemberTableKeepsThePigeons()
    {
        QVERIFY(qortest::voegDuifToe(hok(), duif("24", "1000001", "25630123")));
        auto w = openRegister();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        typ(*w, 1, kMV, "m");
        auto *leden = w->findChild<GridView *>("flexLID");
        leden->setFocus();
        QTRY_VERIFY(leden->hasFocus());
        setDialogService(nullptr);
        const auto vraag = qortest::beantwoordMelding(w.get(), Qt::Key_Escape, QStringLiteral("Nee"));
        QTest::keyClick(leden, Qt::Key_Escape);
        QTRY_VERIFY(!w->isVisible());
        setDialogService(m_dialogs);
        QVERIFY(vraag->gezien);
        QVERIFY(vraag->tekst.contains("Backup van de gegevens maken?"));
        QCOMPARE(w->flexhok().rows(), 2);
        QCOMPARE(w->flexhok().textMatrix(1, kRing), QStringLiteral("1000001"));
    }

    // The menu entry: closing the register leaves the restart to the menu;
    // "Klaar / stoppen" of the file exchange restarts at once.
    void menuEntryAndDirectRestart()
    {
        const RestartSeam bewaard = restartSeam();
        int gestart = 0;
        restartSeam().start = [&](const QString &, const QStringList &) { return ++gestart > 0; };
        restartSeam().quit = [] {};
        auto klikInVenster = [](const char *knop) {
            QTimer::singleShot(0, [knop] {
                if (QWidget *w = QApplication::activeModalWidget())
                    if (auto *b = w->findChild<QPushButton *>(knop))
                        b->click();
            });
        };
        // Opened and closed with nothing done: no word, no restart.
        klikInVenster("Command3");
        QVERIFY(!openHokringen(nullptr));
        QCOMPARE(gestart, 0);
        QVERIFY(!hok().isOpen());
        QVERIFY(m_dialogs->shown.isEmpty());

        // A row added and left without a ring stores nothing: no restart.
        klikInVenster("Command1");
        QTimer::singleShot(0, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->findChild<QPushButton *>("Command3")->click();
        });
        QVERIFY(!openHokringen(nullptr));
        QCOMPARE(gestart, 0);
        QVERIFY(m_dialogs->shown.isEmpty());

        // A pigeon stored: the notice names the restart, then it comes.
        QTimer::singleShot(0, [] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                w->findChild<QPushButton *>("Command1")->click();
                auto *v = w->findChild<GridView *>("flexhok");
                const int r = v->grid()->rows() - 1;
                v->model()->setData(v->indexOf(r, kJaar), QStringLiteral("26"), Qt::EditRole);
                v->model()->setData(v->indexOf(r, kRing), QStringLiteral("1234501"), Qt::EditRole);
                w->findChild<QPushButton *>("Command3")->click();
            }
        });
        m_dialogs->messageAnswers = {MsgResult::No, MsgResult::Ok};   // no backup
        QVERIFY(openHokringen(nullptr));
        QCOMPARE(gestart, 1);
        QCOMPARE(m_dialogs->messages().size(), 2);
        QVERIFY(m_dialogs->messages().first().contains("Backup van de gegevens maken?"));
        QCOMPARE(m_dialogs->messages().last(), QStringLiteral("Gegevens zijn gewijzigd en worden opgeslagen op de "
                                                              "harde schijf.\n\nProgramma wordt automatisch "
                                                              "opnieuw opgestart."));
        gestart = 0;
        m_dialogs->shown.clear();

        members::koppelingen().hokringenKopieeren = [](QWidget *) { return members::Hokringuitwisseling{true, false}; };
        klikInVenster("Command4");
        QVERIFY(openHokringen(nullptr));
        QCOMPARE(gestart, 1);
        QVERIFY(!m_dialogs->sawMessage("Backup van de gegevens maken?"));
        gestart = 0;
        m_dialogs->shown.clear();

        // The file exchange left with its close box: an export, or a choice
        // that took nothing, leaves the register unchanged and closing it
        // says nothing and restarts nothing; rings the exchange stored do.
        for (const bool opgeslagen : {false, true}) {
            members::koppelingen().hokringenKopieeren = [opgeslagen](QWidget *) {
                return members::Hokringuitwisseling{false, opgeslagen};
            };
            QTimer::singleShot(0, [] {
                if (QWidget *w = QApplication::activeModalWidget()) {
                    w->findChild<QPushButton *>("Command4")->click();
                    w->findChild<QPushButton *>("Command3")->click();
                }
            });
            if (opgeslagen)
                m_dialogs->messageAnswers = {MsgResult::Ok};   // the restart notice
            QCOMPARE(openHokringen(nullptr), opgeslagen);
            QCOMPARE(gestart, opgeslagen ? 1 : 0);
            QCOMPARE(m_dialogs->messages().size(), opgeslagen ? 1 : 0);
            QVERIFY(m_dialogs->unexpected.isEmpty());
        }
        members::koppelingen().hokringenKopieeren = nullptr;
        restartSeam() = bewaard;
    }

    // Each pigeon with a valid vaccination date goes to the service; the
    // service's status decides what the label says.
    void uploadToLocalService()
    {
        qortest::HttpServer server;
        QVERIFY(server.start());
        qortest::Hokring goed = duif("24", "7012345", "25630123");
        goed.vaccin = true;
        goed.datum = QDate::currentDate().addDays(-10);
        qortest::Hokring oud = duif("24", "7012346", "25630123");
        oud.datum = QDate::currentDate().addDays(-400);
        QVERIFY(qortest::voegDuifToe(hok(), goed));
        QVERIFY(qortest::voegDuifToe(hok(), oud));
        members::koppelingen().zezaridovSleutel = [] { return QStringLiteral("TESTKEY"); };
        QVERIFY(schrijfini(inipad(), "Communicatie", "Zezaridov adres", server.url("/api/duifdata/v1/")));
        auto w = openRegister();
        klik(*w, "Command11");
        const QStringList req = server.requests();
        QCOMPARE(req.size(), 1);
        QVERIFY(req.first().contains("apikey=TESTKEY&lidnr=25630123&ringnr=NL-24-7012345"));
        QVERIFY(!m_dialogs->sawMessage("niet door Zezaridov aangenomen"));
        QVERIFY(w->findChild<QLabel *>("Label1")->text().startsWith("Duiven in bestand: "));

        // The service refuses: the user is told.
        QVERIFY(schrijfini(inipad(), "Communicatie", "Zezaridov adres", server.url("/api/duifdata/v1/fout")));
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(*w, "Command11");
        QVERIFY(m_dialogs->sawMessage("1 van de 1 duiven zijn niet door Zezaridov aangenomen."));
        for (const QString &m : m_dialogs->messages())
            QVERIFY(!m.contains("TESTKEY"));
    }
};

QTEST_MAIN(TestGuiHokring)
#include "tst_gui_hokring.moc"
