/*
 * Creates the text logs of counted races and reads such files back as a list of items. logMaken
 * writes only the heading lines, each as one quoted text in code page 1252; logItems undoes that
 * quoting and also splits lines with several comma-separated items. The heading functions supply
 * the fixed column layout.
 */
#include "championships/history.h"

#include "core/globals.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qor::kampioen {

// The widths 6, 6, 20, 8 and 35 with one separator between them put the fields at offsets 0, 7, 14
// and 35, where vluchtvoorstel cuts them. Changing a width breaks that reading.
QStringList geteldKop()
{
    return {QStringLiteral("Kampnr|Vlucht|Wedvlucht           |Losdatum|Kampioenschappen                   "),
            QStringLiteral("******|******|********************|********|***********************************")};
}

QStringList prestatiesKop()
{
    return {QStringLiteral("Wedvlucht           |Losdatum"), QStringLiteral("********************|********")};
}

QString prestatiesgeteldlog(const QString &org)
{
    return paths::join(globals().programmapad,
                       QStringLiteral("\\vluchten\\") + org.left(3) + QStringLiteral("-prestaties-geteld.txt"));
}

// An existing file counts as success and is left untouched, so this can be called before each use
// without losing logged lines.
bool logMaken(const QString &pad, const QStringList &kop)
{
    const QString p = QString(pad).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo::exists(p))
        return true;
    QDir().mkpath(QFileInfo(p).absolutePath());
    QString tekst;
    for (const QString &r : kop)
        tekst += QLatin1Char('"') + r + QStringLiteral("\"\r\n");
    return saveFile(p, codec::toCp1252(tekst));
}

// Drops the success flag, so an unreadable log looks the same as an empty one; use logItems where
// that difference matters.
QStringList logLezen(const QString &pad)
{
    QStringList items;
    (void)logItems(pad, items);
    return items;
}

bool logItems(const QString &pad, QStringList &items)
{
    items.clear();
    QFile f(QString(pad).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // A log that does not exist yet is a valid empty log. False is kept for a file that is there
    // but cannot be opened or read, and the list is then empty.
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inhoud = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    const QStringList regels =
        codec::fromCp1252(inhoud).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    for (const QString &regel : regels) {
        qsizetype i = 0;
        while (i < regel.size()) {
            while (i < regel.size() && regel[i] == QLatin1Char(' '))
                ++i;
            if (i < regel.size() && regel[i] == QLatin1Char('"')) {
                // Commas inside quotes belong to the item: "a, b",c gives the two items a, b and
                // c. If the closing quote is missing, the item runs to the end of the line.
                const qsizetype eind = regel.indexOf(QLatin1Char('"'), i + 1);
                const qsizetype tot = eind < 0 ? regel.size() : eind;
                items << regel.mid(i + 1, tot - i - 1);
                // The search starts at the closing quote, so anything between it and the next
                // comma is skipped.
                const qsizetype komma = regel.indexOf(QLatin1Char(','), tot);
                i = komma < 0 ? regel.size() : komma + 1;
            } else {
                const qsizetype komma = regel.indexOf(QLatin1Char(','), i);
                const qsizetype tot = komma < 0 ? regel.size() : komma;
                items << regel.mid(i, tot - i).trimmed();
                i = tot + 1;
            }
        }
    }
    return true;
}

} // namespace qor::kampioen
