// The report station's window used from the keyboard: a report added from the
// member list (Enter and double click) with the arrival moment taken over
// from the date-time box, a member typed in column 1 (known and unknown),
// removing and sorting rows, the [Melden] settings, "Klaar / OK" saving
// before the restart, and the mailbox reading started and stopped against a
// real mailbox (Dovecot, POP3S on 127.0.0.1) with both lists written.

#include "basketing/support_basketing.h"
#include "core/koppelingen.h"
#include "coresupport.h"
#include "core/support_smtp.h"
#include "exchange/koppelingen.h"
#include "platform/support_dovecot.h"
#include "platform/support_ftp.h"

#include "core/globals.h"
#include "core/mailinstellingen.h"
#include "core/recordstore.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "exchange/meldpost.h"
#include "exchange/meldregel.h"
#include "exchange/overdracht.h"
#include "exchange/udpmailinlezen.h"
#include "exchange/windows/meldpost.h"
#include "platform/clock.h"
#include "platform/gridfile.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/racedata.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace qor;
using namespace qor::meldpost;

namespace {

const QDateTime kLos(QDate(2024, 5, 18), QTime(7, 0));

GridView *view(QWidget &w, const char *naam)
{
    return w.findChild<GridView *>(QString::fromLatin1(naam));
}

QLineEdit *vak(QWidget &w, const char *naam)
{
    return w.findChild<QLineEdit *>(QString::fromLatin1(naam));
}

void klik(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY2(b, naam);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Goes to the cell, F2, types, Enter.
void typ(GridView *v, int rij, int kolom, const QString &tekst)
{
    v->setFocus();
    v->setCurrentIndex(v->indexOf(rij, kolom));
    QTest::keyClick(v, Qt::Key_F2);
    QTest::qWait(0);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor && v->isAncestorOf(editor));
    editor->selectAll();
    QTest::keyClicks(editor, tekst);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
}

// A report of the member added by keyboard: Enter on him in the member list,
// Enter in the date-time box over the arrival cell (the moment now).
void meldingIntypen(Meldpost &w, const QString &lidnr)
{
    GridView *leden = view(w, "Flexlid");
    leden->setFocus();
    leden->setCurrentIndex(leden->indexOf(w.leden().findRow(lidnr, 1), 1));
    QTest::keyClick(leden, Qt::Key_Return);
    auto *dt = w.findChild<QDateTimeEdit *>(QStringLiteral("DTPick"));
    QTRY_VERIFY(dt->isVisible());
    QTest::keyClick(dt, Qt::Key_Return);
}

} // namespace

