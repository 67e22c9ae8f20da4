// The member window and the member entry form driven as a user would: add,
// edit and delete members; the member file import refusing a damaged file.

#include "core/globals.h"
#include "core/records.h"
#include "core/stores.h"
#include "core/shared.h"
#include "members/afgeleidelijsten.h"
#include "members/koppelingen.h"
#include "members/verenigingentabel.h"
#include "members/windows/clubs.h"
#include "members/ledentabel.h"
#include "members/windows/leden.h"
#include "members/windows/ledenbestandkopieeren.h"
#include "members/windows/lidinvoer.h"
#include "platform/codec.h"
#include "platform/faults.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "support_members.h"
#include "testpaths.h"
#include "berichtensupport.h"

#include <QDir>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using namespace qor;
using namespace qor::members;

namespace {

// Types `text` into cell (row, col) of a grid view as the user would.
void typ(GridView *view, int row, int col, const QString &text)
{
    QVERIFY(view->gridModel()->setData(view->indexOf(row, col), text, Qt::EditRole));
}

void vink(GridView *view, int row, int col, bool aan)
{
    QVERIFY(view->gridModel()->setData(view->indexOf(row, col), aan ? Qt::Checked : Qt::Unchecked,
                                       Qt::CheckStateRole));
}

void klik(QWidget *w, const char *naam)
{
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY2(b, naam);
    b->click();
}

// Runs `stappen` on the member entry form once it is shown modally.
void metInvoer(QWidget *ouder, std::function<void(Lidinvoer *)> stappen)
{
    QTimer::singleShot(0, ouder, [ouder, stappen] {
        auto *invoer = ouder->findChild<Lidinvoer *>();
        QVERIFY(invoer);
        QTRY_VERIFY(invoer->isVisible());
        stappen(invoer);
    });
}

// Types `text` into cell (row, col) of a table with the keys: F2, the text
// over what was there, Enter.
void typToetsen(GridView *view, int row, int col, const QString &text)
{
    view->setFocus();
    view->setCurrentIndex(view->indexOf(row, col));
    QTest::keyClick(view, Qt::Key_F2);
    QLineEdit *editor = nullptr;
    QTRY_VERIFY((editor = qobject_cast<QLineEdit *>(QApplication::focusWidget())) && view->isAncestorOf(editor));
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes what was typed once the event loop runs.
    QTRY_VERIFY(QApplication::focusWidget() != editor);
}

// Answers from the script, except the questions with one title: those are
// real message boxes, pressed with Enter as a user in a hurry would.
struct EchteVragen : ScriptedDialogs {
    QString titel;
    std::weak_ptr<EchteVragen> zelf;
    MsgResult message(QWidget *parent, const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                      MsgDefault standaard) override
    {
        if (title != titel)
            return ScriptedDialogs::message(parent, text, title, icon, buttons, standaard);
        shown.append({QStringLiteral("message"), title, text, icon, buttons, standaard});
        QTimer::singleShot(0, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                QTest::keyClick(box, Qt::Key_Return);
        });
        setDialogService(nullptr);
        const MsgResult r = dialogs().message(parent, text, title, icon, buttons, standaard);
        setDialogService(zelf.lock());
        return r;
    }
};

} // namespace

class TestGuiLeden : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder *m_folder = nullptr;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

