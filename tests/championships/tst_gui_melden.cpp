// The member-side reporting window, used by keyboard against a local SMTP
// server: one arrival report per classified pigeon to the chosen and ticked
// addresses (never the results service's row) with one message for a run
// that fails, the teletext list in a file of its own attached to one mail,
// and the window reached from the classification without touching the race
// of the task.

#include "championships/windows/klassering.h"
#include "championships/windows/melden.h"
#include "core/globals.h"
#include "core/koppelingen.h"
#include "core/mailinstellingen.h"
#include "core/recordstore.h"
#include "core/settings.h"
#include "core/shared.h"
#include "exchange/udpmailen.h"
#include "platform/clock.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include "basketing/support_basketing.h"
#include "championships/support_klassering.h"
#include "core/support_smtp.h"
#include "coresupport.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

using namespace qor;

namespace {

// Presses a button the way a user does without the mouse.
void druk(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY(b);
    QVERIFY(b->isEnabled());
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

// Picks the address rows (grid rows from 1) with the arrow keys and Space.
void kies(Melden &w, const QList<int> &rijen)
{
    GridView *v = w.adressenView();
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
    int op = 1;
    for (int r : rijen) {
        for (; op < r; ++op)
            QTest::keyClick(v, Qt::Key_Down);
        QTest::keyClick(v, Qt::Key_Space);
    }
}

void aantalTypen(Melden &w, const QString &aantal)
{
    auto *t = w.findChild<QLineEdit *>(QStringLiteral("Text1"));
    QVERIFY(t);
    t->setFocus();
    t->selectAll();
    QTest::keyClicks(t, aantal);
}

QByteArray bijlage(const QJsonObject &m, QString *naam)
{
    const QJsonArray b = m.value(u"attachments").toArray();
    if (b.size() != 1)
        return QByteArray();
    *naam = b.at(0).toObject().value(u"filename").toString();
    return QByteArray::fromBase64(b.at(0).toObject().value(u"data").toString().toLatin1());
}

} // namespace

class TestGuiMelden : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    std::unique_ptr<qortest::SmtpServer> m_smtp;
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    QStringList m_geopend;
    Klasseringaanroep m_aanroep;

