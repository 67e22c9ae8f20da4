// The labels window of a race, used by mouse and keyboard: which pool sheets
// get a label and a line in the list file, where the labels land on the
// sheet (read back from the PDF), and the mailings to the participants
// against a local SMTP server that refuses one address.

#include "core/globals.h"
#include "core/koppelingen.h"
#include "core/mailinstellingen.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "exchange/deelnemers.h"
#include "exchange/windows/labels.h"
#include "members/ledentabel.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/raceopening.h"

#include "basketing/support_poolsheets.h"
#include "core/support_smtp.h"
#include "members/support_members.h"
#include "coresupport.h"
#include "meldingsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace qor;
using namespace qor::members;

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so a millimetre is about 2.83 points; the 8.0 mm of
// the first column becomes about 22.7 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

// Gives back only what the program wrote to standard output, after waiting at most 30 seconds. A
// program that cannot be started gives an empty string, so the failure shows up in the caller's
// check of the text.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Plek {
    // Counted from 1 once woorden() has filled it in.
    int pagina = 0;
    QPointF punt;   // top left, points
};

// Where each word that starts with `begin` stands.
QList<Plek> woorden(const QString &pdf, const QString &begin)
{
    // With -bbox, pdftotext writes a page element for each page and a word element with its box
    // for each word; the "-" sends that to standard output.
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Two alternatives in one pattern: the start of a page, which leaves the groups empty, or a
    // word with its left, its top and its text in groups 1 to 3.
    static const QRegularExpression woord(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<Plek> plekken;
    int pagina = 0;
    for (auto it = woord.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Matches come in document order, so a page element raises the counter before the words of
        // that page are seen.
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++pagina;
            continue;
        }
        if (m.captured(3).startsWith(begin))
            plekken << Plek{pagina, QPointF(m.captured(1).toDouble(), m.captured(2).toDouble())};
    }
    // In the order the labels fill a sheet: page, row, column.
    std::sort(plekken.begin(), plekken.end(), [](const Plek &a, const Plek &b) {
        if (a.pagina != b.pagina)
            return a.pagina < b.pagina;
        // Tops less than 2 points apart count as one row, so small differences within a row do not
        // upset the order. Rows of labels lie 33.9 mm, about 96 points, apart and cannot be taken
        // together.
        if (qAbs(a.punt.y() - b.punt.y()) > 2)
            return a.punt.y() < b.punt.y();
        return a.punt.x() < b.punt.x();
    });
    return plekken;
}

// Sends a real mouse click to the button, which is why the tests show the window first. A missing
// button ends this helper only, not the test that called it.
void klik(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QAbstractButton *>(QString::fromLatin1(naam));
    QVERIFY2(b, naam);
    QTest::mouseClick(b, Qt::LeftButton);
}

QString lidnr(int i)
{
    // Club 2563 followed by the number in four digits: 4 becomes "25630004".
    return QStringLiteral("2563%1").arg(i, 4, 10, QLatin1Char('0'));
}

// One pool sheet of the race.
void blad(RecordStore &poules, const QString &lid, const QString &org, const QString &uitslag = QStringLiteral("250"),
          int invlieg = 0, const QString &postcode = QString())
{
    // The defaults describe a sheet that takes part: a result fee of 250 and not flown in. A test
    // passes "0" or 1 to leave one out. The fields have to be set between addNew() and update(),
    // which writes the record.
    poules.addNew();
    poules.setField(QStringLiteral("Lid"), lid);
    poules.setField(QStringLiteral("Org"), org);
    poules.setField(QStringLiteral("Uitslag"), uitslag);
    poules.setField(QStringLiteral("Invlieg"), invlieg);
    poules.setField(QStringLiteral("Postcode"), postcode);
    qortest::fixture(poules.update(), poules.lastError());
}

QStringList regels(const QString &pad)
{
    QString t = QString::fromLatin1(qortest::readAll(pad));
    // Without this the split would give an empty last item, and the line counts in the mailing
    // tests would be one too high. It takes for granted that the file ends in CR LF.
    t.chop(2);   // the last CR LF
    return t.split(QStringLiteral("\r\n"));
}

} // namespace