class TestGuiMeldpost : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::shared_ptr<FixedClock> m_klok;
    RestartSeam m_herstart;
    int m_herstarts = 0;

    QString tabelpad() const { return meldpost::tabelbestand(QStringLiteral("A01"), globals().wedvlucht); }

    // A report of Jansen's pigeon, clocked at 11:00 and sent at 11:02.
    static meldregel::Melding melding()
    {
        meldregel::Melding m;
        m.npoLoscode = 471;
        m.lidnr = QStringLiteral("12340001");
        m.ringtekst = QStringLiteral("R 4-1234567");
        m.aankomst = QDateTime(kLos.date(), QTime(11, 0));
        m.verzonden = QDateTime(kLos.date(), QTime(11, 2));
        return m;
    }

    // The report mailbox on a local server with `m` in it, read through the
    // settings, the member's own address known; nullptr when the server did
    // not start.
    std::unique_ptr<qortest::Postbusserver> postbusMetMelding(const qortest::SmtpCertificaat &ca,
                                                              const meldregel::Melding &m)
    {
        QString waarom;
        auto postbus = qortest::Postbusserver::start(ca, &waarom);
        if (!postbus) {
            qWarning("%s", qPrintable(waarom));
            return postbus;
        }
        qortest::fixture(schrijfini(inipad(), QStringLiteral("FTP"), QStringLiteral("pop3server"),
                                    QStringLiteral("pop.provider.test")),
                         QStringLiteral("pop3server"));
        qortest::fixture(schrijfini(inipad(), QStringLiteral("FTP"), QStringLiteral("Accountnaam"),
                                    qortest::Postbusserver::kUser),
                         QStringLiteral("Accountnaam"));
        // The port typed in the settings is the one read on.
        qortest::fixture(schrijfini(inipad(), QStringLiteral("FTP"), QStringLiteral("Pop3poort"),
                                    QString::number(postbus->pop3Poort)),
                         QStringLiteral("Pop3poort"));
        core::koppelingen().mailwachtwoordbron = [] { return qortest::Postbusserver::kPassword; };
        exchange::koppelingen().mailboxaanpassing = [cert = ca.cert()](mailbox::Server &s) {
            s.host = QStringLiteral("127.0.0.1");
            s.caFile = cert;
            s.connectTimeoutSeconds = 5;
        };
        RecordStore &lid = shared().lid;
        lid.setIndex(QStringLiteral("NPO-lidnr"));
        qortest::fixture(lid.seek(QStringLiteral("12340001")) == 0, QStringLiteral("lid 12340001"));
        lid.edit();
        lid.setField(QStringLiteral("E-mail"), QStringLiteral("jansen@leden.test"));
        qortest::fixture(lid.update(), QStringLiteral("e-mail van lid 12340001"));
        qortest::fixture(
            postbus->bezorg(qortest::maakBericht(QStringLiteral("jansen@leden.test"), meldregel::regel(m), "x", {})),
            QStringLiteral("melding bezorgd"));
        return postbus;
    }

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_klok = std::make_shared<FixedClock>(QDateTime(kLos.date(), QTime(12, 0)));
        Clock::setInstance(m_klok);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        m_dialogs->onUnexpected = [](const QString &) {};
        setDialogService(m_dialogs);
        m_herstart = restartSeam();
        m_herstarts = 0;
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [this] { ++m_herstarts; };

        qortest::inkorfwedvlucht(false);
        qortest::tweeOrganisaties();
        racedata().werk.setCurrent(1, 0);
        Globals &g = globals();
        g.losdatum = kLos;
        g.npo_loscode = 471;
        g.losplaatsbreedte = QStringLiteral("+470449.10");
        g.losplaatslengte = QStringLiteral("+022348.20");
        g.Welke_snelheid = 1;
        qortest::lid(QStringLiteral("12340001"), QStringLiteral("Jansen"), QStringLiteral("1234"));
        qortest::lid(QStringLiteral("12340003"), QStringLiteral("Bakker"), QStringLiteral("1234"),
                     QStringLiteral("+530000.00"), QStringLiteral("+060000.00"));
        for (const char *lid : {"12340001", "12340003"}) {
            RecordStore &vs = shared().vspoule;
            vs.addNew();
            vs.setField(QStringLiteral("Lid"), QString::fromLatin1(lid));
            vs.setField(QStringLiteral("Org"), QStringLiteral("A01"));
            vs.setField(QStringLiteral("OrgLid"), QStringLiteral("A01") + QString::fromLatin1(lid));
            vs.setField(QStringLiteral("orglok"), QStringLiteral("A011234"));
            vs.setField(QStringLiteral("Lokaal"), QStringLiteral("1234"));
            vs.setField(QStringLiteral("Inleg"), 4);
            QVERIFY(vs.update());
        }
        QVERIFY(schrijfini(inipad(), QStringLiteral("Melden"), QStringLiteral("Te laat gemeld"), QStringLiteral("0")));
    }
    void cleanup()
    {
        restartSeam() = m_herstart;
        setDialogService(nullptr);
        Clock::setInstance(nullptr);
        qortest::resetProgramState();
        m_folder.reset();
    }

    void addReportsByKeyboard()
    {
        Meldpost w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(vak(w, "Text3")->text(), QStringLiteral("20"));
        QCOMPARE(vak(w, "Text1")->text(), QStringLiteral("9999"));
        Grid &t = w.tabel();
        QCOMPARE(t.rows(), kEersteRij);
        QCOMPARE(w.gezet().textMatrix(1, 0), QStringLiteral("1234"));
        QCOMPARE(w.gezet().textMatrix(1, 1), QStringLiteral("8"));

        // Enter on a member: a row with the member, the date-time box over
        // the arrival cell; Enter there takes the moment and computes the speed.
        GridView *leden = view(w, "Flexlid");
        const int jansen = w.leden().findRow(QStringLiteral("12340001"), 1);
        QVERIFY(jansen >= 1);
        leden->setFocus();
        leden->setCurrentIndex(leden->indexOf(jansen, 1));
        QTest::keyClick(leden, Qt::Key_Return);
        auto *dt = w.findChild<QDateTimeEdit *>(QStringLiteral("DTPick"));
        QTRY_VERIFY(dt->isVisible() && dt->hasFocus());
        QCOMPARE(t.rows(), kEersteRij + 1);
        QCOMPARE(t.textMatrix(2, Lidnr), QStringLiteral("12340001"));
        QVERIFY(t.textMatrix(2, Naam).contains(QLatin1String("Jansen")));
        QVERIFY(t.valueMatrix(2, Afstand) > 0);
        QTest::keyClick(dt, Qt::Key_Return);
        QVERIFY(!dt->isVisible());
        QCOMPARE(t.textMatrix(2, Constatage), QStringLiteral("18-05-2024 12:00:00"));
        QVERIFY(t.valueMatrix(2, Snelheid) > 1000);
        QCOMPARE(t.textMatrix(2, Klassering), QStringLiteral("1"));
        QCOMPARE(t.textMatrix(2, Meldtijd), QStringLiteral("18-05-2024 12:00:00"));

        // A double click on the other member, an hour later: his own row.
        m_klok->set(QDateTime(kLos.date(), QTime(13, 0)));
        const int bakker = w.leden().findRow(QStringLiteral("12340003"), 1);
        const QRect cel = leden->visualRect(leden->indexOf(bakker, 2));
        QTest::mouseClick(leden->viewport(), Qt::LeftButton, {}, cel.center());
        QTest::mouseDClick(leden->viewport(), Qt::LeftButton, {}, cel.center());
        QTRY_VERIFY(dt->isVisible());
        QTest::keyClick(dt, Qt::Key_Return);
        QCOMPARE(t.rows(), kEersteRij + 2);
        QCOMPARE(t.textMatrix(3, Lidnr), QStringLiteral("12340003"));
        QCOMPARE(t.textMatrix(3, Constatage), QStringLiteral("18-05-2024 13:00:00"));

        // Typed in column 1: an unknown member is refused with its box.
        GridView *tabel = view(w, "VSmeldpost");
        klik(w, "Command1");
        QCOMPARE(t.rows(), kEersteRij + 3);
        QCOMPARE(t.row(), kEersteRij + 2);
        QCOMPARE(t.col(), int(Lidnr));
        m_dialogs->messageAnswers = {MsgResult::Ok};
        typ(tabel, 4, Lidnr, QStringLiteral("99999999"));
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("NPO-lidnummer niet in het ledenbestand!")));
        QCOMPARE(t.textMatrix(4, Naam), QString());
        // Put back, and never stored.
        QCOMPARE(t.textMatrix(4, Lidnr).trimmed(), QString());
        QVERIFY(!qortest::readAll(tabelpad()).contains("99999999"));

        // Sorting ranks by speed; removing renumbers; a heading row stays.
        klik(w, "Command3");
        QVERIFY(t.valueMatrix(2, Snelheid) >= t.valueMatrix(3, Snelheid));
        QCOMPARE(t.textMatrix(3, Klassering), QStringLiteral("2"));
        t.setCurrent(2, Naam);
        klik(w, "Command4");
        QCOMPARE(t.rows(), kEersteRij + 2);
        QCOMPARE(t.textMatrix(2, Klassering), QStringLiteral("1"));
        t.setCurrent(1, Naam);
        klik(w, "Command4");
        QCOMPARE(t.rows(), kEersteRij + 2);

        // The settings boxes write [Melden].
        QLineEdit *tonen = vak(w, "Text1");
        tonen->setFocus();
        tonen->selectAll();
        QTest::keyClicks(tonen, QStringLiteral("3"));
        QCOMPARE(leesini(inipad(), QStringLiteral("Melden"), QStringLiteral("Tonen")), QStringLiteral("3"));
        QLineEdit *status = vak(w, "Text2");
        status->setFocus();
        status->selectAll();
        QTest::keyClicks(status, QStringLiteral("Sector 4"));
        QCOMPARE(leesini(inipad(), QStringLiteral("Melden"), QStringLiteral("Sector")), QStringLiteral("Sector 4"));

        // "E-Mail  versturen" asks which list; cancelled, nothing changes.
        m_dialogs->inputAnswers = {ScriptedDialogs::kCancel};
        klik(w, "Command5");
        QVERIFY(m_dialogs->inputAnswers.isEmpty());
        QCOMPARE(t.rows(), kEersteRij + 2);

        // "Klaar / OK" saves what was typed before it restarts.
        klik(w, "Command2");
        QCOMPARE(m_herstarts, 1);
        QCOMPARE(leesini(inipad(), QStringLiteral("Melden"), QStringLiteral("Te laat gemeld")), QStringLiteral("20"));
        Grid bewaard;
        QVERIFY(GridFile::load(bewaard, tabelpad(), GridSave::DataOnly));
        QCOMPARE(bewaard.rows(), kEersteRij + 2);
        QCOMPARE(globals().taakgesloten, -1);
    }

    void savedTableIsShownAgain()
    {
        {
            Meldpost w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            meldingIntypen(w, QStringLiteral("12340001"));
            QTest::keyClick(&w, Qt::Key_Escape);   // the close box saves
        }
        Meldpost w;
        QCOMPARE(w.tabel().rows(), kEersteRij + 1);
        QCOMPARE(w.tabel().textMatrix(2, Lidnr), QStringLiteral("12340001"));
        QCOMPARE(w.tabel().textMatrix(1, Naam), QStringLiteral("Naam"));
    }

    // A report confirmed by hand is on disk at once: a stop (the window
    // dropped without its close path, before any mailbox cycle) keeps it,
    // and a report removed stays removed, the last one too.
    void aTypedReportSurvivesAStop()
    {
        {
            Meldpost w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            meldingIntypen(w, QStringLiteral("12340001"));
            meldingIntypen(w, QStringLiteral("12340003"));
        }
        {
            Meldpost w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(w.tabel().rows(), kEersteRij + 2);
            QCOMPARE(w.tabel().textMatrix(2, Constatage), QStringLiteral("18-05-2024 12:00:00"));
            for (int i = 0; i < 2; ++i) {
                w.tabel().setCurrent(kEersteRij, Naam);
                klik(w, "Command4");
            }
            QCOMPARE(w.tabel().rows(), kEersteRij);
        }
        Meldpost w;
        QCOMPARE(w.tabel().rows(), kEersteRij);
    }

    // A mailbox server whose name holds neither "pop" nor "imap" is not read:
    // the window names that reason, in the words of the automatic reading.
    // The member list stays the race's members with a pool sheet, and the
    // status line that told the failure is cleared by the next action that
    // succeeds.
    void mailboxThatCannotBeRead()
    {
        QVERIFY(schrijfini(inipad(), QStringLiteral("FTP"), QStringLiteral("pop3server"), QStringLiteral("127.0.0.1")));
        // The club's member table holds a member who has no pool sheet in this race.
        Grid ledengrd;
        ledengrd.setCols(11);
        ledengrd.setRows(3);
        ledengrd.setTextMatrix(1, 1, QStringLiteral("12340001"));
        ledengrd.setTextMatrix(2, 1, QStringLiteral("22010005"));
        QVERIFY(GridFile::save(ledengrd, m_folder->file(QStringLiteral("leden.grd")), GridSave::WithLayout));
        QString reden;
        QVERIFY(racefile::mailboxUitInstellingen(&reden).host.isEmpty());
        QVERIFY2(reden.contains(QStringLiteral("\"127.0.0.1\" bevat geen \"pop\" of \"imap\"")), qPrintable(reden));

        Meldpost w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.leden().findRow(QStringLiteral("12340003"), 1) >= 1);
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command6");
        QTRY_COMPARE(m_dialogs->messages(),
                     QStringList{QStringLiteral("De postbus met meldingen kon niet worden gelezen: ") + reden});
        QVERIFY(!w.leest());
        QCOMPARE(w.leden().findRow(QStringLiteral("22010005"), 1), -1);
        QVERIFY(w.leden().findRow(QStringLiteral("12340001"), 1) >= 1);
        auto *status = w.findChild<QLabel *>(QStringLiteral("Meldingen"));
        // Read whole in the tooltip; on screen inside its frame, cut when longer.
        QVERIFY(status->toolTip().contains(reden));
        QVERIFY(status->text().startsWith(QStringLiteral("De postbus met meldingen kon niet worden gelezen")));
        const QRect vlak = status->contentsRect();
        QVERIFY(status->fontMetrics()
                    .boundingRect(QRect(0, 0, vlak.width(), 100000), Qt::TextWordWrap, status->text())
                    .height()
                <= vlak.height());

        // A report typed and its list mailed: the failure is no longer shown.
        meldingIntypen(w, QStringLiteral("12340001"));
        QStringList getoond;
        qortest::vangGeopend(getoond);
        QTimer::singleShot(0, this, [] {
            if (QWidget *mail = QApplication::activeModalWidget())
                QTest::mouseClick(mail->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        });
        m_dialogs->inputAnswers = {QStringLiteral("2")};
        klik(w, "Command5");
        QCOMPARE(getoond.size(), 1);
        QVERIFY(status->text().isEmpty());
        QVERIFY(status->toolTip().isEmpty());
        QCOMPARE(m_dialogs->unexpected, QStringList());
    }

    void readsTheMailboxUntilStopped()
    {
        QOR_VEREIST_DOVECOT();
        qortest::SmtpCertificaat ca;
        QVERIFY(ca.ok());
        meldregel::Melding m = melding();
        auto postbus = postbusMetMelding(ca, m);
        QVERIFY(postbus);
        const QString werk = m_folder->file(QStringLiteral("werk"));
        qputenv("QOR_WORKDIR", werk.toUtf8());

        Meldpost w;
        w.setRondeduur(50);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *check = w.findChild<QCheckBox *>(QStringLiteral("Check1"));
        QVERIFY(check && check->isChecked());
        QTest::keyClick(check, Qt::Key_Space);   // no forwarding in this test
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};
        klik(w, "Command6");
        auto *start = w.findChild<QPushButton *>(QStringLiteral("Command6"));
        QCOMPARE(start->text(), QStringLiteral("Klaar/OK = inlezen stoppen"));
        QTRY_COMPARE(w.tabel().rows(), kEersteRij + 1);
        QTRY_VERIFY(QFile::exists(werk + QStringLiteral("/meldpostGSM.txt")));
        QVERIFY(QFile::exists(werk + QStringLiteral("/meldpost.txt")));
        QCOMPARE(postbus->aantal(), 0);
        QCOMPARE(leesini(inipad(), QStringLiteral("Melden"), QStringLiteral("Meldlijst")), QStringLiteral("meldpost.txt"));
        QVERIFY(w.windowTitle().startsWith(QLatin1String("MELDPOST, bezig met:  BOURGES.  Verzenden van meldpost.txt")));
        Grid bewaard;
        QVERIFY(GridFile::load(bewaard, tabelpad(), GridSave::DataOnly));
        QCOMPARE(bewaard.textMatrix(2, Aluring), QStringLiteral("24-1234567"));

        // A later mail is read in a following cycle; the second press stops.
        m.ringtekst = QStringLiteral("R 4-7654321");
        QVERIFY(postbus->bezorg(qortest::maakBericht(QStringLiteral("jansen@leden.test"), meldregel::regel(m), "x", {})));
        QTRY_COMPARE(w.tabel().rows(), kEersteRij + 2);
        klik(w, "Command6");
        QVERIFY(!w.leest());
        QCOMPARE(start->text(), QStringLiteral("Beveiligde E-mails inlezen"));
        QCOMPARE(m_dialogs->unexpected, QStringList());

        qunsetenv("QOR_WORKDIR");
        exchange::koppelingen().mailboxaanpassing = nullptr;
        core::koppelingen().mailwachtwoordbron = nullptr;
    }
    // With "Uploaden" ticked and port 21 both lists go to the club's server
    // by FTP with TLS after each cycle; an upload that fails says so in the
    // caption and among the window's notes, and the cycle goes on.
    void uploadsBothListsByFtp()
    {
        QOR_VEREIST_DOVECOT();
        QOR_VEREIST_UPLOADSERVERS();
        qortest::SmtpCertificaat ca;
        QVERIFY(ca.ok());
        auto postbus = postbusMetMelding(ca, melding());
        QVERIFY(postbus);
        QString waarom;
        auto ftp = qortest::FtpServer::start(&ca, &waarom);
        QVERIFY2(ftp, qPrintable(waarom));
        QVERIFY(QDir(ftp->map()).mkpath(QStringLiteral("meldingen")));
        qputenv("QOR_FTP_CAFILE", ca.cert().toLocal8Bit());
        for (const auto &[sleutel, waarde] : {std::pair{"URL", QStringLiteral("127.0.0.1")},
                                              std::pair{"Inlognaam", qortest::FtpServer::kUser},
                                              std::pair{"Poort", QStringLiteral("21")},
                                              std::pair{"Map", QStringLiteral("meldingen")},
                                              std::pair{"Uploaden", QStringLiteral(" 1")}})
            QVERIFY(schrijfini(inipad(), QStringLiteral("FTP"), QString::fromLatin1(sleutel), waarde));
        exchange::koppelingen().ftpwachtwoordbron = [] { return qortest::FtpServer::kPassword; };
        const QString werk = m_folder->file(QStringLiteral("werk"));
        qputenv("QOR_WORKDIR", werk.toUtf8());

        Meldpost w;
        w.setRondeduur(60000);
        overdracht::Opties opties;
        opties.poort = ftp->poort;
        w.setOverdrachtopties(opties);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClick(w.findChild<QCheckBox *>(QStringLiteral("Check1")), Qt::Key_Space);
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};
        klik(w, "Command6");
        const QString remote = QDir(ftp->map()).filePath(QStringLiteral("meldingen"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(remote + QStringLiteral("/meldpostGSM.txt")), 20000);
        QCOMPARE(qortest::readAll(remote + QStringLiteral("/meldpost.txt")),
                 qortest::readAll(werk + QStringLiteral("/meldpost.txt")));
        QCOMPARE(qortest::readAll(remote + QStringLiteral("/meldpostGSM.txt")),
                 qortest::readAll(werk + QStringLiteral("/meldpostGSM.txt")));
        QTRY_VERIFY(w.windowTitle().startsWith(QLatin1String("MELDPOST, bezig met:  BOURGES.  Verzenden van meldpost.txt")));
        klik(w, "Command6");

        // A wrong password: nothing arrives, the caption and the notes say so.
        QFile::remove(remote + QStringLiteral("/meldpost.txt"));
        QFile::remove(remote + QStringLiteral("/meldpostGSM.txt"));
        exchange::koppelingen().ftpwachtwoordbron = [] { return QStringLiteral("fout"); };
        QVERIFY(postbus->bezorg(qortest::maakBericht(QStringLiteral("jansen@leden.test"), meldregel::regel(melding()),
                                                     "x", {})));
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};
        klik(w, "Command6");
        QTRY_VERIFY_WITH_TIMEOUT(w.windowTitle().startsWith(QLatin1String("MELDPOST:  BOURGES. Fout opgetreden Error : ")),
                                 20000);
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("Meldingen"))->toolTip().contains(
            QStringLiteral("meldpost.txt is niet verzonden")));
        QVERIFY(!QFile::exists(remote + QStringLiteral("/meldpost.txt")));
        klik(w, "Command6");

        qunsetenv("QOR_FTP_CAFILE");
        qunsetenv("QOR_WORKDIR");
        exchange::koppelingen().ftpwachtwoordbron = nullptr;
        exchange::koppelingen().mailboxaanpassing = nullptr;
        core::koppelingen().mailwachtwoordbron = nullptr;
    }
};

QTEST_MAIN(TestGuiMeldpost)
#include "tst_gui_meldpost.moc"
