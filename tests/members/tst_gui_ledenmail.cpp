// The member mail window, used by keyboard against a local SMTP server with
// STARTTLS and a login: which members each "Aan:" form reaches, the print
// desk's group, every attachment on every message, a refused member named
// and the status not "gereed", a too short "Aan:" refused.

#include "core/koppelingen.h"
#include "core/support_smtp.h"
#include "coresupport.h"

#include "core/globals.h"
#include "core/mailinstellingen.h"
#include "core/settings.h"
#include "members/ledenmailen.h"
#include "members/ledentabel.h"
#include "members/windows/ledenmail.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;
using namespace qor::members;

namespace {

// The outcome of the ini write goes to qortest::fixture together with the name of the call. init()
// prepares the program folder before it calls this.
void zetFtp(const QString &sleutel, const QString &waarde)
{
    qortest::fixture(schrijfini(inipad(), QStringLiteral("FTP"), sleutel, waarde), QStringLiteral("schrijfini"));
}

// Members of clubs 2562, 2563, 2564, 2580 and 2581; the last row is empty.
void ledentabel(Grid &t)
{
    // Entry i lands in grid row i + 1, so 25630001, the second entry, is row 2. The row numbers
    // expected in recipientForms_data() depend on this order; add new members at the end or
    // renumber them there.
    const QList<QStringList> leden = {
        {"25620001", "a@leden.nl"}, {"25630001", "b@leden.nl"}, {"25630002", ""},
        {"25630003", "weiger@leden.nl"}, {"25640001", "c@leden.nl"}, {"25800001", "d@leden.nl"},
        {"25810001", "e@leden.nl"}, {"", "leeg@leden.nl"},
    };
    // Reserve serves as the highest column index, hence one column more; likewise eight entries
    // plus the fixed heading row give nine rows.
    t.setCols(Reserve + 1);
    t.setRows(int(leden.size()) + 1);
    t.setFixedRows(1);
    for (int i = 0; i < leden.size(); ++i) {
        t.setTextMatrix(i + 1, NPOlidnr, leden.at(i).at(0));
        t.setTextMatrix(i + 1, Email, leden.at(i).at(1));
        // The same grid is refilled for each test, so every check column is cleared before the two
        // chairmen are set.
        for (int k = Vo; k <= Selectie; ++k)
            t.setCellChecked(i + 1, k, CellCheck::Unchecked);
    }
    t.setCellChecked(5, Vo, CellCheck::Checked);   // chairman of club 2564
    t.setCellChecked(7, Vo, CellCheck::Checked);
}

// Selecting all first makes the typed text replace what the field held, and Tab moves the focus on
// so that the edit is finished as a user would finish it. A missing field ends only this helper;
// the calling test runs on.
void typ(QWidget &w, const char *naam, const QString &tekst)
{
    auto *e = w.findChild<QLineEdit *>(QString::fromLatin1(naam));
    QVERIFY2(e, naam);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, tekst);
    QTest::keyClick(e, Qt::Key_Tab);
}

// Space presses and releases the focused button, so the click handler has run by the time this
// returns.
void knop(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY2(b, naam);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

} // namespace

class TestGuiLedenmail : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Shared with the dialog service: the test scripts its answers here and reads back what the
    // window showed.
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    // Declared before the server that is started from it; members are destroyed in reverse order,
    // so the certificate outlives the server.
    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    std::unique_ptr<qortest::SmtpServer> m_smtp;
    Grid m_leden;

