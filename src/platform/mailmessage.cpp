/*
 * Takes a raw mail message apart into sender, subject, date, text and attachments. parseMessage
 * reads the outer headers itself, then hands the same bytes to Walker, which splits an entity into
 * headers and body, follows multipart bodies recursively and stores a leaf as attachment or text,
 * or drops it. Content stays bytes until its charset is known: the transfer encoding is undone
 * first, then decodeCharset makes text of it. Malformed input raises no error; what cannot be read
 * is skipped or kept as it stands.
 */
#include "platform/mailmessage.h"

#include "platform/codec.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>

namespace qor::mailbox {

namespace {

// Bounds for a message from outside: deeper nesting or more parts than any
// mail of ours has are not followed.
constexpr int kMaxDepth = 8;
// Counts the entities walk() takes up, so the message itself and multipart containers count along
// with the leaves.
constexpr int kMaxParts = 200;

struct Headers {
    QList<QPair<QByteArray, QByteArray>> fields;   // lower-case name, unfolded value
    // Names are compared byte for byte, so `name` must be in lower case. Of a repeated header the
    // first counts; a missing one gives an empty array, just like one without a value.
    QByteArray value(const QByteArray &name) const
    {
        for (const auto &f : fields)
            if (f.first == name)
                return f.second;
        return QByteArray();
    }
};

// Splits an entity into its headers and its body.
void splitEntity(const QByteArray &entity, Headers &headers, QByteArray &body)
{
    // The headers end at the first empty line, LF LF or LF CR LF. In "A: b\r\n\r\nhi" the LF at 5
    // is followed by CR LF, so end is 5 and the body starts at 8. Without an empty line the whole
    // entity is headers and the body is empty.
    qsizetype end = -1, bodyStart = entity.size();
    for (qsizetype i = 0; i < entity.size(); ++i) {
        if (entity.at(i) != '\n')
            continue;
        if (i + 1 < entity.size() && entity.at(i + 1) == '\n') {
            end = i;
            bodyStart = i + 2;
            break;
        }
        if (i + 2 < entity.size() && entity.at(i + 1) == '\r' && entity.at(i + 2) == '\n') {
            end = i;
            bodyStart = i + 3;
            break;
        }
    }
    // An entity that opens with an empty line has no headers. The loop looks for a line break
    // before the empty line and so misses this one; whatever it found further down is overruled
    // here.
    if (entity.startsWith("\r\n") || entity.startsWith('\n')) {
        end = 0;
        bodyStart = entity.startsWith('\n') ? 1 : 2;
    }
    const QByteArray head = end < 0 ? entity : entity.left(end);
    body = end < 0 ? QByteArray() : entity.mid(bodyStart);
    for (QByteArray line : head.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // A line that starts with a blank continues the field before it, joined by one space. This
        // comes before the search for a colon, because a continuation may hold one itself.
        if ((line.at(0) == ' ' || line.at(0) == '\t') && !headers.fields.isEmpty()) {
            headers.fields.last().second += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        headers.fields.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
}

// The named charset goes first. A name the decoder does not know, or bytes that do not fit it,
// leave the choice to codec::decodeText.
QString decodeCharset(const QByteArray &bytes, const QByteArray &charset)
{
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    return codec::decodeText(bytes);
}

QByteArray decodeQuotedPrintable(const QByteArray &in, bool header)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char ch = in.at(i);
        if (header && ch == '_') {
            out += ' ';
        } else if (ch == '=' && i + 1 < in.size()) {
            if (in.at(i + 1) == '\n') {
                ++i;   // soft line break
            } else if (in.at(i + 1) == '\r' && i + 2 < in.size() && in.at(i + 2) == '\n') {
                i += 2;
            } else if (i + 2 < in.size()) {
                bool ok = false;
                // "=E9" becomes the byte 0xE9: i moves on by 2 here and by 1 in the loop, past
                // both digits. If no hex number follows, the "=" is kept and the characters after
                // it are read as ordinary ones.
                const int v = in.mid(i + 1, 2).toInt(&ok, 16);
                if (ok) {
                    out += char(v);
                    i += 2;
                } else {
                    out += ch;
                }
            } else {
                out += ch;
            }
        } else {
            out += ch;
        }
    }
    return out;
}

QByteArray decodeTransfer(const QByteArray &body, const QByteArray &encoding)
{
    const QByteArray e = encoding.trimmed().toLower();
    if (e == "base64")
        return QByteArray::fromBase64(body);   // line breaks and junk are skipped
    if (e == "quoted-printable")
        return decodeQuotedPrintable(body, false);
    // A missing or unknown encoding leaves the body as it is, as do 7bit, 8bit and binary, which
    // change nothing.
    return body;
}

// "type/subtype; a=b; c="d"" into the lower-case type and its parameters,
// with RFC 2231 continuations and charsets resolved.
QByteArray parseParameters(const QByteArray &value, QMap<QByteArray, QString> &params)
{
    QList<QByteArray> pieces;
    QByteArray current;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char ch = value.at(i);
        // Within quotes a backslash takes the next character literally, so an escaped quote does
        // not end the quoted stretch. The quotes themselves are dropped, and a ";" between them
        // does not split.
        if (quoted && ch == '\\' && i + 1 < value.size()) {
            current += value.at(++i);
            continue;
        }
        if (ch == '"') {
            quoted = !quoted;
            continue;
        }
        if (ch == ';' && !quoted) {
            pieces << current;
            current.clear();
            continue;
        }
        current += ch;
    }
    pieces << current;
    const QByteArray type = pieces.value(0).trimmed().toLower();

