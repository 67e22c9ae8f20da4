/*
 * Splits list files into lines and compares them with stored references, which it can first
 * rewrite.
 */
#include "support_listoutput.h"

#include "platform/codec.h"
#include "testsupport.h"
#include "testpaths.h"

#include <QFile>
#include <QTest>

namespace qortest {

QStringList lijstregels(const QByteArray &bytes)
{
    QStringList l = qor::codec::fromCp1252(bytes).split(QStringLiteral("\r\n"));
    // The closing CR LF leaves one empty piece, which is no line; a real blank line before it
    // stays.
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

void vergelijkMetReferentie(const QByteArray &gemaakt, const QString &naam, const QString &map)
{
    const QString pad = QStringLiteral(QOR_TEST_DATA "/") + map + QLatin1Char('/') + naam;
    if (qEnvironmentVariableIsSet("QOR_REFERENTIES_SCHRIJVEN")) {
        QFile f(pad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(gemaakt);
    }
    QVERIFY2(QFile::exists(pad), qPrintable(pad));
    const QByteArray verwacht = readAll(pad);
    if (gemaakt != verwacht) {
        const QStringList a = lijstregels(gemaakt), b = lijstregels(verwacht);
        for (int i = 0; i < std::max(a.size(), b.size()); ++i)
            QCOMPARE(a.value(i), b.value(i));
    }
    // Catches what the lines hide, such as a different line ending or a missing blank line at the
    // end.
    QCOMPARE(gemaakt, verwacht);
}

} // namespace qortest
