#include "core/settings.h"

#include "platform/values.h"

#include "core/globals.h"
#include "platform/safefile.h"
#include "platform/codec.h"
#include "platform/paths.h"

#include <QFile>

namespace qor {

namespace {

// A header line ends the section before it. Only a real header counts: a "["
// inside a value must not hide the keys that follow it.
bool isHeaderLine(QStringView line)
{
    const QStringView t = line.trimmed();
    return t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']');
}

// Creates a missing file and clears a read-only mark, as both functions do
// before they touch the file. False when the file cannot be opened.
bool prepare(const QString &file, QByteArray *content)
{
    QFile f(file);
    if (!f.exists()) {
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.close();
    }
    f.setPermissions(f.permissions() | QFile::WriteOwner | QFile::ReadOwner);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *content = f.readAll();
    return true;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

} // namespace

QString inipad()
{
    return paths::existingNoCase(paths::join(globals().programmapad, QStringLiteral("qor2000.ini")));
}

QString leesini(const QString &file, const QString &section, const QString &key, bool *ok)
{
    QByteArray content;
    const bool opened = prepare(file, &content);
    if (ok)
        *ok = opened;
    if (!opened)
        return {};
    const QString header = u'[' + section.toLower() + u']';
    const QString keyText = key.toLower() + u'=';
    bool inSection = false;
    for (const QString &line : codec::splitLines(content)) {
        const QString lower = line.toLower();
        if (lower == header) {
            inSection = true;
            continue;
        }
        if (isHeaderLine(lower)) {
            inSection = false;
            continue;
        }
        if (inSection && !lower.startsWith(u'[') && lower.startsWith(keyText))
            return line.mid(keyText.size());
    }
    return {};
}

bool schrijfini(const QString &file, const QString &section, const QString &key, const QString &value)
{
    // A line break in any part would cut the key line in two: the value's tail
    // would become a line of its own (a key or header that nobody wrote).
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) || key.startsWith(u'['))
        return false;
    QByteArray content;
    if (!prepare(file, &content))
        return false;

    // The leading line break lets a header on the first line be found like
    // any other; `end` is where the text of the file stops.
    QString w = QStringLiteral("\r\n") + codec::fromCp1252(content);
    const qsizetype end = w.size();
    const QString lower = w.toLower();
    const QString keyLine = key + u'=' + value;

    const QString header = QStringLiteral("\r\n[") + section.toLower() + QStringLiteral("]\r");
    qsizetype h = lower.indexOf(header);
    qsizetype headerEnd = h + header.size() - 1; // the CR that ends the header line
    if (h < 0 && lower.endsWith(QStringView(header).chopped(1))) {
        // The header is the last line of a file without a final line break:
        // still that section, not a reason to add it a second time.
        h = end - (header.size() - 1);
        headerEnd = end;
    }
    if (h >= 0) {
        // The section ends at the start of the next header line, or at the end.
        qsizetype sectionEnd = end;
        for (qsizetype lf = lower.indexOf(u'\n', headerEnd); lf >= 0 && lf < end; lf = lower.indexOf(u'\n', lf + 1)) {
            qsizetype stop = lf + 1;
            while (stop < end && lower[stop] != u'\r' && lower[stop] != u'\n')
                ++stop;
            if (isHeaderLine(QStringView(lower).mid(lf + 1, stop - lf - 1))) {
                sectionEnd = lf + 1;
                break;
            }
        }
        const qsizetype k = lower.indexOf(u'\n' + key.toLower() + u'=', headerEnd);
        if (k >= 0 && k < sectionEnd) {
            qsizetype stop = k + 1;
            while (stop < end && w[stop] != u'\r' && w[stop] != u'\n')
                ++stop;
            w.replace(k + 1, stop - k - 1, keyLine);
        } else {
            w.insert(headerEnd, QStringLiteral("\r\n") + keyLine);
        }
    } else {
        w += QStringLiteral("\r\n\r\n[") + section + QStringLiteral("]\r\n") + keyLine;
    }

    // Tidy: at most one blank line in a row, no control characters at either end.
    w.remove(0, 1);
    const QString three = QStringLiteral("\r\n\r\n\r\n");
    while (w.contains(three))
        w.replace(three, QStringLiteral("\r\n\r\n"));
    qsizetype last = w.size();
    while (last > 0 && w[last - 1].unicode() <= 13)
        --last;
    qsizetype first = 0;
    while (first < last && w[first].unicode() <= 13)
        ++first;
    w = w.mid(first, last - first) + QStringLiteral("\r\n");

    return saveFile(file, codec::toCp1252(w));
}

bool leesjanee(const QString &text, bool &target)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        target = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        target = false;
        return true;
    }
    double v = 0;
    if (values::IsNumeric(t, &v)) {
        target = v != 0;
        return true;
    }
    return false;
}

} // namespace qor
