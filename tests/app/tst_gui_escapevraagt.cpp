// Windows that hold typed work not yet stored: Escape and the close box ask
// before they drop it, "Nee" (the default, Enter) keeps the window with what
// was typed, "Ja" closes it and nothing of it is stored. Closed without
// typed work they ask nothing. One table over the direct-debit window, the
// loft-ring register (a ring series not yet added) and the championship
// print window (its number of champions); the fee window, which stores what
// is confirmed at once, asks nothing on Escape.
// A cell still being typed when the close box is clicked is typed work in
// every window, also in one that stores what is confirmed at once: the
// question comes first, "Nee" opens the cell again with what was typed,
// "Ja" stores nothing of it.

#include "berichtensupport.h"
#include "coresupport.h"
#include "hokringsupport.h"

#include "championships/definitions.h"
#include "championships/windows/printkamp.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/stores.h"
#include "members/contributie.h"
#include "members/hokringen.h"
#include "members/windows/contributie.h"
#include "members/windows/hokring.h"
#include "members/windows/incasso.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/releasesites.h"
#include "race_setup/windows/losplaats.h"
#include "testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace qor;

namespace {

// A window of the table: made on a fixture of its own, its work typed as the
// user types it, and what must not be stored after "Ja" checked.
struct Venster {
    std::function<std::unique_ptr<QDialog>()> maken;
    std::function<void(QDialog &)> typen;
    std::function<void(QDialog &)> getyptBewaard;   // after "Nee": still on screen
    std::function<void()> nietsBewaard;               // after "Ja"
};

void typInVak(QDialog &w, const char *naam, const QString &tekst)
{
    auto *vak = w.findChild<QLineEdit *>(QString::fromLatin1(naam));
    QVERIFY2(vak, naam);
    vak->setFocus();
    vak->selectAll();
    QTest::keyClicks(vak, tekst);
}

QString ini(const char *sectie, const char *sleutel)
{
    return leesini(inipad(), QString::fromLatin1(sectie), QString::fromLatin1(sleutel));
}

Grid &ledenTabel()
{
    static Grid leden;
    leden.setCols(3);
    leden.setRows(2);
    leden.setTextMatrix(1, 1, QStringLiteral("21001001"));
    leden.setTextMatrix(1, 2, QStringLiteral("JANSEN"));
    leden.setCurrent(1, 1);
    return leden;
}

// The fee window stores each count as it is confirmed: closing it drops
// nothing, so it only takes part in the rows without typed work.
Venster contributie()
{
    return {[] { return std::make_unique<members::FContributie>(&ledenTabel(), nullptr); }, {}, {}, {}};
}

Venster incasso()
{
    return {[] {
                qortest::fixture(schrijfini(inipad(), "Incasso", "Incassant ID", "NL98ZZZ123")
                                     && schrijfini(inipad(), "Incasso", "Datum incasso", "15-03-2025"),
                                 QStringLiteral("ini"));
                return std::make_unique<members::Incasso>();
            },
            [](QDialog &w) {
                typInVak(w, "Text1", QStringLiteral("NL11ZZZ999"));
                typInVak(w, "Text4", QStringLiteral("1-4-2025"));
            },
            [](QDialog &w) {
                QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QStringLiteral("NL11ZZZ999"));
            },
            [] {
                QCOMPARE(ini("Incasso", "Incassant ID"), QStringLiteral("NL98ZZZ123"));
                // Written while it was typed, put back when it was dropped.
                QCOMPARE(ini("Incasso", "Datum incasso"), QStringLiteral("15-03-2025"));
                QCOMPARE(globals().incassantid, QStringLiteral("NL98ZZZ123"));
            }};
}

Venster hokring()
{
    return {[] {
                globals().inkorflokaal = QStringLiteral("2563");
                openbasisbestanden();
                qortest::fixture(qortest::voegLidToe(shared().lid, QStringLiteral("25630123"), QStringLiteral("JANSEN"))
                                     && qortest::voegDuifToe(shared().hok, qortest::duif({}, {}, QStringLiteral("2563")),
                                                             QString::fromUtf16(hokringen::kMarkerSleutel)),
                                 QStringLiteral("lid en hokring"));
                return std::make_unique<Hokring>();
            },
            [](QDialog &w) {
                typInVak(w, "Text2", QStringLiteral("26"));
                typInVak(w, "Text3", QStringLiteral("1234501"));
            },
            [](QDialog &w) {
                QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("Text3"))->text(), QStringLiteral("1234501"));
                QVERIFY(shared().hok.isOpen());
            },
            [] {
                // Closed: the stores too; no ring of the series was added.
                QVERIFY(!shared().hok.isOpen());
                openbasisbestanden();
                QVERIFY(!qortest::zoekDuif(shared().hok, QStringLiteral("26-1234501")));
            }};
}

Venster printkamp()
{
    return {[] {
                static Grid vskamp;
                kampioen::tabelInrichten(vskamp);
                return std::make_unique<Printkamp>(vskamp, QStringLiteral("A01"), QStringLiteral("A01 Afdeling"));
            },
            [](QDialog &w) { typInVak(w, "Text1", QStringLiteral("25")); },
            [](QDialog &w) {
                QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QStringLiteral("25"));
            },
            [] { QCOMPARE(ini("Kampioenschap printen", "Kampioenen"), QString()); }};
}

