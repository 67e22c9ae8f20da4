/*
 * Checks kixcode, which builds the text of a KIX bar code from an address line and a postcode, and
 * naamopuitslag, which gives the printed name of a member. The first runs from a table of address,
 * postcode and expected text. The second takes no argument and reads the current record of the
 * shared member store, so its test builds that store and seeks a record before each call.
 */
#include "core/kix.h"
#include "core/shared.h"

#include "coresupport.h"

#include <QTest>

using namespace qor;

class TestKix : public QObject {
    Q_OBJECT

private slots:
    void kix_data()
    {
        QTest::addColumn<QString>("adres");
        QTest::addColumn<QString>("postcode");
        QTest::addColumn<QString>("kix");
        QTest::newRow("number") << "Dorpsstraat 12" << "1234AB" << "1234AB12";
        QTest::newRow("letter after blank") << "Dorpsstraat 12 a" << "1234AB" << "1234AB12XA";
        // One X opens the addition after the house number, and the dash is taken up in it: 12-3
        // becomes 12X3, not 12X-3.
        QTest::newRow("dash and digit") << "Dorpsstraat 12-3" << "1234AB" << "1234AB12X3";
        QTest::newRow("letters attached") << "Dorpsstraat 12ab" << "1234AB" << "1234AB12XAB";
        QTest::newRow("no blank before number") << "Dorpsstraat12" << "1234AB" << "1234AB";
        QTest::newRow("digit in street name") << "2e Dorpsstraat 7" << "1234AB" << "1234AB7";
        QTest::newRow("postcode with blank") << "  Dorpsstraat 12  " << "1234 AB" << "1234AB12";
        QTest::newRow("postcode five long") << "Dorpsstraat 12" << "1234A" << "";
        // Eight characters as typed and seven without the blank. The postcode must be six long
        // once blanks are out, else the whole code is empty, house number included.
        QTest::newRow("postcode eight long") << "Dorpsstraat 12" << "1234 ABC" << "";
        QTest::newRow("no address") << "" << "1234AB" << "1234AB";
        // The addition ends after six counted characters ("X" with the first one
        // counts once).
        QTest::newRow("long addition") << "Dorpsstraat 12abcdefgh" << "1234AB" << "1234AB12XABCDEF";
        // Here the blank is the first of the six counted characters and brings the X, which leaves
        // room for five letters, A to E.
        QTest::newRow("long addition after blank") << "Dorpsstraat 12 abcdefgh" << "1234AB" << "1234AB12XABCDE";
        // Only the bar code's symbols 0-9 and A-Z ever reach the label.
        QTest::newRow("lower-case postcode") << "Dorpsstraat 12" << "1234ab" << "1234AB12";
        QTest::newRow("bracket is no letter") << "Dorpsstraat 12[b" << "1234AB" << "1234AB12XB";
        // The blank has already opened the addition, so the X stays although é adds nothing after
        // it.
        QTest::newRow("accented letter skipped") << "Dorpsstraat 12 é" << "1234AB" << "1234AB12X";
        QTest::newRow("postcode not digits and letters") << "Dorpsstraat 12" << "12A4 B!" << "";
    }

    void kix()
    {
        QFETCH(QString, adres);
        QFETCH(QString, postcode);
        QFETCH(QString, kix);
        QCOMPARE(kixcode(adres, postcode), kix);
    }

    // The printed name comes from "Naam op uitslag", else from "Naam" when that
    // is blank; neither is trimmed.
    void printedName()
    {
        qortest::ProgramFolder folder;
        qortest::freshProgram(folder);
        resetShared();
        RecordStore &lid = shared().lid;
        lid.setLayout(QStringLiteral("X$*8$*30$*30"));
        lid.setFileName(folder.file(QStringLiteral("lid")));
        QVERIFY(lid.create());
        lid.setFieldName(1, QStringLiteral("NPO-lidnr"));
        lid.setFieldName(2, QStringLiteral("Naam"));
        lid.setFieldName(3, QStringLiteral("Naam op uitslag"));
        const QList<QStringList> leden = {
            {QStringLiteral("04010001"), QStringLiteral("JANSEN P."), QStringLiteral(" Comb. Jansen")},
            {QStringLiteral("04010002"), QStringLiteral(" DE VRIES"), QStringLiteral("   ")},
            {QStringLiteral("04010003"), QStringLiteral("BAKKER"), QString()},
        };
        for (const QStringList &l : leden) {
            lid.addNew();
            lid.setField(QStringLiteral("NPO-lidnr"), l.at(0));
            lid.setField(QStringLiteral("Naam"), l.at(1));
            lid.setField(QStringLiteral("Naam op uitslag"), l.at(2));
            QVERIFY(lid.update());
        }
        // The member number must be the index before the seeks below. A seek that returns 0 has
        // found its record and made it the current one, which naamopuitslag reads.
        lid.setIndex(QStringLiteral("NPO-lidnr"));
        QCOMPARE(lid.seek(QStringLiteral("04010001")), 0);
        QCOMPARE(naamopuitslag(), QStringLiteral(" Comb. Jansen"));
        QCOMPARE(lid.seek(QStringLiteral("04010002")), 0);
        QCOMPARE(naamopuitslag(), QStringLiteral(" DE VRIES"));
        QCOMPARE(lid.seek(QStringLiteral("04010003")), 0);
        QCOMPARE(naamopuitslag(), QStringLiteral("BAKKER"));
        // The shared store outlives this function but the folder object does not, so the store is
        // dropped first.
        resetShared();
    }
};

QTEST_GUILESS_MAIN(TestKix)
#include "tst_kix.moc"