// Tests the labels window on a prepared race: each test fills the member store and the race's pool
// store, shows the window, queues dialog answers and clicks. Labels are printed to a PDF whose
// words are read back, and mailings go to a local SMTP server that is started once and serves all
// tests. Program folder, settings and race are made anew for every test, while the server keeps
// its messages, so a mailing test first notes how many there are. Restarts and opened files are
// caught by replacements that cleanup() takes away again.
class TestGuiLabels : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    // Declared after the certificate, so it is destroyed before it.
    std::unique_ptr<qortest::SmtpServer> m_smtp;
    // What telHerstarts() gave back in init(); cleanup() puts it in place again.
    RestartSeam m_seam;
    int m_herstarts = 0;
    // Paths the program wanted to open on the desktop, caught here so that no viewer starts.
    QStringList m_geopend;

    // The race "A24-BOURGES" with two organisations, the first current.
    void race()
    {
        Globals &g = globals();
        // The race name is kept twice: filled out with blanks here and bare in wedvluchtnaam. The
        // file names and mail subjects checked below hold the bare form.
        g.wedvlucht = QStringLiteral("A24-BOURGES                   ");
        g.wedvluchtnaam = QStringLiteral("A24-BOURGES");
        g.wedvluchtcode = QStringLiteral("A24");
        const int npo = qortest::organisatieRij(QStringLiteral("NPO AFDELING 6"), 1);
        qortest::organisatieRij(QStringLiteral("ZLG SAMENSPEL"), 2);
        // NPO is made the current organisation, which the tests see in the file name
        // NPO-A24-BOURGES-labels.txt. ZLG exists beside it so that its sheets can be left out.
        racedata().werk.setCurrent(npo, 0);
    }

    // The race's pool store, filled by `vullen`.
    template <typename F>
    bool poules(F vullen)
    {
        RecordStore s;
        const QString basis = racewinkelpad(QStringLiteral("_poulen"));
        // The store's folder need not exist yet in a new program folder, so it is made before the
        // store.
        QDir().mkpath(QFileInfo(basis).absolutePath());
        if (!createStore(s, basis, PouleRecord()))
            return false;
        vullen(s);
        // The store is closed before the window is opened on it. A failed close gives false, so a
        // caller's QVERIFY also catches a store that was not properly finished.
        return s.close();
    }

    QString pdf(const QString &naam)
    {
        const QString pad = m_folder->file(naam);
        // Has to be called before the click that prints; cleanup() makes the printer forget the
        // file again.
        printer().setOutputPdf(pad);
        return pad;
    }