// A window with a table: made on a fixture of its own, a cell opened and
// typed into as the user does, and the stores read back after "Ja".
struct CelVenster {
    std::function<std::unique_ptr<QDialog>()> maken;
    std::function<void(QDialog &)> celOpenen;   // leaves the keys in a cell of the table
    QString tekst;
    std::function<void()> nietsBewaard;
};

CelVenster contributieCel()
{
    return {[] { return std::make_unique<members::FContributie>(&ledenTabel(), nullptr); },
            [](QDialog &w) {
                auto *v = w.findChild<GridView *>(QStringLiteral("VScontributie"));
                QVERIFY(v);
                v->setCurrentIndex(v->indexOf(1, members::contributie::Aantal));
                v->setFocus();
            },
            QStringLiteral("7"),
            [] {
                // No count is kept for the member: nothing was confirmed.
                Grid tarief;
                QCOMPARE(members::contributie::tariefLaden(tarief), QString());
                QCOMPARE(tarief.textMatrix(1, members::contributie::Aantal), QStringLiteral("0"));
            }};
}

// The release sites store every confirmed site at once; a site still being
// typed was stored by closing.
CelVenster losplaatsCel()
{
    return {[] {
                losplaats::ontladen();
                globals().taakgesloten = -1;
                return std::make_unique<Losplaats>();
            },
            [](QDialog &w) {
                QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
                QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            },
            QStringLiteral("LAON"),
            [] {
                QVERIFY(!qortest::readAll(losplaats::bestand()).contains("LAON"));
                losplaats::ontladen();
            }};
}

} // namespace

Q_DECLARE_METATYPE(Venster)
Q_DECLARE_METATYPE(CelVenster)

class TestEscapeVraagt : public QObject {
    Q_OBJECT
    std::unique_ptr<qortest::ProgramFolder> m_folder;

private slots:
    void init()
    {
        resetShared();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        setDialogService(nullptr);
    }
    void cleanup()
    {
        resetShared();
        m_folder.reset();
    }

    void typedWorkIsDroppedOnlyAfterTheQuestion_data()
    {
        QTest::addColumn<Venster>("venster");
        QTest::addColumn<bool>("sluitknop");   // the close box, else Escape
        const std::pair<const char *, Venster> vensters[] = {
            {"incasso", incasso()}, {"hokring", hokring()}, {"printkamp", printkamp()}};
        for (const auto &[naam, v] : vensters) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Escape").arg(QLatin1String(naam)))) << v << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, close box").arg(QLatin1String(naam)))) << v << true;
        }
    }
    void typedWorkIsDroppedOnlyAfterTheQuestion()
    {
        QFETCH(Venster, venster);
        QFETCH(bool, sluitknop);
        std::unique_ptr<QDialog> w = venster.maken();
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        venster.typen(*w);
        const auto sluiten = [&w, sluitknop] {
            if (sluitknop)
                w->close();
            else
                qortest::escape();
        };
        qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
        sluiten();
        QTRY_COMPARE(typist.teksten.size(), 1);
        QVERIFY2(typist.teksten.first().contains(QStringLiteral("niet opgeslagen")), qPrintable(typist.teksten.first()));
        QVERIFY(w->isVisible());
        venster.getyptBewaard(*w);
        typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Ja")));
        sluiten();
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(typist.teksten.size(), 2);
        QCOMPARE(typist.onverwacht, 0);
        venster.nietsBewaard();
    }

    void aCellBeingTypedIsAskedAboutOnClosing_data()
    {
        QTest::addColumn<CelVenster>("venster");
        QTest::newRow("contributie") << contributieCel();
        QTest::newRow("losplaats") << losplaatsCel();
    }
    void aCellBeingTypedIsAskedAboutOnClosing()
    {
        QFETCH(CelVenster, venster);
        std::unique_ptr<QDialog> w = venster.maken();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        venster.celOpenen(*w);
        qortest::typen(venster.tekst);
        auto *v = w->findChild<GridView *>();
        QVERIFY(v && v->bezigMetBewerken());

        qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
        QVERIFY(!w->close());
        QCOMPARE(typist.teksten.size(), 1);
        QVERIFY2(typist.teksten.first().contains(QStringLiteral("Wat in de cel is getypt")),
                 qPrintable(typist.teksten.first()));
        QVERIFY(w->isVisible());
        QLineEdit *cel = nullptr;
        QTRY_VERIFY((cel = qobject_cast<QLineEdit *>(QApplication::focusWidget())) && v->isAncestorOf(cel));
        QCOMPARE(cel->text(), venster.tekst);

        typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Ja")));
        QVERIFY(w->close());
        QCOMPARE(typist.teksten.size(), 2);
        QCOMPARE(typist.onverwacht, 0);
        venster.nietsBewaard();
    }

    // Without typed work the same windows close on Escape at once.
    void nothingTypedNothingAsked_data()
    {
        QTest::addColumn<Venster>("venster");
        QTest::newRow("contributie") << contributie();
        QTest::newRow("incasso") << incasso();
        QTest::newRow("hokring") << hokring();
        QTest::newRow("printkamp") << printkamp();
    }
    void nothingTypedNothingAsked()
    {
        QFETCH(Venster, venster);
        std::unique_ptr<QDialog> w = venster.maken();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        qortest::Berichtentypist typist;
        qortest::escape();
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(typist.teksten, QStringList());
    }
};

QTEST_MAIN(TestEscapeVraagt)
#include "tst_gui_escapevraagt.moc"
