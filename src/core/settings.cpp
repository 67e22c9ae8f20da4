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

bool schrijfini(const QString &file, const QString &section, const QList<std::pair<QString, QString>> &keys)
{
    // A line break in any part would cut the key line in two: the value's tail
    // would become a line of its own (a key or header that nobody wrote).
    if (hasLineBreak(section))
        return false;
    for (const auto &[key, value] : keys)
        if (hasLineBreak(key) || hasLineBreak(value) || key.startsWith(u'['))
            return false;
    QByteArray content;
    if (!prepare(file, &content))
        return false;

    // The file is taken line by line, each line with the break that ended it,
    // so that a header is found whatever the line ends (a file saved by
    // another editor may have LF or CR alone) and untouched lines keep theirs.
    struct Line {
        QString text;
        QString end;
    };
    QList<Line> lines;
    const QString w = codec::fromCp1252(content);
    for (qsizetype i = 0; i < w.size();) {
        qsizetype stop = i;
        while (stop < w.size() && w[stop] != u'\r' && w[stop] != u'\n')
            ++stop;
        qsizetype next = stop;
        if (next < w.size())
            next += (w[next] == u'\r' && next + 1 < w.size() && w[next + 1] == u'\n') ? 2 : 1;
        lines.append(Line{w.mid(i, stop - i), w.mid(stop, next - stop)});
        i = next;
    }
    const QString crlf = QStringLiteral("\r\n");
    const QString header = u'[' + section.toLower() + u']';
    for (const auto &[key, value] : keys) {
        const QString keyLine = key + u'=' + value;
        const QString keyText = key.toLower() + u'=';
        qsizetype h = -1;
        for (qsizetype i = 0; i < lines.size() && h < 0; ++i)
            if (lines[i].text.toLower() == header)
                h = i;
        if (h >= 0) {
            qsizetype sectionEnd = h + 1;
            while (sectionEnd < lines.size() && !isHeaderLine(lines[sectionEnd].text))
                ++sectionEnd;
            qsizetype k = -1;
            for (qsizetype i = h + 1; i < sectionEnd && k < 0; ++i)
                if (lines[i].text.toLower().startsWith(keyText))
                    k = i;
            if (k >= 0) {
                lines[k].text = keyLine;
            } else {
                if (lines[h].end.isEmpty())
                    lines[h].end = crlf;
                lines.insert(h + 1, Line{keyLine, crlf});
            }
        } else {
            if (!lines.isEmpty() && lines.last().end.isEmpty())
                lines.last().end = crlf;
            lines.append(Line{QString(), crlf});
            lines.append(Line{u'[' + section + u']', crlf});
            lines.append(Line{keyLine, crlf});
        }
    }

    // Tidy: no blank lines at either end, at most one blank line in a row.
    // Only empty lines go: a value may end in a tab or another control
    // character, also on the last line.
    QString out;
    bool blank = true;   // drops blank lines at the start
    qsizetype last = lines.size();
    while (last > 0 && lines[last - 1].text.isEmpty())
        --last;
    for (qsizetype i = 0; i < last; ++i) {
        const bool empty = lines[i].text.isEmpty();
        if (empty && blank)
            continue;
        blank = empty;
        out += lines[i].text + (i == last - 1 ? crlf : lines[i].end);
    }

    return saveFileIfChanged(file, codec::toCp1252(out));
}

bool schrijfini(const QString &file, const QString &section, const QString &key, const QString &value)
{
    return schrijfini(file, section, {{key, value}});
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