private slots:
    void initTestCase()
    {
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        m_smtp = qortest::SmtpServer::start(*m_ca, QStringLiteral("starttls"), {QStringLiteral("weiger@leden.nl")});
        QVERIFY2(m_smtp, "the local SMTP server did not start (python3-aiosmtpd)");
        ledenmailPauze() = 0;
    }

    // Runs before each test and each data row. The folder and the fresh program state must exist
    // before the FTP settings are written, and the port comes from the server already running.
    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        core::koppelingen().mailwachtwoordbron = [] { return qortest::SmtpServer::kPassword; };
        zetFtp(QStringLiteral("Accountnaam"), qortest::SmtpServer::kUser);
        zetFtp(QStringLiteral("SMTPserver"), QStringLiteral("127.0.0.1"));
        zetFtp(QStringLiteral("SMTPpoort"), QString::number(m_smtp->port));
        zetFtp(QStringLiteral("Afzenderadres"), QStringLiteral("secretaris@club.nl"));
        ledentabel(m_leden);
    }

    // Also runs after a failed test. The password source and dialog service are withdrawn first;
    // the folder goes last, after the program state is reset.
    void cleanup()
    {
        core::koppelingen().mailwachtwoordbron = nullptr;
        setDialogService(nullptr);
        qortest::resetProgramState();
        m_folder.reset();
    }

    // With group -99 the text decides; with group 0 the checked Vo column does. Selection looks at
    // the number, not the address: row 3 has no address yet is expected.
    void recipientForms_data()
    {
        QTest::addColumn<QString>("aan");
        QTest::addColumn<int>("groep");
        QTest::addColumn<QList<int>>("rijen");
        QTest::newRow("member") << "25630001" << -99 << QList<int>{2};
        QTest::newRow("club") << "2563" << -99 << QList<int>{2, 3, 4};
        // Club 2565 has no members in the table and adds no row.
        QTest::newRow("list of clubs") << "2563;2564;2565" << -99 << QList<int>{2, 3, 4, 5};
        // Both ends count: row 1 (2562) and row 6 (2580) are in, row 7 (2581) is out.
        QTest::newRow("range of clubs") << "2562#2580" << -99 << QList<int>{1, 2, 3, 4, 5, 6};
        // Row 8 has an address but no member number, so even this form leaves it out.
        QTest::newRow("everyone") << "9999" << -99 << QList<int>{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("nothing") << "abcde" << -99 << QList<int>{};
        QTest::newRow("chairmen whatever the text") << "2563" << 0 << QList<int>{5, 7};
    }
    void recipientForms()
    {
        QFETCH(QString, aan);
        QFETCH(int, groep);
        QFETCH(QList<int>, rijen);
        QCOMPARE(ledenmailRijen(m_leden, aan, groep), rijen);
    }

    // Club 2563: one member without an address is passed over, one is
    // refused and named; the status is not "gereed".
    void clubMailedWithEveryAttachment()
    {
        const QString een = m_folder->file(QStringLiteral("een.txt"));
        const QString twee = m_folder->file(QStringLiteral("twee.pdf"));
        QVERIFY(qortest::writeAll(een, "EEN"));
        QVERIFY(qortest::writeAll(twee, "%PDF TWEE"));
        Ledenmail w(nullptr, &m_leden, -99);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("txtFrom"))->text(), QStringLiteral("secretaris@club.nl"));
        // Focus may arrive after the window is exposed, so this waits for it.
        QTRY_COMPARE(QApplication::focusWidget(), w.findChild<QLineEdit *>(QStringLiteral("txtTo")));
        typ(w, "txtTo", QStringLiteral("2563"));
        typ(w, "txtSubject", QStringLiteral("Vergadering"));
        // Answers are scripted before the presses, one for each; the empty string stands for a
        // cancelled choice.
        m_dialogs->fileAnswers = {een, twee, QString()};
        for (int i = 0; i < 3; ++i)   // the third choice is cancelled: nothing changes
            knop(w, "Command1");
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("txtAttachmentPath"))->text(), een + QStringLiteral(" ; ") + twee);

        // Messages from earlier tests are still in the list; only those past this count belong to
        // this one.
        const int voor = int(m_smtp->received().size());
        m_dialogs->messageAnswers = {MsgResult::Ok};
        knop(w, "cmdSend");
        QCOMPARE(m_dialogs->unexpected, QStringList());
        // Of rows 2, 3 and 4 only row 2 is delivered; the single refusal in row 4 is enough for
        // this status.
        QCOMPARE(w.status(), QStringLiteral("E-mail(s) versturen is mislukt"));
        // Only the start is compared, so text after the first refused member is left unchecked.
        QVERIFY2(m_dialogs->messages().value(0).startsWith(QStringLiteral("Niet verstuurd naar:\r\n  25630003: weiger@leden.nl")),
                 qPrintable(m_dialogs->messages().value(0)));

        const QList<QJsonObject> ontvangen = m_smtp->received().mid(voor);
        // Checked before at(0) is used, which needs at least one message.
        QCOMPARE(ontvangen.size(), 1);
        QCOMPARE(qortest::ontvangers(ontvangen.at(0)), QStringList{QStringLiteral("b@leden.nl")});
        QVERIFY(ontvangen.at(0).value(u"tls").toBool());
        QCOMPARE(ontvangen.at(0).value(u"subject").toString(), QStringLiteral("Vergadering"));
        const QJsonArray bijlagen = ontvangen.at(0).value(u"attachments").toArray();
        QCOMPARE(bijlagen.size(), 2);
        QCOMPARE(bijlagen.at(1).toObject().value(u"filename").toString(), QStringLiteral("twee.pdf"));
    }

    // The print desk's group: its members, whatever "Aan:" says; all went.
    // A blind copy the server refuses does not keep the message from the
    // members: the status still reads "gereed", and the refused copy address
    // is named once.
    void groupMailedAndReportedDone_data()
    {
        QTest::addColumn<QString>("bcc");
        QTest::newRow("no copy") << QString();
        QTest::newRow("refused copy") << QStringLiteral("weiger@leden.nl");
    }
    void groupMailedAndReportedDone()
    {
        QFETCH(QString, bcc);
        // Group 0 makes the window fill in "Aan:" itself.
        Ledenmail w(nullptr, &m_leden, 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("txtTo"))->text(), QStringLiteral("Voorzitters"));
        if (!bcc.isEmpty())
            typ(w, "txtBCC", bcc);
        const int voor = int(m_smtp->received().size());
        m_dialogs->messageAnswers = {MsgResult::Ok};
        knop(w, "cmdSend");
        QCOMPARE(w.status(), QStringLiteral("E-mail(s) versturen is gereed"));
        // Recipients are gathered over all new messages in order of arrival, so row 5 must come
        // before row 7. The refused copy address may not appear among them.
        QStringList aan;
        for (const QJsonObject &m : m_smtp->received().mid(voor))
            aan << qortest::ontvangers(m);
        QCOMPARE(aan, (QStringList{QStringLiteral("c@leden.nl"), QStringLiteral("e@leden.nl")}));
        // The box appears once for the whole run, not for each member; without a copy the scripted
        // answer stays unused.
        QCOMPARE(m_dialogs->shown.size(), bcc.isEmpty() ? 0 : 1);
        if (!bcc.isEmpty()) {
            QCOMPARE(m_dialogs->shown.at(0).icon, MsgIcon::Exclamation);
            // 550 is the SMTP reply for a refused mailbox, shown right after the address.
            QVERIFY2(m_dialogs->shown.at(0).text.contains(bcc + QStringLiteral(" (550")),
                     qPrintable(m_dialogs->shown.at(0).text));
        }
        QCOMPARE(m_dialogs->unexpected, QStringList());
    }

    void tooShortRecipientRefused()
    {
        Ledenmail w(nullptr, &m_leden, -99);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Three digits, one short of a club number such as 2563.
        typ(w, "txtTo", QStringLiteral("256"));
        m_dialogs->messageAnswers = {MsgResult::Ok};
        const int voor = int(m_smtp->received().size());
        knop(w, "cmdSend");
        QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Er is geen e-mail adres van de ontvanger ingevuld!!")});
        // An unchanged count shows that the refusal came before anything was sent.
        QCOMPARE(m_smtp->received().size(), voor);
        knop(w, "Command2");
        QVERIFY(!w.isVisible());
    }
};

// Supplies main() with a QApplication, which the widgets need; the moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestGuiLedenmail)
#include "tst_gui_ledenmail.moc"
