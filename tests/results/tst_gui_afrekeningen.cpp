// The settlements per centre made by the results run on real stores: the
// run's text file, the mail files, and the mails captured by a local SMTP
// server: the treasurer and the sender as recipients, the settlement file
// attached, a refused address counted as not sent and its file kept; and the
// payment notes of the same level, printed.

#include "core/koppelingen.h"
#include "coresupport.h"
#include "basketing/support_basketing.h"
#include "core/support_smtp.h"
#include "results/support_settlements.h"

#include "core/globals.h"
#include "core/mailinstellingen.h"
#include "core/settings.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/documentfolder.h"
#include "platform/windows/pageprinter.h"
#include "results/resultrun.h"
#include "results/windows/lijstprinter.h"
#include "race_setup/racedata.h"
#include "results/windows/afrekeningen.h"
#include "results/windows/uitslag.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QSet>
#include <QTcpServer>
#include <QTest>

using namespace qor;

namespace {

// A word of a line and where it stands: its first and last position
// (characters in a text file, points in a PDF).
struct Woord {
    QString tekst;
    double van = 0, tot = 0;
};

QList<Woord> woorden(const QString &regel)
{
    QList<Woord> w;
    static const QRegularExpression woord(QStringLiteral("\\S+"));
    for (auto it = woord.globalMatch(regel); it.hasNext();) {
        const auto m = it.next();
        w.append({m.captured(), double(m.capturedStart()), double(m.capturedEnd() - 1)});
    }
    return w;
}

// The heading word of a payment note's money line under which each number
// stands: the word that holds the number's last digit (a sign after the
// digits may stand beyond it).
QStringList kopVanElkGetal(const QList<Woord> &kop, const QList<Woord> &getallen)
{
    QStringList uit;
    for (const Woord &g : getallen) {
        const bool teken = g.tekst.endsWith(u'+') || g.tekst.endsWith(u'-');
        const double teken1 = (g.tot - g.van) / std::max<qsizetype>(1, g.tekst.size() - 1);
        const double cijfer = teken ? g.tot - teken1 : g.tot;
        QString onder = QStringLiteral("(geen)");
        for (const Woord &k : kop)
            if (cijfer >= k.van - 0.01 && cijfer <= k.tot + 0.01)
                onder = k.tekst;
        uit << onder;
    }
    return uit;
}

// The words of every line of page `pagina` of a PDF, top to bottom, each with
// the left and right edge of its box (points).
QList<QList<Woord>> pdfRegels(const QString &pdf, int pagina)
{
    const QString n = QString::number(pagina);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                          pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    static const QRegularExpression woord(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QMap<int, QList<Woord>> perY;
    for (auto it = woord.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        // The box's right edge is past the last character; the positions
        // compared are those of the first and last characters' left edges.
        const QString t = m.captured(4);
        const double van = m.captured(1).toDouble(), breed = m.captured(3).toDouble() - van;
        perY[qRound(m.captured(2).toDouble())].append(
            {t, van, van + breed * double(t.size() - 1) / double(std::max<qsizetype>(1, t.size()))});
    }
    return perY.values();
}

} // namespace

class TestGuiAfrekeningen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        m_smtp = qortest::SmtpServer::start(*m_ca, QStringLiteral("starttls"), {QStringLiteral("kassier@vlucht.nl")});
        QVERIFY2(m_smtp, "the local SMTP server did not start (python3-aiosmtpd)");
    }

    void settlementsMailed()
    {
        Opstelling o;
        vulStores(o);
        QVERIFY(!QTest::currentTestFailed());

        const QString ini = inipad();
        qortest::fixture(schrijfini(ini, QStringLiteral("FTP"), QStringLiteral("Accountnaam"), qortest::SmtpServer::kUser), QStringLiteral("schrijfini"));
        qortest::fixture(schrijfini(ini, QStringLiteral("FTP"), QStringLiteral("SMTPserver"), QStringLiteral("127.0.0.1")), QStringLiteral("schrijfini"));
        qortest::fixture(schrijfini(ini, QStringLiteral("FTP"), QStringLiteral("SMTPpoort"), QString::number(m_smtp->port)), QStringLiteral("schrijfini"));
        qortest::fixture(schrijfini(ini, QStringLiteral("FTP"), QStringLiteral("Afzenderadres"), QStringLiteral("afrekening@npo.nl")), QStringLiteral("schrijfini"));

        QDir().mkpath(o.folder.file(QStringLiteral("output")));
        QFile lijst(o.folder.file(QStringLiteral("output/A01-A24-BOURGES-afrekening-centrum.txt")));
        QVERIFY(lijst.open(QIODevice::WriteOnly));
        Lijstcontext ctx = mailcontext(o, lijst);
        o.dialogs->messageAnswers << MsgResult::Ok;   // the counts, the refused address with them
        const int voor = m_smtp->received().size();
        afrekeningenMaken(ctx, 1);
        lijst.close();

        QCOMPARE(ctx.afrekeningteller, 1002);
        const QStringList berichten = o.dialogs->messages();
        QCOMPARE(berichten.size(), 1);
        // The club's refused address is named; the sender's copy went, yet
        // the settlement does not count as mailed.
        QVERIFY2(berichten.at(0).startsWith(QStringLiteral("Aantal afrekeningen:  2\nAantal mails verstuurd:  1\n\n")),
                 qPrintable(berichten.at(0)));
        QVERIFY2(berichten.at(0).contains(QStringLiteral("kassier@vlucht.nl (550")), qPrintable(berichten.at(0)));
        QCOMPARE(o.dialogs->shown.at(0).icon, MsgIcon::Exclamation);

        const QList<QJsonObject> ontvangen = m_smtp->received();
        QCOMPARE(ontvangen.size(), voor + 2);
        QCOMPARE(qortest::ontvangers(ontvangen.last()), QStringList{QStringLiteral("afrekening@npo.nl")});
        const QJsonObject m = ontvangen.at(voor);
        QCOMPARE(qortest::ontvangers(m), (QStringList{QStringLiteral("kassier@duif.nl"), QStringLiteral("afrekening@npo.nl")}));
        QCOMPARE(m.value(u"subject").toString(), QStringLiteral("A01-NPO, afrekening wedvlucht: A24-BOURGES, 1234-DE DUIF"));
        const QJsonArray bijlagen = m.value(u"attachments").toArray();
        QCOMPARE(bijlagen.size(), 1);
        QCOMPARE(bijlagen.at(0).toObject().value(u"filename").toString(),
                 QStringLiteral("A01-A24-BOURGES-1234-mail-afrekening.txt"));
        const QByteArray bijlage = QByteArray::fromBase64(bijlagen.at(0).toObject().value(u"data").toString().toLatin1());
        QVERIFY(bijlage.contains("NR. AFREKENING: 1001*1234"));
        QVERIFY(!bijlage.contains("1002*5678"));

        // The file that went out is gone; the refused one stays to be sent again.
        QVERIFY(!QFile::exists(o.folder.file(QStringLiteral("output/A01-A24-BOURGES-1234-mail-afrekening.txt"))));
        QVERIFY(QFile::exists(o.folder.file(QStringLiteral("output/A01-A24-BOURGES-5678-mail-afrekening.txt"))));
        const QByteArray tekst = qortest::readAll(lijst.fileName());
        QVERIFY(tekst.contains("NR. AFREKENING: 1001*1234"));
        QVERIFY(tekst.contains("NR. AFREKENING: 1002*5678"));
    }

    // No mail server: the run stops at the first failure and says it once,
    // with the counts; every settlement's file stays to be sent again.
    void settlementsWithoutAServer()
    {
        Opstelling o;
        vulStores(o);
        QVERIFY(!QTest::currentTestFailed());
        geenMailserver();

        QDir().mkpath(o.folder.file(QStringLiteral("output")));
        QFile lijst(o.folder.file(QStringLiteral("output/A01-A24-BOURGES-afrekening-centrum.txt")));
        QVERIFY(lijst.open(QIODevice::WriteOnly));
        Lijstcontext ctx = mailcontext(o, lijst);
        o.dialogs->messageAnswers << MsgResult::Ok;
        afrekeningenMaken(ctx, 1);
        lijst.close();
        QCOMPARE(o.dialogs->messages().size(), 1);
        const QString tekst = o.dialogs->messages().at(0);
        QVERIFY2(tekst.startsWith(QStringLiteral("Aantal afrekeningen:  2\nAantal mails verstuurd:  0\n\n"
                                                 "E-mail(s) versturen mislukt! ")),
                 qPrintable(tekst));
        QVERIFY(tekst.endsWith(QStringLiteral("2 van de 2 afrekeningen niet verstuurd.")));
        QVERIFY(QFile::exists(o.folder.file(QStringLiteral("output/A01-A24-BOURGES-1234-mail-afrekening.txt"))));
        QVERIFY(QFile::exists(o.folder.file(QStringLiteral("output/A01-A24-BOURGES-5678-mail-afrekening.txt"))));
    }

    // The settlements and the payment notes of one results run are one run
    // of mails: without a mail server the failure is said once, by the
    // settlements, which say that the run mails no more; the notes try no
    // mail, say nothing more, and keep their files to be sent again.
    void oneRunOneMessageWithoutAServer()
    {
        Opstelling o;
        vulStores(o);
        QVERIFY(!QTest::currentTestFailed());
        geenMailserver();

        QDir().mkpath(o.folder.file(QStringLiteral("output")));
        QFile lijst(o.folder.file(QStringLiteral("output/A01-A24-BOURGES-afrekening-centrum.txt")));
        QVERIFY(lijst.open(QIODevice::WriteOnly));
        QString mailserverfout;
        Lijstcontext ctx = mailcontext(o, lijst);
        ctx.mailserverfout = &mailserverfout;
        o.dialogs->messageAnswers << MsgResult::Ok;
        afrekeningenMaken(ctx, 1);
        strookjesMaken(ctx);
        lijst.close();

        QCOMPARE(o.dialogs->messages().size(), 1);
        const QString tekst = o.dialogs->messages().at(0);
        QVERIFY2(tekst.contains(QStringLiteral("E-mail(s) versturen mislukt! ")), qPrintable(tekst));
        QVERIFY2(tekst.endsWith(QStringLiteral("2 van de 2 afrekeningen niet verstuurd.\n"
                                               "De andere mails van deze uitslag worden niet verstuurd.")),
                 qPrintable(tekst));
        QVERIFY(!mailserverfout.isEmpty());
        const QStringList notes = QDir(o.folder.file(QStringLiteral("output")))
                                      .entryList({QStringLiteral("A01-A24-BOURGES-*-mail-afrekening.txt")});
        QVERIFY2(notes.contains(QStringLiteral("A01-A24-BOURGES-56780001-mail-afrekening.txt")), qPrintable(notes.join('|')));
    }

    // The payment notes printed: the first at the top of the page, the
    // second at the middle of the same page, the third on a new page; the
    // text file holds them all, and no mail goes out when mailing is off.
    void paymentNotesPrinted()
    {
        Opstelling o;
        // DE VRIES ordered two result lists he did not pay: his note asks
        // him to pay the rest of his dues.
        o.invoer.bladen[2].telling.uitslag = 2;
        vulStores(o);
        // The program's own font, of fixed pitch as the notes' columns need.
        const QString font = std::exchange(globals().fontnaam, QStringLiteral("Letter Gothic"));
        const auto terug = qScopeGuard([font] { globals().fontnaam = font; });
        QVERIFY(!QTest::currentTestFailed());

        QDir().mkpath(o.folder.file(QStringLiteral("output")));
        QFile lijst(o.folder.file(QStringLiteral("output/A01-A24-BOURGES-betaalstrookjes.txt")));
        QVERIFY(lijst.open(QIODevice::WriteOnly));
        const QString pdf = o.folder.file(QStringLiteral("strookjes.pdf"));
        printer().setOutputPdf(pdf);
        Lijstcontext ctx;
        ctx.bestand = &lijst;
        ctx.wedvluchtnaam = QStringLiteral("A24-BOURGES");
        ctx.organisatierij = 1;
        ctx.printen = true;
        ctx.keuzes = &o.keuzes;
        ctx.samenstelling = &o.samen;
        ctx.resultaat = &o.res;
        const int voor = m_smtp->received().size();
        strookjesMaken(ctx);
        lijst.close();
        QVERIFY2(o.dialogs->messages().isEmpty(), qPrintable(o.dialogs->messages().join('|')));
        QCOMPARE(m_smtp->received().size(), voor);

        const QString tekst = QString::fromLatin1(qortest::readAll(lijst.fileName()));
        QCOMPARE(tekst.count(QStringLiteral("AFREKENIG VOOR: ")), 3);
        QVERIFY(!tekst.contains(QStringLiteral("VERVOLG")));
        const QString afdruk = qortest::pdfTekst(pdf);
        if (afdruk.isEmpty())
            QSKIP("pdftotext not installed");
        const QStringList paginas = afdruk.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 2);
        QCOMPARE(paginas.at(0).count(QStringLiteral("AFREKENIG VOOR: ")), 2);
        QCOMPARE(paginas.at(1).count(QStringLiteral("AFREKENIG VOOR: ")), 1);

        // Every number of a note's money line stands under its own heading,
        // in the text file and on paper alike: paid, the stakes, the other
        // costs, their difference, the prize money, and what the member
        // receives or pays.
        const QStringList koppen{QStringLiteral("#PRYZEN"), QStringLiteral("BETAALD"),    QStringLiteral("BEDRAG"),
                                 QStringLiteral("KOSTEN)"), QStringLiteral("VERSCHIL"), QStringLiteral("UITGEKEERD")};
        const auto slotkoppen = [&](const QList<QList<Woord>> &regels, const QString &waar) {
            QStringList slot;
            for (qsizetype i = 0; i + 1 < regels.size(); ++i) {
                if (regels.at(i).isEmpty() || regels.at(i).first().tekst != QLatin1String("#PRYZEN"))
                    continue;
                const QStringList onder = kopVanElkGetal(regels.at(i), regels.at(i + 1));
                if (onder.size() != 7 || onder.mid(0, 6) != koppen)
                    slot << waar + QStringLiteral(": ") + onder.join(u'|');
                else
                    slot << onder.last();
            }
            return slot;
        };
        QList<QList<Woord>> tekstregels;
        for (const QString &r : tekst.split(QStringLiteral("\r\n")))
            tekstregels << woorden(r);
        const QStringList verwacht{QStringLiteral("TE-ONTVANGEN"), QStringLiteral("TE-ONTVANGEN"),
                                   QStringLiteral("TE-BETALEN")};
        QCOMPARE(slotkoppen(tekstregels, QStringLiteral("tekst")), verwacht);
        QCOMPARE(slotkoppen(pdfRegels(pdf, 1), QStringLiteral("pdf blz 1"))
                     + slotkoppen(pdfRegels(pdf, 2), QStringLiteral("pdf blz 2")),
                 verwacht);
    }

    // One run, one PDF per list: the settlements and the payment notes each
    // go under the title the run gave their step, never into the file of the
    // list printed before them.
    void eachListOfARunItsOwnPdf()
    {
        Opstelling o;
        vulStores(o);
        QVERIFY(!QTest::currentTestFailed());
        printer().forgetOutput();
        setDocumentFolder(o.folder.file(QStringLiteral("output")));
        auto bestand = [&o] { return o.folder.file(QStringLiteral("output/") + pdfBestandsnaam(lijsttitel())); };

        titelZetten(QStringLiteral("A24-BOURGES"), QStringLiteral("-uitslag.txt"));
        const QString uitslag = bestand();
        QVERIFY(lijstbestemming(nullptr));
        printer().print(QStringLiteral("DE UITSLAG"));
        lijstAfsluiten();

        Lijstcontext ctx;
        ctx.wedvluchtnaam = QStringLiteral("A24-BOURGES");
        ctx.organisatierij = 1;
        ctx.printen = true;
        ctx.keuzes = &o.keuzes;
        ctx.samenstelling = &o.samen;
        ctx.resultaat = &o.res;
        titelZetten(QStringLiteral("A24-BOURGES"), QStringLiteral("-afrekening-vereniging.txt"));
        const QString afrekening = bestand();
        o.dialogs->messageAnswers << MsgResult::Ok;   // the count of settlements
        afrekeningenMaken(ctx, 2);
        titelZetten(QStringLiteral("A24-BOURGES"), QStringLiteral("-afrekenstrookjes-lid.txt"));
        const QString strookjes = bestand();
        strookjesMaken(ctx);
        setDocumentFolder(QString());
        QVERIFY2(o.dialogs->unexpected.isEmpty(), qPrintable(o.dialogs->unexpected.join('|')));

        QCOMPARE(QSet<QString>({uitslag, afrekening, strookjes}).size(), 3);
        const QString u = qortest::pdfTekst(uitslag);
        if (u.isEmpty())
            QSKIP("pdftotext not installed");
        QVERIFY(u.contains(QStringLiteral("DE UITSLAG")));
        QVERIFY(!u.contains(QStringLiteral("AFREKEN")));
        QVERIFY(qortest::pdfTekst(afrekening).contains(QStringLiteral("NR. AFREKENING")));
        const QString s = qortest::pdfTekst(strookjes);
        QVERIFY(s.contains(QStringLiteral("AFREKENIG VOOR: ")));
        QVERIFY(!s.contains(QStringLiteral("NR. AFREKENING")));
    }

