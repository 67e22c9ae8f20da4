// The mail window, used by keyboard and mouse against a local SMTP server
// with STARTTLS and a login: the race file mailed to the ticked stations (one
// refused: reported as failed, the others as sent), the results service's
// archive with its cost file and the renumbered copy for the stations,
// missing settings refused before anything is written, saving to disk, the
// selection buttons, and the race documents handed over by the main menu.

#include "taalsupport.h"
#include "basketing/support_basketing.h"
#include "core/koppelingen.h"
#include "core/support_smtp.h"
#include "race_setup/support_racesetup.h"
#include "berichtensupport.h"
#include "coresupport.h"

#include "core/globals.h"
#include "core/email.h"
#include "core/mailinstellingen.h"
#include "core/settings.h"
#include "core/shared.h"
#include "exchange/backuparchive.h"
#include "exchange/udpmailen.h"
#include "exchange/windows/udpmail.h"
#include "platform/clock.h"
#include "platform/gridfile.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace qor;

namespace {

// Writes one key of the FTP section in the program's ini file and hands the result to
// qortest::fixture, so a failed write does not pass unseen. An empty value makes the setting count
// as not entered, which the test on missing settings uses.
void zetFtp(const QString &sleutel, const QString &waarde)
{
    qortest::fixture(schrijfini(inipad(), QStringLiteral("FTP"), sleutel, waarde), QStringLiteral("schrijfini"));
}

// Finds the button by its object name and clicks it. The click is handled before mouseClick
// returns, so a test can check files, mails and status straight after. A QVERIFY2 that fails here
// leaves only this helper, not the test that called it.
void klik(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY2(b, naam);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Space on the row's "Versturen naar" cell, as the user ticks it.
void vink(QWidget &w, int rij)
{
    // The key acts on the current cell, so that cell is chosen first. Row 1 is the first address,
    // kAdressen.at(0).
    auto *view = w.findChild<GridView *>(QStringLiteral("Flexmail"));
    QVERIFY(view);
    view->setFocus();
    view->setCurrentIndex(view->indexOf(rij, udpmail::Versturen));
    QTest::keyClick(view, Qt::Key_Space);
}

// Where a check-box cell shows its box, as the user aims a click at it.
QPoint vakje(GridView *view, int rij, int kol)
{
    // The style works out the place of the box from an option like the one a delegate fills in.
    // The text and HasDisplay belong in it because the layout of a cell takes box and text
    // together. visualRect is in viewport coordinates, so the point returned has to be clicked on
    // the viewport, not on the view.
    const QModelIndex i = view->indexOf(rij, kol);
    QStyleOptionViewItem opt;
    opt.initFrom(view->viewport());
    opt.rect = view->visualRect(i);
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opt.text = i.data().toString();
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view).center();
}

// The entries of an archive, unpacked into `map`: name -> bytes.
QMap<QString, QByteArray> uitpakken(const QByteArray &zip, const QString &map)
{
    // Stays empty when the archive cannot be written or unpacked, so the caller's comparison of
    // names fails. A QMap sorts its keys: keys() comes back in alphabetical order, whatever the
    // order inside the archive.
    QMap<QString, QByteArray> inhoud;
    const QString pad = map + QStringLiteral("/bijlage.zip");
    if (!qortest::writeAll(pad, zip))
        return inhoud;
    const archief::Inhoud lijst = archief::lijst(pad);
    QStringList namen;
    for (const archief::Entry &e : lijst.entries)
        namen << e.naam;
    // A folder of its own keeps the unpacked files apart from bijlage.zip.
    const QString doel = map + QStringLiteral("/uit");
    QDir().mkpath(doel);
    if (!archief::terugzetten(pad, namen, doel, [] {}).gelukt)
        return inhoud;
    for (const QString &n : namen)
        inhoud.insert(n, qortest::readAll(doel + QLatin1Char('/') + n));
    return inhoud;
}

// Decodes the attachment of a received mail and, when asked, gives its file name. With no
// attachment, or more than one, the result is empty and naam keeps its old value, so a comparison
// with a file that has content fails.
QByteArray bijlage(const QJsonObject &m, QString *naam = nullptr)
{
    const QJsonArray b = m.value(u"attachments").toArray();
    if (b.size() != 1)
        return QByteArray();
    if (naam)
        *naam = b.at(0).toObject().value(u"filename").toString();
    return QByteArray::fromBase64(b.at(0).toObject().value(u"data").toString().toLatin1());
}

const QStringList kNamen = {"Centrum", "Rekenstation", "Weigeraar", "Derde", "zezaridov "};
const QStringList kAdressen = {QStringLiteral("centrum@club.nl"), QStringLiteral("station@rekenen.nl"),
                               QStringLiteral("weiger@rekenen.nl"), QStringLiteral("derde@rekenen.nl"),
                               QStringLiteral("niet-gebruikt@zezaridov.nl")};

} // namespace