    void zetFtp(const char *sleutel, const QString &waarde)
    {
        qortest::fixture(schrijfini(inipad(), QStringLiteral("FTP"), QString::fromLatin1(sleutel), waarde),
                         QStringLiteral("schrijfini"));
    }

private slots:
    void initTestCase()
    {
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        m_smtp = qortest::SmtpServer::start(*m_ca, QStringLiteral("starttls"), {QStringLiteral("geweigerd@example.org")});
        QVERIFY2(m_smtp, "the local SMTP server did not start (python3-aiosmtpd)");
    }

    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        qortest::inkorfwedvlucht(false);
        Globals &g = globals();
        g.wedvlucht = QStringLiteral("BOURGES ZUID");
        g.npo_loscode = 471;
        g.Welke_snelheid = 1;
        qortest::lid("05270001", "JANSEN", "1234");
        qortest::klasseringBlad("05270001", 9);
        for (int i = 1; i <= 4; ++i) {
            qortest::duif("05270001", "24", QString::number(1000000 + i), i);
            qortest::klasseringGeklokt(i, 20 + i);
        }
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        qortest::vangGeopend(m_geopend);
        zetFtp("Accountnaam", qortest::SmtpServer::kUser);
        zetFtp("SMTPserver", QStringLiteral("127.0.0.1"));
        zetFtp("SMTPpoort", QString::number(m_smtp->port));
        zetFtp("Afzenderadres", QStringLiteral("lid@example.org"));
        core::koppelingen().mailwachtwoordbron = [] { return qortest::SmtpServer::kPassword; };
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(QDate(2024, 5, 18), QTime(12, 30, 15))));

        // The address book of the mail window: a station, the results
        // service (ticked), a club (ticked) and an address the server refuses.
        Grid boek;
        udpmail::adresboekOpmaken(boek);
        const QStringList namen{"Station", " zezaridov ", "Club", "Weigeraar"};
        const QStringList adressen{"station@meld.nl", "service@zezaridov.nl", "club@example.org",
                                   "geweigerd@example.org"};
        for (int i = 0; i < namen.size(); ++i) {
            boek.setTextMatrix(i + 1, udpmail::Naam, namen.at(i));
            boek.setTextMatrix(i + 1, udpmail::Adres, adressen.at(i));
        }
        boek.setCellChecked(2, udpmail::Versturen, CellCheck::Checked);
        boek.setCellChecked(3, udpmail::Versturen, CellCheck::Checked);
        qortest::fixture(boek.saveGrid(udpmail::adresboek()), QStringLiteral("address book"));

        m_aanroep = Klasseringaanroep{};
        m_aanroep.org = QStringLiteral("A01");
        m_aanroep.organisatie = QStringLiteral("A01-NPO  ");
        m_aanroep.aanroeper = QStringLiteral("prijzen");
    }

    void cleanup()
    {
        Clock::setInstance(nullptr);
        core::koppelingen().mailwachtwoordbron = nullptr;
        desktop::resetSeam();
        setDialogService(nullptr);
        resetShared();
        m_folder.reset();
    }

    // Two reports of the four pigeons go to the chosen station and the
    // ticked club, one message each, never to the results service's row.
    void aankomstmeldingen()
    {
        Klassering klassering(m_aanroep);
        Melden w(klassering.flexklas(), m_aanroep);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.flexklas().rows(), 5);
        QCOMPARE(w.flexklas().textMatrix(0, 9), QStringLiteral("Coeff."));
        aantalTypen(w, QStringLiteral("2"));
        kies(w, {1});
        const int voor = int(m_smtp->received().size());
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w, "Command2");
        QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("E-mail met succes verstuurd!")});
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("[ Duiven melden ]"));

        const QList<QJsonObject> ontvangen = m_smtp->received().mid(voor);
        QCOMPARE(ontvangen.size(), 2);
        QCOMPARE(qortest::ontvangers(ontvangen.at(0)),
                 (QStringList{QStringLiteral("station@meld.nl"), QStringLiteral("club@example.org")}));
        // The fastest pigeon first; its ring reads back with its own year.
        QCOMPARE(ontvangen.at(0).value(u"subject").toString(),
                 QStringLiteral("@Melden@471@05270001@4/1000004@18/05/2024 12:04:00@18/05/2024 12:30:15@   @   @1234@"
                                "   @   @   @QOR@"));
        QVERIFY(ontvangen.at(1).value(u"subject").toString().contains(QStringLiteral("@4/1000003@")));
        QVERIFY(ontvangen.at(0).value(u"body").toString().startsWith(
            QStringLiteral("JANSEN\r\nNPO-lidnr: 05270001\r\nLosplaats: BOURGES ZUID\r\n")));
        QVERIFY(w.findChild<QPushButton *>(QStringLiteral("Command1"))->isEnabled());
        QVERIFY(m_dialogs->unexpected.isEmpty());
    }

    // Nothing chosen, nothing ticked but the service's row: refused. An
    // address the server refuses shows the sender's failure and no success;
    // beside an accepted one it is named and the other station is served.
    void geenOfGeweigerdAdres()
    {
        Grid boek;
        QVERIFY(boek.loadGrid(udpmail::adresboek()));
        boek.setCellChecked(3, udpmail::Versturen, CellCheck::Unchecked);
        QVERIFY(boek.saveGrid(udpmail::adresboek()));
        Klassering klassering(m_aanroep);
        Melden w(klassering.flexklas(), m_aanroep);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const int voor = int(m_smtp->received().size());
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w, "Command2");
        QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Er is nog geen e-mail adres geselecteerd!")});

        m_dialogs->shown.clear();
        aantalTypen(w, QStringLiteral("1"));
        kies(w, {4});
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w, "Command2");
        QCOMPARE(w.adressenView()->selectedRows(), QList<int>{4});
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.at(0).icon, MsgIcon::Critical);
        QVERIFY(!m_dialogs->sawMessage(QStringLiteral("geselecteerd")));
        QVERIFY(!m_dialogs->sawMessage(QStringLiteral("met succes")));
        QCOMPARE(m_smtp->received().size(), voor);
        QVERIFY(m_dialogs->shown.at(0).text.contains(QStringLiteral("geweigerd@example.org")));

        // With the station chosen too, the station gets the report and the
        // refused address is named once, instead of the success message.
        m_dialogs->shown.clear();
        aantalTypen(w, QStringLiteral("2"));
        kies(w, {1});
        QCOMPARE(w.adressenView()->selectedRows(), (QList<int>{1, 4}));
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w, "Command2");
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.at(0).icon, MsgIcon::Exclamation);
        QVERIFY(m_dialogs->shown.at(0).text.contains(QStringLiteral("geweigerd@example.org (550")));
        const QList<QJsonObject> ontvangen = m_smtp->received().mid(voor);
        QCOMPARE(ontvangen.size(), 2);
        for (const QJsonObject &m : ontvangen)
            QCOMPARE(qortest::ontvangers(m), QStringList{QStringLiteral("station@meld.nl")});
        QVERIFY(m_dialogs->unexpected.isEmpty());
    }

    // The teletext list takes the rows chosen or ticked, as the reports do,
    // the results service's row included; with none it goes to the first row.
    // The four pigeons of the table are listed although the box says 10, in
    // a list file of its own (blanks kept; the report list beside it stays
    // as it was) and as the attached copy (blanks made "-"), which the
    // program shows.
    void teletekst()
    {
        const QString meldlijst = m_folder->file("output/A01-BOURGES ZUID-meldpost.txt");
        QVERIFY(qortest::writeAll(meldlijst, "de meldlijst\r\n"));
        Klassering klassering(m_aanroep);
        Melden w(klassering.flexklas(), m_aanroep);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const int voor = int(m_smtp->received().size());
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w, "Command3");
        QVERIFY2(m_dialogs->sawMessage(QStringLiteral("E-mail met succes verstuurd!")),
                 qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        const QList<QJsonObject> ontvangen = m_smtp->received().mid(voor);
        QCOMPARE(ontvangen.size(), 1);
        QCOMPARE(qortest::ontvangers(ontvangen.at(0)),
                 (QStringList{QStringLiteral("service@zezaridov.nl"), QStringLiteral("club@example.org")}));
        QCOMPARE(ontvangen.at(0).value(u"subject").toString(),
                 QStringLiteral("Teletekst-klassering van wedvlucht: BOURGES ZUID, A01-NPO"));
        QString naam;
        const QByteArray lijst = bijlage(ontvangen.at(0), &naam);
        QCOMPARE(naam, QStringLiteral("A01-BOURGES-ZUID-klassering-teletekst.txt"));
        QCOMPARE(lijst, qortest::readAll(m_folder->file("output/A01-BOURGES ZUID-klassering-teletekst.txt")));
        QCOMPARE(qortest::readAll(meldlijst), QByteArray("de meldlijst\r\n"));
        const QList<QByteArray> regels = lijst.split('\n');
        QCOMPARE(regels.at(3), QByteArray(" No Naam                Plaats          M/min\r"));
        QCOMPARE(regels.size(), 5 + 4 + 1);
        QVERIFY(regels.at(5).startsWith("  1 JANSEN"));
        QVERIFY(regels.at(5).endsWith(" 1440.00\r"));
        QCOMPARE(m_geopend.size(), 1);
        QVERIFY(m_geopend.at(0).endsWith(QStringLiteral("/A01-BOURGES-ZUID-klassering-teletekst.txt")));

        // Nothing ticked and nothing chosen: the first row of the book.
        Grid boek;
        QVERIFY(boek.loadGrid(udpmail::adresboek()));
        for (int r = 1; r < boek.rows(); ++r)
            boek.setCellChecked(r, udpmail::Versturen, CellCheck::Unchecked);
        QVERIFY(boek.saveGrid(udpmail::adresboek()));
        Melden leeg(klassering.flexklas(), m_aanroep);
        leeg.show();
        QVERIFY(QTest::qWaitForWindowActive(&leeg));
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(leeg, "Command3");
        QCOMPARE(m_smtp->received().size(), voor + 2);
        QCOMPARE(qortest::ontvangers(m_smtp->received().last()), QStringList{QStringLiteral("station@meld.nl")});

        // A refused address beside it: the list goes, the refused is named.
        kies(leeg, {4});
        m_dialogs->shown.clear();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(leeg, "Command3");
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY(m_dialogs->shown.at(0).text.contains(QStringLiteral("geweigerd@example.org (550")));
        QCOMPARE(m_smtp->received().size(), voor + 3);
        QCOMPARE(qortest::ontvangers(m_smtp->received().last()), QStringList{QStringLiteral("station@meld.nl")});
        QVERIFY(m_dialogs->unexpected.isEmpty());
    }

    // No mail server: the run stops at the first failure and says once how
    // many reports were not sent.
    void eenMeldingBijEenOnbereikbareServer()
    {
        QTcpServer bezet;
        QVERIFY(bezet.listen(QHostAddress::LocalHost));
        zetFtp("SMTPpoort", QString::number(bezet.serverPort()));
        bezet.close();   // nothing listens there now
        Klassering klassering(m_aanroep);
        Melden w(klassering.flexklas(), m_aanroep);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        kies(w, {1});
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w, "Command2");
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.at(0).icon, MsgIcon::Critical);
        QVERIFY2(m_dialogs->shown.at(0).text.startsWith(QStringLiteral("E-mail(s) versturen mislukt! ")),
                 qPrintable(m_dialogs->shown.at(0).text));
        QVERIFY(m_dialogs->shown.at(0).text.endsWith(QStringLiteral("4 van de 4 meldingen niet verstuurd.")));
        QVERIFY(w.findChild<QPushButton *>(QStringLiteral("Command1"))->isEnabled());
        QVERIFY(m_dialogs->unexpected.isEmpty());
    }

    // Reached from the classification; closing it leaves the task's race.
    void vanuitKlassering()
    {
        Globals &g = globals();
        g.taakgesloten = 0;
        const QString code = g.wedvluchtcode;
        Klassering klassering(m_aanroep);
        klassering.show();
        QVERIFY(QTest::qWaitForWindowActive(&klassering));
        bool gezien = false;
        QTimer::singleShot(0, this, [&] {
            auto *w = qobject_cast<Melden *>(QApplication::activeModalWidget());
            QVERIFY(w);
            gezien = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("[ Duiven melden ]"));
            druk(*w, "Command1");
        });
        druk(klassering, "Command6");
        QVERIFY(gezien);
        QCOMPARE(g.taakgesloten, 0);
        QCOMPARE(g.wedvluchtcode, code);
        QVERIFY(m_dialogs->unexpected.isEmpty());
    }
};

QTEST_MAIN(TestGuiMelden)
#include "tst_gui_melden.moc"