    // name -> (section -> (value, encoded))
    QMap<QByteArray, QMap<int, QPair<QByteArray, bool>>> sections;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype eq = pieces.at(i).indexOf('=');
        if (eq <= 0)
            continue;
        QByteArray name = pieces.at(i).left(eq).trimmed().toLower();
        const QByteArray v = pieces.at(i).mid(eq + 1).trimmed();
        bool encoded = false;
        // The closing star goes first, so that the section number is left at the end:
        // "filename*1*" is encoded, then section 1 of "filename". Both "filename" and "filename*"
        // are section 0; if a header gives both, the later one replaces the earlier.
        if (name.endsWith('*')) {
            encoded = true;
            name.chop(1);
        }
        int section = 0;
        if (const qsizetype star = name.indexOf('*'); star > 0) {
            bool ok = false;
            section = name.mid(star + 1).toInt(&ok);
            if (!ok || section < 0 || section > 99)
                continue;
            name = name.left(star);
        }
        sections[name][section] = {v, encoded};
    }
    // The inner map is sorted by section number, so the sections join in the right order however
    // the header lists them.
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        QByteArray joined, charset;
        bool anyEncoded = false;
        for (auto s = it.value().cbegin(); s != it.value().cend(); ++s) {
            QByteArray part = s.value().first;
            if (s.value().second) {
                anyEncoded = true;
                if (s.key() == 0) {
                    // charset'language'value
                    const qsizetype q1 = part.indexOf('\'');
                    const qsizetype q2 = q1 < 0 ? -1 : part.indexOf('\'', q1 + 1);
                    // "utf-8'nl'caf%C3%A9" gives the charset "utf-8" and leaves "caf%C3%A9" for
                    // the percent decoding. Without two quotes the part stays whole and the
                    // charset empty.
                    if (q2 > 0) {
                        charset = part.left(q1);
                        part = part.mid(q2 + 1);
                    }
                }
                part = QByteArray::fromPercentEncoding(part);
            }
            // Sections are joined as bytes and turned into text only after the loop, since a
            // character of several bytes may be split over two of them.
            joined += part;
        }
        // A value without the star form may still hold encoded words, which decodeHeader resolves.
        params[it.key()] = anyEncoded ? decodeCharset(joined, charset) : decodeHeader(joined);
    }
    return type;
}

// Serves one message: the part count and textFound run on through the whole recursion.
struct Walker {
    Message &message;
    int parts = 0;
    bool textFound = false;

    void walk(const QByteArray &entity, int depth)
    {
        // The message is depth 0. An entity over either limit is dropped, while what was gathered
        // before it stays in the message.
        if (depth > kMaxDepth || ++parts > kMaxParts)
            return;
        Headers headers;
        QByteArray body;
        splitEntity(entity, headers, body);
        QMap<QByteArray, QString> typeParams, dispParams;
        QByteArray type = parseParameters(headers.value("content-type"), typeParams);
        // Without a Content-Type a part is plain text, the default of MIME.
        if (type.isEmpty())
            type = "text/plain";
        const QByteArray disposition = parseParameters(headers.value("content-disposition"), dispParams);

        if (type.startsWith("multipart/")) {
            const QByteArray boundary = typeParams.value("boundary").toUtf8();
            if (boundary.isEmpty())
                return;
            for (const QByteArray &part : splitMultipart(body, "--" + boundary))
                walk(part, depth + 1);
            return;
        }
        QString name = dispParams.value("filename");
        if (name.isEmpty())
            name = typeParams.value("name");
        const QByteArray data = decodeTransfer(body, headers.value("content-transfer-encoding"));
        // A name alone makes an attachment, even of a text/plain part, so this test has to come
        // before the one for the text. An attachment without a name is kept with an empty one.
        if (!name.isEmpty() || disposition == "attachment") {
            message.attachments.append({name, data});
            return;
        }
        // Later plain-text parts are dropped, and so are unnamed parts of other types, such as the
        // HTML version of the text.
        if (type == "text/plain" && !textFound) {
            textFound = true;
            message.text = decodeCharset(data, typeParams.value("charset").toLatin1());
        }
    }