// Works the Udpmail window through its own buttons and table, then checks the mails the local
// server took in, the files on disk and the dialogs shown. The server starts once for all tests,
// so received() keeps growing; a test that reads it notes its size first and looks only at what
// came after. For each test init makes a new program folder, settings that point to that server, a
// race with one pool entry and a saved address book, before a window is opened. Scripted answers
// stand in the order in which the window asks.
class TestGuiUdpmail : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    // Declared before m_smtp, which is started with it: members are destroyed in reverse order, so
    // the server goes first.
    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    std::unique_ptr<qortest::SmtpServer> m_smtp;

    // The address book as the user left it last time.
    void adresboek()
    {
        Grid b;
        // Gives the table its shape; row 0 is left alone and the addresses start at row 1. The
        // window takes its rows from the file saved below, so init calls this before any window
        // exists. There the qualified udpmail::adresboek() is needed, as the bare name would mean
        // this method.
        udpmail::adresboekOpmaken(b);
        for (int i = 0; i < kAdressen.size(); ++i) {
            b.setTextMatrix(i + 1, udpmail::Naam, kNamen.at(i));
            b.setTextMatrix(i + 1, udpmail::Adres, kAdressen.at(i));
        }
        QVERIFY(GridFile::save(b, udpmail::adresboek(), GridSave::DataOnly));
    }

    // Worked out on each call, since m_folder is replaced for every test. It does not create the
    // folder.
    QString transmit() const { return m_folder->file(QStringLiteral("transmit")); }

