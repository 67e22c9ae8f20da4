/*
 * Checks the conversions between text and numbers, amounts, dates and times, mostly with a table
 * of rows for each test function. Two ways of reading stand side by side: the lenient one (Val,
 * wholeVal, centen with one argument) takes what it can from the text, while the checked one
 * (wholeNumber, realNumber, centen with limits) returns false and leaves the caller's variable
 * alone. The writing side covers rounding, number and date patterns and padding. The tests share
 * no state, so their order does not matter.
 */
#include "platform/checkednumber.h"
#include "platform/values.h"
#include "platform/values_decimal.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

using namespace qor::values;

class TestValues : public QObject {
    Q_OBJECT
private slots:
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // Blanks are skipped even between digits and reading stops at the first character that
        // does not fit: " 12 34abc" becomes 1234. Val reports no error, so 0 can also mean that
        // there was no number at all.
        QTest::newRow("blanks inside digits") << " 12 34abc" << 1234.0;
        QTest::newRow("exponent") << "-1.5e2" << -150.0;
        QTest::newRow("exponent D") << "2D3" << 2000.0;
        // An exponent letter without digits after it adds nothing.
        QTest::newRow("exponent without digits") << "7e" << 7.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("comma stops") << "12,5" << 12.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("sign then blank") << " - 5" << -5.0;
        QTest::newRow("plus") << "+42" << 42.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("sign twice") << "--5" << 0.0;
        QTest::newRow("tab and newline") << "\t1\n2" << 12.0;
        QTest::newRow("hex") << "&H1F" << 31.0;
        // FFFF is 65535, which as a signed 16-bit number is -1.
        QTest::newRow("hex 16-bit wraps") << "&HFFFF" << -1.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("coordinate") << "+052123.45" << 52123.45;
        // Beyond a double: too large is infinite (no checked conversion takes
        // it), too small is 0.
        QTest::newRow("overflow") << "1e999" << HUGE_VAL;
        QTest::newRow("negative overflow") << "-1e99999" << -HUGE_VAL;
        // 400 digits without an exponent: the size of the number counts, not only the exponent as
        // written.
        QTest::newRow("overflow by its digits") << QString(400, u'9') << HUGE_VAL;
        // This is 1e395, still too large for a double although the digits are small. In the last
        // row 123456e-400 is about 1.2e-395 and becomes 0 despite its large digits. Judging by the
        // exponent or the digits alone would be wrong for numbers near the limits.
        QTest::newRow("small digits, huge exponent") << "0.00001e400" << HUGE_VAL;
        QTest::newRow("underflow") << "1e-99999" << 0.0;
        QTest::newRow("large digits, tiny exponent") << "123456e-400" << 0.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(Val(text), expected);
    }

    void valCommaAndInt()
    {
        QCOMPARE(ValComma("12,5"), 12.5);
        // The E of EUR looks like the start of an exponent, but no digits follow, so -4.25 stays.
        QCOMPARE(ValComma("-4,25 EUR"), -4.25);
        QCOMPARE(ValInt("12.9x"), qint64(12));
        // Cut off towards zero; rounding down would give -13.
        QCOMPARE(ValInt("-12.9"), qint64(-12));
    }

    // Numbers from outside files: refused when they do not fit, never
    // wrapped, clamped or converted with undefined behaviour.
    void wholeNumbers_data()
    {
        // In a refused row the value is -1, which is what the test puts in the variable
        // beforehand.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("value");
        QTest::newRow("plain") << "12" << true << qint64(12);
        QTest::newRow("blanks") << " 7 " << true << qint64(7);
        // An empty text counts as 0 and is accepted, unlike "abc". A caller for whom empty means
        // missing has to test for that itself.
        QTest::newRow("empty is 0") << "" << true << qint64(0);
        // Text loses its fraction, whereas the overload for a double rounds (see
        // checkedConversions).
        QTest::newRow("fraction truncated") << "2.9" << true << qint64(2);
        // Both limits belong to the range: 32767 is taken, 32768 is not.
        QTest::newRow("upper bound") << "32767" << true << qint64(32767);
        QTest::newRow("one beyond") << "32768" << false << qint64(-1);
        QTest::newRow("huge exponent") << "1e20" << false << qint64(-1);
        QTest::newRow("beyond 64 bits") << "1e300" << false << qint64(-1);
        QTest::newRow("negative") << "-1" << false << qint64(-1);
        QTest::newRow("trailing text") << "12abc" << false << qint64(-1);
        QTest::newRow("not a number") << "abc" << false << qint64(-1);
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, value);
        qint64 v = -1;
        QCOMPARE(wholeNumber(text, 0, 32767, &v), ok);
        QCOMPARE(v, value);
    }

    // Val and IsNumeric skip the same blanks around a number.
    void leadingBlanksReadAlike_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("CR") << "\r12";
        QTest::newRow("TAB") << "\t12";
        QTest::newRow("CR LF around") << "\r\n12\r\n";
        QTest::newRow("TAB and blank") << "\t 12\t";
    }
    void leadingBlanksReadAlike()
    {
        QFETCH(QString, text);
        double v = 0;
        // IsNumeric, Val and wholeNumber are asked about the same text. If one of them skipped
        // fewer kinds of blank, a field could pass the check and then be read as another number.
        QVERIFY(IsNumeric(text, &v));
        QCOMPARE(v, 12.0);
        QCOMPARE(Val(text), 12.0);
        qint64 n = 0;
        QVERIFY(wholeNumber(text, 0, 100, &n));
        QCOMPARE(n, qint64(12));
    }

    // Numbers already read (binary fields, Val's result) go through the same
    // check: rounded as CLng rounds, refused when they do not fit the field.
    void checkedConversions()
    {
        double d0 = -1;
        qint64 n = -1;
        // The range is tested after rounding. 2147483647.5 lies below 2^31 but rounds up to it,
        // and so no longer fits.
        QVERIFY(!wholeNumber(2147483647.5, -2147483648LL, 2147483647LL, &n));   // rounds to 2^31
        QVERIFY(wholeNumber(2147483646.5, -2147483648LL, 2147483647LL, &n));     // half to even
        QCOMPARE(n, qint64(2147483646));
        n = -1;
        // None of these can be converted to 64 bits: 9.3e18 is just above 2^63, about 9.22e18, and
        // NaN fails every comparison. They must be refused before the conversion, which is
        // undefined for them in C++.
        for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL, 9.3e18, 1e30})
            QVERIFY(!wholeNumber(v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), &n));
        QCOMPARE(n, qint64(-1));
        // wholeVal returns a fallback when the number does not fit: 0, or the fourth argument when
        // it is given. With -1 as fallback and 0 as lower limit, a caller can tell a refusal from
        // a real 0.
        QCOMPARE(wholeVal(QStringLiteral("1e30"), 0, 9999), qint64(0));
        QCOMPARE(wholeVal(QStringLiteral("1e99999"), 0, 9999, -1), qint64(-1));
        QVERIFY(!realNumber(Val(QStringLiteral("1e99999")), 0, 1e300, &d0));
        QCOMPARE(wholeVal(QStringLiteral("100000000"), 0, 250, -1), qint64(-1));
        // wholeVal reads as Val does and takes the 12, while wholeNumber refuses this same text.
        QCOMPARE(wholeVal(QStringLiteral("12abc"), 0, 250, -1), qint64(12));
        double d = -1;
        QVERIFY(!realNumber(std::nan(""), -1e9, 1e9, &d));
        QVERIFY(!realNumber(QStringLiteral("9e99"), -1e9, 1e9, &d));
        // Still the starting value after two refusals.
        QCOMPARE(d, -1.0);
        QVERIFY(realNumber(QStringLiteral(" 12.5\r"), -1e9, 1e9, &d));
        QCOMPARE(d, 12.5);
    }

    // An amount typed as a Dutch secretary writes it is read as he means
    // it; what is no amount, or could be two amounts, is refused. -1: refused.
    void amounts_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<qint64>("centen");      // the checked (typed) reading, -1 refused
        QTest::addColumn<qint64>("opgeslagen");  // the reading of a stored cell
        QTest::newRow("thousands and comma") << "1.250,00" << 125000LL << 125000LL;
        QTest::newRow("comma") << "1250,00" << 125000LL << 125000LL;
        QTest::newRow("one decimal") << "12,5" << 1250LL << 1250LL;
        QTest::newRow("point") << "1250.00" << 125000LL << 125000LL;
        QTest::newRow("whole") << "1250" << 125000LL << 125000LL;
        QTest::newRow("millions") << "1.250.000,50" << 125000050LL << 125000050LL;
        QTest::newRow("points in groups") << "1.250.000" << 125000000LL << 125000000LL;
        QTest::newRow("English") << "1,250.00" << 125000LL << 125000LL;
        QTest::newRow("negative") << "-3,5" << -350LL << -350LL;
        QTest::newRow("euro before") << "\u20ac 12,50" << 1250LL << 1250LL;
        QTest::newRow("euro after, as a fee box shows it") << "12.50 \u20ac" << 1250LL << 1250LL;
        QTest::newRow("cents only") << ",05" << 5LL << 5LL;
        // 0,125 is 12.5 cents, which becomes 13; half to even would give 12.
        QTest::newRow("half cent away from zero") << "0,125" << 13LL << 13LL;
        QTest::newRow("empty") << "" << 0LL << 0LL;
        QTest::newRow("letters") << "abc" << -1LL << 0LL;
        // The lenient reading stops at the second comma: 1,2 is 1.20, or 120 cents. The rows below
        // work in the same way: "1.25.0" is read as 1.25 and "1,250,00" as 1,250, both 125 cents.
        QTest::newRow("three commas") << "1,2,3" << -1LL << 120LL;
        QTest::newRow("trailing letters") << "12abc" << -1LL << 1200LL;
        QTest::newRow("blank inside") << "1 2" << -1LL << 1200LL;
        QTest::newRow("groups not of three") << "1.25.0" << -1LL << 125LL;
        QTest::newRow("two decimal commas") << "1,250,00" << -1LL << 125LL;
        QTest::newRow("exponent") << "1E3" << -1LL << 100000LL;
        // A thousand or one and a quarter: the program's files hold 1.25.
        QTest::newRow("ambiguous") << "1.250" << -1LL << 125LL;
        // No group of thousands starts with a lone 0, so the point can only be a decimal point and
        // the text is not ambiguous.
        QTest::newRow("three decimals after a zero") << "0.125" << 13LL << 13LL;
    }
    void amounts()
    {
        QFETCH(QString, tekst);
        QFETCH(qint64, centen);
        QFETCH(qint64, opgeslagen);
        qint64 c = -1;
        // Whether the text should be accepted follows from the row: -1 means refused, but "-3,5"
        // is a good amount below zero, so a text with a leading minus counts as accepted. A new
        // row with a refused text that starts with a minus would need a column of its own.
        QCOMPARE(qor::values::centen(tekst, -100000000000LL, 100000000000LL, &c), centen >= 0 || tekst.startsWith('-'));
        QCOMPARE(c, centen);
        QCOMPARE(qor::values::centen(tekst), opgeslagen);
    }
    void amountLimitsAndText()
    {
        qint64 c = 7;
        // 1.000,01 is 100001 cents, one above the limit, and -0,01 is one below it. Both leave c
        // at 7.
        QVERIFY(!qor::values::centen(QStringLiteral("1.000,01"), 0, 100000, &c));
        QVERIFY(!qor::values::centen(QStringLiteral("-0,01"), 0, 100000, &c));
        QCOMPARE(c, 7LL);
        // The checked reading refuses both texts, but leesBedrag tells them apart, so a caller can
        // ask what was meant instead of calling it no amount.
        QCOMPARE(leesBedrag(QStringLiteral("1.250")), Bedraglezing::Tweeduidig);
        QCOMPARE(leesBedrag(QStringLiteral("1,2,3")), Bedraglezing::GeenBedrag);
        QCOMPARE(euroTekst(125000), QStringLiteral("1250.00"));
        // The sign must be written separately: -5 cents has 0 whole euros, and a 0 cannot carry
        // the minus.
        QCOMPARE(euroTekst(-5), QStringLiteral("-0.05"));
    }

    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("even");
        QTest::addColumn<double>("away");
        QTest::newRow("2.5") << 2.5 << 0 << 2.0 << 3.0;
        QTest::newRow("3.5") << 3.5 << 0 << 4.0 << 4.0;
        QTest::newRow("-2.5") << -2.5 << 0 << -2.0 << -3.0;
        QTest::newRow("0.125") << 0.125 << 2 << 0.12 << 0.13;
        // The double nearest to 2.675 lies just below it, yet it is rounded as the decimal number
        // that was written. It is then a tie: 7 is odd, so both ways give 2.68. For 0.285 the 8 is
        // even, and the two ways differ.
        QTest::newRow("decimal half 2.675") << 2.675 << 2 << 2.68 << 2.68;
        QTest::newRow("decimal half 0.285") << 0.285 << 2 << 0.28 << 0.29;
        QTest::newRow("sum of tenths") << (0.1 + 0.2) << 1 << 0.3 << 0.3;
        QTest::newRow("not a half") << 2.51 << 0 << 3.0 << 3.0;
        QTest::newRow("carry") << 9.995 << 2 << 10.0 << 10.0;
        QTest::newRow("below half of a unit") << 0.4 << 0 << 0.0 << 0.0;
        // A negative number of decimals rounds before the point: 125 is halfway between 120 and
        // 130, and 12 is the even one.
        QTest::newRow("tens") << 125.0 << -1 << 120.0 << 130.0;
        QTest::newRow("large whole") << 123456789012345678.0 << 0 << 123456789012345678.0 << 123456789012345678.0;
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, even);
        QFETCH(double, away);
        QCOMPARE(roundHalfEven(value, decimals), even);
        QCOMPARE(roundHalfAway(value, decimals), away);
    }

    // Rounding to a whole number takes a quicker way away from a tie: it
    // must give what the decimal digits give, near ties and zero included.
    void roundingToWholeAsTheDecimalDigits()
    {
        // Values right beside a tie. 0.49999999999999994 is the largest double below 0.5; adding
        // 0.5 to it gives exactly 1, so a quick way that adds a half and cuts off would return 1
        // instead of 0.
        std::vector<double> waarden = {0.3, 0.5, 0.7, 1.5, 2.5, 0.4999999999, 0.5000000001, 0.49999999999999994,
                                       2.5000000000000004, 999999.4999999, 999999.5, 999999.7, 1000000.5, 1234567.3,
                                       3.9999999999999996, 1e-300, 1234567890123.4997};
        // A spread of 3999 values with all sorts of fractions, so that the comparison does not
        // rest on the chosen cases alone.
        for (int i = 1; i < 4000; ++i)
            waarden.push_back(i * 0.37 + i / 7.0);
        for (const double w : waarden)
            for (const double v : {w, -w}) {
                // The slow way through the decimal digits is the reference for the quick one.
                const double decimaal = detail::roundDecimal(detail::toDecimal(v), 0, detail::Rounding::HalfEven).toDouble();
                const double r = roundHalfEven(v, 0);
                // Exactly: QCOMPARE would let doubles differ in the twelfth digit.
                QVERIFY2(r == decimaal && std::signbit(r) == std::signbit(decimaal),
                         qPrintable(QString::number(v, 'g', 17) + QStringLiteral(" -> ") + QString::number(r, 'g', 17)));
            }
    }

    void integerConversions()
    {
        QCOMPARE(CLng(2.5), qint64(2));
        QCOMPARE(CLng(3.5), qint64(4));
        QCOMPARE(CLng(-3.5), qint64(-4));
        // CLng and CInt stop at the end of their range and report nothing; wholeNumber is the one
        // that refuses. Ties go to the even number, as in 6.5 to 6.
        QCOMPARE(CLng(1e30), std::numeric_limits<qint64>::max());
        QCOMPARE(CInt(40000.0), qint16(32767));
        QCOMPARE(CInt(-40000.0), qint16(-32768));
        QCOMPARE(CInt(6.5), qint16(6));
    }

    void generalNumbers()
    {
        QCOMPARE(CStr(1.5), QStringLiteral("1.5"));
        QCOMPARE(CStr(-0.25), QStringLiteral("-0.25"));
        // The sum is 0.30000000000000004 as a double; the text leaves out such noise in the last
        // digits.
        QCOMPARE(CStr(0.1 + 0.2), QStringLiteral("0.3"));
        QCOMPARE(CStr(120), QStringLiteral("120"));
        QCOMPARE(CStr(1e16), QStringLiteral("1E+16"));
        // Str keeps the first place for the sign, a blank when the number is not negative; CStr
        // does not.
        QCOMPARE(Str(12), QStringLiteral(" 12"));
        QCOMPARE(Str(-12), QStringLiteral("-12"));
    }

    void formatNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ring number") << 123.0 << "#0000000" << "0000123";
        // A pattern sets the least number of digits. Whole digits that do not fit are written all
        // the same, as dropping them would give another number.
        QTest::newRow("ring number too long") << 123456789.0 << "#0000000" << "123456789";
        QTest::newRow("two decimals") << 3.14159 << "0.00" << "3.14";
        QTest::newRow("half away") << 0.125 << "0.00" << "0.13";
        QTest::newRow("negative half away") << -0.125 << "0.00" << "-0.13";
        QTest::newRow("coordinate positive") << 52123.456 << "+000000.00;-000000.00" << "+052123.46";
        // The second section writes its own sign, so it gets the number without its minus;
        // otherwise there would be two.
        QTest::newRow("coordinate negative") << -5.5 << "+000000.00;-000000.00" << "-000005.50";
        QTest::newRow("coordinate zero") << 0.0 << "+000000.00;-000000.00" << "+000000.00";
        // The section is chosen after rounding: -0.001 becomes 0.00 and takes the first section,
        // so no "-000000.00" appears.
        QTest::newRow("tiny negative shows zero") << -0.001 << "+000000.00;-000000.00" << "+000000.00";
        // With one section the minus is put in front and does not use up a digit place.
        QTest::newRow("no negative section") << -12.0 << "0000" << "-0012";
        QTest::newRow("trailing sign sections") << -12.5 << "####0.00+;####0.00-" << "12.50-";
        QTest::newRow("optional digits") << 5.0 << "##0.000" << "5.000";
        QTest::newRow("hash only zero") << 0.0 << "#" << "";
        QTest::newRow("hash decimals") << 1.5 << "#.##" << "1.5";
        // The # leaves out the decimals, but the point itself is always written.
        QTest::newRow("hash decimals whole") << 5.0 << "#.##" << "5.";
        QTest::newRow("thousands") << 1234567.891 << "#,##0.00" << "1,234,567.89";
        QTest::newRow("thousands small") << 12.0 << "#,##0.00" << "12.00";
        QTest::newRow("distance") << 123456.0 << "##,###,###" << "123,456";
        // A pattern of # alone writes nothing for 0, so such a cell looks empty.
        QTest::newRow("distance zero") << 0.0 << "##,###,###" << "";
        QTest::newRow("sort key") << 1234.5 << "0000000.0000000000000000" << "0001234.5000000000000000";
        // The digits are filled in from the right and the dash keeps its place between them.
        QTest::newRow("literal in digits") << 5.0 << "00-0000000000" << "00-0000000005";
        // The third section is for zero only.
        QTest::newRow("zero section") << 0.0 << "0.0;-0.0;\"nul\"" << "nul";
        QTest::newRow("percent") << 0.256 << "0.0%" << "25.6%";
        QTest::newRow("quoted literal") << 7.0 << "0\" st\"" << "7 st";
        QTest::newRow("carry into new digit") << 99.995 << "0.00" << "100.00";
        QTest::newRow("decimal half") << 2.675 << "0.00" << "2.68";
        // Whole digits are written even when the pattern has no place for them before the point.
        QTest::newRow("no whole places") << 12.5 << ".00" << "12.50";
        QTest::newRow("empty pattern") << 1.5 << "" << "1.5";
        QTest::newRow("speed") << 1234.56789 << "####.###" << "1234.568";
    }
    void formatNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(Format(value, pattern), expected);
    }

    void formatDate_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // Month 3 and minute 5 differ, so a pattern that mixes up the two meanings of mm fails.
        const QDateTime m(QDate(2026, 3, 7), QTime(9, 5, 3));
        QTest::newRow("dd-mmm-yyyy") << m << "dd-mmm-yyyy" << "07-mrt-2026";
        QTest::newRow("dd-mm-yyyy") << m << "dd-mm-yyyy" << "07-03-2026";
        // After an hour mm means the minutes, elsewhere the month; "dd-mm-yy hh:mm:ss" below has
        // both, 03 and 05.
        QTest::newRow("hh:mm:ss minutes") << m << "hh:mm:ss" << "09:05:03";
        QTest::newRow("hh:nn:ss") << m << "hh:nn:ss" << "09:05:03";
        QTest::newRow("yyyy") << m << "yyyy" << "2026";
        QTest::newRow("mmmm") << m << "mmmm" << "maart";
        QTest::newRow("dddd") << m << "dddd d mmmm" << "zaterdag 7 maart";
        // Pattern letters count in either case, and letters without a meaning, such as UUR, are
        // copied as they are.
        QTest::newRow("upper case") << m << "ddd dd/MM/yyyy HH:mm:SS UUR" << "za 07/03/2026 09:05:03 UUR";
        QTest::newRow("month then time") << m << "dd-mm-yy hh:mm:ss" << "07-03-26 09:05:03";
        QTest::newRow("short month with time") << m << "ddd dd/MMM/yyyy HH:mm uur" << "za 07/mrt/2026 09:05 uur";
        QTest::newRow("compact time") << m << "hhmmss" << "090503";
        QTest::newRow("day month") << m << "ddmm" << "0703";
        QTest::newRow("week") << QDateTime(QDate(2026, 12, 14), QTime()) << "ww" << "51";
        QTest::newRow("quoted") << m << "\"dag\" d" << "dag 7";
    }
    void formatDate()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(Format(moment, pattern), expected);
    }

    void oleDates()
    {
        // Day 0 is 30 December 1899, which makes 1 January 1900 day 2. The fraction is the part of
        // the day, so .5 is noon.
        QCOMPARE(fromOleDate(0).date(), QDate(1899, 12, 30));
        QCOMPARE(toOleDate(QDate(1900, 1, 1)), 2.0);
        QCOMPARE(toOleDate(QDate(2026, 12, 14)), 46370.0);
        const QDateTime noon(QDate(2026, 12, 14), QTime(12, 0));
        QCOMPARE(toOleDate(noon), 46370.5);
        QCOMPARE(fromOleDate(46370.5), noon);
        // A time survives the round trip through the fraction to the second.
        const QDateTime t(QDate(2026, 5, 2), QTime(13, 45, 10));
        // 13:45:10 is 49510/86400 of a day, which no double holds exactly. Cutting off instead of
        // rounding could lose a second.
        QCOMPARE(fromOleDate(toOleDate(t)), t);
        // Before the base day the time still counts forward.
        QCOMPARE(fromOleDate(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
        // -1 is 29 December and .25 is 06:00 on that day. Plain addition would end at 18:00 on the
        // 28th, so day and fraction must be handled apart.
        QCOMPARE(toOleDate(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    }

    void weekdays()
    {
        // Friday is 1 and Thursday is 7, unlike dutchDayName below, where Friday is 5. The two
        // numberings cannot be exchanged.
        QCOMPARE(weekdayFromFriday(QDate(2026, 12, 11)), 1); // a Friday
        QCOMPARE(weekdayFromFriday(QDate(2026, 12, 12)), 2);
        QCOMPARE(weekdayFromFriday(QDate(2026, 12, 17)), 7); // Thursday
        // An ISO week runs from Monday to Sunday and belongs to the year of its Thursday, so this
        // Sunday still falls in week 53 of 2020.
        QCOMPARE(isoWeek(QDate(2021, 1, 3)), 53);
        QCOMPARE(isoWeek(QDate(2026, 12, 14)), 51);
        QCOMPARE(isoWeek(QDate(2026, 1, 1)), 1);
        QCOMPARE(dutchDayName(5, false), QStringLiteral("vrijdag"));
        QCOMPARE(dutchMonthName(10, true), QStringLiteral("okt"));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("dd-mm-yyyy") << "14-12-2026" << QDate(2026, 12, 14);
        // Two digits get a century: 26 becomes 2026, while 95 in the next row becomes 1995.
        QTest::newRow("d-m-yy") << "4-1-26" << QDate(2026, 1, 4);
        QTest::newRow("yy last century") << "4-1-95" << QDate(1995, 1, 4);
        QTest::newRow("slashes") << "14/12/2026" << QDate(2026, 12, 14);
        QTest::newRow("iso") << "2026-12-14" << QDate(2026, 12, 14);
        QTest::newRow("dutch month") << "07-mrt-2026" << QDate(2026, 3, 7);
        // Dutch and English short names are both read; the Dutch one for this month is okt.
        QTest::newRow("english month") << "07-Oct-2026" << QDate(2026, 10, 7);
        QTest::newRow("with time") << "14-12-2026 10:15:00" << QDate(2026, 12, 14);
        // A day that does not exist gives an invalid date and is not moved on to March.
        QTest::newRow("bad day") << "31-02-2026" << QDate();
        QTest::newRow("bad month name") << "07-xyz-2026" << QDate();
        QTest::newRow("text") << "morgen" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(parseDate(text), expected);
    }

    void times()
    {
        QCOMPARE(parseTime("09:05"), QTime(9, 5));
        QCOMPARE(parseTime("9.05.30"), QTime(9, 5, 30));
        QCOMPARE(parseTime("23:59:59"), QTime(23, 59, 59));
        QVERIFY(!parseTime("24:00").isValid());
        QVERIFY(!parseTime("12:60").isValid());
        // Colon or point will do, but not both in one time.
        QVERIFY(!parseTime("12:30.15").isValid());
    }

    void padding()
    {
        QCOMPARE(padRight("ab", 4), QStringLiteral("ab  "));
        QCOMPARE(padRight("abcdef", 4), QStringLiteral("abcd"));
        QCOMPARE(padLeft("ab", 4), QStringLiteral("  ab"));
        // A text that is too long loses its end here too, so padLeft keeps the first characters,
        // not the last. The result has exactly the width asked for, as fields of a fixed width
        // need.
        QCOMPARE(padLeft("abcdef", 4), QStringLiteral("abcd"));
        QCOMPARE(padLeft("ab", 0), QString());
        // Written whole: a longer text keeps every character.
        QCOMPARE(padRightWhole("ab", 4), QStringLiteral("ab  "));
        QCOMPARE(padRightWhole("abcdef", 4), QStringLiteral("abcdef"));
        QCOMPARE(padLeftWhole("ab", 4), QStringLiteral("  ab"));
        // Here the width is only a minimum. Cut to 4, this amount would read "-12.", which is
        // another number.
        QCOMPARE(padLeftWhole("-12.50", 4), QStringLiteral("-12.50"));
    }
};

QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
