#include "platform/windows/knopstijl.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

using namespace qor;

// Button captions too long for their buttons stay readable.
class TestGuiKnopstijl : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setStyle(new Knopstijl); }
    void captionLines_data();
    void captionLines();
};

namespace {

// The pixel rows and columns of the button that hold caption ink, as
// (first row, last row, first column, last column).
QRect inkt(QPushButton &knop)
{
    QImage beeld(knop.size(), QImage::Format_RGB32);
    knop.render(&beeld);
    const QColor tekstkleur = knop.palette().color(QPalette::ButtonText);
    QRect r;
    for (int y = 3; y < beeld.height() - 3; ++y)
        for (int x = 3; x < beeld.width() - 3; ++x) {
            const QColor c = beeld.pixelColor(x, y);
            if (qAbs(c.lightness() - tekstkleur.lightness()) < 60)
                r |= QRect(x, y, 1, 1);
        }
    return r;
}

} // namespace

void TestGuiKnopstijl::captionLines_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QSize>("maat");
    QTest::addColumn<int>("regels");
    QTest::newRow("fits on one line") << "Klaar / OK" << QSize(150, 30) << 1;
    QTest::newRow("too long, tall button") << "<--- Ringenserie toevoegen" << QSize(130, 46) << 2;
    QTest::newRow("too long, low button") << "Gegevens duiven  naar Zezaridov sturen ( klik hier )" << QSize(240, 24) << 1;
}

void TestGuiKnopstijl::captionLines()
{
    QFETCH(QString, tekst);
    QFETCH(QSize, maat);
    QFETCH(int, regels);
    QPushButton knop(tekst);
    knop.resize(maat);
    const QRect r = inkt(knop);
    QVERIFY(!r.isEmpty());
    const int regelhoogte = knop.fontMetrics().height();
    // The whole caption lies inside the button, over the lines expected.
    QVERIFY2(r.left() > 3 && r.right() < maat.width() - 4, qPrintable(QStringLiteral("ink from %1 to %2")
                                                                         .arg(r.left()).arg(r.right())));
    if (regels == 1)
        QVERIFY(r.height() <= regelhoogte);
    else
        QVERIFY(r.height() > regelhoogte);
}

QTEST_MAIN(TestGuiKnopstijl)
#include "tst_gui_knopstijl.moc"