private slots:
    void initTestCase()
    {
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        // The list holds the address that the server turns down, used by
        // raceFileToEveryParticipant.
        m_smtp = qortest::SmtpServer::start(*m_ca, QStringLiteral("starttls"),
                                            {QStringLiteral("geweigerd@example.org")});
        // When a check fails here, Qt Test runs none of the test functions, so the mailing tests
        // do not each fail on their own for want of a server.
        QVERIFY2(m_smtp, "the local SMTP server did not start (python3-aiosmtpd)");
    }

    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::openStores(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        m_seam = qortest::telHerstarts(m_herstarts);
        qortest::vangGeopend(m_geopend);
        race();
        const QString ini = inipad();
        // Writes one key of the FTP section. fixture() gets the result, so a setting that was not
        // written is noticed here and not as a puzzling mail error later.
        const auto zet = [&](const char *sleutel, const QString &waarde) {
            qortest::fixture(schrijfini(ini, QStringLiteral("FTP"), QString::fromLatin1(sleutel), waarde),
                             QStringLiteral("schrijfini"));
        };
        zet("Accountnaam", qortest::SmtpServer::kUser);
        zet("SMTPserver", QStringLiteral("127.0.0.1"));
        // The port is asked from the running server and is written again for each test, because
        // every test has a new program folder with its own settings.
        zet("SMTPpoort", QString::number(m_smtp->port));
        zet("Afzenderadres", QStringLiteral("vereniging@example.org"));
        // The password comes from this hook, so the test needs no keyring; user name and password
        // are the server's own pair.
        core::koppelingen().mailwachtwoordbron = [] { return qortest::SmtpServer::kPassword; };
    }

    void cleanup()
    {
        core::koppelingen().mailwachtwoordbron = nullptr;
        desktop::resetSeam();
        // The replacements are taken away before the shared data and the folder go, so nothing of
        // this test is still hooked in when the next one starts.
        restartSeam() = m_seam;
        setDialogService(nullptr);
        printer().forgetOutput();
        resetShared();
        resetRaceData();
        m_folder.reset();
    }

    // Only sheets of the organisation with the result fee paid and not flown
    // in get a label and a list line; a member with two sheets gets two, a
    // sheet whose member is not in the member store gets none. Club order
    // and postcode order.
    void labelsOfTheParticipants_data()
    {
        QTest::addColumn<bool>("postcodeVolgorde");
        QTest::addColumn<QStringList>("namen");
        QTest::newRow("club order") << false << QStringList{"EEN", "TWEE", "TWEE", "VIER"};
        QTest::newRow("postcode order") << true << QStringList{"VIER", "TWEE", "TWEE", "EEN"};
    }
    void labelsOfTheParticipants()
    {
        QFETCH(bool, postcodeVolgorde);
        QFETCH(QStringList, namen);
        // Index 0 is a filler, so that i stands for the same person in lidnr(i), naam and
        // postcode.
        const QStringList naam{"", "EEN", "TWEE", "DRIE", "VIER", "VIJF"};
        const QStringList postcode{"", "9401 AB", "5611 XZ", "1000 AA", "1234 CD", "2000 BB"};
        for (int i = 1; i <= 5; ++i)
            qortest::addLid({{NPOlidnr, lidnr(i)}, {Naam, naam.at(i)}, {Adres, QStringLiteral("Kerkweg %1").arg(i)},
                             {Postcode, postcode.at(i)}, {Woonplaats, "ASSEN"}, {Zone, "Z"}});
        // Sheets go in as 4, 2, 1, 2, which is neither of the expected orders, so a window that
        // did not sort would fail both rows. By member number that becomes 1, 2, 2, 4; by postcode
        // 1234 CD, 5611 XZ twice and 9401 AB, so 4, 2, 2, 1.
        QVERIFY(poules([&](RecordStore &s) {
            blad(s, lidnr(4), "NPO", "250", 0, postcode.at(4));
            blad(s, lidnr(2), "NPO", "250", 0, postcode.at(2));
            blad(s, lidnr(1), "NPO", "250", 0, postcode.at(1));
            blad(s, lidnr(2), "NPO", "250", 0, postcode.at(2));
            blad(s, lidnr(3), "NPO", "0");             // no result fee
            blad(s, lidnr(5), "NPO", "250", 1);        // flown in
            blad(s, lidnr(5), "ZLG", "250");           // other organisation
            blad(s, lidnr(9), "NPO", "250");           // not in the member store
        }));
        Labels w;
        w.show();
        // Club order is what the window starts with, so only postcode order needs a click.
        if (postcodeVolgorde)
            klik(w, "Option4");
        const QString labels = pdf(QStringLiteral("labels.pdf"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command1");
        // Guards the last() below, which may not be called on an empty list.
        QVERIFY(!m_dialogs->messages().isEmpty());
        // The closing message names the list file and the labels' document.
        QCOMPARE(m_dialogs->messages().last(),
                 QStringLiteral("Totaal aantal labels afgedrukt:  4\n\nGeschreven: %1\nGeschreven: %2")
                     .arg(QDir::toNativeSeparators(m_folder->file(QStringLiteral("output/NPO-A24-BOURGES-labels.txt"))),
                          QDir::toNativeSeparators(labels)));
        QVERIFY(!w.isVisible());
        QCOMPARE(globals().taakgesloten, qint16(-1));

        QStringList verwacht;
        for (const QString &n : namen) {
            const int i = naam.indexOf(n);
            // A list line has fixed columns: 8 for the club with its blanks, 22 for the name, 32
            // for the address, 10 for the postcode and 22 for the place, 94 characters in all. The
            // blanks at the end belong to the line and are compared too.
            verwacht << QStringLiteral("(2563)  ") + n.leftJustified(22) + QStringLiteral("Kerkweg %1").arg(i).leftJustified(32)
                            + postcode.at(i).leftJustified(10) + QStringLiteral("ASSEN").leftJustified(22);
        }
        QCOMPARE(regels(m_folder->file(QStringLiteral("output/NPO-A24-BOURGES-labels.txt"))), verwacht);
        // The printed label puts the member's zone behind the club, "(2563 Z)", where the list
        // file has only "(2563)".
        const QString tekst = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), labels, QStringLiteral("-")});
        for (const QString &n : namen)
            QVERIFY2(tekst.contains(QRegularExpression(QStringLiteral("\\(2563 Z\\) +") + n)), qPrintable(tekst));
        QVERIFY(!tekst.contains(QStringLiteral("DRIE")) && !tekst.contains(QStringLiteral("VIJF")));
    }

    // The places of the labels on the sheet, in millimetres from the top
    // left corner of the paper.
    void labelPlaces_data()
    {
        QTest::addColumn<bool>("tweeKolommen");
        QTest::addColumn<int>("aantal");
        QTest::addColumn<int>("label");      // from 1
        QTest::addColumn<int>("pagina");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // Places follow from the first label at 8.0 and 16.0 mm. With three columns the step is
        // 66.5 mm, giving 8.0, 74.5 and 141.0; with two it is 102.5 mm, giving 110.5. Rows are
        // 33.9 mm apart, so row 8 lies at 16.0 + 7 x 33.9 = 253.3. Two columns of eight rows hold
        // 16 labels, which sends label 17 to page 2.
        QTest::newRow("3x8, label 4: row 2, column 1") << false << 4 << 4 << 1 << 8.0 << 49.9;
        QTest::newRow("3x8, label 3: column 3") << false << 4 << 3 << 1 << 141.0 << 16.0;
        QTest::newRow("3x8, label 2: column 2") << false << 4 << 2 << 1 << 74.5 << 16.0;
        QTest::newRow("2x8, label 2: column 2") << true << 17 << 2 << 1 << 110.5 << 16.0;
        QTest::newRow("2x8, label 16: last place") << true << 17 << 16 << 1 << 110.5 << 253.3;
        QTest::newRow("2x8, label 17: page 2 top left") << true << 17 << 17 << 2 << 8.0 << 16.0;
    }
    void labelPlaces()
    {
        QFETCH(bool, tweeKolommen);
        QFETCH(int, aantal);
        QFETCH(int, label);
        QFETCH(int, pagina);
        QFETCH(double, x);
        QFETCH(double, y);
        // Members and sheets are made in number order, and the window stays in club order, so
        // label i belongs to member i.
        for (int i = 1; i <= aantal; ++i)
            qortest::addLid({{NPOlidnr, lidnr(i)}, {Naam, QStringLiteral("LID%1").arg(i)}, {Adres, "Dorp 1"},
                             {Postcode, "9401AB"}, {Woonplaats, "ASSEN"}});
        QVERIFY(poules([&](RecordStore &s) {
            for (int i = 1; i <= aantal; ++i)
                blad(s, lidnr(i), "NPO");
        }));
        Labels w;
        w.show();
        if (tweeKolommen)
            klik(w, "Option1");
        const QString labels = pdf(QStringLiteral("plaats.pdf"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command1");
        // pdftotext splits words at blanks, so the club number at the head of a label gives one
        // hit for each label.
        const QList<Plek> plekken = woorden(labels, QStringLiteral("(2563"));
        // The exact count makes the at() below valid and shows that no label was lost or printed
        // twice.
        QCOMPARE(plekken.size(), aantal);
        const Plek p = plekken.at(label - 1);
        QCOMPARE(p.pagina, pagina);
        // The horizontal place may differ by 1 point, about 0.35 mm, the vertical one by 3 points,
        // about 1 mm. On failure the measured place is printed in millimetres, as in the data
        // table.
        QVERIFY2(qAbs(p.punt.x() - x * kPointsPerMm) < 1.0, qPrintable(QString::number(p.punt.x() / kPointsPerMm)));
        QVERIFY2(qAbs(p.punt.y() - y * kPointsPerMm) < 3.0, qPrintable(QString::number(p.punt.y() / kPointsPerMm)));
    }

    // The bar code goes under a label only when it is wanted and the
    // postcode starts with a number.
    void kixLine_data()
    {
        QTest::addColumn<bool>("gewenst");
        QTest::addColumn<QString>("postcode");
        QTest::addColumn<QString>("kix");
        // The code is the postcode without its blank followed by the house number, the 12 taken
        // from "Kerkweg 12".
        QTest::newRow("Dutch postcode") << true << "9401 AB" << "9401AB12";
        QTest::newRow("not wanted") << false << "9401 AB" << "";
        QTest::newRow("postcode without number") << true << "B-1000" << "";
    }
    void kixLine()
    {
        QFETCH(bool, gewenst);
        QFETCH(QString, postcode);
        QFETCH(QString, kix);
        // No window, store or printer is involved: the label text is asked for directly from a
        // participant filled in by hand.
        deelnemers::Deelnemer d;
        d.lidnr = lidnr(1);
        d.adres = QStringLiteral("Kerkweg 12");
        d.postcode = postcode;
        QCOMPARE(deelnemers::labeltekst(d, gewenst).kix, kix);
    }

    // The race file goes to every participant with an address, one message
    // each; the refused address is reported and logged as not sent, the
    // member without an address is logged, and a sheet of another
    // organisation gets nothing.
    void raceFileToEveryParticipant()
    {
        // Index 0 is a filler again. Member 3 has the address the server refuses and member 4 has
        // none. Member 5 has a good address but only a ZLG sheet, so a message to him would mean
        // that the organisation was not looked at.
        const QString adres[] = {"", "een@example.org", "twee@example.org", "geweigerd@example.org", "", "vijf@example.org"};
        for (int i = 1; i <= 5; ++i)
            qortest::addLid({{NPOlidnr, lidnr(i)}, {Naam, QStringLiteral("LID%1").arg(i)}, {Email, adres[i]}});
        QVERIFY(poules([&](RecordStore &s) {
            for (int i = 1; i <= 4; ++i)
                blad(s, lidnr(i), "NPO");
            blad(s, lidnr(5), "ZLG");
        }));
        const QString udp = m_folder->file(QStringLiteral("transmit/D2563A24.UDP"));
        const QByteArray inhoud("00001 A24 BOURGES\r\n99999\r\n");
        QVERIFY(qortest::writeAll(udp, inhoud));

        Labels w;
        w.show();
        // The server still holds the messages of earlier tests; those of this one start at this
        // index.
        const int voor = int(m_smtp->received().size());
        m_dialogs->fileAnswers << udp;
        // Yes to the closing question, so the log is opened and its path lands in m_geopend.
        m_dialogs->messageAnswers << MsgResult::Yes;
        klik(w, "Command4");

        QVERIFY(!m_dialogs->shown.isEmpty());
        const ShownDialog klaar = m_dialogs->shown.last();
        QCOMPARE(klaar.title, QStringLiteral(" [ UDP-bestanden per e-mail versturen ] "));
        QVERIFY2(klaar.text.startsWith(QStringLiteral("Versturen van de UDP-bestanden is klaar.\n\n")), qPrintable(klaar.text));
        // The parts add up to the number of NPO sheets: 2 sent, 1 without an address and 1 failed
        // make 4. The ZLG sheet is not in the total.
        QVERIFY2(klaar.text.contains(QStringLiteral("2 van 4 verstuurd: 1 geen e-mail adres, 1 verzenden mislukt.")),
                 qPrintable(klaar.text));
        QVERIFY(klaar.text.endsWith(QStringLiteral("Wilt u het logbestand bekijken?")));
        const QString log = m_folder->file(QStringLiteral("transmit/UDP-mail.log"));
        QCOMPARE(m_geopend, QStringList{log});

        // Tried again for a while, because the server's list may lag behind the window's closing
        // message.
        QTRY_COMPARE(int(m_smtp->received().size()), voor + 2);
        QStringList ontvangen;
        for (const QJsonObject &m : m_smtp->received().mid(voor)) {
            ontvangen << qortest::ontvangers(m);
            QCOMPARE(m.value(u"subject").toString(), QStringLiteral("Uitslag/UDP-bestand wedvlucht: A24-BOURGES"));
            QCOMPARE(m.value(u"mail_from").toString(), QStringLiteral("vereniging@example.org"));
            const QJsonArray bijlagen = m.value(u"attachments").toArray();
            QCOMPARE(bijlagen.size(), 1);
            QCOMPARE(bijlagen.at(0).toObject().value(u"filename").toString(), QStringLiteral("D2563A24.UDP"));
            // The server hands attachments over in base64. Decoded, the file has to be the same
            // byte for byte, line ends included.
            QCOMPARE(QByteArray::fromBase64(bijlagen.at(0).toObject().value(u"data").toString().toLatin1()), inhoud);
        }
        // Sorted because only who received the file matters here, not in which order the messages
        // came in.
        ontvangen.sort();
        QCOMPARE(ontvangen, (QStringList{"een@example.org", "twee@example.org"}));

        const QStringList r = regels(log);
        // A title, a row of stars and an empty line, then one line for each of the four members in
        // number order. Sent ones are in this log too, unlike in the result log.
        QCOMPARE(r.size(), 7);
        QCOMPARE(r.at(0), QStringLiteral("\"Logbestand UDP-bestanden versturen wedvlucht: A24-BOURGES\""));
        // The title is 57 characters long and the row has 60 stars; in the result log it is 50
        // characters and 53 stars.
        QCOMPARE(r.at(1), QLatin1Char('"') + QString(60, QLatin1Char('*')) + QLatin1Char('"'));
        QCOMPARE(r.at(2), QString());
        const QString verstuurd = QStringLiteral("\" UDP-bestand ( ") + udp + QStringLiteral(" ) is verstuurd\"");
        QCOMPARE(r.at(3), QStringLiteral("\"25630001\",") + verstuurd);
        QCOMPARE(r.at(4), QStringLiteral("\"25630002\",") + verstuurd);
        // Only the start is compared, because the reason for the failure follows after the colon.
        QVERIFY2(r.at(5).startsWith(QStringLiteral("\"25630003\",\" UDP-bestand ( ") + udp
                                    + QStringLiteral(" ) is NIET verstuurd naar geweigerd@example.org: ")),
                 qPrintable(r.at(5)));
        QCOMPARE(r.at(6), QStringLiteral("\"25630004\",\" Geen e-mail adres in het ledenbestand\""));
    }

    // The result mailing keeps the chosen file and logs only who did not get
    // it; a cancelled choice says so and sends nothing.
    void resultToEveryParticipant()
    {
        qortest::addLid({{NPOlidnr, lidnr(1)}, {Naam, "EEN"}, {Email, "een@example.org"}});
        qortest::addLid({{NPOlidnr, lidnr(2)}, {Naam, "TWEE"}});
        qortest::addLid({{NPOlidnr, lidnr(3)}, {Naam, "DRIE"}, {Email, "een@example.org;ander@example.org"}});
        QVERIFY(poules([&](RecordStore &s) {
            for (int i = 1; i <= 3; ++i)
                blad(s, lidnr(i), "NPO");
        }));
        const QString uitslag = m_folder->file(QStringLiteral("output/A24-uitslag.txt"));
        QVERIFY(qortest::writeAll(uitslag, "UITSLAG\r\n"));
        Labels w;
        w.show();
        const int voor = int(m_smtp->received().size());

        // An empty file name is how the script plays a cancelled chooser.
        m_dialogs->fileAnswers << QString();
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command3");
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Uitslagen versturen is geannuleerd!"));
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral(" [Uitslagen versturen.] "));

        // The second click is on the same window, so a cancelled choice must leave it fit for use.
        m_dialogs->fileAnswers << uitslag;
        m_dialogs->messageAnswers << MsgResult::No;
        klik(w, "Command3");
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral(" [ Uitslagen per e-mail versturen ] "));
        // The member with two addresses counts as failed, not as one without an address: 1 sent, 1
        // without and 1 failed make 3.
        QVERIFY2(m_dialogs->shown.last().text.contains(
                     QStringLiteral("1 van 3 verstuurd: 1 geen e-mail adres, 1 verzenden mislukt.")),
                 qPrintable(m_dialogs->shown.last().text));
        // The answer was No, so the log is written but not opened.
        QVERIFY(m_geopend.isEmpty());
        QTRY_COMPARE(int(m_smtp->received().size()), voor + 1);
        QCOMPARE(qortest::ontvangers(m_smtp->received().last()), QStringList{"een@example.org"});
        const QStringList r = regels(m_folder->file(QStringLiteral("output/Uitslag-mail.log")));
        // Three heading lines and two members. Member 1 did get the result and is therefore not in
        // the log.
        QCOMPARE(r.size(), 5);
        QCOMPARE(r.at(0), QStringLiteral("\"Logbestand e-mail versturen wedvlucht: A24-BOURGES\""));
        QCOMPARE(r.at(1), QLatin1Char('"') + QString(53, QLatin1Char('*')) + QLatin1Char('"'));
        QCOMPARE(r.at(3), QStringLiteral("\"25630002\",\" Geen e-mail adres in het ledenbestand\""));
        // Two addresses in one member's field are no address: nobody else
        // gets that member's mail.
        QVERIFY2(r.at(4).startsWith(QStringLiteral("\"25630003\",\" Uitslag is NIET verstuurd")), qPrintable(r.at(4)));
    }

    // The results chooser of the real dialog service speaks Dutch, and its
    // first filter shows what its title promises: results as text or PDF.
    // Escape cancels, and the real message box says so.
    void resultChooserInDutch()
    {
        // Without a scripted service the window uses the real dialogs. These block inside the
        // click, so everything that looks at them or answers them has to be set going beforehand.
        setDialogService(nullptr);
        Labels w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QString titel, openen, annuleren, naam;
        QStringList filters;
        bool gezien = false;
        auto *wacht = new QTimer(this);
        wacht->setInterval(5);
        connect(wacht, &QTimer::timeout, this, [&, wacht] {
            // Looks every 5 ms for a visible modal file dialog. Another modal window gives a null
            // pointer in the cast and is left alone.
            auto *keuze = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!keuze || !keuze->isVisible())
                return;
            // Stopped before anything else, so the timer cannot fire again while Escape closes the
            // dialog. It is running its own slot at this point, so it is removed by deleteLater().
            wacht->stop();
            wacht->deleteLater();
            gezien = true;
            // The texts are copied before Escape is sent, as the dialog may be gone after that.
            titel = keuze->windowTitle();
            openen = keuze->labelText(QFileDialog::Accept);
            annuleren = keuze->labelText(QFileDialog::Reject);
            naam = keuze->labelText(QFileDialog::FileName);
            filters = keuze->nameFilters();
            QTest::keyClick(keuze, Qt::Key_Escape);
        });
        wacht->start();
        // Prepared before the click, since the message about the cancelled choice also appears
        // while klik() is still waiting.
        const auto melding = qortest::beantwoordMelding(this);
        klik(w, "Command3");
        QTRY_VERIFY(melding->gezien);
        QVERIFY(gezien);
        QCOMPARE(titel, QStringLiteral("Uitslagen (PDF) per E-mail versturen."));
        QCOMPARE(openen, QStringLiteral("Openen"));
        QCOMPARE(annuleren, QStringLiteral("Annuleren"));
        QCOMPARE(naam, QStringLiteral("Bestandsnaam:"));
        // value(0) gives an empty string when there are no filters, so the comparison fails in an
        // orderly way.
        QCOMPARE(filters.value(0), QStringLiteral("Uitslagen (*.TXT *.txt *.PDF *.pdf)"));
        QCOMPARE(melding->tekst, QStringLiteral("Uitslagen versturen is geannuleerd!"));
        setDialogService(m_dialogs);
    }

    // A mailing that reached nobody says so: how many of how many, and why.
    void mailingThatReachedNobody()
    {
        QVERIFY(poules([&](RecordStore &s) {
            for (int i = 1; i <= 4; ++i) {
                // Members are added without an e-mail field, so all four drop out for the same
                // reason.
                qortest::addLid({{NPOlidnr, lidnr(i)}, {Naam, QStringLiteral("LID%1").arg(i)}});
                blad(s, lidnr(i), "NPO");
            }
        }));
        const QString uitslag = m_folder->file(QStringLiteral("output/A24-uitslag.txt"));
        QVERIFY(qortest::writeAll(uitslag, "UITSLAG\r\n"));
        Labels w;
        w.show();
        m_dialogs->fileAnswers << uitslag;
        m_dialogs->messageAnswers << MsgResult::No;
        klik(w, "Command3");
        // With a single reason for everyone the message gives no number before it: "geen e-mail
        // adres", not "4 geen e-mail adres".
        QCOMPARE(m_dialogs->shown.last().text,
                 QStringLiteral("Versturen van de uitslagen is klaar.\n\n0 van 4 verstuurd: geen e-mail adres.\n\n"
                                "Wilt u het logbestand bekijken?"));
        QCOMPARE(m_dialogs->shown.last().icon, MsgIcon::Exclamation);
    }

    // "Klaar / OK" restarts the program and ends the task.
    void doneRestarts()
    {
        Labels w;
        w.show();
        // Filled in first, so that finding it empty below proves it was cleared; wedvluchtcode
        // already has a value from race().
        globals().losplaatscode = QStringLiteral("471");
        klik(w, "Command2");
        // The restart is only counted by the replacement set in init(), so the test program itself
        // keeps running.
        QCOMPARE(m_herstarts, 1);
        QCOMPARE(globals().taakgesloten, qint16(-1));
        QVERIFY(globals().wedvluchtcode.isEmpty() && globals().losplaatscode.isEmpty());
    }
};

QTEST_MAIN(TestGuiLabels)
#include "tst_gui_labels.moc"
