// The member print desk driven as a user would: each report printed to a PDF
// file for a small member store and read back with pdftotext; the label
// places measured on the page; the refusals of "Afdrukken"; the age
// structure window with its spreadsheet.

#include "core/globals.h"
#include "core/shared.h"
#include "members/afstanden.h"
#include "members/koppelingen.h"
#include "members/ledentabel.h"
#include "members/windows/ledenprint.h"
#include "members/windows/leeftijdsopbouw.h"
#include "platform/faults.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/values.h"
#include "platform/windows/pageprinter.h"
#include "printsupport.h"
#include "berichtensupport.h"
#include "support_members.h"

#include <QClipboard>
#include <QDir>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace qor;
using namespace qor::members;

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString &pdf)
{
    return run("pdftotext", {"-layout", pdf, "-"});
}

int pages(const QString &pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The top left corner (points) of every word of page 1 that starts with `begin`.
QList<QPointF> wordPlaces(const QString &pdf, const QString &begin)
{
    const QString html = run("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    QList<QPointF> places;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(3).startsWith(begin))
            places << QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return places;
}

// Every word of page `page` with its box (points).
QList<std::pair<QString, QRectF>> wordBoxes(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    const QString html = run("pdftotext", {"-bbox", "-f", n, "-l", n, pdf, "-"});
    QList<std::pair<QString, QRectF>> boxes;
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        boxes.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return boxes;
}

void klik(QWidget *w, const char *naam)
{
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY2(b, naam);
    b->click();
}

void vink(QWidget *w, const char *naam)
{
    auto *c = w->findChild<QCheckBox *>(QString::fromLatin1(naam));
    QVERIFY2(c, naam);
    c->setChecked(true);
}

constexpr double kPointsPerMm = 72.0 / 25.4;

} // namespace

class TestGuiLedenprint : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder *m_folder = nullptr;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    Grid m_leden;

    // Every report is its own document in the program's "output".
    QString pdf(const QString &naam) { return m_folder->file("output/" + naam); }
    // The one document in "output" whose name matches `patroon`.
    QString enige(const QString &patroon)
    {
        const QStringList namen = QDir(m_folder->file("output")).entryList({patroon}, QDir::Files);
        return namen.size() == 1 ? pdf(namen.first()) : QString();
    }

private slots:
    void init()
    {
        m_folder = new qortest::ProgramFolder;
        qortest::openStores(*m_folder);
        globals().fontnaam = QStringLiteral("DejaVu Sans Mono");
        globals().Lettersize = 8;
        m_dialogs = std::make_shared<ScriptedDialogs>();
        // The closing "Printopdracht uitgevoerd!" and similar notices are not
        // queued one by one here: they get the cautious answer (OK).
        m_dialogs->onUnexpected = [](const QString &) {};
        setDialogService(m_dialogs);
        for (int i = 1; i <= 30; ++i)
            qortest::addLid({{NPOlidnr, QStringLiteral("2563%1").arg(i, 4, 10, QLatin1Char('0'))},
                             {Naam, QStringLiteral("LID%1").arg(i)}, {Adres, QStringLiteral("Kerkweg %1").arg(i)},
                             {Postcode, "9401AB"}, {Woonplaats, "ASSEN"}, {NPOvernr, "2563"},
                             {GPSNoord, "525900"}, {GPSOost, "063000"},
                             {GebDatum, QDateTime(QDate(1990, 1, 1), QTime(0, 0))},
                             {Vo, i == 3 ? 1 : 2}, {Email, i % 2 ? QStringLiteral("lid%1@example.org").arg(i) : QString()}});
        qortest::addLid({{NPOlidnr, "10100001"}, {Naam, "ANDER"}, {NPOvernr, "1010"}});
        shared().ver.addNew();
        shared().ver.setField("Vernr", "2563");
        shared().ver.setField("Naam-vereniging", "DE SNELLE");
        qortest::fixture(shared().ver.update(), shared().ver.lastError());
        qortest::fixture(ledentabelVullen(m_leden, shared().lid), QStringLiteral("ledentabelVullen"));
        members::koppelingen().afstanden.losplaatsen = [] {
            return QList<Losplaats>{{"ROOSENDAAL", "513200", "042700"}, {"ORLEANS", "475400", "015400"}};
        };
        members::koppelingen().afstanden.afstand = [](const QString &lidnr, const Losplaats &s, bool) {
            return s.naam == "ORLEANS" ? 650123.4 : 150000.0 + lidnr.right(2).toInt();
        };
    }
    void cleanup()
    {
        members::koppelingen().afstanden = {};
        setDialogService(nullptr);
        resetShared();
        delete m_folder;
    }

    // The selection must be 4 or 8 characters; labels need a club number and
    // end the run, so the lists after them do not print.
    void refusals()
    {
        Ledenprint w(m_leden);
        klik(&w, "Command1");
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].text, QStringLiteral("Invoer NPO-vernr. of NPO-lidnr. moet 4 of 8 karakters lang zijn"));
        QCOMPARE(m_dialogs->shown[0].icon, MsgIcon::Critical);

        const QString fee = pdf("2563-contributielijst.pdf");
        w.findChild<QLineEdit *>("Text1")->setText("25630003");
        vink(&w, "Check4");
        vink(&w, "Check6");
        klik(&w, "Command1");
        QCOMPARE(m_dialogs->messages().last(), QStringLiteral("Labels printen alleen voor alle leden van een vereniging"));
        QVERIFY(!QFile::exists(fee));

        // Nothing ticked: only the closing message.
        m_dialogs->shown.clear();
        w.findChild<QCheckBox *>("Check4")->setChecked(false);
        w.findChild<QCheckBox *>("Check6")->setChecked(false);
        klik(&w, "Command1");
        QCOMPARE(m_dialogs->messages(), QStringList{"Printopdracht uitgevoerd!"});

    }

    // A fee typed as a secretary types it is shown, when the box is left, as
    // it is counted, and billed so; what is no amount is refused with a
    // message and the box shows its last fee again. -1: refused.
    void feeBoxes_data()
    {
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<qint64>("centen");
        QTest::newRow("comma") << QStringLiteral("12,5") << qint64(1250);
        QTest::newRow("thousands") << QStringLiteral("1.000,00") << qint64(100000);
        QTest::newRow("letters") << QStringLiteral("abc") << qint64(-1);
    }
    void feeBoxes()
    {
        QFETCH(QString, getypt);
        QFETCH(qint64, centen);
        setDialogService(nullptr);
        qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
        Ledenprint w(m_leden);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *senior = w.findChild<QLineEdit *>("Text2");
        QTest::mouseClick(senior, Qt::LeftButton);
        senior->selectAll();
        QTest::keyClicks(senior, getypt);
        QTest::keyClick(senior, Qt::Key_Tab);
        if (centen < 0) {
            QTRY_COMPARE(typist.teksten.size(), 1);
            QVERIFY(typist.teksten.first().startsWith(QStringLiteral("\"abc\" is geen bedrag.")));
            QTRY_COMPARE(senior->text(), QStringLiteral("0.00 \u20ac"));
            QTRY_VERIFY(senior->hasFocus());
            return;
        }
        QCOMPARE(senior->text(), values::Format(double(centen) / 100.0, "0.00") + QStringLiteral(" \u20ac"));
        QCOMPARE(typist.teksten, QStringList());
        // "Leden tellen": 30 seniors of club 2563 at that fee.
        klik(&w, "Command5");
        QTRY_COMPARE(typist.teksten.size(), 0);
        const QString tekst = pdfText(enige("Aantal-leden-*.pdf"));
        QVERIFY2(tekst.contains(QRegularExpression(
                     "2 +2563 +30 +0 +30 +0 +30 +" + QRegularExpression::escape(values::Format(30.0 * double(centen) / 100.0, "#####0.00")))),
                 qPrintable(tekst));
    }

    // "Leden tellen": every count stands right under the end of its heading.
    void memberCountUnderItsHeadings()
    {
        Ledenprint w(m_leden);
        klik(&w, "Command5");
        const QList<std::pair<QString, QRectF>> woorden = wordBoxes(enige("Aantal-leden-*.pdf"), 1);
        QList<QRectF> koppen, totalen;
        for (const char *kop : {"Leden(sr)", "Jeugdleden", "Totaal", "Combinaties", "Spelende-hokken", "Contributie"})
            for (const auto &[woord, vak] : woorden)
                if (woord == QLatin1String(kop))
                    koppen << vak;
        for (qsizetype i = 0; i < woorden.size(); ++i)
            if (woorden[i].first == QLatin1String("TOTAAL"))
                for (qsizetype j = i + 1; j < woorden.size() && j <= i + 6; ++j)
                    totalen << woorden[j].second;
        QCOMPARE(koppen.size(), 6);
        QCOMPARE(totalen.size(), 6);
        for (int k = 0; k < 6; ++k)
            QVERIFY2(qAbs(koppen[k].right() - totalen[k].right()) < 1.5,
                     qPrintable(QStringLiteral("column %1: heading ends at %2, count at %3")
                                    .arg(k + 1).arg(koppen[k].right()).arg(totalen[k].right())));
    }

    // Member list and fee list of the club, each its own document.
    void memberAndFeeList()
    {
        Grid clubs;
        clubs.setRows(2);
        clubs.setCols(17);
        clubs.setTextMatrix(1, 1, "2563");
        clubs.setTextMatrix(1, 2, "DE SNELLE");
        QVERIFY(clubs.saveGrid(m_folder->file("verenigingen.grd")));
        Ledenprint w(m_leden);
        w.findChild<QLineEdit *>("Text1")->setText("2563");
        w.findChild<QLineEdit *>("Text2")->setText("25.00 €");
        vink(&w, "Check1");
        const QString lijst = pdf("2563-ledenlijst.pdf");
        klik(&w, "Command1");
        // The document name is handed over; the windows keep their own title.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2563-ledenlijst.pdf"));
        QVERIFY(!QGuiApplication::applicationDisplayName().endsWith(".pdf"));
        const QString tekst = pdfText(lijst);
        QVERIFY(tekst.contains("2563: DE SNELLE"));
        QVERIFY(tekst.contains(QRegularExpression("Voorzitter: LID3 +Kerkweg 3")));
        QVERIFY(tekst.contains(QRegularExpression("25630030 +LID30 +Kerkweg 30 +9401AB +ASSEN +525900.0 +063000.0 +01-01-1990")));
        QVERIFY(tekst.contains(QRegularExpression("AANTAL LEDEN: +30 ")));
        QVERIFY(!tekst.contains("10100001"));

        w.findChild<QCheckBox *>("Check1")->setChecked(false);
        vink(&w, "Check6");
        const QString fee = pdf("2563-contributielijst.pdf");
        klik(&w, "Command1");
        // The document name is handed over; the windows keep their own title.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2563-contributielijst.pdf"));
        QVERIFY(!QGuiApplication::applicationDisplayName().endsWith(".pdf"));
        const QString feeTekst = pdfText(fee);
        QVERIFY(feeTekst.contains(QRegularExpression("25630001 +LID1 .* Senior +25.00")));
        QVERIFY(feeTekst.contains(QRegularExpression("TOTAAL CONTRIBUTIE: +750.00")));
        // The closing message names what the run wrote.
        QCOMPARE(m_dialogs->messages().last(),
                 QStringLiteral("Printopdracht uitgevoerd!\n\nGeschreven: ") + QDir::toNativeSeparators(fee));
    }

    // A club that came in with the member import, the club window never
    // opened (no "verenigingen.grd"): the member list takes the club from the
    // club store. A club the store lacks is named and nothing is called done.
    // Keys and clicks as the user gives them, real message boxes.
    void memberListTakesTheClubFromTheStore()
    {
        QVERIFY(!QFile::exists(m_folder->file("verenigingen.grd")));
        setDialogService(nullptr);
        Ledenprint w(m_leden);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.findChild<QCheckBox *>("Check1"), Qt::LeftButton, {}, QPoint(4, 4));
        auto *selectie = w.findChild<QLineEdit *>("Text1");
        selectie->setFocus();
        QTest::keyClicks(selectie, "2563");
        {
            qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
            QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
            QCOMPARE(typist.teksten, QStringList{QStringLiteral("Printopdracht uitgevoerd!\n\nGeschreven: ")
                                                 + QDir::toNativeSeparators(pdf("2563-ledenlijst.pdf"))});
        }
        const QString tekst = pdfText(pdf("2563-ledenlijst.pdf"));
        QVERIFY2(tekst.contains("2563: DE SNELLE"), qPrintable(tekst.left(300)));
        QVERIFY(tekst.contains(QRegularExpression("AANTAL LEDEN: +30 ")));

        // Member 10100001 belongs to club 1010, which the store lacks.
        selectie->selectAll();
        QTest::keyClicks(selectie, "10100001");
        {
            qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
            QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
            QCOMPARE(typist.teksten,
                     QStringList{"Vereniging 1010 staat niet in het verenigingenbestand: de ledenlijst is niet "
                                 "geprint.\n\nVoer de vereniging in bij de verenigingen."});
            QCOMPARE(typist.onverwacht, 0);
        }
        QVERIFY(!QFile::exists(pdf("1010-ledenlijst.pdf")));
    }

    // E-mail list with choice 2: printed and written to the file.
    void emailList()
    {
        Ledenprint w(m_leden);
        w.findChild<QLineEdit *>("Text1")->setText("2563");
        vink(&w, "Check7");
        m_dialogs->inputAnswers << "2";
        const QString lijst = pdf("2563-email-adressen.pdf");
        klik(&w, "Command1");
        const QString tekst = pdfText(lijst);
        QVERIFY(tekst.contains("lid29@example.org"));
        QVERIFY(!tekst.contains("25630002"));
        // The club's addresses: another club's do not replace them.
        const QString csv = m_folder->file("output/2563-e-mailadressen.csv");
        QCOMPARE(QString::fromLatin1(qortest::readAll(csv)).count("\r\n"), 15);
        // One message names both files.
        QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Printopdracht uitgevoerd!\n\nGeschreven: %1\nGeschreven: %2")
                                                        .arg(QDir::toNativeSeparators(lijst), QDir::toNativeSeparators(csv))});
    }

    // Booklets for one member end the run; distance lists for the club.
    void distances()
    {
        Ledenprint w(m_leden);
        w.findChild<QLineEdit *>("Text1")->setText("25630005");
        vink(&w, "Check2");
        vink(&w, "Check3");
        m_dialogs->messageAnswers << MsgResult::No;
        const QString boekje = pdf("25630005-Afstand.pdf");
        klik(&w, "Command1");
        // The document name is handed over; the windows keep their own title.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("25630005-Afstand.pdf"));
        QVERIFY(!QGuiApplication::applicationDisplayName().endsWith(".pdf"));
        const QString tekst = pdfText(boekje);
        QVERIFY(tekst.contains("25630005; LID5"));
        QVERIFY(tekst.contains(QRegularExpression("ROOSENDAAL +150005 +ORLEANS +650123")));
        QVERIFY(!tekst.contains("Kerkweg"));
        QVERIFY(!m_dialogs->sawMessage("Printopdracht uitgevoerd!"));

        w.findChild<QCheckBox *>("Check2")->setChecked(false);
        w.findChild<QLineEdit *>("Text1")->setText("2563");
        const QString lijst = pdf("2563-afstandenlijst.pdf");
        klik(&w, "Command1");
        const QString lijstTekst = pdfText(lijst);
        QVERIFY(lijstTekst.contains("BLADNR: 1 VAN 1 BLADEN."));
        QVERIFY(lijstTekst.contains(QRegularExpression("LID12 +25630012 +150012 +650123")));
    }

    // One sheet of club labels on 3 x 8: every label at its place, the bar
    // code under it.
    void clubLabels()
    {
        Ledenprint w(m_leden);
        w.findChild<QLineEdit *>("Text1")->setText("2563");
        vink(&w, "Check4");
        const QString labels = pdf("2563-labels.pdf");
        klik(&w, "Command1");
        QCOMPARE(pages(labels), 2);  // 30 labels: 24 and 6
        const QList<QPointF> places = wordPlaces(labels, "(2563");
        QCOMPARE(places.size(), 24);
        // Label 5: row 2, column 2.
        const QPointF vijf = places[4];
        QVERIFY(qAbs(vijf.x() - 74 * kPointsPerMm) < 1.5);
        QVERIFY(qAbs(vijf.y() - 49.9 * kPointsPerMm) < 3);
        QVERIFY(qAbs(places[2].x() - 141 * kPointsPerMm) < 1.5);
        QVERIFY(qAbs(places[23].y() - 253.3 * kPointsPerMm) < 3);
        QVERIFY(pdfText(labels).contains(QRegularExpression("9401AB +ASSEN")));
    }

    // Group labels in two copies go twice into their text file; the group list
    // and its file.
    void groups()
    {
        Ledenprint w(m_leden);
        w.findChild<QListWidget *>("List1")->setCurrentRow(0);  // "Voorzitters"
        w.findChild<QRadioButton *>("Option3")->setChecked(true);
        m_dialogs->inputAnswers << "2";
        const QString labels = pdf("Labels-Voorzitters.pdf");
        klik(&w, "Command4");
        QVERIFY(m_dialogs->sawMessage("Printopdracht uitgevoerd!"));
        // The group's own text file: another group's labels do not replace it.
        const QString txt = QString::fromLatin1(qortest::readAll(m_folder->file("output/Labels-Voorzitters.txt")));
        QCOMPARE(txt.count("(2563)  LID3"), 2);
        QVERIFY(pdfText(labels).contains(QRegularExpression("\\(25630003\\) +LID3")));

        const QString lijst = pdf("Lijst-Voorzitters.pdf");
        klik(&w, "Command3");
        // The document name is handed over; the windows keep their own title.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Lijst-Voorzitters.pdf"));
        QVERIFY(!QGuiApplication::applicationDisplayName().endsWith(".pdf"));
        const QString tekst = pdfText(lijst);
        QVERIFY(tekst.contains("Lijst van: Voorzitters"));
        QVERIFY(tekst.contains(QRegularExpression("25630003, LID3 +, Kerkweg 3")));

        klik(&w, "Command7");
        const QString csv = QString::fromLatin1(qortest::readAll(m_folder->file("output/Voorzitters.csv")));
        QVERIFY(csv.startsWith("25630003, LID3"));
        QVERIFY(m_dialogs->sawMessage(" staan de NAW-gegevens van de Voorzitters"));
    }

    // A list file that could not be written is named; nothing says it holds
    // the list.
    void listFileThatCannotBeWritten()
    {
        Ledenprint w(m_leden);
        w.findChild<QListWidget *>("List1")->setCurrentRow(0);  // "Voorzitters"
        {
            faults::FailingWrites vol(faults::Writer::File);
            klik(&w, "Command7");
        }
        QVERIFY(m_dialogs->sawMessage("Voorzitters.csv kon niet worden geschreven"));
        QVERIFY(!m_dialogs->sawMessage(" staan de NAW-gegevens"));
        QVERIFY(!QFile::exists(m_folder->file("output/Voorzitters.csv")));
    }

    // A print that does not get out is named, and no run that printed it
    // ends in "Printopdracht uitgevoerd!": the ticked member list, the group
    // list and the group labels.
    void failedPrintIsNotReportedDone()
    {
        Grid clubs;
        clubs.setRows(2);
        clubs.setCols(17);
        clubs.setTextMatrix(1, 1, "2563");
        QVERIFY(clubs.saveGrid(m_folder->file("verenigingen.grd")));
        Ledenprint w(m_leden);
        w.findChild<QLineEdit *>("Text1")->setText("2563");
        vink(&w, "Check1");
        w.findChild<QListWidget *>("List1")->setCurrentRow(0);  // "Voorzitters"
        for (const char *knop : {"Command1", "Command3", "Command4"}) {
            m_dialogs->shown.clear();
            if (qstrcmp(knop, "Command4") == 0)
                m_dialogs->inputAnswers << "1";   // the copies of the labels
            {
                faults::FailingWrites kapot(faults::Writer::Printer);
                klik(&w, knop);
            }
            QVERIFY2(m_dialogs->sawMessage("Het afdrukken is mislukt."), qPrintable(QString::fromLatin1(knop) + m_dialogs->messages().join(u'|')));
            QVERIFY2(!m_dialogs->sawMessage("Printopdracht uitgevoerd!"), knop);
        }
        // The next run that gets out says so again.
        m_dialogs->shown.clear();
        klik(&w, "Command3");
        QVERIFY(m_dialogs->sawMessage("Printopdracht uitgevoerd!"));
    }

    void memberCount()
    {
        Ledenprint w(m_leden);
        w.findChild<QLineEdit *>("Text2")->setText("10,00 €");
        klik(&w, "Command5");
        const QString tekst = pdfText(enige("Aantal-leden-*.pdf"));
        QVERIFY(tekst.contains(QRegularExpression("1 +1010 +1 +0 +1 +0 +0 +10.00")));
        QVERIFY(tekst.contains(QRegularExpression("2 +2563 +30 +0 +30 +0 +30 +300.00")));
        QVERIFY(tekst.contains(QRegularExpression("TOTAAL +31 +0 +31 +0 +30 +310.00")));
    }

    void ageStructureWindow()
    {
        LeeftijdsopbouwVenster w(m_leden);
        const int jaren = QDate::currentDate().year() - 1990;
        const int band = jaren / 5 + 1;
        QCOMPARE(w.tabel().textMatrix(band, 1), QStringLiteral("30"));
        QCOMPARE(w.tabel().textMatrix(band, 2), QStringLiteral("100"));
        QCOMPARE(w.gemiddelde(), QStringLiteral("Gemiddelde leeftijd is:  %1 jaar").arg(jaren));
        QVERIFY(w.afdrukken());
        const QString afdruk = enige("Leeftijdsopbouw leden*.pdf");
        const int vanaf = 5 * (band - 1);
        QVERIFY(pdfText(afdruk).contains(QStringLiteral("%1-%2 jaar").arg(vanaf, 2, 10, QLatin1Char('0')).arg(vanaf + 4, 2, 10, QLatin1Char('0'))));
        // A print that does not get out is named.
        {
            faults::FailingWrites kapot(faults::Writer::Printer);
            klik(&w, "Command2");
        }
        QVERIFY(m_dialogs->sawMessage("Het afdrukken is mislukt."));

        klik(&w, "Command3");
        QVERIFY(!w.findChild<QPushButton *>("Command2")->isEnabled());
        QCOMPARE(w.tabel().rows(), 2);  // the member without a birth date makes no club row
        QCOMPARE(w.tabel().textMatrix(1, 0), QStringLiteral("2563"));
        QCOMPARE(w.tabel().textMatrix(1, 5), QStringLiteral("30"));
        const QString xlsx = m_folder->file("output/Leeftijdsopbouw.xlsx");
        QVERIFY(qortest::readAll(xlsx).startsWith("PK"));
        QVERIFY(m_dialogs->sawMessage("Gegevens leeftijdsopbouw zijn opgeslagen in Exel-bestand:  \n\n" + xlsx));
    }

    // One run, one file per list: member list, fee list and e-mail list each
    // under its own name, none over another, each also on the chosen printer.
    void oneRunOneFilePerList()
    {
        Grid clubs;
        clubs.setRows(2);
        clubs.setCols(17);
        clubs.setTextMatrix(1, 1, "2563");
        QVERIFY(clubs.saveGrid(m_folder->file("verenigingen.grd")));
        qortest::TestPrintersGuard printers({QStringLiteral("Kantoor")}, m_folder->path());
        QVERIFY(printer().kiesPrinter(QStringLiteral("Kantoor")));
        Ledenprint w(m_leden);
        w.findChild<QLineEdit *>("Text1")->setText("2563");
        for (const char *vinkje : {"Check1", "Check6", "Check7"})
            vink(&w, vinkje);
        m_dialogs->inputAnswers << "1";
        klik(&w, "Command1");
        printer().forgetOutput();
        const QString leden = pdfText(pdf("2563-ledenlijst.pdf"));
        QVERIFY2(leden.contains(QRegularExpression("25630030 +LID30")), qPrintable(leden.left(600)));
        QVERIFY(pdfText(pdf("2563-contributielijst.pdf")).contains("TOTAAL CONTRIBUTIE:"));
        QVERIFY(pdfText(pdf("2563-email-adressen.pdf")).contains("lid29@example.org"));
        QCOMPARE(printers.printers->documenten,
                 (QStringList{"2563-ledenlijst.pdf", "2563-contributielijst.pdf", "2563-email-adressen.pdf"}));
        QVERIFY(pdfText(printers.printers->jobs.value(1)).contains("TOTAAL CONTRIBUTIE:"));
        QVERIFY(m_dialogs->sawMessage("Printopdracht uitgevoerd!"));
    }

    // A session with no printer writes its PDFs; a job the printer refuses is
    // said, resets the bar, and leaves the printer ready for the next.
    void noPrinterAndAFailedJobLeaveTheNextReady()
    {
        printer().forgetOutput();
        Ledenprint w(m_leden);
        w.findChild<QLineEdit *>("Text1")->setText("2563");
        vink(&w, "Check2");
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command1");
        QVERIFY(pdfText(pdf("25639999-Afstand.pdf")).contains("25630005; LID5"));
        QVERIFY(!m_dialogs->sawMessage("Het afdrukken is mislukt"));

        qortest::TestPrintersGuard printers({QStringLiteral("Kantoor")}, m_folder->path());
        QVERIFY(printer().kiesPrinter(QStringLiteral("Kantoor")));
        printers.printers->weigeren = true;
        m_dialogs->shown.clear();
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command1");
        QVERIFY(m_dialogs->sawMessage("heeft \"25639999-Afstand.pdf\" niet aangenomen"));
        QCOMPARE(w.findChild<QProgressBar *>()->value(), 0);

        printers.printers->weigeren = false;
        m_dialogs->shown.clear();
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&w, "Command1");
        QCOMPARE(printers.printers->jobs.size(), 1);
        QVERIFY(pdfText(printers.printers->jobs.at(0)).contains("25630005; LID5"));
        QVERIFY(!m_dialogs->sawMessage("niet aangenomen"));
        printer().forgetOutput();
    }

    // A long name on an address label is cut to its own label: nothing runs
    // into the label beside it.
    void longNameStaysOnItsLabel()
    {
        qortest::addLid({{NPOlidnr, "25630031"}, {Naam, "VAN DER HOEVEN-DE GROOT-VAN BERGENHENEGOUWEN EN ZONEN"},
                         {Adres, "Kerkweg 31"}, {Postcode, "9401AB"}, {Woonplaats, "ASSEN"}, {NPOvernr, "2563"}});
        Ledenprint w(m_leden);
        w.findChild<QLineEdit *>("Text1")->setText("2563");
        vink(&w, "Check4");
        klik(&w, "Command1");
        const QString labels = pdf("2563-labels.pdf");
        const auto woorden = wordBoxes(labels, 2);
        QVERIFY(std::any_of(woorden.begin(), woorden.end(), [](const auto &w) { return w.first.startsWith("HOEVEN"); }));
        // Column 2 starts at 74.5 mm: a word of column 1 ends before it.
        for (const auto &[woord, vak] : woorden)
            if (vak.left() < 70 * kPointsPerMm)
                QVERIFY2(vak.right() < 72 * kPointsPerMm, qPrintable(woord));
    }
};

QTEST_MAIN(TestGuiLedenprint)
#include "tst_gui_ledenprint.moc"