private slots:
    void initTestCase()
    {
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        m_smtp = qortest::SmtpServer::start(*m_ca, QStringLiteral("starttls"), {QStringLiteral("weiger@rekenen.nl")});
        QVERIFY2(m_smtp, "the local SMTP server did not start (python3-aiosmtpd)");
    }

    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        // The fixed time comes back in the names of files kept aside, as 20240518-201530.
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(QDate(2024, 5, 18), QTime(20, 15, 30))));
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        // The window logs in to the server, so this hook has to hand out the password that goes
        // with kUser.
        core::koppelingen().mailwachtwoordbron = [] { return qortest::SmtpServer::kPassword; };
        zetFtp(QStringLiteral("Accountnaam"), qortest::SmtpServer::kUser);
        zetFtp(QStringLiteral("SMTPserver"), QStringLiteral("127.0.0.1"));
        // The port is known only once the server runs, so it cannot be a fixed text.
        zetFtp(QStringLiteral("SMTPpoort"), QString::number(m_smtp->port));
        zetFtp(QStringLiteral("Afzenderadres"), QStringLiteral("inkorf@club.nl"));
        zetFtp(QStringLiteral("Zezaridovadres"), QStringLiteral("verwerking@zezaridov.test"));

        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
        globals().alleniveausexporteren = true;
        globals().taak = 11;
        qortest::lid(QStringLiteral("12340001"), QStringLiteral("Jansen"), QStringLiteral("1234"));
        // One pool entry here and one pigeon further down, both for member 12340001, give the race
        // file something to hold.
        RecordStore &vs = shared().vspoule;
        vs.addNew();
        vs.setField(QStringLiteral("Lid"), QStringLiteral("12340001"));
        vs.setField(QStringLiteral("Org"), QStringLiteral("A01"));
        vs.setField(QStringLiteral("niv"), QStringLiteral("1"));
        vs.setField(QStringLiteral("Lokaal"), QStringLiteral("1234"));
        vs.setField(QStringLiteral("Inleg"), 1);
        QVERIFY(vs.update());
        qortest::duif(QStringLiteral("12340001"), QStringLiteral("24"), QStringLiteral("1234567"), 1);
        adresboek();
    }

    void cleanup()
    {
        // These hooks are global and would otherwise reach into the next test. The folder goes
        // last, after the program state that was set up on it.
        core::koppelingen().mailwachtwoordbron = nullptr;
        setDialogService(nullptr);
        Clock::setInstance(nullptr);
        qortest::resetProgramState();
        m_folder.reset();
    }

    // A failure of the server ends the sending: the other stations and the
    // copy are not tried, and all count as not sent, with that failure.
    void serverFailureEndsTheSending()
    {
        int pogingen = 0;
        // Takes the place of the real sending: it counts each call and fails with serverfout set,
        // which marks the fault as the server's and not that of one address. A single refused
        // address does not stop the run, as the next test shows.
        const udpmail::Verzender weg = [&pogingen](const QString &, const QString &, const QString &, const QString &) {
            ++pogingen;
            MailUitkomst u;
            u.fout = QStringLiteral("Couldn't connect to server");
            u.serverfout = true;
            return u;
        };
        const udpmail::Uitkomst u = udpmail::versturen({QStringLiteral("a@b.nl"), QStringLiteral("c@d.nl")},
                                                       QStringLiteral("club@club.nl"), QStringLiteral("UDP"), QString(),
                                                       QString(), weg);
        // Two addresses and a copy would make three calls; the first failure leaves it at one.
        QCOMPARE(pogingen, 1);
        QVERIFY(!u.alles());
        QCOMPARE(u.verzendingen.size(), 2);
        QCOMPARE(u.verzendingen.last().fout, QStringLiteral("Couldn't connect to server"));
        QVERIFY(!u.kopie.gelukt);
    }

    // Rows 2, 3 and 4 are ticked and the server refuses row 3. Sending goes on after the refusal,
    // so three mails arrive: one for each of the two other stations and the sender's copy. The run
    // as a whole still counts as failed.
    void raceFileMailedToTheTickedAddresses()
    {
        // With true the window makes the race file itself; the tests that hand over a file of
        // their own pass false.
        Udpmail w(nullptr, true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int r : {2, 3, 4})
            vink(w, r);
        // Mails of earlier tests are still in received(); mid(voor) skips them further on.
        const int voor = int(m_smtp->received().size());
        // The first answer accepts the proposed race code; the second, 1234, becomes the last four
        // digits of DA241234.UDP.
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed, QStringLiteral("1234")};
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};   // the confirmation; the failure
        klik(w, "Command1");
        QCOMPARE(m_dialogs->unexpected, QStringList());

        QVERIFY(m_dialogs->messages().first().startsWith(
            QStringLiteral("Naar de volgende e-mail adressen wordt een UDP-bestand gestuurd: ")));
        // The refused address is reported as failed, the others as sent; the
        // copy to the sender does not hide the failure.
        const QString melding = m_dialogs->messages().last();
        QVERIFY2(melding.contains(QStringLiteral("Niet verstuurd naar:\r\n  weiger@rekenen.nl\r\n")), qPrintable(melding));
        QVERIFY(melding.contains(QStringLiteral("Wel verstuurd naar:\r\n  station@rekenen.nl\r\n  derde@rekenen.nl")));
        QCOMPARE(w.status(), QStringLiteral("Communcatie fout opgetreden. Programma is gestopt!"));
        // 0 although two stations have their mail: one refused address is enough.
        QCOMPARE(mailgelukt(), qint16(0));

        const QList<QJsonObject> ontvangen = m_smtp->received().mid(voor);
        QCOMPARE(ontvangen.size(), 3);   // two stations and the copy
        const QByteArray bestand = qortest::readAll(transmit() + QStringLiteral("/DA241234.UDP"));
        // bijlage returns nothing for a wrong number of attachments, and an empty file would then
        // compare as equal.
        QVERIFY(!bestand.isEmpty());
        QStringList aan;
        for (const QJsonObject &m : ontvangen) {
            // Collected in order of arrival, so the comparison after the loop also fixes the order
            // of sending: the rows from top to bottom, then the copy.
            aan << qortest::ontvangers(m);
            QVERIFY(m.value(u"tls").toBool());
            QCOMPARE(m.value(u"login").toString(), qortest::SmtpServer::kUser);
            // Only the end is compared, because the copy has "Kopie: " in front of the same
            // subject.
            QVERIFY(m.value(u"subject").toString().endsWith(QStringLiteral("UDP bestand van wedvlucht: BOURGES")));
            QString naam;
            QCOMPARE(bijlage(m, &naam), bestand);
            QCOMPARE(naam, QStringLiteral("DA241234.UDP"));
            const QString tekst = m.value(u"body").toString();
            QVERIFY2(tekst.contains(QStringLiteral("Inzetlokaal    : 1234")), qPrintable(tekst));
            // The refused address is in the text too: the body lists what was ticked, not what was
            // delivered.
            QVERIFY(tekst.contains(QStringLiteral("  weiger@rekenen.nl")));
        }
        QCOMPARE(aan, (QStringList{QStringLiteral("station@rekenen.nl"), QStringLiteral("derde@rekenen.nl"),
                                   QStringLiteral("inkorf@club.nl")}));
        QCOMPARE(ontvangen.last().value(u"subject").toString(),
                 QStringLiteral("Kopie: UDP bestand van wedvlucht: BOURGES"));
        klik(w, "Command2");
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    // The service gets the archive with the cost file; a centre numbered
    // above 5000 sends its stations the copy under its own number.
    void resultsServiceGetsArchiveWithCostFile()
    {
        Udpmail w(nullptr, true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        vink(w, 5);
        vink(w, 2);
        const int voor = int(m_smtp->received().size());
        // After the race code and the number 5563 come three cost questions. "x" is refused with a
        // box and the question is put again, so four answers serve three questions: 12, then x and
        // 3, then 2.
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed, QStringLiteral("5563"), QStringLiteral("12"),
                                   QStringLiteral("x"), QStringLiteral("3"), QStringLiteral("2")};
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};   // the confirmation; "x" is no number
        klik(w, "Command1");
        QCOMPARE(m_dialogs->unexpected, QStringList());
        QCOMPARE(w.status(), QStringLiteral("E-mail succesvol verstuurd / Bestand is aangemaakt. Programma is klaar!"));
        QCOMPARE(mailgelukt(), qint16(1));

        // Each number takes four digits: 12, 3 and 2 become 0012, 0003 and 0002. The file name
        // joins the number 5563 to the race code A24 as extension.
        QCOMPARE(qortest::readAll(transmit() + QStringLiteral("/KS5563.A24")), QByteArray("001200030002\r\n"));
        const QByteArray udp = qortest::readAll(transmit() + QStringLiteral("/DA245563.UDP"));
        // 5563 - 5000 = 563, filled up to four digits: 0563. Only the name differs; the bytes are
        // those of DA245563.UDP.
        QCOMPARE(qortest::readAll(transmit() + QStringLiteral("/DA240563.UDP")), udp);

        const QList<QJsonObject> ontvangen = m_smtp->received().mid(voor);
        QCOMPARE(ontvangen.size(), 4);   // service, its copy, station, its copy
        // Row 5 only says that the service must get its mail. The address used is Zezaridovadres
        // from the settings, not the one in the address book.
        QCOMPARE(qortest::ontvangers(ontvangen.at(0)), QStringList{QStringLiteral("verwerking@zezaridov.test")});
        QCOMPARE(ontvangen.at(0).value(u"subject").toString(), QStringLiteral("Inzending auto-uitslag Zezaridov"));
        QCOMPARE(ontvangen.at(1).value(u"subject").toString(), QStringLiteral("Kopie: Inzending auto-uitslag Zezaridov"));
        QString naam;
        QTemporaryDir tmp;
        // Unpacking the attachment itself, and not the ZIP on disk, checks names and contents as
        // the service receives them.
        const QMap<QString, QByteArray> archief = uitpakken(bijlage(ontvangen.at(0), &naam), tmp.path());
        QCOMPARE(naam, QStringLiteral("DA245563.ZIP"));
        QCOMPARE(archief.keys(), (QStringList{QStringLiteral("DA245563.UDP"), QStringLiteral("KS5563.A24")}));
        QCOMPARE(archief.value(QStringLiteral("DA245563.UDP")), udp);
        QCOMPARE(archief.value(QStringLiteral("KS5563.A24")), QByteArray("001200030002\r\n"));

        QCOMPARE(qortest::ontvangers(ontvangen.at(2)), QStringList{QStringLiteral("station@rekenen.nl")});
        QCOMPARE(bijlage(ontvangen.at(2), &naam), udp);
        QCOMPARE(naam, QStringLiteral("DA240563.UDP"));
        // Both bodies list both addresses and carry the three cost lines.
        for (int i : {0, 2}) {
            // Mails 0 and 2 are the originals, 1 and 3 their copies. The list shows the addresses
            // as they stand in the address book, in row order although row 5 was ticked first, so
            // the service appears here under an address its mail did not go to.
            const QString tekst = ontvangen.at(i).value(u"body").toString();
            QVERIFY2(tekst.contains(QStringLiteral("  station@rekenen.nl\r\n  niet-gebruikt@zezaridov.nl\r\n")),
                     qPrintable(tekst));
            QVERIFY(tekst.contains(QStringLiteral("Extra kosten duif in centen      : 12\r\n"
                                                  "Extra kosten liefhebber in centen: 3\r\n"
                                                  "Aantal manden                    : 2\r\n")));
        }
        klik(w, "Command2");
    }

    // Files received from other stations lie in "transmit" under the names
    // the window writes: the race file, the service's renumbered copy and
    // the archive. Each is kept aside and named to the user; what the window
    // sends is its own file.
    void receivedFilesInTransmitAreKept()
    {
        // No window has run yet in this test, so the folder is made here.
        QVERIFY(QDir().mkpath(transmit()));
        const QStringList namen = {QStringLiteral("DA245563.UDP"), QStringLiteral("DA240563.UDP"),
                                   QStringLiteral("DA245563.ZIP")};
        // Each file holds its own name, so it can be told from the other two and from anything the
        // window writes.
        for (const QString &n : namen)
            QVERIFY(qortest::writeAll(transmit() + QLatin1Char('/') + n, "ontvangen " + n.toLatin1()));
        Udpmail w(nullptr, true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        vink(w, 5);
        vink(w, 2);
        const int voor = int(m_smtp->received().size());
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed, QStringLiteral("5563"), QStringLiteral("0"),
                                   QStringLiteral("0"), QStringLiteral("0")};
        // One confirmation, and one box for each of the three files kept aside.
        m_dialogs->messageAnswers = QList<MsgResult>(4, MsgResult::Ok);
        klik(w, "Command1");
        QCOMPARE(m_dialogs->unexpected, QStringList());
        QCOMPARE(mailgelukt(), qint16(1));

        QStringList gemeld;
        for (const QString &n : namen) {
            // DA245563.UDP splits into DA245563 and .UDP, so the file kept aside is expected as
            // DA245563-ONTVANGEN-20240518-201530.UDP.
            const QString stam = n.left(8), ext = n.mid(8);
            const QString apart = transmit() + QLatin1Char('/') + stam + QStringLiteral("-ONTVANGEN-20240518-201530") + ext;
            QCOMPARE(qortest::readAll(apart), "ontvangen " + n.toLatin1());
            QVERIFY(qortest::readAll(transmit() + QLatin1Char('/') + n) != "ontvangen " + n.toLatin1());
            QVERIFY2(m_dialogs->sawMessage(QDir::toNativeSeparators(apart)), qPrintable(n));
        }
        // What went out is the window's own race file.
        const QList<QJsonObject> ontvangen = m_smtp->received().mid(voor);
        QCOMPARE(ontvangen.size(), 4);
        // The order is service, its copy, station, its copy, so number 2 is the station's mail. It
        // carries the bytes of DA245563.UDP under the renumbered name.
        QCOMPARE(bijlage(ontvangen.at(2)), qortest::readAll(transmit() + QStringLiteral("/DA245563.UDP")));

        // A second run replaces the window's own files and keeps nothing more.
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed, QStringLiteral("5563"), QStringLiteral("0"),
                                   QStringLiteral("0"), QStringLiteral("0")};
        // Just the confirmation this time: a box about another kept file would find no answer and
        // show up in unexpected.
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command1");
        QCOMPARE(m_dialogs->unexpected, QStringList());
        QCOMPARE(mailgelukt(), qint16(1));
        QCOMPARE(QDir(transmit()).entryList({QStringLiteral("*ONTVANGEN*")}).size(), 3);
        klik(w, "Command2");
    }

    // Each row empties one setting that init filled in. The other two stay in place, so the
    // message expected belongs to that setting alone.
    void missingSettingsRefuseBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<QString>("sleutel");
        QTest::addColumn<QString>("melding");
        QTest::newRow("server") << "SMTPserver" << "er is nog geen SMTP-server ingevoerd. S.v.p. eerst bij basisbestanden invoeren!";
        QTest::newRow("afzender") << "Afzenderadres" << "er is nog geen email-adres van de afzender ingevoerd. S.v.p. eerst bij basisbestanden invoeren!";
        QTest::newRow("zezaridov") << "Zezaridovadres" << "er is nog geen e-mail adres van de verwerking bij Zezaridov ingevoerd. S.v.p. eerst bij basisbestanden invoeren!";
    }
    void missingSettingsRefuseBeforeAnythingIsWritten()
    {
        QFETCH(QString, sleutel);
        QFETCH(QString, melding);
        // Must come after init, which fills in all the settings again for every data row, and
        // before the window is used.
        zetFtp(sleutel, QString());
        Udpmail w(nullptr, true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        vink(w, 2);
        // With a station and the service both ticked, the mail needs all three settings, so the
        // same two ticks serve every row.
        vink(w, 5);
        // No input answers are set: the refusal has to come before the race code is asked.
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command1");
        QCOMPARE(m_dialogs->messages(), QStringList{melding});
        QCOMPARE(m_dialogs->shown.first().title, QStringLiteral("Basis gegevens eerst invoeren."));
        // A folder that does not exist gives an empty list as well, so this holds whether or not
        // transmit was made.
        QVERIFY(QDir(transmit()).entryList({QStringLiteral("*.UDP")}).isEmpty());
        klik(w, "Command2");
    }

    // Saving needs a ticked address but no mail settings: the server name is emptied early on and
    // stays empty for the rest of the test. The save copies the handed-over file to the place
    // chosen in the file dialog, while bijlage() goes on naming the original.
    void handedOverFileSavedToDisk()
    {
        const QString bestand = m_folder->file(QStringLiteral("output/uitslag.txt"));
        QDir().mkpath(QFileInfo(bestand).absolutePath());
        QVERIFY(qortest::writeAll(bestand, "UITSLAG\r\n"));
        Udpmail w(nullptr, false, bestand, QStringLiteral("Uitslag"), QStringLiteral("Tekst\r\n"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Nothing ticked: nothing saved and no settings needed, but the
        // user is told which step is missing (it once did nothing at all).
        zetFtp(QStringLiteral("SMTPserver"), QString());
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command3");
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY2(m_dialogs->shown[0].text.startsWith(
                     QStringLiteral("Er is geen E-mail adres geselecteerd: er is geen bestand op de harde schijf gezet.")),
                 qPrintable(m_dialogs->shown[0].text));
        QVERIFY(w.status().isEmpty());
        m_dialogs->shown.clear();

        vink(w, 2);
        const QString doel = m_folder->file(QStringLiteral("kopie.txt"));
        m_dialogs->fileAnswers = {doel};
        klik(w, "Command3");
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("UDP-bestanden opslaan"));
        QCOMPARE(qortest::readAll(doel), QByteArray("UITSLAG\r\n"));
        QCOMPARE(w.status(), QStringLiteral("Bestand is aangemaakt. Programma is klaar!"));
        QCOMPARE(w.bijlage(), bestand);
        // Escape leaves as in the other mail windows; the address book was
        // changed (a tick), so it asks first, "Nee" the default keeping it open.
        m_dialogs->messageAnswers << MsgResult::No;
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QCOMPARE(m_dialogs->shown.last().standaard, MsgDefault::No);
        // Command2 keeps the changed address book, so the second window below opens on a saved one
        // and has nothing to ask about.
        klik(w, "Command2");
        QVERIFY(!w.isVisible());

        // Nothing changed: Escape closes at once.
        Udpmail w2(nullptr, false, bestand, QStringLiteral("Uitslag"), QStringLiteral("Tekst\r\n"));
        w2.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w2));
        // shown still holds the dialogs of the first window, so the test compares counts before
        // and after Escape instead of expecting an empty list.
        const qsizetype getoond = m_dialogs->shown.size();
        QTest::keyClick(&w2, Qt::Key_Escape);
        QVERIFY(!w2.isVisible());
        QCOMPARE(m_dialogs->shown.size(), getoond);
    }

    // A file handed over (the running classification) that fails to go is
    // named as itself, not as a race file, and the failure is said in Dutch.
    void handedOverFileFailureNamesTheFile()
    {
        const QString bestand = m_folder->file(QStringLiteral("transmit/klassering.txt"));
        QDir().mkpath(QFileInfo(bestand).absolutePath());
        QVERIFY(qortest::writeAll(bestand, "KLASSERING\r\n"));
        zetFtp(QStringLiteral("SMTPpoort"), QStringLiteral("1"));   // nobody listens there
        Udpmail w(nullptr, false, bestand, QStringLiteral("Klassering"), QStringLiteral("Tekst\r\n"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        vink(w, 2);
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};   // the confirmation; the failure
        klik(w, "Command1");
        QCOMPARE(m_dialogs->unexpected, QStringList());
        // The confirmation comes first and the failure second; the checks below rely on these two
        // positions.
        QCOMPARE(m_dialogs->shown.size(), 2);
        QVERIFY2(m_dialogs->shown[0].text.startsWith(QStringLiteral(
                     "Naar de volgende e-mail adressen wordt het bestand \"klassering.txt\" gestuurd: ")),
                 qPrintable(m_dialogs->shown[0].text));
        const ShownDialog fout = m_dialogs->shown[1];
        QVERIFY2(fout.text.startsWith(QStringLiteral(
                     "Communicatie-fout bij het versturen van het bestand \"klassering.txt\"!! Eerst probleem oplossen!")),
                 qPrintable(fout.text));
        QVERIFY(!fout.text.contains(QStringLiteral("UDP")));
        QVERIFY2(fout.text.contains(QStringLiteral("Mailserver 127.0.0.1 (poort 1) is niet bereikt.")), qPrintable(fout.text));
        // engelseWoorden gives the English words it finds in a text. None may be left, so a fault
        // text taken over from the mail library would be caught here.
        QVERIFY2(qortest::engelseWoorden(fout.text).isEmpty(), qPrintable(fout.text));
        QCOMPARE(fout.title, QStringLiteral("Bestand versturen"));
        QCOMPARE(fout.icon, MsgIcon::Critical);
        QCOMPARE(mailgelukt(), qint16(0));
        klik(w, "Command2");
    }

    // Row 1 is ticked beforehand so that turning over works both ways: row 1 goes off, rows 2 to 4
    // go on, and row 6 stays off because it has no address. The later steps build on that state,
    // so their order matters.
    void selectionButtonsAndRows()
    {
        Udpmail w(nullptr, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        vink(w, 1);
        klik(w, "Command5");   // turns over every row with an address
        // The checks further down all read through this reference and expect to see each change
        // the window makes.
        const Grid &b = w.adressen();
        QCOMPARE(b.cellChecked(1, udpmail::Versturen), CellCheck::Unchecked);
        for (int r : {2, 3, 4})
            QCOMPARE(b.cellChecked(r, udpmail::Versturen), CellCheck::Checked);
        QCOMPARE(b.cellChecked(6, udpmail::Versturen), CellCheck::Unchecked);   // no address

        // "Selecteren / deselecteren" turns over the highlighted rows.
        auto *view = w.findChild<GridView *>(QStringLiteral("Flexmail"));
        view->setCurrentIndex(view->indexOf(2, udpmail::Naam));
        // Shift extends the selection from row 2 to row 3. Both were on, so Command4 turns them
        // off, while row 4 keeps its tick.
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        klik(w, "Command4");
        QCOMPARE(b.cellChecked(2, udpmail::Versturen), CellCheck::Unchecked);
        QCOMPARE(b.cellChecked(3, udpmail::Versturen), CellCheck::Unchecked);
        QCOMPARE(b.cellChecked(4, udpmail::Versturen), CellCheck::Checked);

        // The context menu: nothing is inserted above the first address
        // row; a row is removed.
        auto *invoegen = w.findChild<QAction *>(QStringLiteral("mnu_rijinvoegen"));
        auto *verwijderen = w.findChild<QAction *>(QStringLiteral("mnu_rijverwijderen"));
        view->setCurrentIndex(view->indexOf(1, udpmail::Naam));
        invoegen->trigger();
        // An inserted row would have pushed this address down to row 2.
        QCOMPARE(b.textMatrix(1, udpmail::Adres), kAdressen.at(0));
        view->setCurrentIndex(view->indexOf(2, udpmail::Naam));
        verwijderen->trigger();
        // Taking out row 2 moves the rows below it up, so the address of row 3 now stands here.
        // The table does not get shorter: it keeps kAdresrijen rows.
        QCOMPARE(b.textMatrix(2, udpmail::Adres), kAdressen.at(2));
        QCOMPARE(b.rows(), udpmail::kAdresrijen);
        klik(w, "Command2");
        // "Klaar / OK" keeps the address book.
        Grid terug;
        // Read back from disk, since the window's own table does not show what was saved.
        QVERIFY(terug.loadGrid(udpmail::adresboek(), GridSave::WithLayout));
        QCOMPARE(terug.textMatrix(2, udpmail::Adres), kAdressen.at(2));
    }

    // An address typed and confirmed with Enter, Enter on to the tick box
    // cell, then a click on that row's tick box as the screen shows it: the
    // box ticks at the first click and is the current cell. Enter scrolled
    // the table no further than the tick box cell needed.
    void aClickAfterEnterTicksTheBoxShown()
    {
        Udpmail w(nullptr, false);
        w.show();
        // Active and not just exposed: QApplication::focusWidget() is null while no window of the
        // program has the focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *view = w.findChild<GridView *>(QStringLiteral("Flexmail"));
        const Grid &b = w.adressen();
        // 5 + 1 = 6, the first row without an address.
        const int rij = int(kAdressen.size()) + 1;
        view->setFocus();
        view->setCurrentIndex(view->indexOf(rij, udpmail::Adres));
        qortest::typen(QStringLiteral("nieuw@club.nl"));
        // By now the focus is in the cell's editor, so Enter has to go there and not to the view.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(view->currentIndex(), view->indexOf(rij, udpmail::Versturen));
        QCOMPARE(b.textMatrix(rij, udpmail::Adres), QStringLiteral("nieuw@club.nl"));
        const QRect cel = view->visualRect(view->currentIndex());
        const int rechts = cel.left() + view->columnWidth(udpmail::Versturen);
        QVERIFY(cel.left() >= 0 && rechts <= view->viewport()->width());
        // Either nothing scrolled, or just so far that the right edge of the cell meets that of
        // the viewport. For example, with a viewport 400 wide the edge must then lie at exactly
        // 400; a table scrolled further would put it lower.
        QVERIFY(view->horizontalScrollBar()->value() == 0 || rechts == view->viewport()->width());
        QCOMPARE(b.cellChecked(rij - 1, udpmail::Versturen), CellCheck::Unchecked);
        // The click goes to row 5, one above the address just typed, which the line before found
        // unticked. vakje is worked out only now, after any scrolling, so that the point fits the
        // table as it stands.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, vakje(view, rij - 1, udpmail::Versturen));
        QTRY_COMPARE(b.cellChecked(rij - 1, udpmail::Versturen), CellCheck::Checked);
        QCOMPARE(view->currentIndex(), view->indexOf(rij - 1, udpmail::Versturen));
    }

    // The race documents of the chosen race, zipped and mailed by the mail
    // window, even when the race-file mail ran before in this session.
    void raceDocumentsHandedOver()
    {
        const QString inkorven = m_folder->file(QStringLiteral("inkorven"));
        QVERIFY(QDir().mkpath(inkorven));
        // This file and the next begin with DA24 and belong to race A24. The third begins with
        // DB25, and the archive at the end must not contain it.
        QVERIFY(qortest::writeAll(inkorven + QStringLiteral("/DA2412340001.pdf"), "%PDF een"));
        QVERIFY(qortest::writeAll(inkorven + QStringLiteral("/DA2412340002.pdf"), "%PDF twee"));
        QVERIFY(qortest::writeAll(inkorven + QStringLiteral("/DB2512340001.pdf"), "%PDF andere vlucht"));
        globals().inkorflokaal = QStringLiteral("1234");
        globals().udpmailmodus = -1;
        Grid &prog = shared().flexprog;
        const int rij = qortest::programmaRij(QDate(2024, 5, 18), QStringLiteral("A24"), QStringLiteral("BOURGES"),
                                              QStringLiteral("+470449.10"), QStringLiteral("+022348.20"),
                                              QStringLiteral("471"));
        // Emptied so that the A24 found after sending must come from the row chosen in the
        // programme.
        globals().wedvluchtcode.clear();

        // No race chosen: refused, nothing asked.
        prog.setCurrent(0, 0);
        m_dialogs->messageAnswers = {MsgResult::Ok};
        wedvluchtbescheidenVersturen(nullptr);
        QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Er is nog geen wedvlucht gekozen!!\r\n\r\n"
                                                                   "Eerst een wedvlucht kiezen in het wedvluchten programma.")});
        // One dialog in all: the refusal comes before the input question.
        QCOMPARE(m_dialogs->shown.size(), 1);

        // A cancelled choice, or another answer, packs nothing.
        prog.setCurrent(rij, 0);
        // The name is made up of the centre's number in inkorflokaal, 1234, and the race code,
        // A24. It is worked out before sending because the cancelled choices must not leave this
        // file behind.
        const QString zip = inkorven + QStringLiteral("/D-1234-A24-inkorven.ZIP");
        for (const QString &antwoord : {ScriptedDialogs::kCancel, QStringLiteral("3")}) {
            m_dialogs->inputAnswers = {antwoord};
            wedvluchtbescheidenVersturen(nullptr);
            QVERIFY(!QFile::exists(zip));
        }

        const int voor = int(m_smtp->received().size());
        bool gezien = false;
        // Queued before the call that blocks in the modal window, and run inside that window's
        // event loop. The confirmation appears during the click on Command1, so its answer is set
        // just before. A check that fails leaves only the lambda; gezien tells the test whether
        // the window came up at all.
        QTimer::singleShot(0, this, [&] {
            auto *w = qobject_cast<Udpmail *>(QApplication::activeModalWidget());
            QVERIFY(w);
            gezien = true;
            vink(*w, 2);
            m_dialogs->messageAnswers = {MsgResult::Ok};
            klik(*w, "Command1");
            QCOMPARE(w->status(), QStringLiteral("E-mail succesvol verstuurd / Bestand is aangemaakt. Programma is klaar!"));
            klik(*w, "Command2");
        });
        // Accepts the choice the question proposes, in contrast to the cancel and the "3" above.
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};
        wedvluchtbescheidenVersturen(nullptr);
        QVERIFY(gezien);
        QCOMPARE(m_dialogs->unexpected, QStringList());
        QCOMPARE(globals().wedvluchtcode, QStringLiteral("A24"));

        const QList<QJsonObject> ontvangen = m_smtp->received().mid(voor);
        // The one ticked station and the copy to the sender.
        QCOMPARE(ontvangen.size(), 2);
        QCOMPARE(qortest::ontvangers(ontvangen.at(0)), QStringList{QStringLiteral("station@rekenen.nl")});
        QCOMPARE(ontvangen.at(0).value(u"subject").toString(),
                 QStringLiteral("1234 - Wedvluchtdocumenten inkorfstaten: BOURGES"));
        QVERIFY(ontvangen.at(0).value(u"body").toString().startsWith(
            QStringLiteral("1234 - Wedvluchtdocumenten (Inkorfstaten) na inkorven van de duiven:\r\n\r\n"
                           "Wedvlucht vanaf: BOURGES\r\n  station@rekenen.nl\r\n")));
        QString naam;
        QTemporaryDir tmp;
        const QMap<QString, QByteArray> archief = uitpakken(bijlage(ontvangen.at(0), &naam), tmp.path());
        QCOMPARE(naam, QStringLiteral("D-1234-A24-inkorven.ZIP"));
        QCOMPARE(archief.keys(), (QStringList{QStringLiteral("DA2412340001.pdf"), QStringLiteral("DA2412340002.pdf")}));
        QCOMPARE(archief.value(QStringLiteral("DA2412340002.pdf")), QByteArray("%PDF twee"));
        // No race file was written.
        QVERIFY(QDir(transmit()).entryList({QStringLiteral("*.UDP")}).isEmpty());
    }
};

// The moc output of the test class is included after this line, because a class with Q_OBJECT in a
// .cpp file has no header for moc to work from.
QTEST_MAIN(TestGuiUdpmail)
#include "tst_gui_udpmail.moc"