    // The parts between the boundary lines; the preamble and the epilogue go.
    static QList<QByteArray> splitMultipart(const QByteArray &body, const QByteArray &delimiter)
    {
        QList<QByteArray> parts;
        // Stays -1 during the preamble, so the first delimiter only opens a part and closes none.
        qsizetype start = -1;
        qsizetype pos = 0;
        while (pos <= body.size()) {
            qsizetype eol = body.indexOf('\n', pos);
            if (eol < 0)
                eol = body.size();
            QByteArray line = body.mid(pos, eol - pos);
            if (line.endsWith('\r'))
                line.chop(1);
            line = line.trimmed();
            if (line.startsWith(delimiter)) {
                const bool last = line.mid(delimiter.size()).startsWith("--");
                if (start >= 0) {
                    // The line break before the delimiter belongs to it.
                    qsizetype end = pos;
                    // In "--b\r\nhi\r\n--b--" the part starts at 5 and the closing delimiter at 9;
                    // end steps back over LF and CR to 7, which leaves "hi". Two delimiters in a
                    // row give an empty part.
                    if (end > start && body.at(end - 1) == '\n')
                        --end;
                    if (end > start && body.at(end - 1) == '\r')
                        --end;
                    parts << body.mid(start, end - start);
                }
                if (last)
                    return parts;
                start = eol + 1;
            }
            // If the last line has no line break, eol is body.size(), so pos passes the end and
            // the loop stops.
            pos = eol + 1;
        }
        return parts;
    }
};

// The text between the last "<" and the last ">" goes first, so an "@" in the display name does no
// harm. Without such a pair the first word with an "@" counts, and without that the result is
// empty.
QString bareAddress(const QString &from)
{
    const qsizetype open = from.lastIndexOf(u'<');
    const qsizetype close = from.lastIndexOf(u'>');
    if (open >= 0 && close > open)
        return from.mid(open + 1, close - open - 1).trimmed().toLower();
    for (const QString &word : from.split(QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts))
        if (word.contains(u'@'))
            return word.trimmed().toLower();
    return QString();
}

} // namespace

QString decodeHeader(const QByteArray &value)
{
    static const QRegularExpression word(QStringLiteral("=\\?([^?\\s]+)\\?([BbQq])\\?([^?\\s]*)\\?="));
    // Latin-1 maps bytes and characters one to one: the expression can work on a QString, and
    // toLatin1() below gets the original bytes back.
    const QString text = QString::fromLatin1(value);
    QString out;
    qsizetype pos = 0;
    bool lastWasWord = false;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString between = text.mid(pos, m.capturedStart() - pos);
        // Blanks between two encoded words are not part of the text.
        if (!(lastWasWord && between.trimmed().isEmpty()))
            out += codec::decodeText(between.toLatin1());
        QByteArray charset = m.captured(1).toLatin1();
        if (const qsizetype star = charset.indexOf('*'); star >= 0)
            charset = charset.left(star);   // language tag
        const QByteArray payload = m.captured(3).toLatin1();
        const QByteArray bytes = m.captured(2).compare(QLatin1String("B"), Qt::CaseInsensitive) == 0
                                     ? QByteArray::fromBase64(payload)
                                     : decodeQuotedPrintable(payload, true);
        out += decodeCharset(bytes, charset);
        pos = m.capturedEnd();
        // Never reset, because the text before any later match always follows an encoded word.
        // "=?UTF-8?Q?a_b?= =?UTF-8?Q?c?=" thus gives "a bc".
        lastWasWord = true;
    }
    out += codec::decodeText(text.mid(pos).toLatin1());
    return out;
}

Message parseMessage(const QByteArray &raw)
{
    Message message;
    Headers headers;
    QByteArray body;
    splitEntity(raw, headers, body);
    message.from = bareAddress(decodeHeader(headers.value("from")));
    message.subject = decodeHeader(headers.value("subject"));
    message.date = QString::fromLatin1(headers.value("date"));
    Walker walker{message};
    // Splits raw a second time, since walk() needs the content headers of the message just as it
    // does those of a nested part.
    walker.walk(raw, 0);
    return message;
}

} // namespace qor::mailbox
