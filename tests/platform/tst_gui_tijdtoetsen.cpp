/*
 * Types text key by key into a date-time box prepared by tijdtoetsenKoppelen(), and checks that
 * the box ends at the value the text shows. A row gives the display format, the text, the expected
 * value and sometimes a key to press first. The box starts from a fixed value that differs from
 * each expected one, so typing that changes nothing fails.
 */
#include "platform/windows/tijdtoetsen.h"

#include <QDateTimeEdit>
#include <QKeySequence>
#include <QTest>

using namespace qor;

// Dates and times typed into a date-time box as the box shows them.
class TestGuiTijdtoetsen : public QObject {
    Q_OBJECT
private slots:
    void typedAsShown_data();
    void typedAsShown();
};

void TestGuiTijdtoetsen::typedAsShown_data()
{
    QTest::addColumn<QString>("formaat");
    QTest::addColumn<QString>("getypt");
    QTest::addColumn<QDateTime>("verwacht");
    QTest::addColumn<QKeySequence>("eerst");   // pressed first, the cursor left in the middle
    const QDateTime ochtend(QDate(2025, 11, 14), QTime(8, 5, 7));
    QTest::newRow("every part full") << "dd-MM-yyyy HH:mm:ss" << "14-11-2025 08:05:07" << ochtend << QKeySequence();
    QTest::newRow("digits only") << "dd-MM-yyyy HH:mm:ss" << "14112025080507" << ochtend << QKeySequence();
    // A separator ends a part early: "8:5:7" must become 08:05:07, without the 5 being taken as a
    // second digit of the hour.
    QTest::newRow("parts of one digit") << "dd-MM-yyyy HH:mm:ss" << "14-11-2025 8:5:7" << ochtend << QKeySequence();
    QTest::newRow("one digit day and month")
        << "dd-MM-yyyy HH:mm:ss" << "4-1-2025 18:05:07" << QDateTime(QDate(2025, 1, 4), QTime(18, 5, 7)) << QKeySequence();
    QTest::newRow("format with two blanks, one typed")
        << "dd-MM-yyyy  HH:mm:ss" << "14-11-2025 08:05:07" << ochtend << QKeySequence();
    QTest::newRow("format with two blanks, two typed")
        << "dd-MM-yyyy  HH:mm:ss" << "14-11-2025  08:05:07" << ochtend << QKeySequence();
    QTest::newRow("short year") << "dd-MM-yy  HH:mm:ss" << "14-11-25 08:05:07" << ochtend << QKeySequence();
    // The midnight in the expected value only fills the QDateTime; the time is not compared for
    // this format.
    QTest::newRow("date only")
        << "dd/MM/yy" << "03/04/25" << QDateTime(QDate(2025, 4, 3), QTime(0, 0)) << QKeySequence();
    QTest::newRow("Home, then digits only") << "dd-MM-yyyy HH:mm:ss" << "12122026093000"
                                             << QDateTime(QDate(2026, 12, 12), QTime(9, 30)) << QKeySequence(Qt::Key_Home);
    // Select all, as in any text, and the whole date-time typed over it.
    QTest::newRow("select all, then digits only")
        << "dd-MM-yyyy HH:mm:ss" << "19122026083000" << QDateTime(QDate(2026, 12, 19), QTime(8, 30))
        << QKeySequence(QKeySequence::SelectAll);
}

void TestGuiTijdtoetsen::typedAsShown()
{
    QFETCH(QString, formaat);
    QFETCH(QString, getypt);
    QFETCH(QDateTime, verwacht);
    QFETCH(QKeySequence, eerst);
    QDateTimeEdit box;
    box.setDisplayFormat(formaat);
    box.setDateTime(QDateTime(QDate(2026, 12, 15), QTime(16, 34, 0)));
    tijdtoetsenKoppelen(&box);
    box.show();
    box.setFocus();
    // Key events go to the box as typed input, so it must be active and have the focus first.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QTRY_VERIFY(box.hasFocus());
    if (!eerst.isEmpty()) {
        // Starts in the hour, so the digits come out right only if the key takes the typing back
        // to the day.
        box.setCurrentSection(QDateTimeEdit::HourSection);
        QTest::keySequence(&box, eerst);
    }
    // Typed as on a keyboard: the ":" with Shift held down.
    for (const QChar c : getypt) {
        if (c == QLatin1Char(':')) {
            QTest::keyPress(&box, Qt::Key_Shift);
            QTest::keyClick(&box, c.toLatin1(), Qt::ShiftModifier);
            QTest::keyRelease(&box, Qt::Key_Shift);
        } else {
            QTest::keyClick(&box, c.toLatin1());
        }
    }
    QCOMPARE(box.date(), verwacht.date());
    // A format without hours gives the keys no time to set, so only the date counts there.
    if (box.displayedSections() & QDateTimeEdit::HourSection)
        QCOMPARE(box.time(), verwacht.time());
}

QTEST_MAIN(TestGuiTijdtoetsen)
#include "tst_gui_tijdtoetsen.moc"