private slots:
    void init()
    {
        m_folder = new qortest::ProgramFolder;
        qortest::openStores(*m_folder);
        globals().inkorflokaal = QStringLiteral("2466");
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
    }
    void cleanup()
    {
        setDialogService(nullptr);
        resetShared();
        delete m_folder;
    }

    void addEditAndDeleteMembers()
    {
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "PIETERS"}, {Woonplaats, "ASSEN"}});
        qortest::addRing("24660012", "1234567");
        Leden leden;
        leden.laden();
        leden.show();
        QCOMPARE(leden.statusTekst(), QStringLiteral("Totaal aantal records in het ledenbestand: 1"));
        QCOMPARE(leden.findChild<QCheckBox *>("Check1")->text(), QStringLiteral("Alleen leden van vereniging 2466 tonen!"));

        // "Lid toevoegen": the entry form opens on the new row; typed values
        // land in the table and, on closing, in the record.
        metInvoer(&leden, [](Lidinvoer *invoer) {
            // The values take the width the field names leave.
            GridView *v = invoer->view();
            QVERIFY(v->columnViewportPosition(1) + v->columnWidth(1) >= v->viewport()->width() - 1);
            typ(invoer->view(), NPOlidnr, 1, "246600");        // too short: warned, not taken
            typ(invoer->view(), NPOlidnr, 1, "24660050");
            typ(invoer->view(), Naam, 1, "de boer");
            typ(invoer->view(), Woonplaats, 1, "emmen");
            vink(invoer->view(), Vo, 1, true);
            klik(invoer, "Command3");
        });
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&leden, "Command1");
        QVERIFY(m_dialogs->sawMessage("NPO-lidnummer moet precies acht posities lang zijn"));
        QCOMPARE(shared().lid.recordCount(), 2);
        QVERIFY(qortest::seekLid("24660050"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("DE BOER"));
        QCOMPARE(shared().lid.text("Naam/plaats").trimmed(), QStringLiteral("DE EMM"));
        QCOMPARE(shared().lid.text("NPO-vernr").trimmed(), QStringLiteral("2466"));
        QCOMPARE(shared().lid.field(Vo).toInt(), 1);
        Grid &tabel = leden.tabel();
        const int nieuw = tabel.findRow("24660050", NPOlidnr);
        QVERIFY(nieuw > 0);
        QCOMPARE(tabel.cellChecked(nieuw, Vo), CellCheck::Checked);

        // Added, then the entry left with Escape: no empty member stays.
        const int rijen = leden.tabel().rows();
        metInvoer(&leden, [](Lidinvoer *invoer) { QTest::keyClick(invoer->view(), Qt::Key_Escape); });
        klik(&leden, "Command1");
        QCOMPARE(shared().lid.recordCount(), 2);
        QCOMPARE(leden.tabel().rows(), rijen);

        // An edit in the table writes through.
        const int r = tabel.findRow("24660012", NPOlidnr);
        tabel.setCurrent(r, Adres);
        typ(leden.view(), r, Adres, "kerkstraat 1");
        QVERIFY(qortest::seekLid("24660012"));
        QCOMPARE(shared().lid.text("Adres").trimmed(), QStringLiteral("KERKSTRAAT 1"));
        QCOMPARE(tabel.col(), int(Postcode));

        // Taking the new member's number is refused.
        tabel.setCurrent(r, NPOlidnr);
        m_dialogs->messageAnswers << MsgResult::Ok;
        typ(leden.view(), r, NPOlidnr, "24660050");
        QVERIFY(m_dialogs->sawMessage("is al in gebruik"));
        QCOMPARE(tabel.textMatrix(r, NPOlidnr), QStringLiteral("24660012"));

        // Space opens the entry form on the current row; the member number
        // changes and the loft ring moves with it (Yes to the question).
        tabel.setCurrent(r, Naam);
        metInvoer(&leden, [](Lidinvoer *invoer) {
            QCOMPARE(invoer->invoer().textMatrix(Naam, 1), QStringLiteral("PIETERS"));
            typ(invoer->view(), NPOlidnr, 1, "24660013");
            QTest::keyClick(invoer->view(), Qt::Key_F12);   // saves, shows the next member
            QCOMPARE(invoer->invoer().textMatrix(NPOlidnr, 1), QStringLiteral("24660050"));
            QTest::keyClick(invoer->view(), Qt::Key_End);
        });
        m_dialogs->messageAnswers << MsgResult::Yes;
        QTest::keyClick(leden.view(), Qt::Key_Space);
        QCOMPARE(m_dialogs->messages().filter("Hokringentabel bijwerken").size(), 1);
        QVERIFY(qortest::seekLid("24660013"));
        QCOMPARE(qortest::ringen(), QStringList({"24660013/24660013567"}));

        // "Lid verwijderen" on the selected row.
        const int weg = tabel.findRow("24660050", NPOlidnr);
        leden.view()->selectRow(leden.view()->gridModel()->toModelRow(weg));
        m_dialogs->messageAnswers << MsgResult::Yes;
        klik(&leden, "Command2");
        QCOMPARE(shared().lid.recordCount(), 1);
        QCOMPARE(tabel.findRow("24660050", NPOlidnr), -1);
        QCOMPARE(leden.statusTekst(), QStringLiteral("Aantal records in het ledenbestand: 1"));

        // Closing saves the member list and offers the backup.
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&leden, "Command5");
        QVERIFY(m_dialogs->sawMessage("Backup van de gegevens maken?"));
        Grid bewaard;
        QVERIFY(bewaard.loadGrid(m_folder->file("leden.grd"), GridSave::DataOnly));
        QCOMPARE(bewaard.rows(), 2);
        QCOMPARE(bewaard.textMatrix(1, NPOlidnr), QStringLiteral("24660013"));
    }

    // "Lid verwijderen" answered "Ja" with Escape typed right after, before
    // the answer is carried out: the member goes first, then the window
    // closes, and the member list it saves no longer holds him.
    // "Lid toevoegen" and "Vereniging toevoegen" store a new record before
    // its form is typed; a stop there (the form cut off, the window gone
    // without its close path) leaves it empty. The next start removes it:
    // the lists and the windows count only what was typed.
    void anEmptyNewRecordDoesNotSurviveAStop()
    {
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "PIETERS"}});
        qortest::addLid({{NPOlidnr, "24660013"}, {Naam, "JANSEN"}});
        // A member with one field typed was typed: he stays.
        qortest::addLid({{Woonplaats, "ASSEN"}});
        {
            Leden leden;
            leden.laden();
            QVERIFY(members::lidToevoegen(leden.tabel(), shared().lid) > 0);
            Clubs clubs;
            clubs.laden();
            QVERIFY(members::verenigingToevoegen(clubs.tabel(), shared().ver) > 0);
        }
        QCOMPARE(shared().lid.recordCount(), 4);
        QCOMPARE(shared().ver.recordCount(), 1);
        // The stop; then the start-up, before any store is opened.
        QVERIFY(sluitbasisbestanden());
        resetShared();
        QString fout;
        QVERIFY2(members::lijstenBijwerken(m_folder->path(), &fout), qPrintable(fout));
        qortest::openStores(*m_folder);
        QCOMPARE(shared().lid.recordCount(), 3);
        QCOMPARE(shared().ver.recordCount(), 0);
        Leden leden;
        leden.laden();
        QCOMPARE(leden.statusTekst(), QStringLiteral("Totaal aantal records in het ledenbestand: 3"));
        Grid lijst;
        QVERIFY(lijst.loadGrid(m_folder->file("leden.grd"), GridSave::WithLayout));
        QCOMPARE(lijst.rows() - lijst.fixedRows(), 3);
    }

    void escapeRightAfterTheDeleteAnswer()
    {
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "PIETERS"}, {Woonplaats, "ASSEN"}});
        qortest::addLid({{NPOlidnr, "24660013"}, {Naam, "JANSEN"}, {Woonplaats, "ASSEN"}});
        setDialogService(nullptr);
        Leden leden;
        leden.laden();
        leden.show();
        QVERIFY(QTest::qWaitForWindowActive(&leden));
        Grid &tabel = leden.tabel();
        tabel.setCurrent(tabel.findRow("24660013", NPOlidnr), Naam);
        bool beantwoord = false;
        auto *wacht = new QTimer(&leden);
        wacht->setInterval(5);
        connect(wacht, &QTimer::timeout, &leden, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || beantwoord)
                return;
            beantwoord = true;
            wacht->stop();
            for (QAbstractButton *b : box->buttons())
                if (QString(b->text()).remove(QLatin1Char('&')) == QLatin1String("Ja"))
                    b->click();
            // The box is gone, its answer not yet carried out.
            QTest::keyClick(&leden, Qt::Key_Escape);
        });
        wacht->start();
        klik(&leden, "Command2");
        QVERIFY(beantwoord);
        QTRY_VERIFY(!leden.isVisible());
        QVERIFY(!qortest::seekLid("24660013"));
        Grid bewaard;
        QVERIFY(bewaard.loadGrid(m_folder->file("leden.grd"), GridSave::DataOnly));
        QCOMPARE(bewaard.rows(), 2);
        QCOMPARE(bewaard.textMatrix(1, NPOlidnr), QStringLiteral("24660012"));
    }

    // The basketing and clock windows read the member list from its file: a
    // list that could not be saved is named when the window closes.
    // A telephone number as long as its field holds shows whole.
    void telephoneShowsWhole()
    {
        const QString nummer = QStringLiteral("0592-12345678901");
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "PIETERS"}, {Telefoon, nummer}});
        Leden leden;
        leden.laden();
        leden.show();
        QVERIFY(QTest::qWaitForWindowExposed(&leden));
        GridView *v = leden.view();
        const int marge = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
        QVERIFY2(v->columnWidth(Telefoon) >= v->fontMetrics().horizontalAdvance(nummer) + marge,
                 qPrintable(QStringLiteral("%1 px for %2").arg(v->columnWidth(Telefoon))
                                .arg(v->fontMetrics().horizontalAdvance(nummer) + marge)));
    }

    void memberListThatCannotBeSavedIsNamed()
    {
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "PIETERS"}, {Woonplaats, "ASSEN"}});
        Leden leden;
        leden.laden();
        leden.show();
        m_dialogs->messageAnswers << MsgResult::Ok;
        {
            faults::FailingWrites vol(faults::Writer::File);
            klik(&leden, "Command5");
        }
        QVERIFY(m_dialogs->sawMessage("leden.grd) is niet opgeslagen"));
        QVERIFY(!QFile::exists(m_folder->file("leden.grd")));
    }

    // Enter in the entry form takes the field typed and goes on to the next
    // field, open for typing: a member is typed top to bottom.
    void entryFormEnterGoesOn()
    {
        qortest::addLid({{NPOlidnr, "24660001"}, {Naam, "EERSTE"}});
        Leden leden;
        leden.laden();
        leden.show();
        leden.tabel().setCurrent(1, Naam);
        metInvoer(&leden, [](Lidinvoer *invoer) {
            GridView *v = invoer->view();
            Grid &g = invoer->invoer();
            auto editor = [v] {
                auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                return e && v->isAncestorOf(e) ? e : nullptr;
            };
            g.setCurrent(Naam, 1);
            v->setFocus();
            QTest::keyClick(v, Qt::Key_F2);
            QTRY_VERIFY(editor());
            editor()->selectAll();
            QTest::keyClicks(editor(), QStringLiteral("de boer"));
            QTest::keyClick(editor(), Qt::Key_Return);
            QTRY_COMPARE(g.row(), int(Adres));
            QCOMPARE(g.col(), 1);
            QCOMPARE(g.textMatrix(Naam, 1), QStringLiteral("DE BOER"));
            // The next field is open: typing goes straight in.
            QTRY_VERIFY(editor());
            QTest::keyClicks(editor(), QStringLiteral("kerkstraat 1"));
            QTest::keyClick(editor(), Qt::Key_Return);
            QTRY_COMPARE(g.row(), int(Adres) + 1);
            QCOMPARE(g.textMatrix(Adres, 1), QStringLiteral("KERKSTRAAT 1"));
            QTRY_VERIFY(editor());
            QTest::keyClick(editor(), Qt::Key_Escape);
            QTRY_VERIFY(!editor());
            QVERIFY(invoer->isVisible());
            QTest::keyClick(v, Qt::Key_End);
        });
        QTest::keyClick(leden.view(), Qt::Key_Space);
        QVERIFY(qortest::seekLid("24660001"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("DE BOER"));
        QCOMPARE(shared().lid.text("Adres").trimmed(), QStringLiteral("KERKSTRAAT 1"));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void entryFormWrapsAndWritesOnlyWhenChanged()
    {
        qortest::addLid({{NPOlidnr, "24660001"}, {Naam, "EERSTE"}});
        qortest::addLid({{NPOlidnr, "24660002"}, {Naam, "LAATSTE"}});
        Leden leden;
        leden.laden();
        leden.show();
        // A new member closed without typing: the form showed the key and an
        // empty birth date (no time of day), and nothing was written.
        metInvoer(&leden, [](Lidinvoer *invoer) {
            QVERIFY(!invoer->invoer().textMatrix(Pkey, 1).isEmpty());
            QCOMPARE(invoer->invoer().textMatrix(GebDatum, 1), QString());
            QCOMPARE(invoer->invoer().textMatrix(Naam, 1), QString());
            klik(invoer, "Command3");
        });
        klik(&leden, "Command1");
        QCOMPARE(shared().lid.recordCount(), 3);
        QCOMPARE(leden.tabel().textMatrix(3, NaamPlaats), QString());

        // F11 on the first row shows the last; F12 on the last the first.
        leden.tabel().setCurrent(1, Naam);
        metInvoer(&leden, [](Lidinvoer *invoer) {
            QCOMPARE(invoer->invoer().textMatrix(Naam, 1), QStringLiteral("EERSTE"));
            klik(invoer, "Command1");
            QCOMPARE(invoer->invoer().textMatrix(NPOlidnr, 1), QString());
            klik(invoer, "Command2");
            QCOMPARE(invoer->invoer().textMatrix(Naam, 1), QStringLiteral("EERSTE"));
            klik(invoer, "Command3");
        });
        QTest::keyClick(leden.view(), Qt::Key_Space);
        QCOMPARE(leden.tabel().row(), 1);
        QVERIFY(!m_dialogs->sawMessage("Hokringentabel"));
    }

    // A member the store refuses is named, and "F12 >>" stays on him with
    // what was typed; once the store takes him again the form goes on.
    void entryFormStaysOnARefusedMember()
    {
        qortest::addLid({{NPOlidnr, "24660001"}, {Naam, "EERSTE"}});
        qortest::addLid({{NPOlidnr, "24660002"}, {Naam, "LAATSTE"}});
        Leden leden;
        leden.laden();
        leden.show();
        leden.tabel().setCurrent(1, Naam);
        metInvoer(&leden, [this](Lidinvoer *invoer) {
            GridView *v = invoer->view();
            Grid &g = invoer->invoer();
            g.setCurrent(Naam, 1);
            v->setFocus();
            QTest::keyClick(v, Qt::Key_F2);
            QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("de boer"));
            m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
            {
                faults::FailingWrites vol(faults::Writer::Store);
                QTest::keyClick(e, Qt::Key_Return);
                QTRY_COMPARE(g.textMatrix(Naam, 1), QStringLiteral("DE BOER"));
                QVERIFY(m_dialogs->sawMessage("Het lid 24660001 is niet opgeslagen"));
                m_dialogs->shown.clear();
                klik(invoer, "Command2");
            }
            QVERIFY(m_dialogs->sawMessage("Het lid 24660001 is niet opgeslagen"));
            QCOMPARE(g.textMatrix(NPOlidnr, 1).trimmed(), QStringLiteral("24660001"));
            QCOMPARE(g.textMatrix(Naam, 1), QStringLiteral("DE BOER"));
            QVERIFY(qortest::seekLid("24660001"));
            QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("EERSTE"));
            klik(invoer, "Command2");
            QCOMPARE(g.textMatrix(Naam, 1).trimmed(), QStringLiteral("LAATSTE"));
            klik(invoer, "Command3");
        });
        QTest::keyClick(leden.view(), Qt::Key_Space);
        QVERIFY(qortest::seekLid("24660001"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("DE BOER"));
    }

    // A member number another member has, typed in the entry form of a new
    // member: the real box is answered with Enter, the form stays open with
    // the number waiting in its editor; nothing is stored under an empty or
    // a taken number, and the corrected number is stored with the member.
    void aNumberInUseKeepsTheEntryOpen()
    {
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "PIETERS"}});
        auto echt = std::make_shared<EchteVragen>();
        echt->titel = QStringLiteral("NPO-lidnummer");
        echt->zelf = echt;
        setDialogService(echt);
        Leden leden;
        leden.laden();
        leden.show();
        bool open = false;
        metInvoer(&leden, [&open](Lidinvoer *invoer) {
            GridView *v = invoer->view();
            Grid &g = invoer->invoer();
            typToetsen(v, Naam, 1, "de boer");
            typToetsen(v, NPOlidnr, 1, "24660012");
            QTRY_VERIFY(v->bezigMetBewerken());
            auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(e && v->isAncestorOf(e));
            QCOMPARE(e->text(), QStringLiteral("24660012"));
            QCOMPARE(g.textMatrix(NPOlidnr, 1), QString());
            // Escape drops the refused entry only; the form stays.
            QTest::keyClick(e, Qt::Key_Escape);
            QTRY_VERIFY(!v->bezigMetBewerken());
            open = invoer->isVisible();
            typToetsen(v, NPOlidnr, 1, "24660013");
            klik(invoer, "Command3");
        });
        klik(&leden, "Command1");
        QVERIFY(open);
        QCOMPARE(echt->shown.size(), 1);
        QVERIFY(echt->shown.first().text.contains(QStringLiteral("24660012 is al in gebruik")));
        QCOMPARE(shared().lid.recordCount(), 2);
        QVERIFY(qortest::seekLid("24660012"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("PIETERS"));
        QVERIFY(qortest::seekLid("24660013"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("DE BOER"));
    }

    // The save itself refuses a taken number whole: the member is not
    // written under his old number with the rest of what was typed.
    void aSaveWithANumberInUseWritesNothing()
    {
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "PIETERS"}});
        qortest::addLid({{NPOlidnr, "24660020"}, {Naam, "JANSEN"}});
        Leden leden;
        leden.laden();
        leden.show();
        const int r = leden.tabel().findRow("24660020", NPOlidnr);
        leden.tabel().setCurrent(r, Naam);
        metInvoer(&leden, [this](Lidinvoer *invoer) {
            // As if the number had got past the cell (the cell's own check is above).
            invoer->invoer().setTextMatrix(NPOlidnr, 1, QStringLiteral("24660012"));
            m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
            typ(invoer->view(), Adres, 1, "kerkstraat 1");
            QVERIFY(m_dialogs->sawMessage("24660012 is al in gebruik"));
            QVERIFY(qortest::seekLid("24660020"));
            QCOMPARE(shared().lid.text("Adres").trimmed(), QString());
            m_dialogs->shown.clear();
            klik(invoer, "Command3");
            QVERIFY(m_dialogs->sawMessage("24660012 is al in gebruik"));
            QVERIFY(invoer->isVisible());
            QVERIFY(qortest::seekLid("24660020"));
            QCOMPARE(shared().lid.text("Adres").trimmed(), QString());
            invoer->invoer().setTextMatrix(NPOlidnr, 1, QStringLiteral("24660020"));
            klik(invoer, "Command3");
        });
        QTest::keyClick(leden.view(), Qt::Key_Space);
        QVERIFY(qortest::seekLid("24660020"));
        QCOMPARE(shared().lid.text("Adres").trimmed(), QStringLiteral("KERKSTRAAT 1"));
        QVERIFY(qortest::seekLid("24660012"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("PIETERS"));
    }

    // "Ledenbestand opschonen" with a mistyped club number deletes nobody,
    // Enter on its question deletes nobody, and what it deletes is counted
    // before and after, with the backup offered first.
    void cleanUpIsRefusedSizedAndOffersTheBackup()
    {
        for (int i = 1; i <= 6; ++i)
            qortest::addLid({{NPOlidnr, QStringLiteral("2563000%1").arg(i)}, {NPOvernr, "2563"}});
        qortest::addLid({{NPOlidnr, "24660001"}, {NPOvernr, "2466"}});
        qortest::addLid({{NPOlidnr, "24660002"}, {NPOvernr, "2466"}});
        QString backup;
        members::koppelingen().archief = [&](QWidget *, const QString &zip, const QString &masker) {
            backup = QFileInfo(zip).fileName() + QLatin1Char('|') + QFileInfo(masker).fileName();
        };
        auto vragen = std::make_shared<EchteVragen>();
        vragen->titel = QStringLiteral("Overbodige records verwijderen.");
        vragen->zelf = vragen;
        setDialogService(vragen);
        Leden leden;
        leden.laden();
        leden.show();

        vragen->inputAnswers << "2564";
        klik(&leden, "Command6");
        QVERIFY(vragen->sawMessage("Geen lid van het ledenbestand hoort bij vereniging 2564."));
        QCOMPARE(shared().lid.recordCount(), 8);

        vragen->inputAnswers << "2563";
        klik(&leden, "Command6");
        QCOMPARE(vragen->shown.last().buttons, MsgButtons::OkCancel);
        QVERIFY(vragen->shown.last().text.contains("2 van de 8 leden worden verwijderd"));
        QCOMPARE(shared().lid.recordCount(), 8);
        QVERIFY(backup.isEmpty());
        QVERIFY(leden.isVisible());

        vragen->titel.clear();   // from here the script answers
        vragen->inputAnswers << "2563";
        vragen->messageAnswers << MsgResult::Ok << MsgResult::Yes << MsgResult::Ok;
        klik(&leden, "Command6");
        QCOMPARE(backup, QStringLiteral("leden.zip|lid.i*"));
        QCOMPARE(vragen->messages().last(),
                 QStringLiteral("Alle overige leden zijn verwijderd.\n\n2 leden verwijderd, 6 leden over."));
        QVERIFY(vragen->unexpected.isEmpty());
        openbasisbestanden();
        QCOMPARE(shared().lid.recordCount(), 6);
        QVERIFY(!qortest::seekLid("24660001"));
        members::koppelingen().archief = nullptr;
    }

    // "Lid verwijderen" of a member with sheets in this season's races names
    // those races before it asks; Enter (No) keeps him. The race that is
    // open in the program is read as well.
    void deleteNamesTheRacesWithSheets()
    {
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "PIETERS"}});
        qortest::addLid({{NPOlidnr, "24660013"}, {Naam, "DE BOER"}});
        QVERIFY(QDir().mkpath(m_folder->file("vluchten")));
        const auto race = [this](RecordStore &vs, const char *naam, const QString &lid) {
            QVERIFY(createStore(vs, m_folder->file(QStringLiteral("vluchten/%1_poulen").arg(QLatin1String(naam))),
                                PouleRecord()));
            vs.addNew();
            vs.setField(QStringLiteral("Lid"), lid);
            vs.setField(QStringLiteral("OrgLid"), QStringLiteral("A01") + lid);
            QVERIFY(vs.update());
        };
        race(shared().vspoule, "V01-NOYON", QStringLiteral("24660012"));   // the race open now
        {
            RecordStore andere;
            race(andere, "V02-ARRAS", QStringLiteral("24660013"));
            QVERIFY(andere.close());
        }
        auto vragen = std::make_shared<EchteVragen>();
        vragen->titel = QStringLiteral("Lid verwijderen");
        vragen->zelf = vragen;
        setDialogService(vragen);
        Leden leden;
        leden.laden();
        leden.show();
        Grid &tabel = leden.tabel();
        const int r = tabel.findRow("24660012", NPOlidnr);
        leden.view()->selectRow(leden.view()->gridModel()->toModelRow(r));
        klik(&leden, "Command2");
        QCOMPARE(vragen->shown.size(), 1);
        const QString vraag = vragen->shown.last().text;
        QVERIFY2(vraag.contains("24660012: V01-NOYON"), qPrintable(vraag));
        QVERIFY(!vraag.contains("V02-ARRAS"));
        QCOMPARE(vragen->shown.last().standaard, MsgDefault::No);
        QVERIFY(qortest::seekLid("24660012"));
        QCOMPARE(shared().vspoule.recordCount(), 1);
    }

    // "Naam-notatie wijzigen" asks with the count, keeps the name of a member
    // typed without his name parts, and says how many it changed.
    void nameNotationKeepsNamesItCannotBuild()
    {
        qortest::addLid({{NPOlidnr, "24660001"}, {Naam, "J. BOER"}, {Voornaam, "JAN"}, {Achternaam, "BOER"}});
        qortest::addLid({{NPOlidnr, "24660002"}, {Naam, "DE VRIES"}});
        Leden leden;
        leden.laden();
        leden.show();
        m_dialogs->inputAnswers << "2";
        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
        klik(&leden, "Command13");
        QVERIFY(m_dialogs->shown.at(1).text.startsWith("De naam van 1 van de 2 leden wordt herschreven"));
        QCOMPARE(m_dialogs->shown.at(1).standaard, MsgDefault::No);
        QCOMPARE(m_dialogs->messages().last(),
                 QStringLiteral("1 namen zijn gewijzigd.\n1 leden zonder achternaam houden hun naam."));
        QVERIFY(qortest::seekLid("24660001"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("JAN BOER"));
        QVERIFY(qortest::seekLid("24660002"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("DE VRIES"));
    }

    // A value the store refuses goes from the screen at once, in the table
    // and in the entry form, so that the exports made from the table carry
    // only what is stored; what the form did store it keeps.
    void refusedValuesLeaveTheScreen()
    {
        qortest::addLid({{NPOlidnr, "25630005"}, {Naam, "JANSEN"}, {Email, "jansen@example.nl"}});
        Leden leden;
        leden.laden();
        leden.show();
        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
        typToetsen(leden.view(), 1, NPOlidnr, "2563005");
        QVERIFY(m_dialogs->sawMessage("NPO-lidnummer moet precies acht posities lang zijn"));
        QCOMPARE(leden.tabel().textMatrix(1, NPOlidnr), QStringLiteral("25630005"));
        typToetsen(leden.view(), 1, GebDatum, "31-02-2026");
        QVERIFY(m_dialogs->sawMessage("Geb-datum: 31-02-2026 is geen geldige datum."));
        QCOMPARE(leden.tabel().textMatrix(1, GebDatum), QString());
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&leden, "Command14");
        QCOMPARE(qortest::readAll(m_folder->file("output/ledenmail.CSV")),
                 QByteArray("jansen@example.nl, JANSEN, 25630005\r\n"));

        leden.tabel().setCurrent(1, Naam);
        metInvoer(&leden, [this](Lidinvoer *invoer) {
            m_dialogs->messageAnswers << MsgResult::Ok;
            typToetsen(invoer->view(), NPOlidnr, 1, "2563007");
            QVERIFY(m_dialogs->sawMessage("NPO-lidnummer moet precies acht posities lang zijn"));
            QCOMPARE(invoer->invoer().textMatrix(NPOlidnr, 1), QStringLiteral("25630005"));
            typToetsen(invoer->view(), Adres, 1, "kerkstraat 1");
            klik(invoer, "Command3");
        });
        QTest::keyClick(leden.view(), Qt::Key_Space);
        QVERIFY(qortest::seekLid("25630005"));
        QCOMPARE(shared().lid.text("Adres").trimmed(), QStringLiteral("KERKSTRAAT 1"));
        QCOMPARE(leden.tabel().textMatrix(1, NPOlidnr), QStringLiteral("25630005"));
        QVERIFY(m_dialogs->unexpected.isEmpty());
    }

    // Keys into the member table that do not go in are said: the club
    // number follows from the member number and takes no key (said at the
    // cell; Enter goes on), and a combination that is no number is refused
    // with a message, the cell showing what is stored.
    void keysThatDoNotGoInAreSaid()
    {
        qortest::addLid({{NPOlidnr, "22010002"}, {NPOvernr, "2201"}, {Naam, "JANSEN"}, {Kombinatie, "12"}});
        Leden leden;
        leden.laden();
        leden.show();
        QVERIFY(QTest::qWaitForWindowActive(&leden));
        GridView *view = leden.view();
        const auto klikCel = [view](int kolom) {
            view->scrollTo(view->indexOf(1, kolom));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->indexOf(1, kolom)).center());
            QTRY_COMPARE(view->currentIndex(), view->indexOf(1, kolom));
        };
        klikCel(NPOvernr);
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        QTest::keyClick(view, Qt::Key_7);
        QVERIFY(!view->bezigMetBewerken());
        QTRY_COMPARE(QToolTip::text(), GridView::geenInvoerTekst());
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->currentIndex(), view->indexOf(1, Email));
        QCOMPARE(leden.tabel().textMatrix(1, NPOvernr), QStringLiteral("2201"));

        klikCel(Kombinatie);
        setDialogService(nullptr);
        qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
        QStringList titels;
        typist.gezien = [&](QDialog *box) { titels << box->windowTitle(); };
        qortest::typen("abc");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(typist.teksten.size(), 1);
        setDialogService(m_dialogs);
        QVERIFY2(typist.teksten.first().startsWith("Kombinatie: \"abc\" is geen nummer."), qPrintable(typist.teksten.first()));
        QVERIFY(titels.first().startsWith("Ledenbestand"));
        QTRY_COMPARE(leden.tabel().textMatrix(1, Kombinatie).trimmed(), QStringLiteral("12"));
        QVERIFY(qortest::seekLid("22010002"));
        QCOMPARE(shared().lid.text("Kombinatie").trimmed(), QStringLiteral("12"));
        QCOMPARE(shared().lid.text("NPO-vernr").trimmed(), QStringLiteral("2201"));
    }

    // The club filter shows only the members of the own club. When the last
    // of them is deleted no member is shown: a key typed then opens no cell
    // in a hidden member's row and changes nothing, and "Lid verwijderen"
    // says no member is chosen instead of offering the hidden one.
    void aKeyWithEveryMemberHiddenGoesNowhere()
    {
        qortest::addLid({{NPOlidnr, "24660012"}, {NPOvernr, "2466"}, {Naam, "PIETERS"}});
        qortest::addLid({{NPOlidnr, "21000003"}, {NPOvernr, "2100"}, {Naam, "DE VRIES"}});
        Leden leden;
        leden.laden();
        leden.show();
        QVERIFY(QTest::qWaitForWindowActive(&leden));
        Grid &tabel = leden.tabel();
        GridView *view = leden.view();
        tabel.setCurrent(tabel.findRow("21000003", NPOlidnr), Naam);
        leden.findChild<QCheckBox *>("Check1")->click();
        QCOMPARE(tabel.textMatrix(tabel.row(), NPOlidnr), QStringLiteral("24660012"));
        m_dialogs->messageAnswers << MsgResult::Yes;
        klik(&leden, "Command2");
        QVERIFY(!qortest::seekLid("24660012"));
        view->setFocus();
        for (int toets : {int(Qt::Key_7), int(Qt::Key_Left), int(Qt::Key_2), int(Qt::Key_Up), int(Qt::Key_3)})
            QTest::keyClick(view, Qt::Key(toets));
        QVERIFY(!view->bezigMetBewerken());
        m_dialogs->shown.clear();
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&leden, "Command2");
        QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Er is nog geen lid geselecteerd!!")});
        QVERIFY(qortest::seekLid("21000003"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("DE VRIES"));
        QCOMPARE(tabel.textMatrix(tabel.findRow("21000003", NPOlidnr), Naam).trimmed(), QStringLiteral("DE VRIES"));
    }

    // A loft coordinate takes the coordinate notation only, in the table and
    // in the entry form: what is no coordinate is named and put back, with
    // nothing stored; a coordinate is stored with a point. "" = refused.
    void loftCoordinatesTakeTheirNotationOnly_data()
    {
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<QString>("opgeslagen");
        QTest::addColumn<QString>("melding");   // %1 the field; empty: "is geen coördinaat"
        QTest::newRow("comma") << "515530,12" << "515530.12" << QString();
        QTest::newRow("sign, leading zero") << "-0043015.5" << "-0043015.5" << QString();
        QTest::newRow("letters") << "abc" << QString() << QString();
        QTest::newRow("digits then letters") << "5155a" << QString() << QString();
        QTest::newRow("60 minutes") << "516030" << QString() << QString();
        QTest::newRow("past 99 degrees") << "990001" << QString() << QString();
        QTest::newRow("too many digits") << "51553012" << QString() << QString();
        QTest::newRow("decimal degrees")
            << "52.0907" << QString()
            << "%1: 52.0907 lijkt op decimale graden; typ graden, minuten en seconden als DDMMSS.ss, "
               "bijvoorbeeld 520526.52";
        QTest::newRow("zero degrees with its zeros") << "000052.09" << "000052.09" << QString();
        // The field keeps ten characters: the eleventh key does not go in,
        // and what is stored is what the cell shows.
        QTest::newRow("past the field's length") << "000052.0907" << "000052.090" << QString();
    }
    void loftCoordinatesTakeTheirNotationOnly()
    {
        QFETCH(QString, getypt);
        QFETCH(QString, opgeslagen);
        QFETCH(QString, melding);
        const bool geweigerd = opgeslagen.isNull();
        if (melding.isEmpty())
            melding = QStringLiteral("%1: \"%2\" is geen coördinaat").arg(QStringLiteral("%1"), getypt);
        qortest::addLid({{NPOlidnr, "25630005"}, {Naam, "JANSEN"}, {GPSNoord, "520000.00"}, {GPSOost, "054500.00"}});
        Leden leden;
        leden.laden();
        leden.show();
        m_dialogs->messageAnswers << MsgResult::Ok;
        typToetsen(leden.view(), 1, GPSNoord, getypt);
        QVERIFY2(m_dialogs->sawMessage(melding.arg(QStringLiteral("GPS-Noord"))) == geweigerd,
                 qPrintable(m_dialogs->shown.isEmpty() ? QString() : m_dialogs->shown.last().text));
        QVERIFY(qortest::seekLid("25630005"));
        QCOMPARE(shared().lid.text("GPS-Noord").trimmed(), geweigerd ? QStringLiteral("520000.00") : opgeslagen);
        QCOMPARE(leden.tabel().textMatrix(1, GPSNoord).trimmed(), shared().lid.text("GPS-Noord").trimmed());

        leden.tabel().setCurrent(1, Naam);
        m_dialogs->shown.clear();
        metInvoer(&leden, [&](Lidinvoer *invoer) {
            m_dialogs->messageAnswers << MsgResult::Ok;
            typToetsen(invoer->view(), GPSOost, 1, getypt);
            QCOMPARE(m_dialogs->sawMessage(melding.arg(QStringLiteral("GPS-Oost"))), geweigerd);
            // Refused: back in the cell as stored, the entry waiting in its
            // editor. Taken: the next field open for typing.
            if (geweigerd)
                QCOMPARE(invoer->invoer().textMatrix(GPSOost, 1), QStringLiteral("054500.00"));
            QTRY_VERIFY(invoer->view()->bezigMetBewerken());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!invoer->view()->bezigMetBewerken());
            QTest::keyClick(invoer->view(), Qt::Key_End);
        });
        QTest::keyClick(leden.view(), Qt::Key_Space);
        QVERIFY(qortest::seekLid("25630005"));
        QCOMPARE(shared().lid.text("GPS-Oost").trimmed(), geweigerd ? QStringLiteral("054500.00") : opgeslagen);
    }

    // A value confirmed in the entry form is stored at once, so Escape then
    // closes without a question. Escape and the close box ask only about what
    // is not stored (here a write the store refused): "Nee", the default,
    // keeps the form; "Ja" leaves the store as it was.
    void entryFormEscapeAsksOnlyAboutWhatIsNotStored()
    {
        qortest::addLid({{NPOlidnr, "25630005"}, {Naam, "JANSEN"}, {Adres, "DORPSSTRAAT 2"}});
        Leden leden;
        leden.laden();
        leden.show();
        leden.tabel().setCurrent(1, Naam);
        metInvoer(&leden, [this](Lidinvoer *invoer) {
            typToetsen(invoer->view(), Adres, 1, "kerkstraat 1");
            QVERIFY(qortest::seekLid("25630005"));
            QCOMPARE(shared().lid.text("Adres").trimmed(), QStringLiteral("KERKSTRAAT 1"));
            // Escape in the next field, open for typing, leaves that field
            // only; the next closes the form without a question.
            QTRY_VERIFY(invoer->view()->bezigMetBewerken());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!invoer->view()->bezigMetBewerken());
            QTest::keyClick(invoer->view(), Qt::Key_Escape);
        });
        QTest::keyClick(leden.view(), Qt::Key_Space);
        QVERIFY(m_dialogs->shown.isEmpty());

        metInvoer(&leden, [this](Lidinvoer *invoer) {
            m_dialogs->messageAnswers << MsgResult::Ok;
            {
                faults::FailingWrites vol(faults::Writer::Store);
                typToetsen(invoer->view(), Adres, 1, "molenweg 3");
            }
            QVERIFY(m_dialogs->sawMessage("Het lid 25630005 is niet opgeslagen"));
            QTRY_VERIFY(invoer->view()->bezigMetBewerken());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!invoer->view()->bezigMetBewerken());
            m_dialogs->shown.clear();
            m_dialogs->messageAnswers << MsgResult::No;
            QTest::keyClick(invoer->view(), Qt::Key_Escape);
            QVERIFY(m_dialogs->sawMessage("niet opgeslagen"));
            QCOMPARE(m_dialogs->shown.last().standaard, MsgDefault::No);
            QVERIFY(invoer->isVisible());
            QCOMPARE(invoer->invoer().textMatrix(Adres, 1), QStringLiteral("MOLENWEG 3"));
            m_dialogs->messageAnswers << MsgResult::Yes;
            invoer->close();
        });
        QTest::keyClick(leden.view(), Qt::Key_Space);
        QCOMPARE(m_dialogs->messages().size(), 2);
        QVERIFY(qortest::seekLid("25630005"));
        QCOMPARE(shared().lid.text("Adres").trimmed(), QStringLiteral("KERKSTRAAT 1"));
    }

    // Values confirmed with Enter in the entry form are in the store at once:
    // a stop (the form dropped without its close path, the stores read again
    // from disk after the start-up clean-up) keeps a new member typed field
    // by field and a changed telephone of an existing one; a refused value
    // stores nothing.
    void entryFormConfirmedValuesSurviveAStop()
    {
        qortest::addLid({{NPOlidnr, "12010002"}, {Naam, "DE VRIES P"}, {Telefoon, "0687654321098765"},
                         {GPSNoord, "520815.25"}});
        {
            Leden leden;
            leden.laden();
            leden.show();
            QVERIFY(members::lidToevoegen(leden.tabel(), shared().lid) > 0);
            auto *invoer = new Lidinvoer(leden.tabel(), &leden);
            invoer->show();
            QVERIFY(QTest::qWaitForWindowExposed(invoer));
            typToetsen(invoer->view(), NPOlidnr, 1, "12010001");
            typToetsen(invoer->view(), Naam, 1, "Bakker J");
            typToetsen(invoer->view(), Adres, 1, "Dorpsstraat 5");
            typToetsen(invoer->view(), GPSNoord, 1, "520730,00");
            QVERIFY(m_dialogs->shown.isEmpty());
            delete invoer;

            const int r = leden.tabel().findRow("12010002", NPOlidnr);
            leden.tabel().setCurrent(r, Naam);
            invoer = new Lidinvoer(leden.tabel(), &leden);
            invoer->show();
            QVERIFY(QTest::qWaitForWindowExposed(invoer));
            typToetsen(invoer->view(), Telefoon, 1, "0612345678901234");
            m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
            typToetsen(invoer->view(), GPSNoord, 1, "52.0907");
            QVERIFY(m_dialogs->sawMessage("lijkt op decimale graden"));
            QTRY_VERIFY(invoer->view()->bezigMetBewerken());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!invoer->view()->bezigMetBewerken());
            // A number another member has.
            typToetsen(invoer->view(), NPOlidnr, 1, "12010001");
            QVERIFY(m_dialogs->sawMessage("12010001 is al in gebruik"));
            delete invoer;
        }
        resetShared();
        QString fout;
        QVERIFY2(members::lijstenBijwerken(m_folder->path(), &fout), qPrintable(fout));
        qortest::openStores(*m_folder);
        QCOMPARE(shared().lid.recordCount(), 2);
        QVERIFY(qortest::seekLid("12010001"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("BAKKER J"));
        QCOMPARE(shared().lid.text("Adres").trimmed(), QStringLiteral("DORPSSTRAAT 5"));
        QCOMPARE(shared().lid.text("GPS-Noord").trimmed(), QStringLiteral("520730.00"));
        QVERIFY(qortest::seekLid("12010002"));
        QCOMPARE(shared().lid.text("Telefoon").trimmed(), QStringLiteral("0612345678901234"));
        QCOMPARE(shared().lid.text("GPS-Noord").trimmed(), QStringLiteral("520815.25"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("DE VRIES P"));
    }

    // The member file import: the tick column in view beside the names, the
    // names not typed over, no import without a field ticked, a question that
    // names what the import does, and a summary.
    void memberFileImportShowsAndSays()
    {
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "PIETERS"}, {Telefoon, "0591-1"}});
        const QString pad = QStringLiteral(QOR_TEST_DATA "/members/leden-cp1252.UDP");
        QVERIFY(QDir().mkpath(m_folder->file(QStringLiteral("transmit"))));
        LedenbestandKopieeren venster;
        venster.resize(venster.sizeHint());
        venster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&venster));
        auto *v = venster.findChild<GridView *>("updatevelden");
        QVERIFY(v->columnViewportPosition(1) + v->columnWidth(1) <= v->viewport()->width());
        QVERIFY(venster.width() <= 1366);

        // Space on a name leaves it; Space on its box ticks it.
        v->setFocus();
        v->setCurrentIndex(v->indexOf(2, 0));
        QTest::keyClick(v, Qt::Key_Space);
        QCOMPARE(venster.updatevelden().textMatrix(2, 0), QStringLiteral("Naam"));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->indexOf(2, 0)).center());
        QTest::keyClick(v, Qt::Key_Space);
        QCOMPARE(venster.updatevelden().textMatrix(2, 0), QStringLiteral("Naam"));
        QVERIFY(!venster.vinken()[2]);

        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&venster, "Command1");
        QVERIFY(m_dialogs->sawMessage("Er is geen veld aangevinkt"));
        QCOMPARE(m_dialogs->shown.size(), 1);

        v->setCurrentIndex(v->indexOf(2, 1));
        QTest::keyClick(v, Qt::Key_Space);
        QVERIFY(venster.vinken()[2]);
        m_dialogs->inputAnswers << ScriptedDialogs::kProposed;
        m_dialogs->fileAnswers << pad;
        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
        klik(&venster, "Command1");
        QVERIFY(m_dialogs->sawMessage("Uit het bestand worden 3 leden ingelezen: 2 nieuw, 1 bestaand.\n"
                                      "Overgenomen velden: Naam."));
        QCOMPARE(m_dialogs->messages().last(), QStringLiteral("Ledenbestand importeren is klaar.\n\nLeden "
                                                              "toegevoegd: 2\nLeden bijgewerkt: 1\n"
                                                              "Overgenomen velden: Naam"));
        QCOMPARE(shared().lid.recordCount(), 3);
        QVERIFY(qortest::seekLid("24660012"));
        QCOMPARE(shared().lid.text("Telefoon").trimmed(), QStringLiteral("0591-1"));
        // The chooser started in "transmit", where the federation's files are put.
        for (const ShownDialog &d : std::as_const(m_dialogs->shown))
            if (d.kind == QLatin1String("open"))
                QCOMPARE(QDir(d.map).dirName(), QStringLiteral("transmit"));
    }

    // An import from the member window: its status bar counts the members
    // the store holds afterwards, not those it held before.
    void memberWindowCountsAfterAnImport()
    {
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "PIETERS"}});
        Leden leden;
        leden.laden();
        leden.show();
        QCOMPARE(leden.statusTekst(), QStringLiteral("Totaal aantal records in het ledenbestand: 1"));
        m_dialogs->inputAnswers << ScriptedDialogs::kProposed;
        m_dialogs->fileAnswers << QStringLiteral(QOR_TEST_DATA "/members/leden-cp1252.UDP");
        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
        QTimer::singleShot(0, &leden, [&leden] {
            auto *venster = leden.findChild<LedenbestandKopieeren *>();
            QVERIFY(venster);
            QTRY_VERIFY(venster->isVisible());
            auto *v = venster->findChild<GridView *>("updatevelden");
            v->setFocus();
            v->setCurrentIndex(v->indexOf(2, 1));
            QTest::keyClick(v, Qt::Key_Space);
            klik(venster, "Command1");
        });
        klik(&leden, "Command3");
        QVERIFY2(m_dialogs->sawMessage("Ledenbestand importeren is klaar."), qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(leden.statusTekst(), QStringLiteral("Totaal aantal records in het ledenbestand: 3"));
    }

    // The midfond registration: a tick in the member table and in the entry
    // form, stored in the record; "kolom Fond/Midfond vullen" ticks both
    // columns; the federation's file gives it at position 24 when its row of
    // the tick list is ticked.
    void midfondRegistration()
    {
        qortest::addLid({{NPOlidnr, "24660001"}, {Naam, "EERSTE"}});
        qortest::addLid({{NPOlidnr, "24660002"}, {Naam, "TWEEDE"}});
        const auto midfond = [](const char *nr) {
            return qortest::seekLid(QString::fromLatin1(nr)) ? shared().lid.field(Midfond).toInt() : -1;
        };
        {
            Leden leden;
            leden.laden();
            leden.show();
            Grid &tabel = leden.tabel();
            QCOMPARE(tabel.textMatrix(0, Midfond), QStringLiteral("Midfond"));
            const int eerste = tabel.findRow(QStringLiteral("24660001"), NPOlidnr);
            const int tweede = tabel.findRow(QStringLiteral("24660002"), NPOlidnr);
            vink(leden.view(), eerste, Midfond, true);
            QCOMPARE(midfond("24660001"), 1);

            tabel.setCurrent(tweede, Naam);
            metInvoer(&leden, [](Lidinvoer *invoer) {
                QVERIFY(!invoer->invoer().rowHidden(Midfond));
                QCOMPARE(invoer->invoer().cellChecked(Midfond, 1), CellCheck::Unchecked);
                vink(invoer->view(), Midfond, 1, true);
                klik(invoer, "Command3");
            });
            QTest::keyClick(leden.view(), Qt::Key_Space);
            QCOMPARE(midfond("24660002"), 1);
            QCOMPARE(tabel.cellChecked(tweede, Midfond), CellCheck::Checked);

            vink(leden.view(), eerste, Midfond, false);
            QCOMPARE(midfond("24660001"), 2);
            m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
            klik(&leden, "Command10");
            QVERIFY(m_dialogs->sawMessage("Alle cellen in de kolommen Fond en Midfond zijn aangevinkt (2 leden)."));
            QCOMPARE(midfond("24660001"), 1);
            QCOMPARE(shared().lid.field(Fond).toInt(), 1);
            QCOMPARE(tabel.cellChecked(eerste, Midfond), CellCheck::Checked);
        }

        // Position 24 of the federation's member file.
        QString regel0(374, QLatin1Char('0'));
        regel0.replace(0, 3, QStringLiteral("106")).replace(7, 8, QStringLiteral("24660001"));
        QString regel1 = regel0;
        regel1.replace(7, 8, QStringLiteral("24660003")).replace(23, 1, QStringLiteral("1"));
        const QString pad = m_folder->file("Transmit/NAW.UDP");
        QVERIFY(qortest::writeAll(pad, (regel0 + QStringLiteral("\r\n") + regel1 + QStringLiteral("\r\n")).toLatin1()));
        LedenbestandKopieeren venster;
        for (int k = 1; k < venster.updatevelden().rows(); ++k)
            venster.updatevelden().setCellChecked(k, 1, k == 1 || k == 11 ? CellCheck::Checked : CellCheck::Unchecked);
        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
        QVERIFY(venster.importeren(pad));
        QCOMPARE(midfond("24660001"), 0);
        QCOMPARE(midfond("24660003"), 1);
    }

    void damagedMemberFileLeavesStore()
    {
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "PIETERS"}});
        QStringList regels =
            codec::splitLines(qortest::readAll(QStringLiteral(QOR_TEST_DATA "/members/leden-cp1252.UDP")));
        regels[2].truncate(300);
        const QString pad = m_folder->file("Transmit/kapot.UDP");
        QVERIFY(qortest::writeAll(pad, codec::joinLines(regels)));

        LedenbestandKopieeren venster;
        venster.findChild<QCheckBox *>("Check1")->setChecked(true);   // wipe and replace
        m_dialogs->messageAnswers << MsgResult::Ok;
        QVERIFY(!venster.importeren(pad));
        QVERIFY(m_dialogs->sawMessage("Regel 3"));
        QCOMPARE(shared().lid.recordCount(), 1);
        QVERIFY(qortest::seekLid("24660012"));
        QVERIFY(!venster.storeGewijzigd());

        // The intact file, for club 2466 only, replaces that club's members.
        const QString goed = QStringLiteral(QOR_TEST_DATA "/members/leden-cp1252.UDP");
        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
        QVERIFY(venster.importeren(goed, "2466"));
        QVERIFY(m_dialogs->sawMessage("eerst worden 1 leden verwijderd"));
        QCOMPARE(shared().lid.recordCount(), 2);
        QVERIFY(qortest::seekLid("24660105"));
        QVERIFY(!qortest::seekLid("25730007"));
    }

    void tickListIsKept()
    {
        {
            LedenbestandKopieeren venster;
            QCOMPARE(venster.updatevelden().textMatrix(6, 0), QStringLiteral("Telefoon"));
            QVERIFY(!venster.vinken()[6]);
            venster.updatevelden().setCellChecked(6, 1, CellCheck::Checked);
            venster.updatevelden().setCellChecked(20, 1, CellCheck::Checked);   // "CH/CO" selects nothing
            venster.reject();
        }
        LedenbestandKopieeren opnieuw;
        QVERIFY(opnieuw.vinken()[6]);
        QVERIFY(!opnieuw.vinken()[20]);
        QVERIFY(!opnieuw.vinken()[2]);
    }

    void downloadAddress_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("adres");
        QTest::newRow("host only") << "leden.example.nl" << "https://leden.example.nl/ledenadmin/udp/download?afdID=15";
        QTest::newRow("http") << "http://leden.example.nl/" << "http://leden.example.nl/ledenadmin/udp/download?afdID=15";
        QTest::newRow("not set") << "" << "";
        QTest::newRow("other scheme") << "file:///etc/passwd" << "";
    }
    void downloadAddress()
    {
        QFETCH(QString, host);
        QFETCH(QString, adres);
        QCOMPARE(ledenDownloadAdres(host, 15), adres);
    }
};

QTEST_MAIN(TestGuiLeden)
#include "tst_gui_leden.moc"