private:
    // The program folder and what a test fills in; leaving, the stores close
    // before the folder goes.
    struct Opstelling {
        ~Opstelling()
        {
            core::koppelingen().mailwachtwoordbron = nullptr;
            setDialogService(nullptr);
            resetShared();
            resetRaceData();
        }
        qortest::ProgramFolder folder;
        std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
        afrekening::Invoer invoer = qortest::afrekeninginvoer(1);
        uitslag::Keuzes keuzes;
        uitslag::Samenstelling samen;
        uitslag::Resultaat res;
    };
    // The mail settings name a port of 127.0.0.1 where nothing listens.
    static void geenMailserver()
    {
        QTcpServer bezet;
        QVERIFY(bezet.listen(QHostAddress::LocalHost));
        const QString ini = inipad();
        qortest::fixture(schrijfini(ini, QStringLiteral("FTP"), QStringLiteral("SMTPserver"), QStringLiteral("127.0.0.1")), QStringLiteral("schrijfini"));
        qortest::fixture(schrijfini(ini, QStringLiteral("FTP"), QStringLiteral("SMTPpoort"), QString::number(bezet.serverPort())), QStringLiteral("schrijfini"));
        qortest::fixture(schrijfini(ini, QStringLiteral("FTP"), QStringLiteral("Afzenderadres"), QStringLiteral("afrekening@npo.nl")), QStringLiteral("schrijfini"));
    }
    // The run's list context of the fixture, mailing on.
    static Lijstcontext mailcontext(Opstelling &o, QFile &lijst)
    {
        Lijstcontext ctx;
        ctx.bestand = &lijst;
        ctx.wedvluchtnaam = QStringLiteral("A24-BOURGES");
        ctx.organisatierij = 1;
        ctx.afrekeningteller = 1000;
        ctx.mailen = true;
        ctx.keuzes = &o.keuzes;
        ctx.samenstelling = &o.samen;
        ctx.resultaat = &o.res;
        return ctx;
    }
    // The stores of the settlement fixture (clubs, members with their mail
    // addresses, pool sheets) and the run's level with three prizes.
    static void vulStores(Opstelling &o)
    {
        qortest::freshProgram(o.folder);
        resetShared();
        resetRaceData();
        setDialogService(o.dialogs);
        core::koppelingen().mailwachtwoordbron = [] { return qortest::SmtpServer::kPassword; };

        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
        for (const auto &v : o.invoer.verenigingen)
            qortest::club(v.vernr, v.naam, v.plaats);
        RecordStore &lid = shared().lid;
        for (const auto &l : o.invoer.leden) {
            qortest::lid(l.lidnr, l.naam, l.vernr);
            lid.setIndex(QStringLiteral("NPO-lidnr"));
            QCOMPARE(lid.seek(l.lidnr), 0);
            lid.setField(QStringLiteral("Pe"), l.penningmeester ? 1 : 0);
            lid.setField(QStringLiteral("E-mail"), l.email);
            QVERIFY(lid.update());
        }
        RecordStore &vspoule = shared().vspoule;
        for (const auto &b : o.invoer.bladen) {
            vspoule.addNew();
            vspoule.setField(QStringLiteral("Lid"), b.lid);
            vspoule.setField(QStringLiteral("OrgLid"), QStringLiteral("A01") + b.lid);
            vspoule.setField(QStringLiteral("orglok"), b.orglok);
            vspoule.setField(QStringLiteral("orgver"), b.orgver);
            vspoule.setField(QStringLiteral("Zone"), b.zone);
            vspoule.setField(QStringLiteral("Inleg"), b.telling.poul[1]);
            vspoule.setField(QStringLiteral("Poul 1"), b.telling.poul[2]);
            vspoule.setField(QStringLiteral("Poul Z"), b.telling.poul[36]);
            vspoule.setField(QStringLiteral("Uitslag"), QString::number(b.telling.uitslag));
            vspoule.setField(QStringLiteral("Betaald"), QString::number(b.telling.betaald));
            QVERIFY(vspoule.update());
        }

        o.keuzes.organisatie = QStringLiteral("A01-NPO");
        o.keuzes.poolsysteem = o.invoer.ps;
        o.samen.aantalduiven = 15;
        o.samen.allelokalen = o.invoer.allelokalen;
        o.samen.poules[1].potStart = 750;
        o.samen.poules[2].potStart = 500;
        for (int p = 1; p <= 3; ++p) {
            uitslag::Prijsduif d;
            d.p = p;
            d.bedrag = o.invoer.prijzen.at(p - 1).centen;
            o.res.prijsduiven << d;
            uitslag::PrijzennRecord r;
            r.prijsk = o.invoer.prijzen.at(p - 1).prijsk;
            r.prijsn = p;
            r.lid = o.invoer.prijzen.at(p - 1).lid;
            r.ver = o.invoer.prijzen.at(p - 1).ver;
            o.res.prijzenn << r;
        }
    }

    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    std::unique_ptr<qortest::SmtpServer> m_smtp;
};

QTEST_MAIN(TestGuiAfrekeningen)
#include "tst_gui_afrekeningen.moc"
